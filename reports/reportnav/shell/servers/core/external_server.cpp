/*
 * Connects report servers, each reached through one call-back, to the browser's folders, menus and
 * results. RegisterReportServer creates or updates a server record, adds its menu items, hands it
 * the handler and its cookie, and then reads its report list, which RefreshReports turns into
 * definitions, nodes and results. Later calls run both ways: user actions go out through
 * CExternalServer::SendMessage, and a server's own requests come back through ServerRequest, which
 * finds the record by cookie. The server list, the cookie map and the command counter are shared
 * by all servers.
 */
#include "reports/reportnav/shell/servers/core/external_server.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav {

namespace {

// The vector is allocated once and not freed, so no static destructor takes it away while other
// code still runs at exit.
std::vector<CExternalServer*>& Servers() {
  static auto* servers = new std::vector<CExternalServer*>();
  return *servers;
}

// Cookies handed to servers: never reused, so a stale one finds nothing.
std::map<DWORD, CExternalServer*>& Cookies() {
  static auto* cookies = new std::map<DWORD, CExternalServer*>();
  return *cookies;
}
// Counting starts at 1, which leaves 0 free to mean no cookie; ServerOfCookie refuses 0.
DWORD& NextCookie() {
  static DWORD next = 1;
  return next;
}

// One counter serves the menu, New and Edit commands of all servers, so their ids do not overlap.
CommandId& NextCommand() {
  static CommandId next = kFirstServerCommand;
  return next;
}

// The command `offset` places after `first`.
CommandId CommandAfter(CommandId first, UINT offset) {
  return CommandIdOfNumber(NumberOf(first) + offset);
}

// The next `count` commands, handed out.
CommandId TakeCommands(UINT count) {
  const CommandId first = NextCommand();
  NextCommand() = CommandAfter(first, count);
  return first;
}

KWBRRC DefaultHandler(DWORD request, DWORD cookie, void* a1, void* a2, void* a3) {
  return ServerRequest(request, cookie, reinterpret_cast<LONG_PTR>(a1),
                       reinterpret_cast<LONG_PTR>(a2), reinterpret_cast<LONG_PTR>(a3));
}
KWBRHANDLERPROC& Handler() {
  static KWBRHANDLERPROC handler = &DefaultHandler;
  return handler;
}

// Only the pointer is passed, so the string must live until the call that uses it returns. This is
// why callers keep paths in named locals.
LONG_PTR Text(const std::string& text) { return reinterpret_cast<LONG_PTR>(text.c_str()); }

// Replaces the first %1 and the first %2; a text without a mark is left alone. With "x" and "y",
// "a %1 b %2" becomes "a x b y".
std::string Format(UINT id, const std::string& one, const std::string& two = std::string()) {
  std::string text = LoadBrowserString(id);
  for (const auto& [mark, value] : {std::pair<const char*, const std::string*>{"%1", &one},
                                    std::pair<const char*, const std::string*>{"%2", &two}}) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 2, *value);
  }
  return text;
}

void ShowError(UINT id, const char* a, const char* b = "") {
  auto* message = new CMessage(id, kMessageError, kStyleOk, a, b);
  message->Log();
  message->Display();
}

// The required columns of a server's report list.
constexpr const char* kListColumns[] = {"Name", "Path", "Definition", "Can Edit Report",
                                        "Can Edit Object"};

// The owner pointer is only compared with the registered servers and is not followed, so one that
// is no longer registered gives null. A view is resolved through its base definition.
CExternalServer* OwnerOf(const CReportDef* definition) {
  if (definition == nullptr) return nullptr;
  auto* owner = static_cast<CExternalServer*>(
      const_cast<CReportDef*>(definition)->GetBaseDef()->OwnerServer());
  for (CExternalServer* s : Servers())
    if (s == owner) return s;
  return nullptr;
}

}  // namespace

const std::vector<CExternalServer*>& ExternalServers() { return Servers(); }

CExternalServer* FindExternalServer(const char* name) {
  if (name == nullptr) return nullptr;
  for (CExternalServer* s : Servers())
    if (s->Name() == name) return s;
  return nullptr;
}

