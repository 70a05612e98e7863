/*
 * Checks the window calls that take a handle against a fake window that keeps its own pixel
 * buffer, update region, call log and count of open contexts. Invalidating adds to the region,
 * UpdateWindow sends WM_PAINT while something is left in it, and BeginPaint hands out a clipped
 * context and empties it. A handle stops working once its window object is destroyed.
 */
#include "platform/gdi/fake_window.h"

#include <gtest/gtest.h>

#include "platform/core/winerror.h"
#include "platform/gdi/wingdi.h"

namespace {

using pm::platform::gdi::FakeWindow;

TEST(WindowServicesTest, CallsByHandleReachTheWindowsSurfaceAndFailForOthers) {
  FakeWindow w(40, 30);
  RECT r{};
  ASSERT_TRUE(GetClientRect(w.Handle(), &r));
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 30);
  HDC dc = GetDC(w.Handle());
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(w.OpenContexts(), 1);
  EXPECT_EQ(ReleaseDC(w.Handle(), dc), 1);
  EXPECT_EQ(w.OpenContexts(), 0);
  EXPECT_EQ(ReleaseDC(w.Handle(), dc), 0) << "released twice";

  HWND dead = w.Handle();
  {
    FakeWindow other(5, 5);
    // Only the handle value outlives the inner scope, so it names a window that no longer exists.
    dead = other.Handle();
  }
  SetLastError(0);
  EXPECT_EQ(GetDC(dead), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(InvalidateRect(dead, nullptr, TRUE));
  EXPECT_FALSE(GetClientRect(nullptr, &r));
  // The rectangle held 40 from the first call, so zero shows that a failed call clears it.
  EXPECT_EQ(r.right, 0);
}

TEST(WindowServicesTest, InvalidationBuildsTheUpdateRegionAndPaintingEmptiesIt) {
  int paints = 0;
  FakeWindow w(100, 50, [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == WM_PAINT) ++paints;
    return 0;
  });
  const RECT a{10, 10, 20, 20};
  const RECT b{30, 5, 40, 15};
  InvalidateRect(w.Handle(), &a, FALSE);
  InvalidateRect(w.Handle(), &b, TRUE);
  EXPECT_TRUE(w.ErasePending());
  RECT u{};
  EXPECT_TRUE(GetUpdateRect(w.Handle(), &u, FALSE));
  // The box around both rectangles: left and top are the smaller edges, 10 and 5, right and bottom
  // the larger, 40 and 20.
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.top, 5);
  EXPECT_EQ(u.right, 40);
  EXPECT_EQ(u.bottom, 20);
  // The handler counts the message without painting, so the region is still there for BeginPaint.
  UpdateWindow(w.Handle());
  EXPECT_EQ(paints, 1);

  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w.Handle(), &ps);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.right, 40);
  EXPECT_TRUE(w.UpdateRegion().Empty());
  EndPaint(w.Handle(), &ps);
  UpdateWindow(w.Handle());
  EXPECT_EQ(paints, 1) << "nothing left to paint";

  InvalidateRect(w.Handle(), nullptr, FALSE);
  ValidateRect(w.Handle(), nullptr);
  EXPECT_TRUE(w.UpdateRegion().Empty());
  EXPECT_EQ(w.Log().front(), "InvalidateRect 10,10,20,20");
  EXPECT_EQ(w.Log()[1], "InvalidateRect 30,5,40,15 erase");
  EXPECT_EQ(w.Log().back(), "ValidateRect all");
}

TEST(WindowServicesTest, PaintingClipsToTheUpdateRectangle) {
  FakeWindow w(20, 20);
  const RECT a{0, 0, 5, 5};
  InvalidateRect(w.Handle(), &a, FALSE);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w.Handle(), &ps);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT all{0, 0, 20, 20};
  FillRect(dc, &all, black);
  EndPaint(w.Handle(), &ps);
  EXPECT_EQ(w.Buffer().Row(2)[2], 0xff000000u);
  EXPECT_EQ(w.Buffer().Row(10)[10], 0xffffffffu) << "outside the update rectangle";
}

}  // namespace
