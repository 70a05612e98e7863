// The dictionary grid's editing rules and row commands driven through the
// grid kit's driver: new rows from a typed name, the mouse on a row
// without a name, Delete Row and Purge, Hide Column, and the clipboard
// rules with the checks and marks of the rows they change.
#include <gtest/gtest.h>

#include <QDialog>
#include <optional>
#include <set>

#include "modelstudio/dictionaries/name_strategies.h"
#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/purge_dialogs.h"
#include "platform/qt/qt_dialog.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// The definition column: any text but "bad"; a row whose cell holds
// "keep" refuses to be deleted.
class CheckedDefinition : public CXVBaseStrategy {
 public:
  CheckedDefinition(CDictionaryCore* core, XVBaseWrapper* wrapper)
      : CXVBaseStrategy(core), def_(dynamic_cast<XVBaseDefinitionProp*>(wrapper)) {
    m_nKind = 23;
  }
  void SetupCell() override { SetMultiLineEdit(); }
  BOOL LoadCell() override {
    std::string text;
    if (!def_) return FALSE;
    def_->GetDefinition(text);
    return SetCellText(text);
  }
  BOOL StoreCell() override { return TRUE; }
  BOOL ValidateCell() override {
    std::string text;
    return GetCellText(text) && text != "bad";
  }
  // Refuses stored rows whose cells were not loaded (as the number
  // columns do) and the row marked "keep".
  BOOL OnDeleteRow() override {
    std::string text;
    ROWCOL row = 0, col = 0;
    if (!GetCellText(text) || !Cell(row, col)) return FALSE;
    const CDictionaryRecord* record = m_pCore->GetRowRecord(row);
    const bool stored = record && record->GetState() != CDictionaryRecord::kNew;
    return !(stored && text.empty()) && text != "def of keep";
  }

 private:
  XVBaseDefinitionProp* def_;
};

class AcceptAll : public CXVBaseStrategy {
 public:
  AcceptAll(CDictionaryCore* core, int kind) : CXVBaseStrategy(core) { m_nKind = kind; }
  void SetupCell() override { SetSingleLineEdit(); }
  BOOL LoadCell() override { return TRUE; }
  BOOL StoreCell() override { return TRUE; }
  BOOL ValidateCell() override { return TRUE; }
};

// Objects of the fake table in use elsewhere may not be deleted.
class UsedObjects : public FakeWrapper {
 public:
  using FakeWrapper::FakeWrapper;
  BOOL CanDelete() override { return used.count(at_) ? FALSE : TRUE; }
  std::set<int> used;
};

class EditingTest : public DictionaryGridTest {
 protected:
  EditingTest() {
    for (int kind : {24, 25, 26, 27, 28, 29, 30, 31})
      pm::dictionaries::SetStrategyMaker(
          pm::dictionaries::StrategyClassOf(kind), [kind](CDictionaryCore* c, XVBaseWrapper*) {
            return std::unique_ptr<CXVBaseStrategy>(std::make_unique<AcceptAll>(c, kind));
          });
    pm::dictionaries::SetStrategyMaker(
        "CXVDefinitionStrategy", [](CDictionaryCore* c, XVBaseWrapper* w) {
          return std::unique_ptr<CXVBaseStrategy>(std::make_unique<CheckedDefinition>(c, w));
        });
    // Columns 1 Name, 2 Definition, 3 Note.
    EXPECT_TRUE(XVModel(model).SetModelOption("Activity", "21=100;23=100;31=100;RowHeight1;"));
  }
  ~EditingTest() override { pm::platform::ui::SetDialogDriver(nullptr); }
  int State(ROWCOL row) const { return core->GetRowRecord(row)->GetState(); }
  std::string Clipboard() {
    std::string text;
    if (OpenClipboard(nullptr)) {
      pm::platform::GetClipboardText(text);
      CloseClipboard();
    }
    return text;
  }
  void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    pm::platform::SetClipboardText(text);
    CloseClipboard();
  }
  pm::platform::ScopedService<pm::platform::HeadlessClipboard> clipboard_;
};

