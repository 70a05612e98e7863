// The nested modal loop of a non-dialog window.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPushButton>
#include <QTest>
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

// The window the loop runs for is owned by the disabled window: it stays
// enabled, and a click on its button reaches it and ends the loop.
TEST(ModalLoopTest, AWindowOwnedByTheDisabledOwnerTakesClicks) {
  CWnd owner;
  ASSERT_TRUE(owner.Attach(new QWidget));
  owner.GetWidget()->show();
  auto* child = new QPushButton("child", owner.GetWidget());
  auto* frame = new QMainWindow(owner.GetWidget());
  auto* button = new QPushButton("Apply", frame);
  frame->setCentralWidget(button);
  auto* locked = new QMainWindow(owner.GetWidget());
  locked->setEnabled(false);
  frame->show();
  CModalLoop loop;
  bool clicked = false;
  QObject::connect(button, &QPushButton::clicked, [&] {
    clicked = true;
    loop.End(5);
  });
  bool frameEnabled = false, childEnabled = true, lockedEnabled = true;
  QTimer::singleShot(0, [&] {
    frameEnabled = frame->isEnabled() && button->isEnabled();
    childEnabled = child->isEnabled();
    lockedEnabled = locked->isEnabled();
    QTest::mouseClick(button, Qt::LeftButton);
    if (!clicked) loop.End(-2);  // the click did not reach the button
  });
  EXPECT_EQ(loop.Run(owner.GetSafeHwnd()), 5);
  EXPECT_TRUE(frameEnabled);
  EXPECT_FALSE(childEnabled) << "the owner's own controls are disabled with it";
  EXPECT_FALSE(lockedEnabled) << "a window disabled on its own stays so";
  EXPECT_TRUE(child->isEnabled());
  owner.DestroyWindow();
}
