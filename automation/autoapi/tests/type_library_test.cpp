// The type library: its registration and loading by library id, its
// classes, interfaces, enumerations and members, and its agreement with the
// dispatch tables of the classes built here.
#include <map>
#include <set>
#include <string>

#include "automation/autoapi/apiobjects/model_directories.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/apiobjects/type_library.h"
#include "automation/autoapi/tests/autoapi_test.h"
#include "platform/com/typelib.h"
#include "platform/core/dynlib.h"
#include "platform/core/registry.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;

// Checks the Ulmec type library through the standard ITypeLib and ITypeInfo calls. The fixture
// builds a fresh library for each test straight from UlmecTypeLibrary(), so the tests can walk it
// without any registration. Types() flattens it into a list, InfoOf() picks one type from that
// list by name, and Members() turns a type's functions into a map of names to dispatch ids. The
// tests compare these with fixed expectations, then with what live objects answer through
// IDispatch. The last test alone goes through the registry, and it has to unregister what it
// registered.
class TypeLibraryTest : public AutoapiTest {
 protected:
  void SetUp() override {
    AutoapiTest::SetUp();
    ASSERT_EQ(pm::com::CreateTypeLibrary(UlmecTypeLibrary(), library.put()), S_OK);
  }
  // The fixture's reference goes first, so it does not outlive the base class's cleanup or the
  // reset of the dynamic libraries.
  void TearDown() override {
    library.Reset();
    AutoapiTest::TearDown();
    pm::platform::ResetDynamicLibraries();
  }
  // A copy of the facts the tests compare. The info pointer holds its own reference, so an entry
  // stays usable after the list it came from is gone.
  struct Type {
    TYPEKIND kind;
    WORD flags;
    std::string name, help;
    ComPtr<ITypeInfo> info;
  };
  std::vector<Type> Types() {
    std::vector<Type> out;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
      Type t;
      EXPECT_EQ(library->GetTypeInfo(i, t.info.put()), S_OK);
      // The TYPEATTR belongs to the type info and must be handed back to it, so kind and flags are
      // copied out before the release.
      TYPEATTR* attr = nullptr;
      EXPECT_EQ(t.info->GetTypeAttr(&attr), S_OK);
      t.kind = attr->typekind;
      t.flags = attr->wTypeFlags;
      t.info->ReleaseTypeAttr(attr);
      Bstr name, help;
      // MEMBERID_NIL asks for the name and help text of the type itself instead of one of its
      // members.
      EXPECT_EQ(t.info->GetDocumentation(MEMBERID_NIL, name.put(), help.put(), nullptr, nullptr),
                S_OK);
      t.name = name.Text();
      t.help = help.Text();
      out.push_back(std::move(t));
    }
    return out;
  }
  // Walks the whole library again at each call and compares names exactly, case included. An
  // unknown name gives an empty pointer, so callers check the result before using it.
  ComPtr<ITypeInfo> InfoOf(const std::string& name) {
    for (Type& t : Types())
      if (t.name == name) return t.info;
    return {};
  }
  // Member name -> dispatch id of a type.
  static std::map<std::string, DISPID> Members(ITypeInfo* info) {
    // Keyed by name, so a property's get and put functions, which share a name, become one entry.
    // The size therefore counts distinct names and can be smaller than cFuncs.
    std::map<std::string, DISPID> out;
    TYPEATTR* attr = nullptr;
    info->GetTypeAttr(&attr);
    for (UINT i = 0; i < attr->cFuncs; ++i) {
      FUNCDESC* f = nullptr;
      info->GetFuncDesc(i, &f);
      Bstr name;
      UINT got = 0;
      // GetNames would list the member's name followed by its parameters' names; room for one
      // keeps just the member's. The caller owns the returned string, and Attach passes it to the
      // Bstr, which frees it.
      BSTR names[1] = {nullptr};
      info->GetNames(f->memid, names, 1, &got);
      name.Attach(names[0]);
      out[name.Text()] = f->memid;
      info->ReleaseFuncDesc(f);
    }
    info->ReleaseTypeAttr(attr);
    return out;
  }
  ComPtr<ITypeLib> library;
};

