#pragma once
// The reset functions of each module of the library's process-wide state,
// called by ResetProcData in this order.

namespace pm::procdata {

void ResetHeapState();
void ResetMessageState();
void ResetIntlState();

}  // namespace pm::procdata
