/*
 * Reads and edits INI files through line records that keep their raw text, so an edit leaves the
 * other lines' comments and spacing alone. The Windows-style functions at the end resolve a path,
 * take the one process-wide mutex and get the parsed file from Load, which reuses a cached parse
 * while the file's id is unchanged. Writers pass a small edit function to Edit, which applies it
 * to a copy and stores the result. The Ini functions in between work purely on an IniFile and take
 * no lock. Sections and keys compare without case, and the first match wins.
 */
#include "platform/core/profile.h"

#include "platform/core/winfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/file_paths.h"
#include "platform/core/registry.h"
#include "platform/core/trim.h"

namespace pm::platform {
namespace {

using pm::cp1252::EqualsNoCase;

// What pads a name or value of a line (the line end is cut already).
constexpr std::string_view kIniBlanks = " \t\v\f";

// Sorts a raw line into section, entry or other. The trimmed parts serve lookups only; raw keeps
// the text as it came, and SerializeIni writes just that.
IniLine MakeLine(std::string raw) {
  IniLine line;
  std::string_view t = TrimView(raw, kIniBlanks);
  if (t.empty() || t.front() == ';') {
    line.kind = IniLine::kOther;
  } else if (t.front() == '[') {
    line.kind = IniLine::kSection;
    std::string_view inner = t.substr(1);
    std::size_t close = inner.find(']');
    // Without a closing bracket substr gets npos and takes the rest, so "[abc" still opens section
    // abc. Text after the bracket is ignored.
    line.name = std::string(TrimView(inner.substr(0, close), kIniBlanks));
  } else {
    line.kind = IniLine::kEntry;
    // The first '=' splits the line: "a = b=c" gives name "a" and value "b=c". Without one the
    // whole line is the name and the value stays empty.
    std::size_t eq = t.find('=');
    line.has_equals = eq != std::string_view::npos;
    line.name = std::string(TrimView(t.substr(0, eq), kIniBlanks));
    if (line.has_equals) line.value = std::string(TrimView(t.substr(eq + 1), kIniBlanks));
  }
  // Must come last: t is a view into raw, so the name and value have to be copied out before raw
  // is moved.
  line.raw = std::move(raw);
  return line;
}

// Goes through MakeLine so that name and value are trimmed just as they would be when the line is
// read back from disk.
IniLine EntryLine(std::string_view key, std::string_view value) {
  std::string raw(key);
  raw += '=';
  raw += value;
  return MakeLine(std::move(raw));
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Answers the first header of that name; a later section with the same name is not looked at by
// the functions that search through here.
std::size_t FindSection(const IniFile& f, std::string_view name) {
  for (std::size_t i = 0; i < f.lines.size(); ++i)
    if (f.lines[i].kind == IniLine::kSection && EqualsNoCase(f.lines[i].name, name)) return i;
  return kNone;
}

// One past the last line of the section whose header is at index header.
std::size_t SectionEnd(const IniFile& f, std::size_t header) {
  std::size_t i = header + 1;
  while (i < f.lines.size() && f.lines[i].kind != IniLine::kSection) ++i;
  return i;
}

std::size_t FindKey(const IniFile& f, std::size_t header, std::string_view key) {
  std::size_t end = SectionEnd(f, header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (f.lines[i].kind == IniLine::kEntry && EqualsNoCase(f.lines[i].name, key)) return i;
  return kNone;
}

// Copies one text into the caller's buffer, cut to size - 1 characters.
DWORD CopyText(std::string_view text, LPSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  // size is at least 1 here, so the subtraction can't wrap. "hello" into 4 bytes gives "hel", a
  // zero, and the answer 3.
  std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

// Copies a list of names, each followed by a zero, and a final zero. A list
// that does not fit is cut to size - 2 characters and ends with two zeros.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  std::string all;
  for (const std::string& n : names) {
    all += n;
    all += '\0';
  }
  // "a" and "bc" make 5 bytes with their zeros. A buffer of 6 holds them and the final zero and
  // answers 5; a buffer of 5 gets "a", a zero, "b" and two zeros, and answers 3.
  if (all.size() + 1 <= size) {
    std::memcpy(out, all.data(), all.size());
    out[all.size()] = '\0';
    return static_cast<DWORD>(all.size());
  }
  // One byte has no room for two zeros, and size - 2 would wrap to a huge count below.
  if (size == 1) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, all.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}

// A parsed file together with the id it had on disk when it was read or written. The parse is
// const and shared, so Edit has to copy it before changing anything.
struct CachedIni {
  StoreFileId id;
  std::shared_ptr<const IniFile> file;
};

// The mutex guards the cache and is held through whole reads and edits. It is not recursive: Load
// expects it to be held already, and an edit function must not call the profile functions that
// lock it.
struct State {
  std::mutex mutex;
  std::map<std::string, CachedIni> cache;
};

State& S() {
  // Never deleted, so the mutex and cache remain usable for calls made while static objects are
  // being destroyed at exit.
  static State* state = new State;
  return *state;
}

// The current contents of an INI file; a missing or unreadable file reads as empty.
std::shared_ptr<const IniFile> Load(const std::string& path) {
  State& s = S();
  StoreFileId id;
  // A null buffer asks for the id alone, which is enough to decide whether the cached parse still
  // holds.
  if (ReadStoreFile(path, id, nullptr) != ERROR_SUCCESS || !id.exists)
    return std::make_shared<const IniFile>();
  auto it = s.cache.find(path);
  if (it != s.cache.end() && it->second.id == id) return it->second.file;
  std::string bytes;
  // id is passed again with the bytes, so the cache entry carries the id from this read and not
  // the earlier one. The file may also have gone in between, hence the second exists test.
  if (ReadStoreFile(path, id, &bytes) != ERROR_SUCCESS || !id.exists)
    return std::make_shared<const IniFile>();
  auto file = std::make_shared<const IniFile>(ParseIni(bytes));
  s.cache[path] = CachedIni{id, file};
  return file;
}

// Applies an edit to the newest contents of the file under the folder's lock
// and writes the file when the edit changed it.
BOOL Edit(LPCSTR file_name, const std::function<void(IniFile&)>& edit) {
  std::string path = ResolveIniPath(file_name ? file_name : "win.ini");
  std::string folder = pm::platform::FolderOf(path);
  if (folder.empty()) folder = ".";  // a bare name is in the current folder
  // Folders are created only for bare names. When a path names a folder that is missing, taking
  // the lock fails instead and the caller sees ERROR_PATH_NOT_FOUND.
  if (file_name == nullptr ||
      std::string_view(file_name).find_first_of("/\\") == std::string_view::npos)
    MakeStoreFolders(folder);  // the Windows folder always exists on the platform
  std::lock_guard<std::mutex> guard(S().mutex);
  StoreFileLock lock(folder, true);
  if (!lock.ok()) {
    SetLastError(lock.error() == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : lock.error());
    return FALSE;
  }
  // Loaded only after the folder lock is held, so that the edit starts from what the previous
  // holder of the lock wrote.
  std::shared_ptr<const IniFile> current = Load(path);
  IniFile changed = *current;
  edit(changed);
  std::string bytes = SerializeIni(changed);
  // Both sides are serialized, so evening out mixed line ends alone never causes a write. An
  // unchanged empty result also returns here, which means deleting a key from a missing file
  // creates nothing. If a file with contents has vanished since it was loaded, the code goes on
  // and writes it again.
  if (bytes == SerializeIni(*current)) {
    StoreFileId id;
    if (bytes.empty() || (ReadStoreFile(path, id, nullptr) == ERROR_SUCCESS && id.exists))
      return TRUE;
  }
  DWORD err = WriteStoreFile(path, bytes);
  if (err != ERROR_SUCCESS) {
    SetLastError(err);
    return FALSE;
  }
  // The id is read back after the write and stored with the edited lines, so the next Load needs
  // no new parse. If that fails, the write still counts as done.
  StoreFileId id;
  if (ReadStoreFile(path, id, nullptr) == ERROR_SUCCESS && id.exists)
    S().cache[path] = CachedIni{id, std::make_shared<const IniFile>(std::move(changed))};
  return TRUE;
}

}  // namespace

// A name with a slash or backslash is taken as a path, with backslashes turned and no search for
// another case. A bare name belongs to the Windows folder.
std::string ResolveIniPath(std::string_view file_name) {
  if (file_name.find_first_of("/\\") != std::string_view::npos) {
    std::string path(file_name);
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  }
  std::string folder = WindowsFolder();
  std::string name(file_name);
  struct stat st;
  if (::stat((folder + "/" + name).c_str(), &st) == 0) return folder + "/" + name;
  // The file system may tell case apart, so the folder is searched for another spelling: "win.ini"
  // finds an existing "WIN.INI". With no match the name stays as given, and a new file gets the
  // caller's spelling.
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (struct dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, name.c_str()) == 0) {
        break;  // the exact spelling wins
      }
      if (EqualsNoCase(e->d_name, name)) name = e->d_name;
    }
    ::closedir(dir);
  }
  return folder + "/" + name;
}

