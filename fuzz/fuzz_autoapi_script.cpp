// What a script hands the model data and unit objects is outside input: the
// input, split at line breaks, is given as Collect's root, class list and
// depth, as Item's index and class, as Add's object id (outside a
// transaction, so the model stays as it was), as Remove's object, as a
// property class to a property collection and as the name list of a unit's
// property bag. Every call either succeeds or fails with error information;
// nothing may crash or leak.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/model_data.h"
#include "automation/autoapi/apiobjects/persistence_units.h"
#include "automation/autoapi/apiobjects/sessions.h"
#include "fuzz/procdata_fuzz.h"
#include "platform/com/activation.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/startup.h"
#include "samples/sample_model.h"

namespace {

using pm::com::ComPtr;
using pm::com::Variant;

struct Setup {
  ComPtr<Ulmec::IULPersistenceUnitCollection> units;
  ComPtr<Ulmec::IULPersistenceUnit> unit;
  ComPtr<Ulmec::IULSessionCollection> sessions;
  ComPtr<Ulmec::IULSession> session;
  ComPtr<Ulmec::IULModelObjectCollection> objects;
  ComPtr<Ulmec::IULModelPropertyCollection> properties;
};

Setup& Prepare() {
  static Setup* setup = [] {
    pm::fuzz::PrepareProcdata();
    if (FAILED(CoInitialize(nullptr))) std::abort();
    pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
        std::make_shared<pm::platform::HeadlessMessageBox>()));
    auto* s = new Setup();
    const std::string path = (pm::fuzz::ScratchDir() / "sample.xv1").string();
    if (NGInit1() != 1 || !pm::samples::WriteSampleModel(path)) std::abort();
    NGUnInit1();
    gp_cm = nullptr;
    Ulmec::CProxyContext<UlmecProxy::IApplicationProxy> context(nullptr, nullptr);
    if (FAILED(Ulmec::CreateObject<Ulmec::ULPersistenceUnitCollection>(
            Ulmec::IID_IULPersistenceUnitCollection, s->units.put_void(), context)) ||
        FAILED(s->units->Add(Variant(std::string_view(path)), Variant(), s->unit.put())) ||
        FAILED(Ulmec::NewSessionCollection(s->sessions.put())) ||
        FAILED(s->sessions->Add(s->session.put())))
      std::abort();
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (FAILED(s->session->Open(s->unit.get(), Variant(), Variant(), &ok)) ||
        FAILED(s->session->get_ModelObjects(s->objects.put())))
      std::abort();
    ComPtr<Ulmec::IULModelObject> root;
    if (FAILED(s->objects->get_Root(root.put())) || !root ||
        FAILED(root->get_Properties(s->properties.put())))
      std::abort();
    // Closing at exit gives back what the connection loaded.
    std::atexit([] {
      Setup& s = Prepare();
      s.properties.Reset();
      s.objects.Reset();
      s.session.Reset();
      s.sessions.Reset();
      s.unit.Reset();
      s.units.Reset();
      Ulmec::ResetAutomationApi();
    });
    return s;
  }();
  return *setup;
}

Variant Field(const std::vector<std::string>& fields, std::size_t i) {
  if (i >= fields.size()) return pm::com::MissingArgument();
  return Variant(std::string_view(fields[i]));
}

template <class I>
void Drop(I*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& s = Prepare();
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < size && fields.size() < 8; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  LONG depth = -1;
  if (fields.size() > 2) {
    const Variant d{std::string_view(fields[2])};
    if (!Ulmec::VariantToLong(d, depth)) depth = -1;
  }
  Ulmec::IULModelObjectCollection* collected = nullptr;
  s.objects->Collect(Field(fields, 0), Field(fields, 1), Variant(depth), Variant(), Variant(),
                     &collected);
  if (collected) {
    LONG count = 0;
    collected->get_Count(&count);
    Drop(collected);
  }
  Ulmec::IULModelObject* item = nullptr;
  s.objects->get_Item(Field(fields, 0), Field(fields, 1), &item);
  Drop(item);
  s.objects->Add(Field(fields, 1), Field(fields, 0), &item);
  Drop(item);
  VARIANT_BOOL removed = VARIANT_FALSE;
  s.objects->Remove(Field(fields, 0), &removed);
  Ulmec::IULModelProperty* property = nullptr;
  s.properties->get_Item(Field(fields, 1), &property);
  if (property) {
    Variant value;
    property->get_Value(Field(fields, 3), Field(fields, 2), &value);
  }
  Drop(property);
  VARIANT_BOOL has = VARIANT_FALSE;
  s.properties->HasProperty(Field(fields, 0), Variant(), Variant(), &has);
  Ulmec::IULPropertyBag* bag = nullptr;
  s.unit->get_PropertyBag(Field(fields, 0), Variant(), &bag);
  Drop(bag);
  Ulmec::IULPersistenceUnit* unit = nullptr;
  s.units->get_Item(Field(fields, 0), &unit);
  Drop(unit);
  SetErrorInfo(0, nullptr);
  return 0;
}
