/*
 * Keeps change records sorted by order key, links them as parents and children, prunes them and
 * turns them into display lines for review. The list, the key runs, the hundreds index and the set
 * of out-of-order records describe the same nodes, so Insert, AddHead and RemoveAt update them
 * together and other code should change the list through these. A review goes from GetEnglish,
 * which walks the dependency graph and yields the lines, through the toggle callback, which
 * cancels or retains whole subtrees, to SetScriptFlags, which copies the outcome back into the
 * lines. DeleteDisplay frees the lines afterwards; the records stay with the script.
 */
#include "repository/repomodels/update_script.h"

#include <algorithm>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_display.h"

QNOChangeScriptI::~QNOChangeScriptI() = default;

CQNUpdateScript::CQNUpdateScript(CQNObject* object)
    : m_pObject(object), m_pUpdates(new CPtrList(10)) {}

CQNUpdateScript::~CQNUpdateScript() {
  // Conflict pairs may be one-sided (two records pointing at one partner
  // that points back at the later): records of the partners' scripts that
  // point into this script forget those partners first.
  std::unordered_set<CQNUpdate*> mine;
  std::unordered_set<CQNUpdateScript*> partners;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    mine.insert(r);
    if (r->m_pConverse != nullptr && r->m_pConverse->GetScript() != this &&
        r->m_pConverse->GetScript() != nullptr)
      partners.insert(r->m_pConverse->GetScript());
  }
  for (CQNUpdateScript* other : partners)
    for (POSITION pos = other->GetHeadPosition(); pos != nullptr;) {
      CQNUpdate* r = other->GetNext(pos);
      if (mine.count(r->m_pConverse) != 0) r->m_pConverse = nullptr;
    }
  // Records are deleted from the tail so that no record outlives a record
  // it was linked to by more than this loop.
  while (!m_pUpdates->IsEmpty()) {
    // The node leaves the list before its record is deleted, so the list holds no pointer to a
    // freed record while a destructor runs.
    auto* record = static_cast<CQNUpdate*>(m_pUpdates->GetTail());
    m_pUpdates->RemoveAt(m_pUpdates->GetTailPosition());
    delete record;
  }
  delete m_pUpdates;
  m_pClientUpdateScript = nullptr;
}

// The in-script bit makes a record that is reachable through several parents appear once:
// GetEnglish sets it after the first showing, and this test then turns the record down.
bool CQNUpdateScript::IsToBeDisplayed(CQNUpdate* record, int) {
  return (record->GetStatus() & (kUpdInScript | kUpdKilled)) == 0;
}

bool CQNSingleScript::IsToBeDisplayed(CQNUpdate* record, int abbreviated) {
  if (!CQNUpdateScript::IsToBeDisplayed(record, abbreviated)) return false;
  return abbreviated == 0 || pm::repomodels::ShownAtTopLevel(record);
}

// In the abbreviated view a record must be in conflict to be shown, whereas the single script goes
// by top-level visibility.
bool CQNParallelScript::IsToBeDisplayed(CQNUpdate* record, int abbreviated) {
  if ((record->GetStatus() & (kUpdInScript | kUpdKilled)) != 0) return false;
  return abbreviated == 0 || record->IsInConflict();
}

// --- Ordered insertion ---

void CQNUpdateScript::SetRunEnd(const KeyRun& run) {
  // The run's first record carries the position of its last one; a run of one record carries null.
  // Callers must therefore repeat this whenever either end of a run moves.
  GetAt(run.first)->m_posRunEnd = run.first != run.last ? run.last : nullptr;
}

void CQNUpdateScript::Insert(CQNUpdate* record) {
  if (record == nullptr) return;
  record->LinkScript(this);
  const WORD key = record->GetOrder();
  // Key 250 falls into bucket 2. The largest WORD key, 65535, gives 655, which is inside the
  // array.
  const int bucket = std::min(key / 100, kOrderIndexSize - 1);
  if (m_pUpdates->IsEmpty()) {
    // With no node left, positions kept from earlier records would be stale, so both lookup
    // structures start afresh.
    std::fill(std::begin(m_aOrderIndex), std::end(m_aOrderIndex), nullptr);
    m_runs.clear();
  }
  // The new record goes behind the last record of its key, or before the
  // first record of the next greater key, or to the tail.
  POSITION pos;
  auto run = m_runs.find(key);
  if (run != m_runs.end()) {
    pos = m_pUpdates->InsertAfter(run->second.last, record);
    run->second.last = pos;
    ++run->second.count;
    SetRunEnd(run->second);
  } else {
    // With runs for keys 100 and 300, key 200 finds run 300 and goes before its first record. Key
    // 400 finds none and goes to the tail. Records placed by AddHead are in no run and so do not
    // influence the place.
    auto next = m_runs.upper_bound(key);
    pos = next != m_runs.end() ? m_pUpdates->InsertBefore(next->second.first, record)
                               : m_pUpdates->AddTail(record);
    m_runs.emplace(key, KeyRun{pos, pos, 1});
    record->m_posRunEnd = nullptr;
  }
  POSITION& entry = m_aOrderIndex[bucket];
  // Within one bucket the lower key wins: 250 replaces an entry at 270 because 50 < 70. An equal
  // key leaves the entry alone, since the new record stands behind the older one.
  if (entry == nullptr || key % 100 < GetAt(entry)->GetOrder() % 100) entry = pos;
}

