#pragma once

// What the repository benchmarks share: a server-procedure object connected
// to a fresh database of a backend with the repository layer's own message
// handlers, and a main that gives up the benchmarks' shared state while the
// modules it came from are still loaded.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/module.h"
#include "platform/core/services.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

namespace pm::bench {

inline AppServerInfo* ServerTypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// Null when the database or the connection cannot be made.
inline std::unique_ptr<CQNServerProc> ConnectFreshDatabase(pm::dbtest::Backend backend) {
  pm::dbtest::FreshDatabase db;
  std::string why;
  auto proc = std::make_unique<CQNServerProc>(ServerTypeOfKind(pm::dbtest::DbmsKindOf(backend)));
  if (!pm::dbtest::MakeFreshDatabase(backend, &db, &why)) return nullptr;
  if (proc->Init(&ServerMessageHandler, &ServerErrorHandler) != 0 ||
      proc->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != 0 ||
      proc->OpenDatabase(backend == pm::dbtest::Backend::kSQLite ? "main" : "public") != 0)
    return nullptr;
  return proc;
}

// What a repository benchmark starts with: a headless message box, the
// private driver configuration, a fresh database's connection as the
// layer's current server, and the layer's library as the application
// instance (its folder holds the server scripts and the query catalogue).
inline std::unique_ptr<CQNServerProc> StartBenchServer(pm::dbtest::Backend backend) {
  pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
  pm::dbtest::UsePrivateOdbcConfiguration();
  auto proc = ConnectFreshDatabase(backend);
  if (proc == nullptr) return nullptr;
  QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  CQNObject::m_CurrentServer = proc.get();
  return proc;
}

// A repository object made current with a session of the application
// opened on the current server; null when the session is not opened (the
// object is made current all the same, for the caller to give back).
inline CQNRepository* OpenRepositorySession(const char* application, CQNRepository*& repository) {
  repository = new CQNRepository("Rep", nullptr);
  CQNObject::SetCurrentRepository(repository);
  std::string name = application;
  LONG session = 0;
  if (CQNObject::ServerCall("qn_Repository_Open", nullptr, 2, 0x2, static_cast<void*>(name.data()),
                            static_cast<int>(name.size()), 0x8001, static_cast<void*>(&session),
                            4) != 0)
    return nullptr;
  repository->SetSessionId(static_cast<DWORD>(session));
  return repository;
}

// Makes the set-up an earlier benchmark of the binary made for one backend
// current again; false when there is none yet (the caller makes it).
template <class Setup>
bool ResumeSetup(Setup& s) {
  if (s.proc == nullptr) return false;
  CQNObject::m_CurrentServer = s.proc.get();
  CQNObject::SetCurrentRepository(s.repository);
  return true;
}

// Runs the named server scripts of the layer's folder on the current
// server, in order; false at the first that fails.
inline bool RunServerScripts(std::initializer_list<const char*> scripts) {
  for (const char* script : scripts)
    if (CQNObject::ServerExecuteBatchFile(script) != 0) return false;
  return true;
}

// Runs one statement and drops its results.
inline bool RunStatement(CQNServerProc* proc, const std::string& sql) {
  const bool ok = proc->ExecuteCommand(sql.c_str(), 0, 0) == 0;
  proc->FlushResults();
  return ok;
}

// Gives back the repository made for the runs and closes their connection,
// so that the leak check at exit sees nothing left over.
template <class Repository>
void ReleaseRepository(Repository*& repository, std::unique_ptr<CQNServerProc>& proc) {
  if (repository != nullptr) {
    CQNObject::SetCurrentRepository(nullptr);
    repository->Drop();
    repository = nullptr;
  }
  if (proc != nullptr) {
    CQNObject::m_CurrentServer = nullptr;
    proc->Close();
    proc.reset();
  }
}

// Runs the benchmarks the command line names, then `tearDown`.
inline int RunBenchmarksThen(int argc, char** argv, void (*tearDown)()) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tearDown();
  return 0;
}

}  // namespace pm::bench
