// The Web Page dialog's tree rows and its edit rules on parsed pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/shell/core/browser_app.h"

#include "reports/reportnav/web/core/html_source.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/core/page_tree.h"

namespace {

using namespace pm::reportnav::web;

std::unique_ptr<CWebPage> Page(const std::string& html) {
  CHtmlString source(html);
  return std::unique_ptr<CWebPage>(CWebPage::Parse("page", ReadHtmlSource, &source, false));
}

CHtmlElement* Find(CWebPage& page, const char* name) {
  for (CHtmlElement* e = page.Root(); e != nullptr; e = e->GetNext())
    if (e->Name() == name) return e;
  return nullptr;
}

CHtmlElement* FindNamed(CWebPage& page, const char* id) {
  for (CHtmlElement* e = page.Root(); e != nullptr; e = e->GetNext()) {
    std::string v;
    if (e->GetAttribute("ID", v) && v == id) return e;
  }
  return nullptr;
}

const char* kPage =
    "<HTML><HEAD><TITLE>t</TITLE><META NAME=\"m\"></HEAD><BODY>"
    "<DIV ID=\"div\"><H1 ID=\"p1\">one</H1><H1 ID=\"p2\">two</H1></DIV>"
    "<TABLE ID=\"table\"><TR ID=\"tr\"><TD ID=\"td\">c</TD></TR></TABLE>"
    "<H1 ID=\"h\">head</H1></BODY></HTML>";

TEST(PageTreeTest, StructuralElementsAreNotDeletedAndDeletionKeepsOrTakesChildren) {
  auto page = Page(kPage);
  ASSERT_NE(page, nullptr);
  CWebPageTreeRows tree;
  tree.SetPage(page.get());
  for (const char* name : {"HTML", "HEAD", "BODY"}) {
    CHtmlElement* e = Find(*page, name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_FALSE(CWebPageTreeRows::CanDelete(*e)) << name;
    EXPECT_EQ(tree.DeleteElement(e), nullptr);
    std::vector<HtmlMenuItem> items;
    e->AddMenuItems(items);
    for (const HtmlMenuItem& item : items) EXPECT_NE(item.command, kCmdDelete);
  }
  std::vector<HtmlMenuItem> menu;
  FindNamed(*page, "div")->AddMenuItems(menu);
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0].text, "Insert Halvane Report Component...");
  EXPECT_EQ(menu[2].text, "Delete");

  // A DIV goes, its paragraphs stay at its level and are shown.
  CHtmlElement* div = FindNamed(*page, "div");
  CHtmlElement* body = Find(*page, "BODY");
  tree.ShowElement(div);
  tree.DeleteElement(div);
  EXPECT_EQ(FindNamed(*page, "div"), nullptr);
  CHtmlElement* p1 = FindNamed(*page, "p1");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->Parent(), body);
  EXPECT_GE(tree.IndexOfElement(p1), 0);
  EXPECT_GE(tree.IndexOfElement(FindNamed(*page, "p2")), 0);
  EXPECT_EQ(page->modified, 1);
  // A TABLE owns its rows: they go with it.
  tree.DeleteElement(FindNamed(*page, "table"));
  EXPECT_EQ(FindNamed(*page, "tr"), nullptr);
  EXPECT_EQ(FindNamed(*page, "td"), nullptr);
  for (CHtmlElement* row : tree.Rows()) EXPECT_NE(row, nullptr);
  tree.SetPage(nullptr);
}

