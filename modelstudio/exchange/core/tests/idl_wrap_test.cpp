// The word wraps on the fixed-metric frame context (8 units a character,
// 16 high, allowance 1), and the shell's calls that the exchange subsystem
// fills at start-up.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/exchange/core/exchange_install.h"
#include "modelstudio/exchange/core/tests/idl_fixture.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/model_files.h"

namespace {

using pm::test::IdlTest;

// Wraps short texts in rectangles of known width and compares the joined lines and the reported
// height, first through the wrap functions and then through the shell's hosts. InstallExchange
// replaces hosts shared by the whole process, so the destructor puts the defaults back for later
// tests.
class IdlWrapTest : public IdlTest {
 protected:
  IdlWrapTest() { NewModel(); }
  ~IdlWrapTest() override {
    pm::shell::ResetModelFiles();
    pm::shell::ResetBoxRecordHosts();
  }
  static std::string Take(char* t) {
    std::string s = t ? t : "(null)";
    farzfree(t);
    return s;
  }
  std::string Wrap(const char* text, int width, int flag = 0, int* height = nullptr) {
    // Starts at 100, so a wrap that took the right edge for the width would break too late.
    const RECT r{100, 0, 100 + width, 50};
    // An impossible height shows up if the wrap does not set it.
    int h = -1;
    std::string s = Take(wrap_text_cr(0, &r, text, &h, flag));
    if (height) *height = h;
    return s;
  }
  std::string Label(const char* text, int width, int* height = nullptr) {
    const RECT r{0, 0, width, 16};
    int h = -1;
    std::string s = Take(wrap_label_text(0, &r, text, &h));
    if (height) *height = h;
    return s;
  }
};

TEST_F(IdlWrapTest, WrapTextCrBreaksGreedilyAtBlanks) {
  // At 8 units a character, "aaa bbb" takes 56 and fits 60, while adding " ccc" makes 88 and
  // forces a break.
  const struct {
    const char* name;
    const char* text;
    int width;
    int flag;
    const char* wrapped;
  } cases[] = {
      {"narrower text comes back as it is", "abc", 100, 0, "abc"},
      {"empty text gives null", "", 100, 0, "(null)"},
      {"null text gives null", nullptr, 100, 0, "(null)"},
      {"break at the last blank that fits", "aaa bbb ccc", 60, 0, "aaa bbb<CR>ccc"},
      {"a wider word stands alone", "a verylongword b", 40, 0, "a<CR>verylongword<CR>b"},
      {"a wider single word is not split", "verylongword", 40, 0, "verylongword"},
      {"leading blanks are dropped", "   aaa   bbb", 40, 0, "aaa<CR>bbb"},
      {"flag 1 joins with CR LF", "aaa bbb", 40, 1, "aaa\r\nbbb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int height = 0;
    EXPECT_EQ(Wrap(c.text, c.width, c.flag, &height), c.wrapped);
    // The height is that of one line even for three-line and null results.
    EXPECT_EQ(height, 16);
  }
  EXPECT_EQ(g_fudge, 1);
  EXPECT_EQ(text_line_height(0), 16);
}

TEST_F(IdlWrapTest, LabelWrapKeepsOneLineNamesAndEndsWithoutAJoin) {
  int height = 0;
  EXPECT_EQ(Label("Orders", 80, &height), "Orders");
  EXPECT_EQ(height, 16);
  // "Raw material" needs 96 units and "material orders" 120, so each word gets its own line at 80.
  EXPECT_EQ(Label("Raw material orders", 80), "Raw<CR>material<CR>orders");
  EXPECT_EQ(Label("Raw material  ", 80), "Raw<CR>material");
  EXPECT_EQ(Label("", 80), "(null)");
  EXPECT_EQ(Label(nullptr, 80), "(null)");
}

// The program's start-up fills the Save As writer of ".idl" and both box
// wraps; Save As of an ".idl" name then writes the interchange text.
TEST_F(IdlWrapTest, InstallFillsTheShellsWriterAndWraps) {
  pm::exchange::InstallExchange();
  // A null cast means the placeholder writer has been replaced.
  EXPECT_EQ(dynamic_cast<pm::shell::NoIdlFileWriter*>(&pm::shell::CurrentIdlFileWriterHost()),
            nullptr);
  const RECT r{0, 0, 40, 20};
  int height = 0;
  EXPECT_EQ(Take(pm::shell::CurrentBoxTextWrapHost().wrapTextCr(nullptr, &r, "aaa bbb", &height)),
            "aaa\r\nbbb");
  EXPECT_EQ(height, 16);
  pm::shell::BoxTextWrapHost& box = pm::shell::CurrentBoxTextWrapHost();
  ASSERT_EQ(dynamic_cast<pm::shell::NoBoxTextWrap*>(&box), nullptr);
  // The box is 40 wide, from 10 to 50, and "aaa bbb" needs 56, so it breaks once.
  const int rect[4] = {10, 10, 50, 40};
  EXPECT_EQ(Take(box.wrapTextToBox("aaa bbb", rect, 0)), "aaa\r\nbbb");

  OrdersAndParts();
  const std::string path = Path("saved.idl");
  EXPECT_EQ(pm::shell::SaveModelAsChosen(m_, path), 1);
  // Searching backwards from position 0 can match just the start of the file.
  EXPECT_EQ(pm::test::ReadFile(path).rfind("KIT ;\r\n  IDL VERSION 1.2.8 ;\r\n", 0), 0u);
}

}  // namespace
