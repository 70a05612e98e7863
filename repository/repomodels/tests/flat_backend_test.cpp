// The flat function set on both backends, through the shipped procedures
// and catalogue queries: report definitions, the build check, model
// listing, the connection values, import and export, and the log reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/lfile.h"
#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/library.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/report_def.h"
#include "repository/repocore/tests/base_fixture.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/trace_archive.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/log_reports.h"
#include "repository/repomodels/tests/handed_host.h"
#include "repository/repomodels/tests/unit_client.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

// The repository's cached tables the archive writes, set by the test.
class FlatRepository : public TestRepository {
 public:
  FlatRepository() : TestRepository("Repo") {}
  // Returned by reference, as is Properties, so that a test can assign its own table handle to the
  // inherited member before the archive is written.
  HRTM& Events() { return m_hTraceEvents; }
  HRTM& Properties() { return m_hProperties; }
};

// Each test, once for each backend, gets a new database built by the shipped scripts, a private
// folder for its files and a repository that lives in memory. The fixture also points the static
// members of CQNObject at its own factory, connection and repository. The flat functions take no
// connection argument and depend on those pointers, so a test that clears one to check the
// disconnected answers puts it back afterwards.
class FlatBackendTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // The order matters: the folder must hold the scripts before they are run, the connection must
  // be current before the static batch call uses it, and the repository must exist before the
  // catalogue is loaded into it. A fatal failure or a skip here keeps the test body from running,
  // but TearDown still runs.
  void SetUp() override {
    RepoCoreTest::SetUp();
    CQNObject::SetCurrentClassFactory(&factory);
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A backend that cannot be set up skips the test with the reason instead of failing it. SetUp
    // ends here in that case, so proc_, folder_ and repository_ are still null when TearDown runs.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    // This one list drives both the copying and the running, so the order of the names is the
    // order of execution. The names have no extension: the copy adds ".SQL", while the batch call
    // takes the bare name.
    const char* scripts[] = {"QuillonSchema",      "QuillonSecurity", "QuillonStoredProc",
                             "QuillonStoredProc1", "QuillonLibrary",  "QuillonMetaData",
                             "QuillonUnits",       "QuillonReports"};
    for (const char* name : scripts) {
      std::filesystem::copy_file(shipped / (std::string(name) + ".SQL"),
                                 folder_->Folder() / (std::string(name) + ".SQL"));
    }
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    // This is a borrowed pointer; proc_ keeps ownership. It has to be set before the loop below,
    // because ServerExecuteBatchFile is static and is given only a script name.
    CQNObject::m_CurrentServer = proc_.get();
    for (const char* script : scripts)
      ASSERT_EQ(CQNObject::ServerExecuteBatchFile(script), 0) << script;
    repository_.reset(new FlatRepository());
    CQNObject::SetCurrentRepository(repository_.get());
    // The ids here are the ones the tests write into ClassId by hand: 2 for a library, 5 for a
    // report definition, 6 for a model. The digits in "002 Model" are deliberate test data, as the
    // lock test expects the message to say just "Model".
    repository_->UseClassTable(MakeClassTable({{1, "Quillon", 0, 1, 0, 0},
                                               {2, "Library", 1, 1, 1, 0},
                                               {3, "User", 1, 0, 0, 0},
                                               {5, "Report Definition", 1, 0, 1, 0},
                                               {6, "002 Model", 2, 1, 1, 1}}));
    // This must match the id of the "Report Definition" row above, since the tests count stored
    // definitions with ClassId = 5.
    CQNRepository::m_nReportDefClass = 5;
    // Kept as the last step: a failed ASSERT inside LoadCatalogue returns from that function only,
    // so statements placed after this call would still run.
    LoadCatalogue();
  }
  // Undoes SetUp from the top down. The current repository is unset before the object is released,
  // and the server pointers are cleared before the connection they may refer to is closed. The
  // factory is a member of the fixture, so its static pointer must not outlive the test.
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    // proc_ is null when SetUp skipped or failed before it connected.
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    CQNObject::SetCurrentClassFactory(nullptr);
    RepoCoreTest::TearDown();
  }
  // Runs one statement in its own transaction and answers whether it succeeded. Pending results
  // are flushed before the transaction ends. The rollback after a failure matters on PostgreSQL,
  // which refuses further statements in a transaction once one has failed.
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
  // Takes what follows FROM, so a caller can add a WHERE clause to the table name. The cast gives
  // both backends the same column type, as PostgreSQL counts in a bigint. A failed query answers
  // -1, which cannot be mistaken for an empty table.
  LONG Count(const std::string& sql) {
    const std::vector<std::string> rows = QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM " + sql);
    return rows.size() == 1 && rows[0] != "failed" ? std::atol(rows[0].c_str()) : -1;
  }
  void LoadCatalogue() {
    // "x" serves only to obtain a path: the first parent_path drops it, and the next two climb two
    // directories to where "queries" lies. Each backend has a catalogue file of its own.
    const std::string file =
        (pm::test::DataFile("x").parent_path().parent_path().parent_path() / "queries" /
         (GetParam() == Backend::kSQLite ? "QuillonQuery.SQ3" : "QuillonQuery.PGS"))
            .string();
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::vector<std::string> sections;
    for (std::string line; std::getline(in, line);) {
      // A line starting with '[' opens a new section, and lines before the first such header are
      // dropped. The lines "note", "[A]", "text", "[B]" thus give two sections, "[A]\ntext\n" and
      // "[B]\n". The newline is added again because getline removes it.
      if (!line.empty() && line[0] == '[') sections.emplace_back();
      if (!sections.empty()) sections.back() += line + "\n";
    }
    for (const std::string& section : sections) {
      pm::repocore::CatalogueSection parsed;
      ASSERT_EQ(pm::repocore::ParseCatalogueSection(section, parsed), 1) << section;
      repository_->UseQuery(parsed.name.c_str(), parsed.text);
    }
    // The built-in rows: a name without text runs the retrieve function.
    for (unsigned short i = 0; i < 6; ++i) {
      const char* name = CQNObject::m_RetrieveFunctionTable[i].name;
      repository_->UseQuery(name, "");
      const HRTM list = repository_->GetQueryList();
      // Looks the name up in column 0 and sets column 1 of the matching row to null, so that the
      // row has no text at all rather than an empty one.
      for (HRTMROW r = rtm_nth_row(list, 0); r != 0; r = rtm_row_next(list, r)) {
        if (std::strcmp(rtm_row_val(0, r).AsText(), name) == 0) rtm_set_null(list, r, 1);
      }
    }
  }
  DWORD Repo() const { return repository_->GetHandle(); }

  // Members are destroyed in reverse order of declaration, so the factory and the database
  // description outlive the connection and the repository even if TearDown did not get to release
  // them.
  CQNClassFactory factory;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  std::unique_ptr<FlatRepository, DropRepository> repository_;
};

