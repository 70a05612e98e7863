// Tables built from three raw-data resources of a module.
#include <cstring>
#include <string>
#include <vector>

#include "reportdata/resulttable/rtm_platform.h"
#include "reportdata/resulttable/rtm_table.h"

namespace {

// Reads a resource's bytes front to back; every read checks what remains.
class Bytes {
 public:
  explicit Bytes(std::span<const BYTE> data) : data_(data) {}
  bool AtEnd() const { return pos_ >= data_.size(); }
  // A zero-terminated text; false when the terminator is missing.
  bool Text(std::string& out) {
    const BYTE* start = data_.data() + pos_;
    const void* zero = AtEnd() ? nullptr : std::memchr(start, 0, data_.size() - pos_);
    if (!zero) return false;
    out.assign(reinterpret_cast<const char*>(start), static_cast<const BYTE*>(zero) - start);
    pos_ += out.size() + 1;
    return true;
  }
  bool Short(SHORT& out) {
    if (data_.size() - pos_ < 2 || AtEnd()) return false;
    out = static_cast<SHORT>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }

 private:
  std::span<const BYTE> data_;
  size_t pos_ = 0;
};

struct ColumnEntry {
  std::string name;
  SHORT type;
};

}  // namespace

HRTM rtm_load_from_resource(const char* name, HMODULE module) {
  HRTM built = 0;  // deleted when the load ends early
  HRTM result = pm::resulttable::Guarded<HRTM>(0, [&]() -> HRTM {
    namespace sys = pm::resulttable::sys;
    if (!name) return 0;
    std::span<const BYTE> header;
    if (!sys::RawResource(module, name, header)) return 0;
    Bytes h(header);
    std::string tableName, colResource, rowResource;
    SHORT cacheRows = 0;
    if (!h.Text(tableName) || !h.Short(cacheRows) || !h.Text(colResource) || !h.Text(rowResource)) {
      return 0;
    }

    std::span<const BYTE> colData;
    if (!sys::RawResource(module, colResource.c_str(), colData)) return 0;
    std::vector<ColumnEntry> columns;
    Bytes c(colData);
    for (;;) {
      ColumnEntry e;
      if (!c.Text(e.name) || e.name.empty() || !c.Short(e.type)) break;
      columns.push_back(std::move(e));
    }

    std::span<const BYTE> rowData;
    if (!sys::RawResource(module, rowResource.c_str(), rowData)) return 0;
    // A negative count becomes a large unsigned one, as the platform passes it.
    HRTM table = rtm_create(tableName.c_str(), static_cast<DWORD>(static_cast<LONG>(cacheRows)),
                            static_cast<int>(columns.size()));
    built = table;
    for (const ColumnEntry& e : columns) rtm_col_add(table, e.type, e.name.c_str());
    const int ncols = rtm_get_ncols(table);

    Bytes rows(rowData);
    for (DWORD n = 0;; ++n) {
      if (n > 0 && rows.AtEnd()) break;
      HRTMROW row = rtm_row_add(table);
      if (!row) break;
      bool empty = true;
      bool complete = true;
      for (int i = 0; complete && i < ncols; ++i) {
        const int type = rtm_col_type(table, i);
        if (type == RTM_COL_SHORT) {
          SHORT v = 0;
          complete = rows.Short(v);
          if (complete) rtm_row_set(table, row, i, RtmValue::Number(v));
          empty = empty && v == 0;
        } else if (type == RTM_COL_STRING) {
          std::string text;
          complete = rows.Text(text);
          if (complete) rtm_row_set(table, row, i, RtmValue::Text(text.c_str()));
          empty = empty && text.empty();
        }
      }
      // A row cut short by the end of the data is dropped; an all-empty row
      // after the first ends the rows.
      if (!complete || (n > 0 && empty)) {
        rtm_truncate(table, 1);
        break;
      }
    }
    return table;
  });
  if (!result && built) rtm_delete(built);
  return result;
}
