#pragma once
// What the application object's start-up and exit ask of the subsystems
// around it: the methodology registry, the drawing hooks, the repository
// base and its connection dialog. The program installs its StartupHost
// once before the application object starts; without one the defaults
// below hold (nothing registered, no connection, the application object's
// own repository start and exit).
#include "platform/core/wintypes.h"

namespace pm::shell {

class StartupHost {
 public:
  virtual ~StartupHost() = default;
  // Registration of the methodology objects of the five diagram kinds, and
  // their removal at exit.
  virtual void registerMethodologyUI() = 0;
  virtual void destroyMethodologyRegistry() = 0;
  // The drawing, routing and special-kind hooks of the library (nineteen
  // hooks minus the four the shell answers itself).
  virtual void fillDrawingHooks() = 0;
  // The repository base: start, semantics registration with the bridge,
  // connection dialog (1 when connected), metadata installation, whether a
  // repository is current, shut-down.
  virtual BOOL repositoryInitInstance() = 0;
  virtual bool registerRepositorySemantics() = 0;
  virtual int connectDialog(HWND mainWindow) = 0;
  virtual void installMetaData() = 0;
  virtual bool hasCurrentRepository() = 0;
  virtual void repositoryExit() = 0;
  // The repository layer's application info: the client build number.
  virtual void setClientBuildNumber(UINT build) = 0;
};

// The start-up without the other subsystems: nothing registered or filled,
// semantics registered, never connected; the repository start, current
// repository and exit are the application object's, the build number goes
// to the repository layer's application info.
class DefaultStartup : public StartupHost {
 public:
  void registerMethodologyUI() override {}
  void destroyMethodologyRegistry() override {}
  void fillDrawingHooks() override {}
  BOOL repositoryInitInstance() override;
  bool registerRepositorySemantics() override { return true; }
  int connectDialog(HWND) override { return 0; }
  void installMetaData() override {}
  bool hasCurrentRepository() override;
  void repositoryExit() override;
  void setClientBuildNumber(UINT build) override;
};

// One subsystem's start-up steps over the host installed before it
// (chain), which answers every step the subsystem leaves alone; a step the
// subsystem adds to calls the chained host's step itself (next()). Each
// library's installer puts its own layer over what was there, so a
// library's test binary gets that layer alone and the program gets them
// all, in the order its installers run.
class ChainedStartup : public StartupHost {
 public:
  void registerMethodologyUI() override { next_->registerMethodologyUI(); }
  void destroyMethodologyRegistry() override { next_->destroyMethodologyRegistry(); }
  void fillDrawingHooks() override { next_->fillDrawingHooks(); }
  BOOL repositoryInitInstance() override { return next_->repositoryInitInstance(); }
  bool registerRepositorySemantics() override { return next_->registerRepositorySemantics(); }
  int connectDialog(HWND mainWindow) override { return next_->connectDialog(mainWindow); }
  void installMetaData() override { next_->installMetaData(); }
  bool hasCurrentRepository() override { return next_->hasCurrentRepository(); }
  void repositoryExit() override { next_->repositoryExit(); }
  void setClientBuildNumber(UINT build) override { next_->setClientBuildNumber(build); }
  // The layer installed again over itself keeps the host it had.
  void chain(StartupHost& next) {
    if (&next != this) next_ = &next;
  }

 protected:
  StartupHost& next() { return *next_; }

 private:
  DefaultStartup none_;
  StartupHost* next_ = &none_;
};

// The build number the program gives the repository layer.
inline constexpr UINT kClientBuildNumber = 1115;
// The caller keeps the host; null puts DefaultStartup back. Answers the
// host it replaces.
StartupHost& SetStartupHost(StartupHost* host);
StartupHost& CurrentStartupHost();

}  // namespace pm::shell
