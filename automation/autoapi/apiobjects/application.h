/*
 * Declares two automation classes that share one pattern: a provider proxy obtained in
 * FinalConstruct, getters that forward to it, and a static member table for calls by name. The
 * application hands out the environment object, which obtains a proxy of its own.
 */
#pragma once
// The root object a script creates first ("Quorba.Ulmec"): the product's
// name and versions and the top-level collections, each a new object on
// every read; and the run-time environment's property bags.
#include "autoapi_export.h"
#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/apiobjects/ulmec_interfaces.h"

namespace Ulmec {

class AUTOAPI_API ULApplication : public ApiObject<ULApplication, IULApplication> {
 public:
  static constexpr const char* kComponentName = "Application Component ";
  static constexpr const char* kErrorSource = "Quorba.Ulmec.4.1";
  static const CLSID& Clsid() { return CLSID_Application; }

  // Sets m_spProxy, so it must have succeeded before the getters run.
  HRESULT FinalConstruct();

  HRESULT get_Name(BSTR* pVal) override;
  HRESULT get_Version(BSTR* pVal) override;
  HRESULT get_ApiVersion(BSTR* pVal) override;
  HRESULT get_ApplicationEnvironment(IULApplicationEnvironment** pVal) override;
  HRESULT get_ApplicationServices(IULApplicationServiceCollection** pVal) override;
  HRESULT get_ModelDirectories(IULModelDirectoryCollection** pVal) override;
  HRESULT get_PersistenceUnits(IULPersistenceUnitCollection** pVal) override;
  HRESULT get_Sessions(IULSessionCollection** pVal) override;

  static const pm::com::DispatchTable<ULApplication>& DispatchMembers();

 private:
  // Defined in the .cpp file, so it can be instantiated only there.
  template <class Child, class I>
  HRESULT MakeChild(I** out, const char* member);
  // `which` selects the provider text: 0 name, 1 version, otherwise API version.
  HRESULT Text(BSTR* pVal, const char* member, int which);

  // Child contexts receive this as a raw pointer, without a change of owner.
  UlmecProxy::ProxyPtr<UlmecProxy::IApplicationProxy> m_spProxy;
};

class AUTOAPI_API ULApplicationEnvironment
    : public ApiObject<ULApplicationEnvironment, IULApplicationEnvironment> {
 public:
  static constexpr const char* kComponentName = "Application Environment Component ";
  static constexpr const char* kErrorSource = "";
  static const CLSID& ClassId() { return CLSID_ApplicationEnvironment; }

  HRESULT FinalConstruct();

  // Omitted arguments arrive as VARIANTs that IsMissing recognizes; Name counts only when Category
  // is given.
  HRESULT get_PropertyBag(VARIANT Category, VARIANT Name, VARIANT AsString,
                          IULPropertyBag** pVal) override;

  static const pm::com::DispatchTable<ULApplicationEnvironment>& DispatchMembers();

 private:
  UlmecProxy::ProxyPtr<UlmecProxy::IApplicationEnvironmentProxy> m_spProxy;
};

}  // namespace Ulmec
