// The costing tool's files on model fixtures: the line splitter, the
// structure export's exact bytes, the structure import's activities and
// decompositions, the cost import in its modes, and the refused lines.
#include "modelstudio/exchange/core/abc_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/udp.h"

namespace pm::test {
namespace {

using pm::exchange::abc_ref_id;
using pm::exchange::find_abc_udf;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

class AbcFilesTest;
// The running fixture, through which the window double reaches the model helpers; set by the
// fixture's constructor and null outside a test.
AbcFilesTest* g_test = nullptr;
// The one path both file dialogs answer, so an export writes where ReadFile looks and an import
// reads what File wrote.
std::string g_path;
// Counts open and save dialogs together; the tests use it to show that a refusal came before the
// user was asked for a file.
int g_dialogs = 0;

// The file dialogs answer g_path, counted; the decomposition windows are
// the fixture's.
class TestCostWindows : public pm::exchange::AbcHost {
 public:
  std::string saveFile(HWND, sModel*, pm::uiresources::StringId,
                       pm::uiresources::StringId) override;
  std::string openFile(HWND, pm::uiresources::StringId) override;
  bool opensDecompositions() override { return true; }
  int openDecompositionWindow(sModel* m) override;
  void activateDiagram(sModel* m, int d) override;
  void repaint() override {}
};

class AbcFilesTest : public ShellModelTest {
  // The window double calls the protected MakeDecomposition and MakeCurrent through g_test.
  friend class TestCostWindows;

 protected:
  AbcFilesTest() {
    g_test = this;
    g_path = (TempDir() / "tree.txt").string();
    g_dialogs = 0;
    pm::exchange::SetAbcHost(&windows_);
    m_ = NewModel();
  }
  ~AbcFilesTest() override {
    // The host is taken out while windows_ still exists: members are destroyed only after this
    // body, so no later call can reach a dead object.
    pm::exchange::SetAbcHost(nullptr);
    g_test = nullptr;
  }

  // What the decomposition window makes: a diagram below the new-diagram
  // state's parent with that many boxes, each showing a placeholder
  // activity, current from then on.
  int MakeDecomposition(sModel* m) {
    // The parent activity, the parent diagram and the box count are globals that must be set
    // before the window is opened; this double only reads them.
    const int d = NewDiagram(m, g_parentid, g_parentdiagid);
    for (int i = 0; i < g_newdiagboxes; ++i) Box(m, d, Rec(m, "placeholder"), true, 100 * i);
    MakeCurrent(m, d);
    // Lets a test tell how many decompositions an import opened, also as a difference when several
    // imports run in one test.
    ++decompositions_;
    return d;
  }

  int Act(const char* name) { return Rec(m_, name); }
  // The activities shown on the decomposition of `a`, in box order.
  std::vector<std::string> ChildNames(int a) {
    // Built afresh on each call, because an import between two calls adds diagrams that an older
    // index would not know.
    CActidToDgridIdx index(m_);
    std::vector<std::string> names;
    // A negative id means that the activity has no decomposition; the loop condition then ends at
    // once and the list stays empty.
    const int d = index.GetDgridFromActid(a);
    for (int b = 0; d >= 0 && b < pm::procdata::HierarchyBoxCount(m_, d); ++b) {
      const int c = pm::procdata::HierarchyBoxActid(m_, d, b);
      // A box without an activity, or with an unnamed one, still gives an entry, so the length of
      // the list is the number of boxes.
      names.push_back(c >= 0 && m_->acts[c].name ? m_->acts[c].name : "?");
    }
    return names;
  }
  // Finds the first activity in use with exactly that name, or -1. Callers that index acts with
  // the answer have to rule out -1 first.
  int Named(const char* name) {
    for (int a = 0; a < m_->actslots; ++a)
      if (m_->acts[a].inuse && m_->acts[a].name && std::string(m_->acts[a].name) == name) return a;
    return -1;
  }
  // Replaces the file behind g_path, so the next import reads this text.
  void File(const std::string& text) { WriteTempFile("tree.txt", text); }

