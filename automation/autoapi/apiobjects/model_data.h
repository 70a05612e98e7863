/*
 * Ties a chain of COM classes together, from a collection of model objects through one object, its
 * property collection and a single property down to that property's values. Each COM class holds
 * its provider in m_spProxy, which FinalConstruct fills before other members may be called, and
 * the provider of one level serves as parent when an object of another level is built. The
 * collection classes add a lazy vector, typed by an alias that names the provider, its iterator,
 * the element class and interface, and a small struct for reporting failed walks.
 */
#pragma once
// The COM objects of model data made from construction contexts: model
// objects, properties and values with their collections. A collection walks
// its provider lazily: each step of an enumeration makes a new element
// object. Every member asks the provider anew; no model data is kept here.
#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/lazy_collection.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"

namespace Ulmec {

// One model object, seen through its provider. The COM object can outlast what it stands for:
// after a removal or rollback it can still be called, and IsValid tells whether the model object
// exists.
class AUTOAPI_API ULModelObject : public ApiObject<ULModelObject, IULModelObject> {
 public:
  static constexpr const char* kComponentName = "Model Object Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ModelObject; }

  // Second construction step in the manner of ATL: it can answer an HRESULT, which a constructor
  // cannot.
  HRESULT FinalConstruct();

  HRESULT get_ClassName(BSTR*) override;
  HRESULT get_ObjectId(BSTR*) override;
  HRESULT get_Name(BSTR*) override;
  HRESULT get_ClassId(BSTR*) override;
  // Succeeds with a null object when there is no owner.
  HRESULT get_Context(IULModelObject**) override;
  HRESULT get_Flags(LONG*) override;
  HRESULT get_Properties(IULModelPropertyCollection**) override;
  // Takes class ids, then the MustBeOn and MustBeOff masks. get_Properties is this call with the
  // three inputs omitted.
  HRESULT CollectProperties(VARIANT, VARIANT, VARIANT, IULModelPropertyCollection**) override;
  HRESULT IsInstanceOf(VARIANT, VARIANT_BOOL*) override;
  HRESULT IsValid(VARIANT_BOOL*) override;

  static const pm::com::DispatchTable<ULModelObject>& DispatchMembers();
  // The pointer is lent, not handed over: m_spProxy goes on holding the provider.
  UlmecProxy::IModelObjectProxy* Provider() const { return m_spProxy.get(); }

 private:
  UlmecProxy::ProxyPtr<UlmecProxy::IModelObjectProxy> m_spProxy;
  // Provider of the collection this object was made from. get_Context needs it because a model
  // object is built with a collection provider as its parent, not with another object's provider.
  UlmecProxy::ProxyPtr<UlmecProxy::IModelObjectCollectionProxy> m_spCollection;
};

// Failures of a model object walk.
struct ModelObjectsIterator : CComCoClass<ModelObjectsIterator> {
  static constexpr const char* kComponentName = "Model Objects Iterator ";
  static constexpr const char* kErrorSource = "";
};

using CModelObjectVector =
    CLazyVector<UlmecProxy::IModelObjectCollectionProxy, UlmecProxy::IModelObjectIteratorProxy,
                ULModelObject, IULModelObject, ModelObjectsIterator>;

// Describes a selection, not a stored list: root, depth, class ids and flag masks are read from
// the provider. Collect and an index-free Item make a new collection and leave this one as it is.
class AUTOAPI_API ULModelObjectCollection
    : public ApiObject<ULModelObjectCollection, IULModelObjectCollection> {
 public:
  static constexpr const char* kComponentName = "Model Objects Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ModelObjects; }

  HRESULT FinalConstruct();

  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;
  // The first argument is an object, an id text or a name, not a position. The second, a class, is
  // read only for a name.
  HRESULT get_Item(VARIANT, VARIANT, IULModelObject**) override;
  HRESULT get_Root(IULModelObject**) override;
  HRESULT get_ClassIds(SAFEARRAY**) override;
  HRESULT get_ClassNames(SAFEARRAY**) override;
  HRESULT get_Depth(LONG*) override;
  HRESULT get_MustBeOn(LONG*) override;
  HRESULT get_MustBeOff(LONG*) override;
  // The inputs are, in order, root, class ids, depth, MustBeOn and MustBeOff.
  HRESULT Collect(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, IULModelObjectCollection**) override;
  HRESULT Add(VARIANT, VARIANT, IULModelObject**) override;
  HRESULT Remove(VARIANT, VARIANT_BOOL*) override;

  static const pm::com::DispatchTable<ULModelObjectCollection>& DispatchMembers();

 private:
  // A new model object for id with this collection's provider as parent.
  HRESULT MakeObject(const PtUCObjectId& id, IULModelObject** out);

  // Usable only once FinalConstruct has bound it to m_spProxy. The text is the same element name
  // that MakeObject gives when a creation fails.
  CModelObjectVector m_coll{"ModelObject"};
  UlmecProxy::ProxyPtr<UlmecProxy::IModelObjectCollectionProxy> m_spProxy;
};

// One value of one property. Its address is the triple of object id, property class id and value
// id that the value collection's get_Item packs into the construction context.
class AUTOAPI_API ULPropertyValue : public ApiObject<ULPropertyValue, IULPropertyValue> {
 public:
  static constexpr const char* kComponentName = "Value Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_PropertyValue; }

