// Dependency walks and the cancel, retain and security rules of records.
// Every rule that spreads through parents and children walks with a stack
// of its own, so that a chain of any length is decided without recursion.
#include <unordered_set>
#include <vector>

#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// Strings of the layer's tables.
constexpr UINT kIdsMigratorNotReady = 21499;

// A create of an object whose context is a library: automatic cancels of a
// model's changes leave it alone.
bool IsLibraryCreate(CQNUpdate* r) {
  if (r->GetUpdateClass() != CQNRepository::m_nDoCreate || r->GetObjectA() == nullptr) return false;
  CQNObject* context = r->GetObjectA()->GetContext();
  return context != nullptr && context->GetClass() == CQNRepository::m_nLibraryClass;
}

}  // namespace

// --- Walks ---

CQNUpdateInspector::~CQNUpdateInspector() = default;
CQNUpdateMigrator::~CQNUpdateMigrator() = default;

void CQNUpdateMigrator::StartAt(CQNUpdate* start, TVR_MIGRATION_SENSE sense,
                                CQNUpdateInspector* inspector) {
  m_eSense = sense;
  m_pInspector = inspector;
  m_queue.RemoveAll();
  if (start == nullptr) return;
  if (CQNUpdateScript* script = start->GetScript()) {
    if (inspector != nullptr) {
      for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
        CQNUpdate* record = script->GetNext(pos);
        record->ClearStatusBits(kUpdVisited);
        inspector->OnWalkRecord(record);
      }
    } else {
      // Only records a walk marked carry the mark: clearing those clears
      // the script's marks without a pass over every record.
      for (DWORD handle : script->m_visited)
        if (CQNUpdate* record = CQNUpdate::FromHandle(handle)) record->ClearStatusBits(kUpdVisited);
    }
    script->m_visited.clear();
  }
  start->ClearStatusBits(kUpdVisited);
  if (inspector != nullptr) {
    if (start->GetScript() == nullptr) inspector->OnWalkRecord(start);
    inspector->OnStart(start);
  }
  m_queue.AddTail(start);
}

CQNUpdate* CQNUpdateMigrator::GetNext() {
  if (m_eSense != kMigrateToChildren && m_eSense != kMigrateToParents) {
    pm::repocore::ReportString(kIdsMigratorNotReady, 0, kSeverityError);
    return nullptr;
  }
  if (m_queue.IsEmpty()) return nullptr;
  auto* record = static_cast<CQNUpdate*>(m_queue.RemoveHead());
  if (!record->IsVisited() && record->GetScript() != nullptr)
    record->GetScript()->m_visited.push_back(record->GetHandle());
  record->SetStatusBits(kUpdVisited);
  const auto& next = m_eSense == kMigrateToChildren ? record->Children() : record->Parents();
  for (CQNUpdate* r : next) {
    if (r->IsVisited()) continue;
    if (m_pInspector != nullptr && m_pInspector->Accept(r) == 0) continue;
    m_queue.AddTail(r);
  }
  return record;
}

void CQNDescentUpdateToggleInspector::OnWalkRecord(CQNUpdate* record) {
  record->ClearStatusBits(kUpdInDescent);
}

void CQNDescentUpdateToggleInspector::OnStart(CQNUpdate* start) {
  CQNUpdateMigrator* migrator = pm::repomodels::NewMigrator();
  migrator->StartAt(start, kMigrateToChildren, nullptr);
  while (CQNUpdate* r = migrator->GetNext()) r->SetStatusBits(kUpdInDescent);
  // A second start clears the visited marks of the whole script again.
  migrator->StartAt(start, kMigrateToChildren, nullptr);
  delete migrator;
}

int CQNDescentUpdateToggleInspector::Accept(CQNUpdate* record) {
  for (CQNUpdate* parent : record->Parents()) {
    const WORD s = parent->GetStatus();
    if ((s & kUpdInDescent) != 0 && (s & kUpdVisited) == 0) return 0;
  }
  return 1;
}

// --- User decisions ---

bool CQNUpdate::ToggleIncludesParents(bool) { return false; }

bool CQNUpdate::UserToggle(bool cancel) {
  return ExecuteUserToggle(cancel, ToggleIncludesParents(cancel));
}

