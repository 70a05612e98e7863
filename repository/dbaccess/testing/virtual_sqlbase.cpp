#include "repository/dbaccess/testing/virtual_sqlbase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/dynlib.h"

namespace pm::dbtest {
namespace {

using namespace pm::dbclient::sqlbase;

VirtualSqlbase* g = nullptr;

struct Binding {
  SHORT type = 0;
  void* variable = nullptr;
  SHORT length = 0;
  SHORT* status = nullptr;
};
std::map<SHORT, Binding> binds;
std::size_t nextRow = 0;
std::size_t longOffset = 0;

SHORT Answer(const char* name, const std::string& arguments = "") {
  g->calls.push_back(arguments.empty() ? std::string(name) : std::string(name) + ":" + arguments);
  return g->failing.count(name) ? g->errorCode : 0;
}

std::string Text(const char* text, SHORT length) {
  if (!text) return "(null)";
  return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string(text);
}

void Fill(const std::vector<std::optional<std::string>>& row) {
  for (auto& [column, b] : binds) {
    const std::optional<std::string>* cell =
        column >= 1 && static_cast<std::size_t>(column) <= row.size()
            ? &row[static_cast<std::size_t>(column - 1)]
            : nullptr;
    if (b.status) *b.status = cell && *cell ? 0 : 7;  // 7: a null value
    if (!b.variable || !cell || !*cell) continue;
    const std::string& v = **cell;
    if (b.type == 2) {
      std::size_t n = std::min<std::size_t>(
          v.size(), static_cast<std::size_t>(std::max<SHORT>(b.length, 1)) - 1);
      std::memcpy(b.variable, v.data(), n);
      static_cast<char*>(b.variable)[n] = 0;
      if (n < v.size() && b.status) *b.status = 1;  // truncated
    } else {
      long n = std::atol(v.c_str());
      if (b.length == 1) *static_cast<char*>(b.variable) = static_cast<char>(n);
      if (b.length == 2) *static_cast<SHORT*>(b.variable) = static_cast<SHORT>(n);
      if (b.length == 4) *static_cast<LONG*>(b.variable) = static_cast<LONG>(n);
    }
  }
}

SHORT v_sqlini(YieldProc yield) { return Answer("sqlini", yield ? "yield" : "none"); }
SHORT v_sqldon() { return Answer("sqldon"); }
SHORT v_sqlcnc(Cursor* cursor, const char* text, SHORT length) {
  SHORT rc = Answer("sqlcnc", Text(text, length));
  if (rc == 0) *cursor = 3;
  return rc;
}
SHORT v_sqlerr(SHORT code, char* buffer) {
  auto it = g->errorTexts.find(code);
  std::string text = it != g->errorTexts.end() ? it->second : "error " + std::to_string(code);
  std::strncpy(buffer, text.c_str(), kErrorTextSize - 1);
  buffer[kErrorTextSize - 1] = 0;
  return 0;
}
SHORT v_sqldis(Cursor) { return Answer("sqldis"); }
SHORT v_sqlcom(Cursor, const char* text, SHORT length) {
  binds.clear();
  nextRow = 0;
  return Answer("sqlcom", Text(text, length));
}
SHORT v_sqlfet(Cursor) {
  if (!g->fetchAnswers.empty()) {
    SHORT rc = g->fetchAnswers.front();
    g->fetchAnswers.pop_front();
    return rc;
  }
  if (nextRow >= g->rows.size()) return 1;
  Fill(g->rows[nextRow++]);
  longOffset = 0;
  return 0;
}
SHORT v_sqlexe(Cursor) { return Answer("sqlexe"); }
SHORT v_sqlssb(Cursor, SHORT column, SHORT type, void* variable, SHORT length, SHORT scale, SHORT*,
               SHORT* status) {
  SHORT rc = Answer("sqlssb", std::to_string(column) + "," + std::to_string(type) + "," +
                                  std::to_string(length) + "," + std::to_string(scale));
  if (rc == 0) binds[column] = {type, variable, length, status};
  return rc;
}
SHORT v_sqlset(Cursor cursor, SHORT parameter, LONG value, SHORT length) {
  return Answer("sqlset", std::to_string(cursor) + "," + std::to_string(parameter) + "," +
                              std::to_string(value) + "," + std::to_string(length));
}
SHORT v_sqlbnn(Cursor, SHORT position, const void* value, SHORT length, SHORT scale, SHORT type) {
  std::string shown = type == 2 && value ? static_cast<const char*>(value)
                      : value            ? std::to_string(*static_cast<const LONG*>(value))
                                         : "";
  return Answer("sqlbnn", std::to_string(position) + "," + shown + "," + std::to_string(length) +
                              "," + std::to_string(scale) + "," + std::to_string(type));
}
SHORT v_sqlnsi(Cursor, SHORT* count) {
  *count = g->selectItems;
  return 0;
}
SHORT v_sqlgfi(Cursor, SHORT item, SHORT* length, SHORT* status) {
  *length = 0;
  *status = item >= 1 && static_cast<std::size_t>(item) <= g->itemStatuses.size()
                ? g->itemStatuses[static_cast<std::size_t>(item - 1)]
                : 0;
  return 0;
}
SHORT v_sqlrlo(Cursor, SHORT, char* buffer, SHORT size, SHORT* length) {
  if (g->failing.count("sqlrlo")) return g->errorCode;
  std::size_t n =
      std::min<std::size_t>(g->longValue.size() - std::min(longOffset, g->longValue.size()),
                            static_cast<std::size_t>(size));
  std::memcpy(buffer, g->longValue.data() + longOffset, n);
  longOffset += n;
  *length = static_cast<SHORT>(n);
  return 0;
}
SHORT v_sqlelo(Cursor) { return Answer("sqlelo"); }
SHORT v_sqlcmt(Cursor) { return Answer("sqlcmt"); }
SHORT v_sqlrbk(Cursor) { return Answer("sqlrbk"); }
SHORT v_sqlsto(Cursor, const char* name, SHORT nameLength, const char* text, SHORT textLength) {
  return Answer("sqlsto", Text(name, nameLength) + "|" + Text(text, textLength));
}
SHORT v_sqldst(Cursor, const char* name, SHORT length) {
  return Answer("sqldst", Text(name, length));
}

}  // namespace

int VirtualSqlbase::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::vector<std::string> VirtualSqlbase::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

void InstallVirtualSqlbase(VirtualSqlbase* state) {
  g = state;
  binds.clear();
  nextRow = 0;
  longOffset = 0;
  pm::platform::VirtualSymbols table;
#define PM_SQLBASE_ADD(name, args) \
  if (!g->missing.count(#name))    \
    table[#name] = pm::platform::AsFarProc(static_cast<name##_fn>(&v_##name));
  PM_SQLBASE_ENTRIES(PM_SQLBASE_ADD)
#undef PM_SQLBASE_ADD
  pm::platform::RegisterVirtualLibrary("sqlwntm.dll", table);
}

void RemoveVirtualSqlbase() {
  pm::platform::UnregisterVirtualLibrary("sqlwntm.dll");
  binds.clear();
  g = nullptr;
}

}  // namespace pm::dbtest
