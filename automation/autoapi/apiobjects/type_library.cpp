/*
 * Describes the Ulmec automation library as plain data and serves that data as type information,
 * for registration and through an exported function. Small helpers shape parameters, members and
 * types; Build appends aliases, enumerations, interfaces and classes to one list, and
 * UlmecTypeLibrary keeps the result for the life of the module. Types refer to one another by name
 * text, also to types appended later, so a renamed type has to be changed wherever its name is
 * quoted. Member names, ids and parameter order describe the same calls as the DispatchMembers
 * tables of the object classes and have to be kept in step with them.
 */
#include "automation/autoapi/apiobjects/type_library.h"

#include "automation/autoapi/apiobjects/ulmec_ids.h"

namespace Ulmec {
namespace {

using pm::com::ImplementedInterface;
using pm::com::TypeConstantDescription;
using pm::com::TypeDescription;
using pm::com::TypeLibraryDescription;
using pm::com::TypeMemberDescription;
using pm::com::TypeParamDescription;
using Params = std::vector<TypeParamDescription>;

// Parameters: an [in] value, an [in] object or alias of the library, an
// optional VARIANT, and the [out, retval] result.
TypeParamDescription In(const char* name, VARTYPE vt) { return {name, vt, "", PARAMFLAG_FIN}; }
// The type is given by its name in the library and serves interfaces and enumeration aliases
// alike, such as "IULPersistenceUnit" and "UL_SessionFlags" in IULSession.
TypeParamDescription InType(const char* name, const char* type) {
  return {name, VT_USERDEFINED, type, PARAMFLAG_FIN};
}
// Optional parameters are VARIANTs because a VARIANT can carry the mark for an omitted argument; a
// plain number or text has no such state.
TypeParamDescription Opt(const char* name) {
  return {name, VT_VARIANT, "", PARAMFLAG_FIN | PARAMFLAG_FOPT};
}
// The type given is that of the result, not of the pointer: a C++ LONG* out parameter is described
// as VT_I4. FRETVAL lets a script receive it as the value of the call.
TypeParamDescription Ret(VARTYPE vt, const char* name = "pVal") {
  return {name, vt, "", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL};
}
// Pointer depth is not expressed here. The same helper describes an enumeration returned through
// LONG* (UL_SessionLevel) and an object returned through a double pointer (IULSession).
TypeParamDescription RetType(const char* type, const char* name = "pVal") {
  return {name, VT_USERDEFINED, type, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL};
}
// Without FRETVAL the argument stays in the caller's list: the caller passes an array in and gets
// an array back in the same variable.
TypeParamDescription InOut(const char* name, VARTYPE vt) {
  return {name, vt, "", PARAMFLAG_FIN | PARAMFLAG_FOUT};
}

// Parameters are listed in call order with the result last. A readable and writable property has
// one Get and one Put under the same id, and the invoke kind tells them apart.
TypeMemberDescription Get(const char* name, DISPID id, Params params, const char* help = "") {
  return {name, id, INVOKE_PROPERTYGET, std::move(params), help};
}
// Automation expects the new value as the last parameter of a property put, so it follows any
// optional selectors and there is no result entry.
TypeMemberDescription Put(const char* name, DISPID id, Params params, const char* help = "") {
  return {name, id, INVOKE_PROPERTYPUT, std::move(params), help};
}
// Serves the script interfaces and the custom ones alike; the description has no field for a
// direct return value, only for parameters.
TypeMemberDescription Method(const char* name, DISPID id, Params params, const char* help = "") {
  return {name, id, INVOKE_FUNC, std::move(params), help};
}

// Callable both through the vtable and through IDispatch, with automation types only. FHIDDEN
// keeps the interfaces out of object browsers' normal lists without barring scripts from using
// them.
constexpr WORD kDualFlags =
    TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FHIDDEN;

// An empty help text is replaced by the name plus " Interface", so IULSession gets "IULSession
// Interface". Only callers that want other wording pass one.
TypeDescription Dual(const char* name, const IID& iid, std::vector<TypeMemberDescription> members,
                     std::string help = "") {
  TypeDescription t;
  t.kind = TKIND_DISPATCH;
  t.name = name;
  t.guid = iid;
  t.flags = kDualFlags;
  t.help = help.empty() ? std::string(name) + " Interface" : help;
  t.members = std::move(members);
  return t;
}

// Borrows Dual for the name, id, members and default help, then overwrites kind and flags. Those
// two assignments have to come after the call, since Dual sets both for a dispatch interface.
TypeDescription Custom(const char* name, const IID& iid, WORD flags,
                       std::vector<TypeMemberDescription> members, std::string help = "") {
  TypeDescription t = Dual(name, iid, std::move(members), std::move(help));
  t.kind = TKIND_INTERFACE;
  t.flags = flags;
  return t;
}

// The creatable flag decides whether clients are told they may make the object themselves; the
// other classes are reached through members of existing objects. Unlike Dual, an empty help text
// stays empty.
TypeDescription CoClass(const char* name, const CLSID& clsid, bool creatable, const char* help,
                        std::vector<ImplementedInterface> interfaces) {
  TypeDescription t;
  t.kind = TKIND_COCLASS;
  t.name = name;
  t.guid = clsid;
  t.flags = creatable ? TYPEFLAG_FCANCREATE : 0;
  t.help = help;
  t.interfaces = std::move(interfaces);
  return t;
}

// An enumeration "_<name>" and its alias "<name>".
void Enumeration(std::vector<TypeDescription>& types, const char* name, const char* help,
                 std::vector<TypeConstantDescription> constants) {
  // Two entries result from each call: "UL_SessionLevel" appends the enumeration
  // "_UL_SessionLevel" and then the alias "UL_SessionLevel". Members quote the alias, so the
  // underscore name appears only as its target. Neither entry is given a GUID.
  TypeDescription e;
  e.kind = TKIND_ENUM;
  e.name = std::string("_") + name;
  e.help = help;
  e.constants = std::move(constants);
  types.push_back(std::move(e));
  TypeDescription a;
  a.kind = TKIND_ALIAS;
  a.name = name;
  a.help = help;
  // VT_USERDEFINED says that the target is a library type, which aliasOf then names; the text must
  // repeat the enumeration's name exactly.
  a.aliasVt = VT_USERDEFINED;
  a.aliasOf = std::string("_") + name;
  types.push_back(std::move(a));
}

// For an alias of a built-in automation type the VARTYPE says everything, so aliasOf is left
// unset.
TypeDescription Alias(const char* name, const char* help, VARTYPE vt) {
  TypeDescription a;
  a.kind = TKIND_ALIAS;
  a.name = name;
  a.help = help;
  a.aliasVt = vt;
  return a;
}

// The codes of errorUlmec and errorTevro (ulmec_codes.h), as constants.
std::vector<TypeConstantDescription> ErrorUlmecCodes() {
  // The values exceed the positive range of a 32-bit LONG, so they are written unsigned and cast;
  // scripts see negative numbers. 0x800403EB becomes -2147220501. The upper half 0x8004 marks a
  // failure in the interface-specific facility, and the lower half is the code itself, here 1003.
  // The values are spelled out because the series has gaps, as from 0x8004044F to 0x800404B0.
  return {
      {"ULMEC_E_POINTER", static_cast<LONG>(0x800403EBu)},
      {"ULMEC_E_CREATEFAILED", static_cast<LONG>(0x800403ECu)},
      {"ULMEC_E_QIFAILED", static_cast<LONG>(0x800403EDu)},
      {"ULMEC_E_INVALIDARG", static_cast<LONG>(0x800403EEu)},
      {"ULMEC_E_MISSINGARG", static_cast<LONG>(0x800403EFu)},
      {"ULMEC_E_POINTERARG", static_cast<LONG>(0x800403F0u)},
      {"ULMEC_E_OUTOFMEMORY", static_cast<LONG>(0x800403F1u)},
      {"ULMEC_E_INDEXARG", static_cast<LONG>(0x800403F2u)},
      {"ULMEC_E_CALLFAILED", static_cast<LONG>(0x800403F3u)},
      {"ULMEC_E_APPLICATION", static_cast<LONG>(0x800403F4u)},
      {"ULMEC_E_ARGRANGE", static_cast<LONG>(0x800403F5u)},
      {"ULMEC_E_UC_SESSION", static_cast<LONG>(0x8004041Au)},
      {"ULMEC_E_UC_CLEAR_SESSION", static_cast<LONG>(0x8004041Bu)},
      {"ULMEC_E_UC_CLEAR", static_cast<LONG>(0x8004041Cu)},
      {"ULMEC_E_UC_NOTINCOLLECTION", static_cast<LONG>(0x8004041Du)},
      {"ULMEC_E_UC_ADDPERSISTENCEUNIT", static_cast<LONG>(0x8004041Eu)},
      {"ULMEC_E_UC_CREATEPERSISTENCEUNIT", static_cast<LONG>(0x8004041Fu)},
      {"ULMEC_E_UL_SESSIONOBJ", static_cast<LONG>(0x80040424u)},
      {"ULMEC_E_SS_NOTINCOLLECTION", static_cast<LONG>(0x80040425u)},
      {"ULMEC_E_SS_OPEN", static_cast<LONG>(0x80040426u)},
      {"ULMEC_E_SS_NOTOPEN", static_cast<LONG>(0x80040427u)},
      {"ULMEC_E_SS_TRANSACTION", static_cast<LONG>(0x80040428u)},
      {"ULMEC_E_UL_ADDSESSION", static_cast<LONG>(0x80040429u)},
      {"ULMEC_E_MOC_OBJECT", static_cast<LONG>(0x8004044Cu)},
      {"ULMEC_E_MOC_ID", static_cast<LONG>(0x8004044Du)},
      {"ULMEC_E_MOC_CLASS", static_cast<LONG>(0x8004044Eu)},
      {"ULMEC_E_MOC_CLASSNAME", static_cast<LONG>(0x8004044Fu)},
      {"ULMEC_E_MOC_PROPERTY", static_cast<LONG>(0x800404B0u)},
      {"ULMEC_E_MOC_PROPERTY1", static_cast<LONG>(0x800404B1u)},
      {"ULMEC_E_MOC_CLASSNAME1", static_cast<LONG>(0x800404B3u)},
      {"ULMEC_E_MDC_ADDDIRECTORY", static_cast<LONG>(0x80040514u)},
      {"ULMEC_E_MDC_DIRECTORYOBJ", static_cast<LONG>(0x80040515u)},
  };
}

std::vector<TypeConstantDescription> ErrorTevroCodes() {
  // These follow the same layout, with one exception: ULMEC_TEVRO_PROPERTY_RETIRED is 0x0004081B,
  // without the failure bit, so it is a positive number (264219) and passes SUCCEEDED. Code that
  // treats this whole list as failures would misread it. ULMEC_TEVRO_SAFEARRAY is the one entry
  // that fills the optional help text.
  return {
      {"ULMEC_TEVRO_NOMODEL", static_cast<LONG>(0x800407D1u)},
      {"ULMEC_TEVRO_NOOBJECT", static_cast<LONG>(0x800407D2u)},
      {"ULMEC_TEVRO_NOPROPERTY", static_cast<LONG>(0x800407D3u)},
      {"ULMEC_TEVRO_NOCONVERSION", static_cast<LONG>(0x800407D4u)},
      {"ULMEC_TEVRO_NOPROVIDER", static_cast<LONG>(0x800407D5u)},
      {"ULMEC_TEVRO_NOLOCATOR", static_cast<LONG>(0x800407D6u)},
      {"ULMEC_TEVRO_NODISPOSITION", static_cast<LONG>(0x800407D7u)},
      {"ULMEC_TEVRO_FILE_EXT", static_cast<LONG>(0x800407D9u)},
      {"ULMEC_TEVRO_FILE_OPEN", static_cast<LONG>(0x800407DAu)},
      {"ULMEC_TEVRO_FILE_EXISTS", static_cast<LONG>(0x800407DBu)},
      {"ULMEC_TEVRO_FILE_READONLY", static_cast<LONG>(0x800407DCu)},
      {"ULMEC_TEVRO_FILE_NOTEXISTS", static_cast<LONG>(0x800407DDu)},
      {"ULMEC_TEVRO_FILE_READ", static_cast<LONG>(0x800407DEu)},
      {"ULMEC_TEVRO_CLASS", static_cast<LONG>(0x800407E0u)},
      {"ULMEC_TEVRO_CLASSNAME", static_cast<LONG>(0x800407E1u)},
      {"ULMEC_TEVRO_LEVEL", static_cast<LONG>(0x800407E2u)},
      {"ULMEC_TEVRO_TRANSACTION_FATAL", static_cast<LONG>(0x800407E3u)},
      {"ULMEC_TEVRO_TRANSACTION_ERROR", static_cast<LONG>(0x800407E4u)},
      {"ULMEC_TEVRO_TRANSACTION_WARNING", static_cast<LONG>(0x800407E5u)},
      {"ULMEC_TEVRO_SESSION_EXCLUSIVE", static_cast<LONG>(0x800407E6u)},
      {"ULMEC_TEVRO_LEVEL_TRANSACTION", static_cast<LONG>(0x800407E7u)},
      {"ULMEC_TEVRO_ROLLBACK_FATAL", static_cast<LONG>(0x800407E8u)},
      {"ULMEC_TEVRO_ROLLBACK_ERROR", static_cast<LONG>(0x800407E9u)},
      {"ULMEC_TEVRO_ROLLBACK_WARNING", static_cast<LONG>(0x800407EAu)},
      {"ULMEC_TEVRO_ACTIVE_TRANSACTION", static_cast<LONG>(0x800407EBu)},
      {"ULMEC_TEVRO_ID_TAKEN", static_cast<LONG>(0x800407ECu)},
      {"ULMEC_TEVRO_CLASS1", static_cast<LONG>(0x800407EDu)},
      {"ULMEC_TEVRO_REMOVE_TYPE", static_cast<LONG>(0x800407EEu)},
      {"ULMEC_TEVRO_ADD_PROPERTY", static_cast<LONG>(0x800407EFu)},
      {"ULMEC_TEVRO_BAG_KEY", static_cast<LONG>(0x800407FAu)},
      {"ULMEC_TEVRO_BAG_VALUE", static_cast<LONG>(0x800407FBu)},
      {"ULMEC_TEVRO_UNIT_REMOVE", static_cast<LONG>(0x80040800u)},
      {"ULMEC_TEVRO_FILE_SAVE", static_cast<LONG>(0x80040801u)},
      {"ULMEC_TEVRO_FILE_REMOVE", static_cast<LONG>(0x80040802u)},
      {"ULMEC_TEVRO_MISPLACED_KEY", static_cast<LONG>(0x80040803u)},
      {"ULMEC_TEVRO_FILE_SAVE_NEW", static_cast<LONG>(0x80040804u)},
      {"ULMEC_TEVRO_FILE_SAVE_READONLY", static_cast<LONG>(0x80040805u)},
      {"ULMEC_TEVRO_FILE_SAVE_EXT", static_cast<LONG>(0x80040806u)},
      {"ULMEC_TEVRO_FILE_SAVE_ACCESS", static_cast<LONG>(0x80040807u)},
      {"ULMEC_TEVRO_FILE_SAVE_EXISTS", static_cast<LONG>(0x80040808u)},
      {"ULMEC_TEVRO_MODEL_ID", static_cast<LONG>(0x80040809u)},
      {"ULMEC_TEVRO_FILE_SAVE_FORMAT", static_cast<LONG>(0x8004080Au)},
      {"ULMEC_TEVRO_FILE_OPEN_EXISTS", static_cast<LONG>(0x8004080Bu)},
      {"ULMEC_TEVRO_POPULATE_COLLECTION", static_cast<LONG>(0x8004080Cu)},
      {"ULMEC_TEVRO_POPULATE_VARIANT", static_cast<LONG>(0x8004080Du)},
      {"ULMEC_TEVRO_POPULATE_SCALAR", static_cast<LONG>(0x8004080Eu)},
      {"ULMEC_TEVRO_UNCOMM_TRANSACTION", static_cast<LONG>(0x8004080Fu)},
      {"ULMEC_TEVRO_VALUEID_NOCONVERSION", static_cast<LONG>(0x80040810u)},
      {"ULMEC_TEVRO_SESSION_NOTOPEN", static_cast<LONG>(0x80040811u)},
      {"ULMEC_TEVRO_BAG_SASD", static_cast<LONG>(0x80040812u)},
      {"ULMEC_TEVRO_PROPERTY_CLASSNAME", static_cast<LONG>(0x80040813u)},
      {"ULMEC_TEVRO_PROPERTY_CLASS", static_cast<LONG>(0x80040814u)},
      {"ULMEC_TEVRO_FILE_SEARCH_ERROR", static_cast<LONG>(0x80040815u)},
      {"ULMEC_TEVRO_FILE_VERSION", static_cast<LONG>(0x80040816u)},
      {"ULMEC_TEVRO_FILE_VERSION1", static_cast<LONG>(0x80040817u)},
      {"ULMEC_TEVRO_FILE_VERSION2", static_cast<LONG>(0x80040817u)},
      {"ULMEC_TEVRO_BAG_CATEGORY", static_cast<LONG>(0x80040819u)},
      {"ULMEC_TEVRO_BAG_CATEGORY_PROPERTY", static_cast<LONG>(0x8004081Au)},
      {"ULMEC_TEVRO_PROPERTY_RETIRED", static_cast<LONG>(0x0004081Bu)},
      {"ULMEC_TEVRO_SAFEARRAY", static_cast<LONG>(0x8004081Cu),
       "Failed to re-use provided SAFEARRAY. The array must have one dimention only and has "
       "VARIANT as an element type."},
      {"ULMEC_TEVRO_QUILLON_SERVER_TYPE", static_cast<LONG>(0x80040834u)},
      {"ULMEC_TEVRO_QUILLON_DATABASE", static_cast<LONG>(0x80040835u)},
      {"ULMEC_TEVRO_QUILLON_SERVER_ATTR", static_cast<LONG>(0x80040836u)},
      {"ULMEC_TEVRO_QUILLON_SERVER_CONN", static_cast<LONG>(0x80040837u)},
      {"ULMEC_TEVRO_QUILLON_REPOSITORY_CRT", static_cast<LONG>(0x80040838u)},
      {"ULMEC_TEVRO_QUILLON_SESSION_LOCK", static_cast<LONG>(0x80040839u)},
      {"ULMEC_TEVRO_QUILLON_SESSION_OPEN", static_cast<LONG>(0x8004083Au)},
      {"ULMEC_TEVRO_QUILLON_MODEL_OPEN", static_cast<LONG>(0x8004083Bu)},
      {"ULMEC_TEVRO_QUILLON_UI", static_cast<LONG>(0x8004083Cu)},
      {"ULMEC_TEVRO_QUILLON_DISP", static_cast<LONG>(0x8004083Du)},
      {"ULMEC_TEVRO_QUILLON_SAVE_NEW", static_cast<LONG>(0x8004083Eu)},
      {"ULMEC_TEVRO_QUILLON_SAVE_EXISTS", static_cast<LONG>(0x8004083Fu)},
      {"ULMEC_TEVRO_QUILLON_SAVE_EXISTS1", static_cast<LONG>(0x80040840u)},
      {"ULMEC_TEVRO_QUILLON_SAVE_ACCESS", static_cast<LONG>(0x80040841u)},
      {"ULMEC_TEVRO_QUILLON_SAVE_LIBRARY", static_cast<LONG>(0x80040842u)},
      {"ULMEC_TEVRO_QUILLON_SAVE_ERROR", static_cast<LONG>(0x80040843u)},
      {"ULMEC_TEVRO_QUILLON_SAVE_CONNECTION", static_cast<LONG>(0x80040844u)},
      {"ULMEC_TEVRO_QUILLON_SAVE_SUBMODEL", static_cast<LONG>(0x80040845u)},
      {"ULMEC_TEVRO_QUILLON_SAVE_VERSION", static_cast<LONG>(0x80040846u)},
      {"ULMEC_TEVRO_QUILLON_SAVE_READONLY", static_cast<LONG>(0x80040847u)},
      {"ULMEC_TEVRO_QUILLON_SAVE_SERVERCHANGE", static_cast<LONG>(0x80040848u)},
      {"ULMEC_TEVRO_QUILLON_CONNECTION", static_cast<LONG>(0x80040849u)},
      {"ULMEC_TEVRO_QUILLON_VERSION", static_cast<LONG>(0x8004084Au)},
      {"ULMEC_TEVRO_QUILLON_TERMINATE", static_cast<LONG>(0x8004084Bu)},
      {"ULMEC_TEVRO_QUILLON_SERVER_DCONN", static_cast<LONG>(0x8004084Du)},
  };
}

// Appends in four groups: aliases, enumerations, interfaces, classes. An enumeration or interface
// added here also needs its name used in the members that return it, and a new class needs its
// interfaces listed by name.
TypeLibraryDescription Build() {
  TypeLibraryDescription lib;
  lib.name = "Ulmec";
  lib.libid = LIBID_Ulmec;
  // The version is part of the library's identity together with its id and locale. The number is
  // repeated in the help text below and in the property bag's error source, so the places have to
  // change together.
  lib.major = 4;
  lib.minor = 1;
  // Locale 1033 is English (United States), the language of the help texts.
  lib.lcid = 1033;
  lib.help = "Quorba Script Client API 4.1 Type Library";
  // A reference, not a copy: the appends below have to land in the library that is returned.
  auto& types = lib.types;
  // Marks the interface a client gets when it asks for the object without naming one. Additional
  // interfaces of a class are listed with 0.
  const int dflt = IMPLTYPEFLAG_FDEFAULT;

  // Object and class ids reach scripts as text. The separate alias names tell a reader which kind
  // of id a member deals in, although both are the same BSTR type underneath.
  types.push_back(Alias("UL_OBJID", "Object identifier", VT_BSTR));
  types.push_back(Alias("UL_CLSID", "Object type identifier", VT_BSTR));
  // Exclusive choices counted 0, 1, 2; unlike the flags that follow, they are not meant to be
  // added together.
  Enumeration(types, "UL_ModelDirectoryType",
              "Constants used by IULModelDirectory and IULModelDirectoryUnit interfaces. Directory "
              "type",
              {{"ULD_MDT_NONE", 0, "No type, type is not available"},
               {"ULD_MDT_FILE", 1, "File System"},
               {"ULD_MDT_QUILLON", 2, "Quillon"}});
  // Single bits that can be set together: a root directory with both bits set reads 3.
  Enumeration(types, "UL_ModelDirectoryFlags",
              "Constants used by IULModelDirectory and IULModelDirectoryUnit interfaces. Directory "
              "flags",
              {{"ULD_MDF_NONE", 0, "No flags are set"},
               {"ULD_MDF_DIRECTORY", 1, "A directory, if set"},
               {"ULD_MDF_ROOT", 2, "A root directory, if set"}});
  // Powers of two, so one number can hold several: ULD_MOF_USER_DEFINED with ULD_MOF_ROOT is 2 + 4
  // = 6. The MustBeOn and MustBeOff members of the object collection use this type as masks, where
  // 0 names no bit at all.
  Enumeration(types, "UL_ModelObjectFlags",
              "Constants used by the IULModelObject interface. Flag values",
              {{"ULD_MOF_DONT_CARE", 0, ""},
               {"ULD_MOF_PERSISTENCE_UNIT", 1, ""},
               {"ULD_MOF_USER_DEFINED", 2, ""},
               {"ULD_MOF_ROOT", 4, ""},
               {"ULD_MOF_TOOL", 8, ""},
               {"ULD_MOF_DEFAULT", 16, ""},
               {"ULD_MOF_TRANSACTION", 32, ""}});
  // Also a bit set, but not interchangeable with the object flags: 2 and 8 carry the same names in
  // both, whereas 4 is ULD_MOF_ROOT there and ULD_MPF_SCALAR here. New flags need the next free
  // power of two, 256.
  Enumeration(types, "UL_ModelPropertyFlags",
              "Constants used by the IULModelProperty interface. Flag values",
              {{"ULD_MPF_DONT_CARE", 0, ""},
               {"ULD_MPF_NULL", 1, ""},
               {"ULD_MPF_USER_DEFINED", 2, ""},
               {"ULD_MPF_SCALAR", 4, ""},
               {"ULD_MPF_TOOL", 8, ""},
               {"ULD_MPF_READ_ONLY", 16, ""},
               {"ULD_MPF_DERIVED", 32, ""},
               {"ULD_MPF_OPTIONAL", 64, ""},
               {"ULD_MPF_NULL_OK", 128, ""}});
  {
    std::vector<TypeConstantDescription> values;
    // The position in this array is the published value: "NULL" is 0, "BSTR" is 11, "BRANCH_LOG"
    // is 23. Inserting a name in the middle would renumber the rest for existing scripts, so
    // additions belong at the end. The numbers are not VARTYPEs: VT_BSTR is 8, while ULVT_BSTR is
    // 11.
    const char* names[] = {"NULL",    "I2",       "I4",       "UI1",       "R4",    "R8",
                           "BOOLEAN", "CURRENCY", "IUNKNOWN", "IDISPATCH", "DATE",  "BSTR",
                           "UI2",     "UI4",      "GUID",     "OBJID",     "BLOB",  "DEFAULT",
                           "I1",      "INT",      "UINT",     "RECT",      "POINT", "BRANCH_LOG"};
    // The bound has to equal the number of names above. A smaller one drops the last types, and a
    // larger one reads past the array.
    for (LONG i = 0; i < 24; ++i) values.push_back({std::string("ULVT_") + names[i], i, ""});
    Enumeration(types, "UL_ValueTypes",
                "Constants used by the IULModelProperty interface. Value types", values);
  }
  // Ordered by rising severity, so levels can be compared as numbers: ULD_ESL_FATAL (3) is above
  // ULD_ESL_ERROR (2).
  Enumeration(types, "UL_ErrorSeverityLevels",
              "Constants used by IULSessionTransactionErrors. Severity levels",
              {{"ULD_ESL_NONE", 0, ""},
               {"ULD_ESL_WARNING", 1, ""},
               {"ULD_ESL_ERROR", 2, ""},
               {"ULD_ESL_FATAL", 3, ""}});
  // ULSession::Open accepts 0 to 5, which is ULD_SL_M0 to ULD_SL_MAX. ULD_SL_NONE lies outside
  // that range and serves only as an answer, the one get_Level leaves behind when it fails.
  // Extending the levels means changing the range check in Open as well.
  Enumeration(types, "UL_SessionLevel", "",
              {{"ULD_SL_NONE", -1, ""},
               {"ULD_SL_M0", 0, ""},
               {"ULD_SL_M1", 1, ""},
               {"ULD_SL_QN", 2, ""},
               {"ULD_SL_MD0", 3, ""},
               {"ULD_SL_QNU", 4, ""},
               {"ULD_SL_MAX", 5, ""}});
  // ULSession::Open uses 0, ULD_SF_NONE, when the script leaves Flags out.
  Enumeration(types, "UL_SessionFlags", "", {{"ULD_SF_NONE", 0, ""}, {"ULD_SF_EXCLUSIVE", 1, ""}});
  // Publishing the codes as constants lets scripts compare an error number with a name. The
  // numbers are literals here, so a changed code has to be changed in this list too.
  Enumeration(types, "errorUlmec", "Ulmec Error Codes", ErrorUlmecCodes());
  Enumeration(types, "errorTevro", "Tevro Error Codes", ErrorTevroCodes());

  // --- Interfaces -------------------------------------------------------------------
  types.push_back(
      Dual("IULApplication", IID_IULApplication,
           {Get("Name", 0, {Ret(VT_BSTR)}, "Modeling Application Title"),
            Get("Version", 0x60020001, {Ret(VT_BSTR)}, "Modeling Application Version"),
            Get("ApiVersion", 0x60020002, {Ret(VT_BSTR)}, "The API version"),
            Get("ApplicationEnvironment", 0x60020003, {RetType("IULApplicationEnvironment")},
                "Reports attributes of run-time environment and available features, "
                "such as add-in mode, UI visibility, etc."),
            Get("ApplicationServices", 0x60020004, {RetType("IULApplicationServiceCollection")},
                "Provides access to the variety of application services, such as "
                "re-engineering, complete compare, etc."),
            Get("ModelDirectories", 0x60020005, {RetType("IULModelDirectoryCollection")},
                "Collects model directories accessible from this machine"),
            Get("PersistenceUnits", 0x60020006, {RetType("IULPersistenceUnitCollection")},
                "Returns a collection of all persistence units loaded in the "
                "application"),
            Get("Sessions", 0x60020007, {RetType("IULSessionCollection")},
                "Returns a collection of sessions created within the application")}));
  // The only member has the id 0x60020001 and none has id 0, so the object has no default member
  // and scripts have to name PropertyBag. All three selectors may be left out.
  types.push_back(
      Dual("IULApplicationEnvironment", IID_IULApplicationEnvironment,
           {Get("PropertyBag", 0x60020001,
                {Opt("Category"), Opt("Name"), Opt("AsString"), RetType("IULPropertyBag")},
                " Populates a property bag with one or more property values as "
                "indicated by Category and Name.")}));
  // Described without members of its own: type information offers a client the name and the
  // interface id, but nothing to call by name.
  types.push_back(Dual("IULApplicationServiceCollection", IID_IULApplicationServiceCollection, {}));
  types.push_back(Dual("IULApplicationService", IID_IULApplicationService, {}));
  // Shows the pattern the collections share: Item under id 0 as default member, Count under
  // 0x60020001 and _NewEnum under DISPID_NEWENUM for For Each. Item takes a numeric position here,
  // while Remove takes a VARIANT selector.
  types.push_back(Dual(
      "IULModelDirectoryCollection", IID_IULModelDirectoryCollection,
      {Get("Item", 0, {In("Index", VT_I4), RetType("IULModelDirectory", "ppVal")},
           "Returns a ModelDirectory identified by its ordered position."),
       Get("Count", 0x60020001, {Ret(VT_I4)}, "Number of values in the collection"),
       Get("_NewEnum", DISPID_NEWENUM, {Ret(VT_UNKNOWN, "ppVal")},
           "Constructs an instance of the collection enumerator object"),
       Method("Add", 0x60020002,
              {In("Locator", VT_BSTR), Opt("Disposition"), RetType("IULModelDirectory")},
              "Adds a new top-level directory on the list of available."),
       Method("Remove", 0x60020003, {In("Selector", VT_VARIANT), Opt("Disconnect"), Ret(VT_BOOL)},
              "Removes top-level directory from the list of available."),
       Method("Clear", 0x60020004, {Ret(VT_BOOL)},
              "Removes all top-level directory objects from the collection")}));
  {
    // The two copy and two move members have the same five parameters and differ in name, id and
    // help text only. A parameter changed here changes all four, so the implementing methods have
    // to follow together.
    auto move = [](const char* name, DISPID id, const char* help) {
      return Method(name, id,
                    {In("Source", VT_BSTR), In("Destination", VT_BSTR), Opt("Disposition"),
                     Opt("Overwrite"), Ret(VT_BOOL)},
                    help);
    };
    // Searches come in pairs: LocateDirectory and LocateDirectoryUnit take a locator and an
    // optional filter, and their Next members take no argument at all, so the place in the
    // enumeration has to be kept by the object. The ids are hexadecimal, so 0x6002000F is followed
    // by 0x60020010. PropertyBag is read and written under one id, 0x60020004.
    types.push_back(Dual(
        "IULModelDirectory", IID_IULModelDirectory,
        {Get("Name", 0, {Ret(VT_BSTR)}, "Model Directory name."),
         Get("Locator", 0x60020001, {Ret(VT_BSTR)},
             "Location of directory including absolute path and parameters."),
         Get("Type", 0x60020002, {RetType("UL_ModelDirectoryType")}, "Type of a directory."),
         Get("Flags", 0x60020003, {RetType("UL_ModelDirectoryFlags")}, "Directory flags."),
         Get("PropertyBag", 0x60020004, {Opt("List"), Opt("AsString"), RetType("IULPropertyBag")},
             "Returns a property bag with the directory properties"),
         Put("PropertyBag", 0x60020004,
             {Opt("List"), Opt("AsString"), InType("newVal", "IULPropertyBag")},
             "Submits a property bag with directory properties"),
         Method("LocateDirectory", 0x60020005,
                {In("Locator", VT_BSTR), Opt("Filter"), RetType("IULModelDirectory")},
                "Starts enumeration over the directory sub-entries."),
         Method("LocateDirectoryNext", 0x60020006, {RetType("IULModelDirectory")},
                "Locate the next sub-entry in the directory enumeration."),
         Method("LocateDirectoryUnit", 0x60020007,
                {In("Locator", VT_BSTR), Opt("Filter"), RetType("IULModelDirectoryUnit")},
                "Starts enumeration over the directory units."),
         Method("LocateDirectoryUnitNext", 0x60020008, {RetType("IULModelDirectoryUnit")},
                "Locate the next unit in the directory enumeration."),
         move("CopyDirectory", 0x60020009,
              "Recursively copies one or more model directories from one location to another."),
         move("CopyDirectoryUnit", 0x6002000A,
              "Recursively copies one or more model directory units from one location to "
              "another."),
         move("MoveDirectory", 0x6002000B,
              "Recursively moves one or more model directories from one location to another."),
         move("MoveDirectoryUnit", 0x6002000C,
              "Recursively moves one or more model directory units from one location to "
              "another."),
         Method("CreateDirectory", 0x6002000D, {In("Name", VT_BSTR), Ret(VT_BOOL)},
                "Creates a model directory."),
         Method("DeleteDirectory", 0x6002000E, {In("Locator", VT_BSTR), Opt("Force"), Ret(VT_BOOL)},
                "Deletes a specified model directory(s) and its contents."),
         Method("DeleteDirectoryUnit", 0x6002000F,
                {In("Locator", VT_BSTR), Opt("Force"), Ret(VT_BOOL)},
                "Deletes a specified model directory unit(s) and its contents."),
         Method("DirectoryExists", 0x60020010, {In("Locator", VT_BSTR), Ret(VT_BOOL)},
                "Returns true if a specified directory exists."),
         Method("DirectoryUnitExists", 0x60020011, {In("Locator", VT_BSTR), Ret(VT_BOOL)},
                "Returns true if a specified directory unit exists."),
         Method("IsOfType", 0x60020012, {InType("Directory", "IULModelDirectory"), Ret(VT_BOOL)},
                "Returns true if Directory has the same type of connection as self.")},
        "IULModelDirectoriesCollection Interface"));
  }
  // Item takes a VARIANT here, not a plain number as in the directory and session collections. Add
  // and Create both return a unit: Add starts from a locator, Create from a property bag that is
  // required, with an optional object id.
  types.push_back(
      Dual("IULPersistenceUnitCollection", IID_IULPersistenceUnitCollection,
           {Get("Item", 0, {In("nIndex", VT_VARIANT), RetType("IULPersistenceUnit", "ppVal")},
                "Passes back an IUnknown pointer for PersistenceUnit component identified by its "
                "ordered position"),
            Get("Count", 0x60020001, {Ret(VT_I4)}, "Number of persistence units in the collection"),
            Get("_NewEnum", DISPID_NEWENUM, {Ret(VT_UNKNOWN, "ppVal")},
                "Constructs an instance of unit enumerator object"),
            Method("Add", 0x60020002,
                   {In("Locator", VT_VARIANT), Opt("Disposition"), RetType("IULPersistenceUnit")},
                   "Adds a new persistence unit to the unit collection"),
            Method("Remove", 0x60020003, {In("Selector", VT_VARIANT), Opt("Save"), Ret(VT_BOOL)},
                   "Removes a persistence unit from the collection"),
            Method("Clear", 0x60020004, {Ret(VT_BOOL)}, "Purges all units from the collection"),
            Method("Create", 0x60020005,
                   {InType("PropertyBag", "IULPropertyBag"), Opt("ObjectId"),
                    RetType("IULPersistenceUnit")},
                   "Creates a new unit, registers the unit with the collection")}));
  // DirtyBit and PropertyBag can be read and written, each pair under a shared id. In the
  // PropertyBag put, newVal comes after the optional List and AsString, because the assigned value
  // has to be last.
  types.push_back(Dual(
      "IULPersistenceUnit", IID_IULPersistenceUnit,
      {Get("Name", 0, {Ret(VT_BSTR)}, "Passes back a persistence unit name"),
       Get("ObjectId", 0x60020001, {RetType("UL_OBJID")},
           "Passes back an object identifier for the persistence unit"),
       Get("DirtyBit", 0x60020002, {Ret(VT_BOOL)}, "Reports data changes in the unit"),
       Put("DirtyBit", 0x60020002, {In("newVal", VT_BOOL)}, "Indicates data changes in the unit"),
       Get("PropertyBag", 0x60020003, {Opt("List"), Opt("AsString"), RetType("IULPropertyBag")},
           "Returns a property bag with the unit properties"),
       Put("PropertyBag", 0x60020003,
           {Opt("List"), Opt("AsString"), InType("newVal", "IULPropertyBag")},
           "Submits a property bag with the unit properties"),
       Method("Save", 0x60020004, {Opt("Locator"), Opt("Disposition"), Ret(VT_BOOL)},
              "Persists model data to external storage"),
       Method("HasSession", 0x60020005, {Ret(VT_BOOL)},
              "Returns true if a unit has one or more sessions connected"),
       Method("IsValid", 0x60020006, {Ret(VT_BOOL)}, "Returns true if self is valid")}));
  // Matches the table in ULSessionCollection::DispatchMembers by name and id. Add has no arguments
  // because a new session starts closed; binding it to a unit is a separate call to Open on the
  // returned object.
  types.push_back(
      Dual("IULSessionCollection", IID_IULSessionCollection,
           {Get("Item", 0, {In("nIndex", VT_I4), RetType("IULSession", "ppVal")},
                "Passes back a session identified by its ordered position"),
            Get("Count", 0x60020001, {Ret(VT_I4)}, "Number of sessions in the collection"),
            Get("_NewEnum", DISPID_NEWENUM, {Ret(VT_UNKNOWN, "ppVal")},
                "Constructs an instance of session enumerator object"),
            Method("Add", 0x60020002, {RetType("IULSession")},
                   "Construct a new, closed Session object, and adds it to the collection"),
            Method("Remove", 0x60020003, {In("SessionId", VT_VARIANT), Ret(VT_BOOL)},
                   "Removes a Session object from the collection"),
            Method("Clear", 0x60020004, {Ret(VT_BOOL)},
                   "Removes all Session objects from the collection")}));
  // The counterpart of ULSession::DispatchMembers: ids run from 0 for Name to 0x6002000C for
  // IsValid, and both places have to give a member the same id. Parameter names matter as well,
  // since callers can pass arguments by name, so TranscationId has to be spelled alike in both.
  // Level and Flags are declared with their enumeration aliases although the C++ methods use LONG,
  // which lets tools offer the named constants.
  types.push_back(Dual(
      "IULSession", IID_IULSession,
      {Get("Name", 0, {Ret(VT_BSTR, "ppVal")}, "Name of the associated persistence unit"),
       Get("ModelObjects", 0x60020001, {RetType("IULModelObjectCollection", "ppVal")},
           "Creates a ModelObject collection for the session"),
       Get("PersistenceUnit", 0x60020002, {RetType("IULPersistenceUnit", "ppVal")},
           "Persistence unit associated with the session"),
       Get("Level", 0x60020003, {RetType("UL_SessionLevel", "ppVal")},
           "Returns the level at which the persistence unit is bound"),
       Get("Flags", 0x60020004, {RetType("UL_SessionFlags", "ppVal")},
           "Returns a set of flags associated with session"),
       Method("Close", 0x60020005, {Ret(VT_BOOL, "ppVal")},
              "Disconnects self from its associated persistence unit"),
       Method("Open", 0x60020006,
              {InType("Unit", "IULPersistenceUnit"), Opt("Level"), Opt("Flags"),
               Ret(VT_BOOL, "ppVal")},
              "Binds self to the persistence unit identified by the Unit parameter"),
       Method("IsOpen", 0x60020007, {Ret(VT_BOOL, "ppVal")},
              "TRUE if and only if the session is open"),
       Method("ChangeAccess", 0x60020008,
              {InType("Flags", "UL_SessionFlags"), Ret(VT_BOOL, "ppVal")},
              "Changes the model access to the specified level"),
       Method("BeginTransaction", 0x60020009, {Ret(VT_VARIANT, "ppVal")},
              "Opens a transaction on the session"),
       Method("CommitTransaction", 0x6002000A,
              {In("TranscationId", VT_VARIANT), Ret(VT_BOOL, "ppVal")},
              "Commits the specified transaction and all nested transactions contained within "
              "it"),
       Method("RollbackTransaction", 0x6002000B,
              {In("TranscationId", VT_VARIANT), Ret(VT_BOOL, "ppVal")},
              "Rolls back the specified transaction and all nested transactions contained within "
              "it"),
       Method("IsValid", 0x6002000C, {Ret(VT_BOOL, "ppVal")}, "Returns true if self is valid")}));
  // Root, ClassIds, Depth, MustBeOn and MustBeOff report the selection a collection was made with,
  // and Collect takes the same five as arguments and returns another collection.
  // ULSession::get_ModelObjects passes on just these five values when it builds the session's
  // collection. Id and name lists are declared as VT_SAFEARRAY, without stating the element type.
  types.push_back(Dual(
      "IULModelObjectCollection", IID_IULModelObjectCollection,
      {Get("Item", 0, {In("nIndex", VT_VARIANT), Opt("Class"), RetType("IULModelObject", "ppVal")}),
       Get("Count", 0x60020001, {Ret(VT_I4)}),
       Get("_NewEnum", DISPID_NEWENUM, {Ret(VT_UNKNOWN, "ppVal")}),
       Get("Root", 0x60020002, {RetType("IULModelObject")}),
       Get("ClassIds", 0x60020003, {Ret(VT_SAFEARRAY)}),
       Get("ClassNames", 0x60020004, {Ret(VT_SAFEARRAY)}), Get("Depth", 0x60020005, {Ret(VT_I4)}),
       Get("MustBeOn", 0x60020006, {RetType("UL_ModelObjectFlags")}),
       Get("MustBeOff", 0x60020007, {RetType("UL_ModelObjectFlags")}),
       Method("Collect", 0x60020008,
              {In("Root", VT_VARIANT), Opt("ClassId"), Opt("Depth"), Opt("MustBeOn"),
               Opt("MustBeOff"), RetType("IULModelObjectCollection")}),
       Method("Add", 0x60020009,
              {In("Class", VT_VARIANT), Opt("ObjectId"), RetType("IULModelObject")}),
       Method("Remove", 0x6002000A, {In("Object", VT_VARIANT), Ret(VT_BOOL)})}));
  // The default member is ClassName, not Name, so a script that uses the object as a plain value
  // gets its class name. Properties takes no arguments, while CollectProperties returns the same
  // kind of collection for optional class ids and flag masks.
  types.push_back(
      Dual("IULModelObject", IID_IULModelObject,
           {Get("ClassName", 0, {Ret(VT_BSTR, "ppVal")}),
            Get("ObjectId", 0x60020001, {RetType("UL_OBJID", "ppVal")}),
            Get("Name", 0x60020002, {Ret(VT_BSTR, "ppVal")}),
            Get("ClassId", 0x60020003, {RetType("UL_CLSID", "ppVal")}),
            Get("Context", 0x60020004, {RetType("IULModelObject", "ppVal")}),
            Get("Flags", 0x60020005, {RetType("UL_ModelObjectFlags", "ppVal")}),
            Get("Properties", 0x60020006, {RetType("IULModelPropertyCollection", "ppVal")}),
            Method("CollectProperties", 0x60020007,
                   {Opt("ClassIds"), Opt("MustBeOn"), Opt("MustBeOff"),
                    RetType("IULModelPropertyCollection", "ppVal")}),
            Method("IsInstanceOf", 0x60020008, {In("ClassId", VT_VARIANT), Ret(VT_BOOL, "ppVal")}),
            Method("IsValid", 0x60020009, {Ret(VT_BOOL, "ppVal")})}));
  // Members are addressed by property class through a VARIANT: Item, HasProperty, Add and Remove
  // all take one. Item has no second selector, unlike the Item of the object collection, which can
  // be narrowed by Class.
  types.push_back(Dual(
      "IULModelPropertyCollection", IID_IULModelPropertyCollection,
      {Get("Item", 0, {In("Class", VT_VARIANT), RetType("IULModelProperty", "ppVal")}),
       Get("Count", 0x60020001, {Ret(VT_I4)}),
       Get("_NewEnum", DISPID_NEWENUM, {Ret(VT_UNKNOWN, "ppVal")}),
       Get("ClassIds", 0x60020002, {Ret(VT_SAFEARRAY)}),
       Get("ClassNames", 0x60020003, {Ret(VT_SAFEARRAY)}),
       Get("MustBeOn", 0x60020004, {RetType("UL_ModelPropertyFlags")}),
       Get("MustBeOff", 0x60020005, {RetType("UL_ModelPropertyFlags")}),
       Method(
           "HasProperty", 0x60020006,
           {In("ClassId", VT_VARIANT), Opt("MustBeOn"), Opt("MustBeOff"), Ret(VT_BOOL, "ppVal")}),
       Method("Add", 0x60020007, {In("ClassId", VT_VARIANT), RetType("IULModelProperty", "ppVal")}),
       Method("Remove", 0x60020008, {In("ClassId", VT_VARIANT), Ret(VT_BOOL, "ppVal")})}));
  // Value is read and written under id 0x60020005 with the same optional ValueId and ValueType,
  // and the put adds the new value at the end. ValueId is optional in DataType and RemoveValue
  // too, so a property can be used without naming one of its values.
  types.push_back(
      Dual("IULModelProperty", IID_IULModelProperty,
           {Get("ClassName", 0, {Ret(VT_BSTR, "ppVal")}),
            Get("ClassId", 0x60020001, {RetType("UL_CLSID", "ppVal")}),
            Get("Count", 0x60020002, {Ret(VT_I4, "ppVal")}),
            Get("Flags", 0x60020003, {RetType("UL_ModelPropertyFlags", "ppVal")}),
            Get("PropertyValues", 0x60020004, {RetType("IULPropertyValueCollection", "ppVal")}),
            Get("Value", 0x60020005, {Opt("ValueId"), Opt("ValueType"), Ret(VT_VARIANT, "ppVal")}),
            Put("Value", 0x60020005, {Opt("ValueId"), Opt("ValueType"), In("value", VT_VARIANT)}),
            Get("DataType", 0x60020006, {Opt("ValueId"), RetType("UL_ValueTypes")}),
            Method("FormatAsString", 0x60020007, {Ret(VT_BSTR)}),
            Method("RemoveValue", 0x60020008, {Opt("ValueId"), Ret(VT_BOOL)}),
            Method("RemoveAllValues", 0x60020009, {Ret(VT_BOOL)}),
            Method("IsValid", 0x6002000A, {Ret(VT_BOOL)})}));
  // Read access only: there is no Add, Remove or Clear. Values are changed through the property
  // itself, by the Value put, RemoveValue and RemoveAllValues of IULModelProperty.
  types.push_back(
      Dual("IULPropertyValueCollection", IID_IULPropertyValueCollection,
           {Get("Item", 0, {In("ValueId", VT_VARIANT), RetType("IULPropertyValue", "ppVal")}),
            Get("Count", 0x60020001, {Ret(VT_I4)}),
            Get("_NewEnum", DISPID_NEWENUM, {Ret(VT_UNKNOWN, "ppVal")})}));
  // The default member is ValueId, not Value, so a script has to write Value to get at the
  // content. The value and its id each have a type of their own, ValueType and ValueIdType, and
  // each has a method that lists the types it can be asked for in.
  types.push_back(
      Dual("IULPropertyValue", IID_IULPropertyValue,
           {Get("ValueId", 0, {Opt("ValueType"), Ret(VT_VARIANT, "ppVal")}),
            Get("PropertyClassId", 0x60020001, {RetType("UL_CLSID", "ppVal")}),
            Get("PropertyClassName", 0x60020002, {Ret(VT_BSTR, "ppVal")}),
            Get("Value", 0x60020003, {Opt("ValueType"), Ret(VT_VARIANT, "ppVal")}),
            Get("ValueType", 0x60020004, {RetType("UL_ValueTypes", "ppVal")}),
            Get("ValueIdType", 0x60020005, {RetType("UL_ValueTypes", "ppVal")}),
            Method("GetSupportedValueTypes", 0x60020006, {Ret(VT_SAFEARRAY, "ppVal")}),
            Method("GetSupportedValueIdTypes", 0x60020007, {Ret(VT_SAFEARRAY, "ppVal")})}));
  // Id 0 belongs to Count, so using the bag as a plain value gives the number of properties. Value
  // takes a VARIANT selector, Name a numeric index only. ClearAll has an empty parameter list and
  // thus returns nothing but its HRESULT.
  types.push_back(
      Dual("IULPropertyBag", IID_IULPropertyBag,
           {Get("Count", 0, {Ret(VT_I4)}, "Returns the number of properties"),
            Get("Value", 0x60020001, {In("Property", VT_VARIANT), Ret(VT_VARIANT)},
                "Retrieves the indicated property in the bag"),
            Put("Value", 0x60020001, {In("Property", VT_VARIANT), In("newVal", VT_VARIANT)},
                "Populates the indicated property in the bag"),
            Get("Name", 0x60020002, {In("PropertyIdx", VT_I4), Ret(VT_BSTR)},
                "Retrieves the indicated property name in the bag"),
            Method("ClearAll", 0x60020003, {}, "Removes all properties from the bag"),
            Method("Add", 0x60020004, {In("Name", VT_BSTR), In("Value", VT_VARIANT), Ret(VT_BOOL)},
                   "Adds a new property to the bag")}));
  // Ids 0 to 0x60020004 name the same properties as in IULModelDirectory, but 0x60020005 is
  // IsOfType here and LocateDirectory there. Ids therefore cannot be carried over from one
  // interface to the other.
  types.push_back(Dual(
      "IULModelDirectoryUnit", IID_IULModelDirectoryUnit,
      {Get("Name", 0, {Ret(VT_BSTR)}, "Model Directory unit name."),
       Get("Locator", 0x60020001, {Ret(VT_BSTR)},
           "Location of directory unit including absolute path and parameters."),
       Get("Type", 0x60020002, {RetType("UL_ModelDirectoryType")}, "Type of a directory unit."),
       Get("Flags", 0x60020003, {RetType("UL_ModelDirectoryFlags")}, "Directory unit flags."),
       Get("PropertyBag", 0x60020004, {Opt("List"), Opt("AsString"), RetType("IULPropertyBag")},
           "Returns a property bag with the directory unit properties"),
       Put("PropertyBag", 0x60020004,
           {Opt("List"), Opt("AsString"), InType("newVal", "IULPropertyBag")},
           "Submits a property bag with directory unit properties"),
       Method("IsOfType", 0x60020005, {InType("Directory", "IULModelDirectory"), Ret(VT_BOOL)},
              "Returns true if Directory has the same type of connection as self.")},
      "IULMOdelDirectoryUnit Interface"));
  // For interfaces the server's objects use among themselves: hidden from browsers and, through
  // FRESTRICTED, marked as not for use from macro languages.
  const WORD hiddenRestricted = TYPEFLAG_FHIDDEN | TYPEFLAG_FRESTRICTED;
  // Both members answer by direct return value, LONG and ULONG_PTR in sessions.h, and have no
  // parameters, so the lists are empty. The session collection uses IsMember to leave out sessions
  // that are no longer registered. Ids of the custom interfaces start at 0x60010000, apart from
  // those of the script interfaces.
  types.push_back(
      Custom("_IULCollectionBridge", IID__IULCollectionBridge, hiddenRestricted,
             {Method("IsMember", 0x60010000, {}), Method("GetRegistrationId", 0x60010001, {})},
             "_IULCollectionBridge Interface."));
  // The link between a unit and a session: ULSession::Open asks the unit for this interface, reads
  // the tag as text and converts it to the object id that the provider is given.
  types.push_back(Custom("_IULSessionBridge", IID__IULSessionBridge, hiddenRestricted,
                         {Method("GetPersistenceUnitTag", 0x60010000, {RetType("UL_OBJID")})}));
  // Both members use one array argument in both directions, so it is declared in and out and not
  // as a result.
  types.push_back(
      Custom("_IULModelPropertyCollectionEx", IID__IULModelPropertyCollectionEx, hiddenRestricted,
             {Method("RetrieveProperties", 0x60010000, {InOut("ppVal", VT_SAFEARRAY)}),
              Method("PopulateProperties", 0x60010001, {InOut("ppVal", VT_SAFEARRAY)})}));
  // Hidden but not restricted, unlike the three bridges above. ULSession implements it next to
  // IULSession, so a client reaches it by querying a session for this interface.
  types.push_back(Custom("IULSessionTransactionErrors", IID_IULSessionTransactionErrors,
                         TYPEFLAG_FHIDDEN,
                         {Method("Count", 0x60010000, {Ret(VT_I4)}),
                          Method("RetrieveErrors", 0x60010001, {Ret(VT_SAFEARRAY, "ppVal")}),
                          Method("Clear", 0x60010002, {Ret(VT_BOOL)})}));

  // --- Classes ----------------------------------------------------------------------
  types.push_back(CoClass("Application", CLSID_Application, true,
                          "Encapsulates application-wide functionality, and serves as the root of "
                          "the API's object hierarchy",
                          {{"IULApplication", dflt}}));
  // Not creatable: clients get the object from the ApplicationEnvironment property of
  // IULApplication.
  types.push_back(CoClass("ApplicationEnvironment", CLSID_ApplicationEnvironment, false,
                          "Renders information about run-time environment",
                          {{"IULApplicationEnvironment", dflt}}));
  // The class has the plural name and its interface the Collection name; the session, unit and
  // directory collections are paired in the same way.
  types.push_back(CoClass("ApplicationServices", CLSID_ApplicationServices, false,
                          "Represents a variety of application services provided by the "
                          "application",
                          {{"IULApplicationServiceCollection", dflt}}));
  types.push_back(CoClass("ApplicationService", CLSID_ApplicationService, false, "",
                          {{"IULApplicationService", dflt}}));
  types.push_back(CoClass("PersistenceUnits", CLSID_PersistenceUnits, false,
                          "A collection contains all outer level persistence units loaded in the "
                          "application",
                          {{"IULPersistenceUnitCollection", dflt}}));
  // Lists _IULSessionBridge because ULSession::Open depends on it: a unit object without it is
  // refused with ULMEC_E_INVALIDARG. The 0 keeps IULPersistenceUnit as the default interface.
  types.push_back(CoClass("PersistenceUnit", CLSID_PersistenceUnit, false,
                          "Encapsulates information required to connect to an existing, outer "
                          "level persistence unit within an application",
                          {{"IULPersistenceUnit", dflt}, {"_IULSessionBridge", 0}}));
  // Not offered for creation by clients; NewSessionCollection makes it inside the server, a new
  // one for each call.
  types.push_back(CoClass("Sessions", CLSID_Sessions, false,
                          "A collection contains the active connections between the API client "
                          "and the application",
                          {{"IULSessionCollection", dflt}}));
  // These three are the interfaces ULSession names as its bases in sessions.h. A change to that
  // base list has to be repeated here, or type information and object disagree.
  types.push_back(CoClass(
      "Session", CLSID_Session, false,
      "Connects an API client to a persistence unit in the application",
      {{"IULSession", dflt}, {"IULSessionTransactionErrors", 0}, {"_IULCollectionBridge", 0}}));
  types.push_back(CoClass("ModelObjects", CLSID_ModelObjects, false,
                          "A collection of ModelObject instances",
                          {{"IULModelObjectCollection", dflt}}));
  types.push_back(CoClass("ModelObject", CLSID_ModelObject, false,
                          "Represents a single object in a model", {{"IULModelObject", dflt}}));
  // The second interface exchanges properties through arrays and is kept off the default one, so
  // scripts see just the plain collection.
  types.push_back(
      CoClass("ModelProperties", CLSID_ModelProperties, false,
              "A collection of properties that associated with a model object",
              {{"IULModelPropertyCollection", dflt}, {"_IULModelPropertyCollectionEx", 0}}));
  types.push_back(CoClass("ModelProperty", CLSID_ModelProperty, false,
                          "Represents a single property on a given object",
                          {{"IULModelProperty", dflt}}));
  types.push_back(CoClass("PropertyValues", CLSID_PropertyValues, false,
                          "Targeting value type conversions and holds all values for selected "
                          "model object property",
                          {{"IULPropertyValueCollection", dflt}}));
  // Reached through Item or the enumerator of the value collection, so it is not marked as
  // creatable.
  types.push_back(CoClass("PropertyValue", CLSID_PropertyValue, false,
                          "Represents a single value of a given property",
                          {{"IULPropertyValue", dflt}}));
  // Together with Application one of the two classes marked as creatable. Scripts need to make
  // bags themselves, since the Create member of the unit collection takes a filled one as its
  // first argument.
  types.push_back(CoClass("PropertyBag", CLSID_PropertyBag, true,
                          "Placeholder for array of properties", {{"IULPropertyBag", dflt}}));
  types.push_back(CoClass("ModelDirectories", CLSID_ModelDirectories, false,
                          "Enumerates available top-level model directories.",
                          {{"IULModelDirectoryCollection", dflt}}));
  // Carries _IULCollectionBridge like Session does, which gives the server a membership test and a
  // registration id for entries of the directory collection. The directory unit class below has no
  // such interface.
  types.push_back(CoClass("ModelDirectory", CLSID_ModelDirectory, false,
                          "Encapsulates information on a single model directory entry.",
                          {{"IULModelDirectory", dflt}, {"_IULCollectionBridge", 0}}));
  types.push_back(CoClass("ModelDirectoryUnit", CLSID_ModelDirectoryUnit, false,
                          "Encapsulates information on a single model directory unit entry.",
                          {{"IULModelDirectoryUnit", dflt}}));
  return lib;
}

}  // namespace

// Built on the first call and then shared. Initialization of a local static runs once even when
// threads arrive together, and the object stays at the same address, which the exported function
// at the end relies on.
const TypeLibraryDescription& UlmecTypeLibrary() {
  static const TypeLibraryDescription library = Build();
  return library;
}

// Creates a library object from the description on each call and looks up the one type by its
// interface id. The result is a null pointer when the library cannot be made or holds no type with
// that id, so callers have to test it.
pm::com::ComPtr<ITypeInfo> UlmecTypeInfo(REFIID iid) {
  pm::com::ComPtr<ITypeLib> library;
  pm::com::ComPtr<ITypeInfo> info;
  if (SUCCEEDED(pm::com::CreateTypeLibrary(UlmecTypeLibrary(), library.put())))
    library->GetTypeInfoOfGuid(iid, info.put());
  return info;
}

// Registers the same description that UlmecTypeInfo serves, so the registered id, version and
// locale are those set in Build.
HRESULT RegisterUlmecTypeLibrary(std::string_view modulePath) {
  return pm::com::RegisterTypeLibrary(UlmecTypeLibrary(), modulePath);
}

// Takes no path, because the description alone identifies what is to be removed. It has to carry
// the same id and version as at registration, so unregister before moving to a changed version
// number.
HRESULT UnregisterUlmecTypeLibrary() { return pm::com::UnregisterTypeLibrary(UlmecTypeLibrary()); }

}  // namespace Ulmec

// C linkage keeps the exported name undecorated, so a host can find the function by name in the
// loaded module. The pointer refers to the shared static description: it is valid while the module
// stays loaded and must not be freed by the caller.
extern "C" AUTOAPI_API const pm::com::TypeLibraryDescription* PmGetTypeLibraryDescription() {
  return &Ulmec::UlmecTypeLibrary();
}
