// The delimiter, import and export grids worked headless through the grid
// kit's driver over a recording storage and the application's dictionary
// meta-data; the export's file written through the save dialog.
#include "modelstudio/exchange/dictionary_grids.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

using platform::ScopedService;
using platform::ScriptedMessageBox;

// Works the grids without showing them: rows come from a temporary CSV or a list of records in
// memory, and results are read back from cells, committed records, message boxes or written files.
// The storage serves both directions, giving its list to an export and keeping what an import
// commits, with one name it can be told to refuse. The fixture owns that storage and the grids
// point to it, so a grid must not outlive its test. An import grid gets its kind before it is
// initialized and its names afterwards; an export grid gets its kind after.
class RecordingStorage : public CStorage {
 public:
  BOOL GetNextRecord(CAllInOneData& r) override {
    // At the end of the list r is left as it was; the return value alone says there is no record.
    if (next >= out.size()) return FALSE;
    r = out[next++];
    return TRUE;
  }
  BOOL CommitRecord(CAllInOneData& r) override {
    // The record is kept before the answer is given, so a refused record is in committed too. With
    // reject "B", the records A and B are both kept although B returns FALSE.
    committed.push_back(r);
    return r.m_strName != reject ? TRUE : FALSE;
  }
  // Rewinds the reading position and leaves both lists alone, so the same records can be exported
  // again.
  void Reset() override { next = 0; }
  void Prepare(int kind) override { prepared.push_back(kind); }
  void GetUdpColumnNames(std::vector<std::string>& names) override {
    // Names are appended with the prefix that marks a UDP column, so "Cost" becomes the header
    // "UDP: Cost".
    for (const std::string& u : udps) names.push_back("UDP: " + u);
  }
  std::vector<CAllInOneData> out, committed;
  std::vector<std::string> udps;
  std::vector<int> prepared;
  // No record in these tests has this name, so commits succeed until a test sets another.
  std::string reject = "\x01";
  size_t next = 0;
};

class DictionaryGridsTest : public ::testing::Test {
 protected:
  // The resource handle is built first, because the meta-data registration below runs with the
  // program's strings in reach.
  DictionaryGridsTest() : resources_(GetRC_Handle()), profile_("Norvex Quorba") {
    _rcInst = GetRC_Handle();
    CXVMetaData::Initialize();
    pm::shell::RegisterDictionaryMetaData();
    profile_.SetRegistryKey("Halvane\\Grids");
    settings_.SetSettingsProfile(&profile_);
    settings_.m_strDefaultSection = "Ardel";
    // The hook keeps a pointer to a member of this fixture, which is why the destructor withdraws
    // it before the members go.
    pm::shell::SetHookSettings(&settings_);
  }
  ~DictionaryGridsTest() override {
    pm::shell::SetHookSettings(nullptr);
    pm::platform::ui::ResetCommonDialogs();
    CXVMetaData::Terminate();
  }
  // An import grid over a file of the text, kind set, first row as names.
  std::unique_ptr<CImportIntoDataStructure> Import(const std::string& text, int kind,
                                                   bool names = true) {
    const std::string path = WriteTempFile("dict.csv", text).string();
    auto grid = std::make_unique<CImportIntoDataStructure>(&storage_, path);
    // The kind decides which property a header means: "Name" binds to 20 for kind 8 and to 21 for
    // kind 1. It is therefore known before the first row is taken as names.
    grid->SetObjectType(kind);
    grid->InitializeGrid();
    if (names) grid->SetFirstRowNames(TRUE);
    return grid;
  }
  static std::vector<std::string> Headers(const CGXGridCore& g) {
    std::vector<std::string> h;
    // Row 0 holds the headers and column 1 the record's check box, so the first field of a file
    // stands in column 2.
    for (ROWCOL c = 2; c <= g.GetColCount(); ++c) h.push_back(g.GetValueRowCol(0, c));
    return h;
  }
  pm::platform::ScopedResourceHandle resources_;
  pm::platform::AppProfile profile_;
  pm::shell::CArdel2Settings settings_;
  RecordingStorage storage_;
};

// ---- delimiter grid ------------------------------------------------------------

