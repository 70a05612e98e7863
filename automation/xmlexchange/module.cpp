// The server's four entry points: its class factories, whether it may be
// unloaded, and its registration (both classes for both threading models,
// with the type library).
#include "automation/xmlexchange/server_classes.h"
#include "platform/com/activation.h"
#include "platform/com/registration.h"
#include "platform/com/typelib.h"
#include "xmlexchange_export.h"

namespace xmlexchange {
namespace {

// Builds the registry description of one of the two classes. With true the name is
// Exportxmlexchange, so progId becomes xmlexchange.Exportxmlexchange.1 and the version-independent
// form drops the .1. Registering and unregistering both start from this description, so the two
// work on the same names and ids.
pm::com::ServerRegistration Registration(bool exporter) {
  pm::com::ServerRegistration reg;
  reg.serverPath = pm::com::ServerModulePath("xmlexchange");
  reg.threadingModel = "both";
  const char* name = exporter ? "Exportxmlexchange" : "Importxmlexchange";
  reg.clsid = exporter ? CLSID_Exportxmlexchange : CLSID_Importxmlexchange;
  reg.classDescription = std::string(name) + " Class";
  reg.progId = std::string("xmlexchange.") + name + ".1";
  reg.versionIndependentProgId = std::string("xmlexchange.") + name;
  reg.curVer = true;
  reg.typeLib = pm::com::GuidText(LIBID_xmlexchangeLib);
  return reg;
}

}  // namespace
}  // namespace xmlexchange

extern "C" XMLEXCHANGE_API HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  // Checked before the pointer is cleared; after that an unknown class leaves the caller with
  // null.
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  using namespace xmlexchange;
  if (rclsid == CLSID_Exportxmlexchange)
    return pm::com::CreateInstance<pm::com::ClassFactory<Exportxmlexchange>>(riid, ppv);
  if (rclsid == CLSID_Importxmlexchange)
    return pm::com::CreateInstance<pm::com::ClassFactory<Importxmlexchange>>(riid, ppv);
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" XMLEXCHANGE_API HRESULT DllCanUnloadNow() {
  using namespace xmlexchange;
  // Server objects raise ModuleLockCount while they live, and each factory type has its own lock
  // count. A new creatable class needs a term here as well as a branch in DllGetClassObject.
  return ModuleLockCount() == 0 && pm::com::ClassFactory<Exportxmlexchange>::Locks() == 0 &&
                 pm::com::ClassFactory<Importxmlexchange>::Locks() == 0
             ? S_OK
             : S_FALSE;
}

extern "C" XMLEXCHANGE_API HRESULT DllRegisterServer() {
  for (bool exporter : {true, false}) {
    pm::com::ServerRegistration reg = xmlexchange::Registration(exporter);
    // Without a module path there is nothing to point the class at, so registration stops before
    // RegisterServer is called.
    if (reg.serverPath.empty()) return SELFREG_E_CLASS;
    HRESULT hr = pm::com::RegisterServer(reg);
    if (FAILED(hr)) return hr;
  }
  return pm::com::RegisterTypeLibrary(xmlexchange::XmlExchangeTypeLibrary(),
                                      pm::com::ServerModulePath("xmlexchange"));
}

extern "C" XMLEXCHANGE_API HRESULT DllUnregisterServer() {
  HRESULT result = S_OK;
  // A failure does not end the loop, so the other class and the type library are still removed.
  // The last class failure is answered ahead of the type library's result.
  for (bool exporter : {true, false}) {
    HRESULT hr = pm::com::UnregisterServer(xmlexchange::Registration(exporter));
    if (FAILED(hr)) result = hr;
  }
  HRESULT hr = pm::com::UnregisterTypeLibrary(xmlexchange::XmlExchangeTypeLibrary());
  return FAILED(result) ? result : hr;
}

extern "C" XMLEXCHANGE_API const pm::com::TypeLibraryDescription* PmGetTypeLibraryDescription() {
  return &xmlexchange::XmlExchangeTypeLibrary();
}
