/*
 * Keeps a subject's subscription records sorted and runs adding, removal, notification and
 * iteration over them. These operations hold the subject through a GVSubjectUser, so a record that
 * dies meanwhile stays in the list and positions remain valid. Releasing the last hold runs
 * CleanUpList, which erases the dead records once enough have gathered. The list, the index, the
 * vector of died subscribers and the dead count describe the same records and have to change
 * together.
 */
#include "framework/coremeta/gv_subject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>

namespace {
std::string ClassName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name != nullptr ? name : type.name();
  // The demangler returns a malloc'd buffer, or null on failure, and free accepts both. The text
  // was copied into result before this.
  std::free(name);
  return result;
}
}  // namespace

GVSubjectListIter::~GVSubjectListIter() = default;

GVSubscriber::~GVSubscriber() {
  KWTBoolean owned = KWTFalse;
  GVSubjectListIter* subjects = GetSubjectIterator(owned);
  if (subjects == nullptr) return;
  while (++*subjects == KWTTrue)
    if (GVSubject* subject = subjects->GetValue()) subject->RemoveSubscriber(this, 0);
  if (owned == KWTTrue) delete subjects;
}

GVSubjectListIter* GVSubscriber::GetSubjectIterator(KWTBoolean& owned) {
  owned = KWTFalse;
  return nullptr;
}

// A fresh record starts live with a count of 1. The kinds are cut to 8 bits, so a kind of 0x104 is
// stored as 4.
void GVSubscriberReference::Initialize(GVSubscriber* subscriber, unsigned kind) {
  m_pxSubscriber = subscriber;
  m_nCount = 1;
  m_nKinds = static_cast<std::uint8_t>(kind & 0xFF);
}

std::uint32_t GVSubscriberReference::AddReference() {
  // Saturates rather than wrapping to a dead record.
  if (m_nCount != UINT32_MAX) ++m_nCount;
  return m_nCount;
}

std::uint32_t GVSubscriberReference::RemoveReference() {
  if (m_nCount > 0) --m_nCount;
  return m_nCount;
}

GVSubject::~GVSubject() { RemoveAllSubscribers(); }

// Without the index, records at addresses 10, 20 and 30 give the end for 35 after one comparison,
// while 25 walks from the head and stops at 30.
GVSubject::Position GVSubject::LowerBound(const GVSubscriber* subscriber) {
  auto& items = m_xList.m_xRecords;
  if (!m_xIndex.empty()) {
    // The map orders its keys by std::less, the same order as the list, so its lower bound maps to
    // the list's lower bound.
    auto found = m_xIndex.lower_bound(subscriber);
    return found != m_xIndex.end() ? found->second : items.end();
  }
  // The last record first: a subscriber made after the others (a wrapper,
  // a referencing object) mostly comes at the end.
  const std::less<const GVSubscriber*> before;
  if (items.empty() || before(items.back().GetSubscriber(), subscriber)) return items.end();
  if (items.back().GetSubscriber() == subscriber) return std::prev(items.end());
  auto at = items.begin();
  while (at != items.end() && before(at->GetSubscriber(), subscriber)) ++at;
  return at;
}

GVSubject::Position GVSubject::Locate(const GVSubscriber* subscriber) {
  auto& items = m_xList.m_xRecords;
  if (!m_xIndex.empty()) {
    auto found = m_xIndex.find(subscriber);
    return found != m_xIndex.end() ? found->second : items.end();
  }
  Position at = LowerBound(subscriber);
  return at != items.end() && at->GetSubscriber() == subscriber ? at : items.end();
}

void GVSubject::AddSubscriber(GVSubscriber* subscriber, unsigned kind) {
  // Declared first and so released last: a clean-up started by the release runs after the record,
  // index and counters agree again.
  GVSubjectUser hold(*this);
  auto& items = m_xList.m_xRecords;
  // Before the record of the next larger subscriber, or at the end.
  Position before = LowerBound(subscriber);
  if (before != items.end() && before->GetSubscriber() == subscriber) {
    GVSubscriberReference& record = *before;
    // The subscriber may still be named in m_xDied. CleanUpList checks the count again, so the
    // stale name does no harm there.
    if (record.GetReferenceCount() == 0) --m_nDead;  // revives
    record.AddReference();
    record.SetSubscriberType(record.GetSubscriberType() | kind);
    return;
  }
  // Inserting into a std::list moves no other node, so the positions stored in the index stay
  // valid.
  Position at = items.emplace(before, subscriber, kind);
  // A filled index must learn of each new record, because lookups then consult nothing else. It is
  // first built when the 17th record goes in, and it empties only together with the list, not when
  // the list shrinks back to 16.
  if (!m_xIndex.empty()) {
    m_xIndex.emplace(subscriber, at);
  } else if (items.size() > kIndexFrom) {
    // From here on the clean-up visits the noted dead records alone: the
    // records that died while the list was short are noted now.
    for (Position p = items.begin(); p != items.end(); ++p) {
      // The list is walked in ascending order, so each key belongs at the map's end and the hint
      // saves the search.
      m_xIndex.emplace_hint(m_xIndex.end(), p->GetSubscriber(), p);
      if (p->GetReferenceCount() == 0) m_xDied.push_back(p->GetSubscriber());
    }
  }
}

