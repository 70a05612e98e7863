#pragma once
// A small reader of enhanced-metafile bytes for tests: the header's
// fields and the list of records, with the points of poly records, the
// rectangles of box records and the texts of wide text records. Stops at
// the first record that does not fit the bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pm::test {

struct EmfRecord {
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  std::vector<std::int32_t> values;  // the record's 32-bit values after type and size
  std::u16string text;               // wide text records
};

struct EmfFile {
  bool valid = false;  // header with the signature and an end record last
  std::uint32_t signature = 0, version = 0, bytes = 0, records = 0;
  std::int32_t bounds[4] = {}, frame[4] = {};
  std::vector<EmfRecord> list;
  int Count(std::uint32_t type) const {
    int n = 0;
    for (const EmfRecord& r : list) n += r.type == type;
    return n;
  }
};

inline std::uint32_t EmfU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

inline EmfFile ReadEmf(const unsigned char* data, std::size_t n) {
  EmfFile f;
  std::size_t at = 0;
  while (at + 8 <= n) {
    EmfRecord r;
    r.type = EmfU32(data + at);
    r.size = EmfU32(data + at + 4);
    if (r.size < 8 || r.size % 4 || r.size > n - at) break;
    for (std::size_t k = at + 8; k + 4 <= at + r.size; k += 4)
      r.values.push_back(static_cast<std::int32_t>(EmfU32(data + k)));
    if (r.type == 84 && r.size >= 76) {  // EMR_EXTTEXTOUTW
      const std::uint32_t chars = EmfU32(data + at + 44), off = EmfU32(data + at + 48);
      if (off <= r.size && chars <= (r.size - off) / 2)
        for (std::uint32_t c = 0; c < chars; ++c)
          r.text.push_back(
              static_cast<char16_t>(data[at + off + 2 * c] | data[at + off + 2 * c + 1] << 8));
    }
    if (f.list.empty()) {
      if (r.type != 1 || r.size < 88) return f;
      for (int i = 0; i < 4; ++i) {
        f.bounds[i] = static_cast<std::int32_t>(EmfU32(data + at + 8 + 4 * i));
        f.frame[i] = static_cast<std::int32_t>(EmfU32(data + at + 24 + 4 * i));
      }
      f.signature = EmfU32(data + at + 40);
      f.version = EmfU32(data + at + 44);
      f.bytes = EmfU32(data + at + 48);
      f.records = EmfU32(data + at + 52);
    }
    f.list.push_back(std::move(r));
    at += f.list.back().size;
    if (f.list.back().type == 14) break;  // EMR_EOF
  }
  f.valid = !f.list.empty() && f.signature == 0x464D4520 && f.list.back().type == 14 &&
            f.bytes == at && f.records == f.list.size();
  return f;
}

}  // namespace pm::test
