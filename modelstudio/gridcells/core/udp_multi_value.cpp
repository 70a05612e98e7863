/*
 * Keeps the members of a list UDP in display order while each entry remembers its place in the
 * definition. Compare of the entry classes sets the order, and both insertion routes of the list
 * rely on it. Selections arrive as definition positions and are matched through a bit vector, so
 * sorting does not disturb them. The iterator walks the sorted entries, and the holder owns lists
 * and selection vectors until they are deleted together.
 */
#include "modelstudio/gridcells/core/udp_multi_value.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Folds only A to Z, whatever the locale; bytes above 127 compare as they are.
int Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Bytes compare as unsigned, so accented characters sort after ASCII. If one text is a prefix of
// the other the shorter comes first: "ab" against "abc" gives -1.
int CompareBytes(const std::string& a, const std::string& b, bool ignoreCase) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int x = static_cast<unsigned char>(a[i]);
    int y = static_cast<unsigned char>(b[i]);
    if (ignoreCase) {
      x = Lower(static_cast<unsigned char>(x));
      y = Lower(static_cast<unsigned char>(y));
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

XVBaseUdpMultiValue::~XVBaseUdpMultiValue() = default;

// The exact pass only breaks ties. "apple" and "Banana" are settled by the first pass, while
// "apple" and "Apple" tie there and the second puts "Apple" first, since 'A' is 65 and 'a' is 97.
int XVStringUdpMultiValue::Compare(const XVBaseUdpMultiValue& other) const {
  const int c = CompareBytes(GetText(), other.GetText(), true);
  return c != 0 ? c : CompareBytes(GetText(), other.GetText(), false);
}

int XVIntUdpMultiValue::Compare(const XVBaseUdpMultiValue& other) const {
  const auto* o = dynamic_cast<const XVIntUdpMultiValue*>(&other);
  if (!o) return -1;
  if (o->m_nValue == m_nValue) return 0;
  return o->m_nValue < m_nValue ? 1 : -1;
}

int XVDoubleUdpMultiValue::Compare(const XVBaseUdpMultiValue& other) const {
  const auto* o = dynamic_cast<const XVDoubleUdpMultiValue*>(&other);
  if (!o) return -1;
  if (std::isnan(m_dValue) || std::isnan(o->m_dValue) || o->m_dValue == m_dValue) return 0;
  return o->m_dValue < m_dValue ? 1 : -1;
}

XVUdpMultiValueList::XVUdpMultiValueList(std::size_t capacity) { m_entries.reserve(capacity); }

XVUdpMultiValueList::~XVUdpMultiValueList() = default;

void XVUdpMultiValueList::insert(std::unique_ptr<XVBaseUdpMultiValue> entry) {
  if (!entry) return;
  const auto at = std::upper_bound(
      m_entries.begin(), m_entries.end(), entry,
      [](const std::unique_ptr<XVBaseUdpMultiValue>& a,
         const std::unique_ptr<XVBaseUdpMultiValue>& b) { return a->Compare(*b) < 0; });
  m_entries.insert(at, std::move(entry));
}

void XVUdpMultiValueList::insertAll(std::vector<std::unique_ptr<XVBaseUdpMultiValue>> entries) {
  // The old size is kept as a count because push_back may reallocate and would invalidate an
  // iterator taken here.
  const auto before = static_cast<std::ptrdiff_t>(m_entries.size());
  for (auto& e : entries)
    if (e) m_entries.push_back(std::move(e));
  const auto byCompare = [](const std::unique_ptr<XVBaseUdpMultiValue>& a,
                            const std::unique_ptr<XVBaseUdpMultiValue>& b) {
    return a->Compare(*b) < 0;
  };
  // The new entries sort among themselves stably, then merge after equal
  // old ones: the order one-by-one insertion gives.
  std::stable_sort(m_entries.begin() + before, m_entries.end(), byCompare);
  std::inplace_merge(m_entries.begin(), m_entries.begin() + before, m_entries.end(), byCompare);
}

XVBaseUdpMultiValue* XVUdpMultiValueList::operator[](std::size_t i) const {
  if (i >= m_entries.size()) pm::platform::ThrowBoundsError(i, m_entries.size());
  return m_entries[i].get();
}

// The early return leaves the entries' flags untouched, yet with keep on a non-empty list it still
// hands back a clear vector. Past that point the new selection replaces the old one, as each
// entry's flag is rewritten.
std::unique_ptr<RWBitVec> XVUdpMultiValueList::SetSelection(short count, const short* indexes,
                                                            BOOL keep) {
  const std::size_t n = m_entries.size();
  std::unique_ptr<RWBitVec> bits;
  if (keep && n > 0) bits = std::make_unique<RWBitVec>(n);
  if (count < 1 || static_cast<std::size_t>(count) > n || !indexes)
    return keep ? std::move(bits) : nullptr;
  if (!bits) bits = std::make_unique<RWBitVec>(n);
  for (short i = 0; i < count; ++i) {
    const int index = indexes[i];
    if (index >= 0 && static_cast<std::size_t>(index) < n)
      bits->setBit(static_cast<std::size_t>(index));
  }
  for (const auto& e : m_entries) {
    // The bit is looked up by definition position, not by place in the sorted list. If the sorted
    // entries have positions 2, 0, 1 and the indexes hold just 2, the first entry shown becomes
    // selected.
    const int p = e->GetPosition();
    e->SetSelected(p >= 0 && bits->testBit(static_cast<std::size_t>(p)) ? 1 : 0);
  }
  if (keep) return bits;
  return nullptr;
}

void XVUdpMultiValueList::ClearSelection() {
  for (const auto& e : m_entries) e->SetSelected(0);
}

void XVUdpMultiValueList::Select(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= m_entries.size()) return;
  // Here the argument is the place in the sorted list, unlike the indexes of SetSelection, and
  // other entries keep their flags.
  m_entries[static_cast<std::size_t>(position)]->SetSelected(1);
}

