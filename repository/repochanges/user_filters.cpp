// The user filters of a review and the list that gathers them.
#include "repository/repochanges/user_filters.h"

#include <algorithm>

#include "repository/repochanges/update_app.h"

using pm::repochanges::ChangeString;
using pm::repochanges::Layer;
using pm::repochanges::Record;
using namespace pm::repochanges;  // the kIds... names of the string table

namespace {

// Gives 0 for a record without an object, and the callers below treat 0 as nothing to list or
// compare.
DWORD ObjectOf(Record r) { return Layer().getProp(r, pm::repochanges::kObject); }

// The object of the record's conflict partner, 0 without one.
DWORD PartnerObject(Record r) {
  const DWORD handle = Layer().getProp(r, pm::repochanges::kPartner);
  if (handle == 0) return 0;
  // A handle that leads to no record ends in 0 too, just like a missing partner.
  Record partner = Layer().recordOfHandle(handle);
  return partner != nullptr ? ObjectOf(partner) : 0;
}

template <class T>
bool Contains(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

CFilter::~CFilter() = default;

// The overrides copy their own working selection first and then call this, so that selection and
// check are taken over together. The result is the applied check, not a sign of success.
int CFilter::Apply() {
  m_bFindNonMatches = m_bPageNonMatches;
  return m_bFindNonMatches;
}

// Leaves text untouched when there are no values, so a filter without a selection adds nothing.
// The heading depends on the applied check, not on the page's. For values A, B and C the text
// grows by the heading, then A, B and C with the separator between them; no blank is put between
// heading and A, so the heading string has to bring its own.
bool CFilter::DescribeWith(std::string& text, UINT heading, UINT negated,
                           const std::vector<std::string>& values) const {
  if (values.empty()) return false;
  text += ChangeString(m_bFindNonMatches ? negated : heading);
  const std::string separator = " " + ChangeString(kIdsOr) + " ";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i != 0) text += separator;
    text += values[i];
  }
  return true;
}

// --- kinds of change -------------------------------------------------------

namespace {
// This order is the order in which Items lists the kinds.
constexpr DWORD kCodes[] = {kOpCancelled, kOpCreate, kOpUpdate, kOpDelete, kOpProhibited};
}

// A code outside the enumeration gives an empty text.
std::string COperationFilter::CodeText(DWORD code) {
  switch (code) {
    case kOpCancelled:
      return ChangeString(kIdsCancelledMark);
    case kOpCreate:
      return ChangeString(kIdsCreate);
    case kOpUpdate:
      return ChangeString(kIdsUpdate);
    case kOpDelete:
      return ChangeString(kIdsDelete);
    case kOpProhibited:
      return ChangeString(kIdsProhibitedMark);
    default:
      return {};
  }
}

int COperationFilter::Apply() {
  m_applied = m_working;
  return CFilter::Apply();
}

