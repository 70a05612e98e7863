/*
 * Shows a report's display options in a property sheet with a column page and a sort page. Both
 * pages work on the sheet's one CDisplayOptionsEdit: a click changes the edit first, and the lists
 * are then brought in line with it. The column list keeps the display order, so a list position is
 * also a position in the edit. The sort page fills its lists anew at each activation and so picks
 * up what the column page changed. OK ends in Finish on the edit, while the Save button hands the
 * pending edit to the save-view dialog.
 */
#include "reports/reportnav/frame/dialogs/display_options_dialog.h"

#include <cstdlib>
#include <string>

#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/frame/dialogs/heading_dialog.h"
#include "reports/reportnav/frame/dialogs/save_view_dialog.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::frame {

namespace {
constexpr const char* kTabKey = "options dialog tab";
constexpr UINT kBmpAscending = 6012;
constexpr UINT kBmpDescending = 6011;

// "Report Format:  " and the result's output node name, or its title.
std::string SheetCaption(report::CReport* report) {
  auto* output = static_cast<CBrowseNode*>(report->OutputNode());
  return LoadBrowserString(kStrReportFormat) +
         (output != nullptr ? output->GetName() : report->GetTitle());
}

UINT OptionText(UINT option) {
  switch (option) {
    case kOptionVisible:
      return 2283;
    case kOptionPopup:
      return 6092;
    case kOptionBold:
      return 2302;
    case kOptionGrayed:
      return 2303;
    default:
      return 0;
  }
}

// Gives null when the control is missing or is no combo box, so callers test the result.
CComboBox* ComboOf(CDialog* d, int id) { return dynamic_cast<CComboBox*>(d->GetDlgItem(id)); }
}  // namespace

// ---- check list with notification -------------------------------------------

void CNotifyingCheckList::Compare(int position, SHORT before) {
  // OnChar passes -1 when no item was selected.
  if (position < 0) return;
  const SHORT now = GetItemState(position, controls::CHECK_COLUMN_CHECKED);
  // Runs after the base class has handled the input, so the item already has its new state. The
  // callback hears of real changes only, and any state other than 1 is reported as unchecked.
  if (now != before && checkChanged) checkChanged(position, now == 1);
}

void CNotifyingCheckList::OnLButtonDown(UINT flags, POINT point) {
  // The item under the pointer before the click toggles it.
  const int count = GetCount();
  std::vector<SHORT> before(static_cast<size_t>(count));
  // The base class decides which item a click toggles, so the states of all items are taken before
  // and compared after.
  for (int i = 0; i < count; ++i) before[i] = GetItemState(i, controls::CHECK_COLUMN_CHECKED);
  controls::CCheckBoxList::OnLButtonDown(flags, point);
  // The count is read again in each round because a callback may shorten the list.
  for (int i = 0; i < count && i < GetCount(); ++i) Compare(i, before[i]);
}

bool CNotifyingCheckList::OnChar(UINT ch) {
  // Taken before the key is handled, since the key may move the selection; the comparison is for
  // the item selected when it was pressed.
  const int sel = GetCurSel();
  const SHORT before = sel >= 0 ? GetItemState(sel, controls::CHECK_COLUMN_CHECKED) : 0;
  const bool taken = controls::CCheckBoxList::OnChar(ch);
  Compare(sel, before);
  return taken;
}

// ---- column page ---------------------------------------------------------------

CQueryColDisplayPage::CQueryColDisplayPage(CQueryDisplayOptionsDlg* sheet)
    : CPropertyPage(IDD_COLUMN_OPTIONS), m_sheet(sheet) {}

BOOL CQueryColDisplayPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_list = std::make_unique<CNotifyingCheckList>();
  m_list->SubclassDlgItem(IDC_COLUMN_LIST, this);
  CDisplayOptionsEdit& edit = m_sheet->Edit();
  m_list->SetRedrawOnChange(FALSE);
  for (DWORD p = 0; p < edit.ColumnCount(); ++p) {
    const LONG c = edit.ColumnAt(p);
    m_list->AddItem(edit.Settings(c).m_title.c_str(), c);
  }
  m_list->SetRedrawOnChange(TRUE);
  // The callback reads m_option at the time of the click, so one check column serves all four
  // options. Bold and grayed also change the look of the row at once; the other two show in the
  // check mark alone.
  m_list->checkChanged = [this](int position, bool checked) {
    CDisplayOptionsEdit& e = m_sheet->Edit();
    e.SetCheck(m_option, static_cast<DWORD>(position), checked);
    if (m_option == kOptionBold) m_list->SetBold(position, checked);
    if (m_option == kOptionGrayed) m_list->SetGrayed(position, checked);
  };
  if (CComboBox* combo = ComboOf(this, IDC_OPTION_COMBO)) {
    for (UINT option : {kOptionVisible, kOptionPopup, kOptionBold, kOptionGrayed}) {
      const int at = combo->AddString(LoadBrowserString(option).c_str());
      // The option travels as item data, so ShowOption does not depend on the order of the combo's
      // entries.
      combo->SetItemData(at, option);
    }
    combo->SetCurSel(0);
  }
  m_list->SetCurSel(0);
  m_option = kOptionVisible;
  // Setting a combo's selection from code sends no CBN_SELCHANGE, so the first option is shown by
  // a direct call.
  ShowOption();
  UpdateButtons();
  return TRUE;
}