CExternalServer* ServerOfCookie(DWORD cookie) {
  const auto it = Cookies().find(cookie);
  return cookie != 0 && it != Cookies().end() ? it->second : nullptr;
}

void SetServerHandler(KWBRHANDLERPROC handler) {
  Handler() = handler != nullptr ? handler : &DefaultHandler;
}
KWBRHANDLERPROC ServerHandler() { return Handler(); }

void ResetServerCommandIdsForTests() { NextCommand() = kFirstServerCommand; }

// Takes the text up to the next newline and moves the cursor past it; the last piece sets the
// cursor to null. "Tools\nRun\n\nStop" gives "Tools", "Run", an empty text and "Stop", then false.
// A newline at the very end adds no empty token.
bool NextMenuToken(const char*& cursor, std::string& text) {
  text.clear();
  if (cursor == nullptr || *cursor == '\0') return false;
  const char* end = std::strchr(cursor, '\n');
  if (end == nullptr) {
    text = cursor;
    cursor = nullptr;
  } else {
    text.assign(cursor, end);
    cursor = end + 1;
  }
  return true;
}

std::string StripDisplayPrefix(const std::string& path) {
  const std::string prefix = "1^" + LoadBrowserString(kStrDisplay) + "^";
  // rfind from position 0 can match only at the start. If the loaded string were "Top",
  // "1^Top^Sales^Q1" would become "Sales^Q1", and any path without the prefix comes back
  // unchanged.
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

// --- the server record ------------------------------------------------------------

CExternalServer::CExternalServer(const char* name, LONG editing, const char* menu, LONG_PTR data,
                                 KWBRSERVERPROC callback)
    : callback_(callback),
      name_(name != nullptr ? name : ""),
      editing_(editing),
      menu_(menu != nullptr ? menu : ""),
      data_(data),
      cookie_(NextCookie()++) {
  // From here requests with this cookie reach the object; the server list itself is filled by
  // RegisterReportServer.
  Cookies()[cookie_] = this;
}

CExternalServer::~CExternalServer() {
  // Goes first, so a request that arrives during the teardown finds no server.
  Cookies().erase(cookie_);
  std::vector<report::CReport*>& open = report::OpenReports();
  for (size_t i = open.size(); i-- > 0;) {
    report::CReport* result = open[i];
    CBrowseNode* node = static_cast<CBrowseNode*>(result->Node());
    if (node != nullptr && OwnerOf(node->GetReportDef()) == this && result->OutputNode() == nullptr)
      delete result;
  }
  // The search starts again at the root after each removal, because detaching a node changes the
  // tree being walked. It ends when no report node of this server is left.
  for (;;) {
    CExternalReportBrowseNode* found = nullptr;
    for (CBrowseNode* n = Folders().root; n != nullptr && found == nullptr; n = n->GetNextNode()) {
      if (n->GetSortGroup() == kGroupServerReport &&
          static_cast<CExternalReportBrowseNode*>(n)->Server() == this)
        found = static_cast<CExternalReportBrowseNode*>(n);
    }
    if (found == nullptr) break;
    found->DeleteOutputReports();
    if (found->IsShown()) found->RemoveFromList();
    found->Detach();
  }
  // The served definitions go with their server.
  std::vector<CReportDef*> served;
  // Definitions are gathered before the first one is deleted, so the walk does not depend on what
  // deletion does to ReportDefs(). Those still referenced are left alone.
  for (CReportDef* def : ReportDefs())
    if (def->OwnerServer() == this && def->References() == 0) served.push_back(def);
  for (CReportDef* def : served) delete def;
}

// The name and cookie stay the same, so a cookie handed out at the first registration still finds
// this server.
void CExternalServer::Update(const char* menu, LONG_PTR data, KWBRSERVERPROC callback) {
  menu_ = menu != nullptr ? menu : "";
  data_ = data;
  callback_ = callback;
}

// Every message to the server passes here, with the session current at the time of the call and
// the server's own data value in front.
KWBRRC CExternalServer::SendMessage(int message, LONG_PTR a1, LONG_PTR a2, LONG_PTR a3) {
  if (callback_ == nullptr) return KWBR_FAILED;
  return callback_(Browser().session.session, data_, message, a1, a2, a3);
}

// Turns the menu text into popup items: the first line is the title, each later line a command, an
// empty line a separator. If the next free command is number 100, "Tools\nRun\n\nStop" gives Run
// 100, a separator, and Stop 101, with commandCount_ 2. Separators take no number, so a command's
// offset is its place among the commands alone.
bool CExternalServer::BuildMenu(std::vector<std::pair<CommandId, std::string>>& popup) {
  firstCommand_ = kNoCommand;
  commandCount_ = 0;
  popup.clear();
  const char* cursor = menu_.c_str();
  std::string title;
  // No menu text or an empty title is not reported as an error; there is just no menu.
  if (!NextMenuToken(cursor, title) || title.empty()) return false;
  std::string line;
  bool made = false;
  while (NextMenuToken(cursor, line)) {
    if (!line.empty()) {
      if (!made) {
        made = true;
        // The number is only looked at here; the whole block is taken below, once the count is
        // known.
        firstCommand_ = NextCommand();
      }
      popup.emplace_back(CommandAfter(firstCommand_, commandCount_), line);
      ++commandCount_;
    } else {
      // An empty line before the first command makes the menu invalid, as does a title with no
      // commands; both reach the error below.
      if (!made) break;
      popup.emplace_back(kNoCommand, std::string());
    }
  }
  if (made) {
    TakeCommands(commandCount_);
    return true;
  }
  ShowError(kStrInvalidMenu, menu_.c_str(), name_.c_str());
  firstCommand_ = kNoCommand;
  commandCount_ = 0;
  popup.clear();
  return false;
}

// Brings the folders in line with the server's current list: stale nodes go, new reports get a
// definition and node, and tables in the list become results. A non-null select names the path to
// select afterwards. It returns 1 in every case, so callers cannot tell a refused list from one
// that was read.
int CExternalServer::RefreshReports(const char* select) {
  HRTM table = 0;
  // A table may be set even when the call is refused, and is freed here; after success, each later
  // return frees it too.
  if (SendMessage(KWBR_LIST_REPORTS, reinterpret_cast<LONG_PTR>(&table)) != KWBR_OK) {
    if (table != 0) rtm_delete(table);
    return 1;
  }
  if (table == 0) return 1;
  const DWORD rows = rtm_get_nrows(table);
  int column[5] = {-1, -1, -1, -1, -1};
  // An empty list needs no columns. It still goes through the stale pass, where every removable
  // served report counts as unlisted.
  if (rows > 0) {
    for (int i = 0; i < 5; ++i) column[i] = CellColumn(table, kListColumns[i]);
    const bool usable =
        std::all_of(std::begin(column), std::end(column), [](int c) { return c >= 0; });
    if (!usable) {
      // Read as a refused list: the folders stay as they were.
      auto* message = new CMessage(
          "The report list of server '" + name_ + "' lacks a needed column; it was not read.",
          kMessageWarning, kStyleSilent);
      message->Log();
      rtm_delete(table);
      return 1;
    }
  }
  // These two columns are optional; -1 turns off the steps that use them.
  const int results = CellColumn(table, "Results");
  const int selectedRow = CellColumn(table, "Selected Row");

  // Stale nodes: served reports the list no longer has.
  std::vector<CBrowseNode*> stale;
  for (CBrowseNode* n = Folders().root; n != nullptr; n = n->GetNextNode()) {
    if (!n->IsReportNode()) continue;
    CReportDef* def = n->GetReportDef();
    // Views are kept even if the list lacks them, and so are reports that belong to other servers
    // or to none.
    if (def == nullptr || def->OwnerServer() != this || def->IsView()) continue;
    bool listed = false;
    for (DWORD i = 0; i < rows && !listed; ++i)
      listed = CellText(table, rtm_nth_row(table, i), column[1]) == def->Path();
    // CanDelete asks the server about each unlisted node; a refusal keeps the node.
    if (!listed && n->CanDelete()) stale.push_back(n);
  }
  // Removal waits until the walk is over, as it would change the tree under GetNextNode.
  for (CBrowseNode* n : stale) static_cast<CReportBrowseNode*>(n)->RemoveReport();

  CBrowseNode* display = Folders().display;
  CBrowseNode* common = nullptr;
  CBrowseNode* selectNode = nullptr;
  COutputBrowseNode* selectOutput = nullptr;
  LONG selectRow = -1;
  bool made = false;
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    const std::string path = CellText(table, row, column[1]);
    const std::string name = CellText(table, row, column[0]);
    const std::string description = CellText(table, row, column[2]);
    const LONG canEditReport = CellNumber(table, row, column[3]);
    const LONG canEditObject = CellNumber(table, row, column[4]);
    // The path is the key. A known path keeps its definition and node and only has its description
    // and edit right refreshed, so a changed name in the list does not rename it.
    CReportDef* def = FindReportDefByPath(path.c_str());
    CBrowseNode* node = nullptr;
    if (def == nullptr) {
      CBrowseNode* folder = nullptr;
      std::string leaf;
      WORD group = 0;
      if (display == nullptr || !display->CreateFolderPath(path, folder, leaf, group)) {
        ShowError(kStrIllegalPath, path.c_str());
        // A bad path costs only its own row; the rest of the list is still read.
        continue;
      }
      def = new CReportDef(path.c_str(), name.c_str(), "", "");
      def->SetOwnerServer(this);
      def->SetDescription(description.c_str());
      def->SetEditable(canEditObject != 0 ? TRUE : FALSE);
      node = new CExternalReportBrowseNode(this, name, path, def, canEditReport, canEditObject);
      node->AttachToParent(folder, kAttachLast);
      def->SetNodesCreated(TRUE);
      // Only nodes directly in the display folder are made visible at once; deeper ones wait for
      // the pane refresh below.
      if (folder == display) node->EnsureShown();
      made = true;
    } else {
      def->SetDescription(description.c_str());
      def->SetEditable(canEditObject != 0 ? TRUE : FALSE);
      node = CReportBrowseNode::FindByDef(def);
    }
    if (node != nullptr)
      common = common == nullptr ? node->Parent() : CBrowseNode::CommonAncestor(common, node);
    if (select != nullptr && path == select) selectNode = node;

    if (results < 0 || CellIsNull(row, results) || node == nullptr) continue;
    const HRTM listedTable = rtm_row_val(results, row).low;
    bool shown = false;
    // listed_ remembers which table each result was copied from. The same table on the same node,
    // still shown by an output node, is not added again at the next refresh.
    for (const auto& [result, source] : listed_)
      if (source == listedTable && result->Node() == node && result->OutputNode() != nullptr)
        shown = true;
    if (shown) continue;
    // The result works on its own copy, so deleting or sorting it does not touch the table in the
    // server's list.
    const HRTM copy = rtm_append(0, listedTable);
    if (copy == 0) continue;
    rtm_rename(copy, rtm_name(listedTable));
    auto* result = new report::CReport(node, new report::CReportRowSet(copy));
    report::OpenReports().push_back(result);
    listed_.emplace_back(result, listedTable);
    auto* output = new COutputBrowseNode(result);
    output->AttachToParent(node, kAttachLast);
    if (node == selectNode) selectOutput = output;
    // Holds each column the server gives a nonzero direction, in column order. With 1 for column 0
    // and -1 for column 2, column 2 is sorted first with mode 2, then column 0 with mode 1, which
    // leaves column 0 as the first key.
    std::vector<std::pair<int, LONG>> sorts;
    for (int c = 0; c < rtm_get_ncols(copy); ++c) {
      LONG direction = 0;
      if (SendMessage(KWBR_REPORT_ITEM_INFO, static_cast<LONG_PTR>(listedTable), c,
                      reinterpret_cast<LONG_PTR>(&direction)) == KWBR_OK &&
          direction != 0)
        sorts.emplace_back(c, direction);
    }
    // The first column the server named sorts first: each column sorted
    // becomes the first key, so the last one named goes in first.
    for (auto it = sorts.rbegin(); it != sorts.rend(); ++it)
      result->SortByColumn(it->first, it->second > 0 ? 1 : 2);
    if (selectedRow >= 0 && !CellIsNull(row, selectedRow)) {
      const LONG number = CellNumber(table, row, selectedRow);
      report::CReportRow listed;
      if (result->RowSet()->GetRowAt(number, listed)) listed.Select(TRUE);
      if (node == selectNode) selectRow = number;
    }
  }
  // The list can go now: texts were copied into strings and result tables into their own copies.
  rtm_delete(table);
  FolderFrameHost& frame = FolderFrame();
  if (made && common != nullptr) frame.refreshFolderPane(common);
  // A newly added result of the selected report wins over its node: it is shown, its output node
  // selected, and the focus put on the server's selected row if that row exists.
  if (selectOutput != nullptr) {
    frame.showReport(selectOutput->GetReport());
    selectOutput->Select(true);
    report::CReportRow row;
    if (selectRow >= 0 && selectOutput->GetReport()->RowSet()->GetRowAt(selectRow, row))
      selectOutput->GetReport()->RowSet()->SetFocusRow(row);
    report::ResultFrame().refreshHistory();
  } else if (selectNode != nullptr) {
    selectNode->Select(true);
  }
  return 1;
}