TEST_F(DictionaryGridsTest, RecordToggleAsksForANameOnlyWhenThereIsANameColumn) {
  struct Case {
    const char* name;
    const char* file;
    const char* typed;  // the name cell's text before the toggles
    int row;
    bool on;
    // Counts the boxes raised by the toggles, without those already shown while the grid was
    // built.
    size_t boxes;
  };
  const Case cases[] = {
      {"no name column: on without a question", "Colour,Size\r\n,x\r\n", nullptr, 1, true, 0},
      {"a name of spaces is not empty", "Name,Definition\r\nA,d\r\n", "  ", 1, true, 0},
      {"an empty name refuses 11106", "Name,Definition\r\n,d\r\n", nullptr, 1, false, 1},
      {"attribute name 53 counts", "Name,Entity\r\n,E\r\n", nullptr, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedService<ScriptedMessageBox> box;
    // Two answers are enough for each case: at most one box while the names are taken and one when
    // the record is switched on.
    box->Answer(IDOK);
    box->Answer(IDOK);
    // The case's own text picks the kind: the one that mentions 53 runs as kind 10, the others as
    // kind 8. Rewording a case can change its kind.
    const int kind = std::string(c.name).find("53") != std::string::npos ? 10 : 8;
    auto grid = Import(c.file, kind);
    // Without a name column taking the names has said "Too many names".
    const size_t before = box->Calls().size();
    // Column 2 is the name column here. Two spaces replace "A", and the record can still be
    // switched on, so the check does not trim.
    if (c.typed) grid->SetValueRange(c.row, 2, c.typed);
    CGXGridDriver driver(*grid);
    ASSERT_TRUE(grid->IsRecordOn(c.row));
    // Off, then on again through the check box.
    ASSERT_TRUE(driver.Activate(c.row, 1));
    // Switching off raises no question, even with an empty name; the name matters at the second
    // toggle, which leaves the record off when it is refused.
    grid->ToggleRecord();
    EXPECT_FALSE(grid->IsRecordOn(c.row));
    grid->ToggleRecord();
    EXPECT_EQ(grid->IsRecordOn(c.row) != FALSE, c.on);
    EXPECT_EQ(box->Calls().size() - before, c.boxes);
    if (c.boxes) {
      EXPECT_NE(box->Calls().back().text.find("Name field cannot be empty."), std::string::npos);
    }
  }
}

TEST_F(DictionaryGridsTest, EditingTheNameAsksBeforeSwitchingTheRecordAndNoKeepsEditing) {
  ScopedService<ScriptedMessageBox> box;
  auto grid = Import("Name,Definition\r\nA,d\r\nB,e\r\n", 8);
  // Column 2 must be the bound name column, or the edits below would raise no question.
  ASSERT_EQ(grid->GetBinding(2), 20);
  CGXGridDriver driver(*grid);
  // Emptying the name of a record that is on: 11107, No keeps editing.
  box->Answer(IDNO);
  ASSERT_TRUE(driver.Activate(1, 2));
  ASSERT_TRUE(driver.Delete());
  // After No the transfer fails and the cell stays in edit with its emptied text, so the next
  // transfer asks the same question again without new typing.
  EXPECT_FALSE(grid->TransferCurrentCell());
  EXPECT_TRUE(grid->GetCurrentCellControl()->IsActive());
  EXPECT_TRUE(grid->IsRecordOn(1));
  // Yes switches it off.
  box->Answer(IDYES);
  EXPECT_TRUE(grid->TransferCurrentCell());
  // The name is now empty and the record off, which is the starting state for the opposite
  // question.
  EXPECT_FALSE(grid->IsRecordOn(1));
  // A name typed into a record that is off: 11108, Yes switches it on.
  box->Answer(IDYES);
  ASSERT_TRUE(driver.Activate(1, 2));
  ASSERT_TRUE(driver.Type("C"));
  EXPECT_TRUE(grid->TransferCurrentCell());
  EXPECT_TRUE(grid->IsRecordOn(1));
  // Calls 0 and 1 are the same question answered No and then Yes; call 2 is the one for switching
  // on.
  ASSERT_EQ(box->Calls().size(), 3u);
  EXPECT_NE(box->Calls()[0].text.find("disable this record"), std::string::npos);
  EXPECT_NE(box->Calls()[2].text.find("enable this record"), std::string::npos);
  EXPECT_TRUE(box->Errors().empty());
}

TEST_F(DictionaryGridsTest, FirstRowFlagSetTwiceToOneValueChangesNothingTheSecondTime) {
  auto grid = Import("Name,Definition\r\nA,d\r\n", 8);
  ASSERT_EQ(grid->GetRowCount(), 1u);
  // Property 23 is the Definition in column 3. Marking it hides the column and sets the mark
  // attribute in its header cell.
  grid->MarkPropertyColumn(23, TRUE);
  EXPECT_TRUE(grid->IsColHidden(3));
  // Taking the names afresh would lose the mark and could use up the data row as a header; the
  // checks below rule out both.
  grid->SetFirstRowNames(TRUE);  // no change: the mark stays
  EXPECT_TRUE(grid->IsColHidden(3));
  EXPECT_EQ(grid->GetStoredStyle(0, 3)->GetUserAttribute(CDelimiterGrid::kMarkAttr), "1");
  EXPECT_EQ(grid->GetRowCount(), 1u);
  // Marking a property without a column changes only the last mark.
  grid->MarkPropertyColumn(47, FALSE);
  // Property 47 has no column in this file, so the last mark becomes 0 while the mark on column 3
  // stays.
  EXPECT_EQ(grid->GetLastMark(), 0);
  EXPECT_TRUE(grid->IsColHidden(3));
}

TEST_F(DictionaryGridsTest, DisabledRecordsAreShadedGrey) {
  auto grid = Import("Name,Definition\r\nA,d\r\n", 8);
  // The check box value is written directly, without a toggle, and the colour of the cells beside
  // it still follows.
  grid->SetValueRange(1, 1, "0");
  EXPECT_EQ(grid->GetStoredStyle(1, 3)->GetInterior(), GXGetSysColor(17));
  grid->SetValueRange(1, 1, "1");
  EXPECT_EQ(grid->GetStoredStyle(1, 3)->GetInterior(), GXGetSysColor(GX_COLOR_WINDOW));
}

// ---- import grid ---------------------------------------------------------------

TEST_F(DictionaryGridsTest, HeaderNamesBindInAnyCaseWithSpacesAndTwoNamesFail) {
  for (const char* header : {" name ", "NAME", "Name"}) {
    SCOPED_TRACE(header);
    // Kind 1 binds the name to 21, however the header is written; spaces around it and its case do
    // not count.
    auto grid = Import(std::string(header) + ",Definition\r\nA,d\r\n", 1);
    EXPECT_EQ(grid->GetBinding(2), 21);
    EXPECT_EQ(grid->GetBinding(3), 23);
  }
  ScopedService<ScriptedMessageBox> box;
  // The same complaint comes twice, once while the names are taken and once from Run, so two
  // answers are queued.
  box->Answer(IDOK);
  box->Answer(IDOK);
  auto grid = Import("Name,name\r\nA,B\r\n", 1);
  // A result of -1 means Run gave up before the first commit, unlike a positive result, which
  // counts refused rows.
  EXPECT_EQ(grid->Run(), -1);
  EXPECT_TRUE(storage_.committed.empty());
  ASSERT_EQ(box->Calls().size(), 2u);  // when the names are taken and at Run
  EXPECT_EQ(box->Calls()[1].text, "Too many names");
}

TEST_F(DictionaryGridsTest, FirstRowOffKeepsTheHeaderTextsAndTheirBindings) {
  auto grid = Import("Name,Definition\r\nA,d\r\n", 8);
  grid->SetFirstRowNames(FALSE);
  EXPECT_EQ(Headers(*grid), (std::vector<std::string>{"Name", "Definition"}));
  // The header line is back as data: "Name,Definition" is row 1 and "A,d" row 2, while the column
  // headers and bindings learned from it remain.
  EXPECT_EQ(grid->GetRowCount(), 2u);
  EXPECT_EQ(grid->GetValueRowCol(1, 2), "Name");
  EXPECT_EQ(grid->GetBinding(2), 20);
}

TEST_F(DictionaryGridsTest, RetrySkipsDisabledRowsAndRowsAddedBefore) {
  auto grid = Import("Name,Definition\r\nA,1\r\nB,2\r\nC,3\r\n", 8);
  storage_.reject = "B";
  grid->SetValueRange(3, 1, "0");  // C off
  // Of the three rows A is added, B refused and C skipped because it is off. The result counts the
  // refused ones, so it is 1.
  EXPECT_EQ(grid->Run(), 1);       // B rejected
  EXPECT_EQ(storage_.prepared.back(), 8);
  EXPECT_EQ(grid->CountAddedRows(), 1);
  // An added row is hidden, which leaves the refused B in view for another attempt.
  EXPECT_TRUE(grid->IsRowHidden(1));
  EXPECT_FALSE(grid->IsRowHidden(2));
  // Emptied so that the checks below see the records of the second run alone.
  storage_.committed.clear();
  storage_.reject.clear();
  grid->SetRetryMode(TRUE);
  grid->SetOverrideExisting(TRUE);
  EXPECT_EQ(grid->Run(), 0);
  // Only B is sent again: A was added before and C is still off.
  ASSERT_EQ(storage_.committed.size(), 1u);
  EXPECT_EQ(storage_.committed[0].m_strName, "B");
  EXPECT_EQ(storage_.committed[0].m_strDefinition, "2");
  // The override setting travels with the record, as a flag the storage can read.
  EXPECT_EQ(storage_.committed[0].m_nUpdateExisting, 1);
  // The count runs on over both attempts, A from the first and B from the second.
  EXPECT_EQ(grid->CountAddedRows(), 2);
}

TEST_F(DictionaryGridsTest, UdpHeadersFillUdpValuesOnlyForKindsThatTakeThem) {
  for (int kind : {1, 8}) {
    SCOPED_TRACE(kind);
    storage_.committed.clear();
    // The storage lists no UDP names here, so the column is recognised by its header text alone.
    auto grid = Import("Name,UDP: Cost\r\nA,12\r\n", kind);
    EXPECT_EQ(grid->Run(), 0);
    ASSERT_EQ(storage_.committed.size(), 1u);
    const auto& udps = storage_.committed[0].m_UdpValues;
    if (kind == 1) {
      ASSERT_EQ(udps.size(), 1u);
      // The value is stored under the bare name, without the "UDP: " prefix of the header.
      EXPECT_EQ(udps.at("Cost"), "12");
    } else {
      EXPECT_TRUE(udps.empty());
    }
  }
}

TEST_F(DictionaryGridsTest, KeywordListCellsGiveTheirItemsAndPlainCellsNone) {
  // Comma fields, ";" sub-fields: the list cell holds two lines.
  const std::string path =
      WriteTempFile("udps.txt", "Name,Keyword\r\nSize,Shop;Plant\r\n").string();
  // Built by hand rather than with Import, because both delimiters are set before the first row is
  // taken as names.
  CImportIntoDataStructure grid(&storage_, path);
  grid.SetObjectType(3);
  grid.InitializeGrid();
  grid.SetFieldDelimiter(",");
  grid.SetSubFieldDelimiter(";");
  grid.SetFirstRowNames(TRUE);
  // "Shop;Plant" is split at the sub-field delimiter and put in a list cell, one item to a line;
  // the commit below hands it on as "Shop\nPlant".
  EXPECT_EQ(grid.GetStoredStyle(1, 3)->GetControl(), NumberOf(CDelimiterGrid::kListControl));
  EXPECT_EQ(grid.Run(), 0);
  ASSERT_EQ(storage_.committed.size(), 1u);
  EXPECT_EQ(storage_.committed[0].m_strKeyword, "Shop\nPlant");
  // A refill leaves plain text cells: they carry no keywords.
  storage_.committed.clear();
  grid.FillFromRecords();
  grid.MarkPropertyColumn(20, FALSE);
  grid.MarkPropertyColumn(48, FALSE);
  // The columns are bound to their properties again after the refill, so that Run can read them.
  grid.BindColumnsByHeader();
  // The first run added and hid this row. It is switched on and shown again so that the second run
  // sends it.
  grid.SetValueRange(1, 1, "1");
  grid.HideRows(1, 1, FALSE);
  EXPECT_EQ(grid.Run(), 0);
  ASSERT_EQ(storage_.committed.size(), 1u);
  // The Keyword column is still there, but its cell is not a list, so it gives no items.
  EXPECT_EQ(storage_.committed[0].m_strKeyword, "");
}

TEST_F(DictionaryGridsTest, RightClickMenuEnableIsCheckedForARecordThatIsOn) {
  auto grid = Import("Name\r\nA\r\nB\r\n", 8);
  grid->SetValueRange(2, 1, "0");
  std::vector<std::string> seen;
  // The driver stands in for the user: it notes the Enable item as the menu shows it, then returns
  // that command as chosen. It captures local variables, so the old driver is put back before they
  // go.
  auto old = pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
    std::string text;
    menu.GetMenuString(NumberOf(CImportIntoDataStructure::kEnableCommand), text, MF_BYCOMMAND);
    const bool checked =
        (menu.GetMenuState(NumberOf(CImportIntoDataStructure::kEnableCommand), MF_BYCOMMAND) &
         MF_CHECKED) != 0;
    seen.push_back(text + (checked ? " checked" : " unchecked"));
    return NumberOf(CImportIntoDataStructure::kEnableCommand);
  });
  CWnd window;
  ASSERT_TRUE(window.Attach(new QWidget));
  grid->SetWindow(&window);
  CGXGridDriver driver(*grid);
  driver.RightClick(1, 2);
  driver.RightClick(2, 2);
  pm::platform::ui::SetPopupMenuDriver(old);
  EXPECT_EQ(seen, (std::vector<std::string>{"&Enable checked", "&Enable unchecked"}));
  // The states in seen were read before the command ran, so each record ends opposite to what its
  // menu showed. Both have names, so switching row 2 on is not refused.
  EXPECT_FALSE(grid->IsRecordOn(1));  // chosen: toggled
  EXPECT_TRUE(grid->IsRecordOn(2));
}

