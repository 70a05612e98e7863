#pragma once
// Saving, closing and renaming whole models for the commands of the main
// program, and the look-ups they share.
// The repository side is reached through the ModelRepositoryHost, the Save
// As dialog and the recent-file list through the ModelFileDialogHost.
#include "platform/core/wintypes.h"
#include "procdata/core/workspace_diagram.h"

struct sModel;
struct sDiagr;
struct _sCww;

namespace pm::shell {

// What saving a model asks of the file commands' windows.
class ModelFileDialogHost {
 public:
  virtual ~ModelFileDialogHost() = default;
  // save_model_as_dialog(model, 0): 1 when the dialog saved the model.
  virtual int saveAsDialog(sModel* model) = 0;
  // The frame's recent-file list.
  virtual void addRecentFile(const char* path) = 0;
};

// The host without windows: no Save As dialog, no recent files.
class NoModelFileDialogs : public ModelFileDialogHost {
 public:
  int saveAsDialog(sModel*) override { return 0; }
  void addRecentFile(const char*) override {}
};

// What saving and closing a model asks of the repository integration.
class ModelRepositoryHost {
 public:
  virtual ~ModelRepositoryHost() = default;
  // get_repository_model_name: a new heap text (farzfree) or null.
  virtual char* repositoryModelName(sModel* model) = 0;
  // detach_model_from_repository.
  virtual void detachFromRepository(sModel* model) = 0;
  // close_model_in_repository(model, 0, 0, 2): 2 when the close was cancelled.
  virtual int closeInRepository(sModel* model) = 0;
  // release_model_repository(model, flag): what the closing model holds in
  // the repository is let go.
  virtual void releaseRepository(sModel* model, int flag) = 0;
};

// The host without the repository: no repository name, nothing to detach
// or release, every model closes as a file model (CloseFileModel).
class NoModelRepository : public ModelRepositoryHost {
 public:
  char* repositoryModelName(sModel*) override { return nullptr; }
  void detachFromRepository(sModel*) override {}
  int closeInRepository(sModel* model) override;
  void releaseRepository(sModel*, int) override {}
};

// The caller keeps each host; null puts the host without windows or
// repository back.
void SetModelFileDialogHost(ModelFileDialogHost* host);
ModelFileDialogHost& CurrentModelFileDialogHost();
// Whether the windows' host is installed: without it there is no Save As
// dialog, and nothing saves a model that has no file.
bool HasModelFileDialogs();
void SetModelRepositoryHost(ModelRepositoryHost* host);
ModelRepositoryHost& CurrentModelRepositoryHost();
// Back to the defaults (these hosts, those of model_window_hosts.h, the
// explorer host and the box-shape call).
void ResetModelUtils();

// Saves the model to its file, or through the Save As dialog when saveAs is
// set or it has no file name. 1 when the model is on the disk; 0 when the
// dialog did not save or the write failed (the writer reported it). Only a
// saved model is added to the recent files and loses its repository binding.
int save_model(sModel* model, int saveAs);

// TRUE for a null model, or when the repository integration closed the
// model and it has really left the list of open models. Without the
// repository integration the model is closed as a file model.
BOOL close_model_checked(sModel* model);

// Closes a model that lives in a file: a changed one is offered for saving
// first (10339 with its file, 10340 without; Yes saves, No discards).
// 2 when the close was cancelled or the save did not reach the disk, which
// leaves the model open; 0 when it was closed.
int CloseFileModel(sModel* model);

// The model of the current window (g_cww), or null without one.
sModel* get_current_model();

// The diagram of a window workspace: the model library's.
using ::WorkspaceDiagram;

// Whether the model is in the list of open models.
bool IsModelOpen(const sModel* model);

// What closing a model and a bulk edit of one ask of the model explorer of
// the main frame, and the item of a renamed model. Renamed, added and
// removed activities and diagrams reach the explorer's trees and the title
// bars through the model-change notifier instead.
class ModelExplorerHost {
 public:
  virtual ~ModelExplorerHost() = default;
  // Whether the frame has an explorer.
  virtual bool explorerExists() = 0;
  // The explorer holds its repainting from suspendUpdates to resumeUpdates
  // (while the model's windows close one after another).
  virtual void suspendUpdates() = 0;
  virtual void resumeUpdates() = 0;
  // Both trees select the diagram of the model.
  virtual void selectDiagram(sModel* model, int page) = 0;
  // The model's item in both trees shows the model's new name.
  virtual void renameModelItems(sModel* model) = 0;
};

// The host without an explorer: none exists and every call does nothing.
class NoModelExplorer : public ModelExplorerHost {
 public:
  bool explorerExists() override { return false; }
  void suspendUpdates() override {}
  void resumeUpdates() override {}
  void selectDiagram(sModel*, int) override {}
  void renameModelItems(sModel*) override {}
};

// The caller keeps the host; null puts the host without an explorer back.
void SetModelExplorerHost(ModelExplorerHost* host);
ModelExplorerHost& CurrentModelExplorerHost();

// Closes the model and every window of it, frees it and picks the next
// current model; flag goes to the repository integration. Null does nothing.
void close_model(sModel* model, int flag);

// Selects the activity's box in the diagram of the current window and
// draws it selected (go to activity).
void select_activity_box(HWND window, int actid);

// With box-name fitting 1: the new name of the activity's box on the page,
// word-wrapped to the box (the name passed in is then freed); otherwise the
// name itself.
char* rename_box_wrapped(int page, int actid, char* name);

// With box-name fitting 2: the activity's box on the page is resized to
// its name and its arrows spread again.
void refit_box_after_rename(int page, int actid);

// Renames an activity of the current model (it takes the text over); the
// titles of the diagrams named after it go back to the activity's name. The
// activity and those diagrams are reported renamed to the model-change
// observers (the explorer's items and the title bars follow). Answers the
// activity's name.
char* set_activity_name(int activity, char* name);

// Sets the title of a page of the current model (-10 - index for -10 or
// less); null resets it to the parent activity's name. The diagram is
// reported renamed to the model-change observers. Answers the title.
char* set_diagram_title(int pageId, char* title);

// The name a diagram is shown under: a new heap text (farzfree).
char* get_diagram_display_name(const sModel* model, int page, int pipes);

}  // namespace pm::shell
