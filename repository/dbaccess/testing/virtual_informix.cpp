// The virtual Informix bridge: it reads and writes the module state that
// every entry gets first.
#include "repository/dbaccess/testing/virtual_informix.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/dbclient/informix_module.h"

namespace pm::dbtest {
namespace {

using pm::dbclient::infx_module;

// Answers the Informix bridge's entry points from a test's script, without a server. Installing
// points the file at the test's state and registers the functions under their exported names.
// Command then chooses the rows, Bind notes where each column goes, and each FetchRow copies one
// row into the bound variables. Bindings, rows and read position are file-wide, so one statement
// is live at a time. Command drops the bindings, so a caller binds after it and before fetching.
struct Binding {
  void* variable = nullptr;
  SHORT length = 0;
  SqlIndicator* indicator = nullptr;
  SHORT hostType = 0;
};

VirtualInformix* g = nullptr;
std::map<int, Binding> g_bindings;
std::vector<std::vector<std::optional<std::string>>> g_rows;
std::size_t g_next = 0;

// Logs the call, samples whether a yield procedure is set, and wipes the previous error. Entries
// that can fail call it first, so a failed call is logged too.
int Ok(infx_module* m, const char* name) {
  g->calls.push_back(name);
  g->yieldSet = m->YieldProc != nullptr;
  m->ErrorCode = 0;
  m->ErrorText[0] = 0;
  return 0;
}

// Has to run after Ok, which would wipe the code again. The result 2 is also what FetchRow returns
// at the end of the rows, so a caller tells the two apart by ErrorCode.
int Failed(infx_module* m, LONG code) {
  m->ErrorCode = code;
  std::snprintf(m->ErrorText, sizeof m->ErrorText, "%s", g->errorText.c_str());
  return 2;
}

int Start(infx_module* m) {
  ++g->starts;
  return Ok(m, "Start");
}
int Exit(infx_module* m) {
  ++g->exits;
  return Ok(m, "Exit");
}
int Open(infx_module* m, const char*, const char*, const char*, const char*) {
  Ok(m, "Open");
  return g->openResult == 0 ? 0 : Failed(m, -329);
}
int Close(infx_module* m) { return Ok(m, "Close"); }
int Command(infx_module* m, const char* sql) {
  Ok(m, "Command");
  g->commands.push_back(sql);
  g_bindings.clear();
  g_next = 0;
  // The probe is known by this exact upper-case text. With probeValue 7 it gets the single row
  // "7"; without a value it gets no row and the first fetch reports 100.
  if (std::strstr(sql, "INFORMIX.SYSCOLUMNS")) {
    g_rows.clear();
    if (g->probeValue) g_rows.push_back({std::to_string(*g->probeValue)});
  } else {
    g_rows = g->rows;
  }
  return 0;
}
int ExecSelect(infx_module* m) {
  Ok(m, "ExecSelect");
  return g->execResult == 0 ? 0 : Failed(m, -201);
}
int Exec(infx_module* m) {
  Ok(m, "Exec");
  return g->execResult == 0 ? 0 : Failed(m, -201);
}
int Results(infx_module* m) { return Ok(m, "Results"); }
int CommandEnd(infx_module* m) { return Ok(m, "CommandEnd"); }
int FetchRow(infx_module* m) {
  Ok(m, "FetchRow");
  if (g_next >= g_rows.size()) {
    m->ErrorCode = 100;  // no more rows: no text
    return 2;
  }
  const auto& row = g_rows[g_next++];
  for (auto& [column, b] : g_bindings) {
    // Columns count from 1. A bound column past the end of the row reads as null: with two cells,
    // column 3 gets indicator -1.
    const std::optional<std::string>* cell = column >= 1 && column <= static_cast<int>(row.size())
                                                 ? &row[static_cast<std::size_t>(column - 1)]
                                                 : nullptr;
    if (b.indicator) *b.indicator = cell && *cell ? 0 : -1;
    // A null leaves the caller's variable as it was, so only the indicator reveals it.
    if (!cell || !*cell || !b.variable) continue;
    const std::string& v = **cell;
    switch (b.hostType) {
      case 101: {
        auto x = static_cast<SHORT>(std::atoi(v.c_str()));
        std::memcpy(b.variable, &x, sizeof x);
        break;
      }
      case 103: {
        auto x = static_cast<LONG>(std::atol(v.c_str()));
        std::memcpy(b.variable, &x, sizeof x);
        break;
      }
      case 100:
        *static_cast<char*>(b.variable) = v.empty() ? 0 : v[0];
        break;
      default: {
        // One byte is kept for the terminator: length 5 and "abcdef" store "abcd" and a zero.
        std::size_t n = std::min<std::size_t>(
            v.size(), b.length > 0 ? static_cast<std::size_t>(b.length - 1) : 0);
        std::memcpy(b.variable, v.data(), n);
        static_cast<char*>(b.variable)[n] = 0;
        break;
      }
    }
  }
  return 0;
}
int Bind(infx_module* m, void* variable, SHORT length, SHORT column, SqlIndicator* indicator,
         SHORT hostType) {
  Ok(m, "Bind");
  g_bindings[column] = Binding{variable, length, indicator, hostType};
  return 0;
}
int BindParam(infx_module* m, SHORT hostType, SHORT length, void*, SHORT position) {
  // Logs the host type, length and position instead of going through Ok, so yieldSet and the error
  // text keep their last values.
  g->calls.push_back("BindParam " + std::to_string(hostType) + " " + std::to_string(length) + " " +
                     std::to_string(position));
  m->ErrorCode = 0;
  return 0;
}
int GetColLen(infx_module* m) { return Ok(m, "GetColLen"); }
int GetColData(infx_module* m) { return Ok(m, "GetColData"); }

}  // namespace

void InstallVirtualInformix(VirtualInformix* state) {
  g = state;
  g_bindings.clear();
  g_rows.clear();
  g_next = 0;
  using pm::platform::AsFarProc;
  pm::platform::VirtualSymbols s = {
      {"TvrInf50Start", AsFarProc(&Start)},         {"TvrInf50Exit", AsFarProc(&Exit)},
      {"TvrInf50Open", AsFarProc(&Open)},           {"TvrInf50Close", AsFarProc(&Close)},
      {"TvrInf50Command", AsFarProc(&Command)},     {"TvrInf50ExecSelect", AsFarProc(&ExecSelect)},
      {"TvrInf50Exec", AsFarProc(&Exec)},           {"TvrInf50Results", AsFarProc(&Results)},
      {"TvrInf50FetchRow", AsFarProc(&FetchRow)},   {"TvrInf50CommandEnd", AsFarProc(&CommandEnd)},
      {"TvrInf50Bind", AsFarProc(&Bind)},           {"TvrInf50BindParam", AsFarProc(&BindParam)},
      {"TvrInf50GetColLen", AsFarProc(&GetColLen)}, {"TvrInf50GetColData", AsFarProc(&GetColData)},
  };
  // An entry named here is left out of the registered table.
  for (const std::string& name : state->missing) s.erase(name);
  pm::platform::RegisterVirtualLibrary("infxbridge.DLL", std::move(s));
}

void RemoveVirtualInformix() {
  pm::platform::UnregisterVirtualLibrary("infxbridge.DLL");
  g = nullptr;
}

}  // namespace pm::dbtest
