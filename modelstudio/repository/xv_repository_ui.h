#pragma once
// What the repository commands of the program show and ask: message boxes,
// the status bar, the cursor, and the repository dialogs they run (handed
// over by InstallRepositoryCommands; tests put doubles in).
#include <string>

#include "platform/core/wintypes.h"

class CQNAbstractAppCallback;
class CQNFactoryContext;

namespace pm::repository {

class RepositoryDialogHost {
 public:
  virtual ~RepositoryDialogHost() = default;
  // The "Save [Diagram] to Quillon" dialog over the library: 2 on Cancel.
  virtual int confirmSave(DWORD library, HWND parent) = 0;
  // The save-as dialog: fills the library and model contexts; true on OK.
  virtual bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library,
                      CQNFactoryContext* model, const char* query) = 0;
  // The close dialog of a repository model (out disposition, out flag,
  // file-type text, unit handle, model name, whether the model has unsaved
  // changes, parent): 2 on Cancel.
  virtual int disposition(int* disposition, int* flag, const char* fileType, DWORD unit,
                          const char* name, int modified, HWND parent) = 0;
  // The version manager: differences between models; a model opened from
  // it is shown through the callback.
  virtual void diffDialog(HWND parent, CQNAbstractAppCallback* callback, const char* query) = 0;
};

// No dialogs: the save goes on with the review setting as it is, a save-as
// and a close are cancelled (the model stays open), nothing is shown.
class NoRepositoryDialogs : public RepositoryDialogHost {
 public:
  int confirmSave(DWORD, HWND) override { return 0; }
  bool saveAs(HWND, DWORD, CQNFactoryContext*, CQNFactoryContext*, const char*) override {
    return false;
  }
  int disposition(int*, int*, const char*, DWORD, const char*, int, HWND) override { return 2; }
  void diffDialog(HWND, CQNAbstractAppCallback*, const char*) override {}
};

// The host is not owned; null puts NoRepositoryDialogs back.
void SetRepositoryDialogHost(RepositoryDialogHost* host);
RepositoryDialogHost& CurrentRepositoryDialogHost();

// The main window, or null.
HWND MainWindowHandle();
// A message box over the main window: the answer (IDYES, IDOK, ...).
int ShowBox(const std::string& text, UINT flags);
// The application's status display.
void ShowStatus(const std::string& text);
// "Ready".
void ShowReady();
void WaitCursorOn();
void WaitCursorOff();
// A message of the repository user interface's string table completed with the holder of the lock
// on the object, in a message box.
void ShowLockRefused(DWORD objectId, UINT id);
// The application's review setting ("confirm_changes" of section "ujm").
int ReviewSetting();
// The current repository's handle, 0 when not connected.
DWORD CurrentRepositoryHandle();

}  // namespace pm::repository
