/*
 * Serves ITypeLib and ITypeInfo from in-memory type descriptions, and registers, unregisters and
 * loads such libraries. Loading by id finds a path in the registry, loads that module, asks its
 * exported entry for a description and wraps it in a TypeLibrary. Each TypeInfo is a library
 * pointer plus an index into that description, which is read in place and not copied, so it must
 * stay valid while a library or one of its types is in use. Registration and lookup must build the
 * same key names, or a registered library is not found.
 */
#include "platform/com/typelib.h"

#include <cstdio>
#include <map>
#include <memory>

#include "platform/com/activation.h"
#include "platform/com/classes_tree.h"
#include "platform/core/codepage.h"
#include "platform/core/dynlib.h"
#include "platform/core/registry.h"

namespace pm::com {
namespace {

// {00020424-0000-0000-C000-000000000046}: the automation marshaler.
constexpr const char* kAutomationProxyStub = "{00020424-0000-0000-C000-000000000046}";

BSTR NewBstr(std::string_view text) { return TextToBstr(text); }

// Callers may pass null for texts they do not want, and then no string is allocated. A string that
// is stored belongs to the caller.
void SetOut(BSTR* out, std::string_view text) {
  if (out) *out = NewBstr(text);
}

// Both numbers are decimal, so major 1 and minor 10 give "1.10". LoadRegTypeLib spells the same
// form out itself, and the two must agree.
std::string VersionText(const TypeLibraryDescription& d) {
  return std::to_string(d.major) + "." + std::to_string(d.minor);
}

// Lower-case hexadecimal without prefix or padding: 0x409 becomes "409" and 0 becomes "0".
std::string LcidText(LCID lcid) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(lcid));
  return buffer;
}

class TypeLibrary;

// One type of a library. Descriptions handed out (TYPEATTR, FUNCDESC,
// VARDESC) are kept here until their Release call.
class TypeInfo : public Object<ITypeInfo> {
 public:
  // The index is not checked here or in Desc, so it must already be in range;
  // TypeLibrary::GetTypeInfo checks it before creating the object.
  TypeInfo(TypeLibrary* library, UINT index);

  HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) override;
  // Unsupported calls still null their output pointer, so a caller that ignores the result does
  // not use a stale one.
  HRESULT GetTypeComp(IUnknown** ppTComp) override {
    if (ppTComp) *ppTComp = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
  HRESULT GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
  HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
  HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
  HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
  HRESULT Invoke(LPVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                           DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
  HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
  HRESULT GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
  HRESULT AddressOfMember(MEMBERID, INVOKEKIND, LPVOID* ppv) override {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
  }
  HRESULT CreateInstance(IUnknown*, REFIID, LPVOID* ppvObj) override {
    if (ppvObj) *ppvObj = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMops(MEMBERID, BSTR* pBstrMops) override {
    if (pBstrMops) *pBstrMops = nullptr;
    return S_OK;
  }
  HRESULT GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
  // Erasing the entry destroys the holder along with everything the description points to. The
  // lookup is by address in this object's own map, so a description must go back to the TypeInfo
  // that gave it out; an address not in the map is ignored.
  void ReleaseTypeAttr(TYPEATTR* pTypeAttr) override { handedOut_.erase(pTypeAttr); }
  void ReleaseFuncDesc(FUNCDESC* pFuncDesc) override { handedOut_.erase(pFuncDesc); }
  void ReleaseVarDesc(VARDESC* pVarDesc) override { handedOut_.erase(pVarDesc); }

 private:
  // The virtual destructor lets one map own all three kinds of holder and destroy each one
  // properly.
  struct Handed {
    virtual ~Handed() = default;
  };
  struct AttrHolder : Handed {
    TYPEATTR attr{};
  };
  // Owns the storage that desc points into: params backs the parameter list, and pointees backs
  // the targets of VT_PTR types. The pointees are allocated one by one so that their addresses
  // stay fixed while the vector grows.
  struct FuncHolder : Handed {
    FUNCDESC desc{};
    std::vector<ELEMDESC> params;
    std::vector<std::unique_ptr<TYPEDESC>> pointees;
  };
  // The constant's value sits beside the description because lpvarValue points at it and must stay
  // valid just as long.
  struct VarHolder : Handed {
    VARDESC desc{};
    Variant value;
  };

  const TypeDescription& Desc() const;
  // The element type of a parameter (a pointer for out parameters) or of a
  // result; pointees are kept in the holder.
  TYPEDESC TypeOf(VARTYPE vt, const std::string& typeName, bool pointer,
                  std::vector<std::unique_ptr<TYPEDESC>>& pointees) const;

  // Keeps the library, and through it the module and its description, in place while this type
  // exists. library_ is the same object under its concrete type, needed for description() and
  // IndexOf.
  ComPtr<ITypeLib> libraryRef_;
  TypeLibrary* library_;
  UINT index_;
  // Keyed by the address of the description given to the caller, not of the holder. Whatever was
  // not released goes with this object, and pointers to it then become invalid.
  std::map<const void*, std::unique_ptr<Handed>> handedOut_;
};

// Holds the description by reference. With a module, the description comes from that module, so
// the module may be freed only when the library itself goes; without one, the creator must keep
// the description alive.
class TypeLibrary : public Object<ITypeLib> {
 public:
  TypeLibrary(const TypeLibraryDescription& description, HMODULE module)
      : description_(description), module_(module) {}
  ~TypeLibrary() override {
    if (module_) FreeLibrary(module_);
  }

  const TypeLibraryDescription& description() const { return description_; }

  // The position of the type of that name; -1 when the library has none.
  int IndexOf(const std::string& name) const {
    // The comparison is exact and the first match wins, unlike IsName and FindName, which ignore
    // case. The position found also serves as the HREFTYPE of the type.
    for (std::size_t i = 0; i < description_.types.size(); ++i)
      if (description_.types[i].name == name) return static_cast<int>(i);
    return -1;
  }

  UINT GetTypeInfoCount() override { return static_cast<UINT>(description_.types.size()); }
  HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override {
    if (!ppTInfo) return E_INVALIDARG;
    *ppTInfo = nullptr;
    if (index >= description_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    // Makes a new TypeInfo on every call, passing this and index to its constructor. Two requests
    // for the same type therefore give separate objects with separate sets of handed-out
    // descriptions.
    return pm::com::CreateInstance<TypeInfo>(IID_ITypeInfo, reinterpret_cast<void**>(ppTInfo), this,
                                             index);
  }
  HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) override {
    if (!pTKind) return E_INVALIDARG;
    if (index >= description_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *pTKind = description_.types[index].kind;
    return S_OK;
  }
  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo) override {
    if (!ppTinfo) return E_INVALIDARG;
    *ppTinfo = nullptr;
    // A search for GUID_NULL finds nothing, even if a type has no id of its own and so carries
    // that value.
    for (std::size_t i = 0; i < description_.types.size(); ++i)
      if (description_.types[i].guid == guid && guid != GUID_NULL)
        return GetTypeInfo(static_cast<UINT>(i), ppTinfo);
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) override {
    if (!ppTLibAttr) return E_INVALIDARG;
    // The non-throwing form turns a failed allocation into an HRESULT instead of an exception
    // leaving a COM method. The block belongs to the caller until ReleaseTLibAttr deletes it; the
    // library does not track it.
    auto* attr = new (std::nothrow) TLIBATTR{};
    if (!attr) return E_OUTOFMEMORY;
    attr->guid = description_.libid;
    attr->lcid = description_.lcid;
    attr->syskind = SYS_WIN32;
    attr->wMajorVerNum = description_.major;
    attr->wMinorVerNum = description_.minor;
    *ppTLibAttr = attr;
    return S_OK;
  }
  HRESULT GetTypeComp(IUnknown** ppTComp) override {
    if (ppTComp) *ppTComp = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                           BSTR* pBstrHelpFile) override {
    // Index -1 asks about the library itself, while 0 and up name its types. For an index out of
    // range the outputs are left untouched.
    if (index == -1) {
      SetOut(pBstrName, description_.name);
      SetOut(pBstrDocString, description_.help);
      if (pdwHelpContext) *pdwHelpContext = 0;
      if (pBstrHelpFile) *pBstrHelpFile = nullptr;
      return S_OK;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= description_.types.size())
      return TYPE_E_ELEMENTNOTFOUND;
    const TypeDescription& t = description_.types[static_cast<std::size_t>(index)];
    SetOut(pBstrName, t.name);
    SetOut(pBstrDocString, t.help);
    if (pdwHelpContext) *pdwHelpContext = 0;
    if (pBstrHelpFile) *pBstrHelpFile = nullptr;
    return S_OK;
  }
  // Compares without regard to case against type, member and constant names; parameter names do
  // not count. The buffer is only read, so the caller's spelling stays as it was.
  HRESULT IsName(LPOLESTR szNameBuf, ULONG, BOOL* pfName) override {
    if (!szNameBuf || !pfName) return E_INVALIDARG;
    std::string name = cp1252::FromUtf16(std::u16string_view(szNameBuf));
    *pfName = FALSE;
    for (const TypeDescription& t : description_.types) {
      if (cp1252::EqualsNoCase(t.name, name)) *pfName = TRUE;
      for (const TypeMemberDescription& m : t.members)
        if (cp1252::EqualsNoCase(m.name, name)) *pfName = TRUE;
      for (const TypeConstantDescription& c : t.constants)
        if (cp1252::EqualsNoCase(c.name, name)) *pfName = TRUE;
    }
    return S_OK;
  }
  // pcFound works both ways: the room in the arrays on entry, the number filled on return. Each
  // type gives at most one entry, so with room for 2 and three types that have a matching member,
  // the first two are returned.
  HRESULT FindName(LPOLESTR szNameBuf, ULONG, ITypeInfo** ppTInfo, MEMBERID* rgMemId,
                   USHORT* pcFound) override {
    if (!szNameBuf || !ppTInfo || !rgMemId || !pcFound) return E_INVALIDARG;
    std::string name = cp1252::FromUtf16(std::u16string_view(szNameBuf));
    USHORT found = 0;
    for (std::size_t i = 0; i < description_.types.size() && found < *pcFound; ++i) {
      const TypeDescription& t = description_.types[i];
      MEMBERID id = MEMBERID_NIL;
      bool match = cp1252::EqualsNoCase(t.name, name);
      for (const TypeMemberDescription& m : t.members)
        if (!match && cp1252::EqualsNoCase(m.name, name)) {
          match = true;
          id = m.id;
        }
      if (!match) continue;
      // A failure here ends the search but keeps the earlier entries; the count below covers just
      // those, and the caller must release each of them.
      if (FAILED(GetTypeInfo(static_cast<UINT>(i), &ppTInfo[found]))) break;
      rgMemId[found++] = id;
    }
    *pcFound = found;
    return S_OK;
  }
  void ReleaseTLibAttr(TLIBATTR* pTLibAttr) override { delete pTLibAttr; }

 private:
  const TypeLibraryDescription& description_;
  HMODULE module_;
};

TypeInfo::TypeInfo(TypeLibrary* library, UINT index)
    : libraryRef_(library), library_(library), index_(index) {}

const TypeDescription& TypeInfo::Desc() const { return library_->description().types[index_]; }

// Builds the type from the inside out, moving each pointed-to level into pointees. An out
// parameter of a dispatch interface type takes two levels: VT_PTR to VT_PTR to VT_USERDEFINED. For
// a plain out VT_I4 it is one: VT_PTR to VT_I4.
TYPEDESC TypeInfo::TypeOf(VARTYPE vt, const std::string& typeName, bool pointer,
                          std::vector<std::unique_ptr<TYPEDESC>>& pointees) const {
  TYPEDESC base{};
  base.vt = vt;
  if (vt == VT_USERDEFINED) {
    int ref = library_->IndexOf(typeName);
    // A name the library does not have gets a reference that no index can match, so GetRefTypeInfo
    // answers it with TYPE_E_ELEMENTNOTFOUND.
    base.hreftype = ref < 0 ? 0xFFFFFFFFu : static_cast<HREFTYPE>(ref);
    // An interface is passed by pointer.
    int at = ref;
    if (at >= 0) {
      TYPEKIND kind = library_->description().types[static_cast<std::size_t>(at)].kind;
      if (kind == TKIND_DISPATCH || kind == TKIND_INTERFACE) {
        // Saves the user-defined type first, because base is then reset and reused as the pointer
        // to it.
        pointees.push_back(std::make_unique<TYPEDESC>(base));
        base = TYPEDESC{};
        base.vt = VT_PTR;
        base.lptdesc = pointees.back().get();
      }
    }
  }
  if (!pointer) return base;
  pointees.push_back(std::make_unique<TYPEDESC>(base));
  TYPEDESC ptr{};
  ptr.vt = VT_PTR;
  ptr.lptdesc = pointees.back().get();
  return ptr;
}

HRESULT TypeInfo::GetTypeAttr(TYPEATTR** ppTypeAttr) {
  if (!ppTypeAttr) return E_INVALIDARG;
  *ppTypeAttr = nullptr;
  const TypeDescription& t = Desc();
  // The holder's fields start out zeroed, so whatever is not assigned below reads as zero.
  auto holder = std::make_unique<AttrHolder>();
  TYPEATTR& a = holder->attr;
  a.guid = t.guid;
  a.lcid = library_->description().lcid;
  a.memidConstructor = MEMBERID_NIL;
  a.memidDestructor = MEMBERID_NIL;
  a.typekind = t.kind;
  // These three counts are the limits for the indexes that GetFuncDesc, GetVarDesc and
  // GetRefTypeOfImplType accept.
  a.cFuncs = static_cast<WORD>(t.members.size());
  a.cVars = static_cast<WORD>(t.constants.size());
  a.cImplTypes = static_cast<WORD>(t.interfaces.size());
  a.cbAlignment = 4;
  a.wTypeFlags = t.flags;
  a.wMajorVerNum = library_->description().major;
  a.wMinorVerNum = library_->description().minor;
  if (t.kind == TKIND_ALIAS) {
    a.tdescAlias.vt = t.aliasVt;
    // Only an alias of a user-defined type needs a reference; for a built-in type the VARTYPE says
    // it all.
    if (t.aliasVt == VT_USERDEFINED) {
      int ref = library_->IndexOf(t.aliasOf);
      a.tdescAlias.hreftype = ref < 0 ? 0xFFFFFFFFu : static_cast<HREFTYPE>(ref);
    }
  }
  *ppTypeAttr = &holder->attr;
  // std::move is just a cast, and the pointer is taken over inside the assignment, after the key
  // has been computed from holder. The structure itself does not move, so the address given to the
  // caller stays good.
  handedOut_[&holder->attr] = std::move(holder);
  return S_OK;
}

HRESULT TypeInfo::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) {
  if (!ppFuncDesc) return E_INVALIDARG;
  *ppFuncDesc = nullptr;
  const TypeDescription& t = Desc();
  if (index >= t.members.size()) return TYPE_E_ELEMENTNOTFOUND;
  const TypeMemberDescription& m = t.members[index];
  auto holder = std::make_unique<FuncHolder>();
  FUNCDESC& f = holder->desc;
  f.memid = m.id;
  // Only a plain interface is called through its table alone; members of other kinds are described
  // as dispatch members.
  f.funckind = t.kind == TKIND_INTERFACE ? FUNC_PUREVIRTUAL : FUNC_DISPATCH;
  f.invkind = m.kind;
  f.callconv = CC_STDCALL;
  f.elemdescFunc.tdesc.vt = VT_HRESULT;
  // Interfaces list their own slots after IUnknown's three and, for
  // dispatch interfaces, IDispatch's four.
  int first = t.kind == TKIND_INTERFACE && !(t.flags & TYPEFLAG_FDUAL) ? 3 : 7;
  // With 8-byte pointers, the member at index 2 lies at (3 + 2) * 8 = 40 in an interface without
  // the dual flag, and at (7 + 2) * 8 = 72 otherwise.
  f.oVft = static_cast<SHORT>((first + static_cast<int>(index)) * static_cast<int>(sizeof(void*)));
  for (const TypeParamDescription& p : m.params) {
    ELEMDESC e{};
    // The out flag alone decides on the extra pointer level, so a parameter marked both in and out
    // gets it too.
    bool out = (p.flags & PARAMFLAG_FOUT) != 0;
    e.tdesc = TypeOf(p.vt, p.typeName, out, holder->pointees);
    e.paramdesc.wParamFlags = p.flags;
    holder->params.push_back(e);
    if (p.flags & PARAMFLAG_FOPT) ++f.cParamsOpt;
  }
  f.cParams = static_cast<SHORT>(holder->params.size());
  // Taken only after the loop, since push_back may move the elements while the list is growing.
  f.lprgelemdescParam = holder->params.empty() ? nullptr : holder->params.data();
  *ppFuncDesc = &holder->desc;
  handedOut_[&holder->desc] = std::move(holder);
  return S_OK;
}

HRESULT TypeInfo::GetVarDesc(UINT index, VARDESC** ppVarDesc) {
  if (!ppVarDesc) return E_INVALIDARG;
  *ppVarDesc = nullptr;
  const TypeDescription& t = Desc();
  if (index >= t.constants.size()) return TYPE_E_ELEMENTNOTFOUND;
  auto holder = std::make_unique<VarHolder>();
  holder->value = Variant(t.constants[index].value);
  VARDESC& v = holder->desc;
  // Constants have no id in the description, so one is made from the position: index 3 gives
  // 0x40000003. GetNames and GetDocumentation repeat this formula and must change with it.
  v.memid = static_cast<MEMBERID>(0x40000000 + index);
  v.lpvarValue = &holder->value;
  v.elemdescVar.tdesc.vt = VT_I4;
  v.varkind = VAR_CONST;
  *ppVarDesc = &holder->desc;
  handedOut_[&holder->desc] = std::move(holder);
  return S_OK;
}

// Fills in the member's name followed by its parameter names in order, up to cMaxNames; the caller
// frees the strings. If several members share an id, as the accessors of one property can, the
// first one answers.
HRESULT TypeInfo::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) {
  if (!rgBstrNames || !pcNames) return E_INVALIDARG;
  *pcNames = 0;
  const TypeDescription& t = Desc();
  for (const TypeMemberDescription& m : t.members) {
    if (m.id != memid) continue;
    std::vector<std::string> names{m.name};
    for (const TypeParamDescription& p : m.params) names.push_back(p.name);
    UINT n = 0;
    for (; n < names.size() && n < cMaxNames; ++n) rgBstrNames[n] = NewBstr(names[n]);
    *pcNames = n;
    return S_OK;
  }
  // Constants are tried after the members, so a member whose id falls in their range would hide
  // one. With no room for names, the call still succeeds and reports 0.
  for (std::size_t i = 0; i < t.constants.size(); ++i)
    if (memid == static_cast<MEMBERID>(0x40000000 + i)) {
      if (cMaxNames > 0) {
        rgBstrNames[0] = NewBstr(t.constants[i].name);
        *pcNames = 1;
      }
      return S_OK;
    }
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) {
  if (!pRefType) return E_INVALIDARG;
  const TypeDescription& t = Desc();
  if (index >= t.interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
  // The interface is found by name within this library, and its position becomes the reference
  // that GetRefTypeInfo takes back. One that is listed but not described here is reported as not
  // found.
  int ref = library_->IndexOf(t.interfaces[index].name);
  if (ref < 0) return TYPE_E_ELEMENTNOTFOUND;
  *pRefType = static_cast<HREFTYPE>(ref);
  return S_OK;
}

// Needs no name lookup, so it also answers for an implemented interface that this library does not
// describe.
HRESULT TypeInfo::GetImplTypeFlags(UINT index, INT* pImplTypeFlags) {
  if (!pImplTypeFlags) return E_INVALIDARG;
  const TypeDescription& t = Desc();
  if (index >= t.interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
  *pImplTypeFlags = t.interfaces[index].flags;
  return S_OK;
}

// The first name is a member, and the rest are parameters of that member, whose ids are their
// positions. For a member with parameters Key and Value, asking for the member and "value" gives
// the member's id and 1.
HRESULT TypeInfo::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) {
  if (!rgszNames || !pMemId) return E_INVALIDARG;
  if (cNames == 0) return S_OK;
  // Every id is reset before the search, so after a failure no slot holds an old value.
  for (UINT i = 0; i < cNames; ++i) pMemId[i] = MEMBERID_NIL;
  const TypeDescription& t = Desc();
  std::string name = cp1252::FromUtf16(std::u16string_view(rgszNames[0] ? rgszNames[0] : u""));
  const TypeMemberDescription* member = nullptr;
  for (const TypeMemberDescription& m : t.members)
    if (cp1252::EqualsNoCase(m.name, name)) {
      member = &m;
      break;
    }
  if (!member) return DISP_E_UNKNOWNNAME;
  pMemId[0] = member->id;
  HRESULT hr = S_OK;
  for (UINT i = 1; i < cNames; ++i) {
    std::string param = cp1252::FromUtf16(std::u16string_view(rgszNames[i] ? rgszNames[i] : u""));
    for (std::size_t k = 0; k < member->params.size(); ++k)
      if (cp1252::EqualsNoCase(member->params[k].name, param)) pMemId[i] = static_cast<MEMBERID>(k);
    // An unknown parameter makes the whole call fail, but the loop goes on, so the ids of the
    // names that were recognised are still filled in.
    if (pMemId[i] == MEMBERID_NIL) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT TypeInfo::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                   DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
  const TypeDescription& t = Desc();
  if (pdwHelpContext) *pdwHelpContext = 0;
  if (pBstrHelpFile) *pBstrHelpFile = nullptr;
  // MEMBERID_NIL asks about the type itself, so it has to be handled before the searches by id.
  if (memid == MEMBERID_NIL) {
    SetOut(pBstrName, t.name);
    SetOut(pBstrDocString, t.help);
    return S_OK;
  }
  for (const TypeMemberDescription& m : t.members)
    if (m.id == memid) {
      SetOut(pBstrName, m.name);
      SetOut(pBstrDocString, m.help);
      return S_OK;
    }
  for (std::size_t i = 0; i < t.constants.size(); ++i)
    if (memid == static_cast<MEMBERID>(0x40000000 + i)) {
      SetOut(pBstrName, t.constants[i].name);
      SetOut(pBstrDocString, t.constants[i].help);
      return S_OK;
    }
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) {
  if (!ppTInfo) return E_INVALIDARG;
  *ppTInfo = nullptr;
  // A reference is simply an index, so the range check in GetTypeInfo covers unresolved references
  // as well.
  return library_->GetTypeInfo(hRefType, ppTInfo);
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) {
  if (!ppTLib) return E_INVALIDARG;
  if (pIndex) *pIndex = index_;
  return libraryRef_.CopyTo(ppTLib);
}

std::string LibraryKey(const TypeLibraryDescription& d) { return "TypeLib\\" + GuidText(d.libid); }

// Creates the key if needed and sets one named value under it. The handle is closed whether or not
// the value could be written.
bool SetNamedValue(const std::string& path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKey(HKEY_CLASSES_ROOT, path.c_str(), &key) != ERROR_SUCCESS) return false;
  // The length includes the terminating zero, as REG_SZ data requires.
  bool ok = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// Selects the interfaces that get an Interface key: dual ones and those marked for automation.
// Registering and unregistering share this test, so the keys that are written are the ones
// removed.
bool IsAutomationInterface(const TypeDescription& t) {
  return (t.kind == TKIND_DISPATCH || t.kind == TKIND_INTERFACE) &&
         (t.flags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION));
}

// Takes over the module on entry. Until the library object exists, each failure path must free it
// here; from then on the library's destructor does so, and another FreeLibrary would release it
// twice.
HRESULT LoadFromModule(HMODULE module, ITypeLib** pptlib) {
  auto entry =
      reinterpret_cast<GetTypeLibraryDescriptionFn>(GetProcAddress(module, kTypeLibraryEntry));
  // A module without the entry point and one whose entry returns null are treated alike, as not
  // being a type library.
  const TypeLibraryDescription* description = entry ? entry() : nullptr;
  if (!description) {
    FreeLibrary(module);
    return TYPE_E_CANTLOADLIBRARY;
  }
  TypeLibrary* library = new (std::nothrow) TypeLibrary(*description, module);
  if (!library) {
    FreeLibrary(module);
    return E_OUTOFMEMORY;
  }
  ComPtr<TypeLibrary> held(library);
  return held->QueryInterface(IID_ITypeLib, reinterpret_cast<void**>(pptlib));
}

}  // namespace

