// Selection strings of the spelling check as the profile may hold them
// (any text a user or another version wrote): the word read is never
// shorter than the table's length, and each character it adds comes from
// the default.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "modelstudio/dictionaries/core/spell_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  for (int k = 0; k < kSpellSelectCount; ++k) {
    const SpellSelectDef& def = SpellSelectDefOf(static_cast<SpellSelect>(k));
    const std::string word = ParseSpellSelectString(stored, def.length, def.defaults);
    if (word.size() < static_cast<size_t>(def.length)) std::abort();
    if (word.find(' ') != std::string::npos) std::abort();
  }
  return 0;
}
