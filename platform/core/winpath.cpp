#include "platform/core/winpath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/codepage.h"

namespace {

// Copies at most cap - 1 bytes of [begin, end) into out and terminates it.
void CopyPiece(char* out, size_t cap, const char* begin, const char* end) {
  if (!out) return;
  size_t n = static_cast<size_t>(end - begin);
  if (n > cap - 1) n = cap - 1;
  std::memcpy(out, begin, n);
  out[n] = '\0';
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

std::string_view DropDrive(std::string_view path) {
  if (HasDrive(path)) path.remove_prefix(2);
  return path;
}

// A host path (no drive, not led by '\\', holding a '/') separates its levels
// at '/' alone: a '\\' inside a level is part of a name given by the system.
// A path in the platform's form splits at both.
bool IsHostForm(std::string_view path) {
  return !path.empty() && !HasDrive(path) && path[0] != '\\' &&
         path.find('/') != std::string_view::npos;
}

// The components of a 1252 path (drive dropped), and whether it starts at the root.
std::vector<std::string_view> Components(std::string_view path, bool& absolute) {
  path = DropDrive(path);
  absolute = !path.empty() && pm::platform::IsPathSeparator(path[0]);
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && pm::platform::IsPathSeparator(path[i])) ++i;
    size_t j = i;
    while (j < path.size() && !pm::platform::IsPathSeparator(path[j])) ++j;
    if (j > i) parts.push_back(path.substr(i, j - i));
    i = j;
  }
  return parts;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entry of a folder that equals name (1252) without case, or empty.
std::string FindNoCase(const std::string& folder, std::string_view name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (dirent* e = readdir(dir)) {
    std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    bool lossy = false;
    std::string as1252 = pm::cp1252::FromUtf8(entry, &lossy);
    if (lossy || !pm::cp1252::EqualsNoCase(as1252, name)) continue;
    if (best.empty() || entry < best) best = std::string(entry);
  }
  closedir(dir);
  return best;
}

bool MatchFrom(std::string_view p, std::string_view n) {
  size_t pi = 0, ni = 0;
  size_t star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (pi < p.size() &&
               (p[pi] == '?' || pm::cp1252::ToUpper(static_cast<unsigned char>(p[pi])) ==
                                    pm::cp1252::ToUpper(static_cast<unsigned char>(n[ni])))) {
      ++pi;
      ++ni;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (drive) *drive = '\0';
  if (dir) *dir = '\0';
  if (fname) *fname = '\0';
  if (ext) *ext = '\0';
  if (!path) return;
  const char* p = path;
  const char* end = path + std::strlen(path);
  if (HasDrive(std::string_view(p, static_cast<size_t>(end - p)))) {
    CopyPiece(drive, _MAX_DRIVE, p, p + 2);
    p += 2;
  }
  const char* last_sep = nullptr;
  for (const char* q = p; q < end; ++q) {
    if (pm::platform::IsPathSeparator(*q)) last_sep = q;
  }
  const char* name = p;
  if (last_sep) {
    CopyPiece(dir, _MAX_DIR, p, last_sep + 1);
    name = last_sep + 1;
  }
  const char* dot = nullptr;
  for (const char* q = name; q < end; ++q) {
    if (*q == '.') dot = q;
  }
  if (dot) {
    CopyPiece(fname, _MAX_FNAME, name, dot);
    CopyPiece(ext, _MAX_EXT, dot, end);
  } else {
    CopyPiece(fname, _MAX_FNAME, name, end);
  }
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  std::string out;
  if (drive && *drive) {
    out += drive[0];
    out += ':';
  }
  if (dir && *dir) {
    std::string_view d = dir;
    out += d;
    if (!pm::platform::IsPathSeparator(d.back())) {
      const bool backslashes =
          d.find('\\') != std::string_view::npos && d.find('/') == std::string_view::npos;
      out += backslashes ? '\\' : '/';
    }
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (*ext != '.') out += '.';
    out += ext;
  }
  if (out.size() > static_cast<size_t>(_MAX_PATH - 1)) out.resize(_MAX_PATH - 1);
  std::memcpy(path, out.c_str(), out.size() + 1);
}

char* _fullpath(char* buffer, const char* path, size_t size) {
  std::string_view in = path ? std::string_view(path) : std::string_view();
  bool absolute = false;
  std::vector<std::string_view> parts = Components(in, absolute);
  std::vector<std::string> stack;
  if (!absolute) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return nullptr;
    bool abs_cwd = false;
    std::string cwd1252 = pm::platform::FromHostPath(cwd);
    for (std::string_view c : Components(cwd1252, abs_cwd)) stack.emplace_back(c);
  }
  for (std::string_view c : parts) {
    if (c == ".") continue;
    if (c == "..") {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.emplace_back(c);
  }
  std::string out;
  for (const std::string& c : stack) out += "/" + c;
  if (out.empty() || (!in.empty() && pm::platform::IsPathSeparator(in.back()))) out += '/';
  if (buffer) {
    if (out.size() + 1 > size) {
      errno = ERANGE;
      return nullptr;
    }
  } else {
    // The platform's contract: the caller frees the result with free.
    buffer = static_cast<char*>(std::malloc(out.size() + 1));
    if (!buffer) {
      errno = ENOMEM;
      return nullptr;
    }
  }
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return buffer;
}

int _access(const char* path, int mode) {
  if (!path || (mode & ~6) != 0) {
    errno = EINVAL;
    return -1;
  }
  std::string host = pm::platform::ResolvePath(path);
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  if (host.empty()) {
    errno = ENOENT;
    return -1;
  }
  return access(host.c_str(), how) == 0 ? 0 : -1;
}

namespace pm::platform {

std::string HostPath(std::string_view path) {
  const bool host_form = IsHostForm(path);
  std::string out = cp1252::ToUtf8(DropDrive(path));
  if (host_form) return out;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool ExistsExactly(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(HostPath(path).c_str(), &st) == 0;
}

std::string FileNameOf(std::string_view path) {
  if (path.empty() || path.front() != '/') {
    const size_t at = path.find_last_of("\\/:");
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
  }
  const std::string host = ResolvePath(path);
  const size_t slash = host.rfind('/');
  return FromHostPath(slash == std::string::npos ? host : host.substr(slash + 1));
}

std::string CanonicalPath(std::string_view path) {
  const std::string host = ResolvePath(path);
  // An existing file: its real path, links and relative parts followed.
  if (char* real = realpath(host.c_str(), nullptr)) {
    std::string out = FromHostPath(real);
    std::free(real);
    return out;
  }
  // A missing one: the absolute form, "." and ".." folded.
  const std::string text = FromHostPath(host);
  char* full = _fullpath(nullptr, text.c_str(), 0);
  if (full == nullptr) return text;
  std::string out = full;
  std::free(full);
  return out;
}

namespace {

std::vector<std::string_view> HostLevels(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    size_t j = i;
    while (j < path.size() && path[j] != '/') ++j;
    if (j > i) parts.push_back(path.substr(i, j - i));
    i = j;
  }
  return parts;
}

// Walks the levels from host. Reading, a missing level is looked up without
// case; writing, the last level is taken as given, so a lookup never picks a
// file to write over.
struct Walk {
  std::string host;
  bool resolving = true;

  void Level(std::string_view part, bool exact) {
    std::string name = pm::cp1252::ToUtf8(part);
    std::string joined = Join(host, name);
    if (!resolving || exact || part == "." || part == "..") {
      host = joined;
      return;
    }
    struct stat st;
    if (lstat(joined.c_str(), &st) == 0) {
      host = joined;
      return;
    }
    std::string found = errno == ENOENT ? FindNoCase(host, part) : std::string();
    if (found.empty()) {
      host = joined;
      resolving = false;
    } else {
      host = Join(host, found);
    }
  }

  // A level holding '\\': the entry of that very name when there is one,
  // else its pieces as the platform's form (a stored relative path joined to
  // a host folder). Writing, the pieces are taken only into a folder that
  // exists; otherwise the name stays whole.
  void MixedLevel(std::string_view part, bool last, bool for_write) {
    const std::string whole = Join(host, pm::cp1252::ToUtf8(part));
    struct stat st;
    if (!resolving || lstat(whole.c_str(), &st) == 0) {
      host = whole;
      return;
    }
    // The file a host path names to be written is that very name: split at
    // '\' it would be another file (in the folder its first part names).
    if (last && for_write) {
      host = whole;
      resolving = false;
      return;
    }
    Walk pieces{host, resolving};
    bool absolute = false;
    std::vector<std::string_view> sub = Components(part, absolute);
    for (size_t i = 0; i < sub.size(); ++i) pieces.Level(sub[i], false);
    *this = pieces;
  }
};

std::string Resolve(std::string_view path, bool for_write) {
  bool absolute = false;
  Walk walk;
  if (IsHostForm(path)) {
    absolute = path[0] == '/';
    walk.host = absolute ? "/" : "";
    const std::vector<std::string_view> parts = HostLevels(path);
    for (size_t i = 0; i < parts.size(); ++i) {
      const bool last = i + 1 == parts.size();
      if (parts[i].find('\\') != std::string_view::npos)
        walk.MixedLevel(parts[i], last, for_write);
      else
        walk.Level(parts[i], last && for_write);
    }
  } else {
    const std::vector<std::string_view> parts = Components(path, absolute);
    walk.host = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
      walk.Level(parts[i], for_write && i + 1 == parts.size());
  }
  std::string host = std::move(walk.host);
  std::string_view rest = DropDrive(path);
  if (!rest.empty() && IsPathSeparator(rest.back()) && !host.empty() && host.back() != '/') {
    host += '/';
  }
  return host;
}

}  // namespace

std::string ResolvePath(std::string_view path) { return Resolve(path, false); }

std::string ResolvePathToWrite(std::string_view path) { return Resolve(path, true); }

std::string FromHostPath(std::string_view host_path) { return cp1252::FromUtf8(host_path); }

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  if (pattern.size() > 1 && pattern.back() == '.' && name.find('.') == std::string_view::npos) {
    pattern.remove_suffix(1);
  }
  return MatchFrom(pattern, name);
}

}  // namespace pm::platform
