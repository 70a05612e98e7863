// The dialect's reader: tree rules, errors, attributes and the writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "reports/reportnav/web/core/tests/web_test_util.h"

using namespace pm::reportnav::web;
using namespace webtest;

namespace {

struct TreeCase {
  const char* html;
  const char* tree;
};

class WebParse : public ::testing::Test {
 protected:
  void SetUp() override { Unattended(); }
};

}  // namespace

TEST_F(WebParse, TreeRules) {
  const TreeCase cases[] = {
      // Tag names without regard to case: one element B with one text child.
      {"<b>x</B>", "B(\"x\")"},
      // P is empty: text after it follows as a sibling.
      {"<P>a<P>b", "P \"a\" P \"b\""},
      // A second LI closes the first.
      {"<UL><LI>a<LI>b</UL>", "UL(LI(\"a\") LI(\"b\"))"},
      // In a TABLE a TR after a TD closes the TD and the TR before it.
      {"<TABLE><TR><TD>a<TR><TD>b</TABLE>", "TABLE(TR(TD(\"a\")) TR(TD(\"b\")))"},
      // DD is closed only by DT: a DD inside an open DD nests.
      {"<DL><DD>a<DD>b</DL>", "DL(DD(\"a\" DD(\"b\")))"},
      {"<DL><DD>a<DT>b</DL>", "DL(DD(\"a\") DT(\"b\"))"},
      // An end tag without an open element of its kind is ignored.
      {"<B>a</I>b</B>", "B(\"a\" \"b\")"},
      // A foreign element never becomes current: its end tag is ignored.
      {"<FOO>a</FOO>b", "FOO \"a\" \"b\""},
      // White space between tags vanishes; a run keeps one blank at each
      // end and its inner blanks.
      {"<B>  \r\n  </B>", "B"},
      {"<B> \n a  b \n </B>", "B(\" a  b \")"},
      {"<I>a\nb</I>", "I(\"a\r\nb\")"},
      // "<" in text starts a tag.
      {"a <b c", ""},  // no ">" follows: unreadable (checked below)
      {"x<y>z", "\"x\" Y \"z\""},
      {"<!-- hi --><!--#x-->", "! hi  !#x"},
      {"<!DOCTYPE   HTML>", "DOCTYPE[HTML]"},
      {"<!--kw_report_lines--><B>a</B><!--/KW_REPORT_LINES-->c",
       "%KW_REPORT_LINES(B(\"a\")) \"c\""},
      {"<!--KW_TEMPLATE NAME=\"n\"-->x", "%KW_TEMPLATE \"x\""},
  };
  for (const TreeCase& c : cases) {
    auto page = ParseText(c.html);
    if (c.tree[0] == '\0') {
      EXPECT_EQ(page, nullptr) << c.html;
      continue;
    }
    ASSERT_NE(page, nullptr) << c.html;
    EXPECT_EQ(DumpPage(*page), c.tree) << c.html;
  }
}

TEST_F(WebParse, ErrorsFailTheWholeSource) {
  // A comment holding ">" ends at its first ">", which is no "-->".
  EXPECT_EQ(ParseText("<B>a</B><!-- a > b -->", false), nullptr);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Error reading 'test'. This source may not contain HTML.");

  Messages().clear();
  EXPECT_EQ(ParseText("<!--KW_OBJECT-->", false), nullptr);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0], "Invalid Halvane tag 'KW_OBJECT'");

  // Quiet: logged, not passed on.
  Messages().clear();
  EXPECT_EQ(ParseText("<>", true), nullptr);
  EXPECT_TRUE(Messages().empty());
  for (const char* bad : {"<B", "<!x>", "<!--KW_PAGE>", "<!--KW_NOTHING-->", "a<b"})
    EXPECT_EQ(ParseText(bad), nullptr) << bad;

  // An "=" without value: 6341, and the parse goes on.
  Messages().clear();
  auto page = ParseText("<IMG SRC= ><B>x</B>");
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages()[0], "Invalid tag syntax: 'SRC= '");
  EXPECT_EQ(DumpPage(*page), "IMG B(\"x\")");
  // An "=" without a name before it ends the attributes the same way.
  Messages().clear();
  auto noName = ParseText("<IMG = B>");
  ASSERT_NE(noName, nullptr);
  EXPECT_EQ(noName->Root()->FirstChild()->AttributeCount(), 0);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages()[0], "Invalid tag syntax: '= B'");

  // A name in quotes that would not read back as itself once written: a
  // tag so named fails the source, an attribute so named ends the tag's
  // attributes as the "=" does (written out they read as other words).
  for (const char* bad : {"<\"'\">", "<\"+5x\">", "<'a\"b'>"})
    EXPECT_EQ(ParseText(bad), nullptr) << bad;
  for (const char* text : {"<IMG \"'=a'\" B=c>", "<IMG '+5x' B=c>", "<IMG \"\" B=c>"}) {
    Messages().clear();
    auto quoted = ParseText(text);
    ASSERT_NE(quoted, nullptr) << text;
    EXPECT_EQ(quoted->Root()->FirstChild()->AttributeCount(), 0) << text;
    ASSERT_FALSE(Messages().empty()) << text;
    EXPECT_EQ(Messages()[0].rfind("Invalid tag syntax: '", 0), 0u) << Messages()[0];
  }
  // A quoted name that reads back as itself stays.
  auto plain = ParseText("<IMG \"ALT\"=x>");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Root()->FirstChild()->AttributeCount(), 1);
}

