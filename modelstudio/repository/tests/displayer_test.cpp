// The model displayer: restoring a stored unit's model into the open
// models, a restore that fails, the toggle handler between versions, and
// closing a model with its windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/procmeta/mb_model.h"
#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/xv_model_displayer.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/diagram.h"
#include "repository/repobridge/bridge_unit.h"

namespace xvflow {
namespace {

// A window that records what it is sent.
class RecordingWindow : public CWnd {
 public:
  // Kept in order of arrival, so comparing the log checks the sequence and the number of messages
  // as well as their content.
  std::vector<std::pair<UINT, WPARAM>> log;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Other messages go unrecorded, otherwise ordinary window traffic would upset the exact
    // comparisons below.
    if (message == WM_USER + 4 || message == WM_CLOSE || message == WM_COMMAND)
      log.emplace_back(message, wParam);
    if (message == WM_CLOSE) return 0;  // stays for the test to look at
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class DisplayerTest : public FlowTest {
 protected:
  void TearDown() override {
    // The fill callback outlives a single displayer, and one test installs a callback that throws.
    // Resetting it here also works when an ASSERT ends that test early, so the next restore does
    // not inherit the failure.
    pm::pconv::SetModelRecordsFill(nullptr);
    FlowTest::TearDown();
  }
  // A unit of the library Sales around a framework model of its own.
  CGVPersistenceUnit* UnitOfNewModel() {
    GVObject* core =
        dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(1007, nullptr, nullptr, nullptr));
    if (core == nullptr) return nullptr;
    return dynamic_cast<CGVPersistenceUnit*>(
        CGVClassFactory::GetInstance()->CreateZenthraPersistenceUnit(core, sales_));
  }
};

TEST_P(DisplayerTest, DisplayWithoutWindowsPutsTheModelFirstWithItsBlock) {
  sModel* other = Sample();
  ASSERT_NE(other, nullptr);
  CGVPersistenceUnit* unit = UnitOfNewModel();
  ASSERT_NE(unit, nullptr);
  sModel* const current = gp_cm;
  {
    // The inner scope ends the displayer before the unit is released below; the restored model
    // stays at the head of the list after that.
    CModelDisplayer displayer(nullptr, 0, 0);
    displayer.Display(unit);
    sModel* shown = displayer.GetModel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gp_modelhead, shown);
    // The restored model is put before the sample, which keeps its place in the list.
    EXPECT_EQ(shown->next, other);
    const XVQNModelBlock* block = ModelBlockOf(shown);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->unit, unit);
    EXPECT_EQ(block->library, sales_);
    EXPECT_EQ(gp_cm, current) << "nothing made current";
    EXPECT_EQ(g_cww, nullptr);
    for (int i = 0; i < shown->dgrslots; ++i) EXPECT_EQ(shown->dgrs[i].hwnd, nullptr);
    // Without settings: placement 1, "$" and the resource's "$ U.S.".
    ASSERT_NE(shown->currency, nullptr);
    // One buffer holds all three: the placement as a number in byte 0, then two zero-terminated
    // strings at fixed offsets.
    EXPECT_EQ(shown->currency[0], 1);
    EXPECT_STREQ(shown->currency + kCurrencySymbolOffset, "$");
    EXPECT_STREQ(shown->currency + kCurrencyNameOffset, "$ U.S.");
  }
  XVQNModelBlock* block = ModelBlockOf(gp_modelhead);
  ASSERT_NE(block, nullptr);
  // Cleared before the release, so that the block no longer refers to a library it does not own.
  block->library = nullptr;  // the fixture's
  block->ReleaseUnit(0);
}

// The failure is provoked by a fill callback that throws. The test has no try block, so Display
// has to catch the exception itself and report it in a message box.
TEST_P(DisplayerTest, AFailedRestoreLeavesTheListAndDestroysTheUnitsModel) {
  sModel* other = Sample();
  ASSERT_NE(other, nullptr);
  CGVPersistenceUnit* unit = UnitOfNewModel();
  ASSERT_NE(unit, nullptr);
  pm::pconv::SetModelRecordsFill(
      [](xvModelRestore&, MBModel* model) { throw xvRestoreException("R99: test", 0, model); });
  ExpectBoxes(1);  // the restore reports its failure
  CModelDisplayer displayer(nullptr, 1, 0);
  displayer.Display(unit);
  EXPECT_EQ(displayer.GetModel(), nullptr);
  EXPECT_EQ(gp_modelhead, other);
  // Together with the line above this shows a list of exactly one model, with no half-restored
  // entry at either end.
  EXPECT_EQ(other->next, nullptr);
  EXPECT_EQ(unit->GetCoreObject(), nullptr) << "the framework model is destroyed";
  // The unit outlives its destroyed model, so the test still has to drop it.
  unit->GetObjectA()->Drop();
}

