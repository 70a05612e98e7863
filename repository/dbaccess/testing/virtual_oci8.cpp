// The virtual OCI 8 client: handles are small records of this file, the
// statement holds the script's columns and rows.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/dbclient/oracle_module.h"
#include "repository/dbaccess/testing/virtual_oracle.h"

namespace pm::dbtest {
namespace {

using namespace pm::dbclient::oci8;

// Plays an Oracle 8 client from a scripted state. Preparing a statement resets binds and defines,
// executing records the bound values and hands out scripted outputs, and each fetch moves one row
// on and fills the defined buffers. A column defined for dynamic fetch makes the fetch answer
// kNeedData; the caller then alternates GetPieceInfo, SetPieceInfo and StmtFetch until its text is
// used up. Statement, row position and last error are file-wide, whatever handles are passed, so
// one statement is active at a time.
struct Handle {
  ub4 type = 0;
  int position = 0;  // parameters and defines: the column
};

struct Define {
  void* value = nullptr;
  sb4 size = 0;
  ub2 type = 0;
  sb2* indicator = nullptr;
  ub2* length = nullptr;
  ub2* code = nullptr;
  ub4 mode = 0;
};

// Notes the caller's addresses only. The memory is read, and for scripted outputs written, during
// StmtExecute, so it must still be valid then.
struct Bind {
  void* value = nullptr;
  sb4 size = 0;
  ub2 type = 0;
  sb2* indicators = nullptr;
  ub4 maxArray = 0;
};

VirtualOci8* g = nullptr;
// Owns the handles given out from here. HandleFree only logs, so they stay valid until the next
// installation clears this list.
std::vector<std::unique_ptr<Handle>> g_handles;
std::map<int, Define> g_defines;
std::map<std::string, Bind> g_binds;
std::vector<Handle*> g_params;
std::string g_statement;
// Index of the current row, -1 before the first, because NextRow advances before it reads.
int g_row = -1;
bool g_executed = false;
// The long column waiting for its pieces.
int g_longColumn = 0;
// Bytes of the long column already delivered.
std::size_t g_longOffset = 0;
// Set by SetPieceInfo and emptied once a piece is delivered. A non-null value is what makes
// StmtFetch deliver a piece instead of moving to the next row.
void* g_pieceBuffer = nullptr;
ub4* g_pieceLength = nullptr;
sb2* g_pieceIndicator = nullptr;
int g_errorCode = 0;
std::string g_errorText;

// Entries call this at their start so that ErrorGet does not report the error of an earlier call.
void Clear() { g_errorCode = 0, g_errorText.clear(); }
// Code 0 stands for the script's own code. Any other code replaces it, while the text still comes
// from the script.
sword Fail(int code = 0) {
  g_errorCode = code ? code : g->errorCode;
  g_errorText = g->errorText;
  return kError;
}
sword Info(int code) {
  g_errorCode = code;
  g_errorText = "info " + std::to_string(code);
  return kSuccessWithInfo;
}

// Skips leading white space and compares six letters without regard to case, so "  SELECT a"
// counts and a statement opening with "with" does not. The answer decides both the statement type
// and whether columns are reported.
bool IsSelect(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return false;
  std::string word = text.substr(i, 6);
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word == "select";
}

// A null pointer means there is no such row or column; a cell without a value is a null in the
// data. The fetching code treats both as null.
const Cell* CellAt(int column) {
  if (g_row < 0 || g_row >= static_cast<int>(g->rows.size())) return nullptr;
  const Row& row = g->rows[static_cast<std::size_t>(g_row)];
  if (column < 1 || column > static_cast<int>(row.size())) return nullptr;
  return &row[static_cast<std::size_t>(column - 1)];
}

// Sizes other than 1 and 2 write four bytes. Larger values lose their upper bytes: 300 stored with
// size 1 becomes 44. Copying bytewise avoids any demand on the target's alignment.
void PutInteger(void* target, sb4 size, long value) {
  if (size == 1) {
    auto v = static_cast<std::int8_t>(value);
    std::memcpy(target, &v, 1);
  } else if (size == 2) {
    auto v = static_cast<std::int16_t>(value);
    std::memcpy(target, &v, 2);
  } else {
    auto v = static_cast<std::int32_t>(value);
    std::memcpy(target, &v, 4);
  }
}

// Gives element i of a bind as text, with elements size bytes apart. Both an indicator of -1 and a
// missing buffer read as "NULL".
std::string ValueText(const Bind& b, unsigned i) {
  if (b.indicators && b.indicators[i] == -1) return "NULL";
  if (!b.value) return "NULL";
  const char* at = static_cast<const char*>(b.value) + static_cast<std::size_t>(b.size) * i;
  switch (b.type) {
    case 3: {
      long v = 0;
      if (b.size == 1)
        v = *reinterpret_cast<const std::int8_t*>(at);
      else if (b.size == 2) {
        std::int16_t x;
        std::memcpy(&x, at, 2);
        v = x;
      } else {
        std::int32_t x;
        std::memcpy(&x, at, 4);
        v = x;
      }
      return std::to_string(v);
    }
    case 12:
    case 23:
      // These two types keep all size bytes, zeros included, where the default below stops at the
      // first zero.
      return std::string(at, static_cast<std::size_t>(b.size));
    default:
      return std::string(at, strnlen(at, static_cast<std::size_t>(b.size)));
  }
}

// --- The entries --------------------------------------------------------------------

sword EnvCreate(void** env, ub4, void*, void*, void*, void*, std::size_t, void**) {
  g->calls.push_back("OCIEnvCreate");
  // Counted before the scripted failure, so failed attempts show up in envCreates too.
  ++g->envCreates;
  if (g->envCreateResult != 0) return kError;
  g_handles.push_back(std::make_unique<Handle>(Handle{kHtypeEnv, 0}));
  *env = g_handles.back().get();
  return kSuccess;
}

sword HandleAlloc(const void*, void** handle, ub4 type, std::size_t, void**) {
  g->calls.push_back("OCIHandleAlloc " + std::to_string(type));
  g_handles.push_back(std::make_unique<Handle>(Handle{type, 0}));
  *handle = g_handles.back().get();
  return kSuccess;
}

sword HandleFree(void*, ub4 type) {
  g->calls.push_back("OCIHandleFree " + std::to_string(type));
  return kSuccess;
}

sword AttrSet(void* handle, ub4 type, void* attribute, ub4 size, ub4 attributeType, void*) {
  (void)handle;
  g->calls.push_back("OCIAttrSet " + std::to_string(type) + " " + std::to_string(attributeType));
  // The size is passed along, so the text needs no terminator. A later call replaces the value.
  if (attributeType == kAttrUsername) g->user.assign(static_cast<const char*>(attribute), size);
  if (attributeType == kAttrPassword) g->password.assign(static_cast<const char*>(attribute), size);
  return kSuccess;
}

sword AttrGet(const void* handle, ub4 type, void* attribute, ub4* size, ub4 attributeType, void*) {
  Clear();
  const auto* h = static_cast<const Handle*>(handle);
  if (type == kHtypeStmt && attributeType == kAttrStmtType) {
    // The answer is 1 for a select and 2 for any other statement.
    ub2 v = IsSelect(g_statement) ? 1 : 2;
    std::memcpy(attribute, &v, 2);
    return kSuccess;
  }
  if (type == kHtypeStmt && attributeType == kAttrParamCount) {
    // The count stays 0 until the statement has been executed, so a caller has to execute before
    // it describes the columns.
    ub4 v = g_executed && IsSelect(g_statement) ? static_cast<ub4>(g->columns.size()) : 0;
    std::memcpy(attribute, &v, 4);
    return kSuccess;
  }
  // The position stored by ParamGet links a parameter handle to its scripted column. An attribute
  // not handled here ends in Fail.
  if (type == kDtypeParam && h && h->position >= 1 &&
      h->position <= static_cast<int>(g->columns.size())) {
    const OracleColumn& c = g->columns[static_cast<std::size_t>(h->position - 1)];
    if (attributeType == kAttrDataType) {
      ub2 v = static_cast<ub2>(c.serverType);
      std::memcpy(attribute, &v, 2);
      return kSuccess;
    }
    if (attributeType == kAttrDataSize) {
      ub2 v = static_cast<ub2>(c.size);
      std::memcpy(attribute, &v, 2);
      return kSuccess;
    }
    if (attributeType == kAttrName) {
      const char* name = c.name.c_str();
      // Hands out a pointer to the script's own string, not a copy, so it holds only while the
      // column list is unchanged.
      std::memcpy(attribute, &name, sizeof name);
      if (size) *size = static_cast<ub4>(c.name.size());
      return kSuccess;
    }
  }
  return Fail();
}

sword ServerAttach(void*, void*, const char* database, sb4 length, ub4) {
  g->calls.push_back("OCIServerAttach");
  // Noted before the result is decided, so the name can be checked after a failed attach as well.
  g->database.assign(database, static_cast<std::size_t>(length));
  return g->attachResult == 0 ? kSuccess : Fail();
}

sword ServerVersion(void*, void*, char* buffer, ub4 size, ub1) {
  g->calls.push_back("OCIServerVersion");
  // Shares attachResult with ServerAttach: a test that sets it after a good attach makes this
  // later call fail.
  if (g->attachResult != 0) return Fail();
  std::snprintf(buffer, size, "Virtual Oracle 8");
  return kSuccess;
}

sword ServerDetach(void*, void*, ub4) {
  g->calls.push_back("OCIServerDetach");
  return kSuccess;
}

sword SessionBegin(void*, void*, void*, ub4 credentials, ub4) {
  g->calls.push_back("OCISessionBegin");
  g->credentials = credentials;
  // A failing session reports 1017 whatever the script's errorCode says, with the script's text.
  return g->sessionResult == 0 ? kSuccess : Fail(1017);
}

sword SessionEnd(void*, void*, void*, ub4) {
  g->calls.push_back("OCISessionEnd");
  return kSuccess;
}

sword StmtPrepare(void*, void*, const char* text, ub4 length, ub4, ub4) {
  Clear();
  g->calls.push_back("OCIStmtPrepare");
  g_statement.assign(text, length);
  g->prepared.push_back(g_statement);
  // Fetching fails until the new statement is executed, even if the previous one had been.
  g_executed = false;
  g_binds.clear();
  g_defines.clear();
  g_row = -1;
  return kSuccess;
}

sword StmtExecute(void*, void*, void*, ub4 iterations, ub4, const void*, void*, ub4) {
  Clear();
  g->calls.push_back("OCIStmtExecute " + std::to_string(iterations));
  // Returns before anything is recorded: the call appears in calls, but executions gets no entry.
  if (g->executeResult == -1) return Fail();
  OracleExecution e;
  e.statement = g_statement;
  e.iterations = iterations;
  for (const auto& [name, b] : g_binds) {
    auto out = g->outputs.find(name);
    // Outputs are stored before the values are read, so the record shows the scripted number, not
    // what the caller had put there. Only the first element is written and the indicator is
    // untouched: one of -1 still records "NULL".
    if (out != g->outputs.end() && b.value) PutInteger(b.value, b.size, out->second);
    // With 0 iterations one value per bind is still recorded.
    for (unsigned i = 0; i < std::max(iterations, 1u); ++i)
      e.values[name].push_back(ValueText(b, i));
  }
  g->executions.push_back(e);
  g_executed = true;
  // Executing again starts over at the first row.
  g_row = -1;
  g_longColumn = 0;
  // Success with information comes after the recording, so the statement counts as executed and
  // its rows can be fetched.
  if (g->executeResult == 1) return Info(g->executeCode);
  return kSuccess;
}

sword ParamGet(const void*, ub4, void*, void** parameter, ub4 position) {
  Clear();
  // Positions run from 1 to the number of columns. Each good call makes a new handle that
  // remembers its position for AttrGet.
  if (position < 1 || position > g->columns.size()) return Fail();
  g_handles.push_back(std::make_unique<Handle>(Handle{kDtypeParam, static_cast<int>(position)}));
  *parameter = g_handles.back().get();
  return kSuccess;
}

sword DefineByPos(void*, void** define, void*, ub4 position, void* value, sb4 size, ub2 type,
                  void* indicator, ub2* length, ub2* code, ub4 mode) {
  Clear();
  g->calls.push_back("OCIDefineByPos " + std::to_string(position) + " " + std::to_string(type) +
                     " " + std::to_string(size) + " " + std::to_string(mode));
  g_handles.push_back(std::make_unique<Handle>(Handle{kHtypeDefine, static_cast<int>(position)}));
  *define = g_handles.back().get();
  // Defining the same position again replaces the earlier buffers.
  g_defines[static_cast<int>(position)] =
      Define{value, size, type, static_cast<sb2*>(indicator), length, code, mode};
  return kSuccess;
}

sword BindByName(void*, void** bind, void*, const char* name, sb4 nameLength, void* value, sb4 size,
                 ub2 type, void* indicator, ub2*, ub2*, ub4 maxArray, ub4*, ub4) {
  Clear();
  std::string n(name, static_cast<std::size_t>(nameLength));
  g->calls.push_back("OCIBindByName " + n);
  g_binds[n] = Bind{value, size, type, static_cast<sb2*>(indicator), maxArray};
  // One handle serves all binds by name, since the entries here find a bind by its map key and not
  // by its handle.
  static Handle handle{0, 0};
  *bind = &handle;
  return kSuccess;
}

sword BindByPos(void*, void** bind, void*, ub4 position, void* value, sb4 size, ub2 type,
                void* indicator, ub2*, ub2*, ub4 maxArray, ub4*, ub4) {
  Clear();
  // The "#" keeps positions apart from names in the shared map, so position 3 appears as "#3" in
  // the records and in the scripted outputs.
  std::string n = "#" + std::to_string(position);
  g->calls.push_back("OCIBindByPos " + n);
  g_binds[n] = Bind{value, size, type, static_cast<sb2*>(indicator), maxArray};
  static Handle handle{0, 0};
  *bind = &handle;
  return kSuccess;
}

// A row into the defines; a long column waits for its pieces.
sword NextRow() {
  // Moves on even when the previous row's long column was not read to its end; the two resets
  // below drop what was left of it.
  ++g_row;
  g_longColumn = 0;
  g_longOffset = 0;
  if (g_row >= static_cast<int>(g->rows.size())) return kNoData;
  for (auto& [position, d] : g_defines) {
    const Cell* cell = CellAt(position);
    // No buffer is filled for this column yet. The loop goes on, so the ordinary columns of the
    // row are complete before kNeedData is returned.
    if (d.mode == kModeDynamicFetch) {
      g_longColumn = position;
      continue;
    }
    if (d.indicator) *d.indicator = 0;
    if (d.code) *d.code = 0;
    if (!cell || !cell->has_value()) {
      // A null leaves the value buffer as it was, so the caller has to look at the indicator or
      // the code.
      if (d.indicator) *d.indicator = -1;
      if (d.code) *d.code = 1405;
      continue;
    }
    const std::string& v = **cell;
    switch (d.type) {
      case 3:
        PutInteger(d.value, d.size, std::atol(v.c_str()));
        break;
      case 5: {
        // Type 5 keeps a byte for the terminator: size 10 takes at most 9 characters, and the
        // reported length leaves the zero out.
        std::size_t n = std::min(v.size(), static_cast<std::size_t>(d.size > 0 ? d.size - 1 : 0));
        std::memcpy(d.value, v.data(), n);
        static_cast<char*>(d.value)[n] = 0;
        if (d.length) *d.length = static_cast<ub2>(n);
        break;
      }
      default: {
        // The whole buffer may be used and no terminator is added, so the length is what marks the
        // end of the data.
        std::size_t n = std::min(v.size(), static_cast<std::size_t>(d.size));
        std::memcpy(d.value, v.data(), n);
        if (d.length) *d.length = static_cast<ub2>(n);
        break;
      }
    }
  }
  if (!g_longColumn) return kSuccess;
  g_errorCode = 24345;  // the row waits for the pieces of its long column
  return kNeedData;
}

sword StmtFetch(void*, void*, ub4, ub2, ub4) {
  Clear();
  // Has to be tested before the normal path, which would advance the row while its long column is
  // still being read.
  if (g_pieceBuffer) {
    // A piece of the waiting long column.
    const Cell* cell = CellAt(g_longColumn);
    std::string text = cell && cell->has_value() ? **cell : std::string();
    if (g_pieceIndicator) *g_pieceIndicator = cell && cell->has_value() ? 0 : -1;
    // The length holds the buffer's room on the way in and the delivered bytes on the way out. A
    // text of 10 bytes read with room for 4 arrives as 4, 4 and 2; the first two calls answer
    // kNeedData and the third kSuccess.
    std::size_t n =
        std::min<std::size_t>(*g_pieceLength, text.size() - std::min(text.size(), g_longOffset));
    std::memcpy(g_pieceBuffer, text.data() + g_longOffset, n);
    *g_pieceLength = static_cast<ub4>(n);
    g_longOffset += n;
    // A buffer serves one piece. The caller sets a new one for the next, otherwise the following
    // fetch goes on to the next row.
    g_pieceBuffer = nullptr;
    if (g_longOffset < text.size()) return kNeedData;
    g_longColumn = 0;
    return kSuccess;
  }
  g->calls.push_back("OCIStmtFetch");
  // A fetch without a successful execute since the last prepare is an error, not an empty result.
  if (!g_executed) return Fail();
  return NextRow();
}

sword GetPieceInfo(void*, void*, void** handle, ub4* type, ub1* direction, ub4* iteration,
                   ub4* index, ub1* piece) {
  Clear();
  // Fails unless a fetched row has a long column still waiting.
  if (!g_longColumn) return Fail();
  // One shared handle is reused and takes the waiting column's position each time, so its contents
  // change with the next call. It is not the pointer DefineByPos gave out.
  static Handle define{kHtypeDefine, 0};
  define.position = g_longColumn;
  *handle = &define;
  *type = kHtypeDefine;
  *direction = 0;
  *iteration = 0;
  *index = 0;
  *piece = g_longOffset == 0 ? 1 : 2;
  return kSuccess;
}

sword SetPieceInfo(void*, ub4, void*, const void* buffer, ub4* length, ub1, const void* indicator,
                   ub2*) {
  // Only stores the addresses; the bytes, length and indicator are written by the next StmtFetch,
  // so all three must stay valid until then.
  g_pieceBuffer = const_cast<void*>(buffer);
  g_pieceLength = length;
  g_pieceIndicator = static_cast<sb2*>(const_cast<void*>(indicator));
  return kSuccess;
}

sword ErrorGet(void*, ub4 record, char*, sb4* code, char* text, ub4 size, ub4) {
  // At most one record exists, so a caller reading records 1, 2 and so on stops at the second.
  // Reading does not clear the error: asking for record 1 again gives the same answer.
  if (record != 1 || (g_errorCode == 0 && g_errorText.empty())) return kNoData;
  *code = g_errorCode;
  std::snprintf(text, size, "%s", g_errorText.c_str());
  return kSuccess;
}

sword Break(void*, void*) {
  g->calls.push_back("OCIBreak");
  return g->breakResult == 0 ? kSuccess : Fail();
}

sword TransCommit(void*, void*, ub4) {
  g->calls.push_back("OCITransCommit");
  return g->commitResult == 0 ? kSuccess : Fail();
}

sword TransRollback(void*, void*, ub4) {
  g->calls.push_back("OCITransRollback");
  return kSuccess;
}

}  // namespace

void InstallVirtualOci8(VirtualOci8* state, const char* name) {
  g = state;
  // Destroys the handles of an earlier installation, so pointers kept from it must not be used any
  // more.
  g_handles.clear();
  g_defines.clear();
  g_binds.clear();
  g_statement.clear();
  g_row = -1;
  g_executed = false;
  g_longColumn = 0;
  g_pieceBuffer = nullptr;
  Clear();
  using pm::platform::AsFarProc;
  pm::platform::VirtualSymbols s = {
      {"OCIAttrGet", AsFarProc(&AttrGet)},
      {"OCIAttrSet", AsFarProc(&AttrSet)},
      {"OCIBindByName", AsFarProc(&BindByName)},
      {"OCIBindByPos", AsFarProc(&BindByPos)},
      {"OCIBreak", AsFarProc(&Break)},
      {"OCIDefineByPos", AsFarProc(&DefineByPos)},
      {"OCIEnvCreate", AsFarProc(&EnvCreate)},
      {"OCIErrorGet", AsFarProc(&ErrorGet)},
      {"OCIHandleAlloc", AsFarProc(&HandleAlloc)},
      {"OCIHandleFree", AsFarProc(&HandleFree)},
      {"OCIParamGet", AsFarProc(&ParamGet)},
      {"OCIServerAttach", AsFarProc(&ServerAttach)},
      {"OCIServerDetach", AsFarProc(&ServerDetach)},
      {"OCIServerVersion", AsFarProc(&ServerVersion)},
      {"OCISessionBegin", AsFarProc(&SessionBegin)},
      {"OCISessionEnd", AsFarProc(&SessionEnd)},
      {"OCIStmtExecute", AsFarProc(&StmtExecute)},
      {"OCIStmtFetch", AsFarProc(&StmtFetch)},
      {"OCIStmtGetPieceInfo", AsFarProc(&GetPieceInfo)},
      {"OCIStmtPrepare", AsFarProc(&StmtPrepare)},
      {"OCIStmtSetPieceInfo", AsFarProc(&SetPieceInfo)},
      {"OCITransCommit", AsFarProc(&TransCommit)},
      {"OCITransRollback", AsFarProc(&TransRollback)},
  };
  // Taking an entry out of the table lets a test present a client that lacks it.
  for (const std::string& m : state->missing) s.erase(m);
  pm::platform::RegisterVirtualLibrary(name, std::move(s));
}

void RemoveVirtualOracle(const char* name) {
  pm::platform::UnregisterVirtualLibrary(name);
  // The module keeps an Oracle client loaded for good: every reference is
  // let go here, so that the next test loads afresh (or finds nothing).
  HMODULE module = ::GetModuleHandle(name);
  // GetModuleHandle adds no reference, so each successful FreeLibrary here gives back one taken
  // elsewhere. The loop ends when the call fails, and the cap stops it if the module never goes
  // away.
  for (int i = 0; module && i < 100000 && ::FreeLibrary(module); ++i) {
  }
}

}  // namespace pm::dbtest
