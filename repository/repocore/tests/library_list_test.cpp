// Libraries and object lists: the in-memory rules (references, Eval,
// Close, AssignTo, archives, list copies) and the server work on both
// backends (creating, renaming and deleting a library; users, profiles and
// repositories listed through the real named queries and procedures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/client_object.h"
#include "repository/repocore/library.h"
#include "repository/repocore/library_tree.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/tests/base_fixture.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/tests/server_operation_scope.h"
#include "repository/repocore/trace_archive.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

// Checks libraries and object lists first in memory, with objects a class factory makes, and then
// against a freshly built database on SQLite and on PostgreSQL. LibraryListTest sets the class
// numbers and the current factory; LibraryServerTest adds the database, the connection, the
// repository's scripts and a repository object with its class table and queries. The code under
// test finds server, repository and factory through static pointers of CQNObject, so each has to
// be set before use and cleared before its object goes. In-memory tests answer server opens with a
// local operations object, while server tests act through calls such as ServerCreate or Open and
// check the rows with Count.
constexpr SHORT kLib = 2, kModel = 3, kUser = 4, kProfile = 5;

// A member whose create order the test sets and whose copies it records.
class OrderedMember : public CQNBaseObject {
 public:
  // The log belongs to the test and must outlive the member and its copies. Giving a list as
  // context puts the member on that list's chain.
  OrderedMember(const char* name, int order, CQNObject* context, std::vector<std::string>* log,
                bool fails = false)
      : CQNBaseObject(kModel, name, context, 0), order_(order), log_(log), fails_(fails) {}
  int GetCreateOrder() override { return order_; }
  // Writes the name down before it can fail, and adds "?" when flags other than 0 arrive. A log of
  // bare names therefore also proves that the members were copied with flags 0.
  CQNObject* Copy(CQNObject* target, DWORD flags) override {
    log_->push_back(std::string(GetName()) + (flags == 0 ? "" : "?"));
    if (fails_) return nullptr;
    // The copy writes to the same log but does not inherit fails, which falls back to false.
    return new OrderedMember(GetName(), order_, target, log_);
  }

 private:
  int order_;
  std::vector<std::string>* log_;
  bool fails_;
};

// Reads by position, so the member made last comes first.
std::vector<std::string> Names(CQNList* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->GetSize(); ++i) out.push_back(list->GetAt(i)->GetName());
  return out;
}
// The members' names in name order (a list's chain holds the last one
// made first).
std::vector<std::string> Sorted(CQNList* list) {
  std::vector<std::string> out = Names(list);
  std::sort(out.begin(), out.end());
  return out;
}

class LibraryListTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    CQNRepository::m_nLibraryClass = kLib;
    CQNRepository::m_nUserClass = kUser;
    CQNRepository::m_nPermProfileClass = kProfile;
    CQNObject::SetCurrentClassFactory(&factory);
  }
  void TearDown() override {
    // A test may register a host that lives on its own stack and leave it registered; clearing it
    // here keeps it from the next test.
    pm::repocore::SetLibraryUnitHost(nullptr);
    // The factory is a member of the fixture and goes with it, so the process-wide pointer must
    // not keep it.
    CQNObject::SetCurrentClassFactory(nullptr);
    RepoCoreTest::TearDown();
  }
  CQNClassFactory factory;
};

TEST_F(LibraryListTest, ReferencesCountEveryRecordUntilDisabled) {
  auto* library = factory.CreateLibrary("L", nullptr, 10);
  auto* a = new CQNBaseObject(kModel, "a", library, 1);
  auto* b = new CQNBaseObject(kModel, "b", library, 2);
  auto* c = new CQNBaseObject(kModel, "c", library, 3);
  // Records that b refers to a. The answer is the number of records that refer to the first
  // argument, whoever they come from.
  EXPECT_EQ(library->AddReference(a, b), 1);
  EXPECT_EQ(library->AddReference(a, b), 2) << "the same reference twice counts twice";
  a->SetReferenceBy(c);
  // Two records from b and one from c.
  EXPECT_EQ(a->GetReferenceCount(), 3);
  // Takes away one of b's two records, not both, which leaves b once and c once.
  EXPECT_EQ(library->RemoveReference(a, b), 2);
  a->DropReferenceBy(c);
  EXPECT_EQ(library->GetReferenceCount(a), 1) << "one drop leaves one record";
  EXPECT_EQ(library->RemoveReference(b, a), 0) << "b has no referrers";
  // Dropping what c refers to and what refers to a.
  library->AddReference(b, c);
  library->AddReference(a, c);
  // On record are now b referred to by c, and a referred to by b and by c. Dropping by c takes its
  // two records: b falls to 0, a keeps the one from b.
  library->DropReferencesBy(c);
  EXPECT_EQ(library->GetReferenceCount(b), 0);
  EXPECT_EQ(library->GetReferenceCount(a), 1);
  library->DropReferencesTo(a);
  EXPECT_EQ(library->GetReferenceCount(a), 0);
  // The switch covers both ways in: AddReference on the library and SetReferenceBy on a member.
  // Switching it on again does not bring back what was asked for in between.
  library->EnableReferences(0);
  EXPECT_EQ(library->AddReference(a, b), 0);
  a->SetReferenceBy(b);
  EXPECT_EQ(library->GetReferenceCount(a), 0);
  library->EnableReferences(1);
  EXPECT_EQ(library->GetReferenceCount(a), 0) << "nothing was recorded while disabled";
  EXPECT_EQ(library->AddReference(a, b), 1);
  // The members leave the library's chain before the library itself is released.
  for (CQNObject* o : {a, b, c}) o->DropFromContextChain();
  Release(library);
}

