#include "procdata/core/load_repairs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "procdata/core/model_file.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/tests/model_file_fixture.h"
#include "procdata/tests/model_file_old_writer.h"

namespace {

using pm::procdata::LoadSequence;
using pm::test::OldModelWriter;
using pm::test::ReadFile;
using pm::test::WriteTempFile;

// Where two saved files first differ ("" when they are equal), so that a
// failure says where instead of printing both files.
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ", first at " +
         std::to_string(i);
}

class LoadRepairsTest : public pm::test::ModelFileTest {
 protected:
  std::string SaveBytes(sModel* m, const std::string& name) {
    const std::string path = Path(name);
    EXPECT_EQ(Save(m, path), 1);
    return Seed(ReadFile(path), name);
  }
  // The file bytes of m in the layout of revision r (77: the library's writer).
  std::string FileOf(sModel* m, short r, const std::string& name) {
    if (r == 77) return SaveBytes(m, name);
    return Seed(OldModelWriter(r).File(m), std::to_string(r) + "_" + name);
  }
  // With PM_LOAD_REPAIRS_SEEDS set, every fixture file is also written into
  // that folder (the seed corpus of the load repairs fuzz target).
  static std::string Seed(std::string bytes, const std::string& name) {
    if (const char* dir = std::getenv("PM_LOAD_REPAIRS_SEEDS"))
      std::ofstream(std::string(dir) + "/" + name, std::ios::binary) << bytes;
    return bytes;
  }
  // The whole load sequence of LoadModelFile; the model joins the list.
  sModel* LoadWithRepairs(const std::string& bytes, const std::string& name) {
    std::string p = WriteTempFile(name, bytes).string();
    sModel* m = pm::procdata::LoadModelFile(p.data(), kOpenByProgram);
    if (m) {
      m->next = gp_modelhead;
      gp_modelhead = m;
    }
    return m;
  }
  // The body only, no repairs.
  sModel* LoadBare(const std::string& bytes, const std::string& name) {
    return Load(WriteTempFile(name, bytes).string());
  }

  // Puts a box into slot `slot` of the page (the table grows as needed).
  static sDab& Box(sPage* p, int slot, int actid, int l, int t, int r, int b) {
    if (slot >= p->dabslots) {
      p->dabs = Grow(p->dabs, p->dabslots, slot + 1);
      p->dabslots = slot + 1;
    }
    sDab& d = p->dabs[slot];
    d = sDab{};
    d.inuse = 1;
    d.actid = actid;
    d.boxnum = slot;
    d.rect[0] = l, d.rect[1] = t, d.rect[2] = r, d.rect[3] = b;
    return d;
  }

  // CleanModel as the repairs leave it (its activities numbered and
  // ordered): a model that needs no repair.
  sModel* RepairedOnce() {
    return LoadWithRepairs(SaveBytes(CleanModel(), "first.xv1"), "first_in.xv1");
  }

  // A model that needs no repair but the activity order: a context diagram whose activity box has
  // one arrow in from the left border, a decomposition with two activities.
  sModel* CleanModel() {
    sModel* m = NewModel(kMethIdef0);
    m->qnid2 = Id(2);
    const int a = new_activ(m);
    m->acts[a].name = Text("Run");
    m->acts[a].boxtype = 1;
    m->acts[a].num = 0;
    m->dgrs[0].actid = a;
    sPage* p = m->dgrs[0].page;
    Box(p, 0, a, 100, 100, 200, 160);
    p->ndabs = 1;
    const int dec = NewDecomposition(m, a, 0);
    sPage* dp = m->dgrs[dec].page;
    for (int i = 0; i < 2; ++i) {
      const int c = new_activ(m);
      m->acts[c].name = Text(i ? "Second" : "First");
      m->acts[c].boxtype = 1;
      m->acts[c].num = i + 1;
      Box(dp, i, c, 100 + 200 * i, 100, 200 + 200 * i, 160);
    }
    dp->ndabs = 2;
    return m;
  }
};

