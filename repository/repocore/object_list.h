#pragma once
// CQNList: a repository object (class -1, "List") that holds on its context
// chain the objects the server lists for it: repository databases ("Quillon"),
// users ("User") or permission profiles ("Permission Profile"). It is walked
// with a list iterator from the class factory.
//
// The listings themselves (Open, Close, Copy, Append) come with the object
// lists of the repository core; this record holds the members, their count
// and their positions, which the iterators read.
#include <string>

#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"

// The class id of every list.
inline constexpr SHORT kListClass = -1;

class REPOOBJECTS_API CQNList : public CQNBaseObject {
 public:
  CQNList(const char* kind, CQNObject* parent);
  CQNList(const char* kind, const char* name, CQNObject* parent);
  CQNList(const CQNList&) = delete;
  CQNList& operator=(const CQNList&) = delete;
  ~CQNList() override;

  const char* GetClassName() override { return "List"; }
  // The members' chain, whatever the class. The chain may change through
  // the field handed out, so the remembered position is given up.
  CQNObject** GetContextChainAnchor(SHORT) override;
  // A list iterator over this list from the class factory (null without
  // one).
  CQNIterator* GetIterator(unsigned short order, long depth) override;
  // The number of members.
  int GetSize() override;
  // The member at the index (from 0) in chain order; null outside the list.
  // Walking the indexes upwards costs one step each.
  CQNObject* GetAt(int index) override;
  // A list is no object of the server.
  using CQNBaseObject::ServerCreate;
  TVRRC ServerCreate() override { return kTvrNotSupported; }
  TVRRC ServerDelete() override { return kTvrNotSupported; }
  TVRRC IncrementVersion(CQNObject*) override { return 0; }
  int IsServerObject() override { return 0; }

  const std::string& GetKind() const { return m_strKind; }
  CQNObject* GetContainerObject() const { return m_pContainerObject; }
  void SetContainerObject(CQNObject* object) { m_pContainerObject = object; }

 private:
  void ForgetPosition() {
    m_pAtMember = nullptr;
    m_nAtIndex = -1;
    m_nSize = -1;
  }

  CQNObject* m_pMembers = nullptr;
  std::string m_strKind;
  CQNObject* m_pContainerObject = nullptr;
  // The last member reached by GetAt and its index, and the counted size;
  // given up whenever the chain may change.
  CQNObject* m_pAtMember = nullptr;
  int m_nAtIndex = -1;
  int m_nSize = -1;
};
