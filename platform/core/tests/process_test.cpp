/*
 * Starts real programs through the process functions and compares what reaches them with what was
 * asked for. The program is mostly pm_argdump, run directly or through links with other names,
 * which writes its arguments to a record file named in the environment. Tests that wait for the
 * program read the record straight away; the others poll until it exists. Environment, PATH,
 * current folder and document opener belong to the whole test process, so the fixture sets up or
 * restores several of them around each test. The remaining tests cover command line splitting and
 * joining, bounded pipe reads and module file names.
 */
#include "platform/core/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

namespace {
using namespace pm::platform;
namespace fs = std::filesystem;

// pm_argdump records its arguments in ARGDUMP_OUT; see tests/helpers.
class Spawn : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = pm::test::TempDir() / "args.out";
    setenv("ARGDUMP_OUT", out_.c_str(), 1);
    // Settings made by one test stay in the process environment. Without this, the exit code 7
    // asked for in WaitingAnswersTheExitCode would carry over into the next test that checks for
    // 0.
    unsetenv("ARGDUMP_EXIT");
    unsetenv("ARGDUMP_FD");
    unsetenv("ARGDUMP_CWD");
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    // PathWith and several tests replace PATH, and some replace the opener; both would otherwise
    // outlive the test.
    setenv("PATH", oldPath_.c_str(), 1);
    ResetDocumentOpener();
  }

  // A folder of its own holding links to pm_argdump under the given names,
  // made the only PATH entry.
  fs::path PathWith(std::initializer_list<const char*> names) {
    fs::path dir = pm::test::TempDir() / "path";
    fs::create_directories(dir);
    for (const char* n : names) fs::create_symlink(PM_ARGDUMP_PATH, dir / n);
    setenv("PATH", dir.c_str(), 1);
    return dir;
  }

  // Waits for a program started without waiting to write its record.
  std::vector<std::string> AwaitArgs() {
    // The loop ends as soon as the file exists, so the record has to appear under this name
    // already complete. The 30 seconds only bound a failing run.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(out_) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadArgs();
  }

  // Reads entries made of a decimal length, a colon, that many bytes and one separating byte. The
  // length lets an argument be empty or hold colons and line feeds without being cut.
  std::vector<std::string> ReadArgs() {
    std::string bytes = pm::test::ReadFile(out_);
    std::vector<std::string> args;
    size_t pos = 0;
    while (pos < bytes.size()) {
      size_t colon = bytes.find(':', pos);
      if (colon == std::string::npos) break;
      size_t len = std::stoul(bytes.substr(pos, colon - pos));
      args.push_back(bytes.substr(colon + 1, len));
      // For an entry starting "3:one" at 0 the colon is at 1, so the next entry starts at 1 + 1 +
      // 3 + 1 = 6.
      pos = colon + 1 + len + 1;
    }
    return args;
  }

  fs::path out_;
  std::string oldPath_;
};

TEST_F(Spawn, EachArgumentArrivesWholeAndNothingIsRunByAShell) {
  fs::path pwned = pm::test::TempDir() / "pwned";
  std::string p = pwned.string();
  // Each text with touch would create the file "pwned" if a shell ran it, while "*" and "~" would
  // be expanded. The empty text, the quotes and the backslashes show whether arguments are lost,
  // merged or unescaped on the way.
  const std::vector<std::string> args = {
      "/tmp/a folder/with \"quotes\"; and semicolons.mdl",
      "$(touch " + p + ")",
      "`touch " + p + "`",
      "; touch " + p,
      "| touch " + p,
      "&& touch " + p,
      "\n touch " + p,
      "*",
      "~",
      "",
      "ends in backslash\\",
      "back\\\"slash",
      "'single'",
  };
  ASSERT_EQ(chdir(pm::test::TempDir().c_str()), 0);
  // Starts at a value the program is not expected to return, so a code that was never filled in
  // cannot pass for 0.
  DWORD code = 99;
  ASSERT_EQ(SpawnProgram(PM_ARGDUMP_PATH, args, true, &code), ERROR_SUCCESS);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(ReadArgs(), args);
  EXPECT_FALSE(fs::exists(pwned));
  EXPECT_FALSE(fs::exists(pm::test::TempDir() / "touch"));
}

