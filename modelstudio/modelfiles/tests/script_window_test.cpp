// A script runs unattended: a refused call comes back as an error and never
// as a window. The script's process here is a Qt application on a private X
// server (Xvfb) with a window manager (openbox), the Qt message box
// installed; the test watches the window manager's client list for a
// top-level window of that process while the script makes calls that the
// server must refuse. A message box the client shows itself is seen, so
// the watch is known to work.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kOpenbox = "/usr/bin/openbox";
constexpr const char* kXprop = "/usr/bin/xprop";

// An X server of its own with a window manager; no display when either is
// missing or does not start.
class XDesktop {
 public:
  XDesktop() {
    for (const char* program : {kXvfb, kOpenbox, kXprop})
      if (!std::filesystem::exists(program)) return;
    // The server writes the number of the display it took to its output.
    xvfb_.start(kXvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!xvfb_.waitForStarted(10000)) return;
    for (int i = 0; i < 100 && !xvfb_.canReadLine(); ++i) xvfb_.waitForReadyRead(100);
    const std::string number = xvfb_.readLine().trimmed().toStdString();
    if (number.empty()) return;
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", QString::fromStdString(":" + number));
    wm_.setProcessEnvironment(env_);
    wm_.start(kOpenbox, {});
    if (!wm_.waitForStarted(10000)) return;
    // Running once it names itself on the root window.
    for (int i = 0; i < 100; ++i) {
      if (Xprop({"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos) {
        display_ = ":" + number;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~XDesktop() {
    for (QProcess* p : {&wm_, &xvfb_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->kill();
      p->waitForFinished(5000);
    }
  }
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;
  const std::string& Display() const { return display_; }
  const QProcessEnvironment& Environment() const { return env_; }

  std::string Xprop(const QStringList& args) const {
    QProcess xprop;
    xprop.setProcessEnvironment(env_);
    xprop.start(kXprop, args);
    xprop.waitForFinished(5000);
    return xprop.readAllStandardOutput().toStdString();
  }
  // The windows the window manager manages that the process of that id owns.
  std::vector<std::string> WindowsOf(qint64 pid) const {
    std::vector<std::string> out;
    const std::string list = Xprop({"-root", "_NET_CLIENT_LIST"});
    for (std::size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2)) {
      const std::string id = list.substr(at, list.find_first_of(", \n", at) - at);
      const std::string owner = Xprop({"-id", QString::fromStdString(id), "_NET_WM_PID"});
      const std::size_t eq = owner.find("= ");
      if (eq != std::string::npos && std::atoll(owner.c_str() + eq + 2) == pid)
        out.push_back(id + " " + Xprop({"-id", QString::fromStdString(id), "WM_NAME"}));
    }
    return out;
  }

 private:
  QProcess xvfb_, wm_;
  std::string display_;
  QProcessEnvironment env_;
};

struct Watched {
  int status = -1;                   // the exit status, -1 when it was ended
  std::vector<std::string> windows;  // top-level windows of the process seen
};

// Runs the script client on the desktop with Qt's X platform and watches
// for its windows until it ends; a client with a window is ended (a message
// box would wait for its answer).
Watched RunWatched(const XDesktop& desktop, const QStringList& args) {
  Watched out;
  char self[4096] = {};
  if (GetModuleFileName(nullptr, self, sizeof self) == 0) return out;
  std::string client(self);
  client = client.substr(0, client.rfind('/') + 1) + "modelfiles_script_window_client";
  QProcess process;
  QProcessEnvironment env = desktop.Environment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(QString::fromStdString(client), args);
  if (!process.waitForStarted(10000)) return out;
  const qint64 pid = process.processId();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (process.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < limit) {
    out.windows = desktop.WindowsOf(pid);
    if (!out.windows.empty()) break;
    process.waitForFinished(100);
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
    return out;
  }
  out.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return out;
}

TEST(ScriptWindowTest, AScriptsRefusedCallsOpenNoWindowInItsProcess) {
  XDesktop desktop;
  if (desktop.Display().empty()) GTEST_SKIP() << "no Xvfb, openbox and xprop";
  HMODULE server = LoadLibrary("autoapi");
  ASSERT_NE(server, nullptr) << pm::platform::LastLoadError();
  using Entry = HRESULT (*)();
  auto entry = [&](const char* name) {
    auto fn = reinterpret_cast<Entry>(GetProcAddress(server, name));
    return fn ? fn() : CO_E_ERRORINDLL;
  };
  ASSERT_EQ(entry("DllRegisterServer"), S_OK);

  // The watch sees a message box of the process.
  const Watched box = RunWatched(desktop, {"box"});
  EXPECT_FALSE(box.windows.empty()) << "the client's own message box was not seen";

  const std::string model = (TempDir() / "guarded.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(model));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  // A file cut short after its first bytes, and one that is not there.
  const std::string damaged = (TempDir() / "damaged.xv1").string();
  {
    const std::string bytes = ReadFile(model);
    std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
  }
  const std::string missing = (TempDir() / "missing.xv1").string();
  struct Case {
    const char* what;
    QStringList args;
  };
  const Case cases[] = {
      {"refused removal, commit and reference", {"guarded", QString::fromStdString(model)}},
      {"files that cannot be read",
       {"unopenable", QString::fromStdString(missing), QString::fromStdString(damaged)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Watched run = RunWatched(desktop, c.args);
    EXPECT_TRUE(run.windows.empty()) << "a window of the script's process: " << run.windows.front();
    EXPECT_EQ(run.status, 0) << "the script stopped at that step";
  }
  EXPECT_EQ(entry("DllUnregisterServer"), S_OK);
  FreeLibrary(server);
}

}  // namespace
}  // namespace pm::test
