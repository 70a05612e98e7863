#pragma once
// A repository map of fixed rows with origin ids, for the path tests and
// the path fuzz target: the repository, a library, a model with two subject
// areas, a second model without origin id.
#include <cstring>

#include "repository/repodialogs/repository_map.h"
#include "repository/repomodels/qn_path.h"

namespace repopaths_test {

class FixedMap : public CRepositoryMap {
 public:
  using CRepositoryMap::AdoptTable;
};

// The origin id whose every byte is `fill`.
inline void Origin(BYTE* out, BYTE fill) { std::memset(out, fill, 20); }
inline CString OriginText(BYTE fill) {
  BYTE id[20];
  Origin(id, fill);
  return QNOPath::GetHexStr(id);
}

// Rows: id, name, class, level, origin fill (0: none). asText: the ids are
// kept as the server keeps them, hex text with the marker byte.
inline void FillMap(FixedMap& map, bool asText = false) {
  struct Row {
    LONG id;
    const char* name;
    const char* kind;
    LONG level;
    BYTE origin;
  };
  const Row rows[] = {
      {0, "Quillon", "Quillon", 0, 0},          {7, "Lib", "Library", 1, 0x11},
      {12, "M", "002 Model", 2, 0x22},          {13, "SA1", "038 Subject Area", 3, 0x33},
      {14, "SA2", "038 Subject Area", 3, 0x44}, {15, "Other", "002 Model", 2, 0}};
  const HRTM table = rtm_create("Library Trees", 0, 5);
  const int id = rtm_col_add(table, RTM_COL_LONG, "Id");
  const int name = rtm_col_add(table, RTM_COL_STRING, "Name");
  const int kind = rtm_col_add(table, RTM_COL_STRING, "Class");
  const int level = rtm_col_add(table, RTM_COL_SHORT, "Level");
  const int origin = rtm_col_add(table, asText ? RTM_COL_STRING : RTM_COL_BYTES, "Origin Id");
  for (const Row& r : rows) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, id, RtmValue::Number(r.id));
    rtm_row_set(table, row, name, RtmValue::Text(r.name));
    rtm_row_set(table, row, kind, RtmValue::Text(r.kind));
    rtm_row_set(table, row, level, RtmValue::Number(r.level));
    if (r.origin != 0) {
      BYTE bytes[20];
      Origin(bytes, r.origin);
      if (asText) {
        const CString text = QNOPath::GetHexStr(bytes) + "ff";
        rtm_row_set(table, row, origin, RtmValue::Text(text.c_str()));
      } else {
        rtm_row_set_size(table, row, origin, RtmValue::Bytes(bytes, 20), 20);
      }
    }
  }
  map.AdoptTable(table);
}

}  // namespace repopaths_test
