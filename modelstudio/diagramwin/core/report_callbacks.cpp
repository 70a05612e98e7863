/*
 * Lets a report walk the diagrams a user chose and list what is drawn on them. GetDgrSelList saves
 * the current windows and keeps the chosen list in g_state. SetDiagramToCurrent then makes an
 * entry's window current and sets the scale g_prscl, after which the name and iterator functions
 * read the diagram through g_cww, and FreeDgrSelList puts the saved windows back. The activity and
 * arrow iterators need a start call that builds an order in g_state, so two walks of the same kind
 * cannot overlap; the box and role iterators carry their whole position in the argument.
 */
#include "modelstudio/diagramwin/core/report_callbacks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/diagramwin/core/diagram_metafiles.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

// The result is a new farzmalloc string that the caller frees, also for the fallback text, so both
// cases are released alike. A null from the allocation is passed on, and DisplayName turns it into
// an empty string.
char* RecordName(sModel* m, int id) {
  const char* name = nullptr;
  if (m && m->acts && id >= 0 && id < m->actslots) name = m->acts[id].name;
  const char* text = name && *name ? name : LoadMsgStr(kStrUnnamed);
  const size_t n = std::strlen(text ? text : "");
  char* out = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (out && text) std::memcpy(out, text, n + 1);
  return out;
}

DefaultReportDiagrams g_defaultDiagrams;
ReportDiagramHost* g_diagrams = &g_defaultDiagrams;
TextReportOutput g_textOutput;
ReportOutputHost* g_output = &g_textOutput;

// The callbacks' state between the designer's calls.
struct State {
  // list[0] is the count; entry i, from 1, has its diagram index at list[2 * i] and its scale in
  // percent at list[2 * i + 1]. Two entries thus fill elements 2 to 5, and list[1] is not read
  // here. The list is owned by this state and released with farzfree.
  int* list = nullptr;
  _sCww* saved_gp_cww = nullptr;
  _sCww* saved_g_cww = nullptr;
  bool saved = false;  // the windows above were saved by GetDgrSelList
  // Holds the diagram index of the entry made current, not its place in the list.
  int entry = -1;
  int output_type = 3;
  int sort_mode = 0;
  // Holds dab slots, or box numbers on a node tree; arrow_order holds net slots. An order lasts
  // from its start call until the next start or the closing call with -1.
  std::vector<int> activity_order;
  std::vector<int> arrow_order;
};
State g_state;

int ListCount() { return g_state.list ? g_state.list[0] : 0; }

std::string DisplayName(sModel* m, int id) {
  char* s = g_diagrams->actDisplayName(m, id);
  std::string out = s ? s : "";
  farzfree(s);
  return out;
}

// The header height of the current page in picture units.
int HeaderOf(const sPage* p) { return p->idefkit == 1 ? 88 : p->idefkit == 2 ? 22 : 0; }

// The header height enters y alone. With a header of 88 and a scale of 50, the point (10, 20)
// becomes x = 15 * 50 / 100 = 7 and y = 113 * 50 / 100 = 56, as integer division drops the
// fraction. Dividing first would turn scales under 100 into 0.
void ToPicture(const int* r, int rect[4]) {
  const int s = g_prscl;
  const int h = HeaderOf(g_cww->page);
  rect[0] = (r[0] + 5) * s / 100;
  rect[1] = (r[1] + h + 5) * s / 100;
  rect[2] = (r[2] + 5) * s / 100;
  rect[3] = (r[3] + h + 5) * s / 100;
}

// A non-null result also guarantees g_cww, its model and its page, so the iterators use those
// without testing them again.
sDiagr* CurrentEntry() {
  if (!g_cww || !g_cww->model || !g_cww->page || !g_cww->model->dgrs) return nullptr;
  sModel* m = g_cww->model;
  if (g_cww->dgrid < 0 || g_cww->dgrid >= m->dgrslots) return nullptr;
  return &m->dgrs[g_cww->dgrid];
}

