/*
 * Runs reports with delimited text as their output and compares the bytes written, the message
 * boxes, the progress texts and the files opened with what is expected. A fixture supplies a faked
 * model with one flat table, and a second one derived from it swaps in a table holding two nested
 * tables. Export options are set first, then a section is added and the report is run, some tests
 * running it again with other options. The last tests cover failures: a file held open, a folder
 * that cannot be made, an opener that fails and a write cut short.
 */
#include "reports/rptdesigner/core/csv_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/winfile.h"
#include "run_fixture.h"

namespace {

using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Table;

// Message boxes that close a held file at the n-th box, then answer as the
// scripted boxes do.
struct ReleasingBoxes : pm::platform::MessageBoxService {
  ReleasingBoxes(std::shared_ptr<pm::platform::ScriptedMessageBox> inner, HANDLE* held, int at)
      : inner_(std::move(inner)), held_(held), at_(at) {}
  int Show(const pm::platform::MessageBoxCall& call) override {
    // Boxes count from 1. The handle is closed before the inner box answers, so a Retry given to
    // this very box already finds the file free. Nulling the caller's variable keeps the handle
    // from being closed twice.
    if (++shown_ == at_ && *held_ != nullptr) {
      CloseHandle(*held_);
      *held_ = nullptr;
    }
    return inner_->Show(call);
  }
  void Beep(UINT) override {}
  std::shared_ptr<pm::platform::ScriptedMessageBox> inner_;
  HANDLE* held_;
  int at_;
  int shown_ = 0;
};

class CsvTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // Hidden is the one leaf not included, yet the record set below still delivers its column; its
    // values must not reach the file.
    model_.propertyTrees[100] = Table("Activity", 100, true,
                                      {Leaf("Name", 101, true), Leaf("Cost", 102, true),
                                       Leaf("Note", 103, true), Leaf("Hidden", 104, false)});
    // Builds a new set on each call, because some tests run the report more than once.
    model_.recordSets[100] = [] {
      auto* set =
          new FakeRecordSet({JXR_COLUMN_TEXT, JXR_COLUMN_INT, JXR_COLUMN_TEXT, JXR_COLUMN_TEXT},
                            {FakeId(101), FakeId(102), FakeId(103), FakeId(104)});
      // Between them the rows hold a quote inside a text, a byte above 127, a line break inside a
      // cell, the comma used as delimiter, a negative number and an empty text.
      set->AddRow({Text("A0"), Int(12), Text("He said \"hi\""), Text("h")});
      set->AddRow({Text("Zo\xe9"), Int(7), Text("two\r\nlines"), Text("h")});
      set->AddRow({Text("x,y"), Int(-3), Text(""), Text("h")});
      return set;
    };
  }
  // Runs the template with the Activities section and answers the run's result.
  int RunActivities() {
    // Adds a section on every call, so a test that wants a second run of the same report calls Run
    // directly.
    t_->AddSection(FakeId(100), "Activities");
    return GetJXRReportRunner()->Run();
  }
};

// Texts are quoted only where they need it: the header names for their space, the note for its
// quotes (doubled inside), another for its line break and "x,y" for the delimiter. The CR LF
// inside a cell becomes a bare LF, lines end in CR LF, and two empty lines close the section.
TEST_F(CsvTest, CommaDelimitedTextIsWrittenAsASpreadsheetReadsIt) {
  SetExport(0, ",");
  EXPECT_EQ(RunActivities(), 1);
  EXPECT_EQ(Output(".csv"),
            "\"Activity Name\",\"Activity Cost\",\"Activity Note\"\r\n"
            "A0,12,\"He said \"\"hi\"\"\"\r\n"
            "Zo\xe9,7,\"two\nlines\"\r\n"
            "\"x,y\",-3,\r\n"
            "\r\n\r\n");
  EXPECT_FALSE(std::filesystem::exists(OutputFolder() / "T.txt"));
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  const std::vector<std::string> opened = Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened[0]), OutputFolder() / "T.csv");
}