TEST_F(LibraryListTest, EvalGivesTheLibrarysIdAndAccessZeroAndArchivesNegateIds) {
  // The id is above 2147483647, so writing it as a signed number would give a negative text.
  auto* library = factory.CreateLibrary("L", nullptr, 4000000000u);
  library->SetAccessMode(6);
  CString text;
  // The access mode was set to 6 just before, and AccessId still gives 0: a library does not
  // answer with its mode.
  EXPECT_EQ(library->Eval(CQNObject::AccessId, text, 0), 1);
  EXPECT_EQ(text, "0");
  EXPECT_EQ(library->Eval(CQNObject::LibraryId, text, 0), 1);
  EXPECT_EQ(text, "4000000000");
  EXPECT_EQ(library->Eval(CQNObject::ObjectId, text, 0), 1) << "the object rule";
  EXPECT_EQ(library->IsArchive(), 0);
  auto* archive = factory.CreateLibraryArchive("A", nullptr, 11);
  EXPECT_EQ(archive->IsArchive(), 1);
  EXPECT_EQ(archive->GetClass(), kLib);
  auto* child = new CQNBaseObject(kModel, "c", archive, 7);
  // GetReferenceId answers an unsigned number; the cast makes the negated id readable as -7.
  EXPECT_EQ(static_cast<LONG>(archive->GetReferenceId(child)), -7) << "no parent: its own id";
  child->SetParentId(12);
  EXPECT_EQ(static_cast<LONG>(archive->GetReferenceId(child)), -12);
  // The same child asked of an ordinary library gives its own id 7, neither negated nor replaced
  // by the parent id 12.
  EXPECT_EQ(library->GetReferenceId(child), 7u);
  child->DropFromContextChain();
  Release(archive);
  Release(library);
}

// The edited version of a library is what its client object's window
// answers for the flag; a library without a client object has none.
class EditedVersionClient : public CQNClientObject {
 public:
  // Keeps each question for the test to check and answers flag 2 alone. The address of answer
  // serves as a recognisable handle; nothing is read through it.
  void* WindowGetUdpHandle(HWND window, int flag) override {
    asked.push_back({window, flag});
    return flag == 2 ? &answer : nullptr;
  }
  std::vector<std::pair<HWND, int>> asked;
  int answer = 0;
};

TEST_F(LibraryListTest, GetEditedVersionAsksTheClientObjectsWindow) {
  auto* library = factory.CreateLibrary("L", nullptr, 30);
  // An arbitrary value that is passed through and compared, not a real window.
  const HWND window = reinterpret_cast<HWND>(0x40);
  EXPECT_EQ(library->GetEditedVersion(window, "text", 2), nullptr) << "no client object";
  EditedVersionClient client;
  library->SetClientObject(&client);
  EXPECT_EQ(library->GetEditedVersion(window, "text", 2), &client.answer);
  EXPECT_EQ(library->GetEditedVersion(window, nullptr, 1), nullptr);
  // Two questions from three calls: the first was made without a client object and reached nobody.
  // The null text in the last call did not keep the question from being passed on.
  ASSERT_EQ(client.asked.size(), 2u);
  EXPECT_EQ(client.asked[0], (std::pair<HWND, int>{window, 2}));
  EXPECT_EQ(client.asked[1], (std::pair<HWND, int>{window, 1}));
  // The client is a local object, so the library lets go of it before being released.
  library->SetClientObject(nullptr);
  Release(library);
}

TEST_F(LibraryListTest, CloseClosesTheModelsOfOpenUnitsAndAssignToKeepsAnId) {
  // Marks the object open without a server, so the open state can be tested in memory.
  struct OpenInMemory : pm::repocore::BuiltServerOperations {
    TVRRC open(CQNObject* o, WORD flags) override { return o->MarkOpen(flags); }
  } server;
  // Puts these operations in force for as long as the scope object lives.
  ServerOperationScope serving(server);
  auto* library = factory.CreateLibrary("L", nullptr, 10);
  // MarkOpen sets the state directly, so that the test concerns Close alone.
  library->MarkOpen(0);
  auto* unit = new CQNBaseObject(kModel, "unit", library, 20);
  unit->MarkOpen(0);
  // An open unit without model object: only the library closes.
  EXPECT_EQ(library->Close(1), 0);
  EXPECT_FALSE(library->IsOpen());
  // (The base factory's library iterator walks no class, so the unit
  // stays on the chain.)
  unit->Close(0);
  unit->DropFromContextChain();
  Release(library);
  // With a model object: it is closed and dropped first.
  library = factory.CreateLibrary("L2", nullptr, 11);
  library->MarkOpen(0);
  unit = new CQNBaseObject(kModel, "unit2", library, 21);
  unit->MarkOpen(0);
  auto* model = new CQNBaseObject(kModel, "model", nullptr, 0);
  // Closing the library drops the model object once. This extra use keeps it alive for the IsOpen
  // check below, and Release gives it back.
  model->Use();
  model->MarkOpen(0);
  // The unit stands for the model object.
  struct UnitOfModel : pm::repocore::LibraryUnitHost {
    // Answers the model object for the one unit and null for other members, and counts how often
    // it is asked.
    CQNObject* unitModelObject(CQNObject* member) override {
      ++asked;
      return member == unit ? model : nullptr;
    }
    CQNObject* unit;
    CQNObject* model;
    int asked = 0;
  } units;
  // A local class cannot use the function's variables, so the two objects are handed over as
  // fields.
  units.unit = unit;
  units.model = model;
  pm::repocore::SetLibraryUnitHost(&units);
  EXPECT_EQ(library->Close(1), 0);
  // One member on the library's chain, one question: Close asks once per unit here.
  EXPECT_EQ(units.asked, 1);
  EXPECT_FALSE(model->IsOpen());
  Release(model);
  unit->Close(0);
  unit->DropFromContextChain();
  Release(library);

  // AssignTo: an object with an id keeps id and version; one without takes
  // the library's.
  auto* source = factory.CreateLibrary("S", nullptr, 30);
  source->SetVersion(4);
  source->MarkOpen(0x4);
  auto* keeps = factory.CreateLibrary("K", nullptr, 31);
  keeps->SetVersion(9);
  // The target has id 31, so id and version 9 stay its own, but it takes over the open state and
  // the flags 0x4.
  source->AssignTo(keeps);
  EXPECT_EQ(keeps->GetId(), 31u);
  EXPECT_EQ(keeps->GetVersion(), 9u);
  EXPECT_TRUE(keeps->IsOpen());
  EXPECT_EQ(keeps->GetOpenFlags(), 0x4);
  auto* takes = factory.CreateLibrary("T", nullptr, 0);
  // Id 0 counts as having none: the target becomes 30 with version 4, both from the source.
  source->AssignTo(takes);
  EXPECT_EQ(takes->GetId(), 30u);
  EXPECT_EQ(takes->GetVersion(), 4u);
  // A null target is accepted and nothing happens.
  source->AssignTo(nullptr);
  for (CQNLibrary* l : {source, keeps, takes}) {
    // AssignTo carried the open state along, so the targets are closed before their release as
    // well as the source.
    l->Close(0);
    Release(l);
  }
}

