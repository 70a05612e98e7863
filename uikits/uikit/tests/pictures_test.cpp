// Transparent drawing, the shared bitmap provider, picture buttons and
// radio sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "uikits/uikit/uibitmapbuttons.h"
#include "uikits/uikit/uibitmaps.h"
#include "uikits/uikit/uikit_module.h"

namespace {

// A 4 by 2 bitmap: blue at the top-left and at (2, 1), red elsewhere.
HBITMAP Picture() {
  // The pixels are undefined after CreateBitmap with no bits, so the loop sets all eight before
  // the two blue ones are placed. The bitmap is taken out of the context before the context goes,
  // and it is not deleted here: the caller owns it.
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP b = CreateBitmap(4, 2, 1, 32, nullptr);
  const HGDIOBJ old = SelectObject(dc, b);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, RGB(200, 0, 0));
  SetPixel(dc, 0, 0, RGB(0, 0, 255));
  SetPixel(dc, 2, 1, RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}

// Both ways of naming the transparent colour must give the same result. The picture is drawn at
// (1, 1), so its blue pixels (0, 0) and (2, 1) fall on (1, 1) and (3, 2) of the target, and its
// red pixels (1, 0) and (3, 1) on (2, 1) and (4, 2).
TEST(TransparentBitmap, PixelsOfTheTransparentColourLeaveTheTarget) {
  for (bool topLeft : {true, false}) {
    SCOPED_TRACE(topLeft ? "top-left pixel" : "given colour");
    CUITransparentBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(Picture()));
    const HDC target = CreateCompatibleDC(nullptr);
    const HBITMAP surface = CreateBitmap(8, 4, 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(target, surface);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) SetPixel(target, x, y, RGB(0, 128, 0));
    // A background colour used nowhere else here, so the check at the end can tell a restored
    // colour from one left behind by the drawing.
    SetBkColor(target, RGB(1, 2, 3));
    // In the top-left run the colour passed, RGB(9, 9, 9), is not in the picture. Blue can only
    // drop out there if the colour was read from the picture's first pixel.
    bitmap.DrawBitmap(target, 1, 1, topLeft ? RGB(9, 9, 9) : RGB(0, 0, 255), topLeft);
    EXPECT_EQ(GetPixel(target, 1, 1), RGB(0, 128, 0));  // blue: background shows
    EXPECT_EQ(GetPixel(target, 3, 2), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(target, 2, 1), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(target, 4, 2), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(target, 0, 0), RGB(0, 128, 0));  // outside the picture
    EXPECT_EQ(GetBkColor(target), RGB(1, 2, 3));        // colours restored
    SelectObject(target, old);
    DeleteObject(surface);
    DeleteDC(target);
  }
}

// Creation already counts as one reference: two more make three, two removals leave one and the
// provider still lives, and the third removal ends it. Live providers are compared with the number
// before the test, so others that are alive do not matter.
TEST(BitmapProvider, HoldsThirteenPicturesAndGoesWithItsLastReference) {
  const int before = pm::uikit::LiveBitmapProviders();
  CUIBitmapProviderI* provider = CUI::CreateBitmapProvider();
  ASSERT_NE(provider, nullptr);
  // The valid indices are 0 to 12; 13 is the first one past the end and must give null.
  for (unsigned short i = 0; i < 13; ++i) {
    ASSERT_NE(provider->GetBitmap(i), nullptr);
    const SIZE size = provider->GetBitmap(i)->GetSize();
    EXPECT_EQ(size.cx, 16) << i;
    EXPECT_EQ(size.cy, 16) << i;
  }
  EXPECT_EQ(provider->GetBitmap(13), nullptr);
  provider->AddReference();
  provider->AddReference();
  provider->RemoveReference();
  provider->RemoveReference();
  EXPECT_EQ(pm::uikit::LiveBitmapProviders(), before + 1);
  provider->RemoveReference();
  EXPECT_EQ(pm::uikit::LiveBitmapProviders(), before);
}

// 70000 is more than 16 bits can hold. A 16-bit count would go from 1 to 70001 - 65536 = 4465 and
// reach zero long before the removals are done, ending the provider early.
TEST(BitmapProvider, ManyHoldersDoNotWrapTheCount) {
  CUIBitmapProviderI* provider = CUI::CreateBitmapProvider();
  ASSERT_NE(provider, nullptr);
  // Taken after the creation, so this number includes the provider itself; finding it unchanged
  // later means the provider is still alive.
  const int before = pm::uikit::LiveBitmapProviders();
  for (int i = 0; i < 70000; ++i) provider->AddReference();
  for (int i = 0; i < 70000; ++i) provider->RemoveReference();
  EXPECT_EQ(pm::uikit::LiveBitmapProviders(), before);
  CFXReferenceCountedSafety guard(provider);  // gives up the creator's reference
}

// With pictures 24 wide and 20 high, three buttons from the first at x = 10 put the third at 10 +
// 2 * 24 = 58. Lined up on the last at x = 100, the first lands at 100 - 2 * 24 = 52. Going down,
// only y changes: 5 + 20 = 25.
TEST(PictureButtons, SetNamesAndAlignment) {
  EXPECT_EQ(CUIStandardBitmapButton::BaseName(CUIStandardBitmapButton::ToggleDelete),
            "TOGGLEDELETE");
  EXPECT_EQ(CUIStandardBitmapButton::BaseName(13), "");
  const auto first = pm::uikit::AlignedPositions(3, true, true, POINT{10, 5}, 24, 20);
  EXPECT_EQ(first[2].x, 58);
  EXPECT_EQ(first[2].y, 5);
  const auto last = pm::uikit::AlignedPositions(3, false, true, POINT{100, 5}, 24, 20);
  EXPECT_EQ(last[0].x, 52);
  EXPECT_EQ(last[1].x, 76);
  EXPECT_EQ(last[2].x, 100);
  const auto down = pm::uikit::AlignedPositions(2, true, false, POINT{10, 5}, 24, 20);
  EXPECT_EQ(down[1].y, 25);
  EXPECT_EQ(down[1].x, 10);
}

