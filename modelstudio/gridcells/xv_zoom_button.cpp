/*
 * Opens a modal editor on the text of a target edit and writes a changed text back. SetTarget
 * names the edit and, optionally, the prompt and title; OpenTextEditor derives the missing ones
 * from the parent's caption.
 */
#include "modelstudio/gridcells/xv_zoom_button.h"

#include "platform/core/services.h"
#include "platform/qt/qt_propsheet.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

CXVZoomButton::~CXVZoomButton() = default;

void CXVZoomButton::SetTarget(UINT controlId, CEdit* target, const char* prompt,
                              const char* title) {
  m_nControlId = controlId;
  m_pTarget = target;
  if (prompt != nullptr) m_strPrompt = prompt;
  if (title != nullptr) m_strTitle = title;
}

BOOL CXVZoomButton::OpenTextEditor() {
  CWnd* parent = GetParent();
  if (parent != nullptr && ::IsWindow(parent->m_hWnd)) {
    // On a property page the caption is the page's tab text.
    std::string caption;
    if (auto* page = dynamic_cast<CPropertyPage*>(parent)) {
      caption = page->GetCaption();
    } else {
      caption = parent->GetWindowText();
    }
    // The derived texts are kept in the members, so later openings reuse them even if the caption
    // changes.
    if (m_strPrompt.empty()) m_strPrompt = LoadMsgStr1(kStrSColon, caption.c_str());
    if (m_strTitle.empty()) m_strTitle = LoadMsgStr1(kStrEditor, caption.c_str());
  }
  const std::string text =
      m_pTarget != nullptr && m_pTarget->m_hWnd != nullptr ? m_pTarget->GetText() : std::string();
  XVTextFieldEditorDlg editor(this, text, m_strPrompt, m_strTitle, FALSE, FALSE);
  // The help id is global, so it is put back right after the modal run, before any of the early
  // returns.
  const pm::platform::HelpId savedHelp = g_helpid;
  g_helpid = kHelpTextFieldEditor;
  const INT_PTR answer = editor.DoModal();
  g_helpid = savedHelp;
  if (answer == IDCANCEL) return FALSE;
  if (!editor.IsTextDirty()) return FALSE;
  // The caller owns this buffer and frees it with farzfree once the target has its text.
  char* edited = editor.GetEditFieldText();
  if (edited == nullptr) return FALSE;
  if (m_pTarget != nullptr && m_pTarget->m_hWnd != nullptr) {
    m_pTarget->SetText(edited);
    // Comes after SetText, because a text set by code does not count as a user's edit.
    m_pTarget->SendMessage(EM_SETMODIFY, TRUE, 0);
  }
  farzfree(edited);
  return m_pTarget != nullptr && m_pTarget->m_hWnd != nullptr;
}