// An unknown subscriber or a dead record is left untouched. Otherwise the kinds are cleared even
// when other references keep the record live.
void GVSubject::RemoveSubscriber(GVSubscriber* subscriber, unsigned kindMask) {
  GVSubjectUser hold(*this);
  Position found = Locate(subscriber);
  if (found == m_xList.m_xRecords.end()) return;
  GVSubscriberReference* record = &*found;
  if (record->GetReferenceCount() == 0) return;
  if (record->RemoveReference() == 0) {
    ++m_nDead;
    // A short list is walked whole by the clean-up; noting the subscriber
    // would allocate for nothing (a wrapper dropped from each object of a
    // unit going away).
    if (!m_xIndex.empty()) m_xDied.push_back(subscriber);
  }
  // With kinds 5 and a mask of 5, the mask becomes 1 and the record keeps kind 4.
  kindMask &= ~kReferenceHolder;
  record->SetSubscriberType(record->GetSubscriberType() & ~kindMask);
}

// Erases at once, whatever the in-use count says, so it must not run under a walk: positions into
// the list end here.
void GVSubject::RemoveAllSubscribers() {
  m_xList.m_xRecords.clear();
  m_xIndex.clear();
  m_xDied.clear();
  m_nDead = 0;
}

void GVSubject::NotifySubscribers(GVEvent& event) {
  GVEventUser holdEvent(event);
  GVSubjectUser hold(*this);
  // Records stay in the list while held, so the position stays valid; one
  // added behind it is reached, one added before it is not.
  auto& items = m_xList.m_xRecords;
  for (auto it = items.begin(); it != items.end(); ++it) {
    GVSubscriberReference copy = *it;
    // The count is read when the walk arrives, so a subscriber removed earlier in the same round
    // is skipped. Kinds 5 meet an event mask of 4, but not one of 2.
    if (copy.GetReferenceCount() > 0 && (copy.GetSubscriberType() & event.GetSubscriberType()) != 0)
      copy.GetSubscriber()->Notify(event);
  }
}

unsigned GVSubject::Dump(std::ofstream& stream, long level) {
  (void)level;
  GVSubjectUser hold(*this);
  for (const GVSubscriberReference& record : m_xList.m_xRecords) {
    if (record.GetReferenceCount() == 0) continue;
    const GVSubscriber& subscriber = *record.GetSubscriber();
    // typeid on a polymorphic reference reads the object for its dynamic class, so dead records,
    // whose subscriber may be gone, must be skipped first.
    stream << "\t\t" << ClassName(typeid(subscriber));
    stream << ", RefCnt=" << record.GetReferenceCount() << "\n";
  }
  return 0;
}

unsigned GVSubject::AddReference() { return ++m_nInUse; }

unsigned GVSubject::RemoveReference() {
  // Nested holds only count down; the clean-up waits for the outermost one.
  if (m_nInUse > 0 && --m_nInUse == 0) CleanUpList();
  return m_nInUse;
}

void GVSubject::CleanUpList() {
  // Ten dead records are still tolerated; with the eleventh all of them go.
  if (m_nDead <= kCleanUpThreshold) return;
  auto& items = m_xList.m_xRecords;
  if (m_xIndex.empty()) {
    // A short list: its dead records were not noted, a walk finds them.
    for (Position at = items.begin(); at != items.end();) {
      if (at->GetReferenceCount() != 0) {
        ++at;
        continue;
      }
      at = items.erase(at);
    }
    m_xDied.clear();
    m_nDead = 0;
    return;
  }
  // Every dead record goes, as a walk of the whole list would remove them,
  // but each found by its subscriber instead of walking the whole list.
  for (const GVSubscriber* subscriber : m_xDied) {
    Position found = Locate(subscriber);
    if (found == items.end()) continue;             // named twice: already gone
    if (found->GetReferenceCount() != 0) continue;  // revived
    // The index entry has to go with its node, or a later lookup would return an erased position.
    if (!m_xIndex.empty()) m_xIndex.erase(subscriber);
    items.erase(found);
  }
  m_xDied.clear();
  m_nDead = 0;
}

