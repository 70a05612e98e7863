// The Web Page dialog run by a user: Delete on structural and ordinary
// rows, OK on an unchanged page and on a changed one whose save is
// cancelled; the template dialog's OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_menu.h"
#include "reports/reportnav/resultedit/edit_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/component_dialog.h"
#include "reports/reportnav/web/dialogs/find_dialog.h"
#include "reports/reportnav/web/dialogs/page_edit_dialog.h"
#include "reports/reportnav/web/dialogs/web_dialogs_install.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
namespace fs = std::filesystem;

// Loads a small page from a file for each test and runs the Web Page dialog, and those it opens,
// under a driver that plays the user while DoModal runs. The drivers send real Qt mouse and key
// events and then pump waiting messages before they look at the outcome. Outcomes show in the
// tree's rows, in the page's modified count and in the beeps and calls of the scripted message
// box. Opening, deleting and dropping change the rows, so a row number must be looked up again
// after each such step.
class PageEditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::JoinResourceChain(BrowserModule());
    BrowserApp().InitInstance();
    BrowserApp().SetDataFolder(pm::test::TempDir().string());
    const fs::path path = pm::test::TempDir() / "edit.htm";
    // H1 and TABLE lie two levels below BODY, inside DIV, so the tests can tell opening BODY from
    // opening DIV.
    std::ofstream(path, std::ios::binary)
        << "<HTML><HEAD><TITLE>Edited page</TITLE></HEAD><BODY><DIV><H1 ID=\"h\">Heading</H1>"
           "<TABLE><TR><TD>cell</TD></TR></TABLE></DIV><!-- a comment that is rather longer than "
           "forty-eight characters in all --></BODY></HTML>";
    page_.reset(CWebPage::LoadFromFile(path.c_str(), true));
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    // The page is freed before the resource chain is left, the reverse of the order in SetUp.
    page_.reset();
    pm::platform::LeaveResourceChain(BrowserModule());
  }
  // Several rounds, because a message handled in one round can post another that only the next one
  // takes; the fixed number keeps it from looping without end.
  static void Pump() {
    for (int i = 0; i < 5; ++i) pm::platform::ui::PumpWaitingMessages();
  }
  // Looks through the rows now shown, so -1 means either that the element is gone or that a parent
  // is closed. With several elements of one name the first row wins.
  static int RowOf(CWebPageEditDlg& d, const char* name) {
    const auto& rows = d.Tree().Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->Name() == name) return static_cast<int>(i);
    return -1;
  }
  // Takes the beeps and message boxes that the dialogs raise; declared before page_, so it is
  // destroyed after it.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  std::unique_ptr<CWebPage> page_;
};

// A press on a row's "+"/"-" opens or closes it; a press on its label
// only selects it.
TEST_F(PageEditDialogTest, APressOnTheExpandMarkTogglesTheRow) {
  // With no element to start at, the tree opens with BODY closed, which the first checks rely on.
  CWebPageEditDlg dlg(*page_, nullptr);
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(IDC_PAGE_TREE)->GetWidget());
    ASSERT_NE(list, nullptr);
    // x is counted from the row's left edge, and the press lands at half the row's height.
    const auto press = [&](int row, int x) {
      QListWidgetItem* item = list->item(row);
      const QRect r = list->visualItemRect(item);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + x, r.center().y()));
      Pump();
    };
    // The drawn glyph's middle.
    const auto markX = [&](int row) {
      const RECT mark = dlg.TreeList().MarkRect(row);
      EXPECT_GT(mark.right, mark.left) << "row " << row << " has a glyph";
      return static_cast<int>((mark.left + mark.right) / 2);
    };
    int body = RowOf(dlg, "BODY");
    ASSERT_GE(body, 0);
    ASSERT_TRUE(list->item(body)->text().contains("+ BODY"));
    // Twenty is an icon height of 16 and 4 more.
    EXPECT_EQ(list->sizeHintForRow(body), 20) << "the table icon's height and 4";
    EXPECT_EQ(RowOf(dlg, "DIV"), -1);
    press(body, markX(body) + 60);  // on the label: selected, still closed
    EXPECT_EQ(list->currentRow(), body);
    EXPECT_EQ(RowOf(dlg, "DIV"), -1);
    press(body, markX(body));
    EXPECT_GE(RowOf(dlg, "DIV"), 0) << "the mark opens BODY";
    // Opening changes the rows, so the row is looked up and its text read again: the same mark now
    // reads "-".
    body = RowOf(dlg, "BODY");
    EXPECT_TRUE(list->item(body)->text().contains("- BODY"));
    EXPECT_EQ(list->currentRow(), body) << "the pressed row stays selected";
    dlg.GetWidget()->grab().save("/tmp/web_page_edit_dialog_opened.png");
    // The same spot works both ways: this press closes what the last one opened.
    press(body, markX(body));
    EXPECT_EQ(RowOf(dlg, "DIV"), -1) << "and closes it";
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
}

