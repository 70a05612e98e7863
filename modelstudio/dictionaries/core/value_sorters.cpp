/*
 * Checks, rewrites, orders and joins the values of a list by one program-wide sort kind.
 * CEditCtrlDataList looks up the sorter of that kind whenever it needs one; AddValue normalizes a
 * text and inserts it by binary search, and GetText hands the list to the sorter, which formats
 * and joins the values. The search compares through DataCompare, which uses a shared set of
 * sorters, while the other calls use the set inside the list. Set the kind before filling a list
 * and keep it while the list is in use, because changing it does not re-sort the values already
 * there.
 */
#include "modelstudio/dictionaries/core/value_sorters.h"

#include <charconv>

#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"

namespace {

int g_currentSortType = kSortText;

// A longer number text is cut to its first 278 characters before it is read, not refused for its
// length.
constexpr std::size_t kNumberTextLimit = 278;

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Takes over the heap string: copies it, then frees it. A null pointer gives an empty text.
std::string Take(char* heap) {
  std::string s = heap ? heap : "";
  farzfree(heap);
  return s;
}

// The date of a text in the settings' short date order, when it is one.
bool ReadDate(const std::string& text, uDate& date) {
  const DWORD packed = parse_date_str(text.c_str());
  if (packed == 0) return false;
  date = pm::procdata::UnpackDate(packed);
  // The date is already filled in when this check refuses it, so callers may use it only after a
  // true result.
  return chk_date(date.day, date.month, date.year) != 0;
}

// DataCompare holds no list to ask for a sorter, so this set is built on first use and then kept.
// A precision set on a list does not reach it, and comparing does not need it.
const CSortCollection& SharedSorters() {
  static const CSortCollection sorters;
  return sorters;
}

}  // namespace

void SetCurrentSortType(int kind) { g_currentSortType = kind; }
int GetCurrentSortType() { return g_currentSortType; }

// --- CBaseSort ---

void CBaseSort::JoinValues(const CEditCtrlDataList& list, std::string& out) {
  for (std::size_t i = 0; i < list.entries(); ++i) {
    if (!out.empty()) out += '\n';
    if (list[i].m_state == kListValueRemoved) continue;
    std::string copy = list[i].m_text;
    if (FormatValue(copy)) out += copy;
  }
}

// By default the display form is the form Accept produces, so a value Accept refuses has no
// display form.
bool CBaseSort::FormatValue(std::string& text) { return Accept(text); }
void CBaseSort::Normalize(std::string&) {}

// --- texts and characters ---

bool CXVStringSort::Accept(std::string& text) {
  Normalize(text);
  return !text.empty();
}

int CXVStringSort::Compare(std::string a, std::string b) {
  return Sign(bstrcmp(a.c_str(), b.c_str()));
}

void CCharSort::Normalize(std::string& text) {
  if (!text.empty()) text.resize(1);
}

bool CCharSort::Accept(std::string& text) {
  Normalize(text);
  return !text.empty();
}

// --- numbers ---

bool CNumSort::Accept(std::string& text) {
  Normalize(text);
  // An empty integer is valid and stays empty, whereas CRealSort::Accept turns an empty text into
  // zero.
  if (text.empty()) return true;
  const std::string cut = text.substr(0, kNumberTextLimit);
  LONG value = 0;
  if (!pm::dictionaries::ReadLong32(cut.c_str(), &value)) return false;
  text = std::to_string(value);
  return true;
}

bool CNumSort::ParseNumber(std::string text, double& value) {
  value = 0;
  if (text.empty()) return true;
  if (text.size() > kNumberTextLimit) text.resize(kNumberTextLimit);
  return scan_double(text.c_str(), &value) != 0;
}

int CNumSort::Compare(std::string a, std::string b) {
  double x = 0, y = 0;
  // A text that cannot be read gives 0, the same result as equal numbers. An empty text reads as
  // 0, so it compares equal to "0".
  if (!ParseNumber(std::move(a), x) || !ParseNumber(std::move(b), y)) return 0;
  return x > y ? 1 : (x < y ? -1 : 0);
}

bool CRealSort::Accept(std::string& text) {
  double value = 0;
  if (!ParseNumber(text, value)) return false;
  // "%lf" without the C library's locale: six decimals, a point.
  char buffer[400];
  // The largest finite double has 309 digits before the point; with a sign, the point and six
  // decimals that is 317 characters, which fits the buffer. A value of 3.5 becomes "3.500000".
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  text = r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0.000000");
  return true;
}

bool CRealSort::FormatValue(std::string& text) {
  std::string copy = text;
  // Accept runs on a copy because it would replace the text by its six-decimal form. The number is
  // then read from the untouched original and written with the sorter's precision; a refused text
  // stays as it was.
  if (!Accept(copy)) return false;
  double value = 0;
  if (!ParseNumber(text, value)) return false;
  text = Take(double_to_str(static_cast<BYTE>(precision & 0x7F), 15, value));
  return true;
}

void CRealSort::Normalize(std::string& text) { FormatValue(text); }

// --- dates ---

bool CDateSort::Accept(std::string& text) {
  if (text.empty()) return true;
  uDate d{};
  if (!ReadDate(text, d)) return false;
  text = Take(sht_date_str(static_cast<short>(d.year), d.month, d.day, 0));
  return true;
}

