// Operations between two update scripts: pairing conflicting records,
// deciding which side of a pair is cancelled, the converse script of a
// two-way comparison, the side-by-side review, undo marks, moving deletes,
// the merge options of a two-way merge and the refusal toggle callbacks.
// Also the object operations that cut pairs apart and make names unique.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "repository/repocore/class_names.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/sys_row_maps.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

constexpr UINT kIdsAlreadyOpen = 21239;
constexpr UINT kIdsSnapshot = 21240;
constexpr UINT kIdsLockedByUser = 21241;

// A status-line progress message "%<percent>".
void Progress(long percent) { CMessage progress("%%%d", 0, kSeverityInfo, percent); }

long Step(int n) { return std::max(1, n / 20); }

template <typename Fn>
void ForEachIn(CQNObject* owner, unsigned short order, SHORT classId, Fn fn) {
  if (owner == nullptr) return;
  CQNIterator* it = owner->GetIterator(order, -1);
  for (CQNObject* o = pm::repocore::IteratorFirst(it, classId); o != nullptr;
       o = pm::repocore::IteratorNext(it))
    fn(o);
  pm::repocore::DestroyIterator(it);
}

// Every record of a downward walk from the record (the record first).
std::vector<CQNUpdate*> Below(CQNUpdate* start) {
  std::vector<CQNUpdate*> out;
  CQNUpdateMigrator* migrator = pm::repomodels::NewMigrator();
  migrator->StartAt(start, kMigrateToChildren, nullptr);
  while (CQNUpdate* r = migrator->GetNext())
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  delete migrator;
  return out;
}

// The physical properties of a and b compared, leaving out those the
// program keeps up itself (a diagram's number, which a deletion elsewhere
// renumbers).
TVRCOMP SameButBookkeeping(CQNObject* a, CQNObject* b) {
  auto walk = [](CQNObject* from, CQNObject* against, bool compareValues) {
    std::unique_ptr<CQNPhysPropIter> it(from->GetPropertyIterator());
    if (it == nullptr) return false;
    while (it->Advance()) {
      const std::unique_ptr<CQNProperty> value(it->GetValue());
      auto* p = dynamic_cast<CQNPhysicalProperty*>(value.get());
      if (p == nullptr ||
          pm::repomodels::IsBookkeepingProperty(
              CQNObject::GetPropertyName(static_cast<unsigned short>(p->GetPropId())).c_str()))
        continue;
      std::unique_ptr<CQNPhysicalProperty> q(against->FindProperty(p->GetPropId()));
      if (q != nullptr ? compareValues && p->CompareValue(q.get()) != 0 : p->IsNull() == 0)
        return false;
    }
    return true;
  };
  return walk(a, b, true) && walk(b, a, false) ? kTvrCompSame : kTvrCompDifferent;
}

// A create of this client's that only restores its stale copy of an object
// the other side deleted: the copy is the object as it was before the
// deletion, but for values the program keeps up itself.
bool RestoresTheDeleted(CQNUpdate* r, CQNUpdateScript* other) {
  CQNUpdate* partner = r->GetConverse();
  if (other == nullptr || other->IsHistorical() == 0 || partner == nullptr ||
      r->GetUpdateClass() != CQNRepository::m_nDoCreate ||
      partner->GetUpdateClass() != CQNRepository::m_nDoDelete)
    return false;
  CQNObject* object = r->GetObjectA();
  CQNObject* before = partner->GetObjectA();
  if (object == nullptr || before == nullptr) return false;
  CQNObject* mine = object->GetImage() != nullptr ? object->GetImage() : object;
  return mine->CompareIdentity(before) == kTvrCompSame &&
         pm::repomodels::IsModifiedBy(mine, before, SameButBookkeeping) == 0;
}

bool IsCreateOrDelete(CQNUpdate* r) {
  const TVRUPDATE op = r->GetOperation();
  return op == kTvrUpdateCreate || op == kTvrUpdateDelete;
}

