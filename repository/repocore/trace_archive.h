#pragma once
// The trace archive file: a header, then one segment per archive run, each
// its own header and eight result tables (classes, users, sessions,
// properties, trace events, trace objects, trace containers, the log
// entries). Numbers are little-endian, times 32-bit seconds since 1970;
// headers are read and written field by field.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/qn_types.h"

inline constexpr UINT kIdsArchiveOtherRepository = 21406;
inline constexpr UINT kIdsArchiveInvalid = 21407;

struct REPOOBJECTS_API ARCHIVE_HEADER {
  static constexpr int kSize = 289;
  static constexpr int kNameSize = 256;
  char magic[4] = {};
  BYTE zero = 0;
  std::int32_t time = 0;
  char repository[kNameSize] = {};
  std::uint32_t count = 0;
  std::uint32_t length = 0;
  std::uint32_t firstSequence = 0;
  std::uint32_t lastSequence = 0;
  std::int32_t firstTime = 0;
  std::int32_t lastTime = 0;

  // A header with the magic, the time and the name, zeros elsewhere.
  static ARCHIVE_HEADER Make(std::int32_t now, const char* repositoryName);
  void Encode(BYTE out[kSize]) const;
  void Decode(const BYTE in[kSize]);
  bool HasMagic() const;
};

namespace pm::repocore {

// Creates (or empties) an archive file for the repository: the header with
// no entries. False when the file cannot be written.
REPOOBJECTS_API bool CreateTraceArchive(const char* fileName, const char* repositoryName);

// One segment read back: its header and its eight tables (the caller frees
// them with FreeArchiveSegments).
struct ArchiveSegment {
  ARCHIVE_HEADER header;
  std::vector<HRTM> tables;
};
// Reads the file header and every segment within the recorded length.
// Answers 0, 64 when the file does not open, 66 for a bad header or a
// segment that does not read whole (the segments before it are kept).
REPOOBJECTS_API TVRRC ReadTraceArchive(const char* fileName, ARCHIVE_HEADER& header,
                                       std::vector<ArchiveSegment>& segments);
REPOOBJECTS_API void FreeArchiveSegments(std::vector<ArchiveSegment>& segments);

}  // namespace pm::repocore
