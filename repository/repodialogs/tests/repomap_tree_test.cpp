// The repository map over a real repository's library tree: walking,
// finding, the library of a row, the information text with its counts,
// lock and open lines, removed rows, copies, and a map of 100,000 rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "repository/repocore/factory_context.h"
#include "repository/repodialogs/tests/repomap_support.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace repomap_test {
namespace {

// The fixture tree, in the order the layer lists it:
//   0 Models (repository)
//   1   Sales (library 10, created by bob)
//   2     M1 (model 13, locked by ann's session 7)
//   3     Inner (library 14)
//   4       m1 (model 20)
//   5         Area (subject area 30)
//   6   Other (library 12)
//   7     x2 (model 22, master 22, locked by session 7)
class RepoMapTreeTest : public RepoMapFixture, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoMapFixture::SetUp();
    Start(GetParam());
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(AddObject(10, kLibraryClass, "Sales", 0, 0, 0, "bob"));
    ASSERT_TRUE(AddObject(12, kLibraryClass, "Other", 0, 0));
    ASSERT_TRUE(AddObject(13, kModelClass, "M1", 10, 10));
    ASSERT_TRUE(AddObject(14, kLibraryClass, "Inner", 10, 10));
    ASSERT_TRUE(AddObject(20, kModelClass, "m1", 14, 14));
    ASSERT_TRUE(AddObject(22, kModelClass, "x2", 12, 12, 22));
    ASSERT_TRUE(AddObject(30, kSubjectAreaClass, "Area", 20, 20));
    ASSERT_TRUE(Lock(1, 13, 7, "ann"));
    ASSERT_TRUE(
        Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, "
            "IsolationLevel) VALUES (2, 22, 7, 'U', 'L')"));
    // The subject area is a container: the query of the open dialogs lists it.
    map_.SetQuery("Repository Map To Containers");
    ASSERT_EQ(map_.Attach(Repo()), 1);
    ASSERT_EQ(map_.GetCount(), 8u);
    for (DWORD i = 0; i < 8; ++i) rows_.push_back(rtm_nth_row(map_.GetLibraryTreesHandle(), i));
  }
  std::string NameOf(HRTMROW row) const {
    const char* name = map_.Name(row);
    return row == 0 ? "-" : name != nullptr ? name : "(null)";
  }
  void SetNumber(HRTMROW row, const char* column, LONG value) {
    const HRTM t = map_.GetLibraryTreesHandle();
    rtm_row_set(t, row, rtm_col_index(t, column), RtmValue::Number(value));
  }

  CRepositoryMap map_;
  std::vector<HRTMROW> rows_;
};

TEST_P(RepoMapTreeTest, TheLayersTreeIsReadInOrderWithLevelsParentsAndKinds) {
  const std::vector<std::string> names = {"Models", "Sales", "M1",    "Inner",
                                          "m1",     "Area",  "Other", "x2"};
  const std::vector<WORD> levels = {0, 1, 2, 2, 3, 4, 1, 2};
  for (DWORD i = 0; i < 8; ++i) {
    EXPECT_EQ(NameOf(rows_[i]), names[i]) << i;
    EXPECT_EQ(map_.Level(rows_[i]), levels[i]) << i;
  }
  EXPECT_EQ(map_.ContainerType(rows_[0]), ctRepository);
  EXPECT_EQ(map_.ContainerType(rows_[1]), ctLibrary);
  EXPECT_EQ(map_.ContainerType(rows_[5]), ctSubjectArea);
  // The catalogue query has no model type: such a model is of no known kind.
  EXPECT_EQ(map_.ContainerType(rows_[4]), ctUnknown);
  EXPECT_EQ(map_.Id(rows_[4]), 20);
  EXPECT_EQ(map_.Container(rows_[4]), 14);
  EXPECT_EQ(map_.Up(rows_[5]), rows_[4]);
  EXPECT_EQ(map_.Up(rows_[0]), 0u);
  EXPECT_TRUE(map_.IsAttached());
  EXPECT_EQ(map_.CurrentPos(), 0u);
  EXPECT_EQ(map_.Name(), nullptr) << "no current row: readers answer null";
}

