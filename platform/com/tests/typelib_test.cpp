// Type libraries served from a description: types, members and their
// parameters, names, and registration with loading by library id.
#include <string>

#include "platform/com/tests/com_test.h"
#include "platform/com/typelib.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/registry.h"

namespace pm::com::test {
namespace {

// {8F0A3B12-5C6D-4E7F-8091-A2B3C4D5E6F7}
constexpr GUID kLibId{0x8F0A3B12, 0x5C6D, 0x4E7F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
// {8F0A3B13-5C6D-4E7F-8091-A2B3C4D5E6F7}
constexpr IID kThingIid{
    0x8F0A3B13, 0x5C6D, 0x4E7F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
// {8F0A3B14-5C6D-4E7F-8091-A2B3C4D5E6F7}
constexpr CLSID kThingClsid{
    0x8F0A3B14, 0x5C6D, 0x4E7F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};

// Built once on first use and shared by reference, so pointers to it stay valid for the whole run.
// The order of the types matters to the tests: _Kinds is index 0, IThing 1 and Thing 2.
const TypeLibraryDescription& Description() {
  static const TypeLibraryDescription d = [] {
    TypeLibraryDescription lib;
    lib.name = "Things";
    lib.libid = kLibId;
    lib.major = 2;
    lib.minor = 5;
    // 1033 is 0x409, and the registry key further down uses the hexadecimal form.
    lib.lcid = 1033;
    lib.help = "Things Type Library";
    TypeDescription kinds;
    kinds.kind = TKIND_ENUM;
    kinds.name = "_Kinds";
    kinds.constants = {{"KIND_A", 1, "first"}, {"KIND_B", 7, "second"}};
    lib.types.push_back(kinds);
    TypeDescription thing;
    thing.kind = TKIND_DISPATCH;
    thing.name = "IThing";
    thing.guid = kThingIid;
    thing.flags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    thing.help = "IThing Interface";
    // Count has id 0 and Scale 0x60020001, so a member's id is not its index. GetFuncDesc takes
    // the index, GetNames and GetDocumentation the id.
    thing.members = {
        {"Count",
         0,
         INVOKE_PROPERTYGET,
         {{"pVal", VT_I4, "", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}},
         "How many"},
        {"Scale",
         0x60020001,
         INVOKE_FUNC,
         {{"Factor", VT_R8, "", PARAMFLAG_FIN},
          {"Offset", VT_VARIANT, "", PARAMFLAG_FIN | PARAMFLAG_FOPT},
          {"Kind", VT_USERDEFINED, "_Kinds", PARAMFLAG_FIN},
          {"pVal", VT_USERDEFINED, "IThing", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}},
         "Scales"},
    };
    lib.types.push_back(thing);
    TypeDescription cls;
    cls.kind = TKIND_COCLASS;
    cls.name = "Thing";
    cls.guid = kThingClsid;
    cls.flags = TYPEFLAG_FCANCREATE;
    cls.interfaces = {{"IThing", IMPLTYPEFLAG_FDEFAULT}};
    lib.types.push_back(cls);
    return lib;
  }();
  return d;
}

// The function a module exports to offer its library. It hands out a pointer to the shared
// description, which the caller must not free.
const TypeLibraryDescription* DescriptionEntry() { return &Description(); }

class TypeLibTest : public ComTest {
 protected:
  void TearDown() override {
    ComTest::TearDown();
    platform::ResetDynamicLibraries();
  }
};

TEST_F(TypeLibTest, MembersNamesAndParameters) {
  ComPtr<ITypeLib> lib;
  ASSERT_EQ(CreateTypeLibrary(Description(), lib.put()), S_OK);
  EXPECT_EQ(lib->GetTypeInfoCount(), 3u);
  ComPtr<ITypeInfo> thing;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(kThingIid, thing.put()), S_OK);
  EXPECT_EQ(lib->GetTypeInfoOfGuid(GUID_NULL, thing.put()), TYPE_E_ELEMENTNOTFOUND);
  // Fetched again because the failed lookup above was given the same pointer to fill.
  ASSERT_EQ(lib->GetTypeInfoOfGuid(kThingIid, thing.put()), S_OK);

  BSTR names[6] = {};
  UINT got = 0;
  // The member's own name comes first and its parameters follow in order, so four parameters give
  // five names.
  ASSERT_EQ(thing->GetNames(0x60020001, names, 6, &got), S_OK);
  ASSERT_EQ(got, 5u);
  const char* expected[] = {"Scale", "Factor", "Offset", "Kind", "pVal"};
  for (UINT i = 0; i < got; ++i) {
    EXPECT_EQ(BstrToText(names[i]), expected[i]);
    SysFreeString(names[i]);
  }
  ASSERT_EQ(thing->GetNames(0x60020001, names, 2, &got), S_OK);
  EXPECT_EQ(got, 2u) << "no more names than room";
  // Only two entries were filled this time. The others still hold strings freed in the loop above
  // and must not be freed again.
  SysFreeString(names[0]);
  SysFreeString(names[1]);
  EXPECT_EQ(thing->GetNames(42, names, 6, &got), TYPE_E_ELEMENTNOTFOUND);

  // The casts are needed because the interface takes names as pointers to non-const; the literals
  // must not be written to.
  LPOLESTR query[] = {const_cast<LPOLESTR>(u"scale"), const_cast<LPOLESTR>(u"KIND"),
                      const_cast<LPOLESTR>(u"nothing")};
  MEMBERID ids[3] = {};
  EXPECT_EQ(thing->GetIDsOfNames(query, 3, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 0x60020001);
  // Kind is the third parameter, counted from zero. As with IDispatch, the unknown name fails the
  // call but the other ids are still given.
  EXPECT_EQ(ids[1], 2);
  EXPECT_EQ(ids[2], MEMBERID_NIL);

  FUNCDESC* f = nullptr;
  ASSERT_EQ(thing->GetFuncDesc(1, &f), S_OK);
  EXPECT_EQ(f->cParams, 4);
  // Only Offset carries PARAMFLAG_FOPT.
  EXPECT_EQ(f->cParamsOpt, 1);
  // A dual interface starts with the three IUnknown and four IDispatch methods in slots 0 to 6.
  // Count takes slot 7 and Scale slot 8, which is byte 64 with 8-byte pointers.
  EXPECT_EQ(f->oVft, static_cast<SHORT>(8 * sizeof(void*)));
  EXPECT_EQ(f->lprgelemdescParam[0].tdesc.vt, VT_R8);
  EXPECT_EQ(f->lprgelemdescParam[2].tdesc.vt, VT_USERDEFINED) << "an enumeration is by value";
  // The reference equals the index of _Kinds in the library, the type that the parameter names.
  EXPECT_EQ(f->lprgelemdescParam[2].tdesc.hreftype, 0u);
  ASSERT_EQ(f->lprgelemdescParam[3].tdesc.vt, VT_PTR);
  // The parameter hands back an IThing, so it is a pointer to an interface pointer and shows two
  // VT_PTR levels.
  EXPECT_EQ(f->lprgelemdescParam[3].tdesc.lptdesc->vt, VT_PTR) << "an interface is a pointer";
  // The description belongs to the type info that made it, so it goes back there and is not freed
  // piece by piece.
  thing->ReleaseFuncDesc(f);
  EXPECT_EQ(thing->GetFuncDesc(2, &f), TYPE_E_ELEMENTNOTFOUND);

  Bstr name, help;
  ASSERT_EQ(thing->GetDocumentation(0, name.put(), help.put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.Text(), "Count");
  EXPECT_EQ(help.Text(), "How many");
  ComPtr<ITypeLib> containing;
  // Not a valid index here, so the 1 below has to come from the call.
  UINT index = 9;
  ASSERT_EQ(thing->GetContainingTypeLib(containing.put(), &index), S_OK);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(containing.get(), lib.get());

  BOOL isName = FALSE;
  ASSERT_EQ(lib->IsName(const_cast<LPOLESTR>(u"kind_b"), 0, &isName), S_OK);
  // Names of enumeration constants count too, and case does not matter.
  EXPECT_TRUE(isName);
  ASSERT_EQ(lib->IsName(const_cast<LPOLESTR>(u"Absent"), 0, &isName), S_OK);
  EXPECT_FALSE(isName);
  ITypeInfo* found[2] = {};
  MEMBERID memids[2] = {};
  // Room in the arrays on the way in, number of matches on the way out.
  USHORT count = 2;
  ASSERT_EQ(lib->FindName(const_cast<LPOLESTR>(u"Count"), 0, found, memids, &count), S_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(memids[0], 0);
  // FindName hands over a reference with each match, and a raw pointer does not release it by
  // itself.
  found[0]->Release();

  ComPtr<ITypeInfo> kinds;
  ASSERT_EQ(lib->GetTypeInfo(0, kinds.put()), S_OK);
  VARDESC* v = nullptr;
  ASSERT_EQ(kinds->GetVarDesc(1, &v), S_OK);
  // Index 1 is KIND_B, whose value is 7; the index and the value of a constant are separate
  // things.
  EXPECT_EQ(v->lpvarValue->lVal, 7);
  ASSERT_EQ(kinds->GetDocumentation(v->memid, name.put(), help.put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.Text(), "KIND_B");
  EXPECT_EQ(help.Text(), "second");
  kinds->ReleaseVarDesc(v);
}

TEST_F(TypeLibTest, ModulesCarryTheirLibraryAndRegistrationFindsIt) {
  // This library exists but exports no description. It fails with the same code as a path that
  // leads nowhere.
  platform::RegisterVirtualLibrary(platform::ModuleKey("nolibrary"), {});
  platform::VirtualSymbols symbols;
  // The entry name is what marks a module as carrying a type library.
  symbols[kTypeLibraryEntry] = platform::AsFarProc(&DescriptionEntry);
  platform::RegisterVirtualLibrary(platform::ModuleKey("things"), symbols);
  ComPtr<ITypeLib> lib;
  EXPECT_EQ(LoadTypeLib(u"nolibrary", lib.put()), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(LoadTypeLib(u"/no/such/module.so", lib.put()), TYPE_E_CANTLOADLIBRARY);
  ASSERT_EQ(LoadTypeLib(u"things", lib.put()), S_OK);
  lib.Reset();

  // The module is in place, but lookup by library id goes through the registry, which has no entry
  // yet.
  EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 5, 1033, lib.put()), TYPE_E_LIBNOTREGISTERED);
  ASSERT_EQ(RegisterTypeLibrary(Description(), "things"), S_OK);
  char value[256] = {};
  LONG size = sizeof value;
  // The path is made of the library id, major.minor, the locale in hexadecimal without leading
  // zeros, and the platform.
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT,
                          "TypeLib\\{8F0A3B12-5C6D-4E7F-8091-A2B3C4D5E6F7}\\2.5\\409\\win32", value,
                          &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(value, "things");
  ASSERT_EQ(LoadRegTypeLib(kLibId, 2, 5, 1033, lib.put()), S_OK);
  lib.Reset();
  // Another locale falls back to the neutral one, which is not there.
  EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 5, 0x407, lib.put()), TYPE_E_LIBNOTREGISTERED);
  // A higher minor version than the registered 2.5 is not served by it.
  EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 6, 1033, lib.put()), TYPE_E_LIBNOTREGISTERED);

  // A second version keeps the library's key when the first goes.
  TypeLibraryDescription other = Description();
  // Changes a copy; the shared description stays at 2.5.
  other.minor = 6;
  ASSERT_EQ(RegisterTypeLibrary(other, "things"), S_OK);
  ASSERT_EQ(UnregisterTypeLibrary(Description()), S_OK);
  EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 5, 1033, lib.put()), TYPE_E_LIBNOTREGISTERED);
  // The module "things" still describes itself as 2.5. The load succeeds all the same, so the
  // version is matched against the registry and not against the loaded library.
  ASSERT_EQ(LoadRegTypeLib(kLibId, 2, 6, 1033, lib.put()), S_OK);
  lib.Reset();
  ASSERT_EQ(UnregisterTypeLibrary(other), S_OK);
  HKEY key = nullptr;
  // With the last version gone, the library's own key and the key of its interface have to be gone
  // as well.
  EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, "TypeLib\\{8F0A3B12-5C6D-4E7F-8091-A2B3C4D5E6F7}", 0,
                         KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Interface\\{8F0A3B13-5C6D-4E7F-8091-A2B3C4D5E6F7}", 0,
                         KEY_READ, &key),
            ERROR_SUCCESS);
}

}  // namespace
}  // namespace pm::com::test
