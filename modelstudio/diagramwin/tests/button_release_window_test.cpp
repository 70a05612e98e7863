// The release on a real diagram window: Select Junction Type's buttons and
// their pictures, and an arrow drawn with the arrow tool by real button
// messages, grabbed to a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/junction_type_dlg.h"
#include "modelstudio/diagramwin/tests/tool_editor_host.h"
#include "modelstudio/diagramwin/tests/view_mouse.h"
#include "modelstudio/diagramwin/tests/window_test_teardown.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/window_services.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// Presses the dialog's button with the id as the user does.
void Press(QDialog& d, int id) {
  // The widget is mapped back to the CWnd that wraps it, so the button can be found by its control
  // id. A failed ASSERT leaves this function only: the caller runs on, with no click sent.
  CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(id);
  ASSERT_NE(item, nullptr) << id;
  auto* button = dynamic_cast<CButton*>(item);
  ASSERT_NE(button, nullptr) << id;
  button->Click();
}

// The picture into PM_GRAB_DIR when it is set, for a look at it.
void SavePicture(const QImage& picture, const char* name) {
  // Without the variable nothing is written, so the checks never depend on a folder being there.
  if (const char* dir = std::getenv("PM_GRAB_DIR"))
    picture.save(QString::fromStdString((std::filesystem::path(dir) / name).string()));
}

// One call of the item bitmap drawer: the control it was made for and the three numbers passed
// along.
struct Drawn {
  UINT control;
  int bitmap, focused, pressed;
};
// At file scope because the drawer that fills it captures nothing. It outlives a test, so the test
// using it clears it first.
std::vector<Drawn> g_drawn;

// Runs the junction type dialog with a scripted user. The dialog driver and the bitmap drawer
// outlive a test, so the destructor takes both back; a driver left behind would hold references to
// locals that are gone.
class JunctionDialogTest : public StartedProgramTest {
 protected:
  ~JunctionDialogTest() override {
    pm::platform::ui::SetDialogDriver({});
    pm::diagramwin::SetItemBitmapDrawer(nullptr);
  }
  // Runs the dialog with `drive` acting on it once it shows.
  INT_PTR Run(JunctionTypeDlg& dialog, const std::function<void(QDialog&)>& drive) {
    // The driver holds `drive` and `dialog` by reference, which is enough because DoModal returns
    // before Run does. Any other dialog that comes up is left alone by the comparison.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (CWnd::FromOwnWidget(&d) == &dialog) drive(d);
    });
    return dialog.DoModal();
  }
};

TEST_F(JunctionDialogTest, EachPictureButtonChoosesItsTypeAndCancelNone) {
  ASSERT_TRUE(started_);
  // Each picture button's type is its id less 44795, so 44803 gives 8. Type 0 stands for no choice
  // and marks the Cancel row, which also decides the expected result below.
  const struct {
    int button;
    BYTE type;
  } cases[] = {{44800, 5}, {44801, 6}, {44802, 7}, {44803, 8}, {44804, 9}, {IDCANCEL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // A new dialog for each row, so that a type chosen in the round before cannot pass for this
    // one's.
    JunctionTypeDlg dialog;
    const INT_PTR result = Run(dialog, [&](QDialog& d) { Press(d, c.button); });
    EXPECT_EQ(result, c.type != 0 ? IDOK : IDCANCEL);
    EXPECT_EQ(dialog.GetJunctionType(), c.type);
  }
}

TEST_F(JunctionDialogTest, TheRunnerKeepsTheJunctionTypeHelpWhileItShowsAndOneAfter) {
  ASSERT_TRUE(started_);
  // Starts zeroed, so a driver that never ran fails the comparison with 448 below.
  pm::platform::HelpId during{};
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    // Read before the click: once the runner has returned, the help id is back at none.
    during = g_helpid;
    Press(d, 44803);
  });
  int type = 0;
  EXPECT_TRUE(pm::diagramwin::RunJunctionTypeDialog(&type));
  EXPECT_EQ(type, 8);
  EXPECT_EQ(pm::platform::NumberOf(during), 448u);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  pm::platform::ui::SetDialogDriver([&](QDialog& d) { Press(d, IDCANCEL); });
  // The first run left 8 here. Cleared, it shows that a cancelled run reports no type.
  type = 0;
  EXPECT_FALSE(pm::diagramwin::RunJunctionTypeDialog(&type));
  EXPECT_EQ(type, 0);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
}

