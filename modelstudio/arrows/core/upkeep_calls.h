#pragma once
// What the page upkeep of the arrow code (workspaces, lanes, segment moves,
// box order) asks of the drawing code, the diagram editor, the dictionary
// editors and the window layer. The window part hands its host over at
// start-up (InstallArrows); until then DefaultUpkeep answers: the repaints
// and the explorer refresh do nothing, the lookups answer from the model,
// and the menu checks and window repaints do nothing.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "uiresources/command_ids.h"

namespace pm::arrows {

class UpkeepHost {
 public:
  virtual ~UpkeepHost() = default;
  // invalid_lrect (window, left, top, right, bottom): a rectangle in model
  // units repainted with erasing. Never asked without a window.
  virtual void invalidLrect(HWND window, LONG left, LONG top, LONG right, LONG bottom) = 0;
  // invalid_dab (model, window, box): the rectangle of a box repainted.
  virtual void invalidDab(sModel* model, HWND window, LONG box) = 0;
  // update_explorer_trees (): the explorer items of the current window.
  virtual void updateExplorerTrees() = 0;
  // get_net_name (workspace, net): the label text of a net.
  virtual std::string getNetName(_sCww* ww, LONG net) = 0;
  // find_audf (model, activity, UDP): position of the activity's value of
  // that UDP, -1 none.
  virtual int findAudf(sModel* model, int activity, int udf) = 0;
  // is_multisel_udf (model, UDP): non-zero for a multiple-selection UDP.
  virtual int isMultiselUdf(sModel* model, int udf) = 0;
  // The window layer: the main frame's menu check of a command, a whole
  // window invalidated (with erasing when asked) and updated at once (never
  // asked without a window), and whether the main frame has a model
  // explorer whose trees exist.
  virtual void setMenuCheck(pm::uiresources::CommandId command, BOOL check) = 0;
  virtual void invalidateWindow(HWND window, BOOL erase) = 0;
  virtual void updateWindow(HWND window) = 0;
  virtual bool explorerHasTrees() = 0;
};

// No repaint, no explorer refresh, no menu check; the lookups of the model
// (DefaultNetName, DefaultFindAudf, DefaultIsMultiselUdf); no explorer trees.
class DefaultUpkeep : public UpkeepHost {
 public:
  void invalidLrect(HWND, LONG, LONG, LONG, LONG) override {}
  void invalidDab(sModel*, HWND, LONG) override {}
  void updateExplorerTrees() override {}
  std::string getNetName(_sCww* ww, LONG net) override;
  int findAudf(sModel* model, int activity, int udf) override;
  int isMultiselUdf(sModel* model, int udf) override;
  void setMenuCheck(pm::uiresources::CommandId, BOOL) override {}
  void invalidateWindow(HWND, BOOL) override {}
  void updateWindow(HWND) override {}
  bool explorerHasTrees() override { return false; }
};

// The host is not owned; null puts DefaultUpkeep back.
void SetUpkeepHost(UpkeepHost* host);
UpkeepHost& CurrentUpkeepHost();
// The default host again, the sort keys emptied (tests).
void ResetArrowsState();

// The calls themselves, as the upkeep code makes them.
void invalid_lrect(HWND window, LONG left, LONG top, LONG right, LONG bottom);
void invalid_dab(sModel* model, HWND window, LONG box);
void update_explorer_trees();
std::string get_net_name(_sCww* ww, LONG net);
int find_audf(sModel* model, int activity, int udf);
int is_multisel_udf(sModel* model, int udf);
void SetMenuCheck(pm::uiresources::CommandId command, BOOL check);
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
