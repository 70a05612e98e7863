// The scenario order of an IDEF3 activity: swapping scenario diagrams in the
// diagram table, and the snapshot that the ordering dialog keeps (OK) or
// puts back (Cancel), on models with open workspaces and windows.
#include "modelstudio/dictionaries/core/scenario_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/title_bars.h"
#include "platform/gdi/fake_window.h"
#include "procdata/core/dgr_numbering.h"

namespace {

using pm::platform::gdi::FakeWindow;

// What a user sees of a diagram entry.
struct Row {
  // Texts are held by value, so rows taken before a swap stay as they were when the model's
  // strings move or are freed.
  std::string title, number;
  // sub is 0 for the main scenario and 1 for the others. seq is the page's order value, or -1 for
  // an entry without a page.
  int sub, seq, parent;
  bool operator==(const Row&) const = default;
};

// Top has three scenarios. X has its box on Second, Y on Third, and Z has none, though each of the
// three has a child diagram. That lets the tests see how a swap chooses the children's parents.
class ScenarioTest : public pm::test::DictionariesTest {
 protected:
  ScenarioTest() {
    pm::procdata::AddModelObserver(&titleBars_);
    // The snapshot is kept outside the model, so one left by an earlier test is dropped before
    // this one starts.
    pm::dictionaries::ResetScenarioSnapshot();
    m_ = NewModel(kMethIdef3);
    top_ = TopActivity(m_, "Top");
    main_ = Scenario("Main", 0);
    second_ = Scenario("Second", 1);
    third_ = Scenario("Third", 1);
    const int x = Rec(m_, "X"), y = Rec(m_, "Y"), z = Rec(m_, "Z");
    Box(m_, second_, x);
    Box(m_, third_, y);
    childX_ = Child(x, second_, "Child X");
    childY_ = Child(y, third_, "Child Y");
    childZ_ = Child(z, second_, "Child Z");
    // Just the scenarios get windows and workspaces; the child diagrams stay closed.
    for (int d : {main_, second_, third_}) Open(d);
    // Installed after the model is built, so that the recorded calls come from the test and not
    // from this setup.
    pm::shell::SetModelExplorerHost(&explorerDouble_);
    pm::shell::SetExplorerCommandHost(&explorerDouble_);
    pm::shell::SetExplorerTreeHost(&explorerDouble_);
  }
  ~ScenarioTest() override {
    // The hosts point to a member of this fixture and have to be withdrawn while it still exists.
    pm::shell::SetModelExplorerHost(nullptr);
    pm::shell::SetExplorerCommandHost(nullptr);
    pm::shell::SetExplorerTreeHost(nullptr);
    pm::dictionaries::ResetScenarioSnapshot();
    for (int i = 0; i < m_->dgrslots; ++i) {
      // The workspaces and windows are members too, destroyed before the base destructor runs, so
      // the diagram table must not refer to them any longer.
      m_->dgrs[i].ww = nullptr;
      m_->dgrs[i].hwnd = nullptr;
    }
    g_cww = nullptr;
  }

