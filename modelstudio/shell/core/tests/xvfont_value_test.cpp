// The font value as the font pages load it from a model's font table, and
// the equal-font marks that the loading leaves on the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/shell/core/xvfont_value.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace {

// Builds a model with a six-entry font table and checks what loading a font value from it does to
// three things: the value itself, the dialog's global index g_fontidx1 and the mark bit in the
// entries' inuse bytes. An inuse byte of 0 is free, 1 is in use and 3 is in use and marked.
// LoadFromModel writes to the table as well as reading it, so the tests compare the flags of all
// six entries.
LOGFONT Face(const char* face, LONG weight) {
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, face);
  lf.lfWeight = weight;
  lf.lfHeight = -13;
  return lf;
}

// A model whose font table holds six entries:
//   0 in use, same font as 3      1 in use, another font
//   2 free, same font as 3        3 in use, "Liberation Serif" 95 tenths
//   4 in use, same font, marked   5 in use, another font, marked
class FontValueTest : public pm::test::LifecycleTest {
 protected:
  FontValueTest() {
    m = NewModel();
    // The old slot count goes into the reallocation, so fontslots may only be raised to 6 after
    // this call.
    m->fonts = static_cast<sTparms*>(
        farzrecalloc(m->fonts, static_cast<DWORD>(m->fontslots), 6, sizeof(sTparms)));
    m->fontslots = 6;
    const LOGFONT serif = Face("Liberation Serif", 400);
    const LOGFONT sans = Face("Liberation Sans", 700);
    const struct {
      LOGFONT lf;
      int tenths;
      BYTE flags;
    } table[6] = {{serif, 120, 1}, {sans, 95, 1},  {serif, 95, 0},
                  {serif, 95, 1},  {serif, 80, 3}, {sans, 100, 3}};
    for (int i = 0; i < 6; ++i) {
      m->fonts[i].logfont = table[i].lf;
      m->fonts[i].ptsize = table[i].tenths;
      m->fonts[i].inuse = table[i].flags;
    }
  }
  ~FontValueTest() override { pm::shell::ResetXVModelState(); }

  std::vector<int> Flags() const {
    std::vector<int> flags;
    for (int i = 0; i < m->fontslots; ++i) flags.push_back(m->fonts[i].inuse);
    return flags;
  }

  sModel* m = nullptr;
};

TEST_F(FontValueTest, LoadingEntryThreeTakesWholePointsAndTheDialogIndex) {
  // A value no load here can produce, so the later 3 must have been written by the load.
  g_fontidx1 = -7;
  XVFontValue font;
  font.LoadFromModel(XVModel(m), 3);
  EXPECT_EQ(font.GetPointSize(), 9) << "95 tenths are 9 whole points";
  EXPECT_EQ(font.GetFontIndex(), 3);
  EXPECT_EQ(g_fontidx1, 3);
  std::string face;
  font.GetFaceName(face);
  EXPECT_EQ(face, "Liberation Serif");
  LOGFONT lf{};
  font.GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(lf.lfHeight, -13);
}

TEST_F(FontValueTest, LoadingMarksExactlyTheEntriesInUseWithTheSameFont) {
  XVFontValue font;
  // The size plays no part in the comparison: entries 0, 3 and 4 have 120, 95 and 80 tenths and
  // all end as 3.
  font.LoadFromModel(XVModel(m), 3);
  // Entry 2 is free, so it stays unmarked; entry 5's old mark goes.
  EXPECT_EQ(Flags(), (std::vector<int>{3, 1, 0, 3, 3, 1}));
}

TEST_F(FontValueTest, AnIndexOutsideTheTableClearsEveryMarkAndKeepsTheValue) {
  static int calls = 0;
  calls = 0;
  // A lambda without captures can only reach static data, which outlives the test; that is why the
  // counter is static and set to 0 by hand.
  pm::shell::SetMarkEqualFontsCall([](sModel*, int) { ++calls; });
  for (int index : {-1, 6, 1000}) {
    SCOPED_TRACE(index);
    // Each round sets the marks again, because the load of the round before has cleared them.
    m->fonts[4].inuse = 3;
    m->fonts[5].inuse = 3;
    g_fontidx1 = 1;
    XVFontValue font;
    font.SetPointSize(14);
    font.LoadFromModel(XVModel(m), index);
    EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(font.GetPointSize(), 14);
    EXPECT_EQ(font.GetFontIndex(), -1);
    EXPECT_EQ(g_fontidx1, 1);
  }
  EXPECT_EQ(calls, 0) << "the report's marking is only asked for an index of the table";
  XVFontValue font;
  font.LoadFromModel(XVModel(nullptr), 0);
  EXPECT_EQ(font.GetFontIndex(), -1) << "no model, no entry";
}

TEST_F(FontValueTest, TheReportsMarkingIsAskedForAnEntryOfTheTable) {
  static std::vector<int> asked;
  asked.clear();
  // Records the index, not just the call, to show that the loaded entry's own index is passed on.
  pm::shell::SetMarkEqualFontsCall([](sModel*, int index) { asked.push_back(index); });
  XVFontValue font;
  font.LoadFromModel(XVModel(m), 5);
  EXPECT_EQ(asked, std::vector<int>{5});
  EXPECT_EQ(font.GetPointSize(), 10);
}

TEST_F(FontValueTest, FontEntriesExistOnlyInsideTheTableOfAModel) {
  XVModel x(m);
  EXPECT_EQ(x.GetFontEntry(0), &m->fonts[0]);
  EXPECT_EQ(x.GetFontEntry(5), &m->fonts[5]);
  EXPECT_EQ(x.GetFontEntry(-1), nullptr);
  EXPECT_EQ(x.GetFontEntry(6), nullptr);
  EXPECT_EQ(XVModel(nullptr).GetFontEntry(0), nullptr);
}

TEST(FontValue, SettingTheIndexWritesTheDialogsIndex) {
  // This test has no fixture, so it sets the global itself and puts 0 back at the end.
  g_fontidx1 = 0;
  XVFontValue font;
  EXPECT_EQ(font.GetPointSize(), 0);
  font.SetFontIndex(7);
  EXPECT_EQ(font.GetFontIndex(), 7);
  EXPECT_EQ(g_fontidx1, 7);
  g_fontidx1 = 0;
}

}  // namespace
