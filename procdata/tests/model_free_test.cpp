/*
 * Checks who owns the memory hanging off a model, and when it is given back. Fill, with its
 * helpers FillPage and FillTree, loads a model with separately allocated texts, ids and arrays,
 * and the tests then tear it down whole through free_model or piece by piece through the delete
 * functions. Much of the checking is left to the sanitizers, so a test can fail without any EXPECT
 * tripping. The globals gp_modelhead and gp_cm are shared state: after a model is freed, the test
 * has to move both off it.
 */
#include "procdata/core/model_free.h"

#include <memory>

#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {
namespace {

using pm::procdata::DupText;

class ModelFreeTest : public LifecycleTest {
 protected:
  // Takes an element count, not bytes. Callers rely on the memory being zeroed: strtab[0] in Fill,
  // for example, is never assigned and has to read as null when the model is freed.
  template <typename T>
  static T* Alloc(int n) {
    return static_cast<T*>(farzcalloc(static_cast<DWORD>(n), sizeof(T)));
  }
  // Ids come from new while the arrays come from farzcalloc, so the two kinds must be released by
  // different means.
  static PtUCObjectId* Id() { return new PtUCObjectId(); }

  // Fills every table of a model with records that own texts, ids and arrays.
  void Fill(sModel* m) {
    m->qnid2 = Id();
    m->qnid3 = Id();
    for (char** t : {&m->defnote, &m->filename, &m->xvxpath, &m->project, &m->descr, &m->scope,
                     &m->source, &m->viewpoint, &m->purpose, &m->author, &m->note})
      *t = DupText("model text");
    m->udpcat_names[3] = DupText("category");
    m->udpcat_ids[3] = Id();
    m->strtab = Alloc<char*>(2);
    m->nstrtab = 2;
    m->strtab[1] = DupText("string");
    // UDP definitions of every type; list types with two values.
    m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, m->udfslots, 13, sizeof(sUdf)));
    // Updated only after the reallocation, which needs the old slot count to know how much is
    // already there.
    m->udfslots = m->nudfs = 13;
    for (int i = 0; i < 13; ++i) {
      sUdf& u = m->udfs[i];
      // Index and type differ by one: udfs[0] has type 1 and udfs[12] has type 13. Other records
      // refer to a definition by index, so udf = 8 means type 9.
      u.type = static_cast<BYTE>(i + 1);
      u.name = DupText("udp");
      u.descr = DupText("description");
      u.qnid = Id();
      u.catbits = new RWBitVec(32);
      if (pm::procdata::IsListType(u.type)) {
        u.list = Alloc<sUdfList>(1);
        u.list->nstr = 2;
        u.list->ids = Alloc<PtUCObjectId*>(2);
        u.list->ids[0] = Id();
        u.list->ids[1] = Id();
        // What vals points to depends on the type. For 8 and 10 it is an array of texts that each
        // need freeing as well; for the other list types it is a plain array of doubles with
        // nothing behind the elements.
        if (u.type == 8 || u.type == 10) {
          char** texts = Alloc<char*>(2);
          texts[0] = DupText("a");
          texts[1] = DupText("b");
          u.list->vals = texts;
        } else {
          u.list->vals = Alloc<double>(2);
        }
      }
    }
    const int icom = new_icom(m);
    m->icoms[icom].name = DupText("Order");
    m->icoms[icom].defn = DupText("d");
    m->icoms[icom].author = DupText("a");
    m->icoms[icom].notes = new_notes();
    m->icoms[icom].notes->facts = DupText("f");
    m->icom_ids[icom] = Id();
    for (int act = 0; act < 3; ++act) {
      const int a = new_activ(m);
      sActiv& r = m->acts[a];
      r.name = DupText("activity");
      r.defn = DupText("d");
      r.author = DupText("a");
      r.source = DupText("s");
      r.notes = new_notes();
      r.notes->note = DupText("n");
      r.extra = Alloc<DWORD>(2);
      r.nextra = 2;
      m->act_ids[a] = Id();
      set_actcost(m, a, 0, 1.5);
      r.costs[0].qnid = Id();
      // One instance of every UDP type, the list ones with two values.
      for (int u = 0; u < 13; ++u) {
        // Starts zeroed on each pass, so types with neither text nor list keep an empty value. The
        // ids and arrays put in it are not freed here; after add_audf they are the model's to
        // release.
        sIudf inst{};
        inst.udf = u;
        inst.qnid = Id();
        inst.qnid2 = Id();
        const int type = u + 1;
        if (type == 1 || type == 2 || type == 4) inst.val.text = DupText("value");
        if (pm::procdata::IsListType(type)) {
          inst.val.sel.count = 2;
          inst.val.sel.many = Alloc<WORD>(2);
          // Entry 0 stays zero from the allocation, so the choices are 0 and 1, both below the
          // nstr of 2 set for list definitions.
          inst.val.sel.many[1] = 1;
        }
        add_audf(m, a, &inst, 0);
      }
    }
    sIudf on_icom{};
    on_icom.udf = 0;
    on_icom.val.text = DupText("icom value");
    on_icom.qnid = Id();
    add_iudf(m, icom, &on_icom, 0);
    // An activity standing for the ICOM borrows its name.
    const int ref = new_activ(m);
    // Both records now hold the same name pointer, so releasing it through each of them would be a
    // double free.
    m->acts[ref].kind = 2;
    m->acts[ref].name = m->icoms[icom].name;
    // Data usage, entities, attributes, cost centres, linked sources, branch log.
    m->assocs[0] = {icom, 0, 0, 0};
    m->assoc_ids[0] = Id();
    m->cruds[0] = {icom, 0, 0, 1, 0};
    m->crud_ids[0] = Id();
    m->iruns[0] = {icom, 0, 0, 1, 0};
    m->irun_ids[0] = Id();
    // The rows above are written straight into slot 0, so the counts have to be set by hand.
    m->nassocs = m->ncruds = m->nirun = 1;
    m->ents[0] = {Id(), Id(), DupText("Customer"), DupText("d"), -1, kEntityInUse, 0, 0, 0};
    m->nents = 1;
    m->atts[0] = {
        Id(), DupText("p"), DupText("n"), DupText("d"), DupText("t"), 0, kEntityInUse, 0, 0, 0};
    m->att_ids[0] = Id();
    m->natts = 1;
    m->costctrs[0] = {Id(), DupText("Centre"), DupText("d"), 1};
    m->ncostctrs = 1;
    m->extrecs = Alloc<sTVSource>(1);
    m->extrecs[0] = {0, Id(), DupText("source"), 0, nullptr};
    m->nextrecs = 1;
    m->extrecs_on = 1;
    sBrlog entry{Id(), 1, 2};
    add_to_branch_log(m, &entry);
    m->pal->qnid = Id();
    m->pal->ids[4] = Id();
    m->fonts[0].qnid = Id();
    // Diagrams of every kind.
    sDiagr* ctx = &m->dgrs[0];
    FillPage(m, ctx);
    // Later diagrams are reached by index through m->dgrs, which stays valid even if adding one
    // moves the array; ctx is not used past this point.
    const int dec = NewDecomposition(m, 0, 0);
    FillPage(m, &m->dgrs[dec]);
    m->dgrs[dec].title = DupText("title");
    m->dgrs[dec].cnumber = DupText("C1");
    m->dgrs[dec].usedat = DupText("u");
    m->dgrs[dec].page->scenario = DupText("scenario");
    const int feo = NewDecomposition(m, 0, 0, 1);
    FillPage(m, &m->dgrs[feo]);
    const int idef3 = NewDecomposition(m, 1, 0, 0, kMethIdef3);
    FillPage(m, &m->dgrs[idef3]);
    const int tree = NewNodeTree(m, 0);
    FillTree(m->dgrs[tree].page);
    g_parentid = -1;
    const int org = new_base_diag(m, kDiagNodeTree, 0, kMethOrgChart);
    FillTree(m->dgrs[org].page);
    const int lanes = NewDecomposition(m, 1, 0, 0, kMethSwimLane);
    sPage* lp = m->dgrs[lanes].page;
    lp->lanes_by_udf = 1;
    // An index, so this is the definition of type 9, not type 8. Both nets below carry a value for
    // the same definition.
    lp->lane_udf = 8;
    for (int k = 0; k < 2; ++k) {
      const int n = new_net(&m->dgrs[lanes]);
      lp->nets[n].labflags = kNetLabelSwimLane;
      lp->nets[n].lane_udi = Alloc<sIudf>(1);
      lp->nets[n].lane_udi->udf = 8;
      // With a single choice no array is allocated, unlike the two-choice instances on the
      // activities.
      lp->nets[n].lane_udi->val.sel.count = 1;
      lp->nets[n].lane_udi->qnid = Id();
    }
    new_api_diag(m, kDiagDecomposition, 0, kMethDfd);
  }

  // Expects d to have its page already and activity 0 to exist, because the box below refers to
  // it.
  void FillPage(sModel* m, sDiagr* d) {
    sPage* p = d->page;
    p->qnid = Id();
    p->qnids[2] = Id();
    p->dabs[0].inuse = 1;
    p->dabs[0].actid = 0;
    p->dabs[0].qnid = Id();
    const int l = new_link(d, -1);
    p->links[l].qnids[0] = Id();
    p->links[l].qnids[2] = Id();
    // The link names its net by index, so the net's id is set through the link just made.
    p->nets[p->links[l].net].qnid = Id();
    const int own = new_txt(d);
    p->notes[own].text = DupText("note");
    p->notes[own].qnid = Id();
    const int shown = new_txt(d);
    // Assigned without DupText, unlike the note above, so freeing the page must tell this value
    // apart from a text it owns.
    p->notes[shown].text = kNotePurpose;
    p->ruler = new CPageRuler(m, p, -1);
  }

  // Serves both the node tree and the organisation chart. Box 0 is left without an id, so the
  // release code also meets an empty one.
  void FillTree(sPage* p) {
    sNtree* t = p->ntree;
    t->boxes = Alloc<sNbox>(2);
    t->boxslots = t->nboxes = 2;
    t->boxes[1].qnid = Id();
    t->rows = Alloc<sNrow>(1);
    t->rowslots = t->nrows = 1;
    t->rows[0].qnid = Id();
    p->qnid = Id();
  }
};

