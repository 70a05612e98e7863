#pragma once
// The dialogs of the file upgrade program: the main dialog (template 491)
// whose Continue button runs the conversion, the About dialog (492), the
// Paragraph Text Conversion dialog (480) the reader asks through, and the
// Open and Save As dialogs of the run.
#include <string>
#include <vector>

#include "platform/qt/qt_dialog.h"
#include "tools/fileupgrade/earlyreader/upgrade_app.h"

inline constexpr UINT IDD_PARAGRAPH_CONVERSION = 480;
inline constexpr UINT IDD_FILE_UPGRADE = 491;
inline constexpr UINT IDD_FILE_UPGRADE_ABOUT = 492;
inline constexpr int IDC_PARA_DOUBLE = 48000;
inline constexpr int IDC_PARA_SINGLE = 48001;
inline constexpr int IDC_PARA_NONE = 48002;
inline constexpr int IDC_PARA_REMEMBER = 48003;
inline constexpr int IDC_UPGRADE_ABOUT = 49100;

class CParagraphConversionDlg : public CDialog {
 public:
  explicit CParagraphConversionDlg(CWnd* parent = nullptr);
  // Only 0, 1 and 2 are taken.
  void SetChoice(int choice);
  int m_nChoice = 0;
  int m_nRemember = 0;
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(IDD_FILE_UPGRADE_ABOUT) {}
  BOOL OnInitDialog() override;
};

class CFileUpgradeDlg : public CDialog {
 public:
  // argument: the command-line file (empty for none).
  explicit CFileUpgradeDlg(std::string argument, CWnd* parent = nullptr);
  // arguments: the command-line files, converted in turn (none: the user
  // picks them).
  explicit CFileUpgradeDlg(std::vector<std::string> arguments, CWnd* parent = nullptr);
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  BOOL OnInitDialog() override;
  // True when a file of the run was refused or could not be written.
  bool Failed() const { return failed_; }

 private:
  void OnContinue();
  void OnAbout();
  std::vector<std::string> arguments_;
  bool failed_ = false;
};

namespace pm::fileupgrade {

// The run's file dialogs on the platform's Open and Save As dialogs, with
// the filters of strings 9021 and 9010.
RunDialogs PlatformRunDialogs();
// The reader's paragraph question through CParagraphConversionDlg.
int AskParagraphConversion(int preset, int* choice, int* remember);

}  // namespace pm::fileupgrade