// Tests that the id lies within the slots, not that the slot is in use.
bool IsActivity(const sModel* m, int id) { return m->acts && id >= 0 && id < m->actslots; }

std::string NameOr(const char* name, pm::uiresources::StringId untitled, int number) {
  if (name && *name) return name;
  const char* t = LoadMsgStr1d(untitled, number);
  return t ? t : "";
}

// The next position after p in an order; -1 at the end.
int NextInOrder(const std::vector<int>& order, int p, bool (*ok)(int)) {
  size_t i = 0;
  if (p >= 0) {
    // A position missing from the order ends the walk instead of restarting it. With the order {4,
    // 1, 3}, p = 1 resumes at 3 and p = 2 gives -1.
    auto it = std::find(order.begin(), order.end(), p);
    if (it == order.end()) return -1;
    i = static_cast<size_t>(it - order.begin()) + 1;
  }
  // The test runs at each step and not just when the order is built, so an arrow removed since
  // then is passed over.
  for (; i < order.size(); ++i)
    if (ok(order[i])) return order[i];
  return -1;
}

// Depth first from node 0: each node's children at the next level in their
// stored order.
void CollectTreeOrder(const sNtree* t, int node, std::vector<int>& out, int depth) {
  if (depth > t->nboxes) return;  // a parent cycle in a damaged table
  out.push_back(node);
  // The test i != node keeps a node that is its own parent from being collected again. With the
  // parents {-1, 0, 0, 1} the order becomes 0, 1, 3, 2.
  for (int i = 0; i < t->nboxes; ++i)
    if (i != node && t->boxes[i].parent == node) CollectTreeOrder(t, i, out, depth + 1);
}

bool ArrowPasses(int net) {
  sDiagr* e = CurrentEntry();
  if (!e) return false;
  const sPage* p = g_cww->page;
  if (!p->nets || net < 0 || net >= p->netslots) return false;
  const sNet& n = p->nets[net];
  if (!n.inuse || n.icom < 0) return false;
  return !(e->meth == kMethSwimLane && IsSwimLaneLabel(*p, n));
}

// The box iterators behind the data store, external, referent and junction
// iterators: kind 7 stands for any junction.
int IterateDiagramBoxes(int p, std::string* name, int rect[4], int kind) {
  if (p < -1) return -1;
  const sPage* page = g_cww->page;
  sModel* m = g_cww->model;
  // The scan begins at ndabs, as the slots below it are those the activity iterator lists on
  // diagrams other than node trees. With ndabs 6 a start call looks at slot 6 first, and a
  // returned position of 8 resumes at 9.
  for (int i = p < 0 ? page->ndabs : p + 1; i < page->dabslots; ++i) {
    const sDab& d = page->dabs[i];
    if (!d.inuse || d.actid < 0 || !IsActivity(m, d.actid)) continue;
    int obj = d.actid;
    const BYTE own = m->acts[obj].boxtype;
    // A box of type 4 to 6 that refers to a valid record is listed as that record: type and name
    // come from the target, the rectangle still from the box on this page. One reference is
    // followed, not a chain.
    if (own >= 4 && own <= 6 && IsActivity(m, m->acts[obj].xref)) obj = m->acts[obj].xref;
    const BYTE t = m->acts[obj].boxtype;
    const bool counts = kind == 7 ? (t >= 7 && t <= 11) : t == kind;
    if (!counts) continue;
    if (name) *name = DisplayName(m, obj);
    if (rect) ToPicture(d.rect, rect);
    return i;
  }
  return -1;
}

// The dfd flag picks the methods the diagram must have: DFD when set, otherwise IDEF3 or swim
// lane. On other diagrams the walk ends at once with -1, so a report may call these iterators
// whatever diagram is current.
int BoxIter(int p, std::string* name, int rect[4], int kind, bool dfd) {
  sDiagr* e = CurrentEntry();
  if (!e || (e->kind != kDiagContext && e->kind != kDiagDecomposition)) return -1;
  const bool method =
      dfd ? e->meth == kMethDfd : (e->meth == kMethIdef3 || e->meth == kMethSwimLane);
  if (!method) return -1;
  return IterateDiagramBoxes(p, name, rect, kind);
}

}  // namespace

