#pragma once
// "Save View": saves a result's display settings as a view of its report,
// under a new name, over the view it is shown with, or over another view.
#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/check_box_list.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::frame {

class CDisplayOptionsEdit;

inline constexpr UINT IDD_SAVE_VIEW = 2072;
inline constexpr int IDC_SAVE_VIEW_BASE = 3236;
inline constexpr int IDC_SAVE_VIEW_NAME = 1405;
inline constexpr int IDC_SAVE_VIEW_PARAMS_LABEL = 3280;
inline constexpr int IDC_SAVE_VIEW_PARAMS = 1000;
inline constexpr int IDC_SAVE_VIEW_DESCRIPTION = 3235;

class CQuerySaveViewDlg : public CDialog {
 public:
  explicit CQuerySaveViewDlg(CWnd* parent = nullptr);
  ~CQuerySaveViewDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  report::CReport* m_report = nullptr;
  // The display options the dialog was opened from (their settings are
  // written into the report first), or none.
  CDisplayOptionsEdit* m_sheet = nullptr;
  controls::CCheckBoxList* Parameters() const { return m_params.get(); }

 private:
  void ShowSelectedDescription();
  void UpdateOk();

  std::unique_ptr<controls::CCheckBoxList> m_params;
  bool m_paramsFilled = false;
};

}  // namespace pm::reportnav::frame
