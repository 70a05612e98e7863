// The report windows offscreen as a user meets them: the preview with its
// help context, a text edited there by typed keys and then printed, a
// prepared text without save texts in a disabled box; the model font
// dialog over template 456, chosen by a user, and the report font with a
// report printer listing fixed-pitch fonts only.
#include "modelstudio/reports/report_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/reports/choices_dialog.h"
#include "modelstudio/reports/core/dde/dde_output.h"
#include "modelstudio/reports/core/diagram_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/font_dialog.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/text_output.h"
#include "procdata/ui/report_print.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

namespace {

using namespace pm::reports;
using pm::test::dialogs::Click;
using pm::test::dialogs::ItemOf;
using pm::test::dialogs::Key;
using pm::test::dialogs::Picture;

QWidget* TextBox(QDialog& d) {
  for (QPlainTextEdit* e : d.findChildren<QPlainTextEdit*>())
    if (e->isVisibleTo(&d)) return e;
  for (QTextEdit* e : d.findChildren<QTextEdit*>())
    if (e->isVisibleTo(&d)) return e;
  return nullptr;
}
std::string TextOfBox(QWidget* w) {
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText().toStdString();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText().toStdString();
  return {};
}

std::vector<std::string> g_printed;

// The program's report windows, except that printing keeps each text.
class PrintKeptWindows final : public ReportDialogWindows {
 public:
  int printString(int, int*, HWND, int) override {
    g_printed.emplace_back(gfp_printbase ? std::string(gfp_printbase, g_pridx) : "");
    return 0;
  }
};

class ReportWindowsTest : public pm::test::ShellModelTest {
 protected:
  ReportWindowsTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    pm::platform::ui::InstallQtFontCatalogue();
    InstallReports();
    SetReportWindowHost(&windows_);
    g_printed.clear();
  }
  ~ReportWindowsTest() override {
    pm::platform::ui::SetDialogDriver({});
    pm::procdata::ui::ClearReportPrinter();
    ResetDiagramReport();
    SetReportWindowHost(nullptr);
    pr_free();
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  PrintKeptWindows windows_;
};

TEST_F(ReportWindowsTest, AnEditedPreviewPrintsTheEditedText) {
  sModel* m = NewModel();
  TopActivity(m, "Plan");
  MakeCurrent(m, 0);
  sRptOpts* o = rptopt_new(0);
  rptopt_set_choice(o, 12100, 1, kGroupActivity, 0);
  sRptPreview request{};
  request.title = pm::procdata::DupText("Diagram Report Preview");
  request.caption = rptopt_format_caption(o);
  request.options = o;
  request.table = BuildDiagramReportTable(m, 0, o, true);
  request.extension = pm::procdata::DupText("XVD");
  request.filter = pm::procdata::DupText("Text Files (*.txt)|*.txt|");
  request.saveTitle = pm::procdata::DupText("Generate Diagram Report");
  pm::platform::HelpId help{};
  std::string shown;
  bool enabled = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    help = g_helpid;
    QWidget* box = TextBox(d);
    ASSERT_NE(box, nullptr);
    enabled = box->isEnabled();
    shown = TextOfBox(box);
    box->setFocus();
    Key(box, Qt::Key_End, Qt::ControlModifier);
    for (char c : std::string(" (checked)")) Key(box, 0, Qt::NoModifier, QString(QChar(c)));
    Picture(d, "report-preview-edited.png");
    Click(d, 38104);  // Print
    Click(d, IDCANCEL);
  });
  g_helpid = pm::platform::HelpIdOfNumber(7);
  EXPECT_EQ(run_report_preview(nullptr, &request), 1);
  EXPECT_EQ(g_helpid, pm::platform::HelpIdOfNumber(7));
  EXPECT_EQ(help, pm::uiresources::kHelpReportPreview);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(shown, "\nActivity Name: Plan\n");
  ASSERT_EQ(g_printed.size(), 1u);
  EXPECT_NE(g_printed[0].find("Activity Name: Plan"), std::string::npos);
  EXPECT_EQ(g_printed[0].substr(g_printed[0].size() - 10), " (checked)") << g_printed[0];
  EXPECT_EQ(request.table, nullptr);
  rpt_free_preview_texts(&request);
  rptopt_free(o);
}

TEST_F(ReportWindowsTest, TheDiagramReportTemplateHoldsEveryOptionAndItsNumber) {
  sModel* m = NewModel();
  TopActivity(m, "Plan");
  MakeCurrent(m, 0);
  int found = 0;
  std::string number;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    for (int i = 0; i < kDiagramReportOptions; ++i) {
      ItemOf(d, kDiagramReportOptionTable[i].control);
      ItemOf(d, 851 + i);
      ++found;
    }
    for (int id : {1, 678, 679, 680, 9}) ItemOf(d, id);
    EXPECT_FALSE(ItemOf(d, 678).IsWindowEnabled());
    Click(d, 12104);  // Activity Author
    number = pm::test::dialogs::TextOf(d, 851 + 4);
    EXPECT_TRUE(ItemOf(d, 678).IsWindowEnabled());
    Picture(d, "diagram-report-476.png");
    Click(d, 1);
  });
  EXPECT_EQ(pm::shell::RunTemplateDialog(476), 1);
  EXPECT_EQ(found, 66);
  EXPECT_EQ(number, "1");
}

TEST_F(ReportWindowsTest, APreparedTextWithoutSaveTextsShowsInADisabledBox) {
  sRptPreview request{};
  request.title = pm::procdata::DupText("Data Association Change Report");
  request.text = pm::procdata::DupText("Nothing changed.");
  bool enabled = true;
  std::string shown;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    QWidget* box = TextBox(d);
    ASSERT_NE(box, nullptr);
    enabled = box->isEnabled();
    shown = TextOfBox(box);
    Click(d, IDCANCEL);
  });
  run_report_preview(nullptr, &request);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(shown, "Nothing changed.");
  rpt_free_preview_texts(&request);
}

