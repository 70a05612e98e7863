// The wizard's column pages in a wizard sheet over a fake of the sheet's
// operations, driven with real key presses and button clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/exchange/wizard_pages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

// Stands in for the real wizard sheet. Each call from a page is written down as text in call
// order, so that a test can compare whole sequences, and the public fields set what the page is
// told in return.
class FakeSheet : public ImpExportSheetOps {
 public:
  BOOL IsExportWizard() const override { return exportWizard; }
  int GetObjectKind() const override { return kind; }
  void SetItemText(int id, const char* text) override {
    texts.push_back(std::to_string(id) + " " + text);
  }
  void SetFirstRowHeaders(BOOL headers) override { firstRow.push_back(headers); }
  void HideColumn(int property, BOOL hide) override {
    // HideColumn(30, TRUE) is stored as "30 hide" and HideColumn(20, FALSE) as "20 show".
    hidden.push_back(std::to_string(property) + (hide ? " hide" : " show"));
  }
  int RunStep() override {
    ++steps;
    return step;
  }
  BOOL exportWizard = FALSE;
  int kind = 1;
  // The negative default makes a page refuse Next or Finish until a test sets another value, which
  // it may do while the dialog is running.
  int step = -1;
  int steps = 0;
  std::vector<std::string> texts, hidden;
  std::vector<BOOL> firstRow;
};

// Joins each line's text with its item data, as in "Accept=30", so one comparison covers the
// wording, the order and the property id that travels with the line.
std::vector<std::string> Lines(CListBox& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string t;
    list.GetText(i, t);
    lines.push_back(t + "=" + std::to_string(list.GetItemData(i)));
  }
  return lines;
}

// Sends the press and the release straight to the list's widget, so no window focus is needed,
// then lets queued events run before the caller reads the checks.
void PressSpace(CListBox& list) {
  QWidget* w = list.GetWidget();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(w, &release);
  QApplication::processEvents();
}

class WizardPagesTest : public ::testing::Test {
 protected:
  WizardPagesTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    // The registry is shared by the whole process. It is emptied here and again in the destructor,
    // so that a test sees just the properties registered below.
    pm::metaregistry::ResetMetaRegistry();
    CXVMetaData* r = CXVMetaData::GetInstance();
    using MT = XVMetaTypes::MetaType;
    r->RegisterMetaObject(MT::Activity, 11199, 1, 1);
    r->RegisterMetaObject(MT::Arrow, 11199, 0, 1);
    struct P {
      int type;
      UINT name;
      int exportable, must;
    };
    // 20 "J" (a name column), 30 "Accept", 31 not exportable, 32 always.
    for (P p : {P{20, 11012, 1, 0}, P{30, 11155, 1, 0}, P{31, 10020, 0, 0}, P{32, 11199, 1, 1}}) {
      r->RegisterMetaProperty(static_cast<MT>(p.type), p.name, XVDataTypes::LPString, 0,
                              p.exportable, p.must, 0, 0);
      // All four properties are attached to Activity, so the absence of 31 and 32 from a list
      // comes from the page's own filter and not from the registration.
      r->RegisterMetaPropertyUse(MT::Activity, static_cast<MT>(p.type));
    }
    r->RegisterMetaPropertyUse(MT::Arrow, static_cast<MT>(30));
  }
  ~WizardPagesTest() override {
    pm::platform::ui::ResetCommonDialogs();
    pm::metaregistry::ResetMetaRegistry();
  }
  pm::platform::ScopedResourceHandle resources_;
  FakeSheet fake_;
};

