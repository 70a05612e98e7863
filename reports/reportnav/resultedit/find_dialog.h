#pragma once
// "Find in Result Set" (all columns, with the column list) and "Find in
// Column" (one column): per column a find expression and its options,
// edited in the report's find table; Find First and Find All build the
// criteria and store them in the report's view.
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/list_box_with_tips.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/resultedit/core/find_criteria.h"

namespace pm::reportnav::resultedit {

inline constexpr UINT IDD_GLOBAL_FIND = 2081;
inline constexpr UINT IDD_COLUMN_FIND = 6426;
inline constexpr int IDC_FIND_COLUMNS = 3267;
inline constexpr int IDC_FIND_HEADING = 1234;
inline constexpr int IDC_FIND_LABEL = 3281;
inline constexpr int IDC_FIND_EXPRESSION = 3268;
inline constexpr int IDC_FIND_HELP = 1004;
inline constexpr int IDC_FIND_HIDE = 1014;
inline constexpr int IDC_FIND_FIRST = 3273;
inline constexpr int IDC_FIND_ALL = 3274;
inline constexpr int IDC_FIND_CLEAR = 3110;
inline constexpr int IDC_FIND_CLEAR_ALL = 1140;
inline constexpr int IDC_FIND_COLLAPSE = 3272;
inline constexpr int IDC_FIND_VALUE_CHANGES = 3271;

// End codes.
inline constexpr int kFindEndFirst = 10;
inline constexpr int kFindEndAll = 11;
inline constexpr int kFindEndCleared = 12;

class CFindDlg;

// The column list: a mark for columns with find settings, and the heading
// (grey for a hidden column).
class CFilterList : public controls::CListBoxWithTips {
 public:
  void Fill(CFindDlg* dialog, CReport* report);
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  LONG ColumnAt(int item) const;

 private:
  CFindDlg* m_pDialog = nullptr;
  CReport* m_pReport = nullptr;
};

class CFindDlg : public CDialog {
 public:
  CFindDlg(UINT id, CReport* report, LONG column, CWnd* parent);
  ~CFindDlg() override;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The criteria built by Find First / Find All (the caller takes them).
  CFindCriteria* TakeCriteria();
  HRTM FindTable() const { return m_findTable; }
  LONG SelectedColumn() const { return m_selected; }
  bool ColumnHasSettings(LONG column) const;

  virtual void UpdateControls();
  virtual void OnExpressionChange();
  virtual void OnExpressionKillFocus();
  virtual void OnHideUnmatched();
  virtual void OnFindFirst();
  virtual void OnFindAll();
  virtual void OnClear();

 protected:
  void SelectColumn(LONG column);
  bool BuildCriteria(WORD mode);
  void SavePosition();
  void SetFlagBit(WORD bit, bool on);
  WORD ColumnFlags(LONG column) const;
  bool ColumnHasExpression(LONG column) const;
  void ClearColumn(LONG column);

  CFindCriteria* m_pCriteria = nullptr;
  LONG m_selected = -1;
  CReport* m_pReport;
  HRTM m_findTable = 0;
  LONG m_rejectedColumn = -1;
  bool m_closes = false;
  std::string m_rejectedText;
  bool m_filling = false;
};

class CGlobalFindDlg : public CFindDlg {
 public:
  CGlobalFindDlg(CReport* report, LONG column, CWnd* parent)
      : CFindDlg(IDD_GLOBAL_FIND, report, column, parent) {}
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void UpdateControls() override;
  void OnClear() override;
  CFilterList& List() { return m_list; }

 private:
  void OnColumnSelChange();
  void OnClearAll();
  void OnCollapseExpand();
  void OnFindValueChanges();
  CFilterList m_list;
};

class CColumnFindDlg : public CFindDlg {
 public:
  CColumnFindDlg(CReport* report, LONG column, CWnd* parent)
      : CFindDlg(IDD_COLUMN_FIND, report, column, parent) {}
  BOOL OnInitDialog() override;
  void UpdateControls() override;
  void OnClear() override;
};

// Fills the results' find-dialog call with these dialogs.
void InstallFindDialogs();

}  // namespace pm::reportnav::resultedit
