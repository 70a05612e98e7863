// The DB-Library message and error handlers over arbitrary numbers, states,
// severities, texts and process handles: the handles of open connections
// with and without callbacks, of no connection, and null, also while a
// connection opens. No crash; the message handler answers 0, the error
// handler 2 (cancel), or 0 for what it drops while a connection opens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dblib_module.h"
#include "repository/dbaccess/testing/virtual_dblib.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::int32_t Number() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<std::int32_t>(v);
  }
  std::string Text() {
    std::size_t n = Byte();
    if (n == 255) n = 2000 + Byte() * 16;
    std::string s;
    while (n-- && pos_ < size_) s += static_cast<char>(data_[pos_++]);
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

int Callback(SqlStruct*, const char* text, LONG, const char* detail) {
  volatile std::size_t n = 0;
  for (const char* p = text; p && *p; ++p) n = n + 1;
  for (const char* p = detail; p && *p; ++p) n = n + 1;
  return 0;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
    pm::platform::SetScriptFailureReporter([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  Input in(data, size);
  pm::dbtest::VirtualDblib lib;
  pm::dbtest::InstallVirtualDblib(&lib);
  pm::dbclient::dblib::ResetForTests();

  // A call-set connection, a host connection with a callback and one
  // without; each opens a process.
  HSQL app = nullptr, host = nullptr, bare = nullptr;
  for (WORD t = 0; t < GetServerTypeCount() && !app; ++t) {
    AppServerInfo* type = FindServerTypeByNdx(t);
    if (type && type->Module == 9) InitAppServer(&app, type, &Callback, &Callback);
  }
  if (app) ConnectAppServer(app, 0, "u", "p", "s");
  serverInitSqlStruct(&host, 0, 0, 9, 172, 8, 0, 0, "Microsoft SQL Server", 0, nullptr);
  serverSetErrorProc(host, &Callback);
  serverInitServers(host, 0);
  serverOpenDatabase(host, nullptr, 0, "u", "p", "s", 0, 0);
  serverInitSqlStruct(&bare, 0, 0, 9, 173, 11, 0, 0, "Sybase SQL Server", 0, nullptr);
  serverInitServers(bare, 0);
  serverOpenDatabase(bare, nullptr, 0, "u", "p", "s", 0, 0);
  std::uint8_t setup = in.Byte();
  if (setup & 1) {
    // The first process goes away: its handle names no connection now.
    serverCloseDatabase(host);
  }
  HSQL pending = nullptr;
  if (setup & 2) {
    // Initialised and not connected yet: the connection being opened.
    serverInitSqlStruct(&pending, 0, 0, 9, 172, 7, 0, 0, "Microsoft SQL Server", 0, nullptr);
    if (setup & 4) serverSetErrorProc(pending, &Callback);
    serverInitServers(pending, 0);
  }

  while (in.More()) {
    std::uint8_t pick = in.Byte();
    void* process = nullptr;
    switch (pick % 4) {
      case 0:
        process = nullptr;
        break;
      case 1:
        process = lib.processes.empty() ? nullptr : lib.processes[in.Byte() % lib.processes.size()];
        break;
      case 2:
        process = reinterpret_cast<void*>(
            static_cast<std::uintptr_t>(static_cast<std::uint32_t>(in.Number())));
        break;
      default:
        process =
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x42 + 0x10000 * (in.Byte() % 8)));
        break;
    }
    if (pick & 4) {
      LONG number = in.Number();
      int state = static_cast<std::int8_t>(in.Byte());
      int severity = in.Byte() % 26;
      std::string text = in.Text();
      Check(dbwinMessageHandler(process, number, state, severity, text.c_str(), "srv", "proc",
                                in.Byte()) == 0);
    } else {
      int severity = in.Byte() % 26;
      int error = (pick & 8) ? 10038 : in.Number();
      int osError = (pick & 16) ? -1 : in.Number();
      std::string text = in.Text();
      std::string osText = in.Text();
      // 0 for an error dropped while a connection opens, else 2 (cancel).
      int answer = dbwinErrorHandler(process, severity, error, osError, text.c_str(),
                                     (pick & 32) ? nullptr : osText.c_str());
      Check(answer == 2 || (answer == 0 && pending));
    }
  }

  if (pending) serverCleanup(&pending);
  if (app) CloseAppServer(app);
  serverCloseDatabase(host);
  serverCleanup(&host);
  serverCloseDatabase(bare);
  serverCleanup(&bare);
  pm::dbtest::RemoveVirtualDblib();
  return 0;
}
