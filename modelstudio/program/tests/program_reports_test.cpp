// The built-in reports as a user reaches them in the program wired as
// main() wires it: the rich sample model opened, Report Printer Setup
// choosing a PDF file, Tools > Reports > Diagram Report by keys with three
// options ticked, Preview (grabbed to a PNG) and Print, whose PDF pages
// all carry the diagram heading; the Model Report by keys, written to a
// report file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/drawing/core/box_texts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/reports/core/diagram_report.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"
#include "procdata/ui/report_print.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

using ProgramReportsTest = ReportProgramTest;

TEST_F(ProgramReportsTest, DiagramReportPreviewAndPrintToAPdfFile) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(g_cww, nullptr);
  EXPECT_STREQ(m->name, pm::samples::kRichSampleModelName);
  // The context diagram's window shows; forty more arrows make the report
  // longer than a page.
  sDiagr& d = m->dgrs[g_cww->dgrid];
  for (int i = 0; i < 40; ++i) {
    const int a = new_icom(m);
    m->icoms[a].name = pm::procdata::DupText(("Flow " + std::to_string(i + 1)).c_str());
    const int n = new_net(&d);
    d.page->nets[n].icom = a;
    d.page->nets[n].inuse = 1;
  }

  // Report Printer Setup: the PDF file as the printer.
  const std::string pdf = (TempDir() / "report.pdf").string();
  bool setupShown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    auto* print = qobject_cast<QPrintDialog*>(&dialog);
    if (print == nullptr) return dialog.reject();
    setupShown = true;
    // The printer list's "Print to File (PDF)" and the file's name.
    ChoosePdfPrinter(dialog, pdf);
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_P));
  EXPECT_TRUE(setupShown);
  std::string driver, device, port;
  ASSERT_TRUE(pm::procdata::ui::ReadPrinterNames(gh_rdevnames, driver, device, port));
  EXPECT_EQ(port, pdf);

  // Tools > Reports > Diagram Report: three options, Preview, Print, Close.
  std::string previewText;
  bool previewShown = false;
  (*boxes_)->Answer(IDYES);  // "Report is ... bytes ... Continue?"
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    const QString title = dialog.windowTitle();
    if (title == "Diagram Report Preview") {
      previewShown = true;
      for (QPlainTextEdit* e : dialog.findChildren<QPlainTextEdit*>())
        if (e->isVisible()) previewText = e->toPlainText().toStdString();
      for (QTextEdit* e : dialog.findChildren<QTextEdit*>())
        if (e->isVisible()) previewText = e->toPlainText().toStdString();
      dialog.grab().save(QString::fromStdString(ShotPath("diagram-report-preview.png")));
      if (QAbstractButton* close = ButtonOf(dialog, "Close")) Click(close);
      return;
    }
    if (title != "Diagram Report") return dialog.reject();
    for (const char* name : {"Name", "Definition"}) {
      QAbstractButton* box = ButtonOf(dialog, name);  // the activity options come first
      ASSERT_NE(box, nullptr) << name;
      Click(box);
    }
    // The link options' Name: the fourth "Name" box (activity, data store,
    // external, link).
    QAbstractButton* link = ButtonOf(dialog, "Name", 3);
    ASSERT_NE(link, nullptr);
    Click(link);
    dialog.grab().save(QString::fromStdString(ShotPath("diagram-report-dialog.png")));
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Print..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_D));
  EXPECT_TRUE(previewShown);
  EXPECT_NE(previewText.find("Report for Diagram: "), std::string::npos) << previewText;
  EXPECT_NE(previewText.find("Activity Name: Fulfil orders"), std::string::npos) << previewText;
  EXPECT_NE(previewText.find("Link Name: Flow 40"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string pages = Shell("pdfinfo '" + pdf + "' | grep Pages");
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  int headings = 0, pageCount = 0;
  for (size_t p = text.find("Report for Diagram: "); p != std::string::npos;
       p = text.find("Report for Diagram: ", p + 1))
    ++headings;
  for (char c : text)
    if (c == '\f') ++pageCount;
  EXPECT_GE(pageCount, 2) << pages;
  EXPECT_EQ(headings, pageCount) << text;
  Shell("pdftoppm -r 60 -png '" + pdf + "' '" + ShotPath("diagram-report-page") + "'");
}

// Tools > Reports > Data Usage Report on the rich sample: the first run's
// options cleared, Activity Name, Entity Name, Created and Retrieved ticked
// by clicks, Preview (grabbed) and Print to the PDF file of the report
// printer.
TEST_F(ProgramReportsTest, DataUsageReportPreviewAndPrintToAPdfFile) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  const std::string pdf = (TempDir() / "usage.pdf").string();
  pm::procdata::ui::SetReportPrinter("", "", pdf, nullptr);
  std::string previewText;
  bool previewShown = false;
  (*boxes_)->Answer(IDYES);
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    const QString title = dialog.windowTitle();
    if (title == "Data Usage Report Preview") {
      previewShown = true;
      for (QPlainTextEdit* e : dialog.findChildren<QPlainTextEdit*>())
        if (e->isVisible()) previewText = e->toPlainText().toStdString();
      for (QTextEdit* e : dialog.findChildren<QTextEdit*>())
        if (e->isVisible()) previewText = e->toPlainText().toStdString();
      dialog.grab().save(QString::fromStdString(ShotPath("usage-report-preview.png")));
      if (QAbstractButton* close = ButtonOf(dialog, "Close")) Click(close);
      return;
    }
    if (title != "Data Usage Report") return dialog.reject();
    EXPECT_EQ(ButtonOf(dialog, "Repeating Group"), nullptr) << "never shown";
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
      if (box->isVisible() && box->isChecked() && Plain(box->text()) != "Column Headings" &&
          Plain(box->text()) != "Merge" && Plain(box->text()) != "Remove Special Char")
        Click(box);
    for (const char* name : {"Activity Name", "Entity Name", "Created", "Retrieved"}) {
      QAbstractButton* box = ButtonOf(dialog, name);
      ASSERT_NE(box, nullptr) << name;
      Click(box);
    }
    dialog.grab().save(QString::fromStdString(ShotPath("usage-report-dialog.png")));
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Print..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_U));
  EXPECT_TRUE(previewShown);
  EXPECT_NE(previewText.find("Activity Name: Receive order"), std::string::npos) << previewText;
  EXPECT_NE(previewText.find("Entity Name: Order"), std::string::npos) << previewText;
  EXPECT_NE(previewText.find("C: C"), std::string::npos) << previewText;
  EXPECT_EQ(previewText.find("Arrow Name"), std::string::npos) << previewText;
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Receive order"), std::string::npos) << text;
  EXPECT_NE(text.find("{ NO ACTIVITY }"), std::string::npos) << text;
  Shell("pdftoppm -r 60 -png '" + pdf + "' '" + ShotPath("usage-report-page") + "'");
}

