#include "procdata/core/model_open.h"

#include <cstring>
#include <map>
#include <string>

#include "base/basicutil/string_functions.h"
#include "platform/core/file_replace.h"
#include "platform/core/process.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "platform/core/wintime.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

namespace pm::procdata {
namespace {

constexpr int kMinPathLength = 5;
// Names tried for the temporary file of a save before it gives up.
constexpr int kTempNameTries = 100;
constexpr int kOsErrorTextSize = 256;

struct Hooks {
  DateSource date = &set_sdate;
  OldRevisionReader old_reader = nullptr;
  PostLoadRepairs repairs = &LibraryLoadRepairs;
  std::string upgrader;  // empty: the installed program
  ProgramStarter starter = nullptr;
};

Hooks& hooks() {
  static Hooks s;
  return s;
}

// The state and the bytes' digest of a model's file as last read or written.
struct KnownFile {
  FileStamp stamp;
  unsigned long long digest = 0;
};

std::map<const sModel*, KnownFile>& FileStates() {
  static std::map<const sModel*, KnownFile> s;
  return s;
}

// The autosave copy each model wrote last in this run: it belongs to that
// model and goes when the model's file moves or the model is closed.
std::map<const sModel*, std::string>& AutosaveCopies() {
  static std::map<const sModel*, std::string> s;
  return s;
}

// The name beside a file (its temporary file, its autosave copy): the path
// with its last character replaced, in the file's own folder. A missing name
// holding '\' is read as the platform's levels, so where the file's own name
// holds one it becomes '_' there: "sub\b.xv1" has "sub_b.xvT" beside it, not
// "b.xvT" inside a folder "sub".
std::string WithLast(const std::string& path, char last) {
  std::string s = path;
  if (s.empty()) return s;
  std::string host = pm::platform::ResolvePathToWrite(path);
  const size_t slash = host.rfind('/');
  const size_t leaf = slash == std::string::npos ? 0 : slash + 1;
  if (host.size() <= leaf || host.find('\\', leaf) == std::string::npos) {
    s.back() = last;
    return s;
  }
  for (size_t i = leaf; i < host.size(); ++i)
    if (host[i] == '\\') host[i] = '_';
  host.back() = last;
  return pm::platform::FromHostPath(host);
}

HANDLE OpenForReading(const std::string& path) {
  return CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool LastWrite(HANDLE file, FILETIME& time) {
  return GetFileTime(file, nullptr, nullptr, &time) != FALSE;
}

std::string OsErrorText(DWORD code) {
  char text[kOsErrorTextSize + 1] = {};
  GetErrorMsgFromOS(code, text, kOsErrorTextSize);
  return text;
}

void StartUpgradeProgram(const std::string& path) {
  std::string program = hooks().upgrader;
  // The upgrade program comes with this one: its own folder, never PATH.
  if (program.empty()) program = pm::platform::FindProgramBeside("fileupgrade");
  // The model's path is one argument of its own: nothing in it is parsed.
  const std::vector<std::string> args{path};
  if (hooks().starter) {
    hooks().starter(program, args);
  } else if (!program.empty()) {
    pm::platform::SpawnProgram(program, args, false);
  }
}

void RememberFolder(const char* path) {
  char drive[MAX_PATH] = {};
  char dir[MAX_PATH] = {};
  _splitpath(path, drive, dir, nullptr, nullptr);
  if (CArdelAppSettings* settings = CArdelAppSettings::GetInstance())
    settings->SetFileOpenPath((std::string(drive) + dir).c_str());
}

bool EndsWithModelExtension(const char* path, size_t n) {
  const char* ext = path + n - 4;
  const char want[] = ".xv1";
  for (int i = 0; i < 4; ++i) {
    char c = ext[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != want[i]) return false;
  }
  return true;
}

}  // namespace

void SetSaveDateSource(DateSource source) { hooks().date = source ? source : &set_sdate; }
void SetOldRevisionReader(OldRevisionReader reader) { hooks().old_reader = reader; }
void SetPostLoadRepairs(PostLoadRepairs repairs) { hooks().repairs = repairs; }
void SetFileUpgradeProgram(const std::string& absolute_path) { hooks().upgrader = absolute_path; }
void SetProgramStarter(ProgramStarter starter) { hooks().starter = starter; }
void ResetModelFileCalls() {
  hooks() = Hooks{};
  FileStates().clear();
}

void RememberModelFileState(const sModel* model, const char* path) {
  if (!model || !path || !*path) return;
  const FileStamp stamp = StampOfFile(path);
  if (stamp.exists)
    FileStates()[model] = {stamp, DigestOfFile(path)};
  else
    FileStates().erase(model);
}

void ForgetModelFileState(const sModel* model) { FileStates().erase(model); }

void RemoveAutosaveCopyOf(const sModel* model) {
  const auto it = AutosaveCopies().find(model);
  if (it == AutosaveCopies().end()) return;
  const std::string copy = it->second;
  AutosaveCopies().erase(it);
  // A model read from its recovered copy has that copy as its file: it is
  // the user's file then, not a leftover.
  if (model->filename &&
      pm::platform::CanonicalPath(model->filename) == pm::platform::CanonicalPath(copy))
    return;
  if (GetFileAttributes(copy.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFile(copy.c_str());
}

bool ModelFileChangedSinceRead(const sModel* model, const char* path) {
  if (!model || !path || !model->filename) return false;
  // A name that reaches no file yet is a new file: no other writer's work is
  // in it, whatever file a lookup without case would find.
  if (!pm::platform::ExistsExactly(
          pm::platform::FromHostPath(pm::platform::ResolvePathToWrite(path))))
    return false;
  const auto known = FileStates().find(model);
  if (known == FileStates().end()) return false;
  if (pm::platform::CanonicalPath(model->filename) != pm::platform::CanonicalPath(path))
    return false;
  const FileStamp now = StampOfFile(path);
  // A file deleted meanwhile is written anew: nobody's work is lost. One
  // only touched (its time set, copied onto itself) holds what it held.
  if (!now.exists || now == known->second.stamp) return false;
  return DigestOfFile(path) != known->second.digest;
}

}  // namespace pm::procdata

using namespace pm::procdata;

bool IsReadOnlyFile(const char* path) {
  // Asked of the file the name gives (never another spelling of it), as
  // this user: another user's file in a shared folder is not ours to replace.
  return path && *path && !MayReplaceHostFile(pm::platform::ResolvePathToWrite(path));
}

namespace {

// open_model; *recovered tells whether the autosave copy was read instead of
// the model file.
sModel* OpenModel(char* path, HANDLE* file, short* revision, int* allocated, int mode,
                  bool* recovered) {
  *recovered = false;
  if (file) *file = INVALID_HANDLE_VALUE;
  if (revision) *revision = 0;
  if (allocated) *allocated = 0;
  if (!path || !file || !revision || !allocated) return nullptr;
  size_t n = std::strlen(path);
  auto too_short = [&]() -> sModel* {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrXV1FileModelLoaded, path));
    pm::platform::WarningBox(path);
    return nullptr;
  };
  if (n < kMinPathLength) return too_short();
  if (path[0] == '"' && path[n - 1] == '"') {
    path[n - 1] = '\0';
    std::memmove(path, path + 1, n - 1);
    n -= 2;
    if (n < kMinPathLength) return too_short();
  }
  if (!EndsWithModelExtension(path, n)) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrXV1FileModelLoaded, path));
    return nullptr;
  }
  // A newer autosave copy is offered; a missing model file with a copy
  // present uses the copy.
  std::string chosen = path;
  const std::string autosave = WithLast(chosen, 'B');
  if (HANDLE copy = OpenForReading(autosave); copy != INVALID_HANDLE_VALUE) {
    FILETIME copy_time{};
    const bool have_copy_time = LastWrite(copy, copy_time);
    CloseHandle(copy);
    HANDLE own = OpenForReading(chosen);
    if (own == INVALID_HANDLE_VALUE) {
      chosen = autosave;
    } else {
      FILETIME own_time{};
      const bool have_own_time = LastWrite(own, own_time);
      CloseHandle(own);
      if (have_copy_time && have_own_time && CompareFileTime(&copy_time, &own_time) > 0 &&
          AfxMessageBox(LoadMsgStr(pm::uiresources::kStrTemporaryAutoSaveFile),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        chosen = autosave;
    }
  }
  HANDLE h = OpenForReading(chosen);
  if (h == INVALID_HANDLE_VALUE) {
    pm::platform::WarningBox(
        LoadMsgStr1(pm::uiresources::kStrUnableOpenFileModelLoaded, chosen.c_str()));
    return nullptr;
  }
  // Exactly the six bytes "Ardel" and its zero, then the revision. A file
  // that ends before them (an empty one among them) or starts otherwise is
  // no model file: one message says so, whichever program opens it.
  const auto not_a_model = [&]() -> sModel* {
    pm::platform::WarningBox(
        LoadMsgStr1(pm::uiresources::kStrArdelFileFormatModel, chosen.c_str()));
    CloseHandle(h);
    return nullptr;
  };
  char signature[7] = {};
  DWORD got = 0;
  if (!ReadFile(h, signature, 6, &got, nullptr) || got != 6) return not_a_model();
  if (std::memcmp(signature, kModelFileSignature, sizeof kModelFileSignature) != 0)
    return not_a_model();
  unsigned char rev[2];
  if (!ReadFile(h, rev, 2, &got, nullptr) || got != 2) return not_a_model();
  // The word is unsigned: one past the short range is a revision newer than
  // any, never an old one.
  const unsigned word = static_cast<unsigned>(rev[0] | (rev[1] << 8));
  *revision = static_cast<short>(word > 0x7FFFu ? 0x7FFFu : word);
  if (*revision < kFirstRevisionReadByMain && mode == kOpenInteractive) {
    pm::platform::WarningBox(LoadMsgStr(pm::uiresources::kStrFileFromArdelOlder));
    RememberFolder(path);
    CloseHandle(h);
    StartUpgradeProgram(path);
    return nullptr;
  }
  if (mode == kOpenByUpgrader && *revision >= kFirstRevisionReadByMain) {
    CloseHandle(h);
    return nullptr;
  }
  if (*revision > g_datarev) {
    pm::platform::WarningBox(
        LoadMsgStr1(pm::uiresources::kStrCannotOpenModelBecause, chosen.c_str()));
    CloseHandle(h);
    return nullptr;
  }
  auto* model = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  if (!model) {
    CloseHandle(h);
    return nullptr;
  }
  // A model recovered from its autosave copy is still the model of its own
  // file: the next save goes there, not into the copy.
  model->filename = DupText(path);
  *recovered = chosen != path;
  *allocated = 1;
  *file = h;
  return model;
}

}  // namespace

