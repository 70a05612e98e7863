#pragma once
// The registry: keys and typed values under the predefined roots, with the
// calls, sizes and error numbers of the Windows registry functions (ANSI,
// code page 1252 names). Registry functions answer their error number and
// leave the thread's last error alone, as on Windows.
//
// Storage: one file per root under $XDG_CONFIG_HOME/processmodeller/registry/
// ($HOME/.config when the variable is unset; read again on every call):
// current_user.pmreg, local_machine.pmreg, classes_root.pmreg, users.pmreg.
// Every change re-reads the file under an advisory lock (flock on
// <file>.lock), applies the change and replaces the file atomically, so
// processes that write at once lose nothing and readers always see a whole
// file. Parsed files are cached by file identity (device, inode, size,
// modification and change times).
//
// File format, version 1 (all integers little-endian, field by field):
//   header, 32 bytes: magic "PMREGSTR", u32 version (1), u32 flags (0),
//                     u64 body size, u32 CRC-32 of the body, u32 reserved (0)
//   body: the root key record
//   key record:   u32 name length, name bytes, u32 value count, value records,
//                 u32 sub-key count, key records (sorted by CompareNoCase)
//   value record: u32 name length, name bytes, u32 type, u32 data length, data
// Value data are the bytes the caller wrote (a REG_SZ keeps its zero when the
// caller passed it). Key and value names compare without case and keep the
// case they were created with.
//
// A file that is not a valid store (bad magic, version, size, checksum or
// record) reads as an empty tree and a warning is written to stderr; the
// first change then keeps the bad file as <file>.corrupt.N before the new
// file replaces it.
//
// Differences from Windows: HKEY_CLASSES_ROOT is a tree of its own (not a
// view of the machine and user classes); the class text, security and
// volatile options of a key are not kept; the last write time reported for
// every key is that of its store file. A handle names its key by path: after
// the key is deleted it answers ERROR_KEY_DELETED, but once a key of that path
// is created again the handle reaches the new key. Access rights asked for at
// open are checked (query, set, create sub-key, enumerate); nothing else is.
// As on the platform, the user and machine trees hold their Software key from
// the start and it cannot be deleted. RegDeleteKey refuses a key that has
// sub-keys with ERROR_ACCESS_DENIED, as on NT.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/winerror.h"
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

using LSTATUS = LONG;
using REGSAM = DWORD;

// Predefined roots (the sign-extended values of the platform).
inline const HKEY HKEY_CLASSES_ROOT =
    reinterpret_cast<HKEY>(static_cast<LONG_PTR>(LONG(0x80000000)));
inline const HKEY HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<LONG_PTR>(LONG(0x80000001)));
inline const HKEY HKEY_LOCAL_MACHINE =
    reinterpret_cast<HKEY>(static_cast<LONG_PTR>(LONG(0x80000002)));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(LONG(0x80000003)));

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
inline constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_OPTION_VOLATILE = 1;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Name limits of the platform, in characters without the terminating zero.
inline constexpr DWORD kRegMaxKeyNameLength = 255;
inline constexpr DWORD kRegMaxValueNameLength = 16383;

// lpSecurityAttributes is accepted and ignored (callers pass null).
PLATFORM_CORE_API LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions,
                                       REGSAM samDesired, PHKEY phkResult);
PLATFORM_CORE_API LSTATUS RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
PLATFORM_CORE_API LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                         DWORD dwOptions, REGSAM samDesired,
                                         const void* lpSecurityAttributes, PHKEY phkResult,
                                         LPDWORD lpdwDisposition);
PLATFORM_CORE_API LSTATUS RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
PLATFORM_CORE_API LSTATUS RegCloseKey(HKEY hKey);
PLATFORM_CORE_API LSTATUS RegFlushKey(HKEY hKey);

PLATFORM_CORE_API LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved,
                                          LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
PLATFORM_CORE_API LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                        const BYTE* lpData, DWORD cbData);
// The default (unnamed) value of a sub-key as text. A key without a default
// value answers an empty text, as the platform does.
PLATFORM_CORE_API LSTATUS RegQueryValue(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, LPLONG lpcbData);
PLATFORM_CORE_API LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName);
PLATFORM_CORE_API LSTATUS RegDeleteKey(HKEY hKey, LPCSTR lpSubKey);
// Deletes the sub-key with everything below it, in one change of the
// store; a null or empty sub-key deletes the values and keys below hKey.
PLATFORM_CORE_API LSTATUS RegDeleteTree(HKEY hKey, LPCSTR lpSubKey);

// Sub-keys enumerate in CompareNoCase order of their names, values in the
// order they were first set.
PLATFORM_CORE_API LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                                       LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                                       FILETIME* lpftLastWriteTime);
PLATFORM_CORE_API LSTATUS RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
PLATFORM_CORE_API LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName,
                                       LPDWORD lpcchValueName, LPDWORD lpReserved, LPDWORD lpType,
                                       LPBYTE lpData, LPDWORD lpcbData);
