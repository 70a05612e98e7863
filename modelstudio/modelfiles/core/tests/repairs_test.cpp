// The repairs of a loaded model: repository ids by revision, cut leftovers,
// duplicate arrows and data usage rows, and the damaged-arrow report.
#include <gtest/gtest.h>

#include "modelstudio/modelfiles/core/duplicate_merges.h"
#include "modelstudio/modelfiles/core/tests/load_fixture.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/help_ids.h"

namespace {

using pm::test::Record;

// Builds small models in memory, damages them on purpose and checks what the load repairs leave
// behind. The helpers write arrows, nets and table rows straight into the model's tables. Run then
// hands the unlinked model to repair_loaded_model, while the merge tests call the merge functions
// directly. Results are read back from the model's slots and from what the fixture recorded:
// reports, message texts and question boxes. The last test goes the whole way through a saved file
// and open_model_file.
class RepairsTest : public pm::test::LoadTest {
 protected:
  // An arrow named `name` (an unnamed one for null).
  int Arrow(sModel* m, const char* name) {
    // Tests keep the arrow's index, not a pointer, because nets, referents and table rows name
    // arrows by index as well.
    const int i = new_icom(m);
    m->icoms[i].name = name ? pm::procdata::DupText(name) : nullptr;
    return i;
  }
  // Appends at the end of the net table without looking for a free slot. The table may move as it
  // grows, so pointers taken into it earlier no longer hold, but the returned index does.
  int Net(sPage* p, int icom) {
    const int slot = p->netslots;
    p->nets = static_cast<sNet*>(farzrecalloc(p->nets, p->netslots, p->netslots + 1, sizeof(sNet)));
    // netslots is the length of the table and nnets the nets in use; the new slot is in use at
    // once, so both go up.
    ++p->netslots;
    ++p->nnets;
    p->nets[slot].inuse = 1;
    p->nets[slot].icom = icom;
    return slot;
  }
  // The table replaced by these rows (with an id slot each).
  template <typename Row>
  static void Rows(Row*& rows, int& count, int& slots, PtUCObjectId**& ids, std::vector<Row> want) {
    farzfree(rows);
    farzfree(ids);
    count = 0;
    // Zeroed, so each row starts without a repository id.
    ids = static_cast<PtUCObjectId**>(farzcalloc(want.size(), sizeof(PtUCObjectId*)));
    rows = static_cast<Row*>(farzcalloc(want.size(), sizeof(Row)));
    for (std::size_t i = 0; i < want.size(); ++i) {
      rows[i] = want[i];
      // A negative icom marks a free row: it takes a slot but is not counted. Five rows, two of
      // them with icom -1, give slots 5 and count 3.
      if (want[i].icom >= 0) ++count;
    }
    slots = static_cast<int>(want.size());
  }
  // What the repair writes to the three locals is dropped here. A test that needs those values for
  // a later step has to call repair_loaded_model itself.
  int Run(sModel* m, short revision) {
    int cursor = 0, missing = 0, active = -1;
    pm::procdata::UnlinkModel(m);
    return repair_loaded_model(m, &cursor, revision, &missing, &active);
  }
};

TEST_F(RepairsTest, RepositoryIdsGoByRevision) {
  // 70 and 71 lie on either side of the change, so one body covers both ways of clearing an id.
  for (short revision : {70, 71}) {
    SCOPED_TRACE(revision);
    sModel* m = Model();
    m->qnid_word = 0;
    const int arrow = Arrow(m, "Order");
    ASSERT_NE(m->icom_ids, nullptr);
    auto* id = new PtUCObjectId();
    m->icom_ids[arrow] = id;
    Run(m, revision);
    // The slot is null at both revisions; the difference is in who owns the object afterwards.
    // From 71 on the repair has released it, and a delete here would free it twice.
    EXPECT_EQ(m->icom_ids[arrow], nullptr);
    EXPECT_EQ(m->qnid_word, 0u);
    // Before 71 the id is forgotten, not released: it is still ours.
    if (revision == 70) delete id;
  }
}

TEST_F(RepairsTest, BelowCutPagesGoOnlyWithoutACutPage) {
  for (bool cutPage : {false, true}) {
    SCOPED_TRACE(cutPage);
    sModel* m = Model();
    // The parent globals are set before new_base_diag, so the new page does not depend on what
    // earlier code left in them.
    g_parentid = g_parentdiagid = -1;
    const int below = new_base_diag(m, kDiagDecomposition, 1, kMethIdef0);
    m->dgrs[below].kind = -6;
    m->dgrs[below].actid = -1;
    if (cutPage) {
      const int cut = new_base_diag(m, kDiagDecomposition, 1, kMethIdef0);
      m->dgrs[cut].kind = -5;
      m->dgrs[cut].actid = -1;
    }
    Run(m, 77);
    // With no page of kind -5 the -6 page is dropped; with one beside it, it stays.
    EXPECT_EQ(DiagSlotInUse(m->dgrs[below]), cutPage);
  }
}

TEST_F(RepairsTest, Revision66PointsEachChartBoxAtTheAssociationMadeForItsOwn) {
  sModel* m = Model();
  delete m->role_dict;
  m->role_dict = nullptr;
  InitRoleDict(m, 0, 1, 2, 0, 2);
  CRDRole withResource;
  withResource.SetResourceId(5);
  InsertRoleDataAt(m, &withResource, 1);
  // Association 0 has its resource already (no conversion row); 1 moves.
  const CRDAssociation keeps(0, 0, 3), moves(1, 0, -1);
  InsertRRGAssocAt(m, &keeps, 0);
  InsertRRGAssocAt(m, &moves, 1);
  g_parentid = g_parentdiagid = -1;
  const int chart = new_base_diag(m, kDiagNodeTree, 0, kMethOrgChart);
  sNtree* tree = m->dgrs[chart].page->ntree;
  tree->boxes = static_cast<sNbox*>(farzcalloc(2, sizeof(sNbox)));
  tree->boxslots = tree->nboxes = 2;
  tree->boxes[0].rrgref = 0;
  tree->boxes[1].rrgref = 1;
  Run(m, 66);
  // Association 1 starts with -1 in third place while role 1 carries resource 5, so the repair has
  // to add an association (1, 0, 5).
  const long made = m->role_dict->GetAssociationList()->FindAssociation(1, 0, 5);
  // Indices 0 and 1 were taken before the repair, so an association made by it cannot lie below 2.
  ASSERT_GE(made, 2);
  // The only conversion belongs to association 1. A repair that paired conversions with boxes by
  // position would move box 0 by mistake.
  EXPECT_EQ(tree->boxes[0].rrgref, 0) << "no row was made for association 0";
  EXPECT_EQ(tree->boxes[1].rrgref, made);
}

TEST_F(RepairsTest, ArrowsOfOneNameButForCaseBecomeTheLastWithAllReferences) {
  sModel* m = Model();
  gp_cm = m;
  const int input = Arrow(m, "Input");
  const int upper = Arrow(m, "INPUT");
  const int other = Arrow(m, "Output");
  // Two arrows without a name must not count as duplicates of each other; the exact report text
  // below, with its single name, shows that they were not joined.
  Arrow(m, nullptr);
  Arrow(m, nullptr);
  sPage* page = m->dgrs[get_context_dgrid(m)].page;
  const int net = Net(page, input);
  const int referent = new_activ(m);
  m->acts[referent].kind = 2;
  m->acts[referent].xref = input;
  // The referent shares the arrow's own name pointer. If the merge dropped the arrow without
  // setting this again, the referent would be left with the name of an arrow that is gone.
  m->acts[referent].name = m->icoms[input].name;
  // Only the arrow that goes has a definition, so finding it on the survivor proves that it was
  // carried over.
  m->icoms[input].defn = pm::procdata::DupText("What comes in");
  // One row in each table names the arrow that goes, so a table left out by the merge shows up as
  // a stale index.
  Rows(m->assocs, m->nassocs, m->assocslots, m->assoc_ids, std::vector<sAssoc>{{input, 0, -1, 0}});
  Rows(m->cruds, m->ncruds, m->crudslots, m->crud_ids, std::vector<sCrud>{{input, 0, 0, 1, 'I'}});
  Rows(m->iruns, m->nirun, m->irunslots, m->irun_ids, std::vector<sIrun>{{input, 0, 0, 2, 'I'}});
  merge_duplicate_arrows(m);
  EXPECT_FALSE(m->icoms[input].inuse);
  EXPECT_TRUE(m->icoms[upper].inuse);
  EXPECT_STREQ(m->icoms[upper].name, "INPUT");
  EXPECT_STREQ(m->icoms[upper].defn, "What comes in");
  EXPECT_TRUE(m->icoms[other].inuse);
  EXPECT_EQ(page->nets[net].icom, upper);
  EXPECT_EQ(m->acts[referent].xref, upper);
  EXPECT_STREQ(m->acts[referent].name, "INPUT") << "the referent borrows the survivor's name";
  EXPECT_EQ(m->assocs[0].icom, upper);
  EXPECT_EQ(m->cruds[0].icom, upper);
  EXPECT_EQ(m->iruns[0].icom, upper);
  ASSERT_EQ(Record().reports.size(), 1u);
  // The report lists the spelling that was dropped, Input, not the INPUT that stays.
  EXPECT_EQ(Record().reports[0],
            "Duplicate Arrow Report|Duplicate Arrow Report Preview|TXT|Duplicate Arrow Report "
            "(*.TXT)|*.TXT||Generate Duplicate Arrow Report|14578|"
            "Ardel has eliminated the following duplicate arrows\r\n\r\nInput\r\n");
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_EQ(ghp_printbase, nullptr);
}

TEST_F(RepairsTest, ThreeArrowsOfOneNameLeaveTheThird) {
  sModel* m = Model();
  const int a = Arrow(m, "Flow"), b = Arrow(m, "flow"), c = Arrow(m, "FLOW");
  merge_duplicate_arrows(m);
  EXPECT_FALSE(m->icoms[a].inuse);
  EXPECT_FALSE(m->icoms[b].inuse);
  EXPECT_TRUE(m->icoms[c].inuse);
  ASSERT_EQ(Record().reports.size(), 1u);
  // Both dropped arrows appear in one report, in the order they were made.
  EXPECT_NE(Record().reports[0].find("Flow\r\nflow\r\n"), std::string::npos);
}

TEST_F(RepairsTest, EqualDataUsageRowsBecomeOneWithBothUsagesAndFreeRowsTakeNoPart) {
  sModel* m = Model();
  Rows(m->cruds, m->ncruds, m->crudslots, m->crud_ids,
       std::vector<sCrud>{{3, 1, 7, 0x01, 'I'},
                          {-1, 0, 0, 0, 0},
                          {3, 1, 7, 0x04, 'I'},
                          {3, 1, 7, 0x02, 'C'},
                          {-1, 0, 0, 0, 0}});
  Rows(m->iruns, m->nirun, m->irunslots, m->irun_ids,
       std::vector<sIrun>{{5, 2, 9, 0x08, 'O'}, {5, 2, 9, 0x01, 'O'}});
  remove_duplicate_cruds(m);
  remove_duplicate_iruns(m);
  // Three used rows less one joined leave 2. The two free rows are equal as well; joining them
  // would bring the count down further.
  EXPECT_EQ(m->ncruds, 2);
  // The usages are united bit by bit: 0x01 | 0x04 = 0x05.
  EXPECT_EQ(m->cruds[0].cflags, 0x05);
  // The joined row is freed in place and the table is not closed up, so the 'C' row is still at
  // index 3.
  EXPECT_EQ(m->cruds[2].icom, -1);
  EXPECT_EQ(m->cruds[3].icom, 3) << "another arrow role is another row";
  EXPECT_EQ(m->nirun, 1);
  EXPECT_EQ(m->iruns[0].cflags, 0x09);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"Duplicate CRUD values were detected and eliminated.",
                                      "Duplicate IRUN values were detected and eliminated."}));
  remove_duplicate_cruds(m);
  EXPECT_EQ(Texts().size(), 2u) << "nothing more to join, nothing said";
}

