// The OCI 7 module of the Oracle server type: logon and cursor areas, and
// rows fetched in arrays of up to 16383 rows that every row fetch hands
// out one by one; and the oracle_ exports for host programs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/global_memory.h"
#include "repository/dbaccess/dbclient/oracle_module.h"

namespace pm::dbclient {
namespace oci7 {
// Addresses of the OCI 7 entries, filled by LookupAll. Init puts the whole struct back to nulls
// when an entry is missing, and a null orlon then makes Open refuse. Below version 7, oflng and
// the entries after it stay null, which is why Command, ReadLong and Cancel test theirs before the
// call.
struct Entries {
  orlon_t orlon = nullptr;
  oopen_t oopen = nullptr;
  oexec_t oexec = nullptr;
  ofetch_t ofetch = nullptr;
  ologof_t ologof = nullptr;
  oclose_t oclose = nullptr;
  odefin_t odefin = nullptr;
  ocom_t ocom = nullptr;
  oerhms_t oerhms = nullptr;
  olon_t olon = nullptr;
  osql3_t osql3 = nullptr;
  obndrn_t obndrn = nullptr;
  ocof_t ocof = nullptr;
  orol_t orol = nullptr;
  obndrv_t obndrv = nullptr;
  ofen_t ofen = nullptr;
  // From DBMS version 7 on.
  oflng_t oflng = nullptr;
  oparse_t oparse = nullptr;
  obreak_t obreak = nullptr;
  odescr_t odescr = nullptr;
  obndra_t obndra = nullptr;
  oexn_t oexn = nullptr;
  oexfet_t oexfet = nullptr;
};

// A column description of the call set's path.
struct Description {
  // First the size the server describes, then, once ColumnCount has chosen a define type, the size
  // of the buffer.
  int Size = 0;
  // Points into Module::columnData, which owns the memory.
  BYTE* Buffer = nullptr;
  SHORT ServerType = 0;
  SHORT DefineType = 0;
  char Name[30] = {};
  SqlIndicator Indicator = 0;  // returned length and return code of the row
};

// The arrays of a bound column beside those the slot holds.
struct BoundArrays {
  // Lengths and Codes are owned and freed by FreeBinding; Caller belongs to whoever defined the
  // column and is only written to.
  USHORT* Lengths;
  USHORT* Codes;
  SqlIndicator* Caller;
};
// The struct is kept as raw bytes in the slot's Buffer and copied in and out with memcpy, so it
// has to fit there.
static_assert(sizeof(BoundArrays) <= sizeof(AppServerParam::Buffer));

// State of one connection, made by Init and freed by Cleanup. The row buffers themselves sit in
// conn->Params, and slot 0 doubles as the bookkeeping for all columns: Number is the highest
// defined position, ArrayLink the rows in the buffer, Indicator the next row to hand out,
// NullIndicator the mark that the server has no more rows.
struct Module {
  HGLOBAL logonHandle = nullptr;
  HGLOBAL hostHandle = nullptr;
  void* logon = nullptr;
  void* host = nullptr;
  Cursor* cursor = nullptr;
  Entries e;
  // This and the next two are only stored for the oracle_ exports; no OCI call here depends on
  // them.
  LONG triggerTables = 0;
  LONG noDataFiles = 0;
  LONG noRollbackSegs = 0;
  // Kept per connection (one connection never sees another's).
  int arrayExecutions = 0;
  // DefineColumn is given the address of each Indicator in here, so the vector must not grow or
  // move while columns are defined.
  std::vector<Description> descriptions;
  // One calloc block holding the current row of all described columns; released with free, not
  // delete.
  BYTE* columnData = nullptr;
  std::vector<SHORT> arrayIndicators;
  std::vector<USHORT> arrayLengths;
  std::vector<USHORT> arrayReturnCodes;
  DWORD processedBefore = 0;  // rows processed at the last fill
  // Set by the first successful fill. Later fills then continue the result with ofen, where oexfet
  // would execute the statement again.
  bool filled = false;
};

namespace {

// Returns null for a connection that runs on OCI 8, because ModuleData then holds another type and
// the cast would be wrong.
Module* State(SqlStruct* conn) {
  return conn && !conn->UseOci8 ? static_cast<Module*>(conn->ModuleData) : nullptr;
}

// Stores the address even when it is null, so a failed lookup clears the slot.
template <typename F>
bool Lookup(HMODULE lib, const char* name, F& slot) {
  slot = reinterpret_cast<F>(::GetProcAddress(lib, name));
  return slot != nullptr;
}

// The results are joined with &=, which does not short-circuit: a miss does not stop the later
// lookups, and one miss makes the whole result false.
bool LookupAll(HMODULE lib, Entries& e, bool version7) {
  bool ok = true;
  ok &= Lookup(lib, "orlon", e.orlon);
  ok &= Lookup(lib, "oopen", e.oopen);
  ok &= Lookup(lib, "oexec", e.oexec);
  ok &= Lookup(lib, "ofetch", e.ofetch);
  ok &= Lookup(lib, "ologof", e.ologof);
  ok &= Lookup(lib, "oclose", e.oclose);
  ok &= Lookup(lib, "odefin", e.odefin);
  ok &= Lookup(lib, "ocom", e.ocom);
  ok &= Lookup(lib, "oerhms", e.oerhms);
  ok &= Lookup(lib, "olon", e.olon);
  ok &= Lookup(lib, "osql3", e.osql3);
  ok &= Lookup(lib, "obndrn", e.obndrn);
  ok &= Lookup(lib, "ocof", e.ocof);
  ok &= Lookup(lib, "orol", e.orol);
  ok &= Lookup(lib, "obndrv", e.obndrv);
  ok &= Lookup(lib, "ofen", e.ofen);
  if (version7) {
    ok &= Lookup(lib, "oflng", e.oflng);
    ok &= Lookup(lib, "oparse", e.oparse);
    ok &= Lookup(lib, "obreak", e.obreak);
    ok &= Lookup(lib, "odescr", e.odescr);
    ok &= Lookup(lib, "obndra", e.obndra);
    ok &= Lookup(lib, "oexn", e.oexn);
    ok &= Lookup(lib, "oexfet", e.oexfet);
  }
  return ok;
}

// The return code of the last call: the cursor's, or the logon area's
// before there is a cursor.
SHORT LastCode(const Module* m) {
  if (m->cursor) return m->cursor->ReturnCode;
  SHORT code = 0;
  // The return code is read from the first two bytes of the logon area; memcpy avoids a cast of
  // the raw memory.
  if (m->logon) std::memcpy(&code, m->logon, sizeof code);
  return code;
}

// Stays silent when the last code is 0. It reads the code from the cursor or the logon area, so
// callers have to report before they free either one.
void Report(SqlStruct* conn, Module* m) {
  SHORT code = LastCode(m);
  if (code == 0) return;
  char text[1024] = {};
  if (m->logon) m->e.oerhms(m->logon, code, text, 1023);
  text[1023] = 0;
  OracleReport(conn, text, code);
}

// Frees the four arrays of a slot and nulls their pointers, so a second call finds nothing to
// delete. It also copes with a slot where only some of the allocations succeeded. Value is the
// caller's memory and is left alone.
void FreeBinding(AppServerParam& p) {
  BoundArrays a{};
  std::memcpy(&a, p.Buffer, sizeof a);
  delete[] a.Lengths;
  delete[] a.Codes;
  delete[] p.IndicatorArray;
  delete[] p.DataArray;
  p.IndicatorArray = nullptr;
  p.DataArray = nullptr;
  std::memset(p.Buffer, 0, sizeof a);
}

// Frees the arrays of every bound slot and clears the bookkeeping.
void ClearBound(SqlStruct* conn) {
  if (!conn->Params) return;
  for (int i = 0; i < kParamSlots; ++i) {
    AppServerParam& p = conn->Params[i];
    if (!p.DataArray) continue;
    FreeBinding(p);
    p.Value = nullptr;
    p.Length = 0;
  }
  // Slot 0 carries the counters for the whole row set, so they are reset even if column 1 had no
  // arrays.
  AppServerParam& first = conn->Params[0];
  first.Number = 0;
  first.ArrayLink = 0;
  first.Indicator = 0;
  first.NullIndicator = 0;
}

bool SlotsHoldArrays(const SqlStruct* conn) {
  if (!conn->Params) return false;
  for (int i = 0; i < kParamSlots; ++i)
    if (conn->Params[i].DataArray) return true;
  return false;
}

// Rows processed now against those of the last fill.
void TakeRows(SqlStruct* conn, Module* m, bool end) {
  AppServerParam& first = conn->Params[0];
  // RowsProcessed counts from the start of the execution, so the size of this fill is the
  // difference from the last one. With a batch of 100 and 250 rows it reads 100, 200, 250, which
  // gives fills of 100, 100 and 50.
  DWORD processed = m->cursor->RowsProcessed;
  first.ArrayLink =
      processed >= m->processedBefore ? static_cast<LONG>(processed - m->processedBefore) : 0;
  m->processedBefore = processed;
  first.Indicator = 0;
  // The last fill can bring rows and the end of data together; the mark lets FetchRow hand out
  // those rows without asking the server again.
  if (end) first.NullIndicator = 1;
  m->filled = true;
}

// Indicator is the zero-based next row, so 50 buffered rows are used up when it reaches 50.
bool RowsWaiting(const SqlStruct* conn) {
  const AppServerParam& first = conn->Params[0];
  return first.ArrayLink > 0 && first.Indicator < first.ArrayLink;
}

// Runs the parsed statement in one of three ways: oexn when parameters were bound, oexfet when
// columns are defined for a batch, so that execution brings the first rows too, and plain oexec
// otherwise. Returns 0 or 2; running out of rows gives 2 without a report. The caller must have
// checked conn->Params.
int ExecuteCursor(SqlStruct* conn, Module* m) {
  if (!m->cursor) return 2;
  AppServerParam& first = conn->Params[0];
  int rc;
  bool ok;
  if (m->arrayExecutions != 0) {
    rc = m->e.oexn(m->cursor, m->arrayExecutions, 0);
    ok = rc == 0;
  } else if (conn->DbmsVersion > 6 && first.Number > 0 && conn->BatchSize > 1 && first.DataArray &&
             m->e.oexfet) {
    // Executing now would overwrite rows that have not been handed out yet.
    if (RowsWaiting(conn)) return 2;
    // A new execution starts the row count at zero again.
    m->processedBefore = 0;
    rc = m->e.oexfet(m->cursor, static_cast<unsigned>(conn->BatchSize), 0, 0);
    SHORT code = m->cursor->ReturnCode;
    // A null in a fetched column comes back as a return code but does not make the fill fail.
    ok = rc == 0 || code == kNullValue;
    // No more data together with processed rows means the result was smaller than the batch; it
    // counts as success, with the end mark set.
    if (ok || (code == kNoData && m->cursor->RowsProcessed > 0)) {
      TakeRows(conn, m, code == kNoData);
      ok = true;
    } else {
      first.ArrayLink = 0;
      first.Indicator = 0;
    }
  } else {
    rc = m->e.oexec(m->cursor);
    ok = rc == 0;
  }
  if (ok) return 0;
  if (m->cursor->ReturnCode != kNoData) Report(conn, m);
  return 2;
}

// Copies the next buffered row of every bound column to its caller.
void HandOutRow(SqlStruct* conn) {
  AppServerParam& first = conn->Params[0];
  const auto row = static_cast<std::size_t>(first.Indicator);
  for (int i = 0; i < first.Number && i < kParamSlots; ++i) {
    AppServerParam& p = conn->Params[i];
    if (!p.DataArray) continue;
    BoundArrays a{};
    std::memcpy(&a, p.Buffer, sizeof a);
    const auto length = static_cast<std::size_t>(p.Length);
    // Each column's array is a run of fixed-size elements: with a length of 20, row 3 starts at
    // byte 60. The full length is copied, whatever length the row returned.
    if (p.Value) std::memcpy(p.Value, p.DataArray + row * length, length);
    if (a.Caller) {
      USHORT code = a.Codes ? a.Codes[row] : 0;
      // An indicator of -1 marks a null, which the caller is told through the return code.
      if (p.IndicatorArray && p.IndicatorArray[row] == -1) code = static_cast<USHORT>(kNullValue);
      *ReturnedLengthOf(a.Caller) = a.Lengths ? a.Lengths[row] : 0;
      *ReturnCodeOf(a.Caller) = code;
    }
  }
  // Moves on only after all columns are copied, as they share this row number. Callers make sure
  // through RowsWaiting that the row exists.
  ++first.Indicator;
}

// Allocated with malloc, so the owner releases it with free. Null when memory runs out.
char* HeapText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Gathers a long column of the cursor's current row piece by piece. The length gathered so far is
// the offset of the next piece, so out has to be empty at the start. On an error it returns 2, and
// out keeps what was read before.
int ReadLong(SqlStruct* conn, Module* m, int column, std::string* out) {
  if (!m->cursor || !m->e.oflng) return 2;
  for (;;) {
    char piece[kOraclePiece + 1] = {};
    unsigned long returned = 0;
    int rc = m->e.oflng(m->cursor, column, piece, static_cast<long>(kOraclePiece), 8, &returned,
                        static_cast<long>(out->size()));
    if (rc != 0) {
      Report(conn, m);
      return 2;
    }
    if (returned == 0) return 0;
    if (returned > kOraclePiece) returned = kOraclePiece;
    piece[returned] = 0;
    // Text ends at the first zero byte, even if the piece is longer.
    std::size_t n = strnlen(piece, returned);
    // A piece that would take the text past the limit is dropped whole, and the shorter text still
    // counts as success.
    if (out->size() + n > kOracleLongLimit) return 0;
    out->append(piece, n);
    if (n == 0) return 0;
  }
}

// Takes both by reference and nulls them, so Close followed by Cleanup frees the memory once.
void FreeGlobal(HGLOBAL& handle, void*& address) {
  if (handle) {
    GlobalUnlock(handle);
    GlobalFree(handle);
  }
  handle = nullptr;
  address = nullptr;
}

}  // namespace

// Tries the client libraries in turn and keeps one that is already loaded. oci.dll is tried only
// above version 7, and only the last attempt asks for an error report, so a missing first choice
// does not disturb the user.
int Init(SqlStruct* conn) {
  conn->UseOci8 = 0;
  if (!conn->ClientLibrary && conn->DbmsVersion > 7)
    conn->ClientLibrary = LoadClientLibrary("oci.dll", LoadReport::kSilent);
  if (!conn->ClientLibrary)
    conn->ClientLibrary = LoadClientLibrary("ociw32.dll", LoadReport::kSilent);
  if (!conn->ClientLibrary)
    conn->ClientLibrary = LoadClientLibrary("ora7nt.dll", LoadReport::kAppCaption);
  if (!conn->ClientLibrary) return 2;
  auto* m = new (std::nothrow) Module();
  if (!m) return 2;
  // Stored before the lookup, so that Cleanup can free the state when Init fails below.
  conn->ModuleData = m;
  if (!LookupAll(conn->ClientLibrary, m->e, conn->DbmsVersion >= 7)) {
    m->e = Entries();
    std::string caption = ResourceText(kIdsSystemError);
    ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
    return 2;
  }
  return 0;
}

// Frees memory only and calls no OCI entry; closing the cursor and logging off is the work of
// Close, which has to come first.
int Cleanup(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m) return 0;
  if (conn->Params) ClearBound(conn);
  delete m->cursor;
  FreeGlobal(m->logonHandle, m->logon);
  FreeGlobal(m->hostHandle, m->host);
  std::free(m->columnData);
  delete m;
  conn->ModuleData = nullptr;
  return 0;
}

// Logs on and opens the one cursor that all later calls use. A connection that already has a
// cursor returns 0 unchanged.
int Open(SqlStruct* conn, const char* database, const char* user, const char* password) {
  Module* m = State(conn);
  if (!m || !m->e.orlon) return 2;
  if (m->cursor) return 0;
  std::string logonText = user ? user : "";
  if (database && *database) {
    // User "app" gives "app@prod" for both "prod" and "@prod", and plain "app" when no database is
    // named.
    if (*database != '@') logonText += '@';
    logonText += database;
  }
  // Zeroed memory matters here: if orlon was never reached, Report reads code 0 from the logon
  // area and stays silent.
  m->logonHandle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 256);
  m->hostHandle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 256);
  m->logon = m->logonHandle ? GlobalLock(m->logonHandle) : nullptr;
  m->host = m->hostHandle ? GlobalLock(m->hostHandle) : nullptr;
  if (!m->logon || !m->host ||
      m->e.orlon(m->logon, m->host, logonText.c_str(), -1, password ? password : "", -1, 0) != 0) {
    if (m->logon) Report(conn, m);
    FreeGlobal(m->logonHandle, m->logon);
    FreeGlobal(m->hostHandle, m->host);
    return 2;
  }
  m->cursor = new (std::nothrow) Cursor();
  if (!m->cursor) return 2;
  if (m->e.oopen(m->cursor, m->logon, nullptr, -1, -1, nullptr, -1) != 0) {
    // Has to come before the delete, since the error code is in the cursor.
    Report(conn, m);
    delete m->cursor;
    m->cursor = nullptr;
    return 2;
  }
  return 0;
}

