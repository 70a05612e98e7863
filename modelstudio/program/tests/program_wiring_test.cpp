// The program's start-up wiring as a whole: once every installer has run
// and the application has started, every call of every call table is set,
// except the calls whose other side is not built yet (docs/SEAMS.md).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "modelstudio/program/tests/started_program.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"
#include "modelstudio/program/tests/table_members.h"
#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/arrows/core/arrow_network.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/offpage_ref_dlg.h"
#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/gridcells/core/udp_list_calls.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/proppages/base/sheet_calls.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/method_trees.h"
#include "modelstudio/shell/startup_calls.h"

namespace {

// Per table, the positions of the calls (counted from 0 over all members,
// as in the table's declaration) that are not set.
using Unset = std::map<std::string, std::vector<int>>;

// The calls of the table that are not set, except `waiting`: the calls
// whose other side is not built yet (each named in docs/SEAMS.md).
template <class T, class... Waiting>
void Check(Unset& report, const std::string& name, const T& current, Waiting T::*... waiting) {
  const T table = current;
  const std::vector<const void*> skipped{static_cast<const void*>(&(table.*waiting))...};
  const std::vector<int> unset = pm::test::UnsetCalls(table, skipped);
  if (!unset.empty()) report[name] = unset;
}

Unset UnsetAfterStartUp() {
  Unset report;
  Check(report, "pm::modelfiles::MergeStageCalls", pm::modelfiles::CurrentMergeStageCalls());
  Check(report, "pm::modelfiles::DataUsageReportCalls", pm::modelfiles::CurrentDataUsageReportCalls());
  Check(report, "pm::modelfiles::RepositorySaveCalls", pm::modelfiles::CurrentRepositorySaveCalls());
  // Left empty, these take the built routine (a test puts a double in).
  Check(report, "pm::diagramkinds::DiagramKindsCalls", pm::diagramkinds::CurrentDiagramKindsCalls(),
        &pm::diagramkinds::DiagramKindsCalls::setScrollRangePos);
  Check(report, "pm::diagramkinds::CandidateTreeCalls", pm::diagramkinds::CurrentCandidateTreeCalls());
  Check(report, "pm::arrows::ArrowDataWindowCalls", pm::arrows::CurrentArrowDataWindowCalls());
  Check(report, "pm::arrows::OffPageRefCalls", pm::arrows::CurrentOffPageRefCalls());
  Check(report, "pm::arrows::NameListCalls", pm::arrows::CurrentNameListCalls());
  Check(report, "pm::arrows::AssocTableCalls", pm::arrows::CurrentAssocTableCalls());
  Check(report, "pm::arrows::UpkeepCalls", pm::arrows::CurrentUpkeepCalls());
  Check(report, "pm::diagramwin::DiagramWindowCalls", pm::diagramwin::CurrentDiagramWindowCalls());
  // Left empty, these take the built routine (a test puts a double in).
  Check(report, "pm::diagramwin::MouseCalls", pm::diagramwin::CurrentMouseCalls(),
        &pm::diagramwin::MouseCalls::leftButtonUp,
        &pm::diagramwin::MouseCalls::hitObjectKind);
  Check(report, "pm::diagramwin::CompletionCalls", pm::diagramwin::CurrentCompletionCalls());
  // The page window host is an object: only the default one is "unset".
  if (dynamic_cast<pm::diagramwin::NoPageWindows*>(&pm::diagramwin::CurrentPageWindowHost()))
    report["pm::diagramwin::PageWindowHost"] = {0};
  Check(report, "pm::diagramwin::DeletionCalls", pm::diagramwin::CurrentDeletionCalls());
  // Left empty, these take the built routine (a test puts a double in).
  Check(report, "pm::diagramwin::ReleaseCalls", pm::diagramwin::CurrentReleaseCalls(),
        &pm::diagramwin::ReleaseCalls::finishSubState);
  Check(report, "pm::diagramwin::WindowCommandCalls", pm::diagramwin::CurrentWindowCommandCalls());
  Check(report, "pm::diagramwin::EditCleanupCalls", pm::diagramwin::CurrentEditCleanupCalls());
  Check(report, "pm::shell::StartupCalls", pm::shell::CurrentStartupCalls());
  // Left empty, these take the built routine (a test puts a double in).
  Check(report, "pm::shell::MethodTreeCalls", pm::shell::CurrentMethodTreeCalls(),
        &pm::shell::MethodTreeCalls::currentDiagramWindow,
        &pm::shell::MethodTreeCalls::windowAt,
        &pm::shell::MethodTreeCalls::orgHitTest);
  Check(report, "pm::shell::FrameKeyState", pm::shell::CurrentFrameKeyState());
  Check(report, "pm::shell::FrameShutdownCalls", pm::shell::CurrentFrameShutdownCalls());
  Check(report, "pm::shell::DgrExplorerInteraction", pm::shell::CurrentDgrExplorerInteraction());
  Check(report, "pm::shell::DictionaryCalls", pm::shell::CurrentDictionaryCalls());
  Check(report, "pm::shell::ExplorerHost", pm::shell::CurrentExplorerHost());
  Check(report, "pm::shell::NavigationCalls", pm::shell::CurrentNavigationCalls());
  Check(report, "pm::shell::RepositoryCommandCalls", pm::shell::CurrentRepositoryCommandCalls());
  // The move's own snapshot puts the source page back after a failed paste;
  // the editor's undo of the cut is not wired to it.
  Check(report, "pm::shell::ActivityMoveCalls", pm::shell::CurrentActivityMoveCalls(),
        &pm::shell::ActivityMoveCalls::undoCut);
  Check(report, "pm::shell::BoxRecordCalls", pm::shell::CurrentBoxRecordCalls());
  Check(report, "pm::shell::PurgeCalls", pm::shell::CurrentPurgeCalls());
  Check(report, "pm::shell::RepositoryBaseCalls", pm::shell::CurrentRepositoryBaseCalls());
  Check(report, "pm::shell::ModelUtilCalls", pm::shell::CurrentModelUtilCalls());
  Check(report, "pm::shell::ModelWindowCalls", pm::shell::CurrentModelWindowCalls());
  Check(report, "pm::shell::DictionaryMergeCalls", pm::shell::CurrentDictionaryMergeCalls());
  Check(report, "pm::shell::ModelFileWriters", pm::shell::CurrentModelFileWriters());
  Check(report, "pm::shell::NewModelCalls", pm::shell::CurrentNewModelCalls());
  Check(report, "pm::shell::StartupOpeners", pm::shell::CurrentStartupOpeners());
  Check(report, "pm::shell::XVModelWindowCalls", pm::shell::CurrentXVModelWindowCalls());
  Check(report, "pm::dictionaries::DictionaryCalls", pm::dictionaries::CurrentDictionaryCalls());
  Check(report, "pm::proppages::SheetCalls", pm::proppages::CurrentSheetCalls());
  Check(report, "pm::proppages::CostCalls", pm::proppages::CurrentCostCalls());
  Check(report, "pm::drawing::PrintCalls", pm::drawing::CurrentPrintCalls());
  Check(report, "pm::drawing::FeedbackCalls", pm::drawing::CurrentFeedbackCalls());
  Check(report, "pm::drawing::DiagramLayers", pm::drawing::CurrentDiagramLayers());
  Check(report, "pm::drawing::BoxCalls", pm::drawing::CurrentBoxCalls());
  Check(report, "pm::exchange::EaxCalls", pm::exchange::CurrentEaxCalls());
  Check(report, "pm::exchange::IdlParseCalls", pm::exchange::CurrentIdlParseCalls());
  Check(report, "pm::exchange::AbcCalls", pm::exchange::CurrentAbcCalls());
  Check(report, "pm::exchange::ExchangeWindowCalls", pm::exchange::CurrentExchangeWindowCalls());
  Check(report, "pm::exchange::XvxCalls", pm::exchange::CurrentXvxCalls());
  Check(report, "pm::propframework::DiagramWrapperCalls", pm::propframework::CurrentDiagramWrapperCalls());
  Check(report, "pm::propframework::ArrowWrapperCalls", pm::propframework::CurrentArrowWrapperCalls());
  Check(report, "pm::propframework::ActivityWrapperCalls", pm::propframework::CurrentActivityWrapperCalls());
  Check(report, "pm::propframework::NameListCalls", pm::propframework::CurrentNameListCalls());
  Check(report, "pm::gridcells::UdpListCalls", pm::gridcells::CurrentUdpListCalls());
  Check(report, "pm::gridcells::UdpEditorCalls", pm::gridcells::CurrentUdpEditorCalls());
  return report;
}

std::string Describe(const Unset& report) {
  std::ostringstream out;
  for (const auto& [name, positions] : report) {
    out << name << ":";
    for (int p : positions) out << " " << p;
    out << "\n";
  }
  return out.str();
}

class ProgramWiringTest : public pm::test::ProgramTest {};

TEST_F(ProgramWiringTest, EveryCallTableIsFilledAfterStartUp) {
  ASSERT_TRUE(started_);
  EXPECT_EQ(Describe(UnsetAfterStartUp()), "") << "calls left empty by the start-up";
}

// An object of the layer that keeps its contents per class, so that a
// model can be made inside a library.
class Held : public CQNBaseObject {
 public:
  Held(const char* name, CQNObject* context) : CQNBaseObject(10, name, context, 0) { Use(); }
  ~Held() override {
    if (GetContext() != nullptr) DropFromContextChain();
    SetObjectFlags(GetObjectFlags() | kQNFlagBeingDestroyed);
  }
  const char* GetClassName() override { return "Thing"; }
  CQNObject** GetContextChainAnchor(SHORT classId) override { return &heads_[classId]; }

