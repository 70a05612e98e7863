// The mouse on a diagram window as the user uses it: a right press on the
// activity box of a new model shows the Activity Menu through the main
// frame, a press and release on the box leave no edit running, a double
// click hands the box to the methodology dispatch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/tests/recording_methodologies.h"
#include "modelstudio/diagramwin/tests/window_test_teardown.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/model_free.h"

namespace pm::test {
namespace {

class MouseWindowTest : public StartedProgramTest {
 protected:
  MouseWindowTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::ResetEditState();
    pm::diagramwin::ResetMouseEditing();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
  }
  ~MouseWindowTest() override {
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    CloseDiagramWindowsAndModels(frame_, boxes_);
    pm::diagramwin::SetDiagramWindowHost(nullptr);
    pm::diagramwin::ResetMouseEditing();
  }
  CChildFrame* NewModelWindow() {
    g_extype = 0;
    frame_->CreateNewModel("Mouse");
    QApplication::processEvents();
    return dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
  }
  // The client point of a model point of the window.
  static QPoint Client(CChildFrame* f, int x, int y) {
    const _sCww* ww = f->GetWorkspace();
    return QPoint((x - ww->dispoff[0]) * ww->sclnum / ww->sclden,
                  (y - ww->dispoff[1]) * ww->sclnum / ww->sclden);
  }
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
  }
};

TEST_F(MouseWindowTest, RightPressOnTheBoxShowsTheActivityMenuOfTheMainFrame) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewModelWindow();
  ASSERT_NE(f, nullptr);
  QWidget* view = f->GetView()->GetWidget();
  const sDab* box = f->GetDab(0);
  ASSERT_NE(box, nullptr);
  const QPoint centre =
      Client(f, (box->rect[0] + box->rect[2]) / 2, (box->rect[1] + box->rect[3]) / 2);

  std::vector<UINT> ids;
  std::vector<bool> grayed;
  UINT shownCount = 0;
  pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) {
    ++shownCount;
    ids.clear();
    grayed.clear();
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      const UINT id = menu.GetMenuItemID(i);
      ids.push_back(id);
      grayed.push_back((menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0);
    }
    return 0u;
  });
  app_.m_bDisplayUOWProp = FALSE;
  Mouse(view, QEvent::MouseButtonPress, centre, Qt::RightButton);
  Mouse(view, QEvent::MouseButtonRelease, centre, Qt::RightButton);
  ASSERT_EQ(shownCount, 1u);
  EXPECT_EQ(ids, [&] {
    std::vector<UINT> want;
    for (int i = 0; i < frame_->GetContextMenu(25116)->GetMenuItemCount(); ++i)
      want.push_back(frame_->GetContextMenu(25116)->GetMenuItemID(i));
    return want;
  }()) << "the Activity Menu";
  const auto state = [&](UINT id) {
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : grayed[static_cast<std::size_t>(it - ids.begin())] ? 0 : 1;
  };
  EXPECT_EQ(state(25388), -1) << "no UOW item on an IDEF0 diagram";
  EXPECT_EQ(state(57643), 0) << "no Undo Move copy";
  EXPECT_EQ(state(25520), 0) << "a context diagram splits nothing";
  EXPECT_EQ(g_editidx, 0);
  EXPECT_EQ(f->GetContextPoint().x, centre.x());
  // With the display-UOW setting the frame puts the item back.
  app_.m_bDisplayUOWProp = TRUE;
  Mouse(view, QEvent::MouseButtonPress, centre, Qt::RightButton);
  ASSERT_EQ(shownCount, 2u);
  EXPECT_NE(state(25388), -1);

  // A press and release on the box: with no release of its own the edit
  // ends at once; a double click reaches the methodology with the box.
  RecordingMethodologies methodologies;
  Mouse(view, QEvent::MouseButtonPress, centre, Qt::LeftButton);
  EXPECT_EQ(g_substate, 8);
  Mouse(view, QEvent::MouseButtonRelease, centre, Qt::LeftButton);
  EXPECT_EQ(g_substate, 0);
  Mouse(view, QEvent::MouseButtonDblClick, centre, Qt::LeftButton);
  ASSERT_EQ(methodologies.hits.size(), 1u);
  EXPECT_EQ(methodologies.hits[0].objectKind, pm::procdata::kObjActivity);
  EXPECT_EQ(methodologies.hits[0].page, 0);
  EXPECT_EQ(methodologies.hits[0].index, 0);
  EXPECT_EQ(methodologies.hits[0].window, f) << "the frame itself";
}

struct GrabsAtDispatch {
  int calls = 0;
  QWidget* mouse = reinterpret_cast<QWidget*>(1);
  QWidget* keyboard = reinterpret_cast<QWidget*>(1);
};
GrabsAtDispatch g_grabs;

// A fast double click on the diagram background: the first press tracks a
// rubber band, and the double click queued behind its release reaches the
// methodology (which opens the diagram's property sheet) with no grab of
// the window left, so the sheet gets the mouse and the keys.
TEST_F(MouseWindowTest, AFastDoubleClickOnTheBackgroundDispatchesWithoutTheBandsGrabs) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewModelWindow();
  ASSERT_NE(f, nullptr);
  QWidget* view = f->GetView()->GetWidget();
  g_grabs = GrabsAtDispatch{};
  RecordingMethodologies methodologies([](const RecordedHit&) {
    ++g_grabs.calls;
    g_grabs.mouse = QWidget::mouseGrabber();
    g_grabs.keyboard = QWidget::keyboardGrabber();
    return 1;
  });
  const QPoint at(6, 6);
  auto post = [&](QEvent::Type type) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QApplication::postEvent(view, new QMouseEvent(type, QPointF(at), view->mapToGlobal(QPointF(at)),
                                                  Qt::LeftButton, held, Qt::NoModifier));
  };
  // All four arrive within one turn of the loop, as a 10 ms double click does.
  post(QEvent::MouseButtonPress);
  post(QEvent::MouseButtonRelease);
  post(QEvent::MouseButtonDblClick);
  post(QEvent::MouseButtonRelease);
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_EQ(g_grabs.calls, 1);
  EXPECT_EQ(g_grabs.mouse, nullptr);
  EXPECT_EQ(g_grabs.keyboard, nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
}  // namespace pm::test
