/*
 * Runs the two find dialogs on a find table that the report builds when a dialog opens, with one
 * row per column number, the option flags in cell 0 and the expression text in cell 1, where null
 * means not set. Edits go straight into that table, and UpdateControls then works out from it what
 * is enabled, checked and captioned. Find First and Find All turn the table into criteria, give
 * them to the report and end the dialog, while a failed build leaves it open. The derived dialogs
 * run the base handler first and add their own controls after it, so the table exists before the
 * column list or the edit reads it.
 */
#include "reports/reportnav/resultedit/find_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::resultedit {
namespace {

constexpr const char* kPositionKey = "query find position";
// Pixels kept free left of each heading. The mark starts at 2 and is 10 wide, so it ends at 12 and
// leaves a gap of 2 before the text band.
constexpr int kMarkSpace = 14;

// Returns the id of the label for a column type. SelectColumn loads the help text from the id
// after it, so the strings come in pairs: 6000 with 6001, 6002 with 6003, 6004 with 6005.
UINT LabelString(int type) {
  switch (type) {
    case RTM_COL_SHORT:
    case RTM_COL_LONG:
      return 6000;
    case RTM_COL_TIME:
      return 6004;
    default:
      return 6002;
  }
}

using controls::SysColor;

// Fill measures with this font and DrawItem paints with it; both must use the same one or the
// scroll width no longer fits the headings.
HFONT ListFont() {
  return report::Graphics().normal != nullptr ? report::Graphics().normal
                                              : controls::StandardFont();
}

// The floor of 16 keeps room for the 10 pixel mark even when no line height has been set.
int LineHeight() { return std::max(report::Graphics().defaultLineHeight, 16); }

}  // namespace

// --- column list ------------------------------------------------------------------

void CFilterList::Fill(CFindDlg* dialog, CReport* report) {
  // Both pointers are only borrowed, and DrawItem reads them at every paint, so dialog and report
  // must outlive the list's use.
  m_pDialog = dialog;
  m_pReport = report;
  ResetContent();
  if (report == nullptr) return;
  const DWORD n = report->GetColumnCount();
  int widest = 0;
  // A memory device context is enough for measuring text; the old font goes back in before it is
  // deleted.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ListFont());
  int select = -1, firstWithSettings = -1;
  for (DWORD p = 0; p < n; ++p) {
    // Items follow the display order, but the item data holds the column number, which is also the
    // row in the find table. If the column shown first is number 3, item 0 carries 3.
    const LONG column = static_cast<LONG>(report->ColumnAtPosition(p));
    // The item text stays empty because DrawItem takes the heading from the report.
    const int item = AddString("");
    SetItemData(item, static_cast<DWORD_PTR>(column));
    const char* title = report->GetColumnTitle(column);
    widest = std::max(widest, title != nullptr ? controls::TextWidth(dc, title) : 0);
    if (column == dialog->SelectedColumn()) select = item;
    if (firstWithSettings < 0 && dialog->ColumnHasSettings(column)) firstWithSettings = item;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  // DrawItem's band ends at 14 + text + 4, so the 8 leaves 4 pixels to the right of the widest
  // heading.
  SetHorizontalExtent(widest + kMarkSpace + 8);
  // The dialog's own column wins, then the first one with settings, then the top item.
  if (select < 0) select = firstWithSettings >= 0 ? firstWithSettings : 0;
  SetCurSel(select);
}

// Turns a list item into a column number. An index out of range, such as the -1 of an empty
// selection, gives -1, which SelectColumn takes as no column.
LONG CFilterList::ColumnAt(int item) const {
  if (item < 0 || item >= GetCount()) return -1;
  return static_cast<LONG>(GetItemData(item));
}

void CFilterList::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = static_cast<UINT>(LineHeight());
}

