#include "reports/reportnav/web/dialogs/page_edit_dialog.h"

#include <memory>

#include "platform/core/process.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/core/web_seams.h"
#include "reports/reportnav/web/dialogs/links_dialog.h"

namespace pm::reportnav::web {
namespace {

constexpr WORD kVkDelete = 0x2E, kVkUp = 0x26, kVkDown = 0x28;
constexpr UINT kStrMakeTemplate = 6345;
constexpr UINT kStrWebPageFilter = 6271;
constexpr const char* kEditFolderKey = "web-page edit folder";

CControlWnd* Control(CDialog& d, int id) { return static_cast<CControlWnd*>(d.GetDlgItem(id)); }

bool SaveAsDialog(CWnd* owner, const std::string& proposed, std::string& chosen) {
  const size_t slash = proposed.find_last_of('/');
  CFileDialog dialog(FALSE, "htm", proposed.substr(slash == std::string::npos ? 0 : slash + 1).c_str(),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     LoadBrowserString(kStrWebPageFilter).c_str(), owner);
  if (slash != std::string::npos) dialog.m_ofn.initialDir = proposed.substr(0, slash);
  if (dialog.DoModal() != IDOK) return false;
  chosen = dialog.GetPathName();
  return !chosen.empty();
}

}  // namespace

// ---- the tree list ----

const pm::platform::ui::MessageMap* CWebPageTreeList::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CListBox::GetMessageMap(), {OnMessageEntry(WM_KEYDOWN, &CWebPageTreeList::OnKeyDown)}};
  return &map;
}

LRESULT CWebPageTreeList::OnKeyDown(WPARAM key, LPARAM) {
  const int count = GetCount();
  const int at = GetCurSel();
  if (key == kVkDelete) {
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessage(parent, WM_WEBPAGE_DELETEELEMENT, 0, 0);
  } else if (key == kVkUp && at > 0) {
    Choose(at - 1);
  } else if (key == kVkDown && at + 1 < count) {
    Choose(at + 1);
  }
  return 0;
}

// ---- the Web Page dialog ----

CWebPageEditDlg::CWebPageEditDlg(CWebPage& page, CHtmlElement* select, CWnd* parent)
    : CDialog(IDD_WEB_PAGE_EDIT, parent), page_(page), select_(select) {
  saveAs_ = [this](const std::string& proposed, std::string& chosen) {
    return SaveAsDialog(this, proposed, chosen);
  };
}

const pm::platform::ui::MessageMap* CWebPageEditDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnMessageEntry(WM_WEBPAGE_DELETEELEMENT, &CWebPageEditDlg::OnDeleteElement),
       OnControlEntry(IDC_PAGE_FIND, BN_CLICKED, &CWebPageEditDlg::OnFind),
       OnControlEntry(IDC_PAGE_LINKS, BN_CLICKED, &CWebPageEditDlg::OnLinks),
       OnControlEntry(IDC_PAGE_VIEW, BN_CLICKED, &CWebPageEditDlg::OnView),
       OnControlEntry(IDC_PAGE_SAVE, BN_CLICKED, &CWebPageEditDlg::OnSave)}};
  return &map;
}

BOOL CWebPageEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText((page_.folder + "/" + page_.fileTitle).c_str());
  SetDlgItemText(IDC_PAGE_TITLE, page_.GetTitle().c_str());
  tree_.SubclassDlgItem(IDC_PAGE_TREE, this);
  rows_.SetPage(&page_);
  if (select_ != nullptr) rows_.ShowElement(select_);
  ShowRows(select_);
  return TRUE;
}

void CWebPageEditDlg::ShowRows(CHtmlElement* select) {
  tree_.ResetContent();
  for (CHtmlElement* e : rows_.Rows()) {
    // Indented by level; the expand mark for an element with children.
    const int indent = std::max(0, e->GetIndent());
    std::string text(static_cast<size_t>(indent) * 4, ' ');
    text += e->HasNonTextChildren() ? (e->HasFlags(kElemExpanded) ? "- " : "+ ") : "  ";
    text += CWebPageTreeRows::RowText(*e);
    tree_.AddString(text.c_str());
  }
  const int at = rows_.IndexOfElement(select);
  if (at >= 0) tree_.SetCurSel(at);
}

CHtmlElement* CWebPageEditDlg::SelectedElement() {
  const int at = tree_.GetCurSel();
  if (at < 0 || at >= static_cast<int>(rows_.Rows().size())) return nullptr;
  return rows_.Rows()[static_cast<size_t>(at)];
}

