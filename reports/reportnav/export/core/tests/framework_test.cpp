// The export framework: registration, the event dispatch and its states,
// file names, the two media and the clipboard block.
#include <filesystem>
#include <fstream>

#include "platform/core/messages.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace export_test {
namespace {

using namespace pm::reportnav;

KWBRRC g_lastCode = 0;
KWBRRC First(unsigned code, void*, void*, void*) {
  g_lastCode = static_cast<KWBRRC>(code);
  return 1;
}
KWBRRC Second(unsigned, void*, void*, void*) { return 2; }

class FrameworkTest : public print_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    InstallExportTargets();
    previous_ = SetExportWindowHost(&saveTo_);
  }
  void TearDown() override {
    DeleteExportTargets();
    SetExportWindowHost(previous_);
    PrintTest::TearDown();
  }
  // The save dialog answers the path set here; none: it is cancelled.
  struct SaveTo final : NoExportWindows {
    std::string path;
    bool chooseSaveFile(const std::string&, const std::string&, const std::string&,
                        std::string& out) override {
      if (path.empty()) return false;
      out = path;
      return true;
    }
  } saveTo_;
  ExportWindowHost* previous_ = nullptr;
};

TEST_F(FrameworkTest, RegistrationNeedsTheFrameAndKeepsTheFirstCallback) {
  EXPECT_EQ(RegisterExportTarget("Host", &First), 0);
  EXPECT_EQ(FindExportTarget("Host"), nullptr);
  Browser().frame = true;
  EXPECT_EQ(RegisterExportTarget("Host", &First), 1);
  EXPECT_EQ(RegisterExportTarget("Host", &Second), 1);
  ASSERT_EQ(ExportTargets().size(), 1u);
  CExportTarget* host = FindExportTarget("Host");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->SendEvent(4, 0, 0, 0), 1);
  EXPECT_EQ(g_lastCode, 4);
  EXPECT_EQ(FindExportTarget("host"), nullptr);  // names compare exactly
  Browser().frame = false;
}

TEST_F(FrameworkTest, BuiltInTargetsInOrderAndUnsupportedCodes) {
  CreateExportTargets(0);
  std::vector<std::string> names;
  for (CExportTarget* t : ExportTargets()) names.push_back(t->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"HTML", "DDE", "CSV", "Fextel", "BRS File"}));
  CreateExportTargets(0);  // made once
  EXPECT_EQ(ExportTargets().size(), 5u);
  for (CExportTarget* t : ExportTargets()) {
    for (int code : {0, 7, 8, 19, 40, -1, 1000}) {
      EXPECT_EQ(t->SendEvent(code, 0, 0, 0), KWBR_NOT_SUPPORTED) << t->Name() << " " << code;
    }
    EXPECT_FALSE(t->IsEventSupported(7));
    EXPECT_TRUE(t->IsEventSupported(9));
  }
}

TEST_F(FrameworkTest, FileNameBaseAndRepeatedCellState) {
  EXPECT_EQ(FileNameBase("Sales by Region/2024"), "Sales_by_Region_2024");
  EXPECT_EQ(FileNameBase("a\xe9-b_c"), "a\xe9_b_c");
  EXPECT_EQ(FileNameBase(""), "");
  CCsvTarget target;
  target.SendEvent(9, 1, 1, 0);
  target.SendEvent(20, 2, 0, 0);
  EXPECT_TRUE(target.IsInState(kInRepeatedCell));
  EXPECT_TRUE(target.IsInState(kInCell));
  target.SendEvent(21, 0, 0, 0);
  EXPECT_FALSE(target.IsInState(kInRepeatedCell));
  EXPECT_FALSE(target.IsInState(kInCell));
  EXPECT_TRUE(target.IsInState(kInTable));
  target.PopState(99);  // a state not on the stack empties it
  EXPECT_FALSE(target.IsInState(kInTable));
}

TEST_F(FrameworkTest, PiecesOnTheClipboardAndInAFile) {
  CCsvTarget csv;
  csv.SetToClipboard();
  csv.WriteText("a");
  csv.WriteText("b");
  csv.NewLine();
  csv.WriteText("c");
  EXPECT_EQ(std::string(csv.ClipboardBlock().data(), csv.ClipboardUsed()), "a,b\r\nc");
  // An HTML page on the clipboard gets no commas between its pieces.
  CHtmlTarget html;
  html.SetToClipboard();
  html.WriteText("a");
  html.WriteText("b");
  EXPECT_EQ(std::string(html.ClipboardBlock().data(), html.ClipboardUsed()), "ab");

  const auto path = std::filesystem::path(pm::test::TempDir()) / "pieces.txt";
  saveTo_.path = path.string();
  CCsvTarget file;
  file.SetToFile();
  ASSERT_TRUE(file.OpenOutputFile());
  file.SetIndentLevel(2);
  file.WriteText("a");
  file.WriteText("b");
  file.NewLine();
  file.WriteText("c");
  EXPECT_FALSE(std::filesystem::exists(path));  // written beside it until the end
  EXPECT_EQ(file.EndExport(), KWBR_OK);
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "      ab\r\n      c");
}

TEST_F(FrameworkTest, AFullClipboardBlockStillEndsWithZero) {
  CCsvTarget csv;
  csv.SetToClipboard();
  // The first piece makes a block of 1024; 1023 bytes fill it to one free byte.
  csv.WriteText(std::string(1000, 'x'));
  ASSERT_EQ(csv.ClipboardBlock().size(), 1024u);
  csv.WriteText(std::string(22, 'y'));  // with its comma: 1023 used
  EXPECT_EQ(csv.ClipboardUsed(), 1023u);
  csv.WriteText("z");  // no room for the zero: the block grows
  EXPECT_GT(csv.ClipboardBlock().size(), csv.ClipboardUsed());
  EXPECT_EQ(csv.ClipboardBlock()[csv.ClipboardUsed()], '\0');

  // With a frame window the text goes on the clipboard at the end.
  const HWND frame =
      pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  // The frame is a window of its own (for the test only).
  struct WindowFrame final : NoFolderFrame {
    HWND window = nullptr;
    HWND frameWindow() override { return window; }
  } windowFrame;
  windowFrame.window = frame;
  struct Installed {
    FolderFrameHost* before;
    ~Installed() { SetFolderFrameHost(before); }
  } installed{SetFolderFrameHost(&windowFrame)};
  Browser().frame = true;
  csv.EndExport();
  std::string text;
  ASSERT_TRUE(OpenClipboard(frame));
  EXPECT_TRUE(pm::platform::GetClipboardText(text));
  CloseClipboard();
  EXPECT_EQ(text.size(), 1025u);
  EXPECT_EQ(text.back(), 'z');
  Browser().frame = false;
  pm::platform::UnregisterWindow(frame);
}

TEST_F(FrameworkTest, CancelledDialogAndUnopenableFile) {
  CCsvTarget csv;
  csv.SetToFile();
  EXPECT_EQ(csv.SendEvent(1, 0, 0, reinterpret_cast<LONG_PTR>("t")), KWBR_FAILED);
  EXPECT_TRUE(Shown().empty());
  saveTo_.path = "/no/such/folder/x.csv";
  Box().Answer(IDOK);
  EXPECT_EQ(csv.SendEvent(1, 0, 0, reinterpret_cast<LONG_PTR>("t")), KWBR_FAILED);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Error opening /no/such/folder/x.csv"}));
}

}  // namespace
}  // namespace export_test