sModel* open_model(char* path, HANDLE* file, short* revision, int* allocated, int mode) {
  bool recovered = false;
  return OpenModel(path, file, revision, allocated, mode, &recovered);
}

int RenameTempFile(const char* temp, const char* target) {
  if (!temp || !target) return 0;
  HANDLE t = CreateFile(temp, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        0, nullptr);
  if (t == INVALID_HANDLE_VALUE) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrOpenTemporaryFile, temp));
    return 0;
  }
  // On the disk before it takes the target's name.
  const BOOL synced = FlushFileBuffers(t);
  const DWORD sync_error = GetLastError();
  CloseHandle(t);
  if (!synced) {
    pm::platform::WarningBox(LoadMsgStr3(pm::uiresources::kStrRenameOperatingSystemReported, temp,
                                         target, OsErrorText(sync_error).c_str()));
    return 0;
  }
  // The target is replaced by one rename, never deleted first: a crash
  // leaves either the old or the new file under its name.
  // Nothing is deleted on the way, so no message speaks of a deleted copy: a
  // read-only target is one that may not be written.
  if (IsReadOnlyFile(target)) {
    pm::platform::WarningBox(LoadMsgStr2(pm::uiresources::kStrUnableWriteFileOperating, target,
                                         OsErrorText(ERROR_ACCESS_DENIED).c_str()));
    return 0;
  }
  // Written through: the folder holding the new name is synced too.
  if (!MoveFileEx(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    pm::platform::WarningBox(LoadMsgStr3(pm::uiresources::kStrRenameOperatingSystemReported, temp,
                                         target, OsErrorText(error).c_str()));
    return 0;
  }
  return 1;
}

