#pragma once
// Model edits of the main program that keep the model explorer and the open
// windows in step with the process model library's create and delete
// functions; the decomposition moves of cut, paste and merge (border
// arrows, tunnel marks, call arrows); and the model's list of source data
// models.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/ucid.h"

class XVStatusString;

namespace pm::arrows {

// What the edits ask of the model explorer and the application.
class ModelEditHost {
 public:
  virtual ~ModelEditHost() = default;
  // CDockExplorer::AddDiagram (model, index) when the frame has an explorer.
  virtual void addExplorerDiagram(sModel* model, int diagram) = 0;
  // The application's status texts, null none.
  virtual const XVStatusString* statusStrings() = 0;
};
// No explorer, no status texts (a new model keeps the library's status).
class NoModelEditHost : public ModelEditHost {
 public:
  void addExplorerDiagram(sModel*, int) override {}
  const XVStatusString* statusStrings() override { return nullptr; }
};
// Installs the host; null puts NoModelEditHost back. The host must outlive
// its use.
void SetModelEditHost(ModelEditHost* host);
ModelEditHost& CurrentModelEditHost();
// The diagram added to the explorer's trees (nothing without an explorer).
void AddExplorerDiagram(sModel* model, int diagram);

}  // namespace pm::arrows

// Deletes the decompositions of activity `activity` shown on diagram
// `diagram`; an IDEF3 decomposition that another scenario of the same parent
// also shows is re-parented to that scenario instead.
void del_child_diagrams(sModel* model, int activity, int diagram);
// new_base_model, with the application's WORKING text as the model status.
void new_app_model(int number, BYTE meth);
int add_app_diagr(sModel* model, const sDiagr* diagram);
// new_base_diag, and the new diagram added to the explorer.
int new_app_diagram(sModel* model, int kind, int feo, BYTE meth);
void app_free_icom(sModel* model, int icom);
// Deletes the activity and takes it out of the explorer's method tree.
void app_del_activ(sModel* model, int activity);
// Selects the first call arrow leaving the activity (g_edittype 2,
// g_editidx); 1 found, 0 not.
int find_call_arrow(_sCww* ww, int activity);
// Tunnel marks on every border end without a tunnel style (never on the
// border end of a call arrow).
void tunnel_border_arrows(_sCww* ww);
// Tunnel marks on the ends at the activity's box without a tunnel style.
void tunnel_box_arrows(_sCww* ww, int activity);
// The cut diagrams of the model (types -5, -6) become decompositions again;
// parentless IDEF3 ones hang under `parent` (or the first cut one's parent).
void unmark_subtree_pages(sModel* model, int parent);
// For every border end of the decomposition in workspace `ww`, the arrow at
// its parent box where it is missing; the whole window is repainted.
void mk_border_segs(HWND window, _sCww* ww);
// Lays out every node tree of the model again, the organization charts too
// unless orgCharts is false (they show roles, which an edit of activities
// leaves as their user laid them out).
void relayout_node_trees(sModel* model, bool orgCharts = true);
// Deletes the link of the first vertical segment leaving the activity whose
// net draws the ICOM.
void del_box_vseg_link(_sCww* ww, int activity, int icom);
// The entry of the model's source data model list with the id, -1 none.
int find_tvmodel(sModel* model, PtUCObjectId id);
// The entry with the id (its name replaced by `name`, which it then owns),
// or a new entry with the id and `name` (owned). A new id whose name another
// entry has gives -1 without `warn`; with it, 11161 once per such entry and
// the entry is added.
int find_or_add_tvmodel(sModel* model, PtUCObjectId id, char* name, int warn);
// The status text WORKING of the application's status texts (null: none).
char* get_app_status_text(const XVStatusString* statuses);
