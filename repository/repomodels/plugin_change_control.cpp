// Conflict resolution (the save of a client whose stored unit moved on
// since checkout) and change control (reviewing or refreshing a client
// model without saving).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/services.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/library.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/ref_resolver.h"
#include "repository/repomodels/unit_opening.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

constexpr UINT kIdsRefreshTitle = 21099;
constexpr UINT kIdsReviewTitle = 21100;
constexpr UINT kIdsConflictTitle = 21101;
constexpr UINT kIdsUnknownMode = 21771;
constexpr UINT kIdsCancelledTogether = 21102;
constexpr UINT kIdsConflictCancelled = 21103;
constexpr UINT kIdsCancelledWith = 21105;
constexpr UINT kIdsUndoneTogether = 21106;
constexpr UINT kIdsToggleRefused = 21108;
constexpr UINT kIdsKeptTogether = 21109;
constexpr UINT kIdsBeatenTogether = 21110;
constexpr UINT kIdsBeatenBy = 21111;
constexpr TVRURC kReviewEndsAtOnce = 2;

void CloseAndDrop(CQNPersistenceUnit* unit) {
  CQNObject* root = unit != nullptr ? unit->GetObjectA() : nullptr;
  if (root == nullptr) return;
  root->Close(0);
  root->Drop();
}

// Closes and drops a loaded unit's root object and the library object the
// load made for it (not the one it was given).
void ReleaseLoaded(CQNPersistenceUnit* unit, CQNObject* given) {
  CQNObject* root = unit != nullptr ? unit->GetObjectA() : nullptr;
  if (root == nullptr) return;
  CQNObject* library = root->GetContext();
  CloseAndDrop(unit);
  if (library != nullptr && library != given && library != CQNObject::GetCurrentRepository()) {
    library->Close(0);
    library->Drop();
  }
}

void ReleaseChecker(QNOChangeConsistencyCheckerI*& checker) {
  if (checker != nullptr) checker->Release();
  checker = nullptr;
}

CQNUpdateScript* NewScript(bool parallel, CQNObject* root) {
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (parallel)
    return factory != nullptr ? factory->CreateParallelScript(root) : new CQNParallelScript(root);
  return factory != nullptr ? factory->CreateSingleScript(root) : new CQNSingleScript(root);
}

bool Reviewed() {
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  return factory != nullptr && factory->GetUpdateCallback() != nullptr;
}

pm::repomodels::ReferenceLister& Lister() {
  static pm::repomodels::ReferenceLister lister;
  return lister;
}

// The objects an object refers to through its reference properties (and
// those the installed lister finds).
std::vector<CQNObject*> ReferencedBy(CQNObject* object) {
  std::vector<CQNObject*> out;
  if (Lister()) out = Lister()(object);
  CQNPhysPropIter* it = object->GetPropertyIterator();
  if (it == nullptr) return out;
  while (it->Advance()) {
    CQNProperty* value = it->GetValue();
    auto* property = dynamic_cast<CQNPhysicalProperty*>(value);
    if (property == nullptr) {
      delete value;
      continue;
    }
    for (unsigned i = 0; i < property->GetValueCount(); ++i)
      if (property->GetType(i) == PHYSPROP_OBJECT)
        if (CQNObject* target = property->GetValueObject(i)) out.push_back(target);
    delete property;
  }
  delete it;
  return out;
}

// Whether a record takes part in the groups of changes kept or cancelled
// together: a creation or a deletion, or a change of a box's place, an
// arrow's segments or an arrow label's place.
bool Grouped(CQNUpdate* r) {
  if (r->GetObjectA() == nullptr) return false;
  if (r->GetOperation() == kTvrUpdateDelete || r->GetOperation() == kTvrUpdateCreate) return true;
  if (r->GetOperation() != kTvrUpdateOther || r->IsBookkeeping()) return false;
  const char* name = r->GetObjectA()->GetClassName();
  if (name == nullptr) return false;
  const std::string cls = name;
  return cls == "XVBox" || cls == "XVArrowLink" || cls == "XVArrowNameScope";
}

// Whether a record of the client's takes part in its groups: what Grouped
// takes, and a value the program keeps up on an object of the model (an
// activity's box type), which goes with what refers to that object (the
// deletion or the move of the activity's box). Such a value alone never
// makes its group cancelled.
// Whether a bookkeeping value of the object is one the program keeps up on
// an object of the model: not a page's, nor the model's own.
bool KeptUpOnAModelObject(CQNObject* o) {
  const char* name = o->GetClassName();
  return name != nullptr && std::strcmp(name, "XVDiagram") != 0 && o->GetContext() != nullptr &&
         o->GetContext()->GetClass() != CQNRepository::m_nLibraryClass;
}

bool InMyGroups(CQNUpdate* r) {
  if (Grouped(r)) return true;
  CQNObject* o = r->GetObjectA();
  if (o == nullptr || r->GetOperation() != kTvrUpdateOther || !r->IsBookkeeping()) return false;
  return KeptUpOnAModelObject(o);
}

// Whether the object holds what refers to it in one group when it is not
// deleted itself: an activity, whose box, data-usage rows, costs and UDP
// values go with one another when they are deleted.
bool HoldsItsDeletions(CQNObject* o) {
  const char* name = o != nullptr ? o->GetClassName() : nullptr;
  return name != nullptr && std::strcmp(name, "XVActivity") == 0;
}

// Whether a record of the other users' changes takes part in their groups:
// every change but a page's or the model's own bookkeeping (a diagram's
// revision, which every change of the page waits for). A value the program
// keeps up on another object (an activity's box type) goes with what
// refers to that object.
bool InTheirGroups(CQNUpdate* r) {
  CQNObject* o = r->GetObjectA();
  if (o == nullptr || r->GetOperation() == kTvrUpdateNone) return false;
  if (!r->IsBookkeeping()) return true;
  return KeptUpOnAModelObject(o);
}

// The changes of a script that belong together: deletions with what holds
// the deleted object or what it refers to (a box, its activity, the
// activity's decomposition, data-usage rows, costs, the arrows at the box);
// a box's move with the changes of the arrows at it and of their labels, an
// arrow's segments with its label. Each record `member` takes is in one
// group. A bookkeeping record joins only what refers to its object. The
// deletions of what refers to one activity go together whether or not the
// activity itself is deleted.
class ChangeGroups {
 public:
  explicit ChangeGroups(CQNUpdateScript* s, bool (*member)(CQNUpdate*) = &InMyGroups) {
    std::unordered_map<CQNObject*, std::size_t> at, kept, held;
    for (POSITION pos = s->GetHeadPosition(); pos != nullptr;) {
      CQNUpdate* r = s->GetNext(pos);
      if (!member(r)) continue;
      const std::size_t i = records_.size();
      records_.push_back(r);
      group_.push_back(i);
      // The records of one object go together.
      auto& map = r->IsBookkeeping() ? kept : at;
      const auto [it, fresh] = map.emplace(r->GetObjectA(), i);
      if (!fresh) group_[Find(i)] = Find(it->second);
    }
    auto join = [&](std::size_t i, CQNObject* other, bool withKept) {
      for (auto* map : {&at, withKept ? &kept : nullptr}) {
        if (map == nullptr) continue;
        const auto found = map->find(other);
        if (found != map->end()) group_[Find(i)] = Find(found->second);
      }
    };
    for (std::size_t i = 0; i < records_.size(); ++i) {
      if (records_[i]->IsBookkeeping()) continue;
      CQNObject* object = records_[i]->GetObjectA();
      join(i, object, true);
      join(i, object->GetContext(), false);
      const bool deletion = records_[i]->GetOperation() == kTvrUpdateDelete;
      for (CQNObject* target : ReferencedBy(object)) {
        join(i, target, true);
        if (!deletion || !HoldsItsDeletions(target)) continue;
        const auto [it, fresh] = held.emplace(target, i);
        if (!fresh) group_[Find(i)] = Find(it->second);
      }
    }
  }
  const std::vector<CQNUpdate*>& Records() const { return records_; }
  std::size_t Find(std::size_t i) {
    while (group_[i] != i) i = group_[i] = group_[group_[i]];
    return i;
  }
  // The records of the record's group (none when it is in none).
  std::vector<CQNUpdate*> GroupOf(CQNUpdate* r) {
    std::vector<CQNUpdate*> out;
    const auto it = std::find(records_.begin(), records_.end(), r);
    if (it == records_.end()) return out;
    const std::size_t g = Find(static_cast<std::size_t>(it - records_.begin()));
    for (std::size_t i = 0; i < records_.size(); ++i)
      if (Find(i) == g) out.push_back(records_[i]);
    return out;
  }

