// Arbitrary bytes as an export file for QNImportObject, over a scripted
// connection. No crash; a file the reader refuses reaches the connection
// with nothing at all (no delete, no transaction).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

struct Recorder : ServerProcRecorder {
  TVRRC Step(CQNServerProc*, const char* name, const std::string&) override {
    steps.emplace_back(name);
    return 0;
  }
  TVRRC Init(CQNServerProc*, SqlErrorProc, SqlErrorProc) override { return 0; }
  TVRRC SetParam(CQNServerProc*, int, DWORD, void*, LONG) override { return 0; }
  TVRRC RetrieveValue(CQNServerProc*, int, DWORD, void*, LONG) override { return 0; }
  TVRRC RetrieveTable(CQNServerProc*, HRTM*, const char*) override { return 0; }
  const char* DefaultDatabase(CQNServerProc*) override { return ""; }
  int IsConnected(CQNServerProc*) override { return 1; }
  std::vector<std::string> steps;
};

AppServerInfo* SQLiteType() {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == 201) return t;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input as the file the reader opens (its name is the process's own).
  const std::string file = pm::fuzz::InputFile("import.exp", data, size).string();
  CMessage::m_nMessageFlags = kMsgNeverDisplay;
  std::vector<std::pair<int, HRTM>> tables;
  const bool accepted = pm::repomodels::ReadImportFile(file.c_str(), tables);
  for (const auto& t : tables) {
    if (t.first < 0 || t.first >= pm::repomodels::kExportTableCount || t.second == 0) std::abort();
    rtm_delete(t.second);
  }
  Recorder recorder;
  CQNServerProc proc(SQLiteType());
  proc.SetRecorder(&recorder);
  CQNObject::m_CurrentServer = &proc;
  QNImportObject(0, file.c_str());
  CQNObject::m_CurrentServer = nullptr;
  if (!accepted && !recorder.steps.empty()) std::abort();
  CMessage::ClearEventLog();
  return 0;
}
