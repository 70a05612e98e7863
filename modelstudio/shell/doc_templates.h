#pragma once
// The two document templates of the main program (dictionary grids and
// diagrams), the diagram document, and the automation server entries that
// tie the diagram template to the program's class id.
#include <memory>
#include <string>

#include "base/metaregistry/metadata.h"
#include "platform/com/guid_type.h"
#include "platform/com/hresult.h"
#include "platform/qt/qt_doc.h"

// The diagram document: the model lives in the process model library, so
// the document stores and loads nothing.
class CArdel2Doc : public CDocument {
 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument() ? TRUE : FALSE; }
  BOOL OnOpenDocument(LPCSTR) override { return TRUE; }
  void Serialize() {}
};

// The diagram template's view when the program installs none (the diagram
// window installs CArdel2View).
class CEmptyDiagramView : public CView {
 public:
  void OnDraw(HDC) override {}
};

class CDicMultiDocTemplate : public CDocTemplate {
 public:
  CDicMultiDocTemplate(UINT resourceId, DocumentFactory document, FrameFactory frame,
                       ViewFactory view)
      : CDocTemplate(resourceId, std::move(document), std::move(frame), std::move(view)) {}
  using CDocTemplate::OpenDocumentFile;
  CDocument* OpenDocumentFile(LPCSTR path, XVMetaTypes::MetaType kind, BOOL makeVisible);
  // "%s Dictionary" (message 14264) with the registry name of the kind.
  void SetDefaultTitle(CDocument* document) override;

  XVMetaTypes::MetaType m_dictType = XVMetaTypes::Undefined;
};

std::unique_ptr<CDicMultiDocTemplate> MakeDictionaryTemplate();
std::unique_ptr<CDocTemplate> MakeDiagramTemplate();

namespace pm::shell {
// The view MakeDiagramTemplate gives its frames; null: CEmptyDiagramView.
void SetDiagramViewFactory(CDocTemplate::ViewFactory factory);
// The document, frame and placeholder view of the dictionary template
// (the dictionary windows' CGridDocument, CGridWnd and CGridView); each
// null: a plain document, child frame and empty view.
void SetDictionaryTemplateFactories(CDocTemplate::DocumentFactory document,
                                    CDocTemplate::FrameFactory frame,
                                    CDocTemplate::ViewFactory view);
}  // namespace pm::shell

namespace pm::shell {
// {D7BD1997-84A4-11D2-9200-0000C015E0DB}
extern const CLSID CLSID_ArdelModel;
// The entries of the diagram template as a single-instance local server:
// program id and description from its description string, the program's path.
HRESULT RegisterAutomationServer(const CDocTemplate& diagramTemplate,
                                 const std::string& programPath);
// The in-process servers of the library folder (the automation API
// "autoapi" and the XML exchange server "xmlexchange"), each registered
// through its own DllRegisterServer when the classes tree lacks its class or
// names another module for it. Answers how many were registered.
int RegisterLibraryServers();
}  // namespace pm::shell
