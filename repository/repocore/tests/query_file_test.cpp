// Batch scripts and query catalogue files: statements, comments,
// conditional sections, sections by marker, and the query folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

// Each test gets a query folder of its own through folder_. A test writes its script there and
// hands CQueryFile the bare file name, which the reader looks up in that folder.
class QueryFileTest : public RepoCoreTest {
 protected:
  ScopedQueryFolder folder_;
};

struct Statements {
  std::vector<std::string> delivered;
  std::string remainder;
};

// Collects statements until Read answers 0. What the CString holds at that moment is text that no
// run command followed, and it becomes the remainder: for "a\ngo\nb\n" that is "b\n". The bound of
// 1000 reads turns a reader that never answers 0 into a test failure instead of a hang.
Statements ReadAll(CQueryFile& file, bool exact) {
  Statements out;
  CString statement;
  for (int guard = 0; guard < 1000; ++guard) {
    if (file.Read(statement, exact) == 0) {
      out.remainder = statement;
      return out;
    }
    out.delivered.push_back(statement);
  }
  ADD_FAILURE() << "the reader never reached the end";
  return out;
}

struct ScriptCase {
  const char* name;
  // The kind that #IF DBMS is compared with: 172 matches SQLSERVER, 174 ORACLE, 200 POSTGRESQL and
  // 201 SQLITE. It also decides the comment syntax: under 179 braces enclose a comment and slash
  // comments stay.
  unsigned short dbms;
  unsigned short version;
  // The line that ends a statement. It is matched without regard to case and is not part of the
  // delivered text.
  const char* runCommand;
  const char* script;
  // Expected statements, with line ends reduced to "\n": "b\r\nGO\r\n" delivers "b\n".
  std::vector<std::string> statements;
  const char* remainder;
};

TEST_F(QueryFileTest, StatementReaderDeliversTheStatementsOfEachScript) {
  const ScriptCase cases[] = {
      {"the conditional example on Oracle 8 gives only its first statement",
       174,
       8,
       "/",
       "#IF DBMS == ORACLE\n#IF VERSION != 7\nselect 1 from dual\n#ENDIF\n"
       "#ELIF DBMS == INFORMIX\nselect 2\n#ELSE\nselect 3\n#ENDIF\n/\n",
       {"select 1 from dual\n"},
       ""},
      {"go and GO alone end a statement, go followed by text does not",
       172,
       0,
       "go",
       "a\ngo\nb\r\nGO\r\nc\ngo x\nd\n",
       {"a\n", "b\n"},
       "c\ngo x\nd\n"},
      {"two run-command lines make one statement",
       172,
       0,
       "go",
       "go\na\ngo\ngo\nb\ngo\n",
       {"a\n", "b\n"},
       ""},
      {"a dash comment goes with the rest of its line",
       172,
       0,
       "go",
       "select 1 -- why\ngo\n",
       {"select 1\n"},
       ""},
      {"a block comment start after a leading dash comment opens nothing",
       172,
       0,
       "go",
       "  -- note /* open\nselect 1\ngo\n",
       {"select 1\n"},
       ""},
      {"text, blank, comment, blank, text keeps both texts and blanks",
       172,
       0,
       "go",
       "a /* c */ b\ngo\n",
       {"a  b\n"},
       ""},
      {"a block comment closed three lines later removes the lines between",
       172,
       0,
       "go",
       "a /* x\ny\nz\n*/ b\ngo\n",
       {"a\n b\n"},
       ""},
      {"on Informix {go} ends, a brace comment goes, a slash comment stays",
       179,
       0,
       "{go}",
       "select {c} 1 /* k */\n{go}\n",
       {"select  1 /* k */\n"},
       ""},
      {"an Oracle hint line keeps its hint and block comments but not its dash comment",
       174,
       8,
       "/",
       "select /*+ INDEX(t) */ /* k */ x -- d\n/\n",
       {"select /*+ INDEX(t) */ /* k */ x\n"},
       ""},
      {"an Oracle IF on SQL Server skips to its ELSE, nested blocks included",
       172,
       0,
       "go",
       "#IF DBMS == ORACLE\no1\n#IF VERSION == 8\no2\n#ELSE\no3\n#ENDIF\n#ELSE\ns1\n#ENDIF\ngo\n",
       {"s1\n"},
       ""},
      {"a VERSION chain on 7 takes its ELIF",
       172,
       7,
       "go",
       "#IF VERSION == 8\nv8\n#ELIF VERSION == 7\nv7\n#ELSE\nother\n#ENDIF\ngo\n",
       {"v7\n"},
       ""},
      {"a VERSION chain on 8 takes its IF",
       172,
       8,
       "go",
       "#IF VERSION == 8\nv8\n#ELIF VERSION == 7\nv7\n#ELSE\nother\n#ENDIF\ngo\n",
       {"v8\n"},
       ""},
      {"a VERSION chain on 6 takes its ELSE",
       172,
       6,
       "go",
       "#IF VERSION == 8\nv8\n#ELIF VERSION == 7\nv7\n#ELSE\nother\n#ENDIF\ngo\n",
       {"other\n"},
       ""},
      {"a stray ENDIF is ignored and the level stays at 0",
       172,
       0,
       "go",
       "#ENDIF\n#ENDIF\n#IF DBMS == SQLSERVER\na\n#ENDIF\nb\ngo\n",
       {"a\nb\n"},
       ""},
      {"DBMS == SQLITE selects on kind 201",
       201,
       0,
       "go",
       "#IF DBMS == SQLITE\nlite\n#ELIF DBMS == POSTGRESQL\npg\n#ENDIF\ngo\n",
       {"lite\n"},
       ""},
      {"DBMS == POSTGRESQL selects on kind 200",
       200,
       0,
       "go",
       "#IF DBMS == SQLITE\nlite\n#ELIF DBMS == POSTGRESQL\npg\n#ENDIF\ngo\n",
       {"pg\n"},
       ""},
      {"BUILD == NDEBUG is taken, BUILD == _DEBUG is not",
       172,
       0,
       "go",
       "#IF BUILD == NDEBUG\nn\n#ENDIF\n#if BUILD == _DEBUG\nd\n#endif\ngo\n",
       {"n\n"},
       ""},
      {"a {go} followed by text stays text and the reader goes on",
       179,
       0,
       "{go}",
       "{go} select 1 {c}\n{go}\n",
       {"{go} select 1\n"},
       ""},
      {"unknown and malformed directives are dropped",
       172,
       0,
       "go",
       "#\n#WHATEVER x\n#IF NAME == X\nk\n#ELIF DBMS = ORACLE\n#ENDIF\n#ELSE\nz\ngo\n",
       {"k\nz\n"},
       ""},
      {"a statement without its run command is the remainder",
       172,
       0,
       "go",
       "a\ngo\nb\n",
       {"a\n"},
       "b\n"},
  };
  int n = 0;
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter gives each case its own file (s0.sql, s1.sql and so on), so no case writes over
    // the script of another.
    const std::string name = folder_.Write("s" + std::to_string(n++) + ".sql", c.script);
    CQueryFile file(name.c_str(), c.runCommand, c.dbms, c.version);
    // Exact mode: the run command must stand alone on its line, so "go x" remains text.
    const Statements got = ReadAll(file, true);
    EXPECT_EQ(got.delivered, c.statements);
    EXPECT_EQ(got.remainder, c.remainder);
  }
}

