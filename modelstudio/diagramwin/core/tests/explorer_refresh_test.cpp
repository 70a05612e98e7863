// The explorer refresh after an edit: which items are inserted anew and
// when a tree is rebuilt, recorded on scripted trees.
#include "modelstudio/diagramwin/core/explorer_refresh.h"

#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/tests/decomposition_fixture.h"

namespace pm::test {
namespace {

// Trees that answer the lookups as scripted and record the edits.
class ScriptedTrees : public pm::diagramwin::ExplorerTrees {
 public:
  bool acts = true, dgrs = true;
  int actModel = 0, actFound = -1, actLevel = 0, actInserted = 0;
  int dgrModel = 0, dgrFound = -1, dgrLevel = 0, dgrRemovedAt = 5, dgrFoundAfter = 9;
  std::vector<std::string> log;

  bool HasActivityTree() override { return acts; }
  bool HasDiagramTree() override { return dgrs; }
  int ActModelItem(sModel*) override { return actModel; }
  void ActRefillModel(sModel*, int p) override { Note("act refill", p); }
  int ActFindActivity(sModel*, int) override { return actFound; }
  int ActLevel(int) override { return actLevel; }
  void ActRemoveChildren(sModel*, int d) override { Note("act remove children of", d); }
  int ActInsertActivities(sModel*, int p, int l, int) override {
    Note("act insert at", p, l);
    return p + actInserted;
  }
  int actAdded = -1;  // what ActInsertAddedActivity answers
  int ActInsertAddedActivity(sModel*, int i, int) override {
    Note("act insert added below", i);
    return actAdded;
  }
  void ActSetCurrent(int i) override { Note("act current", i); }
  void ActRebuild() override { log.push_back("act rebuild"); }
  int DgrModelItem(sModel*) override { return dgrModel; }
  void DgrRefillModel(sModel*, int p) override {
    Note("dgr refill", p);
    dgrFound = dgrFoundAfter;
  }
  int DgrFindDiagram(sModel*, int) override { return dgrFound; }
  int DgrLevel(int) override { return dgrLevel; }
  int DgrRemoveDiagram(sModel*, int d) override {
    Note("dgr remove", d);
    return dgrRemovedAt;
  }
  void DgrInsertDiagrams(sModel*, int p, int l, int) override { Note("dgr insert at", p, l); }
  void DgrSetCurrent(int i) override { Note("dgr current", i); }
  void DgrRebuild() override { log.push_back("dgr rebuild"); }

 private:
  void Note(const char* what, int a, int b = -1) {
    log.push_back(std::string(what) + " " + std::to_string(a) +
                  (b >= 0 ? " level " + std::to_string(b) : ""));
  }
};

class ExplorerRefreshTest : public DecompositionTest {
 protected:
  ExplorerRefreshTest() {
    Parent(kMethIdef0);
    Box(100, 100, 200, 160);
    child_ = Child(kMethIdef0, 0);
    pm::diagramwin::SetExplorerTrees(&trees_);
  }
  ~ExplorerRefreshTest() override { pm::diagramwin::SetExplorerTrees(nullptr); }
  std::vector<std::string> Run(bool onChild) {
    trees_.log.clear();
    if (onChild)
      OnChild();
    else
      OnParent();
    update_explorer_trees();
    return trees_.log;
  }
  ScriptedTrees trees_;
  int child_ = -1;
};

using Log = std::vector<std::string>;

TEST_F(ExplorerRefreshTest, ActivityTreeInsertsTheBoxesAnewOrRebuilds) {
  trees_.dgrs = false;
  // The context diagram: the model's hierarchy again at its place, unless
  // the one added box's item could go in alone.
  trees_.actModel = 3;
  EXPECT_EQ(Run(false), (Log{"act insert added below 3", "act refill 3", "act current 3"}));
  trees_.actAdded = 4;
  EXPECT_EQ(Run(false), (Log{"act insert added below 3", "act current 3"}));
  trees_.actAdded = -1;
  // ... or the whole tree without the model's item.
  trees_.actModel = -1;
  EXPECT_EQ(Run(false), (Log{"act rebuild"}));
  // A decomposition whose root activity's item is on level 1: its boxes on
  // level 2 right after it, the first of them current.
  trees_.actFound = 4, trees_.actLevel = 1, trees_.actInserted = 2;
  const Log anew{"act insert added below 4", "act remove children of " + std::to_string(child_),
                 "act insert at 5 level 2"};
  Log current = anew;
  current.push_back("act current 5");
  EXPECT_EQ(Run(true), current);
  // No box inserted: nothing becomes current.
  trees_.actInserted = 0;
  EXPECT_EQ(Run(true), anew);
  // One box added: its item alone, the first box's item current.
  trees_.actAdded = 7;
  EXPECT_EQ(Run(true), (Log{"act insert added below 4", "act current 5"}));
  trees_.actAdded = -1;
  // The root activity's item on level 0, or missing: rebuilt.
  trees_.actLevel = 0;
  EXPECT_EQ(Run(true), (Log{"act rebuild"}));
  trees_.actFound = -1;
  EXPECT_EQ(Run(true), (Log{"act rebuild"}));
}

TEST_F(ExplorerRefreshTest, DiagramTreeReplacesTheDiagramsItemOrRebuilds) {
  trees_.acts = false;
  const std::string c = std::to_string(child_);
  trees_.dgrFound = 4, trees_.dgrLevel = 2;
  EXPECT_EQ(Run(true), (Log{"dgr remove " + c, "dgr insert at 5 level 2", "dgr current 5"}));
  trees_.dgrLevel = 0;
  EXPECT_EQ(Run(true), (Log{"dgr rebuild"}));
  // Not found: the model's items again, the diagram's new item current.
  trees_.dgrFound = -1, trees_.dgrModel = 2;
  EXPECT_EQ(Run(true), (Log{"dgr refill 2", "dgr current 9"}));
  trees_.dgrFound = -1, trees_.dgrModel = -1;
  EXPECT_EQ(Run(true), (Log{"dgr rebuild"}));
}

TEST_F(ExplorerRefreshTest, NothingForFeoDiagramsOrWithoutAWorkspace) {
  m_->dgrs[child_].sub = 1;
  EXPECT_EQ(Run(true), Log{});
  m_->dgrs[child_].sub = 0;
  g_cww = nullptr;
  trees_.log.clear();
  update_explorer_trees();
  EXPECT_EQ(trees_.log, Log{});
}

}  // namespace
}  // namespace pm::test
