// The server's entry points: registration in the classes tree, class
// objects, unloading, and a scripting client in a fresh process that knows
// the server only through the registry store.
#include <cstdlib>
#include <string>

#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "automation/autoapi/tests/autoapi_test.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/registry.h"

namespace Ulmec::test {
namespace {

std::string Default(const std::string& path) {
  char buf[1024] = {};
  LONG size = sizeof buf;
  if (RegQueryValue(HKEY_CLASSES_ROOT, path.c_str(), buf, &size) != ERROR_SUCCESS) return "<none>";
  return buf;
}

// A key that can't be opened for reading counts as absent, whatever the error was. The handle is
// closed on success, so repeated checks leave no key open.
bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool ValueExists(const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  // With no data buffer and no size the query only tells whether the value is there. A missing key
  // also answers false, so a caller who wants "key there, value not" must check the key
  // separately.
  bool found = RegQueryValueEx(key, name, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

class RegistrationTest : public AutoapiTest {
 protected:
  void TearDown() override {
    AutoapiTest::TearDown();
    pm::platform::ResetDynamicLibraries();
  }
  // Loads the library for one call of an entry that takes no arguments and frees it again. The two
  // failures keep separate codes: CO_E_DLLNOTFOUND when the library doesn't load, CO_E_ERRORINDLL
  // when it has no such entry.
  static HRESULT CallEntry(const char* entry) {
    HMODULE lib = LoadLibrary("autoapi");
    if (!lib) return CO_E_DLLNOTFOUND;
    // The cast is unchecked, so only entries of the form HRESULT() may be named here;
    // DllGetClassObject takes arguments and is fetched by hand in its own test.
    auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, entry));
    HRESULT hr = fn ? fn() : CO_E_ERRORINDLL;
    FreeLibrary(lib);
    return hr;
  }
};

TEST_F(RegistrationTest, RegistrationWritesBothClassesAndUnregistrationRemovesThem) {
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK) << pm::platform::LastLoadError();
  const std::string server = pm::platform::LibraryFile("autoapi");
  ASSERT_FALSE(server.empty());
  // Three descriptions per class, because the class id, the versioned and the version-independent
  // program id each carry their own: for the bag "Property Bag 4.1", "4.1 Property Bag" and plain
  // "Property Bag".
  struct Class {
    std::string clsid, progId, versionIndependent, description, progIdDescription,
        independentDescription;
  } classes[] = {
      {"{046581AA-6B97-4D93-A511-533C8B749213}", "Quorba.Ulmec.4.1", "Quorba.Ulmec",
       "Quorba Script Client API 4.1", "Quorba Script Client API 4.1", "Quorba Script Client API"},
      {"{1C9439D8-66E9-44DE-A7BF-E4338B3BC5C2}", "Quorba.Ulmec.PropertyBag.4.1",
       "Quorba.Ulmec.PropertyBag", "Quorba Script Client API Property Bag 4.1",
       "Quorba Script Client API 4.1 Property Bag", "Quorba Script Client API Property Bag"},
  };
  for (const Class& c : classes) {
    SCOPED_TRACE(c.progId);
    const std::string key = "CLSID\\" + c.clsid;
    // Both directions are checked: for the first class Quorba.Ulmec\CurVer must read
    // Quorba.Ulmec.4.1, and the class key's ProgID must read the same.
    struct Entry {
      std::string path, value;
    } entries[] = {
        {c.progId, c.progIdDescription},
        {c.progId + "\\CLSID", c.clsid},
        {c.versionIndependent, c.independentDescription},
        {c.versionIndependent + "\\CLSID", c.clsid},
        {c.versionIndependent + "\\CurVer", c.progId},
        {key, c.description},
        {key + "\\ProgID", c.progId},
        {key + "\\VersionIndependentProgID", c.versionIndependent},
        {key + "\\Programmable", ""},
        {key + "\\Version", "4.1"},
        {key + "\\InprocServer32", server},
        {key + "\\TypeLib", "{EDCC1B58-24AD-4710-8377-D7386FB57247}"},
    };
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.path);
      EXPECT_EQ(Default(e.path), e.value);
    }
    // In COM a class without a ThreadingModel lives in the process's main single-threaded
    // apartment. The InprocServer32 row above has already shown that the key itself is there.
    EXPECT_FALSE(ValueExists(key + "\\InprocServer32", "ThreadingModel"));
  }
  // Both program ids of the application name one class.
  CLSID a{}, b{};
  // The lookups go through the registry, so they must come before the unregistration below.
  ASSERT_EQ(CLSIDFromProgID(u"Quorba.Ulmec", &a), S_OK);
  ASSERT_EQ(CLSIDFromProgID(u"Quorba.Ulmec.4.1", &b), S_OK);
  EXPECT_EQ(a, CLSID_Application);
  EXPECT_EQ(a, b);
  ASSERT_EQ(CLSIDFromProgID(u"Quorba.Ulmec.PropertyBag", &a), S_OK);
  EXPECT_EQ(a, CLSID_PropertyBag);

  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
  for (const Class& c : classes) {
    SCOPED_TRACE(c.progId);
    // Every path checked after registration lies at or under one of these three keys, so their
    // absence covers all twelve.
    EXPECT_FALSE(KeyExists(c.progId));
    EXPECT_FALSE(KeyExists(c.versionIndependent));
    EXPECT_FALSE(KeyExists("CLSID\\" + c.clsid));
  }
  EXPECT_TRUE(KeyExists("CLSID")) << "the collection key stays";
}