void CFilterList::DrawItem(DRAWITEMSTRUCT* d) {
  // An owner-drawn list can ask for item -1 to show the focus when it is empty; there is no
  // heading to paint then.
  if (m_pReport == nullptr || static_cast<int>(d->itemID) < 0) return;
  HDC dc = d->hDC;
  const LONG column = ColumnAt(static_cast<int>(d->itemID));
  HBRUSH window = CreateSolidBrush(SysColor(COLOR_WINDOW));
  FillRect(dc, &d->rcItem, window);
  DeleteObject(window);
  const int h = d->rcItem.bottom - d->rcItem.top;
  if (m_pDialog != nullptr && m_pDialog->ColumnHasSettings(column)) {
    // The filter mark: a small funnel.
    HBRUSH mark = CreateSolidBrush(RGB(0, 0, 160));
    // Centres the 10 pixel mark: in a line of 16 it starts 3 below the top. The bar is 10 by 3,
    // and the stem below it 2 by 7.
    const int x = d->rcItem.left + 2, y = d->rcItem.top + (h - 10) / 2;
    RECT top{x, y, x + 10, y + 3}, stem{x + 4, y + 3, x + 6, y + 10};
    FillRect(dc, &top, mark);
    FillRect(dc, &stem, mark);
    DeleteObject(mark);
  }
  const char* title = m_pReport->GetColumnTitle(column);
  if (title == nullptr) title = "";
  HGDIOBJ old = SelectObject(dc, ListFont());
  SIZE size{controls::TextWidth(dc, title), h - 2};
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  // The band covers only the heading, so the highlight and the focus frame leave the mark visible.
  RECT band{d->rcItem.left + kMarkSpace, d->rcItem.top, d->rcItem.left + kMarkSpace + size.cx + 4,
            d->rcItem.bottom};
  if (selected) {
    HBRUSH hl = CreateSolidBrush(SysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &band, hl);
    DeleteObject(hl);
  }
  SetBkMode(dc, TRANSPARENT);
  // Selection comes before visibility: a selected hidden column gets the highlight text colour,
  // not grey.
  SetTextColor(dc, SysColor(selected                              ? COLOR_HIGHLIGHTTEXT
                            : !m_pReport->IsColumnVisible(column) ? COLOR_GRAYTEXT
                                                                  : COLOR_WINDOWTEXT));
  TextOut(dc, band.left + 2, d->rcItem.top + (h - size.cy) / 2, title,
          static_cast<int>(std::strlen(title)));
  SelectObject(dc, old);
  if (d->itemState & ODS_FOCUS) DrawFocusRect(dc, &band);
  SetItemTipInfo(static_cast<int>(d->itemID), 0, static_cast<WORD>(band.right),
                 static_cast<WORD>(h));
}

// --- the base dialog ------------------------------------------------------------------

CFindDlg::CFindDlg(UINT id, CReport* report, LONG column, CWnd* parent)
    : CDialog(id, parent), m_selected(column), m_pReport(report) {}

// Criteria that nobody fetched with TakeCriteria are still owned here and go with the dialog, as
// does the find table.
CFindDlg::~CFindDlg() {
  delete m_pCriteria;
  if (m_findTable != 0) rtm_delete(m_findTable);
}

const pm::platform::ui::MessageMap* CFindDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  // Built once and shared by all instances. The handlers named here are virtual, so a click
  // reaches the override of a derived dialog without an entry of its own.
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_FIND_EXPRESSION, EN_CHANGE, &CFindDlg::OnExpressionChange),
       OnControlEntry(IDC_FIND_EXPRESSION, EN_KILLFOCUS, &CFindDlg::OnExpressionKillFocus),
       OnControlEntry(IDC_FIND_HIDE, BN_CLICKED, &CFindDlg::OnHideUnmatched),
       OnControlEntry(IDC_FIND_FIRST, BN_CLICKED, &CFindDlg::OnFindFirst),
       OnControlEntry(IDC_FIND_ALL, BN_CLICKED, &CFindDlg::OnFindAll),
       OnControlEntry(IDC_FIND_CLEAR, BN_CLICKED, &CFindDlg::OnClear)}};
  return &map;
}

// Hands ownership to the caller. The member is emptied so that the destructor does not delete the
// criteria too; a second call returns null.
CFindCriteria* CFindDlg::TakeCriteria() {
  CFindCriteria* criteria = m_pCriteria;
  m_pCriteria = nullptr;
  return criteria;
}

// Gives 0 alike for a missing table, a negative column, a missing row and a null cell, so callers
// can pass m_selected without checking for -1.
WORD CFindDlg::ColumnFlags(LONG column) const {
  const HRTMROW row = m_findTable != 0 && column >= 0 ? rtm_nth_row(m_findTable, column) : 0;
  if (row == 0 || rtm_is_null(0, row)) return 0;
  return static_cast<WORD>(rtm_row_val(0, row).low);
}