void CQueryColDisplayPage::ShowOption() {
  if (CComboBox* combo = ComboOf(this, IDC_OPTION_COMBO)) {
    const int sel = combo->GetCurSel();
    // Without a selection the option last shown stays in force.
    if (sel >= 0) m_option = static_cast<UINT>(combo->GetItemData(sel));
  }
  SetDlgItemText(IDC_OPTION_TEXT, LoadBrowserString(OptionText(m_option)).c_str());
  CDisplayOptionsEdit& edit = m_sheet->Edit();
  m_list->SetRedrawOnChange(FALSE);
  for (DWORD p = 0; p < edit.ColumnCount(); ++p) {
    const int position = static_cast<int>(p);
    // The check mark stands for the chosen option, but bold and gray are taken from the settings
    // whichever option is shown.
    m_list->SetCheck(position, static_cast<SHORT>(edit.CheckState(m_option, p)));
    const CColumnSettings& s = edit.Settings(edit.ColumnAt(p));
    m_list->SetBold(position, s.m_bold);
    m_list->SetGrayed(position, s.m_grayed);
  }
  m_list->SetRedrawOnChange(TRUE);
  m_list->Invalidate();
}

void CQueryColDisplayPage::UpdateButtons() {
  const int sel = m_list->GetCurSel();
  // This is -1 for an empty list. With a single item neither Up nor Down is enabled.
  const int last = m_list->GetCount() - 1;
  if (CWnd* w = GetDlgItem(IDC_COLUMN_HEADING)) w->EnableWindow(sel >= 0);
  if (CWnd* w = GetDlgItem(IDC_COLUMN_UP)) w->EnableWindow(sel > 0);
  if (CWnd* w = GetDlgItem(IDC_COLUMN_DOWN)) w->EnableWindow(sel >= 0 && sel < last);
}

BOOL CQueryColDisplayPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  CDisplayOptionsEdit& edit = m_sheet->Edit();
  // A command may arrive before OnInitDialog has made the list; -1 then keeps the button branches
  // out.
  const int sel = m_list != nullptr ? m_list->GetCurSel() : -1;
  if (id == IDC_OPTION_COMBO && code == CBN_SELCHANGE) {
    ShowOption();
    return TRUE;
  }
  if (id == IDC_COLUMN_LIST && code == LBN_SELCHANGE) {
    UpdateButtons();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_COLUMN_UP || id == IDC_COLUMN_DOWN) && sel >= 0) {
    const bool up = id == IDC_COLUMN_UP;
    // The edit moves first and the list follows only if it agreed. This keeps list positions and
    // edit positions the same, on which the check callback and the heading dialog rely.
    if (up ? edit.MoveUp(static_cast<DWORD>(sel)) : edit.MoveDown(static_cast<DWORD>(sel))) {
      m_list->MoveItem(sel, up ? sel - 1 : sel + 1);
      UpdateButtons();
    }
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_COLUMN_HEADING && sel >= 0) {
    const LONG column = edit.ColumnAt(static_cast<DWORD>(sel));
    CQueryEditHeadingDlg dialog(this);
    dialog.m_report = m_sheet->Report();
    dialog.m_column = column;
    // The dialog edits the raw heading, while the list shows the title. The title is therefore
    // read back from the settings after SetHeading, not taken from the dialog.
    dialog.m_heading = edit.Settings(column).m_heading;
    if (dialog.DoModal() == IDOK) {
      edit.SetHeading(static_cast<DWORD>(sel), dialog.m_heading);
      m_list->SetItemText(sel, edit.Settings(column).m_title.c_str());
      ShowOption();
    }
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- sort page -------------------------------------------------------------------

void CSortColumnList::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = static_cast<UINT>(report::Graphics().minRowHeight);
}

