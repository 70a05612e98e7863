#pragma once
// CQNDialog: the base of the repository dialogs. Its templates write
// "[Diagram]" wherever the host's word for a model belongs; on opening the
// dialog puts the display name of the kind of model the host stores in its
// place, in the caption and in the text of every child window, so that one
// template serves every host program.
//
// CQNReportHandler: the mix-in through which a dialog serves one report of
// its own to the report browser. The dialog opens the browser, registers
// itself as a report server with QNDialogReportCallback and its handler as
// the server's data; the browser lists the report in a folder of its own
// and runs it through the handler, and the dialog stays disabled while the
// browser is open.
#include <string>

#include "platform/core/wintypes.h"
#include "repodialogs_export.h"
#include "reports/reportnav/shell/core/browser_types.h"
#include "uikits/uicontrols/kw_dialog.h"

class REPODIALOGS_API CQNDialog : public CKWDialog {
 public:
  // The repository dialogs pass flags 3 (bit 0: centred on the screen).
  CQNDialog(UINT templateId, CWnd* parent, BYTE flags) : CKWDialog(templateId, parent, flags) {}
  // The base's initialisation, then the placeholder replaced; answers the
  // base's result. Derived dialogs call it first.
  BOOL OnInitDialog() override;

 protected:
  CQNDialog() = default;
};

class REPODIALOGS_API CQNReportHandler {
 public:
  explicit CQNReportHandler(const char* reportClass)
      : m_strReportClass(reportClass != nullptr ? reportClass : "") {}
  CQNReportHandler(const CQNReportHandler& other) = default;
  CQNReportHandler& operator=(const CQNReportHandler& other) = default;
  // Unregisters the report server (the report class with this handler).
  virtual ~CQNReportHandler();

  // The owning dialog's window.
  virtual CWnd* GetReportCaller() = 0;
  // The browser folder of the report, in the browser's path notation
  // ("1^Library Reports^2^").
  virtual void GetFolderPathString(std::string& path) = 0;
  // The report's display name.
  virtual void GetReportString(std::string& name) = 0;
  // The report's one-line definition.
  virtual void GetDefString(std::string& definition) = 0;
  // The catalogue query that produces the report.
  virtual void GetQueryString(std::string& query) = 0;

  const std::string& GetReportClass() const { return m_strReportClass; }
  BOOL IsBrowsing() const { return m_bBrowsing; }
  UINT_PTR GetTimerId() const { return m_nTimerId; }

  // Disables the caller, marks the handler browsing and starts the 100 ms
  // idle timer of the browser on the caller (timer 1).
  static void StartBrowsing(CQNReportHandler* handler);
  // While browsing: enables the caller, brings it to the top, posts it the
  // browser's exit message, kills the timer and ends browsing.
  static void StopBrowsing(CQNReportHandler* handler);

 protected:
  std::string m_strReportClass;
  BOOL m_bBrowsing = FALSE;
  UINT_PTR m_nTimerId = 0;
};

// The common report-server callback: (browser's repository session, the
// handler as user data, message code, three message words). Words that
// carry addresses are pointer-sized. Code 1 lists the report (the table
// through word 1), 2 runs its query (the table through word 2), 11 is
// acknowledged, 13 ends browsing; 3 to 10 and 12 answer 8, all others and a
// null handler 3.
REPODIALOGS_API KWBRRC QNDialogReportCallback(LONG_PTR session, LONG_PTR data, int message,
                                              LONG_PTR word1, LONG_PTR word2, LONG_PTR word3);
// The browser's session callback of the owning dialogs: the current
// repository in the first word, 0 in the others; always 1.
REPODIALOGS_API int QNDialogReportSession(KWBRSESSION* record);
// The browser's message callback of the owning dialogs: nothing.
REPODIALOGS_API void QNDialogReportMessage(const char* text);
