// The autosave countdown on the frame's timer, driven by a fake clock, and
// the queue of numbered copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/model_utils.h"
#include "platform/core/messages.h"
#include "platform/core/profile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/startup.h"

namespace {

using pm::shell::AutosaveFocus;
using pm::shell::AutosaveTick;

struct Written {
  std::string path;
  int mode;
};
std::vector<Written> g_written;
int g_saveAsRuns = 0;

// The copies the countdown writes, instead of the model files.
class RecordedCopies : public pm::shell::BuiltAutosaveCopy {
 public:
  // Answers 1 as a successful save and touches no file.
  int saveCopy(sModel*, const char* path, int mode) override {
    g_written.push_back({path, mode});
    return 1;
  }
};
// The Save As dialog the countdown runs in its first mode.
class RecordedSaveAs : public pm::shell::NoModelFileDialogs {
 public:
  int saveAsDialog(sModel*) override {
    ++g_saveAsRuns;
    return 1;
  }
};

// Runs the countdown without real waiting: a fake clock drives the message loop, whose timer
// messages reach the frame's handler below, and the two hosts record what would have been saved.
class AutosaveTest : public ::testing::Test {
 protected:
  AutosaveTest() : profile_("Norvex Quorba") {
    pm::procdata::ResetProcData();
    pm::platform::ResetMessages();
    pm::shell::ResetAutosave();
    pm::shell::ResetSettingsState();
    profile_.SetRegistryKey("Halvane\\NVZQr7");
    settings_.SetSettingsProfile(&profile_);
    settings_.m_strDefaultSection = "Ardel";
    g_written.clear();
    g_saveAsRuns = 0;
    pm::shell::SetAutosaveCopyHost(&copies_);
    pm::shell::SetModelFileDialogHost(&saveAs_);
    clock_ = std::make_shared<pm::platform::FakeClock>();
    loop_ = std::make_shared<pm::platform::HeadlessMessageLoop>(clock_);
    pm::platform::InstallMessageLoop(loop_);
    frame_ = pm::platform::RegisterWindow([this](HWND h, UINT msg, WPARAM w, LPARAM) -> LRESULT {
      // Messages of other timers are ignored, so ticks_ counts the countdown alone. state_ is read
      // anew at each tick, which lets a test change focus or model between two runs of the clock.
      if (msg == WM_TIMER && w == pm::shell::kAutosaveTimerId) {
        ++ticks_;
        last_ = pm::shell::OnAutosaveTimer(h, state_);
      }
      return 0;
    });
    state_.model = &model_;
    state_.focus = AutosaveFocus::kMainFrame;
  }
  ~AutosaveTest() override {
    pm::shell::ResetAutosave();
    // saveAs_ is a member and dies with the fixture, so its host pointer is taken back here.
    pm::shell::SetModelFileDialogHost(nullptr);
    pm::platform::ResetMessages();
    pm::shell::ResetSettingsState();
    pm::procdata::ResetProcData();
  }
  // The interval and mode are globals that the restart reads, so they are set before it.
  void Start(int minutes, int mode) {
    g_autosave = minutes;
    g_autosavemode = mode;
    pm::shell::RestartAutosaveTimer(frame_);
  }
  void Run(std::uint64_t ms) { loop_->RunFor(ms); }

