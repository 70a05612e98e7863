/*
 * Checks how a selection in a property tree becomes a query tree, and how a stored query tree
 * selects nodes in a fresh property tree. Fake property trees are described by nested Table,
 * Special and Leaf specs, each with a name, an id and a selected mark. BuildQueryTree copies what
 * is selected into nodes with a name, id, format and included flag, and ApplyQueryTree goes the
 * other way. The last tests cover the parts beneath: copying of the node payload, walking a path
 * of ids, and the tree container.
 */
#include "reports/rptdesigner/core/query_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer_fixture.h"
#include "reports/rptdesigner/testing/fake_model.h"

namespace {

using namespace pm::rptdesigner::testing;

// Each test starts from default preferences, set after the base fixture is ready.
class QueryTreeTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    GetJXRPreferences()->SetDefaults();
  }
};

// "name:flag(children)" of a query subtree, with the kind of its format.
std::string Describe(const CQueryNode* node) {
  const CQueryInfo& q = node->GetData();
  std::string s = q.GetName() + ":" + std::to_string(q.GetIncluded());
  // T stands for a table format and C for another kind; a node without a format gets no letter. A
  // table with two columns reads "A:1T(b:1C a:1C)".
  if (q.GetFormat() != nullptr) s += q.GetFormat()->GetKind() == JXR_FORMAT_TABLE ? "T" : "C";
  if (node->GetChildCount() > 0) {
    s += "(";
    for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
      if (i > 0) s += " ";
      s += Describe(node->GetChild(i));
    }
    s += ")";
  }
  return s;
}

// Turns a missing tree into the word "null", so that cases with nothing to query fit the same
// string comparison.
std::string Built(const NodeSpec& spec) {
  FakeProperty root(spec);
  auto tree = BuildQueryTree(&root);
  return tree ? Describe(tree->GetRoot()) : "null";
}