// Every kind of diagram report row comes back from the rich sample's file.
TEST_F(ProgramReportsTest, TheRichSampleGivesRowsOfEveryKindOfBox) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  sRptOpts* o = rptopt_new(0);
  for (int id : {12148, 12157, 12159, 12164, 12169, 12124, 12129, 12136, 12100, 12106})
    rptopt_set_choice(
        o, id, 1,
        pm::reports::kDiagramReportOptionTable[pm::reports::DiagramReportOptionIndex(id)].group, 0);
  std::string dfd, idef3;
  for (int d = 0; d < m->dgrslots; ++d) {
    if (!DiagSlotInUse(m->dgrs[d]) || !m->dgrs[d].page) continue;
    sRptTable* t = pm::reports::BuildDiagramReportTable(m, d, o, true);
    if (!t) continue;
    int* list = nullptr;
    rptopt_column_list(o, &list, nullptr);
    ASSERT_EQ(pr_init(), 0);
    rpt_output_delimited(t, list, nullptr, nullptr, 1, 2, nullptr, 0);
    const std::string text(gfp_printbase, g_pridx);
    pr_free();
    farzfree(list);
    rpt_free_table(t);
    if (m->dgrs[d].meth == kMethDfd) dfd = text;
    if (m->dgrs[d].meth == kMethIdef3) idef3 = text;
  }
  rptopt_free(o);
  EXPECT_NE(dfd.find("Data Store Name: Stock file\r\nData Store Number: 3"), std::string::npos)
      << dfd;
  EXPECT_EQ(dfd.find("Data Store Name: Stock file"), dfd.rfind("Data Store Name: Stock file"));
  EXPECT_NE(dfd.find("External Name: Warehouse\r\nExternal Type: Other\r\nExternal Number: E3"),
            std::string::npos)
      << dfd;
  EXPECT_NE(idef3.find("Junction Name: Pass or fail\r\nObject Type: XOR"), std::string::npos)
      << idef3;
  EXPECT_NE(idef3.find("Referent Name: Order"), std::string::npos) << idef3;
  EXPECT_NE(idef3.find("Activity Objects: Order"), std::string::npos) << idef3;
  // Its role dictionary and organization chart came back too.
  ASSERT_NE(m->role_dict, nullptr);
  bool chart = false;
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethOrgChart && m->dgrs[d].page &&
        m->dgrs[d].page->ntree && m->dgrs[d].page->ntree->nboxes == 2)
      chart = true;
  EXPECT_TRUE(chart);
  std::string name;
  long id = -1;
  EXPECT_TRUE(m->role_dict->GetRoleList()->IsNameInList("Order clerk", id));
  EXPECT_GE(id, 0);
}

