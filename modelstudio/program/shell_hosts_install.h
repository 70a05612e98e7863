#pragma once
// The application object's start-up and the main frame's close as the
// program answers them, over every subsystem it links.
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/repository/xv_registration.h"

namespace pm::program {

// The start-up: the five methodology objects registered (and their
// registry removed at exit), the drawing hooks before those of the layers
// below it (the arrows' swim-lane hooks, then the repository's model block
// hooks), the connection manager at start and the installation run's
// metadata dialogs; the repository's own steps are its layer's.
class ProgramStartup : public pm::shell::ChainedStartup {
 public:
  void registerMethodologyUI() override;
  void destroyMethodologyRegistry() override;
  void fillDrawingHooks() override;
  int connectDialog(HWND mainWindow) override;
  void installMetaData() override;
};

// The main frame's close: the built-in reports' lists freed, the models
// with a repository block released, the conversion layer shut down; the
// grid's drop-down lists keep the frame's activation.
class ProgramFrameShutdown : public pm::gridcells::GridFrameShutdown {
 public:
  void freeReportLists() override;
  void shutdownRepositoryConversion() override;
  void releaseModelOnExit(sModel* model) override;
};

// The dictionary merge: the merge engine's maps and merge, then the
// method tree of the main frame's explorer refreshed.
class ProgramDictionaryMerge : public pm::modelfiles::EngineDictionaryMerge {
 public:
  void refreshMethodTree() override;
};

// Hands the three over, the start-up over the arrows' and the repository's
// layers; after the grid cells', the model files', the arrows' and the
// repository integration's installers.
void InstallShellHosts();

}  // namespace pm::program
