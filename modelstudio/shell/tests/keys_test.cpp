// The program as a user drives it, with key events through the message
// loop's filter: Escape ends the program's dialogs and closes an open menu,
// the editing keys work in a dialog's edit field although the frame has them
// as accelerators, File Exit (also Alt+F4) closes the program as its close
// box does and offers every changed model for saving; also File Print Setup,
// the Report Builder item's roll-over and a grab of the About box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/startup.h"

namespace {

// A press and a release of the key, to the widget with the focus in the
// window (the window itself when nothing in it has the focus).
void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QPointer<QWidget> target = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  // The key may have closed the window.
  if (!target) return;
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
}

class KeysTest : public pm::test::StartedProgramTest {
 protected:
  ~KeysTest() override { pm::shell::ResetModelUtils(); }
};

// Escape cancels the start-up dialog (File New), Preferences and the About
// box: each is still open when the key comes and gone after it.
TEST_F(KeysTest, EscapeEndsTheStartupDialogPreferencesAndTheAboutBox) {
  ASSERT_TRUE(started_);
  const struct {
    const char* name;
    UINT command;
  } cases[] = {{"start-up dialog", 25200}, {"Preferences", 25370}, {"About box", 25603}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    static int shown = 0, endedByKey = 0;
    shown = endedByKey = 0;
    pm::platform::ui::SetDialogDriver([](QDialog& d) {
      ++shown;
      if (!d.isVisible()) return;
      PressKey(&d, Qt::Key_Escape);
      QApplication::processEvents();
      if (!d.isVisible()) ++endedByKey;
    });
    frame_->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(endedByKey, 1) << "Escape left the dialog open";
  }
}

// The About box as the user sees it: its picture whole, the text and the
// OK button on it (grabbed to a PNG).
TEST_F(KeysTest, GrabShowsTheAboutBox) {
  ASSERT_TRUE(started_);
  static QImage grabbed;
  grabbed = QImage();
  pm::platform::ui::SetDialogDriver([](QDialog& d) {
    QApplication::processEvents();
    grabbed = d.grab().toImage();
    d.reject();
  });
  frame_->SendMessage(WM_COMMAND, 25603, 0);
  ASSERT_FALSE(grabbed.isNull());
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string path =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "about_box.png";
  EXPECT_TRUE(grabbed.save(QString::fromStdString(path), "PNG")) << path;
  RecordProperty("screenshot", path);
}

// Home, Left and Delete are the frame's accelerators of diagram commands; in
// an edit field of a dialog they move the cursor and delete as they should.
TEST_F(KeysTest, HomeLeftAndDeleteEditTheFieldOfADialog) {
  ASSERT_TRUE(started_);
  static std::vector<std::string> seen;
  static bool edited = false;
  seen.clear();
  edited = false;
  pm::platform::ui::SetDialogDriver([](QDialog& d) {
    QLineEdit* edit = nullptr;
    for (QLineEdit* e : d.findChildren<QLineEdit*>()) {
      if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
        edit = e;
        break;
      }
    }
    if (edit != nullptr) {
      edited = true;
      edit->setFocus();
      edit->setText("abcd");
      edit->setCursorPosition(4);
      PressKey(&d, Qt::Key_Left);
      seen.push_back("Left " + std::to_string(edit->cursorPosition()));
      PressKey(&d, Qt::Key_Home);
      seen.push_back("Home " + std::to_string(edit->cursorPosition()));
      PressKey(&d, Qt::Key_Delete);
      seen.push_back("Delete " + edit->text().toStdString());
    }
    d.reject();
  });
  frame_->SendMessage(WM_COMMAND, 25370, 0);  // Preferences
  ASSERT_TRUE(edited) << "Preferences has an edit field";
  EXPECT_EQ(seen, (std::vector<std::string>{"Left 3", "Home 0", "Delete bcd"}));
}

