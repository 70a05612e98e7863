/*
 * Drives an add-in object through late-bound IDispatch calls and keeps process-wide lists of
 * semantics by name. A controller call turns a method name into a dispatch id, invokes it and
 * reads the outcome from an AddInCall. Terminate and OnCommand report a missing method or a raised
 * exception by throwing, while FireSemantic shows a message and returns 0. SetAddIn has to supply
 * the object first, since without one no method is found. The registry functions are independent
 * of the controller and work on dictionaries made at first use.
 */
#include "framework/addins/addin_controller.h"

#include <memory>
#include <string>
#include <utility>

#include "framework/addins/addin_dispatch.h"
#include "platform/com/activation.h"
#include "platform/com/unknown.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::addins {

// A null object counts as one without the method, so callers need no check of their own. An id of
// 0 is refused even when the lookup succeeds, because that is the id of an object's default member
// (DISPID_VALUE).
bool FindAddInMethod(IDispatch* object, const char* method, DISPID& id) {
  if (object == nullptr) return false;
  pm::com::Bstr wide{std::string_view(method)};
  LPOLESTR names[] = {wide.get()};
  id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
  return SUCCEEDED(hr) && id != 0;
}

AddInCall CallAddInMethod(IDispatch* object, DISPID id, std::vector<pm::com::Variant> args,
                          bool wantsResult) {
  AddInCall call;
  // The dispatch parameters hold the last argument first.
  std::vector<VARIANT> reversed;
  // These are plain VARIANT copies that share any string with args. Nothing here clears them; args
  // keeps ownership and must live until Invoke returns.
  reversed.reserve(args.size());
  // Arguments (7, "x", 9) are stored as 9, "x", 7.
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it);
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                    static_cast<UINT>(reversed.size()), 0};
  pm::com::Variant result;
  EXCEPINFO info{};
  UINT argErr = 0;
  call.hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params,
                           wantsResult ? &result : nullptr, &info, &argErr);
  // Only an exception from the add-in sets raised. Other failures stay in call.hr for the caller
  // to examine.
  if (call.hr == DISP_E_EXCEPTION) {
    call.raised = true;
    call.description =
        info.bstrDescription != nullptr ? pm::com::BstrToText(info.bstrDescription) : std::string();
  }
  // This frees the strings in info, so it must come after the description has been copied.
  pm::com::ClearExcepInfo(&info);
  if (SUCCEEDED(call.hr) && wantsResult) {
    // Converting into a second variant leaves the original result intact. A value that cannot
    // become a long leaves call.result as it was initialised.
    pm::com::Variant asLong;
    if (SUCCEEDED(VariantChangeType(&asLong, &result, 0, VT_I4))) call.result = asLong.lVal;
  }
  return call;
}

// Does not return, so code after a call to it can rely on the checked condition. Null becomes an
// empty message.
void ThrowMessage(const char* text) { throw CAddInError(text != nullptr ? text : ""); }

namespace {

// {5E1A7C20-3B44-4D18-A6E2-71C0D93B2F01}: the host's own stand-in for the
// outside object-reference class, which the controller only makes and
// releases.
constexpr CLSID kObjectReferenceClsid{
    0x5E1A7C20, 0x3B44, 0x4D18, {0xA6, 0xE2, 0x71, 0xC0, 0xD9, 0x3B, 0x2F, 0x01}};
constexpr const char* kObjectReferenceProgId = "KWTAPI.KWObjectReference";

// Its dispatch table is empty, so it offers no members of its own by name.
class ObjectReference : public pm::com::DispatchObject<ObjectReference, IDispatch> {
 public:
  static const pm::com::DispatchTable<ObjectReference>& DispatchMembers() {
    static const pm::com::DispatchTable<ObjectReference> table;
    return table;
  }
};

// Asks COM for the class first and falls back only on the two codes that mean the class is
// unknown. Success and other errors are returned at once. The registration is not revoked here, so
// later controllers can find the class at the first attempt.
HRESULT MakeObjectReference(IUnknown** made) {
  HRESULT hr = pm::com::CreateInstanceByProgId(kObjectReferenceProgId, CLSCTX_ALL, IID_IUnknown,
                                               reinterpret_cast<void**>(made));
  if (hr != CO_E_CLASSSTRING && hr != REGDB_E_CLASSNOTREG) return hr;
  // Not known in this process yet: register the stand-in and try again.
  auto factory = pm::com::MakeObject<pm::com::ClassFactory<ObjectReference>>();
  DWORD cookie = 0;
  HRESULT registered = pm::com::RegisterClassObject(kObjectReferenceClsid, kObjectReferenceProgId,
                                                    factory.get(), &cookie);
  if (FAILED(registered)) return registered;
  return pm::com::CreateInstanceByProgId(kObjectReferenceProgId, CLSCTX_ALL, IID_IUnknown,
                                         reinterpret_cast<void**>(made));
}

}  // namespace
}  // namespace pm::addins