  pm::platform::AppProfile profile_;
  // Declared after profile_, so it is destroyed before the profile it was given.
  pm::shell::CArdel2Settings settings_;
  RecordedCopies copies_;
  RecordedSaveAs saveAs_;
  std::shared_ptr<pm::platform::FakeClock> clock_;
  std::shared_ptr<pm::platform::HeadlessMessageLoop> loop_;
  HWND frame_ = nullptr;
  sModel model_{};
  // Not attached to model_ at first: its filename stays null until a test sets it, which gives the
  // case of a model without a file.
  char filename_[16] = "/m/a.xv1";
  pm::shell::AutosaveState state_;
  int ticks_ = 0;
  AutosaveTick last_ = AutosaveTick::kCounting;
};

TEST_F(AutosaveTest, TwoMinuteIntervalSavesOnTheTenthTwelveSecondTick) {
  model_.filename = filename_;
  Start(2, pm::shell::kAutosaveTempCopy);
  EXPECT_EQ(g_tickcnt, 10) << "five ticks a minute";
  EXPECT_NE(g_autotimer, 0u);
  // Nine ticks are 108,000 ms; the next run stops at 119,999 ms, one short of the tenth.
  Run(9 * 12000);
  EXPECT_EQ(ticks_, 9);
  EXPECT_TRUE(g_written.empty()) << "no save before the tenth tick";
  Run(12000 - 1);
  EXPECT_EQ(ticks_, 9) << "the period is 12,000 ms";
  Run(1);
  EXPECT_EQ(ticks_, 10);
  ASSERT_EQ(g_written.size(), 1u);
  EXPECT_EQ(g_written[0].path, "/m/a.xv1");
  EXPECT_EQ(g_written[0].mode, pm::procdata::kSaveAutosave);
  EXPECT_EQ(g_tickcnt, 10) << "the countdown starts anew after the save";
  Run(10 * 12000);
  EXPECT_EQ(g_written.size(), 2u);
}

TEST_F(AutosaveTest, SaveWaitsWhileFocusIsElsewhereOrAnEditRunsAndHappensOnceItIsBack) {
  const struct {
    const char* name;
    AutosaveFocus focus;
    int substate;
    bool modal;
  } cases[] = {
      {"focus in a dialog", AutosaveFocus::kOther, 0, false},
      {"no focus", AutosaveFocus::kNone, 0, false},
      {"editing", AutosaveFocus::kDiagramFrame, 3, false},
      {"a modal dialog over the diagram's focus", AutosaveFocus::kDiagramFrame, 0, true},
  };
  // The queue mode would write a copy and the other would open a dialog; both have to wait.
  for (const int mode : {pm::shell::kAutosaveQueue, pm::shell::kAutosaveAskName}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(mode);
      g_written.clear();
      g_saveAsRuns = 0;
      state_.focus = c.focus;
      state_.modal = c.modal;
      g_substate = c.substate;
      Start(1, mode);
      Run(5 * 12000);
      EXPECT_EQ(last_, AutosaveTick::kRetry);
      // The count is held at 1 instead of starting anew, so the next tick tries again; this is why
      // one tick is enough once the focus is back.
      EXPECT_EQ(g_tickcnt, 1);
      Run(3 * 12000);
      EXPECT_TRUE(g_written.empty());
      EXPECT_EQ(g_saveAsRuns, 0) << "no dialog while it waits";
      state_.focus = AutosaveFocus::kDiagramFrame;
      state_.modal = false;
      g_substate = 0;
      Run(12000);
      if (mode == pm::shell::kAutosaveQueue) {
        EXPECT_EQ(last_, AutosaveTick::kSavedQueue);
        EXPECT_EQ(g_written.size(), 1u);
      } else {
        EXPECT_EQ(last_, AutosaveTick::kSavedAs);
        EXPECT_EQ(g_saveAsRuns, 1);
      }
    }
  }
}

// The temporary copy is named after the model's file: a model without one
// is not saved and asked nothing, interval after interval, and gets its
// copy once it has a file.
TEST_F(AutosaveTest, TemporaryCopyModeNeverAsksForANameForAModelWithoutAFile) {
  Start(1, pm::shell::kAutosaveTempCopy);
  Run(3 * 5 * 12000);
  EXPECT_EQ(last_, AutosaveTick::kNoFile);
  EXPECT_EQ(g_saveAsRuns, 0);
  EXPECT_TRUE(g_written.empty());
  EXPECT_EQ(g_tickcnt, 5) << "the countdown starts anew";
  EXPECT_EQ(pm::shell::OnAutosaveNow(frame_, state_), AutosaveTick::kNoFile) << "Alt+F8 too";
  EXPECT_EQ(g_saveAsRuns, 0);
  model_.filename = filename_;
  Run(5 * 12000);
  EXPECT_EQ(last_, AutosaveTick::kSavedCopy);
  ASSERT_EQ(g_written.size(), 1u);
  EXPECT_EQ(g_written[0].path, "/m/a.xv1");
}

TEST_F(AutosaveTest, RepositoryModelPausesTheCountdownOnlyWhileConnected) {
  int dummy = 0;
  // A qnid that is not null makes the model count as one of the repository; the int behind it has
  // no meaning.
  model_.qnid = &dummy;
  state_.connected = true;
  Start(1, pm::shell::kAutosaveAskName);
  Run(20 * 12000);
  EXPECT_EQ(last_, AutosaveTick::kPaused);
  // Twenty ticks passed and the count is still at its full 5, so a pause doesn't use up the
  // interval and the save needs five more ticks after the connection ends.
  EXPECT_EQ(g_tickcnt, 5);
  state_.connected = false;
  Run(5 * 12000);
  EXPECT_EQ(last_, AutosaveTick::kSavedAs);
  EXPECT_EQ(g_saveAsRuns, 1);
}

TEST_F(AutosaveTest, QueueFilesAreNumberedAndRotate) {
  // A separator is added only where the folder lacks one, and the number is padded to four digits.
  EXPECT_EQ(pm::shell::AutosaveQueueFileName("/q", 7), "/q/XVQU0007.XV1");
  EXPECT_EQ(pm::shell::AutosaveQueueFileName("/q/", 12), "/q/XVQU0012.XV1");
  WriteDefaultSectProfileString("openpath", "/q");
  // Three files and four saves: the numbers run 0, 1, 2 and 0 again, which leaves 1 as the next.
  g_queuemod = 3;
  g_queuenext = 0;
  Start(1, pm::shell::kAutosaveQueue);
  Run(4 * 5 * 12000);
  ASSERT_EQ(g_written.size(), 4u);
  const char* want[] = {"/q/XVQU0000.XV1", "/q/XVQU0001.XV1", "/q/XVQU0002.XV1", "/q/XVQU0000.XV1"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_written[i].path, want[i]);
    EXPECT_EQ(g_written[i].mode, pm::procdata::kSaveCopy);
  }
  EXPECT_EQ(g_queuenext, 1);
}

