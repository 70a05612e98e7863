// The print dialog run by a user: the result set it opens on, the copies,
// page-range and repeat-column checks, the presentation stored, and the job
// handed to the node.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/print/core/node_printing.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/print/dialogs/print_commands.h"
#include "reports/reportnav/print/dialogs/print_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::print;
using CReport = pm::reportnav::report::CReport;

// Runs the print dialog with clicks and typed text, mostly through Run, which performs the steps
// inside the dialog's modal loop. Controls are checked during the steps, and the job held by the
// node is checked once the dialog has ended. A message box must have its answer set before the
// click that raises it; the texts shown are compared afterwards. The printer and progress tests
// handle the driver themselves and also read the virtual printer's counts, which tell what was
// really output.
class PrintDialogTest : public print_test::PrintTest {
 protected:
  // The folders must exist before Output attaches a node. The print commands are not installed
  // here; the progress test does that itself.
  void SetUp() override {
    PrintTest::SetUp();
    pm::platform::JoinResourceChain(BrowserModule());
    InstallNodePrinting();
    CreateSystemFolders();
  }
  // Reverse order of SetUp, with the base fixture last.
  void TearDown() override {
    DestroySystemFolders();
    pm::platform::LeaveResourceChain(BrowserModule());
    PrintTest::TearDown();
  }
  // An executed result under "Display" with the columns and rows.
  COutputBrowseNode* Output(const char* name, int rows, int columns = 3) {
    // Holds four headings, cut to the number asked for. More than four columns would add null
    // headings, so callers stay within that.
    std::vector<const char*> heads = {"Name", "City", "Amount", "Note"};
    heads.resize(columns);
    std::vector<std::vector<const char*>> data(rows, std::vector<const char*>(columns, "x"));
    HRTM table = MakeTable(heads, data);
    rtm_rename(table, name);
    auto* node = new COutputBrowseNode(MakeReport(table));
    node->AttachToParent(Folders().display, kAttachLast);
    return node;
  }
  static void Type(CDialog& d, int id, const char* text) { d.SetDlgItemText(id, text); }
  // A click near the left edge: radio buttons take clicks on their mark
  // and text only.
  static void Click(CDialog& d, int id) {
    QWidget* w = d.GetDlgItem(id)->GetWidget();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  }
  static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // Runs the dialog with the steps; answers its end code.
  int Run(CPrintDlg& dlg, const std::function<void()>& steps) {
    // The driver does not look at which dialog it is given, so steps that open a second dialog
    // would run again for it. Such a test needs a driver of its own.
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) { steps(); });
    const int result = dlg.DoModal();
    // The driver refers to `steps`, which is gone after the return, so the previous one is put
    // back first.
    pm::platform::ui::SetDialogDriver(previous);
    return result;
  }
};

