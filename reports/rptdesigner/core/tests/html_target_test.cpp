/*
 * Tests the HTML report target, from the markup of one text up to whole sites on disk. The text
 * helpers are called directly, the table writers run on a target whose output is captured in a
 * string with LF line ends, and full runs write into the output folder, where the pages are read
 * back. Much of the expected markup is compared byte for byte, so tag spelling, attribute order
 * and line breaks are part of what is fixed here. Hot spot detail pages are numbered by a counter
 * that outlives a run, so tests naming them depend on its starting value.
 */
#include "reports/rptdesigner/core/generators/html_target.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "generator_fixture.h"

namespace {

// The size goes into lfHeight as a plain positive point count, with no conversion to device units.
// The expected markup reads it the same way: 10 gives SIZE=3.
LOGFONT Font(int points, int weight, const char* face, BYTE italic = 0, BYTE underline = 0,
             BYTE strike = 0) {
  LOGFONT f{};
  f.lfHeight = points;
  f.lfWeight = weight;
  f.lfItalic = italic;
  f.lfUnderline = underline;
  f.lfStrikeOut = strike;
  // strncpy adds no terminator when the name fills the limit. Copying at most LF_FACESIZE - 1
  // characters into the zeroed structure leaves the last one as the terminator.
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

TEST(HtmlText, FontMarkupFollowsSizeWeightStyleAndColour) {
  struct Case {
    const char* text;
    LOGFONT font;
    COLORREF colour;
    const char* html;
  };
  // A tab, a line break or two blanks in a row puts the text into PRE, because HTML would fold
  // that white space; one single blank does not. PRE stands outside the style tags and is followed
  // by a line feed, and CR LF inside the text becomes LF. Colours come out as red, green, blue,
  // although a COLORREF keeps red in its lowest byte: RGB(0x12, 0xab, 0x0c) is 0x0cab12 and must
  // give #12ab0c.
  const std::vector<Case> cases = {
      {"x", Font(10, 700, "Arial"), RGB(0, 0, 0),
       "<B><FONT SIZE=3 COLOR=#000000 FACE='Arial'>x</FONT></B>"},
      {"x", Font(7, 400, "Arial"), RGB(255, 0, 0),
       "<FONT SIZE=1 COLOR=#ff0000 FACE='Arial'>x</FONT>"},
      {"x", Font(72, 400, "Times New Roman"), RGB(0x12, 0xab, 0x0c),
       "<FONT SIZE=7 COLOR=#12ab0c FACE='Times New Roman'>x</FONT>"},
      // Weight 700 exactly is bold; the styles wrap outwards in this order.
      {"x", Font(8, 800, "Arial", 1, 1, 1), 0,
       "<S><U><I><FONT SIZE=2 COLOR=#000000 FACE='Arial'>x</FONT></I></U></S>"},
      {"a b", Font(8, 400, "A"), 0, "<FONT SIZE=2 COLOR=#000000 FACE='A'>a b</FONT>"},
      {"a\tb", Font(8, 400, "A"), 0,
       "<PRE><FONT SIZE=2 COLOR=#000000 FACE='A'>a\tb</FONT></PRE>\n"},
      {"a\r\nb", Font(8, 400, "A"), 0,
       "<PRE><FONT SIZE=2 COLOR=#000000 FACE='A'>a\nb</FONT></PRE>\n"},
      {"a  b", Font(8, 700, "A"), 0,
       "<PRE><B><FONT SIZE=2 COLOR=#000000 FACE='A'>a  b</FONT></B></PRE>\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CGenHTMLTarget::FormatText(c.text, c.font, c.colour), c.html) << c.text;
  }
  // Points 7, 8, 10, 13, 19, 26, 31 are the first of sizes 1 to 7.
  const int firsts[] = {7, 8, 10, 13, 19, 26, 31};
  // Each limit is tested from both sides, so a limit moved by one point fails. For size 3 that is
  // 10 points giving 3 and 9 points giving 2; size 1 has no lower side to test.
  for (int size = 1; size <= 7; ++size) {
    EXPECT_EQ(CGenHTMLTarget::FontSize(firsts[size - 1]), size);
    if (size > 1) {
      EXPECT_EQ(CGenHTMLTarget::FontSize(firsts[size - 1] - 1), size - 1);
    }
  }
}

TEST(HtmlText, ValuesAreWrappedAtWhiteSpaceAndEncoded) {
  struct Case {
    const char* text;
    int width;
    const char* prepared;
  };
  // A word longer than the width is never cut: 16 letters at width 5 stay whole and the break
  // comes at the blank after them. A width of zero or less turns wrapping off. The exact limit
  // matters: "alpha beta" has ten characters and stays whole at width 10 when it is the entire
  // text, but is broken when more words follow, while "beta gamma", also ten, stays on one line.
  const std::vector<Case> cases = {
      {"alpha beta gamma delta", 10, "alpha\nbeta gamma\ndelta"},
      {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghijklmnopqrstuvwxyz"},
      {"abcdefghijklmnop qrstuvwxyz", 5, "abcdefghijklmnop\nqrstuvwxyz"},
      {"alpha beta gamma delta", 0, "alpha beta gamma delta"},
      {"alpha beta gamma delta", -5, "alpha beta gamma delta"},
      {"alpha beta", 10, "alpha beta"},
      {"one\ntwo three four", 8, "one\ntwo\nthree\nfour"},
      {"a<b&c", 0, "a&lt;b&amp;c"},
      {"\"q\" > 'p'", 0, "&quot;q&quot; &gt; 'p'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CGenHTMLTarget::PrepareValue(c.text, c.width), c.prepared)
        << c.text << " at " << c.width;
  }
  // Encode also replaces the single quote, which PrepareValue leaves alone in the case above. The
  // difference matters because attributes such as alt='...' are delimited by single quotes.
  EXPECT_EQ(CGenHTMLTarget::Encode("<a href='x'>"), "&lt;a href=&#39;x&#39;&gt;");
  // Characters that would disturb a file name or an unquoted HREF are dropped, not replaced, so
  // different titles can end up with the same file title.
  EXPECT_EQ(CGenHTMLTarget::SafeFileTitle("1Act<iv>ities\"x=y"), "1Activitiesxy");
}

// Common base for the tests that need a template. It switches the template to HTML output and
// offers a full run, sample data and a listing of the files a run left behind.
class HtmlTest : public GeneratorTest {
 protected:
  void SetUp() override {
    // t_ comes from the base fixture, so the base set-up has to run before the output type is
    // changed.
    GeneratorTest::SetUp();
    t_->SetOutputType(JXR_OUTPUT_HTML);
  }
  // Runs the HTML target over the data as the run engine does.
  int Generate(std::unique_ptr<CGenData> data) {
    // The target keeps a pointer to the progress object, which is declared first and so is
    // destroyed after the target. Each call builds a new target, so only static state carries over
    // from one run to the next.
    ScriptedProgress progress(&script_);
    CGenHTMLTarget target(std::move(data), &progress);
    return target.Generate();
  }
  // The title follows the record set it belongs to. Its number becomes part of the page names once
  // the dot and the blank are dropped: "1. Activities" leads to 1ActivitiesTabLkd.htm.
  std::unique_ptr<CGenData> ActivitiesData(const std::string& title = "1. Activities") {
    auto data = std::make_unique<CGenData>("T");
    data->AddRecordSet(Activities());
    data->AddTitle(title);
    return data;
  }
  std::vector<std::string> Pages() const {
    std::vector<std::string> names;
    // Subfolders are left out, so a picture folder does not appear among the pages.
    for (const auto& e : std::filesystem::directory_iterator(OutputFolder())) {
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    }
    // A directory iterator gives no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A page's text with its CR LF line ends as LF; a bare LF fails the test.
std::string Lines(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The check looks at the input, not at the result, because the carriage return before a good
    // line feed has already been left out of the result.
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at " << i;
    }
    // Only a carriage return directly before a line feed is dropped. A lone one stays in the text
    // and makes the comparison fail.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

// The search goes on one character after each hit, so overlapping hits would count separately. The
// tags searched for here cannot overlap themselves.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST_F(HtmlTest, TheSiteHasAFrameSetAComponentListATitleAndTwoPagesPerSection) {
  t_->AddSection(FakeId(100), "Activities");
  t_->AddSection(FakeId(100), "Unused");
  t_->AddSection(FakeId(100), "Hier");
  // Layout 1 makes the component list link to the hierarchical page, 3HierLS.htm, while the first
  // section links to its TabLkd page. Both pages are written for either layout.
  SectionFormat(3)->SetLayout(1);
  auto data = ActivitiesData();
  // The second section gets an empty entry in place of a record set. Sections and data are matched
  // by position, so without it the third set would land on the section named Unused.
  data->AddEmptySection();
  data->AddRecordSet(Activities());
  data->AddTitle("3. Hier");
  ASSERT_EQ(Generate(std::move(data)), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  EXPECT_EQ(
      pm::test::ReadFile(OutputFolder() / "T.htm"),
      "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
      "charset=windows-1252\">\r\n<TITLE> Halvane's Yembra - T Document</TITLE>\r\n</HEAD>\r\n"
      "<FRAMESET COLS=\"200,*\">\r\n"
      "<FRAME SRC = Components.htm SCROLLING=auto FRAMEBORDER=1 MARGINHEIGHT=2 "
      "MARGINWIDTH=2>\r\n"
      "<FRAME SRC = Title.htm NAME=REPWINDOW SCROLLING=auto FRAMEBORDER=1 MARGINHEIGHT=2 "
      "MARGINWIDTH=2>\r\n"
      "</FRAMESET>\r\n</HTML>\r\n");
  // Two pages for each section with data, none for the empty one, plus the three fixed pages and
  // the two images. The comparison is exact, so a stray file fails it too.
  EXPECT_EQ(Pages(), (std::vector<std::string>{"1ActivitiesLS.htm", "1ActivitiesTabLkd.htm",
                                               "3HierLS.htm", "3HierTabLkd.htm", "Components.htm",
                                               "T.htm", "Title.htm", "company.jpeg", "link.jpeg"}));
  for (const char* page : {"1ActivitiesLS", "1ActivitiesTabLkd", "Components", "Title"}) {
    const std::string bytes = Page(page);
    // The size is unsigned, so subtracting 7 from a shorter page would wrap round and substr would
    // throw. The check stops the test first. The closing tag is the very last text, with no line
    // end after it.
    ASSERT_GE(bytes.size(), 7u);
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "</HTML>") << page;
  }
  // The component list: the logo, then one row per title; the empty
  // section's row has an empty title; each link names its layout's page.
  EXPECT_EQ(Lines(Page("Components")),
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
            "charset=windows-1252\">\n<TITLE>\nHalvane's Yembra - T Document\n</TITLE>\n</HEAD>\n"
            "<BODY BGCOLOR=#FFFF99 TEXT=#000000 LINK=#000000 VLINK=#000000 ALINK=#990000>\n"
            "<P><A HREF=http://www.example.com/ TARGET=REPWINDOW><IMG src=\"company.jpeg\"></A><P>"
            "<P>&nbsp<P><P>&nbsp<P>\n"
            "<P><TABLE>\n<B><FONT FACE=Arial SIZE=2 COLOR=#0033FF>Report Components:</FONT></B>\n"
            "<P><TABLE>\n"
            "<TR><TD ALIGN = LEFT>\n<A HREF = 1ActivitiesTabLkd.htm TARGET=REPWINDOW>"
            "<FONT FACE=Arial SIZE=2>1. Activities\n</FONT></TD></TR>\n"
            "<TR><TD ALIGN = LEFT>\n<A HREF = TabLkd.htm TARGET=REPWINDOW>"
            "<FONT FACE=Arial SIZE=2>\n</FONT></TD></TR>\n"
            "<TR><TD ALIGN = LEFT>\n<A HREF = 3HierLS.htm TARGET=REPWINDOW>"
            "<FONT FACE=Arial SIZE=2>3. Hier\n</FONT></TD></TR>\n"
            "</TABLE>\n</BODY>\n</HTML>");
  EXPECT_EQ(Lines(Page("Title")),
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
            "charset=windows-1252\">\n<TITLE>\nHalvane's Yembra - T Document\n</TITLE>\n</HEAD>\n"
            "<BODY BGCOLOR=#7aa9d8>\n<TABLE CELLPADING=1 BORDER=0 WIDTH=100% HEIGHT=100%>\n<TR>\n"
            "<TD ALIGN=CENTER VALIGN=MIDDLE BGCOLOR=#7aa9d8>\n"
            "<B><FONT SIZE=7 COLOR=#000000 FACE='Times New Roman'>Document T</FONT></B></TD>\n"
            "</TR>\n</TABLE>\n</BODY>\n</HTML>");
  // A section page: formats bar (its own entry current), header, caption,
  // the table, footer.
  const std::string tabular = Lines(Page("1ActivitiesTabLkd"));
  // Everything before the caption table is compared at once. The entry of the page itself is
  // coloured #990000 and has its link outside the font tags, while the other entry has the link
  // inside them. The header cell is written even though its text is empty.
  EXPECT_EQ(tabular.substr(0, tabular.find("<TABLE CELLPADING=1 BORDER=2")),
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
            "charset=windows-1252\">\n<TITLE>\nHalvane's Yembra - T Document\n</TITLE>\n</HEAD>\n"
            "<BODY LINK=#000000 VLINK=#000000 ALINK=#990000>\n"
            "<P>\n<TABLE CELLPADING=1 BORDER=0 WIDTH=100%>\n<TR>\n<TD VALIGN=TOP BGCOLOR=#9E9ECF>\n"
            "<B><FONT SIZE=2 FACE=Arial>FORMATS:</FONT></B>\n</TD>\n"
            "<TD VALIGN=TOP BGCOLOR=#9E9ECF>\n"
            "<A HREF=1ActivitiesTabLkd.htm><B><FONT SIZE=2 FACE=Arial COLOR=#990000>TABULAR"
            "</FONT></B></A>\n</TD>\n<TD VALIGN=TOP BGCOLOR=#9E9ECF>\n"
            "<B><FONT SIZE=2 FACE=Arial><A HREF=1ActivitiesLS.htm>HIERARCHICAL</A></FONT></B>\n"
            "</TD>\n</TR>\n</TABLE>\n</P>\n"
            "<TABLE CELLPADING=1 BORDER=0 WIDTH=100%>\n<TR>\n<TD ALIGN=LEFT VALIGN=TOP>\n"
            "<FONT SIZE=2 COLOR=#800000 FACE='Times New Roman'></FONT></TD>\n</TR>\n</TABLE>\n");
  EXPECT_NE(tabular.find("<TABLE CELLPADING=1 BORDER=2 WIDTH=100%>\n<TR>\n"
                         "<TD ALIGN=LEFT VALIGN=TOP BGCOLOR=#ffffaa>\n"
                         "<B><FONT SIZE=4 COLOR=#000000 FACE='Times New Roman'>Activities</FONT>"
                         "</B></TD>\n</TR>\n</TABLE>\n"),
            std::string::npos);
  // On the hierarchical page the highlighted entry changes places, so each page marks itself as
  // the current format.
  EXPECT_NE(
      Lines(Page("1ActivitiesLS"))
          .find("<A HREF=1ActivitiesLS.htm><B><FONT SIZE=2 FACE=Arial COLOR=#990000>HIERARCHICAL"),
      std::string::npos);
  // The vector also fixes the order: the link image is written before the company logo, and each
  // is written once however many pages use it.
  EXPECT_EQ(images_, (std::vector<std::pair<UINT, std::string>>{
                         {220, (OutputFolder() / "link.jpeg").string()},
                         {217, (OutputFolder() / "company.jpeg").string()}}));
  // The order of the texts shows the order of the work: main page, list, title page, then the
  // sections. The empty section is announced too, with an empty file title.
  EXPECT_EQ(script_.texts,
            (std::vector<std::string>{"Generating Main Page", "Generating List Components",
                                      "Generating Title Page", "Generating section: 1Activities",
                                      "Generating section: ", "Generating section: 3Hier"}));
}

TEST_F(HtmlTest, TheLogoBlockFollowsThePreferences) {
  t_->AddSection(FakeId(100), "Activities");
  CJXRPreferences* prefs = GetJXRPreferences();
  const std::filesystem::path logo = folder_ / "brand" / "our logo.png";
  std::filesystem::create_directories(logo.parent_path());
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // run copies it.
  std::ofstream(logo) << "png";
  struct Case {
    const char* what;
    int logo;
    int internal;
    std::string link;
    std::string path;
    std::string block;  // between the BODY line and the spacer
  };
  // Without the logo flag the link has no effect. With the internal flag the built-in image is
  // written as company.jpeg; otherwise the file at the path is copied and keeps its own name. An
  // empty link leaves out the A tag and keeps the image.
  const std::vector<Case> cases = {
      {"no logo", 0, 1, "example.org", "Internal", ""},
      {"a bare host gets http:// in front", 1, 1, "example.org/x", "Internal",
       "<P><A HREF=http://example.org/x TARGET=REPWINDOW><IMG src=\"company.jpeg\"></A><P>"},
      {"a link holding http:// anywhere stays", 1, 1, "see http://a.b", "Internal",
       "<P><A HREF=see http://a.b TARGET=REPWINDOW><IMG src=\"company.jpeg\"></A><P>"},
      {"no link", 1, 0, "", logo.string(), "<P><IMG src=\"our logo.png\"><P>"},
  };
  for (const Case& c : cases) {
    // Each case starts with no output folder and no recorded images. Otherwise a logo left by an
    // earlier case would satisfy or break the existence checks below.
    std::filesystem::remove_all(OutputFolder());
    images_.clear();
    prefs->SetLogoFlag(c.logo);
    prefs->SetInternalLogoFlag(c.internal);
    prefs->SetCompanyLink(c.link);
    prefs->SetLogoPath(c.path);
    ASSERT_EQ(Generate(ActivitiesData()), 1) << c.what;
    const std::string page = Lines(Page("Components"));
    const std::string body = "ALINK=#990000>\n";
    // The block lies between the end of the BODY line and the first "<P>&nbsp" of the spacer. When
    // there is no logo the two meet and the block is empty.
    const std::size_t from = page.find(body) + body.size();
    EXPECT_EQ(page.substr(from, page.find("<P>&nbsp") - from), c.block) << c.what;
    EXPECT_EQ(std::filesystem::exists(OutputFolder() / "company.jpeg"), c.logo && c.internal)
        << c.what;
    EXPECT_EQ(std::filesystem::exists(OutputFolder() / "our logo.png"), c.logo && !c.internal)
        << c.what;
    // The link image is written in every case, so the count is 1 without the built-in logo and 2
    // with it.
    EXPECT_EQ(images_.size(), c.logo && c.internal ? 2u : 1u) << c.what;
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // A logo file that cannot be copied: the system's text, and the block
  // all the same.
  prefs->SetLogoPath((folder_ / "gone.png").string());
  boxes_->Answer(IDOK);
  // The failed copy costs one message box, but the run still counts as successful.
  ASSERT_EQ(Generate(ActivitiesData()), 1);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].caption, "System Error");
  EXPECT_NE(Lines(Page("Components")).find("<P><IMG src=\"gone.png\"><P>"), std::string::npos);
}

TEST_F(HtmlTest, TabularTablesNameTheirNestedTablesByAnchors) {
  t_->AddSection(FakeId(100), "Activities");
  // No run takes place here, so the target gets data without sections and no progress object. The
  // table writers are called directly and write to the captured string.
  CGenHTMLTarget target(std::make_unique<CGenData>("T"), nullptr);
  CString out;
  target.CaptureOutput(&out);
  const CQueryNode* activity = Root(1);
  const CQueryNode* arrow = activity->GetChild(3);
  // The child is picked by position. The check stops the test if the sample tree changes, instead
  // of letting later comparisons fail in confusing ways.
  ASSERT_EQ(arrow->GetData().GetName(), "Arrow");

  // A small table, byte for byte.
  auto arrows = Arrows({{"a<b&c", 1}, {"  ", 2}});
  target.WriteTabularTable(arrows.get(), arrow, "--**--", "linkTab");
  EXPECT_EQ(out,
            "<TABLE CELLPADING=1 BORDER=2 WIDTH=100%>\n<TR>\n"
            "<TD ALIGN=LEFT VALIGN=TOP BGCOLOR=#ff9d9d>\n"
            "<B><FONT SIZE=3 COLOR=#000000 FACE='Times New Roman'>Arrow</FONT></B></TD>\n"
            "</TR>\n</TABLE>"
            "<TABLE CELLPADING=2 BORDER=2 WIDTH=100%>\n<TR>\n"
            "<TD ALIGN=LEFT VALIGN=TOP BGCOLOR=#64b1ff WIDTH=400>\n"
            "<B><FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>Name</FONT></B></TD>\n"
            "<TD ALIGN=RIGHT VALIGN=TOP BGCOLOR=#64b1ff WIDTH=400>\n"
            "<B><FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>Kind</FONT></B></TD>\n"
            "</TR>\n<TR>\n"
            "<TD ALIGN=LEFT VALIGN=TOP BGCOLOR=#ffffff>\n"
            "<FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>a&lt;b&amp;c</FONT></TD>\n"
            "<TD ALIGN=RIGHT VALIGN=TOP BGCOLOR=#ffffff>\n"
            "<FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>1</FONT></TD>\n"
            "</TR>\n<TR>\n"
            "<TD ALIGN=LEFT VALIGN=TOP BGCOLOR=#ffffff>\n"
            "<FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>&nbsp</FONT></TD>\n"
            "<TD ALIGN=RIGHT VALIGN=TOP BGCOLOR=#ffffff>\n"
            "<FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>2</FONT></TD>\n"
            "</TR>\n</TABLE>\n");

  // Four columns, one nested: 240 for the others, 80 for the nested one;
  // the anchors follow the link cells (the link image is named by a run).
  out.clear();
  std::unique_ptr<CJXRRecordSet> set(Activities());
  target.WriteTabularTable(set.get(), activity, "--**--", "linkTab");
  // The nested column takes a fixed tenth of the 800 and the others share the rest: (800 - 80) / 3
  // = 240.
  EXPECT_EQ(Count(out, " WIDTH=240>"), 3u);
  EXPECT_EQ(Count(out, " WIDTH=80>"), 1u);
  EXPECT_NE(out.find("<TD VALIGN=TOP BGCOLOR=#64B1FF WIDTH=80>\n"
                     "<B><FONT SIZE=2 FACE=Arial>Arrow</FONT></B>\n</TD>\n"),
            std::string::npos);
  EXPECT_EQ(Count(out, "<A HREF=#linkTab000><IMG src= border=0></A>"), 1u);
  EXPECT_EQ(Count(out, "<A HREF=#linkTab001><IMG src= border=0></A>"), 1u);
  EXPECT_EQ(Count(out, "<FONT SIZE=1 FACE=Arial></FONT>\n&nbsp</TD>\n"), 1u);  // the null set
  // The nested tables must follow in the order of their rows.
  EXPECT_LT(out.find("<A NAME = \"linkTab000\"></A>\n"),
            out.find("<A NAME = \"linkTab001\"></A>\n"));
  EXPECT_NE(out.find(">UNKNOWN</FONT>"), std::string::npos);
  EXPECT_NE(out.find(">&nbsp</FONT>"), std::string::npos);
  // The nested caption names the parent record, encoded.
  EXPECT_NE(out.find(">Arrow(s) of \"A0 &lt;first&gt; &amp; &quot;best&quot;\" Activity</FONT>"),
            std::string::npos);

  // Anchors of a second level grow by three digits: the second link inside
  // the first nested table is linkTab000001.
  auto deep =
      std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET},
                                      std::vector<FakeId>{FakeId(101), FakeId(110)});
  auto inner =
      std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET},
                                      std::vector<FakeId>{FakeId(101), FakeId(110)});
  inner->AddRow({Text("i0"), Nested(Arrows({{"x", 1}}))});
  inner->AddRow({Text("i1"), Nested(Arrows({{"y", 1}}))});
  // The first row leads to the anchor linkTab000. The rows inside it add their own three digits,
  // so i0 gets linkTab000000 and i1 gets linkTab000001.
  deep->AddRow({Text("top"), Nested(inner)});
  // This nested set is empty but not null. It still gets the anchor linkTab001, unlike the null
  // set above, whose cell has no link.
  deep->AddRow({Text("top2"), Nested(Arrows({}))});
  // Activity → Activity → Arrow: the nested level uses the same tree node.
  model_.propertyTrees[200] = pm::rptdesigner::testing::Table(
      "Outer", 200, true,
      {pm::rptdesigner::testing::Leaf("Name", 101, true),
       pm::rptdesigner::testing::Table(
           "Inner", 110, true,
           {pm::rptdesigner::testing::Leaf("Name", 101, true),
            pm::rptdesigner::testing::Table(
                "Leaf", 110, true, {pm::rptdesigner::testing::Leaf("Name", 111, true)})})});
  t_->AddSection(FakeId(200), "Deep");
  out.clear();
  // Root counts sections from 1, so 2 is the section just added.
  target.WriteTabularTable(deep.get(), Root(2), "--**--", "linkTab");
  EXPECT_NE(out.find("<A NAME = \"linkTab000\"></A>\n"), std::string::npos);
  EXPECT_NE(out.find("<A NAME = \"linkTab001\"></A>\n"), std::string::npos);
  EXPECT_NE(out.find("<A HREF=#linkTab000001>"), std::string::npos);
  EXPECT_NE(out.find("<A NAME = \"linkTab000001\"></A>\n"), std::string::npos);

  // Only nested columns: the caption and the nested tables, nothing else.
  auto nestedOnly = std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_RECORDSET},
                                                    std::vector<FakeId>{FakeId(110)});
  nestedOnly->AddRow({Nested(Arrows({{"n", 4}}))});
  out.clear();
  target.WriteTabularTable(nestedOnly.get(), activity, "--**--", "linkTab");
  // The expected text is built by the same writers, caption first and then the nested table on its
  // own. This proves that no link cell, anchor or column table is added, without repeating the
  // markup. From here the output goes to the second string, and the first keeps what it has.
  CString alone;
  target.CaptureOutput(&alone);
  target.WriteCaption(activity, "--**--");
  target.WriteTabularTable(Arrows({{"n", 4}}).get(), arrow, "--**--", "linkTab");
  EXPECT_EQ(out, alone);

  // No key column: link cells, but no anchors and no nested tables.
  auto keyless =
      std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET},
                                      std::vector<FakeId>{FakeId(999), FakeId(110)});
  keyless->AddRow({Text("k"), Nested(Arrows({{"n", 4}}))});
  out.clear();
  // Output still goes to the string of the previous comparison, so it has to be directed back
  // before the next table is written.
  target.CaptureOutput(&out);
  target.WriteTabularTable(keyless.get(), activity, "--**--", "linkTab");
  EXPECT_EQ(Count(out, "<A HREF=#linkTab000>"), 1u);
  EXPECT_EQ(Count(out, "<A NAME"), 0u);
  // The only caption table is that of the outer table; a nested table would have brought a second
  // one.
  EXPECT_EQ(Count(out, "<TABLE CELLPADING=1 BORDER=2"), 1u);
}

