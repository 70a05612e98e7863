/*
 * Keeps a registry of keys and values in four store files, one per root, and answers the Windows
 * registry calls and the application profile from them. A call locks the state mutex, turns its
 * handle into a file and a key path, and reads the tree from a cache that is checked against the
 * file first. Changes go through MutateTree, which edits a copy of the newest tree under a file
 * lock, replaces the file and then refreshes the cache. The mutex is not recursive: helpers that
 * touch the shared state expect it held, while calls built on other public calls must not hold it.
 */
#include "platform/core/registry.h"

#include "platform/core/winfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/core/codepage.h"
#include "platform/core/profile.h"

namespace pm::platform {
namespace {

using pm::cp1252::CompareNoCase;
using pm::cp1252::EqualsNoCase;

// Eight bytes with no terminating zero, so sizeof kMagic is the exact length both when writing and
// when comparing.
constexpr char kMagic[8] = {'P', 'M', 'R', 'E', 'G', 'S', 'T', 'R'};
constexpr std::uint32_t kVersion = 1;
// Magic 8, version 4, flags 4, body length 8, checksum 4 and reserved 4 bytes make 32. The body
// starts right after them.
constexpr std::size_t kHeaderSize = 32;
// Bounds the recursion of ParseKey. The root has depth 0, so a key 512 levels below it still
// parses and one at 513 fails.
constexpr int kMaxDepth = 512;
// Smallest encodings, for checking counts against what remains.
constexpr std::size_t kMinKeyRecord = 12;
// An unnamed value without data still takes three 4-byte fields: name length, type and data
// length. A key record has its own three: name length, value count and sub-key count.
constexpr std::size_t kMinValueRecord = 12;

// ---- little-endian fields ----------------------------------------------------

void PutU32(std::string& out, std::uint32_t v) {
  // The low byte goes first whatever the byte order of the host: 0x01020304 is appended as 04 03
  // 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A cursor over bytes it does not own, which must outlive it. Each read checks what remains before
// it starts; a failed read leaves both the position and the output as they were.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  // pos_ never passes the end, because it moves only after a successful check, so this subtraction
  // cannot wrap.
  std::size_t remaining() const { return b_.size() - pos_; }
  bool U32(std::uint32_t& v) {
    if (remaining() < 4) return false;
    v = 0;
    // The step through unsigned char matters: a byte of 0x80 or more would otherwise be
    // sign-extended and set all the higher bits of v.
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool U64(std::uint64_t& v) {
    if (remaining() < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(b_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return true;
  }
  bool Bytes(std::size_t n, std::string& out) {
    // Comparing n with what remains, rather than pos_ + n with the size, cannot overflow however
    // large a length the file states.
    if (remaining() < n) return false;
    out.assign(b_.data() + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  std::string_view b_;
  std::size_t pos_ = 0;
};

// CRC-32 (the zlib polynomial), eight bytes a step: stores are read whole at start-up.
std::uint32_t Crc32(std::string_view data) {
  using Tables = std::array<std::array<std::uint32_t, 256>, 8>;
  // Built once, at the first call; the language makes that initialisation thread-safe. Table k
  // holds the effect of a byte that is followed by k more bytes in the same eight-byte step.
  static const Tables tables = [] {
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    // Each entry pushes the one from the table before it through one more zero byte, so t[0] must
    // be complete before this loop runs.
    for (std::uint32_t i = 0; i < 256; ++i)
      for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i]));
  };
  // Starting from all ones and inverting at the end makes leading zero bytes count. Empty input
  // gives 0.
  std::uint32_t crc = 0xFFFFFFFFu;
  std::size_t i = 0;
  // Twenty bytes take two steps of eight here, and the last four go through the bytewise loop
  // below.
  for (; i + 8 <= data.size(); i += 8) {
    // The running checksum is mixed into the first four bytes only. Byte i has seven bytes after
    // it in the step and so uses tables[7]; byte i + 7 is the last and uses tables[0].
    std::uint32_t lo = crc ^ (byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24);
    std::uint32_t hi = byte(i + 4) | byte(i + 5) << 8 | byte(i + 6) << 16 | byte(i + 7) << 24;
    crc = tables[7][lo & 0xFF] ^ tables[6][(lo >> 8) & 0xFF] ^ tables[5][(lo >> 16) & 0xFF] ^
          tables[4][lo >> 24] ^ tables[3][hi & 0xFF] ^ tables[2][(hi >> 8) & 0xFF] ^
          tables[1][(hi >> 16) & 0xFF] ^ tables[0][hi >> 24];
  }
  for (; i < data.size(); ++i) crc = tables[0][(crc ^ byte(i)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// ---- store format ----------------------------------------------------------------

bool ParseKey(Reader& r, RegKey& key, int depth, bool is_root, std::string& error) {
  // Reads one record depth first: name, values, then each sub-key by recursion. The returns use
  // the comma operator to store the error text and answer false in one statement.
  if (depth > kMaxDepth) return error = "keys nested too deeply", false;
  std::uint32_t len = 0;
  if (!r.U32(len) || len > kRegMaxKeyNameLength || !r.Bytes(len, key.name))
    return error = "bad key name", false;
  // The root must be nameless and every other key named. A backslash inside a name would make the
  // key unreachable, since SplitPath cuts paths there.
  if (is_root ? !key.name.empty() : (key.name.empty() || key.name.find('\\') != std::string::npos))
    return error = "bad key name", false;
  std::uint32_t count = 0;
  // Checked before the resize, so a damaged count cannot ask for a huge allocation: with 100 bytes
  // left at most 100 / 12 = 8 values are accepted.
  if (!r.U32(count) || count > r.remaining() / kMinValueRecord)
    return error = "bad value count", false;
  key.values.resize(count);
  for (RegValue& v : key.values) {
    std::uint32_t data_len = 0;
    // The terms run in the order of the fields in the record, and the chain stops at the first
    // that fails. Each length is read before the bytes it counts.
    if (!r.U32(len) || len > kRegMaxValueNameLength || !r.Bytes(len, v.name) || !r.U32(v.type) ||
        !r.U32(data_len) || !r.Bytes(data_len, v.data))
      return error = "bad value record", false;
  }
  // Values stay in file order, which is the order RegEnumValue reports. Duplicates are therefore
  // looked for in a separate sorted list of views into key.values, where equal names end up side
  // by side.
  if (count > 1) {
    std::vector<std::string_view> names;
    names.reserve(count);
    for (const RegValue& v : key.values) names.push_back(v.name);
    std::sort(names.begin(), names.end(), pm::cp1252::LessNoCase{});
    for (std::size_t i = 1; i < names.size(); ++i)
      if (CompareNoCase(names[i - 1], names[i]) == 0) return error = "duplicate value name", false;
  }
  if (!r.U32(count) || count > r.remaining() / kMinKeyRecord)
    return error = "bad sub-key count", false;
  // All slots are made before the recursion starts, so the references handed to ParseKey are not
  // moved by a later growth of the vector.
  key.subkeys.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!ParseKey(r, key.subkeys[i], depth + 1, false, error)) return false;
    // FindSub searches by halves and relies on strictly rising names. The test with >= also
    // refuses siblings that differ only in case, such as "Abc" and "ABC".
    if (i > 0 && CompareNoCase(key.subkeys[i - 1].name, key.subkeys[i].name) >= 0)
      return error = "sub-keys out of order", false;
  }
  return true;
}

// Writes the fields in exactly the order ParseKey reads them; a change to one needs the same
// change to the other and a new kVersion. A key "ab" without values or sub-keys takes 4 + 2 + 4 +
// 4 = 14 bytes.
void SerializeKey(std::string& out, const RegKey& key) {
  PutU32(out, static_cast<std::uint32_t>(key.name.size()));
  out += key.name;
  PutU32(out, static_cast<std::uint32_t>(key.values.size()));
  for (const RegValue& v : key.values) {
    PutU32(out, static_cast<std::uint32_t>(v.name.size()));
    out += v.name;
    PutU32(out, v.type);
    PutU32(out, static_cast<std::uint32_t>(v.data.size()));
    out += v.data;
  }
  PutU32(out, static_cast<std::uint32_t>(key.subkeys.size()));
  for (const RegKey& k : key.subkeys) SerializeKey(out, k);
}

// ---- trees and files --------------------------------------------------------------

enum Tree { kClassesRoot, kCurrentUser, kLocalMachine, kUsers, kTreeCount };
// Indexed by Tree, so the order must follow the enum. Renaming an entry makes existing stores
// invisible: a file that is not found reads as an empty tree.
constexpr const char* kTreeFiles[kTreeCount] = {"classes_root.pmreg", "current_user.pmreg",
                                                "local_machine.pmreg", "users.pmreg"};

// The -1 answer doubles as the test for "not a predefined root", on which Target and RegCloseKey
// rely.
int TreeOfRoot(HKEY h) {
  if (h == HKEY_CLASSES_ROOT) return kClassesRoot;
  if (h == HKEY_CURRENT_USER) return kCurrentUser;
  if (h == HKEY_LOCAL_MACHINE) return kLocalMachine;
  if (h == HKEY_USERS) return kUsers;
  return -1;
}

// What a tree holds before anything was written: the user and machine trees
// have their Software key from the start, as on the platform.
RegKey EmptyTree(int tree) {
  // Exists in memory only until the first change writes the file. The two spellings of the name do
  // not matter to lookups, which ignore case.
  RegKey root;
  if (tree == kCurrentUser) root.subkeys.push_back(RegKey{"Software", {}, {}});
  if (tree == kLocalMachine) root.subkeys.push_back(RegKey{"SOFTWARE", {}, {}});
  return root;
}

// Asks for the folder at each call. OpenKey stores the result, so an open handle stays with the
// file it was opened on even if the folder changes later.
std::string TreeFile(int tree) { return AppConfigFolder() + "/registry/" + kTreeFiles[tree]; }

// One parsed state of a store file. The tree is shared and const: copying this struct is cheap,
// and pointers into the tree stay valid as long as some copy is held, even after the cache entry
// is replaced. A set corrupt flag tells MutateTree to keep the damaged file before overwriting it.
struct CachedTree {
  StoreFileId id;
  std::shared_ptr<const RegKey> root;
  bool corrupt = false;
};

// What a handle stands for. It names its key by path and not by pointer, so it survives reloads
// and edits of the tree; each use walks the path again and finds out whether the key still exists.
struct OpenKey {
  int tree = 0;
  std::string file;
  // Names from the root down to the key; empty for the root itself.
  std::vector<std::string> path;
  REGSAM access = 0;
};

// Everything shared between calls, guarded by mutex. The cache is keyed by file path and the
// handles by their numeric value.
struct State {
  std::mutex mutex;
  std::map<std::string, CachedTree> cache;
  std::map<std::uintptr_t, OpenKey> handles;
  // Starts above zero, so no issued handle equals a null one.
  std::uintptr_t next_handle = 0x1000;
};

State& S() {
  static State* state = new State;  // lives until exit; handles may be closed from atexit code
  return *state;
}

// One second and 5 ns become 1000000005.
std::int64_t Nanos(const struct timespec& ts) {
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Gathers what tells one state of a file from another. WriteStoreFile puts a new file under the
// name, which shows in the inode and times; a change in place shows in the size or the times.
StoreFileId IdOf(const struct stat& st) {
  StoreFileId id;
  id.exists = true;
  id.dev = static_cast<std::uint64_t>(st.st_dev);
  id.ino = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::uint64_t>(st.st_size);
  id.mtime_ns = Nanos(st.st_mtim);
  id.ctime_ns = Nanos(st.st_ctim);
  return id;
}

// The current tree of a store file, from the cache when the file is unchanged.
DWORD LoadTree(int tree, const std::string& file, CachedTree& out) {
  State& s = S();
  StoreFileId id;
  // Without a buffer this only asks for the file's identity, so an unchanged store costs one stat
  // and no parsing.
  DWORD err = ReadStoreFile(file, id, nullptr);
  if (err != ERROR_SUCCESS) return err;
  auto it = s.cache.find(file);
  if (it != s.cache.end() && it->second.id == id) {
    out = it->second;
    return ERROR_SUCCESS;
  }
  CachedTree fresh;
  if (!id.exists) {
    fresh.root = std::make_shared<const RegKey>(EmptyTree(tree));
  } else {
    std::string bytes;
    err = ReadStoreFile(file, id, &bytes);
    if (err != ERROR_SUCCESS) return err;
    // Checked a second time because the file can vanish between the stat above and the open inside
    // ReadStoreFile, which then succeeds with exists false.
    if (!id.exists) {
      fresh.root = std::make_shared<const RegKey>(EmptyTree(tree));
    } else {
      auto root = std::make_shared<RegKey>();
      std::string why;
      if (ParseRegistryStore(bytes, *root, &why)) {
        fresh.root = std::move(root);
      } else {
        // Damage is no error for the caller. The empty tree is cached under the identity of the
        // damaged file, so the warning is not repeated at each call while that file stays as it is
        // and cached.
        StoreWarning("registry store " + file + " is damaged (" + why +
                     "); it reads as empty and is kept as a .corrupt copy on the next change");
        fresh.root = std::make_shared<const RegKey>(EmptyTree(tree));
        fresh.corrupt = true;
      }
    }
  }
  // This is the identity of the file that was actually opened, which may be newer than the one
  // seen by the first stat.
  fresh.id = id;
  s.cache[file] = fresh;
  out = std::move(fresh);
  return ERROR_SUCCESS;
}

// Applies change to the newest tree of the file under its lock and writes the
// result. change answers an error number and sets changed when it altered the tree.
DWORD MutateTree(int tree, const std::string& file,
                 const std::function<DWORD(RegKey&, bool&)>& change) {
  // The lock file lies in the same folder as the store, so the folder has to exist before the lock
  // can be taken.
  MakeStoreFolders(file.substr(0, file.rfind('/')));
  // The lock is on a separate file because the store itself is replaced by rename: a lock on the
  // store would stay with the old file while others lock the new one. It is held until this
  // function returns.
  StoreFileLock lock(file + ".lock");
  if (!lock.ok()) return lock.error();
  // Loaded only after the lock is held. A tree read earlier could miss a change another process
  // has just written, and writing it back would undo that change.
  CachedTree current;
  DWORD err = LoadTree(tree, file, current);
  if (err != ERROR_SUCCESS) return err;
  // The cached tree is shared and must not be edited. Working on a deep copy also means that a
  // failing change leaves nothing behind.
  RegKey copy = *current.root;
  bool changed = false;
  err = change(copy, changed);
  // Without a real change the file is not rewritten and keeps its times, so cached trees of other
  // processes stay valid.
  if (err != ERROR_SUCCESS || !changed) return err;
  // The damaged bytes must have a second name before the store is replaced. When that fails the
  // change is refused and the file stays untouched.
  if (current.corrupt) {
    err = KeepCorruptCopy(file);
    if (err != ERROR_SUCCESS) return ERROR_BADDB;
  }
  err = WriteStoreFile(file, SerializeRegistryStore(copy));
  if (err != ERROR_SUCCESS) return err;
  StoreFileId id;
  State& s = S();
  // Still under the lock, so the identity read here belongs to the file just written. If it cannot
  // be read, the entry is dropped and the next call loads the file; the change is already on disk,
  // hence success either way.
  if (ReadStoreFile(file, id, nullptr) == ERROR_SUCCESS && id.exists) {
    s.cache[file] = CachedTree{id, std::make_shared<const RegKey>(std::move(copy)), false};
  } else {
    s.cache.erase(file);
  }
  return ERROR_SUCCESS;
}

// ---- keys ---------------------------------------------------------------------------

template <typename K>
auto FindSub(K& key, std::string_view name) -> decltype(&key.subkeys[0]) {
  // A binary search that relies on the sub-keys being sorted by CompareNoCase. The return type
  // follows K, giving a const pointer for a const tree; the [0] in it is never evaluated, so an
  // empty list is fine.
  auto it = std::lower_bound(
      key.subkeys.begin(), key.subkeys.end(), name,
      [](const RegKey& k, std::string_view n) { return CompareNoCase(k.name, n) < 0; });
  if (it == key.subkeys.end() || CompareNoCase(it->name, name) != 0) return nullptr;
  return &*it;
}

// Puts a new key at its sorted place, which keeps FindSub working. An existing key that matches
// without case is returned with its own spelling. The reference holds until the next insertion or
// removal among the same siblings.
RegKey& InsertSub(RegKey& key, std::string_view name) {
  auto it = std::lower_bound(
      key.subkeys.begin(), key.subkeys.end(), name,
      [](const RegKey& k, std::string_view n) { return CompareNoCase(k.name, n) < 0; });
  if (it != key.subkeys.end() && CompareNoCase(it->name, name) == 0) return *it;
  return *key.subkeys.insert(it, RegKey{std::string(name), {}, {}});
}

// A plain scan, since values are kept in the order they were added and not sorted. The empty name
// finds the key's default value.
template <typename K>
auto FindValue(K& key, std::string_view name) -> decltype(&key.values[0]) {
  for (auto& v : key.values)
    if (EqualsNoCase(v.name, name)) return &v;
  return nullptr;
}

// An empty path answers the root itself; the first missing name ends the walk with null.
template <typename K>
K* Walk(K& root, const std::vector<std::string>& path) {
  K* k = &root;
  for (const std::string& name : path) {
    k = FindSub(*k, name);
    if (!k) return nullptr;
  }
  return k;
}

// Splits a sub-key path at backslashes. One trailing backslash is allowed; a
// leading one, an empty name inside or a name over 255 characters is not.
bool SplitPath(LPCSTR text, std::vector<std::string>& out) {
  out.clear();
  // A null or empty path names the key itself: no parts, and a valid answer.
  if (!text || !*text) return true;
  std::string_view p(text);
  // Only one backslash is taken off. "A\B\" gives A and B, while "\A", a lone "\" and a path with
  // two backslashes in a row each leave an empty part and fail below.
  if (p.back() == '\\') p.remove_suffix(1);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = p.find('\\', start);
    std::string_view part = p.substr(start, end == std::string_view::npos ? p.npos : end - start);
    if (part.empty() || part.size() > kRegMaxKeyNameLength) return false;
    out.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

HKEY HandleOf(std::uintptr_t v) { return reinterpret_cast<HKEY>(v); }

// Finds what a handle names. Roots name their tree in the current folder.
DWORD Target(HKEY h, OpenKey& out) {
  // Roots are tested first because they have no entry in the handle map. They have every right and
  // an empty path.
  int tree = TreeOfRoot(h);
  if (tree >= 0) {
    out = OpenKey{tree, TreeFile(tree), {}, KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  auto& handles = S().handles;
  auto it = handles.find(reinterpret_cast<std::uintptr_t>(h));
  if (it == handles.end()) return ERROR_INVALID_HANDLE;
  // A copy, so the caller can add or remove handles without disturbing what it works on.
  out = it->second;
  return ERROR_SUCCESS;
}

REGSAM Rights(REGSAM sam) {
  // A handle opened with MAXIMUM_ALLOWED gets every right; any other request is stored as given
  // and tested later by the calls that need a right.
  if (sam & MAXIMUM_ALLOWED) return KEY_ALL_ACCESS;
  return sam;
}

// Numbers rise by 4 and are not handed out again after a close, so a stale handle is reported as
// invalid instead of reaching another key.
HKEY NewHandle(OpenKey key) {
  State& s = S();
  std::uintptr_t v = s.next_handle;
  s.next_handle += 4;
  s.handles[v] = std::move(key);
  return HandleOf(v);
}

// Reads the key a handle names; ERROR_KEY_DELETED when it is gone.
DWORD ReadKey(const OpenKey& t, CachedTree& tree, const RegKey*& key) {
  // The key answered points into the tree held by the tree argument, so the caller must keep that
  // object for as long as it uses the key.
  DWORD err = LoadTree(t.tree, t.file, tree);
  if (err != ERROR_SUCCESS) return err;
  key = Walk(*tree.root, t.path);
  return key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Finds the key again in the newest tree, because it may have been deleted by another process
// since the handle was opened or last read.
DWORD MutateKey(const OpenKey& t, const std::function<DWORD(RegKey&, bool&)>& change) {
  return MutateTree(t.tree, t.file, [&](RegKey& root, bool& changed) -> DWORD {
    RegKey* key = Walk(root, t.path);
    if (!key) return ERROR_KEY_DELETED;
    return change(*key, changed);
  });
}

// Keys have no times of their own: each reports the modification time of its store file, or 0
// while there is none. FILETIME counts 100 ns steps from 1601, and the constant is the distance to
// 1970, so one second after 1970 becomes 116444736010000000.
FILETIME FileTimeOf(const CachedTree& tree) {
  std::uint64_t t = 0;
  if (tree.id.exists && tree.id.mtime_ns > 0)
    t = (static_cast<std::uint64_t>(tree.id.mtime_ns) / 100) + 116444736000000000ULL;
  return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFFu), static_cast<DWORD>(t >> 32)};
}

LSTATUS Result(DWORD e) { return static_cast<LSTATUS>(e); }

LSTATUS OpenImpl(HKEY hKey, LPCSTR lpSubKey, REGSAM sam, PHKEY phkResult) {
  // The result is set to null before anything else can fail, so apart from this check each failure
  // leaves a null handle behind.
  if (!phkResult) return Result(ERROR_INVALID_PARAMETER);
  *phkResult = nullptr;
  OpenKey t;
  DWORD err = Target(hKey, t);
  if (err != ERROR_SUCCESS) return Result(err);
  std::vector<std::string> rel;
  if (!SplitPath(lpSubKey, rel)) return Result(ERROR_INVALID_PARAMETER);
  CachedTree tree;
  const RegKey* key = nullptr;
  // The key behind hKey has to exist still, even when no sub-key is named.
  err = ReadKey(t, tree, key);
  if (err != ERROR_SUCCESS) return Result(err);
  // The new handle has the rights asked for, not those of hKey.
  OpenKey result{t.tree, t.file, t.path, Rights(sam)};
  for (const std::string& name : rel) {
    key = FindSub(*key, name);
    if (!key) return Result(ERROR_FILE_NOT_FOUND);
    // Stores the spelling found in the tree, not the one the caller used.
    result.path.push_back(key->name);
  }
  *phkResult = NewHandle(std::move(result));
  return ERROR_SUCCESS;
}

LSTATUS CreateImpl(HKEY hKey, LPCSTR lpSubKey, REGSAM sam, PHKEY phkResult,
                   LPDWORD lpdwDisposition) {
  if (!phkResult) return Result(ERROR_INVALID_PARAMETER);
  *phkResult = nullptr;
  OpenKey t;
  DWORD err = Target(hKey, t);
  if (err != ERROR_SUCCESS) return Result(err);
  std::vector<std::string> rel;
  // Unlike opening, creating needs a sub-key text. An empty one is accepted and gives a new handle
  // to the same key.
  if (!lpSubKey || !SplitPath(lpSubKey, rel)) return Result(ERROR_INVALID_PARAMETER);
  // Open what exists without touching the file; create only what is missing.
  CachedTree tree;
  const RegKey* key = nullptr;
  err = ReadKey(t, tree, key);
  if (err != ERROR_SUCCESS) return Result(err);
  OpenKey result{t.tree, t.file, t.path, Rights(sam)};
  std::size_t found = 0;
  // Counts the names that exist already. For A\B\C with only A present, found stops at 1 and the
  // part below has keys to create.
  for (; found < rel.size(); ++found) {
    const RegKey* sub = FindSub(*key, rel[found]);
    if (!sub) break;
    key = sub;
    result.path.push_back(sub->name);
  }
  DWORD disposition = REG_OPENED_EXISTING_KEY;
  if (found < rel.size()) {
    // The right to create is asked for only when something is missing; opening an existing path
    // this way works without it.
    if (!(t.access & KEY_CREATE_SUB_KEY)) return Result(ERROR_ACCESS_DENIED);
    std::vector<std::string> full;
    bool created = false;
    // Starts again at the first name, since the tree under the lock may differ from the one read
    // above. If another process has made the keys in between, created stays false and the caller
    // is told the key existed.
    err = MutateKey(t, [&](RegKey& start, bool& changed) -> DWORD {
      RegKey* k = &start;
      full = t.path;
      for (const std::string& name : rel) {
        RegKey* sub = FindSub(*k, name);
        if (!sub) {
          // An insertion moves only siblings inside k, never k itself, so the pointer carried down
          // the path stays valid.
          sub = &InsertSub(*k, name);
          changed = created = true;
        }
        full.push_back(sub->name);
        k = sub;
      }
      return ERROR_SUCCESS;
    });
    if (err != ERROR_SUCCESS) return Result(err);
    result.path = std::move(full);
    if (created) disposition = REG_CREATED_NEW_KEY;
  }
  if (lpdwDisposition) *lpdwDisposition = disposition;
  *phkResult = NewHandle(std::move(result));
  return ERROR_SUCCESS;
}

// Writes size() + 1 bytes; callers compare that with the buffer before calling.
void CopyName(const std::string& name, LPSTR out) {
  std::memcpy(out, name.data(), name.size());
  out[name.size()] = '\0';
}

}  // namespace

// ---- format entry points ----------------------------------------------------------

bool ParseRegistryStore(std::string_view bytes, RegKey& root, std::string* error) {
  // The detailed reason from ParseKey, when there is one, takes the place of the general text
  // passed to fail.
  std::string why;
  auto fail = [&](const char* text) {
    if (error) *error = why.empty() ? text : why;
    return false;
  };
  // This check also guarantees that the five header reads below succeed, which is why their
  // answers are not tested.
  if (bytes.size() < kHeaderSize) return fail("file too short");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return fail("not a registry store");
  Reader r(bytes.substr(sizeof kMagic));
  std::uint32_t version = 0, flags = 0, crc = 0, reserved = 0;
  std::uint64_t body = 0;
  r.U32(version);
  r.U32(flags);
  r.U64(body);
  r.U32(crc);
  r.U32(reserved);
  if (version != kVersion) return fail("unknown version");
  if (flags != 0 || reserved != 0) return fail("bad header");
  // The stated length must fit exactly: a file of 132 bytes has to say 100. This catches both cut
  // files and files with something appended.
  if (body != bytes.size() - kHeaderSize) return fail("file size does not match its header");
  std::string_view payload = bytes.substr(kHeaderSize);
  // Comes before the parse, so accidental damage is normally reported as a checksum error and not
  // as some odd record.
  if (Crc32(payload) != crc) return fail("checksum mismatch");
  Reader br(payload);
  RegKey parsed;
  if (!ParseKey(br, parsed, 0, true, why)) return fail("bad record");
  // A tree that parses but leaves bytes over has counts that do not agree with the body.
  if (br.remaining() != 0) return fail("bytes after the root key");
  // root is assigned only here, so a failed parse leaves the caller's tree as it was.
  root = std::move(parsed);
  return true;
}

// The body is built first because the header states its length and checksum. An empty root gives
// 32 + 12 = 44 bytes.
std::string SerializeRegistryStore(const RegKey& root) {
  std::string body;
  SerializeKey(body, root);
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kVersion);
  PutU32(out, 0);
  PutU64(out, body.size());
  PutU32(out, Crc32(body));
  PutU32(out, 0);
  out += body;
  return out;
}

// Answers an empty text for anything but one of the four predefined roots, open handles included.
std::string RegistryStorePath(HKEY root) {
  int tree = TreeOfRoot(root);
  return tree < 0 ? std::string() : TreeFile(tree);
}

// Forgets trees and handles but leaves the files alone. next_handle runs on, so handles from
// before the reset stay invalid.
void ResetRegistry() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.cache.clear();
  s.handles.clear();
}

// ---- file helpers ---------------------------------------------------------------------

StoreFileLock::StoreFileLock(const std::string& lock_path, bool folder) {
  // With folder set, the lock is on an existing folder itself; otherwise a lock file is created
  // when missing, for its owner only.
  fd_ = folder ? ::open(lock_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
               : ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error_ = ErrorFromErrno(errno);
    return;
  }
  // Waits until the lock is free; a signal merely restarts the wait. The lock belongs to this one
  // open, so a second StoreFileLock on the same path blocks even within one process, and nesting
  // two in one thread would never return.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_ = ErrorFromErrno(errno);
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

// The lock file stays on disk. Deleting it would let one process hold the old file while another
// creates and locks a new one.
StoreFileLock::~StoreFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

DWORD WriteStoreFile(const std::string& path, std::string_view bytes) {
  // A fresh temporary name made with O_EXCL (mkstemp), so that a link planted
  // beside a file in a shared folder is never followed.
  std::string temp = path + ".tmpXXXXXX";
  // The temporary file is beside the target because rename cannot cross file systems. The call
  // writes the chosen name into temp, which the rename and the clean-up use.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno);
  struct stat old;
  // Only for an existing file; a new store keeps the owner-only permissions of the temporary file.
  if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);  // keep its permissions
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  DWORD err = ERROR_SUCCESS;
  // One write may take fewer bytes than asked for, so p and left move on by what was accepted. An
  // answer of 0 counts as a fault, otherwise the loop might never end.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? ErrorFromErrno(errno) : ERROR_WRITE_FAULT;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The bytes must reach the disk before the rename; in the other order a crash could leave the
  // store's name on an incomplete file.
  if (err == ERROR_SUCCESS && ::fsync(fd) != 0) err = ErrorFromErrno(errno);
  // The descriptor is closed in any case, but an error from here is reported only if none came
  // before it.
  if (::close(fd) != 0 && err == ERROR_SUCCESS) err = ErrorFromErrno(errno);
  if (err == ERROR_SUCCESS && ::rename(temp.c_str(), path.c_str()) != 0)
    err = ErrorFromErrno(errno);
  // Until the rename succeeds the old file is untouched, so removing the temporary one restores
  // the state before the call.
  if (err != ERROR_SUCCESS) {
    ::unlink(temp.c_str());
    return err;
  }
  std::size_t slash = path.rfind('/');
  // The folder of "a/b" is "a", of "/b" it is "/", and of a bare "b" it is ".".
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Makes the rename itself last through a crash. A failure here is not reported, since the new
  // file is already in place.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return ERROR_SUCCESS;
}

DWORD KeepCorruptCopy(const std::string& path) {
  // Tries .corrupt.1, .corrupt.2 and so on until a name is free, so earlier copies are not
  // overwritten.
  for (int n = 1; n < 10000; ++n) {
    std::string copy = path + ".corrupt." + std::to_string(n);
    // A hard link gives the damaged file a second name. When the store's name is later moved to
    // the new file, the old bytes stay reachable under this one.
    if (::link(path.c_str(), copy.c_str()) == 0) {
      StoreWarning("kept the damaged file as " + copy);
      return ERROR_SUCCESS;
    }
    if (errno == ENOENT) return ERROR_SUCCESS;  // nothing left to keep
    if (errno == EEXIST) continue;
    // No hard links here: copy the bytes instead.
    StoreFileId id;
    std::string bytes;
    DWORD err = ReadStoreFile(path, id, &bytes);
    if (err != ERROR_SUCCESS) return err;
    // O_EXCL fails if the name was taken since the link attempt, and the loop then goes on to the
    // next number.
    int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return ErrorFromErrno(errno);
    }
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
      ::unlink(copy.c_str());
      return ERROR_WRITE_FAULT;
    }
    StoreWarning("kept the damaged file as " + copy);
    return ERROR_SUCCESS;
  }
  // Reached only when all 9999 names are taken; MutateTree then refuses the change.
  return ERROR_FILE_EXISTS;
}

// With null bytes it only looks up the identity, otherwise it reads the whole file too. A missing
// file is a success with id.exists false, so callers must look at both the answer and id.
DWORD ReadStoreFile(const std::string& path, StoreFileId& id, std::string* bytes) {
  id = StoreFileId{};
  if (!bytes) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
      return errno == ENOENT ? ERROR_SUCCESS : ErrorFromErrno(errno);
    id = IdOf(st);
    return ERROR_SUCCESS;
  }
  bytes->clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ERROR_SUCCESS : ErrorFromErrno(errno);
  struct stat st;
  DWORD err = ERROR_SUCCESS;
  // Asks the open descriptor and not the path, so the identity belongs to the bytes read even if
  // the name is moved to another file meanwhile.
  if (::fstat(fd, &st) != 0) {
    err = ErrorFromErrno(errno);
  } else if (!S_ISREG(st.st_mode)) {
    // Folders, pipes and devices are refused before any read, which on a pipe could wait for ever.
    err = ERROR_ACCESS_DENIED;
  } else {
    id = IdOf(st);
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      // After a read error id is set and bytes may hold a part of the file, so the answer has to
      // be checked before either is used.
      if (n < 0) {
        err = ErrorFromErrno(errno);
        break;
      }
      if (n == 0) break;
      bytes->append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return err;
}

void MakeStoreFolders(const std::string& folder) {
  // Makes each folder on the way: "/a/b" tries "/a" and then "/a/b". Starting at 1 skips the
  // leading slash. Answers are ignored because existing folders fail too; a folder that is really
  // missing shows up when the lock file is opened.
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') ::mkdir(folder.substr(0, i).c_str(), 0700);
  }
}

void StoreWarning(const std::string& text) {
  std::fprintf(stderr, "processmodeller: warning: %s\n", text.c_str());
}

}  // namespace pm::platform

// ---- the registry calls -------------------------------------------------------------------

using namespace pm::platform;

// RegOpenKey and RegCreateKey without a sub-key hand back the same handle,
// as the platform does. Called with the state locked.
LSTATUS SameKey(HKEY hKey, PHKEY phkResult) {
  // No new entry is made, so both variables hold one handle, and closing it through either ends
  // both. Target is still called to refuse an invalid hKey.
  OpenKey t;
  DWORD err = Target(hKey, t);
  if (err != ERROR_SUCCESS) return Result(err);
  *phkResult = hKey;
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  std::lock_guard<std::mutex> lock(S().mutex);
  return OpenImpl(hKey, lpSubKey, samDesired, phkResult);
}

LSTATUS RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (!phkResult) return Result(ERROR_INVALID_PARAMETER);
  if (!lpSubKey || !*lpSubKey) return SameKey(hKey, phkResult);
  return OpenImpl(hKey, lpSubKey, MAXIMUM_ALLOWED, phkResult);
}