TEST_F(JunctionDialogTest, TypeButtonsDrawTheirBitmapsWithFocusAndPressedOffsets) {
  ASSERT_TRUE(started_);
  g_drawn.clear();
  pm::diagramwin::SetItemBitmapDrawer([](const DRAWITEMSTRUCT* item, int b, int f, int p) {
    g_drawn.push_back({item->CtlID, b, f, p});
  });
  JunctionTypeDlg dialog;
  Run(dialog, [&](QDialog& d) {
    // The grab paints at once, so the drawer's calls are recorded before Cancel ends the dialog.
    d.grab();  // paints every owner-drawn button
    QApplication::processEvents();
    SavePicture(d.grab().toImage(), "junction_type_dialog.png");
    Press(d, IDCANCEL);
  });
  // A button may be painted more than once and in any order, so the bitmaps are gathered by
  // control. A slot still 0 at the end means its button was never drawn.
  std::vector<int> bitmaps(5, 0);
  for (const Drawn& drawn : g_drawn) {
    // The two bounds also guard the index into `bitmaps`, which has five slots for 44800 to 44804.
    ASSERT_GE(drawn.control, 44800u);
    ASSERT_LE(drawn.control, 44804u);
    // Control 44800 has bitmap 13002, and so on up to 44804 with 13006.
    EXPECT_EQ(drawn.bitmap, static_cast<int>(drawn.control) - 31798);
    EXPECT_EQ(drawn.focused, 10);
    EXPECT_EQ(drawn.pressed, 20);
    bitmaps[drawn.control - 44800] = drawn.bitmap;
  }
  EXPECT_EQ(bitmaps, (std::vector<int>{13002, 13003, 13004, 13005, 13006}));
}

class ArrowWindowTest : public StartedProgramTest {
 protected:
  ArrowWindowTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::ResetEditState();
    pm::diagramwin::ResetMouseEditing();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
    // The program's editor host (drawing's highlight routines) with the
    // arrow tool selected.
    pm::diagramwin::SetEditorHost(&editor_);
  }
  ~ArrowWindowTest() override {
    // The destructor's body runs before the members go, so the editor is reset and the windows are
    // closed while editor_, the host they were given, still exists.
    pm::diagramwin::ResetEditor();
    CloseDiagramWindowsAndModels(frame_, boxes_);
    pm::diagramwin::ResetMouseEditing();
  }
  // Declared before editor_, which takes its address. The host reads the tool through that
  // pointer, so a test changes tools by assigning here.
  UINT tool_ = 25902;
  ToolEditorHost editor_{&tool_};
};

TEST_F(ArrowWindowTest, TwoClicksDrawAnArrowFromTheBoxToTheRightBorder) {
  ASSERT_TRUE(started_);
  g_extype = 0;
  frame_->CreateNewModel("Arrow");
  QApplication::processEvents();
  auto* f = dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
  ASSERT_NE(f, nullptr);
  f->SetZoom(100);
  QApplication::processEvents();
  QWidget* view = f->GetView()->GetWidget();
  const sDab* box = f->GetDab(0);
  ASSERT_NE(box, nullptr);
  // The box's right side and 150 units beyond it in sight.
  f->ScrollHTo(f->GetWorkspace(), box->rect[2] - 200);
  f->ScrollVTo(f->GetWorkspace(), box->rect[1] - 100);
  QApplication::processEvents();
  // The box's middle row rounded down to a multiple of 5 by integer division: sides at 153 and 254
  // give 407, then 203, then 40, then 200.
  const int y = (box->rect[1] + box->rect[3]) / 2 / 5 * 5;
  pm::test::LeftClickAt(view, pm::test::ViewPoint(f, box->rect[2], y));
  // After the first click the arrow waits for its far end in substate 9; the second click ends it
  // and brings the substate back to 0.
  EXPECT_EQ(g_substate, 9);
  EXPECT_EQ(g_sourcestate, 5);
  pm::test::LeftClickAt(view, pm::test::ViewPoint(f, g_xborder, y));
  EXPECT_EQ(g_substate, 0);
  const sPage* page = f->GetWorkspace()->page;
  ASSERT_EQ(page->nlinks, 1);
  ASSERT_GE(page->nhsegs, 1);
  const sHseg& s = page->hsegs[0];
  EXPECT_EQ(s.x1, box->rect[2]);
  EXPECT_EQ(s.x2, g_xborder);
  QApplication::processEvents();
  const QImage picture = view->grab().toImage();
  SavePicture(picture, "arrow_to_border.png");
  // The arrow is drawn: dark pixels along its line right of the box.
  const QPoint from = pm::test::ViewPoint(f, box->rect[2] + 20, s.y),
               to = pm::test::ViewPoint(f, box->rect[2] + 120, s.y);
  // Both ends must lie in the picture before its pixels are read. The stretch starts 20 units off
  // the box, so the box's own outline is not counted.
  ASSERT_TRUE(picture.rect().contains(from) && picture.rect().contains(to));
  int dark = 0;
  for (int x = from.x(); x < to.x(); ++x)
    for (int dy = -1; dy <= 1; ++dy)
      if (qGray(picture.pixel(x, from.y() + dy)) < 128) {
        // A column counts once, whichever of the three rows is dark, so the line may lie a pixel
        // off. With 100 columns at least 91 must be dark.
        ++dark;
        break;
      }
  EXPECT_GT(dark, (to.x() - from.x()) * 9 / 10);
}

