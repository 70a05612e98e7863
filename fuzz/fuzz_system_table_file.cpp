// Arbitrary bytes as a repository's system-table cache file: the load
// answers 0 (all nine tables read), 64 (unusable header) or 67 (a table
// that cannot be read), closes the file and leaves no table it did not
// hand to the repository. The first byte says whether the stamp is checked.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/winfile.h"
#include "repository/repocore/qn_repository.h"

namespace {

class FuzzRepository : public CQNRepository {
 public:
  FuzzRepository() : CQNRepository("Fuzz", nullptr) {}
  using CQNRepository::GetSystemTableFileName;
  using CQNRepository::LoadSystemTablesFromFile;
  using CQNRepository::SystemTable;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  // The cache file lives in the scratch folder's stand-in Windows folder.
  static const bool configured =
      setenv("XDG_CONFIG_HOME", pm::fuzz::ScratchDir().string().c_str(), 1) == 0;
  if (!configured || size == 0) return 0;
  const bool checkStamp = (data[0] & 1) != 0;

  auto* repository = new FuzzRepository;
  CString path;
  repository->GetSystemTableFileName(path);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) std::abort();
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  pm::platform::CalendarTime expected;
  expected.tm_year = 100;
  expected.tm_mday = checkStamp ? 1 : kAnyCacheStamp;
  const std::size_t handles = pm::platform::OpenHandleCount();
  const TVRRC rc = repository->LoadSystemTablesFromFile(expected);
  if (rc != 0 && rc != kTvrFileUnusable && rc != kTvrCacheTableUnreadable) std::abort();
  if (pm::platform::OpenHandleCount() != handles) std::abort();
  for (int n = 0; n < CQNRepository::kSystemTableCount; ++n) {
    const HRTM table = repository->SystemTable(n);
    if (rc == 0 && (table == 0 || rtm_name(table) == nullptr)) std::abort();
    if (rc == kTvrFileUnusable && table != 0) std::abort();
  }
  repository->Drop();
  // The repository freed every table it took, and no other was left.
  if (rtm_create("probe", 0, 0) != 1) std::abort();
  pm::resulttable::ResetForTests();
  pm::repocore::ResetRepositoryCore();
  return 0;
}
