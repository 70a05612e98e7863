// The tree's node model and lines without a window, and one created tree.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "uikits/uicontrols/kw_tree.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

void JoinTestResources() {
  static const bool joined = [] {
    pm::platform::JoinResourceChain(pm::platform::GetOrCreateModule("uicontrols_test"));
    return true;
  }();
  (void)joined;
}

// A tree that records its notifications and drawing calls.
class RecordingTree : public CKWTree {
 public:
  void NodeAdded(int line, CKWTreeNode* node) override {
    events.push_back("added " + std::to_string(line) + " " + node->m_strName);
  }
  void NodeInserted(int line, CKWTreeNode* node) override {
    events.push_back("inserted " + std::to_string(line) + " " + node->m_strName);
  }
  void NodeDeleted(int line, CKWTreeNode* node) override {
    events.push_back("deleted " + std::to_string(line) + " " + node->m_strName);
  }
  void NodeSelected(int line, CKWTreeNode* node, BOOL selected) override {
    events.push_back("selected " + std::to_string(line) + " " + (node ? node->m_strName : "-") +
                     " " + std::to_string(selected));
  }
  void DrawConnector(HDC dc, const RECT& r, BOOL above, BOOL next, BOOL own) override {
    connectors.push_back({above, next, own});
    CKWTree::DrawConnector(dc, r, above, next, own);
  }
  struct Connector {
    BOOL above, next, own;
  };
  std::vector<std::string> events;
  std::vector<Connector> connectors;
};

std::vector<std::string> Listed(CKWTree& tree) {
  std::vector<std::string> names;
  for (int i = 0; i < tree.GetLineCount(); ++i) names.push_back(tree.GetName(i));
  return names;
}

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override { JoinTestResources(); }
  // Under the hidden root: A (A1 (A1x), A2), B (B1).
  void BuildSample(CKWTree& t) {
    a = t.Add(1, "A", 1);
    a1 = t.Add(2, "A1", 11);
    a1x = t.Add(3, "A1x", 111);
    a2 = t.Add(2, "A2", 12);
    b = t.Add(1, "B", 2);
    b1 = t.Add(2, "B1", 21);
  }
  CKWTreeNode *a = nullptr, *a1 = nullptr, *a1x = nullptr, *a2 = nullptr, *b = nullptr,
              *b1 = nullptr;
};

TEST_F(TreeTest, ErrorCodesOfInsertionSearchAndRemoval) {
  CKWTree t;
  CKWTreeNode* top = t.Add(1, "Top", 1);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(t.Add(2, "Child", 2), nullptr);
  struct Case {
    const char* name;
    std::function<bool()> call;  // true when the call reports failure
    int error;
  };
  const std::vector<Case> cases = {
      {"no name", [&] { return t.Add(1, static_cast<const char*>(nullptr), 0) == nullptr; }, 3},
      {"no node", [&] { return t.Add(1, static_cast<CKWTreeNode*>(nullptr)) == FALSE; }, 3},
      {"level above 31", [&] { return t.Add(32, "X", 0) == nullptr; }, 2},
      {"negative level", [&] { return t.Add(-1, "X", 0) == nullptr; }, 2},
      {"level two below the reference", [&] { return t.Add(3, "X", 0, top) == nullptr; }, 2},
      {"no parent at the level above", [&] { return t.Add(4, "X", 0) == nullptr; }, 2},
      {"duplicate sibling asked to be refused",
       [&] { return t.Add(2, "Child", 3, nullptr, KW_TREE_NODUPLICATES) == nullptr; }, 1},
      {"search for a null name",
       [&] { return t.Find(static_cast<const char*>(nullptr)) == nullptr; }, 3},
      {"search for character 0", [&] { return t.Find('\0', nullptr) == nullptr; }, 3},
      {"removal of a null node", [&] { return t.Remove(nullptr) == 0; }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.call());
    EXPECT_EQ(t.GetLastError(), c.error);
  }
  // A reference node of another tree does not count as a place to insert.
  CKWTree other;
  CKWTreeNode* foreign = other.Add(1, "Foreign", 9);
  EXPECT_EQ(t.Add(1, "X", 0, foreign), nullptr);
  EXPECT_EQ(t.GetLastError(), 2);
  // Without the flag a second child of the same name is added.
  EXPECT_NE(t.Add(2, "Child", 4), nullptr);
  EXPECT_EQ(t.GetLastError(), 0);
}

