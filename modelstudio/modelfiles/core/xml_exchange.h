#pragma once
// The XML import and export of the main program: the XML exchange server,
// a separate automation server found by its program id, imports a file as
// a new model or exports the current model.
struct sModel;

// "ImportXMLFile" of "xmlexchange.Importxmlexchange.1" with the path,
// identifiers kept and the other three arguments omitted. 1, or 0 after
// the system's text for the failure was shown.
int import_xml_via_server(const char* path);
// "ExportCurrentProject" of "xmlexchange.Exportxmlexchange.1" on the
// model given: the server exports the head of the open model list, so the
// model leads the list for the call (the order is kept after it). 1, or 0
// after the failure was shown (16617 for a server without the method).
int export_xml_via_server(sModel* model, const char* path);
// The XML file as a new model: 1 when it was imported and a diagram window
// is current afterwards (a read-only file's model gets a new GUID).
int open_xml_model_file(const char* path);

namespace pm::modelfiles {
// The XML commands as the shell's XML opener and Save As writer.
void InstallXmlExchange();
}  // namespace pm::modelfiles