TEST_F(LibraryListTest, OpenWithServerFlagsOnlyOpensOnTheServer) {
  // Counts the opens that reach the server operations and marks the object open as a successful
  // open would.
  struct CountingOpens : pm::repocore::BuiltServerOperations {
    int opens = 0;
    TVRRC open(CQNObject* o, WORD flags) override {
      ++opens;
      return o->MarkOpen(flags);
    }
  } server;
  ServerOperationScope serving(server);
  auto repository = MakeRepository("Repo");
  CQNObject::SetCurrentRepository(repository.get());
  // With timing on, an unchanged number of events after the open shows that this way of opening
  // writes no timing text.
  repository->ToggleTiming();
  auto* library = factory.CreateLibrary("L", repository.get(), 10);
  const int logged = CMessage::EventCount();
  EXPECT_EQ(library->Open(0x20), 0);
  // One call reached the server operations, and the library took its name as server name. The flag
  // kLibOpenedOnServer checked further down stays clear all the same.
  EXPECT_EQ(server.opens, 1);
  EXPECT_EQ(library->GetServerName(), "L");
  EXPECT_EQ(library->GetPermissions(), 0u) << "no permissions are loaded";
  EXPECT_EQ(CMessage::EventCount(), logged) << "no timing text";
  EXPECT_EQ(library->GetLibraryFlags() & kLibOpenedOnServer, 0);
  library->Close(0);
  // The library hangs on the repository's chain and leaves it before the repository is destroyed
  // at the end of the test.
  library->DropFromContextChain();
  CQNObject::SetCurrentRepository(nullptr);
}