IniFile ParseIni(std::string_view bytes) {
  IniFile f;
  bool crlf = false, lf = false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // "\r\n", "\n" and a lone "\r" each end a line. Bytes that end with a line end leave start at
    // the size, so no extra empty line is added.
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      f.lines.push_back(MakeLine(std::string(bytes.substr(start))));
      f.final_newline = false;
      break;
    }
    f.lines.push_back(MakeLine(std::string(bytes.substr(start, end - start))));
    if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
      crlf = true;
      start = end + 2;
    } else {
      if (bytes[end] == '\n') lf = true;
      start = end + 1;
    }
  }
  // Only a file with "\n" and no "\r\n" switches the line end; mixed files keep IniFile's default
  // for every line.
  if (lf && !crlf) f.newline = "\n";
  return f;
}

std::string SerializeIni(const IniFile& f) {
  std::string out;
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    out += f.lines[i].raw;
    if (i + 1 < f.lines.size() || f.final_newline) out += f.newline;
  }
  return out;
}

// Leaves value untouched when it answers false. A key without '=' is found, with an empty value.
bool IniFindValue(const IniFile& f, std::string_view section, std::string_view key,
                  std::string& value) {
  std::size_t header = FindSection(f, section);
  if (header == kNone) return false;
  std::size_t line = FindKey(f, header, key);
  if (line == kNone) return false;
  value = f.lines[line].value;
  return true;
}

