/*
 * Checks a registry kept in files, with separate stores for the user and the machine tree, through
 * its key and value calls, its store parser and serializer, and AppProfile, which saves settings
 * on top of it. The tests write through handles, then read back by another spelling, from another
 * process or after ResetRegistry, which drops handles and cached trees so that the next call must
 * go to the file. The multi-process tests fork children through Spawn and collect them with Wait.
 * The damage test overwrites the store file directly, and the format tests work on bytes in
 * memory.
 */
#include "platform/core/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/profile.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"

namespace {
using namespace pm::platform;
namespace fs = std::filesystem;

// Every test starts without open handles or cached trees of an earlier test.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { ResetRegistry(); }
  // A failed ASSERT leaves a test before it closes its keys; this drops what it left open.
  void TearDown() override { ResetRegistry(); }

  // Opens the key or makes it together with the missing levels of path; the caller closes the
  // handle. Uses EXPECT because a fatal ASSERT needs a function returning void.
  static HKEY Create(HKEY root, const char* path) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS)
        << path;
    return key;
  }
  // The stored size counts the ending zero. A null name sets the key's default value. A failed
  // ASSERT here ends this helper only, and the calling test goes on.
  static void SetString(HKEY key, const char* name, const std::string& text) {
    ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
  }
  static std::string GetRaw(HKEY key, const char* name, DWORD* type = nullptr) {
    DWORD size = 0, t = 0;
    if (RegQueryValueEx(key, name, nullptr, &t, nullptr, &size) != ERROR_SUCCESS) return "<none>";
    std::string data(size, '\0');
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &t, reinterpret_cast<LPBYTE>(data.data()), &size),
              ERROR_SUCCESS);
    if (type) *type = t;
    return data;
  }
};

TEST_F(Registry, EveryValueTypeKeepsItsExactBytes) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  // The store must not add, drop or interpret bytes: a text may lack its zero, a list may hold an
  // empty text in the middle, and data may be empty. The empty name is the key's default value,
  // and one name has bytes above 127.
  const std::vector<Case> cases = {
      {"sz with zero", REG_SZ, std::string("abc\0", 4)},
      {"sz without zero", REG_SZ, "abc"},
      {"expand", REG_EXPAND_SZ, std::string("%HOME%\\x\0", 9)},
      {"multi", REG_MULTI_SZ, std::string("a\0\0b\0\0", 6)},
      {"dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
      {"binary", REG_BINARY, std::string("\0\xff\x80\x01", 4)},
      {"none", REG_NONE, std::string("\x01", 1)},
      {"empty", REG_BINARY, ""},
      {"", REG_SZ, std::string("default\0", 8)},
      {"1252 \xe9\xc0", REG_SZ, std::string("\xe9t\xe9\0", 4)},
  };
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test\\Types");
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                            static_cast<DWORD>(c.bytes.size())),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
  ResetRegistry();  // read back from the file, not the cache
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Test\\Types", 0, KEY_READ, &again),
            ERROR_SUCCESS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD type = 99;
    EXPECT_EQ(GetRaw(again, c.name, &type), c.bytes);
    EXPECT_EQ(type, c.type);
  }
  RegCloseKey(again);
}