LRESULT CWebPageEditDlg::OnDeleteElement(WPARAM, LPARAM) {
  CHtmlElement* element = SelectedElement();
  if (element == nullptr || !CWebPageTreeRows::CanDelete(*element)) {
    MessageBeep(0);
    return 0;
  }
  CHtmlElement* next = rows_.DeleteElement(element);
  ShowRows(next);
  return 0;
}

void CWebPageEditDlg::OnFind() { page_.ShowFindDialog(this); }

void CWebPageEditDlg::OnLinks() {
  CLinkResolveDlg links(page_, this);
  links.EnableEditPage(false);
  links.DoModal();
}

void CWebPageEditDlg::OnView() {
  if (page_.modified || page_.folder.empty()) {
    if (!page_.MakeTempFile() || !page_.SaveAs(page_.TempFile().c_str())) return;
    ShellExecute(GetSafeHwnd(), "open", page_.TempFile().c_str(), nullptr, nullptr, 1);
    return;
  }
  page_.ViewInBrowser();
}

void CWebPageEditDlg::OnOK() {
  if (AsksForTemplate(page_)) {
    auto* question = new CMessage(kStrMakeTemplate, kMessageQuestion, kStyleYesNo);
    question->Log();
    if (question->Display() == 1) {
      CTemplateDlg dialog(nullptr, this);
      if (dialog.DoModal() == IDOK) {
        CHtmlElement* element = dialog.Choices().GetTemplateElement();
        CHtmlElement* html = page_.FindElement(kTagHtml, 0);
        (html != nullptr ? html : page_.Root())->InsertChildren(element, false);
        page_.modified = 1;
      }
    }
  } else if (CHtmlElement* templ = page_.FindElement(kTagKwTemplate, 0)) {
    templ->StampTimeUser("UPDATE");
  }
  switch (FinishPageEdit(page_, saveAs_)) {
    case PageFinish::kStayOpen:
      return;
    case PageFinish::kCancelled:
      EndDialog(IDCANCEL);
      return;
    case PageFinish::kClose:
      EndDialog(IDOK);
      return;
  }
}

// ---- the template dialog ----

const pm::platform::ui::MessageMap* CTemplateDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_TEMPLATE_NAME, EN_CHANGE, &CTemplateDlg::OnTyped),
       OnControlEntry(IDC_TEMPLATE_DESCRIPTION, EN_CHANGE, &CTemplateDlg::OnTyped)}};
  return &map;
}

BOOL CTemplateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  showing_ = true;
  SetDlgItemText(IDC_TEMPLATE_NAME, choices_.name.c_str());
  SetDlgItemText(IDC_TEMPLATE_HISTORY, choices_.History().c_str());
  SetDlgItemText(IDC_TEMPLATE_DESCRIPTION, choices_.description.c_str());
  showing_ = false;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(choices_.OkEnabled() ? TRUE : FALSE);
  return TRUE;
}

void CTemplateDlg::OnTyped() {
  if (showing_) return;
  choices_.Typed();
  choices_.name = Control(*this, IDC_TEMPLATE_NAME)->GetText();
  choices_.description = Control(*this, IDC_TEMPLATE_DESCRIPTION)->GetText();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(choices_.OkEnabled() ? TRUE : FALSE);
}

void CTemplateDlg::OnOK() {
  choices_.name = Control(*this, IDC_TEMPLATE_NAME)->GetText();
  choices_.description = Control(*this, IDC_TEMPLATE_DESCRIPTION)->GetText();
  if (choices_.OkEnabled()) EndDialog(IDOK);
}

// ---- installation ----

void InstallPageEditDialog() {
  WebDialogCalls calls;
  calls.editPage = [](CWebPage& page, CHtmlElement* selected) {
    CWebPageEditDlg dialog(page, selected, CWnd::FromHandle(FolderFrame().frameWindow()));
    return dialog.DoModal() == IDOK;
  };
  SetWebDialogCalls(calls);
}

void EditWebPageFromFile(CWnd* owner) {
  const std::string folder = BrowserApp().GetProfileString(kEditFolderKey);
  CFileDialog dialog(TRUE, "htm", nullptr, OFN_HIDEREADONLY, LoadBrowserString(kStrWebPageFilter).c_str(),
                     owner);
  if (!folder.empty()) dialog.m_ofn.initialDir = folder;
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos)
    BrowserApp().WriteProfileString(kEditFolderKey, path.substr(0, slash).c_str());
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(path.c_str(), false));
  if (page != nullptr) page->Edit(nullptr);
}

namespace {
struct PageEditPart {
  PageEditPart() { InstallPageEditDialog(); }
};
[[maybe_unused]] const PageEditPart g_pageEdit;
}  // namespace

}  // namespace pm::reportnav::web
