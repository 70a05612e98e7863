// The bridge's plug-in repository: the client metadata it wrote into the
// repository of each backend (classes, property types, permission types
// and grants), the rows it appends, its application-data folder; and the
// permission visitor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "repository/repobridge/tests/backend_fixture.h"

namespace bridge_backend_test {
namespace {

// Runs its tests once for each backend named in the instantiation below. Both must answer with the
// same rows, so the queries stay within SQL that both engines accept, and each ordered result is
// pinned by an ORDER BY.
class PluginBackendTest : public BridgeBackendTest {};

TEST_P(PluginBackendTest, TheServersTablesHoldTheClientsClassesPropertiesAndPermissions) {
  // The class ids are read back by name and kept as text, because they are spliced into the SQL
  // and into the expected rows below. A 0 for the root type stops the test here, before anything
  // is compared against that id.
  const std::string model = std::to_string(ClassOf("XVModel"));
  const std::string library = std::to_string(ClassOf("Library"));
  ASSERT_NE(model, "0");
  // Only the root type is a container, a persistence unit and lockable.
  EXPECT_EQ(
      Rows("SELECT ClassName, IsContainer, IsPersistenceUnit, IsLockable, IsPhysical FROM "
           "qnClass WHERE ClientId = 2 ORDER BY ClassName"),
      (std::vector<std::string>{"AddInHook|0|0|0|0", "GenericObject|0|0|0|0", "NameSpace|0|0|0|0",
                                "StringInfo|0|0|0|0", "TestContainer|0|0|0|0", "TestItem|0|0|0|0",
                                "TestModel|0|0|0|0", "XVModel|1|1|1|0"}));
  // Every framework property type: a list property of client 2, no kind.
  EXPECT_EQ(Rows("SELECT PropertyName, IsString, IsNumber, IsObject, IsList FROM qnProperty "
                 "WHERE PropertyId IN (147, 2101, 2103, 2126)  ORDER BY PropertyId"),
            (std::vector<std::string>{"Name|0|0|0|1", "Count|0|0|0|1", "Target|0|0|0|1",
                                      "Typeface|0|0|0|1"}));
  // Comparing the two counts says that no property of client 2 lacks the list flag, and a property
  // type added later needs no change here.
  EXPECT_EQ(
      One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnProperty WHERE ClientId = 2 AND IsList = 1"),
      One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnProperty WHERE ClientId = 2"));
  // The order 2, 3, 11 is the numeric one; sorted as text, 11 would come first. All three actions
  // apply to a model within a library, hence the library as context and the model as target.
  EXPECT_EQ(Rows("SELECT ActionId, ContextClassId, TargetClassId, PermissionTypeName FROM "
                 "qnPermissionType WHERE TargetClassId = " +
                 model + " ORDER BY ActionId"),
            (std::vector<std::string>{"2|" + library + "|" + model + "|Create Model",
                                      "3|" + library + "|" + model + "|Delete Model",
                                      "11|" + library + "|" + model + "|Update Model"}));
  // The bridge's types name the actions of the shipped types of the same
  // name ("Create Model" is Create, "Delete Model" Delete).
  EXPECT_EQ(
      One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPermissionType WHERE PermissionTypeName IN "
          "('Create Model', 'Delete Model') AND ClassId <> " +
          model),
      "2");
  // A name may occur for several classes as long as its action is the same in each. DISTINCT lets
  // such repeats pass, and only a name tied to two different actions would yield a row.
  EXPECT_EQ(Rows("SELECT PermissionTypeName FROM qnPermissionType GROUP BY PermissionTypeName "
                 "HAVING COUNT(DISTINCT ActionId) > 1"),
            std::vector<std::string>{});
  // The grants of the initial profiles 0, 1 and 2 land on the server's
  // Administrator, Architect and Modeler.
  EXPECT_EQ(
      Rows("SELECT p.ProfileName, g.ActionId, g.ContextClassId, g.Granted FROM qnPermission g "
           "JOIN qnPermissionProfile p ON p.ProfileId = g.ProfileId WHERE g.TargetClassId = " +
           model + " ORDER BY g.ProfileId, g.ActionId"),
      (std::vector<std::string>{"Administrator|2|" + library + "|1",
                                "Administrator|3|" + library + "|1",
                                "Administrator|11|" + library + "|1",
                                "Architect|2|" + library + "|1", "Architect|3|" + library + "|1",
                                "Architect|11|" + library + "|1", "Modeler|2|" + library + "|1",
                                "Modeler|3|" + library + "|1", "Modeler|11|" + library + "|1"}));
}

// The lambda turns the parameter into the test's suffix, so a failure names the backend it
// happened on.
INSTANTIATE_TEST_SUITE_P(Backends, PluginBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// A bridge repository that ends through its use count.
class Repository {
 public:
  explicit Repository(CGVClassFactory* factory) : r_(new CGVRepository("Rep", nullptr, factory)) {}
  ~Repository() { r_->Drop(); }
  // Not copyable: two holders of one pointer would each call Drop and give up a use that was taken
  // once.
  Repository(const Repository&) = delete;
  Repository& operator=(const Repository&) = delete;
  CGVRepository* operator->() const { return r_; }

 private:
  CGVRepository* r_;
};

// The rows the hooks append, without a server.
class PluginRowsTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    RegisterRoundTripTypes();
  }
  // Renders each row as its cells joined by a bar, with a dash for null, the text of a string
  // column and the decimal form of any other. The cells "A", null and 3 give "A|-|3".
  static std::vector<std::string> Rows(HRTM table) {
    std::vector<std::string> out;
    for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
      const HRTMROW row = rtm_nth_row(table, r);
      std::string line;
      for (int c = 0; c < rtm_get_ncols(table); ++c) {
        // The separator depends on the column number and not on the line being empty, so an empty
        // string in the first column still gets its bar.
        if (c != 0) line += "|";
        // Null is tested before the type, so that neither read below is made on a cell without a
        // value.
        if (rtm_is_null(c, row))
          line += "-";
        else if (rtm_col_type(table, c) == RTM_COL_STRING)
          line += rtm_row_val(c, row).AsText();
        else
          line += std::to_string(rtm_row_val(c, row).AsLong());
      }
      out.push_back(line);
    }
    return out;
  }
  // Fills a class table through the repository and returns eight chosen columns of each row as one
  // line. With withRoot the root type is added to the factory first, since the table is filled
  // from what the factory knows at that moment. The factory comes from GetInstance, so the added
  // root is state outside this helper, and the test that passes false expects to find none.
  std::vector<std::string> ClassRows(bool withRoot) {
    CGVClassFactory* factory = CGVClassFactory::GetInstance();
    if (withRoot) factory->AddRootType(kXVModelType);
    Repository repository(factory);
    HRTM table = CQNRepository::CreateClassRTM();
    repository->PopulateClientObjectTypes(table);
    std::vector<std::string> out;
    // Columns are looked up by name, so the order of the cells in a line is the one written here,
    // whatever the layout of the table.
    const int columns[] = {
        rtm_col_index(table, "ClassId"),           rtm_col_index(table, "ClassName"),
        rtm_col_index(table, "ContainerClassId"),  rtm_col_index(table, "IsContainer"),
        rtm_col_index(table, "IsPersistenceUnit"), rtm_col_index(table, "IsLockable"),
        rtm_col_index(table, "IsPhysical"),        rtm_col_index(table, "ClassLabel")};
    for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
      const HRTMROW row = rtm_nth_row(table, r);
      std::string line;
      for (int c : columns) {
        // Testing for an empty line is enough here: the first cell is the numeric ClassId, which
        // is never an empty text.
        if (!line.empty()) line += "|";
        line += rtm_col_type(table, c) == RTM_COL_STRING
                    ? std::string(rtm_row_val(c, row).AsText())
                    : std::to_string(rtm_row_val(c, row).AsLong());
      }
      out.push_back(line);
    }
    // The lines hold their own copies of the texts, so the table can go before they are returned.
    rtm_delete(table);
    return out;
  }
};

