/*
 * Tests the depth-first walker and the agents that run on it, over a tree of four objects. Walk
 * drains a walker by hand, while an agent's Execute does the traversing itself and passes each
 * object to Act. The walker keeps its position between users, so one agent can go on where another
 * stopped. It records one user at a time, and the last tests follow that record through competing
 * agents and the destruction of either side.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/coremeta/gv_walker.h"
#include "framework/coremeta/tests/gv_object_fixture.h"

using namespace coremeta_test;

namespace {

class Rejects : public KWTFilter<GVObject*> {
 public:
  explicit Rejects(std::set<GVObject*> rejected) : m_rejected(std::move(rejected)) {}
  // True lets an object through; the walker leaves out a refused object together with what it
  // owns.
  KWTBoolean Test(GVObject*& object) override {
    return m_rejected.count(object) != 0 ? KWTFalse : KWTTrue;
  }

 private:
  std::set<GVObject*> m_rejected;
};

// R owns X then Y; X owns Z.
class WalkerTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    R = Make(kT1);
    X = Make(kT1, R);
    Y = Make(kT1, R);
    Z = Make(kT1, X);
  }
  // Starts where the walker stands and runs it to its end, so a second call needs a Reset before
  // it.
  static std::vector<GVObject*> Walk(GVWalker& walker) {
    std::vector<GVObject*> out;
    while (walker.Traverse() == KWTTrue) out.push_back(walker.GetValue());
    return out;
  }
  GVObject *R = nullptr, *X = nullptr, *Y = nullptr, *Z = nullptr;
};

TEST_F(WalkerTest, PreOrderWithOwneesFromLastToFirstAndFilteredSubtreesLeftOut) {
  struct Case {
    const char* name;
    std::set<GVObject*> rejected;
    std::vector<GVObject*> expected;
  };
  // Y was made after X, so it comes first among R's ownees, and Z follows its owner X. Refusing X
  // therefore also loses Z, though the filter never names Z.
  const std::vector<Case> cases = {
      {"no filter", {}, {R, Y, X, Z}},
      {"X rejected with its subtree", {X}, {R, Y}},
      {"Y rejected", {Y}, {R, X, Z}},
      {"leaf rejected", {Z}, {R, Y, X}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rejects filter(c.rejected);
    GVDepthFirstWalker walker(R, c.rejected.empty() ? nullptr : &filter);
    EXPECT_EQ(Walk(walker), c.expected);
  }
}

TEST_F(WalkerTest, ALeafYieldsItselfOnceAndTheLastValueStaysAtTheEnd) {
  GVDepthFirstWalker walker(Z, nullptr);
  // Before the first Traverse there is no current value.
  EXPECT_EQ(walker.GetValue(), nullptr);
  ASSERT_TRUE(walker.Traverse());
  EXPECT_EQ(walker.GetValue(), Z);
  EXPECT_FALSE(walker.Traverse());
  EXPECT_EQ(walker.GetValue(), Z);
  EXPECT_FALSE(walker.Traverse());
}

TEST_F(WalkerTest, ResetWalksAgainAndDoesNotAskTheFilterAboutTheStart) {
  GVDepthFirstWalker walker(R, nullptr);
  Walk(walker);
  walker.Reset(X);
  EXPECT_EQ(walker.GetValue(), nullptr);
  EXPECT_EQ(walker.GetStart(), X);
  EXPECT_EQ(Walk(walker), (std::vector<GVObject*>{X, Z}));

  // Refuses the root and the leaf. Construction asks the filter about R, so nothing is yielded;
  // Reset(R) takes R unasked but still applies the filter below it, giving R, Y, X without Z.
  Rejects filter({R, Z});
  GVDepthFirstWalker filtered(R, &filter);
  EXPECT_TRUE(Walk(filtered).empty());
  filtered.Reset(R);
  EXPECT_EQ(Walk(filtered), (std::vector<GVObject*>{R, Y, X}));
}

TEST_F(WalkerTest, ANullStartYieldsNothingAndResetIgnoresIt) {
  GVDepthFirstWalker walker(nullptr, nullptr);
  EXPECT_FALSE(walker.Traverse());
  EXPECT_EQ(walker.GetValue(), nullptr);
  walker.Reset(R);
  // A null reset keeps R as the recorded start, yet the Traverse below finds nothing to yield.
  walker.Reset(nullptr);
  EXPECT_EQ(walker.GetStart(), R);
  EXPECT_FALSE(walker.Traverse());
}

// Records what it acts on; invalidates itself on a chosen object.
class RecordingAgent : public GVAgent {
 public:
  RecordingAgent(GVWalker& walker, GVObject* stopAt = nullptr)
      : GVAgent(walker), m_stopAt(stopAt) {}
  std::vector<GVObject*> acted;

 protected:
  void Act(GVObject* object) override {
    // Recorded before the invalidation, so the object that stops the agent is still among those
    // acted on.
    acted.push_back(object);
    if (object == m_stopAt) Invalidate();
  }

 private:
  GVObject* m_stopAt;
};

TEST_F(WalkerTest, AnAgentRunsFromWhereTheWalkerStandsAndStopsWhenInvalidated) {
  GVDepthFirstWalker walker(R, nullptr);
  {
    // The full order is R, Y, X, Z. This agent stops itself at Y, and a second Execute adds
    // nothing.
    RecordingAgent agent(walker, Y);
    EXPECT_EQ(walker.GetUser(), &agent);
    agent.Execute();
    EXPECT_EQ(agent.acted, (std::vector<GVObject*>{R, Y}));
    EXPECT_FALSE(agent.IsValid());
    agent.Execute();
    EXPECT_EQ(agent.acted.size(), 2u);
  }
  EXPECT_EQ(walker.GetUser(), nullptr);
  // Continues on the same walker without a reset, so it gets only the remaining X and Z.
  RecordingAgent rest(walker);
  rest.Execute();
  EXPECT_EQ(rest.acted, (std::vector<GVObject*>{X, Z}));
  rest.Execute();
  EXPECT_EQ(rest.acted.size(), 2u);
}

TEST_F(WalkerTest, ASecondUserInvalidatesTheHolderWhichStillReleasesTheWalker) {
  GVDepthFirstWalker walker(R, nullptr);
  auto first = std::make_unique<RecordingAgent>(walker);
  auto second = std::make_unique<RecordingAgent>(walker);
  EXPECT_FALSE(first->IsValid());
  EXPECT_TRUE(second->IsValid());
  // The second agent is valid although the walker still names the first.
  EXPECT_EQ(walker.GetUser(), first.get());
  first->Execute();
  EXPECT_TRUE(first->acted.empty());
  // While the first is recorded, a request that passes KWTFalse is refused.
  EXPECT_FALSE(walker.Use(second.get(), KWTFalse));
  // The first user, though invalidated, gives the walker back when it ends,
  // so the walker never names a user that is gone.
  first.reset();
  EXPECT_EQ(walker.GetUser(), nullptr);
  RecordingAgent third(walker);
  EXPECT_EQ(walker.GetUser(), &third);
  // The second was never the recorded user, so its end must not release the hold of the third.
  second.reset();
  EXPECT_EQ(walker.GetUser(), &third);
}

TEST_F(WalkerTest, DestroyingAHeldWalkerInvalidatesItsUser) {
  auto walker = std::make_unique<GVDepthFirstWalker>(R, nullptr);
  RecordingAgent agent(*walker);
  // The agent outlives its walker here; being invalidated keeps the Execute below from using a
  // walker that is gone.
  walker.reset();
  EXPECT_FALSE(agent.IsValid());
  agent.Execute();
  EXPECT_TRUE(agent.acted.empty());
}

}  // namespace