 private:
  std::vector<CQNUpdate*> records_;
  std::vector<std::size_t> group_;
};

// The client's changes the conflict window will not store because a change
// they belong with is not stored, each with that change: what the window
// says of them while it is up.
std::unordered_map<CQNUpdate*, CQNUpdate*>& CancelledWith() {
  static std::unordered_map<CQNUpdate*, CQNUpdate*> cause;
  return cause;
}
// The other users' changes the window undoes because a change they belong
// with is undone, each with that change.
std::unordered_map<CQNUpdate*, CQNUpdate*>& UndoneWith() {
  static std::unordered_map<CQNUpdate*, CQNUpdate*> cause;
  return cause;
}
// The client's changes the window stores because a change they belong with
// that the user kept is stored, each with that change.
std::unordered_map<CQNUpdate*, CQNUpdate*>& KeptWith() {
  static std::unordered_map<CQNUpdate*, CQNUpdate*> cause;
  return cause;
}
// The other users' changes the window undoes because a change of the
// client's that they stand against is kept along with a toggled row, each
// with that change.
std::unordered_map<CQNUpdate*, CQNUpdate*>& BeatenBy() {
  static std::unordered_map<CQNUpdate*, CQNUpdate*> cause;
  return cause;
}
struct ForgetCancelledWith {
  ForgetCancelledWith() { Clear(); }
  ~ForgetCancelledWith() { Clear(); }
  static void Clear() {
    CancelledWith().clear();
    UndoneWith().clear();
    KeptWith().clear();
    BeatenBy().clear();
  }
};

// Changes of the client's that belong together (ChangeGroups) are kept or
// cancelled together: once one of them is cancelled, so are the others, so
// that the model the save stores never holds half of them.
void CancelDeletionsTogether(CQNUpdateScript* s) {
  bool anyCancelled = false;
  for (POSITION pos = s->GetHeadPosition(); pos != nullptr && !anyCancelled;) {
    CQNUpdate* r = s->GetNext(pos);
    anyCancelled = Grouped(r) && r->IsCancelled() && !r->IsKilled();
  }
  if (!anyCancelled) return;
  ChangeGroups groups(s);
  const std::vector<CQNUpdate*>& records = groups.Records();
  // Each cancelled group by the first of its records that was cancelled (a
  // kept-up value cancelled alone cancels no group).
  std::unordered_map<std::size_t, CQNUpdate*> cancelledGroups;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (Grouped(records[i]) && records[i]->IsCancelled() && !records[i]->IsKilled())
      cancelledGroups.emplace(groups.Find(i), records[i]);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto group = cancelledGroups.find(groups.Find(i));
    if (records[i]->IsCancelled() || group == cancelledGroups.end()) continue;
    records[i]->CancelWithChildren(nullptr, kUpdAutoCancel);
    CancelledWith().emplace(records[i], group->second);
  }
}

// How plainly a record of the other users' changes stands against a change
// of the user's: 2 when a row the user toggled stands against it, 1 when a
// change the user made does (not an undo of the other's change that the
// user's copy only holds), else 0.
int StandsAgainst(CQNUpdate* r, const std::unordered_set<CQNUpdate*>& toggledTheirs) {
  if (toggledTheirs.count(r) != 0) return 2;
  CQNUpdate* mine = r->GetConverse();
  return mine != nullptr && !mine->IsKilled() ? 1 : 0;
}

// The other users' changes that belong together are undone or kept
// together. A group one of whose records the toggle undid (the user kept a
// change of their own that it beat) is undone whole: each record of it is
// undone by keeping the user's record that restores what it changed. A group
// one of whose records the toggle kept again is kept whole. A record with no
// record of the user's beside it is a change the user made too, and stands
// either way. False when a record of the user's that one of them needs
// cannot be toggled (the security pass cancelled it).
bool FollowTheirGroups(CQNUpdateScript* k, const std::unordered_map<CQNUpdate*, WORD>& before,
                       const std::unordered_set<CQNUpdate*>& toggledTheirs) {
  ChangeGroups groups(k, &InTheirGroups);
  const std::vector<CQNUpdate*>& records = groups.Records();
  struct Change {
    CQNUpdate* cause;
    bool undone;
  };
  std::unordered_map<std::size_t, Change> changed;
  for (std::size_t i = 0; i < records.size(); ++i) {
    CQNUpdate* r = records[i];
    const auto was = before.find(r);
    if (was == before.end() || ((was->second & kUpdCancelled) != 0) == r->IsCancelled()) continue;
    const auto [it, fresh] = changed.emplace(groups.Find(i), Change{r, r->IsCancelled()});
    // The record the user's toggled row stood against names the change,
    // else one that a change the user made stands against (not an undo of
    // the other's change the user's copy only holds).
    if (!fresh && StandsAgainst(r, toggledTheirs) > StandsAgainst(it->second.cause, toggledTheirs))
      it->second = {r, r->IsCancelled()};
  }
  // A group that holds a deletion or move a creation of the user's stands
  // against (a box's, not one of the arrows that go with it) is named by
  // that record; a creation of the deleted object itself only puts it back.
  std::unordered_set<CQNUpdate*> facingACreation;
  for (const auto& [r, status] : before) {
    CQNUpdate* against = r->IsCreate() ? r->GetConverse() : nullptr;
    if (against != nullptr && r->GetObjectA() != nullptr && against->GetObjectA() != nullptr &&
        r->GetObjectA()->CompareIdentity(against->GetObjectA()) != kTvrCompSame)
      facingACreation.insert(against);
  }
  std::unordered_set<std::size_t> named;
  for (std::size_t i = 0; i < records.size() && !facingACreation.empty(); ++i) {
    const auto group =
        facingACreation.count(records[i]) != 0 ? changed.find(groups.Find(i)) : changed.end();
    if (group == changed.end() || !named.insert(group->first).second) continue;
    group->second.cause = records[i];
  }
  // A group undone only because the user's copy of what it changed was
  // kept along with another change (an arrow's tunnel mark on another page,
  // which the other user's deletion set) goes with the undone group that a
  // change of the user's stands against.
  CQNUpdate* principal = nullptr;
  for (const auto& [group, change] : changed)
    if (change.undone && change.cause->IsCancelled() &&
        StandsAgainst(change.cause, toggledTheirs) >
            (principal != nullptr ? StandsAgainst(principal, toggledTheirs) : 0))
      principal = change.cause;
  for (auto& [group, change] : changed)
    if (principal != nullptr && change.undone && StandsAgainst(change.cause, toggledTheirs) == 0 &&
        facingACreation.count(change.cause) == 0)
      change.cause = principal;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto group = changed.find(groups.Find(i));
    if (group == changed.end()) continue;
    CQNUpdate* r = records[i];
    const auto [cause, undo] = group->second;
    CQNUpdate* mine = r->GetConverse();
    // A record the toggle already decided as the other side of a change of
    // the user's (a box's move that an arrow drawn at the box stands
    // against) is undone in the merged model only by keeping the user's
    // record that puts its value back, and kept only by cancelling it: the
    // mark alone would leave the move stored under the undone arrows' ends.
    const bool unpaired = mine != nullptr && r->IsCancelled() == undo && mine->GetConverse() == r &&
                          mine->IsCancelled() == undo;
    if ((r->IsCancelled() != undo || unpaired) && mine != nullptr) {
      if (!mine->UserCanToggle()) return false;
      if (undo)
        mine->UserRetain();
      else
        mine->UserCancel();
      // The pair shows one decision whatever the walk reached.
      if (undo && !r->IsCancelled()) {
        r->ClearStatusBits(kUpdRetained);
        r->SetStatusBits(kUpdDecided | kUpdUserCancel);
      } else if (!undo && r->IsCancelled()) {
        r->ClearStatusBits(kUpdUserCancel | kUpdAutoCancel);
      }
    }
    // The note names each undone record with the change of the user's it
    // goes with: the record that change stands against with it, the others
    // of its group by it.
    if (undo && r->IsCancelled() && r != cause) {
      UndoneWith()[r] = cause;
      BeatenBy().erase(r);
    } else if (undo && r->IsCancelled() && mine != nullptr) {
      UndoneWith().erase(r);
      BeatenBy()[r] = mine;
    } else {
      UndoneWith().erase(r);
      BeatenBy().erase(r);
    }
  }
  return true;
}