// ---- export grid ---------------------------------------------------------------

class ExportGridTest : public DictionaryGridsTest {
 protected:
  std::unique_ptr<CExportInfoDataStrucure> Export(int kind) {
    auto grid = std::make_unique<CExportInfoDataStrucure>(&storage_);
    // The grid is told that its window exists, since none is created here. Setting the kind then
    // builds the columns.
    grid->SetWindowCreated(true);
    grid->InitializeGrid();
    grid->SetObjectType(kind);
    return grid;
  }
};

TEST_F(ExportGridTest, ColumnsAreTheKindsExportablePropertiesThenItsUdps) {
  auto grid = Export(1);
  EXPECT_EQ(Headers(*grid), (std::vector<std::string>{"Name", "Definition", "Author", "Source",
                                                      "UOW Objects", "UOW Facts", "UOW Description",
                                                      "UOW Constraints", "Status", "Note"}));
  // The check box column exists in an export too, but hidden, so fields still begin at column 2.
  EXPECT_TRUE(grid->IsColHidden(1));
  storage_.udps = {"Cost"};
  // Setting the same kind again reads the storage's UDP names afresh. The ten properties fill
  // columns 2 to 11, which puts the UDP in column 12.
  grid->SetObjectType(1);
  EXPECT_EQ(Headers(*grid).back(), "UDP: Cost");
  EXPECT_EQ(grid->GetBinding(12), CDelimiterGrid::kUdpCode);
  storage_.udps.clear();
  grid->SetObjectType(8);
  EXPECT_EQ(Headers(*grid), (std::vector<std::string>{"Name", "Definition"}));
}