void RefuseToggle(UINT text, void* script, bool withLocker) {
  auto* s = static_cast<CQNUpdateScript*>(script);
  CQNObject* image = s != nullptr ? s->GetPostImage() : nullptr;
  const char* className = image != nullptr ? image->GetClassName() : "";
  const char* name = image != nullptr && image->GetName() != nullptr ? image->GetName() : "";
  if (withLocker) {
    char locker[256] = "";
    if (image != nullptr) image->LockedBy(locker);
    pm::repocore::ReportString(text, text, kSeverityError, className, name, locker);
  } else {
    pm::repocore::ReportString(text, text, kSeverityError, className, name);
  }
}

}  // namespace

// A property record of this client that sets the value its partner, the
// other side's record of the same property, started from: it only puts
// back what the other side changed, even where another value of the object
// differs (a diagram's current-diagram mark, which each client keeps up
// itself).
bool pm::repomodels::PutsBackItsValue(CQNUpdate* r, CQNUpdateScript* other) {
  CQNUpdate* partner = r->GetConverse();
  if (other == nullptr || other->IsHistorical() == 0 || partner == nullptr) return false;
  // A record without a value to set clears the property.
  CQNObject* mine = r->GetTo();
  CQNObject* before = partner->GetObjectA();
  if (before == nullptr) return false;
  // A rename that gives the object back the name the other side renamed it
  // from (the client rewrote an object it changed otherwise, a box's
  // activity whose box it deleted).
  const unsigned short rename = CQNRepository::m_nDoSetProperty;
  if (r->GetUpdateClass() == rename && partner->GetUpdateClass() == rename) {
    if (mine == nullptr) return false;
    const char* set = mine->GetName();
    const char* was = before->GetName();
    return std::string(set != nullptr ? set : "") == std::string(was != nullptr ? was : "");
  }
  const unsigned short kind = CQNRepository::m_nDoSetPhysicalProp;
  if (r->GetUpdateClass() != kind || partner->GetUpdateClass() != kind ||
      r->GetPropertyId() != partner->GetPropertyId())
    return false;
  // A clear puts back a value the other side set where there was none (a
  // link a run made on an object the client's copy never had linked).
  std::unique_ptr<CQNPhysicalProperty> set(mine != nullptr ? mine->FindProperty(r->GetPropertyId())
                                                           : nullptr);
  std::unique_ptr<CQNPhysicalProperty> was(before->FindProperty(partner->GetPropertyId()));
  if (set == nullptr || was == nullptr)
    return (set == nullptr || set->IsNull() != 0) && (was == nullptr || was->IsNull() != 0);
  return set->CompareValue(was.get()) == 0;
}

// --- Pairs ---

bool CQNUpdateScript::m_bConflictsFound = false;

void CQNUpdateScript::FindConflicts(CQNUpdateScript* other) {
  if (other == nullptr) return;
  for (POSITION p = GetHeadPosition(); p != nullptr;) GetNext(p)->m_pConverse = nullptr;
  for (POSITION p = other->GetHeadPosition(); p != nullptr;)
    other->GetNext(p)->m_pConverse = nullptr;
  // A record the save keeps up itself (a diagram's revision) does not count as a change
  // of the user's: it pairs only with the other side's record of the same
  // property, never with a change of the user's (a pair tells the undo
  // marks that it only puts a value back; Reconcile cancels neither side).
  std::vector<CQNUpdate*> theirs, theirBookkeeping;
  theirs.reserve(static_cast<std::size_t>(other->GetCount()));
  for (POSITION q = other->GetHeadPosition(); q != nullptr;) {
    CQNUpdate* v = other->GetNext(q);
    (v->IsBookkeeping() ? theirBookkeeping : theirs).push_back(v);
  }
  const int n = GetCount();
  const long step = Step(n);
  int done = 0;
  for (POSITION p = GetHeadPosition(); p != nullptr;) {
    CQNUpdate* u = GetNext(p);
    ++done;
    if (done % step == 0) Progress(static_cast<long>(done) * 50 / n);
    const bool bookkeeping = u->IsBookkeeping();
    for (CQNUpdate* v : bookkeeping ? theirBookkeeping : theirs) {
      if (bookkeeping && v->GetPropertyId() != u->GetPropertyId()) continue;
      if (u->ConflictsWith(v) != kTvrCompSame) continue;
      // Both point at each other; a later record of this script conflicting
      // with v takes v's pointer, the earlier one keeps pointing at v.
      u->m_pConverse = v;
      v->m_pConverse = u;
      if (!bookkeeping) m_bConflictsFound = true;
      break;
    }
  }
  // A creation on one side that refers to an object the other side deleted
  // or moved (an arrow drawn into a box they deleted or moved, a box on a
  // page they deleted) stands against that change: stored beside it, it
  // would refer to nothing or end where the box no longer is.
  if (m_bHistorical || other->IsHistorical() == 0) return;
  std::vector<CQNUpdate*> mine;
  for (POSITION p = GetHeadPosition(); p != nullptr;) mine.push_back(GetNext(p));
  bool paired = PairCreationsWithChanges(mine, theirs, false);
  paired = PairCreationsWithChanges(theirs, mine, true) || paired;
  if (paired) m_bConflictsFound = true;
}

