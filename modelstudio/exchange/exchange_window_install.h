#pragma once
// What the exchange subsystem's window part fills at start-up: the IDL
// parser's progress texts in the main frame's status pane.

namespace pm::exchange {

// Call once before the application object starts.
void InstallExchangeWindow();
// The entity/attribute import's report preview and its two rename dialogs
// (part of InstallExchangeWindow).
void InstallEaxImportDialogs();

}  // namespace pm::exchange
