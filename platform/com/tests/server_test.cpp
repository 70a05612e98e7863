/*
 * Checks how server classes are written to the registry, found again and created from a library.
 * RegisterServer fills the tree under HKEY_CLASSES_ROOT, the program id lookup reads it, and
 * creation loads the library named there and asks its DllGetClassObject for a factory. Some tests
 * use virtual libraries made of function pointers. Another registers the real comtestserver
 * library and starts this program again, so that the class is created in a process that has
 * nothing loaded yet.
 */
#include <cstdlib>
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/registration.h"
#include "platform/com/tests/calculator.h"
#include "platform/com/tests/com_test.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/registry.h"

namespace pm::com::test {
namespace {

std::string Default(const std::string& path) {
  char buf[512] = {};
  LONG size = sizeof buf;
  if (RegQueryValue(HKEY_CLASSES_ROOT, path.c_str(), buf, &size) != ERROR_SUCCESS) return "<none>";
  return buf;
}

bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

// {046581AA-6B97-4D93-A511-533C8B749213}
constexpr CLSID kAppClsid{
    0x046581AA, 0x6B97, 0x4D93, {0xA5, 0x11, 0x53, 0x3C, 0x8B, 0x74, 0x92, 0x13}};

ServerRegistration AppLikeRegistration() {
  ServerRegistration reg;
  reg.clsid = kAppClsid;
  reg.classDescription = "Quorba Script Client API 4.1";
  reg.progId = "Quorba.Ulmec.4.1";
  reg.versionIndependentProgId = "Quorba.Ulmec";
  reg.versionIndependentDescription = "Quorba Script Client API";
  reg.curVer = true;
  reg.serverPath = "/opt/pm/lib/libautoapi.so";
  reg.programmable = true;
  reg.version = "4.1";
  reg.typeLib = "{EDCC1B58-24AD-4710-8377-D7386FB57247}";
  return reg;
}

class ServerTest : public ComTest {
 protected:
  // The virtual libraries are forgotten only after the base teardown, and the next test starts
  // without them.
  void TearDown() override {
    ComTest::TearDown();
    platform::ResetDynamicLibraries();
  }
  // Loads the server library, calls one entry point without arguments and lets the library go
  // again. A library that can't be loaded and a library without the entry give different codes, so
  // a failed test tells which it was.
  static HRESULT CallEntry(const char* entry) {
    HMODULE lib = LoadLibrary("comtestserver");
    if (!lib) return CO_E_DLLNOTFOUND;
    auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, entry));
    // The call has to be finished before FreeLibrary, because fn points into the library.
    HRESULT hr = fn ? fn() : CO_E_ERRORINDLL;
    FreeLibrary(lib);
    return hr;
  }
};

TEST_F(ServerTest, RegistrationWritesTheClassesTreeAndUnregistrationRemovesIt) {
  const std::string key = "CLSID\\{046581AA-6B97-4D93-A511-533C8B749213}";
  HKEY stale = nullptr;
  // A subkey that registration does not write itself. It can only disappear if RegisterServer
  // removes the old class key before it fills in the new one.
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, (key + "\\Stale").c_str(), &stale), ERROR_SUCCESS);
  RegCloseKey(stale);
  ASSERT_EQ(RegisterServer(AppLikeRegistration()), S_OK);
  struct Entry {
    std::string path;
    std::string value;
  } entries[] = {
      {"Quorba.Ulmec.4.1", "Quorba Script Client API 4.1"},
      {"Quorba.Ulmec.4.1\\CLSID", "{046581AA-6B97-4D93-A511-533C8B749213}"},
      {"Quorba.Ulmec", "Quorba Script Client API"},
      {"Quorba.Ulmec\\CLSID", "{046581AA-6B97-4D93-A511-533C8B749213}"},
      {"Quorba.Ulmec\\CurVer", "Quorba.Ulmec.4.1"},
      {key, "Quorba Script Client API 4.1"},
      {key + "\\ProgID", "Quorba.Ulmec.4.1"},
      {key + "\\VersionIndependentProgID", "Quorba.Ulmec"},
      {key + "\\InprocServer32", "/opt/pm/lib/libautoapi.so"},
      {key + "\\Programmable", ""},
      {key + "\\Version", "4.1"},
      {key + "\\TypeLib", "{EDCC1B58-24AD-4710-8377-D7386FB57247}"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.path);
    EXPECT_EQ(Default(e.path), e.value);
  }
  EXPECT_FALSE(KeyExists(key + "\\Stale")) << "registration starts from a clean class key";
  // With localServer left unset, the path goes under InprocServer32 only.
  EXPECT_FALSE(KeyExists(key + "\\LocalServer32"));

  // The program id leads back to the class and the class to its program id.
  CLSID clsid{};
  // Looked up in lower case although it was registered with capitals, since key names ignore case.
  ASSERT_EQ(CLSIDFromProgID(u"quorba.ulmec", &clsid), S_OK);
  EXPECT_EQ(clsid, kAppClsid);
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(kAppClsid, &progId), S_OK);
  EXPECT_EQ(cp1252::FromUtf16(progId), "Quorba.Ulmec.4.1");
  CoTaskMemFree(progId);

  ASSERT_EQ(UnregisterServer(AppLikeRegistration()), S_OK);
  EXPECT_FALSE(KeyExists("Quorba.Ulmec.4.1"));
  EXPECT_FALSE(KeyExists("Quorba.Ulmec"));
  EXPECT_FALSE(KeyExists(key));
  EXPECT_TRUE(KeyExists("CLSID")) << "the collection key stays";
  EXPECT_EQ(CLSIDFromProgID(u"Quorba.Ulmec", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ServerTest, VersionIndependentIdFollowsCurVerWhenItHasNoClassOfItsOwn) {
  ServerRegistration reg = AppLikeRegistration();
  ASSERT_EQ(RegisterServer(reg), S_OK);
  // Leaves Quorba.Ulmec with CurVer alone. The lookup then has to go from there to
  // Quorba.Ulmec.4.1 and read the CLSID under that key.
  ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Quorba.Ulmec\\CLSID"), ERROR_SUCCESS);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Quorba.Ulmec", &clsid), S_OK);
  EXPECT_EQ(clsid, kAppClsid);
  // A program id is one key name: a path can't reach other keys.
  EXPECT_EQ(CLSIDFromProgID(u"CLSID\\{046581AA-6B97-4D93-A511-533C8B749213}\\ProgID", &clsid),
            CO_E_CLASSSTRING);
}