TEST_F(ProgramReportsTest, ModelReportWrittenToAReportFile) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  const std::string file = (TempDir() / "model.xvm").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Model Report") {
      for (const char* name : {"Author Name", "Model Name", "Time Frame", "Definition"})
        Click(ButtonOf(dialog, name));
      Click(ButtonOf(dialog, "Report..."));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    // The save dialog of the report file.
    for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
      if (e->isVisible()) e->setText(QString::fromStdString(file));
    dialog.accept();
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_M));
  const std::string text = ReadFile(file);
  EXPECT_EQ(
      text.rfind("\r\nAuthor Name: Process modeller samples\r\nModel Name: Order fulfilment\r\n"
                 "Time Frame: (AS-IS)\r\nDefinition: Every kind of object a report lists.\r\n",
                 0),
      0u)
      << text;
}

// A model named with an ampersand: the report dialogs show the name as it
// is, with no letter underlined as a shortcut.
TEST_F(ProgramReportsTest, AnAmpersandInTheModelsNameShowsAsWrittenInTheReportDialogs) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  farzfree(m->name);
  m->name = pm::procdata::DupText("R&D Orders");
  for (const auto& [title, key] : {std::pair<QString, int>{"Model Report", Qt::Key_M},
                                   std::pair<QString, int>{"Diagram Object Report", Qt::Key_O},
                                   std::pair<QString, int>{"Data Usage Report", Qt::Key_U}}) {
    std::string shown;
    bool plain = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
      if (dialog.windowTitle() != title) return dialog.reject();
      auto* d = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&dialog));
      CWnd* name = d != nullptr ? d->GetDlgItem(821) : nullptr;
      if (auto* label = name != nullptr ? qobject_cast<QLabel*>(name->GetWidget()) : nullptr) {
        shown = label->text().toStdString();
        plain = label->textFormat() == Qt::PlainText;
      }
      dialog.grab().save(QString::fromStdString(
          ShotPath("ampersand-" + QString(title).replace(' ', '-').toStdString() + ".png")));
      Click(ButtonOf(dialog, "Close"));
    });
    ASSERT_TRUE(ChooseFromTools("Reports", key));
    EXPECT_EQ(shown, "R&D Orders") << title.toStdString();
    EXPECT_TRUE(plain) << title.toStdString();
  }
}

