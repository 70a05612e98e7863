#pragma once
// What the exchange subsystem's window part fills at start-up: the IDL
// parser's progress texts in the main frame's status pane, the exchange
// file's target dialog, the entity/attribute import's dialogs.
#include <string>

#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/xvx_file.h"

namespace pm::exchange {

class FrameStatusPane final : public IdlParseHost {
 public:
  void statusText(const std::string& text) override;
};

class XvxTargetDialog final : public XvxHost {
 public:
  int chooseTarget(sModel* model) override;
};

class EaxImportDialogs final : public EaxHost {
 public:
  int verifyReport(const char* report) override;
  void resolveRenamedEntities() override;
  void resolveRenamedAttributes() override;
};

// Call once before the application object starts.
void InstallExchangeWindow();
// The entity/attribute import's report preview and its two rename dialogs
// (part of InstallExchangeWindow).
void InstallEaxImportDialogs();

}  // namespace pm::exchange
