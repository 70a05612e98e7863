// Each dictionary window acts on the row it highlights, whatever the
// diagram had selected: with a box selected by a click in the diagram, a
// dictionary opened from the Dictionary menu by keys and another row
// clicked in its grid, each command of the window, from its Edit menu by
// keys or from the cell's menu by a right click, changes that row alone,
// asks about nothing else, and leaves the diagram's boxes, their selection
// and the model's other records as they were.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/core/services.h"
#include "platform/qt/qt_gridhandleview.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

const char* ActName(const sModel* m, int act) {
  return act >= 0 && act < m->actslots && m->acts[act].name ? m->acts[act].name : "";
}

int BoxNamed(const sModel* m, const sPage* p, const std::string& name) {
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse && name == ActName(m, p->dabs[b].actid)) return b;
  return -1;
}

std::set<std::string> Selected(const sModel* m, const sPage* p) {
  std::set<std::string> out;
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse == 8) out.insert(ActName(m, p->dabs[b].actid));
  return out;
}

// The model's activity names by record.
std::map<int, std::string> ActivityNames(const sModel* m) {
  std::map<int, std::string> out;
  for (int a = 0; a < m->actslots; ++a)
    if (m->acts[a].inuse) out[a] = ActName(m, a);
  return out;
}

// The model's arrow names by record.
std::map<int, std::string> ArrowNames(const sModel* m) {
  std::map<int, std::string> out;
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse) out[i] = m->icoms[i].name ? m->icoms[i].name : "";
  return out;
}

// Every cell value of the grid by row, with whether the row is hidden.
using GridRows = std::vector<std::vector<std::string>>;
GridRows RowsOf(CDictionaryCore* core) {
  GridRows out(core->GetRowCount() + 1);
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r) {
    out[r].push_back(core->IsRowHidden(r) ? "hidden" : "shown");
    for (ROWCOL c = 1; c <= core->GetColCount(); ++c) out[r].push_back(core->GetValueRowCol(r, c));
  }
  return out;
}

void Press(CDictionaryView* view, Qt::MouseButton button, QPoint p) {
  QWidget* grid = view->GetGridWidget();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), grid->mapToGlobal(QPointF(p)), button,
                    button, Qt::NoModifier);
  QApplication::sendEvent(grid, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), grid->mapToGlobal(QPointF(p)), button,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &release);
  QApplication::processEvents();
}

