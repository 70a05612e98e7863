// Web sites: classification and order of the members, the site file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/core/testing/test_env.h"

#include "platform/core/winfile.h"
#include "reports/reportnav/web/core/tests/web_test_util.h"
#include "reports/reportnav/web/core/web_site.h"

using namespace pm::reportnav::web;
using namespace webtest;

namespace {
// Builds small sites from page files written into a temporary folder and checks how members are
// classified, ordered, saved and read back. Write, Template and Exported produce the files,
// CSiteMember::Load classifies one and enters it in a site, and Order turns the result into one
// comparable string. An exported page names its template by path, so loading the page also brings
// in the template; the site file relies on this, since it stores no row for a template alone. One
// test is run only in a child process, because it needs a limit on file size.
class WebSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Unattended();
    dir_ = pm::test::TempDir() / "web_site";
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text, long mtime = 0) {
    const auto path = dir_ / name;
    // The stream is a temporary and closes at the end of this statement. The time must be set
    // afterwards, or the final write would replace it.
    std::ofstream(path) << text;
    if (mtime != 0) {
      const auto at = std::chrono::system_clock::from_time_t(mtime);
      // File times use their own clock, whose epoch may differ from the system clock's, hence the
      // conversion. An mtime of 0 skips this and leaves the time of writing.
      std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(at));
    }
    return path.string();
  }
  std::string Template(const std::string& file, const std::string& name, long mtime = 0) {
    return Write(file, "<TITLE>" + name + "</TITLE><!--KW_TEMPLATE NAME=\"" + name + "\"-->",
                 mtime);
  }
  // PATH ties the page to its template file, and exportTime is what gets compared with that file's
  // modification time.
  std::string Exported(const std::string& file, const std::string& title, const std::string& templ,
                       long exportTime) {
    return Write(file, "<TITLE>" + title + "</TITLE><!--KW_TEMPLATE NAME=\"x\" PATH=\"" + templ +
                           "\"--><!--KW_PAGE EXPORT_TIME=\"" + std::to_string(exportTime) +
                           "\"-->");
  }
  // Gives "level:title" for each member in site order, such as "0:Tpl 1:Page", so one comparison
  // covers both nesting and sorting.
  static std::string Order(const CWebSite& site) {
    std::string out;
    for (int i = 0; i < site.GetSize(); ++i) {
      std::string title;
      site.GetAt(i)->GetTitle(title);
      out += (i ? " " : "") + std::to_string(site.GetAt(i)->level) + ":" + title;
    }
    return out;
  }
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(WebSiteTest, MembersStandUnderTheirTemplates) {
  const std::string tpl = Template("t.htm", "Beta", 1000000);
  CWebSite site(dir_.string(), "S");
  auto add = [&](const std::string& path) {
    auto* m = new CSiteMember();
    EXPECT_TRUE(m->Load(&site, path.c_str())) << path;
    return m;
  };
  // The exported page brings its template in.
  CSiteMember* late = add(Exported("e1.htm", "Zed", tpl, 2000000));
  CSiteMember* early = add(Exported("e2.htm", "Alpha", tpl, 500000));
  CSiteMember* never = add(Exported("e3.htm", "Mid", tpl, 0));
  add(Write("p1.htm", "<TITLE>Beta2</TITLE>"));  // sorts between the template and its pages
  add(Write("p0.htm", "<TITLE>Aaa</TITLE>"));
  // Five files were loaded but six members stand here, Beta having come with its first page.
  // Titles sort within a level, and a template's pages stay directly behind it, so Beta2 follows
  // Zed.
  EXPECT_EQ(Order(site), "0:Aaa 0:Beta 1:Alpha 1:Mid 1:Zed 0:Beta2");
  EXPECT_EQ(site.GetAt(1)->flags, kMemberTemplate);
  EXPECT_EQ(late->flags, kMemberExported | kMemberTemplateFile);
  EXPECT_EQ(early->flags, kMemberExported | kMemberTemplateFile | kMemberTemplateNewer);
  EXPECT_EQ(never->flags, kMemberExported | kMemberTemplateFile);
  EXPECT_EQ(early->GetParent(), site.GetAt(1));
  EXPECT_EQ(site.GetAt(1)->GetFirstChild(), early);
  // The next sibling skips the three pages below the template, from index 1 to index 5.
  EXPECT_EQ(site.GetAt(1)->GetNextSibling(), site.GetAt(5));
  EXPECT_EQ(late->GetNextSibling(), nullptr);
  EXPECT_EQ(site.GetAt(0)->GetBitmap(), 6291u);
  EXPECT_EQ(site.GetAt(1)->GetBitmap(), 6272u);
  // A page whose template file is missing stands at level 0.
  CSiteMember* orphan = add(Exported("e4.htm", "B0", (dir_ / "gone.htm").string(), 5));
  EXPECT_EQ(orphan->level, 0);
  EXPECT_EQ(orphan->flags, kMemberExported);
  CSiteMember missing;
  // Only the failed load is recorded in missingPages; the absent template gone.htm is not counted
  // there.
  EXPECT_FALSE(missing.Load(&site, (dir_ / "none.htm").c_str()));
  EXPECT_EQ(site.missingPages.size(), 1u);
}

