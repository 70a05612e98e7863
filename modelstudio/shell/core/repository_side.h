#pragma once
// The main program's side of the repository user interface: its repository
// application object, the call-back mix-in, and the answers of the
// application object that switch repositories. The repository layer is
// reached through the call table RepositoryBaseCalls.
#include <string>

#include "platform/core/wintypes.h"
#include "repository/repocore/application.h"

namespace pm::shell {

using TVRRC = int;

// What the repository base and integration give the application object.
struct RepositoryBaseCalls {
  // The base's own SetCurrentRepository.
  TVRRC (*baseSetCurrent)(void* repository, void* session) = nullptr;
  void* (*currentRepository)() = nullptr;
  void (*setCurrentRepository)(void* repository) = nullptr;
  // Open models bound to a repository (count_repository_models).
  int (*countRepositoryModels)() = nullptr;
  // Closes them in list order (close_repository_models); false when one close was cancelled.
  bool (*closeRepositoryModels)() = nullptr;
  TVRRC (*sessionStart)(void* repository) = nullptr;
  TVRRC (*sessionResume)(void* session) = nullptr;
  // Whether a stored model of that id (flag 1: master id) is open.
  bool (*isRepositoryModelOpen)(long id, int flag) = nullptr;
};
void SetRepositoryBaseCalls(const RepositoryBaseCalls& calls);
RepositoryBaseCalls CurrentRepositoryBaseCalls();

TVRRC SetCurrentRepository(void* repository, void* session);

// The call-back interface the repository user interface finds on the
// application object.
class CAppCallBack {
 public:
  virtual ~CAppCallBack() = default;
  virtual bool CallBack1() { return false; }
  virtual bool CallBack2(void*) { return false; }
  virtual void CallBack3(void*) {}
  virtual void CallBack4(void*, void*) {}
  // Whether a model that came from the repository is open.
  virtual bool IsRepositoryModelOpen(long id, int flag) { return (void)id, (void)flag, false; }
};

// The main program's repository application object: the repository a
// session binds it to asks it which client it serves.
class CXVQNApplication : public CQNApplication {
 public:
  std::string GetApplicationName() override { return "Ardel"; }
  // The model file extension without the dot.
  const char* GetDefaultExtension() override { return "XV1"; }
  ~CXVQNApplication() override;
};

// "%0" is ignored; other texts go to the frame's status pane when the main
// window exists, then to the base.
bool StatusTextShown(const std::string& text);
// The text the status pane shows for a status text: a progress text of the
// repository layer ("%" and a number, "%100") as the percent it stands for
// ("100%"); any other text as it is.
std::string StatusPaneText(const std::string& text);

void ResetRepositorySide();

}  // namespace pm::shell
