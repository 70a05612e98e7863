// Picture lists: the vetoable selection, check and radio pictures, bitmap
// lines without a bitmap and the picture rectangle proposed once.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/gdi/wingdi.h"
#include "uikits/uicontrols/kw_picturelist.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The static's initialiser runs once per process, so the module joins the resource chain a single
// time although SetUp calls this before every test.
void JoinTestResources() {
  static const bool joined = [] {
    pm::platform::JoinResourceChain(pm::platform::GetOrCreateModule("uicontrols_test"));
    return true;
  }();
  (void)joined;
}

// Draws one line into a bitmap of 120 x 18 as the list would.
class LineImage {
 public:
  LineImage() {
    dc_ = CreateCompatibleDC(nullptr);
    bm_ = CreateBitmap(120, 18, 1, 32, nullptr);
    old_ = SelectObject(dc_, bm_);
  }
  // The old bitmap goes back first, because a bitmap must not be deleted while it is selected into
  // a context.
  ~LineImage() {
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
  }
  // Calls the list's drawing directly, without a paint message, so the test picks the line and
  // whether it counts as selected. The bitmap is not cleared in between: a later draw has to paint
  // over the earlier one.
  void Draw(CKWPictureListBase& list, int line, bool selected) {
    DRAWITEMSTRUCT item;
    item.itemID = static_cast<UINT>(line);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = selected ? ODS_SELECTED : 0;
    item.hDC = dc_;
    item.rcItem = RECT{0, 0, 120, 18};
    list.ProcessDrawItem(&item);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bm_;
  HGDIOBJ old_;
};

class PictureListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JoinTestResources();
    ASSERT_TRUE(parent.Attach(new QWidget));
  }
  // ASSERT_TRUE returns from the function it stands in, so this must return void, and a failure
  // here leaves only Make, not the calling test.
  template <class List>
  void Make(List& list, DWORD extraStyle = 0) {
    ASSERT_TRUE(list.Create("", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | extraStyle,
                            RECT{0, 0, 120, 100}, &parent, 7));
    list.AddLine("One");
    list.AddLine("Two");
    list.AddLine("Three");
  }
  // A fixture member, so it outlives the lists and combos that the tests create as locals with it
  // as their parent.
  CWnd parent;
};

class VetoingList : public CKWPictureList {
 public:
  BOOL LineSelected(int line) override {
    ++asked;
    return line == 0;
  }
  void DrawPicture(CKWExtDC&, int, const RECT&, const RECT&, CKWPictureListDrawFlags&) override {}
  void GetPictureRect(RECT& rect) override {
    ++proposals;
    rect.right += 1;
  }
  int asked = 0;
  int proposals = 0;
};

TEST_F(PictureListTest, RefusedLineSendsTheSelectionBackAndIsAskedOncePerClick) {
  VetoingList list;
  Make(list);
  LineImage image;
  list.SetCurSel(0);
  image.Draw(list, 0, true);
  // Messages posted during the draw run only here, so the selection and the counters are checked
  // after this call.
  pm::platform::DispatchPostedMessages();
  EXPECT_EQ(list.asked, 1);
  EXPECT_EQ(list.GetCurSel(), 0);

  list.Choose(2);  // the user clicks the third line
  image.Draw(list, 2, true);
  pm::platform::DispatchPostedMessages();
  EXPECT_EQ(list.GetCurSel(), 0);
  image.Draw(list, 0, true);  // the list redraws after moving back
  pm::platform::DispatchPostedMessages();
  EXPECT_EQ(list.asked, 2);
  EXPECT_FALSE(list.m_bReselecting);
  EXPECT_EQ(list.GetLastLine(), 0);
}

TEST_F(PictureListTest, PictureRectangleIsProposedOnlyOnce) {
  VetoingList list;
  Make(list);
  LineImage image;
  image.Draw(list, 0, false);
  image.Draw(list, 1, false);
  EXPECT_EQ(list.proposals, 1);
  EXPECT_TRUE(list.m_bPictureRectSet);
  const RECT first = list.m_rectPicture;
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(list.m_rectLabel.left, first.right + 4);
  // A rectangle set by the caller replaces the proposed one without a new proposal. The label
  // starts 4 pixels right of the picture, so it moves to 30 + 4 = 34 with the next line drawn.
  list.SetPictureRect(RECT{0, 0, 30, 10});
  image.Draw(list, 2, false);
  EXPECT_EQ(list.proposals, 1);
  EXPECT_EQ(list.m_rectLabel.left, 34);  // the label follows at every line
}

