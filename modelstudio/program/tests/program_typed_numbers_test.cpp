// A number typed into the Costs tab of a box's property sheet is taken as
// the value rule of its property takes it or refused with a box naming the
// text and the range: the keys typed into the real cell or field stay as
// typed, a refused text keeps the stored value, a kept one is stored as
// shown, and the saved file read back with the model library's reader
// holds exactly that.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/proppages/activity_cost_editor.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/shell/core/model_files.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gridhandleview.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/globals.h"
#include "procdata/core/intl.h"
#include "procdata/core/objects.h"
#include "procdata/testing/model_fields.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

const char* ActName(const sModel* m, int act) {
  return act >= 0 && act < m->actslots && m->acts[act].name ? m->acts[act].name : "";
}

enum class Where { kCostCell, kFrequency, kDuration };

struct TypedCase {
  const char* name;
  const char* activity;
  Where where;
  const char* centre;  // the cost centre of a cost cell
  const char* typed;
  bool refused;
  const char* range;  // the range the refusal names
  const char* shown;  // what the cell or field shows after the edit
  double stored;      // the value kept in the model and in the saved file
};

// What two saves of one model differ in: the path each was saved to.
const std::vector<pm::testing::FieldAllowance> kSavedAs = {
    {R"(model\.filename)", "the path the model was saved to"}};

