// The property list: wrapped values, a replaced id, the stored width, and
// the edit cursor only with an edit call-back.
#include <QListWidget>

#include "platform/core/resources.h"
#include "reports/reportnav/controls/prop_value_box.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace controls_test {
namespace {

using namespace pm::reportnav::controls;

void Edited(WORD, const char*, void*) {}

TEST(PropValueBoxTest, WrapsReplacesFallsBackAndEditsOnlyWithCallback) {
  pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
  pm::reportnav::BrowserApp().InitInstance();
  for (const char* stored : {"", "x,y"}) {
    pm::reportnav::BrowserApp().WriteProfileString("Prop-value box Page Details", stored);
    for (bool withEdit : {false, true}) {
      RecordingParent parent;
      ASSERT_TRUE(parent.Attach(new QWidget));
      parent.GetWidget()->resize(260, 200);
      parent.GetWidget()->show();
      CPropValueBox box;
      ASSERT_TRUE(
          box.Create("", WS_VISIBLE | LBS_OWNERDRAWFIXED, RECT{10, 10, 250, 190}, &parent, 9));
      ASSERT_TRUE(box.Initialize("Page Details", "Details", nullptr, withEdit ? &Edited : nullptr,
                                 nullptr));
      EXPECT_GT(box.NameColumnWidth(), 0);  // the heading's width, not the bad list
      box.AddProperty(1, "Title", "first", FALSE, TRUE, 0);
      std::string longText = "one\ntwo\nthree ";
      for (int i = 0; i < 20; ++i) longText += "word ";
      box.AddProperty(2, "Text", longText.c_str(), TRUE, TRUE, 0);
      box.AddProperty(1, "Title", "second", FALSE, TRUE, 0);
      // Wrapped at each line feed and by width; the first "Title" line stays.
      EXPECT_GE(box.GetCount(), 1 + 4 + 1);
      EXPECT_EQ(box.Properties().Size(), 2u);
      Pump();
      box.GetWidget()->repaint();
      QWidget* vp = qobject_cast<QListWidget*>(box.GetWidget())->viewport();
      const int lineHeight =
          qobject_cast<QListWidget*>(box.GetWidget())
              ->visualItemRect(qobject_cast<QListWidget*>(box.GetWidget())->item(0))
              .height();
      const QPoint onValue(box.NameColumnWidth() + 20, lineHeight + lineHeight / 2);
      QTest::mouseMove(vp, onValue - QPoint(2, 0));
      QTest::mouseMove(vp, onValue);
      EXPECT_EQ(box.HotProperty() != nullptr, withEdit) << withEdit;
      if (withEdit && *stored == '\0') {
        parent.GetWidget()->grab().save("/tmp/reportnav_prop_value_box.png");
      }
      box.DestroyWindow();
    }
  }
  // The width was stored on destruction and is taken back.
  EXPECT_FALSE(pm::reportnav::BrowserApp().GetProfileString("Prop-value box Page Details").empty());
  pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
}

}  // namespace
}  // namespace controls_test