bool CFindDlg::ColumnHasExpression(LONG column) const {
  const HRTMROW row = m_findTable != 0 && column >= 0 ? rtm_nth_row(m_findTable, column) : 0;
  return row != 0 && !rtm_is_null(1, row);
}

bool CFindDlg::ColumnHasSettings(LONG column) const {
  return ColumnFlags(column) != 0 || ColumnHasExpression(column);
}

// Nulls both cells but keeps the row, because the row's index is the column number and removing it
// would shift the columns after it.
void CFindDlg::ClearColumn(LONG column) {
  const HRTMROW row = m_findTable != 0 && column >= 0 ? rtm_nth_row(m_findTable, column) : 0;
  if (row == 0) return;
  rtm_set_null(m_findTable, row, 0);
  rtm_set_null(m_findTable, row, 1);
}

BOOL CFindDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  std::vector<DWORD> values;
  KWIntArrayFromString(values, BrowserApp().GetProfileString(kPositionKey).c_str());
  if (values.size() >= 2) {
    RECT r{};
    GetWindowRect(&r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Only the corner is stored; the size stays that of the window as created. The cast back to
    // LONG restores a negative coordinate, as on a monitor left of the main one.
    RECT moved{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
               static_cast<LONG>(values[0]) + w, static_cast<LONG>(values[1]) + h};
    if (KWIsValidWindowRect(&moved)) MoveWindow(moved.left, moved.top, w, h);
  }
  // Must come before UpdateControls, here and in the derived dialogs, which read this table.
  m_findTable = m_pReport != nullptr ? m_pReport->BuildFindSettingsTable() : 0;
  for (int id : {IDC_FIND_LABEL, IDC_FIND_EXPRESSION, IDC_FIND_HELP})
    if (CWnd* w = GetDlgItem(id)) w->SetFont(ListFont());
  UpdateControls();
  return TRUE;
}

// Makes a column current and loads its label, help, expression and options into the controls. A
// column outside the report becomes -1 and blanks them.
void CFindDlg::SelectColumn(LONG column) {
  // Setting the edit's text sends EN_CHANGE. The flag makes OnExpressionChange ignore it, which
  // would otherwise write the loaded text back as if typed; both ways out must reset the flag.
  m_filling = true;
  const bool valid = m_pReport != nullptr && column >= 0 &&
                     static_cast<DWORD>(column) < m_pReport->GetColumnCount();
  m_selected = valid ? column : -1;
  if (!valid) {
    SetDlgItemText(IDC_FIND_LABEL, "");
    SetDlgItemText(IDC_FIND_EXPRESSION, "");
    SetDlgItemText(IDC_FIND_HELP, "");
    if (CWnd* w = GetDlgItem(IDC_FIND_HIDE)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(IDC_FIND_CLEAR)) w->EnableWindow(FALSE);
    m_filling = false;
    return;
  }
  const UINT label = LabelString(m_pReport->GetColumnType(column));
  SetDlgItemText(IDC_FIND_LABEL, LoadBrowserString(label).c_str());
  SetDlgItemText(IDC_FIND_HELP,
                 (LoadBrowserString(label + 1) + LoadBrowserString(kStrFindHint)).c_str());
  const HRTMROW row = rtm_nth_row(m_findTable, column);
  const char* expression = ColumnHasExpression(column) ? rtm_row_val(1, row).AsText() : "";
  SetDlgItemText(IDC_FIND_EXPRESSION, expression != nullptr ? expression : "");
  CheckDlgButton(IDC_FIND_HIDE, (ColumnFlags(column) & report::kFindHideUnmatched) ? 1 : 0);
  if (CWnd* w = GetDlgItem(IDC_FIND_HIDE)) w->EnableWindow(ColumnHasExpression(column));
  if (CWnd* w = GetDlgItem(IDC_FIND_CLEAR)) w->EnableWindow(ColumnHasSettings(column));
  m_filling = false;
}

