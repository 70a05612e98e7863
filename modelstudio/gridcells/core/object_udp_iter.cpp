/*
 * Walks a model's UDP definitions for one activity or arrow and reads, stores, creates and deletes
 * that object's value for the current definition. Next moves over the definition slots, while
 * m_valueMap holds for each slot the position of the object's record in its value array, or -1.
 * Creating or deleting a record shifts the array and the map together, so neither may be changed
 * alone. The base class does the work through virtual calls; the activity and arrow classes supply
 * the array, its count and the filter. Values pass to and from display cells or string maps.
 */
#include "modelstudio/gridcells/core/object_udp_iter.h"

#include <cstring>
#include <new>

#include "base/basicutil/string_functions.h"
#include "modelstudio/gridcells/core/udp_value_iter.h"
#include "platform/core/errlog.h"
#include "platform/core/trim.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/udp.h"
#include "uiresources/string_ids.h"

namespace {

// Shares the fmt byte with the format of the type, so PrepareCell masks it off for a real: 0x82
// gives format 2.
constexpr BYTE kMultipleSelectionBit = 0x80;

// These types keep their value as a heap string in val.text, which has to be freed with the
// record.
bool IsText(int type) {
  return type == XVUdpDataType::kText || type == XVUdpDataType::kParagraph ||
         type == XVUdpDataType::kCommand;
}

int CountBits(const RWBitVec* bits) {
  int n = 0;
  if (bits)
    for (std::size_t i = 0; i < bits->length(); ++i) n += bits->testBit(i) ? 1 : 0;
  return n;
}

// The decimal conversion of a text: optional blanks and sign, then digits;
// no digits give 0.
LONG DecimalInteger(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // The excess is held at 0x80000000, one above the largest LONG, so more digits can't overflow
    // v and the sign can still be applied: "-99999999999" gives -2147483648, while "99999999999"
    // is cut to 2147483647 below.
    if (v > 0x7FFFFFFFLL) v = 0x80000000LL;  // saturate rather than overflow
  }
  if (negative) v = -v;
  if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
  return static_cast<LONG>(v);
}

// Takes over a heap text: copies it, frees the buffer and reads null as empty.
std::string TakeText(char* text) {
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

void FreePositions(sIudf& r) { r.val.sel.many = static_cast<WORD*>(farzfree(r.val.sel.many)); }

}  // namespace

XVAbstractUdpDisplay::~XVAbstractUdpDisplay() = default;

// --- XVBaseObjectUdpIter ---

XVBaseObjectUdpIter::XVBaseObjectUdpIter(const XVModel& model)
    : m_model(model), m_pFilter(std::make_unique<XVTrivialUdpFilter>()) {
  const sModel* m = m_model.GetModel();
  // Counts slots, free ones included, because value records name their definition by slot index.
  m_nCount = m && m->udfs ? m->udfslots : 0;
  m_nState = m_nCount > 0 ? kBefore : kEnd;
  m_valueMap.assign(static_cast<std::size_t>(m_nCount), -1);
}

XVBaseObjectUdpIter::~XVBaseObjectUdpIter() {
  m_pFilter.reset();
  m_nCount = 0;
  m_nIndex = 0;
  m_nState = kDestroyed;
}

// Starts over from the model as it is now. The map is sized and cleared before MapObjectValues,
// which only fills entries in, and MapValue turns away a definition beyond the map's size.
// Afterwards the iterator stands before the first slot, so Next must be called before a value can
// be reached.
void XVBaseObjectUdpIter::Reset() {
  const sModel* m = m_model.GetModel();
  m_nCount = m && m->udfs ? m->udfslots : 0;
  m_valueMap.assign(static_cast<std::size_t>(m_nCount), -1);
  m_nIndex = 0;
  InstallFilter();
  m_nState = m_nCount > 0 ? kBefore : kEnd;
  MapObjectValues();
}

// The object must change first, since Reset maps the records of whichever object is set at that
// moment.
void XVBaseObjectUdpIter::ResetForObject(int id) {
  SetObject(id);
  Reset();
}

const sUdf* XVBaseObjectUdpIter::GetDefinition() const {
  if (!Positioned()) return nullptr;
  const sModel* m = m_model.GetModel();
  if (!m || !m->udfs || m_nIndex < 0 || m_nIndex >= m->udfslots) return nullptr;
  return &m->udfs[m_nIndex];
}

