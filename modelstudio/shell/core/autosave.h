#pragma once
// The autosave countdown of the main frame: the frame's timer 2 ticks every
// 12 seconds, five ticks a minute of the interval, and when the countdown
// runs out the model of the current diagram window is saved by the chosen
// mode (Save As dialog, the temporary autosave copy, or the next file of the
// queue in the model folder). Windows are reached only through the state the
// frame hands in, so the logic runs without them.
#include <string>

#include "platform/core/wintypes.h"

struct sModel;

namespace pm::shell {

inline constexpr UINT_PTR kAutosaveTimerId = 2;
inline constexpr UINT kAutosavePeriodMs = 12000;
inline constexpr int kAutosaveTicksPerMinute = 5;

// Modes of g_autosavemode.
inline constexpr int kAutosaveAskName = 0;
inline constexpr int kAutosaveTempCopy = 1;
inline constexpr int kAutosaveQueue = 2;

// "<folder>/XVQU<number, 4 digits>.XV1"; an empty folder gives the bare name.
std::string AutosaveQueueFileName(const std::string& folder, int number);

// Keeps the queue settings usable: g_queuemod at least 1 and g_queuenext in
// 0..g_queuemod - 1 (a next number above the last allowed becomes the last).
void ClampQueueSettings();

// The queue number to write now; g_queuenext moves on modulo g_queuemod.
int TakeQueueNumber();

// The folder of the queue files: the setting "openpath" (first 259
// characters), else the documents folder (made when missing), else the
// current directory, which is then written back to "openpath".
std::string AutosaveQueueFolder();

// (Re)starts the frame's timer 2: kills a running one (g_autotimer 0), and
// with g_autosave above 0 sets g_tickcnt to five ticks per minute of it and
// keeps the new timer's id in g_autotimer.
void RestartAutosaveTimer(HWND frame);
void StopAutosaveTimer(HWND frame);

// Which window has the keyboard focus at the tick.
enum class AutosaveFocus { kNone, kMainFrame, kDiagramFrame, kOther };

struct AutosaveState {
  sModel* model = nullptr;  // the current diagram window's model; null without one
  bool connected = false;   // the frame is connected to a repository
  AutosaveFocus focus = AutosaveFocus::kNone;
  // A modal dialog or an open menu has the input: a save now would open
  // its dialog (or write the model) under the user's hands, so it waits.
  bool modal = false;
};

// What the temporary autosave copy and the queue files are written with
// (mode kSaveAutosave for the temporary copy, kSaveCopy for a queue file);
// the Save As mode runs the model files' Save As dialog
// (ModelFileDialogHost::saveAsDialog, model_utils.h; without one the tick
// saves nothing).
class AutosaveCopyHost {
 public:
  virtual ~AutosaveCopyHost() = default;
  virtual int saveCopy(sModel* model, const char* path, int mode) = 0;
};
// SaveModelFile with messages. Tests derive recorders from it.
class BuiltAutosaveCopy : public AutosaveCopyHost {
 public:
  int saveCopy(sModel* model, const char* path, int mode) override;
};
// The caller keeps the host; null puts BuiltAutosaveCopy back.
void SetAutosaveCopyHost(AutosaveCopyHost* host);
// The copy host back to BuiltAutosaveCopy, and no frame of the countdown.
void ResetAutosave();

enum class AutosaveTick {
  kPaused,      // repository model while connected, or the tick's own Save As
                // dialog open: the countdown did not move
  kCounting,    // ticks left
  kRetry,       // could not save now; tried again at the next tick
  kSavedCopy,   // temporary autosave copy written (or tried)
  kSavedQueue,  // queue file written (or tried)
  kSavedAs,     // Save As dialog run
  kNoFile,      // temporary copy mode, model without a file: there is no copy
                // to write beside it, so nothing is saved and nothing asked
};

// One tick of timer 2. The save waits (kRetry, the next tick tries again)
// while a modal dialog is open or the keys are in a window other than the
// frame and its diagram windows. A save that the writer could not complete
// was reported by it; the countdown restarts just the same.
AutosaveTick OnAutosaveTimer(HWND frame, const AutosaveState& state);

// Save now (Alt+F8): with a current diagram window the countdown becomes 0
// and one tick runs at once.
AutosaveTick OnAutosaveNow(HWND frame, const AutosaveState& state);

// The Auto-Save Setup dialog ended with OK: takes its values, clamps the
// next queue number, writes the four settings ("queuemod", "queuenext",
// "autosave", "autosavemode") and restarts the timer.
void ApplyAutosaveSetup(HWND frame, int queueCount, int minutes, int mode);

}  // namespace pm::shell

// The same on the main frame (_hWndFrame; before it exists, the frame the
// countdown was last started on): after a save, "Save All", the "Auto
// Save..." command and every automatic save.
void restart_autosave_timer();
