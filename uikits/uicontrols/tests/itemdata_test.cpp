// The per-line values of a list: each line's item data is the index of its
// value, so a sorted list still finds the value of every line; indexes that
// hold none answer 0 and change nothing.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/qt/qt_controls.h"
#include "uikits/uicontrols/kw_itemdata.h"

namespace {

class KeyedList : public CListBox, public CItemDataExtension {
 public:
  int AddKeyed(const char* text, QWORD key) {
    const int line = AddString(text);
    SetItemData(line, static_cast<DWORD_PTR>(AddItemDataValue(key)));
    return line;
  }
  QWORD KeyOf(int line) const { return GetItemDataValue(static_cast<INT_PTR>(GetItemData(line))); }
};

TEST(ItemDataExtension, SortedLinesKeepTheirValuesAndBadIndexesAnswerNothing) {
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget));
  KeyedList list;
  ASSERT_TRUE(list.Create("", LBS_SORT | LBS_HASSTRINGS, RECT{0, 0, 120, 100}, &parent, 7));
  const QWORD big = (QWORD{0x12345} << 32) | 0x9ABCDEF0u;
  list.AddKeyed("delta", 4);
  list.AddKeyed("alpha", big);
  list.AddKeyed("charlie", 3);
  ASSERT_EQ(list.GetCount(), 3);
  std::string text;
  list.GetText(0, text);
  EXPECT_EQ(text, "alpha") << "the list sorts its lines";
  EXPECT_EQ(list.KeyOf(0), big) << "all 64 bits of the value";
  EXPECT_EQ(list.KeyOf(1), 3u);
  EXPECT_EQ(list.KeyOf(2), 4u);

  EXPECT_EQ(list.GetItemDataValue(-1), 0u);
  EXPECT_EQ(list.GetItemDataValue(3), 0u);
  EXPECT_FALSE(list.SetItemDataValue(3, 9));
  EXPECT_EQ(list.GetItemDataCount(), 3);
  EXPECT_TRUE(list.SetItemDataValue(1, 9));
  EXPECT_EQ(list.KeyOf(0), 9u);

  list.ResetContent();
  list.RemoveAllItemData();
  EXPECT_EQ(list.GetItemDataCount(), 0);
  EXPECT_EQ(list.AddKeyed("echo", 5), 0);
  EXPECT_EQ(list.KeyOf(0), 5u) << "indexes start again at 0";
}

}  // namespace