// The repairs must change nothing in a model that needs none, for every
// revision the native reader takes: the saved bytes equal those of the
// same file loaded without repairs (and, for the current revision, the file).
TEST_F(LoadRepairsTest, ModelNeedingNoRepairIsSavedUnchangedAtEveryRevision) {
  for (short r : {63, 64, 65, 66, 68, 69, 70, 71, 74, 76, 77}) {
    SCOPED_TRACE(r);
    sModel* source = RepairedOnce();
    ASSERT_NE(source, nullptr);
    const std::string file = FileOf(source, r, "source.xv1");
    pm::procdata::SetPostLoadRepairs(nullptr);
    sModel* bare = LoadWithRepairs(file, "bare.xv1");
    pm::procdata::ResetModelFileCalls();
    pm::procdata::SetSaveDateSource(&pm::test::FixedToday);
    sModel* repaired = LoadWithRepairs(file, "repaired.xv1");
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(repaired, nullptr);
    const std::string repaired_bytes = SaveBytes(repaired, "out_repaired.xv1");
    EXPECT_EQ(FirstDifference(repaired_bytes, SaveBytes(bare, "out_bare.xv1")), "");
    if (r == 77) {
      EXPECT_EQ(FirstDifference(repaired_bytes, file), "");
    }
    EXPECT_EQ(g_cww, nullptr);
    EXPECT_EQ(gp_cww, nullptr);
    EXPECT_EQ(g_loadflg, 0);
    EXPECT_EQ(gfp_printbase, nullptr);
  }
}

TEST_F(LoadRepairsTest, IdsOfUnboundOrOldFilesAreDropped) {
  struct Case {
    const char* name;
    short revision;
    bool bound;  // qnid2 set in the file
    bool keeps_ids;
  };
  for (const Case& c : {Case{"bound77", 77, true, true}, Case{"unbound77", 77, false, false},
                        Case{"old70", 70, true, false}}) {
    SCOPED_TRACE(c.name);
    sModel* source = CleanModel();
    if (!c.bound) release_qnid(&source->qnid2);
    source->act_ids[1] = Id(40);
    source->qnid_word = 0;
    // A data-model source: its id is a record in every revision.
    source->extrecs_on = 1;
    source->nextrecs = 1;
    source->extrecs = static_cast<sTVSource*>(farzcalloc(1, sizeof(sTVSource)));
    source->extrecs[0].qnid = Id(80);
    source->extrecs[0].name = Text("Data model");
    sModel* m = LoadWithRepairs(FileOf(source, c.revision, "ids.xv1"), "ids.xv1");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->act_ids[1] != nullptr, c.keeps_ids);
    EXPECT_EQ(m->qnid2 != nullptr, c.keeps_ids);
    EXPECT_EQ(m->extrecs[0].qnid != nullptr, c.keeps_ids);
    EXPECT_EQ(m->qnid_word, 0u);
  }
}

TEST_F(LoadRepairsTest, FreeSlotsAreZeroedAndInUseCountsRecounted) {
  sModel* source = CleanModel();
  const int gone = new_activ(source);
  source->acts[gone].name = Text("Gone");
  zq_del_activ(source, gone);
  sModel* m = LoadBare(SaveBytes(source, "counts.xv1"), "counts.xv1");
  ASSERT_NE(m, nullptr);
  // Slots freed since the model was read (the reader counts for itself).
  m->acts[gone].num = 77;
  m->nacts = 1;
  clean_free_actsarrs(m);
  EXPECT_EQ(m->nacts, 3);
  EXPECT_EQ(m->acts[gone].num, 0);
  EXPECT_EQ(m->nicoms, 0);
  // Every slot free: all zeroed, no activities counted.
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse) {
      farzfree(m->acts[i].name);
      m->acts[i].name = nullptr;
      m->acts[i].inuse = 0;
    }
  m->acts[0].orig = 5;
  clean_free_actsarrs(m);
  EXPECT_EQ(m->nacts, 0);
  EXPECT_EQ(m->acts[0].orig, 0);
  clean_free_actsarrs(nullptr);
}

// Fixture pieces on pages of a model before it is saved.
int Act(sModel* m, BYTE kind, BYTE boxtype, int orig = -1, int num = 0) {
  const int a = new_activ(m);
  m->acts[a].kind = kind;
  m->acts[a].boxtype = boxtype;
  m->acts[a].orig = orig;
  m->acts[a].num = num;
  if (kind == 0 || kind == 4 || kind == 1) m->acts[a].name = pm::procdata::DupText("Box");
  return a;
}
int HSeg(sDiagr* d, int y, int x1, int x2, int link, BYTE labd = 0) {
  sHseg h{};
  h.y = y, h.x1 = x1, h.x2 = x2, h.lnk = link, h.labd = labd, h.live = 1;
  h.src_actid = h.snk_actid = -1;
  return add_hseg(d, &h);
}
int VSeg(sDiagr* d, const sVseg& v) { return add_vseg(d, &v); }
sVseg CallArrow(int src_actid) {
  sVseg v{};
  v.x = 150, v.y1 = 160, v.y2 = 400, v.lnk = 0, v.live = 1;
  v.src_conn = 900, v.snk_conn = 5000, v.src_actid = src_actid, v.snk_actid = -1;
  v.labd = 0x40;
  return v;
}

