// File names as a desktop hands them to the program: the start-up
// arguments in UTF-8 through the application object's start (as main()
// starts it), a model and an XML export with letters outside ASCII, a name
// the code page cannot hold refused by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelstudio/program/program_install.h"
#include "modelstudio/program/tests/explorer_items.h"
#include "modelstudio/program/tests/x_desktop.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/services.h"
#include "platform/core/shown_text.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winpath.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;
using namespace pm::uiresources;

int ModelCount() {
  int n = 0;
  for (sModel* m = gp_modelhead; m; m = m->next) ++n;
  return n;
}

// Answers every box with its default button and notes, with each text (in
// UTF-8, as the box shows it), how many models were open while it was up.
class WatchingBox : public pm::platform::MessageBoxService {
 public:
  struct Seen {
    std::string text;
    int models;
    bool programActive;  // a window of the program was the active one
  };
  int Show(const pm::platform::MessageBoxCall& call) override {
    seen.push_back(
        {pm::platform::ShownText(call), ModelCount(), QApplication::activeWindow() != nullptr});
    return pm::platform::DefaultButton(call.type);
  }
  void Beep(UINT) override {}
  std::vector<Seen> seen;
};

// The program started with the arguments (UTF-8, as a shell passes them).
class ProgramNamesTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& args) {
    pm::procdata::ResetProcData();
    ResetProgramState();
    pm::platform::ui::SetKeyModifiers(false, false, false);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    pm::program::InstallProgram();
    store_ = {"modelstudio"};
    store_.insert(store_.end(), args.begin(), args.end());
    argv_.clear();
    for (std::string& s : store_) argv_.push_back(s.data());
    argv_.push_back(nullptr);
    app_.InitApplication(static_cast<int>(store_.size()), argv_.data());
    pm::program::InstallLibraryDialogs();
    box_ = std::make_shared<WatchingBox>();
    previous_ = pm::platform::InstallService(box_);
    started_ = app_.InitInstance() != FALSE;
    frame_ = app_.MainFrame();
    QApplication::processEvents();
  }
  ~ProgramNamesTest() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    CloseProgram(app_, nullptr);
    if (previous_) pm::platform::InstallService(previous_);
    pm::platform::ui::ResetCommonDialogs();
    ResetProgramState();
    pm::procdata::ResetProcData();
  }
  // The file dropped on the frame as the window system drops it: the drag
  // enters, then the drop.
  void Drop(const std::string& hostPath) {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->property("pmAcceptFiles").toBool());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromUtf8(hostPath.c_str()))});
    const QPointF at(40, 40);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &drop);
    QApplication::processEvents();
  }
  sModel* Named(const std::string& file) {
    for (sModel* m = gp_modelhead; m; m = m->next)
      if (m->filename && std::string(m->filename).find(file) != std::string::npos) return m;
    return nullptr;
  }

  CArdel2App app_;
  std::vector<std::string> store_;
  std::vector<char*> argv_;
  std::shared_ptr<WatchingBox> box_;
  std::shared_ptr<pm::platform::MessageBoxService> previous_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
};

TEST_F(ProgramNamesTest, AModelNamedOutsideAsciiOpensFromTheCommandLine) {
  const std::string host = (TempDir() / "mod\xC3\xA8le.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(pm::platform::FromHostPath(host)));
  Start({"-m", host});
  ASSERT_TRUE(started_);
  EXPECT_TRUE(box_->seen.empty()) << box_->seen.front().text;
  sModel* m = Named("mod\xE8le.xv1");
  ASSERT_NE(m, nullptr) << "-m opened the model";
  // Its export, named in the same way, written where the user chose.
  const std::string xml = (TempDir() / "caf\xC3\xA9.xml").string();
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, pm::platform::FromHostPath(xml)), 1);
  EXPECT_TRUE(fs::exists(xml));
}

constexpr const char* kExportTo = "PM_NAMES_EXPORT_TO";

// Run in a child process by the next test: the rich sample's XML export
// written where the parent asks.
TEST_F(ProgramNamesTest, DISABLED_WritesTheExport) {
  const char* to = std::getenv(kExportTo);
  if (to == nullptr) GTEST_SKIP() << "run by the test below";
  const std::string model = (TempDir() / "source.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  Start({"-m", model});
  ASSERT_TRUE(started_);
  sModel* m = Named("source.xv1");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, pm::platform::FromHostPath(to)), 1);
}

