#pragma once
// What the exchange subsystem asks of parts of the program that are built
// elsewhere: switching the current window workspace (activate_cww,
// clear_cww of the arrow routing) and refreshing the ICOM codes of a
// decomposition's border arrows from its parent box (set_border_icom_codes
// of the diagram window).
#include "procdata/core/diagram.h"

namespace pm::exchange {

struct ExchangeWindowCalls {
  // activate_cww: the workspace becomes current, and its model the current
  // model. Null: g_cww and gp_cm are switched.
  void (*activateCww)(_sCww* ww) = nullptr;
  // clear_cww: no workspace is current. Null: g_cww is cleared.
  void (*clearCww)() = nullptr;
  // set_border_icom_codes on the current workspace. Null: the codes stay as
  // they are stored.
  void (*setBorderIcomCodes)(_sCww* ww) = nullptr;
};
void SetExchangeWindowCalls(const ExchangeWindowCalls& calls);
const ExchangeWindowCalls& CurrentExchangeWindowCalls();

// The calls with their defaults applied.
void ActivateCww(_sCww* ww);
void ClearCww();
void SetBorderIcomCodes(_sCww* ww);

}  // namespace pm::exchange