// Files of revisions 61 to 68 hold junctions and other boxes without box
// types; a repeat listed before its master still gets the master's type.
TEST_F(LoadRepairsTest, OldFilesGetBoxTypesFromKinds) {
  for (short r : {66, 68, 69}) {
    SCOPED_TRACE(r);
    sModel* source = CleanModel();
    const int dec = 1;
    sPage* p = source->dgrs[dec].page;
    const int copy = Act(source, 4, 0);
    const int master = Act(source, 4, 0);
    source->acts[copy].orig = master;
    const int junction = Act(source, 6, 0);
    Box(p, 2, master, 500, 300, 540, 330);
    Box(p, 3, copy, 600, 300, 640, 330);
    Box(p, 4, junction, 700, 300, 710, 330);
    sModel* m = LoadWithRepairs(FileOf(source, r, "types.xv1"), "types.xv1");
    ASSERT_NE(m, nullptr);
    const bool old = r < 69;
    EXPECT_EQ(m->acts[junction].boxtype, old ? 8 : 0);
    EXPECT_EQ(m->acts[master].boxtype, old ? 5 : 0);
    EXPECT_EQ(m->acts[copy].boxtype, old ? 5 : 0);
  }
}

// The derivation for files before revision 61 (run by the other loaders):
// activity boxes by methodology, DFD data stores, externals, referents and
// junctions, repeats copying their masters, a labelled border arrow naming
// an external.
TEST_F(LoadRepairsTest, BoxTypesBeforeRevision61FollowTheDiagramsThatShowThem) {
  sModel* source = CleanModel();
  const int top = source->dgrs[1].actid;
  const int dfd = NewDecomposition(source, top, 0, 0, kMethDfd);
  source->dgrs[dfd].sub = 0;
  sPage* p = source->dgrs[dfd].page;
  const int act = Act(source, 0, 0);
  const int store = Act(source, 1, 0);
  const int store_copy = Act(source, 1, 0, store);
  const int external = Act(source, 0, 0);
  Box(p, 0, act, 100, 100, 200, 160);
  p->ndabs = 1;
  Box(p, 1, store, 300, 300, 360, 330);
  Box(p, 2, store_copy, 400, 300, 460, 330);
  Box(p, 3, external, 500, 300, 560, 330);
  const int idef3 = NewDecomposition(source, act, dfd, 0, kMethIdef3);
  sPage* q = source->dgrs[idef3].page;
  const int unit = Act(source, 0, 0);
  const int junction = Act(source, 5, 0);
  Box(q, 0, unit, 100, 100, 200, 160);
  q->ndabs = 1;
  Box(q, 1, junction, 300, 300, 310, 330);
  // A border arrow labelled with a record that no box shows.
  const int labelled = Act(source, 4, 0);
  const int net = new_net(&source->dgrs[idef3]);
  const int link = new_link(&source->dgrs[idef3], net);
  q->links[link].lkflags = 0x02;
  q->links[link].labref = labelled;
  HSeg(&source->dgrs[idef3], 200, 0, 100, link, 0x58);
  // Repeats that take their master's kind: a referent of an ICOM (borrowing
  // its name) repeating an external, and an external repeating a referent.
  const int icom = new_icom(source);
  source->icoms[icom].name = pm::procdata::DupText("Flow");
  const int referent_copy = Act(source, 2, 0, labelled);
  source->acts[referent_copy].xref = icom;
  source->acts[referent_copy].name = source->icoms[icom].name;
  const int referent = Act(source, 2, 0);
  source->acts[referent].xref = icom;
  source->acts[referent].name = source->icoms[icom].name;
  const int external_copy = Act(source, 4, 0, referent);
  sModel* m = LoadBare(SaveBytes(source, "before61.xv1"), "before61.xv1");
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].kind == 0) m->acts[i].boxtype = 0;
  m->acts[store].boxtype = m->acts[store_copy].boxtype = 0;
  set_byBoxTypes(m, 60);
  EXPECT_EQ(m->acts[act].boxtype, 2);
  EXPECT_EQ(m->acts[unit].boxtype, 3);
  EXPECT_EQ(m->acts[top].boxtype, 1);
  EXPECT_EQ(m->acts[store].kind, 4);
  EXPECT_EQ(m->acts[store].boxtype, 4);
  EXPECT_EQ(m->acts[store_copy].kind, 4);
  EXPECT_EQ(m->acts[store_copy].boxtype, 4);
  EXPECT_EQ(m->acts[external].kind, 4);
  EXPECT_EQ(m->acts[external].boxtype, 5);
  EXPECT_EQ(m->acts[junction].boxtype, 7);
  EXPECT_EQ(m->acts[labelled].boxtype, 5);
  // Each now owns or borrows its name as its kind says (freeing the model
  // checks it).
  EXPECT_EQ(m->acts[referent_copy].kind, 4);
  EXPECT_STREQ(m->acts[referent_copy].name, "Flow");
  EXPECT_NE(m->acts[referent_copy].name, m->icoms[icom].name);
  EXPECT_EQ(m->acts[external_copy].kind, 2);
  // Its own name is freed; it refers to no ICOM of its own, so it has none.
  EXPECT_EQ(m->acts[external_copy].name, nullptr);
  EXPECT_EQ(m->dgrs[dfd].page->nets ? 1 : 0, 1);
  for (int n = 0; n < m->dgrs[idef3].page->netslots; ++n)
    EXPECT_EQ(m->dgrs[idef3].page->nets[n].clr[2], 255);
}

