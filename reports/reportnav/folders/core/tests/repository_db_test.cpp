// The repository branch on real databases: the repository's own query
// file of the backend, run on a repository of two libraries with their
// diagrams and subject areas (SQLite, and the binary's PostgreSQL cluster).
#include <fstream>
#include <map>

#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

namespace folders_test {
namespace {

// These tests run the folder tree's repository branch against a database created and filled for
// each test. When a node is populated, the browser calls Execute with a query name; it looks up
// the text read from the backend's query file, fills in the keywords and runs it on the current
// server connection, and the rows become child nodes. ParametersFrame keeps the parameter table
// that supplies the keywords. SetUp connects and fills the database first, then installs the
// connection, the query call and the frame, all before a test calls Open.
AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    // Empty entries are skipped and the first type of the wanted kind is taken; a kind that is not
    // registered gives null.
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}
// Serves as both of the server's callbacks and ignores what it is told; failures show in the
// return codes instead.
int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

// The inserts in SetUp leave qnObject's ObjectName null and store names as property 20, so a query
// must join qnObjectProperty to find them.
constexpr const char* kSchema[] = {
    "CREATE TABLE qnClass (ClassId INTEGER, ClassName VARCHAR(60))",
    "CREATE TABLE qnProperty (PropertyId INTEGER, PropertyName VARCHAR(60))",
    "CREATE TABLE qnObject (ContainerId INTEGER, ContextId INTEGER, ClassId INTEGER, "
    "StartVersion INTEGER, EndVersion INTEGER, ObjectId INTEGER, MasterId INTEGER, "
    "ObjectName VARCHAR(128))",
    "CREATE TABLE qnObjectProperty (ObjectId INTEGER, PropertyId INTEGER, "
    "SequenceNumber INTEGER, StringValue VARCHAR(255))",
    "INSERT INTO qnClass VALUES (2, 'Library')",
    "INSERT INTO qnClass VALUES (5, 'Diagram')",
    "INSERT INTO qnClass VALUES (38, 'Subject Area')",
    "INSERT INTO qnClass VALUES (7, 'Entity')",
    "INSERT INTO qnProperty VALUES (20, 'Name')",
    "INSERT INTO qnProperty VALUES (21, 'Comment')",
};

// (id, class, container, name); an old version of Beta's model is ended.
struct Object {
  int id, cls, container;
  const char* name;
};
// Containers form the chain 100, 200, 300, 999. Beta has a lower id than Alpha and Orders a lower
// one than Billing, so a list in id order is told apart from one in name order.
constexpr Object kObjects[] = {
    {100, 2, 0, "Beta"},        {110, 2, 0, "Alpha"},       {200, 5, 100, "Orders"},
    {210, 5, 100, "Billing"},   {220, 5, 110, "Catalogue"}, {300, 38, 200, "Customers"},
    {310, 38, 200, "Accounts"}, {999, 7, 300, "Customer"},
};

class RepositoryDbTest : public FolderTest,
                         public ::testing::WithParamInterface<pm::dbtest::Backend> {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A skip leaves SetUp at once but TearDown still runs, which is why TearDown checks proc_ for
    // null.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    proc_ = std::make_unique<CQNServerProc>(TypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    ASSERT_EQ(proc_->Init(&Quiet, &Quiet), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()),
              kTvrOk);
    for (const char* sql : kSchema) ASSERT_TRUE(Run(sql)) << sql;
    for (const Object& o : kObjects) {
      // A null EndVersion marks the current version of an object.
      ASSERT_TRUE(
          Run("INSERT INTO qnObject (ContainerId, ContextId, ClassId, StartVersion, EndVersion, "
              "ObjectId, MasterId) VALUES (" +
              std::to_string(o.container) + ", 0, " + std::to_string(o.cls) + ", 1, NULL, " +
              std::to_string(o.id) + ", " + std::to_string(o.id) + ")"));
      ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (" + std::to_string(o.id) +
                      ", 20, 1, '" + o.name + "')"));
    }
    // Diagram 230 lies in Beta but ended with version 1, so it must not appear beside Billing and
    // Orders.
    ASSERT_TRUE(
        Run("INSERT INTO qnObject (ContainerId, ContextId, ClassId, StartVersion, EndVersion, "
            "ObjectId, MasterId) VALUES (100, 0, 5, 1, 1, 230, 230)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (230, 20, 1, 'Ended')"));
    // Only the pointer is lent; proc_ remains the owner, and TearDown clears the pointer before
    // closing the connection.
    CQNObject::m_CurrentServer = proc_.get();
    LoadQueries();
    // The query call is a plain function pointer and carries no object, so Execute reaches the
    // fixture through this static.
    g_test = this;
    Repo().queryList = QueryTable({{"Per Area", "Subject Area Reports"}});
    // Starts from the double's calls and replaces only the query execution, so the report list
    // still comes from the double.
    FlatRepositoryCalls calls = Repository();
    calls.queryExecute = &Execute;
    SetFlatRepositoryCalls(calls);
    parametersFrame_.parameters = &parameters_;
    SetFolderFrameHost(&parametersFrame_);
  }
  void TearDown() override {
    g_test = nullptr;
    // The browser is torn down while the connection is still open, and only then is the server
    // taken away.
    FolderTest::TearDown();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
  }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    // Results are flushed after failures too, so that the connection is ready for the next
    // command.
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  // The sections of the backend's query file, by name: each starts at a line
  // that begins with "[", as the catalogue loader splits them.
  void LoadQueries() {
    const std::string file = std::string(PM_QUERY_FOLDER) + "/QuillonQuery" +
                             (GetParam() == pm::dbtest::Backend::kSQLite ? ".SQ3" : ".PGS");
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::vector<std::string> sections;
    std::string line;
    while (std::getline(in, line)) {
      // Lines before the first header belong to no section and are dropped; the header line stays
      // in its section's text because the parser needs it for the name.
      if (!line.empty() && line[0] == '[') sections.emplace_back();
      if (!sections.empty()) sections.back() += line + "\n";
    }
    for (const std::string& section : sections) {
      pm::repocore::CatalogueSection parsed;
      ASSERT_EQ(pm::repocore::ParseCatalogueSection(section, parsed), 1) << section;
      // If two sections share a name, the later one wins.
      queries_[parsed.name] = parsed.text;
    }
  }
  // The repository's named-query execution as the browser calls it: the
  // query's keywords come from the frame's parameter table, the object id
  // from the argument; "Library Trees" is built from the query it names.
  static HRTM Execute(LONG_PTR, const char* name, const char* argument, KWQUERYPARAMPROC, int) {
    RepositoryDbTest& t = *g_test;
    std::string query = name;
    if (query == kQueryLibraryTrees && argument != nullptr) query = argument;
    const auto it = t.queries_.find(query);
    // An unknown name returns 0, the same answer as a failed query.
    if (it == t.queries_.end()) return 0;
    std::string sql = it->second;
    auto replace = [&sql](const std::string& keyword, const std::string& value) {
      // Replaces each occurrence, since a query may use the same keyword more than once.
      for (size_t at = sql.find(keyword); at != std::string::npos; at = sql.find(keyword, at))
        sql.replace(at, keyword.size(), value);
    };
    const int n = CellColumn(t.parameters_, "Parameter Name");
    const int v = CellColumn(t.parameters_, "Parameter Value");
    // A missing name column gives a negative index, and testing it first keeps the row count from
    // being asked for at all.
    for (DWORD i = 0; n >= 0 && i < rtm_get_nrows(t.parameters_); ++i) {
      const HRTMROW row = rtm_nth_row(t.parameters_, i);
      replace(CellText(t.parameters_, row, n), CellText(t.parameters_, row, v));
    }
    if (argument != nullptr) replace("%ObjectId", argument);
    return RunQueryTextOnCurrentConnection(name, sql.c_str());
  }

  static RepositoryDbTest* g_test;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  std::map<std::string, std::string> queries_;
  HRTM parameters_ = 0;
  // The recording frame keeps the parameter table a run hands it.
  class ParametersFrame final : public RecordingFrame {
   public:
    using RecordingFrame::RecordingFrame;
    HRTM* parameters = nullptr;
    // Keeps the handle and not a copy, so Execute sees the table as it stands when a query runs;
    // after clearing, it is 0.
    void setQueryParameters(HRTM table) override { *parameters = table; }
    void clearQueryParameters() override { *parameters = 0; }
  } parametersFrame_{frame_};
};
RepositoryDbTest* RepositoryDbTest::g_test = nullptr;

