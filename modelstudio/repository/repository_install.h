#pragma once
// Puts the repository integration into the program's call tables: the
// model block hooks, the repository commands of the main frame, the close
// and save of attached models, the start-up's stored-model argument and the
// releases when the main frame closes; and hands RepositoryDialogs over.
#include <string>

#include "modelstudio/repository/xv_repository_ui.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/model_utils.h"

namespace pm::repository {
// The repository dialogs: the save confirmation, CQNSaveAsDlg, the close
// dialog (CDispositionDlg) and the version manager.
class RepositoryDialogs : public RepositoryDialogHost {
 public:
  int confirmSave(DWORD library, HWND parent) override;
  bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library, CQNFactoryContext* model,
              const char* query) override;
  int disposition(int* disposition, int* flag, const char* fileType, DWORD unit, const char* name,
                  int modified, HWND parent) override;
  void diffDialog(HWND parent, CQNAbstractAppCallback* callback, const char* query) override;
};

// The main frame's repository commands done by the repository integration
// and the repository user interface, over the application object's own.
class RepositoryCommands : public pm::shell::ApplicationRepositoryCommands {
 public:
  bool connectRepository() override;
  int currentUserId() override;
  bool lockObject(int objectId, int lockType, int isolation) override;
  void unlockObject(int objectId) override;
  bool runModelDialog(void** unit) override;
  void displayUnit(void* unit) override;
  int saveModel(sModel* model, int a, int refresh, int b) override;
  int saveModelAs(sModel* model, int a, int b) override;
  bool isStoredModel(const sModel* model) override;
  void* modelUnit(const sModel* model) override;
  bool unitLockedInSession(void* unit) override;
  bool connectionLost() override;
  void toggleLock() override;
  void showVersions(HWND frame) override;
  void reviewChanges() override;
  void showSessions() override;
  pm::shell::RepositoryConnection connectionValues(void* repository) override;
  void connectionPassword(void* repository, std::string& out) override;
  int openStoredModel(const char* library, const char* model) override;
  CModelDisplayer* createModelDisplayer() override;
  CQNAbstractAppCallback* createAppCallback() override;
};

void InstallRepositoryCommands();

// Saving and closing a stored model: its repository path as its name, the
// binding dropped after a save to a file, the close of the repository
// integration (a model without a repository block as a file model), the
// release of its repository objects when it closes.
class RepositoryModels final : public pm::shell::ModelRepositoryHost {
 public:
  char* repositoryModelName(sModel* model) override;
  void detachFromRepository(sModel* model) override;
  int closeInRepository(sModel* model) override;
  void releaseRepository(sModel* model, int flag) override;
};
}  // namespace pm::repository
