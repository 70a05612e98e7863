// The drag-and-drop broker's rules: zones found under the pointer, entered
// and left once per crossing, the Ctrl cursor, drops and client ends.
#include <gtest/gtest.h>

#include "reports/reportnav/controls/core/drag_broker.h"

namespace {

using namespace pm::reportnav::controls;

HWND Window(int n) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000 + n)); }

class BrokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BrokerWindowing windowing;
    windowing.ctrlDown = [this] { return ctrl_; };
    windowing.showCursor = [this](UINT cursor) { cursors_.push_back(cursor); };
    broker_.SetWindowing(windowing);
    // Two clients, each offering two zones side by side, the first with a Ctrl cursor.
    for (int w : {1, 2}) {
      broker_.RegisterClient(
          Window(w), w == 1 ? "Folder Pane" : "Report Pane",
          [this, w](CDragDropClient& client, int code) {
            log_.push_back("client " + std::to_string(w) + " " + std::to_string(code));
            if (code != kClientBegin) return TRUE;
            for (int z : {0, 1}) {
              client.AddDropTarget(
                  [this, w, z](CDropTarget&, int c) -> WORD {
                    log_.push_back("zone " + std::to_string(w) + std::to_string(z) + " " +
                                   std::to_string(c));
                    return c == kZoneDrop ? (ctrlAtDrop_ = broker_.CtrlHeld(), 2) : 0;
                  },
                  RECT{z * 100, 0, z * 100 + 100, 20}, kCurFolderMove, z == 0 ? kCurFolderCopy : 0,
                  nullptr, FALSE);
            }
            return TRUE;
          });
    }
  }
  void Start() { broker_.StartDrag(nullptr, RECT{500, 500, 510, 510}, Window(9), 0); }
  CDragDropBroker broker_;
  std::vector<std::string> log_;
  std::vector<UINT> cursors_;
  bool ctrl_ = false;
  bool ctrlAtDrop_ = false;
};

TEST_F(BrokerTest, ZonesAreEnteredOnceAndLeftWhenThePointerCrosses) {
  Start();
  EXPECT_EQ(log_, (std::vector<std::string>{"client 1 1", "client 2 1"}));
  log_.clear();
  broker_.MouseMove(POINT{10, 5}, Window(1), 0);
  broker_.MouseMove(POINT{20, 6}, Window(1), 0);   // still inside: nothing
  broker_.MouseMove(POINT{150, 6}, Window(1), 0);  // into the next zone
  EXPECT_EQ(log_, (std::vector<std::string>{"zone 10 1", "zone 10 2", "zone 11 1"}));
  // A zone without the window check holds its rectangle over any window.
  log_.clear();
  broker_.MouseMove(POINT{150, 6}, Window(2), 0);
  EXPECT_TRUE(log_.empty());
  // Out of it and back in over the other client's window: that client's zone.
  broker_.MouseMove(POINT{150, 60}, Window(2), 0);
  broker_.MouseMove(POINT{150, 6}, Window(2), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"zone 11 2", "zone 21 1"}));
  log_.clear();
  EXPECT_EQ(broker_.Release(POINT{150, 6}), 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"zone 21 5", "client 1 2", "client 2 2"}))
      << "no leave before the drop";
  EXPECT_FALSE(broker_.IsDragging());
  EXPECT_EQ(broker_.ShownCursor(), kCurArrow);
}

TEST_F(BrokerTest, OverNoClientTheNoDropCursorShowsAndTheReleaseOnlyEndsTheDrag) {
  Start();
  log_.clear();
  broker_.MouseMove(POINT{10, 5}, Window(7), 0);
  EXPECT_EQ(broker_.ShownCursor(), kCurNoDrop);
  EXPECT_EQ(broker_.Release(POINT{10, 5}), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"client 1 2", "client 2 2"}));
}

TEST_F(BrokerTest, CtrlSwitchesTheCursorAndTheDropCopiesAsAtTheLastMove) {
  Start();
  broker_.MouseMove(POINT{10, 5}, Window(1), 0);
  EXPECT_EQ(broker_.ShownCursor(), kCurFolderMove);
  ctrl_ = true;  // Ctrl pressed: the tree refreshes the cursor
  broker_.UpdateCursor();
  EXPECT_EQ(broker_.ShownCursor(), kCurFolderCopy);
  ctrl_ = false;
  broker_.UpdateCursor();
  EXPECT_EQ(broker_.ShownCursor(), kCurFolderMove);
  broker_.MouseMove(POINT{11, 5}, Window(1), kKeyCtrl);
  ctrl_ = false;  // released after the last move
  broker_.Release(POINT{11, 5});
  EXPECT_TRUE(ctrlAtDrop_);
  // A zone without a Ctrl cursor keeps its cursor.
  Start();
  ctrl_ = true;
  broker_.MouseMove(POINT{150, 5}, Window(1), kKeyCtrl);
  EXPECT_EQ(broker_.ShownCursor(), kCurFolderMove);
  broker_.Release(POINT{150, 5});
}

TEST_F(BrokerTest, AnUnregisteredClientOffersNoZone) {
  broker_.UnregisterClient("Nobody");
  EXPECT_EQ(broker_.Clients().size(), 2u);
  broker_.UnregisterClient("Folder Pane");
  EXPECT_EQ(broker_.FindClient("Folder Pane"), -1);
  Start();
  log_.clear();
  broker_.MouseMove(POINT{10, 5}, Window(1), 0);
  EXPECT_EQ(broker_.ShownCursor(), kCurNoDrop);
  EXPECT_TRUE(log_.empty());
  broker_.Release(POINT{10, 5});
}

}  // namespace
