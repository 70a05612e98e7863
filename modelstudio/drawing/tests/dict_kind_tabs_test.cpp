// The object dictionary editor's two kind tabs: the chosen one drawn open,
// the other closed, and a selection change choosing the tab.
#include "modelstudio/drawing/dict_kind_tabs.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace {

constexpr int kW = 60, kH = 21;  // d = (0 + 60) / 8 = 7
constexpr COLORREF kShadow = RGB(128, 128, 128), kFace = RGB(192, 192, 192);

// The pixels of a tab drawn into a black 60 x 21 surface.
std::vector<COLORREF> Draw(int control, UINT action) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateBitmap(kW, kH, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, surface);
  RECT all{0, 0, kW, kH};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(control);
  item.itemAction = action;
  item.hDC = dc;
  item.rcItem = all;
  draw_dict_kind_tab(nullptr, control, &item, 0);
  std::vector<COLORREF> px;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) px.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  return px;
}
COLORREF At(const std::vector<COLORREF>& px, int x, int y) { return px[y * kW + x]; }

class DictKindTabTest : public ::testing::Test {
 protected:
  DictKindTabTest() {
    pm::platform::ui::EnsureOffscreenApplication();
    _rcInst = GetRC_Handle();
    draw_dict_kind_tab(nullptr, kDictKindTabIdef0, nullptr, 1);
  }
  ~DictKindTabTest() override { draw_dict_kind_tab(nullptr, kDictKindTabIdef0, nullptr, 1); }
};

TEST_F(DictKindTabTest, TheChosenTabIsOpenAndTheOtherClosed) {
  const auto open = Draw(kDictKindTabIdef0, ODA_DRAWENTIRE);
  const auto closed = Draw(kDictKindTabIdef3, ODA_DRAWENTIRE);
  // The open tab's bottom edge runs at B - 2, the closed one's at B - 4.
  EXPECT_EQ(At(open, 30, kH - 2), kShadow);
  EXPECT_EQ(At(open, 30, kH - 4), kFace);
  EXPECT_EQ(At(closed, 30, kH - 4), kShadow);
  EXPECT_EQ(At(closed, 30, kH - 2), kFace);
  // The white highlight of the slanted left side, and the filled outside.
  EXPECT_EQ(At(open, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(At(closed, 1, 2), RGB(255, 255, 255));
  EXPECT_EQ(At(open, 0, kH - 1), kFace);
  // Each shows its kind's name in dark text.
  for (const auto* px : {&open, &closed}) {
    int dark = 0;
    for (const COLORREF c : *px) dark += GetRValue(c) < 100 && GetGValue(c) < 100;
    EXPECT_GT(dark, 10);
  }
}

TEST_F(DictKindTabTest, ASelectionChangeChoosesTheTab) {
  const auto drawn = Draw(kDictKindTabIdef3, ODA_SELECT);
  EXPECT_EQ(ChosenDictKindTab(), kDictKindTabIdef3);
  EXPECT_EQ(At(drawn, 30, kH - 2), kShadow) << "drawn open at once";
  EXPECT_EQ(At(Draw(kDictKindTabIdef0, ODA_DRAWENTIRE), 30, kH - 4), kShadow);
  // Set-only chooses without drawing.
  draw_dict_kind_tab(nullptr, kDictKindTabIdef0, nullptr, 1);
  EXPECT_EQ(ChosenDictKindTab(), kDictKindTabIdef0);
}

TEST_F(DictKindTabTest, OtherControlsAreNotDrawnAndChooseNothing) {
  for (const int control : {859, 862, 50204}) {
    SCOPED_TRACE(control);
    for (const COLORREF c : Draw(control, ODA_SELECT)) ASSERT_EQ(c, RGB(0, 0, 0));
    EXPECT_EQ(ChosenDictKindTab(), kDictKindTabIdef0);
  }
}

}  // namespace
