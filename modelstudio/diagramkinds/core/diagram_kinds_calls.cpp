#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"

#include "modelstudio/shell/core/scroll_range.h"
#include "platform/core/errlog.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/role_dict.h"

namespace pm::diagramkinds {
namespace {

StandaloneDiagramKinds g_standalone;
DiagramKindsHost* g_host = &g_standalone;
int g_failures = 0;

sActiv* Activity(sModel* model, long activity) {
  if (!model || !model->acts || activity < 0 || activity >= model->actslots) return nullptr;
  return &model->acts[activity];
}

LONG Entry(const sActiv& a, int k) { return static_cast<LONG>(a.extra[k]); }

int DefaultFind(sModel* model, long activity, long group, long* association, long* role) {
  if (association) *association = -1;
  if (role) *role = -1;
  const sActiv* a = Activity(model, activity);
  if (!a || !model->role_dict || !a->extra || a->nextra <= 0) return -1;
  CRDAssociationList* list = model->role_dict->GetAssociationList();
  for (int k = 0; k < a->nextra; ++k) {
    const LONG id = Entry(*a, k);
    if (!list->IsValidIndex(id) || list->GetItemAt(id)->GetRoleGroupID() != group) continue;
    if (association) *association = id;
    if (role) *role = list->GetItemAt(id)->GetRoleID();
    return k;
  }
  return -1;
}

void DefaultDel(sModel* model, long activity, long association) {
  sActiv* a = Activity(model, activity);
  if (!a || !a->extra) return;
  for (int k = 0; k < a->nextra; ++k) {
    if (Entry(*a, k) != association) continue;
    a->extra[k] = a->extra[a->nextra - 1];
    --a->nextra;
    if (a->nextra <= 0) {
      a->nextra = 0;
      a->extra = static_cast<DWORD*>(farzfree(a->extra));
    } else {
      a->extra[a->nextra] = static_cast<DWORD>(-1);
    }
    return;
  }
}

void DefaultAdd(sModel* model, long activity, long association) {
  sActiv* a = Activity(model, activity);
  if (!a || !model->role_dict) return;
  CRDAssociationList* list = model->role_dict->GetAssociationList();
  if (!list->IsValidIndex(association)) return;
  const long group = list->GetItemAt(association)->GetRoleGroupID();
  const int at = FindActRrgassoc(model, activity, group, nullptr, nullptr);
  if (at >= 0) {
    a->extra[at] = static_cast<DWORD>(association);
    return;
  }
  const int n = a->extra ? a->nextra : 0;
  auto* grown = static_cast<DWORD*>(farzrecalloc(a->extra, n, n + 1, sizeof(DWORD)));
  if (!grown) return;
  a->extra = grown;
  a->extra[n] = static_cast<DWORD>(association);
  a->nextra = n + 1;
}

}  // namespace

void SetDiagramKindsHost(DiagramKindsHost* host) { g_host = host ? host : &g_standalone; }
DiagramKindsHost& CurrentDiagramKindsHost() { return *g_host; }

void StandaloneDiagramKinds::setScrollRangePos(HWND window, int bar, int minimum, int maximum,
                                               int position) {
  set_scroll_range_pos(window, bar, minimum, maximum, position);
}

void StandaloneDiagramKinds::addActRrgassoc(sModel* model, long activity, long association) {
  DefaultAdd(model, activity, association);
}

void StandaloneDiagramKinds::delActRrgassoc(sModel* model, long activity, long association) {
  DefaultDel(model, activity, association);
}

int StandaloneDiagramKinds::findActRrgassoc(sModel* model, long activity, long group,
                                            long* association, long* role) {
  return DefaultFind(model, activity, group, association, role);
}

void AddActRrgassoc(sModel* model, long activity, long association) {
  g_host->addActRrgassoc(model, activity, association);
}

void DelActRrgassoc(sModel* model, long activity, long association) {
  g_host->delActRrgassoc(model, activity, association);
}

int FindActRrgassoc(sModel* model, long activity, long group, long* association, long* role) {
  return g_host->findActRrgassoc(model, activity, group, association, role);
}

void InternalCheckFailed(const char* what) {
  ++g_failures;
  LOG_ERROR(0, 0, "Internal check failed: %s", what);
}

int InternalCheckFailures() { return g_failures; }

void ResetDiagramKinds() {
  g_host = &g_standalone;
  g_failures = 0;
}

}  // namespace pm::diagramkinds
