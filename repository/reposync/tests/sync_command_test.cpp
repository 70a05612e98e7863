// The synchronizer's start-up input: the connection fields of the command
// text and the password line from a pipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/process.h"
#include "repository/reposync/sync_command.h"

namespace {

using pm::reposync::PasswordLine;
using pm::reposync::SyncConnection;

// `command` holds the whole text including the two-character option. `expected` is compared only
// when `ok` is true, so the failing rows leave it empty.
struct ParseCase {
  const char* name;
  std::string command;
  bool ok;
  SyncConnection expected;
};

TEST(CommandText, FieldsParseByCommasTrimmedWithinTheirLimits) {
  // These strings sit on the edges of the limits. 63 characters pass for server and user and 64
  // fail; 255 pass for the master, and the last row appends one "m" to reach 256.
  const std::string long63(63, 's'), long64(64, 's'), master255(255, 'm');
  const std::vector<ParseCase> cases = {
      {"empty master and user, mode off", "-Msrv,,T,0,", true, {"srv", "", "T", "", 0}},
      {"lower-case option", "-msrv,db,SQLite,0,ann", true, {"srv", "db", "SQLite", "ann", 0}},
      {"blanks around 1 set the mode", "-Msrv,,T, 1 ,u", true, {"srv", "", "T", "u", 1}},
      {"other texts leave it off", "-Msrv,,T,yes,u", true, {"srv", "", "T", "u", 0}},
      {"11 is not 1", "-Msrv,,T,11,u", true, {"srv", "", "T", "u", 0}},
      {"text behind a fifth comma is ignored",
       "-M srv , m , T ,0, u ,secret,x",
       true,
       {"srv", "m", "T", "u", 0}},
      {"a blank inside a field stays",
       "-Mmy srv,,SQL Server,0,",
       true,
       {"my srv", "", "SQL Server", "", 0}},
      {"fields at their limits",
       "-M" + long63 + "," + master255 + ",T,0," + long63,
       true,
       {long63, master255, "T", long63, 0}},
      {"a single field", "-Msrv", false, {}},
      {"nothing behind the option", "-M", false, {}},
      {"no server", "-M ,m,T,0,u", false, {}},
      {"no server type", "-Msrv,m, ,0,u", false, {}},
      {"no mode field", "-Msrv,m,T", false, {}},
      {"server beyond its limit", "-M" + long64 + ",,T,0,", false, {}},
      {"user beyond its limit", "-Msrv,,T,0," + long64, false, {}},
      {"master beyond its limit", "-Msrv," + master255 + "m,T,0,", false, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The option test comes first because the parser gets only the text behind the option. Every
    // row has at least two characters, so `substr(2)` cannot throw; for "-M" it yields an empty
    // view, which has to fail.
    ASSERT_TRUE(pm::reposync::HasConnectionOption(c.command));
    // The prefilled values check both outcomes. A successful parse must overwrite all five fields,
    // so "-Msrv,,T,0," has to turn master and user from "old" into "" and the mode from 7 into 0.
    // A failed parse must leave "old" and 7 as they were, even if the first fields were valid.
    SyncConnection got{"old", "old", "old", "old", 7};
    EXPECT_EQ(pm::reposync::ParseConnectionFields(std::string_view(c.command).substr(2), got),
              c.ok);
    const SyncConnection& want = c.ok ? c.expected : SyncConnection{"old", "old", "old", "old", 7};
    EXPECT_EQ(got.server, want.server);
    EXPECT_EQ(got.master, want.master);
    EXPECT_EQ(got.serverType, want.serverType);
    EXPECT_EQ(got.user, want.user);
    EXPECT_EQ(got.windowsAuth, want.windowsAuth);
  }
  for (const char* other : {"", "-", "/Msrv,,T,0,", "-xsrv", "M-srv"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(pm::reposync::HasConnectionOption(other));
  }
}

TEST(PasswordLine, OneLineIsReadFromAPipeAndALongerOneIsRefusedWhole) {
  // The limit counts the password without its line end: 1,024 characters plus CR LF are 1,026
  // bytes and still accepted, while 1,025 characters are refused.
  const std::string limit(1024, 'p');
  struct Case {
    const char* name;
    std::string input;
    PasswordLine result;
    std::string password;
    std::string left;
  } cases[] = {
      {"a line", "secret\n", PasswordLine::kRead, "secret", ""},
      {"a Windows line end", "secret\r\n", PasswordLine::kRead, "secret", ""},
      {"no line end", "secret", PasswordLine::kRead, "secret", ""},
      {"only the first line", "secret\nmore\n", PasswordLine::kRead, "secret", "more\n"},
      {"blanks are part of it", " s e \n", PasswordLine::kRead, " s e ", ""},
      {"an empty line", "\n", PasswordLine::kNone, "", ""},
      {"end of file", "", PasswordLine::kNone, "", ""},
      {"at the limit", limit + "\n", PasswordLine::kRead, limit, ""},
      {"at the limit with CR LF", limit + "\r\n", PasswordLine::kRead, limit, ""},
      {"one beyond", limit + "x\n", PasswordLine::kTooLong, "", ""},
      {"far beyond", std::string(5000, 'p') + "\n", PasswordLine::kTooLong, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = pm::platform::OpenInputPipe(c.input);
    ASSERT_GE(fd, 0);
    // The old content must not survive any outcome, so kNone and kTooLong are expected to leave an
    // empty string rather than "before".
    std::string password = "before";
    EXPECT_EQ(pm::reposync::ReadPasswordLine(fd, password), c.result);
    EXPECT_EQ(password, c.password);
    if (c.result != PasswordLine::kTooLong) {
      // What is behind the line stays in the pipe.
      std::string rest;
      // Only the next line is compared. For "secret\nmore\n" the rest is "more"; with nothing
      // left, `find` returns npos and the expected text is "".
      pm::platform::ReadPipeLine(fd, 64, rest);
      EXPECT_EQ(rest, c.left.substr(0, c.left.find('\n')));
    }
    // The test owns the descriptor and closes it only after the second read, which still needs the
    // pipe.
    pm::platform::CloseInput(fd);
  }
}

TEST(PasswordLine, NothingIsReadWhenStandardInputIsNoPipe) {
  std::string password = "before";
  EXPECT_EQ(pm::reposync::ReadPasswordLine(-1, password), PasswordLine::kNone);
  EXPECT_EQ(password, "");
}

}  // namespace