  HRESULT FinalConstruct();

  // The input is the wanted value type, not an id; when omitted it stands for the value's own
  // type.
  HRESULT get_ValueId(VARIANT, VARIANT*) override;
  HRESULT get_PropertyClassId(BSTR*) override;
  HRESULT get_PropertyClassName(BSTR*) override;
  HRESULT get_Value(VARIANT, VARIANT*) override;
  HRESULT get_ValueType(LONG*) override;
  HRESULT get_ValueIdType(LONG*) override;
  HRESULT GetSupportedValueTypes(SAFEARRAY**) override;
  HRESULT GetSupportedValueIdTypes(SAFEARRAY**) override;

  static const pm::com::DispatchTable<ULPropertyValue>& DispatchMembers();
  UlmecProxy::IModelPropertyValueProxy* Provider() const { return m_spProxy.get(); }

 private:
  UlmecProxy::ProxyPtr<UlmecProxy::IModelPropertyValueProxy> m_spProxy;
};

// Holds no data. It is the reporter type that the vector alias below names, so that failed walks
// over values appear under their own component name.
struct ModelPropertyValuesIterator : CComCoClass<ModelPropertyValuesIterator> {
  static constexpr const char* kComponentName = "Model Property Values Iterator ";
  static constexpr const char* kErrorSource = "";
};

using CPropertyValueVector =
    CLazyVector<UlmecProxy::IModelPropertyValueCollectionProxy,
                UlmecProxy::IModelPropertyValueIteratorProxy, ULPropertyValue, IULPropertyValue,
                ModelPropertyValuesIterator>;

// Offers lookup, count and enumeration. Changing or removing values goes through ULModelProperty.
class AUTOAPI_API ULPropertyValueCollection
    : public ApiObject<ULPropertyValueCollection, IULPropertyValueCollection> {
 public:
  static constexpr const char* kComponentName = "Property Values Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_PropertyValues; }

  HRESULT FinalConstruct();

  HRESULT get_Item(VARIANT, IULPropertyValue**) override;
  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;

  static const pm::com::DispatchTable<ULPropertyValueCollection>& DispatchMembers();

 private:
  CPropertyValueVector m_coll{"PropertyValue"};
  UlmecProxy::ProxyPtr<UlmecProxy::IModelPropertyValueCollectionProxy> m_spProxy;
};

// get_Value, put_Value, FormatAsString and the two removals ask ObjectGone first; the other
// members go straight to the provider.
class AUTOAPI_API ULModelProperty : public ApiObject<ULModelProperty, IULModelProperty> {
 public:
  static constexpr const char* kComponentName = "Model Property Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ModelProperty; }

  HRESULT FinalConstruct();