// Initializes its three buttons while the dialog is being set up and keeps the results for the
// test to read. Each flag starts as the opposite of what the test expects, so a call that never
// ran cannot pass for a right answer.
class ButtonPage : public CDialog {
 public:
  ButtonPage() : CDialog(500) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    applyOk = apply.Initialize(CUIStandardBitmapButton::Caption, 1101, this);
    // 13 is one past Pin, the last type, so this must be refused.
    badOk = bad.Initialize(static_cast<CUIStandardBitmapButton::Types_e>(13), 1102, this);
    setOk = del.Initialize(CUIStandardBitmapButton::Delete, 1103, this);
    return TRUE;
  }
  CUIStandardBitmapButton apply;
  CUIBitmapToggleButton bad, del;
  bool applyOk = false, badOk = true, setOk = false;
};

// Sends a full left click straight to the button's widget, without waiting for the event loop. The
// press is what changes a toggle's state; the release at the same point inside the button
// completes the click for Qt.
void Press(CWnd& button) {
  QWidget* w = button.GetWidget();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

TEST(PictureButtons, InitializeLoadsTheSetsPicturesAndTogglesFollowClicks) {
  CWinApp app("UiKitTest");
  ButtonPage page;
  // The driver runs while DoModal has the dialog open, since the buttons have widgets to press
  // only then. It closes the dialog with reject, and the driver found before is put back at the
  // end.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    EXPECT_TRUE(page.applyOk);  // no "APPLYU" picture, but the button is set up
    EXPECT_EQ(page.apply.UpBitmap().GetSafeHandle(), nullptr);
    EXPECT_FALSE(page.badOk);
    ASSERT_TRUE(page.setOk);
    EXPECT_NE(page.del.DisabledBitmap().GetSafeHandle(), nullptr);
    EXPECT_EQ(page.del.GetWidget()->width(), 24);
    // Outside a set: alternate clicks go down and up.
    Press(page.del);
    EXPECT_TRUE(page.del.IsDown());
    Press(page.del);
    EXPECT_FALSE(page.del.IsDown());
    // In a set: the clicked one goes down, the others up; clicking the down
    // one keeps it down.
    CUIRadioButtonSet set;
    set.AddButton(page.del);
    // The control with the refused type was taken over before its type was checked, so it has a
    // widget and can be pressed. It has no pictures, which does not matter to the down state.
    set.AddButton(page.bad);
    Press(page.bad);
    EXPECT_TRUE(page.bad.IsDown());
    Press(page.del);
    EXPECT_TRUE(page.del.IsDown());
    EXPECT_FALSE(page.bad.IsDown());
    Press(page.del);
    EXPECT_TRUE(page.del.IsDown());
    d.reject();
  });
  page.DoModal();
  pm::platform::ui::SetDialogDriver(previous);
}

// Calls DrawItem directly on a memory surface, without a paint event. The new button is up, so its
// up picture is drawn, and the grey at (5, 12) must arrive as the system's button face colour.
TEST(PictureButtons, ToggleDrawsTheFaceGreyAsTheButtonFace) {
  CUIBitmapToggleButton button;
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget()));
  ASSERT_TRUE(button.Create("", BS_PUSHBUTTON, RECT{0, 0, 24, 24}, &parent, 7));
  ASSERT_TRUE(button.LoadBitmaps("DELETEU", "DELETED", "DELETEF", "DELETEX"));
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP surface = CreateBitmap(24, 24, 1, 32, nullptr);
  const HGDIOBJ old = SelectObject(dc, surface);
  DRAWITEMSTRUCT item;
  item.hDC = dc;
  item.rcItem = RECT{0, 0, 24, 24};
  button.DrawItem(&item);
  EXPECT_EQ(GetPixel(dc, 5, 12), pm::uikit::GetSysColor(pm::uikit::COLOR_BTNFACE));
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  button.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace

namespace {

// White is transparent because it is the colour of the picture's corner. It is left out wherever
// it occurs, so the background also shows at (8, 8) in the middle of the disc, while the teal at
// (5, 5) stays.
TEST(TransparentPictureControl, PixelsOfTheTopLeftColourShowTheControlsBackground) {
  CWnd parent;
  auto* top = new QWidget();
  top->resize(40, 40);
  ASSERT_TRUE(parent.Attach(top));
  // The globe: white corners and white meridians over a teal disc.
  CUITransparentPictureControl picture(1043);
  ASSERT_NE(picture.Picture().GetSafeHandle(), nullptr);
  ASSERT_TRUE(picture.Create("", SS_BITMAP, RECT{0, 0, 16, 16}, &parent, 9));
  top->show();
  const QImage image = picture.GetWidget()->grab().toImage();
  const QColor back = picture.GetWidget()->palette().color(picture.GetWidget()->backgroundRole());
  EXPECT_EQ(QColor(image.pixel(0, 0)), back);
  EXPECT_EQ(QColor(image.pixel(8, 8)), back);  // on a white meridian
  EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0, 128, 128));
  // The child window goes before the parent that holds it.
  picture.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
