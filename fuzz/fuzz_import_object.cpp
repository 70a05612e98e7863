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

std::string FileName() {
  static const std::string name = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/fuzz_import_object." +
           std::to_string(reinterpret_cast<std::uintptr_t>(&dir)) + ".exp";
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = FileName();
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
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
  std::remove(file.c_str());
  return 0;
}
