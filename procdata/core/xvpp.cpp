#include "procdata/core/xvpp.h"

#include <string>

#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/orphans.h"
#include "procdata/core/role_bitmap.h"
#include "procdata/core/text_output.h"

namespace pm::procdata {
namespace {

constexpr short kFirstRevisionWithIds = 71;

// Cut toward zero to a multiple of 10.
int Tens(int v) { return v / 10 * 10; }

// The model-level preparation, run after the body is read and before the
// repairs after loading.
int PrepareLoadedModel(sModel* model, short revision) {
  if (revision < kFirstRevisionWithIds) {
    // Ids of older files mean nothing any more. They are our own heap
    // copies, so they are released rather than only forgotten.
    del_all_qnids(model);
    null_all_qnids(model);
  } else if (!model->qnid && !model->qnid2 && !model->qnid3) {
    del_all_qnids(model);
  }
  fix_null_bmp_list(model);
  model->next = gp_modelhead;
  gp_modelhead = model;
  gp_cm = model;
  fix_orphans(model, static_cast<WORD>(revision), 1);
  model->qndata = nullptr;
  pack_fonts(model);
  model->qndata = nullptr;
  // The stored current-diagram marks stay: the save keeps them, so a load
  // and save without changes gives the same file.
  g_loadflg = 1;
  return 1;
}

// One zero-filled workspace for every diagram in use that has none yet
// (the repairs may have made them), last to first, each in turn gp_cww, with
// the scroll limits of its page.
void MakeWorkspaces(sModel* model) {
  int cursor = 0;
  for (int i = model->dgrs ? model->dgrslots - 1 : -1; i >= 0; --i) {
    if (i % 10 != 0) cursor = toggle_cursor(cursor);
    sDiagr& d = model->dgrs[i];
    d.hwnd = nullptr;
    if (!DiagSlotInUse(d)) continue;
    if (!d.ww) {
      auto* ww = static_cast<_sCww*>(farzcalloc(1, sizeof(_sCww)));
      if (!ww) continue;
      ww->page = d.page;
      ww->model = model;
      ww->dgrs = model->dgrs;
      ww->dgrid = i;
      if (d.page) {
        ww->dispoff[0] = d.page->dispoff[0];
        ww->dispoff[1] = d.page->dispoff[1];
        set_scl(ww, d.page->zoom);
        ww->zoom = d.page->zoom;
      }
      d.ww = ww;
    }
    d.model = model;
    gp_cww = d.ww;
    g_cww = nullptr;
    if (const sPage* p = d.page) {
      g_hscrollmin = Tens(-p->skoffx - 10);
      g_hscrollmax = Tens(p->skwdt - p->skoffx + 10);
      g_vscrollmin = Tens(-p->skoffy - 10);
      g_vscrollmax = Tens(p->skhgt - p->skoffy + 10);
    }
  }
}

}  // namespace
}  // namespace pm::procdata

using namespace pm::procdata;

int xvpp_read_model(const char* path) {
  const short previous_para = g_to_para_flg;
  _sCww* const previous_pww = gp_cww;
  _sCww* const previous_ww = g_cww;
  sModel* const previous_model = gp_cm;
  const int previous_loadflg = g_loadflg;
  if (!path) return 0;
  // open_model takes the quotes off in place.
  std::string name = path;
  LoadSteps steps;
  steps.old_revisions = false;
  steps.prepare = &PrepareLoadedModel;
  sModel* model = LoadModelFile(name.data(), kOpenByProgram, steps);
  if (!model) {
    gp_cww = previous_pww;
    g_cww = previous_ww;
    gp_cm = previous_model;
    g_loadflg = previous_loadflg;
    g_to_para_flg = previous_para;
    return 0;
  }
  MakeWorkspaces(model);
  g_cww = nullptr;
  gp_cww = nullptr;
  g_loadflg = 0;
  // A damaged-arrow report has no reader here.
  if (ghp_printbase) pr_free();
  return 1;
}

int xvpp_write_model(sModel* model, const char* path, int mode) {
  if (mode < kSaveOrdinary || mode > kSaveWithoutPacking) return 0;
  return SaveModelFile(model, path, mode, 1);
}
