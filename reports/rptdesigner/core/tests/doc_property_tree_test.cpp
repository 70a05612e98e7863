/*
 * Tests the two trees that describe a document's settings: the query tree, which holds one chosen
 * export option, and the property tree, which lists HTML, RTF and TEXT with marks on them. Both
 * follow the preferred export format in the global preferences, so that value has to be set before
 * a tree is built. The node ids and the window host that supplies icons are global as well. The
 * fixture therefore restores defaults before a test and detaches the host after it.
 */
#include "reports/rptdesigner/core/doc_property_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer_fixture.h"
#include "platform/core/resources.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/designer_windows.h"

namespace {

class DocTreeTest : public DesignerTest {
 protected:
  // The base resets the designer state first; setting the defaults afterwards means that reset
  // cannot undo them.
  void SetUp() override {
    DesignerTest::SetUp();
    GetJXRPreferences()->SetDefaults();
  }
  // Detaches the host a test may have installed before the base resets the state, so later tests
  // do not get its icons.
  void TearDown() override {
    pm::rptdesigner::SetDesignerWindowHost(nullptr);
    DesignerTest::TearDown();
  }
};

struct Option {
  std::string name;
  bool selected;
  bool exclusive;
};

// Flattens the options under "Export As" in tree order. Each node keeps its own child cursor, so
// stepping through the options of c does not disturb the outer walk over root. Without an "Export
// As" node the result is empty.
std::vector<Option> ExportOptions(CJXRModelObjectProperty* root) {
  std::vector<Option> out;
  for (auto* c = root->GetFirstChild(); c != nullptr; c = root->GetNextChild()) {
    if (c->GetName() != "Export As") continue;
    EXPECT_TRUE(c->IsExclusiveOption());
    for (auto* o = c->GetFirstChild(); o != nullptr; o = c->GetNextChild()) {
      EXPECT_TRUE(o->IsLeaf());
      out.push_back({o->GetName(), o->IsSelected() != 0, o->IsExclusiveOption() != 0});
    }
  }
  return out;
}

// Gives the name of the first option under "Export As", or an empty string when that node is
// absent. The node must have a child, because child 0 is read without a check.
std::string OptionChild(const CQueryTree& tree) {
  const CQueryNode* root = tree.GetRoot();
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    const CQueryNode* c = root->GetChild(i);
    if (c->GetData().GetName() == "Export As") return c->GetChild(0)->GetData().GetName();
  }
  return "";
}

TEST_F(DocTreeTest, PreferredFormatDecidesTheTrees) {
  struct Case {
    int preferred;
    std::string option;
    int type;
    std::vector<bool> checked;  // HTML, RTF, TEXT
  };
  // Formats 1 to 3 agree in both trees. For 0 and 9, which match no option, the query tree falls
  // back to HTML with type 1, while the property tree leaves all three options unchecked.
  const Case cases[] = {{1, "HTML", 1, {true, false, false}},
                        {2, "RTF", 2, {false, true, false}},
                        {3, "TEXT", 3, {false, false, true}},
                        {0, "HTML", 1, {false, false, false}},
                        {9, "HTML", 1, {false, false, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preferred);
    GetJXRPreferences()->SetPreferredExportFormat(c.preferred);
    auto options = BuildDocOptionTree();
    EXPECT_EQ(OptionChild(*options), c.option);
    EXPECT_EQ(GetTreeOutputType(options.get()), c.type);
    EXPECT_EQ(TreeHasTableOfContents(options.get()), 1);

    PropertyPtr tree = CreateDocPropertyTree();
    EXPECT_EQ(tree->GetName(), "Document Properties");
    EXPECT_TRUE(*tree->GetId() == *GetDocPropertiesId());
    EXPECT_FALSE(tree->IsSelected());
    const auto shown = ExportOptions(tree.get());
    ASSERT_EQ(shown.size(), 3u);
    const char* names[] = {"HTML", "RTF", "TEXT"};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(shown[i].name, names[i]);
      EXPECT_TRUE(shown[i].exclusive);
      EXPECT_EQ(shown[i].selected, c.checked[i]);
    }
  }
}

TEST_F(DocTreeTest, TreeOrderAndNodeOperations) {
  PropertyPtr tree = CreateDocPropertyTree();
  auto* toc = tree->GetFirstChild();
  ASSERT_NE(toc, nullptr);
  EXPECT_EQ(toc->GetName(), "Has Table Of Contents");
  EXPECT_TRUE(toc->IsSelected());
  EXPECT_FALSE(toc->IsExclusiveOption());
  EXPECT_FALSE(toc->IsSpecialNode());
  EXPECT_TRUE(toc->IsLeaf());
  EXPECT_EQ(toc->GetFirstChild(), nullptr);
  toc->Deselect();
  EXPECT_FALSE(toc->IsSelected());
  toc->Select();
  EXPECT_TRUE(toc->IsSelected());
  auto* exportAs = tree->GetNextChild();
  ASSERT_NE(exportAs, nullptr);
  EXPECT_EQ(exportAs->GetName(), "Export As");
  EXPECT_FALSE(exportAs->IsLeaf());
  // Asked twice on purpose: once past the last child, the cursor stays at the end and does not
  // wrap round.
  EXPECT_EQ(tree->GetNextChild(), nullptr);
  EXPECT_EQ(tree->GetNextChild(), nullptr);
  // Asking again restarts over the same wrappers.
  EXPECT_EQ(tree->GetFirstChild(), toc);
}

