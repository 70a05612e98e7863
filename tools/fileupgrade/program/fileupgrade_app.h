#pragma once
// The file upgrade program's application object: the start-up of the
// program object, the main dialog run modally, the clean-up at exit.
#include <memory>

#include "platform/qt/qt_app.h"
#include "tools/fileupgrade/earlyreader/upgrade_app.h"

class CFileUpgradeApp : public CWinApp {
 public:
  CFileUpgradeApp();
  ~CFileUpgradeApp() override;
  // TRUE after the main dialog closed; FALSE without the resource library.
  BOOL InitInstance() override;
  // The exit status: 1 when a file of the run was refused or could not be
  // written, else the platform's.
  int ExitInstance() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  pm::fileupgrade::UpgradeApp& Core() { return core_; }

 private:
  void OnAppAbout();
  pm::fileupgrade::UpgradeApp core_;
  bool failed_ = false;
};
