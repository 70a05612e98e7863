// Catalogue tables of any shape as library-tree input: ids, containers and
// contexts from a small range (so that cycles, objects that are their own
// ancestors and repeated ids occur; rows kept to 120), classes including
// the library and repository classes, nulls, columns of other kinds, and an
// accesses table. The tree is built, then rebuilt from itself. No crash;
// every row below the root has a parent row before it whose level is one
// less, in the tree and in its rebuild; neither holds more rows than its
// input and a root (repeated ids repeat no subtree).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "repository/repocore/library_tree.h"
#include "repository/repocore/qn_repository.h"

namespace {

using Input = pm::fuzz::ByteReader;

const char* const kColumns[] = {
    "Object Id",  "Object Name", "Class Id",   "Container Id", "Entity Count", "Object Count",
    "Created",    "Created By",  "Updated",    "Updated By",   "Is Archive",   "Description",
    "Model Type", "Origin Id",   "Context Id", "Version",      "Master Id",    "Is Template"};
const int kTypes[] = {RTM_COL_LONG,  RTM_COL_STRING, RTM_COL_SHORT,  RTM_COL_LONG,  RTM_COL_LONG,
                      RTM_COL_LONG,  RTM_COL_TIME,   RTM_COL_STRING, RTM_COL_TIME,  RTM_COL_STRING,
                      RTM_COL_SHORT, RTM_COL_STRING, RTM_COL_SHORT,  RTM_COL_BYTES, RTM_COL_LONG,
                      RTM_COL_LONG,  RTM_COL_LONG,   RTM_COL_LONG};

void Check(HRTM tree) {
  const int level = rtm_col_index(tree, "Level");
  const int parent = rtm_col_index(tree, "Parent Row Number");
  const DWORD rows = rtm_get_nrows(tree);
  for (DWORD i = 1; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(tree, i);
    const LONG p = rtm_row_val(parent, row).AsLong();
    if (p < 0 || static_cast<DWORD>(p) >= i) std::abort();
    const LONG pl = rtm_row_val(level, rtm_nth_row(tree, static_cast<DWORD>(p))).AsLong();
    if (rtm_row_val(level, row).AsLong() != pl + 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  CQNRepository::m_nLibraryClass = 2;
  CQNRepository::m_nRepositoryClass = 1;
  const HRTM input = rtm_create("Catalogue", 0, 18);
  for (int c = 0; c < 18; ++c) {
    // Now and then a column of another kind than the tree expects.
    const int type = in.Byte() % 16 == 0 ? RTM_COL_STRING : kTypes[c];
    const int col = rtm_col_add(input, type, kColumns[c]);
    rtm_col_init_null(input, col);
  }
  const HRTM accesses = rtm_create("Accesses", 0, 3);
  rtm_col_add(accesses, RTM_COL_LONG, "ObjectId");
  rtm_col_add(accesses, RTM_COL_LONG, "SessionId");
  const int lock = rtm_col_add(accesses, RTM_COL_LONG, "LockTypeId");
  rtm_col_init_null(accesses, lock);
  int rows = 0;
  while (in.More() && rows < 120) {
    const std::uint8_t kind = in.Byte();
    if (kind % 5 == 0) {
      const HRTMROW a = rtm_row_add(accesses);
      rtm_row_set(accesses, a, 0, RtmValue::Number(in.Byte() % 16));
      rtm_row_set(accesses, a, 1, RtmValue::Number(in.Byte()));
      if (in.Byte() % 2) rtm_row_set(accesses, a, 2, RtmValue::Number((in.Byte() % 5) - 1));
      continue;
    }
    ++rows;
    const HRTMROW row = rtm_row_add(input);
    for (int c : {0, 2, 3, 14, 4, 15}) {
      const std::uint8_t v = in.Byte();
      if (v % 7 == 0) continue;  // null
      if (rtm_col_type(input, c) == RTM_COL_STRING) {
        rtm_row_set(input, row, c, RtmValue::Text("x"));
      } else {
        rtm_row_set(input, row, c, RtmValue::Number(c == 2 ? v % 4 : v % 40));
      }
    }
    if (rtm_col_type(input, 1) == RTM_COL_STRING)
      rtm_row_set(input, row, 1, RtmValue::Text(std::to_string(rows).c_str()));
    if (in.Byte() % 3 == 0 && rtm_col_type(input, 13) == RTM_COL_BYTES) {
      const BYTE bytes[30] = {1, 2, 3};
      const DWORD n = in.Byte() % 30 + 1;
      rtm_row_set_size(input, row, 13, RtmValue::Bytes(bytes, n), n);
    }
  }
  const HRTM tree = pm::repocore::BuildLibraryTree(nullptr, input, in.Byte() % 2 ? accesses : 0);
  Check(tree);
  if (rtm_get_nrows(tree) > rtm_get_nrows(input) + 1) std::abort();
  HRTM rebuilt = 0;
  LibraryTreesUpdate(0, tree, &rebuilt);
  Check(rebuilt);
  if (rtm_get_nrows(rebuilt) > rtm_get_nrows(tree)) std::abort();
  for (HRTM t : {input, accesses, tree, rebuilt}) rtm_delete(t);
  return 0;
}