// Derives the buttons from the whole table, but the hide check box and Clear from the selected
// column. It is virtual, so calls in the base handlers also refresh the controls of the derived
// dialogs.
void CFindDlg::UpdateControls() {
  bool any = false, hiding = false;
  const DWORD rows = m_findTable != 0 ? rtm_get_nrows(m_findTable) : 0;
  for (DWORD c = 0; c < rows; ++c) {
    any = any || ColumnHasSettings(static_cast<LONG>(c));
    hiding = hiding || (ColumnFlags(static_cast<LONG>(c)) & report::kFindHideUnmatched);
  }
  if (CWnd* w = GetDlgItem(IDC_FIND_HIDE)) w->EnableWindow(any);
  CheckDlgButton(IDC_FIND_HIDE, (ColumnFlags(m_selected) & report::kFindHideUnmatched) ? 1 : 0);
  // Find First needs settings on some column and no column that hides its unmatched rows. One
  // hiding column is enough to leave only Find All.
  if (CWnd* w = GetDlgItem(IDC_FIND_FIRST)) w->EnableWindow(any && !hiding);
  if (CWnd* w = GetDlgItem(IDC_FIND_ALL)) w->EnableWindow(any);
  if (CWnd* w = GetDlgItem(IDC_FIND_CLEAR)) w->EnableWindow(ColumnHasSettings(m_selected));
}

// Runs at each change of the text and keeps the table in step with the edit, so the buttons follow
// while the user types. The text is not compiled here.
void CFindDlg::OnExpressionChange() {
  if (m_filling || m_selected < 0 || m_findTable == 0) return;
  const std::string text = GetDlgItemText(IDC_FIND_EXPRESSION);
  const HRTMROW row = rtm_nth_row(m_findTable, m_selected);
  // Empty text is stored as null, since ColumnHasExpression counts any other cell as an
  // expression.
  if (text.empty()) {
    rtm_set_null(m_findTable, row, 1);
  } else {
    rtm_row_set(m_findTable, row, 1, RtmValue::Text(text.c_str()));
  }
  UpdateControls();
}

// Compiles the expression when the edit loses the focus and takes the focus back if that fails.
// The column and text are remembered, so leaving again with the same text passes and the user is
// not held in the edit.
void CFindDlg::OnExpressionKillFocus() {
  if (m_selected < 0) return;
  const std::string text = GetDlgItemText(IDC_FIND_EXPRESSION);
  if (text.empty() || (m_selected == m_rejectedColumn && text == m_rejectedText)) return;
  // The text is stored before it is compiled, so a rejected one stays in the table, where
  // BuildCriteria finds it.
  rtm_row_set(m_findTable, rtm_nth_row(m_findTable, m_selected), 1, RtmValue::Text(text.c_str()));
  std::string error;
  if (!CompileColumnExpression(m_pReport, m_selected, text, &error)) {
    m_rejectedColumn = m_selected;
    m_rejectedText = text;
    if (CWnd* edit = GetDlgItem(IDC_FIND_EXPRESSION)) edit->SetFocus();
  }
}

// Sets or clears one option of the selected column and leaves its other bits alone. With flags 3,
// clearing bit 2 leaves 1; clearing bit 1 after that gives 0, which is stored as null.
void CFindDlg::SetFlagBit(WORD bit, bool on) {
  if (m_selected < 0 || m_findTable == 0) return;
  const HRTMROW row = rtm_nth_row(m_findTable, m_selected);
  const bool hadFlags = !rtm_is_null(0, row);
  // Clearing a bit in a null cell changes nothing, so the cell stays null.
  if (!on && !hadFlags) return;
  WORD flags = ColumnFlags(m_selected);
  flags = on ? static_cast<WORD>(flags | bit) : static_cast<WORD>(flags & ~bit);
  if (flags == 0) {
    rtm_set_null(m_findTable, row, 0);
  } else {
    rtm_row_set(m_findTable, row, 0, RtmValue::Number(flags));
  }
}

void CFindDlg::OnHideUnmatched() {
  SetFlagBit(report::kFindHideUnmatched, IsDlgButtonChecked(IDC_FIND_HIDE) != 0);
  UpdateControls();
}

