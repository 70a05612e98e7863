/*
 * Keeps two hash tables behind one singleton: flag words by type code, and pairs of object type
 * and inheritable property type. The registering calls make the singleton on first use, while the
 * queries go through Impl, which makes nothing, and answer false as long as it does not exist.
 */
#include "framework/coremeta/gv_meta_info.h"

#include <memory>

namespace {
unsigned HashType(const std::int16_t& type) {
  return static_cast<unsigned>(static_cast<std::int32_t>(type));
}
// Object type in the upper half, the property type sign-extended into the
// word (a negative property type fills the upper half too).
unsigned HashPair(const GVObjectPropertyPair& pair) {
  // The pair (5, 7) hashes to 0x00050007, but (5, -1) and (6, -1) both give 0xFFFFFFFF; the pair's
  // operator== still tells those two apart.
  return (static_cast<unsigned>(static_cast<std::uint16_t>(pair.m_nObjectType)) << 16) |
         static_cast<unsigned>(static_cast<std::int32_t>(pair.m_nPropertyType));
}
constexpr unsigned long kReserved = 0x80000000UL;
}  // namespace

class GVMetaInfo_i {
 public:
  GVMetaInfo_i() : m_xItems(HashType, 64), m_xPairs(HashPair, 64) {}
  ~GVMetaInfo_i() {
    // The dictionary holds plain pointers that SetFlags allocated, so they are freed here; the
    // pairs are held by value.
    for (auto& bucket : m_xItems.storage().table())
      for (auto& slot : bucket) delete slot.entry.second;
  }
  KWTHDict<std::int16_t, GVMetaInfoItem*> m_xItems;
  KWTHTableT<GVObjectPropertyPair> m_xPairs;
};

GVMetaInfo* GVMetaInfo::c_pxSingleton = nullptr;

GVMetaInfo::GVMetaInfo() : m_pxImplementation(new GVMetaInfo_i) {}

GVMetaInfo::~GVMetaInfo() {
  delete m_pxImplementation;
  m_pxImplementation = nullptr;
}

GVMetaInfo* GVMetaInfo::GetInstance() {
  if (c_pxSingleton == nullptr) c_pxSingleton = new GVMetaInfo;
  return c_pxSingleton;
}

GVMetaInfo_i* GVMetaInfo::Impl() {
  return c_pxSingleton != nullptr ? c_pxSingleton->m_pxImplementation : nullptr;
}

KWTBoolean GVMetaInfo::SetFlags(std::int16_t type, unsigned long flags) {
  if ((flags & kReserved) != 0) return KWTFalse;
  GVMetaInfo_i* impl = GetInstance()->m_pxImplementation;
  GVMetaInfoItem* item = nullptr;
  // A known type keeps its item and only the word changes, so a later call allocates nothing.
  if (impl->m_xItems.find(type, item) != KWTTrue || item == nullptr) {
    auto made = std::make_unique<GVMetaInfoItem>();
    made->m_nType = type;
    item = made.release();
    impl->m_xItems.insertKeyAndValue(type, item);
  }
  item->m_nFlags = flags;
  return KWTTrue;
}

KWTBoolean GVMetaInfo::GetObjectTypes(unsigned long mustHave, unsigned long mustNotHave,
                                      KWTOrderedVectorT<std::int16_t>& out) {
  GVMetaInfo_i* impl = Impl();
  // Every match must have bit 0x1, so a mustNotHave that contains it could match nothing and is
  // refused.
  if (impl == nullptr || (mustNotHave & 0x1) != 0 || (mustHave & kReserved) != 0 ||
      (mustNotHave & kReserved) != 0)
    return KWTFalse;
  for (auto& bucket : impl->m_xItems.storage().table()) {
    for (auto& slot : bucket) {
      unsigned long flags = slot.entry.second->m_nFlags;
      // With mustHave 0x4 and mustNotHave 0x2, the word 0x5 matches; 0x4 does not, as it lacks the
      // object bit 0x1.
      if ((flags & 0x1) != 0 && (flags & mustHave) == mustHave && (flags & mustNotHave) == 0)
        out.append(slot.entry.first);
    }
  }
  return KWTTrue;
}

KWTBoolean GVMetaInfo::RegisterPropertyInheritance(std::int16_t objectType,
                                                   std::int16_t propertyType) {
  GetInstance()->m_pxImplementation->m_xPairs.insert(
      GVObjectPropertyPair{objectType, propertyType});
  return KWTTrue;
}

KWTBoolean GVMetaInfo::IsInheritable(std::int16_t objectType, std::int16_t propertyType) {
  GVMetaInfo_i* impl = Impl();
  if (impl == nullptr) return KWTFalse;
  return impl->m_xPairs.contains(GVObjectPropertyPair{objectType, propertyType});
}

KWTBoolean GVMetaInfo::GetInheritableProperties(std::int16_t objectType,
                                                KWTOrderedVectorT<std::int16_t>& out) {
  GVMetaInfo_i* impl = Impl();
  if (impl == nullptr) return KWTFalse;
  // The hash needs both codes, so a search by object type alone walks the whole table. Matches are
  // appended to what out already holds.
  for (auto& bucket : impl->m_xPairs.storage().table())
    for (auto& slot : bucket)
      if (slot.entry.m_nObjectType == objectType) out.append(slot.entry.m_nPropertyType);
  return KWTTrue;
}