// A record shown by three boxes of one diagram: each later box gets a record
// of its own (repeating the first), and the arrow end at the third box
// follows it; a junction shown twice gets a new number; a master without a
// number gets one.
TEST_F(LoadRepairsTest, RecordShownTwiceOnOneDiagramIsSplit) {
  sModel* source = CleanModel();
  sDiagr* d = &source->dgrs[1];
  d->meth = kMethDfd;
  sPage* p = d->page;
  const int ext = Act(source, 4, 5, -1, -1);
  const int junction = Act(source, 5, 7, -1, 1);
  Box(p, 2, ext, 300, 300, 360, 330);
  Box(p, 3, ext, 400, 300, 460, 330);
  Box(p, 4, ext, 500, 300, 560, 330);
  Box(p, 5, junction, 600, 300, 610, 330);
  Box(p, 6, junction, 700, 300, 710, 330);
  const int net = new_net(d);
  const int link = new_link(d, net);
  const int at_third = HSeg(d, 310, 560, 650, link);
  p->hsegs[at_third].src_actid = ext;
  const int elsewhere = HSeg(d, 500, 360, 380, link);
  p->hsegs[elsewhere].src_actid = ext;
  sModel* m = LoadBare(SaveBytes(source, "dups.xv1"), "dups.xv1");
  ASSERT_NE(m, nullptr);
  fix_dsext_nums(m);
  const sPage* q = m->dgrs[1].page;
  EXPECT_EQ(q->dabs[2].actid, ext);
  const int second = q->dabs[3].actid, third = q->dabs[4].actid;
  EXPECT_NE(second, ext);
  EXPECT_NE(third, ext);
  EXPECT_NE(second, third);
  for (int copy : {second, third}) {
    EXPECT_EQ(m->acts[copy].kind, 4);
    EXPECT_EQ(m->acts[copy].orig, ext);
    EXPECT_EQ(m->acts[copy].boxtype, 5);
  }
  EXPECT_NE(m->acts[ext].num, -1);
  const int jcopy = q->dabs[6].actid;
  EXPECT_NE(jcopy, junction);
  EXPECT_EQ(m->acts[jcopy].kind, 5);
  EXPECT_NE(m->acts[jcopy].num, 1);
  bool moved = false, kept = false;
  for (int s = 0; s < q->nhsegs; ++s) {
    if (q->hsegs[s].y == 310) moved = q->hsegs[s].src_actid == third;
    if (q->hsegs[s].y == 500) kept = q->hsegs[s].src_actid == ext;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(kept);
}

// Call arrows written before their connection code existed; every vertical
// segment is looked at, the last one too.
TEST_F(LoadRepairsTest, RestoredCallArrowsGetTheirConnection) {
  sModel* source = CleanModel();
  sDiagr* d = &source->dgrs[1];
  const int act = source->dgrs[1].page->dabs[0].actid;
  const int junction = Act(source, 5, 7, -1, 1);
  struct Case {
    const char* name;
    sVseg seg;
    bool turned;
  };
  std::vector<Case> cases;
  cases.push_back({"call", CallArrow(act), true});
  sVseg short_one = CallArrow(act);
  short_one.y2 = 100;
  cases.push_back({"too short", short_one, false});
  sVseg other_bits = CallArrow(act);
  other_bits.labd = 0x48;
  cases.push_back({"other label bits", other_bits, false});
  cases.push_back({"junction source", CallArrow(junction), false});
  sVseg with_sink = CallArrow(act);
  with_sink.snk_actid = act;
  cases.push_back({"sink named", with_sink, false});
  sVseg last = CallArrow(act);
  last.x = 990;  // sorts last
  cases.push_back({"last segment", last, true});
  for (size_t i = 0; i < cases.size(); ++i) {
    cases[i].seg.x += static_cast<int>(i);
    VSeg(d, cases[i].seg);
  }
  sModel* m = LoadBare(SaveBytes(source, "calls.xv1"), "calls.xv1");
  ASSERT_NE(m, nullptr);
  fix_restored_call_arrows(m, 1);
  const sPage* q = m->dgrs[1].page;
  ASSERT_EQ(q->nvsegs, static_cast<int>(cases.size()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sVseg* found = nullptr;
    for (int s = 0; s < q->nvsegs; ++s)
      if (q->vsegs[s].x == c.seg.x) found = &q->vsegs[s];
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->src_conn, c.turned ? 5000 : 900);
  }
  fix_restored_call_arrows(m, -1);
  fix_restored_call_arrows(m, m->dgrslots);
  fix_restored_call_arrows(nullptr, 0);
}

TEST_F(LoadRepairsTest, DfdBorderLabelsMoveToTheirNewBit) {
  sModel* source = CleanModel();
  sDiagr* d = &source->dgrs[1];
  const int border = d->page->ycells * 5 - 30;
  struct Case {
    const char* name;
    int y2;
    BYTE labd;
    BYTE want;
  };
  const Case cases[] = {{"at border", border, 0x21, 0x41},
                        {"both bits", border, 0x60, 0x60},
                        {"inside", border - 10, 0x20, 0x20}};
  int x = 100;
  for (const Case& c : cases) {
    sVseg v{};
    v.x = x++, v.y1 = 10, v.y2 = c.y2, v.snk_conn = 5000, v.labd = c.labd, v.live = 1;
    v.src_actid = v.snk_actid = -1;
    VSeg(d, v);
  }
  sModel* m = LoadBare(SaveBytes(source, "labds.xv1"), "labds.xv1");
  ASSERT_NE(m, nullptr);
  fix_dfd_labds(&m->dgrs[1]);
  x = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int at = x++;
    for (int s = 0; s < m->dgrs[1].page->nvsegs; ++s)
      if (m->dgrs[1].page->vsegs[s].x == at) {
        EXPECT_EQ(m->dgrs[1].page->vsegs[s].labd, c.want);
      }
  }
  fix_dfd_labds(nullptr);
}