int CurrentReportEntry() { return g_state.entry; }
int LastReportOutputType() { return g_state.output_type; }
const int* ReportSelectionList() { return g_state.list; }

char* DefaultReportDiagrams::actDisplayName(sModel* model, int activity) {
  return RecordName(model, activity);
}

// g_diagrams never becomes null this way, so calls through it need no test. A host has to stay
// alive until it is replaced here.
void SetReportDiagramHost(ReportDiagramHost* host) {
  g_diagrams = host ? host : &g_defaultDiagrams;
}
ReportDiagramHost& CurrentReportDiagramHost() { return *g_diagrams; }
void SetReportOutputHost(ReportOutputHost* host) { g_output = host ? host : &g_textOutput; }
ReportOutputHost& CurrentReportOutputHost() { return *g_output; }

void ResetReportCallbacks() {
  SetReportDiagramHost(nullptr);
  SetReportOutputHost(nullptr);
  // State does not free the list itself, so this must happen before the assignment below
  // overwrites the pointer.
  if (g_state.list) farzfree(g_state.list);
  g_state = State{};
}

}  // namespace pm::diagramwin

using namespace pm::diagramwin;

int GetDgrSelList(int mode) {
  // The windows are saved before the dialog runs, so that the cancel path can restore them through
  // FreeDgrSelList.
  g_state.saved_gp_cww = gp_cww;
  g_state.saved_g_cww = g_cww;
  g_state.saved = true;
  if (g_prjobmode > 2) g_prjobmode = 1;
  if (g_state.list) g_state.list = static_cast<int*>(farzfree(g_state.list));
  int* list = nullptr;
  ++g_inadialog;
  g_helpid = kHelpDiagramSelectionScaling;
  const bool ok = g_diagrams->runSelectionDialog(mode, &list);
  // The count is kept from falling below 0 in case it was cleared while the dialog ran.
  g_inadialog = std::max(0, g_inadialog - 1);
  g_helpid = kHelpNone;
  if (!ok) {
    // A list handed back with a cancel is not yet in g_state, so FreeDgrSelList would not release
    // it.
    if (list) farzfree(list);
    FreeDgrSelList(1);
    return 0;
  }
  g_state.list = list;
  return ListCount();
}

// Flag 0 puts the windows back but keeps the list and the saved pointers, so further entries can
// still be made current. A non-zero flag ends the session, and a second call then leaves the
// windows alone.
void FreeDgrSelList(int flag) {
  if (flag) g_printing = 0;
  // Only windows that GetDgrSelList saved are put back: a picture of the
  // current diagram releases a list it never asked for, and must leave the
  // current window as it is.
  if (g_state.saved) {
    gp_cww = g_state.saved_gp_cww;
    if (gp_cww) pm::drawing::activate_cww();
    // g_cww is assigned after activate_cww, so the saved value is what remains whatever the
    // activation set.
    g_cww = g_state.saved_g_cww;
  }
  if (flag) g_state.saved = false;
  if (flag && g_state.list) g_state.list = static_cast<int*>(farzfree(g_state.list));
  g_state.entry = -1;
}

int SetDiagramToCurrent(int i) {
  if (i < 1 || i > ListCount()) {
    g_state.entry = -1;
    return -1;
  }
  const int d = g_state.list[2 * i];
  if (d >= 0) {
    // A scale of 0 would collapse the rectangles of ToPicture to a point and a negative one would
    // mirror them, so 1 is the least.
    g_prscl = std::max(1, g_state.list[2 * i + 1]);
    sModel* m = g_cww ? g_cww->model : gp_cm;
    if (m && m->dgrs && d < m->dgrslots && m->dgrs[d].ww) {
      gp_cww = m->dgrs[d].ww;
      pm::drawing::activate_cww();
    }
  }
  g_state.entry = d;
  return d;
}

