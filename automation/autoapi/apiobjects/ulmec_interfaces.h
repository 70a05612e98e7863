#pragma once
// The COM interfaces of the automation API that its property bags, model
// directories and collections implement, in their slot order.
// Header-only: COM clients of the server use these without linking it.
#include "automation/autoapi/apiobjects/ulmec_ids.h"
#include "platform/com/dispatch.h"
#include "platform/com/enumvariant.h"

namespace Ulmec {

struct IULPropertyBag : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULPropertyBag; }
  virtual HRESULT get_Count(LONG* pVal) = 0;
  virtual HRESULT get_Value(VARIANT Property, VARIANT* pVal) = 0;
  virtual HRESULT put_Value(VARIANT Property, VARIANT newVal) = 0;
  virtual HRESULT get_Name(LONG PropertyIdx, BSTR* pVal) = 0;
  virtual HRESULT ClearAll() = 0;
  virtual HRESULT Add(BSTR Name, VARIANT Value, VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULPropertyBag() = default;
};

// Items that a collection recognises again when a client hands them back;
// plain results, no HRESULT.
struct _IULCollectionBridge : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID__IULCollectionBridge; }
  // 1 when the item's provider reports a nonzero registration id, else 0.
  virtual LONG IsMember() = 0;
  // 0: not registered; equal ids: the same member.
  virtual ULONG_PTR GetRegistrationId() = 0;

 protected:
  ~_IULCollectionBridge() = default;
};

struct IULModelDirectoryUnit;