TEST_F(LibraryListTest, ListsCountTheirMembersAndCopyThemByCreateOrder) {
  std::vector<std::string> log;
  CQNList* list = factory.CreateList("Things", "list", nullptr);
  EXPECT_EQ(list->GetSize(), 0);
  EXPECT_EQ(list->GetAt(0), nullptr);
  EXPECT_STREQ(list->GetClassName(), "List");
  EXPECT_EQ(list->GetClass(), kListClass);
  // The digit in each name repeats the create order, and the expected list below is computed from
  // it.
  new OrderedMember("a3", 3, list, &log);
  new OrderedMember("b1", 1, list, &log);
  new OrderedMember("c3", 3, list, &log);
  new OrderedMember("d2", 2, list, &log);
  ASSERT_EQ(list->GetSize(), 4);
  EXPECT_EQ(list->GetAt(4), nullptr);
  // Newest first: d2, c3, b1, a3.
  const std::vector<std::string> chain = Names(list);
  auto* target = new BaseContainer(9, "target");
  // The copy becomes a member of target, with the kind and the name of the original.
  auto* copy = static_cast<CQNList*>(list->Copy(target, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetKind(), "Things");
  EXPECT_STREQ(copy->GetName(), "list");
  EXPECT_EQ(copy->GetContext(), target);
  // Grouped by create order, each group in chain order.
  std::vector<std::string> expected;
  // From the chain d2, c3, b1, a3 this gives b1, d2, c3, a3: order 1, then 2, then 3, and c3
  // before a3 as on the chain.
  for (int order : {1, 2, 3})
    for (const std::string& n : chain)
      if ((n[1] - '0') == order) expected.push_back(n);
  EXPECT_EQ(log, expected);
  EXPECT_EQ(copy->GetSize(), 4);
  // Append copies in list order; a null list answers 2.
  log.clear();
  CQNList* other = factory.CreateList("Things", nullptr);
  // Unlike Copy, Append does not group by create order: the log reads d2, c3, b1, a3.
  EXPECT_EQ(other->Append(list), 0);
  EXPECT_EQ(log, chain);
  EXPECT_EQ(other->GetSize(), 4);
  EXPECT_EQ(other->Append(nullptr), 2);
  EXPECT_EQ(other->GetSize(), 4);
  // A failing member: no copy is left behind.
  new OrderedMember("bad", 1, list, &log, true);
  const int before = target->iterators;
  // The failing member has create order 1, so it falls into the first group. The half-made copy
  // must disappear again, along with what it already holds.
  EXPECT_EQ(list->Copy(target, 0x1), nullptr);
  (void)before;
  // Counted on target's chain of lists: a copy left behind by the failure would make it 2.
  int lists = 0;
  for (CQNObject* o = *target->GetContextChainAnchor(kListClass); o != nullptr;
       o = o->GetNextInContext())
    ++lists;
  EXPECT_EQ(lists, 1) << "only the first copy stays";
  CQNList* plain = factory.CreateList("", nullptr);
  EXPECT_EQ(plain->Copy(target, 0), nullptr) << "no kind, no copy";
  Release(plain);
  // Close closes the open members and empties the list.
  CQNObject* first = list->GetAt(0);
  // Close empties the list and gives up its members; this use keeps the first one alive so that
  // its state can still be read.
  first->Use();
  first->MarkOpen(0);
  EXPECT_EQ(list->Close(0), 0);
  EXPECT_EQ(list->GetSize(), 0);
  EXPECT_FALSE(first->IsOpen());
  Release(first);
  other->Close(0);
  copy->Close(0);
  // The copy is target's member, so it comes off that chain before target is released.
  copy->DropFromContextChain();
  Release(target);
  Release(list);
  Release(other);
}

// Libraries and lists against the repository's procedures and tables.
class LibraryServerTest : public LibraryListTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    LibraryListTest::SetUp();
    // The scripts lie in the folder of the installed library, so its own path leads to them.
    shipped_ = std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    const std::filesystem::path& shipped = shipped_;
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // Skipping leaves SetUp at this point, but TearDown still runs, with proc_, folder_ and
    // repository_ still empty.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    // The units' script brings the library records the library trees read.
    for (const char* name : {"QuillonSchema.SQL", "QuillonSecurity.SQL", "QuillonStoredProc.SQL",
                             "QuillonStoredProc1.SQL", "QuillonUnits.SQL", "QuillonLibrary.SQL"}) {
      // Copied into the test's own query folder, where ServerExecuteBatchFile finds a script by
      // its name without the extension.
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    }
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    for (const char* script : {"QuillonSchema", "QuillonSecurity", "QuillonStoredProc",
                               "QuillonStoredProc1", "QuillonUnits", "QuillonLibrary"}) {
      // Run in the order listed, the schema first. The first one to fail ends the set-up and is
      // named in the message.
      ASSERT_EQ(CQNObject::ServerExecuteBatchFile(script), 0) << script;
    }
    repository_.reset(new TestRepository("Repo"));
    CQNObject::SetCurrentRepository(repository_.get());
    repository_->UseClassTable(MakeClassTable({{1, "Quillon", 0, 1, 0, 0},
                                               {kLib, "Library", 1, 1, 1, 0},
                                               {kUser, "User", 1, 0, 0, 0},
                                               {kProfile, "Permission Profile", 1, 0, 0, 0}}));
    // Short texts for the two permission queries. LoadCatalogue registers the catalogue's own
    // texts through the same UseQuery call.
    repository_->UseQuery("Object Get Permissions",
                          "SELECT PermissionTypeName, Granted FROM qnPermission WHERE ObjectId = "
                          "%ObjectId");
    repository_->UseQuery(
        "Repository Get Default Permissions",
        "SELECT PermissionTypeName, Granted FROM qnPermission WHERE ObjectId = 0");
  }
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    // A repository object that loaded the server's system tables set the
    // class and action numbers of the process.
    CQNRepository::ResetStatics();
    // The pointers are cleared before the connection is closed and destroyed, so that nothing can
    // reach it through them. m_QueryServer is not set by SetUp; it is cleared in case a test left
    // it set.
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    // Null after a skipped set-up.
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    LibraryListTest::TearDown();
  }
  // Executes one statement in a transaction of its own. Success is committed, so later statements
  // and other connections see the rows. Failure is rolled back, because PostgreSQL refuses further
  // statements in a transaction that has failed. The results are flushed before either.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    if (rc == kTvrOk) {
      proc_->Commit();
    } else {
      proc_->Rollback();
    }
    return rc == kTvrOk;
  }
  // Takes the part after FROM: a table name, with a WHERE clause if wanted. A query that fails
  // gives -999, which cannot be mistaken for a count.
  LONG Count(const std::string& sql) {
    HRTM table = 0;
    LONG value = -999;
    if (CQNObject::ServerExecuteQueryText(("SELECT CAST(COUNT(*) AS INTEGER) FROM " + sql).c_str(),
                                          nullptr, &table, 1, nullptr, nullptr, nullptr, 0) == 0)
      value = table != 0 ? rtm_row_val(0, rtm_nth_row(table, 0)).AsLong() : 0;
    // A result table may exist even when the query failed, so it is freed in both cases.
    if (table != 0) rtm_delete(table);
    return value;
  }

  // The named queries of the backend's catalogue file (the source's query
  // folder, beside the tests' data folder).
  void LoadCatalogue() {
    // From the tests' data folder three steps up and into "queries"; the file extension depends on
    // the backend.
    const std::string file =
        (pm::test::DataFile("x").parent_path().parent_path().parent_path() / "queries" /
         (GetParam() == Backend::kSQLite ? "QuillonQuery.SQ3" : "QuillonQuery.PGS"))
            .string();
    std::ifstream in(file);
    // An ASSERT in a helper leaves only the helper. Callers wrap LoadCatalogue in
    // ASSERT_NO_FATAL_FAILURE so that the test stops too.
    ASSERT_TRUE(in) << file;
    std::vector<std::string> sections;
    for (std::string line; std::getline(in, line);) {
      // A line that begins with "[" opens a new section, and lines before the first one are
      // dropped. getline removes the line end, so it is put back to keep the query text as
      // written.
      if (!line.empty() && line[0] == '[') sections.emplace_back();
      if (!sections.empty()) sections.back() += line + "\n";
    }
    for (const std::string& section : sections) {
      pm::repocore::CatalogueSection parsed;
      ASSERT_EQ(pm::repocore::ParseCatalogueSection(section, parsed), 1) << section;
      repository_->UseQuery(parsed.name.c_str(), parsed.text);
    }
  }

  // The folder of the library's server scripts and query files.
  std::filesystem::path shipped_;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  std::unique_ptr<TestRepository, DropRepository> repository_;
};

