#include "repository/repocore/library_tree.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "repository/repocore/long_id.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

namespace {

// The output columns, in order.
enum Col {
  kId,
  kName,
  kClass,
  kClassId,
  kLevel,
  kParentRow,
  kContainerId,
  kAccesses,
  kLockedBy,
  kEntityCount,
  kObjectCount,
  kCreated,
  kCreatedBy,
  kUpdated,
  kUpdatedBy,
  kDescription,
  kIsArchive,
  kModelType,
  kOriginId,
  kContextId,
  kVersion,
  kMasterId,
  kIsTemplate,
  kColumnCount
};

struct ColumnSpec {
  const char* name;
  int type;
  bool startsNull;         // null in every tree
  bool startsNullRebuild;  // null in a rebuilt tree
  const char* inputName;   // the catalogue query's name of the column
};

const ColumnSpec kColumns[kColumnCount] = {
    {"Id", RTM_COL_LONG, false, false, "Object Id"},
    {"Name", RTM_COL_STRING, false, false, "Object Name"},
    {"Class", RTM_COL_STRING, false, false, nullptr},
    {"Class Id", RTM_COL_SHORT, false, false, "Class Id"},
    {"Level", RTM_COL_SHORT, false, false, nullptr},
    {"Parent Row Number", RTM_COL_LONG, true, true, nullptr},
    {"Container Id", RTM_COL_LONG, false, false, "Container Id"},
    {"Accesses", RTM_COL_SHORT, false, false, nullptr},
    {"Locked By", RTM_COL_LONG, true, true, nullptr},
    {"Entity Count", RTM_COL_LONG, true, true, "Entity Count"},
    {"Object Count", RTM_COL_LONG, true, true, "Object Count"},
    {"Created", RTM_COL_TIME, true, true, "Created"},
    {"Created By", RTM_COL_STRING, true, true, "Created By"},
    {"Updated", RTM_COL_TIME, true, true, "Updated"},
    {"Updated By", RTM_COL_STRING, true, true, "Updated By"},
    {"Description", RTM_COL_STRING, true, true, "Description"},
    {"Is Archive", RTM_COL_SHORT, true, true, "Is Archive"},
    {"Model Type", RTM_COL_SHORT, false, true, "Model Type"},
    {"Origin Id", RTM_COL_BYTES, true, true, "Origin Id"},
    {"Context Id", RTM_COL_LONG, false, true, "Context Id"},
    {"Version", RTM_COL_LONG, true, true, "Version"},
    {"Master Id", RTM_COL_LONG, false, true, "Master Id"},
    {"Is Template", RTM_COL_LONG, false, true, "Is Template"},
};

constexpr DWORD kOriginIdBytes = 21;

bool IsNumberType(int type) { return type == RTM_COL_SHORT || type == RTM_COL_LONG; }

// One run: the input and its column numbers (-1 for a missing column).
struct TreeContext {
  CQNRepository* repository = nullptr;
  HRTM input = 0;
  HRTM out = 0;
  bool rebuild = false;
  int in[kColumnCount] = {};
  int inType[kColumnCount] = {};
  // Per input row: its object id (0 for null) and class.
  std::vector<LONG> ids, classes;
  // Accesses per object id: the count and the session of the first row of
  // a positive lock type.
  struct Access {
    LONG count = 0;
    bool locked = false;
    LONG session = 0;
  };
  bool hasAccesses = false;
  std::unordered_map<LONG, Access> accesses;
  // The input rows below each parent id, in table order, and how often the
  // id stands on the path being filled.
  struct Children {
    std::vector<DWORD> rows;
    int onPath = 0;
    bool placed = false;  // listed below one row of the id already
  };
  std::unordered_map<LONG, Children> children;
};

// The cell as a number; false for a null cell, a missing column or one of
// another kind.
bool Number(HRTM table, int col, HRTMROW row, LONG& out) {
  if (col < 0 || !IsNumberType(rtm_col_type(table, col)) || rtm_is_null(col, row)) return false;
  out = rtm_row_val(col, row).AsLong();
  return true;
}

LONG NumberOr(HRTM table, int col, HRTMROW row, LONG fallback) {
  LONG value = fallback;
  return Number(table, col, row, value) ? value : fallback;
}

void SetNumber(HRTM out, HRTMROW row, int col, LONG value) {
  rtm_row_set(out, row, col, RtmValue::Number(value));
}

// Copies a non-null input cell of the output column's kind; false when
// nothing was copied.
bool CopyCell(const TreeContext& c, HRTMROW from, HRTMROW to, int col) {
  const int src = c.in[col];
  if (src < 0 || rtm_is_null(src, from)) return false;
  const int srcType = c.inType[col];
  const int type = kColumns[col].type;
  if (IsNumberType(type)) {
    if (!IsNumberType(srcType)) return false;
    SetNumber(c.out, to, col, rtm_row_val(src, from).AsLong());
    return true;
  }
  if (type == RTM_COL_BYTES && srcType == RTM_COL_STRING) {
    // The server keeps an origin id as the hex text of its bytes; a text
    // that does not hold a whole id gives none.
    QNOLongId id;
    id.ConvertFromStorageFormat(0, rtm_row_val(src, from).AsText());
    if (id.IsNull()) return false;
    BYTE bytes[QNOLongId::kBufferBytes];
    id.GetBuffer(bytes);
    rtm_row_set_size(c.out, to, col, RtmValue::Bytes(bytes, kOriginIdBytes), kOriginIdBytes);
    return true;
  }
  if (srcType != type) return false;
  const RtmValue value = rtm_row_val(src, from);
  if (type == RTM_COL_BYTES) {
    const DWORD size = std::min(rtm_row_val_size(src, from), kOriginIdBytes);
    if (value.ptr == nullptr || size == 0) return false;
    rtm_row_set_size(c.out, to, col, RtmValue::Bytes(value.ptr, size), size);
    return true;
  }
  if (value.ptr == nullptr) return false;
  rtm_row_set(c.out, to, col, value);
  return true;
}

const char* ClassNameOf(CQNRepository* repository, LONG classId) {
  if (repository == nullptr) return nullptr;
  return repository->ClassName(static_cast<short>(classId));
}

void FindInputColumns(TreeContext& c) {
  const DWORD rows = rtm_get_nrows(c.input);
  for (int col = 0; col < kColumnCount; ++col) {
    const char* name = c.rebuild ? kColumns[col].name : kColumns[col].inputName;
    // A missing column is reported by the column lookup.
    c.in[col] = name != nullptr ? rtm_col_index(c.input, name) : -1;
    c.inType[col] = c.in[col] >= 0 ? rtm_col_type(c.input, c.in[col]) : -1;
    // A column without a value copies nothing: asking once spares a
    // lookup per placed row.
    if (c.in[col] < 0 || col == kId || col == kClassId || col == kContainerId || col == kContextId)
      continue;
    if (rows == 0 || !rtm_col_any_not_null(c.input, c.in[col])) c.in[col] = -1;
  }
}

void ReadAccesses(TreeContext& c, HRTM accesses) {
  c.hasAccesses = accesses != 0;
  if (accesses == 0) return;
  const int object = rtm_col_index(accesses, "ObjectId");
  const int session = rtm_col_index(accesses, "SessionId");
  const int lockType = rtm_col_index(accesses, "LockTypeId");
  const DWORD rows = rtm_get_nrows(accesses);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(accesses, i);
    LONG id = 0;
    if (!Number(accesses, object, row, id)) continue;
    TreeContext::Access& a = c.accesses[id];
    ++a.count;
    LONG type = 0;
    if (!a.locked && Number(accesses, lockType, row, type) && type > 0) {
      a.locked = true;
      a.session = NumberOr(accesses, session, row, 0);
    }
  }
}