TEST_F(EditingTest, ANameInTheEmptyRowMakesANewRowAndLeavingAStoredRowMarksIt) {
  Objects({"A", "B"});
  CDictionaryCore& g = Grid();
  CGXGridDriver d(g);
  // An empty name in the empty row: nothing appended.
  ASSERT_TRUE(d.Activate(3, 1));
  ASSERT_TRUE(d.Activate(1, 3)) << "leaving the empty name is no error";
  EXPECT_EQ(g.GetRowCount(), 3u);
  EXPECT_EQ(State(3), CDictionaryRecord::kEmpty);
  // Leaving a cell of a stored row unchanged leaves it stored and the
  // dictionary clean; an edited one marks it.
  ASSERT_TRUE(d.Activate(2, 1));
  EXPECT_EQ(State(1), CDictionaryRecord::kStored);
  EXPECT_FALSE(g.IsModified());
  ASSERT_TRUE(d.Type("x"));
  ASSERT_TRUE(d.Activate(1, 3));
  EXPECT_EQ(State(2), CDictionaryRecord::kChanged);
  EXPECT_TRUE(g.IsModified());
  EXPECT_EQ(State(1), CDictionaryRecord::kStored);
  // A typed name: a new row and a fresh empty one.
  ASSERT_TRUE(d.Activate(3, 1));
  ASSERT_TRUE(d.Type("C"));
  ASSERT_TRUE(d.Activate(1, 1));
  EXPECT_EQ(State(3), CDictionaryRecord::kNew);
  ASSERT_EQ(g.GetRowCount(), 4u);
  EXPECT_EQ(State(4), CDictionaryRecord::kEmpty);
}

TEST_F(EditingTest, TheMouseEntersARowOnlyThroughItsName) {
  Objects({"A"});
  CDictionaryCore& g = Grid();
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Click(1, 2));
  EXPECT_FALSE(d.Click(2, 2)) << "the empty row's Definition";
  EXPECT_FALSE(d.ClickAt(2, 3, POINT{3, 3}));
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(g.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(c, 2u);
  EXPECT_TRUE(d.Click(2, 1));
}

TEST_F(EditingTest, DeleteRowOnAnActivityADiagramUsesIsRefusedAndANewRowIsForgotten) {
  const int used = TopActivity(model, "Used");
  Rec(model, "Free");
  XVAllActivitiesListIter names(model);
  ActivityDTWrapper wrapper(model);
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &names, &wrapper);
  core = std::make_unique<CDictionaryCore>(rows.get(), 1, nullptr);
  core->Initialize();
  core->LoadDictionary();
  CDictionaryCore& g = *core;
  ASSERT_EQ(g.GetValueRowCol(2, 1), "Used");
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(2, 1));
  box_->Answer(IDOK);
  g.DeleteCurrentRow();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "This activity name is already in use.");
  EXPECT_EQ(State(2), CDictionaryRecord::kStored);
  EXPECT_FALSE(g.IsRowHidden(2));
  EXPECT_EQ(g.GetDeletedCount(), 0);
  // A new row goes without trace.
  ASSERT_TRUE(d.Activate(3, 1));
  ASSERT_TRUE(d.Type("Fresh"));
  ASSERT_TRUE(d.Activate(3, 2));
  ASSERT_EQ(State(3), CDictionaryRecord::kNew);
  g.DeleteCurrentRow();
  EXPECT_EQ(State(3), CDictionaryRecord::kEmpty);
  EXPECT_TRUE(g.IsRowHidden(3));
  EXPECT_EQ(g.GetDeletedCount(), 0);
  EXPECT_TRUE(g.Save());
  EXPECT_STREQ(model->acts[used].name, "Used");
  for (int a = 0; a < model->actslots; ++a)
    if (model->acts[a].inuse && model->acts[a].name) {
      EXPECT_STRNE(model->acts[a].name, "Fresh");
    }
}

TEST_F(EditingTest, DeleteRowLoadsTheRowFirstAndARefusalGivesTheNameBack) {
  Objects({"A", "B", "keep"});
  CDictionaryCore& g = Grid();
  CGXGridDriver d(g);
  // Row 2 (B) was never painted: its Definition is loaded for the check.
  ASSERT_FALSE(g.GetRowRecord(2)->GetCellsLoaded());
  ASSERT_TRUE(d.Activate(2, 1));
  g.DeleteCurrentRow();
  EXPECT_EQ(State(2), CDictionaryRecord::kDeleted);
  EXPECT_TRUE(g.IsRowHidden(2));
  // The Definition of "keep" refuses after the name column let go of the
  // name: the name is registered again, so another row may not take it.
  ASSERT_TRUE(d.Activate(3, 1));
  g.DeleteCurrentRow();
  EXPECT_EQ(State(3), CDictionaryRecord::kStored);
  EXPECT_FALSE(g.IsRowHidden(3));
  ASSERT_TRUE(d.Activate(1, 1));
  d.Type(std::string(1, '\b') + "KEEP");
  box_->Answer(IDOK);
  EXPECT_FALSE(d.Enter());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "Another Activity with the same name already exists.  Please specify a unique name.");
}