TEST_P(LibraryServerTest, ALibraryIsCreatedRefusedAPropertyAndDeletedWithItsRows) {
  // Made with id 0: the library gets its id, version 1 and an origin id from ServerCreate.
  auto* library = factory.CreateLibrary("Models", repository_.get(), 0);
  ASSERT_EQ(library->ServerCreate(), 0);
  ASSERT_GT(library->GetId(), 0u);
  EXPECT_EQ(library->GetVersion(), 1u);
  EXPECT_FALSE(QNOLongId(library->GetOriginIdPtr()).IsNull());
  const std::string id = std::to_string(library->GetId());
  EXPECT_EQ(Count("qnObject WHERE ObjectName = 'Models' AND ObjectId = " + id), 1);
  // The trace log: the library's "Create Object" entry (4), not an "Open
  // Repository" (1).
  EXPECT_EQ(Count("qnTrace WHERE EventId = 4 AND ObjectId = " + id), 1);
  EXPECT_EQ(Count("qnTrace WHERE EventId = 1 AND ObjectId = " + id), 0);
  // A second library takes the next id.
  auto* second = factory.CreateLibrary("More", repository_.get(), 0);
  ASSERT_EQ(second->ServerCreate(), 0);
  EXPECT_GT(second->GetId(), library->GetId());

  // Without the right to create libraries: 21107, 47, nothing written.
  ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 0"));
  // Exactly one message box is expected, from the refused change that follows.
  ExpectBoxes(1);
  EXPECT_EQ(library->ServerSetProperty("Description"), 47);
  EXPECT_EQ(LastLogged(),
            "You are not permitted to update Library 'Models'\r\n\r\nContact your administrator if "
            "you\n wish to upgrade your permissions\r.\n");
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 47u);
  EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 16u);

  // Delete: with contents, properties, permissions, assignments and locks.
  const std::string child = std::to_string(library->GetId() + 100);
  // A row that names the library as its context, with an id 100 higher to keep clear of the second
  // library's id.
  ASSERT_TRUE(Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContextId) VALUES (" +
                  child + ", 3, 'm', " + id + ")"));
  // The property, the assignment and the lock hang on the child and the permission on the library
  // itself, so the delete has to clean up on both levels.
  ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (" + child + ", 700, 0, 0, NULL, 'x', 1)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ObjectId, ProfileId, PermissionTypeName, Granted) "
          "VALUES (" +
          id + ", 1, 'Read', 1)"));
  ASSERT_TRUE(Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (" + child +
                  ", 1, 1)"));
  ASSERT_TRUE(Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType) VALUES (1, " +
                  child + ", 1, 'S')"));
  library->SetMasterId(library->GetId());
  EXPECT_EQ(library->ServerDelete(), 0);
  // Counted without a WHERE clause: the tables must be empty, not merely free of these two ids.
  for (const char* table : {"qnObjectProperty", "qnPermission", "qnProfileAssignment", "qnLock"})
    EXPECT_EQ(Count(table), 0) << table;
  EXPECT_EQ(Count("qnObject WHERE ObjectId IN (" + id + ", " + child + ")"), 0);
  EXPECT_EQ(Count("qnObject WHERE ObjectName = 'More'"), 1) << "the other library stays";
  EXPECT_EQ(Count("qnTrace WHERE EventId = 5 AND ObjectId = " + id), 1) << "Delete Object";
  EXPECT_EQ(Count("qnTrace WHERE EventId = 2 AND ObjectId = " + id), 0) << "no Close Repository";
  Release(second);
  Release(library);
}

TEST_P(LibraryServerTest, UserListsListEveryUserOnlyWhenNamedUsers) {
  repository_->UseQuery("Repository Get Users",
                        "SELECT UserId, ObjectName FROM qnUser ORDER BY UserId");
  repository_->UseQuery("Repository Get Current User",
                        "SELECT UserId, ObjectName FROM qnUser WHERE ServerName = 'current'");
  // The values are UserId, ObjectName and ServerName. Ann has the server name the current-user
  // query looks for, Bob does not.
  for (const char* row : {"11, 'ann', 'current'", "12, 'bob', 'other'"})
    ASSERT_TRUE(Run(std::string("INSERT INTO qnUser (UserId, ObjectName, ServerName, IsDBO, "
                                "IsAdministrator, IsNavigator) VALUES (") +
                    row + ", 0, 0, 0)"));
  // Each user also needs a row in qnObject, with class 4, the number of kUser.
  for (int id : {11, 12})
    ASSERT_TRUE(Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName) VALUES (" +
                    std::to_string(id) + ", 4, 'u')"));
  // The list's name picks the query: "Users" reads every user, and another name, such as "Mine"
  // below, the current user alone.
  CQNList* all = factory.CreateList("User", "Users", nullptr);
  ASSERT_EQ(all->Open(0), 0);
  EXPECT_EQ(Sorted(all), (std::vector<std::string>{"ann", "bob"}));
  EXPECT_TRUE(all->IsOpen());
  for (int i = 0; i < 2; ++i) {
    CQNObject* user = all->GetAt(i);
    // Rows may come in any order, so the id is checked against the name and not against the
    // position.
    EXPECT_EQ(user->GetId(), std::strcmp(user->GetName(), "ann") == 0 ? 11u : 12u);
    EXPECT_EQ(user->GetClass(), kUser);
    EXPECT_TRUE(user->IsOpen());
  }
  CQNList* mine = factory.CreateList("User", "Mine", nullptr);
  ASSERT_EQ(mine->Open(0), 0);
  EXPECT_EQ(Names(mine), (std::vector<std::string>{"ann"}));
  // A kind that matches nothing is no error: Open answers 0 and the list stays empty.
  CQNList* lower = factory.CreateList("user", "Users", nullptr);
  EXPECT_EQ(lower->Open(0), 0);
  EXPECT_EQ(lower->GetSize(), 0) << "kinds compare exactly";
  for (CQNList* l : {all, mine, lower}) {
    l->Close(0);
    EXPECT_EQ(l->GetSize(), 0);
    Release(l);
  }
  // Without a current repository: 10.
  CQNObject::SetCurrentRepository(nullptr);
  CQNList* none = factory.CreateList("User", "Users", nullptr);
  // A failed open also leaves the list closed, so it can be released without Close.
  EXPECT_EQ(none->Open(0), 10);
  EXPECT_FALSE(none->IsOpen());
  Release(none);
  CQNObject::SetCurrentRepository(repository_.get());
}

