#include "modelstudio/shell/doc_templates.h"

#include "platform/com/registration.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/message_strings.h"

CDocument* CDicMultiDocTemplate::OpenDocumentFile(LPCSTR path, XVMetaTypes::MetaType kind,
                                                  BOOL makeVisible) {
  m_dictType = kind;
  return CDocTemplate::OpenDocumentFile(path, makeVisible);
}

void CDicMultiDocTemplate::SetDefaultTitle(CDocument* document) {
  if (!document) return;
  const char* name = CXVMetaData::GetItemName(m_dictType);
  const char* title = LoadMsgStr1(14264, name ? name : "");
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
  reg.localServer = true;
  return pm::com::RegisterServer(reg);
}

}  // namespace pm::shell