struct IULModelDirectory : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULModelDirectory; }
  virtual HRESULT get_Name(BSTR* pVal) = 0;
  virtual HRESULT get_Locator(BSTR* pVal) = 0;
  virtual HRESULT get_Type(LONG* pVal) = 0;
  virtual HRESULT get_Flags(LONG* pVal) = 0;
  virtual HRESULT get_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag** pVal) = 0;
  virtual HRESULT put_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag* newVal) = 0;
  virtual HRESULT LocateDirectory(BSTR Locator, VARIANT Filter, IULModelDirectory** pVal) = 0;
  virtual HRESULT LocateDirectoryNext(IULModelDirectory** pVal) = 0;
  virtual HRESULT LocateDirectoryUnit(BSTR Locator, VARIANT Filter,
                                      IULModelDirectoryUnit** pVal) = 0;
  virtual HRESULT LocateDirectoryUnitNext(IULModelDirectoryUnit** pVal) = 0;
  virtual HRESULT CopyDirectory(BSTR Source, BSTR Destination, VARIANT Disposition,
                                VARIANT Overwrite, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT CopyDirectoryUnit(BSTR Source, BSTR Destination, VARIANT Disposition,
                                    VARIANT Overwrite, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT MoveDirectory(BSTR Source, BSTR Destination, VARIANT Disposition,
                                VARIANT Overwrite, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT MoveDirectoryUnit(BSTR Source, BSTR Destination, VARIANT Disposition,
                                    VARIANT Overwrite, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT CreateDirectory(BSTR Name, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT DeleteDirectory(BSTR Locator, VARIANT Force, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT DeleteDirectoryUnit(BSTR Locator, VARIANT Force, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT DirectoryExists(BSTR Locator, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT DirectoryUnitExists(BSTR Locator, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT IsOfType(IULModelDirectory* Directory, VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULModelDirectory() = default;
};

struct IULModelDirectoryUnit : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULModelDirectoryUnit; }
  virtual HRESULT get_Name(BSTR* pVal) = 0;
  virtual HRESULT get_Locator(BSTR* pVal) = 0;
  virtual HRESULT get_Type(LONG* pVal) = 0;
  virtual HRESULT get_Flags(LONG* pVal) = 0;
  virtual HRESULT get_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag** pVal) = 0;
  virtual HRESULT put_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag* newVal) = 0;
  virtual HRESULT IsOfType(IULModelDirectory* Directory, VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULModelDirectoryUnit() = default;
};

struct IULModelDirectoryCollection : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULModelDirectoryCollection; }
  virtual HRESULT get_Item(LONG Index, IULModelDirectory** ppVal) = 0;
  virtual HRESULT get_Count(LONG* pVal) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppVal) = 0;
  virtual HRESULT Add(BSTR Locator, VARIANT Disposition, IULModelDirectory** pVal) = 0;
  virtual HRESULT Remove(VARIANT Selector, VARIANT Disconnect, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT Clear(VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULModelDirectoryCollection() = default;
};

struct IULPersistenceUnit : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULPersistenceUnit; }
  virtual HRESULT get_Name(BSTR* pVal) = 0;
  virtual HRESULT get_ObjectId(BSTR* pVal) = 0;
  virtual HRESULT get_DirtyBit(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT put_DirtyBit(VARIANT_BOOL newVal) = 0;
  virtual HRESULT get_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag** pVal) = 0;
  virtual HRESULT put_PropertyBag(VARIANT List, VARIANT AsString, IULPropertyBag* newVal) = 0;
  virtual HRESULT Save(VARIANT Locator, VARIANT Disposition, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT HasSession(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT IsValid(VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULPersistenceUnit() = default;
};

struct IULPersistenceUnitCollection : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULPersistenceUnitCollection; }
  virtual HRESULT get_Item(VARIANT nIndex, IULPersistenceUnit** ppVal) = 0;
  virtual HRESULT get_Count(LONG* pVal) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppVal) = 0;
  virtual HRESULT Add(VARIANT Locator, VARIANT Disposition, IULPersistenceUnit** pVal) = 0;
  virtual HRESULT Remove(VARIANT Selector, VARIANT Save, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT Clear(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT Create(IULPropertyBag* PropertyBag, VARIANT ObjectId,
                         IULPersistenceUnit** pVal) = 0;

 protected:
  ~IULPersistenceUnitCollection() = default;
};

// What a session asks of the unit it is opened on: the unit's tag as
// object id text.
struct _IULSessionBridge : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID__IULSessionBridge; }
  virtual HRESULT GetPersistenceUnitTag(BSTR* pVal) = 0;

 protected:
  ~_IULSessionBridge() = default;
};

struct IULModelObjectCollection;

struct IULSession : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULSession; }
  virtual HRESULT get_Name(BSTR* ppVal) = 0;
  virtual HRESULT get_ModelObjects(IULModelObjectCollection** ppVal) = 0;
  virtual HRESULT get_PersistenceUnit(IULPersistenceUnit** ppVal) = 0;
  virtual HRESULT get_Level(LONG* ppVal) = 0;
  virtual HRESULT get_Flags(LONG* ppVal) = 0;
  virtual HRESULT Close(VARIANT_BOOL* ppVal) = 0;
  virtual HRESULT Open(IULPersistenceUnit* Unit, VARIANT Level, VARIANT Flags,
                       VARIANT_BOOL* ppVal) = 0;
  virtual HRESULT IsOpen(VARIANT_BOOL* ppVal) = 0;
  virtual HRESULT ChangeAccess(LONG Flags, VARIANT_BOOL* ppVal) = 0;
  virtual HRESULT BeginTransaction(VARIANT* ppVal) = 0;
  virtual HRESULT CommitTransaction(VARIANT TransactionId, VARIANT_BOOL* ppVal) = 0;
  virtual HRESULT RollbackTransaction(VARIANT TransactionId, VARIANT_BOOL* ppVal) = 0;
  virtual HRESULT IsValid(VARIANT_BOOL* ppVal) = 0;

 protected:
  ~IULSession() = default;
};

struct IULSessionTransactionErrors : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_IULSessionTransactionErrors; }
  virtual HRESULT Count(LONG* pVal) = 0;
  virtual HRESULT RetrieveErrors(SAFEARRAY** ppVal) = 0;
  virtual HRESULT Clear(VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULSessionTransactionErrors() = default;
};