// The first call after a reset looks at slot 0 itself; later calls step on by one first. Once the
// end is reached it keeps returning FALSE until Reset.
BOOL XVBaseObjectUdpIter::Next() {
  if (m_nState == kPositioned) {
    ++m_nIndex;
  } else if (m_nState != kBefore) {
    return FALSE;
  }
  const sModel* m = m_model.GetModel();
  const int slots = m && m->udfs ? m->udfslots : 0;
  while (m_nIndex < m_nCount) {
    // The slot count is read again here because the model may now have fewer slots than at the
    // last Reset; the missing ones are passed over like free slots, which have type 0.
    const sUdf* d = m_nIndex < slots ? &m->udfs[m_nIndex] : nullptr;
    if (d && d->type != 0 && m_pFilter && m_pFilter->Passes(d)) break;
    ++m_nIndex;
  }
  m_nState = m_nIndex < m_nCount ? kPositioned : kEnd;
  return m_nState == kPositioned;
}

BOOL XVBaseObjectUdpIter::HasValue() const {
  // The index needs no range check: Next sets the positioned state only below m_nCount, and the
  // map is given that size.
  return Positioned() && m_valueMap[static_cast<std::size_t>(m_nIndex)] != -1;
}

int XVBaseObjectUdpIter::GetType() const {
  const sUdf* d = GetDefinition();
  return d ? d->type : 0;
}

void XVBaseObjectUdpIter::GetName(std::string& name) const {
  const sUdf* d = GetDefinition();
  name = d && d->name ? d->name : "";
}

BOOL XVBaseObjectUdpIter::IsMultipleSelection() const {
  const sUdf* d = GetDefinition();
  return d && (d->fmt & kMultipleSelectionBit) ? TRUE : FALSE;
}

// Swaps the filter only once a new one exists: an unknown mode or a failed allocation leaves the
// present filter in force, so Next still has one to ask.
void XVBaseObjectUdpIter::SetFilter(int mode, const RWBitVec* bits) {
  std::unique_ptr<XVBaseUdpFilter> f;
  switch (mode) {
    case 0:
      f.reset(new (std::nothrow) XVPassAnyBitUdpFilter(bits));
      break;
    case 1:
      f.reset(new (std::nothrow) XVPassAllBitsUdpFilter(bits));
      break;
    case 2:
      f.reset(new (std::nothrow) XVPassZeroOrAnyBitUdpFilter(bits));
      break;
    case 3:
      f.reset(new (std::nothrow) XVPassZeroOrAllBitsUdpFilter(bits));
      break;
    default:
      return;
  }
  if (f) m_pFilter = std::move(f);
}

void XVBaseObjectUdpIter::MapValue(int definition, int position) {
  if (definition < 0) return;
  if (definition >= static_cast<int>(m_valueMap.size())) {
    // A record of a definition the model does not have (a damaged file):
    // left out of the map, so no operation reaches it.
    LOG_ERROR(0, 0, "UDP value record %d names definition %d of %d; skipped", position, definition,
              static_cast<int>(m_valueMap.size()));
    return;
  }
  // If two records name the same definition, the later position is the one kept.
  m_valueMap[static_cast<std::size_t>(definition)] = position;
}

int XVBaseObjectUdpIter::GetMappedPosition(int definition) const {
  if (definition < 0 || definition >= static_cast<int>(m_valueMap.size())) return -1;
  return m_valueMap[static_cast<std::size_t>(definition)];
}

// The pointer leads into the object's value array and holds only until a record is created or
// deleted, as either can move or free the array.
sIudf* XVBaseObjectUdpIter::GetCurrentValueRecord() {
  if (!HasValue()) return nullptr;
  return GetValueRecord(m_valueMap[static_cast<std::size_t>(m_nIndex)]);
}

