// The report-writer data file byte for byte, its title and column cuts,
// the save through the chosen file with the old file kept when a write
// fails, and the report writer's start with separate arguments.
#include "modelstudio/reports/core/report_writer/report_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/profile.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/startup.h"

namespace {

namespace fs = std::filesystem;

// Takes numbers because a string built from a C literal would end at the first zero byte, and
// these files are full of them.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// A table of text columns (title, width, type) and rows of texts; an empty
// text is a null cell.
sRptTable* Table(std::initializer_list<std::tuple<const char*, int, int>> columns,
                 std::initializer_list<std::vector<const char*>> rows) {
  // Titles and cells are heap copies to match the owned-text column type. The caller gets the
  // table and must free it or hand it to a function that does.
  sRptTable* t = rpt_new_table();
  for (const auto& [title, width, type] : columns)
    rpt_add_column(t, kRptOwnedText, title ? pm::procdata::DupText(title) : nullptr, width, nullptr,
                   ' ', static_cast<BYTE>(type));
  for (const std::vector<const char*>& cells : rows) {
    sRptRow* row = rpt_add_row(t);
    for (size_t c = 0; c < cells.size(); ++c) {
      if (cells[c] && *cells[c])
        rpt_set_cell(row, static_cast<int>(c), RptText(pm::procdata::DupText(cells[c])));
    }
  }
  return t;
}

// What the save dialog was asked and what it shall answer; an empty answer plays the user's
// cancel.
struct Chosen {
  std::string extension, filter, name, folder, answer;
  int calls = 0;
};
// Global, so the fixture's constructor resets it and no test sees the answer or call count of an
// earlier one.
Chosen g_chosen;

// The named save dialog keeps what it was given and answers g_chosen.
class ChosenDialog final : public pm::reports::NoReportWindows {
 public:
  bool chooseNamedSaveFile(const char* ext, const char* filter, const char* name,
                           const std::string& folder, HWND, std::string* path) override {
    ++g_chosen.calls;
    g_chosen.extension = ext;
    g_chosen.filter = filter;
    g_chosen.name = name;
    g_chosen.folder = folder;
    *path = g_chosen.answer;
    return !g_chosen.answer.empty();
  }
};

// Puts scripted message boxes and the recording save dialog in place of real windows for each
// test, and takes the dialog out again at the end.
class ReportWriterTest : public pm::test::ShellModelTest {
 protected:
  ReportWriterTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    g_chosen = {};
    pm::reports::SetReportWindowHost(&dialog_);
  }
  // The destructor's body runs before the members go, so the host pointer is cleared while dialog_
  // still exists. The program key is removed so that a later test does not find this one's
  // program.
  ~ReportWriterTest() override {
    pm::reports::SetReportWindowHost(nullptr);
    WriteProfileString("Extensions", "KWD", nullptr);
  }
  // One "caption: text" entry per box shown, so a single comparison checks both.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& c : boxes_->Calls()) out.push_back(c.caption + ": " + c.text);
    return out;
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  ChosenDialog dialog_;
};