TEST_P(LibraryServerTest, AProfileListLoadsEveryProfileWithItsPermissions) {
  // The catalogue's own profile queries.
  ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
  ASSERT_TRUE(
      Run("INSERT INTO qnPermissionProfile (ProfileId, ProfileName) VALUES (21, 'Readers')"));
  ASSERT_TRUE(
      Run("INSERT INTO qnPermissionProfile (ProfileId, ProfileName) VALUES (22, 'Writers')"));
  // Class 5 is kProfile; the ids are those of the profile rows.
  for (int id : {21, 22})
    ASSERT_TRUE(Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName) VALUES (" +
                    std::to_string(id) + ", 5, 'p')"));
  // Object 0 stands for the default permissions. Readers get Read, Writers get Read and Write.
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ObjectId, ProfileId, PermissionTypeName, Granted) "
          "VALUES (0, 21, 'Read', 1)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ObjectId, ProfileId, PermissionTypeName, Granted) "
          "VALUES (0, 22, 'Read', 1)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ObjectId, ProfileId, PermissionTypeName, Granted) "
          "VALUES (0, 22, 'Write', 1)"));
  CQNList* list = factory.CreateList("Permission Profile", "Profiles", nullptr);
  ASSERT_EQ(list->Open(0), 0);
  ASSERT_EQ(Sorted(list), (std::vector<std::string>{"Readers", "Writers"}));
  for (int i = 0; i < 2; ++i) {
    CQNObject* profile = list->GetAt(i);
    EXPECT_EQ(profile->GetClass(), kProfile);
    ASSERT_NE(profile->GetPermissions(), 0u) << i;
    // One row for Readers and two for Writers, so permissions mixed up between the profiles would
    // show here.
    const DWORD granted = std::strcmp(profile->GetName(), "Readers") == 0 ? 1u : 2u;
    EXPECT_EQ(rtm_get_nrows(profile->GetPermissions()), granted) << profile->GetName();
    EXPECT_TRUE(profile->IsOpen());
  }
  list->Close(0);
  Release(list);
}

TEST_P(LibraryServerTest, ARepositoryListNeedsANameInTheMasterInformation) {
  CMessage::m_nMessageFlags = kMsgNeverDisplay;
  // Master information is kept for the process; an earlier test's entry would give the list a name
  // to find.
  CQNObject::ServerClearMasterInfo();
  CQNList* list = factory.CreateList("Quillon", "Repositories", nullptr);
  // Without a name the open fails with 73, leaving the list empty and closed, and the same list
  // can be opened again later.
  EXPECT_EQ(list->Open(0), 73);
  EXPECT_EQ(list->GetSize(), 0);
  EXPECT_FALSE(list->IsOpen());
  // The master's repository.
  ASSERT_TRUE(
      Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
          "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)"));
  ASSERT_TRUE(Run("INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)"));
  // Clears what was kept before the table existed; otherwise the new row would not be seen.
  CQNObject::ServerClearMasterInfo();
  const char* master = GetParam() == Backend::kSQLite ? "main" : "public";
  // Loads the information beforehand: the list takes the repository's name from it. The master is
  // "main" on SQLite and "public" on PostgreSQL, the default schema of each.
  ASSERT_NE(CQNObject::ServerGetMasterInfo(master), nullptr);
  ASSERT_EQ(list->Open(0), 0);
  ASSERT_EQ(list->GetSize(), 1);
  EXPECT_STREQ(list->GetAt(0)->GetName(), "Rep");
  EXPECT_NE(dynamic_cast<CQNRepository*>(list->GetAt(0)), nullptr);
  list->Close(0);
  Release(list);
  // Leaves nothing of this database to the tests that follow.
  CQNObject::ServerClearMasterInfo();
}

// Master information loaded while the master has no "qnMaster" table yet
// answers the repository once the table is made and the information is
// refreshed; without a master database name nothing is read on a server
// whose master query names its schema.
TEST_P(LibraryServerTest, MasterInformationSeesTheMasterTableAfterRefresh) {
  CMessage::m_nMessageFlags = kMsgNeverDisplay;
  const char* master = GetParam() == Backend::kSQLite ? "main" : "public";
  CQNObject::ServerClearMasterInfo();
  CQNMasterInfo* info = CQNObject::ServerGetMasterInfo(master);
  // A master without the table still gets an information object; it is merely empty, with no name
  // and the lowest install bit clear.
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetInstallType() & 1, 0);
  EXPECT_TRUE(info->GetRepositoryName().empty());
  ASSERT_TRUE(
      Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
          "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)"));
  ASSERT_TRUE(Run("INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)"));
  // Reads again into the same object, so a pointer obtained before the table was made stays
  // usable.
  info->Refresh();
  EXPECT_EQ(info->GetRepositoryName(), "Rep") << "install type " << info->GetInstallType();
  CQNObject::ServerClearMasterInfo();
}

