// Objects already in memory found by class and id, master id or name
// inside a context (null: the current repository), through the context's
// chain of the class or an iterator over it.
#include <cstring>

#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

using pm::repocore::ReportString;

namespace {

constexpr UINT kIdsObjectFromIdMissing = 21065;
constexpr UINT kIdsObjectFromNameMissing = 21067;

// The result is still null when there is no current repository either, so each caller tests it.
CQNObject* ContextOrCurrent(CQNObject* context) {
  return context != nullptr ? context : CQNObject::m_pCurrentRepository;
}

// The name is resolved by the current repository even when the caller gave another context. A null
// name and a missing repository both give 0; callers that must tell them apart look at the name
// itself.
SHORT ClassIdOf(const char* className) {
  if (className == nullptr) return 0;
  CQNRepository* repository = CQNObject::m_pCurrentRepository;
  return repository != nullptr ? static_cast<SHORT>(repository->GetClassId(className)) : 0;
}

// The first object of the class's chain (given) or of the walk (class 0)
// that matches.
template <typename Match>
DWORD FirstMatch(CQNObject* context, SHORT classId, bool byChain, unsigned short order,
                 Match match) {
  // The chain branch does not check each object's class: it relies on the anchor belonging to the
  // class asked for. In both branches the first match wins, and 0 means none.
  if (byChain) {
    CQNObject** anchor = context->GetContextChainAnchor(classId);
    if (anchor == nullptr) return 0;
    for (CQNObject* o = *anchor; o != nullptr; o = o->GetNextInContext()) {
      if (match(o)) return o->GetHandle();
    }
    return 0;
  }
  CQNIterator* it = context->GetIterator(order, -1);
  DWORD found = 0;
  for (CQNObject* o = pm::repocore::IteratorFirst(it, 0); o != nullptr;
       o = pm::repocore::IteratorNext(it)) {
    if (match(o)) {
      // Breaks instead of returning, so that the iterator is destroyed below.
      found = o->GetHandle();
      break;
    }
  }
  pm::repocore::DestroyIterator(it);
  return found;
}

// Collects handles in walk order. A null name accepts every object of the walk, unnamed ones
// included; with a name, objects without one are passed over.
std::vector<DWORD> AllMatches(CQNObject* context, SHORT classId, const char* name) {
  std::vector<DWORD> out;
  CQNIterator* it = context->GetIterator(0, -1);
  for (CQNObject* o = pm::repocore::IteratorFirst(it, classId); o != nullptr;
       o = pm::repocore::IteratorNext(it)) {
    const char* n = name != nullptr ? o->GetName() : nullptr;
    if (name == nullptr || (n != nullptr && std::strcmp(n, name) == 0)) {
      out.push_back(o->GetHandle());
    }
  }
  pm::repocore::DestroyIterator(it);
  return out;
}

}  // namespace

// Without any context this returns 0 silently, whereas ObjectFromId reports an error for the same
// case.
DWORD CQNObject::FindObject(SHORT classId, DWORD id, CQNObject* context) {
  CQNObject* c = ContextOrCurrent(context);
  if (c == nullptr) return 0;
  return FirstMatch(c, classId, classId != 0, 0x20,
                    [id](CQNObject* o) { return o->GetId() == id; });
}

DWORD CQNObject::FindObject(unsigned short classId, DWORD id, DWORD contextHandle) {
  CQNObject* context = contextHandle != 0 ? Deref(contextHandle, 0xFFFF) : nullptr;
  // A handle that does not resolve means not found. It must not reach the call below as null,
  // which would search the current repository instead.
  if (contextHandle != 0 && context == nullptr) return 0;
  // The cast turns 65535 into -1, the class id of lists.
  return FindObject(static_cast<SHORT>(classId), id, context);
}

// Objects that share a master id are not told apart: the first one reached is returned.
DWORD CQNObject::FindMasterObject(SHORT classId, DWORD masterId, CQNObject* context) {
  CQNObject* c = ContextOrCurrent(context);
  if (c == nullptr) return 0;
  return FirstMatch(c, classId, classId != 0, 0x20,
                    [masterId](CQNObject* o) { return o->GetMasterId() == masterId; });
}

DWORD CQNObject::ObjectFromId(const char* className, DWORD id, CQNObject* context) {
  CQNObject* c = ContextOrCurrent(context);
  if (c == nullptr) {
    ReportString(kIdsObjectFromIdMissing, 2, kSeverityError);
    return 0;
  }
  const SHORT classId = ClassIdOf(className);
  if (className != nullptr && classId == 0) return 0;  // an unknown class: not found
  return FirstMatch(c, classId, className != nullptr, 0x20,
                    [id](CQNObject* o) { return o->GetId() == id; });
}

DWORD CQNObject::ObjectFromName(const char* className, const char* name, CQNObject* context) {
  // A null name is answered before the context is looked at, so it raises no message.
  if (name == nullptr) return 0;
  CQNObject* c = ContextOrCurrent(context);
  if (c == nullptr) {
    ReportString(kIdsObjectFromNameMissing, 2, kSeverityError);
    return 0;
  }
  const SHORT classId = ClassIdOf(className);
  if (className != nullptr && classId == 0) return 0;
  return FirstMatch(c, classId, className != nullptr, 0, [name](CQNObject* o) {
    const char* n = o->GetName();
    return n != nullptr && std::strcmp(n, name) == 0;
  });
}

DWORD CQNObject::ObjectFromIdOrName(const char* className, DWORD id, const char* name,
                                    CQNObject* context) {
  // A non-zero id decides alone: if it is not found, the name is not tried. The name counts only
  // when the id is 0.
  return id != 0 ? ObjectFromId(className, id, context) : ObjectFromName(className, name, context);
}

std::vector<DWORD> CQNObject::ObjectsFromName(const char* className, const char* name,
                                              CQNObject* context) {
  if (name == nullptr) return {};
  CQNObject* c = ContextOrCurrent(context);
  if (c == nullptr) {
    ReportString(kIdsObjectFromNameMissing, 2, kSeverityError);
    return {};
  }
  const SHORT classId = ClassIdOf(className);
  if (className != nullptr && classId == 0) return {};
  // Uses the iterator even when a class is named, where ObjectFromName follows the class's chain,
  // and returns all matches instead of the first.
  return AllMatches(c, classId, name);
}

std::vector<DWORD> CQNObject::ObjectsFromClassId(DWORD classId, CQNObject* context) {
  CQNObject* c = ContextOrCurrent(context);
  if (c == nullptr) return {};
  return AllMatches(c, static_cast<SHORT>(classId), nullptr);
}

std::vector<DWORD> CQNObject::ObjectsFromClassName(const char* className, CQNObject* context) {
  // Going through WORD keeps a negative class id from widening to 32 bits: -1 is passed as 65535
  // and becomes -1 again in ObjectsFromClassId.
  return ObjectsFromClassId(static_cast<DWORD>(static_cast<WORD>(ClassIdOf(className))), context);
}
