#include "repository/repocore/object_list.h"

#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"

CQNList::CQNList(const char* kind, CQNObject* parent)
    : CQNBaseObject(static_cast<unsigned short>(kListClass), nullptr, parent, 0),
      m_strKind(kind != nullptr ? kind : "") {
  AddObject(this, sizeof(CQNList));
}

CQNList::CQNList(const char* kind, const char* name, CQNObject* parent)
    : CQNBaseObject(static_cast<unsigned short>(kListClass), name, parent, 0),
      m_strKind(kind != nullptr ? kind : "") {
  AddObject(this, sizeof(CQNList));
}

CQNList::~CQNList() { DeleteObject(this, sizeof(CQNList)); }

CQNObject** CQNList::GetContextChainAnchor(SHORT) {
  ForgetPosition();
  return &m_pMembers;
}

CQNIterator* CQNList::GetIterator(unsigned short order, long depth) {
  CQNClassFactory* factory = GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateListIterator(this, order, depth) : nullptr;
}

int CQNList::GetSize() {
  if (m_nSize < 0) {
    int n = 0;
    for (CQNObject* o = m_pMembers; o != nullptr; o = o->GetNextInContext()) ++n;
    m_nSize = n;
  }
  return m_nSize;
}

CQNObject* CQNList::GetAt(int index) {
  if (index < 0) return nullptr;
  CQNObject* o = m_pMembers;
  int at = 0;
  // Start from the member reached last when it lies before the index.
  if (m_pAtMember != nullptr && m_nAtIndex <= index) {
    o = m_pAtMember;
    at = m_nAtIndex;
  }
  for (; o != nullptr && at < index; ++at) o = o->GetNextInContext();
  if (o == nullptr) return nullptr;
  m_pAtMember = o;
  m_nAtIndex = index;
  return o;
}
