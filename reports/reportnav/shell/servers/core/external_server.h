#pragma once
// Report servers: host programs' call-backs that list, run and edit their
// reports in the browser. The browser sends numbered messages to a server;
// the server answers through XComHandler with the cookie it was given. The
// browser's record of a server, its popup commands, and the folder node of
// a served report.
#include <string>
#include <vector>

#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

// Messages to servers.
inline constexpr int KWBR_LIST_REPORTS = 1;
inline constexpr int KWBR_EXECUTE_REPORT = 2;
inline constexpr int KWBR_EDIT_REPORT = 3;
inline constexpr int KWBR_REPORT_QUERY = 4;
inline constexpr int KWBR_RUN_COMMAND = 5;
inline constexpr int KWBR_UPDATE_COMMAND = 6;
inline constexpr int KWBR_REPORT_INFO = 7;
inline constexpr int KWBR_REPORT_INFO2 = 8;
inline constexpr int KWBR_QUERY_REPORT_SUPPORT = 9;
inline constexpr int KWBR_QUERY_SUPPORT = 10;
inline constexpr int KWBR_COMMAND_PROMPT = 12;
inline constexpr int KWBR_SET_HANDLER = 14;
inline constexpr int KWBR_REPORT_ITEM_INFO = 15;
inline constexpr int KWBR_CELL_DOUBLE_CLICK = 17;
inline constexpr int KWBR_RESULT_CLOSED = 18;
// Requests of servers.
inline constexpr DWORD KWBR_REFRESH_SERVER = 1;
inline constexpr DWORD KWBR_SERVER_GONE = 2;

inline constexpr UINT kStrNewServerReport = 6087;
inline constexpr UINT kStrEditServerReport = 6088;
inline constexpr UINT kStrReportNotFound = 6090;
inline constexpr UINT kStrInvalidMenu = 6134;

class CExternalServer {
 public:
  CExternalServer(const char* name, LONG editing, const char* menu, LONG_PTR data,
                  KWBRSERVERPROC callback);
  ~CExternalServer();
  CExternalServer(const CExternalServer&) = delete;
  CExternalServer& operator=(const CExternalServer&) = delete;

  KWBRRC SendMessage(int message, LONG_PTR a1 = 0, LONG_PTR a2 = 0, LONG_PTR a3 = 0);
  int RefreshReports(const char* select);
  int NewReport();
  int EditReport(CBrowseNode* node);
  bool RunReport(CReportDef* definition, HRTM& table);
  KWBRRC UpdateReportData(CReportDef* definition, const char* procedure, HRTM* arguments);
  bool RunCommand(CommandId id);
  bool IsCommandEnabled(CommandId id);
  bool OwnsCommand(CommandId id) const;
  bool GetCommandHelp(CommandId id, std::string& file, DWORD& context);
  void GetNewCommand(CommandId& id, std::string& text);
  void GetEditCommand(CommandId& id, std::string& text, const std::string& report);
  // The popup's items (kNoCommand: a separator); false (message 6134 when
  // the title has no command) when there is no popup.
  bool BuildMenu(std::vector<std::pair<CommandId, std::string>>& popup);
  void NotifyBrowserClosing() { SendMessage(KWBR_BROWSER_CLOSED); }

  const std::string& Name() const { return name_; }
  LONG_PTR Data() const { return data_; }
  LONG Editing() const { return editing_; }
  bool RunEnabled() const { return runEnabled_ != 0; }
  bool Capable() const { return capable_ != 0; }
  const std::string& MenuText() const { return menu_; }
  CommandId FirstCommand() const { return firstCommand_; }
  UINT CommandCount() const { return commandCount_; }
  DWORD Cookie() const { return cookie_; }
  // Registration again under the name: the new menu, data and call-back.
  void Update(const char* menu, LONG_PTR data, KWBRSERVERPROC callback);
  void SetRunEnabled(bool on) { runEnabled_ = on ? 1 : 0; }
  void SetCapable(bool on) { capable_ = on ? 1 : 0; }

