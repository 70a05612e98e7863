#pragma once
// Starting the text of a command value: a program (its name ends in ".exe")
// with its parameters, or a document or address the desktop opens. The text
// is never handed to a shell; a failure becomes a message the user
// understands.
#include <string>

#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

class XVCommandLauncher {
 public:
  // The owner is the window the command runs on behalf of (not owned).
  explicit XVCommandLauncher(HWND owner) : m_pOwner(owner) {}
  ~XVCommandLauncher() { m_pOwner = nullptr; }
  XVCommandLauncher(const XVCommandLauncher&) = delete;
  XVCommandLauncher& operator=(const XVCommandLauncher&) = delete;

  // TRUE when the command was started or was empty; FALSE when it could not
  // be run (the reason stays in GetLastError).
  BOOL Launch(const std::string& command);
  // Shows the message box for the last failure.
  void ReportError() const;
  // Splits a program off the command: 0 none (the whole text is a document
  // or address), 1 a program with parameters, 2 a program alone.
  static int SplitCommand(const std::string& command, std::string& program,
                          std::string& parameters);
  // The reason message of a launch failure; 0 for a code without one.
  static pm::uiresources::StringId ReasonMessage(LONG error);

  LONG GetLastError() const { return m_nLastError; }

 private:
  HWND m_pOwner;
  LONG m_nLastError = 99;
};

// The message numbers of a launch failure.
namespace pm::gridcells {
inline constexpr pm::uiresources::StringId kMsgCommandFailedWithReason =
    pm::uiresources::kStrSNewlineNewlineS;  // "%s\n\n%s"
inline constexpr pm::uiresources::StringId kMsgCommandFailed =
    pm::uiresources::kStrCommandRun;  // "Command could not be run."
inline constexpr LONG kLaunchNoError = 99;
}  // namespace pm::gridcells
