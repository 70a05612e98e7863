#pragma once
// IDispatch: calling members by number with arguments in VARIANTs, and the
// table helper through which a class declares its dispatch interface once.
//
// DISPPARAMS holds the arguments in reverse order (rgvarg[cArgs - 1] is the
// first); the first cNamedArgs of them are named by rgdispidNamedArgs (the
// parameter's position, or DISPID_PROPERTYPUT for the value of a property
// put). An omitted optional argument is VT_ERROR with DISP_E_PARAMNOTFOUND.
//
// A DispatchTable<T> maps each member's name to its dispatch id and to an
// adapter that converts the arguments to the C++ parameters of T's member
// function, calls it, writes back by-reference arguments and hands the
// [out, retval] parameter to the caller. A member that fails makes Invoke
// answer DISP_E_EXCEPTION with the thread's error information in EXCEPINFO.
//
// C++ parameter types and the VARIANT types they take: LONG (VT_I4), SHORT
// (VT_I2, or VT_BOOL when the parameter says so), bool (VT_BOOL), BYTE
// (VT_UI1), double (VT_R8, or VT_DATE), BSTR, IDispatch*, IUnknown*, a
// pointer to an interface derived from IDispatch (VT_DISPATCH, asked for that
// interface: an object without it is DISP_E_TYPEMISMATCH), VARIANT (as
// passed); pointers to each of them (and VARIANT*) are [out, retval] when the
// parameter says kRetVal, else by-reference arguments.
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/errorinfo.h"
#include "platform/com/variant.h"
#include "platform/core/codepage.h"
#include "platform/core/strcompare.h"  // the locale ids
#include "platform_com_export.h"

using DISPID = LONG;
using MEMBERID = DISPID;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_NEWENUM = -4;

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr IID IID_NULL{};
// {00020400-0000-0000-C000-000000000046}
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

// Type information is not kept by this layer (see GetTypeInfoCount).
struct ITypeInfo;

struct IDispatch : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_IDispatch; }
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                DISPID* rgDispId) = 0;
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                         DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                         UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};
using LPDISPATCH = IDispatch*;

