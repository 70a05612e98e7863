// Building an update script from two images of a model, and the object-side
// searches of an object's record chain that the linking rules use.
//
// Pairs are made either by identity (for each pre-image object, the
// post-image objects of its class that its ids allow, found through an
// index) or, for persistence units that use hash references, by origin id
// through one map lookup per object.
// Unpaired post-image objects get create records, unpaired pre-image
// objects delete records, modified pairs the records of TransformTo.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/text_prop_handler.h"
#include "repository/repomodels/match_semantic_registry.h"
#include "repository/repomodels/pair_prefetch.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_object.h"
#include "repository/repomodels/ref_resolver.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

constexpr UINT kIdsNoResolver = 21774;
constexpr std::size_t kOriginIdBytes = 20;
const CString kBuildTimingKey = "Save Timing";

// A scope timed under the stage's text.
class Stage {
 public:
  explicit Stage(const char* name)
      : m_Timer(QNOStackTimer::kAccumulating, kBuildTimingKey, name, false, false) {}

 private:
  QNOStackTimer m_Timer;
};

std::size_t HashOf(const BYTE* key) {
  std::size_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < kOriginIdBytes; ++i) h = (h ^ key[i]) * 1099511628211ull;
  return h;
}

// The origin-id map of one build: open addressing in one block (no
// allocation per object; a slot holds the hash and the object, whose own
// origin id is the key), a later object replacing an earlier one with the
// same origin id.
//
// The objects of a large image lie scattered over far more memory than the
// caches hold, and each probe of the map lands on a line of its own: the
// passes below therefore ask for the lines of the objects and slots a few
// steps ahead of their use (a hint only; nothing is read early).
constexpr std::size_t kAhead = 16;

class OriginMap {
 public:
  explicit OriginMap(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size <<= 1;
    m_Slots.resize(size);
  }
  void Put(CQNObject* object, std::size_t h) {
    Slot& s = Find(object->GetOriginIdPtr(), h);
    s.hash = h;
    s.object = object;
  }
  CQNObject* Get(const BYTE* key, std::size_t h) { return Find(key, h).object; }
  // The object in the key's first slot (its likely match), or null.
  CQNObject* Home(std::size_t h) const { return m_Slots[h & (m_Slots.size() - 1)].object; }
  void Prefetch(std::size_t h) const { __builtin_prefetch(&m_Slots[h & (m_Slots.size() - 1)]); }

 private:
  struct Slot {
    std::size_t hash = 0;
    CQNObject* object = nullptr;
  };
  Slot& Find(const BYTE* key, std::size_t h) {
    const std::size_t mask = m_Slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& s = m_Slots[i];
      if (s.object == nullptr ||
          (s.hash == h && std::memcmp(s.object->GetOriginIdPtr(), key, kOriginIdBytes) == 0))
        return s;
    }
  }
  std::vector<Slot> m_Slots;
};

// An object with the hash of its origin id (null when it has none).
struct Keyed {
  CQNObject* object;
  std::size_t hash;
};

// The lines of the object's head and of its origin id and image (the
// image pointer follows the origin id).
void PrefetchObject(CQNObject* o) {
  const BYTE* id = o->GetOriginIdPtr();
  __builtin_prefetch(o);
  __builtin_prefetch(id);
  __builtin_prefetch(id + kOriginIdBytes + sizeof(void*) - 1);
}

// Every line of the common object part (identity, image, client handle,
// name, handlers), which matching and comparing a pair read on both
// sides. A hint only: lines past the end of a smaller object do no harm.
void PrefetchWhole(CQNObject* o) {
  if (o == nullptr) return;
  const char* p = reinterpret_cast<const char*>(o);
  for (std::size_t b = 0; b < sizeof(CQNBaseObject); b += 64) __builtin_prefetch(p + b);
  __builtin_prefetch(p + sizeof(CQNBaseObject) - 1);
}

// The host's hint for its objects' client data (see pair_prefetch.h).
pm::repomodels::PairPrefetch g_PairPrefetch = nullptr;

void PrefetchClient(CQNObject* o, int stage) {
  if (o != nullptr && g_PairPrefetch != nullptr) g_PairPrefetch(o, stage);
}