// The conflict window's toggle: the rows the user toggled are decided as
// every review decides them, and then the rest of each toggled change's
// group takes the same decision, so that keeping one's own deletion of a
// box keeps the deletions of the arrows at it (and their labels), and
// keeping the other user's change of one of them gives up the whole
// deletion. The other users' changes follow in their own groups
// (FollowTheirGroups); a toggle that cannot take them along is refused,
// said, and leaves every row as it was.
void ToggleTogether(void* displays1, void* script1, void* displays2, void* script2) {
  auto* list = static_cast<CPtrList*>(displays1);
  auto* s = static_cast<CQNUpdateScript*>(script1);
  auto* k = static_cast<CQNUpdateScript*>(script2);
  std::unordered_map<CQNUpdate*, WORD> before;
  for (CQNUpdateScript* script : {s, k})
    for (POSITION pos = script != nullptr ? script->GetHeadPosition() : nullptr; pos != nullptr;) {
      CQNUpdate* r = script->GetNext(pos);
      before.emplace(r, r->GetStatus());
    }
  const auto cancelledWas = CancelledWith();
  const auto undoneWas = UndoneWith();
  const auto keptWas = KeptWith();
  const auto beatenWas = BeatenBy();
  std::vector<std::pair<CQNUpdate*, bool>> toggled;  // the record, cancelled now
  std::unordered_set<CQNUpdate*> toggledTheirs;      // what the toggled rows stood against
  for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(list->GetNext(pos));
    CQNUpdate* r = d->GetUpdate();
    if (d->GetPropA(kColToggle) == 0 || r == nullptr) continue;
    if (r->GetConverse() != nullptr) toggledTheirs.insert(r->GetConverse());
    if (Grouped(r)) toggled.emplace_back(r, !r->IsCancelled());
  }
  CQNUpdateScript::DefaultToggleCallback(displays1, script1, displays2, script2);
  if (s == nullptr) return;
  if (!toggled.empty()) {
    ChangeGroups groups(s);
    for (const auto& [record, cancel] : toggled) {
      // The toggled row is the user's own decision; the rest of its group
      // follows it, and the window says why.
      CancelledWith().erase(record);
      KeptWith().erase(record);
      for (CQNUpdate* r : groups.GroupOf(record)) {
        if (r == record || !r->UserCanToggle()) continue;
        const auto was = before.find(r);
        const bool wasCancelled = was != before.end() && (was->second & kUpdCancelled) != 0;
        if (cancel) {
          CancelledWith()[r] = record;
          KeptWith().erase(r);
        } else {
          CancelledWith().erase(r);
          if (wasCancelled) KeptWith()[r] = record;
        }
        if (r->IsCancelled() == cancel) continue;
        if (cancel)
          r->UserCancel();
        else
          r->UserRetain();
      }
    }
  }
  if (k != nullptr && !FollowTheirGroups(k, before, toggledTheirs)) {
    for (const auto& [r, status] : before) {
      r->ClearStatusBits(static_cast<WORD>(~0));
      r->SetStatusBits(status);
    }
    CancelledWith() = cancelledWas;
    UndoneWith() = undoneWas;
    KeptWith() = keptWas;
    BeatenBy() = beatenWas;
    const std::string text = pm::repocore::LayerText(kIdsToggleRefused);
    (new CMessage("%s", kIdsToggleRefused, kSeverityWarning, text.c_str()))->Log();
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  } else if (k != nullptr) {
    // The other users' changes a kept change of the client's stood against:
    // undone with it, and said, unless their own group's line says it.
    for (POSITION pos = k->GetHeadPosition(); pos != nullptr;) {
      CQNUpdate* r = k->GetNext(pos);
      CQNUpdate* mine = r->GetConverse();
      if (r->IsCancelled() && mine != nullptr && KeptWith().count(mine) != 0 &&
          UndoneWith().count(r) == 0)
        BeatenBy()[r] = mine;
      else if (!r->IsCancelled())
        BeatenBy().erase(r);
    }
  }
  CQNUpdateScript::SetScriptFlags(list);
  if (displays2 != nullptr) CQNUpdateScript::SetScriptFlags(static_cast<CPtrList*>(displays2));
}

// A record's line as the review shows it, without bold marks.
std::string LineOf(CQNUpdate* r);

pm::repomodels::OpenedImageSource& OpenedSource() {
  static pm::repomodels::OpenedImageSource source;
  return source;
}

// An object's origin (below).
std::string OriginOf(CQNObject* o);

// The objects under a root by their origin and by their repository id.
// The root's tree is walked as it is now, not the unit's resolver: that is
// the list of one load, and a partial save drops objects from the unit
// (those of no client object) without telling it, so the unit kept after
// such a save would hand out freed objects.
struct ObjectsByIdentity {
  explicit ObjectsByIdentity(CQNObject* root) {
    if (root == nullptr) return;
    Add(root);
    CQNIterator* it = root->GetIterator(kIterContainerFirst, -1);
    for (CQNObject* o = pm::repocore::IteratorFirst(it, 0); o != nullptr;
         o = pm::repocore::IteratorNext(it))
      if (o != root) Add(o);
    pm::repocore::DestroyIterator(it);
  }
  void Add(CQNObject* o) {
    o->PrepareForDiff();
    if (!o->IsOriginIdNull()) byOrigin.emplace(OriginOf(o), o);
    if (o->GetId() != 0) byId.emplace(o->GetId(), o);
  }
  // The object of this tree that is an image of o, or null.
  CQNObject* Of(CQNObject* o) const {
    if (o == nullptr) return nullptr;
    if (!o->IsOriginIdNull())
      if (const auto it = byOrigin.find(OriginOf(o)); it != byOrigin.end()) return it->second;
    if (o->GetId() != 0)
      if (const auto it = byId.find(o->GetId()); it != byId.end()) return it->second;
    return nullptr;
  }
  std::unordered_map<std::string, CQNObject*> byOrigin;
  std::unordered_map<DWORD, CQNObject*> byId;
};