TEST_F(QueryFileTest, InexactModeEndsAStatementAtALineThatStartsWithTheRunCommand) {
  const std::string name = folder_.Write("s.sql", "a\ngo x\nb\ngo\n");
  CQueryFile file(name.c_str(), "go", 172, 0);
  const Statements got = ReadAll(file, false);
  // "go x" ends the first statement here and its "x" turns up in neither one. In exact mode the
  // same line would have been part of the text.
  EXPECT_EQ(got.delivered, (std::vector<std::string>{"a\n", "b\n"}));
  // Run-command lines count as lines too.
  EXPECT_EQ(file.GetNumLines(), 4);
  // This reader counts characters without line ends: 8 for a file of 12 bytes.
  EXPECT_EQ(file.GetBytesRead(), 1 + 4 + 1 + 2);
}

TEST_F(QueryFileTest, AFileThatCannotBeOpenedReportsOnceAndKeepsTheStatement) {
  ExpectBoxes(1);
  CQueryFile file("missing.sql", "go", 172, 0);
  CString statement = "kept";
  // A file that cannot be opened does not look like the end of the script: the answer is non-zero,
  // not 0. A loop that waits for 0 therefore needs a bound, as ReadAll has.
  EXPECT_NE(file.Read(statement, true), 0);
  EXPECT_NE(file.Read(statement, true), 0);
  EXPECT_EQ(statement, "kept");
  EXPECT_EQ(file.GetLength(), 0u);
  CString section = "kept too";
  // The section form of Read answers 1 in the same situation and leaves its argument alone as
  // well.
  EXPECT_EQ(file.Read(&section, "[", 0, 1), 1);
  EXPECT_EQ(section, "kept too");
  // Three reads were tried on the one object, and only one box came.
  EXPECT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(LastBoxText(), "Error reading SQL batch file missing.sql");
  EXPECT_EQ(LastLogged(), "Error reading SQL batch file missing.sql");
}

