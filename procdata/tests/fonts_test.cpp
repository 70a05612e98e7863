/*
 * Checks the path of a font from its setting text to a record in a model's font table and on to
 * the fields that refer to it by index. str_to_logfont parses the text, ini_to_font finds or adds
 * a record, and pack_fonts later merges, frees and moves records. Because packing can move
 * records, an index taken before it may be stale afterwards, so the tests read the referring
 * fields again.
 */
#include "procdata/core/fonts.h"

#include <cstring>

#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {
namespace {

using FontTest = LifecycleTest;

TEST_F(FontTest, HeightsGiveRoundedPointSizes) {
  const struct {
    const char* text;
    int ptsize;
  } cases[] = {{"-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial", 100},
               {"-24 0 0 0 400 0 0 0 0 3 2 1 34 180 'Arial", 180},
               {"-11 0 0 0 400 0 0 0 0 3 2 1 49 80 'Courier New", 80},
               {"-16 0 0 0 700 1 0 0 0 3 2 1 34 120 'Arial", 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LOGFONT lf{};
    EXPECT_EQ(str_to_logfont(c.text, &lf), c.ptsize);
  }
}

TEST_F(FontTest, TextFieldsAndFaceNameAreRead) {
  LOGFONT lf{};
  str_to_logfont("-13 2 900 900 700 1 1 1 255 3 2 1 34 100 'Courier New", &lf);
  EXPECT_EQ(lf.lfWidth, 2);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfCharSet, 255);
  EXPECT_EQ(lf.lfPitchAndFamily, 34);
  EXPECT_STREQ(lf.lfFaceName, "Courier New");
  // The structure still holds "Courier New" from the call above, so an empty name shows that the
  // parser clears the field.
  str_to_logfont("-13 0 0 0 400 0 0 0 0 3 2 1 34 100 Arial", &lf);
  EXPECT_STREQ(lf.lfFaceName, "") << "no apostrophe, no face name";
  // lfFaceName has 32 places, the last for the terminator, so 31 of the 61 characters remain.
  str_to_logfont(("-13 'A" + std::string(60, 'x')).c_str(), &lf);
  EXPECT_EQ(std::strlen(lf.lfFaceName), 31u) << "a long face name is cut, never overruns";
}

TEST_F(FontTest, IniToFontTwiceGivesOneRecord) {
  sModel* m = NewModel();
  const int before = m->nfonts;
  const int a = ini_to_font(m, "somekey", "-20 0 0 0 400 0 0 0 0 3 2 1 34 150 'Tahoma");
  const int b = ini_to_font(m, "somekey", "-20 0 0 0 400 0 0 0 0 3 2 1 34 150 'Tahoma");
  EXPECT_EQ(a, b);
  EXPECT_EQ(m->nfonts, before + 1);
  EXPECT_EQ(m->fonts[a].ptsize, 150);
}

TEST_F(FontTest, ClosingApostropheIsDroppedAndTheSettingRewritten) {
  // Has to be written before NewModel, which reads the setting for the box-name font.
  WriteDefaultSectProfileString("bdstpid", "-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Verdana'");
  sModel* m = NewModel();
  EXPECT_STREQ(m->fonts[m->bds_fnt].logfont.lfFaceName, "Verdana");
  EXPECT_EQ(GetDefaultSectProfileString("bdstpid", ""),
            "-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Verdana");
}

TEST_F(FontTest, NewModelHoldsFourDistinctRecords) {
  sModel* m = NewModel();
  EXPECT_EQ(m->nfonts, 4);
  EXPECT_EQ(m->fontslots, 4);
  EXPECT_EQ(m->cda_fnt, m->bds_fnt);
  EXPECT_NE(m->bds90_fnt, m->bds_fnt);
  EXPECT_EQ(m->fonts[m->bds90_fnt].logfont.lfEscapement, 900);
}

TEST_F(FontTest, PackMergesEqualRecordsAndReferencesFollow) {
  sModel* m = NewModel();
  // A copy of the box-name font at a new index, used by one page field and a note.
  const int dup = ini_to_font(m, "x", "-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'arial");
  ASSERT_NE(dup, m->bds_fnt) << "face names differ in letter case";
  // With the name made equal the record is a true duplicate, which ini_to_font itself wouldn't
  // have added.
  std::strcpy(m->fonts[dup].logfont.lfFaceName, "Arial");
  sPage* p = m->dgrs[0].page;
  p->dgrt_fnt = dup;
  const int note = new_txt(&m->dgrs[0]);
  p->notes[note].fnt = dup;
  pack_fonts(m);
  EXPECT_EQ(p->dgrt_fnt, m->bds_fnt);
  EXPECT_EQ(p->notes[note].fnt, m->bds_fnt);
  EXPECT_EQ(m->nfonts, 4);
  EXPECT_EQ(CountSlotsInUse(m->fonts, m->fontslots), m->nfonts);
  for (int i = 0; i < m->nfonts; ++i) EXPECT_TRUE(m->fonts[i].inuse) << "packed to the front";
}

TEST_F(FontTest, PackGivesTheTurnedFontARecordOfItsOwn) {
  sModel* m = NewModel();
  m->bds90_fnt = m->bds_fnt;  // shared, as an older file may have it
  pack_fonts(m);
  ASSERT_FALSE(IsFontIdInvalid(m, m->bds90_fnt));
  // The two can't share a record: the turned one needs escapement and orientation 900, in tenths
  // of a degree, while the upright one stays at 0.
  EXPECT_NE(m->bds90_fnt, m->bds_fnt);
  const LOGFONT& turned = m->fonts[m->bds90_fnt].logfont;
  EXPECT_EQ(turned.lfEscapement, 900);
  EXPECT_EQ(turned.lfOrientation, 900);
  EXPECT_EQ(m->fonts[m->bds_fnt].logfont.lfEscapement, 0);
  EXPECT_STREQ(turned.lfFaceName, m->fonts[m->bds_fnt].logfont.lfFaceName);
  EXPECT_EQ(is_fnt_used(m, m->bds90_fnt), 2);
  pack_fonts(m);
  EXPECT_EQ(m->nfonts, CountSlotsInUse(m->fonts, m->fontslots)) << "a second pack adds nothing";
}

TEST_F(FontTest, PackFreesUnusedRecords) {
  sModel* m = NewModel();
  // The returned index is dropped, so nothing in the model refers to the new record.
  ini_to_font(m, "unused", "-30 0 0 0 400 0 0 0 0 3 2 1 34 220 'Arial");
  const int before = m->nfonts;
  pack_fonts(m);
  EXPECT_EQ(m->nfonts, before - 1);
}

TEST_F(FontTest, InvalidReferencesFallBackByDiagramKind) {
  sModel* m = NewModel();
  // Two different records, so that the fallback for the context diagram can be told from the one
  // for a decomposition.
  m->cda_fnt = ini_to_font(m, "cda", "-10 0 0 0 400 0 0 0 0 3 2 1 34 80 'Arial");
  m->dda_fnt = ini_to_font(m, "dda", "-12 0 0 0 400 0 0 0 0 3 2 1 34 90 'Arial");
  new_activ(m);
  const int dec = NewDecomposition(m, 0, 0);
  for (int d : {0, dec}) m->dgrs[d].page->box_fnt = 99;
  m->dgrs[0].page->bds_fnt = -1;
  // Past the end of the table, where the -1 above lies before its start; both count as invalid.
  m->rpt_fnt = m->fontslots + 3;
  FixOutOfRangeFonts(m);
  EXPECT_EQ(m->dgrs[0].page->box_fnt, m->cda_fnt);
  EXPECT_EQ(m->dgrs[dec].page->box_fnt, m->dda_fnt);
  EXPECT_EQ(m->dgrs[0].page->bds_fnt, m->bds_fnt);
  EXPECT_FALSE(IsFontIdInvalid(m, m->rpt_fnt));
  EXPECT_EQ(m->fonts[m->rpt_fnt].logfont.lfHeight, -11);
}

}  // namespace
}  // namespace pm::test