TEST_F(TreeTest, NodeBelowLevelZeroGetsTheHiddenDummyRootWithoutALine) {
  RecordingTree t;
  // Level 2 in an empty tree: the root is made, the node has no parent.
  EXPECT_EQ(t.Add(2, "Deep", 1), nullptr);
  EXPECT_EQ(t.GetLastError(), 2);
  ASSERT_NE(t.GetRoot(), nullptr);
  EXPECT_EQ(t.GetRoot()->m_strName, "<dummy>");
  EXPECT_TRUE(t.GetRoot()->m_bHidden);
  EXPECT_EQ(t.GetRoot()->m_nLevel, 0);

  CKWTreeNode* first = t.Add(1, "First", 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_pParent, t.GetRoot());
  t.Update();
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"First"}));
  EXPECT_EQ(t.GetRoot()->m_nListIndex, -1);

  // The first child of the hidden root has no connector from above.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateBitmap(200, 18, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  {
    ScopedService<ScriptedMessageBox> box;
    DRAWITEMSTRUCT item;
    item.itemID = 0;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 200, 18};
    item.itemData = reinterpret_cast<ULONG_PTR>(first);
    t.DrawItem(&item);
    EXPECT_TRUE(box->Calls().empty());  // the level's picture was found
  }
  ASSERT_EQ(t.connectors.size(), 1u);
  EXPECT_FALSE(t.connectors[0].above);
  EXPECT_TRUE(t.connectors[0].own);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}

TEST_F(TreeTest, ListingIsDepthFirstAndSkipsClosedBranches) {
  RecordingTree t;
  BuildSample(t);
  t.Update();
  // Appended nodes below level 0 start closed.
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "B"}));
  t.OpenAll();
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "A1", "A1x", "A2", "B", "B1"}));
  for (int i = 0; i < t.GetLineCount(); ++i) EXPECT_EQ(t.GetNode(i)->m_nListIndex, i);
  EXPECT_EQ(t.events.back(), "added 5 B1");
}

TEST_F(TreeTest, ReopenedBranchListsItsChildrenClosed) {
  RecordingTree t;
  BuildSample(t);
  t.Update();
  t.OpenAll();
  ASSERT_EQ(Listed(t), (std::vector<std::string>{"A", "A1", "A1x", "A2", "B", "B1"}));
  t.events.clear();
  t.ToggleBranch(0);  // close A
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "B", "B1"}));
  EXPECT_EQ(t.events, (std::vector<std::string>{"deleted 3 A2", "deleted 2 A1x", "deleted 1 A1"}));
  EXPECT_EQ(a1x->m_nListIndex, -1);
  t.events.clear();
  t.ToggleBranch(0);  // open A again: A1 was open, now listed closed
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "A1", "A2", "B", "B1"}));
  EXPECT_FALSE(a1->m_bOpen);
  EXPECT_EQ(t.events, (std::vector<std::string>{"inserted 1 A1", "inserted 2 A2"}));
  // Lines below the branch know their new place.
  EXPECT_EQ(b1->m_nListIndex, 4);
  t.SelectNode(b1);
  EXPECT_EQ(t.GetNode(KW_TREE_SELECTION), b1);
}

TEST_F(TreeTest, SecondLevelZeroNodeBecomesTheListingRootButNotGetRoot) {
  CKWTree t;
  CKWTreeNode* r1 = t.Add(0, "R1", 1);
  CKWTreeNode* r2 = t.Add(0, "R2", 2);
  EXPECT_EQ(t.GetRoot(), r1);
  t.Update();
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"R2"}));
  EXPECT_EQ(t.Find("R1"), nullptr);
  EXPECT_EQ(t.Find("R2"), r2);
}