TEST_P(RepoMapTreeTest, SiblingsChildrenAndTheFlatWalkStopAtTheirEnds) {
  // Over and Back of the root give none; Back never gives row 0.
  EXPECT_EQ(map_.Over(rows_[0]), 0u);
  EXPECT_EQ(map_.Back(rows_[0]), 0u);
  EXPECT_EQ(map_.Back(rows_[1]), 0u);
  EXPECT_EQ(map_.Over(rows_[1]), rows_[6]);
  EXPECT_EQ(map_.Back(rows_[6]), rows_[1]);
  EXPECT_EQ(map_.Over(rows_[2]), rows_[3]);
  EXPECT_EQ(map_.Over(rows_[3]), 0u) << "Inner is the last of Sales";
  EXPECT_EQ(map_.Back(rows_[3]), rows_[2]);
  EXPECT_EQ(map_.Down(rows_[1]), rows_[2]);
  EXPECT_EQ(map_.Down(rows_[4]), rows_[5]);
  EXPECT_EQ(map_.Down(rows_[5]), 0u);
  EXPECT_EQ(map_.Down(rows_[7]), 0u) << "the last row has no child";
  EXPECT_EQ(map_.CurrentPos(), 0u) << "Over, Back, Down and Up leave the current row";

  EXPECT_EQ(map_.GoDown(rows_[6]), rows_[7]);
  EXPECT_EQ(map_.CurrentPos(), rows_[7]);
  EXPECT_EQ(map_.GoUp(), rows_[6]);
  EXPECT_EQ(map_.GoBack(), rows_[1]);
  EXPECT_EQ(map_.GoOver(), rows_[6]);

  ASSERT_EQ(map_.Start(), rows_[0]);
  for (DWORD i = 1; i < 8; ++i) EXPECT_EQ(map_.Next(), rows_[i]) << i;
  EXPECT_EQ(map_.Next(), 0u);
  EXPECT_EQ(map_.CurrentPos(), rows_[7]) << "Next at the last row keeps the current row";
}

TEST_P(RepoMapTreeTest, FindByNameTakesCaseLevelAndTheWholeSubtreeOfAContainer) {
  struct Case {
    const char* name;
    LONG container;
    int level;
    int row;  // -1: none
  };
  const Case cases[] = {
      {"m1", 0, -1, 4},  // exact: "M1" before it does not match
      {"M1", 0, -1, 2},      {"mM1", 0, -1, -1},
      {"m1", 0, 2, 2},  // level 2, case ignored: "M1"
      {"m1", 0, 3, 4},       {"m1", 0, 1, -1},
      {"AREA", 10, -1, 5},    // in the subtree of Sales, two levels down
      {"x2", 10, -1, -1},     // outside it
      {"m1", 10, 3, 4},       // level 3 only: passes "M1"
      {"Sales", 10, -1, -1},  // the container itself is not in its subtree
      {"x2", 99, -1, -1},     // no such container
      {"X2", 12, -1, 7},
  };
  for (const Case& c : cases) {
    map_.Goto(rows_[6]);
    const HRTMROW found = map_.Find(c.name, c.container, c.level);
    const HRTMROW expected = c.row < 0 ? 0 : rows_[c.row];
    EXPECT_EQ(found, expected) << c.name << " " << c.container << " " << c.level;
    EXPECT_EQ(map_.CurrentPos(), c.row < 0 ? rows_[6] : expected) << c.name;
  }
  EXPECT_EQ(map_.Find(LONG{22}), rows_[7]);
  EXPECT_EQ(map_.Find(LONG{99}), 0u);
  EXPECT_EQ(map_.CurrentPos(), rows_[7]);
}

TEST_P(RepoMapTreeTest, TheLibraryOfARowIsTheOutermostOnItsPath) {
  EXPECT_EQ(map_.Library(rows_[5]), 10) << "Area sits in m1 in Inner in Sales";
  EXPECT_EQ(map_.Library(rows_[4]), 10);
  EXPECT_EQ(map_.Library(rows_[3]), 10);
  EXPECT_EQ(map_.Library(rows_[7]), 12);
  EXPECT_EQ(map_.Library(rows_[0]), 0);
}

