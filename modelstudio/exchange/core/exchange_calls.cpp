/*
 * Sends workspace switches to one replaceable host through a shared pointer that starts at the
 * built-in editorless host and is never null, because setting null restores that host, so the
 * calls need no check.
 */
#include "modelstudio/exchange/core/exchange_calls.h"

#include "procdata/core/globals.h"

namespace pm::exchange {

namespace {
EditorlessWorkspaces g_editorless;
ExchangeWindowHost* g_host = &g_editorless;
}  // namespace

void EditorlessWorkspaces::activateCww(_sCww* ww) {
  g_cww = ww;
  if (ww && ww->model) gp_cm = ww->model;
}

void EditorlessWorkspaces::clearCww() { g_cww = nullptr; }

void SetExchangeWindowHost(ExchangeWindowHost* host) { g_host = host ? host : &g_editorless; }
ExchangeWindowHost& CurrentExchangeWindowHost() { return *g_host; }

void ActivateCww(_sCww* ww) { g_host->activateCww(ww); }
void ClearCww() { g_host->clearCww(); }
void SetBorderIcomCodes(_sCww* ww) { g_host->setBorderIcomCodes(ww); }

}  // namespace pm::exchange