TEST_F(Spawn, TextsAreCodePage1252AndReachTheProgramAsUtf8) {
  DWORD code = 99;
  // Byte E8 is è in code page 1252 and becomes C3 A8. Byte 80 is the euro sign there but a control
  // character in Latin-1, so E2 82 AC shows which of the two tables was used.
  ASSERT_EQ(SpawnProgram(PM_ARGDUMP_PATH, {"Mod\xE8le \x80.mdl"}, true, &code), ERROR_SUCCESS);
  EXPECT_EQ(ReadArgs(), std::vector<std::string>{"Mod\xC3\xA8le \xE2\x82\xAC.mdl"});
}

TEST_F(Spawn, WaitingAnswersTheExitCode) {
  setenv("ARGDUMP_EXIT", "7", 1);
  DWORD code = 0;
  ASSERT_EQ(SpawnProgram(PM_ARGDUMP_PATH, {}, true, &code), ERROR_SUCCESS);
  EXPECT_EQ(code, 7u);
}

TEST_F(Spawn, InputBytesReachTheProgramThroughAPipeThatThenEnds) {
  setenv("ARGDUMP_STDIN", "1", 1);
  const std::string large(70000, 'x');  // beyond a pipe's usual 64 KB
  // The third text is built with an explicit length of 5, since its zero byte would otherwise end
  // it after "a".
  for (const std::string& input :
       {std::string("secret\n"), std::string(), std::string("a\0b\r\n", 5), large}) {
    SCOPED_TRACE(input.size());
    // Clears the previous round's record, which could otherwise be read as this round's result.
    fs::remove(out_);
    DWORD code = 99, pid = 0;
    ASSERT_EQ(SpawnProgramWithInput(PM_ARGDUMP_PATH, {"one"}, input, true, &code, &pid),
              ERROR_SUCCESS);
    EXPECT_EQ(code, 0u);
    EXPECT_NE(pid, 0u);
    // The record holds the plain argument, the word "pipe" for the kind of input, then the input
    // bytes, so the input is shown to arrive apart from the arguments.
    EXPECT_EQ(ReadArgs(), (std::vector<std::string>{"one", "pipe", input}));
  }
  unsetenv("ARGDUMP_STDIN");
}

TEST_F(Spawn, InputBeyondWhatAPipeHoldsStartsNothing) {
  // 64 MiB, far more than the 70000 bytes that the test above passes successfully.
  const std::string huge(64u << 20, 'x');
  EXPECT_EQ(SpawnProgramWithInput(PM_ARGDUMP_PATH, {}, huge, true), ERROR_INVALID_PARAMETER);
  // The call was asked to wait, so a program that had run would have left its record by now.
  EXPECT_FALSE(fs::exists(out_));
  EXPECT_EQ(SpawnProgramWithInput((pm::test::TempDir() / "missing" / "prog").string(), {}, "x"),
            ERROR_PATH_NOT_FOUND);
}