// The class, options and security arguments are not looked at; a key asked for as volatile is
// stored in the file like any other.
LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                       const void*, PHKEY phkResult, LPDWORD lpdwDisposition) {
  std::lock_guard<std::mutex> lock(S().mutex);
  return CreateImpl(hKey, lpSubKey, samDesired, phkResult, lpdwDisposition);
}

LSTATUS RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (!phkResult) return Result(ERROR_INVALID_PARAMETER);
  if (!lpSubKey || !*lpSubKey) return SameKey(hKey, phkResult);
  return CreateImpl(hKey, lpSubKey, MAXIMUM_ALLOWED, phkResult, nullptr);
}

LSTATUS RegCloseKey(HKEY hKey) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Roots are always open and have no entry to erase, so closing one simply succeeds. A second
  // close of an ordinary handle answers ERROR_INVALID_HANDLE.
  if (TreeOfRoot(hKey) >= 0) return ERROR_SUCCESS;
  return s.handles.erase(reinterpret_cast<std::uintptr_t>(hKey)) ? ERROR_SUCCESS
                                                                 : Result(ERROR_INVALID_HANDLE);
}

LSTATUS RegFlushKey(HKEY hKey) {
  // Every change is on disk when its call returns.
  std::lock_guard<std::mutex> lock(S().mutex);
  OpenKey t;
  return Result(Target(hKey, t));
}

