/*
 * Checks how files of revisions 63 to 76 load: the source model is written with OldModelWriter,
 * read back from a temporary file and compared with what that revision could store. A field the
 * revision lacks is expected to hold the value that loading puts in for it. One parameterized test
 * walks the borders between layouts; plain tests cover the source kind, sources that are switched
 * off and revisions the reader turns down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "procdata/core/model_file.h"
#include "procdata/tests/model_file_fixture.h"
#include "procdata/tests/model_file_old_writer.h"

namespace {

using pm::test::OldModelWriter;
using pm::test::WriteTempFile;

// The parameter is the revision. GetParam may be called in TEST_P bodies only; the TEST_F tests
// share the helpers and name their revisions themselves.
class OldRevisionTest : public pm::test::ModelFileTest,
                        public ::testing::WithParamInterface<short> {
 protected:
  // The rich model with what the older layouts show: draw styles without
  // bit 3, an entity name with a line break, ids on a ruler and on a free
  // association slot.
  sModel* Source() {
    sModel* m = RichModel();
    m->pgflags = 0x04;
    m->pgflags4 = 0x04;
    sPage* p = m->dgrs[0].page;
    p->pgflags = 0x04;
    p->dabs[0].drawstyle = 0x04;
    farzfree(m->ents[2].name);
    m->ents[2].name = Text("Cust\r\nomer");
    // Id hands back an object the unique_ptr must free, so its value is copied into a local that
    // outlives the loop and can be given to several rulers.
    PtUCObjectId ruler_id(*std::unique_ptr<PtUCObjectId>(Id(110)));
    for (int i = 0; i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].page && m->dgrs[i].page->ruler)
        m->dgrs[i].page->ruler->SetQuillonId(&ruler_id);  // copied
    return m;
  }
  sModel* WriteAndLoad(const sModel* m, short revision, const std::string& name = "old.xv1") {
    const std::string bytes = OldModelWriter(revision).File(m);
    return Load(WriteTempFile(name, bytes).string());
  }
  // The first match in slot order, as a pointer into the model's own array, or null; kind -99
  // accepts every kind.
  static const sDiagr* Find(const sModel* m, BYTE meth, int kind = -99) {
    for (int i = 0; i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == meth &&
          (kind == -99 || m->dgrs[i].kind == kind))
        return &m->dgrs[i];
    return nullptr;
  }
};

TEST_P(OldRevisionTest, ReadsAsTheLayoutOfItsRevisionSays) {
  const short r = GetParam();
  sModel* source = Source();
  // A free slot with an id (freeing a model releases ids of used slots only).
  source->assoc_ids[1] = Id(120);
  sModel* m = WriteAndLoad(source, r);
  // Released before the first ASSERT, because a failing ASSERT returns from the test at once and
  // the id would leak.
  release_qnid(&source->assoc_ids[1]);
  ASSERT_NE(m, nullptr);
  const sPage* ctx = m->dgrs[0].page;
  const sDiagr* org = Find(m, kMethOrgChart, kDiagNodeTree);
  const sDiagr* lanes = Find(m, kMethSwimLane);
  ASSERT_NE(org, nullptr);
  ASSERT_NE(lanes, nullptr);
  // Identifiers exist from revision 71 on; older files hold old words.
  EXPECT_EQ(m->qnid2 != nullptr, r >= 71);
  EXPECT_EQ(m->icom_ids[0] != nullptr, r >= 71);
  EXPECT_EQ(ctx->dabs[0].qnid != nullptr, r >= 71);
  EXPECT_EQ(m->pal->qnid != nullptr, r >= 71);
  EXPECT_EQ(m->assoc_ids[1], nullptr) << "a free slot keeps no id";
  // Revision 64: draw styles, picture fields and colours of org-chart boxes.
  if (r < 64) {
    // The writer stores none of these fields below 64, so the expected values are set on loading
    // and do not come from the 0x04 styles of the source.
    EXPECT_EQ(m->rval, 2.0);
    EXPECT_EQ(m->pgflags, 0x0C);
    EXPECT_EQ(m->pgflags4, 0x0C);
    EXPECT_EQ(m->pgshow, 1);
    EXPECT_EQ(m->dgrcnt_a[5], 0);
    EXPECT_EQ(ctx->rval, 2.0);
    EXPECT_EQ(ctx->pgflags, 0x0C);
    EXPECT_EQ(org->page->pgflags, 0x02);
    EXPECT_EQ(ctx->dabs[0].bmpjust, 1);
    EXPECT_EQ(ctx->dabs[0].bmp, 0);
    EXPECT_EQ(org->page->ntree->boxes[0].clr[1], 255);
    EXPECT_EQ(org->page->ntree->bmphgt, 0);
  } else {
    EXPECT_EQ(m->dgrcnt_a[5], 5);
    // At 64 the stored 0x04 gains bit 3 (0x04 | 0x08 = 0x0C); from 68 on it comes back as written.
    EXPECT_EQ(m->pgflags, r < 68 ? 0x0C : 0x04);
    EXPECT_EQ(ctx->pgflags, r < 68 ? 0x0C : 0x04);
    EXPECT_EQ(ctx->dabs[0].drawstyle, r < 68 ? 0x0C : 0x04);
    EXPECT_EQ(ctx->dabs[0].bmp, 3);
    EXPECT_EQ(org->page->ntree->boxes[0].clr[1], 1);
    EXPECT_EQ(org->page->ntree->bmphgt, 12);
  }
  // Revision 69: the data model.
  const sEnt& order = m->ents[0];
  const sEnt& customer = m->ents[2];
  ASSERT_NE(order.tvid, nullptr);
  if (r < 69) {
    EXPECT_EQ(m->tvsrctype, 1) << "mflags bit 5 is set";
    EXPECT_EQ(m->nextrecs, 0);
    EXPECT_EQ(order.tvsrc, -1);
    EXPECT_EQ(order.generated, 1);
    EXPECT_EQ(customer.xvonly, 1);
    // Bit 31 carries xvonly in the packed old word; it sets the flag and also stays in the loaded
    // number.
    EXPECT_EQ(customer.tvid->GetNumber(), 83u | 0x80000000u);
    EXPECT_EQ(m->atts[0].datatype, nullptr);
  } else {
    EXPECT_EQ(order.tvsrc, 0);
    EXPECT_EQ(order.tvid->GetNumber(), 82u);
    EXPECT_STREQ(m->extrecs[0].name, "Data model");
    EXPECT_STREQ(m->atts[0].datatype, "INTEGER");
    EXPECT_EQ(m->atts[0].tvid->GetNumber(), 84u);
  }
  EXPECT_EQ(m->atts[0].ent, 0);
  // Names of data-model objects lose their line breaks before revision 71.
  EXPECT_STREQ(customer.name, r < 71 ? "Cust omer" : "Cust\r\nomer");
  // Revisions 73 and 74: ruler and org-chart ids.
  ASSERT_NE(lanes->page->ruler, nullptr);
  EXPECT_EQ(lanes->page->ruler->GetQuillonId() != nullptr, r >= 73);
  EXPECT_EQ(org->page->ntree->boxes[0].qnid != nullptr, r >= 74);
  EXPECT_EQ(org->page->ntree->rows[0].qnid != nullptr, r >= 74);
  // Revision 76: lane records; older files name the lane's list value.
  for (int i = 0; i < 2; ++i) {
    // Below 76 the writer stores just the list index, 0 or 1 here, in the place of icom; loading
    // must build the value record from it and leave icom at -1.
    const sNet& n = lanes->page->nets[i];
    ASSERT_NE(n.lane_udi, nullptr) << i;
    EXPECT_EQ(n.lane_udi->udf, 1);
    EXPECT_EQ(n.lane_udi->val.sel.one, i);
    EXPECT_EQ(n.lane_udi->val.sel.count, 1);
    EXPECT_EQ(n.icom, -1);
  }
  EXPECT_EQ(lanes->page->nets[0].lane_udi->qnid != nullptr, r >= 76);
  // Revision 77: the further model text and the branch log.
  EXPECT_EQ(m->defnote, nullptr);
  EXPECT_EQ(m->nbrlog, 0);
  // The same everywhere.
  EXPECT_STREQ(m->udpcat_names[32], "Category 32");
  EXPECT_EQ(ctx->notes[1].text, kNoteViewpoint);
  EXPECT_STREQ(static_cast<char**>(m->udfs[1].list->vals)[1], "green");
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
}

INSTANTIATE_TEST_SUITE_P(Revisions, OldRevisionTest,
                         ::testing::Values<short>(63, 64, 68, 69, 70, 71, 73, 74, 75, 76),
                         [](const auto& info) { return "r" + std::to_string(info.param); });

TEST_F(OldRevisionTest, Revision68GetsItsSourceKindFromTheDataModelBit) {
  sModel* m = Source();
  EXPECT_EQ(WriteAndLoad(m, 68, "with.xv1")->tvsrctype, 1);
  // Cleared after the first load: revision 68 has no tvsrctype field, so it must now give 0 and
  // not the 7 set below, while 69 stores the 7.
  m->mflags &= ~kModelDataModelLink;
  m->tvsrctype = 7;
  EXPECT_EQ(WriteAndLoad(m, 68, "without.xv1")->tvsrctype, 0);
  EXPECT_EQ(WriteAndLoad(m, 69, "stored.xv1")->tvsrctype, 7);
}

TEST_F(OldRevisionTest, SourcesSwitchedOffAreKeptUpTo75AndDroppedFrom76) {
  sModel* m = Source();
  m->extrecs_on = 0;
  sModel* r75 = WriteAndLoad(m, 75, "r75.xv1");
  ASSERT_NE(r75, nullptr);
  EXPECT_EQ(r75->nextrecs, 1);
  EXPECT_STREQ(r75->extrecs[0].name, "Data model");
  sModel* r76 = WriteAndLoad(m, 76, "r76.xv1");
  ASSERT_NE(r76, nullptr);
  EXPECT_EQ(r76->nextrecs, 0);
  EXPECT_EQ(r76->extrecs, nullptr);
  // The entity records of this file still carry source 0, so the -1 has to come from loading.
  EXPECT_EQ(r76->ents[0].tvsrc, -1) << "no entity names a source that is gone";
  ASSERT_EQ(Save(m, Path("r77.xv1")), 1);
  sModel* r77 = Load(Path("r77.xv1"));
  ASSERT_NE(r77, nullptr);
  EXPECT_EQ(r77->nextrecs, 0);
  EXPECT_EQ(r77->extrecs_on, 0);
}

TEST_F(OldRevisionTest, RevisionsOutsideTheReaderAreRefused) {
  sModel* m = Source();
  // The header says 63 both times; rdf_model takes the revision as an argument, and these two lie
  // just below 63 and just above 77.
  for (short r : {62, 78}) {
    const std::string bytes = OldModelWriter(63).File(m);
    std::string p = WriteTempFile("x.xv1", bytes).string();
    HANDLE file =
        CreateFile(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFilePointer(file, 8, nullptr, FILE_BEGIN);
    // Zero-filled, so that free_model meets null pointers and zero counts after a refused read.
    sModel* blank = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
    EXPECT_EQ(rdf_model(file, blank, r), 0) << r;
    CloseHandle(file);
    free_model(blank);
  }
}

}  // namespace