TEST_F(HtmlTest, HierarchicalRowsAreIndentedByOneBlankCellPerLevel) {
  model_.propertyTrees[200] = pm::rptdesigner::testing::Table(
      "Outer", 200, true,
      {pm::rptdesigner::testing::Leaf("Name", 101, true),
       pm::rptdesigner::testing::Table(
           "Inner", 110, true,
           {pm::rptdesigner::testing::Leaf("Name", 101, true),
            pm::rptdesigner::testing::Table(
                "Leaf", 110, true,
                {pm::rptdesigner::testing::Leaf("Name", 111, true),
                 pm::rptdesigner::testing::Leaf("Kind", 112, true)})})});
  t_->AddSection(FakeId(200), "Deep");
  auto inner =
      std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET},
                                      std::vector<FakeId>{FakeId(101), FakeId(110)});
  inner->AddRow({Text("i0"), Nested(Arrows({{"x", 1}}))});
  auto top =
      std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET},
                                      std::vector<FakeId>{FakeId(101), FakeId(110)});
  top->AddRow({Text("t0"), Nested(inner)});
  // The width is the number of cells in the widest row. A nested column counts as the width of its
  // own table: one text column, plus one text column, plus the two of the innermost table. At 800
  // in total, each of the 4 cells gets the 200 seen in the headers.
  const int width = CGenTarget::GetHierarchyWidth(top.get());
  ASSERT_EQ(width, 4);  // 1 + (1 + 2)
  CGenHTMLTarget target(std::make_unique<CGenData>("T"), nullptr);
  CString out;
  target.CaptureOutput(&out);
  target.WriteHierarchicalTable(top.get(), Root(1), 0, width);
  // Indentation is made of real cells, one for each level. Header rows use the variant with a
  // width and data rows the one without, so the two differ in more than colour.
  const std::string blank =
      "<TD VALIGN=CENTER BGCOLOR=#FFFFFF>\n"
      "<B><FONT SIZE=2 FACE=Arial>&nbsp</FONT></B>\n</TD>\n";
  const std::string blankHeader =
      "<TD VALIGN=TOP BGCOLOR=#FFFFFF WIDTH=200>\n"
      "<B><FONT SIZE=2 FACE=Arial>&nbsp</FONT></B>\n</TD>\n";
  auto cell = [](const std::string& align, const std::string& text) {
    return "<TD ALIGN=" + align +
           " VALIGN=TOP BGCOLOR=#ffffff>\n"
           "<FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>" +
           text + "</FONT></TD>\n";
  };
  auto header = [](const std::string& align, const std::string& text) {
    return "<TD ALIGN=" + align +
           " VALIGN=TOP BGCOLOR=#64b1ff WIDTH=200>\n"
           "<B><FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>" +
           text + "</FONT></B></TD>\n";
  };
  // Each level writes a header row and then its values, and a nested table follows directly after
  // its parent's row. The header keeps a blank cell for the nested column, while the data row
  // simply ends. Headings are the table name and the column name joined, such as "Inner Name". All
  // levels share one TABLE element.
  EXPECT_EQ(out,
            "<TABLE CELLPADING=2 BORDER=0 WIDTH=100%>\n"
            "<TR>\n" +
                header("LEFT", "Outer Name") + blankHeader +
                "</TR>\n"
                "<TR>\n" +
                cell("LEFT", "t0") +
                "</TR>\n"
                "<TR>\n" +
                blankHeader + header("LEFT", "Inner Name") + blankHeader +
                "</TR>\n"
                "<TR>\n" +
                blank + cell("LEFT", "i0") +
                "</TR>\n"
                "<TR>\n" +
                blankHeader + blankHeader + header("LEFT", "Leaf Name") +
                header("RIGHT", "Leaf Kind") +
                "</TR>\n"
                "<TR>\n" +
                blank + blank + cell("LEFT", "x") + cell("RIGHT", "1") +
                "</TR>\n"
                "</TABLE>\n");
  // The string was declared after the target and so is destroyed before it. Ending the capture
  // here leaves the target without a pointer to a dead string.
  target.CaptureOutput(nullptr);
}

