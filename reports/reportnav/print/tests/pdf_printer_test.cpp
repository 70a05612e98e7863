// A print run into a PDF file through the platform's PDF context, read back
// with pdftotext: the title, header, rows, page numbers and footers are on
// the pages where they belong.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_gdi.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/pdf_printer.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace {

using namespace pm::reportnav::print;
using pm::reportnav::report::CReport;
using pm::reportnav::report::CReportRowSet;

// Asks for a single page by giving it as both first and last page, and "-" sends the text to
// standard output. With -layout the cells of a row stay on one line with spaces between them,
// which the checks for "row1 " depend on. A tool that cannot start or takes over 20 seconds yields
// an empty string.
QString PageText(const std::string& pdf, int page) {
  QProcess tool;
  tool.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout",
                           QString::fromStdString(pdf), "-"});
  if (!tool.waitForFinished(20000)) return QString();
  return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

TEST(PdfPrinterTest, TemplatesAndRowsAreOnTheirPagesOfThePdfFile) {
  pm::platform::ui::InstallQtGdi();
  // The table store and the browser are global state, so they are reset before the test as well as
  // after it, whatever ran earlier in the process.
  pm::resulttable::ResetForTests();
  pm::reportnav::ResetBrowserStateForTests();
  const auto folder = pm::test::TempDir() / "data";
  std::filesystem::create_directories(folder);
  pm::reportnav::BrowserApp().SetDataFolder(folder.string());
  const std::string pdf = (pm::test::TempDir() / "rows.pdf").string();
  // The printer is installed before the job is made, so that the job's device context comes from
  // it. 150 dpi replaces the default of 300.
  pm::platform::ScopedService<pm::platform::PrintingService> printing(
      std::make_shared<PdfPrinter>(pdf, 150));

  const HRTM table = rtm_create("Orders", 16, 2);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  rtm_col_add(table, RTM_COL_LONG, "Amount");
  for (int i = 1; i <= 150; ++i) {
    const HRTMROW row = rtm_row_add(table);
    const std::string name = "row" + std::to_string(i);
    rtm_row_set(table, row, 0, RtmValue::Text(name.c_str()));
    rtm_row_set(table, row, 1, RtmValue::Number(i * 10));
  }
  auto* report = new CReport(nullptr, new CReportRowSet(table));
  report->SetTitle("Open orders");
  {
    // The block ends the job before the report it points to is deleted further down.
    CPrintJob job(report, nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    job.SetProfileValue(kProfilePageNoTemplate, RtmValue::Text("Page %PageNo"));
    ASSERT_TRUE(job.LayoutPages(kOptTabular));
    ASSERT_TRUE(job.Paginate());
    ASSERT_EQ(job.StartOutput(1), 1);
    // The checks below read page 2, so the 150 rows have to run past the first page.
    ASSERT_GE(job.PageNumber(), 2);
  }
  const QString first = PageText(pdf, 1);
  const QString second = PageText(pdf, 2);
  EXPECT_TRUE(first.contains("Open orders")) << first.toStdString();
  EXPECT_TRUE(first.contains("Page 1"));
  EXPECT_TRUE(first.contains("Rows 1 to "));
  // The trailing space keeps row10 or row100 from passing as row1.
  EXPECT_TRUE(first.contains("row1 "));
  EXPECT_TRUE(second.contains("Page 2"));
  EXPECT_FALSE(second.contains("Rows 1 to "));
  EXPECT_TRUE(second.contains("Name"));  // the headings start every page
  // The first row of page 2 is the one after the last of page 1.
  const int at = first.indexOf("Rows 1 to ");
  // "Rows 1 to " is 10 characters long, so the number starts at at + 10. A footer "Rows 1 to 57"
  // gives 57, and page 2 must then carry "Rows 58 to " and "row58 ".
  const int last = first.mid(at + 10).split(QRegularExpression("\\s")).front().toInt();
  // toInt gives 0 for text that is not a number, so a misread footer stops the test here and not
  // in the comparisons that build on it.
  ASSERT_GT(last, 0);
  EXPECT_TRUE(second.contains("Rows " + QString::number(last + 1) + " to "));
  EXPECT_TRUE(second.contains("row" + QString::number(last + 1) + " "));
  // The report goes before the table store is reset, since its row set was built on a table in
  // that store.
  delete report;
  pm::reportnav::CMessage::ResetRingForTests();
  pm::reportnav::ResetBrowserStateForTests();
  pm::resulttable::ResetForTests();
}

// Picks the figures out of the "Page size:" line of pdfinfo, such as "595 x 842". Without such a
// line the whole output is returned, so that the failed comparison shows what the tool said.
QString PageSize(const std::string& pdf) {
  QProcess tool;
  tool.start("pdfinfo", {QString::fromStdString(pdf)});
  if (!tool.waitForFinished(20000)) return QString();
  const QString info = QString::fromLocal8Bit(tool.readAllStandardOutput());
  const auto match = QRegularExpression("Page size:\\s+([0-9.]+ x [0-9.]+)").match(info);
  return match.hasMatch() ? match.captured(1) : info;
}

// A landscape run turns the PDF file's pages: no "Unable to set page
// orientation" question, and the page is wider than high with more columns'
// room and fewer rows.
TEST(PdfPrinterTest, ALandscapeRunPrintsLandscapePages) {
  pm::platform::ui::InstallQtGdi();
  pm::resulttable::ResetForTests();
  pm::reportnav::ResetBrowserStateForTests();
  const auto folder = pm::test::TempDir() / "data";
  std::filesystem::create_directories(folder);
  pm::reportnav::BrowserApp().SetDataFolder(folder.string());
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  // If a question did come up it would be answered with Cancel, and its text would fail the check
  // on the recorded calls below.
  box->Answer(IDCANCEL);
  const HRTM table = rtm_create("Orders", 16, 1);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  for (int i = 1; i <= 80; ++i) {
    const std::string name = "row" + std::to_string(i);
    rtm_row_set(table, rtm_row_add(table), 0, RtmValue::Text(name.c_str()));
  }
  auto* report = new CReport(nullptr, new CReportRowSet(table));
  report->SetTitle("Open orders");
  // Prints the shared report with a printer and a job of its own per call, and returns the number
  // of pages or -1 when a step fails.
  const auto print = [&](const std::string& pdf, bool landscape) {
    pm::platform::ScopedService<pm::platform::PrintingService> printing(
        std::make_shared<PdfPrinter>(pdf, 150));
    CPrintJob job(report, nullptr);
    if (!job.CreateDeviceObjects()) return -1;
    job.SetOption(kOptLandscape, landscape);
    // The device objects are requested again because the orientation changed after the first
    // request, and the layout has to work with the turned page.
    if (!job.CreateDeviceObjects() || !job.LayoutPages(kOptTabular) || !job.Paginate()) return -1;
    if (job.StartOutput(1) != 1) return -1;
    return job.PageNumber();
  };
  const std::string portrait = (pm::test::TempDir() / "portrait.pdf").string();
  const std::string landscape = (pm::test::TempDir() / "landscape.pdf").string();
  const int portraitPages = print(portrait, false);
  const int landscapePages = print(landscape, true);
  // No orientation question; a run into a file ends by naming the file.
  for (const auto& call : box->Calls())
    EXPECT_EQ(call.text.rfind("The pages were printed to the file '", 0), 0u) << call.text;
  // A4 in points: 210 mm / 25.4 * 72 is 595.3 and 297 mm is 841.9, which shows as 595 x 842.
  EXPECT_EQ(PageSize(portrait), "595 x 842");
  EXPECT_EQ(PageSize(landscape), "842 x 595");
  // The same 80 rows need more pages because a landscape page is lower and holds fewer of them.
  EXPECT_GT(landscapePages, portraitPages);
  EXPECT_TRUE(PageText(landscape, 2).contains("row"));
  delete report;
  pm::reportnav::CMessage::ResetRingForTests();
  pm::reportnav::ResetBrowserStateForTests();
  pm::resulttable::ResetForTests();
}

// A print is a finished file as soon as its document ends, while the job
// (kept by the frame for the next print) still holds its context; the next
// print of the same job makes the file again.
TEST(PdfPrinterTest, EachPrintIsAFinishedFileWhileTheJobLives) {
  pm::platform::ui::InstallQtGdi();
  pm::resulttable::ResetForTests();
  pm::reportnav::ResetBrowserStateForTests();
  const auto folder = pm::test::TempDir() / "data";
  std::filesystem::create_directories(folder);
  pm::reportnav::BrowserApp().SetDataFolder(folder.string());
  const std::string pdf = (pm::test::TempDir() / "kept.pdf").string();
  pm::platform::ScopedService<pm::platform::PrintingService> printing(
      std::make_shared<PdfPrinter>(pdf, 150));
  const HRTM table = rtm_create("Orders", 16, 1);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  rtm_row_set(table, rtm_row_add(table), 0, RtmValue::Text("first"));
  auto* report = new CReport(nullptr, new CReportRowSet(table));
  report->SetTitle("Open orders");
  {
    CPrintJob job(report, nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    ASSERT_TRUE(job.LayoutPages(kOptTabular));
    ASSERT_TRUE(job.Paginate());
    ASSERT_EQ(job.StartOutput(1), 1);
    // Read while the job is alive, so the text can't come from a file that is completed by the
    // job's destructor.
    EXPECT_TRUE(PageText(pdf, 1).contains("first"))
        << "the file is written at the end of the print";
    rtm_row_set(table, rtm_row_add(table), 0, RtmValue::Text("second"));
    // The new row is not in the earlier layout, so layout and pagination run again, while the
    // device objects of the first print are kept.
    ASSERT_TRUE(job.LayoutPages(kOptTabular));
    ASSERT_TRUE(job.Paginate());
    ASSERT_EQ(job.StartOutput(1), 1);
    const QString again = PageText(pdf, 1);
    EXPECT_TRUE(again.contains("second")) << again.toStdString();
    // Two short rows fit on one page, so text on a page 2 could come only from the earlier print
    // being left in the file.
    EXPECT_TRUE(PageText(pdf, 2).trimmed().isEmpty()) << "one print per file, not appended";
  }
  delete report;
  pm::reportnav::CMessage::ResetRingForTests();
  pm::reportnav::ResetBrowserStateForTests();
  pm::resulttable::ResetForTests();
}

}  // namespace