// The 80 bytes are the header 13 + 14, the column order 2 + 3 * 3 = 11, the definitions 5 + 6 + 5
// = 16, two offsets of 4 bytes, and two rows of 9. The title's length byte is 0x0E, 14, for 13
// characters and the null. Empty cells still take their two length bytes.
TEST_F(ReportWriterTest, TheSalesTableGivesItsEightyBytes) {
  sRptTable* t =
      Table({{"A", 24, 9}, {"BB", 32, 9}, {"C", 2, 9}}, {{"x", "yz", ""}, {"x", "", "zz"}});
  const std::string expected =
      Bytes({0x4B, 0x50, 0x5A, 0x4E, 0x00, 0x02, 0x03, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0E}) +
      "Sales (AS-IS)" + Bytes({0}) +
      Bytes({0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00}) +
      Bytes({0x18, 0x00, 0x09, 0x01, 0x41, 0x20, 0x00, 0x09, 0x02, 0x42, 0x42, 0x02, 0x00, 0x09,
             0x01, 0x43}) +
      Bytes({0, 0, 0, 0, 9, 0, 0, 0}) +
      Bytes({0x01, 0x00, 0x78, 0x02, 0x00, 0x79, 0x7A, 0x00, 0x00, 0x01, 0x00, 0x78, 0x00, 0x00,
             0x02, 0x00, 0x7A, 0x7A});
  const std::string bytes = kwd_file_bytes(t, kwd_title("Sales", false));
  EXPECT_EQ(bytes.size(), 80u);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(kwd_title("Sales", true), "Sales (TO-BE)");

  // A deleted row: the header counts, and the offsets cover, the rows written.
  sRptTable* gap = Table({{"A", 4, 9}}, {{"a"}, {"bb"}, {"c"}});
  rpt_delete_row(gap, 1);
  const std::string g = kwd_file_bytes(gap, "T");
  // The row count sits at byte 8, behind the tag and two 16-bit fields.
  EXPECT_EQ(g.substr(8, 4), Bytes({2, 0, 0, 0}));
  // header 2 + 13, order 5, definition 5, offsets 8, rows 3 + 3.
  ASSERT_EQ(g.size(), 15u + 5 + 5 + 8 + 6);
  // The second offset is 3, the size of row "a" with its length; the deleted "bb" leaves no hole.
  EXPECT_EQ(g.substr(25, 8), Bytes({0, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(g.substr(33), Bytes({1, 0}) + "a" + Bytes({1, 0}) + "c");

  // A column without a title writes nothing.
  sRptTable* untitled = Table({{"A", 4, 9}, {nullptr, 4, 9}}, {{"a", "b"}});
  // One untitled column is enough to empty the whole result, although the first column is
  // complete.
  EXPECT_EQ(kwd_file_bytes(untitled, "T"), "");
  rpt_free_table(t);
  rpt_free_table(gap);
  rpt_free_table(untitled);
}

TEST_F(ReportWriterTest, LongTitlesAndTextsAreCut) {
  const std::string name(300, 'n');
  const std::string title = kwd_title(name.c_str(), false);
  EXPECT_EQ(title.size(), 254u);
  // The name gives way, not the suffix: 254 - 8 = 246 characters of it remain.
  EXPECT_EQ(title, std::string(246, 'n') + " (AS-IS)");

  // The lengths lie on both sides of the 255-byte limit: 254 and 255 stay whole, 256 and 400 are
  // cut to 255.
  for (size_t length : {254u, 255u, 256u, 400u}) {
    const std::string column(length, 'c');
    sRptTable* t = Table({{column.c_str(), 10, 9}}, {});
    std::string got;
    int width = 0;
    int type = 0;
    ASSERT_EQ(kwd_column_info(&got, &width, &type, t, 0), 1);
    EXPECT_EQ(got.size(), std::min<size_t>(length, 255)) << length;
    EXPECT_EQ(width, 10);
    EXPECT_EQ(type, 9);
    rpt_free_table(t);
  }

  const std::string cell(70000, 'z');
  sRptTable* t = Table({{"A", 4, 9}}, {{cell.c_str()}});
  const std::string bytes = kwd_file_bytes(t, "T");
  // header 15, order 5, definition 5, offset 4, then the cell cut to 65533.
  EXPECT_EQ(bytes.substr(29, 2), Bytes({0xFD, 0xFF}));
  EXPECT_EQ(bytes.size(), 31u + 65533u);
  rpt_free_table(t);

  char text[] = "C:\\Fextel\\fextel.exe ^.kwd";
  cut_at_space(text);
  EXPECT_STREQ(text, "C:\\Fextel\\fextel.exe");
}

TEST_F(ReportWriterTest, TheFileIsChosenWrittenAndItsOldCopyKeptWhenAWriteFails) {
  sModel* m = NewModel();
  // The name is a heap text owned by the model, so the old one is freed before the copy takes its
  // place.
  farzfree(m->name);
  m->name = pm::procdata::DupText("Sales");
  const fs::path folder = pm::test::TempDir() / "kwd files";
  fs::create_directories(folder);
  // A folder that the chosen file does not lie in, so the test can tell the remembered folder
  // being proposed from the new one being stored.
  WriteDefaultSectProfileString("kwdpath", "/somewhere/kept");
  g_chosen.answer = (folder / "Report.kwd").string();

  // The name goes in bare and comes back as the full path, hence the MAX_PATH buffer.
  char name[MAX_PATH] = "XVACT003";
  sRptTable* t = Table({{"A", 24, 9}}, {{"x"}});
  EXPECT_EQ(write_kwd_file(t, nullptr, name), 1);
  EXPECT_EQ(g_chosen.extension, "KWD");
  EXPECT_EQ(g_chosen.filter, "Fextel Data (*.kwd)|*.kwd|");
  EXPECT_EQ(g_chosen.name, "XVACT003.kwd");
  EXPECT_EQ(g_chosen.folder, "/somewhere/kept");
  EXPECT_EQ(std::string(name), g_chosen.answer);
  EXPECT_EQ(GetDefaultSectProfileString("kwdpath", ""), folder.string());
  const std::string first = pm::test::ReadFile(g_chosen.answer);
  EXPECT_EQ(first.substr(0, 4), "KPZN");

  // A write that cannot complete (a file size limit in a child) answers 0
  // and the file keeps its old bytes; no temporary file stays.
  setenv("PM_KWD_TARGET", g_chosen.answer.c_str(), 1);
  std::string output;
  // The size limit holds for a whole process, so the failing write runs in a child and this test
  // can go on writing files.
  const int code =
      pm::test::RunTestInChild("ReportWriterTest.DISABLED_ChildWriteFails", 1000, &output);
  unsetenv("PM_KWD_TARGET");
  EXPECT_EQ(code, 0) << "the child's checks failed:\n" << output;
  EXPECT_EQ(pm::test::ReadFile(g_chosen.answer), first);
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
  // Comparing the full folder listing also catches a temporary file left behind under an unknown
  // name.
  EXPECT_EQ(left, std::vector<fs::path>{"Report.kwd"});

  // Cancelled: nothing written.
  g_chosen.answer.clear();
  // The table can be used again here because write_kwd_file, unlike rpt_write_kwd_report, does not
  // free it.
  EXPECT_EQ(write_kwd_file(t, nullptr, name), 0);
  rpt_free_table(t);
}

// Run by the test above in a child whose files may not grow beyond 1000 bytes.
TEST_F(ReportWriterTest, DISABLED_ChildWriteFails) {
  const char* target = std::getenv("PM_KWD_TARGET");
  ASSERT_NE(target, nullptr);
  NewModel();
  g_chosen.answer = target;
  // The 5000-byte cell alone exceeds the child's limit of 1000 bytes, so the write cannot
  // complete.
  sRptTable* big = Table({{"A", 24, 9}}, {{std::string(5000, 'q').c_str()}});
  char name[MAX_PATH] = "XVACT003";
  EXPECT_EQ(write_kwd_file(big, nullptr, name), 0);
  // The caller's name is still the bare one, since the chosen path is copied back only after a
  // successful write.
  EXPECT_STREQ(name, "XVACT003");
  rpt_free_table(big);
}

// The started program runs on its own, so its output is polled for: 500 waits of 10 ms, about five
// seconds, before the file is read regardless.
std::string WaitForFile(const fs::path& path) {
  for (int i = 0; i < 500 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return pm::test::ReadFile(path);
}

TEST_F(ReportWriterTest, TheReportWriterGetsTheFileAsOneArgument) {
#ifdef PM_ARGDUMP_PATH
  const fs::path folder = pm::test::TempDir() / "report writer";
  fs::create_directories(folder);
  // Blanks in both the folder and the program name, plus the " ^.kwd" tail below, make
  // find_report_writer search for the longest part that names a program.
  const fs::path program = folder / "fextel prog";
  fs::copy_file(PM_ARGDUMP_PATH, program);
  fs::permissions(program, fs::perms::owner_all);
  WriteProfileString("Extensions", "KWD", (program.string() + " ^.kwd").c_str());
  std::string found;
  ASSERT_EQ(find_report_writer(&found), 1);
  EXPECT_EQ(found, program.string());

  // A shell would split this name at the blanks and the semicolon; arriving whole shows that none
  // is involved.
  const fs::path data = folder / "my data;rm -rf x.kwd";
  const fs::path out = pm::test::TempDir() / "args1";
  setenv("ARGDUMP_OUT", out.c_str(), 1);
  EXPECT_EQ(start_report_writer(nullptr, data.c_str()), 1);
  const std::string arg = folder.string() + "/my data;rm -rf x.kwD";
  // The recorder writes an argument as its length, a colon and its text, so this exact content
  // also proves there was no second argument.
  EXPECT_EQ(WaitForFile(out), std::to_string(arg.size()) + ":" + arg + "\n");

  // The report writer's own report file, found without regard to case.
  std::ofstream(folder / "MY DATA;RM -RF X.KWR") << "r";
  // A new output file, because WaitForFile would return at once on the one left by the first
  // start.
  const fs::path out2 = pm::test::TempDir() / "args2";
  setenv("ARGDUMP_OUT", out2.c_str(), 1);
  EXPECT_EQ(start_report_writer(nullptr, data.c_str()), 1);
  EXPECT_EQ(WaitForFile(out2).back(), '\n');
  // The last byte is the line end, so the one before it is the argument's last letter: "R" now
  // that a report file exists.
  EXPECT_EQ(pm::test::ReadFile(out2).substr(pm::test::ReadFile(out2).size() - 2, 1), "R");
  unsetenv("ARGDUMP_OUT");
  EXPECT_TRUE(Boxes().empty());
#else
  GTEST_SKIP() << "no argument recorder";
#endif
}

TEST_F(ReportWriterTest, LaunchFailuresShowTheirMessage) {
  const fs::path folder = pm::test::TempDir();
  const fs::path notProgram = folder / "plain.txt";
  std::ofstream(notProgram) << "not a program";
  // Made executable so that the start fails on the file's content and not on missing permission.
  fs::permissions(notProgram, fs::perms::owner_all);
  struct Case {
    std::string value;
    std::string message;
  } cases[] = {
      {"", "Fextel is not installed."},
      {(folder / "missing").string(), "Fextel File was not found."},
      {(folder / "nofolder" / "fextel").string(), "Fextel Path was not found."},
      {notProgram.string(), "Fextel Executable file may be corrupt."},
  };
  for (const Case& c : cases) {
    // A null value removes the key, which is how the first case plays a missing installation.
    WriteProfileString("Extensions", "KWD", c.value.empty() ? nullptr : c.value.c_str());
    const size_t before = boxes_->Calls().size();
    boxes_->Answer(IDOK);
    EXPECT_EQ(start_report_writer(nullptr, "/tmp/x.kwd"), 0) << c.value;
    // Exactly one more box per case: a failure is reported, and not twice.
    ASSERT_EQ(boxes_->Calls().size(), before + 1) << c.value;
    EXPECT_EQ(boxes_->Calls().back().caption, "Ardel Error");
    EXPECT_EQ(boxes_->Calls().back().text, c.message) << c.value;
    EXPECT_EQ(boxes_->Calls().back().type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
  }
}

TEST_F(ReportWriterTest, AReportWithoutRowsIsNothingToReport) {
  boxes_->Answer(IDOK);
  // The function frees the table itself, so the test does not. Null options and a null name are
  // fine here because the empty report returns before either is used.
  EXPECT_EQ(rpt_write_kwd_report(nullptr, Table({{"A", 1, 9}}, {}), 0, nullptr, nullptr), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{pm::platform::AppName() + ": Nothing to report."});
  // The check for rows comes before the file choice, so the user is not asked for a file that
  // would not be written.
  EXPECT_EQ(g_chosen.calls, 0);
}

}  // namespace
