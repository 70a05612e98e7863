#pragma once
// The framework's start-up unit. Initialize registers the framework's own
// object types (name spaces, string infos, generic objects, add-in hooks
// under the abstract root 1), its eleven value types, twelve alias
// properties, three converters and the built-in property usages, once per
// process. Terminate deletes the framework's registries; the initialised
// flag stays set, so a later Initialize does nothing.
#include "coremeta_export.h"

class COREMETA_API Zenthra {
 public:
  static void Initialize();
  static void Terminate();
  static double GetVersion();
};

namespace pm::coremeta {
// The test reset's part: clears the initialised flag.
COREMETA_API void ClearZenthraForTests();
}  // namespace pm::coremeta