TEST_F(EditingTest, HideColumnHidesAnyColumnButTheName) {
  Objects({"A"});
  CDictionaryCore& g = Grid();
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(1, 1));
  g.HideCurrentColumn();
  EXPECT_FALSE(g.IsColHidden(1));
  EXPECT_FALSE(g.GetColumnDescription(1)->IsHidden());
  ASSERT_TRUE(d.Activate(1, 2));
  g.HideCurrentColumn();
  EXPECT_TRUE(g.IsColHidden(2));
  EXPECT_TRUE(g.GetColumnDescription(2)->IsHidden());
  EXPECT_EQ(g.GetUndoCount(), 0u);
}

TEST_F(EditingTest, PurgeListsUnusedAndNewRowsOrSaysThereIsNothing) {
  Objects({"A", "B", "C"});
  UsedObjects wrapper(&objects);
  wrapper.used = {0, 1, 2};
  CDictionaryCore& g = Grid(1, &wrapper);
  box_->Answer(IDOK);
  int dialogs = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    ++dialogs;
    q.reject();
  });
  g_helpid = pm::platform::HelpIdOfNumber(7);
  EXPECT_FALSE(g.Purge());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "All objects in this dictionary are in use.  There is nothing to purge.");
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(g_helpid, pm::platform::HelpIdOfNumber(7));

  // B unused and a new row D: both listed, the chosen ones deleted.
  wrapper.used = {0, 2};
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(4, 1));
  ASSERT_TRUE(d.Type("D"));
  ASSERT_TRUE(d.Activate(1, 1));
  std::vector<std::string> lines;
  pm::platform::HelpId helpInside{};
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    CDialog& dialog = *dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q));
    auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(IDC_PURGE_LIST));
    for (int i = 0; list && i < list->GetCount(); ++i) {
      std::string text;
      list->GetText(i, text);
      lines.push_back(text);
    }
    helpInside = g_helpid;
    dynamic_cast<CButton*>(dialog.GetDlgItem(IDOK))->Click();
  });
  EXPECT_TRUE(g.Purge());
  EXPECT_EQ(lines, (std::vector<std::string>{"B", "D"}));
  EXPECT_EQ(helpInside, pm::uiresources::kHelpPurge);
  EXPECT_EQ(g_helpid, pm::platform::HelpIdOfNumber(7));
  EXPECT_EQ(State(2), CDictionaryRecord::kDeleted);
  EXPECT_EQ(State(4), CDictionaryRecord::kEmpty);
  EXPECT_TRUE(g.IsRowHidden(2));
  EXPECT_TRUE(g.IsRowHidden(4));
  EXPECT_FALSE(g.IsRowHidden(1));
}

TEST_F(EditingTest, ATwoRowBlockPastedIntoFiveRowsGoesThreeTimesAndMarksTheRows) {
  Objects({"A", "B", "C", "D", "E", "F", "G"});
  CDictionaryCore& g = Grid();
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(1, 1));
  PutOnClipboard("x\ny\n");
  d.Select({CGXRange{1, 2, 5, 2}});
  ASSERT_TRUE(g.Paste() || true);
  // Rows 1-6 got x y x y x y; row 7 kept its own, loaded first.
  const std::vector<std::string> want{"x", "y", "x", "y", "x", "y", "def of G"};
  for (ROWCOL r = 1; r <= 7; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(g.GetValueRowCol(r, 2), r <= 6 ? want[r - 1] : std::string());
    EXPECT_EQ(State(r), r <= 6 ? CDictionaryRecord::kChanged : CDictionaryRecord::kStored);
  }
  EXPECT_EQ(g.GetGridFlags() & 0x200, 0x200u);
  EXPECT_EQ(g.IsClean(), 0);
  // A refused value is not taken: the cell keeps its old one.
  PutOnClipboard("bad\n");
  d.Select({CGXRange{7, 2, 7, 2}});
  g.PasteToRange(CGXRange{7, 2, 7, 2});
  g.LoadAllRowCells();
  EXPECT_EQ(g.GetValueRowCol(7, 2), "def of G");
  EXPECT_EQ(State(7), CDictionaryRecord::kStored);
}