// The sanitizers report any text, array or id left behind or freed twice.
TEST_F(ModelFreeTest, ModelUsingEveryTableIsFreedCompletely) {
  sModel* m = NewModel();
  Fill(m);
  // The context diagram plus the seven added by Fill: two decompositions of activity 0, the IDEF3
  // one, the node tree, the organisation chart, the swim lanes and the one from new_api_diag.
  ASSERT_EQ(m->ndgrs, 8);
  gp_modelhead = free_model(m);
  EXPECT_EQ(gp_modelhead, nullptr) << "the only model has no next";
  gp_cm = nullptr;
}

TEST_F(ModelFreeTest, DeletingEveryObjectOneByOneThenFreeing) {
  sModel* m = NewModel();
  Fill(m);
  // The loops run over slots rather than used entries, so the delete functions are also called on
  // empty slots and must accept them. Definitions go last, after the activities and ICOMs whose
  // instances refer to them by index.
  for (int i = m->dgrslots - 1; i >= 0; --i) del_diagri(m, i);
  for (int i = 0; i < m->actslots; ++i) zq_del_activ(m, i);
  for (int i = 0; i < m->icomslots; ++i) zq_free_icom(m, i);
  for (int u = m->udfslots - 1; u >= 0; --u) del_udf2(m, 1, u);
  EXPECT_EQ(m->ndgrs, 0);
  EXPECT_EQ(m->nacts, 0);
  EXPECT_EQ(m->nicoms, 0);
  EXPECT_EQ(m->nudfs, 0);
  // No loop deletes data usage directly; its one row must disappear along with the activity or
  // ICOM it joins.
  EXPECT_EQ(m->ncruds, 0);
}

