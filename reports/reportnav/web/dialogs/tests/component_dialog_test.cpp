// The Report Component dialog run by a user on an existing component: OK
// waits for a change; a style chosen enables it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/web/core/html_source.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/component_dialog.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
namespace fs = std::filesystem;

// Runs the component dialog on a page parsed from memory whose single component names the style
// "Rows" and the report "Sales". The style templates, the report definition and the page are made
// first, because the dialog shows what they hold. The driver then plays the user while DoModal
// runs, and what was chosen is read from the dialog after it has closed. The style table and the
// report definitions outlive the dialog, so they are cleared at the end.
TEST(ComponentDialogTest, AnUnchangedComponentKeepsOkDisabled) {
  pm::platform::JoinResourceChain(BrowserModule());
  BrowserApp().InitInstance();
  const fs::path data = pm::test::TempDir() / "data";
  fs::create_directories(data);
  BrowserApp().SetDataFolder(data.string());
  // Both templates are for the component kind on the page, so the style box lists exactly two
  // entries and there is a second one to change to.
  for (const char* label : {"Rows", "Plain rows"})
    std::ofstream(data / (std::string(label) + ".etm"))
        << "<!--KW_STYLE_TEMPLATE LABEL=\"" << label
        << "\" COMPONENT=\"KW_RESULT_SET_TABLE\" "
           "EXPORT_ITEM=\"RESULT_SET_TABLE\"--><TABLE></TABLE>";
  // No pointer is kept, so clearing the definition rests on DeleteAllReportDefs at the end.
  new CReportDef("s", "Sales", "select 1", "");
  CHtmlString source(
      "<HTML><BODY><!--KW_RESULT_SET_TABLE EXPORT_STYLE=\"Rows\" REPORT=\"Sales\" "
      "DESCRIPTION=\"The rows\" EXPORTED_REPORT=\"Sales\" EXPORT_USER=\"ann\"-->"
      "<!--/KW_RESULT_SET_TABLE--></BODY></HTML>");
  std::unique_ptr<CWebPage> page(CWebPage::Parse("p", ReadHtmlSource, &source, false));
  ASSERT_NE(page, nullptr);
  // The element stays part of the page; page is declared before dlg, so it outlives the dialog
  // working on it.
  CHtmlElement* component = page->FindComponent(kTagKwResultSetTable, nullptr, nullptr, 0);
  ASSERT_NE(component, nullptr);
  CExportReportElementDlg dlg(page.get(), component);
  // Nothing in this block runs until DoModal below; the checks in it see the live controls.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    auto* kinds = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMPONENT_KIND));
    auto* styles = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMPONENT_STYLE));
    auto* reports = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMPONENT_REPORT));
    EXPECT_EQ(kinds->GetText(), "Result set table");
    EXPECT_EQ(styles->GetText(), "Rows");
    EXPECT_EQ(reports->GetText(), "Sales");
    EXPECT_EQ(styles->GetCount(), 2);
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_GE(dlg.PropertyBox().Properties().Size(), 3u);
    dlg.GetWidget()->grab().save("/tmp/web_component_dialog.png");
    styles->Choose(styles->FindStringExact(-1, "Plain rows"));
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    // The first entry stands for no particular report and comes back from Choices as an empty
    // name.
    reports->Choose(0);  // "[any]"
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(dlg.Choices().label, "Plain rows");
  EXPECT_EQ(dlg.Choices().reportName, "");
  // Closing with OK stores the window position, unlike in the Links dialog, where only Cancel
  // does.
  EXPECT_FALSE(BrowserApp().GetProfileString(kComponentDialogPositionKey).empty());
  FreeExportStyleTable();
  DeleteAllReportDefs();
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