// A fresh profile on a machine without a printer: Report Printer Setup
// shows "Print to File (PDF)" and its file, and without an OK there a
// Diagram Report's Print... and its Preview's printer button write that
// file. File > Print to the PDF printer with "Include Diagram Report(s)"
// puts the report pages into the diagrams' own PDF and asks for no file;
// without the box the PDF holds the diagrams only.
TEST_F(ProgramReportsTest, AFreshProfileWithoutAPrinterPrintsReportsToThePdfTheSetupShows) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the test needs no printer";
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(g_cww, nullptr);
  const std::string expected =
      (std::filesystem::path(std::getenv("HOME")) / "Documents" / "report.pdf").string();
  std::string driver, device, port;
  ASSERT_TRUE(pm::procdata::ui::ReadPrinterNames(gh_rdevnames, driver, device, port));
  EXPECT_EQ(port, expected);

  // Report Printer Setup as the user opens it, looked at and cancelled.
  std::string shownPrinter, shownFile;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (qobject_cast<QPrintDialog*>(&dialog) == nullptr) return dialog.reject();
    for (QComboBox* c : dialog.findChildren<QComboBox*>())
      if (c->isVisible() && c->currentText().contains("PDF"))
        shownPrinter = c->currentText().toStdString();
    for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
      if (e->objectName() == "filename") shownFile = e->text().toStdString();
    dialog.grab().save(QString::fromStdString(ShotPath("report-printer-setup-fresh.png")));
    dialog.reject();
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_P));
  EXPECT_NE(shownPrinter.find("PDF"), std::string::npos);
  EXPECT_EQ(shownFile, expected);

  auto reportPages = [](const std::string& pdf) {
    const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
    int n = 0;
    for (size_t p = text.find("Report for Diagram: "); p != std::string::npos;
         p = text.find("Report for Diagram: ", p + 1))
      ++n;
    return n;
  };
  auto boxTexts = [&] {
    std::string all;
    for (const auto& call : (*boxes_)->Calls()) all += call.text + "\n";
    return all;
  };

  // Tools > Reports > Diagram Report: Name, Print..., then Preview... and
  // its printer button.
  int printed = -1, fromPreview = -1;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    const QString title = dialog.windowTitle();
    if (title == "Diagram Report Preview") {
      auto* preview = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&dialog));
      ASSERT_NE(preview, nullptr);
      ASSERT_NE(preview->GetDlgItem(38104), nullptr);
      std::filesystem::remove(expected);
      (*boxes_)->Answer(IDYES);  // "Report is ... bytes ... Continue?"
      Click(preview->GetDlgItem(38104)->GetWidget());
      fromPreview = reportPages(expected);
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    if (title != "Diagram Report") return dialog.reject();
    Click(ButtonOf(dialog, "Name"));
    (*boxes_)->Answer(IDYES);
    Click(ButtonOf(dialog, "Print..."));
    printed = reportPages(expected);
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_D));
  EXPECT_GE(printed, 1) << boxTexts();
  EXPECT_GE(fromPreview, 1) << boxTexts();
  EXPECT_EQ(boxTexts().find("No printer found."), std::string::npos);
  EXPECT_EQ(boxTexts().find("Unable to print"), std::string::npos);

  // File > Print on the PDF printer, with and without the diagram reports.
  for (const bool reports : {true, false}) {
    SCOPED_TRACE(reports ? "with diagram reports" : "without");
    const std::string pdf = (TempDir() / (reports ? "with.pdf" : "without.pdf")).string();
    std::vector<std::string> others;
    pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
      others.push_back(dialog.windowTitle().toStdString());
      dialog.reject();
    });
    bool chosen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog->windowTitle() != "Print" || chosen) return;
      chosen = true;
      auto* printers = dialog->findChild<QComboBox*>("1139");
      auto* file = dialog->findChild<QLineEdit*>("file");
      auto* include = dialog->findChild<QCheckBox*>("49306");
      if (printers == nullptr || file == nullptr || include == nullptr) return dialog->reject();
      printers->setCurrentIndex(printers->count() - 1);  // "PDF file"
      file->setText(QString::fromStdString(pdf));
      if (include->isChecked() != reports) Click(include);
      dialog->grab().save(QString::fromStdString(ShotPath("print-with-reports.png")));
      QAbstractButton* ok = ButtonOf(*dialog, "OK");
      if (ok != nullptr)
        Click(ok);
      else
        dialog->accept();
    });
    watch.start(20);
    frame_->SendMessage(WM_COMMAND, 25206, 0);  // File > Print...
    QApplication::processEvents();
    watch.stop();
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(others.empty()) << others.front();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
    if (reports) {
      EXPECT_GE(reportPages(pdf), 1) << text;
      EXPECT_NE(text.find("Activity Name: "), std::string::npos) << text;
    } else {
      EXPECT_EQ(reportPages(pdf), 0) << text;
    }
    Shell("pdftoppm -r 40 -png '" + pdf + "' '" +
          ShotPath(reports ? "print-with" : "print-without") + "'");
  }
  EXPECT_EQ(boxTexts().find("Unable to print"), std::string::npos) << boxTexts();
}

