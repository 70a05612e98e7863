// Reference resolution of loaded objects.
#include "repository/repomodels/ref_resolver.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "repository/repocore/qn_object.h"

namespace {

// Whether the object is the context or one of the context's own contexts:
// linking it there would close a loop of contexts that no walk from the
// root reaches and whose objects keep each other alive.
bool Encloses(const CQNObject* object, CQNObject* context) {
  for (CQNObject* c = context; c != nullptr; c = c->GetContext())
    if (c == object) return true;
  return false;
}

// The top of each object's tree of contexts. Only objects without a context
// are linked, so a link closes a loop exactly when the object is the top of
// its new context's tree; asking the top instead of walking every chain keeps
// a deep chain of contexts from costing its depth at every link. An entry
// names an object higher up in the same tree (paths are shortened as they
// are walked); an object without one goes up by its context. Links made
// later only add objects above a top, so an entry never goes stale.
class ContextTops {
 public:
  // Whether linking the object (which has no context) under the context
  // would close a loop. A short chain is walked as it is.
  bool Encloses(const CQNObject* object, CQNObject* context) {
    CQNObject* c = context;
    for (int steps = 0; c != nullptr && steps < kWalked; ++steps, c = c->GetContext())
      if (c == object) return true;
    return c != nullptr && Of(c) == object;
  }

 private:
  static constexpr int kWalked = 16;
  CQNObject* Of(CQNObject* object) {
    m_Path.clear();
    for (;;) {
      const auto found = m_Higher.find(object);
      CQNObject* up = found != m_Higher.end() ? found->second : object->GetContext();
      if (up == nullptr) break;
      m_Path.push_back(object);
      object = up;
    }
    for (CQNObject* below : m_Path) m_Higher.insert_or_assign(below, object);
    return object;
  }

  std::unordered_map<CQNObject*, CQNObject*> m_Higher;
  std::vector<CQNObject*> m_Path;
};

}  // namespace

void CQNQuickIterator::Add(CQNObject* context, CQNObject* object) {
  auto& entry = m_Map[context];
  if (entry.capacity() == 0) entry.reserve(10);
  entry.push_back(object);
}

void CQNQuickIterator::Forget(const std::unordered_set<const CQNObject*>& objects) {
  for (auto it = m_Map.begin(); it != m_Map.end();) {
    if (objects.count(it->first) != 0) {
      it = m_Map.erase(it);
      continue;
    }
    std::erase_if(it->second, [&](const CQNObject* o) { return objects.count(o) != 0; });
    ++it;
  }
}

std::vector<CQNObject*>* CQNQuickIterator::Find(CQNObject* context) {
  const auto found = m_Map.find(context);
  return found != m_Map.end() ? &found->second : nullptr;
}

CQNRefResolver::CQNRefResolver(CQNObject* root)
    : m_pContextMap(std::make_unique<CQNQuickIterator>(root)) {
  m_Refs.reserve(kReserved);
}

CQNRefResolver::~CQNRefResolver() = default;

void CQNRefResolver::SetRefInfo(DWORD id, DWORD contextId, CQNObject* object) {
  if (object == nullptr) return;
  m_Refs.emplace_back(id, contextId, object);
  if (id != object->GetId()) m_Refs.emplace_back(object->GetId(), contextId, object);
  const auto at = static_cast<std::size_t>(m_nPosition);
  if (at < m_Objects.size()) {
    m_Objects[at] = object;
  } else {
    m_Objects.push_back(object);
  }
  ++m_nPosition;
}

int CQNRefResolver::LookupObject(DWORD id, CQNObject*& out) const {
  const auto found = std::lower_bound(
      m_Index.begin(), m_Index.end(), id,
      [](const std::pair<DWORD, CQNObject*>& entry, DWORD value) { return entry.first < value; });
  if (found != m_Index.end() && found->first == id) {
    out = found->second;
    return 1;
  }
  out = nullptr;
  return 0;
}