  HRESULT get_ClassName(BSTR*) override;
  HRESULT get_ClassId(BSTR*) override;
  HRESULT get_Count(LONG*) override;
  HRESULT get_Flags(LONG*) override;
  HRESULT get_PropertyValues(IULPropertyValueCollection**) override;
  // Value id first, then value type, both optional. The provider takes the same two in the
  // opposite order.
  HRESULT get_Value(VARIANT, VARIANT, VARIANT*) override;
  HRESULT put_Value(VARIANT, VARIANT, VARIANT) override;
  HRESULT get_DataType(VARIANT, LONG*) override;
  HRESULT FormatAsString(BSTR*) override;
  HRESULT RemoveValue(VARIANT, VARIANT_BOOL*) override;
  HRESULT RemoveAllValues(VARIANT_BOOL*) override;
  HRESULT IsValid(VARIANT_BOOL*) override;

  static const pm::com::DispatchTable<ULModelProperty>& DispatchMembers();
  UlmecProxy::IModelPropertyProxy* Provider() const { return m_spProxy.get(); }

 private:
  // S_OK while the property's object exists; otherwise the error that the
  // object is gone (removed, or dropped by a rollback).
  HRESULT ObjectGone();
  UlmecProxy::ProxyPtr<UlmecProxy::IModelPropertyProxy> m_spProxy;
};

// Reporter type for failed walks over properties, the counterpart of ModelPropertyValuesIterator.
struct ModelPropertiesIterator : CComCoClass<ModelPropertiesIterator> {
  static constexpr const char* kComponentName = "Model Properties Iterator ";
  static constexpr const char* kErrorSource = "";
};

using CModelPropertyVector =
    CLazyVector<UlmecProxy::IModelPropertyCollectionProxy, UlmecProxy::IModelPropertyIteratorProxy,
                ULModelProperty, IULModelProperty, ModelPropertiesIterator>;

// The properties of one object, narrowed by the class list and flag masks held in the provider.
class AUTOAPI_API ULModelPropertyCollection
    : public ApiObject<ULModelPropertyCollection, IULModelPropertyCollection,
                       _IULModelPropertyCollectionEx> {
 public:
  static constexpr const char* kComponentName = "Model Properties Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ModelProperties; }

  HRESULT FinalConstruct();

  HRESULT get_Item(VARIANT, IULModelProperty**) override;
  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;
  HRESULT get_ClassIds(SAFEARRAY**) override;
  HRESULT get_ClassNames(SAFEARRAY**) override;
  HRESULT get_MustBeOn(LONG*) override;
  HRESULT get_MustBeOff(LONG*) override;
  HRESULT HasProperty(VARIANT, VARIANT, VARIANT, VARIANT_BOOL*) override;
  HRESULT Add(VARIANT, IULModelProperty**) override;
  HRESULT Remove(VARIANT, VARIANT_BOOL*) override;
  // This and PopulateProperties answer S_FALSE, a success code, when the provider reports false.
  HRESULT RetrieveProperties(SAFEARRAY**) override;
  HRESULT PopulateProperties(SAFEARRAY**) override;

  static const pm::com::DispatchTable<ULModelPropertyCollection>& DispatchMembers();

 private:
  // The property class argument (omitted: ULMEC_E_MISSINGARG "Class").
  HRESULT ReadClass(const VARIANT& v, bool refuseEmpty, PtUCClassId& id);
  // Builds the property object for a class id with this collection's provider as parent. It does
  // not check the class; that is left to the callers.
  HRESULT MakeProperty(const PtUCClassId& classId, IULModelProperty** out);

  CModelPropertyVector m_coll{"ModelProperty"};
  UlmecProxy::ProxyPtr<UlmecProxy::IModelPropertyCollectionProxy> m_spProxy;
  // Provider of the object that owns these properties. get_Item reads the class name from it for
  // its refusal message.
  UlmecProxy::ProxyPtr<UlmecProxy::IModelObjectProxy> m_spObject;
};

}  // namespace Ulmec