TEST_F(ExportGridTest, FileTextWritesReferenceNumbersEmptyAndListsInOneField) {
  CAllInOneData j;
  j.m_strName = "J1";
  storage_.out = {j};
  auto junctions = Export(4);
  const std::string text = junctions->FileText();
  EXPECT_NE(text.find("\"Junction reference number\",\r\n"), std::string::npos) << text;
  // The last 24 characters are the type, an empty quoted reference number and the line end: 18 + 1
  // + 2 + 1 + 2. J1 sets no type, so the text is the one for a record's initial value.
  EXPECT_EQ(text.substr(text.size() - 24), "\"Asynchronous AND\",\"\",\r\n") << text;
  CAllInOneData u;
  u.m_strName = "Size";
  u.m_Values = {"S", "M"};
  // The first export left the reading position behind its one record, so this record is found only
  // if the storage is rewound first.
  storage_.out = {u};
  auto udps = Export(3);
  udps->SetSubFieldDelimiter(";");
  const std::string body = udps->FileText();
  EXPECT_NE(body.find("\"S;M\""), std::string::npos) << body;
}

TEST_F(ExportGridTest, SaveDialogFollowsTheDelimiterAndTheFolderLastWritten) {
  CAllInOneData a;
  a.m_strName = "Lab";
  storage_.out = {a};
  auto grid = Export(8);
  const std::filesystem::path folder = TempDir() / "out";
  std::filesystem::create_directories(folder);
  struct Seen {
    std::string dir, filter, ext;
  };
  std::vector<Seen> seen;
  auto choose = [&](const std::string& name) {
    // The driver runs later, inside Run, when choose has returned; name is therefore copied, while
    // seen and folder outlive the calls.
    pm::platform::ui::SetDialogDriver([&, name](QDialog& q) {
      auto* f = dynamic_cast<QFileDialog*>(&q);
      ASSERT_NE(f, nullptr);
      // Noted before a file is selected, so these are the values the grid opened the dialog with.
      seen.push_back({f->directory().absolutePath().toStdString(),
                      f->selectedNameFilter().toStdString(), f->defaultSuffix().toStdString()});
      f->selectFile(QString::fromStdString((folder / name).string()));
      q.accept();
    });
  };
  choose("a.txt");
  grid->SetFieldDelimiter("\t");
  EXPECT_EQ(grid->Run(), 0);
  grid->SetFieldDelimiter(",");
  choose("b.csv");
  EXPECT_EQ(grid->Run(), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].ext, "TXT");
  EXPECT_EQ(seen[0].filter.rfind("Text", 0), 0u) << seen[0].filter;
  EXPECT_EQ(seen[1].ext, "CSV");
  EXPECT_EQ(seen[1].filter.rfind("CSV", 0), 0u) << seen[1].filter;
  // The first run wrote a.txt to this folder, so the second dialog starts there without being
  // told.
  EXPECT_EQ(seen[1].dir, folder.string());
  EXPECT_EQ(pm::shell::HookGetDefaultSectProfileString("DICTIONARY_PATH", ""), folder.string());
  // Each field is followed by the delimiter, the last one too, and an empty definition is written
  // as a pair of quotes.
  EXPECT_EQ(ReadFile((folder / "b.csv").string()), "\"Name\",\"Definition\",\r\n\"Lab\",\"\",\r\n");
  EXPECT_EQ(ReadFile((folder / "a.txt").string()),
            "\"Name\"\t\"Definition\"\t\r\n\"Lab\"\t\"\"\t\r\n");
}