// Compiles the table for the given mode and, on success, replaces the dialog's criteria and stores
// them in the report. On failure it returns false with the earlier criteria untouched, and the
// callers keep the dialog open.
bool CFindDlg::BuildCriteria(WORD mode) {
  SavePosition();
  // A text already rejected on leaving the edit is not reported again.
  if (m_rejectedColumn >= 0 && ColumnHasExpression(m_rejectedColumn)) {
    const char* text = rtm_row_val(1, rtm_nth_row(m_findTable, m_rejectedColumn)).AsText();
    // Once the user edits the text it differs from the rejected one and goes through Load again.
    if (text != nullptr && m_rejectedText == text) return false;
  }
  auto* criteria = new CFindCriteria;
  // Stays -1 unless Load names a column; only then is there a text to remember as rejected.
  LONG failing = -1;
  if (!criteria->Load(m_pReport, mode, m_findTable, &failing)) {
    delete criteria;
    if (failing >= 0 && ColumnHasExpression(failing)) {
      const char* text = rtm_row_val(1, rtm_nth_row(m_findTable, failing)).AsText();
      m_rejectedColumn = failing;
      m_rejectedText = text != nullptr ? text : "";
    }
    return false;
  }
  delete m_pCriteria;
  m_pCriteria = criteria;
  m_pReport->StoreFindCriteria(criteria);
  return true;
}

void CFindDlg::OnFindFirst() {
  if (BuildCriteria(FIND_FIRST_MODE)) EndDialog(kFindEndFirst);
}

void CFindDlg::OnFindAll() {
  if (BuildCriteria(FIND_ALL_MODE)) EndDialog(kFindEndAll);
}

// Clears the table row only. The derived dialogs call SelectColumn afterwards to bring the edit
// into line with it.
void CFindDlg::OnClear() {
  ClearColumn(m_selected);
  UpdateControls();
}

void CFindDlg::SavePosition() {
  RECT r{};
  GetWindowRect(&r);
  std::string text;
  KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top)}, text);
  BrowserApp().WriteProfileString(kPositionKey, text.c_str());
}

// Ends without building or storing criteria; only the window position is kept.
void CFindDlg::OnCancel() {
  SavePosition();
  EndDialog(IDCANCEL);
}

// --- Find in Result Set --------------------------------------------------------------------

const pm::platform::ui::MessageMap* CGlobalFindDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CFindDlg::GetMessageMap(),
      {OnControlEntry(IDC_FIND_COLUMNS, LBN_SELCHANGE, &CGlobalFindDlg::OnColumnSelChange),
       OnControlEntry(IDC_FIND_CLEAR_ALL, BN_CLICKED, &CGlobalFindDlg::OnClearAll),
       OnControlEntry(IDC_FIND_COLLAPSE, BN_CLICKED, &CGlobalFindDlg::OnCollapseExpand),
       OnControlEntry(IDC_FIND_VALUE_CHANGES, BN_CLICKED, &CGlobalFindDlg::OnFindValueChanges)}};
  return &map;
}

BOOL CGlobalFindDlg::OnInitDialog() {
  // The base builds the find table that Fill needs for its marks. It also calls UpdateControls,
  // which already runs the override below while the list has no window yet.
  CFindDlg::OnInitDialog();
  m_list.SubclassDlgItem(IDC_FIND_COLUMNS, this);
  m_list.SetFont(ListFont());
  KWIntegralHeight(&m_list, LineHeight());
  m_list.Fill(this, m_pReport);
  OnColumnSelChange();
  return TRUE;
}

void CGlobalFindDlg::OnColumnSelChange() {
  SelectColumn(m_list.ColumnAt(m_list.GetCurSel()));
  UpdateControls();
}

// Adds the controls for all columns to those of the base. The table is scanned again because the
// base keeps its totals in local variables.
void CGlobalFindDlg::UpdateControls() {
  CFindDlg::UpdateControls();
  bool any = false, hiding = false;
  const DWORD rows = m_findTable != 0 ? rtm_get_nrows(m_findTable) : 0;
  for (DWORD c = 0; c < rows; ++c) {
    any = any || ColumnHasSettings(static_cast<LONG>(c));
    hiding = hiding || (ColumnFlags(static_cast<LONG>(c)) & report::kFindHideUnmatched);
  }
  const WORD flags = ColumnFlags(m_selected);
  // Collapsing is offered only while some column hides its unmatched rows.
  if (CWnd* w = GetDlgItem(IDC_FIND_COLLAPSE)) w->EnableWindow(hiding);
  // Value changes and an expression exclude each other: a column with an expression cannot turn
  // the option on, and OnFindValueChanges removes the expression.
  if (CWnd* w = GetDlgItem(IDC_FIND_VALUE_CHANGES))
    w->EnableWindow(m_selected >= 0 && !ColumnHasExpression(m_selected));
  CheckDlgButton(IDC_FIND_COLLAPSE, (flags & report::kFindCollapse) ? 1 : 0);
  CheckDlgButton(IDC_FIND_VALUE_CHANGES, (flags & report::kFindValueChanges) ? 1 : 0);
  // With no settings left, the Clear All button turns into Close, and OnClearAll reads this member
  // to know which of the two the user clicked.
  m_closes = !any;
  SetDlgItemText(IDC_FIND_CLEAR_ALL, LoadBrowserString(any ? kStrClearAll : kStrClose).c_str());
  // Repaints the marks, which depend on the table. The window test covers the call made before the
  // list is subclassed.
  if (m_list.m_hWnd != nullptr) m_list.InvalidateItems(nullptr, FALSE);
}

