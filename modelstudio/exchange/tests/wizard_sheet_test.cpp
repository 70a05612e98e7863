// The dictionary import and export wizard offscreen, run by the import
// utility over a recording storage: the file dialog, the sheet with its
// grid below the pages, the first page's delimiter rules, the column page
// and the retry page, pressed as a user does.
#include "modelstudio/exchange/wizard_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/exchange/import_utility.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_grid.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

// A storage that keeps everything in memory. Reading hands out the records of `out` in order until
// they run out, and committing notes each name and refuses the one that equals `reject`.
class RecordingStorage : public CStorage {
 public:
  BOOL GetNextRecord(CAllInOneData& r) override {
    if (next >= out.size()) return FALSE;
    r = out[next++];
    return TRUE;
  }
  BOOL CommitRecord(CAllInOneData& r) override {
    // The name is noted before the verdict, so a refused record is listed too and appears a second
    // time when it is retried.
    committed.push_back(r.m_strName);
    return r.m_strName != reject ? TRUE : FALSE;
  }
  void Reset() override { next = 0; }
  void Prepare(int kind) override { prepared.push_back(kind); }
  void GetUdpColumnNames(std::vector<std::string>&) override {}
  std::vector<CAllInOneData> out;
  std::vector<std::string> committed;
  std::vector<int> prepared;
  // The default is a control character that no test file uses as a name, so all records are
  // accepted unless a test sets a name here.
  std::string reject = "\x01";
  size_t next = 0;
};

// Runs the real import code but hands it the recording storage. The utility owns that storage, so
// a test can still read it after Import returns.
class RecordingUtility : public CImportUtility {
 public:
  CStorage* GetStorage() override { return &storage; }
  RecordingStorage storage;
};

// Types Latin-1 text one character at a time. The character travels in the event's text and the
// key code is 0, so this suits edits that read the text and not keys such as Enter or Tab.
void Type(CWnd& edit, const std::string& text) {
  for (char c : text) {
    const QString s(QChar::fromLatin1(c));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, s);
    QApplication::sendEvent(edit.GetWidget(), &press);
  }
  QApplication::processEvents();
}

class WizardSheetTest : public ::testing::Test {
 protected:
  WizardSheetTest() : resources_(GetRC_Handle()), profile_("Norvex Quorba") {
    _rcInst = GetRC_Handle();
    CXVMetaData::Initialize();
    pm::shell::RegisterDictionaryMetaData();
    // The profile gets its own registry key before the settings use it, so paths stored by a test
    // are read back from that place.
    profile_.SetRegistryKey("Halvane\\Wizard");
    settings_.SetSettingsProfile(&profile_);
    settings_.m_strDefaultSection = "Ardel";
    // The hook keeps a pointer to a member of this fixture, so the destructor has to clear it
    // before the member is destroyed.
    pm::shell::SetHookSettings(&settings_);
    g_helpid = pm::uiresources::kHelpNone;
  }
  ~WizardSheetTest() override {
    pm::shell::SetHookSettings(nullptr);
    pm::platform::ui::ResetCommonDialogs();
    CXVMetaData::Terminate();
  }
  // The file dialog chooses `path` (empty: cancels); the sheet runs `sheet`.
  void Drive(const std::string& path, std::function<void(CImpExportPropertySheet&)> sheet) {
    // One driver answers both dialogs of an import: a QFileDialog is served here, and anything
    // else must be the wizard sheet. `path` and `sheet` are captured by value because the driver
    // is called after Drive has returned.
    pm::platform::ui::SetDialogDriver([this, path, sheet](QDialog& q) {
      if (auto* f = dynamic_cast<QFileDialog*>(&q)) {
        // The folder is noted before the answer, so a cancelled dialog leaves its starting folder
        // in the list as well.
        dirs_.push_back(f->directory().absolutePath().toStdString());
        if (path.empty()) {
          q.reject();
          return;
        }
        f->selectFile(QString::fromStdString(path));
        q.accept();
        return;
      }
      auto* s = dynamic_cast<CImpExportPropertySheet*>(CWnd::FromWidget(&q));
      // A failed ASSERT leaves just this lambda, or the one passed in as `sheet`, and not the test
      // itself. That is why tests keep flags and check them after Import.
      ASSERT_NE(s, nullptr);
      sheet(*s);
      // A body that leaves the wizard open, as the grid test does, would otherwise keep the modal
      // dialog waiting. A wizard that has already closed is left alone, so its own result stands.
      if (q.isVisible()) q.reject();
    });
  }
  // Page 0 has to be the delimiter page, because the result of the cast is dereferenced at once.
  static CImportDelimiterPPage& First(CImpExportPropertySheet& s) {
    return *dynamic_cast<CImportDelimiterPPage*>(s.GetPage(0));
  }
  std::string Setting(const char* key) {
    // A key that was never stored reads as an empty string, which is what the cancelled import
    // test compares with.
    return pm::shell::HookGetDefaultSectProfileString(key, "");
  }

