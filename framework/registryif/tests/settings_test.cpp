/*
 * Exercises the product identity, the settings classes that depend on it, the ini file wrapper and
 * the folder walk, using the registry, real files and, for error codes, a substitute search host.
 * The identity is the shared state: with none registered the registry-backed classes come up
 * empty, so tests that need one call Identity() before building them. Values are stored first and
 * then read through a newly built object. A folder walk moves with ++iter, and its state, end flag
 * and status are checked together once it stops.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/registryif/mil_settings.h"
#include "framework/registryif/tests/registryif_test_util.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

namespace {

using namespace std::string_literals;
using registryif_test::RegistryIfTest;

TEST_F(RegistryIfTest, TheFirstIdentityStaysRegisteredUntilTerminate) {
  // Relies on no identity being left over from an earlier test in the same process.
  EXPECT_EQ(MILProductIdent::GetProductIdent(), nullptr);
  MILProductIdent* first = MILProductIdent::Initialize("Halvane", "Modeller", "4.1", "77");
  // While an identity is registered, Initialize ignores its arguments and returns the existing
  // object. Changing the identity takes a Terminate first.
  MILProductIdent* second = MILProductIdent::Initialize("Other", "Thing", "9", "1");
  EXPECT_EQ(second, first);
  EXPECT_EQ(MILProductIdent::GetProductIdent(), first);
  EXPECT_STREQ(first->GetCompanyName().data(), "Halvane");
  EXPECT_STREQ(first->GetProductName().data(), "Modeller");
  EXPECT_STREQ(first->GetVersionName().data(), "4.1");
  EXPECT_STREQ(first->GetFileFormatVersion().data(), "77");
  // The id string joins company, product and version with backslashes; the file format version
  // "77" is not part of it.
  EXPECT_STREQ(first->GetProductIdString().data(), "Halvane\\Modeller\\4.1");
  MILProductIdent::Terminate();
  EXPECT_EQ(MILProductIdent::GetProductIdent(), nullptr);
  EXPECT_STREQ(MILProductIdent::Initialize("Other", "Thing", "9", "1")->GetProductIdString().data(),
               "Other\\Thing\\9");
}

TEST_F(RegistryIfTest, WithoutIdentityConnectionIsEmptyAndReportBrowserFails) {
  MILDBConnection connection;
  EXPECT_STREQ(connection.m_xUser.data(), "");
  EXPECT_STREQ(connection.m_xDatabase.data(), "");
  EXPECT_STREQ(connection.m_xServer.data(), "");
  connection.m_xUser = "u";
  connection.SaveValues();  // nowhere to go: nothing happens
  MILReportBrowser browser(nullptr);
  EXPECT_FALSE(browser.GetStatus());
  // A failed browser is not at its end: failure and end are separate answers, so a caller has to
  // check the status as well.
  EXPECT_FALSE(browser.IsAtEnd());
  EXPECT_STREQ(browser.GetFullPath().data(), "");
}

TEST_F(RegistryIfTest, SavedConnectionValuesAreReadByTheNextConnection) {
  Identity();
  {
    // This connection has its own block, so it is gone before the values are read back and "again"
    // can only have them from what SaveValues stored.
    MILDBConnection connection;
    EXPECT_STREQ(connection.m_xUser.data(), "");
    connection.m_xUser = "modeller";
    connection.m_xDatabase = "repo";
    connection.m_xServer = "db.example";
    connection.SaveValues();
  }
  DWORD type = 0;
  std::string bytes;
  // Reads past the class to fix the stored form: hive, key, value name and type. The bytes
  // compared hold no terminating zero.
  ASSERT_TRUE(GetRaw(HKEY_LOCAL_MACHINE, "DB Connection", "Server", type, bytes));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(bytes, "db.example");
  MILDBConnection again;
  EXPECT_STREQ(again.m_xUser.data(), "modeller");
  EXPECT_STREQ(again.m_xDatabase.data(), "repo");
  EXPECT_STREQ(again.m_xServer.data(), "db.example");
}

TEST_F(RegistryIfTest, ReportBrowserReadsItsDefinitionFileOrFails) {
  MILReportBrowser missing(Identity());
  EXPECT_FALSE(missing.GetStatus());
  // The s suffix keeps the explicit \0 in the string, so the stored data includes its terminator.
  // No such file is created: the true status below means the value was found, not that the path
  // exists.
  PutRaw(HKEY_LOCAL_MACHINE, "ReportBrowser", "ReportDefinitionFile", REG_SZ,
         "C:\\Reports\\defs.rpt\0"s);
  MILReportBrowser browser(Identity());
  EXPECT_TRUE(browser.GetStatus());
  EXPECT_FALSE(browser.IsAtEnd());
  EXPECT_STREQ(browser.GetFullPath().data(), "C:\\Reports\\defs.rpt");
}

TEST_F(RegistryIfTest, IniSettingsReadAtMost254CharactersAndLiveInTheWindowsFolder) {
  MILIniFile ini("settings.ini");
  EXPECT_STREQ(ini.GetFileName().data(), "settings.ini");
  // The preset text shows that a missing key still overwrites the output, with the fallback.
  KWTString value = "untouched";
  ini.ReadSetting("Paths", "Home", "fallback", value);
  EXPECT_STREQ(value.data(), "fallback");
  EXPECT_TRUE(ini.WriteSetting("Paths", "Home", "C:\\Users\\me"));
  ini.ReadSetting("Paths", "Home", "fallback", value);
  EXPECT_STREQ(value.data(), "C:\\Users\\me");
  // Writing 300 characters reports success, but reading gives back the first 254, so a longer
  // value does not survive a round trip.
  const std::string long_value(300, 'q');
  EXPECT_TRUE(ini.WriteSetting("Paths", "Long", long_value.c_str()));
  ini.ReadSetting("Paths", "Long", "", value);
  EXPECT_EQ(std::string(value.data()), std::string(254, 'q'));
  EXPECT_TRUE(ini.WriteSetting("Paths", "Empty", ""));
  ini.ReadSetting("Paths", "Empty", "fallback", value);
  EXPECT_STREQ(value.data(), "") << "an empty value is written, not a deleted key";
  // The name was given without a folder, so the file is looked for in the Windows folder, and its
  // text is read directly instead of through the class under test.
  char folder[MAX_PATH] = {};
  ASSERT_GT(GetWindowsDirectory(folder, MAX_PATH), 0u);
  const std::string text = pm::test::ReadFile(std::filesystem::path(folder) / "settings.ini");
  EXPECT_NE(text.find("Home=C:\\Users\\me"), std::string::npos) << text;
}

TEST_F(RegistryIfTest, FolderAndPatternMakeThePrefixAndTheSearchPattern) {
  // The prefix is the folder plus a backslash, unless the folder is empty or already ends in a
  // colon, backslash or slash. "D:" stays "D:" because "D:\" would name the root instead of the
  // drive's current folder. An empty pattern becomes "*.*".
  const struct {
    const char* folder;
    const char* pattern;
    const char* prefix;
    const char* search;
  } cases[] = {
      {"D:", "*.txt", "D:", "D:*.txt"},
      {"D:\\docs", "*.txt", "D:\\docs\\", "D:\\docs\\*.txt"},
      {"D:\\docs", "", "D:\\docs\\", "D:\\docs\\*.*"},
      {"D:\\docs\\", "*.txt", "D:\\docs\\", "D:\\docs\\*.txt"},
      {"/tmp/docs/", "*.txt", "/tmp/docs/", "/tmp/docs/*.txt"},
      {"", "*.txt", "", "*.txt"},
      {"", "", "", "*.*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " | " + c.pattern);
    MILDirectoryIter iter(c.folder, c.pattern);
    EXPECT_STREQ(iter.GetPathPrefix().data(), c.prefix);
    EXPECT_STREQ(iter.GetSearchPattern(), c.search);
    // Before the first ++ there is no entry, so there is no path either.
    EXPECT_STREQ(iter.GetPathName().data(), "");
  }
  EXPECT_STREQ(MILDirectoryIter().GetSearchPattern(), "*.*");
  EXPECT_STREQ(MILDirectoryIter("").GetSearchPattern(), "*.*");
  // A single argument is the pattern, not the folder, which leaves the prefix empty.
  EXPECT_STREQ(MILDirectoryIter("a?.tgt").GetSearchPattern(), "a?.tgt");
  EXPECT_STREQ(MILDirectoryIter("a?.tgt").GetPathPrefix().data(), "");
}

TEST_F(RegistryIfTest, FolderWalkGivesTheMatchesThenEnds) {
  const std::filesystem::path dir = pm::test::TempDir() / "docs";
  std::filesystem::create_directories(dir);
  for (const char* name : {"b.txt", "a.txt", "c.dat"}) std::ofstream(dir / name) << "x";
  MILDirectoryIter iter(dir.string().c_str(), "*.txt");
  std::vector<std::string> names, paths;
  while (++iter) {
    EXPECT_EQ(iter.GetState(), 1);
    names.emplace_back(iter.GetFileName().data());
    paths.emplace_back(iter.GetPathName().data());
  }
  // The search promises no order, so both lists are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"}));
  const std::string prefix = dir.string() + "\\";
  EXPECT_EQ(paths, (std::vector<std::string>{prefix + "a.txt", prefix + "b.txt"}));
  // State 2 is an end after at least one entry. It counts as success, unlike state 4 below for a
  // folder that does not exist.
  EXPECT_EQ(iter.GetState(), 2);
  EXPECT_TRUE(iter.IsAtEnd());
  EXPECT_TRUE(iter.GetStatus());
  EXPECT_STREQ(iter.GetPathName().data(), "");
  EXPECT_FALSE(++iter) << "an ended walk stays ended";

  MILDirectoryIter missing((dir / "nowhere").string().c_str(), "*.txt");
  EXPECT_FALSE(++missing);
  EXPECT_EQ(missing.GetState(), 4);
  EXPECT_FALSE(missing.GetStatus());
}

// The platform's error codes decide the state: only "no more files" is an
// end, every other failure an error.
TEST_F(RegistryIfTest, SearchErrorsGiveTheStatesOfTheirCodes) {
  // State 2 is an end after an entry, 3 an end before any, and 4 an error. A pattern without a
  // match in an existing folder fails with ERROR_FILE_NOT_FOUND, so it gives 4 and not 3.
  const struct {
    const char* name;
    DWORD firstError;  // 0: the first search finds one entry
    DWORD nextError;
    long state;
    bool atEnd;
    bool status;
  } cases[] = {
      {"file not found at start", ERROR_FILE_NOT_FOUND, 0, 4, false, false},
      {"path not found at start", ERROR_PATH_NOT_FOUND, 0, 4, false, false},
      {"no more files at start", ERROR_NO_MORE_FILES, 0, 3, true, true},
      {"no more files later", 0, ERROR_NO_MORE_FILES, 2, true, true},
      {"access denied later", 0, ERROR_ACCESS_DENIED, 4, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first search finds one entry or fails with its code, the next one
    // fails with its code; the closes are counted.
    struct FailingSearch : pm::registryif::BuiltFindFile {
      FailingSearch(DWORD first, DWORD next) : firstError(first), nextError(next) {}
      HANDLE findFirst(LPCSTR, LPWIN32_FIND_DATA data) override {
        if (firstError != 0) {
          SetLastError(firstError);
          return INVALID_HANDLE_VALUE;
        }
        std::strcpy(data->cFileName, "one.tgt");
        return search;
      }
      BOOL findNext(HANDLE, LPWIN32_FIND_DATA) override {
        SetLastError(nextError);
        return FALSE;
      }
      BOOL findClose(HANDLE h) override {
        EXPECT_EQ(h, search);
        ++closed;
        return TRUE;
      }
      DWORD firstError, nextError;
      // The handle is only compared, never used by the system; it just has to differ from
      // INVALID_HANDLE_VALUE.
      HANDLE search = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(0x1234));
      int closed = 0;
    } fake(c.firstError, c.nextError);
    // The host refers to a local object, so it must be taken out again before the loop body ends.
    // The checks in between are all EXPECT, because a failing ASSERT would leave the test with the
    // pointer still set.
    pm::registryif::SetFindFileHost(&fake);
    {
      // The inner block destroys the iterator before the closes are counted.
      MILDirectoryIter iter("D:\\t", "*.tgt");
      const bool first = ++iter;
      EXPECT_EQ(first, c.firstError == 0);
      if (first) {
        EXPECT_STREQ(iter.GetPathName().data(), "D:\\t\\one.tgt");
        EXPECT_FALSE(++iter);
      }
      EXPECT_EQ(iter.GetState(), c.state);
      EXPECT_EQ(bool(iter.IsAtEnd()), c.atEnd);
      EXPECT_EQ(bool(iter.GetStatus()), c.status);
      EXPECT_STREQ(iter.GetPathName().data(), "");
    }
    // A successful first search hands out a handle that must be closed exactly once; a failed one
    // hands out none, so a close there would be wrong.
    EXPECT_EQ(fake.closed, c.firstError == 0 ? 1 : 0) << "an open search ends with the iterator";
    pm::registryif::SetFindFileHost(nullptr);
  }
}

}  // namespace