// IDEF3 arrows of files before revision 65 stored type 15 for type 4; swim
// lane arrows on the page border get type 15.
TEST_F(LoadRepairsTest, OldIdef3ArrowTypesAreMappedOnlyBeforeRevision65) {
  for (short r : {64, 65}) {
    SCOPED_TRACE(r);
    sModel* source = CleanModel();
    const int top = source->dgrs[1].actid;
    const int idef3 = NewDecomposition(source, top, 0, 1, kMethIdef3);
    const int lanes = NewDecomposition(source, top, 0, 2, kMethSwimLane);
    sDiagr* i3 = &source->dgrs[idef3];
    sDiagr* sl = &source->dgrs[lanes];
    const int l3 = new_link(i3, new_net(i3));
    i3->page->links[l3].lkflags = 0xF1;
    HSeg(i3, 200, 10, 100, l3);
    const int lsl = new_link(sl, new_net(sl));
    sl->page->links[lsl].lkflags = 0x21;
    HSeg(sl, 200, 10, 100, lsl, 0x60);
    const int l0 = new_link(&source->dgrs[1], new_net(&source->dgrs[1]));
    source->dgrs[1].page->links[l0].lkflags = 0xF0;
    HSeg(&source->dgrs[1], 300, 10, 100, l0);
    sModel* m = LoadBare(FileOf(source, r, "arrows.xv1"), "arrows.xv1");
    ASSERT_NE(m, nullptr);
    update_arrow_types(m, r);
    EXPECT_EQ(m->dgrs[idef3].page->links[l3].lkflags, r < 65 ? 0x41 : 0xF1);
    EXPECT_EQ(m->dgrs[lanes].page->links[lsl].lkflags, r < 65 ? 0xF1 : 0x21);
    EXPECT_EQ(m->dgrs[1].page->links[l0].lkflags, 0xF0);
  }
}