QPoint Centre(CDictionaryView* view, ROWCOL r, ROWCOL c) {
  const RECT rc = view->GetGridWidget()->CellRect(r, c);
  return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

enum class Via { kEditMenu, kCellMenu };

struct DictionaryCase {
  const char* name;
  const char* dictionary;  // the item of the Dictionary menu
  pm::uiresources::CommandId command;
  const char* item;  // the command's item in the Edit menu
  Via via;
};

class ProgramDictionaryCommandsTest : public UserProgramTest,
                                      public ::testing::WithParamInterface<DictionaryCase> {
 protected:
  ~ProgramDictionaryCommandsTest() override { pm::platform::ui::SetPopupMenuDriver(nullptr); }

  void ClickBox(CChildFrame* f, int box) {
    const sDab& b = f->GetWorkspace()->page->dabs[box];
    POINT at{(b.rect[0] + b.rect[2]) / 2, (b.rect[1] + b.rect[3]) / 2};
    {
      DisplayAt dc(f->DiagramHwnd());
      ASSERT_NE(dc.GetDC(), nullptr);
      ASSERT_EQ(dc.SetCww(f->GetWorkspace()), 0);
      dc.LPtoDP(&at, 1);
    }
    LeftClickAt(f->GetView()->GetWidget(), QPoint(at.x, at.y));
  }

  CDictionaryView* ActiveDictionary() const {
    CMDIChildWnd* child = frame_->MDIGetActive();
    return dynamic_cast<CDictionaryView*>(child != nullptr ? child->GetActiveView() : nullptr);
  }
};

TEST_P(ProgramDictionaryCommandsTest, ACommandOfADictionaryWindowActsOnItsHighlightedRowOnly) {
  const DictionaryCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  int d = -1;
  for (int i = 0; i < m->dgrslots && d < 0; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethIdef0 && m->dgrs[i].page &&
        BoxNamed(m, m->dgrs[i].page, "Pick goods") >= 0)
      d = i;
  ASSERT_GE(d, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, d);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[d].page;
  ASSERT_NO_FATAL_FAILURE(ClickBox(f, BoxNamed(m, page, "Pick goods")));
  ASSERT_EQ(Selected(m, page), std::set<std::string>{"Pick goods"});
  const int boxesBefore = page->ndabs;
  const std::map<int, std::string> namesBefore = ActivityNames(m);
  const std::map<int, std::string> arrowsBefore = ArrowNames(m);

  ASSERT_TRUE(ChooseFromMenu("Dictionary", c.dictionary)) << "the Dictionary menu lists it";
  CDictionaryView* view = ActiveDictionary();
  ASSERT_NE(view, nullptr) << "the dictionary window opened";
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  ASSERT_NE(sub, nullptr);
  sub->resize(1200, 500);
  QApplication::processEvents();
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  ASSERT_GE(core->GetRowCount(), 2u) << "a stored row and the empty row";

  // Whether the cell's menu, opened by a right click, offers the command.
  auto offers = [&](ROWCOL r, ROWCOL col) {
    bool offered = false;
    pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
      const UINT state = menu.GetMenuState(NumberOf(c.command), MF_BYCOMMAND);
      offered = state != 0xFFFFFFFF && (state & MF_GRAYED) == 0;
      return 0u;
    });
    Press(view, Qt::RightButton, Centre(view, r, col));
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    return offered;
  };
  // The highlighted row: a stored row that does not name the diagram's box,
  // the last such one, so that it is not the row the window opened on (for
  // Delete Row the last one its menu offers to delete). The name column
  // takes no clipboard command, so those run on the first other column with
  // a value.
  const bool deleting = c.command == pm::uiresources::kCmdDictionaryDeleteRow;
  const bool clipboard = c.command == pm::uiresources::kCmdDictionaryEditCut ||
                         c.command == pm::uiresources::kCmdDictionaryEditCopy ||
                         c.command == pm::uiresources::kCmdDictionaryEditPaste;
  ROWCOL row = 0, col = 1;
  auto pick = [&](bool typed) {
    for (ROWCOL r = core->GetRowCount(); r >= 1 && row == 0; --r) {
      const CDictionaryRecord* rec = core->GetRowRecord(r);
      const std::string v = core->GetValueRowCol(r, 1);
      if (!rec || rec->GetState() != CDictionaryRecord::kStored || v.empty() || v == "Pick goods" ||
          (typed && v != "Spare entry"))
        continue;
      if (clipboard) {
        // The first shown column with a value that a click makes current.
        col = 0;
        for (ROWCOL k = 2; k <= core->GetColCount() && col == 0; ++k) {
          if (core->IsColHidden(k) || core->GetValueRowCol(r, k).empty()) continue;
          Press(view, Qt::LeftButton, Centre(view, r, k));
          ROWCOL atRow = 0, atCol = 0;
          if (core->GetCurrentCell(&atRow, &atCol) && atRow == r && atCol == k) col = k;
        }
        if (col == 0) continue;
      }
      if (deleting && !offers(r, 1)) continue;
      row = r;
    }
  };
  pick(false);
  if (row == 0 && deleting) {
    // Every stored item is in use: a new one typed into the empty row and
    // saved by Dictionary > Save is the one to delete.
    ROWCOL empty = 0;
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r) {
      const CDictionaryRecord* rec = core->GetRowRecord(r);
      if (rec && rec->GetState() == CDictionaryRecord::kEmpty && !core->IsRowHidden(r)) empty = r;
    }
    ASSERT_GT(empty, 0u) << "the grid ends in an empty row";
    Press(view, Qt::LeftButton, Centre(view, empty, 1));
    for (char ch : std::string("Spare entry")) {
      QWidget* to = QApplication::focusWidget();
      ASSERT_NE(to, nullptr);
      PressKey(to, 0, QString(QChar(ch)));
    }
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
    (*boxes_)->DropPending();
    pick(true);
    ASSERT_GT(row, 0u) << "the name typed into the empty row is stored by Save";
  }
  ASSERT_GT(row, 0u) << "the dictionary lists a row for the command";
  const std::string highlighted = core->GetValueRowCol(row, 1);
  const std::string cell = core->GetValueRowCol(row, col);
  Press(view, Qt::LeftButton, Centre(view, row, col));
  ROWCOL cr = 0, cc = 0;
  ASSERT_TRUE(core->GetCurrentCell(&cr, &cc));
  ASSERT_EQ(cr, row) << "the click highlighted the row";
  ASSERT_EQ(cc, col);

  const GridRows before = RowsOf(core);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  pm::platform::SetClipboardText("Pasted text");
  CloseClipboard();
  const std::size_t asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
  if (c.via == Via::kEditMenu) {
    ASSERT_TRUE(ChooseFromMenu("Edit", c.item)) << "the Edit menu offers it";
  } else {
    bool offered = false;
    pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
      const UINT state = menu.GetMenuState(NumberOf(c.command), MF_BYCOMMAND);
      offered = state != 0xFFFFFFFF && (state & MF_GRAYED) == 0;
      return offered ? NumberOf(c.command) : 0u;
    });
    Press(view, Qt::RightButton, Centre(view, row, col));
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    ASSERT_TRUE(offered) << "the cell's menu offers it";
  }
  QApplication::processEvents();
  std::vector<std::string> questions;
  for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i)
    questions.push_back((*boxes_)->Calls()[i].text);
  for (const std::string& q : questions)
    EXPECT_EQ(q.find("Pick goods"), std::string::npos)
        << "a question about the diagram's box: " << q;

  // Only the highlighted row changed.
  const GridRows after = RowsOf(core);
  ASSERT_GE(after.size(), before.size());
  // Go To Empty Row may number the empty row it goes to.
  ROWCOL now = 0, nowCol = 0;
  core->GetCurrentCell(&now, &nowCol);
  const ROWCOL moved = c.command == pm::uiresources::kCmdDictionaryGoToEmptyRow ? now : 0;
  for (ROWCOL r = 1; r < before.size(); ++r) {
    if (r != row && r != moved) {
      EXPECT_EQ(after[r], before[r]) << "row " << r << " changed";
    }
  }
  std::string clip;
  if (OpenClipboard(nullptr)) {
    pm::platform::GetClipboardText(clip);
    CloseClipboard();
  }
  switch (c.command) {
    case pm::uiresources::kCmdDictionaryEditCopy:
      EXPECT_EQ(clip, cell + "\n") << "the highlighted cell copied";
      EXPECT_EQ(after[row], before[row]);
      break;
    case pm::uiresources::kCmdDictionaryEditCut:
      EXPECT_EQ(clip, cell + "\n") << "the highlighted cell cut";
      break;
    case pm::uiresources::kCmdDictionaryEditPaste:
      EXPECT_TRUE(core->GetValueRowCol(row, col) == "Pasted text" || after[row] == before[row])
          << "pasted into the highlighted cell or refused";
      break;
    case pm::uiresources::kCmdDictionaryDeleteRow:
      EXPECT_TRUE(core->IsRowHidden(row)) << "the highlighted row deleted";
      // A question names the highlighted item or none: never another row's.
      for (const std::string& q : questions)
        for (ROWCOL r = 1; r < before.size(); ++r) {
          const std::string& other = before[r][1];
          if (r != row && other.size() >= 4 && highlighted.find(other) == std::string::npos) {
            EXPECT_EQ(q.find(other), std::string::npos)
                << "a question about " << other << ": " << q;
          }
        }
      break;
    case pm::uiresources::kCmdDictionaryGoToEmptyRow: {
      ASSERT_TRUE(core->GetCurrentCell(&cr, &cc));
      EXPECT_EQ(core->GetValueRowCol(cr, 1), "") << "the current row is the empty row";
      EXPECT_EQ(after[row], before[row]);
      break;
    }
    default:
      break;
  }
  sub->grab().save(QString::fromStdString(ShotPath(std::string(c.name) + ".png")));

  // The window closed as the window manager closes it, its edit saved by
  // Yes to the question (a paste, which may clash with a name the model
  // has, dropped by No): the diagram's boxes, their selection and the names
  // of the activities other than a deleted one are kept.
  (*boxes_)->DropPending();
  const bool keep = c.command != pm::uiresources::kCmdDictionaryEditPaste;
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(keep ? IDYES : IDNO);
  sub->close();
  QApplication::processEvents();
  ASSERT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
  EXPECT_EQ(page->ndabs, boxesBefore);
  EXPECT_GE(BoxNamed(m, page, "Pick goods"), 0) << "the diagram's box stays";
  EXPECT_EQ(Selected(m, page), std::set<std::string>{"Pick goods"}) << "its selection too";
  std::map<int, std::string> namesAfter = ActivityNames(m);
  std::map<int, std::string> expected = namesBefore;
  if (std::string(c.dictionary) == "Activity..." && deleting) {
    for (auto it = expected.begin(); it != expected.end();)
      it = it->second == highlighted && !namesAfter.count(it->first) ? expected.erase(it) : ++it;
  }
  EXPECT_EQ(namesAfter, expected) << "the model's activities";
  if (std::string(c.dictionary) != "Arrow..." || !deleting) {
    EXPECT_EQ(ArrowNames(m), arrowsBefore) << "the model's arrows";
  }
  // The page drawn again over the model as it is now.
  f->GetWidget()->grab();
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
}

