#include "procdata/ui/install.h"

#include <gtest/gtest.h>

#include "platform/qt/qt_app.h"
#include "procdata/core/report_history.h"
#include "procdata/core/spell.h"
#include "ui_fixture.h"

namespace {

class Install : public pm::test::ProcdataUiTest {};

TEST_F(Install, HistoryLivesInTheApplicationsProfileOnceInstalled) {
  CWinApp app("Ardel Test");
  app.SetRegistryKey("Modellers");
  pm::procdata::ResetReportHistory();
  pm::procdata::ui::InstallProcdataUi();
  JXRHistory_AddReportToHistory("/r/costs.jxr");
  JXRHistory_ChangeFolderHistory("/r/");
  SaveJXRHistory();
  EXPECT_EQ(app.GetProfileString("JXR Ardel", "JXR Ardel MRUReports-0"), "/r/costs.jxr");
  EXPECT_EQ(app.GetProfileString("JXR Ardel", "JXR Ardel RUFolder"), "/r/");
  EXPECT_EQ(app.GetProfileInt("JXR Ardel", "JXR Ardel MRUReportsCount", 0), 1u);

  // Taken out again, the library has no profile and the default dialog.
  pm::procdata::ui::ResetProcdataUi();
  pm::procdata::ResetReportHistory();
  EXPECT_EQ(JXRHistory_GetReportHistoryCount(), 0);
}

}  // namespace