TEST_P(RepoMapTreeTest, TheInformationTextHasTheCountsLineAndTheCreator) {
  std::string text;
  SetNumber(rows_[4], "Entity Count", 0);
  SetNumber(rows_[4], "Object Count", 5);
  ASSERT_EQ(map_.InfoString(text, TRUE, rows_[4]), 1);
  EXPECT_EQ(text, "m1\r\nEntities: 0  Objects: 5");

  // A creator without a time: the user line and no "Never Updated".
  ASSERT_EQ(map_.InfoString(text, TRUE, rows_[1]), 1);
  EXPECT_EQ(text, "Sales\r\nCreated by User bob.");

  // Both counts 0: no counts line.
  SetNumber(rows_[4], "Object Count", 0);
  map_.InfoString(text, FALSE, rows_[4]);
  EXPECT_EQ(text, "m1");

  // A creation time of year field 0 without a user: no creation line and
  // no "Never Updated"; a real time: the time line and "Never Updated".
  const HRTM t = map_.GetLibraryTreesHandle();
  RtmTime when;
  when.tm_year = 0;
  rtm_row_set(t, rows_[3], rtm_col_index(t, "Created"), RtmValue::Time(&when));
  map_.InfoString(text, TRUE, rows_[3]);
  EXPECT_EQ(text, "Inner");
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 29;
  when.tm_hour = 16;
  when.tm_min = 5;
  rtm_row_set(t, rows_[3], rtm_col_index(t, "Created"), RtmValue::Time(&when));
  rtm_row_set(t, rows_[3], rtm_col_index(t, "Description"), RtmValue::Text("Inner work"));
  char stamp[kKWPrintTimeSize] = {};
  KWPrintTime(stamp, map_.CreateTime(rows_[3]), 0);
  ASSERT_NE(stamp[0], '\0');
  map_.InfoString(text, TRUE, rows_[3]);
  EXPECT_EQ(text,
            std::string("Inner\r\nCreated on ") + stamp + ".\r\nNever Updated\r\n\"Inner work\"");
  map_.InfoString(text, FALSE, rows_[3]);
  EXPECT_EQ(text, std::string("Inner\r\nCreated on ") + stamp + ".\r\nNever Updated");

  EXPECT_EQ(map_.InfoString(text, TRUE), 0) << "no current row";
  EXPECT_EQ(text, "");
}

TEST_P(RepoMapTreeTest, AUnitTheHostHasOpenShowsAlreadyOpenAndNoLockLine) {
  std::string text;
  // M1 has no master id: the layer is asked who locks it.
  map_.InfoString(text, FALSE, rows_[2]);
  EXPECT_EQ(text, "M1\r\nLocked by User ann.");

  // x2 (its own master) is locked too, but the host has it open.
  app_->Script("IsModelOpen", 1);
  map_.InfoString(text, FALSE, rows_[7]);
  EXPECT_EQ(text, "x2\r\nAlready Open.");
  ASSERT_FALSE(app_->calls.empty());
  EXPECT_EQ(app_->calls.back(), "IsModelOpen(22,1)");

  // Not open in the host: the host answered, so no lock line either.
  map_.InfoString(text, FALSE, rows_[7]);
  EXPECT_EQ(text, "x2");
}

// The layer builds the tree from the query the map names: the default one
// holds libraries and units, the containers' one their subject areas too,
// and an unknown name gives no tree.
TEST_P(RepoMapTreeTest, TheTreeHoldsTheRowsOfTheQueryTheMapNames) {
  struct Case {
    const char* query;
    std::vector<std::string> names;
  } cases[] = {
      {CRepositoryMap::kDefaultQuery, {"Models", "Sales", "M1", "Inner", "m1", "Other", "x2"}},
      {"Repository Map To Containers",
       {"Models", "Sales", "M1", "Inner", "m1", "Area", "Other", "x2"}},
      {"Repository Map To Diagrams",
       {"Models", "Sales", "M1", "Inner", "m1", "Area", "Other", "x2"}},
      {"Diagram Count By Library", {"Models", "Sales", "Inner", "Other"}},
  };
  for (const Case& c : cases) {
    CRepositoryMap map;
    map.SetQuery(c.query);
    ASSERT_EQ(map.Attach(Repo()), 1) << c.query;
    std::vector<std::string> names;
    for (HRTMROW r = map.Start(); r != 0 && names.size() < 16; r = map.Next())
      names.push_back(map.Name(r) != nullptr ? map.Name(r) : "(null)");
    EXPECT_EQ(names, c.names) << c.query;
  }
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  CRepositoryMap unknown;
  unknown.SetQuery("No Such Query");
  EXPECT_EQ(unknown.Attach(Repo()), 0);
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  EXPECT_FALSE(unknown.IsAttached());
}

