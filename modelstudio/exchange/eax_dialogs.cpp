/*
 * Shows an import report in the base class's text editor dialog and turns its OK button into the
 * accept choice. The save dialog's extension, filter and title are kept from construction until
 * the user saves.
 */
#include "modelstudio/exchange/eax_dialogs.h"

#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

namespace {

// A null pointer becomes an empty string, since building a std::string from null is undefined.
std::string Text(const char* s) { return s ? s : ""; }

}  // namespace

CVerifyEAXImportDlg::CVerifyEAXImportDlg(CWnd* parent, const char* text, const char* caption,
                                         const char* windowCaption, const char* defaultExt,
                                         const char* filter, const char* saveTitle)
    : XVTextFieldEditorDlg(parent, Text(text), Text(caption), Text(windowCaption), 1, 1),
      m_strDefExt(Text(defaultExt)),
      m_strFilter(Text(filter)),
      m_strSaveTitle(Text(saveTitle)) {}

BOOL CVerifyEAXImportDlg::OnInitDialog() {
  XVTextFieldEditorDlg::OnInitDialog();
  SetDlgItemText(IDOK, LoadMsgStr(pm::uiresources::kStrAccept));
  if (m_pEdit) m_pEdit->SetFixedPitchFont();
  return FALSE;
}

// 13075 when the file cannot be made, 13076 when the text cannot be written,
// each with the system's reason; the dialog stays open.
void CVerifyEAXImportDlg::OnSaveButton() { SaveReport(m_strDefExt, m_strFilter, m_strSaveTitle); }

void CVerifyEAXImportDlg::OnErrorInEditCtrl() {
  AfxMessageBox(LoadMsgStr(pm::uiresources::kStrEditorOutMemory), MB_OK | MB_ICONEXCLAMATION);
  // Ending with IDCANCEL means a report the editor could not handle counts as abandoned, not
  // accepted.
  EndDialog(IDCANCEL);
}
