// The stored-procedure gate: every call the layer makes to a procedure of
// the repository schema, in its two forms (argument descriptors and a
// result table of arguments), with the per-DBMS name, transaction, array
// and output rules, the trace and timing texts, and one logged message for
// any failure.
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/calendar.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/sys_row_maps.h"

namespace {

using pm::repocore::ServerCallParam;

// The low byte of an argument's kind gives the value's type, and the higher bits are flags. Any of
// bits 15 to 31 marks an output: 0xFFFF8001 is an output number, 0x1 an input.
constexpr DWORD kOutputBits = 0xFFFF8000u;
// 0x1000 marks the argument holding the row count, 0x2000 an output array of that many elements.
// Outside array mode both are stripped from what the connection gets, yet the gate still acts on
// them itself.
constexpr DWORD kArrayBits = 0x3000u;

bool IsOutput(DWORD flags) { return (flags & kOutputBits) != 0; }

// The sign is kept, so a one-byte 0xFF reads as -1. A size other than 1 or 2 reads four bytes,
// which the buffer must then hold.
LONG ReadSigned(const void* value, int size) {
  if (value == nullptr) return 0;
  switch (size) {
    case 1:
      return *static_cast<const signed char*>(value);
    case 2: {
      SHORT v;
      std::memcpy(&v, value, 2);
      return v;
    }
    default: {
      std::int32_t v;
      std::memcpy(&v, value, 4);
      return v;
    }
  }
}

void StoreNumber(void* target, int size, LONG value) {
  if (target == nullptr) return;
  if (size == 1) {
    *static_cast<signed char*>(target) = static_cast<signed char>(value);
  } else if (size == 2) {
    const SHORT v = static_cast<SHORT>(value);
    std::memcpy(target, &v, 2);
  } else {
    const std::int32_t v = value;
    std::memcpy(target, &v, 4);
  }
}

// A procedure name as the gate accepts it: an identifier, optionally after
// one schema part ("schema.name").
bool IsProcedureName(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  const char* dot = std::strchr(name, '.');
  if (dot == nullptr) return pm::dbclient::IsPlainIdentifier(name);
  if (std::strchr(dot + 1, '.') != nullptr) return false;
  return pm::dbclient::IsPlainIdentifier(std::string(name, dot).c_str()) &&
         pm::dbclient::IsPlainIdentifier(dot + 1);
}

void LogFailure(const char* procedure) {
  (new CMessage(kIdsStoredProcedureFailed, kTvrProcedureFailed, kSeverityError,
                procedure != nullptr ? procedure : ""))
      ->Log();
}

// The value of an argument in the trace text.
std::string TraceValue(const ServerCallParam& p) {
  if (p.address == nullptr) return "NULL";
  const DWORD type = static_cast<DWORD>(p.kind) & 0xFF;
  if (type == 0x1) return std::to_string(ReadSigned(p.address, p.length));
  // Text is read up to its terminator, not by p.length, so a text argument must be terminated even
  // though its length travels with it.
  if (type == 0x2 || type == 0x20)
    return "\"" + std::string(static_cast<const char*>(p.address)) + "\"";
  return "?";
}

// The value of an argument in the timing text.
std::string TimingValue(const ServerCallParam& p) {
  if (p.address == nullptr) return "NULL";
  switch (static_cast<DWORD>(p.kind) & 0xFF) {
    case 1:
      return std::to_string(ReadSigned(p.address, p.length));
    case 2:
      return static_cast<const char*>(p.address);
    case 4: {
      std::tm t{};
      // The 36 bytes are the nine int fields of a tm; where the platform's tm is longer, its other
      // fields stay zero.
      std::memcpy(&t, p.address, 36);
      char buffer[64] = {};
      if (std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &t) == 0) return "?";
      return buffer;
    }
    default: {
      DWORD v = 0;
      std::memcpy(&v, p.address, p.length >= 4 ? 4 : static_cast<std::size_t>(p.length));
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "0x%lx", static_cast<unsigned long>(v));
      return buffer;
    }
  }
}

