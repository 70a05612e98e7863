#pragma once
// Small models for the explorer tests: a fresh library with the program's
// resources, activities with names, boxes on diagram pages, decompositions,
// copies and tree diagrams; every model is freed when the test ends.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/uiresources.h"

namespace pm::test {

// The library set up as for the shell's model tests (model_fixture.h),
// with models named for the explorer's items.
class ExplorerModelTest : public ShellModelTest {
 protected:
  // A new current model named `name` whose context diagram (index 0) shows
  // one box of its top activity.
  sModel* NewModel(const char* name, BYTE meth = kMethIdef0) {
    new_base_model(1, meth, 0);
    sModel* m = gp_cm;
    farzfree(m->name);
    m->name = pm::procdata::DupText(name);
    const int top = Act(m, (std::string(name) + " top").c_str());
    g_parentid = -1;
    g_parentdiagid = -1;
    const int c = new_base_diag(m, kDiagContext, 0, meth);
    m->dgrs[c].actid = top;
    m->dgrs[c].parent = -1;
    Box(m, c, top);
    SetNumber(m, c, "A-0");
    return m;
  }
  int Act(sModel* m, const char* name, BYTE boxtype = 1) {
    const int a = new_activ(m);
    m->acts[a].name = name ? pm::procdata::DupText(name) : nullptr;
    m->acts[a].boxtype = boxtype;
    m->acts[a].orig = -1;
    return a;
  }
  int Box(sModel* m, int dgrid, int actid) {
    sPage* p = m->dgrs[dgrid].page;
    if (p->ndabs >= p->dabslots) {
      p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->ndabs + 1, sizeof(sDab)));
      p->dabslots = p->ndabs + 1;
    }
    sDab& b = p->dabs[p->ndabs];
    b = sDab{};
    b.actid = actid;
    b.inuse = 1;
    return p->ndabs++;
  }
  // A diagram of `kind` for activity `actid` under diagram `parent`, with
  // boxes of the given activities.
  int Diagram(sModel* m, int kind, int actid, int parent, std::initializer_list<int> boxes,
              int copy = 0, BYTE meth = kMethIdef0) {
    g_parentid = actid;
    g_parentdiagid = parent;
    const int d = new_base_diag(m, kind, copy, meth);
    m->dgrs[d].actid = actid;
    m->dgrs[d].parent = parent;
    for (int a : boxes) Box(m, d, a);
    return d;
  }
  int Decompose(sModel* m, int actid, int parent, std::initializer_list<int> boxes,
                BYTE meth = kMethIdef0) {
    return Diagram(m, kDiagDecomposition, actid, parent, boxes, 0, meth);
  }
  void SetTitle(sModel* m, int d, const char* title) {
    farzfree(m->dgrs[d].title);
    m->dgrs[d].title = title ? pm::procdata::DupText(title) : nullptr;
  }
  void SetNumber(sModel* m, int d, const char* number) {
    farzfree(m->dgrs[d].dgrno);
    m->dgrs[d].dgrno = pm::procdata::DupText(number);
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

}  // namespace pm::test