// Makes a zeroed record for the current definition, and only if it has none. The caller must set
// udf itself, because the next Reset rebuilds the map from that field.
sIudf* XVBaseObjectUdpIter::CreateValueRecord() {
  if (!Positioned() || HasValue()) return nullptr;
  sIudf** field = GetValueArrayField();
  if (!field) return nullptr;
  int at = 0;
  // Places the record right after that of the nearest lower definition that has one, which keeps
  // an ordered array in definition order. With definitions 0 and 2 at positions 0 and 1, a value
  // for definition 1 goes to position 1 and that of definition 2 moves to 2.
  for (int i = m_nIndex; i >= 0; --i) {
    if (m_valueMap[static_cast<std::size_t>(i)] >= 0) {
      at = m_valueMap[static_cast<std::size_t>(i)] + 1;
      break;
    }
  }
  const int count = GetValueCount();
  constexpr DWORD kSize = sizeof(sIudf);
  if (count <= 0 || !*field) {
    // An array left over with a count of zero is released before a new block of GetGrowStep zeroed
    // records takes its place.
    farzfree(*field);
    *field = static_cast<sIudf*>(farzcalloc(static_cast<DWORD>(GetGrowStep()), kSize));
    if (!*field) {
      SetValueCount(0);
      return nullptr;
    }
    at = 0;
    SetValueCount(1);
  } else {
    auto* grown = static_cast<sIudf*>(farzrealloc(*field, static_cast<DWORD>(count) * kSize,
                                                  static_cast<DWORD>(count + 1) * kSize));
    // On failure the field, the count and the map are all still as they were.
    if (!grown) return nullptr;
    *field = grown;
    if (at > count) at = count;
    std::memmove(grown + at + 1, grown + at, static_cast<std::size_t>(count - at) * kSize);
    // After the move this slot still holds a copy of the record that was here, pointers included;
    // clearing it keeps two records from owning the same memory.
    std::memset(static_cast<void*>(grown + at), 0, kSize);
    SetValueCount(count + 1);
  }
  // Follows the shift in the array. The current definition's own entry is still -1 here, so it
  // isn't raised and can be set afterwards.
  for (int& entry : m_valueMap)
    if (entry >= at) ++entry;
  m_valueMap[static_cast<std::size_t>(m_nIndex)] = at;
  // The count had to be raised before this call, since GetValueRecord returns null for a position
  // at or past it.
  return GetValueRecord(at);
}

// Frees what the record owns, closes the gap in the array and lowers the map entries behind it.
// With three records and the one at position 1 deleted, the record at 2 moves to 1 and so does its
// map entry.
void XVBaseObjectUdpIter::DeleteCurrentValue() {
  sIudf* r = GetCurrentValueRecord();
  if (!r) return;
  const int type = GetType();
  if (IsText(type)) {
    r->val.text = static_cast<char*>(farzfree(r->val.text));
  } else if (pm::procdata::IsListType(type)) {
    // Command lists too: any list record may own a position array.
    FreePositions(*r);
    r->val.sel.one = -1;
    r->val.sel.count = 0;
  }
  // The record's repository ids go with it (a stored value's object is
  // deleted by the next save).
  delete r->qnid;
  delete r->qnid2;
  r->qnid = r->qnid2 = nullptr;
  const int at = m_valueMap[static_cast<std::size_t>(m_nIndex)];
  const int count = GetValueCount();
  sIudf** field = GetValueArrayField();
  sIudf* base = field ? *field : nullptr;
  // The slot left at the end still has a copy of the last record's pointers. It is dropped by
  // lowering the count and must not be freed, because the moved record owns them now.
  if (base && at + 1 < count)
    std::memmove(base + at, base + at + 1,
                 static_cast<std::size_t>(count - at - 1) * sizeof(sIudf));
  m_valueMap[static_cast<std::size_t>(m_nIndex)] = -1;
  for (int& entry : m_valueMap)
    if (entry > at) --entry;
  SetValueCount(count - 1);
  // An object without values has a null array as well as a zero count.
  if (count - 1 <= 0 && field) {
    *field = static_cast<sIudf*>(farzfree(*field));
    SetValueCount(0);
  }
}

// Works out the chosen positions and writes them to the current record, which must already exist.
// The choice comes from the members' own marks if no selection is given, from the bits for a
// multiple selection, and otherwise from a position counted from 1. An empty choice deletes the
// record, so the caller must not use a pointer to it afterwards.
void XVBaseObjectUdpIter::SetListSelection(XVUdpMultiValueList* list,
                                           const XVUdpSelection& selection) {
  if (!Positioned()) return;
  const BOOL multiple = IsMultipleSelection();
  std::vector<short> positions;
  bool single = false;
  if (!selection.IsGiven()) {
    if (list)
      for (std::size_t i = 0; i < list->entries(); ++i)
        if ((*list)[i]->IsSelected())
          positions.push_back(static_cast<short>((*list)[i]->GetPosition()));
  } else if (multiple) {
    if (list && selection.bits)
      for (std::size_t i = 0; i < list->entries(); ++i) {
        const int p = (*list)[i]->GetPosition();
        if (p >= 0 && selection.bits->testBit(static_cast<std::size_t>(p)))
          positions.push_back(static_cast<short>(p));
      }
    if (CountBits(selection.bits) < 1) positions.clear();
  } else {
    // Position 0 or below means nothing is chosen; 1 is the first member, stored as 0 below.
    single = selection.position > 0;
  }
  if (!single && positions.empty()) {
    DeleteCurrentValue();
    return;
  }
  sIudf* r = GetCurrentValueRecord();
  if (!r) return;
  // The old array goes first, since a new selection of one member uses sel.one and leaves many
  // null.
  FreePositions(*r);
  if (single) {
    r->val.sel.one = static_cast<short>(selection.position - 1);
    r->val.sel.count = 1;
    return;
  }
  const int n = static_cast<int>(positions.size());
  if (n == 1) {
    // One position is stored in the record itself; only two or more need an array. MakeSelection
    // tells the two forms apart by the count.
    r->val.sel.one = positions[0];
  } else {
    auto* many = static_cast<WORD*>(farzcalloc(static_cast<DWORD>(n), sizeof(WORD)));
    if (!many) return;
    for (int i = 0; i < n; ++i) many[i] = static_cast<WORD>(positions[static_cast<std::size_t>(i)]);
    r->val.sel.many = many;
  }
  r->val.sel.count = static_cast<short>(n);
}

