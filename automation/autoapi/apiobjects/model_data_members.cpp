// The members of the model data objects: argument reading, the provider
// calls and the objects they hand out.
#include <memory>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/model_data.h"
#include "automation/autoapi/apiobjects/safearray_holder.h"

namespace Ulmec {

using UlmecProxy::IModelObjectCollectionProxy;
using UlmecProxy::IModelObjectProxy;
using UlmecProxy::IModelPropertyCollectionProxy;
using UlmecProxy::IModelPropertyProxy;
using UlmecProxy::IModelPropertyValueCollectionProxy;
using UlmecProxy::IModelPropertyValueProxy;

namespace {

constexpr long kValueTypeDefault = 17;  // the value's own type
// CollectProperties puts this bit into MustBeOff by default, and get_Item of the property
// collection clears it from both masks so that a property without a value can still be fetched.
constexpr long kPropertyFlagNull = 1;   // the property has no value

// T is the class an error is reported for. On success the caller owns the new string.
template <class T>
HRESULT IdOut(const PtUCId& id, BSTR* out) {
  *out = ObjectIdToText(id);
  return *out ? S_OK : T::ReportError(ULMEC_E_OUTOFMEMORY);
}

// A null from TextToBstr counts as out of memory, so an empty text has to arrive as a zero-length
// string, not as null.
template <class T>
HRESULT TextOut(const std::string& text, BSTR* out) {
  *out = pm::com::TextToBstr(text);
  return *out ? S_OK : T::ReportError(ULMEC_E_OUTOFMEMORY);
}

std::string IdText(const PtUCId& id) {
  pm::com::Bstr text;
  // Attach takes over the string that the conversion allocated, so it is freed on return; a plain
  // copy would leak it.
  text.Attach(ObjectIdToText(id));
  return text.Text();
}

// Builds a child object of class Child from parent and the child's provider
// context, answering its interface I. A failed construction keeps its own
// error information under ULMEC_E_CREATEFAILED with the coclass name.
template <class Reporter, class Child, class I, class P>
HRESULT MakeChild(P* parent, const UlmecProxy::IProxyConstructorContext& item, I** out,
                  const char* coclass) {
  *out = nullptr;
  // Clears what an earlier call may have left behind, so that error information found after a
  // failure belongs to this construction.
  ClearErrorInfo(1);
  std::unique_ptr<CProxyContext<P>> context;
  // Both pointers refer to things the caller owns, and the item is often a local there; they have
  // to stay alive until MakeChild returns. Creation can fail in two ways, by an error that
  // ProxyCall turns into hr or by a null context.
  HRESULT hr = ProxyCall<Reporter>([&] { context = CProxyContext<P>::Make(parent, &item); });
  if (FAILED(hr)) return hr;
  if (!context) return Reporter::ReportError(ULMEC_E_OUTOFMEMORY);
  // The child's FinalConstruct gets parent and item back out of this context. The cast drops the
  // type check on out, so the interface id must be the one of I, the type out points to.
  hr = CreateObject<Child>(I::Iid(), reinterpret_cast<void**>(out), *context);
  // Success with a null pointer counts as failure, and a pointer that came with a failure is
  // released. The caller therefore sees either S_OK with a reference it owns, or an error and
  // null.
  if (FAILED(hr) || !*out) {
    if (*out) (*out)->Release();
    *out = nullptr;
    return Reporter::ReportError(ULMEC_E_CREATEFAILED, 1, {coclass});
  }
  return S_OK;
}

// The pieces of a class list argument: an array of texts element by
// element, any other value as text split at ";" with empty pieces skipped.
// False when the value is an array of another element type or no text.
bool ClassPieces(const VARIANT& v, std::vector<std::string>& pieces) {
  if (IsArrayVariant(v)) {
    // The mask strips the array and by-reference bits: VT_ARRAY | VT_BSTR leaves VT_BSTR and
    // passes, while VT_ARRAY | VT_VARIANT leaves VT_VARIANT and is refused.
    if ((v.vt & VT_TYPEMASK) != VT_BSTR) return false;
    // A by-reference array has one more level of indirection, and either level may be null. A null
    // array is taken as an empty list, not as an error.
    SAFEARRAY* array = (v.vt & VT_BYREF) ? (v.pparray ? *v.pparray : nullptr) : v.parray;
    if (!array) return true;
    if (SafeArrayGetDim(array) != 1) return false;
    LONG lo = 0, hi = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lo)) || FAILED(SafeArrayGetUBound(array, 1, &hi)))
      return false;
    // The bounds are inclusive and need not start at 0. An empty array has an upper bound one
    // below the lower, such as 0 and -1, so the loop does not run.
    for (LONG i = lo; i <= hi; ++i) {
      // SafeArrayGetElement hands out a copy of the string that the receiver has to free, which is
      // why `owned` takes it over. In contrast to the text form below, an empty element is kept as
      // a piece.
      BSTR element = nullptr;
      if (FAILED(SafeArrayGetElement(array, &i, &element))) return false;
      pm::com::Bstr owned;
      owned.Attach(element);
      pieces.push_back(owned.Text());
    }
    return true;
  }
  pm::com::Bstr text;
  if (!VariantToBSTR(v, text)) return false;
  const std::string all = text.Text();
  std::size_t start = 0;
  // Traced with "a;;b", size 4: start 0 gives "a", start 2 finds an empty piece and skips it,
  // start 3 gives "b", and start 5 ends the loop. With a trailing ";" the last turn has start
  // equal to the size and adds nothing. Blanks around a name are not trimmed.
  while (start <= all.size()) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) pieces.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

// A class argument: id text is the class id, any other text a class name
// the provider looks up (no match: the null class id).
template <class Reporter, class Provider>
HRESULT ResolveClass(Provider* provider, const std::string& text, PtUCClassId& out) {
  PtUCObjectId id;
  pm::com::Bstr bstr(text);
  // Id text is accepted without asking the provider, so success here does not mean that the class
  // exists or suits the caller.
  if (SUCCEEDED(ObjectIdFromText(bstr.get(), id))) {
    out = id;
    return S_OK;
  }
  HRESULT hr = ProxyCall<Reporter>([&] { out = provider->GetClassIdByName(text); });
  // A failed lookup is reported with the name that was asked for. A name that merely has no match
  // is no failure: the result is S_OK and a null id, which Add of the object collection tests for.
  if (FAILED(hr)) return Reporter::ReportError(ULMEC_E_MOC_CLASSNAME1, 1, {text});
  return S_OK;
}