// Node trees learn their parent diagram, org charts keep theirs, and the
// current workspace is what it was before.
TEST_F(LoadRepairsTest, NodeTreesGetTheirParentDiagram) {
  sModel* source = CleanModel();
  const int top = source->dgrs[1].actid;
  const int tree = NewNodeTree(source, top);
  const int org = NewNodeTree(source, top);
  source->dgrs[org].meth = kMethOrgChart;
  source->dgrs[tree].parent = 5;
  source->dgrs[org].parent = 5;
  sModel* m = LoadBare(SaveBytes(source, "trees.xv1"), "trees.xv1");
  ASSERT_NE(m, nullptr);
  pm::procdata::CreateLoadWorkspaces(m);
  _sCww sentinel{};
  g_cww = &sentinel;
  EXPECT_EQ(post_load_model4(m), 1);
  EXPECT_EQ(g_cww, &sentinel);
  g_cww = nullptr;
  EXPECT_EQ(m->dgrs[tree].parent, 1);
  EXPECT_EQ(m->dgrs[org].parent, 5);
  EXPECT_EQ(ghp_printbase, nullptr);
}

// Page geometry from a file at the ends of the int range: the scroll limits
// are computed without overflowing (the sanitizer build stops on one) and
// stay inside the range.
TEST_F(LoadRepairsTest, ScrollLimitsOfExtremePagesStayInsideTheIntRange) {
  sModel* m = CleanModel();
  for (int i = 0; i < m->dgrslots; ++i) {
    if (!DiagSlotInUse(m->dgrs[i]) || !m->dgrs[i].page) continue;
    sPage* p = m->dgrs[i].page;
    p->skoffx = INT_MIN;
    p->skwdt = INT_MAX;
    p->skoffy = INT_MAX;
    p->skhgt = INT_MIN;
  }
  pm::procdata::CreateLoadWorkspaces(m);
  EXPECT_EQ(g_hscrollmin, 2147483630);
  EXPECT_EQ(g_hscrollmax, 2147483640);
  EXPECT_EQ(g_vscrollmin, -2147483640);
  EXPECT_EQ(g_vscrollmax, -2147483640);
}

