// Generation of components from export events through their styles.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "reports/reportnav/web/core/tests/web_test_util.h"

using namespace pm::reportnav::web;
using namespace webtest;

namespace {
constexpr int kStartGrid = 9, kEndGrid = 10, kStartRow = 14, kStartItem = 20, kItemValue = 22;

class WebGenerate : public ::testing::Test {
 protected:
  void SetUp() override {
    Unattended();
    // page_ owns the component, so component_ is good just as long as page_ lives. The "old" text
    // is there to show that DeleteContent removes it.
    page_ =
        ParseText("<BODY><!--KW_REPORT_LINES REPORT=r--><B>old</B><!--/KW_REPORT_LINES--></BODY>");
    ASSERT_NE(page_, nullptr);
    // The cast is unchecked and relies on the search having asked for a component tag; a null
    // result passes through it and is caught by the next assertion.
    component_ =
        static_cast<CKwElement*>(page_->FindComponent(kTagKwReportLines, nullptr, nullptr, 0));
    ASSERT_NE(component_, nullptr);
  }
  // Hands a newly parsed style page over to the component and empties the component, so a test can
  // call it repeatedly and start each round from nothing.
  void UseStyle(const std::string& html) {
    auto style = ParseText(html);
    ASSERT_NE(style, nullptr);
    component_->SetStylePage(style.release());
    component_->DeleteContent();
  }
  std::string Content() const { return Dump(component_); }

  std::unique_ptr<CWebPage> page_;
  CKwElement* component_ = nullptr;
};

// The asterisk marks the row and the cell as repeatable. The two question texts make an attribute
// conditional: its value is taken from the exported attributes, and it is dropped if they have
// none of that name.
const char* kGridStyle =
    "<TABLE KWX=\"START_GRID\"><TR KWX=\"START_GRID_ROW*\">"
    "<TD KWX=\"START_ITEM*\" BGCOLOR=\"HAS VALUE?\" ALIGN=\"IS DEFINED?\"> KWX=ITEM_VALUE </TD>"
    "</TR></TABLE><!--KWX=END_GRID--><P>x&amp;y";
}  // namespace

TEST_F(WebGenerate, RowsRepeatWithTheirOwnItems) {
  UseStyle(kGridStyle);
  EXPECT_EQ(Content(), "");  // the old content went
  ExportValues values;
  // The name is given in lower case and still matches BGCOLOR in the style. ALIGN has no entry, so
  // it must be missing from the start tag checked below.
  values.attributes = {{"bgcolor", "#FF0000"}};
  EXPECT_EQ(component_->Generate(kStartGrid, values), 0);
  for (const char* row : {"a", "b"}) {
    EXPECT_EQ(component_->Generate(kStartRow, values), 0);
    for (int item = 0; item < 2; ++item) {
      EXPECT_EQ(component_->Generate(kStartItem, values), 0);
      // Set after the item has started: the text is read when ITEM_VALUE arrives. A second
      // START_ITEM lies behind the current style position and copies the TD again; the next
      // START_GRID_ROW opens a new TR in the same way, giving a0 and a1, then b0 and b1.
      values.text = std::string(row) + std::to_string(item);
      EXPECT_EQ(component_->Generate(kItemValue, values), 0);
    }
  }
  EXPECT_EQ(component_->Generate(kEndGrid, values), 0);
  EXPECT_EQ(Content(), "TABLE(TR(TD(\" a0 \") TD(\" a1 \")) TR(TD(\" b0 \") TD(\" b1 \")))");
  // The marker and the conditional attribute not in the list are left out.
  CHtmlElement* td = component_->FirstChild()->FirstChild()->FirstChild();
  std::string out;
  td->WriteStartTag(out);
  EXPECT_EQ(out, "\r\n<TD BGCOLOR=\"#FF0000\">");
  // The marker comment wrote nothing but moved on: an event after it
  // copies the text after it, references unchanged.
  EXPECT_EQ(component_->Generate(kStartItem, values), 0);  // behind: repeat of the item
  EXPECT_EQ(component_->StylePage()->Root()->LastChild()->GetTextPtr(), "x&amp;y");
}

TEST_F(WebGenerate, ValuesAndMarkers) {
  struct Case {
    const char* marker;
    const char* value;
    const char* text;
  };
  // Blanks beside the marker are kept, but they do not add up with those of the value: " v "
  // between two blanks still has one on each side. The value is encoded on its way in, so its
  // less-than sign and double blank become references.
  const Case cases[] = {
      {"<TD> KWX=ITEM_VALUE </TD>", "v", " v "},
      {"<TD>KWX=ITEM_VALUE</TD>", "v", "v"},
      {"<TD> KWX=ITEM_VALUE </TD>", "a<b  c", " a&lt;b&nbsp;&nbsp;c "},
      {"<TD> KWX=ITEM_VALUE </TD>", " v ", " v "},
      {"<TD>KWX=ITEM_VALUE</TD>", "\"q\"", "&quot;q&quot;"},
  };
  for (const Case& c : cases) {
    UseStyle(c.marker);
    ExportValues values;
    values.text = c.value;
    EXPECT_EQ(component_->Generate(kItemValue, values), 0) << c.marker;
    ASSERT_NE(component_->FirstChild(), nullptr) << c.marker;
    EXPECT_EQ(Content(), std::string("TD(\"") + c.text + "\")") << c.value;
  }
}

