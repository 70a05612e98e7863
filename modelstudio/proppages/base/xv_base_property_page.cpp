#include "modelstudio/proppages/base/xv_base_property_page.h"

#include <QLabel>
#include <algorithm>
#include <string>

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/codepage.h"
#include "platform/qt/qt_app.h"

namespace pm::proppages {

std::string WithoutCRs(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

}  // namespace pm::proppages

using pm::proppages::WithoutCRs;

CXVBasePropertyPage::CXVBasePropertyPage(int kind, UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), m_nPageKind(kind) {}

CXVBasePropertyPage::~CXVBasePropertyPage() = default;

BOOL CXVBasePropertyPage::IsPage(UINT) { return FALSE; }

BOOL CXVBasePropertyPage::ApplyChanges(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) {
  BOOL result = TRUE;
  if (IsModified()) {
    result = StoreObject(wrapper, sheet);
    ClearModified();
  }
  return result;
}

void CXVBasePropertyPage::OnSheetNotify(XVBaseWrapper*) {}

BOOL CXVBasePropertyPage::IsModified() const { return m_bInitialised ? m_bModified : FALSE; }

void CXVBasePropertyPage::ShowPageHelp() {
  if (m_pSheet == nullptr) return;
  if (CWinApp* app = AfxGetApp()) {
    app->WinHelp(pm::platform::HelpIdOfNumber(m_pSheet->GetHelpBase() + GetTemplateId()),
                 HELP_CONTEXT);
  }
}

BOOL CXVBasePropertyPage::ValidateObject(XVBaseWrapper*, CXVPropertySheet*) { return TRUE; }

void CXVBasePropertyPage::PostSetFocus(UINT controlId) {
  PostMessage(WM_XV_SETFOCUS, controlId, 0);
}

void CXVBasePropertyPage::OnAttachSheet(CXVPropertySheet*) {}

void CXVBasePropertyPage::RegisterControl(CEdit* control) {
  if (control != nullptr) m_registered.push_back(control);
}

void CXVBasePropertyPage::OnDataChanged() {
  SetModified(TRUE);
  m_bModified = TRUE;
}

void CXVBasePropertyPage::ReloadSheetPages() {
  if (m_pSheet != nullptr) m_pSheet->ReloadAllPages();
}

void CXVBasePropertyPage::LoadFromObject() {
  if (m_bInitialised && m_pWrapper != nullptr) LoadObject(m_pWrapper);
  ClearModified();
}

// The controls are filled before the modified state is cleared: an edit
// tells a change when the program sets its text, and a page that was only
// shown must not count as changed (OK would store it and mark the model).
void CXVBasePropertyPage::ReloadPage() {
  LoadFromObject();
  if (!m_bInitialised) return;
  UpdateData(FALSE);
  ClearModified();
}

void CXVBasePropertyPage::ClearModified() {
  m_bModified = FALSE;
  if (!m_bInitialised) return;
  for (CEdit* edit : m_registered) {
    if (edit->m_hWnd != nullptr) edit->SendMessage(EM_SETMODIFY, FALSE, 0);
  }
}

namespace {

// A label longer than its static ("Organization Chart:" in a static made for
// "Name:") is widened to its text; the name beside it moves right by as much.
void FitNameLabel(CWnd* labelControl, CWnd* nameControl) {
  auto* label = qobject_cast<QLabel*>(labelControl->GetWidget());
  if (label == nullptr) return;
  // The text's width on one line (a static wraps its words, so its size
  // hint may be narrower), with the label's margins.
  const QString text =
      QString::fromStdString(pm::cp1252::ToUtf8(labelControl->GetWindowText())).remove('&');
  const int need = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() +
                   2 * label->frameWidth() + 2;
  const int grow = need - label->width();
  if (grow <= 0) return;
  const QRect was = label->geometry();
  label->resize(was.width() + grow, was.height());
  QWidget* name = nameControl != nullptr ? nameControl->GetWidget() : nullptr;
  if (name == nullptr || name->x() < was.right() || name->y() > was.bottom() ||
      name->geometry().bottom() < was.top())
    return;
  name->setGeometry(name->x() + grow, name->y(), std::max(1, name->width() - grow), name->height());
}

}  // namespace

void CXVBasePropertyPage::ShowObjectName() {
  if (m_pNameControl != nullptr && m_pNameControl->m_hWnd != nullptr &&
      ::IsWindow(m_pNameControl->m_hWnd)) {
    if (auto* names = dynamic_cast<XVBaseNameProp*>(m_pWrapper)) {
      std::string name;
      bool edited = false;
      // A name typed on another page is the object's name once the sheet
      // stores: the wizard's new chart and a renamed tree show it at once.
      for (const CXVBasePropertyPage* page :
           m_pSheet != nullptr ? m_pSheet->GetObjectPages() : std::vector<CXVBasePropertyPage*>{})
        if (page != this && page->GetEditedName(name) && !name.empty()) {
          edited = true;
          break;
        }
      if (!edited) names->GetName(name);
      // Through the window's text message, so that a static shows it.
      ::SetWindowText(m_pNameControl->m_hWnd, WithoutCRs(name).c_str());
    }
  }
  if (m_pNameLabelControl != nullptr && m_pNameLabelControl->m_hWnd != nullptr &&
      ::IsWindow(m_pNameLabelControl->m_hWnd) && m_pWrapper != nullptr) {
    ::SetWindowText(m_pNameLabelControl->m_hWnd, m_pWrapper->GetNameLabel().c_str());
    FitNameLabel(m_pNameLabelControl, m_pNameControl);
  }
}

void CXVBasePropertyPage::AttachToSheet(CXVPropertySheet* sheet) {
  m_pWrapper = sheet != nullptr ? sheet->GetWrapper() : nullptr;
  m_pSheet = sheet;
  OnAttachSheet(sheet);
}

BOOL CXVBasePropertyPage::OnInitDialog() {
  const BOOL result = CPropertyPage::OnInitDialog();
  m_bInitialised = TRUE;
  LoadFromObject();
  UpdateData(FALSE);
  ClearModified();
  return result;
}

BOOL CXVBasePropertyPage::OnSetActive() {
  if (!CPropertyPage::OnSetActive()) return FALSE;
  ShowObjectName();
  if (auto* wizard = dynamic_cast<CXVWizardSheet*>(GetSheet())) {
    CWnd* back = wizard->GetDlgItem(ID_WIZBACK);
    CWnd* next = wizard->GetDlgItem(ID_WIZNEXT);
    if (back != nullptr && next != nullptr) {
      const int index = wizard->GetPageIndex(this);
      const int count = wizard->GetPageCount();
      if (index + 1 == count) {
        back->EnableWindow(TRUE);
        next->EnableWindow(FALSE);
      } else if (index == 0) {
        back->EnableWindow(FALSE);
        next->EnableWindow(TRUE);
      } else {
        back->EnableWindow(TRUE);
        next->EnableWindow(TRUE);
      }
    }
    std::string caption;
    wizard->BuildStepCaption(caption);
    wizard->SetWindowText(caption.c_str());
    // Every page a wizard shows is stored on Finish.
    OnDataChanged();
  }
  return TRUE;
}

BOOL CXVBasePropertyPage::OnApply() {
  if (m_pSheet != nullptr && m_pSheet->IsActivePage(this)) return m_pSheet->ValidateAndStoreAll();
  return TRUE;
}

BOOL CXVBasePropertyPage::OnWizardFinish() { return OnApply(); }

void CXVBasePropertyPage::OnCancel() {
  if (m_pSheet != nullptr && m_pSheet->IsActivePage(this)) m_pSheet->NotifyModifiedPages();
}

const pm::platform::ui::MessageMap* CXVBasePropertyPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CPropertyPage::GetMessageMap(),
      {OnMessageEntry(WM_XV_SETFOCUS, &CXVBasePropertyPage::OnFocusRequest)}};
  return &map;
}

LRESULT CXVBasePropertyPage::OnFocusRequest(WPARAM controlId, LPARAM) {
  CWnd* item = GetDlgItem(static_cast<int>(controlId));
  if (item == nullptr) return 0;
  item->SetFocus();
  // Only an edit the page attached to an edit object gets its caret moved.
  if (auto* edit = dynamic_cast<CEdit*>(item)) edit->SetSel(0, 0);
  return 0;
}
