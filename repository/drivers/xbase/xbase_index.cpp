// Tag lists of index files. Only the headers are read: the tag's name, key
// and filter expressions and its flags, as each program lays them out.
//
//   .NDX  one tag, named after the file: unique flag at 23, key expression
//         at 24 (100 bytes).
//   .NTX  one tag, named after the file: signature 6 or 7 at 0, key
//         expression at 22 (256 bytes), unique flag at 278.
//   .MDX  tag count at 28, tag table at 544 of 32-byte entries (header page
//         at 0, name at 4); each tag header (page x 512): type byte at 8,
//         unique flag at 23, key expression at 24 (220 bytes), filter
//         expression at 256 (220 bytes).
//   .CDX  a compound file: the header at 0 roots a tree of compact nodes
//         whose keys are the tag names and whose record numbers are the
//         offsets of the tags' headers; each header holds the options byte
//         at 14, the descending word at 502, the filter and key expression
//         lengths at 504 and 508 and the expressions (key, then filter)
//         from 512.
#include <algorithm>
#include <cctype>
#include <set>

#include "repository/drivers/xbase/xbase_kit.h"

namespace pm::xbase {

namespace {

std::uint16_t U16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t U32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(U16(s, at)) |
         (static_cast<std::uint32_t>(U16(s, at + 2)) << 16);
}
std::uint32_t Be32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// A zero-terminated text of at most `max` bytes at `at`, trailing blanks cut.
std::string Text(const std::string& s, std::size_t at, std::size_t max) {
  if (at >= s.size()) return std::string();
  std::string t = s.substr(at, std::min(max, s.size() - at));
  t = t.substr(0, t.find('\0'));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string TagNameOfFile(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base.substr(0, 10);
}

bool ReadNdx(const std::string& d, const std::string& path, std::vector<TagInfo>& tags) {
  if (d.size() < 512) return false;
  std::uint16_t keyLength = U16(d, 12);
  if (keyLength < 1 || keyLength > 100) return false;
  TagInfo t;
  t.name = TagNameOfFile(path);
  t.uniqueWord = static_cast<unsigned char>(d[23]);
  t.key = Text(d, 24, 100);
  if (t.key.empty()) return false;
  tags.push_back(t);
  return true;
}

bool ReadNtx(const std::string& d, const std::string& path, std::vector<TagInfo>& tags) {
  if (d.size() < 1024) return false;
  std::uint16_t signature = U16(d, 0);
  if (signature != 6 && signature != 7) return false;
  TagInfo t;
  t.name = TagNameOfFile(path);
  t.key = Text(d, 22, 256);
  t.uniqueWord = static_cast<unsigned char>(d[278]);
  if (t.key.empty()) return false;
  tags.push_back(t);
  return true;
}

bool ReadMdx(const std::string& d, std::vector<TagInfo>& tags) {
  if (d.size() < 544) return false;
  std::size_t count = U16(d, 28);
  std::size_t entryLength = static_cast<unsigned char>(d[26]);
  if (entryLength < 15 || count > 48 || 544 + count * entryLength > d.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t e = 544 + i * entryLength;
    std::uint64_t header = static_cast<std::uint64_t>(U32(d, e)) * 512;
    if (header < 512 || header + 512 > d.size()) return false;
    std::size_t h = static_cast<std::size_t>(header);
    TagInfo t;
    t.name = Text(d, e + 4, 11);
    t.typeByte = static_cast<unsigned char>(d[h + 8]);
    t.uniqueWord = static_cast<unsigned char>(d[h + 23]);
    t.key = Text(d, h + 24, 220);
    t.filter = Text(d, h + 256, 220);
    if (t.name.empty() || t.key.empty()) return false;
    tags.push_back(t);
  }
  return true;
}

// The tag entries (name, header offset) of a compact leaf node.
bool CdxLeaf(const std::string& d, std::size_t node, std::size_t keyLength,
             std::vector<std::pair<std::string, std::uint32_t>>& out) {
  std::size_t count = U16(d, node + 2);
  std::uint32_t recordMask = U32(d, node + 14);
  unsigned recordBits = static_cast<unsigned char>(d[node + 20]);
  unsigned dupBits = static_cast<unsigned char>(d[node + 21]);
  unsigned trailBits = static_cast<unsigned char>(d[node + 22]);
  std::size_t entryBytes = static_cast<unsigned char>(d[node + 23]);
  if (entryBytes < 1 || entryBytes > 8 || recordBits + dupBits + trailBits > entryBytes * 8 ||
      dupBits > 16 || trailBits > 16 || 24 + count * entryBytes > 512)
    return false;
  std::size_t keyEnd = 512;
  std::string previous;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t info = 0;
    for (std::size_t b = 0; b < entryBytes; ++b)
      info |=
          static_cast<std::uint64_t>(static_cast<unsigned char>(d[node + 24 + i * entryBytes + b]))
          << (8 * b);
    std::uint32_t record = static_cast<std::uint32_t>(info) & recordMask;
    std::size_t dup = (info >> recordBits) & ((1u << dupBits) - 1);
    std::size_t trail = (info >> (recordBits + dupBits)) & ((1u << trailBits) - 1);
    if (dup + trail > keyLength || dup > previous.size()) return false;
    std::size_t fresh = keyLength - dup - trail;
    if (fresh > keyEnd || keyEnd - fresh < 24 + count * entryBytes) return false;
    keyEnd -= fresh;
    std::string key =
        previous.substr(0, dup) + d.substr(node + keyEnd, fresh) + std::string(trail, ' ');
    previous = key;
    while (!key.empty() && (key.back() == ' ' || key.back() == '\0')) key.pop_back();
    out.emplace_back(key, record);
  }
  return true;
}

bool ReadCdx(const std::string& d, std::vector<TagInfo>& tags) {
  if (d.size() < 1024) return false;
  std::size_t keyLength = U16(d, 12);
  if (keyLength < 1 || keyLength > 240) return false;
  std::uint32_t node = U32(d, 0);
  std::set<std::uint32_t> seen;
  // Down the leftmost branch to the first leaf.
  for (;;) {
    if (node % 512 != 0 || static_cast<std::uint64_t>(node) + 512 > d.size() ||
        !seen.insert(node).second)
      return false;
    if (U16(d, node) & 0x02) break;
    if (U16(d, node + 2) == 0 || 12 + keyLength + 8 > 512) return false;
    node = Be32(d, node + 12 + keyLength + 4);
  }
  std::vector<std::pair<std::string, std::uint32_t>> entries;
  for (;;) {
    if (!CdxLeaf(d, node, keyLength, entries)) return false;
    std::uint32_t right = U32(d, node + 8);
    if (right == 0xFFFFFFFFu) break;
    if (right % 512 != 0 || static_cast<std::uint64_t>(right) + 512 > d.size() ||
        !seen.insert(right).second)
      return false;
    node = right;
  }
  for (const auto& [name, offset] : entries) {
    if (static_cast<std::uint64_t>(offset) + 1024 > d.size()) return false;
    TagInfo t;
    t.name = name.substr(0, 10);
    t.typeByte = static_cast<unsigned char>(d[offset + 14]);
    t.descendingWord = U16(d, offset + 502);
    std::size_t filterLength = U16(d, offset + 504);
    std::size_t keyLengthExpr = U16(d, offset + 508);
    if (keyLengthExpr + filterLength > 512) return false;
    t.key = Text(d, offset + 512, keyLengthExpr);
    t.filter = Text(d, offset + 512 + keyLengthExpr, filterLength);
    t.uniqueWord = t.typeByte & 0x01;
    if (t.name.empty() || t.key.empty()) return false;
    tags.push_back(t);
  }
  return true;
}

}  // namespace

int Context::ListTags(const std::string& name, std::vector<TagInfo>& tags) {
  tags.clear();
  std::string path = name;
  if (path.find_last_of('.') == std::string::npos ||
      (path.find_last_of("/\\") != std::string::npos &&
       path.find_last_of('.') < path.find_last_of("/\\")))
    path += IndexExtension();
  path = ExistingFile(path);
  std::string d;
  if (!ReadWholeFile(path, d)) return Fail(kErrOpen, "Cannot open the index file\n" + path);
  bool ok = false;
  switch (flavour_) {
    case Flavour::kFoxPro:
      ok = ReadCdx(d, tags);
      break;
    case Flavour::kDbase4:
      ok = ReadMdx(d, tags);
      break;
    case Flavour::kClipper:
      ok = ReadNtx(d, path, tags);
      break;
    case Flavour::kDbase3:
      ok = ReadNdx(d, path, tags);
      break;
  }
  if (!ok) {
    tags.clear();
    return Fail(kErrIndex, "The index file is damaged\n" + path);
  }
  return kSuccess;
}

}  // namespace pm::xbase
