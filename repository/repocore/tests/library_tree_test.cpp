// Library trees: built from catalogue rows and accesses, rebuilt from an
// earlier tree, and built through the named queries on a real database.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/library_tree.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace repocore_test {
namespace {

// These class ids tie the tests together: SetUp registers them in the class table, the catalogue
// rows carry them in "Class Id", and the SQL inserts further down write the same values as plain 2
// and 3. Changing one here means changing those inserts too.
constexpr LONG kRepo = 1, kLib = 2, kModel = 3, kDiagram = 4;

// The catalogue query's columns.
const char* const kInputColumns[] = {
    "Object Id",  "Object Name", "Class Id",   "Container Id", "Entity Count", "Object Count",
    "Created",    "Created By",  "Updated",    "Updated By",   "Is Archive",   "Description",
    "Model Type", "Origin Id",   "Context Id", "Version",      "Master Id",    "Is Template"};
// Runs parallel to kInputColumns: entry i is the type of column i, so an insertion in one list
// needs the same insertion in the other, and the count of 18 in Input changes with them.
const int kInputTypes[] = {
    RTM_COL_LONG,  RTM_COL_STRING, RTM_COL_SHORT, RTM_COL_LONG,   RTM_COL_LONG,  RTM_COL_LONG,
    RTM_COL_TIME,  RTM_COL_STRING, RTM_COL_TIME,  RTM_COL_STRING, RTM_COL_SHORT, RTM_COL_STRING,
    RTM_COL_SHORT, RTM_COL_BYTES,  RTM_COL_LONG,  RTM_COL_LONG,   RTM_COL_LONG,  RTM_COL_LONG};

// One catalogue row reduced to the cells that decide where an object lands in the tree; the other
// columns stay null unless a test sets them.
struct Obj {
  LONG id;  // 0: a null id
  const char* name;
  // The container is the id of the parent, with 0 for the root. The context is only carried along:
  // L2 below has container 0 and context 10 and is expected directly under the root, not under L1.
  LONG classId, container, context;
};

// originType: the kind of the "Origin Id" column (the server's is text).
HRTM Input(const std::vector<Obj>& objects, int originType = RTM_COL_BYTES) {
  HRTM t = rtm_create("Catalogue", 0, 18);
  for (int i = 0; i < 18; ++i) {
    // Index 13 is "Origin Id", the one column whose type a test may choose.
    int c = rtm_col_add(t, i == 13 ? originType : kInputTypes[i], kInputColumns[i]);
    // Columns 0 to 3 and 14 are written for the rows below, so every other column has to start
    // null; otherwise the cells a test leaves alone would read as real values.
    if (i >= 4 && i != 14) rtm_col_init_null(t, c);
  }
  // Lets a row without an id exist: the loop skips the write for id 0 and the cell keeps this
  // null.
  rtm_col_init_null(t, 0);
  for (const Obj& o : objects) {
    HRTMROW row = rtm_row_add(t);
    if (o.id != 0) rtm_row_set(t, row, 0, RtmValue::Number(o.id));
    rtm_row_set(t, row, 1, RtmValue::Text(o.name));
    rtm_row_set(t, row, 2, RtmValue::Number(o.classId));
    rtm_row_set(t, row, 3, RtmValue::Number(o.container));
    rtm_row_set(t, row, 14, RtmValue::Number(o.context));
  }
  return t;
}

// One row of the accesses table: a session that has an object open, with the type of its lock.
struct Access {
  LONG object, session;
  // Null and 0 are different inputs, so null needs a marker of its own; -99 leaves the cell
  // unwritten.
  LONG lockType;  // -99: null
};
HRTM Accesses(const std::vector<Access>& rows) {
  HRTM t = rtm_create("Accesses", 0, 3);
  rtm_col_add(t, RTM_COL_LONG, "ObjectId");
  rtm_col_add(t, RTM_COL_LONG, "SessionId");
  int type = rtm_col_add(t, RTM_COL_LONG, "LockTypeId");
  // Without a null start, the row skipped for -99 below could not be told from one with lock type
  // 0.
  rtm_col_init_null(t, type);
  for (const Access& a : rows) {
    HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(a.object));
    rtm_row_set(t, row, 1, RtmValue::Number(a.session));
    if (a.lockType != -99) rtm_row_set(t, row, 2, RtmValue::Number(a.lockType));
  }
  return t;
}

