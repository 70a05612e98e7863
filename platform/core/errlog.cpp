/*
 * Keeps one current log for the process and opens, appends to and closes its file for each entry.
 * StartLocked makes the folder, writes the heading and records the path only when that worked.
 * LOG_ERROR formats its line first, then takes the mutex, starts the default log if no path is
 * recorded, and appends. The functions ending in Locked expect the caller to hold the mutex of the
 * shared LogState.
 */
#include "platform/core/errlog.h"

#include "platform/core/winfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>

#include "platform/core/codepage.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

constexpr std::size_t kMaxText = 64 * 1024;
// Limits the part taken from the name; with the 13 bytes of "-xxxxxxxx.log" a file name has at
// most 109.
constexpr std::size_t kMaxFileStem = 96;
constexpr const char* kDefaultName = "Error Log";

struct LogState {
  // Held during the file writes too, so entries of two threads cannot mix and none lands between a
  // start and its heading.
  std::mutex mutex;
  std::string folder;  // set by SetErrorLogFolder; empty for the default
  std::string path;    // the current log's file; empty when none
};

LogState& State() {
  static LogState state;
  return state;
}

// Keeps errno and the last error as the caller had them.
class ErrorsKept {
 public:
  // errno is read before GetLastError runs and put back after SetLastError. Declare the object
  // before the other locals: it is then destroyed last, after the unlocking and freeing that could
  // change errno.
  ErrorsKept() : errno_(errno), last_(GetLastError()) {}
  ~ErrorsKept() {
    SetLastError(last_);
    errno = errno_;
  }
  ErrorsKept(const ErrorsKept&) = delete;
  ErrorsKept& operator=(const ErrorsKept&) = delete;

 private:
  int errno_;
  DWORD last_;
};

std::string DefaultFolder() { return pm::platform::AppConfigFolder() + "/errorlogs"; }

std::string FolderLocked(const LogState& s) {
  return s.folder.empty() ? DefaultFolder() : s.folder;
}

