// The server's four entry points: its class factories, whether it may be
// unloaded, and its registration in the classes tree.
#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/application.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/apiobjects/type_library.h"
#include "platform/com/activation.h"
#include "platform/com/registration.h"

namespace Ulmec {
namespace {

using pm::com::ServerRegistration;

ServerRegistration Registration(bool application) {
  ServerRegistration reg;
  reg.serverPath = pm::com::ServerModulePath("autoapi");
  reg.curVer = true;
  reg.programmable = true;
  reg.version = "4.1";
  reg.typeLib = pm::com::GuidText(LIBID_Ulmec);
  if (application) {
    reg.clsid = CLSID_Application;
    reg.classDescription = "Quorba Script Client API 4.1";
    reg.progId = "Quorba.Ulmec.4.1";
    reg.progIdDescription = "Quorba Script Client API 4.1";
    reg.versionIndependentProgId = "Quorba.Ulmec";
    reg.versionIndependentDescription = "Quorba Script Client API";
  } else {
    reg.clsid = CLSID_PropertyBag;
    reg.classDescription = "Quorba Script Client API Property Bag 4.1";
    reg.progId = "Quorba.Ulmec.PropertyBag.4.1";
    reg.progIdDescription = "Quorba Script Client API 4.1 Property Bag";
    reg.versionIndependentProgId = "Quorba.Ulmec.PropertyBag";
    reg.versionIndependentDescription = "Quorba Script Client API Property Bag";
  }
  return reg;
}

}  // namespace
}  // namespace Ulmec

extern "C" AUTOAPI_API HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid == Ulmec::CLSID_Application)
    return pm::com::CreateInstance<pm::com::ClassFactory<Ulmec::ULApplication>>(riid, ppv);
  if (rclsid == Ulmec::CLSID_PropertyBag)
    return pm::com::CreateInstance<pm::com::ClassFactory<Ulmec::ULPropertyBag>>(riid, ppv);
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" AUTOAPI_API HRESULT DllCanUnloadNow() {
  return Ulmec::ModuleLockCount() == 0 &&
                 pm::com::ClassFactory<Ulmec::ULPropertyBag>::Locks() == 0 &&
                 pm::com::ClassFactory<Ulmec::ULApplication>::Locks() == 0
             ? S_OK
             : S_FALSE;
}

extern "C" AUTOAPI_API HRESULT DllRegisterServer() {
  for (bool application : {true, false}) {
    pm::com::ServerRegistration reg = Ulmec::Registration(application);
    if (reg.serverPath.empty()) return SELFREG_E_CLASS;
    HRESULT hr = pm::com::RegisterServer(reg);
    if (FAILED(hr)) return hr;
  }
  return Ulmec::RegisterUlmecTypeLibrary(pm::com::ServerModulePath("autoapi"));
}

extern "C" AUTOAPI_API HRESULT DllUnregisterServer() {
  HRESULT result = S_OK;
  for (bool application : {true, false}) {
    HRESULT hr = pm::com::UnregisterServer(Ulmec::Registration(application));
    if (FAILED(hr)) result = hr;
  }
  HRESULT hr = Ulmec::UnregisterUlmecTypeLibrary();
  return FAILED(result) ? result : hr;
}
