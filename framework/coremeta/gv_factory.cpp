#include "framework/coremeta/gv_factory.h"

#include "framework/coremeta/gv_factory_registry.h"

GVFactoryContext::~GVFactoryContext() = default;

KWTBoolean GVFactoryContext::SemanticsNeeded() const { return KWTTrue; }

std::int32_t GVFactoryContext::RequestId() { return 0; }

void GVFactoryContext::Reset() {
  for (std::int16_t& type : m_anAncestorTypes) type = 0;
  for (bool& f : m_abFlags) f = false;
}

void GVFactoryContext::SetAncestorType(user slot, std::int16_t type) {
  if (slot >= 0 && slot < 3) m_anAncestorTypes[slot] = type;
}

std::int16_t GVFactoryContext::GetAncestorType(user slot) const {
  return slot >= 0 && slot < 3 ? m_anAncestorTypes[slot] : 0;
}

void GVFactoryContext::SetFlag(flag index, KWTBoolean on) {
  const int at = static_cast<int>(index);
  if (at >= 0 && at < 8) m_abFlags[at] = on == KWTTrue;
}

KWTBoolean GVFactoryContext::GetFlag(flag index) const {
  const int at = static_cast<int>(index);
  return ToKWTBoolean(at >= 0 && at < 8 && m_abFlags[at]);
}

GVFactory::~GVFactory() = default;

GVPoolFactory::GVPoolFactory(unsigned itemSize, std::int32_t initialCount) : m_nItemSize(itemSize) {
  GVFactoryRegistry::RegisterInitialPoolCount(itemSize, initialCount);
}

GVPoolFactory::~GVPoolFactory() = default;

std::uint32_t GVPoolFactory::GetPool() {
  if (m_nPool == 0) m_nPool = GVFactoryRegistry::GetPool(m_nItemSize);
  return m_nPool;
}

GVCreationHook::~GVCreationHook() = default;
