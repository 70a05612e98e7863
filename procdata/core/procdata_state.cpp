#include "base/basicutil/memory_hooks.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_open.h"
#include "procdata/core/state_internal.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/ipc.h"
#include "procdata/geometry/report_history.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/spell.h"
#include "procdata/objectapi/zq_base.h"

namespace pm::procdata {

void ResetProcData() {
  // Texts of the later modules are freed through the heap, so the heap is
  // put back last; the settings object and the globals' texts go first.
  ResetObjectApi();
  ResetRoleDictWalks();
  ResetSegStoreState();
  ResetModelFileCalls();
  ResetStartupState();
  ResetHooks();
  ResetDrawAtState();
  ResetSpellState();
  ResetIPCState();
  ResetReportHistory();
  ResetGlobalState();
  ResetNumberTextState();
  ResetDgrNumberingState();
  ResetOrphanState();
  ResetArrowRepairState();
  ResetTunnelState();
  ResetNetChangeState();
  ResetTextOutputState();
  ResetIntlState();
  ResetMessageState();
  ResetHeapState();
  pm::basicutil::ResetBasicUtil();
}

}  // namespace pm::procdata