struct IULSessionCollection : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULSessionCollection; }
  virtual HRESULT get_Item(LONG nIndex, IULSession** ppVal) = 0;
  virtual HRESULT get_Count(LONG* pVal) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppVal) = 0;
  virtual HRESULT Add(IULSession** pVal) = 0;
  virtual HRESULT Remove(VARIANT SessionId, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT Clear(VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULSessionCollection() = default;
};

struct IULModelPropertyCollection;

struct IULModelObject : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULModelObject; }
  virtual HRESULT get_ClassName(BSTR* ppVal) = 0;
  virtual HRESULT get_ObjectId(BSTR* ppVal) = 0;
  virtual HRESULT get_Name(BSTR* ppVal) = 0;
  virtual HRESULT get_ClassId(BSTR* ppVal) = 0;
  virtual HRESULT get_Context(IULModelObject** ppVal) = 0;
  virtual HRESULT get_Flags(LONG* ppVal) = 0;
  virtual HRESULT get_Properties(IULModelPropertyCollection** ppVal) = 0;
  virtual HRESULT CollectProperties(VARIANT ClassIds, VARIANT MustBeOn, VARIANT MustBeOff,
                                    IULModelPropertyCollection** ppVal) = 0;
  virtual HRESULT IsInstanceOf(VARIANT ClassId, VARIANT_BOOL* ppVal) = 0;
  virtual HRESULT IsValid(VARIANT_BOOL* ppVal) = 0;

 protected:
  ~IULModelObject() = default;
};

struct IULModelObjectCollection : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULModelObjectCollection; }
  virtual HRESULT get_Item(VARIANT nIndex, VARIANT Class, IULModelObject** ppVal) = 0;
  virtual HRESULT get_Count(LONG* pVal) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppVal) = 0;
  virtual HRESULT get_Root(IULModelObject** pVal) = 0;
  virtual HRESULT get_ClassIds(SAFEARRAY** pVal) = 0;
  virtual HRESULT get_ClassNames(SAFEARRAY** pVal) = 0;
  virtual HRESULT get_Depth(LONG* pVal) = 0;
  virtual HRESULT get_MustBeOn(LONG* pVal) = 0;
  virtual HRESULT get_MustBeOff(LONG* pVal) = 0;
  virtual HRESULT Collect(VARIANT Root, VARIANT ClassId, VARIANT Depth, VARIANT MustBeOn,
                          VARIANT MustBeOff, IULModelObjectCollection** pVal) = 0;
  virtual HRESULT Add(VARIANT Class, VARIANT ObjectId, IULModelObject** pVal) = 0;
  virtual HRESULT Remove(VARIANT Object, VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULModelObjectCollection() = default;
};

struct IULPropertyValue : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULPropertyValue; }
  virtual HRESULT get_ValueId(VARIANT ValueType, VARIANT* ppVal) = 0;
  virtual HRESULT get_PropertyClassId(BSTR* ppVal) = 0;
  virtual HRESULT get_PropertyClassName(BSTR* ppVal) = 0;
  virtual HRESULT get_Value(VARIANT ValueType, VARIANT* ppVal) = 0;
  virtual HRESULT get_ValueType(LONG* ppVal) = 0;
  virtual HRESULT get_ValueIdType(LONG* ppVal) = 0;
  virtual HRESULT GetSupportedValueTypes(SAFEARRAY** ppVal) = 0;
  virtual HRESULT GetSupportedValueIdTypes(SAFEARRAY** ppVal) = 0;

 protected:
  ~IULPropertyValue() = default;
};

struct IULPropertyValueCollection : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULPropertyValueCollection; }
  virtual HRESULT get_Item(VARIANT ValueId, IULPropertyValue** ppVal) = 0;
  virtual HRESULT get_Count(LONG* pVal) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppVal) = 0;

 protected:
  ~IULPropertyValueCollection() = default;
};

