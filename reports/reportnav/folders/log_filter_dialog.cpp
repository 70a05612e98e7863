/*
 * Lets the user choose a time span and category values, and leaves the outcome in the caller's
 * block. LogFilterCallback hands the block to the dialog before DoModal, because OnInitDialog
 * takes its limits from there and gives it a fresh selection. One value list box serves whichever
 * category is open, so its highlighted rows are written back to the selection before another
 * category opens and again on OK. The check marks and the value list follow each other through the
 * change handlers. OK completes the block from the selection, while Cancel frees the selection.
 */
#include "reports/reportnav/folders/log_filter_dialog.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/core/services.h"
#include "reports/reportnav/controls/core/control_messages.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav {

CLogFilterDlg::~CLogFilterDlg() {
  // The dialog owns this handle, which OnInitDialog builds; it is still 0 if initialisation
  // stopped early for want of a block.
  if (m_classList != 0) rtm_delete(m_classList);
}

const pm::platform::ui::MessageMap* CLogFilterDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_LOG_PERIOD, CBN_SELCHANGE, &CLogFilterDlg::OnPeriodChange),
       OnControlEntry(IDC_LOG_CATEGORIES, LBN_SELCHANGE, &CLogFilterDlg::OnCategoryChange),
       OnControlEntry(IDC_LOG_VALUES, LBN_SELCHANGE, &CLogFilterDlg::OnValueSelChange),
       OnMessageEntry(controls::WM_CHECKLIST_TOGGLED, &CLogFilterDlg::OnCategoryChecked),
       OnMessageEntry(controls::WM_TIMEBOX_CHANGED, &CLogFilterDlg::OnTimeChanged)}};
  return &map;
}

BOOL CLogFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pBlock == nullptr) return TRUE;
  m_start.SubclassDlgItem(IDC_LOG_START, this);
  m_startSpin.SubclassDlgItem(IDC_LOG_START_SPIN, this);
  m_end.SubclassDlgItem(IDC_LOG_END, this);
  m_endSpin.SubclassDlgItem(IDC_LOG_END_SPIN, this);
  const LONG earliest = static_cast<LONG>(m_pBlock->earliest);
  const LONG latest = static_cast<LONG>(m_pBlock->latest);
  m_start.SetMinTime(earliest);
  m_start.SetMaxTime(latest);
  m_start.SetTime(earliest);
  m_start.SetSpinButton(&m_startSpin);
  m_end.SetMinTime(earliest);
  m_end.SetMaxTime(latest);
  m_end.SetTime(latest);
  m_end.SetSpinButton(&m_endSpin);
  // Whatever selection the block still holds is released before its pointer is overwritten. From
  // here on the block's selection belongs to this run of the dialog.
  FreeLogFilterSelection(m_pBlock);
  m_pBlock->selection = NewLogFilterSelection();
  // Must come before the remembered choices are restored: they look for their period among the
  // combo's items, and OnPeriodChange reads m_periods.
  FillPeriods();
  m_classList = BuildLogClassList(*m_pBlock);
  if (const HRTM remembered = FindRememberedLogChoices()) {
    bool hasStart = false, hasEnd = false;
    std::time_t start = 0, end = 0;
    int period = 0;
    RestoreRememberedLogChoices(remembered, *m_pBlock, *m_pBlock->selection, &hasStart, &start,
                                &hasEnd, &end, &period);
    // A time that was not remembered leaves its box at the limit set above, earliest for the start
    // and latest for the end.
    if (hasStart) m_start.SetTime(static_cast<LONG>(start));
    if (hasEnd) m_end.SetTime(static_cast<LONG>(end));
    // Applied after the remembered times, so a period that is still offered replaces them with its
    // freshly computed range. If it is no longer offered, no item matches and the remembered times
    // stand.
    if (period != 0) {
      auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LOG_PERIOD));
      for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
        if (static_cast<int>(combo->GetItemData(i)) != period) continue;
        combo->SetCurSel(i);
        OnPeriodChange();
      }
    }
  }
  m_categories.SubclassDlgItem(IDC_LOG_CATEGORIES, this);
  for (UINT category : kLogCategories) {
    const int item =
        m_categories.AddItem(LoadBrowserString(category).c_str(), static_cast<LONG>(category));
    // Runs after the restore, so categories with remembered values start out checked. The value
    // list stays empty until a category is selected, as m_current is still 0.
    if (SelectionCount(*m_pBlock->selection, category) != 0) m_categories.SetCheck(item, 1);
  }
  return TRUE;
}

