/*
 * Covers three separate helpers: the overwrite question, global memory blocks and export lookup by
 * number. The layout tests feed fixed measures to a pure calculation and compare every rectangle,
 * so they need no window. The later tests work on state outside themselves, namely the scripted
 * answers, the last error and the registered virtual libraries, so the order of calls inside each
 * test matters.
 */
#include <gtest/gtest.h>

#include "platform/core/dynlib.h"
#include "platform/core/export_positions.h"
#include "platform/core/global_memory.h"
#include "platform/core/overwrite_confirm.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

// --- Fitting the overwrite dialog ---

struct LayoutCase {
  const char* name;
  std::vector<SIZE> lines;
  RECT text;
  int contentWidth, contentHeight;
  // Left edges of the four buttons; each lies 82 after the one before, a width of 75 and a gap of
  // 7.
  int buttonX[4];
  int buttonY;
  // Outer rectangle on the screen, with frame and caption. For NarrowText the width is 321 + 2 *
  // 15 + 2 * 3 = 357 and the height is 42 + 15 + 23 + 15 + 6 + 18 = 119. Centring gives (1024 -
  // 357) / 2 = 333, rounded down.
  RECT window;
};

// Content height is the lower of the icon's and the text's bottom edge: 42 from the icon in the
// first case, 12 + 3 * 13 = 51 from the text in the second. There the button row starts at 15 +
// (462 - 321) / 2 = 85.
const LayoutCase kLayouts[] = {
    // Narrower than the button row 4 * 75 + 21 = 321: the row starts at 15.
    {"NarrowText",
     {{100, 13}},
     {62, 12, 162, 25},
     321,
     42,
     {15, 97, 179, 261},
     57,
     {333, 324, 333 + 357, 324 + 119}},
    // Wider: the row is centred under the text; three lines, the middle one empty.
    {"WideText",
     {{400, 13}, {4, 13}, {120, 13}},
     {62, 12, 462, 51},
     462,
     51,
     {85, 167, 249, 331},
     66,
     {263, 320, 263 + 498, 320 + 128}},
};

class OverwriteLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OverwriteLayoutTest, PlacesIconTextButtonsAndSizesTheDialogByTheFiveSteps) {
  const LayoutCase& c = GetParam();
  OverwriteMeasures m;
  m.icon = {10, 10, 42, 42};
  m.textY = 12;
  m.lines = c.lines;
  m.button = {75, 23};
  m.frameX = m.frameY = 3;
  m.captionHeight = 18;
  m.screen = {1024, 768};
  const OverwriteLayout l = LayOutOverwriteDialog(m);
  // The icon moves from 10 to 15 but keeps its width of 32, so the text starts another 15 after
  // its right edge, at 62.
  EXPECT_EQ(l.icon.left, 15);
  EXPECT_EQ(l.icon.top, 10);
  EXPECT_EQ(l.icon.right, 47);
  EXPECT_EQ(l.text.left, c.text.left);
  EXPECT_EQ(l.text.top, c.text.top);
  EXPECT_EQ(l.text.right, c.text.right);
  EXPECT_EQ(l.text.bottom, c.text.bottom);
  EXPECT_EQ(l.contentWidth, c.contentWidth);
  EXPECT_EQ(l.contentHeight, c.contentHeight);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.buttons[i].left, c.buttonX[i]);
    EXPECT_EQ(l.buttons[i].top, c.buttonY);
    EXPECT_EQ(l.buttons[i].right - l.buttons[i].left, 75);
    EXPECT_EQ(l.buttons[i].bottom - l.buttons[i].top, 23);
  }
  EXPECT_EQ(l.window.left, c.window.left);
  EXPECT_EQ(l.window.top, c.window.top);
  EXPECT_EQ(l.window.right, c.window.right);
  EXPECT_EQ(l.window.bottom, c.window.bottom);
}

INSTANTIATE_TEST_SUITE_P(Texts, OverwriteLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OverwriteText, LinesEndAtLineFeedsAndEmptyLinesAreOneLineFeed) {
  using V = std::vector<std::string>;
  EXPECT_EQ(OverwriteTextLines("a\n\nb"), (V{"a", "\n", "b"}));
  EXPECT_EQ(OverwriteTextLines(""), (V{"\n"}));
  // The empty piece after a final line feed counts as a line too, just as empty text counts as
  // one.
  EXPECT_EQ(OverwriteTextLines("a\n"), (V{"a", "\n"}));
}

TEST(OverwriteService, ScriptedAnswersInOrderAndHeadlessSaysYes) {
  {
    // The script holds only while this object lives; the call after the block gets the headless
    // answer instead.
    ScopedOverwriteConfirm confirm;
    confirm->Answer(IDNO);
    confirm->Answer(IDYESTOALL);
    EXPECT_EQ(ConfirmFileOverwrite(nullptr, "q1"), IDNO);
    EXPECT_EQ(ConfirmFileOverwrite(nullptr, "q2"), IDYESTOALL);
    ASSERT_EQ(confirm->Calls().size(), 2u);
    EXPECT_EQ(confirm->Calls()[1].text, "q2");
  }
  // Capturing must begin before the call, because the unattended answer leaves its question on
  // stderr.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ConfirmFileOverwrite(nullptr, "Replace existing x ?"), IDYES);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Replace existing x ?"), std::string::npos);
}

// --- Global memory ---

TEST(GlobalMemory, BlocksAreZeroFilledKeepTheirAddressAndFreeOnce) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 64);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 64u);
  EXPECT_EQ(GlobalFlags(h), GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0) << i;
  p[3] = 7;
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_TRUE(GlobalUnlock(h));   // still locked once
  EXPECT_FALSE(GlobalUnlock(h));  // the last lock went
  // FALSE alone does not tell the last unlock from a failure; the last error does.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(h));  // was not locked
  // Locking again after the count fell to zero must still find the byte written earlier.
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(h))[3], 7);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
  // GlobalFree answers null for success and hands the handle back on failure, so a second free
  // returns h.
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

// --- Export positions ---

int First() { return 1; }
int Second() { return 2; }
// Position 2 is left out on purpose, so the lookup below meets a gap between two valid numbers.
PM_EXPORT_POSITIONS({1, "First"}, {3, "Second"})

TEST(ExportPositions, NumbersMapToTheDeclaredNamesAndGapsAnswerNothing) {
  // The position table is itself an export, registered under kExportPositionsSymbol beside the
  // functions. Without it, as in "nopositions", a lookup by number finds nothing even though First
  // is exported by name.
  RegisterVirtualLibrary("positions", {{"First", AsFarProc(&First)},
                                       {"Second", AsFarProc(&Second)},
                                       {kExportPositionsSymbol, AsFarProc(&pm_export_positions)}});
  HMODULE m = LoadLibrary("positions");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(1)), AsFarProc(&First));
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(3)), AsFarProc(&Second));
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(2)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_NE(LastLoadError().find("position 2"), std::string::npos);
  RegisterVirtualLibrary("nopositions", {{"First", AsFarProc(&First)}});
  HMODULE other = LoadLibrary("nopositions");
  EXPECT_EQ(GetProcAddress(other, MAKEINTRESOURCE(1)), nullptr);
  FreeLibrary(m);
  FreeLibrary(other);
  UnregisterVirtualLibrary("positions");
  UnregisterVirtualLibrary("nopositions");
}

}  // namespace
}  // namespace pm::platform