int Close(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m) return 2;
  // Cursor and logon are tested apart because Open can fail with a logon but no cursor. The cursor
  // is closed first, as it works through the logon.
  if (m->cursor) {
    m->e.oclose(m->cursor);
    delete m->cursor;
    m->cursor = nullptr;
  }
  if (m->logon) {
    m->e.ologof(m->logon);
    FreeGlobal(m->logonHandle, m->logon);
    FreeGlobal(m->hostHandle, m->host);
  }
  return 0;
}

int Command(SqlStruct* conn, const char* sql) {
  Module* m = State(conn);
  if (!m || !m->cursor || !sql) return 2;
  // Forgets the parameters of the previous statement; otherwise ExecuteCursor would take the oexn
  // path for this one.
  m->arrayExecutions = 0;
  int rc = m->e.oparse ? m->e.oparse(m->cursor, sql, -1, 0, 2) : m->e.osql3(m->cursor, sql, -1);
  if (rc != 0) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

int Exec(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m || !m->cursor || !conn->Params) return 2;
  return ExecuteCursor(conn, m);
}

// Hands out one row and goes to the server only when the buffer is empty. Returns 0 with the row
// copied to the callers' variables, or 2 at the end of data or on an error. Either end frees all
// column arrays, so the columns must be defined again before another fetch.
int FetchRow(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m || !m->cursor || !conn->Params) return 2;
  AppServerParam& first = conn->Params[0];
  // Needs column 1 defined, as its slot carries the counters.
  if (first.Number == 0 || !first.DataArray) return 2;
  bool ok = true;
  // The server has already said there is no more, so only the remaining buffered rows count.
  if (first.NullIndicator) {
    ok = RowsWaiting(conn);
  } else if (!RowsWaiting(conn)) {
    int rc;
    if (conn->BatchSize < 2) {
      rc = m->e.ofetch(m->cursor);
    } else if (m->filled) {
      // Continues the open result with the next batch.
      rc = m->e.ofen(m->cursor, conn->BatchSize);
    } else if (conn->DbmsVersion < 7 || !m->e.oexfet) {
      rc = m->e.ofetch(m->cursor);
    } else {
      // oexfet executes the statement, so the count starts over.
      m->processedBefore = 0;
      rc = m->e.oexfet(m->cursor, static_cast<unsigned>(conn->BatchSize), 0, 0);
    }
    SHORT code = m->cursor->ReturnCode;
    ok = rc == 0 || code == kNullValue;
    if (!ok && code != kNoData && !conn->IsAppServer) Report(conn, m);
    // Compared before TakeRows moves processedBefore. With 250 rows seen so far, no more data at a
    // count of 250 is the plain end, while 270 means 20 last rows to hand out.
    const bool newRows = m->cursor->RowsProcessed > m->processedBefore;
    if (ok || (code == kNoData && newRows)) {
      TakeRows(conn, m, code == kNoData);
      ok = RowsWaiting(conn);
    } else {
      ok = false;
    }
  }
  if (ok) {
    HandOutRow(conn);
    return 0;
  }
  ClearBound(conn);
  m->filled = false;
  m->processedBefore = 0;
  return 2;
}