// Informix: output k from column k of the result table's first row.
void CopyFromTable(HRTM table, int column, const ServerCallParam& p, WORD dbms) {
  if (p.address == nullptr) return;
  const std::size_t size = p.length > 0 ? static_cast<std::size_t>(p.length) : 0;
  const HRTMROW row = rtm_get_nrows(table) > 0 ? rtm_nth_row(table, 0) : 0;
  // No row, too few columns or a null value all give a target of zero bytes, so the caller reads 0
  // or an empty text and not what the buffer held before.
  if (row == 0 || column >= rtm_get_ncols(table) || rtm_is_null(column, row)) {
    std::memset(p.address, 0, size);
    return;
  }
  const int type = rtm_col_type(table, column);
  const RtmValue v = rtm_row_val(column, row);
  const DWORD kind = static_cast<DWORD>(p.kind) & 0xFF;
  if (kind == 0x1) {
    const LONG n = type == RTM_COL_STRING ? std::atol(v.AsText()) : v.AsLong();
    StoreNumber(p.address, p.length, n);
  } else if (kind == 0x2 || kind == 0x20) {
    const char* text = type == RTM_COL_STRING ? v.AsText() : "";
    // One byte is kept for the terminator: with a length of 4, "abcdef" is stored as "abc" and a
    // zero. A column that is not text gives an empty string.
    const std::size_t n = std::min(std::strlen(text), size > 0 ? size - 1 : 0);
    std::memcpy(p.address, text, n);
    if (size > 0) static_cast<char*>(p.address)[n] = '\0';
  } else if ((kind == 0x4 || kind == 0x10) && type == RTM_COL_TIME && v.ptr != nullptr) {
    std::memcpy(p.address, v.ptr, std::min<std::size_t>(36, size));
  } else if (kind == 0x8 && type == RTM_COL_BYTES && v.ptr != nullptr) {
    std::memset(p.address, 0, size);
    std::memcpy(p.address, v.ptr, std::min<std::size_t>(v.low, size));
  } else if (kind == 0x40 && type == RTM_COL_STRING) {
    QNOLongId id;
    id.ConvertFromStorageFormat(dbms, v.AsText());
    std::memset(p.address, 0, size);
    id.GetValue(static_cast<BYTE*>(p.address));
  } else {
    std::memset(p.address, 0, size);
  }
}

// Spreads the one value an output received over the whole array. Numbers count up from it and
// other kinds are copied unchanged: 100 with a count of 3 gives 100, 101, 102. The target must
// hold count times p.length bytes; a count of 0 or 1 changes nothing.
void Replicate(const ServerCallParam& p, LONG count) {
  if (p.address == nullptr || p.length <= 0) return;
  auto* base = static_cast<BYTE*>(p.address);
  const bool number = (static_cast<DWORD>(p.kind) & 0xFF) == 0x1;
  const LONG first = number ? ReadSigned(base, p.length) : 0;
  for (LONG i = 1; i < count; ++i) {
    BYTE* element = base + static_cast<std::size_t>(i) * static_cast<std::size_t>(p.length);
    if (number) {
      StoreNumber(element, p.length, first + i);
    } else {
      std::memcpy(element, base, static_cast<std::size_t>(p.length));
    }
  }
}

struct CallShape {
  CQNServerProc* conn = nullptr;
  WORD format = 0;
  WORD dbms = 0;
  bool arrayMode = false;
  std::string callName;
};

CallShape ShapeOf(CQNServerProc* conn, const char* procedure, bool alwaysPackage) {
  CallShape shape;
  shape.conn = conn;
  shape.format = static_cast<WORD>(conn->GetDbmsFrmt());
  shape.dbms = static_cast<WORD>(conn->GetDbmsType());
  std::string name = procedure;
  if (shape.dbms == kDbmsInformix) {
    char buffer[64] = {};
    name = ShortenName(procedure, buffer, 18, '_', 2);
  }
  const char* package = conn->PackageName(procedure);
  const std::string prefix = package != nullptr ? package : "";
  // Array mode needs both a package for this procedure and a connection that has not turned arrays
  // off. The prefix is joined with nothing in between, so it must bring its own separator: "pkg."
  // and "qn_X" make "pkg.qn_X".
  shape.arrayMode = !prefix.empty() && conn->IsNotUsingArrays() == 0;
  // GateCall takes the packaged name only in array mode, GateCallTable whenever there is a
  // package. Without one the prefix is empty and the name stands alone.
  shape.callName = shape.arrayMode || alwaysPackage ? prefix + name : name;
  return shape;
}

