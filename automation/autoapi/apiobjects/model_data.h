#pragma once
// The COM objects of model data made from construction contexts: model
// objects, properties and values with their collections. A collection walks
// its provider lazily: each step of an enumeration makes a new element
// object. Beyond creation, binding, Count and the enumeration, the members
// (lookups, names, ids, values) answer E_NOTIMPL here.
#include "automation/autoapi/apiobjects/lazy_collection.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "autoapi_export.h"

namespace Ulmec {

class AUTOAPI_API ULModelObject : public ApiObject<ULModelObject, IULModelObject> {
 public:
  static constexpr const char* kComponentName = "Model Object Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ModelObject; }

  HRESULT FinalConstruct();

  HRESULT get_ClassName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_ObjectId(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_ClassId(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_Context(IULModelObject**) override { return E_NOTIMPL; }
  HRESULT get_Flags(LONG*) override { return E_NOTIMPL; }
  HRESULT get_Properties(IULModelPropertyCollection**) override { return E_NOTIMPL; }
  HRESULT CollectProperties(VARIANT, VARIANT, VARIANT, IULModelPropertyCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT IsInstanceOf(VARIANT, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT IsValid(VARIANT_BOOL*) override { return E_NOTIMPL; }

  static const pm::com::DispatchTable<ULModelObject>& DispatchMembers();
  UlmecProxy::IModelObjectProxy* Provider() const { return m_spProxy.get(); }

 private:
  UlmecProxy::ProxyPtr<UlmecProxy::IModelObjectProxy> m_spProxy;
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

class AUTOAPI_API ULModelObjectCollection
    : public ApiObject<ULModelObjectCollection, IULModelObjectCollection> {
 public:
  static constexpr const char* kComponentName = "Model Objects Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ModelObjects; }

  HRESULT FinalConstruct();

  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;
  HRESULT get_Item(VARIANT, VARIANT, IULModelObject**) override { return E_NOTIMPL; }
  HRESULT get_Root(IULModelObject**) override { return E_NOTIMPL; }
  HRESULT get_ClassIds(SAFEARRAY**) override { return E_NOTIMPL; }
  HRESULT get_ClassNames(SAFEARRAY**) override { return E_NOTIMPL; }
  HRESULT get_Depth(LONG*) override { return E_NOTIMPL; }
  HRESULT get_MustBeOn(LONG*) override { return E_NOTIMPL; }
  HRESULT get_MustBeOff(LONG*) override { return E_NOTIMPL; }
  HRESULT Collect(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT,
                  IULModelObjectCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT Add(VARIANT, VARIANT, IULModelObject**) override { return E_NOTIMPL; }
  HRESULT Remove(VARIANT, VARIANT_BOOL*) override { return E_NOTIMPL; }

  static const pm::com::DispatchTable<ULModelObjectCollection>& DispatchMembers();

 private:
  CModelObjectVector m_coll{"ModelObject"};
  UlmecProxy::ProxyPtr<UlmecProxy::IModelObjectCollectionProxy> m_spProxy;
};

class AUTOAPI_API ULPropertyValue : public ApiObject<ULPropertyValue, IULPropertyValue> {
 public:
  static constexpr const char* kComponentName = "Value Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_PropertyValue; }

  HRESULT FinalConstruct();

  HRESULT get_ValueId(VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT get_PropertyClassId(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_PropertyClassName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_Value(VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT get_ValueType(LONG*) override { return E_NOTIMPL; }
  HRESULT get_ValueIdType(LONG*) override { return E_NOTIMPL; }
  HRESULT GetSupportedValueTypes(SAFEARRAY**) override { return E_NOTIMPL; }
  HRESULT GetSupportedValueIdTypes(SAFEARRAY**) override { return E_NOTIMPL; }

  static const pm::com::DispatchTable<ULPropertyValue>& DispatchMembers();
  UlmecProxy::IModelPropertyValueProxy* Provider() const { return m_spProxy.get(); }

 private:
  UlmecProxy::ProxyPtr<UlmecProxy::IModelPropertyValueProxy> m_spProxy;
};

struct ModelPropertyValuesIterator : CComCoClass<ModelPropertyValuesIterator> {
  static constexpr const char* kComponentName = "Model Property Values Iterator ";
  static constexpr const char* kErrorSource = "";
};

using CPropertyValueVector =
    CLazyVector<UlmecProxy::IModelPropertyValueCollectionProxy,
                UlmecProxy::IModelPropertyValueIteratorProxy, ULPropertyValue, IULPropertyValue,
                ModelPropertyValuesIterator>;

class AUTOAPI_API ULPropertyValueCollection
    : public ApiObject<ULPropertyValueCollection, IULPropertyValueCollection> {
 public:
  static constexpr const char* kComponentName = "Property Values Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_PropertyValues; }

  HRESULT FinalConstruct();

  HRESULT get_Item(VARIANT, IULPropertyValue**) override { return E_NOTIMPL; }
  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;

  static const pm::com::DispatchTable<ULPropertyValueCollection>& DispatchMembers();

 private:
  CPropertyValueVector m_coll{"PropertyValue"};
  UlmecProxy::ProxyPtr<UlmecProxy::IModelPropertyValueCollectionProxy> m_spProxy;
};

class AUTOAPI_API ULModelProperty : public ApiObject<ULModelProperty, IULModelProperty> {
 public:
  static constexpr const char* kComponentName = "Model Property Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ModelProperty; }

  HRESULT FinalConstruct();

  HRESULT get_ClassName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_ClassId(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_Count(LONG*) override { return E_NOTIMPL; }
  HRESULT get_Flags(LONG*) override { return E_NOTIMPL; }
  HRESULT get_PropertyValues(IULPropertyValueCollection**) override { return E_NOTIMPL; }
  HRESULT get_Value(VARIANT, VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT put_Value(VARIANT, VARIANT, VARIANT) override { return E_NOTIMPL; }
  HRESULT get_DataType(VARIANT, LONG*) override { return E_NOTIMPL; }
  HRESULT FormatAsString(BSTR*) override { return E_NOTIMPL; }
  HRESULT RemoveValue(VARIANT, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT RemoveAllValues(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT IsValid(VARIANT_BOOL*) override { return E_NOTIMPL; }

  static const pm::com::DispatchTable<ULModelProperty>& DispatchMembers();
  UlmecProxy::IModelPropertyProxy* Provider() const { return m_spProxy.get(); }

 private:
  UlmecProxy::ProxyPtr<UlmecProxy::IModelPropertyProxy> m_spProxy;
};

struct ModelPropertiesIterator : CComCoClass<ModelPropertiesIterator> {
  static constexpr const char* kComponentName = "Model Properties Iterator ";
  static constexpr const char* kErrorSource = "";
};

using CModelPropertyVector =
    CLazyVector<UlmecProxy::IModelPropertyCollectionProxy, UlmecProxy::IModelPropertyIteratorProxy,
                ULModelProperty, IULModelProperty, ModelPropertiesIterator>;

class AUTOAPI_API ULModelPropertyCollection
    : public ApiObject<ULModelPropertyCollection, IULModelPropertyCollection,
                       _IULModelPropertyCollectionEx> {
 public:
  static constexpr const char* kComponentName = "Model Properties Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ModelProperties; }

  HRESULT FinalConstruct();

  HRESULT get_Item(VARIANT, IULModelProperty**) override { return E_NOTIMPL; }
  HRESULT get_Count(LONG* pVal) override;
  HRESULT get__NewEnum(IUnknown** ppVal) override;
  HRESULT get_ClassIds(SAFEARRAY**) override { return E_NOTIMPL; }
  HRESULT get_ClassNames(SAFEARRAY**) override { return E_NOTIMPL; }
  HRESULT get_MustBeOn(LONG*) override { return E_NOTIMPL; }
  HRESULT get_MustBeOff(LONG*) override { return E_NOTIMPL; }
  HRESULT HasProperty(VARIANT, VARIANT, VARIANT, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT Add(VARIANT, IULModelProperty**) override { return E_NOTIMPL; }
  HRESULT Remove(VARIANT, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT RetrieveProperties(SAFEARRAY**) override { return E_NOTIMPL; }
  HRESULT PopulateProperties(SAFEARRAY**) override { return E_NOTIMPL; }

  static const pm::com::DispatchTable<ULModelPropertyCollection>& DispatchMembers();

 private:
  CModelPropertyVector m_coll{"ModelProperty"};
  UlmecProxy::ProxyPtr<UlmecProxy::IModelPropertyCollectionProxy> m_spProxy;
  UlmecProxy::ProxyPtr<UlmecProxy::IModelObjectProxy> m_spObject;
};

}  // namespace Ulmec
