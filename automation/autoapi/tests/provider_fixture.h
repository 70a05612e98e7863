#pragma once
// Fixture of the provider tests: a started process model library, the
// provider root and error record reset, and a connection that counts what
// the root asks of it while the library connection does the work.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "automation/autoapi/provider/root_connection.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"
#include "samples/sample_model.h"

namespace Ulmec::test {

using QuorbaProxy::CQuorbaProxy;
using QuorbaProxy::IZQConnection;
using UlmecProxy::ProxyPtr;

// Calls the root made of its connections, by name, over every connection
// of the test.
inline std::map<std::string, int>& ConnectionCalls() {
  static std::map<std::string, int> calls;
  return calls;
}

class CountingConnection final : public IZQConnection {
 public:
  CountingConnection() : inner_(QuorbaProxy::MakeApiConnection()) { Count("new"); }
  ~CountingConnection() override { Count("delete"); }
  int ZQMemoryInit() override { return Count("ZQMemoryInit"), inner_->ZQMemoryInit(); }
  void ZQMemoryExit() override { Count("ZQMemoryExit"), inner_->ZQMemoryExit(); }
  CMetaModel* GetMetaModel() override { return inner_->GetMetaModel(); }
  ZQModel* OpenZQModelModelInApp(sModel* m) override {
    return Count("OpenZQModelModelInApp"), inner_->OpenZQModelModelInApp(m);
  }
  // The main program opens a file as this process would.
  ZQModel* OpenZQModelInApp(const std::string& p) override {
    return Count("OpenZQModelInApp"), inner_->OpenZQModelNoApp(p);
  }
  ZQModel* OpenZQModelNoApp(const std::string& p) override {
    return Count("OpenZQModelNoApp"), inner_->OpenZQModelNoApp(p);
  }
  ZQModel* OpenNewZQModelInApp(BYTE k, const std::string& n) override {
    return Count("OpenNewZQModelInApp"), inner_->OpenNewZQModelNoApp(k, n);
  }
  ZQModel* OpenNewEmptyZQModelInApp(BYTE k, const std::string& n) override {
    return Count("OpenNewEmptyZQModelInApp"), inner_->OpenNewEmptyZQModelNoApp(k, n);
  }
  ZQModel* OpenNewZQModelNoApp(BYTE k, const std::string& n) override {
    return Count("OpenNewZQModelNoApp"), inner_->OpenNewZQModelNoApp(k, n);
  }
  ZQModel* OpenNewEmptyZQModelNoApp(BYTE k, const std::string& n) override {
    return Count("OpenNewEmptyZQModelNoApp"), inner_->OpenNewEmptyZQModelNoApp(k, n);
  }
  void CloseZQModelInApp(ZQModel* m) override {
    Count("CloseZQModelInApp"), inner_->CloseZQModelNoApp(m);
  }
  void CloseNewEmptyZQModelInApp(ZQModel* m) override {
    Count("CloseNewEmptyZQModelInApp"), inner_->CloseZQModelNoApp(m);
  }
  void CloseZQModelNoApp(ZQModel* m) override {
    Count("CloseZQModelNoApp"), inner_->CloseZQModelNoApp(m);
  }
  int SaveZQModelInAppViaDlg(ZQModel* m) override {
    return Count("SaveZQModelInAppViaDlg"), inner_->SaveZQModelInAppViaDlg(m);
  }
  int SaveZQModelNoApp(ZQModel* m, const std::string& p) override {
    last_save_path() = p;
    return Count("SaveZQModelNoApp"), inner_->SaveZQModelNoApp(m, p);
  }
  ZQModel* CommitZQModel(ZQModel* m) override {
    return Count("CommitZQModel"), inner_->CommitZQModel(m);
  }
  ZQModel* RefreshZQModel(ZQModel* m) override {
    return Count("RefreshZQModel"), inner_->RefreshZQModel(m);
  }
  static std::string& last_save_path() {
    static std::string path;
    return path;
  }

 private:
  static int Count(const char* what) { return ++ConnectionCalls()[what]; }
  std::unique_ptr<IZQConnection> inner_;
};

class ProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    ResetAutomationApi();
    ConnectionCalls().clear();
    CountingConnection::last_save_path().clear();
    QuorbaProxy::SetConnectionFactory([] { return std::make_unique<CountingConnection>(); });
  }
  void TearDown() override {
    ResetAutomationApi();
    g_bAppRunning = 0;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    if (library_) NGUnInit1();
    pm::procdata::ResetProcData();
  }

  // Inside the main program the library is the main program's to start.
  void StartLibraryAsMainProgram() {
    ASSERT_EQ(NGInit1(), 1);
    library_ = true;
    g_bAppRunning = 1;
  }

  static int Calls(const std::string& what) {
    auto it = ConnectionCalls().find(what);
    return it == ConnectionCalls().end() ? 0 : it->second;
  }
  static CQuorbaProxy& Root() { return CQuorbaProxy::Instance(); }
  bool library_ = false;

  // The sample model written into the test's folder under name.
  // The connection starts the library while the root runs; the writer
  // needs it started otherwise too.
  std::string Sample(const std::string& name = "sample.xv1") {
    const std::string path = (pm::test::TempDir() / name).string();
    const bool own = !library_ && !Root().IsStarted();
    if (own) {
      EXPECT_EQ(NGInit1(), 1);
    }
    EXPECT_TRUE(pm::samples::WriteSampleModel(path));
    if (own) NGUnInit1();
    gp_cm = nullptr;
    return path;
  }

  // A reference on the persistence unit collection keeps the root started.
  ProxyPtr<UlmecProxy::IPUCollectionProxy> Units() {
    ProxyPtr<UlmecProxy::IPUCollectionProxy> units;
    UlmecProxy::CreatePUCollectionProxy(units);
    return units;
  }

  static PtUCObjectId TagOf(const std::unique_ptr<UlmecProxy::IProxyConstructorContext>& c) {
    auto* unit = dynamic_cast<
        const UlmecProxy::IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext*>(c.get());
    return unit ? unit->m_tag : PtUCObjectId();
  }
};

}  // namespace Ulmec::test