// The export named outside ASCII, given as the program's argument, opens.
TEST_F(ProgramNamesTest, AnXmlExportNamedOutsideAsciiOpensFromTheCommandLine) {
  const std::string xml = (TempDir() / "caf\xC3\xA9.xml").string();
  setenv(kExportTo, xml.c_str(), 1);
  std::string output;
  const int status = RunTestInChild("ProgramNamesTest.DISABLED_WritesTheExport", 0, &output);
  unsetenv(kExportTo);
  ASSERT_EQ(status, 0) << output;
  ASSERT_TRUE(fs::exists(xml)) << output;
  Start({xml});
  ASSERT_TRUE(started_);
  EXPECT_TRUE(box_->seen.empty()) << box_->seen.front().text;
  bool opened = false;
  for (sModel* m = gp_modelhead; m; m = m->next)
    opened = opened || (m->name && std::string(m->name) == pm::samples::kRichSampleModelName);
  EXPECT_TRUE(opened) << "the export opened";
}

TEST_F(ProgramNamesTest, ANameTheCodePageCannotHoldIsRefusedByName) {
  const std::string host = (TempDir() / "\xCE\xA9mega.xv1").string();
  {
    std::ofstream f(host, std::ios::binary);
    f << "x";
  }
  Start({"-m", host});
  ASSERT_TRUE(started_);
  ASSERT_EQ(box_->seen.size(), 1u);
  // Named as the user wrote it.
  EXPECT_EQ(box_->seen[0].text.rfind(host + "\n", 0), 0u) << box_->seen[0].text;
  EXPECT_EQ(Named("mega.xv1"), nullptr);
}

// Files dropped on the frame: an export named outside ASCII opens, a name
// the code page cannot hold is refused by name.
TEST_F(ProgramNamesTest, DroppedFilesNamedOutsideAsciiOpenOrAreRefusedByName) {
  const std::string model = (TempDir() / "source.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  Start({"-m", model});
  ASSERT_TRUE(started_);
  sModel* m = Named("source.xv1");
  ASSERT_NE(m, nullptr);
  const std::string xml = (TempDir() / "caf\xC3\xA9.xml").string();
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, pm::platform::FromHostPath(xml)), 1);
  const int before = ModelCount();
  Drop(xml);
  EXPECT_EQ(ModelCount(), before + 1) << "the dropped export opened";
  EXPECT_TRUE(box_->seen.empty()) << box_->seen.front().text;
  const std::string omega = (TempDir() / "\xCE\xA9mega.xml").string();
  fs::copy_file(xml, omega);
  Drop(omega);
  EXPECT_EQ(ModelCount(), before + 1) << "nothing more opened";
  ASSERT_EQ(box_->seen.size(), 1u);
  EXPECT_EQ(box_->seen[0].text.rfind(omega + "\n", 0), 0u) << box_->seen[0].text;
}

// A damaged export dropped while the frame is not the active window (the
// user drags it from another program): the open model's window stays
// maximised and current, and the refusal comes when only the models open
// before are left.
TEST_F(ProgramNamesTest, ARefusedDropLeavesTheOpenWindowAsItWas) {
  const std::string host = (TempDir() / "open.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(host));
  Start({"-m", host});
  ASSERT_TRUE(started_);
  sModel* m = Named("open.xv1");
  ASSERT_NE(m, nullptr);
  QMdiArea* area = frame_->MdiArea();
  ASSERT_NE(area, nullptr);
  QMdiSubWindow* current = area->currentSubWindow();
  ASSERT_NE(current, nullptr);
  current->showMaximized();
  QApplication::processEvents();
  const std::string xml = (TempDir() / "damaged.xml").string();
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, xml), 1);
  std::string text;
  {
    std::ifstream in(xml, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(text.size(), 400u);
  {
    std::ofstream out(xml, std::ios::binary | std::ios::trunc);
    out << text.substr(0, text.size() * 2 / 3);
  }
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  main->show();
  QApplication::processEvents();
  const QString title = main->windowTitle();
  // The user drags the file from another program's window, which is the
  // active one.
  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  const int before = ModelCount();
  box_->seen.clear();
  Drop(xml);
  EXPECT_EQ(main->windowTitle(), title) << "the frame's title names the open model still";
  EXPECT_EQ(ModelCount(), before) << "nothing of the document stays open";
  ASSERT_FALSE(box_->seen.empty()) << "the refusal was shown";
  for (const auto& s : box_->seen) EXPECT_EQ(s.models, before) << s.text;
  EXPECT_EQ(area->currentSubWindow(), current);
  EXPECT_TRUE(current->isMaximized()) << "the open model's window stays maximised";
}

// The files another program drags, one per press of the mouse (UTF-8
// paths, one a line), and the run of the program's side on the desktop.
constexpr const char* kDragFiles = "PM_NAMES_DRAG_FILES";
constexpr const char* kSourceTitle = "Drag source";

// Another program: a window that drags the files it is given as a file
// manager does (their file:// URLs, as text/uri-list), one per press of the
// mouse; it ends once all were dragged, or after a minute and a half.
TEST(ProgramDragSource, DISABLED_DragsItsFilesOnePerPress) {
  const char* given = std::getenv(kDragFiles);
  if (given == nullptr) GTEST_SKIP() << "started by the test of files dragged from another program";
  class Source : public QWidget {
   public:
    QStringList files;
    int next = 0;

   protected:
    void mousePressEvent(QMouseEvent*) override {
      if (next >= files.size()) return;
      auto* drag = new QDrag(this);
      auto* data = new QMimeData;
      data->setUrls({QUrl::fromLocalFile(files[next++])});
      drag->setMimeData(data);
      drag->exec(Qt::CopyAction);
      if (next >= files.size()) QTimer::singleShot(300, qApp, &QCoreApplication::quit);
    }
  };
  Source source;
  source.files = QString::fromUtf8(given).split('\n', Qt::SkipEmptyParts);
  source.setWindowTitle(kSourceTitle);
  source.resize(300, 200);
  source.show();
  QTimer::singleShot(90000, qApp, &QCoreApplication::quit);
  QApplication::exec();
  EXPECT_EQ(source.next, source.files.size()) << "every file was dragged";
}

// Counts the drag's moves over the widget it watches.
class DragMoves : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) ++count;
    return false;
  }
};