TEST_F(QueryTreeTest, BuildsFromTheSelection) {
  struct Case {
    const char* what;
    NodeSpec spec;
    std::string tree;
  };
  // The flag of a table is 1 when it keeps at least one child that is not special. In the case
  // with T above S above x, S stays 0 although x is kept, T is 0 because its one child is special,
  // and A is 1 because T is an ordinary table. A selected table with nothing kept below is dropped
  // itself, which can leave the root empty and the result null.
  const Case cases[] = {
      {"no selected child", Table("A", 1, true, {Leaf("x", 2), Leaf("y", 3)}), "null"},
      {"selected table with nothing selected below",
       Table("A", 1, true, {Table("T", 2, true, {Leaf("x", 3), Leaf("y", 4)})}), "null"},
      {"columns in property order",
       Table("A", 1, true, {Leaf("b", 2, true), Leaf("skip", 3), Leaf("a", 4, true)}),
       "A:1T(b:1C a:1C)"},
      {"nested table",
       Table("A", 1, true, {Leaf("n", 2, true), Table("T", 3, true, {Leaf("x", 4, true)})}),
       "A:1T(n:1C T:1T(x:1C))"},
      {"table whose only children are special nodes is kept, flag 0",
       Table("A", 1, true, {Table("T", 2, true, {Special("S", 3, true, {Leaf("x", 4, true)})})}),
       "A:1T(T:0T(S:0T(x:1C)))"},
      {"special first, then a column: the root ends included",
       Table("A", 1, true, {Special("S", 2, true, {Leaf("x", 3, true)}), Leaf("c", 4, true)}),
       "A:1T(S:0T(x:1C) c:1C)"},
      {"special only: the root stays at 0",
       Table("A", 1, true, {Special("S", 2, true, {Leaf("x", 3, true)})}), "A:0T(S:0T(x:1C))"},
      {"unselected special is skipped",
       Table("A", 1, true, {Special("S", 2, false, {Leaf("x", 3, true)}), Leaf("c", 4, true)}),
       "A:1T(c:1C)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Built(c.spec), c.tree);
  }
}

TEST_F(QueryTreeTest, NodesCarryCopiesOfTheIdsAndNamedFormats) {
  FakeProperty root(Table("Activity", 1, true, {Leaf("Name", 2, true)}));
  auto tree = BuildQueryTree(&root);
  ASSERT_NE(tree, nullptr);
  const CQueryInfo& col = tree->GetRoot()->GetChild(0)->GetData();
  // The pointers differ while the ids compare equal: the node has an id object of its own.
  EXPECT_NE(col.GetId(), root.Child("Name")->GetId());
  EXPECT_TRUE(*col.GetId() == *root.Child("Name")->GetId());
  EXPECT_EQ(col.GetFormat()->GetLabel(), "'Name' column");
  EXPECT_EQ(tree->GetRoot()->GetData().GetFormat()->GetLabel(), "'Activity' table");
  EXPECT_EQ(tree->GetRoot()->GetChild(0)->GetParent(), tree->GetRoot());
  // The property tree is not changed.
  EXPECT_EQ(root.SelectedNames(), (std::vector<std::string>{"Activity", "Name"}));
}

TEST_F(QueryTreeTest, ApplySelectsWhatTheQueryTreeHolds) {
  const NodeSpec model =
      Table("A", 1, false,
            {Leaf("a", 2), Leaf("b", 3, true),
             Table("T", 4, false, {Leaf("x", 5), Leaf("y", 6, true)}), Leaf("c", 7)});
  // Built from a separate tree whose nodes share ids with the model, except 99, which the model
  // lacks.
  FakeProperty stored(Table("A", 1, true,
                            {Leaf("a", 2, true), Table("T", 4, true, {Leaf("x", 5, true)}),
                             Leaf("gone", 99, true), Leaf("c", 7, true)}));
  auto query = BuildQueryTree(&stored);
  ASSERT_NE(query, nullptr);
  FakeProperty fresh(model);
  // Works both ways: a stored node is selected, including the root and T which start unselected,
  // and a node that is not stored loses its selection.
  GetJXRReportRunner()->ApplyQueryTree(query->GetRoot(), &fresh);
  // b and y were selected before; the missing node is dropped quietly.
  EXPECT_EQ(fresh.SelectedNames(), (std::vector<std::string>{"A", "a", "T", "x", "c"}));
  GetJXRReportRunner()->ApplyQueryTree(nullptr, &fresh);  // changes nothing
  EXPECT_EQ(fresh.SelectedNames().size(), 5u);
}

TEST_F(QueryTreeTest, ApplyCountsEveryStoredNodeWhateverItsFlag) {
  // Gives "A:0T(S:0T(x:1C))": both A and S carry flag 0, yet both must come back selected. The
  // leaf z, which is not stored, stays out.
  FakeProperty stored(Table("A", 1, true, {Special("S", 2, true, {Leaf("x", 3, true)})}));
  auto query = BuildQueryTree(&stored);
  ASSERT_NE(query, nullptr);
  FakeProperty fresh(Table("A", 1, false, {Special("S", 2, false, {Leaf("x", 3), Leaf("z", 4)})}));
  GetJXRReportRunner()->ApplyQueryTree(query->GetRoot(), &fresh);
  EXPECT_EQ(fresh.SelectedNames(), (std::vector<std::string>{"A", "S", "x"}));
}

TEST_F(QueryTreeTest, CopiesOfThePayloadAreIndependent) {
  FakeId id(5, "n");
  CQueryInfo plain("p", &id, nullptr, 0);
  CQueryInfo plainCopy(plain);
  EXPECT_EQ(plainCopy.GetFormat(), nullptr);
  EXPECT_EQ(plainCopy.GetIncluded(), 0);
  EXPECT_TRUE(*plainCopy.GetId() == id);
  EXPECT_NE(plainCopy.GetId(), plain.GetId());

  // Without the fourth argument the included flag is 1, as the check after the assignment shows.
  CQueryInfo withFormat("c", &id, std::make_unique<CJXRColFormat>("c"));
  CQueryInfo copy(withFormat);
  ASSERT_NE(copy.GetFormat(), nullptr);
  EXPECT_NE(copy.GetFormat(), withFormat.GetFormat());
  // The cast succeeds only if the copy kept the derived column type; a copy of the base part alone
  // would give null here.
  auto* col = dynamic_cast<CJXRColFormat*>(copy.GetFormat());
  ASSERT_NE(col, nullptr);
  LOGFONT f = col->GetCellFont();
  // Changes the copy's font and then looks at the source, whose height must still be 8. A shared
  // format object would show 30.
  f.lfHeight = 30;
  col->SetCellFont(f);
  EXPECT_EQ(dynamic_cast<CJXRColFormat*>(withFormat.GetFormat())->GetCellFont().lfHeight, 8);

  plain = withFormat;  // assignment replaces id and format by copies
  EXPECT_EQ(plain.GetName(), "c");
  EXPECT_EQ(plain.GetIncluded(), 1);
  ASSERT_NE(plain.GetFormat(), nullptr);
  EXPECT_NE(plain.GetFormat(), withFormat.GetFormat());
  // An assignment that released its own id and format before copying them would read freed memory
  // at this point.
  plain = plain;
  EXPECT_EQ(plain.GetName(), "c");
}

TEST_F(QueryTreeTest, FollowingAPath) {
  FakeProperty stored(
      Table("A", 1, true, {Leaf("a", 2, true), Table("T", 4, true, {Leaf("x", 5, true)})}));
  auto query = BuildQueryTree(&stored);
  FakeId x(5), t(4), a(1), missing(77);
  // Paths run from the target up to the root and are walked from the back. Here that is id 1 (the
  // root A, not the leaf named "a", which has id 2), then 4, then 5.
  CArray<ID_OBJECT*> path{&x, &t, &a};
  EXPECT_EQ(FollowPath(query->GetRoot(), path)->GetData().GetName(), "x");
  // A step without a match stays; the next one is looked for among the same children.
  CArray<ID_OBJECT*> skip{&t, &missing, &a};
  EXPECT_EQ(FollowPath(query->GetRoot(), skip)->GetData().GetName(), "T");
  EXPECT_EQ(FollowPath(nullptr, path), nullptr);
}

TEST_F(QueryTreeTest, TreeAddsUnderTheLastNodeAndDeletesSubtrees) {
  CMTree<int> tree;
  auto* root = tree.AddNode(1);
  // Without a parent argument a node goes under the one added last, so 3 lands under 2. Passing
  // the root puts 4 beside 2 and makes 4 the last added node.
  auto* a = tree.AddNode(2);  // under the root, the last added
  tree.AddNode(3);            // under a
  tree.AddNode(4, root);
  ASSERT_EQ(root->GetChildCount(), 2u);
  EXPECT_EQ(a->GetChildCount(), 1u);
  EXPECT_EQ(tree.GetLastAdded()->GetData(), 4);
  // Takes 3 away together with 2, leaving 4 as the first child.
  tree.DeleteSubtree(a);
  ASSERT_EQ(root->GetChildCount(), 1u);
  EXPECT_EQ(root->GetChild(0)->GetData(), 4);
  tree.DeleteSubtree(root);
  EXPECT_EQ(tree.GetRoot(), nullptr);
}

}  // namespace
