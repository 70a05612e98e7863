// User-defined property values and costs in the started program, worked as
// a user works them: a box's UDP page opened from its right-click menu,
// keys typed into the grid's cells, OK, File > Save, and the file read back
// with the model library's reader. What is stored is what was typed; what
// is shown is the stored value by its decimals, halves rounded away from
// zero; a cost centre deleted while a box's sheet is open stays deleted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/exchange/cost_dialogs.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/proppages/activity_cost_editor.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/trim.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_gridhandleview.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

using pm::platform::ui::GridView;

void Key(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &e);
}
void Type(QWidget* w, const std::string& text) {
  for (char c : text) Key(w, 0, QString(QChar::fromLatin1(c)));
}
void ClickCell(GridView* view, ROWCOL r, ROWCOL c) {
  view->ScrollInView(r, c);
  const RECT rc = view->CellRect(r, c);
  const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, p, view->mapToGlobal(p), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, view->mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &release);
}

int ActivityNamed(const sModel* m, const std::string& name) {
  for (int a = 0; m->acts && a < m->actslots; ++a)
    if (m->acts[a].inuse && m->acts[a].kind == 0 && m->acts[a].name && name == m->acts[a].name)
      return a;
  return -1;
}

// The values of an activity by UDP name ("UDP: " and the name), as the
// model's own export writes them (reals in full, dates as short dates).
std::map<std::string, std::string> ValuesOf(sModel* m, int activity) {
  XVActivityUdpIter it{XVModel(m), activity};
  std::map<std::string, std::string> out;
  while (it.Next()) it.ExportValue(out);
  return out;
}

const sIudf* ValueRecord(const sModel* m, int activity, const std::string& udp) {
  const sActiv& a = m->acts[activity];
  for (int i = 0; a.udis && i < a.nudis; ++i) {
    const int u = a.udis[i].udf;
    if (u >= 0 && u < m->udfslots && m->udfs[u].name && udp == m->udfs[u].name) return &a.udis[i];
  }
  return nullptr;
}