// The filter's codes are not the numbers stored in the record: kOpCreate is 3 but stands for
// operation 1, kOpUpdate is 4 for operation 3, kOpDelete is 5 for operation 2. The cancelled and
// prohibited codes look at the status instead, so a record with operation 1 and status 1 is found
// by either kOpCreate or kOpCancelled. One fitting code is enough.
bool COperationFilter::Matches(CUpdateScript*, Record r) const {
  const DWORD kind = Layer().getProp(r, pm::repochanges::kOperation);
  const DWORD status = Layer().getProp(r, pm::repochanges::kStatus);
  for (DWORD code : m_applied) {
    switch (code) {
      case kOpCancelled:
        if (status == 1) return true;
        break;
      case kOpCreate:
        if (kind == 1) return true;
        break;
      case kOpUpdate:
        if (kind == 3) return true;
        break;
      case kOpDelete:
        if (kind == 2) return true;
        break;
      case kOpProhibited:
        if (status == 2) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

bool COperationFilter::Describe(std::string& text) const {
  std::vector<std::string> values;
  // The values follow the order of the applied selection, not that of kCodes.
  for (DWORD code : m_applied) values.push_back(CodeText(code));
  return DescribeWith(text, kIdsOperationIs, kIdsOperationIsNot, values);
}

std::vector<CFilter::Item> COperationFilter::Items() const {
  std::vector<Item> items;
  for (DWORD code : kCodes) items.push_back({CodeText(code), code});
  return items;
}

bool COperationFilter::IsWorkingSelected(DWORD value) const { return Contains(m_working, value); }

void COperationFilter::SetWorkingSelection(const std::vector<DWORD>& values) { m_working = values; }

// --- classes ---------------------------------------------------------------

void CClassFilter::AddCandidate(Record r) {
  const DWORD object = ObjectOf(r);
  if (object == 0) return;
  const int id = Layer().objectClassId(object);
  m_candidates.insert(id);
  // emplace keeps the first object met for a class; later ones of the same class change nothing.
  m_samples.emplace(id, object);
}

// The sample object is asked only when decoding gives no text, and an id without a sample then
// stays empty.
std::string CClassFilter::ClassText(int id) const {
  std::string text = Layer().decode(pm::repochanges::UpdateApp().m_nRepository, "Class", id);
  if (text.empty()) {
    auto it = m_samples.find(id);
    if (it != m_samples.end()) text = Layer().objectClass(it->second);
  }
  return text;
}

int CClassFilter::Apply() {
  m_applied = m_working;
  return CFilter::Apply();
}

bool CClassFilter::Matches(CUpdateScript*, Record r) const {
  return Contains(m_applied, Layer().objectClassId(ObjectOf(r)));
}

bool CClassFilter::Describe(std::string& text) const {
  std::vector<std::string> values;
  for (int id : m_applied) values.push_back(ClassText(id));
  return DescribeWith(text, kIdsClassIs, kIdsClassIsNot, values);
}

std::vector<CFilter::Item> CClassFilter::Items() const {
  std::vector<Item> items;
  // The id travels through the page as a DWORD and is turned back to int in IsWorkingSelected and
  // SetWorkingSelection. A negative id survives this: -1 becomes 0xFFFFFFFF and comes back as -1.
  for (int id : m_candidates) items.push_back({ClassText(id), static_cast<DWORD>(id)});
  return items;
}

bool CClassFilter::IsWorkingSelected(DWORD value) const {
  return Contains(m_working, static_cast<int>(value));
}

void CClassFilter::SetWorkingSelection(const std::vector<DWORD>& values) {
  m_working.assign(values.begin(), values.end());
}

// Reads the working selection and the page's check, so the object page follows the class page
// before anything is applied. With class 5 selected and the check set, an object of class 5 is
// refused and one of class 7 accepted. With no class selected the check has no effect and every
// object is accepted.
bool CClassFilter::Accepts(DWORD object) const {
  if (m_working.empty()) return true;
  const bool in = Contains(m_working, Layer().objectClassId(object));
  return m_bPageNonMatches ? !in : in;
}

// --- objects ---------------------------------------------------------------

void CObjectFilter::ClearCandidates() {
  m_entries.clear();
  m_byDesignation.clear();
  m_recorded.clear();
}

// Groups objects by designation: the first object with a given key becomes an entry, later ones go
// into its chain. The first record of a related group wins, because an object is passed over when
// it, its partner's object or its image has been recorded before.
void CObjectFilter::AddCandidate(Record r) {
  const DWORD o = ObjectOf(r);
  if (o == 0) return;
  const DWORD po = PartnerObject(r);
  const DWORD image = Layer().association(o, "Image");
  if (m_recorded.count(o) != 0 || (po != 0 && m_recorded.count(po) != 0) ||
      (image != 0 && m_recorded.count(image) != 0))
    return;
  std::string designation = Layer().designation(o, 255, 0);
  // Cuts a closing bracketed part off the key, so that objects differing only there share an
  // entry. "T1 [v2]" has its last '[' at position 3 and becomes "T1 " with the blank kept. A text
  // of three characters or fewer, such as "[x]", stays whole.
  if (designation.size() > 3 && designation.back() == ']') {
    const size_t open = designation.rfind('[');
    if (open != std::string::npos) designation.resize(open);
  }
  m_recorded.insert(o);
  auto it = m_byDesignation.find(designation);
  if (it == m_byDesignation.end()) {
    // The size before push_back is the index of the new entry. An index stays valid while
    // m_entries grows, which a pointer to an entry would not.
    m_byDesignation.emplace(designation, m_entries.size());
    // The text shown comes from a separate call and is not trimmed; the trimmed key serves for
    // grouping alone.
    m_entries.push_back({o, Layer().designation(o, 128, 0), {}});
  } else {
    // A chained object gets no item of its own on the page; Matches reaches it through its entry.
    m_entries[it->second].chain.push_back(o);
  }
}

// Drops only the lookup tables of the gathering; m_entries stays for the page and for Matches.
// Adding candidates after this without ClearCandidates would start second entries for designations
// already listed.
void CObjectFilter::EndCandidates() {
  m_byDesignation.clear();
  m_recorded.clear();
}

// Finds an entry by its first object only; a chained object gives null.
const CObjectFilter::Entry* CObjectFilter::EntryOf(DWORD object) const {
  for (const Entry& e : m_entries)
    if (e.object == object) return &e;
  return nullptr;
}

int CObjectFilter::Apply() {
  m_applied = m_working;
  return CFilter::Apply();
}

// A selected entry stands for its whole chain, and a record is tested by its own object and its
// partner's. With entry object 10 and chain {11}, a record on object 11 matches, and so does one
// whose partner is on 11.
bool CObjectFilter::Matches(CUpdateScript*, Record r) const {
  const DWORD o = ObjectOf(r);
  const DWORD po = PartnerObject(r);
  // The test for 0 keeps a record without an object or partner from matching through the value 0.
  auto same = [&](DWORD x) { return x != 0 && (x == o || x == po); };
  for (DWORD selected : m_applied) {
    if (same(selected)) return true;
    if (const Entry* e = EntryOf(selected))
      for (DWORD chained : e->chain)
        if (same(chained)) return true;
  }
  return false;
}

bool CObjectFilter::Describe(std::string& text) const {
  std::vector<std::string> values;
  for (DWORD o : m_applied) values.push_back(Layer().designation(o, 128, 0));
  return DescribeWith(text, kIdsObjectIs, kIdsObjectIsNot, values);
}

// The entry's first object alone decides whether the class page lets it through; chained objects
// are not asked. The result changes with the class page's working state, so it has to be fetched
// again after a change there.
std::vector<CFilter::Item> CObjectFilter::Items() const {
  std::vector<Item> items;
  for (const Entry& e : m_entries)
    if (m_pClassPage == nullptr || m_pClassPage->Accepts(e.object))
      items.push_back({e.designation, e.object});
  return items;
}

// Items merely hides refused entries, so without this step a hidden one would stay selected and be
// applied later. The applied selection is left alone until the next Apply.
void CObjectFilter::DropRefused() {
  if (m_pClassPage == nullptr) return;
  std::erase_if(m_working, [this](DWORD o) { return !m_pClassPage->Accepts(o); });
}

bool CObjectFilter::IsWorkingSelected(DWORD value) const { return Contains(m_working, value); }

void CObjectFilter::SetWorkingSelection(const std::vector<DWORD>& values) { m_working = values; }

// --- properties ------------------------------------------------------------

void CPropertyFilter::AddCandidate(Record r) {
  std::string text;
  if (!Layer().objectProperty(r, 1024, text)) return;
  // m_seen filters out duplicates while the vector keeps the order of first appearance.
  if (m_seen.insert(text).second) m_candidates.push_back(text);
}

int CPropertyFilter::Apply() {
  m_applied = m_working;
  return CFilter::Apply();
}

bool CPropertyFilter::Matches(CUpdateScript*, Record r) const {
  std::string text;
  // Uses the same limit of 1024 as AddCandidate, so both sides compare texts obtained in the same
  // way. A record without a property text does not match.
  return Layer().objectProperty(r, 1024, text) && Contains(m_applied, text);
}

bool CPropertyFilter::Describe(std::string& text) const {
  return DescribeWith(text, kIdsPropertyIs, kIdsPropertyIsNot, m_applied);
}

// An item's value is its index in m_candidates, so values hold only until the candidates are
// gathered again. The selection itself stores texts and does not depend on the index.
std::vector<CFilter::Item> CPropertyFilter::Items() const {
  std::vector<Item> items;
  for (size_t i = 0; i < m_candidates.size(); ++i)
    items.push_back({m_candidates[i], static_cast<DWORD>(i)});
  return items;
}

bool CPropertyFilter::IsWorkingSelected(DWORD value) const {
  return value < m_candidates.size() && Contains(m_working, m_candidates[value]);
}

void CPropertyFilter::SetWorkingSelection(const std::vector<DWORD>& values) {
  m_working.clear();
  // Indexes out of range are skipped: with candidates A and B, the values 1 and 2 select just B.
  for (DWORD v : values)
    if (v < m_candidates.size()) m_working.push_back(m_candidates[v]);
}

// --- the list --------------------------------------------------------------

CUserFilterList::CUserFilterList(CPtrList* displays1, CPtrList* displays2)
    : m_pOperations(new COperationFilter),
      m_pClasses(new CClassFilter),
      m_pObjects(new CObjectFilter),
      m_pProperties(new CPropertyFilter) {
  // This order fixes the index used by Filter, the order of testing and the order of the lines in
  // DescribeLines.
  m_filters = {m_pOperations, m_pClasses, m_pObjects, m_pProperties};
  // Has to be set for the object page to follow the class page; with null it would list every
  // entry.
  m_pObjects->m_pClassPage = m_pClasses;
  for (CFilter* f : m_filters) f->ClearCandidates();
  for (CPtrList* list : {displays1, displays2})
    pm::repochanges::ForEachRecord(list, [this](Record r) {
      // Both lists feed the same filters, and a record may be offered twice, since the filters
      // that gather candidates drop repeats themselves.
      for (CFilter* f : m_filters) f->AddCandidate(r);
    });
  for (CFilter* f : m_filters) f->EndCandidates();
}

// The typed pointers name the same objects as m_filters, so deleting through the vector frees each
// once. The current list is reset only if it is this one, which leaves a list installed in the
// meantime in place.
CUserFilterList::~CUserFilterList() {
  for (CFilter* f : m_filters) delete f;
  if (pm::repochanges::CurrentUserFilters() == this)
    pm::repochanges::SetCurrentUserFilters(nullptr);
}

// Values within a filter are alternatives, while the filters narrow each other. With class 5
// selected and kOpCreate selected for non-matches, an update of class 5 passes: the class fits,
// and the failed operation test is inverted to true. Without any selection the loop skips all
// filters and the answer is false.
bool CUserFilterList::Matches(CUpdateScript* list, Record record) const {
  bool took = false;
  for (CFilter* f : m_filters) {
    if (!f->HasSelection()) continue;
    took = true;
    bool m = f->Matches(list, record);
    if (f->m_bFindNonMatches) m = !m;
    if (!m) return false;
  }
  return took;
}

std::vector<std::string> CUserFilterList::DescribeLines() const {
  std::vector<std::string> lines;
  for (CFilter* f : m_filters) {
    std::string text;
    if (f->Describe(text)) lines.push_back(text);
  }
  return lines;
}

namespace pm::repochanges {
namespace {
// Not owned; the destructor of the list clears it when it still points there.
CUserFilterList* g_current = nullptr;
}
CUserFilterList* CurrentUserFilters() { return g_current; }
void SetCurrentUserFilters(CUserFilterList* list) { g_current = list; }
}  // namespace pm::repochanges