// File names with accents (all within the Western European code page) as a
// user types them: Report Printer Setup's output file, a Diagram Report
// printed there, the Activity Cost Report's preview saved by its Save
// button, and File > Print to a PDF file whose name holds a backslash. Each
// file is written under the name typed (UTF-8 on the disk), not under its
// code page bytes nor those bytes taken for UTF-8 once more.
TEST_F(ProgramReportsTest, AccentedFileNamesAreWrittenUnderTheNamesTyped) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(g_cww, nullptr);
  namespace fs = std::filesystem;
  const fs::path dir = TempDir() / "accents";
  fs::create_directories(dir);
  auto named = [&](const char* utf8) {
    return (dir / fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8)))).string();
  };
  auto listing = [&] {
    std::string all;
    for (const auto& e : fs::directory_iterator(dir)) all += e.path().filename().string() + "\n";
    return all;
  };

  // Report Printer Setup: its output file typed in the print dialog.
  const std::string setupPdf = named("r\xC3\xA9p ort.pdf");
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (qobject_cast<QPrintDialog*>(&dialog) == nullptr) return dialog.reject();
    ChoosePdfPrinter(dialog, setupPdf);
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_P));
  std::string driver, device, port;
  ASSERT_TRUE(pm::procdata::ui::ReadPrinterNames(gh_rdevnames, driver, device, port));
  EXPECT_EQ(port, (dir / "r").string() + "\xE9p ort.pdf");  // kept as 1252 text

  // A Diagram Report printed to that printer; then the Activity Cost
  // Report's preview saved as a text file.
  const std::string saved = named("cost rep \xC3\xA9.txt");
  (*boxes_)->Answer(IDYES);
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() != "Diagram Report") return dialog.reject();
    Click(ButtonOf(dialog, "Name"));
    Click(ButtonOf(dialog, "Print..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_D));
  EXPECT_TRUE(fs::exists(setupPdf)) << listing();

  bool previewSaved = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    const QString title = dialog.windowTitle();
    if (title == "Activity Cost Report Preview") {
      auto* preview = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&dialog));
      ASSERT_NE(preview, nullptr);
      ASSERT_NE(preview->GetDlgItem(38103), nullptr);  // Save
      Click(preview->GetDlgItem(38103)->GetWidget());
      previewSaved = true;
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    if (title == "Activity Based Costing Report") {
      Click(ButtonOf(dialog, "Preview..."));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    // The save dialog: the name typed into its name field.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) return dialog.reject();
    name->setText(QString::fromStdString(saved));
    dialog.accept();
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_A));
  EXPECT_TRUE(previewSaved);
  EXPECT_TRUE(fs::exists(saved)) << listing();
  std::ifstream in(saved, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Ship goods"), std::string::npos) << text;

  // File > Print by keys: the PDF file named in the dialog's file box.
  const std::string printed = named("org \xC3\xA9\\x \xC3\xBC.pdf");
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) { dialog.reject(); });
  bool chosen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->windowTitle() != "Print" || chosen) return;
    chosen = true;
    auto* printers = dialog->findChild<QComboBox*>("1139");
    auto* file = dialog->findChild<QLineEdit*>("file");
    if (printers == nullptr || file == nullptr) return dialog->reject();
    printers->setCurrentIndex(printers->count() - 1);  // "PDF file"
    file->setText(QString::fromStdString(printed));
    Click(ButtonOf(*dialog, "OK"));
  });
  watch.start(20);
  ASSERT_TRUE(ChooseFromMenu("File", "Print..."));
  watch.stop();
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(fs::exists(printed)) << listing();
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Keeps every text a drawing writes.
class PaintedTexts : public DrawAt {
 public:
  int TextOutA(LONG, LONG, const char* text, int length) override {
    texts.emplace_back(text, length);
    return 1;
  }
  std::vector<std::string> texts;
};