  pm::platform::ScopedResourceHandle resources_;
  pm::platform::AppProfile profile_;
  pm::shell::CArdel2Settings settings_;
  std::vector<std::string> dirs_;
};

TEST_F(WizardSheetTest, ImportFromADictionaryViewShowsItsKindWithTheGridBelowThePages) {
  const std::string file =
      WriteTempFile("data/x.csv", "Name,Definition\r\nA,1\r\nB,2\r\n").string();
  RecordingUtility utility;
  bool ran = false;
  Drive(file, [&](CImpExportPropertySheet& s) {
    // Shows that the wizard really opened. Without this flag the expectations in the body could be
    // skipped unnoticed.
    ran = true;
    CImportDelimiterPPage& page = First(s);
    std::string shown;
    page.m_dictionary.GetLBText(page.m_dictionary.GetCurSel(), shown);
    EXPECT_EQ(shown, "Cost Center");
    // Import(8) fixes the dictionary kind, so the combo shows it but cannot be changed, and Next
    // is available from the start.
    EXPECT_FALSE(page.m_dictionary.IsWindowEnabled());
    EXPECT_TRUE(s.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    EXPECT_EQ(s.GetGridDictionaryKind(), 8);
    // The grid window below the pages, in the enlarged sheet.
    CGXGridWnd* grid = s.GetGridWindow();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetDlgCtrlID(), 53205);
    EXPECT_EQ(grid->GetStyle(), 0x50B10000u);
    // The sheet had no frame yet when it placed the grid: its window
    // rectangle then was today's client rectangle.
    RECT w{}, g{}, cancel{};
    s.GetClientRect(&w);
    grid->GetWindowRect(&g);
    // The grid's rectangle arrives in screen coordinates and is converted so that it can be
    // compared with W and H. The Cancel button's height is taken before its own conversion, which
    // moves the rectangle but does not resize it.
    s.ScreenToClient(&g);
    s.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
    const long W = w.right - w.left, H = w.bottom - w.top, h = cancel.bottom - cancel.top;
    EXPECT_GE(H, 2 * s.GetActivePage()->GetWidget()->height()) << "the sheet's height doubled";
    EXPECT_EQ(g.left, 20);
    // For example, with H = 600 and h = 25 the grid runs from 280 to 500, and the Cancel button
    // from 550 to 575, which leaves 50 pixels between the two.
    EXPECT_EQ(g.top, H / 2 - 20);
    EXPECT_EQ(g.right, W - 20);
    EXPECT_EQ(g.bottom, H - 4 * h);
    s.ScreenToClient(&cancel);
    RECT client{};
    s.GetClientRect(&client);
    EXPECT_EQ(cancel.bottom, client.bottom - h);
    EXPECT_GT(cancel.top, g.bottom) << "the buttons sit below the grid";
    // The file's rows are in the grid.
    EXPECT_EQ(s.GetGrid()->GetValueRowCol(2, 2), "A");
    // Lets pending layout and paint events finish, so that the picture shows the final state of
    // the sheet.
    QApplication::processEvents();
    const QImage shot = s.Dialog()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QString::fromStdString((TempDir() / "import_wizard.png").string()));
    // PM_KEEP_PNG, when set, gives the path for a second copy of the picture outside the test's
    // temporary folder.
    if (const char* keep = std::getenv("PM_KEEP_PNG")) shot.save(keep);
  });
  utility.Import(8);
  EXPECT_TRUE(ran);
  ASSERT_FALSE(dirs_.empty());
  EXPECT_NE(dirs_[0].find("Documents"), std::string::npos) << dirs_[0];
  EXPECT_EQ(Setting("ImportPathFile"), file);
  // Two settings are stored: the full path of the chosen file and the folder that holds it.
  EXPECT_EQ(Setting("DICTIONARY_PATH"), std::filesystem::path(file).parent_path().string());
}

