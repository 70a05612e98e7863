/*
 * Passes the editor's highlight, repaint and re-route calls to one replaceable host, and supplies
 * the default host that works on the page's state bytes alone. The global functions at the end
 * look up the current host on each call, so a newly installed host takes effect at once. Page-wide
 * passes can set up a ScopedLinkIndex, which SetLinkState then uses in place of scanning the
 * segment tables.
 */
#include "modelstudio/diagramwin/core/editor_calls.h"

#include "modelstudio/diagramwin/core/link_reroute.h"
#include "modelstudio/diagramwin/core/link_split.h"
#include "platform/core/messages.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

DefaultEditorHost g_defaultHost;
// Never null: SetEditorHost turns null into the default host.
EditorHost* g_host = &g_defaultHost;

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

// Points into the innermost living ScopedLinkIndex and owns nothing; null makes SetLinkState scan
// the tables.
const LinkIndex* s_index = nullptr;

// Counting sort of the segment indexes by link.
template <typename Seg>
void Bucket(const Seg* segs, int count, int links, std::vector<int>& start, std::vector<int>& out) {
  // Link l ends up with out[start[l]] to out[start[l + 1] - 1]. With 3 links and segments of links
  // 2, 0, 2, -1, the counts 0, 1, 0, 2 sum to 0, 1, 1, 3 and out becomes 1, 0, 2: link 1 is empty
  // and the segment without a link is left out.
  start.assign(static_cast<std::size_t>(links) + 1, 0);
  for (int i = 0; segs && i < count; ++i)
    if (segs[i].lnk >= 0 && segs[i].lnk < links) ++start[segs[i].lnk + 1];
  for (int l = 0; l < links; ++l) start[l + 1] += start[l];
  out.assign(start[links], 0);
  // A separate set of write positions, because start must keep the bounds that Segs reads later.
  std::vector<int> next(start.begin(), start.end() - 1);
  for (int i = 0; segs && i < count; ++i)
    if (segs[i].lnk >= 0 && segs[i].lnk < links) out[next[segs[i].lnk]++] = i;
}

bool NodeTreePage() {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  return d && d->kind == kDiagNodeTree;
}

// The state bytes of a link and its segments, as the drawing keeps them.
void SetLinkState(int link, int state) {
  sPage* p = Page();
  if (!p || !p->links || link < 0 || link >= p->linkslots || NodeTreePage()) return;
  // Only normal (1) and highlighted (3) are taken. A link slot or segment whose state is 0 stays
  // free, as writing a state there would bring it back to life.
  if (state != 1 && state != 3) return;
  sNlink& l = p->links[link];
  if (!l.inuse) return;
  l.inuse = static_cast<BYTE>(state);
  // The index holds segment numbers of the page it was built from, while the writes go to the
  // current page, so both must be the same page.
  if (s_index) {
    int n = 0;
    const int* h = s_index->Segs(true, link, &n);
    for (int i = 0; i < n; ++i)
      if (p->hsegs[h[i]].live != 0) p->hsegs[h[i]].live = static_cast<BYTE>(state);
    const int* v = s_index->Segs(false, link, &n);
    for (int i = 0; i < n; ++i)
      if (p->vsegs[v[i]].live != 0) p->vsegs[v[i]].live = static_cast<BYTE>(state);
    return;
  }
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    sHseg& s = p->hsegs[i];
    if (s.lnk == link && s.live != 0 && s.live != state) s.live = static_cast<BYTE>(state);
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    sVseg& s = p->vsegs[i];
    if (s.lnk == link && s.live != 0 && s.live != state) s.live = static_cast<BYTE>(state);
  }
}