TEST_F(PluginRowsTest, TheRootTypeComesFirstAsTheOnlyUnitAndEveryClassIdIsZero) {
  const std::vector<std::string> rows = ClassRows(true);
  ASSERT_FALSE(rows.empty());
  // Read in the column order of ClassRows: class id 0, the name, container class 0, then container
  // 1, unit 1, lockable 1, physical 0, and the label.
  EXPECT_EQ(rows[0], "0|XVModel|0|1|1|1|0|XVModel");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // rfind with position 0 can match only at the start, which makes it a prefix test for class id
    // 0.
    EXPECT_EQ(rows[i].rfind("0|", 0), 0u) << rows[i];
    // The five zeros between name and label are the container class id and the four flags.
    EXPECT_NE(rows[i].find("|0|0|0|0|0|"), std::string::npos) << rows[i];
    EXPECT_EQ(rows[i].find("XVModel"), std::string::npos) << "the root is listed once";
  }
  EXPECT_EQ(rows.size(), 8u) << "the framework's own types, the test types and the root";
}

TEST_F(PluginRowsTest, WithoutARootTypeNoClassIsAContainerUnitOrLockable) {
  const std::vector<std::string> rows = ClassRows(false);
  // The count is 8 here as well as with a root: naming a root changes its place and its flags, not
  // the number of rows.
  ASSERT_EQ(rows.size(), 8u);
  for (const std::string& row : rows) EXPECT_NE(row.find("|0|0|0|0|0|"), std::string::npos) << row;
}

