// Arbitrary bytes as a trace archive for the archive log reports (the
// repository name in the header is made to match, so that the blocks are
// read). No crash; a report either fails with no table or gives a "Log"
// table of 18 columns.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/trace_archive.h"
#include "repository/repomodels/log_reports.h"

namespace {

class FuzzRepository : public CQNRepository {
 public:
  FuzzRepository() : CQNRepository("Repo", nullptr) {}
  void SetName(const char*) override {}
  const char* GetName() override { return "Repo"; }
  int HasProperty(unsigned short) override { return 0; }
  int IsClientObjectAttached() override { return 0; }
  void DestroyClientObject() override {}
  TVRRC SetPhysicalProp(unsigned, CQNObject*, int, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned, const char*, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned, DWORD, int, int) override { return 0; }
  int GetPhysicalPropCount() override { return 0; }
  CQNPhysicalProperty* FindProperty(const char*) override { return nullptr; }
  CQNPhysicalProperty* FindProperty(unsigned) override { return nullptr; }
  CQNPhysPropIter* GetPropertyIterator() override { return nullptr; }
  void ClearPhysicalProps() override {}
};

// Keeps every entry and leaves the criteria alone.
int Accept(DWORD, const char*, char*, int) { return 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned row = 3u + data[0] % 3u;
  const bool withCallback = (data[0] & 0x80) != 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (bytes.size() >= ARCHIVE_HEADER::kSize) std::memcpy(&bytes[9], "Repo", 5);
  // The input as the file the reader opens (its name is the process's own).
  const std::string file = pm::fuzz::InputFile("trace.arc", data, size).string();
  CMessage::m_nMessageFlags = kMsgNeverDisplay;
  auto* repository = new FuzzRepository();
  HRTM table = 0;
  const TVRRC rc = pm::repomodels::RetrieveTraceArchive(
      row, reinterpret_cast<unsigned long>(file.c_str()), repository, &table,
      withCallback ? &Accept : nullptr, 0, nullptr);
  if (rc != 0 && table != 0) std::abort();
  if (table != 0) {
    if (rtm_get_ncols(table) != 18) std::abort();
    rtm_delete(table);
  }
  repository->Drop();
  CMessage::ClearEventLog();
  return 0;
}
