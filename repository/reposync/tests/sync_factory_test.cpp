// The synchronizer's class factory and plug-in repository: the classes it
// owns, what it makes, the client id and the query parameters that narrow
// the repository map to one kind of model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/reposync/sy_class_factory.h"

namespace {

using repocore_test::ClassRowSpec;

// The synchronizer's repository with a class table set by the test.
class ClassTableRepository : public CSYPluginRepository {
 public:
  ClassTableRepository() : CSYPluginRepository("Repo", nullptr) {}
  // Puts a table in place of the one in use and rebuilds what is derived from it: the column
  // positions and both class maps. The repository keeps the handle and deletes it when a different
  // table is set, so a caller must not go on using the earlier one.
  void UseClassTable(HRTM table) {
    // Setting the same table again must not delete it, since its rows are read just below.
    if (m_hClassRTM != 0 && m_hClassRTM != table) rtm_delete(m_hClassRTM);
    m_hClassRTM = table;
    c_nColClassId = rtm_col_index(table, "ClassId");
    c_nColClassName = rtm_col_index(table, "ClassName");
    c_nColIsContainer = rtm_col_index(table, "IsContainer");
    // The maps hold rows of the earlier table, so they are emptied before the new rows go in.
    m_ClassIdMap.RemoveAll();
    m_ClassNameMap.RemoveAll();
    for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      m_ClassIdMap.AddRow(static_cast<short>(rtm_row_val(c_nColClassId, row).AsLong()), row);
      m_ClassNameMap.AddRow(0, rtm_row_val(c_nColClassName, row).AsText(), row);
    }
  }
};

// Lets a unique_ptr give a repository back through Drop instead of delete.
struct DropIt {
  void operator()(CQNRepository* repository) const {
    if (repository != nullptr) repository->Drop();
  }
};
template <class T>
using Dropped = std::unique_ptr<T, DropIt>;

class SyncFactoryTest : public repocore_test::RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repository_.reset(new ClassTableRepository());
    CQNObject::SetCurrentRepository(repository_.get());
  }
  void TearDown() override {
    // The current pointer is cleared before the repository is dropped, so it does not point at a
    // dropped object while the base tears down.
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    RepoCoreTest::TearDown();
  }
  std::string Eval(int parameter, int* result = nullptr) {
    // The text starts as a value no test expects, so an Eval that leaves it untouched is told from
    // one that answers an empty text.
    CString text = "stale";
    const int r = repository_->Eval(parameter, text, 0);
    if (result != nullptr) *result = r;
    return text;
  }
  Dropped<ClassTableRepository> repository_;
  CSYClassFactory factory_;
};

// Class 60 has a row but belongs to neither model kind, and 99 has no row; both must be refused.
TEST_F(SyncFactoryTest, OwnsTheClassesOfBothModelKindsAndMakesNothing) {
  repository_->UseClassTable(repocore_test::MakeClassTable({{2, "Library", 0, 1, 1, 0},
                                                            {39, "039 Stored Display", 0, 0, 0, 0},
                                                            {41, "XVJunctionBox", 0, 0, 0, 0},
                                                            {50, "002 Model", 0, 1, 1, 1},
                                                            {60, "Report", 0, 0, 0, 0}}));
  for (auto [id, owned] : std::vector<std::pair<SHORT, bool>>{
           {2, true}, {39, true}, {41, true}, {50, true}, {60, false}, {99, false}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(factory_.OwnsClass(id), owned);
  }
  // SHORT{50} picks the overload by id, and the next line asks by name. Class 50 is owned, so the
  // null answers do not come from an unknown class.
  EXPECT_EQ(factory_.CreateObject(SHORT{50}, nullptr, nullptr), nullptr);
  EXPECT_EQ(factory_.CreateObject("002 Model", nullptr, nullptr), nullptr);
  EXPECT_EQ(factory_.CreatePersistenceUnit(50, nullptr, nullptr), nullptr);
  std::unique_ptr<CQNPersistenceUnitObjectCallback> callback(
      factory_.CreatePersistenceUnitObjectCallback(nullptr));
  EXPECT_NE(dynamic_cast<CSYPersistenceUnitObjectCallback*>(callback.get()), nullptr);
  // The sizes are fixed here, so a class added to either list must be counted here too.
  EXPECT_EQ(factory_.DataModelClasses().size(), 6u);
  EXPECT_EQ(factory_.ProcessModelClasses().size(), 12u);
}

TEST_F(SyncFactoryTest, TheRepositoryItMakesIsClientOneUnfiltered) {
  Dropped<CQNRepository> made(factory_.CreateRepository("R", nullptr));
  auto* sync = dynamic_cast<CSYPluginRepository*>(made.get());
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->ClientId(), 1);
  EXPECT_EQ(sync->GetClientFilter(), CSYPluginRepository::kAllModels);
  CString text;
  // The return value is the repository's own client id, while the text names clients 1 and 2.
  EXPECT_EQ(sync->Eval(CQNObject::ClientId, text, 0), 1);
  EXPECT_EQ(text, "1,2");
  EXPECT_EQ(sync->GetAppDataDirectory(), "");
  EXPECT_EQ(sync->GetClientInfoText(), "");
}

