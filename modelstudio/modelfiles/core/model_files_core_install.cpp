// What the model files' core fills at start-up: the readers of old model
// files, the File Open and "-m" openers of model and XML files, the XML
// export, and the merge's dictionary and diagram stages.
#include <string>

#include "modelstudio/modelfiles/core/diagram_copy.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/modelfiles/core/old_model_reader.h"
#include "modelstudio/modelfiles/core/xml_exchange.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "procdata/core/model_open.h"

namespace pm::modelfiles {
namespace {

// The shell's navigation opens a diagram's window through the model load.
class LoadedDiagramWindows final : public pm::shell::DiagramOpenHost {
 public:
  void openDiagramWindow(sModel* model, int diagram) override {
    OpenDiagramWindowOf(model, diagram);
  }
};

// File Open and "-m" of a model file run the model load with its window.
class LoadedModelFiles final : public pm::shell::ModelFileOpenHost {
 public:
  pm::shell::OpenedModel openModel(const std::string& path) override {
    return OpenModelFile(path.c_str());
  }
};

// File Open and "-m" of an ".xml" file read it through the XML server.
class XmlServerImport final : public pm::shell::XmlOpenHost {
 public:
  bool openXml(const std::string& path) override { return open_xml_model_file(path.c_str()) != 0; }
};

// Save As of an ".xml" name exports the model through the XML server.
class XmlServerExport final : public pm::shell::XmlExportHost {
 public:
  int exportXml(sModel* model, const char* path) override {
    return export_xml_via_server(model, path);
  }
};

}  // namespace

void InstallOldRevisionReader() { pm::procdata::SetOldRevisionReader(&read_old_model_file); }

void InstallModelFileOpeners() {
  static LoadedModelFiles files;
  pm::shell::SetModelFileOpenHost(&files);
  static LoadedDiagramWindows windows;
  pm::shell::SetDiagramOpenHost(&windows);
}

void InstallXmlExchange() {
  static XmlServerImport xmlImport;
  pm::shell::SetXmlOpenHost(&xmlImport);
  static XmlServerExport xmlExport;
  pm::shell::SetXmlExportHost(&xmlExport);
}

void InstallDiagramCopy() {
  static MergedDiagramsAndUsage stages;
  SetMergeStageHost(&stages);
}

void InstallModelMerge() {
  static EngineDictionaryMerge engine;
  pm::shell::SetDictionaryMergeHost(&engine);
  InstallDiagramCopy();
}

}  // namespace pm::modelfiles