// LBS_MULTIPLESEL is the only difference between the two lists: with it the lines get check boxes,
// without it radio pictures. The kind is read after a line has been drawn.
TEST_F(PictureListTest, CheckListDrawsCheckBoxesOrRadioPicturesByItsSelectionKind) {
  const COLORREF frame = pm::uicontrols::KWSysColor(COLOR_WINDOWFRAME);
  {
    CKWCheckList multi;
    Make(multi, LBS_MULTIPLESEL);
    LineImage image;
    image.Draw(multi, 0, true);
    EXPECT_FALSE(multi.m_bRadio);
    EXPECT_EQ(multi.m_rectPicture.left, 2);
    EXPECT_EQ(image.At(9, 9), frame);  // the cross
    image.Draw(multi, 1, false);
    EXPECT_EQ(image.At(9, 9), kWhite);                                       // an empty box
    EXPECT_EQ(image.At(2, 8), pm::uicontrols::KWSysColor(COLOR_BTNSHADOW));  // its left edge
  }
  {
    CKWCheckList single;
    Make(single);
    LineImage image;
    image.Draw(single, 0, true);
    EXPECT_TRUE(single.m_bRadio);
    // The two radio bitmaps of the test resources differ in colour, so one pixel tells which was
    // drawn.
    EXPECT_EQ(image.At(5, 5), RGB(0, 255, 0));  // RADIO_BUTTON_ON
    image.Draw(single, 1, false);
    EXPECT_EQ(image.At(5, 5), RGB(255, 0, 0));  // RADIO_BUTTON_OFF
  }
}

TEST_F(PictureListTest, BitmapLineWithoutAnyBitmapShowsAWindowColouredSquare) {
  CKWBitmapList list;
  Make(list);
  // A black background makes the window-coloured square, and later the transparent pixel, stand
  // out from what lies around them.
  list.m_pBackBrush = CKWStdBrush::Brush.m_pBlack;
  LineImage image;
  image.Draw(list, 0, false);
  const RECT p = list.m_rectPicture;
  // Makes sure that the pixel one right of the left edge lies inside the picture before its colour
  // is checked.
  ASSERT_GT(p.right, p.left + 2);
  EXPECT_EQ(image.At(p.left + 1, p.top + 1), pm::uicontrols::KWSysColor(COLOR_WINDOW));
  EXPECT_EQ(image.At(0, 17), RGB(0, 0, 0));  // the background brush around it

  // With a default bitmap its picture is drawn, its top-left colour clear.
  EXPECT_TRUE(list.SetDefaultBitmap("CLOSEDFOLDER"));
  EXPECT_TRUE(list.m_bOwnDefaultBitmap);
  image.Draw(list, 0, false);
  // The bitmap's top-left pixel gives the clear colour, so at that place the black background
  // shows through.
  EXPECT_EQ(image.At(p.left, p.top), RGB(0, 0, 0));  // yellow was transparent
  EXPECT_EQ(image.At(p.left + 1, p.top + 1), RGB(255, 0, 0));
  EXPECT_FALSE(list.SetDefaultBitmap("NOSUCHBITMAP"));
}

// Records the line numbers in the order they are drawn and paints nothing, so the test sees which
// lines reach DrawPicture.
class CountingCombo : public CKWPictureCombo {
 public:
  void DrawPicture(CKWExtDC&, int line, const RECT&, const RECT&,
                   CKWPictureListDrawFlags&) override {
    lines.push_back(line);
  }
  std::vector<int> lines;
};

// Paints the rows through the view's own item delegate, so the drop-down never has to open. Row 0
// covers y 0 to 19 and row 1 covers 20 to 39, which fills the 40 pixel high image.
TEST_F(PictureListTest, ComboDrawsItsDropDownLinesThroughTheEngine) {
  CountingCombo combo;
  ASSERT_TRUE(combo.Create("", CBS_DROPDOWNLIST, RECT{0, 0, 120, 20}, &parent, 8));
  combo.AddLine("One");
  combo.AddLine("Two");
  auto* view = qobject_cast<QComboBox*>(combo.GetWidget())->view();
  QImage image(120, 40, QImage::Format_RGB32);
  // Declared after the image and so destroyed before it; a painter must not outlive the device it
  // paints on.
  QPainter painter(&image);
  for (int row = 0; row < 2; ++row) {
    QStyleOptionViewItem option;
    option.rect = QRect(0, row * 20, 120, 20);
    view->itemDelegate()->paint(&painter, option, view->model()->index(row, 0));
  }
  EXPECT_EQ(combo.lines, (std::vector<int>{0, 1}));
  std::string text;
  combo.GetLineText(1, text);
  EXPECT_EQ(text, "Two");
}

}  // namespace