// Makes repeatable test data. Because 131 is odd, each run of 256 bytes holds every byte value
// once, zero included, so data cut at a zero byte would be noticed. Seed 7 gives 7, 138, 13 and so
// on.
std::vector<BYTE> Bytes(std::size_t n, unsigned seed) {
  std::vector<BYTE> data(n);
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<BYTE>((i * 131 + seed) % 256);
  return data;
}

// The definitions the repository lists: name -> data.
std::vector<std::pair<std::string, std::vector<BYTE>>> Definitions(DWORD repository) {
  std::vector<std::pair<std::string, std::vector<BYTE>>> out;
  // The position is the cursor of the walk: GetFirst sets it, GetNext moves it on, and 0 means
  // there is nothing more. An empty list therefore never enters the loop, and the guard ends a
  // walk whose position never becomes 0 after 100 entries.
  HRTMROW position = 0;
  QNReportDefGetFirst(repository, &position);
  for (int guard = 0; position != 0 && guard < 100; ++guard) {
    char name[kQNNameBuffer] = {};
    BYTE* data = nullptr;
    DWORD length = 0;
    QNReportDefGetNext(repository, name, &data, &length, &position);
    // The bytes are copied first because the buffer belongs to the caller after GetNext and is
    // released with free on the next line.
    out.emplace_back(name, std::vector<BYTE>(data, data + length));
    std::free(data);
  }
  return out;
}

TEST_P(FlatBackendTest, ReportDefinitionsRoundTripRenameUpdateAndDelete) {
  const std::vector<BYTE> data = Bytes(5000, 7);
  ASSERT_EQ(QNReportDefCreate("Layout", data.data(), 5000), 1);
  EXPECT_EQ(Count("qnObjectProperty WHERE PropertyId = 4"), 40) << "10,000 hex digits in 250s";
  auto defs = Definitions(Repo());
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0].first, "Layout");
  EXPECT_EQ(defs[0].second, data);

  // An update of a definition the server does not hold creates nothing.
  const std::vector<BYTE> small = Bytes(10, 3);
  EXPECT_EQ(QNReportDefUpdate("Missing", small.data(), 10), 0);
  EXPECT_EQ(Count("qnObject WHERE ClassId = 5"), 1);
  // Going from 5000 bytes to 10 shows that an update replaces the data: if any of the 40 old
  // pieces stayed behind, the comparison below would fail.
  ASSERT_EQ(QNReportDefUpdate("Layout", small.data(), 10), 1);
  defs = Definitions(Repo());
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0].second, small);

  // Renaming and deleting what is not there changes nothing and answers 0.
  auto* ghost = new CQNReportDef("Ghost", nullptr, 0);
  EXPECT_EQ(ghost->ServerRename("Other"), 0);
  EXPECT_EQ(ghost->ServerDelete(), 0);
  // Objects of this kind are given up with Drop, not with delete.
  ghost->Drop();
  EXPECT_EQ(Count("qnObject WHERE ClassId = 5 AND ObjectName = 'Layout'"), 1);

  ASSERT_EQ(QNReportDefRename("Layout", "Renamed"), 1);
  defs = Definitions(Repo());
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0].first, "Renamed");
  ASSERT_EQ(QNReportDefDelete("Renamed"), 1);
  EXPECT_TRUE(Definitions(Repo()).empty());
  // Deleting the definition must also remove the property rows that held its data, not just the
  // object row.
  EXPECT_EQ(Count("qnObjectProperty WHERE PropertyId = 4"), 0);

  // Above 32767 bytes the hexadecimal length no longer fits: refused.
  ExpectBoxes(1);
  // Each byte takes two digits: 32767 bytes make 65534, which a 16-bit length can hold, and 32768
  // make 65536, which it cannot. This is the smallest size that is refused.
  const std::vector<BYTE> huge = Bytes(32768, 1);
  EXPECT_EQ(QNReportDefCreate("Huge", huge.data(), 32768), 0);
  EXPECT_EQ(Count("qnObject WHERE ClassId = 5"), 0);
}