// The lines the comparison of the pair at k reads, asked for in steps ahead
// of it: the objects, then (once each has arrived) the host's objects they
// point to, then what those point to.
void PrefetchPairs(const std::vector<CQNObject*>& objects, std::size_t k) {
  const std::size_t n = objects.size();
  if (k + kAhead < n) PrefetchWhole(objects[k + kAhead]);
  if (k + kAhead / 2 < n) {
    CQNObject* c = objects[k + kAhead / 2];
    PrefetchWhole(c->GetImage());
    PrefetchClient(c, 0);
  }
  if (k + kAhead / 4 < n) {
    CQNObject* c = objects[k + kAhead / 4];
    PrefetchClient(c->GetImage(), 0);
    PrefetchClient(c, 1);
  }
  if (k + kAhead / 8 < n) PrefetchClient(objects[k + kAhead / 8]->GetImage(), 1);
}

// The lines the pairing of the object at k reads (its own, then its host
// object's).
void PrefetchOne(const std::vector<CQNObject*>& objects, std::size_t k) {
  const std::size_t n = objects.size();
  if (k + kAhead < n) PrefetchWhole(objects[k + kAhead]);
  if (k + kAhead / 2 < n) PrefetchClient(objects[k + kAhead / 2], 0);
}

}  // namespace

pm::repomodels::PairPrefetch pm::repomodels::SetPairPrefetch(PairPrefetch hint) {
  const PairPrefetch before = g_PairPrefetch;
  g_PairPrefetch = hint;
  return before;
}

namespace {

// The resolver's objects in its order.
std::vector<CQNObject*> ObjectsOf(CQNRefResolver* resolver) {
  std::vector<CQNObject*> out;
  out.reserve(resolver->GetObjectCount());
  for (CQNObject* o = resolver->GetFirstObject(); o != nullptr; o = resolver->GetNextObject())
    out.push_back(o);
  return out;
}

// Calls fn for each object in order.
template <typename Fn>
void Visit(const std::vector<CQNObject*>& objects, Fn fn) {
  const std::size_t n = objects.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kAhead < n) PrefetchObject(objects[k + kAhead]);
    fn(objects[k]);
  }
}

// Calls fn for every object an iterator of the object yields (class 0:
// every class).
template <typename Fn>
void ForEach(CQNObject* owner, unsigned short order, SHORT classId, Fn fn) {
  if (owner == nullptr) return;
  CQNIterator* it = owner->GetIterator(order, -1);
  for (CQNObject* o = pm::repocore::IteratorFirst(it, classId); o != nullptr;
       o = pm::repocore::IteratorNext(it))
    if (!fn(o)) break;
  pm::repocore::DestroyIterator(it);
}

// The objects a plug-in object's walk of every class yields, in its order
// (each object of its chain, then that object's own walk), without an
// iterator per object. False, with the walk left unfinished, at the first
// object that is no plug-in object: its own walk may go another way.
bool WalkPluginChains(CQNObject* owner, std::vector<CQNObject*>& out) {
  CQNObject** anchor = owner->GetContextChainAnchor(0);
  for (CQNObject* o = anchor != nullptr ? *anchor : nullptr; o != nullptr;
       o = o->GetNextInContext()) {
    out.push_back(o);
    if (!pm::repomodels::IsPluginObject(o) || !WalkPluginChains(o, out)) return false;
  }
  return true;
}

bool IsCreateOrDelete(CQNUpdate* r) {
  const TVRUPDATE op = r->GetOperation();
  return op == kTvrUpdateCreate || op == kTvrUpdateDelete;
}

// The identity data of a matched pair: ids and versions fill each other's
// gaps, the client handle and permissions go to the old object / new one.
void ExchangeIdentity(CQNObject* oldObject, CQNObject* newObject) {
  if (oldObject->GetId() != 0 && newObject->GetId() == 0)
    newObject->SetId(oldObject->GetId());
  else if (oldObject->GetId() == 0 && newObject->GetId() != 0)
    oldObject->SetId(newObject->GetId());
  if (oldObject->GetVersion() != 0 && newObject->GetVersion() == 0)
    newObject->SetVersion(oldObject->GetVersion());
  else if (oldObject->GetVersion() == 0 && newObject->GetVersion() != 0)
    oldObject->SetVersion(newObject->GetVersion());
  if (newObject->GetClientHandle() != nullptr)
    oldObject->SetClientHandle(newObject->GetClientHandle());
  if (newObject->CopyPermissionsOnUpdate()) newObject->CopyPermissions(oldObject);
}

void MakeCreate(CQNObject* object, CQNUpdateScript* script, int resetNewIds) {
  if (resetNewIds) object->SetId(0);
  CQNObject::m_pClassFactory->CreateDoCreate(object, script);
}

// Whether an unpaired pre-image object gets a delete record.
bool WantsDelete(CQNObject* o, int noDeletes) {
  if (noDeletes) return false;
  if (o->IsAutoDelete() && (o->GetContext() == nullptr || o->GetContext()->GetImage() == nullptr))
    return false;
  if ((o->GetObjectFlags() & 0x400) != 0) return false;
  return o->IsBuiltin() == 0;
}

