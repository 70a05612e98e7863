#pragma once
// Fixture of the XML exchange tests: the automation API and the XML
// exchange server registered into the test's own registry store, the
// server's user interface scripted (chooser answers, "File Exists" answers,
// messages recorded), and helpers that drive the server the way a script
// does and read models back through the automation API.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "automation/xmlexchange/com_calls.h"
#include "automation/xmlexchange/ui_calls.h"
#include "automation/xmlexchange/xmlexchange_ids.h"
#include "platform/com/activation.h"
#include "platform/core/dynlib.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"

namespace xmlexchange::test {

// What the scripted user interface was asked and answers next.
struct Script {
  std::deque<std::string> chosen;                      // answers of ChooseFile (empty: cancelled)
  std::deque<std::pair<int, std::string>> fileExists;  // answer and name
  std::vector<std::string> messages;
  std::vector<std::pair<std::string, std::string>> chooserCalls;  // filter, initial
  std::vector<std::string> fileExistsCalls;
};
inline Script& CurrentScript() {
  static Script script;
  return script;
}

class XmlExchangeTest : public Ulmec::test::ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    CurrentScript() = Script();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallEntry("autoapi", "DllRegisterServer"), S_OK) << pm::platform::LastLoadError();
    ASSERT_EQ(CallEntry("xmlexchange", "DllRegisterServer"), S_OK) << pm::platform::LastLoadError();
    previous_ = SetUiHost(&scripted_);
  }
  void TearDown() override {
    SetUiHost(previous_);
    SetErrorInfo(0, nullptr);
    CoUninitialize();
    pm::com::ResetComRuntime();
    ProviderTest::TearDown();
    pm::platform::ResetDynamicLibraries();
  }

  static HRESULT CallEntry(const char* library, const char* entry) {
    HMODULE lib = LoadLibrary(library);
    if (!lib) return CO_E_DLLNOTFOUND;
    auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, entry));
    HRESULT hr = fn ? fn() : CO_E_ERRORINDLL;
    FreeLibrary(lib);
    return hr;
  }

  static std::string Choose(const std::string& filter, const std::string& initial, bool) {
    Script& s = CurrentScript();
    s.chooserCalls.emplace_back(filter, initial);
    if (s.chosen.empty()) return {};
    std::string out = s.chosen.front();
    s.chosen.pop_front();
    return out;
  }
  static int FileExists(std::string& name) {
    Script& s = CurrentScript();
    s.fileExistsCalls.push_back(name);
    if (s.fileExists.empty()) return IDCANCEL;
    auto [answer, renamed] = s.fileExists.front();
    s.fileExists.pop_front();
    if (!renamed.empty()) name = renamed;
    return answer;
  }
  static void Message(const std::string& text) { CurrentScript().messages.push_back(text); }
  static const std::vector<std::string>& Messages() { return CurrentScript().messages; }

  static std::string Temp(const std::string& name) { return (pm::test::TempDir() / name).string(); }

  // Calls a method of a server object late-bound, as a script does; the
  // [out, retval] long, or -1 when the call failed.
  static LONG Call(IDispatch* server, const char* method, std::vector<Variant> args) {
    Variant out;
    HRESULT hr =
        pm::com::InvokeByName(server, method, DISPATCH_METHOD, std::move(args), &out, nullptr);
    if (FAILED(hr) || out.vt != VT_I4) return -1;
    return out.lVal;
  }
  static ComPtr<IDispatch> Server(const char* progId) {
    ComPtr<IDispatch> server;
    EXPECT_EQ(pm::com::CreateInstanceByProgId(progId, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                              server.put_void()),
              S_OK)
        << progId;
    return server;
  }
  static LONG ExportFile(const std::string& model, const std::string& xml, LONG prefix = 0,
                         LONG suppress = 0) {
    ComPtr<IDispatch> server = Server("xmlexchange.Exportxmlexchange.1");
    if (!server) return -1;
    return Call(server.get(), "ExportProjectFile",
                {Text(model), Text(xml), Long(prefix), Long(suppress)});
  }
  // Imports and releases the import object (which commits and saves).
  static LONG ImportFile(const std::string& xml, LONG preserve, const std::string& target) {
    ComPtr<IDispatch> server = Server("xmlexchange.Importxmlexchange.1");
    if (!server) return -1;
    std::vector<Variant> args{Text(xml), Long(preserve), Text("Imported")};
    args.push_back(target.empty() ? pm::com::MissingArgument() : Text(target));
    return Call(server.get(), "ImportXMLFile", std::move(args));
  }

  // Every object of a model file through the automation API: id -> class
  // and the texts of its properties (the revision dates and the file name,
  // which every save renews, left out).
  static std::map<std::string, std::string> Snapshot(const std::string& path,
                                                     std::vector<std::string>* skipped = nullptr);

  // The model file at path opened through the automation API and saved to
  // target: objects that had no stored ids keep the ones the open gave them.
  static bool SaveCopy(const std::string& path, const std::string& target);

  // xmllint with the arguments; its exit status, output in *out.
  static int Xmllint(const std::string& args, std::string* out = nullptr) {
    std::string command = "xmllint " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && text.size() < (1u << 20))
      text.append(buffer, n);
    int status = pclose(pipe);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Schema() {
    return (pm::test::DataFile("") / ".." / ".." / "xmlexchange.rng").lexically_normal().string();
  }

 private:
  // The script's chooser, "File Exists" answers and message log.
  struct ScriptedUi : UiHost {
    std::string chooseFile(const std::string& filter, const std::string& initial,
                           bool mustExist) override {
      return Choose(filter, initial, mustExist);
    }
    int fileExists(std::string& name) override { return FileExists(name); }
    void message(const std::string& text) override { Message(text); }
  } scripted_;
  UiHost* previous_ = nullptr;
};

}  // namespace xmlexchange::test
