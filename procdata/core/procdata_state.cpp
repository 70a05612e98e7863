#include "base/basicutil/memory_hooks.h"
#include "procdata/core/drawat.h"
#include "procdata/core/hooks.h"
#include "procdata/core/model_open.h"
#include "procdata/core/heap.h"
#include "procdata/core/ipc.h"
#include "procdata/core/report_history.h"
#include "procdata/core/role_dict.h"
#include "procdata/core/segstore.h"
#include "procdata/core/spell.h"
#include "procdata/core/state_internal.h"

namespace pm::procdata {

void ResetProcData() {
  // Texts of the later modules are freed through the heap, so the heap is
  // put back last; the settings object and the globals' texts go first.
  ResetRoleDictWalks();
  ResetSegStoreState();
  ResetModelFileSeams();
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
