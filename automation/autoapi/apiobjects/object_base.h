#pragma once
// What every class of the automation API shares: error reporting with the
// class's component name, the module's lock count, construction contexts
// through which a parent hands its provider to a child, and the building of
// a non-creatable object from such a context.
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/apiobjects/type_library.h"
#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/provider/proxy.h"
#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"
#include "platform/com/unknown.h"

namespace Ulmec {

// --- Error reporting -----------------------------------------------------------

// Reports `code` with the message whose string id is the low word of the
// code, formatted with args: the description is the component name, "! "
// and the message ("Failed to prepare an error message" when the string
// table has no text). With bit 0 of flags set, error information that the
// thread already holds stays as it is. Answers code.
AUTOAPI_API HRESULT ReportErrorAs(std::string_view component, std::string_view source, HRESULT code,
                                  unsigned short flags, const MessageArgs& args);
// Reports a provider failure with its own code and text. Answers code.
AUTOAPI_API HRESULT ReportProxyErrorAs(std::string_view component, std::string_view source,
                                       HRESULT code, std::string_view message);
// Reports a file locator with characters code page 1252 lacks, which would
// name another file: ULMEC_E_INVALIDARG, the locator as written and why,
// as the program's own dialogs refuse such a name. Answers the code.
AUTOAPI_API HRESULT ReportUnheldLocatorAs(std::string_view component, std::string_view source,
                                          std::u16string_view locator);
// With bit 0 of flags set, clears the thread's error information.
AUTOAPI_API void ClearErrorInfo(unsigned short flags = 1);

// The reporting functions of class T: T::kComponentName, and T::kErrorSource
// (the program id registered for its class; empty for the classes that are
// not registered).
template <class T>
class CComCoClass {
 public:
  static HRESULT ReportError(HRESULT code, unsigned short flags = 0, const MessageArgs& args = {}) {
    return ReportErrorAs(T::kComponentName, T::kErrorSource, code, flags, args);
  }
  static HRESULT ReportProxyError(HRESULT code, std::string_view message) {
    return ReportProxyErrorAs(T::kComponentName, T::kErrorSource, code, message);
  }
  static HRESULT ReportUnheldLocator(std::u16string_view locator) {
    return ReportUnheldLocatorAs(T::kComponentName, T::kErrorSource, locator);
  }
};

// Runs one provider call: clears the provider error record first, turns a
// ProxyException into the reporter's ReportProxyError and an allocation
// failure into ULMEC_E_OUTOFMEMORY. Answers S_OK when the call returned.
template <class Reporter, class F>
HRESULT ProxyCall(F&& call) {
  UlmecProxy::ClearProxyError();
  try {
    call();
    return S_OK;
  } catch (const UlmecProxy::ProxyException& e) {
    return Reporter::ReportProxyError(e.GetCode(), e.GetMessage());
  } catch (const std::bad_alloc&) {
    return Reporter::ReportError(ULMEC_E_OUTOFMEMORY);
  }
}

// --- Module lock -----------------------------------------------------------------

// Objects of the module alive now, with the locks of its class factories.
AUTOAPI_API long& ModuleLockCount();

struct ModuleLock {
  ModuleLock() { ++ModuleLockCount(); }
  ~ModuleLock() { --ModuleLockCount(); }
  ModuleLock(const ModuleLock&) = delete;
  ModuleLock& operator=(const ModuleLock&) = delete;
};

// For tests: stops the provider root (closing its models), forgets its
// sessions and connection factory, clears the provider error record and puts this provider's
// model directory factories back (the process-wide state of the module).
AUTOAPI_API void ResetAutomationApi();

// --- Construction contexts -----------------------------------------------------------

class IConstructorContext {
 public:
  virtual ~IConstructorContext() = default;
  // A new copy the caller owns; null when memory runs out.
  virtual std::unique_ptr<IConstructorContext> Clone() const = 0;
};

// The context through which a parent hands its provider P (counted) and the
// element's provider context (owned, or none) to a child.
template <class P>
class CProxyContext : public IConstructorContext {
 public:
  CProxyContext(P* provider, std::unique_ptr<UlmecProxy::IProxyConstructorContext> item)
      : m_provider(provider), m_item(std::move(item)) {}

