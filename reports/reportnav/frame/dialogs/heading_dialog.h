#pragma once
// "Column Heading": edits one column's heading, its control codes shown
// only when the browser allows them.
#include <string>

#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/help_ids.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::frame {

inline constexpr UINT IDD_COLUMN_HEADING = 2074;
inline constexpr int IDC_HEADING_EDIT = 3245;
inline constexpr int IDC_HEADING_CODES = 1226;

// The browser frame's help-context stack as these dialogs use it; without
// a frame nothing happens.
void PushDialogHelp(HelpId context);
void PopDialogHelp(HelpId context);
void ReplaceDialogHelp(HelpId context);

class CQueryEditHeadingDlg : public CDialog {
 public:
  explicit CQueryEditHeadingDlg(CWnd* parent = nullptr);
  ~CQueryEditHeadingDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  std::string m_heading;
  report::CReport* m_report = nullptr;
  LONG m_column = 0;
  std::string m_prefix;
  bool m_showCodes = false;

 private:
  std::string TitleOf(const std::string& heading);
  void StorePosition();
};

// Makes the report's "&Rename..." run the dialog.
void InstallHeadingDialog();

}  // namespace pm::reportnav::frame