// A required class argument given as text (Item, Add of the model object
// collection; the property class argument).
template <class Reporter>
HRESULT ClassText(const VARIANT& v, bool refuseEmpty, std::string& text) {
  // Omitted, not convertible and empty are told apart by three error codes. Item and HasProperty
  // of the property collection pass refuseEmpty as false, so for them an empty text goes on to
  // ResolveClass.
  if (IsMissing(v)) return Reporter::ReportError(ULMEC_E_MISSINGARG, 0, {"Class"});
  pm::com::Bstr bstr;
  if (!VariantToBSTR(v, bstr)) return Reporter::ReportError(ULMEC_E_INVALIDARG, 0, {"Class"});
  text = bstr.Text();
  if (refuseEmpty && text.empty()) return Reporter::ReportError(ULMEC_E_ARGRANGE, 0, {"Class"});
  return S_OK;
}

// An object-or-id argument: an object's ObjectId text (fromObject set), or
// the VARIANT as text. Failures name `argument`.
template <class Reporter>
HRESULT ObjectOrText(const VARIANT& v, const char* argument, std::string& text, bool& fromObject) {
  fromObject = false;
  pm::com::ComPtr<IUnknown> object;
  // An object variable that is set to nothing fails the second test and falls through to the text
  // conversion below.
  if (VariantToUnknown(v, object) && object) {
    pm::com::ComPtr<IULModelObject> model;
    // Asking for the interface instead of casting to ULModelObject means that any implementation
    // of it is accepted; another kind of object is refused.
    if (FAILED(object->QueryInterface(IID_IULModelObject, model.put_void())) || !model)
      return Reporter::ReportError(ULMEC_E_POINTERARG, 0, {argument});
    pm::com::Bstr id;
    HRESULT hr = model->get_ObjectId(id.put());
    // Passed on unchanged, so the error that get_ObjectId reported still describes the problem.
    if (FAILED(hr)) return hr;
    text = id.Text();
    // Lets callers judge a text that does not parse: from an object it is an invalid argument,
    // while typed text may still be a name, as in get_Item.
    fromObject = true;
    return S_OK;
  }
  pm::com::Bstr bstr;
  if (!VariantToBSTR(v, bstr)) return Reporter::ReportError(ULMEC_E_INVALIDARG, 0, {argument});
  text = bstr.Text();
  if (text.empty()) return Reporter::ReportError(ULMEC_E_ARGRANGE, 0, {argument});
  return S_OK;
}

// The reset means that no earlier value of id survives a failed parse. True says only that the
// text has the form of an id, not that such an object exists.
bool ParseId(const std::string& text, PtUCObjectId& id) {
  pm::com::Bstr bstr(text);
  id = PtUCObjectId();
  return SUCCEEDED(ObjectIdFromText(bstr.get(), id));
}

// Argument text for range errors: "x" becomes "ObjectId = x ", with the blank at the end.
std::string IdRangeText(const std::string& text) { return "ObjectId = " + text + " "; }

// An optional integer argument.
template <class Reporter>
HRESULT OptionalLong(const VARIANT& v, const char* argument, LONG fallback, LONG& out) {
  // Set before any test, so an omitted argument succeeds with the fallback. HasProperty passes one
  // variable as both fallback and out, which works because the fallback is taken by value.
  out = fallback;
  if (IsMissing(v)) return S_OK;
  if (!VariantToLong(v, out)) return Reporter::ReportError(ULMEC_E_INVALIDARG, 0, {argument});
  return S_OK;
}

// A list of class ids as id texts or names (a null array when empty).
template <class Reporter, class Provider>
HRESULT ClassArray(Provider* provider, bool names, SAFEARRAY** out) {
  *out = nullptr;
  std::vector<PtUCClassId> ids;
  HRESULT hr = ProxyCall<Reporter>([&] { ids = provider->GetClassIds(); });
  if (FAILED(hr) || ids.empty()) return hr;
  CBstrArrayHolder holder(static_cast<ULONG>(ids.size()), 0, true);
  if (!holder.get()) return Reporter::ReportError(ULMEC_E_OUTOFMEMORY);
  for (LONG i = 0; i < static_cast<LONG>(ids.size()); ++i) {
    std::string text;
    if (names) {
      // Names cost one provider call each. If one fails midway, the partly filled array stays with
      // the holder and *out is still null.
      hr = ProxyCall<Reporter>([&] { text = provider->GetClassName(ids[static_cast<size_t>(i)]); });
      if (FAILED(hr)) return hr;
    } else {
      text = IdText(ids[static_cast<size_t>(i)]);
    }
    // SafeArrayPutElement stores its own copy of the string, so `element` may free its text at the
    // end of the turn.
    pm::com::Bstr element(text);
    if (FAILED(SafeArrayPutElement(holder.get(), &i, element.get())))
      return Reporter::ReportError(ULMEC_E_OUTOFMEMORY);
  }
  // Only here does the array pass to the caller; the returns above leave *out null.
  return holder.Detach(out);
}

// The value type argument: omitted is the value's own type.
template <class Reporter>
HRESULT ReadValueType(const VARIANT& v, LONG& out) {
  return OptionalLong<Reporter>(v, "Value Type", kValueTypeDefault, out);
}

// A call that reports through the provider error record without throwing.
template <class Reporter>
HRESULT RecordCheck() {
  // For provider calls that note a problem instead of throwing: ProxyCall sees success then, and
  // only the record knows better. The record is not tied to a particular call, so the check
  // belongs directly after the one it is about.
  const UlmecProxy::ProxyError& record = UlmecProxy::GetProxyError();
  if (record.code != 0) return Reporter::ReportProxyError(record.code, record.text);
  return S_OK;
}

template <class Reporter>
HRESULT LongArray(const std::vector<long>& values, SAFEARRAY** out) {
  *out = nullptr;
  // No values means success with a null array, the same convention as in ClassArray.
  if (values.empty()) return S_OK;
  CLongArrayHolder holder(static_cast<ULONG>(values.size()), 0, true);
  if (!holder.get()) return Reporter::ReportError(ULMEC_E_OUTOFMEMORY);
  for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
    LONG value = values[static_cast<size_t>(i)];
    SafeArrayPutElement(holder.get(), &i, &value);
  }
  return holder.Detach(out);
}

}  // namespace

// --- ULModelObject --------------------------------------------------------------------------

HRESULT ULModelObject::get_ClassName(BSTR* ppVal) {
  // Sets the pattern of the simple getters: test the pointer, clear the result, fetch into a local
  // inside ProxyCall, convert afterwards. Because of the early clearing a failed call leaves null
  // behind, and a failed conversion gets its own out-of-memory report.
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"ClassName"});
  *ppVal = nullptr;
  std::string text;
  HRESULT hr = ProxyCall<ULModelObject>([&] { text = m_spProxy->GetClassName(); });
  return FAILED(hr) ? hr : TextOut<ULModelObject>(text, ppVal);
}