std::vector<std::string> IniSectionNames(const IniFile& f) {
  std::vector<std::string> names;
  for (const IniLine& line : f.lines) {
    if (line.kind != IniLine::kSection) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || EqualsNoCase(n, line.name);
    // Repeated sections are listed once, in the spelling and position of the first.
    if (!seen) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> IniKeyNames(const IniFile& f, std::string_view section) {
  std::vector<std::string> names;
  std::size_t header = FindSection(f, section);
  if (header == kNone) return names;
  std::size_t end = SectionEnd(f, header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (f.lines[i].kind == IniLine::kEntry) names.push_back(f.lines[i].name);
  return names;
}

std::vector<std::string> IniSectionLines(const IniFile& f, std::string_view section) {
  std::vector<std::string> lines;
  std::size_t header = FindSection(f, section);
  if (header == kNone) return lines;
  std::size_t end = SectionEnd(f, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const IniLine& l = f.lines[i];
    // Rebuilt from the trimmed parts: "a = b" comes out as "a=b". Comments and blank lines are
    // left out, while quotes around a value stay.
    if (l.kind == IniLine::kEntry) lines.push_back(l.has_equals ? l.name + "=" + l.value : l.name);
  }
  return lines;
}

// A null value deletes the key, while an empty one stores "key=". Deleting from a section that
// doesn't exist changes nothing.
void IniSetValue(IniFile& f, std::string_view section, std::string_view key, const char* value) {
  std::size_t header = FindSection(f, section);
  if (header == kNone) {
    if (!value) return;
    if (!f.lines.empty() && !f.final_newline) f.final_newline = true;
    f.lines.push_back(MakeLine("[" + std::string(section) + "]"));
    f.lines.push_back(EntryLine(key, value));
    f.final_newline = true;
    return;
  }
  std::size_t line = FindKey(f, header, key);
  if (!value) {
    if (line != kNone) f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(line));
    return;
  }
  if (line != kNone) {
    // The key keeps the spelling in the file but the line is rebuilt: setting "key" to 2 turns
    // "Key = 1" into "Key=2".
    f.lines[line] = EntryLine(f.lines[line].name, value);
    return;
  }
  // A new key goes after the last key of the section (or right after its header).
  std::size_t end = SectionEnd(f, header);
  // Blank lines and comments that close the section stay below the new key. With the header at 0,
  // an entry at 1, a blank at 2 and the next header at 3, the key goes in at 2.
  std::size_t at = header + 1;
  for (std::size_t i = header + 1; i < end; ++i)
    if (f.lines[i].kind == IniLine::kEntry) at = i + 1;
  // Tested before the insert, while at still equals the line count if the new key will be the last
  // line.
  if (at == f.lines.size()) f.final_newline = true;
  f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(at), EntryLine(key, value));
}

// Takes the header and everything up to the next header, comments and blank lines included.
void IniDeleteSection(IniFile& f, std::string_view section) {
  std::size_t header = FindSection(f, section);
  if (header == kNone) return;
  std::size_t end = SectionEnd(f, header);
  f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(header),
                f.lines.begin() + static_cast<std::ptrdiff_t>(end));
}

// The old body goes with its comments, but an existing header line stays as written. An empty list
// leaves a bare header, and adds one when the section is missing.
void IniReplaceSection(IniFile& f, std::string_view section,
                       const std::vector<std::string>& lines) {
  std::size_t header = FindSection(f, section);
  std::vector<IniLine> body;
  for (const std::string& l : lines) body.push_back(MakeLine(l));
  if (header == kNone) {
    f.lines.push_back(MakeLine("[" + std::string(section) + "]"));
    f.lines.insert(f.lines.end(), body.begin(), body.end());
    f.final_newline = true;
    return;
  }
  std::size_t end = SectionEnd(f, header);
  f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(header + 1),
                f.lines.begin() + static_cast<std::ptrdiff_t>(end));
  f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(header + 1), body.begin(),
                 body.end());
  if (header + 1 + body.size() == f.lines.size()) f.final_newline = true;
}

