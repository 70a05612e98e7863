// Window classes: registered once by name (case ignored), read back, and
// shared by their windows, so a class value set through one window holds
// for all of them.
#include <gtest/gtest.h>

#include "platform/core/messages.h"
#include "platform/core/window_class.h"
#include "platform/core/winerror.h"

namespace {

// The class table and the windows outlive a single test, so both are reset before and after each
// one; otherwise a name registered by one test would be refused as a duplicate in the next.
class WindowClassTest : public ::testing::Test {
 protected:
  WindowClassTest() {
    pm::platform::ResetMessages();
    pm::platform::ResetWindowClasses();
  }
  ~WindowClassTest() override {
    pm::platform::ResetWindowClasses();
    pm::platform::ResetMessages();
  }
  static HWND Window() {
    return pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  }
};

// The duplicate is refused without touching the first registration: name and icon read back as
// first given, whichever case the lookup uses.
TEST_F(WindowClassTest, ANameIsRegisteredOnceWhateverItsCase) {
  WNDCLASS wc;
  wc.lpszClassName = "ArdelFrame";
  wc.hIcon = reinterpret_cast<HICON>(std::uintptr_t{7});
  EXPECT_NE(RegisterClass(&wc), 0);
  wc.lpszClassName = "ARDELFRAME";
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  WNDCLASS got;
  ASSERT_TRUE(GetClassInfo(nullptr, "ardelframe", &got));
  EXPECT_STREQ(got.lpszClassName, "ArdelFrame") << "the name as it was registered";
  EXPECT_EQ(got.hIcon, reinterpret_cast<HICON>(std::uintptr_t{7}));
  EXPECT_FALSE(GetClassInfo(nullptr, "Other", &got));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
  // No name is set here, and registration refuses that as a bad parameter.
  WNDCLASS unnamed;
  EXPECT_EQ(RegisterClass(&unnamed), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(UnregisterClass("ArdelFrame", nullptr));
  EXPECT_FALSE(GetClassInfo(nullptr, "ArdelFrame", &got));
}

TEST_F(WindowClassTest, AClassValueSetThroughOneWindowHoldsForAllOfIt) {
  WNDCLASS wc;
  wc.lpszClassName = "Diagram";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND a = Window(), b = Window(), loose = Window();
  ASSERT_TRUE(pm::platform::SetWindowClass(a, "diagram"));
  ASSERT_TRUE(pm::platform::SetWindowClass(b, "Diagram"));
  EXPECT_FALSE(pm::platform::SetWindowClass(loose, "Nothing"));
  const LONG_PTR brush = 42;
  // The setter returns the previous value, 0 for a fresh class; the value is then read through the
  // other window.
  EXPECT_EQ(SetClassLongPtr(a, GCLP_HBRBACKGROUND, brush), 0u);
  EXPECT_EQ(GetClassLongPtr(b, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(brush));
  // The window joined no class because the lookup of "Nothing" failed, so there is nowhere to
  // store the value.
  EXPECT_EQ(SetClassLongPtr(loose, GCLP_HBRBACKGROUND, brush), 0u) << "a window of no class";
  EXPECT_EQ(GetClassLongPtr(a, 12345), 0u) << "an unknown index";
  // Five bytes hold four characters and the terminating zero; the returned length leaves the zero
  // out.
  char name[5];
  EXPECT_EQ(GetClassName(a, name, sizeof name), 4) << "cut to the buffer";
  EXPECT_STREQ(name, "Diag");
  pm::platform::UnregisterWindow(a);
  EXPECT_EQ(GetClassName(a, name, sizeof name), 0) << "a dead window has no class";
  EXPECT_EQ(GetClassLongPtr(a, GCLP_HBRBACKGROUND), 0u);
}

}  // namespace
