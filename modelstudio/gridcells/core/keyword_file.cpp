/*
 * Reads keywords from a text file into lines and writes them back. ReadKeywordFile loads all bytes
 * in binary mode and leaves the cutting to SplitKeywordLines, which works on memory alone.
 * WriteKeywordFile fills a temporary file that replaces the target only on Commit.
 */
#include "modelstudio/gridcells/core/keyword_file.h"

#include <fstream>
#include <iterator>

#include "platform/core/binio.h"
#include "platform/core/winpath.h"

namespace pm::gridcells {

KeywordLines SplitKeywordLines(std::string_view bytes) {
  KeywordLines out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // One read: through the next line feed, at most the read limit.
    std::size_t end = at;
    // A line of 5000 characters comes out as two entries, of 4093 and 907.
    while (end < bytes.size() && end - at < kKeywordReadLimit) {
      if (bytes[end++] == '\n') break;
    }
    std::string_view read = bytes.substr(at, end - at);
    // Moves past the whole read before it is cut, so text after a zero byte is dropped, not read
    // again.
    at = end;
    // A zero byte ends the text of a read.
    read = read.substr(0, read.find('\0'));
    while (!read.empty() && (read.back() == '\r' || read.back() == '\n')) read.remove_suffix(1);
    if (read.empty()) {
      out.blankLine = true;
      break;
    }
    out.lines.emplace_back(read);
  }
  return out;
}

KeywordLines ReadKeywordFile(const std::string& path, bool& opened) {
  std::ifstream in(pm::platform::ResolvePath(path), std::ios::binary);
  opened = static_cast<bool>(in);
  if (!opened) return {};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return SplitKeywordLines(bytes);
}

pm::uiresources::StringId WriteKeywordFile(const std::string& path,
                                           const std::vector<std::string>& keywords) {
  pm::platform::AtomicFile file;
  if (!file.Open(path)) return pm::uiresources::kStrOpenFile;
  bool written = false;
  {
    pm::platform::BinaryWriter writer(file.handle());
    for (const std::string& k : keywords) {
      // An empty line would stop a later read.
      if (k.empty()) continue;
      writer.WriteBytes(k.data(), k.size());
      writer.WriteBytes("\r\n", 2);
    }
    // Flush reports the write result before the writer goes out of scope.
    written = writer.Flush();
  }
  if (!written || !file.Commit()) {
    file.Abandon();
    return pm::uiresources::kStrUnableWriteExportAborted;
  }
  return {};
}

}  // namespace pm::gridcells