// Takes the position counted from 0, as the record stores it, unlike the position in
// XVUdpSelection, which counts from 1.
void XVBaseObjectUdpIter::SetSingleSelection(int position) {
  sIudf* r = GetCurrentValueRecord();
  if (!r) return;
  FreePositions(*r);
  r->val.sel.one = static_cast<short>(position);
  r->val.sel.count = 1;
}

// Passes the record's stored positions to the list's SetSelection. Without a record the count is 0
// and there are no indexes. ExportValue drops the returned bits and reads the members' marks
// instead.
std::unique_ptr<RWBitVec> XVBaseObjectUdpIter::MakeSelection(XVUdpMultiValueList* list,
                                                             XVUdpColumnCache* column) {
  if (!list) return nullptr;
  sIudf* r = GetCurrentValueRecord();
  const short count = r ? r->val.sel.count : 0;
  const short* indexes = nullptr;
  if (r) indexes = count == 1 ? &r->val.sel.one : reinterpret_cast<const short*>(r->val.sel.many);
  return list->SetSelection(count, indexes, column ? TRUE : FALSE);
}

// Text and command lists share a builder, and listFlag matters for dates only. A type that isn't a
// list gives null, which callers take as nothing to show or import.
XVUdpMultiValueList* XVBaseObjectUdpIter::BuildMemberList(UDPDisplayListHolder* holder,
                                                          int listFlag) {
  switch (GetType()) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      return BuildTextMemberList(this, holder);
    case XVUdpDataType::kIntegerList:
      return BuildIntegerMemberList(this, holder);
    case XVUdpDataType::kDateList:
      return BuildDateMemberList(this, holder, listFlag);
    case XVUdpDataType::kRealList:
      return BuildRealMemberList(this, holder);
    case XVUdpDataType::kCharacterList:
      return BuildCharacterMemberList(this, holder);
    default:
      return nullptr;
  }
}

XVUdpMultiValueList* XVBaseObjectUdpIter::ListForDisplay(XVAbstractUdpDisplay* display,
                                                         XVUdpColumnCache* column) {
  // Cells of one column share the list built for the first of them. A failed build isn't cached,
  // so the next cell tries again.
  if (column)
    if (XVUdpMultiValueList* cached = column->GetCachedList()) return cached;
  XVUdpMultiValueList* list = BuildMemberList(display, 1);
  if (list && column) column->SetCachedList(list);
  return list;
}

void XVBaseObjectUdpIter::PrepareList(XVAbstractUdpDisplay* d, XVUdpMultiValueList* list,
                                      const XVUdpSelection& selection) {
  const BOOL multiple = IsMultipleSelection();
  switch (GetType()) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      d->PrepareTextListCell(list, multiple, selection);
      break;
    case XVUdpDataType::kIntegerList:
      d->PrepareIntegerListCell(list, multiple, selection);
      break;
    case XVUdpDataType::kDateList:
      d->PrepareDateListCell(list, multiple, selection);
      break;
    case XVUdpDataType::kRealList:
      d->PrepareRealListCell(list, multiple, selection);
      break;
    case XVUdpDataType::kCharacterList:
      d->PrepareCharacterListCell(list, multiple, selection);
      break;
    default:
      break;
  }
}

