/*
 * Keeps an ordered list of named values for scripts and converts between it and the provider's
 * PropertyList. Both ways of writing pass the name through NormalizePropertyName; put_Value
 * replaces an entry it finds, while Add always appends. The conversion functions work through the
 * IULPropertyBag interface, position by position, so they keep the order and repeated names.
 */
#include "automation/autoapi/apiobjects/property_bag.h"

#include "automation/autoapi/apiobjects/arguments.h"
#include "platform/core/codepage.h"

namespace Ulmec {
namespace {

// The cast matters where char is signed: 0xA0, the no-break space in 1252, would otherwise be
// negative and never match. 0x09 to 0x0D runs from tab to carriage return.
bool IsBlank(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u == ' ' || (u >= 0x09 && u <= 0x0D) || u == 0xA0;
}

}  // namespace

// Strips leading blanks in place, leaves trailing ones, and refuses an empty name or one that
// starts with a digit or a sign. get_Value tries its argument as a number first, so an entry named
// "12" would be taken for position 12.
bool NormalizePropertyName(std::string& name) {
  std::size_t first = 0;
  while (first < name.size() && IsBlank(name[first])) ++first;
  name.erase(0, first);
  if (name.empty()) return false;
  char c = name[0];
  return !((c >= '0' && c <= '9') || c == '+' || c == '-');
}

HRESULT ULPropertyBag::get_Count(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Count"});
  *pVal = static_cast<LONG>(m_entries.size());
  return S_OK;
}

HRESULT ULPropertyBag::get_Value(VARIANT Property, VARIANT* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Value"});
  if (IsMissing(Property)) return ReportError(ULMEC_E_MISSINGARG, 0, {"Property"});
  const Entry* found = nullptr;
  LONG position = 0;
  // A number is a position from 0; only what does not convert to one is looked up as a name.
  if (VariantToLong(Property, position)) {
    if (position < 0 || static_cast<std::size_t>(position) >= m_entries.size())
      return ReportError(ULMEC_E_ARGRANGE, 0, {"Property"});
    found = &m_entries[static_cast<std::size_t>(position)];
  } else {
    std::string name;
    if (!VariantToText(Property, name)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Property"});
    // The match is exact and the first one wins. The name is compared as given, so a leading blank
    // that was stripped on storing makes the lookup fail.
    for (const Entry& e : m_entries)
      if (e.name == name) {
        found = &e;
        break;
      }
    if (!found || name.empty()) return ReportError(ULMEC_E_ARGRANGE, 0, {"Property"});
  }
  // VariantCopy clears its target first, so the caller's variant, which may hold garbage, has to
  // be initialised before it.
  VariantInit(pVal);
  return VariantCopy(pVal, &found->value);
}

HRESULT ULPropertyBag::put_Value(VARIANT Property, VARIANT newVal) {
  if (IsMissing(Property)) return ReportError(ULMEC_E_MISSINGARG, 0, {"Property"});
  std::string name;
  if (!VariantToText(Property, name)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Property"});
  if (!NormalizePropertyName(name)) return ReportError(ULMEC_E_ARGRANGE, 0, {"Property"});
  Entry* found = nullptr;
  // Letter case is ignored here, so putting "path" replaces the value of "Path"; that entry keeps
  // its spelling and its position.
  for (Entry& e : m_entries)
    if (pm::cp1252::EqualsNoCase(e.name, name)) {
      found = &e;
      break;
    }
  if (IsMissing(newVal)) return ReportError(ULMEC_E_MISSINGARG, 0, {"Value"});
  try {
    pm::com::Variant copy(newVal);
    // The constructor returns no error, so a type that differs from the source is the sign that
    // the copy failed.
    if (copy.vt != newVal.vt) return ReportError(ULMEC_E_OUTOFMEMORY);
    if (found)
      found->value = std::move(copy);
    else
      m_entries.push_back({std::move(name), std::move(copy)});
  } catch (const std::bad_alloc&) {
    return ReportError(ULMEC_E_OUTOFMEMORY);
  }
  return S_OK;
}

HRESULT ULPropertyBag::get_Name(LONG PropertyIdx, BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Name"});
  if (PropertyIdx < 0 || static_cast<std::size_t>(PropertyIdx) >= m_entries.size())
    return ReportError(ULMEC_E_ARGRANGE, 0, {"Property"});
  *pVal = pm::com::TextToBstr(m_entries[static_cast<std::size_t>(PropertyIdx)].name);
  return *pVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT ULPropertyBag::ClearAll() {
  m_entries.clear();
  return S_OK;
}

// Does not look for an existing entry: adding one name twice gives two entries. Lookup by name
// then reaches the first, and the second is still reachable by position.
HRESULT ULPropertyBag::Add(BSTR Name, VARIANT Value, VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Add"});
  *pVal = VARIANT_FALSE;
  std::string name = pm::com::BstrToText(Name);
  if (!NormalizePropertyName(name)) return ReportError(ULMEC_E_ARGRANGE, 0, {"Name"});
  if (IsMissing(Value)) return ReportError(ULMEC_E_MISSINGARG, 0, {"Value"});
  try {
    pm::com::Variant copy(Value);
    if (copy.vt != Value.vt) return ReportError(ULMEC_E_OUTOFMEMORY);
    m_entries.push_back({std::move(name), std::move(copy)});
  } catch (const std::bad_alloc&) {
    return ReportError(ULMEC_E_OUTOFMEMORY);
  }
  *pVal = VARIANT_TRUE;
  return S_OK;
}

const pm::com::DispatchTable<ULPropertyBag>& ULPropertyBag::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  static const pm::com::DispatchTable<ULPropertyBag> table = [] {
    pm::com::DispatchTable<ULPropertyBag> t;
    // Count has id 0 and is the default member. newVal and Value are optional here so that
    // put_Value and Add can report the missing argument by name.
    t.Get("Count", 0, &ULPropertyBag::get_Count, {{"pVal", kRetVal}})
        .Get("Value", 0x60020001, &ULPropertyBag::get_Value,
             {{"Property", kOptional}, {"pVal", kRetVal}})
        .Put("Value", 0x60020001, &ULPropertyBag::put_Value,
             {{"Property", kOptional}, {"newVal", kOptional}})
        .Get("Name", 0x60020002, &ULPropertyBag::get_Name, {{"PropertyIdx"}, {"pVal", kRetVal}})
        .Method("ClearAll", 0x60020003, &ULPropertyBag::ClearAll)
        .Method("Add", 0x60020004, &ULPropertyBag::Add,
                {{"Name"}, {"Value", kOptional}, {"pVal", kRetVal, VT_BOOL}});
    return t;
  }();
  return table;
}

// Replaces what the bag held. A failure stops the loop and leaves the entries added so far in the
// bag.
HRESULT PropertyListToBag(IULPropertyBag* bag, const UlmecProxy::PropertyList& list) {
  if (!bag) return E_POINTER;
  HRESULT hr = bag->ClearAll();
  if (FAILED(hr)) return hr;
  for (const UlmecProxy::PropertyEntry& entry : list) {
    pm::com::Bstr name(entry.name);
    VARIANT_BOOL added = VARIANT_FALSE;
    hr = bag->Add(name.get(), entry.value, &added);
    if (FAILED(hr)) return hr;
    // A bag that succeeds but says it added nothing is treated as a failure, so no property is
    // lost silently.
    if (added == VARIANT_FALSE) return E_FAIL;
  }
  return hr;
}

// On failure the list holds the entries read up to that point, so callers must check the result
// before using it.
HRESULT BagToPropertyList(UlmecProxy::PropertyList& list, IULPropertyBag* bag) {
  list.clear();
  if (!bag) return E_POINTER;
  LONG count = 0;
  HRESULT hr = bag->get_Count(&count);
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    pm::com::Bstr name;
    hr = bag->get_Name(i, name.put());
    if (FAILED(hr)) break;
    // Asks by position and not by name, so that entries with the same name each give their own
    // value.
    pm::com::Variant position(i);
    pm::com::Variant value;
    hr = bag->get_Value(position, &value);
    if (FAILED(hr)) break;
    list.push_back({name.Text(), std::move(value)});
  }
  return hr;
}

HRESULT NewPropertyBag(const UlmecProxy::PropertyList& list, IULPropertyBag** bag) {
  if (!bag) return E_POINTER;
  *bag = nullptr;
  pm::com::ComPtr<IULPropertyBag> made;
  HRESULT hr = pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, made.put_void());
  if (FAILED(hr)) return hr;
  // The caller's pointer is set only after the fill has succeeded; on failure the half-filled bag
  // is released with made.
  hr = PropertyListToBag(made.get(), list);
  if (FAILED(hr)) return hr;
  *bag = made.Detach();
  return S_OK;
}

}  // namespace Ulmec
