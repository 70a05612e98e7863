#pragma once
namespace pm::program {
// Fills the calls between subsystems whose both sides are built but whose
// libraries do not link each other (the last step of InstallProgram).
void WireBuiltCalls();
}  // namespace pm::program