// The key behind an open handle, read from its tree, when the handle has the
// access asked for. Called with the state locked.
static DWORD ReadOpenKey(HKEY hKey, REGSAM access, OpenKey& t, CachedTree& tree,
                         const RegKey*& key) {
  DWORD err = Target(hKey, t);
  if (err != ERROR_SUCCESS) return err;
  // Any one of the bits in access is enough here, so callers pass a single right.
  if (!(t.access & access)) return ERROR_ACCESS_DENIED;
  return ReadKey(t, tree, key);
}

LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                        LPDWORD lpcbData) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (lpData && !lpcbData) return Result(ERROR_INVALID_PARAMETER);
  OpenKey t;
  CachedTree tree;
  const RegKey* key = nullptr;
  DWORD err = ReadOpenKey(hKey, KEY_QUERY_VALUE, t, tree, key);
  if (err != ERROR_SUCCESS) return Result(err);
  // A null name and an empty one both mean the default value.
  const RegValue* v = FindValue(*key, lpValueName ? lpValueName : "");
  if (!v) return Result(ERROR_FILE_NOT_FOUND);
  // The type is given even when the buffer turns out too small, so a caller can learn type and
  // size from one call.
  if (lpType) *lpType = v->type;
  DWORD size = static_cast<DWORD>(v->data.size());
  if (lpData) {
    // Nothing is copied in part. For a 5-byte value and a 4-byte buffer the caller gets
    // ERROR_MORE_DATA and the size 5, and can call again.
    if (*lpcbData < size) {
      *lpcbData = size;
      return Result(ERROR_MORE_DATA);
    }
    // Exactly the stored bytes are copied. A text stored without its terminating zero comes back
    // without one.
    std::memcpy(lpData, v->data.data(), size);
  }
  if (lpcbData) *lpcbData = size;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                      DWORD cbData) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (!lpData && cbData != 0) return Result(ERROR_INVALID_PARAMETER);
  std::string name = lpValueName ? lpValueName : "";
  if (name.size() > kRegMaxValueNameLength) return Result(ERROR_INVALID_PARAMETER);
  OpenKey t;
  DWORD err = Target(hKey, t);
  if (err != ERROR_SUCCESS) return Result(err);
  if (!(t.access & KEY_SET_VALUE)) return Result(ERROR_ACCESS_DENIED);
  std::string data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
  return Result(MutateKey(t, [&](RegKey& key, bool& changed) -> DWORD {
    RegValue* v = FindValue(key, name);
    if (v) {
      // Writing the same type and bytes again leaves changed false, and the file is not rewritten.
      if (v->type == dwType && v->data == data) return ERROR_SUCCESS;
      v->type = dwType;
      v->data = std::move(data);
    } else {
      // New values go to the end, so the indexes RegEnumValue uses for the existing ones stay the
      // same.
      key.values.push_back(RegValue{name, dwType, std::move(data)});
    }
    changed = true;
    return ERROR_SUCCESS;
  }));
}

