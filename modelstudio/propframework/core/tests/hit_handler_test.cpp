// The activation sequence of a hit handler: DoAction, then the repaint of
// every rectangle collected by the handler and by its wrapper, then one
// update of the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/propframework/core/hit_handler.h"
#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "modelstudio/propframework/core/tests/recording_window.h"
#include "modelstudio/propframework/core/tests/test_wrappers.h"

namespace {

using pm::test::RecordingWindow;

RECT Rect(int left) { return RECT{left, 0, left + 10, 10}; }

// A box handler as the property-sheet handlers run it: nothing without a
// model; otherwise the box's rectangle before the sheet, a rectangle the
// wrapper reports while the sheet runs, and the box's rectangle again.
class BoxHandler : public XVBaseActivityHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override {
    calls.push_back({startPage, objectIndex, x, y});
    if (!window || !window->GetModel()) return;
    pm::test::NamedTestWrapper wrapper(window->GetModel(), this, "");
    RECT box{};
    window->GetDabRect(box, objectIndex);
    AddInvalidRect(box);
    wrapper.AddRepaintRect(Rect(sheetLeft));  // a page's change during the sheet
    wrapper.UpdateDisplay();
    window->GetDabRect(box, objectIndex + 1);  // the box grew
    AddInvalidRect(box);
  }

  struct Call {
    int startPage, objectIndex, x, y;
  };
  std::vector<Call> calls;
  int sheetLeft = 500;
};

class HitHandlerTest : public pm::test::PropFrameworkTest {};

TEST_F(HitHandlerTest, HandleRunsTheActionThenRepaintsEveryRectangleInOrderAndUpdates) {
  m = NewModel();
  RecordingWindow window(m);
  window.updateResult = 7;
  BoxHandler handler;
  EXPECT_EQ(handler.Handle(514, 3, 40, 60, &window), 7) << "the window update's result";
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_EQ(handler.calls[0].startPage, 514);
  EXPECT_EQ(handler.calls[0].objectIndex, 3);
  EXPECT_EQ(handler.calls[0].x, 40);
  EXPECT_EQ(handler.calls[0].y, 60);
  EXPECT_EQ(window.Trace(), "3 500 4 U");
  for (const auto& e : window.events) {
    if (e.update) continue;
    EXPECT_TRUE(e.erase) << "every rectangle is invalidated with erasing";
  }
  EXPECT_EQ(window.events[0].rect.right, 13);
  EXPECT_EQ(window.events[0].rect.bottom, 8);
}

TEST_F(HitHandlerTest, EachActivationRepaintsOnlyItsOwnRectangles) {
  m = NewModel();
  RecordingWindow window(m);
  BoxHandler handler;
  handler.Handle(0, 1, 0, 0, &window);
  window.events.clear();
  handler.sheetLeft = 900;
  handler.Handle(0, 7, 0, 0, &window);
  EXPECT_EQ(window.Trace(), "7 900 8 U") << "the first activation's rectangles are gone";
  EXPECT_TRUE(handler.GetRepaintList().empty());
}

TEST_F(HitHandlerTest, AnActionThatFindsNoModelStillRepaintsTheList) {
  RecordingWindow window(nullptr);
  BoxHandler handler;
  handler.AddInvalidRect(Rect(11));
  handler.AddInvalidRect(Rect(22));
  handler.Handle(0, 2, 0, 0, &window);
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_EQ(window.Trace(), "11 22 U");
  EXPECT_TRUE(handler.GetRepaintList().empty());
}

TEST_F(HitHandlerTest, WithoutAWindowTheActionRunsAndNothingIsRepainted) {
  BoxHandler handler;
  handler.AddInvalidRect(Rect(11));
  EXPECT_EQ(handler.Handle(0, -1, 0, 0, nullptr), 0);
  EXPECT_EQ(handler.calls.size(), 1u);
  EXPECT_TRUE(handler.GetRepaintList().empty());
}

}  // namespace
