// The folder pane under a real X server with a window manager: the program
// shows the pane in a test frame and drives its folder list with xdotool: a
// report dragged onto a folder with Ctrl held (copied) and without (moved),
// and a label given a slow second click and renamed. It saves the screen and
// answers 0 when all held. Run by x_check.sh on a display of Xvfb and openbox.
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "platform/core/messages.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/controls/drag_broker_window.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/folder_pane.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/resultedit/inplace_edit.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"

using namespace pm::reportnav;

namespace {

int g_failures = 0;
void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++g_failures;
}

HRTM Queries() {
  const HRTM table = rtm_create("Queries", 4, 5);
  for (const char* c : {"Name", "Text", "Description", "Author"})
    rtm_col_add(table, RTM_COL_STRING, c);
  rtm_col_add(table, RTM_COL_LONG, "IsSystem");
  for (int c = 0; c < 5; ++c) rtm_col_init_null(table, c);
  for (const char* name : {"Costs", "Sales by Month"}) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Text(name));
    rtm_row_set(table, row, 1, RtmValue::Text("select 1"));
    rtm_row_set(table, row, 3, RtmValue::Text("Other"));
  }
  return table;
}
HRTM g_queries = 0;
HRTM QueryList(LONG_PTR) { return g_queries; }
int Session(KWBRSESSION* record) {
  if (record != nullptr) record->session = 0;
  return 1;
}

void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    pm::platform::DispatchPostedMessages();
  }
}

void Xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  if (!p.waitForStarted(3000)) {
    Check(false, "xdotool starts");
    return;
  }
  // The event loop may see the end first: then waitForFinished answers false.
  while (p.state() != QProcess::NotRunning && !p.waitForFinished(10)) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    pm::platform::DispatchPostedMessages();
  }
  Wait(300);
}

CBrowseNode* At(const std::string& names) {
  CBrowseNode* node = Folders().display;
  size_t at = 0;
  while (node != nullptr && at <= names.size()) {
    size_t end = names.find('/', at);
    if (end == std::string::npos) end = names.size();
    node = node->FindChild(names.substr(at, end - at));
    at = end + 1;
  }
  return node;
}

