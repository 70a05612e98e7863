#pragma once
// The repository of the unit tests on one backend: the shipped table and
// procedure scripts copied into the scoped query folder and run on a new
// connection, whose login is made the repository's owner (it may create
// what it likes).
#include <filesystem>
#include <memory>
#include <string>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/tests/query_test_support.h"

namespace unit_backend {

// Empty on success, else what failed. `shipped` is the folder of the
// shipped scripts (read before the scoped folder stands in for it).
inline std::string MakeUnitRepository(pm::dbtest::Backend backend,
                                      const pm::dbtest::FreshDatabase& db,
                                      const std::filesystem::path& shipped,
                                      repocore_test::ScopedQueryFolder& folder,
                                      std::unique_ptr<CQNServerProc>& proc) {
  const char* const scripts[] = {"QuillonSchema", "QuillonStoredProc", "QuillonStoredProc1",
                                 "QuillonSecurity", "QuillonUnits"};
  for (const char* name : scripts)
    std::filesystem::copy_file(shipped / (std::string(name) + ".SQL"),
                               folder.Folder() / (std::string(name) + ".SQL"));
  proc = repocore_test::ConnectBackend(backend, db);
  if (proc == nullptr) return "no connection";
  CQNObject::m_CurrentServer = proc.get();
  for (const char* script : scripts)
    if (CQNObject::ServerExecuteBatchFile(script) != 0) return std::string("script ") + script;
  LONG zero = 0;
  LONG userId = 0;
  char login[] = "owner";
  if (CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x0001, static_cast<void*>(&zero), 4, 0x0001,
                            static_cast<void*>(&zero), 4, 0x0002, static_cast<void*>(login), 5,
                            0x8001, static_cast<void*>(&userId), 4) != 0)
    return "qn_User_New";
  if (proc->ExecuteCommand("UPDATE qnUser SET IsDBO = 1") != 0) return "the owner";
  proc->FlushResults();
  return "";
}

}  // namespace unit_backend
