#pragma once
// The file upgrade program without its windows: the start-up of its program
// object (profile and help file names, the resource library, the library's
// heap hooks, settings, status texts, default fonts), the check of the
// command line, the clean-up at exit, and the conversion run of the main
// dialog with its file dialogs reached through calls the window part gives.
#include <functional>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "platform/core/help_id.h"
#include "platform/core/registry.h"
#include "platform/core/wintypes.h"

namespace pm::fileupgrade {

// The program's settings as start-up reads them.
struct StartupFigures {
  int statusbar = 1;
  int explorer = 1;
  int treewdt = 0;
};

class UpgradeApp {
 public:
  UpgradeApp();
  ~UpgradeApp();
  UpgradeApp(const UpgradeApp&) = delete;
  UpgradeApp& operator=(const UpgradeApp&) = delete;

  // The start-up up to the main dialog: FALSE after "Unable to load
  // UIRESOURCES.DLL." when the resource library is missing.
  BOOL Start();
  // The argument the main dialog gets: the text itself, or empty after
  // message 13028 when it does not name a model file, or 13027 when it
  // names a folder.
  std::string CheckArgument(const std::string& argument) const;
  // The clean-up at exit (only after Start).
  void Exit();

  int GetSectionInt(const char* key, int default_value) const;
  std::string GetSectionString(const char* key, const char* default_value) const;
  const std::string& Section() const { return section_; }
  const std::string& HelpFile() const { return help_file_; }
  const StartupFigures& Figures() const { return figures_; }
  pm::platform::AppProfile& Profile() { return profile_; }

  // The program of the running process (for the help file); tests set it.
  std::string program_path;

 private:
  void LibraryTextsAndSettings();
  void FreeLibraryTexts();

  pm::platform::AppProfile profile_;
  XVStatusString statuses_;
  std::string section_;
  std::string help_file_;
  StartupFigures figures_;
  bool started_ = false;
};

// The program object (the window part makes one; the reader's settings and
// the run use it).
UpgradeApp* App();

// Where the resource library comes from (GetRC_Handle by default; tests put
// in one that answers null).
using ResourceLibraryCall = HINSTANCE (*)();
void SetResourceLibraryCall(ResourceLibraryCall call);
// The program's help operation (WinHelp), which the library's help hook
// calls; none by default.
using HelpCall = void (*)(pm::platform::HelpId context, UINT command);
void SetHelpCall(HelpCall call);
// Points the model library's help hook at that operation (start-up).
void InstallLibraryHelp();

// ---- The conversion run ---------------------------------------------------

// The file dialogs of the run. open: the Open dialog (multi-select) from
// initial_dir; IDOK with the chosen files, else the dialog's answer with its
// extended error code (0 when the user cancelled). save: the Save As dialog
// from initial_dir with the initial file name; IDOK with the chosen path.
struct RunDialogs {
  std::function<int(const std::string& initial_dir, std::vector<std::string>& files, DWORD& error)>
      open;
  std::function<int(const std::string& initial_dir, const std::string& file_name,
                    std::string& chosen, DWORD& error)>
      save;
};

// Shows the message of a common dialog failure: 1, or 0 without a message
// for any other code (0: the user cancelled).
int CommDlgError(DWORD code);
// Offers the converted (or, from revision 53 on, the unchanged) file for
// saving and writes it where the user chooses. FALSE when an old file did
// not load. *failed is set when the file was refused or its copy or
// conversion could not be written (a cancelled save does not count as a failure).
BOOL StoreConverted(const std::string& old_path, std::string& folder, int loaded, short revision,
                    const RunDialogs& dialogs, bool* failed = nullptr);
// The Continue button: the command-line files, each in turn, or (none
// given) files the user picks until the Open dialog is cancelled. False
// when any file of the run was refused or not written, so that the
// program's exit status tells a caller.
bool OnContinue(const std::vector<std::string>& arguments, const RunDialogs& dialogs);
// One command-line file, or none when empty.
bool OnContinue(const std::string& argument, const RunDialogs& dialogs);

}  // namespace pm::fileupgrade