// A merge of the registrations in id order with the same registrations in
// context-id order: the scan of the id order only moves forward, so the
// pass costs two sorts and one linear walk. An object whose context id is
// carried by no registration (also one above every id) joins the root's
// chain, so that it stays in the unit's tree, and so does one whose link
// would close a loop of contexts; the root itself is never linked.
void CQNRefResolver::ResolveContexts(CQNObject* root) {
  const std::size_t n = m_Refs.size();
  // Both orders sort keys held by value (no pointer chased per comparison).
  struct Key {
    DWORD key;
    CQNRef* ref;
  };
  std::vector<Key> byId(n);
  std::vector<Key> byContext(n);
  for (std::size_t i = 0; i < n; ++i) {
    byId[i] = {m_Refs[i].m_nId, &m_Refs[i]};
    byContext[i] = {m_Refs[i].m_nContextId, &m_Refs[i]};
  }
  const auto less = [](const Key& a, const Key& b) { return a.key < b.key; };
  std::sort(byId.begin(), byId.end(), less);
  std::stable_sort(byContext.begin(), byContext.end(), less);
  m_Index.resize(n);
  for (std::size_t i = 0; i < n; ++i) m_Index[i] = {byId[i].key, byId[i].ref->m_pObject};

  const DWORD rootId = root != nullptr ? root->GetId() : 0;
  ContextTops tops;
  std::size_t j = 0;
  for (const Key& entry : byContext) {
    CQNRef* ref = entry.ref;
    CQNObject* obj = ref->m_pObject;
    if (obj == nullptr || ref->m_nId != obj->GetId()) continue;
    const DWORD c = entry.key;
    while (j < n && byId[j].key < c) ++j;
    CQNObject* context = j < n && byId[j].key == c ? byId[j].ref->m_pObject : nullptr;
    if (context != nullptr &&
        (obj->GetContext() == nullptr ? tops.Encloses(obj, context)
                                      : obj->GetContext() != context && Encloses(obj, context)))
      context = nullptr;
    if (obj != root && obj->GetContext() == nullptr) {
      if (context != nullptr) {
        context->AddToContextChain(obj);
        obj->SetParent(rootId, 0);
      } else if (root != nullptr) {
        root->AddToContextChain(obj);
        obj->SetParent(rootId, 0);
      }
    }
    if (context == nullptr && obj->GetContext() != nullptr)
      ref->m_nContextId = obj->GetContext()->GetId();
    if (obj->GetContext() != nullptr) m_pContextMap->Add(obj->GetContext(), obj);
  }
  // The registrations themselves go into id order (the keys point into
  // them, so they move only now).
  std::vector<CQNRef> sorted;
  sorted.reserve(n);
  for (const Key& entry : byId) sorted.push_back(*entry.ref);
  m_Refs = std::move(sorted);
}

CQNObject* CQNRefResolver::GetFirstObject() {
  m_nPosition = 0;
  return GetNextObject();
}

CQNObject* CQNRefResolver::GetNextObject() {
  if (static_cast<std::size_t>(m_nPosition) >= m_Objects.size()) return nullptr;
  return m_Objects[static_cast<std::size_t>(m_nPosition++)];
}

std::vector<CQNObject*>* CQNRefResolver::GetObjectChildren(CQNObject* context) {
  return m_pContextMap->Find(context);
}

void CQNRefResolver::ForgetObjects(const std::unordered_set<const CQNObject*>& objects) {
  if (objects.empty()) return;
  const auto gone = [&](const CQNObject* o) { return objects.count(o) != 0; };
  std::erase_if(m_Refs, [&](const CQNRef& r) { return gone(r.m_pObject); });
  std::erase_if(m_Index, [&](const std::pair<DWORD, CQNObject*>& e) { return gone(e.second); });
  // The walk's place moves back by the objects forgotten before it.
  const auto before =
      std::min(static_cast<std::size_t>(std::max(m_nPosition, 0L)), m_Objects.size());
  const auto forgotten = std::count_if(m_Objects.begin(), m_Objects.begin() + before, gone);
  std::erase_if(m_Objects, gone);
  m_nPosition -= static_cast<long>(forgotten);
  m_pContextMap->Forget(objects);
}
