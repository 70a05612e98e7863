#pragma once
// What the exchange subsystem's window part fills at start-up: the IDL
// parser's progress texts in the main frame's status pane.

namespace pm::exchange {

// Call once before the application object starts.
void InstallExchangeWindow();

}  // namespace pm::exchange