// Whether two objects hold one value of the property (both none alike).
bool SameValue(CQNObject* a, CQNObject* b, unsigned property) {
  const std::unique_ptr<CQNPhysicalProperty> x(a != nullptr ? a->FindProperty(property) : nullptr);
  const std::unique_ptr<CQNPhysicalProperty> y(b != nullptr ? b->FindProperty(property) : nullptr);
  if (x == nullptr || x->IsNull() != 0) return y == nullptr || y->IsNull() != 0;
  return y != nullptr && y->IsNull() == 0 && x->CompareValue(y.get()) == 0;
}

// Both sides of a merge compare against the model as the client program
// opened it: a value the program recomputed at open (it differs there from
// the stored version the program opened, `base`) is nobody's change. A row
// of the other users' (K) that sets such a value, as the program that
// stored it recomputed it too, goes; so does a row of the client's (S) that
// only sets it, the user never having changed it. Without them a stale save
// met the other program's recomputed rows as changes and gave up the
// user's deletion of a box with its arrows against them.
void DropRecomputedValues(CQNPersistenceUnit* base, CQNUpdateScript* s, CQNUpdateScript* k) {
  if (k == nullptr || s == nullptr || base == nullptr || !OpenedSource()) return;
  CQNObject* openedRoot = OpenedSource()(base);
  CQNObject* baseRoot = base->GetObjectA();
  if (openedRoot == nullptr || baseRoot == nullptr) return;
  const ObjectsByIdentity opened(openedRoot);
  const ObjectsByIdentity stored(baseRoot);
  const unsigned short kind = CQNRepository::m_nDoSetPhysicalProp;
  // The record's object as opened, when the program recomputed the
  // record's property there and the record's value is that one.
  auto setsTheRecomputed = [&](CQNUpdate* r, CQNObject* before) {
    if (r->GetUpdateClass() != kind || r->IsBookkeeping() || r->GetTo() == nullptr) return false;
    const unsigned property = r->GetPropertyId();
    CQNObject* asOpened = opened.Of(r->GetObjectA());
    if (asOpened == nullptr) asOpened = opened.Of(r->GetTo());
    return asOpened != nullptr && before != nullptr && !SameValue(asOpened, before, property) &&
           SameValue(asOpened, r->GetTo(), property);
  };
  k->DropRecords([&](CQNUpdate* r) { return setsTheRecomputed(r, r->GetObjectA()); });
  s->DropRecords([&](CQNUpdate* r) {
    return setsTheRecomputed(r,
                             stored.Of(r->GetObjectA() != nullptr ? r->GetObjectA() : r->GetTo()));
  });
}

// The conflicts between the other users' changes (K) and the client's (S)
// marked and reconciled.
void MarkConflicts(CQNUpdateScript* s, CQNUpdateScript* k) {
  if (k == nullptr) return;
  s->FindConflicts(k);
  k->Reconcile(s);
  s->Reconcile(k);
  // Undos first: a cancelled record that only puts back what the other
  // side changed or deleted does not count as a loss and takes no group with it.
  s->MarkUndos(k);
  CancelDeletionsTogether(s);
}

// A checker of the repository that has something to show for the scripts;
// one that has not is released.
QNOChangeConsistencyCheckerI* ReportingChecker(CQNRepository* repository, bool first,
                                               CQNUpdateScript* s, CQNUpdateScript* k) {
  QNOChangeConsistencyCheckerI* checker = repository->CreateConsistencyChecker(first);
  if (checker != nullptr && !checker->Check(s, k)) ReleaseChecker(checker);
  return checker;
}

// Whether the conflict pass cancelled a change of the client's because a
// stored change of another user conflicts with it (an undo of the other's
// change does not count as a loss, nor is a value the program gives anew after the merge:
// a page's number or revision, a box type).
bool LosesConflicts(CQNUpdateScript* s) {
  for (POSITION pos = s->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = s->GetNext(pos);
    const WORD status = r->GetStatus();
    if ((status & kUpdAutoCancel) != 0 && (status & kUpdKilled) == 0 && !r->IsBookkeeping())
      return true;
  }
  return false;
}

// Whether the review's lines hold a change of the user's: a line of a record
// that is no value the save keeps up itself and no undo of the other side's
// change.
bool ShowsAChangeOfTheUsers(CPtrList* displays) {
  for (POSITION pos = displays != nullptr ? displays->GetHeadPosition() : nullptr;
       pos != nullptr;) {
    CQNUpdate* r = static_cast<CQNUpdateDisplay*>(displays->GetNext(pos))->GetUpdate();
    if (r != nullptr && !r->IsBookkeeping() && (r->GetStatus() & kUpdKilled) == 0) return true;
  }
  return false;
}

// The review's words without their bold marks.
std::string PlainLine(std::string text) {
  for (const char* mark : {"{\\b ", "{\\b", "\\}"})
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
      text.erase(at, std::strlen(mark));
  return text;
}

std::string LineOf(CQNUpdate* r) {
  CQNUpdateDisplay* d = r != nullptr ? r->GetDisplay() : nullptr;
  if (d == nullptr) return std::string();
  char text[512] = {};
  d->GetDescription(text, sizeof text);
  return PlainLine(text);
}

// An object's origin, which its images in every version share.
std::string OriginOf(CQNObject* o) {
  constexpr std::size_t kOriginBytes = 20;
  return std::string(reinterpret_cast<const char*>(o->GetOriginIdPtr()), kOriginBytes);
}

// The origins of the objects the other users' changes delete.
std::unordered_set<std::string> DeletedByTheOthers(CQNUpdateScript* k) {
  std::unordered_set<std::string> deleted;
  for (POSITION pos = k != nullptr ? k->GetHeadPosition() : nullptr; pos != nullptr;) {
    CQNUpdate* r = k->GetNext(pos);
    if (r->GetOperation() == kTvrUpdateDelete && r->GetObjectA() != nullptr)
      deleted.insert(OriginOf(r->GetObjectA()));
  }
  return deleted;
}

// The line of the client's changes of an object another user deleted: the
// script has them as the object made again, which the user never asked for.
std::string ChangeOfTheDeleted(CQNObject* object) {
  CString name;
  object->GetScriptName(name, 0, 1);
  return "Change " + std::string(name.c_str()) + ", which the other user deleted";
}

// The conflict window's lines of the client's making again of objects the
// other users deleted say what the user did: changed what they deleted.
void NameChangesOfTheDeleted(CPtrList* displays, CQNUpdateScript* k) {
  const std::unordered_set<std::string> deleted = DeletedByTheOthers(k);
  if (deleted.empty()) return;
  for (POSITION pos = displays != nullptr ? displays->GetHeadPosition() : nullptr;
       pos != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(displays->GetNext(pos));
    CQNUpdate* r = d->GetUpdate();
    CQNObject* object = r != nullptr ? r->GetObjectA() : nullptr;
    if (d->GetInternalUpdate() != nullptr || object == nullptr ||
        r->GetOperation() != kTvrUpdateCreate || deleted.count(OriginOf(object)) == 0)
      continue;
    d->SetDescription(ChangeOfTheDeleted(object).c_str());
  }
}