  int Scenario(const char* title, int sub) {
    const int d = NewDiagram(m_, top_, 0, kDiagDecomposition, sub, kMethIdef3);
    // The title NewDiagram gave is released before the pointer is replaced.
    farzfree(m_->dgrs[d].title);
    m_->dgrs[d].title = pm::procdata::DupText(title);
    return d;
  }
  int Child(int actid, int parent, const char* title) {
    const int d = NewDiagram(m_, actid, parent, kDiagDecomposition, 0, kMethIdef3);
    farzfree(m_->dgrs[d].title);
    m_->dgrs[d].title = pm::procdata::DupText(title);
    return d;
  }
  // A window (recording its titles) and a workspace for the diagram.
  void Open(int d) {
    auto& window = windows_[d];
    // Titles are filed under the index the diagram had when its window was opened. After a swap
    // the window follows its record to another index, but the key stays.
    window = std::make_unique<FakeWindow>(200, 100, [this, d](HWND, UINT msg, WPARAM, LPARAM l) {
      if (msg == WM_SETTEXT) titles_[d].push_back(reinterpret_cast<const char*>(l));
      return LRESULT{0};
    });
    m_->dgrs[d].hwnd = window->Handle();
    // A deque keeps its elements in place when it grows; with a vector the pointers stored in the
    // diagram table and in opened_ could go stale.
    _sCww& ww = wws_.emplace_back();
    ww.model = m_;
    ww.dgrs = m_->dgrs;
    ww.dgrid = d;
    ww.page = m_->dgrs[d].page;
    m_->dgrs[d].ww = &ww;
    // Remembers the starting index by workspace address, which stays the same however the records
    // move.
    opened_[&ww] = d;
  }
  std::string Title(int d) { return m_->dgrs[d].title ? m_->dgrs[d].title : ""; }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int i = 0; i < m_->dgrslots; ++i) {
      const sDiagr& d = m_->dgrs[i];
      // Free slots are skipped, so the rows compare the diagrams in table order.
      if (!DiagSlotInUse(d)) continue;
      rows.push_back(
          {Title(i), d.dgrno ? d.dgrno : "<none>", d.sub, d.page ? d.page->seq : -1, d.parent});
    }
    return rows;
  }
  // Each workspace shows its diagram's record, index and page.
  void ExpectWorkspacesFollowTheirRecords() {
    for (int i = 0; i < m_->dgrslots; ++i) {
      const sDiagr& d = m_->dgrs[i];
      if (!d.ww) continue;
      SCOPED_TRACE(Title(i));
      // The table index, the workspace's dgrid and its page have to agree after every move,
      // because a swap changes the record's place but not the workspace's address.
      EXPECT_EQ(d.ww->dgrid, i);
      EXPECT_EQ(d.ww->page, d.page);
      EXPECT_EQ(d.ww->dgrs, m_->dgrs);
    }
  }

  sModel* m_ = nullptr;
  int top_ = -1, main_ = -1, second_ = -1, third_ = -1, childX_ = -1, childY_ = -1, childZ_ = -1;
  std::map<int, std::unique_ptr<FakeWindow>> windows_;
  std::map<int, std::vector<std::string>> titles_;
  pm::shell::TitleBars titleBars_;  // the windows' title bars follow the model's reports
  std::deque<_sCww> wws_;
  std::map<const _sCww*, int> opened_;
  int refreshes_ = 0;
  std::vector<std::string> explorer_;

  // The main frame's explorer with both trees, recording what changes in
  // them: the activities below the moved main scenario at item 10 (level
  // 2), its diagram's item at 4.
  struct Explorer : pm::shell::NoModelExplorer,
                    pm::shell::NoExplorerCommands,
                    pm::shell::NoExplorerTrees {
    explicit Explorer(ScenarioTest* t) : test(t) {}
    bool explorerExists() override { return true; }
    void refreshTrees() override { ++test->refreshes_; }
    bool hasActivityTree() override { return true; }
    bool hasDiagramTree() override { return true; }
    // Records the title found at the index when the call is made, so the log also shows whether
    // the records had already changed places.
    int removeChildItems(sModel*, int d) override {
      test->explorer_.push_back("activities below " + test->Title(d));
      return 10;
    }
    int itemLevel(int, int) override { return 2; }
    int insertChildActivities(sModel*, int pos, int level, int d) override {
      test->explorer_.push_back("activities of " + test->Title(d) + " at " + std::to_string(pos) +
                                " level " + std::to_string(level));
      return pos;
    }
    int findDiagramItem(sModel*, int) override { return 4; }
    int removeDiagramItem(sModel*, int d) override {
      test->explorer_.push_back("diagram item " + test->Title(d));
      return 4;
    }
    int insertChildDiagrams(sModel*, int pos, int level, int d, BOOL) override {
      test->explorer_.push_back("diagrams of " + test->Title(d) + " at " + std::to_string(pos) +
                                " level " + std::to_string(level));
      return pos;
    }
    ScenarioTest* test;
  } explorerDouble_{this};
};

