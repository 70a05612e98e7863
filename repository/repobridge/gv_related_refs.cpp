/*
 * Builds the map from object type to reference property types in one walk of a target's resource
 * section. The constructor hands the walk an acceptor, which turns each key and its components
 * into registered codes and inserts a list; afterwards the map is just looked up.
 */
#include "repository/repobridge/gv_related_refs.h"

#include <memory>

#include "framework/coremeta/gv_factory_registry.h"

namespace {

std::int16_t RegisteredCode(const KWTString& name) {
  return GVFactoryRegistry::Lookup(name, KWTString());
}

}  // namespace

unsigned CGVRelatedRefs::HashCode(const std::int16_t& code) {
  // Negative codes are sign-extended first: -1 hashes to the largest unsigned value.
  return static_cast<unsigned>(static_cast<std::int32_t>(code));
}

CGVRelatedRefs::CGVRelatedRefs(const tgt_target& target, KWTString section)
    : KWTPtrHDict<std::int16_t, KWTOrderedVectorT<std::int16_t>>(HashCode, 64) {
  CGVGenResAcceptor acceptor(this);
  // The walk only reads the target; its interface is not const.
  const_cast<tgt_target&>(target).ApplyToGenResources(section, acceptor);
}

CGVRelatedRefs::~CGVRelatedRefs() { clearAndDestroy(); }

KWTOrderedVectorT<std::int16_t>* CGVRelatedRefs::Lookup(std::int16_t type) const {
  return findValue(&type);
}

KWTBoolean CGVGenResAcceptor::Accept(tgt_target& target, KWTString section, KWTString key) {
  const std::int16_t code = RegisteredCode(key);
  const long count = target.GetGenResourceValueDim(section, key);
  // Components that resolve to 12, 0 and 15 give the list 12, 15. If all resolve to 0, an empty
  // list is still stored, so Lookup then returns non-null.
  if (code != 0 && count > 0 && m_pxMap->Lookup(code) == nullptr) {
    auto list = std::make_unique<KWTOrderedVectorT<std::int16_t>>(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
      const std::int16_t property = RegisteredCode(target.GetGenResource(section, key, i));
      if (property != 0) list->append(property);
    }
    m_pxMap->insertKeyAndValue(new std::int16_t(code), list.release());
  }
  return KWTTrue;
}