TEST_P(RepositoryDbTest, TheBranchLoadsFromTheRepositorysQueries) {
  // The repository's catalogue holds the branch's five queries among others.
  for (const char* name :
       {"Repository Get Libraries", "Library List Diagrams", "Diagram List Subject Areas",
        "Object Get Info", "Repository Map To Real Subject Areas"})
    EXPECT_EQ(queries_.count(name), 1u) << name;
  ASSERT_EQ(Open(), 1);
  CBrowseNode* root = Folders().repository;
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->Populate(), 1);
  EXPECT_EQ(Children(root), (std::vector<std::string>{"Alpha", "Beta"}));
  CBrowseNode* beta = root->FindChild("Beta");
  EXPECT_EQ(beta->GetObjectId(), 100u);
  EXPECT_EQ(beta->GetClassId(), 2);
  ASSERT_EQ(beta->Populate(), 1);
  EXPECT_EQ(Children(beta), (std::vector<std::string>{"Billing", "Orders"}));
  CBrowseNode* orders = beta->FindChild("Orders");
  ASSERT_EQ(orders->Populate(), 1);
  EXPECT_EQ(Children(orders), (std::vector<std::string>{"Accounts", "Customers"}));
  CBrowseNode* customers = orders->FindChild("Customers");
  ASSERT_EQ(customers->Populate(), 1);
  ASSERT_NE(customers->FindChild("Per Area"), nullptr);
  ASSERT_EQ(customers->FindChild("Per Area")->Execute(), 1);
  // The path runs through database rows here: Customers is 300, Orders 200 and Beta 100, listed
  // from the inside out.
  EXPECT_EQ(frame_.runParameters.back(),
            (std::vector<std::string>{"%SubjectAreaId=300", "%DiagramId=200", "%LibraryId=100"}));
  // A diagram without subject areas is opened with its reports only.
  CBrowseNode* catalogue = nullptr;
  CBrowseNode* alpha = root->FindChild("Alpha");
  ASSERT_EQ(alpha->Populate(), 1);
  catalogue = alpha->FindChild("Catalogue");
  ASSERT_NE(catalogue, nullptr);
  // Finding no subject areas is a success, not a failure. No report appears either, because Per
  // Area belongs to the subject area reports.
  EXPECT_EQ(catalogue->Populate(), 1);
  EXPECT_EQ(catalogue->FirstChild(), nullptr);
}

TEST_P(RepositoryDbTest, AnEntityIsFoundThroughItsSubjectArea) {
  ASSERT_EQ(Open(), 1);
  auto* root = static_cast<CQuillonBrowseNode*>(Folders().repository);
  CBrowseNode* found = nullptr;
  // The test has populated nothing, so the search must load the branch itself. Entity 999 has no
  // node of its own, and its container 300 is returned.
  ASSERT_TRUE(root->FindObjectNode(999, found));
  EXPECT_EQ(found->GetName(), "Customers");
  EXPECT_EQ(found->Parent()->GetName(), "Orders");
  // Diagram 220 does have a node and is returned itself, while an unknown id gives false.
  ASSERT_TRUE(root->FindObjectNode(220, found));
  EXPECT_EQ(found->GetName(), "Catalogue");
  EXPECT_FALSE(root->FindObjectNode(4242, found));
}

INSTANTIATE_TEST_SUITE_P(Backends, RepositoryDbTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) {
                           // The name becomes part of the test's name, so it must be unique for
                           // each backend and hold only letters, digits and underscores.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
}  // namespace folders_test
