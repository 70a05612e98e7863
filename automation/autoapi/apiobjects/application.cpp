/*
 * Answers a script's reads of the application object and of its environment's property bags.
 * FinalConstruct obtains a provider proxy, and the text and property bag getters then call it
 * inside ProxyCall, which turns a provider failure into an HRESULT. Child objects are built
 * through MakeChild, which lends the application's proxy to the new object in a context.
 * DispatchMembers ties the names and ids a script uses to the getters. FinalConstruct has to
 * succeed before a getter is used, since the getters don't test m_spProxy.
 */
#include "automation/autoapi/apiobjects/application.h"

#include <memory>
#include <string>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/model_directories.h"
#include "automation/autoapi/apiobjects/persistence_units.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/apiobjects/sessions.h"

namespace Ulmec {

using UlmecProxy::IApplicationProxy;

// --- ULApplication --------------------------------------------------------------------------

HRESULT ULApplication::FinalConstruct() {
  // The proxy is filled in by reference. On a provider failure the code is returned from here, so
  // creation can fail before a getter meets an unset proxy.
  return ProxyCall<ULApplication>([&] { UlmecProxy::CreateApplicationProxy(m_spProxy); });
}

// Shared body of the three text getters: `which` picks the provider call (0 name, 1 version,
// anything else API version), and `member` is just the insert for the null pointer message.
HRESULT ULApplication::Text(BSTR* pVal, const char* member, int which) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {member});
  *pVal = nullptr;
  std::string text;
  HRESULT hr = ProxyCall<ULApplication>([&] {
    text = which == 0   ? m_spProxy->GetName()
           : which == 1 ? m_spProxy->GetVersion()
                        : m_spProxy->GetApiVersion();
  });
  if (FAILED(hr)) return hr;
  *pVal = pm::com::TextToBstr(text);
  // A null BSTR is taken as a failed allocation, so success means the caller has a string to free.
  return *pVal ? S_OK : ReportError(ULMEC_E_OUTOFMEMORY);
}

HRESULT ULApplication::get_Name(BSTR* pVal) { return Text(pVal, "Name", 0); }
HRESULT ULApplication::get_Version(BSTR* pVal) { return Text(pVal, "Version", 1); }
HRESULT ULApplication::get_ApiVersion(BSTR* pVal) { return Text(pVal, "ApiVersion", 2); }

template <class Child, class I>
HRESULT ULApplication::MakeChild(I** out, const char* member) {
  if (!out) return ReportError(ULMEC_E_POINTER, 0, {member});
  *out = nullptr;
  // Clears what an earlier call left on the thread. The reports below pass flag 1, which keeps a
  // pending error; without this step a stale text could hide the real failure.
  ClearErrorInfo(1);
  // The nothrow form makes exhausted memory a null pointer that can be reported, not an exception
  // crossing the COM boundary. The null second argument means there is no element context, as the
  // child doesn't come from an iterator.
  std::unique_ptr<CProxyContext<IApplicationProxy>> context(
      new (std::nothrow) CProxyContext<IApplicationProxy>(m_spProxy.get(), nullptr));
  if (!context) return ReportError(ULMEC_E_OUTOFMEMORY, 1);
  // The context is destroyed when this function returns, so the child has to take what it needs
  // from it during creation.
  HRESULT hr = CreateObject<Child>(I::Iid(), reinterpret_cast<void**>(out), *context);
  if (FAILED(hr) || !*out) {
    // Covers a creation that failed yet left a pointer behind; success with a null pointer counts
    // as a failure too.
    if (*out) (*out)->Release();
    *out = nullptr;
    return ReportError(ULMEC_E_CREATEFAILED, 1, {member});
  }
  return S_OK;
}

HRESULT ULApplication::get_ApplicationEnvironment(IULApplicationEnvironment** pVal) {
  return MakeChild<ULApplicationEnvironment>(pVal, "ApplicationEnvironment");
}

HRESULT ULApplication::get_ApplicationServices(IULApplicationServiceCollection** pVal) {
  // The null test comes first, so a bad pointer is told apart from the missing feature; E_NOTIMPL
  // is returned without any error text.
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"ApplicationServices"});
  // There is no application service collection.
  return E_NOTIMPL;
}

HRESULT ULApplication::get_ModelDirectories(IULModelDirectoryCollection** pVal) {
  return MakeChild<ULModelDirectoryCollection>(pVal, "ModelDirectories");
}

HRESULT ULApplication::get_PersistenceUnits(IULPersistenceUnitCollection** pVal) {
  return MakeChild<ULPersistenceUnitCollection>(pVal, "PersistenceUnits");
}

