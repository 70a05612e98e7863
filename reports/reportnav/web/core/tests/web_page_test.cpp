// Web pages: names, loading, saving, temporary files, finding, properties.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/core/tests/web_test_util.h"

using namespace pm::reportnav::web;
using namespace webtest;

namespace {
// Checks one page object from reading to writing: title and properties, style lookup, failed
// saves, temporary files, searching, partial HTML and moving elements. Pages come from ParseText
// for short strings, or from CWebPage::LoadFromFile for files a test has first written into dir_.
// Trees are compared through DumpPage and errors through Messages(), a list shared by successive
// calls, so tests clear it before the step whose message they check. The style folder and the
// document opener are set outside the page object, so tests that change them put them back at the
// end.
class WebPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Unattended();
    dir_ = pm::test::TempDir() / "web_page";
    std::filesystem::create_directories(dir_);
  }
  // The folder name is the same for each test, so removing it keeps leftovers such as "$$kw_0.htm"
  // from shifting the names the next test expects. A symbolic link inside is removed itself, not
  // its target.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(WebPageTest, TitleAndName) {
  auto plain = ParseText("<B>x</B>");
  EXPECT_EQ(plain->GetTitle(), "[untitled]");
  // Blanks around and inside the title are kept. The template has a DESCRIPTION but no NAME, so
  // GetName falls back to the title.
  auto titled = ParseText("<HEAD><TITLE> My  page </TITLE></HEAD><!--KW_TEMPLATE DESCRIPTION=d-->");
  EXPECT_EQ(titled->GetTitle(), " My  page ");
  EXPECT_EQ(titled->GetName(), " My  page ");
  EXPECT_TRUE(titled->IsTemplate());
  EXPECT_FALSE(titled->IsExportedPage());
  // With a NAME the template's own name wins over the title "t".
  auto named = ParseText("<TITLE>t</TITLE><!--KW_TEMPLATE NAME=Tpl-->");
  EXPECT_EQ(named->GetName(), "Tpl");
  EXPECT_EQ(named->GetPropertyCount(), 8);
  std::string value;
  EXPECT_TRUE(named->GetPropertyValue(0, value));
  EXPECT_EQ(value, "Template");
  // Eight properties have the indexes 0 to 7. Index 8 is refused, and value, still "Template" from
  // the call before, is emptied.
  EXPECT_FALSE(named->GetPropertyName(8, value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(named->IsPropertyEditable(named->FindProperty(pm::reportnav::kStrPageDescription)));
}

TEST_F(WebPageTest, DefaultTemplateFromTheResource) {
  pm::reportnav::SetDataDefaultsFolder(REPORTNAV_DEFAULTS_DIR);
  // The style folder is an empty directory here, so the style page expected below cannot have come
  // from it.
  SetExportStyleFolder(dir_.string());
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromResource("DEFAULT_WEBPAGE_TEMPLATE", false));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(page->folder, "");
  EXPECT_FALSE(page->ViewInBrowser());
  EXPECT_EQ(page->GetName(), "Default Template");
  CHtmlElement* templ = page->FindElement(kTagKwTemplate, 0);
  ASSERT_NE(templ, nullptr);
  EXPECT_NE(templ->GetDescription(), nullptr);
  // static_cast checks nothing at run time; it relies on an element found under this tag being a
  // CKwElement.
  auto* component =
      static_cast<CKwElement*>(page->FindComponent(kTagKwReportLines, nullptr, nullptr, 1));
  ASSERT_NE(component, nullptr);
  ASSERT_NE(component->StylePage(), nullptr);  // the shipped style
  // 9 and 10 are the event pair that ParseExportItem yields for "GRID".
  EXPECT_EQ(component->startEvent, 9);
  EXPECT_EQ(component->endEvent, 10);
  std::string file;
  page->GetPropertyValue(1, file);
  EXPECT_EQ(file, "/");

  Messages().clear();
  EXPECT_EQ(CWebPage::LoadFromResource("NO_SUCH_PAGE", false), nullptr);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Error loading HTML resource 'NO_SUCH_PAGE'");
  Messages().clear();
  // The second argument makes the load quiet: the same missing name still returns null, but no
  // message arrives.
  EXPECT_EQ(CWebPage::LoadFromResource("NO_SUCH_PAGE", true), nullptr);
  EXPECT_TRUE(Messages().empty());
  // The setting would outlast this test and leave later ones with a directory that TearDown has
  // removed.
  SetExportStyleFolder("");
}

