// Values that scripts write to model properties through the automation
// provider are outside input: the input is written as a text value, without
// a value id, with a numeric one and with itself as the value id, to a
// property of every data type the sample model has, and removed by itself
// as the value id. A write either stores a value or answers false and
// leaves the property as it was; values of the data types no property has
// are built and freed alike; nothing may leak.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation/autoapi/provider/quorba_proxy.h"
#include "fuzz/procdata_fuzz.h"
#include "platform/com/variant.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"
#include "samples/sample_model.h"

namespace {

using QuorbaProxy::CQuorbaProxy;

struct Target {
  ZQBase* object = nullptr;
  long property = 0;
};

struct Setup {
  UlmecProxy::ProxyPtr<UlmecProxy::IPUCollectionProxy> units;
  ZQModel* model = nullptr;
  Target byType[27];
};

void Collect(ZQBase* object, std::vector<ZQBase*>& out) {
  out.push_back(object);
  if (auto* c = dynamic_cast<ZQChildren*>(object))
    for (ZQBase* child : c->GetChildArray()) Collect(child, out);
}

Setup& Prepare() {
  static Setup* setup = [] {
    pm::fuzz::PrepareProcdata();
    auto* s = new Setup();
    const std::string path = (pm::fuzz::ScratchDir() / "rich.xv1").string();
    if (NGInit1() != 1 || !pm::samples::WriteRichSampleModel(path)) std::abort();
    NGUnInit1();
    gp_cm = nullptr;
    UlmecProxy::CreatePUCollectionProxy(s->units);
    auto unit = s->units->Add(path, "");
    auto* context = dynamic_cast<
        const UlmecProxy::IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext*>(
        unit.get());
    if (!context) std::abort();
    s->model = CQuorbaProxy::Instance().FindModel(context->m_tag);
    if (!s->model) std::abort();
    std::vector<ZQBase*> objects;
    Collect(s->model, objects);
    for (ZQBase* o : objects) {
      const LONG* list = o->GetValidPropertyTypes();
      for (LONG i = 0; list && i < o->GetValidPropertyCount(); ++i) {
        const long t = ZQBase::GetPropertyDataType(list[i]);
        // The identities stay: the walk of later runs needs them.
        if (t >= 0 && t < 27 && !s->byType[t].object && list[i] != 93 && list[i] != 132)
          s->byType[t] = {o, list[i]};
      }
    }
    // Stopping the provider at exit closes the model and gives back what
    // the connection loaded.
    std::atexit([] { Prepare().units.Reset(); });
    return s;
  }();
  return *setup;
}

std::string Text(ZQBase* object, long property) {
  std::string text;
  if (!object->GetPropertyAsText(property, text)) return "<none>";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup& s = Prepare();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const pm::com::Variant value(input);
  pm::com::Variant ids[3];
  ids[1].vt = VT_I4;
  ids[1].lVal = static_cast<LONG>(size % 6);
  ids[2] = pm::com::Variant(input);
  for (long t = 0; t < 27; ++t) {
    const Target& target = s.byType[t];
    for (const pm::com::Variant& id : ids) {
      if (!target.object) {
        uProp current = ZQNullValue(), built;
        if (CQuorbaProxy::BuildValue(s.model, t, current, id, value, built))
          CQuorbaProxy::FreeValue(built, t);
        else if (built.lVal != 0 || built.dVal != 0)
          std::abort();  // a refusal leaves nothing behind
        continue;
      }
      const std::string before = Text(target.object, target.property);
      if (!CQuorbaProxy::WriteProperty(target.object, target.property, id, value) &&
          Text(target.object, target.property) != before)
        std::abort();
    }
    if (target.object) {
      const std::string before = Text(target.object, target.property);
      if (!CQuorbaProxy::RemovePropertyValue(target.object, target.property, ids[2]) &&
          Text(target.object, target.property) != before)
        std::abort();
    }
  }
  // A list text runs out: each item takes at least its comma.
  std::string rest(input);
  std::size_t items = 0;
  while (!CQuorbaProxy::NextListItem(rest).empty())
    if (++items > size) std::abort();
  return 0;
}
