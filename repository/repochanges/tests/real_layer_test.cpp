// The review on the layer's own display lines, updates and toggle handler
// (no in-memory layer): a change toggled from the toolbar is cancelled in
// its update and shows "X".
#include "repository/repochanges/tests/change_fixture.h"
#include "repository/repocore/application.h"
#include "repository/repocore/base_object.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"

using namespace pm::repochanges;

namespace {

class RealLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBuiltInFilters();
    // A null key deletes the whole section, so settings stored under it before cannot steer this
    // review.
    WritePrivateProfileString("object manager", nullptr, nullptr, "Quillon Change Control Manager");
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
};

}  // namespace

TEST_F(RealLayerTest, AChangeToggledFromTheToolbarIsCancelledInTheLayerAndShowsX) {
  auto* object = new CQNBaseObject(10, "Order", nullptr, 5);
  CPtrList list;
  auto* update = new CQNUpdate(object);
  auto* line =
      new CQNUpdateDisplay(&list, object->GetHandle(), 3, update, TVR_UPDATE_STATUS{}, 0, nullptr);
  line->SetPropA(kColTopLevel, 1);
  list.AddTail(line);
  std::string text;
  int rows = 0;
  // Queued before the review starts, because QN_UpdateScripts returns only when the review has
  // ended. The review's own event loop runs the lambda, so the locals captured by reference are
  // still alive when it uses them.
  QTimer::singleShot(0, [&] {
    CUpdateFrame* frame = UpdateApp().m_pCurrentFrame;
    ASSERT_NE(frame, nullptr);
    auto& single = static_cast<CSingleScriptFrame&>(*frame);
    rows = single.View()->List().RowCount();
    single.View()->List().SelectAlone(0);
    CToolBar& bar = frame->ToolBar();
    QTest::mouseClick(
        bar.Bar()->widgetForAction(bar.ButtonAction(bar.CommandToIndex(NumberOf(kCmdToggle)))),
        Qt::LeftButton);
    // Read before Apply, which ends the review.
    text = single.View()->List().RowText(0);
    QTest::mouseClick(
        bar.Bar()->widgetForAction(bar.ButtonAction(bar.CommandToIndex(NumberOf(kCmdApply)))),
        Qt::LeftButton);
  });
  const int answer =
      QN_UpdateScripts(nullptr, 0, 0, object->GetHandle(), "", "", &list, nullptr, nullptr, nullptr,
                       "Save", 1, 0, 0, 0, 0,
                       reinterpret_cast<void (*)(void*, void*, void*, void*, void*)>(
                           reinterpret_cast<void (*)()>(&pm::repocore::DefaultToggleHandler)),
                       nullptr, nullptr);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(update->IsCancelled());
  // The status has to reach the display line as well as the update: 1 in kColStatus is what the
  // row shows as "X", followed by the tab that parts letter and description.
  EXPECT_EQ(line->GetPropA(kColStatus), 1u);
  EXPECT_EQ(text.substr(0, 2), "X\t");
  // CPtrList holds bare pointers and frees nothing, so the line and the update are deleted here;
  // the object both were made on is dropped last.
  delete line;
  delete update;
  object->Drop();
  EXPECT_TRUE(box->Errors().empty()) << box->Errors().front();
}
