/*
 * Turns automation calls into work for the export and import engines and describes both classes to
 * COM. Each call clears its result, hands the converted arguments to an engine and answers S_OK
 * with 1 or 0; an error HRESULT is kept for a null result pointer. The exporter keeps one engine
 * across calls, while the importer takes a new one for each call after the first. The members are
 * described twice, in the type library and in the dispatch tables, and the names, ids and argument
 * order of the two have to agree.
 */
#include "automation/xmlexchange/server_classes.h"

#include <initializer_list>
#include <string>
#include <typeinfo>

#include "automation/xmlexchange/ui_calls.h"

#include "platform/com/typelib.h"
#include "platform/core/file_paths.h"

namespace xmlexchange {

// Hands out a reference to one counter, which the ServerObject constructor raises and its
// destructor lowers. DllCanUnloadNow reads the same counter.
long& ModuleLockCount() {
  static long count = 0;
  return count;
}

namespace {

using pm::com::TypeDescription;
using pm::com::TypeLibraryDescription;
using pm::com::TypeMemberDescription;
using pm::com::TypeParamDescription;

TypeParamDescription In(const char* name, VARTYPE vt) { return {name, vt, "", PARAMFLAG_FIN}; }
TypeParamDescription Opt(const char* name, VARTYPE vt) {
  return {name, vt, "", PARAMFLAG_FIN | PARAMFLAG_FOPT};
}
TypeParamDescription Ret(const char* name) {
  return {name, VT_I4, "", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL};
}

TypeDescription Dual(const char* name, const IID& iid, std::vector<TypeMemberDescription> members) {
  TypeDescription t;
  t.kind = TKIND_DISPATCH;
  t.name = name;
  t.guid = iid;
  // A dual interface is described as a dispinterface carrying the dual flag, so it serves both
  // vtable callers and callers that go through IDispatch.
  t.flags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
  t.help = std::string(name) + " Interface";
  t.members = std::move(members);
  return t;
}

TypeDescription CoClass(const char* name, const CLSID& clsid, const char* help,
                        const char* interfaceName) {
  TypeDescription t;
  t.kind = TKIND_COCLASS;
  t.name = name;
  t.guid = clsid;
  t.flags = TYPEFLAG_FCANCREATE;
  t.help = help;
  // The class refers to its interface by name, so the text has to equal the one given to Dual. The
  // default flag marks it as the interface a client gets for the class itself.
  t.interfaces = {{interfaceName, IMPLTYPEFLAG_FDEFAULT}};
  return t;
}

// Describes the library as data. A member added here needs the same id in DispatchMembers:
// ExportProjectFile, for example, is 2 in both places.
TypeLibraryDescription Build() {
  TypeLibraryDescription lib;
  lib.name = "xmlexchangeLib";
  lib.libid = LIBID_xmlexchangeLib;
  lib.major = 1;
  lib.minor = 0;
  lib.help = "xmlexchange 1.0 Type Library";
  lib.types.push_back(Dual(
      "IExportxmlexchange", IID_IExportxmlexchange,
      {{"ExportCurrentProject",
        1,
        INVOKE_FUNC,
        {In("xmlFileName", VT_BSTR), Opt("bUsePrefix", VT_I4), Opt("bSupressEmptyProps", VT_I4),
         Ret("result")},
        "Exports the topmost project in ZQ to the specified xmlFileName.  This is used only when "
        "ZQ is running."},
       {"ExportProjectFile",
        2,
        INVOKE_FUNC,
        {In("projectFilePath", VT_BSTR), In("xmlFilePath", VT_BSTR), Opt("bUsePrefix", VT_I4),
         Opt("bSupressEmptyProps", VT_I4), Ret("result")},
        "Exports specified project to the specified xmlFilePath.  This is used only when ZQ is "
        "NOT running."}}));
  lib.types.push_back(
      Dual("IImportxmlexchange", IID_IImportxmlexchange,
           {{"ImportXMLFile",
             1,
             INVOKE_FUNC,
             {In("XML", VT_BSTR), Opt("bPreserveID", VT_I4), Opt("modelName", VT_BSTR),
              Opt("projectFilePath", VT_BSTR), Opt("modelType", VT_I4), Ret("retVal")},
             "Imports an XML file into Quorba"}}));
  lib.types.push_back(CoClass("Exportxmlexchange", CLSID_Exportxmlexchange,
                              "Exportxmlexchange Class", "IExportxmlexchange"));
  lib.types.push_back(CoClass("Importxmlexchange", CLSID_Importxmlexchange,
                              "Importxmlexchange Class", "IImportxmlexchange"));
  return lib;
}

}  // namespace

const TypeLibraryDescription& XmlExchangeTypeLibrary() {
  // Built on the first call and shared afterwards, so references and the pointer given out by
  // PmGetTypeLibraryDescription stay good while the module is loaded.
  static const TypeLibraryDescription library = Build();
  return library;
}

template <class T, class Primary>
HRESULT ServerObject<T, Primary>::GetTypeInfoCount(UINT* pctinfo) {
  if (!pctinfo) return E_INVALIDARG;
  *pctinfo = 1;
  return S_OK;
}

template <class T, class Primary>
HRESULT ServerObject<T, Primary>::GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) {
  if (!ppTInfo) return E_INVALIDARG;
  *ppTInfo = nullptr;
  // GetTypeInfoCount answers 1, so 0 is the one valid index.
  if (iTInfo != 0) return DISP_E_BADINDEX;
  pm::com::ComPtr<ITypeLib> library;
  // The library is made from the description in memory at each call, and the interface is then
  // looked up by the id of Primary.
  HRESULT hr = pm::com::CreateTypeLibrary(XmlExchangeTypeLibrary(), library.put());
  if (FAILED(hr)) return hr;
  return library->GetTypeInfoOfGuid(Primary::Iid(), ppTInfo);
}