class ProgramUdpValuesTest : public UserProgramTest {
 protected:
  void Open(const std::string& file) {
    m_ = OpenSampleFile(file, true);
    ASSERT_NE(m_, nullptr);
    path_ = (TempDir() / file).string();
  }
  // The page and box of the activity's own box (not a referent).
  bool FindBox(int activity, int& page, int& box) const {
    for (int d = 0; d < m_->dgrslots; ++d) {
      const sPage* p = m_->dgrs[d].page;
      if (!p || m_->dgrs[d].kind != kDiagDecomposition) continue;
      for (int b = 0; b < p->dabslots; ++b)
        if (p->dabs[b].inuse && p->dabs[b].actid == activity) {
          page = d;
          box = b;
          return true;
        }
    }
    return false;
  }
  // The row of the UDP "Hours" on a box's UDP page.
  static ROWCOL HoursRow(CUDPGridCore& core) {
    for (ROWCOL r = 1; r <= core.GetRowCount(); ++r)
      if (core.GetValueRowCol(r, 0) == "Hours") return r;
    return ROWCOL{0};
  }
  // The activity's UDP page opened from its box, `typed` typed into the
  // "Hours" cell and ended with `key`, then OK; `shown` (when given) gets
  // the cell's text as it shows once the edit has ended.
  void TypeIntoHours(int activity, const char* typed, Qt::Key key, std::string* shown = nullptr) {
    RunSheetFromBox(activity, NumberOf(pm::uiresources::kCmdActivityUDP),
                    [&](CXVPropertySheet& sheet, QDialog&) {
                      auto* page = dynamic_cast<CXVUdpValuePropPage*>(sheet.GetActivePage());
                      ASSERT_NE(page, nullptr);
                      CUDPGridCore* core = page->GridWindow().GetCore();
                      GridView* view = page->GridWindow().View();
                      ASSERT_NE(core, nullptr);
                      ASSERT_NE(view, nullptr);
                      view->resize(400, 300);
                      const ROWCOL r = HoursRow(*core);
                      ASSERT_GT(r, 0u);
                      ClickCell(view, r, 1);
                      Type(view, typed);
                      Key(view, key);
                      if (shown != nullptr) *shown = ShownText(*core, r);
                      sheet.PressButton(PSBTN_OK);
                    });
  }
  // A cell's text as the grid draws it, without its padding.
  static std::string ShownText(CUDPGridCore& core, ROWCOL r) {
    CGXStyle s;
    core.ComposeStyleRowCol(r, 1, &s);
    CGXControl* control = core.GetRegisteredControl(s.GetControl());
    return pm::platform::Trim(control ? control->TextForStyle(r, 1, s) : s.GetValue(),
                              pm::platform::kBlanks);
  }
  // The box's right-click menu command run, with its sheet given to `work`.
  void RunSheetFromBox(int activity, UINT command,
                       const std::function<void(CXVPropertySheet&, QDialog&)>& work) {
    int page = -1, box = -1;
    ASSERT_TRUE(FindBox(activity, page, box));
    CChildFrame* f = ActivateDiagram(frame_, m_, page);
    ASSERT_NE(f, nullptr);
    const int* r = m_->dgrs[page].page->dabs[box].rect;
    int sheets = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* sheet = dynamic_cast<CXVPropertySheet*>(CWnd::FromWidget(&q));
      if (sheet == nullptr && q.windowTitle() == "Diagram Object UDP Filter") {
        // Every keyword's UDPs shown: Select All, OK.
        QAbstractButton* all = ButtonOf(q, "Select All");
        QAbstractButton* ok = ButtonOf(q, "OK");
        if (all == nullptr || ok == nullptr) return ADD_FAILURE() << "filter buttons", q.reject();
        pm::test::Click(all);
        return pm::test::Click(ok);
      }
      if (sheet == nullptr && other_) return other_(q);
      if (sheet == nullptr) {
        ADD_FAILURE() << "another dialog: " << q.windowTitle().toStdString();
        return q.reject();
      }
      ++sheets;
      work(*sheet, q);
    });
    ASSERT_TRUE(ChooseFromMenuAt(f, ViewPoint(f, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2), command));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    QApplication::processEvents();
    ASSERT_EQ(sheets, 1);
  }
  // File > Save by its command, then the file read back by the library.
  sModel* SaveAndReadBack() {
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdFileSave), 0);
    QApplication::processEvents();
    EXPECT_EQ(m_->mflags & kModelChanged, 0u) << "saved";
    std::string name = path_;
    sModel* back = pm::procdata::LoadModelFile(name.data(), 0);
    EXPECT_NE(back, nullptr);
    return back;
  }
  void Free(sModel* back) {
    if (!back) return;
    sModel* current = gp_cm;
    pm::procdata::UnlinkModel(back);
    free_model(back);
    gp_cm = current;
  }

  sModel* m_ = nullptr;
  std::string path_;
  // Dialogs opened from the sheet, other than the UDP filter.
  std::function<void(QDialog&)> other_;
};

