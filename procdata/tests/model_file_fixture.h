/*
 * Builds a densely filled model in memory and pairs it with Save and Load, so that a test can
 * write it, read it back and compare. RichModel runs its helpers in a fixed order, because later
 * records refer to earlier ones by index or borrow their strings: definitions and entities come
 * before the activities that use them, and diagrams come after those. Texts and ids are mostly
 * heap objects handed over to the model. Models in the global list are freed when the fixture
 * ends, which is why Load links in what it reads.
 */
#pragma once
// Models for the model file tests: a rich model that reaches every section
// and branch of the file, saving and loading helpers on the test's folder,
// and a fixed clock for the saved dates.
#include <cstring>
#include <string>

#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {

inline void FixedToday(uDate* d) { *d = uDate{2024, 5, 6}; }

class ModelFileTest : public LifecycleTest {
 protected:
  ModelFileTest() {
    pm::procdata::SetSaveDateSource(&FixedToday);
    set_global_status_strings(&statuses_);
  }
  // free_model hands back the rest of the list, so the loop ends at null. gp_cm may point at one
  // of the freed models and is cleared afterwards.
  ~ModelFileTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    // The library was given the address of a member that dies right after this body, so the
    // address is withdrawn first.
    set_global_status_strings(nullptr);
  }
  XVStatusString statuses_;

  static char* Text(const char* t) { return pm::procdata::DupText(t); }
  // Only the last byte of the guid varies, and it is cut to 8 bits, so n must stay below 256 for
  // guids to differ. RichModel uses each number once, which lets a mixed-up id show.
  static PtUCObjectId* Id(DWORD n) {
    const BYTE guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, static_cast<BYTE>(n)};
    return new PtUCObjectId(guid, n);
  }
  // The slot count is left to the caller. Where parallel tables share one count, grow them all
  // before raising it, because old_slots must still be the former size.
  template <typename T>
  static T* Grow(T* table, int old_slots, int slots) {
    return static_cast<T*>(
        farzrecalloc(table, static_cast<DWORD>(old_slots), static_cast<DWORD>(slots), sizeof(T)));
  }

  std::string Path(const std::string& name) const { return (TempDir() / name).string(); }

  // An ordinary save into path (clock fixed); 1 or 0.
  int Save(sModel* m, const std::string& path) {
    return pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 1);
  }

  // open_model and the body; the model joins the model list so that the
  // fixture frees it. Null when either fails.
  sModel* Load(const std::string& path, short* revision_out = nullptr) {
    // open_model takes a writable path, so it gets a copy and the caller's string stays untouched.
    std::string p = path;
    HANDLE file = INVALID_HANDLE_VALUE;
    short revision = 0;
    int allocated = 0;
    sModel* m = open_model(p.data(), &file, &revision, &allocated, kOpenByProgram);
    // Handed out before the null check, so a test can see the revision of a file that was refused;
    // it is 0 if open_model set none.
    if (revision_out) *revision_out = revision;
    if (!m) return nullptr;
    const int ok = post_load_model1(file, m, revision);
    CloseHandle(file);
    // Linked in even if reading the body failed: the caller then gets null, but the partly read
    // model is still freed with the list.
    m->next = gp_modelhead;
    gp_modelhead = m;
    return ok ? m : nullptr;
  }

  // The rich model: every section, every branch of the writer.
  sModel* RichModel() {
    sModel* m = NewModel(kMethIdef0);
    m->mflags |= kModelDataModelLink;
    m->defnote = Text("default note");
    m->xvxpath = Text("C:\\models\\x.xvx");
    m->project = Text("Project");
    m->descr = Text("Description\r\nwith lines");
    m->scope = Text("Scope");
    m->source = Text("Source");
    m->viewpoint = Text("Viewpoint");
    m->purpose = Text("Purpose");
    m->author = Text("Author");
    m->note = Text("Model note");
    m->initials = Text("AU");
    // A new model already owns a prefix and a time unit, so these two are freed before being
    // replaced.
    farzfree(m->actprefix);
    m->actprefix = Text("A");
    farzfree(m->timeunits);
    m->timeunits = Text("Days");
    m->qnid2 = Id(2);
    m->qnid3 = Id(3);
    m->userrevised = uDate{2023, 1, 2};
    // The two rows use separate ranges, 0 to 11 and 100 to 111, so swapped rows or shifted entries
    // would show.
    for (int i = 0; i < 12; ++i) m->dgrcnt_a[i] = i, m->dgrcnt_b[i] = 100 + i;
    // Setting strings, one of them absent.
    m->nstrtab = 3;
    m->strtab = static_cast<char**>(farzcalloc(3, sizeof(char*)));
    m->strtab[0] = Text("first setting");
    m->strtab[2] = Text("third setting");
    // 33 UDP categories: two words per bit vector.
    const int cats = 33;
    m->udpcat_ids = Grow(m->udpcat_ids, m->udpcatslots, cats);
    m->udpcat_names = Grow(m->udpcat_names, m->udpcatslots, cats);
    m->udpcatslots = cats;
    m->udpcat_ids[32] = Id(32);
    m->udpcat_names[0] = Text("Category 0");
    m->udpcat_names[32] = Text("Category 32");
    for (int s = 0; s < 4; ++s) {
      // The old vectors were sized for the former number of categories. Each new one sets bit s in
      // the first word and bit 32 in the second, so the four sets differ and both words carry
      // data.
      delete m->catsets[s];
      m->catsets[s] = new RWBitVec(cats);
      m->catsets[s]->setBit(static_cast<size_t>(s));
      m->catsets[s]->setBit(32);
    }
    AddUdfs(m);
    AddDataModel(m);
    AddObjects(m);
    AddDiagrams(m);
    AddRoles(m);
    // The log takes over the entries' ids.
    const sBrlog first{Id(50), 7, 8};
    const sBrlog second{nullptr, -1, 9};
    add_to_branch_log(m, &first);
    add_to_branch_log(m, &second);
    return m;
  }

 private:
  void AddUdfs(sModel* m) {
    // Slot 3 stays empty, so five definitions spread over slots 0 to 5. nudfs counts definitions
    // and is not a bound for walking the table.
    m->udfs = Grow(m->udfs, m->udfslots, 6);
    m->udfslots = 6;
    // Returns a reference into the table, which stays valid because the table was grown beforehand
    // and does not grow again here.
    auto def = [&](int i, BYTE type, const char* name) -> sUdf& {
      sUdf& u = m->udfs[i];
      u.type = type;
      u.name = Text(name);
      u.catbits = new RWBitVec(static_cast<size_t>(m->udpcatslots));
      u.catbits->setBit(32);
      u.qnid = Id(60 + static_cast<DWORD>(i));
      return u;
    };
    def(0, XVUdpDataType::kText, "Text UDP").descr = Text("a text");
    sUdf& tl = def(1, XVUdpDataType::kTextList, "Text list");
    tl.fmt = 0x80;
    tl.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    tl.list->n = tl.list->nstr = 3;
    tl.list->ids = static_cast<PtUCObjectId**>(farzcalloc(3, sizeof(PtUCObjectId*)));
    tl.list->ids[1] = Id(71);
    auto** texts = static_cast<char**>(farzcalloc(3, sizeof(char*)));
    texts[0] = Text("red");
    texts[1] = Text("green");
    texts[2] = Text("blue");
    // The type of the definition decides what vals points to: an array of strings for the text
    // list, an array of LONG for the integer list below.
    tl.list->vals = texts;
    sUdf& il = def(2, XVUdpDataType::kIntegerList, "Integer list");
    il.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    il.list->n = il.list->nstr = 2;
    il.list->ids = static_cast<PtUCObjectId**>(farzcalloc(2, sizeof(PtUCObjectId*)));
    il.list->ids[0] = Id(72);
    auto* ints = static_cast<LONG*>(farzcalloc(2, sizeof(LONG)));
    ints[0] = 10;
    ints[1] = -20;
    il.list->vals = ints;
    def(4, XVUdpDataType::kReal, "Real").fmt = 2;
    // A list type whose list word is 0 stores no list values.
    def(5, XVUdpDataType::kDateList, "Empty date list");
    m->nudfs = 5;
  }

  void AddDataModel(sModel* m) {
    m->extrecs_on = 1;
    m->nextrecs = 1;
    m->extrecs = static_cast<sTVSource*>(farzcalloc(1, sizeof(sTVSource)));
    m->extrecs[0].qnid = Id(80);
    m->extrecs[0].name = Text("Data model");
    m->tvsrctype = 1;
    // Slot 1 is left unused between the two entities, so nents is 2 while the last index is 2 as
    // well.
    m->ents = Grow(m->ents, m->entslots, 3);
    m->entslots = 3;
    sEnt& e = m->ents[0];
    e.eflags = kEntityInUse;
    e.qnid = Id(81);
    e.tvid = Id(82);
    e.name = Text("Order");
    e.defn = Text("An order");
    e.tvsrc = 0;
    e.generated = 1;
    sEnt& e2 = m->ents[2];
    e2.eflags = kEntityInUse | 0x01;
    e2.tvid = Id(83);
    e2.name = Text("Customer");
    e2.tvsrc = -1;
    e2.xvonly = 1;
    m->nents = 2;
    sEA& a = m->atts[0];
    a.eflags = kEntityInUse;
    a.tvid = Id(84);
    a.parentname = Text("Order");
    a.name = Text("Number");
    a.datatype = Text("INTEGER");
    a.ent = 0;
    // An attribute's id lives in a parallel table under the same index, not in the record itself.
    m->att_ids[0] = Id(85);
    m->natts = 1;
  }

  void AddObjects(sModel* m) {
    const int c0 = 0;
    m->costctrs[c0].inuse = 1;
    m->costctrs[c0].name = Text("Labour");
    m->costctrs[c0].defn = Text("People");
    m->costctrs[c0].qnid = Id(90);
    m->costctrs[2].inuse = 1;
    m->costctrs[2].name = Text("Material");
    m->ncostctrs = 2;
    const int i0 = new_icom(m);
    const int i1 = new_icom(m);
    // The reference is taken only after both new_icom calls, since adding an ICOM may move the
    // table.
    sIcom& c = m->icoms[i0];
    c.name = Text("Input");
    c.defn = Text("What comes in");
    c.notes = new_notes();
    c.notes->facts = Text("facts");
    m->icom_ids[i0] = Id(91);
    c.udis = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
    c.nudis = 1;
    c.udis[0].udf = 4;
    c.udis[0].val.dval = 3.25;
    m->icoms[i1].name = Text("Output");
    m->icoms[i1].status = Text("Working");
    // An activity with everything.
    const int a = new_activ(m);
    sActiv& act = m->acts[a];
    act.name = Text("Make");
    act.defn = Text("Makes things");
    act.author = Text("Someone");
    act.source = Text("Interview");
    act.status = Text("Draft");
    act.aval0 = 1.5;
    act.aval1 = 2.0;
    act.num = 4;
    act.boxtype = 1;
    act.notes = new_notes();
    act.notes->note = Text("n");
    act.notes->constraints = Text("c");
    m->act_ids[a] = Id(92);
    set_actcost(m, a, 0, 12.5);
    // Costs are packed rather than indexed by cost centre: the cost for centre 2 is the activity's
    // second one and sits in costs[1].
    set_actcost(m, a, 2, 7.0);
    act.costs[0].qnid = Id(93);
    act.costs[1].ovflags = 2;
    // The values cover the shapes val can take. The definition named by udf tells which member
    // applies, so the two must agree: udf 4 is the real number and uses dval.
    act.nudis = 5;
    act.udis = static_cast<sIudf*>(farzcalloc(5, sizeof(sIudf)));
    act.udis[0].udf = 0;
    act.udis[0].val.text = Text("text value");
    act.udis[0].qnid = Id(94);
    act.udis[1].udf = 1;
    // With a count of 2 the choices are in the many array, here items 0 and 2, red and blue. With
    // a count of 1, as in the next value, the index is held directly in one.
    act.udis[1].val.sel.count = 2;
    act.udis[1].val.sel.many = static_cast<WORD*>(farzcalloc(2, sizeof(WORD)));
    act.udis[1].val.sel.many[0] = 0;
    act.udis[1].val.sel.many[1] = 2;
    act.udis[2].udf = 2;
    act.udis[2].val.sel.one = 1;
    act.udis[2].val.sel.count = 1;
    act.udis[3].udf = 4;
    act.udis[3].val.dval = -8.5;
    act.udis[4].udf = -1;
    act.udis[4].qnid2 = Id(95);
    act.nextra = 2;
    act.extra = static_cast<DWORD*>(farzcalloc(2, sizeof(DWORD)));
    act.extra[0] = 0;
    act.extra[1] = 1;
    // Referents borrow their names.
    const int r2 = new_activ(m);
    m->acts[r2].kind = 2;
    m->acts[r2].xref = i0;
    m->acts[r2].boxtype = 6;
    // This is the ICOM's own pointer, not a copy, so the name must not be freed through the
    // activity, and replacing it on the ICOM would leave the referent dangling.
    m->acts[r2].name = m->icoms[i0].name;
    const int r3 = new_activ(m);
    m->acts[r3].kind = 3;
    m->acts[r3].xref = 0;
    m->acts[r3].boxtype = 6;
    m->acts[r3].name = m->ents[0].name;
    m->acts[r3].orig = r2;
    // Data usage: one association, CRUD and IRUN entry each, with ids.
    m->assocs = Grow(m->assocs, m->assocslots, 2);
    m->assoc_ids = Grow(m->assoc_ids, m->assocslots, 2);
    m->assocslots = 2;
    m->assocs[0] = sAssoc{i0, 0, 0, 2};
    // The added slot needs an explicit -1 to count as unused, because a zeroed record would point
    // to ICOM 0.
    m->assocs[1] = sAssoc{-1, 0, 0, 0};
    m->assoc_ids[0] = Id(96);
    m->nassocs = 1;
    m->cruds[0] = sCrud{i0, a, 0, 0x3, 1};
    m->crud_ids[0] = Id(97);
    m->ncruds = 1;
    m->iruns[0] = sIrun{i1, a, 0, 0x5, 2};
    m->nirun = 1;
    m->pal->qnid = Id(98);
    m->pal->ids[3] = Id(99);
  }

  void AddDiagrams(sModel* m) {
    // The context diagram (0) gets a drawing.
    sDiagr& ctx = m->dgrs[0];
    // ctx and the page fields are filled before any further diagram is made, as that may move the
    // table; the diagrams added below are reached by index.
    ctx.title = Text("Context");
    ctx.cnumber = Text("C1");
    ctx.pageno = Text("1");
    ctx.usedat = Text("here");
    ctx.status = Text("Final");
    ctx.dgrno = Text("A-0");
    ctx.text = Text("diagram text");
    ctx.inuse |= kDiagCurrent;
    sPage* p = ctx.page;
    p->qnid = Id(100);
    p->qnids[2] = Id(101);
    p->version = 3;
    p->pgword = 77;
    p->zoom = 2;
    p->dispoff[0] = 15;
    p->dispoff[1] = 25;
    p->dabs[0] = sDab{Id(102), 1, 0, 1, {10, 20, 110, 80}, 3, 4, 0x0C, 1, 0, 1, 2, 1};
    p->ndabs = 1;
    p->hsegs[0] = sHseg{50, 0, 10, 7, 0, 900, 5000, -1, 1, {1, 2}, 0x01, 1};
    p->vsegs[0] = sVseg{60, 20, 40, 0, 0, 900, 5000, 1, -1, {0, 0}, 0, 1};
    p->nhsegs = p->nvsegs = 1;
    p->links[0] = sNlink{{Id(103), nullptr, Id(104)}, 0, -1, 0x41, 1, 2, 0};
    p->nlinks = 1;
    p->nets[0].inuse = 1;
    p->nets[0].icom = 0;
    p->nets[0].pnet = 0;
    p->nets[0].qnid = Id(105);
    p->nets[0].lab_rect[2] = 40;
    p->nets[0].clr[0] = p->nets[0].clr[1] = p->nets[0].clr[2] = 255;
    p->nets[0].netflags = 0x40;
    p->nnets = 1;
    p->notes[0] = sTxt{Id(106), Text("A note"), 1, {1, 2, 3, 4}, 5, 1};
    // These two constants go in as they are, whereas the text of notes[0] is a heap copy.
    p->notes[1] = sTxt{nullptr, kNoteViewpoint, 1, {5, 6, 7, 8}, 5, 1};
    p->notes[2] = sTxt{nullptr, kNotePurpose, 1, {5, 6, 7, 8}, 5, 1};
    p->notesused = 3;
    // A decomposition of the activity, an IDEF3 page with a scenario, a
    // swim-lane page with ruler and lanes from a UDP, an org chart and an
    // IDEF0 node tree.
    const int dec = NewDecomposition(m, 1, 0);
    m->dgrs[dec].dgrno = Text("A0");
    const int idef3 = NewDecomposition(m, 1, 0, 0, kMethIdef3);
    m->dgrs[idef3].page->scenario = Text("Scenario");
    const int lanes = NewDecomposition(m, 1, 0, 1, kMethSwimLane);
    m->dgrs[lanes].parent = -1;
    sPage* lp = m->dgrs[lanes].page;
    lp->lanes_by_udf = 1;
    // Definition 1 is the text list, so the lanes below, with selections 0 and 1, stand for red
    // and green.
    lp->lane_udf = 1;
    lp->ruler = new CPageRuler(m, lp, 4);
    lp->ruler->SetLabelStr("Time");
    for (int i = 0; i < 2; ++i) {
      sNet& n = lp->nets[i];
      n.inuse = 1;
      n.labflags = kNetLabelSwimLane;
      n.icom = -1;
      n.pnet = i;
      n.netflags = 0x40;
      n.lane_udi = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
      n.lane_udi->udf = 1;
      n.lane_udi->val.sel.one = static_cast<short>(i);
      n.lane_udi->val.sel.count = 1;
      // Only the first lane's value has an id, so both the present and the absent case get
      // written.
      n.lane_udi->qnid = i == 0 ? Id(107) : nullptr;
    }
    lp->nnets = 2;
    const int org = NewNodeTree(m, 1);
    m->dgrs[org].meth = kMethOrgChart;
    m->dgrs[org].dgrno = nullptr;
    sNtree* t = m->dgrs[org].page->ntree;
    t->nboxes = t->boxslots = 2;
    t->boxes = static_cast<sNbox*>(farzcalloc(2, sizeof(sNbox)));
    t->boxes[0] = sNbox{Id(108), 0, -1, {0, 0, 50, 20}, 0, {255, 1, 2}};
    t->boxes[1] = sNbox{nullptr, 1, 0, {0, 40, 50, 60}, 1, {3, 255, 255}};
    t->nrows = t->rowslots = 1;
    t->rows = static_cast<sNrow*>(farzcalloc(1, sizeof(sNrow)));
    t->rows[0] = sNrow{Id(109), 0, 2, 4};
    t->bmphgt = 12;
    const int tree = NewNodeTree(m, 1);
    m->dgrs[tree].page->ntree->numlevels = 3;
    m->dgrs[dec].title = Text("Second");
  }

  void AddRoles(sModel* m) {
    CRDRoleList* roles = m->role_dict->GetRoleList();
    for (const char* name : {"Clerk", "Manager", "Buyer"}) {
      long id = -1;
      roles->AddItem(CRDRoleContext(), id);
      roles->GetItemAt(id)->SetName(name);
    }
    // Taking out the middle one of the three leaves a role on either side of the gap.
    roles->RemoveItem(1);  // a hole
  }
};

}  // namespace pm::test
