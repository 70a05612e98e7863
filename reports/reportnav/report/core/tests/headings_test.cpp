// Column headings: the control codes, their errors and the reference info.
#include "reports/reportnav/report/core/tests/report_fixture.h"

#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {
namespace {

class HeadingTest : public ReportTest {};

TEST_F(HeadingTest, CodesGiveFlagsNumberAndTitle) {
  CReport* r = MakeReport(MakeTable("T", {{RTM_COL_STRING, "A"}, {RTM_COL_STRING, "B"}}));
  // The rows show how codes add up: "~+" gives 0x000A and a further "!" adds 0x0004. The number of
  // "#-1" is -1 held in a WORD, hence 0xFFFF, and sets 0x0010 beside the 0x0001 of a plain number.
  // In " ~Word" the leading space means no code is read and the whole heading is the title.
  struct Case {
    const char* heading;
    WORD flags;
    WORD number;
    const char* title;
  } cases[] = {
      {"Plain words", 0, 0, "Plain words"},
      {"~+!", 0x000E, 0, ""},
      {" ~Word", 0, 0, " ~Word"},
      {"#12Word", 0x0001, 12, "Word"},
      {"#-1Word", 0x0011, 0xFFFF, "Word"},
      {"~+Word", 0x000A, 0, "Word"},
      {"@x", 0, 0, "x"},
      {"{{Word", 0, 0, "Word"},
      {"-|:?[]Word", 0x07E0, 0, "Word"},
      {"`<right>Word", 0, 0, "Word"},
  };
  for (const Case& c : cases) {
    // Starting from 0xFFFF shows up an output the parser leaves unwritten, since a heading without
    // codes must give 0 for both.
    WORD flags = 0xFFFF, number = 0xFFFF;
    const char* title =
        r->ParseColumnHeading(c.heading, 1, &flags, &number, nullptr, FALSE, nullptr);
    ASSERT_NE(title, nullptr) << c.heading;
    EXPECT_EQ(flags, c.flags) << c.heading;
    EXPECT_EQ(number, c.number) << c.heading;
    EXPECT_STREQ(title, c.title) << c.heading;
  }
  LONG linked = -1;
  // The "@" offset counts from the column being parsed: column 1 with -1 gives column 0. Flags and
  // number are passed as null here, so the parser has to accept callers that want just some of the
  // results.
  r->ParseColumnHeading("@-1Word", 1, nullptr, nullptr, &linked, FALSE, nullptr);
  EXPECT_EQ(linked, 0);
  std::string keyword;
  r->ParseColumnHeading("`<number>`<right>N", 1, nullptr, nullptr, nullptr, FALSE, &keyword);
  EXPECT_EQ(keyword, "right") << "the last keyword wins";
  EXPECT_TRUE(Messages().empty());
  // The table has columns 0 and 1, so index 2 is past the end and gives -1 rather than a type.
  EXPECT_EQ(r->GetColumnType(2), -1);
  EXPECT_EQ(r->GetColumnType(1), RTM_COL_STRING);
}

struct Recorder {
  std::vector<std::string> calls;
};

TEST_F(HeadingTest, ErrorsAreShownAndTheParseFails) {
  CReport* r = MakeReport(MakeTable("T", {{RTM_COL_STRING, "A"}}));
  // Static because a member function of a local class cannot use the automatic variables of the
  // function around it. The assignment below empties it, so a repeated run in the same process
  // starts clean.
  static Recorder record;
  record = Recorder();
  static int op = 0;
  struct Recording final : NoEditOperations {
    void* editOperation(CReport*, WORD number, WORD kind) override {
      record.calls.push_back("op " + std::to_string(number) + " " + std::to_string(kind));
      // The address serves as a non-null handle; nothing reads the int behind it.
      return &op;
    }
  };
  static Recording operations;
  SetEditOperationHost(&operations);
  // "^ue1" stands twice, differing in build alone: with TRUE the missing item number is an error,
  // with FALSE the same heading parses and gives a title.
  struct Case {
    const char* heading;
    BOOL build;
    const char* message;  // null: no message and a title
  } cases[] = {
      {"`x", FALSE, "Missing '<' in '`x'"},
      {"`<x", FALSE, "Missing '>' in '`<x'"},
      {"^z", FALSE, "Invalid edit operation 'z' in '^z'"},
      {"^u0", TRUE, "Missing edit operation ID in '^u0'"},
      {"^ue1", TRUE, "Item qualifier specified without item sequence number in '^ue1'"},
      {"^ue1", FALSE, nullptr},
      {"^uq1<select>", TRUE, "Query specified before item sequence number in '^uq1<select>'"},
      {"^uw1.1T", FALSE, "Illegal qualifier 'w' after '^' in ^uw1.1T"},
      {"^ue", FALSE, "Missing edit operation ID in '^ue'"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the size check below counts the messages of this heading and
    // not those of earlier ones.
    Messages().clear();
    const char* title =
        r->ParseColumnHeading(c.heading, 0, nullptr, nullptr, nullptr, c.build, nullptr);
    if (c.message == nullptr) {
      EXPECT_NE(title, nullptr) << c.heading;
      EXPECT_TRUE(Messages().empty()) << c.heading;
    } else {
      EXPECT_EQ(title, nullptr) << c.heading;
      ASSERT_EQ(Messages().size(), 1u) << c.heading;
      EXPECT_EQ(Messages()[0], c.message);
    }
  }
  // Nine headings lead to two calls, both for operation 1. They match "^ue1" and "^uq1<select>" in
  // build mode, where the operation is asked for before the missing item number is reported; "^u0"
  // fails without asking.
  EXPECT_EQ(record.calls, (std::vector<std::string>{"op 1 1", "op 1 1"}));
}

TEST_F(HeadingTest, BuildModeFillsTheOperationThroughTheCalls) {
  static std::vector<std::string> calls;
  calls.clear();
  static int op = 0, item = 0;
  struct Recording final : NoEditOperations {
    void* editOperation(CReport*, WORD number, WORD kind) override {
      calls.push_back("op " + std::to_string(number) + "/" + std::to_string(kind));
      return &op;
    }
    void* editItem(void*, int sequence, LONG column) override {
      calls.push_back("item " + std::to_string(sequence) + " col " + std::to_string(column));
      return &item;
    }
    void setItemParameter(void*, WORD id) override {
      calls.push_back("param " + std::to_string(id));
    }
    void addItemOptions(void*, WORD o) override { calls.push_back("options " + std::to_string(o)); }
    void setProcedure(void*, const std::string& s) override { calls.push_back("proc " + s); }
    void setItemDefault(void*, const std::string& s) override { calls.push_back("default " + s); }
  };
  static Recording operations;
  SetEditOperationHost(&operations);
  // Replaces the flags from SetUp and so drops KWBR_READ_ONLY_RESULTS for this test. It is done
  // before the report is made, so that the heading is never handled under the old flags.
  pm::reportnav::Browser().flags = KWBR_UNATTENDED;
  CReport* r = MakeReport(MakeTable("T", {{RTM_COL_STRING, "^ues2.1.7<upd_x><none>Title"}}));
  EXPECT_STREQ(r->GetColumnTitle(0), "Title");
  EXPECT_EQ(calls, (std::vector<std::string>{"op 2/1", "item 1 col 0", "param 7", "options 32",
                                             "proc upd_x", "default none", "options 4"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HeadingTest, ReferenceInfoTakesTheFirstReferringColumn) {
  // Columns 1 and 2 both point at column 0 (1 - 1 and 2 - 2), so the result shows which one wins:
  // column 1, with its number 4. The parameter column starts at 0 and must come back as -1, so it
  // has to be written even when there is none.
  CReport* r = MakeReport(MakeTable("T", {{RTM_COL_STRING, "Text"},
                                          {RTM_COL_LONG, "#4@-1Id"},
                                          {RTM_COL_LONG, "#+1@-2Other"},
                                          {RTM_COL_LONG, "N"}}));
  WORD number = 0;
  LONG parameterColumn = 0, referring = 0;
  EXPECT_TRUE(r->GetColumnRefInfo(0, number, parameterColumn, referring));
  EXPECT_EQ(referring, 1);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(parameterColumn, -1);
  EXPECT_FALSE(r->GetColumnRefInfo(3, number, parameterColumn, referring)) << "not a text column";
  std::string codes;
  // The codes are the part of the heading before the title; a heading without codes, such as "Id"
  // below, answers false.
  EXPECT_TRUE(r->GetColumnControlCodes("#4@-1Id", 1, codes));
  EXPECT_EQ(codes, "#4@-1");
  EXPECT_FALSE(r->GetColumnControlCodes("Id", 1, codes));
}

}  // namespace
}  // namespace report_test
