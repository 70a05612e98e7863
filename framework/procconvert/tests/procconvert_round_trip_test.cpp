// The round trip: a model's records become a framework model and are
// restored into new records; a canonical form of both, keyed by repository
// id, compares equal after the normalisations the conversion makes. The
// restored model is then saved as a model file and read back.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "framework/procconvert/tests/procconvert_fixture.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_model.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/startup.h"
#include "samples/sample_model.h"

namespace procconvert_test {
namespace {

using Canon = std::map<std::string, std::string>;

std::string Id(const PtUCObjectId* id) {
  return id != nullptr ? pm::procdata::FormatUCId(*id) : "(none)";
}

// Normalisation: "" and null are the same text.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Every record of the kinds compared gets a repository id of its own, so
// that the canonical form can be keyed by it.
void GiveIds(sModel* m) {
  DWORD next = 1;
  const BYTE guid[16] = {0x5A, 1, 2, 3};
  auto give = [&](PtUCObjectId*& id) {
    if (id == nullptr) id = new PtUCObjectId(guid, next++);
  };
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse) give(m->act_ids[i]);
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse) give(m->icom_ids[i]);
  for (int i = 0; i < m->udfslots; ++i)
    if (m->udfs[i].type != 0) give(m->udfs[i].qnid);
  for (int i = 0; i < m->costctrslots; ++i)
    if (m->costctrs[i].inuse) give(m->costctrs[i].qnid);
  for (int i = 0; i < m->fontslots; ++i)
    if (m->fonts[i].inuse) give(m->fonts[i].qnid);
  for (int d = 0; d < m->dgrslots; ++d) {
    sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || p == nullptr) continue;
    give(p->qnid);
    for (int b = 0; b < p->dabslots; ++b)
      if (p->dabs[b].inuse) give(p->dabs[b].qnid);
  }
}

std::string ActivityId(const sModel* m, int index) {
  if (index < 0 || index >= m->actslots) return "(none)";
  return Id(m->act_ids[index]);
}

Canon CanonicalForm(const sModel* m) {
  Canon c;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    std::ostringstream s;
    // Normalisations: a kind-1 data store restores as kind 4; only an
    // activity (kind 0) carries its frequency and duration.
    const int kind = a.kind == 1 ? 4 : a.kind;
    s << Text(a.name) << "|" << kind << "|" << Text(a.defn) << "|" << Text(a.source);
    if (kind == 0)
      s << "|" << a.aval0 << "|" << a.aval1 << "|" << a.ncosts;
    else if (kind != 0)
      s << "|" << a.num;
    c["activity " + Id(m->act_ids[i])] = s.str();
  }
  for (int i = 0; i < m->icomslots; ++i) {
    const sIcom& r = m->icoms[i];
    if (!r.inuse) continue;
    c["arrow " + Id(m->icom_ids[i])] =
        Text(r.name) + "|" + Text(r.defn) + "|" + std::to_string(r.nudis);
  }
  for (int i = 0; i < m->udfslots; ++i) {
    const sUdf& u = m->udfs[i];
    if (u.type == 0) continue;
    std::ostringstream s;
    s << Text(u.name) << "|" << int{u.type} << "|" << int{u.fmt};
    if (u.list != nullptr && (u.type == 8 || u.type == 10))
      for (int v = 0; v < u.list->n; ++v) s << "|" << Text(static_cast<char**>(u.list->vals)[v]);
    c["udp " + Id(u.qnid)] = s.str();
  }
  for (int i = 0; i < m->costctrslots; ++i)
    if (m->costctrs[i].inuse)
      c["cost centre " + Id(m->costctrs[i].qnid)] = Text(m->costctrs[i].name);
  for (int i = 0; i < m->fontslots; ++i)
    if (m->fonts[i].inuse)
      c["font " + Id(m->fonts[i].qnid)] =
          std::to_string(m->fonts[i].ptsize) + "|" + m->fonts[i].logfont.lfFaceName;
  for (int d = 0; d < m->dgrslots; ++d) {
    const sDiagr& g = m->dgrs[d];
    const sPage* p = g.page;
    if (!DiagSlotInUse(g) || p == nullptr) continue;
    std::ostringstream s;
    // Normalisation: free slots dropped, so counts of records in use.
    int links = 0, hsegs = 0, vsegs = 0, nets = 0;
    for (int i = 0; i < p->linkslots; ++i) links += p->links[i].inuse ? 1 : 0;
    for (int i = 0; i < p->hsegslots; ++i) hsegs += p->hsegs[i].live ? 1 : 0;
    for (int i = 0; i < p->vsegslots; ++i) vsegs += p->vsegs[i].live ? 1 : 0;
    for (int i = 0; i < p->netslots; ++i) nets += p->nets[i].inuse ? 1 : 0;
    s << Text(g.title) << "|" << Text(g.dgrno) << "|" << int{g.meth} << "|" << g.kind << "|"
      << ActivityId(m, g.actid) << "|" << links << "|" << hsegs << "|" << vsegs << "|" << nets;
    const std::string page = Id(p->qnid);
    c["diagram " + page] = s.str();
    // Segments, in any order, with the activities at their ends by id.
    // Normalisation: end codes are recomputed by the restore from what the
    // ends are connected to (their own tests check them), so they are left
    // out here.
    std::multiset<std::string> segments;
    auto add = [&](char kind, int fixed, int a, int b, int aux, int src, int snk, int srcAct,
                   int snkAct, int labd) {
      std::ostringstream t;
      (void)src;
      (void)snk;
      t << kind << fixed << ":" << a << "-" << b << " aux " << aux << " ends "
        << ActivityId(m, srcAct) << "," << ActivityId(m, snkAct) << " labd " << labd;
      segments.insert(t.str());
    };
    for (int i = 0; i < p->hsegslots; ++i)
      if (p->hsegs[i].live) {
        const sHseg& h = p->hsegs[i];
        add('h', h.y, h.x1, h.x2, h.aux, h.src_conn, h.snk_conn, h.src_actid, h.snk_actid, h.labd);
      }
    for (int i = 0; i < p->vsegslots; ++i)
      if (p->vsegs[i].live) {
        const sVseg& v = p->vsegs[i];
        add('v', v.x, v.y1, v.y2, v.aux, v.src_conn, v.snk_conn, v.src_actid, v.snk_actid, v.labd);
      }
    int at = 0;
    for (const std::string& segment : segments)
      c["segment " + page + " " + std::to_string(at++)] = segment;
    for (int b = 0; b < p->dabslots; ++b) {
      const sDab& x = p->dabs[b];
      if (!x.inuse) continue;
      std::ostringstream box;
      box << x.rect[0] << "," << x.rect[1] << "," << x.rect[2] << "," << x.rect[3] << "|"
          << ActivityId(m, x.actid) << "|" << x.boxnum;
      c["box " + page + " " + Id(x.qnid)] = box.str();
    }
  }
  return c;
}

