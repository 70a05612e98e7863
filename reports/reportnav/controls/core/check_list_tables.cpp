/*
 * Keeps the items of a check list in two result tables, joined by row number: strings row n and
 * settings row n describe one item. A list position leads through m_order to an index into
 * m_handles, which holds the strings rows in the order they were added. Moving an item permutes
 * m_order only, so rows and handles stay put. The settings table may be exchanged or absent, so
 * readers check for a missing row and writers add what is needed.
 */
#include "reports/reportnav/controls/core/check_list_tables.h"

#include <algorithm>

namespace pm::reportnav::controls {

CCheckListTables::~CCheckListTables() { Clear(); }

void CCheckListTables::Clear() {
  if (m_strings) rtm_delete(m_strings);
  // This deletes whichever settings table is installed now, also one that came from a caller.
  if (m_settings) rtm_delete(m_settings);
  m_strings = m_settings = 0;
  m_handles.clear();
  m_order.clear();
}

void CCheckListTables::MakeSettings() {
  const DWORD rows = m_strings ? rtm_get_nrows(m_strings) : 0;
  m_settings = rtm_create("Check List Settings", rows, 3);
  rtm_col_add(m_settings, RTM_COL_SHORT, "Checked");
  rtm_col_add(m_settings, RTM_COL_SHORT, "Bold");
  rtm_col_add(m_settings, RTM_COL_SHORT, "Grayed");
}

int CCheckListTables::AddItem(const char* label, LONG data) {
  if (!m_strings) {
    m_strings = rtm_create("Check List Strings", 20, 2);
    rtm_col_add(m_strings, RTM_COL_STRING, "Label");
    rtm_col_add(m_strings, RTM_COL_LONG, "Data");
  }
  // If the settings table was taken away, the new one starts empty and the loop below gives the
  // earlier items zeroed rows as well.
  if (!m_settings) MakeSettings();
  const HRTMROW row = rtm_row_add(m_strings);
  rtm_row_set(m_strings, row, 0, RtmValue::Text(label ? label : ""));
  rtm_row_set(m_strings, row, 1, RtmValue::Number(data));
  // The settings row with the same number as the strings row.
  while (rtm_get_nrows(m_settings) < rtm_get_nrows(m_strings)) {
    const HRTMROW s = rtm_row_add(m_settings);
    for (int c = 0; c < 3; ++c) rtm_row_set(m_settings, s, c, RtmValue::Number(0));
  }
  m_handles.push_back(row);
  m_order.push_back(static_cast<int>(m_handles.size()) - 1);
  return Count() - 1;
}

// Answers 0 for a position out of range, which the callers take as "no such item".
HRTMROW CCheckListTables::StringsRow(int position) const {
  if (position < 0 || position >= Count() || !m_strings) return 0;
  return m_handles[static_cast<size_t>(m_order[static_cast<size_t>(position)])];
}

HRTMROW CCheckListTables::SettingsRow(int position, HRTM table) const {
  const HRTMROW s = StringsRow(position);
  if (!s || !table) return 0;
  const DWORD n = rtm_get_nrow(s);
  // An installed table may have fewer rows than there are items.
  if (n >= rtm_get_nrows(table)) return 0;
  return rtm_nth_row(table, n);
}

const char* CCheckListTables::GetItemText(int position) const {
  const HRTMROW r = StringsRow(position);
  return r ? rtm_row_val(0, r).AsText() : nullptr;
}

void CCheckListTables::SetItemText(int position, const char* text) {
  const HRTMROW r = StringsRow(position);
  if (r) rtm_row_set(m_strings, r, 0, RtmValue::Text(text ? text : ""));
}

LONG CCheckListTables::GetItemUserData(int position) const {
  const HRTMROW r = StringsRow(position);
  return r ? rtm_row_val(1, r).AsLong() : 0;
}

void CCheckListTables::SetItemUserData(int position, LONG value) {
  const HRTMROW r = StringsRow(position);
  if (r) rtm_row_set(m_strings, r, 1, RtmValue::Number(value));
}

void CCheckListTables::SetItemState(int position, int column, SHORT value) {
  if (!StringsRow(position) || column < 1 || column > 3) return;
  if (!m_settings) MakeSettings();
  const HRTMROW s0 = StringsRow(position);
  // Row n needs n + 1 rows: for an item in row 4 and a table of 2 rows, rows 2, 3 and 4 are added
  // with zeros.
  while (rtm_get_nrows(m_settings) <= rtm_get_nrow(s0)) {
    const HRTMROW s = rtm_row_add(m_settings);
    for (int c = 0; c < 3; ++c) rtm_row_set(m_settings, s, c, RtmValue::Number(0));
  }
  rtm_row_set(m_settings, SettingsRow(position, m_settings), column - 1,
              RtmValue::Number(static_cast<LONG>(value)));
}

// Columns count from 1 here and from 0 in the table; -1 means a bad column or no settings row.
SHORT CCheckListTables::GetItemState(int position, int column) const {
  if (column < 1 || column > 3) return -1;
  const HRTMROW s = SettingsRow(position, m_settings);
  if (!s) return -1;
  return static_cast<SHORT>(rtm_row_val(column - 1, s).AsLong());
}

bool CCheckListTables::IsChecked(int position, HRTM settings) const {
  const HRTMROW s = SettingsRow(position, settings ? settings : m_settings);
  return s && static_cast<SHORT>(rtm_row_val(0, s).AsLong()) == 1;
}

void CCheckListTables::ToggleCheck(int position) {
  const SHORT v = GetItemState(position, CHECK_COLUMN_CHECKED);
  if (StringsRow(position)) {
    // An item without a settings row reads -1 and becomes 0, and SetItemState adds its row.
    const SHORT next = v == 0 ? 1 : (v == 1 || v == -1) ? 0 : v;
    SetItemState(position, CHECK_COLUMN_CHECKED, next);
  }
  if (m_post) m_post(PostedMessage{PostTarget::Parent, WM_CHECKLIST_TOGGLED, 0, 0});
}

bool CCheckListTables::MoveItem(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) return false;
  const int moved = m_order[static_cast<size_t>(from)];
  // With the order 0 1 2 3, a move from 1 to 3 gives 0 2 3 1, and one from 3 to 1 gives 0 3 1 2.
  if (from < to)
    std::rotate(m_order.begin() + from, m_order.begin() + from + 1, m_order.begin() + to + 1);
  else
    std::rotate(m_order.begin() + to, m_order.begin() + from, m_order.begin() + from + 1);
  m_order[static_cast<size_t>(to)] = moved;
  return true;
}

int CCheckListTables::GetItemRow(int position) const {
  const HRTMROW r = StringsRow(position);
  return r ? static_cast<int>(rtm_get_nrow(r)) : -1;
}

int CCheckListTables::FindItemByRow(int row) const {
  for (int p = 0; p < Count(); ++p)
    if (GetItemRow(p) == row) return p;
  return -1;
}

// The installed table belongs to this object until it is exchanged again. After installing 0,
// states read as -1 until AddItem or SetItemState makes a new table.
HRTM CCheckListTables::SetSettingsTable(HRTM table) {
  const HRTM old = m_settings;
  m_settings = table;
  return old;
}

}  // namespace pm::reportnav::controls
