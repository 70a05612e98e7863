// The review entry: which messages come first, whether and which frame
// opens, and what the user's answer gives.
#include <QMainWindow>
#include <QMenuBar>

#include "repository/repochanges/tests/change_fixture.h"
#include "repository/repocore/message.h"
#include "repository/repomodels/plugin_repository.h"

using namespace repochanges_test;
using namespace pm::repochanges;

namespace {

// One row of the table in the test below: the values handed to QN_UpdateScripts, then what is
// expected back. list1 and list2 say whether one record is put into that list. The parallel and
// applyEnabled expectations are compared only in rows where a frame opens, so the other rows just
// carry false.
struct EntryCase {
  const char* name;
  const char* objectClass;
  WORD cancelled;
  int inUse;
  int duplicates;
  bool list1, list2;
  bool abbreviated;
  // Compared as a prefix of the box's text, so rows with several reasons pin the heading line and
  // at most the first reason. A non-empty text also makes the test queue an IDOK for the box.
  std::string message;  // "" none
  UINT icon;
  bool frame, parallel, applyEnabled;
};

}  // namespace

class EntryTest : public ChangeTest {};

TEST_F(EntryTest, MessagesFramesAndApplyFollowTheCancellationFlagsAndTheLists) {
  // Neighbouring rows differ in few inputs, so a failing one points at its rule. A library with
  // cancelled 1 opens the frame with Apply off, while cancelled 2 leaves Apply on; a diagram with
  // cancelled 1, as in "all three", keeps Apply on too. The class is spelled "Library" in one row
  // and "library" in the next, and both must get the library wording.
  const std::vector<EntryCase> cases = {
      {"both empty", "diagram", 0, 0, 0, false, false, false, "", 0, false, false, false},
      {"both empty, conflicts only", "diagram", 0, 0, 0, false, false, true,
       "There are no changes to display because you have chosen Conflicts Only but none are in "
       "conflict.",
       MB_ICONEXCLAMATION, false, false, false},
      {"list 1 empty, list 2 not", "diagram", 0, 0, 0, false, true, false, "", 0, true, true, true},
      {"list 1 only", "diagram", 0, 0, 0, true, false, false, "", 0, true, false, true},
      {"library, security bit 0", "Library", 1, 0, 0, true, false, false,
       "New library objects have been cancelled for security reasons.", MB_ICONINFORMATION, true,
       false, false},
      {"library, other security bits", "library", 2, 0, 0, true, false, false,
       "Changes to library 'Lib' have been cancelled for security reasons.", MB_ICONINFORMATION,
       true, false, true},
      {"security and in use", "diagram", 4, 1, 0, true, false, false,
       "Changes to diagram 'Lib' have been cancelled for one or more of:\n\t1) security reasons",
       MB_ICONINFORMATION, true, false, true},
      {"in use and duplicates", "diagram", 0, 1, 1, true, false, false,
       "Changes to diagram 'Lib' have been cancelled for one or more of:", MB_ICONINFORMATION, true,
       false, true},
      {"all three", "diagram", 1, 1, 1, true, false, false,
       "Changes to diagram 'Lib' have been cancelled for one or more of:", MB_ICONINFORMATION, true,
       false, true},
      {"in use alone", "diagram", 0, 1, 0, true, false, false,
       "One or more delete operations for objects in diagram 'Lib' have been canceled because "
       "the objects are in use.",
       MB_ICONINFORMATION, true, false, true},
      {"duplicates alone", "diagram", 0, 0, 1, true, false, false,
       "Changes to diagram 'Lib' have been cancelled because object names already exist in "
       "Quillon.",
       MB_ICONINFORMATION, true, false, true},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A layer for this row alone: its constructor takes over as the layer host and its destructor
    // hands back to the one before, so no record or script flag carries over to the next row.
    FakeLayer fresh;
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
    if (!c.message.empty()) boxes->Answer(IDOK);
    fresh.objects[77] = {c.objectClass, "Lib"};
    fresh.ScriptData(1).abbreviated = c.abbreviated;
    if (c.list1) fresh.Add(1, 3, "a change");
    if (c.list2) fresh.Add(2, 3, "a server change");
    bool parallel = false, apply = false;
    bool opened = false;
    // Queued before the call because QN_UpdateScripts returns only once the frame is closed; the
    // lambda runs from the event loop while the frame is up. It must end with Cancel, or the call
    // would keep waiting.
    QTimer::singleShot(0, [&] {
      CUpdateFrame* frame = UpdateApp().m_pCurrentFrame;
      if (frame == nullptr) return;
      opened = true;
      parallel = frame->IsParallel();
      apply = Enabled(*frame, kCmdApply);
      Click(*frame, kCmdCancel);
    });
    // Object 77 is the one named "Lib" above. Both list pointers are passed in every row, but the
    // second script is null when list 2 has no record.
    const int answer =
        QN_UpdateScripts(nullptr, 1, 0, 77, "", "", &fresh.list1, &fresh.list2, fresh.Script(1),
                         c.list2 ? fresh.Script(2) : nullptr, "", 1, 0, c.cancelled, c.inUse,
                         c.duplicates, nullptr, nullptr, nullptr);
    // With no frame the timer may still be pending here. Running it now lets it find no current
    // frame and return; left in the queue, it would fire in the next row, cancel that row's frame
    // and write through references to variables that are gone.
    QApplication::processEvents();
    EXPECT_EQ(opened, c.frame);
    // The lambda closes an opened frame with Cancel, which gives 2; with nothing to review the
    // answer is 0.
    EXPECT_EQ(answer, c.frame ? 2 : 0);
    if (c.frame) {
      EXPECT_EQ(parallel, c.parallel);
      EXPECT_EQ(apply, c.applyEnabled);
    }
    if (c.message.empty()) {
      EXPECT_TRUE(boxes->Calls().empty());
    } else {
      ASSERT_EQ(boxes->Calls().size(), 1u);
      // rfind from position 0 can match only at the very start, so a result of 0 means "begins
      // with".
      EXPECT_EQ(boxes->Calls()[0].text.rfind(c.message, 0), 0u) << boxes->Calls()[0].text;
      EXPECT_EQ(boxes->Calls()[0].type & MB_ICONMASK, c.icon);
    }
    EXPECT_EQ(UpdateApp().m_pCurrentFrame, nullptr);
  }
}

