/*
 * Checks that posted commands wait for a flush, run in posting order and give up one reference per
 * run. The test commands write to a shared log when they run and when they are destroyed, so a
 * test compares the whole sequence as one list. Commands posted during a flush wait as pending
 * until the current batch is done, and an exception releases both groups unrun. The last test runs
 * expunge commands on live, gone and null objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/coremeta/gv_command.h"
#include "framework/coremeta/tests/gv_object_fixture.h"

using namespace coremeta_test;

namespace {

// Logs "<name>" on each run and "~<name>" when it ends.
class LoggingCommand : public GVCommand {
 public:
  // Keeps a reference to the log, which must outlive the command because the destructor still
  // writes to it.
  LoggingCommand(std::vector<std::string>& log, std::string name, std::function<void()> action = {})
      : m_log(log), m_name(std::move(name)), m_action(std::move(action)) {}
  KWTBoolean Do() override {
    // Logged before the action, so the name appears even if the action throws and precedes
    // whatever the action logs.
    m_log.push_back(m_name);
    if (m_action) m_action();
    return KWTFalse;
  }

 protected:
  ~LoggingCommand() override { m_log.push_back("~" + m_name); }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
  std::function<void()> m_action;
};

class CommandQueueTest : public ObjectTest {
 protected:
  // The caller gets no hold on the new command, which ends with its run. A test that uses it
  // afterwards needs a GVCommandUser.
  LoggingCommand& Command(const char* name, std::function<void()> action = {}) {
    return *new LoggingCommand(log, name, std::move(action));
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(CommandQueueTest, AFlushBeforeAnyPostMakesNoHandler) {
  GVCommandHandler::FlushQueue();
  EXPECT_EQ(GVCommandHandler::GetInstance(), nullptr);
}

TEST_F(CommandQueueTest, CommandsRunInPostingOrderAndEndAfterTheirRun) {
  GVCommandHandler::PostCommand(Command("a"));
  GVCommandHandler::PostCommand(Command("b"));
  GVCommandHandler::PostCommand(Command("c"));
  ASSERT_NE(GVCommandHandler::GetInstance(), nullptr);
  EXPECT_TRUE(log.empty());
  GVCommandHandler::FlushQueue();
  EXPECT_EQ(log, (Log{"a", "~a", "b", "~b", "c", "~c"}));
  EXPECT_EQ(GVCommandHandler::GetInstance()->GetQueueCount(), 0u);
  EXPECT_EQ(GVCommandHandler::GetInstance()->GetFlushing(), 0);
}

// "a" posts "d" and "d" posts "e", so the one outer flush works through three batches: a and b,
// then d, then e.
TEST_F(CommandQueueTest, CommandsPostedWhileFlushingRunInTheSameFlushAfterTheBatch) {
  GVCommandHandler::PostCommand(Command("a", [this] {
    GVCommandHandler::PostCommand(
        Command("d", [this] { GVCommandHandler::PostCommand(Command("e")); }));
    GVCommandHandler::FlushQueue();  // returns at once
    log.push_back("inner flush returned");
  }));
  GVCommandHandler::PostCommand(Command("b"));
  GVCommandHandler::FlushQueue();
  EXPECT_EQ(log, (Log{"a", "inner flush returned", "~a", "b", "~b", "d", "~d", "e", "~e"}));
}

TEST_F(CommandQueueTest, ACommandPostedTwiceRunsTwiceAndEachRunDropsOneReference) {
  LoggingCommand& twice = Command("t");
  GVCommandUser hold(twice);
  GVCommandHandler::PostCommand(twice);
  GVCommandHandler::PostCommand(twice);
  // One reference from hold and one from each post. The two runs leave 1, so no "~t" is logged
  // yet.
  EXPECT_EQ(twice.GetReferenceCount(), 3);
  GVCommandHandler::FlushQueue();
  EXPECT_EQ(log, (Log{"t", "t"}));
  EXPECT_EQ(twice.GetReferenceCount(), 1);
}

TEST_F(CommandQueueTest, AThrowingCommandReleasesTheRestUnrunAndTheQueueWorksAfterwards) {
  GVCommandHandler::PostCommand(Command("a"));
  GVCommandHandler::PostCommand(Command("b", [this] {
    GVCommandHandler::PostCommand(Command("pending"));
    throw std::runtime_error("b failed");
  }));
  GVCommandHandler::PostCommand(Command("c"));
  EXPECT_THROW(GVCommandHandler::FlushQueue(), std::runtime_error);
  EXPECT_EQ(log, (Log{"a", "~a", "b", "~b", "~c", "~pending"}));
  GVCommandHandler* handler = GVCommandHandler::GetInstance();
  // Flushing must be back at 0, or the next flush would be taken for a nested one and return at
  // once.
  EXPECT_EQ(handler->GetQueueCount(), 0u);
  EXPECT_EQ(handler->GetPendingCount(), 0u);
  EXPECT_EQ(handler->GetFlushing(), 0);
  log.clear();
  GVCommandHandler::PostCommand(Command("later"));
  GVCommandHandler::FlushQueue();
  EXPECT_EQ(log, (Log{"later", "~later"}));
}

TEST_F(CommandQueueTest, AnExpungeCommandRemovesALiveObjectAndLeavesAGoneOneAlone) {
  GVObject* root = Make(kT1);
  GVObject* child = Make(kT1, root);
  GVObject* gone = Make(kT1, root);
  const long childId = child->GetId();
  auto* forChild = new GVExpungeCommand(child);
  auto* forGone = new GVExpungeCommand(gone);
  GVCommandUser holdChild(*forChild);
  GVCommandUser holdGone(*forGone);
  // Removed after its command was made but before it runs, so the command must notice that the
  // object is gone.
  gone->Expunge(KWTTrue);
  GVCommandHandler::PostCommand(*forChild);
  GVCommandHandler::PostCommand(*forGone);
  GVCommandHandler::FlushQueue();
  EXPECT_EQ(GVObject::ResolveId(childId), nullptr);
  EXPECT_TRUE(root->GetOwnees().isEmpty());
  // The holds keep the commands alive after their run, so this one can be run again directly; a
  // gone object and a null one both answer true.
  EXPECT_TRUE(forGone->Do());
  auto* none = new GVExpungeCommand(nullptr);
  GVCommandUser holdNone(*none);
  EXPECT_TRUE(none->Do());
}

}  // namespace