TEST_F(ReportWindowsTest, FontDialogChoosesAFontAndTheReportFontListsFixedPitchOnly) {
  EXPECT_EQ(choose_model_font(0, pm::platform::HelpIdOfNumber(NumberOf(
                                     pm::uiresources::kCmdModelDefaultFontsContextActivity))),
            -1);
  ASSERT_FALSE(boxes_->Calls().empty());
  EXPECT_EQ(boxes_->Calls().back().text, "No current child window.");
  sModel* m = NewModel();
  TopActivity(m);
  MakeCurrent(m, 0);
  gs_fontdlgtxt = pm::procdata::DupText("Activity Name Font");
  std::vector<std::string> faces;
  bool changeAllShown = true;
  std::string caption;
  std::string chosenFace;
  auto read = [&](QDialog& d) {
    faces.clear();
    auto* list = qobject_cast<QComboBox*>(ItemOf(d, 1136).GetWidget());
    for (int i = 0; list && i < list->count(); ++i)
      faces.push_back(list->itemText(i).toStdString());
    changeAllShown = ItemOf(d, 639).GetWidget()->isVisibleTo(&d);
    caption = d.windowTitle().toStdString();
  };
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    read(d);
    auto* list = qobject_cast<QComboBox*>(ItemOf(d, 1136).GetWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    list->setCurrentIndex(list->count() - 1);
    chosenFace = list->currentText().toStdString();
    auto* size = qobject_cast<QComboBox*>(ItemOf(d, 1138).GetWidget());
    ASSERT_NE(size, nullptr);
    size->setCurrentIndex(size->findText("12"));
    Picture(d, "model-font-dialog.png");
    Click(d, IDOK);
  });
  const int index = choose_model_font(
      m->cda_fnt, pm::platform::HelpIdOfNumber(
                      NumberOf(pm::uiresources::kCmdModelDefaultFontsContextActivity)));
  ASSERT_GE(index, 0);
  EXPECT_EQ(caption, "Activity Name Font");
  EXPECT_TRUE(changeAllShown);
  EXPECT_EQ(std::string(m->fonts[index].logfont.lfFaceName), chosenFace);
  EXPECT_EQ(m->fonts[index].logfont.lfHeight, -16);
  EXPECT_EQ(m->fonts[index].ptsize, 120);
  const size_t screenFaces = faces.size();
  // The report font with a report printer: fixed-pitch faces only, and no
  // change-all choice (it is forced).
  pm::procdata::ui::SetReportPrinter("", "", "/tmp/report-font.pdf");
  g_rptfnt = 1;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    read(d);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(choose_model_font(m->rpt_fnt, pm::platform::HelpIdOfNumber(NumberOf(
                                              pm::uiresources::kCmdToolsReportsReportTextFont))),
            -1);
  g_rptfnt = 0;
  EXPECT_FALSE(changeAllShown);
  EXPECT_LE(faces.size(), screenFaces);
  for (const std::string& face : faces)
    EXPECT_TRUE(QFontDatabase::isFixedPitch(QString::fromStdString(face))) << face;
}

TEST_F(ReportWindowsTest, TheChoicesDialogListsTheServersAndAnswersTheChosenOne) {
  sChoices request;
  request.caption = "Ardel";
  request.label = "DDE Servers";
  request.hasPrompt = true;
  request.prompt =
      "Unable to establish connection to a\nsupported server.  Would you like to\n"
      "start one of the following servers:\n";
  request.cancel = -1;
  const char* labels[] = {"MS Word", "Excel", "Ami Pro", "WordPerfect", "WordPerfect 6.0"};
  for (LONG i = 0; i < 5; ++i) request.entries.push_back({labels[i], i});
  std::vector<std::string> shown;
  std::string caption;
  int promptHeight = 0;
  int labelTop = 0;
  int promptBottom = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    auto* list = qobject_cast<QListWidget*>(ItemOf(d, 15022).GetWidget());
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
    EXPECT_EQ(list->currentRow(), 0);
    QWidget* prompt = ItemOf(d, 15023).GetWidget();
    promptHeight = prompt->height();
    promptBottom = prompt->geometry().bottom() + 1;
    labelTop = ItemOf(d, 15024).GetWidget()->geometry().top();
    EXPECT_EQ(pm::test::dialogs::TextOf(d, 15024), "DDE Servers");
    list->setFocus();
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Down);
    Picture(d, "choices-dialog.png");
    Click(d, IDOK);
  });
  EXPECT_EQ(choices_dialog(nullptr, request), 3);
  EXPECT_EQ(caption, "Ardel");
  EXPECT_EQ(shown, std::vector<std::string>(std::begin(labels), std::end(labels)));
  EXPECT_GT(promptHeight, 0);
  EXPECT_EQ(labelTop, promptBottom);

  // Cancel, and OK on an empty list, answer the cancel result; a double
  // click is OK.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) { Click(d, IDCANCEL); });
  EXPECT_EQ(choices_dialog(nullptr, request), -1);
  sChoices empty = request;
  empty.entries.clear();
  empty.hasPrompt = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    EXPECT_EQ(ItemOf(d, 15024).GetWidget()->geometry().top(), 15);  // no room for a prompt
    Click(d, IDOK);
  });
  EXPECT_EQ(choices_dialog(nullptr, empty), -1);
  pm::platform::ui::SetDialogDriver({});
}

}  // namespace
