#pragma once
// CUIConfirmDeleteDialog: asks the user to confirm a deletion by typing a
// word; OK stays disabled until the edit field holds uikit's confirmation
// word (string 1002, "YES"), whatever its case. The caller gives the
// message that says what will be deleted; IDOK means confirmed.
#include <string>

#include "platform/qt/qt_dialog.h"
#include "uikit_export.h"

class UIKIT_API CUIConfirmDeleteDialog : public CDialog {
 public:
  enum { IDD = 1000, IDC_CONFIRM = 1001, IDC_MESSAGE = 1006 };

  CUIConfirmDeleteDialog(const std::string& message, CWnd* parent = nullptr);
  ~CUIConfirmDeleteDialog() override;

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  void OnConfirmChange();

 private:
  std::string m_sMessage;
  CStatic* m_pMessage = nullptr;
  CEdit* m_pConfirm = nullptr;
  CButton* m_pOK = nullptr;
};

namespace pm::uikit {

// The confirmation word, loaded once per process with uikit's resources.
UIKIT_API const std::string& ConfirmationWord();
// Whether the typed text confirms: its upper-case form equals the word.
UIKIT_API bool IsConfirmation(const std::string& typed, const std::string& word);

}  // namespace pm::uikit