// The date typed into the Review cell is stored as that day; the 7.5 hours
// the model holds are shown "8" (0 decimals) and stay 7.5 through OK; 2.5
// typed over them is stored as 2.5, shown "3"; a text that is no date is
// refused with a message and the cell can be corrected.
TEST_F(ProgramUdpValuesTest, TypedDateAndRealAreStoredAsTypedAndShownRoundedHalfUp) {
  Open("udp_values.xv1");
  const int receive = ActivityNamed(m_, "Receive order");
  ASSERT_GE(receive, 0);
  ASSERT_EQ(ValueRecord(m_, receive, "Hours")->val.dval, 7.5);
  struct Step {
    const char* udp;
    const char* typed;
    bool overRefused = false;  // the text refused before is taken back first
  };
  std::map<std::string, std::string> shownBefore, shownAfter;
  std::vector<std::string> boxes;
  auto run = [&](const std::vector<Step>& steps, std::map<std::string, std::string>& shown) {
    RunSheetFromBox(receive, NumberOf(pm::uiresources::kCmdActivityUDP),
                    [&](CXVPropertySheet& sheet, QDialog& q) {
                      auto* page = dynamic_cast<CXVUdpValuePropPage*>(sheet.GetActivePage());
                      ASSERT_NE(page, nullptr) << "the UDP page is the active one";
                      QAbstractButton* filter = ButtonOf(q, "Filter...");
                      ASSERT_NE(filter, nullptr);
                      pm::test::Click(filter);
                      QApplication::processEvents();
                      CUDPGridCore* core = page->GridWindow().GetCore();
                      GridView* view = page->GridWindow().View();
                      ASSERT_NE(core, nullptr);
                      ASSERT_NE(view, nullptr);
                      view->resize(400, 300);
                      std::map<std::string, ROWCOL> rows;
                      for (ROWCOL r = 1; r <= core->GetRowCount(); ++r) {
                        rows[core->GetValueRowCol(r, 0)] = r;
                        CGXStyle s;
                        core->ComposeStyleRowCol(r, 1, &s);
                        CGXControl* control = core->GetRegisteredControl(s.GetControl());
                        shown[core->GetValueRowCol(r, 0)] = pm::platform::Trim(
                            control ? control->TextForStyle(r, 1, s) : s.GetValue(),
                            pm::platform::kBlanks);
                      }
                      for (const Step& step : steps) {
                        ASSERT_EQ(rows.count(step.udp), 1u) << step.udp << " shown";
                        const ROWCOL r = rows[step.udp];
                        if (step.overRefused) {
                          for (int i = 0; i < 12; ++i) Key(view, Qt::Key_Backspace);
                        } else {
                          ClickCell(view, r, 1);
                        }
                        Type(view, step.typed);
                        CGXStyle s;
                        core->ComposeStyleRowCol(r, 1, &s);
                        CGXControl* control = core->GetRegisteredControl(s.GetControl());
                        ASSERT_NE(control, nullptr);
                        EXPECT_EQ(control->TextForStyle(r, 1, s), step.typed)
                            << "what is typed into " << step.udp << " shows as it is typed";
                        Key(view, Qt::Key_Return);
                      }
                      sheet.PressButton(PSBTN_OK);
                    });
  };
  // First a date that is no date: refused with a message, the sheet stays
  // open; it is then typed right.
  (*boxes_)->Answer(IDOK);
  run({{"Review", "02/30/2024"}, {"Review", "01/15/24", true}}, shownBefore);
  EXPECT_EQ((*boxes_)->Calls().size(), 1u) << "one message for the date that is no date";
  if (!(*boxes_)->Calls().empty()) {
    EXPECT_NE((*boxes_)->Calls()[0].text.find("Invalid date"), std::string::npos);
  }
  (*boxes_)->DropPending();
  EXPECT_EQ(shownBefore["Hours"], "8") << "7.5 with no decimals";
  EXPECT_EQ(shownBefore["Review"], "06/30/2024");
  EXPECT_EQ(ValueRecord(m_, receive, "Hours")->val.dval, 7.5)
      << "OK with the cell unchanged keeps the stored value, not its display";
  const sIudf* review = ValueRecord(m_, receive, "Review");
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->val.date.year * 10000 + review->val.date.month * 100 + review->val.date.day,
            20240115);

  run({{"Hours", "2.5"}}, shownAfter);
  EXPECT_EQ(shownAfter["Review"], "01/15/2024");
  EXPECT_EQ(ValueRecord(m_, receive, "Hours")->val.dval, 2.5);
  // Opened again: 2.5 shows "3", and OK keeps 2.5.
  std::map<std::string, std::string> shownLast;
  run({}, shownLast);
  EXPECT_EQ(shownLast["Hours"], "3") << "halves round away from zero";
  EXPECT_EQ(ValueRecord(m_, receive, "Hours")->val.dval, 2.5);

  sModel* back = SaveAndReadBack();
  ASSERT_NE(back, nullptr);
  const int again = ActivityNamed(back, "Receive order");
  ASSERT_GE(again, 0);
  const auto values = ValuesOf(back, again);
  EXPECT_EQ(values.at("UDP: Hours"), "2.5");
  ASSERT_NE(ValueRecord(back, again, "Review"), nullptr);
  const uDate d = ValueRecord(back, again, "Review")->val.date;
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20240115);
  // The other values are as the sample wrote them.
  EXPECT_EQ(values.at("UDP: Owner"), "Sales office");
  EXPECT_EQ(values.at("UDP: Staff"), "4");
  EXPECT_EQ(values.at("UDP: Grade"), "B");
  Free(back);
}