// One line per row: name/level/parent row/accesses/locked by.
std::vector<std::string> Rows(HRTM tree) {
  std::vector<std::string> out;
  // Gives a cell as text: a dash for null, so that a null parent row and parent row 0 stay apart,
  // the text of a string column, and the number of anything else. Only string and number columns
  // may be asked for, since the last case reads a long.
  auto cell = [&](const char* column, HRTMROW row) -> std::string {
    int c = rtm_col_index(tree, column);
    if (rtm_is_null(c, row)) return "-";
    if (rtm_col_type(tree, c) == RTM_COL_STRING) return rtm_row_val(c, row).AsText();
    return std::to_string(rtm_row_val(c, row).AsLong());
  };
  for (DWORD i = 0; i < rtm_get_nrows(tree); ++i) {
    HRTMROW row = rtm_nth_row(tree, i);
    // "M1/2/1/3/77" thus reads: M1 at level 2, its parent in row 1, three accesses, locked by
    // session 77. Row numbers count from 0 with the root as row 0, so they are also positions in
    // the returned vector.
    out.push_back(cell("Name", row) + "/" + cell("Level", row) + "/" +
                  cell("Parent Row Number", row) + "/" + cell("Accesses", row) + "/" +
                  cell("Locked By", row));
  }
  return out;
}

// Supplies a repository named "Models" with four known classes, and owns the tables the tests
// make. It uses no database; LibraryTreeQueryTest adds one.
class LibraryTreeTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    CQNRepository::m_nRepositoryClass = kRepo;
    CQNRepository::m_nLibraryClass = kLib;
    repository = MakeRepository("Models");
    // The second value of each entry is the class name, which the tests expect in the tree's
    // "Class" column: the root shows "Quillon" and a diagram row "Diagram".
    repository->UseClassTable(MakeClassTable({{kRepo, "Quillon", 0, 1, 0, 0},
                                              {kLib, "Library", kRepo, 1, 1, 0},
                                              {kModel, "Model", kLib, 1, 1, 1},
                                              {kDiagram, "Diagram", kModel, 0, 0, 0}}));
  }
  void TearDown() override {
    // Tables are deleted here rather than in the tests, so a failed ASSERT that leaves a test
    // early does not leak them.
    for (HRTM t : tables) rtm_delete(t);
    repository.reset();
    RepoCoreTest::TearDown();
  }
  // Takes over the table and hands it back, so a call can be wrapped in place. Pass each table
  // once only, because TearDown deletes every entry.
  HRTM Keep(HRTM t) {
    tables.push_back(t);
    return t;
  }
  RepositoryPtr repository;
  std::vector<HRTM> tables;
};

