// Arbitrary bytes as a trace archive file: the header and every segment
// within the recorded length read back with the result-table reader. No
// crash; every segment read has its eight tables; a header read is written
// back to the same 289 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "repository/repocore/trace_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input as the file the reader opens (its name is the process's own).
  const std::string file = pm::fuzz::InputFile("trace.arc", data, size).string();
  ARCHIVE_HEADER header;
  std::vector<pm::repocore::ArchiveSegment> segments;
  const TVRRC rc = pm::repocore::ReadTraceArchive(file.c_str(), header, segments);
  for (const pm::repocore::ArchiveSegment& s : segments) {
    if (s.tables.size() != 8) std::abort();
    for (HRTM t : s.tables)
      if (t == 0) std::abort();
  }
  if (rc == 0) {
    // The header writes back to its bytes, the name field's last byte
    // (always 0 once read) apart.
    BYTE expected[ARCHIVE_HEADER::kSize];
    std::memcpy(expected, data, sizeof expected);
    expected[9 + ARCHIVE_HEADER::kNameSize - 1] = 0;
    BYTE again[ARCHIVE_HEADER::kSize];
    header.Encode(again);
    if (std::memcmp(again, expected, sizeof again) != 0) std::abort();
  }
  pm::repocore::FreeArchiveSegments(segments);
  return 0;
}