LSTATUS RegQueryValue(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, LPLONG lpcbData) {
  HKEY sub = nullptr;
  // Opens a handle of its own even without a sub-key, so closing it at each exit never closes the
  // caller's hKey. The mutex is not held here, because each call made below takes it.
  LSTATUS err = RegOpenKeyEx(hKey, lpSubKey, 0, KEY_QUERY_VALUE, &sub);
  if (err != ERROR_SUCCESS) return err;
  DWORD size = lpcbData ? static_cast<DWORD>(*lpcbData) : 0;
  DWORD type = REG_NONE;
  err = RegQueryValueEx(sub, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(lpData),
                        lpcbData ? &size : nullptr);
  if (err == Result(ERROR_FILE_NOT_FOUND)) {
    // No default value: the platform answers an empty text.
    if (lpData) {
      // The empty text needs one byte for its terminating zero, so a size of 0 or less is answered
      // with ERROR_MORE_DATA and a needed size of 1.
      if (!lpcbData || *lpcbData < 1) {
        if (lpcbData) *lpcbData = 1;
        RegCloseKey(sub);
        return Result(ERROR_MORE_DATA);
      }
      lpData[0] = '\0';
    }
    if (lpcbData) *lpcbData = 1;
    err = ERROR_SUCCESS;
  } else if (lpcbData && (err == ERROR_SUCCESS || err == Result(ERROR_MORE_DATA))) {
    *lpcbData = static_cast<LONG>(size);
  }
  RegCloseKey(sub);
  return err;
}

LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
  std::lock_guard<std::mutex> lock(S().mutex);
  OpenKey t;
  DWORD err = Target(hKey, t);
  if (err != ERROR_SUCCESS) return Result(err);
  if (!(t.access & KEY_SET_VALUE)) return Result(ERROR_ACCESS_DENIED);
  std::string name = lpValueName ? lpValueName : "";
  return Result(MutateKey(t, [&](RegKey& key, bool& changed) -> DWORD {
    for (auto it = key.values.begin(); it != key.values.end(); ++it) {
      if (EqualsNoCase(it->name, name)) {
        // Later values move down by one index, so a caller that deletes while enumerating should
        // run from the last index to the first.
        key.values.erase(it);
        changed = true;
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  }));
}

LSTATUS RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (!lpSubKey) return Result(ERROR_INVALID_PARAMETER);
  OpenKey t;
  DWORD err = Target(hKey, t);
  if (err != ERROR_SUCCESS) return Result(err);
  std::vector<std::string> rel;
  if (!SplitPath(lpSubKey, rel)) return Result(ERROR_INVALID_PARAMETER);
  // An empty sub-key text leaves the path of hKey itself, so the call deletes the key behind the
  // handle, and later uses of that handle answer ERROR_KEY_DELETED.
  std::vector<std::string> full = t.path;
  full.insert(full.end(), rel.begin(), rel.end());
  // Neither a root nor the Software key the platform gives every tree can be deleted.
  if (full.empty() || (full.size() == 1 && EqualsNoCase(full[0], "Software") &&
                       (t.tree == kCurrentUser || t.tree == kLocalMachine)))
    return Result(ERROR_ACCESS_DENIED);
  // The check above has refused an empty path, so there is a last name to leave out.
  std::vector<std::string> parent_path(full.begin(), full.end() - 1);
  return Result(MutateTree(t.tree, t.file, [&](RegKey& root, bool& changed) -> DWORD {
    // Tells two cases apart: the handle's own key is gone, or the key exists but has no such
    // sub-key.
    if (!Walk(root, t.path)) return ERROR_KEY_DELETED;
    RegKey* parent = Walk(root, parent_path);
    RegKey* victim = parent ? FindSub(*parent, full.back()) : nullptr;
    if (!victim) return ERROR_FILE_NOT_FOUND;
    // Only a key without sub-keys can be deleted here; its values go with it. RegDeleteTree
    // removes whole branches.
    if (!victim->subkeys.empty()) return ERROR_ACCESS_DENIED;
    // Turns the pointer back into an index for erase. Removing an element keeps the others sorted.
    parent->subkeys.erase(parent->subkeys.begin() + (victim - parent->subkeys.data()));
    changed = true;
    return ERROR_SUCCESS;
  }));
}