// Refusal depends on direction: only a first version more than one above the second is refused. 5
// and 3 are refused and 5 and 4 are not, but 3 and 5 are accepted too. The versions are unsigned,
// so a bare 3 - 5 would wrap to a huge number and wrongly count as a large gap.
TEST_P(DisplayerTest, TogglingAcrossMoreThanOneVersionIsRefused) {
  CGVPersistenceUnit* a = UnitOfNewModel();
  CGVPersistenceUnit* b = UnitOfNewModel();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  struct Case {
    DWORD first, second;
    bool refused;
  } cases[] = {{5, 3, true}, {5, 4, false}, {3, 5, false}, {9, 1, true}, {4, 4, false}};
  CModelDisplayer displayer(nullptr, 1, 0);
  for (const Case& c : cases) {
    a->GetObjectA()->SetVersion(c.first);
    b->GetObjectA()->SetVersion(c.second);
    const QNToggleCallback handler = displayer.GetToggleCallback(a, b);
    EXPECT_EQ(handler == &pm::repository::RefuseToggleAcrossVersions, c.refused)
        << c.first << " " << c.second;
    if (!c.refused) {
      EXPECT_EQ(handler, &pm::repocore::DefaultToggleHandler);
    }
  }
  ExpectBoxes(1);
  // Called directly, with null for every argument, since only the message it shows is of interest
  // here.
  pm::repository::RefuseToggleAcrossVersions(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(LastBoxText(),
            "Cannot selectively rollback changes across\nmore than one version of model.");
  // The mask removes the button bits from the box type and leaves the icon to compare.
  EXPECT_EQ(box->Calls().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  a->GetObjectA()->Drop();
  b->GetObjectA()->Drop();
}

TEST_P(DisplayerTest, ClearingTheLastModelClosesItsWindowsAndLeavesNothingCurrent) {
  sModel* m = Sample();
  ASSERT_NE(m, nullptr);
  RecordingWindow main, first, second;
  ASSERT_TRUE(main.Attach(new QWidget));
  ASSERT_TRUE(first.Attach(new QWidget));
  ASSERT_TRUE(second.Attach(new QWidget));
  CWnd* previousMain = AfxGetApp()->m_pMainWnd;
  // The recorder stands in as main window to catch the command sent there. It is a local object,
  // so the earlier pointer is put back below before the test ends.
  AfxGetApp()->m_pMainWnd = &main;
  std::vector<int> open;
  // Takes the first two slots in use; the sample has to offer at least two, as the next check
  // demands.
  for (int i = 0; i < m->dgrslots && open.size() < 2; ++i)
    if (DiagSlotInUse(m->dgrs[i])) open.push_back(i);
  ASSERT_EQ(open.size(), 2u);
  m->dgrs[open[0]].hwnd = first.m_hWnd;
  m->dgrs[open[1]].hwnd = second.m_hWnd;
  // Describes the first diagram's window as the current one. It shares the model's slot array
  // rather than holding a copy, and dgrid is the index of the slot.
  _sCww window{};
  window.model = m;
  window.dgrs = m->dgrs;
  window.dgrid = open[0];
  g_cww = gp_cww = &window;
  gp_cm = m;
  CModelDisplayer displayer(m, 1, 0);
  displayer.Clear(nullptr);
  // Posted messages reach the recorders only when they are dispatched, so both queues are run
  // before the logs are read.
  pm::platform::DispatchPostedMessages();
  QApplication::processEvents();
  AfxGetApp()->m_pMainWnd = previousMain;
  // Each window must get the private message with 1 first and the close second, once each.
  const std::vector<std::pair<UINT, WPARAM>> closed = {{WM_USER + 4, 1}, {WM_CLOSE, 0}};
  EXPECT_EQ(first.log, closed);
  EXPECT_EQ(second.log, closed);
  EXPECT_EQ(main.log, (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, 25900}}))
      << "the pointer tool";
  // The sample was the only model, so the list is empty and there is no other model to make
  // current.
  EXPECT_EQ(gp_modelhead, nullptr);
  EXPECT_EQ(gp_cm, nullptr);
  EXPECT_EQ(g_cww, nullptr);
  EXPECT_EQ(gp_cww, nullptr);
  EXPECT_EQ(g_closemodel, 0);
  EXPECT_EQ(displayer.GetModel(), nullptr);
}

// Runs every test of the suite once for each backend. The generated names become part of the test
// names, so NameOf must return only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, DisplayerTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace xvflow
