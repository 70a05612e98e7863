#include "repository/dbaccess/testing/virtual_ctlib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/testing/virtual_dblib.h"

namespace pm::dbtest {
namespace {

using namespace pm::dbclient::ctlib;

VirtualCtlib* g = nullptr;

struct Binding {
  DataFormat format{};
  void* buffer = nullptr;
  LONG* copied = nullptr;
  SHORT* indicator = nullptr;
};

// The state of the one command the double serves at a time.
struct Command {
  std::string text;
  std::size_t nextResult = 0;
  const CtResult* result = nullptr;
  std::size_t nextRow = 0;
  const std::vector<CtCell>* row = nullptr;
  std::map<LONG, Binding> binds;
  std::size_t dataOffset = 0;
  LONG dataItem = 0;
};
std::map<void*, Command> commands;
int handles = 0;

void* NewHandle() {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x5000 + 16 * ++handles));
}

bool Fails(const char* name) { return g->failing.count(name) != 0; }

LONG Answer(const char* name, const std::string& arguments = "") {
  g->calls.push_back(arguments.empty() ? std::string(name) : std::string(name) + ":" + arguments);
  return Fails(name) ? kFail : kSucceed;
}

const CtColumn* Column(const Command& c, LONG item) {
  if (!c.result || item < 1 || static_cast<std::size_t>(item) > c.result->columns.size())
    return nullptr;
  return &c.result->columns[static_cast<std::size_t>(item - 1)];
}

const CtCell* Cell(const Command& c, LONG item) {
  if (!c.row || item < 1 || static_cast<std::size_t>(item) > c.row->size()) return nullptr;
  return &(*c.row)[static_cast<std::size_t>(item - 1)];
}

bool IsInteger(LONG type) { return type == kTinyInt || type == kSmallInt || type == kInt; }

void Fill(Command& c) {
  for (auto& [item, b] : c.binds) {
    const CtCell* cell = Cell(c, item);
    const CtColumn* column = Column(c, item);
    if (b.indicator) *b.indicator = 0;
    if (!cell || !*cell) {
      if (b.indicator) *b.indicator = -1;
      if (b.copied) *b.copied = 0;
      continue;
    }
    const std::string& v = **cell;
    auto* out = static_cast<char*>(b.buffer);
    if (!out) continue;
    if (IsInteger(b.format.datatype)) {
      long n = column && IsInteger(column->datatype) ? std::atol(v.c_str()) : std::atol(v.c_str());
      if (b.format.datatype == kTinyInt) {
        *out = static_cast<char>(n);
      } else if (b.format.datatype == kSmallInt) {
        auto s = static_cast<std::int16_t>(n);
        std::memcpy(out, &s, 2);
      } else {
        auto i = static_cast<std::int32_t>(n);
        std::memcpy(out, &i, 4);
      }
      if (b.copied) *b.copied = b.format.maxlength;
      continue;
    }
    std::size_t room = static_cast<std::size_t>(std::max<LONG>(b.format.maxlength, 0));
    if (b.format.format == 1 && room > 0) --room;  // room for the zero
    std::size_t n = std::min(v.size(), room);
    std::memcpy(out, v.data(), n);
    if (b.format.format == 1) out[n] = 0;
    if (b.copied) *b.copied = static_cast<LONG>(n);
  }
}

// --- LIBCT.DLL -----------------------------------------------------------------

LONG v_ct_bind(CsCommand cmd, LONG item, DataFormat* format, void* buffer, LONG* copied,
               SHORT* indicator) {
  LONG rc = Answer("ct_bind", std::to_string(item) + "," + std::to_string(format->datatype) + "," +
                                  std::to_string(format->maxlength) + "," +
                                  std::to_string(format->format));
  if (rc == kSucceed) commands[cmd].binds[item] = {*format, buffer, copied, indicator};
  return rc;
}
LONG v_ct_callback(CsContext, CsConnection, LONG action, LONG type, void* function) {
  LONG rc = Answer("ct_callback", std::to_string(action) + "," + std::to_string(type));
  if (rc == kSucceed && type == kClientMessageCallback)
    g->clientHandler = reinterpret_cast<ClientMessageHandler>(function);
  if (rc == kSucceed && type == kServerMessageCallback)
    g->serverHandler = reinterpret_cast<ServerMessageHandler>(function);
  return rc;
}
LONG v_ct_cancel(CsConnection, CsCommand, LONG type) {
  return Answer("ct_cancel", std::to_string(type));
}
LONG v_ct_close(CsConnection, LONG option) { return Answer("ct_close", std::to_string(option)); }
LONG v_ct_cmd_alloc(CsConnection, CsCommand* command) {
  LONG rc = Answer("ct_cmd_alloc");
  if (rc == kSucceed) {
    *command = NewHandle();
    commands[*command] = Command();
  }
  return rc;
}
LONG v_ct_cmd_drop(CsCommand command) {
  commands.erase(command);
  return Answer("ct_cmd_drop");
}
LONG v_ct_command(CsCommand command, LONG type, const char* text, LONG, LONG) {
  LONG rc = Answer("ct_command", std::to_string(type) + "," + (text ? text : ""));
  commands[command].text = text ? text : "";
  return rc;
}
LONG v_ct_con_alloc(CsContext, CsConnection* connection) {
  LONG rc = Answer("ct_con_alloc");
  if (rc == kSucceed) *connection = NewHandle();
  return rc;
}
LONG v_ct_con_drop(CsConnection) { return Answer("ct_con_drop"); }
LONG v_ct_con_props(CsConnection, LONG action, LONG property, const void* buffer, LONG, LONG*) {
  std::string value = buffer ? static_cast<const char*>(buffer) : "";
  std::string name = property == kUserName ? "user" : property == kPassword ? "password" : "app";
  if (Fails(("ct_con_props(" + name + ")").c_str())) {
    g->calls.push_back("ct_con_props:" + name);
    return kFail;
  }
  return Answer("ct_con_props", std::to_string(action) + "," + name + "=" + value);
}
LONG v_ct_connect(CsConnection, const char* server, LONG length) {
  return Answer("ct_connect",
                std::string(server ? server : "(null)") + "," + std::to_string(length));
}
LONG v_ct_exit(CsContext, LONG option) { return Answer("ct_exit", std::to_string(option)); }
LONG v_ct_fetch(CsCommand command, LONG, LONG, LONG, LONG*) {
  Command& c = commands[command];
  if (!c.result || c.nextRow >= c.result->rows.size()) return kEndData;
  c.row = &c.result->rows[c.nextRow++];
  c.dataOffset = 0;
  c.dataItem = 0;
  ++g->fetched;
  Fill(c);
  return kSucceed;
}
LONG v_ct_init(CsContext, LONG version) { return Answer("ct_init", std::to_string(version)); }
LONG v_ct_results(CsCommand command, LONG* type) {
  Command& c = commands[command];
  if (c.nextResult >= g->results.size()) return kEndResults;
  c.result = &g->results[c.nextResult++];
  c.nextRow = 0;
  c.row = nullptr;
  c.binds.clear();
  *type = c.result->type;
  return kSucceed;
}
LONG v_ct_send(CsCommand command) {
  LONG rc = Answer("ct_send");
  Command& c = commands[command];
  c.nextResult = 0;
  c.result = nullptr;
  for (const CtMessage& m : g->messagesOnSend) {
    if (!g->serverHandler) break;
    ServerMessage message{};
    message.msgnumber = m.number;
    message.state = m.state;
    message.severity = m.severity;
    std::strncpy(message.text, m.text.c_str(), sizeof message.text - 1);
    message.textlen = m.length >= 0 ? m.length : static_cast<LONG>(m.text.size());
    g->serverHandler(g->lastContext, nullptr, &message);
  }
  return rc;
}
LONG v_ct_get_data(CsCommand command, LONG item, void* buffer, LONG size, LONG* length) {
  Command& c = commands[command];
  const CtCell* cell = Cell(c, item);
  if (c.dataItem != item) {
    c.dataItem = item;
    c.dataOffset = 0;
  }
  static const std::string kNone;
  const std::string& v = cell && *cell ? **cell : kNone;
  std::size_t n = std::min<std::size_t>(
      {v.size() - std::min(v.size(), c.dataOffset), g->pieceSize, static_cast<std::size_t>(size)});
  std::memcpy(buffer, v.data() + c.dataOffset, n);
  c.dataOffset += n;
  if (length) *length = static_cast<LONG>(n);
  return c.dataOffset >= v.size() ? g->lastGetData : kSucceed;
}
LONG v_ct_param(CsCommand, DataFormat* format, const void* value, LONG length, SHORT indicator) {
  std::string shown;
  if (value && format->datatype == kChar && length > 0) {
    const char* text = static_cast<const char*>(value);
    std::size_t n = strnlen(text, static_cast<std::size_t>(length));
    if (n) shown = "," + std::string(text, n);
  }
  return Answer("ct_param", std::to_string(format->datatype) + "," +
                                std::to_string(format->maxlength) + "," +
                                std::to_string(format->status) + "," + std::to_string(length) +
                                "," + std::to_string(indicator) + shown);
}
LONG v_ct_describe(CsCommand command, LONG item, DataFormat* format) {
  const CtColumn* column = Column(commands[command], item);
  if (!column || Fails("ct_describe")) return kFail;
  *format = DataFormat();
  std::strncpy(format->name, column->name.c_str(), sizeof format->name - 1);
  format->namelen = static_cast<LONG>(column->name.size());
  format->datatype = column->datatype;
  format->maxlength = column->maxlength;
  return kSucceed;
}
LONG v_ct_res_info(CsCommand command, LONG type, void* buffer, LONG, LONG*) {
  const Command& c = commands[command];
  if (type != kNumberOfColumns || !c.result) return kFail;
  *static_cast<LONG*>(buffer) = static_cast<LONG>(c.result->columns.size());
  return kSucceed;
}
LONG v_ct_data_info(CsCommand, LONG, LONG, void*) { return kSucceed; }