bool HasDefaultObjectOnChain(CQNObject* object) {
  for (CQNObject* c = object; c != nullptr; c = c->GetContext())
    if (c->IsDefaultObject() != 0) return true;
  return false;
}

CQNPersistenceUnit* UnitOf(CQNObject* object) { return dynamic_cast<CQNPersistenceUnit*>(object); }

// The records that make the stored object i into the new object c. The
// object transformation covers properties only: a changed name gets its
// "Name" record here unless the transformation made one.
void Transform(CQNObject* i, CQNObject* c, CQNUpdateScript* script) {
  i->TransformTo(c, nullptr, script);
  const char* a = i->GetName();
  const char* b = c->GetName();
  if (CString(a != nullptr ? a : "") == CString(b != nullptr ? b : "")) return;
  auto hasNameProp = [](CQNObject* o) {
    auto* text = static_cast<CQNTextPropHandler*>(o->GetTextPropHandler());
    if (text == nullptr) return false;
    for (int n = 0; n < text->GetTextPropCount(); ++n) {
      const char* name = text->GetTextPropName(n);
      if (name != nullptr && std::strcmp(name, "Name") == 0) return true;
    }
    return false;
  };
  if (!hasNameProp(i) && !hasNameProp(c))
    CQNObject::m_pClassFactory->CreateDoSetProperty(i, c, "Name", script);
}

// --- Pairing by identity ---

// Whether candidate c pairs with the pre-image object o, its verdict in `r`.
// A pair is made on identity alone: Compare with properties answers Changed
// only where identity answers Same, so asking for the properties here would
// decide no pair and only repeat the comparison the update-record pass makes
// for every pair (which then gives a modified pair its Changed).
bool Pairs(CQNObject* c, CQNObject* o, TVRCOMP& r) {
  r = c->Compare(o, 0);
  if (r == kTvrCompChanged || r == kTvrCompSame) r = c->PostCompareVerify(o, r);
  return r == kTvrCompChanged || r == kTvrCompSame;
}

// The first object of the pool, of the pre-image object's class and in the
// pool's order, that is not paired yet and pairs with it (its verdict in
// `r`); else null, `r` the verdict of the last unpaired candidate tried
// (Different when none was). The walk of every candidate.
CQNObject* WalkForPartner(CQNObject* o, CQNObject* pool, unsigned short order, TVRCOMP& r) {
  CQNObject* taken = nullptr;
  r = kTvrCompDifferent;
  ForEach(pool, order, static_cast<SHORT>(o->GetClass()), [&](CQNObject* c) {
    if (c->GetImage() != nullptr) return true;
    if (Pairs(c, o, r)) {
      taken = c;
      return false;
    }
    return true;
  });
  return taken;
}

// The candidates of one class in one pool, in the pool's order, indexed on
// what decides their identity comparison first (CQNObject::CompareIdentity
// for a candidate c against a pre-image object o): c is o; c's id is
// nonzero and o's; both have origin ids and they are equal; either lacks
// one (then contexts and the type's own rule decide). A candidate can
// compare Same only in one of these cases, so the candidates
// the index names for o, tried in pool order, hold every candidate the
// walk could take, in the walk's order: the first of them that pairs is
// the walk's choice.
class IdentityIndex {
 public:
  IdentityIndex(CQNObject* pool, unsigned short order, SHORT classId) {
    ForEach(pool, order, classId, [&](CQNObject* c) {
      Add(c);
      return true;
    });
    Seal();
  }
  // The candidates given in pool order.
  IdentityIndex(CQNObject* const* first, CQNObject* const* last) {
    m_Order.reserve(static_cast<std::size_t>(last - first));
    for (CQNObject* const* c = first; c != last; ++c) {
      if (last - c > static_cast<std::ptrdiff_t>(kAhead)) PrefetchWhole(c[kAhead]);
      if (last - c > static_cast<std::ptrdiff_t>(kAhead / 2)) PrefetchClient(c[kAhead / 2], 0);
      Add(*c);
    }
    Seal();
  }

