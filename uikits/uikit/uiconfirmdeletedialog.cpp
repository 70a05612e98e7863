/*
 * Asks the user to type a confirmation word before OK can be pressed. OnInitDialog fills in the
 * message and disables OK; each change of the text field then runs OnConfirmChange, which compares
 * the text with the word loaded from the resources and cached in Word.
 */
#include "uikits/uikit/uiconfirmdeletedialog.h"

#include <optional>

#include "platform/core/codepage.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "uikits/corefound/fxtracer.h"
#include "uikits/uikit/uikit_module.h"

namespace pm::uikit {
namespace {
constexpr const char* kScope = "CommonUserInterface\\CUIConfirmDeleteDialog";

std::optional<std::string>& Word() {
  static std::optional<std::string> word;
  return word;
}
}  // namespace

// Drops the cached word so that the next use loads it again. References returned earlier by
// ConfirmationWord must not be used after this.
void ForgetConfirmationWord() { Word().reset(); }

const std::string& ConfirmationWord() {
  if (!Word()) Word() = LoadUiKitString(kStrConfirmationWord);
  return *Word();
}

bool IsConfirmation(const std::string& typed, const std::string& word) {
  // Only the typed text is upper-cased, so the word itself has to be in capitals. With YES as the
  // word, yes passes, but yes followed by a space does not.
  return pm::cp1252::ToUpper(typed) == word;
}

}  // namespace pm::uikit

CUIConfirmDeleteDialog::CUIConfirmDeleteDialog(const std::string& message, CWnd* parent)
    : CDialog(IDD, parent), m_sMessage(message) {
  CFXTracer tracer(pm::uikit::kScope, 5);
}

CUIConfirmDeleteDialog::~CUIConfirmDeleteDialog() = default;

const pm::platform::ui::MessageMap* CUIConfirmDeleteDialog::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {pm::platform::ui::OnControlEntry(IDC_CONFIRM, EN_CHANGE,
                                        &CUIConfirmDeleteDialog::OnConfirmChange)}};
  return &map;
}

BOOL CUIConfirmDeleteDialog::OnInitDialog() {
  CFXTracer tracer(pm::uikit::kScope, 5);
  CDialog::OnInitDialog();
  if (CWinApp* app = AfxGetApp()) SetWindowText(app->m_pszAppName.c_str());
  m_pMessage = dynamic_cast<CStatic*>(GetDlgItem(IDC_MESSAGE));
  m_pConfirm = dynamic_cast<CEdit*>(GetDlgItem(IDC_CONFIRM));
  m_pOK = dynamic_cast<CButton*>(GetDlgItem(IDOK));
  if (m_pMessage) m_pMessage->SetText(m_sMessage);
  if (m_pOK) m_pOK->EnableWindow(FALSE);
  return TRUE;
}

void CUIConfirmDeleteDialog::OnConfirmChange() {
  CFXTracer tracer(pm::uikit::kScope, 5);
  // Either pointer is null if the dialog lacks that control or it is of another class; there is
  // then nothing to compare or to enable.
  if (m_pConfirm == nullptr || m_pOK == nullptr) return;
  // Runs on each change, so OK is disabled again as soon as the text stops matching.
  m_pOK->EnableWindow(
      pm::uikit::IsConfirmation(m_pConfirm->GetText(), pm::uikit::ConfirmationWord()) ? TRUE
                                                                                      : FALSE);
}