HRESULT ULModelObject::get_ObjectId(BSTR* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"ObjectId"});
  *ppVal = nullptr;
  PtUCObjectId id;
  HRESULT hr = ProxyCall<ULModelObject>([&] { id = m_spProxy->GetObjectId(); });
  return FAILED(hr) ? hr : IdOut<ULModelObject>(id, ppVal);
}

HRESULT ULModelObject::get_Name(BSTR* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Name"});
  *ppVal = nullptr;
  std::string text;
  HRESULT hr = ProxyCall<ULModelObject>([&] { text = m_spProxy->GetName(); });
  return FAILED(hr) ? hr : TextOut<ULModelObject>(text, ppVal);
}

HRESULT ULModelObject::get_ClassId(BSTR* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"ClassId"});
  *ppVal = nullptr;
  PtUCClassId id;
  HRESULT hr = ProxyCall<ULModelObject>([&] { id = m_spProxy->GetClassId(); });
  return FAILED(hr) ? hr : IdOut<ULModelObject>(id, ppVal);
}

// Wraps the owner as a new object from the same collection provider. MakeChild does not prove that
// the id exists, which is why IsValid is asked at the end.
HRESULT ULModelObject::get_Context(IULModelObject** ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Context"});
  *ppVal = nullptr;
  PtUCObjectId owner;
  HRESULT hr = ProxyCall<ULModelObject>([&] { owner = m_spProxy->GetContext(); });
  // A null owner id means that there is no owner: the caller gets the success code and a null
  // object.
  if (FAILED(hr) || owner == PtUCObjectId()) return hr;
  const IModelObjectProxy::CModelObjectProxyConstructorContext item(owner);
  hr = MakeChild<ULModelObject, ULModelObject>(m_spCollection.get(), item, ppVal, "ModelObject");
  if (FAILED(hr)) return hr;
  VARIANT_BOOL valid = VARIANT_FALSE;
  // A failed IsValid call counts the same as a negative answer. The new object is released first,
  // so no pointer travels with the error.
  if (FAILED((*ppVal)->IsValid(&valid)) || !valid) {
    (*ppVal)->Release();
    *ppVal = nullptr;
    return ReportError(ULMEC_E_MOC_ID, 0, {IdText(owner)});
  }
  return S_OK;
}

HRESULT ULModelObject::get_Flags(LONG* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Flags"});
  *ppVal = 0;
  // Written straight into the caller's variable: if the provider call fails, the 0 set above
  // remains.
  return ProxyCall<ULModelObject>([&] { *ppVal = m_spProxy->GetFlags(); });
}

HRESULT ULModelObject::get_Properties(IULModelPropertyCollection** ppVal) {
  // With the three filters omitted the defaults apply: no class filter, no required flags, and
  // properties without a value left out.
  return CollectProperties(MissingArgument(), MissingArgument(), MissingArgument(), ppVal);
}

// Checks the object, then resolves and tests the classes, then reads the masks, and only then
// builds the collection. No wrong argument can therefore leave a half-made result behind.
HRESULT ULModelObject::CollectProperties(VARIANT ClassIds, VARIANT MustBeOn, VARIANT MustBeOff,
                                         IULModelPropertyCollection** ppVal) {
  using T = ULModelObject;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Properties"});
  *ppVal = nullptr;
  PtUCObjectId objectId;
  bool exists = false;
  // The id is fetched even for an object that is gone, because the refusal below quotes it.
  HRESULT hr = ProxyCall<T>([&] {
    objectId = m_spProxy->GetObjectId();
    exists = m_spProxy->IsValid();
  });
  if (FAILED(hr)) return hr;
  // A removed or rolled-back object has no properties to hand out.
  if (!exists) return ReportError(ULMEC_E_MOC_ID, 0, {IdText(objectId)});
  // An empty list means no class filter. A ClassIds text made up of separators alone, such as ";",
  // yields no pieces and so acts like an omitted argument.
  std::vector<PtUCClassId> classes;
  if (!IsMissing(ClassIds)) {
    // An unfiltered property collection provider resolves and checks the
    // classes.
    UlmecProxy::ProxyPtr<IModelPropertyCollectionProxy> resolver;
    const IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext all(
        objectId, {}, 0, kPropertyFlagNull);
    hr = ProxyCall<T>(
        [&] { UlmecProxy::CreateModelPropertyCollectionProxy(resolver, m_spProxy.get(), &all); });
    if (FAILED(hr)) return hr;
    if (!resolver) return ReportError(ULMEC_E_CREATEFAILED, 1, {"Properties"});
    std::vector<std::string> pieces;
    if (!ClassPieces(ClassIds, pieces)) return ReportError(ULMEC_E_INVALIDARG, 0, {"ClassIds"});
    for (const std::string& piece : pieces) {
      PtUCClassId id;
      hr = ResolveClass<T>(resolver.get(), piece, id);
      if (FAILED(hr)) return hr;
      bool applies = false;
      // Names and id texts both pass this test, so a well-formed id of a class that does not
      // belong to this object is caught here, since ResolveClass does not check it.
      hr = ProxyCall<T>([&] { applies = resolver->IsApplicableClass(id); });
      if (FAILED(hr)) return hr;
      if (!applies) {
        std::string name, className;
        hr = ProxyCall<T>([&] {
          name = m_spProxy->GetName();
          className = m_spProxy->GetClassName();
        });
        if (FAILED(hr)) return hr;
        // Quotes the piece as the caller wrote it, not the id it was resolved to, so one bad entry
        // in a longer list can be recognised.
        return ReportError(ULMEC_E_MOC_PROPERTY, 0, {name, className, piece});
      }
      classes.push_back(id);
    }
  }
  LONG on = 0, off = kPropertyFlagNull;
  hr = OptionalLong<T>(MustBeOn, "MustBeOn", 0, on);
  if (FAILED(hr)) return hr;
  // A given MustBeOff replaces the default instead of adding to it: passing 0 lets properties
  // without a value in as well.
  hr = OptionalLong<T>(MustBeOff, "MustBeOff", kPropertyFlagNull, off);
  if (FAILED(hr)) return hr;
  const IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext item(
      objectId, std::move(classes), on, off);
  return MakeChild<T, ULModelPropertyCollection>(m_spProxy.get(), item, ppVal, "Properties");
}

HRESULT ULModelObject::IsInstanceOf(VARIANT, VARIANT_BOOL* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"IsInstanceOf"});
  return E_NOTIMPL;
}

HRESULT ULModelObject::IsValid(VARIANT_BOOL* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"IsValid"});
  *ppVal = VARIANT_FALSE;
  // VARIANT_TRUE is -1, so the bool has to be mapped, not assigned. An invalid object gives S_OK
  // with VARIANT_FALSE, whereas a failing provider gives an error code with it.
  return ProxyCall<ULModelObject>(
      [&] { *ppVal = m_spProxy->IsValid() ? VARIANT_TRUE : VARIANT_FALSE; });
}