// Asks the server to edit with no report path, which stands for a new one. Returns 1 if the server
// dealt with it; answer 1 also means that the list changed.
int CExternalServer::NewReport() {
  if (editing_ == 0) return 0;
  const char* path = nullptr;
  const KWBRRC answer = SendMessage(KWBR_EDIT_REPORT, 0, reinterpret_cast<LONG_PTR>(&path),
                                    reinterpret_cast<LONG_PTR>(FolderFrame().frameWindow()));
  if (answer == 0) return 1;
  if (answer == 1) {
    // The path belongs to the server, and RefreshReports calls the server again, so it is copied
    // first. A null path stays null and selects nothing, unlike an empty one.
    const std::string selected = path != nullptr ? path : "";
    RefreshReports(path != nullptr ? selected.c_str() : nullptr);
    return 1;
  }
  return 0;
}

// Lets the server edit one of its own reports and acts on the answer: 0 needs nothing more, 1
// refreshes the list, 2 runs the report and 5 removes it. Other answers give 0, as do nodes that
// this server does not own.
int CExternalServer::EditReport(CBrowseNode* node) {
  if (node == nullptr || editing_ == 0 || node->GetReportDef() == nullptr ||
      node->GetReportDef()->OwnerServer() != this)
    return 0;
  const std::string reportPath = node->GetReportDef()->Path();
  const char* path = nullptr;
  const KWBRRC answer =
      SendMessage(KWBR_EDIT_REPORT, Text(reportPath), reinterpret_cast<LONG_PTR>(&path),
                  reinterpret_cast<LONG_PTR>(FolderFrame().frameWindow()));
  switch (answer) {
    case 0:
      return 1;
    case 1: {
      const std::string selected = path != nullptr ? path : "";
      RefreshReports(path != nullptr ? selected.c_str() : nullptr);
      return 1;
    }
    case 2:
      FolderFrame().executeReport(node);
      return 1;
    case 5:
      // A node that still has children, such as shown results, is kept.
      if (node->FirstChild() == nullptr) static_cast<CReportBrowseNode*>(node)->RemoveReport();
      return 1;
    default:
      return 0;
  }
}

