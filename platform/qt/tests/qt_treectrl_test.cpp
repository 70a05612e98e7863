// The tree control: items by handle and their navigation, data and states,
// selections and expansions asked of and told to the parent, deletions,
// the state picture under the mouse, clicks.
#include "platform/qt/qt_treectrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "platform/qt/qt_app.h"

using namespace pm::platform::ui;

namespace {

// Stands in for the tree's owner: it records what the tree tells it and, while refuse is set,
// turns down selection changes and expansions.
class Parent : public CWnd {
 public:
  // Values copied out of the notification, so a test can still read them after OnNotify has
  // returned.
  struct Heard {
    UINT code;
    HTREEITEM oldItem, newItem;
    LPARAM newParam;
  };
  std::vector<Heard> heard;
  // Item data in the order the deletions were told, kept apart from heard so that deletions don't
  // mix into the sequences Codes() returns.
  std::vector<LPARAM> deleted;
  bool refuse = false;
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    // NMHDR begins every notification structure, so its code can be read first and then decides
    // which larger type lParam may be cast to.
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    *result = 0;
    if (h->code == TVN_DELETEITEM) {
      // A deletion describes its item in itemOld; the data is the way to name it here, since the
      // handle is about to die.
      deleted.push_back(reinterpret_cast<NMTREEVIEW*>(lParam)->itemOld.lParam);
      return TRUE;
    }
    // These codes don't arrive with an NMTREEVIEW, so only the code is kept and the item fields
    // stay null.
    if (h->code == NM_CLICK || h->code == NM_DBLCLK || h->code == NM_RCLICK ||
        h->code == TVN_KEYDOWN) {
      heard.push_back({h->code, nullptr, nullptr, 0});
      return TRUE;
    }
    auto* tv = reinterpret_cast<NMTREEVIEW*>(lParam);
    heard.push_back({h->code, tv->itemOld.hItem, tv->itemNew.hItem, tv->itemNew.lParam});
    // A nonzero result refuses. Only the two "-ING" codes ask; the others report what has already
    // happened, so their result stays 0.
    if (h->code == TVN_SELCHANGING || h->code == TVN_ITEMEXPANDING) *result = refuse;
    return TRUE;
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const auto& e : heard) out.push_back(e.code);
    return out;
  }
};

class TreeCtrlTest : public ::testing::Test {
 protected:
  // Builds Model with the children A0 and B0, and A1 under A0. The parent needs its widget before
  // the tree can be created in it.
  void SetUp() override {
    ASSERT_TRUE(app_.InitApplication());
    auto* w = new QWidget();
    w->resize(300, 300);
    ASSERT_TRUE(parent_.Attach(w));
    ASSERT_TRUE(tree_.Create(nullptr, 0x10000000 | TVS_HASBUTTONS | TVS_LINESATROOT,
                             RECT{0, 0, 280, 280}, &parent_, 33));
    model_ = tree_.InsertItem("Model");
    a_ = tree_.InsertItem("A0", model_);
    b_ = tree_.InsertItem("B0", model_);
    a1_ = tree_.InsertItem("A1", a_);
    // Data follows the order of this list, not the tree's: Model 1, A0 2, B0 3, A1 4. The tests
    // name items by these numbers.
    int n = 1;
    for (HTREEITEM h : {model_, a_, b_, a1_}) tree_.SetItemData(h, static_cast<DWORD_PTR>(n++));
  }
  // The tree goes first, while the parent it reports to still has its window.
  void TearDown() override {
    tree_.DestroyWindow();
    parent_.DestroyWindow();
    ResetWindowState();
  }
  CWinApp app_{"Tree Test"};
  Parent parent_;
  CTreeCtrl tree_;
  HTREEITEM model_{}, a_{}, b_{}, a1_{};
};

