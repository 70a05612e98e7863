#pragma once
// Repository paths and identifiers. A repository path names a model by
// server, library, model and submodels, and carries their origin ids
// ("lid=", "mid=", "smid="); ParseServerPath turns those into the object ids
// of a given repository. Path texts come from model files, so they are read
// as outside input: any text parses to something, and ids that no row of
// the repository has come back as 0.
#include <string>
#include <unordered_map>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "repodialogs_export.h"

class CRepositoryMap;

// 1 when the text starts with an ASCII letter, "_" or a non-ASCII
// character and holds only those, ASCII digits and "$"; else 0.
REPODIALOGS_API int IsValidIdentifier(const char* text);
// 1 when the text is a path of this repository's service.
REPODIALOGS_API int IsServerPath(const char* text);
// Parses the path and looks its ids up in the repository's map. Writes the
// object, server, library and model parts (the fifth text is left as it
// was) and the library id; answers 0 when the model is not found (the
// submodel outputs are then not written), else the submodel count and a
// new array of their ids (0 for an id not found; the caller frees it with
// delete[]) and 1.
REPODIALOGS_API int ParseServerPath(const char* path, CString& object, CString& server,
                                    CString& library, CString& model, CString& fifth,
                                    DWORD& libraryId, DWORD& modelId, DWORD** submodelIds,
                                    DWORD& submodelCount, DWORD repository);

namespace pm::repodialogs {

// Origin-id text (40 lower-case hexadecimal digits) to object id, the first
// row of a map winning; rows without an origin id are left out.
using OriginIndex = std::unordered_map<std::string, DWORD>;
REPODIALOGS_API OriginIndex IndexOriginIds(CRepositoryMap& map);

// ParseServerPath over an index of the repository's origin ids.
REPODIALOGS_API int ParseServerPathIn(const OriginIndex& index, const char* path, CString& object,
                                      CString& server, CString& library, CString& model,
                                      DWORD& libraryId, DWORD& modelId, DWORD** submodelIds,
                                      DWORD& submodelCount);

}  // namespace pm::repodialogs