TEST_F(ScenarioTest, CancelAfterThreeSwapsRestoresOrderNumbersMainWorkspacesAndTitles) {
  const std::vector<Row> before = Rows();
  std::map<int, std::string> shownTitle;
  for (int d : {main_, second_, third_}) shownTitle[d] = pm::procdata::DiagramWindowTitle(m_, d);
  _sCww* const current = m_->dgrs[second_].ww;
  g_cww = current;

  snapshot_dgr_table(m_, kSnapshotTake);
  // With M, S and T for the scenarios the order goes from M S T to S M T, then S T M, then M T S.
  // Main ends where it began, but the other two are exchanged, so there is something to restore.
  swap_scenario_diagrams(m_, main_, second_);
  swap_scenario_diagrams(m_, second_, third_);
  swap_scenario_diagrams(m_, main_, third_);
  // Makes sure that the restore has work to do; otherwise the comparison below would prove
  // nothing.
  ASSERT_NE(Rows(), before);
  ExpectWorkspacesFollowTheirRecords();
  // Windows, titles and refreshes were also touched by the swaps. Clearing the records leaves just
  // what the restore does.
  for (auto& [d, w] : windows_) w->ClearLog();
  titles_.clear();
  refreshes_ = 0;

  snapshot_dgr_table(m_, kSnapshotRestore);
  EXPECT_EQ(Rows(), before);
  EXPECT_FALSE(pm::dictionaries::HasDiagramSnapshot());
  ExpectWorkspacesFollowTheirRecords();
  // Stronger than the check above: each workspace is back at the index it was opened for, not
  // merely consistent with its record.
  for (const auto& [ww, d] : opened_) EXPECT_EQ(ww->dgrid, d);
  EXPECT_EQ(g_cww, current);
  for (int d : {main_, second_, third_}) {
    SCOPED_TRACE(Title(d));
    ASSERT_FALSE(titles_[d].empty());
    // The last text counts, as a window may be given others on the way.
    EXPECT_EQ(titles_[d].back(), shownTitle[d]);
    const auto& log = windows_[d]->Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "InvalidateRect all erase"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "UpdateWindow"), log.end());
  }
  // One refresh for the whole restore, however many diagrams moved.
  EXPECT_EQ(refreshes_, 1);
}

TEST_F(ScenarioTest, OkKeepsTheNewOrderAndDropsTheSnapshot) {
  snapshot_dgr_table(m_, kSnapshotTake);
  swap_scenario_diagrams(m_, main_, second_);
  swap_scenario_diagrams(m_, second_, third_);
  swap_scenario_diagrams(m_, main_, third_);
  const std::vector<Row> after = Rows();
  snapshot_dgr_table(m_, kSnapshotDiscard);
  EXPECT_EQ(Rows(), after);
  EXPECT_FALSE(pm::dictionaries::HasDiagramSnapshot());
  ExpectWorkspacesFollowTheirRecords();
  // Nothing left to put back.
  snapshot_dgr_table(m_, kSnapshotRestore);
  // Once the snapshot is discarded, a restore finds none and must leave the order alone.
  EXPECT_EQ(Rows(), after);
}

TEST_F(ScenarioTest, ASecondTakeReplacesTheFirstSnapshot) {
  snapshot_dgr_table(m_, kSnapshotTake);
  swap_scenario_diagrams(m_, main_, second_);
  // The order after the first swap, Second before Main, is what the second snapshot holds and what
  // the restore has to bring back, not the order the test began with.
  const std::vector<Row> middle = Rows();
  snapshot_dgr_table(m_, kSnapshotTake);
  swap_scenario_diagrams(m_, second_, third_);
  snapshot_dgr_table(m_, kSnapshotRestore);
  EXPECT_EQ(Rows(), middle);
  ExpectWorkspacesFollowTheirRecords();
}

TEST_F(ScenarioTest, ARestoreForAnotherModelOnlyDropsTheSnapshot) {
  snapshot_dgr_table(m_, kSnapshotTake);
  swap_scenario_diagrams(m_, main_, second_);
  const std::vector<Row> after = Rows();
  sModel* const other = NewModel(kMethIdef3);
  // The snapshot belongs to m_. Given another model, the restore must not write m_'s table into
  // it, nor undo the swap in m_.
  snapshot_dgr_table(other, kSnapshotRestore);
  EXPECT_FALSE(pm::dictionaries::HasDiagramSnapshot());
  EXPECT_EQ(Rows(), after);
}

// A heap that refuses every allocation after the first `allowed`.
struct RefusingHeap : pm::procdata::BuiltHeap {
  explicit RefusingHeap(int allowed) : allowed(allowed) {}
  void* allocate(std::size_t size) override {
    // Tests before it counts down: with allowed at 1 the first request succeeds and the second
    // gets null; with 0 the first already fails.
    return allowed-- <= 0 ? nullptr : BuiltHeap::allocate(size);
  }
  int allowed;
};

TEST_F(ScenarioTest, ASnapshotThatRunsOutOfMemoryIsNoneAndCancelKeepsTheDiagramsWhole) {
  for (int allowed : {0, 1, 3}) {  // the table, then the first or a later page
    SCOPED_TRACE(allowed);
    RefusingHeap heap(allowed);
    // Queues the answer before the snapshot runs, since the warning appears inside that call.
    // Whatever is not used up is drained at the end of the case, so it cannot answer a later box.
    box_->Answer(IDOK);  // the heap's out-of-memory warning
    pm::procdata::HeapHost& saved = pm::procdata::CurrentHeapHost();
    pm::procdata::SetHeapHost(&heap);
    snapshot_dgr_table(m_, kSnapshotTake);
    // The normal heap returns before the swap, so the shortage hits the snapshot alone, and before
    // the local heap object goes out of scope.
    pm::procdata::SetHeapHost(&saved);
    EXPECT_FALSE(pm::dictionaries::HasDiagramSnapshot());
    swap_scenario_diagrams(m_, second_, third_);
    const std::vector<Row> after = Rows();
    // A half-made snapshot must not be used: restoring from it could leave diagrams without pages,
    // which the loop below looks for.
    snapshot_dgr_table(m_, kSnapshotRestore);
    EXPECT_EQ(Rows(), after);
    for (int i = 0; i < m_->dgrslots; ++i)
      if (DiagSlotInUse(m_->dgrs[i])) {
        EXPECT_NE(m_->dgrs[i].page, nullptr);
      }
    while (box_->Pending()) box_->Show({});
  }
}

TEST_F(ScenarioTest, SwapWithTheMainMovesTheRecordsButTheMainStaysAtItsPosition) {
  // Copied as text, so the comparison does not depend on which record owns the string afterwards.
  const std::string mainNumber = m_->dgrs[main_].dgrno, secondNumber = m_->dgrs[second_].dgrno;
  swap_scenario_diagrams(m_, main_, second_);
  EXPECT_EQ(Title(main_), "Second");
  EXPECT_EQ(Title(second_), "Main");
  // sub belongs to the position as well, so the record that arrives at main_ becomes the main
  // scenario with sub 0.
  EXPECT_EQ(m_->dgrs[main_].sub, 0);
  EXPECT_EQ(m_->dgrs[second_].sub, 1);
  // Order values and numbers stay with the positions.
  EXPECT_EQ(m_->dgrs[main_].page->seq, 1);
  EXPECT_EQ(m_->dgrs[second_].page->seq, 2);
  EXPECT_EQ(m_->dgrs[main_].dgrno, mainNumber);
  EXPECT_EQ(m_->dgrs[second_].dgrno, secondNumber);
  ExpectWorkspacesFollowTheirRecords();
  // X's box went with "Second" to the main position.
  EXPECT_EQ(m_->dgrs[childX_].parent, main_);
  // The child began under Second, but Z has no box on any scenario, so it gets no parent and does
  // not follow Second.
  EXPECT_EQ(m_->dgrs[childZ_].parent, -1);
  EXPECT_EQ(m_->dgrs[childY_].parent, third_);
  // The activities were removed at item 10 of level 2, so the new ones go in one further and one
  // deeper, at 11 and level 3. The diagram item goes back in at 4 with level 2. The titles say
  // Second because the records have already changed places.
  const std::vector<std::string> explorer = {
      "activities below Second", "activities of Second at 11 level 3", "diagram item Second",
      "diagrams of Second at 4 level 2"};
  EXPECT_EQ(explorer_, explorer);
}

