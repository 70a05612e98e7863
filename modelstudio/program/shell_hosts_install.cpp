// The program's start-up and frame-close hosts (see shell_hosts_install.h).
#include "modelstudio/program/shell_hosts_install.h"

#include "modelstudio/drawing/drawing_window_install.h"
#include "modelstudio/program/drawing_hosts_install.h"
#include "modelstudio/program/program_connect.h"
#include "modelstudio/propframework/core/methodology_registry.h"
#include "modelstudio/propframework/methodology_uis.h"
#include "modelstudio/reports/report_dialogs.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/startup_calls.h"
#include "repository/repodialogs/callback_entries.h"

namespace pm::program {

void ProgramStartup::registerMethodologyUI() { pm::propframework::RegisterMethodologyUIs(); }
void ProgramStartup::destroyMethodologyRegistry() { DestroyMethodologyRegistry(); }
// Order matters: drawing's own hooks and hosts go in first, then next() lets the layers below add
// theirs on top. Leaving out the next() call would cut those layers off.
void ProgramStartup::fillDrawingHooks() {
  pm::drawing::InstallDrawing();
  InstallDrawingHosts();
  next().fillDrawingHooks();
}
// Gives 1 only when the connection dialog returned 1 and a connection really exists, otherwise 0.
int ProgramStartup::connectDialog(HWND mainWindow) { return ConnectAtStart(mainWindow); }
// Installation mode: the repository manager, then the security manager.
void ProgramStartup::installMetaData() { QNCllbckDoInstallMetaData(); }

void ProgramFrameShutdown::freeReportLists() { pm::reports::FreeReportLists(); }
void ProgramFrameShutdown::shutdownRepositoryConversion() { terminate_conversion(); }
// Models without a repository block are skipped, as they have no repository objects to release.
void ProgramFrameShutdown::releaseModelOnExit(sModel* model) {
  if (ModelBlockOf(model) != nullptr) pm::repository::release_repository_objects_on_exit(model);
}

// Does nothing when the main frame has no explorer dock.
void ProgramDictionaryMerge::refreshMethodTree() {
  if (CDockExplorer* dock = pm::shell::MainDockExplorer()) dock->RefreshMethodTree();
}

void InstallShellHosts() {
  static ProgramStartup startup;
  // SetStartupHost returns the host it replaces, and chaining that one is what next() later
  // reaches. The arrows' and repository layers must therefore be installed before this runs.
  startup.chain(pm::shell::SetStartupHost(&startup));
  static ProgramFrameShutdown shutdown;
  pm::shell::SetFrameShutdownHost(&shutdown);
  static ProgramDictionaryMerge merge;
  pm::shell::SetDictionaryMergeHost(&merge);
}

}  // namespace pm::program
