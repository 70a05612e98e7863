/*
 * Lets the user move column titles between an available and a displayed list, reorder the
 * displayed ones and set the row height. OnInitDialog records the column order in m_start and
 * gives each title its 1-based position there as item data. The button handlers move titles and
 * positions between the lists without touching the columns. OnOK turns the positions back into
 * columns, sets their hidden flags, reorders the set and saves the layout. The first column is
 * offered in neither list and keeps its place at the front.
 */
#include "modelstudio/dictionaries/customize_dictionary_dialog.h"

#include <algorithm>

#include "modelstudio/dictionaries/core/dictionary_columns.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

namespace {}  // namespace

CCustomizeDictEdDlg::CCustomizeDictEdDlg(CXVColumnDescIter* columns, CWnd* parent)
    : CXVBaseDialog(IDD_CUSTOMIZE_DICTIONARY, parent), m_pColumns(columns) {}

// Null when the control is missing or is not a list box, so the handlers test the result before
// using it.
CListBox* CCustomizeDictEdDlg::List(int id) const {
  return dynamic_cast<CListBox*>(GetDlgItem(id));
}

void CCustomizeDictEdDlg::Enable(int id, BOOL on) {
  if (CWnd* item = GetDlgItem(id)) item->EnableWindow(on);
}

std::vector<int> CCustomizeDictEdDlg::Selected(const CListBox& list) {
  const int count = list.GetSelCount();
  // A negative count, which a list box returns as an error, is treated as no selection.
  std::vector<int> items(static_cast<std::size_t>(std::max(count, 0)));
  if (count > 0) list.GetSelItems(count, items.data());
  return items;
}

BOOL CCustomizeDictEdDlg::OnInitDialog() {
  m_up.AutoLoad(IDC_UP, this);
  m_down.AutoLoad(IDC_DOWN, this);
  CXVBaseDialog::OnInitDialog();
  CListBox* available = List(IDC_AVAILABLE);
  CListBox* displayed = List(IDC_DISPLAYED);
  if (!m_pColumns || !available || !displayed) return TRUE;
  m_start.clear();
  // This copy must be taken in the order Next() walks, because the positions counted below index
  // into it: position 3 stands for m_start[2].
  for (int i = 0; i < m_pColumns->GetCount(); ++i) m_start.push_back(m_pColumns->At(i));
  m_pColumns->Reset();
  int position = 0;
  while (m_pColumns->Next()) {
    CXVColumnDescription* d = m_pColumns->GetCurrent();
    // Counted before the null test, so a skipped entry still uses up its position and the later
    // ones keep matching m_start.
    if (++position == 1) {
      m_pFirst = d;
      continue;
    }
    if (!d) continue;
    CListBox* list = d->IsHidden() ? available : displayed;
    // The data goes to the index AddString returns, since a sorting list box may place the title
    // somewhere other than the end.
    const int at = list->AddString(d->GetTitle().c_str());
    list->SetItemData(at, static_cast<DWORD_PTR>(position));
  }
  if (displayed->GetCount() == 0) {
    for (int id : {IDC_REMOVE, IDC_UP, IDC_DOWN}) Enable(id, FALSE);
  } else {
    displayed->SetSel(0);
  }
  if (available->GetCount() == 0)
    Enable(IDC_ADD, FALSE);
  else
    available->SetSel(0);
  const char* caption =
      LoadMsgStr1(pm::uiresources::kStrCustomizeDictionary, m_pColumns->GetKindName().c_str());
  if (caption) SetWindowText(caption);
  m_nRowHeight = m_pColumns->GetRowHeight();
  SetDlgItemInt(IDC_ROW_HEIGHT, static_cast<UINT>(m_nRowHeight), FALSE);
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_ROW_HEIGHT_SPIN))) {
    spin->SetRange(1, 200);
    spin->SetPos(m_nRowHeight);
  }
  return TRUE;
}