// The two template members above are defined in this source file, so other sources can link to
// them only through these instantiations. A further server class needs its own line here.
template class ServerObject<Exportxmlexchange, IExportxmlexchange>;
template class ServerObject<Importxmlexchange, IImportxmlexchange>;

CXmlExporter& Exportxmlexchange::Engine() {
  // Made at the first export and kept for the life of the object, which is why the engine's state
  // carries over from one call to the next.
  if (!m_engine) m_engine = std::make_unique<CXmlExporter>();
  return *m_engine;
}

HRESULT Exportxmlexchange::ExportCurrentProject(BSTR xmlFileName, LONG bUsePrefix,
                                                LONG bSupressEmptyProps, LONG* result) {
  if (!result) return E_POINTER;
  *result = 0;
  CXmlExporter& engine = Engine();
  // The active model is looked for only while the engine holds no unit. Finding none is an
  // ordinary outcome: S_OK with the result left at 0.
  if (!engine.HasUnit() && !engine.FindActiveModel()) return S_OK;
  *result =
      engine.ExportToFile(pm::com::BstrToText(xmlFileName), bUsePrefix, bSupressEmptyProps) ? 1 : 0;
  return S_OK;
}

HRESULT Exportxmlexchange::ExportProjectFile(BSTR projectFilePath, BSTR xmlFilePath,
                                             LONG bUsePrefix, LONG bSupressEmptyProps,
                                             LONG* result) {
  if (!result) return E_POINTER;
  *result = 0;
  CXmlExporter& engine = Engine();
  // Opening comes before writing, so a project that cannot be opened leaves the output path
  // untouched.
  if (!engine.HasUnit() && !engine.OpenProjectFile(pm::com::BstrToText(projectFilePath)))
    return S_OK;
  *result =
      engine.ExportToFile(pm::com::BstrToText(xmlFilePath), bUsePrefix, bSupressEmptyProps) ? 1 : 0;
  return S_OK;
}