TEST_F(WebPageTest, StyleFilesStayInTheirFolder) {
  // s.etm has the same content as t.etm but lies one level above the style folder, so a refusal
  // can only come from where it is.
  std::ofstream(dir_ / "s.etm") << "<!--KW_STYLE_TEMPLATE EXPORT_ITEM=GRID-->";
  std::filesystem::create_directories(dir_ / "sub");
  std::ofstream(dir_ / "sub" / "t.etm") << "<!--KW_STYLE_TEMPLATE EXPORT_ITEM=GRID-->";
  SetExportStyleFolder((dir_ / "sub").string());
  const std::string outside = (dir_ / "s.etm").string();
  struct Case {
    std::string name;
    bool loaded;
  };
  // Only a plain name inside "sub" loads. "../s.etm" and the absolute path both name an existing
  // file outside, and "none.etm" names no file.
  const Case cases[] = {
      {"t.etm", true}, {"../s.etm", false}, {outside, false}, {"none.etm", false}};
  for (const Case& c : cases) {
    auto page =
        ParseText("<!--KW_REPORT_LINES EXPORT_STYLE=\"" + c.name + "\"--><!--/KW_REPORT_LINES-->");
    ASSERT_NE(page, nullptr) << c.name;
    auto* component = static_cast<CKwElement*>(page->Root()->FirstChild());
    // A refused style does not fail the page: it parses in all four cases, and just the
    // component's style page is null.
    EXPECT_EQ(component->StylePage() != nullptr, c.loaded) << c.name;
  }
  SetExportStyleFolder("");
}

TEST_F(WebPageTest, LoadAndSaveFailures) {
  const std::string bad = (dir_ / "bad.htm").string();
  // The comment ends at its first ">", which does not complete a "-->", so the whole source is
  // refused although the B element before it is well formed.
  std::ofstream(bad) << "<B>x</B><!-- > -->";
  EXPECT_EQ(CWebPage::LoadFromFile(bad.c_str(), false), nullptr);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Error reading '" + bad + "'. This source may not contain HTML.");

  const std::string good = (dir_ / "good.htm").string();
  std::ofstream(good) << "<HTML><BODY><B>x</B></BODY></HTML>";
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(good.c_str(), false));
  ASSERT_NE(page, nullptr);
  std::string before;
  // Taken before the failing saves and compared after them, to show that a failed save leaves the
  // tree unchanged.
  page->GetHtml(nullptr, before);
  Messages().clear();
  const std::string noFolder = (dir_ / "missing" / "x.htm").string();
  EXPECT_FALSE(page->SaveAs(noFolder.c_str()));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Error opening HTML file '" + noFolder + "'");
  Messages().clear();
  // /dev/full opens normally and then fails each write for lack of space, which reaches the write
  // error instead of the open error above.
  EXPECT_FALSE(page->SaveAs("/dev/full"));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Error writing HTML file '/dev/full'");
  std::string after;
  page->GetHtml(nullptr, after);
  EXPECT_EQ(after, before);
  // Folder and title still name good.htm: a failed SaveAs must not move the page to the new path.
  EXPECT_EQ(page->folder, dir_.string());
  EXPECT_EQ(page->fileTitle, "good");
  const std::string copy = (dir_ / "copy.htm").string();
  EXPECT_TRUE(page->SaveAs(copy.c_str()));
  std::unique_ptr<CWebPage> again(CWebPage::LoadFromFile(copy.c_str(), true));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(DumpPage(*again), DumpPage(*page));
}

// A page in a folder named with an accent is read from and saved to the
// file the system names so (the program's path is 1252 text, the system's
// names UTF-8); the file whose name is the 1252 bytes is left alone.
TEST_F(WebPageTest, APageInAFolderWithAnAccentIsTheOneReadAndSaved) {
  const std::string other = "<HTML><BODY><I>other</I></BODY></HTML>";
  const std::string path = pm::test::WriteUnderAccentedFolder(
      "page.htm", "<HTML><BODY><B>wanted</B></BODY></HTML>", other);
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(path.c_str(), false));
  ASSERT_NE(page, nullptr) << (Messages().empty() ? std::string() : Messages().back());
  std::string html;
  page->GetHtml(nullptr, html);
  EXPECT_NE(html.find("wanted"), std::string::npos) << html;
  ASSERT_TRUE(page->SaveAs(path.c_str()));
  // The bytes c3 a9 are the UTF-8 form of the accented letter and e9 is its 1252 form, so these
  // are two different folders on disk.
  const std::filesystem::path system = pm::test::TempDir() / "accent \xc3\xa9" / "page.htm";
  EXPECT_EQ(pm::test::ReadFile(system), html);
  EXPECT_EQ(pm::test::ReadFile(pm::test::TempDir() / "accent \xe9" / "page.htm"), other);
}

