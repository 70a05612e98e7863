/*
 * Sends an export to a running Word or Excel as DDE execute commands. BeginExport asks every
 * registered factory which conversations its program offers, lets the user choose one, reconnects
 * to it and has the factory make a client. From then on the export events become calls on that
 * client, with a cell's text gathered in cell_ until EndCell. Without a client the events send
 * nothing. The server list is shared by the whole process, and Shutdown clears it together with
 * the client and the DDE session.
 */
#include <cstdio>

#include "platform/core/services.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {
namespace {

// The longest run of source text put in one command, counted before quotes are escaped.
constexpr size_t kPiece = 220;

// The format must hold exactly one %ld. Results longer than 127 characters are cut.
std::string Format(const char* format, long value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The search goes on behind the inserted text, so a replacement may contain what it replaces:
// doubling the quote in a"b finds it at 1, then looks on from 3. The text to find must not be
// empty, as that would match at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A piece of text inside the word processor's quoted insert: each quote
// closes the text, adds the quote character and opens the text again.
std::string WordQuoted(const std::string& text) { return ReplaceAll(text, "\"", "\"+Chr$(34)+\""); }

class CDdeWordClientFactory : public CDdeClientFactory {
 public:
  void GetServiceTopic(std::string& service, std::string& topic) override {
    service = "WinWord";
    topic = "System";
  }
  std::unique_ptr<CDdeClient> CreateClient(platform::DdeConversation conversation,
                                           const std::string& topic) override {
    // The client takes over the conversation and disconnects it in its destructor.
    auto client = std::make_unique<CDdeWordClient>(conversation);
    // The "System" topic stands for the program itself, so a new document is made; another topic
    // is taken as the name of an open document, which is brought to the front.
    if (topic == "System")
      client->Execute("[FileNew(.NewTemplate = 0, .Template = \"NORMAL\")]");
    else
      client->Execute("[Activate(\"" + topic + "\")]");
    return client;
  }
  void GetDisplayName(std::string& text, const std::string& topic) override {
    text = "MS Word - " + (topic == "System" ? std::string("New") : topic);
  }
};

class CDdeExcelClientFactory : public CDdeClientFactory {
 public:
  void GetServiceTopic(std::string& service, std::string& topic) override {
    service = "Excel";
    topic.clear();
  }
  std::unique_ptr<CDdeClient> CreateClient(platform::DdeConversation conversation,
                                           const std::string& topic) override {
    auto client = std::make_unique<CDdeExcelClient>(conversation);
    if (topic == "System") {
      client->Execute("[New(1)]");
    } else {
      // The window is unhidden before its workbook is activated.
      client->Execute("[Unhide(\"" + topic + "\")]");
      client->Execute("[Workbook.Activate(\"" + topic + "\")]");
    }
    return client;
  }
  // The line shown in the server choice: topic "System" gives "MS Excel - New", topic "Book1.xls"
  // gives "MS Excel - Book1.xls".
  void GetDisplayName(std::string& text, const std::string& topic) override {
    text = "MS Excel - " + (topic == "System" ? std::string("New") : topic);
  }
};

struct ServerEntry {
  // Borrowed from the manager's factories, which outlive the entry.
  CDdeClientFactory* factory;
  std::string service, topic;
};

// The process's DDE manager: the factories in registration order and the
// servers the last refresh found.
struct DdeManager {
  std::vector<std::unique_ptr<CDdeClientFactory>> factories;
  std::vector<ServerEntry> servers;
  DdeManager() {
    factories.push_back(std::make_unique<CDdeWordClientFactory>());
    factories.push_back(std::make_unique<CDdeExcelClientFactory>());
  }
};

DdeManager& Manager() {
  // Never deleted, so a target destroyed during process exit can still clear the server list in
  // its Shutdown.
  static auto* manager = new DdeManager();  // used until the process ends
  return *manager;
}

// Looked up anew at each call. When no service is set, a NoDde object stands in, so callers need
// no null check.
platform::DdeService& Service() {
  static std::shared_ptr<platform::DdeService> fallback = std::make_shared<platform::NoDde>();
  const std::shared_ptr<platform::DdeService> service = platform::CurrentDdeService();
  return service ? *service : *fallback;
}

}  // namespace

// --- clients -------------------------------------------------------------------------

CDdeClient::~CDdeClient() {
  if (conversation_ != 0) Service().Disconnect(conversation_);
}

bool CDdeClient::Execute(const std::string& command) {
  return Service().Execute(conversation_, command);
}

// The row count is ignored: the table starts with two rows and grows, because Word's NextCell in
// the last cell adds a row. Shading is applied while just the first row is selected, the borders
// once the whole table is.
int CDdeWordClient::BeginTable(LONG, LONG columns, bool shadeHeadings) {
  Execute(Format("[TableInsertTable(.ConvertFrom=0,.NumColumns =%ld,.NumRows=2)]", columns));
  Execute("[TableSelectRow]");
  if (shadeHeadings) Execute("[ShadingPattern (5)]");
  Execute("[TableSelectTable]");
  Execute("[BorderOutside (1)]");
  Execute("[BorderInside (1)]");
  return 1;
}

void CDdeWordClient::Insert(const std::string& text, bool nextCell) {
  if (text.size() < kPiece) {
    Execute("[Insert(\"" + WordQuoted(text) + "\")]" + (nextCell ? "[NextCell]" : ""));
    return;
  }
  // The text is cut before its quotes are escaped, so no cut falls inside an escape. A text of 500
  // characters goes out as pieces of 220, 220 and 60, and the step to the next cell waits until
  // the last one is in.
  for (size_t at = 0; at < text.size(); at += kPiece)
    Execute("[Insert(\"" + WordQuoted(text.substr(at, kPiece)) + "\")]");
  if (nextCell) Execute("[NextCell]");
}

int CDdeWordClient::WriteCell(const std::string& text) {
  Insert(text, true);
  return 1;
}

int CDdeWordClient::EndTable() {
  // The NextCell after the last written cell has moved into an empty row, which is deleted here.
  // With a single row written, that is the second of the two the table began with.
  Execute("[TableSelectRow]");
  Execute("[TableDeleteRow]");
  Execute("[LineDown(1)]");
  Execute("[InsertPara]");
  return 1;
}

int CDdeWordClient::WriteText(const std::string& text) {
  Insert(text, false);
  return 1;
}

int CDdeWordClient::NewLine() {
  Execute("[InsertPara]");
  return 1;
}

int CDdeWordClient::SetFont(const std::string& face, int points, int flags) {
  // An empty face or a size of 0 keeps what the document has. The three styles are sent either
  // way, since a style left on by the previous text would otherwise carry over.
  if (!face.empty()) Execute("[Font(\"" + face + "\")]");
  if (points != 0) Execute(Format("[FontSize (%ld)]", points));
  Execute((flags & kFontBold) ? "[Bold(1)]" : "[Bold(0)]");
  Execute((flags & kFontItalic) ? "[Italic(1)]" : "[Italic(0)]");
  Execute((flags & kFontUnderline) ? "[Underline(1)]" : "[Underline(0)]");
  return 1;
}

int CDdeWordClient::Tab(int count) {
  return WriteText(std::string(count > 0 ? static_cast<size_t>(count) : 0, '\t'));
}

int CDdeExcelClient::StartDocument() {
  // Counts how far the selection has moved right on the current line, so that NewLine can find the
  // way back.
  cellsOnLine_ = 0;
  return 1;
}

int CDdeExcelClient::BeginTable(LONG, LONG columns, bool) {
  // The column count is kept because the client itself must turn to the next row; Excel's
  // selection is moved by relative steps and doesn't wrap.
  tableColumns_ = columns;
  tableColumn_ = 0;
  Execute("[Select(\"R[1]C[0]\")]");
  return 1;
}

int CDdeExcelClient::WriteCell(const std::string& text) {
  // Cut first, then double the quotes, so that no doubled pair is split;
  // a text that would read as a formula is entered as text.
  std::string value = text.substr(0, kPiece);
  value = ReplaceAll(value, "\t", "     ");
  value = ReplaceAll(value, "\"", "\"\"");
  if (!value.empty() && (value[0] == '=' || value[0] == '@')) value.insert(0, "'");
  Execute("[Formula(\"" + value + "\")]");
  // With three columns, the third cell is followed by "R[1]C[-2]": one row down and back to the
  // first column.
  if (++tableColumn_ >= tableColumns_) {
    Execute(Format("[Select(\"R[1]C[-%ld]\")]", tableColumns_ - 1));
    tableColumn_ = 0;
  } else {
    Execute("[Select(\"RC[1]\")]");
  }
  return 1;
}

int CDdeExcelClient::EndTable() {
  Execute("[Select(\"R[1]C[0]\")]");
  return 1;
}

// Outside a table each text fills a cell of its own and the selection moves right. After two texts
// NewLine sends "R[1]C[-2]".
int CDdeExcelClient::WriteText(const std::string& text) {
  std::string value = ReplaceAll(text, "\"", "\"\"");
  if (!value.empty() && (value[0] == '=' || value[0] == '@')) value.insert(0, "'");
  Execute("[Formula(\"" + value + "\")]");
  Execute("[Select(\"RC[1]\")]");
  ++cellsOnLine_;
  return 1;
}

int CDdeExcelClient::NewLine() {
  Execute(Format("[Select(\"R[1]C[-%ld]\")]", cellsOnLine_));
  cellsOnLine_ = 0;
  return 1;
}

int CDdeExcelClient::SetFont(const std::string& face, int points, int flags) {
  Execute("[FORMAT.FONT(" + face + ", " + std::to_string(points) + ")]");
  // The arguments go by position, so the leading commas leave face and size alone while one style
  // is set.
  Execute((flags & kFontBold) ? "[FORMAT.FONT(,,TRUE)]" : "[FORMAT.FONT(,,FALSE)]");
  Execute((flags & kFontItalic) ? "[FORMAT.FONT(,,,TRUE)]" : "[FORMAT.FONT(,,,FALSE)]");
  Execute((flags & kFontUnderline) ? "[FORMAT.FONT(,,,,TRUE)]" : "[FORMAT.FONT(,,,,FALSE)]");
  return 1;
}

// Each step is counted like a written cell, or NewLine would stop short of the line's first
// column.
int CDdeExcelClient::Tab(int count) {
  for (int i = 0; i < count; ++i) {
    Execute("[Select(\"RC[1]\")]");
    ++cellsOnLine_;
  }
  return 1;
}

// --- the target --------------------------------------------------------------------------

CDdeTarget::CDdeTarget() : CLocalExportTarget("DDE") {
  description_ = LoadBrowserString(kStrDdeTargetDescription);
  // With neither file nor clipboard allowed, the dialog's Export button doesn't wait for a medium.
  allowsFile_ = false;
  allowsClipboard_ = false;
  presentations_ = kPresentTabular | kPresentMasterDetail;
  Reset();
}

CDdeTarget::~CDdeTarget() { Shutdown(); }

void CDdeTarget::Shutdown() {
  // The client goes first: its destructor disconnects through the service, which must still be
  // initialized then. Calling Shutdown again is harmless, as initialized_ guards the rest.
  client_.reset();
  Manager().servers.clear();
  if (initialized_) Service().Uninitialize();
  initialized_ = false;
}

KWBRRC CDdeTarget::BeginExport(print::CPrintJob* job, DWORD options, const char* title) {
  if (const KWBRRC r = CLocalExportTarget::BeginExport(job, options, title); r != KWBR_OK) return r;
  // Clears whatever an export that never reached EndExport left behind, including its list of
  // servers.
  Shutdown();
  DdeManager& manager = Manager();
  platform::DdeService& dde = Service();
  // A failed initialization leaves the list empty and so ends in the same message as finding no
  // server.
  if (dde.Initialize() == DMLERR_NO_ERROR) {
    initialized_ = true;
    for (const auto& factory : manager.factories) {
      std::string service, topic;
      factory->GetServiceTopic(service, topic);
      const std::vector<platform::DdeConversation> list = dde.ConnectList(service, topic);
      for (platform::DdeConversation conversation : list) {
        std::string partner, partnerTopic;
        if (dde.QueryNames(conversation, &partner, &partnerTopic))
          manager.servers.push_back({factory.get(), partner, partnerTopic});
      }
      // These conversations served just to learn the names. The chosen server is connected anew by
      // the names it reported.
      dde.DisconnectList(list);
    }
  }
  if (manager.servers.empty()) {
    MessageBox(FolderFrame().frameWindow(), "No DDE Servers Found.", "Data Browser",
               MB_OK | MB_ICONEXCLAMATION);
    Shutdown();
    return KWBR_CANCELLED;
  }
  std::vector<std::string> lines;
  for (const ServerEntry& entry : manager.servers) {
    std::string line;
    entry.factory->GetDisplayName(line, entry.topic);
    lines.push_back(line);
  }
  const int chosen = Exports().chooseDdeServer(lines);
  // The answer is an index into the lines, which run parallel to the servers; a negative one is a
  // cancelled choice.
  if (chosen < 0 || chosen >= static_cast<int>(manager.servers.size())) {
    Shutdown();
    return KWBR_CANCELLED;
  }
  const ServerEntry entry = manager.servers[chosen];
  const platform::DdeConversation conversation = dde.Connect(entry.service, entry.topic);
  if (conversation == 0) {
    Shutdown();
    return KWBR_CANCELLED;
  }
  client_ = entry.factory->CreateClient(conversation, entry.topic);
  client_->StartDocument();
  cell_.clear();
  return KWBR_OK;
}

KWBRRC CDdeTarget::EndExport() {
  Shutdown();
  return CLocalExportTarget::EndExport();
}

// A property that isn't set or can't be parsed leaves the current font in use.
void CDdeTarget::Font(const char* property) {
  const auto it = Properties().find(property);
  if (client_ == nullptr || it == Properties().end()) return;
  std::string face;
  int size = 0, flags = 0;
  // The parsed size is in tenths of a point: 120 becomes 12.
  if (ParseFontSpec(it->second.c_str(), face, size, flags))
    client_->SetFont(face, size / 10, flags);
}

KWBRRC CDdeTarget::BeginReport(const char* title, DWORD alignment, const char* details) {
  CLocalExportTarget::BeginReport(title, alignment, details);
  if (client_ == nullptr) return KWBR_OK;
  Font("Title Font");
  client_->WriteText(Title());
  client_->NewLine();
  Font("Normal Font");
  return KWBR_OK;
}

KWBRRC CDdeTarget::BeginTable(LONG rows, LONG columns) {
  CLocalExportTarget::BeginTable(rows, columns);
  // The first row is shaded just when headings are exported, since they are then the cells that
  // fill it.
  if (client_ != nullptr) client_->BeginTable(rows, columns, ExportsHeadings());
  return KWBR_OK;
}

KWBRRC CDdeTarget::EndTable() {
  if (client_ != nullptr) client_->EndTable();
  return KWBR_OK;
}

KWBRRC CDdeTarget::Heading(const char* text, LONG column, DWORD flags) {
  CLocalExportTarget::Heading(text, column, flags);
  if (!ExportsHeadings() || client_ == nullptr) return KWBR_OK;
  Font("Heading Font");
  client_->WriteCell(text != nullptr ? text : "");
  return KWBR_OK;
}

KWBRRC CDdeTarget::WriteCellText(const char* text) {
  // A cell's text may arrive in several calls, so it is gathered here and sent by EndCell.
  if (!SuppressesCell() && text != nullptr) cell_ += text;
  return KWBR_OK;
}

KWBRRC CDdeTarget::EndCell() {
  if (client_ != nullptr) {
    Font("Normal Font");
    // Empty and suppressed cells are written too: the write is what moves on to the next cell, and
    // leaving one out would shift the rest of the row.
    client_->WriteCell(cell_);
  }
  cell_.clear();
  return KWBR_OK;
}

// Outside a table an item becomes a line such as "Name: value": the label here, the text from
// WriteItemText, the line's end from EndItem.
KWBRRC CDdeTarget::Item(const char* text, LONG column, DWORD flags) {
  CLocalExportTarget::Item(text, column, flags);
  if (client_ == nullptr) return KWBR_OK;
  Font("Heading Font");
  client_->WriteText(std::string(text != nullptr ? text : "") + ": ");
  Font("Normal Font");
  return KWBR_OK;
}

KWBRRC CDdeTarget::WriteItemText(const char* text) {
  if (client_ != nullptr) client_->WriteText(text != nullptr ? text : "");
  return KWBR_OK;
}

KWBRRC CDdeTarget::EndItem() {
  if (client_ != nullptr) client_->NewLine();
  return KWBR_OK;
}

}  // namespace pm::reportnav