TEST(PipeLine, OneLineIsTakenFromAPipeWithinItsLimitAndNothingFromAFile) {
  struct Case {
    const char* name;
    std::string input;
    PipeLine result;
    std::string line;
  } cases[] = {
      {"a line", "abc\nrest", PipeLine::kLine, "abc"},
      {"CR LF", "abc\r\n", PipeLine::kLine, "abc"},
      {"a lone CR stays", "abc\r", PipeLine::kLine, "abc\r"},
      {"empty line", "\n", PipeLine::kLine, ""},
      {"end", "", PipeLine::kEnd, ""},
      {"at the limit", "12345678\n", PipeLine::kLine, "12345678"},
      {"one beyond", "123456789\n", PipeLine::kTooLong, ""},
      {"far beyond, no line end", std::string(100, 'x'), PipeLine::kTooLong, ""},
  };
  // The limit of 8 counts the text without its line end: "12345678\n" fits, while nine characters
  // give kTooLong and no partial text. A CR is dropped only when an LF follows, and text that
  // stops without a line end is still a line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = OpenInputPipe(c.input);
    ASSERT_GE(fd, 0);
    // A leftover value shows that the line is overwritten or emptied for every result, including
    // kEnd and kTooLong.
    std::string line = "old";
    EXPECT_EQ(ReadPipeLine(fd, 8, line), c.result);
    EXPECT_EQ(line, c.line);
    CloseInput(fd);
  }
  const fs::path file = pm::test::TempDir() / "line.txt";
  const int out = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_EQ(write(out, "abc\n", 4), 4);
  close(out);
  const int fd = open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string line = "old";
  EXPECT_EQ(ReadPipeLine(fd, 8, line), PipeLine::kNotAPipe);
  EXPECT_EQ(line, "");
  // The offset is still 0, so refusing a plain file consumed none of its bytes.
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
  close(fd);
  EXPECT_EQ(ReadPipeLine(-1, 8, line), PipeLine::kNotAPipe);
}

TEST_F(Spawn, OpenFilesAreNotInherited) {
  int fd = open(out_.parent_path().c_str(), O_RDONLY);  // no O_CLOEXEC on purpose
  ASSERT_GE(fd, 3);
  // Tells the helper which descriptor to look for; by the message below, a nonzero exit code means
  // it was open there.
  setenv("ARGDUMP_FD", std::to_string(fd).c_str(), 1);
  DWORD code = 99;
  ASSERT_EQ(SpawnProgram(PM_ARGDUMP_PATH, {}, true, &code), ERROR_SUCCESS);
  EXPECT_EQ(code, 0u) << "the started program got descriptor " << fd;
  close(fd);
}

TEST_F(Spawn, WinExecSplitsTheCommandLineByWindowsRules) {
  PathWith({"pm-argdump-in-path"});
  // In a\\b no quote follows, so both backslashes stay. In tail\\" the pair becomes one backslash
  // and the quote opens a group, which keeps the double blanks in "  x  y".
  const char* cmd =
      "pm-argdump-in-path \"C:\\Models\\my model.mdl\" plain a\\\\b \\\"lit\\\" \"\" "
      "\"in \"\"quotes\"\"\" tail\\\\\"  x  y\"";
  UINT r = WinExec(cmd, 5);
  // WinExec reports success as a value above 31; smaller values are error numbers.
  EXPECT_GT(r, 31u);
  std::vector<std::string> expected = {
      "C:\\Models\\my model.mdl", "plain", "a\\\\b", "\"lit\"", "", "in \"quotes\"", "tail\\  x  y",
  };
  EXPECT_EQ(AwaitArgs(), expected);
}

TEST_F(Spawn, WinExecFindsProgramsInTheProgramFolderByName) {
  // pm_argdump is built beside the test program.
  setenv("PATH", "/nonexistent", 1);
  EXPECT_GT(WinExec("pm_argdump one", 1), 31u);
  EXPECT_EQ(AwaitArgs(), std::vector<std::string>{"one"});
}

TEST_F(Spawn, ProgramFolderComesBeforePath) {
  // A link of the same name is now in PATH, so the lookup has two candidates and the result shows
  // which wins.
  fs::path dir = PathWith({"pm_argdump"});
  std::string found = FindProgram("pm_argdump");
  EXPECT_NE(found, (dir / "pm_argdump").string());
  EXPECT_EQ(fs::path(found).parent_path(), fs::canonical("/proc/self/exe").parent_path());
}