// Drains the results, copies the outputs and ends
// the call. Answers 0, or nonzero for a failure.
TVRRC Drain(const CallShape& s, std::vector<ServerCallParam>& params, LONG rows,
            const std::function<void(int)>& afterOutput) {
  CQNServerProc* conn = s.conn;
  // In this case GetResults is not called: rc stays 0, the outputs are read at once, and the test
  // for format 19 at the bottom of the loop ends it after one pass.
  const bool odbcOther = s.format == 19 && s.dbms != kDbmsInformix;
  const bool oracleArrays = s.dbms == kDbmsOracle && s.arrayMode;
  TVRRC rc = 0;
  while (rc == 0 || rc == kTvrNoRows) {
    if (!odbcOther) {
      rc = conn->GetResults();
      // A result without rows is passed over and the next one asked for. Other nonzero codes leave
      // the loop, among them kTvrNoMore, the ordinary end, which becomes 0 afterwards.
      if (rc == kTvrNoRows) continue;
      if (rc != 0) break;
    }
    if (s.format != 19) conn->RowBind(static_cast<int>(params.size()));
    // Leaves with rc still 0; it is the same test after CallEnd that turns the error into
    // kTvrProcedureFailed.
    if (CQNServerProc::m_nLastServerError != 0) break;
    if (s.format != 19) {
      while (conn->FetchRow() == 0) {
      }
    }
    HRTM table = 0;
    if (s.dbms == kDbmsInformix) {
      conn->CallRetrieveRTM(&table, s.callName.c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                            nullptr, nullptr, 0);
    }
    int k = 0;
    for (std::size_t i = 0; i < params.size(); ++i) {
      ServerCallParam& p = params[i];
      const DWORD flags = static_cast<DWORD>(p.kind);
      if (!IsOutput(flags)) continue;
      if (s.dbms == kDbmsInformix && table != 0) {
        CopyFromTable(table, k, p, s.dbms);
      } else {
        // Format 19 addresses an output by its place among all arguments, other formats by its
        // place among the outputs. In qn_Object_New the outputs are arguments 6 and 7, counted
        // from 0: format 19 asks for 6 and 7, the others for 0 and 1.
        const int position = s.format == 19 ? static_cast<int>(i) : k;
        const DWORD sent = s.arrayMode ? flags : (flags & ~kArrayBits);
        if (conn->CallRetrieveValue(position, sent, p.address, p.length) != 0) {
          if (table != 0) rtm_delete(table);
          return kTvrProcedureFailed;
        }
      }
      // This tests the caller's flags, not the stripped ones, so an array output is filled even
      // when the call was sent without array bits. In Oracle array mode the filling is left out.
      if ((flags & 0x2000u) != 0 && rows != 0 && !oracleArrays) Replicate(p, rows);
      if (afterOutput) afterOutput(static_cast<int>(i));
      ++k;
    }
    if (table != 0) rtm_delete(table);
    if (s.dbms == kDbmsOracle && rc == kTvrNoMore) break;
    if (s.format == 19) break;
  }
  if (rc == kTvrNoMore) rc = 0;
  if (s.dbms != kDbmsSybase) conn->FlushResults();
  if (rc != 0) return rc;
  conn->CallEnd();
  if (CQNServerProc::m_nLastServerError != 0) return kTvrProcedureFailed;
  return 0;
}

// Binds each argument of the call to the connection and answers the array
// row count N.
LONG Bind(const CallShape& s, std::vector<ServerCallParam>& params) {
  LONG rows = 0;
  const bool oracleArrays = s.dbms == kDbmsOracle && s.arrayMode;
  for (std::size_t i = 0; i < params.size(); ++i) {
    ServerCallParam& p = params[i];
    DWORD flags = static_cast<DWORD>(p.kind);
    // The whole value is compared, so only an input long id without further flags is looked at. An
    // id of zeros goes out with bit 0x200 added, while p.kind stays as it was. kBufferBytes bytes
    // are read whatever p.length says.
    if (flags == 0x40 && p.address != nullptr) {
      const auto* bytes = static_cast<const BYTE*>(p.address);
      bool zero = true;
      for (int b = 0; b < QNOLongId::kBufferBytes && zero; ++b) zero = bytes[b] == 0;
      if (zero) flags = 0x240;
    }
    if (!s.arrayMode) flags &= ~kArrayBits;
    s.conn->CallSetParam(static_cast<int>(i), flags, p.address, p.length);
    // The first nonzero count wins. In Oracle array mode the count stays 0; elsewhere a count of 0
    // keeps Drain from replicating.
    if ((static_cast<DWORD>(p.kind) & 0x1000u) != 0 && rows == 0 && !oracleArrays)
      rows = ReadSigned(p.address, p.length);
  }
  return rows;
}

// The DBMSs on which the gate itself ends a transaction it started. Informix needs an explicit
// BeginTransaction for that; Oracle opens one by itself with the first change.
bool OracleOrInformix(WORD dbms) { return dbms == kDbmsOracle || dbms == kDbmsInformix; }

void EndOfCall(CQNTimer* timer) {
  CQNObject::m_QueryServer = nullptr;
  if (CQNServerProc* current = CQNObject::m_CurrentServer) current->ResetColmCount();
  if (timer != nullptr) timer->Stop();
}

}  // namespace

