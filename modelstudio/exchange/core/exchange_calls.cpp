#include "modelstudio/exchange/core/exchange_calls.h"

#include "procdata/core/globals.h"

namespace pm::exchange {

namespace {
ExchangeWindowCalls g_calls;
}  // namespace

void SetExchangeWindowCalls(const ExchangeWindowCalls& calls) { g_calls = calls; }
const ExchangeWindowCalls& CurrentExchangeWindowCalls() { return g_calls; }

void ActivateCww(_sCww* ww) {
  if (g_calls.activateCww) {
    g_calls.activateCww(ww);
    return;
  }
  g_cww = ww;
  if (ww && ww->model) gp_cm = ww->model;
}

void ClearCww() {
  if (g_calls.clearCww)
    g_calls.clearCww();
  else
    g_cww = nullptr;
}

void SetBorderIcomCodes(_sCww* ww) {
  if (g_calls.setBorderIcomCodes) g_calls.setBorderIcomCodes(ww);
}

}  // namespace pm::exchange
