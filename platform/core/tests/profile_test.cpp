/*
 * Checks the calls that read and write INI files against exact return values, buffer bytes and
 * file contents. Most tests write a small file by hand through the fixture, call the API with its
 * full path, and compare the answer or the whole file afterwards. SetUp clears the profile cache,
 * so that no test is answered from what an earlier one read. Later tests cover bare file names,
 * which lead into the windows folder, processes writing one file at once, and the parser and
 * serializer pair without a file.
 */
#include "platform/core/profile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"

namespace {
using namespace pm::platform;
namespace fs = std::filesystem;

class Profile : public ::testing::Test {
 protected:
  void SetUp() override { ResetProfileCache(); }

  // Writes an INI file by hand and answers its full path.
  static std::string Ini(const std::string& bytes) {
    return pm::test::WriteTempFile("test.ini", bytes).string();
  }
  // Answers the n characters the call reports instead of stopping at the first zero, so a wrong
  // count shows up as zeros or '#' in the compared text.
  static std::string Read(LPCSTR section, LPCSTR key, LPCSTR def, const std::string& file,
                          DWORD size = 256) {
    std::vector<char> buf(size + 1, '#');
    DWORD n = GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
    return std::string(buf.data(), n);
  }
};

// Holds a line for most of the rules the lookup table tries: text before the first header, blanks
// around '=', paired and unpaired quotes, a ';' inside a value, a line without '=', a repeated key
// and a repeated section.
const char kSample[] =
    "; settings\r\n"
    "orphan=before any section\r\n"
    "[Ardel]\r\n"
    "  statusbar = 1  \r\n"
    "Title=\"Quoted Title\"\r\n"
    "single='x'\r\n"
    "half=\"open\r\n"
    "inline=value ; not a comment\r\n"
    ";commented=1\r\n"
    "novalue\r\n"
    "statusbar=2\r\n"
    "\r\n"
    "[ Second ]\r\n"
    "a=1\r\n"
    "[ardel]\r\n"
    "late=ignored\r\n";

TEST_F(Profile, ValuesAreTrimmedUnquotedAndLookedUpWithoutCase) {
  std::string f = Ini(kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"Ardel", "statusbar", "1"},  // the first of two wins, blanks dropped
      {"ARDEL", "STATUSBAR", "1"},
      {"Ardel", "Title", "Quoted Title"},
      {"Ardel", "single", "x"},
      {"Ardel", "half", "\"open"},
      {"Ardel", "inline", "value ; not a comment"},
      {"Ardel", ";commented", "dflt"},
      {"Ardel", "novalue", ""},
      {"Ardel", "orphan", "dflt"},
      {"Ardel", "late", "dflt"},  // a repeated section is not searched
      {"second", "a", "1"},
      {"Missing", "a", "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(Read(c.section, c.key, "dflt", f), c.expect);
  }
  // Trailing blanks are cut from the default as well, and a null default counts as an empty text.
  EXPECT_EQ(Read("Ardel", "missing", "trailing   ", f), "trailing");
  EXPECT_EQ(Read("Ardel", "missing", nullptr, f), "");
  EXPECT_EQ(Read("x", "y", "from a missing file", f + ".none"), "from a missing file");
}

// A value cut to size returns size - 1 and ends in one zero; a cut list returns size - 2 and ends
// in two. The section list is s, t and uvw with a zero after each, 8 characters, so size 9 takes
// it whole, while size 8 keeps 6 of them and two zeros.
TEST_F(Profile, BufferTruncationTable) {
  std::string f = Ini("[s]\r\nkey=abcdef\r\nk2=x\r\n[t]\r\n[uvw]\r\n");
  struct Case {
    const char* what;
    LPCSTR section;
    LPCSTR key;
    DWORD size;
    DWORD result;
    std::string buffer;  // the bytes the call wrote, up to and including its zeros
  };
  using namespace std::string_literals;
  const std::vector<Case> cases = {
      {"value fits", "s", "key", 7, 6, "abcdef\0"s},
      {"value one short", "s", "key", 6, 5, "abcde\0"s},
      {"value in two", "s", "key", 2, 1, "a\0"s},
      {"value in one", "s", "key", 1, 0, "\0"s},
      {"default cut", "s", "none", 3, 2, "de\0"s},
      {"sections fit", nullptr, nullptr, 9, 8, "s\0t\0uvw\0\0"s},
      {"sections one short", nullptr, nullptr, 8, 6, "s\0t\0uv\0\0"s},
      {"sections cut in a name", nullptr, nullptr, 7, 5, "s\0t\0u\0\0"s},
      {"sections in two", nullptr, nullptr, 2, 0, "\0\0"s},
      {"sections in one", nullptr, nullptr, 1, 0, "\0"s},
      {"keys fit", "s", nullptr, 8, 7, "key\0k2\0\0"s},
      {"keys cut", "s", nullptr, 6, 4, "key\0\0\0"s},
      {"keys of an empty section", "t", nullptr, 4, 0, "\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char> buf(32, '#');
    DWORD n = GetPrivateProfileString(c.section, c.key, "default", buf.data(), c.size, f.c_str());
    EXPECT_EQ(n, c.result);
    EXPECT_EQ(std::string(buf.data(), c.buffer.size()), c.buffer);
    EXPECT_EQ(buf[c.size], '#') << "nothing written beyond the buffer";
  }
  char names[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(GetPrivateProfileSectionNames(names, 4, f.c_str()), 2u);
  EXPECT_EQ(std::string(names, 4), std::string("s\0\0\0", 4));
  EXPECT_EQ(GetPrivateProfileString("s", "key", "d", names, 0, f.c_str()), 0u);
  EXPECT_EQ(names[0], 's') << "a zero-size buffer is not touched";
}

// Digits are read up to the first other character: 12abc gives 12, and 0x10 stops at the x and
// gives 0. Text without digits gives 0, not the default, which is kept for an empty or missing
// value. 99999999999 is held at 0x7FFFFFFF.
TEST_F(Profile, NumbersTakeTheLeadingDecimal) {
  std::string f =
      Ini("[n]\nplain=42\nneg=-5\nmixed=12abc\nletters=abc\nempty=\nhex=0x10\n"
          "big=99999999999\n");
  EXPECT_EQ(GetPrivateProfileInt("n", "plain", 7, f.c_str()), 42u);
  EXPECT_EQ(GetPrivateProfileInt("n", "neg", 7, f.c_str()), static_cast<UINT>(-5));
  EXPECT_EQ(GetPrivateProfileInt("n", "mixed", 7, f.c_str()), 12u);
  EXPECT_EQ(GetPrivateProfileInt("n", "letters", 7, f.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileInt("n", "empty", 7, f.c_str()), 7u);
  EXPECT_EQ(GetPrivateProfileInt("n", "hex", 7, f.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileInt("n", "big", 7, f.c_str()), 0x7FFFFFFFu);
  EXPECT_EQ(GetPrivateProfileInt("n", "missing", -1, f.c_str()), static_cast<UINT>(-1));
}

TEST_F(Profile, WritesChangeOnlyTheirLines) {
  std::string f = Ini("; keep me\n[A]\nx = 1\n; inside\ny=2\n\n[B]\nz=3\n");
  ASSERT_TRUE(WritePrivateProfileString("a", "X", "10", f.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("A", "new", "n", f.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("B", "y", nullptr, f.c_str()));  // no such key: no change
  ASSERT_TRUE(WritePrivateProfileString("C", "c", "3", f.c_str()));
  // The changed line is rewritten without its blanks, the new key goes after the last filled line
  // of its section, before the empty line, and the new section goes to the end.
  EXPECT_EQ(pm::test::ReadFile(f),
            "; keep me\n[A]\nx=10\n; inside\ny=2\nnew=n\n\n[B]\nz=3\n[C]\nc=3\n");
  // A null value deletes the key, so the next read falls back to its default.
  ASSERT_TRUE(WritePrivateProfileString("A", "y", nullptr, f.c_str()));
  EXPECT_EQ(Read("A", "y", "gone", f), "gone");
  // A folder that does not exist is not made, as on the platform.
  std::string lost = (pm::test::TempDir() / "no/such/folder/x.ini").string();
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", lost.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(fs::exists(lost));
}

TEST_F(Profile, NullKeyDeletesTheWholeSection) {
  std::string f =
      Ini("[Ardel-Bar0]\r\na=1\r\n; its comment\r\n[Keep]\r\nb=2\r\n[ardel-bar1]\r\nc=3\r\n");
  // Bar1 matches its header in another case. Bar2 does not exist, and deleting it still succeeds.
  for (const char* s : {"Ardel-Bar0", "Ardel-Bar1", "Ardel-Bar2"})
    ASSERT_TRUE(WritePrivateProfileString(s, nullptr, nullptr, f.c_str()));
  EXPECT_EQ(pm::test::ReadFile(f), "[Keep]\r\nb=2\r\n");
  char buf[64];
  // Keep and its zero make 5; the second zero that ends the list is not counted.
  EXPECT_EQ(GetPrivateProfileSectionNames(buf, sizeof buf, f.c_str()), 5u);
  EXPECT_STREQ(buf, "Keep");
}

TEST_F(Profile, SectionsReadAndReplacedWhole) {
  std::string f = Ini("[S]\nk1 = v1\nk2=\"q\"\n;c\nbare\n[T]\nt=1\n");
  char buf[64];
  DWORD n = GetPrivateProfileSection("s", buf, sizeof buf, f.c_str());
  // The three entries take 6, 7 and 5 characters with their zeros, 18 together. Blanks around '='
  // are dropped and the comment is left out, but quotes stay, unlike in a read of a single value.
  EXPECT_EQ(n, 18u);
  EXPECT_EQ(std::string(buf, n + 1), std::string("k1=v1\0k2=\"q\"\0bare\0\0", 19));
  // The literal's own ending zero supplies the second zero that closes the list.
  ASSERT_TRUE(WritePrivateProfileSection("S", "a=1\0b=2\0", f.c_str()));
  EXPECT_EQ(pm::test::ReadFile(f), "[S]\na=1\nb=2\n[T]\nt=1\n");
  ASSERT_TRUE(WritePrivateProfileSection("T", nullptr, f.c_str()));
  EXPECT_EQ(pm::test::ReadFile(f), "[S]\na=1\nb=2\n");
  n = GetPrivateProfileSection("S", buf, 6, f.c_str());
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(buf, 6), std::string("a=1\0\0\0", 6));
}

TEST_F(Profile, BareNamesLiveInTheWindowsFolderWhateverTheirCase) {
  EXPECT_EQ(WindowsFolder(), (pm::test::TempDir() / "config/processmodeller/windows").string());
  ASSERT_TRUE(WritePrivateProfileString("Ardel", "TBDataRev", "1", "modelstudio.ini"));
  EXPECT_TRUE(fs::exists(WindowsFolder() + "/modelstudio.ini"));
  EXPECT_EQ(GetPrivateProfileInt("ardel", "tbdatarev", 0, "MODELSTUDIO.INI"), 1u);
  ASSERT_TRUE(WritePrivateProfileString("Ardel", "x", "2", "ModelStudio.Ini"));
  EXPECT_FALSE(fs::exists(WindowsFolder() + "/ModelStudio.Ini")) << "one file in any case";
  // The user's win.ini holds the international settings.
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", 1), 1u);
  char buf[80];
  EXPECT_EQ(GetProfileString("intl", "sDecimal", ".", buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, ".");
  ASSERT_TRUE(WriteProfileString("intl", "sDecimal", ","));
  ASSERT_TRUE(WriteProfileString("intl", "iMeasure", "0"));
  EXPECT_EQ(GetProfileString("INTL", "sdecimal", ".", buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, ",");
  EXPECT_EQ(GetProfileInt("intl", "iMeasure", 1), 0u);
  EXPECT_EQ(pm::test::ReadFile(WindowsFolder() + "/win.ini"),
            "[intl]\r\nsDecimal=,\r\niMeasure=0\r\n");
}

// Every write changes one line of a shared file, so two processes starting from the same old bytes
// could drop each other's key. The 4 * 25 = 100 different keys make such a loss visible.
TEST_F(Profile, ProcessesWritingAtOnceLoseNoKey) {
  std::string f = Ini("[S]\n");
  constexpr int kProcesses = 4, kWrites = 25;
  std::vector<pid_t> pids;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0; i < kWrites; ++i) {
        std::string key = "p" + std::to_string(p) + "k" + std::to_string(i);
        if (!WritePrivateProfileString("S", key.c_str(), std::to_string(i).c_str(), f.c_str()))
          _exit(1);
      }
      // Leaves by _exit, so the child does not return into the test runner and go on with the
      // remaining tests.
      _exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int p = 0; p < kProcesses; ++p)
    for (int i = 0; i < kWrites; ++i) {
      std::string key = "p" + std::to_string(p) + "k" + std::to_string(i);
      // The default -1 equals none of the written numbers, 0 to 24, so a lost key cannot pass.
      EXPECT_EQ(GetPrivateProfileInt("S", key.c_str(), -1, f.c_str()), static_cast<UINT>(i)) << key;
    }
}

TEST_F(Profile, ParseThenSerializeGivesTheBytesBack) {
  // Covers empty text, a last line without a line end, both kinds of line end, and the sample with
  // its odd lines.
  for (const char* text : {"", "a", "[s]\r\nk=v\r\n", "[s]\nk=v", "\n\n;x\n", kSample}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SerializeIni(ParseIni(text)), text);
  }
}

}  // namespace