TEST_F(WebPageTest, TemporaryFilesAreMadeExclusively) {
  auto page = ParseText("<B>x</B>");
  page->folder = dir_.string();
  // A link in the way is never followed nor truncated.
  const auto target = dir_ / "target.txt";
  std::ofstream(target) << "keep";
  // Names are tried upward from 0. The link holds 0 and an ordinary file holds 1, so the first
  // free name is "$$kw_2.htm".
  std::filesystem::create_symlink(target, dir_ / "$$kw_0.htm");
  std::ofstream(dir_ / "$$kw_1.htm") << "other";
  ASSERT_TRUE(page->MakeTempFile());
  EXPECT_EQ(page->TempFile(), (dir_ / "$$kw_2.htm").string());
  // A second call succeeds and keeps the file already made; it does not go on to number 3.
  EXPECT_TRUE(page->MakeTempFile());
  EXPECT_EQ(page->TempFile(), (dir_ / "$$kw_2.htm").string());
  std::string kept;
  std::getline(std::ifstream(target), kept);
  EXPECT_EQ(kept, "keep");
  // Copied because the page, which owns the name, is gone after the reset.
  const std::string temp = page->TempFile();
  page.reset();
  EXPECT_FALSE(std::filesystem::exists(temp));  // deleted with the page

  // Without a folder: the system's folder for temporary files.
  auto loose = ParseText("<B>x</B>");
  ASSERT_TRUE(loose->MakeTempFile());
  // Paths are compared element by element, so this expects a TMPDIR without a slash at its end.
  EXPECT_EQ(std::filesystem::path(loose->TempFile()).parent_path(),
            std::filesystem::path(::getenv("TMPDIR") ? ::getenv("TMPDIR") : "/tmp"));
  // A folder that takes no file: the search stops.
  auto nowhere = ParseText("<B>x</B>");
  nowhere->folder = (dir_ / "none").string();
  EXPECT_FALSE(nowhere->MakeTempFile());
}

TEST_F(WebPageTest, FindAndHistory) {
  auto page = ParseText("<B>alpha</B><I>beta</I><B>Alpha two</B>");
  CHtmlElement* b1 = page->Root()->FirstChild();
  CHtmlElement* b2 = b1->NextSibling()->NextSibling();
  // The text is found in the runs, without regard to case.
  EXPECT_EQ(page->FindText(0, "ALPHA", nullptr), b1->FirstChild());
  // The search begins behind the start element, so passing the last hit finds the next one and
  // never the same run again.
  EXPECT_EQ(page->FindText(0, "alpha", b1->FirstChild()), b2->FirstChild());
  // Tag id 5 is B. An empty text leaves the tag as the only condition, and id 0 with an empty
  // text, as in the next line, matches the first element below the root.
  EXPECT_EQ(page->FindText(5, "", b1), b2);
  EXPECT_EQ(page->FindText(0, "", nullptr), b1);
  // From here the same calls walk backward, and the start element is again left out.
  page->searchDown = 0;
  // Backward without a start: from the last element.
  EXPECT_EQ(page->FindText(0, "", nullptr), b2->FirstChild());
  EXPECT_EQ(page->FindText(0, "alpha", nullptr), b2->FirstChild());
  EXPECT_EQ(page->FindText(0, "alpha", b2->FirstChild()), b1->FirstChild());
  EXPECT_EQ(page->FindText(5, "", b2), b1);

  page->AddToHistory("Find");
  page->AddToHistory("other");
  // Entries are compared without regard to case. "OTHER" repeats the current entry, which keeps
  // its spelling; "FIND" below repeats the older "Find", and the new spelling becomes current. The
  // count stays 2 both times.
  page->AddToHistory("OTHER");
  EXPECT_EQ(page->HistoryCount(), 2);
  EXPECT_STREQ(page->GetCurrentHistoryItem(), "other");
  page->AddToHistory("FIND");
  EXPECT_EQ(page->HistoryCount(), 2);
  EXPECT_STREQ(page->GetHistoryItem(1), "FIND");
  EXPECT_STREQ(page->GetCurrentHistoryItem(), "FIND");
  // Adding null leaves no current entry. Index 2 lies just past the two entries and gives null.
  page->AddToHistory(nullptr);
  EXPECT_EQ(page->GetCurrentHistoryItem(), nullptr);
  EXPECT_EQ(page->GetHistoryItem(2), nullptr);
}

