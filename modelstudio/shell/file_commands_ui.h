#pragma once
// The main frame's model file commands with their dialogs: File New through
// the start-up dialog, File Open, the Open and Save As file dialogs, the
// recent-file commands, and the two requests of the model object API
// (kCmdObjectApiOpenNamedFile opens the file named by gs_newdiagname,
// kCmdObjectApiCreateModel creates a model of that name). InstallFileCommands registers them with
// the frame.
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/new_model.h"
#include "platform/core/wintypes.h"
#include "uiresources/command_ids.h"

class CArdel2App;
class CMainFrame;
class CMDIChildWnd;
struct sModel;

// The File Open dialog (filter 9010, folder "openpath", help kHelpFileOpen) and the
// chosen file opened by its extension. 1 when cancelled or handled, 0 when
// a model file was chosen and no diagram window is current afterwards.
int open_model_dialog();

// The Save As dialog for the model (help kHelpSaveAs; the extensions XV1, IDL and
// XML, else 13134). 1 when the model was written, 0 when the model is null,
// the dialog was cancelled or the write failed.
int save_model_as_dialog(sModel* model, int option);

namespace pm::shell {

// What File Open does with the active diagram window after opening, until
// the diagram window exists: makes the child's workspace current
// (activate_cww), removes its selection highlight (unhilite_selection).
class FileOpenHost {
 public:
  virtual ~FileOpenHost() = default;
  virtual void activateChild(CMDIChildWnd* child) = 0;
};

// The host without diagram windows: nothing is activated.
class NoFileOpenWindows : public FileOpenHost {
 public:
  void activateChild(CMDIChildWnd*) override {}
};

// The caller keeps the host; null puts the host without windows back.
void SetFileOpenHost(FileOpenHost* host);
FileOpenHost& CurrentFileOpenHost();

// A new model shown by the main frame and its docking explorer: the pointer
// tool and a new layout, the model in both trees with its context diagram
// selected and opened. The context diagram's window is the diagram
// windows' to open (they extend this host); here it is made without one.
class FrameNewModel : public NoNewModelWindows {
 public:
  void frameAfterNewModel() override;
  void explorerShowModel(sModel* model, int contextDiagram) override;
};

// Saving through the Save As dialog (save_model_as_dialog(model, 0)) and
// the application's recent-file list.
class FrameFileDialogs : public ModelFileDialogHost {
 public:
  int saveAsDialog(sModel* model) override;
  void addRecentFile(const char* path) override;
};

// File New (25200): the start-up dialog and what its answer asks for.
void OnFileNew(CMainFrame* frame);
// File Open (25201).
void OnFileOpen(pm::uiresources::CommandId id);
// kCmdObjectApiOpenNamedFile and kCmdObjectApiCreateModel of the model object API.
void OnModelApiOpen(pm::uiresources::CommandId id);
void OnModelApiCreate(pm::uiresources::CommandId id);
// The recent-file commands kCmdRecentFileFirst to kCmdRecentFileLast of the
// application.
BOOL OpenRecentFileCommand(CArdel2App& app, pm::uiresources::CommandId id);

// Registers the handlers above with the frame and fills the call tables of the
// Save As dialog, the recent files, autosave and the start-up openers.
void InstallFileCommands();
// Back to no File Open calls (tests).
void ResetFileCommandsUi();

}  // namespace pm::shell