 private:
  // The selected node's folder path and report path of messages 5 and 6.
  void CommandArguments(std::string& folder, std::string& report, bool& one) const;

  KWBRSERVERPROC callback_;
  std::string name_;
  LONG runEnabled_ = 1;
  LONG editing_ = 0;
  LONG capable_ = 0;
  std::string menu_;
  LONG_PTR data_ = 0;
  CommandId firstCommand_ = kNoCommand;
  UINT commandCount_ = 0;
  CommandId newCommand_ = kNoCommand;
  CommandId editCommand_ = kNoCommand;
  DWORD cookie_ = 0;
  // The results the server listed, by the table it listed them with.
  std::vector<std::pair<report::CReport*, HRTM>> listed_;
};

class CExternalReportBrowseNode : public CReportBrowseNode {
 public:
  CExternalReportBrowseNode(CExternalServer* server, const std::string& name,
                            const std::string& path, CReportDef* definition, LONG canEditReport,
                            LONG canEditObject);

  CBrowseNode* Clone() override;
  bool BuildContextMenu(std::vector<NodeMenuItem>& menu) override;
  int OnRename(const std::string& name, DWORD& flags) override;
  int OnMove(CBrowseNode* target, DWORD& flags) override;
  int OnCopy(CBrowseNode* target, DWORD& flags) override;
  int OnDelete(DWORD& flags) override;
  WORD GetSortGroup() override { return kGroupServerReport; }
  int EditReport() override;
  bool CanEditReport() override { return canEditReport_ != 0; }
  bool CanExecute() override { return server_ != nullptr && server_->RunEnabled(); }
  bool CanDelete() override;

  CExternalServer* Server() const { return server_; }
  const std::string& ReportPath() const { return reportPath_; }

 private:
  // Message 7 or 8 with the proposed path; the node takes it unless the
  // server answers 8 (rename and move only).
  int Propose(int message, const std::string& proposed, DWORD& flags, bool take);

  CExternalServer* server_;
  std::string reportPath_;
  LONG canEditReport_;
  LONG canEditObject_;
};

// The registered servers in registration order.
const std::vector<CExternalServer*>& ExternalServers();
CExternalServer* FindExternalServer(const char* name);
// The server of a cookie; null for 0, an unknown or a stale cookie.
CExternalServer* ServerOfCookie(DWORD cookie);
// The server whose report the definition is, or null.
CExternalServer* ServerOfReport(const CReportDef* definition);
// Reads one line of a menu text: false at the end (cursor null or at "").
bool NextMenuToken(const char*& cursor, std::string& text);
// A path without its leading display component ("1^Display^").
std::string StripDisplayPrefix(const std::string& path);

// The request entry servers get in message 14 (XComHandler's form).
using KWBRHANDLERPROC = KWBRRC (*)(DWORD request, DWORD cookie, void* a1, void* a2, void* a3);
// The library installs its exported XComHandler; the default is an entry of
// this part's own that does the same.
void SetServerHandler(KWBRHANDLERPROC handler);
KWBRHANDLERPROC ServerHandler();

// The bodies of the exports.
int RegisterReportServer(const char* name, LONG editing, const char* menu, LONG_PTR data,
                         KWBRSERVERPROC callback);
int UnregisterReportServer(const char* name, LONG_PTR data);
KWBRRC ServerRequest(DWORD request, DWORD cookie, LONG_PTR a1, LONG_PTR a2, LONG_PTR a3);
// A cell of a served result was double-clicked: message 17 (the result
// table, the row, the column) to the result's server; false when the result
// is no served one.
bool NotifyCellDoubleClick(report::CReport* result, DWORD row, LONG column);
// Message 11 to every server, then every server goes.
void CloseExternalServers();
// Installs the servers' side of the shell's and the folder tree's calls.
void InstallServerParts();
// Tests: the command ids start at 6600 again.
void ResetServerCommandIdsForTests();

}  // namespace pm::reportnav
