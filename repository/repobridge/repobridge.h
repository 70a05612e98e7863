#pragma once
// repobridge: the bridge's start-up. Initialize installs the class factory
// singleton as the repository layer's class factory and hands it the
// repository user interface's update-review callback; Terminate destroys
// the singleton with every registration, clears the layer's factory pointer
// and frees the product identity. A host calls Initialize on the way up,
// registers its meta-model's rules with the factory and calls Terminate on
// the way down.
#include <cstdint>

#include "framework/coretools/kwt_string.h"
#include "platform/core/wintypes.h"
#include "repobridge_export.h"
#include "repository/repocore/class_factory.h"

class GVObject;
class tgt_target;

struct REPOBRIDGE_API repobridge {
  repobridge() = delete;
  repobridge& operator=(const repobridge&) { return *this; }

  static void Initialize();
  static void Terminate();
  // The first identity registered in a process holds until Terminate.
  static void RegisterProduct(const char* company, const char* product, const char* version,
                              const char* fileFormatVersion);
  // The loaded description of the id, or null; the registry keeps it.
  static tgt_target* GetTargetFromId(const char* id);
  // Read through the semantic accessor; false for a null object or a
  // missing property, the out-argument then left as it was.
  static KWTBoolean GetLongProperty(const GVObject* object, std::int16_t code, long& value);
  static KWTBoolean GetRectProperty(const GVObject* object, std::int16_t code, RECT& value);
  static double GetVersion() { return 1.0; }

  static KWTBoolean m_bInitialized;
};

namespace pm::repobridge {
// The review callback Initialize hands to the factory.
REPOBRIDGE_API QNUpdateCallback UpdateCallback();
}  // namespace pm::repobridge
