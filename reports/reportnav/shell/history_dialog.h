#pragma once
// "Result Set History": the results with rows, latest first; display one or
// delete it. Modeless; it closes itself when no result is left to list.
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"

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
  // A result without an output node, and one shown by an output node.
  HBITMAP plain = nullptr;
  HBITMAP shown = nullptr;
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
  void OnSize(UINT type, int cx, int cy) override;
  void OnSelChange();
  void OnDisplay();
  void OnDelete();
  void UpdateButtons();
  void Close();
  CReportList m_list;
  std::vector<report::CReport*> m_listed;
  CTransBmp m_plain, m_shown;
  // Measured at start in client coordinates: the client's right edge to the
  // Display button's right edge, and the client's bottom to the list's.
  int m_rightMargin = 0;
  int m_bottomMargin = 0;
  int m_listToButtons = 0;
  BOOL m_bInitialised = FALSE;
};

}  // namespace pm::reportnav
