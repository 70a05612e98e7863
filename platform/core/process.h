#pragma once
// Starting programs. Programs start with posix_spawn and an argument
// vector, never through a shell, so nothing in a path or argument is ever
// taken as a command. WinExec parses a Windows command line into arguments
// by the Windows rules first; SpawnProgram takes the arguments as they are
// and is what new code should call: a path that holds a quote or ends in a
// backslash can't be pasted into a quoted command line safely.
//
// Program names are looked up in the running program's folder first, then
// in the absolute folders of PATH. The Windows names of this system's
// programs ("fileupgrade.exe", "REPOSYNC.EXE") are mapped to the installed
// binaries. Started programs inherit the environment but no open file other
// than standard input, output and error; they are not waited for unless
// asked, and are reaped when they end.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// Failure answers of ShellExecute besides the Windows error numbers 0, 2, 3
// and 11.
inline constexpr UINT SE_ERR_FNF = 2;
inline constexpr UINT SE_ERR_PNF = 3;
inline constexpr UINT SE_ERR_ACCESSDENIED = 5;
inline constexpr UINT SE_ERR_OOM = 8;
inline constexpr UINT SE_ERR_NOASSOC = 31;

// Starts the program that the command line names with the arguments that
// follow it. Answers a value above 31 when the program was started; else 0
// (out of resources), ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_BAD_FORMAT (not a program) or another Windows error number up to 31
// (ERROR_ACCESS_DENIED). The window state is not applied: a program started
// here shows its own windows as it decides.
PLATFORM_CORE_API UINT WinExec(LPCSTR cmdLine, UINT cmdShow);

// Starts a program, or opens a document or a web address with the
// desktop's handler (xdg-open, by its fixed system path: SetDocumentOpener).
// A file that names a runnable program (looked up as SpawnProgram does) is
// started with the parameters split by the Windows command-line rules into
// its arguments, never through a shell; its failures answer the errors of
// SpawnProgram up to 32 (ERROR_BAD_FORMAT for a file that is no program).
// Only the verb "open" (or none) is known, and documents and addresses take
// no parameters: anything else answers SE_ERR_NOASSOC. A local file that
// does not exist answers ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND.
// Success answers a value above 32 (as a handle, the way Windows does).
// hwnd, directory and showCmd are not used.
PLATFORM_CORE_API HINSTANCE ShellExecute(HWND hwnd, LPCSTR operation, LPCSTR file,
                                         LPCSTR parameters, LPCSTR directory, INT showCmd);

// The full path of the running program (module null or the program's
// module) or of a library of the process (loaded by LoadLibrary or linked
// in; a virtual library has no file), in code page 1252: characters 1252
// lacks become '?'.
// Answers the length copied without the terminator; when the buffer is too
// small the path is cut to size - 1 bytes and terminated, the answer is
// size and the last error ERROR_INSUFFICIENT_BUFFER (0 for a null buffer or
// size 0). An unknown module answers 0 with ERROR_MOD_NOT_FOUND.
PLATFORM_CORE_API DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);

namespace pm::platform {

// Starts program with args (not counting the program itself); texts are
// code page 1252 and reach the program as UTF-8. Answers
// ERROR_SUCCESS or the Windows error number: ERROR_FILE_NOT_FOUND when no
// such program is found, ERROR_PATH_NOT_FOUND when the folder of a program
// given with a path does not exist, ERROR_ACCESS_DENIED when the file may
// not be run, ERROR_BAD_FORMAT when it is no program, ERROR_INVALID_PARAMETER
// for an argument holding a zero byte. Also sets the last
// error. With wait, blocks until the program ends and stores its exit code
// (128 + signal number when a signal ended it) in *exitCode when given.
PLATFORM_CORE_API DWORD SpawnProgram(std::string_view program, const std::vector<std::string>& args,
                                     bool wait = false, DWORD* exitCode = nullptr);

// The same, with a pipe as the program's standard input that carries
// `input` (taken as bytes) and then ends: the program reads end of file
// after it. The other ends of the pipe are closed before the answer. Input
// larger than a pipe can hold answers ERROR_INVALID_PARAMETER and starts
// nothing. The started program's process id goes to *processId when given.
PLATFORM_CORE_API DWORD SpawnProgramWithInput(std::string_view program,
                                              const std::vector<std::string>& args,
                                              std::string_view input, bool wait = false,
                                              DWORD* exitCode = nullptr,
                                              DWORD* processId = nullptr);

// What ReadPipeLine found.
enum class PipeLine { kNotAPipe, kLine, kEnd, kTooLong, kFailed };

// Reads one line from the descriptor when it is a pipe (anything else:
// kNotAPipe, nothing read), byte by byte, so nothing behind the line is
// taken. The line without "\n" or "\r\n" goes to `line`; end of file before
// any byte gives kEnd. A line longer than `limit` bytes is refused whole
// (kTooLong, `line` empty) after at most limit + 2 bytes were read. The
// read buffer is wiped, since such lines carry secrets.
PLATFORM_CORE_API PipeLine ReadPipeLine(int fd, std::size_t limit, std::string& line);

// A descriptor that reads `input` and then end of file (the read end of a
// pipe holding it), as a program started by SpawnProgramWithInput sees its
// standard input; -1 when the pipe cannot hold it. Closed with CloseInput.
PLATFORM_CORE_API int OpenInputPipe(std::string_view input);
PLATFORM_CORE_API void CloseInput(int fd);

// Starts the program that a Windows command line names (split by the
// Windows rules into the program and its arguments, never through a shell)
// in the folder given, or in the current folder when that is empty; it is
// not waited for. Answers as SpawnProgram does, ERROR_DIRECTORY when the
// folder is not one.
PLATFORM_CORE_API DWORD StartCommandLineIn(std::string_view cmdLine, const std::string& folder);
// The file that starting program would run: a name with a folder as given;
// a bare name (mapped when it is one of this system's Windows program
// names) from the running program's folder, else from PATH. Empty when no
// runnable file of that name is found.
PLATFORM_CORE_API std::string FindProgram(std::string_view program);

// The file of a bare program name (mapped as above) in the running
// program's own folder, never from PATH; empty when it is not there. For
// the programs that come with this system.
PLATFORM_CORE_API std::string FindProgramBeside(std::string_view program);

// The document opener ShellExecute starts is the first of /usr/bin,
// /bin and /usr/local/bin that holds xdg-open, resolved once. Tests put
// another absolute path in (empty: no opener); Reset looks again.
PLATFORM_CORE_API void SetDocumentOpener(std::string path);
PLATFORM_CORE_API void ResetDocumentOpener();

// Splits a Windows command line into its program and arguments: spaces and
// tabs separate, double quotes group, inside an argument 2n backslashes and
// a quote give n backslashes and open or close a quote, 2n + 1 backslashes
// and a quote give n backslashes and a literal quote, and "" inside quotes
// gives a literal quote; other backslashes are plain characters. The
// program name (the first item) is taken without backslash escapes.
PLATFORM_CORE_API std::vector<std::string> SplitCommandLine(std::string_view cmdLine);

// The arguments part of a Windows command line (what follows the program
// name) that SplitCommandLine splits back into exactly these arguments,
// quoting only what needs it: e.g. a program's own command line made from
// its argument vector.
PLATFORM_CORE_API std::string JoinArguments(const std::vector<std::string>& args);

}  // namespace pm::platform
