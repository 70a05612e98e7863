#pragma once
// What the box, selection and loop code of the diagram editor asks of the
// drawing code, of the main frame and of the merge, through one host the
// window part installs. Without one the default host answers: the
// highlight calls set the state bytes without drawing, the rectangle
// highlight and text repaint do nothing, stacked links are routed anew
// (link_reroute.h), cut diagram marks are put back by rule, no IDEF3 box
// number counts as used by another activity and the tool is the pointer.
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "uiresources/command_ids.h"

namespace pm::diagramwin {

class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // hilite_link (window, link, state 1 or 3): the link's state byte and
  // those of its segments, redrawn.
  virtual void hiliteLink(HWND window, int link, int state) = 0;
  // unhilite_nets / unhilite_txts / unhilite_dabs (window, index kept or
  // -1, mode) and unhilite_segs (window, segment kind, index kept).
  virtual void unhiliteNets(HWND window, int keep, int mode) = 0;
  virtual void unhiliteTxts(HWND window, int keep, int mode) = 0;
  virtual void unhiliteDabs(HWND window, int keep, int mode) = 0;
  virtual void unhiliteSegs(HWND window, int kind, int keep) = 0;
  // hilite_rect (window, mode, rectangle): (0, null) erases the last one.
  virtual int hiliteRect(HWND window, int mode, const RECT* rect) = 0;
  // invalid_txt (window, text block): sized again and repainted.
  virtual void invalidTxt(HWND window, int block) = 0;
  // reroute_link_stack (window, box or -1, spread flag).
  virtual void rerouteLinkStack(HWND window, int box, int spread) = 0;
  // restore_cut_marks (diagram array, count).
  virtual void restoreCutMarks(sDiagr* diagrams, int count) = 0;
  // i3_boxnum_in_use (model, number, activity): 1 when another activity's
  // box on an IDEF3 or swim-lane diagram carries the number.
  virtual int i3BoxnumInUse(sModel* model, int number, int activity) = 0;
  // CMainFrame::GetCurrentTool: the command id of the selected drawing tool.
  virtual pm::uiresources::CommandId currentTool() = 0;
};

// The editor without windows: state bytes only, the core's own re-routing
// and cut-mark rule, no box number in use, the pointer tool (`kCmdPointerTool`). Hosts
// that fill some calls derive from it and keep the rest.
class DefaultEditorHost : public EditorHost {
 public:
  void hiliteLink(HWND window, int link, int state) override;
  void unhiliteNets(HWND window, int keep, int mode) override;
  void unhiliteTxts(HWND window, int keep, int mode) override;
  void unhiliteDabs(HWND window, int keep, int mode) override;
  void unhiliteSegs(HWND window, int kind, int keep) override;
  int hiliteRect(HWND window, int mode, const RECT* rect) override;
  void invalidTxt(HWND window, int block) override;
  void rerouteLinkStack(HWND window, int box, int spread) override;
  void restoreCutMarks(sDiagr* diagrams, int count) override;
  int i3BoxnumInUse(sModel* model, int number, int activity) override;
  pm::uiresources::CommandId currentTool() override;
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

// Installs the editor's host; null puts the default host back. The host
// must outlive its use.
void SetEditorHost(EditorHost* host);
EditorHost& CurrentEditorHost();
// The default host again and no split pending (tests).
void ResetEditor();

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
// The main frame's current drawing tool (`kCmdPointerTool` without a frame).
pm::uiresources::CommandId current_drawing_tool();
// A command posted to the main frame (_hWndFrame); nothing without one.
void post_frame_command(pm::uiresources::CommandId command);