// Drag and drop through the broker, with the mouse: an element of the HEAD
// is refused over the BODY; a TABLE dropped on the open BODY becomes its
// first child; moving DIV onto itself is refused, copying it there puts a
// copy right after it when it is closed.
TEST_F(PageEditDialogTest, DragAndDropMovesAndCopiesThroughTheBroker) {
  CWebPageEditDlg dlg(*page_, nullptr);
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(IDC_PAGE_TREE)->GetWidget());
    ASSERT_NE(list, nullptr);
    QWidget* viewport = list->viewport();
    const auto y = [&](int row) { return list->visualItemRect(list->item(row)).center().y(); };
    // Presses the mark, so on a row that is already open it closes it; the step with DIV further
    // down uses it that way.
    const auto open = [&](const char* name) {
      const int row = RowOf(dlg, name);
      ASSERT_GE(row, 0) << name;
      const RECT mark = dlg.TreeList().MarkRect(row);
      QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint((mark.left + mark.right) / 2, y(row)));
      Pump();
    };
    // DIV comes last because it has no row until BODY is open.
    for (const char* name : {"HEAD", "BODY", "DIV"}) open(name);
    // Both rows are found before the press and must be showing. A failed ASSERT leaves only this
    // lambda, not the whole test.
    const auto drag = [&](const char* from, const char* to, Qt::KeyboardModifiers keys) {
      const int a = RowOf(dlg, from), b = RowOf(dlg, to);
      ASSERT_GE(a, 0) << from;
      ASSERT_GE(b, 0) << to;
      // On the label.
      const int x = dlg.TreeList().LabelLeft(a) + 6;
      // Each drag starts as a press of its own, not a double click.
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      // Moves with the left button held and the keys down.
      const auto move = [&](QPoint p) {
        // A move has no button of its own, hence NoButton; the held left button is passed
        // separately and makes the move part of a drag.
        QMouseEvent event(QEvent::MouseMove, QPointF(p), viewport->mapToGlobal(QPointF(p)),
                          Qt::NoButton, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport, &event);
      };
      QTest::mousePress(viewport, Qt::LeftButton, keys, QPoint(x, y(a)));
      // The path goes 8 pixels sideways in the source row, then straight to the target row, then 2
      // pixels on, so the target sees more than one move before the release.
      move(QPoint(x + 8, y(a)));
      move(QPoint(x + 8, y(b)));
      move(QPoint(x + 10, y(b)));
      QTest::mouseRelease(viewport, Qt::LeftButton, keys, QPoint(x + 10, y(b)));
      Pump();
    };
    ASSERT_GE(RowOf(dlg, "TITLE"), 0);
    ASSERT_GE(RowOf(dlg, "TABLE"), 0);
    // Kept to show that a refused drop neither adds nor removes a row.
    const size_t rows = dlg.Tree().Rows().size();
    // TITLE belongs to HEAD while DIV lies in BODY, so the drop must leave the page as it was.
    drag("TITLE", "DIV", {});
    EXPECT_EQ(page_->modified, 0) << "a HEAD element is refused over the BODY";
    EXPECT_EQ(dlg.Tree().Rows().size(), rows);
    EXPECT_EQ(dlg.DraggedElement(), nullptr) << "the drag ended";
    drag("TABLE", "BODY", {});
    EXPECT_NE(page_->modified, 0);
    // BODY is open, so its first child has the row right below it: with BODY at row 3, TABLE must
    // be at row 4.
    EXPECT_EQ(RowOf(dlg, "TABLE"), RowOf(dlg, "BODY") + 1)
        << "first among the open BODY's children";
    // The row order alone could also fit another parent, so the element's own parent is checked as
    // well.
    CHtmlElement* table = dlg.Tree().Rows()[static_cast<size_t>(RowOf(dlg, "TABLE"))];
    ASSERT_NE(table->Parent(), nullptr);
    EXPECT_EQ(table->Parent()->Name(), "BODY");
    // Set back so that the next two drags are judged by their own effect.
    page_->modified = 0;
    // DIV closed, then dragged onto itself: moving is refused, copying is not.
    open("DIV");
    // Counts only rows that show; source and copy are siblings under the open BODY, so both are
    // counted.
    const int divs =
        static_cast<int>(std::count_if(dlg.Tree().Rows().begin(), dlg.Tree().Rows().end(),
                                       [](CHtmlElement* e) { return e->Name() == "DIV"; }));
    drag("DIV", "DIV", {});
    EXPECT_EQ(page_->modified, 0) << "moving onto itself is refused";
    // The Control key turns the move into a copy, and that is the only difference from the refused
    // drag before it.
    drag("DIV", "DIV", Qt::ControlModifier);
    EXPECT_NE(page_->modified, 0) << "copying onto itself is taken";
    EXPECT_EQ(std::count_if(dlg.Tree().Rows().begin(), dlg.Tree().Rows().end(),
                            [](CHtmlElement* e) { return e->Name() == "DIV"; }),
              divs + 1);
    dlg.GetWidget()->grab().save("/tmp/web_page_edit_dialog_dropped.png");
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
}

