#pragma once
// The model the dictionary benchmarks open their grids on: the program's
// offscreen start-up, the dictionary meta-data and grid cells, and a current
// model of n activity records named prefix plus a number, in an order the
// sort must change; `shape` sets the further fields of each record.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "base/metaregistry/metadata.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/uiresources.h"

class DictionaryBenchModel {
 public:
  DictionaryBenchModel(int n, const char* prefix,
                       const std::function<void(sActiv&, int)>& shape = {}) {
    static int argc = 1;
    static char arg0[] = "dictionary_bench";
    static char* argv[] = {arg0, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    AfxSetResourceHandle(GetRC_Handle());
    CXVMetaData::Terminate();
    pm::shell::RegisterDictionaryMetaData();
    pm::gridcells::InstallGridCells();
    new_base_model(1, kMethIdef0, 0);
    g_parentid = g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    model = gp_cm;
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "%s%06d", prefix, (i * 7919) % n);
      const int a = new_activ(model);
      model->acts[a].name = pm::procdata::DupText(name);
      model->acts[a].orig = model->acts[a].num = model->acts[a].xref = -1;
      if (shape) shape(model->acts[a], i);
    }
  }
  ~DictionaryBenchModel() {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    CXVMetaData::Terminate();
    pm::procdata::ResetProcData();
  }
  DictionaryBenchModel(const DictionaryBenchModel&) = delete;
  DictionaryBenchModel& operator=(const DictionaryBenchModel&) = delete;

  sModel* model = nullptr;
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> box;
};