void XVBaseObjectUdpIter::PrepareCell(XVAbstractUdpDisplay* d, XVUdpColumnCache* column) {
  const sUdf* def = GetDefinition();
  if (!d || !def) return;
  switch (def->type) {
    case XVUdpDataType::kText:
      d->PrepareTextCell();
      break;
    case XVUdpDataType::kParagraph:
      d->PrepareParagraphCell();
      break;
    case XVUdpDataType::kInteger:
      d->PrepareIntegerCell();
      break;
    case XVUdpDataType::kCommand:
      d->PrepareCommandCell();
      break;
    case XVUdpDataType::kCharacter:
      d->PrepareCharacterCell();
      break;
    case XVUdpDataType::kDate:
      // What fmt means depends on the type: a date uses its lowest bit, a real the low seven bits.
      d->PrepareDateCell(def->fmt & 1);
      break;
    case XVUdpDataType::kReal:
      d->PrepareRealCell(def->fmt & 0x7F);
      break;
    default:
      // Prepares the list with no selection given; DisplayValue doesn't come here for lists, as it
      // has a selection to pass on.
      if (XVUdpMultiValueList* list = ListForDisplay(d, column)) PrepareList(d, list, {});
      break;
  }
}

// A list is prepared and given its selection in one call. Other types are prepared first and then
// filled with the record's value, or emptied if showValue is false.
void XVBaseObjectUdpIter::DisplayValue(XVAbstractUdpDisplay* d, XVUdpColumnCache* column,
                                       BOOL showValue) {
  const sUdf* def = GetDefinition();
  if (!d || !def) return;
  if (pm::procdata::IsListType(def->type)) {
    XVUdpMultiValueList* list = ListForDisplay(d, column);
    if (!list) return;
    XVUdpSelection selection;
    if (!IsMultipleSelection() && column) {
      const sIudf* r = GetCurrentValueRecord();
      int p = -1;
      // The record counts from 0 and the display from 1, so stored position 2 becomes 3. A
      // negative position is passed on unchanged, and without a shown value p stays -1.
      if (r && showValue) p = r->val.sel.one < 0 ? r->val.sel.one : r->val.sel.one + 1;
      selection = XVUdpSelection::Position(p);
    } else if (showValue) {
      // MakeSelection returns an owned bit vector, which AdoptSelection takes over for the
      // display.
      selection = XVUdpSelection::Bits(d->AdoptSelection(MakeSelection(list, column)));
    } else {
      selection = XVUdpSelection::Bits(
          d->AdoptSelection(list->SetSelection(0, nullptr, column ? TRUE : FALSE)));
    }
    PrepareList(d, list, selection);
    return;
  }
  PrepareCell(d, column);
  // Without a value the cell is emptied: a value shown there before (the
  // first object's, on a dictionary's empty row) must not stay behind.
  if (!showValue) {
    d->ShowTextValue("");
    return;
  }
  const sIudf* r = GetCurrentValueRecord();
  // Without a record the cell stays as PrepareCell left it.
  if (!r) return;
  switch (def->type) {
    case XVUdpDataType::kText:
      d->ShowTextValue(r->val.text ? r->val.text : "");
      break;
    case XVUdpDataType::kParagraph:
      d->ShowParagraphValue(r->val.text ? r->val.text : "");
      break;
    case XVUdpDataType::kInteger:
      d->ShowIntegerValue(r->val.ival);
      break;
    case XVUdpDataType::kCommand:
      d->ShowCommandValue(r->val.text ? r->val.text : "");
      break;
    case XVUdpDataType::kCharacter:
      d->ShowCharacterValue(static_cast<char>(r->val.cval));
      break;
    case XVUdpDataType::kDate:
      d->ShowDateValue(&r->val.date);
      break;
    case XVUdpDataType::kReal:
      d->ShowRealValue(r->val.dval);
      break;
    default:
      break;
  }
}

// Hands the check to the display's method for the current type. The result is 0 as well when there
// is no display, no current definition or an unknown type.
BOOL XVBaseObjectUdpIter::ValidateCell(XVAbstractUdpDisplay* d) {
  if (!d || !Positioned()) return 0;
  switch (GetType()) {
    case XVUdpDataType::kText:
      return d->ValidateText();
    case XVUdpDataType::kParagraph:
      return d->ValidateParagraph();
    case XVUdpDataType::kInteger:
      return d->ValidateInteger();
    case XVUdpDataType::kCommand:
      return d->ValidateCommand();
    case XVUdpDataType::kCharacter:
      return d->ValidateCharacter();
    case XVUdpDataType::kDate:
      return d->ValidateDate();
    case XVUdpDataType::kReal:
      return d->ValidateReal();
    case XVUdpDataType::kTextList:
      return d->ValidateTextList();
    case XVUdpDataType::kIntegerList:
      return d->ValidateIntegerList();
    case XVUdpDataType::kCommandList:
      return d->ValidateCommandList();
    case XVUdpDataType::kDateList:
      return d->ValidateDateList();
    case XVUdpDataType::kRealList:
      return d->ValidateRealList();
    case XVUdpDataType::kCharacterList:
      return d->ValidateCharacterList();
    default:
      return 0;
  }
}

