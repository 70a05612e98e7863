// The methodology registry and the methodology objects: lookup by diagram
// kind, then by object kind; first registrations win; Dispatch answers 1
// whenever a handler ran.
#include <gtest/gtest.h>

#include <vector>

#include "modelstudio/propframework/core/methodology_registry.h"
#include "modelstudio/propframework/core/tests/recording_window.h"

namespace {

// Sends hits through the registry and reads from recording handlers which of them ran and with
// what arguments. A test sets up methodology objects on its stack, registers handlers in them,
// registers the objects by diagram kind and then dispatches. A handler must be registered under
// the object kind of the hit, otherwise nothing runs and the answer is 0.
class CountingHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow*) override {
    seen.push_back({startPage, objectIndex, x, y});
  }
  std::vector<std::vector<int>> seen;
};

class MethodologyRegistryTest : public ::testing::Test {
 protected:
  // The registry is global and keeps pointers to objects local to a test, so it has to be emptied
  // before the next test looks anything up.
  void TearDown() override { DestroyMethodologyRegistry(); }
};

TEST_F(MethodologyRegistryTest,
       DispatchReachesTheHandlerOfTheKindAndAnswersOneWhateverHandleReturns) {
  CountingHandler store, model;
  XVBaseMethodologyUI dfd(1);
  // Registered under a kind that is never dispatched here, so any entry in model.seen would mean a
  // wrong lookup.
  dfd.RegisterHandler(19, &model);
  for (int kind : {8, 9, 10}) dfd.RegisterHandler(kind, &store);
  RegisterMethodologyUI(&dfd, 1);
  pm::test::RecordingWindow window;
  window.updateResult = FALSE;  // Handle answers 0
  for (int kind : {8, 9, 10}) {
    SCOPED_TRACE(kind);
    // The kind is passed a second time as the object index, which tells the three calls apart in
    // store.seen.
    EXPECT_EQ(DispatchMethodologyHit(1, kind, 514, kind, 3, 4, &window), 1);
  }
  EXPECT_EQ(store.seen,
            (std::vector<std::vector<int>>{{514, 8, 3, 4}, {514, 9, 3, 4}, {514, 10, 3, 4}}));
  EXPECT_TRUE(model.seen.empty());
}

// Covers both ways a lookup can fail: diagram kind 5 has no methodology, and chart 4 has no
// handler for 12 or 15. The window is not even updated.
TEST_F(MethodologyRegistryTest, UnknownKindsAnswerZeroAndRunNothing) {
  CountingHandler any;
  XVBaseMethodologyUI chart(4);
  chart.RegisterHandler(19, &any);
  chart.RegisterHandler(0, &any);
  RegisterMethodologyUI(&chart, 4);
  pm::test::RecordingWindow window;
  EXPECT_EQ(DispatchMethodologyHit(5, 0, 0, -1, 0, 0, &window), 0) << "no diagram kind 5";
  EXPECT_EQ(DispatchMethodologyHit(4, 12, 0, 2, 0, 0, &window), 0) << "no arrows on charts";
  EXPECT_EQ(DispatchMethodologyHit(4, 15, 0, 2, 0, 0, &window), 0);
  EXPECT_TRUE(any.seen.empty());
  EXPECT_TRUE(window.events.empty());
}

TEST_F(MethodologyRegistryTest, FirstRegistrationWinsAndNullIsIgnored) {
  CountingHandler first, second;
  XVBaseMethodologyUI one(1), other(1);
  // The null must not occupy kind 1, or the real handler registered next would count as second and
  // be ignored.
  one.RegisterHandler(1, nullptr);
  one.RegisterHandler(1, &first);
  one.RegisterHandler(1, &second);
  other.RegisterHandler(1, &second);
  RegisterMethodologyUI(nullptr, 1);
  RegisterMethodologyUI(&one, 1);
  RegisterMethodologyUI(&other, 1);
  EXPECT_EQ(GetMethodologyRegistry().at(1), &one);
  pm::test::RecordingWindow window;
  EXPECT_EQ(DispatchMethodologyHit(1, 1, 0, 0, 0, 0, &window), 1);
  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_TRUE(second.seen.empty());
}

TEST_F(MethodologyRegistryTest, DestroyLeavesAnEmptyRegistryForTheNextLookup) {
  XVBaseMethodologyUI idef0(0);
  RegisterMethodologyUI(&idef0, 0);
  ASSERT_EQ(GetMethodologyRegistry().size(), 1u);
  DestroyMethodologyRegistry();
  EXPECT_TRUE(GetMethodologyRegistry().empty());
  // With nothing to find, the null window is never reached.
  EXPECT_EQ(DispatchMethodologyHit(0, 0, 0, -1, 0, 0, nullptr), 0);
}

}  // namespace
