/*
 * Runs tables of paths through the Windows-style path calls and compares exact strings, so the
 * expected text in each table is the contract. Paths come in as 1252 text with either separator,
 * and a drive may stand in front. The tests that touch the disk first write files through
 * WriteTempFile, then ask for them under TempDir with other case, separators or encoding. HostPath
 * only rewrites the text, while ResolvePath also looks at which entries exist.
 */
#include "platform/core/winpath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"

namespace {

namespace fs = std::filesystem;
using pm::platform::HostPath;
using pm::platform::MatchesWildcard;
using pm::platform::ResolvePath;
using pm::test::TempDir;
using pm::test::WriteTempFile;

// Expected pieces for one path. In each row drive, dir, fname and ext joined together give back
// path, so splitting loses no character: "d:" + "" + "relative" + ".txt" is "d:relative.txt".
struct SplitCase {
  const char* path;
  const char* drive;
  const char* dir;
  const char* fname;
  const char* ext;
};

// The extension starts at the last dot after the last separator. "model.v2.xv1" therefore gives
// "model.v2" and ".xv1", while the dot in "C:\dir.ext\noext" belongs to the folder and leaves ext
// empty. A UNC path has no drive; its server and share fall into dir.
const SplitCase kSplitCases[] = {
    {"C:\\Program Files\\binaries\\modelstudio.exe", "C:", "\\Program Files\\binaries\\",
     "modelstudio", ".exe"},
    {"/opt/pm/binaries/modelstudio", "", "/opt/pm/binaries/", "modelstudio", ""},
    {"model.v2.xv1", "", "", "model.v2", ".xv1"},
    {"d:relative.txt", "d:", "", "relative", ".txt"},
    {"C:\\dir.ext\\noext", "C:", "\\dir.ext\\", "noext", ""},
    {"mixed/seps\\file.", "", "mixed/seps\\", "file", "."},
    {"\\\\server\\share\\a.b", "", "\\\\server\\share\\", "a", ".b"},
    {"folder\\", "", "folder\\", "", ""},
    {"", "", "", "", ""},
};

TEST(WinPath, SplitpathTable) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.path);
    // The buffers start uninitialized, so an empty piece passes only if the call writes its
    // terminating zero.
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive);
    EXPECT_STREQ(dir, c.dir);
    EXPECT_STREQ(fname, c.fname);
    EXPECT_STREQ(ext, c.ext);
    // Any output may be left out.
    _splitpath(c.path, nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ(fname, c.fname);
  }
}

// Folder and name are each longer than their buffers. Each is cut to the buffer size less one for
// the zero, and the extension still comes out whole because cutting one piece does not shift the
// next.
TEST(WinPath, SplitpathCutsEachPieceToItsBuffer) {
  const std::string longdir(400, 'd');
  const std::string longname(400, 'n');
  const std::string path = "C:\\" + longdir + "\\" + longname + ".xv1";
  char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
  _splitpath(path.c_str(), drive, dir, fname, ext);
  EXPECT_EQ(std::string(dir).size(), static_cast<size_t>(_MAX_DIR - 1));
  EXPECT_EQ(std::string(fname).size(), static_cast<size_t>(_MAX_FNAME - 1));
  EXPECT_STREQ(ext, ".xv1");
}

