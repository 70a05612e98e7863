#pragma once
// Type information: a module describes its type library once, as data (the
// library, its coclasses, interfaces, members with dispatch ids and
// parameters, enumerations and aliases, help strings), and this layer serves
// the description as ITypeLib and ITypeInfo, registers it under
// HKEY_CLASSES_ROOT\TypeLib and finds it again by library id.
//
// A server module carries its description through the exported entry
// PmGetTypeLibraryDescription (answering a pointer to a description that
// lives as long as the module); LoadTypeLib loads the module by path and
// keeps it loaded while the library is in use.
//
// Type references (HREFTYPE) are the positions of types in their library.
// Interfaces list no base type: their IUnknown and IDispatch slots are
// implied by their kind.
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform_com_export.h"

// {00020402-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeLib{0x00020402, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00020401-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Element types of type descriptions beside the VARIANT types.
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_CY = 6;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_UINT = 23;
inline constexpr VARTYPE VT_VOID = 24;
inline constexpr VARTYPE VT_HRESULT = 25;
inline constexpr VARTYPE VT_PTR = 26;
inline constexpr VARTYPE VT_SAFEARRAY = 27;
inline constexpr VARTYPE VT_USERDEFINED = 29;

enum TYPEKIND {
  TKIND_ENUM = 0,
  TKIND_RECORD,
  TKIND_MODULE,
  TKIND_INTERFACE,
  TKIND_DISPATCH,
  TKIND_COCLASS,
  TKIND_ALIAS,
  TKIND_UNION,
  TKIND_MAX
};
enum INVOKEKIND {
  INVOKE_FUNC = 1,
  INVOKE_PROPERTYGET = 2,
  INVOKE_PROPERTYPUT = 4,
  INVOKE_PROPERTYPUTREF = 8
};
enum FUNCKIND { FUNC_VIRTUAL = 0, FUNC_PUREVIRTUAL, FUNC_NONVIRTUAL, FUNC_STATIC, FUNC_DISPATCH };
enum CALLCONV { CC_FASTCALL = 0, CC_CDECL = 1, CC_STDCALL = 4 };
enum VARKIND { VAR_PERINSTANCE = 0, VAR_STATIC, VAR_CONST, VAR_DISPATCH };
enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32, SYS_MAC, SYS_WIN64 };

inline constexpr WORD TYPEFLAG_FAPPOBJECT = 0x1;
inline constexpr WORD TYPEFLAG_FCANCREATE = 0x2;
inline constexpr WORD TYPEFLAG_FLICENSED = 0x4;
inline constexpr WORD TYPEFLAG_FPREDECLID = 0x8;
inline constexpr WORD TYPEFLAG_FHIDDEN = 0x10;
inline constexpr WORD TYPEFLAG_FCONTROL = 0x20;
inline constexpr WORD TYPEFLAG_FDUAL = 0x40;
inline constexpr WORD TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr WORD TYPEFLAG_FRESTRICTED = 0x200;
inline constexpr WORD TYPEFLAG_FAGGREGATABLE = 0x400;
inline constexpr WORD TYPEFLAG_FREPLACEABLE = 0x800;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

inline constexpr int IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr int IMPLTYPEFLAG_FSOURCE = 0x2;
inline constexpr int IMPLTYPEFLAG_FRESTRICTED = 0x4;

inline constexpr USHORT PARAMFLAG_NONE = 0;
inline constexpr USHORT PARAMFLAG_FIN = 0x1;
inline constexpr USHORT PARAMFLAG_FOUT = 0x2;
inline constexpr USHORT PARAMFLAG_FLCID = 0x4;
inline constexpr USHORT PARAMFLAG_FRETVAL = 0x8;
inline constexpr USHORT PARAMFLAG_FOPT = 0x10;

inline constexpr MEMBERID MEMBERID_NIL = -1;

