#pragma once
// The query folder of the tests: the registered module is the repository
// library seen through a link in the test's temporary folder, so the query
// files of each test lie in a folder of its own.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/query_file.h"

namespace repocore_test {

class ScopedQueryFolder {
 public:
  ScopedQueryFolder() : folder_(pm::test::TempDir() / "queries") {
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
  // Writes a file into the folder (bytes as given) and answers its name.
  std::string Write(const std::string& name, const std::string& bytes) const {
    pm::test::WriteTempFile("queries/" + name, bytes);
    return name;
  }

 private:
  std::filesystem::path folder_;
};

// The server type of a DBMS kind.
inline AppServerInfo* ServerTypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

inline int QuietServerMessage(SqlStruct*, const char*, LONG, const char*) { return 0; }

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

}  // namespace repocore_test
