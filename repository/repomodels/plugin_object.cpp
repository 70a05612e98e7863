// Plug-in objects and their pre-order iterator.
#include "repository/repomodels/plugin_object.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace {
constexpr std::size_t kPluginNameChars = 127;
}

CQNPluginObject::CQNPluginObject(unsigned short classId, CQNFactoryContext* context,
                                 const char* name, CQNObject* contextObject, DWORD id)
    : CQNBaseObject(classId, name, contextObject, id) {
  if (context != nullptr) SetParent(contextObject != nullptr ? contextObject->GetId() : 0, 0);
  AddObject(this, sizeof(CQNPluginObject));
}

CQNPluginObject::~CQNPluginObject() { DeleteObject(this, sizeof(CQNPluginObject)); }

CQNIterator* CQNPluginObject::GetIterator(unsigned short classId, long flags) {
  return new CQNPluginIterator(this, classId, flags);
}

const char* CQNPluginObject::GetName() {
  m_strNameCache = GetPluginName();
  if (m_strNameCache.size() > kPluginNameChars) m_strNameCache.resize(kPluginNameChars);
  return m_strNameCache.c_str();
}

std::string_view CQNPluginObject::NameAsGiven(std::string_view clientName) {
  const std::string_view cut = clientName.substr(0, kPluginNameChars);
  return cut.substr(0, cut.find('\0'));
}

CQNPluginIterator::CQNPluginIterator(CQNObject* owner, unsigned short classId, long flags)
    : CQNIterator(owner, classId, flags) {
  AddObject(this, sizeof(CQNPluginIterator));
}

CQNPluginIterator::~CQNPluginIterator() {
  DeleteNested();
  DeleteObject(this, sizeof(CQNPluginIterator));
}

void CQNPluginIterator::DeleteNested() {
  pm::repocore::DestroyIterator(m_pNestedWalk);
  m_pNestedWalk = nullptr;
}

void CQNPluginIterator::Initialize(int mode) {
  CQNIterator::Initialize(mode);
  m_nWalkState = 0;
  m_pNext = nullptr;
  DeleteNested();
}

bool pm::repomodels::IsPluginObject(CQNObject* object) {
  if (object == nullptr) return false;
  // The answer per dynamic type, in a few slots chosen by the type (every
  // object a walk yields is asked): a type that finds its slot taken by
  // another casts again and takes the slot over.
  struct Known {
    const std::type_info* type = nullptr;
    bool plugin = false;
  };
  constexpr std::size_t kSlots = 16;
  thread_local Known known[kSlots];
  const std::type_info* type = &typeid(*object);
  Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) / alignof(std::type_info)) % kSlots];
  if (slot.type != type) slot = Known{type, dynamic_cast<CQNPluginObject*>(object) != nullptr};
  return slot.plugin;
}

CQNObject* CQNPluginIterator::Get() {
  if (m_pNestedWalk != nullptr) {
    if (CQNObject* next = m_pNestedWalk->GetNext()) return next;
    DeleteNested();
  }
  CQNObject* owner = GetObject();
  if ((m_nWalkState & kWalkStarted) == 0) {
    m_nWalkState |= kWalkStarted;
    CQNObject** anchor = owner != nullptr ? owner->GetContextChainAnchor(0) : nullptr;
    m_pNext = anchor != nullptr ? *anchor : nullptr;
  }
  if (m_pNext == nullptr) {
    m_nWalkState = 0;
    m_pCurrent = nullptr;
    return nullptr;
  }
  m_pCurrent = m_pNext;
  m_pNext = m_pCurrent->GetNextInContext();
  // A plug-in object's own walk covers its chain: with an empty chain it
  // would yield nothing, so none is made (most objects of a model are
  // leaves, and each walk is an iterator object with a handle).
  if (pm::repomodels::IsPluginObject(m_pCurrent)) {
    CQNObject** chain = m_pCurrent->GetContextChainAnchor(0);
    if (chain == nullptr || *chain == nullptr) return m_pCurrent;
  }
  m_pNestedWalk = m_pCurrent->GetIterator(static_cast<unsigned short>(GetOrder() & ~0x80u), -1);
  if (m_pNestedWalk != nullptr) m_pNestedWalk->Initialize(GetSelect());
  return m_pCurrent;
}