namespace {

// The sub-key path of hKey that a call names, from the root of its tree.
DWORD FullPath(HKEY hKey, LPCSTR lpSubKey, OpenKey& t, std::vector<std::string>& full) {
  // Joins the path of the handle with the parts of lpSubKey without checking that the keys exist.
  // The caller's spelling is kept and becomes the name of any key created from the path.
  DWORD err = Target(hKey, t);
  if (err != ERROR_SUCCESS) return err;
  std::vector<std::string> rel;
  if (!SplitPath(lpSubKey, rel)) return ERROR_INVALID_PARAMETER;
  full = t.path;
  full.insert(full.end(), rel.begin(), rel.end());
  return ERROR_SUCCESS;
}

// True for a root and for the first-level Software key of the user and machine trees.
// Software\Demo has two parts and is not protected.
bool Protected(const OpenKey& t, const std::vector<std::string>& full) {
  return full.empty() || (full.size() == 1 && EqualsNoCase(full[0], "Software") &&
                          (t.tree == kCurrentUser || t.tree == kLocalMachine));
}

// A tree given by a caller: names valid, siblings sorted and distinct.
bool NormaliseTree(RegKey& key, int depth) {
  if (depth > 512) return false;
  // Sorting puts names that match without case next to each other, so comparing neighbours finds
  // each duplicate, and FindSub gets the order it needs.
  std::sort(key.subkeys.begin(), key.subkeys.end(),
            [](const RegKey& a, const RegKey& b) { return CompareNoCase(a.name, b.name) < 0; });
  for (std::size_t i = 0; i < key.subkeys.size(); ++i) {
    const std::string& n = key.subkeys[i].name;
    // The same name rules as in ParseKey. A name that broke them would be written without
    // complaint, and the whole file would then be refused at the next load.
    if (n.empty() || n.size() > kRegMaxKeyNameLength || n.find('\\') != std::string::npos)
      return false;
    if (i > 0 && CompareNoCase(key.subkeys[i - 1].name, n) == 0) return false;
    if (!NormaliseTree(key.subkeys[i], depth + 1)) return false;
  }
  return true;
}

}  // namespace

