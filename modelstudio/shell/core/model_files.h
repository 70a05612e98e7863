#pragma once
// Opening and saving whole model files for the main program's File Open,
// Save As, the recent files and the model object API, without the file
// dialogs themselves: where the dialogs start, what a chosen file does by
// its extension, and the model file opened into the list of open models.
// The interchange and XML writers are their subsystems' hosts; the readers
// are the start-up openers (startup_args.h).
#include <string>

#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

struct sModel;

namespace pm::shell {

// Message 9010, the filter of both file dialogs.
inline constexpr pm::uiresources::StringId kModelFileFilter =
    pm::uiresources::kStrModelsXv1Xv1IDEF0;

// Opens a native model file as a new model through the installed model
// opener (ModelFileOpenHost::openModel). 1, or 0 when the load failed (the user
// was told; the current model is as before).
int open_model_file(const char* path);
// The opener until the program installs its own: the library's load
// sequence, then the model joins the open models as the current one.
int OpenModelFileByLibrary(const char* path);

// What shows a model file once it is open: the model explorer takes it
// (later also the diagram windows). Null: nothing shows it.
using ModelOpenedCall = void (*)(sModel* model);
void SetModelOpenedCall(ModelOpenedCall call);

// Whether an open model has this file name (case ignored).
bool IsModelFileOpen(const std::string& path);

// The folder a file dialog starts in: the setting "openpath", or the
// user's documents folder when it is empty.
std::string ModelFolderSetting();
// The name part of a path (after the last separator).
std::string NameOfPath(const std::string& path);

// A file chosen in the Open dialog: its folder becomes "openpath", then by
// extension: ".idl" to the interchange reader, ".xml" to the XML reader,
// anything else as a model file, after question 14002 when a model of that
// file is open already (No opens nothing). For IDL and XML the reader's
// answer: 1 opened, 0 refused. For a model file 1 when it was handled; 0
// when the opener answered no diagram window (the open failed, or the
// model shows in none).
int OpenChosenModelFile(const std::string& path);

// Where Save As starts for the model: its file's folder and name; for a
// model without a file of its own the name proposed for it (below), else
// "openpath" (the documents folder when empty) and no name.
struct SaveAsStart {
  std::string folder;
  std::string name;
};
SaveAsStart SaveAsStartFor(const sModel* model);

// The file Save As proposes for an open model that has no file of its own
// (a model opened from an XML document: the document's name as a model
// file). File > Save of such a model asks as Save As does; the proposal is
// forgotten when the model is closed. An empty path forgets it.
void ProposeModelFileName(const sModel* model, const std::string& path);

// A file chosen in the Save As dialog: its folder becomes "openpath", then
// by extension: ".idl" to the interchange writer, ".xml" to the XML export
// (with the current model and window kept around it), ".xv1" to the model
// file writer in the ordinary mode. 1 only when the file was written.
int SaveModelAsChosen(sModel* model, const std::string& path);

// The writers of the other file kinds, one host for each subsystem that
// writes them. Each answers 1 when it wrote.
class IdlFileWriterHost {
 public:
  virtual ~IdlFileWriterHost() = default;
  // save_idl_file (model, path).
  virtual int saveIdl(sModel* model, const char* path) = 0;
};
// Without the interchange writer nothing is written (0).
class NoIdlFileWriter : public IdlFileWriterHost {
 public:
  int saveIdl(sModel*, const char*) override { return 0; }
};
class XmlExportHost {
 public:
  virtual ~XmlExportHost() = default;
  // export_xml_via_server (model, path).
  virtual int exportXml(sModel* model, const char* path) = 0;
};
// Without the XML export nothing is written (0).
class NoXmlExport : public XmlExportHost {
 public:
  int exportXml(sModel*, const char*) override { return 0; }
};
// The caller keeps each host; null puts the default back.
void SetIdlFileWriterHost(IdlFileWriterHost* host);
IdlFileWriterHost& CurrentIdlFileWriterHost();
void SetXmlExportHost(XmlExportHost* host);
XmlExportHost& CurrentXmlExportHost();

// A name the system gave (the command line, a drop) is that file or none:
// false, after "File not found", for a host path that no entry has exactly
// while a lookup without case or at '\' would take another file.
bool NamedFileFound(const std::string& path);

// The recent-file commands 57616 to 57631 on a list of file names: the
// entry's file, after question 14002 when it is open already, is opened as
// a new model; answers whether it was opened.
bool OpenRecentModelFile(const std::string& path);

// A model file dropped on the main window: asked like File > Open (14002)
// when it is open already; answers whether it was opened.
bool OpenDroppedModelFile(const std::string& path);

// The delimited-text dictionary wizard (a direct import utility over a
// commit storage made with -1), run with the kind -1 so that the wizard
// asks for it.
class DictionaryTextHost {
 public:
  virtual ~DictionaryTextHost() = default;
  virtual void exportDictionary(int kind) = 0;
  virtual void importDictionary(int kind) = 0;
};

// The host without the wizard: nothing runs.
class NoDictionaryText : public DictionaryTextHost {
 public:
  void exportDictionary(int) override {}
  void importDictionary(int) override {}
};

// The caller keeps the host; null puts the host without the wizard back.
void SetDictionaryTextHost(DictionaryTextHost* host);
DictionaryTextHost& CurrentDictionaryTextHost();
// File Export Dictionary (25226): needs a current model whose UDP lists
// pass the check; help kHelpExportWizard with the text-export flag set while it runs.
void OnFileExportDictionary();
// File Import Dictionary (25227): help kHelpImportWizard, the text-export flag clear.
void OnFileImportDictionary();

void ResetModelFiles();

}  // namespace pm::shell