TEST_F(TypeLibraryTest, LibraryIdentity) {
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, LIBID_Ulmec);
  EXPECT_EQ(attr->wMajorVerNum, 4);
  EXPECT_EQ(attr->wMinorVerNum, 1);
  // 1033 is 0x409, US English. The registration test meets the same number in hex as the 409 key.
  EXPECT_EQ(attr->lcid, 1033u);
  library->ReleaseTLibAttr(attr);
  Bstr name, help;
  // Index -1 means the library itself; 0 and up would mean its types.
  ASSERT_EQ(library->GetDocumentation(-1, name.put(), help.put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.Text(), "Ulmec");
  EXPECT_EQ(help.Text(), "Quorba Script Client API 4.1 Type Library");
}

TEST_F(TypeLibraryTest, ClassesInterfacesAndTheirFlags) {
  std::vector<Type> types = Types();
  std::set<std::string> creatable;
  int classes = 0, interfaces = 0;
  // Compared for equality below, so a dispatch interface with one flag too many fails just as one
  // with a flag missing does.
  const WORD dual =
      TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FHIDDEN;
  for (const Type& t : types) {
    SCOPED_TRACE(t.name);
    if (t.kind == TKIND_COCLASS) {
      ++classes;
      if (t.flags & TYPEFLAG_FCANCREATE) creatable.insert(t.name);
    } else if (t.kind == TKIND_DISPATCH) {
      ++interfaces;
      EXPECT_EQ(t.flags, dual);
    } else if (t.kind == TKIND_INTERFACE) {
      ++interfaces;
      // Plain interfaces are hidden, and those whose name starts with an underscore are restricted
      // as well: _IULCollectionBridge needs both flags.
      EXPECT_EQ(t.flags,
                t.name[0] == '_' ? TYPEFLAG_FHIDDEN | TYPEFLAG_FRESTRICTED : TYPEFLAG_FHIDDEN);
    }
  }
  EXPECT_EQ(classes, 18);
  EXPECT_EQ(creatable, (std::set<std::string>{"Application", "PropertyBag"}));
  EXPECT_EQ(interfaces, 22);

  struct Help {
    const char* name;
    const char* help;
  } helps[] = {
      {"IULModelDirectory", "IULModelDirectoriesCollection Interface"},
      {"IULModelDirectoryUnit", "IULMOdelDirectoryUnit Interface"},
      {"_IULCollectionBridge", "_IULCollectionBridge Interface."},
      {"IULSession", "IULSession Interface"},
      {"PropertyBag", "Placeholder for array of properties"},
      {"ApplicationService", ""},
      {"UL_OBJID", "Object identifier"},
      {"errorTevro", "Tevro Error Codes"},
  };
  // The texts must match to the letter, including capitals and a closing full stop.
  for (const Help& h : helps) {
    SCOPED_TRACE(h.name);
    ComPtr<ITypeInfo> info = InfoOf(h.name);
    ASSERT_TRUE(info);
    Bstr help;
    info->GetDocumentation(MEMBERID_NIL, nullptr, help.put(), nullptr, nullptr);
    EXPECT_EQ(help.Text(), h.help);
  }

  // A class names its interfaces, the default one first.
  ComPtr<ITypeInfo> unit = InfoOf("PersistenceUnit");
  ASSERT_TRUE(unit);
  // An HREFTYPE has meaning just for the type info that gave it out, so it is resolved through
  // unit again.
  HREFTYPE ref = 0;
  INT flags = 0;
  ASSERT_EQ(unit->GetRefTypeOfImplType(0, &ref), S_OK);
  ASSERT_EQ(unit->GetImplTypeFlags(0, &flags), S_OK);
  // Equality also rules out the source and restricted flags on the default interface.
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
  ComPtr<ITypeInfo> implemented;
  ASSERT_EQ(unit->GetRefTypeInfo(ref, implemented.put()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(implemented->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, IID_IULPersistenceUnit);
  implemented->ReleaseTypeAttr(attr);
  // Index 1 exists and index 2 does not, so the class lists exactly two interfaces.
  ASSERT_EQ(unit->GetRefTypeOfImplType(1, &ref), S_OK);
  EXPECT_EQ(unit->GetRefTypeOfImplType(2, &ref), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLibraryTest, EnumerationsAndCodes) {
  // Failure codes have the top bit set and do not fit a positive LONG, hence the casts: 0x800403EB
  // becomes -2147482645. 0x0004081B has that bit clear and stays positive. Two names share
  // 0x80040817, so the search below goes by name and not by value.
  struct Constant {
    const char* type;
    const char* name;
    LONG value;
  } constants[] = {
      {"_UL_ModelDirectoryType", "ULD_MDT_QUILLON", 2},
      {"_UL_ModelDirectoryFlags", "ULD_MDF_ROOT", 2},
      {"_UL_ModelObjectFlags", "ULD_MOF_TRANSACTION", 32},
      {"_UL_ModelPropertyFlags", "ULD_MPF_NULL_OK", 128},
      {"_UL_ValueTypes", "ULVT_OBJID", 15},
      {"_UL_ValueTypes", "ULVT_BRANCH_LOG", 23},
      {"_UL_ErrorSeverityLevels", "ULD_ESL_FATAL", 3},
      {"_UL_SessionLevel", "ULD_SL_NONE", -1},
      {"_errorUlmec", "ULMEC_E_POINTER", static_cast<LONG>(0x800403EBu)},
      {"_errorUlmec", "ULMEC_E_MDC_DIRECTORYOBJ", static_cast<LONG>(0x80040515u)},
      {"_errorTevro", "ULMEC_TEVRO_FILE_VERSION1", static_cast<LONG>(0x80040817u)},
      {"_errorTevro", "ULMEC_TEVRO_FILE_VERSION2", static_cast<LONG>(0x80040817u)},
      {"_errorTevro", "ULMEC_TEVRO_PROPERTY_RETIRED", 0x0004081B},
  };
  for (const Constant& c : constants) {
    SCOPED_TRACE(c.name);
    ComPtr<ITypeInfo> info = InfoOf(c.type);
    ASSERT_TRUE(info);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_ENUM);
    bool found = false;
    // Stops after the first match, but the matching VARDESC is still released at the end of its
    // pass.
    for (UINT i = 0; i < attr->cVars && !found; ++i) {
      VARDESC* v = nullptr;
      ASSERT_EQ(info->GetVarDesc(i, &v), S_OK);
      BSTR names[1] = {nullptr};
      UINT got = 0;
      info->GetNames(v->memid, names, 1, &got);
      Bstr name;
      name.Attach(names[0]);
      if (name.Text() == c.name) {
        found = true;
        EXPECT_EQ(v->varkind, VAR_CONST);
        EXPECT_EQ(v->lpvarValue->lVal, c.value);
      }
      info->ReleaseVarDesc(v);
    }
    info->ReleaseTypeAttr(attr);
    EXPECT_TRUE(found);
    // The alias without the underscore names the enumeration.
    ComPtr<ITypeInfo> alias = InfoOf(c.type + 1);
    // Adding 1 to the pointer skips the underscore: "_UL_ValueTypes" is looked up as
    // "UL_ValueTypes".
    ASSERT_TRUE(alias);
    ASSERT_EQ(alias->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_ALIAS);
    // The hreftype member of the type description applies only when vt is VT_USERDEFINED, so this
    // is checked before it is resolved.
    EXPECT_EQ(attr->tdescAlias.vt, VT_USERDEFINED);
    ComPtr<ITypeInfo> target;
    EXPECT_EQ(alias->GetRefTypeInfo(attr->tdescAlias.hreftype, target.put()), S_OK);
    alias->ReleaseTypeAttr(attr);
    EXPECT_EQ(target.get() != nullptr, true);
  }
}

TEST_F(TypeLibraryTest, MembersCarryTheirDispatchIdsAndParameters) {
  ComPtr<ITypeInfo> property = InfoOf("IULModelProperty");
  ASSERT_TRUE(property);
  // In one GetIDsOfNames call the first name is the member and the later ones are its parameters.
  // The second id is thus a zero-based position: 1 makes ValueType the second parameter of Value.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Value"), const_cast<LPOLESTR>(u"ValueType")};
  MEMBERID ids[2] = {};
  ASSERT_EQ(property->GetIDsOfNames(names, 2, ids), S_OK);
  EXPECT_EQ(ids[0], 0x60020005);
  EXPECT_EQ(ids[1], 1);
  // Its property get: two optional VARIANTs and the VARIANT result.
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(property->GetTypeAttr(&attr), S_OK);
  bool seen = false;
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* f = nullptr;
    ASSERT_EQ(property->GetFuncDesc(i, &f), S_OK);
    // The dispatch id alone is not enough, since the get and put functions of one property share
    // it; invkind picks the get.
    if (f->memid == 0x60020005 && f->invkind == INVOKE_PROPERTYGET) {
      seen = true;
      // The count includes the result: parameters 0 and 1 are the optional ones, and 2 is the
      // return value, passed as a pointer to VARIANT.
      EXPECT_EQ(f->cParams, 3);
      EXPECT_EQ(f->cParamsOpt, 2);
      EXPECT_EQ(f->funckind, FUNC_DISPATCH);
      EXPECT_EQ(f->lprgelemdescParam[0].tdesc.vt, VT_VARIANT);
      EXPECT_EQ(f->lprgelemdescParam[2].paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
      EXPECT_EQ(f->lprgelemdescParam[2].tdesc.vt, VT_PTR);
      EXPECT_EQ(f->lprgelemdescParam[2].tdesc.lptdesc->vt, VT_VARIANT);
    }
    property->ReleaseFuncDesc(f);
  }
  property->ReleaseTypeAttr(attr);
  EXPECT_TRUE(seen);

  // An interface result is a pointer to a pointer to the interface.
  ComPtr<ITypeInfo> collection = InfoOf("IULModelDirectoryCollection");
  ASSERT_EQ(collection->GetTypeAttr(&attr), S_OK);
  FUNCDESC* item = nullptr;
  ASSERT_EQ(collection->GetFuncDesc(0, &item), S_OK);
  // A reference into the FUNCDESC, so everything read through it, including the hreftype, has to
  // be used before ReleaseFuncDesc. Parameter 1 is the result. Each level is asserted before the
  // next is followed, because lptdesc is valid only under VT_PTR.
  const TYPEDESC& out = item->lprgelemdescParam[1].tdesc;
  ASSERT_EQ(out.vt, VT_PTR);
  ASSERT_EQ(out.lptdesc->vt, VT_PTR);
  ASSERT_EQ(out.lptdesc->lptdesc->vt, VT_USERDEFINED);
  ComPtr<ITypeInfo> directory;
  ASSERT_EQ(collection->GetRefTypeInfo(out.lptdesc->lptdesc->hreftype, directory.put()), S_OK);
  collection->ReleaseFuncDesc(item);
  collection->ReleaseTypeAttr(attr);
  Bstr name;
  directory->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr);
  EXPECT_EQ(name.Text(), "IULModelDirectory");
  // DISPID_NEWENUM is the standard id (-4) that script engines call to start a For Each loop.
  EXPECT_EQ(Members(collection.get()).at("_NewEnum"), DISPID_NEWENUM);
}

// Every member that the type library gives an interface is reachable by
// name and dispatch id through the class that implements it.
TEST_F(TypeLibraryTest, DispatchTablesAgreeWithTheLibrary) {
  ComPtr<IULPropertyBag> bag;
  ASSERT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, bag.put_void()), S_OK);
  // The factories are emptied before the objects are created, and the contexts carry null
  // pointers: the checks below ask only for names, ids and type information, not for model data.
  UlmecProxy::InstallModelDirectoryFactories({});
  CProxyContext<UlmecProxy::IApplicationProxy> appContext(nullptr, nullptr);
  ComPtr<IULModelDirectoryCollection> collection;
  ASSERT_EQ(CreateObject<ULModelDirectoryCollection>(IID_IULModelDirectoryCollection,
                                                     collection.put_void(), appContext),
            S_OK);
  CProxyContext<UlmecProxy::IModelDirectoryCollectionProxy> dirContext(nullptr, nullptr);
  ComPtr<IULModelDirectory> directory;
  ASSERT_EQ(CreateObject<ULModelDirectory>(IID_IULModelDirectory, directory.put_void(), dirContext),
            S_OK);
  CProxyContext<UlmecProxy::IModelDirectoryProxy> unitContext(nullptr, nullptr);
  ComPtr<IULModelDirectoryUnit> unit;
  ASSERT_EQ(
      CreateObject<ULModelDirectoryUnit>(IID_IULModelDirectoryUnit, unit.put_void(), unitContext),
      S_OK);
  // Holds raw pointers; the ComPtrs above keep the objects alive for the whole loop.
  struct Class {
    const char* interfaceName;
    IDispatch* object;
    const IID& iid;
  } classes[] = {{"IULPropertyBag", bag.get(), IID_IULPropertyBag},
                 {"IULModelDirectoryCollection", collection.get(), IID_IULModelDirectoryCollection},
                 {"IULModelDirectory", directory.get(), IID_IULModelDirectory},
                 {"IULModelDirectoryUnit", unit.get(), IID_IULModelDirectoryUnit}};
  for (const Class& c : classes) {
    SCOPED_TRACE(c.interfaceName);
    ComPtr<ITypeInfo> info = InfoOf(c.interfaceName);
    ASSERT_TRUE(info);
    // Without a lower bound, an empty member map would let the loop below pass having checked
    // nothing.
    EXPECT_GE(Members(info.get()).size(), 5u);
    for (const auto& [name, id] : Members(info.get())) {
      SCOPED_TRACE(name);
      // A named, writable string, because LPOLESTR is not const and the buffer must last through
      // the call.
      std::u16string wide = pm::cp1252::ToUtf16(name);
      LPOLESTR names[] = {wide.data()};
      // Starts at an id that stands for no member, so a call that leaves it untouched shows up as
      // a mismatch.
      DISPID got = DISPID_UNKNOWN;
      EXPECT_EQ(c.object->GetIDsOfNames(IID_NULL, names, 1, 0, &got), S_OK);
      EXPECT_EQ(got, id);
    }
    // IDispatch hands out the interface's type information.
    UINT count = 0;
    ASSERT_EQ(c.object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> served;
    ASSERT_EQ(c.object->GetTypeInfo(0, 0, served.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(served->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, c.iid);
    served->ReleaseTypeAttr(attr);
    // One type info is offered, so index 0 is the last valid one.
    EXPECT_EQ(c.object->GetTypeInfo(1, 0, served.put()), DISP_E_BADINDEX);
  }
}

TEST_F(TypeLibraryTest, RegisteredLibraryIsFoundByItsId) {
  ComPtr<ITypeLib> none;
  // Must fail before registration; otherwise the later success would prove nothing about
  // DllRegisterServer.
  EXPECT_EQ(LoadRegTypeLib(LIBID_Ulmec, 4, 1, 1033, none.put()), TYPE_E_LIBNOTREGISTERED);
  HMODULE lib = LoadLibrary("autoapi");
  ASSERT_NE(lib, nullptr);
  // Both functions live in the loaded module, so FreeLibrary has to wait until after unreg() has
  // run.
  auto reg = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, "DllRegisterServer"));
  auto unreg = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, "DllUnregisterServer"));
  ASSERT_EQ(reg(), S_OK);
  const std::string key = "TypeLib\\{EDCC1B58-24AD-4710-8377-D7386FB57247}\\4.1";
  char value[1024] = {};
  LONG size = sizeof value;
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size), ERROR_SUCCESS);
  EXPECT_STREQ(value, "Quorba Script Client API 4.1 Type Library");
  // RegQueryValue takes the buffer size in and writes the value's length back, so size is set
  // again before each query.
  size = sizeof value;
  // The locale subkey is written in hex: 4 * 256 + 9 = 1033.
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, (key + "\\409\\win32").c_str(), value, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, pm::platform::LibraryFile("autoapi"));
  size = sizeof value;
  // The interface's TypeLib value leads back to the library id used in the key above.
  ASSERT_EQ(
      RegQueryValue(HKEY_CLASSES_ROOT, "Interface\\{490B9801-FCB8-11D2-90A1-0010A4F2AD9E}\\TypeLib",
                    value, &size),
      ERROR_SUCCESS);
  EXPECT_STREQ(value, "{EDCC1B58-24AD-4710-8377-D7386FB57247}");

  ComPtr<ITypeLib> loaded;
  ASSERT_EQ(LoadRegTypeLib(LIBID_Ulmec, 4, 1, 1033, loaded.put()), S_OK);
  ComPtr<ITypeInfo> bag;
  ASSERT_EQ(loaded->GetTypeInfoOfGuid(CLSID_PropertyBag, bag.put()), S_OK);
  TYPEKIND kind{};
  // The library loaded through the registry must hold as many types as the one the fixture built
  // directly.
  EXPECT_EQ(loaded->GetTypeInfoCount(), library->GetTypeInfoCount());
  EXPECT_EQ(loaded->GetTypeInfoType(0, &kind), S_OK);
  // Both references are dropped before the server is unregistered and its module freed.
  bag.Reset();
  loaded.Reset();

  ASSERT_EQ(unreg(), S_OK);
  HKEY gone = nullptr;
  // Opens the key above the version, so removing 4.1 alone would not be enough.
  EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, "TypeLib\\{EDCC1B58-24AD-4710-8377-D7386FB57247}", 0,
                         KEY_READ, &gone),
            ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Interface\\{490B9801-FCB8-11D2-90A1-0010A4F2AD9E}", 0,
                         KEY_READ, &gone),
            ERROR_SUCCESS);
  EXPECT_EQ(LoadRegTypeLib(LIBID_Ulmec, 4, 1, 1033, loaded.put()), TYPE_E_LIBNOTREGISTERED);
  FreeLibrary(lib);
}

}  // namespace
}  // namespace Ulmec::test