HRESULT CreateTypeLibrary(const TypeLibraryDescription& description, ITypeLib** library) {
  if (!library) return E_POINTER;
  *library = nullptr;
  // The null module means nothing is unloaded at the end. The description stays the caller's and
  // must outlive the library and every TypeInfo obtained from it.
  return pm::com::CreateInstance<TypeLibrary>(IID_ITypeLib, reinterpret_cast<void**>(library),
                                              description, nullptr);
}

HRESULT RegisterTypeLibrary(const TypeLibraryDescription& description,
                            std::string_view modulePath) {
  const std::string version = LibraryKey(description) + "\\" + VersionText(description);
  std::string path(modulePath);
  // Cuts the path at its last slash, so "/opt/app/lib.so" gives "/opt/app". A bare file name gives
  // an empty folder.
  std::string folder =
      path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
  std::string zero = "0";
  // The chain stops at the first write that fails, and keys already written stay in place. The
  // last key holds the module path that LoadRegTypeLib reads back.
  bool ok = detail::WriteClassesKey(version, &description.help) &&
            detail::WriteClassesKey(version + "\\FLAGS", &zero) &&
            detail::WriteClassesKey(version + "\\HELPDIR", &folder) &&
            detail::WriteClassesKey(version + "\\" + LcidText(description.lcid) + "\\win32", &path);
  for (const TypeDescription& t : description.types) {
    if (!ok) break;
    if (!IsAutomationInterface(t)) continue;
    const std::string key = "Interface\\" + GuidText(t.guid);
    std::string libid = GuidText(description.libid);
    std::string stub = kAutomationProxyStub;
    // Ties the interface to the automation marshaler and to this library's id and version, so that
    // it can be marshalled from its type description.
    ok = detail::WriteClassesKey(key, &t.name) &&
         detail::WriteClassesKey(key + "\\ProxyStubClsid32", &stub) &&
         detail::WriteClassesKey(key + "\\TypeLib", &libid) &&
         SetNamedValue(key + "\\TypeLib", "Version", VersionText(description));
  }
  return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryDescription& description) {
  const std::string key = LibraryKey(description);
  // This version goes first, so that the check below sees only what other versions have left
  // behind.
  bool ok = detail::DeleteClassesTree(key + "\\" + VersionText(description));
  // The id's key goes with its last version.
  HKEY libKey = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &libKey) == ERROR_SUCCESS) {
    char name[kRegMaxKeyNameLength + 1];
    DWORD len = sizeof name;
    // Asking for the first subkey is enough: if there is none, no other version is registered. Any
    // other enumeration error also counts as empty.
    bool empty =
        RegEnumKeyEx(libKey, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS;
    RegCloseKey(libKey);
    // The deletion stands before ok so that it runs even after an earlier failure. The loop below
    // does the same: unregistering removes as much as it can and reports failure at the end.
    if (empty) ok = detail::DeleteClassesTree(key) && ok;
  }
  for (const TypeDescription& t : description.types)
    if (IsAutomationInterface(t))
      ok = detail::DeleteClassesTree("Interface\\" + GuidText(t.guid)) && ok;
  return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

}  // namespace pm::com

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) {
  if (!pptlib) return E_POINTER;
  *pptlib = nullptr;
  if (!szFile) return E_INVALIDARG;
  std::string file = pm::cp1252::FromUtf16(std::u16string_view(szFile));
  HMODULE module = LoadLibrary(file.c_str());
  if (!module) return TYPE_E_CANTLOADLIBRARY;
  // The module is handed over here, so it must not be freed in this function, whatever the result.
  return pm::com::LoadFromModule(module, pptlib);
}

// Looks for exactly the version asked for; a newer minor version is not accepted in its place.
HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                       ITypeLib** pptlib) {
  if (!pptlib) return E_POINTER;
  *pptlib = nullptr;
  const std::string version = "TypeLib\\" + pm::com::GuidText(rguid) + "\\" +
                              std::to_string(wVerMajor) + "." + std::to_string(wVerMinor);
  std::string path;
  // The requested language is tried first, then the neutral one. For version 2.1 and lcid 0x409
  // that means 2.1\\409\\win32 and then 2.1\\0\\win32.
  if (!pm::com::detail::ReadClassesDefault(version + "\\" + pm::com::LcidText(lcid) + "\\win32",
                                           path) &&
      !pm::com::detail::ReadClassesDefault(version + "\\0\\win32", path))
    return TYPE_E_LIBNOTREGISTERED;
  // The temporary UTF-16 string lives until the end of the full expression, so its c_str() stays
  // valid throughout the call.
  return LoadTypeLib(pm::cp1252::ToUtf16(path).c_str(), pptlib);
}