TEST_F(WizardSheetTest, CancelledFileDialogStoresNothingAndRunsNoWizard) {
  RecordingUtility utility;
  bool ran = false;
  Drive("", [&](CImpExportPropertySheet&) { ran = true; });
  // With -1 no dictionary kind is fixed in advance, and a wizard opened this way leaves the choice
  // to the user.
  utility.Import(-1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(Setting("ImportPathFile"), "");
  EXPECT_EQ(Setting("DICTIONARY_PATH"), "");
  // An empty list means that the storage was never prepared, so the cancel took effect before any
  // import work began.
  EXPECT_TRUE(utility.storage.prepared.empty());
}

TEST_F(WizardSheetTest, DelimiterButtonsNeverLeaveBothDelimitersEqual) {
  const std::string file = WriteTempFile("d.csv", "Name\r\nA\r\n").string();
  RecordingUtility utility;
  Drive(file, [&](CImpExportPropertySheet& s) {
    CImportDelimiterPPage& p = First(s);
    std::string field, sub;
    // Nothing chosen yet: Next stays off.
    EXPECT_FALSE(s.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    // Field Tab while the sub-field is Tab: the sub-field moves to Comma.
    p.m_subTab.Click();
    // The sub-field was set to Tab just before, so this click makes the two delimiters clash. The
    // field keeps the new choice and the sub-field gives way.
    p.m_fieldTab.Click();
    s.GetGridFieldDelimiter(field);
    s.GetGridSubFieldDelimiter(sub);
    EXPECT_EQ(field, "\t");
    EXPECT_EQ(sub, ",");
    EXPECT_TRUE(p.m_subComma.GetCheck());
    EXPECT_FALSE(p.m_subTab.GetCheck());
    // Field Comma while the sub-field is Comma: the sub-field moves to New Line.
    p.m_fieldComma.Click();
    s.GetGridFieldDelimiter(field);
    s.GetGridSubFieldDelimiter(sub);
    EXPECT_EQ(field, ",");
    // Comma, the sub-field's replacement in the first clash, is now the field's own delimiter, so
    // the replacement here is New Line.
    EXPECT_EQ(sub, "\n");
    EXPECT_TRUE(p.m_subNewLine.GetCheck());
    // "," typed into the field's Other edit: Comma, and the edit empty.
    p.m_fieldOther.Click();
    // The text is sent as key events, so the edit's own change handling runs as it does for a
    // user.
    Type(p.m_fieldEdit, ",");
    EXPECT_TRUE(p.m_fieldComma.GetCheck());
    EXPECT_FALSE(p.m_fieldOther.GetCheck());
    EXPECT_EQ(p.m_fieldEdit.GetWindowText(), "");
    // An empty Other edit that loses the focus checks Tab.
    p.m_fieldOther.Click();
    p.m_fieldEdit.SetFocus();
    // Moving the focus to another control is what triggers the rule, so the edit must have had the
    // focus first.
    p.m_qualifier.SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(p.m_fieldTab.GetCheck());
    EXPECT_FALSE(p.m_fieldOther.GetCheck());
    s.GetGridFieldDelimiter(field);
    EXPECT_EQ(field, "\t");
    // Choosing the dictionary enables Next.
    p.m_dictionary.Choose(0);
    EXPECT_TRUE(s.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    // The first entry of the combo stands for kind 1, and the grid takes that kind over as soon as
    // it is chosen.
    EXPECT_EQ(s.GetGridDictionaryKind(), 1);
  });
  utility.Import(-1);
}

TEST_F(WizardSheetTest, ColumnPageCommitsAndRetryPageRetriesTheRejectedRows) {
  const std::string file = WriteTempFile("r.csv", "Name,Definition\r\nA,1\r\nB,2\r\n").string();
  RecordingUtility utility;
  // "A" will be accepted and "B" refused, so the first run ends with a partial success and leads
  // to the retry page.
  utility.storage.reject = "B";
  std::vector<unsigned> helps;
  Drive(file, [&](CImpExportPropertySheet& s) {
    // The help id is noted at four moments: at the opening, on the column page, after Back, and on
    // the retry page. The first page gives 1 at the opening but 532 when Back returns to it.
    helps.push_back(pm::platform::NumberOf(g_helpid));
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
    helps.push_back(pm::platform::NumberOf(g_helpid));
    auto* columns = dynamic_cast<CColumnNameImportPPAge*>(s.GetActivePage());
    ASSERT_NE(columns, nullptr);
    // The click goes through the page's command handler and the sheet to the grid, where the next
    // line reads the result.
    columns->m_firstRow.Click();
    EXPECT_TRUE(s.GetGrid()->GetFirstRowNames());
    // Back clears the first-row choice; forward again and choose it once more.
    ASSERT_TRUE(s.PressButton(PSBTN_BACK));
    EXPECT_FALSE(s.GetGrid()->GetFirstRowNames());
    helps.push_back(pm::platform::NumberOf(g_helpid));
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));  // the page gives its choice again
    EXPECT_TRUE(s.GetGrid()->GetFirstRowNames());
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));  // "Start": B is rejected
    auto* retry = dynamic_cast<CImportRetryPPage*>(s.GetActivePage());
    ASSERT_NE(retry, nullptr);
    helps.push_back(pm::platform::NumberOf(g_helpid));
    EXPECT_EQ(retry->GetDlgItem(CImportRetryPPage::IDC_COUNT)->GetWindowText(),
              "1 record was inserted");
    EXPECT_FALSE(s.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    // Choosing to retry changes the caption of the Next button and makes the override box
    // available.
    retry->m_retry.Click();
    EXPECT_EQ(s.GetDlgItem(ID_WIZNEXT)->GetWindowText(), "Retry");
    EXPECT_TRUE(retry->m_override.IsWindowEnabled());
    // An empty `reject` no longer equals "B", so the same record passes when it is sent again.
    utility.storage.reject.clear();
    s.PressButton(PSBTN_NEXT);  // the retry commits B: the wizard ends
  });
  utility.Import(8);
  // The first run sends A and B, and the retry sends B alone: a record that was accepted is not
  // committed twice.
  EXPECT_EQ(utility.storage.committed, (std::vector<std::string>{"A", "B", "B"}));
  EXPECT_EQ(helps, (std::vector<unsigned>{1, 533, 532, 537}));
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

TEST_F(WizardSheetTest, TheGridLeavesTheColumnPagesFirstRowCheckBoxFreeToClick) {
  const std::string file =
      WriteTempFile("free.txt", "Name\tDefinition\r\nDrill\tMakes holes\r\n").string();
  RecordingUtility utility;
  bool checked = false, clear = false;
  Drive(file, [&](CImpExportPropertySheet& s) {
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
    auto* columns = dynamic_cast<CColumnNameImportPPAge*>(s.GetActivePage());
    ASSERT_NE(columns, nullptr);
    QWidget* box = columns->m_firstRow.GetWidget();
    QWidget* grid = s.GetGridWindow()->GetWidget();
    ASSERT_TRUE(box && grid);
    const QWidget* top = box->window();
    // Both rectangles are mapped into the top-level window, because the box and the grid have
    // different parents and their own positions could not be compared.
    const QRect boxRect(box->mapTo(top, QPoint(0, 0)), box->size());
    const QRect gridRect(grid->mapTo(top, QPoint(0, 0)), grid->size());
    clear = !boxRect.intersects(gridRect);
    // A click at the box's centre, where the user clicks, reaches the box.
    const QPoint centre = boxRect.center();
    // childAt returns the topmost visible child at the point. If the grid lay over the box, the
    // click would go to the grid and the first-row setting would stay off.
    QWidget* hit = top->childAt(centre);
    ASSERT_NE(hit, nullptr);
    // A mouse event carries its position in the coordinates of the widget that receives it, so the
    // centre is mapped again for `hit`.
    const QPoint local = hit->mapFrom(top, centre);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), hit->mapToGlobal(QPointF(local)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &press);
    // The list of held buttons is empty on release, since the left button is up by then. A check
    // box toggles on the release, so both events are needed.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local),
                        hit->mapToGlobal(QPointF(local)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(hit, &release);
    QApplication::processEvents();
    // The grid is asked instead of the check box, so the test covers the whole way from the click
    // to the setting.
    checked = s.GetGrid()->GetFirstRowNames() != FALSE;
  });
  utility.Import(1);
  EXPECT_TRUE(clear) << "the grid covers the check box";
  EXPECT_TRUE(checked) << "the click reached the check box";
}

TEST_F(WizardSheetTest, AHandWrittenTabFileOfTwoActivitiesImportsTwoRecords) {
  const std::string file =
      WriteTempFile("two.txt", "Name\tDefinition\r\nDrill\tMakes holes\r\nPaint\tColours\r\n")
          .string();
  RecordingUtility utility;
  std::vector<std::string> shown;
  Drive(file, [&](CImpExportPropertySheet& s) {
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
    auto* columns = dynamic_cast<CColumnNameImportPPAge*>(s.GetActivePage());
    ASSERT_NE(columns, nullptr);
    // Turns the first line into column names. They bind the columns by header, and the line itself
    // is not imported: three lines give two records.
    columns->m_firstRow.Click();
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));  // "Start"
  });
  utility.Import(1);
  EXPECT_EQ(utility.storage.committed, (std::vector<std::string>{"Drill", "Paint"}));
}