void CCustomizeDictEdDlg::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_ROW_HEIGHT, m_nRowHeight);
  // The check has to follow the transfer of the same field. A height outside 1 to 200 makes
  // UpdateData(TRUE) fail, which keeps the dialog open in OnOK. The spin button uses the same
  // limits.
  DDV_MinMaxInt(dx, m_nRowHeight, 1, 200);
}

const pm::platform::ui::MessageMap* CCustomizeDictEdDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandEntry(IDC_ADD, &CCustomizeDictEdDlg::OnAdd),
       OnCommandEntry(IDC_REMOVE, &CCustomizeDictEdDlg::OnRemove),
       OnCommandEntry(IDC_UP, &CCustomizeDictEdDlg::OnUp),
       OnCommandEntry(IDC_DOWN, &CCustomizeDictEdDlg::OnDown),
       OnControlEntry(IDC_DISPLAYED, LBN_SELCHANGE, &CCustomizeDictEdDlg::OnSelChangeDisplayed)}};
  return &map;
}

void CCustomizeDictEdDlg::OnAdd() {
  CListBox* available = List(IDC_AVAILABLE);
  CListBox* displayed = List(IDC_DISPLAYED);
  if (!available || !displayed) return;
  const std::vector<int> picked = Selected(*available);
  if (!picked.empty()) {
    struct Item {
      std::string text;
      DWORD_PTR data;
    };
    // Titles and positions are copied out first, because the picked indexes stop being valid once
    // lines are deleted.
    std::vector<Item> items;
    for (int i : picked) {
      std::string text;
      available->GetText(i, text);
      items.push_back({text, available->GetItemData(i)});
    }
    const std::vector<int> target = Selected(*displayed);
    const int first = target.empty() ? -1 : target.front();
    for (std::size_t n = 0; n < items.size(); ++n) {
      const int at =
          first < 0 ? displayed->AddString(items[n].text.c_str())
                    : displayed->InsertString(first + static_cast<int>(n), items[n].text.c_str());
      displayed->SetItemData(at, items[n].data);
      const int gone = available->FindStringExact(-1, items[n].text.c_str());
      if (gone >= 0) available->DeleteString(static_cast<UINT>(gone));
    }
    if (available->GetCount() > 0) available->SetSel(0);
    // An index of -1 addresses all lines of a multiple-selection list, so this clears the
    // selection before one line is selected.
    displayed->SetSel(-1, FALSE);
    displayed->SetSel(first < 0 ? 0 : first);
    Enable(IDC_UP, TRUE);
    Enable(IDC_DOWN, TRUE);
  }
  Enable(IDC_REMOVE, TRUE);
  if (available->GetCount() == 0) Enable(IDC_ADD, FALSE);
}

void CCustomizeDictEdDlg::OnRemove() {
  CListBox* available = List(IDC_AVAILABLE);
  CListBox* displayed = List(IDC_DISPLAYED);
  if (!available || !displayed) return;
  const std::vector<int> picked = Selected(*displayed);
  if (picked.empty()) {
    Enable(IDC_ADD, TRUE);
    if (displayed->GetCount() == 0) Enable(IDC_REMOVE, FALSE);
    return;
  }
  std::vector<std::pair<std::string, DWORD_PTR>> items;
  for (int i : picked) {
    std::string text;
    displayed->GetText(i, text);
    items.emplace_back(text, displayed->GetItemData(i));
  }
  for (const auto& [text, data] : items) {
    available->AddString(text.c_str());
    const int at = available->FindStringExact(-1, text.c_str());
    // The position travels with the title; without it OnOK could not find the column again.
    if (at >= 0) available->SetItemData(at, data);
    const int gone = displayed->FindStringExact(-1, text.c_str());
    if (gone >= 0) displayed->DeleteString(static_cast<UINT>(gone));
  }
  if (displayed->GetCount() > 0) {
    displayed->SetSel(std::min(picked.front(), displayed->GetCount() - 1));
  } else {
    Enable(IDC_UP, FALSE);
    Enable(IDC_DOWN, FALSE);
  }
  available->SetSel(-1, FALSE);
  available->SetSel(0);
  Enable(IDC_ADD, TRUE);
  if (displayed->GetCount() == 0) Enable(IDC_REMOVE, FALSE);
}

