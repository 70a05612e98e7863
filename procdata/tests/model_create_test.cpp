/*
 * Creates models and diagrams through the library and checks their starting values, how stored
 * settings override them, and how tables, page numbers, titles and change marks behave afterwards.
 * A full model is published through gp_cm and gp_modelhead, while a bare one stays outside both.
 * Settings and the new-diagram globals are inputs, so a test puts them in place before the
 * creating call.
 */
#include "procdata/core/model_create.h"

#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {
namespace {

using ModelCreateTest = LifecycleTest;

TEST_F(ModelCreateTest, NewModelHasEveryDefault) {
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(gp_modelhead, m);
  EXPECT_STREQ(m->name, "Model 1");
  EXPECT_EQ(m->ver, 73072717u);
  EXPECT_EQ(m->magic, 0xAA);
  EXPECT_EQ((std::vector<int>(m->hdrfoot, m->hdrfoot + 6)), (std::vector<int>{2, 0, 1, 3, 0, 8}));
  EXPECT_EQ(m->showactnums, 7);
  EXPECT_EQ(m->diaprefixflg, 1);
  EXPECT_EQ(m->costdps, 2);
  EXPECT_EQ(m->nextnum, 1);
  EXPECT_STREQ(m->actprefix, "A");
  EXPECT_STREQ(m->timeunits, "Days");
  EXPECT_STREQ(m->currency + kCurrencyNameOffset, "$ U.S.");
  EXPECT_EQ(m->txtclr, 255);
  EXPECT_EQ(m->actclr[2], 255);
  EXPECT_EQ(m->rval, 2.0);
  EXPECT_EQ(m->pgflags & 0x0F, 0x0C);
  EXPECT_EQ(m->author, nullptr);
  // Each pair is the used count and the allocated slots: a new model has room for 10 activities
  // and 6 diagrams but counts none of either yet.
  const std::vector<std::pair<int, int>> counts = {
      {m->nacts, m->actslots},   {m->nicoms, m->icomslots},       {m->ndgrs, m->dgrslots},
      {m->nudfs, m->udfslots},   {m->ncostctrs, m->costctrslots}, {m->nassocs, m->assocslots},
      {m->ncruds, m->crudslots}, {m->nirun, m->irunslots},        {m->nents, m->entslots}};
  const std::vector<std::pair<int, int>> expected = {{0, 10}, {0, 10}, {0, 6}, {0, 1}, {0, 10},
                                                     {0, 1},  {0, 1},  {0, 1}, {0, 1}};
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(m->assocs[0].icom, -1);
  EXPECT_EQ(m->udpcatslots, 32);
  ASSERT_NE(m->pal, nullptr);
  const BYTE first[3] = {255, 0, 0}, last[3] = {192, 192, 192}, tenth[3] = {37, 192, 37};
  EXPECT_EQ(m->pal->palNumEntries, 16);
  EXPECT_EQ(m->pal->palPalEntry[0].peRed, first[0]);
  EXPECT_EQ(m->pal->palPalEntry[9].peGreen, tenth[1]);
  EXPECT_EQ(m->pal->palPalEntry[15].peBlue, last[2]);
  EXPECT_NE(m->pal->hpal, nullptr);
  // Its first diagram, a context diagram that is its own parent.
  g_parentid = -1;
  g_parentdiagid = -1;
  const int d = new_base_diag(m, kDiagContext, 0, kMethIdef0);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(m->dgrs[0].parent, 0);
  EXPECT_EQ(m->dgrs[0].page->pgstate, 6);
  EXPECT_EQ(m->dgrs[0].page->box_fnt, m->cda_fnt);
  EXPECT_EQ(m->dgrs[0].page->hrow[0], -1);
  EXPECT_FALSE(m->mflags & kModelChanged) << "a plain context diagram does not mark the model";
}

TEST_F(ModelCreateTest, BareModelHasDefaultsPaletteAndFontsButNoTables) {
  sModel* bare = new_bare_model(3);
  EXPECT_EQ(gp_cm, nullptr);
  EXPECT_EQ(gp_modelhead, nullptr);
  EXPECT_STREQ(bare->name, "Model 3");
  EXPECT_EQ(bare->magic, 0);
  EXPECT_EQ(bare->meth, 0);
  EXPECT_EQ(bare->showactnums, 7);
  EXPECT_EQ(bare->acts, nullptr);
  EXPECT_EQ(bare->actslots, 0);
  EXPECT_EQ(bare->catsets[0], nullptr);
  EXPECT_EQ(bare->nfonts, 4);
  ASSERT_NE(bare->pal, nullptr);
  // The bare model is not in the global list, so the test must free it itself; null means no
  // further model follows it.
  EXPECT_EQ(free_model(bare), nullptr);
}

TEST_F(ModelCreateTest, SettingsReplaceDefaults) {
  WriteDefaultSectProfileInt("showactivitynumbs", 3);
  // Only two of the six fields are given. The other four become 0 and do not keep the defaults 1,
  // 3, 0, 8 of their positions.
  WriteDefaultSectProfileString("HdrFootFields", "5 4");
  WriteDefaultSectProfileString("AuthorName", "Ann");
  WriteDefaultSectProfileInt("renumacts", 1);
  new_base_model(7, kMethDfd, 0);
  EXPECT_EQ(gp_cm->showactnums, 3);
  EXPECT_EQ((std::vector<int>(gp_cm->hdrfoot, gp_cm->hdrfoot + 6)),
            (std::vector<int>{5, 4, 0, 0, 0, 0}));
  EXPECT_STREQ(gp_cm->author, "Ann");
  EXPECT_STREQ(gp_cm->name, "Model 7");
  EXPECT_TRUE(gp_cm->mflags & kModelRenumberActs);
  EXPECT_EQ(gp_cm->meth, kMethDfd);
  save_model_defaults(gp_cm);
  EXPECT_EQ(GetDefaultSectProfileString("HdrFootFields", ""), "5 4 0 0 0 0");
  // The setting went in as 1 and is written back as 2, so saving stores its own value for the flag
  // and not the number once read.
  EXPECT_EQ(GetDefaultSectProfileInt("renumacts", 0), 2);
}

TEST_F(ModelCreateTest, ScaleFractionOfAZoom) {
  // Both fractions express the same zoom: 50 percent gives 1/2 and 11/22, 200 percent gives 2/1
  // and 12/6. A percent of 0 counts as 100, which keeps zero out of both fractions.
  const struct {
    int percent, num, den, fnum, fden;
  } cases[] = {{100, 1, 1, 11, 11}, {50, 1, 2, 11, 22}, {200, 2, 1, 12, 6}, {0, 1, 1, 11, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    _sCww ww{};
    set_scl(&ww, c.percent);
    EXPECT_EQ(ww.sclnum, c.num);
    EXPECT_EQ(ww.sclden, c.den);
    EXPECT_EQ(ww.fsclnum, c.fnum);
    EXPECT_EQ(ww.fsclden, c.fden);
  }
}

TEST_F(ModelCreateTest, SeventhDiagramGrowsTheTableAndRepointsWorkspaces) {
  sModel* m = NewModel();
  new_activ(m);
  const int api = new_api_diag(m, kDiagDecomposition, 0, kMethIdef0);
  ASSERT_NE(m->dgrs[api].ww, nullptr);
  EXPECT_EQ(m->dgrs[api].ww->dgrid, api);
  for (int i = m->ndgrs; i < 6; ++i) NewDecomposition(m, 0, 0);
  EXPECT_EQ(m->dgrslots, 6);
  const int seventh = NewDecomposition(m, 0, 0);
  EXPECT_EQ(seventh, 6);
  EXPECT_EQ(m->dgrslots, 10);
  // The workspace keeps its own pointer to the diagram table. Growing from 6 to 10 slots may move
  // the table, so that pointer has to be renewed or it would dangle.
  EXPECT_EQ(m->dgrs[api].ww->dgrs, m->dgrs);
  EXPECT_TRUE(m->mflags & kModelChanged);
}

TEST_F(ModelCreateTest, Idef3PagesUnderOneActivityAreNumberedFromOne) {
  sModel* m = NewModel(kMethIdef3);
  new_activ(m);
  const int a = NewDecomposition(m, 0, 0, 0, kMethIdef3);
  const int b = NewDecomposition(m, 0, 0, 1, kMethIdef3);
  const int c = NewDecomposition(m, 0, 0, 1, kMethIdef3);
  EXPECT_EQ(m->dgrs[a].page->seq, 1);
  EXPECT_EQ(m->dgrs[b].page->seq, 2);
  EXPECT_EQ(m->dgrs[c].page->seq, 3);
  // Removing page 2 leaves 1 and 3 in use; the next page fills the gap with 2 instead of
  // continuing at 4.
  del_diagri(m, b);
  const int d = NewDecomposition(m, 0, 0, 1, kMethIdef3);
  EXPECT_EQ(m->dgrs[d].page->seq, 2);
}

TEST_F(ModelCreateTest, TitleIsKeptOnlyWhereTheActivityNameCannotServe) {
  sModel* m = NewModel();
  const int named = new_activ(m);
  m->acts[named].name = pm::procdata::DupText("Assemble");
  const int unnamed = new_activ(m);
  // The pending title is a heap copy held in a global. Creating a diagram clears the global
  // whether the title is kept or not, so it is set again before the second diagram.
  gs_newdiagname = pm::procdata::DupText("Own title");
  const int d1 = NewDecomposition(m, named, 0);
  EXPECT_EQ(m->dgrs[d1].title, nullptr);
  EXPECT_EQ(gs_newdiagname, nullptr);
  gs_newdiagname = pm::procdata::DupText("Own title");
  gs_newdiagno = pm::procdata::DupText("A0");
  const int d2 = NewDecomposition(m, unnamed, 0);
  EXPECT_STREQ(m->dgrs[d2].title, "Own title");
  EXPECT_STREQ(m->dgrs[d2].dgrno, "A0");
  EXPECT_EQ(gs_newdiagname, nullptr);
}

TEST_F(ModelCreateTest, ChangeMarksKeepTheFirstDate) {
  sModel* m = NewModel();
  dirty_mod(m);
  // A planted old date makes an overwrite visible: the model is already marked, so the second call
  // must leave 1999 alone.
  m->revised = {1999, 1, 2};
  dirty_mod(m);
  EXPECT_EQ(m->revised.year, 1999);
  dirty_dgr_graphic(m, 0);
  EXPECT_EQ(m->dgrs[0].inuse & (kDiagChanged | kDiagDrawingChanged),
            kDiagChanged | kDiagDrawingChanged);
  // Indexes below and beyond the table must be ignored; the test passes here simply by surviving
  // both calls.
  dirty_dgr(m, -1);
  dirty_dgr(m, 99);
  // The first argument lands in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 0x030201.
  EXPECT_EQ(mk_pe(1, 2, 3), 0x030201u);
}

}  // namespace
}  // namespace pm::test