void CQNUpdateScript::AddHead(CQNUpdate* record) {
  if (record == nullptr) return;
  record->LinkScript(this);
  record->m_posRunEnd = nullptr;
  m_pUpdates->AddHead(record);
  // Remembering the record here tells RemoveAt not to count it against a run that happens to have
  // the same key.
  m_outOfOrder.insert(record);
}

void CQNUpdateScript::RemoveAt(POSITION pos) {
  CQNUpdate* record = GetAt(pos);
  const WORD key = record->GetOrder();
  // A record from AddHead may share its key with a run it was not counted in; treating it as
  // having no run keeps that run's count and ends intact.
  auto run = m_outOfOrder.erase(record) != 0 ? m_runs.end() : m_runs.find(key);
  if (run != m_runs.end()) {
    KeyRun& r = run->second;
    record->m_posRunEnd = nullptr;
    if (--r.count == 0) {
      m_runs.erase(run);
    } else {
      // Records of one key stand next to each other, so while the count is above zero the
      // neighbour of a removed end belongs to the same run. The neighbours are read before the
      // node is removed at the bottom.
      if (pos == r.first) {
        POSITION next = pos;
        m_pUpdates->GetNext(next);
        r.first = next;
      }
      if (pos == r.last) {
        POSITION prev = pos;
        m_pUpdates->GetPrev(prev);
        r.last = prev;
      }
      SetRunEnd(r);
    }
  }
  const int bucket = std::min(key / 100, kOrderIndexSize - 1);
  if (m_aOrderIndex[bucket] == pos) m_aOrderIndex[bucket] = nullptr;
  if (m_posCurrent == pos) m_posCurrent = nullptr;
  m_pUpdates->RemoveAt(pos);
}

// The order matters: RemoveAt still reads the record's key, and Unlink must detach it from related
// records before the memory goes.
void CQNUpdateScript::Discard(POSITION pos) {
  CQNUpdate* record = GetAt(pos);
  RemoveAt(pos);
  record->Unlink();
  delete record;
}

void CQNUpdateScript::DropRecords(const std::function<bool(CQNUpdate*)>& drop) {
  for (POSITION p = GetTailPosition(); p != nullptr;) {
    POSITION here = p;
    // GetPrev moves p on before the node may be discarded, so the walk does not depend on a
    // removed position.
    CQNUpdate* r = GetPrev(p);
    if (drop(r)) Discard(here);
  }
}

// --- Searches ---

CQNUpdate* CQNUpdateScript::Find(unsigned short updateClass, CQNObject* object) {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (updateClass != CQNRepository::m_nDoNothing && r->GetUpdateClass() != updateClass) continue;
    // A null object matches every record of the class. Otherwise the record's object must be the
    // given one or have it as its image; records without an object fail the test.
    if (object != nullptr && r->GetObjectA() != object &&
        (r->GetObjectA() == nullptr || r->GetObjectA()->GetImage() != object))
      continue;
    return r;
  }
  return nullptr;
}

bool CQNUpdateScript::HasDeletes() { return Find(CQNRepository::m_nDoDelete, nullptr) != nullptr; }

CQNUpdate* CQNUpdateScript::FindPropUpdate(CQNObject* object, const char* propertyName) {
  // Without a name, the first property record of the object is the answer, whatever property it
  // sets.
  if (propertyName == nullptr) return Find(CQNRepository::m_nDoSetProperty, object);
  CString name;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (r->GetUpdateClass() != CQNRepository::m_nDoSetProperty) continue;
    if (object != nullptr && r->GetObjectA() != object &&
        (r->GetObjectA() == nullptr || r->GetObjectA()->GetImage() != object))
      continue;
    r->GetPropertyName(name);
    if (name == propertyName) return r;
  }
  return nullptr;
}

CQNUpdateDisplay* CQNUpdateScript::FindInDisplay(CPtrList* displays, TVR_UPDATE_COLUMN column,
                                                 DWORD value) {
  if (displays == nullptr) return nullptr;
  for (POSITION pos = displays->GetHeadPosition(); pos != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(displays->GetNext(pos));
    if (d->GetPropA(column) == value) return d;
  }
  return nullptr;
}

