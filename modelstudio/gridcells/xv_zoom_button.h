#pragma once
// The small picture button beside a long text on a property page: opens the
// target edit's text in the text field editor (dialog 381).
#include <string>

#include "platform/qt/qt_controls.h"

class CXVZoomButton : public CBitmapButton {
 public:
  CXVZoomButton() = default;
  ~CXVZoomButton() override;

  // A null prompt or title keeps the text set before.
  void SetTarget(UINT controlId, CEdit* target, const char* prompt, const char* title);
  // Runs the editor on the target's text with g_helpid kHelpTextFieldEditor meanwhile; TRUE
  // when the target's text was replaced (the target is then marked modified).
  BOOL OpenTextEditor();

  UINT GetControlId() const { return m_nControlId; }
  const std::string& GetPrompt() const { return m_strPrompt; }
  const std::string& GetTitle() const { return m_strTitle; }

 private:
  CEdit* m_pTarget = nullptr;
  UINT m_nControlId = 0;
  std::string m_strPrompt;
  std::string m_strTitle;
};
