// Files and windows as a user reaches them in the started program: Save As
// to XML of a window brought to the front by Ctrl+Tab or by the mouse
// writes that window's model (read back through the program's own import
// and compared with it); the Window menu lists every open window and the
// next-window keys go through all of them; the file dialogs refuse a name
// the code page cannot hold by name and write or open nothing under
// another one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/testing/model_fields.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;
using namespace pm::uiresources;

class ProgramWindowsTest : public UserProgramTest {
 protected:
  QMdiArea* Area() const {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
  }
  static std::vector<sModel*> Models() {
    std::vector<sModel*> out;
    for (sModel* m = gp_modelhead; m; m = m->next) out.push_back(m);
    return out;
  }
  // The model whose window is active.
  static sModel* ActiveModel() { return gp_cww ? gp_cww->model : nullptr; }

  // Sample models written to files before any model opens (the writer
  // works on the library's globals).
  static bool Write(const std::vector<std::string>& files, bool rich) {
    for (const std::string& file : files) {
      const std::string path = (TempDir() / file).string();
      if (!(rich ? pm::samples::WriteRichSampleModel(path) : pm::samples::WriteSampleModel(path)))
        return false;
    }
    return true;
  }
  // A file opened as "-m" opens it, the models open before staying open.
  sModel* Open(const std::string& file) {
    if (!pm::shell::HandleStartupArgument("-m " + (TempDir() / file).string())) return nullptr;
    QApplication::processEvents();
    return gp_cm;
  }

  // A key typed to the widget that has the focus (the frame when none).
  void Type(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* to = QApplication::focusWidget();
    if (to == nullptr) to = frame_->GetWidget();
    PressKey(to, key, {}, modifiers);
    QApplication::processEvents();
  }

  // The file dialogs choose `path` and press OK; a dialog that stays open
  // (it refused the name) is cancelled, as the user would then do.
  static void ChooseInFileDialogs(const std::string& path) {
    pm::platform::ui::SetDialogDriver([path](QDialog& d) {
      if (auto* chooser = dynamic_cast<QFileDialog*>(&d)) {
        chooser->selectFile(QString::fromStdString(path));
        d.accept();
        if (d.isVisible()) d.reject();
      } else {
        d.reject();
      }
    });
  }

  // The model's activities and its name as the model library lists them.
  static std::set<std::string> NamesOf(const sModel& m) {
    static const std::regex names(R"(model\.name|act.*\.name)");
    std::set<std::string> out;
    for (const auto& [path, value] : pm::testing::FieldsOf(m, pm::testing::RecordKeys::kByName))
      if (std::regex_match(path, names)) out.insert(path + " = " + value);
    return out;
  }

  // What the user sees of the windows: each window's title, place, state
  // and zoom, the zoom box, and each explorer tree's items with their
  // expansion.
  std::vector<std::string> WindowState() const {
    std::vector<std::string> out;
    for (QMdiSubWindow* sub : Area()->subWindowList(QMdiArea::CreationOrder)) {
      const QRect g = sub->geometry();
      std::string line = sub->windowTitle().toStdString() + " at " + std::to_string(g.x()) + "," +
                         std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
                         std::to_string(g.height()) + (sub->isMaximized() ? " maximized" : "") +
                         (sub->isMinimized() ? " minimized" : "") +
                         (sub == Area()->currentSubWindow() ? " active" : "");
      if (auto* child = dynamic_cast<CChildFrame*>(CWnd::FromOwnWidget(sub));
          child != nullptr && child->GetWorkspace() != nullptr)
        line += " zoom " + std::to_string(child->GetWorkspace()->sclnum) + "/" +
                std::to_string(child->GetWorkspace()->sclden);
      out.push_back(line);
    }
    for (QComboBox* box : frame_->GetWidget()->findChildren<QComboBox*>())
      if (box->currentText().endsWith('%'))
        out.push_back("zoom box " + box->currentText().toStdString());
    CDockExplorer* dock = frame_->GetDockExplorer();
    const auto tree = [&out](const auto* t, const char* name) {
      for (int i = 0; t != nullptr && i < t->GetCount(); ++i)
        out.push_back(std::string(name) + " " + std::to_string(t->GetItemLevel(i)) + " " +
                      t->GetItemText(i) + (t->IsExpanded(i) ? " expanded" : ""));
    };
    if (dock != nullptr) {
      tree(dock->GetActivityExplorer(), "activities");
      tree(dock->GetDiagramExplorer(), "diagrams");
    }
    return out;
  }