TEST_F(LibraryTreeTest, TheTableHasItsColumnsAndAnEmptyInputGivesTheRootOnly) {
  HRTM tree = Keep(pm::repocore::BuildLibraryTree(repository.get(), Keep(Input({})), 0));
  // Expected name and type number of each column, in order. The checks below use bare column
  // positions, so this list is also the key to them: 5 is "Parent Row Number", 8 is "Locked By",
  // 18 is "Origin Id".
  const std::vector<std::pair<const char*, int>> columns = {
      {"Id", 1},           {"Name", 2},         {"Class", 2},
      {"Class Id", 0},     {"Level", 0},        {"Parent Row Number", 1},
      {"Container Id", 1}, {"Accesses", 0},     {"Locked By", 1},
      {"Entity Count", 1}, {"Object Count", 1}, {"Created", 3},
      {"Created By", 2},   {"Updated", 3},      {"Updated By", 2},
      {"Description", 2},  {"Is Archive", 0},   {"Model Type", 0},
      {"Origin Id", 4},    {"Context Id", 1},   {"Version", 1},
      {"Master Id", 1},    {"Is Template", 1}};
  ASSERT_EQ(rtm_get_ncols(tree), 23);
  EXPECT_STREQ(rtm_name(tree), "Library Trees");
  for (int c = 0; c < 23; ++c) {
    EXPECT_STREQ(rtm_col_name(tree, c), columns[c].first);
    EXPECT_EQ(rtm_col_type(tree, c), columns[c].second) << columns[c].first;
  }
  ASSERT_EQ(rtm_get_nrows(tree), 1u);
  HRTMROW root = rtm_nth_row(tree, 0);
  EXPECT_STREQ(rtm_row_val(1, root).AsText(), "Models");
  EXPECT_STREQ(rtm_row_val(2, root).AsText(), "Quillon");
  EXPECT_EQ(rtm_row_val(3, root).AsLong(), kRepo);
  // The root's null cells are those that start null; the rest are 0.
  for (int c : {5, 8, 9, 10, 11, 12, 13, 14, 15, 18, 20}) EXPECT_TRUE(rtm_is_null(c, root)) << c;
  // These columns have no null start, so the root, for which the builder has no catalogue row,
  // shows 0 in them. Columns 1 to 3 are missing from both lists because the root fills them with
  // its name, class name and class id.
  for (int c : {0, 4, 6, 7, 16, 17, 19, 21, 22}) {
    EXPECT_FALSE(rtm_is_null(c, root)) << c;
    EXPECT_EQ(rtm_row_val(c, root).AsLong(), 0) << c;
  }
  // A rebuilt tree starts the later columns null too.
  HRTM rebuilt = Keep(pm::repocore::CreateLibraryTreeTable(true));
  HRTMROW row = rtm_row_add(rebuilt);
  // Columns 17, 19, 21 and 22 are the difference between the two kinds of table: they read 0 in
  // the built root above and null here. "Level" is not null in either.
  for (int c : {5, 8, 17, 19, 21, 22}) EXPECT_TRUE(rtm_is_null(c, row)) << c;
  EXPECT_FALSE(rtm_is_null(4, row));
}

TEST_F(LibraryTreeTest, ObjectsFollowTheirParentsWithAccessesAndLibrariesGoByTheirContainer) {
  // Ten input rows give six tree rows under the root. The row with the null id is dropped,
  // "C-again" is dropped because its id 50 is already above it on the path 50, 51, and 60 and 61
  // name each other as container, so no walk from the root reaches them.
  HRTM input = Keep(Input({{10, "L1", kLib, 0, 0},
                           {20, "M1", kModel, 10, 0},
                           {30, "D1", kDiagram, 20, 10},  // context: the library
                           {11, "L2", kLib, 0, 10},       // a library in L1's context
                           {0, "nullid", kModel, 0, 0},
                           {50, "C", kModel, 0, 0},
                           {51, "D", kDiagram, 50, 0},
                           {50, "C-again", kModel, 51, 0},  // its own ancestor
                           {60, "orphan", kModel, 61, 0},
                           {61, "orphan2", kModel, 60, 0}}));
  // Object 20 has three rows, so its count is 3, and 77 with lock type 2 is shown as the locker,
  // not the later 78 with type 3. Object 30 has one row with type 0, which counts as an access but
  // locks nothing.
  HRTM accesses = Keep(Accesses({{20, 5, -99}, {30, 6, 0}, {20, 77, 2}, {20, 78, 3}}));
  HRTM tree = Keep(pm::repocore::BuildLibraryTree(repository.get(), input, accesses));
  EXPECT_EQ(Rows(tree),
            (std::vector<std::string>{"Models/0/-/0/-", "L1/1/0/0/-", "M1/2/1/3/77", "D1/2/1/1/-",
                                      "L2/1/0/0/-", "C/1/0/0/-", "D/2/5/0/-"}));
  // Row 3 is D1. Its parent is the model in its container, 20, while its context id, 10, is copied
  // through unchanged.
  HRTMROW d1 = rtm_nth_row(tree, 3);
  EXPECT_STREQ(rtm_row_val(rtm_col_index(tree, "Class"), d1).AsText(), "Diagram");
  EXPECT_EQ(rtm_row_val(rtm_col_index(tree, "Context Id"), d1).AsLong(), 10);
  EXPECT_EQ(rtm_row_val(rtm_col_index(tree, "Container Id"), d1).AsLong(), 20);
  // Without an accesses table every count is 0 and nothing is locked.
  HRTM plain = Keep(pm::repocore::BuildLibraryTree(repository.get(), input, 0));
  // The same M1 that showed 3 accesses and locker 77 above.
  EXPECT_EQ(Rows(plain)[2], "M1/2/1/0/-");
}

