// The parameter prompt run by a user: "%Class" lists the repository's
// classes; without a session the selected cells are offered and OK takes
// the chosen cell's text.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/parameter_dialog.h"

namespace {

using namespace pm::reportnav;

// Replaces the repository's class list with three fixed names and runs the parameter prompt for
// "%Class" twice, once with a session and once without. With session 0 this function returns no
// table, and the prompt offers the selected cell of an open result instead. The repository calls,
// the open results and the selected cells are shared state, which the test sets up first and
// clears at the end.
HRTM Classes(LONG_PTR session) {
  if (!session) return 0;
  HRTM t = rtm_create("Classes", 2, 1);
  rtm_col_add(t, RTM_COL_STRING, "ClassName");
  for (const char* n : {"Process", "Activity", "Resource"})
    rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Text(n));
  return t;
}

TEST(ParameterDialogTest, ClassNamesWithSessionSelectedCellsWithout) {
  pm::platform::JoinResourceChain(BrowserModule());
  BrowserApp().InitInstance();
  FlatRepositoryCalls saved = Repository();
  // Starts from a full copy so that only classList differs and the other calls stay as they were.
  FlatRepositoryCalls calls = saved;
  calls.classList = &Classes;
  SetFlatRepositoryCalls(calls);

  HRTM table = rtm_create("Items", 2, 1);
  rtm_col_add(table, RTM_COL_STRING, "Name");
  for (const char* n : {"alpha", "beta"})
    rtm_row_set(table, rtm_row_add(table), 0, RtmValue::Text(n));
  auto* rowSet = new report::CReportRowSet(table);
  auto* result = new report::CReport(nullptr, rowSet);
  report::OpenReports().push_back(result);  // as the frame keeps its results
  // Row and column count from 0, so this selects "beta". The list shows it with its column name as
  // "Name:  beta", but the value taken is the bare "beta".
  report::AddSelectedCell(result, 1, 0);

  struct Case {
    LONG_PTR session;
    std::vector<std::string> entries;
    std::string value;
  } cases[] = {{7, {"Process", "Activity", "Resource"}, "Process"}, {0, {"Name:  beta"}, "beta"}};
  for (const Case& c : cases) {
    CQueryParameterDlg dlg;
    dlg.SetParameter("%Class", c.session);
    std::vector<std::string> shown;
    std::string prompt;
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
      auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PARAMETER_VALUE));
      for (int i = 0; i < combo->GetCount(); ++i) {
        std::string t;
        combo->GetLBText(i, t);
        shown.push_back(t);
      }
      prompt = dlg.GetDlgItemText(IDC_PARAMETER_PROMPT);
      dlg.GetWidget()->grab().save("/tmp/reportnav_parameter_dialog.png");
      // Nothing is picked in the combo box first, so OK takes the entry already selected, which
      // for session 7 is "Process".
      QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    pm::platform::ui::SetDialogDriver(previous);
    EXPECT_EQ(shown, c.entries);
    EXPECT_EQ(prompt, "Please select a value for parameter %Class");
    EXPECT_EQ(dlg.Value(), c.value);
  }
  // The selection was made with a pointer to this result, so it is dropped before the result is
  // deleted.
  report::ForgetSelectedCells(nullptr);
  delete result;
  SetFlatRepositoryCalls(saved);
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