TEST_P(RepoMapTreeTest, LocksAndAccessesGiveTheLockPictures) {
  EXPECT_EQ(map_.LockedBy(rows_[7]), 7);
  EXPECT_EQ(map_.Accesses(rows_[7]), 1);
  // Other's own count is 0: the first of its contents that has one.
  EXPECT_EQ(map_.Accesses(rows_[6]), 1);
  EXPECT_EQ(map_.Accesses(rows_[3]), 0);
  EXPECT_EQ(map_.LockIcon(rows_[7]), &app_->m_bmpLockedElsewhere);
  EXPECT_EQ(map_.LockIcon(rows_[4]), nullptr);
  EXPECT_EQ(map_.LockIcon(rows_[6]), &app_->m_bmpInUse);

  // A map of session 7 sees its own lock.
  repository_->SetSessionId(7);
  ASSERT_EQ(map_.Attach(Repo()), 1);
  EXPECT_EQ(map_.SessionId(), 7u);
  const HRTMROW x2 = rtm_nth_row(map_.GetLibraryTreesHandle(), 7);
  EXPECT_EQ(map_.LockIcon(x2), &app_->m_bmpLockedHere);
  map_.SetLockedBy(x2, 0);
  map_.SetLockedBy(x2);
  EXPECT_EQ(map_.LockedBy(x2), 7);
}

TEST_P(RepoMapTreeTest, ARemovedRowIsSkippedAndTheLastRowStaysReachable) {
  map_.RemoveItem(rows_[2]);  // M1
  EXPECT_EQ(map_.GetCount(), 8u);
  EXPECT_TRUE(map_.IsRemoved(rows_[2]));
  EXPECT_EQ(map_.Find(LONG{13}), 0u);
  EXPECT_EQ(map_.Find("M1", 0, -1), 0u);
  EXPECT_EQ(map_.Down(rows_[1]), rows_[3]);
  EXPECT_EQ(map_.Back(rows_[3]), 0u);
  std::vector<HRTMROW> walked;
  for (HRTMROW r = map_.Start(); r != 0 && walked.size() < 16; r = map_.Next()) walked.push_back(r);
  const std::vector<HRTMROW> expected = {rows_[0], rows_[1], rows_[3], rows_[4],
                                         rows_[5], rows_[6], rows_[7]};
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(map_.Find("x2", 0, -1), rows_[7]);
  EXPECT_EQ(map_.Over(rows_[1]), rows_[6]);
}

TEST_P(RepoMapTreeTest, ACopyOwnsItsTablesAndKeepsTheCurrentRowNumber) {
  map_.Goto(rows_[4]);
  HRTM selection = rtm_create("Selection", 0, 1);
  rtm_col_add(selection, RTM_COL_LONG, "Id");
  rtm_row_set(selection, rtm_row_add(selection), 0, RtmValue::Number(20));
  map_.Select(selection);
  EXPECT_TRUE(map_.IsSelected(rows_[4]));
  EXPECT_FALSE(map_.IsSelected(rows_[2]));

  CRepositoryMap copy(map_);
  EXPECT_NE(copy.GetLibraryTreesHandle(), map_.GetLibraryTreesHandle());
  EXPECT_EQ(rtm_get_nrow(copy.CurrentPos()), 4u);
  EXPECT_STREQ(copy.Name(), "m1");
  CRepositoryMap assigned;
  assigned.SetQuery("Another");
  assigned = map_;
  EXPECT_STREQ(assigned.GetQuery(), "Another") << "assignment keeps its own query";
  map_.Detach();
  EXPECT_EQ(map_.Name(rows_[4]), nullptr);
  EXPECT_STREQ(copy.Name(), "m1");
  EXPECT_TRUE(copy.IsSelected());
  EXPECT_EQ(assigned.Find("Area", 0, -1), rtm_nth_row(assigned.GetLibraryTreesHandle(), 5));
  EXPECT_FALSE(assigned.IsSelected(rtm_nth_row(assigned.GetLibraryTreesHandle(), 2)));
}

