#pragma once
// The translations between framework type codes and the current
// repository's class and physical-property ids. Each goes by name (the
// registry's name of the code, the repository's row of the name); the
// answers are kept once asked and hold while the current repository, its
// class and property tables and the registry's names stay as they were.
#include <cstdint>

#include "repobridge_export.h"

namespace pm::repobridge {

// The physical-property id of the process modeller's client for a
// property type code; 0 when the code or its name is unknown.
REPOBRIDGE_API unsigned short PropertyIdOfCode(std::int16_t code);
// The property type code named as the physical property; 0 when none.
REPOBRIDGE_API std::int16_t PropertyCodeOfId(unsigned short propertyId);
// PropertyCodeOfId(PropertyIdOfCode(code)), the kept answers looked up
// once for both.
REPOBRIDGE_API std::int16_t PropertyCodeOfCode(std::int16_t code);
// The class id of an object type code; 0 when none.
REPOBRIDGE_API unsigned short ClassIdOfCode(std::int16_t code);
// The object type code named as the class; 0 when none.
REPOBRIDGE_API std::int16_t ClassCodeOfId(unsigned short classId);

}  // namespace pm::repobridge