LSTATUS RegDeleteTree(HKEY hKey, LPCSTR lpSubKey) {
  std::lock_guard<std::mutex> lock(S().mutex);
  OpenKey t;
  std::vector<std::string> full;
  DWORD err = FullPath(hKey, lpSubKey, t, full);
  if (err != ERROR_SUCCESS) return Result(err);
  // A null or empty sub-key switches to emptying the key of the handle. The key itself stays, so
  // the protection test is left out in that case.
  const bool below = !lpSubKey || !*lpSubKey;
  if (!below && Protected(t, full)) return Result(ERROR_ACCESS_DENIED);
  return Result(MutateTree(t.tree, t.file, [&](RegKey& root, bool& changed) -> DWORD {
    if (!Walk(root, t.path)) return ERROR_KEY_DELETED;
    if (below) {
      // No sub-key named: everything below the key goes, the key stays.
      RegKey* key = Walk(root, full);
      // Emptying a key that is empty already counts as no change and writes nothing.
      changed = !key->subkeys.empty() || !key->values.empty();
      key->subkeys.clear();
      key->values.clear();
      return ERROR_SUCCESS;
    }
    std::vector<std::string> parent_path(full.begin(), full.end() - 1);
    RegKey* parent = Walk(root, parent_path);
    RegKey* victim = parent ? FindSub(*parent, full.back()) : nullptr;
    if (!victim) return ERROR_FILE_NOT_FOUND;
    // Erasing the one element takes its whole branch along, with no test for sub-keys.
    parent->subkeys.erase(parent->subkeys.begin() + (victim - parent->subkeys.data()));
    changed = true;
    return ERROR_SUCCESS;
  }));
}

namespace pm::platform {

LSTATUS RegReplaceTree(HKEY hKey, LPCSTR lpSubKey, const RegKey& tree) {
  std::lock_guard<std::mutex> lock(S().mutex);
  OpenKey t;
  std::vector<std::string> full;
  DWORD err = FullPath(hKey, lpSubKey, t, full);
  if (err != ERROR_SUCCESS) return Result(err);
  // Both rights are needed, so the result is compared with the full mask; a test for non-zero
  // would accept either one alone.
  if ((t.access & (KEY_CREATE_SUB_KEY | KEY_SET_VALUE)) != (KEY_CREATE_SUB_KEY | KEY_SET_VALUE))
    return Result(ERROR_ACCESS_DENIED);
  if (Protected(t, full)) return Result(ERROR_ACCESS_DENIED);
  // The copy can be sorted without touching the caller's tree. The name of its top key is not
  // used: the target is named by the path.
  RegKey given = tree;
  if (!NormaliseTree(given, 0)) return Result(ERROR_INVALID_PARAMETER);
  return Result(MutateTree(t.tree, t.file, [&](RegKey& root, bool& changed) -> DWORD {
    if (!Walk(root, t.path)) return ERROR_KEY_DELETED;
    RegKey* key = &root;
    // Creates whatever is missing along the path. Each insertion happens inside the key reached
    // last, so that key does not move.
    for (const std::string& name : full) key = &InsertSub(*key, name);
    // The old values and sub-keys are replaced as a whole, not merged with the new ones.
    key->values = given.values;
    key->subkeys = given.subkeys;
    changed = true;
    return ERROR_SUCCESS;
  }));
}

}  // namespace pm::platform

LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD,
                     LPSTR lpClass, LPDWORD lpcchClass, FILETIME* lpftLastWriteTime) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (!lpName || !lpcchName) return Result(ERROR_INVALID_PARAMETER);
  OpenKey t;
  CachedTree tree;
  const RegKey* key = nullptr;
  DWORD err = ReadOpenKey(hKey, KEY_ENUMERATE_SUB_KEYS, t, tree, key);
  if (err != ERROR_SUCCESS) return Result(err);
  // Running past the end is how an enumeration finishes. Indexes follow the sorted order of the
  // names, so a key added or deleted between two calls can shift the ones after it.
  if (dwIndex >= key->subkeys.size()) return Result(ERROR_NO_MORE_ITEMS);
  const std::string& name = key->subkeys[dwIndex].name;
  // The size passed in must include room for the zero, the size given back does not count it: a
  // name of 3 letters needs at least 4 and answers 3.
  if (name.size() + 1 > *lpcchName) return Result(ERROR_MORE_DATA);
  CopyName(name, lpName);
  *lpcchName = static_cast<DWORD>(name.size());
  // Keys have no class here, so an empty text is given.
  if (lpClass && lpcchClass) {
    if (*lpcchClass < 1) return Result(ERROR_MORE_DATA);
    lpClass[0] = '\0';
  }
  if (lpcchClass) *lpcchClass = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FileTimeOf(tree);
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  // The caller gave the size by value, so the length written back lands in this local copy and is
  // dropped.
  DWORD size = cchName;
  return RegEnumKeyEx(hKey, dwIndex, lpName, &size, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData))
    return Result(ERROR_INVALID_PARAMETER);
  OpenKey t;
  CachedTree tree;
  const RegKey* key = nullptr;
  DWORD err = ReadOpenKey(hKey, KEY_QUERY_VALUE, t, tree, key);
  if (err != ERROR_SUCCESS) return Result(err);
  // Values are numbered in stored order, the oldest first, and not by name.
  if (dwIndex >= key->values.size()) return Result(ERROR_NO_MORE_ITEMS);
  const RegValue& v = key->values[dwIndex];
  // The needed length is not written back in this case; RegQueryInfoKey gives the longest name of
  // the key.
  if (v.name.size() + 1 > *lpcchValueName) return Result(ERROR_MORE_DATA);
  CopyName(v.name, lpValueName);
  *lpcchValueName = static_cast<DWORD>(v.name.size());
  if (lpType) *lpType = v.type;
  DWORD size = static_cast<DWORD>(v.data.size());
  if (lpData) {
    if (*lpcbData < size) {
      *lpcbData = size;
      return Result(ERROR_MORE_DATA);
    }
    std::memcpy(lpData, v.data.data(), size);
  }
  if (lpcbData) *lpcbData = size;
  return ERROR_SUCCESS;
}

LSTATUS RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                        LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                        LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                        LPDWORD lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime) {
  std::lock_guard<std::mutex> lock(S().mutex);
  OpenKey t;
  CachedTree tree;
  const RegKey* key = nullptr;
  DWORD err = ReadOpenKey(hKey, KEY_QUERY_VALUE, t, tree, key);
  if (err != ERROR_SUCCESS) return Result(err);
  if (lpClass && lpcchClass) {
    if (*lpcchClass < 1) return Result(ERROR_MORE_DATA);
    lpClass[0] = '\0';
  }
  if (lpcchClass) *lpcchClass = 0;
  // Name lengths leave out the terminating zero: with "Settings" as the longest sub-key the answer
  // is 8 and a buffer needs 9. A key without entries answers 0.
  DWORD max_sub = 0, max_name = 0, max_data = 0;
  for (const RegKey& k : key->subkeys) max_sub = std::max<DWORD>(max_sub, k.name.size());
  for (const RegValue& v : key->values) {
    max_name = std::max<DWORD>(max_name, v.name.size());
    max_data = std::max<DWORD>(max_data, v.data.size());
  }
  if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key->subkeys.size());
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = max_sub;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = static_cast<DWORD>(key->values.size());
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = max_name;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = max_data;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FileTimeOf(tree);
  return ERROR_SUCCESS;
}

// ---- the application profile ---------------------------------------------------------------