// The parent id each input row is a child of: its context when that is not
// 0, else its container; a library always goes by its container (it never
// hangs below the library that is its context).
void IndexChildren(TreeContext& c) {
  const DWORD rows = rtm_get_nrows(c.input);
  const LONG libraryClass = CQNRepository::m_nLibraryClass;
  c.ids.assign(rows, 0);
  c.classes.assign(rows, 0);
  c.children.reserve(rows);
  for (DWORD i = c.rebuild ? 1 : 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(c.input, i);
    LONG id = 0;
    if (!Number(c.input, c.in[kId], row, id)) continue;
    const LONG context = NumberOr(c.input, c.in[kContextId], row, 0);
    const LONG classId = NumberOr(c.input, c.in[kClassId], row, 0);
    c.ids[i] = id;
    c.classes[i] = classId;
    if (context != 0 && classId != libraryClass) {
      c.children[context].rows.push_back(i);
    } else {
      c.children[NumberOr(c.input, c.in[kContainerId], row, 0)].rows.push_back(i);
    }
  }
}

// Appends the output row of input row i below the parent row.
HRTMROW AddRow(TreeContext& c, DWORD i, HRTMROW parent, LONG level) {
  const HRTMROW from = rtm_nth_row(c.input, i);
  const HRTMROW to = rtm_row_add(c.out);
  const LONG id = c.ids[i];
  const LONG classId = c.classes[i];
  SetNumber(c.out, to, kId, id);
  CopyCell(c, from, to, kName);
  SetNumber(c.out, to, kClassId, classId);
  if (const char* name = ClassNameOf(c.repository, classId)) {
    rtm_row_set(c.out, to, kClass, RtmValue::Text(name));
  } else if (c.rebuild) {
    CopyCell(c, from, to, kClass);
  }
  SetNumber(c.out, to, kLevel, level);
  SetNumber(c.out, to, kParentRow, static_cast<LONG>(rtm_get_nrow(parent)));
  CopyCell(c, from, to, kContainerId);
  CopyCell(c, from, to, kContextId);
  if (c.rebuild) {
    CopyCell(c, from, to, kAccesses);
    CopyCell(c, from, to, kLockedBy);
  } else {
    LONG count = 0;
    if (c.hasAccesses) {
      auto it = c.accesses.find(id);
      if (it != c.accesses.end()) {
        count = it->second.count;
        if (it->second.locked) SetNumber(c.out, to, kLockedBy, it->second.session);
      }
    }
    SetNumber(c.out, to, kAccesses, count);
  }
  for (int col : {kEntityCount, kObjectCount, kCreated, kCreatedBy}) CopyCell(c, from, to, col);
  if (CopyCell(c, from, to, kUpdated)) CopyCell(c, from, to, kUpdatedBy);
  for (int col :
       {kDescription, kIsArchive, kModelType, kOriginId, kVersion, kMasterId, kIsTemplate})
    CopyCell(c, from, to, col);
  return to;
}