namespace pm::com {

// Frees the strings of an EXCEPINFO and zeroes it.
PLATFORM_COM_API void ClearExcepInfo(EXCEPINFO* info);

// Fills an EXCEPINFO from the thread's error information (taking it), or
// with the code's own text when there is none; scode = hr.
PLATFORM_COM_API void FillExcepInfo(HRESULT hr, EXCEPINFO* info);

// Looks a member up by name and calls it as a method (or property get) with
// positional arguments given first to last; the convenience of late-bound
// callers. DISP_E_UNKNOWNNAME when the object has no such member.
PLATFORM_COM_API HRESULT InvokeByName(IDispatch* object, std::string_view name, WORD flags,
                                      std::vector<Variant> args, VARIANT* result,
                                      EXCEPINFO* excepInfo);

enum ParamFlags : unsigned {
  kIn = 0,
  kOptional = 1,  // may be omitted: the C++ parameter then gets its empty value
  kRetVal = 2,    // [out, retval]: the value Invoke hands back
};

struct Param {
  const char* name = "";
  unsigned flags = kIn;
  VARTYPE vt = VT_EMPTY;  // VT_BOOL for a SHORT that is a VARIANT_BOOL, VT_DATE for a double date
};

namespace detail {

struct PLATFORM_COM_API ArgSource {
  DISPPARAMS* params;
  // Argument of parameter i (counting only parameters that take arguments),
  // null when it was not passed. index receives its position in rgvarg.
  VARIANT* Find(UINT i, bool isPutValue, UINT& index) const;
};

// A pointer to an interface derived from IDispatch (IDispatch itself aside).
template <class V>
inline constexpr bool kIsDispatchInterfacePtr = [] {
  if constexpr (std::is_pointer_v<V>) {
    using I = std::remove_pointer_t<V>;
    return std::is_class_v<I> && std::is_base_of_v<IDispatch, I> && !std::is_same_v<I, IDispatch>;
  } else {
    return false;
  }
}();

inline bool IsMissing(const VARIANT* v) {
  return !v || (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND);
}

template <class V>
constexpr VARTYPE DefaultVt() {
  if constexpr (std::is_same_v<V, LONG>)
    return VT_I4;
  else if constexpr (std::is_same_v<V, SHORT>)
    return VT_I2;
  else if constexpr (std::is_same_v<V, bool>)
    return VT_BOOL;
  else if constexpr (std::is_same_v<V, BYTE>)
    return VT_UI1;
  else if constexpr (std::is_same_v<V, double>)
    return VT_R8;
  else if constexpr (std::is_same_v<V, BSTR>)
    return VT_BSTR;
  else if constexpr (std::is_same_v<V, IDispatch*>)
    return VT_DISPATCH;
  else if constexpr (std::is_same_v<V, IUnknown*>)
    return VT_UNKNOWN;
  else if constexpr (std::is_same_v<V, VARIANT>)
    return VT_VARIANT;
  else if constexpr (kIsDispatchInterfacePtr<V>)
    return VT_DISPATCH;
  else if constexpr (std::is_same_v<V, SAFEARRAY*>)
    return VT_ARRAY | VT_VARIANT;  // Param.vt names another element type
  else
    static_assert(sizeof(V) == 0, "parameter type not known to the dispatch table");
}

// Reads a converted VARIANT of type vt into a V (borrowing strings and
// objects; an interface derived from IDispatch comes with its own reference).
template <class V>
V ValueOf(const VARIANT& v) {
  if constexpr (std::is_same_v<V, LONG>)
    return v.lVal;
  else if constexpr (std::is_same_v<V, SHORT>)
    return v.vt == VT_BOOL ? v.boolVal : v.iVal;
  else if constexpr (std::is_same_v<V, bool>)
    return v.boolVal != 0;
  else if constexpr (std::is_same_v<V, BYTE>)
    return v.bVal;
  else if constexpr (std::is_same_v<V, double>)
    return v.vt == VT_DATE ? v.date : v.dblVal;
  else if constexpr (std::is_same_v<V, BSTR>)
    return v.bstrVal;
  else if constexpr (std::is_same_v<V, IDispatch*>)
    return v.pdispVal;
  else if constexpr (std::is_same_v<V, IUnknown*>)
    return v.punkVal;
  else if constexpr (std::is_same_v<V, SAFEARRAY*>)
    return v.parray;
  else if constexpr (kIsDispatchInterfacePtr<V>) {
    V out = nullptr;
    if (v.pdispVal)
      v.pdispVal->QueryInterface(std::remove_pointer_t<V>::Iid(), reinterpret_cast<void**>(&out));
    return out;
  }
}

// Moves a V into a VARIANT of type vt (taking ownership of strings and objects).
template <class V>
void PutValue(VARIANT& v, VARTYPE vt, V value) {
  VariantInit(&v);
  v.vt = vt;
  if constexpr (std::is_same_v<V, LONG>)
    v.lVal = value;
  else if constexpr (std::is_same_v<V, SHORT>) {
    if (vt == VT_BOOL)
      v.boolVal = value;
    else
      v.iVal = value;
  } else if constexpr (std::is_same_v<V, bool>)
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  else if constexpr (std::is_same_v<V, BYTE>)
    v.bVal = value;
  else if constexpr (std::is_same_v<V, double>) {
    if (vt == VT_DATE)
      v.date = value;
    else
      v.dblVal = value;
  } else if constexpr (std::is_same_v<V, BSTR>)
    v.bstrVal = value;
  else if constexpr (std::is_same_v<V, IDispatch*>)
    v.pdispVal = value;
  else if constexpr (std::is_same_v<V, IUnknown*>)
    v.punkVal = value;
  else if constexpr (std::is_same_v<V, SAFEARRAY*>)
    v.parray = value;
  else if constexpr (kIsDispatchInterfacePtr<V>)
    v.pdispVal = value;
}

// Converts an argument for an [in] parameter.
template <class V>
class InSlot {
 public:
  HRESULT Load(VARIANT* arg, const Param& p) {
    if constexpr (std::is_same_v<V, VARIANT>) {
      if (IsMissing(arg)) {
        VariantInit(&shallow_);
        shallow_.vt = VT_ERROR;
        shallow_.scode = DISP_E_PARAMNOTFOUND;
      } else {
        shallow_ = *arg;
      }
      return S_OK;
    } else {
      if (IsMissing(arg)) return S_OK;
      VARTYPE vt = p.vt != VT_EMPTY ? p.vt : DefaultVt<V>();
      HRESULT hr = VariantChangeType(&converted_, arg, 0, vt);
      if (FAILED(hr)) return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
      if constexpr (kIsDispatchInterfacePtr<V>) {
        if (converted_.pdispVal) {
          interface_.Attach(ValueOf<V>(converted_));
          if (!interface_) return DISP_E_TYPEMISMATCH;
        }
      }
      return S_OK;
    }
  }
  V Get() {
    if constexpr (std::is_same_v<V, VARIANT>)
      return shallow_;
    else if constexpr (kIsDispatchInterfacePtr<V>)
      return interface_.get();
    else if (converted_.vt == VT_EMPTY)
      return V{};
    else
      return ValueOf<V>(converted_);
  }
  HRESULT Store(VARIANT*) { return S_OK; }

