#pragma once
// The two creatable classes of the server: Exportxmlexchange writes a model
// to an XML file, Importxmlexchange reads one into a new model (which is
// committed and saved when the object is released).
#include <memory>

#include "automation/xmlexchange/exporter.h"
#include "automation/xmlexchange/importer.h"
#include "automation/xmlexchange/xmlexchange_ids.h"
#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"
#include "platform/com/typelib.h"
#include "xmlexchange_export.h"

namespace xmlexchange {

// Objects and factory locks of the module alive now.
XMLEXCHANGE_API long& ModuleLockCount();

template <class T, class Primary>
class ServerObject : public pm::com::DispatchObject<T, Primary, ISupportErrorInfo> {
 public:
  ServerObject() { ++ModuleLockCount(); }
  ~ServerObject() override { --ModuleLockCount(); }
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == Primary::Iid() ? S_OK : S_FALSE;
  }
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override;
};

class XMLEXCHANGE_API Exportxmlexchange
    : public ServerObject<Exportxmlexchange, IExportxmlexchange> {
 public:
  HRESULT ExportCurrentProject(BSTR xmlFileName, LONG bUsePrefix, LONG bSupressEmptyProps,
                               LONG* result) override;
  HRESULT ExportProjectFile(BSTR projectFilePath, BSTR xmlFilePath, LONG bUsePrefix,
                            LONG bSupressEmptyProps, LONG* result) override;
  static const pm::com::DispatchTable<Exportxmlexchange>& DispatchMembers();

 private:
  CXmlExporter& Engine();
  std::unique_ptr<CXmlExporter> m_engine;
};

class XMLEXCHANGE_API Importxmlexchange
    : public ServerObject<Importxmlexchange, IImportxmlexchange> {
 public:
  HRESULT ImportXMLFile(BSTR XML, LONG bPreserveID, BSTR modelName, BSTR projectFilePath,
                        LONG modelType, LONG* retVal) override;
  static const pm::com::DispatchTable<Importxmlexchange>& DispatchMembers();

 private:
  std::unique_ptr<CXmlImporter> m_engine = std::make_unique<CXmlImporter>();
  bool m_used = false;
};

// The server's type library and its registration.
XMLEXCHANGE_API const pm::com::TypeLibraryDescription& XmlExchangeTypeLibrary();

}  // namespace xmlexchange
