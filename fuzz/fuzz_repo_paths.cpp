// Repository path texts of any content (as model files carry them) through
// IsServerPath and ParseServerPath's reading against a fixed repository
// map: every answer is 0 or 1, found ids are ids of the map, the submodel
// array holds as many ids as the count says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "repository/repodialogs/repo_paths.h"
#include "repository/repodialogs/tests/repo_paths_support.h"

namespace {

struct Fixed {
  repopaths_test::FixedMap map;
  pm::repodialogs::OriginIndex index;
  std::set<DWORD> ids{7, 12, 13, 14};
  Fixed() {
    repopaths_test::FillMap(map);
    index = pm::repodialogs::IndexOriginIds(map);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixed fixed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int server = IsServerPath(text.c_str());
  if (server != 0 && server != 1) std::abort();
  (void)IsValidIdentifier(text.c_str());
  CString object, serverName, library, model;
  DWORD libraryId = 0, modelId = 0, count = 0;
  DWORD* ids = nullptr;
  const int answer =
      pm::repodialogs::ParseServerPathIn(fixed.index, text.c_str(), object, serverName, library,
                                         model, libraryId, modelId, &ids, count);
  std::unique_ptr<DWORD[]> owned(ids);
  if (answer != 0 && answer != 1) std::abort();
  if (libraryId != 0 && fixed.ids.count(libraryId) == 0) std::abort();
  if (answer == 1) {
    if (modelId == 0 || fixed.ids.count(modelId) == 0 || ids == nullptr) std::abort();
    for (DWORD i = 0; i < count; ++i)
      if (ids[i] != 0 && fixed.ids.count(ids[i]) == 0) std::abort();
  } else if (ids != nullptr) {
    std::abort();
  }
  return 0;
}