TEST_F(ServerTest, LocalServerClassIsNotRegisteredForThisRuntime) {
  // The main program registers its automation class as a local server.
  ServerRegistration reg;
  reg.clsid = {0xD7BD1997, 0x84A4, 0x11D2, {0x92, 0x00, 0x00, 0x00, 0xC0, 0x15, 0xE0, 0xDB}};
  reg.classDescription = "Ardel Model";
  reg.progId = "ArdelModel";
  reg.serverPath = "/opt/pm/bin/modelstudio";
  reg.localServer = true;
  ASSERT_EQ(RegisterServer(reg), S_OK);
  EXPECT_EQ(Default("CLSID\\{D7BD1997-84A4-11D2-9200-0000C015E0DB}\\LocalServer32"),
            "/opt/pm/bin/modelstudio");
  CLSID clsid{};
  // The name still resolves; only the creation below is refused.
  ASSERT_EQ(CLSIDFromProgID(u"ArdelModel", &clsid), S_OK);
  // The last two masks include the in-process context as well, but this class has no
  // InprocServer32 entry, so they end the same way.
  for (CLSCTX context : {CLSCTX_LOCAL_SERVER, CLSCTX_SERVER, CLSCTX_ALL}) {
    SCOPED_TRACE(context);
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, context, IID_IUnknown, object.put_void()),
              REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(object);
  }
}

// Serves as DllGetClassObject of the virtual library and has the same signature. The riid asks for
// an interface of the factory, not of the calculator.
HRESULT VirtualGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (rclsid != CLSID_Calculator) return CLASS_E_CLASSNOTAVAILABLE;
  return CreateInstance<ClassFactory<Calculator>>(riid, ppv);
}
HRESULT VirtualCanUnloadNow() { return S_OK; }

TEST_F(ServerTest, ServerLibraryIsLoadedByNameAndAskedForItsClassObject) {
  ServerRegistration reg;
  reg.clsid = CLSID_Calculator;
  reg.classDescription = "Calculator";
  reg.progId = kCalculatorProgId;
  struct Case {
    const char* what;
    const char* library;
    // Tells whether a library is put in place under this name; withEntry tells whether it has the
    // entry points. A library without them loads but can't serve a class, hence CO_E_ERRORINDLL
    // and not CO_E_DLLNOTFOUND.
    bool virtualLibrary;
    bool withEntry;
    HRESULT hr;
  } cases[] = {
      {"no such library", "nosuchcomserver.dll", false, false, CO_E_DLLNOTFOUND},
      {"library without DllGetClassObject", "emptyserver", true, false, CO_E_ERRORINDLL},
      {"test double library", "C:\\Servers\\CALCSERVER.DLL", true, true, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.virtualLibrary) {
      platform::VirtualSymbols symbols;
      if (c.withEntry) {
        symbols["DllGetClassObject"] = platform::AsFarProc(&VirtualGetClassObject);
        symbols["DllCanUnloadNow"] = platform::AsFarProc(&VirtualCanUnloadNow);
      }
      // Registered under the key ModuleKey makes of the name, while the registry gets the name as
      // written. The Windows path with capitals therefore works only if loading brings it to the
      // same key.
      platform::RegisterVirtualLibrary(platform::ModuleKey(c.library), symbols);
    }
    // The same registration is written again for each case with just the path changed, so a later
    // case also shows that the old path is replaced.
    reg.serverPath = c.library;
    ASSERT_EQ(RegisterServer(reg), S_OK);
    ComPtr<IDispatch> object;
    EXPECT_EQ(CreateInstanceByProgId(kCalculatorProgId, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                     object.put_void()),
              c.hr);
    // A failed creation has to leave the pointer null.
    EXPECT_EQ(static_cast<bool>(object), c.hr == S_OK);
    // The class is refused when only a local server is asked for.
    ComPtr<IUnknown> local;
    EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               local.put_void()),
              REGDB_E_CLASSNOTREG);
  }
}