TEST_P(FlatBackendTest, TheBuildCheckShowsEachTextAndAnswersBuildsIncompatible) {
  // The first column is the number passed to the check. As the texts below show, the four builds
  // are the lowest Quillon build allowed, the Quillon build that initialized the repository, and
  // the same pair for the application.
  ASSERT_TRUE(Run("INSERT INTO qnValidBuild VALUES (1, 'Modeller', 5000, 5000, 10, 10)"));
  ASSERT_TRUE(Run("INSERT INTO qnValidBuild VALUES (2, 'Modeller', 5000, 6000, 10, 20)"));
  ASSERT_TRUE(Run("INSERT INTO qnValidBuild VALUES (3, 'Modeller', 4000, 4000, 10, 10)"));
  ASSERT_TRUE(Run("INSERT INTO qnValidBuild VALUES (4, 'Modeller', 4400, 4500, 10, 30)"));
  // A value inherited from the environment could switch the check off, so the refusals are tested
  // without one.
  unsetenv("QN_DEV_CONFIG");
  // Announced before the calls that raise the boxes: one for each of the three refusals below, and
  // none for the accepted fourth row.
  ExpectBoxes(3);
  EXPECT_EQ(QNValidateBuildNumber(1, 12), 95);
  EXPECT_EQ(LastBoxText(),
            "This application is Modeller Build 12 (Quillon Build 4415).  The installation of "
            "Quillon to which you are connecting was initialized with Modeller Build 10 (Quillon "
            "Build 5000).\n\nYou must upgrade your client software.");
  EXPECT_EQ(QNValidateBuildNumber(2, 12), 95);
  EXPECT_NE(LastBoxText().find("and requires at least Modeller Build 10 (Quillon Build 5000)"),
            std::string::npos);
  // Here the repository is the older side: it was initialized with Quillon Build 4000 and this
  // program is 4415, so the text does not ask for a client upgrade.
  EXPECT_EQ(QNValidateBuildNumber(3, 11), 95);
  EXPECT_NE(
      LastBoxText().find("initialized with Modeller Build 10 (Quillon Build 4000)\n\nContact"),
      std::string::npos);
  // A newer repository that this build may still use.
  EXPECT_EQ(QNValidateBuildNumber(4, 20), 0);
  // The value "2" lets through the very call that was refused above, while "1" leaves the refusal
  // and its box in place.
  setenv("QN_DEV_CONFIG", "2", 1);
  EXPECT_EQ(QNValidateBuildNumber(1, 12), 0);
  setenv("QN_DEV_CONFIG", "1", 1);
  ExpectBoxes(1);
  EXPECT_EQ(QNValidateBuildNumber(1, 12), 95);
  unsetenv("QN_DEV_CONFIG");
}

TEST_P(FlatBackendTest, ConnectionValuesAndUsers) {
  EXPECT_EQ(QNGetDBMSType(), GetParam() == Backend::kSQLite ? 201 : 200);
  EXPECT_STREQ(QNGetCurrentWinAuth(), "0");
  EXPECT_EQ(QNIsConnected(), 1);
  EXPECT_EQ(QNSyncUsers(Repo()), 0);
  // The second call checks that syncing again adds no second row for the same login.
  EXPECT_EQ(QNSyncUsers(Repo()), 0);
  EXPECT_EQ(Count("qnUser"), 1) << "the login once";
  // Without a repository the text runs on the connection.
  const HRTM direct = QNQueryExecuteText(0, "Direct", "SELECT ObjectName FROM qnUser", nullptr);
  ASSERT_NE(direct, 0u);
  EXPECT_EQ(rtm_get_nrows(direct), 1u);
  rtm_delete(direct);
  // A query that finds no rows answers 0 instead of an empty table, so there is no handle to
  // release.
  EXPECT_EQ(QNQueryExecuteText(0, "None", "SELECT ObjectName FROM qnUser WHERE 1 = 0", nullptr),
            0u);
  // Only the static pointer is cleared. The connection stays open in proc_, so it can be made
  // current again at the end.
  CQNObject::m_CurrentServer = nullptr;
  EXPECT_EQ(QNGetDBMSType(), 0);
  EXPECT_STREQ(QNGetCurrentWinAuth(), "0");
  EXPECT_EQ(QNGetCurrentServer(), nullptr);
  EXPECT_EQ(QNGetCurrentPassword(), nullptr);
  CQNObject::m_CurrentServer = proc_.get();
}