// An open menu of the menu bar closes on Escape; the frame's Escape command
// does not take the key.
TEST_F(KeysTest, EscapeClosesAnOpenMenu) {
  ASSERT_TRUE(started_);
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  QMenu* file = nullptr;
  for (QAction* a : main->menuBar()->actions()) {
    if (a->menu() != nullptr) {
      file = a->menu();
      break;
    }
  }
  ASSERT_NE(file, nullptr);
  file->popup(main->mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  ASSERT_TRUE(file->isVisible());
  ASSERT_EQ(QApplication::activePopupWidget(), file);
  PressKey(file, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(file->isVisible()) << "Escape left the menu open";
}

// File Exit is enabled and closes the program as the close box does; Alt+F4
// is its key.
TEST_F(KeysTest, FileExitAndAltF4CloseTheProgram) {
  ASSERT_TRUE(started_);
  CCmdUI probe;
  probe.m_nID = 57665;
  probe.DoUpdate(frame_, TRUE);
  EXPECT_TRUE(probe.enabled) << "File Exit has a handler";
  g_autosave = 5;
  PressKey(frame_->GetWidget(), Qt::Key_F4, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "Alt+F4 closed the frame";
  EXPECT_EQ(app_.GetDefaultSectProfileInt("autosave", 0), 5u) << "as the frame's close does";
}

// File Exit chosen by its keys on the real menu (Alt+F, then X): the menu's
// own key handler closes the program, so the frame's widget, and the menu
// with it, may go only after that handler returned; the settings the close
// writes are all there.
TEST_F(KeysTest, FileExitByAltFAndXClosesTheProgramFromInsideItsMenu) {
  ASSERT_TRUE(started_);
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  main->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  g_autosave = 7;
  // To the windows, as the window system delivers typed keys.
  QTest::keyClick(main->windowHandle(), Qt::Key_F, Qt::AltModifier);
  QApplication::processEvents();
  QPointer<QMenu> file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(file.data(), nullptr) << "Alt+F opened no menu";
  ASSERT_EQ(file->title().toStdString(), "&File");
  ASSERT_NE(file->windowHandle(), nullptr);
  // The toolkit's code that runs on after the handler is not instrumented:
  // a menu deleted under it is caught here, by when it goes.
  bool inHandler = false, goneInHandler = false;
  QObject::connect(file.data(), &QObject::destroyed, [&] { goneInHandler = inHandler; });
  // The press alone, delivered as the window system delivers it, without
  // the event processing QTest::keyClick adds after it.
  inHandler = true;
  qt_handleKeyEvent(file->windowHandle(), QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  inHandler = false;
  EXPECT_FALSE(goneInHandler) << "the menu was deleted inside its own key handler";
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "File Exit closed the frame";
  EXPECT_TRUE(file.isNull()) << "the menu went with the frame, after its handler";
  EXPECT_EQ(app_.GetDefaultSectProfileInt("autosave", 0), 7u);
  EXPECT_EQ(app_.GetDefaultSectProfileInt("paraflg", 99), static_cast<UINT>(g_to_para_flg));
}

// File Print Setup (57606) is the application's: the page set-up dialog
// over the application's printer settings.
TEST_F(KeysTest, PrintSetupRunsThePageSetupDialog) {
  ASSERT_TRUE(started_);
  static int shown = 0;
  shown = 0;
  pm::platform::ui::SetDialogDriver([](QDialog& d) {
    ++shown;
    d.reject();
  });
  CCmdUI probe;
  probe.m_nID = 57606;
  probe.DoUpdate(frame_, TRUE);
  EXPECT_TRUE(probe.enabled);
  frame_->SendMessage(WM_COMMAND, 57606, 0);
  EXPECT_EQ(shown, 1);
}

// The Report Builder item (25780) is updated through the report roll-over,
// which gets the item and the first command of the recent templates.
TEST_F(KeysTest, ReportBuilderItemAsksTheRollOverForTheRecentTemplates) {
  ASSERT_TRUE(started_);
  static UINT first = 0;
  first = 0;
  pm::shell::SetReportRollOver([](CCmdUI* ui, UINT id) {
    first = id;
    ui->SetMenuItems({{id, "1 Costs.rpt"}});
  });
  struct Probe : CCmdUI {
    std::vector<std::pair<UINT, std::string>> items;
    BOOL SetMenuItems(const std::vector<std::pair<UINT, std::string>>& shown) override {
      items = shown;
      return TRUE;
    }
  } probe;
  probe.m_nID = 25780;
  frame_->OnCmdMsg(25780, CN_UPDATE_COMMAND_UI, &probe);
  EXPECT_EQ(first, 25781u);
  EXPECT_EQ(probe.items, (std::vector<std::pair<UINT, std::string>>{{25781, "1 Costs.rpt"}}));
  pm::shell::SetReportRollOver(nullptr);
}

// A changed model that no window shows is offered for saving at exit; a
// cancel keeps the program and the model, No lets both go.
TEST_F(KeysTest, ExitOffersAChangedModelWithoutAWindowForSaving) {
  ASSERT_TRUE(started_);
  sModel* loose = new_bare_model(0);
  farzfree(loose->name);
  loose->name = pm::procdata::DupText("Orders");
  loose->mflags |= kModelChanged;
  loose->next = gp_modelhead;
  gp_modelhead = loose;
  (*boxes_)->Answer(IDCANCEL);
  frame_->SendMessage(WM_COMMAND, 57665, 0);
  ASSERT_EQ((*boxes_)->Calls().size(), 1u);
  EXPECT_NE((*boxes_)->Calls()[0].text.find("Orders"), std::string::npos);
  EXPECT_TRUE(::IsWindow(frame_->m_hWnd)) << "Cancel keeps the program open";
  EXPECT_EQ(gp_modelhead, loose);
  (*boxes_)->Answer(IDNO);
  frame_->SendMessage(WM_COMMAND, 57665, 0);
  EXPECT_EQ((*boxes_)->Calls().size(), 2u);
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd));
  EXPECT_EQ(gp_modelhead, nullptr);
}

}  // namespace