// Drops the buffered rows and, outside a transaction, commits what the statement did. Inside one,
// the commit is left to Transact.
int CommandEnd(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m || !m->cursor) return 2;
  if (SlotsHoldArrays(conn)) ClearBound(conn);
  m->filled = false;
  m->processedBefore = 0;
  if (!conn->InTransaction && m->e.ocom(m->logon) != 0) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

// Binds by name where the item has one, else by position, and stops at the first failure. It
// leaves arrayExecutions alone, so the statement does not run through oexn. The library holds the
// addresses of the values, which must stay valid until execution.
int Params(SqlStruct* conn, const OracleParamItem* items, int count) {
  Module* m = State(conn);
  if (!m || !m->cursor) return 2;
  for (int i = 0; i < count; ++i) {
    const OracleParamItem& item = items[i];
    int rc = item.Name ? m->e.obndrv(m->cursor, item.Name, -1, item.Value, item.Length, item.Type,
                                     -1, nullptr, nullptr, -1, -1)
                       : m->e.obndrn(m->cursor, item.Position, item.Value, item.Length, item.Type,
                                     -1, nullptr, nullptr, -1, -1);
    if (rc != 0) {
      Report(conn, m);
      return 2;
    }
  }
  return 0;
}

// Gives a column its own arrays and registers them with the cursor. HandOutRow later copies single
// rows from them to variable and indicator, so both must outlive the fetches.
int DefineColumn(SqlStruct* conn, int position, void* variable, int elementLength, int type,
                 SqlIndicator* indicator) {
  Module* m = State(conn);
  if (!m || !m->cursor || !conn->Params) return 2;
  if (position < 1 || position > kOracleColumns || elementLength < 0)
    return OracleRefuseTooMany(conn);
  AppServerParam& first = conn->Params[0];
  // The first column of a new set starts from the full batch. From here BatchSize can only shrink,
  // so arrays of earlier columns are never shorter than the batch finally fetched.
  if (first.Number == 0) {
    conn->BatchSize = static_cast<SHORT>(kFetchArray);
    first.ArrayLink = 0;
    first.Indicator = 0;
    first.NullIndicator = 0;
    m->filled = false;
    m->processedBefore = 0;
  }
  // Long columns are read from the cursor's current row by ReadLong, so the cursor must not run
  // ahead of the row handed out.
  if (type == 8) conn->BatchSize = 1;
  const int counted = std::max(elementLength, 2);
  // Keeps one column's array within 32767 bytes: elements of 200 bytes allow 163 rows. Lengths 0
  // and 1 count as 2, which gives the upper limit of 16383 rows.
  if (static_cast<long>(counted) * conn->BatchSize > 32767)
    conn->BatchSize = static_cast<SHORT>(elementLength < 3 ? 32767 / 2 : 32767 / elementLength);
  // An element longer than 32767 bytes divides to zero rows and is refused.
  if (conn->BatchSize <= 0) return 2;
  AppServerParam& p = conn->Params[position - 1];
  if (p.DataArray) FreeBinding(p);
  const auto rows = static_cast<std::size_t>(conn->BatchSize);
  p.Value = variable;
  p.Length = elementLength;
  p.DataArray = new (std::nothrow)
      BYTE[std::max<std::size_t>(rows * static_cast<std::size_t>(elementLength), 1)]();
  p.IndicatorArray = new (std::nothrow) SHORT[rows]();
  BoundArrays a{new (std::nothrow) USHORT[rows](), new (std::nothrow) USHORT[rows](), indicator};
  // Stored before the check below, so that FreeBinding finds whichever arrays were allocated.
  std::memcpy(p.Buffer, &a, sizeof a);
  if (indicator) *indicator = 0;
  if (!p.DataArray || !p.IndicatorArray || !a.Lengths || !a.Codes) {
    FreeBinding(p);
    return 2;
  }
  if (m->e.odefin(m->cursor, position, p.DataArray, elementLength, type, -1, p.IndicatorArray,
                  nullptr, -1, -1, a.Lengths, a.Codes) != 0) {
    Report(conn, m);
    return 2;
  }
  // Columns may be defined in any order; the highest position bounds the loop in HandOutRow.
  if (first.Number < position) first.Number = static_cast<SHORT>(position);
  return 0;
}

