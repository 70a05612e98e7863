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

QString PageText(const std::string& pdf, int page) {
  QProcess tool;
  tool.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout",
                           QString::fromStdString(pdf), "-"});
  if (!tool.waitForFinished(20000)) return QString();
  return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

TEST(PdfPrinterTest, TemplatesAndRowsAreOnTheirPagesOfThePdfFile) {
  pm::platform::ui::InstallQtGdi();
  pm::resulttable::ResetForTests();
  pm::reportnav::ResetBrowserStateForTests();
  const auto folder = pm::test::TempDir() / "data";
  std::filesystem::create_directories(folder);
  pm::reportnav::BrowserApp().SetDataFolder(folder.string());
  const std::string pdf = (pm::test::TempDir() / "rows.pdf").string();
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
    CPrintJob job(report, nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    job.SetProfileValue(kProfilePageNoTemplate, RtmValue::Text("Page %PageNo"));
    ASSERT_TRUE(job.LayoutPages(kOptTabular));
    ASSERT_TRUE(job.Paginate());
    ASSERT_EQ(job.StartOutput(1), 1);
    ASSERT_GE(job.PageNumber(), 2);
  }
  const QString first = PageText(pdf, 1);
  const QString second = PageText(pdf, 2);
  EXPECT_TRUE(first.contains("Open orders")) << first.toStdString();
  EXPECT_TRUE(first.contains("Page 1"));
  EXPECT_TRUE(first.contains("Rows 1 to "));
  EXPECT_TRUE(first.contains("row1 "));
  EXPECT_TRUE(second.contains("Page 2"));
  EXPECT_FALSE(second.contains("Rows 1 to "));
  EXPECT_TRUE(second.contains("Name"));  // the headings start every page
  // The first row of page 2 is the one after the last of page 1.
  const int at = first.indexOf("Rows 1 to ");
  const int last = first.mid(at + 10).split(QRegularExpression("\\s")).front().toInt();
  ASSERT_GT(last, 0);
  EXPECT_TRUE(second.contains("Rows " + QString::number(last + 1) + " to "));
  EXPECT_TRUE(second.contains("row" + QString::number(last + 1) + " "));
  delete report;
  pm::reportnav::CMessage::ResetRingForTests();
  pm::reportnav::ResetBrowserStateForTests();
  pm::resulttable::ResetForTests();
}

}  // namespace
