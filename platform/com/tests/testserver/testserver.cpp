// The calculator test class served from a library of its own, with the four
// entry points of an in-process server.
#include "comtestserver_export.h"
#include "platform/com/registration.h"
#include "platform/com/tests/calculator.h"

namespace {

using namespace pm::com;
using namespace pm::com::test;

// Shared by registration and unregistration, so that what is removed matches what was written. The
// path is worked out at run time from the module name.
ServerRegistration CalculatorRegistration() {
  ServerRegistration reg;
  reg.clsid = CLSID_Calculator;
  reg.classDescription = "ComTest Calculator";
  reg.progId = kCalculatorProgId;
  reg.versionIndependentProgId = "ComTest.Calculator";
  reg.curVer = true;
  reg.serverPath = ServerModulePath("comtestserver");
  reg.threadingModel = "both";
  reg.programmable = true;
  return reg;
}

}  // namespace

// Clears the result before the class check, so a caller who asks for another class gets null along
// with the error. The riid is asked of the factory.
extern "C" COMTESTSERVER_API HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != CLSID_Calculator) return CLASS_E_CLASSNOTAVAILABLE;
  return CreateInstance<ClassFactory<Calculator>>(riid, ppv);
}

// Both counts have to be zero: a client may hold a server lock without holding an object, and
// unloading then would take away code it still relies on.
extern "C" COMTESTSERVER_API HRESULT DllCanUnloadNow() {
  return LiveObjectCount() == 0 && ClassFactory<Calculator>::Locks() == 0 ? S_OK : S_FALSE;
}

extern "C" COMTESTSERVER_API HRESULT DllRegisterServer() {
  ServerRegistration reg = CalculatorRegistration();
  // An empty path means the module's file was not found. Registering it anyway would leave a class
  // that can't be loaded.
  if (reg.serverPath.empty()) return SELFREG_E_CLASS;
  return RegisterServer(reg);
}

extern "C" COMTESTSERVER_API HRESULT DllUnregisterServer() {
  return UnregisterServer(CalculatorRegistration());
}
