#pragma once
// "Report Format": the display options of a result in two pages, "Column
// Options" and "Sort", over a copy of its settings that OK writes into it.
#include <functional>
#include <memory>

#include "platform/qt/qt_propsheet.h"
#include "reports/reportnav/controls/check_box_list.h"
#include "reports/reportnav/controls/list_box_with_tips.h"
#include "reports/reportnav/frame/core/edit_rules.h"
#include "reports/reportnav/help_ids.h"

namespace pm::reportnav::frame {

inline constexpr UINT IDD_COLUMN_OPTIONS = 2057;
inline constexpr UINT IDD_SORT_PAGE = 6010;
inline constexpr int IDC_COLUMN_LIST = 3209;
inline constexpr int IDC_OPTION_COMBO = 3243;
inline constexpr int IDC_OPTION_TEXT = 3220;
inline constexpr int IDC_COLUMN_UP = 3217;
inline constexpr int IDC_COLUMN_DOWN = 3218;
inline constexpr int IDC_COLUMN_HEADING = 3244;
inline constexpr int IDC_SORT_COLUMNS = 1010;
inline constexpr int IDC_SORT_LIST = 1006;
inline constexpr int IDC_SORT_UP = 1008;
inline constexpr int IDC_SORT_DOWN = 1009;
inline constexpr int IDC_SORT_ASCENDING = 1069;
inline constexpr int IDC_SORT_DESCENDING = 1070;
// The pages' help contexts.

class CQueryDisplayOptionsDlg;

// A check-box list that tells its page when the user changed a check.
class CNotifyingCheckList : public controls::CCheckBoxList {
 public:
  std::function<void(int position, bool checked)> checkChanged;
  void OnLButtonDown(UINT flags, POINT point) override;
  bool OnChar(UINT ch) override;

 private:
  void Compare(int position, SHORT before);
};

class CQueryColDisplayPage : public CPropertyPage {
 public:
  explicit CQueryColDisplayPage(CQueryDisplayOptionsDlg* sheet);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CNotifyingCheckList* List() const { return m_list.get(); }
  UINT m_option = kOptionVisible;

 private:
  void ShowOption();
  void UpdateButtons();
  CQueryDisplayOptionsDlg* m_sheet;
  std::unique_ptr<CNotifyingCheckList> m_list;
};

class CQuerySortPage;

class CSortColumnList : public controls::CListBoxWithTips {
 public:
  explicit CSortColumnList(CQuerySortPage* page) : m_page(page) {}
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;

 private:
  CQuerySortPage* m_page;
};

class CQuerySortPage : public CPropertyPage {
 public:
  explicit CQuerySortPage(CQueryDisplayOptionsDlg* sheet);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CQueryDisplayOptionsDlg* Sheet() const { return m_sheet; }
  CNotifyingCheckList* Columns() const { return m_columns.get(); }
  CSortColumnList* SortList() const { return m_sort.get(); }
  // Rebuilds the sort-column list from the sheet's items.
  void FillSortList(int select);
  void UpdateButtons();

 private:
  CQueryDisplayOptionsDlg* m_sheet;
  std::unique_ptr<CNotifyingCheckList> m_columns;
  std::unique_ptr<CSortColumnList> m_sort;
  bool m_initialised = false;
  int m_columnsSelection = -1;
};

class CQueryDisplayOptionsDlg : public CPropertySheet {
 public:
  CQueryDisplayOptionsDlg(CWnd* parent, report::CReport* report, UINT startPage);
  ~CQueryDisplayOptionsDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The run: 2 cancelled or nothing to redraw, 3 repaint, 4 lay out again.
  INT_PTR DoModal() override;
  CDisplayOptionsEdit& Edit() { return m_edit; }
  report::CReport* Report() const { return m_edit.Report(); }
  CQueryColDisplayPage& ColumnPage() { return m_columnPage; }
  CQuerySortPage& SortPage() { return m_sortPage; }

 private:
  CDisplayOptionsEdit m_edit;
  CQueryColDisplayPage m_columnPage;
  CQuerySortPage m_sortPage;
  int m_closedPage = 0;
};

// Makes the display-options command of an output node run the sheet.
// After a sheet an output node's menu opened ended with a change: the
// browser frame's shown result follows it (its grid repainted or laid out
// again); nothing without a frame.
void FollowDisplayOptions(report::CReport* report, int end);
void InstallDisplayOptionsSheet();

}  // namespace pm::reportnav::frame