// The box answer is queued because the constraints text comes up before the frame. apply and
// toggle start as true, so the final false values can come only from the lambda having run.
TEST_F(EntryTest, StrictConstraintsOfTheOnlyScriptShowTheirTextAndLeaveToggleAndApplyOff) {
  layer.objects[77] = {"diagram", "D"};
  layer.ScriptData(1).constraints = 2;
  layer.ScriptData(1).constraintsText = "These changes belong together.";
  box->Answer(IDOK);
  layer.Add(1, 3, "a change");
  bool apply = true, toggle = true;
  const int answer = Review(
      [&](CUpdateFrame& frame) {
        auto& single = static_cast<CSingleScriptFrame&>(frame);
        // With a row selected, a disabled Toggle can't be put down to an empty selection.
        single.View()->List().SelectAlone(0);
        apply = Enabled(frame, kCmdApply);
        toggle = Enabled(frame, kCmdToggle);
        Click(frame, kCmdCancel);
      },
      1);
  EXPECT_EQ(answer, 2) << "the user can still cancel";
  EXPECT_FALSE(apply);
  EXPECT_FALSE(toggle);
  ASSERT_EQ(box->Calls().size(), 1u) << "no security message after the constraints";
  EXPECT_EQ(box->Calls()[0].text, "These changes belong together.");
  EXPECT_EQ(box->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

// The same constraints value of 2 as in the test before, but on script 2. Here apply starts as
// false, the opposite way round, since it is expected to turn true, and no box answer is queued
// because no box may come up.
TEST_F(EntryTest, ConstraintsOfTheSecondScriptOnlyShowNothingAndSkipTheSecurityMessages) {
  layer.objects[77] = {"diagram", "D"};
  layer.ScriptData(2).constraints = 2;
  layer.ScriptData(2).constraintsText = "server side";
  layer.Add(1, 3, "mine");
  layer.Add(2, 3, "theirs");
  bool apply = false;
  const int answer = Review(
      [&](CUpdateFrame& frame) {
        apply = Enabled(frame, kCmdApply);
        Click(frame, kCmdApply);
      },
      2);
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(apply);
  EXPECT_TRUE(box->Calls().empty());
}

// The four reviews share one layer and one record, so only the way of closing differs between
// them. Each opens a frame of its own.
TEST_F(EntryTest, ApplyAnswersZeroAndCancelExitAndClosingAnswerTwo) {
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "a change");
  EXPECT_EQ(Review([](CUpdateFrame& f) { Click(f, kCmdApply); }), 0);
  EXPECT_EQ(Review([](CUpdateFrame& f) { Click(f, kCmdCancel); }), 2);
  EXPECT_EQ(Review([](CUpdateFrame& f) {
              // File > Exit through the menu bar's action.
              QAction* exit = f.FindMenuItem(NumberOf(kCmdExit));
              ASSERT_NE(exit, nullptr);
              exit->trigger();
            }),
            2);
  EXPECT_EQ(Review([](CUpdateFrame& f) { f.MainWindow()->close(); }), 2)
      << "the window manager's close";
}

TEST_F(EntryTest, AFrameThatCannotBeMadeCancelsTheUpdateAndSaysSo) {
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "a change");
  FailNextFrameForTests();
  box->Answer(IDOK);
  // Taken before the review, so that a higher serial afterwards proves an event was logged in
  // between.
  const DWORD before = CMessage::GetNextSerial();
  // No callback is given, because no frame is expected to open for it to act on.
  EXPECT_EQ(Review(nullptr), 2) << "0 would write the script unreviewed";
  EXPECT_FALSE(frameOpened);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_NE(box->Calls()[0].text.find("could not be created"), std::string::npos);
  EXPECT_GT(CMessage::GetNextSerial(), before) << "logged";
  EXPECT_EQ(UpdateApp().m_pCurrentFrame, nullptr);
  EXPECT_TRUE(box->Errors().empty());
  // Empties the log so that the entry made here isn't met by a later test.
  CMessage::ClearEventLog();
}

TEST_F(EntryTest, TheFrameShowsTheCaptionMenuAndToolbarAndItsDefaultCaption) {
  layer.objects[77] = {"diagram", "Order"};
  layer.Add(1, 1, "Create {\\bProcess\\} 'Order'");
  layer.Add(1, 3, "Update of 'Order': {\\bName\\} = 'New'", false, 1);
  std::string title, heading;
  int buttons = 0, menus = 0;
  // Everything is copied into locals while the frame is open; the comparisons follow after Review
  // has returned. The script's title stays empty, as FakeScript starts it, which is why the
  // default caption is expected.
  Review([&](CUpdateFrame& f) {
    title = f.MainWindow()->windowTitle().toStdString();
    buttons = f.ToolBar().GetCount();
    menus = static_cast<int>(f.MenuBar()->actions().size());
    heading = static_cast<CSingleScriptFrame&>(f).View()->HeadingText();
    Grab(f, "single");
    Click(f, kCmdCancel);
  });
  EXPECT_EQ(title, "Quillon Change Control Manager");
  EXPECT_EQ(buttons, 16);
  EXPECT_EQ(menus, 4);
  EXPECT_EQ(heading, "Updates to diagram Order");
}