// Only the sign of the result matters, not its size: with equal years, March against January gives
// 3 - 1 = 2.
int CDateSort::Compare(std::string a, std::string b) {
  uDate x{}, y{};
  if (!ReadDate(a, x) || !ReadDate(b, y)) return 0;
  if (x.year != y.year) return static_cast<int>(x.year) - static_cast<int>(y.year);
  if (x.month != y.month) return static_cast<int>(x.month) - static_cast<int>(y.month);
  return static_cast<int>(x.day) - static_cast<int>(y.day);
}

// --- the collection ---

CSortCollection::CSortCollection() {
  sorters_[kSortCommand] = std::make_unique<CXVStringSort>();
  sorters_[kSortText] = std::make_unique<CXVStringSort>();
  sorters_[kSortCharacter] = std::make_unique<CCharSort>();
  sorters_[kSortInteger] = std::make_unique<CNumSort>();
  sorters_[kSortReal] = std::make_unique<CRealSort>();
  sorters_[kSortDate] = std::make_unique<CDateSort>();
}

// The sorter stays owned by the collection, and an unknown kind gives null, which callers must
// test for.
CBaseSort* CSortCollection::GetSorter(int kind) const {
  const auto it = sorters_.find(kind);
  return it == sorters_.end() ? nullptr : it->second.get();
}

// True for equal values as well, which is what puts a new value ahead of its equals in AddValue.
// Standard sort algorithms need a strict order and cannot use it.
bool DataCompare::operator()(const CListEditCtrlData& a, const CListEditCtrlData& b) const {
  CBaseSort* sorter = SharedSorters().GetSorter(g_currentSortType);
  if (!sorter) return true;
  return sorter->Compare(a.m_text, b.m_text) <= 0;
}

// --- the sorted list ---

CBaseSort* CEditCtrlDataList::Sorter() const { return sorters_.GetSorter(g_currentSortType); }

void CEditCtrlDataList::AddValue(const CListEditCtrlData& item) {
  CBaseSort* sorter = Sorter();
  if (!sorter) return;
  CListEditCtrlData copy = item;
  sorter->Normalize(copy.m_text);
  // Binary search for the first place whose item the new one orders at or
  // before, so a new value goes ahead of equal ones.
  const DataCompare less_or_equal;
  // Adding 2 to the integers 1, 2, 2, 3 tests index 2 (true), index 1 (true) and index 0 (false),
  // which leaves first at 1, ahead of both equal values. This holds only while the items are in
  // the order of the current kind.
  std::size_t first = 0;
  std::size_t length = items_.size();
  while (length > 0) {
    const std::size_t half = length / 2;
    const std::size_t mid = first + half;
    if (less_or_equal(copy, items_[mid])) {
      length = half;
    } else {
      first = mid + 1;
      length = length - half - 1;
    }
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(first), std::move(copy));
  // Counts insertions: neither clear() nor marking a value as removed lowers it.
  ++added_;
}

int CEditCtrlDataList::CountLiveValues() const {
  int n = 0;
  for (const CListEditCtrlData& d : items_)
    if (d.m_state != kListValueRemoved && d.m_state != kListValueHidden) ++n;
  return n;
}

// Strips spaces from both ends, then compares by the current kind, so with the integer kind "07"
// can match "7". Hidden values are found too; removed ones are not.
CListEditCtrlData* CEditCtrlDataList::FindValue(std::string text) {
  const std::size_t begin = text.find_first_not_of(' ');
  text = begin == std::string::npos ? std::string() : text.substr(begin);
  text.erase(text.find_last_not_of(' ') + 1);
  for (CListEditCtrlData& d : items_)
    if (d.m_state != kListValueRemoved && CompareTexts(d.m_text, text) == 0) return &d;
  return nullptr;
}

CListEditCtrlData* CEditCtrlDataList::FindValueById(int id) {
  for (CListEditCtrlData& d : items_)
    if (d.m_state != kListValueRemoved && d.m_id == id) return &d;
  return nullptr;
}

int CEditCtrlDataList::CompareTexts(const std::string& a, const std::string& b) const {
  if (CBaseSort* sorter = Sorter()) return sorter->Compare(a, b);
  return a.compare(b);
}

bool CEditCtrlDataList::ValidateValue(std::string& text) const {
  CBaseSort* sorter = Sorter();
  return sorter ? sorter->Accept(text) : false;
}

// Takes effect only while the current kind is real, so the kind must be set first; otherwise the
// call does nothing.
void CEditCtrlDataList::SetPrecision(int precision) {
  if (auto* real = dynamic_cast<CRealSort*>(Sorter())) real->precision = precision;
}

// The sorter's verdict is dropped: true means that a sorter was there or the text was empty, not
// that the value was valid. ValidateValue gives the verdict.
bool CEditCtrlDataList::FormatValue(std::string& text) const {
  if (text.empty()) return true;
  CBaseSort* sorter = Sorter();
  if (!sorter) return false;
  sorter->FormatValue(text);
  return true;
}

void CEditCtrlDataList::GetText(std::string& out) const {
  if (CBaseSort* sorter = Sorter()) sorter->JoinValues(*this, out);
}
