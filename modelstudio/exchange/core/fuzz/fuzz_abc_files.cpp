// Runs the costing tool's file readers over outside bytes: the first byte
// chooses the structure import or the cost import and the cost import's
// options; the model has a decomposed activity and the structure import
// builds its decompositions through a stand-in for the window.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"

namespace {

std::string& Path() {
  static std::string path = [] {
    char dir[MAX_PATH] = {};
    GetTempPath(MAX_PATH, dir);
    return std::string(dir) + "/fuzz_abc_files.txt";
  }();
  return path;
}

_sCww g_ww{};

void MakeCurrent(sModel* m, int d) {
  g_ww = _sCww{};
  g_ww.page = m->dgrs[d].page;
  g_ww.model = m;
  g_ww.dgrs = m->dgrs;
  g_ww.dgrid = d;
  g_cww = &g_ww;
}

void AddBox(sModel* m, int d, int actid) {
  sPage* p = m->dgrs[d].page;
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 1, sizeof(sDab)));
  ++p->dabslots;
  sDab& b = p->dabs[p->ndabs];
  b = sDab{};
  b.inuse = 1;
  b.actid = actid;
  b.boxnum = p->ndabs++;
}

int Diagram(sModel* m, int actid, int parent) {
  g_parentid = actid;
  g_parentdiagid = parent;
  const int d = new_base_diag(m, parent < 0 ? kDiagContext : kDiagDecomposition, 0, kMethIdef0);
  m->dgrs[d].actid = actid;
  m->dgrs[d].parent = parent;
  return d;
}

int Activity(sModel* m, const char* name) {
  const int a = new_activ(m);
  m->acts[a].name = pm::procdata::DupText(name);
  return a;
}

// The cost file is the input; a decomposition window makes a diagram of the
// boxes asked for (at most 64), current from then on.
struct FuzzWindows : pm::exchange::NoCostWindows {
  std::string openFile(HWND, pm::uiresources::StringId) override { return Path(); }
  bool opensDecompositions() override { return true; }
  int openDecompositionWindow(sModel* m) override {
    if (g_newdiagboxes > 64) return -1;
    const int d = Diagram(m, g_parentid, g_parentdiagid);
    for (int i = 0; i < g_newdiagboxes; ++i) AddBox(m, d, -1);
    MakeCurrent(m, d);
    return d;
  }
  void activateDiagram(sModel* m, int d) override { MakeCurrent(m, d); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if (std::FILE* f = std::fopen(Path().c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  static FuzzWindows windows;
  pm::exchange::SetAbcHost(&windows);

  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  const int context = Diagram(m, -1, -1);
  const int top = Activity(m, "Build");
  m->dgrs[context].actid = top;
  AddBox(m, context, top);
  const int d = Diagram(m, top, context);
  AddBox(m, d, Activity(m, "Cut"));
  AddBox(m, d, Activity(m, "Weld"));
  MakeCurrent(m, context);
  const std::uint8_t choice = data[0];
  if ((choice & 1) == 0) {
    pm::exchange::import_abc_structure(nullptr, 0);
  } else {
    const int udf = insert_udf(-1, "ABC Ref. ID", 1, 2, nullptr, nullptr, nullptr);
    pm::exchange::import_abc_costs(nullptr, udf, (choice >> 1) & 1, (choice >> 2) % 3,
                                   (choice >> 4) & 1);
  }
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = nullptr;
  pm::exchange::SetAbcHost(nullptr);
  return 0;
}