TEST_P(RepoMapTreeTest, ContainerKindsFollowClassModelTypeTemplateAndContext) {
  struct Case {
    const char* cls;
    LONG modelType, isTemplate, context, archive;  // context: container 14 unless given
    QNContainerType type;
  };
  const Case cases[] = {
      {"002 Model", 3, 0, 14, 0, ctModelType3},
      {"002 Model", 2, 0, 14, 0, ctModelType2},
      {"002 Model", 1, 0, 14, 0, ctModelType1},
      {"002 Model", 4, 0, 14, 0, ctUnknown},
      {"002 Model", 1, 1, 14, 0, ctTemplateType1},
      {"002 Model", 2, 1, 14, 0, ctTemplateType2},
      {"002 Model", 3, 1, 14, 0, ctTemplateType3},
      {"002 Model", 3, 0, 20, 1, ctContextUnitArchived},
      {"002 Model", 3, 0, 20, 0, ctContextUnit},
      {"XVModel", 0, 0, 14, 0, ctProcessModel},
      {"XVModel", 0, 0, 20, 1, ctContextUnitArchived},
      {"DSM_Model", 0, 0, 14, 0, ctDsmModel},
      {"NSM_Model", 0, 0, 14, 0, ctNsmModel},
      {"Library", 0, 0, 14, 0, ctLibrary},
      {"library", 0, 0, 14, 0, ctUnknown},
      {"Quillon", 0, 0, 14, 0, ctRepository},
  };
  const HRTM t = map_.GetLibraryTreesHandle();
  const HRTMROW row = rows_[4];
  for (const Case& c : cases) {
    rtm_row_set(t, row, rtm_col_index(t, "Class"), RtmValue::Text(c.cls));
    SetNumber(row, "Model Type", c.modelType);
    SetNumber(row, "Is Template", c.isTemplate);
    SetNumber(row, "Context Id", c.context);
    SetNumber(row, "Is Archive", c.archive);
    EXPECT_EQ(map_.ContainerType(row), c.type) << c.cls << " " << c.modelType;
    EXPECT_EQ(map_.Icon(row), app_->RepositoryMapIcon(c.type)) << c.cls;
    EXPECT_EQ(map_.FolderIcon(row), app_->RepositoryMapFolderIcon(c.type)) << c.cls;
  }
  EXPECT_EQ(map_.ContainerType(0), ctUnknown);

  // With the pictures loaded: a library's 12 by 12 icon and 22 by 16 folder.
  ASSERT_EQ(app_->QNInitInstance(), 1);
  EXPECT_EQ(app_->BitmapResourceId(map_.Icon(rows_[1])), 20266u);
  EXPECT_EQ(app_->BitmapResourceId(map_.FolderIcon(rows_[1])), 20862u);
  EXPECT_EQ(map_.IconWidth(rows_[1]), 12);
  EXPECT_EQ(map_.IconHeight(rows_[1]), 12);
  EXPECT_EQ(map_.FolderIconWidth(rows_[1]), 22);
  EXPECT_EQ(map_.FolderIconHeight(rows_[1]), 16);
  EXPECT_EQ(app_->BitmapResourceId(map_.Icon(row)), 20887u) << "the repository root's icon";
}

TEST_P(RepoMapTreeTest, AMapOfRepositoryZeroOrOfAFailedQueryReadsNothing) {
  EXPECT_EQ(map_.Attach(0), 1);
  EXPECT_FALSE(map_.IsAttached());
  EXPECT_EQ(map_.Start(), 0u);
  EXPECT_EQ(map_.Find("m1", 0, -1), 0u);
  EXPECT_EQ(map_.Name(), nullptr);
  EXPECT_EQ(map_.Id(), 0);
  EXPECT_EQ(map_.ContainerType(), ctUnknown);
  std::string text = "old";
  EXPECT_EQ(map_.InfoString(text, TRUE), 0);
  EXPECT_EQ(text, "");

  // Without its objects table the layer's query fails: no table, detached.
  ASSERT_TRUE(Run("DROP TABLE qnObject"));
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  EXPECT_EQ(map_.Attach(Repo()), 0);
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  EXPECT_FALSE(map_.IsAttached());
  EXPECT_EQ(map_.GetLibraryTreesHandle(), 0u);
  EXPECT_EQ(map_.Next(), 0u);
}