TEST_F(WebSiteTest, TheSiteFile) {
  std::string path;
  BuildSitePath("/d", "My Web Site 2024", path);
  // A name of more than eight characters is cut to seven and closed with "~"; blanks become "_".
  EXPECT_EQ(path, "/d/My_Web_~.bsm");
  BuildSitePath("/d/", "../../x", path);
  // Each dot and slash becomes "_", so "../../x" gives six underscores and an x and cannot climb
  // out of the folder. The slash ending "/d/" is not doubled.
  EXPECT_EQ(path, "/d/______x.bsm");
  BuildSitePath("/d", "a/b", path);
  EXPECT_EQ(path, "/d/a_b.bsm");

  // A site with only a template saves no page rows and reads back empty.
  {
    CWebSite site(dir_.string(), "Only");
    auto* m = new CSiteMember();
    ASSERT_TRUE(m->Load(&site, Template("t.htm", "T").c_str()));
    ASSERT_TRUE(site.Save());
    CWebSite read;
    ASSERT_TRUE(read.Load(site.path.c_str()));
    EXPECT_EQ(read.GetSize(), 0);
    EXPECT_EQ(read.name, "Only");
  }
  // An exported page brings its template back when read.
  const std::string tpl = Template("t2.htm", "Tpl");
  CWebSite site(dir_.string(), "Main site");
  site.description = "about";
  auto* m = new CSiteMember();
  ASSERT_TRUE(m->Load(&site, Exported("e.htm", "Page", tpl, 1).c_str()));
  ASSERT_EQ(site.GetSize(), 2);
  // Set by hand so that SaveIfModified has something to write; a successful save clears it again.
  site.modified = true;
  ASSERT_TRUE(site.SaveIfModified(true));  // unattended: Yes
  EXPECT_FALSE(site.modified);
  EXPECT_EQ(site.path, (dir_ / "Main_si~.bsm").string());
  CWebSite read;
  ASSERT_TRUE(read.Load(site.path.c_str()));
  // The site file led to the exported page, and the page's PATH brought the template in above it.
  EXPECT_EQ(Order(read), "0:Tpl 1:Page");
  EXPECT_EQ(read.description, "about");
  EXPECT_EQ(read.selected, -1);
  EXPECT_FALSE(read.modified);
  EXPECT_TRUE(read.GetAt(0)->flags & kMemberShown);
  EXPECT_FALSE(read.GetAt(1)->flags & kMemberShown);
  EXPECT_NE(read.GetAt(1)->page->siteValue, 0);
  std::string value;
  read.GetPropertyValue(0, value);
  EXPECT_EQ(value, site.path);
  EXPECT_TRUE(read.SetPropertyValue(2, "new"));
  EXPECT_TRUE(read.modified);
  // Removing the page leaves its template in the site, so one member remains.
  EXPECT_TRUE(read.RemoveMember(read.GetAt(1)));
  EXPECT_EQ(read.GetSize(), 1);
}

TEST_F(WebSiteTest, FailuresLeaveTheOpenSite) {
  const std::string tpl = Template("t.htm", "Tpl");
  CWebSite site(dir_.string(), "Kept");
  auto* m = new CSiteMember();
  ASSERT_TRUE(m->Load(&site, Exported("e.htm", "Page", tpl, 1).c_str()));
  // Kept to show that the failed loads below do not replace the open site's path.
  const std::string good = site.path;
  ASSERT_TRUE(site.Save());

  Messages().clear();
  EXPECT_FALSE(site.Load((dir_ / "none.bsm").c_str()));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(),
            "Error opening site-map file '" + (dir_ / "none.bsm").string() + "'");
  // This file opens but does not parse, which gives a different message from the missing file
  // above.
  const std::string junk = Write("junk.bsm", "not a table at all");
  Messages().clear();
  EXPECT_FALSE(site.Load(junk.c_str()));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "File '" + junk + "' does not contain valid web-site information");
  const std::string empty = Write("empty.bsm", "");
  EXPECT_FALSE(site.Load(empty.c_str()));
  // A table without page table.
  {
    // A readable table with a site name but no page table must be refused too, so a valid outer
    // format is not enough.
    const HRTM t = rtm_create("x", 1, 1);
    rtm_col_add(t, 2, "Web-Site Name");
    rtm_row_add(t);
    const std::string other = (dir_ / "other.bsm").string();
    const HFILE f = _lcreat(other.c_str(), 0);
    rtm_write(f, t, 0, -1, -1, nullptr, nullptr);
    // Closed before Load so that the complete file is on disk when it is read.
    _lclose(f);
    rtm_delete(t);
    EXPECT_FALSE(site.Load(other.c_str()));
  }
  // After four failed loads the members, path and name are still those of the site that was open.
  EXPECT_EQ(site.GetSize(), 2);
  EXPECT_EQ(site.path, good);
  EXPECT_EQ(site.name, "Kept");

  // Writing: the file cannot be made, or writing fails.
  CWebSite lost((dir_ / "no" / "folder").string(), "x");
  Messages().clear();
  EXPECT_FALSE(lost.Save());
  ASSERT_FALSE(Messages().empty());
  // rfind with position 0 tests just the beginning of the message, leaving the path out of the
  // comparison.
  EXPECT_EQ(Messages().back().rfind("Error opening site-map file '", 0), 0u);
  // A write that fails half way: a file-size limit, in a child process.
  std::string output;
  // The limit applies to a whole process, so setting it here would also hit the files of the other
  // tests.
  EXPECT_EQ(pm::test::RunTestInChild("WebSiteTest.DISABLED_WriteFailureAlone", 16, &output), 0)
      << output;
}

// Run by the test above in a child whose files cannot grow beyond 16 bytes.
TEST_F(WebSiteTest, DISABLED_WriteFailureAlone) {
  CWebSite full(dir_.string(), "full");
  // Set before the save so that the last check proves a failed write does not mark the site as
  // saved.
  full.modified = true;
  EXPECT_FALSE(full.Save());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(),
            "Error writing site-map file '" + (dir_ / "full.bsm").string() + "'");
  EXPECT_TRUE(full.modified);
}