void ExpectSame(const Canon& before, const Canon& after) {
  for (const auto& [key, value] : before) {
    auto it = after.find(key);
    if (it == after.end()) {
      ADD_FAILURE() << "lost: " << key << " = " << value;
      continue;
    }
    EXPECT_EQ(it->second, value) << key;
  }
  for (const auto& [key, value] : after)
    if (before.find(key) == before.end()) ADD_FAILURE() << "new: " << key << " = " << value;
}

class RoundTripTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    pm::procdata::InstallHeapHooks();
    ASSERT_EQ(NGInit1(), 1);
  }
  void TearDown() override {
    NGUnInit1();
    ConvertTest::TearDown();
  }
  // records -> framework -> records; null on a failure.
  static sModel* RoundTrip(sModel* m) {
    xvDataExtractor x(m, 1);
    if (x.BuildModel() != xvDataExtractor::Success) return nullptr;
    MBModel* model = x.AdoptModel();
    sModel* restored = nullptr;
    {
      xvModelRestore restore(model);
      if (restore.RestoreFromCore() == KWTTrue) restored = restore.AdoptModel();
    }
    model->Expunge(KWTFalse);
    return restored;
  }
};

TEST_F(RoundTripTest, TheSampleModelComesBackWholeAndSavesAsAModelFile) {
  const std::string path = (pm::test::TempDir() / "round-trip-sample.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  std::string name = path;
  sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(m, nullptr);
  GiveIds(m);
  const Canon before = CanonicalForm(m);
  // Every diagram and box of the sample is compared.
  auto kinds = [&before](const std::string& kind) {
    std::size_t n = 0;
    for (const auto& entry : before) n += entry.first.rfind(kind, 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(kinds("diagram "), static_cast<std::size_t>(pm::samples::kSampleDiagramCount));
  EXPECT_EQ(kinds("box "), 1u + 3 + 2 + 2);
  EXPECT_EQ(kinds("udp "), 3u);
  sModel* restored = RoundTrip(m);
  ASSERT_NE(restored, nullptr);
  {
    SCOPED_TRACE("restored");
    ExpectSame(before, CanonicalForm(restored));
  }
  const std::string saved = (pm::test::TempDir() / "round-trip-restored.xv1").string();
  ASSERT_EQ(pm::procdata::SaveModelFile(restored, saved.c_str(), pm::procdata::kSaveCopy, 0), 1);
  std::string savedName = saved;
  sModel* reread = pm::procdata::LoadModelFile(savedName.data(), 0);
  ASSERT_NE(reread, nullptr);
  {
    SCOPED_TRACE("read back from its file");
    ExpectSame(before, CanonicalForm(reread));
  }
  free_model(reread);
  free_model(restored);
  free_model(m);
}

}  // namespace
}  // namespace procconvert_test