 private:
  std::map<SHORT, CQNObject*> heads_;
};

// The program's start-up registers the common rules of update scripts: in
// a script that creates a library and a model in it, the model's create is
// linked under the library's, so the library is written first.
TEST_F(ProgramWiringTest, TheStartUpRegistersTheCommonScriptRules) {
  ASSERT_TRUE(started_);
  const unsigned short wasCreate = CQNRepository::m_nDoCreate;
  if (CQNRepository::m_nDoCreate == 0) CQNRepository::m_nDoCreate = 1;
  CQNClassFactory factory;
  CQNClassFactory* wasFactory = CQNObject::GetCurrentClassFactory();
  CQNObject::SetCurrentClassFactory(&factory);
  {
    Held library("New library", nullptr);
    Held model("New model", &library);
    auto script = std::make_unique<CQNUpdateScript>(nullptr);
    CQNUpdate* libraryCreate = factory.CreateDoCreate(&library, script.get());
    CQNUpdate* modelCreate = factory.CreateDoCreate(&model, script.get());
    ASSERT_NE(libraryCreate, nullptr);
    ASSERT_NE(modelCreate, nullptr);
    for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
      CQNUpdate* r = script->GetNext(pos);
      r->GetObjectA()->AddToObjectUpdateChain(r);
    }
    model.FindAndLinkRelatedUpdates(modelCreate, script.get());
    library.FindAndLinkRelatedUpdates(libraryCreate, script.get());
    EXPECT_EQ(modelCreate->GetParentCount(), 1);
    ASSERT_EQ(modelCreate->Parents().size(), 1u);
    EXPECT_EQ(modelCreate->Parents()[0], libraryCreate);
    EXPECT_EQ(libraryCreate->GetParentCount(), 0);
    library.ClearFirstUpdate();
    model.ClearFirstUpdate();
    script.reset();
  }
  CQNObject::SetCurrentClassFactory(wasFactory);
  CQNRepository::m_nDoCreate = wasCreate;
}

}  // namespace


namespace {

// Every page the hit handlers' sheets ask the page factory for by template
// is made once the program has started.
TEST_F(ProgramWiringTest, ThePageFactoryMakesEveryPageTheSheetsAskFor) {
  ASSERT_TRUE(started_);
  const pm::proppages::PageFactory factory = pm::proppages::CurrentPageFactory();
  ASSERT_TRUE(factory);
  const UINT templates[] = {503, 505, 506, 508, 512, 514, 515, 520, 521, 523, 524, 526, 541,
                            542, 543, 544, 545, 546, 547, 548, 554, 557, 560, 563, 564, 567,
                            459, 565};
  std::string missing;
  for (UINT id : templates)
    if (!factory(id, 0, 0)) missing += " " + std::to_string(id);
  EXPECT_EQ(missing, "") << "pages the factory does not make";
}

}  // namespace