  // As WalkForPartner, trying only the candidates the keys allow; `r` is
  // meaningful only when a partner is found.
  CQNObject* Partner(CQNObject* o, TVRCOMP& r) {
    r = kTvrCompDifferent;
    auto tryOne = [&](CQNObject* c) { return c->GetImage() == nullptr && Pairs(c, o, r); };
    if (m_WalkAll || o->IsOriginIdNull()) {
      for (CQNObject* c : m_Order)
        if (tryOne(c)) return c;
      return nullptr;
    }
    m_Picked.clear();
    if (o->GetId() != 0) Pick(m_ById, o->GetId());
    Pick(m_ByOrigin, OriginKey(o->GetOriginIdPtr()));
    Pick(m_At, reinterpret_cast<std::uintptr_t>(o));
    m_Picked.insert(m_Picked.end(), m_NoOrigin.begin(), m_NoOrigin.end());
    std::sort(m_Picked.begin(), m_Picked.end());
    m_Picked.erase(std::unique(m_Picked.begin(), m_Picked.end()), m_Picked.end());
    for (std::uint32_t at : m_Picked)
      if (tryOne(m_Order[at])) return m_Order[at];
    return nullptr;
  }

 private:
  struct OriginKey {
    explicit OriginKey(const BYTE* id) { std::memcpy(bytes.data(), id, kOriginIdBytes); }
    auto operator<=>(const OriginKey&) const = default;
    bool operator==(const OriginKey&) const = default;
    std::array<BYTE, kOriginIdBytes> bytes;
  };
  // Each key with the place of a candidate that has it, sorted by key and
  // then place: one block per key kind, whatever the number of candidates,
  // and a key's candidates in pool order side by side.
  template <typename Key>
  using Keys = std::vector<std::pair<Key, std::uint32_t>>;

  void Add(CQNObject* c) {
    const auto at = static_cast<std::uint32_t>(m_Order.size());
    m_Order.push_back(c);
    m_At.emplace_back(reinterpret_cast<std::uintptr_t>(c), at);
    if (!c->IdentityFollowsKeys()) m_WalkAll = true;
    if (c->GetId() != 0) m_ById.emplace_back(c->GetId(), at);
    if (c->IsOriginIdNull())
      m_NoOrigin.push_back(at);
    else
      m_ByOrigin.emplace_back(OriginKey(c->GetOriginIdPtr()), at);
  }
  void Seal() {
    std::sort(m_At.begin(), m_At.end());
    std::sort(m_ById.begin(), m_ById.end());
    std::sort(m_ByOrigin.begin(), m_ByOrigin.end());
  }
  // The places of the key's candidates, added to the picked ones.
  template <typename Key>
  void Pick(const Keys<Key>& keys, const Key& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key,
                               [](const auto& entry, const Key& k) { return entry.first < k; });
    for (; it != keys.end() && it->first == key; ++it) m_Picked.push_back(it->second);
  }

  std::vector<CQNObject*> m_Order;
  Keys<std::uintptr_t> m_At;
  Keys<DWORD> m_ById;
  Keys<OriginKey> m_ByOrigin;
  std::vector<std::uint32_t> m_NoOrigin;
  std::vector<std::uint32_t> m_Picked;
  bool m_WalkAll = false;
};

// The identity pairing of one build: each pre-image object, in the
// pre-image's order, takes its partner among the objects of its class in
// its context's image (or, when its context has none, in the whole
// post-image), then, failing that and after a decided difference, the
// first the class's match semantic accepts. The indexes are made on first
// use of a pool and class and serve the rest of the build: an object's
// keys change only once it is paired, and a paired object does not count as a candidate.
class IdentityPairing {
 public:
  // postObjects: the post-image's walk of every class (order 0x40).
  IdentityPairing(CQNObject* postImage, const std::vector<CQNObject*>& postObjects, int infoCopy)
      : m_pPostImage(postImage),
        m_PostObjects(postObjects),
        m_nInfoCopy(infoCopy),
        m_pSemantics(QNMatchSemanticRegistry::Instance()) {}

  void Pair(CQNObject* o) {
    o->SetImage(nullptr);
    CQNObject* context = o->GetContext();
    CQNObject* pool =
        context != nullptr && context->GetImage() != nullptr ? context->GetImage() : m_pPostImage;
    const unsigned short order = pool == m_pPostImage ? 0x40 : 0;
    const auto classId = static_cast<SHORT>(o->GetClass());
    TVRCOMP r = kTvrCompDifferent;
    CQNObject* taken = nullptr;
    // With a match semantic the verdict of the walk's last candidate
    // decides whether the semantic is asked: the walk gives it.
    // Asked once per class: the answer follows the class name alone.
    const bool semantic = HasSemantic(o);
    if (semantic)
      taken = WalkForPartner(o, pool, order, r);
    else
      taken = IndexOf(pool, order, classId).Partner(o, r);
    if (taken == nullptr && semantic && r == kTvrCompDifferent) {
      ForEach(pool, order, classId, [&](CQNObject* c) {
        if (!m_pSemantics->Test(o, c)) return true;
        taken = c;
        r = kTvrCompSame;
        return false;
      });
    }
    if (taken == nullptr) return;
    if (m_nInfoCopy == 0) taken->CopyAccessInfo(o);
    o->SetImage(taken);
    o->SetCompState(r);
    taken->SetCompState(r);
    ExchangeIdentity(o, taken);
  }