bool CQNUpdate::ApplyUserDecision(bool cancel) {
  if (cancel ? IsCancelled() : IsRetained()) return false;
  if (cancel) {
    ClearStatusBits(kUpdRetained);
    SetStatusBits(kUpdDecided | kUpdUserCancel);
  } else {
    ClearStatusBits(kUpdUserCancel | kUpdAutoCancel);
    SetStatusBits(kUpdDecided | kUpdRetained);
  }
  if (m_pConverse != nullptr) {
    if (cancel) {
      m_pConverse->ClearStatusBits(kUpdUserCancel | kUpdAutoCancel);
      m_pConverse->SetStatusBits(kUpdRetained);
    } else {
      m_pConverse->ClearStatusBits(kUpdRetained);
      m_pConverse->SetStatusBits(kUpdUserCancel);
    }
  }
  return true;
}

bool CQNUpdate::ExecuteUserToggle(bool cancel, bool includeParents) {
  // Each entry: a record and whether its decision goes to its parents. A
  // record is decided when it is taken from the stack; its children are
  // pushed last so that they are decided first, in array order, as a
  // recursive walk would.
  struct Step {
    CQNUpdate* record;
    bool parents;
    bool waitedFor;  // reached as a bookkeeping parent of a decided record
  };
  std::vector<Step> stack{{this, includeParents, false}};
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    if (!step.record->ApplyUserDecision(cancel)) continue;
    // A cancel does not reach a bookkeeping parent (a diagram's revision):
    // the record waits for it but does not depend on it. A retain does (the
    // kept change needs its page raised), but goes no further from it: the
    // other changes of the page wait for it too and do not depend on it, and
    // keeping them would keep what the user never asked for (a stale value
    // that only puts back another user's change).
    if (step.waitedFor) continue;
    if (step.parents)
      for (auto it = step.record->m_aParents.rbegin(); it != step.record->m_aParents.rend(); ++it) {
        const bool bookkeeping = (*it)->IsBookkeeping();
        if (!cancel || !bookkeeping)
          stack.push_back({*it, (*it)->ToggleIncludesParents(cancel), bookkeeping});
      }
    for (auto it = step.record->m_aChildren.rbegin(); it != step.record->m_aChildren.rend(); ++it)
      stack.push_back({*it, (*it)->ToggleIncludesParents(cancel), false});
  }
  return true;
}

bool CQNUpdate::UserCancel() {
  if (IsCancelled()) return true;
  return UserToggle(true);
}

bool CQNUpdate::UserRetain() {
  if (IsRetained()) return true;
  return UserToggle(false);
}

// --- Security ---

void CQNUpdate::SecurityCancel() { ExecuteSecurityToggle(SecurityIncludesParents()); }

void CQNUpdate::ExecuteSecurityToggle(bool includeParents) {
  struct Step {
    CQNUpdate* record;
    bool parents;
  };
  std::vector<Step> stack{{this, includeParents}};
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    CQNUpdate* r = step.record;
    if (r->IsCancelledBySecurity()) continue;
    r->SetStatusBits(kUpdDecided | kUpdSecurityCancel);
    if (step.parents)
      for (auto it = r->m_aParents.rbegin(); it != r->m_aParents.rend(); ++it)
        stack.push_back({*it, (*it)->SecurityIncludesParents()});
    for (auto it = r->m_aChildren.rbegin(); it != r->m_aChildren.rend(); ++it)
      stack.push_back({*it, (*it)->SecurityIncludesParents()});
  }
}

bool CQNUpdate::IsBlockedBySecurity() const {
  if (m_nSecurityState != 0) return m_nSecurityState == 11;
  // Post-order over the parents: a record is decided once all the parents
  // it looks at are; the first blocked parent decides it.
  struct Frame {
    const CQNUpdate* record;
    std::size_t next;
  };
  std::vector<Frame> stack{{this, 0}};
  std::unordered_set<const CQNUpdate*> open{this};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const CQNUpdate* r = f.record;
    if (r->m_nSecurityState == 0 && r->IsCancelledBySecurity()) r->m_nSecurityState = 11;
    bool pushed = false;
    while (r->m_nSecurityState == 0 && f.next < r->m_aParents.size()) {
      const CQNUpdate* p = r->m_aParents[f.next];
      if (p->m_nSecurityState == 11) {
        r->m_nSecurityState = 11;
      } else if (p->m_nSecurityState == 10 || open.count(p) != 0) {
        ++f.next;
      } else {
        open.insert(p);
        stack.push_back({p, 0});
        pushed = true;
        break;
      }
    }
    if (pushed) continue;
    if (r->m_nSecurityState == 0) r->m_nSecurityState = 10;
    open.erase(r);
    stack.pop_back();
  }
  return m_nSecurityState == 11;
}