// The caller gets the text gathered so far even when the return is 2, and frees it with free.
// Without a text pointer the copy is released here.
int RetrieveText(SqlStruct* conn, int column, char** text) {
  Module* m = State(conn);
  if (!m) return 2;
  std::string gathered;
  int rc = ReadLong(conn, m, column, &gathered);
  char* copy = HeapText(gathered);
  if (text)
    *text = copy;
  else
    std::free(copy);
  return rc;
}

int BindParam(SqlStruct* conn, int position, void* value, LONG length, int type) {
  Module* m = State(conn);
  if (!m || !m->cursor || !conn->Params) return 2;
  if (position < 1 || position > kOracleColumns) return OracleRefuseTooMany(conn);
  // One execution through oexn, which also keeps ExecuteCursor away from the batch fetch.
  m->arrayExecutions = 1;
  AppServerParam& slot = conn->Params[position - 1];
  // For binary data the slot knows the real length and overrides both the length and the type
  // passed in.
  if (slot.Flags & kParamBinary) {
    length = slot.Length;
    type = 23;
  }
  // The slot's NullIndicator is bound by address, so its value at execution decides whether the
  // parameter is null.
  if (m->e.obndrn(m->cursor, position, value, length, type, -1, &slot.NullIndicator, nullptr, -1,
                  -1) != 0) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

// Binds a whole array to one placeholder, whose name is built from prefix and position: "p" and 3
// give ":p3", no prefix gives ":3". The last call's count decides how many executions oexn makes,
// so all arrays of a statement need the same count.
int BindArray(SqlStruct* conn, void* data, int position, int elementSize, DWORD flags, int count,
              SHORT* indicators, USHORT* lengths, const char* prefix) {
  Module* m = State(conn);
  if (!m || !m->cursor || count < 0) return 2;
  if (position < 1 || position > kOracleColumns) return OracleRefuseTooMany(conn);
  char name[64];
  std::snprintf(name, sizeof name, ":%s%u", prefix ? prefix : "", static_cast<unsigned>(position));
  const auto n = static_cast<std::size_t>(count);
  if (m->arrayIndicators.size() < n) m->arrayIndicators.resize(n);
  if (!indicators) {
    // All zeros say that no element is null.
    std::fill(m->arrayIndicators.begin(), m->arrayIndicators.end(), 0);
    indicators = m->arrayIndicators.data();
  }
  m->arrayExecutions = count;
  const short type = OracleArrayType(flags);
  int rc;
  if (lengths) {
    if (m->arrayReturnCodes.size() < n) m->arrayReturnCodes.resize(n);
    std::fill(m->arrayReturnCodes.begin(), m->arrayReturnCodes.end(), 0);
    unsigned current = static_cast<unsigned>(m->arrayExecutions);
    rc = m->e.obndra(m->cursor, name, -1, data, elementSize, type, -1, indicators, lengths,
                     m->arrayReturnCodes.data(), static_cast<unsigned>(count + 10), &current,
                     nullptr, -1, -1);
  } else {
    // Without lengths, every element is bound with the full elementSize.
    rc = m->e.obndrv(m->cursor, name, -1, data, elementSize, type, -1, indicators, nullptr, -1, -1);
  }
  if (rc != 0) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

int Begin(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m || !m->logon) return 2;
  // Turns off the auto-commit; Oracle itself opens a transaction with the first change, so there
  // is no start call.
  if (m->e.ocof(m->logon) != 0) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

int Transact(SqlStruct* conn, int rollback) {
  Module* m = State(conn);
  if (!m || !m->logon) return 2;
  if ((rollback ? m->e.orol(m->logon) : m->e.ocom(m->logon)) != 0) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

// Tells only whether Open left a cursor; the server is not asked.
int IsConnected(SqlStruct* conn) {
  Module* m = State(conn);
  return m && m->cursor ? 1 : 0;
}

// Returns 2 once obreak has succeeded and 0 in the other cases, unlike the 0 for success elsewhere
// here. Buffered rows are dropped whether or not the break worked.
int Cancel(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m || !m->cursor || !m->e.obreak) return 0;
  const bool broke = m->e.obreak(m->logon) == 0;
  if (conn->Params) {
    ClearBound(conn);
    m->filled = false;
    m->processedBefore = 0;
  }
  return broke ? 2 : 0;
}

// Slots defined by ColumnCount hold addresses in columnData and in the descriptions, so the
// columns must be defined anew before another fetch.
int ResetColumns(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m) return 0;
  m->descriptions.clear();
  std::free(m->columnData);
  m->columnData = nullptr;
  m->arrayIndicators.clear();
  m->arrayLengths.clear();
  m->arrayReturnCodes.clear();
  return 0;
}

// Describes the parsed statement, gives each column a buffer, defines it and executes. The first
// batch may then already be waiting for FetchRow. Returns 0 on any failure, and also for a
// statement without a select list, which is executed all the same.
int ColumnCount(SqlStruct* conn) {
  Module* m = State(conn);
  if (!m || !m->cursor || !m->e.odescr || !conn->Params) return 0;
  m->descriptions.assign(kOracleColumns, Description());
  int count = 0;
  // Asks for one position more than allowed, only to notice a statement with too many columns.
  for (int position = 1; position <= kOracleColumns + 1; ++position) {
    int size = 0, nameLength = 29, displaySize = 0;
    SHORT type = 0;
    char name[64] = {};
    if (m->e.odescr(m->cursor, position, &size, &type, name, &nameLength, &displaySize, nullptr,
                    nullptr, nullptr) != 0) {
      SHORT code = m->cursor->ReturnCode;
      // Running past the last column is the normal end of the loop, not an error.
      if (code != 0 && code != kNotInSelectList) Report(conn, m);
      break;
    }
    if (position > kOracleColumns) {
      // More columns than the descriptions hold: the statement is refused.
      m->descriptions.clear();
      OracleRefuseTooMany(conn);
      return 0;
    }
    Description& d = m->descriptions[static_cast<std::size_t>(position - 1)];
    nameLength = std::clamp(nameLength, 0, 29);
    std::memcpy(d.Name, name, static_cast<std::size_t>(nameLength));
    d.Name[nameLength] = 0;
    d.ServerType = type;
    d.Size = size;
    ++count;
  }
  // Cut to the real count before addresses of the elements are taken below.
  m->descriptions.resize(static_cast<std::size_t>(count));
  std::size_t total = 0;
  for (Description& d : m->descriptions) {
    short defineType = 5;
    LONG size = 0;
    OracleDefineOf(d.ServerType, d.Size, &defineType, &size);
    d.DefineType = defineType;
    d.Size = static_cast<int>(size);
    total += static_cast<std::size_t>(size) + 2;
  }
  std::free(m->columnData);
  m->columnData = static_cast<BYTE*>(std::calloc(total ? total : 1, 1));
  if (!m->columnData) return 0;
  BYTE* at = m->columnData;
  for (std::size_t i = 0; i < m->descriptions.size(); ++i) {
    Description& d = m->descriptions[i];
    d.Buffer = at;
    // One spare byte follows each column and stays zero from calloc, which ends a full-length
    // text. Sizes 4 and 10 start at 0 and 5 and use 16 of the 18 bytes allocated.
    at += d.Size + 1;
    if (DefineColumn(conn, static_cast<int>(i + 1), d.Buffer, d.Size, d.DefineType, &d.Indicator) !=
        0)
      return 0;
  }
  if (ExecuteCursor(conn, m) != 0) return 0;
  return count;
}

// Columns count from 1 here and in ColumnName, but from 0 in GetRtmVal. -1 means no such column.
int ColumnType(SqlStruct* conn, int column) {
  Module* m = State(conn);
  if (!m || column < 1 || column > static_cast<int>(m->descriptions.size())) return -1;
  return OracleColumnType(m->descriptions[static_cast<std::size_t>(column - 1)].DefineType);
}

// The name lives in the descriptions and is valid until ColumnCount or ResetColumns runs again.
const char* ColumnName(SqlStruct* conn, int column) {
  Module* m = State(conn);
  if (!m || column < 1 || column > static_cast<int>(m->descriptions.size())) return nullptr;
  return m->descriptions[static_cast<std::size_t>(column - 1)].Name;
}

// Stores one value of the row last handed out into a table cell, converted by define type. A null
// column first gets an empty or zero value and is then marked null; an unlisted type stores
// nothing.
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) {
  Module* m = State(conn);
  if (!m || column < 0 || column >= static_cast<int>(m->descriptions.size())) return 2;
  Description& d = m->descriptions[static_cast<std::size_t>(column)];
  const bool isNull = OracleNull(d.Indicator);
  switch (d.DefineType) {
    case 3: {
      LONG value = 0;
      if (!isNull) std::memcpy(&value, d.Buffer, sizeof value);
      OracleStore(table, row, column, RTM_COL_LONG, RtmValue::Number(value));
      break;
    }
    case 5: {
      if (d.Size == 0) break;
      std::string text;
      if (!isNull)
        text.assign(
            reinterpret_cast<const char*>(d.Buffer),
            strnlen(reinterpret_cast<const char*>(d.Buffer), static_cast<std::size_t>(d.Size)));
      std::size_t end = text.find_last_not_of(' ');
      // Cuts trailing blanks: "AB  " becomes "AB", and a text of blanks only becomes empty.
      text.erase(end == std::string::npos ? 0 : end + 1);
      OracleStore(table, row, column, RTM_COL_STRING, RtmValue::Text(text.c_str()));
      break;
    }
    case 8: {
      std::string text;
      // Read from the server at this moment, so it has to happen before the next FetchRow.
      // ReadLong counts columns from 1.
      if (!isNull) ReadLong(conn, m, column + 1, &text);
      OracleStore(table, row, column, RTM_COL_STRING, RtmValue::Text(text.c_str()));
      break;
    }
    case 12: {
      pm::platform::CalendarTime t;
      if (!isNull) OracleDateToCalendar(d.Buffer, &t);
      RtmTime cell;
      // A byte copy, which relies on CalendarTime and RtmTime having the same layout.
      std::memcpy(static_cast<void*>(&cell), &t, sizeof cell);
      OracleStoreSized(table, row, column, RTM_COL_TIME, RtmValue::Time(&cell), sizeof cell);
      break;
    }
    case 23: {
      // At least 4 bytes, so there is a valid address to pass even for size 0.
      std::vector<BYTE> zero(static_cast<std::size_t>(std::max(d.Size, 4)), 0);
      const BYTE* bytes = isNull || d.Size == 0 ? zero.data() : d.Buffer;
      OracleStoreSized(table, row, column, RTM_COL_BYTES,
                       RtmValue::Bytes(bytes, static_cast<DWORD>(d.Size)),
                       static_cast<DWORD>(d.Size));
      break;
    }
    default:
      break;
  }
  if (isNull) rtm_set_null(table, row, column);
  return 0;
}

}  // namespace oci7
}  // namespace pm::dbclient