void CGlobalFindDlg::OnClear() {
  CFindDlg::OnClear();
  SelectColumn(m_selected);
  UpdateControls();
}

// As Close it stores null criteria in the report and ends the dialog. As Clear All it empties
// every row and stays open, and UpdateControls then turns the button into Close.
void CGlobalFindDlg::OnClearAll() {
  if (m_closes) {
    m_pReport->StoreFindCriteria(nullptr);
    SavePosition();
    EndDialog(kFindEndCleared);
    return;
  }
  const DWORD rows = rtm_get_nrows(m_findTable);
  for (DWORD c = 0; c < rows; ++c) ClearColumn(static_cast<LONG>(c));
  m_filling = true;
  SetDlgItemText(IDC_FIND_EXPRESSION, "");
  m_filling = false;
  UpdateControls();
}

void CGlobalFindDlg::OnCollapseExpand() {
  SetFlagBit(report::kFindCollapse, IsDlgButtonChecked(IDC_FIND_COLLAPSE) != 0);
  UpdateControls();
}

void CGlobalFindDlg::OnFindValueChanges() {
  const bool on = IsDlgButtonChecked(IDC_FIND_VALUE_CHANGES) != 0;
  SetFlagBit(report::kFindValueChanges, on);
  if (on && m_selected >= 0) {
    // The expression goes from the table first, then from the edit, with the flag up so that
    // emptying the edit is not handled as typing.
    rtm_set_null(m_findTable, rtm_nth_row(m_findTable, m_selected), 1);
    m_filling = true;
    SetDlgItemText(IDC_FIND_EXPRESSION, "");
    m_filling = false;
  }
  for (int id : {IDC_FIND_EXPRESSION, IDC_FIND_LABEL})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!on);
  UpdateControls();
}

// --- Find in Column ----------------------------------------------------------------------------

BOOL CColumnFindDlg::OnInitDialog() {
  CFindDlg::OnInitDialog();
  // The column comes from the constructor. The heading is read before SelectColumn, which sets
  // m_selected to -1 if the column is not in the report.
  const char* title = m_pReport != nullptr ? m_pReport->GetColumnTitle(m_selected) : nullptr;
  SetDlgItemText(IDC_FIND_HEADING, title != nullptr ? title : "");
  SelectColumn(m_selected);
  UpdateControls();
  return TRUE;
}

void CColumnFindDlg::UpdateControls() {
  CFindDlg::UpdateControls();
  const bool has = ColumnHasSettings(m_selected);
  m_closes = !has;
  SetDlgItemText(IDC_FIND_CLEAR, LoadBrowserString(has ? kStrClear : kStrClose).c_str());
  // The base disables Clear when the column has no settings, but here the button then means Close
  // and must stay usable, so this has to follow the base call.
  if (CWnd* w = GetDlgItem(IDC_FIND_CLEAR)) w->EnableWindow(TRUE);
}

void CColumnFindDlg::OnClear() {
  // Tested before clearing, because the base OnClear runs UpdateControls and thereby sets
  // m_closes. The first click clears the column, the next one closes.
  if (m_closes) {
    m_pReport->StoreFindCriteria(nullptr);
    SavePosition();
    EndDialog(kFindEndCleared);
    return;
  }
  CFindDlg::OnClear();
  SelectColumn(m_selected);
  UpdateControls();
}

}  // namespace pm::reportnav::resultedit