// Children of this process that have ended but were never waited for.
int ZombieChildren() {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = pm::test::ReadFile(entry.path() / "stat");
    // The stat text reads "pid (name) state ppid ...", and the name may itself hold blanks or
    // parentheses, so only the last ")" is a sure mark. In "42 (tool) Z 7" it is at 8, the state
    // at 10 and the parent's number at 12.
    size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size()) continue;
    char state = stat[close + 2];
    int ppid = std::atoi(stat.c_str() + close + 4);
    if (ppid == getpid() && state == 'Z') ++zombies;
  }
  return zombies;
}

TEST_F(Spawn, ProgramsNotWaitedForLeaveNoZombie) {
  ASSERT_GT(WinExec("pm_argdump done", 1), 31u);
  ASSERT_EQ(AwaitArgs(), std::vector<std::string>{"done"});
  // The helper writes its record before it exits and is collected some time after that, so a
  // short-lived zombie is allowed; only one that stays for 20 seconds fails the test.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ZombieChildren() > 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ZombieChildren(), 0);
}

TEST_F(Spawn, SystemProgramNamesMapToInstalledBinaries) {
  PathWith({"fileupgrade", "reposync"});
  const std::string upgrade = FindProgram("fileupgrade");
  const std::string sync = FindProgram("reposync");
  ASSERT_FALSE(upgrade.empty());
  ASSERT_FALSE(sync.empty());
  for (const char* name : {"fileupgrade.exe", "FILEUPGRADE.EXE", "FileUpgrade"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindProgram(name), upgrade);
  }
  for (const char* name : {"REPOSYNC.EXE", "reposync.exe", "RepoSync"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindProgram(name), sync);
  }
  // Other names are taken as written.
  EXPECT_EQ(FindProgram("REPOSYNC"), sync);  // case-insensitive for mapped names
  // A single ".exe" is dropped from a mapped name, not a repeated one.
  EXPECT_EQ(FindProgram("reposync.exe.exe"), "");
}

TEST_F(Spawn, RelativePathEntriesAreNotSearched) {
  fs::path dir = PathWith({"pm-argdump-here"});
  // The program now lies in the current folder, so an entry such as "." or an empty one, which by
  // PATH custom means that folder, would find it.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  for (const char* path : {".", "", "path", ":"}) {
    SCOPED_TRACE(path);
    setenv("PATH", path, 1);
    EXPECT_EQ(FindProgram("pm-argdump-here"), "");
  }
  // The same file is found through its absolute folder, so the empty answers above come from the
  // form of the entries and not from a missing program.
  setenv("PATH", dir.c_str(), 1);
  EXPECT_EQ(FindProgram("pm-argdump-here"), (dir / "pm-argdump-here").string());
}

struct StartFailure {
  const char* name;
  std::string cmdLine;
  UINT winExec;  // WinExec's answer; also SpawnProgram's and the last error
};

TEST_F(Spawn, StartFailuresAnswerTheWindowsErrorNumbers) {
  fs::path dir = pm::test::TempDir();
  pm::test::WriteTempFile("notes.txt", "just text");
  fs::path garbage = pm::test::WriteTempFile("garbage", "\x01\x02 not a program");
  // Made executable so that the start fails on the content. notes.txt keeps its plain mode and
  // fails earlier, with ERROR_ACCESS_DENIED.
  fs::permissions(garbage, fs::perms::owner_all);
  setenv("PATH", dir.c_str(), 1);
  const StartFailure cases[] = {
      {"unknown name", "no-such-program-anywhere arg", ERROR_FILE_NOT_FOUND},
      {"missing file", (dir / "missing").string(), ERROR_FILE_NOT_FOUND},
      {"missing folder", (dir / "no-folder" / "prog").string() + " x", ERROR_PATH_NOT_FOUND},
      {"not runnable", (dir / "notes.txt").string(), ERROR_ACCESS_DENIED},
      {"a folder", dir.string(), ERROR_ACCESS_DENIED},
      {"no program format", (dir / "garbage").string(), ERROR_BAD_FORMAT},
      {"empty", "", ERROR_FILE_NOT_FOUND},
      {"blanks only", "  \t ", ERROR_FILE_NOT_FOUND},
  };
  for (const StartFailure& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_EQ(WinExec(c.cmdLine.c_str(), 1), c.winExec);
    std::vector<std::string> items = SplitCommandLine(c.cmdLine);
    // An empty or blank line has no first item to pass to SpawnProgram, so those cases check
    // WinExec alone.
    if (!items.empty()) {
      EXPECT_EQ(SpawnProgram(items[0], {}), c.winExec);
      EXPECT_EQ(GetLastError(), c.winExec);
    }
  }
  // A null line answers 0, unlike an empty one, which counts as a file not found.
  EXPECT_EQ(WinExec(nullptr, 1), 0u);
}