TEST_P(FlatBackendTest, AModelIsListedByPathAndSkippedWhileUnchanged) {
  ASSERT_TRUE(
      Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, Version, "
          "StartVersion) VALUES (100, 2, 'Lib', 0, 1, 1), (101, 6, 'M', 100, 1, 1), "
          "(102, 2, 'Other', 0, 1, 1), (103, 6, 'M', 102, 1, 1), (104, 6, 'Lib', 100, 1, 1), "
          "(105, 7, 'Area', 101, 1, 1)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, "
          "ValueSequenceCount, StringValue) VALUES (105, 2, 0, 0, 'text')"));
  const CString path = "quillon://server/Lib/M";
  CString stamp;
  // The stamp goes in and comes out: empty at first, it is filled with the model's current stamp.
  // Passing that value back is what makes the later calls answer "unchanged".
  HRTM table = QNCllbckGetModelObjects(0, path, stamp);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(stamp, "Version 1") << "no Updated: the Created text";
  std::vector<LONG> ids;
  const int idCol = rtm_col_index(table, "Object Id");
  for (DWORD i = 0; i < rtm_get_nrows(table); ++i)
    ids.push_back(rtm_row_val(idCol, rtm_nth_row(table, i)).AsLong());
  rtm_delete(table);
  EXPECT_EQ(ids, (std::vector<LONG>{101, 105})) << "the model of Lib, not of Other";

  EXPECT_EQ(QNCllbckGetModelObjects(0, path, stamp), 0u) << "unchanged";
  CString upper = "VERSION 1";
  // The stamp is compared without regard to case, and the caller's spelling is kept when the model
  // is unchanged.
  EXPECT_EQ(QNCllbckGetModelObjectsFiltered(0, path, upper, nullptr, nullptr), 81);
  EXPECT_EQ(upper, "VERSION 1");

  CString foreign = "kept";
  // An address with another scheme is refused with the stamp left alone, whereas a model or
  // library that is not found overwrites it with dashes.
  EXPECT_EQ(QNCllbckGetModelObjectsFiltered(0, "http://server/Lib/M", foreign, nullptr, nullptr),
            36);
  EXPECT_EQ(foreign, "kept");
  CString missing = "x";
  EXPECT_EQ(QNCllbckGetModelObjectsFiltered(0, "quillon://server/Lib/m", missing, nullptr, nullptr),
            34)
      << "names compare with case";
  EXPECT_EQ(missing, "--------------");
  CString other = "x";
  EXPECT_EQ(QNCllbckGetModelObjectsFiltered(0, "quillon://server/Nope/M", other, nullptr, nullptr),
            34);
  EXPECT_EQ(other, "--------------");

  // A saved model gets a new stamp, and every row reaches the filter.
  ASSERT_TRUE(Run("UPDATE qnObject SET Version = 2 WHERE ObjectId = 101"));
  struct Rows : CKWAbstractQueryCallback {
    LONG Filter(DWORD low, DWORD high, void*) override {
      (low != 0 || high != 0 ? rows : ends)++;
      return 0;
    }
    int rows = 0, ends = 0;
  } rows;
  EXPECT_EQ(QNCllbckGetModelObjectsFiltered(0, path, stamp, &rows, nullptr), 0);
  EXPECT_EQ(stamp, "Version 2");
  EXPECT_EQ(rows.rows, 2);
  EXPECT_EQ(rows.ends, 1);

  CQNObject::m_CurrentServer = nullptr;
  // This is the model's current stamp, yet the answer is 10 and not "unchanged": without a
  // connection the stamp is not trusted and is replaced by dashes.
  CString offline = "Version 2";
  EXPECT_EQ(QNCllbckGetModelObjectsFiltered(0, path, offline, nullptr, nullptr), 10);
  EXPECT_EQ(offline, "--------------");
  CQNObject::m_CurrentServer = proc_.get();
}

// The older schema's tables of the fixture: an id, a name and a number.
void MakeOldTables(FlatBackendTest& t, const std::function<bool(const std::string&)>& run) {
  // A free function cannot reach the fixture's protected Run, so the caller passes it in as a
  // function. The ASSERTs return from this function only, which is why the caller wraps the call
  // in ASSERT_NO_FATAL_FAILURE.
  for (const char* name : pm::repomodels::kExportTables) {
    ASSERT_TRUE(run(std::string("DROP TABLE IF EXISTS ") + name)) << name;
    ASSERT_TRUE(run(std::string("CREATE TABLE ") + name +
                    " (Id INTEGER NOT NULL, Name VARCHAR(40), Amount INTEGER)"))
        << name;
  }
  (void)t;
}

