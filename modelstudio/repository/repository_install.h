#pragma once
// Puts the repository integration into the program's call tables: the
// model block hooks, the repository commands of the main frame, the close
// and save of attached models, the start-up's stored-model argument and the
// releases when the main frame closes; and hands RepositoryDialogs over.
#include "modelstudio/repository/xv_repository_ui.h"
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

void InstallRepositoryCommands();

// Saving and closing a stored model: its repository path as its name, the
// binding dropped after a save to a file, the close of the repository
// integration (a model without a repository block as a file model).
class RepositoryModels final : public pm::shell::ModelRepositoryHost {
 public:
  char* repositoryModelName(sModel* model) override;
  void detachFromRepository(sModel* model) override;
  int closeInRepository(sModel* model) override;
};
}  // namespace pm::repository
