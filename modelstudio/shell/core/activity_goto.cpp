/*
 * Lists a model's activities by name and finds the diagram that shows a chosen one, or the message
 * that explains why none does. The list comes from an installed lister or, without one, from the
 * model's name index.
 */
#include "modelstudio/shell/core/activity_goto.h"

#include "platform/core/services.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {

namespace {
ActivityNameLister g_lister = nullptr;
}  // namespace

void SetActivityNameLister(ActivityNameLister lister) { g_lister = lister; }

std::vector<ActivityName> AllInOneActivityNames(sModel* m, int low, int high) {
  // An installed lister replaces the whole routine, including the null test and the box type
  // filter below, so it must handle both itself.
  if (g_lister) return g_lister(m, low, high);
  std::vector<ActivityName> names;
  if (!m || !m->acts) return names;
  CsActivIndex index(m);
  for (LONG id = index.GetFirstId(); id != -1; id = index.GetNextId()) {
    // The index's ids are used as positions in acts, so one outside the array is skipped before it
    // is read.
    if (id < 0 || id >= m->actslots) continue;
    const sActiv& a = m->acts[id];
    if (!SlotInUse(a) || a.boxtype < low || a.boxtype > high) continue;
    std::string name;
    if (const char* n = index.IndexName(id)) {
      for (const char* c = n; *c; ++c)
        if (*c != '\r') name += *c;
    }
    // Tested after the carriage returns are gone, so a name made only of them also gets the
    // placeholder.
    if (name.empty()) name = LoadMsgStr1d(kStrUntitledObject, static_cast<int>(id));
    names.push_back({name, static_cast<int>(id)});
  }
  return names;
}

GoToTarget FindGoToTarget(const sModel* m, int actid) {
  GoToTarget t;
  t.diagram = m ? tc_get_actid_dgr(m, actid, 0) : -1;
  if (t.diagram >= 0) return t;
  // The wider test comes first: if it fails there is no use to narrow down. The last branch is
  // left for an activity that passes both tests although no diagram was found above.
  if (!actid_in_use(m, actid, 2)) {
    t.message = pm::uiresources::kStrActivityUsedAnyDiagram;  // on no diagram at all
    t.icon = MB_ICONINFORMATION;
  } else if (!actid_in_use(m, actid, 0)) {
    t.message = pm::uiresources::kStrActivityUsedOnlyFEO;  // only on FEO diagrams
    t.icon = MB_ICONEXCLAMATION;
  } else {
    t.message = pm::uiresources::kStrActivityUsedDiagramWhich;  // on a diagram that was cut
    t.icon = MB_ICONEXCLAMATION;
  }
  return t;
}

}  // namespace pm::shell