// Reads the display into the record by type. For a list type the record may be deleted on the way,
// if nothing is selected, so r must not be used once SetListSelection has run.
void XVBaseObjectUdpIter::StoreValue(sIudf* r, XVAbstractUdpDisplay* d,
                                     const XVUdpSelection& selection) {
  std::string text;
  XVUdpMultiValueList* list = nullptr;
  switch (GetType()) {
    case XVUdpDataType::kText:
      d->ReadTextValue(text);
      SetStringMember(&r->val.text, text);
      break;
    case XVUdpDataType::kParagraph:
      d->ReadParagraphValue(text);
      SetStringMember(&r->val.text, text);
      break;
    case XVUdpDataType::kCommand:
      d->ReadCommandValue(text);
      SetStringMember(&r->val.text, text);
      break;
    case XVUdpDataType::kInteger:
      d->ReadIntegerValue(r->val.ival);
      break;
    case XVUdpDataType::kCharacter: {
      // The display reads into a char while the record holds a BYTE. Starting from the stored
      // character keeps it if the display leaves c alone.
      char c = static_cast<char>(r->val.cval);
      d->ReadCharacterValue(c);
      r->val.cval = static_cast<BYTE>(c);
      break;
    }
    case XVUdpDataType::kDate:
      d->ReadDateValue(r->val.date);
      break;
    case XVUdpDataType::kReal:
      d->ReadRealValue(r->val.dval);
      break;
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      d->ReadTextListValue(&list);
      SetListSelection(list, selection);
      break;
    case XVUdpDataType::kIntegerList:
      d->ReadIntegerListValue(&list);
      SetListSelection(list, selection);
      break;
    case XVUdpDataType::kDateList:
      d->ReadDateListValue(&list);
      SetListSelection(list, selection);
      break;
    case XVUdpDataType::kRealList:
      d->ReadRealListValue(&list);
      SetListSelection(list, selection);
      break;
    case XVUdpDataType::kCharacterList:
      d->ReadCharacterListValue(&list);
      SetListSelection(list, selection);
      break;
    default:
      break;
  }
}

// Creates the value from the display and does nothing if there is one already; UpdateFromDisplay
// is the counterpart for an existing value and never creates one.
void XVBaseObjectUdpIter::StoreFromDisplay(XVAbstractUdpDisplay* d,
                                           const XVUdpSelection& selection) {
  if (!d || !Positioned() || HasValue()) return;
  sIudf* r = CreateValueRecord();
  if (!r) return;
  // Set before StoreValue, because a list with nothing selected deletes the record there.
  r->udf = m_nIndex;
  StoreValue(r, d, selection);
}

void XVBaseObjectUdpIter::UpdateFromDisplay(XVAbstractUdpDisplay* d,
                                            const XVUdpSelection& selection) {
  if (!d) return;
  if (sIudf* r = GetCurrentValueRecord()) StoreValue(r, d, selection);
}

void XVBaseObjectUdpIter::DeleteValueIfAny() {
  if (HasValue()) DeleteCurrentValue();
}

