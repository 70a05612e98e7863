// New boxes on a diagram and the paste of cut activities and decompositions.
#include "modelstudio/diagramwin/core/new_boxes.h"

#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/tests/editor_fixture.h"
#include "procdata/core/model_create.h"

namespace pm::test {
namespace {

// Places boxes with new_dab_at on a fixture page and checks where they land, how they are
// numbered, when they are refused and what becomes of cut activities and cut diagrams. The inputs
// include the globals g_cutpaste, g_activid and gp_tmp_cm, so a test sets them before the call and
// the fixture clears them around it. The confirmation and merge hosts write into g_confirms and
// g_merges, which the assertions read afterwards. Tests that loop over cases end a round with
// Renew before they build the next page.
struct Confirms {
  int calls = 0;
  bool answer = false;
  pm::shell::CutPasteConfirm last;
};
Confirms g_confirms;

// activity starts at -2, so a merge requested with -1 can still be told from no merge at all.
struct Merges {
  int builds = 0, merges = 0, activity = -2, matchesAnswer = 0, diagramAnswer = -1;
};
Merges g_merges;

class NewBoxTest : public EditorPageTest {
 protected:
  NewBoxTest() {
    g_confirms = {};
    g_merges = {};
    struct RecordedConfirm : pm::shell::NoCutPasteConfirm {
      bool confirm(const pm::shell::CutPasteConfirm& c) override {
        ++g_confirms.calls;
        g_confirms.last = c;
        return g_confirms.answer;
      }
    };
    // Static because the host stays installed after this constructor returns; its results go to
    // g_confirms, which is cleared for the next test.
    static RecordedConfirm confirm;
    pm::shell::ResetActivityMove();
    pm::shell::SetCutPasteConfirmHost(&confirm);
    g_activid = -1;
    g_atyp = 0;
    g_cutpaste = kCutNothing;
  }
  // One test points gp_tmp_cm at a second model, so the pointer is dropped here together with the
  // pending paste.
  ~NewBoxTest() override {
    gp_tmp_cm = nullptr;
    g_activid = -1;
    g_cutpaste = kCutNothing;
  }
  // A page of the kind; `context` false makes it a decomposition.
  void Page(BYTE meth, bool context = true) {
    NewPage(meth);
    // Changing the kind after NewPage lifts the limit of one activity that a context diagram has
    // on IDEF0 and DFD, so tests that need several boxes pass false.
    if (!context) m_->dgrs[0].kind = kDiagDecomposition;
  }
  // The window's workspace again after models or diagrams were made (the
  // diagram array may have moved).
  void Reattach() {
    // Besides the moved array, this puts gp_cm back on m_, because new_base_model leaves the model
    // it made current. A test that needs that other model must read gp_cm before calling this.
    ww_.dgrs = m_->dgrs;
    ww_.page = m_->dgrs[0].page;
    g_cww = &ww_;
    gp_cm = m_;
  }
  const sDab& At(int b) const { return page()->dabs[b]; }
  // A diagram of the model marked cut (type -5) for activity `act`.
  int CutDiagram(sModel* m, BYTE meth, int act) {
    // The diagram is created with its owner m as the current model. The index d stays valid
    // afterwards even if m->dgrs moved, which is why the marks below go through m->dgrs again.
    sModel* saved = gp_cm;
    gp_cm = m;
    const int d = new_base_diag(m, kDiagDecomposition, 0, meth);
    gp_cm = saved;
    Reattach();
    m->dgrs[d].kind = -5;
    m->dgrs[d].actid = act;
    return d;
  }
};

TEST_F(NewBoxTest, TheFiveThousandthActivityIsMadeTheNextRefusedAsMoreThan5000) {
  Page(kMethDfd, false);
  // All 4999 boxes share one rectangle, since the limit depends on their number and not on their
  // place. The next call makes number 5000 without a message, and the one after it returns -1 with
  // the count unchanged.
  for (int i = 0; i < 4999; ++i) Box(100, 100, 160, 140);
  EXPECT_GE(new_dab_at(nullptr, 500, 300, 0, 0, -1), 0);
  EXPECT_EQ(page()->ndabs, 5000);
  EXPECT_TRUE(box_->Calls().empty());
  EXPECT_EQ(new_dab_at(nullptr, 500, 300, 0, 0, -1), -1);
  EXPECT_EQ(page()->ndabs, 5000);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text,
            "Sorry, more than 5000 activities are not allowed on a diagram page.\nYou may want to "
            "try decomposing an activity instead.");
  EXPECT_EQ(box_->Calls()[0].requestedType, UINT(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(NewBoxTest, ASecondActivityOnAContextDiagramOnlyOnIdef3) {
  struct Case {
    BYTE meth;
    bool made;
  };
  for (const Case c : {Case{kMethIdef0, false}, Case{kMethDfd, false}, Case{kMethIdef3, true}}) {
    SCOPED_TRACE(int(c.meth));
    Page(c.meth);
    ASSERT_EQ(new_dab_at(nullptr, 300, 300, 0, 0, -1), 0);
    // The count is taken per round, so messages recorded in earlier rounds do not disturb the
    // check for exactly one new message.
    const std::size_t before = box_->Calls().size();
    const int second = new_dab_at(nullptr, 600, 300, 0, 0, -1);
    EXPECT_EQ(second >= 0, c.made);
    EXPECT_EQ(page()->ndabs, c.made ? 2 : 1);
    if (!c.made) {
      ASSERT_EQ(box_->Calls().size(), before + 1);
      EXPECT_EQ(box_->Calls().back().text,
                "The context diagram may only contain a single activity.");
    }
    Renew();
  }
}

TEST_F(NewBoxTest, AClickNearTheLeftBorderShrinksThenWidensTheBox) {
  Page(kMethIdef0);
  // The click at x 30 is too near the border for a centred box. The result runs from 20 to 80, 10
  // to the left of the click and 50 to the right, while the height stays centred: 300 - 60 = 240
  // and 300 + 60 = 360.
  ASSERT_EQ(new_dab_at(nullptr, 30, 300, 0, 0, -1), 0);
  EXPECT_EQ(At(0).rect[0], 20);
  EXPECT_EQ(At(0).rect[2], 80);
  EXPECT_EQ(At(0).rect[1], 240);
  EXPECT_EQ(At(0).rect[3], 360);
  // The context diagram shows the new activity.
  EXPECT_EQ(m_->dgrs[0].actid, At(0).actid);
}

TEST_F(NewBoxTest, ABoxBetweenTwoGoesBetweenThemAndTheSiblingChainFollows) {
  Page(kMethDfd, false);
  const int left = Box(100, 100, 200, 200);
  const int right = Box(500, 100, 600, 200);
  const int a_left = At(left).actid, a_right = At(right).actid;
  // num holds the index of the activity to the left, -1 for the first one, so the chain starts as
  // a_left, a_right.
  m_->acts[a_left].num = -1;
  m_->acts[a_right].num = a_left;
  // x 330 lies in the gap between 200 and 500, so the new box takes index 1 and the right box
  // moves to index 2. Box indexes taken before the call are stale afterwards, while activity
  // indexes still hold, so the checks compare activities.
  const int b = new_dab_at(nullptr, 330, 150, 0, 0, -1);
  ASSERT_EQ(b, 1);
  EXPECT_EQ(page()->ndabs, 3);
  EXPECT_EQ(At(0).actid, a_left);
  EXPECT_EQ(At(2).actid, a_right);
  const int a_new = At(1).actid;
  EXPECT_EQ(m_->acts[a_new].num, a_left);
  EXPECT_EQ(m_->acts[a_right].num, a_new);
  // The average size of the page's boxes: (100 + 5) / 2 = 52, snapped 50.
  EXPECT_EQ(At(1).rect[2] - At(1).rect[0], 100);
}

TEST_F(NewBoxTest, AJunctionNumberCountsEveryNonActivitySlotPlusOne) {
  struct Case {
    int used, free, number;
  };
  // The junction's own slot is counted too. With 1 used and 2 free slots it takes a free one,
  // leaving 3 non-activity slots, and 3 + 1 = 4. With neither, it adds a slot of its own, so 1 + 1
  // = 2.
  for (const Case c : {Case{0, 0, 2}, Case{1, 0, 3}, Case{1, 2, 4}, Case{0, 3, 4}}) {
    SCOPED_TRACE(testing::Message() << c.used << " used, " << c.free << " free");
    Page(kMethIdef3);
    Box(100, 100, 200, 200);
    sPage* p = page();
    const int slots = 1 + c.used + c.free;
    p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, slots, sizeof(sDab)));
    p->dabslots = slots;
    // In use with no activity is what makes a slot a non-activity one here; the slots after these
    // stay free. ndabs is left alone, as it counts activities and must still be 1 after the
    // junction is placed.
    for (int i = 0; i < c.used; ++i) p->dabs[1 + i].inuse = 1, p->dabs[1 + i].actid = -1;
    const int b = new_dab_at(nullptr, 400, 300, 5, 0, -1);
    ASSERT_GE(b, 1);
    EXPECT_EQ(At(b).boxnum, c.number);
    EXPECT_EQ(m_->acts[At(b).actid].kind, 5);
    EXPECT_EQ(page()->ndabs, 1);
    Renew();
  }
}

TEST_F(NewBoxTest, OnIdef3ANumberAlreadyOnAPageBoxIsSkipped) {
  Page(kMethIdef3);
  Box(100, 100, 200, 200);
  page()->dabs[0].boxnum = 7;
  m_->nextuow = 7;
  // Every number counts as taken by another activity.
  struct TakenNumbers : pm::diagramwin::DefaultEditorHost {
    int i3BoxnumInUse(sModel*, int, int) override { return 1; }
  };
  // Only a number found on a box of this page is passed over, whatever this host answers. Counting
  // starts at nextuow 7, box 0 already has 7, so the new box gets 8 and nextuow becomes 9.
  static TakenNumbers taken;
  pm::diagramwin::SetEditorHost(&taken);
  // The paste of an activity of another model, as the activity tree's drag does.
  new_base_model(2, kMethIdef3, 0);
  sModel* other = gp_cm;
  Reattach();
  gp_tmp_cm = other;
  g_activid = 0;
  const int b = new_dab_at(nullptr, 60, 40, 201, 3, 3);
  ASSERT_GE(b, 0);
  EXPECT_EQ(At(b).boxnum, 8);
  EXPECT_EQ(m_->nextuow, 9);
}

TEST_F(NewBoxTest, ACancelledConfirmationGivesANewActivityAndKeepsTheCutOne) {
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    Page(kMethDfd, false);
    const int cut = new_activ(m_);
    // For a cut activity g_cutpaste is the activity's index itself; for cut diagrams it is
    // kCutInThisModel and the diagrams carry the mark. A refused paste must leave the index in
    // place so that it can still be pasted later.
    g_cutpaste = cut;
    g_confirms.answer = confirm;
    const int b = new_dab_at(nullptr, 300, 300, 0, 0, -1);
    ASSERT_EQ(b, 0);
    EXPECT_EQ(g_confirms.calls, 1);
    EXPECT_EQ(g_confirms.last.activity, cut);
    EXPECT_EQ(g_confirms.last.flags, 0);
    EXPECT_EQ(At(b).actid == cut, confirm);
    EXPECT_EQ(g_cutpaste, confirm ? kCutNothing : cut);
    g_confirms.calls = 0;
    Renew();
  }
}

TEST_F(NewBoxTest, ACutIdef0DecompositionIsNotOfferedToDfdButIdef3IsToIdef0) {
  struct Case {
    BYTE target, cut;
    bool offered;
  };
  for (const Case c : {Case{kMethDfd, kMethIdef0, false}, Case{kMethIdef0, kMethIdef3, true},
                       Case{kMethIdef0, kMethIdef0, true}}) {
    SCOPED_TRACE(testing::Message() << int(c.target) << " <- " << int(c.cut));
    Page(c.target, false);
    const int act = new_activ(m_);
    const int cut = CutDiagram(m_, c.cut, act);
    g_cutpaste = kCutInThisModel;
    g_confirms.answer = true;
    g_confirms.calls = 0;
    const int b = new_dab_at(nullptr, 300, 300, 0, 0, -1);
    ASSERT_EQ(b, 0);
    // The answer is set to accept in every case, so a count of 0 shows that the cut diagram was
    // passed over before the question and not declined by it.
    EXPECT_EQ(g_confirms.calls, c.offered ? 1 : 0);
    EXPECT_EQ(At(b).actid == act, c.offered);
    if (c.offered) {
      // Pasting hangs the diagram under diagram 0 and turns its kind from -5 back into a
      // decomposition. A diagram that was not offered keeps -5 and so remains cut.
      EXPECT_EQ(m_->dgrs[cut].parent, 0);
      EXPECT_EQ(m_->dgrs[cut].kind, kDiagDecomposition);
      EXPECT_EQ(g_cutpaste, kCutNothing);
    } else {
      EXPECT_EQ(m_->dgrs[cut].kind, -5);
    }
    Renew();
  }
}

TEST_F(NewBoxTest, UnmappableDataAsksAboutTheImportedDataAndNoPassesThatModelOver) {
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    Page(kMethIdef0, false);
    new_base_model(2, kMethIdef0, 0);
    sModel* source = gp_cm;
    Reattach();
    const int act = new_activ(source);
    CutDiagram(source, kMethIdef0, act);
    // Both hold data model objects, neither lists a source data model.
    ASSERT_GT(m_->entslots, 0);
    ASSERT_GT(source->entslots, 0);
    m_->nents = source->nents = 1;
    // This local type hides the file's Merges, but g_merges keeps the outer type, so the counters
    // and the reset with {} still work. The 0 from buildEntityMaps leads to the question about
    // unmatched data.
    static struct Merges : pm::shell::NoDictionaryMerge {
      int buildEntityMaps(sModel*, sModel*, pm::shell::EntityMergeMaps*) override {
        ++g_merges.builds;
        return 0;
      }
      int mergeModel(sModel*, sModel*, int activity, int, pm::shell::EntityMergeMaps*) override {
        ++g_merges.merges;
        g_merges.activity = activity;
        return -1;
      }
    } merge;
    pm::shell::SetDictionaryMergeHost(&merge);
    g_confirms.answer = true;
    g_merges = {};
    // The answer must be queued before the call, because new_dab_at asks while it runs. No skips
    // the merge and Yes calls it once; the box gets an activity either way.
    box_->Answer(answer);
    const int b = new_dab_at(nullptr, 300, 300, 0, 0, -1);
    ASSERT_EQ(b, 0);
    EXPECT_EQ(g_merges.builds, 1);
    ASSERT_FALSE(box_->Calls().empty());
    EXPECT_EQ(box_->Calls().back().text,
              "The Imported Tevro data in the two Models does not match,\nso none of the Data "
              "Usage information will be pasted.\n\nDo you wish to continue?");
    EXPECT_EQ(box_->Calls().back().requestedType, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(g_confirms.last.flags, 1);
    EXPECT_EQ(g_merges.merges, answer == IDYES ? 1 : 0);
    if (answer == IDYES) {
      EXPECT_EQ(g_merges.activity, act);
    }
    EXPECT_NE(At(b).actid, -1);
    Renew();
  }
}

TEST_F(NewBoxTest, CanPasteAnswersWithoutChanging) {
  Page(kMethIdef0);
  Box(100, 100, 200, 200);
  EXPECT_TRUE(pm::diagramwin::NewDabWouldPlace(&m_->dgrs[0], 200));
  // This agrees with new_dab_at refusing a second activity on an IDEF0 context diagram, but as a
  // mere query it shows no message and adds no box.
  EXPECT_FALSE(pm::diagramwin::NewDabWouldPlace(&m_->dgrs[0], 0));
  EXPECT_EQ(page()->ndabs, 1);
  EXPECT_TRUE(box_->Calls().empty());
}

}  // namespace
}  // namespace pm::test
