// The dictionary import wizard's retry as users meet it: a file whose
// records repeat names the model holds, imported once, then retried with
// "Retry with corrections" and "Override existing properties with same
// name". Each refused line is named with its reason, the count tells the
// new records from the overridden ones, and Finish ends the wizard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QPixmap>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/exchange/wizard_pages.h"
#include "modelstudio/exchange/wizard_sheet.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"

namespace pm::test {
namespace {

// What the wizard showed and did, page by page.
struct RetrySeen {
  bool sheet = false;
  std::string first;   // the count after Start
  std::string second;  // the count after Retry
  bool finished = false;
  bool closed = false;
};

// Which way the import is started.
enum class From { kDictionaryWindow, kFileMenu };

class ProgramImportRetryTest : public UserProgramTest, public ::testing::WithParamInterface<From> {
 protected:
  CDictionaryView* ActiveDictionary() const {
    CMDIChildWnd* child = frame_->MDIGetActive();
    return dynamic_cast<CDictionaryView*>(child != nullptr ? child->GetActiveView() : nullptr);
  }

  // The dialog driver for the file dialog and the wizard: the file chosen,
  // tab fields, the header line ticked, Start; then the retry ticked with
  // overriding, Retry, and Finish.
  void DriveWizard(const std::string& path, RetrySeen& seen) {
    pm::platform::ui::SetDialogDriver([path, &seen](QDialog& q) {
      if (auto* f = dynamic_cast<QFileDialog*>(&q)) {
        f->selectFile(QString::fromStdString(path));
        q.accept();
        return;
      }
      auto* s = dynamic_cast<CImpExportPropertySheet*>(CWnd::FromWidget(&q));
      if (s == nullptr) {
        q.reject();
        return;
      }
      seen.sheet = true;
      auto* first = dynamic_cast<CImportDelimiterPPage*>(s->GetPage(0));
      ASSERT_NE(first, nullptr);
      for (int i = 0; i < first->m_dictionary.GetCount(); ++i) {
        std::string shown;
        first->m_dictionary.GetLBText(i, shown);
        if (shown == "Cost Center") first->m_dictionary.Choose(i);
      }
      first->m_fieldTab.Click();
      ASSERT_TRUE(s->PressButton(PSBTN_NEXT));
      auto* columns = dynamic_cast<CColumnNameImportPPAge*>(s->GetActivePage());
      ASSERT_NE(columns, nullptr);
      columns->m_firstRow.Click();
      s->PressButton(PSBTN_NEXT);  // "Start"
      auto* retry = dynamic_cast<CImportRetryPPage*>(s->GetActivePage());
      ASSERT_NE(retry, nullptr) << "records were refused";
      seen.first = retry->GetDlgItem(CImportRetryPPage::IDC_COUNT)->GetWindowText();
      retry->m_retry.Click();
      retry->m_override.Click();
      ASSERT_TRUE(s->PressButton(PSBTN_NEXT));  // "Retry"
      if (s->GetActivePage() == retry)
        seen.second = retry->GetDlgItem(CImportRetryPPage::IDC_COUNT)->GetWindowText();
      q.grab().save(QString::fromStdString(ShotPath("import-retry.png")));
      seen.finished = s->PressButton(PSBTN_FINISH) != FALSE;
      seen.closed = !q.isVisible();
      if (q.isVisible()) q.reject();
    });
  }

  std::vector<std::string> SaidSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < (*boxes_)->Calls().size(); ++i)
      out.push_back((*boxes_)->Calls()[i].text);
    return out;
  }

  static std::map<std::string, std::string> CostCenters(const sModel* m) {
    std::map<std::string, std::string> out;
    for (int c = 0; m != nullptr && c < m->costctrslots; ++c)
      if (m->costctrs[c].inuse && m->costctrs[c].name)
        out[m->costctrs[c].name] = m->costctrs[c].defn ? m->costctrs[c].defn : "";
    return out;
  }
};

