// A full repaint of a diagram window as the program does it, offscreen: the
// program started, File New of a DFD model, n boxes on its context diagram,
// then the view's whole client invalidated and repainted at once (the paint
// event: back buffer, erase, the diagram's layers, the blit onto the
// widget). And one more box with the box tool on pages of many boxes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>
#include <optional>

#include "benchmarks/box_page.h"
#include "modelstudio/arrows/arrows_install.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/drawing_calls.h"
#include "modelstudio/diagramwin/editing_install.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/proppages/release_calls_install.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace {

struct Program {
  Program() {
    pm::bench::UseOwnSettingsFolder();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char arg0[] = "bench_window_paint";
    static char* argv[] = {arg0, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    pm::platform::ui::EnsureOffscreenApplication();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    app.InitApplication();
    boxes.emplace();
    help.emplace();
    app.m_lpCmdLine = "";
    app.InitInstance();
    frame = app.MainFrame();
    CChildFrame::ResetClassState();
    pm::diagramwin::ResetEditState();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
  }
  CArdel2App app;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help;
  CMainFrame* frame = nullptr;
};

Program& TheProgram() {
  static Program* p = new Program();  // lives to the end: Qt's objects go with the process
  return *p;
}

// A new DFD model in a window of its own with n boxes of 120 x 80, 40 apart
// in rows of 50, on a page large enough for them.
CChildFrame* WindowWithBoxes(int n) {
  Program& program = TheProgram();
  g_extype = kMethDfd;
  g_aawdt = g_skwdt = 50 * 160 + 200;
  g_aahgt = g_skhgt = (n / 50 + 1) * 120 + 200;
  program.frame->CreateNewModel("Paint");
  QApplication::processEvents();
  auto* frame = dynamic_cast<CChildFrame*>(program.frame->MDIGetActive());
  if (frame == nullptr || g_cww == nullptr) return nullptr;
  sPage* p = g_cww->page;
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, n, sizeof(sDab)));
  p->dabslots = n;
  for (int i = 0; i < n; ++i) {
    sDab& b = p->dabs[i];
    b = sDab{};
    b.inuse = 1;
    b.actid = new_activ(g_cww->model);
    b.boxnum = i;
    const int x = 100 + 160 * (i % 50), y = 100 + 120 * (i / 50);
    b.rect[0] = x, b.rect[1] = y, b.rect[2] = x + 120, b.rect[3] = y + 80;
  }
  p->ndabs = n;
  return frame;
}