TEST_F(PluginRowsTest, EveryPropertyTypeIsAListPropertyOfClientTwoAndTheGrantsComeInOrder) {
  Repository repository(CGVClassFactory::GetInstance());
  EXPECT_EQ(repository->ClientId(), 2);
  HRTM table = CQNRepository::CreateNewMetaPropertyRTM();
  repository->PopulateClientPropertyTypes(table);
  const int id = rtm_col_index(table, "PropertyId");
  const int name = rtm_col_index(table, "PropertyName");
  bool sawTypeface = false;
  // Keeps the loop below from passing on an empty or nearly empty table.
  ASSERT_GT(rtm_get_nrows(table), 10u);
  for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    // The id column is read as a long, while the registry is asked by the 16-bit property code.
    // The name in the row must be the one the registry holds for that code.
    const auto code = static_cast<std::int16_t>(rtm_row_val(id, row).AsLong());
    EXPECT_STREQ(rtm_row_val(name, row).AsText(),
                 GVFactoryRegistry::Lookup(code, KWTString()).data());
    for (const char* column : {"IsString", "IsNumber", "IsObject"})
      EXPECT_EQ(rtm_row_val(rtm_col_index(table, column), row).AsLong(), 0) << column;
    EXPECT_EQ(rtm_row_val(rtm_col_index(table, "IsList"), row).AsLong(), 1);
    EXPECT_EQ(rtm_row_val(rtm_col_index(table, "ClientId"), row).AsLong(), 2);
    sawTypeface = sawTypeface || code == kTypeface;
  }
  EXPECT_TRUE(sawTypeface);
  rtm_delete(table);

  std::vector<std::string> grants;
  for (const auto& row : CGVRepository::BridgePermissionRows()) {
    std::string line;
    for (const std::string& text : row) line += text + " ";
    grants.push_back(line);
  }
  // Nine lines, with the profile as the outer loop and the action as the inner one: "0 2 Library
  // XVModel 1 ", then 0 with 3, 0 with 11, 1 with 2 and so on. The closing blank is there because
  // the loop above puts one after every text.
  std::vector<std::string> wanted;
  for (const char* profile : {"0", "1", "2"})
    for (const char* action : {"2", "3", "11"})
      wanted.push_back(std::string(profile) + " " + action + " Library XVModel 1 ");
  EXPECT_EQ(grants, wanted);
}