TEST_F(LibraryTreeTest, ARepeatedIdHasItsChildrenBelowItsFirstRowOnly) {
  // Both rows with id 20 match the container of D. Expanding each would show D twice; the expected
  // tree has it below the first row only, and "M-again" still appears as a leaf.
  HRTM input = Keep(Input({{10, "L1", kLib, 0, 0},
                           {20, "M", kModel, 10, 0},
                           {20, "M-again", kModel, 10, 0},
                           {30, "D", kDiagram, 20, 0}}));
  HRTM tree = Keep(pm::repocore::BuildLibraryTree(repository.get(), input, 0));
  EXPECT_EQ(Rows(tree), (std::vector<std::string>{"Models/0/-/0/-", "L1/1/0/0/-", "M/2/1/0/-",
                                                  "D/3/2/0/-", "M-again/2/1/0/-"}));
  // Twelve levels of two rows of one id, each level's below the id above:
  // the subtrees are not repeated (8,191 rows otherwise, doubling with each
  // level), one row per input row.
  std::vector<Obj> chain;
  // Level n has two rows with id 100 + n and container 99 + n, the id of the level above; level 0
  // hangs from the root with container 0. For example, both rows of level 1 have id 101 and
  // container 100.
  for (LONG level = 0; level < 12; ++level)
    for (int copy = 0; copy < 2; ++copy)
      chain.push_back({100 + level, copy == 0 ? "a" : "b", kModel, level == 0 ? 0 : 99 + level, 0});
  HRTM deep = Keep(pm::repocore::BuildLibraryTree(repository.get(), Keep(Input(chain)), 0));
  // 12 levels of 2 rows and the root.
  EXPECT_EQ(rtm_get_nrows(deep), 25u);
  // A rebuild reads the tree's repeated rows alike.
  HRTM rebuilt = 0;
  // The built tree itself is the input here, so the repeated id 20 is met again when the old rows
  // are read.
  ASSERT_EQ(LibraryTreesUpdate(repository->GetHandle(), tree, &rebuilt), 0);
  Keep(rebuilt);
  EXPECT_EQ(Rows(rebuilt), Rows(tree));
}

TEST_F(LibraryTreeTest, AnOriginIdKeptAsHexTextBecomesItsBytes) {
  HRTM input = Keep(Input({{10, "L1", kLib, 0, 0},
                           {20, "M1", kModel, 10, 0},
                           {30, "M2", kModel, 10, 0},
                           {40, "M3", kModel, 10, 0}},
                          RTM_COL_STRING));
  const int col = rtm_col_index(input, "Origin Id");
  BYTE value[20];
  // Bytes 0xA0 to 0xB3 put a letter into every pair of hex digits, so the upper and lower case
  // texts really differ.
  for (int i = 0; i < 20; ++i) value[i] = static_cast<BYTE>(0xA0 + i);
  std::string text;
  QNOLongId(value).ConvertToStorageFormat(0, text);
  // 42 digits stand for 21 bytes: the 20 of the value and one more, which the expected bytes below
  // show to be 0xFF.
  ASSERT_EQ(text.size(), 42u);
  std::string upper = text;
  // The cast to unsigned char is needed because toupper is undefined for a negative char other
  // than EOF.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The first text is too short at 39 digits; the second keeps the full 42 characters but starts
  // with two that are not hex digits, so length alone would not reject it.
  const std::string cut = text.substr(0, 39), bad = "zz" + text.substr(2);
  // Input row n becomes tree row n + 1, since the root takes row 0 and the three models follow
  // their library in input order. The checks below read rows 1 to 4 for that reason.
  rtm_row_set(input, rtm_nth_row(input, 0), col, RtmValue::Text(upper.c_str()));
  rtm_row_set(input, rtm_nth_row(input, 1), col, RtmValue::Text(text.c_str()));
  rtm_row_set(input, rtm_nth_row(input, 2), col, RtmValue::Text(cut.c_str()));
  rtm_row_set(input, rtm_nth_row(input, 3), col, RtmValue::Text(bad.c_str()));
  HRTM tree = Keep(pm::repocore::BuildLibraryTree(repository.get(), input, 0));
  const int out = rtm_col_index(tree, "Origin Id");
  ASSERT_EQ(rtm_col_type(tree, out), RTM_COL_BYTES);
  BYTE expected[21];
  std::memcpy(expected, value, 20);
  expected[20] = 0xFF;
  for (int n : {1, 2}) {  // L1, M1: either case of the digits
    const HRTMROW row = rtm_nth_row(tree, n);
    ASSERT_EQ(rtm_row_val_size(out, row), 21u) << n;
    EXPECT_EQ(std::memcmp(rtm_row_val(out, row).AsBytes(), expected, 21), 0) << n;
  }
  EXPECT_TRUE(rtm_is_null(out, rtm_nth_row(tree, 3))) << "a cut-short text gives no id";
  EXPECT_TRUE(rtm_is_null(out, rtm_nth_row(tree, 4))) << "a text with a non-digit gives no id";
}