TEST_P(FlatBackendTest, ExportedTablesImportIntoAnEmptyDatabaseAndBadFilesChangeNothing) {
  auto run = [this](const std::string& sql) { return Run(sql); };
  ASSERT_NO_FATAL_FAILURE(MakeOldTables(*this, run));
  // One NULL number here and one NULL name in the next table check that nulls survive the trip
  // through the file.
  ASSERT_TRUE(Run("INSERT INTO tvr_Object VALUES (1, 'first', 10), (2, 'second', NULL)"));
  ASSERT_TRUE(Run("INSERT INTO tvr_User VALUES (7, NULL, 70)"));
  ASSERT_TRUE(Run("INSERT INTO tvr_Master VALUES (1, 'master', 1)"));
  const std::string file = (folder_->Folder() / "old.exp").string();

  // A library object writes no file.
  auto* library = factory.CreateLibrary("Lib", repository_.get(), 0);
  QNExportObject(0, library->GetHandle(), file.c_str());
  EXPECT_FALSE(std::filesystem::exists(file));
  library->Drop();

  QNExportObject(0, Repo(), file.c_str());
  ASSERT_TRUE(std::filesystem::exists(file));
  // The sections in the list's order; empty tables are left out.
  {
    HFILE f = _lopen(file.c_str(), OF_READ);
    std::vector<std::string> names;
    // Seeking to the end yields the file size; the loop then compares the current position with it
    // to see whether another section follows. The limit of 30 ends the loop even if the position
    // never gets there.
    const LONG end = _llseek(f, 0, 2);
    _llseek(f, 0, 0);
    for (int i = 0; i < 30 && _llseek(f, 0, 1) < end; ++i) {
      HRTM table = 0;
      if (rtm_read(f, &table, 0, nullptr, nullptr) == 0 || table == 0) break;
      names.emplace_back(rtm_name(table));
      rtm_delete(table);
    }
    _lclose(f);
    EXPECT_EQ(names, (std::vector<std::string>{"tvr_Master", "tvr_Object", "tvr_User"}));
  }
  const std::vector<std::string> before =
      QueryRows("SELECT Id, Name, Amount FROM tvr_Object ORDER BY Id");
  ASSERT_EQ(before.size(), 2u);

  ASSERT_TRUE(Run("DELETE FROM tvr_Object"));
  ASSERT_TRUE(Run("DELETE FROM tvr_User"));
  // The table now holds the exported row and a stale one. Only an import that empties it first
  // leaves the single row expected below.
  ASSERT_TRUE(Run("INSERT INTO tvr_Master VALUES (2, 'stale', 2)"));
  QNImportObject(0, file.c_str());
  EXPECT_EQ(QueryRows("SELECT Id, Name, Amount FROM tvr_Object ORDER BY Id"), before);
  // The expected row is itself read through QueryRows, so the test need not know how that helper
  // writes a NULL.
  EXPECT_EQ(QueryRows("SELECT Id, Name, Amount FROM tvr_User"), QueryRows("SELECT 7, NULL, 70"));
  EXPECT_EQ(Count("tvr_Master"), 1) << "each table is emptied before its rows";

  // A cut file and a file naming another table are refused whole.
  const auto size = std::filesystem::file_size(file);
  const std::string cut = (folder_->Folder() / "cut.exp").string();
  std::filesystem::copy_file(file, cut);
  // The cut falls at the very end of the file, so earlier sections can still be complete. Refusing
  // the file whole means that they are not applied either.
  std::filesystem::resize_file(cut, size - 5);
  // This third row is the witness: had the import replaced the table from the file, the count
  // would be 2.
  ASSERT_TRUE(Run("INSERT INTO tvr_Object VALUES (3, 'third', 30)"));
  ExpectBoxes(2);  // the table reader's and the import's
  QNImportObject(0, cut.c_str());
  EXPECT_EQ(Count("tvr_Object"), 3) << "nothing changed";

  const std::string foreign = (folder_->Folder() / "foreign.exp").string();
  {
    // A well-formed section whose table is not in the export list. The refusal therefore rests on
    // the name and not on damaged data.
    HRTM t = rtm_create("qnUser", 0, 1);
    rtm_col_add(t, RTM_COL_LONG, "UserId");
    rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(1));
    HFILE f = _lcreat(foreign.c_str(), 0);
    ASSERT_NE(rtm_write(f, t, t, -1, -1, nullptr, nullptr), 0);
    _lclose(f);
    rtm_delete(t);
  }
  const LONG users = Count("qnUser");
  ExpectBoxes(1);
  QNImportObject(0, foreign.c_str());
  EXPECT_EQ(Count("qnUser"), users);
  EXPECT_EQ(Count("tvr_Object"), 3);

  // Every table with rows: 26 sections in the list's order, and an import
  // into the emptied tables gives each its rows back.
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < pm::repomodels::kExportTableCount; ++i) {
    const std::string name = pm::repomodels::kExportTables[i];
    // Ids start at 100 to stay clear of the rows inserted earlier, and each table gets its own
    // name as text, so rows restored into the wrong table would show. For i = 0 the row is 100,
    // the first table's name, 0.
    ASSERT_TRUE(Run("INSERT INTO " + name + " VALUES (" + std::to_string(100 + i) + ", '" + name +
                    "', " + std::to_string(i) + ")"));
    rows.push_back(QueryRows("SELECT Id, Name, Amount FROM " + name + " ORDER BY Id"));
  }
  const std::string all = (folder_->Folder() / "all.exp").string();
  QNExportObject(0, Repo(), all.c_str());
  std::vector<std::pair<int, HRTM>> sections;
  // Each entry pairs a table's index in the export list with the handle of its rows. The caller
  // owns the handles, and the loop below deletes them.
  ASSERT_TRUE(pm::repomodels::ReadImportFile(all.c_str(), sections));
  ASSERT_EQ(sections.size(), 26u);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    EXPECT_EQ(sections[i].first, static_cast<int>(i));
    rtm_delete(sections[i].second);
  }
  for (const char* name : pm::repomodels::kExportTables)
    ASSERT_TRUE(Run(std::string("DELETE FROM ") + name));
  QNImportObject(0, all.c_str());
  for (int i = 0; i < pm::repomodels::kExportTableCount; ++i) {
    const std::string name = pm::repomodels::kExportTables[i];
    EXPECT_EQ(QueryRows("SELECT Id, Name, Amount FROM " + name + " ORDER BY Id"),
              rows[static_cast<std::size_t>(i)])
        << name;
  }
}

