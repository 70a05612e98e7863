/*
 * Lists the links of a page and shows the properties of the selected one, with a radio pair
 * choosing between all links and the unresolved ones. The rows come from the link choices object,
 * and the list box mirrors them index by index, so refilling one means refilling the other. Each
 * change of filter or selection ends in ShowProperties, which rebuilds the property box and sets
 * the state of the edit button. The window position and the filter are stored on Cancel and read
 * back when the dialog opens.
 */
#include "reports/reportnav/web/dialogs/links_dialog.h"

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/web/core/web_page.h"

namespace pm::reportnav::web {
namespace {

constexpr COLORREF kStatusColour = RGB(255, 0, 0);

// Link properties are shown, not changed: every edit is taken as it is.
void AcceptEdit(WORD, const char*, void*) {}

CListBox* List(CDialog& d) { return static_cast<CListBox*>(d.GetDlgItem(IDC_LINKS_LIST)); }

}  // namespace

CLinkResolveDlg::CLinkResolveDlg(CWebPage& page, CWnd* parent)
    : CDialog(IDD_LINKS, parent), page_(page), choices_(page) {}

const pm::platform::ui::MessageMap* CLinkResolveDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_LINKS_ALL, BN_CLICKED, &CLinkResolveDlg::OnAll),
       OnControlEntry(IDC_LINKS_UNRESOLVED, BN_CLICKED, &CLinkResolveDlg::OnRadio),
       OnControlEntry(IDC_LINKS_LIST, LBN_SELCHANGE, &CLinkResolveDlg::OnSelChange),
       OnControlEntry(IDC_LINKS_EDIT_PAGE, BN_CLICKED, &CLinkResolveDlg::OnEditPage),
       OnControlEntry(IDC_LINKS_FIND, BN_CLICKED, &CLinkResolveDlg::OnNoAction),
       OnControlEntry(IDC_LINKS_MOVE, BN_CLICKED, &CLinkResolveDlg::OnNoAction),
       OnControlEntry(IDC_LINKS_DELETE, BN_CLICKED, &CLinkResolveDlg::OnNoAction)}};
  return &map;
}

BOOL CLinkResolveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(choices_.Caption().c_str());
  SetDlgItemText(IDC_LINKS_TITLE, page_.GetTitle().c_str());
  if (properties_.SubclassDlgItem(IDC_LINKS_PROPERTIES, this))
    properties_.Initialize("Link Properties", "Link Properties",
                           GetDlgItem(IDC_LINKS_PROPERTIES_AREA), &AcceptEdit, nullptr);
  POINT at{};
  // All links are listed unless a stored filter says otherwise.
  bool all = true;
  if (CLinkChoices::ReadPosition(at, all))
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CheckRadioButton(IDC_LINKS_ALL, IDC_LINKS_UNRESOLVED, all ? IDC_LINKS_ALL : IDC_LINKS_UNRESOLVED);
  FillList(all);
  SetDlgItemText(IDC_LINKS_BASE, choices_.Base().c_str());
  ShowProperties();
  return TRUE;
}

// Refills the choices and the list box together, in the same order, because SelectedElement uses
// the list index directly as a row index. Resetting the list also drops its selection, so callers
// select a row again where they want one.
void CLinkResolveDlg::FillList(bool all) {
  choices_.Fill(all);
  CListBox* list = List(*this);
  if (list == nullptr) return;
  list->ResetContent();
  for (const LinkRow& row : choices_.Rows()) {
    // A link that does not resolve is marked in front of its text.
    const std::string text = (row.resolves ? "    " : "(!) ") + row.text;
    list->AddString(text.c_str());
  }
}

// Gives null when nothing is selected or the index lies outside the rows; with 3 rows, only 0 to 2
// yield an element.
CHtmlElement* CLinkResolveDlg::SelectedElement() {
  CListBox* list = List(*this);
  const int at = list != nullptr ? list->GetCurSel() : -1;
  if (at < 0 || at >= static_cast<int>(choices_.Rows().size())) return nullptr;
  return choices_.Rows()[static_cast<size_t>(at)].element;
}

// The box is cleared first, so without a selection it stays empty. The edit button needs both a
// selected link and editEnabled_, which the Web Page dialog clears.
void CLinkResolveDlg::ShowProperties() {
  properties_.Clear();
  if (CHtmlElement* element = SelectedElement()) {
    for (const LinkProperty& p : choices_.Properties(element))
      properties_.AddProperty(static_cast<WORD>(p.id), p.label.c_str(), p.value.c_str(),
                              p.wrapped ? TRUE : FALSE, FALSE, p.red ? kStatusColour : 0);
  }
  if (CWnd* edit = GetDlgItem(IDC_LINKS_EDIT_PAGE))
    edit->EnableWindow(editEnabled_ && SelectedElement() != nullptr ? TRUE : FALSE);
}

// Serves both radio buttons by reading the state of the first one. Selecting a row from code sends
// no LBN_SELCHANGE, so the properties are refreshed here explicitly.
void CLinkResolveDlg::OnRadio() {
  FillList(IsDlgButtonChecked(IDC_LINKS_ALL) != 0);
  if (CListBox* list = List(*this); list != nullptr && list->GetCount() > 0) list->SetCurSel(0);
  ShowProperties();
}

void CLinkResolveDlg::OnEditPage() {
  CHtmlElement* element = SelectedElement();
  // Repeats the condition that enables the button, so the command does nothing if it arrives by
  // another way.
  if (element == nullptr || !editEnabled_) return;
  if (!page_.Edit(element)) return;
  FillList(true);
  // Row numbers may differ after the refill, so the link is found again by its element; -1 leaves
  // the list without a selection.
  const int at = choices_.IndexOfElement(element);
  if (CListBox* list = List(*this); list != nullptr && at >= 0) list->SetCurSel(at);
  ShowProperties();
}

void CLinkResolveDlg::OnCancel() {
  RECT r{};
  GetWindowRect(&r);
  // The filter is read from the button while the window still exists, before EndDialog.
  CLinkChoices::StorePosition(POINT{r.left, r.top}, IsDlgButtonChecked(IDC_LINKS_ALL) != 0);
  EndDialog(IDCANCEL);
}

}  // namespace pm::reportnav::web
