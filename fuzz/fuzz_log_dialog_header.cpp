// Arbitrary bytes as the archive file the log dialog shows: a file shorter
// than the header has no figures, a longer one reads its header, which
// writes back to its first 289 bytes (the name field's last byte apart),
// and the figures text stays within what its parts can make.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "repository/repodialogs/log_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = pm::fuzz::InputFile("log.arc", data, size).string();
  ARCHIVE_HEADER header;
  const pm::repodialogs::ArchiveFileState state = pm::repodialogs::ReadArchiveFile(file, header);
  if (size < static_cast<std::size_t>(ARCHIVE_HEADER::kSize)) {
    if (state != pm::repodialogs::ArchiveFileState::kShort) std::abort();
    return 0;
  }
  if (state != pm::repodialogs::ArchiveFileState::kHeader) std::abort();
  BYTE expected[ARCHIVE_HEADER::kSize];
  std::memcpy(expected, data, sizeof expected);
  expected[9 + ARCHIVE_HEADER::kNameSize - 1] = 0;
  BYTE again[ARCHIVE_HEADER::kSize];
  header.Encode(again);
  if (std::memcmp(again, expected, sizeof again) != 0) std::abort();
  const std::string figures = pm::repodialogs::ArchiveFiguresText(
      "Size: %s\r\nEntries: %ld\r\nFirst entry: %s\r\nLast entry: %s", header, "a", "b");
  if (figures.size() > 80) std::abort();
  return 0;
}
