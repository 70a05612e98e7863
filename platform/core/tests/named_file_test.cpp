// A name the system gives is the file it names: no other spelling is chosen
// to be written over, a '\' in a host path is part of a name, a pipe is no
// file, and a file this user may not write is not replaced.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/binio.h"
#include "platform/core/file_replace.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "platform/core/xml_dom.h"

namespace {

namespace fs = std::filesystem;
using pm::test::ReadFile;
using pm::test::TempDir;
using pm::test::WriteTempFile;

std::string P(const std::string& name) { return (TempDir() / name).string(); }

bool WriteWhole(const std::string& path, const std::string& text) {
  HANDLE h = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
  CloseHandle(h);
  return ok && put == text.size();
}

TEST(NamedFile, ANameDifferingOnlyInCaseIsWrittenAsItselfNeverOverTheOtherFile) {
  WriteTempFile("victim.xv1", "other model");
  WriteTempFile("victim.xvb", "other backup");
  // Created, moved onto, deleted and given a mode by the other spelling: the
  // existing file is untouched each time.
  ASSERT_TRUE(WriteWhole(P("VICTIM.xvT"), "saved model"));
  ASSERT_TRUE(MoveFileEx(P("VICTIM.xvT").c_str(), P("VICTIM.xv1").c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(ReadFile(TempDir() / "VICTIM.xv1"), "saved model");
  EXPECT_EQ(ReadFile(TempDir() / "victim.xv1"), "other model");
  EXPECT_FALSE(DeleteFile(P("VICTIM.xvB").c_str()));
  EXPECT_EQ(ReadFile(TempDir() / "victim.xvb"), "other backup");
  EXPECT_EQ(ReplacedFilePath(P("VICTIM.xvB").c_str()), P("VICTIM.xvB"));
  ASSERT_TRUE(pm::platform::AtomicWriteFile(P("Victim.XV1"), "third", 5));
  EXPECT_EQ(ReadFile(TempDir() / "Victim.XV1"), "third");
  EXPECT_EQ(ReadFile(TempDir() / "victim.xv1"), "other model");
  // Reading a missing spelling still finds the file without case.
  EXPECT_EQ(pm::platform::ResolvePath(P("VICTIM.XVB")), P("victim.xvb"));
}

TEST(NamedFile, ABackslashInAHostPathIsPartOfTheNameWhereSuchAFileExists) {
  WriteTempFile("sub/b.xv1", "inner");
  WriteTempFile("sub\\b.xv1", "named");
  const std::string named = P("sub\\b.xv1");
  EXPECT_EQ(pm::platform::ResolvePath(named), named);
  EXPECT_EQ(pm::platform::HostPath(named), named);
  HANDLE h =
      CreateFile(named.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char buf[8] = {};
  DWORD got = 0;
  ASSERT_TRUE(::ReadFile(h, buf, sizeof buf, &got, nullptr));
  CloseHandle(h);
  EXPECT_EQ(std::string(buf, got), "named");
  ASSERT_TRUE(WriteWhole(named, "saved"));
  EXPECT_EQ(ReadFile(TempDir() / "sub\\b.xv1"), "saved");
  EXPECT_EQ(ReadFile(TempDir() / "sub" / "b.xv1"), "inner");
  // A stored path joined to a host folder still finds the file inside.
  EXPECT_EQ(pm::platform::ResolvePath(P("SUB\\c.xv1")), P("sub/c.xv1"));
  // A new name whose folder part names no folder is made whole.
  ASSERT_TRUE(WriteWhole(P("plan\\2024.xv1"), "x"));
  EXPECT_TRUE(fs::is_regular_file(TempDir() / "plan\\2024.xv1"));
  // So is one whose folder part names a folder: written, it is that name,
  // never the file inside the folder.
  WriteTempFile("sub/d.xv1", "other model");
  ASSERT_TRUE(WriteWhole(P("sub\\d.xv1"), "saved"));
  EXPECT_EQ(ReadFile(TempDir() / "sub\\d.xv1"), "saved");
  EXPECT_EQ(ReadFile(TempDir() / "sub" / "d.xv1"), "other model");
  EXPECT_EQ(pm::platform::ResolvePathToWrite(P("sub\\e.xv1")), P("sub\\e.xv1"));
}

TEST(NamedFile, APipeOrSocketIsRefusedAtOnceByEveryReader) {
  const std::string fifo = P("fifo.xv1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const auto start = std::chrono::steady_clock::now();
  const DWORD opens[][2] = {{GENERIC_READ, OPEN_EXISTING},
                            {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
                            {GENERIC_WRITE, CREATE_ALWAYS}};
  for (const auto& o : opens) {
    HANDLE h = CreateFile(fifo.c_str(), o[0], FILE_SHARE_READ, nullptr, o[1], 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  pm::xml::Document doc;
  std::string error;
  EXPECT_FALSE(doc.LoadFile(fifo, &error));
  EXPECT_FALSE(doc.LoadFile(P("missing.xml"), &error));
  EXPECT_EQ(error, "the file does not exist");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A pipe does not count as a file to replace: a save onto its name (after the dialog's
// replace question) is refused and the pipe stays; a missing name may be
// written.
TEST(NamedFile, APipeIsNeverReplacedByASave) {
  const std::string fifo = P("saved-onto.xv1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(MayReplaceHostFile(fifo));
  EXPECT_FALSE(pm::platform::AtomicWriteFile(fifo, "model", 5));
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still there";
  EXPECT_TRUE(MayReplaceHostFile(P("not-there.xv1")));
}

// A file of another user (mode 644) in a folder this user may write.
class OtherUsersFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = WriteTempFile("shared/theirs.xv1", "their model").string();
    if (chown(path_.c_str(), 54321, 54321) != 0 || chmod(path_.c_str(), 0644) != 0)
      GTEST_SKIP() << "needs the right to give a file away";
  }
  std::string path_;
};

TEST_F(OtherUsersFile, IsReadOnlyAndNeverReplacedNorDeleted) {
  EXPECT_TRUE(GetFileAttributes(path_.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(MayReplaceHostFile(path_));
  EXPECT_FALSE(pm::platform::AtomicWriteFile(path_, "mine", 4));
  EXPECT_FALSE(DeleteFile(path_.c_str()));
  pm::xml::Document doc;
  doc.CreateRoot("Model");
  std::string error;
  EXPECT_FALSE(doc.SaveFile(path_, &error));
  EXPECT_NE(error.find(path_), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 54321u);
  EXPECT_EQ(ReadFile(path_), "their model");
  EXPECT_TRUE(fs::is_empty(TempDir() / "shared") == false);
  EXPECT_EQ(std::distance(fs::directory_iterator(TempDir() / "shared"), fs::directory_iterator()),
            1);
}

// Another user's file this one may write through its group (mode 664): a
// save replaces its bytes and it stays the other user's, with its mode; the
// rename of a new file would have made it the saver's.
TEST(NamedFile, AGroupWritableFileOfAnotherUserKeepsItsOwnerAndModeWhenSaved) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the right to act as two users";
  const fs::path shared = fs::temp_directory_path() / ("pm-shared-" + std::to_string(getpid()));
  fs::create_directories(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const uid_t owner = 54321, saver = 54322;
  const gid_t group = 54321;
  struct Case {
    const char* name;
    int (*save)(const std::string& path);
    const char* expected;
  };
  const Case cases[] = {
      {"model.xv1",
       [](const std::string& path) {
         return pm::platform::AtomicWriteFile(path, "mine", 4) ? 0 : 1;
       },
       "mine"},
      {"export.xml",
       [](const std::string& path) {
         pm::xml::Document doc;
         doc.CreateRoot("Model");
         std::string error;
         return doc.SaveFile(path, &error) ? 0 : 1;
       },
       "<Model/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (shared / c.name).string();
    ASSERT_TRUE(WriteWhole(path, "theirs"));
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0664), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The saver: another user, a member of the file's group.
      const gid_t groups[] = {group};
      if (setgroups(1, groups) != 0 || setresgid(group, group, group) != 0 ||
          setresuid(saver, saver, saver) != 0)
        _exit(2);
      _exit(c.save(path));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadFile(path), c.expected);
  }
  // No temporary file is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 2);
  fs::remove_all(shared);
}

TEST(NamedFile, AnXmlFileItReplacesKeepsItsMode) {
  const std::string path = WriteTempFile("own.xml", "<a/>").string();
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  pm::xml::Document doc;
  doc.CreateRoot("Model");
  std::string error;
  ASSERT_TRUE(doc.SaveFile(path, &error)) << error;
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFile(path), "<Model/>");
}

}  // namespace