TEST_F(RegistrationTest, ClassObjectsAndUnloading) {
  HMODULE lib = LoadLibrary("autoapi");
  ASSERT_NE(lib, nullptr);
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
  using CanUnload = HRESULT (*)();
  auto getClassObject = reinterpret_cast<GetClassObject>(GetProcAddress(lib, "DllGetClassObject"));
  auto canUnload = reinterpret_cast<CanUnload>(GetProcAddress(lib, "DllCanUnloadNow"));
  ASSERT_TRUE(getClassObject && canUnload);
  EXPECT_EQ(canUnload(), S_OK);
  pm::com::ComPtr<IClassFactory> factory;
  ASSERT_EQ(getClassObject(CLSID_PropertyBag, IID_IClassFactory, factory.put_void()), S_OK);
  pm::com::ComPtr<IUnknown> none;
  EXPECT_EQ(getClassObject(CLSID_ModelDirectory, IID_IClassFactory, none.put_void()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(getClassObject(CLSID_PropertyBag, IID_IClassFactory, nullptr), E_POINTER);

  pm::com::ComPtr<IULPropertyBag> bag;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IULPropertyBag, bag.put_void()), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE) << "a live object holds the module";
  bag.Reset();
  // The factory is still held here, yet the module may unload: a class object alone does not
  // count, only live objects and LockServer do.
  EXPECT_EQ(canUnload(), S_OK);
  factory->LockServer(TRUE);
  EXPECT_EQ(canUnload(), S_FALSE) << "a locked factory holds the module";
  factory->LockServer(FALSE);
  EXPECT_EQ(canUnload(), S_OK);
  // Releasing the factory runs code inside the library, so it must happen before FreeLibrary and
  // not in the pointer's destructor at the end of the test.
  factory.Reset();
  FreeLibrary(lib);
}

TEST_F(RegistrationTest, ScriptClientInAFreshProcessCreatesTheBagByProgramId) {
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK) << pm::platform::LastLoadError();
  char self[4096] = {};
  ASSERT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
  std::string client(self);
  // The client is looked for beside the test program: /out/registration_test gives
  // /out/autoapi_script_client. Without a slash rfind gives npos, npos + 1 is 0, and the bare name
  // is left.
  client = client.substr(0, client.rfind('/') + 1) + "autoapi_script_client";
  // Starts at a value other than 0, so an exit code that was never filled in can't pass for
  // success.
  DWORD exitCode = 99;
  ASSERT_EQ(pm::platform::SpawnProgram(client, {}, true, &exitCode), ERROR_SUCCESS) << client;
  EXPECT_EQ(exitCode, 0u) << "the client failed at step " << exitCode;
  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
}

}  // namespace
}  // namespace Ulmec::test