void CLogFilterDlg::FillPeriods() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LOG_PERIOD));
  // Keeps the computed periods, not just the offered ones, because OnPeriodChange indexes them by
  // code.
  m_periods = ComputeLogPeriods(std::time(nullptr));
  if (combo == nullptr) return;
  combo->ResetContent();
  // Offered periods go in from code 7 down to code 1.
  for (const LogPeriod& p :
       OfferedLogPeriods(std::time(nullptr), m_pBlock->earliest, m_pBlock->latest)) {
    const int item = combo->AddString(LoadBrowserString(p.text).c_str());
    // The code travels as item data since the row number does not give it: if just 7, 5 and 1 are
    // offered, rows 0, 1 and 2 carry 7, 5 and 1.
    combo->SetItemData(item, static_cast<DWORD_PTR>(p.code));
  }
  combo->SetCurSel(-1);
}

int CLogFilterDlg::SelectedPeriod() const {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LOG_PERIOD));
  const int item = combo != nullptr ? combo->GetCurSel() : -1;
  // 0 stands for no chosen period, which callers can tell apart because the codes start at 1.
  return item < 0 ? 0 : static_cast<int>(combo->GetItemData(item));
}

void CLogFilterDlg::OnPeriodChange() {
  const int code = SelectedPeriod();
  // Codes are one-based, so code 3 reads m_periods[2]; 0 and codes past the table change nothing.
  if (code <= 0 || code > static_cast<int>(m_periods.size())) return;
  const LogPeriod& p = m_periods[static_cast<size_t>(code - 1)];
  m_start.SetTime(static_cast<LONG>(p.start));
  // A period with end 0 is open-ended and runs up to the latest time in the block.
  m_end.SetTime(static_cast<LONG>(p.end != 0 ? p.end : m_pBlock->latest));
}

LRESULT CLogFilterDlg::OnTimeChanged(WPARAM id, LPARAM) {
  // Each box limits the other: a new start becomes the lowest allowed end, and a new end the
  // highest allowed start.
  if (static_cast<int>(id) == IDC_LOG_START) m_end.SetMinTime(m_start.GetTime());
  if (static_cast<int>(id) == IDC_LOG_END) m_start.SetMaxTime(m_end.GetTime());
  // A changed time no longer stands for a named period, so the choice is cleared and OnOK then
  // reports period 0.
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LOG_PERIOD))) combo->SetCurSel(-1);
  return 0;
}

int CLogFilterDlg::CategoryPosition(UINT category) const {
  for (int i = 0; i < m_categories.GetCount(); ++i)
    if (static_cast<UINT>(m_categories.GetItemUserData(i)) == category) return i;
  return -1;
}