 private:
  struct PoolKey {
    CQNObject* pool;
    SHORT classId;
    bool operator==(const PoolKey&) const = default;
  };
  struct PoolHash {
    std::size_t operator()(const PoolKey& k) const {
      return std::hash<const void*>()(k.pool) * 31u + static_cast<std::size_t>(k.classId);
    }
  };
  bool HasSemantic(CQNObject* o) {
    if (m_pSemantics->IsEmpty()) return false;
    const auto classId = static_cast<unsigned short>(o->GetClass());
    auto it = m_HasSemantic.find(classId);
    if (it == m_HasSemantic.end())
      it = m_HasSemantic.emplace(classId, m_pSemantics->HasSemantics(CString(o->GetClassName())))
               .first;
    return it->second;
  }
  IdentityIndex& IndexOf(CQNObject* pool, unsigned short order, SHORT classId) {
    // Objects of one class and context come in runs: the last index asked
    // for is most often the next one.
    if (m_pLastIndex != nullptr && m_LastKey == PoolKey{pool, classId}) return *m_pLastIndex;
    IdentityIndex& index = FindOrMakeIndex(pool, order, classId);
    m_LastKey = PoolKey{pool, classId};
    m_pLastIndex = &index;
    return index;
  }
  IdentityIndex& FindOrMakeIndex(CQNObject* pool, unsigned short order, SHORT classId) {
    auto it = m_Indexes.find(PoolKey{pool, classId});
    if (it == m_Indexes.end()) {
      std::unique_ptr<IdentityIndex> made;
      if (const ByClass* split = SplitOf(pool); split != nullptr && classId > 0) {
        const auto [first, last] = split->Of(classId);
        made = std::make_unique<IdentityIndex>(first, last);
      } else {
        made = std::make_unique<IdentityIndex>(pool, order, classId);
      }
      it = m_Indexes.emplace(PoolKey{pool, classId}, std::move(made)).first;
    }
    return *it->second;
  }

  // A pool's objects of every class, ordered by class and within a class
  // in the walk's order.
  struct ByClass {
    std::vector<CQNObject*> objects;
    std::pair<CQNObject* const*, CQNObject* const*> Of(SHORT classId) const {
      const auto range = std::equal_range(objects.begin(), objects.end(), classId, ClassOrder{});
      return {objects.data() + (range.first - objects.begin()),
              objects.data() + (range.second - objects.begin())};
    }
  };
  struct ClassOrder {
    static SHORT Of(const CQNObject* o) { return static_cast<SHORT>(o->GetClass()); }
    static SHORT Of(SHORT classId) { return classId; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return Of(a) < Of(b);
    }
  };

  // The pool's objects split by class from one walk of every class; null
  // when that walk cannot stand for the walks of its classes. A plug-in
  // object's walk of one class is its walk of every class less the objects
  // of other classes, in the same order, so the split holds when the pool
  // and every object in it are plug-in objects (another kind of object may
  // walk its contents its own way). The post-image's walk is the build's
  // own; any other pool is walked here once, along the chains, as its
  // iterators would walk plug-in objects.
  const ByClass* SplitOf(CQNObject* pool) {
    auto found = m_Splits.find(pool);
    if (found == m_Splits.end()) {
      std::unique_ptr<ByClass> split;
      if (pm::repomodels::IsPluginObject(pool)) {
        split = std::make_unique<ByClass>();
        if (pool == m_pPostImage) {
          split->objects = m_PostObjects;
        } else if (!WalkPluginChains(pool, split->objects)) {
          split.reset();
        }
        if (split != nullptr)
          for (CQNObject* c : split->objects)
            if (!pm::repomodels::IsPluginObject(c)) {
              split.reset();
              break;
            }
        if (split != nullptr)
          std::stable_sort(split->objects.begin(), split->objects.end(), ClassOrder{});
      }
      found = m_Splits.emplace(pool, std::move(split)).first;
    }
    return found->second.get();
  }