using pm::uiresources::kCmdDictionaryDeleteRow;
using pm::uiresources::kCmdDictionaryEditCopy;
using pm::uiresources::kCmdDictionaryEditCut;
using pm::uiresources::kCmdDictionaryEditPaste;
using pm::uiresources::kCmdDictionaryGoToEmptyRow;

// The rows: each command of each window, by the way a user reaches it.
std::vector<DictionaryCase> Rows() {
  // The grid windows of the Dictionary menu (UDP Keywords and Bitmaps open
  // dialogs of their own).
  static const std::vector<std::string> names = {
      "Activity",  "Arrow",      "DataStore", "ExternalReference", "Junction", "Referent",
      "Attribute", "CostCenter", "Entity",    "Resource",          "Role",     "RoleGroup",
      "Udp"};
  static const char* const items[] = {
      "Activity...", "Arrow...",    "Data Store...", "External Reference...",
      "Junction...", "Referent...", "Attribute...",  "Cost Center...",
      "Entity...",   "Resource...", "Role...",       "Role Group...",
      "UDP..."};
  struct Command {
    const char* suffix;
    pm::uiresources::CommandId id;
    const char* item;
    Via via;
  };
  static const Command commands[] = {
      {"CutByEditMenu", kCmdDictionaryEditCut, "Cut", Via::kEditMenu},
      {"CopyByEditMenu", kCmdDictionaryEditCopy, "Copy", Via::kEditMenu},
      {"PasteByEditMenu", kCmdDictionaryEditPaste, "Paste", Via::kEditMenu},
      {"CopyByCellMenu", kCmdDictionaryEditCopy, "", Via::kCellMenu},
      {"DeleteRowByCellMenu", kCmdDictionaryDeleteRow, "", Via::kCellMenu},
      {"GoToEmptyRowByCellMenu", kCmdDictionaryGoToEmptyRow, "", Via::kCellMenu},
  };
  static std::vector<std::string> labels;
  std::vector<DictionaryCase> out;
  labels.reserve(names.size() * std::size(commands));
  for (std::size_t i = 0; i < names.size(); ++i)
    for (const Command& c : commands) {
      // The Resource dictionary shows names only, and the name column takes
      // no clipboard command.
      if (names[i] == "Resource" && c.via == Via::kEditMenu) continue;
      if (names[i] == "Resource" && c.id == kCmdDictionaryEditCopy) continue;
      labels.push_back(names[i] + c.suffix);
      out.push_back(DictionaryCase{labels.back().c_str(), items[i], c.id, c.item, c.via});
    }
  return out;
}

INSTANTIATE_TEST_SUITE_P(EachDictionaryAndCommand, ProgramDictionaryCommandsTest,
                         ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<DictionaryCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pm::test
