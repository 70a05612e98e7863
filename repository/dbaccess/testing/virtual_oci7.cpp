// The virtual OCI 7 client: one cursor at a time, rows fetched into the
// arrays the module defined.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/dbclient/oracle_module.h"
#include "repository/dbaccess/testing/virtual_oracle.h"

namespace pm::dbtest {
namespace {

using pm::dbclient::oci7::Cursor;

// Plays an Oracle 7 client from a scripted state, with one statement and one row position for the
// whole file, whichever cursor is passed. Parse stores the statement and forgets earlier defines
// and binds; the define and bind entries then note the caller's addresses. Executing records the
// bound values as they stand at that moment, and FetchArray copies scripted rows into the defined
// arrays. A caller therefore parses first, binds before executing and defines before fetching.
struct Define {
  char* buffer = nullptr;
  int length = 0;
  int type = 0;
  SHORT* indicators = nullptr;
  USHORT* lengths = nullptr;
  USHORT* codes = nullptr;
};

// Holds addresses, not values: the memory is read at execution, so it must still be valid then,
// and new contents need no new bind.
struct Bound {
  void* value = nullptr;
  int length = 0;
  int type = 0;
  SHORT* indicators = nullptr;
};

VirtualOci7* g = nullptr;
std::map<int, Define> g_defines;
std::map<std::string, Bound> g_binds;
std::string g_statement;
std::size_t g_next = 0;     // the next row to fetch
std::size_t g_current = 0;  // the row fetched last, from 1

// Keeps the cursor's ReturnCode and the function result equal, so a caller may test either.
int Done(Cursor* c, SHORT code) {
  c->ReturnCode = code;
  return code;
}

// Gives element i of a bound array as text. Elements lie length bytes apart, so with length 4
// element 2 starts at byte 8. An indicator of -1 wins over whatever the buffer holds.
std::string ValueText(const Bound& b, unsigned i) {
  if (b.indicators && b.indicators[i] == -1) return "NULL";
  const char* at = static_cast<const char*>(b.value) + static_cast<std::size_t>(b.length) * i;
  if (b.type == 3) {
    long v = 0;
    if (b.length == 1)
      v = *reinterpret_cast<const std::int8_t*>(at);
    else if (b.length == 2) {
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
  // Stops at the first zero byte or at the element's end, so text that fills its element needs no
  // terminator.
  return std::string(at, strnlen(at, static_cast<std::size_t>(b.length)));
}

// Counts fetches since installation, not since the last execute, so the entries of fetchScript are
// used up across statements.
std::size_t g_fetchCalls = 0;

// Up to n rows into the arrays.
int FetchArray(Cursor* c, unsigned n) {
  unsigned got = 0;
  int scripted = 0;
  // A first value of 0 sets no cap. A cap also lowers the count used by the end test below: asked
  // for 10 with a cap of 4 and 6 rows left, the call gives 4 rows and code 0, not 1403.
  if (g_fetchCalls < g->fetchScript.size()) {
    const auto& [most, code] = g->fetchScript[g_fetchCalls];
    if (most != 0 && most < n) n = most;
    scripted = code;
  }
  ++g_fetchCalls;
  while (got < n && g_next < g->rows.size()) {
    const Row& row = g->rows[g_next];
    for (auto& [position, d] : g_defines) {
      const Cell* cell = position <= static_cast<int>(row.size())
                             ? &row[static_cast<std::size_t>(position - 1)]
                             : nullptr;
      // Each row has its own slot in the column's buffer: with length 20, the fourth row of a
      // batch starts at byte 60.
      char* at = d.buffer + static_cast<std::size_t>(d.length) * got;
      // Clearing the slot removes the previous batch's data and supplies the terminator for
      // shorter text.
      std::memset(at, 0, static_cast<std::size_t>(d.length));
      d.indicators[got] = 0;
      d.codes[got] = 0;
      d.lengths[got] = 0;
      if (!cell || !cell->has_value()) {
        // A null cell and a column beyond the row's end look the same to the caller: indicator -1,
        // code 1405 and a zeroed slot.
        d.indicators[got] = -1;
        d.codes[got] = 1405;
        continue;
      }
      const std::string& v = **cell;
      if (d.type == 3) {
        long x = std::atol(v.c_str());
        if (d.length == 1) {
          auto y = static_cast<std::int8_t>(x);
          std::memcpy(at, &y, 1);
        } else if (d.length == 2) {
          auto y = static_cast<std::int16_t>(x);
          std::memcpy(at, &y, 2);
        } else {
          auto y = static_cast<std::int32_t>(x);
          std::memcpy(at, &y, 4);
        }
      } else if (d.type == 8) {
        // Long columns are read with oflng.
      } else {
        // Type 5 leaves the slot's last byte as the zero set above, so length 6 takes at most 5
        // characters. The other types handled here may fill the slot and rely on the length alone.
        std::size_t m = std::min(
            v.size(), static_cast<std::size_t>(d.type == 5 ? std::max(d.length - 1, 0) : d.length));
        std::memcpy(at, v.data(), m);
        d.lengths[got] = static_cast<USHORT>(m);
      }
    }
    ++g_next;
    ++got;
  }
  // This is the running total since the last rewind, not the size of this batch: two full fetches
  // of 10 leave 20. A caller finds the batch size by subtracting the previous total.
  c->RowsProcessed = static_cast<DWORD>(g_next);
  g_current = g_next;
  // A scripted code replaces the computed one, but the rows already copied stay in the arrays and
  // count as fetched.
  if (scripted != 0) return Done(c, static_cast<SHORT>(scripted));
  // The end can arrive together with rows: 10 asked and 7 left gives 7 rows and 1403. With exactly
  // 10 left the code is 0, and the next call gives 1403 and no rows.
  return Done(c, got < n ? 1403 : 0);
}

int orlon(void* logon, void*, const char* user, int, const char*, int, int) {
  g->calls.push_back("orlon");
  g->logonText = user ? user : "";
  SHORT code = static_cast<SHORT>(g->logonResult);
  // The result also goes into the first two bytes of the logon area, where a caller can read it as
  // a return code.
  std::memcpy(logon, &code, sizeof code);
  return code;
}
int oopen(Cursor* c, void*, const char*, int, int, const char*, int) {
  g->calls.push_back("oopen");
  return Done(c, 0);
}
int oclose(Cursor* c) {
  g->calls.push_back("oclose");
  return Done(c, 0);
}
int ologof(void*) {
  g->calls.push_back("ologof");
  return 0;
}
int ocom(void*) {
  g->calls.push_back("ocom");
  return 0;
}
int orol(void*) {
  g->calls.push_back("orol");
  return 0;
}
int ocof(void*) {
  g->calls.push_back("ocof");
  return 0;
}
int olon(void*, const char*, int, const char*, int, int) { return 0; }
int obreak(void*) {
  g->calls.push_back("obreak");
  return g->breakResult;
}
int oerhms(void*, SHORT code, char* buffer, int size) {
  std::snprintf(buffer, static_cast<std::size_t>(size), "ORA-%05d: virtual error\n", code);
  return 0;
}
// Shared by oparse and osql3. Defines and binds do not survive it, so both must be made again for
// each parsed statement.
int Parse(Cursor* c, const char* sql) {
  g_statement = sql;
  g->parsed.push_back(g_statement);
  g_defines.clear();
  g_binds.clear();
  g_next = g_current = 0;
  c->RowsProcessed = 0;
  return Done(c, 0);
}
int oparse(Cursor* c, const char* sql, long, int, unsigned long) {
  g->calls.push_back("oparse");
  return Parse(c, sql);
}
int osql3(Cursor* c, const char* sql, int) {
  g->calls.push_back("osql3");
  return Parse(c, sql);
}
// Snapshots each bind, one value per iteration. Even with 0 iterations one value is taken, so a
// bound name does not vanish from the record.
void Record(unsigned iterations) {
  OracleExecution e;
  e.statement = g_statement;
  e.iterations = iterations;
  for (const auto& [name, b] : g_binds)
    for (unsigned i = 0; i < std::max(iterations, 1u); ++i)
      e.values[name].push_back(ValueText(b, i));
  g->executions.push_back(e);
}
int oexec(Cursor* c) {
  g->calls.push_back("oexec");
  Record(1);
  // Executing again rewinds, so the same scripted rows are served afresh without a new parse.
  g_next = g_current = 0;
  c->RowsProcessed = 0;
  return Done(c, 0);
}
int oexn(Cursor* c, int iterations, int) {
  g->calls.push_back("oexn " + std::to_string(iterations));
  Record(static_cast<unsigned>(iterations));
  // Reports all iterations as processed and leaves the row position alone, unlike oexec.
  c->RowsProcessed = static_cast<DWORD>(iterations);
  return Done(c, 0);
}
int oexfet(Cursor* c, unsigned rows, int, int) {
  g->fetches.push_back("oexfet " + std::to_string(rows));
  Record(1);
  // Rewinds before fetching, so the first batch of the new execution starts at the first row.
  g_next = g_current = 0;
  return FetchArray(c, rows);
}
int ofen(Cursor* c, int rows) {
  g->fetches.push_back("ofen " + std::to_string(rows));
  return FetchArray(c, static_cast<unsigned>(rows));
}
int ofetch(Cursor* c) {
  g->fetches.push_back("ofetch");
  return FetchArray(c, 1);
}
int odefin(Cursor* c, int position, void* buffer, int length, int type, int, SHORT* indicators,
           const char*, int, int, USHORT* lengths, USHORT* codes) {
  g->calls.push_back("odefin " + std::to_string(position) + " " + std::to_string(type) + " " +
                     std::to_string(length));
  g_defines[position] =
      Define{static_cast<char*>(buffer), length, type, indicators, lengths, codes};
  return Done(c, 0);
}
int odescr(Cursor* c, int position, int* size, SHORT* type, char* name, int* nameLength, int*,
           SHORT*, SHORT*, SHORT*) {
  // Code 1007 marks the end of the column list: with 3 columns, position 4 gets it, so a caller
  // can describe upwards until it appears.
  if (position < 1 || position > static_cast<int>(g->columns.size())) return Done(c, 1007);
  const OracleColumn& col = g->columns[static_cast<std::size_t>(position - 1)];
  *size = col.size;
  *type = static_cast<SHORT>(col.serverType);
  // nameLength carries the buffer's room in and the copied length out. No terminator is written.
  int n = std::min(*nameLength, static_cast<int>(col.name.size()));
  std::memcpy(name, col.name.data(), static_cast<std::size_t>(n));
  *nameLength = n;
  return Done(c, 0);
}
int obndrn(Cursor* c, int position, void* value, int length, int type, int, SHORT* indicator,
           const char*, int, int) {
  g->calls.push_back("obndrn " + std::to_string(position));
  // The "#" keeps positions apart from names in the shared map: position 2 is recorded as "#2".
  g_binds["#" + std::to_string(position)] = Bound{value, length, type, indicator};
  return Done(c, 0);
}
int obndrv(Cursor* c, const char* name, int, void* value, int length, int type, int,
           SHORT* indicator, const char*, int, int) {
  g->calls.push_back(std::string("obndrv ") + name);
  g_binds[name] = Bound{value, length, type, indicator};
  return Done(c, 0);
}
int obndra(Cursor* c, const char* name, int, void* value, int length, int type, int,
           SHORT* indicators, USHORT*, USHORT*, unsigned, unsigned*, const char*, int, int) {
  g->calls.push_back(std::string("obndra ") + name);
  g_binds[name] = Bound{value, length, type, indicators};
  return Done(c, 0);
}
int oflng(Cursor* c, int position, void* buffer, long size, int, unsigned long* returned,
          long offset) {
  *returned = 0;
  // Long data comes from the row fetched last. After a batch of 10 rows only the tenth can be read
  // here, and before any fetch the answer is 1403.
  if (g_current == 0 || g_current > g->rows.size()) return Done(c, 1403);
  const Row& row = g->rows[g_current - 1];
  if (position < 1 || position > static_cast<int>(row.size())) return Done(c, 1007);
  const Cell& cell = row[static_cast<std::size_t>(position - 1)];
  std::string text = cell ? *cell : std::string();
  // Clamps the offset to the text: 10 bytes read at offset 8 with room for 4 give 2 bytes. At
  // offset 10 or beyond the call succeeds with 0 bytes, as it does for a null cell.
  auto at = std::min<std::size_t>(static_cast<std::size_t>(offset), text.size());
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), text.size() - at);
  std::memcpy(buffer, text.data() + at, n);
  *returned = n;
  return Done(c, 0);
}

}  // namespace

void InstallVirtualOci7(VirtualOci7* state, const char* name) {
  g = state;
  g_defines.clear();
  g_binds.clear();
  g_next = g_current = 0;
  g_fetchCalls = 0;
  using pm::platform::AsFarProc;
  pm::platform::VirtualSymbols s = {
      {"orlon", AsFarProc(&orlon)},   {"oopen", AsFarProc(&oopen)},
      {"oexec", AsFarProc(&oexec)},   {"ofetch", AsFarProc(&ofetch)},
      {"ologof", AsFarProc(&ologof)}, {"oclose", AsFarProc(&oclose)},
      {"odefin", AsFarProc(&odefin)}, {"ocom", AsFarProc(&ocom)},
      {"oerhms", AsFarProc(&oerhms)}, {"olon", AsFarProc(&olon)},
      {"osql3", AsFarProc(&osql3)},   {"obndrn", AsFarProc(&obndrn)},
      {"ocof", AsFarProc(&ocof)},     {"orol", AsFarProc(&orol)},
      {"obndrv", AsFarProc(&obndrv)}, {"ofen", AsFarProc(&ofen)},
      {"oflng", AsFarProc(&oflng)},   {"oparse", AsFarProc(&oparse)},
      {"obreak", AsFarProc(&obreak)}, {"odescr", AsFarProc(&odescr)},
      {"obndra", AsFarProc(&obndra)}, {"oexn", AsFarProc(&oexn)},
      {"oexfet", AsFarProc(&oexfet)},
  };
  for (const std::string& m : state->missing) s.erase(m);
  pm::platform::RegisterVirtualLibrary(name, std::move(s));
}

}  // namespace pm::dbtest