// Each invalid entry is tried and then put right, so that the next OK gets past that check and
// reaches the following one.
TEST_F(PrintDialogTest, OpensOnTheStartNodeAndChecksCopiesPagesAndRepeatColumns) {
  COutputBrowseNode* first = Output("First", 200);
  COutputBrowseNode* second = Output("Second", 5);
  CPrintDlg dlg(nullptr, second);
  std::vector<std::string> boxes;
  const int result = Run(dlg, [&] {
    auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PRINT_RESULT_SET));
    ASSERT_EQ(list->GetCount(), 2);
    // The dialog opens on the node passed in, although another result was added before it.
    EXPECT_EQ(dlg.CurrentNode(), second);
    EXPECT_TRUE(Enabled(dlg, IDOK));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_PRINT_TABULAR));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_PRINT_ALL));
    EXPECT_FALSE(Enabled(dlg, IDC_PRINT_FROM));
    // With a single copy there is nothing to collate; typing 1000 below enables it.
    EXPECT_FALSE(Enabled(dlg, IDC_PRINT_COLLATE));
    EXPECT_FALSE(Enabled(dlg, IDC_PRINT_SELECTION));
    EXPECT_NE(dlg.GetDlgItemText(IDC_PRINT_PRINTER), "");
    dlg.GetWidget()->grab().save("/tmp/print_dialog_open.png");
    // Choosing the other result set makes it the dialog's.
    list->Choose(list->GetCurSel() == 0 ? 1 : 0);
    EXPECT_EQ(dlg.CurrentNode(), first);
    // Copies: 1001 and 0 are refused (the box shows, the dialog stays).
    Type(dlg, IDC_PRINT_COPIES, "1001");
    // The box is modal and appears inside the click on OK, so its answer has to be waiting.
    Box().Answer(IDOK);
    Click(dlg, IDOK);
    Type(dlg, IDC_PRINT_COPIES, "0");
    Box().Answer(IDOK);
    Click(dlg, IDOK);
    // Typed only to see Collate light up; OK is not clicked with this number.
    Type(dlg, IDC_PRINT_COPIES, "1000");
    EXPECT_TRUE(Enabled(dlg, IDC_PRINT_COLLATE));
    Type(dlg, IDC_PRINT_COPIES, "1");
    // Repeat columns equal to the column count: 6202.
    Type(dlg, IDC_PRINT_REPEAT, "3");
    // The result has three columns, so repeating three would leave none to vary from part to part.
    Box().Answer(IDOK);
    Click(dlg, IDOK);
    // A blank count is accepted, which lets the page-range checks below be reached.
    Type(dlg, IDC_PRINT_REPEAT, "");
    // Pages: To below From, then To 1000: 6173 each.
    Click(dlg, IDC_PRINT_PAGES);
    EXPECT_TRUE(Enabled(dlg, IDC_PRINT_FROM));
    Type(dlg, IDC_PRINT_FROM, "3");
    Type(dlg, IDC_PRINT_TO, "2");
    Box().Answer(IDOK);
    Click(dlg, IDOK);
    Type(dlg, IDC_PRINT_FROM, "");
    Type(dlg, IDC_PRINT_TO, "1000");
    Box().Answer(IDOK);
    Click(dlg, IDOK);
    // Wrap with master-detail stores no wrap bit.
    Click(dlg, IDC_PRINT_WRAP);
    Click(dlg, IDC_PRINT_MASTER_DETAIL);
    EXPECT_FALSE(Enabled(dlg, IDC_PRINT_WRAP));
    // Going through master-detail only disables the wrap box and does not clear it: back in
    // tabular, the job is stored with kOptWrapParts.
    Click(dlg, IDC_PRINT_TABULAR);
    Type(dlg, IDC_PRINT_FROM, "2");
    Type(dlg, IDC_PRINT_TO, "3");
    dlg.GetWidget()->grab().save("/tmp/print_dialog_pages.png");
    // No answer is set up this time, because pages 2 to 3 should pass without a box.
    Click(dlg, IDOK);
  });
  boxes = Shown();
  EXPECT_EQ(result, IDOK);
  // Five refusals in the order they were provoked: two for copies, one for repeat columns, two for
  // pages.
  const std::vector<std::string> expected = {
      "The number of copies is invalid", "The number of copies is invalid",
      "Invalid value for repeat columns", "The page range is invalid", "The page range is invalid"};
  // Sizes are asserted before the loop because it indexes both lists together.
  ASSERT_EQ(boxes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(boxes[i].find(expected[i]), std::string::npos) << boxes[i];
  // The job belongs to the node chosen in the list, not to the one the dialog was opened with.
  auto* job = static_cast<CPrintJob*>(first->GetPrintJob());
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job, dlg.Job());
  EXPECT_EQ(job->FirstPage(), 2);
  EXPECT_EQ(job->LastPage(), 3);
  EXPECT_EQ(job->Copies(), 1);
  EXPECT_TRUE(job->Options() & kOptTabular);
  EXPECT_TRUE(job->Options() & kOptWrapParts);
  EXPECT_FALSE(job->Options() & kOptMasterDetail);
  EXPECT_FALSE(dlg.PreviewRequested());
}