TEST_F(Registry, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  // The user tree already has a Software key, so this path in lower case must go into it rather
  // than make a second one.
  HKEY a = Create(HKEY_CURRENT_USER, "software\\Halvane\\MixedCase");
  SetString(a, "ValueName", "one");
  SetString(a, "VALUENAME", "two");  // the same value
  RegCloseKey(a);

  HKEY sw = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE", 0, KEY_READ, &sw), ERROR_SUCCESS);
  char name[64];
  DWORD size = sizeof name;
  ASSERT_EQ(RegEnumKeyEx(sw, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Halvane");
  // The enumeration call overwrites size with the name's length, so it must be set back to the
  // buffer's size before the next call.
  size = sizeof name;
  EXPECT_EQ(RegEnumKeyEx(sw, 1, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS)
      << "\"Software\" and \"software\" must be one key";
  RegCloseKey(sw);

  HKEY b = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\HALVANE\\mixedcase", 0, KEY_READ, &b),
            ERROR_SUCCESS);
  EXPECT_EQ(GetRaw(b, "valuename"), std::string("two\0", 4));
  size = sizeof name;
  DWORD cb = 0;
  ASSERT_EQ(RegEnumValue(b, 0, name, &size, nullptr, nullptr, nullptr, &cb), ERROR_SUCCESS);
  EXPECT_STREQ(name, "ValueName");
  // The name's length leaves out its zero, while the data size counts it: ValueName is 9, and the
  // text two with its zero is 4.
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(cb, 4u);
  RegCloseKey(b);
}

TEST_F(Registry, QuerySizesAndMoreDataFollowThePlatform) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
  SetString(key, "text", "hello");  // 6 bytes with the zero

  DWORD type = 0, size = 0;
  // Without a data buffer the call reports type and size and succeeds, which GetRaw builds on.
  EXPECT_EQ(RegQueryValueEx(key, "text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, REG_SZ);

  char buf[16];
  std::memset(buf, 'x', sizeof buf);
  size = 5;
  type = 0;
  EXPECT_EQ(RegQueryValueEx(key, "text", nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u) << "ERROR_MORE_DATA must report the size needed";
  EXPECT_EQ(type, REG_SZ);

  size = 6;
  EXPECT_EQ(RegQueryValueEx(key, "text", nullptr, nullptr, reinterpret_cast<LPBYTE>(buf), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(buf[6], 'x') << "nothing written beyond the data";

  size = sizeof buf;
  EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, nullptr, reinterpret_cast<LPBYTE>(buf), &size),
            ERROR_FILE_NOT_FOUND);
  // A data buffer without a size pointer gives the call no limit to keep to, so it is refused.
  EXPECT_EQ(RegQueryValueEx(key, "text", nullptr, nullptr, reinterpret_cast<LPBYTE>(buf), nullptr),
            ERROR_INVALID_PARAMETER);
  HKEY none = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\NoSuchKey", 0, KEY_READ, &none),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x12345)), ERROR_INVALID_HANDLE);
  RegCloseKey(key);
}

// Sub-keys come sorted without regard to case, while values keep the order in which they were
// first written. Both are walked by index until ERROR_NO_MORE_ITEMS.
TEST_F(Registry, EnumerationOrderAndEnd) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Enum");
  for (const char* sub : {"delta", "Bravo", "alpha", "Charlie"}) RegCloseKey(Create(key, sub));
  SetString(key, "zeta", "1");
  SetString(key, "Alpha", "2");
  SetString(key, "mid", "3");
  SetString(key, "ZETA", "changed");  // an overwrite keeps its place

  std::vector<std::string> keys;
  char name[8];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    LSTATUS err = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (err == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(err, ERROR_SUCCESS);
    EXPECT_EQ(size, std::strlen(name));
    keys.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta"}));

  std::vector<std::string> values;
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    LSTATUS err = RegEnumValue(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (err == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(err, ERROR_SUCCESS);
    values.push_back(name);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"zeta", "Alpha", "mid"}));

  // A name buffer one short, and a data buffer too small.
  DWORD size = 7;  // "Charlie" needs 8 with its zero
  EXPECT_EQ(RegEnumKeyEx(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(RegEnumKey(key, 2, name, 8), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Charlie");
  BYTE data[4];
  DWORD cb = sizeof data, type = 0;
  size = sizeof name;
  EXPECT_EQ(RegEnumValue(key, 0, name, &size, nullptr, &type, data, &cb), ERROR_MORE_DATA);
  EXPECT_EQ(cb, 8u);  // "changed" and its zero

  DWORD subkeys = 0, max_sub = 0, nvalues = 0, max_name = 0, max_data = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, &max_sub, nullptr, &nvalues,
                            &max_name, &max_data, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 4u);
  // The longest names are counted without their zero, Charlie as 7 and Alpha as 5, but the longest
  // data with it, so changed makes 8.
  EXPECT_EQ(max_sub, 7u);
  EXPECT_EQ(nvalues, 3u);
  EXPECT_EQ(max_name, 5u);
  EXPECT_EQ(max_data, 8u);
  RegCloseKey(key);
}

TEST_F(Registry, DeleteKeyRefusesSubKeysAndOldHandlesSeeTheKeyGone) {
  HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Del");
  HKEY child = Create(parent, "Child\\Grandchild");
  // A key with sub-keys is not deleted by this call, so the tree has to go from the bottom up.
  EXPECT_EQ(RegDeleteKey(parent, "Child"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(parent, "child\\GRANDCHILD"), ERROR_SUCCESS);
  // The handle is still open though its key is gone, and a write through it must fail rather than
  // bring the key back.
  EXPECT_EQ(RegSetValueEx(child, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteKey(parent, "Child\\Grandchild"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(parent, "Child"), ERROR_SUCCESS);
  SetString(parent, "v", "1");
  EXPECT_EQ(RegDeleteValue(parent, "V"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(parent, "v"), ERROR_FILE_NOT_FOUND);
  // An empty path names the root key itself, which cannot be deleted.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(parent, "Child"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(child);
  RegCloseKey(parent);
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Del"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "software"), ERROR_ACCESS_DENIED)
      << "the Software key every user has stays";
}

TEST_F(Registry, AccessRightsOfTheHandleAreChecked) {
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Access"));
  HKEY ro = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Access", 0, KEY_READ, &ro), ERROR_SUCCESS);
  // KEY_READ covers reading and enumerating, but neither setting a value nor making a sub-key.
  EXPECT_EQ(RegSetValueEx(ro, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("a"), 2),
            ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(ro, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  RegCloseKey(ro);
  HKEY wo = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Access", 0, KEY_SET_VALUE, &wo),
            ERROR_SUCCESS);
  DWORD size = 0;
  // The value x was never stored, yet the answer is denied and not missing: the right is checked
  // before the lookup.
  EXPECT_EQ(RegQueryValueEx(wo, "x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(wo);
}

TEST_F(Registry, CreateReportsDispositionAndRegQueryValueReadsTheDefault) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\App Paths\\tool.exe", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  SetString(key, nullptr, "/opt/tool");
  RegCloseKey(key);
  // The same path in another case opens the first key, so the disposition changes from created to
  // opened.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "software\\app paths\\TOOL.EXE", 0, nullptr, 0,
                           KEY_READ, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);

  HKEY paths = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\App Paths", &paths), ERROR_SUCCESS);
  char buf[260];
  LONG cb = sizeof buf;
  ASSERT_EQ(RegQueryValue(paths, "tool.exe", buf, &cb), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "/opt/tool");
  EXPECT_EQ(cb, 10);
  cb = sizeof buf;
  ASSERT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE", buf, &cb), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "") << "a key without a default value reads as an empty text";
  EXPECT_EQ(cb, 1);
  RegCloseKey(paths);
  // The trees are separate files.
  EXPECT_FALSE(fs::exists(RegistryStorePath(HKEY_CURRENT_USER)));
  // The writes above went to the machine tree, so its file exists while the user tree has none.
  EXPECT_TRUE(fs::exists(RegistryStorePath(HKEY_LOCAL_MACHINE)));
}

TEST_F(Registry, StoreFollowsXdgConfigHomeOnEveryCall) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Moved");
  RegCloseKey(key);
  EXPECT_EQ(RegistryStorePath(HKEY_CURRENT_USER),
            (pm::test::TempDir() / "config/processmodeller/registry/current_user.pmreg").string());
  std::string other = (pm::test::TempDir() / "other").string();
  // The folder changes while the old tree may still be cached, and no reset follows. The next open
  // must look in the new folder, where Moved does not exist.
  setenv("XDG_CONFIG_HOME", other.c_str(), 1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Moved", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  // A fresh user tree still has its Software key.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

// Runs body in a child process and answers its exit status.
template <typename F>
pid_t Spawn(F body) {
  // The parent gets the child's pid at once, so several children can run side by side; Wait turns
  // the pid into an exit status. The child ends with _exit, which keeps it from going on with the
  // test runner's own code.
  pid_t pid = fork();
  if (pid == 0) {
    int rc = body();
    _exit(rc);
  }
  return pid;
}

// Answers -1 if waiting fails and 128 if the child did not exit normally, so that neither can pass
// for the 0 of success. The bodies return small numbers that tell which step failed.
int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST_F(Registry, ValueWrittenByAnotherProcessIsSeenThoughTheTreeWasCached) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Shared");
  SetString(key, "before", "x");
  ASSERT_EQ(GetRaw(key, "later"), "<none>");  // the tree is now cached here
  // The child works on its own copy of the parent's memory, so its write can reach the parent only
  // through the store file. The parent must notice that its cached tree is out of date.
  pid_t pid = Spawn([] {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_WRITE, &k) != ERROR_SUCCESS)
      return 1;
    return RegSetValueEx(k, "later", 0, REG_BINARY, reinterpret_cast<const BYTE*>("\x01\x02"), 2) ==
                   ERROR_SUCCESS
               ? 0
               : 2;
  });
  ASSERT_EQ(Wait(pid), 0);
  EXPECT_EQ(GetRaw(key, "later"), "\x01\x02");
  EXPECT_EQ(GetRaw(key, "before"), std::string("x\0", 2));
  RegCloseKey(key);
}

TEST_F(Registry, ProcessesWritingAtOnceLoseNoValue) {
  constexpr int kProcesses = 4;
  constexpr int kWrites = 40;
  // Made before the forks, since the children open this key but do not create it.
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Race"));
  std::vector<pid_t> pids;
  for (int p = 0; p < kProcesses; ++p) {
    pids.push_back(Spawn([p] {
      HKEY k = nullptr;
      if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Race", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
        return 1;
      for (int i = 0; i < kWrites; ++i) {
        std::string name = "p" + std::to_string(p) + "v" + std::to_string(i);
        // The number tells both writer and round: process 2, write 7 stores 2007. With 40 writes
        // each, no two values are equal.
        DWORD v = static_cast<DWORD>(p * 1000 + i);
        if (RegSetValueEx(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) !=
            ERROR_SUCCESS)
          return 2;
        // Keys too, in the same file.
        HKEY sub = nullptr;
        if (RegCreateKey(k, ("k" + name).c_str(), &sub) != ERROR_SUCCESS) return 3;
        RegCloseKey(sub);
      }
      return 0;
    }));
  }
  for (pid_t pid : pids) EXPECT_EQ(Wait(pid), 0);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Race", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD values = 0, subkeys = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  // 4 processes with 40 writes each make 160 values and as many sub-keys; a write based on an
  // outdated tree would leave fewer.
  EXPECT_EQ(values, static_cast<DWORD>(kProcesses * kWrites));
  EXPECT_EQ(subkeys, static_cast<DWORD>(kProcesses * kWrites));
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 0; i < kWrites; ++i) {
      std::string name = "p" + std::to_string(p) + "v" + std::to_string(i);
      DWORD v = 0, size = 4;
      ASSERT_EQ(
          RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<LPBYTE>(&v), &size),
          ERROR_SUCCESS)
          << name;
      EXPECT_EQ(v, static_cast<DWORD>(p * 1000 + i));
    }
  }
  RegCloseKey(key);
  // No temporary file is left behind.
  std::vector<std::string> files;
  for (const auto& e :
       fs::directory_iterator(fs::path(RegistryStorePath(HKEY_CURRENT_USER)).parent_path()))
    files.push_back(e.path().filename().string());
  // A folder is listed in no fixed order, hence the sort. The lock file is expected to stay beside
  // the store.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"current_user.pmreg", "current_user.pmreg.lock"}));
}

// A valid store file of the user tree holding Software\Kept with one value.
std::string WriteValidStore() {
  HKEY key = nullptr;
  RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Kept", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                 nullptr);
  RegSetValueEx(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("kept"), 5);
  RegCloseKey(key);
  ResetRegistry();
  return pm::test::ReadFile(RegistryStorePath(HKEY_CURRENT_USER));
}

TEST_F(Registry, DamagedStoreReadsEmptyAndIsKeptBeforeTheNextWrite) {
  const std::string valid = WriteValidStore();
  ASSERT_GT(valid.size(), 40u);
  struct Damage {
    const char* name;
    std::string bytes;
  };
  std::string flipped = valid;
  // One bit changes and the length stays, so the damage cannot be seen from the file's size.
  flipped[valid.size() - 3] ^= 0x20;
  std::string bad_version = valid;
  bad_version[8] = 9;
  const std::vector<Damage> damages = {
      {"truncated", valid.substr(0, valid.size() - 5)},
      {"header only", valid.substr(0, 20)},
      {"byte flipped", flipped},
      {"unknown version", bad_version},
      {"not a store", "[Software]\nv=kept\n"},
      {"empty file", ""},
  };
  const std::string path = RegistryStorePath(HKEY_CURRENT_USER);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    ResetRegistry();
    // Clears the copy kept in the last round, so that the check below finds the one made in this
    // round under the same number.
    fs::remove(path + ".corrupt.1");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(d.bytes.data(), static_cast<std::streamsize>(d.bytes.size()));
    }
    HKEY key = nullptr;
    // A damaged store acts like a fresh one: Kept is missing, but Software can be opened.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Kept", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(pm::test::ReadFile(path), d.bytes) << "reading never rewrites the file";
    // The first write after the damage puts the old bytes aside under .corrupt.1 before a new
    // store takes their place.
    ASSERT_EQ(RegSetValueEx(key, "new", 0, REG_SZ, reinterpret_cast<const BYTE*>("n"), 2),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(pm::test::ReadFile(path + ".corrupt.1"), d.bytes);
    RegKey root;
    EXPECT_TRUE(ParseRegistryStore(pm::test::ReadFile(path), root));
  }
}

// The file format is fixed: a store written by hand to the documented layout
// (with its CRC-32 from another implementation) reads, and writes back the same.
TEST_F(Registry, HandWrittenStoreOfTheDocumentedFormatReadsAndWritesBack) {
  // The bytes contain zeros, so their length is passed explicitly; without it the string would end
  // at the first zero.
  const std::string bytes(
      "\x50\x4d\x52\x45\x47\x53\x54\x52\x01\x00\x00\x00\x00\x00\x00\x00"
      "\x72\x00\x00\x00\x00\x00\x00\x00\x9d\xdc\x46\x79\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x08\x00\x00\x00"
      "\x53\x6f\x66\x74\x77\x61\x72\x65\x02\x00\x00\x00\x01\x00\x00\x00"
      "\x76\x04\x00\x00\x00\x04\x00\x00\x00\x2a\x00\x00\x00\x24\x00\x00"
      "\x00\x4c\x6f\x6e\x67\x20\x65\x6e\x6f\x75\x67\x68\x20\x74\x6f\x20"
      "\x66\x69\x6c\x6c\x20\x65\x69\x67\x68\x74\x2d\x62\x79\x74\x65\x20"
      "\x73\x74\x65\x70\x73\x01\x00\x00\x00\x11\x00\x00\x00\x30\x31\x32"
      "\x33\x34\x35\x36\x37\x38\x39\x61\x62\x63\x64\x65\x66\x00\x00\x00"
      "\x00\x00",
      146);
  RegKey root;
  std::string error;
  ASSERT_TRUE(ParseRegistryStore(bytes, root, &error)) << error;
  ASSERT_EQ(root.subkeys.size(), 1u);
  EXPECT_EQ(root.subkeys[0].name, "Software");
  ASSERT_EQ(root.subkeys[0].values.size(), 2u);
  EXPECT_EQ(root.subkeys[0].values[1].data, std::string("0123456789abcdef\0", 17));
  // Comparing with fixed bytes pins both reader and writer: a format change made in the two alike
  // would pass a round trip but fail here.
  EXPECT_EQ(SerializeRegistryStore(root), bytes);
  std::string patched = bytes;
  patched[60] ^= 1;  // one bit of a value name
  EXPECT_FALSE(ParseRegistryStore(patched, root, &error));
  EXPECT_EQ(error, "checksum mismatch");
}

TEST_F(Registry, StoreParserRejectsEveryTruncationOfAValidFile) {
  RegKey root;
  // A and c stand in the order without case that the parser demands, and between them they cover a
  // sub-key, a default value and an empty key.
  root.subkeys.push_back(RegKey{"A", {RegValue{"x", REG_DWORD, "1234"}}, {RegKey{"B", {}, {}}}});
  root.subkeys.push_back(RegKey{"c", {RegValue{"", REG_SZ, std::string("t\0", 2)}}, {}});
  const std::string bytes = SerializeRegistryStore(root);
  RegKey back;
  ASSERT_TRUE(ParseRegistryStore(bytes, back));
  EXPECT_EQ(SerializeRegistryStore(back), bytes);
  // Tries each length from 0 to one byte short of the full file. The error text is new in each
  // round, so an old message cannot hide a missing one.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    RegKey out;
    std::string error;
    EXPECT_FALSE(ParseRegistryStore(std::string_view(bytes).substr(0, n), out, &error)) << n;
    EXPECT_FALSE(error.empty());
  }
  // Sub-keys out of order or equal without case are damage, not a second key.
  RegKey dup;
  // The serializer writes the two names as they are, so it falls to the parser to refuse them.
  dup.subkeys = {RegKey{"Same", {}, {}}, RegKey{"SAME", {}, {}}};
  RegKey out;
  EXPECT_FALSE(ParseRegistryStore(SerializeRegistryStore(dup), out));
}

// Sections become keys below Software, the registry key and the application name, so Ardel lies in
// Software\Halvane\NVZQr7\Norvex Quorba\Ardel. Entries become values there, numbers as REG_DWORD
// and texts as REG_SZ.
TEST_F(Registry, AppProfileKeepsSectionsAsKeysUnderTheApplicationKey) {
  AppProfile app("Norvex Quorba");
  app.SetRegistryKey("Halvane\\NVZQr7");
  EXPECT_EQ(app.GetProfileInt("Ardel", "statusbar", 7), 7u);
  EXPECT_EQ(app.GetProfileString("Ardel", "title", "none"), "none");
  ASSERT_TRUE(app.WriteProfileInt("Ardel", "statusbar", -3));
  ASSERT_TRUE(app.WriteProfileString("Ardel", "title", "Model"));
  const BYTE blob[3] = {0, 0xFF, 7};
  ASSERT_TRUE(app.WriteProfileBinary("Bars", "layout", blob, 3));
  // The number -3 is stored as four bytes and comes back unsigned, as 4294967293.
  EXPECT_EQ(app.GetProfileInt("ARDEL", "StatusBar", 7), static_cast<UINT>(-3));
  EXPECT_EQ(app.GetProfileString("Ardel", "Title"), "Model");
  std::vector<BYTE> data;
  ASSERT_TRUE(app.GetProfileBinary("Bars", "layout", data));
  EXPECT_EQ(data, (std::vector<BYTE>{0, 0xFF, 7}));
  // A text is not a number: its data are not four bytes.
  EXPECT_EQ(app.GetProfileInt("Ardel", "title", 5), 5u);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Halvane\\NVZQr7\\Norvex Quorba\\Ardel", 0,
                         KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(GetRaw(key, "title", &type), std::string("Model\0", 6));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(GetRaw(key, "statusbar", &type), std::string("\xfd\xff\xff\xff", 4));
  EXPECT_EQ(type, REG_DWORD);
  RegCloseKey(key);

  // A null text deletes the entry; a null entry name, further down, deletes the whole section key.
  ASSERT_TRUE(app.WriteProfileString("Ardel", "title", nullptr));
  EXPECT_EQ(app.GetProfileString("Ardel", "title", "gone"), "gone");
  ASSERT_TRUE(app.WriteProfileString("Ardel", nullptr, nullptr));
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Halvane\\NVZQr7\\Norvex Quorba\\Ardel", 0,
                         KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
}

// Without a call to SetRegistryKey the same methods go to the INI file named here, and the user
// tree's store is not even created.
TEST_F(Registry, AppProfileWithoutRegistryKeyUsesItsIniFile) {
  AppProfile app("fileupgrade");
  app.SetProfileName("MODELSTUDIO.INI");
  ASSERT_TRUE(app.WriteProfileInt("Ardel", "skoffy", 22));
  ASSERT_TRUE(app.WriteProfileString("Ardel", "openpath", "/models"));
  const BYTE blob[2] = {0x12, 0xAB};
  ASSERT_TRUE(app.WriteProfileBinary("Ardel", "blob", blob, 2));
  EXPECT_EQ(app.GetProfileInt("ardel", "SKOFFY", 0), 22u);
  EXPECT_EQ(app.GetProfileString("Ardel", "openpath"), "/models");
  std::vector<BYTE> data;
  ASSERT_TRUE(app.GetProfileBinary("Ardel", "blob", data));
  EXPECT_EQ(data, (std::vector<BYTE>{0x12, 0xAB}));
  // Each byte of the blob becomes two letters counted from A, low half first: 0x12 gives 2 and 1,
  // so CB, and 0xAB gives 11 and 10, so LK. Numbers are stored as decimal text.
  EXPECT_EQ(pm::test::ReadFile(WindowsFolder() + "/MODELSTUDIO.INI"),
            "[Ardel]\r\nskoffy=22\r\nopenpath=/models\r\nblob=CBLK\r\n");
  EXPECT_FALSE(fs::exists(RegistryStorePath(HKEY_CURRENT_USER)));
}

TEST_F(Registry, DeleteTreeTakesEverythingBelowInOneChange) {
  HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Tree");
  RegCloseKey(Create(parent, "A\\B\\C"));
  SetString(parent, "kept", "1");
  // Unlike RegDeleteKey, this call takes a key that still has sub-keys, here B and C below A.
  EXPECT_EQ(RegDeleteTree(parent, "a"), ERROR_SUCCESS);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(parent, "A", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTree(parent, "A"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetRaw(parent, "kept"), std::string("1\0", 2));
  RegCloseKey(Create(parent, "X\\Y"));
  // A null name empties the parent, values included, but keeps the parent itself, so its handle
  // can still be queried.
  EXPECT_EQ(RegDeleteTree(parent, nullptr), ERROR_SUCCESS) << "below the key only";
  EXPECT_EQ(GetRaw(parent, "kept"), "<none>");
  DWORD subkeys = 7;
  ASSERT_EQ(RegQueryInfoKey(parent, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software"), ERROR_ACCESS_DENIED);
  RegCloseKey(parent);
}

TEST_F(Registry, ReplaceTreeSwapsTheWholeSubtreeOrLeavesTheOldOne) {
  HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Menus");
  HKEY old = Create(parent, "Add-Ins\\Old item");
  SetString(old, "ProgID", "old.thing");
  RegCloseKey(old);
  // The root of the new tree has no name of its own; the key is named by the path given to
  // RegReplaceTree.
  RegKey tree;
  tree.values.push_back({"ProgID", REG_SZ, std::string("\0", 1)});
  RegKey item{"Tools", {{"Menu Identifier", REG_DWORD, std::string("\1\0\0\0", 4)}}, {}};
  item.subkeys.push_back(RegKey{"Run", {{"ProgID", REG_SZ, std::string("run\0", 4)}}, {}});
  tree.subkeys.push_back(item);
  ASSERT_EQ(RegReplaceTree(parent, "Add-Ins", tree), ERROR_SUCCESS);
  HKEY probe = nullptr;
  // Old item is not in the new tree, so it must be gone: the call replaces and does not merge.
  EXPECT_EQ(RegOpenKeyEx(parent, "Add-Ins\\Old item", 0, KEY_READ, &probe), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyEx(parent, "Add-Ins\\Tools\\Run", 0, KEY_READ, &probe), ERROR_SUCCESS);
  EXPECT_EQ(GetRaw(probe, "ProgID"), std::string("run\0", 4));
  RegCloseKey(probe);

  // A bad tree, or a handle without the rights, changes nothing.
  struct Case {
    const char* what;
    RegKey tree;
    REGSAM access;
    DWORD result;
  };
  // A backslash separates levels in a path, so a name holding one could not be reached as a single
  // key.
  RegKey slash;
  slash.subkeys.push_back(RegKey{"a\\b", {}, {}});
  RegKey twins;
  twins.subkeys = {RegKey{"Tools", {}, {}}, RegKey{"TOOLS", {}, {}}};
  // The read-only case uses a valid empty tree, so the missing right is the reason for its
  // refusal; if it went through, Add-Ins would lose its sub-keys.
  for (const Case& c : {Case{"backslash", slash, KEY_ALL_ACCESS, ERROR_INVALID_PARAMETER},
                        Case{"twins", twins, KEY_ALL_ACCESS, ERROR_INVALID_PARAMETER},
                        Case{"read only", RegKey{}, KEY_READ, ERROR_ACCESS_DENIED}}) {
    SCOPED_TRACE(c.what);
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Menus", 0, c.access, &h), ERROR_SUCCESS);
    EXPECT_EQ(RegReplaceTree(h, "Add-Ins", c.tree), c.result);
    RegCloseKey(h);
    // Looks through parent, which has full rights, to see that the tree put in before the refused
    // call is still there.
    ASSERT_EQ(RegOpenKeyEx(parent, "Add-Ins\\Tools\\Run", 0, KEY_READ, &probe), ERROR_SUCCESS);
    RegCloseKey(probe);
  }
  RegCloseKey(parent);
}

}  // namespace