  // A context over provider with a clone of item (when given); null when
  // memory runs out. The clone may throw a ProxyException.
  static std::unique_ptr<CProxyContext> Make(P* provider,
                                             const UlmecProxy::IProxyConstructorContext* item) {
    std::unique_ptr<UlmecProxy::IProxyConstructorContext> copy;
    if (item) {
      copy = item->Clone();
      if (!copy) return nullptr;
    }
    return std::unique_ptr<CProxyContext>(new (std::nothrow)
                                              CProxyContext(provider, std::move(copy)));
  }

  std::unique_ptr<IConstructorContext> Clone() const override {
    try {
      return Make(m_provider.get(), m_item.get());
    } catch (...) {
      return nullptr;
    }
  }

  P* provider() const { return m_provider.get(); }
  const UlmecProxy::IProxyConstructorContext* item() const { return m_item.get(); }

 private:
  UlmecProxy::ProxyPtr<P> m_provider;
  std::unique_ptr<UlmecProxy::IProxyConstructorContext> m_item;
};

// --- Object classes ----------------------------------------------------------------

// Base of every API class T with its dual interface Primary (and further
// interfaces): IDispatch over T::DispatchMembers(), ISupportErrorInfo for
// Primary alone, the reporting functions, a module lock while it lives and
// the construction context kept until T's FinalConstruct drops it.
template <class T, class Primary, class... Others>
class ApiObject : public pm::com::DispatchObject<T, Primary, Others..., ISupportErrorInfo>,
                  public CComCoClass<T> {
 public:
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == Primary::Iid() ? S_OK : S_FALSE;
  }

  // IDispatch is described by the type library's entry for Primary.
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {
    if (!pctinfo) return E_INVALIDARG;
    *pctinfo = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override {
    if (!ppTInfo) return E_INVALIDARG;
    *ppTInfo = nullptr;
    if (iTInfo != 0) return DISP_E_BADINDEX;
    pm::com::ComPtr<ITypeInfo> info = UlmecTypeInfo(Primary::Iid());
    if (!info) return TYPE_E_ELEMENTNOTFOUND;
    *ppTInfo = info.Detach();
    return S_OK;
  }

  // Takes the context CreateObject cloned.
  void KeepContext(std::unique_ptr<IConstructorContext> context) { m_context = std::move(context); }

 protected:
  ModuleLock m_lock;
  std::unique_ptr<IConstructorContext> m_context;
};

// Builds a non-creatable object of class T from a construction context and
// answers interface riid: a null result is ULMEC_E_POINTER ("CreateInstance")
// of T; the object keeps a clone of the context, runs its FinalConstruct
// (whose failure destroys it) and is asked for riid.
template <class T>
HRESULT CreateObject(REFIID riid, void** result, const IConstructorContext& context) {
  if (!result) return T::ReportError(ULMEC_E_POINTER, 0, {"CreateInstance"});
  *result = nullptr;
  T* object = new (std::nothrow) T();
  if (!object) return E_OUTOFMEMORY;
  object->AddRef();
  std::unique_ptr<IConstructorContext> kept = context.Clone();
  if (!kept) {
    object->Release();
    return E_OUTOFMEMORY;
  }
  object->KeepContext(std::move(kept));
  HRESULT hr = object->FinalConstruct();
  if (SUCCEEDED(hr)) hr = object->QueryInterface(riid, result);
  object->Release();
  if (FAILED(hr)) *result = nullptr;
  return hr;
}

// The context of T's construction as the CProxyContext over P it must be;
// null when it is missing or of another kind.
template <class P>
const CProxyContext<P>* ContextAs(const std::unique_ptr<IConstructorContext>& context) {
  return dynamic_cast<const CProxyContext<P>*>(context.get());
}

}  // namespace Ulmec