TEST_F(RepairsTest, DamagedArrowReportAsksAndNoKeepsTheArrowsAndTheModelOpens) {
  sModel* m = Model();
  int cursor = 0, missing = 0, active = -1;
  pm::procdata::UnlinkModel(m);
  // Called directly because repair_model_links below needs the missing and active values this step
  // fills in.
  repair_loaded_model(m, &cursor, 77, &missing, &active);
  pr_init();
  // A line put into the print text by hand stands in for a real finding: the link repair reports
  // and asks because of it.
  pr_append("Arrow 1 on A0");
  // The answer is set beforehand, since the question comes up inside the call.
  boxes_->Answer(IDNO);
  EXPECT_EQ(repair_model_links(m, 77, &missing, active), 1);
  ASSERT_EQ(Record().reports.size(), 1u);
  EXPECT_EQ(Record().reports[0],
            "Damaged Arrow Report|Damaged Arrow Report Preview|TXT|Damaged Arrow Report "
            "(*.TXT)|*.TXT||Generate Damaged Arrow Report|13033|Arrow 1 on A0");
  ASSERT_FALSE(boxes_->Calls().empty());
  EXPECT_EQ(boxes_->Calls()[0].text, "Do you want to delete the damaged arrows now?");
  EXPECT_EQ(boxes_->Calls()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(ghp_printbase, nullptr);
}

TEST_F(RepairsTest, DamagedArrowsOfALoadGoOnYesAndStayOnNo) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    // Starts each turn with an empty record, so that exactly one report can be expected both
    // times.
    Record() = pm::test::WindowRecord{};
    sModel* m = Model();
    sDiagr* d = &m->dgrs[get_context_dgrid(m)];
    const int net = new_net(d);
    const int icom = Arrow(m, "Parts");
    d->page->nets[net].icom = icom;
    // A single segment from x 100 to 200 whose source claims a node and whose sink is open, with
    // no activity at either end. The load reports such an arrow as damaged.
    sHseg s{};
    s.y = 100;
    s.x1 = 100;
    s.x2 = 200;
    s.lnk = new_link(d, net);
    s.src_conn = kConnNode;
    s.snk_conn = kConnOpen;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    add_hseg(d, &s);
    const std::string path = Save(m, "damaged.xv1");
    boxes_->Answer(answer);
    ASSERT_EQ(open_model_file(path.c_str()), 1);
    ASSERT_EQ(Record().reports.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(Record().reports[0].rfind("Damaged Arrow Report|", 0), 0u);
    EXPECT_NE(Record().reports[0].find("Parts"), std::string::npos);
    sModel* loaded = gp_modelhead;
    const sPage* page = loaded->dgrs[get_context_dgrid(loaded)].page;
    EXPECT_EQ(page->nhsegs, answer == IDYES ? 0 : 1);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The loop above has freed the open models; these pointers are cleared so that none of them
    // names a freed model in the next turn.
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
  }
}

}  // namespace
