// A script's commit of one rename on a model of 10,000 activities drawn on
// pages (each page's boxes joined by named arrows with their labels), read
// from its file as a script opens it: the commit is tried on a copy of the
// process, checked there (the model check before and after, every put held
// to what the commit keeps) and done. Beside it, in the same run, the plain
// walk of the same model's tables: every record read once, nothing judged.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "benchmarks/big_model.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "platform/core/testing/program_folder.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_open.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

using UlmecProxy::ProxyPtr;
constexpr int kActivities = 10000;

void Unattended() {
  pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
      std::make_shared<pm::platform::HeadlessMessageBox>()));
}

// The drawn model written once to a file of its own.
std::string DrawnModelFile() {
  static std::string path;
  if (!path.empty()) return path;
  const std::string folder = pm::test::ProgramFolder("bench_commit_drawn");
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  pm::procdata::InstallHeapHooks();
  const std::string file = std::string(folder) + "/drawn.xv1";
  {
    pm::bench::DrawnModel model(kActivities, [](int i) { return "Activity " + std::to_string(i); });
    if (pm::procdata::SaveModelFile(model.get(), file.c_str(), pm::procdata::kSaveCopy, 1) != 1)
      return {};
  }
  path = file;
  return path;
}

// The file opened as a script opens it, with a session on it.
struct Opened {
  ProxyPtr<UlmecProxy::IPUCollectionProxy> units;
  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions;
  ProxyPtr<UlmecProxy::ISessionProxy> session;
  PtUCObjectId tag;
  bool ok = false;

  explicit Opened(const std::string& path) {
    pm::procdata::InstallHeapHooks();
    Ulmec::ResetAutomationApi();
    UlmecProxy::CreatePUCollectionProxy(units);
    UlmecProxy::CreateSessionCollectionProxy(sessions);
    auto unit = units->Add("tevro://" + path, "");
    using Context = UlmecProxy::IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext;
    auto* context = dynamic_cast<Context*>(unit.get());
    if (!context) return;
    tag = context->m_tag;
    auto made = sessions->CreateSession();
    UlmecProxy::CreateSessionProxy(session, sessions.get(), made.get());
    session->Open(tag, 0, 0);
    ok = Model() != nullptr;
  }
  ~Opened() {
    session.Reset();
    sessions.Reset();
    units.Reset();
    Ulmec::ResetAutomationApi();
  }
  ZQModel* Model() const { return QuorbaProxy::CQuorbaProxy::Instance().FindModel(tag); }
};

void BM_CommitOneRenameOnADrawnModel(benchmark::State& state) {
  Unattended();
  const std::string path = DrawnModelFile();
  Opened opened(path);
  if (!opened.ok) {
    state.SkipWithError("the drawn model does not open");
    return;
  }
  if (const auto faults = pm::procdata::CheckModel(*opened.Model()->GetXVModel());
      !faults.empty()) {
    state.SkipWithError(pm::procdata::DescribeModelFaults(faults, 3).c_str());
    return;
  }
  long n = 0;
  for (auto _ : state) {
    VARIANT tx;
    VariantInit(&tx);
    opened.session->BeginTransaction(&tx);
    for (ZQBase* child : opened.Model()->GetChildArray())
      if (child && child->GetObjectType() == ZQActivity::kClassId) {
        uProp name = ZQNullValue();
        name.pszVal = pm::procdata::DupText(("Renamed " + std::to_string(++n)).c_str());
        child->SetProperty(ZQProperty::kName, name);
        break;
      }
    bool committed = false;
    try {
      committed = opened.session->CommitTransaction(tx);
    } catch (...) {
      committed = false;
    }
    VariantClear(&tx);
    if (!committed) {
      state.SkipWithError("the commit was refused");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitOneRenameOnADrawnModel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor beside it: one pass over the same model's tables.
void BM_PlainWalkOfTheDrawnModel(benchmark::State& state) {
  Unattended();
  Opened opened(DrawnModelFile());
  if (!opened.ok) {
    state.SkipWithError("the drawn model does not open");
    return;
  }
  const sModel& m = *opened.Model()->GetXVModel();
  for (auto _ : state) benchmark::DoNotOptimize(pm::bench::Walk(m));
}
BENCHMARK(BM_PlainWalkOfTheDrawnModel)->Unit(benchmark::kMillisecond);

}  // namespace
