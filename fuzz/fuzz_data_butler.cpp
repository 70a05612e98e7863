// Macro texts expanded by the framework's data butler over a small tree:
// any text that parses runs to its end (or to an exception the butler lets
// reach its client) without a crash, a leak or an unbounded run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_data_butler.h"
#include "framework/coremeta/gv_host_messages.h"
#include "framework/coremeta/gv_object.h"
#include "framework/macrolang/kwmacro.h"

namespace {

using R = GVFactoryRegistry;

void Register() {
  KWMacro::Initialize();
  // No message box: a shown message answers false, a displayed one 1.
  struct Quiet : pm::coremeta::HostMessageHost {
    KWTBoolean showMessage(long, long, const std::vector<KWTString>&, long) override {
      return KWTFalse;
    }
    int displayMessage(long, const char*, unsigned, const char*, int) override { return 1; }
  };
  static Quiet quiet;
  pm::coremeta::SetHostMessageHost(&quiet);
  R::RegisterAbstractObject(1, "Object", 0);
  new GVObjectFactoryT<GVGenericObject, GVObject>(2, "GenericObject", 1, 0, 1, 0, KWTTrue,
                                                  KWTFalse);
  new GVPropertyFactoryT<GVSPropertyT<long>>(132, "Id", KWTFalse, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<long>>(87, "Integer", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVSRef>(89, "Reference", KWTFalse, KWTFalse, 1);
  new GVPropertyFactoryT<GVVRef>(90, "Refs", KWTFalse, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<KWTString>>(91, "String", KWTTrue, KWTFalse, 1);
  R::RegisterAliasProperty(147, "Name", 91, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
  GVPropertyConverterRegistry::Register(new GVFromStringConverter);
}

GVObject* Make(GVObject* owner, const char* name, const char* text) {
  auto* o = static_cast<GVObject*>(R::CreateItem(2, owner, nullptr, nullptr));
  GVSPropertyRawAccessorT<KWTString> n{KWTString(name)};
  o->SetProperty(147, n, 2);
  GVSPropertyRawAccessorT<KWTString> t{KWTString(text)};
  o->SetProperty(91, t, 2);
  return o;
}

// Stops a run whose nested iterations would take too long.
class BoundedButler : public GVDataButler {
 public:
  explicit BoundedButler(GVObject* anchor) : GVDataButler(anchor) {}
  KWTBoolean NextIteration(const KWTString& name) override {
    if (++m_nPasses > 10000) throw KWMAbortExecution();
    return GVDataButler::NextIteration(name);
  }

 private:
  long m_nPasses = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Register(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  KWMacroYacc parser;
  try {
    if (!parser.Parse(text.c_str())) return 0;
  } catch (const KWM_EXUnexpected&) {
    return 0;
  }
  std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
  GVObject* root = Make(nullptr, "root", "1");
  GVObject* a = Make(root, "a", "0");
  GVObject* b = Make(root, "b", "");
  KWTSList<GVObject*> targets;
  targets.append(a);
  targets.append(b);
  targets.append(root);
  GVVRefRawAccessor list(&targets);
  root->SetProperty(90, list, 2);
  GVSRefRawAccessor single(a);
  b->SetProperty(89, single, 2);
  {
    BoundedButler butler(root);
    try {
      butler.Execute(*macro);
    } catch (const EXBase&) {
    } catch (const KWMExceptionBase&) {
    }
  }
  root->Expunge(KWTTrue);
  return 0;
}
