#pragma once
// Calls of the start-up into subsystems that are not built yet. Each has
// the least sensible default; docs/SEAMS.md lists them.
#include <string>

#include "platform/core/wintypes.h"

namespace pm::shell {

struct StartupCalls {
  // Registration of the methodology objects of the five diagram kinds.
  void (*registerMethodologyUI)() = nullptr;
  void (*destroyMethodologyRegistry)() = nullptr;
  // The drawing, routing and special-kind hooks of the library (nineteen
  // hooks minus the four the shell answers itself).
  void (*fillDrawingHooks)() = nullptr;
  // The repository base: start, fonts, connection dialog, metadata
  // installation, shut-down; semantics registration with the bridge.
  BOOL (*repositoryInitInstance)() = nullptr;
  bool (*registerRepositorySemantics)() = nullptr;
  int (*connectDialog)(HWND mainWindow) = nullptr;  // 1 when connected
  void (*installMetaData)() = nullptr;
  bool (*hasCurrentRepository)() = nullptr;
  void (*repositoryExit)() = nullptr;
  // The model files already open: true when one has this file name.
  bool (*isFileOpen)(const std::string& path) = nullptr;
  // The repository layer's application info: the client build number
  // (by default AppInfo()->SetClientBuildNumber).
  void (*setClientBuildNumber)(UINT build) = nullptr;
};
// The build number the program gives the repository layer.
inline constexpr UINT kClientBuildNumber = 1115;
void SetStartupCalls(const StartupCalls& calls);
StartupCalls CurrentStartupCalls();
void ResetStartupCalls();

}  // namespace pm::shell
