// Arbitrary bytes imported as an XML exchange document into a new model, as
// a client process without windows does it: the engine parses the bytes with
// the safe options, walks them and creates objects and values through the
// automation API; at the end the commit runs and the save meets a target
// that exists, which the headless "File Exists" answer (Cancel) refuses, so
// nothing is written. Nothing may crash or leak.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "automation/autoapi/apiobjects/application.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/xmlexchange/importer.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/procdata_fuzz.h"
#include "platform/com/activation.h"

namespace {

std::string& Target() {
  static std::string target = [] {
    pm::fuzz::PrepareProcdata();
    if (FAILED(CoInitialize(nullptr))) std::abort();
    pm::fuzz::InstallSilentMessageBox();
    // The automation API's classes are known to this process alone.
    static DWORD cookies[2] = {};
    pm::com::ComPtr<IClassFactory> app, bag;
    if (FAILED(pm::com::CreateInstance<pm::com::ClassFactory<Ulmec::ULApplication>>(
            IID_IClassFactory, app.put_void())) ||
        FAILED(pm::com::CreateInstance<pm::com::ClassFactory<Ulmec::ULPropertyBag>>(
            IID_IClassFactory, bag.put_void())) ||
        FAILED(CoRegisterClassObject(Ulmec::CLSID_Application, app.get(), CLSCTX_ALL,
                                     REGCLS_MULTIPLEUSE, &cookies[0])) ||
        FAILED(CoRegisterClassObject(Ulmec::CLSID_PropertyBag, bag.get(), CLSCTX_ALL,
                                     REGCLS_MULTIPLEUSE, &cookies[1])))
      std::abort();
    const auto path = pm::fuzz::ScratchDir() / "there.xv1";
    std::ofstream(path) << "taken";
    return path.string();
  }();
  return target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& target = Target();
  if (size > (1u << 16)) return 0;
  {
    xmlexchange::CXmlImporter importer;
    if (importer.CreateModel("fuzz", 0, target))
      importer.ImportBytes(std::string_view(reinterpret_cast<const char*>(data), size), 1);
  }
  Ulmec::ResetAutomationApi();
  return 0;
}