PLATFORM_CORE_API LSTATUS RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass,
                                          LPDWORD lpReserved, LPDWORD lpcSubKeys,
                                          LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                          LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                                          LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                          FILETIME* lpftLastWriteTime);

namespace pm::platform {

// The parsed form of one store file.
struct RegValue {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;
};
struct RegKey {
  std::string name;
  std::vector<RegValue> values;  // in the order first set
  std::vector<RegKey> subkeys;   // sorted by CompareNoCase, no two equal without case
};

// Parses a store file image. False (root untouched, *error says why) when the
// bytes are not a valid store; never reads outside the buffer.
PLATFORM_CORE_API bool ParseRegistryStore(std::string_view bytes, RegKey& root,
                                          std::string* error = nullptr);
PLATFORM_CORE_API std::string SerializeRegistryStore(const RegKey& root);

// The store file of a predefined root under the current XDG_CONFIG_HOME;
// empty for any other handle.
PLATFORM_CORE_API std::string RegistryStorePath(HKEY root);

// Replaces the sub-key (made when missing, with the keys on its path) by
// the given tree, in one change of the store: its values and keys become
// those of `tree` (whose own name is not used). When the change fails the
// stored tree is as it was. Needs create and set rights on hKey;
// ERROR_INVALID_PARAMETER for an empty or over-long name in the tree, one
// holding a backslash, or two siblings equal but for case.
PLATFORM_CORE_API LSTATUS RegReplaceTree(HKEY hKey, LPCSTR lpSubKey, const RegKey& tree);

// Closes every open key handle and forgets the cached trees (tests).
PLATFORM_CORE_API void ResetRegistry();

// File helpers shared by the registry and the INI files.
//
// An exclusive advisory lock (flock) on a lock file (created when missing) or
// on an existing folder, held for the object's life. ok() is false (and
// error() says why) when the lock could not be taken.
class PLATFORM_CORE_API StoreFileLock {
 public:
  explicit StoreFileLock(const std::string& lock_path, bool folder = false);
  ~StoreFileLock();
  StoreFileLock(const StoreFileLock&) = delete;
  StoreFileLock& operator=(const StoreFileLock&) = delete;
  bool ok() const { return fd_ >= 0; }
  DWORD error() const { return error_; }

 private:
  int fd_ = -1;
  DWORD error_ = ERROR_SUCCESS;
};

// Replaces the file at path with bytes: writes a temporary file beside it,
// syncs it, renames it over the old file and syncs the folder. The old file is
// untouched on failure. Answers ERROR_SUCCESS or the error number.
PLATFORM_CORE_API DWORD WriteStoreFile(const std::string& path, std::string_view bytes);

// Keeps a copy of a damaged file as <path>.corrupt.N (the first N free).
PLATFORM_CORE_API DWORD KeepCorruptCopy(const std::string& path);

// Identity of a file as the caches compare it. exists is false for a missing file.
struct StoreFileId {
  bool exists = false;
  std::uint64_t dev = 0, ino = 0, size = 0;
  std::int64_t mtime_ns = 0, ctime_ns = 0;
  bool operator==(const StoreFileId&) const = default;
};
// Reads the identity (and, when bytes is given, the contents) of a file;
// a missing file is ERROR_SUCCESS with exists false.
PLATFORM_CORE_API DWORD ReadStoreFile(const std::string& path, StoreFileId& id, std::string* bytes);

// Creates a folder and its missing parents (owner-only); failures show on use.
PLATFORM_CORE_API void MakeStoreFolders(const std::string& folder);

// Writes a warning about a store file to stderr.
PLATFORM_CORE_API void StoreWarning(const std::string& text);

// The profile of an application, as the class library's application object
// keeps it. With a registry key set (SetRegistryKey), section S, entry E lives
// under HKEY_CURRENT_USER\Software\<key>\<application>\S, value E; without
// one, in the INI file of ProfileName() (a bare name lives in the Windows
// folder, profile.h).
class PLATFORM_CORE_API AppProfile {
 public:
  // The profile file defaults to the application name with ".INI".
  explicit AppProfile(std::string application_name);

  void SetRegistryKey(std::string company);
  void SetProfileName(std::string ini_file);
  const std::string& RegistryKey() const { return company_; }
  const std::string& ApplicationName() const { return application_; }
  const std::string& ProfileName() const { return profile_; }

  // The application's key (created when missing, read and write access);
  // null without a registry key or when it cannot be made. The caller closes it.
  HKEY GetAppRegistryKey() const;
  // The section's key below it, created when missing; null on failure.
  HKEY GetSectionKey(LPCSTR section) const;

  // The stored number, or the default when the entry is missing or (in the
  // registry) its data are not four bytes long.
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int default_value) const;
  // The stored text (up to its first zero), or the default (null: empty).
  std::string GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR default_value = nullptr) const;
  // False when nothing is stored under the entry.
  BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>& data) const;

  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const;
  // A null entry deletes the whole section; a null value deletes the entry.
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const;
  BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) const;

 private:
  std::string company_;
  std::string application_;
  std::string profile_;
};

}  // namespace pm::platform
