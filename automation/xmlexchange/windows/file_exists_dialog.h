#pragma once
// The window part of the XML exchange server: the "File Exists" dialog
// (template 201 of the server's module) and the file chooser on the
// platform's Open dialog, handed to the server as its UI host.
#include <string>

#include "automation/xmlexchange/ui_calls.h"
#include "platform/qt/qt_dialog.h"
#include "xmlexchange_windows_export.h"

namespace xmlexchange {

class XMLEXCHANGE_WINDOWS_API CFileExistsDlg : public CDialog {
 public:
  explicit CFileExistsDlg(const std::string& fileName);
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The name to save to: the one shown, or the one "&Rename" chose.
  const std::string& FileName() const { return m_fileName; }

 private:
  std::string m_fileName;
};

// The Open dialog with the filter and initial name (no default extension,
// OFN_HIDEREADONLY | OFN_SHAREAWARE, and OFN_FILEMUSTEXIST when asked); the
// chosen path or empty.
XMLEXCHANGE_WINDOWS_API std::string ChooseFileWithDialog(const std::string& filter,
                                                         const std::string& initial,
                                                         bool mustExist);
// The dialog's answer for name (IDOK with the name to use, or IDCANCEL).
XMLEXCHANGE_WINDOWS_API int FileExistsWithDialog(std::string& name);

// Both as the server's UI host (messages stay the platform's message box).
class XMLEXCHANGE_WINDOWS_API DialogUi : public HeadlessUi {
 public:
  std::string chooseFile(const std::string& filter, const std::string& initial,
                         bool mustExist) override;
  int fileExists(std::string& name) override;
};

// Hands DialogUi to the server.
XMLEXCHANGE_WINDOWS_API void InstallXmlExchangeWindows();

}  // namespace xmlexchange