// A damaged file with a box and a text block far beyond any page, a page
// offset at the end of the int range and zooms no window shows: the model
// opens with them held at the page's reach and the zoom's range (nothing
// within them changes), and saves, opens and saves again the same.
TEST_F(LoadRepairsTest, CoordinatesFarBeyondAnyPageAreHeldWithinThePagesReach) {
  const int far = kPageCoordinateLimit;
  sModel* m = CleanModel();
  sPage* p = m->dgrs[0].page;
  Box(p, 1, -1, INT_MIN, 100, INT_MAX, far + 1);
  p->ndabs = 2;
  p->notes = Grow(p->notes, 0, 1);
  p->noteslots = p->notesused = 1;
  p->notes[0].inuse = 1;
  p->notes[0].text = Text("Far");
  p->notes[0].rect[0] = -far - 1, p->notes[0].rect[2] = 2 * far;
  p->notes[0].rect[1] = 10, p->notes[0].rect[3] = 20;
  p->skoffx = INT_MIN;
  p->zoom = -1179010631;
  int dec = 1;
  while (dec < m->dgrslots && !(DiagSlotInUse(m->dgrs[dec]) && m->dgrs[dec].page)) ++dec;
  ASSERT_LT(dec, m->dgrslots);
  m->dgrs[dec].page->zoom = INT_MAX;
  m->skwdt = INT_MAX;
  sModel* read = LoadWithRepairs(SaveBytes(m, "far.xv1"), "far_in.xv1");
  ASSERT_NE(read, nullptr);
  const sPage* q = read->dgrs[0].page;
  ASSERT_GE(q->dabslots, 2);
  EXPECT_EQ(std::vector<int>(q->dabs[1].rect, q->dabs[1].rect + 4),
            (std::vector<int>{-far, 100, far, far}));
  EXPECT_EQ(std::vector<int>(q->dabs[0].rect, q->dabs[0].rect + 4),
            (std::vector<int>{100, 100, 200, 160}));
  ASSERT_GE(q->noteslots, 1);
  EXPECT_EQ(std::vector<int>(q->notes[0].rect, q->notes[0].rect + 4),
            (std::vector<int>{-far, 10, far, 20}));
  EXPECT_EQ(q->skoffx, -far);
  EXPECT_EQ(q->zoom, 100);
  ASSERT_NE(read->dgrs[dec].page, nullptr);
  EXPECT_EQ(read->dgrs[dec].page->zoom, 100000);
  EXPECT_EQ(read->skwdt, far);
  const std::string once = SaveBytes(read, "far_once.xv1");
  sModel* again = LoadWithRepairs(once, "far_again.xv1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(FirstDifference(SaveBytes(again, "far_twice.xv1"), once), "");
}

// The library's sequence deletes orphan diagrams without asking and
// discards the damaged-arrow report; the main program's recounts the
// activities in use, which the library's leaves as read.
TEST_F(LoadRepairsTest, LoadSequencesRunTheirOwnSteps) {
  sModel* source = CleanModel();
  const int gone = Act(source, 0, 1);
  const int orphan = NewDecomposition(source, gone, 1);
  zq_del_activ(source, gone);
  // An arrow that ends in mid-air on the context diagram.
  const int link = new_link(&source->dgrs[0], new_net(&source->dgrs[0]));
  HSeg(&source->dgrs[0], 400, 300, 500, link);
  const std::string file = SaveBytes(source, "sequence.xv1");
  sModel* lib = LoadWithRepairs(file, "lib.xv1");
  ASSERT_NE(lib, nullptr);
  EXPECT_FALSE(DiagSlotInUse(lib->dgrs[orphan]));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(gfp_printbase, nullptr);
  EXPECT_EQ(gp_cm, lib);
  // The reader counts the activities itself: a count gone wrong since.
  sModel* bare = LoadBare(file, "bare.xv1");
  sModel* main = LoadBare(file, "main.xv1");
  ASSERT_NE(bare, nullptr);
  ASSERT_NE(main, nullptr);
  bare->nacts = main->nacts = 1;
  EXPECT_EQ(pm::procdata::RunLoadRepairs(bare, 77, LoadSequence::kLibrary), 1);
  EXPECT_EQ(bare->nacts, 1);
  AnswerBoxes(IDYES);
  pm::procdata::RunLoadRepairs(main, 77, LoadSequence::kMainProgram);
  EXPECT_EQ(main->nacts, 3);
  pr_free();
}

// Declining the deletion of reported orphan diagrams keeps them, and the
// model is still opened with the rest of the main program's steps.
TEST_F(LoadRepairsTest, DecliningTheOrphanDeletionStillOpensTheModel) {
  sModel* source = CleanModel();
  // An activity in use that no box shows: its decomposition is an orphan.
  const int shown_nowhere = Act(source, 0, 1);
  const int orphan = NewDecomposition(source, shown_nowhere, 1);
  sModel* main = LoadBare(SaveBytes(source, "orphan.xv1"), "orphan.xv1");
  ASSERT_NE(main, nullptr);
  boxes_->Answer(IDNO);
  EXPECT_EQ(pm::procdata::RunLoadRepairs(main, 77, LoadSequence::kMainProgram), 1);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes()[0].text, "Do you want to delete the orphan diagrams now?");
  EXPECT_TRUE(DiagSlotInUse(main->dgrs[orphan]));
  // The steps after the orphan check ran: every diagram got its workspace.
  for (int i = 0; i < main->dgrslots; ++i)
    if (DiagSlotInUse(main->dgrs[i])) {
      EXPECT_NE(main->dgrs[i].ww, nullptr) << i;
    }
  pr_free();
}

