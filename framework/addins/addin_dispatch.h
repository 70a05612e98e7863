#pragma once
// Late-bound calls on an add-in's dispatch interface, shared by the
// controller and the component manager (not exported).
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

namespace pm::addins {

// The method's dispatch id; false when the lookup fails or answers id 0.
bool FindAddInMethod(IDispatch* object, const char* method, DISPID& id);

struct AddInCall {
  HRESULT hr = S_OK;
  long result = 0;
  // The add-in's own error (DISP_E_EXCEPTION), with its description.
  bool raised = false;
  std::string description;
};

// Calls a method with arguments given first to last.
AddInCall CallAddInMethod(IDispatch* object, DISPID id, std::vector<pm::com::Variant> args,
                          bool wantsResult);

// The message of the main program's table as the exception the host throws.
[[noreturn]] void ThrowMessage(const char* text);

}  // namespace pm::addins