 private:
  struct NoInterface {};
  using Held =
      std::conditional_t<kIsDispatchInterfacePtr<V>, ComPtr<std::remove_pointer_t<V>>, NoInterface>;
  Variant converted_;
  VARIANT shallow_{};
  [[no_unique_address]] Held interface_{};
};

// An out parameter: [out, retval] or by reference.
template <class V>
class OutSlot {
 public:
  OutSlot() {
    if constexpr (std::is_same_v<V, VARIANT>) VariantInit(&local_);
  }
  ~OutSlot() { ReleaseLocal(); }
  OutSlot(const OutSlot&) = delete;
  OutSlot& operator=(const OutSlot&) = delete;

  HRESULT Load(VARIANT* arg, const Param& p) {
    vt_ = p.vt != VT_EMPTY ? p.vt : DefaultVt<V>();
    retval_ = (p.flags & kRetVal) != 0;
    if (retval_ || IsMissing(arg)) return S_OK;
    if (arg->vt == (VT_BYREF | vt_) && arg->byref) {
      direct_ = static_cast<V*>(arg->byref);
      return S_OK;
    }
    if (arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal) {
      target_ = arg->pvarVal;
      return LoadFrom(target_);
    }
    // A value passed where a reference is declared: the member works on a
    // copy that is dropped afterwards.
    return LoadFrom(arg);
  }
  V* Get() { return direct_ ? direct_ : &local_; }
  // After a successful call: hands the value to the caller.
  HRESULT Store(VARIANT* result) {
    VARIANT* to = retval_ ? result : target_;
    if (!to || direct_) return S_OK;
    VariantClear(to);
    if constexpr (std::is_same_v<V, VARIANT>) {
      *to = local_;
      VariantInit(&local_);
    } else {
      PutValue<V>(*to, vt_, local_);
      local_ = V{};
    }
    return S_OK;
  }

 private:
  HRESULT LoadFrom(VARIANT* v) {
    if constexpr (std::is_same_v<V, VARIANT>) {
      return VariantCopy(&local_, v);
    } else {
      Variant converted;
      HRESULT hr = VariantChangeType(&converted, v, 0, vt_);
      if (FAILED(hr)) return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
      local_ = ValueOf<V>(converted);
      // The slot owns what it took out of the converted VARIANT (an
      // interface derived from IDispatch holds a reference of its own).
      if constexpr (std::is_same_v<V, BSTR> || std::is_same_v<V, IDispatch*> ||
                    std::is_same_v<V, IUnknown*> || std::is_same_v<V, SAFEARRAY*>)
        VariantInit(&converted);
      if constexpr (kIsDispatchInterfacePtr<V>) {
        if (converted.pdispVal && !local_) return DISP_E_TYPEMISMATCH;
      }
      return S_OK;
    }
  }
  void ReleaseLocal() {
    if constexpr (std::is_same_v<V, VARIANT>) {
      VariantClear(&local_);
    } else if constexpr (std::is_same_v<V, BSTR>) {
      SysFreeString(local_);
      local_ = nullptr;
    } else if constexpr (std::is_same_v<V, SAFEARRAY*>) {
      if (local_) SafeArrayDestroy(local_);
      local_ = nullptr;
    } else if constexpr (std::is_same_v<V, IDispatch*> || std::is_same_v<V, IUnknown*> ||
                         kIsDispatchInterfacePtr<V>) {
      if (local_) local_->Release();
      local_ = nullptr;
    }
  }