// The rich sample's cost centers Labour and Transport, and a file that
// repeats both (Labour twice), has a nameless line and one new name, Rent,
// twice. The first pass stores Rent and names lines 2 to 5 and 7 with their
// reasons; the retry with overriding updates Labour and Transport and the
// Rent just stored, and says 1 inserted and 2 overridden: each existing
// record once, and the new one not as an existing one (it used to say "4
// records were inserted", then counted Labour twice), and Finish ends the
// wizard (there used to be only Retry and a greyed Cancel). Through the
// Cost Center dictionary window's Import (whose refusals used to say only
// "The record could not be stored.") and through File > Import.
TEST_P(ProgramImportRetryTest, ARetryWithOverridingCountsOverridesApartAndCanBeFinished) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("retry.xv1", true);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(CostCenters(m), (std::map<std::string, std::string>{{"Labour", "Wages of the staff"},
                                                                {"Transport", "Vans and fuel"}}));
  const std::string path = (TempDir() / "cost centers.txt").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Name\tDefinition\r\n"
           "Labour\tPaid twice\r\n"
           "Transport\tVans\r\n"
           "Labour\tdup\r\n"
           "\tempty name\r\n"
           "Rent\tmonthly\r\n"
           "Rent\tyearly\r\n";
  }
  RetrySeen seen;
  DriveWizard(path, seen);
  const std::size_t said = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
  CDictionaryView* view = nullptr;
  if (GetParam() == From::kDictionaryWindow) {
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Cost Center..."));
    view = ActiveDictionary();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Import..."));
  } else {
    QMenu* file = OpenMenuAt("File", "Import");
    ASSERT_NE(file, nullptr);
    PressKey(file, Qt::Key_Right);
    QApplication::processEvents();
    auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub, file) << "the submenu is open";
    PressKey(sub, Qt::Key_D, "d");  // "Dictionary..."
    QApplication::processEvents();
  }
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  (*boxes_)->DropPending();
  ASSERT_TRUE(seen.sheet) << "the wizard opened";

  const std::vector<std::string> boxes = SaidSince(said);
  ASSERT_EQ(boxes.size(), 2u) << "one box of refusals for each pass";
  for (const char* expected : {"Line 2: Another Cost Center with the same name already exists.",
                               "Line 3: Another Cost Center with the same name already exists.",
                               "Line 4: Another Cost Center with the same name already exists.",
                               "Line 5: Please specify a valid name.",
                               "Line 7: Another Cost Center with the same name already exists."})
    EXPECT_NE(boxes[0].find(expected), std::string::npos) << expected << " in " << boxes[0];
  EXPECT_NE(boxes[1].find("Line 5: Please specify a valid name."), std::string::npos) << boxes[1];
  EXPECT_EQ(boxes[1].find("Line 2"), std::string::npos) << boxes[1];
  EXPECT_EQ(seen.first, "1 record was inserted");
  EXPECT_EQ(seen.second, "1 record was inserted\n2 existing records were overridden");
  EXPECT_TRUE(seen.finished) << "Finish beside Retry";
  EXPECT_TRUE(seen.closed) << "Finish ended the wizard";

  if (view != nullptr) {
    // The dictionary window holds the rows until its Save.
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
    (*boxes_)->DropPending();
  }
  EXPECT_EQ(CostCenters(m), (std::map<std::string, std::string>{
                                {"Labour", "dup"}, {"Transport", "Vans"}, {"Rent", "yearly"}}));
}

INSTANTIATE_TEST_SUITE_P(FromEachPlace, ProgramImportRetryTest,
                         ::testing::Values(From::kDictionaryWindow, From::kFileMenu),
                         [](const ::testing::TestParamInfo<From>& info) {
                           return std::string(info.param == From::kDictionaryWindow
                                                  ? "DictionaryWindow"
                                                  : "FileMenu");
                         });

}  // namespace
}  // namespace pm::test
