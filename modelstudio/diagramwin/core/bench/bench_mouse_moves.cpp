// 1,000 idle mouse moves over a page of 5,000 boxes and 20,000 segments:
// each move hit-tests the page, returns what was lit to normal (one pass
// over the state bytes) and draws only the feedback that changed; an
// iteration is the 1,000 moves, the counter the share of moves after which
// the drawing code holds another object or point.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "platform/core/testing/program_folder.h"
#include "platform/gdi/fake_window.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace {

class Window : public pm::diagramwin::MouseWindow {
 public:
  HWND hwnd = nullptr;
  _sCww* ww = nullptr;
  HWND Handle() override { return hwnd; }
  _sCww* Workspace() override { return ww; }
  bool IsActiveChild() override { return true; }
  bool Activate() override { return true; }
  bool MainFrameActive() override { return true; }
  bool ZoomRectMode() override { return false; }
  void SetZoomRectMode(bool) override {}
  void Focus() override {}
  void Update() override {}
  RECT ClientRect() override { return RECT{0, 0, 1000, 700}; }
  void ScrollTo(int, int) override {}
  void SetZoom(int) override {}
  void SetContextPoint(POINT) override {}
  POINT ClientToScreen(POINT p) override { return p; }
  int DispatchHit(int, int, int, int, POINT) override { return 0; }
};

struct BigPage {
  BigPage() : window(1000, 700) {
    pm::test::UseProgramSettings("bench_mouse");
    g_aawdt = g_skwdt = 10000;
    g_aahgt = g_skhgt = 10000;
    new_base_model(1, kMethDfd, 0);
    model = gp_cm;
    g_parentid = g_parentdiagid = -1;
    new_base_diag(model, kDiagDecomposition, 0, kMethDfd);
    sPage* p = model->dgrs[0].page;
    p->zoom = 100;
    ww.page = p;
    ww.model = model;
    ww.dgrs = model->dgrs;
    ww.dgrid = 0;
    set_scl(&ww, 100);
    g_cww = &ww;
    model->dgrs[0].hwnd = window.Handle();
    g_xborder = g_yborder = 9970;
    // 5,000 boxes of 100 x 60 on a 70-column grid.
    constexpr int kBoxes = 5000;
    farzfree(p->dabs);
    p->dabs = static_cast<sDab*>(farzmalloc(sizeof(sDab) * kBoxes));
    p->dabslots = p->ndabs = kBoxes;
    for (int i = 0; i < kBoxes; ++i) {
      sDab& d = p->dabs[i];
      d = sDab{};
      d.inuse = 1;
      d.actid = -1;
      const int x = 100 + (i % 70) * 140, y = 100 + (i / 70) * 130;
      d.rect[0] = x, d.rect[1] = y, d.rect[2] = x + 100, d.rect[3] = y + 60;
    }
    // 10,000 horizontal and 10,000 vertical segments between the boxes.
    constexpr int kHalf = 10000;
    const int link = new_link(&model->dgrs[0], -1);
    farzfree(p->hsegs);
    farzfree(p->vsegs);
    p->hsegs = static_cast<sHseg*>(farzmalloc(sizeof(sHseg) * kHalf));
    p->vsegs = static_cast<sVseg*>(farzmalloc(sizeof(sVseg) * kHalf));
    p->hsegslots = p->nhsegs = kHalf;
    p->vsegslots = p->nvsegs = kHalf;
    for (int i = 0; i < kHalf; ++i) {
      const int col = i % 70, row = i / 70;
      const int x = 100 + col * 140, y = 100 + row * 130;
      p->hsegs[i] = sHseg{y + 30, x + 100, x + 140, 0, link, 1, 1, -1, -1, {}, 0, 1};
      p->vsegs[i] = sVseg{x + 50, y + 60, y + 130, 0, link, 1, 1, -1, -1, {}, 0, 1};
    }
    sort_hsegs(&model->dgrs[0]);
    sort_vsegs(&model->dgrs[0]);
    win.hwnd = window.Handle();
    win.ww = &ww;
    // 1,000 moves: inside a box, on its edge, on a horizontal segment, on a
    // vertical one and over empty space, then on to the next box.
    for (int i = 0; i < 200; ++i) {
      const int x = 100 + (i % 6) * 140, y = 100 + (i % 5) * 130;
      for (POINT pt : {POINT{x + 50, y + 30}, POINT{x + 3, y + 30}, POINT{x + 120, y + 30},
                       POINT{x + 50, y + 95}, POINT{x + 120, y + 100}}) {
        path.push_back(pt);
      }
    }
  }
  ~BigPage() {
    model->dgrs[0].hwnd = nullptr;
    g_cww = nullptr;
    gp_modelhead = free_model(model);
    gp_cm = nullptr;
  }
  pm::platform::gdi::FakeWindow window;
  sModel* model = nullptr;
  _sCww ww{};
  Window win;
  std::vector<POINT> path;
};

void BM_IdleMoves(benchmark::State& state) {
  BigPage page;
  // The pointer tool, the default host's.
  pm::diagramwin::ResetEditor();
  g_substate = pm::procdata::kSubIdle;
  g_press_pending = 0;
  long moves = 0, drawing = 0;
  for (auto _ : state) {
    for (const POINT& p : page.path) {
      const pm::drawing::DragMemory before = pm::drawing::CurrentDragMemory();
      pm::diagramwin::OnMouseMove(page.win, 0, p);
      drawing += !(pm::drawing::CurrentDragMemory() == before);
      ++moves;
    }
  }
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["drawing_moves"] = static_cast<double>(drawing) / static_cast<double>(moves);
  pm::diagramwin::ResetEditor();
}
BENCHMARK(BM_IdleMoves)->Unit(benchmark::kMillisecond);

}  // namespace