using pm::addins::AddInCall;
using pm::addins::CallAddInMethod;
using pm::addins::FindAddInMethod;
using pm::addins::ThrowMessage;

ControllerInterface::ControllerInterface(const KWTString& registeredName,
                                         const KWTString& menuTitle, const KWTString& userName)
    : m_pxOle(new COleSpecific()),
      m_xMenuTitle(menuTitle),
      m_xUserName(userName),
      m_xRegName(registeredName) {
  IUnknown* reference = nullptr;
  if (FAILED(pm::addins::MakeObjectReference(&reference)) || reference == nullptr) {
    // The destructor does not run for an object whose constructor throws, so m_pxOle is deleted by
    // hand.
    delete m_pxOle;
    ThrowMessage(LoadMsgStr(kStrUnableCreateObjectReference));
  }
  // The reference from creation is taken over without another AddRef; the destructor releases it.
  m_pxOle->m_pxObjectReference = reference;
}

ControllerInterface::~ControllerInterface() {
  if (m_pxOle->m_pxObjectReference != nullptr) m_pxOle->m_pxObjectReference->Release();
  if (m_pxOle->m_pxAddIn != nullptr) m_pxOle->m_pxAddIn->Release();
  delete m_pxOle;
}

void ControllerInterface::SetAddIn(IDispatch* addIn) {
  // The new object is referenced before the old one is released. If the same object is set again
  // and this is its only reference, the count goes 1, 2, 1 instead of touching 0 and destroying
  // it. Passing null just drops the current add-in.
  if (addIn != nullptr) addIn->AddRef();
  if (m_pxOle->m_pxAddIn != nullptr) m_pxOle->m_pxAddIn->Release();
  m_pxOle->m_pxAddIn = addIn;
}

// Calls the add-in's own Terminate method without asking for a result. It does not release the
// object, which stays held until SetAddIn or the destructor.
void ControllerInterface::Terminate() {
  DISPID id = 0;
  if (!FindAddInMethod(m_pxOle->m_pxAddIn, "Terminate", id))
    ThrowMessage(LoadMsgStr2(kStrComponentDoesMethod, m_xRegName.data(), "Terminate"));
  AddInCall call = CallAddInMethod(m_pxOle->m_pxAddIn, id, {}, false);
  if (call.raised) ThrowMessage(call.description.c_str());
}

long ControllerInterface::OnCommand(long first, const KWTString& text, long third) {
  DISPID id = 0;
  if (!FindAddInMethod(m_pxOle->m_pxAddIn, "OnCommand", id))
    ThrowMessage(LoadMsgStr2(kStrComponentDoesMethod, m_xRegName.data(), "OnCommand"));
  // Arguments are listed in the order the method declares them; CallAddInMethod does the
  // reversing.
  std::vector<pm::com::Variant> args;
  args.emplace_back(static_cast<LONG>(first));
  args.emplace_back(std::string_view(text.data()));
  args.emplace_back(static_cast<LONG>(third));
  AddInCall call = CallAddInMethod(m_pxOle->m_pxAddIn, id, std::move(args), true);
  if (call.raised) ThrowMessage(call.description.c_str());
  return call.result;
}

