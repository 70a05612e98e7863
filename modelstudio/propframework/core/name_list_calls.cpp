/*
 * Routes the name lists' requests to a replaceable host and provides the fallback diagram text
 * used until one is set. It also collects the all-in-one activity list into a plain vector.
 */
#include "modelstudio/propframework/core/name_list_calls.h"

#include <string>

#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/shell/core/activity_goto.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::propframework {

namespace {

NoNameListSources g_noSources;
// Never null, so callers use it without a test; SetNameListHost turns null into the fallback.
NameListHost* g_sources = &g_noSources;

}  // namespace

std::vector<pm::shell::ActivityName> AllInOneNames(sModel* model, int low, int high) {
  std::vector<pm::shell::ActivityName> names;
  XVAllInOneActivitiesListIter iter(model, low, high);
  // The iterator is advanced before each read, so it must start in front of the first entry.
  iter.Reset();
  while (++iter) names.push_back({iter.GetCurrent(), static_cast<int>(iter.GetTag())});
  return names;
}

void SetNameListHost(NameListHost* host) { g_sources = host ? host : &g_noSources; }
NameListHost& CurrentNameListHost() { return *g_sources; }

char* MkDgrListName(sModel* model, int dgrid) { return g_sources->mkDgrListName(model, dgrid); }

char* NoNameListSources::mkDgrListName(sModel* model, int dgrid) {
  if (!model || !model->dgrs || dgrid < 0 || dgrid >= model->dgrslots) return nullptr;
  sDiagr& d = model->dgrs[dgrid];
  // Number "A2" and name "Plan" give "A2 Plan"; own is freed only after its text is copied.
  char* own = mk_dgr_name(&d);
  std::string text = d.dgrno && *d.dgrno ? std::string(d.dgrno) + " " : std::string();
  text += own && *own ? own : LoadMsgStr(kStrUnnamed);
  farzfree(own);
  return pm::procdata::DupText(text.c_str());
}

}  // namespace pm::propframework
