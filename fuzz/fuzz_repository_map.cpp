// The repository map over library-tree tables of any shape: columns missing
// or of another kind, levels and parent row numbers broken at will (parents
// after their children, out of range, rows their own parents), nulls,
// names and classes from a small set so that finds and kinds hit, times
// with any fields and byte blocks of any length. A run of navigations,
// finds, readers, information texts, removals, additions and copies follows.
// No crash and no read outside the table; every walk ends: Over, Down and
// Next only move forward, Back only backward and never to row 0, and the
// flat walk visits at most every row once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "repository/repodialogs/repository_map.h"

namespace {

using Input = pm::fuzz::ByteReader;

const char* const kColumns[] = {
    "Id",           "Name",       "Class",      "Class Id",     "Level",        "Parent Row Number",
    "Container Id", "Accesses",   "Locked By",  "Entity Count", "Object Count", "Created",
    "Created By",   "Updated",    "Updated By", "Description",  "Is Archive",   "Model Type",
    "Origin Id",    "Context Id", "Version",    "Master Id",    "Is Template"};
const int kTypes[] = {1, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 3, 2, 3, 2, 2, 0, 0, 4, 1, 1, 1, 1};
const char* const kTexts[] = {"Quillon", "Library",   "002 Model", "038 Subject Area",
                              "XVModel", "DSM_Model", "NSM_Model", "m1",
                              "M1",      "",          "library"};

class FuzzMap : public CRepositoryMap {
 public:
  using CRepositoryMap::AdoptTable;
};

LONG Number(Input& in) {
  const std::uint8_t kind = in.Byte();
  switch (kind % 4) {
    case 0:
      return in.Byte() % 6;  // levels and ids that meet
    case 1:
      return static_cast<LONG>(in.Byte()) - 128;
    case 2:
      return static_cast<LONG>(in.Byte() | (in.Byte() << 8));
    default:
      return static_cast<LONG>(in.Byte() | (in.Byte() << 8) | (in.Byte() << 16) |
                               (static_cast<std::uint32_t>(in.Byte()) << 24));
  }
}

void SetCell(Input& in, HRTM table, HRTMROW row, int col) {
  if (in.Byte() % 5 == 0) return;  // stays null
  switch (rtm_col_type(table, col)) {
    case RTM_COL_STRING:
      rtm_row_set(table, row, col, RtmValue::Text(kTexts[in.Byte() % std::size(kTexts)]));
      break;
    case RTM_COL_TIME: {
      RtmTime t;
      t.tm_sec = Number(in);
      t.tm_min = Number(in);
      t.tm_hour = Number(in);
      t.tm_mday = Number(in);
      t.tm_mon = Number(in);
      t.tm_year = Number(in);
      t.tm_wday = Number(in);
      t.tm_yday = Number(in);
      rtm_row_set(table, row, col, RtmValue::Time(&t));
      break;
    }
    case RTM_COL_BYTES: {
      BYTE bytes[40] = {};
      // A block of 0 bytes would hand the table this stack buffer.
      const DWORD n = 1 + in.Byte() % 39;
      for (DWORD i = 0; i < n; ++i) bytes[i] = in.Byte() % 3;
      rtm_row_set_size(table, row, col, RtmValue::Bytes(bytes, n), n);
      break;
    }
    default:
      rtm_row_set(table, row, col, RtmValue::Number(Number(in)));
      break;
  }
}

// A row key: a row of the table, one past it, another table's, or 0.
HRTMROW Key(Input& in, const CRepositoryMap& map) {
  const HRTM table = map.GetLibraryTreesHandle();
  const std::uint8_t kind = in.Byte();
  const DWORD rows = rtm_get_nrows(table);
  switch (kind % 8) {
    case 0:
      return 0;
    case 1:
      return (static_cast<HRTMROW>(rows) << 32) | table;
    case 2:
      return (static_cast<HRTMROW>(in.Byte()) << 32) | (table + 1);
    default:
      return (static_cast<HRTMROW>(rows != 0 ? in.Byte() % rows : 0) << 32) | table;
  }
}

DWORD Number(HRTMROW row) { return static_cast<DWORD>(row >> 32); }

void Walks(CRepositoryMap& map) {
  const DWORD rows = rtm_get_nrows(map.GetLibraryTreesHandle());
  DWORD steps = 0;
  for (HRTMROW r = map.Start(); r != 0; r = map.Next()) {
    if (++steps > rows) std::abort();
  }
  for (DWORD n = 0; n < rows && n < 64; ++n) {
    const HRTMROW start = (static_cast<HRTMROW>(n) << 32) | map.GetLibraryTreesHandle();
    steps = 0;
    for (HRTMROW r = start, next; (next = map.Over(r)) != 0; r = next) {
      if (Number(next) <= Number(r) || ++steps > rows) std::abort();
    }
    steps = 0;
    for (HRTMROW r = start, back; (back = map.Back(r)) != 0; r = back) {
      if (Number(back) >= Number(r) || Number(back) == 0 || ++steps > rows) std::abort();
    }
    const HRTMROW down = map.Down(start);
    if (down != 0 && Number(down) <= n) std::abort();
    map.Library(start);
    map.Up(start);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  Input in(data, size);
  const HRTM table = rtm_create("Library Trees", 0, 23);
  const std::uint8_t shape = in.Byte();
  for (int c = 0; c < 23; ++c) {
    const std::uint8_t v = shape % 4 == 0 ? in.Byte() : 1;
    if (v % 17 == 0) continue;  // the column is missing
    const int type = v % 13 == 0 ? in.Byte() % 5 : kTypes[c];
    const int col = rtm_col_add(table, type, kColumns[c]);
    if (in.Byte() % 3 == 0) rtm_col_init_null(table, col);
  }
  const int columns = rtm_get_ncols(table);
  const int rows = in.Byte() % 200;
  for (int r = 0; r < rows; ++r) {
    const HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < columns; ++c) SetCell(in, table, row, c);
  }

  FuzzMap map;
  map.AdoptTable(table);
  Walks(map);
  for (int op = 0; op < 96 && in.More(); ++op) {
    const HRTMROW key = Key(in, map);
    std::string text;
    BYTE origin[20];
    switch (in.Byte() % 20) {
      case 0:
        map.Goto(key);
        break;
      case 1:
        map.GoOver(key);
        break;
      case 2:
        map.GoBack(key);
        break;
      case 3:
        map.GoDown(key);
        break;
      case 4:
        map.GoUp(key);
        break;
      case 5:
        map.Next();
        break;
      case 6:
        map.Find(Number(in));
        break;
      case 7:
        map.Find(kTexts[in.Byte() % std::size(kTexts)], Number(in),
                 static_cast<int>(in.Byte()) - 2);
        break;
      case 8: {
        for (BYTE& b : origin) b = in.Byte() % 3;
        map.FindModelObjectID(origin);
        break;
      }
      case 9:
        map.InfoString(text, in.Byte() % 2, key);
        break;
      case 10:
        map.Accesses(key);
        break;
      case 11:
        map.LockIcon(key);
        map.Icon(key);
        map.FolderIconWidth(key);
        break;
      case 12:
        map.ContainerType(key);
        map.Library(key);
        map.LockedBy(key);
        break;
      case 13:
        map.RemoveItem(key);
        break;
      case 14:
        map.Add(0, kTexts[in.Byte() % std::size(kTexts)], 3, "002 Model", Number(in));
        break;
      case 15: {
        map.GetOriginId(origin, key);
        map.Name(key), map.Class(key), map.CreatedBy(key), map.UpdatedBy(key);
        map.Description(key), map.CreateTime(key), map.UpdateTime(key);
        map.Id(key), map.Level(key), map.IsTemplate(key), map.Version(key);
        break;
      }
      case 16: {
        CRepositoryMap copy(map);
        Walks(copy);
        break;
      }
      case 17:
        map.SetName(kTexts[in.Byte() % std::size(kTexts)], key);
        break;
      case 18:
        map.SetLockedBy(key, Number(in));
        map.SetVersion(key, Number(in));
        break;
      default:
        Walks(map);
        break;
    }
  }
  Walks(map);
  return 0;
}
