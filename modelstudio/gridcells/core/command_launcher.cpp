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
  UINT message;
};
constexpr Reason kReasons[] = {
    {0, 12221},  {2, 12222},  {3, 12223},  {5, 12225},  {8, 12232},  {11, 12224}, {26, 12233},
    {27, 12226}, {28, 12229}, {29, 12228}, {30, 12227}, {31, 12231}, {32, 12230},
};

}  // namespace

using namespace pm::gridcells;

int XVCommandLauncher::SplitCommand(const std::string& command, std::string& program,
                                    std::string& parameters) {
  program.clear();
  parameters.clear();
  // Optional blanks, at least one character, ".exe" in any case and the
  // blanks after it; the repetitions are greedy, so the match runs to the
  // last ".exe", and whatever precedes it makes the one character.
  std::size_t last = std::string::npos;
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
    parameters = command.substr(end);
    kind = 1;
  }
  std::size_t b = 0, e = end;
  while (e > b && Blank(command[e - 1])) --e;
  while (b < e && Blank(command[b])) ++b;
  program = command.substr(b, e - b);
  return kind;
}

BOOL XVCommandLauncher::Launch(const std::string& command) {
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

UINT XVCommandLauncher::ReasonMessage(LONG error) {
  for (const Reason& r : kReasons)
    if (r.error == error) return r.message;
  return 0;
}

void XVCommandLauncher::ReportError() const {
  const std::string failed = LoadMsgStr(kMsgCommandFailed);
  if (const UINT reason = ReasonMessage(m_nLastError)) {
    const std::string why = LoadMsgStr(reason);
    const std::string text = LoadMsgStr2(kMsgCommandFailedWithReason, failed.c_str(), why.c_str());
    AfxMessageBox(text.c_str(), MB_OK);
  } else {
    AfxMessageBox(failed.c_str(), MB_OK);
  }
}
