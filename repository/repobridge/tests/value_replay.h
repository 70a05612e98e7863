#pragma once
// Values a recording writer took, handed back one by one to a framework
// object the way a wrapper's setters hand them on while its unit restores
// properties: flag words and numbers through the flag and raw number
// visitors, texts through the raw string restore visitor, references
// through the raw reference setting visitor. Each flag record (index 0)
// starts the next property type of the list, cyclically.
#include <cstdint>
#include <vector>

#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/ref_visitors.h"
#include "repository/repobridge/restore_visitors.h"
#include "repository/repobridge/setting_visitors.h"
#include "repository/repobridge/tests/recording_writer.h"

namespace bridge_values_test {

inline void Replay(const std::vector<SavedValue>& saved, GVObject* into,
                   const std::vector<std::int16_t>& types) {
  std::int16_t type = 0;
  std::size_t next = 0;
  for (const SavedValue& v : saved) {
    if (v.index == 0 && !types.empty()) type = types[next++ % types.size()];
    if (v.kind == 'L' && v.index <= 0) {
      CGVFlagSetPropVisitor visitor(into, v.number);
      into->CreateAndVisitProperty(type, &visitor);
    } else if (v.kind == 'L') {
      // The stored number is 32 bits wide, signed.
      CGVRawSettingPropVisitorT<long> visitor(
          into, static_cast<long>(static_cast<std::int32_t>(v.number)));
      into->CreateAndVisitProperty(type, &visitor);
    } else if (v.kind == 'S') {
      CGVRawStringRestorePropVisit visitor(into, v.text.c_str());
      into->CreateAndVisitProperty(type, &visitor);
    } else {
      auto* target = dynamic_cast<CGVBaseObject*>(v.reference);
      CGVRawRefSettingVisitor visitor(into, target != nullptr ? target->GetCoreObject() : nullptr);
      into->CreateAndVisitProperty(type, &visitor);
    }
  }
}

}  // namespace bridge_values_test