// Runs the report on the server; the caller gets the table only when the result is true. A view is
// run under its base definition's path. For any answer but 0, a table that was set is freed and
// reset to 0, so callers have nothing to clean up after false.
bool CExternalServer::RunReport(CReportDef* definition, HRTM& table) {
  table = 0;
  if (definition == nullptr) return false;
  const std::string path = definition->GetBaseDef()->Path();
  const KWBRRC answer =
      SendMessage(KWBR_EXECUTE_REPORT, Text(path), reinterpret_cast<LONG_PTR>(&table),
                  reinterpret_cast<LONG_PTR>(FrameHost().queryParameterCallback()));
  if (answer == 6) {
    ShowError(kStrReportNotFound, definition->GetTitle().c_str());
    if (table != 0) rtm_delete(table);
    table = 0;
    return false;
  }
  if (answer != 0 && table != 0) {
    rtm_delete(table);
    table = 0;
  }
  return answer == 0;
}

KWBRRC CExternalServer::UpdateReportData(CReportDef* definition, const char* procedure,
                                         HRTM* arguments) {
  // The procedure and arguments pointers go to the server as they are, and its answer comes back
  // unchanged.
  if (definition == nullptr) return KWBR_FAILED;
  const std::string path = definition->GetBaseDef()->Path();
  return SendMessage(KWBR_REPORT_QUERY, Text(path), reinterpret_cast<LONG_PTR>(procedure),
                     reinterpret_cast<LONG_PTR>(arguments));
}