struct SplitCase {
  const char* name;
  const char* cmdLine;
  std::vector<std::string> items;
};

TEST(CommandLine, SplitsByWindowsRules) {
  // The first item follows a simpler rule than the rest: its backslashes are literal and quotes
  // only group. In later items, 2n backslashes before a quote give n and the quote groups, while
  // 2n + 1 give n and a literal quote. So three of them and a quote leave one backslash and a
  // quote.
  const SplitCase cases[] = {
      {"plain", "prog a b", {"prog", "a", "b"}},
      {"tabs and runs of blanks", " \tprog\t a  \t b ", {"prog", "a", "b"}},
      {"quoted program with spaces",
       "\"C:\\Program Files\\x.exe\" a",
       {"C:\\Program Files\\x.exe", "a"}},
      {"program takes backslashes literally", "C:\\dir\\\"x y\" a", {"C:\\dir\\x y", "a"}},
      {"quotes group", "p \"a b\" c", {"p", "a b", "c"}},
      {"quotes in the middle", "p a\"b c\"d", {"p", "ab cd"}},
      {"empty quoted argument", "p \"\" x", {"p", "", "x"}},
      {"backslashes without quote", "p a\\b\\\\c\\", {"p", "a\\b\\\\c\\"}},
      {"odd backslashes before quote", "p a\\\"b", {"p", "a\"b"}},
      {"even backslashes before quote", "p \"a\\\\\" b", {"p", "a\\", "b"}},
      {"three backslashes and quote", "p a\\\\\\\"b", {"p", "a\\\"b"}},
      {"doubled quote inside quotes", "p \"a\"\"b\"", {"p", "a\"b"}},
      {"unclosed quote runs to the end", "p \"a b", {"p", "a b"}},
      {"fileupgrade command",
       "fileupgrade.exe \"/home/u/My Models/old.mdl\"",
       {"fileupgrade.exe", "/home/u/My Models/old.mdl"}},
      {"synchronizer command",
       "REPOSYNC.EXE -Msrv,master,SQL Server,0,sa,",
       {"REPOSYNC.EXE", "-Msrv,master,SQL", "Server,0,sa,"}},
      {"nothing", "", {}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitCommandLine(c.cmdLine), c.items);
  }
}

TEST(CommandLine, JoinedArgumentsSplitBackUnchanged) {
  // The hard cases are backslashes that end up before a closing quote. "C:\Program Files\" needs
  // quotes for its blank, so its last backslash has to be doubled or it would turn the closing
  // quote into text.
  const std::vector<std::string> args = {
      "",
      "plain",
      "two words",
      "tab\there",
      "\"",
      "\"\"",
      "a\"b",
      "\\",
      "\\\\",
      "a\\",
      "a\\\\",
      "a\\\"b",
      "\\\"",
      "trailing space ",
      "C:\\Program Files\\",
      "back\\slash",
  };
  std::string line = JoinArguments(args);
  // A program name goes in front because the first item is split by its own rule; it is removed
  // again before comparing.
  std::vector<std::string> back = SplitCommandLine("prog " + line);
  ASSERT_FALSE(back.empty());
  back.erase(back.begin());
  EXPECT_EQ(back, args) << line;
  // Quotes are added only where needed, so a plain word stays bare.
  EXPECT_EQ(JoinArguments({"plain", "two words"}), "plain \"two words\"");
}