namespace {

// Whether the record deletes its object or moves it (a box's place).
bool DeletesOrMoves(CQNUpdate* r) {
  if (r->GetObjectA() == nullptr || r->IsBookkeeping()) return false;
  if (r->GetOperation() == kTvrUpdateDelete) return true;
  return r->GetUpdateClass() == CQNRepository::m_nDoSetPhysicalProp &&
         CQNObject::GetPropertyName(static_cast<unsigned short>(r->GetPropertyId())) ==
             "XVBoxCoordinates";
}

// The objects the record's object refers to, on either side of the record.
std::vector<CQNObject*> TargetsOf(CQNUpdate* r) {
  std::vector<CQNObject*> targets;
  for (CQNObject* o : {r->GetObjectA(), r->GetTo()}) {
    if (o == nullptr) continue;
    for (CQNObject* t : pm::repomodels::ReferencedObjects(o)) targets.push_back(t);
    if (o->GetImage() != nullptr)
      for (CQNObject* t : pm::repomodels::ReferencedObjects(o->GetImage())) targets.push_back(t);
  }
  return targets;
}

}  // namespace

// Pairs each creation among `creations` (with no pair yet) with a deletion
// or move among `changes` of an object it refers to. `changesFirst`: the
// pair is told from the change's side (the client's record is the change).
bool CQNUpdateScript::PairCreationsWithChanges(const std::vector<CQNUpdate*>& creations,
                                               const std::vector<CQNUpdate*>& changes,
                                               bool changesFirst) {
  // The changes by their object's repository id and origin (what the
  // identity of two copies of one object rests on); those with neither are
  // compared one by one.
  std::unordered_map<DWORD, std::vector<CQNUpdate*>> byId;
  std::unordered_map<std::string, std::vector<CQNUpdate*>> byOrigin;
  std::vector<CQNUpdate*> unkeyed;
  for (CQNUpdate* c : changes) {
    if (!DeletesOrMoves(c) || (changesFirst && c->GetConverse() != nullptr)) continue;
    CQNObject* o = c->GetObjectA();
    bool keyed = false;
    if (o->GetId() != 0) byId[o->GetId()].push_back(c), keyed = true;
    if (!o->IsOriginIdNull())
      byOrigin[std::string(reinterpret_cast<const char*>(o->GetOriginIdPtr()), 20)].push_back(c),
          keyed = true;
    if (!keyed) unkeyed.push_back(c);
  }
  if (byId.empty() && byOrigin.empty() && unkeyed.empty()) return false;
  auto changeOf = [&](CQNObject* t) -> CQNUpdate* {
    std::vector<const std::vector<CQNUpdate*>*> candidates = {&unkeyed};
    if (t->GetId() != 0)
      if (const auto it = byId.find(t->GetId()); it != byId.end())
        candidates.push_back(&it->second);
    if (!t->IsOriginIdNull())
      if (const auto it =
              byOrigin.find(std::string(reinterpret_cast<const char*>(t->GetOriginIdPtr()), 20));
          it != byOrigin.end())
        candidates.push_back(&it->second);
    for (const auto* list : candidates)
      for (CQNUpdate* d : *list)
        if ((!changesFirst || d->GetConverse() == nullptr) &&
            t->CompareIdentity(d->GetObjectA()) == kTvrCompSame)
          return d;
    return nullptr;
  };
  bool paired = false;
  for (CQNUpdate* u : creations) {
    if (u->GetOperation() != kTvrUpdateCreate || (!changesFirst && u->GetConverse() != nullptr))
      continue;
    CQNUpdate* against = nullptr;
    for (CQNObject* t : TargetsOf(u))
      if ((against = changeOf(t)) != nullptr) break;
    if (against == nullptr) continue;
    CQNUpdate* client = changesFirst ? against : u;
    CQNUpdate* theirs = changesFirst ? u : against;
    client->m_pConverse = theirs;
    if (theirs->m_pConverse == nullptr) theirs->m_pConverse = client;
    paired = true;
  }
  return paired;
}