  CQNObject* m_pPostImage;
  const std::vector<CQNObject*>& m_PostObjects;
  std::unordered_map<CQNObject*, std::unique_ptr<ByClass>> m_Splits;
  int m_nInfoCopy;
  QNMatchSemanticRegistry* m_pSemantics;
  std::unordered_map<unsigned short, bool> m_HasSemantic;
  std::unordered_map<PoolKey, std::unique_ptr<IdentityIndex>, PoolHash> m_Indexes;
  PoolKey m_LastKey{nullptr, 0};
  IdentityIndex* m_pLastIndex = nullptr;
};

TVRRC NoResolver() {
  pm::repocore::ReportString(kIdsNoResolver, kIdsNoResolver, kSeverityWarning);
  return 2;
}

}  // namespace

// --- The object's record chain ---

CQNUpdate* CQNObject::FindCreateDeleteUpdate(CQNUpdateScript*) {
  for (CQNUpdate* r = GetFirstUpdate(); r != nullptr; r = r->GetNextInObjectUpdateChain())
    if (IsCreateOrDelete(r)) return r;
  return nullptr;
}

CQNUpdate* CQNObject::FindUpdate(CQNUpdate* update) {
  for (CQNUpdate* r = GetFirstUpdate(); r != nullptr; r = r->GetNextInObjectUpdateChain())
    if (r->CompareOperation(update) == kTvrCompSame) return r;
  return nullptr;
}

CQNUpdate* CQNObject::FindPropUpdate(const char* propertyName) {
  if (propertyName == nullptr) return nullptr;
  for (CQNUpdate* r = GetFirstUpdate(); r != nullptr; r = r->GetNextInObjectUpdateChain()) {
    if (dynamic_cast<CQNDoSetProperty*>(r) == nullptr) continue;
    CString name;
    r->GetPropertyName(name);
    if (std::strcmp(name.c_str(), propertyName) == 0) return r;
  }
  return nullptr;
}

CQNUpdate* CQNObject::FindPropUpdate(unsigned short propertyId) {
  for (CQNUpdate* r = GetFirstUpdate(); r != nullptr; r = r->GetNextInObjectUpdateChain())
    if (dynamic_cast<CQNDoSetProperty*>(r) != nullptr && r->GetPropertyId() == propertyId) return r;
  return nullptr;
}

CQNUpdate* CQNObject::FindPhysPropUpdate(unsigned propertyId) {
  for (CQNUpdate* r = GetFirstUpdate(); r != nullptr; r = r->GetNextInObjectUpdateChain())
    if (dynamic_cast<CQNDoSetPhysicalProp*>(r) != nullptr && r->GetPropertyId() == propertyId)
      return r;
  return nullptr;
}

CQNUpdate* CQNObject::FindPhysPropUpdate(const char* propertyName) {
  if (propertyName == nullptr || m_pCurrentRepository == nullptr) return nullptr;
  const unsigned id = m_pCurrentRepository->GetPhysicalPropId(propertyName, -1);
  return id == 0 ? nullptr : FindPhysPropUpdate(id);
}

void CQNObject::FindAndLinkSequenceUpdates(CQNUpdate* update, CQNUpdateScript* script) {
  if (update == nullptr || script == nullptr || dynamic_cast<CQNDoSetProperty*>(update) == nullptr)
    return;
  CString name;
  update->GetPropertyName(name);
  if (name != "Sequence Number") return;
  auto sequenceOf = [](CQNObject* o) {
    auto* b = dynamic_cast<CQNBaseObject*>(o);
    return b != nullptr ? b->GetSequence() : -1;
  };
  CQNObject* self = GetImage() != nullptr ? GetImage() : this;
  const int own = sequenceOf(self);
  CQNObject* context = GetContext();
  if (context == nullptr) return;
  ForEach(context, 0x10, GetClass(), [&](CQNObject* x) {
    if (x == this) return true;
    CQNUpdate* del = nullptr;
    for (CQNUpdate* r = x->GetFirstUpdate(); r != nullptr; r = r->GetNextInObjectUpdateChain())
      if (r->GetOperation() == kTvrUpdateDelete) {
        del = r;
        break;
      }
    if (del == nullptr) return true;
    CQNObject* seen = x->GetImage() != nullptr ? x->GetImage() : x;
    if (sequenceOf(seen) <= own) script->LinkParentChild(del, update);
    return true;
  });
  if (context->GetImage() == nullptr) return;
  ForEach(context->GetImage(), 0x10, GetClass(), [&](CQNObject* x) {
    if (x == this || x == GetImage()) return true;
    CQNUpdate* r = x->FindCreateDeleteUpdate(script);
    if (r == nullptr) return true;
    if (sequenceOf(x) <= own) script->LinkParentChild(r, update);
    return false;
  });
}

CQNUpdate* CQNObject::CreateCreateOp(CQNUpdateScript*) { return new CQNDoCreate(this); }

