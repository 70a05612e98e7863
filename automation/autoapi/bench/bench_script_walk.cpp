// A script's walk of a generated model through IDispatch: the activities
// collected by class, For Each of them every property read by name with its
// Value; against the same values read through the model object API
// directly, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "automation/autoapi/apiobjects/model_data.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/persistence_units.h"
#include "automation/autoapi/apiobjects/sessions.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_tree.h"

namespace {

using pm::com::ComPtr;
using pm::com::Variant;

// Both flags are set so that one helper serves methods such as Collect and property reads such as
// Value, as a script does not tell them apart.
constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// Only the value comes back: a caller learns of a failed call from the type of the returned
// Variant, not from an error code.
Variant Call(IDispatch* o, const char* name, std::vector<Variant> args = {}) {
  Variant out;
  pm::com::InvokeByName(o, name, kGet, std::move(args), &out, nullptr);
  return out;
}

// Calls f for each element of a collection, For Each style.
template <class F>
void Each(IDispatch* collection, F f) {
  Variant e = Call(collection, "_NewEnum");
  ComPtr<IEnumVARIANT> walk;
  // The type is tested before punkVal is touched, since the union holds an interface pointer only
  // for VT_UNKNOWN. A collection without a usable enumerator is passed over silently, and f is
  // never called.
  if (e.vt != VT_UNKNOWN || FAILED(e.punkVal->QueryInterface(IID_IEnumVARIANT, walk.put_void())))
    return;
  // Next writes over its output without clearing it, so v is emptied after every element to
  // release the reference it holds. The pointer given to f is therefore borrowed and good only
  // during that call.
  for (Variant v; walk->Next(1, &v, nullptr) == S_OK; v = Variant()) f(v.pdispVal);
}

// Offers one model by two routes: activities for the walk through IDispatch, and model for the
// direct reads.
struct Generated {
  UlmecProxy::ProxyPtr<UlmecProxy::IPUCollectionProxy> provider;
  ComPtr<Ulmec::IULPersistenceUnitCollection> units;
  ComPtr<Ulmec::IULPersistenceUnit> unit;
  ComPtr<Ulmec::IULSessionCollection> sessions;
  ComPtr<Ulmec::IULSession> session;
  Variant activities;
  // A plain pointer found by the unit's tag; the fixture does not release it.
  ZQModel* model = nullptr;

  explicit Generated(long count) {
    pm::procdata::InstallHeapHooks();
    Ulmec::ResetAutomationApi();
    CoInitialize(nullptr);
    UlmecProxy::CreatePUCollectionProxy(provider);
    PtUCObjectId tag;
    provider->Create(&tag, {{"Name", Variant(std::string_view("Generated"))}});
    model = QuorbaProxy::CQuorbaProxy::Instance().FindModel(tag);
    for (long i = 0; i < count; ++i) CreateZQObject(model, ZQActivity::kClassId, PtUCObjectId());
    Ulmec::CProxyContext<UlmecProxy::IApplicationProxy> context(nullptr, nullptr);
    Ulmec::CreateObject<Ulmec::ULPersistenceUnitCollection>(Ulmec::IID_IULPersistenceUnitCollection,
                                                            units.put_void(), context);
    // Index 0 takes the first unit of the collection, the one created above after the API was
    // reset.
    units->get_Item(Variant(LONG{0}), unit.put());
    Ulmec::NewSessionCollection(sessions.put());
    sessions->Add(session.put());
    VARIANT_BOOL ok = VARIANT_FALSE;
    session->Open(unit.get(), Variant(), Variant(), &ok);
    Variant objects = Call(session.get(), "ModelObjects");
    Variant root = Call(objects.pdispVal, "Root");
    activities = Call(objects.pdispVal, "Collect", {root, Variant(std::string_view("ZQActivity"))});
  }
  // The interface pointers are dropped before CoUninitialize. Left to the members' own
  // destructors, they would be released after COM had been shut down for this thread.
  ~Generated() {
    activities = Variant();
    session.Reset();
    sessions.Reset();
    unit.Reset();
    units.Reset();
    provider.Reset();
    Ulmec::ResetAutomationApi();
    CoUninitialize();
  }
};

void Headless() {
  pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
      std::make_shared<pm::platform::HeadlessMessageBox>()));
}

void BM_ScriptReadsEveryProperty(benchmark::State& state) {
  Headless();
  Generated g(state.range(0));
  for (auto _ : state) {
    long read = 0;
    // Nested walks: for 1000 activities with p properties each, the inner body runs 1000 * p
    // times, each time with a lookup by name for Value.
    Each(g.activities.pdispVal, [&](IDispatch* activity) {
      Variant properties = Call(activity, "Properties");
      Each(properties.pdispVal, [&](IDispatch* property) {
        Variant value = Call(property, "Value");
        benchmark::DoNotOptimize(value.vt);
        ++read;
      });
    });
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScriptReadsEveryProperty)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_DirectReadsEveryProperty(benchmark::State& state) {
  Headless();
  Generated g(state.range(0));
  for (auto _ : state) {
    long read = 0;
    // The model's children may be of other classes, so the class test here stands in for the
    // Collect call of the script's walk.
    for (ZQBase* activity : g.model->GetChildArray()) {
      if (activity->GetObjectType() != ZQActivity::kClassId) continue;
      const LONG* list = activity->GetValidPropertyTypes();
      // A null list ends the loop before the first read.
      for (LONG i = 0; list && i < activity->GetValidPropertyCount(); ++i) {
        uProp value{};
        DWORD flags = 0;
        benchmark::DoNotOptimize(activity->GetProperty(list[i], value, flags));
        ++read;
      }
    }
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DirectReadsEveryProperty)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
