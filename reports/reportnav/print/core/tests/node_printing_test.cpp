// Printing and previewing an output node's result: the node keeps one job
// between runs, a failed job is given up, the frame shows the preview, and
// a released job is deleted.
#include "reports/reportnav/print/core/node_printing.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"

namespace print_test {
namespace {

using pm::reportnav::COutputBrowseNode;

class NodePrintingTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    InstallNodePrinting();
    previous_ = &PrintWindows();
  }
  void TearDown() override {
    SetPrintWindowHost(previous_);
    PrintTest::TearDown();
  }
  int Documents(COutputBrowseNode& node) {
    auto* job = static_cast<CPrintJob*>(node.GetPrintJob());
    pm::platform::VirtualPrinterCounts counts;
    if (job == nullptr || !pm::platform::VirtualPrinterCountsOf(job->PrinterContext(), counts))
      return -1;
    return counts.documents;
  }
  PrintWindowHost* previous_ = nullptr;
};

TEST_F(NodePrintingTest, PrintKeepsOneJobAndThePreviewGoesToTheFrame) {
  CReport* report = MakeReport(MakeTable({"Name"}, {{"a"}, {"b"}}));
  auto node = std::make_unique<COutputBrowseNode>(report);

  ASSERT_EQ(node->Print(), 1);
  auto* job = static_cast<CPrintJob*>(node->GetPrintJob());
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(Documents(*node), 1);
  // The second print runs the same job again.
  EXPECT_EQ(node->Print(), 1);
  EXPECT_EQ(node->GetPrintJob(), job);
  EXPECT_EQ(Documents(*node), 2);

  // Without a frame nothing is shown: 0, the job stays.
  EXPECT_EQ(node->PrintPreview(), 0);
  EXPECT_EQ(node->GetPrintJob(), job);
  // The frame's preview keeps each job it shows.
  struct Preview final : NoPrintWindows {
    std::vector<CPrintJob*> shown;
    bool showPreview(CPrintJob* j) override {
      shown.push_back(j);
      return true;
    }
  } preview;
  SetPrintWindowHost(&preview);
  EXPECT_EQ(node->PrintPreview(), 1);
  ASSERT_EQ(preview.shown.size(), 1u);
  EXPECT_EQ(preview.shown[0], job);
  EXPECT_TRUE(job->State() & kStatePaginated);

  // A released job is deleted (the sanitizer sees a leak otherwise); the
  // preview then makes a new one and keeps it.
  node->ReleasePrintJob();
  EXPECT_EQ(node->GetPrintJob(), nullptr);
  EXPECT_EQ(node->PrintPreview(), 1);
  EXPECT_NE(node->GetPrintJob(), nullptr);
  EXPECT_EQ(preview.shown.size(), 2u);
}

TEST_F(NodePrintingTest, AJobWithoutDeviceObjectsIsGivenUp) {
  CReport* report = MakeReport(MakeTable({"Name"}, {{"a"}}));
  auto node = std::make_unique<COutputBrowseNode>(report);
  Printer().Setup().contextFails = true;
  EXPECT_EQ(node->Print(), 0);
  EXPECT_EQ(node->GetPrintJob(), nullptr);
  EXPECT_EQ(node->PrintPreview(), 0);
  EXPECT_EQ(node->GetPrintJob(), nullptr);

  // A kept job whose device objects fail at the preview is released.
  Printer().Setup().contextFails = false;
  ASSERT_EQ(node->Print(), 1);
  ASSERT_NE(node->GetPrintJob(), nullptr);
  Printer().Setup().contextFails = true;
  EXPECT_EQ(node->PrintPreview(), 0);
  EXPECT_EQ(node->GetPrintJob(), nullptr);
  // A node without a result prints nothing.
  COutputBrowseNode empty(nullptr);
  EXPECT_EQ(empty.Print(), 0);
  EXPECT_EQ(empty.PrintPreview(), 0);
}

}  // namespace
}  // namespace print_test