// --- ULModelObjectCollection ----------------------------------------------------------------

HRESULT ULModelObjectCollection::MakeObject(const PtUCObjectId& id, IULModelObject** out) {
  // Does not check that the id exists. get_Item asks IsValid itself, while get_Root and Add pass
  // ids that the provider has just supplied.
  const IModelObjectProxy::CModelObjectProxyConstructorContext item(id);
  return MakeChild<ULModelObjectCollection, ULModelObject>(m_spProxy.get(), item, out,
                                                           "ModelObject");
}

HRESULT ULModelObjectCollection::get_Root(IULModelObject** pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Root"});
  *pVal = nullptr;
  PtUCObjectId root;
  HRESULT hr = ProxyCall<ULModelObjectCollection>([&] { root = m_spProxy->GetRoot(); });
  // No root is not an error: the result is success with a null object.
  if (FAILED(hr) || root == PtUCObjectId()) return hr;
  return MakeObject(root, pVal);
}

HRESULT ULModelObjectCollection::get_ClassIds(SAFEARRAY** pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"ClassIds"});
  // The list is the one get_Item passes on when it copies this collection's filter. The flag
  // chooses id texts (false) or names (true).
  return ClassArray<ULModelObjectCollection>(m_spProxy.get(), false, pVal);
}

HRESULT ULModelObjectCollection::get_ClassNames(SAFEARRAY** pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"ClassNames"});
  return ClassArray<ULModelObjectCollection>(m_spProxy.get(), true, pVal);
}

HRESULT ULModelObjectCollection::get_Depth(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Depth"});
  *pVal = 0;
  return ProxyCall<ULModelObjectCollection>([&] { *pVal = m_spProxy->GetDepth(); });
}

HRESULT ULModelObjectCollection::get_MustBeOn(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"MustBeOn"});
  *pVal = 0;
  return ProxyCall<ULModelObjectCollection>([&] { *pVal = m_spProxy->GetMustBeOn(); });
}

HRESULT ULModelObjectCollection::get_MustBeOff(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"MustBeOff"});
  *pVal = 0;
  return ProxyCall<ULModelObjectCollection>([&] { *pVal = m_spProxy->GetMustBeOff(); });
}

// This collection lends only its provider as parent and for looking up classes. Its own depth,
// classes and masks are not read, so an omitted argument takes a fixed default and not this
// collection's setting.
HRESULT ULModelObjectCollection::Collect(VARIANT Root, VARIANT ClassId, VARIANT Depth,
                                         VARIANT MustBeOn, VARIANT MustBeOff,
                                         IULModelObjectCollection** pVal) {
  using T = ULModelObjectCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Collect"});
  *pVal = nullptr;
  // Tested first because ObjectOrText has no case of its own for an omitted argument.
  if (IsMissing(Root)) return ReportError(ULMEC_E_MISSINGARG, 0, {"Root"});
  std::string rootText;
  bool fromObject = false;
  HRESULT hr = ObjectOrText<T>(Root, "Root", rootText, fromObject);
  if (FAILED(hr)) return hr;
  PtUCObjectId root;
  // The root may be an object or an id text. A name is refused as out of range, unlike the index
  // of get_Item.
  if (!ParseId(rootText, root)) return ReportError(ULMEC_E_ARGRANGE, 0, {"Root"});

  std::vector<PtUCClassId> classes;
  if (!IsMissing(ClassId)) {
    std::vector<std::string> pieces;
    if (!ClassPieces(ClassId, pieces)) return ReportError(ULMEC_E_INVALIDARG, 0, {"ClassIds"});
    for (const std::string& piece : pieces) {
      PtUCClassId id;
      hr = ResolveClass<T>(m_spProxy.get(), piece, id);
      if (FAILED(hr)) return hr;
      classes.push_back(id);
    }
  }
  LONG depth = -1;
  hr = OptionalLong<T>(Depth, "Depth", -1, depth);
  if (FAILED(hr)) return hr;
  // -1 is the default and the one negative value let through. 1 and above pass, while 0 and -2 are
  // refused.
  if (depth < -1 || depth == 0) return ReportError(ULMEC_E_ARGRANGE, 0, {"Depth"});
  // Here MustBeOff defaults to 0, whereas CollectProperties starts from kPropertyFlagNull.
  LONG on = 0, off = 0;
  hr = OptionalLong<T>(MustBeOn, "MustBeOn", 0, on);
  if (FAILED(hr)) return hr;
  hr = OptionalLong<T>(MustBeOff, "MustBeOff", 0, off);
  if (FAILED(hr)) return hr;
  const IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext item(
      root, depth, std::move(classes), on, off);
  return MakeChild<T, ULModelObjectCollection>(m_spProxy.get(), item, pVal, "ModelObjects");
}

// Serves three requests: without an index it copies the collection, with an object or id text it
// wraps that object, and any other text is looked up as a name within Class.
HRESULT ULModelObjectCollection::get_Item(VARIANT nIndex, VARIANT Class, IULModelObject** ppVal) {
  using T = ULModelObjectCollection;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Item"});
  *ppVal = nullptr;
  HRESULT hr = S_OK;
  if (IsMissing(nIndex)) {
    // A new collection of this one's filter. The result is declared as a
    // model object; a late-bound client uses the collection's IDispatch.
    std::unique_ptr<IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext>
        item;
    // The reads share one ProxyCall, so the first that fails ends the copy. The unique_ptr lets
    // the context be built inside the lambda and still be used after it.
    hr = ProxyCall<T>([&] {
      item = std::make_unique<
          IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext>(
          m_spProxy->GetRoot(), m_spProxy->GetDepth(), m_spProxy->GetClassIds(),
          m_spProxy->GetMustBeOn(), m_spProxy->GetMustBeOff());
    });
    if (FAILED(hr)) return hr;
    IULModelObjectCollection* copy = nullptr;
    hr = MakeChild<T, ULModelObjectCollection>(m_spProxy.get(), *item, &copy, "ModelObjects");
    if (FAILED(hr)) return hr;
    // Converting to IDispatch first makes sure that the pointer handed out is the collection's
    // dispatch interface. Only IUnknown and IDispatch calls are valid on it. The reference from
    // MakeChild passes to the caller.
    IDispatch* dispatch = copy;
    *ppVal = reinterpret_cast<IULModelObject*>(dispatch);
    return S_OK;
  }
  std::string text;
  bool fromObject = false;
  hr = ObjectOrText<T>(nIndex, "Index", text, fromObject);
  if (FAILED(hr)) return hr;
  PtUCObjectId id;
  // The id form wins: a text that parses as an id is never looked up as a name, and Class is then
  // ignored.
  if (!ParseId(text, id)) {
    // The text came from an object's ObjectId, so treating it as a name would make no sense.
    if (fromObject) return ReportError(ULMEC_E_INVALIDARG, 0, {"Index"});
    // An object name, looked up within one class.
    std::string classText;
    hr = ClassText<T>(Class, true, classText);
    if (FAILED(hr)) return hr;
    PtUCClassId classId;
    hr = ResolveClass<T>(m_spProxy.get(), classText, classId);
    if (FAILED(hr)) return hr;
    hr = ProxyCall<T>([&] { id = m_spProxy->Collect(text, classId); });
    if (FAILED(hr)) return hr;
    // The provider answers a null id when no object of the class has the name. The message quotes
    // both texts as given.
    if (id == PtUCObjectId()) return ReportError(ULMEC_E_MOC_OBJECT, 0, {text, classText});
  }
  // No object has the null id: it is as unknown as any other id.
  if (id == PtUCObjectId()) return ReportError(ULMEC_E_MOC_ID, 0, {IdText(id)});
  hr = MakeObject(id, ppVal);
  if (FAILED(hr)) return hr;
  VARIANT_BOOL valid = VARIANT_FALSE;
  // Existence is tested only now, through the new object. An id whose object is not there gets the
  // same error as the null id above.
  if (FAILED((*ppVal)->IsValid(&valid)) || !valid) {
    (*ppVal)->Release();
    *ppVal = nullptr;
    return ReportError(ULMEC_E_MOC_ID, 0, {IdText(id)});
  }
  return S_OK;
}