TEST_F(TreeCtrlTest, ItemsAnswerTheirPlaceTextAndData) {
  EXPECT_EQ(tree_.GetCount(), 4u);
  EXPECT_EQ(tree_.GetRootItem(), model_);
  EXPECT_EQ(tree_.GetChildItem(model_), a_);
  EXPECT_EQ(tree_.GetNextSiblingItem(a_), b_);
  EXPECT_EQ(tree_.GetNextSiblingItem(b_), nullptr);
  EXPECT_EQ(tree_.GetPrevSiblingItem(b_), a_);
  EXPECT_EQ(tree_.GetParentItem(a1_), a_);
  EXPECT_EQ(tree_.GetParentItem(model_), nullptr);
  EXPECT_EQ(tree_.GetNextItem(a_, TVGN_CHILD), a1_);
  EXPECT_TRUE(tree_.ItemHasChildren(a_));
  EXPECT_FALSE(tree_.ItemHasChildren(b_));
  EXPECT_EQ(tree_.GetItemText(b_), "B0");
  EXPECT_EQ(tree_.GetItemData(a1_), 4u);

  // Places: first, after a sibling, sorted; a sibling of another parent is refused.
  const HTREEITEM first = tree_.InsertItem("First", model_, TVI_FIRST);
  EXPECT_EQ(tree_.GetChildItem(model_), first);
  const HTREEITEM between = tree_.InsertItem("Between", model_, a_);
  EXPECT_EQ(tree_.GetNextSiblingItem(a_), between);
  // a1_ is a child of a_, not of model_, so it can't serve as the place to insert after.
  EXPECT_EQ(tree_.InsertItem("Bad", model_, a1_), nullptr);
  for (const char* t : {"m", "x", "c"}) tree_.InsertItem(t, b_, TVI_SORT);
  const HTREEITEM c = tree_.GetChildItem(b_);
  EXPECT_EQ(tree_.GetItemText(c), "c");
  EXPECT_EQ(tree_.GetItemText(tree_.GetNextSiblingItem(tree_.GetNextSiblingItem(c))), "x");

  // Four bytes take three characters and the terminator, so "Model" is cut to "Mod".
  char text[4];
  TVITEM item;
  item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  item.hItem = model_;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(tree_.GetItem(&item));
  EXPECT_STREQ(text, "Mod");
  EXPECT_EQ(item.lParam, 1);
  // A yes-or-no answer rather than a count: model_ has four children by now.
  EXPECT_EQ(item.cChildren, 1);

  ASSERT_TRUE(tree_.SortChildren(model_));
  // "First" led the children until the sort; now "A0" does.
  EXPECT_EQ(tree_.GetItemText(tree_.GetChildItem(model_)), "A0");
}

