/*
 * Provides the exception type, scoped switching of the current resource library, and a guard that
 * gives up one object reference. The library's module is created once and joins the resource chain
 * at load; CFXSelectCoreFoundResources makes that same module current. A selector keeps the handle
 * it replaced and hands it back when it goes.
 */
#include "uikits/corefound/fxexception.h"

#include <utility>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "uikits/corefound/fxtracer.h"

namespace pm::corefound {
void ForgetListSeparator();  // fxvalue.cpp
}

namespace {

constexpr const char* kScope = "CommonFoundation\\CFXException";

// corefound is an extension library: its resources join the class library's
// resource chain while it is loaded.
struct ExtensionModule {
  HINSTANCE handle;
  ExtensionModule() : handle(pm::platform::GetOrCreateModule("corefound")) {
    pm::platform::JoinResourceChain(handle);
  }
  ~ExtensionModule() { pm::platform::LeaveResourceChain(handle); }
};

ExtensionModule& Module() {
  // Being local to the function, the module is built on the first call, whichever initialiser
  // makes it, and leaves the chain at unload.
  static ExtensionModule module;
  return module;
}

// Joins the chain when the library is loaded, not on first use.
[[maybe_unused]] const bool g_joined = (Module(), true);

}  // namespace

const std::string g_sCFXHalvaneRegKeyPartA = "Software";
const std::string g_sCFXHalvaneRegKeyPartB = "Halvane";
const std::string g_sCFXHalvaneRegKeyFull = "Software\\Halvane";

CFXException::CFXException(std::string domain, int type)
    : m_sDomain(std::move(domain)), m_nType(type) {
  // The trace line is written from the members, since the domain argument has been moved from.
  CFXTracer tracer(kScope, 5);
  CFXTracer::WriteException(m_sDomain.c_str(), m_nType);
}

CFXException::~CFXException() = default;

CFXResourceSelector::CFXResourceSelector(CFXResourceSelectionFunction function)
    : m_pfnSelect(function) {
  CFXTracer tracer("CommonFoundation\\CFXResourceSelector", 5);
  if (m_pfnSelect) m_hPrevious = m_pfnSelect(true, nullptr);
}

CFXResourceSelector::~CFXResourceSelector() {
  CFXTracer tracer("CommonFoundation\\CFXResourceSelector", 5);
  // Passes back the handle saved by the constructor. With a null function, both ends do nothing.
  if (m_pfnSelect) m_pfnSelect(false, m_hPrevious);
}

HINSTANCE CFXSelectCoreFoundResources(bool select, HINSTANCE previous) {
  if (select) {
    // Read before the switch, or the handle to restore would be lost.
    HINSTANCE replaced = AfxGetResourceHandle();
    AfxSetResourceHandle(Module().handle);
    return replaced;
  }
  AfxSetResourceHandle(previous);
  return nullptr;
}

CFXReferenceCountedI::~CFXReferenceCountedI() = default;

CFXReferenceCountedSafety::~CFXReferenceCountedSafety() {
  CFXTracer tracer("CommonFoundation\\CFXReferenceCountedSafety", 5);
  if (m_pObject) m_pObject->RemoveReference();
}

bool CFXReferenceCountedSafety::SetObject(CFXReferenceCountedI* object) {
  CFXTracer tracer("CommonFoundation\\CFXReferenceCountedSafety", 5);
  const bool released = m_pObject != nullptr;
  // No reference is added for the new object: the caller hands over one it already holds.
  if (m_pObject) m_pObject->RemoveReference();
  m_pObject = object;
  return released;
}

namespace pm::corefound {

HINSTANCE ModuleHandle() { return Module().handle; }

void ResetCoreFound() {
  ResetTracer();
  ForgetListSeparator();
}

}  // namespace pm::corefound
