// The element model: deletion and copies, references, links, the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "reports/reportnav/web/core/tests/web_test_util.h"

using namespace pm::reportnav::web;
using namespace webtest;

namespace {
class WebElement : public ::testing::Test {
 protected:
  void SetUp() override { Unattended(); }
};

// Walks the page from its root through GetNext and returns the first element with exactly this
// name, or null. Where a name occurs twice, as TD and LI do in the cases below, the earlier one is
// the victim.
CHtmlElement* FindByName(CWebPage& page, const char* name) {
  for (CHtmlElement* e = page.Root(); e != nullptr; e = e->GetNext())
    if (e->Name() == name) return e;
  return nullptr;
}
}  // namespace

TEST_F(WebElement, DeletionKeepsOrDeletesContent) {
  struct Case {
    const char* html;
    const char* victim;
    const char* after;
  };
  // B, FONT, P, TD and TR leave their content behind, lifted into the parent at the place where
  // they stood. In the first case B holds "a" and an I, and both end up between "x" and "y".
  // TABLE, UL, LI and the component take their content with them.
  const Case cases[] = {
      {"<I>x<B>a<I>b</I></B>y</I>", "B", "I(\"x\" \"a\" I(\"b\") \"y\")"},
      {"<I><FONT>a</FONT>z</I>", "FONT", "I(\"a\" \"z\")"},
      {"<DIV>q<P>a</DIV>", "P", "DIV(\"q\" \"a\")"},
      {"<TABLE><TR><TD>a<TD>b</TABLE>", "TD", "TABLE(TR(\"a\" TD(\"b\")))"},
      {"<TABLE><TR><TD>a</TR><TR><TD>b</TABLE>", "TR", "TABLE(TD(\"a\") TR(TD(\"b\")))"},
      {"<DIV>a<TABLE><TR><TD>x</TABLE>b</DIV>", "TABLE", "DIV(\"a\" \"b\")"},
      {"<DIV><UL><LI>x</UL>b</DIV>", "UL", "DIV(\"b\")"},
      {"<UL><LI>x<B>y</B><LI>z</UL>", "LI", "UL(LI(\"z\"))"},
      {"<DIV><!--KW_REPORT_LINES--><B>g</B><!--/KW_REPORT_LINES-->t</DIV>", "KW_REPORT_LINES",
       "DIV(\"t\")"},
  };
  for (const Case& c : cases) {
    auto page = ParseText(c.html);
    ASSERT_NE(page, nullptr) << c.html;
    CHtmlElement* victim = FindByName(*page, c.victim);
    ASSERT_NE(victim, nullptr) << c.html;
    // Deleted directly, without telling the page: the destructor has to unlink the element from
    // its parent and siblings, or the dump that follows would walk into freed memory.
    delete victim;
    EXPECT_EQ(DumpPage(*page), c.after) << c.html;
  }
}

TEST_F(WebElement, CopiesAndTheirText) {
  auto page =
      ParseText("<FOO a=1>x</FOO><!--KW_REPORT_LINES Report=r--><B>in</B><!--/KW_REPORT_LINES-->");
  ASSERT_NE(page, nullptr);
  CHtmlElement* foo = page->Root()->FirstChild();
  // The foreign id is shared by unknown tags, so the name FOO can't come from the id and has to
  // travel with the copy. The start tag is written with a line break in front and the value put in
  // quotes.
  std::unique_ptr<CHtmlElement> fooCopy(foo->Clone());
  EXPECT_EQ(fooCopy->Name(), "FOO");
  EXPECT_EQ(fooCopy->TagId(), kTagForeign);
  std::string out;
  fooCopy->WriteStartTag(out);
  EXPECT_EQ(out, "\r\n<FOO a=\"1\">");
  CHtmlElement* kw = FindByName(*page, "KW_REPORT_LINES");
  std::unique_ptr<CHtmlElement> tree(kw->CloneTree());
  ASSERT_TRUE(tree->IsComponent());
  out.clear();
  CWebPage holder(new CHtmlElement(kTagRoot));
  // release hands the copied tree to the holder page, so the unique_ptr must not delete it as
  // well.
  holder.Root()->InsertChildren(tree.release(), true);
  holder.GetHtml(nullptr, out);
  // The component's Report comes out as REPORT, while the attribute a of the foreign tag above
  // kept its lower case.
  EXPECT_EQ(out, "\r\n<!--KW_REPORT_LINES REPORT=\"r\"--><B>in</B>\r\n<!--/KW_REPORT_LINES-->");
}

