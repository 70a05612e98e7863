#pragma once
// "Query": the dialog a query runs in. The frame runs it modally and starts
// the run from its idle processing while the dialog is ready; Cancel during
// the run asks the parameter call-back to stop at its next progress report.
#include <string>

#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"

namespace pm::reportnav {

inline constexpr UINT IDD_EXECUTE = 6057;
inline constexpr int IDC_EXECUTE_TITLE = 1026;
inline constexpr int IDC_EXECUTE_ROWS = 6059;

class CExecuteDlg : public CDialog {
 public:
  // A query text run (the text-query form).
  CExecuteDlg(const char* title, const char* text, CWnd* parent = nullptr);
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
  const std::string& Title() const { return m_title; }

 private:
  std::string m_title;
  CExecuteRun m_run;
  HRTM m_table = 0;
  BOOL m_bReady = FALSE;
  BOOL m_bRunning = FALSE;
};

}  // namespace pm::reportnav
