#include "modelstudio/shell/core/activity_goto.h"

#include "platform/core/services.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/message_strings.h"

namespace pm::shell {

namespace {

const char* ReferredName(const sModel* m, const sActiv& a) {
  if (a.kind == 2) {
    return m->icoms && a.xref >= 0 && a.xref < m->icomslots ? m->icoms[a.xref].name : nullptr;
  }
  if (a.kind == 3) {
    return m->ents && a.xref >= 0 && a.xref < m->entslots ? m->ents[a.xref].name : nullptr;
  }
  return a.name;
}

}  // namespace

std::vector<ActivityName> AllInOneActivityNames(sModel* m, int low, int high) {
  std::vector<ActivityName> names;
  if (!m || !m->acts) return names;
  CsActivIndex index(m);
  for (LONG id = index.GetFirstId(); id != -1; id = index.GetNextId()) {
    if (id < 0 || id >= m->actslots) continue;
    const sActiv& a = m->acts[id];
    if (!SlotInUse(a) || a.boxtype < low || a.boxtype > high) continue;
    std::string name;
    if (const char* n = ReferredName(m, a)) {
      for (const char* c = n; *c; ++c)
        if (*c != '\r') name += *c;
    }
    if (name.empty()) name = LoadMsgStr1d(10020, static_cast<int>(id));
    names.push_back({name, static_cast<int>(id)});
  }
  return names;
}

GoToTarget FindGoToTarget(const sModel* m, int actid) {
  GoToTarget t;
  t.diagram = m ? tc_get_actid_dgr(m, actid, 0) : -1;
  if (t.diagram >= 0) return t;
  if (!actid_in_use(m, actid, 2)) {
    t.message = 14350;  // on no diagram at all
    t.icon = MB_ICONINFORMATION;
  } else if (!actid_in_use(m, actid, 0)) {
    t.message = 10157;  // only on FEO diagrams
    t.icon = MB_ICONEXCLAMATION;
  } else {
    t.message = 10158;  // on a diagram that was cut
    t.icon = MB_ICONEXCLAMATION;
  }
  return t;
}

}  // namespace pm::shell