// What xdotool answers (its output, trimmed); a search waits at most a
// minute.
std::string Xdo(const QStringList& args) {
  QProcess p;
  p.start("timeout", QStringList{"60", "xdotool"} + args);
  p.waitForFinished(65000);
  return p.readAllStandardOutput().trimmed().toStdString();
}

// The program on an X server under a window manager, another program's
// window active: a damaged export, an export named outside ASCII, a model
// file so named and an export named outside the code page are dragged from
// that program onto the frame, as a user drags them from a file manager.
// The first is refused with one message while the open model's window
// stays as it was (its state, its size and the frame's title, no half-made
// model left), the next two open, and the last is refused naming it as
// written.
TEST_F(ProgramNamesTest, DISABLED_FilesDraggedFromAnotherProgramOnTheDesktop) {
  if (QGuiApplication::platformName() != "xcb" || std::getenv(kDragFiles) != nullptr)
    GTEST_SKIP() << "run by the test of files dragged from another program";
  const std::string host = (TempDir() / "open.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(host));
  // Written before the program starts: the writer makes a model of its own.
  const std::string model = (TempDir() / "mod\xC3\xA8le.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(pm::platform::FromHostPath(model)));
  Start({"-m", host});
  ASSERT_TRUE(started_);
  sModel* m = Named("open.xv1");
  ASSERT_NE(m, nullptr);
  const std::string good = (TempDir() / "caf\xC3\xA9.xml").string();
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, pm::platform::FromHostPath(good)), 1);
  const std::string damaged = (TempDir() / "damaged.xml").string();
  const std::string omega = (TempDir() / "\xCE\xA9mega.xml").string();
  {
    const std::string text = ReadFile(good);
    ASSERT_GT(text.size(), 400u);
    std::ofstream(damaged, std::ios::binary) << text.substr(0, text.size() * 2 / 3);
    fs::copy_file(good, omega);
  }
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  main->setGeometry(20, 40, 820, 640);
  main->show();
  QMdiArea* area = frame_->MdiArea();
  ASSERT_NE(area, nullptr);
  QMdiSubWindow* current = area->currentSubWindow();
  ASSERT_NE(current, nullptr);
  current->showMaximized();
  QTest::qWait(800);
  const QString title = main->windowTitle();
  const QRect frameAt = main->geometry();
  const QRect windowAt = current->geometry();
  const auto explorer = [&] {
    std::string out;
    for (const std::string& item : Items(frame_->GetDockExplorer()->GetActivityExplorer()))
      out += item + "\n";
    for (const std::string& item : Items(frame_->GetDockExplorer()->GetDiagramExplorer()))
      out += item + "\n";
    return out;
  };
  const std::string explorerBefore = explorer();

  // The other program, its window active.
  QProcess source;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kDragFiles,
             QString::fromStdString(damaged + "\n" + good + "\n" + model + "\n" + omega));
  source.setProcessEnvironment(env);
  source.setProcessChannelMode(QProcess::MergedChannels);
  source.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=ProgramDragSource.DISABLED_DragsItsFilesOnePerPress",
                "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(source.waitForStarted(10000));
  const std::string id = Xdo({"search", "--sync", "--name", QString("^") + kSourceTitle + "$"});
  ASSERT_FALSE(id.empty()) << source.readAll().toStdString();
  const QString window = QString::fromStdString(id.substr(0, id.find('\n')));
  Xdo({"windowmove", "--sync", window, "900", "120"});
  Xdo({"windowactivate", "--sync", window});
  QTest::qWait(600);
  ASSERT_FALSE(main->isActiveWindow()) << "the other program's window is the active one";
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  int sx = 0, sy = 0;
  {
    const QString shell = QString::fromStdString(Xdo({"getwindowgeometry", "--shell", window}));
    std::map<QString, int> at;
    for (const QString& line : shell.split('\n')) {
      const QStringList kv = line.split('=');
      if (kv.size() == 2) at[kv[0]] = kv[1].toInt();
    }
    ASSERT_GT(at["WIDTH"], 0) << shell.toStdString();
    sx = at["X"] + at["WIDTH"] / 2, sy = at["Y"] + at["HEIGHT"] / 2;
  }
  // Onto the frame: its status bar, which takes no drop of its own.
  auto* bar = main->findChild<QStatusBar*>();
  ASSERT_NE(bar, nullptr);
  const QPoint to = bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2));
  // The drag is let go once it reached the frame (the frame heard it move).
  DragMoves moves;
  main->installEventFilter(&moves);
  const auto dragOnce = [&] {
    Xdo({"mousemove", QString::number(sx), QString::number(sy)});
    QTest::qWait(300);
    Xdo({"mousedown", "1"});
    QTest::qWait(500);
    const int heard = moves.count;
    for (int k = 1; k <= 8; ++k) {
      const QPoint at = QPoint(sx, sy) + (to - QPoint(sx, sy)) * k / 8;
      Xdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
      QTest::qWait(150);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return moves.count > heard; }, 15000))
        << "the drag reached the frame";
    QTest::qWait(300);
    Xdo({"mouseup", "1"});
  };
  const auto shot = [&](const QString& name) {
    if (const char* dir = std::getenv("PM_SCREENSHOT_DIR"))
      QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(dir) + "/" + name);
  };

  // The damaged export: one message, after which only the open model is
  // left and its window is as it was.
  const int before = ModelCount();
  box_->seen.clear();
  dragOnce();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !box_->seen.empty(); }, 20000)) << "a refusal";
  QTest::qWait(800);
  shot("drop-refused-inactive-frame.png");
  ASSERT_EQ(box_->seen.size(), 1u) << ::testing::PrintToString(box_->seen.size());
  EXPECT_NE(box_->seen[0].text.find("line"), std::string::npos) << box_->seen[0].text;
  EXPECT_EQ(box_->seen[0].models, before) << "told once the begun model was gone";
  EXPECT_FALSE(box_->seen[0].programActive) << "the drop left the other program active";
  EXPECT_EQ(ModelCount(), before) << "nothing of the document stays open";
  for (sModel* o = gp_modelhead; o; o = o->next)
    EXPECT_NE(std::string(o->name ? o->name : ""), "XMLImportedModel");
  EXPECT_EQ(explorer(), explorerBefore);
  EXPECT_EQ(main->windowTitle(), title) << "the frame's title names the open model still";
  EXPECT_EQ(main->geometry(), frameAt);
  EXPECT_EQ(area->currentSubWindow(), current);
  EXPECT_TRUE(current->isMaximized()) << "the open model's window stays maximised";
  EXPECT_EQ(current->geometry(), windowAt);
  EXPECT_TRUE(current->isVisible());

  // The export named outside ASCII opens, with no word.
  box_->seen.clear();
  dragOnce();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ModelCount() == before + 1; }, 30000))
      << "the dragged export opened";
  QTest::qWait(800);
  shot("drop-opened-from-another-program.png");
  EXPECT_TRUE(box_->seen.empty()) << box_->seen.front().text;
  int samples = 0;
  for (sModel* o = gp_modelhead; o; o = o->next)
    samples += o->name && std::string(o->name) == pm::samples::kRichSampleModelName;
  EXPECT_EQ(samples, 2) << "the export opened beside the model it came from";

  // A model file named outside ASCII opens too.
  dragOnce();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ModelCount() == before + 2; }, 30000))
      << "the dragged model opened";
  EXPECT_NE(Named("mod\xE8le.xv1"), nullptr);
  EXPECT_TRUE(box_->seen.empty()) << box_->seen.front().text;

  // The name outside the code page: refused naming it as written.
  dragOnce();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !box_->seen.empty(); }, 20000)) << "a refusal";
  QTest::qWait(500);
  ASSERT_EQ(box_->seen.size(), 1u);
  EXPECT_EQ(box_->seen[0].text.rfind(omega + "\n", 0), 0u) << box_->seen[0].text;
  EXPECT_EQ(ModelCount(), before + 2) << "nothing more opened";

  // Every drop reached the program (each outcome above was seen). The
  // drag program ends after its last drag returns; in an optimised build
  // the refused last drag's end can reach it late, so a drag program
  // still running is ended here rather than waited for.
  if (source.waitForFinished(20000)) {
    EXPECT_EQ(source.exitCode(), 0) << source.readAll().toStdString();
  } else {
    source.kill();
    source.waitForFinished(5000);
  }
}