// A spreadsheet reads the file as its cells: the spreadsheet program, where
// it is installed, loads the ".csv" as Windows-1252 comma-separated text,
// saves it as a workbook, and that workbook as UTF-8 text again.
TEST_F(CsvTest, ASpreadsheetReadsTheFileAsTwelveCells) {
  const char* office = "/usr/bin/soffice";
  if (!std::filesystem::exists(office)) GTEST_SKIP() << "no spreadsheet program installed";
  SetExport(0, ",");
  ASSERT_EQ(RunActivities(), 1);
  const std::filesystem::path book = pm::test::TempDir() / "book";
  const std::filesystem::path back = pm::test::TempDir() / "back";
  // Starts as a failure, so the check below passes only if the exit code was really filled in.
  DWORD code = 1;
  ASSERT_EQ(
      pm::platform::SpawnProgram(office,
                                 {"--headless", "--infilter=CSV:44,34,1,1", "--convert-to", "xlsx",
                                  "--outdir", book.string(), (OutputFolder() / "T.csv").string()},
                                 true, &code),
      0u);
  ASSERT_EQ(code, 0u);
  ASSERT_EQ(pm::platform::SpawnProgram(
                office,
                {"--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1",
                 "--outdir", back.string(), (book / "T.xlsx").string()},
                true, &code),
            0u);
  // A header and three rows of three columns make the twelve cells. The two empty lines that end
  // the original file must not come back as rows.
  EXPECT_EQ(pm::test::ReadFile(back / "T.csv"),
            // Text cells come back quoted, number cells bare.
            "\"Activity Name\",\"Activity Cost\",\"Activity Note\"\n"
            "\"A0\",12,\"He said \"\"hi\"\"\"\n"
            "\"Zo\xc3\xa9\",7,\"two\nlines\"\n"
            "\"x,y\",-3,\n");
}

// The same rows give different bytes by delimiter and qualifier. "x,y" stays bare wherever the
// comma is not the delimiter, and a line break inside a cell is a bare LF in a .csv but CR CR LF
// in a .txt.
TEST_F(CsvTest, OtherDelimitersAndQualifiersWriteATextFile) {
  struct Case {
    const char* what;
    // Kind 0 goes with the comma and a .csv file; 1 (tab), 2 (space) and 3 (a delimiter given as
    // text) go with .txt.
    int kind;
    std::string delimiter;
    // 0 is the double quote, 1 the single quote and 2 no qualifier at all. With the single quote,
    // double quotes inside a text are not doubled.
    int qualifier;
    std::string ext;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"tab", 1, "\t", 0, ".txt",
       "\"Activity Name\"\t\"Activity Cost\"\t\"Activity Note\"\r\n"
       "A0\t12\t\"He said \"\"hi\"\"\"\r\n"
       "Zo\xe9\t7\t\"two\r\r\nlines\"\r\n"
       "x,y\t-3\t\r\n\r\n\r\n"},
      {"space", 2, " ", 0, ".txt",
       "\"Activity Name\" \"Activity Cost\" \"Activity Note\"\r\n"
       "A0 12 \"He said \"\"hi\"\"\"\r\n"
       "Zo\xe9 7 \"two\r\r\nlines\"\r\n"
       "x,y -3 \r\n\r\n\r\n"},
      {"two colons: one line end in place of the last delimiter", 3, "::", 0, ".txt",
       "\"Activity Name\"::\"Activity Cost\"::\"Activity Note\"\r\n"
       "A0::12::\"He said \"\"hi\"\"\"\r\n"
       "Zo\xe9::7::\"two\r\r\nlines\"\r\n"
       "x,y::-3::\r\n\r\n\r\n"},
      {"none: x,y stays unquoted", 0, ",", 2, ".csv",
       "Activity Name,Activity Cost,Activity Note\r\n"
       "A0,12,He said \"hi\"\r\n"
       "Zo\xe9,7,two\nlines\r\n"
       "x,y,-3,\r\n\r\n\r\n"},
      {"single quote", 0, ",", 1, ".csv",
       "'Activity Name','Activity Cost','Activity Note'\r\n"
       "A0,12,'He said \"hi\"'\r\n"
       "Zo\xe9,7,'two\nlines'\r\n"
       "'x,y',-3,\r\n\r\n\r\n"},
  };
  // Added once, outside the loop, so that every case runs the same single section.
  t_->AddSection(FakeId(100), "Activities");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the files of the case before; otherwise a leftover .csv or .txt would upset the check
    // that only one of the two exists.
    std::filesystem::remove_all(OutputFolder());
    SetExport(c.kind, c.delimiter, c.qualifier);
    EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
    EXPECT_EQ(Output(c.ext), c.bytes);
    EXPECT_FALSE(std::filesystem::exists(OutputFolder() / (c.ext == ".csv" ? "T.txt" : "T.csv")));
  }
  EXPECT_EQ(Opened(cases.size()).size(), cases.size());
}

