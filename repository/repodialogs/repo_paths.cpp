/*
 * Checks identifiers and server paths, and turns the ids written in a server path into repository
 * ids. ParseServerPath attaches a map to the repository, IndexOriginIds reads it once into an
 * index from hex text to id, and ParseServerPathIn looks up the path's ids there. An id of 0 means
 * not found, and the model's id alone decides whether a parse succeeds.
 */
#include "repository/repodialogs/repo_paths.h"

#include <cstring>

#include "repository/repodialogs/repository_map.h"
#include "repository/repomodels/qn_path.h"

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int IsValidIdentifier(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  // Read as unsigned, since with a signed char no byte would reach 0x80. Digits and '$' are
  // allowed only after the first character: "a$1" passes, "1a" and "$a" fail.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  // Every byte of a multibyte character is 0x80 or above, so a character
  // that is not ASCII is accepted byte by byte.
  if (!(IsAsciiLetter(*p) || *p == '_' || *p >= 0x80)) return 0;
  for (; *p != '\0'; ++p) {
    const unsigned char c = *p;
    if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c >= 0x80))
      return 0;
  }
  return 1;
}

int IsServerPath(const char* text) {
  if (text == nullptr) return 0;
  return QNOPath(CString(text)).IsQuillonService() ? 1 : 0;
}

namespace pm::repodialogs {

OriginIndex IndexOriginIds(CRepositoryMap& map) {
  OriginIndex index;
  static const BYTE kNone[20] = {};
  BYTE origin[20];
  const DWORD rows = map.GetCount();
  DWORD seen = 0;
  // The walk ends at row 0, at a row that repeats itself, or after one pass more than the row
  // count, so it can't run forever: 3 rows allow at most 4 passes.
  for (HRTMROW row = map.Start(); row != 0 && seen < rows + 1; ++seen) {
    map.GetOriginId(origin, row);
    if (std::memcmp(origin, kNone, sizeof origin) != 0)
      index.emplace(QNOPath::GetHexStr(origin), static_cast<DWORD>(map.Id(row)));
    const HRTMROW next = map.Next();
    if (next == row) break;
    row = next;
  }
  return index;
}

namespace {

DWORD Look(const OriginIndex& index, const CString& id) {
  if (id.empty()) return 0;
  const auto it = index.find(id);
  return it != index.end() ? it->second : 0;
}

}  // namespace

int ParseServerPathIn(const OriginIndex& index, const char* path, CString& object, CString& server,
                      CString& library, CString& model, DWORD& libraryId, DWORD& modelId,
                      DWORD** submodelIds, DWORD& submodelCount) {
  const QNOPath parsed(CString(path != nullptr ? path : ""));
  object = parsed.Object();
  server = parsed.Server();
  library = parsed.Library();
  model = parsed.Model();
  libraryId = Look(index, parsed.LibraryId(false));
  modelId = Look(index, parsed.ModelId(false));
  // Without a model the names and both ids are already set, but the submodel outputs stay
  // untouched, so the caller must not read or free them.
  if (modelId == 0) return 0;
  const int count = parsed.SubmodelCount();
  submodelCount = static_cast<DWORD>(count);
  // The caller receives the array and frees it with delete[]. It has at least one element, even
  // when the count is 0. A submodel that isn't found leaves 0 in its place and does not fail the
  // parse.
  if (submodelIds != nullptr) {
    *submodelIds = new DWORD[count > 0 ? count : 1]();
    for (int i = 0; i < count; ++i) (*submodelIds)[i] = Look(index, parsed.SubmodelId(i, false));
  }
  return 1;
}

}  // namespace pm::repodialogs

int ParseServerPath(const char* path, CString& object, CString& server, CString& library,
                    CString& model, CString& fifth, DWORD& libraryId, DWORD& modelId,
                    DWORD** submodelIds, DWORD& submodelCount, DWORD repository) {
  (void)fifth;
  // One map for every id of the path.
  CRepositoryMap map;
  pm::repodialogs::OriginIndex index;
  // If the map can't be attached the index stays empty: the names are still filled in, but every
  // id is 0 and the result is 0.
  if (map.Attach(repository) != 0) index = pm::repodialogs::IndexOriginIds(map);
  return pm::repodialogs::ParseServerPathIn(index, path, object, server, library, model, libraryId,
                                            modelId, submodelIds, submodelCount);
}