TEST_F(TreeTest, FindWalksDepthFirstOrOnlyTheDirectChildren) {
  CKWTree t;
  BuildSample(t);
  EXPECT_EQ(t.Find("A1x"), a1x);
  EXPECT_EQ(t.Find("A1x", nullptr, FALSE), nullptr);  // not a child of the root
  EXPECT_EQ(t.Find("B", nullptr, FALSE), b);
  EXPECT_EQ(t.Find("a1"), nullptr);    // names match with case
  EXPECT_EQ(t.Find('a', nullptr), a);  // first letters without case, depth-first
  EXPECT_EQ(t.Find('a', a), a1);
  EXPECT_EQ(t.Find(QWORD{21}), b1);
  EXPECT_EQ(t.Find(QWORD{111}, b), nullptr);
}

TEST_F(TreeTest, InsertionNextToAReferenceOpensTheParentAndKeepsSiblingOrder) {
  RecordingTree t;
  BuildSample(t);
  t.Update();
  t.events.clear();
  CKWTreeNode* a15 = t.Add(2, "A1.5", 15, a1);  // after A1, same level
  ASSERT_NE(a15, nullptr);
  EXPECT_TRUE(a->m_bOpen);
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "A1", "A1.5", "A2", "B"}));
  EXPECT_EQ(t.events.back(), "selected 2 A1.5 1");
  CKWTreeNode* a0 = t.Add(2, "A0", 10, a);  // one level below: the first child
  EXPECT_EQ(a->m_pFirstChild, a0);
  EXPECT_EQ(a0->m_pNext, a1);
  // An append under a parent whose children came by insertion goes after
  // its last child, not after the last node appended at that level
  // elsewhere (B1, a child of B).
  CKWTreeNode* c = t.Add(1, "C", 3);
  CKWTreeNode* y = t.Add(2, "Y", 31, c);
  CKWTreeNode* z = t.Add(2, "Z", 32);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->m_pParent, c);
  EXPECT_EQ(y->m_pNext, z);
  EXPECT_EQ(z->m_pPrev, y);
  EXPECT_EQ(b1->m_pNext, nullptr);
}

TEST_F(TreeTest, RemovalDropsDescendantsAndTheirLinesEvenWhileTheDisplayIsInactive) {
  CKWTree t;
  BuildSample(t);
  t.OpenAll();
  t.Update();
  ASSERT_EQ(t.GetLineCount(), 6);
  const int before = t.GetNodeCount();
  t.SuspendDisplayUpdate(TRUE);
  EXPECT_EQ(t.Remove(a), 0);
  EXPECT_EQ(t.GetLastError(), 0);
  EXPECT_EQ(t.GetNodeCount(), before - 1);
  // A1, A1x and A2 were deleted: their lines went with them.
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "B", "B1"}));
  EXPECT_EQ(t.Find("A1"), nullptr);
  EXPECT_EQ(a->m_pFirstChild, nullptr);
  // A1x was the last node appended at level 3: appending at level 4 finds
  // no parent instead of the deleted one.
  EXPECT_EQ(t.Add(4, "Orphan", 9), nullptr);
  t.SuspendDisplayUpdate(FALSE);
  t.Update();
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"B", "B1"}));
}

TEST_F(TreeTest, CallersNodesAreKeptOrHandedOverAsTheyAsk) {
  CKWTree t;
  CKWTreeNode kept("Kept", 5, 0);
  auto given = std::make_unique<CKWTreeNode>("Given", 6, 1);
  ASSERT_TRUE(t.Add(1, &kept));
  ASSERT_TRUE(t.Add(1, given.release()));  // the tree deletes it
  EXPECT_EQ(kept.m_pTree, &t);
  t.Reset();
  EXPECT_EQ(kept.m_pTree, nullptr);
  EXPECT_EQ(t.GetRoot(), nullptr);
  EXPECT_EQ(t.GetNodeCount(), 0);
}