CString CQNUpdateScript::UDPName(unsigned short id) const {
  if (m_pUDPNameMap == nullptr) return CString();
  auto it = m_pUDPNameMap->find(id);
  return it != m_pUDPNameMap->end() ? it->second : CString();
}

// --- Links ---

void CQNUpdateScript::LinkParentChild(CQNUpdate* parent, CQNUpdate* child) {
  if (parent == nullptr || child == nullptr || parent == child) return;
  auto& kids = parent->m_aChildren;
  if (std::find(kids.begin(), kids.end(), child) != kids.end()) return;
  // Refuses the reverse of an existing link: once A is the parent of B, a call with B as parent
  // and A as child changes nothing. The test covers direct links only.
  auto& parents = parent->m_aParents;
  if (std::find(parents.begin(), parents.end(), child) != parents.end()) return;
  kids.push_back(child);
  child->m_aParents.push_back(parent);
}

void CQNUpdateScript::MakeSibling(CQNUpdate* a, CQNUpdate* b) {
  if (a == nullptr || b == nullptr) return;
  // Gives a the same parents as b and adds to those it already has. If a is itself a parent of b,
  // LinkParentChild skips that one as a self-link.
  const std::vector<CQNUpdate*> parents = b->Parents();
  for (CQNUpdate* p : parents) LinkParentChild(p, a);
}

void CQNUpdateScript::LinkUpdates() {
  auto clearChains = [this] {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
      CQNObject* object = GetNext(pos)->GetObjectA();
      if (object == nullptr) continue;
      object->ClearFirstUpdate();
      if (object->GetImage() != nullptr) object->GetImage()->ClearFirstUpdate();
    }
  };
  // The chains hang on the objects, not on this script, so leftovers must go before the records
  // are chained. Linking starts once every record with an object has been offered to its chain,
  // and the chains are cleared again at the end.
  clearChains();
  for (POSITION pos = GetTailPosition(); pos != nullptr;) {
    CQNUpdate* r = GetPrev(pos);
    if (r->GetObjectA() != nullptr) r->GetObjectA()->AddToObjectUpdateChain(r);
  }
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (r->GetObjectA() != nullptr) r->GetObjectA()->FindAndLinkRelatedUpdates(r, this);
  }
  clearChains();
}

// --- Pruning ---

TVRRC CQNUpdateScript::Filter() {
  for (POSITION pos = GetTailPosition(); pos != nullptr;) {
    POSITION here = pos;
    CQNUpdate* r = GetPrev(pos);
    CQNObject* object = r->GetObjectA();
    // Local updates of upstream or downstream objects are dropped; other updates of those objects
    // stay.
    if (object != nullptr && (object->IsUpstream() || object->IsDownstream()) && r->IsLocalUpdate())
      Discard(here);
  }
  return 0;
}

void CQNUpdateScript::RemoveSASDChanges() {
  for (POSITION pos = GetTailPosition(); pos != nullptr;) {
    POSITION here = pos;
    CQNUpdate* r = GetPrev(pos);
    if (r->GetUpdateClass() == CQNRepository::m_nDoRemoveMember) Discard(here);
  }
}

void CQNUpdateScript::RemoveLibraryDoSetProperty() {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    POSITION here = pos;
    CQNUpdate* r = GetNext(pos);
    const unsigned short kind = r->GetUpdateClass();
    if (kind != CQNRepository::m_nDoSetProperty && kind != CQNRepository::m_nDoSetPhysicalProp)
      continue;
    CQNObject* object = r->GetObjectA();
    CQNObject* container = object != nullptr ? object->GetContext() : nullptr;
    // The record leaves the list and its indexes but is neither unlinked nor deleted, unlike in
    // Discard.
    if (container != nullptr && container->GetClass() == CQNRepository::m_nLibraryClass)
      RemoveAt(here);
  }
}

// --- Review ---

CPtrList* CQNUpdateScript::GetEnglish() {
  auto* displays = new CPtrList(10);
  CQNUpdateMigrator* migrator = pm::repomodels::NewMigrator();
  // The new list reaches ServerExecute through this static pointer, as the current record does
  // through another. Both are reset to null after the walk, so calls to this method must not
  // overlap or nest.
  CQNObject::m_pDisplayUpdateScript = displays;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) GetNext(pos)->ClearInScript();
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* top = GetNext(pos);
    // A top-level record already shown during an earlier walk is not used as a start again.
    if (!top->IsTopLevel() || top->IsInScript()) continue;
    migrator->StartAt(top, kMigrateToChildren, nullptr);
    while (CQNUpdate* r = migrator->GetNext()) {
      if (!IsToBeDisplayed(r, m_bAbbreviateDisplay)) continue;
      CQNObject::m_pCurrentUpdate = r;
      r->ServerExecute();
      r->SetInScript();
    }
  }
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) GetNext(pos)->ClearInScript();
  CQNObject::m_pCurrentUpdate = nullptr;
  CQNObject::m_pDisplayUpdateScript = nullptr;
  // Needs the finished list, because it sets status and toggle on each line. The caller owns the
  // returned list and can release it with DeleteDisplay.
  SetScriptFlags(displays);
  delete migrator;
  return displays;
}

void CQNUpdateScript::DeleteDisplay(CPtrList* displays) {
  if (displays == nullptr) return;
  // Nested lines go first: a main line's destructor does not touch them.
  std::vector<CQNUpdateDisplay*> lines;
  for (POSITION pos = displays->GetHeadPosition(); pos != nullptr;)
    lines.push_back(static_cast<CQNUpdateDisplay*>(displays->GetNext(pos)));
  displays->RemoveAll();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) delete *it;
  delete displays;
}

void CQNUpdateScript::SetScriptFlags(CPtrList* displays) {
  if (displays == nullptr) return;
  for (POSITION pos = displays->GetHeadPosition(); pos != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(displays->GetNext(pos));
    CQNUpdate* r = d->GetUpdate();
    DWORD status = 0;
    // Status is 0 for a live record or a line without one, 1 for a cancelled record and 2 for one
    // cancelled by security.
    if (r != nullptr && r->IsCancelled()) status = r->IsCancelledBySecurity() ? 2 : 1;
    d->SetPropA(kColStatus, status);
    d->SetPropA(kColToggle, 0);
  }
}

void CQNUpdateScript::AcceptModifiedValues(HWND window, int applyToWindow) {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    CQNUpdateDisplay* d = r->GetDisplay();
    // Records without a line or without an edited value are left alone; the rest take the value
    // first, so that the optional window call runs on the changed record.
    if (d == nullptr || d->GetModifiedValue() == nullptr) continue;
    r->ModifyValue(d->GetModifiedValue());
    if (applyToWindow != 0) r->WindowExecute(window, 0);
  }
}

DWORD CQNUpdateScript::GetCancelCount() {
  DWORD n = 0;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;)
    if (GetNext(pos)->IsCancelled()) ++n;
  return n;
}

void CQNUpdateScript::DefaultToggleCallback(void* displays1, void* script1, void* displays2,
                                            void* script2) {
  auto* list1 = static_cast<CPtrList*>(displays1);
  auto* s1 = static_cast<CQNUpdateScript*>(script1);
  auto* list2 = static_cast<CPtrList*>(displays2);
  auto* s2 = static_cast<CQNUpdateScript*>(script2);
  CQNUpdateMigrator* migrator = pm::repomodels::NewMigrator();
  CQNDescentUpdateToggleInspector inspector;
  if (s1 != nullptr)
    for (POSITION pos = s1->GetHeadPosition(); pos != nullptr;)
      s1->GetNext(pos)->ClearStatusBits(kUpdDecided);
  if (s2 != nullptr)
    for (POSITION pos = s2->GetHeadPosition(); pos != nullptr;)
      s2->GetNext(pos)->ClearStatusBits(kUpdDecided | kUpdRetained);
  if (list1 != nullptr) {
    for (POSITION pos = list1->GetHeadPosition(); pos != nullptr;) {
      auto* d = static_cast<CQNUpdateDisplay*>(list1->GetNext(pos));
      CQNUpdate* toggled = d->GetUpdate();
      if (d->GetPropA(kColToggle) == 0 || toggled == nullptr) continue;
      // Read once before the walk, because the walk may change the toggled record itself. The
      // whole subtree then goes one way: a cancelled start retains its descendants, a live start
      // cancels them, whatever their own state was.
      const bool wasCancelled = toggled->IsCancelled();
      migrator->StartAt(toggled, kMigrateToChildren, &inspector);
      while (CQNUpdate* r = migrator->GetNext()) {
        // Records marked as decided are passed over; the marks from earlier calls were cleared
        // above for both scripts.
        if ((r->GetStatus() & kUpdDecided) != 0) continue;
        if (wasCancelled) {
          r->UserRetain();
        } else {
          r->UserCancel();
        }
      }
    }
  }
  // Refreshing the lines also sets their toggle column back to 0, so the next call does not repeat
  // these toggles.
  SetScriptFlags(list1);
  if (list2 != nullptr) SetScriptFlags(list2);
  delete migrator;
}