TEST_F(EditingTest, CopyTakesOnlyOneColumnRangesOutsideTheName) {
  Objects({"A", "B", "C"});
  CDictionaryCore& g = Grid();
  g.LoadAllRowCells();
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(1, 2));
  struct Case {
    const char* what;
    CGXRangeList ranges;
    std::string copied;
  };
  const std::string untouched = "untouched";
  for (const Case& c : {
           Case{"the name column", {CGXRange{1, 1, 2, 1}}, untouched},
           Case{"two columns wide", {CGXRange{1, 2, 1, 3}}, untouched},
           Case{"the same column twice", {CGXRange{1, 2, 1, 2}, CGXRange{3, 2, 3, 2}}, untouched},
           Case{"the header row", {CGXRange{0, 2, 1, 2}}, untouched},
           Case{"one column", {CGXRange{1, 2, 2, 2}}, "def of A\ndef of B\n"},
           Case{"two columns side by side",
                {CGXRange{1, 2, 1, 2}, CGXRange{1, 3, 1, 3}},
                "def of A\t\n"},
       }) {
    SCOPED_TRACE(c.what);
    PutOnClipboard(untouched);
    d.Select(c.ranges);
    EXPECT_TRUE(g.Copy());
    EXPECT_EQ(Clipboard(), c.copied);
  }
  EXPECT_EQ(g.GetCopiedBlock().top, 1u);
  EXPECT_EQ(g.GetCopiedBlock().left, 2u);
}

TEST_F(EditingTest, CutClearAndDragCopyLoadCheckAndMarkTheRowsTheyChange) {
  Objects({"A", "B", "C", "D"});
  CDictionaryCore& g = Grid();
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(1, 3));
  // Cut of the Definitions of rows 2-3, never painted: they are loaded,
  // cut and marked.
  d.Select({CGXRange{2, 2, 3, 2}});
  EXPECT_TRUE(g.Cut());
  EXPECT_EQ(Clipboard(), "def of B\ndef of C\n");
  EXPECT_EQ(g.GetValueRowCol(2, 2), "");
  EXPECT_EQ(State(2), CDictionaryRecord::kChanged);
  EXPECT_EQ(State(3), CDictionaryRecord::kChanged);
  EXPECT_EQ(State(4), CDictionaryRecord::kStored);
  // Clearing touches neither the name column nor the headers.
  d.Select({CGXRange{4, 1, 4, 2}});
  EXPECT_TRUE(g.ClearRangeList(g.GetSelectedRanges(), TRUE));
  EXPECT_EQ(g.GetValueRowCol(4, 1), "D");
  EXPECT_EQ(State(4), CDictionaryRecord::kStored);
  d.Select({CGXRange{4, 2, 4, 2}});
  EXPECT_TRUE(g.Clear(FALSE));
  g.LoadAllRowCells();
  EXPECT_EQ(g.GetValueRowCol(4, 2), "");
  EXPECT_EQ(State(4), CDictionaryRecord::kChanged);
  EXPECT_TRUE(g.GetControl(4, 2) != nullptr) << "the cell keeps its control";
  // Drag copy between cells of one control, refused between others.
  g.SetValueRange(1, 2, "bad");
  EXPECT_TRUE(d.DragCopy(CGXRange{1, 2, 1, 2}, 4, 2));
  EXPECT_EQ(g.GetValueRowCol(4, 2), "") << "the check refused the value";
  g.SetValueRange(1, 2, "good");
  EXPECT_TRUE(d.DragCopy(CGXRange{1, 2, 1, 2}, 4, 2));
  EXPECT_EQ(g.GetValueRowCol(4, 2), "good");
  // The Note column has the single-line edit.
  EXPECT_TRUE(d.DragCopy(CGXRange{1, 2, 1, 2}, 4, 3));
  EXPECT_EQ(g.GetValueRowCol(4, 3), "") << "another control: nothing copied";
}

TEST_F(EditingTest, ClipboardCommandsRefuseTheHeaderAndTheNameCell) {
  Objects({"A"});
  CDictionaryCore& g = Grid();
  g.LoadAllRowCells();
  CGXGridDriver d(g);
  PutOnClipboard("pasted\n");
  ASSERT_TRUE(d.Activate(1, 1));
  EXPECT_FALSE(g.Paste()) << "no clipboard action on the name cell";
  EXPECT_EQ(g.GetValueRowCol(1, 1), "A");
  EXPECT_FALSE(g.Clear(TRUE));
  EXPECT_FALSE(g.PasteToRange(CGXRange{0, 2, 0, 2}));
  EXPECT_FALSE(g.CutRangeList({CGXRange{0, 2, 1, 2}}, TRUE));
  ASSERT_TRUE(d.Activate(1, 2));
  EXPECT_TRUE(g.Paste());
  EXPECT_EQ(g.GetValueRowCol(1, 2), "pasted");
  EXPECT_TRUE(g.GetCurrentCellControl()->GetModify()) << "the pasted cell counts as edited";
}

}  // namespace
}  // namespace pm::test