namespace pm::repocore {

namespace {
// Set by the message handler while a call runs; read when the call fails.
bool g_rightsRefused = false;
}  // namespace

// This only sets the flag, so a later text in the same call cannot take a refusal back. GateCall
// clears it before and after its own call, and the match ignores case.
void NoteServerRefusalText(const char* text) {
  if (text == nullptr) return;
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("qnrightsrefused") != std::string::npos) g_rightsRefused = true;
}

// The buffers that params points to receive the outputs and must stay in place until this returns.
// Whatever goes wrong, the caller gets one of two codes: kTvrPermissionRefused if a refusal text
// was noted during the call, else kTvrProcedureFailed.
TVRRC GateCall(const char* procedure, std::vector<ServerCallParam>& params) {
  // A lost connection answers nothing: the call is not sent (the loss was
  // said once, and a failure the call met there would be told as its own).
  if (ConnectionLost()) return kTvrProcedureFailed;
  CQNTimer timer(1, 10);
  CQNServerProc* conn = CQNObject::GetServerProc();
  if (conn == nullptr || !IsProcedureName(procedure)) {
    LogFailure(procedure);
    EndOfCall(&timer);
    return kTvrProcedureFailed;
  }
  const CallShape s = ShapeOf(conn, procedure, false);
  conn->ResetColmCount();
  // Drain judges the call by this shared value, so an error left by an earlier call has to be
  // cleared first.
  CQNServerProc::m_nLastServerError = 0;
  // Must be read before BeginTransaction, or the gate's own transaction would look like the
  // caller's. One that the caller opened is neither committed nor rolled back here.
  const bool ownTransaction = conn->isTransaction() == 0;
  if (s.dbms == kDbmsInformix && ownTransaction) conn->BeginTransaction();
  g_rightsRefused = false;
  TVRRC rc = conn->CallInit(s.callName.c_str());
  bool started = rc == 0;
  LONG rows = 0;
  if (rc == 0) {
    rows = Bind(s, params);
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    if (repository != nullptr && repository->IsFastLibraryCreates()) {
      std::string trace = std::string(procedure) + "(";
      for (std::size_t i = 0; i < params.size(); ++i)
        trace += (i > 0 ? ", " : "") + TraceValue(params[i]);
      trace += ")";
      CMessage status("%s", 0, 0, trace.c_str());
    }
    rc = conn->CallExecute();
  }
  if (rc == 0) {
    rc = Drain(s, params, rows, nullptr);
    started = false;  // Drain ended the call when it got that far
  }
  if (rc == 0) {
    if (ownTransaction && OracleOrInformix(s.dbms)) conn->Commit();
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    if (repository != nullptr && repository->IsTiming()) {
      std::string text = s.callName;
      for (std::size_t i = 0; i < params.size(); ++i)
        text += (i == 0 ? " " : ",") + TimingValue(params[i]);
      if (text.size() > 230) text.resize(230);
      repository->ShowTiming(timer, nullptr, text.c_str(), 0, 0, 1);
    }
  } else {
    rc = g_rightsRefused ? kTvrPermissionRefused : kTvrProcedureFailed;
    if (started) conn->CallEnd();
    if (ownTransaction && OracleOrInformix(s.dbms)) conn->Rollback();
    LogFailure(procedure);
  }
  g_rightsRefused = false;
  EndOfCall(&timer);
  return rc;
}

// Each row of the table is one argument, in call order, and outputs are written back into their
// own row. A zero handle means a call without arguments. The table is checked before
// BeginTransaction and CallInit, so a refused one leaves nothing to undo. Every failure answers
// kTvrProcedureFailed.
TVRRC GateCallTable(const char* procedure, HRTM arguments) {
  if (ConnectionLost()) return kTvrProcedureFailed;
  CQNServerProc* conn = CQNObject::GetServerProc();
  if (conn == nullptr || !IsProcedureName(procedure)) {
    LogFailure(procedure);
    EndOfCall(nullptr);
    return kTvrProcedureFailed;
  }
  const CallShape s = ShapeOf(conn, procedure, true);
  const DWORD count = arguments != 0 ? rtm_get_nrows(arguments) : 0;
  const int flagsCol = arguments != 0 ? OptionalColumn(arguments, "Flags") : -1;
  const int typeCol = arguments != 0 ? OptionalColumn(arguments, "Type") : -1;
  const int returnCol = arguments != 0 ? OptionalColumn(arguments, "Is Return") : -1;
  const int stringsCol = arguments != 0 ? OptionalColumn(arguments, "Strings") : -1;
  const int numbersCol = arguments != 0 ? OptionalColumn(arguments, "Numbers") : -1;
  // All three get their full size now because params keeps addresses into numbers and texts;
  // growing those later would move the elements and leave the addresses dangling.
  std::vector<std::int32_t> numbers(count, 0);
  std::vector<std::vector<char>> texts(count);
  std::vector<ServerCallParam> params(count);
  bool bad = false;
  for (DWORD r = 0; r < count && !bad; ++r) {
    const HRTMROW row = rtm_nth_row(arguments, r);
    DWORD flags = 0;
    // A Flags value is taken as it stands, and Type and Is Return are then not read. Without it,
    // Type 0 or 1 means a number and 2 a text; anything else, a null included, refuses the call.
    if (flagsCol >= 0 && !rtm_is_null(flagsCol, row)) {
      flags = static_cast<DWORD>(rtm_row_val(flagsCol, row).AsLong());
    } else {
      const LONG type =
          typeCol >= 0 && !rtm_is_null(typeCol, row) ? rtm_row_val(typeCol, row).AsLong() : -1;
      if (type == 0 || type == 1) {
        flags = 0x1;
      } else if (type == 2) {
        flags = 0x2;
      } else {
        bad = true;
        break;
      }
      if (returnCol >= 0 && !rtm_is_null(returnCol, row) &&
          rtm_row_val(returnCol, row).AsLong() != 0)
        flags |= kOutputBits;
    }
    ServerCallParam& p = params[r];
    p.kind = static_cast<int>(flags);
    if ((flags & 0xFF) == 0x1) {
      numbers[r] = numbersCol >= 0 && !rtm_is_null(numbersCol, row)
                       ? static_cast<std::int32_t>(rtm_row_val(numbersCol, row).AsLong())
                       : 0;
      p.address = &numbers[r];
      p.length = 4;
    } else if ((flags & 0xFF) == 0x2) {
      const char* text = stringsCol >= 0 && !rtm_is_null(stringsCol, row)
                             ? rtm_row_val(stringsCol, row).AsText()
                             : "";
      const std::size_t length = std::strlen(text);
      // An output text gets 256 zeroed bytes, of which at most 255 are filled, so it stays
      // terminated: 300 characters are cut to 255. An input keeps its own length: "abc" is held in
      // 4 bytes and passed with length 3.
      if (IsOutput(flags)) {
        texts[r].assign(256, '\0');
        std::memcpy(texts[r].data(), text, std::min<std::size_t>(length, 255));
        p.length = 256;
      } else {
        texts[r].assign(text, text + length + 1);
        p.length = static_cast<int>(length);
      }
      p.address = texts[r].data();
    } else {
      bad = true;
    }
  }
  if (bad || (arguments != 0 && count > 0 && (stringsCol < 0 && numbersCol < 0))) {
    LogFailure(procedure);
    EndOfCall(nullptr);
    return kTvrProcedureFailed;
  }
  conn->ResetColmCount();
  CQNServerProc::m_nLastServerError = 0;
  const bool ownTransaction = conn->isTransaction() == 0;
  if (s.dbms == kDbmsInformix && ownTransaction) conn->BeginTransaction();
  TVRRC rc = conn->CallInit(s.callName.c_str());
  bool started = rc == 0;
  LONG rows = 0;
  if (rc == 0) {
    rows = Bind(s, params);
    rc = conn->CallExecute();
  }
  auto writeBack = [&](int i) {
    const HRTMROW row = rtm_nth_row(arguments, static_cast<DWORD>(i));
    const ServerCallParam& p = params[static_cast<std::size_t>(i)];
    if ((static_cast<DWORD>(p.kind) & 0xFF) == 0x1 && numbersCol >= 0) {
      rtm_row_set(arguments, row, numbersCol,
                  RtmValue::Number(numbers[static_cast<std::size_t>(i)]));
    } else if (stringsCol >= 0) {
      rtm_row_set(arguments, row, stringsCol,
                  RtmValue::Text(texts[static_cast<std::size_t>(i)].data()));
    }
  };
  if (rc == 0) {
    rc = Drain(s, params, rows, writeBack);
    started = false;
  }
  if (rc == 0) {
    if (ownTransaction && OracleOrInformix(s.dbms)) conn->Commit();
  } else {
    rc = kTvrProcedureFailed;
    if (started) conn->CallEnd();
    LogFailure(procedure);
  }
  EndOfCall(nullptr);
  return rc;
}

}  // namespace pm::repocore

TVRRC CQNObject::ServerCall(const char* procedure, HRTM arguments) {
  return pm::repocore::GateCallTable(procedure, arguments);
}