// Works only with exactly one selected line, and does nothing when the step would leave the list.
void CCustomizeDictEdDlg::MoveFocused(int step) {
  CListBox* displayed = List(IDC_DISPLAYED);
  if (!displayed || displayed->GetSelCount() != 1) return;
  const int focused = Selected(*displayed).front();
  const int target = focused + step;
  if (target < 0 || target >= displayed->GetCount()) return;
  Enable(step < 0 ? IDC_UP : IDC_DOWN, TRUE);
  std::string text;
  displayed->GetText(focused, text);
  const DWORD_PTR data = displayed->GetItemData(focused);
  // The target needs no correction after the delete. Moving B down in A, B, C leaves A, C, and
  // inserting at 2 gives A, C, B; moving it up inserts at 0 and gives B, A, C.
  displayed->DeleteString(static_cast<UINT>(focused));
  const int at = displayed->InsertString(target, text.c_str());
  displayed->SetItemData(at, data);
  displayed->SetSel(-1, FALSE);
  displayed->SetSel(at);
}

void CCustomizeDictEdDlg::OnUp() { MoveFocused(-1); }
void CCustomizeDictEdDlg::OnDown() { MoveFocused(1); }

void CCustomizeDictEdDlg::OnSelChangeDisplayed() {
  CListBox* displayed = List(IDC_DISPLAYED);
  // No selection also leaves the buttons enabled; MoveFocused then ignores the click.
  const BOOL single = displayed && displayed->GetSelCount() <= 1 ? TRUE : FALSE;
  Enable(IDC_UP, single);
  Enable(IDC_DOWN, single);
}

void CCustomizeDictEdDlg::OnOK() {
  CListBox* available = List(IDC_AVAILABLE);
  CListBox* displayed = List(IDC_DISPLAYED);
  if (!m_pColumns || !available || !displayed) return;
  // Positions count in the set as it was when the dialog opened (a refused
  // OK has reordered it already).
  auto at = [this](DWORD_PTR position) -> CXVColumnDescription* {
    // Position 0 and positions past the recorded set give null, and the loops below skip them.
    return position >= 1 && position <= m_start.size() ? m_start[position - 1] : nullptr;
  };
  // The new order is the first column, the displayed titles from top to bottom, then the available
  // ones. With columns A to D, D and B displayed and C available, it becomes A, D, B, C.
  std::vector<CXVColumnDescription*> order{m_pFirst};
  for (int i = 0; i < displayed->GetCount(); ++i)
    if (CXVColumnDescription* d = at(displayed->GetItemData(i))) {
      d->SetHidden(0);
      order.push_back(d);
    }
  for (int i = 0; i < available->GetCount(); ++i)
    if (CXVColumnDescription* d = at(available->GetItemData(i))) {
      d->SetHidden(1);
      order.push_back(d);
    }
  m_pColumns->Reorder(order);
  // A blank height is replaced by 1 before UpdateData reads the field, so leaving it empty does
  // not block OK.
  if (GetDlgItemText(IDC_ROW_HEIGHT).empty()) {
    SetDlgItemInt(IDC_ROW_HEIGHT, 1, FALSE);
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_ROW_HEIGHT_SPIN)))
      spin->SetPos(1);
  }
  if (!UpdateData(TRUE)) return;
  m_pColumns->SetRowHeight(m_nRowHeight);
  // Saved last, when both the new order and the new height are in the set.
  m_pColumns->SaveLayout();
  EndDialog(IDOK);
}