TEST_F(ArrowWindowTest, PointerClicksOnTheArrowEndRelinkItToAnotherPlaceOnTheBorder) {
  ASSERT_TRUE(started_);
  g_extype = 0;
  frame_->CreateNewModel("Relink");
  QApplication::processEvents();
  auto* f = dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
  ASSERT_NE(f, nullptr);
  f->SetZoom(100);
  QApplication::processEvents();
  QWidget* view = f->GetView()->GetWidget();
  const sDab* box = f->GetDab(0);
  ASSERT_NE(box, nullptr);
  f->ScrollHTo(f->GetWorkspace(), box->rect[2] - 200);
  f->ScrollVTo(f->GetWorkspace(), box->rect[1] - 100);
  QApplication::processEvents();
  const int y = (box->rect[1] + box->rect[3]) / 2 / 5 * 5;
  pm::test::LeftClickAt(view, pm::test::ViewPoint(f, box->rect[2], y));
  pm::test::LeftClickAt(view, pm::test::ViewPoint(f, g_xborder, y));
  const sPage* page = f->GetWorkspace()->page;
  ASSERT_EQ(page->nlinks, 1);
  // The pointer: a click on the border end starts the relink, a click
  // lower on the border finishes it.
  tool_ = 25900;
  // Five units inside the border, so the click falls on the arrow close to its end.
  pm::test::LeftClickAt(view, pm::test::ViewPoint(f, g_xborder - 5, y));
  EXPECT_EQ(g_substate, 2);
  const int low = y + 100;
  pm::test::LeftClickAt(view, pm::test::ViewPoint(f, g_xborder, low));
  EXPECT_EQ(g_substate, 0);
  // No link is being relinked any more.
  EXPECT_EQ(g_relink, -1);
  ASSERT_EQ(page->nlinks, 1);
  // The path now runs from the box's right side to the border 100 lower.
  bool fromBox = false, toBorder = false;
  // The new path has several segments and their order in the table is not assumed, so each end is
  // looked for in all of them.
  for (int i = 0; i < page->nhsegs; ++i) {
    const sHseg& s = page->hsegs[i];
    fromBox = fromBox || (s.x1 == box->rect[2] && s.y == y);
    toBorder = toBorder || (s.x2 == g_xborder && s.y == low);
  }
  EXPECT_TRUE(fromBox);
  EXPECT_TRUE(toBorder);
  ::InvalidateRect(f->GetView()->GetSafeHwnd(), nullptr, TRUE);
  // Lets the invalidated view repaint before it is grabbed.
  QApplication::processEvents();
  const QImage picture = view->grab().toImage();
  SavePicture(picture, "relinked_arrow.png");
  // Drawn at its new place, gone from the old one.
  const auto darkAlong = [&](int fromX, int toX, int atY) {
    const QPoint a = pm::test::ViewPoint(f, fromX, atY), b = pm::test::ViewPoint(f, toX, atY);
    // A pixel outside the picture counts as not dark, so the first expectation below also fails if
    // the new row is out of sight.
    int dark = 0;
    for (int x = a.x(); x < b.x(); ++x)
      for (int dy = -1; dy <= 1; ++dy)
        if (picture.rect().contains(x, a.y() + dy) && qGray(picture.pixel(x, a.y() + dy)) < 128) {
          ++dark;
          break;
        }
    return dark;
  };
  // The stretch is 40 units long and stops 20 short of the border, so the border's line is not
  // counted. The old row may keep a few dark pixels, as where another line crosses it.
  EXPECT_GT(darkAlong(g_xborder - 60, g_xborder - 20, low), 30);
  EXPECT_LT(darkAlong(g_xborder - 60, g_xborder - 20, y), 5);
}

}  // namespace
}  // namespace pm::test