// --- LIBCS.DLL -----------------------------------------------------------------

LONG v_cs_ctx_alloc(LONG version, CsContext* context) {
  LONG rc = Answer("cs_ctx_alloc", std::to_string(version));
  if (rc == kSucceed) {
    *context = NewHandle();
    g->lastContext = *context;
    ++g->contextsAlive;
  }
  return rc;
}
LONG v_cs_ctx_drop(CsContext) {
  --g->contextsAlive;
  return Answer("cs_ctx_drop");
}
LONG v_cs_dt_crack(CsContext, LONG type, const void* value, DateRec* r) {
  *r = DateRec();
  long days = 0;
  long seconds = 0;
  const auto* b = static_cast<const BYTE*>(value);
  if (type == kDateTime) {
    std::int32_t d;
    std::uint32_t ticks;
    std::memcpy(&d, b, 4);
    std::memcpy(&ticks, b + 4, 4);
    days = d;
    seconds = static_cast<long>(ticks / 300);
  } else {
    days = b[0] | (b[1] << 8);
    seconds = (b[2] | (b[3] << 8)) * 60L;
  }
  int y, m, d, yday, wday;
  CivilDate(days, &y, &m, &d, &yday, &wday);
  r->year = y, r->month = m - 1, r->day = d, r->dayofyear = yday + 1, r->weekday = wday;
  r->hour = static_cast<int>(seconds / 3600), r->minute = static_cast<int>(seconds / 60 % 60);
  r->second = static_cast<int>(seconds % 60);
  return kSucceed;
}

pm::platform::VirtualSymbols Table(int library) {
  pm::platform::VirtualSymbols table;
#define PM_CTLIB_ADD(lib, appServer, name, result, args) \
  if (lib == library && !g->missing.count(#name))        \
    table[#name] = pm::platform::AsFarProc(static_cast<name##_fn>(&v_##name));
  PM_CTLIB_ENTRIES(PM_CTLIB_ADD)
#undef PM_CTLIB_ADD
  return table;
}

}  // namespace

int VirtualCtlib::Count(const std::string& call) const {
  int n = 0;
  for (const std::string& c : calls) n += c == call ? 1 : 0;
  return n;
}

std::vector<std::string> VirtualCtlib::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

void InstallVirtualCtlib(VirtualCtlib* state, bool withoutLibcs) {
  g = state;
  commands.clear();
  pm::platform::RegisterVirtualLibrary("LIBCT.DLL", Table(0));
  if (withoutLibcs)
    pm::platform::UnregisterVirtualLibrary("LIBCS.DLL");
  else
    pm::platform::RegisterVirtualLibrary("LIBCS.DLL", Table(1));
}

void RemoveVirtualCtlib() {
  pm::platform::UnregisterVirtualLibrary("LIBCT.DLL");
  pm::platform::UnregisterVirtualLibrary("LIBCS.DLL");
  commands.clear();
  g = nullptr;
}

std::string CtDate(std::int32_t days, std::uint32_t ticks) { return DblibLongDate(days, ticks); }

}  // namespace pm::dbtest