// Without a review to show them, each change of the client's that the
// conflict pass cancelled is named in a message (logged and shown), as the
// review shows it: a change under another such change (a deleted box's
// arrows and page under the box) goes with that one's line. The client's
// changes of an object another user deleted are one line for the object:
// the script has them as the object made again with the client's values,
// which the user never asked for.
void NameTheLostChanges(CQNUpdateScript* s, CQNUpdateScript* k) {
  // With the connection lost nothing of the save is stored, and the loss
  // was told already with what it means for the save.
  if (pm::repocore::ConnectionLost()) return;
  const std::unordered_set<std::string> deleted = DeletedByTheOthers(k);
  std::unordered_set<std::string> named;
  // A value the other user changed that the user's stale copy only puts
  // back does not count as a change of the user's.
  // Nor is a value the program gives anew (a page's number): it is no
  // change of the user's by itself.
  auto lost = [k](CQNUpdate* r) {
    const WORD status = r->GetStatus();
    return (status & kUpdAutoCancel) != 0 && (status & kUpdKilled) == 0 && !r->IsBookkeeping() &&
           !pm::repomodels::PutsBackItsValue(r, k);
  };
  CPtrList* displays = s->GetEnglish();
  std::string lines;
  int count = 0;
  for (POSITION pos = displays != nullptr ? displays->GetHeadPosition() : nullptr;
       pos != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(displays->GetNext(pos));
    CQNUpdate* r = d->GetUpdate();
    if (r == nullptr || d->GetInternalUpdate() != nullptr || !lost(r)) continue;
    const std::vector<CQNUpdate*>& parents = r->Parents();
    if (std::any_of(parents.begin(), parents.end(),
                    [&](CQNUpdate* p) { return !p->IsBookkeeping() && lost(p); }))
      continue;
    CQNObject* object = r->GetObjectA();
    const std::string origin = object != nullptr ? OriginOf(object) : std::string();
    std::string line;
    if (object != nullptr && deleted.count(origin) != 0) {
      // Its values and its making go in one line.
      if (!named.insert(origin).second) continue;
      line = ChangeOfTheDeleted(object);
    } else {
      char text[512] = {};
      d->GetDescription(text, sizeof text);
      line = PlainLine(text);
    }
    if (++count <= 20) lines += "\n" + line;
  }
  CQNUpdateScript::DeleteDisplay(displays);
  if (count == 0) return;
  if (count > 20) lines += "\n... (" + std::to_string(count - 20) + " more)";
  const std::string message =
      "The model was changed by another user since you opened it. These changes of yours "
      "conflict with theirs and were not stored:\n" +
      lines;
  (new CMessage("%s", 0, kSeverityWarning, message.c_str()))->Log();
  AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The revision a diagram's revision record of the client's sets, and the
// one it replaces; false when either is not a number.
bool RevisionsOf(CQNUpdate* r, long* was, long* now) {
  CQNObject* before = r->GetObjectA();
  CQNObject* after = r->GetTo();
  if (before == nullptr || after == nullptr) return false;
  const auto id = static_cast<unsigned short>(r->GetPropertyId());
  std::unique_ptr<CQNPhysicalProperty> a(before->FindProperty(id));
  std::unique_ptr<CQNPhysicalProperty> b(after->FindProperty(id));
  if (a == nullptr || b == nullptr || a->IsNull() != 0 || b->IsNull() != 0) return false;
  // Read through the value's text: every kind of property (the bridge's
  // too) gives it.
  CString from, to;
  a->GetValueString(from, 0);
  b->GetValueString(to, 0);
  char* end = nullptr;
  *was = std::strtol(from.c_str(), &end, 10);
  if (end == from.c_str()) return false;
  *now = std::strtol(to.c_str(), &end, 10);
  return end != to.c_str();
}

bool IsRevisionRecord(CQNUpdate* r) {
  return r->GetUpdateClass() == CQNRepository::m_nDoSetPhysicalProp && r->IsBookkeeping() &&
         CQNObject::GetPropertyName(static_cast<unsigned short>(r->GetPropertyId())) == "XVVersion";
}

// The client's revision records that would put a page back: the page's
// older revision the client still holds, which no user set. They are
// dropped before the conflict pass, so that the window shows no row for
// them.
void DropRevisionsGoingBack(CQNUpdateScript* s) {
  for (POSITION pos = s->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = s->GetNext(pos);
    long was = 0, now = 0;
    if (!IsRevisionRecord(r) || !RevisionsOf(r, &was, &now) || now > was) continue;
    r->ClearStatusBits(kUpdRetained);
    r->SetStatusBits(kUpdDecided | kUpdAutoCancel | kUpdKilled);
  }
}

// A page's revision never goes back. The client's script runs from the
// current version to the client's model: on a page another user saved since
// the client opened the model, the client's own revision is older than the
// stored one and setting it would put the page back; such a record is
// cancelled whatever the user kept. A revision above the stored one (the
// client changed the page) stays while any change of the client's on the
// page stays, so that the merged page is above both sides'.
void KeepRevisionsAbove(CQNUpdateScript* s) {
  DropRevisionsGoingBack(s);
  for (POSITION pos = s->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = s->GetNext(pos);
    if (!IsRevisionRecord(r)) continue;
    long was = 0, now = 0;
    if (!RevisionsOf(r, &was, &now) || now <= was || r->IsCancelledBySecurity()) continue;
    // The page's changes that wait for the raise: it is stored with them,
    // and not without them (a save that stores none of the user's changes of
    // the page stores no new revision of it).
    bool waited = false, anyStored = false, anyKept = false;
    for (CQNUpdate* child : r->Children()) {
      if (!child->IsCancelled()) anyKept = true;
      if (child->IsBookkeeping()) continue;
      waited = true;
      if (!child->IsCancelled() && !child->IsKilled()) anyStored = true;
    }
    if (r->IsCancelled()) {
      if (anyKept) r->ClearStatusBits(kUpdUserCancel | kUpdAutoCancel | kUpdKilled);
    } else if (waited && !anyStored) {
      r->ClearStatusBits(kUpdRetained);
      r->SetStatusBits(kUpdDecided | kUpdAutoCancel);
    }
  }
}

pm::repomodels::MergedModelCheck& MergedCheck() {
  static pm::repomodels::MergedModelCheck check;
  return check;
}

}  // namespace