  // The file dropped on the frame as the window system drops it: the drag
  // enters, then the drop.
  void Drop(const std::string& hostPath) {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromUtf8(hostPath.c_str()))});
    const QPointF at(40, 40);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &drop);
    QApplication::processEvents();
  }

  // The XML file opened by File > Open; the model it gave, null when none.
  sModel* Import(const std::string& xml) {
    sModel* const before = gp_modelhead;
    ChooseInFileDialogs(xml);
    frame_->SendMessage(WM_COMMAND, NumberOf(kCmdFileOpen), 0);
    QApplication::processEvents();
    return gp_modelhead != before ? gp_modelhead : nullptr;
  }
};

TEST_F(ProgramWindowsTest, SaveAsXmlWritesTheModelOfTheWindowBroughtToTheFrontByKeysOrMouse) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(Write({"first.xv1"}, false) && Write({"last.xv1"}, true));
  sModel* first = Open("first.xv1");
  ASSERT_NE(first, nullptr);
  sModel* last = Open("last.xv1");
  ASSERT_NE(last, nullptr);
  ASSERT_NE(first, last);
  ASSERT_EQ(ActiveModel(), last);
  ASSERT_NE(NamesOf(*first), NamesOf(*last)) << "the two models tell apart";
  const std::string dir = TempDir().string();

  // Ctrl+Tab brings the first model's window to the front; Save As of XML.
  Type(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(ActiveModel(), first) << "Ctrl+Tab";
  EXPECT_EQ(gp_cm, first) << "the current model, which the reports take";
  const std::string byKeys = dir + "/by_keys.xml";
  ChooseInFileDialogs(byKeys);
  ASSERT_TRUE(ChooseFromMenu("File", "Save As..."));
  ASSERT_TRUE(fs::exists(byKeys));
  EXPECT_EQ(gp_modelhead, last) << "the open models keep their order";
  EXPECT_EQ(ActiveModel(), first);

  // Back to the last model by keys, then the first by a click in its
  // window, the windows side by side.
  Type(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(ActiveModel(), last);
  frame_->SendMessage(WM_COMMAND, NumberOf(kCmdWindowTileVertically), 0);
  QApplication::processEvents();
  QMdiSubWindow* firstWindow = nullptr;
  for (QMdiSubWindow* sub : Area()->subWindowList()) {
    auto* child = dynamic_cast<CChildFrame*>(CWnd::FromOwnWidget(sub));
    if (child != nullptr && child->GetWorkspace() && child->GetWorkspace()->model == first)
      firstWindow = sub;
  }
  ASSERT_NE(firstWindow, nullptr);
  {
    // The frame is the active window, as the user's is.
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // (A click on its title bar: one in the diagram starts a selection.)
    QTest::mouseClick(firstWindow, Qt::LeftButton, {}, QPoint(firstWindow->width() / 2, 8));
    QApplication::processEvents();
  }
  ASSERT_EQ(ActiveModel(), first) << "a click in the window";
  const std::string byMouse = dir + "/by_mouse.xml";
  ChooseInFileDialogs(byMouse);
  ASSERT_TRUE(ChooseFromMenu("File", "Save As..."));
  ASSERT_TRUE(fs::exists(byMouse));

  // Each file read back by the import is the first model, not the last.
  const std::set<std::string> expected = NamesOf(*first);
  for (const std::string& xml : {byKeys, byMouse}) {
    SCOPED_TRACE(xml);
    sModel* back = Import(xml);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(NamesOf(*back), expected);
  }
}

TEST_F(ProgramWindowsTest, TheWindowMenuListsEveryWindowAndTheNextWindowKeysGoThroughAll) {
  ASSERT_TRUE(started_);
  const std::vector<std::string> files = {"one.xv1", "two.xv1", "three.xv1", "four.xv1"};
  ASSERT_TRUE(Write(files, false));
  std::vector<sModel*> models;
  for (const std::string& file : files) {
    models.push_back(Open(file));
    ASSERT_NE(models.back(), nullptr) << file;
  }
  const QList<QMdiSubWindow*> windows = Area()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 4);

  // The Window menu: its own items, then the four windows numbered in the
  // order they were opened, the active one checked.
  {
    QMenu* menu = OpenMenu("Window");
    ASSERT_NE(menu, nullptr);
    menu->grab().save(QString::fromStdString(ShotPath("window_menu.png")));
    std::vector<QString> listed;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->text().startsWith('&') && a->text().size() > 1 &&
          a->text()[1].isDigit()) {
        listed.push_back(a->text());
        EXPECT_EQ(a->isChecked(), a->text().startsWith("&4 ")) << a->text().toStdString();
      }
    ASSERT_EQ(listed.size(), 4u);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(listed[static_cast<std::size_t>(i)],
                QStringLiteral("&%1 ").arg(i + 1) + windows[i]->windowTitle());
    menu->close();
    QApplication::processEvents();
  }
  // The second window chosen by the arrow keys and Enter.
  ASSERT_TRUE(ChooseFromMenu("Window", "2 " + windows[1]->windowTitle()));
  EXPECT_EQ(ActiveModel(), models[1]);
  // Asked again, the menu lists the same windows, now the second checked.
  {
    QMenu* menu = OpenMenu("Window");
    ASSERT_NE(menu, nullptr);
    int items = 0;
    for (QAction* a : menu->actions())
      if (a->text().startsWith('&') && a->text().size() > 1 && a->text()[1].isDigit()) {
        ++items;
        EXPECT_EQ(a->isChecked(), a->text().startsWith("&2 ")) << a->text().toStdString();
      }
    EXPECT_EQ(items, 4);
    menu->close();
    QApplication::processEvents();
  }

  // Ctrl+Tab and Ctrl+F6 go forward through every window and round again;
  // with Shift they go back.
  const std::vector<int> forward = {2, 3, 0, 1};
  for (int step : forward) {
    Type(step % 2 ? Qt::Key_F6 : Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ActiveModel(), models[static_cast<std::size_t>(step)]) << "forward to " << step;
  }
  const std::vector<int> back = {0, 3, 2, 1};
  for (int step : back) {
    if (step % 2)
      Type(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    else
      Type(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ActiveModel(), models[static_cast<std::size_t>(step)]) << "back to " << step;
  }
}

