// The colour table object over a model's palette: block reads and writes,
// the refusals that leave everything as it was, and the commit that writes
// the palette back into the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "modelstudio/propframework/core/xvcolor.h"
#include "platform/gdi/wingdi.h"

namespace {

// Buffers are filled with this value before a read, so a slot that still holds it afterwards was
// not written.
constexpr COLORREF kUntouched = 0xABCDEF;

class XVColorTest : public pm::test::PropFrameworkTest {
 protected:
  // The checks sit in SetUp because the ASSERT macros return from the function, which a
  // constructor does not allow. If one of them fails, the test body does not run.
  void SetUp() override {
    m = NewModel();
    ASSERT_NE(m->pal, nullptr);
    ASSERT_EQ(m->npal, 16) << "a new model has the sixteen standard colours";
    ASSERT_TRUE(colors.Attach(m));
  }
  static std::vector<COLORREF> Fresh(std::size_t n) { return std::vector<COLORREF>(n, kUntouched); }
  static int Entries(HPALETTE pal) {
    // With a null buffer GetPaletteEntries copies nothing and returns the number of entries.
    return static_cast<int>(GetPaletteEntries(pal, 0, 0, nullptr));
  }

  XVColor colors;
};

TEST_F(XVColorTest, ReadingTheWholePaletteSucceedsAndOneMoreFailsWritingNothing) {
  EXPECT_EQ(colors.GetColorCount(), 16);
  // The buffer has one slot more than the palette, so a read that went one too far would show in
  // out[16].
  auto out = Fresh(17);
  ASSERT_TRUE(colors.GetColors(out.data(), 0, 16));
  EXPECT_EQ(out[0], RGB(255, 0, 0));
  EXPECT_EQ(out[7], RGB(0, 0, 0));
  EXPECT_EQ(out[15], RGB(192, 192, 192));
  EXPECT_EQ(out[16], kUntouched);

  auto none = Fresh(17);
  EXPECT_FALSE(colors.GetColors(none.data(), 0, 17));
  EXPECT_FALSE(colors.GetColors(none.data(), 16, 1));
  // The start is valid, but 10 + 7 = 17 passes the 16 colours. The range is refused as a whole and
  // not cut down to the six that exist.
  EXPECT_FALSE(colors.GetColors(none.data(), 10, 7));
  EXPECT_EQ(none, Fresh(17)) << "a refused read writes nothing";
  // A start equal to the count is allowed as long as nothing is asked for, since 16 + 0 does not
  // pass 16.
  EXPECT_TRUE(colors.GetColors(none.data(), 16, 0)) << "nothing past the end is asked for";
}

TEST_F(XVColorTest, NegativeOrOversizedTransfersAreRefusedTouchingNothing) {
  struct Case {
    const char* what;
    int first, count;
  };
  // The last start is 15 below the largest int, so adding 100 to it in int arithmetic would
  // overflow. The range check must not depend on that sum.
  const Case cases[] = {{"negative first", -1, 2},
                        {"negative count", 0, -1},
                        {"count above the buffer", 0, XVColor::kMaxTransfer + 1},
                        {"far past the end", 0x7FFFFFF0, 100}};
  std::vector<COLORREF> in(300, RGB(1, 2, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = Fresh(300);
    EXPECT_FALSE(colors.GetColors(out.data(), c.first, c.count));
    EXPECT_EQ(out, Fresh(300));
    EXPECT_FALSE(colors.SetColors(in.data(), c.first, c.count));
    EXPECT_EQ(colors.GetColorCount(), 16) << "the palette object did not grow";
    auto all = Fresh(16);
    ASSERT_TRUE(colors.GetColors(all.data(), 0, 16));
    // Entry 0 is still the standard red, so the refused write changed no colour either.
    EXPECT_EQ(all[0], RGB(255, 0, 0));
  }
  EXPECT_EQ(m->npal, 16);
}

TEST_F(XVColorTest, AFullBufferOfColoursMovesInOneTransfer) {
  std::vector<COLORREF> in(XVColor::kMaxTransfer);
  // Red rises while green falls, as in entry 3 with RGB(3, 252, 7), so shifted or swapped entries
  // would not compare equal.
  for (int i = 0; i < XVColor::kMaxTransfer; ++i) in[i] = RGB(i, 255 - i, 7);
  ASSERT_TRUE(colors.SetColors(in.data(), 0, XVColor::kMaxTransfer));
  EXPECT_EQ(colors.GetColorCount(), XVColor::kMaxTransfer);
  auto out = Fresh(XVColor::kMaxTransfer);
  ASSERT_TRUE(colors.GetColors(out.data(), 0, XVColor::kMaxTransfer));
  EXPECT_EQ(out, in);
}

TEST_F(XVColorTest, ColoursWrittenAtTheEndAppendAndACommitGrowsTheModelsPalette) {
  const HPALETTE oldHandle = m->pal->hpal;
  const COLORREF in[2] = {RGB(10, 20, 30), RGB(40, 50, 60) | 0xFF000000u};
  // Writing at 16, right behind the last colour, appends: the table object grows from 16 to 18.
  ASSERT_TRUE(colors.SetColors(in, 16, 2));
  EXPECT_EQ(colors.GetColorCount(), 18);
  EXPECT_EQ(m->npal, 16) << "the model keeps its colours until the commit";
  EXPECT_EQ(m->pal->palNumEntries, 16);
  EXPECT_EQ(m->pal->hpal, oldHandle);

  sColr* record = m->pal;
  ASSERT_TRUE(colors.CommitToModel());
  // Other holders of the record pointer stay valid over the commit, even though the arrays inside
  // the record had to grow.
  EXPECT_EQ(m->pal, record) << "the palette record itself stays";
  EXPECT_EQ(m->npal, 18);
  // The model and the palette record each keep a count, and a commit has to bring both to 18.
  EXPECT_EQ(m->pal->palNumEntries, 18);
  EXPECT_EQ(m->pal->palVersion, kPaletteVersion);
  const sPalEntry& e16 = m->pal->palPalEntry[16];
  const sPalEntry& e17 = m->pal->palPalEntry[17];
  EXPECT_EQ((std::vector<int>{e16.peRed, e16.peGreen, e16.peBlue, e16.peFlags}),
            (std::vector<int>{10, 20, 30, 0}));
  EXPECT_EQ((std::vector<int>{e17.peRed, e17.peGreen, e17.peBlue, e17.peFlags}),
            (std::vector<int>{40, 50, 60, 0}))
      << "the high byte of a colour is not a flag";
  EXPECT_EQ(m->pal->palPalEntry[0].peRed, 255) << "the old entries are kept";
  // The per-colour array grew with the palette (the sanitizer checks the reach).
  EXPECT_EQ(m->pal->ids[17], nullptr);
  // The new slots of the per-colour array have to start as null, since nothing has been assigned
  // to the added colours.
  EXPECT_EQ(m->pal->ids[16], nullptr);
  ASSERT_NE(m->pal->hpal, nullptr);
  EXPECT_EQ(Entries(m->pal->hpal), 18);
}

TEST_F(XVColorTest, ACommitOfUnchangedSizeRefreshesEntriesAndHandleInPlace) {
  sColr* record = m->pal;
  // The array addresses are remembered to show that a commit of the same size writes into the
  // existing arrays and does not replace them.
  sPalEntry* entries = m->pal->palPalEntry;
  PtUCObjectId** ids = m->pal->ids;
  const COLORREF teal = RGB(0, 128, 128);
  ASSERT_TRUE(colors.SetColors(&teal, 3, 1));
  ASSERT_TRUE(colors.CommitToModel());
  EXPECT_EQ(m->pal, record);
  EXPECT_EQ(m->pal->palPalEntry, entries);
  EXPECT_EQ(m->pal->ids, ids);
  EXPECT_EQ(m->npal, 16);
  EXPECT_EQ(m->pal->palPalEntry[3].peGreen, 128);
  // The colours are read back through the handle because the drawing palette is a separate GDI
  // object, which could keep the old colour while the record has the new one.
  PALETTEENTRY drawn{};
  ASSERT_EQ(GetPaletteEntries(m->pal->hpal, 3, 1, &drawn), 1u);
  EXPECT_EQ(drawn.peGreen, 128) << "the drawing palette shows the new colour";
  EXPECT_EQ(drawn.peBlue, 128);
}

TEST_F(XVColorTest, AttachingToAModelWithoutPaletteFailsAndRemembersTheModel) {
  sModel bare{};
  // The object was attached to the fixture's model in SetUp. A failed attach still drops that one,
  // so later calls cannot reach the old palette by mistake.
  EXPECT_FALSE(colors.Attach(&bare));
  EXPECT_EQ(colors.GetModel(), &bare);
  // The count is -1 without a palette, which callers can tell from a palette with no colours.
  EXPECT_EQ(colors.GetColorCount(), -1);
  auto out = Fresh(4);
  const COLORREF in[1] = {RGB(1, 1, 1)};
  EXPECT_FALSE(colors.GetColors(out.data(), 0, 1));
  EXPECT_FALSE(colors.SetColors(in, 0, 1));
  EXPECT_FALSE(colors.CommitToModel());
  EXPECT_EQ(bare.pal, nullptr);
  EXPECT_EQ(bare.npal, 0);

  EXPECT_FALSE(colors.Attach(nullptr));
  EXPECT_EQ(colors.GetModel(), nullptr);
  XVColor never;
  EXPECT_EQ(never.GetColorCount(), -1);
  EXPECT_FALSE(never.CommitToModel());
  EXPECT_EQ(m->npal, 16);
}

}  // namespace