// Boxes and notes are highlighted with state 8, nets and links with 3. Slots in another state are
// left as they are.
void NormalBoxes(int keep) {
  sPage* p = Page();
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i)
    if (i != keep && p->dabs[i].inuse == 8) p->dabs[i].inuse = 1;
}
void NormalNotes(int keep) {
  sPage* p = Page();
  for (int i = 0; p && p->notes && i < p->noteslots; ++i)
    if (i != keep && p->notes[i].inuse == 8) p->notes[i].inuse = 1;
}
void NormalNets(int keep) {
  sPage* p = Page();
  for (int i = 0; p && p->nets && i < p->netslots; ++i)
    if (i != keep && p->nets[i].inuse == 3) p->nets[i].inuse = 1;
}
void NormalLinks(int kind, int keep) {
  sPage* p = Page();
  if (!p || !p->links) return;
  // The caller names a segment, but its whole link is kept. With no valid segment, kept stays -1
  // and no link is spared.
  int kept = -1;
  if (kind == kSegH && p->hsegs && keep >= 0 && keep < p->nhsegs) kept = p->hsegs[keep].lnk;
  if (kind == kSegV && p->vsegs && keep >= 0 && keep < p->nvsegs) kept = p->vsegs[keep].lnk;
  // Goes through hilite_link rather than SetLinkState, so that an installed host gets the call
  // too.
  for (int i = 0; i < p->linkslots; ++i)
    if (i != kept && p->links[i].inuse == 3) hilite_link(nullptr, i, 1);
}

// Types -5 and -6 become decompositions again, -7 and -8 (held aside) cut.
void RestoreCutTypes(sDiagr* d, int count) {
  // Each entry takes one step per call: -7 becomes -5 and stops there. A second call would turn
  // that -5 into a decomposition, so the call must not be repeated carelessly.
  for (int i = 0; d && i < count; ++i) {
    if (!DiagSlotInUse(d[i])) continue;
    if (d[i].kind == -5 || d[i].kind == -6)
      d[i].kind = kDiagDecomposition;
    else if (d[i].kind == -7)
      d[i].kind = -5;
    else if (d[i].kind == -8)
      d[i].kind = -6;
  }
}

}  // namespace

LinkIndex::LinkIndex(const sPage* page) : page_(page) {
  // Without a page or link table the index is built for 0 links, and Segs then finds nothing for
  // any link.
  const int links = page && page->links ? page->linkslots : 0;
  Bucket(page ? page->hsegs : nullptr, page ? page->nhsegs : 0, links, hstart_, hsegs_);
  Bucket(page ? page->vsegs : nullptr, page ? page->nvsegs : 0, links, vstart_, vsegs_);
}

const int* LinkIndex::Segs(bool horizontal, int link, int* count) const {
  const std::vector<int>& start = horizontal ? hstart_ : vstart_;
  const std::vector<int>& segs = horizontal ? hsegs_ : vsegs_;
  // start has one entry more than there are links, so link + 1 must be a valid index too.
  if (link < 0 || link + 1 >= static_cast<int>(start.size())) {
    *count = 0;
    return nullptr;
  }
  *count = start[link + 1] - start[link];
  // Points into the index's own vector, so it is good only while the index lives.
  return segs.data() + start[link];
}

void LinkIndex::EndSeg(bool sink, int link, int* kind, int* seg) const {
  *kind = -1, *seg = -1;
  // The live bytes and end orders are read from the page now, not when the index was built, so
  // later state changes are seen. If no segment qualifies, kind and seg stay -1.
  int n = 0;
  const int* h = Segs(true, link, &n);
  for (int i = 0; i < n; ++i) {
    const sHseg& s = page_->hsegs[h[i]];
    if (s.live && (sink ? s.snk_conn : s.src_conn) != 0) {
      *kind = kSegH, *seg = h[i];
      return;
    }
  }
  const int* v = Segs(false, link, &n);
  for (int i = 0; i < n; ++i) {
    const sVseg& s = page_->vsegs[v[i]];
    if (s.live && (sink ? s.snk_conn : s.src_conn) != 0) {
      *kind = kSegV, *seg = v[i];
      return;
    }
  }
}