// Activity (Name, Inputs (Label), Outputs (Label), Cost) with the rows given.
class NestedCsvTest : public CsvTest {
 protected:
  // The base set-up runs first, and its tree and record set under id 100 are then replaced.
  void SetUp() override {
    CsvTest::SetUp();
    model_.propertyTrees[100] =
        Table("Activity", 100, true,
              {Leaf("Name", 101, true), Table("Inputs", 200, true, {Leaf("Label", 201, true)}),
               Table("Outputs", 300, true, {Leaf("Label", 301, true)}), Leaf("Cost", 102, true)});
    // Captures this and reads rows_ only when the data is asked for, so a test may fill rows_
    // after SetUp as long as it does so before the run.
    model_.recordSets[100] = [this] {
      auto* set = new FakeRecordSet(
          {JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET, JXR_COLUMN_RECORDSET, JXR_COLUMN_INT},
          {FakeId(101), FakeId(200), FakeId(300), FakeId(102)});
      for (const auto& r : rows_) {
        auto in = std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT},
                                                  std::vector<FakeId>{FakeId(201)});
        for (const auto& l : r.inputs) in->AddRow({Text(l)});
        auto out = std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT},
                                                   std::vector<FakeId>{FakeId(301)});
        for (const auto& l : r.outputs) out->AddRow({Text(l)});
        set->AddRow({Text(r.name), Nested(in), Nested(out), Int(r.cost)});
      }
      return set;
    };
  }
  struct Row {
    std::string name;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    int cost;
  };
  std::vector<Row> rows_;
};

// A record takes as many lines as its longest nested table. A0 has three inputs and one output, so
// it gets three lines, with Outputs blank on the last two; A1 has no nested rows and gives no line
// at all. Flag 1 repeats Name and Cost on each line, flag 0 writes them on the first line only.
TEST_F(NestedCsvTest, ANestedTableGivesOneLineARowAndItsParentsValuesByTheDuplicatesFlag) {
  rows_ = {{"A0", {"i1", "i2", "i3"}, {"o1"}, 5}, {"A1", {}, {}, 6}, {"A2", {"j"}, {"p"}, 7}};
  const std::string header =
      "\"Activity Name\",\"Inputs Label\",\"Outputs Label\",\"Activity Cost\"\r\n";
  SetExport(0, ",", 0, 1);
  EXPECT_EQ(RunActivities(), 1);
  EXPECT_EQ(Output(".csv"), header +
                                "A0,i1,o1,5\r\n"
                                "A0,i2,,5\r\n"
                                "A0,i3,,5\r\n"
                                "A2,j,p,7\r\n\r\n\r\n");
  SetExport(0, ",", 0, 0);
  // The section is already there from the first run; only the flag has changed.
  EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
  EXPECT_EQ(Output(".csv"), header +
                                "A0,i1,o1,5\r\n"
                                ",i2,,\r\n"
                                ",i3,,\r\n"
                                "A2,j,p,7\r\n\r\n\r\n");
}

TEST_F(NestedCsvTest, ANestedTableWithoutRowsInTheFirstRecordKeepsItsCells) {
  // The first record's Outputs table has no row at all: its cell still
  // stands between Inputs and Cost.
  rows_ = {{"A0", {"i1", "i2"}, {}, 5}, {"A1", {"k"}, {"q"}, 6}};
  SetExport(0, ",", 0, 0);
  EXPECT_EQ(RunActivities(), 1);
  // Each line has three commas, so Cost remains the fourth cell even where Outputs is empty.
  EXPECT_EQ(Output(".csv"),
            "\"Activity Name\",\"Inputs Label\",\"Outputs Label\",\"Activity Cost\"\r\n"
            "A0,i1,,5\r\n"
            ",i2,,\r\n"
            "A1,k,q,6\r\n\r\n\r\n");
}

// Puts an empty and a picture section before the Activities section and expects the same bytes as
// for Activities alone, while the progress still counts all three.
TEST_F(CsvTest, EmptyAndPictureSectionsWriteNothing) {
  Section(50, "Unselected");  // no selection: an empty section
  model_.pictureIds = {300};
  model_.propertyTrees[300] = Table("Diagram", 300, true, {Leaf("Name", 301, true)});
  model_.pictures[300] = [] {
    auto* list = new SPictureList;
    list->nCount = 1;
    list->ppPictures = new SDiagramPicture*[1];
    list->ppPictures[0] = new SDiagramPicture;
    list->ppPictures[0]->sName = "A0";
    list->ppPictures[0]->pPicture = new SJPEGPicture;
    return list;
  };
  t_->AddSection(FakeId(300), "Diagrams");
  SetExport(0, ",");
  boxes_->Answer(IDNO);  // the errors of the empty section: not shown
  EXPECT_EQ(RunActivities(), 1);
  EXPECT_EQ(Output(".csv"),
            "\"Activity Name\",\"Activity Cost\",\"Activity Note\"\r\n"
            "A0,12,\"He said \"\"hi\"\"\"\r\n"
            "Zo\xe9,7,\"two\nlines\"\r\n"
            "\"x,y\",-3,\r\n"
            "\r\n\r\n");
  EXPECT_EQ(model_.pictureKinds, std::vector<int>{0});
  EXPECT_EQ(script_.texts, (std::vector<std::string>{
                               "Getting data for section: 'Unselected' section",
                               "Getting data for section: 'Diagrams' section",
                               "Getting data for section: 'Activities' section",
                               "Generating section: ", "Generating section: 2Diagramssection",
                               "Generating section: 3Activitiessection"}));
  EXPECT_EQ(script_.pos, script_.high);  // the bar is full
  // Three sections with two steps each, one for getting the data and one for generating, match the
  // six texts above.
  EXPECT_EQ(script_.high, 6);
}

