/*
 * Checks the table of server types through its lookups by index, name and pointer, and through the
 * accessors that take the handle a lookup returns. Most tests address a type by its position, so
 * they rely on the order of the table: 0 and 1 are the SQL Server types, 3 is Oracle, 4 Informix,
 * 5 PostgreSQL and 6 SQLite. The tests only read the table and can run in any order. One of them
 * compares a built-in command list with the raw resource bytes, and the last covers how the
 * application's name is made from a program path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/resources.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace {

TEST(ServerTypes, EntriesParseWithTheirKindsModulesAndTexts) {
  ASSERT_EQ(GetServerTypeCount(), 7);
  // The three arrays run in parallel with the table. Index 5, for example, must give kind 200,
  // module number 19 and version 15, which is the PostgreSQL 15 entry served over ODBC.
  const int kinds[] = {172, 172, 173, 174, 179, 200, 201};
  const int modules[] = {9, 9, 10, 13, 19, 19, 19};
  const int versions[] = {7, 8, 10, 8, 7, 15, 3};
  for (WORD i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    AppServerInfo* t = FindServerTypeByNdx(i);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(GetAppServerDBMS(t), static_cast<DWORD>(kinds[i]));
    EXPECT_EQ(GetAppServerFormat(t), modules[i]);
    EXPECT_EQ(GetAppServerVers(t), static_cast<DWORD>(versions[i]));
  }
  // Seven entries have the indexes 0 to 6, so 7 is the first one past the end and gives null.
  EXPECT_EQ(FindServerTypeByNdx(7), nullptr);
  AppServerInfo* pg = FindServerTypeByName("PostgreSQL 15 (using ODBC)");
  ASSERT_NE(pg, nullptr);
  EXPECT_STREQ(GetAppServerBatExt(pg), ".PGS");
  EXPECT_STREQ(GetAppServerDatabaseString(pg), "Schema");
  EXPECT_STREQ(GetAppServerSizeString(pg), "Size");
  EXPECT_STREQ(GetAppServerRunCommand(pg), "go");
  EXPECT_STREQ(pm::dbclient::ServerInsertFormat(pg), "INSERT INTO %s (%s) VALUES (%s)");
  EXPECT_STREQ(pm::dbclient::ServerCallFormat(pg), "{call %s %s}\n");
  EXPECT_EQ(IsAppDatabaseNameRequired(pg), 0);
  AppServerInfo* lite = FindServerTypeByName("SQLite 3 embedded (using ODBC)");
  ASSERT_NE(lite, nullptr);
  EXPECT_STREQ(GetAppServerBatExt(lite), ".SQ3");
  EXPECT_STREQ(GetAppServerDatabaseString(lite), "Database");
  AppServerInfo* ora = FindServerTypeByName("Oracle Vers. 8.xx/9i/10g");
  ASSERT_NE(ora, nullptr);
  EXPECT_STREQ(pm::dbclient::ServerBlockPrefix(ora), "BEGIN\n");
  EXPECT_STREQ(pm::dbclient::ServerBlockSuffix(ora), "END;\n");
  EXPECT_STREQ(GetAppServerRunCommand(ora), "/");
  EXPECT_STREQ(GetAppServerDatabaseString(ora), "Tablespace");
  EXPECT_EQ(IsAppDatabaseNameRequired(FindServerTypeByNdx(0)), 1);
}

TEST(ServerTypes, CommandIndexBoundsAndUnknownHandles) {
  AppServerInfo* ora = FindServerTypeByNdx(3);
  EXPECT_STREQ(GetAppServerCommand(ora, 19),
               "Select TABLESPACE_NAME \"name\",DECODE(AUTOEXTENSIBLE, 'YES', 1, 0) "
               "\"autoextend\" FROM DBA_DATA_FILES");
  // A command list has the indexes 0 to 19. Past its end the answer is empty text, the same as for
  // the unfilled entry 3, so a caller cannot tell the two apart. Null is kept for an unknown
  // handle.
  EXPECT_STREQ(GetAppServerCommand(ora, 20), "");
  EXPECT_STREQ(GetAppServerCommand(ora, 3), "");
  // The address of a lone int, neither null nor in the table. A call that read type fields through
  // it would run past the int, so the handle has to be looked up before it is used.
  int bogus = 0;
  auto* unknown = reinterpret_cast<const AppServerInfo*>(&bogus);
  EXPECT_EQ(GetAppServerCommand(unknown, 1), nullptr);
  EXPECT_EQ(GetAppServerName(unknown), nullptr);
  EXPECT_EQ(GetAppServerDBMS(unknown), 0u);
  EXPECT_EQ(FindServerTypeByPtr(&bogus), nullptr);
  EXPECT_EQ(isUjmSqlError(unknown, 50100), 0);
  EXPECT_STREQ(pm::dbclient::ServerParamMarker(unknown), "");
}

TEST(ServerTypes, BothSqlServerTypesShareOneListThe2000ListDiffersOnlyInZero) {
  AppServerInfo* s7 = FindServerTypeByNdx(0);
  AppServerInfo* s8 = FindServerTypeByNdx(1);
  // EXPECT_EQ on two char pointers compares addresses, so this proves that both types share one
  // list and not merely equal texts.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GetAppServerCommand(s7, i), GetAppServerCommand(s8, i));
  // The 2000 list stays loaded without a type: read it from the resource.
  auto bytes = pm::platform::FindResourceBytes(pm::dbclient::LibraryModule(),
                                               "SQLUJM_SQLSERVER2K_BUILT_IN_COMMANDS", RT_RCDATA);
  ASSERT_FALSE(bytes.empty());
  // The resource holds the commands back to back, each ended by a zero, so p moves on by the
  // text's length plus one.
  const char* p = reinterpret_cast<const char*>(bytes.data());
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    std::string expected = GetAppServerCommand(s7, i);
    if (i == 0) {
      // Builds the 2000 form of entry 0 by replacing each "SUSER_ID()". For "a SUSER_ID() b" the
      // hit is at 2, "a " and the new call are appended, and the search goes on at 12, just past
      // the 10 characters found.
      std::string replaced;
      for (std::size_t at = 0;;) {
        std::size_t hit = expected.find("SUSER_ID()", at);
        // Runs before the end test so that the tail is kept: with no further hit, substr takes
        // everything that is left.
        replaced += expected.substr(at, hit - at);
        if (hit == std::string::npos) break;
        replaced += "convert(int,SUSER_SID())";
        at = hit + 10;
      }
      // Without a replacement the two lists would have no difference to check, so entry 0 must
      // contain the old call at least once.
      EXPECT_NE(replaced, expected);
      expected = replaced;
    }
    EXPECT_EQ(std::string(p), expected);
    p += std::strlen(p) + 1;
  }
}

TEST(ServerTypes, FindByNameIsExactAndCaseSensitive) {
  EXPECT_EQ(FindServerTypeByName(""), nullptr);
  EXPECT_EQ(FindServerTypeByName(nullptr), nullptr);
  EXPECT_EQ(FindServerTypeByName("informix vers. 9.xx"), nullptr);
  EXPECT_EQ(FindServerTypeByName("Informix Vers. 9.xx"), FindServerTypeByNdx(4));
  // A name that is only the beginning of an entry's name does not match either.
  EXPECT_EQ(FindServerTypeByName("Informix Vers. 9.x"), nullptr);
}

TEST(ServerTypes, RepositoryErrorRanges) {
  AppServerInfo* ifx = FindServerTypeByNdx(4);
  AppServerInfo* ora = FindServerTypeByNdx(3);
  struct Case {
    AppServerInfo* type;
    LONG error;
    SHORT expected;
  };
  // Informix has the single number -746, with both neighbours refused. Oracle has a range with
  // both ends included, 20100 to 20999.
  const Case cases[] = {{ifx, -746, 1},  {ifx, -745, 0},  {ifx, -747, 0},  {ifx, 50100, 0},
                        {ora, 20100, 1}, {ora, 20999, 1}, {ora, 20099, 0}, {ora, 21000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(isUjmSqlError(c.type, c.error), c.expected);
  }
  EXPECT_EQ(GetAppServerFirstError(ifx), -746);
}

TEST(ServerTypes, PackageNamesOnlyForOracle) {
  AppServerInfo* ora = FindServerTypeByNdx(3);
  // The prefix carries its own dot, so it can be put straight before the procedure name. An
  // unknown procedure gives empty text, while a type without packages gives null.
  EXPECT_STREQ(GetPackageName(ora, "tvr_object_get_id"), "tvr_get_ids.");
  EXPECT_STREQ(GetPackageName(ora, "tvr_object_get_ids"), "");
  EXPECT_STREQ(GetPackageName(ora, "TVR_OBJECT_GET_ID"), "");
  EXPECT_EQ(GetPackageName(FindServerTypeByNdx(0), "tvr_object_get_id"), nullptr);
}

TEST(ServerTypes, ParameterMarkersByModule) {
  EXPECT_STREQ(pm::dbclient::ServerParamMarker(FindServerTypeByNdx(4)), "?");
  EXPECT_STREQ(pm::dbclient::ServerParamMarker(FindServerTypeByNdx(6)), "?");
  // A printf format that takes a text and an unsigned number: "p" and 1 would give ":p1". The
  // types with "?" have markers without a name.
  EXPECT_STREQ(pm::dbclient::ServerParamMarker(FindServerTypeByNdx(3)), ":%s%u");
  EXPECT_STREQ(pm::dbclient::ServerParamMarker(FindServerTypeByNdx(0)), ":%s%u");
}

TEST(ServerTypes, RepositoryCommandsOfTheNewTypes) {
  AppServerInfo* pg = FindServerTypeByNdx(5);
  AppServerInfo* lite = FindServerTypeByNdx(6);
  EXPECT_STREQ(GetAppServerCommand(pg, 4), "SELECT version()");
  EXPECT_STREQ(GetAppServerCommand(lite, 4), "SELECT sqlite_version()");
  // Entries 5 and 11 are formats, and their %s has to be filled in before the command can be sent.
  EXPECT_STREQ(GetAppServerCommand(pg, 5), "SELECT * FROM %s.qnMaster");
  EXPECT_STREQ(GetAppServerCommand(lite, 0), "SELECT 1 AS UserId, 1 AS IsDBO");
  EXPECT_STREQ(GetAppServerCommand(pg, 11), "SET search_path TO %s");
  EXPECT_STREQ(GetAppServerCommand(lite, 11), "");
  for (int empty : {3, 12, 13, 15, 18}) {
    EXPECT_STREQ(GetAppServerCommand(pg, empty), "") << empty;
    EXPECT_STREQ(GetAppServerCommand(lite, empty), "") << empty;
  }
}

TEST(ApplicationName, FolderAndExtensionGoFirstLetterUp) {
  EXPECT_EQ(pm::dbclient::ApplicationNameOf("/opt/x/bin/drivers_tests"), "Drivers_tests");
  // Both kinds of slash end the folder part. The extension is dropped and the letters after the
  // first are lowered, so "MODELSTUDIO.EXE" becomes "Modelstudio".
  EXPECT_EQ(pm::dbclient::ApplicationNameOf("C:\\Apps\\MODELSTUDIO.EXE"), "Modelstudio");
  EXPECT_EQ(pm::dbclient::ApplicationNameOf("/bin/9lives"), "9lives");
  // Taken from the running program, so this holds only while the test program is called
  // dbclient_tests.
  EXPECT_EQ(pm::dbclient::ApplicationName(), "Dbclient_tests");
}

}  // namespace