TEST_F(ProgramWindowsTest, FileDialogsRefuseANameTheCodePageCannotHoldByName) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(Write({"plain.xv1"}, false));
  sModel* m = Open("plain.xv1");
  ASSERT_NE(m, nullptr);
  const std::string dir = TempDir().string();
  const std::string saved = m->filename ? m->filename : "";
  const std::string omega = "\xCE\xA9";  // the Greek capital omega, in UTF-8
  const auto refusedNaming = [this](const std::string& tail) {
    for (const auto& call : (*boxes_)->Calls())
      if (call.text.find(tail) != std::string::npos &&
          call.text.find("character set") != std::string::npos)
        return true;
    return false;
  };

  // Save As of a model file and of XML.
  for (const std::string name : {"save.xv1", "exp.xml"}) {
    SCOPED_TRACE(name);
    ChooseInFileDialogs(dir + "/" + omega + name);
    (*boxes_)->Answer(IDOK);
    ASSERT_TRUE(ChooseFromMenu("File", "Save As..."));
    EXPECT_TRUE(refusedNaming(name)) << "refused by name";
    EXPECT_FALSE(fs::exists(fs::path(dir) / ("?" + name)));
    EXPECT_FALSE(fs::exists(fs::path(dir + "/" + omega + name)));
    EXPECT_EQ(std::string(m->filename ? m->filename : ""), saved) << "the model keeps its file";
  }

  // File > Open of a model file that is there under such a name.
  // (The names are UTF-8 bytes, as the file system holds them.)
  const std::string mega = dir + "/" + omega + "mega.xv1";
  fs::copy_file(fs::path(dir) / "plain.xv1", mega);
  sModel* const head = gp_modelhead;
  const std::size_t shown = (*boxes_)->Calls().size();
  ChooseInFileDialogs(mega);
  (*boxes_)->Answer(IDOK);
  ASSERT_TRUE(ChooseFromMenu("File", "Open..."));
  EXPECT_EQ(gp_modelhead, head) << "nothing opened";
  ASSERT_GT((*boxes_)->Calls().size(), shown);
  EXPECT_TRUE(refusedNaming("mega.xv1"));
  for (std::size_t i = shown; i < (*boxes_)->Calls().size(); ++i)
    EXPECT_EQ((*boxes_)->Calls()[i].text.find("Unable to open"), std::string::npos)
        << (*boxes_)->Calls()[i].text;
  EXPECT_TRUE((*boxes_)->Errors().empty());
}

TEST_F(ProgramWindowsTest, ARefusedOpenLeavesEveryWindowAsItWas) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(Write({"rich.xv1"}, true) && Write({"plain.xv1"}, false));
  sModel* rich = Open("rich.xv1");
  ASSERT_NE(rich, nullptr);
  // The rich model exported and its month spoilt: a document the import
  // refuses after its model was begun.
  const std::string dir = TempDir().string();
  const std::string good = dir + "/good.xml";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(rich, good), 1);
  std::string text = ReadFile(good);
  const std::regex month("(member_name=\"m\">)\\d+<");
  ASSERT_TRUE(std::regex_search(text, month));
  text = std::regex_replace(text, month, "$177<", std::regex_constants::format_first_only);
  const std::string spoilt = WriteTempFile("spoilt.xml", text).string();
  ASSERT_NE(Open("plain.xv1"), nullptr);
  QApplication::processEvents();
  const std::vector<std::string> before = WindowState();
  ASSERT_FALSE(before.empty());

  // By File > Open, and dropped on the frame: the spoilt document, and a
  // file whose name the code page cannot hold.
  const std::string omega = dir + "/\xCE\xA9mega.xv1";
  fs::copy_file(fs::path(dir) / "plain.xv1", fs::path(omega));
  for (const std::string& path : {spoilt, omega}) {
    SCOPED_TRACE(path);
    (*boxes_)->Answer(IDOK);
    ChooseInFileDialogs(path);
    ASSERT_TRUE(ChooseFromMenu("File", "Open..."));
    QApplication::processEvents();
    ASSERT_EQ(Models().size(), 2u) << "nothing opened";
    EXPECT_EQ(WindowState(), before) << "File > Open";
    (*boxes_)->Answer(IDOK);
    Drop(path);
    ASSERT_EQ(Models().size(), 2u) << "nothing opened";
    EXPECT_EQ(WindowState(), before) << "a drop";
  }
  EXPECT_TRUE((*boxes_)->Errors().empty());
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("refused_open_after.png")));
}

