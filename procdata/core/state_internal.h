#pragma once
// The reset functions of each module of the library's process-wide state,
// called by ResetProcData in this order.

namespace pm::procdata {

void ResetStartupState();
void ResetGlobalState();
void ResetNumberTextState();
void ResetHeapState();
void ResetMessageState();
void ResetIntlState();
void ResetTextOutputState();
void ResetDgrNumberingState();
void ResetOrphanState();
void ResetArrowRepairState();
void ResetTunnelState();
void ResetNetChangeState();

}  // namespace pm::procdata