// A result exists in the folder, yet without a start node the dialog does not pick it by itself.
TEST_F(PrintDialogTest, WithoutAResultNothingIsSelectedAndOkDoesNothing) {
  Output("Only", 3);
  CPrintDlg dlg(nullptr, nullptr);
  const int result = Run(dlg, [&] {
    EXPECT_EQ(dlg.CurrentNode(), nullptr);
    EXPECT_FALSE(Enabled(dlg, IDOK));
    EXPECT_FALSE(Enabled(dlg, IDC_PRINT_PREVIEW));
    // Called directly, since the disabled button takes no click. It must neither make a job nor
    // end the dialog, so that Cancel below still gives the result.
    dlg.OnOK();
    EXPECT_EQ(dlg.Job(), nullptr);
    Click(dlg, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

// Checks that the wrap choice is masked by the presentation and not lost, then that a second
// dialog starts from the stored job.
TEST_F(PrintDialogTest, MasterDetailWithWrapStoresNoWrapAndPreviewIsRequested) {
  COutputBrowseNode* node = Output("Orders", 20);
  CPrintDlg dlg(nullptr, node);
  const int result = Run(dlg, [&] {
    Click(dlg, IDC_PRINT_WRAP);
    Click(dlg, IDC_PRINT_INDENTED);
    // The mask keeps just the two bits in question, so this demands indented set and wrap clear at
    // once.
    EXPECT_EQ(dlg.CurrentOptions() & (kOptWrapParts | kOptIndented), kOptIndented);
    Click(dlg, IDC_PRINT_TABULAR);
    EXPECT_TRUE(dlg.CurrentOptions() & kOptWrapParts);
    Type(dlg, IDC_PRINT_COPIES, "3");
    // Preview also ends with IDOK; PreviewRequested tells it from a plain OK.
    Click(dlg, IDC_PRINT_PREVIEW);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(dlg.PreviewRequested());
  auto* job = static_cast<CPrintJob*>(node->GetPrintJob());
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->Copies(), 3);
  // Opened again after a run with 3 copies: 1 prints one.
  CPrintDlg again(nullptr, node);
  Run(again, [&] {
    // The copies come from the job the node kept from the first run.
    EXPECT_EQ(again.GetDlgItemText(IDC_PRINT_COPIES), "3");
    Type(again, IDC_PRINT_COPIES, "1");
    Click(again, IDOK);
  });
  // Read through the pointer taken before the second dialog, so it counts on that dialog updating
  // the node's job in place.
  EXPECT_EQ(job->Copies(), 1);
}

// "&Printer..." runs the platform's printer set-up dialog; what it chose
// (here landscape) becomes the job's printer, and OK prints on it.
TEST_F(PrintDialogTest, ThePrinterChosenWithPrinterButtonPrintsTheJob) {
  COutputBrowseNode* node = Output("Orders", 20);
  CPrintDlg dlg(nullptr, node);
  // The first driver call is the print dialog, the second the set-up dialog opened from it.
  int depth = 0;
  bool setupShown = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (depth++ > 0) {
      // The platform's set-up dialog: landscape chosen, then OK.
      auto* setup = qobject_cast<QPrintDialog*>(&d);
      // The cast gives null for another kind of dialog, so this also shows that the platform's
      // printer dialog was the one opened.
      ASSERT_NE(setup, nullptr);
      setupShown = true;
      setup->printer()->setPageOrientation(QPageLayout::Landscape);
      setup->accept();
      return;
    }
    // Returns after the nested dialog has been accepted, so the lines below already see the new
    // printer.
    Click(dlg, IDC_PRINT_CHOOSE_PRINTER);
    auto* job = dlg.Job();
    ASSERT_NE(job, nullptr);
    // Landscape has to arrive in three places: the printer's mode, the job's options and the
    // device context that will be drawn on.
    EXPECT_EQ(job->Printer().mode.orientation, pm::platform::DMORIENT_LANDSCAPE);
    EXPECT_NE(job->Options() & kOptLandscape, 0u);
    pm::platform::VirtualPrinterCounts counts;
    ASSERT_TRUE(pm::platform::VirtualPrinterCountsOf(job->DeviceContext(), counts));
    EXPECT_TRUE(counts.landscape);
    EXPECT_FALSE(dlg.GetDlgItemText(IDC_PRINT_PRINTER).empty());
    Click(dlg, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  // No box is expected in this run; one that did appear is reported with its text.
  for (const std::string& text : Shown()) ADD_FAILURE() << "box: " << text;
  EXPECT_TRUE(setupShown);
  ASSERT_NE(dlg.CurrentNode(), nullptr);
  // The dialog only prepares the job. Printing happens here, and the counts below come from the
  // context of the job kept by the node.
  PrintNode(dlg.CurrentNode());
  auto* job = static_cast<CPrintJob*>(node->GetPrintJob());
  ASSERT_NE(job, nullptr);
  pm::platform::VirtualPrinterCounts counts;
  ASSERT_TRUE(pm::platform::VirtualPrinterCountsOf(job->DeviceContext(), counts));
  EXPECT_EQ(counts.documents, 1);
  EXPECT_GE(counts.pages, 1);
  EXPECT_TRUE(counts.landscape) << "printed on the printer as chosen";
}

// The output's pumps deliver the window system's events, as in the program.
struct QtPump : pm::platform::MessageLoop {
  // All three members pass the call on to `previous`, so it must be set before the pump is
  // installed.
  std::uint64_t Now() override { return previous->Now(); }
  void Wake() override { previous->Wake(); }
  bool Pump(int* exitCode) override {
    // Lets timers and clicks through while the output runs, which is how the watch below gets its
    // turn. The answer is still the previous loop's.
    QApplication::processEvents();
    return previous->Pump(exitCode);
  }
  std::shared_ptr<pm::platform::MessageLoop> previous;
};

// Prints enough rows for the run to be interrupted, and cancels it from a timer that fires while
// the output pumps messages.
TEST_F(PrintDialogTest, ProgressNamesThePrinterCountsPagesAndCancelStopsTheRun) {
  COutputBrowseNode* node = Output("Long", 3000);
  InstallPrintCommands();
  std::vector<std::string> texts;
  std::string caption;
  bool cancelled = false;
  auto pump = std::make_shared<QtPump>();
  // Taken before the new pump is installed; afterwards the current loop would be the pump itself,
  // and each call would recurse without end.
  pump->previous = pm::platform::CurrentMessageLoop();
  pm::platform::InstallMessageLoop(pump);
  // Watches the run from its own message pumps; Cancel once page 2 shows.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QDialog* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog != nullptr && dialog->isVisible())
        d = dialog;
    // Skips the ticks before the dialog is visible and those after the click on Cancel.
    if (d == nullptr || cancelled) return;
    std::vector<std::string> now;
    // Static texts show as rich text that keeps their blanks.
    for (QLabel* label : d->findChildren<QLabel*>())
      now.push_back(label->text().remove(QRegularExpression("<[^>]*>")).toStdString());
    if (std::find(now.begin(), now.end(), "2") == now.end()) return;
    // Copied now and compared after the run, when the dialog no longer exists.
    texts = now;
    caption = d->windowTitle().toStdString();
    d->grab().save("/tmp/print_progress.png");
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text() == "Cancel") QTest::mouseClick(b, Qt::LeftButton);
    cancelled = true;
  });
  // An interval of 0 fires whenever events are processed, so page 2 is noticed while it shows.
  watch.start(0);
  // No driver: the dialog runs as in the program, the watch clicks.
  auto driver = pm::platform::ui::SetDialogDriver(nullptr);
  // The answer is 1 even though the run is cancelled partway.
  EXPECT_EQ(PrintNode(node), 1);
  pm::platform::ui::SetDialogDriver(driver);
  watch.stop();
  // Done before the test returns, so that later tests do not run on this pump.
  pm::platform::InstallMessageLoop(pump->previous);
  // Without a cancel the texts would be empty and the checks below would say little about the
  // cause.
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(caption, "Printing");
  for (const char* expected : {"Printing:", "Printer:", "Virtual Printer", "Page:", "2"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  auto* job = static_cast<CPrintJob*>(node->GetPrintJob());
  ASSERT_NE(job, nullptr);
  // Fewer rows than the table holds means that Cancel stopped the output and not merely closed the
  // dialog.
  EXPECT_LT(job->RowsOutput(), 3000);
  // The cancelled document is aborted, not ended.
  pm::platform::VirtualPrinterCounts counts;
  ASSERT_TRUE(pm::platform::VirtualPrinterCountsOf(job->PrinterContext(), counts));
  EXPECT_EQ(counts.aborted, 1);
}

// Page 2, part 3 reads "2.3" when parts are numbered separately; with kOptWrapParts set the part
// is dropped and "2" remains.
TEST(PrintProgressText, PartsShowUnderSpanOnly) {
  EXPECT_EQ(ProgressPageText(2, 3, kOptTabular), "2.3");
  EXPECT_EQ(ProgressPageText(2, 3, kOptTabular | kOptWrapParts), "2");
}

}  // namespace