  V local_{};
  V* direct_ = nullptr;
  VARIANT* target_ = nullptr;
  VARTYPE vt_ = VT_EMPTY;
  bool retval_ = false;
};

template <class A>
struct SlotFor {
  using type = InSlot<std::remove_cv_t<A>>;
};
template <class V>
struct SlotFor<V*> {
  // An interface derived from IDispatch is an [in] object, a pointer to its
  // pointer an out parameter.
  using type = std::conditional_t<kIsDispatchInterfacePtr<V*>, InSlot<V*>, OutSlot<V>>;
};
// Strings and objects are pointers, but [in] ones.
template <>
struct SlotFor<BSTR> {
  using type = InSlot<BSTR>;
};
template <>
struct SlotFor<IDispatch*> {
  using type = InSlot<IDispatch*>;
};
template <>
struct SlotFor<IUnknown*> {
  using type = InSlot<IUnknown*>;
};

}  // namespace detail

// The dispatch interface of class T: names, dispatch ids and adapters.
template <class T>
class DispatchTable {
 public:
  template <class C, class... A>
  DispatchTable& Method(const char* name, DISPID id, HRESULT (C::*fn)(A...),
                        std::initializer_list<Param> params = {}) {
    return Add<C, A...>(name, id, DISPATCH_METHOD, fn, params);
  }
  template <class C, class... A>
  DispatchTable& Get(const char* name, DISPID id, HRESULT (C::*fn)(A...),
                     std::initializer_list<Param> params = {}) {
    return Add<C, A...>(name, id, DISPATCH_PROPERTYGET, fn, params);
  }
  template <class C, class... A>
  DispatchTable& Put(const char* name, DISPID id, HRESULT (C::*fn)(A...),
                     std::initializer_list<Param> params = {}) {
    return Add<C, A...>(name, id, DISPATCH_PROPERTYPUT, fn, params);
  }

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
    if (!names || !ids) return E_INVALIDARG;
    if (count == 0) return S_OK;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const Member* m = nullptr;
    std::string first = NameOf(names[0]);
    for (const Member& each : members_)
      if (cp1252::EqualsNoCase(each.name, first)) {
        m = &each;
        break;
      }
    if (!m) return DISP_E_UNKNOWNNAME;
    ids[0] = m->id;
    HRESULT hr = S_OK;
    for (UINT i = 1; i < count; ++i) {
      std::string n = NameOf(names[i]);
      DISPID found = DISPID_UNKNOWN;
      // Parameter names of every member of that name (get and put share it).
      for (const Member& each : members_) {
        if (each.id != m->id) continue;
        for (std::size_t k = 0; k < each.params.size(); ++k)
          if (!(each.params[k].flags & kRetVal) && cp1252::EqualsNoCase(each.params[k].name, n))
            found = static_cast<DISPID>(k);
        if (found != DISPID_UNKNOWN) break;
      }
      ids[i] = found;
      if (found == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }

  HRESULT Invoke(T& self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) const {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!params) return E_INVALIDARG;
    if (params->cNamedArgs > params->cArgs) return E_INVALIDARG;
    if (params->cArgs > 0 && !params->rgvarg) return E_INVALIDARG;
    if (params->cNamedArgs > 0 && !params->rgdispidNamedArgs) return E_INVALIDARG;
    const Member* m = Find(id, flags);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    if (result) VariantInit(result);
    bool memberFailed = false;
    HRESULT hr = m->call(self, *m, params, result, argErr, memberFailed);
    if (FAILED(hr) && memberFailed) {
      if (excepInfo) FillExcepInfo(hr, excepInfo);
      return DISP_E_EXCEPTION;
    }
    return FAILED(hr) ? hr : S_OK;
  }

 private:
  struct Member;
  // Calls the member: answers either a dispatch error (argument conversion,
  // counts) or the member's own result, which sets memberFailed when it failed.
  using Call = std::function<HRESULT(T&, const Member&, DISPPARAMS*, VARIANT*, UINT*, bool&)>;
  struct Member {
    std::string name;
    DISPID id;
    WORD kind;
    std::vector<Param> params;
    Call call;
  };

  static std::string NameOf(LPOLESTR s) {
    if (!s) return {};
    return cp1252::FromUtf16(std::u16string_view(s));
  }

  const Member* Find(DISPID id, WORD flags) const {
    const Member* get = nullptr;
    const Member* method = nullptr;
    const Member* put = nullptr;
    for (const Member& m : members_) {
      if (m.id != id) continue;
      if (m.kind == DISPATCH_METHOD) method = &m;
      if (m.kind == DISPATCH_PROPERTYGET) get = &m;
      if (m.kind == DISPATCH_PROPERTYPUT) put = &m;
    }
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return put;
    if ((flags & DISPATCH_METHOD) && method) return method;
    if (flags & DISPATCH_PROPERTYGET) return get ? get : nullptr;
    return nullptr;
  }