void CLogFilterDlg::OnCategoryChange() {
  const int item = m_categories.GetCurSel();
  if (item < 0) return;
  const UINT category = static_cast<UINT>(m_categories.GetItemUserData(item));
  if (category == m_current) return;
  // Has to precede both the change of m_current and ResetContent, since it reads the highlighted
  // rows and files them under m_current.
  SaveCategory();
  m_current = category;
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LOG_VALUES));
  list->ResetContent();
  SetDlgItemText(IDC_LOG_VALUES_LABEL, ("&" + LoadBrowserString(category) + ":").c_str());
  std::vector<LogValue> values =
      LogCategoryValues(*m_pBlock, m_classList, *m_pBlock->selection, category);
  if (LogCategorySorted(category))
    std::stable_sort(values.begin(), values.end(),
                     [](const LogValue& a, const LogValue& b) { return a.text < b.text; });
  const std::vector<DWORD> chosen = SelectionIds(*m_pBlock->selection, category);
  // A checked category without stored ids means all its values, the state OnCategoryChecked leaves
  // behind, so every row is highlighted.
  const bool all = chosen.empty() && m_categories.IsChecked(item);
  for (const LogValue& v : values) {
    const int at = list->AddString(v.text.c_str());
    list->SetItemData(at, v.id);
    if (all || std::find(chosen.begin(), chosen.end(), v.id) != chosen.end())
      list->SetSel(at, TRUE);
  }
  list->Invalidate(FALSE);
}

void CLogFilterDlg::SaveCategory() {
  // m_current is 0 until the first category is opened, when the list holds nothing to save.
  if (m_current == 0 || m_pBlock == nullptr || m_pBlock->selection == nullptr) return;
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LOG_VALUES));
  std::vector<DWORD> ids;
  const int count = list->GetSelCount();
  if (count > 0) {
    std::vector<int> items(static_cast<size_t>(count));
    list->GetSelItems(count, items.data());
    for (int item : items) ids.push_back(static_cast<DWORD>(list->GetItemData(item)));
  }
  // With no row highlighted the empty list is stored too, which clears the category's earlier ids.
  SetSelectionIds(*m_pBlock->selection, m_current, ids);
}

void CLogFilterDlg::OnValueSelChange() {
  const int position = CategoryPosition(m_current);
  if (position < 0) return;
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LOG_VALUES));
  const bool some = list->GetSelCount() > 0;
  const bool checked = m_categories.IsChecked(position) != 0;
  // The mark shows whether any value is chosen: deselecting the last highlighted row takes the
  // count from 1 to 0 and unchecks the category.
  if (some != checked) m_categories.SetCheck(position, some ? 1 : 0);
}

LRESULT CLogFilterDlg::OnCategoryChecked(WPARAM, LPARAM) {
  const int item = m_categories.GetCurSel();
  if (item < 0) return 0;
  const UINT category = static_cast<UINT>(m_categories.GetItemUserData(item));
  // Toggling the mark discards individually chosen ids. If the category is open, its rows are then
  // all highlighted or all cleared to match, and SaveCategory stores them later.
  SetSelectionIds(*m_pBlock->selection, category, {});
  if (category == m_current) {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LOG_VALUES));
    const BOOL on = m_categories.IsChecked(item);
    for (int i = 0; i < list->GetCount(); ++i) list->SetSel(i, on);
  }
  return 0;
}

void CLogFilterDlg::OnOK() {
  const std::time_t start = m_start.GetTime();
  const std::time_t end = m_end.GetTime();
  // The open category's latest choices exist only in the list box, so they must reach the
  // selection before FinishLogFilter uses it.
  SaveCategory();
  FinishLogFilter(*m_pBlock, start, end, SelectedPeriod());
  EndDialog(IDOK);
}

void CLogFilterDlg::OnCancel() {
  FreeLogFilterSelection(m_pBlock);
  EndDialog(IDCANCEL);
}

int LogFilterCallback(void*, const char* name, void* block, int mode) {
  if (name == nullptr || std::strcmp(name, "Filter") != 0) return FALSE;
  auto* params = static_cast<LOG_FILTER_PARAMS*>(block);
  if (mode != 0) {
    FreeLogFilterSelection(params);
    return FALSE;
  }
  if (params == nullptr) return FALSE;
  CLogFilterDlg dialog;
  dialog.SetBlock(params);
  if (dialog.DoModal() == IDOK) return TRUE;
  // FALSE is also the answer for other names and for the freeing call, so this flag is what marks
  // a cancelled prompt.
  Browser().promptCancelled = true;
  return FALSE;
}

}  // namespace pm::reportnav
