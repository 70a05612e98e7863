#pragma once
// The COM objects of model data made from construction contexts: the model
// object collection, which walks its provider lazily (each step of an
// enumeration makes a new model object), and the model object. Their
// lookups, identities and properties beyond creation, Count and the
// enumeration answer E_NOTIMPL here.
#include "automation/autoapi/apiobjects/lazy_collection.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"
#include "autoapi_export.h"

namespace Ulmec {

class AUTOAPI_API ULModelObject : public ApiObject<ULModelObject, IULModelObject> {
 public:
  static constexpr const char* kComponentName = "Model Object Component ";
  static constexpr const char* kErrorSource = "";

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

}  // namespace Ulmec
