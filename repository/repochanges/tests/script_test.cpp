// The displayed script: display order and row pairing, toggle checks and
// marks, the toggle callback, row texts and the clipboard.
#include "repository/repochanges/change_filters.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/tests/change_fixture.h"
#include "repository/repochanges/update_script_list.h"

using namespace repochanges_test;
using namespace pm::repochanges;

namespace {

// Takes the descriptions straight from the layer, without letter or markup handling, and writes
// "-" for a row that has no record, so the tests can see where a side was padded.
std::vector<std::string> Rows(CUpdateScript& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.RowCount(); ++i) {
    Record r = list.RowRecord(i);
    rows.push_back(r != nullptr ? Layer().description(r) : "-");
  }
  return rows;
}

// Two lists side by side as the parallel frame pairs them.
struct Pair {
  // Each list is given the address of the other, so a Pair must not be copied or moved. Only the
  // right list is in pair mode, where a row without a partner cannot be toggled.
  explicit Pair(FakeLayer& layer) {
    left.Attach(&layer.list1, layer.Script(1));
    right.Attach(&layer.list2, layer.Script(2));
    left.SetPartner(&right);
    right.SetPartner(&left);
    right.SetPairMode(true);
  }
  // Building the left list lays out the right one too, through the partner link. BuildOrder comes
  // first, as Rebuild makes the rows from that order.
  void Build() {
    left.BuildOrder();
    left.Rebuild();
  }
  CUpdateScript left, right;
};

}  // namespace

class ScriptTest : public ChangeTest {};

// The pair b and y takes row 0 although "a" and "x" were added earlier. The child of b follows it
// against an empty row, then "a" and "x" each get a row of their own, which makes four rows on
// both sides.
TEST_F(ScriptTest, AConflictPairStandsOnOneRowBeforeEveryOtherRow) {
  layer.Add(1, 3, "a");
  FakeRecord& b = layer.Add(1, 3, "b");
  layer.Add(1, 3, "b child", false, 1);
  layer.Add(2, 3, "x");
  FakeRecord& y = layer.Add(2, 3, "y");
  layer.Pair(b, y);
  Pair p(layer);
  p.Build();
  EXPECT_EQ(Rows(p.left), (std::vector<std::string>{"b", "b child", "a", "-"}));
  EXPECT_EQ(Rows(p.right), (std::vector<std::string>{"y", "-", "-", "x"}));
  EXPECT_EQ(p.left.m_nConflicts, 1);
}

TEST_F(ScriptTest, WithoutConflictsEachRowStandsOnceAgainstAnEmptyRowLeftRowsFirst) {
  layer.Add(1, 1, "l1");
  layer.Add(1, 2, "l2");
  layer.Add(2, 3, "r1");
  Pair p(layer);
  p.Build();
  EXPECT_EQ(Rows(p.left), (std::vector<std::string>{"l1", "l2", "-"}));
  EXPECT_EQ(Rows(p.right), (std::vector<std::string>{"-", "-", "r1"}));
}