namespace pm::platform {

// The INI name is built from application_ because the argument has been moved from by then, so
// application_ must be declared before profile_ in the class. "Demo" gives "Demo.INI".
AppProfile::AppProfile(std::string application_name)
    : application_(std::move(application_name)), profile_(application_ + ".INI") {}

// A non-empty company sends all reads and writes to the registry, an empty one to the INI file.
// Values already stored are not carried over.
void AppProfile::SetRegistryKey(std::string company) { company_ = std::move(company); }
void AppProfile::SetProfileName(std::string ini_file) { profile_ = std::move(ini_file); }

HKEY AppProfile::GetAppRegistryKey() const {
  // The caller must close the handle it gets. Missing company and application keys are created,
  // even when the caller only wants to read.
  if (company_.empty()) return nullptr;
  HKEY software = nullptr, company = nullptr, app = nullptr;
  DWORD disposition = 0;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_WRITE | KEY_READ, &software) ==
      ERROR_SUCCESS) {
    if (RegCreateKeyEx(software, company_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_WRITE | KEY_READ, nullptr, &company, &disposition) == ERROR_SUCCESS) {
      RegCreateKeyEx(company, application_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_WRITE | KEY_READ, nullptr, &app, &disposition);
    }
  }
  // The application handle stays usable after its parents are closed, since each handle has the
  // full path of its key.
  if (software) RegCloseKey(software);
  if (company) RegCloseKey(company);
  return app;
}

// The caller must close the result, which is null on failure. A section that does not exist yet is
// created by this call, also on behalf of a reader.
HKEY AppProfile::GetSectionKey(LPCSTR section) const {
  if (!section) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  HKEY key = nullptr;
  DWORD disposition = 0;
  RegCreateKeyEx(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                 &key, &disposition);
  RegCloseKey(app);
  return key;
}

UINT AppProfile::GetProfileInt(LPCSTR section, LPCSTR entry, int default_value) const {
  if (!section || !entry) return static_cast<UINT>(default_value);
  if (company_.empty())
    return GetPrivateProfileInt(section, entry, default_value, profile_.c_str());
  HKEY key = GetSectionKey(section);
  if (!key) return static_cast<UINT>(default_value);
  DWORD value = 0, type = 0, size = sizeof value;
  LSTATUS err =
      RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  // Anything that is not exactly four bytes counts as missing: a shorter value fails the size
  // test, and a longer one has already failed with ERROR_MORE_DATA.
  return err == ERROR_SUCCESS && size == sizeof value ? value : static_cast<UINT>(default_value);
}

std::string AppProfile::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR default_value) const {
  std::string fallback = default_value ? default_value : "";
  if (!section || !entry) return fallback;
  if (company_.empty()) {
    // Limits a text read from the INI file to 4095 characters plus the zero.
    std::vector<char> buf(4096);
    DWORD n = GetPrivateProfileString(section, entry, default_value ? default_value : "",
                                      buf.data(), static_cast<DWORD>(buf.size()), profile_.c_str());
    return std::string(buf.data(), n);
  }
  HKEY key = GetSectionKey(section);
  if (!key) return fallback;
  DWORD type = 0, size = 0;
  // The first call asks only for the size, the second fetches the bytes. If the value grows in
  // between, the second call fails and the fallback is returned.
  LSTATUS err = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size);
  std::string text;
  if (err == ERROR_SUCCESS) {
    // One extra zero byte ends a text that was stored without its own terminator. The assign below
    // stops at the first zero.
    std::vector<BYTE> buf(size + 1, 0);
    err = RegQueryValueEx(key, entry, nullptr, &type, buf.data(), &size);
    if (err == ERROR_SUCCESS) text.assign(reinterpret_cast<const char*>(buf.data()));
  }
  RegCloseKey(key);
  return err == ERROR_SUCCESS ? text : fallback;
}

BOOL AppProfile::GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>& data) const {
  data.clear();
  if (!section || !entry) return FALSE;
  if (company_.empty()) {
    // INI form: two letters per byte, 'A' plus the low and then the high nibble.
    std::string text = GetProfileString(section, entry, "");
    // A missing entry and an empty one look alike here, and both answer FALSE.
    if (text.empty() || text.size() % 2 != 0) return FALSE;
    for (std::size_t i = 0; i < text.size(); i += 2) {
      // For "KB" the low nibble is 'K' - 'A' = 10 and the high one 'B' - 'A' = 1, which makes the
      // byte 0x1A.
      int lo = text[i] - 'A', hi = text[i + 1] - 'A';
      if (lo < 0 || lo > 15 || hi < 0 || hi > 15) {
        // Bytes decoded so far are dropped, so a failure never hands out part of the data.
        data.clear();
        return FALSE;
      }
      data.push_back(static_cast<BYTE>(lo | (hi << 4)));
    }
    return TRUE;
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  DWORD type = 0, size = 0;
  LSTATUS err = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size);
  if (err == ERROR_SUCCESS) {
    data.resize(size);
    err = RegQueryValueEx(key, entry, nullptr, &type, data.data(), &size);
    // Leaves the size actually read, or nothing after a failure.
    data.resize(err == ERROR_SUCCESS ? size : 0);
  }
  RegCloseKey(key);
  return err == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL AppProfile::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const {
  if (!section || !entry) return FALSE;
  if (company_.empty())
    return WritePrivateProfileString(section, entry, std::to_string(value).c_str(),
                                     profile_.c_str());
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  // Negative numbers keep their bit pattern: -2 becomes 0xFFFFFFFE, stored as FE FF FF FF. The INI
  // form holds the text "-2" instead.
  DWORD v = static_cast<DWORD>(value);
  BYTE bytes[4] = {BYTE(v & 0xFF), BYTE((v >> 8) & 0xFF), BYTE((v >> 16) & 0xFF), BYTE(v >> 24)};
  LSTATUS err = RegSetValueEx(key, entry, 0, REG_DWORD, bytes, sizeof bytes);
  RegCloseKey(key);
  return err == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL AppProfile::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const {
  if (!section) return FALSE;
  // Null entry and null value are passed on, as they mean "delete the section" and "delete the
  // key" there; the registry branch below follows the same meanings.
  if (company_.empty()) return WritePrivateProfileString(section, entry, value, profile_.c_str());
  LSTATUS err;
  if (!entry) {
    HKEY app = GetAppRegistryKey();
    if (!app) return FALSE;
    // Fails when the section is missing or has sub-keys of its own, as RegDeleteKey does not
    // remove branches.
    err = RegDeleteKey(app, section);
    RegCloseKey(app);
    return err == ERROR_SUCCESS ? TRUE : FALSE;
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  if (!value) {
    err = RegDeleteValue(key, entry);
  } else {
    // The length includes the terminating zero, so the stored text is complete for readers that
    // use the raw bytes.
    err = RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                        static_cast<DWORD>(std::strlen(value) + 1));
  }
  RegCloseKey(key);
  return err == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL AppProfile::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data,
                                    UINT bytes) const {
  // A null pointer is accepted only together with a length of 0.
  if (!section || !entry || (!data && bytes)) return FALSE;
  if (company_.empty()) {
    std::string text;
    for (UINT i = 0; i < bytes; ++i) {
      // The reverse of GetProfileBinary, low nibble first: the bytes 1A F0 become "KBAP".
      text.push_back(static_cast<char>('A' + (data[i] & 0x0F)));
      text.push_back(static_cast<char>('A' + ((data[i] >> 4) & 0x0F)));
    }
    return WritePrivateProfileString(section, entry, text.c_str(), profile_.c_str());
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  LSTATUS err = RegSetValueEx(key, entry, 0, REG_BINARY, data, bytes);
  RegCloseKey(key);
  return err == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace pm::platform