int XVUdpMultiValueList::CountSelected() const {
  int n = 0;
  for (const auto& e : m_entries) n += e->IsSelected() ? 1 : 0;
  return n;
}

XVUdpMultiValueListIter::XVUdpMultiValueListIter(const XVUdpMultiValueList* list) : m_pList(list) {
  Reset();
}

XVUdpMultiValueListIter::~XVUdpMultiValueListIter() {
  m_nPosition = 0;
  m_nState = kDestroyed;
}

void XVUdpMultiValueListIter::Reset() {
  m_nPosition = 0;
  m_nState = m_pList && m_pList->entries() > 0 ? kBefore : kEnd;
}

// The first call only changes the state and leaves the position at 0; later calls advance it. A
// list of two entries therefore answers TRUE, TRUE, FALSE, and stays at FALSE until Reset.
BOOL XVUdpMultiValueListIter::Next() {
  const int n = m_pList ? static_cast<int>(m_pList->entries()) : 0;
  if (m_nState == kBefore) {
    m_nState = n > 0 ? kPositioned : kEnd;
    return m_nState == kPositioned;
  }
  if (m_nState == kPositioned) {
    if (++m_nPosition < n) return TRUE;
    m_nState = kEnd;
  }
  return FALSE;
}

XVBaseUdpMultiValue* XVUdpMultiValueListIter::Current() const {
  if (m_nState != kPositioned || !m_pList) return nullptr;
  return (*m_pList)[static_cast<std::size_t>(m_nPosition)];
}

UDPDisplayListHolder::~UDPDisplayListHolder() { DeleteAllLists(); }

XVUdpMultiValueList* UDPDisplayListHolder::CreateList() {
  auto list = std::unique_ptr<XVUdpMultiValueList>(new (std::nothrow) XVUdpMultiValueList(64));
  if (!list) return nullptr;
  m_lists.push_back(std::move(list));
  return m_lists.back().get();
}

// Pointers handed out by CreateList and AdoptSelection dangle after this, so cells must drop
// theirs first.
void UDPDisplayListHolder::DeleteAllLists() {
  m_lists.clear();
  m_selections.clear();
}

RWBitVec* UDPDisplayListHolder::AdoptSelection(std::unique_ptr<RWBitVec> bits) {
  if (!bits) return nullptr;
  // The vector stores owning pointers, so its growth moves those and not the bit vectors;
  // addresses given out earlier stay valid.
  m_selections.push_back(std::move(bits));
  return m_selections.back().get();
}

// Compares addresses without reading through the argument, so any pointer value can be asked
// about.
bool UDPDisplayListHolder::IsAdoptedSelection(const void* bits) const {
  for (const auto& kept : m_selections)
    if (kept.get() == bits) return true;
  return false;
}
