#pragma once
// CQNRefResolver: the objects of one load (or of one model before its
// first save) under every id by which others name them. Lookups are binary
// searches over the id-sorted registrations; ResolveContexts links every
// object into the chain of its context in one sort-and-merge pass. The
// objects stay in registration order for id assignment and teardown, and a
// map from each context to the objects it holds is kept.
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNObject;

// One registration: an object under an id, with its context's id.
class REPOOBJECTS_API CQNRef {
 public:
  CQNRef(DWORD id, DWORD contextId, CQNObject* object)
      : m_nId(id), m_nContextId(contextId), m_pObject(object) {}
  virtual ~CQNRef() { m_pObject = nullptr; }

  DWORD m_nId;
  DWORD m_nContextId;
  CQNObject* m_pObject;
};

// Each context with the objects it holds, in linking order.
class REPOOBJECTS_API CQNQuickIterator {
 public:
  explicit CQNQuickIterator(CQNObject* root) : m_pRoot(root) { m_Map.reserve(17); }
  virtual ~CQNQuickIterator() = default;

  void Add(CQNObject* context, CQNObject* object);
  // The objects of the context; null when it holds none.
  std::vector<CQNObject*>* Find(CQNObject* context);
  // Forgets the objects, as contexts and as contents.
  void Forget(const std::unordered_set<const CQNObject*>& objects);
  CQNObject* GetRoot() const { return m_pRoot; }

 private:
  CQNObject* m_pRoot;
  // A node holds its vector: one allocation per context, and node
  // addresses (what Find hands out) outlive rehashing.
  std::unordered_map<CQNObject*, std::vector<CQNObject*>> m_Map;
};

class REPOOBJECTS_API CQNRefResolver {
 public:
  static constexpr std::size_t kReserved = 5000;

  explicit CQNRefResolver(CQNObject* root);
  CQNRefResolver(const CQNRefResolver&) = delete;
  CQNRefResolver& operator=(const CQNRefResolver&) = delete;
  // Registered objects are not touched.
  virtual ~CQNRefResolver();

  // Registers the object under the id and, when that is not the object's
  // own id, under its own id too; the object takes the next place of the
  // registration order.
  void SetRefInfo(DWORD id, DWORD contextId, CQNObject* object);
  // After ResolveContexts: 1 and the object registered under the id, else
  // 0 and null.
  int LookupObject(DWORD id, CQNObject*& out) const;
  // Links every registered object to its context (see the source).
  void ResolveContexts(CQNObject* root);
  CQNObject* GetFirstObject();
  CQNObject* GetNextObject();
  // The objects linked to the context; null when it holds none.
  std::vector<CQNObject*>* GetObjectChildren(CQNObject* context);

  // Forgets every registration of the objects (those freed while the
  // resolver lived): no lookup, walk or child list names them after.
  void ForgetObjects(const std::unordered_set<const CQNObject*>& objects);

  std::size_t GetObjectCount() const { return m_Objects.size(); }
  std::size_t GetRegistrationCount() const { return m_Refs.size(); }
  const CQNRef& GetRegistration(std::size_t index) const { return m_Refs[index]; }

 private:
  // Held by value: a large unit makes and frees them in one block, not one
  // allocation each.
  std::vector<CQNRef> m_Refs;
  // The registrations' ids with their objects in id order, made by
  // ResolveContexts: what lookups search.
  std::vector<std::pair<DWORD, CQNObject*>> m_Index;
  std::vector<CQNObject*> m_Objects;
  std::unique_ptr<CQNQuickIterator> m_pContextMap;
  long m_nPosition = 0;
};