void CQNUpdateScript::ResolveConflict(CQNUpdateScript*, CQNUpdate* a, CQNUpdate* b, bool prefer) {
  if (a == nullptr || b == nullptr) return;
  CQNUpdate* first = prefer ? b : a;
  CQNUpdate* second = prefer ? a : b;
  if (first->CanBeCancelled())
    first->AutoCancel();
  else if (second->CanBeCancelled())
    second->AutoCancel();
}

void CQNUpdateScript::Reconcile(CQNUpdateScript* other) {
  for (POSITION p = GetHeadPosition(); p != nullptr;) GetNext(p)->ClearStatusBits(kUpdAutoCancel);
  if (other != nullptr)
    for (POSITION p = other->GetHeadPosition(); p != nullptr;)
      other->GetNext(p)->ClearStatusBits(kUpdAutoCancel);
  const bool prefer = m_eToggleConstraints != kNoToggleConstraint;
  for (POSITION p = GetHeadPosition(); p != nullptr;) {
    CQNUpdate* u = GetNext(p);
    CQNUpdate* partner = u->GetConverse();
    if (partner == nullptr) continue;
    // A value the program keeps up itself stands against nothing, but this
    // client stores it only where it made it differ from the version it
    // started from: one that only puts that version's value back over the
    // other side's stored one is cancelled, and the merged model takes the
    // other side's. One that changes of the client's wait for (a page's
    // revision above the page's records) stays: the save raises it.
    if (u->IsBookkeeping()) {
      const auto children = u->Children();
      const bool waitedFor = std::any_of(children.begin(), children.end(),
                                         [](CQNUpdate* c) { return !c->IsBookkeeping(); });
      if (!m_bHistorical && !waitedFor && pm::repomodels::PutsBackItsValue(u, other) &&
          u->CanBeCancelled())
        u->AutoCancel();
      continue;
    }
    // A value of the client's that only puts back what the other side
    // changed it from does not count as a change of the client's (the client rewrote an
    // object it changed otherwise): it stands against nothing and gives way
    // to the other side's (a client that prefers its own side decides
    // itself).
    if (m_bHistorical) {
      if (!prefer && !partner->IsBookkeeping() && pm::repomodels::PutsBackItsValue(partner, this))
        continue;
      ResolveConflict(other, partner, u, prefer);
    } else {
      if (!prefer && pm::repomodels::PutsBackItsValue(u, other)) {
        if (u->CanBeCancelled()) u->AutoCancel();
        continue;
      }
      ResolveConflict(other, u, partner, prefer);
    }
  }
}

void CQNUpdateScript::ForceServerCancel(CQNUpdateScript*) {
  for (POSITION p = GetHeadPosition(); p != nullptr;) {
    CQNUpdate* u = GetNext(p);
    CQNUpdate* partner = u->GetConverse();
    if (partner != nullptr && !u->IsCancelled() && !partner->IsCancelled() &&
        partner->CanBeCancelled())
      partner->SetStatusBits(kUpdAutoCancel);
  }
}

void CQNUpdateScript::ReverseReconciler() {
  CQNUpdateMigrator* migrator = pm::repomodels::NewMigrator();
  CQNDescentUpdateToggleInspector inspector;
  std::vector<CQNUpdate*> starts;
  for (POSITION p = GetHeadPosition(); p != nullptr;) {
    CQNUpdate* r = GetNext(p);
    if (r->GetParentCount() == 0 && (r->GetStatus() & kUpdAutoCancel) != 0) starts.push_back(r);
  }
  for (CQNUpdate* start : starts) {
    migrator->StartAt(start, kMigrateToChildren, &inspector);
    std::vector<CQNUpdate*> marked;
    while (CQNUpdate* r = migrator->GetNext())
      if ((r->GetStatus() & kUpdAutoCancel) != 0) marked.push_back(r);
    for (CQNUpdate* r : marked) {
      r->UserRetain();
      if (r->GetConverse() != nullptr) r->GetConverse()->UserCancel();
    }
  }
  delete migrator;
}