// A tree of changes in its rows: each record followed by those under it,
// depth first, whatever the list's order; with the details filter on, the
// top level alone; a row opened shows the changes directly under it (and,
// opened in turn, theirs), closed hides them all again; a row with nothing
// under it does not open.
TEST_F(ScriptTest, ARowOpenedShowsTheChangesUnderItInTreeOrderAndClosedHidesThem) {
  FakeRecord& box = layer.Add(1, 2, "box");
  FakeRecord& arrow = layer.Add(1, 1, "arrow");
  FakeRecord& activity = layer.Add(1, 2, "activity", false, 1);
  FakeRecord& diagram = layer.Add(1, 2, "diagram", false, 1);
  FakeRecord& border = layer.Add(1, 2, "border", false, 1);
  // Links both ways: a parent knows its children and a child its parents.
  auto link = [](FakeRecord& parent, FakeRecord& child) {
    parent.children.push_back(&child);
    child.parents.push_back(&parent);
  };
  link(box, activity);
  link(box, diagram);
  link(diagram, border);
  // The cast goes by way of the interface, so the handle is the address of that base, which need
  // not be the address of the FakeRecord itself.
  auto rec = [](FakeRecord& r) {
    return static_cast<Record>(static_cast<QNOChangeRecordDisplayI*>(&r));
  };
  QNUPChangeManagerFilters filters;
  CUpdateScript list;
  list.Attach(&layer.list1, layer.Script(1));
  list.SetFilters(&filters);
  list.BuildOrder();
  list.Rebuild();
  using Texts = std::vector<std::string>;
  EXPECT_EQ(Rows(list), (Texts{"box", "arrow"}));
  EXPECT_TRUE(list.HasHiddenChildren(rec(box)));
  EXPECT_FALSE(list.HasHiddenChildren(rec(arrow)));
  // The border was added with the same last argument as the activity, yet its depth is 2: it
  // follows from the links, box to diagram to border.
  EXPECT_EQ(list.Depth(rec(border)), 2);
  // SetExpanded reports whether it changed anything, so opening an open row or one without
  // children gives false. The rows themselves change at the next Rebuild.
  ASSERT_TRUE(list.SetExpanded(rec(box), true));
  EXPECT_FALSE(list.SetExpanded(rec(box), true)) << "open already";
  list.Rebuild();
  EXPECT_EQ(Rows(list), (Texts{"box", "activity", "diagram", "arrow"}));
  EXPECT_FALSE(list.HasHiddenChildren(rec(box)));
  EXPECT_TRUE(list.HasHiddenChildren(rec(diagram)));
  ASSERT_TRUE(list.SetExpanded(rec(diagram), true));
  list.Rebuild();
  EXPECT_EQ(Rows(list), (Texts{"box", "activity", "diagram", "border", "arrow"}));
  // The diagram was opened in its own right, but closing the box above it must hide the border as
  // well.
  ASSERT_TRUE(list.SetExpanded(rec(box), false));
  list.Rebuild();
  EXPECT_EQ(Rows(list), (Texts{"box", "arrow"}));
  EXPECT_FALSE(list.SetExpanded(rec(arrow), true)) << "nothing under it";
}