#define PM_HR(name, value) inline constexpr HRESULT name = static_cast<HRESULT>(value##u)
PM_HR(TYPE_E_ELEMENTNOTFOUND, 0x8002802B);
PM_HR(TYPE_E_LIBNOTREGISTERED, 0x8002801D);
PM_HR(TYPE_E_CANTLOADLIBRARY, 0x80029C4A);
PM_HR(TYPE_E_REGISTRYACCESS, 0x8002801C);
#undef PM_HR

using HREFTYPE = DWORD;

struct TYPEDESC {
  union {
    TYPEDESC* lptdesc;  // VT_PTR: the type pointed to
    HREFTYPE hreftype;  // VT_USERDEFINED: the type's position in its library
  };
  VARTYPE vt;
};
struct PARAMDESC {
  void* pparamdescex;
  USHORT wParamFlags;
};
struct ELEMDESC {
  TYPEDESC tdesc;
  PARAMDESC paramdesc;
};
struct TYPEATTR {
  GUID guid;
  LCID lcid;
  MEMBERID memidConstructor;
  MEMBERID memidDestructor;
  ULONG cbSizeInstance;
  TYPEKIND typekind;
  WORD cFuncs;
  WORD cVars;
  WORD cImplTypes;
  WORD cbSizeVft;
  WORD cbAlignment;
  WORD wTypeFlags;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  TYPEDESC tdescAlias;  // TKIND_ALIAS: the aliased type
};
struct FUNCDESC {
  MEMBERID memid;
  ELEMDESC* lprgelemdescParam;
  FUNCKIND funckind;
  INVOKEKIND invkind;
  CALLCONV callconv;
  SHORT cParams;
  SHORT cParamsOpt;
  SHORT oVft;
  ELEMDESC elemdescFunc;
  WORD wFuncFlags;
};
struct VARDESC {
  MEMBERID memid;
  VARIANT* lpvarValue;  // VAR_CONST: the constant's value
  ELEMDESC elemdescVar;
  WORD wVarFlags;
  VARKIND varkind;
};
struct TLIBATTR {
  GUID guid;
  LCID lcid;
  SYSKIND syskind;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  WORD wLibFlags;
};

struct ITypeLib;

struct ITypeInfo : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_ITypeInfo; }
  virtual HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) = 0;
  virtual HRESULT GetTypeComp(IUnknown** ppTComp) = 0;
  virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) = 0;
  virtual HRESULT GetVarDesc(UINT index, VARDESC** ppVarDesc) = 0;
  virtual HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) = 0;
  virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) = 0;
  virtual HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) = 0;
  virtual HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) = 0;
  virtual HRESULT Invoke(LPVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
  virtual HRESULT GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                   DWORD* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
  virtual HRESULT GetDllEntry(MEMBERID memid, INVOKEKIND invKind, BSTR* pBstrDllName,
                              BSTR* pBstrName, WORD* pwOrdinal) = 0;
  virtual HRESULT GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT AddressOfMember(MEMBERID memid, INVOKEKIND invKind, LPVOID* ppv) = 0;
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, LPVOID* ppvObj) = 0;
  virtual HRESULT GetMops(MEMBERID memid, BSTR* pBstrMops) = 0;
  virtual HRESULT GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) = 0;
  virtual void ReleaseTypeAttr(TYPEATTR* pTypeAttr) = 0;
  virtual void ReleaseFuncDesc(FUNCDESC* pFuncDesc) = 0;
  virtual void ReleaseVarDesc(VARDESC* pVarDesc) = 0;

 protected:
  ~ITypeInfo() = default;
};

struct ITypeLib : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_ITypeLib; }
  virtual UINT GetTypeInfoCount() = 0;
  virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) = 0;
  virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo) = 0;
  virtual HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) = 0;
  virtual HRESULT GetTypeComp(IUnknown** ppTComp) = 0;
  // index -1: the library itself.
  virtual HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                   DWORD* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
  virtual HRESULT IsName(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) = 0;
  virtual HRESULT FindName(LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo,
                           MEMBERID* rgMemId, USHORT* pcFound) = 0;
  virtual void ReleaseTLibAttr(TLIBATTR* pTLibAttr) = 0;

 protected:
  ~ITypeLib() = default;
};