bool CExternalServer::OwnsCommand(CommandId id) const {
  // The range includes its first number and excludes its end: first 100 and count 2 own 100 and
  // 101. The New and Edit commands are taken separately and do not belong to it.
  return firstCommand_ != kNoCommand && NumberOf(firstCommand_) <= NumberOf(id) &&
         NumberOf(id) < NumberOf(firstCommand_) + commandCount_;
}

// Gives the single selected node's path, plus the report's path if it is a report. With no node or
// several selected, one is false and both texts are empty, which callers pass on as null pointers.
void CExternalServer::CommandArguments(std::string& folder, std::string& report, bool& one) const {
  const std::vector<CBrowseNode*> selected = FolderFrame().selectedNodes();
  one = selected.size() == 1;
  folder.clear();
  report.clear();
  if (!one) return;
  folder = selected[0]->Path();
  if (selected[0]->IsReportNode() && selected[0]->GetReportDef() != nullptr)
    report = selected[0]->GetReportDef()->Path();
}

bool CExternalServer::RunCommand(CommandId id) {
  if (!OwnsCommand(id)) return false;
  std::string folder, report;
  bool one = false;
  CommandArguments(folder, report, one);
  const KWBRRC answer =
      SendMessage(KWBR_RUN_COMMAND, static_cast<LONG_PTR>(NumberOf(id) - NumberOf(firstCommand_)),
                  one ? Text(folder) : 0, report.empty() ? 0 : Text(report));
  if (answer == 1) RefreshReports(nullptr);
  return answer == 0 || answer == 1;
}