TEST_P(RepoMapTreeTest, RebuildAddAndTheFactoryContextOfARow) {
  // A row added locally goes below its container's row.
  const HRTMROW added = map_.Add(0, "Draft", kModelClass, "002 Model", 12);
  ASSERT_NE(added, 0u);
  EXPECT_EQ(map_.GetCount(), 9u);
  EXPECT_EQ(map_.Up(added), rows_[6]);
  EXPECT_EQ(map_.Level(added), 2);
  EXPECT_EQ(map_.Id(added), 0);
  EXPECT_EQ(map_.Over(rows_[7]), added);

  // The origin id and the context of a unit row.
  const HRTM t = map_.GetLibraryTreesHandle();
  BYTE origin[21] = {};
  for (int i = 0; i < 21; ++i) origin[i] = static_cast<BYTE>(i + 1);
  rtm_row_set_size(t, rows_[7], rtm_col_index(t, "Origin Id"), RtmValue::Bytes(origin, 21), 21);
  SetNumber(rows_[7], "Is Archive", 1);
  EXPECT_EQ(map_.FindModelObjectID(origin), rows_[7]);
  CQNFactoryContext context;
  map_.InitializeFactoryContext(&context);
  EXPECT_EQ(context.m_strName, "x2");
  EXPECT_EQ(context.m_nId, 22u);
  EXPECT_EQ(context.m_nClass, kModelClass);
  EXPECT_EQ(context.m_nParentId, 12u);
  EXPECT_EQ(context.m_bArchive, 1);
  EXPECT_EQ(context.MasterId(), 22u);
  EXPECT_EQ(std::memcmp(context.OriginId(), origin, 20), 0);
  BYTE read[20];
  map_.GetOriginId(read, rows_[2]);
  EXPECT_EQ(std::count(std::begin(read), std::end(read), 0), 20)
      << "a null origin id reads as zeros";

  // A rebuilt tree replaces the table; the current row keeps its number.
  map_.Goto(rows_[4]);
  ASSERT_EQ(map_.RebuildRepository(), 1);
  EXPECT_EQ(map_.GetCount(), 9u);
  EXPECT_EQ(rtm_get_nrow(map_.CurrentPos()), 4u);
  EXPECT_STREQ(map_.Name(), "m1");
  std::vector<std::string> names;
  for (HRTMROW r = map_.Start(); r != 0 && names.size() < 16; r = map_.Next())
    names.push_back(NameOf(r));
  EXPECT_EQ(names.size(), 9u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Draft"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RepoMapTreeTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// A repository of 100,000 rows: one library holding 99,998 models and a
// second library at the end. The walks run past 65,535 rows to the end.
class RepoMapLargeTest : public RepoMapFixture {
 protected:
  void SetUp() override {
    RepoMapFixture::SetUp();
    Start(Backend::kSQLite);
  }
};

TEST_F(RepoMapLargeTest, AMapOfAHundredThousandRowsWalksToItsEnd) {
  if (IsSkipped() || HasFatalFailure()) return;
  constexpr DWORD kRows = 100000;
  ASSERT_TRUE(AddObject(10, kLibraryClass, "Big", 0, 0));
  ASSERT_TRUE(Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(kRows - 3) +
                  ") INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, "
                  "ContextId, Version) SELECT 100 + i, 3, 'model' || i, 10, 10, 1 FROM n"));
  ASSERT_TRUE(AddObject(1000000, kLibraryClass, "Last", 0, 0));
  CRepositoryMap map;
  ASSERT_EQ(map.Attach(Repo()), 1);
  ASSERT_EQ(map.GetCount(), kRows);

  DWORD walked = 0;
  for (HRTMROW r = map.Start(); r != 0 && walked <= kRows; r = map.Next()) ++walked;
  EXPECT_EQ(walked, kRows);
  EXPECT_EQ(rtm_get_nrow(map.CurrentPos()), kRows - 1);
  EXPECT_STREQ(map.Name(), "Last");

  // Sibling by sibling through the models, and from the library over them.
  DWORD siblings = 0;
  for (HRTMROW r = map.Down(rtm_nth_row(map.GetLibraryTreesHandle(), 1));
       r != 0 && siblings <= kRows; r = map.Over(r))
    ++siblings;
  EXPECT_EQ(siblings, kRows - 3);
  EXPECT_EQ(map.Over(rtm_nth_row(map.GetLibraryTreesHandle(), 1)),
            rtm_nth_row(map.GetLibraryTreesHandle(), kRows - 1));
  EXPECT_EQ(map.Find("LAST", 0, 1), rtm_nth_row(map.GetLibraryTreesHandle(), kRows - 1));
  const std::string deep = "model" + std::to_string(kRows - 3);
  EXPECT_EQ(rtm_get_nrow(map.Find(deep.c_str(), 10, -1)), kRows - 2);
}

}  // namespace
}  // namespace repomap_test