TEST_F(Spawn, ShellExecuteHandsTheAddressToTheOpenerAsOneArgument) {
  SetDocumentOpener((PathWith({"xdg-open"}) / "xdg-open").string());
  const char* url = "https://example.org/a b?x=1;y=$(touch z)&z=`id`";
  HINSTANCE r = ShellExecute(nullptr, "open", url, nullptr, nullptr, 1);
  // The returned handle is really a number: above 32 means started, anything lower is an error
  // code.
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(r), 32u);
  EXPECT_EQ(AwaitArgs(), std::vector<std::string>{url});
}

TEST_F(Spawn, ShellExecuteNeverLetsADocumentNameBeAnOption) {
  SetDocumentOpener((PathWith({"xdg-open"}) / "xdg-open").string());
  // The document is named relative to the current folder, so that folder must be the one holding
  // it.
  ASSERT_EQ(chdir(pm::test::TempDir().c_str()), 0);
  pm::test::WriteTempFile("-n report.txt", "x");
  HINSTANCE r = ShellExecute(nullptr, nullptr, "-n report.txt", nullptr, nullptr, 1);
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(r), 32u);
  // The leading "./" still names the same file but keeps the opener from reading "-n" as an
  // option.
  EXPECT_EQ(AwaitArgs(), std::vector<std::string>{"./-n report.txt"});
}

TEST_F(Spawn, ShellExecuteFailures) {
  fs::path dir = PathWith({"xdg-open"});
  SetDocumentOpener((dir / "xdg-open").string());
  fs::path doc = pm::test::WriteTempFile("doc.txt", "x");
  auto answer = [](HINSTANCE h) { return reinterpret_cast<ULONG_PTR>(h); };
  EXPECT_EQ(
      answer(ShellExecute(nullptr, "open", (dir / "missing.txt").c_str(), nullptr, nullptr, 1)),
      SE_ERR_FNF);
  EXPECT_EQ(
      answer(ShellExecute(nullptr, "open", (dir / "none" / "x.txt").c_str(), nullptr, nullptr, 1)),
      SE_ERR_PNF);
  // The document exists and has an opener, so the verb "print" alone causes this refusal; in the
  // next call it is the parameter "-x".
  EXPECT_EQ(answer(ShellExecute(nullptr, "print", doc.c_str(), nullptr, nullptr, 1)),
            SE_ERR_NOASSOC);
  EXPECT_EQ(answer(ShellExecute(nullptr, "open", doc.c_str(), "-x", nullptr, 1)), SE_ERR_NOASSOC);
  EXPECT_EQ(answer(ShellExecute(nullptr, "open", "", nullptr, nullptr, 1)), SE_ERR_FNF);
  // An empty opener means there is none, so even a plain open of an existing document finds no
  // association.
  SetDocumentOpener("");
  EXPECT_EQ(answer(ShellExecute(nullptr, "open", doc.c_str(), nullptr, nullptr, 1)),
            SE_ERR_NOASSOC);
  EXPECT_FALSE(fs::exists(out_));
}

// A program named to ShellExecute is started itself: its parameters reach it
// split by the Windows rules, with shell characters as plain text.
TEST_F(Spawn, ShellExecuteStartsAProgramWithItsParametersAsArguments) {
  fs::path dir = PathWith({"app.exe"});
  auto answer = [](HINSTANCE h) { return reinterpret_cast<ULONG_PTR>(h); };
  // Shell characters such as ";" and "|" arrive as arguments of their own, and a\"b becomes a"b by
  // the same rule as in SplitCommandLine.
  EXPECT_GT(answer(ShellExecute(nullptr, nullptr, "app.exe",
                                "report.txt \"two words\" ; | $(ls) `id` a\\\"b", nullptr, 5)),
            32u);
  EXPECT_EQ(AwaitArgs(), (std::vector<std::string>{"report.txt", "two words", ";", "|", "$(ls)",
                                                   "`id`", "a\"b"}));
  EXPECT_EQ(answer(ShellExecute(nullptr, nullptr, (dir / "missing.exe").c_str(), "x", nullptr, 5)),
            SE_ERR_FNF);
}

