#pragma once
// A test stand-in for the diagram window that a new-diagram request opens:
// it notes the request as the window's creation finds it and makes the
// diagram from it (a fresh page of the request's kind and methodology,
// which new_base_diag titles with the requested name), whose workspace becomes current. Set
// to fail, it opens nothing, as a window whose creation failed.
#include <string>
#include <vector>

#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"

namespace pm::test {

struct SeenRequest {
  int type = 0, feo = 0, copy = 0, extype = 0, parentDiagram = 0, parentActivity = 0;
  int decompositions = 0, boxes = 0;
  std::string name;
};

struct RequestWindow {
  static std::vector<SeenRequest>& Seen() {
    static std::vector<SeenRequest> seen;
    return seen;
  }
  static bool& Fails() {
    static bool fails = false;
    return fails;
  }
  // The page size the made diagrams get (0: new_base_diag's).
  static int& Width() {
    static int w = 0;
    return w;
  }
  static int& Height() {
    static int h = 0;
    return h;
  }

  static void Open() {
    Seen().push_back({g_newdiagtype, g_newdiagfeoflg, g_copyidx, g_extype, g_parentdiagid,
                      g_parentid, g_newdiagdecomp, g_newdiagboxes,
                      gs_newdiagname ? gs_newdiagname : ""});
    sModel* m = gp_cm;
    if (Fails() || !m) return;
    BYTE meth = static_cast<BYTE>(g_extype);
    if (g_extype == 0 && g_copyidx >= 0 && g_copyidx < m->dgrslots) meth = m->dgrs[g_copyidx].meth;
    const int d = new_base_diag(m, g_newdiagtype, g_newdiagfeoflg, meth);
    if (d < 0) return;
    sDiagr& dg = m->dgrs[d];  // titled with the request's name
    if (dg.page && Width() > 0) {
      dg.page->aawdt = Width();
      dg.page->aahgt = Height();
    }
    dg.ww = static_cast<_sCww*>(farzcalloc(1, sizeof(_sCww)));
    dg.ww->page = dg.page;
    dg.ww->model = m;
    dg.ww->dgrs = m->dgrs;
    dg.ww->dgrid = d;
    dg.ww->sclnum = dg.ww->sclden = dg.ww->fsclnum = dg.ww->fsclden = 1;
    gp_cww = g_cww = dg.ww;
  }

  RequestWindow() {
    Seen().clear();
    Fails() = false;
    Width() = Height() = 0;
    pm::propframework::SetNewDiagramWindowHost(&opener_);
  }
  ~RequestWindow() { pm::propframework::SetNewDiagramWindowHost(nullptr); }

 private:
  // The window of the request: Open.
  struct Opener : pm::propframework::NewDiagramWindowHost {
    void openNewDiagramWindow() override { Open(); }
  } opener_;
};

// The request at rest.
inline bool RequestIdle() {
  return g_copyidx == -1 && g_newdiagfeoflg == 0 && g_extype == 0 && g_newdiagdecomp == 0;
}

}  // namespace pm::test