class ProgramTypedNumbersTest : public UserProgramTest,
                                public ::testing::WithParamInterface<TypedCase> {
 protected:
  ~ProgramTypedNumbersTest() override {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
};

// The characters typed one key at a time, then the key that ends the edit.
void TypeInto(QWidget* w, const std::string& text, int endKey) {
  for (char c : text) QTest::keyClick(w, c, Qt::NoModifier);
  PressKey(w, endKey);
  QApplication::processEvents();
}

TEST_P(ProgramTypedNumbersTest, ATypedNumberIsKeptAsShownOrRefusedWithItsRange) {
  const TypedCase& c = GetParam();
  ASSERT_TRUE(started_);
  const std::string dir = TempDir().string();
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  // The page and box of the activity.
  int d = -1, box = -1;
  for (int i = 0; i < m->dgrslots && d < 0; ++i) {
    if (!DiagSlotInUse(m->dgrs[i]) || !m->dgrs[i].page) continue;
    const sPage* p = m->dgrs[i].page;
    for (int b = 0; b < p->dabslots && box < 0; ++b)
      if (p->dabs[b].inuse && std::string(ActName(m, p->dabs[b].actid)) == c.activity) {
        d = i;
        box = b;
      }
  }
  ASSERT_GE(box, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, d);
  ASSERT_NE(f, nullptr);
  const sDab& b = f->GetWorkspace()->page->dabs[box];
  const int act = b.actid;
  POINT at{(b.rect[0] + b.rect[2]) / 2, (b.rect[1] + b.rect[3]) / 2};
  {
    DisplayAt dc(f->DiagramHwnd());
    ASSERT_NE(dc.GetDC(), nullptr);
    ASSERT_EQ(dc.SetCww(f->GetWorkspace()), 0);
    dc.LPtoDP(&at, 1);
  }
  // The model as its diagram shows it, before the edit.
  const std::string before = dir + "/" + c.name + "_before.xv1";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, before), 1);

  int centre = -1;
  for (int i = 0; i < m->costctrslots; ++i)
    if (c.centre && m->costctrs[i].inuse && m->costctrs[i].name &&
        std::string(m->costctrs[i].name) == c.centre)
      centre = i;
  const auto cost = [&] {
    const sActiv& a = m->acts[act];
    for (int i = 0; a.costs && i < a.ncosts; ++i)
      if (a.costs[i].ccent == centre) return a.costs[i].cost;
    return 0.0;
  };
  const auto held = [&] {
    return c.where == Where::kCostCell    ? cost()
           : c.where == Where::kFrequency ? m->acts[act].aval1
                                          : m->acts[act].aval0;
  };
  const double old = held();
  if (c.where == Where::kCostCell) {
    ASSERT_GE(centre, 0);
  }

  const std::size_t boxesBefore = (*boxes_)->Calls().size();
  if (c.refused) (*boxes_)->Answer(IDOK);
  int sheets = 0;
  std::string shown, refocused;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* sheet = dynamic_cast<CXVPropertySheet*>(CWnd::FromWidget(&q));
    auto* page = sheet ? dynamic_cast<CXVCostPropPage*>(sheet->GetActivePage()) : nullptr;
    if (page == nullptr) {
      ADD_FAILURE() << "another dialog: " << q.windowTitle().toStdString();
      return q.reject();
    }
    ++sheets;
    CXVActivityCostEditor& editor = page->Editor();
    if (c.where == Where::kCostCell) {
      // A click on the centre's cost cell opens its edit with the cost
      // selected; the keys replace it.
      int row = -1;
      for (int r = 0; r < static_cast<int>(editor.State().Rows().size()); ++r)
        if (editor.State().Rows()[r].ccent == centre) row = r;
      ASSERT_GE(row, 0);
      CXVCostGrid& grid = editor.Grid();
      RECT r{};
      ASSERT_TRUE(grid.GetItemRect(row, &r));
      auto* area = qobject_cast<QAbstractScrollArea*>(grid.GetWidget());
      QWidget* target = area ? area->viewport() : grid.GetWidget();
      QTest::mouseClick(target, Qt::LeftButton, {},
                        QPoint(r.right - grid.GetColumnWidth(1) / 2, (r.top + r.bottom) / 2));
      QApplication::processEvents();
      ASSERT_NE(editor.CellEdit(), nullptr) << "the click opened the cell";
      TypeInto(editor.CellEdit()->GetWidget(), c.typed, Qt::Key_Return);
      if (c.refused) {
        // The cell is open again on the same row, for the correction.
        ASSERT_NE(editor.CellEdit(), nullptr);
        EXPECT_EQ(editor.CellRow(), row);
        refocused = editor.CellEdit()->GetText();
        EXPECT_EQ(refocused, c.shown) << "the cell shows the kept cost";
        editor.CancelCell();
      }
      shown = editor.State().Rows()[row].text;
    } else {
      const int id = c.where == Where::kFrequency ? CXVActivityCostEditor::IDC_FREQUENCY
                                                  : CXVActivityCostEditor::IDC_DURATION;
      CWnd* field = page->GetDlgItem(id);
      ASSERT_NE(field, nullptr);
      ASSERT_TRUE(field->IsWindowEnabled()) << "the field takes typing";
      QWidget* w = field->GetWidget();
      w->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      PressKey(w, Qt::Key_A, "", Qt::ControlModifier);
      TypeInto(w, c.typed, Qt::Key_Tab);
      // Tab took the focus away, which ended the edit.
      if (c.refused) {
        EXPECT_TRUE(w->hasFocus()) << "the field is left for its correction";
      }
      shown = field->GetWindowText();
    }
    sheet->PressButton(PSBTN_OK);
  });
  ASSERT_TRUE(
      ChooseFromMenuAt(f, QPoint(at.x, at.y), NumberOf(pm::uiresources::kCmdActivityCosts)));
  QApplication::processEvents();
  pm::platform::ui::SetDialogDriver([](QDialog& q) { q.reject(); });
  ASSERT_EQ(sheets, 1);

  const auto& calls = (*boxes_)->Calls();
  if (c.refused) {
    ASSERT_EQ(calls.size(), boxesBefore + 1) << "one box names the refusal";
    const std::string& text = calls.back().text;
    EXPECT_NE(text.find(std::string("\"") + c.typed + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(c.range), std::string::npos) << text;
    EXPECT_DOUBLE_EQ(held(), old) << "the stored value is kept";
  } else {
    EXPECT_EQ(calls.size(), boxesBefore) << "nobody is asked anything";
  }
  EXPECT_EQ(shown, c.shown);
  EXPECT_DOUBLE_EQ(held(), c.stored);

  // Saved and read back: the file holds what was shown, and nothing else
  // changed.
  const std::string after = dir + "/" + c.name + "_after.xv1";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, after), 1);
  std::string error;
  const auto was = pm::testing::ReadModelFields(before, &error, pm::testing::RecordKeys::kByName);
  ASSERT_FALSE(was.empty()) << error;
  const auto now = pm::testing::ReadModelFields(after, &error, pm::testing::RecordKeys::kByName);
  ASSERT_FALSE(now.empty()) << error;
  const std::vector<std::string> changed = pm::testing::FieldDifferences(was, now, kSavedAs);
  if (c.refused || c.stored == old) {
    EXPECT_TRUE(changed.empty()) << changed.front();
  } else {
    ASSERT_EQ(changed.size(), 1u) << changed.front();
    const std::string field = c.where == Where::kCostCell    ? ".cost"
                              : c.where == Where::kFrequency ? ".aval1"
                                                             : ".aval0";
    EXPECT_NE(changed.front().find(c.activity), std::string::npos) << changed.front();
    EXPECT_NE(changed.front().find(field + ":"), std::string::npos) << changed.front();
  }
  f->GetWidget()->grab().save(QString::fromStdString(ShotPath(std::string(c.name) + ".png")));
}