TEST_F(LibraryTreeTest, CellsAreCopiedOnlyWhenNotNullAndUpdatedGoesWithItsUser) {
  HRTM input = Keep(Input({{10, "L1", kLib, 0, 0}, {20, "M1", kModel, 10, 0}}));
  // M1 gets most of the cells and L1 few, so one tree shows both a copied value and a cell left at
  // its start value.
  HRTMROW m1 = rtm_nth_row(input, 1);
  HRTMROW l1 = rtm_nth_row(input, 0);
  auto col = [&](const char* name) { return rtm_col_index(input, name); };
  RtmTime created{};
  created.tm_year = 126;
  created.tm_mday = 3;
  BYTE origin[21];
  for (int i = 0; i < 21; ++i) origin[i] = static_cast<BYTE>(i + 1);
  rtm_row_set(input, m1, col("Created"), RtmValue::Time(&created));
  rtm_row_set(input, m1, col("Created By"), RtmValue::Text("ann"));
  rtm_row_set(input, m1, col("Updated By"), RtmValue::Text("bob"));  // no "Updated"
  // The counterpart of the line above: L1 has an update time, so its "Updated By" is expected in
  // the tree, while M1 has an updater without a time and must lose it.
  rtm_row_set(input, l1, col("Updated"), RtmValue::Time(&created));
  rtm_row_set(input, l1, col("Updated By"), RtmValue::Text("cy"));
  rtm_row_set(input, m1, col("Description"), RtmValue::Text("the model"));
  // A byte value carries no length of its own, so the size is stored with it; the check below
  // expects the same 21 back.
  rtm_row_set_size(input, m1, col("Origin Id"), RtmValue::Bytes(origin, 21), 21);
  rtm_row_set(input, m1, col("Version"), RtmValue::Number(4));
  rtm_row_set(input, m1, col("Entity Count"), RtmValue::Number(12));
  HRTM tree = Keep(pm::repocore::BuildLibraryTree(repository.get(), input, 0));
  auto out = [&](const char* name) { return rtm_col_index(tree, name); };
  HRTMROW tm1 = rtm_nth_row(tree, 2), tl1 = rtm_nth_row(tree, 1);
  EXPECT_EQ(rtm_row_val(out("Created"), tm1).AsTime()->tm_year, 126);
  EXPECT_STREQ(rtm_row_val(out("Created By"), tm1).AsText(), "ann");
  EXPECT_TRUE(rtm_is_null(out("Updated"), tm1));
  EXPECT_TRUE(rtm_is_null(out("Updated By"), tm1)) << "no update time, no updater";
  EXPECT_STREQ(rtm_row_val(out("Updated By"), tl1).AsText(), "cy");
  EXPECT_STREQ(rtm_row_val(out("Description"), tm1).AsText(), "the model");
  ASSERT_EQ(rtm_row_val_size(out("Origin Id"), tm1), 21u);
  EXPECT_EQ(std::memcmp(rtm_row_val(out("Origin Id"), tm1).AsBytes(), origin, 21), 0);
  EXPECT_EQ(rtm_row_val(out("Version"), tm1).AsLong(), 4);
  EXPECT_EQ(rtm_row_val(out("Entity Count"), tm1).AsLong(), 12);
  EXPECT_TRUE(rtm_is_null(out("Object Count"), tm1));
  EXPECT_TRUE(rtm_is_null(out("Version"), tl1));
  // "Master Id" and "Version" are both null in the input but differ in the tree, because a skipped
  // cell keeps the start value of its column: 0 for the first and null for the second.
  EXPECT_EQ(rtm_row_val(out("Master Id"), tl1).AsLong(), 0) << "built trees start it at 0";
}