void ResetProfileCache() {
  std::lock_guard<std::mutex> guard(S().mutex);
  S().cache.clear();
}

}  // namespace pm::platform

using namespace pm::platform;

DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                              LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  std::string path = ResolveIniPath(lpFileName ? lpFileName : "win.ini");
  std::lock_guard<std::mutex> guard(S().mutex);
  std::shared_ptr<const IniFile> file = Load(path);
  if (!lpAppName) return CopyList(IniSectionNames(*file), lpReturnedString, nSize);
  if (!lpKeyName) return CopyList(IniKeyNames(*file, lpAppName), lpReturnedString, nSize);
  std::string value;
  if (IniFindValue(*file, lpAppName, lpKeyName, value)) {
    // One pair of matching quotes is removed, so a quoted value can keep outer blanks. The size
    // test keeps a value that is a single quote character whole.
    std::string_view v(value);
    if (v.size() > 1 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    return CopyText(v, lpReturnedString, nSize);
  }
  // Only the default loses trailing spaces here; its quotes, unlike those of a stored value, are
  // kept.
  std::string_view def(lpDefault ? lpDefault : "");
  while (!def.empty() && def.back() == ' ') def.remove_suffix(1);
  return CopyText(def, lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  char buf[256];
  if (!lpAppName || !lpKeyName) return static_cast<UINT>(nDefault);
  DWORD n = GetPrivateProfileString(lpAppName, lpKeyName, "", buf, sizeof buf, lpFileName);
  // A missing key and an empty value both give the default. Text that doesn't start with a number
  // gives 0, and "12abc" gives 12.
  if (n == 0) return static_cast<UINT>(nDefault);
  std::string_view t(buf, n);
  bool negative = false;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  std::int64_t v = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    v = v * 10 + (t[i] - '0');
    // Clamping at every digit keeps the next multiplication far from 64-bit overflow. The limit is
    // one above the largest INT so that -2147483648 comes through; positive results are cut to
    // 2147483647 below.
    if (v > 0x80000000LL) v = 0x80000000LL;  // clamp as a 32-bit strtol does
  }
  if (negative) v = -v;
  if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
  return static_cast<UINT>(static_cast<INT>(v));
}

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                               LPCSTR lpFileName) {
  if (!lpAppName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string section(lpAppName);
  std::string key(lpKeyName ? lpKeyName : "");
  std::string value(lpString ? lpString : "");
  return Edit(lpFileName, [&](IniFile& f) {
    // A null key removes the whole section, whatever lpString holds. The captures by reference are
    // fine because Edit runs the function before it returns.
    if (!lpKeyName) {
      IniDeleteSection(f, section);
    } else {
      IniSetValue(f, section, key, lpString ? value.c_str() : nullptr);
    }
  });
}

DWORD GetPrivateProfileSection(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                               LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0 || !lpAppName) return 0;
  std::string path = ResolveIniPath(lpFileName ? lpFileName : "win.ini");
  std::lock_guard<std::mutex> guard(S().mutex);
  return CopyList(IniSectionLines(*Load(path), lpAppName), lpReturnedString, nSize);
}

BOOL WritePrivateProfileSection(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
  if (!lpAppName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string section(lpAppName);
  std::vector<std::string> lines;
  if (lpString) {
    // The list needs an empty string at its end: "a=1", zero, "b=2", zero, zero gives two lines.
    // Without the second zero the loop would read past the buffer.
    for (const char* p = lpString; *p; p += std::strlen(p) + 1) lines.emplace_back(p);
  }
  return Edit(lpFileName, [&](IniFile& f) {
    // Null deletes the section with its header; an empty list only empties it.
    if (!lpString) {
      IniDeleteSection(f, section);
    } else {
      IniReplaceSection(f, section, lines);
    }
  });
}

DWORD GetPrivateProfileSectionNames(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  // The null section name selects the branch that lists section names, so the double-zero ending
  // and the cutting rules are those of CopyList.
  return GetPrivateProfileString(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

DWORD GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                       DWORD nSize) {
  return GetPrivateProfileString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize,
                                 "win.ini");
}

UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
  return GetPrivateProfileInt(lpAppName, lpKeyName, nDefault, "win.ini");
}

BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
  return WritePrivateProfileString(lpAppName, lpKeyName, lpString, "win.ini");
}
