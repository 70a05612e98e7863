/*
 * Runs a modeless search over one page, keeping the chosen kind, direction and text history in the
 * page rather than in the dialog, so a dialog opened later starts from the same choices. The kind
 * and direction handlers write their choice to the page at once, and Find Next reads the kind back
 * from there. A hit is reported to the owner by a window message. Closing stores the window
 * position and destroys the window, after which the object deletes itself, so it must be created
 * with new and the page must outlive it.
 */
#include "reports/reportnav/web/dialogs/find_dialog.h"

#include <cstdio>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/web/core/web_files.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/core/page_tree.h"

namespace pm::reportnav::web {
namespace {

constexpr UINT kStrAnyText = 6332;

CComboBox* Combo(CDialog& d, int id) { return static_cast<CComboBox*>(d.GetDlgItem(id)); }

}  // namespace

// Component labels are tried first, then the label for text, then the HTML tag names, so a
// component label wins over a tag of the same name. Text that matches none of them gives 0, which
// the search treats as no limit on the kind.
WORD TagOfElementListText(const std::string& text) {
  const ComponentKind* kinds = ComponentKindTable();
  for (int i = 0; i < kComponentKindCount; ++i)
    if (LoadBrowserString(kinds[i].label) == text) return kinds[i].tag;
  if (text == LoadBrowserString(kStrTagText)) return kTagText;
  const HtmlTagInfo* row = FindTagByName(text.c_str());
  return row != nullptr ? row->id : 0;
}

CFindHtmlDlg::CFindHtmlDlg(CWebPage& page, CWnd* owner)
    : CDialog(IDD_FIND_HTML, owner), page_(page), owner_(owner) {}

const pm::platform::ui::MessageMap* CFindHtmlDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_FIND_KIND, CBN_SELCHANGE, &CFindHtmlDlg::OnKind),
       OnControlEntry(IDC_FIND_UP, BN_CLICKED, &CFindHtmlDlg::OnDirection),
       OnControlEntry(IDC_FIND_DOWN, BN_CLICKED, &CFindHtmlDlg::OnDirection),
       OnControlEntry(IDC_FIND_NEXT, BN_CLICKED, &CFindHtmlDlg::OnFindNext)}};
  return &map;
}

BOOL CFindHtmlDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  long x = 0, y = 0;
  // Both numbers must parse, as in "120,80"; with an empty or damaged profile entry the window
  // stays where it was created.
  if (std::sscanf(BrowserApp().GetProfileString(kFindDialogPositionKey).c_str(), "%ld,%ld", &x,
                  &y) == 2)
    SetWindowPos(nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  FillHistory();
  if (CComboBox* kinds = Combo(*this, IDC_FIND_KIND)) {
    int selected = 0;
    for (const std::string& text : ElementListTexts(page_)) {
      const int at = kinds->AddString(text.c_str());
      // Row 0 stands for any kind and is the fallback, so only later rows are compared with the
      // stored kind.
      if (at > 0 && page_.findKind != 0 && TagOfElementListText(text) == page_.findKind)
        selected = at;
    }
    kinds->SetCurSel(selected);
  }
  CheckRadioButton(IDC_FIND_UP, IDC_FIND_DOWN, page_.searchDown ? IDC_FIND_DOWN : IDC_FIND_UP);
  return TRUE;
}

// Puts the any-text entry in row 0, then the history from its highest index down. The index
// AddString returns is kept for the selection because null items are skipped, so a row cannot be
// computed from i.
void CFindHtmlDlg::FillHistory() {
  CComboBox* combo = Combo(*this, IDC_FIND_TEXT);
  if (combo == nullptr) return;
  combo->ResetContent();
  combo->AddString(LoadBrowserString(kStrAnyText).c_str());
  int selected = 0;
  const char* current = page_.GetCurrentHistoryItem();
  for (int i = page_.HistoryCount() - 1; i >= 0; --i) {
    const char* item = page_.GetHistoryItem(i);
    if (item == nullptr) continue;
    const int at = combo->AddString(item);
    if (current != nullptr && CompareNoCase(item, current) == 0) selected = at;
  }
  combo->SetCurSel(selected);
}

void CFindHtmlDlg::OnKind() {
  CComboBox* kinds = Combo(*this, IDC_FIND_KIND);
  std::string text;
  if (kinds != nullptr && kinds->GetCurSel() > 0) kinds->GetLBText(kinds->GetCurSel(), text);
  page_.findKind = text.empty() ? 0 : TagOfElementListText(text);
}

void CFindHtmlDlg::OnDirection() {
  page_.searchDown = IsDlgButtonChecked(IDC_FIND_DOWN) != 0 ? 1 : 0;
}

// The text is read before FillHistory empties the combo box. The refill comes before the result is
// tested, so the list is also brought up to date after a miss, which only beeps and leaves the
// owner's view alone.
void CFindHtmlDlg::OnFindNext() {
  CComboBox* combo = Combo(*this, IDC_FIND_TEXT);
  const std::string text = combo != nullptr ? combo->GetText() : std::string();
  CHtmlElement* found = FindNextInPage(page_, page_.findKind, text);
  FillHistory();
  if (found == nullptr) {
    MessageBeep(0);
    return;
  }
  if (owner_ != nullptr) ::SendMessage(owner_->GetSafeHwnd(), WM_WEBPAGE_SHOWFOUND, 0, 0);
}

void CFindHtmlDlg::OnCancel() {
  RECT r{};
  GetWindowRect(&r);
  char text[48];
  std::snprintf(text, sizeof text, "%ld,%ld", static_cast<long>(r.left), static_cast<long>(r.top));
  BrowserApp().WriteProfileString(kFindDialogPositionKey, text);
  // This has to stay the last statement, since destroying the window leads to PostNcDestroy, which
  // deletes the object.
  DestroyWindow();
}

void CFindHtmlDlg::PostNcDestroy() {
  // The page's pointer is cleared only if it still refers to this dialog, so that another dialog
  // registered there is kept.
  if (page_.findDialog == this) page_.findDialog = nullptr;
  delete this;
}

}  // namespace pm::reportnav::web