// Resolves the class, reads the optional id, lets the provider make the object and wraps the
// result. The provider can decline without an error by answering a null id, which is handled apart
// from a failed call.
HRESULT ULModelObjectCollection::Add(VARIANT Class, VARIANT ObjectId, IULModelObject** pVal) {
  using T = ULModelObjectCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Add"});
  *pVal = nullptr;
  std::string classText;
  HRESULT hr = ClassText<T>(Class, true, classText);
  if (FAILED(hr)) return hr;
  PtUCClassId classId;
  hr = ResolveClass<T>(m_spProxy.get(), classText, classId);
  if (FAILED(hr)) return hr;
  // A name that translates to no class: either the collection's root is
  // gone (names translate only while it is there; any class name tells)
  // or the name does not count as a class of the type library. Each is said as such.
  if (classId == PtUCClassId()) {
    // Probes with a fixed class name to tell the two cases apart. If that name also yields the
    // null id, the error is thrown inside ProxyCall so that it comes back as a failed hr;
    // otherwise hr succeeds and the report below blames the class name.
    hr = ProxyCall<T>([&] {
      if (m_spProxy->GetClassIdByName("ZQModel") == PtUCClassId())
        UlmecProxy::ThrowProxyError(UlmecProxy::ProxyError(
            2172, ULMEC_E_MOC_ID, {classText, IdText(m_spProxy->GetRoot())}));
    });
    if (FAILED(hr)) return hr;
    return ReportError(ULMEC_E_MOC_CLASSNAME, 0, {classText});
  }
  // Stays null when ObjectId is omitted or an empty text, and AddObject is then called with the
  // null id. Only a non-empty text that does not parse is refused.
  PtUCObjectId requested;
  if (!IsMissing(ObjectId)) {
    pm::com::Bstr bstr;
    if (!VariantToBSTR(ObjectId, bstr)) return ReportError(ULMEC_E_INVALIDARG, 0, {"ObjectId"});
    const std::string text = bstr.Text();
    if (!text.empty() && !ParseId(text, requested))
      return ReportError(ULMEC_E_ARGRANGE, 0, {IdRangeText(text)});
  }
  PtUCObjectId made;
  hr = ProxyCall<T>([&] { made = m_spProxy->AddObject(classId, requested); });
  if (FAILED(hr)) return hr;
  // The provider refused the class under the root (after its message box):
  // nothing was made, so nothing is handed out. The message names the
  // class asked for and the root's class.
  if (made == PtUCObjectId()) {
    // The class name starts as the caller's own text and is replaced when the provider knows a
    // name. The parent's name stays empty if the root cannot be wrapped or asked.
    std::string child = classText, parent;
    PtUCObjectId root;
    hr = ProxyCall<T>([&] {
      if (std::string name = m_spProxy->GetClassName(classId); !name.empty()) child = name;
      root = m_spProxy->GetRoot();
    });
    if (FAILED(hr)) return hr;
    pm::com::ComPtr<IULModelObject> owner;
    // Wraps the root in a temporary object just to read its class name; `owner` releases it.
    // Failures are passed over, since they affect only the wording of the message.
    if (root != PtUCObjectId() && SUCCEEDED(MakeObject(root, owner.put()))) {
      pm::com::Bstr name;
      if (SUCCEEDED(owner->get_ClassName(name.put()))) parent = name.Text();
    }
    // Wrapping the root may have left error information of its own. It is dropped so that the
    // client sees only the refusal reported next.
    ClearErrorInfo(1);
    return ReportError(ULMEC_TEVRO_CLASS1, 0, {child, parent});
  }
  return MakeObject(made, pVal);
}

HRESULT ULModelObjectCollection::Remove(VARIANT Object, VARIANT_BOOL* pVal) {
  using T = ULModelObjectCollection;
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Remove"});
  *pVal = VARIANT_FALSE;
  if (IsMissing(Object)) return ReportError(ULMEC_E_MISSINGARG, 0, {"Object"});
  std::string text;
  bool fromObject = false;
  // Takes an object or an id text. Names are not looked up here, so a text that does not parse is
  // an error.
  HRESULT hr = ObjectOrText<T>(Object, "Object", text, fromObject);
  if (FAILED(hr)) return hr;
  PtUCObjectId id;
  if (!ParseId(text, id)) {
    if (fromObject) return ReportError(ULMEC_E_INVALIDARG, 0, {"Object"});
    return ReportError(ULMEC_E_ARGRANGE, 0, {IdRangeText(text)});
  }
  // If the provider answers false, the call still succeeds and the caller has to look at *pVal.
  return ProxyCall<T>([&] { *pVal = m_spProxy->DeleteObject(id) ? VARIANT_TRUE : VARIANT_FALSE; });
}

// --- ULModelPropertyCollection --------------------------------------------------------------

HRESULT ULModelPropertyCollection::ReadClass(const VARIANT& v, bool refuseEmpty, PtUCClassId& id) {
  // Joins ClassText and ResolveClass for Add and Remove. get_Item runs the two steps itself
  // because it still needs the text as given for its refusal.
  std::string text;
  HRESULT hr = ClassText<ULModelPropertyCollection>(v, refuseEmpty, text);
  if (FAILED(hr)) return hr;
  return ResolveClass<ULModelPropertyCollection>(m_spProxy.get(), text, id);
}