TEST_F(PluginRowsTest, TheApplicationDataFolderIsMadeAndAnswered) {
  // The tests' configuration folder is a fresh one: the folder is made.
  Repository repository(CGVClassFactory::GetInstance());
  const std::string folder = repository->GetAppDataDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  EXPECT_NE(folder.find(repository->GetApplicationName()), std::string::npos) << folder;
}

// A wrapper whose permission answer the test sets.
class GrantingWrapper : public TestWrapper {
 public:
  using TestWrapper::TestWrapper;
  // Notes the action before answering, so the log also shows whether the wrapper was asked at all.
  // The using declaration below keeps the base's other overloads visible, which this override
  // would otherwise hide.
  int HasPermission(unsigned short action, CQNUpdate*) override {
    asked.push_back(action);
    return granted ? 1 : 0;
  }
  using TestWrapper::HasPermission;
  bool granted = true;
  std::vector<unsigned short> asked;
};

TEST_F(PluginRowsTest, APropertyHoldsThePermissionOnlyWhenEveryTargetGrantsIt) {
  UseCatalogue();
  GVObject* owner = Make(kItemType);
  GVObject* first = Make(kItemType);
  GVObject* second = Make(kItemType);
  std::vector<GrantingWrapper*> made;
  bridge_test::ScriptedBridgeClasses calls;
  // Wrappers made through the factory become GrantingWrappers. They are collected in the order of
  // creation, so made[0] wraps owner, made[1] first and made[2] second.
  calls.onCreateObject = [&](unsigned short id, CQNObject* parent, CQNFactoryContext* context) {
    auto* w = new GrantingWrapper(id, parent, context);
    Keep(w);
    made.push_back(w);
    return w;
  };
  bridge_test::ScriptBridgeClasses(calls);
  for (GVObject* o : {owner, first, second}) {
    CGVFactoryContext context;
    context.SetObject(o);
    CGVClassFactory::GetInstance()->CreateObject(static_cast<SHORT>(kItemClass), nullptr, &context);
  }
  ASSERT_EQ(made.size(), 3u);
  // The list refers to both targets, the single reference to the second alone.
  SetRefs(owner, kMembers, {first, second});
  SetRef(owner, kTarget, second);
  CGVPermissionVisitor all(11);
  owner->VisitProperty(kMembers, &all);
  EXPECT_NE(all.GetGoOn(), 0);
  EXPECT_EQ(made[1]->asked, std::vector<unsigned short>{11});
  EXPECT_EQ(made[2]->asked, std::vector<unsigned short>{11});
  // The first target lacks it: the answer is no, whatever the second holds,
  // and the second is not asked.
  made[1]->granted = false;
  // The first visit left an 11 in this log; without clearing it, the check that the second target
  // is not asked could not hold.
  made[2]->asked.clear();
  CGVPermissionVisitor firstLacks(11);
  owner->VisitProperty(kMembers, &firstLacks);
  EXPECT_EQ(firstLacks.GetGoOn(), 0);
  EXPECT_TRUE(made[2]->asked.empty());
  // Through the property handle of the wrapper.
  std::unique_ptr<CQNPhysicalProperty> members(
      made[0]->FindProperty(static_cast<unsigned>(made[0]->GetQuillonPropCode(kMembers))));
  if (members != nullptr) {
    EXPECT_EQ(members->HasPermission(11), 0);
  }
  // Only the second target is behind the single reference, so its refusal decides although the
  // first grants again.
  made[1]->granted = true;
  made[2]->granted = false;
  CGVPermissionVisitor single(2);
  owner->VisitProperty(kTarget, &single);
  EXPECT_EQ(single.GetGoOn(), 0);
}

}  // namespace
}  // namespace bridge_backend_test