constexpr const char* kCostRange = "-1000000000000 to 1000000000000";
constexpr const char* kAmountRange = "0 to 1000000000000";

INSTANTIATE_TEST_SUITE_P(
    EachPlace, ProgramTypedNumbersTest,
    ::testing::Values(
        // One past what a double holds, a word, and one past the cost rule:
        // the old cost kept.
        TypedCase{"CostPastADouble", "Ship goods", Where::kCostCell, "Transport", "1e400", true,
                  kCostRange, "240.00", 240},
        TypedCase{"CostWord", "Ship goods", Where::kCostCell, "Transport", "abc", true, kCostRange,
                  "240.00", 240},
        TypedCase{"CostPastTheRule", "Ship goods", Where::kCostCell, "Transport", "2e13", true,
                  kCostRange, "240.00", 240},
        // A credit is a cost; digits past those shown are rounded off.
        TypedCase{"CostBelowZero", "Ship goods", Where::kCostCell, "Labour", "-5", false, "",
                  "-5.00", -5},
        TypedCase{"CostRoundedAsShown", "Ship goods", Where::kCostCell, "Transport", "12.345",
                  false, "", "12.35", 12.35},
        // The minus sign stays as typed and the frequency is refused whole;
        // a kept one is stored as the field shows it.
        TypedCase{"FrequencyBelowZero", "Receive order", Where::kFrequency, nullptr, "-3", true,
                  kAmountRange, "40.00", 40},
        TypedCase{"FrequencyPastADouble", "Receive order", Where::kFrequency, nullptr, "1e999",
                  true, kAmountRange, "40.00", 40},
        TypedCase{"FrequencyRoundedAsShown", "Receive order", Where::kFrequency, nullptr, "2.346",
                  false, "", "2.35", 2.35}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// The same in the Activity Dictionary's number UDP columns: the keys typed
// into the grid's cell stay as typed ("1e999" keeps its last digits), a
// refused text is named in a box and leaves the cell for its correction
// with the stored value kept, and a kept one is stored as typed.
struct UdpCase {
  const char* name;
  const char* activity;
  const char* column;
  const char* typed;
  bool refused;
  const char* range;
  const char* stored;  // the value the saved file holds, as the reader lists it
};

class ProgramTypedUdpNumbersTest : public UserProgramTest,
                                   public ::testing::WithParamInterface<UdpCase> {
 protected:
  CDictionaryView* ActiveDictionary() const {
    CMDIChildWnd* child = frame_->MDIGetActive();
    return dynamic_cast<CDictionaryView*>(child != nullptr ? child->GetActiveView() : nullptr);
  }
};

TEST_P(ProgramTypedUdpNumbersTest, ATypedUdpNumberIsKeptAsShownOrRefusedWithItsRange) {
  const UdpCase& c = GetParam();
  ASSERT_TRUE(started_);
  const std::string dir = TempDir().string();
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  const std::string before = dir + "/" + c.name + "_before.xv1";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, before), 1);

  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Activity..."));
  CDictionaryView* view = ActiveDictionary();
  ASSERT_NE(view, nullptr) << "the dictionary window opened";
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  ASSERT_NE(sub, nullptr);
  sub->resize(1600, 500);
  QApplication::processEvents();
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  ROWCOL row = 0, col = 0;
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
    if (core->GetValueRowCol(r, 1) == c.activity) row = r;
  for (ROWCOL k = 1; k <= core->GetColCount(); ++k)
    if (core->GetValueRowCol(0, k) == c.column) col = k;
  ASSERT_GT(row, 0u);
  std::string headers;
  for (ROWCOL k = 1; k <= core->GetColCount(); ++k) headers += core->GetValueRowCol(0, k) + "|";
  ASSERT_GT(col, 0u) << "the dictionary shows the column: " << headers;
  const std::string old = core->GetValueRowCol(row, col);

  const std::size_t boxesBefore = (*boxes_)->Calls().size();
  if (c.refused) (*boxes_)->Answer(IDOK);
  QWidget* grid = view->GetGridWidget();
  const RECT rc = view->GetGridWidget()->CellRect(row, col);
  const QPoint at((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  QTest::mouseClick(grid, Qt::LeftButton, {}, at);
  QApplication::processEvents();
  for (char ch : std::string(c.typed)) QTest::keyClick(grid, ch, Qt::NoModifier);
  QApplication::processEvents();
  CGXControl* control = core->GetCurrentCellControl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetCurrentText(), c.typed) << "every key typed stays";
  PressKey(grid, Qt::Key_Return);
  QApplication::processEvents();

  const auto& calls = (*boxes_)->Calls();
  if (c.refused) {
    ASSERT_EQ(calls.size(), boxesBefore + 1) << "one box names the refusal";
    const std::string& text = calls.back().text;
    EXPECT_NE(text.find(std::string("\"") + c.typed + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(c.range), std::string::npos) << text;
    ROWCOL r = 0, k = 0;
    ASSERT_TRUE(core->GetCurrentCell(&r, &k));
    EXPECT_EQ(r, row) << "the cell is left for its correction";
    EXPECT_EQ(k, col);
    // The user gives up the edit: the stored value stays.
    PressKey(grid, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(core->GetValueRowCol(row, col), old);
  } else {
    EXPECT_EQ(calls.size(), boxesBefore) << "nobody is asked anything";
    // Left, the cell shows the value at its UDP's places.
    char* shown = double_to_str(0, 15, std::strtod(c.typed, nullptr));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(core->GetValueRowCol(row, col), shown);
    farzfree(shown);
  }
  // Dictionary > Save, then the model saved and read back.
  (*boxes_)->Answer(IDOK);
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
  (*boxes_)->DropPending();
  const std::string after = dir + "/" + c.name + "_after.xv1";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, after), 1);
  std::string error;
  const auto was = pm::testing::ReadModelFields(before, &error, pm::testing::RecordKeys::kByName);
  ASSERT_FALSE(was.empty()) << error;
  const auto now = pm::testing::ReadModelFields(after, &error, pm::testing::RecordKeys::kByName);
  ASSERT_FALSE(now.empty()) << error;
  // The dictionary's save also keeps its column layout, and writes the
  // status its grid shows for the row it stores.
  std::vector<pm::testing::FieldAllowance> allowed = kSavedAs;
  allowed.push_back({R"(model\.(nstrtab|strtab\[0\]))", "the dictionary's column layout"});
  allowed.push_back({R"(act<.*>\.status)", "the status the grid shows, stored with its row",
                     R"re("" -> "WORKING")re"});
  const std::vector<std::string> changed = pm::testing::FieldDifferences(was, now, allowed);
  if (c.refused) {
    EXPECT_TRUE(changed.empty()) << changed.front();
  } else {
    ASSERT_FALSE(changed.empty());
    bool value = false;
    for (const std::string& line : changed) {
      EXPECT_NE(line.find(c.activity), std::string::npos) << line;
      if (line.find(".value:") != std::string::npos) {
        value = true;
        EXPECT_EQ(line.substr(line.size() - std::string(c.stored).size()), c.stored) << line;
      }
    }
    EXPECT_TRUE(value) << "the value is in the file";
  }
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath(std::string(c.name) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(
    EachPlace, ProgramTypedUdpNumbersTest,
    ::testing::Values(
        // A real past a double, one past the rule, and words: the cell keeps
        // its value ("Check order" has none).
        UdpCase{"HoursPastADouble", "Check order", "Hours", "1e999", true, kCostRange, ""},
        UdpCase{"HoursPastTheRule", "Receive order", "Hours", "2e12", true, kCostRange, ""},
        UdpCase{"HoursWord", "Check order", "Hours", "abc", true, kCostRange, ""},
        UdpCase{"HoursInf", "Receive order", "Hours", "inf", true, kCostRange, ""},
        // "Hours" shows no decimals: a kept value is stored as typed and
        // shown rounded once the cell is left.
        UdpCase{"HoursTaken", "Check order", "Hours", "1e9", false, "", "1000000000"},
        UdpCase{"HoursKeptAsTyped", "Check order", "Hours", "12.4", false, "", "12.4"},
        UdpCase{"HoursHalfKeptAsTyped", "Check order", "Hours", "7.5", false, "", "7.5"}),
    [](const ::testing::TestParamInfo<UdpCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pm::test
