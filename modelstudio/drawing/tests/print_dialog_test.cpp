// The diagram print dialog offscreen, driven by mouse clicks on its cells
// and keys in its number edit, then closed with OK; grabbed as a picture.
#include "modelstudio/drawing/print_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/tests/print_fixture.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/report_print.h"
#include "uiresources/uiresources.h"

namespace {

using pm::drawing::CPrintDgrs;
using pm::drawing::kCheckOff;
using pm::drawing::kCheckOn;

// Every test here builds its dialogs in its own body, on top of the model and windows of the base
// fixture. The printer choice and the report print settings live in globals, so they are cleared
// between tests and one test's printer does not carry over into the next.
class PrintDialogTest : public pm::test::PrintModelTest {
 protected:
  // The application must exist before a widget is constructed, and the constructor runs ahead of
  // each test body. g_cww is set because the dialog preselects the diagram of the current window,
  // which the first test finds in row 1.
  PrintDialogTest() : PrintModelTest(2) {
    pm::platform::ui::EnsureOffscreenApplication();
    d_.dgrs[0].title = const_cast<char*>("Plant");
    g_cww = &wws_[0];
  }
  // The handles are globals that outlive the fixture. Storing farzfree's result back keeps them
  // from pointing at freed memory when the next dialog looks at them.
  ~PrintDialogTest() override {
    gh_devnames = farzfree(gh_devnames);
    gh_devmode = farzfree(gh_devmode);
    pm::procdata::ui::ResetReportPrinting();
  }
  // Sends press and release straight to the viewport, in viewport coordinates, so the effect can
  // be checked as soon as this returns. The point lies 20 pixels right of the column's left edge,
  // so the column must be wider than that and the item must be laid out, which is why the dialogs
  // are shown and events processed first.
  static void Click(QTreeWidget* tree, QTreeWidgetItem* item, int column) {
    const QRect r = tree->visualItemRect(item);
    const int x = tree->header()->sectionViewportPosition(column) + 20;
    const QPoint p(x, r.center().y());
    QMouseEvent press(QEvent::MouseButtonPress, p, tree->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, tree->viewport()->mapToGlobal(p),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &release);
  }
  // A spin box holds its text in a child line edit, and the key goes to that child when there is
  // one. Just the press is sent, with no release.
  static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = w->findChild<QLineEdit*>() ? w->findChild<QLineEdit*>() : w;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
  }
  // insert() replaces the selection, so selecting all first makes the text the whole value;
  // without it, typing 2 into a field showing 1 would leave both digits.
  static void Type(QSpinBox* spin, const QString& text) {
    QLineEdit* line = spin->findChild<QLineEdit*>();
    line->selectAll();
    line->insert(text);
  }
};

TEST_F(PrintDialogTest, ClicksAndKeysChooseDiagramsAndOkHandsThemOver) {
  // A junk non-null value that is not dereferenced: it lets the next check prove that the
  // constructor itself clears the caller's pointer.
  int* list = reinterpret_cast<int*>(0x1);
  CPrintDgrs dialog(nullptr, &list, 0);
  EXPECT_EQ(list, nullptr);  // no list until OK
  // The PDF entry is the last one in the printer list, after however many printers the machine
  // has.
  const int pdf = dialog.Printers()->count() - 1;
  dialog.Printers()->setCurrentIndex(pdf);
  const std::string out = (std::filesystem::path(::testing::TempDir()) / "chosen.pdf").string();
  dialog.FileEdit()->setText(QString::fromStdString(out));
  dialog.show();
  QApplication::processEvents();
  QTreeWidget* tree = dialog.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);  // only standard diagrams
  auto& rows = dialog.Rows().Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].check1, kCheckOn);  // the current window's diagram
  EXPECT_TRUE(rows[1].selected);
  EXPECT_FALSE(rows[1].across.empty());  // the PDF printer's metrics came

  // The tree is a single chain here: the top item is row 0, its child row 1 and the grandchild row
  // 2, so clicks on this item show up in rows[2].
  QTreeWidgetItem* child = tree->topLevelItem(0)->child(0)->child(0);
  Click(tree, child, 3);  // print diagram 1 to fit
  EXPECT_EQ(rows[2].check3, kCheckOn);
  EXPECT_EQ(rows[2].check1, kCheckOff);
  Click(tree, child, 4);  // pages across
  QSpinBox* edit = dialog.CellEdit();
  ASSERT_NE(edit, nullptr);
  Type(edit, "2");
  Key(edit, Qt::Key_Tab);  // commits and goes on from the last row to row 0
  EXPECT_EQ(rows[2].across, "2");
  // Tab closes one edit and opens another, so the edit is fetched from the dialog again after
  // every key; the old pointer must not be used any more.
  ASSERT_NE(dialog.CellEdit(), nullptr);
  Key(dialog.CellEdit(), Qt::Key_Backtab);  // from row 0 back to the last row
  ASSERT_NE(dialog.CellEdit(), nullptr);
  Key(dialog.CellEdit(), Qt::Key_Escape);
  EXPECT_EQ(dialog.CellEdit(), nullptr);

  QApplication::processEvents();  // the closed edits go
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  // The directory from the environment is used as it is and must exist already; without the
  // variable the picture goes to the test's temporary directory.
  const std::string png = (dir ? std::string(dir) : ::testing::TempDir()) + "/print_dialog.png";
  dialog.grab().save(QString::fromStdString(png));
  RecordProperty("screenshot", png);

  dialog.accept();
  ASSERT_NE(list, nullptr);
  // Element 0 is the number of chosen diagrams. The diagram numbers follow two ints apart, at 2
  // and 4: diagram 0 was preselected for the current window and diagram 1 was clicked to fit.
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(list[2], 0);
  EXPECT_EQ(list[4], 1);
  // The list handed over by OK belongs to the caller.
  farzfree(list);
  char* device = nullptr;
  char* driver = nullptr;
  char* port = nullptr;
  g_printing = 1;  // the diagram printer's names
  ASSERT_EQ(GetPrintProfile(&device, &driver, &port), 1);
  g_printing = 0;
  // The port name carries the output path, of which at most 31 characters are compared; a shorter
  // path is compared whole.
  EXPECT_EQ(std::string(port), out.substr(0, 31));
}