// Resizing the dialog keeps the buttons at the right edge and grows the
// tree with it, in whole rows; a size that would leave no tree is ignored.
TEST_F(PageEditDialogTest, ResizingMovesTheButtonsAndGrowsTheTree) {
  CWebPageEditDlg dlg(*page_, nullptr);
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    QWidget* tree = dlg.GetDlgItem(IDC_PAGE_TREE)->GetWidget();
    QWidget* ok = dlg.GetDlgItem(IDOK)->GetWidget();
    QWidget* find = dlg.GetDlgItem(IDC_PAGE_FIND)->GetWidget();
    QWidget* title = dlg.GetDlgItem(IDC_PAGE_TITLE)->GetWidget();
    // QRect::right is the last pixel inside, so this is one more than the empty space; that does
    // no harm, as it is only compared with the same sum after resizing.
    const int rightGap = q.width() - ok->geometry().right();
    const QRect tree0 = tree->geometry();
    const int title0 = title->width();
    // The full 120 pixels of width must go to the tree and to the title, while the height is
    // shared out in whole rows.
    q.resize(q.width() + 120, q.height() + 90);
    Pump();
    EXPECT_EQ(q.width() - ok->geometry().right(), rightGap);
    EXPECT_EQ(find->geometry().right(), ok->geometry().right()) << "the buttons move together";
    EXPECT_EQ(tree->width(), tree0.width() + 120);
    EXPECT_EQ(title->width(), title0 + 120);
    auto* list = qobject_cast<QListWidget*>(tree);
    // If the tree starts on whole rows of 20 pixels, a growth of 90 can only become 80 or 100;
    // either is 10 off, which is less than one row.
    const int row = list->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // Grown by the dialog's growth, then to whole rows (up or down by less
    // than a row).
    EXPECT_LT(std::abs(tree->height() - (tree0.height() + 90)), row);
    // The whole-row rule is for the client area, without the list's border, so that is measured
    // and not the widget's height.
    RECT client{};
    dlg.GetDlgItem(IDC_PAGE_TREE)->GetClientRect(&client);
    EXPECT_EQ(client.bottom % row, 0) << "whole rows: " << client.bottom << " " << row;
    dlg.GetWidget()->grab().save("/tmp/web_page_edit_dialog_resized.png");
    const QRect before = tree->geometry();
    // The new width leaves just 2 pixels for the tree. With a dialog of 420 and a tree of 300 that
    // is 122, and the tree must keep its last place and size.
    q.resize(q.width() - tree->width() + 2, q.height());  // no room for the tree
    Pump();
    EXPECT_EQ(tree->geometry(), before);
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
}

