/*
 * Turns metadata tables, text lists and a build number into little-endian byte strings and back,
 * and names, places, reads and writes the files that hold them. Field tables describe the record
 * of each table file, and both the writer and the parser walk the same table, so the two
 * directions agree on order and type. Parsing goes through Reader, which checks the remaining
 * length before taking bytes, so short input ends in a failed read. Encoding and file access are
 * separate: callers build bytes, ask for a path, then write, or do the reverse. The folder setting
 * is one static value shared by all path functions.
 */
#include "repository/repocore/metadata_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "repository/repomodels/quillon_metadata.h"

namespace pm::repocore {
namespace {

// One column of a record: `text` selects a length-prefixed string, otherwise the cell is a 32-bit
// integer.
struct Field {
  const char* name;
  bool text;
};

struct Layout {
  const Field* fields;
  int count;
};

// The order here is the file format. Adding, moving or retyping an entry makes existing files
// unreadable, and the counts in LayoutOf must follow each change in length.
constexpr Field kClassFields[] = {
    {"ClassId", false},     {"ClassName", true},          {"ContainerClassId", false},
    {"IsContainer", false}, {"IsLockable", false},        {"IsPhysical", false},
    {"ClassLabel", true},   {"IsPersistenceUnit", false}, {"OrderId", false},
    {"IsCountable", false}, {"IsIgnoreDefault", false},   {"ClientId", false}};
constexpr Field kPropertyFields[] = {{"PropertyId", false},  {"ClientId", false},
                                     {"PropertyName", true}, {"IsString", false},
                                     {"IsNumber", false},    {"IsObject", false},
                                     {"IsList", false},      {"ValueObjectClass", false}};
constexpr Field kAssociationFields[] = {
    {"ClassId", false}, {"PropertyId", false}, {"ClientId", false}, {"IsClientMaintained", false}};

Layout LayoutOf(MetadataFile kind) {
  switch (kind) {
    case MetadataFile::kClasses:
      return {kClassFields, 12};
    case MetadataFile::kProperties:
      return {kPropertyFields, 8};
    case MetadataFile::kAssociations:
      return {kAssociationFields, 4};
    default:
      // Text lists and the build have no columns; TableFileBytes then writes a bare zero count and
      // ParseTableFileBytes answers -1.
      return {nullptr, 0};
  }
}

MetadataFolders& Folders() {
  static MetadataFolders folders;
  return folders;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  // Either slash counts as a separator, so "out/" and "out" both lead to "out/name".
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// Shifts instead of copying memory, so the byte order does not depend on the machine: 258 becomes
// 02 01 00 00.
void AppendInt(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A reader over bytes that never runs past their end.
class Reader {
 public:
  // Keeps a reference, so the bytes must outlive the reader.
  explicit Reader(const std::string& bytes) : m_bytes(bytes) {}
  // Cannot underflow, because m_at moves only after a length check and so never passes the end.
  std::size_t Left() const { return m_bytes.size() - m_at; }
  bool Int(std::uint32_t& value) { return Fixed(4, value); }
  bool Text(std::string& text) {
    std::uint32_t length = 0;
    if (!Fixed(1, length)) return false;
    // 0xFF announces a 16-bit length, and 0xFFFF there announces a 32-bit one. The bytes FF 2C 01
    // give 0x012C, a text of 300 characters.
    if (length == 0xFF) {
      if (!Fixed(2, length)) return false;
      if (length == 0xFFFF && !Fixed(4, length)) return false;
    }
    // A failure here leaves the position behind the prefix, so the reader cannot resume at the
    // record; both parsers stop at the first failure.
    if (length > Left()) return false;
    text.assign(m_bytes, m_at, length);
    m_at += length;
    return true;
  }

 private:
  bool Fixed(int size, std::uint32_t& value) {
    if (Left() < static_cast<std::size_t>(size)) return false;
    value = 0;
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended and setting the
    // higher bits of the value.
    for (int i = 0; i < size; ++i)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
    m_at += static_cast<std::size_t>(size);
    return true;
  }

  const std::string& m_bytes;
  std::size_t m_at = 0;
};

}  // namespace

std::string MetadataFileName(MetadataFile kind, int clientId) {
  const char* suffix = "O";
  switch (kind) {
    case MetadataFile::kClasses:
      suffix = "O";
      break;
    case MetadataFile::kProperties:
      suffix = "P";
      break;
    case MetadataFile::kAssociations:
      suffix = "PA";
      break;
    case MetadataFile::kPermissionTypes:
      suffix = "PT";
      break;
    case MetadataFile::kPermissions:
      suffix = "PE";
      break;
    case MetadataFile::kVersion:
      suffix = "A";
      break;
  }
  char name[64];
  // Client 7 with kPermissionTypes gives "QNMD7_PT.dat".
  std::snprintf(name, sizeof name, "QNMD%d_%s.dat", clientId, suffix);
  return name;
}

// The previous setting is returned so that a caller can put it back afterwards.
MetadataFolders SetMetadataFolders(MetadataFolders folders) {
  MetadataFolders previous = Folders();
  Folders() = std::move(folders);
  return previous;
}

std::string MetadataWritePath(MetadataFile kind, int clientId) {
  return InFolder(Folders().write, MetadataFileName(kind, clientId));
}

std::string MetadataReadPath(MetadataFile kind, int clientId) {
  // An empty read folder is not the current folder, unlike an empty write folder: the qualifier
  // supplies the path.
  if (Folders().read.empty())
    return QNOMetadataFileQualifier().Qualify(MetadataFileName(kind, clientId));
  return InFolder(Folders().read, MetadataFileName(kind, clientId));
}

void AppendMetadataText(std::string& out, const std::string& text) {
  const std::size_t n = text.size();
  // Must mirror Reader::Text. Length 254 takes one prefix byte, 255 takes three (FF FF 00), and
  // from 65534 on the prefix is seven bytes, so a 16-bit length is never 0xFFFE or 0xFFFF.
  if (n < 0xFF) {
    out += static_cast<char>(n);
  } else if (n < 0xFFFE) {
    out += static_cast<char>(0xFF);
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>((n >> 8) & 0xFF);
  } else {
    out += static_cast<char>(0xFF);
    out += static_cast<char>(0xFF);
    out += static_cast<char>(0xFF);
    AppendInt(out, static_cast<std::uint32_t>(n));
  }
  out += text;
}

std::string TableFileBytes(HRTM table, MetadataFile kind) {
  const Layout layout = LayoutOf(kind);
  std::string out;
  if (table == 0 || layout.fields == nullptr) {
    AppendInt(out, 0);
    return out;
  }
  // Column positions are looked up once, before the rows; a missing column is negative.
  std::vector<int> columns;
  for (int f = 0; f < layout.count; ++f)
    columns.push_back(rtm_col_index(table, layout.fields[f].name));
  const DWORD rows = rtm_get_nrows(table);
  // The count goes out before the rows, so the loop below has to visit exactly this many rows for
  // the file to be consistent.
  AppendInt(out, rows);
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
    for (int f = 0; f < layout.count; ++f) {
      const int c = columns[static_cast<std::size_t>(f)];
      // The test for a missing column comes first, so a negative index never reaches the table
      // calls.
      const bool null = c < 0 || rtm_is_null(c, row);
      if (layout.fields[f].text) {
        const char* text = null ? nullptr : rtm_row_val(c, row).AsText();
        AppendMetadataText(out, text != nullptr ? text : "");
      } else {
        AppendInt(out, null ? 0u : static_cast<std::uint32_t>(rtm_row_val(c, row).AsLong()));
      }
    }
  }
  return out;
}

long ParseTableFileBytes(const std::string& bytes, HRTM table, MetadataFile kind) {
  const Layout layout = LayoutOf(kind);
  Reader in(bytes);
  std::uint32_t count = 0;
  if (table == 0 || layout.fields == nullptr || !in.Int(count)) return -1;
  std::size_t smallest = 0;
  // Smallest possible record: an empty text still takes its one prefix byte, an integer four. For
  // classes that is 10 * 4 + 2 = 42 bytes.
  for (int f = 0; f < layout.count; ++f) smallest += layout.fields[f].text ? 1 : 4;
  const std::size_t possible = in.Left() / smallest;
  // Limits a count that the data cannot hold. With 40 bytes left, association records of 16 bytes
  // allow at most 2 rows, whatever the file claims.
  if (count > possible) count = static_cast<std::uint32_t>(possible);
  std::vector<int> columns;
  for (int f = 0; f < layout.count; ++f)
    columns.push_back(rtm_col_index(table, layout.fields[f].name));
  // One slot per field, reused for each record; only the slot matching the field's type is used.
  std::vector<std::uint32_t> numbers(static_cast<std::size_t>(layout.count));
  std::vector<std::string> texts(static_cast<std::size_t>(layout.count));
  long added = 0;
  for (std::uint32_t r = 0; r < count; ++r) {
    // The whole record first: a partial one adds no row.
    bool whole = true;
    for (int f = 0; f < layout.count && whole; ++f) {
      const std::size_t i = static_cast<std::size_t>(f);
      whole = layout.fields[f].text ? in.Text(texts[i]) : in.Int(numbers[i]);
    }
    if (!whole) break;
    const HRTMROW row = rtm_row_add(table);
    for (int f = 0; f < layout.count; ++f) {
      const std::size_t i = static_cast<std::size_t>(f);
      const int c = columns[i];
      // The value was still read from the bytes above, which keeps the following fields in step;
      // it is just not stored.
      if (c < 0) continue;
      if (layout.fields[f].text) {
        rtm_row_set(table, row, c, RtmValue::Text(texts[i].c_str()));
      } else {
        // Nulls do not survive the round trip: a null written as 0 comes back as the number 0.
        rtm_row_set(table, row, c, RtmValue::Number(static_cast<LONG>(numbers[i])));
      }
    }
    ++added;
  }
  return added;
}

std::string TextsFileBytes(const char* const* texts) {
  std::string body;
  std::uint32_t count = 0;
  // The array ends at its first null pointer; a null array gives a file with count 0.
  for (const char* const* t = texts; t != nullptr && *t != nullptr; ++t) {
    AppendMetadataText(body, *t);
    ++count;
  }
  // The count is known only after the walk, so the body is built first and the count put in front
  // of it.
  std::string out;
  AppendInt(out, count);
  return out + body;
}

bool ParseTextsFileBytes(const std::string& bytes, std::vector<std::string>& texts) {
  // Cleared before the count is checked, so a false result also leaves the list empty.
  texts.clear();
  Reader in(bytes);
  std::uint32_t count = 0;
  if (!in.Int(count)) return false;
  // Each text takes at least one byte, so the bytes left bound the count and keep the reserve
  // below from asking for memory on the word of the file alone.
  if (count > in.Left()) count = static_cast<std::uint32_t>(in.Left());
  texts.reserve(count);
  std::string text;
  for (std::uint32_t i = 0; i < count && in.Text(text); ++i) texts.push_back(text);
  return true;
}

bool WriteMetadataFile(const std::string& path, const std::string& bytes) {
  // Binary mode matters: text mode on Windows would expand each 0x0A byte to two and shift all
  // that follows. An existing file is replaced.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool ReadMetadataFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // An empty file reads successfully as no bytes; the parsers then refuse it because the leading
  // 32-bit value is missing.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string BuildFileBytes(LONG build) {
  std::string out;
  AppendInt(out, static_cast<std::uint32_t>(build));
  return out;
}

bool ParseBuildFileBytes(const std::string& bytes, LONG& build) {
  Reader in(bytes);
  std::uint32_t value = 0;
  // `build` keeps its old value when fewer than four bytes are given; bytes after the fourth are
  // ignored.
  if (!in.Int(value)) return false;
  build = static_cast<LONG>(value);
  return true;
}

}  // namespace pm::repocore
