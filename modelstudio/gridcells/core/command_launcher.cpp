/*
 * Starts a command text through ShellExecute and explains a failure to the user. Launch splits the
 * text with SplitCommand, passes program and parameters separately, and keeps a failure code in
 * m_nLastError. ReportError turns that code into a message through ReasonMessage, so it belongs
 * after a Launch that answered FALSE.
 */
#include "modelstudio/gridcells/core/command_launcher.h"

#include <cctype>

#include "platform/core/process.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The reasons by the shell's failure codes.
struct Reason {
  LONG error;
  pm::uiresources::StringId message;
};
// A code without an entry, including kLaunchNoError, has no reason, and ReportError then shows the
// general message alone.
constexpr Reason kReasons[] = {
    {0, pm::uiresources::kStrOperatingSystemOutMemory},
    {2, pm::uiresources::kStrSpecifiedFileFound},
    {3, pm::uiresources::kStrSpecifiedPathFound},
    {5, pm::uiresources::kStrOperatingSystemDeniedAccess},
    {8, pm::uiresources::kStrThereEnoughMemoryComplete},
    {11, pm::uiresources::kStrExeFileInvalidNon},
    {26, pm::uiresources::kStrSharingViolationOccurred},
    {27, pm::uiresources::kStrFileNameAssociationIncomplete},
    {28, pm::uiresources::kStrDDETransactionCompletedBecauseRequest},
    {29, pm::uiresources::kStrDDETransactionFailed},
    {30, pm::uiresources::kStrDDETransactionCompletedBecauseOther},
    {31, pm::uiresources::kStrThereNoApplicationAssociated},
    {32, pm::uiresources::kStrSpecifiedDynamicLinkLibrary},
};

}  // namespace

using namespace pm::gridcells;

// "  a.exe -x b" gives program "a.exe", parameters "-x b" and kind 1; "a.exe " gives kind 2. No
// blank is needed after the extension, so "a.exefoo" gives parameters "foo". Without a match both
// outputs stay empty.
int XVCommandLauncher::SplitCommand(const std::string& command, std::string& program,
                                    std::string& parameters) {
  program.clear();
  parameters.clear();
  // Optional blanks, at least one character, ".exe" in any case and the
  // blanks after it; the repetitions are greedy, so the match runs to the
  // last ".exe", and whatever precedes it makes the one character.
  std::size_t last = std::string::npos;
  // Starting at 1 demands a character before the dot, so ".exe" alone is kind 0. The bound keeps
  // all four characters inside the text, and texts shorter than five never enter the loop.
  for (std::size_t p = 1; p + 4 <= command.size(); ++p) {
    if (command[p] == '.' && std::tolower(static_cast<unsigned char>(command[p + 1])) == 'e' &&
        std::tolower(static_cast<unsigned char>(command[p + 2])) == 'x' &&
        std::tolower(static_cast<unsigned char>(command[p + 3])) == 'e')
      last = p;
  }
  if (last == std::string::npos) return 0;
  std::size_t end = last + 4;
  while (end < command.size() && Blank(command[end])) ++end;
  int kind = 2;
  if (end < command.size()) {
    // Trailing blanks are kept, so the parameters are always the exact tail of the command.
    parameters = command.substr(end);
    kind = 1;
  }
  // The end lies past the blanks after the extension, so the program is trimmed at both ends.
  std::size_t b = 0, e = end;
  while (e > b && Blank(command[e - 1])) --e;
  while (b < e && Blank(command[b])) ++b;
  program = command.substr(b, e - b);
  return kind;
}

BOOL XVCommandLauncher::Launch(const std::string& command) {
  // Reset first, so that an earlier failure does not outlast a successful or empty command.
  m_nLastError = kLaunchNoError;
  if (command.empty()) return TRUE;
  std::string program, parameters;
  const int kind = SplitCommand(command, program, parameters);
  HINSTANCE answer = nullptr;
  switch (kind) {
    case 1:
      answer = ShellExecute(m_pOwner, nullptr, program.c_str(), parameters.c_str(), nullptr, 5);
      break;
    case 2:
      answer = ShellExecute(m_pOwner, nullptr, program.c_str(), nullptr, nullptr, 5);
      break;
    default:
      // Without a program the whole text is passed on untrimmed.
      answer = ShellExecute(m_pOwner, nullptr, command.c_str(), nullptr, nullptr, 5);
      break;
  }
  // Answers up to 32 are failures (32: a library the program needs is
  // missing); success answers more.
  const auto code = reinterpret_cast<ULONG_PTR>(answer);
  if (code <= 32) {
    m_nLastError = static_cast<LONG>(code);
    return FALSE;
  }
  return TRUE;
}

pm::uiresources::StringId XVCommandLauncher::ReasonMessage(LONG error) {
  for (const Reason& r : kReasons)
    if (r.error == error) return r.message;
  return {};
}

void XVCommandLauncher::ReportError() const {
  const std::string failed = LoadMsgStr(kMsgCommandFailed);
  if (const pm::uiresources::StringId reason = ReasonMessage(m_nLastError);
      reason != pm::uiresources::StringId{}) {
    const std::string why = LoadMsgStr(reason);
    // The general message comes first, then a blank line, then the reason.
    const std::string text = LoadMsgStr2(kMsgCommandFailedWithReason, failed.c_str(), why.c_str());
    AfxMessageBox(text.c_str(), MB_OK);
  } else {
    AfxMessageBox(failed.c_str(), MB_OK);
  }
}