namespace {

// The line of a change as the window shows it; a change with no row of its
// own (a part of a new arrow) by the row of the change it was kept with, or
// else of the nearest change it is part of.
std::string ShownLineOf(CQNUpdate* r) {
  std::string line = LineOf(r);
  if (!line.empty() || r == nullptr) return line;
  if (const auto kept = KeptWith().find(r); kept != KeptWith().end() && kept->second != r) {
    line = LineOf(kept->second);
    if (!line.empty()) return line;
  }
  std::vector<CQNUpdate*> next = r->Parents();
  std::unordered_set<CQNUpdate*> seen{r};
  for (std::size_t i = 0; i < next.size() && i < 64; ++i) {
    if (!seen.insert(next[i]).second) continue;
    line = LineOf(next[i]);
    if (!line.empty()) return line;
    for (CQNUpdate* p : next[i]->Parents()) next.push_back(p);
  }
  return line;
}

// The note's lines for the changes of one map in the state the map tells
// of (cancelled, or kept), each in the `form` text ("<change> (goes with
// <change>)" unless told otherwise), sorted, under their heading.
std::string NoteOf(const std::unordered_map<CQNUpdate*, CQNUpdate*>& with, UINT heading,
                   bool cancelled = true, UINT form = kIdsCancelledWith) {
  std::vector<std::string> lines;
  for (const auto& [r, cause] : with) {
    if (r->IsCancelled() != cancelled || (r->GetStatus() & kUpdKilled) != 0) continue;
    const std::string line = LineOf(r);
    if (line.empty()) continue;
    char text[1200] = {};
    std::snprintf(text, sizeof text, pm::repocore::LayerText(form).c_str(), line.c_str(),
                  ShownLineOf(cause).c_str());
    lines.push_back(text);
  }
  if (lines.empty()) return std::string();
  std::sort(lines.begin(), lines.end());
  std::string note = pm::repocore::LayerText(heading);
  // The note scrolls: a deleted box's whole page fits before the rest is
  // counted.
  const std::size_t shown = std::min<std::size_t>(lines.size(), 60);
  for (std::size_t i = 0; i < shown; ++i) note += "\n" + lines[i];
  if (lines.size() > shown) note += "\n... (" + std::to_string(lines.size() - shown) + " more)";
  return note;
}

// The change of the user's shown in the window that stands against the
// other user's record: the record paired with it when that is shown, else a
// shown record of the user's script paired with it (an arrow drawn at a box
// the other user moved, whose move is paired with the user's hidden copy of
// the box's old place); null when none is.
CQNUpdate* ShownAgainst(CQNUpdate* theirs, CQNUpdate* mine) {
  if (mine == nullptr || !LineOf(mine).empty()) return mine;
  CQNUpdateScript* script = mine->GetScript();
  for (POSITION pos = script != nullptr ? script->GetHeadPosition() : nullptr; pos != nullptr;) {
    CQNUpdate* u = script->GetNext(pos);
    if (u->GetConverse() == theirs && !u->IsBookkeeping() && !LineOf(u).empty()) return u;
  }
  return nullptr;
}

}  // namespace

// The note names an undone change of the other user's that a change of the
// user's stands against with that change, and each change undone with it
// with the undone change it belongs with. One the window undid only because
// the user's hidden copy of its old value was kept (a tunnel mark the other
// user's deletion set on another page) goes with the undone change a shown
// change of the user's stands against: never with a page's revision.
std::string pm::repomodels::CancelledTogetherNote() {
  std::unordered_map<CQNUpdate*, CQNUpdate*> undone = UndoneWith(), beaten;
  std::vector<CQNUpdate*> unshown;
  CQNUpdate* principal = nullptr;
  for (const auto& [r, mine] : BeatenBy()) {
    CQNUpdate* against = ShownAgainst(r, mine);
    if (against == nullptr) {
      unshown.push_back(r);
      continue;
    }
    beaten[r] = against;
    if (r->IsCancelled() && (principal == nullptr || LineOf(r) < LineOf(principal))) principal = r;
  }
  for (CQNUpdate* r : unshown)
    if (principal != nullptr)
      undone[r] = principal;
    else
      beaten[r] = BeatenBy()[r];
  std::string note;
  for (const std::string& part :
       {NoteOf(CancelledWith(), kIdsCancelledTogether), NoteOf(KeptWith(), kIdsKeptTogether, false),
        NoteOf(undone, kIdsUndoneTogether), NoteOf(beaten, kIdsBeatenTogether, true, kIdsBeatenBy)})
    if (!part.empty()) note += (note.empty() ? "" : "\n\n") + part;
  return note;
}

void pm::repomodels::SetReferenceLister(ReferenceLister lister) { Lister() = std::move(lister); }

std::vector<CQNObject*> pm::repomodels::ReferencedObjects(CQNObject* object) {
  return object != nullptr ? ReferencedBy(object) : std::vector<CQNObject*>{};
}

void pm::repomodels::SetOpenedImageSource(OpenedImageSource source) {
  OpenedSource() = std::move(source);
}

void pm::repomodels::SetMergedModelCheck(MergedModelCheck check) {
  MergedCheck() = std::move(check);
}

bool pm::repomodels::MergedModelPasses(CQNPersistenceUnit* merged, CQNPersistenceUnit* current) {
  if (!MergedCheck() || merged == nullptr) return true;
  const std::string faults = MergedCheck()(merged, current);
  if (faults.empty()) return true;
  const std::string message =
      "Your changes and the other user's could not be stored together: the merged model would "
      "break these objects. The save was not made; nothing was stored.\n\n" +
      faults;
  (new CMessage("%s", 0, kSeverityError, message.c_str()))->Log();
  AfxMessageBox(message.c_str(), MB_OK | MB_ICONSTOP);
  return false;
}

namespace {
bool g_mergeCheckDue = false;
}  // namespace

pm::repomodels::MergeCheckDue::MergeCheckDue(bool due) : was_(g_mergeCheckDue) {
  g_mergeCheckDue = due;
}
pm::repomodels::MergeCheckDue::~MergeCheckDue() { g_mergeCheckDue = was_; }
bool pm::repomodels::MergeCheckDue::Due() { return g_mergeCheckDue; }

