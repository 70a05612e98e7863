#pragma once
// CGVRelatedRefs: per framework object type, the reference property types
// along which creates and deletes propagate, read once from a general
// resource section of a target description ("IdentifyingReferences"). Each
// entry's key names an object type, its components name property types,
// all as registered in the framework's factory registry; names that are not
// registered are skipped, and of two entries that name the same type the
// first the walk meets wins.
#include <cstdint>

#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_string.h"
#include "framework/coretools/kwt_vector.h"
#include "framework/dbtarget/tgt_target.h"
#include "repobridge_export.h"

class REPOBRIDGE_API CGVRelatedRefs
    : public KWTPtrHDict<std::int16_t, KWTOrderedVectorT<std::int16_t>> {
 public:
  // Walks the section of the target; the target is not changed.
  CGVRelatedRefs(const tgt_target& target, KWTString section);
  CGVRelatedRefs(const CGVRelatedRefs&) = delete;
  CGVRelatedRefs& operator=(const CGVRelatedRefs&) = delete;
  // Deletes every key and list.
  ~CGVRelatedRefs() override;

  // The list of the type, or null.
  KWTOrderedVectorT<std::int16_t>* Lookup(std::int16_t type) const;

 private:
  static unsigned HashCode(const std::int16_t& code);
};

// Fills the map while the target walks the section; lives only during the
// map's construction.
class REPOBRIDGE_API CGVGenResAcceptor : public tgt_general_resource_acceptor {
 public:
  explicit CGVGenResAcceptor(CGVRelatedRefs* map) : m_pxMap(map) {}
  // Always true, so that the walk goes on.
  KWTBoolean Accept(tgt_target& target, KWTString section, KWTString key) override;

 private:
  CGVRelatedRefs* m_pxMap;
};