QStringList Move(const QPoint& p) {
  return {"mousemove", QString::number(p.x()), QString::number(p.y())};
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  QApplication app(argc, argv);
  pm::platform::ui::InstallQtGdi();
  // Screenshots go to the folder given; the browser's data files to a fresh
  // folder of their own (an earlier run's folder script would replay).
  const std::string data = argc > 1 ? argv[1] : "/tmp";
  QTemporaryDir files;
  if (!files.isValid()) return 2;
  const std::string dataFolder = files.path().toStdString();
  g_queries = Queries();
  // The folder parts and the shown tree's list calls, as the library's
  // install hands them over.
  InstallFolderParts();
  InstallShownFolderTree();
  FlatRepositoryCalls repository;
  repository.queryList = &QueryList;
  SetFlatRepositoryCalls(repository);
  // The frame opens on the built folder tree.
  struct TreeFrame final : NoBrowserFrame {
    bool openFrame(HWND) override {
      BuildFolderTree();
      return true;
    }
  } frame;
  SetBrowserFrameHost(&frame);
  if (OpenBrowser(nullptr, &Session, nullptr, nullptr, 0, 0, dataFolder.c_str()) != 1) return 2;

  // The folder pane in a test frame, as the browser frame will host it.
  CWnd parent;
  parent.Attach(new QWidget);
  parent.GetWidget()->setWindowTitle("Folder pane check");
  parent.GetWidget()->resize(440, 420);
  parent.GetWidget()->move(60, 60);
  parent.GetWidget()->show();
  controls::InitializeBroker(&parent);
  auto pane = std::make_unique<CFolderPane>();
  if (!pane->CreatePane(&parent, RECT{0, 0, 320, 420})) return 2;
  // Beside the pane another client of the broker, one zone over all of it:
  // a drag out of the list ends there although the press was in the list.
  CWnd side;
  side.Attach(new QWidget(parent.GetWidget()));
  side.GetWidget()->setGeometry(320, 0, 120, 420);
  side.GetWidget()->setStyleSheet("background: #d8e8d8");
  side.GetWidget()->setAutoFillBackground(true);
  side.GetWidget()->show();
  int sideDrops = 0;
  controls::Broker().RegisterClient(side.m_hWnd, "Side",
                                    [&](controls::CDragDropClient& client, int code) -> BOOL {
                                      if (code != controls::kClientBegin) return TRUE;
                                      RECT all{0, 0, 120, 420};
                                      side.ClientToScreen(&all);
                                      return client.AddDropTarget(
                                          [&](controls::CDropTarget&, int zoneCode) -> WORD {
                                            if (zoneCode == controls::kZoneDrop) ++sideDrops;
                                            return zoneCode == controls::kZoneDrop ? 2 : 0;
                                          },
                                          all, controls::kCurShow, 0, nullptr, TRUE);
                                    });
  CFolderTree& tree = pane->FolderView()->Tree();
  Folders().general->Open();
  At("General/Other")->Open();
  auto* mine = new CBrowseNode("Mine");
  mine->AttachToParent(Folders().general, kAttachFirst);
  mine->SetFlags(kNodeRenamable);
  tree.SyncRows();
  QWidget* viewport = qobject_cast<QListWidget*>(tree.GetWidget())->viewport();
  // The window manager maps the window in its own time.
  CBrowseNode* first = At("General/Other/Costs");
  for (int i = 0; i < 100 && (first == nullptr || first->labelX < 0 || !viewport->isVisible());
       ++i) {
    viewport->repaint();
    Wait(100);
  }
  Wait(500);

  auto screen = [&](CBrowseNode* node, int dx) {
    const int h = tree.Metrics().rowHeight;
    const int row = Rows().FindRow(node) - tree.GetTopIndex();
    return viewport->mapToGlobal(QPoint(node->labelX + dx, row * h + h / 2));
  };
  auto drag = [&](CBrowseNode* node, CBrowseNode* target, bool ctrl) {
    const QPoint a = screen(node, 4);
    const QPoint b = screen(target, 6);
    QStringList args = Move(a);
    args << "click"
         << "1"
         << "sleep"
         << "0.7";
    if (ctrl)
      args << "keydown"
           << "ctrl";
    args << "mousedown"
         << "1";
    for (int i = 1; i <= 5; ++i)
      args << "sleep"
           << "0.05" << Move(a + (b - a) * i / 5);
    args << "sleep"
         << "0.2"
         << "mouseup"
         << "1";
    if (ctrl)
      args << "keyup"
           << "ctrl";
    Xdotool(args);
    tree.SyncRows();
    viewport->repaint();
    Wait(300);
  };

  CBrowseNode* costs = At("General/Other/Costs");
  Check(costs != nullptr && costs->labelX >= 0, "the report's row is drawn");
  if (costs == nullptr) return 1;
  drag(costs, At("General/Global Reports"), true);
  Check(At("General/Global Reports")->FindChild("Costs") != nullptr,
        "Ctrl held: the report is copied");
  Check(At("General/Other/Costs") == costs, "Ctrl held: the original stays");
  drag(costs, At("General/Diagram Reports"), false);
  Check(costs->Parent() == At("General/Diagram Reports"), "no Ctrl: the report is moved");

  // Out of the list into the window beside it.
  {
    const QPoint a = screen(At("General/Global Reports"), 4);
    const QPoint b = side.GetWidget()->mapToGlobal(QPoint(60, 200));
    QStringList args = Move(a);
    args << "click"
         << "1"
         << "sleep"
         << "0.7"
         << "mousedown"
         << "1";
    for (int i = 1; i <= 6; ++i)
      args << "sleep"
           << "0.05" << Move(a + (b - a) * i / 6);
    args << "sleep"
         << "0.2"
         << "mouseup"
         << "1";
    Xdotool(args);
    Check(sideDrops == 1, "a folder dragged out of the list drops on the window beside it");
    Check(!controls::Broker().IsDragging() && GetCapture() == nullptr,
          "the release ends the drag and gives the capture back");
  }

  const QPoint label = screen(mine, 6);
  const QString pause = QString::number((QApplication::doubleClickInterval() + 300) / 1000.0);
  Xdotool(Move(label) << "click"
                      << "1"
                      << "sleep" << pause << "click"
                      << "1"
                      << "sleep" << pause);
  viewport->repaint();
  Wait(300);
  Check(tree.EditBox() != nullptr, "a slow second click opens the edit field");
  Xdotool({"key", "ctrl+a", "type", "Renamed"});
  QApplication::primaryScreen()
      ->grabWindow(0)
      .copy(0, 0, 560, 540)
      .save(QString::fromStdString(data + "/folder_tree_xserver_editing.png"));
  Xdotool({"key", "Return"});
  Wait(300);
  Check(mine->GetName() == "Renamed", "Enter renames the folder");
  viewport->repaint();
  Wait(300);
  QApplication::primaryScreen()
      ->grabWindow(0)
      .copy(0, 0, 560, 540)
      .save(QString::fromStdString(data + "/folder_tree_xserver.png"));
  pane.reset();
  controls::DestroyBroker();
  controls::DestroyBrokerWindow();
  ResetBrowser();
  std::printf("%d failed\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