void BM_RepaintDiagramWindow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CChildFrame* frame = WindowWithBoxes(n);
  CWnd* view = frame ? frame->GetView() : nullptr;
  QWidget* widget = view ? view->GetWidget() : nullptr;
  if (widget == nullptr) {
    state.SkipWithError("no diagram window");
    return;
  }
  // The main window on a screen of 1600 x 1000; the diagram window is
  // maximised in it, as the program opens it.
  TheProgram().frame->GetWidget()->resize(1600, 1000);
  QApplication::processEvents();
  for (auto _ : state) {
    widget->repaint();
  }
  state.counters["width"] = widget->width();
  state.counters["height"] = widget->height();
}
BENCHMARK(BM_RepaintDiagramWindow)->Arg(1)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// One more box with the box tool: a click (press and release) on a free
// spot of the view, below the page's last row, as a user places a box; the
// release makes the box and keeps the explorer and method tree up to date.
void BM_BoxToolAddsABox(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The calls the program installs for editing: the explorer's upkeep after
  // a new box, the decomposition dialog, the arrows and deletion.
  static const bool installed = [] {
    pm::arrows::InstallArrows();
    pm::diagramwin::InstallDrawingCalls();
    static pm::diagramwin::DiagramEditorHost editor;
    pm::diagramwin::SetEditorHost(&editor);
    pm::diagramwin::InstallDeletion();
    pm::diagramwin::InstallEditingCalls();
    pm::proppages::InstallReleaseCalls();
    return true;
  }();
  (void)installed;
  // The context diagram takes one box: the boxes go on its decomposition.
  CChildFrame* context = WindowWithBoxes(1);
  if (context == nullptr) {
    state.SkipWithError("no diagram window");
    return;
  }
  // The decomposition dialog taken as it comes; its page tall enough for
  // the boxes.
  g_aahgt = g_skhgt = (n / 50 + 6) * 120 + 200;
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.accept(); });
  decompose_dab(g_cww, 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  QApplication::processEvents();
  auto* frame = dynamic_cast<CChildFrame*>(TheProgram().frame->MDIGetActive());
  CWnd* view = frame ? frame->GetView() : nullptr;
  QWidget* widget = view ? view->GetWidget() : nullptr;
  if (widget == nullptr || g_cww != frame->GetWorkspace() ||
      g_cww->model->dgrs[g_cww->dgrid].kind == kDiagContext) {
    state.SkipWithError("no decomposition window");
    return;
  }
  {
    sPage* p = g_cww->page;
    const int parent = g_cww->model->dgrs[g_cww->dgrid].actid;
    const int first = p->ndabs;
    p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, first + n, sizeof(sDab)));
    p->dabslots = first + n;
    for (int i = first; i < first + n; ++i) {
      sDab& b = p->dabs[i];
      b = sDab{};
      b.inuse = 1;
      b.actid = new_activ(g_cww->model);
      g_cww->model->acts[b.actid].orig = parent;
      b.boxnum = i;
      const int x = 100 + 160 * (i % 50), y = 100 + 120 * (i / 50 + 2);
      b.rect[0] = x, b.rect[1] = y, b.rect[2] = x + 120, b.rect[3] = y + 80;
    }
    p->ndabs = first + n;
  }
  TheProgram().frame->GetWidget()->resize(1600, 1000);
  frame->SetZoom(100);
  QApplication::processEvents();
  _sCww* ww = frame->GetWorkspace();
  const int row = 100 + 120 * (n / 50 + 4);
  int column = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int x = 100 + 160 * (column++ % 50);
    frame->ScrollHTo(ww, x - 200);
    frame->ScrollVTo(ww, row - 200);
    TheProgram().frame->SelectTool(kCmdActivityBoxTool);  // the box tool
    QApplication::processEvents();
    const QPointF at((x + 60 - ww->dispoff[0]) * ww->sclnum / ww->sclden,
                     (row + 40 - ww->dispoff[1]) * ww->sclnum / ww->sclden);
    state.ResumeTiming();
    // The press may track the mouse until the release comes: the release
    // waits in the queue.
    QApplication::postEvent(widget,
                            new QMouseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at),
                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::processEvents();
  }
  state.counters["boxes_after"] = ww->page->ndabs;
  TheProgram().frame->SelectTool(kCmdPointerTool);  // the pointer again
}
// Figures come from a release build; sanitised test builds add two boxes to
// the small page as a smoke test.
#ifdef NDEBUG
BENCHMARK(BM_BoxToolAddsABox)
    ->Arg(50)
    ->Arg(500)
    ->Arg(4950)  // with the decomposition's own 3 and 20 more: near 5,000, a page's most
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_BoxToolAddsABox)->Arg(50)->Iterations(2)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

namespace {

// What Qt alone costs for the same: a plain widget of that size whose paint
// event puts an image of its size onto it.
class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(QImage::Format format) : image_(1600, 1000, format) {
    image_.fill(Qt::white);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }

 private:
  QImage image_;
};

void BM_RepaintPlainWidget(benchmark::State& state) {
  TheProgram();
  ImageWidget w(static_cast<QImage::Format>(state.range(0)));
  w.resize(1600, 1000);
  w.show();
  QApplication::processEvents();
  for (auto _ : state) w.repaint();
}
BENCHMARK(BM_RepaintPlainWidget)
    ->Arg(QImage::Format_RGB32)
    ->Arg(QImage::Format_ARGB32_Premultiplied)
    ->Unit(benchmark::kMillisecond);

}  // namespace