// Depth-first, pre-order, siblings in input order, with a stack of its own
// (trees of any depth). An object already on the path to the row is not
// placed below itself again. An id listed more than once gets its children
// below its first row only: repeated ids would otherwise repeat whole
// subtrees, a tree growing exponentially with the rows.
void AddChildren(TreeContext& c, HRTMROW root) {
  struct Frame {
    HRTMROW row;
    LONG level;
    TreeContext::Children* node;  // null: no children
    size_t next;
  };
  auto nodeOf = [&](LONG id) -> TreeContext::Children* {
    auto it = c.children.find(id);
    return it == c.children.end() ? nullptr : &it->second;
  };
  const LONG rootId = rtm_is_null(kId, root) ? 0 : rtm_row_val(kId, root).AsLong();
  const LONG rootLevel = rtm_is_null(kLevel, root) ? 0 : rtm_row_val(kLevel, root).AsLong();
  std::vector<Frame> stack{{root, rootLevel, nodeOf(rootId), 0}};
  if (stack.back().node != nullptr) {
    ++stack.back().node->onPath;
    stack.back().node->placed = true;
  }
  const LONG repositoryClass = CQNRepository::m_nRepositoryClass;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.node == nullptr || top.next >= top.node->rows.size()) {
      if (top.node != nullptr) --top.node->onPath;
      stack.pop_back();
      continue;
    }
    const DWORD i = top.node->rows[top.next++];
    const LONG id = c.ids[i];
    const bool descends = id != 0 || c.classes[i] == repositoryClass;
    // Only an id with children can stand on the path (the next one on it
    // is its child), so an id without children is never its own ancestor.
    TreeContext::Children* node = descends ? nodeOf(id) : nullptr;
    if (node != nullptr && node->onPath > 0) continue;
    const LONG level = top.level + 1;
    const HRTMROW row = AddRow(c, i, top.row, level);
    if (node != nullptr && !node->placed) {
      ++node->onPath;
      node->placed = true;
      stack.push_back({row, level, node, 0});
    }
  }
}

}  // namespace