// Sends the same arguments as RunCommand, so the server judges the command on the selection it
// would run with. Only answer 0 enables it.
bool CExternalServer::IsCommandEnabled(CommandId id) {
  if (!OwnsCommand(id)) return false;
  std::string folder, report;
  bool one = false;
  CommandArguments(folder, report, one);
  return SendMessage(KWBR_UPDATE_COMMAND,
                     static_cast<LONG_PTR>(NumberOf(id) - NumberOf(firstCommand_)),
                     one ? Text(folder) : 0, report.empty() ? 0 : Text(report)) == 0;
}

bool CExternalServer::GetCommandHelp(CommandId id, std::string& file, DWORD& context) {
  file.clear();
  context = 0;
  if (!OwnsCommand(id)) return false;
  char buffer[261] = {};
  const KWBRRC answer = SendMessage(
      KWBR_COMMAND_PROMPT, static_cast<LONG_PTR>(NumberOf(id) - NumberOf(firstCommand_)),
      reinterpret_cast<LONG_PTR>(buffer), reinterpret_cast<LONG_PTR>(&context));
  // Ends the text at 260 characters at the latest before it is read as a string. File and context
  // are filled even when the answer makes this return false.
  buffer[260] = '\0';
  file = buffer;
  return answer == 0;
}

void CExternalServer::GetNewCommand(CommandId& id, std::string& text) {
  // The id is taken at the first call and then reused, which lets a repeated registration
  // recognise its item in the File menu.
  if (newCommand_ == kNoCommand) newCommand_ = TakeCommands(1);
  id = newCommand_;
  text = Format(kStrNewServerReport, name_);
}

void CExternalServer::GetEditCommand(CommandId& id, std::string& text, const std::string& report) {
  // One id serves all reports of this server; only the text names the report.
  if (editCommand_ == kNoCommand) editCommand_ = TakeCommands(1);
  id = editCommand_;
  text = Format(kStrEditServerReport, name_, report);
}

// --- served report nodes -----------------------------------------------------------

CExternalReportBrowseNode::CExternalReportBrowseNode(CExternalServer* server,
                                                     const std::string& name,
                                                     const std::string& path,
                                                     CReportDef* definition, LONG canEditReport,
                                                     LONG canEditObject)
    : CReportBrowseNode(name, definition),
      server_(server),
      reportPath_(path),
      canEditReport_(canEditReport),
      canEditObject_(canEditObject) {}

