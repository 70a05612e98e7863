#pragma once
// What the box, selection and loop code of the diagram editor asks of the
// drawing code, of the rest of the editor and of the merge. Each call has a
// default until its subsystem fills it: the highlight calls set the state
// bytes without drawing, the rectangle highlight and text repaint do
// nothing, stacked links are routed anew (link_reroute.h), cut diagram
// marks are put back by rule, and no IDEF3 box number counts as used by
// another activity.
#include <functional>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

struct EditorCalls {
  // hilite_link (window, link, state 1 or 3): the link's state byte and
  // those of its segments, redrawn.
  std::function<void(HWND, int link, int state)> hiliteLink;
  // unhilite_nets / unhilite_txts / unhilite_dabs (window, index kept or
  // -1, mode) and unhilite_segs (window, segment kind, index kept).
  std::function<void(HWND, int keep, int mode)> unhiliteNets;
  std::function<void(HWND, int keep, int mode)> unhiliteTxts;
  std::function<void(HWND, int keep, int mode)> unhiliteDabs;
  std::function<void(HWND, int kind, int keep)> unhiliteSegs;
  // hilite_rect (window, mode, rectangle): (0, null) erases the last one.
  std::function<int(HWND, int mode, const RECT*)> hiliteRect;
  // invalid_txt (window, text block): sized again and repainted.
  std::function<void(HWND, int block)> invalidTxt;
  // reroute_link_stack (window, box or -1, spread flag).
  std::function<void(HWND, int box, int spread)> rerouteLinkStack;
  // restore_cut_marks (diagram array, count).
  std::function<void(sDiagr*, int)> restoreCutMarks;
  // i3_boxnum_in_use (model, number, activity): 1 when another activity's
  // box on an IDEF3 or swim-lane diagram carries the number.
  std::function<int(sModel*, int number, int activity)> i3BoxnumInUse;
  // CMainFrame::GetCurrentTool: the command id of the selected drawing tool.
  std::function<UINT()> currentTool;
};

// The segments of every link of a page in table order, built in one pass,
// so that a page-wide pass finds a link's segments without a scan of the
// page per link. While a ScopedLinkIndex lives, the default hilite_link and
// the end-segment lookups of the selection use it; the tables must not
// change meanwhile (the state bytes may).
class LinkIndex {
 public:
  explicit LinkIndex(const sPage* page);
  // The horizontal (vertical) segment indexes of the link, ascending.
  const int* Segs(bool horizontal, int link, int* count) const;
  // As w_getsourceseg / w_getsinkseg: the first segment in use of the link
  // whose source (sink) order is not 0, horizontal before vertical.
  void EndSeg(bool sink, int link, int* kind, int* seg) const;

 private:
  const sPage* page_;
  std::vector<int> hstart_, hsegs_, vstart_, vsegs_;
};
class ScopedLinkIndex {
 public:
  explicit ScopedLinkIndex(const sPage* page);
  ~ScopedLinkIndex();
  ScopedLinkIndex(const ScopedLinkIndex&) = delete;
  ScopedLinkIndex& operator=(const ScopedLinkIndex&) = delete;

 private:
  LinkIndex index_;
  const LinkIndex* previous_;
};
// The index of the pass running on the current page, null none.
const LinkIndex* ActiveLinkIndex();

// Stores the calls; an empty entry keeps that call's default.
void SetEditorCalls(const EditorCalls& calls);
// The defaults again and no split pending (tests).
void ResetEditorCalls();

}  // namespace pm::diagramwin

// The calls as the editor makes them.
void hilite_link(HWND window, int link, int state);
void unhilite_nets(HWND window, int keep, int mode);
void unhilite_txts(HWND window, int keep, int mode);
void unhilite_dabs(HWND window, int keep, int mode);
void unhilite_segs(HWND window, int kind, int keep);
int hilite_rect(HWND window, int mode, const RECT* rect);
void invalid_txt(HWND window, int block);
void reroute_link_stack(HWND window, int box, int spread);
void restore_cut_marks(sDiagr* diagrams, int count);
int i3_boxnum_in_use(sModel* model, int number, int activity);
// The main frame's current drawing tool (25900 the pointer without a frame).
UINT current_drawing_tool();
// A command posted to the main frame (_hWndFrame); nothing without one.
void post_frame_command(UINT command);