TEST_F(ServerTest, ClassOfASharedLibraryIsCreatedInAFreshProcess) {
  // The library registers itself, so the path checked below is the one it found for its own
  // module.
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK) << platform::LastLoadError();
  EXPECT_EQ(Default("CLSID\\{6B1C2D3E-4F50-4A61-9B72-8C93A4B5C6D7}\\InprocServer32"),
            platform::LibraryFile("comtestserver"));

  char self[4096] = {};
  ASSERT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
  // Hands the child this process's configuration directory under a second name, which
  // FreshProcess::SetUp copies back.
  setenv("PM_COM_PARENT_CONFIG", getenv("XDG_CONFIG_HOME"), 1);
  DWORD exitCode = 99;
  // The target test is disabled because it needs the registry written above. The filter picks it
  // alone, and the second flag lets it run in spite of its name.
  ASSERT_EQ(
      platform::SpawnProgram(self,
                             {"--gtest_filter=FreshProcess.DISABLED_CreatesTheRegisteredClass",
                              "--gtest_also_run_disabled_tests"},
                             true, &exitCode),
      ERROR_SUCCESS);
  // gtest exits with 0 only if no test failed, so the exit code carries the child's verdict.
  EXPECT_EQ(exitCode, 0u) << "the fresh process failed: run it alone to see why";

  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
  EXPECT_FALSE(KeyExists("CLSID\\{6B1C2D3E-4F50-4A61-9B72-8C93A4B5C6D7}"));
}

// Runs in the process the test above starts, on the registry it wrote.
class FreshProcess : public ComTest {
 protected:
  // The variable is set first, so ComTest::SetUp already runs with the parent's configuration
  // directory. Without the parent's variable the environment stays as it is.
  void SetUp() override {
    if (const char* parent = getenv("PM_COM_PARENT_CONFIG")) setenv("XDG_CONFIG_HOME", parent, 1);
    ComTest::SetUp();
  }
};

TEST_F(FreshProcess, DISABLED_CreatesTheRegisteredClass) {
  // If the library were loaded already, the creation below would not show that it was found
  // through the registry.
  ASSERT_EQ(GetModuleHandle("comtestserver"), nullptr) << "the server is already loaded";
  ComPtr<IDispatch> object;
  // Uses the version-independent id, so the path from that name to the class is covered too.
  ASSERT_EQ(CreateInstanceByProgId("ComTest.Calculator", CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                   IID_IDispatch, object.put_void()),
            S_OK);
  EXPECT_NE(GetModuleHandle("comtestserver"), nullptr);
  Variant sum;
  ASSERT_EQ(InvokeByName(object.get(), "Add", DISPATCH_METHOD,
                         {Variant(LONG{20}), Variant(LONG{22})}, &sum, nullptr),
            S_OK);
  EXPECT_EQ(sum.lVal, 42);
  Variant scaled;
  // The marker stands for the missing factor, and 1.5 is doubled to 3.0.
  ASSERT_EQ(InvokeByName(object.get(), "Scale", DISPATCH_METHOD, {Variant(1.5), MissingArgument()},
                         &scaled, nullptr),
            S_OK);
  EXPECT_DOUBLE_EQ(scaled.dblVal, 3.0);
  LONG counter = 1;
  Variant ref;
  ref.vt = VT_BYREF | VT_I4;
  ref.plVal = &counter;
  ASSERT_EQ(InvokeByName(object.get(), "Increment", DISPATCH_METHOD, {ref, Variant(LONG{4})},
                         nullptr, nullptr),
            S_OK);
  EXPECT_EQ(counter, 5);
  EXCEPINFO info{};
  EXPECT_EQ(InvokeByName(object.get(), "Fail", DISPATCH_METHOD, {Variant(std::string_view("late"))},
                         nullptr, &info),
            DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, CALC_E_REFUSED);
  EXPECT_EQ(BstrToText(info.bstrDescription), "Refused: late");
  ClearExcepInfo(&info);
  // The object's code lives in the server library, so the last reference has to go before the
  // library does.
  object.Reset();
  EXPECT_EQ(LiveObjectCount(), 0);
  // The last CoUninitialize lets the library go, since it says it may.
  CoUninitialize();
  EXPECT_EQ(GetModuleHandle("comtestserver"), nullptr);
  // Makes up for the CoUninitialize above, so that the fixture's teardown finds COM initialized as
  // SetUp left it.
  CoInitialize(nullptr);
}

}  // namespace
}  // namespace pm::com::test
