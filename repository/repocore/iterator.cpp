/*
 * Walks the objects under a container one at a time: a caller binds an iterator, calls GetFirst
 * with a class selection, then GetNext until it answers null. GetNext replays the marked objects,
 * follows a chain set up by WalkChain, or falls back on the subclass's Get(), depending on the
 * state bits that Initialize and WalkChain leave. IterateOver moves the iterator to another
 * container and ends in Initialize, so a rebound iterator starts afresh. Iterators nest: an outer
 * one binds an inner one to an object it reaches, drains it, then unbinds it with a null
 * container, so IsActive tells whether contents are still pending.
 */
#include "repository/repocore/iterator.h"

#include <cstring>

#include "platform/core/strcompare.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/library.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/subject_area.h"

namespace {

// Room for marks is reserved in steps of this many: the first Mark makes room for at least 256,
// the 257th for at least 512 if the first step gave exactly 256.
constexpr std::size_t kMarkGrowth = 256;

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// --- CQNIterator ---

CQNIterator::CQNIterator(CQNObject* object, unsigned short order, long depthLimit)
    : CQNBaseObject(static_cast<unsigned short>(kIteratorClass), nullptr, nullptr, 0),
      m_nOrder(order),
      m_pRoot(object),
      m_nDepthLimit(depthLimit) {
  // No room for marks until the first Mark: most walks mark nothing, and a
  // unit's close makes an iterator for every object that holds others.
  // Only the base part exists yet: this binds without a subclass walk, and
  // each subclass sets its own walk up once it is built.
  IterateOver(object, nullptr);
}

CQNIterator::~CQNIterator() {
  // Gives the use back through the ordinary rebinding path. The subclass part is already gone, so
  // the Initialize reached from here is the base one.
  IterateOver(nullptr, nullptr);
  SetObjectFlags(static_cast<WORD>(GetObjectFlags() | kQNFlagBeingDestroyed));
}

void CQNIterator::Initialize(int select) {
  m_nSelect = select;
  m_pCurrent = nullptr;
  m_pCursor = nullptr;
  m_ppChainHead = nullptr;
  m_pDescent = nullptr;
  m_pNested = nullptr;
  m_nMarkCursor = -1;
  // kIterHoldsUse is left alone because a restart does not change the binding. m_Marks is kept
  // too, or GetFirst(-1) would have nothing to replay.
  m_nState &= static_cast<WORD>(~(kIterMarked | kIterChainWalk | kIterDescends | kIterEmpty));
  if (select == -1) m_nState |= kIterMarked;
}

void CQNIterator::IterateOver(CQNObject* object, CQNIterator* from) {
  if (from != nullptr) {
    // The root is set before the limit because SetDepthLimit looks at it: a positive limit without
    // a root turns into -1.
    m_pRoot = from->m_pRoot;
    SetDepthLimit(from->m_nDepthLimit);
  }
  // The new container takes its use before the old one gives its back, so
  // that rebinding to the same object never lets it go.
  if (object != nullptr) object->Use();
  // The binding and its state bit are cleared before Drop, so anything Drop sets off finds the
  // iterator unbound and cannot give the same use back twice.
  if ((m_nState & kIterHoldsUse) != 0) {
    CQNObject* old = m_pObject;
    m_pObject = nullptr;
    m_nState &= static_cast<WORD>(~kIterHoldsUse);
    if (old != nullptr) old->Drop();
  }
  m_pObject = nullptr;
  if (object != nullptr) {
    m_pObject = object;
    m_nState |= kIterHoldsUse;
  }
  // Virtual, so a subclass also resets its own phase or position here. The selection last stored
  // by SetSelect or Initialize takes effect at this point.
  Initialize(m_nSelect);
}

CQNObject* CQNIterator::GetFirst(int select) {
  Initialize(select);
  // The empty bit is tested before the container-first bit, so a selection known to yield nothing
  // does not answer the container either.
  if ((m_nState & kIterEmpty) != 0) return nullptr;
  // The container is returned without becoming the current object; the GetNext that follows begins
  // the walk itself.
  if ((m_nOrder & kIterContainerFirst) != 0) return m_pObject;
  return GetNext();
}

CQNObject* CQNIterator::GetNext() {
  CQNObject* candidate = nullptr;
  if ((m_nState & kIterMarked) != 0) {
    candidate = GetMarked();
  } else if (Get(candidate) == 0) {
    candidate = DoTheGet();
    // A subclass walk may yield mixed classes, so a positive selection is applied here. Selection
    // 0 lets every class through.
    while (m_nSelect > 0 && candidate != nullptr && candidate->GetClass() != m_nSelect)
      candidate = DoTheGet();
  }
  m_pCurrent = candidate;
  // Null covers both the end of the walk and a candidate below the depth limit. An outer iterator
  // treats either as the end of the nested walk and unbinds it.
  if (candidate != nullptr && IsInDepthRange(candidate, 1)) return candidate;
  return nullptr;
}

int CQNIterator::Get(CQNObject*& found) {
  found = nullptr;
  // An unbound or empty iterator counts as decided with null, so GetNext does not go on to the
  // subclass walk.
  if (m_pObject == nullptr || (m_nState & kIterEmpty) != 0) return 1;
  if ((m_nState & kIterChainWalk) == 0) return 0;
  for (;;) {
    // The contents of the last chain object are drained before the cursor is looked at. Once they
    // run out the descent is unbound, and later passes skip this block until it is bound again.
    if ((m_nState & kIterDescends) != 0 && m_pDescent != nullptr && m_pDescent->IsActive()) {
      found = m_pDescent->GetNext();
      if (found != nullptr) return 1;
      m_pDescent->IterateOver(nullptr, this);
    }
    found = m_pCursor;
    if (found == nullptr) {
      // A later walk starts over.
      m_pCursor = m_ppChainHead != nullptr ? *m_ppChainHead : nullptr;
      return 1;
    }
    // The cursor moves on before the object is handed out, so the next step does not have to read
    // this object's link again.
    m_pCursor = found->GetNextInContext();
    // A nonzero Filter yields the chain object itself at once, even in a descending walk, and does
    // not bind the descent to it.
    if (Filter(found) != 0) return 1;
    // Without kIterSkipped in the order, a skipped chain object is neither yielded nor descended
    // into.
    if (!found->IsSkipped() || (m_nOrder & kIterSkipped) != 0) {
      if ((m_nState & kIterDescends) == 0) return 1;
      // The chain object is not yielded itself, only what lies under it.
      if (m_pDescent != nullptr) m_pDescent->IterateOver(found, this);
    }
    found = nullptr;
  }
}

// Has to run after the base Initialize, which clears the fields and bits set here. The address of
// the head field is kept, not just its value, so that a restarted walk picks up whatever object is
// first by then. With a null head no chain walk is set up, and GetNext leaves the decision to the
// subclass walk.
void CQNIterator::WalkChain(CQNObject** head, CQNIterator* descent) {
  m_ppChainHead = head;
  m_pDescent = descent;
  if (head != nullptr) {
    m_nState |= kIterChainWalk;
    m_pCursor = *head;
  }
  if (descent != nullptr) m_nState |= kIterDescends;
}

unsigned long CQNIterator::GetCount(int select) {
  unsigned long count = 0;
  // With kIterContainerFirst the container is counted too: three objects in the walk give 4.
  for (CQNObject* o = GetFirst(select); o != nullptr; o = GetNext()) ++count;
  return count;
}

void CQNIterator::Mark() {
  // Nothing is recorded before the walk has a current object. Marks are plain pointers that take
  // no use, and marking the same object twice records it twice.
  if (m_pCurrent == nullptr) return;
  if (m_Marks.size() == m_Marks.capacity()) m_Marks.reserve(m_Marks.size() + kMarkGrowth);
  m_Marks.push_back(m_pCurrent);
}

CQNObject* CQNIterator::GetMarked() {
  // With two marks, successive calls answer entry 0, entry 1 and null. The null puts the cursor
  // back to -1, so the call after it starts over at entry 0.
  const long next = m_nMarkCursor + 1;
  if (next >= static_cast<long>(m_Marks.size())) {
    m_nMarkCursor = -1;
    m_pCurrent = nullptr;
    return nullptr;
  }
  m_nMarkCursor = next;
  m_pCurrent = m_Marks[static_cast<std::size_t>(next)];
  return m_pCurrent;
}

int CQNIterator::SetDepthLimit(long limit) {
  m_nDepthLimit = (limit > 0 && m_pRoot == nullptr) ? -1 : limit;
  return 1;
}

int CQNIterator::IsInDepthRange(CQNObject* object, int inclusive) {
  // Without a limit or a root everything is in range. Otherwise depth is the number of context
  // steps up to the root: with limit 2, an object two steps below the root passes only if
  // inclusive, and one three steps below does not. The object must not be null when a limit
  // applies.
  if (m_nDepthLimit == -1 || m_pRoot == nullptr) return 1;
  long depth = 0;
  for (CQNObject* o = object; o != nullptr && o != m_pRoot; o = o->GetContext()) {
    // Objects of one class lie at one depth: the depth found last for the
    // class finishes the count (class 0 is never remembered).
    if (m_nLastClass != 0 && o->GetClass() == m_nLastClass) {
      // For example, if the remembered class was found at depth 1, an object directly under one of
      // that class stops here with 1 + 1 = 2.
      depth += m_nLastDepth;
      break;
    }
    ++depth;
  }
  const bool accepted = inclusive != 0 ? depth <= m_nDepthLimit : depth < m_nDepthLimit;
  if (!accepted) return 0;
  // Only an accepted object is remembered; a rejected one leaves the earlier pair in place.
  m_nLastClass = object->GetClass();
  m_nLastDepth = depth;
  return 1;
}

// --- CQNRepositoryIterator ---

CQNRepositoryIterator::CQNRepositoryIterator(CQNRepository* repository, unsigned short order,
                                             long depthLimit)
    : CQNIterator(repository, order, depthLimit) {
  // The inner iterator starts unbound with limit -1; it takes the root and limit of this one
  // whenever IterateOver is called with `this`. It is owned here and freed in the destructor.
  AddObject(this, sizeof(CQNRepositoryIterator));
  if (CQNClassFactory* factory = GetCurrentClassFactory())
    m_pLibraryIterator = factory->CreateLibraryIterator(nullptr, order, -1);
  Initialize(m_nSelect);
}

CQNRepositoryIterator::~CQNRepositoryIterator() {
  delete m_pLibraryIterator;
  m_pLibraryIterator = nullptr;
  DeleteObject(this, sizeof(CQNRepositoryIterator));
}

CQNRepository* CQNRepositoryIterator::Repository() const {
  return static_cast<CQNRepository*>(m_pObject);
}

void CQNRepositoryIterator::Initialize(int select) {
  CQNIterator::Initialize(select);
  m_nPhase = 0;
  // Only stores the selection. The inner iterator acts on it when it is next bound, since
  // IterateOver ends in Initialize.
  if (m_pLibraryIterator != nullptr) m_pLibraryIterator->SetSelect(select);
  CQNRepository* repository = Repository();
  // Selections 0 and -1 need no chain here: 0 is served by the phases in Get(), and -1 by the
  // marks.
  if (select <= 0 || repository == nullptr) return;
  CQNObject** head = nullptr;
  CQNIterator* descent = nullptr;
  if (select == CQNRepository::m_nUserClass) {
    head = repository->GetContextChainAnchor(CQNRepository::m_nUserClass);
  } else if (select == CQNRepository::m_nLibraryClass && !LeavesLibrariesOut()) {
    head = repository->GetContextChainAnchor(CQNRepository::m_nLibraryClass);
  } else if (select == CQNRepository::m_nPermProfileClass) {
    head = repository->GetContextChainAnchor(CQNRepository::m_nPermProfileClass);
  } else if (m_pLibraryIterator != nullptr &&
             m_pLibraryIterator->Yields(static_cast<unsigned short>(select))) {
    // The class lives inside libraries, so the library chain is walked only for descending: the
    // libraries themselves are not yielded unless Filter asks for one.
    head = repository->GetContextChainAnchor(CQNRepository::m_nLibraryClass);
    descent = m_pLibraryIterator;
  } else {
    m_nState |= kIterEmpty;
    return;
  }
  WalkChain(head, descent);
}

int CQNRepositoryIterator::Yields(unsigned short classId) {
  // The tests against 0 keep class 0 from matching a class id that is itself 0.
  const SHORT c = static_cast<SHORT>(classId);
  if (c != 0 && c == CQNRepository::m_nUserClass) return 1;
  if (c != 0 && c == CQNRepository::m_nLibraryClass && !LeavesLibrariesOut()) return 1;
  if (c != 0 && c == CQNRepository::m_nPermProfileClass) return 1;
  return m_pLibraryIterator != nullptr ? m_pLibraryIterator->Yields(classId) : 0;
}

CQNObject* CQNRepositoryIterator::Get() {
  CQNRepository* repository = Repository();
  if (repository == nullptr) return nullptr;
  // The phases run libraries, users, profiles, which is not the order of their numeric values.
  // Unbinding the inner iterator here drops a library left over from an abandoned walk and hands
  // down the current root and limit.
  if (m_nPhase == 0 && !LeavesLibrariesOut()) {
    m_nPhase = kPhaseLibraries;
    CQNObject** head = repository->GetContextChainAnchor(CQNRepository::m_nLibraryClass);
    m_pCursor = head != nullptr ? *head : nullptr;
    m_pNested = m_pLibraryIterator;
    if (m_pNested != nullptr) m_pNested->IterateOver(nullptr, this);
  }
  CQNObject* candidate = nullptr;
  for (;;) {
    // Candidates from the nested iterator and from the chain both come round to this test, so the
    // skipped rule stands in one place.
    if (candidate != nullptr && ((m_nOrder & kIterSkipped) != 0 || !candidate->IsSkipped())) break;
    candidate = nullptr;
    // Nested contents go before the cursor: for libraries A and B the walk gives A, the contents
    // of A, B, then the contents of B.
    if (m_pNested != nullptr && m_pNested->IsActive()) {
      candidate = m_pNested->GetNext();
      if (candidate == nullptr) m_pNested->IterateOver(nullptr, this);
      continue;
    }
    if (m_pCursor != nullptr) {
      candidate = m_pCursor;
      m_pCursor = candidate->GetNextInContext();
      // A library is yielded before its contents.
      if (m_pNested != nullptr) m_pNested->IterateOver(candidate, this);
      continue;
    }
    if (m_nPhase == kPhaseLibraries) {
      m_nPhase = kPhaseUsers;
      CQNObject** head = repository->GetContextChainAnchor(CQNRepository::m_nUserClass);
      m_pCursor = head != nullptr ? *head : nullptr;
      // Without this the cursor step above would bind the library iterator to each user and
      // profile.
      m_pNested = nullptr;
      continue;
    }
    if (m_nPhase == kPhaseUsers) {
      m_nPhase = kPhaseProfiles;
      CQNObject** head = repository->GetContextChainAnchor(CQNRepository::m_nPermProfileClass);
      m_pCursor = head != nullptr ? *head : nullptr;
      continue;
    }
    // After the profiles (or with the libraries left out, at once) the walk
    // ends; the next step starts over.
    m_nPhase = 0;
    break;
  }
  m_pCurrent = candidate;
  return candidate;
}

void CQNRepositoryIterator::SetOrder(unsigned short order) {
  // The inner iterator tests its own order bits, so a change has to reach both or they would
  // disagree about skipped objects.
  CQNIterator::SetOrder(order);
  if (m_pLibraryIterator != nullptr) m_pLibraryIterator->SetOrder(order);
}

// --- CQNLibraryIterator ---

CQNLibraryIterator::CQNLibraryIterator(CQNLibrary* library, unsigned short order, long depthLimit)
    : CQNIterator(library, order, depthLimit) {
  AddObject(this, sizeof(CQNLibraryIterator));
  Initialize(m_nSelect);
}

CQNLibraryIterator::~CQNLibraryIterator() { DeleteObject(this, sizeof(CQNLibraryIterator)); }

void CQNLibraryIterator::Initialize(int select) {
  CQNIterator::Initialize(select);
  m_nPhase = 0;
  // With this bit set GetFirst and GetNext answer null for a positive selection without calling
  // Get().
  if (select > 0) m_nState |= kIterEmpty;
}

CQNObject* CQNLibraryIterator::Get() {
  // Client layers' subclasses set the cursor and the nested iterator; this
  // layer sets neither, so nothing is yielded here.
  CQNObject* candidate = nullptr;
  // The nested iterator is drained before the cursor moves. This loop does not bind it to the
  // object taken from the cursor, as the repository walk does.
  for (;;) {
    if (m_pNested != nullptr && m_pNested->IsActive()) {
      candidate = m_pNested->GetNext();
      if (candidate == nullptr) {
        m_pNested->IterateOver(nullptr, this);
        // Going round again keeps the null candidate away from the Filter and IsSkipped calls
        // below.
        continue;
      }
    } else if (m_pCursor != nullptr) {
      candidate = m_pCursor;
      m_pCursor = candidate->GetNextInContext();
    } else {
      candidate = nullptr;
      break;
    }
    // Here a nonzero Filter passes the object over, whereas in the chain walk of Get(found) a
    // nonzero result yields it.
    if (Filter(candidate) == 0 && ((m_nOrder & kIterSkipped) != 0 || !candidate->IsSkipped()))
      break;
  }
  m_pCurrent = candidate;
  return candidate;
}

// --- CQNSubjectAreaIterator ---

CQNSubjectAreaIterator::CQNSubjectAreaIterator(CQNSubjectArea* area, unsigned short order,
                                               long depthLimit)
    : CQNIterator(area, order, depthLimit) {
  AddObject(this, sizeof(CQNSubjectAreaIterator));
  Initialize(m_nSelect);
}

CQNSubjectAreaIterator::~CQNSubjectAreaIterator() {
  DeleteObject(this, sizeof(CQNSubjectAreaIterator));
}

void CQNSubjectAreaIterator::Initialize(int select) {
  CQNIterator::Initialize(select);
  m_nPhase = 0;
  if (m_pInner != nullptr) m_pInner->SetSelect(select);
  if (select > 0) m_nState |= kIterEmpty;
}

CQNObject* CQNSubjectAreaIterator::Get() {
  CQNObject* candidate = nullptr;
  // The same pattern as the repository walk with a single chain: an object comes first, then what
  // the nested iterator finds under it.
  for (;;) {
    if (candidate != nullptr && ((m_nOrder & kIterSkipped) != 0 || !candidate->IsSkipped())) break;
    candidate = nullptr;
    if (m_pNested != nullptr && m_pNested->IsActive()) {
      candidate = m_pNested->GetNext();
      if (candidate == nullptr) m_pNested->IterateOver(nullptr, this);
      continue;
    }
    if (m_pCursor == nullptr) break;
    candidate = m_pCursor;
    m_pCursor = candidate->GetNextInContext();
    if (m_pNested != nullptr) m_pNested->IterateOver(candidate, this);
  }
  m_pCurrent = candidate;
  return candidate;
}

void CQNSubjectAreaIterator::SetOrder(unsigned short order) {
  CQNIterator::SetOrder(order);
  if (m_pInner != nullptr) m_pInner->SetOrder(order);
}

// --- CQNListIterator ---

CQNListIterator::CQNListIterator(CQNList* list, unsigned short order, long depthLimit)
    : CQNIterator(list, order, depthLimit) {
  AddObject(this, sizeof(CQNListIterator));
  Initialize(0);
}

CQNListIterator::~CQNListIterator() { DeleteObject(this, sizeof(CQNListIterator)); }

void CQNListIterator::Initialize(int select) {
  CQNIterator::Initialize(select);
  // -1 stands before the first member, so list order steps to index 0 and key order sees no
  // previous key.
  m_nPosition = -1;
}

CQNObject* CQNListIterator::Get() {
  CQNObject* result = nullptr;
  CQNObject* list = m_pObject;
  // In list order the position keeps counting past the end, so further calls stay null until
  // Initialize. In key order the end puts the position back to -1 and the next call starts again.
  // Key values from 3 to 7 yield nothing. The skipped flag is not consulted for list members.
  const int key = m_nOrder & kIterSortKey;
  if (list == nullptr || (m_nOrder & kIterNothing) != 0) {
    result = nullptr;
  } else if (key == 0) {
    ++m_nPosition;
    result = m_nPosition < list->GetSize() ? list->GetAt(static_cast<int>(m_nPosition)) : nullptr;
  } else if (key == 1 || key == 2) {
    result = NextInKeyOrder(key);
  } else {
    m_nPosition = -1;
  }
  m_pCurrent = result;
  return result;
}

CQNObject* CQNListIterator::NextInKeyOrder(int key) {
  // Finds the successor by scanning the whole list on each call, so nothing is sorted or stored
  // but a full walk takes quadratic time. For the names "b", "A", "b" the calls answer index 1,
  // then 0, then 2 (equal key, higher index), then null. The position is an index whose key is
  // read again each time, so the list should not change during a walk.
  CQNObject* list = m_pObject;
  auto keyOf = [key](CQNObject* o) { return OrEmpty(key == 1 ? o->GetName() : o->GetClassName()); };
  auto compare = [key](const char* a, const char* b) {
    // Names compare without regard to case, so "a" and "A" are equal keys; class names compare
    // byte by byte.
    return key == 1 ? _mbsicmp(reinterpret_cast<const unsigned char*>(a),
                               reinterpret_cast<const unsigned char*>(b))
                    : std::strcmp(a, b);
  };
  CQNObject* atPosition = m_nPosition >= 0 ? list->GetAt(static_cast<int>(m_nPosition)) : nullptr;
  // At the start the current key is empty, so members with an empty or null key match it and come
  // first, in index order.
  const std::string current = atPosition != nullptr ? keyOf(atPosition) : "";
  const int size = list->GetSize();
  CQNObject* winner = nullptr;
  long winnerIndex = -1;
  const char* winnerKey = nullptr;
  for (int i = 0; i < size; ++i) {
    CQNObject* o = list->GetAt(i);
    if (o == nullptr) continue;
    const char* k = keyOf(o);
    const int c = compare(k, current.c_str());
    // An equal key after the position comes next at once: equal keys keep
    // their index order.
    if (c == 0 && i > m_nPosition) {
      winner = o;
      winnerIndex = i;
      break;
    }
    // The strict comparison keeps the lowest index among equal larger keys; the others follow
    // through the equal-key branch on later calls.
    if (c > 0 && (winner == nullptr || compare(k, winnerKey) < 0)) {
      winner = o;
      winnerIndex = i;
      winnerKey = k;
    }
  }
  m_nPosition = winner != nullptr ? winnerIndex : -1;
  return winner;
}
