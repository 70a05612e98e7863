#include "automation/xmlexchange/windows/file_exists_dialog.h"

#include "automation/xmlexchange/ui_calls.h"
#include "automation/xmlexchange/xmlexchange_ids.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"

namespace xmlexchange {
namespace {
// Share-aware opening; the platform's dialog has no sharing to ask about,
// so the flag only travels with the request.
constexpr DWORD kShareAware = 0x00004000;
}  // namespace

CFileExistsDlg::CFileExistsDlg(const std::string& fileName)
    : CDialog(IDD_FILE_EXISTS), m_fileName(fileName) {}

INT_PTR CFileExistsDlg::DoModal() {
  // The template and its texts are the server's own.
  pm::platform::ScopedResourceHandle resources(pm::platform::GetOrCreateModule("xmlexchange"));
  return CDialog::DoModal();
}

BOOL CFileExistsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The edit shows the name; what is typed there is never read back.
  SetDlgItemText(IDC_FILE_EXISTS_NAME, m_fileName.c_str());
  return TRUE;
}

BOOL CFileExistsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_FILE_EXISTS_RENAME && HIWORD(wParam) == 0) {
    std::string renamed;
    if (RenameFromDialog(m_fileName, renamed)) {
      m_fileName = renamed;
      EndDialog(IDOK);
    }
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

std::string ChooseFileWithDialog(const std::string& filter, const std::string& initial,
                                 bool mustExist) {
  DWORD flags = OFN_HIDEREADONLY | kShareAware;
  if (mustExist) flags |= OFN_FILEMUSTEXIST;
  CFileDialog dialog(TRUE, nullptr, initial.c_str(), flags, filter.c_str());
  return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

int FileExistsWithDialog(std::string& name) {
  CFileExistsDlg dialog(name);
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDOK) name = dialog.FileName();
  return answer == IDOK ? IDOK : IDCANCEL;
}

std::string DialogUi::chooseFile(const std::string& filter, const std::string& initial,
                                 bool mustExist) {
  return ChooseFileWithDialog(filter, initial, mustExist);
}

int DialogUi::fileExists(std::string& name) { return FileExistsWithDialog(name); }

}  // namespace xmlexchange