// The process filter lets rows 70 and 72 through. The data filter leaves just 50, because 73 has
// the right name but a zero container flag. Row 71 is a container of neither name and shows up in
// the unfiltered answer alone.
TEST_F(SyncFactoryTest, AFilterNarrowsTheContainerClassesToOneModelClass) {
  // Both model classes are containers; a second XVModel row and a
  // non-container 002 Model row test the walk.
  repository_->UseClassTable(repocore_test::MakeClassTable({{2, "Library", 0, 1, 1, 0},
                                                            {50, "002 Model", 2, 1, 1, 1},
                                                            {70, "XVModel", 2, 1, 1, 1},
                                                            {71, "038 Subject Area", 50, 1, 0, 0},
                                                            {72, "XVModel", 2, 1, 0, 0},
                                                            {73, "002 Model", 2, 0, 0, 0}}));
  struct Case {
    int filter;
    int parameter;
    const char* text;
  } cases[] = {
      {CSYPluginRepository::kProcessModels, CQNObject::ContainerClasses, "70,72"},
      {CSYPluginRepository::kDataModels, CQNObject::ContainerClasses, "50"},
      {CSYPluginRepository::kProcessModels, CQNObject::PersistenceUnitClasses, "70,72"},
      {CSYPluginRepository::kDataModels, CQNObject::PersistenceUnitClasses, "50"},
      // Unfiltered: every container class, as the base answers.
      {CSYPluginRepository::kAllModels, CQNObject::ContainerClasses, "2,50,70,71,72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.filter) + "/" + std::to_string(c.parameter));
    // One repository serves the five cases, so a change of filter must take effect without loading
    // the table again.
    repository_->SetClientFilter(c.filter);
    int result = 0;
    EXPECT_EQ(Eval(c.parameter, &result), c.text);
    EXPECT_EQ(result, 1);
  }
}

TEST_F(SyncFactoryTest, AClassTableWithoutTheFilteredClassGivesAnEmptyTextAndOne) {
  repository_->UseClassTable(
      repocore_test::MakeClassTable({{2, "Library", 0, 1, 1, 0}, {50, "002 Model", 2, 1, 1, 1}}));
  repository_->SetClientFilter(CSYPluginRepository::kProcessModels);
  int result = 0;
  EXPECT_EQ(Eval(CQNObject::ContainerClasses, &result), "");
  // The result is 1 even when no class matches, so a caller learns that from the empty text alone.
  EXPECT_EQ(result, 1);
  // No class table at all.
  Dropped<ClassTableRepository> bare(new ClassTableRepository());
  // This repository got no class table and is not the current one; Eval must still clear the text.
  bare->SetClientFilter(CSYPluginRepository::kDataModels);
  CString text = "stale";
  EXPECT_EQ(bare->Eval(CQNObject::PersistenceUnitClasses, text, 0), 1);
  EXPECT_EQ(text, "");
}

}  // namespace