// A bare drive letter gains its colon, and the dir gains a separator in its own style: "\data"
// gets a backslash, "/opt/pm" a slash even though the name after it holds a backslash, and
// "folder", which has none, a slash. Null and empty pieces add nothing.
TEST(WinPath, MakepathAddsSeparatorAndDotOnlyWhenMissing) {
  struct Case {
    const char *drive, *dir, *fname, *ext, *want;
  };
  const Case cases[] = {
      {"C:", "\\Program Files\\binaries\\", "REPOSYNC", ".EXE",
       "C:\\Program Files\\binaries\\REPOSYNC.EXE"},
      {"c", "\\data", "accent", "tlx", "c:\\data\\accent.tlx"},
      {"", "/opt/pm", "data\\accent", "tlx", "/opt/pm/data\\accent.tlx"},
      {nullptr, "folder", "name", nullptr, "folder/name"},
      {nullptr, nullptr, "name", ".ext", "name.ext"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    char out[_MAX_PATH];
    _makepath(out, c.drive, c.dir, c.fname, c.ext);
    EXPECT_STREQ(out, c.want);
  }
  // The joined text would be 1001 characters, 500 + 1 + 500, so it must be cut with room kept for
  // the zero.
  char out[_MAX_PATH];
  const std::string huge(500, 'x');
  _makepath(out, nullptr, huge.c_str(), huge.c_str(), nullptr);
  EXPECT_EQ(std::string(out).size(), static_cast<size_t>(_MAX_PATH - 1));
}

// The result is a host path: the drive is gone and the separators are slashes.
TEST(WinPath, FullpathFoldsDotsAgainstTheCurrentFolder) {
  const std::string cwd = fs::current_path().string();
  char buf[_MAX_PATH];
  // The "." level vanishes and ".." takes "b" away, leaving a/c.xv1 under the current folder. If
  // that folder is the root, its own slash is left out of the expected text, which would otherwise
  // start with two.
  ASSERT_NE(_fullpath(buf, "a\\.\\b\\..\\c.xv1", sizeof buf), nullptr);
  EXPECT_EQ(std::string(buf), (cwd == "/" ? "" : cwd) + "/a/c.xv1");
  // The second ".." has nothing left to remove and stays at the root; the separator at the end is
  // kept.
  ASSERT_NE(_fullpath(buf, "C:\\x\\..\\..\\y\\", sizeof buf), nullptr);
  EXPECT_STREQ(buf, "/y/");
  // "/abc" needs five bytes with its zero, so a size of 4 gives null and not a cut path.
  EXPECT_EQ(_fullpath(buf, "C:\\abc", 4), nullptr);
  // With no buffer given the result is allocated, the size of 0 sets no limit, and the caller must
  // release it with free.
  char* owned = _fullpath(nullptr, "/q", 0);
  ASSERT_NE(owned, nullptr);
  EXPECT_STREQ(owned, "/q");
  std::free(owned);
}

// "c:a.xv1" stays relative once its drive is dropped. The single 1252 byte E9 becomes the two
// UTF-8 bytes C3 A9.
TEST(WinPath, HostPathDropsDriveAndConvertsToUtf8) {
  EXPECT_EQ(HostPath("C:\\Models\\a.xv1"), "/Models/a.xv1");
  EXPECT_EQ(HostPath("c:a.xv1"), "a.xv1");
  EXPECT_EQ(HostPath("caf\xE9\\x"), "caf\xC3\xA9/x");
}

TEST(WinPath, ResolveFindsEachLevelWithoutCase) {
  WriteTempFile("Halvane/Norvex Quorba/7.0/accent.TLX", "x");
  const std::string base = TempDir().string();
  EXPECT_EQ(ResolvePath(base + "\\HALVANE\\norvex quorba\\7.0\\Accent.tlx"),
            base + "/Halvane/Norvex Quorba/7.0/accent.TLX");
  // Levels after the first missing one stay as given.
  EXPECT_EQ(ResolvePath(base + "/halvane/New/Sub.txt"), base + "/Halvane/New/Sub.txt");
  EXPECT_EQ(ResolvePath(base + "/halvane/"), base + "/Halvane/");
  // The exact name wins over other spellings.
  WriteTempFile("twin/Name.txt", "1");
  // The two spellings are separate files only on a file system that tells case apart. For
  // "name.TXT" neither is exact, and "NAME" sorts first because 'A' (0x41) comes before 'a'
  // (0x61).
  WriteTempFile("twin/NAME.txt", "2");
  EXPECT_EQ(ResolvePath(base + "/twin/NAME.txt"), base + "/twin/NAME.txt");
  EXPECT_EQ(ResolvePath(base + "/twin/name.TXT"), base + "/twin/NAME.txt");  // first in byte order
}

// The case folding has to cover accented letters too: C9 in the request matches E9, which the disk
// holds as C3 A9.
TEST(WinPath, ResolveMatches1252NamesAgainstUtf8OnDisk) {
  WriteTempFile("caf\xC3\xA9.txt", "x");  // "café.txt" as the host stores it
  const std::string base = TempDir().string();
  EXPECT_EQ(ResolvePath(base + "/CAF\xC9.TXT"), base + "/caf\xC3\xA9.txt");
  // Opening goes through the same lookup, so a file can be opened by a name whose bytes differ
  // from those on disk. Failure is INVALID_HANDLE_VALUE, not null.
  HANDLE h = CreateFile((base + "\\CAF\xC9.TXT").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(pm::platform::FromHostPath("caf\xC3\xA9"), "caf\xE9");
}

// The name a title shows: a stored path's last level, a host file's own
// entry even with a '\' in it, and where no such entry exists the file the
// levels reach.
TEST(WinPath, FileNameOfIsTheFilesOwnName) {
  WriteTempFile("caf\xC3\xA9 a\\b.xv1", "x");  // one entry, a '\' in its name
  WriteTempFile("sub/d.xv1", "x");
  const std::string base = TempDir().string();
  struct Case {
    std::string path;
    const char* name;
  };
  // The same backslash is read in two ways. "a\b.xv1" exists as one entry, so it is kept whole; no
  // entry "sub\d.xv1" exists, so the backslash parts two levels and the name is "d.xv1". A file
  // that does not exist still gets a name.
  const Case cases[] = {
      {"C:\\Models\\plan.xv1", "plan.xv1"},
      {"d:plan.xv1", "plan.xv1"},
      {"plan.xv1", "plan.xv1"},
      {base + "/caf\xE9 a\\b.xv1", "caf\xE9 a\\b.xv1"},
      {base + "/sub\\d.xv1", "d.xv1"},
      {base + "/new.xv1", "new.xv1"},
  };
  for (const Case& c : cases) EXPECT_EQ(pm::platform::FileNameOf(c.path), c.name) << c.path;
}

TEST(WinPath, WildcardTable) {
  struct Case {
    const char *pattern, *name;
    bool match;
  };
  // The pattern must cover the whole name, so "*.xv1" rejects "model.xv1b". Two rows follow DOS
  // habit: "*.*" also takes names without a dot, and "*." takes only those. "?" stands for exactly
  // one character, while "*" may stand for none.
  const Case cases[] = {
      {"*.xv1", "model.XV1", true},
      {"*.xv1", "model.xv1b", false},
      {"*.xv1", ".xv1", true},
      {"*.*", "noext", true},
      {"*.", "noext", true},
      {"*.", "a.txt", false},
      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},
      {"XVQU*.XV1", "xvqu0007.xv1", true},
      {"*a*b*", "xxaYYbzz", true},
      {"*a*b", "xxaYYbzz", false},
      {"\xC9t\xE9", "\xE9T\xC9", true},
      {"", "", true},
      {"*", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match);
  }
}

// Mode 0 asks for existence and 6 for reading and writing. Mode 1 is refused with EINVAL even
// though the folder exists.
TEST(WinPath, AccessChecksExistenceWithoutCase) {
  WriteTempFile("JXRPreferences.pref", "");
  const std::string base = TempDir().string();
  EXPECT_EQ(_access((base + "\\jxrpreferences.PREF").c_str(), 0), 0);
  EXPECT_EQ(_access((base + "\\jxrpreferences.PREF").c_str(), 6), 0);
  // Cleared first so that ENOENT can only come from the call that follows.
  errno = 0;
  EXPECT_EQ(_access((base + "\\none").c_str(), 0), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(_access(base.c_str(), 1), -1);
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace
