// Deleting and cutting the selection of a diagram: the questions asked,
// the cut of one activity with its decomposition, the box table and node
// paths afterwards, labels, text blocks and swim lane dividers.
#include "modelstudio/diagramwin/core/deletion.h"

#include <string>
#include <vector>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/tests/decomposition_fixture.h"
#include "platform/gdi/fake_window.h"
#include "procdata/core/heap.h"

namespace pm::test {
namespace {

using pm::diagramwin::delete_command;
using pm::diagramwin::delete_selected_objects;

// Runs the delete and cut commands against a small IDEF0 model and checks what they ask, remove
// and keep. Boxes builds the parent diagram and must come first, because Decomp and Link01 refer
// to its boxes. Selection is a mark on the page itself: 8 in inuse for boxes, labels and text
// blocks, 3 in live for arrows. Answers to the message boxes are queued before the command runs
// and are used up in order, and Calls() then shows the texts. g_cutpaste is global state that
// outlives a command, so both constructor and destructor reset it.
class DeletionTest : public DecompositionTest {
 protected:
  DeletionTest() {
    g_cutpaste = kCutNothing;
    g_substate = 0;
    pm::diagramwin::SetDeletionHost(nullptr);
  }
  // Also runs when a failed ASSERT leaves a test early, so the global host pointer does not go on
  // naming a host that was local to that test.
  ~DeletionTest() override {
    g_cutpaste = kCutNothing;
    pm::diagramwin::SetDeletionHost(nullptr);
  }
  // An IDEF0 parent named "Plant" with `n` activity boxes named A1, A2, ...
  void Boxes(int n) {
    // Parent renews the whole model, so a test may call Boxes again in a loop and start each case
    // with fresh indices.
    Parent(kMethIdef0);
    farzfree(m_->name);
    m_->name = pm::procdata::DupText("Plant");
    for (int i = 0; i < n; ++i) {
      // Box i starts at x 100 + 150 * i and is 100 wide: 100 to 200, 250 to 350, 400 to 500. The
      // gaps of 50 between them are where the arrows run.
      Box(100 + 150 * i, 100, 200 + 150 * i, 160);
      m_->acts[i].name = pm::procdata::DupText(("A" + std::to_string(i + 1)).c_str());
    }
  }
  // A decomposition of box `box` below diagram `parent` with node path.
  int Decomp(int box, int parent, const char* path) {
    // Child takes diagram 0 as the parent whatever the caller wants, so the parent, activity and
    // path are overwritten below.
    const int d = Child(kMethIdef0, box);
    m_->dgrs[d].parent = parent;
    // Directly below diagram 0 the decomposition shares the activity of its box, which ties the
    // two together. Deeper down it gets an activity of its own, since `box` indexes the boxes of
    // diagram 0 and not those of `parent`.
    m_->dgrs[d].actid = parent == 0 ? page()->dabs[box].actid : new_activ(m_);
    farzfree(m_->dgrs[d].dgrno);
    m_->dgrs[d].dgrno = pm::procdata::DupText(path);
    m_->dgrs[d].ww = nullptr;  // no window: a deleted diagram frees its workspace
    OnParent();
    return d;
  }
  void Select(int box) { page()->dabs[box].inuse = 8; }
  const std::vector<pm::platform::MessageBoxRecord>& Calls() const { return box_->Calls(); }
  void ExpectConsistent() const { EXPECT_EQ(pm::procdata::CheckSegmentTables(page()), ""); }
  // A link from box 0's right side to box 1's left side at y 130.
  int Link01() {
    // Runs from box 0's right edge at x 200 to box 1's left edge at x 250. The last two arguments
    // are the activities at its ends, by which a deletion finds the arrows of a box.
    const int l = AddH(-1, 130, 200, 250, 5, 3, 0, 1);
    Sort();
    return l;
  }
};

TEST_F(DeletionTest, YesToPreserveCutsTheBranchAndDeletesNoDiagram) {
  Boxes(2);
  const int child = Decomp(0, 0, "A1");
  const int grandchild = Decomp(1, child, "A1.1");
  Select(0);
  // One answer is enough: agreeing to preserve the branch replaces the confirmations that a real
  // deletion asks for.
  box_->Answer(IDYES);
  HWND w = OpenWindow();
  delete_command(w, 0);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text,
            "The decomposition of the selected activity:\n  A1\nand its decompositions (if "
            "any)\nmay be preserved for PASTING\nvia subsequent activity Box insertion.\nDo you "
            "want to preserve this branch of model:\n  Plant  ?");
  EXPECT_EQ(page()->ndabs, 1);
  // The second box has moved down into slot 0 but still refers to activity 1: box slots close up,
  // activity indices do not.
  EXPECT_EQ(page()->dabs[0].actid, 1);
  // -5 marks the top of a cut branch, which is also detached from its parent, and -6 marks the
  // diagrams below it. Both slots stay in use so that the branch can be pasted.
  EXPECT_EQ(m_->dgrs[child].kind, -5);
  EXPECT_EQ(m_->dgrs[child].parent, -1);
  EXPECT_EQ(m_->dgrs[grandchild].kind, -6);
  EXPECT_TRUE(DiagSlotInUse(m_->dgrs[child]));
  EXPECT_TRUE(DiagSlotInUse(m_->dgrs[grandchild]));
  EXPECT_EQ(g_cutpaste, -2);
  EXPECT_EQ(m_->acts[0].orig, -1);
  ExpectConsistent();
}

TEST_F(DeletionTest, NoThenYesYesDeletesTheBoxAndItsDecompositions) {
  Boxes(2);
  const int child = Decomp(0, 0, "A1");
  Select(0);
  // No refuses the preserving, and the two yeses answer the general question and then the one that
  // names the activity.
  for (int a : {IDNO, IDYES, IDYES}) box_->Answer(a);
  delete_command(OpenWindow(), 0);
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[1].text, "Are you sure you want to delete the selected objects?");
  EXPECT_EQ(Calls()[2].text,
            "The selected Activity: A1\nand any decompositions (if an activity) will be deleted "
            "from\nmodel:  Plant\nAre you sure you want to delete this object?");
  EXPECT_EQ(page()->ndabs, 1);
  // Unlike after a cut, the diagram slot is released here. Decomp cleared its ww because a deleted
  // diagram frees its workspace, and that one belongs to the test.
  EXPECT_FALSE(DiagSlotInUse(m_->dgrs[child]));
  EXPECT_EQ(g_cutpaste, kCutNothing);
}

TEST_F(DeletionTest, MoveRenameKeepsTheBoxWithANewActivityOfTheSameKind) {
  Boxes(2);
  const int child = Decomp(0, 0, "A1");
  // Set before the command so that the new activity can be seen to take over the kind, but not the
  // name, of the old one.
  m_->acts[0].boxtype = 2;
  Select(0);
  box_->Answer(IDYES);
  // The second argument 1 asks for move/rename: the box stays on the page and only its activity is
  // exchanged. With 0 the box itself goes.
  delete_command(OpenWindow(), 1);
  EXPECT_EQ(page()->ndabs, 2);
  const int now = page()->dabs[0].actid;
  ASSERT_NE(now, 0);
  EXPECT_EQ(m_->acts[now].boxtype, 2);
  EXPECT_EQ(m_->acts[now].name, nullptr);
  EXPECT_STREQ(m_->acts[0].name, "A1");
  EXPECT_EQ(m_->dgrs[child].kind, -5);
  // The cut branch stays with activity 0, which keeps the name A1, while the box now refers to the
  // new record.
  EXPECT_EQ(m_->dgrs[child].actid, 0);
  EXPECT_EQ(g_cutpaste, -2);
}

// A window part that rebinds the box itself: the deletion leaves the box to
// it, and the method tree is rebuilt once the box has its new record.
TEST_F(DeletionTest, MoveRenameLeavesTheRebindingToTheWindowsHost) {
  Boxes(2);
  Select(0);
  box_->Answer(IDYES);
  struct Rebinding : pm::diagramwin::NoDeletionWindows {
    sPage* page = nullptr;
    std::vector<std::string> calls;
    bool replaceBoxActivity(int from, int to) override {
      calls.push_back("rebind " + std::to_string(from) + " " + std::to_string(to));
      // The host finds the box through g_editidx, so the deletion has to set that before it calls
      // here.
      page->dabs[g_editidx].actid = to;
      return true;
    }
    void rebuildMethodTree() override {
      // Records the activity the box has at the moment of the call. A rebuild before the rebinding
      // would show up as "tree 0".
      calls.push_back("tree " + std::to_string(page->dabs[0].actid));
    }
  } host;
  host.page = page();
  // The host is a local of this test, so it is taken out again before the test ends.
  pm::diagramwin::SetDeletionHost(&host);
  delete_command(OpenWindow(), 1);
  const int now = page()->dabs[0].actid;
  ASSERT_NE(now, 0);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"rebind 0 " + std::to_string(now),
                                                  "tree " + std::to_string(now)}));
  pm::diagramwin::SetDeletionHost(nullptr);
}