// A real value typed into a cell of a box's UDP page shows at once as the
// page shows stored real values, rounded to the UDP's places (7.5 with no
// decimals as "8", not as typed until the page is opened again), while the
// value typed is the one stored.
TEST_F(ProgramUdpValuesTest, ARealTypedOnTheUdpPageShowsRoundedOnceTheCellIsLeft) {
  Open("udp_values.xv1");
  const int receive = ActivityNamed(m_, "Receive order");
  ASSERT_GE(receive, 0);
  struct Case {
    const char* typed;
    const char* left;  // shown once the cell is left, and when opened again
    double stored;
  } cases[] = {{"7.5", "8", 7.5}, {"7.25", "7", 7.25}, {"2.5", "3", 2.5}, {"9", "9", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string left, again;
    TypeIntoHours(receive, c.typed, Qt::Key_Return, &left);
    EXPECT_EQ(left, c.left) << "as the cell shows once it is left";
    EXPECT_EQ(ValueRecord(m_, receive, "Hours")->val.dval, c.stored);
    RunSheetFromBox(receive, NumberOf(pm::uiresources::kCmdActivityUDP),
                    [&](CXVPropertySheet& sheet, QDialog&) {
                      auto* page = dynamic_cast<CXVUdpValuePropPage*>(sheet.GetActivePage());
                      ASSERT_NE(page, nullptr);
                      CUDPGridCore* core = page->GridWindow().GetCore();
                      ASSERT_NE(core, nullptr);
                      again = ShownText(*core, HoursRow(*core));
                      sheet.PressButton(PSBTN_OK);
                    });
    EXPECT_EQ(again, c.left) << "as the page shows it when opened again";
    EXPECT_EQ(ValueRecord(m_, receive, "Hours")->val.dval, c.stored) << "OK kept the typed value";
  }
}

// Reals of a 2-place UDP on a box's UDP page, as the grid paints them in
// the column's own width and in one narrowed by the user: a number shows
// whole or as "#" marks, never cut to a shorter number ("2.6" for 2.68);
// a text cell shows its text as it was.
TEST_F(ProgramUdpValuesTest, ANumberTooWideForItsCellShowsAsNotFittingNeverShorter) {
  Open("udp_values.xv1");
  const int receive = ActivityNamed(m_, "Receive order");
  ASSERT_GE(receive, 0);
  sIudf* hours = const_cast<sIudf*>(ValueRecord(m_, receive, "Hours"));
  ASSERT_NE(hours, nullptr);
  m_->udfs[hours->udf].fmt = static_cast<BYTE>((m_->udfs[hours->udf].fmt & ~0x7F) | 2);
  const struct {
    double stored;
    const char* shown;
  } values[] = {{2.68, "2.68"}, {3.14159, "3.14"}, {-1234567.5, "-1,234,567.50"}};
  for (const auto& v : values) {
    SCOPED_TRACE(v.shown);
    hours->val.dval = v.stored;
    RunSheetFromBox(
        receive, NumberOf(pm::uiresources::kCmdActivityUDP),
        [&](CXVPropertySheet& sheet, QDialog& q) {
          auto* page = dynamic_cast<CXVUdpValuePropPage*>(sheet.GetActivePage());
          ASSERT_NE(page, nullptr);
          // Every keyword's UDPs shown, the texts with them.
          QAbstractButton* filter = ButtonOf(q, "Filter...");
          ASSERT_NE(filter, nullptr);
          pm::test::Click(filter);
          QApplication::processEvents();
          CUDPGridCore* core = page->GridWindow().GetCore();
          GridView* view = page->GridWindow().View();
          ASSERT_NE(core, nullptr);
          ASSERT_NE(view, nullptr);
          const ROWCOL r = HoursRow(*core);
          ASSERT_GT(r, 0u);
          ROWCOL owner = 0;
          for (ROWCOL k = 1; k <= core->GetRowCount(); ++k)
            if (core->GetValueRowCol(k, 0) == "Owner") owner = k;
          ASSERT_GT(owner, 0u);
          ASSERT_EQ(ShownText(*core, r), v.shown);
          const int own = core->GetColWidth(1);
          for (const int width : {own, 40, 12}) {
            SCOPED_TRACE("column " + std::to_string(width) + " wide");
            core->SetColWidth(1, 1, width);
            QApplication::processEvents();
            q.grab().save(
                QString::fromStdString(ShotPath("udp_numbers_" + std::to_string(width) + ".png")));
            HDC dc = pm::platform::gdi::CreateRecordingDC(nullptr);
            // The text drawn, and whether it fits the cell's text area whole
            // (what does not is cut at the cell's edge).
            const auto drawn = [&](ROWCOL row, bool* fits = nullptr) {
              CGXStyle s;
              core->ComposeStyleRowCol(row, 1, &s);
              CGXControl* control = core->GetRegisteredControl(s.GetControl());
              if (control == nullptr) return std::string("(no control)");
              const RECT cell = view->CellRect(row, 1);
              const std::string text = control->DrawnText(dc, cell, row, 1, s);
              if (fits != nullptr) {
                CGXStyleFont font(dc, s);
                SIZE size{};
                GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
                *fits = size.cx <= (cell.right - cell.left) - 4;
              }
              return pm::platform::Trim(text, pm::platform::kBlanks);
            };
            bool fits = false;
            const std::string number = drawn(r, &fits);
            const bool marks =
                !number.empty() && number.find_first_not_of('#') == std::string::npos;
            EXPECT_TRUE((number == v.shown && fits) || marks)
                << "drawn: \"" << number << "\"" << (fits ? "" : ", cut at the edge");
            if (width == own && std::string(v.shown).size() <= 4) {
              EXPECT_EQ(number, v.shown) << "a short number fits the column's own width";
            }
            if (width == 12) {
              EXPECT_TRUE(marks) << number;
            }
            EXPECT_EQ(drawn(owner), "Sales office") << "a text is left as it is";
            DeleteDC(dc);
          }
          core->SetColWidth(1, 1, own);
          sheet.PressButton(PSBTN_CANCEL);
        });
  }
}

// A real typed over a stored one and given up with Escape leaves the stored
// value as it was, not its rounded display.
TEST_F(ProgramUdpValuesTest, ARealEditGivenUpWithEscapeKeepsTheStoredValueInFull) {
  Open("udp_values.xv1");
  const int receive = ActivityNamed(m_, "Receive order");
  ASSERT_GE(receive, 0);
  TypeIntoHours(receive, "7.5", Qt::Key_Return);
  ASSERT_EQ(ValueRecord(m_, receive, "Hours")->val.dval, 7.5);
  TypeIntoHours(receive, "12", Qt::Key_Escape);
  EXPECT_EQ(ValueRecord(m_, receive, "Hours")->val.dval, 7.5)
      << "the edit given up changed nothing";
}

// Model > Cost Center Editor... by keys opens the editor over the program's
// frame (it ended the program: the frame's handle was taken for a window
// object), and its Close gives the keys back to a program that works on.
TEST_F(ProgramUdpValuesTest, TheModelMenusCostCenterEditorOpensOverTheFrameAndCloses) {
  Open("costs.xv1");
  int editors = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* editor = dynamic_cast<CCostCenterEditorDlg*>(CWnd::FromWidget(&q));
    if (editor == nullptr) return ADD_FAILURE() << q.windowTitle().toStdString(), q.reject();
    ++editors;
    EXPECT_GE(editor->List().GetCount(), 2) << "the model's cost centres listed";
    QAbstractButton* close = ButtonOf(q, "Close");
    if (close == nullptr) return ADD_FAILURE() << "no Close", q.reject();
    pm::test::Click(close);
  });
  ASSERT_TRUE(ChooseFromMenu("Model", "Cost Center Editor..."));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  QApplication::processEvents();
  EXPECT_EQ(editors, 1);
  EXPECT_NE(pm::exchange::find_ccent(m_, "Transport"), -1) << "nothing changed";
  sModel* back = SaveAndReadBack();
  ASSERT_NE(back, nullptr) << "the program works on";
  Free(back);
}