const pm::com::DispatchTable<Exportxmlexchange>& Exportxmlexchange::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  // The static is filled once, by the lambda, on the first call. Arguments are listed in the order
  // of the C++ parameters, with the result last.
  static const pm::com::DispatchTable<Exportxmlexchange> table = [] {
    pm::com::DispatchTable<Exportxmlexchange> t;
    t.Method("ExportCurrentProject", 1, &Exportxmlexchange::ExportCurrentProject,
             {{"xmlFileName"},
              {"bUsePrefix", kOptional},
              {"bSupressEmptyProps", kOptional},
              {"result", kRetVal}})
        .Method("ExportProjectFile", 2, &Exportxmlexchange::ExportProjectFile,
                {{"projectFilePath"},
                 {"xmlFilePath"},
                 {"bUsePrefix", kOptional},
                 {"bSupressEmptyProps", kOptional},
                 {"result", kRetVal}});
    return t;
  }();
  return table;
}

namespace {
// The module string with each "%s" filled in turn.
std::string FilledText(unsigned id, std::initializer_list<std::string> args) {
  std::string text = ModuleString(id);
  std::size_t at = 0;
  for (const std::string& arg : args) {
    // The search resumes behind the text just put in, so a %s inside an argument is not filled
    // itself. With "A %s B %s" and the arguments "x%s" and "y", the first goes in at 2, the search
    // goes on from 5, and the outcome is "A x%s B y".
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, arg);
    at += arg.size();
  }
  return text;
}

// A 0 answer's reason, where a script reads the reason of any call.
void Reason(const std::string& text) {
  pm::com::ReportError(E_FAIL, "xmlexchange.Importxmlexchange", text);
}
}  // namespace

HRESULT Importxmlexchange::ImportXMLFile(BSTR XML, LONG bPreserveID, BSTR modelName,
                                         BSTR projectFilePath, LONG modelType, LONG* retVal) {
  if (!retVal) return E_POINTER;
  *retVal = 0;
  // Each call is one whole import, saved before it answers: a second call
  // on the same object starts a new one.
  if (m_used) m_engine = std::make_unique<CXmlImporter>();
  // Set before any of the refusals below, so a call that was turned away also counts as a use and
  // the next one starts with a new engine.
  m_used = true;
  const std::string target = pm::com::BstrToText(projectFilePath);
  // Without the program's dialogs no one can choose a file or allow one to
  // be replaced: the import is refused before anything is made, with why.
  // (The program's dialog host derives from the headless one: only the
  // headless host itself counts as no one to ask.)
  const UiHost& host = CurrentUiHost();
  if (typeid(host) == typeid(HeadlessUi)) {
    if (target.empty()) {
      Reason(ModuleString(IDS_IMPORT_NO_TARGET));
      return S_OK;
    }
    // An empty target was already turned away, so this looks at a real path. The file's name goes
    // into the reason.
    if (pm::platform::PathExists(target)) {
      Reason(FilledText(IDS_IMPORT_TARGET_EXISTS, {target}));
      return S_OK;
    }
  }
  // The model has to exist before the document is walked, since the walk creates its objects in
  // it.
  if (!m_engine->CreateModel(pm::com::BstrToText(modelName), modelType, target)) {
    Reason(ModuleString(IDS_IMPORT_FAILED));
    return S_OK;
  }
  const bool imported = m_engine->ImportDocument(pm::com::BstrToText(XML), bPreserveID);
  // The commit and the save, now: what the answer says is what was done.
  m_engine->Finish();
  *retVal = imported && !m_engine->Failed() ? 1 : 0;
  // Covers a failed walk as well as a failure first met in Finish, such as a refused commit; hence
  // the flag is read after Finish and not before.
  if (!*retVal) Reason(ModuleString(IDS_IMPORT_FAILED));
  return S_OK;
}

const pm::com::DispatchTable<Importxmlexchange>& Importxmlexchange::DispatchMembers() {
  using pm::com::kOptional;
  using pm::com::kRetVal;
  static const pm::com::DispatchTable<Importxmlexchange> table = [] {
    pm::com::DispatchTable<Importxmlexchange> t;
    t.Method("ImportXMLFile", 1, &Importxmlexchange::ImportXMLFile,
             {{"XML"},
              {"bPreserveID", kOptional},
              {"modelName", kOptional},
              {"projectFilePath", kOptional},
              {"modelType", kOptional},
              {"retVal", kRetVal}});
    return t;
  }();
  return table;
}

}  // namespace xmlexchange