CBrowseNode* CExternalReportBrowseNode::Clone() {
  return new CExternalReportBrowseNode(server_, name_, reportPath_, GetReportDef(), canEditReport_,
                                       canEditObject_);
}

bool CExternalReportBrowseNode::BuildContextMenu(std::vector<NodeMenuItem>& menu) {
  // The Edit item needs both the right on this report and a server that allows editing; it goes
  // ahead of the usual report items.
  if (canEditReport_ != 0 && server_ != nullptr && server_->Editing() != 0) {
    CommandId id = kNoCommand;
    std::string text;
    server_->GetEditCommand(id, text, GetName());
    menu.push_back({id, text});
  }
  return CReportBrowseNode::BuildContextMenu(menu);
}

// Tells the server of a proposed path and puts its consent in the lowest bit of flags. Any answer
// but KWBR_NOT_SUPPORTED counts as consent. The return value is 1 in every case, so callers must
// look at flags. With take set, an accepted path becomes reportPath_, without the display prefix.
int CExternalReportBrowseNode::Propose(int message, const std::string& proposed, DWORD& flags,
                                       bool take) {
  flags = 0;
  if (server_ == nullptr) return 1;
  const KWBRRC answer =
      server_->SendMessage(message, reinterpret_cast<LONG_PTR>(reportPath_.c_str()),
                           reinterpret_cast<LONG_PTR>(proposed.c_str()));
  if (answer != KWBR_NOT_SUPPORTED) {
    if (take) reportPath_ = StripDisplayPrefix(proposed);
    flags |= 1;
  }
  return 1;
}

int CExternalReportBrowseNode::OnRename(const std::string& name, DWORD& flags) {
  const size_t caret = reportPath_.rfind('^');
  // Replaces the last path part: renaming "Sales^Q1" to "Q2" proposes "Sales^Q2", and a path
  // without a caret becomes just the new name.
  const std::string proposed =
      (caret == std::string::npos ? std::string() : reportPath_.substr(0, caret + 1)) + name;
  return Propose(KWBR_REPORT_INFO, proposed, flags, true);
}

int CExternalReportBrowseNode::OnMove(CBrowseNode* target, DWORD& flags) {
  std::string proposed = target != nullptr ? target->Path() : std::string();
  AppendPathComponent(proposed);
  return Propose(KWBR_REPORT_INFO, proposed, flags, true);
}

int CExternalReportBrowseNode::OnCopy(CBrowseNode* target, DWORD& flags) {
  std::string proposed = target != nullptr ? target->Path() : std::string();
  AppendPathComponent(proposed);
  // A copy leaves this node where it is, so its own path is not replaced.
  return Propose(KWBR_REPORT_INFO2, proposed, flags, false);
}

// Only asks; consent is returned in flags and nothing is removed here.
int CExternalReportBrowseNode::OnDelete(DWORD& flags) {
  flags = 0;
  if (server_ != nullptr &&
      server_->SendMessage(KWBR_QUERY_REPORT_SUPPORT,
                           reinterpret_cast<LONG_PTR>(reportPath_.c_str())) != KWBR_NOT_SUPPORTED)
    flags |= 1;
  return 1;
}

int CExternalReportBrowseNode::EditReport() {
  return server_ != nullptr ? server_->EditReport(this) : 0;
}

bool CExternalReportBrowseNode::CanDelete() {
  // Sends no path, so this asks about deletion in general, while OnDelete asks about this report.
  // Here only answer 0 counts as yes.
  return server_ != nullptr && server_->SendMessage(KWBR_QUERY_REPORT_SUPPORT, 0) == 0;
}

// --- registration and requests -------------------------------------------------------