TEST_P(FlatBackendTest, TheServerLogIsReportedWholeWithoutACallbackAndNotWhenEmpty) {
  // Starts with a value that is no result, so that the 0 checked below must have been written by
  // the call.
  HRTM table = 99;
  EXPECT_EQ(CQNObject::ServerExecuteQuery("Log Entries Chronological", nullptr, &table, 1, Repo(),
                                          repository_.get(), nullptr, nullptr, nullptr, 0),
            0);
  EXPECT_EQ(table, 0u) << "Count 0: no table";
  ASSERT_TRUE(
      Run("INSERT INTO qnTrace (Sequence, TraceTime, EventId, SessionId, UserId, ObjectId, "
          "ClassId, ContainerId, ObjectName) VALUES "
          "(1, '2026-01-01 10:00:00', 1, 1, 2, NULL, NULL, NULL, NULL), "
          "(2, '2026-01-01 10:00:05', 1, 1, 1, NULL, NULL, NULL, NULL), "
          "(3, '2026-01-01 10:00:09', 1, 1, NULL, NULL, NULL, NULL, NULL)"));
  ASSERT_EQ(CQNObject::ServerExecuteQuery("Log Entries Chronological", nullptr, &table, 1, Repo(),
                                          repository_.get(), nullptr, nullptr, nullptr, 0),
            0);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(rtm_get_nrows(table), 3u);
  rtm_delete(table);
  ASSERT_EQ(CQNObject::ServerExecuteQuery("Log Entries By User", nullptr, &table, 1, Repo(),
                                          repository_.get(), nullptr, nullptr, nullptr, 0),
            0);
  ASSERT_NE(table, 0u);
  EXPECT_STREQ(rtm_col_name(table, 0), "User");
  ASSERT_EQ(rtm_get_nrows(table), 2u) << "by user leaves out the entry without one";
  const int user = rtm_col_index(table, "~User Id");
  // The entries were inserted with user 2 before user 1, so this order shows that the report sorts
  // by user.
  EXPECT_EQ(rtm_row_val(user, rtm_nth_row(table, 0)).AsLong(), 1);
  EXPECT_EQ(rtm_row_val(user, rtm_nth_row(table, 1)).AsLong(), 2);
  rtm_delete(table);

  // A callback that declines: 1 and no table.
  static int asked = 0;
  // The counter is static so that the lambda can use it without a capture, which it needs to
  // convert to a plain function pointer. It is reset because the test body runs once for each
  // backend in the same process.
  asked = 0;
  auto decline = [](DWORD, const char* what, char*, int close) -> int {
    if (std::strcmp(what, "Filter") == 0 && close == 0) ++asked;
    return 0;
  };
  EXPECT_EQ(CQNObject::ServerExecuteQuery("Log Entries Chronological", nullptr, &table, 1, Repo(),
                                          repository_.get(), decline, nullptr, nullptr, 0),
            1);
  EXPECT_EQ(asked, 1);

  // The archive of the same log, and a cut one.
  ASSERT_TRUE(Run("INSERT INTO qnSession (SessionId, Login) VALUES (1, 'me')"));
  // The archive takes its users, events and properties from these in-memory tables, so they are
  // filled before TraceArchive runs.
  repository_->Users() = MakeNamedTable("Users", "ServerUserId", "ObjectName", 2, "user");
  repository_->Events() = MakeNamedTable("Events", "EventId", "EventName", 2, "Event ");
  repository_->Properties() = MakeNamedTable("Properties", "PropertyId", "PropertyName", 2, "P");
  const std::string archive = (folder_->Folder() / "log.arc").string();
  // The archive file is created first; TraceArchive then adds the log to it and answers the number
  // of entries, here 3.
  ASSERT_TRUE(pm::repocore::CreateTraceArchive(archive.c_str(), "Repo"));
  ASSERT_EQ(repository_->TraceArchive(archive.c_str()), 3u);
  CArray<CString> parameters{archive};
  table = QNQueryExecute(Repo(), "Archive Entries Chronological", &parameters, nullptr, 1);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(rtm_get_nrows(table), 3u);
  rtm_delete(table);
  std::filesystem::resize_file(archive, std::filesystem::file_size(archive) - 3);
  {
    // The header still counts the entries the cut block held.
    HRTM none = 0;
    EXPECT_EQ(
        pm::repomodels::RetrieveTraceArchive(3, reinterpret_cast<unsigned long>(archive.c_str()),
                                             repository_.get(), &none, nullptr, 0, nullptr),
        2);
    EXPECT_EQ(none, 0u);
  }
}