struct IULModelProperty : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULModelProperty; }
  virtual HRESULT get_ClassName(BSTR* ppVal) = 0;
  virtual HRESULT get_ClassId(BSTR* ppVal) = 0;
  virtual HRESULT get_Count(LONG* ppVal) = 0;
  virtual HRESULT get_Flags(LONG* ppVal) = 0;
  virtual HRESULT get_PropertyValues(IULPropertyValueCollection** ppVal) = 0;
  virtual HRESULT get_Value(VARIANT ValueId, VARIANT ValueType, VARIANT* ppVal) = 0;
  virtual HRESULT put_Value(VARIANT ValueId, VARIANT ValueType, VARIANT value) = 0;
  virtual HRESULT get_DataType(VARIANT ValueId, LONG* pVal) = 0;
  virtual HRESULT FormatAsString(BSTR* pVal) = 0;
  virtual HRESULT RemoveValue(VARIANT ValueId, VARIANT_BOOL* pVal) = 0;
  virtual HRESULT RemoveAllValues(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT IsValid(VARIANT_BOOL* pVal) = 0;

 protected:
  ~IULModelProperty() = default;
};

struct IULModelPropertyCollection : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULModelPropertyCollection; }
  virtual HRESULT get_Item(VARIANT Class, IULModelProperty** ppVal) = 0;
  virtual HRESULT get_Count(LONG* pVal) = 0;
  virtual HRESULT get__NewEnum(IUnknown** ppVal) = 0;
  virtual HRESULT get_ClassIds(SAFEARRAY** pVal) = 0;
  virtual HRESULT get_ClassNames(SAFEARRAY** pVal) = 0;
  virtual HRESULT get_MustBeOn(LONG* pVal) = 0;
  virtual HRESULT get_MustBeOff(LONG* pVal) = 0;
  virtual HRESULT HasProperty(VARIANT ClassId, VARIANT MustBeOn, VARIANT MustBeOff,
                              VARIANT_BOOL* ppVal) = 0;
  virtual HRESULT Add(VARIANT ClassId, IULModelProperty** ppVal) = 0;
  virtual HRESULT Remove(VARIANT ClassId, VARIANT_BOOL* ppVal) = 0;

 protected:
  ~IULModelPropertyCollection() = default;
};

struct _IULModelPropertyCollectionEx : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID__IULModelPropertyCollectionEx; }
  virtual HRESULT RetrieveProperties(SAFEARRAY** ppVal) = 0;
  virtual HRESULT PopulateProperties(SAFEARRAY** ppVal) = 0;

 protected:
  ~_IULModelPropertyCollectionEx() = default;
};

struct IULApplicationEnvironment : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULApplicationEnvironment; }
  virtual HRESULT get_PropertyBag(VARIANT Category, VARIANT Name, VARIANT AsString,
                                  IULPropertyBag** pVal) = 0;

 protected:
  ~IULApplicationEnvironment() = default;
};

// The application's services; no class implements it.
struct IULApplicationServiceCollection : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULApplicationServiceCollection; }

 protected:
  ~IULApplicationServiceCollection() = default;
};

struct IULApplication : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IULApplication; }
  virtual HRESULT get_Name(BSTR* pVal) = 0;
  virtual HRESULT get_Version(BSTR* pVal) = 0;
  virtual HRESULT get_ApiVersion(BSTR* pVal) = 0;
  virtual HRESULT get_ApplicationEnvironment(IULApplicationEnvironment** pVal) = 0;
  virtual HRESULT get_ApplicationServices(IULApplicationServiceCollection** pVal) = 0;
  virtual HRESULT get_ModelDirectories(IULModelDirectoryCollection** pVal) = 0;
  virtual HRESULT get_PersistenceUnits(IULPersistenceUnitCollection** pVal) = 0;
  virtual HRESULT get_Sessions(IULSessionCollection** pVal) = 0;

 protected:
  ~IULApplication() = default;
};

}  // namespace Ulmec