// Loads the library a module carries (the module's path or name) and keeps
// the module loaded while the library lives. TYPE_E_CANTLOADLIBRARY when the
// module cannot be loaded or carries none.
PLATFORM_COM_API HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib);
// The registered library of that id and version: the key
// TypeLib\{libid}\<major>.<minor>\<lcid>\win32 of HKEY_CLASSES_ROOT names its module (the locale 0
// is tried when that lcid has no entry). TYPE_E_LIBNOTREGISTERED when neither.
PLATFORM_COM_API HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                                        ITypeLib** pptlib);

namespace pm::com {

struct TypeParamDescription {
  std::string name;
  // The parameter's own type: VT_I2, VT_I4, VT_BOOL, VT_BSTR, VT_VARIANT,
  // VT_UNKNOWN, VT_DISPATCH, VT_DATE, VT_R8 ..., or VT_USERDEFINED for the
  // type of the library named typeName (an interface pointer, an alias or an
  // enumeration). An out parameter is a pointer to it.
  VARTYPE vt = VT_EMPTY;
  std::string typeName;
  USHORT flags = PARAMFLAG_FIN;
};

struct TypeMemberDescription {
  std::string name;
  DISPID id = 0;
  INVOKEKIND kind = INVOKE_FUNC;
  std::vector<TypeParamDescription> params;
  std::string help;
};

struct TypeConstantDescription {
  std::string name;
  LONG value = 0;
  std::string help = {};
};

struct ImplementedInterface {
  std::string name;
  int flags = 0;  // IMPLTYPEFLAG_*
};

struct TypeDescription {
  TYPEKIND kind = TKIND_DISPATCH;
  std::string name;
  GUID guid = GUID_NULL;
  WORD flags = 0;  // TYPEFLAG_*
  std::string help;
  std::vector<TypeMemberDescription> members;      // interfaces
  std::vector<TypeConstantDescription> constants;  // enumerations
  std::vector<ImplementedInterface> interfaces;    // coclasses
  VARTYPE aliasVt = VT_EMPTY;                      // aliases: VT_BSTR ... or VT_USERDEFINED
  std::string aliasOf;                             // ... of this type
};

struct TypeLibraryDescription {
  std::string name;
  GUID libid = GUID_NULL;
  WORD major = 0;
  WORD minor = 0;
  LCID lcid = 0;
  std::string help;
  std::vector<TypeDescription> types;
};

// A library served from a description that outlives it.
PLATFORM_COM_API HRESULT CreateTypeLibrary(const TypeLibraryDescription& description,
                                           ITypeLib** library);

// Writes TypeLib\{libid}\<major>.<minor> of HKEY_CLASSES_ROOT (default value:
// the help string) with FLAGS "0", HELPDIR (the module's folder) and
// <lcid in hex>\win32 = modulePath, and for each dual or automation interface
// Interface\{iid} = its name with ProxyStubClsid32 and TypeLib (the library
// id, value "Version"). S_OK, or TYPE_E_REGISTRYACCESS when the store refuses.
PLATFORM_COM_API HRESULT RegisterTypeLibrary(const TypeLibraryDescription& description,
                                             std::string_view modulePath);
// Removes that version of the library (and its id's key when no version is
// left) and its interfaces' keys.
PLATFORM_COM_API HRESULT UnregisterTypeLibrary(const TypeLibraryDescription& description);

// The entry point a module exports to carry its description.
using GetTypeLibraryDescriptionFn = const TypeLibraryDescription* (*)();
inline constexpr const char* kTypeLibraryEntry = "PmGetTypeLibraryDescription";

}  // namespace pm::com
