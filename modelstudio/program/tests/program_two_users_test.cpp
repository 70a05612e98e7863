// Two users of one stored model, each with a started program: what the
// program's own open and save store when nobody edited anything, and what a
// stale save of one user stores beside the other's.
#include "modelstudio/program/tests/two_programs.h"

#include <algorithm>

namespace two_programs {
namespace {

class TwoUsersTest : public TwoProgramsTest {};

// The rich sample stored by Quillon > Save As..., then Quillon > Review
// Changes... in the same program; another program opens the stored model,
// Quillon > Review Changes... and Quillon > Save without an edit: no row at
// all, and the save stores no new version.
TEST_P(TwoUsersTest, OpeningAndSavingUnchangedWritesNoRow) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_OpeningAndSavingUnchangedBody");
}

TEST_P(TwoUsersTest, DISABLED_OpeningAndSavingUnchangedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  sModel* stored = SaveTheRichSampleAs();
  ASSERT_NE(stored, nullptr);
  std::string said;
  const std::vector<std::string> rows = ReviewChanges(&said);
  EXPECT_EQ(rows, std::vector<std::string>{}) << said;
  const std::string versions = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty";
  const std::string before = One(versions);
  OtherUser("OpensAndSavesUnchanged");
  EXPECT_EQ(ReadLines(Folder() / "reviewed"), std::vector<std::string>{});
  EXPECT_EQ(ReadLines(Folder() / "saved"), std::vector<std::string>{});
  EXPECT_EQ(One(versions), before) << "no row was written";
}

TEST_P(TwoUsersTest, DISABLED_OpensAndSavesUnchanged) {
  if (!other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(OpenTheStoredModel(), nullptr);
  std::string said;
  WriteLines(Folder() / "reviewed", ReviewChanges(&said));
  std::vector<std::string> saved;
  for (const Review& r : SaveByTheMenu(Answer::kApply, &said))
    for (const std::string& row : r.rows) saved.push_back(row);
  WriteLines(Folder() / "saved", saved);
  WriteLines(Folder() / "said", {said});
}

INSTANTIATE_TEST_SUITE_P(Repositories, TwoUsersTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Bool()),
                         NameOfSetting);

}  // namespace
}  // namespace two_programs

namespace two_programs {
namespace {
class ProbeTest : public TwoProgramsTest {
 protected:
  // Drags the box of that activity by (dx, dy) in its page's window.
  void DragBox(const std::string& name, int dx, int dy) {
    sModel* m = Current();
    ASSERT_NE(m, nullptr);
    int page = -1, box = -1;
    for (int i = 0; i < m->dgrslots && page < 0; ++i) {
      if (!DiagSlotInUse(m->dgrs[i]) || m->dgrs[i].page == nullptr) continue;
      xvflow::PageEdit e{m, i};
      if ((box = e.Box(name)) >= 0) page = i;
    }
    ASSERT_GE(page, 0) << name;
    CChildFrame* window = pm::test::ActivateDiagram(frame_, m, page);
    ASSERT_NE(window, nullptr);
    const int* r = m->dgrs[page].page->dabs[box].rect;
    const int x = (r[0] + r[2]) / 2, y = (r[1] + r[3]) / 2;
    QWidget* view = window->GetView()->GetWidget();
    pm::test::LeftClickAt(view, pm::test::ViewPoint(window, x, y));
    pm::test::DragWith(view, pm::test::ViewPoint(window, x, y),
                       pm::test::ViewPoint(window, x + dx, y + dy));
    QApplication::processEvents();
  }
};
TEST_P(ProbeTest, Probe) {
  if (connected_) GTEST_SKIP();
  RunInItsOwnProcess("DISABLED_ProbeBody");
}
TEST_P(ProbeTest, DISABLED_ProbeBody) {
  if (!connected_ || other_) GTEST_SKIP();
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  std::string said;
  for (auto& r : ReviewChanges(&said)) std::printf("A0 %s\n", r.c_str());
  DragBox("Ship goods", 40, 0);
  for (auto& r : ReviewChanges(&said)) std::printf("A1 %s\n", r.c_str());
  for (auto& r : SaveByTheMenu()) for (auto& x : r.rows) std::printf("AS %s\n", x.c_str());
  OtherUser("ProbeB");
  for (auto& l : ReadLines(Folder() / "out")) std::printf("B %s\n", l.c_str());
}
TEST_P(ProbeTest, DISABLED_ProbeB) {
  if (!other_) GTEST_SKIP();
  ASSERT_NE(OpenTheStoredModel(), nullptr);
  std::vector<std::string> out;
  std::string said;
  for (auto& r : ReviewChanges(&said)) out.push_back("0 " + r);
  out.push_back("said " + said);
  DragBox("Pick goods", 0, 40);
  for (auto& r : ReviewChanges(&said)) out.push_back("1 " + r);
  WriteLines(Folder() / "out", out);
}
INSTANTIATE_TEST_SUITE_P(Repositories, ProbeTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite), ::testing::Bool()),
                         NameOfSetting);
}  // namespace
}  // namespace two_programs