// What the host hears of a model's life cycle, through the library's hooks.
struct HostLog {
  // The list outlives a single test, so a test has to clear it before recording.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }
  static void DelDiag(sModel*, LONG d) {
    calls().push_back("del_diag_update " + std::to_string(d));
  }
  static void DockExplorer(sModel*) { calls().push_back("del_model_from_dock_explorer"); }
  static void Repository(sModel* m) {
    // Notes whether the dictionary is still attached at the moment of the call, which makes the
    // order of teardown inside free_model visible in the log.
    calls().push_back(std::string("utilmoddata_qnblk1") + (m->role_dict ? " with dictionary" : ""));
  }
  static unsigned char Width() { return 3; }
};

TEST_F(ModelFreeTest, HostHooksHearOfDeletedDiagramsAndTheFreedModel) {
  HostLog::calls().clear();
  del_diag_update = &HostLog::DelDiag;
  del_model_from_dock_explorer = &HostLog::DockExplorer;
  utilmoddata_qnblk1 = &HostLog::Repository;
  get_app_arrow_width = &HostLog::Width;
  sModel* m = NewModel();
  ASSERT_NE(m->role_dict, nullptr);
  // The hook must be installed before the link is made, as the 3 comes from Width.
  EXPECT_EQ(m->dgrs[0].page->links[new_link(&m->dgrs[0], -2)].width, 3);
  new_activ(m);
  const int d = NewDecomposition(m, 0, 0);
  del_diagri(m, d);
  gp_modelhead = free_model(m);
  gp_cm = nullptr;
  // Diagram 0 is still present when free_model runs, yet only the explicit del_diagri is logged:
  // freeing a whole model does not report its remaining diagrams one by one.
  EXPECT_EQ(HostLog::calls(), (std::vector<std::string>{"del_diag_update " + std::to_string(d),
                                                        "del_model_from_dock_explorer",
                                                        "utilmoddata_qnblk1 with dictionary"}));
}

