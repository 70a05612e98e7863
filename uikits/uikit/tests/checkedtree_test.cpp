// Three-state check boxes: states passed down to descendants, ancestors
// recomputed from their children, and clicks on the state picture.
#include "uikits/uikit/uicheckedtreectrl.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"

namespace ct = pm::uikit::checktree;

namespace {

// A tree in arrays: node 0 is the root; -1 is none.
struct Tree {
  // Entry n of both arrays belongs to node n; index holds the state image index that StateOfIndex
  // turns into a state.
  std::vector<int> parent, index;
  int Add(int p, int i = ct::kIndexUnchecked) {
    parent.push_back(p);
    index.push_back(i);
    return static_cast<int>(parent.size()) - 1;
  }
  // Handles are node + 1 so that 0 means none.
  using H = long;
  // The root's entry is -1, so its handle 1 gives parent[0] + 1 = 0, the none that ends a walk
  // upwards.
  H Parent(H h) const { return parent[h - 1] + 1; }
  H FirstChild(H h) const {
    for (size_t i = 0; i < parent.size(); ++i)
      if (parent[i] == h - 1) return static_cast<H>(i) + 1;
    return 0;
  }
  template <class F>
  void ForEachChild(H h, F f) const {
    for (size_t i = 0; i < parent.size(); ++i)
      if (parent[i] == h - 1 && !f(static_cast<H>(i) + 1)) return;
  }
  int Index(H h) const { return index[h - 1]; }
  void SetIndex(H h, int i) { index[h - 1] = i; }
  // Takes a node number, whereas Index and SetIndex take a handle, which is one higher.
  ct::State StateAt(int node) const { return ct::StateOfIndex(index[node]); }
};

// root - a - (a1, a2, a3), b - (b1 without box - (b11))
struct Sample : Tree {
  int root, a, a1, a2, a3, b, b1, b11;
  // Parents are added before their children, because the number Add returns goes into the
  // children's entries; root is 0, a is 1 and b11 is 7.
  Sample() {
    root = Add(-1);
    a = Add(root);
    a1 = Add(a);
    a2 = Add(a);
    a3 = Add(a);
    b = Add(root);
    b1 = Add(b, ct::kIndexNoBox);
    b11 = Add(b1);
  }
  bool Set(int node, int state, bool leavesOnly = true) {
    return ct::SetState(*this, static_cast<H>(node) + 1, state, leavesOnly);
  }
};

// b1 has no box, so the pass downwards stops there and b11 keeps its unchecked start. b still
// becomes checked, as its boxless child does not count against it.
TEST(CheckTreeRules, CheckingAParentChecksDescendantsButNotBoxlessSubtrees) {
  Sample t;
  EXPECT_TRUE(t.Set(t.root, ct::kChecked));
  for (int n : {t.a, t.a1, t.a2, t.a3, t.b}) EXPECT_EQ(t.StateAt(n), ct::kChecked) << n;
  EXPECT_EQ(t.StateAt(t.b1), ct::kNoCheckBox);
  EXPECT_EQ(t.StateAt(t.b11), ct::kUnchecked);
}

// With a2 unchecked between two checked siblings a turns partial, and a partial child is enough to
// make root partial too, although b is still checked.
TEST(CheckTreeRules, UncheckingOneOfThreeCheckedSiblingsMakesEveryAncestorPartial) {
  Sample t;
  t.Set(t.root, ct::kChecked);
  t.Set(t.a2, ct::kUnchecked);
  EXPECT_EQ(t.StateAt(t.a), ct::kPartial);
  EXPECT_EQ(t.StateAt(t.root), ct::kPartial);
  // Checking it again makes the whole line checked again.
  t.Set(t.a2, ct::kChecked);
  EXPECT_EQ(t.StateAt(t.a), ct::kChecked);
  EXPECT_EQ(t.StateAt(t.root), ct::kChecked);
}

TEST(CheckTreeRules, AllSiblingsUncheckedMakeTheParentUnchecked) {
  Sample t;
  t.Set(t.a1, ct::kUnchecked);
  EXPECT_EQ(t.StateAt(t.a), ct::kUnchecked);
}

TEST(CheckTreeRules, NoCheckBoxOnAParentIsRefusedWhenLeavesOnly) {
  Sample t;
  EXPECT_FALSE(t.Set(t.a, ct::kNoCheckBox, true));
  EXPECT_EQ(t.StateAt(t.a), ct::kUnchecked);
  EXPECT_TRUE(t.Set(t.a, ct::kNoCheckBox, false));
  EXPECT_EQ(t.StateAt(t.a), ct::kNoCheckBox);
}

// p loses its box although leavesOnly is true: the limit applies to the node being set, the leaf
// c2, while p is recomputed from children that no longer have a box.
TEST(CheckTreeRules, ParentOfOnlyBoxlessChildrenGetsIndexOne) {
  Tree t;
  const int root = t.Add(-1), p = t.Add(root), c1 = t.Add(p, ct::kIndexNoBox), c2 = t.Add(p);
  (void)c1;
  EXPECT_TRUE(ct::SetState(t, static_cast<Tree::H>(c2) + 1, ct::kNoCheckBox, true));
  EXPECT_EQ(t.index[p], ct::kIndexNoBox);
}

TEST(CheckTreeRules, NoStateAnswersWhetherTheItemIsARootAndStopsTheWalkUpwards) {
  Sample t;
  EXPECT_TRUE(t.Set(t.root, ct::kNoState));
  EXPECT_FALSE(t.Set(t.a, ct::kNoState));
  // Written straight into the array, so root has no state before a1 is set. One checked child of
  // three still makes a partial, but the walk stops at root and leaves its index alone.
  t.index[t.root] = ct::kIndexNoState;
  t.Set(t.a1, ct::kChecked);
  EXPECT_EQ(t.StateAt(t.a), ct::kPartial);
  EXPECT_EQ(t.index[t.root], ct::kIndexNoState);
}

TEST(CheckTreeRules, StateOfIndexMapsUnknownIndexesToNoCheckBox) {
  EXPECT_EQ(ct::StateOfIndex(0), ct::kNoState);
  EXPECT_EQ(ct::StateOfIndex(1), ct::kNoCheckBox);
  EXPECT_EQ(ct::StateOfIndex(5), ct::kNoCheckBox);
  EXPECT_EQ(ct::StateOfIndex(4), ct::kPartial);
}

// The control on the test dialog's tree placeholder.
class TreeDialog : public CDialog {
 public:
  TreeDialog() : CDialog(500) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ok = tree.Initialize(1201, this, true);
    return TRUE;
  }
  CUICheckedTreeCtrl tree;
  bool ok = false;
};

