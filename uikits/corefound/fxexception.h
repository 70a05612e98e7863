#pragma once
// The exception of the user-interface kits, the scope that selects a
// library's own resources, the guard of a reference-counted object, the
// maker's registry key strings and corefound's own resource selection.
#include <string>

#include "corefound_export.h"
#include "platform/core/wintypes.h"

// Thrown and caught by value. Making one writes the exception line to the
// trace log (when it is open and the tracing level is at least 1).
class COREFOUND_API CFXException {
 public:
  CFXException(std::string domain, int type);
  virtual ~CFXException();
  CFXException(const CFXException&) = default;
  CFXException& operator=(const CFXException&) = default;

  std::string Domain() const { return m_sDomain; }
  int Type() const { return m_nType; }

 private:
  std::string m_sDomain;
  int m_nType;
};

// Given true (and a null handle): makes the library's resources current and
// answers the handle it replaced. Given false: makes the handle current
// again and answers null.
using CFXResourceSelectionFunction = HINSTANCE (*)(bool select, HINSTANCE previous);

// Selects a library's resources for its scope; selectors nest when they go
// in the reverse order of their making.
class COREFOUND_API CFXResourceSelector {
 public:
  explicit CFXResourceSelector(CFXResourceSelectionFunction function);
  ~CFXResourceSelector();
  CFXResourceSelector(const CFXResourceSelector&) = delete;
  CFXResourceSelector& operator=(const CFXResourceSelector&) = delete;

 private:
  CFXResourceSelectionFunction m_pfnSelect;
  HINSTANCE m_hPrevious = nullptr;
};

// corefound's selection function.
COREFOUND_API HINSTANCE CFXSelectCoreFoundResources(bool select, HINSTANCE previous);

class COREFOUND_API CFXReferenceCountedI {
 public:
  virtual void AddReference() = 0;
  virtual void RemoveReference() = 0;
  virtual ~CFXReferenceCountedI();
};

// Gives up one reference of the held object when it goes; takes none.
class COREFOUND_API CFXReferenceCountedSafety {
 public:
  CFXReferenceCountedSafety() = default;
  explicit CFXReferenceCountedSafety(CFXReferenceCountedI* object) : m_pObject(object) {}
  ~CFXReferenceCountedSafety();
  CFXReferenceCountedSafety(const CFXReferenceCountedSafety&) = delete;
  CFXReferenceCountedSafety& operator=(const CFXReferenceCountedSafety&) = delete;

  // Releases the object held so far; true when there was one.
  bool SetObject(CFXReferenceCountedI* object);
  void Detach() { m_pObject = nullptr; }
  CFXReferenceCountedI* Object() const { return m_pObject; }

 private:
  CFXReferenceCountedI* m_pObject = nullptr;  // not owned: one reference is
};

// The maker's key under the Software branch of the registry.
COREFOUND_API extern const std::string g_sCFXHalvaneRegKeyFull;
COREFOUND_API extern const std::string g_sCFXHalvaneRegKeyPartA;
COREFOUND_API extern const std::string g_sCFXHalvaneRegKeyPartB;

namespace pm::corefound {

// The module that holds corefound's resources.
COREFOUND_API HINSTANCE ModuleHandle();
// Tests: the tracer's state back to its start and the list separator of
// CFXValue::AsString forgotten.
COREFOUND_API void ResetCoreFound();

}  // namespace pm::corefound
