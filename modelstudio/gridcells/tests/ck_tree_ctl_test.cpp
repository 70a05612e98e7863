// The check-box tree on the tree kit's model, clicked as a user clicks it:
// the tree's own layout turns a click on an item's picture, its expand
// button or the space bar into the kit's notifications. The states are read
// back from the pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/gridcells/ck_tree_ctl.h"
#include "platform/qt/treemodel.h"

namespace {

using pm::platform::ui::TreeInput;
using pm::platform::ui::TreeLayout;
using pm::platform::ui::TreeMetrics;

// Records what the tree tells its data; HasChildItems and OnExpanding
// answer as set.
class RecordingData : public XVAbstractCkTreeData {
 public:
  void FillTree(XVCkTree*) override { log.push_back("fill"); }
  BOOL OnExpanding(XVCkTree*, int item, BOOL ctrl) override {
    log.push_back("expanding " + std::to_string(item) + (ctrl ? " ctrl" : ""));
    return expand;
  }
  void OnCollapsed(XVCkTree*, int item, BOOL) override {
    log.push_back("collapsed " + std::to_string(item));
  }
  BOOL HasChildItems(XVCkTree*, int, int) override { return hasChildren; }
  void BeginChildUpdate(XVCkTree*, int item, int) override {
    log.push_back("begin " + std::to_string(item));
  }
  void EndChildUpdate(XVCkTree*, int item, int) override {
    log.push_back("end " + std::to_string(item));
  }
  void OnCheckStateChanged(XVCkTree*, int item, int, int state) override {
    log.push_back(std::to_string(item) + "=" + std::to_string(state));
  }
  void Refill(XVCkTree*) override { log.push_back("refill"); }
  void StoreData(XVCkTree*) override { log.push_back("store"); }
  void RevertData(XVCkTree*) override { log.push_back("revert"); }