std::string GetCurrentDiagramName() {
  sDiagr* e = CurrentEntry();
  if (!e) return {};
  char* no = mk_dgr_no(g_cww->model, g_cww->dgrid);
  char* name = mk_dgr_name(e);
  // The space between number and name stays even when one of them is missing.
  std::string out = std::string(no ? no : "") + " " + (name ? name : "");
  farzfree(no);
  farzfree(name);
  return out;
}

int GetBitmapForDiagram(int i, const char* folder, int n) {
  const int d = SetDiagramToCurrent(i);
  if (d == -1) return 0;
  const int result = GetCurrentDiagAsBitmap(folder, n);
  // The entry is set again because a FreeDgrSelList call made while the picture is drawn leaves it
  // at -1.
  g_state.entry = d;
  return result;
}

HENHMETAFILE GetEnhMetaFileForDiagram(int i, int* scale) {
  const int d = SetDiagramToCurrent(i);
  if (d == -1) return nullptr;
  // The caller gets the scale as listed, while g_prscl holds it raised to at least 1.
  if (scale) *scale = g_state.list[2 * i + 1];
  HENHMETAFILE emf = GetCurrentDiagAsMetaFile();
  g_state.entry = d;
  return emf;
}

int GetCurrentDiagActivityIter(int p, std::string* name, int rect[4]) {
  sDiagr* e = CurrentEntry();
  if (!e) return -1;
  sModel* m = g_cww->model;
  const sPage* page = g_cww->page;
  const bool tree = e->kind == kDiagNodeTree;
  if (tree && e->meth == kMethOrgChart) return -1;  // its boxes are the roles'
  if (p == -1) {
    g_state.activity_order.clear();
    return -1;
  }
  if (p < -4) return -1;
  if (p <= -2) {
    // -2 sorts by name (mode 1), -3 walks a node tree depth first (mode 2) and -4 keeps the stored
    // order (mode 3). On a diagram that is not a node tree -3 gives the stored order too.
    g_state.sort_mode = p == -4 ? 3 : p == -3 ? 2 : 1;
    auto& order = g_state.activity_order;
    order.clear();
    if (!tree) {
      for (int i = 0; i < page->ndabs && i < page->dabslots; ++i) order.push_back(i);
    } else if (page->ntree && page->ntree->boxes) {
      const sNtree* t = page->ntree;
      if (g_state.sort_mode == 2 && t->numlevels > 0 && t->nboxes > 0)
        CollectTreeOrder(t, 0, order, 0);
      else
        for (int i = 0; i < t->nboxes; ++i) order.push_back(i);
    }
    if (g_state.sort_mode == 1) {
      // compare_activity_names / compare_node_names: unnamed objects as
      // "Untitled Object <position>", blanks skipped, case ignored.
      auto act_of = [&](int pos) {
        return tree ? page->ntree->boxes[pos].rrgref : page->dabs[pos].actid;
      };
      auto key = [&](int pos) {
        const int a = act_of(pos);
        return NameOr(IsActivity(m, a) ? m->acts[a].name : nullptr, kStrUntitledObject, pos);
      };
      // The sort is stable, so objects with equal names keep the order of their positions. It
      // compares the records' own names, while the name handed out below is the host's display
      // name.
      std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return skipwhitecmpi(key(x).c_str(), key(y).c_str()) < 0;
      });
    }
    // From here -1 means before the first position, not the closing call, so a start call already
    // returns the first object.
    p = -1;
  }
  // NextInOrder takes a plain function pointer, so this lambda cannot capture and reads the page
  // through g_cww again.
  static bool (*has_activity)(int) = [](int pos) {
    const sPage* pg = g_cww->page;
    const int a = pg->ntree && CurrentEntry()->kind == kDiagNodeTree ? pg->ntree->boxes[pos].rrgref
                                                                     : pg->dabs[pos].actid;
    return a >= 0;
  };
  const int next = NextInOrder(g_state.activity_order, p, has_activity);
  if (next < 0) return -1;
  const int* r = tree ? page->ntree->boxes[next].rect : page->dabs[next].rect;
  const int a = tree ? page->ntree->boxes[next].rrgref : page->dabs[next].actid;
  if (name) *name = DisplayName(m, a);
  if (rect) ToPicture(r, rect);
  return next;
}