// A file that cannot be written leaves what was there and says so with
// the error number, instead of closing as if all went well.
TEST_F(ExportGridTest, FailedWriteKeepsTheOldFileAndShowsTheError) {
  DWORD error = 0;
  // The target is a folder: the new file cannot be put in its place.
  const std::filesystem::path folder = TempDir() / "busy.csv";
  // The folder has something in it, so it cannot simply be replaced by a file, and a loss of its
  // content would show.
  std::filesystem::create_directories(folder / "inside");
  EXPECT_FALSE(pm::exchange::WriteWholeFile(folder.string(), "new", error));
  EXPECT_NE(error, 0u);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
  for (const auto& entry : std::filesystem::directory_iterator(TempDir()))
    EXPECT_EQ(entry.path().filename().string().find("busy.csv.~"), std::string::npos)
        << "temporary file left behind";
  // Through the grid: a folder that is gone gives 11176 with its error.
  CAllInOneData a;
  a.m_strName = "Lab";
  storage_.out = {a};
  auto grid = Export(8);
  const std::filesystem::path gone = TempDir() / "gone";
  std::filesystem::create_directories(gone);
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    // The folder is removed after the dialog has accepted the file and before the grid writes it,
    // so the failure comes from the write and not from the dialog.
    auto* f = dynamic_cast<QFileDialog*>(&q);
    f->selectFile(QString::fromStdString((gone / "x.csv").string()));
    q.accept();
    std::filesystem::remove_all(gone);
  });
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  // A failed write makes Run return 1 and not 0.
  EXPECT_EQ(grid->Run(), 1);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text.rfind("File could not be opened. Error ", 0), 0u)
      << box->Calls()[0].text;
  // The text must carry a real error number; 0 would mean it was lost on the way to the message.
  EXPECT_NE(box->Calls()[0].text, "File could not be opened. Error 0.");
}

}  // namespace
}  // namespace pm::test