// The name ".." gives the stem "_.", since a dot is kept only after another character. "a/b" and
// "a_b" share the stem "a_b" and differ by the hash, which also covers the bytes past the stem's
// limit.
std::string FileName(std::string_view name) {
  std::string stem;
  for (unsigned char c : name) {
    if (stem.size() >= kMaxFileStem) break;
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == ' ' || c == '-' || c == '_' || (c == '.' && !stem.empty());
    stem += keep ? static_cast<char>(c) : '_';
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a of the whole name
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%08x.log", hash);
  return stem + suffix;
}

bool MakeFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // The search starts behind the previous separator, so a leading '/' is never made by itself:
    // "/a/b" makes "/a", then "/a/b" in the last round, where pos is npos.
    pos = folder.find('/', pos + 1);
    partial = folder.substr(0, pos);
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  // EEXIST is also the answer for a plain file of that name, so the result must be checked to be a
  // folder.
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(const std::string& path, const std::string& text, bool truncate) {
  // O_NOFOLLOW makes the open fail when the file name itself is a symbolic link.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (truncate ? O_TRUNC : O_APPEND);
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return false;
  const char* p = text.data();
  std::size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A short write goes round again with the rest; a result of 0 counts as failure, as the loop
    // might otherwise never end.
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::close(fd);
  return ok;
}

std::string Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  char buf[32] = "";
  if (localtime_r(&t, &tm) != nullptr) std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// One line of UTF-8 from 1252 bytes: line breaks and tabs become blanks.
std::string OneLine(std::string_view text) {
  std::string line = cp1252::ToUtf8(text);
  for (char& c : line) {
    // Replacing after the conversion is sound because UTF-8 never uses these byte values inside a
    // longer character.
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return line;
}

void StartLocked(LogState& s, std::string_view name) {
  // Cleared first, so a failed start leaves no current log and the next LOG_ERROR tries the
  // default one.
  s.path.clear();
  std::string folder = FolderLocked(s);
  if (!MakeFolder(folder)) return;
  std::string path = folder + "/" + FileName(name);
  std::string head = OneLine(name) + "\nStarted " + Now() + "\n\n";
  if (WriteAll(path, head, true)) s.path = path;
}

// True when every conversion of the format is one vsnprintf takes from
// ordinary arguments: flags, width and precision (digits or '*'), the
// length modifiers of C, and one of d i o u x X e E f F g G a A c s p.
bool FormatIsSafe(const char* f) {
  // "%-8.3f" and "%lld" pass; "%1$s" fails because '$' follows the width where a conversion letter
  // must stand.
  for (; *f != '\0'; ++f) {
    if (*f != '%') continue;
    ++f;
    if (*f == '%') continue;
    while (*f != '\0' && std::strchr("-+ #0", *f) != nullptr) ++f;
    if (*f == '*') {
      ++f;
    } else {
      while (*f >= '0' && *f <= '9') ++f;
    }
    if (*f == '.') {
      ++f;
      if (*f == '*') {
        ++f;
      } else {
        while (*f >= '0' && *f <= '9') ++f;
      }
    }
    if (*f == 'h' || *f == 'l') {
      char m = *f++;
      if (*f == m) ++f;
    } else if (*f != '\0' && std::strchr("Ljzt", *f) != nullptr) {
      ++f;
    }
    // The end of the string needs its own test: strchr also finds the terminating '\0' and would
    // accept a lone '%'.
    if (*f == '\0' || std::strchr("diouxXeEfFgGaAcsp", *f) == nullptr) return false;
  }
  return true;
}

std::string Format(const char* format, va_list args) {
  if (format == nullptr) return "(no format)";
  if (!FormatIsSafe(format)) return std::string("(format not used) ") + format;
  char small[512];
  va_list copy;
  // vsnprintf uses up the list it is given, so each pass works on a copy.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return std::string("(format failed) ") + format;
  // n leaves out the terminator: 511 characters fit the small buffer, 512 need the second pass.
  if (static_cast<std::size_t>(n) < sizeof small)
    return std::string(small, static_cast<std::size_t>(n));
  // For n = 70000, want is 65536; the extra byte takes the terminator, resize drops it, and " ..."
  // marks the cut.
  std::size_t want = std::min(static_cast<std::size_t>(n), kMaxText);
  std::string text(want + 1, '\0');
  va_copy(copy, args);
  n = std::vsnprintf(text.data(), text.size(), format, copy);
  va_end(copy);
  if (n < 0) return std::string("(format failed) ") + format;
  text.resize(want);
  if (static_cast<std::size_t>(n) > want) text += " ...";
  return text;
}

}  // namespace

void SetErrorLogFolder(const std::string& folder) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // A log already started stays in its old folder; the new one counts from the next start.
  s.folder = folder;
}

std::string ErrorLogFolder() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return FolderLocked(s);
}

std::string ErrorLogPath() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.path;
}

void ResetErrorLog() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.folder.clear();
  s.path.clear();
}

}  // namespace pm::platform

void INIT_ERROR_LOG(const char* name) {
  pm::platform::ErrorsKept kept;
  auto& s = pm::platform::State();
  std::lock_guard<std::mutex> lock(s.mutex);
  pm::platform::StartLocked(s,
                            name != nullptr && *name != '\0' ? name : pm::platform::kDefaultName);
}

void LOG_ERROR(int number, int category, const char* format, ...) {
  pm::platform::ErrorsKept kept;
  va_list args;
  va_start(args, format);
  std::string text = pm::platform::Format(format, args);
  va_end(args);
  std::string line = pm::platform::Now() + "  error " + std::to_string(number) + ", category " +
                     std::to_string(category) + ": " + pm::platform::OneLine(text) + "\n";
  auto& s = pm::platform::State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.path.empty()) pm::platform::StartLocked(s, pm::platform::kDefaultName);
  // Still empty when the start failed; the entry is then dropped.
  if (!s.path.empty()) pm::platform::WriteAll(s.path, line, false);
}
