/*
 * Builds the dictionary and diagram templates from factories that other code may install
 * beforehand, with plain defaults for those left empty, and writes the COM registration entries.
 * The setters keep the factories at file scope and each Make function copies them when it is
 * called, so a setter has to run before the matching Make call to affect that template. The
 * dictionary template also remembers the kind last opened, from which its document titles are
 * made.
 */
#include "modelstudio/shell/doc_templates.h"

#include "platform/com/registration.h"
#include "platform/core/dynlib.h"
#include "platform/core/registry.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

CDocument* CDicMultiDocTemplate::OpenDocumentFile(LPCSTR path, XVMetaTypes::MetaType kind,
                                                  BOOL makeVisible) {
  // Stored before the base call, so that a title set while the document opens already names this
  // kind; SetDefaultTitle has no other source for it.
  m_dictType = kind;
  return CDocTemplate::OpenDocumentFile(path, makeVisible);
}

void CDicMultiDocTemplate::SetDefaultTitle(CDocument* document) {
  if (!document) return;
  const char* name = CXVMetaData::GetItemName(m_dictType);
  // A kind without a registry name passes an empty string, so the message never formats a null
  // pointer.
  const char* title = LoadMsgStr1(kStrDictionary, name ? name : "");
  document->SetTitle(title ? title : "");
}

namespace {
CDocTemplate::ViewFactory g_diagramView;
CDocTemplate::DocumentFactory g_gridDocument;
CDocTemplate::FrameFactory g_gridFrame;
CDocTemplate::ViewFactory g_gridView;

// What the dictionary template makes before the dictionary windows say.
class CPlainGridDocument : public CDocument {
 public:
  // Succeeds without reading the path, so opening a dictionary does not depend on a file being
  // there.
  BOOL OnOpenDocument(LPCSTR) override { return TRUE; }
};
}  // namespace

void pm::shell::SetDictionaryTemplateFactories(CDocTemplate::DocumentFactory document,
                                               CDocTemplate::FrameFactory frame,
                                               CDocTemplate::ViewFactory view) {
  g_gridDocument = std::move(document);
  g_gridFrame = std::move(frame);
  g_gridView = std::move(view);
}

std::unique_ptr<CDicMultiDocTemplate> MakeDictionaryTemplate() {
  // A copy, because the local is moved into the template below; the installed factory stays for
  // the next call. Each of the three falls back on its own.
  CDocTemplate::DocumentFactory document = g_gridDocument;
  if (!document) document = [] { return std::make_unique<CPlainGridDocument>(); };
  CDocTemplate::FrameFactory frame = g_gridFrame;
  if (!frame) frame = [] { return std::make_unique<CMDIChildWnd>(); };
  CDocTemplate::ViewFactory view = g_gridView;
  if (!view) view = [] { return std::make_unique<CEmptyDiagramView>(); };
  return std::make_unique<CDicMultiDocTemplate>(25107, std::move(document), std::move(frame),
                                                std::move(view));
}

void pm::shell::SetDiagramViewFactory(CDocTemplate::ViewFactory factory) {
  g_diagramView = std::move(factory);
}

std::unique_ptr<CDocTemplate> MakeDiagramTemplate() {
  CDocTemplate::ViewFactory view = g_diagramView;
  if (!view) view = [] { return std::make_unique<CEmptyDiagramView>(); };
  return std::make_unique<CDocTemplate>(
      25102, [] { return std::make_unique<CArdel2Doc>(); },
      [] { return std::make_unique<CMDIChildWnd>(); }, std::move(view));
}

namespace pm::shell {

const CLSID CLSID_ArdelModel = {
    0xD7BD1997, 0x84A4, 0x11D2, {0x92, 0x00, 0x00, 0x00, 0xC0, 0x15, 0xE0, 0xDB}};

HRESULT RegisterAutomationServer(const CDocTemplate& diagramTemplate,
                                 const std::string& programPath) {
  std::string progId, description;
  diagramTemplate.GetDocString(progId, CDocTemplate::regFileTypeId);
  diagramTemplate.GetDocString(description, CDocTemplate::regFileTypeName);
  pm::com::ServerRegistration reg;
  reg.clsid = CLSID_ArdelModel;
  reg.classDescription = description;
  reg.progId = progId;
  reg.progIdDescription = description;
  reg.serverPath = programPath;
  // The server is the program itself, run in its own process, unlike the libraries below that load
  // into the caller.
  reg.localServer = true;
  return pm::com::RegisterServer(reg);
}

int RegisterLibraryServers() {
  struct Server {
    const char* library;
    const char* clsid;
  };
  static const Server servers[] = {{"autoapi", "{046581AA-6B97-4D93-A511-533C8B749213}"},
                                   {"xmlexchange", "{1D2A9732-0B36-413A-9A93-F7671C69EEA3}"}};
  int registered = 0;
  for (const Server& server : servers) {
    HMODULE module = LoadLibrary(server.library);
    // A library that cannot be loaded is passed over and not counted; the loop goes on to the
    // next.
    if (!module) continue;
    const std::string path = pm::com::ServerModulePath(server.library);
    std::string current;
    HKEY key = nullptr;
    const std::string name = std::string("CLSID\\") + server.clsid + "\\InprocServer32";
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
      // Zero-filled and read one byte short of its size, so the text ends in a null even when the
      // stored value lacks one.
      char data[4096] = {};
      DWORD size = sizeof data - 1, type = 0;
      if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) ==
          ERROR_SUCCESS)
        current = data;
      RegCloseKey(key);
    }
    // A missing key or unreadable value leaves current empty and so leads here too. The comparison
    // is exact: the same path in other letter case registers again.
    if (current != path) {
      auto entry = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
      if (entry && SUCCEEDED(entry())) ++registered;
    }
    FreeLibrary(module);
  }
  return registered;
}

}  // namespace pm::shell