// The semantic's name is itself the method name to call. An empty name means nothing to fire and
// returns 0 without a message. The handled failures also return 0, so the caller cannot tell them
// from an add-in that answered 0.
long ControllerInterface::FireSemantic(const KWTString& semanticName, long ownerId, long objectId,
                                       long propertyType, unsigned long mode) {
  if (semanticName.Length() == 0) return 0;
  DISPID id = 0;
  if (!FindAddInMethod(m_pxOle->m_pxAddIn, semanticName.data(), id)) {
    AfxMessageBox(LoadMsgStr2(kStrComponentDoesMethod, m_xRegName.data(), semanticName.data()));
    return 0;
  }
  std::vector<pm::com::Variant> args;
  // The cast of mode gives the braced list a single element type, which the loop needs.
  for (long value : {ownerId, objectId, propertyType, static_cast<long>(mode)})
    args.emplace_back(static_cast<LONG>(value));
  AddInCall call = CallAddInMethod(m_pxOle->m_pxAddIn, id, std::move(args), true);
  // Tested before the general failure below, because an exception is a failing HRESULT too and the
  // add-in's own description would otherwise be lost.
  if (call.raised) {
    AfxMessageBox(call.description.c_str());
    return 0;
  }
  if (FAILED(call.hr)) {
    AfxMessageBox(LoadMsgStr1(kStrExecuteMethodCheckMethod, semanticName.data()));
    return 0;
  }
  return call.result;
}

// --- external semantic registry ----------------------------------------------------

const KWTString CExternalSemanticRegistry::OnCreate("OnActivate");
const KWTString CExternalSemanticRegistry::OnSelChange("OnSelChange");

namespace {
// The dictionaries and their lists live for the whole process.
template <class List>
KWTHDict<KWTString, List*>& Registry() {
  // Being a template, this gives each list type a dictionary of its own, so an object semantic and
  // a property semantic can share a name.
  static auto* dict = new KWTHDict<KWTString, List*>(&KWTString::Hash, 64);
  return *dict;
}
KWTHDict<KWTString, KWTSList<long>*>& OwnerDict() {
  static auto* dict = new KWTHDict<KWTString, KWTSList<long>*>(&KWTString::Hash, 64);
  return *dict;
}
// Returns the list for a name, making it on first use. The key is an upper-cased copy, so
// "OnSelChange" and "ONSELCHANGE" share one list.
template <class List>
List& ListUnder(const KWTString& name) {
  KWTString key(name);
  key.ToUpper();
  List* list = nullptr;
  if (Registry<List>().find(key, list) != KWTTrue || list == nullptr) {
    list = new List();
    Registry<List>().insertKeyAndValue(key, list);
  }
  return *list;
}
// Looks the name up as given and never creates a list; null means there is no entry.
template <class List>
List* Lookup(const KWTString& name) {
  List* list = nullptr;
  return Registry<List>().find(name, list) == KWTTrue ? list : nullptr;
}
}  // namespace

void CExternalSemanticRegistry::AddObjectSemanticEntry(const KWTString& name, void* semantic) {
  ListUnder<KWTSList<void*>>(name).append(semantic);
}

void CExternalSemanticRegistry::AddPropertySemanticEntry(const KWTString& name, void* owner,
                                                         void* semantic) {
  // The list stores a pointer to a node allocated here, one per call, so adding the same pair
  // twice gives two entries.
  ListUnder<KWTSList<CPropertySemNode*>>(name).append(new CPropertySemNode(owner, semantic));
}

KWTSList<void*>* CExternalSemanticRegistry::GetObjectSemantics(const KWTString& name) {
  return Lookup<KWTSList<void*>>(name);
}

KWTSList<CPropertySemNode*>* CExternalSemanticRegistry::GetPropertySemantics(
    const KWTString& name) {
  return Lookup<KWTSList<CPropertySemNode*>>(name);
}

// Unlike the two lookups above, this makes an empty list for a new name, so the caller can append
// to the result directly. The dictionary keeps ownership, and the pointer is valid until
// RemoveOwnerTypes is called for that name.
KWTSList<long>* CExternalSemanticRegistry::GetOwnerTypes(const KWTString& name) {
  KWTSList<long>* list = nullptr;
  if (OwnerDict().find(name, list) == KWTTrue && list != nullptr) return list;
  list = new KWTSList<long>();
  OwnerDict().insertKeyAndValue(name, list);
  return list;
}

void CExternalSemanticRegistry::RemoveOwnerTypes(const KWTString& name) {
  KWTSList<long>* list = nullptr;
  // An unknown name is ignored, so removing twice does no harm.
  if (OwnerDict().find(name, list) != KWTTrue) return;
  // The entry goes before the list is deleted, so the dictionary never holds a dangling pointer.
  OwnerDict().remove(name);
  // Nothing else holds the list once its name is gone.
  delete list;
}