GVSubjectUser::GVSubjectUser(GVSubject& subject) : m_pxSubject(&subject) {
  m_pxSubject->AddReference();
}

GVSubjectUser::GVSubjectUser(const GVSubjectUser& other) : m_pxSubject(other.m_pxSubject) {
  m_pxSubject->AddReference();
}

GVSubjectUser& GVSubjectUser::operator=(const GVSubjectUser& other) {
  GVSubject* old = m_pxSubject;
  m_pxSubject = other.m_pxSubject;
  // The new hold is taken before the old one is released, so self-assignment goes from 1 to 2 and
  // back without reaching 0 and starting a clean-up.
  m_pxSubject->AddReference();
  old->RemoveReference();
  return *this;
}

GVSubjectUser::~GVSubjectUser() { m_pxSubject->RemoveReference(); }

GViSubscriberListIter::GViSubscriberListIter(GVSubject& subject,
                                             KWTFilter<GVSubscriberReference*>* filter,
                                             KWTSorter<GVSubscriberReference*>* sorter)
    : KWTIter<GVSubscriberReference*>(filter, sorter), m_pxSubject(&subject) {}

GViSubscriberListIter::~GViSubscriberListIter() = default;

void GViSubscriberListIter::Restart_() { m_bStarted = false; }

// The first call after a restart goes to the head, later ones advance, and at the end further
// calls stay there. The position survives between calls because GVSubscriberListIter holds the
// subject.
bool GViSubscriberListIter::Step_() {
  const auto& items = m_pxSubject->GetSubscriberList().m_xRecords;
  if (!m_bStarted) {
    m_bStarted = true;
    m_xAt = items.begin();
  } else if (m_xAt != items.end()) {
    ++m_xAt;
  }
  while (m_xAt != items.end() && m_xAt->GetReferenceCount() == 0) ++m_xAt;
  return m_xAt != items.end();
}

long GViSubscriberListIter::GetRawCount_() const {
  // Dead records are counted too, so this is an upper bound on what Step_ visits.
  return static_cast<long>(m_pxSubject->GetSubscriberList().entries());
}

GVSubscriberReference* GViSubscriberListIter::GetRawValue_() const {
  if (!m_bStarted || m_xAt == m_pxSubject->GetSubscriberList().m_xRecords.end()) return nullptr;
  return const_cast<GVSubscriberReference*>(&*m_xAt);
}

GVSubscriberListIter::GVSubscriberListIter(GVSubject* subject,
                                           KWTFilter<GVSubscriberReference*>* filter,
                                           KWTSorter<GVSubscriberReference*>* sorter)
    : GVSubjectUser(*subject), m_pxImpl(new GViSubscriberListIter(*subject, filter, sorter)) {
  m_pxImpl->AddReference();
  m_pxImpl->Reset(KWTTrue);
}

// Copies share one walk: advancing either iterator moves both.
GVSubscriberListIter::GVSubscriberListIter(const GVSubscriberListIter& other)
    : GVSubjectUser(other), m_pxImpl(other.m_pxImpl) {
  m_pxImpl->AddReference();
}

GVSubscriberListIter& GVSubscriberListIter::operator=(const GVSubscriberListIter& other) {
  GVSubjectUser::operator=(other);
  other.m_pxImpl->AddReference();
  m_pxImpl->RemoveReference();
  m_pxImpl = other.m_pxImpl;
  return *this;
}

// The body runs before the base destructor, so the walk is let go while the subject is still held.
GVSubscriberListIter::~GVSubscriberListIter() { m_pxImpl->RemoveReference(); }

void GVSubscriberListIter::Reset(KWTBoolean recount) { m_pxImpl->Reset(recount); }

long GVSubscriberListIter::GetCount() const { return m_pxImpl->GetCount(); }

KWTBoolean GVSubscriberListIter::operator++() { return ++*m_pxImpl; }

GVSubscriber* GVSubscriberListIter::GetValue() const {
  GVSubscriberReference* record = m_pxImpl->GetValue();
  return record != nullptr ? record->GetSubscriber() : nullptr;
}