// With "First row contains column names" off no column is bound by its
// header; a click on a column header opens its list of properties under
// the header, and the property clicked there binds the column.
TEST_F(WizardSheetTest, AColumnIsBoundByClickingAPropertyInItsHeadersList) {
  const std::string file =
      WriteTempFile("unnamed.txt", "Drill\tMakes holes\r\nPaint\tColours\r\n").string();
  RecordingUtility utility;
  QStringList lines;
  bool closed = false;
  Drive(file, [&](CImpExportPropertySheet& s) {
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));
    auto* view = s.GetGridWindow()->View();
    ASSERT_NE(view, nullptr);
    CDelimiterGrid* grid = s.GetGrid();
    ASSERT_FALSE(grid->GetFirstRowNames());
    ROWCOL nameCol = 0;
    // Looks for the column by its value, so the test does not depend on where the file's columns
    // start in the grid. Row 1 holds the file's first line here, and 0 can mean "not found"
    // because the search starts at column 1.
    for (ROWCOL c = 1; c <= grid->GetColCount() && !nameCol; ++c)
      if (!grid->IsColHidden(c) && grid->GetValueRowCol(1, c) == "Drill") nameCol = c;
    ASSERT_GT(nameCol, 0u);
    // The header has to be in view before its rectangle is taken, since the click is sent to that
    // place.
    view->ScrollInView(1, nameCol);
    // Row 0 is the header row, and the click goes to the middle of this column's header.
    const RECT head = view->CellRect(0, nameCol);
    const QPoint p((head.left + head.right) / 2, (head.top + head.bottom) / 2);
    auto click = [](QWidget* w, QPoint at) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(w, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w, &release);
    };
    click(view, p);
    QListWidget* list = view->DropDownList();
    ASSERT_NE(list, nullptr) << "the header's list opens";
    // The texts are copied while the list is open, because the click below closes it.
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    const QList<QListWidgetItem*> name = list->findItems("Name", Qt::MatchExactly);
    ASSERT_EQ(name.size(), 1);
    // visualItemRect gives a position inside the list's viewport, so the viewport must receive the
    // click and not the list itself.
    click(list->viewport(), list->visualItemRect(name[0]).center());
    closed = view->DropDownList() == nullptr;
    EXPECT_EQ(grid->GetValueRowCol(0, nameCol), "Name");
    EXPECT_TRUE(CDelimiterGrid::IsNameCode(grid->GetBinding(nameCol)));
    ASSERT_TRUE(s.PressButton(PSBTN_NEXT));  // "Start"
  });
  utility.Import(1);
  EXPECT_TRUE(lines.contains("Definition")) << lines.join(",").toStdString();
  EXPECT_TRUE(closed);
  // No line served as header, so both lines of the file become records.
  EXPECT_EQ(utility.storage.committed, (std::vector<std::string>{"Drill", "Paint"}));
}

}  // namespace
}  // namespace pm::test