TEST_F(AutosaveTest, BadQueueSettingsAreClampedInsteadOfDividingByZero) {
  // The file count is raised to at least 1, then the next number is brought into 0 to count - 1.
  // For 3 files and next 9 the number taken is 2, and (2 + 1) % 3 leaves 0; for 0 files and next 5
  // the count becomes 1 and both numbers 0.
  const struct {
    const char* name;
    int mod, next, want_number, want_mod, want_next;
  } cases[] = {
      {"zero files", 0, 5, 0, 1, 0},
      {"negative files", -4, -2, 0, 1, 0},
      {"negative next", 3, -7, 0, 3, 1},
      {"next beyond the queue", 3, 9, 2, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_queuemod = c.mod;
    g_queuenext = c.next;
    EXPECT_EQ(pm::shell::TakeQueueNumber(), c.want_number);
    EXPECT_EQ(g_queuemod, c.want_mod);
    EXPECT_EQ(g_queuenext, c.want_next);
  }
}

TEST_F(AutosaveTest, SetupLowersNextNumberAndRestartsTimerAndZeroStopsIt) {
  g_queuenext = 8;
  // Four files and three minutes: the next number 8 falls to the last valid one, 4 - 1 = 3, and
  // the count becomes 3 * 5 = 15 ticks.
  pm::shell::ApplyAutosaveSetup(frame_, 4, 3, pm::shell::kAutosaveQueue);
  EXPECT_EQ(g_queuenext, 3);
  EXPECT_EQ(g_tickcnt, 15);
  EXPECT_EQ(g_autosavemode, pm::shell::kAutosaveQueue);
  pm::shell::ApplyAutosaveSetup(frame_, 4, 0, pm::shell::kAutosaveQueue);
  EXPECT_EQ(g_autotimer, 0u);
  Run(60 * 12000);
  EXPECT_EQ(ticks_, 0) << "interval 0 switches autosave off";
}

TEST_F(AutosaveTest, SaveNowSavesAtOnceWithManyTicksLeft) {
  Start(60, pm::shell::kAutosaveQueue);
  WriteDefaultSectProfileString("openpath", "/q");
  EXPECT_EQ(pm::shell::OnAutosaveNow(frame_, state_), AutosaveTick::kSavedQueue);
  EXPECT_EQ(g_written.size(), 1u);
  // Sixty minutes make 300 ticks, and saving by hand leaves the full interval ahead.
  EXPECT_EQ(g_tickcnt, 300);
  state_.model = nullptr;
  EXPECT_EQ(pm::shell::OnAutosaveNow(frame_, state_), AutosaveTick::kRetry);
  EXPECT_EQ(g_written.size(), 1u);
}

TEST_F(AutosaveTest, RestartOnTheMainFrameKeepsExactlyOneCountdown) {
  model_.filename = filename_;
  g_autosavemode = pm::shell::kAutosaveTempCopy;
  // restart_autosave_timer takes no window and works on this global, so the test lends it the
  // fixture's frame and puts the old value back at the end.
  HWND saved = _hWndFrame;
  _hWndFrame = frame_;
  // Off: a restart only stops the running timer.
  g_autosave = 2;
  restart_autosave_timer();
  ASSERT_NE(g_autotimer, 0u);
  g_autosave = 0;
  // A value that no interval gives, as each is a multiple of 5; if the restart wrote the count, it
  // would show.
  g_tickcnt = 7;
  restart_autosave_timer();
  EXPECT_EQ(g_autotimer, 0u);
  EXPECT_EQ(g_tickcnt, 7) << "nothing else changes";
  Run(20 * 12000);
  EXPECT_EQ(ticks_, 0);
  // Three minutes, restarted twice: one timer 2 of 12,000 ms, saving on the 15th tick.
  g_autosave = 3;
  restart_autosave_timer();
  // A second timer beside the first would bring two ticks at 12,000 ms. The count is set to 15
  // again, not added up to 30.
  restart_autosave_timer();
  EXPECT_EQ(g_tickcnt, 15);
  EXPECT_EQ(g_autotimer, pm::shell::kAutosaveTimerId);
  Run(12000 - 1);
  EXPECT_EQ(ticks_, 0);
  Run(1);
  EXPECT_EQ(ticks_, 1) << "one timer, not two";
  Run(13 * 12000);
  EXPECT_EQ(ticks_, 14);
  EXPECT_TRUE(g_written.empty());
  Run(12000);
  EXPECT_EQ(ticks_, 15);
  EXPECT_EQ(g_written.size(), 1u) << "the save comes on the 15th tick";
  _hWndFrame = saved;
}

}  // namespace
