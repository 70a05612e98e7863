// The diagnostic dumps, read back line by line.
#include "modelstudio/modelfiles/core/model_dumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "merge_fixture.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "platform/core/private_file.h"
#include "procdata/geometry/startup.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;
using pm::modelfiles::dump_data_model_tables;
using pm::modelfiles::dump_dictionary_tables;
using pm::modelfiles::dump_model_tables;
using pm::modelfiles::dump_node_tree_tables;

// Runs the dump functions on small models and reads the written text files back. The constructor
// restarts the dump counter and points the DiagnosticDumpPath setting at a fresh folder, so the
// first dump of a test is xvd1.txt and the next xvd2.txt. A test has to know how many numbers were
// used before it asks Lines(n) for a file. Messages go to the scripted boxes of the base fixture,
// where the tests look for the saved-to text or the warning.
class DumpTest : public MergeFixture {
 protected:
  DumpTest() {
    pm::modelfiles::ResetDumpCounter();
    dir_ = TempDir() / "dumps";
    fs::create_directories(dir_);
    // The setting ends in its own slash: the expected paths in the messages hold one slash between
    // folder and file name.
    WriteDefaultSectProfileString("DiagnosticDumpPath", (dir_.string() + "/").c_str());
  }
  ~DumpTest() override { pm::modelfiles::ResetDumpCounter(); }
  // The lines of dump file n, each with its line end.
  std::vector<std::string> Lines(int n) const {
    const std::string text = ReadFile(dir_ / ("xvd" + std::to_string(n) + ".txt"));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      // The line end stays part of the line, so a test can tell CR LF from LF alone. A last line
      // without LF is kept as it is, and an empty file gives no lines.
      const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
      lines.push_back(text.substr(start, stop - start));
      start = stop;
    }
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  fs::path dir_;
};