  template <class C, class... A>
  DispatchTable& Add(const char* name, DISPID id, WORD kind, HRESULT (C::*fn)(A...),
                     std::initializer_list<Param> given) {
    static_assert(std::is_base_of_v<C, T>, "member of another class");
    Member m;
    m.name = name;
    m.id = id;
    m.kind = kind;
    m.params.assign(given.begin(), given.end());
    m.params.resize(sizeof...(A));
    m.call = [fn](T& self, const Member& member, DISPPARAMS* params, VARIANT* result, UINT* argErr,
                  bool& memberFailed) -> HRESULT {
      return CallWith<C, A...>(self, fn, member, params, result, argErr, memberFailed,
                               std::index_sequence_for<A...>{});
    };
    members_.push_back(std::move(m));
    return *this;
  }

  template <class C, class... A, std::size_t... I>
  static HRESULT CallWith(T& self, HRESULT (C::*fn)(A...), const Member& member, DISPPARAMS* params,
                          [[maybe_unused]] VARIANT* result, UINT* argErr, bool& memberFailed,
                          std::index_sequence<I...>) {
    const bool isPut = member.kind == DISPATCH_PROPERTYPUT;
    // Parameters that take arguments: all but the retval.
    UINT takesArgs = 0;
    for (const Param& p : member.params)
      if (!(p.flags & kRetVal)) ++takesArgs;
    const UINT positional = params->cArgs - params->cNamedArgs;
    if (positional > takesArgs) return DISP_E_BADPARAMCOUNT;
    for (UINT k = 0; k < params->cNamedArgs; ++k) {
      DISPID named = params->rgdispidNamedArgs[k];
      bool ok = (named == DISPID_PROPERTYPUT && isPut) ||
                (named >= 0 && static_cast<UINT>(named) < takesArgs);
      if (!ok) {
        if (argErr) *argErr = k;
        return DISP_E_PARAMNOTFOUND;
      }
    }
    if (isPut) {
      bool hasValue = false;
      for (UINT k = 0; k < params->cNamedArgs; ++k)
        if (params->rgdispidNamedArgs[k] == DISPID_PROPERTYPUT) hasValue = true;
      if (!hasValue) return DISP_E_PARAMNOTFOUND;
    }
    detail::ArgSource source{params};
    std::tuple<typename detail::SlotFor<A>::type...> slots;
    HRESULT hr = S_OK;
    UINT argIndex = 0;
    UINT position = 0;  // counts parameters that take arguments
    [[maybe_unused]] auto load = [&](auto& slot, std::size_t i) {
      if (FAILED(hr)) return;
      const Param& p = member.params[i];
      VARIANT* arg = nullptr;
      if (!(p.flags & kRetVal)) {
        const bool putValue = isPut && position + 1 == takesArgs;
        arg = source.Find(position, putValue, argIndex);
        ++position;
        if (detail::IsMissing(arg) && !(p.flags & kOptional)) {
          hr = arg ? DISP_E_PARAMNOTOPTIONAL : DISP_E_BADPARAMCOUNT;
          if (arg && argErr) *argErr = argIndex;
          return;
        }
      }
      hr = slot.Load(arg, p);
      if (FAILED(hr) && argErr) *argErr = argIndex;
    };
    (load(std::get<I>(slots), I), ...);
    if (FAILED(hr)) return hr;
    hr = (self.*fn)(std::get<I>(slots).Get()...);
    if (FAILED(hr)) {
      memberFailed = true;
      return hr;
    }
    (std::get<I>(slots).Store(result), ...);
    return hr;
  }

  std::vector<Member> members_;
};

// Implements IDispatch for class T (the most derived class) over T's table,
// returned by its static DispatchMembers(). The type information is not
// kept: GetTypeInfoCount answers 0.
template <class T, class... Interfaces>
class DispatchObject : public Object<Interfaces...> {
 public:
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (!pctinfo) return E_INVALIDARG;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return T::DispatchMembers().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    return T::DispatchMembers().Invoke(static_cast<T&>(*this), id, riid, flags, params, result,
                                       excepInfo, argErr);
  }
};

}  // namespace pm::com