namespace pm::procdata {

int SaveModelFile(sModel* model, const char* path, int mode, int keep_current) {
  if (!model || !path || !*path) return 0;
  const std::string given = path;
  // A file reached through a symbolic link is replaced where the link
  // points, the temporary file beside it: the link stays a link.
  const std::string target =
      ReplacedFilePath((mode == kSaveAutosave ? WithLast(given, 'B') : given).c_str());
  std::string temp = mode == kSaveCopy ? given : WithLast(target, 'T');
  // A file that may not be replaced is refused before anything is written:
  // no temporary copy is left beside it.
  if (mode != kSaveCopy && IsReadOnlyFile(target.c_str())) {
    pm::platform::WarningBox(LoadMsgStr2(pm::uiresources::kStrUnableWriteFileOperating,
                                         given.c_str(), OsErrorText(ERROR_ACCESS_DENIED).c_str()));
    return 0;
  }
  // Another writer (a script, another program) saved this file since the
  // model read it: replacing it unasked would lose that work.
  if ((mode == kSaveOrdinary || mode == kSaveWithoutPacking) &&
      ModelFileChangedSinceRead(model, given.c_str()) &&
      AfxMessageBox(LoadMsgStr1(pm::uiresources::kStrFileChangedSinceRead, given.c_str()),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return 0;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (mode == kSaveCopy) {
    file = CreateFile(temp.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                      CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  } else {
    // The temporary file is made anew, never opened: a name ending in "t"
    // resolves to the target itself without case, and a file left by an
    // earlier failed save is not ours to overwrite. Such a name gets a
    // number beside it.
    const std::string first = temp;
    for (int n = 1; n <= kTempNameTries; ++n) {
      file = CreateFile(temp.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        CREATE_NEW, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
      if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
      temp = first + "." + std::to_string(n);
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    // The user's file, not the temporary name they never chose. A folder
    // this user may not write makes the file read-only to them: that says
    // why, as a read-only file does.
    // A read-only file system says so too; a folder that is not there is
    // said by the file's name alone.
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS && error != ERROR_PATH_NOT_FOUND && error != ERROR_FILE_NOT_FOUND)
      pm::platform::WarningBox(LoadMsgStr2(pm::uiresources::kStrUnableWriteFileOperating,
                                           given.c_str(), OsErrorText(error).c_str()));
    else
      pm::platform::WarningBox(
          LoadMsgStr1(pm::uiresources::kStrUnableOpenFileModelSaved, given.c_str()));
    return 0;
  }
  if (mode != kSaveCopy) {
    // The new file gets the permissions (and owner) of the one it replaces,
    // before anything is written into it; a first backup those of the model.
    const std::string& like =
        GetFileAttributes(target.c_str()) != INVALID_FILE_ATTRIBUTES ? target : given;
    if (GetFileAttributes(like.c_str()) != INVALID_FILE_ATTRIBUTES)
      CopyFileMode(like.c_str(), temp.c_str());
  }
  // A failed write takes its partial file away and says why it failed.
  auto fail = [&]() {
    DWORD error = GetLastError();
    if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
    end_decurse();
    CloseHandle(file);
    if (mode != kSaveCopy) DeleteFile(temp.c_str());
    pm::platform::WarningBox(LoadMsgStr2(pm::uiresources::kStrUnableWriteFileOperating,
                                         given.c_str(), OsErrorText(error).c_str()));
    return 0;
  };
  unsigned char header[8];
  std::memcpy(header, kModelFileSignature, 6);
  header[6] = static_cast<unsigned char>(g_datarev & 0xFF);
  header[7] = static_cast<unsigned char>((g_datarev >> 8) & 0xFF);
  DWORD put = 0;
  if (!WriteFile(file, header, sizeof header, &put, nullptr) || put != sizeof header) return fail();
  if (mode != kSaveWithoutPacking) {
    pack_crud_irun(model);
    pack_fonts(model);
  }
  // Packed, the fonts in use come first: the file holds only those.
  const int fontslots = model->fontslots;
  if (mode != kSaveWithoutPacking) model->fontslots = model->nfonts;
  hooks().date(&model->revised);
  if (model->created.year == 0 && model->created.month == 0 && model->created.day == 0)
    hooks().date(&model->created);
  const bool written = wrf_model(file, model, mode, keep_current) && FlushFileBuffers(file);
  model->fontslots = fontslots;
  if (!written) return fail();
  CloseHandle(file);
  if (mode != kSaveCopy && !RenameTempFile(temp.c_str(), target.c_str())) {
    DeleteFile(temp.c_str());
    return 0;
  }
  if (mode == kSaveOrdinary || mode == kSaveAutosave) {
    farzfree(model->filename);
    model->filename = DupText(given.c_str());
    nonfeo_win_titles(model);
  }
  if (mode == kSaveOrdinary || mode == kSaveWithoutPacking)
    RememberModelFileState(model, given.c_str());
  if (mode == kSaveAutosave) {
    // Another copy this model wrote beside a file it had before goes now.
    const auto it = AutosaveCopies().find(model);
    if (it != AutosaveCopies().end() &&
        pm::platform::CanonicalPath(it->second) != pm::platform::CanonicalPath(target))
      RemoveAutosaveCopyOf(model);
    AutosaveCopies()[model] = target;
  }
  if (mode == kSaveOrdinary) {
    const std::string copy = WithLast(given, 'B');
    if (GetFileAttributes(copy.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFile(copy.c_str());
    // The copy beside the model's former file (a Save As) is no recovery
    // for the file that is there now.
    RemoveAutosaveCopyOf(model);
  }
  // Only now is the model on the disk.
  if (mode == kSaveOrdinary || mode == kSaveWithoutPacking) model->mflags &= ~kModelChanged;
  return 1;
}

namespace {
void MarkNetsRead(sModel* model) {
  for (int d = 0; model && model->dgrs && d < model->dgrslots; ++d) {
    sPage* p = model->dgrs[d].page;
    for (int i = 0; p && p->nets && i < p->netslots; ++i)
      if (p->nets[i].inuse) p->nets[i].netflags |= 0x40;
  }
}
}  // namespace

void UnlinkModel(sModel* model) {
  for (sModel** link = &gp_modelhead; model && *link; link = &(*link)->next) {
    if (*link == model) {
      *link = model->next;
      return;
    }
  }
}

sModel* LoadModelFile(char* path, int mode) { return LoadModelFile(path, mode, LoadSteps{}); }

sModel* LoadModelFile(char* path, int mode, const LoadSteps& steps) {
  sModel* const previous_model = gp_cm;
  _sCww* const previous_ww = g_cww;
  set_decurse();
  HANDLE file = INVALID_HANDLE_VALUE;
  short revision = 0;
  int allocated = 0;
  bool recovered = false;
  sModel* model = OpenModel(path, &file, &revision, &allocated, mode, &recovered);
  if (!allocated) {
    end_decurse();
    return nullptr;
  }
  int ok = 0;
  if (revision >= kFirstRevisionReadHere)
    ok = post_load_model1(file, model, revision);
  else if (steps.old_revisions && (steps.old_reader || hooks().old_reader))
    ok = (steps.old_reader ? steps.old_reader : hooks().old_reader)(file, model, revision) == 1;
  CloseHandle(file);
  if (ok && steps.prepare) ok = steps.prepare(model, revision);
  if (ok) {
    const PostLoadRepairs repairs = steps.repairs ? steps.repairs : hooks().repairs;
    if (repairs) ok = repairs(model, revision);
  }
  // Bit 6 marks a net read from a file; a repair may have rewritten the
  // flags of a net, and a load must give the same flags whichever ran.
  if (ok) MarkNetsRead(model);
  if (!ok) {
    pm::platform::WarningBox(LoadMsgStr(kLoadFailedMessage));
    // Never leave the model list pointing at the freed model.
    UnlinkModel(model);
    gp_cm = previous_model;
    g_cww = previous_ww;
    end_decurse();
    free_model(model);
    return nullptr;
  }
  // The recovered copy holds work that its model file does not: the model
  // is changed, so that closing it asks to save.
  if (recovered) model->mflags |= kModelChanged;
  RememberModelFileState(model, path);
  end_decurse();
  return model;
}

}  // namespace pm::procdata
