#include "modelstudio/shell/core/autosave.h"

#include <cstdio>

#include "modelstudio/shell/core/model_utils.h"
#include "platform/core/messages.h"
#include "platform/core/winfile.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/startup.h"

namespace pm::shell {
namespace {

BuiltAutosaveCopy g_builtCopy;
AutosaveCopyHost* g_copy = &g_builtCopy;
HWND g_timerFrame = nullptr;
// Set while a tick's Save As dialog is open: the timer goes on ticking in
// its modal loop, and a second dialog would stack on the first.
bool g_inSaveAsTick = false;

}  // namespace

int BuiltAutosaveCopy::saveCopy(sModel* model, const char* path, int mode) {
  return pm::procdata::SaveModelFile(model, path, mode, 1);
}

void SetAutosaveCopyHost(AutosaveCopyHost* host) { g_copy = host ? host : &g_builtCopy; }

void ResetAutosave() {
  g_copy = &g_builtCopy;
  g_timerFrame = nullptr;
  g_inSaveAsTick = false;
}

std::string AutosaveQueueFileName(const std::string& folder, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "XVQU%04d.XV1", number < 0 ? 0 : number);
  if (folder.empty()) return name;
  const char last = folder.back();
  return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

void ClampQueueSettings() {
  if (g_queuemod < 1) g_queuemod = 1;
  if (g_queuenext > g_queuemod - 1) g_queuenext = g_queuemod - 1;
  if (g_queuenext < 0) g_queuenext = 0;
}

int TakeQueueNumber() {
  ClampQueueSettings();
  const int number = g_queuenext;
  g_queuenext = (g_queuenext + 1) % g_queuemod;
  // Kept at once: after a crash the queue goes on past the copies made
  // before it instead of overwriting the newest of them.
  WriteDefaultSectProfileInt("queuenext", g_queuenext);
  return number;
}

std::string AutosaveQueueFolder() {
  std::string folder = GetDefaultSectProfileString("openpath", "");
  if (folder.empty()) {
    char path[MAX_PATH] = {};
    const HRESULT hr =
        SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path);
    if (hr == 0 || hr == 1) folder = path;
  } else if (folder.size() > MAX_PATH - 1) {
    folder.resize(MAX_PATH - 1);
  }
  if (folder.empty()) {
    char cwd[MAX_PATH] = {};
    const DWORD n = GetCurrentDirectory(MAX_PATH, cwd);
    if (n > 0 && n < MAX_PATH) {
      folder = cwd;
      WriteDefaultSectProfileString("openpath", folder.c_str());
    }
  }
  return folder;
}

void StopAutosaveTimer(HWND frame) {
  if (g_autotimer) KillTimer(frame, kAutosaveTimerId);
  g_autotimer = 0;
}

namespace {
// Kills the running countdown timer, then arms a new one when automatic
// saving is on. A negative interval from the settings counts as off.
void Restart(HWND frame) {
  if (g_autotimer) KillTimer(frame, kAutosaveTimerId);
  g_autotimer = 0;
  if (g_autosave <= 0) return;
  // A huge interval from the settings must not overflow the countdown.
  const int minutes = g_autosave > 100000 ? 100000 : g_autosave;
  g_tickcnt = kAutosaveTicksPerMinute * minutes;
  g_autotimer = static_cast<DWORD>(SetTimer(frame, kAutosaveTimerId, kAutosavePeriodMs, nullptr));
}
}  // namespace

void RestartAutosaveTimer(HWND frame) {
  g_timerFrame = frame;
  Restart(frame);
}

}  // namespace pm::shell

void restart_autosave_timer() {
  using pm::shell::g_timerFrame;
  pm::shell::Restart(_hWndFrame ? _hWndFrame : g_timerFrame);
}

namespace pm::shell {

AutosaveTick OnAutosaveTimer(HWND frame, const AutosaveState& state) {
  if (g_inSaveAsTick) return AutosaveTick::kPaused;
  if (state.model && state.model->qnid && state.connected) return AutosaveTick::kPaused;
  if (--g_tickcnt >= 1) return AutosaveTick::kCounting;
  if (!state.model || state.modal || g_substate != pm::procdata::kSubIdle ||
      state.focus == AutosaveFocus::kNone || state.focus == AutosaveFocus::kOther) {
    g_tickcnt = 1;
    return AutosaveTick::kRetry;
  }
  AutosaveTick result;
  sModel* model = state.model;
  if (g_autosavemode == kAutosaveTempCopy) {
    // The copy is named after the model's file; a model that has none is
    // left for its own Save: a Save As dialog the user did not ask for
    // would take the keys meant for the window they work in.
    if (model->filename && model->filename[0]) {
      g_copy->saveCopy(model, model->filename, pm::procdata::kSaveAutosave);
      result = AutosaveTick::kSavedCopy;
    } else {
      result = AutosaveTick::kNoFile;
    }
  } else if (g_autosavemode == kAutosaveQueue) {
    const std::string path = AutosaveQueueFileName(AutosaveQueueFolder(), TakeQueueNumber());
    g_copy->saveCopy(model, path.c_str(), pm::procdata::kSaveCopy);
    result = AutosaveTick::kSavedQueue;
  } else {
    g_inSaveAsTick = true;
    CurrentModelFileDialogHost().saveAsDialog(model);
    g_inSaveAsTick = false;
    result = AutosaveTick::kSavedAs;
  }
  RestartAutosaveTimer(frame);
  return result;
}

AutosaveTick OnAutosaveNow(HWND frame, const AutosaveState& state) {
  if (!state.model) return AutosaveTick::kRetry;
  g_tickcnt = 0;
  return OnAutosaveTimer(frame, state);
}

void ApplyAutosaveSetup(HWND frame, int queueCount, int minutes, int mode) {
  g_queuemod = queueCount;
  g_autosave = minutes;
  g_autosavemode = mode;
  ClampQueueSettings();
  // Written now, not only when the frame closes: the setup must outlive
  // the crash it is for.
  WriteDefaultSectProfileInt("queuemod", g_queuemod);
  WriteDefaultSectProfileInt("queuenext", g_queuenext);
  WriteDefaultSectProfileInt("autosave", g_autosave);
  WriteDefaultSectProfileInt("autosavemode", g_autosavemode);
  RestartAutosaveTimer(frame);
}

}  // namespace pm::shell
