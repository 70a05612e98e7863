#include "modelstudio/shell/core/model_files.h"

#include <cstring>
#include <map>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_open.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/startup.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

NoIdlFileWriter g_noIdlWriter;
IdlFileWriterHost* g_idlWriter = &g_noIdlWriter;
NoXmlExport g_noXmlExport;
XmlExportHost* g_xmlExport = &g_noXmlExport;
NoDictionaryText g_noDictionaryText;
DictionaryTextHost* g_dictionaryText = &g_noDictionaryText;
ModelOpenedCall g_modelOpened = nullptr;
// Models without a file of their own and the file Save As proposes.
std::map<const sModel*, std::string> g_proposedNames;

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// Asks 14002 when a model of this file is open already; true to go on.
bool MayOpenAgain(const std::string& path) {
  if (!IsModelFileOpen(path)) return true;
  return AfxMessageBox(LoadMsgStr1(kStrFileAlreadyOpenDo, path.c_str()),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void RememberFolder(const std::string& path) {
  WriteDefaultSectProfileString("openpath", pm::platform::FolderOf(path).c_str());
}

// Another open model whose file a save to path would replace; null when
// none. A name that reaches no file yet is nobody's file, whatever a lookup
// without case would find.
const sModel* OtherModelOfFile(const sModel* model, const std::string& path) {
  const std::string host = pm::platform::ResolvePathToWrite(path);
  if (!pm::platform::ExistsExactly(pm::platform::FromHostPath(host))) return nullptr;
  const std::string wanted = pm::platform::CanonicalPath(path);
  for (const sModel* m = gp_modelhead; m; m = m->next)
    if (m != model && m->filename && pm::platform::CanonicalPath(m->filename) == wanted) return m;
  return nullptr;
}

// Asks before a save replaces the file of another open model (whose next
// save would then write over this one); true to go on.
bool MayReplaceOtherModelsFile(const sModel* model, const std::string& path) {
  const sModel* other = OtherModelOfFile(model, path);
  if (other == nullptr) return true;
  const std::string text = path + "\nThis file is open as the model \"" +
                           (other->name ? other->name : "") +
                           "\". Do you want to replace it with this model?";
  return AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The model whose file another model's Save As replaced: that file holds
// the other model now, so this one is untitled and changed (its work is in
// no file), and its auto-save copy goes. Its next save or auto-save asks
// for a name instead of writing over the other model's file, and no copy of
// it is offered as that file's recovery.
void GiveUpReplacedFile(sModel* model) {
  pm::procdata::ForgetModelFileState(model);
  pm::procdata::RemoveAutosaveCopyOf(model);
  farzfree(model->filename);
  model->filename = nullptr;
  model->mflags |= kModelChanged;
  nonfeo_win_titles(model);
}

}  // namespace

int open_model_file(const char* path) {
  return path && CurrentModelFileOpenHost().openModel(path).model ? 1 : 0;
}

int OpenModelFileByLibrary(const char* path) {
  if (!path) return 0;
  // Set for the model file reader; the setting "paraflg" keeps it at exit.
  g_to_para_flg = 2;
  std::vector<char> copy(path, path + std::strlen(path) + 1);
  sModel* model = pm::procdata::LoadModelFile(copy.data(), kOpenInteractive);
  if (!model) return 0;
  model->next = gp_modelhead;
  gp_modelhead = model;
  gp_cm = model;
  nonfeo_win_titles(model);
  if (g_modelOpened) g_modelOpened(model);
  return 1;
}

void SetModelOpenedCall(ModelOpenedCall call) { g_modelOpened = call; }

bool IsModelFileOpen(const std::string& path) {
  // By the file, not the spelling: "model.xv1" and its absolute path, or a
  // path through a link, are the same model file.
  const std::string wanted = pm::platform::CanonicalPath(path);
  // Names that differ only in case are two files.
  for (const sModel* m = gp_modelhead; m; m = m->next) {
    if (m->filename && pm::platform::CanonicalPath(m->filename) == wanted) return true;
  }
  return false;
}

std::string ModelFolderSetting() {
  std::string folder = GetDefaultSectProfileString("openpath", "");
  if (!folder.empty()) return folder;
  char documents[MAX_PATH] = {};
  const HRESULT hr =
      SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
  return (hr == 0 || hr == 1) ? std::string(documents) : std::string();
}

std::string NameOfPath(const std::string& path) {
  const size_t at = LastSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

int OpenChosenModelFile(const std::string& path) {
  RememberFolder(path);
  switch (FileKindOf(path)) {
    // The opener's own answer: a refused file does not count as an open.
    case FileKind::Idl:
      return CurrentIdlOpenHost().openIdl(path) ? 1 : 0;
    case FileKind::Xml:
      return CurrentXmlOpenHost().openXml(path) ? 1 : 0;
    default:
      break;
  }
  if (!MayOpenAgain(path)) return 1;
  return CurrentModelFileOpenHost().openModel(path).window ? 1 : 0;
}

SaveAsStart SaveAsStartFor(const sModel* model) {
  SaveAsStart start;
  if (model && model->filename && model->filename[0]) {
    start.folder = pm::platform::FolderOf(model->filename);
    start.name = NameOfPath(model->filename);
  } else if (auto it = g_proposedNames.find(model);
             model && it != g_proposedNames.end() && IsModelOpen(model)) {
    start.folder = pm::platform::FolderOf(it->second);
    start.name = NameOfPath(it->second);
  } else {
    start.folder = ModelFolderSetting();
  }
  return start;
}

void ProposeModelFileName(const sModel* model, const std::string& path) {
  if (!model) return;
  if (path.empty())
    g_proposedNames.erase(model);
  else
    g_proposedNames[model] = path;
}

int SaveModelAsChosen(sModel* model, const std::string& path) {
  if (!model) return 0;
  RememberFolder(path);
  switch (FileKindOf(path)) {
    case FileKind::Idl:
      return g_idlWriter->saveIdl(model, path.c_str()) ? 1 : 0;
    case FileKind::Xml: {
      // The export works on the program's current model and may switch it.
      _sCww* const cww = g_cww;
      _sCww* const activeCww = gp_cww;
      sModel* const current = gp_cm;
      const int written = g_xmlExport->exportXml(model, path.c_str());
      g_cww = cww;
      gp_cww = activeCww;
      gp_cm = current;
      return written ? 1 : 0;
    }
    case FileKind::Xv1: {
      if (!MayReplaceOtherModelsFile(model, path)) return 0;
      sModel* replaced = const_cast<sModel*>(OtherModelOfFile(model, path));
      // A failed write was reported by the writer; the caller must know it
      // did not save (Save All asks again, the page mark is cleared).
      if (!pm::procdata::SaveModelFile(model, path.c_str(), pm::procdata::kSaveOrdinary, 1))
        return 0;
      if (replaced != nullptr) GiveUpReplacedFile(replaced);
      return 1;
    }
    case FileKind::Other:
      break;
  }
  return 0;
}

void SetIdlFileWriterHost(IdlFileWriterHost* host) { g_idlWriter = host ? host : &g_noIdlWriter; }
IdlFileWriterHost& CurrentIdlFileWriterHost() { return *g_idlWriter; }
void SetXmlExportHost(XmlExportHost* host) { g_xmlExport = host ? host : &g_noXmlExport; }
XmlExportHost& CurrentXmlExportHost() { return *g_xmlExport; }

namespace {

void SayFileNotFound(const std::string& path) {
  AfxMessageBox((path + "\nFile not found.\nCheck the file name and try again.").c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

// A host path (the system's own name) without an entry of exactly that name.
bool HostFileGone(const std::string& path) {
  return !path.empty() && path.front() == '/' && !pm::platform::ExistsExactly(path);
}

}  // namespace

bool NamedFileFound(const std::string& path) {
  // Looked up without case or split at '\', a missing file would open
  // another one (and Ctrl+S write over it). A name that reaches no file at
  // all is left to the open, which says so in its own words.
  if (!HostFileGone(path) || _access(path.c_str(), 0) != 0) return true;
  SayFileNotFound(path);
  return false;
}

bool OpenRecentModelFile(const std::string& path) {
  if (path.empty()) return false;
  // This program stored the name from the system: it is that file or none.
  // A stored Windows path keeps its lookup.
  if (HostFileGone(path)) {
    SayFileNotFound(path);
    return false;
  }
  if (!MayOpenAgain(path)) return false;
  return CurrentModelFileOpenHost().openModel(path).model != nullptr;
}

bool OpenDroppedModelFile(const std::string& path) {
  // The same question as File > Open: two copies of one file would each
  // save over the other's changes.
  if (path.empty() || !NamedFileFound(path) || !MayOpenAgain(path)) return false;
  return CurrentModelFileOpenHost().openModel(path).model != nullptr;
}

void SetDictionaryTextHost(DictionaryTextHost* host) {
  g_dictionaryText = host ? host : &g_noDictionaryText;
}
DictionaryTextHost& CurrentDictionaryTextHost() { return *g_dictionaryText; }

void OnFileExportDictionary() {
  if (!gp_cm || chk_udfs_for_null_lists(gp_cm)) return;
  g_helpid = kHelpExportWizard;
  SetTextExportRunning(true);
  g_dictionaryText->exportDictionary(-1);
  SetTextExportRunning(false);
  g_helpid = kHelpNone;
}

void OnFileImportDictionary() {
  g_helpid = kHelpImportWizard;
  SetTextExportRunning(false);
  g_dictionaryText->importDictionary(-1);
  g_helpid = kHelpNone;
}

void ResetModelFiles() {
  g_idlWriter = &g_noIdlWriter;
  g_xmlExport = &g_noXmlExport;
  g_dictionaryText = &g_noDictionaryText;
  g_proposedNames.clear();
}

}  // namespace pm::shell