TEST_F(DumpTest, DumpsAreNumberedFromOneAndAFailedOpenUsesUpANumber) {
  sModel* m = Model("Orders");
  dump_model_tables(m);
  EXPECT_TRUE(fs::exists(dir_ / "xvd1.txt"));
  // The folder "missing" is never created, so the second dump cannot open its file. It still takes
  // number 2, which is why the third dump lands in xvd3.txt.
  WriteDefaultSectProfileString("DiagnosticDumpPath", (dir_.string() + "/missing/").c_str());
  dump_model_tables(m);
  WriteDefaultSectProfileString("DiagnosticDumpPath", (dir_.string() + "/").c_str());
  dump_model_tables(m);
  EXPECT_TRUE(fs::exists(dir_ / "xvd3.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "xvd2.txt"));
  const auto texts = Texts();
  // One message for each of the three dumps: saved, warning, saved.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], dir_.string() + "/xvd1.txt") << "the saved-to message names the file";
  EXPECT_EQ(texts[1], "WARNING -- Can't OPEN DUMP FILE");
  EXPECT_EQ(boxes_->Calls()[0].caption, "Diagnostic Dump Saved to: ");
}

TEST_F(DumpTest, WithoutASettingDumpsGoToTheUsersOwnTemporaryFolder) {
  const char* old = std::getenv("TMPDIR");
  // Copied into a string before setenv, since the pointer from getenv may no longer hold the old
  // value afterwards.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", TempDir().c_str(), 1);
  // An empty setting counts as no setting and selects the user's temporary folder.
  WriteDefaultSectProfileString("DiagnosticDumpPath", "");
  sModel* m = Model("Orders");
  dump_model_tables(m);
  dump_model_tables(m);
  const fs::path own = pm::platform::UserTempFolder();
  // For a path that ends in a separator, the first parent_path only drops that separator; the
  // second one steps up to TMPDIR.
  EXPECT_EQ(own.parent_path().parent_path(), TempDir()) << "a folder of its own in TMPDIR";
  EXPECT_EQ(own.parent_path().filename().string().rfind("modelstudio-", 0), 0u);
  EXPECT_TRUE(fs::exists(own / "xvd1.txt"));
  EXPECT_TRUE(fs::exists(own / "xvd2.txt"));
  EXPECT_EQ(fs::status(own).permissions() & fs::perms::group_all, fs::perms::none);
  EXPECT_EQ(fs::status(own).permissions() & fs::perms::others_all, fs::perms::none);
  // TMPDIR belongs to the whole process, so later tests would see a changed value. A variable that
  // was not set is removed again instead of being left empty. The checks above are EXPECTs, which
  // do not leave the test early, so this part is reached when one fails.
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST_F(DumpTest, APlantedLinkIsRefusedAndAFileOfOurOwnIsTruncated) {
  sModel* m = Model("Orders");
  const fs::path victim = TempDir() / "victim.txt";
  WriteTempFile("victim.txt", "keep me");
  // Number 1 meets a symbolic link and number 2 an ordinary file that is already there. The first
  // dump must fail without touching the link's target; the second must replace the old content.
  fs::create_symlink(victim, dir_ / "xvd1.txt");
  WriteTempFile("dumps/xvd2.txt", std::string(100000, 'x'));
  dump_model_tables(m);
  dump_model_tables(m);
  EXPECT_EQ(ReadFile(victim), "keep me");
  const auto texts = Texts();
  ASSERT_GE(texts.size(), 1u);
  EXPECT_EQ(texts[0], "WARNING -- Can't OPEN DUMP FILE");
  EXPECT_EQ(Lines(2).at(0), "Model: Orders\r\n") << "the old text is gone";
  // The first line alone would also be right if the dump had written over the start of the old
  // text. The smaller size shows that the rest of the 100000 characters went too.
  EXPECT_LT(fs::file_size(dir_ / "xvd2.txt"), 100000u);
}

TEST_F(DumpTest, TheHeaderNamesTheAutomationApiOnlyForItsModels) {
  for (const bool api : {false, true}) {
    SCOPED_TRACE(api);
    sModel* m = Model("Orders");
    // The high word is shown as the build and the low word as the data revision, here 1234 and 77.
    m->ver = (1234u << 16) | 77u;
    if (api) m->mflags |= 0x400;
    dump_data_model_tables(m);
    // The counter runs on through the loop, so the pass without the flag reads xvd1.txt and the
    // pass with it xvd2.txt.
    const auto lines = Lines(api ? 2 : 1);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Model: Orders\r\n");
    EXPECT_EQ(lines[1], "Created at: Build # 1234   Data Rev. 77\r\n");
    EXPECT_EQ(lines[2], "\r\n");
    // The flag 0x400 inserts a line of its own in fourth place; without it the first table follows
    // the blank line directly.
    EXPECT_EQ(lines[3], api ? "This model was created or modified by autoapi\r\n"
                            : "Tevro Source Models:    cnt = 0    max = 0\r\n");
  }
}

TEST_F(DumpTest, RepositoryIdLinesShowIndexesAndAnAbsentIdAsNull) {
  sModel* m = Model("Orders");
  for (int i = 0; i < 8; ++i) Arrow(m, ("Arrow " + std::to_string(i)).c_str());
  // Only slot 3 gets an id, so the same table shows both forms. NewId(10) puts 10 in the first
  // GUID byte, 5A in the last and 10 in the number behind the plus sign.
  m->icom_ids[3] = NewId(10);
  dump_model_tables(m);
  const auto lines = Lines(1);
  auto fonts = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Arrows:", 0) == 0; });
  ASSERT_NE(fonts, lines.end());
  // The search starts at the Arrows heading, because the tables before it may have rows with the
  // same index.
  const std::vector<std::string> table(fonts, lines.end());
  EXPECT_TRUE(Has(table, "         7:    ------------{ NULL }------------\n"));
  const std::string three = *std::find_if(table.begin(), table.end(), [](const std::string& l) {
    return l.rfind("         3:  {", 0) == 0;
  });
  // The 64 characters end right after "(0x"; what follows there is not compared.
  EXPECT_EQ(three.substr(0, 64),
            "         3:  {0000000A-0000-0000-0000-00000000005A}+0000000A (0x");
  EXPECT_EQ(three.back(), '\n');
  EXPECT_NE(three[three.size() - 2], '\r') << "id lines end with LF alone";
}

TEST_F(DumpTest, ACrudRowOfAnUnnamedArrowEndsItsLineAndShowsTheActivity) {
  sModel* m = Model("Orders");
  const int unnamed = Arrow(m, nullptr);
  const int named = Arrow(m, "Order");
  const int customer = Entity(m, "Customer");
  const int weld = Act(m, "Weld");
  // The first row has an activity but an arrow without a name, the second a named arrow and no
  // activity, so each optional name is missing once.
  add_crud(m, weld, unnamed, 'I', customer, 0x01, nullptr, 0);
  add_crud(m, -1, named, 'O', customer, 0x02, nullptr, 0);
  add_arrow_assoc(m, 0, named, customer, -1, nullptr, 0x01, 0, 0);
  dump_data_model_tables(m);
  const auto lines = Lines(1);
  const auto row = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    // The row begins with its number and the arrow index, each right-aligned in six characters:
    // row 0 with arrow 0 starts "     0     0". The five fixed spaces fit an index of one digit.
    return l.rfind("     0" + std::string("     ") + std::to_string(unnamed), 0) == 0;
  });
  ASSERT_NE(row, lines.end());
  EXPECT_EQ(row->substr(row->size() - 2), "\r\n");
  EXPECT_EQ(row->find("icom ="), std::string::npos);
  // The activity stands on the line after the row. If the unnamed arrow's row did not end its own
  // line, this text would be glued to it.
  EXPECT_EQ(*(row + 1), std::string(34, ' ') + "act = Weld\r\n");
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.find("   icom = Order\r\n") != std::string::npos;
                         }),
            lines.end());
}