void CQNUpdateScript::CancelUnmergeableUpdates() {
  for (POSITION p = GetHeadPosition(); p != nullptr;) {
    CQNUpdate* r = GetNext(p);
    if (r->IsCancelled() || r->GetConverse() != nullptr || r->GetObjectA() == nullptr) continue;
    if (r->GetObjectA()->UpdateIsUnmergeable(r)) PermissionCancel(r);
  }
}

void CQNUpdateScript::Build2WayConflicts(CQNUpdateScript* other) {
  if (other == nullptr) return;
  m_pPreImage = other->GetPreImage();
  m_pPostImage = other->GetPostImage();
  m_bHistorical = 1;
  m_bFacts = 1;
  m_b2WayConflicts = 1;
  for (POSITION p = other->GetHeadPosition(); p != nullptr;) {
    CQNUpdate* u = other->GetNext(p);
    CQNUpdate* c = u->AllocateConverse();
    if (c == nullptr) continue;
    Insert(c);
    u->m_pConverse = c;
    c->m_pConverse = u;
  }
  LinkUpdates();
  for (POSITION p = other->GetHeadPosition(); p != nullptr;) {
    CQNUpdate* u = other->GetNext(p);
    if (u->GetConverse() != nullptr) ResolveConflict(other, u, u->GetConverse(), false);
  }
}

void CQNUpdateScript::MakeParallel(CQNUpdateScript* other, CPtrList* displays,
                                   CPtrList* otherDisplays) {
  const int n = GetCount();
  const long step = Step(n);
  int done = 0;
  for (POSITION p = GetHeadPosition(); p != nullptr;) {
    CQNUpdate* u = GetNext(p);
    ++done;
    if (done % step == 0) Progress(50 + static_cast<long>(done) * 50 / std::max(1, n));
    CQNUpdateDisplay* match = nullptr;
    if (u->GetConverse() == nullptr && !IsCreateOrDelete(u)) {
      if (otherDisplays == nullptr || u->IsBookkeeping()) continue;
      for (POSITION q = otherDisplays->GetHeadPosition(); q != nullptr;) {
        auto* d = static_cast<CQNUpdateDisplay*>(otherDisplays->GetNext(q));
        CQNUpdate* second = d->GetInternalUpdate();
        if (d->GetPropA(kColConverse) != 0 || second == nullptr || second->IsBookkeeping())
          continue;
        if (u->ConflictsWith(second) != kTvrCompSame) continue;
        match = d;
        // The record pairs with the line's record; the nested line's
        // describing record points back at it.
        u->m_pConverse = d->GetUpdate();
        second->m_pConverse = u;
        if (!u->IsCancelled()) u->AutoCancel();
        break;
      }
      if (match == nullptr) continue;
    } else if (u->GetConverse() == nullptr) {
      continue;
    }
    CQNUpdateDisplay* mine = u->GetDisplay();
    CQNUpdateDisplay* theirs =
        match != nullptr ? match
                         : (u->GetConverse() != nullptr ? u->GetConverse()->GetDisplay() : nullptr);
    if (mine == nullptr) continue;
    if (theirs != nullptr && displays != nullptr &&
        CQNUpdateScript::FindInDisplay(displays, kColConverse, theirs->GetHandle()) != nullptr)
      continue;
    mine->SetConverseDisplay(theirs);
    if (theirs != nullptr) theirs->SetConverseDisplay(mine);
  }
  Progress(0);
  DefaultToggleCallback(displays, this, otherDisplays, other);
}

// --- Undo marks ---

void CQNUpdateScript::MarkUndos(CQNUpdateScript* other) {
  if (m_bHistorical) return;
  // A record waits for a bookkeeping parent (its diagram's revision) but
  // does not depend on it: such a parent does not make it a nested change.
  auto dependsOnNoParent = [](CQNUpdate* u) {
    for (CQNUpdate* parent : u->Parents())
      if (!parent->IsBookkeeping()) return false;
    return true;
  };
  for (POSITION p = GetTailPosition(); p != nullptr;) {
    CQNUpdate* u = GetPrev(p);
    if (u->GetConverse() == nullptr || !u->IsCancelled() || u->IsBookkeeping() ||
        !dependsOnNoParent(u))
      continue;
    bool undo = true;
    if (u->GetOperation() == kTvrUpdateDelete) {
      undo = u->IsUndo(other) != 0;
    } else {
      for (CQNUpdate* r : Below(u))
        if (!r->IsUndo(other) && !pm::repomodels::PutsBackItsValue(r, other) &&
            !RestoresTheDeleted(r, other)) {
          undo = false;
          break;
        }
    }
    if (undo)
      for (CQNUpdate* r : Below(u)) r->SetStatusBits(kUpdKilled);
  }
  // A bookkeeping record that only puts the other side's value back goes
  // with the changes that wait for it, once they all are undos.
  for (POSITION p = GetTailPosition(); p != nullptr;) {
    CQNUpdate* u = GetPrev(p);
    if (u->GetConverse() == nullptr || !u->IsBookkeeping() || u->GetParentCount() != 0 ||
        (!u->IsUndo(other) && !pm::repomodels::PutsBackItsValue(u, other)))
      continue;
    bool all = true;
    for (CQNUpdate* child : u->Children())
      if ((child->GetStatus() & kUpdKilled) == 0) all = false;
    if (all) u->SetStatusBits(kUpdKilled);
  }
  for (POSITION p = GetTailPosition(); p != nullptr;) {
    CQNUpdate* r = GetPrev(p);
    if ((r->GetStatus() & kUpdKilled) == 0) continue;
    int parents = 0;
    bool all = true;
    for (CQNUpdate* parent : r->Parents()) {
      if (parent->IsBookkeeping()) continue;
      ++parents;
      if ((parent->GetStatus() & kUpdKilled) == 0) all = false;
    }
    if (parents > 1 && !all)
      for (CQNUpdate* below : Below(r)) below->ClearStatusBits(kUpdKilled);
  }
}

void CQNUpdateScript::RemoveUndos(CQNUpdateScript* other) {
  if (m_bHistorical) return;
  MarkUndos(other);
  for (POSITION p = GetTailPosition(); p != nullptr;) {
    POSITION here = p;
    CQNUpdate* r = GetPrev(p);
    if ((r->GetStatus() & kUpdKilled) != 0) Discard(here);
  }
}

void CQNUpdateScript::MoveDeletes(CQNUpdateScript* other) {
  if (other == nullptr || other == this) return;
  const SHORT library = CQNRepository::m_nLibraryClass;
  std::vector<CQNUpdate*> moved;
  for (POSITION p = other->GetTailPosition(); p != nullptr;) {
    POSITION here = p;
    CQNUpdate* r = other->GetPrev(p);
    CQNObject* o = r->GetObjectA();
    if (r->GetOperation() != kTvrUpdateDelete || o == nullptr || o->GetContext() == nullptr ||
        o->GetContext()->GetClass() != library)
      continue;
    other->RemoveAt(here);
    moved.push_back(r);
  }
  // Walked from the tail: adding each at the head keeps their order.
  for (CQNUpdate* r : moved) AddHead(r);
}

// --- Merge options ---

void CQN2WayMergeScript::ApplyMergeOptions() {
  CQNObject* post = GetPostImage();
  std::vector<CQNObject*> objects;
  ForEachIn(post, 0, 0, [&](CQNObject* o) { objects.push_back(o); });
  for (CQNObject* o : objects) {
    o->SetUnmatchedImage(nullptr);
    o->SetAppliedMergeOption(0);
  }
  for (CQNObject* o : objects) {
    if (o->GetImage() == nullptr) continue;
    const auto option = static_cast<WORD>(o->GetCurrentMergeOption());
    if (option == CQNRepository::m_nRename) {
      o->Rename();
      o->Unmatch(option);
    } else if (option == CQNRepository::m_nIgnore) {
      o->Unmatch(option);
    } else {
      o->SetAppliedMergeOption(CQNRepository::m_nLink);
    }
  }
}

