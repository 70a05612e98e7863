// Work tried on a copy of the process: what it changes stays in the copy,
// and a crash, a hang or an exception of the work is reported, never felt.
#include "platform/core/trial_run.h"

#include "platform/core/services.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

namespace pm::platform {
namespace {

TEST(TrialRun, TheCopysChangesStayInTheCopyAndItsAnswerComesBack) {
  int value = 1;
  const TrialRun run = RunInCopy(
      [&] {
        value = 2;
        return std::string("changed to ") + std::to_string(value) + std::string(1, '\0') + "!";
      },
      30);
  EXPECT_EQ(run.status, TrialRun::kAnswered);
  EXPECT_EQ(run.answer, std::string("changed to 2") + std::string(1, '\0') + "!");
  EXPECT_EQ(value, 1) << "the parent's memory is untouched";
  EXPECT_EQ(RunInCopy([] { return std::string(); }, 30).status, TrialRun::kAnswered);
}

TEST(TrialRun, ACrashAnExceptionOrAHangOfTheWorkIsReported) {
  const TrialRun crashed = RunInCopy(
      []() -> std::string {
        std::raise(SIGABRT);
        return "not reached";
      },
      30);
  EXPECT_EQ(crashed.status, TrialRun::kStopped);
  EXPECT_EQ(crashed.signal, SIGABRT);
  const TrialRun thrown = RunInCopy([]() -> std::string { throw std::runtime_error("no"); }, 30);
  EXPECT_EQ(thrown.status, TrialRun::kStopped);
  EXPECT_TRUE(thrown.answer.empty());
  const TrialRun hung = RunInCopy(
      []() -> std::string {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return "late";
      },
      1);
  EXPECT_EQ(hung.status, TrialRun::kTimedOut);
}

}  // namespace
}  // namespace pm::platform

// The copy shares the parent's window-system connection, so it never uses
// the parent's boxes, cursor, help or clipboard: it gets headless ones.
TEST(TrialRun, TheCopyShowsNothingThroughTheParentsServices) {
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  const pm::platform::TrialRun run = pm::platform::RunInCopy(
      [] {
        using namespace pm::platform;
        std::string seen;
        seen += dynamic_cast<HeadlessMessageBox*>(CurrentMessageBoxService().get()) ? "B" : "-";
        seen += dynamic_cast<HeadlessCursor*>(CurrentCursorService().get()) ? "C" : "-";
        seen += dynamic_cast<HeadlessHelp*>(CurrentHelpService().get()) ? "H" : "-";
        seen += dynamic_cast<HeadlessClipboard*>(CurrentClipboardService().get()) ? "K" : "-";
        return seen;
      },
      30);
  ASSERT_EQ(run.status, pm::platform::TrialRun::kAnswered);
  EXPECT_EQ(run.answer, "BCHK");
  // The parent keeps its own.
  EXPECT_EQ(pm::platform::CurrentMessageBoxService().get(), &*box);
}
