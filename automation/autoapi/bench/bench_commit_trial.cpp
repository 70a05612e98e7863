// A script's commit over a generated model: one activity renamed and
// committed, the commit tried first on a copy of the process and checked
// there; beside it the floor of that copy (a copy of the process that does
// nothing) and the model check alone on the same model.
#include <benchmark/benchmark.h>

#include <string>

#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "platform/core/trial_run.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_create.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_tree.h"

namespace {

using UlmecProxy::ProxyPtr;

// A unit of `count` activities, committed once so that they are records.
struct Generated {
  ProxyPtr<UlmecProxy::IPUCollectionProxy> units;
  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions;
  ProxyPtr<UlmecProxy::ISessionProxy> session;
  PtUCObjectId tag;

  explicit Generated(long count) {
    pm::procdata::InstallHeapHooks();
    Ulmec::ResetAutomationApi();
    UlmecProxy::CreatePUCollectionProxy(units);
    UlmecProxy::CreateSessionCollectionProxy(sessions);
    units->Create(&tag, {{"Name", pm::com::Variant(std::string_view("Generated"))}});
    auto context = sessions->CreateSession();
    UlmecProxy::CreateSessionProxy(session, sessions.get(), context.get());
    session->Open(tag, 0, 0);
    VARIANT tx;
    VariantInit(&tx);
    session->BeginTransaction(&tx);
    ZQModel* model = Model();
    for (long i = 0; i < count; ++i) {
      ZQBase* a = CreateZQObject(model, ZQActivity::kClassId, PtUCObjectId());
      uProp name = ZQNullValue();
      name.pszVal = pm::procdata::DupText(("Activity " + std::to_string(i)).c_str());
      a->SetProperty(ZQProperty::kName, name);
    }
    session->CommitTransaction(tx);
    VariantClear(&tx);
  }
  ~Generated() {
    session.Reset();
    sessions.Reset();
    units.Reset();
    Ulmec::ResetAutomationApi();
  }
  ZQModel* Model() const { return QuorbaProxy::CQuorbaProxy::Instance().FindModel(tag); }
};

void Unattended() {
  pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
      std::make_shared<pm::platform::HeadlessMessageBox>()));
}

void BM_CommitOneRename(benchmark::State& state) {
  Unattended();
  Generated g(state.range(0));
  long n = 0;
  for (auto _ : state) {
    VARIANT tx;
    VariantInit(&tx);
    g.session->BeginTransaction(&tx);
    for (ZQBase* child : g.Model()->GetChildArray())
      if (child && child->GetObjectType() == ZQActivity::kClassId) {
        uProp name = ZQNullValue();
        name.pszVal = pm::procdata::DupText(("Renamed " + std::to_string(++n)).c_str());
        child->SetProperty(ZQProperty::kName, name);
        break;
      }
    benchmark::DoNotOptimize(g.session->CommitTransaction(tx));
    VariantClear(&tx);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommitOneRename)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor outside the commit: a copy of this process that does nothing.
void BM_CopyOfTheProcess(benchmark::State& state) {
  Unattended();
  Generated g(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(pm::platform::RunInCopy([] { return std::string("K"); }, 60));
}
BENCHMARK(BM_CopyOfTheProcess)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ModelCheck(benchmark::State& state) {
  Unattended();
  Generated g(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(pm::procdata::CheckModel(*g.Model()->GetXVModel()));
}
BENCHMARK(BM_ModelCheck)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
