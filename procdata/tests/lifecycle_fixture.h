#pragma once
// A fresh library with the default font texts loaded and helpers that make
// models; every model made here is freed when the test ends.
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/tests/procdata_fixture.h"

namespace pm::test {

class LifecycleTest : public ProcdataTest {
 protected:
  LifecycleTest() {
    for (auto [text, id] : {std::pair{&g_fa10, pm::uiresources::kStrFontArial13},
                            std::pair{&g_fa18, pm::uiresources::kStrFontArial24},
                            std::pair{&g_fc8, pm::uiresources::kStrFontCourierNew11},
                            std::pair{&g_fa10r, pm::uiresources::kStrFontArial13Rotated}})
      *text = pm::procdata::DupText(LoadMsgStr(id));
    g_skwdt = 1000;
    g_skhgt = 800;
    g_aawdt = 900;
    g_aahgt = 700;
    g_scrnsx = 500;
    g_scrnsy = 400;
  }
  ~LifecycleTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }

  // A new current model with a context diagram (index 0).
  sModel* NewModel(BYTE meth = kMethIdef0) {
    new_base_model(1, meth, 0);
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, meth);
    return gp_cm;
  }

  // A decomposition of activity actid under diagram parent.
  int NewDecomposition(sModel* m, int actid, int parent, int feo = 0, BYTE meth = kMethIdef0) {
    g_parentid = actid;
    g_parentdiagid = parent;
    return new_base_diag(m, kDiagDecomposition, feo, meth);
  }

  int NewNodeTree(sModel* m, int actid) {
    g_parentid = actid;
    g_parentdiagid = -1;
    return new_base_diag(m, kDiagNodeTree, 0, kMethIdef0);
  }
};

}  // namespace pm::test