TEST(PageTreeTest, DropsFollowTheHeadAndTheTargetsState) {
  auto page = Page(kPage);
  ASSERT_NE(page, nullptr);
  CWebPageTreeRows tree;
  tree.SetPage(page.get());
  CHtmlElement* meta = Find(*page, "META");
  CHtmlElement* h = FindNamed(*page, "h");
  ASSERT_NE(meta, nullptr);
  EXPECT_FALSE(CWebPageTreeRows::CanDrop(*meta, *h, false));
  EXPECT_FALSE(CWebPageTreeRows::CanDrop(*h, *h, false));
  EXPECT_TRUE(CWebPageTreeRows::CanDrop(*h, *h, true));
  EXPECT_EQ(tree.Drop(meta, h, false), nullptr);

  // Onto an expanded element: first among its children.
  CHtmlElement* div = FindNamed(*page, "div");
  div->SetFlags(kElemExpanded, true);
  ASSERT_EQ(tree.Drop(h, div, false), h);
  EXPECT_EQ(div->FirstChild(), h);
  // Onto a collapsed one: right after it; a copy leaves the original.
  CHtmlElement* table = FindNamed(*page, "table");
  table->SetFlags(kElemExpanded, false);
  CHtmlElement* copy = tree.Drop(h, table, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, h);
  EXPECT_EQ(table->NextSibling(), copy);
  EXPECT_EQ(div->FirstChild(), h);
  EXPECT_GE(tree.IndexOfElement(copy), 0);
  tree.SetPage(nullptr);
}

// A run leaves the page tree whole and comes back as its first block
// element, through the tree the run was made with.
TEST(PageTreeTest, ARunLeavesTheTreeWholeAndComesBackAsItsFirstBlock) {
  // P is text-like: the run is P, "one ", B, "two" and " three".
  auto page =
      Page("<BODY><DIV ID=\"src\"><P>one <B>two</B> three</DIV><DIV ID=\"div\"></DIV></BODY>");
  ASSERT_NE(page, nullptr);
  CHtmlElement* src = FindNamed(*page, "src");
  CHtmlElement* div = FindNamed(*page, "div");
  ASSERT_NE(src, nullptr);
  ASSERT_NE(div, nullptr);
  ASSERT_NE(src->FirstChild(), nullptr);
  CHtmlElement* one = src->FirstChild()->NextSibling();
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->TagId(), kTagText);
  CWebPageTreeRows tree;
  tree.SetPage(page.get());
  // An element's run is the element alone: its row goes and comes back.
  CHtmlElementRun block(src, &tree);
  ASSERT_GE(tree.IndexOfElement(src), 0);
  block.RemoveFromTree();
  EXPECT_EQ(tree.IndexOfElement(src), -1);
  block.ShowInTree();
  EXPECT_GE(tree.IndexOfElement(src), 0);
  // A text run has no row of its own (its elements are not listed);
  // removing it leaves the other rows alone.
  CHtmlElementRun run(one, &tree);
  ASSERT_EQ(run.Elements().size(), 5u);
  const size_t rows = tree.Rows().size();
  run.RemoveFromTree();
  for (CHtmlElement* e : run.Elements()) EXPECT_EQ(tree.IndexOfElement(e), -1) << e->Name();
  EXPECT_EQ(tree.Rows().size(), rows);
  EXPECT_GE(tree.IndexOfElement(src), 0);

  // A dragged text-like element (B) goes through its run as well: it lands
  // first in the expanded DIV, which keeps its row.
  CHtmlElement* bold = one->NextSibling();
  ASSERT_NE(bold, nullptr);
  ASSERT_EQ(bold->Name(), "B");
  div->SetFlags(kElemExpanded, true);
  ASSERT_EQ(tree.Drop(bold, div, false), bold);
  EXPECT_EQ(bold->Parent(), div);
  EXPECT_EQ(div->FirstChild(), bold);
  EXPECT_GE(tree.IndexOfElement(div), 0);
  EXPECT_EQ(one->NextSibling()->TagId(), kTagText) << "the texts stay";
  tree.SetPage(nullptr);
}

TEST(PageTreeTest, RowTextsCutLongComments) {
  auto page = Page(
      "<BODY><!-- one two three four five six seven eight nine ten eleven twelve -->"
      "<!-- short --><A NAME=\"anchor\" HREF=\"#x\">x</A></BODY>");
  ASSERT_NE(page, nullptr);
  std::vector<std::string> texts;
  for (CHtmlElement* e = page->Root(); e != nullptr; e = e->GetNext())
    if (e->TagId() == kTagComment || e->TagId() == kTagA)
      texts.push_back(CWebPageTreeRows::RowText(*e));
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_LE(texts[0].size(), 64u) << texts[0];
  EXPECT_EQ(texts[0].substr(texts[0].size() - 3), "...") << texts[0];
  EXPECT_NE(texts[0].find("one two"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1].find("..."), std::string::npos) << texts[1];
  EXPECT_NE(texts[2].find("anchor"), std::string::npos) << texts[2];
}