// A file of the older reader (revisions below 63) gets only the arrow types.
TEST_F(LoadRepairsTest, OlderReaderFilesGetOnlyTheArrowTypes) {
  sModel* source = CleanModel();
  const int idef3 = NewDecomposition(source, source->dgrs[1].actid, 0, 1, kMethIdef3);
  sDiagr* i3 = &source->dgrs[idef3];
  const int l3 = new_link(i3, new_net(i3));
  i3->page->links[l3].lkflags = 0xF1;
  sModel* m = LoadBare(SaveBytes(source, "older.xv1"), "older.xv1");
  ASSERT_NE(m, nullptr);
  m->nacts = 1;
  EXPECT_EQ(pm::procdata::RunLoadRepairs(m, 60, LoadSequence::kMainProgram), 1);
  EXPECT_EQ(m->dgrs[idef3].page->links[l3].lkflags, 0x41);
  EXPECT_EQ(m->nacts, 1);
  EXPECT_EQ(pm::procdata::RunLoadRepairs(nullptr, 77, LoadSequence::kLibrary), 0);
}

// Every repair on a model with every table filled (the model file tests'
// rich model) and every old-revision branch: nothing is read out of
// bounds and the model still saves and loads.
TEST_F(LoadRepairsTest, RichModelSurvivesEveryRepairAndBranch) {
  for (short r : {63, 64, 66, 70, 77}) {
    SCOPED_TRACE(r);
    const std::string file = FileOf(RichModel(), r, "rich.xv1");
    for (LoadSequence seq : {LoadSequence::kLibrary, LoadSequence::kMainProgram}) {
      sModel* m = LoadBare(file, "rich_in.xv1");
      ASSERT_NE(m, nullptr);
      AnswerBoxes(IDYES);
      pm::procdata::RunLoadRepairs(m, r, seq);
      pm::procdata::RunLoadRepairs(m, 60, seq);
      set_byBoxTypes(m, 60);
      fix_dsext_nums(m);
      for (int i = 0; i < m->dgrslots; ++i) fix_dfd_labds(&m->dgrs[i]);
      pr_free();
      g_cww = gp_cww = nullptr;
      EXPECT_NE(LoadBare(SaveBytes(m, "rich_out.xv1"), "rich_again.xv1"), nullptr);
    }
  }
}

// A link and a net that no segment uses are freed by the segment repairs;
// their ids go with them instead of leaking.
TEST_F(LoadRepairsTest, LinkFreedByTheRepairsKeepsNoIds) {
  sModel* source = CleanModel();
  sDiagr* d = &source->dgrs[0];
  const int net = new_net(d);
  const int link = new_link(d, net);
  d->page->links[link].qnids[0] = Id(7);
  d->page->nets[net].qnid = Id(8);
  sModel* m = LoadWithRepairs(SaveBytes(source, "unused_link.xv1"), "unused_link.xv1");
  ASSERT_NE(m, nullptr);
  const sPage* p = m->dgrs[0].page;
  EXPECT_EQ(p->links[link].inuse, 0);
  EXPECT_EQ(p->links[link].qnids[0], nullptr);
  EXPECT_EQ(p->nets[net].qnid, nullptr);
}

// A font record that nothing uses is dropped when the fonts are packed; its
// id goes with it instead of leaking.
TEST_F(LoadRepairsTest, FontRecordDroppedByPackingKeepsNoId) {
  sModel* source = CleanModel();
  const int slot = source->fontslots;
  source->fonts = Grow(source->fonts, source->fontslots, slot + 1);
  source->fontslots = slot + 1;
  source->fonts[slot] = source->fonts[0];
  source->fonts[slot].font = nullptr;
  source->fonts[slot].logfont.lfHeight = 77;
  source->fonts[slot].qnid = Id(9);
  ++source->nfonts;
  // Saved without packing, so that the file holds the record.
  const std::string path = Path("unused_font_source.xv1");
  ASSERT_EQ(pm::procdata::SaveModelFile(source, path.c_str(), pm::procdata::kSaveWithoutPacking, 1),
            1);
  const std::string file = ReadFile(path);
  sModel* bare = LoadBare(file, "unused_font_bare.xv1");
  ASSERT_NE(bare, nullptr);
  const int before = bare->nfonts;
  sModel* m = LoadWithRepairs(file, "unused_font.xv1");
  ASSERT_NE(m, nullptr);
  EXPECT_LT(m->nfonts, before);
  for (int i = 0; i < m->fontslots; ++i)
    if (!m->fonts[i].inuse) {
      EXPECT_EQ(m->fonts[i].qnid, nullptr);
    }
}

}  // namespace