TEST_F(WebElement, References) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Decoding is a single pass: the ampersand made from "&amp;" does not start a new reference with
  // the "lt;" after it. A reference without its semicolon loses just the ampersand. Number 8364,
  // the euro sign, becomes byte 0x80 of code page 1252, and 9999, which has no byte there, becomes
  // a question mark. Tab, CR and LF turn into one blank each.
  const Case decode[] = {
      {"&amp;lt;", "&lt;"},
      {"&x", "x"},
      {"&#65", "#65"},
      {"&#65;", "A"},
      {"a&lt;b&gt;", "a<b>"},
      {"&nbsp;&copy;", " \xA9"},
      {"&#8364;", "\x80"},
      {"&#9999;", "?"},
      {"a\tb\r\nc", "a b  c"},
      {"&lt", "lt"},
      {"&", ""},
  };
  for (const Case& c : decode) {
    std::string text = c.in;
    DecodeHtmlEntities(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
  // A lone blank stays as it is; in a run of two or more, each blank becomes a reference, so three
  // blanks give three.
  const Case encode[] = {
      {"a  b<", "a&nbsp;&nbsp;b&lt;"}, {"a b", "a b"},     {"\"q\"", "&quot;q&quot;"},
      {"x & y", "x &amp; y"},          {"\xA9", "&copy;"}, {"a   b", "a&nbsp;&nbsp;&nbsp;b"},
  };
  for (const Case& c : encode) {
    std::string out;
    EncodeHtmlEntities(c.in, out);
    EXPECT_EQ(out, c.out) << c.in;
  }
  // A comment's display text is decoded; its own text keeps the references.
  auto page = ParseText("<!--a&amp;b-->");
  std::string shown;
  EXPECT_TRUE(page->Root()->FirstChild()->GetDisplayText(shown));
  EXPECT_EQ(shown, "a&b");
  EXPECT_EQ(page->Root()->FirstChild()->GetTextPtr(), "a&amp;b");
}

TEST_F(WebElement, Links) {
  const auto dir = pm::test::TempDir() / "web_links";
  std::filesystem::create_directories(dir / "img");
  // The temporary stream is closed at the end of this statement, so the file is on disk before any
  // link is resolved.
  std::ofstream(dir / "img" / "a.gif") << "x";
  auto page = ParseText(
      "<A HREF=\"mailto:x@y\">m</A><A HREF=\"http://h/p\">h</A><A HREF=\"c:\\pic.gif\">c</A>"
      "<IMG SRC=\"img/a.gif\"><IMG SRC=\"img/none.gif\"><A HREF=\"#top\">t</A><A "
      "HREF=\"#gone\">g</A>"
      "<A NAME=\"top\">n</A><B>nolink</B>");
  ASSERT_NE(page, nullptr);
  page->folder = dir.string();
  struct Expect {
    WORD type;
    DWORD status;
    bool valid;
  };
  // One row per top-level element, in page order. Type 1 is a mail or web address, 2 a file, 3 an
  // anchor in the page and 0 no link. Status 4 means a missing file, 2 a missing anchor and 1 no
  // link at all, as for the A that has just a NAME. The "c:" of the third link is read as a drive,
  // not as a scheme.
  const Expect expect[] = {{1, 0, true}, {1, 0, true},  {2, 4, false}, {2, 0, true}, {2, 4, false},
                           {3, 0, true}, {3, 2, false}, {0, 1, false}, {0, 1, false}};
  int i = 0;
  for (CHtmlElement* e = page->Root()->FirstChild(); e != nullptr; e = e->NextSibling(), ++i) {
    ASSERT_LT(i, 9);
    // No row expects 9, so a type that ResolveLink leaves unwritten fails the comparison.
    WORD type = 9;
    DWORD status = 0;
    std::string path, anchor;
    EXPECT_EQ(e->ResolveLink(*page, nullptr, type, status, path, anchor), expect[i].valid) << i;
    EXPECT_EQ(type, expect[i].type) << i;
    EXPECT_EQ(status, expect[i].status) << i;
    if (i == 3) {
      EXPECT_EQ(path, (dir / "img" / "a.gif").string());
    }
  }
  std::string text;
  GetLinkStatusText(4, text);
  EXPECT_EQ(text, "The file does not exist");
  std::filesystem::remove_all(dir);
}

TEST_F(WebElement, ListTextsAndRuns) {
  auto empty = ParseText("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(ElementListTexts(*empty), std::vector<std::string>{"[any]"});
  auto page = ParseText(
      "<TABLE><TR><TD>x</TABLE><B>b</B><!--KW_REPORT_LINES--><!--/KW_REPORT_LINES--><A "
      "HREF=x>y</A>");
  // The list is sorted by text, not by page order, and shows the component by its label. B and the
  // text elements do not appear.
  EXPECT_EQ(ElementListTexts(*page),
            (std::vector<std::string>{"[any]", "A", "Result lines", "TABLE", "TD", "TR"}));
  // A run: the text-like siblings around the text (P is text-like too).
  auto runs = ParseText("<P>one <B>two</B> three<TABLE></TABLE>");
  CHtmlElement* one = runs->Root()->FirstChild()->NextSibling();
  ASSERT_EQ(one->TagId(), kTagText);
  CHtmlElementRun run(one);
  std::string text;
  EXPECT_TRUE(run.GetText(text));
  EXPECT_EQ(text, "one two three");
  // The five are P, "one ", B, the "two" inside B, and " three"; TABLE ends the run.
  EXPECT_EQ(run.Elements().size(), 5u);
  EXPECT_EQ(run.Elements().front(), runs->Root()->FirstChild());
  EXPECT_EQ(run.FirstBlock(), one);  // the text row is not text-level
  // Starting from the text inside B gives the same run, so the constructor has to climb out of B
  // before it collects siblings.
  CHtmlElementRun fromInside(one->NextSibling()->FirstChild());
  EXPECT_EQ(fromInside.Elements(), run.Elements());
}