int GetCurrentDiagArrowIter(int p, std::string* name, int rect[4]) {
  sDiagr* e = CurrentEntry();
  if (!e || e->kind == kDiagNodeTree) return -1;
  sModel* m = g_cww->model;
  const sPage* page = g_cww->page;
  if (p == -1) {
    g_state.arrow_order.clear();
    return -1;
  }
  if (p < -2) return -1;
  if (p == -2) {
    // The output type is read once, at the start of a walk, and stays available through
    // LastReportOutputType.
    g_state.output_type = g_output->outputType();
    auto& order = g_state.arrow_order;
    order.clear();
    for (int n = 0; n < page->nnets && n < page->netslots; ++n) {
      if (!ArrowPasses(n)) continue;
      // With nets 2, 5 and 9 all of icom 7, output type 1 lists all three, and another type lists
      // net 2 alone, the lowest slot.
      const int icom = page->nets[n].icom;
      // Other outputs than HTML list each model arrow once.
      if (g_state.output_type != 1 && std::any_of(order.begin(), order.end(), [&](int taken) {
            return page->nets[taken].icom == icom;
          }))
        continue;
      order.push_back(n);
    }
    auto key = [&](int net) {
      const int icom = page->nets[net].icom;
      const char* nm = m->icoms && icom < m->icomslots ? m->icoms[icom].name : nullptr;
      return NameOr(nm, kStrUntitledArrow, icom);
    };
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
      return skipwhitecmpi(key(x).c_str(), key(y).c_str()) < 0;
    });
    p = -1;
  }
  const int next = NextInOrder(g_state.arrow_order, p, ArrowPasses);
  if (next < 0) return -1;
  const sNet& n = page->nets[next];
  // An unnamed arrow gives an empty string here, although it was sorted under its untitled text.
  if (name)
    *name = m->icoms && n.icom < m->icomslots && m->icoms[n.icom].name ? m->icoms[n.icom].name : "";
  if (rect) ToPicture(n.lab_rect, rect);
  return next;
}

int GetCurrentDiagDataStoreIter(int p, std::string* name, int rect[4]) {
  return BoxIter(p, name, rect, 4, true);
}
int GetCurrentDiagExternalIter(int p, std::string* name, int rect[4]) {
  return BoxIter(p, name, rect, 5, true);
}
int GetCurrentDiagReferentIter(int p, std::string* name, int rect[4]) {
  return BoxIter(p, name, rect, 6, false);
}
int GetCurrentDiagJunctionIter(int p, std::string* name, int rect[4]) {
  return BoxIter(p, name, rect, 7, false);
}

int GetCurrentDiagRoleIter(int p, std::string* name, int rect[4]) {
  sDiagr* e = CurrentEntry();
  if (!e || e->kind != kDiagNodeTree || e->meth != kMethOrgChart) return -1;
  if (p < -1) return -1;
  const sNtree* t = g_cww->page->ntree;
  if (!t || !t->boxes) return -1;
  // The position is the box number, so -1 starts at box 0; boxes that refer to no role are passed
  // over.
  for (int i = p + 1; i < t->nboxes && i < t->boxslots; ++i) {
    if (t->boxes[i].rrgref < 0) continue;
    // The name handed out is the role's reference number as decimal text, not a title.
    if (name) *name = std::to_string(t->boxes[i].rrgref);
    if (rect) ToPicture(t->boxes[i].rect, rect);
    return i;
  }
  return -1;
}