HRESULT ULModelPropertyCollection::MakeProperty(const PtUCClassId& classId,
                                                IULModelProperty** out) {
  PtUCObjectId objectId;
  // The object id is asked from the provider at each call, as this class keeps no copy of it.
  HRESULT hr = ProxyCall<ULModelPropertyCollection>([&] { objectId = m_spProxy->GetObjectId(); });
  if (FAILED(hr)) return hr;
  const IModelPropertyProxy::CModelPropertyProxyConstructorContext item(objectId, classId);
  return MakeChild<ULModelPropertyCollection, ULModelProperty>(m_spProxy.get(), item, out,
                                                               "Property");
}

// Two tests have to pass before a property object is made: the class must be valid for the object,
// and it must not be ruled out by the collection's own filter. Both end in the same refusal.
HRESULT ULModelPropertyCollection::get_Item(VARIANT Class, IULModelProperty** ppVal) {
  using T = ULModelPropertyCollection;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Item"});
  *ppVal = nullptr;
  PtUCClassId classId;
  std::string given;
  HRESULT hr = ClassText<T>(Class, false, given);
  if (FAILED(hr)) return hr;
  hr = ResolveClass<T>(m_spProxy.get(), given, classId);
  if (FAILED(hr)) return hr;
  bool valid = false;
  hr = ProxyCall<T>([&] { valid = m_spProxy->IsValidClass(classId, 0); });
  if (FAILED(hr)) return hr;
  // Collects the names only when a refusal is really needed. If the provider fails while they are
  // gathered, that failure is returned in place of the refusal.
  auto refuse = [&] {
    std::string objectId, className, propertyName;
    HRESULT failed = ProxyCall<T>([&] {
      objectId = IdText(m_spProxy->GetObjectId());
      className = m_spObject->GetClassName();
      propertyName = m_spProxy->GetClassName(classId);
    });
    if (FAILED(failed)) return failed;
    // A class that names no property (a number, a misspelt name) is shown
    // as the script gave it.
    if (propertyName.empty() || classId == PtUCClassId()) propertyName = given;
    return ReportError(ULMEC_E_MOC_PROPERTY, 0, {objectId, className, propertyName});
  };
  if (!valid) return refuse();
  bool listed = true;
  hr = ProxyCall<T>([&] {
    // Clearing the null bit keeps unset properties reachable. With the default MustBeOff of 1, 1 &
    // ~1 is 0, so without a class list the HasProperty test is skipped. With MustBeOff 5 the 4
    // remains, and HasProperty decides.
    const long on = m_spProxy->GetMustBeOn() & ~kPropertyFlagNull;
    const long off = m_spProxy->GetMustBeOff() & ~kPropertyFlagNull;
    if (!m_spProxy->GetClassIds().empty() || on != 0 || off != 0)
      listed = m_spProxy->HasProperty(classId, on, off);
  });
  if (FAILED(hr)) return hr;
  if (!listed) return refuse();
  return MakeProperty(classId, ppVal);
}

HRESULT ULModelPropertyCollection::get_ClassIds(SAFEARRAY** pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"Properties"});
  return ClassArray<ULModelPropertyCollection>(m_spProxy.get(), false, pVal);
}

HRESULT ULModelPropertyCollection::get_ClassNames(SAFEARRAY** pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"ClassNames"});
  return ClassArray<ULModelPropertyCollection>(m_spProxy.get(), true, pVal);
}

HRESULT ULModelPropertyCollection::get_MustBeOn(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"MustBeOn"});
  *pVal = 0;
  return ProxyCall<ULModelPropertyCollection>([&] { *pVal = m_spProxy->GetMustBeOn(); });
}

HRESULT ULModelPropertyCollection::get_MustBeOff(LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"MustBeOff"});
  *pVal = 0;
  return ProxyCall<ULModelPropertyCollection>([&] { *pVal = m_spProxy->GetMustBeOff(); });
}

HRESULT ULModelPropertyCollection::HasProperty(VARIANT ClassId, VARIANT MustBeOn, VARIANT MustBeOff,
                                               VARIANT_BOOL* ppVal) {
  using T = ULModelPropertyCollection;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"HasProperty"});
  *ppVal = VARIANT_FALSE;
  std::string text;
  HRESULT hr = ClassText<T>(ClassId, false, text);
  if (FAILED(hr)) return hr;
  PtUCClassId classId;
  // ResolveClass has already filed an error when it fails, so that error has to be cleared below
  // before success is answered.
  if (FAILED(ResolveClass<T>(m_spProxy.get(), text, classId))) {
    // A class that does not resolve is simply not there.
    ClearErrorInfo(1);
    return S_OK;
  }
  // An omitted mask defaults to the collection's own and not to 0, so the question is by default
  // asked within this collection's filter. A given argument replaces its mask completely.
  LONG on = 0, off = 0;
  hr = ProxyCall<T>([&] {
    on = m_spProxy->GetMustBeOn();
    off = m_spProxy->GetMustBeOff();
  });
  if (FAILED(hr)) return hr;
  hr = OptionalLong<T>(MustBeOn, "MustBeOn", on, on);
  if (FAILED(hr)) return hr;
  hr = OptionalLong<T>(MustBeOff, "MustBeOff", off, off);
  if (FAILED(hr)) return hr;
  hr = ProxyCall<T>(
      [&] { *ppVal = m_spProxy->HasProperty(classId, on, off) ? VARIANT_TRUE : VARIANT_FALSE; });
  if (FAILED(hr)) return hr;
  // The provider may note a problem without throwing, in which case the answer stored above must
  // not pass as a success.
  return RecordCheck<T>();
}

HRESULT ULModelPropertyCollection::Add(VARIANT ClassId, IULModelProperty** ppVal) {
  using T = ULModelPropertyCollection;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Add"});
  *ppVal = nullptr;
  PtUCClassId classId;
  HRESULT hr = ReadClass(ClassId, true, classId);
  if (FAILED(hr)) return hr;
  hr = ProxyCall<T>([&] { m_spProxy->IsValidClass(classId, 0); });
  if (FAILED(hr)) return hr;
  return MakeProperty(classId, ppVal);
}