TEST_F(DocTreeTest, SetTreeOutputTypeChangesTheOptionInPlace) {
  auto options = BuildDocOptionTree();
  SetTreeOutputType(options.get(), 3);
  EXPECT_EQ(OptionChild(*options), "TEXT");
  EXPECT_EQ(GetTreeOutputType(options.get()), 3);
  // Child 1 is "Export As", after the table of contents. Its option must have changed its id along
  // with its name.
  const CQueryNode* text = options->GetRoot()->GetChild(1)->GetChild(0);
  EXPECT_TRUE(*text->GetData().GetId() == *GetTextTypeId());
  SetTreeOutputType(options.get(), 7);  // not a type: nothing changes
  EXPECT_EQ(GetTreeOutputType(options.get()), 3);
  SetTreeOutputType(options.get(), 2);
  EXPECT_EQ(OptionChild(*options), "RTF");
  EXPECT_EQ(GetTreeOutputType(options.get()), 2);
}

// Missing nodes and a null tree give the same answers: no table of contents, and output type 1,
// the HTML fallback. An "Export As" node without an option under it also counts as type 1.
TEST_F(DocTreeTest, TreesWithoutTheirNodes) {
  CQueryTree tree;
  tree.AddNode(CQueryInfo("Document Properties", GetDocPropertiesId(), nullptr));
  EXPECT_EQ(TreeHasTableOfContents(&tree), 0);
  EXPECT_EQ(GetTreeOutputType(&tree), 1);
  SetTreeOutputType(&tree, 2);  // no "Export As": nothing happens
  EXPECT_EQ(tree.GetRoot()->GetChildCount(), 0u);
  tree.AddNode(CQueryInfo("Export As", GetExportAsId(), nullptr));
  EXPECT_EQ(GetTreeOutputType(&tree), 1);
  EXPECT_EQ(TreeHasTableOfContents(nullptr), 0);
  EXPECT_EQ(GetTreeOutputType(nullptr), 1);
}

// Turns the resource number carried in the name pointer into a recognisable handle: resource 214
// becomes 1214. The result is at least 1000, so a loaded icon cannot be mistaken for null.
HICON RecordingLoader(HINSTANCE module, LPCSTR name) {
  EXPECT_EQ(module, pm::rptdesigner::DesignerModule());
  return reinterpret_cast<HICON>(static_cast<ULONG_PTR>(1000 + reinterpret_cast<ULONG_PTR>(name)));
}

// Icons as the window part would load them, the rest without windows.
struct RecordingIcons final : pm::rptdesigner::NoDesignerWindows {
  HICON loadIcon(HINSTANCE module, LPCSTR name) override { return RecordingLoader(module, name); }
};

TEST_F(DocTreeTest, IconsOfTheRootAndOfExportAs) {
  // Static because the host pointer stays installed after the test body ends, until TearDown
  // clears it.
  static RecordingIcons icons;
  pm::rptdesigner::SetDesignerWindowHost(&icons);
  PropertyPtr tree = CreateDocPropertyTree();
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(tree->GetIcon()), 1214u);
  // Called only to place the cursor on the first child, so that the next call returns "Export As".
  tree->GetFirstChild();
  auto* exportAs = tree->GetNextChild();
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(exportAs->GetIcon()), 1215u);
  auto* html = exportAs->GetFirstChild();
  EXPECT_EQ(html->GetName(), "HTML");
  // A null here means the option did not take an icon from the host, which would have returned a
  // nonzero handle.
  EXPECT_EQ(html->GetIcon(), nullptr);
  EXPECT_EQ(html->GetSelectedIcon(), nullptr);
  // Both icons are in the designer's resources.
  EXPECT_FALSE(
      pm::platform::LoadIconFile(pm::rptdesigner::DesignerModule(), MAKEINTRESOURCE(214)).empty());
  EXPECT_FALSE(
      pm::platform::LoadIconFile(pm::rptdesigner::DesignerModule(), MAKEINTRESOURCE(215)).empty());
}

TEST_F(DocTreeTest, FixedIdsHaveTheirValuesAndLiveUntilReset) {
  const std::pair<ID_OBJECTLong*, std::int32_t> ids[] = {
      {GetDocumentId(), -10000},       {GetDocPropertiesId(), -10001}, {GetExportAsId(), -10002},
      {GetHtmlTypeId(), -10003},       {GetRtfTypeId(), -10004},       {GetTextTypeId(), -10005},
      {GetTableOfContentsId(), -10006}};
  for (const auto& [id, value] : ids) EXPECT_EQ(id->GetValue(), value);
  // Repeated calls return the same object, so the change to 5 below is visible to every user of
  // the id. After the reset the id is fetched again instead of being read through an older
  // pointer, and has its fixed value back.
  EXPECT_EQ(GetDocumentId(), GetDocumentId());
  GetDocumentId()->SetValue(5);
  ResetDesignerState();
  EXPECT_EQ(GetDocumentId()->GetValue(), -10000);
}

}  // namespace
