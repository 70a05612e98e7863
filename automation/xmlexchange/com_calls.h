#pragma once
// The engines' way of calling the automation API: every failing HRESULT
// becomes a ComError, which the step that catches it shows and turns into a
// failed result.
#include <string>

#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "xmlexchange_export.h"

namespace xmlexchange {

using pm::com::ComPtr;
using pm::com::Variant;

struct ComError {
  HRESULT hr;
};

inline void Check(HRESULT hr) {
  if (FAILED(hr)) throw ComError{hr};
}
// A call that must also hand back an object.
template <class T>
void CheckObject(HRESULT hr, const ComPtr<T>& p) {
  Check(hr);
  if (!p) throw ComError{E_POINTER};
}

// The message box of a caught error: the system's text for the code.
XMLEXCHANGE_API std::string ComErrorText(const ComError& e);
// The text shown, after `where` and a colon when `where` is given (the
// import names the element and its line).
XMLEXCHANGE_API void ShowComError(const ComError& e, const std::string& where = {});

// The automation API's application object, created, run and asked for
// IULApplication; null when any step fails.
XMLEXCHANGE_API ComPtr<Ulmec::IULApplication> CreateApplication();

XMLEXCHANGE_API std::string TakeBstr(BSTR b);
inline Variant Text(const std::string& s) { return Variant(std::string_view(s)); }
inline Variant Long(LONG v) { return Variant(v); }

// The BSTR getters of an object, as 1252 texts.
template <class T>
std::string GetText(T* object, HRESULT (T::*getter)(BSTR*)) {
  BSTR b = nullptr;
  Check((object->*getter)(&b));
  return TakeBstr(b);
}

// Walks a collection's _NewEnum: f(ComPtr<I>) for each element.
template <class I, class C, class F>
void ForEach(C* collection, F&& f) {
  ComPtr<IUnknown> unknown;
  Check(collection->get__NewEnum(unknown.put()));
  ComPtr<IEnumVARIANT> e;
  Check(unknown->QueryInterface(IID_IEnumVARIANT, e.put_void()));
  for (;;) {
    Variant item;
    ULONG fetched = 0;
    HRESULT hr = e->Next(1, &item, &fetched);
    Check(hr);
    if (hr != S_OK || fetched == 0) break;
    if (item.vt != VT_DISPATCH || !item.pdispVal) throw ComError{E_POINTER};
    ComPtr<I> element;
    Check(item.pdispVal->QueryInterface(I::Iid(), element.put_void()));
    f(element);
  }
}

// The value's text when it converts to one.
XMLEXCHANGE_API bool VariantText(const VARIANT& v, std::string& out);

}  // namespace xmlexchange
