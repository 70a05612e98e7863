#pragma once
// Opening and saving model files: open_model checks the name, offers a newer
// autosave copy (.xvB), checks the signature and revision, starts the file
// upgrade program for very old files and hands back an empty model with the
// open file; the save writes the header and the body into the temporary file
// (.xvT) and puts it over the target with RenameTempFile.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Modes of open_model.
inline constexpr int kOpenInteractive = 0;  // starts the upgrade program for revisions below 53
inline constexpr int kOpenByProgram = 1;    // every revision up to 77 gets a model
inline constexpr int kOpenByUpgrader = 2;   // only revisions below 53 get a model

// path may be enclosed in double quotes, which are removed in place. Answers
// a new zero-filled model whose filename is the file opened, with *file open
// and positioned after the header, or null (every file it does not hand
// back is closed; refusals are shown, short headers silently).
PROCDATA_API sModel* open_model(char* path, HANDLE* file, short* revision, int* allocated,
                                int mode);
// Syncs the temporary file and renames it over the target in one step, so
// the target is always either the old or the new file. 1, or 0 after
// message 10457 (no temporary file), 13067 (the target may not be replaced)
// or 13068 (the rename failed).
PROCDATA_API int RenameTempFile(const char* temp, const char* target);

// Whether the file carries the platform's read-only attribute; that holds
// also for a process that may write anything (root).
PROCDATA_API bool IsReadOnlyFile(const char* path);

namespace pm::procdata {

// Modes of the save.
inline constexpr int kSaveOrdinary = 0;
inline constexpr int kSaveAutosave = 1;  // into the .xvB copy
inline constexpr int kSaveCopy = 2;      // straight into the given name
inline constexpr int kSaveWithoutPacking = 3;

// The saving steps every saving caller runs: header and body into the .xvT
// file, then RenameTempFile over the target (mode 2 writes straight into
// path). The model is marked unchanged only when the new file is in place.
// 1, or 0 after message 13069 (cannot create), 13070 (write failed; the
// .xvT file is kept and the target untouched) or a RenameTempFile message.
PROCDATA_API int SaveModelFile(sModel* model, const char* path, int mode, int keep_current);

// The load sequence around open_model: the body through post_load_model1
// (revisions 63 on) or the old-revision reader (53 to 62), then the repairs
// after loading. On failure message 13040, the current model and window
// globals restored and the partial model freed. Answers the model (not yet
// in the model list) or null; a model read from its recovered autosave copy
// is marked changed.
PROCDATA_API sModel* LoadModelFile(char* path, int mode);

// The state of its file a model was read from or last saved to, so that a
// save over a file another writer changed meanwhile asks first (14600;
// unattended, the question's "no" refuses the save). Forgotten when the
// model is freed.
PROCDATA_API void RememberModelFileState(const sModel* model, const char* path);
PROCDATA_API void ForgetModelFileState(const sModel* model);
// Deletes the autosave copy the model wrote in this run (unless it is the
// model's own file, as after a recovery) and forgets it. An ordinary save
// and the freeing of the model call it.
PROCDATA_API void RemoveAutosaveCopyOf(const sModel* model);
// True when path is the model's own file and it is no longer as the model
// last read or wrote it.
PROCDATA_API bool ModelFileChangedSinceRead(const sModel* model, const char* path);

// How a loader's sequence differs from LoadModelFile's.
struct LoadSteps {
  // Revisions 53 to 62 through the old-revision reader; false fails them
  // with 13040 like a body that cannot be read.
  bool old_revisions = true;
  // The reader of those revisions in place of the installed one (null: that).
  int (*old_reader)(HANDLE file, sModel* model, short revision) = nullptr;
  // Runs after the body is read and before the repairs; 0 fails the load.
  int (*prepare)(sModel* model, short revision) = nullptr;
  // The repairs after loading in place of the installed ones (null: those).
  int (*repairs)(sModel* model, short revision) = nullptr;
};
// LoadModelFile with those differences. A model that prepare put at the head
// of the model list is taken out of it again when the load fails.
PROCDATA_API sModel* LoadModelFile(char* path, int mode, const LoadSteps& steps);

// Takes the model out of the model list (gp_modelhead); nothing when it is
// not in it.
PROCDATA_API void UnlinkModel(sModel* model);

// ---- Call tables ------------------------------------------------------------------
// Today's date for the saved dates (set_sdate by default); tests fix it.
using DateSource = void (*)(uDate* date);
PROCDATA_API void SetSaveDateSource(DateSource source);

// The main program's reader of revisions 53 to 62 (read_old_model_file):
// 1 on success. Default: none, such files fail to load with 13040.
using OldRevisionReader = int (*)(HANDLE file, sModel* model, short revision);
PROCDATA_API void SetOldRevisionReader(OldRevisionReader reader);

// The repairs after loading, given the model and the file's revision; 1 to
// go on. Default: LibraryLoadRepairs (load_repairs.h); null runs none.
using PostLoadRepairs = int (*)(sModel* model, short revision);
PROCDATA_API void SetPostLoadRepairs(PostLoadRepairs repairs);

// Where the file upgrade program is and how a program is started: the
// program's absolute path (default: fileupgrade beside the running program) and a starter
// given that path and the argument vector (default: SpawnProgram, without
// waiting). The answer is not looked at: a failed start is not reported.
PROCDATA_API void SetFileUpgradeProgram(const std::string& absolute_path);
using ProgramStarter = DWORD (*)(const std::string& program, const std::vector<std::string>& args);
PROCDATA_API void SetProgramStarter(ProgramStarter starter);

// Puts the call tables above back to their defaults.
PROCDATA_API void ResetModelFileCalls();

}  // namespace pm::procdata
