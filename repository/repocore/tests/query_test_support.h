#pragma once
// The query folder of the tests: the registered module is the repository
// library seen through a link in the test's temporary folder, so the query
// files of each test lie in a folder of its own.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

namespace repocore_test {

class ScopedQueryFolder {
 public:
  ScopedQueryFolder()
      : folder_(pm::test::TempDir() / "queries"),
        shipped_(std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path()) {
    std::filesystem::create_directories(folder_);
    const std::string library = pm::platform::LibraryFile("repoobjects");
    std::filesystem::create_symlink(library, folder_ / "librepoobjects.so");
    pm::platform::SetLibraryFolderForTests(folder_.string());
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  }
  ~ScopedQueryFolder() {
    pm::platform::SetLibraryFolderForTests("");
    QNSetAppInstance(nullptr);
  }
  ScopedQueryFolder(const ScopedQueryFolder&) = delete;
  ScopedQueryFolder& operator=(const ScopedQueryFolder&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // Copies shipped server files (beside the library) into the folder.
  void CopyShipped(std::initializer_list<const char*> names) const {
    for (const char* name : names) std::filesystem::copy_file(shipped_ / name, folder_ / name);
  }
  // Copies every server file the program ships into the folder.
  void CopyAllShipped() const {
    for (const auto& entry : std::filesystem::directory_iterator(shipped_))
      if (entry.path().filename().string().rfind("Quillon", 0) == 0)
        std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename());
  }
  // The server files a connect needs: schema, metadata, procedures, the
  // unit catalogue, reports and both query catalogues.
  void CopyConnectFiles() const {
    CopyShipped({"QuillonSchema.SQL", "QuillonMetaData.SQL", "QuillonStoredProc.SQL",
                 "QuillonStoredProc1.SQL", "QuillonSecurity.SQL", "QuillonUnits.SQL",
                 "QuillonReports.SQL", "QuillonQuery.SQ3", "QuillonQuery.PGS"});
  }
  // Writes a file into the folder (bytes as given) and answers its name.
  std::string Write(const std::string& name, const std::string& bytes) const {
    pm::test::WriteTempFile("queries/" + name, bytes);
    return name;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path shipped_;
};

// Loads the repository layer by name, so that it reads its own folder. The
// loader keeps the dependency list it makes at the first load of a library
// the program already links; that is the loader's, not a leak of ours.
inline HMODULE LoadLayerLibrary() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  HMODULE layer = LoadLibrary("repoobjects");
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  return layer;
}

// Undoes LoadLayerLibrary and what a connect left in the layer's statics:
// the server, the master information, the repositories, the class factory,
// the test's query folder and the application profile.
inline void UnloadLayerLibrary(HMODULE& layer, std::unique_ptr<ScopedQueryFolder>& folder) {
  CQNObject::m_CurrentServer = nullptr;
  CQNObject::ServerClearMasterInfo();
  CQNRepository::ResetStatics();
  CQNObject::SetCurrentClassFactory(nullptr);
  folder.reset();
  pm::repocore::SetApplicationProfile(nullptr);
  if (layer != nullptr) FreeLibrary(layer);
  layer = nullptr;
}

// The server type of a DBMS kind.
inline AppServerInfo* ServerTypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// Nothing is shown or logged; a rights refusal is still noted, as the
// program's own handler notes it.
inline int QuietServerMessage(SqlStruct*, const char* text, LONG, const char*) {
  pm::repocore::NoteServerRefusalText(text);
  return 0;
}

// A connection to the fresh database of a backend, its database opened;
// null when it cannot be made.
inline std::unique_ptr<CQNServerProc> ConnectBackend(pm::dbtest::Backend backend,
                                                     const pm::dbtest::FreshDatabase& db) {
  auto proc = std::make_unique<CQNServerProc>(ServerTypeOfKind(pm::dbtest::DbmsKindOf(backend)));
  if (proc->Init(&QuietServerMessage, &QuietServerMessage) != kTvrOk ||
      proc->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != kTvrOk ||
      proc->OpenDatabase(backend == pm::dbtest::Backend::kSQLite ? "main" : "public") != kTvrOk) {
    return nullptr;
  }
  return proc;
}

// Makes the active connection's login a user of the repository (a session
// opens only for a user), as its first user does; true when it is one.
inline bool MakeLoginAUser() {
  LONG zero = 0, login = 70, user = 0;
  char typed[] = "typed";
  return CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1,
                               static_cast<void*>(&login), 4, 0x2, static_cast<void*>(typed), 5,
                               0x8001, static_cast<void*>(&user), 4) == 0 &&
         user > 0;
}

// The rows of a query on the active connection as "a|b|..." lines (a null
// cell as `null`); a failing query gives the one line "failed".
inline std::vector<std::string> QueryRows(const std::string& sql, const char* null = "-") {
  HRTM table = 0;
  std::vector<std::string> out;
  if (CQNObject::ServerExecuteQueryText(sql.c_str(), "rows", &table, 10, nullptr, nullptr, nullptr,
                                        0) != 0)
    out.push_back("failed");
  for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    std::string line;
    for (int c = 0; c < rtm_get_ncols(table); ++c) {
      if (c != 0) line += "|";
      if (rtm_is_null(c, row)) {
        line += null;
      } else if (rtm_col_type(table, c) == RTM_COL_STRING) {
        line += rtm_row_val(c, row).AsText();
      } else {
        line += std::to_string(rtm_row_val(c, row).AsLong());
      }
    }
    out.push_back(line);
  }
  if (table != 0) rtm_delete(table);
  return out;
}

// The count of rows of a table (or a FROM clause); -1 when the query fails.
inline LONG QueryCount(const std::string& from) {
  const std::vector<std::string> rows = QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM " + from);
  return rows.size() == 1 && rows[0] != "failed" ? std::stol(rows[0]) : -1;
}

}  // namespace repocore_test
