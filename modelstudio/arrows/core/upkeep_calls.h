#pragma once
// What the page upkeep of the arrow code (workspaces, lanes, segment moves,
// box order) asks of the drawing code, the diagram editor, the dictionary
// editors and the window layer. Each call has a default: the repaints and
// the explorer refresh do nothing, the lookups answer from the model, and the
// menu checks and window repaints do nothing until the window part fills
// them (InstallArrows).
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::arrows {

struct UpkeepCalls {
  // invalid_lrect (window, left, top, right, bottom): a rectangle in model
  // units repainted with erasing; nothing without a window.
  std::function<void(HWND, LONG, LONG, LONG, LONG)> invalidLrect;
  // invalid_dab (model, window, box): the rectangle of a box repainted.
  std::function<void(sModel*, HWND, LONG)> invalidDab;
  // update_explorer_trees (): the explorer items of the current window.
  std::function<void()> updateExplorerTrees;
  // get_net_name (workspace, net): the label text of a net.
  std::function<std::string(_sCww*, LONG)> getNetName;
  // find_audf (model, activity, UDP): position of the activity's value of
  // that UDP, -1 none.
  std::function<int(sModel*, int, int)> findAudf;
  // is_multisel_udf (model, UDP): non-zero for a multiple-selection UDP.
  std::function<int(sModel*, int)> isMultiselUdf;

  // The window layer: the main frame's menu check of a command
  // (CMainFrame::SetMenuCheck on the frame's menu), a whole window
  // invalidated (with erasing when asked) and updated at once, and whether
  // the main frame has a model explorer whose trees exist.
  std::function<void(UINT, BOOL)> setMenuCheck;
  std::function<void(HWND, BOOL)> invalidateWindow;
  std::function<void(HWND)> updateWindow;
  std::function<bool()> explorerHasTrees;
};

// Stores the calls; an empty entry keeps that call's default.
void SetUpkeepCalls(const UpkeepCalls& calls);
const UpkeepCalls& CurrentUpkeepCalls();
// The defaults again, the sort keys emptied (tests).
void ResetArrowsState();

// The calls themselves, as the upkeep code makes them.
void invalid_lrect(HWND window, LONG left, LONG top, LONG right, LONG bottom);
void invalid_dab(sModel* model, HWND window, LONG box);
void update_explorer_trees();
std::string get_net_name(_sCww* ww, LONG net);
int find_audf(sModel* model, int activity, int udf);
int is_multisel_udf(sModel* model, int udf);
void SetMenuCheck(UINT command, BOOL check);
void InvalidateWindow(HWND window, BOOL erase);
void UpdateDiagramWindow(HWND window);
bool ExplorerHasTrees();

// The default lookups.
std::string DefaultNetName(_sCww* ww, LONG net);
int DefaultFindAudf(sModel* model, int activity, int udf);
int DefaultIsMultiselUdf(sModel* model, int udf);

// A workspace standing for a diagram that has no window: its page, model,
// diagram array and index, the rest zero.
_sCww TemporaryWorkspace(sDiagr* diagram);
// The index of a diagram entry in its model's array, -1 when it is none.
int DiagramIndex(const sDiagr* diagram);

}  // namespace pm::arrows
