// The spin button's repeat on the timer clock, and the time box driven by
// keys and by the spin button.
#include <cstdlib>
#include <ctime>

#include "platform/core/messages.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/controls/time_box.h"

namespace controls_test {
namespace {

using namespace pm::reportnav::controls;

// Puts a time box and its spin button in one parent, on a message loop whose clock moves only when
// a test runs it, so the repeat times can be checked to the millisecond.
class TimeBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<pm::platform::FakeClock>(1000);
    loop = std::make_shared<pm::platform::HeadlessMessageLoop>(clock);
    // Installed before the controls exist, so their timers use the fake clock; TearDown puts the
    // earlier loop back.
    previous = pm::platform::InstallMessageLoop(loop);
    // The expected values are built with timegm, which works in UTC, so the local zone is set to
    // the same.
    setenv("TZ", "UTC", 1);
    tzset();
    ASSERT_TRUE(parent.Attach(new QWidget));
    parent.GetWidget()->resize(260, 60);
    parent.GetWidget()->show();
    ASSERT_TRUE(box.Create("", WS_VISIBLE, RECT{10, 10, 200, 34}, &parent, 41));
    ASSERT_TRUE(spin.Create("", WS_VISIBLE | BS_OWNERDRAW, RECT{202, 10, 218, 34}, &parent, 42));
    box.SetSpinButton(&spin);
  }
  void TearDown() override {
    pm::platform::InstallMessageLoop(previous);
    unsetenv("TZ");
    tzset();
  }
  // Takes the full year and a month from 1 to 12, while struct tm counts years from 1900 and
  // months from 0: May 2024 becomes 124 and 4.
  static LONG At(int y, int mon, int d, int h, int m) {
    struct tm tm {};
    tm.tm_year = y - 1900;
    tm.tm_mon = mon - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = m;
    return static_cast<LONG>(timegm(&tm));
  }

  std::shared_ptr<pm::platform::FakeClock> clock;
  std::shared_ptr<pm::platform::HeadlessMessageLoop> loop;
  std::shared_ptr<pm::platform::MessageLoop> previous;
  RecordingParent parent;
  CTimeBox box;
  CTvrSpinButton spin;
};

TEST_F(TimeBoxTest, HoldingUpStepsAtOnceAfter400AndEvery20UntilRelease) {
  box.SetTime(At(2024, 5, 10, 9, 0));
  auto steps = [&] { return parent.Count(WM_TIMEBOX_CHANGED); };
  QTest::mousePress(spin.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(spin.Repeat().UpState(), SPIN_PRESSED);
  loop->RunFor(399);
  EXPECT_EQ(steps(), 1u);
  loop->RunFor(1);
  EXPECT_EQ(steps(), 2u);
  loop->RunFor(20);
  EXPECT_EQ(steps(), 3u);
  loop->RunFor(100);
  // Steps come at 0, 400 and 420 ms, then 100 / 20 = 5 more up to 520 ms, which makes 8.
  EXPECT_EQ(steps(), 8u);
  spin.GetWidget()->repaint();
  SaveGrab(spin.GetWidget(), "reportnav_spin_pressed");
  QTest::mouseRelease(spin.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
  // A timer still running would add ten steps in this time.
  loop->RunFor(200);
  EXPECT_EQ(steps(), 8u);
  EXPECT_EQ(spin.Repeat().UpState(), SPIN_NORMAL);
  // The box took the focus with the first step: the month is current.
  EXPECT_EQ(box.Value().CurrentPart(), PART_MONTH);
  // Eight month steps from May 2024 end in January 2025.
  EXPECT_EQ(box.GetTime(), At(2025, 1, 10, 9, 0));
}

TEST_F(TimeBoxTest, MaximumDisablesUpAndKeysStepTheParts) {
  const LONG max = At(2024, 1, 31, 23, 30);
  box.SetMaxTime(max);
  box.SetTime(max - 60);
  box.GetWidget()->setFocus();
  Pump();
  ASSERT_EQ(box.Value().CurrentPart(), PART_MONTH);
  // Four moves take the current part from the month to the minute, so one step up from 23:29
  // reaches the maximum exactly.
  box.SendMessage(WM_KEYDOWN, 0x27, 0);
  box.SendMessage(WM_KEYDOWN, 0x27, 0);
  box.SendMessage(WM_KEYDOWN, 0x27, 0);
  box.SendMessage(WM_KEYDOWN, 0x27, 0);
  QTest::keyClick(box.GetWidget(), Qt::Key_Up);
  EXPECT_EQ(box.GetTime(), max);
  EXPECT_EQ(spin.Repeat().UpState(), SPIN_DISABLED);
  box.GetWidget()->repaint();
  spin.GetWidget()->repaint();
  SaveGrab(parent.GetWidget(), "reportnav_time_box");
  QTest::keyClick(box.GetWidget(), Qt::Key_Down);
  EXPECT_EQ(spin.Repeat().UpState(), SPIN_NORMAL);

  // Hour across midnight moves the day; month up on 31 January: March.
  box.SetMaxTime(0);
  box.SetTime(At(2024, 1, 31, 23, 30));
  box.SendMessage(WM_KEYDOWN, 0x25, 0);  // back to hour
  QTest::keyClick(box.GetWidget(), Qt::Key_Up);
  // The maximum was lifted with 0 above, otherwise this step past 31 January 23:30 would be held
  // back.
  EXPECT_EQ(box.GetTime(), At(2024, 2, 1, 0, 30));
  box.SetTime(At(2024, 1, 31, 10, 0));
  // Three moves lead from the hour to the month; the fourth finds no earlier part and leaves it
  // there.
  for (int i = 0; i < 4; ++i) box.SendMessage(WM_KEYDOWN, 0x25, 0);
  ASSERT_EQ(box.Value().CurrentPart(), PART_MONTH);
  QTest::keyClick(box.GetWidget(), Qt::Key_Up);
  // February 2024 has 29 days, so the 31st of it runs over to 2 March.
  EXPECT_EQ(box.GetTime(), At(2024, 3, 2, 10, 0));

  // A time of 0 shows no parts.
  box.SetMinTime(0);
  box.SetTime(0);
  // The part rectangles are set only while painting, so the repaint has to come before the check.
  box.GetWidget()->repaint();
  EXPECT_EQ(box.PartRect(0).right, 0);
}

}  // namespace
}  // namespace controls_test
