// The import dialog run by a user: the sources in their order with the last
// one used preselected, a CSV file imported into an import node whose
// first result the frame shows, and a broken file refused with 6445.
#include "reports/reportnav/resultedit/import_dialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::resultedit {
namespace {

// Each test gets the browser module's strings, freshly created system folders and a scratch
// directory for its import files.
class ImportDialogTest : public report_test::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    pm::platform::JoinResourceChain(BrowserModule());
    BrowserApp().InitInstance();
    CreateSystemFolders();
    dir_ = std::filesystem::temp_directory_path() / "import_dialog_test";
    std::filesystem::create_directories(dir_);
  }
  // The driver and the lambdas in it capture locals of the test body by reference, so it is
  // cleared before anything else. A dialog run later would otherwise call into variables that are
  // gone.
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    DestroySystemFolders();
    std::filesystem::remove_all(dir_);
    ReportTest::TearDown();
    pm::platform::LeaveResourceChain(BrowserModule());
  }
  // Mode "wb" keeps the bytes as given, so "\r\n" and the UTF-8 mark reach the file unchanged. The
  // text ends at its first zero byte, because fputs stops there.
  std::string Write(const char* name, const char* text) {
    const std::string path = (dir_ / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(ImportDialogTest, SourcesInOrderTheLastUsedPreselectedAndACsvFileImported) {
  const std::string path = Write("orders.csv", "Customer,Amount\r\nAnn,50\r\nBob,150\r\n");
  CBrowseNode* shown = nullptr;
  bool shownCsv = false;
  std::vector<std::string> names;
  {
    // The callback runs while the dialog is up, but the node is examined after the block has
    // destroyed the dialog. The imported node must therefore not belong to the dialog.
    CImportDlg dlg(nullptr, [&](CBrowseNode* child, bool csv) {
      shown = child;
      shownCsv = csv;
    });
    // Takes the place of the file question: it fills in the path and answers true for "a file was
    // chosen". Source 6456 is the first one, whose list text is "CSV file".
    dlg.SetFileChooser([&](const CImportSource& source, std::string& chosen) {
      EXPECT_EQ(source.name, 6456u);
      chosen = path;
      return true;
    });
    // The driver must be set before DoModal, which returns only when the dialog has ended. List
    // texts are copied out here because the controls are there only while the dialog runs.
    pm::platform::ui::SetDialogDriver([&](QDialog&) {
      auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_IMPORT_SOURCES));
      for (int i = 0; i < list->GetCount(); ++i) {
        std::string text;
        list->GetLBText(i, text);
        names.push_back(text);
      }
      EXPECT_EQ(list->GetCurSel(), 0);
      EXPECT_NE(dlg.GetDlgItemText(IDC_IMPORT_DESCRIPTION).find("Comma-separated"),
                std::string::npos);
      dlg.GetWidget()->grab().save("/tmp/reportnav_import_dialog.png");
      QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"CSV file", "BRS file", "Active model"}));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shownCsv);
  report::CReport* result = shown->GetReport();
  ASSERT_NE(result, nullptr);
  // The file has three lines: "Customer,Amount" gives the column names, and Ann and Bob make the 2
  // rows.
  EXPECT_EQ(result->RowSet()->GetRowCount(), 2u);
  EXPECT_EQ(shown->Parent()->GetSortGroup(), kGroupFolder) << "an import node holds it";
  // The chain upwards is result, import node, display folder, so the import node sits directly
  // under the display folder.
  EXPECT_EQ(shown->Parent()->Parent(), Folders().display);

  // A file written as UTF-8 (with its mark) shows its text as written.
  const std::string utf8 = Write("places.csv",
                                 "\xEF\xBB\xBFOrt,Amount\r\nZ\xC3\xBCrich Stra\xC3\x9F"
                                 "e,50\r\n");
  CBrowseNode* place = nullptr;
  {
    CImportDlg dlg(nullptr, [&](CBrowseNode* child, bool) { place = child; });
    dlg.SetFileChooser([&](const CImportSource&, std::string& chosen) {
      chosen = utf8;
      return true;
    });
    pm::platform::ui::SetDialogDriver(
        [&](QDialog&) { QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  ASSERT_NE(place, nullptr);
  ASSERT_NE(place->GetReport(), nullptr);
  const HRTM places = place->GetReport()->RowSet()->Table();
  ASSERT_EQ(rtm_get_nrows(places), 1u);
  // An exact match also shows that the three mark bytes EF BB BF did not end up in the first
  // column's name.
  EXPECT_STREQ(rtm_col_name(places, 0), "Ort");
  // Two UTF-8 bytes become one 1252 byte: C3 BC turns into FC and C3 9F into DF. The literal is
  // split before the "e" because a hex escape takes in each hex digit that follows, and "e" is
  // one.
  EXPECT_STREQ(rtm_row_val(0, rtm_nth_row(places, 0)).AsText(),
               "Z\xFCrich Stra\xDF"
               "e");

  // The last source used comes back preselected: choose "BRS file", cancel.
  {
    CImportDlg dlg;
    pm::platform::ui::SetDialogDriver([&](QDialog&) {
      // Index 1 is "BRS file" in the order checked above. The choice has to be remembered although
      // the dialog is cancelled, and outside the dialog object, since the next block makes a new
      // one.
      static_cast<CComboBox*>(dlg.GetDlgItem(IDC_IMPORT_SOURCES))->Choose(1);
      QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  {
    CImportDlg dlg;
    // Starts at -1, so the check below also fails if the driver never ran.
    int selected = -1;
    pm::platform::ui::SetDialogDriver([&](QDialog&) {
      selected = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_IMPORT_SOURCES))->GetCurSel();
      QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    });
    dlg.DoModal();
    EXPECT_EQ(selected, 1);
  }
}

TEST_F(ImportDialogTest, ABrokenFileIsRefusedAndTheDialogStaysOpen) {
  // Unlike the other files written in this test class, this one has no line break after its last
  // value.
  const std::string path = Write("broken.csv", "A\r\n1");
  CImportDlg dlg;
  dlg.SetFileChooser([&](const CImportSource&, std::string& chosen) {
    chosen = path;
    return true;
  });
  bool stayed = false;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    // The click is handled before mouseClick returns, so the visibility read next is the state
    // after the refusal. The Cancel click then ends the dialog, which is why DoModal answers
    // IDCANCEL.
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    stayed = dlg.GetWidget()->isVisible();
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Error reading import file " + path);
  EXPECT_EQ(Folders().display->FirstChild(), nullptr) << "nothing imported";
  // Emptied so that the last message below can only come from the direct call.
  Messages().clear();
  // Called without the dialog: a file that can't be opened gives the handle 0 and the "opening"
  // text, where the broken file above gave the "reading" text.
  EXPECT_EQ(ReadImportFile(0, (dir_ / "missing.csv").string()), 0u);
  EXPECT_EQ(Messages().back(), "Error opening import file " + (dir_ / "missing.csv").string());
}

// The program's paths are 1252 text and the system's names UTF-8: a file in
// a folder named with an accent is the one the system names so. The file
// was opened by the 1252 bytes, which named nothing, or another file whose
// name is those bytes.
TEST_F(ImportDialogTest, AFileInAFolderWithAnAccentIsTheOneImported) {
  // The two contents differ, so the value read back tells which file was opened.
  const std::string typed = pm::test::WriteUnderAccentedFolder(
      "orders.csv", "Customer\r\nwanted\r\n", "Customer\r\nother\r\n");
  HRTM set = ReadImportFile(0, typed);
  ASSERT_NE(set, 0u) << (Messages().empty() ? std::string() : Messages().back());
  EXPECT_TRUE(Messages().empty());
  // The import answers a set table; the output column of its first row holds the handle of the
  // result table, which is read from the value's low part.
  const HRTM table = rtm_row_val(rtm_col_index(set, kColOutput), rtm_nth_row(set, 0)).low;
  ASSERT_NE(table, 0u);
  ASSERT_EQ(rtm_get_nrows(table), 1u);
  EXPECT_STREQ(rtm_row_val(0, rtm_nth_row(table, 0)).AsText(), "wanted");
  // The caller owns the set and deletes it, after the last read from the result table.
  rtm_delete(set);
}

}  // namespace
}  // namespace pm::reportnav::resultedit