// Most cases also meet the condition of a later refusal, so a changed order gives another number.
// The first record is blocked and not top-level too, yet must give 8001. The delete with parents
// has no partner in pair mode, and 8004 still wins over 8005; an explanation line in pair mode
// gives 8005 before 8006.
TEST_F(ScriptTest, TheToggleCheckRefusesInItsOrder) {
  struct Case {
    const char* name;
    std::function<void(FakeRecord&)> make;
    bool pairMode;
    int expected;
  };
  const std::vector<Case> cases = {
      {"references to the created object",
       [](FakeRecord& r) {
         r.cells[11] = 1;
         r.blocked = true;
         r.cells[5] = 0;
       },
       false, 8001},
      {"blocked by security",
       [](FakeRecord& r) {
         r.blocked = true;
         r.cells[5] = 0;
       },
       false, 8002},
      {"not top-level",
       [](FakeRecord& r) {
         r.cells[5] = 0;
         r.cells[1] = 2;
         r.cells[3] = 1;
       },
       false, 8003},
      {"delete with parents",
       [](FakeRecord& r) {
         r.cells[1] = 2;
         r.cells[3] = 1;
       },
       true, 8004},
      {"no partner in pair mode", [](FakeRecord& r) { r.cells[1] = 0; }, true, 8005},
      {"explanation line", [](FakeRecord& r) { r.cells[1] = 0; }, false, 8006},
      {"toggleable", [](FakeRecord&) {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLayer fresh;
    FakeRecord& r = fresh.Add(1, 3, "r");
    c.make(r);
    CUpdateScript list;
    list.Attach(&fresh.list1, fresh.Script(1));
    list.SetPairMode(c.pairMode);
    EXPECT_EQ(list.ToggleCheck(static_cast<QNOChangeRecordDisplayI*>(&r)), c.expected);
    // Read-only comes before every other check: even the toggleable record gets -1, and the
    // refused ones lose their message number.
    list.SetReadOnly(true);
    EXPECT_EQ(list.ToggleCheck(static_cast<QNOChangeRecordDisplayI*>(&r)), -1)
        << "read-only: no message";
  }
}

TEST_F(ScriptTest, AChildToggledAloneIsRefusedWithItsTopLevelRowItGoesSilently) {
  FakeRecord& top = layer.Add(1, 3, "top");
  FakeRecord& child = layer.Add(1, 3, "child", false, 1);
  CUpdateScript list;
  std::vector<unsigned> warnings;
  list.SetWarn([&](unsigned m) { warnings.push_back(m); });
  list.Attach(&layer.list1, layer.Script(1));
  list.BuildOrder();
  list.Rebuild();
  // No filters are set, so the child has a row of its own, row 1. Selected alone it is refused
  // with 8003, and its mark in cells[7] stays 0.
  list.SelectAlone(1);
  EXPECT_FALSE(list.SelectionToggleable());
  EXPECT_FALSE(list.ToggleSelection());
  EXPECT_EQ(warnings, std::vector<unsigned>{8003});
  EXPECT_EQ(child.cells[7], 0u);
  warnings.clear();
  // Adds the top-level row to the selection, which then holds both rows. The child is passed over
  // without a warning, and only the top row is marked.
  list.Select(0, true);
  EXPECT_TRUE(list.ToggleSelection());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(top.cells[7], 1u) << "the top-level row carries the child";
  EXPECT_EQ(child.cells[7], 0u);
}

TEST_F(ScriptTest, InTheRightListARowWithoutPartnerIsRefusedAsNotPaired) {
  FakeRecord& l = layer.Add(1, 3, "mine");
  FakeRecord& r = layer.Add(2, 3, "theirs");
  layer.Add(2, 3, "theirs alone");
  layer.Pair(l, r);
  Pair p(layer);
  std::vector<unsigned> warnings;
  p.right.SetWarn([&](unsigned m) { warnings.push_back(m); });
  p.Build();
  // The conflict pair stands in row 0, so "theirs alone" is in row 1. It has no partner and is
  // refused with 8005, while the paired row can be toggled.
  p.right.SelectAlone(1);
  EXPECT_FALSE(p.right.ToggleSelection());
  EXPECT_EQ(warnings, std::vector<unsigned>{8005});
  p.right.SelectAlone(0);
  EXPECT_TRUE(p.right.ToggleSelection());
}

// cells[6] is the status, with 0 executable, 1 cancelled and 2 prohibited; cells[7] is the mark
// that MarkAll sets. Cancelling picks status 0 and retaining status 1.
TEST_F(ScriptTest, CancelAllMarksOnlyExecutableTopLevelRowsRetainAllOnlyCancelledOnes) {
  FakeRecord& executable = layer.Add(1, 3, "e");
  FakeRecord& cancelled = layer.Add(1, 3, "c");
  cancelled.cells[6] = 1;
  FakeRecord& child = layer.Add(1, 3, "child", false, 1);
  FakeRecord& prohibited = layer.Add(1, 3, "p");
  prohibited.cells[6] = 2;
  prohibited.blocked = true;
  CUpdateScript list;
  list.Attach(&layer.list1, layer.Script(1));
  list.BuildOrder();
  QNUPChangeManagerFilters filters;
  // With the details filter on, the child would have no row, and its missing mark would prove
  // nothing about MarkAll. Off, all four records are shown.
  filters.Find(kFilterDetails)->SetActive(false);
  list.SetFilters(&filters);
  list.Rebuild();
  ASSERT_EQ(list.RowCount(), 4);
  list.MarkAll(CUpdateScript::kCancelAll);
  EXPECT_EQ(executable.cells[7], 1u);
  EXPECT_EQ(cancelled.cells[7], 0u);
  EXPECT_EQ(child.cells[7], 0u);
  EXPECT_EQ(prohibited.cells[7], 0u);
  // Cleared by hand, so that a mark left from the first call is not taken for one set by
  // kRetainAll.
  executable.cells[7] = 0;
  list.MarkAll(CUpdateScript::kRetainAll);
  EXPECT_EQ(executable.cells[7], 0u);
  EXPECT_EQ(cancelled.cells[7], 1u);
  EXPECT_EQ(prohibited.cells[7], 0u) << "blocked by security";
}

TEST_F(ScriptTest, ToggledFromTheToolbarTheCallbackGetsFourPointersAndTheRowShowsX) {
  layer.objects[77] = {"diagram", "D"};
  FakeRecord& r = layer.Add(1, 3, "Update of 'Order'");
  std::string text;
  const int answer = Review([&](CUpdateFrame& f) {
    auto& frame = static_cast<CSingleScriptFrame&>(f);
    QWidget* list = frame.View()->ListBox().GetWidget();
    list->setFocus();
    // The keys put the list on its first row, as Toggle acts on the selection.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Home);
    ASSERT_TRUE(Enabled(f, kCmdToggle));
    Click(f, kCmdToggle);
    text = frame.View()->List().RowText(0);
    Grab(f, "toggled");
    Click(f, kCmdApply);
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(g_toggleCalls, 1);
  EXPECT_EQ(g_toggleArgs[0], &layer.list1);
  EXPECT_EQ(g_toggleArgs[1], layer.Script(1));
  EXPECT_EQ(g_toggleArgs[2], nullptr);
  EXPECT_EQ(g_toggleArgs[3], nullptr);
  // The mark has been turned into the status: cells[6] is 1 and cells[7] is 0 again. Without a
  // callback, as in the next test, the mark stays at 1 and the status at 0.
  EXPECT_EQ(r.cells[6], 1u);
  EXPECT_EQ(r.cells[7], 0u);
  EXPECT_EQ(text, "X\tUpdate of 'Order'");
}

TEST_F(ScriptTest, WithoutAToggleCallbackTheMarksStayAndNothingIsRecounted) {
  layer.objects[77] = {"diagram", "D"};
  FakeRecord& r = layer.Add(1, 3, "u");
  int executable = -1;
  Review(
      [&](CUpdateFrame& f) {
        auto& frame = static_cast<CSingleScriptFrame&>(f);
        f.RunCommand(kCmdToggleAll);
        executable = frame.View()->List().m_nExecutable;
        Click(f, kCmdCancel);
      },
      0, 0, 0, nullptr, /*withToggle=*/false);
  EXPECT_EQ(r.cells[7], 1u);
  EXPECT_EQ(r.cells[6], 0u);
  EXPECT_EQ(executable, 1);
  EXPECT_EQ(g_toggleCalls, 0);
}

// The status outranks the operation: an update with status 1 shows "X" and a create with status 2
// shows "/". An internal update shows "G" instead of "U", and operation 0 a blank. Markup, line
// breaks and tabs leave the description, so the one tab left parts letter and text.
TEST_F(ScriptTest, ARowTextIsItsLetterATabAndThePlainDescription) {
  struct Case {
    DWORD op, status;
    bool internal;
    const char* description;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {1, 0, false, "Create {\\bProcess\\}", "C\tCreate Process"},
      {2, 0, false, "Delete\r\n'A'\t", "D\tDelete'A'"},
      {3, 0, true, "Move {\\uShape\\}", "G\tMove Shape"},
      {3, 0, false, "Name = 'B'", "U\tName = 'B'"},
      {3, 1, false, "cancelled", "X\tcancelled"},
      {1, 2, false, "prohibited", "/\tprohibited"},
      {0, 0, false, "explains", " \texplains"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    FakeLayer fresh;
    FakeRecord& r = fresh.Add(1, c.op, c.description);
    r.cells[6] = c.status;
    r.internal = c.internal;
    CUpdateScript list;
    list.Attach(&fresh.list1, fresh.Script(1));
    list.BuildOrder();
    list.Rebuild();
    EXPECT_EQ(list.RowText(0), c.expected);
  }
  CUpdateScript none;
  EXPECT_EQ(none.RowText(0), "\t") << "an empty row";
}

TEST_F(ScriptTest, CopyingAParallelReviewPairsTheRowsAndLeavesTheShorterSideEmpty) {
  pm::platform::ScopedService<pm::platform::ScriptedClipboard> clipboard;
  layer.objects[77] = {"diagram", "D"};
  FakeRecord& l = layer.Add(1, 3, "mine");
  FakeRecord& r = layer.Add(2, 3, "theirs");
  layer.Pair(l, r);
  layer.Add(1, 1, "new");
  Review([&](CUpdateFrame& f) {
    auto& frame = static_cast<CParallelScriptFrame&>(f);
    QWidget* list = frame.Left()->ListBox().GetWidget();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    Grab(f, "parallel");
    Click(f, kCmdCancel);
  });
  ASSERT_FALSE(clipboard->Calls().empty());
  // The second line is "C", tab, "new", then the tab between the sides and the lone tab that is
  // the text of an empty row. Both sides are copied although the keys went to the left list.
  EXPECT_EQ(clipboard->Calls().back().text, "U\tmine\tU\ttheirs\r\nC\tnew\t\t\r\n");
}

TEST_F(ScriptTest, ACopyThatCannotBeAllocatedSaysOutOfMemoryAndLeavesTheClipboard) {
  pm::platform::ScopedService<pm::platform::ScriptedClipboard> clipboard;
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "a change");
  box->Answer(IDOK);
  // The row's text, "U", a tab and "a change", has ten characters, so a limit of 4 makes the copy
  // fail.
  SetClipboardLimitForTests(4);
  Review([&](CUpdateFrame& f) {
    f.CopyToClipboard();
    Click(f, kCmdCancel);
  });
  // The limit outlasts the test, so it is set back to the largest size_t for the copies of later
  // tests.
  SetClipboardLimitForTests(static_cast<size_t>(-1));
  EXPECT_TRUE(clipboard->Calls().empty());
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Out of memory");
}