TEST_F(PageEditDialogTest, DeleteBeepsOnStructuralRowsAndOkSavesOnlyAChangedPage) {
  CHtmlElement* heading = nullptr;
  // GetNext visits the whole page, children included, so the heading is found inside DIV.
  for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext())
    if (e->Name() == "H1") heading = e;
  ASSERT_NE(heading, nullptr);
  // Starting at the heading opens the rows above it, which is why BODY's child DIV has a row below
  // without a press on any mark.
  CWebPageEditDlg dlg(*page_, heading);
  int saves = 0;
  // Counts each request for a file name and answers as a user who cancels.
  dlg.SetSaveDialog([&](const std::string&, std::string&) {
    ++saves;
    return false;
  });
  bool stayed = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_PAGE_TREE));
    QWidget* widget = list->GetWidget();
    widget->setFocus();
    const int body = RowOf(dlg, "BODY");
    ASSERT_GE(body, 0);
    list->Choose(0);
    // Starts from row 0, so one press of Down must end at row 1.
    QTest::keyClick(widget, Qt::Key_Down);
    EXPECT_EQ(list->GetCurSel(), 1) << "arrows move the selection";
    list->Choose(body);
    // BODY is part of the page's structure: the key gives one beep, and the row stays.
    QTest::keyClick(widget, Qt::Key_Delete);
    Pump();
    EXPECT_EQ(box_->Beeps().size(), 1u);
    EXPECT_GE(RowOf(dlg, "BODY"), 0);
    dlg.GetWidget()->grab().save("/tmp/web_page_edit_dialog.png");
    // A DIV goes; its heading stays and shows.
    const int div = RowOf(dlg, "DIV");
    ASSERT_GE(div, 0) << list->GetCount();
    list->Choose(div);
    // Only the DIV element itself is deleted; its children move up to its parent, so H1 keeps a
    // row.
    QTest::keyClick(widget, Qt::Key_Delete);
    Pump();
    EXPECT_EQ(RowOf(dlg, "DIV"), -1);
    EXPECT_GE(RowOf(dlg, "H1"), 0);
    // One change in all: the refused Delete on BODY didn't count.
    EXPECT_EQ(page_->modified, 1);
    dlg.GetWidget()->grab().save("/tmp/web_page_edit_dialog_deleted.png");
    // OK on the changed page asks for a file; Cancel there keeps the dialog.
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    // Has to be read before Cancel below closes the dialog for good.
    stayed = dlg.GetWidget()->isVisible();
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(saves, 1);

  // An unchanged page without components: OK closes unasked.
  page_->modified = 0;
  CWebPageEditDlg again(*page_, nullptr);
  // The count goes on from 1, so a request here would make it 2 and fail the check after DoModal.
  again.SetSaveDialog([&](const std::string&, std::string&) {
    ++saves;
    return false;
  });
  pm::platform::ui::SetDialogDriver(
      [&](QDialog&) { QTest::mouseClick(again.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton); });
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(saves, 1);
  // Beeps are kept apart from message boxes, so the one from Delete doesn't show here.
  EXPECT_TRUE(box_->Calls().empty());

  // The template dialog: OK only with a name; typing marks the change.
  CTemplateDlg templ(nullptr);
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    // Nothing has been typed yet, and a template can't be accepted without a name.
    EXPECT_FALSE(templ.GetDlgItem(IDOK)->IsWindowEnabled());
    QTest::keyClicks(templ.GetDlgItem(IDC_TEMPLATE_NAME)->GetWidget(), "Mine");
    EXPECT_TRUE(templ.GetDlgItem(IDOK)->IsWindowEnabled());
    templ.GetWidget()->grab().save("/tmp/web_template_dialog.png");
    QTest::mouseClick(templ.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(templ.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  // The caller owns the element it gets, hence the unique_ptr.
  std::unique_ptr<CHtmlElement> made(templ.Choices().GetTemplateElement());
  EXPECT_STREQ(made->GetAttributeText("NAME"), "Mine");
  // The attribute is there although no description was typed; FindAttribute gives an index, so 0
  // is a hit too.
  EXPECT_GE(made->FindAttribute("DESCRIPTION"), 0);
}

}  // namespace

