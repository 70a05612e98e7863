#pragma once
// What the exchange subsystem asks of the diagram editor: switching the
// current window workspace (activate_cww, clear_cww of the arrow routing)
// and refreshing the ICOM codes of a decomposition's border arrows from its
// parent box (set_border_icom_codes of the diagram window). The exchange
// installer hands the editor's host over at start-up; until then
// EditorlessWorkspaces answers.
#include "procdata/core/diagram.h"

namespace pm::exchange {

class ExchangeWindowHost {
 public:
  virtual ~ExchangeWindowHost() = default;
  // activate_cww: the workspace becomes current, and its model the current
  // model.
  virtual void activateCww(_sCww* ww) = 0;
  // clear_cww: no workspace is current.
  virtual void clearCww() = 0;
  // set_border_icom_codes on the current workspace.
  virtual void setBorderIcomCodes(_sCww* ww) = 0;
};

// Without the editor: g_cww and gp_cm are switched, clearing clears g_cww,
// and the border codes stay as they are stored.
class EditorlessWorkspaces : public ExchangeWindowHost {
 public:
  void activateCww(_sCww* ww) override;
  void clearCww() override;
  void setBorderIcomCodes(_sCww*) override {}
};

// The host is not owned; null puts EditorlessWorkspaces back.
void SetExchangeWindowHost(ExchangeWindowHost* host);
ExchangeWindowHost& CurrentExchangeWindowHost();

// The host's calls.
void ActivateCww(_sCww* ww);
void ClearCww();
void SetBorderIcomCodes(_sCww* ww);

}  // namespace pm::exchange
