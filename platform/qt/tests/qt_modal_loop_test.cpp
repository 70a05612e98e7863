// The nested modal loop of a non-dialog window.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "platform/qt/qt_modal_loop.h"
#include "platform/qt/qt_window.h"

TEST(ModalLoopTest, TheOwnerIsDisabledWhileItRunsAndEndGivesTheResult) {
  CWnd owner;
  ASSERT_TRUE(owner.Attach(new QWidget));
  CModalLoop loop;
  bool disabledInside = false, nested = false;
  QTimer::singleShot(0, [&] {
    disabledInside = !::IsWindowEnabled(owner.GetSafeHwnd());
    nested = loop.Run(nullptr) == -1;
    loop.End(7);
  });
  EXPECT_EQ(loop.Run(owner.GetSafeHwnd()), 7);
  EXPECT_TRUE(disabledInside);
  EXPECT_TRUE(nested) << "a second loop does not start";
  EXPECT_TRUE(::IsWindowEnabled(owner.GetSafeHwnd()));
  EXPECT_FALSE(loop.IsRunning());
  loop.End(3);  // nothing runs: nothing happens
  owner.DestroyWindow();
}