void CSortColumnList::DrawItem(DRAWITEMSTRUCT* d) {
  HDC dc = d->hDC;
  HBRUSH window = CreateSolidBrush(pm::uicontrols::KWSysColor(COLOR_WINDOW));
  FillRect(dc, &d->rcItem, window);
  DeleteObject(window);
  // An entry is the column number plus one, negative for descending; the one is added because
  // column 0 could carry no sign. Column 2 descending is -3, and labs(-3) - 1 gives 2 again. The
  // cast through int restores the sign from the unsigned item data. For 0 just the background is
  // drawn.
  const LONG data = static_cast<LONG>(static_cast<int>(GetItemData(static_cast<int>(d->itemID))));
  if (data == 0 || m_page == nullptr) return;
  const LONG column = std::labs(data) - 1;
  const int gap = report::Graphics().gap;
  if (HBITMAP bitmap =
          LoadBitmap(BrowserModule(), MAKEINTRESOURCE(data < 0 ? kBmpDescending : kBmpAscending))) {
    // The arrow is centred for a height of 12: in a row 20 high it starts 4 below the top.
    DrawTransparentBitmap(
        dc, bitmap,
        POINT{d->rcItem.left + gap, d->rcItem.top + (d->rcItem.bottom - d->rcItem.top - 12) / 2},
        report::Graphics().transparent);
    DeleteObject(bitmap);
  }
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  RECT text = d->rcItem;
  // The text begins after gap, arrow and gap, at 18 for a gap of 3. The highlight fills this part
  // alone, so the arrow keeps the window color behind it.
  text.left += 2 * gap + 12;
  if (selected) {
    HBRUSH hl = CreateSolidBrush(pm::uicontrols::KWSysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &text, hl);
    DeleteObject(hl);
    SetTextColor(dc, pm::uicontrols::KWSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(dc, pm::uicontrols::KWSysColor(COLOR_WINDOWTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  if (report::Graphics().normal != nullptr) SelectObject(dc, report::Graphics().normal);
  const std::string& title = m_page->Sheet()->Edit().Settings(column).m_title;
  TextOut(dc, text.left + gap / 2, text.top, title.c_str(), static_cast<int>(title.size()));
}

CQuerySortPage::CQuerySortPage(CQueryDisplayOptionsDlg* sheet)
    : CPropertyPage(IDD_SORT_PAGE), m_sheet(sheet) {}

BOOL CQuerySortPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_columns = std::make_unique<CNotifyingCheckList>();
  m_columns->SubclassDlgItem(IDC_SORT_COLUMNS, this);
  m_sort = std::make_unique<CSortColumnList>(this);
  m_sort->SubclassDlgItem(IDC_SORT_LIST, this);
  m_columns->checkChanged = [this](int position, bool checked) {
    CDisplayOptionsEdit& e = m_sheet->Edit();
    const LONG column = e.ColumnAt(static_cast<DWORD>(position));
    e.CheckSortColumn(column, checked);
    // FindSortColumn gives the place in the sort list counted from 1, with a sign, and 0 for a
    // column not in it. A result of -3 selects item 2. After unchecking, the first entry is
    // selected, or none if the list is empty.
    const LONG at = e.FindSortColumn(column);
    FillSortList(checked ? static_cast<int>(std::labs(at)) - 1 : (e.SortItems().empty() ? -1 : 0));
  };
  // OnSetActive leaves the lists alone until this flag is set. The direct call after it does the
  // first fill, now that both lists exist.
  m_initialised = true;
  OnSetActive();
  return TRUE;
}

void CQuerySortPage::FillSortList(int select) {
  m_sort->ResetContent();
  for (LONG item : m_sheet->Edit().SortItems()) {
    // The strings stay empty because DrawItem paints from the item data. Going through LONG_PTR
    // keeps the sign of a descending entry when the value is widened.
    const int at = m_sort->AddString("");
    m_sort->SetItemData(at, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(item)));
  }
  m_sort->SetCurSel(select);
  UpdateButtons();
}

// Each page puts its own help context in the place of the one before whenever it is shown.
BOOL CQueryColDisplayPage::OnSetActive() {
  const BOOL result = CPropertyPage::OnSetActive();
  ReplaceDialogHelp(kColumnPageHelp);
  return result;
}

BOOL CQuerySortPage::OnSetActive() {
  const BOOL result = CPropertyPage::OnSetActive();
  ReplaceDialogHelp(kSortPageHelp);
  if (!m_initialised) return result;
  CDisplayOptionsEdit& edit = m_sheet->Edit();
  edit.LoadSortFromReport();
  m_columns->ResetContent();
  for (DWORD p = 0; p < edit.ColumnCount(); ++p) {
    const LONG c = edit.ColumnAt(p);
    const int at = m_columns->AddItem(edit.Settings(c).m_title.c_str(), c);
    m_columns->SetCheck(at, edit.FindSortColumn(c) != 0 ? 1 : 0);
    // A hidden column is still listed, but in gray.
    m_columns->SetGrayed(at, !edit.Settings(c).m_visible);
  }
  // ResetContent dropped the selection, so the one remembered from LBN_SELCHANGE is set again.
  m_columns->SetCurSel(m_columnsSelection);
  FillSortList(edit.SortItems().empty() ? -1 : 0);
  return result;
}

void CQuerySortPage::UpdateButtons() {
  const int sel = m_sort->GetCurSel();
  const int count = m_sort->GetCount();
  const bool any = sel >= 0 && count > 0;
  if (CWnd* w = GetDlgItem(IDC_SORT_UP)) w->EnableWindow(any && sel > 0);
  if (CWnd* w = GetDlgItem(IDC_SORT_DOWN)) w->EnableWindow(any && sel < count - 1);
  for (int id : {IDC_SORT_ASCENDING, IDC_SORT_DESCENDING})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(any);
  // The sign of the item data is the direction. With nothing selected both direction buttons are
  // cleared and disabled.
  const bool descending =
      any && static_cast<LONG>(static_cast<LONG_PTR>(m_sort->GetItemData(sel))) < 0;
  CheckDlgButton(IDC_SORT_ASCENDING, any && !descending ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SORT_DESCENDING, any && descending ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CQuerySortPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  CDisplayOptionsEdit& edit = m_sheet->Edit();
  const int sel = m_sort != nullptr ? m_sort->GetCurSel() : -1;
  if (id == IDC_SORT_LIST && code == LBN_SELCHANGE) {
    UpdateButtons();
    return TRUE;
  }
  if (id == IDC_SORT_COLUMNS && code == LBN_SELCHANGE) {
    m_columnsSelection = m_columns->GetCurSel();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_SORT_UP || id == IDC_SORT_DOWN) && sel >= 0) {
    const int by = id == IDC_SORT_UP ? -1 : 1;
    // The refill selects the item at its new place, so repeated clicks go on moving the same one.
    // A refused move leaves list and selection as they are.
    if (edit.MoveSortItem(sel, by)) FillSortList(sel + by);
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_SORT_ASCENDING || id == IDC_SORT_DESCENDING) && sel >= 0) {
    edit.SetSortDirection(sel, id == IDC_SORT_DESCENDING);
    // The place stays the same; the refill brings the new sign into the list, which changes the
    // arrow and the direction buttons.
    FillSortList(sel);
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- sheet -------------------------------------------------------------------------

CQueryDisplayOptionsDlg::CQueryDisplayOptionsDlg(CWnd* parent, report::CReport* report,
                                                 UINT startPage)
    : CPropertySheet(static_cast<LPCSTR>(nullptr), parent, startPage),
      m_edit(report),
      m_columnPage(this),
      m_sortPage(this) {
  // The order of adding sets the page indexes, 0 for columns and 1 for sorting, which startPage
  // and the stored tab refer to.
  AddPage(&m_columnPage);
  AddPage(&m_sortPage);
  // The sheet's help context while it exists; each page names its own.
  PushDialogHelp(kNoHelp);
}

// Either page may have been shown last, so the contexts of both are popped.
CQueryDisplayOptionsDlg::~CQueryDisplayOptionsDlg() {
  // The page shown last replaced the sheet's help context by its own.
  PopDialogHelp(kColumnPageHelp);
  PopDialogHelp(kSortPageHelp);
}

BOOL CQueryDisplayOptionsDlg::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) {
    apply->SetWindowText(LoadBrowserString(kStrSave).c_str());
    // Saving needs a report definition and a result that is not archived.
    apply->EnableWindow(Report()->ReportDef() != nullptr && !Report()->IsArchived());
  }
  SetWindowText(SheetCaption(Report()).c_str());
  return result;
}

BOOL CQueryDisplayOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // "&Save..." in the place of Apply: the save-view dialog on the result as
  // it is; its OK writes the pending settings first.
  if (LOWORD(wParam) == ID_APPLY_NOW) {
    CQuerySaveViewDlg dialog(this);
    dialog.m_report = Report();
    dialog.m_sheet = &m_edit;
    // The caption shows the output node's name or the title, so it is built again after a save.
    if (dialog.DoModal() == IDOK) SetWindowText(SheetCaption(Report()).c_str());
    return TRUE;
  }
  // Read before the base class handles OK and closes the sheet; DoModal stores the index after the
  // window is gone.
  if (LOWORD(wParam) == IDOK) m_closedPage = GetActiveIndex();
  return CPropertySheet::OnCommand(wParam, lParam);
}

INT_PTR CQueryDisplayOptionsDlg::DoModal() {
  // Cancel returns before Finish, so the edit is not finished and the stored tab stays as it was.
  if (CPropertySheet::DoModal() != IDOK) return kSheetCancelled;
  const int code = m_edit.Finish();
  BrowserApp().WriteProfileString(kTabKey, std::to_string(m_closedPage).c_str());
  return code;
}

}  // namespace pm::reportnav::frame