TEST_F(DumpTest, AChartBoxWithoutAssociationShowsMinusOneThriceAndATreeIsRefused) {
  sModel* m = Model("Orders");
  const int context = get_context_dgrid(m);
  const int chart = Page(m, kMethOrgChart, m->dgrs[context].actid, context, kDiagNodeTree);
  sPage* p = m->dgrs[chart].page;
  // The chart's tree is built by hand with a single zeroed box. The value 99 in rrgref is there to
  // find its row in the dump.
  p->ntree = static_cast<sNtree*>(farzcalloc(1, sizeof(sNtree)));
  p->ntree->boxes = static_cast<sNbox*>(farzcalloc(1, sizeof(sNbox)));
  p->ntree->boxslots = p->ntree->nboxes = 1;
  p->ntree->boxes[0].rrgref = 99;
  p->ntree->boxes[0].parent = -1;
  _sCww ww{};
  ww.model = m;
  ww.dgrs = m->dgrs;
  ww.dgrid = chart;
  ww.page = p;
  // dump_node_tree_tables takes no argument and works on the current window, so a local workspace
  // is made current for the test.
  g_cww = &ww;
  dump_node_tree_tables();
  const auto lines = Lines(1);
  const auto box = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("    0", 0) == 0 && l.find("    99") != std::string::npos;
  });
  ASSERT_NE(box, lines.end());
  // The last 21 characters are three columns of -1, six, seven and six wide, and the CR LF.
  EXPECT_EQ(box->substr(box->size() - 21), "    -1     -1    -1\r\n");
  // A node tree that is not a chart: refused, no number used.
  m->dgrs[chart].meth = kMethIdef0;
  dump_node_tree_tables();
  EXPECT_EQ(Texts().back(), "Cannot DUMP NodeTree diagram.");
  m->dgrs[chart].meth = kMethOrgChart;
  dump_node_tree_tables();
  // The successful dump after the refusal gets number 2. A refused diagram differs here from a
  // failed open, which uses its number up.
  EXPECT_TRUE(fs::exists(dir_ / "xvd2.txt"));
  // The workspace is a local variable, so the global must let go of it before the test returns.
  // The boxes are freed before the tree, which holds the only pointer to them.
  g_cww = nullptr;
  farzfree(p->ntree->boxes);
  p->ntree = static_cast<sNtree*>(farzfree(p->ntree));
  m->dgrs[chart].kind = kDiagDecomposition;  // frees its drawing tables
}

TEST_F(DumpTest, LongLinesAndALongFolderAreWrittenWhole) {
  const std::string name(400, 'N');
  // Three names of 120 characters make the path longer than 360, while each single name stays
  // within what file systems commonly allow.
  const fs::path deep =
      dir_ / std::string(120, 'a') / std::string(120, 'b') / std::string(120, 'c');
  fs::create_directories(deep);
  WriteDefaultSectProfileString("DiagnosticDumpPath", (deep.string() + "/").c_str());
  sModel* m = Model("Orders");
  // insert_udf is given no model, so the model is made current for it.
  gp_cm = m;
  ASSERT_GE(insert_udf(-1, name.c_str(), 1, 0, nullptr, nullptr, nullptr), 0);
  dump_dictionary_tables(m);
  const std::string text = ReadFile(deep / "xvd1.txt");
  EXPECT_NE(text.find("  xxxxxxxx  " + name + "\r\n"), std::string::npos) << "the name is whole";
  EXPECT_EQ(Texts().back(), deep.string() + "/xvd1.txt");
}

TEST_F(DumpTest, NoDumpChangesTheModel) {
  sModel* m = Model("Orders");
  const int context = get_context_dgrid(m);
  const int tree = Page(m, kMethIdef0, m->dgrs[context].actid, context, kDiagNodeTree);
  sPage* p = m->dgrs[tree].page;
  // The table sizes and counts are noted before the three dumps and compared after them.
  const int slots[] = {p->dabslots, p->netslots, p->linkslots};
  const int counts[] = {m->nacts, m->nicoms, m->ndgrs, m->nfonts};
  dump_model_tables(m);
  dump_dictionary_tables(m);
  dump_data_model_tables(m);
  EXPECT_EQ(p->dabslots, slots[0]);
  EXPECT_EQ(p->netslots, slots[1]);
  EXPECT_EQ(p->linkslots, slots[2]);
  EXPECT_EQ(m->nacts, counts[0]);
  EXPECT_EQ(m->nicoms, counts[1]);
  EXPECT_EQ(m->ndgrs, counts[2]);
  EXPECT_EQ(m->nfonts, counts[3]);
  // The dumps run in the order model, dictionary, data model, so file 2 is the dictionary dump.
  EXPECT_TRUE(Has(Lines(2), "Diagrams:    cnt = " + std::to_string(m->ndgrs) +
                                "    max = " + std::to_string(m->dgrslots) + "\r\n"));
  m->dgrs[tree].kind = kDiagDecomposition;  // frees its drawing tables
}

}  // namespace
}  // namespace pm::test
