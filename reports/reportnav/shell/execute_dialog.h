#pragma once
// "Query": the dialog a query runs in. The frame runs it modally and starts
// the run from its idle processing while the dialog is ready; Cancel during
// the run asks the parameter call-back to stop at its next progress report.
#include <string>

#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/picture.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"

namespace pm::reportnav {

inline constexpr UINT IDD_EXECUTE = 6057;
inline constexpr int IDC_EXECUTE_TITLE = 1026;
inline constexpr int IDC_EXECUTE_ROWS = 6059;
inline constexpr int IDC_BROWSER_PICTURE = 6062;
inline constexpr UINT IDB_BROWSER_PICTURE = 6118;

class CExecuteDlg : public CDialog {
 public:
  // A query text run (the text-query form).
  CExecuteDlg(const char* title, const char* text, CWnd* parent = nullptr);
  // A definition's run; an empty title becomes the definition's or the
  // node's (nodeName) or "[unnamed]".
  CExecuteDlg(CReportDef* definition, const char* title, const std::string& nodeName,
              CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnCancel() override;
  // The run: answers the table (also kept as the result).
  HRTM Run(LONG_PTR session, KWQUERYPARAMPROC callback);
  BOOL IsReady() const { return m_bReady; }
  HRTM ResultTable() const { return m_table; }
  void ShowRowCount(LONG rows);
  void MarkCancelled() { m_run.MarkCancelled(); }
  BOOL CancelRequested() const { return m_run.CancelRequested(); }
  BOOL IsCancelled() const { return m_run.Cancelled(); }
  bool ShowedFailure() const { return m_run.ShowedFailure(); }
  const std::string& Title() const { return m_title; }

 private:
  std::string m_title;
  CExecuteRun m_run;
  CPicture m_picture;
  HRTM m_table = 0;
  BOOL m_bReady = FALSE;
  BOOL m_bRunning = FALSE;
};

// The frame's idle step for a running execute dialog (its owner's
// WM_ENTERIDLE): runs the dialog once while it is ready. TRUE when it ran.
BOOL ExecuteDialogIdle(CExecuteDlg* dialog, LONG_PTR session, KWQUERYPARAMPROC callback);

}  // namespace pm::reportnav