TEST_F(ModelFreeTest, FreeingTheHeadOfTwoAnswersTheSecond) {
  NewModel();
  sModel* first = gp_cm;
  NewModel();
  sModel* second = gp_cm;
  // A new model goes to the front of the list, so the second one is the head and links to the
  // first.
  ASSERT_EQ(second->next, first);
  gp_modelhead = free_model(second);
  EXPECT_EQ(gp_modelhead, first);
  // gp_cm still pointed at the freed second model; the first stays alive as both head and current.
  gp_cm = first;
}

TEST_F(ModelFreeTest, ForgottenIdsAreNotDeleted) {
  sModel* m = NewModel();
  const int a = new_activ(m);
  auto kept = std::make_unique<PtUCObjectId>();
  auto page_id = std::make_unique<PtUCObjectId>();
  m->act_ids[a] = kept.get();
  m->dgrs[0].page->qnid = page_id.get();
  m->dgrs[0].page->version = 5;
  // Clears the slots without deleting. Any id left in place would be deleted by free_model and
  // again by its unique_ptr.
  null_all_qnids(m);
  EXPECT_EQ(m->act_ids[a], nullptr);
  EXPECT_EQ(m->dgrs[0].page->qnid, nullptr);
  EXPECT_EQ(m->dgrs[0].page->version, 0);
  // Freeing now must not delete the objects the test still owns (ASan would see it).
  gp_modelhead = free_model(m);
  gp_cm = nullptr;
}

TEST_F(ModelFreeTest, ReleasingIdsDeletesThemAndClearsTheSlots) {
  sModel* m = NewModel();
  const int a = new_activ(m);
  m->act_ids[a] = new PtUCObjectId();
  m->qnid2 = new PtUCObjectId();
  // The box is marked in use by hand, as in FillPage, before it is given an id.
  m->dgrs[0].page->dabs[0].inuse = 1;
  m->dgrs[0].page->dabs[0].qnid = new PtUCObjectId();
  del_all_qnids(m);
  EXPECT_EQ(m->act_ids[a], nullptr);
  EXPECT_EQ(m->qnid2, nullptr);
  EXPECT_EQ(m->dgrs[0].page->dabs[0].qnid, nullptr);
  PtUCObjectId* slot = new PtUCObjectId();
  release_qnid(&slot);
  EXPECT_EQ(slot, nullptr);
  // A null slot address must be accepted and do nothing, which is a different case from a slot
  // that holds null.
  release_qnid(nullptr);
}

}  // namespace
}  // namespace pm::test
