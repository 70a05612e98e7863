// Scroll bars and the work area through the headless fake: a window keeps
// its range and a clamped position, a handle that is no window or a bar
// that does not exist fails with the window-handle error, and the work area
// comes from the service.
#include "platform/core/window_scroll.h"

#include <gtest/gtest.h>

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"

namespace {

TEST(WindowScrollTest, BarsKeepRangeAndClampedPositionAndRefuseWhatIsNoWindow) {
  pm::platform::ScopedService<pm::platform::HeadlessWindowScroll> fake;
  const HWND w =
      pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  ASSERT_TRUE(SetScrollRange(w, SB_VERT, -10, 50, FALSE));
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 70, TRUE), 0) << "the previous position";
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 50) << "kept inside the range";
  int lo = 0, hi = 0;
  EXPECT_TRUE(GetScrollRange(w, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, -10);
  EXPECT_EQ(hi, 50);
  EXPECT_EQ(GetScrollPos(w, SB_HORZ), 0) << "the other bar is untouched";
  struct Case {
    HWND window;
    int bar;
  };
  for (const Case c : {Case{nullptr, SB_HORZ}, Case{w, 7}}) {
    SetLastError(0);
    EXPECT_FALSE(SetScrollRange(c.window, c.bar, 0, 1, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  }
  pm::platform::UnregisterWindow(w);
  EXPECT_FALSE(SetScrollRange(w, SB_VERT, 0, 1, FALSE)) << "a dead handle";
}

TEST(WindowScrollTest, WorkAreaComesFromTheService) {
  pm::platform::ScopedService<pm::platform::HeadlessWindowScroll> fake;
  fake->SetWorkArea(RECT{0, 0, 800, 570});
  RECT r{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0));
  EXPECT_EQ(r.right, 800);
  EXPECT_EQ(r.bottom, 570);
  EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &r, 0));
}

}  // namespace