  sModel* m_ = nullptr;
  int decompositions_ = 0;
  TestCostWindows windows_;
};

std::string TestCostWindows::saveFile(HWND, sModel*, pm::uiresources::StringId,
                                      pm::uiresources::StringId) {
  ++g_dialogs;
  return g_path;
}
std::string TestCostWindows::openFile(HWND, pm::uiresources::StringId) {
  ++g_dialogs;
  return g_path;
}
int TestCostWindows::openDecompositionWindow(sModel* m) { return g_test->MakeDecomposition(m); }
void TestCostWindows::activateDiagram(sModel* m, int d) { g_test->MakeCurrent(m, d); }

// --- split_fields ----------------------------------------------------------

TEST(SplitFieldsTest, FieldsByModeWithBlanksAndLineEnds) {
  struct Case {
    const char* name;
    int mode;
    const char* line;
    int count;
    std::vector<const char*> fields;  // null for an empty field
  };
  // The same line shows both modes: "X\t\t3\t4" ends at the empty second field in mode 0 and
  // counts 1, while mode 1 stores null for it, goes on and counts 4. A tab at the very end opens
  // no further field, so "a\tb\t" counts 2.
  const std::vector<Case> cases = {
      {"plain", 0, "A1\t2\tCut\tC\r\n", 4, {"A1", "2", "Cut", "C"}},
      {"blanks around fields go", 0, "  A1  \t 2 \tCut wood  \r\r\n", 3, {"A1", "2", "Cut wood"}},
      {"mode 0 stops at an empty field", 0, "X\t\t3\t4", 1, {"X"}},
      {"mode 1 counts it as null", 1, "X\t\t3\t4", 4, {"X", nullptr, "3", "4"}},
      {"only a tab", 1, "\t", 1, {nullptr}},
      {"only a tab in mode 0", 0, "\t", 0, {}},
      {"trailing tab ends the line", 1, "a\tb\t", 2, {"a", "b"}},
      {"more than six counted", 1, "1\t2\t3\t4\t5\t6\t7\t8", 8, {"1", "2", "3", "4", "5", "6"}},
      {"empty line", 0, "\r\n", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // split_fields wants a writable line, and the field pointers are read below, so each case
    // works on its own copy that outlives the checks.
    std::string line = c.line;
    // Left unset on purpose of the check: the loop reads all six entries, so split_fields itself
    // has to put null in those past the last field.
    char* f[6];
    // The count may exceed the six pointers: eight fields count 8 while only the first six are
    // stored, so a caller must not use the count alone as the bound for f.
    EXPECT_EQ(pm::exchange::split_fields(c.mode, line.data(), f), c.count);
    for (std::size_t i = 0; i < 6; ++i) {
      const char* want = i < c.fields.size() ? c.fields[i] : nullptr;
      if (want)
        EXPECT_STREQ(f[i], want) << i;
      else
        EXPECT_EQ(f[i], nullptr) << i;
    }
  }
}

// --- structure export ------------------------------------------------------

class StructureExportTest : public AbcFilesTest {
 protected:
  // Builds the tree Build > (Cut > Saw, an unnamed activity). Cut is decomposed and has a CR LF in
  // its name, Saw is a leaf and alone has a definition, and the unnamed one has a null name, so
  // each way of writing a row occurs once.
  StructureExportTest() {
    top_ = TopActivity(m_, "Build");
    cut_ = Act("Cut\r\nparts");
    weld_ = Act(nullptr);
    saw_ = Act("Saw");
    d1_ = NewDiagram(m_, top_, 0);
    Box(m_, d1_, cut_);
    Box(m_, d1_, weld_);
    d2_ = NewDiagram(m_, cut_, d1_);
    Box(m_, d2_, saw_);
    m_->acts[saw_].defn = pm::procdata::DupText("Saws the boards");
  }
  // The option word is REPLACE when the export's second argument is 1 and APPEND when it is 0.
  std::string Header(const char* option) {
    return std::string("EasyABC\r\nVERSION\t2.02\r\nACTIVITY\r\nSTRUCTURES_BY_LEVEL\r\n") + option +
           "\r\n";
  }
  // Expects the ID that the export makes itself, the activity's index plus 1, so it does not fit
  // activities that were given other IDs.
  std::string Row(int a, int level, const std::string& name, const std::string& type) {
    return std::to_string(a + 1) + "\t" + std::to_string(level) + "\t" + name + "\t" + type +
           "\r\n";
  }
  int top_, cut_, weld_, saw_, d1_, d2_;
};

// Rows come depth first: Saw, below Cut, is listed before Cut's sibling. Option 0 writes C for a
// decomposed activity and A for a leaf.
TEST_F(StructureExportTest, ModelWithoutUdpGetsIdsByIndexAndOptionZeroRowTypes) {
  const int udfs = m_->nudfs;
  ScopedService<ScriptedMessageBox> box;
  EXPECT_EQ(pm::exchange::export_abc_structure(nullptr, 1, 0, 1, d1_), 0);
  EXPECT_TRUE(box->Calls().empty());
  // The substitute name carries the bare index, whereas the ID in the same row is the index plus
  // 1.
  const std::string untitled = "Untitled Object " + std::to_string(weld_);
  // The CR LF inside Cut's name comes out as a lone line feed, while the rows themselves end in CR
  // LF.
  EXPECT_EQ(ReadFile(g_path), Header("REPLACE") + Row(top_, 1, "Build", "C") +
                                  Row(cut_, 2, "Cut\nparts", "C") + Row(saw_, 3, "Saw", "A") +
                                  Row(weld_, 2, untitled, "A"));
  const int udf = find_abc_udf(m_);
  ASSERT_GE(udf, 0);
  // Exactly one definition is added for the IDs; its values are then set on the activities, as the
  // check on Saw shows.
  EXPECT_EQ(m_->nudfs, udfs + 1);
  EXPECT_EQ(m_->udfs[udf].type, 1);
  EXPECT_STREQ(abc_ref_id(m_, saw_, udf), std::to_string(saw_ + 1).c_str());
}

TEST_F(StructureExportTest, OptionsAndStartBelowTheTop) {
  pm::exchange::export_abc_structure(nullptr, 0, 0, 1, d1_);  // makes the IDs
  struct Case {
    int option, top;
    bool fromCut;
    std::string rows;
  };
  // Option 1 writes C in each row, option 2 writes A, and option 3 writes the definition, empty
  // for Cut and "Saws the boards" for Saw. The top value numbers the root, not the start: with top
  // 5 Build is 5 and Cut 6, and with top 1 an export that starts at Cut still gives it level 2.
  const std::vector<Case> cases = {
      {1, 1, false, Row(top_, 1, "Build", "C") + Row(cut_, 2, "Cut\nparts", "C")},
      {2, 5, false, Row(top_, 5, "Build", "A") + Row(cut_, 6, "Cut\nparts", "A")},
      {3, 1, true, Row(cut_, 2, "Cut\nparts", "") + Row(saw_, 3, "Saw", "Saws the boards")},
      {0, 1, true, Row(cut_, 2, "Cut\nparts", "C") + Row(saw_, 3, "Saw", "A")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Cut's own decomposition as the start makes Cut the first row; d1_ starts with Build.
    const int start = c.fromCut ? d2_ : d1_;
    EXPECT_EQ(pm::exchange::export_abc_structure(nullptr, 0, c.option, c.top, start), 0);
    const std::string file = ReadFile(g_path);
    // Has to hold before the next line, since substr throws when the file is shorter than the
    // header.
    ASSERT_EQ(file.rfind(Header("APPEND"), 0), 0u);
    // Compares only as many characters as the case lists, so the rows after them are left
    // unchecked.
    EXPECT_EQ(file.substr(Header("APPEND").size(), c.rows.size()), c.rows);
  }
}

TEST_F(StructureExportTest, AncestorShownInADecompositionIsListedButNotDescended) {
  Box(m_, d2_, top_);  // Cut's decomposition shows Build again
  EXPECT_EQ(pm::exchange::export_abc_structure(nullptr, 1, 1, 1, d1_), 0);
  const std::string untitled = "Untitled Object " + std::to_string(weld_);
  // Build's second row, at level 3, has nothing below it. Descending again would go Build, Cut,
  // Build without end.
  EXPECT_EQ(ReadFile(g_path), Header("REPLACE") + Row(top_, 1, "Build", "C") +
                                  Row(cut_, 2, "Cut\nparts", "C") + Row(saw_, 3, "Saw", "C") +
                                  Row(top_, 3, "Build", "C") + Row(weld_, 2, untitled, "C"));
}

TEST_F(StructureExportTest, CancelledSaveDialogRemovesTheUdpItMade) {
  // Differs from the usual double only in the save dialog, whose empty path stands for Cancel.
  struct CancelledSave : TestCostWindows {
    std::string saveFile(HWND, sModel*, pm::uiresources::StringId,
                         pm::uiresources::StringId) override {
      return {};
    }
  } cancelled;
  // The fixture's destructor takes this host out again; the local only has to last through the
  // export call.
  pm::exchange::SetAbcHost(&cancelled);
  const int udfs = m_->nudfs;
  EXPECT_EQ(pm::exchange::export_abc_structure(nullptr, 1, 0, 1, d1_), 1);
  EXPECT_EQ(find_abc_udf(m_), -1);
  EXPECT_EQ(m_->nudfs, udfs);
  // The IDs already given to the activities go together with the definition, so Saw is left with
  // no value at all.
  EXPECT_EQ(m_->acts[saw_].nudis, 0);
}

TEST_F(StructureExportTest, SharedIdGivesThePairMessageAndNoFile) {
  pm::exchange::export_abc_structure(nullptr, 1, 0, 1, d1_);
  // The first export left a file behind; without it, the empty read at the end proves that the
  // refused export wrote nothing.
  std::remove(g_path.c_str());
  const int udf = find_abc_udf(m_);
  sIudf value{};
  value.udf = udf;
  value.val.text = pm::procdata::DupText("7");
  add_audf(m_, cut_, &value, 0);
  // A second copy of the text, so that the two activities' values do not share one heap block.
  value.val.text = pm::procdata::DupText("7");
  add_audf(m_, saw_, &value, 0);
  // The first export has already asked for a file, so the count starts again for the refused one.
  g_dialogs = 0;
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  EXPECT_EQ(pm::exchange::export_abc_structure(nullptr, 1, 0, 1, d1_), 1);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            "Activities:  Cut\nparts\n\nand:  Saw\n\nhave the same ABC Ref UDP.  No file will be "
            "created.");
  EXPECT_EQ(g_dialogs, 0) << "no save dialog";
  EXPECT_TRUE(ReadFile(g_path).empty());
  EXPECT_GE(find_abc_udf(m_), 0) << "a UDP the export did not make stays";
}

TEST_F(StructureExportTest, ModelWithoutKeywordTableCannotGetTheUdp) {
  // The names are freed before the table that points to them. With the table gone no UDP can be
  // created, which the export has to notice before it opens a dialog.
  for (int i = 0; i < m_->udpcatslots; ++i) farzfree(m_->udpcat_names[i]);
  m_->udpcat_names = static_cast<char**>(farzfree(m_->udpcat_names));
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  EXPECT_EQ(pm::exchange::export_abc_structure(nullptr, 1, 0, 1, d1_), 1);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Could not create ABC Ref. ID");
  EXPECT_EQ(g_dialogs, 0);
  EXPECT_EQ(find_abc_udf(m_), -1);
}

TEST_F(StructureExportTest, StartNotInTheTreeIsRefused) {
  const int loose = Act("Loose");
  // With parent diagram -1 the diagram hangs on nothing, so walking down from the top activity
  // never reaches it.
  const int d = NewDiagram(m_, loose, -1);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  EXPECT_EQ(pm::exchange::export_abc_structure(nullptr, 1, 0, 1, d), 1);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "No activities specified.");
  // A refused start leaves no UDP definition behind in a model that had none.
  EXPECT_EQ(find_abc_udf(m_), -1);
}

// --- structure import ------------------------------------------------------

class StructureImportTest : public AbcFilesTest {
 protected:
  // Build gets no decomposition here, so each diagram below it that a test finds was made by the
  // import through the window double.
  StructureImportTest() {
    top_ = TopActivity(m_, "Build");
    MakeCurrent(m_, 0);
  }
  static std::string Easy(const std::string& rows) {
    return "EasyABC\r\nVERSION\t2.02\r\nACTIVITY\r\nSTRUCTURES_BY_LEVEL\r\nREPLACE\r\n" + rows;
  }
  int top_;
};

TEST_F(StructureImportTest, LevelsBuildDecompositionsWithTheRightBoxes) {
  // Assemble returns to level 2 after Measure at level 3, so it is a second box beside Prepare
  // rather than a new decomposition. Build therefore needs a window with two boxes although its
  // second child comes only after Prepare's own child. The last field is a definition ("Cost")
  // unless it is a row type letter, in either case ("C", "a").
  File(Easy("T1\t1\tBuild\tC\r\nP1\t2\tPrepare\tCost\r\nP2\t3\tMeasure\ta\r\nP3\t2\tAssemble\r\n"));
  ScopedService<ScriptedMessageBox> box;
  pm::exchange::import_abc_structure(nullptr, 0);
  EXPECT_TRUE(box->Calls().empty());
  // One decomposition for Build with two boxes and one for Prepare with a single box.
  EXPECT_EQ(decompositions_, 2);
  EXPECT_EQ(ChildNames(top_), (std::vector<std::string>{"Prepare", "Assemble"}));
  const int prepare = Named("Prepare");
  ASSERT_GE(prepare, 0);
  EXPECT_EQ(ChildNames(prepare), (std::vector<std::string>{"Measure"}));
  EXPECT_TRUE(ChildNames(Named("Assemble")).empty());
  EXPECT_STREQ(m_->acts[prepare].defn, "Cost");
  EXPECT_EQ(m_->acts[Named("Measure")].defn, nullptr) << "a row type letter is no definition";
  const int udf = find_abc_udf(m_);
  EXPECT_STREQ(abc_ref_id(m_, top_, udf), "T1");
  EXPECT_STREQ(abc_ref_id(m_, Named("Measure"), udf), "P2");
  EXPECT_EQ(Named("placeholder"), -1) << "the new boxes' activities were replaced";
}

TEST_F(StructureImportTest, AbcPlusHasNoOptionLineAndEasyAbcMustHaveOne) {
  struct Case {
    const char* name;
    std::string file;
    bool imported;
  };
  // An ABCPlus header is followed directly by the rows, and its product word is accepted in small
  // letters. In the EasyABC file without an option, the first row stands where the option line
  // belongs, so the header is refused.
  const std::vector<Case> cases = {
      {"ABCPlus without option",
       "abcplus\r\nVERSION 3\r\nACTIVITY\r\nSTRUCTURES_BY_LEVEL\r\n"
       "T1\t1\tBuild\r\nX\t2\tChild\r\n",
       true},
      {"EasyABC without option",
       "EasyABC\r\nVERSION\r\nACTIVITY\r\nSTRUCTURES_BY_LEVEL\r\n"
       "T1\t1\tBuild\r\nX\t2\tChild\r\n",
       false},
      {"wrong product", "OtherABC\r\nVERSION\r\nACTIVITY\r\nSTRUCTURES_BY_LEVEL\r\nREPLACE\r\n",
       false},
      {"case of the section word", Easy("").replace(30, 8, "activity"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File(c.file);
    ScopedService<ScriptedMessageBox> box;
    // An answer is scripted only where the one error message is due.
    if (!c.imported) box->Answer(IDOK);
    // The model and the count live on through all the cases, so each case is judged by the
    // difference it makes.
    const int before = decompositions_;
    pm::exchange::import_abc_structure(nullptr, 0);
    EXPECT_EQ(decompositions_ - before, c.imported ? 1 : 0);
    if (!c.imported) {
      ASSERT_EQ(box->Calls().size(), 1u);
      EXPECT_EQ(box->Calls()[0].text, "File header error.");
    }
  }
}

TEST_F(StructureImportTest, TakenNamesGetTildesUntilFree) {
  Act("Saw");
  // With "Saw" and "~Saw" both taken, one tilde is not enough: the import has to test each new
  // name again and ends at "~~Saw".
  Act("~Saw");
  File(Easy("T1\t1\tBuild\r\nS\t2\tSaw\r\n"));
  pm::exchange::import_abc_structure(nullptr, 0);
  EXPECT_EQ(ChildNames(top_), (std::vector<std::string>{"~~Saw"}));
  EXPECT_STREQ(m_->acts[top_].name, "Build") << "the box's own activity is no clash";
}

TEST_F(StructureImportTest, BadLinesEndTheImportWithTheLineNumber) {
  struct Case {
    const char* name;
    std::string rows;
    int line;
  };
  const std::vector<Case> cases = {
      {"level above the format's 255", "T1\t1\tBuild\r\nX\t256\tDeep\r\n", 7},
      {"level 0", "T1\t0\tBuild\r\n", 6},
      {"level not a number", "T1\tone\tBuild\r\n", 6},
      {"two fields", "T1\t1\tBuild\r\nX\t2\r\n", 7},
      {"back to a level never seen", "T1\t1\tBuild\r\nX\t3\tA\r\nY\t2\tB\r\n", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File(Easy(c.rows));
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    const int before = decompositions_;
    pm::exchange::import_abc_structure(nullptr, 0);
    ASSERT_EQ(box->Calls().size(), 1u);
    EXPECT_EQ(box->Calls()[0].text,
              "Incorrect data in line " + std::to_string(c.line) +
                  ".\n\nDatabase may be CORRUPTED.  You should close this model without saving.");
    EXPECT_EQ(decompositions_, before) << "no decomposition after a bad line";
  }
}

// --- cost import -----------------------------------------------------------

class CostImportTest : public AbcFilesTest {
 protected:
  // Build is decomposed into the leaves X and Y, and all three carry an ID. That lets the tests
  // tell costs for leaves from costs for a decomposed activity.
  CostImportTest() {
    top_ = TopActivity(m_, "Build");
    x_ = Act("X");
    y_ = Act("Y");
    const int d = NewDiagram(m_, top_, 0);
    Box(m_, d, x_);
    Box(m_, d, y_);
    MakeCurrent(m_, 0);
    udf_ = MakeUdf();
    labour_ = pm::exchange::find_or_add_ccent(m_, "Labour");
  }
  int MakeUdf() {
    // Creates the definition by the name and type that find_abc_udf looks for, so that the import
    // works on IDs the test knows instead of generated ones.
    const int u = insert_udf(-1, "ABC Ref. ID", 1, 2, nullptr, nullptr, nullptr);
    for (auto [a, id] : {std::pair{top_, "T"}, std::pair{x_, "X1"}, std::pair{y_, "Y1"}}) {
      sIudf v{};
      v.udf = u;
      v.val.text = pm::procdata::DupText(id);
      add_audf(m_, a, &v, 0);
    }
    return u;
  }
  static std::string Costs(const std::string& rows) {
    return "EasyABC\r\nVERSION\t2.02\r\nACTIVITY\r\nALL_COSTS_ACTUAL\r\nPERIOD 1\tCONSTANTS\r\n" +
           rows;
  }
  // Answers 0 both for a cost of 0 and for no cost record; where the difference matters, a test
  // has to look at ncosts.
  double Cost(int a, int ccent) {
    for (int k = 0; m_->acts[a].costs && k < m_->acts[a].ncosts; ++k)
      if (m_->acts[a].costs[k].ccent == ccent) return m_->acts[a].costs[k].cost;
    return 0;
  }
  int top_, x_, y_, udf_, labour_;
};

TEST_F(CostImportTest, LinesOfOneCentreAddUpInReplaceAndReplaceInAdd) {
  File(Costs("X1\tX\tA\t0\r\n1\tLabour\t1\t100\r\n1\tLabour\t1\t50\r\n2\tTools\tx\t7.5\r\n"));
  // In replace mode the old 1000 goes and the lines add up, 100 + 50 = 150. In add mode each line
  // sets the centre's cost, so the last one, 50, remains.
  for (auto [replace, expected] : {std::pair{1, 150.0}, std::pair{0, 50.0}}) {
    SCOPED_TRACE(replace);
    // Set again for each mode, so that both start from the same old cost.
    set_actcost(m_, x_, labour_, 1000);
    ScopedService<ScriptedMessageBox> box;
    pm::exchange::import_abc_costs(nullptr, udf_, replace, 1, 0);
    EXPECT_TRUE(box->Calls().empty());
    EXPECT_DOUBLE_EQ(Cost(x_, labour_), expected);
    const int tools = pm::exchange::find_ccent(m_, "Tools");
    ASSERT_GE(tools, 0) << "a missing cost centre is made";
    EXPECT_EQ(m_->costctrs[tools].defn, nullptr);
    EXPECT_DOUBLE_EQ(Cost(x_, tools), 7.5);
  }
}

TEST_F(CostImportTest, ReplaceWithAllCostsAddsADecomposedActivitysOwnCost) {
  // The child's 30 would show in Build's total if the import took rolled-up costs as a start; only
  // Build's own lines may count, 100 + 5 = 105.
  set_actcost(m_, x_, labour_, 30);
  File(Costs("T\tBuild\tC\t0\r\n1\tLabour\t1\t100\r\n1\tLabour\t1\t5\r\n"));
  pm::exchange::import_abc_costs(nullptr, udf_, 1, 1, 1);
  EXPECT_DOUBLE_EQ(Cost(top_, labour_), 105) << "not the children's rolled-up 30";
  EXPECT_DOUBLE_EQ(Cost(x_, labour_), 30) << "no line for X, so X keeps its cost";
}

TEST_F(CostImportTest, LeafOnlySkipsCentreLinesAndReportsTheirCosts) {
  set_actcost(m_, top_, labour_, 9);
  m_->acts[top_].costs[0].qnid = new PtUCObjectId();  // released with the record
  File(Costs("T\tBuild\tC\t0\r\n1\tLabour\t1\t100\r\n1\tLabour\t1\t100\r\n"));
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  box->Answer(IDOK);
  // The last argument 0 lets only leaves take costs, and Build is decomposed, so both cost lines,
  // 7 and 8, find no activity.
  pm::exchange::import_abc_costs(nullptr, udf_, 1, 1, 0);
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "No activity for data in line 7. Line Ignored.");
  EXPECT_EQ(box->Calls()[1].text, "No activity for data in line 8. Line Ignored.");
  EXPECT_DOUBLE_EQ(Cost(top_, labour_), 9) << "no valid line for it, so it keeps its cost";
  // No answer is scripted on this box, since Add mode has nothing to ask.
  ScopedService<ScriptedMessageBox> quiet;
  pm::exchange::import_abc_costs(nullptr, udf_, 0, 1, 0);
  EXPECT_TRUE(quiet->Calls().empty()) << "Add mode skips them silently";
}

TEST_F(CostImportTest, AmountsThatAreNoCostAreRefusedAsBadLines) {
  // Covers words for no finite number, values beyond the range of a double such as 1e309, text
  // after the number, other notations and amounts below 0.
  for (const char* amount : {"nan", "NaN", "inf", "-infinity", "1e999", "-1e999", "-1e309", "1e400",
                             "12abc", "12 34", "1.5.2", "12e", "0x10", "-1", "-0.01", "$5", "5-"}) {
    SCOPED_TRACE(amount);
    File(Costs("X1\tX\tA\t0\r\n1\tLabour\t1\t20\r\n1\tTools\t1\t" + std::string(amount) +
               "\r\n1\tLabour\t1\t" + amount + "\r\n"));
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    box->Answer(IDOK);
    pm::exchange::import_abc_costs(nullptr, udf_, 1, 1, 0);
    ASSERT_EQ(box->Calls().size(), 2u);
    EXPECT_EQ(box->Calls()[0].text, "Incorrect data in line 8. Line Ignored.");
    EXPECT_EQ(box->Calls()[1].text, "Incorrect data in line 9. Line Ignored.");
    EXPECT_DOUBLE_EQ(Cost(x_, labour_), 20);
    // The amount has to be judged before the centre is created; the model is kept through the
    // loop, so one slip would show in each later round too.
    EXPECT_LT(pm::exchange::find_ccent(m_, "Tools"), 0) << "no cost centre for a bad line";
  }
  // Whole numbers of at least 0, in any plain form, are costs.
  for (auto [amount, expected] :
       {std::pair{"+5", 5.0}, std::pair{"-0", 0.0}, std::pair{"1,250.5", 1250.5},
        std::pair{"2.5e2", 250.0}, std::pair{".5", 0.5}}) {
    // A comma groups digits, so "1,250.5" is 1250.5, and "-0" passes because it is not below 0.
    SCOPED_TRACE(amount);
    File(Costs("X1\tX\tA\t0\r\n1\tLabour\t1\t" + std::string(amount) + "\r\n"));
    ScopedService<ScriptedMessageBox> box;
    pm::exchange::import_abc_costs(nullptr, udf_, 1, 1, 0);
    EXPECT_TRUE(box->Calls().empty());
    EXPECT_DOUBLE_EQ(Cost(x_, labour_), expected);
  }
  // Finite amounts that add up past the largest number leave the cost as it was.
  File(Costs("X1\tX\tA\t0\r\n1\tLabour\t1\t1e308\r\n1\tLabour\t1\t1e308\r\n"));
  ScopedService<ScriptedMessageBox> box;
  pm::exchange::import_abc_costs(nullptr, udf_, 1, 1, 0);
  // The sum of 2e308 exceeds the largest double, about 1.8e308, so the second line is dropped and
  // the first line's amount stays.
  EXPECT_DOUBLE_EQ(Cost(x_, labour_), 1e308);
}

// Every cost of the model, activity by activity, and its changed mark.
struct CostState {
  // One entry per activity slot, used or not, so the position in the list is the activity's index.
  std::vector<std::vector<std::pair<int, double>>> costs;
  bool changed;
  // Compares the amounts exactly, which is right here because an untouched cost keeps its very
  // bits.
  bool operator==(const CostState&) const = default;
};

TEST_F(CostImportTest, RefusedLinesTakeNoCostAwayInReplaceOrAdd) {
  const int tools = pm::exchange::find_or_add_ccent(m_, "Tools");
  // Each activity starts with a cost, as an import that clears before it checks the lines would
  // otherwise go unseen.
  set_actcost(m_, top_, labour_, 9);
  set_actcost(m_, x_, labour_, 120);
  set_actcost(m_, y_, labour_, 80);
  set_actcost(m_, y_, tools, 60);
  const auto state = [&] {
    CostState s{{}, (m_->mflags & kModelChanged) != 0};
    for (int a = 0; a < m_->actslots; ++a) {
      s.costs.emplace_back();
      for (int k = 0; m_->acts[a].costs && k < m_->acts[a].ncosts; ++k)
        s.costs.back().emplace_back(m_->acts[a].costs[k].ccent, m_->acts[a].costs[k].cost);
    }
    return s;
  };
  // Eight bad lines: amounts that are no finite number or out of range, a line with only three
  // fields, trailing text and a negative amount.
  const std::string refused =
      "1\tLabour\t1\tnan\r\n1\tLabour\t1\tinf\r\n1\tLabour\t1\t-1e309\r\n"
      "1\tLabour\t1\t1e400\r\n1\tLabour\t1\r\n1\tLabour\t1\t-infinity\r\n"
      "1\tTools\t1\t12abc\r\n1\tTools\t1\t-60\r\n";
  File(Costs("T\tBuild\tC\t0\r\n" + refused + "X1\tX\tA\t0\r\n" + refused + "Y1\tY\tA\t0\r\n" +
             refused));
  for (int replace : {1, 0}) {
    for (int allCosts : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "replace " << replace << " all costs " << allCosts);
      // Cleared before each round, so that a mark found afterwards can only come from this import.
      m_->mflags &= ~kModelChanged;
      const CostState before = state();
      ScopedService<ScriptedMessageBox> box;
      // Eight refused lines below each of three activities give 24 messages at most.
      for (int i = 0; i < 24; ++i) box->Answer(IDOK);
      pm::exchange::import_abc_costs(nullptr, udf_, replace, 1, allCosts);
      // X and Y are leaves, so their 16 lines are reported in each mode. Build's eight may pass
      // silently, as they do in Add mode when only leaves take costs.
      EXPECT_GE(box->Calls().size(), 16u);
      for (const auto& call : box->Calls())
        EXPECT_NE(call.text.find("Line Ignored."), std::string::npos) << call.text;
      EXPECT_TRUE(state() == before) << "no cost changed, nor the changed mark";
    }
  }

  // A valid line replaces the costs of its own activity only: X's Labour
  // line and Y's refused line leave X with 7 alone and Y as it was.
  set_actcost(m_, x_, tools, 5);
  File(
      Costs("X1\tX\tA\t0\r\n1\tLabour\t1\t7\r\n1\tTools\t1\t12abc\r\nY1\tY\tA\t0\r\n"
            "1\tLabour\t1\t-1\r\n"));
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  box->Answer(IDOK);
  pm::exchange::import_abc_costs(nullptr, udf_, 1, 1, 0);
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "Incorrect data in line 8. Line Ignored.");
  EXPECT_EQ(box->Calls()[1].text, "Incorrect data in line 10. Line Ignored.");
  // Counts the records because Cost answers 0 for a missing one. The old Tools cost of 5 went with
  // the replacement, although the file's own Tools line was refused.
  EXPECT_EQ(m_->acts[x_].ncosts, 1);
  EXPECT_DOUBLE_EQ(Cost(x_, labour_), 7);
  EXPECT_DOUBLE_EQ(Cost(y_, labour_), 80);
  EXPECT_DOUBLE_EQ(Cost(y_, tools), 60);
  EXPECT_DOUBLE_EQ(Cost(top_, labour_), 9);
}

TEST_F(CostImportTest, EmptySecondFieldCountsOneFieldAndCancelEnds) {
  File(Costs("X1\t\tA\t0\r\nX1\tX\tA\t0\r\n1\tLabour\t1\t20\r\n"));
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  pm::exchange::import_abc_costs(nullptr, udf_, 1, 1, 0);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Incorrect data in line 6. Line Ignored.");
  EXPECT_DOUBLE_EQ(Cost(x_, labour_), 20);
  box->Answer(IDCANCEL);
  pm::exchange::import_abc_costs(nullptr, udf_, 0, 1, 0);
  // The box keeps its calls from both imports: one message answered with OK, then one answered
  // with Cancel.
  EXPECT_EQ(box->Calls().size(), 2u);
  EXPECT_DOUBLE_EQ(Cost(x_, labour_), 20);
}

TEST_F(CostImportTest, ActivitiesFoundByIdRenamedOnYesOrMadeByName) {
  // Three ways to match: X1 is a known ID with a new name, Z9 and "Fresh" are both unknown and
  // make an activity, and Q is an unknown ID with the known name Y.
  File(
      Costs("X1\tNew name\tA\t0\r\n1\tLabour\t1\t1\r\nZ9\tFresh\tA\t0\r\n1\tLabour\t1\t2\r\n"
            "Q\tY\tA\t0\r\n1\tLabour\t1\t3\r\n"));
  ScopedService<ScriptedMessageBox> box;
  // The answers are used up in the order of the file's lines, so the rename question has to come
  // first.
  box->Answer(IDYES);  // rename X
  box->Answer(IDNO);   // keep Y's ID
  pm::exchange::import_abc_costs(nullptr, udf_, 1, 1, 0);
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text,
            "Activity X1\n\nhas been renamed \n\nFrom:  X\n\nTo:  New name\n\n Do you want to "
            "rename the activity in the model?");
  EXPECT_EQ(box->Calls()[1].text,
            "The ABC Ref. ID of Activity:\n\nY\n\nhas been renamed \n\nFrom:  Y1\n\nTo:  Q\n\n Do "
            "you want to rename the ABC Ref. ID in the model?");
  EXPECT_STREQ(m_->acts[x_].name, "New name");
  const int fresh = Named("Fresh");
  ASSERT_GE(fresh, 0);
  EXPECT_STREQ(abc_ref_id(m_, fresh, udf_), "Z9");
  EXPECT_DOUBLE_EQ(Cost(fresh, labour_), 2);
  EXPECT_STREQ(abc_ref_id(m_, y_, udf_), "Y1");
  // Declining the new ID does not refuse the line: its cost still goes to Y, found by name.
  EXPECT_DOUBLE_EQ(Cost(y_, labour_), 3);
}

}  // namespace
}  // namespace pm::test