TEST_F(LibraryTreeTest, ARebuildKeepsTheRootAndAccessesAndRecomputesTheOrder) {
  HRTM input = Keep(Input({{10, "L1", kLib, 0, 0},
                           {20, "M1", kModel, 10, 0},
                           {50, "C", kModel, 0, 0},
                           {51, "D", kDiagram, 50, 0}}));
  // Object 51 gets two accesses, and session 9 is its locker. LibraryTreesUpdate below is given no
  // accesses table, so the rebuilt row can only take both values from the old one.
  HRTM tree = Keep(pm::repocore::BuildLibraryTree(repository.get(), input,
                                                  Keep(Accesses({{51, 9, 1}, {51, 8, -99}}))));
  ASSERT_EQ(Rows(tree), (std::vector<std::string>{"Models/0/-/0/-", "L1/1/0/0/-", "M1/2/1/0/-",
                                                  "C/1/0/0/-", "D/2/3/2/9"}));
  // D moves into L1; the root's description changes and must stay.
  HRTMROW d = rtm_nth_row(tree, 4);
  // Only the container changes. The row still says level 2 and parent row 3, which the rebuild has
  // to work out again: D lands in row 3 with parent row 1, and C moves down to row 4.
  rtm_row_set(tree, d, rtm_col_index(tree, "Container Id"), RtmValue::Number(10));
  HRTMROW root = rtm_nth_row(tree, 0);
  rtm_row_set(tree, root, rtm_col_index(tree, "Description"), RtmValue::Text("all models"));
  HRTM rebuilt = 0;
  EXPECT_EQ(LibraryTreesUpdate(repository->GetHandle(), tree, &rebuilt), 0);
  Keep(rebuilt);
  EXPECT_EQ(Rows(rebuilt), (std::vector<std::string>{"Models/0/-/0/-", "L1/1/0/0/-", "M1/2/1/0/-",
                                                     "D/2/1/2/9", "C/1/0/0/-"}));
  HRTMROW newRoot = rtm_nth_row(rebuilt, 0);
  EXPECT_STREQ(rtm_row_val(rtm_col_index(rebuilt, "Description"), newRoot).AsText(), "all models");
  // The root is carried over as a row, but its parent must stay null and not become row 0, which
  // would make it its own parent.
  EXPECT_TRUE(rtm_is_null(rtm_col_index(rebuilt, "Parent Row Number"), newRoot));
  EXPECT_STREQ(rtm_row_val(rtm_col_index(rebuilt, "Class"), rtm_nth_row(rebuilt, 3)).AsText(),
               "Diagram");
  // An empty old tree gives an empty new one.
  HRTM empty = 0;
  // Handle 0 names no repository, and the call still succeeds for a tree without rows. No root is
  // added either: the rebuild takes its root from the old tree.
  EXPECT_EQ(LibraryTreesUpdate(0, Keep(pm::repocore::CreateLibraryTreeTable(false)), &empty), 0);
  Keep(empty);
  EXPECT_EQ(rtm_get_nrows(empty), 0u);
}