// An object the layer makes on the server gets a "Create Object" entry in
// the trace log, so that its version information (the change manager's
// object information) says when it was created and by whom.
TEST_P(LibraryServerTest, AnObjectMadeOnTheServerIsLoggedAsCreated) {
  // "Object Version Get Info", asked further down, comes from the catalogue and not from the
  // queries SetUp registers.
  ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
  auto* library = factory.CreateLibrary("Models", repository_.get(), 0);
  ASSERT_EQ(library->ServerCreate(), 0);
  // Id 0 again, to be filled by ServerCreate. The library was created first, so its context
  // already has an id.
  auto* object = new CQNBaseObject(3, "Plan", library, 0);
  ASSERT_EQ(object->ServerCreate(0), 0) << LastLogged();
  ASSERT_GT(object->GetId(), 0u);
  const std::string id = std::to_string(object->GetId());
  EXPECT_EQ(Count("qnTrace WHERE EventId = 4 AND ObjectId = " + id + " AND ObjectName = 'Plan'"),
            1);
  HRTM info = 0;
  // The object is passed by its handle, and the query is filled in from it.
  ASSERT_EQ(CQNObject::ServerExecuteQuery("Object Version Get Info", nullptr, &info, 1,
                                          object->GetHandle(), repository_.get(), nullptr, nullptr,
                                          nullptr, 0),
            0)
      << LastLogged();
  ASSERT_NE(info, 0u);
  ASSERT_EQ(rtm_get_nrows(info), 1u);
  const HRTMROW row = rtm_nth_row(info, 0);
  // The time and the maker have no other source here than the create entry, so a null in either
  // column would mean that the entry was not found.
  EXPECT_FALSE(rtm_is_null(rtm_col_index(info, "Created"), row)) << "the create entry's time";
  EXPECT_FALSE(rtm_is_null(rtm_col_index(info, "Created By"), row));
  rtm_delete(info);
  object->Drop();
  Release(library);
}

// The catalogue's own queries: a library created and locked appears in the
// library tree with its access, and the trace log its creation and
// deletion wrote is archived run by run.
TEST_P(LibraryServerTest, TheCataloguesQueriesBuildTheTreeAndArchiveTheTraceLog) {
  ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
  auto* library = factory.CreateLibrary("Models", repository_.get(), 0);
  ASSERT_EQ(library->ServerCreate(), 0);
  const std::string id = std::to_string(library->GetId());
  // A model with the id after the library's, placed in it by ContainerId while ContextId stays 0.
  ASSERT_TRUE(
      Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId) "
          "VALUES (" +
          std::to_string(library->GetId() + 1) + ", 3, 'model', " + id + ", 0)"));
  // Session 7 holds an exclusive lock; the tree must show that number under "Locked By".
  ASSERT_TRUE(Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType) VALUES (1, " + id +
                  ", 7, 'X')"));
  HRTM tree = 0;
  ASSERT_EQ(LibraryTreesBuild("Repository Map To Diagrams", repository_.get(), &tree), 0);
  // Three rows: row 1 is the library and row 2 its model at level 2.
  ASSERT_EQ(rtm_get_nrows(tree), 3u);
  const HRTMROW row = rtm_nth_row(tree, 1);
  EXPECT_STREQ(rtm_row_val(rtm_col_index(tree, "Name"), row).AsText(), "Models");
  EXPECT_STREQ(rtm_row_val(rtm_col_index(tree, "Class"), row).AsText(), "Library");
  EXPECT_EQ(rtm_row_val(rtm_col_index(tree, "Accesses"), row).AsLong(), 1);
  EXPECT_EQ(rtm_row_val(rtm_col_index(tree, "Locked By"), row).AsLong(), 7);
  EXPECT_EQ(rtm_row_val(rtm_col_index(tree, "Level"), rtm_nth_row(tree, 2)).AsLong(), 2);
  rtm_delete(tree);

  // The trace log: the creation now, the deletion in a second run.
  repository_->Users() = MakeNamedTable("Users", "UserId", "ObjectName", 1, "u");
  repository_->SystemTable(2) = MakeNamedTable("Properties", "PropertyId", "PropertyName", 1, "p");
  repository_->SystemTable(4) = MakeNamedTable("Trace Events", "EventId", "EventName", 2, "e");
  // The session of the lock above; it turns up as the single row of the first segment's session
  // table.
  ASSERT_TRUE(Run("INSERT INTO qnSession (SessionId, Login) VALUES (7, 'me')"));
  const std::string archive = (pm::test::TempDir() / "log.arc").string();
  ASSERT_TRUE(pm::repocore::CreateTraceArchive(archive.c_str(), "Repo"));
  // The answer is the number of entries archived: one, the creation.
  EXPECT_EQ(repository_->TraceArchive(archive.c_str()), 1u);
  library->SetMasterId(library->GetId());
  ASSERT_EQ(library->ServerDelete(), 0);
  // Just the deletion this time. Entries already archived are not taken again, so a third run
  // finds nothing and answers 0.
  EXPECT_EQ(repository_->TraceArchive(archive.c_str()), 1u);
  EXPECT_EQ(repository_->TraceArchive(archive.c_str()), 0u);
  ARCHIVE_HEADER header;
  std::vector<pm::repocore::ArchiveSegment> segments;
  ASSERT_EQ(pm::repocore::ReadTraceArchive(archive.c_str(), header, segments), 0);
  // Two segments from three runs: the run that found nothing added none.
  ASSERT_EQ(segments.size(), 2u);
  // The header covers the whole file: two entries, with the sequence numbers 1 to 2 running on
  // across the segments.
  EXPECT_EQ(header.count, 2u);
  EXPECT_EQ(header.firstSequence, 1u);
  EXPECT_EQ(header.lastSequence, 2u);
  EXPECT_EQ(rtm_get_nrows(segments[0].tables[5]), 1u) << "the library among the trace objects";
  EXPECT_EQ(rtm_get_nrows(segments[0].tables[2]), 1u) << "the session";
  const int event = rtm_col_index(segments[1].tables[7], "EventId");
  EXPECT_EQ(rtm_row_val(event, rtm_nth_row(segments[1].tables[7], 0)).AsLong(), 5)
      << "the deletion's Delete Object entry";
  // The segments own result tables, which are freed by hand.
  pm::repocore::FreeArchiveSegments(segments);
  Release(library);
}

