#pragma once
// What the repository commands of the program show and ask: message boxes,
// the status bar, the cursor, and the repository dialogs they run (filled
// by InstallRepositoryCommands; tests put doubles in).
#include <string>

#include "platform/core/wintypes.h"

class CQNAbstractAppCallback;
class CQNFactoryContext;

namespace pm::repository {

struct RepositoryDialogCalls {
  // The "Save [Diagram] to Quillon" dialog over the library: 2 on Cancel.
  // Null: the save goes on with the review setting as it is.
  int (*confirmSave)(DWORD library, HWND parent) = nullptr;
  // The save-as dialog: fills the library and model contexts; true on OK.
  // Null: cancelled.
  bool (*saveAs)(HWND parent, DWORD repository, CQNFactoryContext* library,
                 CQNFactoryContext* model, const char* query) = nullptr;
  // The close dialog of a repository model (out disposition, out flag,
  // file-type text, unit handle, model name, whether the model has unsaved
  // changes, parent): 2 on Cancel. Null: cancelled, the model stays open.
  int (*disposition)(int* disposition, int* flag, const char* fileType, DWORD unit,
                     const char* name, int modified, HWND parent) = nullptr;
  // The version manager: differences between models; a model opened from
  // it is shown through the callback. Null: nothing shown.
  void (*diffDialog)(HWND parent, CQNAbstractAppCallback* callback, const char* query) = nullptr;
};
void SetRepositoryDialogCalls(const RepositoryDialogCalls& calls);
const RepositoryDialogCalls& CurrentRepositoryDialogCalls();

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
// A message of the repository user interface's string table.
std::string RepositoryText(UINT id);
// That message completed with the holder of the lock on the object, in a
// message box.
void ShowLockRefused(DWORD objectId, UINT id);
// The application's review setting ("confirm_changes" of section "ujm").
int ReviewSetting();
// The current repository's handle, 0 when not connected.
DWORD CurrentRepositoryHandle();

}  // namespace pm::repository
