// Permission sets over tables of any shape and content (as a server may
// answer the three queries): null cells, missing columns, contexts that
// loop, and any action, object and class asked. Every question ends with an
// answer and reads no cell outside the tables.
#include <cstddef>
#include <cstdint>

#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/permission_set.h"

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// A table of `columns` number columns (0-4) and up to 31 rows; a cell is
// null when its byte is 0xFF, else a small number (so that rows meet).
HRTM Table(Reader& in, const char* name) {
  const int columns = in.Byte() % 5;
  const int rows = in.Byte() % 32;
  const HRTM table = rtm_create(name, 0, columns);
  for (int c = 0; c < columns; ++c) rtm_col_init_null(table, rtm_col_add(table, RTM_COL_LONG, "c"));
  for (int r = 0; r < rows; ++r) {
    const HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < columns; ++c) {
      const std::uint8_t v = in.Byte();
      if (v != 0xFF) rtm_row_set(table, row, c, RtmValue::Number(v % 16));
    }
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  const HRTM contexts = Table(in, "contexts");
  const HRTM types = Table(in, "types");
  const HRTM permissions = Table(in, "permissions");
  auto* set = new QNOPermissionSet(in.Byte(), contexts, types, permissions);
  for (int i = 0; i < 8; ++i) {
    const auto action = static_cast<QNOPermissionSetI::Action>(in.Byte() % 8);
    const unsigned long object = in.Byte() % 16;
    const auto classId = static_cast<unsigned short>(in.Byte() % 16);
    (void)set->IsPermissible(action, object, classId);
  }
  set->RemoveReference();
  return 0;
}