TEST_F(WizardPagesTest, ColumnNamesPageKeepsNameColumnsAndStaysOnNegativeStep) {
  const int before = g_inadialog;
  INT_PTR result = 0;
  {
    // The inner block ends the page's life before the dialog count is compared again, because the
    // count drops in the page's destructor.
    CColumnNameImportPPAge page;
    EXPECT_EQ(g_inadialog, before + 1);
    // The page reads the sheet's operations while it is initialised and activated, so they must be
    // set before DoModal.
    page.SetWizardSheet(&fake_);
    CPropertySheet sheet("Import Wizard");
    sheet.SetWizardMode();
    sheet.AddPage(&page);
    std::vector<std::string> lines;
    std::vector<int> checks;
    bool stayed = false;
    // The driver runs inside DoModal and stores what it sees in the locals above, which are
    // checked after the sheet has closed.
    pm::platform::ui::SetDialogDriver([&](QDialog&) {
      lines = Lines(page.m_list);
      for (int i = 0; i < page.m_list.GetCount(); ++i) checks.push_back(page.m_list.GetCheck(i));
      page.m_list.Choose(1);
      PressSpace(page.m_list);  // "Accept" unchecked: its column hides
      page.m_list.Choose(0);
      PressSpace(page.m_list);  // "J" is a name column: it stays checked
      checks.push_back(page.m_list.GetCheck(1));
      checks.push_back(page.m_list.GetCheck(0));
      // With step still -1 the page answers Next with a refusal and remains the active page.
      sheet.PressButton(PSBTN_NEXT);
      stayed = sheet.GetActivePage() == &page;
      // A step of 0 makes the page end the sheet itself with IDOK, which is the result checked
      // below.
      fake_.step = 0;
      sheet.PressButton(PSBTN_NEXT);
    });
    result = sheet.DoModal();
    EXPECT_EQ(lines, (std::vector<std::string>{"J=20", "Accept=30"}));
    // The first two values are read before any key press, the third is "Accept" after its press
    // and the fourth is "J", which the page has checked again.
    EXPECT_EQ(checks, (std::vector<int>{1, 1, 0, 1}));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(fake_.steps, 2);
  }
  EXPECT_EQ(g_inadialog, before);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(fake_.texts.at(0), "12324 Start");
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpImportColumns);
  // The selection of the filled list first, then the key presses.
  ASSERT_GE(fake_.hidden.size(), 3u);
  // Activating the page selects row 0 and reports it at once, so "20 show" comes before anything
  // the keys cause.
  EXPECT_EQ(fake_.hidden.front(), "20 show");
  EXPECT_NE(std::find(fake_.hidden.begin(), fake_.hidden.end(), "30 hide"), fake_.hidden.end());
}

TEST_F(WizardPagesTest, ExportPageMovesSelectedColumnsWithTheirIdsAndUdpEntry) {
  CExportColumnNamePPage page;
  page.SetWizardSheet(&fake_);
  fake_.exportWizard = TRUE;
  CPropertySheet sheet("Export Wizard");
  sheet.SetWizardMode();
  sheet.AddPage(&page);
  std::vector<std::string> shown, shownAfter, hiddenAfter, back;
  bool stayed = false;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    shown = Lines(page.m_shown);
    // Rows 0 and 2 are "J" and the UDP entry, with "Accept" between them, so the move has to cope
    // with a selection that has a gap.
    page.m_shown.SetSel(0);
    page.m_shown.SetSel(2);
    static_cast<CButton*>(page.GetDlgItem(CExportColumnNamePPage::IDC_REMOVE))->Click();
    shownAfter = Lines(page.m_shown);
    hiddenAfter = Lines(page.m_hidden);
    // An index of -1 selects every line of the list.
    page.m_hidden.SetSel(-1);
    static_cast<CButton*>(page.GetDlgItem(CExportColumnNamePPage::IDC_ADD))->Click();
    back = Lines(page.m_shown);
    sheet.PressButton(PSBTN_FINISH);
    stayed = sheet.GetActivePage() == &page;
    // Any step that is not negative lets Finish through, and the base page then closes the sheet
    // with ID_WIZFINISH.
    fake_.step = 1;
    sheet.PressButton(PSBTN_FINISH);
  });
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_EQ(shown, (std::vector<std::string>{"J=20", "Accept=30", "UDP: =10000"}));
  EXPECT_EQ(shownAfter, std::vector<std::string>{"Accept=30"});
  EXPECT_EQ(hiddenAfter.size(), 2u);
  EXPECT_NE(std::find(hiddenAfter.begin(), hiddenAfter.end(), "UDP: =10000"), hiddenAfter.end());
  EXPECT_NE(std::find(hiddenAfter.begin(), hiddenAfter.end(), "J=20"), hiddenAfter.end());
  EXPECT_EQ(back.size(), 3u);
  // The last two entries are compared with themselves, so this fixes the count at four and the
  // first two values. Those come from the last selected row first: row 2 (10000), then row 0 (20).
  EXPECT_EQ(fake_.hidden,
            (std::vector<std::string>{"10000 hide", "20 hide", fake_.hidden[2], fake_.hidden[3]}));
  EXPECT_EQ(fake_.hidden[2].substr(fake_.hidden[2].size() - 4), "show");
  EXPECT_TRUE(stayed) << "a negative step keeps the page";
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpExportColumns);
}

}  // namespace
}  // namespace pm::test
