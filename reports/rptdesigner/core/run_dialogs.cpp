/*
 * Supplies a run's progress and error reporting, with plain versions that need no window. The two
 * factories pass on what the makers in DesignerWindows() return. The headless progress just counts
 * steps, and the error list gathers text until ShowIfErrors asks about it.
 */
#include "reports/rptdesigner/core/run_dialogs.h"

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/designer_windows.h"

CJXRRunProgressBase::~CJXRRunProgressBase() = default;
CJXRErrorsBase::~CJXRErrorsBase() = default;

void CJXRHeadlessProgress::SetRange(int low, int, int step) {
  m_nPos = low;
  m_nStep = step;
}

void CJXRHeadlessProgress::StepText(const CString&) { m_nPos += m_nStep; }

void CJXRHeadlessProgress::PumpMessages() {
  // A handler run by the platform's pump may call back in here; the flag makes that nested call
  // return at once.
  if (m_bPumping) return;
  m_bPumping = true;
  pm::platform::PumpMessages();
  m_bPumping = false;
}

void CJXRErrorList::AddError(const CString& text) {
  m_bErrors = TRUE;
  m_sText += text;
  m_sText += '\n';
}

void CJXRErrorList::ShowIfErrors() {
  if (!m_bErrors) return;
  const CString question =
      pm::rptdesigner::LoadDesignerString(pm::rptdesigner::IDS_ERRORS_QUESTION);
  if (AfxMessageBox(question.c_str(), MB_YESNO) == IDYES) ShowErrorText();
}

namespace pm::rptdesigner {

std::unique_ptr<CJXRRunProgressBase> MakeRunProgress() {
  return DesignerWindows().makeRunProgress();
}

std::unique_ptr<CJXRErrorsBase> MakeRunErrors() { return DesignerWindows().makeRunErrors(); }

}  // namespace pm::rptdesigner