  std::vector<std::string> log;
  BOOL hasChildren = TRUE;
  BOOL expand = TRUE;
};

// A tree with one root ("Entity", item 0) and `children` children (items
// 1..), clicked through the kit's layout and input.
class CkTree {
 public:
  CkTree(BOOL fourState, int children, XVAbstractCkTreeData* data = nullptr)
      : tree(fourState, TRUE, TRUE, data),
        layout(tree.Model(), TreeMetrics{}, [](int, int) { return 40; }),
        input(tree.Model(), layout) {
    layout.SetClient(300, 400);
    input.SetHandler(
        [this](const pm::platform::ui::TreeEvent& e) { return tree.OnTreeEvent(e) != FALSE; });
    tree.AddItem(-1, "Entity", 7, 0);
    for (int i = 0; i < children; ++i) tree.AddItem(0, "Attribute " + std::to_string(i), i, 0);
    tree.Expand(0, true);
  }
  void ClickPicture(int item) {
    const RECT r = layout.PictureRect(item);
    input.MouseDown({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, TreeInput::kLeft);
    input.MouseUp({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, TreeInput::kLeft);
  }
  void ClickButton(int item, bool ctrl = false) {
    const RECT r = layout.ButtonRect(item);
    input.MouseDown({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, TreeInput::kLeft, ctrl);
    input.MouseUp({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, TreeInput::kLeft);
  }
  void Space() { input.KeyDown(0x20); }
  std::vector<int> States() const {
    std::vector<int> s;
    for (int i = 0; i < tree.GetCount(); ++i) s.push_back(tree.GetCheckState(i));
    return s;
  }

  CCkTreeCtl tree;
  TreeLayout layout;
  TreeInput input;
};

TEST(CkTreeCtl, ClicksOnARootCycleItsStatesAndCarryThemToTheChildren) {
  struct Case {
    const char* name;
    BOOL fourState;
    int children;
    std::vector<std::vector<int>> afterClicks;  // root first, then the children
  };
  const Case cases[] = {
      {"four states, three children", TRUE, 3, {{3, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}}},
      {"four states, no children", TRUE, 0, {{3}, {0}, {3}}},
      {"two states, two children", FALSE, 2, {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CkTree t(c.fourState, c.children);
    EXPECT_EQ(t.tree.GetCheckState(0), 0);
    for (const auto& expected : c.afterClicks) {
      t.ClickPicture(0);
      EXPECT_EQ(t.States(), expected);
    }
  }
}

TEST(CkTreeCtl, ChildrenRecomputeTheirRoot) {
  struct Case {
    const char* name;
    BOOL fourState;
    int rootClicks;                  // clicks on the root first
    std::vector<int> childClicks;    // then these children, one click each
    std::vector<int> rootAfterEach;  // the root's state after each child click
  };
  const Case cases[] = {
      {"unchecking a full root one by one ends at 3", TRUE, 2, {1, 2, 3}, {2, 2, 3}},
      {"checking one of three unchecked", TRUE, 0, {2}, {2}},
      {"checking all three", TRUE, 0, {1, 2, 3}, {2, 2, 1}},
      {"two states: unchecking all ends at 0", FALSE, 1, {1, 2, 3}, {2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CkTree t(c.fourState, 3);
    for (int i = 0; i < c.rootClicks; ++i) t.ClickPicture(0);
    for (size_t i = 0; i < c.childClicks.size(); ++i) {
      t.ClickPicture(c.childClicks[i]);
      EXPECT_EQ(t.tree.GetCheckState(0), c.rootAfterEach[i]) << "after click " << i;
    }
  }
}

TEST(CkTreeCtl, APartlyCheckedRootGoesToOneAndChecksEveryChild) {
  CkTree t(TRUE, 3);
  t.ClickPicture(2);
  ASSERT_EQ(t.States(), (std::vector<int>{2, 0, 1, 0}));
  t.ClickPicture(0);
  EXPECT_EQ(t.States(), (std::vector<int>{1, 1, 1, 1}));
}

TEST(CkTreeCtl, PropagationTellsTheDataButDoesNotRecomputeTheRoot) {
  RecordingData data;
  CkTree t(TRUE, 2, &data);
  t.ClickPicture(0);  // 3: nothing carried down
  t.ClickPicture(0);  // 1: carried down
  EXPECT_EQ(data.log, (std::vector<std::string>{"0=3", "0=1", "begin 0", "1=1", "2=1", "end 0"}));
  // The data says the root has nothing more to check: 3 goes back to 0.
  data.log.clear();
  data.hasChildren = FALSE;
  t.ClickPicture(0);  // 0 from 1
  t.ClickPicture(0);  // 3
  t.ClickPicture(0);  // 0, since the data says no children
  EXPECT_EQ(t.tree.GetCheckState(0), 0);
}

TEST(CkTreeCtl, TheSpaceBarTogglesTheCurrentItemAndNothingWithoutOne) {
  CkTree t(TRUE, 2);
  t.Space();
  EXPECT_EQ(t.States(), (std::vector<int>{0, 0, 0}));
  t.tree.SetSelection(1);
  t.Space();
  EXPECT_EQ(t.States(), (std::vector<int>{2, 1, 0}));
  t.Space();
  EXPECT_EQ(t.States(), (std::vector<int>{3, 0, 0}));
}

TEST(CkTreeCtl, TheExpandButtonAsksTheDataBeforeExpanding) {
  RecordingData data;
  CkTree t(TRUE, 2, &data);
  t.tree.Expand(0, false);
  data.expand = FALSE;
  t.ClickButton(0);
  EXPECT_FALSE(t.tree.IsExpanded(0));
  data.expand = TRUE;
  t.ClickButton(0, true);
  EXPECT_TRUE(t.tree.IsExpanded(0));
  t.ClickButton(0);
  EXPECT_FALSE(t.tree.IsExpanded(0));
  EXPECT_EQ(data.log, (std::vector<std::string>{"expanding 0", "expanding 0 ctrl", "collapsed 0"}));
}

TEST(CkTreeCtl, DeeperItemsShowTwoStatesAndRootsReadOtherStatesAsPartly) {
  CkTree t(TRUE, 1);
  for (int state : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(state);
    t.tree.SetCheckState(1, state);
    EXPECT_EQ(t.tree.GetCheckState(1), state == 0 ? 0 : 1);
    t.tree.SetCheckState(0, state);
    EXPECT_EQ(t.tree.GetCheckState(0), state == 7 ? 2 : state);
  }
}

TEST(CkTreeCtl, RefillRunsWithoutParentRecomputation) {
  // The data refills by setting a child's state: the root must not follow.
  class RefillingData : public RecordingData {
   public:
    void Refill(XVCkTree* tree) override { tree->SetCheckState(1, 1); }
  } data;
  CkTree t(TRUE, 2, &data);
  t.tree.Refill();
  EXPECT_EQ(t.States(), (std::vector<int>{0, 1, 0}));
  t.tree.StoreData();
  t.tree.RevertData();
  EXPECT_EQ(data.log.back(), "revert");
  EXPECT_EQ(data.log[data.log.size() - 2], "store");
}

}  // namespace