// Collects sections until Read answers 0. Unlike a statement's remainder, the text after the last
// marker is delivered as a section of its own, so nothing has to be fetched after the loop.
// Reaching the bound of 100 raises no failure here; the caller's comparison has to show it.
std::vector<std::string> Sections(CQueryFile& file, const char* marker, int wholeWord,
                                  int keepMarker) {
  std::vector<std::string> out;
  CString section;
  for (int guard = 0; guard < 100 && file.Read(&section, marker, wholeWord, keepMarker) != 0;
       ++guard) {
    out.push_back(section);
  }
  return out;
}

TEST_F(QueryFileTest, SectionReaderSplitsAtMarkerLines) {
  {
    CQueryFile file(folder_.Write("a.qry", "[One]\nx\n  [two] y\nz\n").c_str());
    // The text before the first marker is a section even when it is empty, hence the leading "".
    // Blanks before a marker do not hide it, and without whole-word matching more text may follow
    // it on the line.
    EXPECT_EQ(Sections(file, "[", 0, 1),
              (std::vector<std::string>{"", "[One]\nx\n", "  [two] y\nz\n"}));
  }
  {
    CQueryFile file(folder_.Write("b.qry", "x\ny").c_str());
    // No line end is added to a last line that has none.
    EXPECT_EQ(Sections(file, "[", 0, 1), (std::vector<std::string>{"x\ny"}));
  }
  {
    CQueryFile file(folder_.Write("c.qry", "head\n[A]\nx\n[A]B\ny\n").c_str());
    // Without the marker kept; a whole-word marker does not match "[A]B".
    EXPECT_EQ(Sections(file, "[a]", 1, 0), (std::vector<std::string>{"head\n", "x\n[A]B\ny\n"}));
  }
  {
    CQueryFile file(folder_.Write("d.qry", "p\nq\n").c_str());
    // With a null marker each line is a section.
    EXPECT_EQ(Sections(file, nullptr, 0, 0), (std::vector<std::string>{"p\n", "q\n"}));
  }
}

TEST_F(QueryFileTest, ALongLineComesInPiecesOfAtMost2047Characters) {
  const std::string longLine(5000, 'x');
  CQueryFile file(folder_.Write("long.qry", longLine + "\n[B]\n").c_str());
  const std::vector<std::string> got = Sections(file, "[", 0, 1);
  ASSERT_EQ(got.size(), 2u);
  // The pieces are joined again without a break, so the section equals the line as written.
  EXPECT_EQ(got[0], longLine + "\n");
  EXPECT_EQ(got[1], "[B]\n");
  EXPECT_EQ(file.GetNumLines(), 4);  // 2047 + 2047 + 907 characters, then the marker
  // The section reader counts line ends, unlike the statement reader: 5000 + 1 for the long line
  // and 4 for "[B]\n".
  EXPECT_EQ(file.GetBytesRead(), 5001 + 4);
  CQueryFile skipped(folder_.Write("long2.qry", "a\n[B]\nb\n").c_str());
  // A null target skips a section: the answer is still 1 and the reader moves on.
  EXPECT_EQ(skipped.Read(nullptr, "[", 0, 1), 1);
  // Two lines are read, "a" and the marker that ends its section; "b" is not reached yet.
  EXPECT_EQ(skipped.GetNumLines(), 2);
}

TEST_F(QueryFileTest, FullPathIsTheQueryFolderABackslashAndTheLastComponent) {
  CString folder;
  CQueryFile::GetQueryPath(folder);
  EXPECT_EQ(folder, folder_.Folder().string());
  const std::pair<const char*, const char*> names[] = {
      {"C:\\Program Files\\sub\\QuillonQuery.SQL", "QuillonQuery.SQL"},
      {"dir/x.sql", "x.sql"},
      {"plain.sql", "plain.sql"},
  };
  for (const auto& [given, last] : names) {
    SCOPED_TRACE(given);
    CString name = given;
    // BuildFullPath also leaves the full path in its argument, and the GetFullPath check below
    // relies on that. This is why a fresh CString is made from the given name for each case.
    EXPECT_EQ(CQueryFile::BuildFullPath(name), folder_.Folder().string() + "\\" + last);
    CQueryFile file(given);
    // The file name stays as the caller gave it, folders included; only the full path is reduced
    // to the last component.
    EXPECT_EQ(std::string(file.GetFileName()), given);
    EXPECT_EQ(std::string(file.GetFullPath()), name);
  }
  // The file is opened through that path.
  folder_.Write("plain.sql", "a\ngo\n");
  // The folders "some\where" do not exist in the query folder. The open succeeds because only
  // "plain.sql" is looked up there.
  CQueryFile file("some\\where\\plain.sql", "go", 172, 0);
  // The length is in bytes with line ends: 2 for "a\n" and 3 for "go\n".
  EXPECT_EQ(file.GetLength(), 5u);
}

}  // namespace
}  // namespace repocore_test
