#include "automation/autoapi/provider/root_connection.h"

#include <utility>
#include <vector>

#include "platform/core/services.h"
#include "procdata/objectapi/zq_connection.h"
#include "procdata/objectapi/zq_tree.h"

namespace QuorbaProxy {

namespace {

// Outside the main program the model library runs in the script's own
// process, which runs unattended: a box it would show while it reads,
// makes, saves or closes a model there (a damaged file, a failed write) is
// written to the error output and answered with its default button, and
// the script has the failure from the call.
class Unattended {
 public:
  Unattended() : m_box(std::make_shared<pm::platform::HeadlessMessageBox>()) {}

 private:
  pm::platform::ScopedService<pm::platform::MessageBoxService> m_box;
};

// The model object interface's connection as the root uses it.
class ApiConnection final : public IZQConnection {
 public:
  int ZQMemoryInit() override { return m_api.ZQMemoryInit(); }
  void ZQMemoryExit() override { m_api.ZQMemoryExit(); }
  CMetaModel* GetMetaModel() override { return m_api.GetMetaModel(); }

  ZQModel* OpenZQModelModelInApp(sModel* model) override {
    return m_api.OpenZQModelModelInApp(model);
  }
  ZQModel* OpenZQModelInApp(const std::string& path) override {
    return m_api.OpenZQModelInApp(path.c_str());
  }
  ZQModel* OpenZQModelNoApp(const std::string& path) override {
    Unattended unattended;
    return m_api.OpenZQModelNoApp(path.c_str());
  }
  ZQModel* OpenNewZQModelInApp(BYTE kind, const std::string& name) override {
    return m_api.OpenNewZQModelInApp(kind, name.c_str());
  }
  ZQModel* OpenNewEmptyZQModelInApp(BYTE kind, const std::string& name) override {
    return m_api.OpenNewEmptyZQModelInApp(kind, name.c_str());
  }
  ZQModel* OpenNewZQModelNoApp(BYTE kind, const std::string& name) override {
    Unattended unattended;
    return m_api.OpenNewZQModelNoApp(kind, name.c_str());
  }
  ZQModel* OpenNewEmptyZQModelNoApp(BYTE kind, const std::string& name) override {
    Unattended unattended;
    return m_api.OpenNewEmptyZQModelNoApp(kind, name.c_str());
  }
  void CloseZQModelInApp(ZQModel* model) override { m_api.CloseZQModelInApp(model); }
  void CloseNewEmptyZQModelInApp(ZQModel* model) override {
    m_api.CloseNewEmptyZQModelInApp(model);
  }
  void CloseZQModelNoApp(ZQModel* model) override {
    Unattended unattended;
    m_api.CloseZQModelNoApp(model);
  }
  int SaveZQModelInAppViaDlg(ZQModel* model) override {
    return m_api.SaveZQModelInAppViaDlg(model);
  }
  int SaveZQModelNoApp(ZQModel* model, const std::string& path) override {
    Unattended unattended;
    return m_api.SaveZQModelNoApp(model, path.c_str());
  }
  ZQModel* CommitZQModel(ZQModel* model) override { return ::CommitZQModel(model); }
  ZQModel* RefreshZQModel(ZQModel* model) override { return m_api.RefreshZQModel(model); }

 private:
  ZQAPIConnection m_api;
};

}  // namespace

std::unique_ptr<IZQConnection> MakeApiConnection() { return std::make_unique<ApiConnection>(); }

}  // namespace QuorbaProxy
