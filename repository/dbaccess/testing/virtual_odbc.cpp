#include "repository/dbaccess/testing/virtual_odbc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/dynlib.h"
#include "platform/core/odbc.h"

namespace pm::dbtest {
namespace {

using namespace pm::odbc;

VirtualOdbc* g_state = nullptr;
int g_handles = 0;
struct Binding {
  short type = 0;
  void* address = nullptr;
  SQLLEN length = 0;
  SQLLEN* indicator = nullptr;
};
std::map<int, Binding> g_bindings;
int g_row = -1;
std::map<int, std::size_t> g_offsets;  // bytes of a column already handed out
bool g_errorPending = false;

SQLHANDLE NewHandle() {
  return reinterpret_cast<SQLHANDLE>(static_cast<std::uintptr_t>(0x1000 + ++g_handles));
}

SQLRETURN Fail() {
  g_errorPending = true;
  return kError;
}

const std::optional<std::string>* Cell(int column) {
  if (!g_state || g_row < 0 || g_row >= static_cast<int>(g_state->rows.size())) return nullptr;
  const auto& row = g_state->rows[static_cast<std::size_t>(g_row)];
  if (column < 1 || column > static_cast<int>(row.size())) return nullptr;
  return &row[static_cast<std::size_t>(column - 1)];
}

SQLRETURN Convert(int column, short type, void* target, SQLLEN size, SQLLEN* indicator,
                  bool piecewise) {
  const std::optional<std::string>* cell = Cell(column);
  if (!cell) return Fail();
  if (!cell->has_value()) {
    if (indicator) *indicator = kNullData;
    return kSuccess;
  }
  const std::string& v = **cell;
  switch (type) {
    case 4: {
      int x = std::atoi(v.c_str());
      std::memcpy(target, &x, 4);
      if (indicator) *indicator = 4;
      return kSuccess;
    }
    case 5: {
      short x = static_cast<short>(std::atoi(v.c_str()));
      std::memcpy(target, &x, 2);
      if (indicator) *indicator = 2;
      return kSuccess;
    }
    case -6: {
      signed char x = static_cast<signed char>(std::atoi(v.c_str()));
      std::memcpy(target, &x, 1);
      if (indicator) *indicator = 1;
      return kSuccess;
    }
    case 8: {
      double x = std::atof(v.c_str());
      std::memcpy(target, &x, 8);
      if (indicator) *indicator = 8;
      return kSuccess;
    }
    case 11: {
      TimeStamp ts;
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
      std::sscanf(v.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
      ts.year = static_cast<short>(y);
      ts.month = static_cast<unsigned short>(mo);
      ts.day = static_cast<unsigned short>(d);
      ts.hour = static_cast<unsigned short>(h);
      ts.minute = static_cast<unsigned short>(mi);
      ts.second = static_cast<unsigned short>(s);
      if (size >= 16 || !piecewise) std::memcpy(target, &ts, sizeof ts);
      if (indicator) *indicator = 16;
      return kSuccess;
    }
    default:
      break;
  }
  // Characters (1, 99) and bytes (-2), piece by piece.
  bool text = type != -2;
  std::size_t& offset = g_offsets[column];
  if (piecewise && offset >= v.size() && offset > 0) return kNoData;
  std::size_t remaining = v.size() - std::min(offset, v.size());
  std::size_t room = size <= 0 ? 0 : static_cast<std::size_t>(size) - (text ? 1 : 0);
  // Short pieces of character data only: a binary piece fills the buffer.
  if (text && g_state->pieceSize && room > g_state->pieceSize) room = g_state->pieceSize;
  std::size_t n = std::min(remaining, room);
  if (target && size > 0) {
    std::memcpy(target, v.data() + offset, n);
    if (text) static_cast<char*>(target)[n] = 0;
  }
  if (indicator) *indicator = g_state->noTotal ? kNoTotal : static_cast<SQLLEN>(remaining);
  if (piecewise) offset += n;
  if (piecewise && offset == 0 && v.empty()) offset = 1;  // an empty value is handed out once
  return n < remaining ? kSuccessWithInfo : kSuccess;
}

SQLRETURN AllocEnv(SQLHENV* h) {
  *h = NewHandle();
  return g_state->allocEnvResult;
}
SQLRETURN AllocConnect(SQLHENV, SQLHDBC* h) {
  *h = NewHandle();
  return g_state->allocConnectResult;
}
SQLRETURN AllocStmt(SQLHDBC, SQLHSTMT* h) {
  *h = NewHandle();
  return kSuccess;
}
SQLRETURN FreeEnv(SQLHENV) { return kSuccess; }
SQLRETURN FreeConnect(SQLHDBC) { return kSuccess; }
SQLRETURN FreeStmt(SQLHSTMT, SQLUSMALLINT) {
  g_bindings.clear();
  return kSuccess;
}
SQLRETURN Transact(SQLHENV, SQLHDBC, SQLUSMALLINT) { return kSuccess; }
SQLRETURN GetInfo(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* n) {
  if (value && size > 0) std::memset(value, 0, static_cast<std::size_t>(size));
  if (n) *n = 0;
  auto it = g_state->infoTexts.find(type);
  if (it != g_state->infoTexts.end() && value && size > 0) {
    std::size_t k = std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(value, it->second.data(), k);
    if (n) *n = static_cast<SQLSMALLINT>(k);
  }
  return kSuccess;
}
SQLRETURN ColAttributes(SQLHSTMT, SQLUSMALLINT column, SQLUSMALLINT field, SQLPOINTER text,
                        SQLSMALLINT size, SQLSMALLINT*, SQLLEN* number) {
  if (field == 1 && column >= 1 && column <= g_state->columnNames.size() && text && size > 0) {
    std::snprintf(static_cast<char*>(text), static_cast<std::size_t>(size), "%s",
                  g_state->columnNames[column - 1u].c_str());
    return kSuccess;
  }
  if (field != 2 || column < 1 || column > g_state->columnTypes.size()) return Fail();
  *number = g_state->columnTypes[column - 1u];
  return kSuccess;
}
SQLRETURN Error(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR* state, SQLINTEGER* native, SQLCHAR* message,
                SQLSMALLINT size, SQLSMALLINT* length) {
  if (!g_errorPending) return kNoData;
  g_errorPending = false;
  std::snprintf(reinterpret_cast<char*>(state), 6, "%s", g_state->errorState.c_str());
  *native = g_state->errorNative;
  std::snprintf(reinterpret_cast<char*>(message), static_cast<std::size_t>(size), "%s",
                g_state->errorText.c_str());
  if (length)
    *length = static_cast<SQLSMALLINT>(std::min<std::size_t>(g_state->errorText.size(), 32767));
  return kSuccess;
}
SQLRETURN BindParameter(SQLHSTMT, SQLUSMALLINT position, SQLSMALLINT, SQLSMALLINT type, SQLSMALLINT,
                        SQLULEN, SQLSMALLINT, SQLPOINTER value, SQLLEN, SQLLEN* indicator) {
  std::string text;
  if (indicator && *indicator == -1) {
    text = "NULL";
  } else if (type == 1) {
    text = static_cast<const char*>(value);
  } else if (type == 4) {
    text = std::to_string(*static_cast<const std::int32_t*>(value));
  } else if (type == 5) {
    text = std::to_string(*static_cast<const std::int16_t*>(value));
  } else if (type == -6) {
    text = std::to_string(*static_cast<const signed char*>(value));
  } else {
    text = "type " + std::to_string(type);
  }
  g_state->binds.push_back(std::to_string(position) + "=" + text);
  return kSuccess;
}
SQLRETURN Connect(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  return g_state->connectResult == 0 ? kSuccess : Fail();
}
SQLRETURN DriverConnect(SQLHDBC, SQLHWND, SQLCHAR* in, SQLSMALLINT n, SQLCHAR*, SQLSMALLINT,
                        SQLSMALLINT*, SQLUSMALLINT) {
  g_state->lastConnectString.assign(reinterpret_cast<char*>(in), static_cast<std::size_t>(n));
  return g_state->connectResult == 0 ? kSuccess : Fail();
}
SQLRETURN Disconnect(SQLHDBC) { return kSuccess; }
SQLRETURN Execute(SQLHSTMT) {
  g_row = -1;
  g_offsets.clear();
  if (g_state->executeResult == kError) return Fail();
  if (g_state->executeResult == kSuccessWithInfo) g_errorPending = true;
  return g_state->executeResult;
}
SQLRETURN Fetch(SQLHSTMT) {
  ++g_row;
  g_offsets.clear();
  if (g_row == g_state->fetchErrorAtRow) return Fail();
  if (g_row >= static_cast<int>(g_state->rows.size())) return kNoData;
  for (auto& [column, b] : g_bindings) {
    SQLRETURN rc = Convert(column, b.type, b.address, b.length, b.indicator, false);
    if (rc == kError) return rc;
  }
  return kSuccess;
}
SQLRETURN Prepare(SQLHSTMT, SQLCHAR* text, SQLINTEGER) {
  g_state->prepared.emplace_back(reinterpret_cast<char*>(text));
  return kSuccess;
}
SQLRETURN DataSources(SQLHENV, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLCHAR*,
                      SQLSMALLINT, SQLSMALLINT*) {
  return kNoData;
}
SQLRETURN GetData(SQLHSTMT, SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER target, SQLLEN size,
                  SQLLEN* indicator) {
  return Convert(column, type, target, size, indicator, true);
}
SQLRETURN BindCol(SQLHSTMT, SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER address,
                  SQLLEN length, SQLLEN* indicator) {
  g_bindings[column] = {type, address, length, indicator};
  return kSuccess;
}
SQLRETURN Catalog9(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                   SQLCHAR*, SQLSMALLINT) {
  return kError;
}
SQLRETURN Statistics(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                     SQLUSMALLINT, SQLUSMALLINT) {
  return kError;
}
SQLRETURN GetFunctions(SQLHDBC, SQLUSMALLINT, SQLUSMALLINT* exists) {
  *exists = 1;
  return kSuccess;
}
SQLRETURN Keys7(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  return kError;
}
SQLRETURN ForeignKeys(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                      SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  return kError;
}
SQLRETURN NumResultCols(SQLHSTMT, SQLSMALLINT* n) {
  *n = static_cast<SQLSMALLINT>(g_state->columnTypes.size());
  return kSuccess;
}
SQLRETURN SetConnectOption(SQLHDBC, SQLUSMALLINT, SQLULEN) { return kSuccess; }

}  // namespace

void InstallVirtualOdbc(VirtualOdbc* state) {
  g_state = state;
  g_bindings.clear();
  g_offsets.clear();
  g_row = -1;
  g_errorPending = false;
  using pm::platform::AsFarProc;
  pm::platform::VirtualSymbols s = {
      {"SQLGetInfo", AsFarProc(&GetInfo)},
      {"SQLAllocEnv", AsFarProc(&AllocEnv)},
      {"SQLAllocConnect", AsFarProc(&AllocConnect)},
      {"SQLAllocStmt", AsFarProc(&AllocStmt)},
      {"SQLFreeEnv", AsFarProc(&FreeEnv)},
      {"SQLFreeConnect", AsFarProc(&FreeConnect)},
      {"SQLFreeStmt", AsFarProc(&FreeStmt)},
      {"SQLTransact", AsFarProc(&Transact)},
      {"SQLColAttributes", AsFarProc(&ColAttributes)},
      {"SQLError", AsFarProc(&Error)},
      {"SQLBindParameter", AsFarProc(&BindParameter)},
      {"SQLConnect", AsFarProc(&Connect)},
      {"SQLDisconnect", AsFarProc(&Disconnect)},
      {"SQLExecute", AsFarProc(&Execute)},
      {"SQLFetch", AsFarProc(&Fetch)},
      {"SQLPrepare", AsFarProc(&Prepare)},
      {"SQLDataSources", AsFarProc(&DataSources)},
      {"SQLGetData", AsFarProc(&GetData)},
      {"SQLBindCol", AsFarProc(&BindCol)},
      {"SQLTables", AsFarProc(&Catalog9)},
      {"SQLColumns", AsFarProc(&Catalog9)},
      {"SQLStatistics", AsFarProc(&Statistics)},
      {"SQLGetFunctions", AsFarProc(&GetFunctions)},
      {"SQLPrimaryKeys", AsFarProc(&Keys7)},
      {"SQLForeignKeys", AsFarProc(&ForeignKeys)},
      {"SQLNumResultCols", AsFarProc(&NumResultCols)},
      {"SQLProcedures", AsFarProc(&Keys7)},
      {"SQLSetConnectOption", AsFarProc(&SetConnectOption)},
      {"SQLDriverConnect", AsFarProc(&DriverConnect)},
  };
  for (const std::string& name : state->missing) s.erase(name);
  pm::platform::RegisterVirtualLibrary("ODBC32.DLL", std::move(s));
}

void RemoveVirtualOdbc() {
  pm::platform::UnregisterVirtualLibrary("ODBC32.DLL");
  g_state = nullptr;
}

}  // namespace pm::dbtest