TEST(CheckedTreeControl, ClicksOnTheStatePictureToggleAndPropagate) {
  CWinApp app("UiKitTest");
  TreeDialog dialog;
  // The expectations live inside the driver, so a driver that is never called would let the test
  // pass without checking anything; this flag catches that.
  bool ran = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ran = true;
    ASSERT_TRUE(dialog.ok);
    CUICheckedTreeCtrl& tree = dialog.tree;
    ASSERT_EQ(tree.GetImageList(TVSIL_STATE)->GetImageCount(), 6);
    TREEITEM* root = tree.InsertItem("Root");
    TREEITEM* child = tree.InsertItem("Child", root);
    TREEITEM* boxless = tree.InsertItem("Boxless", root);
    tree.Expand(root, true);
    EXPECT_TRUE(tree.SetState(root, CUICheckedTreeCtrl::Unchecked));
    EXPECT_TRUE(tree.SetState(boxless, CUICheckedTreeCtrl::NoCheckBox));
    EXPECT_EQ(tree.State(child), CUICheckedTreeCtrl::Unchecked);
    d.resize(d.size());
    RECT icon{};
    ASSERT_TRUE(tree.StateIconRect(child, &icon));
    QWidget* w = tree.GetWidget();
    // Qt delivers a scroll area's mouse events to its viewport, while StateIconRect answers in the
    // control's own coordinates, so the icon's centre is mapped from one to the other before the
    // press is built.
    auto* view = static_cast<QAbstractScrollArea*>(w)->viewport();
    const QPoint at =
        view->mapFrom(w, QPoint((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2));
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(tree.State(child), CUICheckedTreeCtrl::Checked);
    // Boxless is left out of the recomputation, so the one checked child decides root's state
    // alone.
    EXPECT_EQ(tree.State(root), CUICheckedTreeCtrl::Checked);
    // The dotted line of an item without a box becomes an unchecked box.
    ASSERT_TRUE(tree.StateIconRect(boxless, &icon));
    const QPoint at2 =
        view->mapFrom(w, QPoint((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2));
    QMouseEvent press2(QEvent::MouseButtonPress, at2, view->mapToGlobal(at2), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press2);
    EXPECT_EQ(tree.State(boxless), CUICheckedTreeCtrl::Unchecked);
    // Boxless now has a box and counts: one child checked and one unchecked make root partial.
    EXPECT_EQ(tree.State(root), CUICheckedTreeCtrl::Partial);
    d.reject();
  });
  dialog.DoModal();
  // The driver captures this test's locals by reference, so it must not stay installed after they
  // are gone.
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_TRUE(ran);
}

}  // namespace
