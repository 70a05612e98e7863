// The web-site editor's rules: opening and closing with changes, recent
// sites, New Web Site checks and the page tree over collapsed templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/web/dialogs/core/site_editor.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
namespace fs = std::filesystem;

class SiteEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BrowserApp().InitInstance();
    dir_ = pm::test::TempDir() / "sites";
    fs::create_directories(dir_);
    BrowserApp().SetDataFolder(dir_.string());
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& call : box_->Calls()) texts.push_back(call.text);
    return texts;
  }
  // A saved site with one plain page.
  std::string MakeSite(const std::string& name) {
    CWebSite site(dir_.string(), name);
    const fs::path page = dir_ / (name + ".htm");
    std::ofstream(page) << "<TITLE>" << name << " page</TITLE>";
    auto* member = new CSiteMember();
    EXPECT_TRUE(member->Load(&site, page.c_str()));
    EXPECT_TRUE(site.Save());
    return site.path;
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  fs::path dir_;
};

TEST_F(SiteEditorTest, OpeningAnotherSiteAsksForTheChangesOfTheOpenOne) {
  const std::string a = MakeSite("Alpha");
  const std::string b = MakeSite("Beta");
  CSiteEditor editor;
  ASSERT_TRUE(editor.OpenSite(a));
  CWebSite* open = editor.Site();
  EXPECT_FALSE(editor.SaveEnabled());
  EXPECT_TRUE(editor.OpenSite(a));  // the open site: nothing happens
  EXPECT_EQ(editor.Site(), open);
  EXPECT_TRUE(Shown().empty());
  // Changed: Cancel keeps it, the site read goes.
  open->modified = true;
  EXPECT_TRUE(editor.SaveEnabled());
  box_->Answer(IDCANCEL);
  EXPECT_TRUE(editor.OpenSite(b));
  EXPECT_EQ(editor.Site(), open);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(box_->Calls().back().type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
  // No: the changes go, the other site opens.
  box_->Answer(IDNO);
  EXPECT_TRUE(editor.OpenSite(b));
  EXPECT_EQ(editor.Site()->name, "Beta");
  // Closing the window with changes asks Yes/No and closes either way.
  editor.Site()->modified = true;
  box_->Answer(IDNO);
  editor.CloseWindow();
  EXPECT_EQ(editor.Site(), nullptr);
  EXPECT_EQ(box_->Calls().back().type & 0xF, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(BrowserApp().GetProfileString("web site 1"), "Beta^" + b);
  EXPECT_EQ(BrowserApp().GetProfileString("web site 2"), "Alpha^" + a);
  EXPECT_TRUE(box_->Errors().empty());
}

TEST_F(SiteEditorTest, RecentSitesKeepFourAndDropWhatDoesNotOpen) {
  CRecentSites recent;
  for (const char* name : {"1", "2", "3", "4"}) recent.Add(name, std::string("/p/") + name);
  recent.Add("3", "/p/3");  // moves to the front
  EXPECT_EQ(recent.Entries().front(), "3^/p/3");
  recent.Add("5", "/p/5");
  ASSERT_EQ(recent.Entries().size(), 4u);
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"5^/p/5", "3^/p/3", "4^/p/4", "2^/p/2"}));
  EXPECT_EQ(CRecentSites::NameOf(recent.Entries()[0]), "5");
  EXPECT_EQ(CRecentSites::PathOf(recent.Entries()[0]), "/p/5");
  recent.Store();
  CRecentSites read;
  read.Load();
  EXPECT_EQ(read.Entries(), recent.Entries());

  CSiteEditor editor;
  editor.Recent() = read;
  box_->Answer(IDOK);  // the site file cannot be read
  EXPECT_FALSE(editor.OpenRecent(0));
  EXPECT_EQ(editor.Recent().Entries().size(), 3u);
}

TEST_F(SiteEditorTest, NewWebSiteChecksTheFileAndTheFolder) {
  std::string path;
  const std::string existing = MakeSite("Taken");
  box_->Answer(IDOK);
  EXPECT_FALSE(ConfirmNewWebSite("Taken", dir_.string(), path));
  EXPECT_EQ(Shown().back(), "The web-site file '" + existing +
                                "' already exists. Please choose another name for your site, or "
                                "delete the old site.");
  // A missing folder: Cancel keeps the dialog, OK makes it.
  const fs::path deep = dir_ / "a" / "b";
  box_->Answer(IDCANCEL);
  EXPECT_FALSE(ConfirmNewWebSite("New", deep.string(), path));
  EXPECT_FALSE(fs::exists(deep));
  box_->Answer(IDOK);
  EXPECT_TRUE(ConfirmNewWebSite("New", deep.string(), path));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(BrowserApp().GetProfileString("web-site folder"), deep.string());
  // A folder under a file cannot be made: 6275 with the prefix.
  std::ofstream(dir_ / "file") << "x";
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  EXPECT_FALSE(ConfirmNewWebSite("New", (dir_ / "file" / "sub").string(), path));
  EXPECT_EQ(Shown().back(), "Error creating folder '" + (dir_ / "file").string() + "'");
  EXPECT_TRUE(box_->Errors().empty());
}

TEST_F(SiteEditorTest, ItemsMapToMembersUnderACollapsedTemplate) {
  const fs::path templ = dir_ / "t.htm";
  std::ofstream(templ) << "<TITLE>Tpl</TITLE><!--KW_TEMPLATE NAME=\"Tpl\"-->";
  CSiteEditor editor;
  ASSERT_TRUE(editor.NewSite(dir_.string(), "Tree", "d"));
  CWebSite* site = editor.Site();
  for (const char* name : {"e1", "e2"}) {
    const fs::path page = dir_ / (std::string(name) + ".htm");
    std::ofstream(page) << "<TITLE>" << name << "</TITLE><!--KW_TEMPLATE NAME=\"Tpl\" PATH=\""
                        << templ.string() << "\"--><!--KW_PAGE EXPORT_TIME=\"5\"-->";
    auto* m = new CSiteMember();
    ASSERT_TRUE(m->Load(site, page.c_str()));
  }
  std::ofstream(dir_ / "z.htm") << "<TITLE>zz</TITLE>";
  auto* plain = new CSiteMember();
  ASSERT_TRUE(plain->Load(site, (dir_ / "z.htm").c_str()));
  for (int i = 0; i < site->GetSize(); ++i) site->GetAt(i)->flags |= kMemberShown;
  ASSERT_EQ(editor.TreeItems().size(), 4u);
  // Order: the template, its two pages under it, the plain page.
  const int templIndex = 0;
  ASSERT_NE(site->GetAt(templIndex)->GetFirstChild(), nullptr);
  editor.Toggle(templIndex);
  const std::vector<int> items = editor.TreeItems();
  ASSERT_EQ(items.size(), 2u);
  // The item below the collapsed template is the plain page, not the
  // member at that position.
  CSiteMember* chosen = editor.Select(1);
  ASSERT_NE(chosen, nullptr);
  std::string title;
  chosen->GetTitle(title);
  EXPECT_EQ(title, "zz");
  EXPECT_EQ(site->selected, site->IndexOf(plain));
  EXPECT_EQ(editor.Select(-1), nullptr);
  EXPECT_EQ(site->selected, -1);
  editor.Toggle(templIndex);
  EXPECT_EQ(editor.TreeItems().size(), 4u);
}

}  // namespace