// Through the named queries, on SQLite.
class LibraryTreeQueryTest : public LibraryTreeTest {
 protected:
  // Fills a fresh SQLite database and points two queries at it. If no database can be made, the
  // skip leaves SetUp early with proc_ still null, and TearDown has to cope with that.
  void SetUp() override {
    LibraryTreeTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kSQLite, &db_, &why))
      GTEST_SKIP() << why;
    proc_ = ConnectBackend(pm::dbtest::Backend::kSQLite, db_);
    ASSERT_NE(proc_, nullptr);
    // The static holds a plain pointer; proc_ stays the owner.
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentRepository(repository.get());
    for (const char* sql :
         {"CREATE TABLE obj (Id INTEGER, Name VARCHAR(40), ClassId INTEGER, ContainerId INTEGER, "
          "ContextId INTEGER)",
          "INSERT INTO obj VALUES (10, 'L1', 2, 0, 0)",
          "INSERT INTO obj VALUES (20, 'M1', 3, 10, 0)",
          "INSERT INTO obj VALUES (30, 'M2', 3, 10, 0)",
          "CREATE TABLE acc (ObjectId INTEGER, SessionId INTEGER, LockTypeId INTEGER)",
          "INSERT INTO acc VALUES (30, 4, NULL)", "INSERT INTO acc VALUES (30, 5, 2)"}) {
      ASSERT_EQ(proc_->ExecuteCommand(sql, 0, 0), kTvrOk) << sql;
      // Finishes the statement's results before the next one runs on the same connection.
      proc_->FlushResults();
    }
    // The aliases must match the names in kInputColumns. "Context Id" comes fifth here but
    // fifteenth in Input, so the two sources agree by column name and not by position.
    std::string select =
        "SELECT Id AS \"Object Id\", Name AS \"Object Name\", ClassId AS \"Class "
        "Id\", ContainerId AS \"Container Id\", ContextId AS \"Context Id\"";
    // The other 13 columns have no data in obj but are still supplied, as nulls, which makes the
    // full 18.
    for (const char* c : {"Entity Count", "Object Count", "Created", "Created By", "Updated",
                          "Updated By", "Is Archive", "Description", "Model Type", "Origin Id",
                          "Version", "Master Id", "Is Template"})
      select += std::string(", NULL AS \"") + c + "\"";
    repository->UseQuery("Repository Map To Diagrams", select + " FROM obj ORDER BY Id");
    // No id is negative, so this gives the right columns and no rows.
    repository->UseQuery("Empty Map", select + " FROM obj WHERE Id < 0");
  }
  // The statics are cleared before the connection and repository they point to go away; the base
  // TearDown comes last because it destroys the repository.
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    LibraryTreeTest::TearDown();
  }
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
};

TEST_F(LibraryTreeQueryTest,
       TheRetrieveFunctionBuildsFromTheQueriesAndAFailingAccessQueryDiscards) {
  repository->UseQuery("Repository Get Accesses",
                       "SELECT ObjectId, SessionId, LockTypeId FROM acc ORDER BY SessionId");
  HRTM tree = 0;
  ASSERT_EQ(LibraryTreesBuild("Repository Map To Diagrams", repository.get(), &tree), 0);
  Keep(tree);
  // M2 is object 30, whose two rows in acc make the count 2; the one with lock type 2 belongs to
  // session 5.
  EXPECT_EQ(Rows(tree),
            (std::vector<std::string>{"Models/0/-/0/-", "L1/1/0/0/-", "M1/2/1/0/-", "M2/2/1/2/5"}));
  // The "Library Trees" row of the retrieve table runs the same.
  HRTM viaCatalogue = 0;
  // The position is fixed, so the name is checked first; if the table is reordered, that check
  // tells why the rest fails.
  const CQNObject::RETRIEVE_FUNCTION& row = CQNObject::m_RetrieveFunctionTable[6];
  EXPECT_STREQ(row.name, "Library Trees");
  ASSERT_EQ(row.function(6, 0, repository.get(), &viaCatalogue, nullptr, 0, nullptr), 0);
  Keep(viaCatalogue);
  EXPECT_EQ(Rows(viaCatalogue), Rows(tree));
  // No rows: the accesses are not asked for, the root stands alone.
  HRTM empty = 0;
  ASSERT_EQ(LibraryTreesBuild("Empty Map", repository.get(), &empty), 0);
  Keep(empty);
  EXPECT_EQ(Rows(empty), (std::vector<std::string>{"Models/0/-/0/-"}));
}