TEST_F(WebParse, FileWindow) {
  const auto dir = pm::test::TempDir() / "web_window";
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  // A text run longer than the window fails the read: no partial tree.
  const std::string longRun = "<B>" + std::string(5000, 'x') + "</B>";
  EXPECT_EQ(CWebPage::LoadFromFile(write("long.htm", longRun).c_str(), true), nullptr);
  const std::string longTail = "<B>a</B>" + std::string(5000, 'x');
  EXPECT_EQ(CWebPage::LoadFromFile(write("tail.htm", longTail).c_str(), true), nullptr);

  // Tags ending exactly at the end of the window are read without loss.
  std::string text;
  int n = 0;
  while (text.size() + 8 <= static_cast<size_t>(kHtmlWindowSize) - 4) {
    text += "<B>a</B>";
    ++n;
  }
  text.resize(kHtmlWindowSize - 4, ' ');
  text += "<BR>";
  ASSERT_EQ(text.size(), static_cast<size_t>(kHtmlWindowSize));
  text += "<I>end</I>";
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(write("edge.htm", text).c_str(), true));
  ASSERT_NE(page, nullptr);
  int bs = 0;
  for (CHtmlElement* e = page->Root(); e != nullptr; e = e->GetNext()) bs += e->TagId() == 5;
  EXPECT_EQ(bs, n);
  EXPECT_NE(page->FindElement(12, 0), nullptr);  // BR
  CHtmlElement* last = page->Root()->LastChild();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Name(), "I");
  EXPECT_EQ(page->folder, dir.string());
  EXPECT_EQ(page->fileTitle, "edge");
  EXPECT_EQ(page->extension, "htm");

  // A missing file: 6276.
  Messages().clear();
  EXPECT_EQ(CWebPage::LoadFromFile((dir / "none.htm").c_str(), false), nullptr);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Error opening '" + (dir / "none.htm").string() + "'");
  std::filesystem::remove_all(dir);
}

TEST_F(WebParse, Attributes) {
  auto page = ParseText("<IMG SRC=pic.gif WIDTH=100% ALT='a b' Alt=second>");
  ASSERT_NE(page, nullptr);
  CHtmlElement* img = page->Root()->FirstChild();
  ASSERT_EQ(img->Name(), "IMG");
  ASSERT_EQ(img->AttributeCount(), 5);
  std::string name, value;
  img->GetAttributeAt(0, name, value);
  EXPECT_EQ(name + "=" + value, "SRC=pic.gif");
  img->GetAttributeAt(1, name, value);
  EXPECT_EQ(name + "=" + value, "WIDTH=100");
  img->GetAttributeAt(2, name, value);
  EXPECT_EQ(name + "=" + value, "%=");
  img->GetAttributeAt(3, name, value);
  EXPECT_EQ(name + "=" + value, "ALT=a b");
  // Of two names that differ in case the first is found and set.
  EXPECT_TRUE(img->GetAttribute("alt", value));
  EXPECT_EQ(value, "a b");
  img->SetAttribute("ALT", "new");
  img->GetAttributeAt(3, name, value);
  EXPECT_EQ(value, "new");
  img->GetAttributeAt(4, name, value);
  EXPECT_EQ(value, "second");

  // Component attribute names are upper case.
  auto kw = ParseText("<!--KW_REPORT_TITLE report='R 1'--><!--/KW_REPORT_TITLE-->");
  ASSERT_NE(kw, nullptr);
  EXPECT_EQ(kw->Root()->FirstChild()->FindAttribute("REPORT"), 0);
  kw->Root()->FirstChild()->GetAttributeAt(0, name, value);
  EXPECT_EQ(name, "REPORT");
  EXPECT_EQ(value, "R 1");
}

