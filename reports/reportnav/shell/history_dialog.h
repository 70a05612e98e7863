#pragma once
// "Result Set History": the results with rows, latest first; display one or
// delete it. Modeless; it closes itself when no result is left to list.
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav {

inline constexpr UINT IDD_RESULT_HISTORY = 2007;
inline constexpr int IDC_HISTORY_LIST = 3129;
inline constexpr int IDC_HISTORY_DISPLAY = 3150;
inline constexpr int IDC_HISTORY_DELETE = 3097;

class CReportList : public CListBox {
 public:
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  std::vector<report::CReport*>* results = nullptr;
  int widest = 0;
};

class CQueryHistoryDlg : public CDialog {
 public:
  CQueryHistoryDlg() = default;
  BOOL Create(CWnd* parent);
  BOOL OnInitDialog() override;
  void FillList();
  void SelectResult(report::CReport* result);
  const std::vector<report::CReport*>& Listed() const { return m_listed; }
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnSelChange();
  void OnDelete();
  void UpdateButtons();
  void Close();
  CReportList m_list;
  std::vector<report::CReport*> m_listed;
};

}  // namespace pm::reportnav
