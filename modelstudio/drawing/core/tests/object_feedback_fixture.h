/*
 * Supplies one diagram in a fake window, to which tests add links, segments, nets, notes and
 * arrows before reading back what was invalidated or painted. Construction ties the window to the
 * first diagram, sets page and border sizes and clears the drawing modules' state and the
 * selection globals; destruction clears the modules' state again. The Add helpers append an
 * element, rebind the diagram and return the new index. Reading the invalidations empties the
 * window's log, so a test can check one step at a time.
 */
#pragma once
// A diagram window for the single-object drawing, invalidation and
// highlight tests: a fake window at scale 1/1 whose WM_PAINT records the
// drawing states it finds, and helpers that read its invalidations in
// device coordinates and compare its back buffer.
#include <string>
#include <vector>

#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/label_drawing.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/drawing/core/tests/box_fixture.h"
#include "platform/core/services.h"
#include "platform/gdi/fake_window.h"

namespace pm::test {

class ObjectFeedbackFixture : public BoxFixture {
 protected:
  ObjectFeedbackFixture()
      : window_(1100, 800, [this](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
          // The hook runs before BeginPaint, so it sees the drawing states just as they stand when
          // the message arrives.
          if (message == WM_PAINT && onPaint) onPaint();
          PAINTSTRUCT ps;
          BeginPaint(window_.Handle(), &ps);
          EndPaint(window_.Handle(), &ps);
          return 0;
        }) {
    d_.dgrs[0].hwnd = window_.Handle();
    d_.page.aawdt = 1040;
    d_.page.aahgt = 640;
    d_.model.showarrnames = 1;
    // Both borders lie 25 inside the page size set above: 1040 - 25 = 1015 and 640 - 25 = 615.
    g_xborder = 1015;
    g_yborder = 615;
    dot_ = CreatePen(PS_DOT, 0, RGB(0, 0, 255));
    gh_dotpen = dot_;
    pm::drawing::ResetObjectDrawingState();
    pm::drawing::ResetHighlightState();
    pm::drawing::ResetLabelDrawingState();
    pm::drawing::SetFeedbackHost(nullptr);
    g_seltyp = 0;
    g_selidx = 0;
    g_digcnt = 0;
  }
  ~ObjectFeedbackFixture() override {
    pm::drawing::ResetObjectDrawingState();
    pm::drawing::ResetHighlightState();
    pm::drawing::ResetLabelDrawingState();
    pm::drawing::SetFeedbackHost(nullptr);
    // The global lets go of the pen before it is deleted, so no later code can draw with a dead
    // handle.
    gh_dotpen = nullptr;
    DeleteObject(dot_);
  }
  HWND W() const { return window_.Handle(); }
  std::vector<uint32_t> Pixels() const { return window_.Buffer().pixels; }
  // The rectangles invalidated since the last call, as the log writes them.
  std::vector<std::string> Invalidated() {
    std::vector<std::string> out;
    // The prefix with its space is 15 characters long, so "InvalidateRect 1,2,3,4 erase" is kept
    // as "1,2,3,4 erase". Clearing the log afterwards also drops its entries of other kinds.
    for (const std::string& call : window_.Log())
      if (call.rfind("InvalidateRect ", 0) == 0) out.push_back(call.substr(15));
    window_.ClearLog();
    return out;
  }
  // Builds the text that Invalidated returns for a rectangle, so it matches only invalidations
  // logged with "erase".
  static std::string Rect(int l, int t, int r, int b) {
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
           std::to_string(b) + " erase";
  }
  // Growing the vector can move its elements, so keep the returned index rather than a pointer or
  // reference from an earlier call.
  int AddLink(int net = -1, BYTE width = 0) {
    sNlink l{};
    l.net = net;
    l.inuse = 1;
    l.width = width;
    d_.links.push_back(l);
    d_.Bind();
    return static_cast<int>(d_.links.size()) - 1;
  }
  int AddHseg(int y, int x1, int x2, int link, BYTE flags = 0, BYTE state = 1) {
    d_.hsegs.push_back(sHseg{y, x1, x2, 0, link, 0, 0, -1, -1, {}, flags, state});
    d_.Bind();
    return static_cast<int>(d_.hsegs.size()) - 1;
  }
  int AddVseg(int x, int y1, int y2, int link, BYTE flags = 0, BYTE state = 1) {
    d_.vsegs.push_back(sVseg{x, y1, y2, 0, link, 0, 0, -1, -1, {}, flags, state});
    d_.Bind();
    return static_cast<int>(d_.vsegs.size()) - 1;
  }
  int AddNet(int l, int t, int r, int b, BYTE state = 1, BYTE labflags = 1) {
    sNet n{};
    n.lab_rect[0] = l;
    n.lab_rect[1] = t;
    n.lab_rect[2] = r;
    n.lab_rect[3] = b;
    n.icom = 0;
    n.pnet = -1;
    n.inuse = state;
    n.labflags = labflags;
    n.clr[0] = n.clr[1] = n.clr[2] = 0xFF;
    d_.nets.push_back(n);
    d_.Bind();
    return static_cast<int>(d_.nets.size()) - 1;
  }
  // The note keeps the caller's pointer without copying the characters, so the buffer must outlive
  // the note's use.
  int AddText(int l, int t, int r, int b, char* text, BYTE state = 1) {
    sTxt x{};
    x.text = text;
    x.rect[0] = l;
    x.rect[1] = t;
    x.rect[2] = r;
    x.rect[3] = b;
    x.clr = 0xFF;
    x.inuse = state;
    d_.notes.push_back(x);
    d_.Bind();
    return static_cast<int>(d_.notes.size()) - 1;
  }
  // An arrow for nets to name.
  void OneArrow(const char* name) {
    sIcom a{};
    a.inuse = 1;
    a.name = Text(name);
    a.clr[0] = 0xFF;
    d_.icoms.push_back(a);
    d_.Bind();
  }
  static HCURSOR System(LPCSTR id) { return LoadCursor(nullptr, id); }

  // Declared ahead of window_, so it is constructed before the window and destroyed after it; the
  // window's message handler tests it.
  std::function<void()> onPaint;
  pm::platform::gdi::FakeWindow window_;
  HPEN dot_ = nullptr;
};

}  // namespace pm::test
