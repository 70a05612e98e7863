/*
 * Gives a creation context its object id, either a copy of the caller's or one built from a newly
 * generated GUID.
 */
#include "framework/procmeta/mb_contexts.h"

#include <cstring>

#include "platform/core/guid.h"

MBBaseFactoryContext::~MBBaseFactoryContext() = default;

void MBBaseFactoryContext::SetQuillonId(const PtUCObjectId* id) {
  if (id != nullptr) {
    m_xQuillonId = *id;
    return;
  }
  GUID guid{};
  CoCreateGuid(&guid);
  // The identifier's byte form: the GUID's words little-endian.
  BYTE bytes[16] = {};
  // Shifting gives the same order on any host: Data1 0x11223344 is stored as 44 33 22 11.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(guid.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) {
    bytes[4 + i] = static_cast<BYTE>(guid.Data2 >> (8 * i));
    bytes[6 + i] = static_cast<BYTE>(guid.Data3 >> (8 * i));
  }
  std::memcpy(bytes + 8, guid.Data4, 8);
  m_xQuillonId = PtUCId(bytes, 0);
}