TEST_F(DeletionTest, MoveRenameWithNothingSelectedDoesNothing) {
  Boxes(2);
  Link01();
  page()->hsegs[0].live = 3;  // a selected arrow alone does not count as a box
  delete_command(OpenWindow(), 1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(page()->nhsegs, 1);
  EXPECT_EQ(page()->ndabs, 2);
}

// A refusal puts back the marks of the box's arrows, so a later quiet
// delete removes nothing the user never chose.
TEST_F(DeletionTest, RefusalPutsTheArrowMarksBack) {
  struct Case {
    const char* name;
    std::vector<int> answers;
  };
  // One case for each of the three questions at which the user can back out: Cancel at the first,
  // No at the second, No at the third.
  for (const Case& c :
       {Case{"cancel to preserve", {IDCANCEL}}, Case{"no to the first question", {IDNO, IDNO}},
        Case{"no to the second question", {IDNO, IDYES, IDNO}}}) {
    SCOPED_TRACE(c.name);
    Boxes(2);
    Decomp(0, 0, "A1");
    const int l = Link01();
    Select(0);
    for (int a : c.answers) box_->Answer(a);
    HWND w = OpenWindow();
    delete_command(w, 0);
    EXPECT_EQ(page()->ndabs, 2);
    // Selecting a box for deletion also marks its arrows. After a refusal link and segment must be
    // back at 1, the plain in-use value.
    EXPECT_EQ(page()->links[l].inuse, 1);
    EXPECT_EQ(page()->hsegs[0].live, 1);
    // Takes the selection off the box, so the quiet delete that follows could only find marks left
    // behind on the arrow.
    page()->dabs[0].inuse = 1;
    delete_selected_objects(w, 0, 1);
    EXPECT_EQ(page()->nhsegs, 1);
    // Nothing left in the queue shows that each refusal came at the question it was meant for and
    // that the quiet delete asked nothing.
    EXPECT_EQ(box_->Pending(), 0u);
    ExpectConsistent();
  }
}

TEST_F(DeletionTest, DeletingABoxTakesItsArrows) {
  Boxes(3);
  Link01();
  // This arrow joins boxes 1 and 2 and does not touch the deleted box, so it has to survive.
  AddH(-1, 140, 350, 400, 5, 3, 1, 2);
  Sort();
  Select(0);
  for (int a : {IDNO, IDYES, IDYES}) box_->Answer(a);  // no to keeping the name
  delete_command(OpenWindow(), 0);
  // The box has no decomposition, so the first question offers to keep just the name instead of a
  // branch.
  EXPECT_EQ(Calls()[0].text,
            "A1\nmay be preserved for PASTING via subsequent activity Box insertion.\nDo you "
            "want to preserve this activity name?");
  ASSERT_EQ(page()->nhsegs, 1);
  EXPECT_EQ(page()->hsegs[0].src_actid, 1);
  ExpectConsistent();
}

TEST_F(DeletionTest, PositionalNumberingRenamesTheNodePathsBelow) {
  Boxes(4);
  // Gives the parent the path A0, so that box n has the path A0.n.
  m_->dgrs[0].dgrno = pm::procdata::DupText("A0");
  const int d3 = Decomp(2, 0, "A0.3");
  const int d4 = Decomp(3, 0, "A0.4");
  const int d31 = Decomp(0, d3, "A0.3.1");
  // A decoy: "A0.30" begins with the text "A0.3" but is not below that node, so a plain prefix
  // match would wrongly rename it.
  const int d30 = Decomp(0, 0, "A0.30");
  // Decomp gave it the activity of box 0, and a separate one keeps it from counting as that box's
  // decomposition.
  m_->dgrs[d30].actid = new_activ(m_);
  farzfree(m_->acts[1].name);
  m_->acts[1].name = nullptr;  // no name to keep: no cut offered
  Select(1);
  for (int a : {IDYES, IDYES}) box_->Answer(a);
  delete_command(OpenWindow(), 0);
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[1].text,
            "The selected Unnamed Activity\nand any decompositions (if an activity) will be "
            "deleted from\nmodel:  Plant\nAre you sure you want to delete this object?");
  // With the second box gone, the third and fourth become 2 and 3, so A0.3 turns into A0.2 and
  // A0.4 into A0.3. The new path of one is the old path of the other, so each may be renamed only
  // once. A0.3.1 follows its parent to A0.2.1.
  EXPECT_STREQ(m_->dgrs[d3].dgrno, "A0.2");
  EXPECT_STREQ(m_->dgrs[d4].dgrno, "A0.3");
  EXPECT_STREQ(m_->dgrs[d31].dgrno, "A0.2.1");
  EXPECT_STREQ(m_->dgrs[d30].dgrno, "A0.30");
  EXPECT_EQ(page()->ndabs, 3);
  EXPECT_EQ(page()->dabs[1].boxnum, 2);
  EXPECT_EQ(page()->dabs[2].boxnum, 3);
}