// The run of the test above on a desktop of its own.
TEST(ProgramNamesDesktopTest, FilesDraggedFromAnotherProgramOpenOrAreRefused) {
  XDesktop desktop;
  if (desktop.Display().empty()) GTEST_SKIP() << "needs Xvfb, openbox, xdotool and xprop";
  const char* platform = std::getenv("PM_TEST_QPA");
  const std::string was = platform != nullptr ? platform : "";
  setenv("PM_TEST_QPA", "xcb", 1);
  std::string output;
  const int status = RunTestInChild(
      "ProgramNamesTest.DISABLED_FilesDraggedFromAnotherProgramOnTheDesktop", 0, &output);
  if (platform != nullptr)
    setenv("PM_TEST_QPA", was.c_str(), 1);
  else
    unsetenv("PM_TEST_QPA");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// File > Close of one of two open models: the other model's windows stay
// as they were, the one the user had maximised maximised again.
TEST_F(ProgramNamesTest, FileCloseLeavesTheOtherModelsWindowsAsTheyWere) {
  const std::string first = (TempDir() / "first.xv1").string();
  const std::string second = (TempDir() / "second.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(first));
  ASSERT_TRUE(pm::samples::WriteSampleModel(second));
  Start({"-m", first});
  ASSERT_TRUE(started_);
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  main->resize(1000, 760);
  main->show();
  QApplication::processEvents();
  sModel* a = Named("first.xv1");
  ASSERT_NE(a, nullptr);
  QMdiArea* area = frame_->MdiArea();
  // Two windows of the first model: its context and its A0.
  for (int i = 0; i < a->dgrslots; ++i)
    if (DiagSlotInUse(a->dgrs[i]) && a->dgrs[i].kind == kDiagDecomposition && !a->dgrs[i].hwnd) {
      CDgrExplorer* tree = frame_->GetDockExplorer()->GetDiagramExplorer();
      tree->OpenItem(tree->FindDiagramItem(a, i));
      QApplication::processEvents();
      break;
    }
  const QList<QMdiSubWindow*> before = area->subWindowList();
  ASSERT_GE(before.size(), 2);
  struct Kept {
    QPointer<QMdiSubWindow> w;
    bool maximized;
    QRect geometry;
  };
  std::vector<Kept> kept;
  for (QMdiSubWindow* w : before) kept.push_back({w, w->isMaximized(), w->geometry()});

  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + second));
  QApplication::processEvents();
  ASSERT_NE(Named("second.xv1"), nullptr);
  ASSERT_GT(area->subWindowList().size(), before.size());
  // File > Close (the command its menu item sends); the second model is
  // the current one and unchanged.
  frame_->SendMessage(WM_COMMAND, NumberOf(kCmdFileClose), 0);
  QApplication::processEvents();
  EXPECT_EQ(Named("second.xv1"), nullptr) << "the second model closed";
  ASSERT_NE(Named("first.xv1"), nullptr);
  main->grab().save(QString::fromStdString((TempDir() / "after-file-close.png").string()));
  if (const char* dir = std::getenv("PM_SCREENSHOT_DIR"))
    main->grab().save(QString::fromUtf8(dir) + "/after-file-close.png");
  const QRect inside = area->viewport()->rect();
  for (const Kept& k : kept) {
    ASSERT_TRUE(k.w) << "the first model's window stays";
    EXPECT_EQ(k.w->isMaximized(), k.maximized);
    if (!k.maximized) {
      EXPECT_EQ(k.w->geometry(), k.geometry);
    }
    EXPECT_TRUE(inside.contains(k.w->geometry().topLeft())) << "on the screen";
  }
}

}  // namespace
}  // namespace pm::test