// Presses and releases at a line's open button, through the mouse handlers.
class TreeMouseTest : public TreeTest {
 protected:
  POINT ButtonOf(CKWTree& t, int line) {
    const RECT r = t.OpenButtonRect(t.GetNode(line), t.YFromLine(line));
    return POINT{r.left + 4, r.top + 4};
  }
  void Click(CKWTree& t, POINT down, POINT up) {
    t.OnLButtonDown(MK_LBUTTON, down);
    t.OnLButtonUp(0, up);
  }
};

TEST_F(TreeMouseTest, ButtonClickTogglesOnlyWhenPressAndReleaseHitTheSameButton) {
  CKWTree t;
  BuildSample(t);
  t.Update();
  ASSERT_EQ(Listed(t), (std::vector<std::string>{"A", "B"}));
  // Press on B's button, release on A's: nothing.
  Click(t, ButtonOf(t, 1), ButtonOf(t, 0));
  EXPECT_EQ(t.GetLineCount(), 2);
  // Press on A's line away from the button, release on the button: nothing.
  Click(t, POINT{150, 5}, ButtonOf(t, 0));
  EXPECT_EQ(t.GetLineCount(), 2);
  Click(t, ButtonOf(t, 0), ButtonOf(t, 0));
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "A1", "A2", "B"}));
  // Double click on a line toggles its branch.
  t.OnLButtonDblClk(MK_LBUTTON, POINT{150, 5});
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "B"}));
}

TEST_F(TreeMouseTest, LockedOpenTreeIgnoresButtonsAndDoubleClicks) {
  CKWTree t;
  BuildSample(t);
  t.Update();
  t.OpenAll(TRUE);
  EXPECT_FALSE(t.m_bShowOpenButtons);
  const std::vector<std::string> all{"A", "A1", "A1x", "A2", "B", "B1"};
  ASSERT_EQ(Listed(t), all);
  t.m_bShowOpenButtons = TRUE;  // even where a button would be hit
  Click(t, ButtonOf(t, 0), ButtonOf(t, 0));
  t.OnLButtonDblClk(MK_LBUTTON, POINT{150, 5});
  EXPECT_EQ(Listed(t), all);
}

TEST_F(TreeTest, MissingLevelPictureShowsTheDiagnosticWithTheLevel) {
  CKWTree t;
  CKWTreeNode* n = t.Add(1, "N", 1);
  t.RemoveBitmap(1);
  t.Update();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateBitmap(100, 18, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  RECT r{0, 0, 100, 18};
  t.DrawFolder(n, dc, r);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Null tree bitmap for level 1");
  EXPECT_EQ(box->Calls()[0].caption, "CKWTree Class Diagnostic");
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}

TEST_F(TreeTest, CreatedTreeFillsItsListBoxAndDrawsItsLines) {
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget));
  CKWTree t;
  ASSERT_TRUE(t.Create(RECT{0, 0, 200, 120}, &parent, 500));
  BuildSample(t);
  t.OpenAll();
  t.Update();
  EXPECT_EQ(t.GetCount(), 6);
  EXPECT_EQ(reinterpret_cast<CKWTreeNode*>(t.GetItemData(2)), a1x);
  t.GetWidget()->resize(200, 120);
  const QImage shot = t.GetWidget()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  if (const char* out = std::getenv("PM_UICONTROLS_SHOT")) shot.save(out);
  // Closing and opening a branch moves runs of lines of the list box.
  t.ToggleBranch(0);
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "B", "B1"}));
  EXPECT_EQ(t.GetCount(), 3);
  t.ToggleBranch(0);
  EXPECT_EQ(Listed(t), (std::vector<std::string>{"A", "A1", "A2", "B", "B1"}));
  EXPECT_EQ(reinterpret_cast<CKWTreeNode*>(t.GetItemData(2)), a2);
  EXPECT_EQ(a2->m_nListIndex, 2);
  t.SelectNode(b1);
  EXPECT_EQ(t.GetCurSel(), 4);
  EXPECT_GT(t.GetHorizontalExtent(), 2 * 20 + 30);
}

}  // namespace