TEST_F(DeletionTest, KindAndNameTexts) {
  Boxes(1);
  struct Case {
    BYTE boxtype;
    const char* name;
    int num;
    const char* text;
  };
  // Types 0 and 1 both read as activities. A junction ignores its name and shows its number, so
  // num 7 gives J7.
  for (const Case& c :
       {Case{0, "Build", 0, "Activity: Build"}, Case{1, nullptr, 0, "Unnamed Activity"},
        Case{4, "Stock", 0, "Data Store: Stock"}, Case{5, "Client", 0, "External: Client"},
        Case{6, "Ref", 0, "Referent: Ref"}, Case{5, nullptr, 0, "Unnamed External"},
        Case{9, "ignored", 7, "Junction: J7"}}) {
    SCOPED_TRACE(c.text);
    sActiv& a = m_->acts[0];
    farzfree(a.name);
    a.name = c.name ? pm::procdata::DupText(c.name) : nullptr;
    a.boxtype = c.boxtype;
    a.num = c.num;
    EXPECT_EQ(pm::diagramwin::KindedActDisplayName(m_, 0), c.text);
  }
}

TEST_F(DeletionTest, ReferringDataStoreIsClearedJunctionNever) {
  Boxes(3);
  // Slots below ndabs hold activity boxes, and the other kinds lie behind them.
  page()->ndabs = 1;  // boxes 1 and 2 are a data store and a junction
  const int target = new_activ(m_);
  // Both records refer to the same target through orig, so only their kind can make the outcomes
  // differ.
  m_->acts[1].boxtype = 4, m_->acts[1].orig = target;
  m_->acts[2].boxtype = 7, m_->acts[2].orig = target;
  Select(1);
  Select(2);
  for (int a : {IDYES, IDYES}) box_->Answer(a);
  delete_command(OpenWindow(), 0);
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[1].text,
            "The 2 selected objects and their activity decompositions (if any) will be deleted "
            "from\nmodel:  Plant\nAre you sure you want to delete these objects?");
  EXPECT_EQ(page()->dabs[1].inuse, 0);
  EXPECT_EQ(page()->dabs[2].inuse, 0);
  // Both boxes leave the page, but only the data store's activity record is released. The
  // junction's record stays in use.
  EXPECT_EQ(m_->acts[1].inuse, 0);
  EXPECT_NE(m_->acts[2].inuse, 0);
}