TEST_F(CsvTest, AHeldFileAsksToRetryAndAFreedOneIsWritten) {
  SetExport(1, "\t");
  std::filesystem::create_directories(OutputFolder());
  const std::string path = (OutputFolder() / "T.txt").string();
  // Share mode 0 refuses every other open while this handle lives, which is what makes the run's
  // own attempt to write fail.
  HANDLE held = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  t_->AddSection(FakeId(100), "Activities");
  const std::string ask = "Cannot open file " + OutputFolder().string() +
                          "/T.txt for writing! It might be already loaded in the TEXT reader!";

  // Cancel: nothing written, nothing opened.
  boxes_->Answer(IDCANCEL);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{ask});
  // The low four bits of a message box type are its button set; the mask removes the icon and
  // other flags.
  EXPECT_EQ(boxes_->Calls()[0].requestedType & 0xF, MB_RETRYCANCEL);

  // Retry while held; the reader lets go at the second question, and the
  // Retry that follows writes the file.
  boxes_->Answer(IDRETRY);
  boxes_->Answer(IDRETRY);
  // The first box is answered with Retry while the file is still held, so the question comes
  // again. The second box closes the handle before its Retry, and the third attempt to open
  // succeeds.
  auto releasing = std::make_shared<ReleasingBoxes>(boxes_, &held, 2);
  pm::platform::InstallService(releasing);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 1);
  pm::platform::InstallService(boxes_);
  // One question from the cancelled run and two from this one; the messages add up over both runs.
  EXPECT_EQ(Messages(), (std::vector<std::string>{ask, ask, ask}));
  EXPECT_NE(Output(".txt").find("A0\t12\t"), std::string::npos);
  EXPECT_EQ(Opened(1).size(), 1u);
  // Still open only if the second box never came.
  if (held != nullptr) CloseHandle(held);
}

TEST_F(CsvTest, AFolderThatCannotBeMadeEndsTheRunBeforeAnythingIsRead) {
  // Neither level exists, so the folder's parent is missing too, and the run is expected to report
  // that instead of making both.
  Doc()->SetOutputFolder((folder_ / "missing" / "deeper").string());
  t_->AddSection(FakeId(100), "Activities");
  ExpectBoxes(1);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot Create Directory " +
                                                 (folder_ / "missing" / "deeper").string()});
  // No data request and no progress window left over show that the folder is dealt with before the
  // model is asked for anything.
  EXPECT_TRUE(model_.dataRequests.empty());
  EXPECT_EQ(script_.liveProgress, 0);
}

TEST_F(CsvTest, AnOpenerThatFailsIsReported) {
  pm::platform::SetDocumentOpener("");
  SetExport(0, ",");
  ExpectBoxes(1);
  EXPECT_EQ(RunActivities(), 0);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Cannot run the TEXT reader (MS Excel,Notepad, etc)!"});
  // The run answers 0, yet the file is there: writing comes before opening and is not undone.
  EXPECT_FALSE(Output(".csv").empty());
}

// Run in a child whose files may not grow past 40 bytes.
TEST_F(CsvTest, DISABLED_WriteCutShortInChild) {
  SetExport(0, ",");
  ExpectBoxes(1);
  EXPECT_EQ(RunActivities(), 0);
  // A write that fails midway is reported with the same text as a file that cannot be opened.
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Cannot open file " + OutputFolder().string() +
                            "/T.csv for writing! It might be already loaded in the TEXT reader!"});
  EXPECT_TRUE(Opened().empty());
}

TEST_F(CsvTest, AShortFileIsNeitherReportedAsWrittenNorOpened) {
  std::string output;
  // The header line alone takes 49 bytes (three quoted names of 15, two commas and CR LF), so a
  // limit of 40 cuts the file before its first row.
  const int status = pm::test::RunTestInChild("CsvTest.DISABLED_WriteCutShortInChild", 40, &output);
  // Status 0 means the expectations inside the child held; otherwise its output is shown here.
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
