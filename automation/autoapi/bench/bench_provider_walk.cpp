// The object walk of the automation provider with a class filter over a
// generated model, reading every property of each object it yields; and
// the count, which costs one walk.
#include <benchmark/benchmark.h>

#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_tree.h"
#include "procdata/objectapi/zq_udp_values.h"

namespace {

using UlmecProxy::ProxyPtr;

// Builds the model both benchmarks walk, and keeps the session open and the filtered collection
// alive for as long as the fixture lives.
struct Generated {
  ProxyPtr<UlmecProxy::IPUCollectionProxy> units;
  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions;
  ProxyPtr<UlmecProxy::ISessionProxy> session;
  ProxyPtr<UlmecProxy::IModelObjectCollectionProxy> activities;

  explicit Generated(long count) {
    pm::procdata::InstallHeapHooks();
    Ulmec::ResetAutomationApi();
    UlmecProxy::CreatePUCollectionProxy(units);
    UlmecProxy::CreateSessionCollectionProxy(sessions);
    PtUCObjectId tag;
    units->Create(&tag, {{"Name", pm::com::Variant(std::string_view("Generated"))}});
    auto context = sessions->CreateSession();
    UlmecProxy::CreateSessionProxy(session, sessions.get(), context.get());
    session->Open(tag, 0, 0);
    ZQModel* model = QuorbaProxy::CQuorbaProxy::Instance().FindModel(tag);
    // Each pass makes one activity and one child under it, so a count of 1000 creates 2000
    // objects, of which the class filter should yield half.
    for (long i = 0; i < count; ++i) {
      ZQBase* a = CreateZQObject(model, ZQActivity::kClassId, PtUCObjectId());
      CreateZQObject(a, ZQUDPInstance::kClassId,
                     PtUCObjectId());  // an object of another class below each
    }
    // Depth -1 with a class list of one entry; the two zeros are the must-be-on and must-be-off
    // masks, so no flag is asked for or ruled out.
    const UlmecProxy::IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext c(
        session->GetModelObjects()->GetRoot(), -1,
        {QuorbaProxy::TypeCodeToClassId(ZQActivity::kClassId)}, 0, 0);
    UlmecProxy::CreateModelObjectCollectionProxy(activities, session->GetModelObjects(), &c);
  }
  // Members would otherwise be released only after this body, that is, after ResetAutomationApi.
  // The explicit resets let go of them first, the collection before the session it was made from.
  ~Generated() {
    activities.Reset();
    session.Reset();
    sessions.Reset();
    units.Reset();
    Ulmec::ResetAutomationApi();
  }
};

void BM_WalkAndReadProperties(benchmark::State& state) {
  pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
      std::make_shared<pm::platform::HeadlessMessageBox>()));
  Generated g(state.range(0));
  for (auto _ : state) {
    ProxyPtr<UlmecProxy::IModelObjectIteratorProxy> it;
    UlmecProxy::CreateModelObjectIteratorProxy(it, g.activities.get());
    long read = 0;
    // The context belongs to the iterator and lasts until it moves, so the object proxy is built
    // from it before Next is called.
    for (it->First(); !it->IsDone(); it->Next()) {
      ProxyPtr<UlmecProxy::IModelObjectProxy> object;
      UlmecProxy::CreateModelObjectProxy(object, g.activities.get(), it->GetCurrentContext());
      ProxyPtr<UlmecProxy::IModelPropertyCollectionProxy> properties;
      const UlmecProxy::IModelPropertyCollectionProxy::
          CModelPropertyCollectionProxyConstructorContext pc(object->GetObjectId(), {}, 0, 1);
      UlmecProxy::CreateModelPropertyCollectionProxy(properties, object.get(), &pc);
      // The array is handed over to the caller; it is destroyed on every pass so that memory does
      // not grow with the number of objects read.
      SAFEARRAY* all = nullptr;
      properties->RetrieveProperties(&all);
      if (all) SafeArrayDestroy(all);
      ++read;
    }
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkAndReadProperties)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

// The iterator is made once outside the timed loop, so only GetCount is measured, with no First
// before it.
void BM_Count(benchmark::State& state) {
  Generated g(state.range(0));
  ProxyPtr<UlmecProxy::IModelObjectIteratorProxy> it;
  UlmecProxy::CreateModelObjectIteratorProxy(it, g.activities.get());
  for (auto _ : state) benchmark::DoNotOptimize(it->GetCount());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Count)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace
