// 10,000 calls of a procedure with three inputs and two outputs through the
// stored-procedure gate, against the same procedure run directly through
// the procedure host with the call set's own steps, on one SQLite
// connection in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/server_road.h"

namespace {

// One iteration makes this many calls, so a reported time of 50 ms means 5 microseconds per call.
constexpr int kCalls = 10000;
// The same bit pattern that BM_HostDirect passes for its two outputs, here as a signed int to go
// into the argument list of ServerCall.
constexpr int kOut = static_cast<int>(0xFFFF8001u);

// Owns the connection of one benchmark. ok stays false unless Open ran to its end, and the
// destructor also cleans up after an Open that stopped halfway.
struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  bool ok = false;
  // Each benchmark opens its own connection and closes it when done.
  Setup() = default;
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;
  ~Setup() {
    if (proc == nullptr) return;
    // The global pointer does not own the server, so it is cleared before proc is destroyed, and
    // only if it still points to this one.
    if (CQNObject::m_CurrentServer == proc.get()) CQNObject::m_CurrentServer = nullptr;
    proc->Close();
  }
};

// Reports failure only through s.ok, so callers must test it before they use s.proc.
void Open(Setup& s) {
  pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
  pm::dbtest::UsePrivateOdbcConfiguration();
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kSQLite, &db, &why)) return;
  AppServerInfo* type = nullptr;
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    // No break here: if several types match, the last one wins.
    if (t != nullptr && t->DbmsKind == 201) type = t;
  }
  s.proc = std::make_unique<CQNServerProc>(type);
  // The steps depend on each other, and the first one that fails ends the chain.
  if (s.proc->Init(&ServerMessageHandler, &ServerErrorHandler) != 0 ||
      s.proc->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != 0 ||
      s.proc->OpenDatabase("main") != 0) {
    return;
  }
  // Params lists one parameter per line; this order fixes the positions 0 to 4 that both
  // benchmarks use, with the outputs at 3 and 4.
  for (const char* sql :
       {"CREATE TABLE qnProcedure (Name VARCHAR(128) PRIMARY KEY, Family VARCHAR(128), Params TEXT "
        "NOT NULL, Body TEXT NOT NULL)",
        "INSERT INTO qnProcedure VALUES ('qn_Bench_Sum', NULL, 'a int4\nb int4\nt text\nsum int4 "
        "out\nlength int4 out', 'SELECT :a + :b, LENGTH(:t) INTO :sum, :length')"}) {
    s.proc->ExecuteCommand(sql, 0, 0);
    s.proc->FlushResults();
  }
  // ServerCall is static and is given no connection, so the gate depends on this pointer.
  CQNObject::m_CurrentServer = s.proc.get();
  s.ok = true;
  return;
}

void BM_GateCalls(benchmark::State& state) {
  Setup s;
  Open(s);
  if (!s.ok) {
    state.SkipWithError("SQLite not reachable");
    return;
  }
  char text[] = "seven c";
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      LONG a = i, b = 3, sum = 0, length = 0;
      // Five groups of type, address and length follow the count. The text length 7 leaves out the
      // terminating zero, so LENGTH must answer 7; for i = 9999 the sum must be 10002.
      if (CQNObject::ServerCall("qn_Bench_Sum", nullptr, 5, 0x1, &a, 4, 0x1, &b, 4, 0x2, text, 7,
                                kOut, &sum, 4, kOut, &length, 4) != 0 ||
          sum != i + 3 || length != 7) {
        state.SkipWithError("the call failed");
        return;
      }
    }
  }
}
BENCHMARK(BM_GateCalls)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HostDirect(benchmark::State& state) {
  Setup s;
  Open(s);
  if (!s.ok) {
    state.SkipWithError("SQLite not reachable");
    return;
  }
  HSQL conn = s.proc->m_pConnection;
  char text[] = "seven c";
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      LONG a = i, b = 3, sum = 0, length = 0, indicator = 0;
      AppServerInitCall(conn, "qn_Bench_Sum");
      AppServerSetParam(conn, 0, 0x1, &a, 4, &indicator);
      AppServerSetParam(conn, 1, 0x1, &b, 4, &indicator);
      AppServerSetParam(conn, 2, 0x2, text, 7, &indicator);
      // Outputs are bound before the call like the inputs, then fetched by the same positions
      // after it.
      AppServerSetParam(conn, 3, 0xFFFF8001u, &sum, 4, &indicator);
      AppServerSetParam(conn, 4, 0xFFFF8001u, &length, 4, &indicator);
      const int rc = AppServerCallExecute(conn);
      AppServerSPReturn(conn, 3, 0xFFFF8001u, &sum, 4);
      AppServerSPReturn(conn, 4, 0xFFFF8001u, &length, 4);
      AppServerCallEnd(conn);
      // Tested only after AppServerCallEnd, so a failed call is also ended before the return.
      if (rc != 0 || sum != i + 3 || length != 7) {
        state.SkipWithError("the call failed");
        return;
      }
    }
  }
}
BENCHMARK(BM_HostDirect)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