HRESULT ULApplication::get_Sessions(IULSessionCollection** pVal) {
  return MakeChild<ULSessionCollection>(pVal, "Sessions");
}

const pm::com::DispatchTable<ULApplication>& ULApplication::DispatchMembers() {
  using pm::com::kRetVal;
  using T = ULApplication;
  // Built by the lambda on the first call and shared by all instances afterwards; the language
  // makes that initialization happen once even when threads race.
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    const pm::com::Param out{"pVal", kRetVal};
    // Id 0 is DISPID_VALUE, which makes Name the default member: a script that uses the object as
    // a value gets its name. Clients may have bound to the ids, so keep them fixed when adding
    // members.
    t.Get("Name", 0, &T::get_Name, {out})
        .Get("Version", 0x60020001, &T::get_Version, {out})
        .Get("ApiVersion", 0x60020002, &T::get_ApiVersion, {out})
        .Get("ApplicationEnvironment", 0x60020003, &T::get_ApplicationEnvironment, {out})
        .Get("ApplicationServices", 0x60020004, &T::get_ApplicationServices, {out})
        .Get("ModelDirectories", 0x60020005, &T::get_ModelDirectories, {out})
        .Get("PersistenceUnits", 0x60020006, &T::get_PersistenceUnits, {out})
        .Get("Sessions", 0x60020007, &T::get_Sessions, {out});
    return t;
  }();
  return table;
}

// --- ULApplicationEnvironment ---------------------------------------------------------------

HRESULT ULApplicationEnvironment::FinalConstruct() {
  // The environment's proxy is created without any input from the application, so m_context is
  // emptied first.
  m_context.reset();
  return ProxyCall<ULApplicationEnvironment>(
      [&] { UlmecProxy::CreateApplicationEnvironmentProxy(m_spProxy); });
}

HRESULT ULApplicationEnvironment::get_PropertyBag(VARIANT Category, VARIANT Name, VARIANT AsString,
                                                  IULPropertyBag** pVal) {
  using T = ULApplicationEnvironment;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"PropertyBag"});
  *pVal = nullptr;
  // Passed to the provider separately, so that an omitted category differs from one given as an
  // empty string.
  const bool omitted = IsMissing(Category);
  std::string category, name;
  if (!omitted) {
    pm::com::Bstr text;
    if (!VariantToBSTR(Category, text)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Category"});
    category = text.Text();
    // Name is looked at only beside a Category; without one it is ignored, even if it could not be
    // converted.
    if (!IsMissing(Name)) {
      pm::com::Bstr nameText;
      if (!VariantToBSTR(Name, nameText)) return ReportError(ULMEC_E_INVALIDARG, 0, {"Name"});
      name = nameText.Text();
    }
  }
  bool asString = false;
  // An omitted AsString stays false. VT_NULL is not an omission and does not convert to a Boolean,
  // so it ends in ULMEC_E_INVALIDARG.
  if (!IsMissing(AsString) && !VariantToBool(AsString, asString))
    return ReportError(ULMEC_E_INVALIDARG, 0, {"AsString"});
  UlmecProxy::PropertyList list;
  HRESULT hr =
      ProxyCall<T>([&] { m_spProxy->GetPropertyBag(list, omitted, category, name, asString); });
  if (FAILED(hr)) return hr;
  // The bag is held here until it is filled, so a failure releases it and *pVal stays null; Detach
  // then passes the reference to the caller.
  pm::com::ComPtr<IULPropertyBag> bag;
  hr = NewPropertyBag({}, bag.put());
  if (FAILED(hr) || !bag) return ReportError(ULMEC_E_CREATEFAILED, 1, {"PropertyBag"});
  hr = PropertyListToBag(bag.get(), list);
  if (FAILED(hr)) return ReportError(ULMEC_E_CALLFAILED, 1, {"PropertyBag", static_cast<long>(hr)});
  *pVal = bag.Detach();
  return S_OK;
}

const pm::com::DispatchTable<ULApplicationEnvironment>&
ULApplicationEnvironment::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  using T = ULApplicationEnvironment;
  static const pm::com::DispatchTable<T> table = [] {
    pm::com::DispatchTable<T> t;
    t.Get(
        "PropertyBag", 0x60020001, &T::get_PropertyBag,
        {{"Category", kOptional}, {"Name", kOptional}, {"AsString", kOptional}, {"pVal", kRetVal}});
    return t;
  }();
  return table;
}

}  // namespace Ulmec