namespace {
// The exports accept any connection, so the server type is checked as well before ModuleData is
// cast.
pm::dbclient::oci7::Module* Oci7Of(HSQL conn) {
  return conn && conn->ServerType == 13 && !conn->UseOci8
             ? static_cast<pm::dbclient::oci7::Module*>(conn->ModuleData)
             : nullptr;
}
}  // namespace

extern "C" {

// The getters return 0 for a connection that is not on OCI 7, which looks the same as a stored 0.
LONG oracle_get_no_rollback_segs_priv(HSQL conn) {
  auto* m = Oci7Of(conn);
  return m ? m->noRollbackSegs : 0;
}
LONG oracle_get_no_data_files_priv(HSQL conn) {
  auto* m = Oci7Of(conn);
  return m ? m->noDataFiles : 0;
}
LONG oracle_has_trigger_tables(HSQL conn) {
  auto* m = Oci7Of(conn);
  return m ? m->triggerTables : 0;
}
// The setters do nothing for such a connection. Values last as long as the module state, so
// Cleanup loses them.
void oracle_set_no_rollback_segs_priv(HSQL conn, LONG value) {
  if (auto* m = Oci7Of(conn)) m->noRollbackSegs = value;
}
void oracle_set_no_data_files_priv(HSQL conn, LONG value) {
  if (auto* m = Oci7Of(conn)) m->noDataFiles = value;
}
void oracle_set_trigger_tables(HSQL conn, LONG value) {
  if (auto* m = Oci7Of(conn)) m->triggerTables = value;
}

}  // extern "C"
