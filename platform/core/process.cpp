#include "platform/core/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/codepage.h"
#include "platform/core/dynlib.h"
#include "platform/core/file_paths.h"
#include "platform/core/module.h"
#include "platform/core/winerror.h"

extern char** environ;

namespace pm::platform {
namespace {

// The Windows names of this system's programs and the binaries installed
// for them. Names compare without case and with or without ".exe".
struct ProgramName {
  const char* windowsName;
  const char* binary;
};
constexpr ProgramName kProgramNames[] = {
    {"fileupgrade", "fileupgrade"},
    {"reposync", "reposync"},
};

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         cp1252::EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string MappedProgramName(std::string_view name) {
  std::string_view base = name;
  if (EndsWithNoCase(base, ".exe")) base.remove_suffix(4);
  for (const ProgramName& p : kProgramNames) {
    if (cp1252::EqualsNoCase(base, p.windowsName)) return p.binary;
  }
  return std::string(name);
}

bool IsRunnableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why a file can't be found: ERROR_PATH_NOT_FOUND when its folder is
// missing, else the system's reason; ERROR_SUCCESS when it exists.
DWORD MissingFileError(const std::string& path) {
  std::string folder = pm::platform::FolderOf(path);
  if (!folder.empty() && !IsFolder(folder)) return ERROR_PATH_NOT_FOUND;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return ErrorFromErrno(errno);
  return ERROR_SUCCESS;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Started programs that nobody waits for are reaped here, so they leave no
// zombie behind.
void ReapLater(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the program still runs; it is reaped when this
    // process ends.
  }
}

DWORD SetAndAnswer(DWORD error) {
  SetLastError(error);
  return error;
}

// RAII for the spawn attribute and file action records.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  bool actionsOk = false;
  bool attrOk = false;
  SpawnSetup() {
    actionsOk = posix_spawn_file_actions_init(&actions) == 0;
    attrOk = posix_spawnattr_init(&attr) == 0;
  }
  ~SpawnSetup() {
    if (actionsOk) posix_spawn_file_actions_destroy(&actions);
    if (attrOk) posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The running program's path and folder as the system spells them.
std::string ProgramPath() {
  std::string buf(PATH_MAX, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return {};
  buf.resize(static_cast<size_t>(n));
  return buf;
}

std::string ProgramFolder() { return pm::platform::FolderOf(ProgramPath()); }

// FindProgram on host (UTF-8) names and paths.
std::string FindHostProgram(const std::string& program) {
  if (program.empty()) return {};
  std::string name = program;
  if (name.find('/') != std::string::npos) return IsRunnableFile(name) ? name : std::string();
  name = MappedProgramName(name);
  std::string own = ProgramFolder();
  if (!own.empty() && IsRunnableFile(own + "/" + name)) return own + "/" + name;
  const char* pathEnv = std::getenv("PATH");
  std::string path = pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    // Relative entries (and empty ones, which mean the current folder) are
    // skipped: where a program comes from must not depend on the folder
    // the user happens to be in.
    if (!folder.empty() && folder[0] == '/') {
      std::string candidate = folder + "/" + name;
      if (IsRunnableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

// A bare name (mapped) in the running program's folder only.
std::string FindHostProgramBeside(const std::string& program) {
  if (program.empty() || program.find('/') != std::string::npos) return {};
  const std::string own = ProgramFolder();
  const std::string candidate = own + "/" + MappedProgramName(program);
  return !own.empty() && IsRunnableFile(candidate) ? candidate : std::string();
}

// The desktop's document opener: a fixed system path, looked up once and
// never from PATH, so that no folder early in a user's PATH can stand in.
std::mutex g_openerLock;
bool g_openerResolved = false;
std::string g_opener;

std::string DocumentOpenerPath() {
  std::lock_guard<std::mutex> guard(g_openerLock);
  if (!g_openerResolved) {
    for (const char* candidate :
         {"/usr/bin/xdg-open", "/bin/xdg-open", "/usr/local/bin/xdg-open"}) {
      if (IsRunnableFile(candidate)) {
        g_opener = candidate;
        break;
      }
    }
    g_openerResolved = true;
  }
  return g_opener;
}

// SpawnProgram on a host (UTF-8) program name or path and arguments.
DWORD SpawnHost(const std::string& program, const std::vector<std::string>& args, bool wait,
                DWORD* exitCode, const std::string& folder = {}, int inputFd = -1,
                DWORD* processId = nullptr) {
  std::string path = FindHostProgram(program);
  if (path.empty()) {
    const std::string& given = program;
    if (given.find('/') != std::string::npos) {
      DWORD why = MissingFileError(given);
      return SetAndAnswer(why != ERROR_SUCCESS ? why : ERROR_ACCESS_DENIED);
    }
    return SetAndAnswer(ERROR_FILE_NOT_FOUND);
  }
  for (const std::string& a : args) {
    // An argument can't carry a zero byte through exec; refuse rather than cut.
    if (a.find('\0') != std::string::npos) return SetAndAnswer(ERROR_INVALID_PARAMETER);
  }

  std::vector<std::string> argvStore;
  argvStore.reserve(args.size() + 1);
  argvStore.push_back(path);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argvStore.size() + 1);
  for (std::string& s : argvStore) argv.push_back(s.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  if (!setup.actionsOk || !setup.attrOk) return SetAndAnswer(ERROR_NOT_ENOUGH_MEMORY);
  // A given input becomes the child's standard input before everything
  // else above standard error is closed.
  if (inputFd >= 0 && posix_spawn_file_actions_adddup2(&setup.actions, inputFd, 0) != 0)
    return SetAndAnswer(ERROR_NOT_ENOUGH_MEMORY);
  // The child gets standard input, output and error only, as a Windows
  // program started without inherited handles does.
  if (posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3) != 0) {
    return SetAndAnswer(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (!folder.empty()) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return SetAndAnswer(ERROR_DIRECTORY);
    if (posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str()) != 0)
      return SetAndAnswer(ERROR_NOT_ENOUGH_MEMORY);
  }
  // Signal dispositions and mask as a fresh program expects them, whatever
  // this process has blocked or ignored.
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setsigdefault(&setup.attr, &all);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
  if (rc != 0) return SetAndAnswer(ErrorFromErrno(rc));
  if (processId != nullptr) *processId = static_cast<DWORD>(pid);

  if (!wait) {
    ReapLater(pid);
    return SetAndAnswer(ERROR_SUCCESS);
  }
  int status = 0;
  pid_t done;
  while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (exitCode) {
    if (done == pid && WIFEXITED(status)) {
      *exitCode = static_cast<DWORD>(WEXITSTATUS(status));
    } else if (done == pid && WIFSIGNALED(status)) {
      *exitCode = 128 + static_cast<DWORD>(WTERMSIG(status));
    } else {
      *exitCode = static_cast<DWORD>(-1);
    }
  }
  return SetAndAnswer(ERROR_SUCCESS);
}

}  // namespace

std::string FindProgram(std::string_view program) {
  return cp1252::FromUtf8(FindHostProgram(cp1252::ToUtf8(program)));
}

std::string FindProgramBeside(std::string_view program) {
  return cp1252::FromUtf8(FindHostProgramBeside(cp1252::ToUtf8(program)));
}

void SetDocumentOpener(std::string path) {
  std::lock_guard<std::mutex> guard(g_openerLock);
  g_opener = std::move(path);
  g_openerResolved = true;
}

void ResetDocumentOpener() {
  std::lock_guard<std::mutex> guard(g_openerLock);
  g_opener.clear();
  g_openerResolved = false;
}

DWORD SpawnProgram(std::string_view program, const std::vector<std::string>& args, bool wait,
                   DWORD* exitCode) {
  std::vector<std::string> hostArgs;
  hostArgs.reserve(args.size());
  for (const std::string& a : args) hostArgs.push_back(cp1252::ToUtf8(a));
  return SpawnHost(cp1252::ToUtf8(program), hostArgs, wait, exitCode);
}

int OpenInputPipe(std::string_view input) {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  // The whole input goes into the pipe at once, so writing never waits for
  // a reader; input the pipe cannot hold is refused, never cut.
  const auto capacity = [&] { return static_cast<std::size_t>(fcntl(ends[1], F_GETPIPE_SZ)); };
  if (input.size() > capacity() &&
      (input.size() > static_cast<std::size_t>(INT_MAX) ||
       fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(input.size())) < 0 ||
       input.size() > capacity())) {
    close(ends[0]);
    close(ends[1]);
    return -1;
  }
  std::size_t written = 0;
  while (written < input.size()) {
    const ssize_t n = write(ends[1], input.data() + written, input.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(ends[0]);
      close(ends[1]);
      return -1;
    }
    written += static_cast<std::size_t>(n);
  }
  close(ends[1]);
  return ends[0];
}

void CloseInput(int fd) {
  if (fd >= 0) close(fd);
}

PipeLine ReadPipeLine(int fd, std::size_t limit, std::string& line) {
  line.clear();
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return PipeLine::kNotAPipe;
  std::vector<char> buffer(limit + 2);
  std::size_t length = 0;
  bool ended = false, failed = false;
  while (length < buffer.size()) {
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;
    if (c == '\n') {
      ended = true;
      break;
    }
    buffer[length++] = c;
  }
  if (ended && length > 0 && buffer[length - 1] == '\r') --length;
  PipeLine result = PipeLine::kLine;
  if (failed) {
    result = PipeLine::kFailed;
  } else if (length > limit) {
    result = PipeLine::kTooLong;
  } else if (length == 0 && !ended) {
    result = PipeLine::kEnd;
  } else {
    line.assign(buffer.data(), length);
  }
  explicit_bzero(buffer.data(), buffer.size());
  return result;
}

DWORD SpawnProgramWithInput(std::string_view program, const std::vector<std::string>& args,
                            std::string_view input, bool wait, DWORD* exitCode, DWORD* processId) {
  const int fd = OpenInputPipe(input);
  if (fd < 0) return SetAndAnswer(ERROR_INVALID_PARAMETER);
  std::vector<std::string> hostArgs;
  hostArgs.reserve(args.size());
  for (const std::string& a : args) hostArgs.push_back(cp1252::ToUtf8(a));
  const DWORD rc = SpawnHost(cp1252::ToUtf8(program), hostArgs, wait, exitCode, {}, fd, processId);
  close(fd);
  return SetAndAnswer(rc);
}

DWORD StartCommandLineIn(std::string_view cmdLine, const std::string& folder) {
  std::vector<std::string> parts = SplitCommandLine(cmdLine);
  if (parts.empty() || parts[0].empty()) return SetAndAnswer(ERROR_FILE_NOT_FOUND);
  std::vector<std::string> hostArgs;
  for (std::size_t i = 1; i < parts.size(); ++i) hostArgs.push_back(cp1252::ToUtf8(parts[i]));
  return SpawnHost(cp1252::ToUtf8(parts[0]), hostArgs, false, nullptr, cp1252::ToUtf8(folder));
}

std::vector<std::string> SplitCommandLine(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  size_t n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  if (i == n) return out;

  // The program name: quotes group, backslashes are plain.
  std::string program;
  bool quoted = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (IsBlank(c) && !quoted) {
      break;
    } else {
      program += c;
    }
  }
  out.push_back(std::move(program));

  for (;;) {
    while (i < n && IsBlank(s[i])) ++i;
    if (i == n) break;
    std::string arg;
    quoted = false;
    while (i < n) {
      char c = s[i];
      if (IsBlank(c) && !quoted) break;
      if (c == '\\') {
        size_t slashes = 0;
        while (i < n && s[i] == '\\') {
          ++slashes;
          ++i;
        }
        if (i < n && s[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            arg += '"';
            ++i;
          }
          // An even count leaves the quote for the next turn to toggle.
        } else {
          arg.append(slashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      arg += c;
      ++i;
    }
    out.push_back(std::move(arg));
  }
  return out;
}

std::string JoinArguments(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) {
    if (!out.empty()) out += ' ';
    if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
      out += a;
      continue;
    }
    out += '"';
    size_t slashes = 0;
    for (char c : a) {
      if (c == '\\') {
        ++slashes;
        continue;
      }
      if (c == '"') {
        out.append(slashes * 2 + 1, '\\');
      } else {
        out.append(slashes, '\\');
      }
      slashes = 0;
      out += c;
    }
    // Backslashes before the closing quote are doubled so that it closes.
    out.append(slashes * 2, '\\');
    out += '"';
  }
  return out;
}

}  // namespace pm::platform

UINT WinExec(LPCSTR cmdLine, UINT /*cmdShow*/) {
  if (!cmdLine) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<std::string> items = pm::platform::SplitCommandLine(cmdLine);
  if (items.empty() || items[0].empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_FILE_NOT_FOUND;
  }
  std::string program = std::move(items[0]);
  items.erase(items.begin());
  DWORD error = pm::platform::SpawnProgram(program, items);
  if (error == ERROR_SUCCESS) return 33;
  // WinExec answers the error number itself where it is 31 or less; 0
  // stands for everything else (out of memory or resources).
  if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY || error > 31) return 0;
  return static_cast<UINT>(error);
}

namespace {

// "scheme:..." as a web address or other URL, but not a one-letter drive.
bool IsUrl(std::string_view s) {
  size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

HINSTANCE ShellResult(DWORD code) {
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(code));
}

// ShellExecute answers error numbers up to 32 as they are, 0 for the rest.
HINSTANCE ShellFailure(DWORD error) {
  SetLastError(error);
  return ShellResult(error <= 32 ? error : 0);
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR, INT) {
  if (!file || !*file) return ShellFailure(ERROR_FILE_NOT_FOUND);
  if (operation && *operation && !pm::cp1252::EqualsNoCase(operation, "open")) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return ShellResult(SE_ERR_NOASSOC);
  }
  std::string target = pm::cp1252::ToUtf8(file);
  // A program is started itself, with the parameters split by the Windows
  // command-line rules into its argument vector (never through a shell).
  if (!IsUrl(target) && !pm::platform::FindProgram(file).empty()) {
    std::vector<std::string> args;
    if (parameters && *parameters) {
      args = pm::platform::SplitCommandLine(std::string("x ") + parameters);
      if (!args.empty()) args.erase(args.begin());
    }
    DWORD error = pm::platform::SpawnProgram(file, args);
    if (error != ERROR_SUCCESS) return ShellFailure(error);
    return ShellResult(42);
  }
  if (!IsUrl(target)) {
    struct stat st {};
    if (stat(target.c_str(), &st) != 0) {
      DWORD error = pm::platform::MissingFileError(target);
      return ShellFailure(error != ERROR_SUCCESS ? error : ERROR_FILE_NOT_FOUND);
    }
    // A document name starting with "-" would be read by the opener as an
    // option.
    if (target[0] == '-') target = "./" + target;
  }
  // Documents and addresses take no parameters.
  if (parameters && *parameters) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return ShellResult(SE_ERR_NOASSOC);
  }
  // The opener is a fixed system program; none installed means nothing is
  // associated with the document.
  std::string opener = pm::platform::DocumentOpenerPath();
  if (opener.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ShellResult(SE_ERR_NOASSOC);
  }
  DWORD error = pm::platform::SpawnHost(opener, {target}, false, nullptr);
  if (error != ERROR_SUCCESS) return ShellFailure(error);
  return ShellResult(42);
}

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
  std::string path;
  if (!module || module == pm::platform::ProgramModule()) {
    path = pm::platform::ProgramPath();
  } else {
    path = pm::platform::LoadedLibraryPath(module);
  }
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string bytes = pm::cp1252::FromUtf8(path);
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (bytes.size() >= size) {
    std::memcpy(fileName, bytes.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, bytes.c_str(), bytes.size() + 1);
  return static_cast<DWORD>(bytes.size());
}