TEST_F(WebPageTest, DialogsWithoutTheirWindows) {
  auto page = ParseText("<A HREF=\"none.htm\">x</A>");
  page->folder = dir_.string();
  EXPECT_FALSE(page->Edit(nullptr));
  // Unattended answers Yes; the Links dialog is not there: 3.
  EXPECT_EQ(page->CheckLinks(), 3);
  auto fine = ParseText("<A HREF=\"http://x\">x</A>");
  EXPECT_EQ(fine->CheckLinks(), 1);
}

TEST_F(WebPageTest, WebPublishingFollowsTheKeptFlag) {
  // The flags are assigned whole, not combined with the old ones, so KWBR_UNATTENDED has to be
  // repeated in both assignments.
  pm::reportnav::Browser().flags = KWBR_UNATTENDED | KWBR_NO_WEB;
  EXPECT_FALSE(WebPublishingReachable());
  pm::reportnav::Browser().flags = KWBR_UNATTENDED;
  EXPECT_TRUE(WebPublishingReachable());
}

TEST_F(WebPageTest, ViewAndRanges) {
  const std::string file = (dir_ / "view.htm").string();
  std::ofstream(file) << "<P>before<TABLE><TR><TD>x</TABLE>after<UL><LI>y</UL>";
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(file.c_str(), true));
  ASSERT_NE(page, nullptr);
  // /bin/true exits with success and opens nothing, so the test covers the call without starting a
  // browser.
  pm::platform::SetDocumentOpener("/bin/true");
  EXPECT_TRUE(page->ViewInBrowser());
  pm::platform::ResetDocumentOpener();
  // One element's range: the element up to the next listed sibling (a
  // text run is listed; text does not count as a text-level sibling to take in before).
  CHtmlElement* table = page->FindElement(kTagTable, 0);
  std::string text;
  ASSERT_TRUE(page->GetHtml(table, text));
  // The end tags the source left out are written, and neither "before" nor "after" is included.
  EXPECT_EQ(text, "\r\n<TABLE>\r\n<TR>\r\n<TD>x</TD></TR>\r\n</TABLE>");
  EXPECT_TRUE(table->HasFlags(kElemWritten));
  EXPECT_FALSE(page->FindElement(kTagA, 0));
  // Text-level siblings without children before the element come along.
  auto inline_ = ParseText("<DIV><WBR><BR><TABLE></TABLE></DIV>");
  // text still holds the previous table; GetHtml replaces it instead of appending. Of the two
  // elements in front of the table just BR is expected.
  ASSERT_TRUE(inline_->GetHtml(inline_->FindElement(kTagTable, 0), text));
  EXPECT_EQ(text, "\r\n<BR>\r\n<TABLE>\r\n</TABLE>");
}

TEST_F(WebPageTest, ARunOfOneElementIsThatElement) {
  auto page = ParseText("<DIV><TABLE></TABLE><HR></DIV><UL></UL>");
  CHtmlElement* div = page->Root()->FirstChild();
  CHtmlElement* table = div->FirstChild();
  CHtmlElementRun run(table);
  ASSERT_EQ(run.Elements().size(), 1u);
  EXPECT_EQ(run.GetNext(), table->NextSibling());
  // The table is the first child, so the element before it in document order is its parent.
  EXPECT_EQ(run.GetPrevious(), div);
  // MoveTo puts the run behind the given element, at that element's level, so the table leaves the
  // DIV and becomes a child of the root.
  run.MoveTo(page->Root()->LastChild());  // behind the UL
  EXPECT_EQ(DumpPage(*page), "DIV(HR) UL TABLE");
  CHtmlElementRun again(table);
  again.DeleteAll();
  EXPECT_EQ(DumpPage(*page), "DIV(HR) UL");
}