// Adds a picture section to the template and a folder for the picture files, so that diagrams with
// hot spots can be generated in either picture mode.
class HtmlPictureTest : public HtmlTest {
 protected:
  void SetUp() override {
    HtmlTest::SetUp();
    t_->AddSection(FakeId(100), "Activities");
    t_->AddSection(FakeId(300), "Diagrams");
    // The folder exists before the run so that its spelling on disk can appear in the page, as the
    // test of the links mode expects.
    std::filesystem::create_directories(OutputFolder() / "Images");
  }
  // Activities, then a picture section with a JPEG diagram of three hot
  // spots (one that names no record) and a metafile diagram.
  std::unique_ptr<CGenData> PictureData() {
    auto data = ActivitiesData();
    // The spot "a0" differs in case from the record A0 and still has to find it. The second
    // diagram carries a spot as well, but being a metafile it gets no page and must not use up a
    // page number.
    data->AddPictures(List({Picture(2, "Main <flow>", {{"a0", 310}, {"in", 320}, {"nobody", 310}}),
                            Picture(1, "Meta", {{"A0", 310}})}));
    data->AddTitle("2. Diagrams");
    return data;
  }
  void SetPictureMode(int mode) {
    // The mode belongs to the format of the document element, which is element 0. The cast is
    // needed because GetFormat is used here for a more specific class.
    dynamic_cast<CJXRDocFormat*>(t_->GetElement(0)->GetFormat())->SetPictureReports(mode);
  }
};