TEST_F(PrintDialogTest, ReportModeOneShowsThreeColumnsAndPerDiagramFollowsTheJobMode) {
  // Set before the dialogs are built, because the radio buttons are checked from it during
  // construction.
  g_prjobmode = 1;
  int* list = nullptr;
  CPrintDgrs pictures(nullptr, &list, 1);
  EXPECT_EQ(pictures.Tree()->columnCount(), 3);
  EXPECT_EQ(pictures.Rows().Rows()[1].scale, "70");
  CPrintDgrs print(nullptr, &list, 0);
  // Controls are found by object name, which is the control number written as text; 49308 is the
  // job per diagram button.
  auto* per_diagram = print.findChild<QRadioButton*>(QStringLiteral("49308"));
  ASSERT_NE(per_diagram, nullptr);
  EXPECT_TRUE(per_diagram->isChecked());
  print.reject();
  EXPECT_EQ(list, nullptr);
}

// Kept outside the test so that the lambda handed over as the call needs no capture.
int g_fieldsDialogs = 0;

TEST_F(PrintDialogTest, FieldsRunsTheDiagramReportDialogOnlyWhileReportsAreIncluded) {
  pm::drawing::SetReportFieldsCall([] { ++g_fieldsDialogs; });
  g_fieldsDialogs = 0;
  int* list = nullptr;
  CPrintDgrs dialog(nullptr, &list, 0);
  auto* fields = dialog.findChild<QPushButton*>(QStringLiteral("49310"));
  auto* reports = dialog.findChild<QCheckBox*>(QStringLiteral("49306"));
  ASSERT_NE(fields, nullptr);
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(fields->text(), QStringLiteral("Fields..."));
  ASSERT_FALSE(reports->isChecked()) << "\"dlgobjectrpt\" is off by default";
  EXPECT_FALSE(fields->isEnabled());
  // click() toggles the box and emits its signals at once, so the enabled state of the other
  // button can be read on the next line. A disabled button would ignore click(), hence the check
  // before it is pressed.
  reports->click();
  EXPECT_TRUE(fields->isEnabled());
  fields->click();
  EXPECT_EQ(g_fieldsDialogs, 1);
  reports->click();
  EXPECT_FALSE(fields->isEnabled());
  dialog.reject();
  // The registered call outlives the dialog, so it is taken out again for the tests that follow.
  pm::drawing::SetReportFieldsCall(nullptr);
}