TEST_F(WebParse, WrittenPagesReadBackTheSame) {
  const char* pages[] = {
      "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\"><HTML><HEAD><TITLE>T</TITLE></HEAD>"
      "<BODY BGCOLOR=\"#FFFFFF\"><P>a <B>b</B> c<UL><LI>x<LI>y</UL><TABLE><TR><TD>1<TD>2</TABLE>"
      "<!-- note --><FOO bar=1>z</FOO><IMG SRC=\"a.gif\" ALT='say \"hi\"'></BODY></HTML>",
      "<!--KW_TEMPLATE NAME=\"N\" DESCRIPTION=\"d\"--><BODY><!--KW_REPORT_LINES REPORT=\"r\"-->"
      "<B>in</B><!--/KW_REPORT_LINES--><!--#include x--></BODY>",
  };
  for (const char* html : pages) {
    auto page = ParseText(html);
    ASSERT_NE(page, nullptr) << html;
    // The line breaks the writer puts before block tags fold into the
    // blank at the end of a text run once; from then on text and tree stay.
    std::string once, twice, thrice;
    ASSERT_TRUE(page->GetHtml(nullptr, once));
    auto again = ParseText(once);
    ASSERT_NE(again, nullptr) << once;
    again->GetHtml(nullptr, twice);
    auto third = ParseText(twice);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(DumpPage(*third), DumpPage(*again));
    third->GetHtml(nullptr, thrice);
    EXPECT_EQ(thrice, twice);
  }
  // A page of blocks without trailing text reads back the same at once.
  auto blocks =
      ParseText("<HTML><BODY><TABLE><TR><TD>1</TD></TR></TABLE><P>x <B>y</B></BODY></HTML>");
  std::string text;
  blocks->GetHtml(nullptr, text);
  EXPECT_EQ(DumpPage(*ParseText(text)), DumpPage(*blocks));
  // A DOCTYPE keeps exactly one blank after "<!DOCTYPE ".
  auto doc = ParseText("<!DOCTYPE    HTML>");
  doc->GetHtml(nullptr, text);
  EXPECT_EQ(text, "\r\n<!DOCTYPE HTML>");
  for (int i = 0; i < 3; ++i) {
    doc = ParseText(text);
    doc->GetHtml(nullptr, text);
  }
  EXPECT_EQ(text, "\r\n<!DOCTYPE HTML>");
}

TEST_F(WebParse, AttributeValuesCannotLeaveTheirQuotes) {
  CHtmlElement img("IMG");
  img.SetAttribute("ALT", "a\"b'c");
  img.SetAttribute("T", "it's");
  img.SetAttribute("Q", "say \"x\"");
  std::string out;
  img.WriteStartTag(out);
  EXPECT_EQ(out, "\r\n<IMG ALT=\"a&quot;b'c\" T=\"it's\" Q='say \"x\"'>");
  auto page = ParseText(out);
  ASSERT_NE(page, nullptr);
  CHtmlElement* read = page->Root()->FirstChild();
  EXPECT_EQ(read->AttributeCount(), 3);
  std::string value;
  read->GetAttribute("ALT", value);
  EXPECT_EQ(value, "a&quot;b'c");
  read->GetAttribute("Q", value);
  EXPECT_EQ(value, "say \"x\"");
}

TEST_F(WebParse, Tables) {
  EXPECT_EQ(TagTableSize(), 107);
  EXPECT_EQ(FindTagById(1)->name, std::string("A"));
  EXPECT_EQ(FindTagById(94)->name, std::string("DOCTYPE"));
  EXPECT_EQ(FindTagByName("td")->flags, 0x0208);
  EXPECT_EQ(FindTagById(kTagKwLink)->flags, 0x00C2);
  EXPECT_EQ(FindComponentKindByName("KW_OBJECT"), nullptr);
  int s = 0, e = 0;
  EXPECT_TRUE(ParseExportItem("GRID", s, e));
  EXPECT_EQ(s, 9);
  EXPECT_EQ(e, 10);
  EXPECT_FALSE(ParseExportItem("ITEM_VALUE", s, e));
  EXPECT_EQ(FindEventByName("ITEM_VALUE"), 22);
  EXPECT_EQ(FindEventByName("item_value"), 0);
  EXPECT_EQ(FindEventName(26), nullptr);
}

TEST_F(WebParse, NamesThatWouldNotReadBack) {
  // "< !x>" would be written "<!x>", which is no tag: refused when read.
  EXPECT_EQ(ParseText("< !x>a"), nullptr);
  for (const char* bad : {"< /x>a", "<\"!x\">a", "<\"\">a"})
    EXPECT_EQ(ParseText(bad), nullptr) << bad;
  EXPECT_EQ(ParseText(std::string("<B a\0b=1>x", 11)), nullptr);
  EXPECT_EQ(ParseText(std::string("<!--KW_PAGE A\0=1-->", 20)), nullptr);
  ASSERT_NE(ParseText(std::string("<B>a\0b</B>", 11)), nullptr);  // text may hold one
  auto page = ParseText("< b>a</ b>");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(DumpPage(*page), "B(\"a\")");
}
