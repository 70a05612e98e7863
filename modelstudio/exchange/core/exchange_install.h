#pragma once
// What the exchange subsystem fills in the shell at start-up: the Save As
// writer of ".idl" names and the two word wraps of box names.
namespace pm::exchange {

// The program calls this once before its application object runs.
void InstallExchange();

}  // namespace pm::exchange
