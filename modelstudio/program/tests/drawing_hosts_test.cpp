// What drawing and the shell ask of each other, as the program installs it:
// File > Print in the started program shows the application's print options
// and runs the diagram report's field dialog from "Fields..."; a box taken up for a move selects
// its activity in the explorer; and the diagram printer's half of the default printers over the
// report printer's.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/program/drawing_hosts_install.h"
#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/ui/report_print.h"

namespace pm::test {
namespace {

using DrawingHostsProgramTest = ReportProgramTest;

int g_fieldDialogs = 0;

TEST_F(DrawingHostsProgramTest, FilePrintShowsTheApplicationsOptionsAndFieldsRunsItsDialog) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenRichSample(), nullptr);
  // The two options get opposite values, so a dialog that swapped them or showed one default for
  // both would fail.
  app_.m_bPrintColors = 1;
  app_.m_bPrintPing = 0;
  const auto kept = pm::shell::SetTemplateDialogFactory(476, []() -> std::unique_ptr<CDialog> {
    ++g_fieldDialogs;
    return nullptr;
  });
  g_fieldDialogs = 0;
  bool shown = false;
  // Optionals tell a missing check box from a cleared one: without box 49301 leaf stays empty and
  // does not pass as false.
  std::optional<bool> colours, leaf;
  // The print dialog runs its own loop: it is answered once it shows.
  std::function<void()> answer = [&] {
    // Until a modal window titled "Print" is active, the function queues itself again every 20 ms.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->windowTitle() != "Print") {
      QTimer::singleShot(20, answer);
      return;
    }
    shown = true;
    auto* c = dialog->findChild<QCheckBox*>(QStringLiteral("49300"));
    auto* l = dialog->findChild<QCheckBox*>(QStringLiteral("49301"));
    auto* reports = dialog->findChild<QCheckBox*>(QStringLiteral("49306"));
    auto* fields = dialog->findChild<QPushButton*>(QStringLiteral("49310"));
    if (c) colours = c->isChecked();
    if (l) leaf = l->isChecked();
    if (reports && fields) {
      Click(reports);
      Click(fields);
    }
    dialog->reject();
  };
  // Armed before the menu choice, because that call does not return while the dialog's loop runs.
  QTimer::singleShot(20, answer);
  ASSERT_TRUE(ChooseFromMenu("File", "Print..."));
  pm::shell::SetTemplateDialogFactory(476, kept);
  EXPECT_TRUE(shown);
  EXPECT_EQ(colours, std::optional<bool>(true)) << "the application's print colours";
  EXPECT_EQ(leaf, std::optional<bool>(false));
  EXPECT_EQ(g_fieldDialogs, 1) << "Fields... runs the diagram report's dialog 476";
}

TEST_F(DrawingHostsProgramTest, ABoxTakenUpForAMoveSelectsItsActivityInTheExplorer) {
  ASSERT_TRUE(started_);
  // Starts at -1, so the 4 found at the end can only come from the call.
  struct Explorer : pm::shell::NoExplorerCommands {
    int selected = -1;
    void selectActivity(sModel*, int actid) override { selected = actid; }
  } explorer;
  pm::shell::SetExplorerCommandHost(&explorer);
  pm::drawing::CurrentFeedbackHost().selectActivity(nullptr, 4);
  // The host is a local object, so it is taken out before it goes out of scope.
  pm::shell::SetExplorerCommandHost(nullptr);
  EXPECT_EQ(explorer.selected, 4);
}

class DiagramPrinterHalfTest : public ::testing::Test {
 protected:
  DiagramPrinterHalfTest() { pm::platform::ui::EnsureOffscreenApplication(); }
  // Clears the hooks and frees the printer handles, so that the next test does not inherit them.
  ~DiagramPrinterHalfTest() override {
    pm::shell::SetDefaultPrinterQuery(nullptr);
    pm::shell::SetPrinterOrientationHost(nullptr);
    gh_devnames = farzfree(gh_devnames);
    gh_devmode = farzfree(gh_devmode);
  }
  // Empty when the orientation key is absent from the settings to save, which differs from a key
  // saved with a value.
  static std::optional<int> SavedOrientation(const pm::shell::CArdel2Settings& settings) {
    for (const auto& [key, value] : settings.SettingsToSave())
      if (key == "orientation") return value;
    return std::nullopt;
  }
  // Reads through gh_devmode directly, so a printer must have been taken first.
  static short Orientation() { return static_cast<const PMDEVMODE*>(gh_devmode)->dmOrientation; }
};

TEST_F(DiagramPrinterHalfTest, SettingsApplyAndWriteTheDiagramPrintersOrientation) {
  pm::program::InstallDefaultDiagramPrinter();
  pm::shell::PrinterOrientationHost& calls = pm::shell::CurrentPrinterOrientationHost();
  // A null cast result means the current host is not the do-nothing default.
  ASSERT_EQ(dynamic_cast<pm::shell::NoPrinterOrientations*>(&calls), nullptr);
  pm::shell::CArdel2Settings settings;

  gh_devmode = farzfree(gh_devmode);
  EXPECT_EQ(SavedOrientation(settings), std::nullopt) << "without printer no key is written";

  pm::platform::ui::PrinterSettings office;
  office.printerName = "Office";
  // The printer begins in landscape, so the 1 (portrait) read after apply shows that the setting
  // overwrote it.
  office.landscape = true;
  pm::drawing::TakeDefaultDiagramPrinter(office);
  calls.apply(pm::shell::PrinterOrientations{short{1}, std::nullopt});  // the setting read
  EXPECT_EQ(Orientation(), 1);
  EXPECT_EQ(SavedOrientation(settings), std::optional<int>(1));
  // The print set-up turns the page: the orientation of now is written.
  PMDEVMODE landscape{};
  landscape.dmOrientation = 2;
  pm::drawing::SetDiagramPrinter("", "Office", "", &landscape);
  EXPECT_EQ(SavedOrientation(settings), std::optional<int>(2));
}

TEST_F(DiagramPrinterHalfTest, ReportPrintersHalfInstalledBeforeIsKept) {
  pm::shell::SetDefaultPrinterQuery([] {
    return pm::shell::PrinterOrientations{std::nullopt, short{1}};
  });
  pm::program::InstallDefaultDiagramPrinter();
  pm::program::InstallDefaultDiagramPrinter();  // a second install chains nothing twice
  // Setting null returns the query installed until now, so one call both fetches and removes it.
  const pm::shell::DefaultPrinterQuery query = pm::shell::SetDefaultPrinterQuery(nullptr);
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query().report, std::optional<short>(1));
  pm::shell::PrinterOrientationHost& calls = pm::shell::SetPrinterOrientationHost(nullptr);
  // The 2 differs from the 1 the earlier query gave, so current() is seen to answer the applied
  // value.
  calls.apply(pm::shell::PrinterOrientations{std::nullopt, short{2}});
  ASSERT_TRUE(calls.current().has_value());
  EXPECT_EQ(calls.current()->report, std::optional<short>(2)) << "what was applied for reports";
}

}  // namespace
}  // namespace pm::test
