/*
 * Turns the untyped member array of a list UDP into a sorted display list. XVUdpValueIter steps
 * through the array and reads the current member as the type its definition names. Each Build
 * function supplies a small maker that formats one member and picks the entry class, and with it
 * the sort order; the shared Build template does the rest. The finished list belongs to the
 * holder, so callers get a borrowed pointer.
 */
#include "modelstudio/gridcells/core/udp_value_iter.h"

#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "procdata/core/heap.h"

namespace {

// Takes over a text of the zeroing heap.
std::string TakeText(char* text) {
  // The copy must be made before the heap text is released; a null text becomes an empty string.
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

// The top bit of fmt is masked off, so 0x82 and 0x02 both give 2 decimals.
int Decimals(const sUdf& d) { return d.fmt & 0x7F; }

// Null means there was no iterator or holder, or the list could not be made; an object without a
// current definition gets an empty list instead. Entries are gathered first and inserted together,
// so sorting happens once.
template <class Make>
XVUdpMultiValueList* Build(XVBaseObjectUdpIter* iter, UDPDisplayListHolder* holder, Make make) {
  if (!iter || !holder) return nullptr;
  XVUdpMultiValueList* list = holder->CreateList();
  if (!list) return nullptr;
  const sUdf* d = iter->GetDefinition();
  if (!d) return list;
  XVUdpValueIter values(d, d->list);
  std::vector<std::unique_ptr<XVBaseUdpMultiValue>> entries;
  while (values.Next()) entries.push_back(make(*d, values));
  list->insertAll(std::move(entries));
  return list;
}

}  // namespace

// The member count is copied before Reset, which picks the starting state from it. Later resets
// use this copy and do not read the list's count again.
XVUdpValueIter::XVUdpValueIter(const sUdf* definition, const sUdfList* list)
    : m_pDefinition(definition), m_pList(list) {
  if (definition) m_nType = definition->type;
  if (list) m_nMembers = list->n;
  Reset();
}

XVUdpValueIter::~XVUdpValueIter() {
  m_nState = kDestroyed;
  m_pDefinition = nullptr;
  m_pList = nullptr;
  m_pValues = nullptr;
  m_nType = m_nPosition = m_nMembers = 0;
}

void XVUdpValueIter::Reset() {
  m_nPosition = 0;
  m_nState = m_nMembers > 0 ? kBefore : kEnd;
  // An empty or missing list still gets its first Next, which tells them
  // apart (state 4 without a list).
  if (!m_pList) m_nState = kBefore;
}

BOOL XVUdpValueIter::Next() {
  if (m_nState == kBefore) {
    if (!m_pList) {
      m_nState = kNoList;
      return FALSE;
    }
    // The array pointer is fetched on the first step, so the getters have nothing to read before
    // Next has succeeded.
    m_pValues = m_pList->vals;
    if (m_pValues && m_nMembers > 0) {
      m_nState = kPositioned;
      return TRUE;
    }
    m_nState = kNoList;
    return FALSE;
  }
  if (m_nState == kPositioned) {
    if (++m_nPosition < m_nMembers) return TRUE;
    m_nState = kEnd;
  }
  return FALSE;
}

// The array carries no type of its own, so the cast is right only for an integer list; otherwise
// the answer is 0, which a caller cannot tell from a stored 0.
LONG XVUdpValueIter::GetInteger() const {
  return At(XVUdpDataType::kIntegerList) ? static_cast<const LONG*>(m_pValues)[m_nPosition] : 0;
}
void XVUdpValueIter::GetDate(uDate& date) const {
  // On a type mismatch the caller's date is left as it was, so it should be initialised
  // beforehand.
  if (At(XVUdpDataType::kDateList)) date = static_cast<const uDate*>(m_pValues)[m_nPosition];
}
double XVUdpValueIter::GetReal() const {
  return At(XVUdpDataType::kRealList) ? static_cast<const double*>(m_pValues)[m_nPosition] : 0.0;
}
BYTE XVUdpValueIter::GetCharacter() const {
  return At(XVUdpDataType::kCharacterList) ? static_cast<const BYTE*>(m_pValues)[m_nPosition] : 0;
}
void XVUdpValueIter::GetText(std::string& text, int type) const {
  // Clearing first means a wrong type or a null member yields empty text rather than the previous
  // member's.
  text.clear();
  if (type != m_nType || !At(type)) return;
  if (type != XVUdpDataType::kTextList && type != XVUdpDataType::kCommandList) return;
  const char* t = static_cast<char* const*>(m_pValues)[m_nPosition];
  if (t) text = t;
}

XVUdpMultiValueList* BuildTextMemberList(XVBaseObjectUdpIter* iter, UDPDisplayListHolder* holder) {
  return Build(iter, holder, [](const sUdf& d, const XVUdpValueIter& v) {
    std::string text;
    v.GetText(text, d.type == XVUdpDataType::kCommandList ? XVUdpDataType::kCommandList
                                                          : XVUdpDataType::kTextList);
    return std::make_unique<XVStringUdpMultiValue>(text, v.GetPosition(), 0);
  });
}

XVUdpMultiValueList* BuildIntegerMemberList(XVBaseObjectUdpIter* iter,
                                            UDPDisplayListHolder* holder) {
  return Build(iter, holder, [](const sUdf& d, const XVUdpValueIter& v) {
    // The number is kept beside its text because the entries sort by it: 9 comes before 10,
    // although "10" precedes "9" as text.
    const LONG value = v.GetInteger();
    std::string text = TakeText(double_to_str(static_cast<BYTE>(Decimals(d)), 15, value));
    return std::make_unique<XVIntUdpMultiValue>(text, v.GetPosition(), value, 0);
  });
}

XVUdpMultiValueList* BuildDateMemberList(XVBaseObjectUdpIter* iter, UDPDisplayListHolder* holder,
                                         int flag) {
  return Build(iter, holder, [flag](const sUdf& d, const XVUdpValueIter& v) {
    uDate date{};
    v.GetDate(date);
    // The long form needs both the low bit of fmt and a zero flag; fmt 1 with flag 1 gives the
    // short form.
    const bool longForm = (d.fmt & 1) && flag == 0;
    std::string text =
        TakeText(longForm ? long_date_str(static_cast<short>(date.year), date.month, date.day)
                          : sht_date_str(static_cast<short>(date.year), date.month, date.day, 0));
    // Packs the date so that integer order is calendar order: 15 March 2024 becomes 20240000 + 300
    // + 15 = 20240315, whatever form the text takes.
    const LONG value = static_cast<LONG>(date.year) * 10000 + date.month * 100 + date.day;
    return std::make_unique<XVIntUdpMultiValue>(text, v.GetPosition(), value, 0);
  });
}

XVUdpMultiValueList* BuildRealMemberList(XVBaseObjectUdpIter* iter, UDPDisplayListHolder* holder) {
  return Build(iter, holder, [](const sUdf& d, const XVUdpValueIter& v) {
    const double value = v.GetReal();
    std::string text = TakeText(double_to_str(static_cast<BYTE>(Decimals(d)), 15, value));
    // The unrounded value goes into the entry, so two reals that look alike at the shown decimals
    // still sort by their real difference.
    return std::make_unique<XVDoubleUdpMultiValue>(text, v.GetPosition(), value, 0);
  });
}

XVUdpMultiValueList* BuildCharacterMemberList(XVBaseObjectUdpIter* iter,
                                              UDPDisplayListHolder* holder) {
  return Build(iter, holder, [](const sUdf&, const XVUdpValueIter& v) {
    const char c = static_cast<char>(v.GetCharacter());
    // The count constructor always makes a one-byte text, even for a zero byte, which a C string
    // would turn into an empty one.
    return std::make_unique<XVStringUdpMultiValue>(std::string(1, c), v.GetPosition(), 0);
  });
}