HRESULT ULModelPropertyCollection::Remove(VARIANT ClassId, VARIANT_BOOL* ppVal) {
  using T = ULModelPropertyCollection;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Remove"});
  *ppVal = VARIANT_FALSE;
  PtUCClassId classId;
  pm::com::ComPtr<IUnknown> object;
  // Accepts a property object or a class text. An omitted argument and an empty object variable
  // both go to ReadClass, which reports the error.
  if (!IsMissing(ClassId) && VariantToUnknown(ClassId, object) && object) {
    pm::com::ComPtr<IULModelProperty> property;
    if (FAILED(object->QueryInterface(IID_IULModelProperty, property.put_void())) || !property)
      return ReportError(ULMEC_E_POINTERARG, 0, {"Class"});
    // The class id is read through the interface as text and parsed back. Only the class counts:
    // the property is removed from this collection's object, whichever object the argument came
    // from.
    pm::com::Bstr text;
    HRESULT hr = property->get_ClassId(text.put());
    if (FAILED(hr)) return hr;
    PtUCObjectId id;
    if (FAILED(ObjectIdFromText(text.get(), id)))
      return ReportError(ULMEC_E_INVALIDARG, 0, {"Class"});
    classId = id;
  } else {
    HRESULT hr = ReadClass(ClassId, true, classId);
    if (FAILED(hr)) return hr;
  }
  return ProxyCall<T>(
      [&] { *ppVal = m_spProxy->RemoveProperty(classId) ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT ULModelPropertyCollection::RetrieveProperties(SAFEARRAY** ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Properties"});
  bool done = false;
  HRESULT hr =
      ProxyCall<ULModelPropertyCollection>([&] { done = m_spProxy->RetrieveProperties(ppVal); });
  if (FAILED(hr)) return hr;
  // S_FALSE is a success code, so a client that tests only for failure does not notice that the
  // provider answered false.
  return done ? S_OK : S_FALSE;
}

HRESULT ULModelPropertyCollection::PopulateProperties(SAFEARRAY** ppVal) {
  // Here the array is input, so both the pointer and the array behind it have to be there, whereas
  // RetrieveProperties needs only the pointer.
  if (!ppVal || !*ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Properties"});
  bool done = false;
  HRESULT hr =
      ProxyCall<ULModelPropertyCollection>([&] { done = m_spProxy->PopulateProperties(*ppVal); });
  if (FAILED(hr)) return hr;
  return done ? S_OK : S_FALSE;
}

// --- ULModelProperty ------------------------------------------------------------------------

HRESULT ULModelProperty::get_ClassName(BSTR* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"ClassName"});
  *ppVal = nullptr;
  std::string text;
  HRESULT hr = ProxyCall<ULModelProperty>([&] { text = m_spProxy->GetClassName(); });
  return FAILED(hr) ? hr : TextOut<ULModelProperty>(text, ppVal);
}

HRESULT ULModelProperty::get_ClassId(BSTR* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"ClassId"});
  *ppVal = nullptr;
  PtUCClassId id;
  HRESULT hr = ProxyCall<ULModelProperty>([&] { id = m_spProxy->GetClassId(); });
  return FAILED(hr) ? hr : IdOut<ULModelProperty>(id, ppVal);
}

HRESULT ULModelProperty::get_Count(LONG* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Count"});
  *ppVal = 0;
  return ProxyCall<ULModelProperty>([&] { *ppVal = m_spProxy->GetCount(); });
}

HRESULT ULModelProperty::get_Flags(LONG* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Flags"});
  *ppVal = 0;
  return ProxyCall<ULModelProperty>([&] { *ppVal = m_spProxy->GetFlags(); });
}

HRESULT ULModelProperty::get_PropertyValues(IULPropertyValueCollection** ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"PropertyValues"});
  *ppVal = nullptr;
  PtUCObjectId objectId;
  PtUCClassId classId;
  // The two ids are all that the value collection's context needs; the values themselves are not
  // read here.
  HRESULT hr = ProxyCall<ULModelProperty>([&] {
    objectId = m_spProxy->GetObjectId();
    classId = m_spProxy->GetClassId();
  });
  if (FAILED(hr)) return hr;
  const IModelPropertyValueCollectionProxy::CModelPropertyValueCollectionProxyConstructorContext
      item(objectId, classId);
  return MakeChild<ULModelProperty, ULPropertyValueCollection>(m_spProxy.get(), item, ppVal,
                                                               "PropertyValues");
}

// Asks the provider anew at each call, so a removal or rollback since the last one is noticed. The
// object id is fetched only when the message needs it.
HRESULT ULModelProperty::ObjectGone() {
  bool valid = false;
  PtUCObjectId objectId;
  HRESULT hr = ProxyCall<ULModelProperty>([&] {
    valid = m_spProxy->IsValid();
    if (!valid) objectId = m_spProxy->GetObjectId();
  });
  if (FAILED(hr)) return hr;
  return valid ? S_OK : ReportError(ULMEC_E_MOC_ID, 0, {IdText(objectId)});
}

HRESULT ULModelProperty::get_Value(VARIANT ValueId, VARIANT ValueType, VARIANT* ppVal) {
  using T = ULModelProperty;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Value"});
  // Makes the result a valid empty VARIANT before anything can fail. VariantInit is right for an
  // out parameter, as clearing would try to free whatever the memory happens to hold.
  VariantInit(ppVal);
  LONG type = kValueTypeDefault;
  // Comes before the arguments are read, so a missing object is reported even if ValueType is
  // wrong too.
  HRESULT hr = ObjectGone();
  if (FAILED(hr)) return hr;
  hr = ReadValueType<T>(ValueType, type);
  if (FAILED(hr)) return hr;
  // An omitted ValueId reaches the provider as a default Variant, not as the marker that
  // Automation uses for missing arguments.
  pm::com::Variant id;
  if (!IsMissing(ValueId)) id = pm::com::Variant(ValueId);
  hr = ProxyCall<T>([&] { m_spProxy->GetValue(type, id, ppVal); });
  if (FAILED(hr)) return hr;
  // GetValue can note an error in the record and still return normally; without this check the
  // caller would take that for a success.
  return RecordCheck<T>();
}

// Runs the same steps as get_Value. The new value goes to the provider unconverted, together with
// the requested type.
HRESULT ULModelProperty::put_Value(VARIANT ValueId, VARIANT ValueType, VARIANT value) {
  using T = ULModelProperty;
  LONG type = kValueTypeDefault;
  HRESULT hr = ObjectGone();
  if (FAILED(hr)) return hr;
  hr = ReadValueType<T>(ValueType, type);
  if (FAILED(hr)) return hr;
  pm::com::Variant id;
  if (!IsMissing(ValueId)) id = pm::com::Variant(ValueId);
  hr = ProxyCall<T>([&] { m_spProxy->SetValue(type, id, value); });
  if (FAILED(hr)) return hr;
  return RecordCheck<T>();
}

HRESULT ULModelProperty::get_DataType(VARIANT ValueId, LONG* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"DataType"});
  *pVal = 0;
  pm::com::Variant id;
  if (!IsMissing(ValueId)) id = pm::com::Variant(ValueId);
  // No ObjectGone check comes first here, so what happens for a removed object is up to the
  // provider.
  return ProxyCall<ULModelProperty>([&] { *pVal = m_spProxy->GetDataType(id); });
}

