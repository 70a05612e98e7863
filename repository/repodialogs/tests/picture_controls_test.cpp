// The check-box list and the heading bar: a toggle of a box whose state is
// neither checked nor unchecked, the positions after a move, the settings
// taken out and put back, the shared width of free columns and the heading
// shown without its marker.
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "platform/core/messages.h"
#include "platform/qt/qt_dialog.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repodialogs/picture_controls.h"
#include "repository/repodialogs/tests/dialogbase_fixture.h"

namespace {

// A parent that counts the toggle notices.
class ListParent : public CDialog {
 public:
  ListParent() = default;
  LRESULT OnToggled(WPARAM, LPARAM) {
    ++toggles;
    return 0;
  }
  const pm::platform::ui::MessageMap* GetMessageMap() const override {
    static const pm::platform::ui::MessageMap map{
        CDialog::GetMessageMap(),
        {pm::platform::ui::OnMessageEntry(CCheckBoxList::kToggled, &ListParent::OnToggled)}};
    return &map;
  }
  int toggles = 0;
};

TEST(CheckBoxList, TogglesMovesAndSettings) {
  ListParent parent;
  // Any template of the library serves as the parent.
  ASSERT_TRUE(parent.Create(20311, nullptr));
  CCheckBoxList list;
  ASSERT_TRUE(list.Create("", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_CHILD | WS_VISIBLE,
                          RECT{0, 0, 200, 120}, &parent, 500));
  ASSERT_EQ(list.GetParent(), &parent);
  for (const char* label : {"a", "b", "c", "d"}) list.AddItem(label, static_cast<LONG>(label[0]));
  list.SetChecked(1, 2);
  list.SetCurSel(1);
  struct Step {
    int line;
    WORD before, after;
  };
  // 0 -> 1, 1 -> 0, -1 -> 0, anything else stays; each notifies.
  list.SetChecked(2, static_cast<WORD>(-1));
  const Step steps[] = {{0, 0, 1}, {0, 1, 0}, {1, 2, 2}, {2, static_cast<WORD>(-1), 0}};
  int expected = 0;
  for (const Step& s : steps) {
    list.SetCurSel(s.line);
    ASSERT_EQ(list.GetSetting(s.line, CCheckBoxList::kChecked), s.before);
    QTest::keyClick(list.GetWidget(), Qt::Key_Space);
    pm::platform::DispatchPostedMessages();
    EXPECT_EQ(list.GetSetting(s.line, CCheckBoxList::kChecked), s.after) << s.line;
    EXPECT_EQ(parent.toggles, ++expected) << "every toggle notifies";
  }
  // A click into the current line's box toggles it too.
  list.SetCurSel(0);
  const RECT box = list.CheckBoxRect(0);
  auto* widget = qobject_cast<QListWidget*>(list.GetWidget());
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
  EXPECT_EQ(list.IsChecked(0), 1);

  list.MoveItem(0, 2);
  std::vector<std::string> labels;
  for (int i = 0; i < list.GetCount(); ++i) labels.push_back(list.GetString(i));
  EXPECT_EQ(labels, (std::vector<std::string>{"b", "c", "a", "d"}));
  EXPECT_EQ(list.GetOriginalPos(2), 0) << "the strings row of the moved item";
  EXPECT_EQ(list.GetCurrentPos(0), 2);
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.IsChecked(2), 1) << "the settings follow the item";
  EXPECT_EQ(list.GetCheckBoxData(2), 'a');
  EXPECT_EQ(list.GetOriginalPos(9), -1);

  // The states taken out and put back.
  const HRTM saved = list.RestoreSettings(list.CreateSettingsRtm());
  EXPECT_EQ(list.IsChecked(2), 0);
  EXPECT_EQ(list.IsChecked(2, saved), 1);
  rtm_delete(list.RestoreSettings(saved));
  EXPECT_EQ(list.IsChecked(2), 1);
  parent.DestroyWindow();
}

TEST(HeadingBar, FreeColumnsShareTheWidthAndMarkersAreNotShown) {
  CHeadingBar bar;
  bar.AddColumn("#Name", 100);
  bar.AddColumn("Kind", static_cast<DWORD>(-1));
  bar.AddColumn("!Owner", static_cast<DWORD>(-1));
  bar.ComputePositions(300);
  EXPECT_EQ(bar.Positions(), (std::vector<DWORD>{0, 100, 200, 300}));
  int column = -1, offset = -1;
  EXPECT_TRUE(bar.GetColumn(150, column, offset));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(offset, 50);
  EXPECT_FALSE(bar.GetColumn(-1, column, offset));
  const std::pair<const char*, const char*> shown[] = {
      {"#Name", "Name"}, {"!Owner", "Owner"}, {"+Plus", "Plus"}, {"Plain", "Plain"}, {"", ""}};
  for (const auto& [heading, text] : shown) EXPECT_EQ(CHeadingBar::ShownHeading(heading), text);
  EXPECT_EQ(bar.GetHeading(0), "#Name");
  bar.SetEmpty();
  EXPECT_EQ(bar.GetHeading(0), "");
}

}  // namespace
