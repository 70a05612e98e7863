#pragma once
// Writers of index file headers after the public layouts, for tests and the
// fuzz corpus: just enough of each file for the tag list to be read back
// (the kit never writes an index itself).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace pm::xbase::testing {

struct IndexTag {
  std::string name;
  std::string key;
  std::string filter;
  unsigned typeByte = 0;
  unsigned unique = 0;
  unsigned descending = 0;
};

inline void Put16(std::string& s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}
inline void PutBe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 3; i >= 0; --i, v >>= 8) s[at + i] = static_cast<char>(v & 0xFF);
}
inline void PutText(std::string& s, std::size_t at, const std::string& t) {
  s.replace(at, t.size(), t);
}

// dBASE III: root block, block count, key length 12, key expression 24, unique 23.
inline std::string NdxFile(const IndexTag& tag) {
  std::string d(1024, '\0');
  Put32(d, 0, 1);
  Put32(d, 4, 2);
  Put16(d, 12, 10);
  Put16(d, 14, 42);
  Put16(d, 18, 20);
  d[23] = static_cast<char>(tag.unique);
  PutText(d, 24, tag.key);
  return d;
}

// Clipper: signature 6, key expression 22, unique flag 278.
inline std::string NtxFile(const IndexTag& tag) {
  std::string d(2048, '\0');
  Put16(d, 0, 6);
  Put16(d, 2, 1);
  Put32(d, 4, 1024);
  Put16(d, 12, 18);
  Put16(d, 14, 10);
  Put16(d, 18, 40);
  Put16(d, 20, 20);
  PutText(d, 22, tag.key);
  d[278] = static_cast<char>(tag.unique);
  return d;
}

// dBASE IV production index: the tag table at 544, one header page per tag.
inline std::string MdxFile(const std::vector<IndexTag>& tags) {
  const std::uint32_t firstPage = 4;
  std::string d(512 * (firstPage + tags.size()), '\0');
  d[0] = 2;
  Put16(d, 20, 2);
  Put16(d, 22, 1024);
  d[24] = 1;
  d[25] = 48;
  d[26] = 32;
  Put16(d, 28, static_cast<unsigned>(tags.size()));
  for (std::size_t i = 0; i < tags.size(); ++i) {
    std::size_t e = 544 + 32 * i;
    Put32(d, e, firstPage + static_cast<std::uint32_t>(i));
    PutText(d, e + 4, tags[i].name);
    std::size_t h = 512 * (firstPage + i);
    d[h + 8] = static_cast<char>(tags[i].typeByte);
    d[h + 9] = 'C';
    Put16(d, h + 12, 10);
    d[h + 23] = static_cast<char>(tags[i].unique);
    PutText(d, h + 24, tags[i].key);
    PutText(d, h + 256, tags[i].filter);
  }
  return d;
}

// FoxPro compound index: the directory header at 0 roots one compact leaf
// at 1024 whose keys are the tag names (sorted) and whose record numbers
// are the offsets of the tag headers (1024 bytes each, from 1536).
inline std::string CdxFile(std::vector<IndexTag> tags) {
  std::sort(tags.begin(), tags.end(),
            [](const IndexTag& a, const IndexTag& b) { return a.name < b.name; });
  const std::size_t keyLength = 10;
  std::string d(1536 + 1024 * tags.size(), '\0');
  Put32(d, 0, 1024);
  Put32(d, 4, 0xFFFFFFFFu);
  Put16(d, 12, keyLength);
  d[14] = static_cast<char>(0xE0);
  // The leaf: 5-byte entries of 24 record bits, 8 duplicate and 8 trail bits.
  const std::size_t n = 1024;
  Put16(d, n, 3);
  Put16(d, n + 2, static_cast<unsigned>(tags.size()));
  Put32(d, n + 4, 0xFFFFFFFFu);
  Put32(d, n + 8, 0xFFFFFFFFu);
  Put32(d, n + 14, 0xFFFFFF);
  d[n + 18] = static_cast<char>(0xFF);
  d[n + 19] = static_cast<char>(0xFF);
  d[n + 20] = 24;
  d[n + 21] = 8;
  d[n + 22] = 8;
  d[n + 23] = 5;
  std::size_t keyEnd = 512;
  std::string previous;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    std::string key = tags[i].name.substr(0, keyLength);
    key.resize(keyLength, ' ');
    std::size_t dup = 0;
    while (dup < previous.size() && previous[dup] == key[dup] && key[dup] != ' ') ++dup;
    std::size_t trail = 0;
    while (trail < keyLength - dup && key[keyLength - 1 - trail] == ' ') ++trail;
    std::size_t fresh = keyLength - dup - trail;
    keyEnd -= fresh;
    d.replace(n + keyEnd, fresh, key.substr(dup, fresh));
    std::uint64_t offset = 1536 + 1024 * i;
    std::uint64_t info = offset | (static_cast<std::uint64_t>(dup) << 24) |
                         (static_cast<std::uint64_t>(trail) << 32);
    for (int b = 0; b < 5; ++b) d[n + 24 + 5 * i + b] = static_cast<char>((info >> (8 * b)) & 0xFF);
    previous = key;
    std::size_t h = static_cast<std::size_t>(offset);
    Put32(d, h, 0xFFFFFFFFu);
    Put16(d, h + 12, 10);
    d[h + 14] = static_cast<char>(tags[i].typeByte);
    Put16(d, h + 502, tags[i].descending);
    Put16(d, h + 504,
          tags[i].filter.empty() ? 0 : static_cast<unsigned>(tags[i].filter.size() + 1));
    Put16(d, h + 508, static_cast<unsigned>(tags[i].key.size() + 1));
    PutText(d, h + 512, tags[i].key);
    PutText(d, h + 512 + tags[i].key.size() + 1, tags[i].filter);
  }
  Put16(d, n + 12, static_cast<unsigned>(keyEnd - 24 - 5 * tags.size()));
  return d;
}

}  // namespace pm::xbase::testing