// A caller's query choice reaches the "Library Trees" row: the first text
// names the catalogue query; none, or the row's own name, gives the row's
// own query; a choice is used by one run only.
TEST_F(LibraryTreeQueryTest, TheLibraryTreesRowBuildsFromTheQueryItIsGiven) {
  repository->UseQuery("Repository Get Accesses",
                       "SELECT ObjectId, SessionId, LockTypeId FROM acc ORDER BY SessionId");
  // The catalogue's row of the built-in retrieval: a name without text.
  repository->UseQuery("Library Trees", "");
  const HRTM list = repository->GetQueryList();
  for (DWORD i = 0; i < rtm_get_nrows(list); ++i)
    if (std::strcmp(rtm_row_val(0, rtm_nth_row(list, i)).AsText(), "Library Trees") == 0)
      rtm_set_null(list, rtm_nth_row(list, i), 1);
  const std::vector<std::string> full{"Models/0/-/0/-", "L1/1/0/0/-", "M1/2/1/0/-", "M2/2/1/2/5"};
  const std::vector<std::string> rootOnly{"Models/0/-/0/-"};
  struct Case {
    std::vector<const char*> texts;
    std::vector<std::string> rows;
  };
  // Each case runs QNQueryExecute with other texts. Only "Empty Map" picks a different catalogue
  // query; the remaining four end at the row's own query and give the full tree. Since the first
  // case is followed by one without texts, a choice left over from it would show as a lone root.
  for (const Case& c :
       {Case{{"Empty Map"}, rootOnly}, Case{{}, full}, Case{{"Repository Map To Diagrams"}, full},
        Case{{"Library Trees"}, full}, Case{{""}, full}}) {
    CArray<CString> texts;
    for (const char* t : c.texts) texts.push_back(t);
    const std::string label = c.texts.empty() ? "(none)" : c.texts[0];
    const HRTM tree = QNQueryExecute(repository->GetHandle(), "Library Trees", &texts, nullptr, 20);
    ASSERT_NE(tree, 0u) << label;
    // Comes after the assertion, so a 0 is never put among the tables to delete.
    Keep(tree);
    EXPECT_EQ(Rows(tree), c.rows) << label;
  }
  // The choice was used up: the row alone runs its own query.
  LibraryTreesRequestQuery("Empty Map");
  HRTM first = 0, second = 0;
  const CQNObject::RETRIEVE_FUNCTION& row = CQNObject::m_RetrieveFunctionTable[6];
  ASSERT_EQ(row.function(6, 0, repository.get(), &first, nullptr, 0, nullptr), 0);
  Keep(first);
  ASSERT_EQ(row.function(6, 0, repository.get(), &second, nullptr, 0, nullptr), 0);
  Keep(second);
  EXPECT_EQ(Rows(first), rootOnly);
  EXPECT_EQ(Rows(second), full);
}

TEST_F(LibraryTreeQueryTest, AFailingQueryGivesNoTree) {
  // The failures below are intended, so their messages are kept from being displayed.
  CMessage::m_nMessageFlags = kMsgNeverDisplay;
  repository->UseQuery("Repository Get Accesses", "SELECT * FROM no_such_table");
  // Starts from 7 so that the 0 afterwards proves the call wrote to it; the same is done again for
  // the second failure.
  HRTM tree = 7;
  // The catalogue query works here and only the accesses query fails, yet no partial tree comes
  // back. The second call fails earlier, at a catalogue query that does not exist.
  EXPECT_EQ(LibraryTreesBuild("Repository Map To Diagrams", repository.get(), &tree), 20);
  EXPECT_EQ(tree, 0u);
  tree = 7;
  EXPECT_EQ(LibraryTreesBuild("No Such Query", repository.get(), &tree), 20);
  EXPECT_EQ(tree, 0u);
}

}  // namespace
}  // namespace repocore_test