namespace pm::repocore {

HRTM CreateLibraryTreeTable(bool rebuild) {
  const HRTM out = rtm_create("Library Trees", 20, 16);
  for (const ColumnSpec& spec : kColumns) {
    const int col = rtm_col_add(out, spec.type, spec.name);
    if (rebuild ? spec.startsNullRebuild : spec.startsNull) rtm_col_init_null(out, col);
  }
  return out;
}

HRTM BuildLibraryTree(CQNRepository* repository, HRTM input, HRTM accesses) {
  const HRTM out = CreateLibraryTreeTable(false);
  // At most one row per input row and the root: the columns are made once.
  if (input != 0) rtm_reserve_rows(out, rtm_get_nrows(input) + 1);
  const short repositoryClass =
      repository != nullptr ? static_cast<short>(repository->GetClassId("Quillon")) : 0;
  const HRTMROW root = rtm_row_add(out);
  SetNumber(out, root, kId, 0);
  const char* name = repository != nullptr ? repository->GetName() : nullptr;
  rtm_row_set(out, root, kName, RtmValue::Text(name != nullptr ? name : ""));
  if (const char* className = ClassNameOf(repository, repositoryClass)) {
    rtm_row_set(out, root, kClass, RtmValue::Text(className));
  }
  SetNumber(out, root, kClassId, repositoryClass);
  for (int col : {kAccesses, kContainerId, kLevel, kIsArchive, kModelType, kContextId, kMasterId,
                  kIsTemplate})
    SetNumber(out, root, col, 0);
  if (input == 0 || rtm_get_nrows(input) == 0) return out;
  TreeContext c;
  c.repository = repository;
  c.input = input;
  c.out = out;
  FindInputColumns(c);
  ReadAccesses(c, accesses);
  IndexChildren(c);
  AddChildren(c, root);
  return out;
}

}  // namespace pm::repocore

namespace {
std::string& RequestedLibraryQuery() {
  static std::string name;
  return name;
}
}  // namespace

void LibraryTreesRequestQuery(const char* queryName) {
  RequestedLibraryQuery() = queryName != nullptr ? queryName : "";
}

namespace pm::repocore {
std::string LibraryTreesTakeQuery(const char* rowQuery) {
  std::string name;
  name.swap(RequestedLibraryQuery());
  // The row itself does not count as a catalogue query: asked for, it would run again.
  if (name.empty() || name == "Library Trees") name = rowQuery != nullptr ? rowQuery : "";
  return name;
}
}  // namespace pm::repocore

TVRRC LibraryTreesBuild(const char* queryName, CQNRepository* repository, HRTM* out) {
  if (out != nullptr) *out = 0;
  if (repository == nullptr) return kTvrFailure;
  const unsigned long handle = repository->GetHandle();
  HRTM input = 0;
  HRTM accesses = 0;
  TVRRC rc = CQNObject::ServerExecuteQuery(queryName, nullptr, &input, 20, handle, repository,
                                           nullptr, nullptr, nullptr, 0);
  HRTM tree = 0;
  if (rc == 0) {
    if (input != 0 && rtm_get_nrows(input) > 0) {
      rc = CQNObject::ServerExecuteQuery("Repository Get Accesses", nullptr, &accesses, 20, handle,
                                         repository, nullptr, nullptr, nullptr, 0);
    }
    // A failing accesses query discards the tree.
    if (rc == 0) tree = pm::repocore::BuildLibraryTree(repository, input, accesses);
  }
  if (input != 0) rtm_delete(input);
  if (accesses != 0) rtm_delete(accesses);
  if (out != nullptr) {
    *out = tree;
  } else if (tree != 0) {
    rtm_delete(tree);
  }
  return rc;
}

TVRRC LibraryTreesUpdate(unsigned long repositoryHandle, HRTM oldTable, HRTM* out) {
  auto* repository = dynamic_cast<CQNRepository*>(
      repositoryHandle != 0 ? CQNObject::Deref(static_cast<DWORD>(repositoryHandle), kAnyClass)
                            : nullptr);
  const HRTM tree = pm::repocore::CreateLibraryTreeTable(true);
  if (oldTable != 0 && rtm_get_nrows(oldTable) > 0) {
    rtm_reserve_rows(tree, rtm_get_nrows(oldTable));
    TreeContext c;
    c.repository = repository;
    c.input = oldTable;
    c.out = tree;
    c.rebuild = true;
    FindInputColumns(c);
    // The root row is copied cell by cell (null cells stay null).
    const HRTMROW from = rtm_nth_row(oldTable, 0);
    const HRTMROW root = rtm_row_add(tree);
    for (int col = 0; col < kColumnCount; ++col) {
      if (!CopyCell(c, from, root, col)) rtm_set_null(tree, root, col);
    }
    IndexChildren(c);
    AddChildren(c, root);
  }
  if (out != nullptr) {
    *out = tree;
  } else {
    rtm_delete(tree);
  }
  return 0;
}
