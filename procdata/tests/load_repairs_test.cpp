#include "procdata/core/load_repairs.h"

#include <gtest/gtest.h>

#include <string>

#include "procdata/core/model_file.h"
#include "procdata/core/number_texts.h"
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
    return ReadFile(path);
  }
  // The file bytes of m in the layout of revision r (77: the library's writer).
  std::string FileOf(sModel* m, short r, const std::string& name) {
    if (r == 77) return SaveBytes(m, name);
    return OldModelWriter(r).File(m);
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
    pm::procdata::ResetModelFileSeams();
    pm::procdata::SetSaveDateSource(&pm::test::FixedToday);
    sModel* repaired = LoadWithRepairs(file, "repaired.xv1");
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(repaired, nullptr);
    const std::string repaired_bytes = SaveBytes(repaired, "out_repaired.xv1");
    EXPECT_EQ(FirstDifference(repaired_bytes, SaveBytes(bare, "out_bare.xv1")), "");
    if (r == 77) EXPECT_EQ(FirstDifference(repaired_bytes, file), "");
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
    sModel* m = LoadWithRepairs(FileOf(source, c.revision, "ids.xv1"), "ids.xv1");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->act_ids[1] != nullptr, c.keeps_ids);
    EXPECT_EQ(m->qnid2 != nullptr, c.keeps_ids);
    EXPECT_EQ(m->qnid_word, 0u);
  }
}

TEST_F(LoadRepairsTest, FreeSlotsAreZeroedAndInUseCountsRecounted) {
  sModel* source = CleanModel();
  const int gone = new_activ(source);
  source->acts[gone].name = Text("Gone");
  zq_del_activ(source, gone);
  source->nacts = 1;  // wrong in the file: three are in use
  sModel* m = LoadBare(SaveBytes(source, "counts.xv1"), "counts.xv1");
  ASSERT_NE(m, nullptr);
  m->acts[gone].num = 77;  // data left in a free slot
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

}  // namespace
