#pragma once
// The reset functions of each module of the library's process-wide state,
// called by ResetProcData in this order.

namespace pm::procdata {

void ResetHeapState();
void ResetMessageState();
void ResetIntlState();
void ResetTextOutputState();

}  // namespace pm::procdata
