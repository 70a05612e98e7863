/*
 * Turns a trace archive's header and the logged messages into display text, with no window
 * involved. ReadArchiveFile yields a state and a header; ArchiveFiguresText makes the figures from
 * that header by way of ArchiveSizeText and FillTexts. EventLogText stands apart and gets its
 * messages through a callback. Nothing is kept between calls.
 */
#include "repository/repodialogs/log_archive.h"

#include <cstdio>
#include <vector>

#include "platform/core/lfile.h"

namespace pm::repodialogs {

ArchiveFileState ReadArchiveFile(const std::string& fileName, ARCHIVE_HEADER& header) {
  header = ARCHIVE_HEADER{};
  if (fileName.empty()) return ArchiveFileState::kNoFile;
  const HFILE file = _lopen(fileName.c_str(), OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) return ArchiveFileState::kNoFile;
  // Seeking to the end (origin 2) returns the file's length; the read below has to seek back to 0
  // first or it would find no bytes.
  const LONG length = _llseek(file, 0, 2);
  if (length < 0) {
    _lclose(file);
    return ArchiveFileState::kNoFile;
  }
  if (length < ARCHIVE_HEADER::kSize) {
    _lclose(file);
    return ArchiveFileState::kShort;
  }
  BYTE bytes[ARCHIVE_HEADER::kSize];
  const bool read = _llseek(file, 0, 0) == 0 &&
                    _lread(file, bytes, sizeof bytes) == static_cast<UINT>(sizeof bytes);
  _lclose(file);
  // A header that cannot be read whole counts as a short file.
  if (!read) return ArchiveFileState::kShort;
  header.Decode(bytes);
  return ArchiveFileState::kHeader;
}

std::string ArchiveSizeText(std::uint32_t size) {
  char text[32];
  if (size < 10000)
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(size));
  else if (size < 1000000)
    std::snprintf(text, sizeof text, "%.1fKB", static_cast<double>(size) / 1000.0);
  else
    std::snprintf(text, sizeof text, "%.2fMB", static_cast<double>(size) / 1000000.0);
  return text;
}

std::string ArchiveFiguresText(const std::string& format, const ARCHIVE_HEADER& header,
                               const std::string& firstEntry, const std::string& lastEntry) {
  return FillTexts(format, {ArchiveSizeText(header.length), std::to_string(header.count),
                            firstEntry, lastEntry});
}

std::string FillTexts(const std::string& format, std::initializer_list<std::string> texts) {
  const std::vector<std::string> values(texts);
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' that starts no known directive, or that ends the format, falls through and is copied
    // as it stands.
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      std::size_t j = i + 1;
      if (format[j] == 'l' && j + 1 < format.size()) ++j;
      const char c = format[j];
      if (c == 's' || c == 'd' || c == 'u') {
        // The count goes up even when the texts have run out, so a surplus directive prints
        // nothing: "%s-%ld" with the single text "a" gives "a-".
        if (next < values.size()) out += values[next];
        ++next;
        i = j;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

std::string EventLogText(std::uint32_t first, std::uint32_t last,
                         const std::function<const char*(std::uint32_t)>& text) {
  std::string out;
  bool any = false;
  // 64 bits let the loop end when `last` is 4294967295, where a 32-bit serial would wrap to 0.
  // With first 1 and last 5000000 the end becomes 1000000; with first above last the loop does not
  // run.
  std::uint64_t end = last;
  if (end >= static_cast<std::uint64_t>(first) + kEventLogSerials)
    end = static_cast<std::uint64_t>(first) + kEventLogSerials - 1;
  for (std::uint64_t serial = first; serial <= end; ++serial) {
    const char* message = text(static_cast<std::uint32_t>(serial));
    if (message == nullptr || *message == '\0') continue;
    out += (any ? "\r\n" : "") + std::to_string(serial) + ": ";
    any = true;
    for (const char* p = message; *p != '\0'; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      out += c <= 30 || c == 127 ? ' ' : *p;
    }
  }
  return out;
}

}  // namespace pm::repodialogs