TEST_F(ScenarioTest, SwapOfTwoScenariosThatAreNotMainReparentsByWhereTheBoxStands) {
  swap_scenario_diagrams(m_, second_, third_);
  EXPECT_EQ(Title(second_), "Third");
  EXPECT_EQ(Title(third_), "Second");
  EXPECT_EQ(m_->dgrs[main_].sub, 0);
  EXPECT_EQ(Title(main_), "Main");
  EXPECT_EQ(m_->dgrs[second_].sub, 1);
  EXPECT_EQ(m_->dgrs[third_].sub, 1);
  EXPECT_EQ(m_->dgrs[childX_].parent, third_);   // X's box is on "Second", now at third_
  EXPECT_EQ(m_->dgrs[childY_].parent, second_);  // Y's on "Third", now at second_
  EXPECT_EQ(m_->dgrs[childZ_].parent, -1);       // no box anywhere
  EXPECT_TRUE(explorer_.empty());                // the main did not move
  ExpectWorkspacesFollowTheirRecords();
}

TEST_F(ScenarioTest, SwapWithItselfOrMinusOneChangesNothing) {
  const std::vector<Row> before = Rows();
  // A copy of the raw records. Rows show just some fields, while the byte comparison also notices
  // exchanged pointers.
  std::vector<sDiagr> table(m_->dgrs, m_->dgrs + m_->dgrslots);
  // The same index twice, -1 on either side, and one past the table; each call must return before
  // it touches a record.
  for (auto [a, b] : {std::pair{second_, second_}, std::pair{-1, second_}, std::pair{second_, -1},
                      std::pair{second_, m_->dgrslots}}) {
    SCOPED_TRACE(std::to_string(a) + "," + std::to_string(b));
    swap_scenario_diagrams(m_, a, b);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(std::memcmp(table.data(), m_->dgrs, table.size() * sizeof(sDiagr)), 0);
  }
}

TEST_F(ScenarioTest, APairThatIsNotIdef3OnlyExchangesTheRecords) {
  const int a = NewDiagram(m_, top_, 0, kDiagDecomposition, 0, kMethIdef0);
  const int b = NewDiagram(m_, top_, 0, kDiagDecomposition, 1, kMethIdef0);
  Open(a);
  // Two different order values, so it can be seen which page carries which.
  m_->dgrs[a].page->seq = 7;
  m_->dgrs[b].page->seq = 9;
  // These copies share their pointers with the table, so ra.page is the live page; its seq is
  // saved separately before the swap can change it.
  const sDiagr ra = m_->dgrs[a], rb = m_->dgrs[b];
  const int seqA = ra.page->seq, seqB = rb.page->seq;
  swap_scenario_diagrams(m_, a, b);
  EXPECT_EQ(std::memcmp(&m_->dgrs[a], &rb, sizeof(sDiagr)), 0);
  EXPECT_EQ(m_->dgrs[b].ww->dgrid, b);  // a's workspace followed its record
  // For IDEF0 diagrams seq, sub and number travel with the record, whereas in an IDEF3 pair they
  // stay with the position.
  EXPECT_EQ(m_->dgrs[b].page->seq, seqA);
  EXPECT_EQ(m_->dgrs[a].page->seq, seqB);
  EXPECT_EQ(m_->dgrs[b].sub, 0);
  EXPECT_EQ(m_->dgrs[a].sub, 1);
  // Compares pointers: the number's text itself moved and was not copied.
  EXPECT_EQ(m_->dgrs[b].dgrno, ra.dgrno);
  // An IDEF3 scenario with an IDEF0 diagram: exchanged only, and a Cancel
  // puts both back without touching the texts twice.
  const std::vector<Row> before = Rows();
  snapshot_dgr_table(m_, kSnapshotTake);
  // A mixed pair, then a pair of scenarios, so one restore has to undo both kinds of swap.
  swap_scenario_diagrams(m_, third_, a);
  swap_scenario_diagrams(m_, main_, second_);
  snapshot_dgr_table(m_, kSnapshotRestore);
  EXPECT_EQ(Rows(), before);
}

}  // namespace