// The former index is remembered and put back by the destructor, so scopes can nest if they end in
// reverse order.
ScopedLinkIndex::ScopedLinkIndex(const sPage* page) : index_(page), previous_(s_index) {
  s_index = &index_;
}
ScopedLinkIndex::~ScopedLinkIndex() { s_index = previous_; }
const LinkIndex* ActiveLinkIndex() { return s_index; }

void DefaultEditorHost::hiliteLink(HWND, int link, int state) { SetLinkState(link, state); }
void DefaultEditorHost::unhiliteNets(HWND, int keep, int) { NormalNets(keep); }
void DefaultEditorHost::unhiliteTxts(HWND, int keep, int) { NormalNotes(keep); }
void DefaultEditorHost::unhiliteDabs(HWND, int keep, int) { NormalBoxes(keep); }
void DefaultEditorHost::unhiliteSegs(HWND, int kind, int keep) { NormalLinks(kind, keep); }
int DefaultEditorHost::hiliteRect(HWND, int, const RECT*) { return 0; }
void DefaultEditorHost::invalidTxt(HWND, int) {}
// Real work even without a window: the default host runs the core's own re-routing.
void DefaultEditorHost::rerouteLinkStack(HWND window, int box, int spread) {
  RerouteLinkStack(window, box, spread);
}
void DefaultEditorHost::restoreCutMarks(sDiagr* diagrams, int count) {
  RestoreCutTypes(diagrams, count);
}
int DefaultEditorHost::i3BoxnumInUse(sModel*, int, int) { return 0; }
pm::uiresources::CommandId DefaultEditorHost::currentTool() {
  return pm::uiresources::kCmdPointerTool;
}

void SetEditorHost(EditorHost* host) { g_host = host ? host : &g_defaultHost; }
EditorHost& CurrentEditorHost() { return *g_host; }

// Drops a pending link split as well, which setting the host alone does not.
void ResetEditor() {
  SetEditorHost(nullptr);
  ResetPendingSplit();
}

}  // namespace pm::diagramwin

using pm::diagramwin::CurrentEditorHost;

void hilite_link(HWND window, int link, int state) {
  CurrentEditorHost().hiliteLink(window, link, state);
}
void unhilite_nets(HWND window, int keep, int mode) {
  CurrentEditorHost().unhiliteNets(window, keep, mode);
}
void unhilite_txts(HWND window, int keep, int mode) {
  CurrentEditorHost().unhiliteTxts(window, keep, mode);
}
void unhilite_dabs(HWND window, int keep, int mode) {
  CurrentEditorHost().unhiliteDabs(window, keep, mode);
}
void unhilite_segs(HWND window, int kind, int keep) {
  CurrentEditorHost().unhiliteSegs(window, kind, keep);
}
int hilite_rect(HWND window, int mode, const RECT* rect) {
  return CurrentEditorHost().hiliteRect(window, mode, rect);
}
void invalid_txt(HWND window, int block) { CurrentEditorHost().invalidTxt(window, block); }
void reroute_link_stack(HWND window, int box, int spread) {
  CurrentEditorHost().rerouteLinkStack(window, box, spread);
}
void restore_cut_marks(sDiagr* diagrams, int count) {
  CurrentEditorHost().restoreCutMarks(diagrams, count);
}
int i3_boxnum_in_use(sModel* model, int number, int activity) {
  return CurrentEditorHost().i3BoxnumInUse(model, number, activity);
}
void post_frame_command(pm::uiresources::CommandId command) {
  // Posted, not sent: the call returns before the frame handles the command, so the caller cannot
  // count on its effects yet.
  if (_hWndFrame) PostMessage(_hWndFrame, WM_COMMAND, NumberOf(command), 0);
}
pm::uiresources::CommandId current_drawing_tool() { return CurrentEditorHost().currentTool(); }