TEST_F(HtmlPictureTest, HotSpotsLeadToNumberedDetailPagesAcrossRuns) {
  SetPictureMode(1);
  // The counter is static and keeps its value between targets, so the test sets it. The three
  // spots of the JPEG diagram take 5, 6 and 7 and leave 8; the spot of the metafile takes none.
  CGenHTMLTarget::SetPictureCounter(5);
  ASSERT_EQ(Generate(PictureData()), 1);
  EXPECT_EQ(CGenHTMLTarget::GetPictureCounter(), 8);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // The metafile diagram is listed but gets no page.
  const std::string list = Lines(Page("Components"));
  // A picture section has no page of its own, so its title is plain text. Each diagram below it
  // has a link ending in its index within the section, counted from 0.
  EXPECT_NE(list.find("<TR><TD ALIGN = LEFT>\n<FONT FACE=Arial SIZE=2 COLOR=#0033FF>2. Diagrams\n"
                      "</FONT></TD></TR>\n"
                      "<TR><TD ALIGN = LEFT>\n<A HREF = 2Diagrams0.htm TARGET=REPWINDOW>"
                      "<FONT FACE=Arial SIZE=2>Main &lt;flow&gt;\n</FONT></TD></TR>\n"
                      "<TR><TD ALIGN = LEFT>\n<A HREF = 2Diagrams1.htm TARGET=REPWINDOW>"
                      "<FONT FACE=Arial SIZE=2>Meta\n</FONT></TD></TR>\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(OutputFolder() / "2Diagrams1.htm"));
  // The shared button page belongs to the pop-up mode and must not appear in links mode.
  EXPECT_FALSE(std::filesystem::exists(OutputFolder() / "PictureFrame.htm"));
  // The picture folder is named as it is spelled on disk.
  EXPECT_EQ(Lines(Page("2Diagrams0")),
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
            "charset=windows-1252\">\n<TITLE>\nHalvane's Yembra - T Document\n</TITLE>\n</HEAD>\n"
            "<P><IMG src='Images/Main &lt;flow&gt;.jpg' usemap ='#mapdiagram'>\n"
            "<MAP name='mapdiagram'>\n"
            "<AREA HREF=PictureTabLkd5.htm alt='a0' shape='rect' coords='10,20,40,40'>\n"
            "<AREA HREF=PictureTabLkd6.htm alt='in' shape='rect' coords='50,20,80,40'>\n"
            "<AREA HREF=PictureTabLkd7.htm alt='nobody' shape='rect' coords='90,20,120,40'>\n"
            "</MAP>\n</IMG>\n</P>\n</BODY>\n</HTML>");
  // A detail page in links mode: two page headers, the record's values.
  const std::string detail = Lines(Page("PictureTabLkd5"));
  EXPECT_EQ(detail.substr(0, detail.find("<TABLE")),
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
            "charset=windows-1252\">\n<TITLE>\nHalvane's Yembra - T Document\n</TITLE>\n</HEAD>\n"
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
            "charset=windows-1252\">\n<TITLE>\nHalvane's Yembra - T Document\n</TITLE>\n</HEAD>\n"
            "<BODY>\n");
  // A detail page shows one record turned on its side, with a row for each column: the heading on
  // the left, the value on the right.
  EXPECT_NE(detail.find("<TD ALIGN=LEFT VALIGN=TOP BGCOLOR=#64b1ff WIDTH=33%>\n"
                        "<B><FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>Name</FONT></B>"
                        "</TD>\n<TD ALIGN=LEFT VALIGN=TOP BGCOLOR=#ffffff>\n"
                        "<FONT SIZE=2 COLOR=#000000 FACE='Times New Roman'>A0</FONT></TD>\n"
                        "</TR>\n"),
            std::string::npos);
  EXPECT_NE(Lines(Page("PictureTabLkd6")).find(">in</FONT>"), std::string::npos);
  // No record of that name: the no-information page.
  EXPECT_EQ(Lines(Page("PictureTabLkd7")),
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
            "charset=windows-1252\">\n<TITLE>\nHalvane's Yembra - T Document\n</TITLE>\n</HEAD>\n"
            "<TABLE CELLPADING=1 BORDER=0 WIDTH=100% HEIGHT=100%>\n<TR>\n"
            "<TD ALIGN=CENTER VALIGN=MIDDLE>\n"
            "<B><FONT SIZE=4 FACE=Arial>There is no information associated to this object!"
            "</FONT></B>\n</TD>\n</TR>\n</TABLE>\n</BODY>\n</HTML>");

  // The next run of the process goes on from 8.
  ASSERT_EQ(Generate(PictureData()), 1);
  // Three more spots take 8, 9 and 10. Pages of the second run therefore do not overwrite the
  // detail pages of the first.
  EXPECT_EQ(CGenHTMLTarget::GetPictureCounter(), 11);
  EXPECT_NE(Page("2Diagrams0").find("PictureTabLkd8.htm"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(OutputFolder() / "PictureTabLkd10.htm"));
}

TEST_F(HtmlPictureTest, PopUpModeWritesFramesetsAndOneFramePage) {
  // Mode 0 is the pop-up mode. The page names checked below begin at 0, so the counter has to
  // stand at 0 when this test starts.
  SetPictureMode(0);
  ASSERT_EQ(Generate(PictureData()), 1);
  const std::string page = Lines(Page("2Diagrams0"));
  EXPECT_NE(page.find("<BODY ONUNLOAD=\"close_winrep();\">\n<SCRIPT>\nvar win = null;\n"),
            std::string::npos);
  // The script receives the page name without its extension, unlike the direct links, which carry
  // the full file name.
  EXPECT_NE(page.find("<AREA HREF=\"JAVASCRIPT:var rep='PictureTabLkd1'; show_rep(rep);\" "
                      "alt='in' shape='rect' coords='50,20,80,40'>\n"),
            std::string::npos);
  // Each spot gets two files in this mode: a frameset under the plain number and the record itself
  // under the number with "_2" added. The upper frame of each frameset shows the same
  // PictureFrame.htm.
  EXPECT_EQ(Lines(Page("PictureTabLkd0")),
            "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
            "charset=windows-1252\">\n<TITLE> Halvane's Yembra - T Document</TITLE>\n</HEAD>\n"
            "<FRAMESET ROWS=\"33,*\">\n"
            "<FRAME SRC=PictureFrame.htm FRAMEBORDER=1 MARGINHEIGHT=2 MARGINWIDTH=2>\n"
            "<FRAME SRC=PictureTabLkd0_2.htm SCROLLING=auto FRAMEBORDER=1 MARGINHEIGHT=2 "
            "MARGINWIDTH=2>\n</FRAMESET>\n</HTML>\n");
  EXPECT_NE(Page("PictureTabLkd0_2").find(">A0</FONT>"), std::string::npos);
  // The third spot names no record, so its second file holds the no-information text; the frameset
  // is still needed, because the link leads to it.
  EXPECT_NE(Page("PictureTabLkd2_2").find("There is no information"), std::string::npos);
  // The buttons address parent.frames[1], the second frame of the frameset. The order of the two
  // FRAME tags and this script have to change together.
  EXPECT_EQ(
      Lines(Page("PictureFrame")),
      "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
      "charset=windows-1252\">\n<TITLE>\nHalvane's Yembra - T Document\n</TITLE>\n</HEAD>\n"
      "<BODY BGCOLOR=#800000>\n<SCRIPT>\n"
      "function print_window()\n{\n parent.frames[1].focus();\n parent.frames[1].print();\n}\n"
      "function close_window()\n{\n parent.close();\n}</SCRIPT>\n<FORM>\n"
      "<INPUT TYPE=\"BUTTON\" Value=\"Print Report\" ONCLICK=\"print_window()\">\n"
      "<INPUT TYPE=\"BUTTON\" Value=\"Close Window\" ONCLICK=\"close_window()\">\n"
      "</FORM>\n");
}

// Texts from the model never reach a page as markup: names of sections,
// tables, columns, diagrams and hot spots, parent values and macro values
// are encoded; the template's own texts stay as written.
TEST_F(HtmlPictureTest, ModelTextsAreEncodedAndTemplateTextsStay) {
  const std::string evil = "<script>alert('x')</script>";
  model_.modelName = evil;
  // The markup around the macros belongs to the template and must survive, while the values put in
  // for %Model and %Author are encoded. Encoding the finished text would destroy the tags, and
  // encoding nothing would let the values in as markup.
  Doc()->SetTitle("<I>%Model</I>");
  Doc()->SetHeader("<B>by %Author</B>");
  GetJXRPreferences()->SetAuthorName("Ann & <Bob>");
  SectionFormat(1)->SetName(evil);
  auto data = std::make_unique<CGenData>("T");
  auto* set =
      new FakeRecordSet({JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET}, {FakeId(101), FakeId(110)});
  set->AddRow({Text(evil), Nested(Arrows({{"x", 1}}))});
  data->AddRecordSet(set);
  data->AddTitle("1. " + evil);
  data->AddPictures(List({Picture(2, evil, {{evil, 310}})}));
  data->AddTitle("2. Diagrams");
  ASSERT_EQ(Generate(std::move(data)), 1);
  std::string all;
  // All files are joined into one text, so that a single search covers the list, title, section
  // and picture pages alike.
  for (const auto& p : Pages()) all += pm::test::ReadFile(OutputFolder() / p);
  // The search is case-sensitive. The target's own script tags are in upper case and so do not
  // match.
  EXPECT_EQ(all.find("<script>"), std::string::npos);
  EXPECT_EQ(all.find("alt='<"), std::string::npos);
  // In the attribute the single quotes have to be encoded too, or the first one in the name would
  // end the alt text.
  EXPECT_NE(all.find("alt='&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;'"), std::string::npos);
  EXPECT_NE(Page("Title").find("><I>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</I></FONT>"),
            std::string::npos);
  EXPECT_NE(Page("1scriptalertxscriptTabLkd").find("><B>by Ann &amp; &lt;Bob&gt;</B></FONT>"),
            std::string::npos);
  // The file title loses the dot, blank, angle brackets, parentheses, quotes and slash. The link
  // and the file on disk must go through the same reduction, or the list would point to a page
  // that does not exist.
  EXPECT_NE(all.find("<A HREF = 1scriptalertxscriptTabLkd.htm TARGET=REPWINDOW>"),
            std::string::npos);
}

// Run in a child whose files may not grow past 600 bytes.
TEST_F(HtmlTest, DISABLED_WriteCutShortInChild) {
  t_->AddSection(FakeId(100), "Activities");
  ExpectBoxes(1);
  // A page that was opened but not written in full ends the run with 0, and the message is the
  // same as for a page that could not be opened.
  EXPECT_EQ(Generate(ActivitiesData()), 0);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Cannot open file 1ActivitiesTabLkd for writing!"});
}

TEST_F(HtmlTest, AShortPageEndsTheRunAsFailed) {
  std::string output;
  // The limit applies to the child process, so the files of the other tests are not affected.
  // Status 0 means that the test in the child passed; its output is shown only on failure.
  const int status =
      pm::test::RunTestInChild("HtmlTest.DISABLED_WriteCutShortInChild", 600, &output);
  EXPECT_EQ(status, 0) << output;
}

TEST_F(HtmlTest, APageThatCannotBeOpenedIsSkippedUnlessTheSiteNeedsIt) {
  t_->AddSection(FakeId(100), "Activities");
  // A folder with the name of the page makes opening it for writing fail, without any change of
  // access rights.
  std::filesystem::create_directories(OutputFolder() / "1ActivitiesTabLkd.htm");
  ExpectBoxes(1);
  // The run goes on after the missing section page, returns 1 and still writes the other page of
  // the same section.
  ASSERT_EQ(Generate(ActivitiesData()), 1);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Cannot open file 1ActivitiesTabLkd for writing!"});
  EXPECT_TRUE(std::filesystem::exists(OutputFolder() / "1ActivitiesLS.htm"));
  // The title page from the first run has to go before a folder can take its name. The frameset
  // refers to this page, so losing it makes the run return 0.
  std::filesystem::remove(OutputFolder() / "Title.htm");
  std::filesystem::create_directories(OutputFolder() / "Title.htm");
  ExpectBoxes(2);
  EXPECT_EQ(Generate(ActivitiesData()), 0);
  EXPECT_EQ(Messages().back(), "Cannot open file Title for writing!");
}

// The run engine makes the HTML target for an HTML template and opens the
// main page.
TEST_F(HtmlTest, ARunOfAnHtmlTemplateOpensTheMainPage) {
  t_->AddSection(FakeId(100), "Activities");
  // The function builds a new set on each call, so the two runs below do not share one.
  model_.recordSets[100] = [] { return Activities(); };
  EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
  const std::vector<std::string> opened = Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened[0]), OutputFolder() / "T.htm");
  // The engine makes the section title itself, with the word "section" in it, so the page name
  // differs from those in the tests that supply their own title.
  EXPECT_TRUE(std::filesystem::exists(OutputFolder() / "1ActivitiessectionTabLkd.htm"));
  pm::platform::SetDocumentOpener("");
  ExpectBoxes(1);
  // If the main page cannot be shown, the run as a whole returns 0 and reports it in a message.
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Cannot run the Internet Browser (IE, Netscape, etc)!"});
}

}  // namespace
