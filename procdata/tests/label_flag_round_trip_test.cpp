// Label flag 0x08 through the program's save and the library's reader: an
// arrow label placed by hand on an ordinary page and the lanes of a
// swim-lane page are saved with the flag as the model holds it, read back
// field by field unchanged, and the program's open (with its repairs after
// loading) keeps the flag, the label where the user put it and the lanes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procdata/core/model_open.h"
#include "procdata/testing/model_fields.h"
#include "procdata/tests/model_file_fixture.h"
#include "samples/sample_model.h"

namespace {

using pm::testing::FieldDifferences;
using pm::testing::FieldsOf;
using pm::testing::ReadModelFields;

class LabelFlagRoundTripTest : public pm::test::ModelFileTest {
 public:
  // The rich sample with its first named arrow label on an IDEF0 page placed
  // by hand (and hittable), as the arrow label code leaves it; answers the
  // diagram and net through d and n.
  sModel* SampleWithAHandPlacedLabel(int* d, int* n) {
    const std::string sample = Path("sample.xv1");
    if (!pm::samples::WriteRichSampleModel(sample)) return nullptr;
    sModel* m = Load(sample);
    for (int i = 0; m && i < m->dgrslots; ++i) {
      sPage* p = m->dgrs[i].page;
      if (!DiagSlotInUse(m->dgrs[i]) || m->dgrs[i].meth != kMethIdef0 || !p || !p->nets) continue;
      for (int k = 0; k < p->netslots; ++k) {
        sNet& net = p->nets[k];
        if (!net.inuse || net.icom < 0 || net.lab_rect[2] == 0) continue;
        net.labflags =
            static_cast<BYTE>((net.labflags & 0x03 ? net.labflags & 0x03 : 0x01) | 0x08 | 0x10);
        *d = i;
        *n = k;
        return m;
      }
    }
    return nullptr;
  }
  // The fixture's rich model as saved and opened, and its swim-lane page,
  // whose lanes come from a UDP; answers the diagram and its first lane
  // through d and n.
  sModel* ModelWithLanes(int* d, int* n) {
    const std::string rich = Path("rich.xv1");
    if (Save(RichModel(), rich) != 1) return nullptr;
    sModel* m = Load(rich);
    for (int i = 0; m && i < m->dgrslots; ++i) {
      const sPage* p = m->dgrs[i].page;
      if (!DiagSlotInUse(m->dgrs[i]) || !p || !PageHasLanes(*p)) continue;
      *d = i;
      *n = 0;
      return m;
    }
    return nullptr;
  }
};

TEST_F(LabelFlagRoundTripTest, TheFlagReadsBackAsSavedAndTheOpenKeepsItsMeaning) {
  struct Case {
    const char* name;
    sModel* (LabelFlagRoundTripTest::*make)(int*, int*);
    bool lane;
  };
  const Case cases[] = {
      {"an arrow label placed by hand on an IDEF0 page",
       &LabelFlagRoundTripTest::SampleWithAHandPlacedLabel, false},
      {"a lane of a swim-lane page", &LabelFlagRoundTripTest::ModelWithLanes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int d = -1, n = -1;
    sModel* m = (this->*c.make)(&d, &n);
    ASSERT_NE(m, nullptr);
    const sNet held = m->dgrs[d].page->nets[n];
    ASSERT_EQ(held.labflags & 0x08, 0x08);
    ASSERT_EQ(IsSwimLaneLabel(*m->dgrs[d].page, held), c.lane);
    ASSERT_EQ(IsLabelPlacedByHand(*m->dgrs[d].page, held), !c.lane);
    const auto fields = FieldsOf(*m);
    const std::string path = Path(c.lane ? "lanes.xv1" : "by_hand.xv1");
    ASSERT_EQ(Save(m, path), 1);
    std::string error;
    const auto read = ReadModelFields(path, &error);
    ASSERT_FALSE(read.empty()) << error;
    // What the save itself changes: the file's name and the revision date.
    const std::vector<pm::testing::FieldAllowance> saving = {
        {"model\\.filename", "the model takes the name it is saved under"},
        {"model\\.revised", "the save stamps today's date"},
    };
    EXPECT_EQ(FieldDifferences(fields, read, saving), std::vector<std::string>{});

    // The program's open: the net is the same, the label where it was.
    std::string name = path;
    sModel* opened = pm::procdata::LoadModelFile(name.data(), 0);
    ASSERT_NE(opened, nullptr);
    const sPage* p = opened->dgrs[d].page;
    ASSERT_NE(p, nullptr);
    ASSERT_LT(n, p->netslots);
    const sNet& back = p->nets[n];
    EXPECT_NE(back.inuse, 0);
    EXPECT_EQ(back.labflags, held.labflags);
    EXPECT_EQ(back.icom, held.icom);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.lab_rect[i], held.lab_rect[i]) << i;
    EXPECT_EQ(back.zag_ax, held.zag_ax);
    EXPECT_EQ(back.zag_ay, held.zag_ay);
    EXPECT_EQ(IsSwimLaneLabel(*p, back), c.lane);
    EXPECT_EQ(IsLabelPlacedByHand(*p, back), !c.lane);
    if (c.lane) {
      ASSERT_NE(back.lane_udi, nullptr);
      EXPECT_EQ(back.lane_udi->val.sel.one, held.lane_udi->val.sel.one);
    }
    free_model(opened);
  }
}

}  // namespace