TEST_F(TreeCtrlTest, SelectionAndExpansionAskTheParentWhichMayRefuse) {
  ASSERT_TRUE(tree_.SelectItem(b_));
  EXPECT_EQ(tree_.GetSelectedItem(), b_);
  ASSERT_EQ(parent_.Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
  EXPECT_EQ(parent_.heard[1].newItem, b_);
  EXPECT_EQ(parent_.heard[1].newParam, 3);
  EXPECT_EQ(tree_.GetItemState(b_, TVIS_SELECTED), TVIS_SELECTED);

  parent_.heard.clear();
  parent_.refuse = true;
  EXPECT_FALSE(tree_.SelectItem(a_));
  EXPECT_EQ(tree_.GetSelectedItem(), b_);
  EXPECT_FALSE(tree_.Expand(a_, TVE_EXPAND));
  EXPECT_EQ(tree_.GetItemState(a_, TVIS_EXPANDED), 0u);
  parent_.refuse = false;
  // The refused attempts were recorded too and would show up in the sequence checked below.
  parent_.heard.clear();
  ASSERT_TRUE(tree_.Expand(a_, TVE_TOGGLE));
  EXPECT_EQ(tree_.GetItemState(a_, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(parent_.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
  EXPECT_FALSE(tree_.Expand(b_, TVE_EXPAND));  // nothing to expand

  // State bits beside: bold and the state-image index.
  ASSERT_TRUE(tree_.SetItemState(a1_, INDEXTOSTATEIMAGEMASK(3) | TVIS_BOLD,
                                 TVIS_STATEIMAGEMASK | TVIS_BOLD));
  // The state-image index sits from bit 12 upwards, so shifting the masked state back gives the 3
  // that was set.
  EXPECT_EQ(tree_.GetItemState(a1_, TVIS_STATEIMAGEMASK) >> 12, 3u);
  EXPECT_EQ(tree_.GetItemState(a1_, TVIS_BOLD), TVIS_BOLD);
}

TEST_F(TreeCtrlTest, DeletingASubtreeTellsEachItemAndKillsItsHandles) {
  // The selection lies inside the subtree to be deleted, so the deletion must also clear it and
  // tell the parent.
  tree_.SelectItem(a1_);
  parent_.heard.clear();
  ASSERT_TRUE(tree_.DeleteItem(a_));
  EXPECT_EQ(parent_.deleted, (std::vector<LPARAM>{4, 2}));  // children first
  EXPECT_EQ(tree_.GetCount(), 2u);
  EXPECT_EQ(tree_.GetSelectedItem(), nullptr);
  ASSERT_FALSE(parent_.heard.empty());
  EXPECT_EQ(parent_.heard.back().code, TVN_SELCHANGED);
  // The old handles name nothing now.
  EXPECT_FALSE(tree_.SetItemText(a1_, "x"));
  // Zero is the answer for a dead handle; a_ held 2 while it lived.
  EXPECT_EQ(tree_.GetItemData(a_), 0u);
  EXPECT_EQ(tree_.InsertItem("Orphan", a_), nullptr);
  EXPECT_EQ(tree_.GetChildItem(model_), b_);
  ASSERT_TRUE(tree_.DeleteAllItems());
  // The list was not cleared: 4 and 2 from the first deletion, then B0 and Model.
  EXPECT_EQ(parent_.deleted.size(), 4u);
  EXPECT_EQ(tree_.GetRootItem(), nullptr);
}

TEST_F(TreeCtrlTest, StatePictureUnderTheMouseAndClicksSelect) {
  CImageList states;
  ASSERT_TRUE(states.Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 0));
  // One strip of six 16-pixel pictures side by side, matching the list's picture size.
  QImage strip(16 * 6, 16, QImage::Format_RGB32);
  strip.fill(qRgb(0, 0, 200));
  states.Add(strip, CLR_NONE);
  tree_.SetImageList(&states, TVSIL_STATE);
  // b_ has a row, and so a rectangle, only while its parent is expanded.
  tree_.Expand(model_, TVE_EXPAND);
  tree_.SetItemState(b_, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
  parent_.GetWidget()->show();
  RECT text{};
  ASSERT_TRUE(tree_.GetItemRect(b_, &text, TRUE));
  const int y = (text.top + text.bottom) / 2;
  // The picture starts the item's cell; the text follows it.
  UINT flags = 0;
  // With pictures 16 wide, 8 is the middle of the picture and 30 is past it, on the label.
  EXPECT_EQ(tree_.HitTest(POINT{text.left + 8, y}, &flags), b_);
  EXPECT_EQ(flags, TVHT_ONITEMSTATEICON);
  EXPECT_EQ(tree_.HitTest(POINT{text.left + 30, y}, &flags), b_);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
  EXPECT_EQ(tree_.HitTest(POINT{text.left + 8, 270}, &flags), nullptr);
  EXPECT_EQ(flags, TVHT_NOWHERE);

  parent_.heard.clear();
  // In a Qt scroll area the viewport takes the mouse input, so the point is mapped from the tree
  // widget's coordinates to the viewport's.
  QWidget* viewport = tree_.GetWidget()->findChild<QWidget*>("qt_scrollarea_viewport");
  const QPoint at = viewport->mapFrom(tree_.GetWidget(), QPoint(text.left + 30, y));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  EXPECT_EQ(tree_.GetSelectedItem(), b_);
  // The press alone selects, and the click is told after the selection has changed.
  EXPECT_EQ(parent_.Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED, NM_CLICK}));
  // The list is a local that ends before TearDown destroys the tree, so the tree must let go of it
  // first.
  tree_.SetImageList(nullptr, TVSIL_STATE);
}

}  // namespace