// Sets the current definition's value from the text filed under its name. A missing or empty text
// changes nothing, so an import can't clear a value this way.
void XVBaseObjectUdpIter::ImportValue(const std::map<std::string, std::string>& values) {
  const sUdf* def = GetDefinition();
  if (!def) return;
  const auto it = values.find(def->name ? def->name : "");
  if (it == values.end() || it->second.empty()) return;
  const std::string& text = it->second;
  sIudf* r = GetCurrentValueRecord();
  // Remembered so that a list import without a match can take back the record it made but spare an
  // older value.
  const bool created = r == nullptr;
  if (!r) {
    r = CreateValueRecord();
    if (!r) return;
    r->udf = m_nIndex;
  }
  switch (def->type) {
    case XVUdpDataType::kText:
    case XVUdpDataType::kCommand:
      SetStringMember(&r->val.text, text);
      break;
    case XVUdpDataType::kParagraph: {
      std::string crlf;
      crlf.reserve(text.size() + 8);
      for (std::size_t i = 0; i < text.size(); ++i) {
        // Gives each bare line feed a carriage return: "a\nb" becomes "a\r\nb", while "a\r\nb"
        // stays the same.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
        crlf += text[i];
      }
      SetStringMember(&r->val.text, crlf);
      break;
    }
    case XVUdpDataType::kInteger:
      r->val.ival = DecimalInteger(text);
      break;
    case XVUdpDataType::kCharacter:
      // There is a first character, since empty text was turned away above.
      r->val.cval = static_cast<BYTE>(text[0]);
      break;
    case XVUdpDataType::kDate: {
      const DWORD packed = parse_date_str(text.c_str());
      // A text that doesn't parse as a date is still stored, with day 0 in 1900; a real that
      // doesn't scan is likewise stored as 0.
      r->val.date = packed ? pm::procdata::UnpackDate(packed) : uDate{1900, 1, 0};
      break;
    }
    case XVUdpDataType::kReal: {
      double v = 0;
      if (!scan_double(text.c_str(), &v)) v = 0;
      r->val.dval = v;
      break;
    }
    default: {
      UDPDisplayListHolder holder;
      XVUdpMultiValueList* list = BuildMemberList(&holder, 1);
      if (!list) {
        if (created) DeleteCurrentValue();
        return;
      }
      // Numbers show in a fixed width; a file's field has no blanks around.
      auto same = [](const std::string& member, const std::string& line) {
        return pm::platform::Trim(member, pm::platform::kLineSpace) ==
               pm::platform::Trim(line, pm::platform::kLineSpace);
      };
      if (!IsMultipleSelection()) {
        bool matched = false;
        for (std::size_t i = 0; i < list->entries(); ++i) {
          if (same((*list)[i]->GetText(), text)) {
            // The first matching member wins, even if a later one has the same text.
            SetSingleSelection((*list)[i]->GetPosition());
            matched = true;
            break;
          }
        }
        // A record made for this import and matching nothing would show as
        // the first member; an existing value stays as it was.
        if (!matched && created) DeleteCurrentValue();
        return;
      }
      std::vector<std::string> parts;
      std::size_t start = 0;
      for (;;) {
        const std::size_t nl = text.find('\n', start);
        // For the last part nl is npos, which substr takes as the rest of the text. "Red\nBlue"
        // gives two parts, and a line feed at the end adds an empty third one.
        parts.push_back(text.substr(start, nl == std::string::npos ? nl : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
      }
      for (std::size_t i = 0; i < list->entries(); ++i)
        for (const std::string& part : parts)
          if (same((*list)[i]->GetText(), part)) (*list)[i]->SetSelected(1);
      // With no selection given, the marks set just above are what gets stored. If no member is
      // marked, the record is deleted, whether or not this import made it.
      SetListSelection(list, {});
      break;
    }
  }
}

// Files the value under the UDP prefix plus the definition's name, whereas ImportValue looks up
// the bare name. A plain type without a record adds no entry; a list adds one even then.
void XVBaseObjectUdpIter::ExportValue(std::map<std::string, std::string>& values) {
  const sUdf* def = GetDefinition();
  if (!def) return;
  const char* prefix = LoadMsgStr(pm::uiresources::kStrUDP);
  const std::string key = std::string(prefix ? prefix : "") + (def->name ? def->name : "");
  const sIudf* r = GetCurrentValueRecord();
  if (!pm::procdata::IsListType(def->type)) {
    if (!r) return;
    std::string text;
    switch (def->type) {
      case XVUdpDataType::kText:
      case XVUdpDataType::kParagraph:
      case XVUdpDataType::kCommand:
        text = r->val.text ? r->val.text : "";
        break;
      case XVUdpDataType::kInteger:
        text = std::to_string(r->val.ival);
        break;
      case XVUdpDataType::kCharacter:
        // A zero character is written as empty text, not as a string holding a zero byte.
        if (r->val.cval) text.assign(1, static_cast<char>(r->val.cval));
        break;
      case XVUdpDataType::kDate:
        text = TakeText(sht_date_str(static_cast<short>(r->val.date.year), r->val.date.month,
                                     r->val.date.day, 0));
        break;
      case XVUdpDataType::kReal: {
        // The value as the import reads it back: without the blanks of the
        // display width, and with as many places as it needs, never rounded
        // to the places shown nor padded to them, so that every value of
        // the UDP is written by the same rule ("7" beside "3.14159").
        const double v = r->val.dval;
        // Stops at the first count of places that reads back as the same number: 0.25 fails with
        // none and with one and ends as "0.25". If none does, the text with 15 places is kept.
        for (int places = 0; places <= 15; ++places) {
          text = TakeText(double_to_str(static_cast<BYTE>(places), 0, v));
          double back = 0;
          if (scan_double(text.c_str(), &back) && back == v) break;
        }
        const auto first = text.find_first_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first);
        break;
      }
      default:
        return;
    }
    values[key] = text;
    return;
  }
  UDPDisplayListHolder holder;
  XVUdpMultiValueList* list = BuildMemberList(&holder, 1);
  if (!list) return;
  // Called to mark the chosen members in the list, which the loop below then reads.
  if (r) MakeSelection(list, nullptr);
  std::string text;
  const bool multiple = IsMultipleSelection();
  bool first = true;
  for (std::size_t i = 0; i < list->entries(); ++i) {
    const XVBaseUdpMultiValue* e = (*list)[i];
    if (!e->IsSelected()) continue;
    if (!multiple) {
      text = e->GetText();
      break;
    }
    // Chosen members are joined by line feeds in list order, the separator ImportValue splits at.
    if (!first) text += '\n';
    text += e->GetText();
    first = false;
  }
  values[key] = text;
}

// --- XVActivityUdpIter ---

XVActivityUdpIter::XVActivityUdpIter(const XVModel& model, int activity)
    : XVBaseObjectUdpIter(model), m_nObject(activity) {
  // These two calls belong here and not in the base constructor, where virtual calls would not yet
  // reach this class.
  InstallFilter();
  MapObjectValues();
}

XVActivityUdpIter::~XVActivityUdpIter() { m_nObject = -1; }

// Looked up again on each use, so no pointer into the activity array is kept; null when the index
// lies outside it.
sActiv* XVActivityUdpIter::Record() const {
  sModel* m = m_model.GetModel();
  if (!m || !m->acts || m_nObject < 0 || m_nObject >= m->actslots) return nullptr;
  return &m->acts[m_nObject];
}

sIudf* XVActivityUdpIter::GetValueRecord(int position) {
  sActiv* a = Record();
  if (!a || !a->udis || position < 0 || position >= a->nudis) return nullptr;
  return &a->udis[position];
}

int XVActivityUdpIter::GetValueCount() {
  const sActiv* a = Record();
  return a ? a->nudis : 0;
}

void XVActivityUdpIter::SetValueCount(int count) {
  if (sActiv* a = Record()) a->nudis = count;
}

// Returns the address of the array field so that the base class can replace the array as it grows
// or is freed.
sIudf** XVActivityUdpIter::GetValueArrayField() {
  sActiv* a = Record();
  return a ? &a->udis : nullptr;
}

void XVActivityUdpIter::MapObjectValues() {
  const sActiv* a = Record();
  if (!a || !a->udis) return;
  // The map comes from the udf stored in each record, so records may stand in any order.
  for (int p = 0; p < a->nudis; ++p) MapValue(a->udis[p].udf, p);
}

void XVActivityUdpIter::InstallFilter() {
  // Mode and categories come from the model, so Reset picks up a changed setting.
  SetFilter(m_model.GetActivityUdpFilterMode(), m_model.GetActivityUdpCategories());
}

// --- XVArrowUdpIter ---

XVArrowUdpIter::XVArrowUdpIter(const XVModel& model, int arrow)
    : XVBaseObjectUdpIter(model), m_nObject(arrow) {
  // As for activities, the filter and the map can only be set up once this class is being
  // constructed.
  InstallFilter();
  MapObjectValues();
}

XVArrowUdpIter::~XVArrowUdpIter() { m_nObject = -1; }

sIudf* XVArrowUdpIter::GetValueRecord(int position) {
  sIcom* a = Record();
  // A position at or past the count gives null even where the array has spare room.
  if (!a || !a->udis || position < 0 || position >= a->nudis) return nullptr;
  return &a->udis[position];
}

int XVArrowUdpIter::GetValueCount() {
  const sIcom* a = Record();
  return a ? a->nudis : 0;
}

void XVArrowUdpIter::SetValueCount(int count) {
  if (sIcom* a = Record()) a->nudis = count;
}

sIudf** XVArrowUdpIter::GetValueArrayField() {
  sIcom* a = Record();
  return a ? &a->udis : nullptr;
}

void XVArrowUdpIter::MapObjectValues() {
  const sIcom* a = Record();
  if (!a || !a->udis) return;
  // Adds entries only, so the map must have been cleared before.
  for (int p = 0; p < a->nudis; ++p) MapValue(a->udis[p].udf, p);
}

void XVArrowUdpIter::InstallFilter() {
  // Arrows have their own mode and categories, apart from those for activities.
  SetFilter(m_model.GetArrowUdpFilterMode(), m_model.GetArrowUdpCategories());
}
