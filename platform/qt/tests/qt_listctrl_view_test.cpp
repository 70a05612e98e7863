// The list control's list view (first column only, no header, the report
// widths kept) and pictures added with a mask bitmap.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_imagelist.h"
#include "platform/qt/qt_listctrl.h"

namespace {

TEST(ListCtrlView, ListViewShowsTheFirstColumnAndKeepsTheReportWidths) {
  CWinApp app;
  ASSERT_TRUE(app.InitApplication());
  CWnd parent;
  auto* widget = new QWidget();
  ASSERT_TRUE(parent.Attach(widget));
  CListCtrl list;
  // The pointer is only passed in for the call; `&parent` must already be attached, which is why
  // the attach above is asserted first.
  ASSERT_TRUE(list.Create(nullptr, 0x10000000 | LVS_REPORT, RECT{0, 0, 300, 200}, &parent, 5));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "Rows", LVCFMT_LEFT, 60);
  list.InsertItem(0, "alpha");
  list.SetItemText(0, 1, "10");
  EXPECT_EQ(list.GetViewType(), LVS_REPORT);
  ASSERT_TRUE(list.SetViewType(LVS_LIST));
  EXPECT_EQ(list.GetViewType(), LVS_LIST);
  // `qobject_cast` gives null when the control is not built on a `QTreeWidget`, and the assertion
  // then stops the test before `view` is used.
  auto* view = qobject_cast<QTreeWidget*>(list.GetWidget());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isHeaderHidden());
  EXPECT_TRUE(view->isColumnHidden(1));
  EXPECT_FALSE(view->isColumnHidden(0));
  // Qt's header gives a hidden section the size 0, so this 60 has to come from a width kept apart
  // from the live section.
  EXPECT_EQ(list.GetColumnWidth(1), 60);
  EXPECT_EQ(list.GetItemText(0, 1), "10");
  ASSERT_TRUE(list.SetViewType(LVS_REPORT));
  EXPECT_FALSE(view->isHeaderHidden());
  EXPECT_FALSE(view->isColumnHidden(1));
  EXPECT_EQ(list.GetColumnWidth(1), 60);
  list.DestroyWindow();
  parent.DestroyWindow();
}

TEST(ImageListMask, WhiteInTheMaskIsTransparentAndTheRestKeepsItsColour) {
  CWinApp app;
  ASSERT_TRUE(app.InitApplication());
  // 4 x 2 pictures: red everywhere; the mask white on the left half.
  std::vector<std::uint32_t> red(8, 0xFFFF0000u), mask(8, 0xFF000000u);
  // Sets indexes 0, 1, 4 and 5 to white; 2, 3, 6 and 7 stay black. Pixel (0, 0) is therefore in
  // the masked half and (3, 1) in the drawn one.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) mask[y * 4 + x] = 0xFFFFFFFFu;
  HBITMAP picture = CreateBitmap(4, 2, 1, 32, red.data());
  HBITMAP shape = CreateBitmap(4, 2, 1, 32, mask.data());
  CImageList masked, plain;
  ASSERT_TRUE(masked.Create(4, 2, ILC_MASK | ILC_COLOR8, 1, 1));
  ASSERT_TRUE(plain.Create(4, 2, ILC_COLOR8, 1, 1));
  // `Add` answers the index of the new picture: 0 means the list started empty, although it was
  // created with an initial size of 1.
  EXPECT_EQ(masked.Add(picture, shape), 0);
  EXPECT_EQ(plain.Add(picture, shape), 0);
  EXPECT_EQ(masked.Add(nullptr, shape), -1);
  EXPECT_EQ(qAlpha(masked.Image(0).pixel(0, 0)), 0);
  // The alpha byte is cut off here and tested apart on the next line, so a failure tells a wrong
  // colour from a wrong opacity.
  EXPECT_EQ(masked.Image(0).pixel(3, 1) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(qAlpha(masked.Image(0).pixel(3, 1)), 255);
  // Without ILC_MASK every pixel is drawn.
  EXPECT_EQ(qAlpha(plain.Image(0).pixel(0, 0)), 255);
  DeleteObject(picture);
  DeleteObject(shape);
}

}  // namespace