// The log names each entry's user by the repository's user id it records,
// not by the login id (which is another number on a server: the user
// whose login id equals Alice's user id is somebody else).
TEST_P(FlatBackendTest, TheLogReportsNameTheUserTheEntryRecords) {
  // The two numbers are crossed on purpose: Alice is user 2 with login id 16390, and Bob is user
  // 16390 with login id 2. A lookup by login id would find a name for each entry, but the wrong
  // one.
  ASSERT_TRUE(
      Run("INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, "
          "IsAdministrator, IsNavigator) VALUES (2, 'Alice', 16390, 'alice', 0, 0, 0), "
          "(16390, 'Bob', 2, 'bob', 0, 0, 0)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnTrace (Sequence, TraceTime, EventId, SessionId, UserId, ObjectId, "
          "ClassId, ContainerId, ObjectName) VALUES "
          "(1, '2026-01-01 10:00:00', 1, 1, 2, NULL, NULL, NULL, NULL), "
          "(2, '2026-01-01 10:00:05', 1, 1, 16390, NULL, NULL, NULL, NULL)"));
  // Loads the users after the rows above were inserted, so that the repository knows both names
  // before the reports ask for them.
  ASSERT_EQ(repository_->LoadUsers(1), 0);
  for (const char* report : {"Log Entries Chronological", "Log Entries By User"}) {
    SCOPED_TRACE(report);
    HRTM table = 0;
    ASSERT_EQ(CQNObject::ServerExecuteQuery(report, nullptr, &table, 1, Repo(), repository_.get(),
                                            nullptr, nullptr, nullptr, 0),
              0);
    ASSERT_NE(table, 0u);
    const int id = rtm_col_index(table, "~User Id"), name = rtm_col_index(table, "User");
    ASSERT_GE(name, 0);
    std::vector<std::pair<LONG, std::string>> seen;
    for (HRTMROW r = rtm_nth_row(table, 0); r != 0; r = rtm_row_next(table, r)) {
      const char* text = rtm_is_null(name, r) ? "" : rtm_row_val(name, r).AsText();
      seen.emplace_back(rtm_row_val(id, r).AsLong(), text != nullptr ? text : "");
    }
    // The two reports may order their rows differently; sorting lets one expected list serve both.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<LONG, std::string>>{{2, "Alice"}, {16390, "Bob"}}));
    rtm_delete(table);
  }
}