namespace {

TEST_F(PageEditDialogTest, EditHtmlReplacesTheRangeAndTheMenuInsertsAComponent) {
  // A folder of its own with one template for result lines. No step picks a style, yet the new
  // component must end up with "Rows".
  const fs::path data = pm::test::TempDir() / "styles";
  fs::create_directories(data);
  BrowserApp().SetDataFolder(data.string());
  std::ofstream(data / "rows.etm") << "<!--KW_STYLE_TEMPLATE LABEL=\"Rows\" "
                                      "COMPONENT=\"KW_REPORT_LINES\" EXPORT_ITEM=\"GRID\"-->";
  CHtmlElement* heading = nullptr;
  for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext())
    if (e->Name() == "H1") heading = e;
  ASSERT_NE(heading, nullptr);
  CWebPageEditDlg dlg(*page_, heading);
  std::vector<std::string> menu;
  // Stands in for the user at the popup menu: it notes the text of each item and then answers with
  // the number of the insert command.
  auto previousMenu = pm::platform::ui::SetPopupMenuDriver([&](CMenu& m) -> UINT {
    for (int i = 0; i < m.GetMenuItemCount(); ++i) {
      std::string text;
      m.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      menu.push_back(text);
    }
    return NumberOf(kCmdInsertComponent);
  });
  // One driver serves three dialogs, told apart by the order in which they open. The second and
  // third open while the first is still in its branch, so step changes under it.
  int step = 0;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    ++step;
    if (step == 1) {  // the Web Page dialog
      // Edit HTML of the heading: the text replaces it.
      dlg.RunCommand(kCmdEditHtml, heading);
      // Edit HTML is modal, so by now step 2 has typed the new text and closed its dialog.
      bool found = false;
      for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext())
        if (e->Name() == "H2") found = true;
      EXPECT_TRUE(found);
      EXPECT_EQ(page_->modified, 1);
      // A right click on a row: the menu inserts a component behind it.
      auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_PAGE_TREE));
      QListWidget* widget = qobject_cast<QListWidget*>(list->GetWidget());
      // Searched after the edit, since replacing the heading may have changed the rows.
      int table = -1;
      for (size_t i = 0; i < dlg.Tree().Rows().size(); ++i)
        if (dlg.Tree().Rows()[i]->Name() == "TABLE") table = static_cast<int>(i);
      ASSERT_GE(table, 0);
      const QRect row = widget->visualItemRect(widget->item(table));
      // Leads to the menu driver and, through its answer, to the Report Component dialog of step
      // 3.
      QTest::mouseClick(widget->viewport(), Qt::RightButton, {}, row.center());
      dlg.GetWidget()->grab().save("/tmp/web_page_edit_dialog_component.png");
      QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    } else if (step == 2) {  // Edit HTML
      // The dialog is made inside the command and the test has no object for it, so it is reached
      // from the Qt widget.
      CWnd* d = CWnd::FromWidget(&q);
      ASSERT_NE(d, nullptr);
      auto* edit = dynamic_cast<CControlWnd*>(d->GetDlgItem(resultedit::IDC_EDIT_FIELD_TEXT));
      ASSERT_NE(edit, nullptr);
      // The field must start with the HTML of the element that was passed to the command.
      EXPECT_NE(edit->GetText().find("Heading"), std::string::npos) << edit->GetText();
      QWidget* field = edit->GetWidget();
      field->setFocus();
      // Selects the whole text, so that typing replaces it and doesn't add to it.
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, "<H2>New heading</H2>");
      QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    } else {  // Report Component: a new result-lines component
      CWnd* d = CWnd::FromWidget(&q);
      auto* kinds = static_cast<CComboBox*>(d->GetDlgItem(IDC_COMPONENT_KIND));
      // Only the kind is chosen; this is the kind whose tag is looked for in the page at the end.
      kinds->Choose(kinds->FindStringExact(-1, "Result lines"));
      QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    }
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
  pm::platform::ui::SetPopupMenuDriver(previousMenu);
  // The Web Page, Edit HTML and Report Component dialogs, and no other.
  EXPECT_EQ(step, 3);
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0], "Insert Halvane Report Component...");
  // The Web Page dialog was closed with Cancel, yet the component is in the page: edits go into
  // the page at once, and Cancel doesn't take them back.
  CHtmlElement* component = page_->FindComponent(kTagKwReportLines, nullptr, nullptr, 0);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(static_cast<CKwElement*>(component)->exportStyleName, "Rows");
  // The style table outlives the dialogs; clearing it keeps this folder's template out of later
  // tests.
  FreeExportStyleTable();
}

}  // namespace

