#pragma once
// The main program's side of the repository user interface: its repository
// application object, the call-back mix-in, and the answers of the
// application object that switch repositories. The repository layer is
// reached through the RepositoryBaseHost.
#include <string>

#include "platform/core/wintypes.h"
#include "repository/repocore/application.h"

namespace pm::shell {

using TVRRC = int;

// What the repository base and integration give the application object.
class RepositoryBaseHost {
 public:
  virtual ~RepositoryBaseHost() = default;
  // The base's own SetCurrentRepository.
  virtual TVRRC baseSetCurrent(void* repository, void* session) = 0;
  virtual void* currentRepository() = 0;
  virtual void setCurrentRepository(void* repository) = 0;
  // Open models bound to a repository (count_repository_models).
  virtual int countRepositoryModels() = 0;
  // Closes them in list order (close_repository_models); false when one
  // close was cancelled.
  virtual bool closeRepositoryModels() = 0;
  virtual TVRRC sessionStart(void* repository) = 0;
  virtual TVRRC sessionResume(void* session) = 0;
  // Whether a stored model of that id (flag 1: master id) is open.
  virtual bool isRepositoryModelOpen(long id, int flag) = 0;
  // The access an open stored model of that master id has: 1 read-only, 2
  // update; 0 when none is open.
  virtual int repositoryModelAccess(long id) {
    (void)id;
    return 0;
  }
};

// No repository base: nothing is current, no model is bound to one, a
// session never starts (10) and a resume succeeds (0).
class NoRepositoryBase : public RepositoryBaseHost {
 public:
  TVRRC baseSetCurrent(void*, void*) override { return 0; }
  void* currentRepository() override { return nullptr; }
  void setCurrentRepository(void*) override {}
  int countRepositoryModels() override { return 0; }
  bool closeRepositoryModels() override { return true; }
  TVRRC sessionStart(void*) override { return 10; }
  TVRRC sessionResume(void*) override { return 0; }
  bool isRepositoryModelOpen(long, int) override { return false; }
};

// The caller keeps the host; null puts NoRepositoryBase back.
void SetRepositoryBaseHost(RepositoryBaseHost* host);
RepositoryBaseHost& CurrentRepositoryBaseHost();

// Switches the application's current repository through the host: the
// models of the old one are closed first (1 when a close was cancelled),
// then the session is started or resumed.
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

}  // namespace pm::shell
