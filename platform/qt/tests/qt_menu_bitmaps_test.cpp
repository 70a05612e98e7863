// Pictures beside menu items: set by command or position, none for a
// missing item or a sub-menu.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_menu.h"

namespace {

TEST(MenuBitmaps, ItemsShowTheirPictureByCommandOrPosition) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 25620, "A1 First");
  menu.AppendMenu(MF_STRING, 25621, "A2 Second");
  CMenu sub;
  ASSERT_TRUE(sub.CreatePopupMenu());
  sub.AppendMenu(MF_STRING, 7, "Inner");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.m_hMenu), "Sub");
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::green);
  HBITMAP bitmap = pm::platform::ui::BitmapFromImage(image);
  ASSERT_NE(bitmap, nullptr);

  EXPECT_FALSE(menu.HasMenuItemBitmap(25620, MF_BYCOMMAND));
  EXPECT_TRUE(menu.SetMenuItemBitmaps(25620, MF_BYCOMMAND, bitmap, nullptr));
  EXPECT_TRUE(menu.HasMenuItemBitmap(25620, MF_BYCOMMAND));
  EXPECT_TRUE(menu.SetMenuItemBitmaps(1, MF_BYPOSITION, bitmap, bitmap));
  EXPECT_TRUE(menu.HasMenuItemBitmap(25621, MF_BYCOMMAND));
  EXPECT_TRUE(menu.SetMenuItemBitmaps(7, MF_BYCOMMAND, bitmap, nullptr)) << "inside a sub-menu";
  EXPECT_FALSE(menu.SetMenuItemBitmaps(2, MF_BYPOSITION, bitmap, nullptr)) << "the sub-menu itself";
  EXPECT_FALSE(menu.SetMenuItemBitmaps(99, MF_BYCOMMAND, bitmap, nullptr));
  // The menu keeps its own copy: the bitmap may go.
  DeleteObject(bitmap);
  EXPECT_TRUE(menu.HasMenuItemBitmap(25620, MF_BYCOMMAND));
}

}  // namespace