TVRRC CQNPluginRepository::ConflictResolution(CQNPersistenceUnit* stored,
                                              CQNPersistenceUnit* client, int review, int refresh,
                                              CQNPersistenceUnit*& saved,
                                              CQNPersistenceUnit** resolved,
                                              QNOScriptConfiguration* configuration) {
  pm::platform::WaitCursor wait;
  const ForgetCancelledWith forget;
  CQNObject* storedRoot = stored != nullptr ? stored->GetObjectA() : nullptr;
  CQNObject* clientRoot = client != nullptr ? client->GetObjectA() : nullptr;
  saved = stored;
  if (storedRoot == nullptr || clientRoot == nullptr) return kTvrFailure;
  const DWORD master =
      storedRoot->GetMasterId() != 0 ? storedRoot->GetMasterId() : stored->MasterId();
  CQNPersistenceUnit* current = QNOQuillon::Instance()->LoadPersistenceUnit(
      master, pm::repomodels::kOpenCurrentForMerge,
      dynamic_cast<CQNLibrary*>(storedRoot->GetContext()), 0, 0, false);
  CQNObject* currentRoot = current != nullptr ? current->GetObjectA() : nullptr;
  if (currentRoot == nullptr) return 1;
  client->CopyAccessInfo(current);

  // K: what the others changed (stored -> current); none when nothing.
  CQNUpdateScript* k = NewScript(true, storedRoot);
  TVRRC rc = k->Build(storedRoot, currentRoot, 0, 1, 0, 0, 1);
  if (rc == 0 && k->IsEmpty()) {
    delete k;
    k = nullptr;
  }
  CQNUpdateScript* s = nullptr;
  if (rc == 0) {
    // S: what the client changed (current -> client).
    s = NewScript(k != nullptr, currentRoot);
    client->SetResolver(new CQNRefResolver(clientRoot));
    client->RetrieveFromClient();
    wait.Restore();
    s->SetUDPNameMap(client->GetUDPNameMap());
    if (k != nullptr) k->SetUDPNameMap(client->GetUDPNameMap());
    rc = s->Build(currentRoot, clientRoot, 0, 0, 0, 0, 0);
  }
  if (rc != 0) {
    // A script that cannot be built ends the save as every failure does.
    delete s;
    delete k;
    CloseAndDrop(client);
    ReleaseLoaded(current, storedRoot->GetContext());
    saved = stored;
    return rc;
  }
  if (k != nullptr) DropRevisionsGoingBack(s);
  DropRecomputedValues(stored, s, k);
  client->GetToggleConstraints(stored, current, s, k, false);
  MarkConflicts(s, k);
  const WORD cancelled = s->EnforcePermissions();
  client->GetToggleConstraints(stored, current, s, k, cancelled != 0);

  std::unique_ptr<QNOScriptConfiguration> owned;
  QNOChangeConsistencyCheckerI* checker = nullptr;
  TVRURC answer = 0;
  // A change of the user's that a stored change of another user beats is
  // never dropped silently: the conflict review shows whatever the user's
  // review setting, and without a review a message names each such change.
  const bool losing = k != nullptr && LosesConflicts(s);
  if (losing && !Reviewed()) NameTheLostChanges(s, k);
  DWORD callerMode = QNOScriptConfiguration::kClientDecides;
  if (losing && Reviewed()) {
    if (configuration == nullptr) {
      owned = std::make_unique<QNOScriptConfiguration>();
      configuration = owned.get();
    }
    callerMode = configuration->m_nReviewDisplayMode;
    configuration->m_nReviewDisplayMode = QNOScriptConfiguration::kAlwaysShow;
  }
  auto restoreMode = [&] {
    if (losing && configuration != nullptr && configuration != owned.get())
      configuration->m_nReviewDisplayMode = callerMode;
  };
  if (Reviewed()) {
    CPtrList* displays = s->GetEnglish();
    CPtrList* others = k != nullptr ? k->GetEnglish() : nullptr;
    if (k == nullptr) {
      const std::string title = pm::repocore::LayerText(kIdsReviewTitle);
      answer = PluginReview(GetHandle(), displays, nullptr, s, nullptr, nullptr, title.c_str(), 0,
                            cancelled, &CQNUpdateScript::DefaultToggleCallback, configuration);
    } else {
      s->MakeParallel(k, displays, others);
      NameChangesOfTheDeleted(displays, k);
      const std::string title = pm::repocore::LayerText(kIdsConflictTitle);
      if (configuration == nullptr) {
        owned = std::make_unique<QNOScriptConfiguration>();
        configuration = owned.get();
      }
      configuration->m_pConsistencyChecker = ReportingChecker(this, true, s, k);
      // A stale save with nothing of the user's to decide takes the other
      // users' version as the review's Apply does, without a window whose
      // side of the user's is empty.
      const DWORD asked = configuration->m_nReviewDisplayMode;
      const bool nothingOfTheUsers = !ShowsAChangeOfTheUsers(displays);
      if (nothingOfTheUsers)
        configuration->m_nReviewDisplayMode = QNOScriptConfiguration::kNeverShow;
      answer = PluginReview(GetHandle(), displays, others, s, k, nullptr, title.c_str(), 1,
                            cancelled, &ToggleTogether, configuration);
      if (nothingOfTheUsers) configuration->m_nReviewDisplayMode = asked;
      restoreMode();
      // Apply after the connection was lost stores nothing and changes
      // nothing of the user's model, as Cancel: the merge would be made in
      // this program alone.
      const bool lost = pm::repocore::ConnectionLost();
      if (answer == kReviewEndsAtOnce || lost) {
        ReleaseChecker(configuration->m_pConsistencyChecker);
        CQNUpdateScript::DeleteDisplay(displays);
        CQNUpdateScript::DeleteDisplay(others);
        delete s;
        delete k;
        // The current version was loaded here: it goes; the caller's images
        // stay as they are.
        ReleaseLoaded(current, storedRoot->GetContext());
        // What Cancel means is said; a lost connection has said its own
        // (nothing of the save was stored), so Apply after it says no more.
        if (!lost) {
          const std::string text = pm::repocore::LayerText(kIdsConflictCancelled);
          (new CMessage("%s", kIdsConflictCancelled, kSeverityInfo, text.c_str()))->Log();
          AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
        }
        return 1;
      }
      ReleaseChecker(configuration->m_pConsistencyChecker);
      checker = ReportingChecker(this, false, s, k);
      QNOUserInterfaceI* ui = checker != nullptr ? UserInterface() : nullptr;
      if (ui != nullptr) ui->ShowConsistencyResults(checker);
      configuration->m_pConsistencyChecker = checker;
      checker = nullptr;
    }
    CQNUpdateScript::DeleteDisplay(displays);
    CQNUpdateScript::DeleteDisplay(others);
  }
  if (answer == 0 && k != nullptr) {
    KeepRevisionsAbove(s);
    // What the conflict pass cancelled of the user's changes (and the user
    // did not take back in the window) is named before it is dropped.
    if (Reviewed() && refresh == 0 && LosesConflicts(s)) NameTheLostChanges(s, k);
  }
  if (answer != 0) {
    rc = 1;
  } else if (s->GetCancelCount() == 0 && refresh == 0) {
    // The client's model whole on the current version: it is what is stored,
    // each page it changes above the revision the other users stored.
    pm::repomodels::RaisePageRevisions(s);
    rc = k == nullptr || pm::repomodels::MergedModelPasses(client, current)
             ? ApplyFullScript(s, current, client, saved)
             : 1;
  } else {
    CQNPersistenceUnit* clientResult = nullptr;
    // What the review left cancelled takes the deletions that belong with it.
    CancelDeletionsTogether(s);
    {
      const pm::repomodels::MergeCheckDue due(k != nullptr && refresh == 0);
      rc = ApplyPartialScript(s, current, client, review, refresh, saved, clientResult,
                              configuration, nullptr);
    }
    if (configuration != nullptr) {
      checker = configuration->m_pConsistencyChecker;
      configuration->m_pConsistencyChecker = nullptr;
    }
    if (resolved != nullptr) *resolved = rc == 0 ? current : stored;
  }
  if (owned != nullptr) ReleaseChecker(owned->m_pConsistencyChecker);
  owned.reset();
  ReleaseChecker(checker);
  delete k;
  delete s;
  CQNObject* library = storedRoot->GetContext();
  if (rc == 0) {
    CloseAndDrop(stored);
    // After a save the client image is the stored image.
    if (refresh == 0) ReleaseLoaded(current, library);
  } else {
    if (resolved != nullptr && *resolved == current) *resolved = stored;
    CloseAndDrop(client);
    ReleaseLoaded(current, library);
    saved = stored;
  }
  return rc;
}

TVRRC CQNPluginRepository::ChangeControl(CQNObject* clientModel, CQNLibrary* library,
                                         QNOModelImagePackage& images,
                                         CQNAbstractAppCallback* callback, ChangeControlMode mode) {
  QNOScriptConfiguration configuration;
  return ExecuteChangeControl(mode, clientModel, library, images, true, callback, &configuration);
}