// A cost centre deleted in the Cost Center Editor opened from a box's Costs
// page takes its costs with it, even when the sheet is then cancelled: the
// cost drawn on the box and the cost the file keeps are the remaining
// centre's alone, and no cost is left naming the deleted centre's slot.
TEST_F(ProgramUdpValuesTest, CostCentreDeletedFromTheSheetStaysDeletedWhenTheSheetIsCancelled) {
  Open("costs.xv1");
  const int ship = ActivityNamed(m_, "Ship goods");
  ASSERT_GE(ship, 0);
  const int transport = pm::exchange::find_ccent(m_, "Transport");
  ASSERT_GE(transport, 0);
  const double frequency = m_->acts[ship].aval1;
  ASSERT_EQ(pm::exchange::calc_act_total_cost(m_, ship, nullptr, nullptr), 300.0 * frequency);
  int editors = 0;
  other_ = [&](QDialog& q) {
    auto* editor = dynamic_cast<CCostCenterEditorDlg*>(CWnd::FromWidget(&q));
    if (editor == nullptr) return ADD_FAILURE() << q.windowTitle().toStdString(), q.reject();
    ++editors;
    int line = -1;
    for (int i = 0; i < editor->List().GetCount(); ++i)
      if (editor->List().GetItemText(i) == "Transport") line = i;
    if (line < 0) return ADD_FAILURE() << "no Transport line", q.reject();
    editor->List().SetSelection(line);
    editor->List().OnTreeEvent({pm::platform::ui::TreeNotify::kSelChange, line});
    (*boxes_)->Answer(IDYES);  // "...DELETE Cost Center Transport and all of its costs..."
    pm::test::Click(ButtonOf(q, "Delete"));
    pm::test::Click(ButtonOf(q, "Close"));
  };
  RunSheetFromBox(ship, NumberOf(pm::uiresources::kCmdActivityCosts),
                  [&](CXVPropertySheet& sheet, QDialog& q) {
                    QAbstractButton* button = ButtonOf(q, "Cost Center Editor...");
                    ASSERT_NE(button, nullptr);
                    pm::test::Click(button);
                    QApplication::processEvents();
                    sheet.PressButton(PSBTN_CANCEL);
                  });
  other_ = nullptr;
  ASSERT_EQ(editors, 1);
  ASSERT_EQ((*boxes_)->Calls().size(), 1u) << "the delete question";
  EXPECT_EQ(m_->costctrs[transport].inuse, 0);
  auto costsNamingFreeSlots = [](const sModel* m, int activity) {
    int n = 0;
    const sActiv& a = m->acts[activity];
    for (int k = 0; a.costs && k < a.ncosts; ++k) {
      const int c = a.costs[k].ccent;
      if (c < 0 || c >= m->costctrslots || !m->costctrs[c].inuse) ++n;
    }
    return n;
  };
  EXPECT_EQ(costsNamingFreeSlots(m_, ship), 0);
  EXPECT_EQ(pm::exchange::calc_act_total_cost(m_, ship, nullptr, nullptr), 60.0 * frequency)
      << "the box's drawn cost is Labour's alone";

  sModel* back = SaveAndReadBack();
  ASSERT_NE(back, nullptr);
  const int again = ActivityNamed(back, "Ship goods");
  ASSERT_GE(again, 0);
  EXPECT_EQ(costsNamingFreeSlots(back, again), 0);
  EXPECT_EQ(pm::exchange::find_ccent(back, "Transport"), -1);
  EXPECT_EQ(pm::exchange::calc_act_total_cost(back, again, nullptr, nullptr), 60.0 * frequency);
  Free(back);
}