TEST_P(FlatBackendTest, LocksAreReleasedByTypeOrWholeAndTheFailureMessageNamesTheHolder) {
  // The connection's login, as the server records it.
  ASSERT_EQ(QNSyncUsers(Repo()), 0);
  const std::vector<std::string> login = QueryRows("SELECT ServerName FROM qnUser");
  ASSERT_EQ(login.size(), 1u);
  // Session 41 plays this session from here on, and 42 is somebody else's. The lock rows below are
  // written directly with those numbers.
  repository_->SetSessionId(41);
  repository_->SetNoQueryConnection(true);  // the listings on the main connection
  ASSERT_TRUE(
      Run("INSERT INTO qnSession (SessionId, Login) VALUES (41, '" + login[0] + "'), (42, 'bob')"));
  ASSERT_TRUE(
      Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (1, 7, 41, 'S', 'C'), (2, 7, 42, 'S', 'L'), (3, 7, 41, 'U', 'C'), "
          "(4, 8, 41, 'X', 'L'), (5, 7, 41, 'S', 'L')"));
  // A type or level of 0 matches any. Object 7 is locked here by groups 1, 3 and 5, none of which
  // is of type X, hence the 0 on the next line.
  EXPECT_EQ(QNObjIsLockedInCurSession(7, 0, 0), 1);
  EXPECT_EQ(QNObjIsLockedInCurSession(7, kLockX, 0), 0);
  EXPECT_EQ(QNObjIsLockedInCurSession(8, kLockX, kIsolationL), 1);
  DWORD other = 0;
  EXPECT_EQ(QNObjIsLockedInOtherSession(7, &other, 0, 0), 1);
  EXPECT_EQ(other, 42u);
  EXPECT_EQ(QNObjIsLockedInOtherSession(8, &other, 0, 0), 0);
  // When no other session holds a lock, the output is reset to 0 and does not keep the 42 from the
  // call before.
  EXPECT_EQ(other, 0u);

  // The failure message: another session's lock before this session's own
  // (which never stands in its way), among them the update lock's, and the
  // class name without its leading digits; without a holder it stays as
  // it was.
  // Object 7 is "Plan", every other one "Other", all of class 6.
  class Named final : public pm::repomodels::BuiltFlatPartners {
   public:
    // Supplies the object's name and class without any stored object, as the ids in the lock rows
    // have no rows in qnObject.
    std::optional<pm::repomodels::FlatObjectInfo> objectInfo(DWORD id) override {
      return pm::repomodels::FlatObjectInfo{id == 7 ? "Plan" : "Other", 6, false};
    }
  } named;
  const repomodels_test::Handed<&pm::repomodels::SetFlatPartnerHost> handed(&named);
  CString message = "Cannot save.";
  QNLockFailAddMessage(7, &message);
  EXPECT_EQ(message, "Cannot save.\nThe Model object 'Plan' has been locked by user 'bob'.")
      << "this session's own update lock is not what refuses it";
  CString exclusive = "Cannot save.";
  // Object 8 is locked by this session alone, so with no other holder to prefer, the message names
  // this session's own login.
  QNLockFailAddMessage(8, &exclusive);
  EXPECT_EQ(exclusive,
            "Cannot save.\nThe Model object 'Other' has been locked by user '" + login[0] + "'.")
      << "an exclusive lock names its holder too";
  ASSERT_TRUE(
      Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (6, 9, 41, 'S', 'C'), (7, 9, 42, 'E', 'C')"));
  CString shared = "Cannot save.";
  QNLockFailAddMessage(9, &shared);
  EXPECT_EQ(shared, "Cannot save.\nThe Model object 'Other' has been locked by user 'bob'.")
      << "the other session's lock, not the own one";
  ASSERT_TRUE(Run("INSERT INTO qnSession (SessionId, Login) VALUES (43, 'carol')"));
  // Three sessions hold object 11. The own lock of type E is passed over, and of the other two,
  // carol's U is chosen before bob's S although bob's group number is lower.
  ASSERT_TRUE(
      Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
          "VALUES (8, 11, 42, 'S', 'C'), (9, 11, 43, 'U', 'C'), (10, 11, 41, 'E', 'C')"));
  CString update = "Cannot save.";
  QNLockFailAddMessage(11, &update);
  EXPECT_EQ(update, "Cannot save.\nThe Model object 'Other' has been locked by user 'carol'.")
      << "of the other sessions, the one with the update lock";
  ASSERT_TRUE(Run("DELETE FROM qnLock WHERE ObjectId = 11"));
  CString untouched = "Cannot save.";
  QNLockFailAddMessage(10, &untouched);
  EXPECT_EQ(untouched, "Cannot save.") << "no lock: no holder's name";
  ASSERT_TRUE(Run("DELETE FROM qnLock WHERE ObjectId = 9"));

  // With a type: the session's locks of that type one by one.
  EXPECT_EQ(QNObjectUnlock(7, kLockS, 0), 1);
  EXPECT_EQ(QueryRows("SELECT LockGroup FROM qnLock WHERE ObjectId = 7 ORDER BY LockGroup"),
            (std::vector<std::string>{"2", "3"}));
  // Type and level 0: every lock of the session on the object.
  EXPECT_EQ(QNObjectUnlock(7, 0, 0), 1);
  EXPECT_EQ(QueryRows("SELECT LockGroup FROM qnLock WHERE ObjectId = 7"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(QNObjectUnlockAll(8), 1);
  EXPECT_EQ(Count("qnLock WHERE ObjectId = 8"), 0);
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(QNObjectUnlock(7, 0, 0), 0) << "no current repository";
  EXPECT_EQ(QNObjIsLockedInCurSession(7, 0, 0), 0);
  CQNObject::SetCurrentRepository(repository_.get());
}

TEST_P(FlatBackendTest, UnitsOpenWithTheirAccessModeAndSaveThroughThePluginRepository) {
  // A repository that is no plug-in repository cannot save.
  CQNPersistenceUnit* out = nullptr;
  // The fixture's repository is not a plug-in repository, so the call is refused and the output
  // stays null.
  EXPECT_EQ(QNUpdatePersistenceUnit(Repo(), nullptr, nullptr, 0, 0, nullptr, &out),
            kTvrNotSupported);
  EXPECT_EQ(out, nullptr);
  // The open's unit carries the mode it was opened with.
  unit_client::ClientFactory clients;
  CQNFactoryContext context(unit_client::kUnitClass, "Unit", 0);
  auto* unit = static_cast<unit_client::ClientUnit*>(
      clients.CreatePersistenceUnit(unit_client::kUnitClass, &context, repository_.get()));
  // Opens the test's unit.
  class Opening final : public pm::repomodels::BuiltFlatPartners {
   public:
    explicit Opening(CQNPersistenceUnit* unit) : unit_(unit) {}
    TVRRC openPersistenceUnitFromContext(CQNRepository*, CQNFactoryContext*, CQNFactoryContext*,
                                         WORD, int checkAccessed,
                                         CQNPersistenceUnit*& opened) override {
      // Hands back the prepared unit instead of opening one, and checks that the flat function
      // asks for the access check.
      ++calls;
      EXPECT_EQ(checkAccessed, 1);
      opened = unit_;
      return 0;
    }
    int calls = 0;

   private:
    CQNPersistenceUnit* unit_;
  } opening(unit);
  const repomodels_test::Handed<&pm::repomodels::SetFlatPartnerHost> handed(&opening);
  CQNPersistenceUnit* result = nullptr;
  // The override above sets no mode on the unit, so the 0x0012 read back below must have been set
  // by the flat function itself.
  ASSERT_EQ(QNOpenPersistenceUnitFromContext(Repo(), &context, nullptr, 0x0012, &result), 0);
  EXPECT_EQ(result, unit);
  EXPECT_EQ(opening.calls, 1);
  EXPECT_EQ(unit->GetAccessMode(), 0x0012);
  EXPECT_EQ(QNPersistenceUnitGetObjectHandle(unit), unit->GetHandle());
  unit->Drop();
}

INSTANTIATE_TEST_SUITE_P(Backends, FlatBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           // Names each instance after its backend instead of its index, so a
                           // failure shows at once which database it concerns.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
}  // namespace repocore_test
