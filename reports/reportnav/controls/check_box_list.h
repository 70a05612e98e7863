/*
 * Couples a list box window with the tables that hold its items. Reading calls go straight to the
 * tables, while calls that change what is seen are defined in the source file, where they also
 * repaint.
 */
#pragma once
// A list of labels with a three-state check box each, whose contents live
// in the "Check List Strings" and "Check List Settings" tables.
#include "reports/reportnav/controls/core/check_list_tables.h"
#include "reports/reportnav/controls/list_box_with_tips.h"

namespace pm::reportnav::controls {

class CCheckBoxList : public CListBoxWithTips {
 public:
  CCheckBoxList();

  int AddItem(const char* label, LONG data);
  const char* GetItemText(int position) const { return m_tables.GetItemText(position); }
  void SetItemText(int position, const char* text);
  LONG GetItemUserData(int position) const { return m_tables.GetItemUserData(position); }
  void SetItemUserData(int position, LONG v) { m_tables.SetItemUserData(position, v); }
  // The three setters below differ only in the settings column they write; all pass through
  // SetItemState and its repaint.
  void SetCheck(int position, SHORT state) { SetItemState(position, CHECK_COLUMN_CHECKED, state); }
  void SetBold(int position, BOOL f) { SetItemState(position, CHECK_COLUMN_BOLD, f ? 1 : 0); }
  void SetGrayed(int position, BOOL f) { SetItemState(position, CHECK_COLUMN_GRAYED, f ? 1 : 0); }
  void SetItemState(int position, int column, SHORT value);
  SHORT GetItemState(int position, int column) const {
    return m_tables.GetItemState(position, column);
  }
  // With settings 0 the list's own table is read, otherwise the given one, by the same row number.
  BOOL IsChecked(int position, HRTM settings = 0) const {
    return m_tables.IsChecked(position, settings);
  }
  void ToggleCheck(int position);
  void MoveItem(int from, int to);
  int GetItemRow(int position) const { return m_tables.GetItemRow(position); }
  int FindItemByRow(int row) const { return m_tables.FindItemByRow(row); }
  HRTM SetSettingsTable(HRTM table);
  BOOL GetCheckRect(RECT* rect, int position);
  // While this is off, changed texts and states are stored but not repainted; turning it on again
  // repaints nothing by itself.
  void SetRedrawOnChange(BOOL redraw) { m_bRedrawOnChange = redraw; }
  const CCheckListTables& Tables() const { return m_tables; }

  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  bool OnChar(UINT ch) override;

  static constexpr int kBoxSize = 11;

 private:
  void ToggleIfOnCheck(POINT point);
  void RepaintItem(int position);
  int ItemHeight();

  // Owns both tables and deletes them with the list.
  CCheckListTables m_tables;
  BOOL m_bRedrawOnChange = TRUE;
  int m_horizontalExtent = 0;
};

}  // namespace pm::reportnav::controls