TEST_F(WebGenerate, NothingComesOfAMarkerThatNeverComes) {
  UseStyle("<B KWX=START_OBJECT>o</B><I KWX=START_GRID>g</I>");
  ExportValues values;
  for (int event : {kStartGrid, kStartRow, kStartItem, kItemValue, kEndGrid})
    EXPECT_EQ(component_->Generate(event, values), 0);
  EXPECT_EQ(Content(), "");

  // Without a style page every event answers 3.
  component_->SetStylePage(nullptr);
  for (int event : {1, kStartGrid, kItemValue}) EXPECT_EQ(component_->Generate(event, values), 3);
  EXPECT_EQ(Content(), "");
}

TEST_F(WebGenerate, LinksCollectTheirPieces) {
  // The blanks around ITEM_VALUE in HREF separate the pieces and are not part of the address:
  // "page", "42" and ".htm" join to "page42.htm".
  UseStyle(
      "<!--KW_LINK HREF=\"page ITEM_VALUE .htm\" ANCHORNAME=\"ITEM_VALUE\"-->"
      "<A HREF=\"*\" NAME=\"*\">KWX=ITEM_VALUE</A><!--/KW_LINK-->");
  ExportValues values;
  values.text = "42";
  EXPECT_EQ(component_->Generate(kItemValue, values), 0);
  ASSERT_NE(component_->currentLink, nullptr);
  std::string href, anchor;
  EXPECT_TRUE(component_->currentLink->GetLinkHref(href));
  EXPECT_EQ(href, "page42.htm");
  EXPECT_TRUE(component_->currentLink->GetLinkAnchorName(anchor));
  EXPECT_EQ(anchor, "42");
  EXPECT_EQ(Content(), "%KW_LINK(A(\"42\"))");
}

TEST_F(WebGenerate, ExportedPagesReadByAStandardParser) {
  UseStyle(kGridStyle);
  ExportValues values;
  ExportJobInfo job;
  job.hasDefinition = true;
  // The title holds angle brackets, an ampersand and double quotes, to show that it can neither
  // end the comment nor break its attribute.
  job.definitionTitle = "Sales <2024> & \"more\"";
  component_->StampExport(job);
  component_->Generate(kStartGrid, values);
  component_->Generate(kStartRow, values);
  component_->Generate(kStartItem, values);
  values.text = "a<b & 'c'  \"d\"";
  component_->Generate(kItemValue, values);
  component_->Generate(kEndGrid, values);
  const auto path = pm::test::TempDir() / "web_gen.htm";
  ASSERT_TRUE(page_->SaveAs(path.c_str()));
  const std::string script =
      "import html.parser,sys\n"
      "class P(html.parser.HTMLParser):\n"
      "  def __init__(s):\n"
      "    super().__init__(convert_charrefs=True); s.out=[]\n"
      "  def handle_starttag(s,t,a): s.out.append('<'+t+'>')\n"
      "  def handle_data(s,d): s.out.append(d)\n"
      "  def handle_comment(s,d): s.out.append('!'+d)\n"
      "p=P(); p.feed(open(sys.argv[1],encoding='cp1252').read()); p.close()\n"
      "print('|'.join(x for x in p.out if x.strip()))\n";
  const std::string command = "python3 -c \"$0\" " + path.string();
  // Passing the script through the environment spares it from shell quoting, since the shell does
  // not interpret quotes inside an expanded variable. It has to be set before popen, because the
  // child takes its environment at start.
  setenv("PM_WEB_SCRIPT", script.c_str(), 1);
  FILE* pipe = popen(("python3 -c \"$PM_WEB_SCRIPT\" '" + path.string() + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string parsed;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) parsed += buffer;
  // A zero status shows that Python ran to its end without an exception. The page may be removed
  // only after this wait, as the child reads it.
  EXPECT_EQ(pclose(pipe), 0);
  std::filesystem::remove(path);
  // The comment carries the stamped report whole; the value is text.
  EXPECT_NE(parsed.find("!KW_REPORT_LINES REPORT=\"r\" EXPORTED_REPORT='Sales <2024> & \"more\"'"),
            std::string::npos)
      << parsed;
  // The parser reports tag names in lower case and resolves references, so the value reads as
  // plain text again. Its two blanks were written as non-breaking ones, which Python prints as the
  // UTF-8 bytes C2 A0.
  EXPECT_NE(parsed.find("<td>| a<b & 'c'\xC2\xA0\xC2\xA0\"d\" |"), std::string::npos) << parsed;
}

TEST_F(WebGenerate, AMarkerCommentMovesTheStyleOn) {
  UseStyle("<!--KWX=START_GRID--><B KWX=START_GRID_ROW>row</B>");
  ExportValues values;
  EXPECT_EQ(component_->Generate(kStartGrid, values), 0);
  EXPECT_EQ(Content(), "");  // the comment wrote nothing
  ASSERT_NE(component_->stylePosition, nullptr);
  // The position rests on the comment just used, not on the element after it; the next event goes
  // on from there.
  EXPECT_EQ(component_->stylePosition->TagId(), kTagComment);
  // Past the comment, the row's marker is next (its text comes with a
  // later event that passes it).
  EXPECT_EQ(component_->Generate(kStartRow, values), 0);
  EXPECT_EQ(Content(), "B");
  // Without the first event, the comment's marker stands first and nothing comes.
  component_->ResetGeneration();
  component_->DeleteContent();
  EXPECT_EQ(component_->Generate(kStartRow, values), 0);
  EXPECT_EQ(Content(), "");
}
