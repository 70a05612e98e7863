/*
 * Sends a report table to another program as a stream of DDE execute commands, with a separate
 * command dialect for each server kind from 0 to 4. A transfer runs in a fixed order: dde_open,
 * dde_connect, dde_begin_table, dde_send_cell row by row, dde_end_table and dde_close. The
 * conversation record carries the state between these calls: the server kind, the current column
 * and row, and the firstCell flag that decides whether a cell is preceded by a move. The commands
 * pass through dde_execute, which counts them and reports a refusal. The server table must be
 * loaded beforehand, because searching, naming and starting servers all read it.
 */
#include "modelstudio/reports/core/dde/dde_output.h"

#include <cstring>
#include <optional>
#include <vector>

#include "modelstudio/reports/core/dde/choices.h"
#include "modelstudio/reports/core/dde/running_version.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/core/codepage.h"
#include "platform/core/dde.h"
#include "platform/core/profile.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "platform/core/strcompare.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

sDdeServer g_ddeservers[kDdeServers] = {};
DWORD g_ddeinst = 0;
int g_ddeusers = 0;
LONG g_ddecount = 0;

namespace {

constexpr UINT kShowMinimized = 2;
constexpr size_t kCommandRoom = 252;

// The current service is looked up at each call and not kept, so a service installed later, as the
// tests do, takes effect at once. It is dereferenced unchecked, so one must be installed.
pm::platform::DdeService& Dde() { return *pm::platform::CurrentDdeService(); }

bool SameNoCase(const std::string& a, const std::string& b) {
  return pm::cp1252::EqualsNoCase(a, b);
}
bool IsSystem(const std::string& topic) { return SameNoCase(topic, MsgText(kStrSystem)); }

void Warn(HWND parent, const std::string& text) {
  MessageBox(parent, text.c_str(), pm::platform::AppName().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// A list entry of the chooser: the record's fields and its label.
struct Entry {
  std::string service;
  std::string topic;
  bool start = false;
  int kind = -1;
  std::string label;
};

// Finds the table entry by service name, ignoring case. The pointer leads into g_ddeservers, so
// its texts last until dde_free_servers; the answer is null for a null or unlisted name and while
// the table is not loaded.
const sDdeServer* ServerOf(const char* service) {
  if (!service) return nullptr;
  for (const sDdeServer& s : g_ddeservers) {
    if (s.service && SameNoCase(s.service, service)) return &s;
  }
  return nullptr;
}

// Asks for running servers kind by kind, so the entries come out in kind order. Kinds 0 and 1 are
// searched with an empty topic, kind 2 with the system topic and the rest with the commands topic.
// A conversation whose names cannot be queried adds no entry.
std::vector<Entry> SearchServers() {
  std::vector<Entry> entries;
  entries.reserve(5);
  for (int kind = 0; kind < kDdeServers; ++kind) {
    const sDdeServer& server = g_ddeservers[kind];
    const std::string topic = kind == 2   ? MsgText(kStrSystem)
                              : kind >= 3 ? MsgText(kStrCommands)
                                          : std::string();
    const std::vector<pm::platform::DdeConversation> list =
        Dde().ConnectList(server.service ? server.service : "", topic);
    for (pm::platform::DdeConversation c : list) {
      std::string service;
      std::string convTopic;
      if (!Dde().QueryNames(c, &service, &convTopic)) continue;
      Entry e;
      e.service = service;
      e.kind = kind;
      const std::string display = dde_server_name(service.c_str());
      // This kind is asked for its topic list instead of being listed by the topic of the
      // conversation. One entry for a new document comes first, then one for each other topic; if
      // the request fails, the conversation adds nothing.
      if (kind == 1) {
        std::string data;
        if (!Dde().Request(c, MsgText(kStrTopics), &data)) continue;
        e.topic = MsgText(kStrSystem);
        e.label = display + MsgText(kStrNew);
        entries.push_back(e);
        size_t start = 0;
        // The reply is separated by tabs. "System\t[Book1.xls]Sheet1\t" gives one extra entry,
        // [Book1.xls]Sheet1: the system topic already has its entry, and the trailing tab ends the
        // loop because start then equals the size.
        while (start < data.size()) {
          const size_t end = data.find('\t', start);
          const std::string piece =
              data.substr(start, end == std::string::npos ? std::string::npos : end - start);
          if (piece.empty()) break;
          if (!IsSystem(piece)) {
            // Copies the entry just added, which carries over its kind and its cleared start flag;
            // the texts are then replaced.
            Entry more = entries.back();
            more.service = service;
            more.topic = piece;
            more.label = display + " - " + piece;
            entries.push_back(more);
          }
          if (end == std::string::npos) break;
          start = end + 1;
        }
      } else if (kind >= 3) {
        e.topic = convTopic;
        e.label = display;
        entries.push_back(e);
      } else {
        e.topic = convTopic;
        e.label = display + " - " + (IsSystem(convTopic) ? MsgText(kStrNew2) : convTopic);
        entries.push_back(e);
      }
    }
    // The conversations serve the search alone. The entries hold their own copies of the names,
    // and dde_connect opens a new conversation for the one the user picks.
    Dde().DisconnectList(list);
  }
  return entries;
}

// Starts the chosen server: its executable, then the App Paths entry of the
// registry, then the folder of the program its document extension opens
// with. False (and the box of what was tried) when none started.
bool StartServer(HWND parent, const Entry& e) {
  const char* exe = dde_server_exe(e.service.c_str());
  UINT result = 0;
  if (exe) result = Dde().StartServer(exe, kShowMinimized);
  // A result counts as started from 33 upwards; anything up to 32 moves on to the next way of
  // finding the program. The last result is kept for the failure box.
  if (result > 32) return true;
  const std::string keyPath =
      LoadMsgStr1(kStrSOFTWAREMicrosoftWindowsCurrentVersion, exe ? exe : "");
  std::string second;
  std::string command;
  HKEY key = nullptr;
  LSTATUS status = RegOpenKey(HKEY_LOCAL_MACHINE, keyPath.c_str(), &key);
  bool read = false;
  if (status == ERROR_SUCCESS) {
    char value[260] = {};
    LONG size = sizeof value;
    status = RegQueryValue(key, nullptr, value, &size);
    RegCloseKey(key);
    if (status == ERROR_SUCCESS && value[0]) {
      read = true;
      second = value;
      command = value;
      result = Dde().StartServer(value, kShowMinimized);
      if (result > 32) return true;
    }
  }
  // second is text for the failure box: the command found in the registry or, without one, the key
  // path with the status of the last registry call, be it the open or the query.
  if (!read) second = keyPath + "\nRegOpen Error " + std::to_string(status);
  const sDdeServer* server = e.kind >= 0 && e.kind < kDdeServers ? &g_ddeservers[e.kind] : nullptr;
  if (server && server->extension && server->executable) {
    char value[260] = {};
    GetProfileString(MsgText(kStrExtensions).c_str(), server->extension, "", value, sizeof value);
    if (value[0]) {
      // Cuts the profile entry at its first blank or tab to drop the arguments.
      // "C:\Office\winword.exe ^.doc" becomes "C:\Office\winword.exe", whose folder "C:\Office\"
      // is then put before the server's own executable name.
      for (char* p = value; *p; ++p) {
        if (*p == ' ' || *p == '\t') {
          *p = '\0';
          break;
        }
      }
      command = path_drive_dir(value) + server->executable;
      result = Dde().StartServer(command, kShowMinimized);
      if (result > 32) return true;
    }
  }
  std::string text = LoadMsgStrsd(kStrUnableLocate, e.service.c_str(), static_cast<int>(result));
  text += ", Tried:\n\n";
  text += exe ? exe : "";
  text += "\n\n" + second;
  if (!command.empty()) text += "\n\n" + command;
  MessageBox(parent, text.c_str(), pm::platform::AppName().c_str(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Turns the result of dde_execute into a bool. A refusal has already been shown to the user by
// then, so callers need only stop.
bool Send(sDdeConv* r, const std::string& command) { return dde_execute(r, command.c_str()) != 0; }

// The splitting rule: commands of at most 252 characters behind the
// opening, each closed and sent; replace answers a character's sequence
// (nullopt: the character itself; "" drops it).
template <class Replace>
bool SendSplit(sDdeConv* r, const std::string& prefix, const std::string& opening,
               const std::string& closing, const std::string& text, Replace replace) {
  // The prefix, such as the move to the next cell, goes into the first command alone; later pieces
  // begin with the opening. A text that yields no characters sends nothing at all, not even the
  // prefix, which is why SendWordCell handles an empty text itself.
  std::string command = prefix + opening;
  bool appended = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::optional<std::string> sequence = replace(c);
    if (sequence) {
      if (sequence->empty()) continue;
      // A sequence is measured before it is added, so it always lands whole in one command.
      // Splitting one such as the quote escape would leave both commands malformed.
      if (command.size() + sequence->size() > kCommandRoom) {
        if (!Send(r, command + closing)) return false;
        command = opening;
      }
      command += *sequence;
      appended = true;
      continue;
    }
    command += c;
    // Takes the second byte of a double-byte character along with the first, so the length test
    // below cannot separate the two.
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size()) command += text[++i];
    appended = true;
    // A plain character is measured after it is added, so a command goes out when it reaches 253
    // characters before the closing. With the ten characters of [FORMULA(" that is 243 of the
    // text: 300 characters travel as 243 and 57.
    if (command.size() > kCommandRoom) {
      if (!Send(r, command + closing)) return false;
      command = opening;
      // Marks the new command as empty, so a text that ends exactly at a split is not followed by
      // a command without content.
      appended = false;
    }
  }
  if (appended) return Send(r, command + closing);
  return true;
}

// The spreadsheet's copy of a cell text: quotes doubled, tabs as seven
// blanks, "@" behind an apostrophe, carriage returns dropped, and a text
// that would start a formula ("=", "+", "-") behind an apostrophe too, so
// that a model text is never run as a formula.
std::string SpreadsheetText(const std::string& text) {
  // Works on a heap copy because str_replace_all may move its text; each call must therefore take
  // the returned pointer, and the last one is freed here.
  char* copy = pm::procdata::DupText(text.c_str());
  copy = str_replace_all(copy, "\"\"", "\"");
  copy = str_replace_all(copy, "       ", "\t");
  copy = str_replace_all(copy, "'@", "@");
  copy = str_replace_all(copy, "", "\r");
  std::string out = copy ? copy : "";
  farzfree(copy);
  // Looks at the first character after the replacements. "=SUM(A1)" becomes "'=SUM(A1)", while a
  // text starting with "@" already has its apostrophe and is left alone.
  if (!out.empty() && (out[0] == '=' || out[0] == '+' || out[0] == '-')) out.insert(0, "'");
  return out;
}

// The move to the next cell travels in the same command as the start of the text. An empty text
// still sends the prefix, which for the first cell is an empty command.
int SendWordCell(sDdeConv* r, const std::string& text) {
  std::string prefix;
  if (r->firstCell)
    r->firstCell = 0;
  else
    prefix = MsgText(kStrNextCell);
  if (text.empty()) return Send(r, prefix) ? 1 : 0;
  // A quote would end the string in the macro, so it closes the string, joins character 34 and
  // opens the string again.
  const std::string quote = "\"+Chr$(34)+\"";
  const std::string para = MsgText(kStrInsertParaInsert);
  return SendSplit(r, prefix, MsgText(kStrInsert), "\")]", text,
                   [&](char c) -> std::optional<std::string> {
                     if (c == '"') return quote;
                     if (c == '\r') return std::string();
                     if (c == '\n') return para;
                     return std::nullopt;
                   })
             ? 1
             : 0;
}

// Relies on dde_send_cell having already advanced the position: column 0 here means a new row has
// begun. With 3 columns the move is then one row down and two columns left; otherwise it is one
// column right.
int SendSpreadsheetCell(sDdeConv* r, const std::string& text, int header) {
  if (r->firstCell) {
    r->firstCell = 0;
  } else {
    const std::string move = r->column == 0
                                 ? LoadMsgStr1d(kStrSELECTR1C, static_cast<int>(r->columns - 1))
                                 : MsgText(kStrSELECTRC1);
    if (!Send(r, move)) return 0;
  }
  // The move above has been sent by now, so an empty cell still takes its place and later cells
  // stay in their columns.
  if (text.empty()) return 1;
  const std::string copy = SpreadsheetText(text);
  bool accepted;
  // From version 8 on, a long text is spread over several formula commands. Below that, including
  // version 0 when no version could be found, it must fit into one command and is shortened.
  if (r->version >= 8) {
    accepted = SendSplit(r, "", MsgText(kStrFORMULA), "\")]", copy,
                         [](char) -> std::optional<std::string> { return std::nullopt; });
  } else {
    std::string cut = copy;
    if (cut.size() > 241) {
      // Keeps 239 bytes, or 240 when the last of them is a lead byte, so that the dots do not
      // follow half a character.
      const size_t keep = IsDBCSLeadByte(static_cast<BYTE>(cut[238])) ? 240 : 239;
      cut = cut.substr(0, keep) + "...";
    }
    accepted = Send(r, MsgText(kStrFORMULA) + cut + "\")]");
  }
  if (!accepted) return 0;
  // The formatting comes after the text is accepted, and a refusal of it does not fail the cell.
  if (header == 1) Send(r, MsgText(kStrFORMATFONTTRUE));
  return 1;
}

// The first cell sends a heading command and each later one a typed tab. The table commands were
// already sent by dde_begin_table.
int SendAmiCell(sDdeConv* r, const std::string& text) {
  if (r->firstCell) {
    r->firstCell = 0;
    if (!Send(r, MsgText(kStrHeading))) return 0;
  } else if (!Send(r, MsgText(kStrTypeTab))) {
    return 0;
  }
  const std::string enter = MsgText(kStrEnter);
  return SendSplit(r, "", MsgText(kStrType), "\")]", text,
                   [&](char c) -> std::optional<std::string> {
                     if (c == '"') return std::string("'");
                     if (c == '\t') return std::string("    ");
                     // Square brackets name keys inside the typed text, as in [Tab] and [Enter],
                     // so an opening bracket of the cell's own text is turned into a brace. Quotes
                     // become apostrophes because they would end the string.
                     if (c == '[') return std::string("{");
                     if (c == '\r') return std::string();
                     if (c == '\n') return enter;
                     return std::nullopt;
                   })
             ? 1
             : 0;
}

// Kinds 3 and 4 share the text commands and differ in how they mark the header row and move to the
// next cell. Bold is switched on again for each cell of row 0, after the move.
int SendWordPerfectCell(sDdeConv* r, const std::string& text) {
  const bool six = r->kind == 4;
  bool ok;
  if (r->firstCell) {
    r->firstCell = 0;
    ok = Send(r, MsgText(six ? kStrTableHeaderYes : kStrTableOptionsHeaderRows1));
  } else {
    ok = Send(r, MsgText(six ? kStrPosTableTopCellNext : kStrTab));
  }
  if (ok && r->row == 0) ok = Send(r, MsgText(kStrFontBoldState));
  if (!ok) return 0;
  // The line break and tab sequences close the current text command and open another: "one\ntwo"
  // becomes Type(Text:"one")HardReturn()Type(Text:"two"). The opening and closing passed to
  // SendSplit have to match them.
  const std::string hardReturn = MsgText(kStrHardReturnTypeText);
  const std::string tab = MsgText(kStrTabInsertTypeText);
  return SendSplit(r, "", MsgText(kStrTypeText), "\")", text,
                   [&](char c) -> std::optional<std::string> {
                     if (c == '"') return std::string("\"\"");
                     if (c == '\r') return std::string();
                     if (c == '\n') return hardReturn;
                     if (c == '\t') return tab;
                     return std::nullopt;
                   })
             ? 1
             : 0;
}

char* Copy(const std::string& s) { return pm::procdata::DupText(s.c_str()); }

}  // namespace

// Frees the old texts first, so loading twice does not leak. The strings are laid out in groups of
// five, so server 2 starts at offset 10; the fourth text of a group is not stored here.
void dde_load_servers() {
  dde_free_servers();
  for (int i = 0; i < kDdeServers; ++i) {
    sDdeServer& s = g_ddeservers[i];
    const pm::uiresources::StringId base =
        pm::uiresources::NextString(kStrWinWord, 5 * static_cast<UINT>(i));  // five texts a server
    s.service = Copy(MsgText(base));
    s.display = Copy(MsgText(pm::uiresources::NextString(base, 1)));
    s.executable = Copy(MsgText(pm::uiresources::NextString(base, 2)));
    s.extension = Copy(MsgText(pm::uiresources::NextString(base, 4)));
    s.kind = i;
  }
}

// Resetting each entry leaves null pointers behind, which makes lookups fail cleanly. Pointers
// obtained from dde_server_exe are invalid from here on.
void dde_free_servers() {
  for (sDdeServer& s : g_ddeservers) {
    farzfree(s.service);
    farzfree(s.display);
    farzfree(s.executable);
    farzfree(s.extension);
    s = sDdeServer{};
  }
}

int dde_server_kind(const char* service) {
  const sDdeServer* s = ServerOf(service);
  return s ? static_cast<int>(s->kind) : -1;
}

std::string dde_server_name(const char* service) {
  const sDdeServer* s = ServerOf(service);
  return s ? MsgText(pm::uiresources::NextString(kStrMSWord, 5 * static_cast<UINT>(s->kind)))
           : MsgText(kStrUnknownServer);
}

// The text stays owned by the server table; the caller must not free it.
const char* dde_server_exe(const char* service) {
  const sDdeServer* s = ServerOf(service);
  return s ? s->executable : nullptr;
}

// Shows the service's last error in a box captioned with the operation and answers the code. The
// number after "Cell" is g_ddecount, the commands executed so far, and not a position in the
// table.
UINT dde_report_error(const char* operation, const char* detail) {
  const UINT code = Dde().LastError();
  pm::uiresources::StringId id = kStrUnlistedDDEError;
  switch (code) {
    case DMLERR_NO_ERROR:
      id = kStrNoDDEError;
      break;
    case DMLERR_ADVACKTIMEOUT:
      id = kStrDDEAdviseTransactionTimed;
      break;
    case DMLERR_BUSY:
      id = kStrDDEBUSY;
      break;
    case DMLERR_DATAACKTIMEOUT:
      id = kStrDDEDataTransactionTimed;
      break;
    case DMLERR_DLL_NOT_INITIALIZED:
      id = kStrDDEDLLInitialized;
      break;
    case DMLERR_DLL_USAGE:
      id = kStrDDEDLLUsageError;
      break;
    case DMLERR_EXECACKTIMEOUT:
      id = kStrDDEExecuteTransactionTimed;
      break;
    case DMLERR_INVALIDPARAMETER:
      id = kStrInvalidDDEParameter;
      break;
    case DMLERR_MEMORY_ERROR:
      id = kStrDDEMemoryAllocationError;
      break;
    case DMLERR_NOTPROCESSED:
      id = kStrDDETransactionProcessedServer;
      break;
    case DMLERR_NO_CONV_ESTABLISHED:
      id = kStrNoDDEConversationEstablished;
      break;
    case DMLERR_POKEACKTIMEOUT:
      id = kStrDDEPokeTransactionTimed;
      break;
    case DMLERR_POSTMSG_FAILED:
      id = kStrDDEPostMessageFailed;
      break;
    case DMLERR_REENTRANCY:
      id = kStrDDEReentrancyError;
      break;
    case DMLERR_SERVER_DIED:
      id = kStrDDEServerDied;
      break;
    case DMLERR_SYS_ERROR:
      id = kStrInternalDDEError;
      break;
    case DMLERR_UNADVACKTIMEOUT:
      id = kStrDDEEndAdviseTransaction;
      break;
    default:
      break;
  }
  const std::string text =
      "Cell " + std::to_string(g_ddecount) + ": " + MsgText(id) + "\n\n" + (detail ? detail : "");
  MessageBox(_hWndFrame, text.c_str(), operation, MB_OK | MB_ICONEXCLAMATION);
  return code;
}

// The first open record initialises the DDE client and the last dde_close shuts it down. A record
// obtained here must go to dde_close even when dde_connect answers 0. If initialising fails, the
// user count stays at 0 and the next call tries again.
sDdeConv* dde_open() {
  if (g_ddeusers == 0) {
    if (Dde().Initialize() != DMLERR_NO_ERROR) {
      g_ddeinst = 0;
      dde_report_error("DdeInitialize", "");
      return nullptr;
    }
    g_ddeinst = 1;
  }
  auto* r = static_cast<sDdeConv*>(farzmalloc(sizeof(sDdeConv)));
  if (!r) return nullptr;
  ++g_ddeusers;
  return r;
}

// Lets the user pick a server and connects to it. The record is changed only once the conversation
// exists, so a cancelled choice, a failed start or a refused connection leaves it as it was.
int dde_connect(sDdeConv* r, HWND parent) {
  if (!r) return 0;
  std::vector<Entry> entries = SearchServers();
  const bool found = !entries.empty();
  // With nothing running, the whole server table is offered instead, each entry marked to be
  // started before connecting.
  if (!found) {
    for (int kind = 0; kind < kDdeServers; ++kind) {
      const sDdeServer& s = g_ddeservers[kind];
      Entry e;
      e.service = s.service ? s.service : "";
      e.topic = MsgText(kind >= 3 ? kStrCommands : kStrSystem);
      e.start = true;
      e.kind = kind;
      e.label = s.display ? s.display : "";
      entries.push_back(e);
    }
  }
  sChoices request;
  request.caption = pm::platform::AppName();
  request.label = MsgText(kStrDDEServers);
  request.hasPrompt = true;
  request.prompt =
      MsgText(found ? kStrEstablishingDDEServerConnection : kStrUnableEstablishConnectionSupported);
  // The answers are indexes into entries, so -1 cannot be mistaken for one of them.
  request.cancel = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    request.entries.push_back({entries[i].label, static_cast<LONG>(i)});
  const LONG chosen = run_choices_dialog(parent, request);
  if (chosen < 0 || chosen >= static_cast<LONG>(entries.size())) return 0;
  const Entry& e = entries[static_cast<size_t>(chosen)];
  if (e.start && !StartServer(parent, e)) return 0;
  const pm::platform::DdeConversation c = Dde().Connect(e.service, e.topic);
  if (c == 0) {
    dde_report_error("DdeConnect", e.topic.c_str());
    const std::string display = dde_server_name(e.service.c_str());
    const bool system = IsSystem(e.topic);
    Warn(parent, LoadMsgStr4(kStrUnableEstablishConnection, system ? MsgText(kStrNew3).c_str() : "",
                             display.c_str(), system ? "" : " - ", system ? "" : e.topic.c_str()));
    return 0;
  }
  // Frees the old texts before the record is cleared, as clearing drops the pointers. Clearing
  // also sets version, columns and the position back to 0.
  farzfree(r->service);
  farzfree(r->topic);
  *r = sDdeConv{};
  r->conversation = c;
  r->service = Copy(e.service);
  r->topic = Copy(e.topic);
  r->newDocument = IsSystem(e.topic) ? 1 : 0;
  r->start = e.start ? 1 : 0;
  // The kind comes from the connected service name, not from the search that found it. A service
  // outside the table gets -1, which dde_begin_table refuses.
  r->kind = dde_server_kind(e.service.c_str());
  return 1;
}

// Must run before the first cell: it stores the column count that dde_send_cell wraps at and sets
// firstCell. Kinds 0 and 1 answer 0 when a set-up step fails, while kinds 2 to 4 ignore the
// replies and answer 1.
int dde_begin_table(sDdeConv* r, int columns, int rows) {
  if (!r) return 0;
  r->columns = columns;
  r->firstCell = 1;
  const std::string topic = r->topic ? r->topic : "";
  int result = 0;
  switch (r->kind) {
    case 0: {
      // No module of the word processor is ever loaded into this program,
      // so its version keeps the default.
      r->version = 6;
      std::string first;
      // A server that was just started is connected on the system topic, so newDocument is set for
      // it as well. start therefore has to be tested first.
      if (r->start) {
        first = MsgText(kStrWindow1);
      } else if (r->newDocument) {
        first = MsgText(kStrFileNewNewTemplate0Template);
      } else {
        // Reduces the topic to the document name behind the last bracket, colon or slash:
        // "C:\Docs\Plan.doc" activates "Plan.doc".
        const size_t cut = topic.find_last_of("[:\\/");
        first = LoadMsgStr1(
            kStrActivate, cut == std::string::npos ? topic.c_str() : topic.substr(cut + 1).c_str());
      }
      if (!Send(r, first)) {
        Warn(nullptr, LoadMsgStr1(kStrCommandFailedTerminatingDDE, first.c_str()));
        return 0;
      }
      // Only the column count goes into this command; rows is not used for this kind.
      result =
          Send(r, LoadMsgStrld(kStrTableInsertTableConvertFromNumColumnsNumRows, columns)) ? 1 : 0;
      break;
    }
    case 1: {
      const int v = find_running_version(MsgText(kStrEXCELEXE).c_str());
      // When no version is found the record keeps the 0 from dde_connect, which makes
      // SendSpreadsheetCell shorten long texts.
      if (v >= 0) r->version = v;
      bool last;
      if (r->newDocument) {
        last = Send(r, MsgText(kStrNEW1));
      } else {
        // Splits a topic of the form "[Book1.xls]Sheet1": the bracket closes at 10, so the nine
        // characters from 1 are the workbook and the rest is the sheet. A topic without a bracket
        // is activated as it stands.
        const size_t close = topic.find(']');
        if (close != std::string::npos) {
          const std::string book = close > 1 ? topic.substr(1, close - 1) : std::string();
          last = Send(r, LoadMsgStr1(kStrACTIVATE, book.c_str()));
          if (close + 1 < topic.size())
            last = Send(r, LoadMsgStr1(kStrWORKBOOKSELECT, topic.substr(close + 1).c_str()));
        } else {
          last = Send(r, LoadMsgStr1(kStrACTIVATE, topic.c_str()));
        }
        if (last) last = Send(r, MsgText(kStrSETPRINTTITLESR));
      }
      result = last ? 1 : 0;
      break;
    }
    case 2:
      if (r->newDocument) Send(r, MsgText(kStrNewDefaultSty1));
      Send(r, LoadMsgStrldld(kStrTables11, columns, rows));
      return 1;
    case 3:
    case 4:
      Send(r, LoadMsgStrldld(kStrTableCreateColumnsRows, columns, rows));
      return 1;
    default:
      // A service outside the table: no command is known for it.
      return 0;
  }
  if (!result) Warn(nullptr, MsgText(kStrTableSetUpDocument));
  return result;
}

// Cells must arrive row by row, left to right, because the position is derived from the number of
// calls. Line ends at the end of the text are dropped first, so they add no blank lines to the
// cell.
int dde_send_cell(sDdeConv* r, const char* text, int header) {
  if (!r) return 0;
  std::string t = text ? text : "";
  while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
  // Advances the position before the cell is sent. With 3 columns the sequence is (0,0), (0,1),
  // (0,2), (1,0). firstCell is only read here; the sender of each kind clears it, since it also
  // decides about the move.
  if (r->firstCell) {
    r->column = 0;
    r->row = 0;
  } else if (r->column == r->columns - 1) {
    r->column = 0;
    ++r->row;
  } else {
    ++r->column;
  }
  switch (r->kind) {
    case 0:
      return SendWordCell(r, t);
    case 1:
      return SendSpreadsheetCell(r, t, header);
    case 2:
      return SendAmiCell(r, t);
    case 3:
    case 4:
      return SendWordPerfectCell(r, t);
    default:
      return 1;
  }
}

// The first command of the older word processor's table end has no text in
// the program's own table (it sends an empty command); a translated table
// may carry one at this number.
constexpr pm::uiresources::StringId kNoTableText = pm::uiresources::StringIdOfNumber(3908);

// Sends the closing commands of the kind: formatting for kind 0, a selection or a move for kinds
// 1, 3 and 4, and none for kind 2.
void dde_end_table(sDdeConv* r) {
  if (!r) return;
  std::vector<pm::uiresources::StringId> ids;
  switch (r->kind) {
    case 0:
      ids = r->version == 2
                ? std::vector<pm::uiresources::StringId>{kStrTableSelectTableFormatBorder301,
                                                         kStrStartOfColumnTableSelectRowBold1,
                                                         kStrFormatBorder203,
                                                         kStrTableSelectTableFormatBorder302}
                : std::vector<pm::uiresources::StringId>{
                      kNoTableText, kStrStartOfColumnTableSelectRowBold1TableHeadings,
                      kStrFormatBordersAndShading203, kStrTableSelectTableFormatBordersAndShading30,
                      kStrLineDown1};
      break;
    case 1:
      ids = {kStrSELECTR1C1};
      break;
    case 3:
      ids = {kStrTab};
      break;
    case 4:
      ids = {kStrPosTableTopCellNext};
      break;
    default:
      break;
  }
  // The results are dropped, so a refused command does not stop those behind it, though each
  // refusal still shows its own box.
  for (pm::uiresources::StringId id : ids) Send(r, MsgText(id));
}

// Disconnects before the client can be shut down, since the conversation belongs to it. The record
// is freed and must not be used afterwards; null is accepted and does not count as a user.
void dde_close(sDdeConv* r) {
  if (!r) return;
  if (r->conversation) Dde().Disconnect(r->conversation);
  farzfree(r->service);
  farzfree(r->topic);
  farzfree(r);
  if (g_ddeusers > 0 && --g_ddeusers == 0) {
    Dde().Uninitialize();
    g_ddeinst = 0;
  }
}

int dde_execute(sDdeConv* r, const char* command) {
  // Counted before the attempt, so the error box shows the number of the failing command itself:
  // after 12 commands, a refusal of the ninth that follows reads "Cell 21".
  ++g_ddecount;
  if (!r || !Dde().Execute(r->conversation, command ? command : "")) {
    dde_report_error("DdeClientTransaction", command);
    return 0;
  }
  return 1;
}

// The text must come from the heap and may be moved, so callers go on with the returned pointer.
// Without a match, or with a null or empty pattern, the same pointer comes back untouched.
char* str_replace_all(char* text, const char* replacement, const char* pattern) {
  if (!text || !pattern || !*pattern) return text;
  const std::string rep = replacement ? replacement : "";
  const size_t plen = std::strlen(pattern);
  std::string s = text;
  bool changed = false;
  for (size_t at = s.find(pattern); at != std::string::npos; at = s.find(pattern, at)) {
    s.replace(at, plen, rep);
    // Skips the inserted text. Otherwise replacing "@" by "'@" would find its own result again and
    // never end.
    at += rep.size();
    changed = true;
  }
  if (!changed) return text;
  char* moved = static_cast<char*>(fardrealloc(text, static_cast<DWORD>(s.size() + 1)));
  if (!moved) return text;
  std::memcpy(moved, s.c_str(), s.size() + 1);
  return moved;
}

// Keeps the trailing separator so that a file name can be appended directly. Without a separator,
// "C:file" gives "C:" and "file" gives an empty text.
std::string path_drive_dir(const char* path) {
  const std::string p = path ? path : "";
  const size_t cut = p.find_last_of("\\/");
  return cut == std::string::npos ? (p.size() >= 2 && p[1] == ':' ? p.substr(0, 2) : std::string())
                                  : p.substr(0, cut + 1);
}

namespace pm::reports {

// Zeroes the user count without disconnecting or shutting down the client. A record still open at
// this point would no longer shut it down when closed, so the records should be closed first.
void ResetDdeOutput() {
  dde_free_servers();
  g_ddeinst = 0;
  g_ddeusers = 0;
}

}  // namespace pm::reports