// Objects of the classes the base factory leaves to the client, made as
// plain objects; current while it lives.
class ModelFactory : public CQNClassFactory {
 public:
  // The destructor leaves no current factory at all; it does not put back the fixture's. Declare
  // it where nothing afterwards needs a factory.
  ModelFactory() { CQNObject::SetCurrentClassFactory(this); }
  ~ModelFactory() override { CQNObject::SetCurrentClassFactory(nullptr); }
  using CQNClassFactory::CreateObject;
  // Name and id come from the factory context, which must not be null. The using line above keeps
  // the base's other CreateObject overloads visible, which this override would otherwise hide.
  CQNObject* CreateObject(SHORT classId, CQNObject* context, CQNFactoryContext* made) override {
    return new CQNBaseObject(static_cast<unsigned short>(classId), made->m_strName.c_str(), context,
                             made->m_nId);
  }
};

// An object list of a table: a repository object of its own at the root,
// then every object below its container, each with its depth, container
// and access. The root is a second repository object: it opens
// the repository's database over a query connection of its own and loads
// its system tables from the server, so the server needs the installed
// metadata and query catalogue, and the repository the name of its
// database.
TEST_P(LibraryServerTest, AnObjectListHangsEachObjectBelowItsContainer) {
  const std::string queries =
      std::string("QuillonQuery") + (GetParam() == Backend::kSQLite ? ".SQ3" : ".PGS");
  for (const std::string& name : {std::string("QuillonMetaData.SQL"), queries})
    std::filesystem::copy_file(shipped_ / name, folder_->Folder() / name);
  // The metadata goes in before the query catalogue and before the root repository is made, which
  // reads both from the server.
  ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonMetaData"), 0);
  // This puts the catalogue on the server, for the root's own loading. LoadCatalogue on the next
  // line gives the same queries to repository_.
  ASSERT_EQ(repository_->ServerLoadQueries("QuillonQuery"), 0) << LastLogged();
  ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
  // The root opens its database by this name, so "Repo" would not do.
  repository_->SetName(GetParam() == Backend::kSQLite ? "main" : "public");
  ModelFactory models;
  // The installed metadata's classes: 2 libraries, 6 models.
  for (const char* row : {"100, 2, 'Models', 0", "101, 2, 'Other', 0", "102, 6, 'model', 100",
                          "103, 6, 'inner', 102"})
    ASSERT_TRUE(Run(std::string("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, "
                                "ContainerId) VALUES (") +
                    row + ")"));
  // The columns are filled by index below, so the order in which they are added here matters.
  HRTM table = rtm_create("Objects", 0, 5);
  for (const char* column : {"ClassId", "ObjectId", "ContainerId"})
    rtm_col_add(table, RTM_COL_LONG, column);
  rtm_col_add(table, RTM_COL_STRING, "ObjectName");
  rtm_col_add(table, RTM_COL_LONG, "AccessMode");
  // The libraries first, as the catalogue's map queries give them (a
  // library row keeps an attach id already set); 104 names a container
  // that is not listed.
  for (const std::vector<LONG>& r : std::vector<std::vector<LONG>>{
           {2, 100, 0, 3}, {2, 101, 0, 2}, {6, 102, 100, 1}, {6, 103, 102, 4}, {6, 104, 99, 1}}) {
    const HRTMROW row = rtm_row_add(table);
    // Each entry of r is class, id, container and access. Access goes to column 4, because column
    // 3 is the name. That name is "x" throughout, so the names expected below must come from the
    // server's rows.
    rtm_row_set(table, row, 0, RtmValue::Number(r[0]));
    rtm_row_set(table, row, 1, RtmValue::Number(r[1]));
    rtm_row_set(table, row, 2, RtmValue::Number(r[2]));
    rtm_row_set(table, row, 3, RtmValue::Text("x"));
    rtm_row_set(table, row, 4, RtmValue::Number(r[3]));
  }
  CQNList* list = factory.CreateList("Object", "Objects", nullptr);
  ASSERT_EQ(list->ListObjects(table, 0), 0) << LastLogged();
  // The members stand on their own once the list is built; the table is no longer needed.
  rtm_delete(table);
  // Members in the order made (the chain holds the last one first): the
  // root, then depth first; each with its depth, container and access.
  std::vector<std::string> tree;
  for (int i = list->GetSize() - 1; i >= 0; --i) {
    CQNObject* o = list->GetAt(i);
    // One text per member: name, id, depth (kept in the object's word), parent id and access.
    tree.push_back(std::string(o->GetName()) + " " + std::to_string(o->GetId()) + " d" +
                   std::to_string(o->GetWord()) + " p" + std::to_string(o->GetParentId()) + " a" +
                   std::to_string(o->GetAccessMode()));
    // Position size - 1 is the root, which this check leaves out.
    if (i != list->GetSize() - 1) {
      EXPECT_TRUE(o->IsOpen()) << o->GetName();
    }
  }
  const char* root = GetParam() == Backend::kSQLite ? "main" : "public";
  // 103 reaches depth 3 by way of 102 and 100. Libraries hang below the root and have parent 0.
  // 104 names container 99, which is not in the table, and does not appear.
  EXPECT_EQ(tree, (std::vector<std::string>{std::string(root) + " 0 d0 p0 a0",
                                            "Models 100 d1 p0 a3", "model 102 d2 p100 a1",
                                            "inner 103 d3 p102 a4", "Other 101 d1 p0 a2"}));
  CQNObject* first = list->GetAt(list->GetSize() - 1);
  EXPECT_NE(dynamic_cast<CQNRepository*>(first), nullptr) << "a repository object of its own";
  EXPECT_NE(first, repository_.get());
  // Closing the list ends the root too (it is marked open, though it has no
  // session of its own), with its query connection.
  const DWORD rootHandle = first->GetHandle();
  // The handle was read beforehand, because first must not be touched once the list has let the
  // root go.
  list->Close(0);
  EXPECT_FALSE(CQNObject::IsValidObject(rootHandle));
  EXPECT_EQ(list->GetSize(), 0);
  Release(list);
}

INSTANTIATE_TEST_SUITE_P(Backends, LibraryServerTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           // The backend's name becomes part of the test's name, so a failure says
                           // which database it came from.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
}  // namespace repocore_test