int RegisterReportServer(const char* name, LONG editing, const char* menu, LONG_PTR data,
                         KWBRSERVERPROC callback) {
  if (!Browser().frame) return 0;
  CExternalServer* server = FindExternalServer(name);
  if (server != nullptr) {
    // A known name updates its record instead of adding a second one, so its nodes, cookie and
    // command ids carry on.
    server->Update(menu, data, callback);
  } else {
    server = new CExternalServer(name, editing, menu, data, callback);
    Servers().push_back(server);
  }
  FolderFrameHost& frame = FolderFrame();
  if (editing != 0) {
    CommandId id = kNoCommand;
    std::string text;
    server->GetNewCommand(id, text);
    if (!frame.fileMenuHasItem(id)) frame.insertFileItem(id, text);
  }
  if (!server->MenuText().empty()) {
    const char* cursor = server->MenuText().c_str();
    std::string title;
    NextMenuToken(cursor, title);
    bool present = false;
    // Titles are compared by their first 64 characters. If the title is already in the menu bar,
    // BuildMenu is not called, since it would give the commands new numbers that the items already
    // inserted do not have.
    for (const std::string& item : frame.menuBarTitles())
      present = present || item.substr(0, 64) == title.substr(0, 64);
    std::vector<std::pair<CommandId, std::string>> popup;
    if (!present && server->BuildMenu(popup)) frame.insertMenuPopup(title, popup);
  }
  server->SetCapable(server->SendMessage(KWBR_QUERY_SUPPORT) != KWBR_NOT_SUPPORTED);
  // The server gets its handler and cookie before the list is read, so it can already send
  // requests while it answers.
  server->SendMessage(KWBR_SET_HANDLER, reinterpret_cast<LONG_PTR>(ServerHandler()),
                      static_cast<LONG_PTR>(server->Cookie()));
  server->RefreshReports(nullptr);
  return 1;
}

int UnregisterReportServer(const char* name, LONG_PTR data) {
  std::vector<CExternalServer*>& servers = Servers();
  for (auto it = servers.begin(); it != servers.end(); ++it) {
    CExternalServer* server = *it;
    // Name and data must both match, so a caller with other data cannot remove a server that
    // merely shares the name.
    if (name == nullptr || server->Name() != name || server->Data() != data) continue;
    servers.erase(it);
    // Called while the object and its cookie still exist. The return below must follow, as erase
    // has made the loop's iterator invalid.
    server->NotifyBrowserClosing();
    delete server;
    return 1;
  }
  return 0;
}

KWBRRC ServerRequest(DWORD request, DWORD cookie, LONG_PTR a1, LONG_PTR, LONG_PTR) {
  if (!Browser().frame) return KWBR_FAILED;
  CExternalServer* server = ServerOfCookie(cookie);
  if (server == nullptr) return KWBR_FAILED;
  switch (request) {
    case KWBR_REFRESH_SERVER: {
      const char* path = reinterpret_cast<const char*>(a1);
      // Copied because the text belongs to the server, which is called again during the refresh.
      const std::string selected = path != nullptr ? path : "";
      server->RefreshReports(path != nullptr ? selected.c_str() : nullptr);
      return KWBR_OK;
    }
    case KWBR_SERVER_GONE:
      // Only running is turned off; the record and its nodes stay until the server is unregistered
      // or the browser closes.
      server->SetRunEnabled(false);
      return KWBR_OK;
    default:
      return KWBR_FAILED;
  }
}

CExternalServer* ServerOfReport(const CReportDef* definition) { return OwnerOf(definition); }

// True means that the result belongs to a server and it was told, whatever it answered; false
// means no server is involved or there is no row set.
bool NotifyCellDoubleClick(report::CReport* result, DWORD row, LONG column) {
  CBrowseNode* node = result != nullptr ? static_cast<CBrowseNode*>(result->Node()) : nullptr;
  CExternalServer* server = node != nullptr ? OwnerOf(node->GetReportDef()) : nullptr;
  if (server == nullptr || result->RowSet() == nullptr) return false;
  server->SendMessage(KWBR_CELL_DOUBLE_CLICK, static_cast<LONG_PTR>(result->RowSet()->Table()),
                      static_cast<LONG_PTR>(row), static_cast<LONG_PTR>(column));
  return true;
}

void CloseExternalServers() {
  std::vector<CExternalServer*> servers;
  // Emptying the shared list first means that a server which unregisters itself during its closing
  // notice finds no entry, and so is not deleted twice.
  servers.swap(Servers());
  for (CExternalServer* server : servers) {
    server->NotifyBrowserClosing();
    delete server;
  }
}

}  // namespace pm::reportnav