namespace {

TEST_F(PageEditDialogTest, FindNextOfAKindSelectsItsRow) {
  InstallWebDialogs();
  CWebPageEditDlg dlg(*page_, nullptr);
  // A failed ASSERT in the driver only leaves the driver, so this flag shows that it ran to its
  // end.
  bool checked = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    // The driver is called for the Find dialog too; returning at once leaves that one open for the
    // steps below.
    if (CWnd::FromWidget(&q) != &dlg) return;  // the modeless Find dialog
    QTest::mouseClick(dlg.GetDlgItem(IDC_PAGE_FIND)->GetWidget(), Qt::LeftButton);
    // The page holds the pointer to its open Find dialog, which is how a second click finds the
    // same one.
    auto* find = static_cast<CFindHtmlDlg*>(page_->findDialog);
    ASSERT_NE(find, nullptr);
    QTest::mouseClick(dlg.GetDlgItem(IDC_PAGE_FIND)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(page_->findDialog, find) << "one Find dialog per page";
    auto* kinds = static_cast<CComboBox*>(find->GetDlgItem(IDC_FIND_KIND));
    EXPECT_EQ(kinds->GetText(), "[any]");
    kinds->Choose(kinds->FindStringExact(-1, "TABLE"));
    // The choice is written to the page as soon as it is made, before Find Next is pressed.
    EXPECT_EQ(page_->findKind, kTagTable);
    // TABLE has no row at this point, as BODY and DIV are closed; Find Next must still get to it
    // and select it.
    QTest::mouseClick(find->GetDlgItem(IDC_FIND_NEXT)->GetWidget(), Qt::LeftButton);
    CHtmlElement* selected = dlg.SelectedElement();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Name(), "TABLE");
    find->GetWidget()->grab().save("/tmp/web_find_dialog.png");
    // The page has a single TABLE and the search goes on behind it, so the second press only
    // beeps.
    QTest::mouseClick(find->GetDlgItem(IDC_FIND_NEXT)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(box_->Beeps().size(), 1u) << "nothing more of that kind";
    QTest::mouseClick(find->GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    // The closed dialog lets go of the page through waiting messages, so these have to run before
    // the pointer is checked.
    for (int i = 0; i < 5; ++i) pm::platform::ui::PumpWaitingMessages();
    EXPECT_EQ(page_->findDialog, nullptr);
    checked = true;
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(BrowserApp().GetProfileString(kFindDialogPositionKey).empty());
}

}  // namespace

namespace {

// Dark pixels of the image in a rectangle.
int DarkPixels(const QImage& image, const QRect& area) {
  // The loops keep to the image, so parts of the area outside it count as nothing. QRect's right
  // and bottom lie inside the rectangle, hence the "<=".
  int dark = 0;
  for (int y = std::max(0, area.top()); y <= area.bottom() && y < image.height(); ++y)
    for (int x = std::max(0, area.left()); x <= area.right() && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  return dark;
}

// The rows as a user sees them: dotted connector lines, a component's label
// in bold, the label alone arming a drag (not the grey text after it), the
// drop row marked by an inverted bar along its bottom edge, and a row cut
// off at the right edge shown whole in a tip over it.
TEST_F(PageEditDialogTest, RowsShowLinesBoldComponentsTheDropBarAndTips) {
  // This test uses a page of its own, with a heading, a long comment and a component side by side
  // in BODY.
  const fs::path path = pm::test::TempDir() / "rows.htm";
  std::ofstream(path, std::ios::binary)
      << "<HTML><HEAD><TITLE>Rows</TITLE></HEAD><BODY><H1>Heading text</H1>"
         "<!-- a comment that is rather longer than forty-eight characters in all -->"
         "<!--KW_REPORT_LINES--></BODY></HTML>";
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(path.c_str(), true));
  ASSERT_NE(page, nullptr);
  // The browser's normal and bold fonts.
  LOGFONT lf{};
  // A negative height asks for the size of the characters themselves, not of the cell around them.
  lf.lfHeight = -12;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "DejaVu Sans");
  HFONT normal = CreateFontIndirect(&lf);
  // CreateFontIndirect has already used the record, so it can be changed in the weight alone for
  // the bold font.
  lf.lfWeight = 700;
  HFONT bold = CreateFontIndirect(&lf);
  // Gives the dialog its fonts: 0 is the normal one, 1 the bold one, and any other number gets
  // null.
  struct Fonts final : NoBrowserResults {
    HFONT normal = nullptr, bold = nullptr;
    HFONT font(int which) override { return which == 1 ? bold : which == 0 ? normal : nullptr; }
  } fonts;
  fonts.normal = normal;
  fonts.bold = bold;
  // Put in place before the dialog is made, so that its rows are drawn and measured with these
  // fonts.
  BrowserResultsHost* before = SetBrowserResultsHost(&fonts);
  CWebPageEditDlg dlg(*page, nullptr);
  bool checked = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(IDC_PAGE_TREE)->GetWidget());
    ASSERT_NE(list, nullptr);
    QWidget* viewport = list->viewport();
    CWebPageTreeList& tree = dlg.TreeList();
    // Asks for the rectangle each time, because rows move when others open or are dropped.
    const auto rect = [&](int row) { return list->visualItemRect(list->item(row)); };
    const int body = RowOf(dlg, "BODY");
    ASSERT_GE(body, 0);
    const RECT mark = tree.MarkRect(body);
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      QPoint((mark.left + mark.right) / 2, rect(body).center().y()));
    Pump();
    const int h1 = RowOf(dlg, "H1");
    // The component is also written as an HTML comment in the file, but has its own tag, so the
    // two searches find different rows.
    int component = -1, comment = -1;
    for (size_t i = 0; i < dlg.Tree().Rows().size(); ++i) {
      if (dlg.Tree().Rows()[i]->IsComponent()) component = static_cast<int>(i);
      if (dlg.Tree().Rows()[i]->TagId() == kTagComment) comment = static_cast<int>(i);
    }
    ASSERT_GE(h1, 0);
    ASSERT_GE(component, 0);
    ASSERT_GE(comment, 0);
    QImage shot = viewport->grab().toImage();
    dlg.GetWidget()->grab().save("/tmp/web_page_edit_rows.png");
    viewport->grab()
        .scaled(viewport->width() * 3, viewport->height() * 3)
        .save("/tmp/web_page_edit_rows_x3.png");
    // The lines: HEAD's column runs on down to BODY, and BODY's children
    // hang from a line under BODY's icon.
    const int head = RowOf(dlg, "HEAD");
    // The connector runs through the middle of the mark, so that is where the dark pixels are
    // looked for.
    const int column1 = (tree.MarkRect(head).left + tree.MarkRect(head).right) / 2;
    // The strip covers the last 4 pixels of HEAD's row and is 3 wide, so a dotted line shows in it
    // even when its dots fall on every other pixel.
    EXPECT_GT(DarkPixels(shot, QRect(column1 - 1, rect(head).bottom() - 4, 3, 4)), 0)
        << "HEAD down to BODY";
    EXPECT_GT(DarkPixels(shot, QRect(column1 - 1, rect(body).top(), 3, 4)), 0) << "BODY up to HEAD";
    const RECT h1Label = tree.LabelRect(h1);
    // Looks at a strip from 40 to 23 pixels left of the label and 3 pixels high, in the middle of
    // the row.
    EXPECT_GT(DarkPixels(shot, QRect(h1Label.left - 40, rect(h1).center().y() - 1, 18, 3)), 0)
        << "H1's line to its parent";
    // A component's label in bold: wider than the same text in the normal font.
    std::string label;
    dlg.Tree().Rows()[static_cast<size_t>(component)]->GetLabel(label);
    ASSERT_FALSE(label.empty());
    // Measures the same text in the normal font for comparison; the old font is selected again
    // before the DC is given back.
    HDC dc = tree.GetDC();
    HGDIOBJ old = SelectObject(dc, normal);
    SIZE plain{};
    GetTextExtentPoint32(dc, label.c_str(), static_cast<int>(label.size()), &plain);
    SelectObject(dc, old);
    tree.ReleaseDC(dc);
    const RECT componentLabel = tree.LabelRect(component);
    EXPECT_GT(componentLabel.right - componentLabel.left, plain.cx) << label << " in bold";
    // A press on H1's grey text arms nothing; one on its label does.
    const auto drag = [&](int row, int x, int to) {
      // Without the wait a press soon after the last one would count as a double click.
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(x, rect(row).center().y()));
      for (const QPoint p :
           {QPoint(x + 8, rect(row).center().y()), QPoint(x + 8, rect(to).center().y()),
            QPoint(x + 10, rect(to).center().y())}) {
        // Stops after the moves without a release, so that the state during the drag can be
        // checked.
        QMouseEvent event(QEvent::MouseMove, QPointF(p), viewport->mapToGlobal(QPointF(p)),
                          Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &event);
      }
    };
    EXPECT_GT(h1Label.right, h1Label.left);
    // Starts 12 pixels right of the label, in the grey text of the same row.
    drag(h1, h1Label.right + 12, component);
    EXPECT_EQ(dlg.DraggedElement(), nullptr) << "the text after the label is no handle";
    // Ends the press at the last point moved to: 12 pixels past the label and 10 more make 22.
    QTest::mouseRelease(viewport, Qt::LeftButton, {},
                        QPoint(h1Label.right + 22, rect(component).center().y()));
    Pump();
    drag(h1, h1Label.left + 3, component);
    EXPECT_NE(dlg.DraggedElement(), nullptr) << "the label is";
    // The target row is known while the button is still down, and the bar is drawn from it.
    EXPECT_EQ(tree.DropRow(), component);
    shot = viewport->grab().toImage();
    dlg.GetWidget()->grab().save("/tmp/web_page_edit_drop_bar.png");
    const QRect target = rect(component);
    // A strip of 50 by 2 pixels along the bottom edge, near the right end where the row has no
    // text of its own.
    const QRect bar(target.right() - 60, target.bottom() - 1, 50, 2);
    // More than 20 of the strip's 100 pixels must be dark; the same strip 6 pixels higher must
    // have none.
    EXPECT_GT(DarkPixels(shot, bar), 20) << "the bar along the row's bottom edge";
    EXPECT_EQ(DarkPixels(shot, bar.translated(0, -6)), 0) << "only there";
    EXPECT_EQ(
        DarkPixels(shot, QRect(rect(comment).right() - 60, rect(comment).bottom() - 1, 50, 2)), 0)
        << "not on the other rows";
    // The drag began 3 pixels inside the label and went 10 further, which gives 13.
    QTest::mouseRelease(viewport, Qt::LeftButton, {},
                        QPoint(h1Label.left + 13, target.center().y()));
    Pump();
    EXPECT_EQ(tree.DropRow(), -1) << "the bar goes with the drag";
    EXPECT_NE(page->modified, 0) << "H1 dropped after the component";
    // A narrow tree cuts the comment off: a slow move over it shows the
    // whole row in a tip laid over it.
    const int commentRow = [&] {
      // The drop has moved H1 behind the component, so the comment's earlier row number no longer
      // holds.
      for (size_t i = 0; i < dlg.Tree().Rows().size(); ++i)
        if (dlg.Tree().Rows()[i]->TagId() == kTagComment) return static_cast<int>(i);
      return -1;
    }();
    ASSERT_GE(commentRow, 0);
    RECT treeRect{};
    tree.GetWindowRect(&treeRect);
    // GetWindowRect gives screen coordinates, but MoveWindow wants those of the parent's client
    // area.
    dlg.ScreenToClient(&treeRect);
    // Only the width changes, to 220 pixels, which is too narrow for the comment's row.
    tree.MoveWindow(treeRect.left, treeRect.top, 220, treeRect.bottom - treeRect.top, TRUE);
    Pump();
    (void)viewport->grab();  // the rows drawn at the new width record their content
    // Within the 220 pixels that still show, and over the text of the row.
    const QPoint over(150, rect(commentRow).center().y());
    EXPECT_FALSE(tree.IsTipShowing());
    // Two moves 3 pixels apart make a slow pointer; one jump onto the row wouldn't show that.
    QTest::mouseMove(viewport, over - QPoint(3, 0));
    QTest::mouseMove(viewport, over);
    Pump();
    ASSERT_TRUE(tree.IsTipShowing());
    EXPECT_EQ(tree.TipItem(), commentRow);
    QWidget* tip = tree.TipWindow()->GetWidget();
    ASSERT_NE(tip, nullptr);
    // The right side is the room left for the row's content, so a wider tip must show something
    // that was cut off.
    EXPECT_GT(tip->width(), viewport->width() - tree.LabelLeft(commentRow))
        << "wider than what shows";
    // The tip begins one pixel left of the content: with the label at 300 on the screen its left
    // edge is at 299.
    EXPECT_EQ(tip->geometry().left() + 1,
              viewport->mapToGlobal(QPoint(tree.LabelLeft(commentRow), 0)).x())
        << "laid over the row's content";
    tip->grab().save("/tmp/web_page_edit_tip.png");
    dlg.GetWidget()->grab().save("/tmp/web_page_edit_narrow.png");
    // Row 0 is another row, so the tip over the comment has to go.
    QTest::mouseMove(viewport, QPoint(over.x(), rect(0).center().y()));
    QTest::mouseMove(viewport, QPoint(over.x() + 2, rect(0).center().y()));
    EXPECT_FALSE(tree.IsTipShowing()) << "gone when the pointer leaves it";
    // The selected row, as drawn, is where Find Next goes on from.
    const auto select = [&](const char* name) {
      // Clicks 2 pixels inside the label, which selects the row and doesn't press its mark; the
      // grab then draws it at once.
      QTest::mouseClick(
          viewport, Qt::LeftButton, {},
          QPoint(tree.LabelLeft(RowOf(dlg, name)) + 2, rect(RowOf(dlg, name)).center().y()));
      (void)viewport->grab();
    };
    const WORD h1Tag = dlg.Tree().Rows()[static_cast<size_t>(RowOf(dlg, "H1"))]->TagId();
    select("H1");
    // The search starts behind the selected element and doesn't go round to the top, so the page's
    // only H1 isn't found from itself.
    EXPECT_EQ(FindNextInPage(*page, h1Tag, ""), nullptr) << "no H1 after the selected one";
    select("BODY");
    // From BODY the same search does reach H1, although the drop has moved it behind the
    // component.
    CHtmlElement* found = FindNextInPage(*page, h1Tag, "");
    ASSERT_NE(found, nullptr) << "the H1 after BODY";
    EXPECT_EQ(found->Name(), "H1");
    checked = true;
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
  // The earlier host comes back before the fonts are deleted, so that none of them is handed out
  // afterwards.
  SetBrowserResultsHost(before);
  DeleteObject(bold);
  DeleteObject(normal);
  EXPECT_TRUE(checked);
}

}  // namespace