// A UDP's decimals raised in the UDP dictionary and kept by Dictionary >
// Save is a change of the model: the program's close asks to save it, and
// the file saved on that answer has the new setting (and the values as
// they were).
TEST_F(ProgramUdpValuesTest, DecimalsChangedInTheUdpDictionaryMakeTheCloseAskToSave) {
  Open("decimals.xv1");
  int hours = -1;
  for (int u = 0; u < m_->udfslots; ++u)
    if (m_->udfs[u].type != 0 && m_->udfs[u].name && std::string(m_->udfs[u].name) == "Hours")
      hours = u;
  ASSERT_GE(hours, 0);
  ASSERT_EQ(m_->udfs[hours].fmt & 0x7F, 0);
  ASSERT_EQ(m_->mflags & kModelChanged, 0u);
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "UDP..."));
  CMDIChildWnd* child = frame_->MDIGetActive();
  auto* view = dynamic_cast<CDictionaryView*>(child != nullptr ? child->GetActiveView() : nullptr);
  ASSERT_NE(view, nullptr) << "the UDP dictionary opened";
  if (auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget()))
    sub->resize(1200, 500);
  QApplication::processEvents();
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  ROWCOL row = 0, col = 0;
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
    if (core->GetValueRowCol(r, 1) == "Hours") row = r;
  for (ROWCOL c = 1; c <= core->GetColCount(); ++c)
    if (core->GetValueRowCol(0, c) == "Settings") col = c;
  ASSERT_GT(row, 0u);
  ASSERT_GT(col, 0u);
  GridView* grid = view->GetGridWidget();
  ClickCell(grid, row, col);
  Type(grid, "2");
  Key(grid, Qt::Key_Tab);
  QApplication::processEvents();
  (*boxes_)->Answer(IDOK);
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
  (*boxes_)->DropPending();
  EXPECT_EQ(m_->udfs[hours].fmt & 0x7F, 2);
  EXPECT_NE(m_->mflags & kModelChanged, 0u) << "the model is changed";

  // The program closed as the window manager closes it: it asks to save.
  const std::size_t asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  bool askedToSave = false;
  for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i)
    askedToSave |= (*boxes_)->Calls()[i].text.find("Save model") != std::string::npos;
  EXPECT_TRUE(askedToSave) << "the close asks to save the model";
  (*boxes_)->DropPending();
  std::string name = path_;
  sModel* back = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->udfs[hours].fmt & 0x7F, 2) << "the saved file has the new decimals";
  const int receive = ActivityNamed(back, "Receive order");
  ASSERT_GE(receive, 0);
  ASSERT_NE(ValueRecord(back, receive, "Hours"), nullptr);
  EXPECT_EQ(ValueRecord(back, receive, "Hours")->val.dval, 7.5);
  Free(back);
}

}  // namespace
}  // namespace pm::test