TVRRC CQNPluginRepository::ExecuteChangeControl(ChangeControlMode mode, CQNObject* clientModel,
                                                CQNLibrary* library, QNOModelImagePackage& images,
                                                bool showReview, CQNAbstractAppCallback*,
                                                QNOScriptConfiguration* configuration) {
  const ForgetCancelledWith forget;
  if (mode != kDisplayOnly && mode != kReviewChanges && mode != kRefreshClient) {
    const std::string text = pm::repocore::LayerText(kIdsUnknownMode);
    (new CMessage("%s", kIdsUnknownMode, kSeverityError, text.c_str()))->Log();
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return kTvrFailure;
  }
  CQNPersistenceUnit* base = images.m_pBaseImage;
  CQNObject* baseRoot = base != nullptr ? base->GetObjectA() : nullptr;
  if (baseRoot == nullptr) return kTvrFailure;
  if (base->MasterId() == 0) {
    QNOQuillonObjectInfo info;
    QNOQuillon::Instance()->GetObjectInfo(baseRoot->GetId(), info);
    base->SetMasterId(info.m_nMasterId);
  }
  const DWORD sub = baseRoot->GetSubObjectId();
  if (mode == kRefreshClient && sub != 0) base->RemoveHFM();

  pm::platform::WaitCursor wait;
  CQNPersistenceUnit* client = images.m_pClientImage;
  bool built = false;
  if (client == nullptr) {
    client = ConstructPersistenceUnitImage(clientModel, library);
    if (client == nullptr || client->GetObjectA() == nullptr) return kTvrFailure;
    client->SetMasterId(base->MasterId());
    built = true;
    if ((mode == kReviewChanges || mode == kRefreshClient) && sub != 0) {
      client->CopyState(base);
      client->IgnoreAlternateId();
    }
  }
  CQNObject* clientRoot = client->GetObjectA();
  auto releaseBuilt = [&] {
    if (built) CloseAndDrop(client);
  };
  images.m_pSavedUnit = nullptr;
  images.m_pClientResult = nullptr;
  client->CopyAccessInfo(base);
  client->SetResolver(new CQNRefResolver(clientRoot));
  if (client->RetrieveFromClient() == 0) {
    releaseBuilt();
    return kTvrFailure;
  }
  int modified = 0;
  if (mode == kDisplayOnly || mode == kRefreshClient) {
    if (baseRoot->ServerIsModified(&modified) != 0) modified = 0;
  }
  const bool older = base->MasterId() != 0 && baseRoot->GetId() != base->MasterId();
  if (mode == kRefreshClient && modified == 0 && !older) {
    releaseBuilt();
    return kTvrNothingToDo;
  }

  CQNPersistenceUnit* current = nullptr;
  CQNUpdateScript* k = nullptr;
  CQNUpdateScript* s = nullptr;
  TVRRC rc = 0;
  if (modified == 0 && !older) {
    s = NewScript(false, baseRoot);
    s->SetUDPNameMap(client->GetUDPNameMap());
    rc = s->Build(baseRoot, clientRoot, 0, 0, 0, static_cast<DWORD>(mode), 0);
  } else {
    if (base->MasterId() != 0)
      current = QNOQuillon::Instance()->LoadPersistenceUnit(
          base->MasterId(), pm::repomodels::kOpenCurrentForMerge, library, 0, 0, false);
    if (current == nullptr || current->GetObjectA() == nullptr) {
      releaseBuilt();
      return kTvrFailure;
    }
    CQNObject* currentRoot = current->GetObjectA();
    if (sub != 0) {
      current->MakeSubModelIclObjSet(sub);
      current->CopyState(base);
      current->IgnoreAlternateId();
    }
    k = NewScript(true, baseRoot);
    k->SetUDPNameMap(client->GetUDPNameMap());
    rc = k->Build(baseRoot, currentRoot, 0, 1, 0, static_cast<DWORD>(mode), 1);
    if (rc == 0 && k->IsEmpty()) {
      delete k;
      k = nullptr;
    }
    if (rc == 0) {
      s = NewScript(k != nullptr, currentRoot);
      s->SetUDPNameMap(client->GetUDPNameMap());
      rc = s->Build(currentRoot, clientRoot, 0, 0, 0, static_cast<DWORD>(mode), 0);
    }
    if (rc == 0) {
      DropRecomputedValues(base, s, k);
      client->GetToggleConstraints(base, current, s, k, false);
      MarkConflicts(s, k);
      // A refresh takes the stored pages' revisions: the client's own only
      // put back those it opened with (kept, its next save listed and
      // stored them as a change).
      if (mode == kRefreshClient) DropRevisionsGoingBack(s);
    }
  }
  if (rc != 0) {
    // A script that cannot be built ends the call: what was made goes.
    delete s;
    delete k;
    ReleaseLoaded(current, library);
    releaseBuilt();
    return rc;
  }
  const WORD cancelled = s->EnforcePermissions();
  client->GetToggleConstraints(base, current, s, k, cancelled != 0);

  // An owned configuration lives to the end of the call (the partial
  // application reads it).
  std::unique_ptr<QNOScriptConfiguration> owned;
  if ((showReview || cancelled != 0) && Reviewed()) {
    CPtrList* displays = s->GetEnglish();
    CPtrList* others = k != nullptr ? k->GetEnglish() : nullptr;
    if (k != nullptr) s->MakeParallel(k, displays, others);
    QNToggleCallback toggle = &CQNUpdateScript::DefaultToggleCallback;
    if (configuration != nullptr && configuration->m_bTogglingAllowed == 0) toggle = nullptr;
    const std::string title = mode == kReviewChanges   ? pm::repocore::LayerText(kIdsReviewTitle)
                              : mode == kRefreshClient ? pm::repocore::LayerText(kIdsRefreshTitle)
                                                       : std::string();
    if (mode == kReviewChanges || mode == kRefreshClient) {
      if (configuration == nullptr) {
        owned = std::make_unique<QNOScriptConfiguration>();
        configuration = owned.get();
      }
      configuration->m_nReviewDisplayMode = QNOScriptConfiguration::kAlwaysShow;
      configuration->m_bReviewOnly = mode == kReviewChanges;
    }
    // The first checker travels in the configuration while the review runs.
    QNOChangeConsistencyCheckerI* first = ReportingChecker(this, true, s, k);
    if (configuration != nullptr) {
      configuration->m_pConsistencyChecker = first;
      first = nullptr;
    }
    client->GetToggleConstraints(base, current, s, k, cancelled != 0);
    const TVRURC answer = PluginReview(GetHandle(), displays, others, s, k, nullptr, title.c_str(),
                                       1, cancelled, toggle, configuration);
    if (configuration != nullptr) {
      configuration->m_bReviewOnly = false;
      first = configuration->m_pConsistencyChecker;
      configuration->m_pConsistencyChecker = nullptr;
    }
    ReleaseChecker(first);
    if (answer == 0) {
      QNOChangeConsistencyCheckerI* second = ReportingChecker(this, false, s, k);
      QNOUserInterfaceI* ui = second != nullptr ? UserInterface() : nullptr;
      if (ui != nullptr) ui->ShowConsistencyResults(second);
      if (configuration != nullptr) {
        configuration->m_pConsistencyChecker = second;
      } else {
        ReleaseChecker(second);
      }
    }
    CQNUpdateScript::DeleteDisplay(displays);
    CQNUpdateScript::DeleteDisplay(others);
    if (answer == 0) {
      CQNPersistenceUnit* target = mode == kRefreshClient ? current : base;
      const bool partial =
          mode == kRefreshClient || (mode == kReviewChanges && s->GetCancelCount() != 0);
      if (partial && target != nullptr) {
        rc = ApplyPartialScript(s, target, client, showReview ? 1 : 0, 1, images.m_pSavedUnit,
                                images.m_pClientResult, configuration, nullptr);
      } else if (mode == kReviewChanges) {
        rc = ClientId() == 2 && (!s->IsEmpty() || (k != nullptr && !k->IsEmpty()))
                 ? 1
                 : kTvrNothingToDo;
      }
    } else {
      rc = 1;
    }
  }
  // The checker left in the configuration belongs to this call.
  QNOChangeConsistencyCheckerI* checker = nullptr;
  if (configuration != nullptr) {
    checker = configuration->m_pConsistencyChecker;
    configuration->m_pConsistencyChecker = nullptr;
  }
  ReleaseChecker(checker);
  delete s;
  delete k;
  if (current != nullptr) {
    if (mode == kRefreshClient && rc == 0) {
      images.m_pCurrentUnit = current;
    } else {
      ReleaseLoaded(current, library);
    }
  }
  releaseBuilt();
  return rc;
}
