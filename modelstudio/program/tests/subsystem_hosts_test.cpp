// After the program's start-up every host of the exchange, the model files,
// the wrappers, the property pages and the diagram kinds is the program's own, not the
// default that answers without windows.
#include <gtest/gtest.h>

#include "modelstudio/arrows/arrow_name_sources.h"
#include "modelstudio/diagramkinds/diagramkinds_install.h"
#include "modelstudio/diagramwin/editing_install.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/dictionaries/udp_dictionary_editor.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/arena_export.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/exchange_install.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/exchange/cost_dialogs.h"
#include "modelstudio/exchange/exchange_window_install.h"
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"
#include "modelstudio/modelfiles/core/data_usage_check.h"
#include "modelstudio/modelfiles/core/diagram_copy.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/program/program_hosts.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/proppages/base/sheet_calls.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/reports/usage_report_dialog.h"
#include "modelstudio/repository/repository_install.h"

namespace {

// Takes the host's address so that a failed dynamic_cast gives nullptr; a cast to a reference
// would throw std::bad_cast. A class derived from Installed passes too. Host is deduced from the
// argument, so a call names one template argument and holds no bare comma, which the EXPECT macros
// would read as the start of a second argument.
template <class Installed, class Host>
bool Is(Host& host) {
  return dynamic_cast<Installed*>(&host) != nullptr;
}

// Adds nothing to ProgramTest, whose constructor has already run the installers and the start-up
// when the test body begins; the separate name gives the test below a suite of its own.
class ProgramHostsTest : public pm::test::ProgramTest {};

TEST_F(ProgramHostsTest, TheStartUpHandsOverTheProgramsHosts) {
  // Ends the test if the start-up failed, since the checks below could then only repeat that one
  // cause as a column of failures.
  ASSERT_TRUE(started_);
  // EXPECT rather than ASSERT from here on, so one run reports each host that isn't the expected
  // one. The order of the checks is free: they look at the current hosts and change nothing
  // themselves.
  EXPECT_TRUE(Is<pm::exchange::EditorWorkspaces>(pm::exchange::CurrentExchangeWindowHost()));
  EXPECT_TRUE(Is<pm::exchange::FrameStatusPane>(pm::exchange::CurrentIdlParseHost()));
  EXPECT_TRUE(Is<pm::exchange::XvxTargetDialog>(pm::exchange::CurrentXvxHost()));
  EXPECT_TRUE(Is<pm::exchange::EaxImportDialogs>(pm::exchange::CurrentEaxHost()));
  EXPECT_TRUE(Is<pm::exchange::CostingWindows>(pm::exchange::CurrentAbcHost()));
  EXPECT_TRUE(Is<pm::program::ReportUdpTexts>(pm::exchange::CurrentUdpTextHost()));
  // The class may come from another namespace than the accessor: here one of the exchange's
  // classes serves as the model files' host.
  EXPECT_TRUE(Is<pm::exchange::CostCentrePacking>(pm::modelfiles::CurrentRepositorySaveHost()));
  EXPECT_TRUE(Is<pm::reports::ArrowUsageCheck>(pm::modelfiles::CurrentDataUsageCheck()));
  EXPECT_TRUE(Is<pm::modelfiles::MergedDiagramsAndUsage>(pm::modelfiles::CurrentMergeStageHost()));
  EXPECT_TRUE(Is<pm::program::DictionarySheetHelpers>(pm::proppages::CurrentSheetHost()));
  EXPECT_TRUE(Is<pm::exchange::CostCentreEditing>(pm::proppages::CurrentCostHost()));
  EXPECT_TRUE(Is<pm::dictionaries::UdpEditors>(pm::gridcells::CurrentUdpEditorHost()));
  EXPECT_TRUE(Is<pm::dictionaries::DictionaryUdpLists>(pm::gridcells::CurrentUdpListHost()));
  EXPECT_TRUE(Is<pm::dictionaries::DictionaryGrids>(pm::gridcells::CurrentDictionaryGridHost()));
  EXPECT_TRUE(Is<pm::program::EditorDiagramKinds>(pm::diagramkinds::CurrentDiagramKindsHost()));
  EXPECT_TRUE(
      Is<pm::diagramkinds::TreeControlCandidates>(pm::diagramkinds::CurrentCandidateTreeHost()));
  EXPECT_TRUE(
      Is<pm::dictionaries::DictionaryUdpIterators>(pm::propframework::CurrentWrapperUdpHost()));
  EXPECT_TRUE(Is<pm::diagramwin::EditorWrappers>(pm::propframework::CurrentWrapperEditorHost()));
  // Checked from the other side: the current host must not be NoArrowTools or a class derived from
  // it. Which class took its place isn't tested here.
  EXPECT_FALSE(
      Is<pm::propframework::NoArrowTools>(pm::propframework::CurrentWrapperApplicationHost()));
  EXPECT_TRUE(Is<pm::program::DrawingRepaints>(pm::propframework::CurrentWrapperDrawingHost()));
  EXPECT_TRUE(Is<pm::diagramkinds::RequestedDiagramWindows>(
      pm::propframework::CurrentNewDiagramWindowHost()));
  EXPECT_TRUE(Is<pm::arrows::ArrowNameSources>(pm::propframework::CurrentNameListHost()));
  EXPECT_TRUE(Is<pm::repository::RepositoryDialogs>(pm::repository::CurrentRepositoryDialogHost()));
}

}  // namespace
