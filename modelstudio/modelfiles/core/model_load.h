#pragma once
// The main program's own load of a model file: the model file command, the
// repairs around the library's reader and the diagram windows of the loaded
// model (those the setting "winsonload" and the window limit allow), and
// the routine that opens the window of one diagram of the current model.
// The windows and the explorer are reached through the diagram window's
// page window host (modelstudio/diagramwin/core/page_window_host.h).
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/wintypes.h"

struct sModel;
struct sPage;

// OpenModelFile's success as 1, or 0.
int open_model_file(const char* path);

// The model-level repairs of a model just read (not yet in the model list)
// and its diagram windows; `active` comes in as -1 and goes out as the page
// marked current, `missing` is set when "winsonload" asked for windows that
// were not made. Always 1.
int repair_loaded_model(sModel* model, int* cursor, short revision, int* missing, int* active);
// Duplicate data usage rows, the damaged-arrow report and its deletion,
// the conversions of old revisions, the merge of duplicate arrows, and the
// activation of one diagram window. 0 when no page can be activated
// (message 13038 shown).
int repair_model_links(sModel* model, short revision, const int* missing, int active);

// Opens the MDI child of the diagram at index of the current model and
// answers its handle (null for a bad index or a type without a window).
HWND open_dgr_window(int index);

namespace pm::modelfiles {

// What opening a model file made: the model and the diagram window of its
// activated page (null when that page got none). No model: the load failed.
using OpenedModel = pm::shell::OpenedModel;
// Opens a native model file as a new model, repaired, in the model list as
// the current model and shown in its windows. On failure the user was told
// why and the current model and windows are as before.
OpenedModel OpenModelFile(const char* path);

// The scroll range of the next diagram window from a page's extent, each
// division cut toward zero.
struct ScrollLimits {
  int hmin, hmax, vmin, vmax;
};
ScrollLimits PageScrollLimits(const sPage& page);

// Gives the page at slot of the model its window by the page's type (0
// context, 1 decomposition, 2 node tree) for the pending workspace, and
// names it; the page's window handle, or null when none was made.
HWND OpenPageWindow(sModel* model, int slot);

// The diagram windows of a load: how many may be open at once before
// "winsonload" is ignored for the rest of a load.
inline constexpr int kMaxLoadWindows = 128;

// read_xvx_file (model, path): reads the model's linked exchange file of
// the data-modelling product again; on success the link goes. Default:
// none, the link stays.
using XvxFileReader = int (*)(sModel* model, const char* path);
void SetXvxFileReader(XvxFileReader reader);
// Runs the reader on the model's linked file; 0 without a reader (the link
// stays).
int ReadXvxFile(sModel* model, const char* path);

// open_dgr_window on a diagram of the model, which becomes current first.
void OpenDiagramWindowOf(sModel* model, int diagram);

// The diagram's window of the model brought to the front and made the
// current workspace, opened first when it has none; false when the slot is
// no diagram or no window could be opened.
bool ShowDiagramWindowOf(sModel* model, int diagram);

// Installs open_model_file as the shell's model opener and open_dgr_window
// as its diagram window opener (the window part adds the window calls).
void InstallModelFileOpeners();

// Call tables back to their defaults (tests).
void ResetModelLoad();

// The activation that ends a load, for a restored model: the page at
// active (none: -1) gets its window activated and the explorer its model.
// 0 when there is no such page (13038 shown).
int ActivateRestoredPage(sModel* model, bool missing, int active);

}  // namespace pm::modelfiles