TEST_F(PrintDialogTest, TemplateControlsShowAsTheModeAsks) {
  // What one dialog mode shows. A null group means that the printer group box is hidden in that
  // mode, so its title is not compared.
  struct Case {
    int mode;
    bool printer, jobs, copies;
    const char* label;
    const char* group;
  };
  const Case cases[] = {
      {0, true, true, true, "Print Job:", "Printer"},
      {1, false, false, false, "Select diagrams for report. Scale determines size of picture.",
       nullptr},
      {2, true, false, false, "Select diagrams for report. Scale determines size of picture.",
       "Printer used for page size reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    int* list = nullptr;
    CPrintDgrs dialog(nullptr, &list, c.mode);
    // isVisible() is false for children of a dialog that has not been shown, so without this every
    // control would count as hidden.
    dialog.show();
    QApplication::processEvents();
    // Records a failure for an unknown control and returns false instead of following the null
    // pointer, so the remaining controls are still checked.
    auto shown = [&dialog](const char* id) {
      auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(id));
      EXPECT_NE(w, nullptr) << id;
      return w && w->isVisible();
    };
    EXPECT_EQ(shown("1139"), c.printer);
    EXPECT_EQ(shown("1025"), c.printer);
    EXPECT_EQ(shown("49307"), c.jobs);
    EXPECT_EQ(shown("49305"), c.jobs);
    EXPECT_EQ(shown("1154"), c.copies);
    EXPECT_EQ(shown("1040"), c.copies);
    EXPECT_TRUE(shown("49312"));
    EXPECT_TRUE(shown("49310"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("49316"))->text().toStdString(), c.label);
    auto* group = dialog.findChild<QGroupBox*>(QStringLiteral("1075"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->isVisible(), c.group != nullptr);
    if (c.group) {
      EXPECT_EQ(group->title().toStdString(), c.group);
    }
    // The print range is never offered.
    for (auto* box : dialog.findChildren<QGroupBox*>())
      if (box->title() == QStringLiteral("Print range")) {
        EXPECT_FALSE(box->isVisible());
      }
    // The tree fills the template's place below the job line.
    const QRect tree = dialog.Tree()->geometry();
    EXPECT_GT(tree.width(), dialog.width() / 2);
    // Holds in mode 1 too, where the group is hidden but still has its geometry.
    EXPECT_GT(tree.top(), group->geometry().bottom());
    if (c.mode == 0) {
      const char* dir = std::getenv("PM_SCREENSHOT_DIR");
      dialog.grab().save(QString::fromStdString((dir ? std::string(dir) : ::testing::TempDir()) +
                                                "/print_dialog_template.png"));
    }
    dialog.reject();
  }
}

// The PDF printer without a file named: OK asks once for the file, for a
// job per diagram as for a single job, and every chosen diagram is printed
// into that file.
TEST_F(PrintDialogTest, PerDiagramToThePdfPrinterAsksForTheFileOnceAndKeepsEveryDiagram) {
  pm::drawing::InstallDrawingHooks();
  pm::drawing::InstallPrintingWindow();
  const auto dir = std::filesystem::path(::testing::TempDir()) / "print_to_file";
  std::filesystem::create_directories(dir);
  auto press = [](QWidget* w) {
    const QPoint p = w->rect().center();
    QMouseEvent down(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &up);
  };
  int pages[2] = {0, 0};
  for (int job : {0, 1}) {
    SCOPED_TRACE(job);
    // Reset on both passes, so that g_prjobmode being 1 after the second pass can come from
    // nothing but the radio button.
    g_prjobmode = 0;
    const std::string chosen = (dir / (job == 0 ? "single.pdf" : "per_diagram.pdf")).string();
    // A file left by an earlier run would satisfy the exists() check below.
    std::filesystem::remove(chosen);
    int asked = 0;
    std::string title;
    // Answers the file dialog in place of a user. The cast to a reference throws if some other
    // dialog turns up. The lambda refers to locals of this pass, so it is unregistered right after
    // OK, before they go.
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      ++asked;
      auto& f = dynamic_cast<QFileDialog&>(q);
      title = f.windowTitle().toStdString();
      f.selectFile(QString::fromStdString(chosen));
      q.accept();
    });
    int* list = nullptr;
    CPrintDgrs dialog(nullptr, &list, 0);
    dialog.Printers()->setCurrentIndex(dialog.Printers()->count() - 1);  // "PDF file"
    ASSERT_TRUE(dialog.FileEdit()->text().isEmpty());
    dialog.show();
    QApplication::processEvents();
    auto* radio = dialog.findChild<QRadioButton*>(QString::number(49307 + job));
    ASSERT_NE(radio, nullptr);
    press(radio);
    EXPECT_TRUE(radio->isChecked());
    QTreeWidgetItem* child = dialog.Tree()->topLevelItem(0)->child(0)->child(0);
    Click(dialog.Tree(), child, 1);  // the second diagram as well
    ASSERT_EQ(dialog.Rows().Rows()[2].check1, kCheckOn);
    // The button is recognised by its text without the mnemonic mark, and hidden buttons of the
    // same text are passed over.
    QPushButton* ok = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text().remove('&') == "OK" && b->isVisible()) ok = b;
    ASSERT_NE(ok, nullptr);
    press(ok);
    pm::platform::ui::SetDialogDriver(nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(title, "Print to File");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(g_prjobmode, job);
    HDC dc = pm::drawing::DiagramPrinterContext();
    ASSERT_NE(dc, nullptr);
    gp_cm = &d_.model;
    for (_sCww& w : wws_) {
      w.model = &d_.model;
      w.dgrs = d_.dgrs.data();  // the table the fixture grew
    }
    print_diagrams(nullptr, dc, 0, 1, list);
    // The printer context is deleted before the file is looked for, so pdfinfo reads the document
    // after printing has ended.
    DeleteDC(dc);
    farzfree(list);
    ASSERT_TRUE(std::filesystem::exists(chosen));
    // Needs the pdfinfo tool on the search path; the assertion fails when it cannot be started or
    // takes over 30 seconds.
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(chosen)});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    pages[job] = m.captured(1).toInt();
  }
  // Two diagrams were chosen, so there are at least two pages. If the second job replaced the file
  // instead of continuing it, pages[1] would be smaller than pages[0].
  EXPECT_GE(pages[0], 2);
  EXPECT_EQ(pages[1], pages[0]) << "a job per diagram keeps every diagram";
  EXPECT_FALSE(std::filesystem::exists("diagrams.pdf"));
  pm::drawing::SetDiagramPrintHost(nullptr);
  pm::drawing::ResetDrawingCalls();
}

}  // namespace