std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += "[" + t + "]";
  return all;
}

// The texts each box of the current diagram window draws, by the box's
// name: the single-box drawing the window uses for every box.
std::map<std::string, std::vector<std::string>> DrawnBoxTexts(const sModel* m) {
  std::map<std::string, std::vector<std::string>> boxes;
  const sPage* page = g_cww->page;
  HDC dc = pm::platform::gdi::CreateMeasuringDC();
  for (int b = 0; b < page->dabslots; ++b) {
    if (!page->dabs[b].inuse || page->dabs[b].actid < 0) continue;
    PaintedTexts box;
    draw_box_texts(dc, b, 1, &box);
    int a = page->dabs[b].actid;
    if (m->acts[a].orig >= 0 && !m->acts[a].name) a = m->acts[a].orig;
    boxes[m->acts[a].name ? m->acts[a].name : ""] = box.texts;
  }
  DeleteDC(dc);
  return boxes;
}

// The number a report gives the object its entry names in `nameLine`: the
// text after the colon of the entry's "... Number:" line, blanks trimmed;
// "(none)" when the report has no such entry or line.
std::string ReportedNumber(const std::string& report, const std::string& nameLine) {
  const size_t name = report.find(nameLine + "\n");
  if (name == std::string::npos) return "(none)";
  const size_t blank = report.rfind("\n\n", name);
  const size_t begin = blank == std::string::npos ? 0 : blank;
  const std::string entry = report.substr(begin, report.find("\n\n", name) - begin);
  size_t at = entry.find("Number:");
  if (at == std::string::npos) return "(none)";
  at += 7;
  std::string n = entry.substr(at, entry.find('\n', at) - at);
  n.erase(0, n.find_first_not_of(' '));
  n.erase(n.find_last_not_of(" \r") + 1);
  return n;
}

// Runs the report of dialog `caption` from Tools > Reports by its key,
// with the check boxes `ids` ticked, and answers its preview's text.
std::string RunReportPreview(const std::function<bool(int)>& choose, const QString& caption,
                             int key, std::vector<int> ids) {
  std::string preview;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    const QString title = dialog.windowTitle();
    if (title.endsWith("Preview")) {
      for (QPlainTextEdit* e : dialog.findChildren<QPlainTextEdit*>())
        if (e->isVisible()) preview = e->toPlainText().toStdString();
      for (QTextEdit* e : dialog.findChildren<QTextEdit*>())
        if (e->isVisible()) preview = e->toPlainText().toStdString();
      if (QAbstractButton* close = ButtonOf(dialog, "Close")) Click(close);
      return;
    }
    if (title != caption) return dialog.reject();
    auto* d = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&dialog));
    ASSERT_NE(d, nullptr);
    for (int id : ids) {
      CWnd* item = d->GetDlgItem(id);
      auto* box = item ? qobject_cast<QAbstractButton*>(item->GetWidget()) : nullptr;
      ASSERT_NE(box, nullptr) << id;
      if (!box->isChecked()) Click(box);
    }
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Close"));
  });
  EXPECT_TRUE(choose(key)) << caption.toStdString();
  return preview;
}

