// The web-site editor window: a site opened, a template collapsed and the
// page below it chosen, the tool bar, the panes' places, the drawn expand
// buttons, Save offered after a page is inserted, closing with changes.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/web_commands.h"
#include "reports/reportnav/web/dialogs/site_editor_frame.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
namespace fs = std::filesystem;

TEST(SiteEditorFrameTest, TreeDetailsSaveAndClose) {
  pm::platform::JoinResourceChain(BrowserModule());
  BrowserApp().InitInstance();
  const fs::path dir = pm::test::TempDir() / "siteframe";
  fs::create_directories(dir);
  BrowserApp().SetDataFolder(dir.string());
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  const fs::path templ = dir / "t.htm";
  std::ofstream(templ) << "<TITLE>Tpl</TITLE><!--KW_TEMPLATE NAME=\"Tpl\"-->";
  std::string path;
  {
    CWebSite site(dir.string(), "Frames");
    for (const char* name : {"e1", "e2"}) {
      const fs::path page = dir / (std::string(name) + ".htm");
      std::ofstream(page) << "<TITLE>" << name << "</TITLE><!--KW_TEMPLATE NAME=\"Tpl\" PATH=\""
                          << templ.string() << "\"--><!--KW_PAGE EXPORT_TIME=\"5\"-->";
      auto* m = new CSiteMember();
      ASSERT_TRUE(m->Load(&site, page.c_str()));
    }
    std::ofstream(dir / "z.htm") << "<TITLE>zz</TITLE>";
    auto* plain = new CSiteMember();
    ASSERT_TRUE(plain->Load(&site, (dir / "z.htm").c_str()));
    for (int i = 0; i < site.GetSize(); ++i) site.GetAt(i)->flags |= kMemberShown;
    ASSERT_TRUE(site.Save());
    path = site.path;
  }
  InstallWebCommands();
  EXPECT_FALSE(WebCommands().siteEditorOpen());
  WebCommands().showSiteEditor(nullptr);  // the frame's Edit > Web Site...
  CWebSiteFrame* frame = ShowWebSiteEditor(nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(WebCommands().siteEditorOpen());
  EXPECT_EQ(ShowWebSiteEditor(nullptr), frame) << "one editor";
  frame->GetWidget()->resize(700, 400);
  ASSERT_TRUE(frame->OpenSite(path));
  EXPECT_EQ(frame->GetWindowText(), "Web Site Editor - Frames");
  // A read site shows its template collapsed: the template and the plain page.
  EXPECT_EQ(frame->Tree().GetCount(), 2);
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SITE_SAVE));
  frame->ToggleItem(0);
  EXPECT_EQ(frame->Tree().GetCount(), 4);
  frame->ToggleItem(0);
  ASSERT_EQ(frame->Tree().GetCount(), 2);
  // The row below the collapsed template is the plain page.
  frame->Tree().Choose(1);
  CSiteMember* selected = frame->Editor().Site()->GetSelected();
  ASSERT_NE(selected, nullptr);
  std::string title;
  selected->GetTitle(title);
  EXPECT_EQ(title, "zz");
  EXPECT_GT(frame->Details().Properties().Size(), 0u);
  frame->RecalcLayout();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  frame->GetWidget()->grab().save("/tmp/web_site_editor.png");
  // The tool bar: New, Open, Save, Rebuild, a separator, Insert and Remove
  // Page; Save and Rebuild are off while the site is unchanged.
  CToolBar& bar = frame->ToolBar();
  ASSERT_EQ(bar.GetCount(), 7);
  const UINT buttons[] = {
      NumberOf(ID_SITE_NEW),        NumberOf(ID_SITE_OPEN), NumberOf(ID_SITE_SAVE),
      NumberOf(ID_SITE_REBUILD),    ID_SEPARATOR,           NumberOf(ID_SITE_INSERT_PAGE),
      NumberOf(ID_SITE_REMOVE_PAGE)};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bar.GetItemID(i), buttons[i]) << i;
  bar.OnUpdateCmdUI(frame, TRUE);
  EXPECT_FALSE(bar.ButtonAction(bar.CommandToIndex(NumberOf(ID_SITE_SAVE)))->isEnabled());
  EXPECT_FALSE(bar.ButtonAction(bar.CommandToIndex(NumberOf(ID_SITE_REBUILD)))->isEnabled());
  EXPECT_TRUE(bar.ButtonAction(bar.CommandToIndex(NumberOf(ID_SITE_REMOVE_PAGE)))->isEnabled());
  EXPECT_FALSE(bar.ButtonAction(bar.CommandToIndex(NumberOf(ID_SITE_OPEN)))->icon().isNull());
  // The page pane holds the tree above the details; the hyperlinks pane
  // stands right of it with its heading and an empty list.
  std::string heading;
  ASSERT_TRUE(frame->TreePane().Heading().GetTitle(heading));
  EXPECT_EQ(heading, "Frames - Web pages");
  ASSERT_TRUE(frame->LinksPane().Heading().GetTitle(heading));
  EXPECT_EQ(heading, "Links");
  EXPECT_EQ(frame->Links().GetCount(), 0);
  QWidget* top = frame->GetWidget();
  const QRect tree = QRect(frame->TreePane().GetWidget()->mapTo(top, QPoint(0, 0)),
                           frame->TreePane().GetWidget()->size());
  const QRect details = QRect(frame->Details().GetWidget()->mapTo(top, QPoint(0, 0)),
                              frame->Details().GetWidget()->size());
  const QRect links = QRect(frame->LinksPane().GetWidget()->mapTo(top, QPoint(0, 0)),
                            frame->LinksPane().GetWidget()->size());
  EXPECT_EQ(details.left(), tree.left());
  EXPECT_GE(details.top(), tree.bottom());
  EXPECT_GT(tree.height(), details.height()) << "three quarters for the tree";
  EXPECT_GT(links.left(), tree.right());
  EXPECT_GE(links.height(), tree.height() + details.height());
  // A press on the template's drawn expand button opens it, a second one
  // closes it; a press on the title only selects.
  auto* list = qobject_cast<QListWidget*>(frame->Tree().GetWidget());
  ASSERT_NE(list, nullptr);
  const QRect row0 = list->visualItemRect(list->item(0));
  int buttonX = -1;
  for (int x = 0; x < 60 && buttonX < 0; ++x)
    if (frame->Tree().OnExpandButton(0, x)) buttonX = x + 2;
  ASSERT_GE(buttonX, 0);
  EXPECT_FALSE(frame->Tree().OnExpandButton(1, buttonX)) << "a page without children has no button";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(buttonX, row0.center().y()));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(frame->Tree().GetCount(), 4);
  frame->GetWidget()->grab().save("/tmp/web_site_editor_open.png");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(buttonX, row0.center().y()));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(frame->Tree().GetCount(), 2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(buttonX + 40, row0.center().y()));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(frame->Tree().GetCount(), 2);
  frame->Tree().Choose(1);
  // A page inserted: Save is offered.
  std::ofstream(dir / "new.htm") << "<TITLE>new</TITLE>";
  frame->openDialog = [&](const std::string&, std::string& chosen) {
    chosen = (dir / "new.htm").string();
    return true;
  };
  frame->RunCommand(ID_SITE_INSERT_PAGE);
  EXPECT_TRUE(frame->IsCommandEnabled(ID_SITE_SAVE));
  // A title cut off at the tree's right edge: a slow move over it shows it
  // whole in a tip laid over the row.
  {
    std::ofstream(dir / "long.htm")
        << "<TITLE>A page whose title runs on well past the right edge of the "
           "page tree of the editor</TITLE>";
    frame->openDialog = [&](const std::string&, std::string& chosen) {
      chosen = (dir / "long.htm").string();
      return true;
    };
    frame->RunCommand(ID_SITE_INSERT_PAGE);
    const int longRow = frame->Tree().GetCurSel();
    ASSERT_GE(longRow, 0);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QWidget* vp = list->viewport();
    (void)vp->grab();  // drawn: the rows record where their titles lie
    const QPoint over(vp->width() - 30, list->visualItemRect(list->item(longRow)).center().y());
    EXPECT_FALSE(frame->Tree().IsTipShowing());
    QTest::mouseMove(vp, over - QPoint(3, 0));
    QTest::mouseMove(vp, over);
    ASSERT_TRUE(frame->Tree().IsTipShowing());
    EXPECT_EQ(frame->Tree().TipItem(), longRow);
    QWidget* tip = frame->Tree().TipWindow()->GetWidget();
    EXPECT_GT(tip->geometry().right(), vp->mapToGlobal(QPoint(vp->width(), 0)).x())
        << "past the edge";
    tip->grab().save("/tmp/web_site_editor_tip.png");
    // Over a title that fits: none.
    const QPoint fits(40, list->visualItemRect(list->item(longRow == 0 ? 1 : 0)).center().y());
    QTest::mouseMove(vp, fits);
    QTest::mouseMove(vp, fits + QPoint(2, 0));
    QTest::mouseMove(vp, fits + QPoint(4, 0));
    EXPECT_FALSE(frame->Tree().IsTipShowing());
  }
  // A page exported from a template the site does not hold yet: the
  // template comes in with it, and both rows show, the page selected.
  const fs::path other = dir / "t2.htm";
  std::ofstream(other) << "<TITLE>Other</TITLE><!--KW_TEMPLATE NAME=\"Other\"-->";
  std::ofstream(dir / "e3.htm") << "<TITLE>e3</TITLE><!--KW_TEMPLATE NAME=\"Other\" PATH=\""
                                << other.string() << "\"--><!--KW_PAGE EXPORT_TIME=\"5\"-->";
  const int rowsBefore = frame->Tree().GetCount();
  frame->openDialog = [&](const std::string&, std::string& chosen) {
    chosen = (dir / "e3.htm").string();
    return true;
  };
  frame->RunCommand(ID_SITE_INSERT_PAGE);
  ASSERT_EQ(frame->Tree().GetCount(), rowsBefore + 2);
  const int at = frame->Tree().GetCurSel();
  ASSERT_GE(at, 1);
  std::string row, above;
  frame->Tree().GetText(at, row);
  frame->Tree().GetText(at - 1, above);
  EXPECT_NE(row.find("e3"), std::string::npos) << row;
  EXPECT_NE(above.find("- Other"), std::string::npos) << above;
  selected = frame->Editor().Site()->GetSelected();
  ASSERT_NE(selected, nullptr);
  selected->GetTitle(title);
  EXPECT_EQ(title, "e3") << "the inserted page stays selected";
  // Closing with changes asks Yes/No and closes the site either way.
  box->Answer(IDNO);
  frame->SendMessage(WM_CLOSE, 0, 0);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls().back().type & 0xF, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(BrowserApp().GetProfileString("web site 1"), "Frames^" + path);
  EXPECT_FALSE(WebCommands().siteEditorOpen()) << "the editor went with its window";
  // The window's place and size came back with the next editor.
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_EQ(std::sscanf(BrowserApp().GetProfileString("web-site editor position").c_str(),
                        "%d,%d,%d,%d", &l, &t, &r, &b),
            4)
      << BrowserApp().GetProfileString("web-site editor position");
  EXPECT_EQ(r - l, 700);
  EXPECT_EQ(b - t, 400);
  CWebSiteFrame* again = ShowWebSiteEditor(nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetWidget()->width(), 700);
  EXPECT_EQ(again->GetWidget()->height(), 400);
  // File lists the recent site as command 7000, between two separators
  // before Exit.
  QMenu* file = again->MenuBar()->actions().first()->menu();
  ASSERT_NE(file, nullptr);
  const QList<QAction*> items = file->actions();
  ASSERT_GE(items.size(), 4);
  const QAction* recent = items[items.size() - 3];
  EXPECT_EQ(recent->text(), "Frames");
  EXPECT_EQ(recent->data().toUInt(), 7000u);
  EXPECT_TRUE(items[items.size() - 4]->isSeparator());
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  again->SendMessage(WM_CLOSE, 0, 0);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(box->Errors().empty());
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
