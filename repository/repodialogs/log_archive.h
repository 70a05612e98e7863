#pragma once
// What the log dialog reads of a trace-log archive file and shows of its
// header, without the window: the file's header (when the file is long
// enough to hold one), the size text and the figures text.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "repodialogs_export.h"
#include "repository/repocore/trace_archive.h"

namespace pm::repodialogs {

enum class ArchiveFileState {
  kNoFile,  // empty name, or the file does not open or its status cannot be read
  kShort,   // fewer than 289 bytes: the name is shown, no figures
  kHeader,  // the header was read
};
// Reads the 289-byte header of the named file into `header` (zeroed first).
REPODIALOGS_API ArchiveFileState ReadArchiveFile(const std::string& fileName,
                                                 ARCHIVE_HEADER& header);

// "9999", "10.0KB", "1.00MB": below 10000 the number, below 1000000 in
// thousands with one decimal, else in millions with two.
REPODIALOGS_API std::string ArchiveSizeText(std::uint32_t size);

// String 20756 ("Size: %s\r\nEntries: %ld\r\nFirst entry: %s\r\nLast entry: %s")
// filled from the header; `firstEntry` and `lastEntry` are the printed
// times (both empty when the header records no first entry).
REPODIALOGS_API std::string ArchiveFiguresText(const std::string& format,
                                               const ARCHIVE_HEADER& header,
                                               const std::string& firstEntry,
                                               const std::string& lastEntry);

// Fills a printf-style text whose directives are "%s", "%d", "%ld", "%u" or
// "%lu" with the ready-made texts in order ("%%" is a percent sign); a
// string-table text can never make it read what was not passed.
REPODIALOGS_API std::string FillTexts(const std::string& format,
                                      std::initializer_list<std::string> texts);

// The event log's text: for each serial from `first` to `last` inclusive
// with a text, "%u: " (the first shown) or "\r\n%u: " and the message with
// every character 0 to 30 and 127 made a blank. At most kEventLogSerials
// serials are looked at, so a wild range cannot hang the window.
inline constexpr std::uint32_t kEventLogSerials = 1000000;
REPODIALOGS_API std::string EventLogText(std::uint32_t first, std::uint32_t last,
                                         const std::function<const char*(std::uint32_t)>& text);

}  // namespace pm::repodialogs