void CQNObject::CopyAccessInfo(CQNObject* other) {
  if (other == nullptr || other == this) return;
  SetAccessMode(other->GetAccessMode());
  SetId(other->GetId());
  SetOriginId(other->GetOriginIdPtr());
  // The open bit carries a use of its own: it follows the other's state
  // through MarkOpen/MarkClosed, the other flags are copied.
  const WORD open = kQNFlagOpen;
  const WORD flags = static_cast<WORD>(other->GetObjectFlags() & ~open);
  if (other->IsOpen())
    MarkOpen(other->GetOpenFlags());
  else
    MarkClosed();
  SetObjectFlags(static_cast<WORD>(flags | (GetObjectFlags() & open)));
}

// --- Building ---

TVRRC CQNUpdateScript::Build(CQNObject* preImage, CQNObject* postImage, int noDeletes,
                             int historical, int resetNewIds, DWORD flags, int infoCopy) {
  Stage whole("CQNUpdateScript::Build()");
  m_pPreImage = preImage;
  m_pPostImage = postImage;
  m_bHistorical = historical;
  if (preImage == nullptr || postImage == nullptr) return 0;
  CQNPersistenceUnit* postUnit = UnitOf(postImage);

  if (postUnit != nullptr && postUnit->UsesHashRefs()) {
    // Path B: pairs by origin id.
    CQNRefResolver* resolver = postUnit->GetResolver();
    if (resolver == nullptr) return NoResolver();
    OriginMap byOrigin(resolver->GetObjectCount());
    const std::vector<CQNObject*> postObjects = ObjectsOf(resolver);
    {
      Stage s("CQNUpdateScript::Build() - building origin id maps");
      Stage t("Time to build maps");
      std::vector<Keyed> keyed;
      keyed.reserve(postObjects.size());
      Visit(postObjects, [&](CQNObject* o) {
        o->PrepareForDiff();
        if (!o->IsOriginIdNull()) keyed.push_back({o, HashOf(o->GetOriginIdPtr())});
      });
      for (std::size_t k = 0; k < keyed.size(); ++k) {
        if (k + kAhead < keyed.size()) byOrigin.Prefetch(keyed[k + kAhead].hash);
        byOrigin.Put(keyed[k].object, keyed[k].hash);
      }
    }
    CQNPersistenceUnit* preUnit = UnitOf(preImage);
    if (preUnit == nullptr || preUnit->GetResolver() == nullptr) return NoResolver();
    CQNRefResolver* preResolver = preUnit->GetResolver();
    const std::vector<CQNObject*> preObjects = ObjectsOf(preResolver);
    {
      Stage s("CQNUpdateScript::Build() - matching and comparing objects");
      // The pre-image objects' keys first (nothing below changes them),
      // so the map's slots can be asked for ahead of the lookups.
      std::vector<Keyed> keyed;
      keyed.reserve(preObjects.size());
      Visit(preObjects, [&](CQNObject* o) {
        keyed.push_back({o, o->IsOriginIdNull() ? 0 : HashOf(o->GetOriginIdPtr())});
      });
      for (std::size_t k = 0; k < keyed.size(); ++k) {
        if (k + kAhead < keyed.size()) {
          byOrigin.Prefetch(keyed[k + kAhead].hash);
          PrefetchWhole(keyed[k + kAhead].object);
        }
        // The slot asked for kAhead steps on has arrived by now: ask for the
        // object in it, the likely match (only a hint; Get decides).
        if (k + kAhead / 2 < keyed.size()) PrefetchWhole(byOrigin.Home(keyed[k + kAhead / 2].hash));
        CQNObject* o = keyed[k].object;
        CQNObject* m =
            o->IsOriginIdNull() ? nullptr : byOrigin.Get(o->GetOriginIdPtr(), keyed[k].hash);
        o->SetImage(m);
        if (m == nullptr) continue;
        const TVRCOMP r = m->Compare(o, 1);
        if (infoCopy == 0 && (r == kTvrCompChanged || r == kTvrCompSame)) m->CopyAccessInfo(o);
        m->SetCompState(r);
        o->SetCompState(r);
        ExchangeIdentity(o, m);
      }
    }
    {
      Stage s("CQNUpdateScript::Build() - applying merge options");
      ApplyMergeOptions();
    }
    bool submodeling = false;
    {
      Stage s("CQNUpdateScript::Build() - determining if submodeling");
      CQNObject* preOwn = preUnit->GetObjectA();
      CQNObject* postOwn = postUnit->GetObjectA();
      submodeling =
          (flags == 2 || flags == 3) && preOwn != nullptr && postOwn != nullptr &&
          std::memcmp(preOwn->GetOriginIdPtr(), postOwn->GetOriginIdPtr(), kOriginIdBytes) != 0 &&
          preUnit->IsFilteredBySubmodel(preOwn);
    }
    {
      Stage s("CQNUpdateScript::Build() - building creation records");
      const SHORT modelClass = submodeling ? QNClassNames::_ModelId() : 0;
      Visit(postObjects, [&](CQNObject* c) {
        if (c->GetImage() != nullptr) return;
        if (resetNewIds) c->SetId(0);
        if (submodeling &&
            ((modelClass != 0 && c->GetClass() == modelClass) || HasDefaultObjectOnChain(c)))
          return;
        MakeCreate(c, this, 0);
      });
    }
    {
      Stage s("CQNUpdateScript::Build() - building update records");
      // Both objects of each pair are compared: the object and, once it
      // has arrived, its image are asked for ahead.
      const std::size_t n = postObjects.size();
      for (std::size_t k = 0; k < n; ++k) {
        PrefetchPairs(postObjects, k);
        CQNObject* c = postObjects[k];
        CQNObject* i = c->GetImage();
        if (i != nullptr && i->IsModified(c)) Transform(i, c, this);
      }
    }
    {
      Stage s("CQNUpdateScript::Build() - building delete records");
      Visit(preObjects, [&](CQNObject* o) {
        if (o->GetImage() != nullptr || !WantsDelete(o, noDeletes)) return;
        if (submodeling && preUnit->IsFilteredBySubmodel(o)) return;
        CQNObject::m_pClassFactory->CreateDoDelete(o, this);
      });
    }
    {
      Stage s("CQNUpdateScript::Build() - filtering records");
      Filter();
    }
    Stage s("CQNUpdateScript::Build() - linking records");
    LinkUpdates();
    return 0;
  }

  // Path A: pairs by identity, class by class. Each image is walked once;
  // the passes below go over the objects in that walk's order (none of them
  // adds, removes or moves an object: they pair objects and make records).
  // An image of plug-in objects only is walked along its chains, as its
  // iterators would walk it; any other through its iterator.
  auto walk = [](CQNObject* image) {
    std::vector<CQNObject*> objects;
    if (pm::repomodels::IsPluginObject(image) && WalkPluginChains(image, objects)) return objects;
    objects.clear();
    ForEach(image, 0x40, 0, [&](CQNObject* o) {
      objects.push_back(o);
      return true;
    });
    return objects;
  };
  const std::vector<CQNObject*> postObjects = walk(postImage);
  for (CQNObject* c : postObjects) c->PrepareForDiff();
  const std::vector<CQNObject*> preObjects = walk(preImage);
  {
    Stage s("In CQNUpdateScript::Build(), starting identity matching");
    IdentityPairing pairing(postImage, postObjects, infoCopy);
    // Each pre-image object is asked for ahead of its pairing.
    for (std::size_t k = 0; k < preObjects.size(); ++k) {
      PrefetchOne(preObjects, k);
      pairing.Pair(preObjects[k]);
    }
  }
  ApplyMergeOptions();
  {
    Stage s("In CQNUpdateScript::Build(), handling new objects");
    for (CQNObject* c : postObjects)
      if (c->GetImage() == nullptr && !c->IsIncompleteForCreate()) MakeCreate(c, this, resetNewIds);
  }
  {
    Stage s("In CQNUpdateScript::Build(), handling deleted objects");
    for (CQNObject* o : preObjects)
      if (o->GetImage() == nullptr && WantsDelete(o, noDeletes))
        CQNObject::m_pClassFactory->CreateDoDelete(o, this);
  }
  {
    Stage s("In CQNUpdateScript::Build(), handling updated objects");
    if (preImage->Compare(postImage, 1) == kTvrCompChanged) Transform(preImage, postImage, this);
    // The one property comparison of each pair: it makes the records and
    // gives the pair its Changed (the pairing left Same). Both objects of
    // each pair are asked for ahead, as in the pairing by origin id.
    const std::size_t n = postObjects.size();
    for (std::size_t k = 0; k < n; ++k) {
      PrefetchPairs(postObjects, k);
      CQNObject* c = postObjects[k];
      CQNObject* i = c->GetImage();
      if (i == nullptr || !i->IsModified(c)) continue;
      i->SetCompState(kTvrCompChanged);
      c->SetCompState(kTvrCompChanged);
      Transform(i, c, this);
    }
  }
  Filter();
  Stage s("In CQNUpdateScript::Build(), linking updates");
  LinkUpdates();
  return 0;
}