HRESULT ULModelProperty::FormatAsString(BSTR* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"FormatAsString"});
  *pVal = nullptr;
  std::string text;
  HRESULT hr = ObjectGone();
  if (FAILED(hr)) return hr;
  hr = ProxyCall<ULModelProperty>([&] { text = m_spProxy->FormatAsString(); });
  if (FAILED(hr)) return hr;
  hr = TextOut<ULModelProperty>(text, pVal);
  if (FAILED(hr)) return hr;
  return RecordCheck<ULModelProperty>();
}

HRESULT ULModelProperty::RemoveValue(VARIANT ValueId, VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"RemoveValue"});
  *pVal = VARIANT_FALSE;
  // With the object ruled out as the cause, VARIANT_FALSE below can only be the provider's answer
  // about the value.
  if (HRESULT gone = ObjectGone(); FAILED(gone)) return gone;
  pm::com::Variant id;
  if (!IsMissing(ValueId)) id = pm::com::Variant(ValueId);
  return ProxyCall<ULModelProperty>(
      [&] { *pVal = m_spProxy->RemoveValue(id) ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT ULModelProperty::RemoveAllValues(VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"RemoveAllValues"});
  *pVal = VARIANT_FALSE;
  if (HRESULT gone = ObjectGone(); FAILED(gone)) return gone;
  return ProxyCall<ULModelProperty>(
      [&] { *pVal = m_spProxy->RemoveAllValues() ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT ULModelProperty::IsValid(VARIANT_BOOL* pVal) {
  if (!pVal) return ReportError(ULMEC_E_POINTER, 0, {"IsValid"});
  *pVal = VARIANT_FALSE;
  HRESULT hr = ProxyCall<ULModelProperty>(
      [&] { *pVal = m_spProxy->IsValid() ? VARIANT_TRUE : VARIANT_FALSE; });
  if (FAILED(hr)) return hr;
  // In contrast to ULModelObject::IsValid, a problem noted in the error record makes this call
  // fail as well.
  return RecordCheck<ULModelProperty>();
}

// --- Values ---------------------------------------------------------------------------------

HRESULT ULPropertyValueCollection::get_Item(VARIANT ValueId, IULPropertyValue** ppVal) {
  using T = ULPropertyValueCollection;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Item"});
  *ppVal = nullptr;
  // Only an omitted id is refused here. The VARIANT is put into the context as it came, and
  // whether such a value exists is not tested.
  if (IsMissing(ValueId)) return ReportError(ULMEC_E_MISSINGARG, 0, {"ValueId"});
  PtUCObjectId objectId;
  PtUCClassId classId;
  HRESULT hr = ProxyCall<T>([&] {
    objectId = m_spProxy->GetObjectId();
    classId = m_spProxy->GetPropertyClassId();
  });
  if (FAILED(hr)) return hr;
  const IModelPropertyValueProxy::CModelPropertyValueProxyConstructorContext item(objectId, classId,
                                                                                  ValueId);
  return MakeChild<T, ULPropertyValue>(m_spProxy.get(), item, ppVal, "PropertyValue");
}

// ValueType selects the form in which the id is returned; when omitted, kValueTypeDefault is
// passed to the provider.
HRESULT ULPropertyValue::get_ValueId(VARIANT ValueType, VARIANT* ppVal) {
  using T = ULPropertyValue;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"ValueId"});
  VariantInit(ppVal);
  LONG type = kValueTypeDefault;
  HRESULT hr = ReadValueType<T>(ValueType, type);
  if (FAILED(hr)) return hr;
  return ProxyCall<T>([&] { m_spProxy->GetValueId(type, ppVal); });
}

HRESULT ULPropertyValue::get_PropertyClassId(BSTR* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"PropertyClassId"});
  *ppVal = nullptr;
  PtUCClassId id;
  HRESULT hr = ProxyCall<ULPropertyValue>([&] { id = m_spProxy->GetPropertyClassId(); });
  return FAILED(hr) ? hr : IdOut<ULPropertyValue>(id, ppVal);
}

HRESULT ULPropertyValue::get_PropertyClassName(BSTR* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"PropertyClassName"});
  *ppVal = nullptr;
  std::string text;
  HRESULT hr = ProxyCall<ULPropertyValue>([&] { text = m_spProxy->GetPropertyClassName(); });
  return FAILED(hr) ? hr : TextOut<ULPropertyValue>(text, ppVal);
}

HRESULT ULPropertyValue::get_Value(VARIANT ValueType, VARIANT* ppVal) {
  using T = ULPropertyValue;
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"Value"});
  VariantInit(ppVal);
  LONG type = kValueTypeDefault;
  HRESULT hr = ReadValueType<T>(ValueType, type);
  if (FAILED(hr)) return hr;
  // Unlike ULModelProperty::get_Value this takes no value id, since the provider was made for one
  // value, and it does not check first that the object exists. Problems show up as a failed call
  // or in the record read below.
  hr = ProxyCall<T>([&] { m_spProxy->GetValue(type, ppVal); });
  if (FAILED(hr)) return hr;
  return RecordCheck<T>();
}

HRESULT ULPropertyValue::get_ValueType(LONG* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"ValueType"});
  *ppVal = 0;
  return ProxyCall<ULPropertyValue>([&] { *ppVal = m_spProxy->GetValueType(); });
}

HRESULT ULPropertyValue::get_ValueIdType(LONG* ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"ValueIdType"});
  *ppVal = 0;
  return ProxyCall<ULPropertyValue>([&] { *ppVal = m_spProxy->GetValueIdType(); });
}

HRESULT ULPropertyValue::GetSupportedValueTypes(SAFEARRAY** ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"GetSupportedValueTypes"});
  *ppVal = nullptr;
  std::vector<long> types;
  HRESULT hr = ProxyCall<ULPropertyValue>([&] { types = m_spProxy->GetSupportedValueTypes(); });
  // If the provider lists no types, the caller gets S_OK and a null array, so a client has to test
  // the pointer before reading bounds.
  return FAILED(hr) ? hr : LongArray<ULPropertyValue>(types, ppVal);
}

HRESULT ULPropertyValue::GetSupportedValueIdTypes(SAFEARRAY** ppVal) {
  if (!ppVal) return ReportError(ULMEC_E_POINTER, 0, {"GetSupportedValueIdTypes"});
  *ppVal = nullptr;
  std::vector<long> types;
  HRESULT hr = ProxyCall<ULPropertyValue>([&] { types = m_spProxy->GetSupportedValueIdTypes(); });
  return FAILED(hr) ? hr : LongArray<ULPropertyValue>(types, ppVal);
}

}  // namespace Ulmec
