#pragma once
// What the exchange subsystem fills in the shell at start-up: the Save As
// writer of ".idl" names and the two word wraps of box names; and the
// diagram editor's workspaces to the exchange code.
#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/modelfiles/core/restored_model.h"

namespace pm::exchange {

// The diagram editor's workspace switch and border codes, which
// InstallExchange hands to the exchange code.
class EditorWorkspaces final : public ExchangeWindowHost {
 public:
  void activateCww(_sCww* ww) override;
  void clearCww() override;
  void setBorderIcomCodes(_sCww* ww) override;
};

// pack_ccents before a save to the repository.
class CostCentrePacking final : public modelfiles::RepositorySaveHost {
 public:
  void packCostCentres(sModel* model) override;
};

// The program calls this once before its application object runs.
void InstallExchange();

}  // namespace pm::exchange