// The connector lines of an outline, by the rows' levels: HTML (0), HEAD
// (1), TITLE (2), BODY (1), DIV (2), TABLE (2), TR (3), a comment (0). The
// comment keeps the first column's line running down the whole outline;
// BODY's column ends at BODY, DIV's goes on to TABLE.
TEST(PageTreeTest, ConnectorLinesFollowTheLevels) {
  const std::vector<TreeRowLines> lines =
      CWebPageTreeRows::ConnectorLines({0, 1, 2, 1, 2, 2, 3, 0});
  ASSERT_EQ(lines.size(), 8u);
  struct Want {
    bool up, down, child;
    std::vector<char> through;
  };
  const Want want[] = {{false, true, true, {}},         {true, true, true, {1}},
                       {true, false, false, {1, 1}},    {true, false, true, {1}},
                       {true, true, false, {1, 0}},     {true, false, true, {1, 0}},
                       {true, false, false, {1, 0, 0}}, {true, false, false, {}}};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].up, want[i].up) << i;
    EXPECT_EQ(lines[i].down, want[i].down) << i;
    EXPECT_EQ(lines[i].child, want[i].child) << i;
    EXPECT_EQ(lines[i].through, want[i].through) << i;
  }
  EXPECT_TRUE(CWebPageTreeRows::ConnectorLines({}).empty());
}

}  // namespace

namespace {

TEST(PageTreeTest, FindNextByKindAndFinishingTheEdit) {
  pm::reportnav::BrowserApp().InitInstance();
  pm::reportnav::BrowserApp().SetDataFolder(pm::test::TempDir().string());
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  auto page = Page(kPage);
  ASSERT_NE(page, nullptr);
  // "[any]" with a kind: the next element of that kind, then none.
  CHtmlElement* first = FindNextInPage(*page, kTagTable, "[any]");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, FindNamed(*page, "table"));
  EXPECT_EQ(FindNextInPage(*page, kTagTable, "[any]"), nullptr);
  EXPECT_EQ(page->searchPosition, nullptr);
  EXPECT_EQ(FindNextInPage(*page, kTagTable, ""), first);  // from the top again

  // Unmodified: closes without a question or a dialog.
  int dialogs = 0;
  const auto cancel = [&](const std::string&, std::string&) {
    ++dialogs;
    return false;
  };
  EXPECT_EQ(FinishPageEdit(*page, cancel), PageFinish::kClose);
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(AsksForTemplate(*page));
  // Modified: Cancel in the Save As dialog keeps the editor open.
  page->modified = 1;
  EXPECT_EQ(FinishPageEdit(*page, cancel), PageFinish::kStayOpen);
  EXPECT_EQ(dialogs, 1);
  // A path that cannot be written keeps it open too (after 6311).
  const std::string bad = (pm::test::TempDir() / "no" / "such" / "p.htm").string();
  box->Answer(IDOK);
  EXPECT_EQ(FinishPageEdit(*page,
                           [&](const std::string&, std::string& out) {
                             out = bad;
                             return true;
                           }),
            PageFinish::kStayOpen);
  EXPECT_EQ(page->modified, 1);
  // A name without a dot gets ".htm" and the folder is remembered.
  const std::string good = (pm::test::TempDir() / "saved").string();
  EXPECT_EQ(FinishPageEdit(*page,
                           [&](const std::string&, std::string& out) {
                             out = good;
                             return true;
                           }),
            PageFinish::kClose);
  EXPECT_TRUE(std::filesystem::exists(good + ".htm"));
  EXPECT_EQ(page->modified, 0);
  EXPECT_EQ(pm::reportnav::BrowserApp().GetProfileString("web-page save folder"),
            pm::test::TempDir().string());
  EXPECT_TRUE(box->Errors().empty());
  // A page with a component and no template asks to become one.
  auto components = Page("<BODY><!--KW_REPORT_LINES--><!--/KW_REPORT_LINES--></BODY>");
  ASSERT_NE(components, nullptr);
  EXPECT_TRUE(AsksForTemplate(*components));
}

}  // namespace