// The rich sample's data flow page (two processes on page A2, the stock
// file twice, the warehouse outside) painted and reported under two
// numbering settings: every number the page draws is the number the
// Diagram Report and the Diagram Object Report, run from the Tools menu,
// give the same box.
TEST_F(ProgramReportsTest, TheDataFlowPageAndItsReportsShowTheSameNumbers) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  int dfd = -1;
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethDfd) dfd = d;
  ASSERT_GE(dfd, 0);
  struct Case {
    const char* name;
    int convention;    // "1, 2, 3, ....", or the diagram numbering format
    BYTE storePrefix;  // "Show prefix on Data Stores"
    // The number each box shows, by its name.
    std::vector<std::pair<std::string, std::string>> shown;
  };
  const Case cases[] = {
      {"the sample as written",
       0,
       0,
       {{"Find stock", "A1"}, {"Reserve stock", "A2"}, {"Stock file", "3"}, {"Warehouse", "E3"}}},
      {"diagram numbering, prefixed stores",
       1,
       0x08,
       {{"Find stock", "A21"},
        {"Reserve stock", "A22"},
        {"Stock file", "D3"},
        {"Warehouse", "E3"}}},
  };
  const auto RunReport = [this](const QString& caption, int key, std::vector<int> ids) {
    (*boxes_)->Answer(IDYES);  // "Report is ... bytes ... Continue?"
    return RunReportPreview([this](int k) { return ChooseFromTools("Reports", k); }, caption, key,
                            std::move(ids));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->actnumconv = c.convention;
    m->showactnums = static_cast<BYTE>((m->showactnums & ~0x08) | c.storePrefix);
    CChildFrame* f = ActivateDiagram(frame_, m, dfd);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(g_cww, nullptr);
    ASSERT_EQ(g_cww->dgrid, dfd);

    // The page as its window draws each box.
    const auto drawn = DrawnBoxTexts(m);
    for (const auto& [name, number] : c.shown) {
      ASSERT_EQ(drawn.count(name), 1u) << name;
      const std::vector<std::string>& texts = drawn.at(name);
      EXPECT_NE(std::find(texts.begin(), texts.end(), number), texts.end())
          << name << " " << number << " " << Joined(texts);
    }
    f->GetWidget()->grab().save(QString::fromStdString(
        ShotPath(std::string("dfd-numbers-") + std::to_string(c.convention) + ".png")));

    // Tools > Reports > Diagram Report on the page: the numbers of its
    // activities, data stores and externals.
    const std::string diagramReport =
        RunReport("Diagram Report", Qt::Key_D, {12100, 12110, 12148, 12157, 12159, 12169});
    for (const auto& [name, number] : c.shown) {
      const char* line = name == "Stock file"  ? "Data Store Name: "
                         : name == "Warehouse" ? "External Name: "
                                               : "Activity Name: ";
      EXPECT_EQ(ReportedNumber(diagramReport, line + name), number) << name << "\n"
                                                                    << diagramReport;
    }
    // Tools > Reports > Diagram Object Report with activities, data stores
    // and externals and their numbers.
    const std::string objectReport =
        RunReport("Diagram Object Report", Qt::Key_O, {41900, 41901, 41902, 616, 681});
    for (const auto& [name, number] : c.shown)
      EXPECT_EQ(ReportedNumber(objectReport, "Activity Name: " + name), number) << name << "\n"
                                                                                << objectReport;
    // Tools > Reports > Activity Cost Report with names and numbers.
    const std::string costReport =
        RunReport("Activity Based Costing Report", Qt::Key_A, {616, 681});
    for (const auto& [name, number] : c.shown) {
      if (name != "Find stock" && name != "Reserve stock") continue;
      EXPECT_EQ(ReportedNumber(costReport, "Activity Name: " + name), number) << name << "\n"
                                                                              << costReport;
    }
  }
}

}  // namespace
}  // namespace pm::test
