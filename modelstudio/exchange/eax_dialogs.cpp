#include "modelstudio/exchange/eax_dialogs.h"

#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "procdata/ui/dialogs.h"

namespace {

constexpr UINT kMsgAccept = 11155;
constexpr UINT kMsgEditorFull = 10480;
constexpr std::size_t kMaxFolder = 259;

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
  SetDlgItemText(IDOK, LoadMsgStr(kMsgAccept));
  if (m_pEdit) m_pEdit->SetFixedPitchFont();
  return FALSE;
}

void CVerifyEAXImportDlg::OnSaveButton() {
  std::string folder = get_default_sect_profile_string("reportpath", "");
  if (folder.size() > kMaxFolder) folder.resize(kMaxFolder);
  if (folder.empty()) {
    char documents[MAX_PATH] = {};
    const HRESULT hr =
        SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
    if (hr == 0 || hr == 1) folder = documents;
  }
  CXVFileSaveDialog dialog(
      m_strDefExt.c_str(), nullptr,
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_SHOWHELP,
      m_strFilter.c_str(), nullptr, 0, 0, this);
  dialog.m_ofn.filterIndex = 1;
  dialog.m_ofn.title = m_strSaveTitle;
  dialog.m_ofn.initialDir = folder;
  // 13075 when the file cannot be made, 13076 when the text cannot be
  // written, each with the system's reason; the dialog stays open.
  SaveText(dialog, "reportpath");
}

void CVerifyEAXImportDlg::OnErrorInEditCtrl() {
  AfxMessageBox(LoadMsgStr(kMsgEditorFull), MB_OK | MB_ICONEXCLAMATION);
  EndDialog(IDCANCEL);
}