// A repository's message goes to the status bar whole, the lost
// connection's of several lines and sentences among them: the frame keeps
// its size and the bar its one line; the text is cut at the bar's edge.
TEST_F(ProgramWindowsTest, ALongStatusMessageLeavesTheFrameItsSize) {
  ASSERT_TRUE(started_);
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  main->resize(700, 500);
  QApplication::processEvents();
  const QSize before = main->size();
  const int barHeight = main->statusBar()->height();
  std::string lost =
      "The connection to the Quillon server pm on 127.0.0.1 was lost:\n\nserver closed the "
      "connection unexpectedly\n\nNothing of a save under way was stored. Nothing more is read "
      "or stored until you connect again with Quillon > Connection...";
  for (int i = 0; i < 3; ++i) lost += " " + lost;
  app_.DisplayStatus(lost);
  QTest::qWait(300);
  EXPECT_EQ(main->size(), before);
  EXPECT_EQ(main->statusBar()->height(), barHeight);
  EXPECT_LE(main->minimumSizeHint().width(), before.width());
  EXPECT_EQ(frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("long_status.png"))),
            true);
}

// Window > Cascade of two maximised model windows: each window comes back
// to a usable size, most of the client area, the one behind showing its
// title bar above and left of the one in front (Qt's own cascade left them
// at a few pixels, a title bar and a scrollbar stub).
TEST_F(ProgramWindowsTest, CascadeLeavesEachModelWindowMostOfTheClientArea) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(Write({"m.xv1", "m2.xv1"}, true));
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  main->resize(1000, 760);
  main->show();
  ASSERT_NE(Open("m.xv1"), nullptr);
  ASSERT_NE(Open("m2.xv1"), nullptr);
  const QList<QMdiSubWindow*> windows = Area()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 2u);
  for (QMdiSubWindow* sub : windows) sub->showMaximized();
  QApplication::processEvents();
  QMdiSubWindow* front = Area()->activeSubWindow();
  ASSERT_NE(front, nullptr);

  ASSERT_TRUE(ChooseFromMenu("Window", "Cascade"));
  QApplication::processEvents();
  main->grab().save(QString::fromStdString(ShotPath("cascade.png")));
  const QRect client = Area()->viewport()->rect();
  ASSERT_GT(client.width(), 400);
  ASSERT_GT(client.height(), 300);
  SCOPED_TRACE(::testing::PrintToString(WindowState()));
  for (QMdiSubWindow* sub : windows) {
    SCOPED_TRACE(sub->windowTitle().toStdString());
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_TRUE(client.contains(sub->geometry())) << "inside the client area";
    EXPECT_GE(sub->width(), client.width() * 2 / 3);
    EXPECT_GE(sub->height(), client.height() * 2 / 3);
  }
  EXPECT_EQ(Area()->activeSubWindow(), front) << "the window in front stays active";
  QMdiSubWindow* behind = windows[0] == front ? windows[1] : windows[0];
  EXPECT_EQ(behind->geometry().topLeft(), client.topLeft());
  EXPECT_GT(front->y(), behind->y()) << "the title bar behind shows above the one in front";
  EXPECT_GT(front->x(), behind->x());
  EXPECT_LE(front->y() - behind->y(), 60) << "offset by a title bar";

  // A window opened after the cascade opens in view: the UDP dictionary's
  // grid window within the client area, not pushed to its bottom edge.
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "UDP..."));
  QApplication::processEvents();
  QMdiSubWindow* opened = Area()->activeSubWindow();
  ASSERT_NE(opened, nullptr);
  ASSERT_FALSE(windows.contains(opened)) << "the dictionary's window is the active one";
  main->grab().save(QString::fromStdString(ShotPath("cascade-then-dictionary.png")));
  SCOPED_TRACE(::testing::PrintToString(WindowState()));
  EXPECT_TRUE(Area()->viewport()->rect().contains(opened->geometry()))
      << "the new window lies in the client area";
}

}  // namespace
}  // namespace pm::test