TEST_F(DeletionTest, QuietDeleteOfSelectedArrowNeverAsks) {
  Boxes(2);
  const int l = Link01();
  // Marks the link as selected with 3, the value a selected arrow carries.
  hilite_link(nullptr, l, 3);
  delete_selected_objects(OpenWindow(), 0, 1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(page()->nhsegs, 0);
  ExpectConsistent();
}

TEST_F(DeletionTest, SwimLaneDividerRecomputesTheLanes) {
  Boxes(1);
  pm::platform::gdi::FakeWindow window(1100, 800);
  m_->dgrs[0].hwnd = window.Handle();
  // Two dividers; the upper one is deleted, the lower one is spread again
  // over the page as the only divider and the whole window redrawn.
  const int l = AddH(-1, 300, 0, 1000, 5000, 5000, -1, -1, 0x60);
  AddH(-1, 600, 0, 1000, 5000, 5000, -1, -1, 0x60);
  Sort();
  hilite_link(nullptr, l, 3);
  box_->Answer(IDYES);
  // Records just the two redraw calls and leaves the rest of the upkeep to the default host.
  struct Redraws : pm::arrows::DefaultUpkeep {
    std::vector<std::string> calls;
    void invalidateWindow(HWND, BOOL erase) override {
      calls.push_back(erase ? "invalidate erase" : "invalidate");
    }
    void updateWindow(HWND) override { calls.push_back("update"); }
  } redraws;
  pm::arrows::SetUpkeepHost(&redraws);
  delete_command(window.Handle(), 0);
  pm::arrows::SetUpkeepHost(nullptr);
  EXPECT_EQ(Calls().size(), 1u);
  std::vector<int> dividers;
  // Both bits of 0x60 must be set for a divider, hence the comparison with the mask instead of a
  // test for nonzero.
  for (int i = 0; i < page()->nhsegs; ++i)
    if ((page()->hsegs[i].labd & 0x60) == 0x60) dividers.push_back(page()->hsegs[i].y);
  ASSERT_EQ(dividers.size(), 1u);
  EXPECT_NE(dividers[0], 600) << "the lanes were not recomputed";
  EXPECT_EQ(redraws.calls, (std::vector<std::string>{"invalidate erase", "update"}));
}

TEST_F(DeletionTest, LastLabelOfANetwork) {
  for (int feo : {0, 1}) {
    SCOPED_TRACE(feo);
    Boxes(2);
    m_->dgrs[0].sub = feo;
    const int l = Link01();
    const int n = page()->links[l].net;
    Named(l, Icom("Parts"));
    page()->nets[n].inuse = 8;
    box_->Answer(IDYES);
    // On an ordinary diagram the confirmation is followed by a refusal that needs an OK. With sub
    // set the label may go, and no second box appears.
    if (!feo) box_->Answer(IDOK);
    delete_command(OpenWindow(), 0);
    EXPECT_NE(page()->nets[n].inuse, 0);
    // The name is the first ICOM of a fresh model, so index 0 means the label was kept and -1 that
    // it was removed. The net itself stays in use either way.
    EXPECT_EQ(page()->nets[n].icom, feo ? -1 : 0);
    EXPECT_EQ(Calls().back().text, feo ? "Are you sure you want to delete the selected objects?"
                                       : "Cannot delete the last label of a network of arrows.");
    EXPECT_EQ(page()->nhsegs, 1);
  }
}

TEST_F(DeletionTest, ModelTextBlockIsFreedWithoutFreeingAString) {
  Boxes(1);
  for (char* text : {kNotePurpose, kNoteViewpoint}) {
    const int t = new_txt(&m_->dgrs[0]);
    // The note points at the shared constant itself, not at a DupText copy, so deleting it must
    // clear the pointer and free nothing.
    page()->notes[t].text = text;
    page()->notes[t].inuse = 8;
    const int used = page()->notesused;
    delete_selected_objects(OpenWindow(), 0, 1);
    EXPECT_EQ(page()->notes[t].inuse, 0);
    EXPECT_EQ(page()->notes[t].text, nullptr);
    EXPECT_EQ(page()->notesused, used - 1);
  }
}

TEST_F(DeletionTest, DeleteDropsTheUndoMoveCopy) {
  Boxes(1);
  save_page_snapshot(&ww_);
  ASSERT_TRUE(page_snapshot_of(&ww_));
  // Nothing is selected here, so the copy is dropped even by a delete that finds nothing to
  // remove.
  delete_selected_objects(OpenWindow(), 0, 1);
  EXPECT_FALSE(page_snapshot_of(&ww_));
}

TEST_F(DeletionTest, CutMarksParkAndComeBack) {
  Boxes(1);
  struct Case {
    int before, parked, restored;
  };
  // Parking lowers the cut marks by two, -5 to -7 and -6 to -8, and restoring adds the two again.
  // Other kinds pass through both calls unchanged.
  const Case cases[] = {{-5, -7, -5}, {-6, -8, -6}, {1, 1, 1}, {0, 0, 0}};
  std::vector<int> ds;
  for (const Case& c : cases) {
    const int d = Decomp(0, 0, "A1");
    m_->dgrs[d].kind = c.before;
    ds.push_back(d);
  }
  pm::diagramwin::park_cut_marks(m_->dgrs, m_->dgrslots);
  for (size_t i = 0; i < ds.size(); ++i) EXPECT_EQ(m_->dgrs[ds[i]].kind, cases[i].parked) << i;
  restore_cut_marks(m_->dgrs, m_->dgrslots);
  for (size_t i = 0; i < ds.size(); ++i) EXPECT_EQ(m_->dgrs[ds[i]].kind, cases[i].restored) << i;
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// The model explorer's cut of a box: no question, the box and its arrows
// gone, the moved activity's decomposition kept; and
// the subtree marks below a moved decomposition.
TEST_F(DeletionTest, ExplorerCutAndSubtreeMarksThroughTheMoveCalls) {
  Boxes(2);
  const int child = Decomp(0, 0, "A1");
  const int grandchild = Decomp(1, child, "A1.1");
  Link01();
  // The explorer gives the box a fresh activity before the cut.
  page()->dabs[0].actid = page()->hsegs[0].src_actid = new_activ(m_);
  pm::diagramwin::InstallDeletion();
  pm::shell::MoveCutHost& calls = pm::shell::CurrentMoveCutHost();
  // A null cast shows that InstallDeletion has replaced the do-nothing default host.
  ASSERT_EQ(dynamic_cast<pm::shell::NoMoveCut*>(&calls), nullptr);
  g_cutpaste = -8;
  calls.cutBox(m_, 0, 0);
  g_cutpaste = kCutNothing;
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(page()->ndabs, 1);
  EXPECT_EQ(page()->nhsegs, 0);
  EXPECT_TRUE(DiagSlotInUse(m_->dgrs[child]));
  // Marks what lies below the given diagram but not the diagram itself.
  calls.markSubtreePages(m_, child);
  EXPECT_EQ(m_->dgrs[grandchild].kind, -6);
  EXPECT_EQ(m_->dgrs[child].kind, kDiagDecomposition);
  ExpectConsistent();
}

}  // namespace
}  // namespace pm::test
