// The model's font table under the font dialog's choices: an equal font
// reused, a new one added in a free entry or in a table grown by two, the
// heights stored for 10 and 12 points, and the replacement in place of
// every entry equal to the changed one.
#include "modelstudio/reports/core/model_fonts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "modelstudio/shell/core/tests/model_fixture.h"

namespace {

LOGFONT Face(const char* name) {
  LOGFONT lf{};
  std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
  lf.lfWeight = 400;
  return lf;
}

class ModelFontsTest : public pm::test::ShellModelTest {};

TEST_F(ModelFontsTest, EqualFontsAreReusedNewOnesFillFreeEntriesOrGrowTheTableByTwo) {
  sModel* m = NewModel();
  ASSERT_GT(m->fontslots, 0);
  const int slots = m->fontslots;
  const int first = find_or_add_model_font(m, Face("Serif"), 100, 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(m->fonts[first].logfont.lfHeight, -13);
  EXPECT_EQ(m->fonts[first].ptsize, 100);
  const int used = m->nfonts;
  EXPECT_EQ(find_or_add_model_font(m, Face("Serif"), 100, 0), first);
  EXPECT_EQ(m->nfonts, used);
  const int twelve = find_or_add_model_font(m, Face("Serif"), 120, 0);
  EXPECT_NE(twelve, first);
  EXPECT_EQ(m->fonts[twelve].logfont.lfHeight, -16);
  // Fill every entry, then one more grows the table by two.
  for (int i = 0; i < m->fontslots; ++i)
    if (!m->fonts[i].inuse)
      find_or_add_model_font(m, Face(("F" + std::to_string(i)).c_str()), 90, 0);
  const int before = m->fontslots;
  ASSERT_GE(before, slots);
  const int added = find_or_add_model_font(m, Face("Extra"), 90, 900);
  EXPECT_EQ(added, before);
  EXPECT_EQ(m->fontslots, before + 2);
  EXPECT_EQ(m->fonts[added].logfont.lfEscapement, 900);
  EXPECT_EQ(m->fonts[added + 1].inuse, 0);
}

TEST_F(ModelFontsTest, ChangeAllRewritesEveryEqualEntry) {
  sModel* m = NewModel();
  const int a = find_or_add_model_font(m, Face("Serif"), 100, 0);
  const int other = find_or_add_model_font(m, Face("Sans"), 100, 0);
  // A second entry equal to the first, as older models hold them.
  const int b = find_or_add_model_font(m, Face("Spare"), 100, 0);
  ASSERT_GE(b, 0);
  DeleteObject(m->fonts[b].font);
  m->fonts[b] = m->fonts[a];
  m->fonts[b].font = CreateFontIndirect(&m->fonts[b].logfont);
  mark_equal_fonts(m, a);
  EXPECT_TRUE(m->fonts[a].inuse & 0x02);
  EXPECT_TRUE(m->fonts[b].inuse & 0x02);
  EXPECT_FALSE(m->fonts[other].inuse & 0x02);
  EXPECT_EQ(apply_chosen_font(m, Face("Mono"), 120, 0, a, 1), a);
  for (int i : {a, b}) {
    EXPECT_STREQ(m->fonts[i].logfont.lfFaceName, "Mono") << i;
    EXPECT_EQ(m->fonts[i].logfont.lfHeight, -16);
    EXPECT_EQ(m->fonts[i].inuse, 1);
  }
  EXPECT_STREQ(m->fonts[other].logfont.lfFaceName, "Sans");
  // Without change-all an equal font is found, a new one added.
  EXPECT_EQ(apply_chosen_font(m, Face("Sans"), 100, 0, a, 0), other);
}

}  // namespace
