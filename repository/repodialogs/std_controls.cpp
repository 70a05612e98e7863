// The shared part of the standard controls: taking over the dialog item.
#include "repository/repodialogs/std_controls.h"

#include "platform/core/messages.h"

void CStdControlBase::Init() {
  auto* control = dynamic_cast<CControlWnd*>(m_pControlWnd);
  if (control == nullptr || m_pParentWnd == nullptr) return;
  control->SubclassDlgItem(m_nResId, m_pParentWnd);
}

BOOL CStdControlBase::IsWindow() const {
  return m_pControlWnd != nullptr && ::IsWindow(m_pControlWnd->GetSafeHwnd());
}