unsigned short CQNRepository::GetMergeOptionId(const char* name) {
  const int names = OptionalColumn(m_hMergeOptions, "MergeOptionName");
  const int ids = OptionalColumn(m_hMergeOptions, "MergeOptionId");
  if (names < 0 || ids < 0 || name == nullptr) return 0;
  const HRTMROW row = rtm_find_row(m_hMergeOptions, names, RtmValue::Text(name));
  return row != 0 ? static_cast<unsigned short>(rtm_row_val(ids, row).AsLong()) : 0;
}

const char* CQNRepository::GetMergeOptionName(unsigned short id) {
  const int names = OptionalColumn(m_hMergeOptions, "MergeOptionName");
  const int ids = OptionalColumn(m_hMergeOptions, "MergeOptionId");
  if (names < 0 || ids < 0) return nullptr;
  const HRTMROW row = rtm_find_row(m_hMergeOptions, ids, RtmValue::Number(id == 0 ? m_nLink : id));
  return row != 0 && !rtm_is_null(names, row) ? rtm_row_val(names, row).AsText() : nullptr;
}

// --- Refusals of a rollback review ---

void CQNUpdateScript::AlreadyOpenToggleCallback(void*, void* script, void*, void*) {
  RefuseToggle(kIdsAlreadyOpen, script, false);
}
void CQNUpdateScript::SnapshotToggleCallback(void*, void* script, void*, void*) {
  RefuseToggle(kIdsSnapshot, script, false);
}
void CQNUpdateScript::LockedToggleCallback(void*, void* script, void*, void*) {
  RefuseToggle(kIdsLockedByUser, script, true);
}

// --- Objects cut from their pairs ---

void CQNObject::Unmatch(WORD option) {
  std::vector<CQNObject*> work{this};
  std::vector<CQNObject*> seen;
  while (!work.empty()) {
    CQNObject* o = work.back();
    work.pop_back();
    if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
    seen.push_back(o);
    CQNObject* m = o->GetImage();
    if (m != nullptr) {
      o->SetUnmatchedImage(m);
      o->SetAppliedMergeOption(option);
      o->SetImage(nullptr);
      o->SetId(0);
      if (m->GetClientHandle() != nullptr && m->GetClientHandle() == o->GetClientHandle())
        m->SetClientHandle(nullptr);
      if (!o->IsPhysical() && o->GetTwin() != nullptr) work.push_back(o->GetTwin());
    }
    if (o == this)
      ForEachIn(o, 0x10, 0, [&](CQNObject* c) {
        if (c->GetImage() != nullptr) work.push_back(c);
      });
  }
}

int CQNObject::GetDupCount(int start, int n) {
  const char* mine = GetName() != nullptr ? GetName() : "";
  const std::string own(mine);
  const std::size_t length = static_cast<std::size_t>(std::max(0, n));
  int count = start;
  auto countIn = [&](CQNObject* context, CQNObject* excluded) {
    ForEachIn(context, 0x10, static_cast<SHORT>(GetClass()), [&](CQNObject* o) {
      if (o == excluded || o->GetClass() != GetClass() || o->GetContext() != context) return;
      const char* theirs = o->GetName() != nullptr ? o->GetName() : "";
      if (std::strncmp(theirs, own.c_str(), length) == 0) ++count;
    });
  };
  countIn(GetContext(), this);
  if (GetImage() != nullptr) countIn(GetImage()->GetContext(), GetImage());
  return count;
}

void CQNObject::Rename() {
  const std::string name = GetName() != nullptr ? GetName() : "";
  const int number = GetDupCount(2, static_cast<int>(name.size()));
  const std::string renamed = name + (IsPhysical() ? "_" : "/") + std::to_string(number);
  SetName(renamed.c_str());
}

void CQNObject::ClearImage() {
  std::vector<CQNObject*> contents;
  ForEachIn(this, 0x20, 0, [&](CQNObject* o) { contents.push_back(o); });
  for (CQNObject* o : contents) o->SetImage(nullptr);
  SetImage(nullptr);
}
