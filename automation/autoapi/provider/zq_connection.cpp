/*
 * Runs the provider root's model calls directly on the process model library in this process.
 * Opening and creating both end in Wrap, which puts a ZQModel over the library's sModel;
 * CloseZQModelNoApp undoes this by deleting the object and then freeing the sModel. New models are
 * picked up through the library's global current model, so creating and closing change state
 * shared across the process. The meta model exists only between ZQMemoryInit and ZQMemoryExit.
 */
#include "automation/autoapi/provider/zq_connection.h"

#include <utility>
#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/objectapi/meta_model.h"
#include "procdata/objectapi/zq_model.h"

namespace QuorbaProxy {

namespace {

// The connection over the process model library in this process. The main
// program's forms need the main program's model list and windows, which
// this library cannot reach: they open, create and save nothing.
class LibraryConnection final : public IZQConnection {
 public:
  ~LibraryConnection() override { ZQMemoryExit(); }

  // A repeated call keeps the meta model already built, so a pointer from GetMetaModel stays good
  // until ZQMemoryExit.
  int ZQMemoryInit() override {
    if (!m_meta) {
      m_meta = std::make_unique<CMetaModel>();
      ZQObjectTypeMap* map = nullptr;
      BuildMetaModel(*m_meta, &map);
      delete map;
    }
    return 1;
  }
  void ZQMemoryExit() override { m_meta.reset(); }
  CMetaModel* GetMetaModel() override { return m_meta.get(); }

  ZQModel* OpenZQModelModelInApp(sModel* model) override { return Wrap(model); }
  ZQModel* OpenZQModelInApp(const std::string&) override { return nullptr; }
  ZQModel* OpenZQModelNoApp(const std::string& path) override {
    // The loader gets a writable, terminated copy, because path is const.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    sModel* model = pm::procdata::LoadModelFile(buffer.data(), kOpenByProgram);
    if (!model) return nullptr;
    ZQModel* wrapped = Wrap(model);
    // Without a wrapper the caller has nothing to close, so the loaded model is freed here.
    if (!wrapped) free_model(model);
    return wrapped;
  }
  ZQModel* OpenNewZQModelInApp(BYTE, const std::string&) override { return nullptr; }
  ZQModel* OpenNewEmptyZQModelInApp(BYTE, const std::string&) override { return nullptr; }
  ZQModel* OpenNewZQModelNoApp(BYTE kind, const std::string& name) override {
    return NewModel(kind, name, true);
  }
  ZQModel* OpenNewEmptyZQModelNoApp(BYTE kind, const std::string& name) override {
    return NewModel(kind, name, false);
  }
  // Drops only the wrapper: the sModel is neither unlinked nor freed, unlike in CloseZQModelNoApp.
  void CloseZQModelInApp(ZQModel* model) override { delete model; }
  void CloseNewEmptyZQModelInApp(ZQModel* model) override { delete model; }
  void CloseZQModelNoApp(ZQModel* model) override {
    if (!model) return;
    // The sModel is read before its wrapper is deleted, and unlinked before gp_cm falls back to
    // gp_modelhead, so the new current model comes from the list without it. Freeing comes last
    // because the earlier steps still use m.
    sModel* m = model->GetXVModel();
    delete model;
    if (!m) return;
    pm::procdata::UnlinkModel(m);
    if (gp_cm == m) gp_cm = gp_modelhead;
    free_model(m);
  }
  int SaveZQModelInAppViaDlg(ZQModel*) override { return 0; }
  int SaveZQModelNoApp(ZQModel* model, const std::string& path) override {
    if (!model || !model->GetXVModel() || path.empty()) return 0;
    return pm::procdata::SaveModelFile(model->GetXVModel(), path.c_str(),
                                       pm::procdata::kSaveOrdinary, 1);
  }
  // Writes the model's own pending properties into its records (the
  // tree's other objects wait for the interface's full commit), then goes
  // on with a fresh object over the written records.
  ZQModel* CommitZQModel(ZQModel* model) override {
    if (!model) return nullptr;
    model->CommitModelProperties();
    return RefreshZQModel(model);
  }
  ZQModel* RefreshZQModel(ZQModel* model) override {
    if (!model) return nullptr;
    sModel* m = model->GetXVModel();
    // The tag is reached through the wrapper, so it is copied out before the delete and put into
    // the fresh one. The object passed in is gone afterwards, even when null is returned.
    PtUCObjectId tag = model->GetUnitTag() ? *model->GetUnitTag() : PtUCObjectId();
    delete model;
    ZQModel* fresh = Wrap(m);
    if (fresh && fresh->GetUnitTag()) *fresh->GetUnitTag() = tag;
    return fresh;
  }

 private:
  static ZQModel* Wrap(sModel* model) { return model ? new (std::nothrow) ZQModel(model) : nullptr; }

  ZQModel* NewModel(BYTE kind, const std::string& name, bool withContext) {
    sModel* previous = gp_cm;
    new_base_model(1, kind, 0);
    sModel* m = gp_cm;
    // The new model is known only by gp_cm having changed; null or the previous model means none
    // was made.
    if (!m || m == previous) return nullptr;
    if (withContext) {
      g_parentid = -1;
      g_parentdiagid = -1;
      new_base_diag(m, kDiagContext, 0, kind);
    }
    farzfree(m->name);
    m->name = pm::procdata::DupText(name.c_str());
    ZQModel* wrapped = Wrap(m);
    if (!wrapped) CloseZQModelNoApp(nullptr);
    return wrapped;
  }

  std::unique_ptr<CMetaModel> m_meta;
};


}  // namespace

std::unique_ptr<IZQConnection> MakeLibraryConnection() {
  return std::make_unique<LibraryConnection>();
}

}  // namespace QuorbaProxy
