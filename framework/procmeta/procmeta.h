#pragma once
// The process meta-model's start-up class. Initialize registers the process
// model's 39 concrete and 10 abstract object types with one factory each,
// the rectangle property type 818 and 297 alias properties, and then the
// property usages of the object types, once per process. It needs the
// framework's own start-up first and the graphic property types loaded.
// Terminate does nothing: everything stays registered.
#include "framework/coretools/kwt_string.h"
#include "procmeta_export.h"

class PROCMETA_API procmeta {
 public:
  static void Initialize();
  static void Terminate();
  static double GetVersion();

 private:
  friend void ClearProcmetaForTests();
  static KWTBoolean m_bInitialize;
};

namespace pm::pmeta {
// The test reset: the framework's (with the graphic property types
// registered again) and procmeta's initialised flag cleared.
PROCMETA_API void ResetForTests();
}  // namespace pm::pmeta