// An xdg-open early in PATH is never the opener: only a fixed system path is.
TEST_F(Spawn, ShellExecuteNeverTakesTheOpenerFromPath) {
  fs::path dir = PathWith({"xdg-open"});
  fs::path doc = pm::test::WriteTempFile("doc.txt", "x");
  ResetDocumentOpener();
  // The answer is not checked, since it depends on whether this system has an opener at its fixed
  // path.
  ShellExecute(nullptr, "open", doc.c_str(), nullptr, nullptr, 1);
  // The call does not wait for the opener, so a wrongly started one gets time to leave its record
  // before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(out_)) << "the xdg-open of " << dir << " was started";
}

// The programs of this system come from the program's own folder only.
TEST_F(Spawn, ProgramBesideIgnoresPath) {
  // A program that is in PATH but not built beside the tests (the
  // programs of this system, fileupgrade and reposync, are).
  PathWith({"pm_path_only"});
  EXPECT_EQ(FindProgramBeside("pm_path_only"), "");
  EXPECT_NE(FindProgram("pm_path_only"), "") << "the PATH lookup still finds it";
  EXPECT_EQ(FindProgramBeside("/bin/sh"), "") << "a path is no bare name";
}

TEST(ModuleFileName, ProgramPathAndShortBuffer) {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileName(nullptr, buf, sizeof buf);
  ASSERT_GT(n, 0u);
  std::string path(buf, n);
  EXPECT_EQ(path, fs::canonical("/proc/self/exe").string());
  EXPECT_EQ(GetModuleFileName(ProgramModule(), buf, sizeof buf), n);

  char small[5];
  SetLastError(0);
  // A short buffer is filled with what fits, here four characters and the ending zero. The answer
  // is then the buffer size, not the full length, and the last error marks the cut.
  EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 5u);
  EXPECT_EQ(std::string(small), path.substr(0, 4));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  int notAModule = 0;
  EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(&notAModule), buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(Spawn, ACommandLineStartsInTheFolderGivenOrInTheCurrentOne) {
  PathWith({"tool"});
  // Makes the helper add its current folder to the record as the last entry.
  setenv("ARGDUMP_CWD", "1", 1);
  const fs::path folder = pm::test::TempDir() / "start in";
  fs::create_directories(folder);
  struct Case {
    std::string folder;
    std::string expected;
  };
  // The expected folder is made canonical because a process sees its current folder with links
  // resolved. The second case reads the folder at run time, since other tests in this process
  // change it.
  for (const Case& c : {Case{folder.string(), fs::canonical(folder).string()},
                        Case{"", fs::current_path().string()}}) {
    SCOPED_TRACE(c.folder);
    // AwaitArgs returns as soon as a record exists, so the first case's file would be taken for
    // the second's.
    fs::remove(out_);
    ASSERT_EQ(StartCommandLineIn("tool \"an argument\" two", c.folder), ERROR_SUCCESS);
    EXPECT_EQ(AwaitArgs(), (std::vector<std::string>{"an argument", "two", c.expected}));
  }
  // "tool" can be found through PATH, so the error comes from the missing start folder.
  EXPECT_EQ(StartCommandLineIn("tool", (folder / "missing").string()), ERROR_DIRECTORY);
  EXPECT_EQ(StartCommandLineIn("", ""), ERROR_FILE_NOT_FOUND);
}

}  // namespace