// --- Automatic cancels ---

int CQNUpdate::BaseCanBeCancelled() {
  if (IsRetained()) return 0;
  if (m_pConverse != nullptr && m_pConverse->IsCancelledByUser()) return 0;
  if (GetOperation() == kTvrUpdateOther && !m_aParents.empty()) {
    CQNUpdateMigrator* migrator = pm::repomodels::NewMigrator();
    migrator->StartAt(this, kMigrateToParents, nullptr);
    int result = 1;
    while (CQNUpdate* r = migrator->GetNext()) {
      const TVRUPDATE op = r->GetOperation();
      if ((op == kTvrUpdateCreate || op == kTvrUpdateDelete) && !r->IsCancelled()) {
        result = 0;
        break;
      }
    }
    delete migrator;
    return result;
  }
  return 1;
}

int CQNUpdate::CanBeCancelled() { return BaseCanBeCancelled(); }

int CQNDoDelete::CanBeCancelled() {
  // A delete cannot be cancelled while a parent cannot; parents that are
  // deletes ask their own parents in turn.
  std::vector<CQNUpdate*> stack(Parents().rbegin(), Parents().rend());
  std::unordered_set<CQNUpdate*> seen{this};
  while (!stack.empty()) {
    CQNUpdate* p = stack.back();
    stack.pop_back();
    if (!seen.insert(p).second) continue;
    if (auto* del = dynamic_cast<CQNDoDelete*>(p)) {
      if (del->BaseCanBeCancelled() == 0) return 0;
      stack.insert(stack.end(), del->Parents().rbegin(), del->Parents().rend());
    } else if (p->CanBeCancelled() == 0) {
      return 0;
    }
  }
  return BaseCanBeCancelled();
}

void CQNUpdate::AutoCancel() {
  CQNUpdateMigrator* down = pm::repomodels::NewMigrator();
  // The walk up passes no bookkeeping record (a diagram's revision): the
  // record waits for it but does not depend on it, and a cancel of it would
  // take every other change of the page.
  std::vector<CQNUpdate*> visited{this};
  std::unordered_set<CQNUpdate*> seen{this};
  for (std::size_t at = 0; at < visited.size(); ++at)
    for (CQNUpdate* p : visited[at]->m_aParents)
      if (!p->IsBookkeeping() && seen.insert(p).second) visited.push_back(p);
  for (CQNUpdate* r : visited) {
    if (IsLibraryCreate(r)) continue;
    if (CancelCausesParentCancel(r)) {
      r->SetInConflict();
      if (r->IsTopLevel()) r->CancelWithChildren(down, kUpdAutoCancel);
    }
  }
  if (!IsCancelled()) CancelWithChildren(down, kUpdAutoCancel);
  delete down;
}

void CQNUpdate::CancelWithChildren(CQNUpdateMigrator* migrator, WORD bits) {
  CQNUpdateMigrator* own = migrator == nullptr ? pm::repomodels::NewMigrator() : nullptr;
  CQNUpdateMigrator* walk = migrator != nullptr ? migrator : own;
  walk->StartAt(this, kMigrateToChildren, nullptr);
  std::vector<CQNUpdate*> visited;
  while (CQNUpdate* r = walk->GetNext()) visited.push_back(r);
  for (CQNUpdate* r : visited) {
    r->SetStatusBits(bits);
    for (CQNUpdate* p : r->m_aParents)
      if (!p->IsCancelled() && !IsLibraryCreate(p) && CancelCausesParentCancel(p) &&
          !p->IsBookkeeping())
        p->PushChangesToParentAndRecur(bits);
  }
  delete own;
}

void CQNUpdate::PushChangesToParentAndRecur(WORD bits) {
  std::vector<CQNUpdate*> stack{this};
  while (!stack.empty()) {
    CQNUpdate* r = stack.back();
    stack.pop_back();
    if (r->IsCancelled()) continue;
    r->SetStatusBits(bits);
    if (r->m_pConverse != nullptr) r->m_pConverse->ClearStatusBits(bits);
    for (auto it = r->m_aParents.rbegin(); it != r->m_aParents.rend(); ++it)
      if (!IsLibraryCreate(*it) && r->CancelCausesParentCancel(*it) && !(*it)->IsBookkeeping())
        stack.push_back(*it);
    for (auto it = r->m_aChildren.rbegin(); it != r->m_aChildren.rend(); ++it) stack.push_back(*it);
  }
}
