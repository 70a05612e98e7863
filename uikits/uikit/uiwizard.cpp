/*
 * Runs a list of modal pages as one wizard. Execute numbers the pages, shows the one at the
 * current position with DoModal and moves that position by the result it gets back. Back, Next and
 * Finish first call the derived page's hook, then EndDialog with their result, so the hook runs
 * while the dialog is still open. The framework holds plain pointers, so the pages must outlive
 * Execute.
 */
#include "uikits/uikit/uiwizard.h"

#include "uikits/corefound/fxformat.h"
#include "uikits/uikit/uikit_module.h"

namespace {
constexpr const char* kDomain = "CommonUserInterface\\CUIWizardFramework";
}

namespace pm::uikit {

std::string StepCaption(const std::string& caption, unsigned step, unsigned count) {
  const std::string format = LoadUiKitString(kStrWizardStep);
  return pm::corefound::ExpandInsertsF(format.c_str(), caption.c_str(), static_cast<int>(step),
                                       static_cast<int>(count));
}

}  // namespace pm::uikit

CUIWizardPage::CUIWizardPage(int templateId, CWnd* parent, CFXResourceSelectionFunction resources,
                             bool resizable)
    : CUIDialog(templateId, parent, resources, resizable) {}

CUIWizardPage::~CUIWizardPage() = default;

void CUIWizardPage::SetSequence(unsigned short step, unsigned short count) {
  m_nStep = step;
  m_nCount = count;
}

BOOL CUIWizardPage::OnInitDialog() {
  CUIDialog::OnInitDialog();
  if (m_nStep != 0 && m_nCount != 0) {
    // The window is made anew from its template on every run, so a page
    // shown again builds its caption from the template caption again.
    SetWindowText(pm::uikit::StepCaption(GetWindowText(), m_nStep, m_nCount).c_str());
  }
  return TRUE;
}

void CUIWizardPage::OnBack() {
  OnBack_();
  EndDialog(kBack);
}

void CUIWizardPage::OnNext() {
  OnNext_();
  EndDialog(kNext);
}

void CUIWizardPage::OnFinish() {
  OnFinish_();
  EndDialog(kFinish);
}

void CUIWizardPage::OnCancel() { EndDialog(kCancel); }

CUIWizardFramework::~CUIWizardFramework() = default;

void CUIWizardFramework::AddPage(CUIWizardPage* page) {
  if (page == nullptr) throw CFXException(kDomain, 1);
  m_pages.push_back(page);
}

CUIWizardFramework::Codes_e CUIWizardFramework::Execute() {
  const size_t n = m_pages.size();
  if (n == 0) throw CFXException(kDomain, 2);
  // Done before the first DoModal, because OnInitDialog reads the step and count for the caption.
  // Steps start at 1, since 0 leaves the caption alone.
  for (size_t i = 0; i < n; ++i)
    m_pages[i]->SetSequence(static_cast<unsigned short>(i + 1), static_cast<unsigned short>(n));
  long position = 0;
  for (;;) {
    const INT_PTR result = m_pages[static_cast<size_t>(position)]->DoModal();
    switch (result) {
      case CUIWizardPage::kNext:
        ++position;
        break;
      case CUIWizardPage::kBack:
        --position;
        break;
      case CUIWizardPage::kFinish:
        return Finished;
      case CUIWizardPage::kCancel:
        return Cancelled;
      default:
        throw CFXException(kDomain, 3);
    }
    // Back on the first page gives -1 and Next on the last of n pages gives n; both throw here,
    // before the position is used as an index.
    if (position < 0 || static_cast<size_t>(position) >= n) throw CFXException(kDomain, 3);
  }
}
