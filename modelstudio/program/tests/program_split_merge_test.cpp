// Split Model and Merge Model as a user gives them in the started program:
// the box's context menu by a right click on the box, the split options
// typed and taken with OK, the merge confirmed; afterwards the new model's
// trees show its pages, and the frame closed as the window manager closes
// it (every save question answered No) frees each model once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/explorer_refresh.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/reports/core/diagram_scans/report_walkers.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/startup_dialog.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

constexpr UINT kSplitModel = 25520;
constexpr UINT kMergeModel = 25521;

const char* ActName(const sModel* m, int act) {
  return act >= 0 && act < m->actslots && m->acts[act].name ? m->acts[act].name : "";
}

// The sample of every object class written and opened as "-m" opens it.
sModel* OpenEveryClassFile(const std::string& file) {
  const std::string path = (TempDir() / file).string();
  if (!pm::samples::WriteEveryClassModel(path)) return nullptr;
  if (!pm::shell::HandleStartupArgument("-m " + path)) return nullptr;
  QApplication::processEvents();
  return gp_cm;
}

sModel* ModelNamed(const std::string& name) {
  for (sModel* m = gp_modelhead; m; m = m->next)
    if (m->name && name == m->name) return m;
  return nullptr;
}

class ProgramSplitMergeTest : public UserProgramTest {
 protected:
  // The view's point of a point of the diagram, through the window's own
  // mapping.
  static QPoint At(CChildFrame* f, int x, int y) {
    DisplayAt dc(f->DiagramHwnd());
    POINT p{x, y};
    if (dc.GetDC() == nullptr || dc.SetCww(f->GetWorkspace()) != 0) return ViewPoint(f, x, y);
    dc.LPtoDP(&p, 1);
    return QPoint(p.x, p.y);
  }
  ~ProgramSplitMergeTest() override {
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }

  // A right click on the middle of the box and the command chosen from the
  // menu it opens; false when the menu lacks it or has it greyed.
  bool FromBoxMenu(CChildFrame* f, int box, UINT command) {
    const sDab& b = f->GetWorkspace()->page->dabs[box];
    return FromMenuAt(f, (b.rect[0] + b.rect[2]) / 2, (b.rect[1] + b.rect[3]) / 2, command);
  }

  // A right click on the diagram's point and the command chosen from the
  // menu it opens; false when the menu lacks it or has it greyed.
  bool FromMenuAt(CChildFrame* f, int x, int y, UINT command) {
    bool offered = false;
    pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
      for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (menu.GetMenuItemID(i) == command)
          offered = (menu.GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED) == 0;
      return offered ? command : 0u;
    });
    const bool clicked = RightClickAt(f, x, y);
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    return clicked && offered;
  }

  // The commands of the menu a right click on the diagram's point opens,
  // the greyed ones left out; the menu closed without a command.
  std::vector<UINT> MenuAt(CChildFrame* f, int x, int y) {
    std::vector<UINT> ids;
    pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
      for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        if (id != 0 && (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) == 0) ids.push_back(id);
      }
      return 0u;
    });
    RightClickAt(f, x, y);
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    return ids;
  }

  bool RightClickAt(CChildFrame* f, int x, int y) {
    POINT at{x, y};
    {
      DisplayAt dc(f->DiagramHwnd());
      if (dc.GetDC() == nullptr || dc.SetCww(f->GetWorkspace()) != 0) return false;
      dc.LPtoDP(&at, 1);
    }
    pm::test::RightClickAt(f->GetView()->GetWidget(), QPoint(at.x, at.y));
    return true;
  }

  static int BoxNamed(const sModel* m, const sPage* p, const std::string& name) {
    for (int b = 0; b < p->dabslots; ++b)
      if (p->dabs[b].inuse && name == ActName(m, p->dabs[b].actid)) return b;
    return -1;
  }

  // The names of the arrows leaving the box's bottom side for the page's
  // border, one per segment.
  static std::vector<std::string> ArrowsBelow(const sModel* m, const sPage* p, int box) {
    std::vector<std::string> out;
    const sDab& b = p->dabs[box];
    for (int i = 0; i < p->nvsegs; ++i) {
      const sVseg& s = p->vsegs[i];
      if (!s.live || s.src_actid != b.actid || s.y1 != b.rect[3] || s.snk_actid != -1) continue;
      const int net = p->links[s.lnk].net;
      const int icom = p->nets[net].icom;
      out.push_back(icom >= 0 && m->icoms[icom].name ? m->icoms[icom].name : "");
    }
    return out;
  }

  // Every segment of the page, by its arrow's name, with both its ends:
  // the box or border each meets, the side, and the end's tunnel and
  // border marks; the activity's own name is `self` whatever its id.
  static std::multiset<std::string> Ends(const sModel* m, const sPage* p) {
    std::multiset<std::string> out;
    const auto end = [&](int act, int conn, int tunnel, bool border) {
      return std::string(act >= 0 ? ActName(m, act) : "-") + " conn " + std::to_string(conn) +
             " tunnel " + std::to_string(tunnel) + (border ? " border" : "");
    };
    const auto arrow = [&](int lnk) {
      const int net = p->links && lnk >= 0 && lnk < p->linkslots ? p->links[lnk].net : -1;
      const int icom = p->nets && net >= 0 && net < p->netslots ? p->nets[net].icom : -1;
      return std::string(icom >= 0 && m->icoms[icom].name ? m->icoms[icom].name : "(unnamed)");
    };
    for (int i = 0; i < p->nhsegs; ++i) {
      const sHseg& g = p->hsegs[i];
      if (!g.live) continue;
      out.insert(
          "h " + arrow(g.lnk) + ": " +
          end(g.src_actid, g.src_conn, pm::procdata::SrcTunnel(g.labd), g.labd & kLabdSrcBorder) +
          " -> " +
          end(g.snk_actid, g.snk_conn, pm::procdata::SnkTunnel(g.labd), g.labd & kLabdSnkBorder));
    }
    for (int i = 0; i < p->nvsegs; ++i) {
      const sVseg& g = p->vsegs[i];
      if (!g.live) continue;
      out.insert(
          "v " + arrow(g.lnk) + ": " +
          end(g.src_actid, g.src_conn, pm::procdata::SrcTunnel(g.labd), g.labd & kLabdSrcBorder) +
          " -> " +
          end(g.snk_actid, g.snk_conn, pm::procdata::SnkTunnel(g.labd), g.labd & kLabdSnkBorder));
    }
    return out;
  }

  // The texts of the diagram tree's items of the model's pages in use,
  // "(none)" for a page the tree does not list.
  std::vector<std::string> DiagramItems(sModel* m) {
    CDgrExplorer* tree = frame_->GetDockExplorer()->GetDiagramExplorer();
    std::vector<std::string> out;
    for (int d = 0; d < m->dgrslots; ++d) {
      if (!DiagSlotInUse(m->dgrs[d])) continue;
      const int item = tree->FindDiagramItem(m, d);
      out.push_back(item < 0 ? "(none)" : tree->GetItemText(item));
    }
    return out;
  }
};

struct SplitCase {
  const char* name;
  const char* box;    // the box split off and merged back
  bool decomposed;    // whether the box has a decomposition to move
  int sample;         // 0 the plain sample, 1 the rich one, 2 the one of every class
  const char* drawn;  // an arrow drawn from the box's bottom to the border, named so
};

class ProgramSplitMergeCases : public ProgramSplitMergeTest,
                               public ::testing::WithParamInterface<SplitCase> {};

// The split of a box (with a decomposition, or with none so that the split
// makes the model from the box alone) and its merge back, each from the
// box's menu; the new model's diagram tree lists each of its pages by name;
// the close as the window manager gives it ends with every model freed once
// (a double free stops the test binary under the sanitizers).
TEST_P(ProgramSplitMergeCases, SplitAndMergeBackThenCloseFreeEachModelOnce) {
  const SplitCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = c.sample < 2 ? OpenSampleFile(std::string(c.name) + ".xv1", c.sample == 1)
                           : OpenEveryClassFile(std::string(c.name) + ".xv1");
  ASSERT_NE(m, nullptr);
  int a0 = -1;
  for (int d = 0; d < m->dgrslots && a0 < 0; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethIdef0 &&
        m->dgrs[d].kind == kDiagDecomposition)
      a0 = d;
  ASSERT_GE(a0, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[a0].page;
  const int box = BoxNamed(m, page, c.box);
  ASSERT_GE(box, 0) << c.box;
  const int act = page->dabs[box].actid;
  ASSERT_EQ(tc_get_dgr_of_actid(m, act) >= 0, c.decomposed);
  // Another box selected first, as the user left it.
  const int other = box == 0 ? 1 : 0;
  page->dabs[other].inuse = 8;

  std::string name = "Sub model";
  if (c.drawn != nullptr) {
    // The arrow tool: a click on the middle of the box's bottom side, one
    // near the bottom border below it; the arrow then named.
    const int links = page->nnets;
    const int* r = page->dabs[box].rect;
    const int x = (r[0] + r[2]) / 2 / 5 * 5;
    QWidget* view = f->GetView()->GetWidget();
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdArrowTool), 0);
    QApplication::processEvents();
    LeftClickAt(view, ViewPoint(f, x, r[3]));
    LeftClickAt(view, ViewPoint(f, x, page->ycells * 5 - 10));
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdPointerTool), 0);
    QApplication::processEvents();
    ASSERT_GT(page->nnets, links) << "an arrow was drawn";
    int seg = -1;
    for (int i = 0; i < page->nvsegs; ++i)
      if (page->vsegs[i].live && page->vsegs[i].src_actid == act && page->vsegs[i].y1 == r[3])
        seg = i;
    ASSERT_GE(seg, 0) << "the arrow leaves the box's bottom";
    const int net = page->links[page->vsegs[seg].lnk].net;
    const int icom = new_icom(m);
    m->icoms[icom].name = pm::procdata::DupText(c.drawn);
    page->nets[net].icom = icom;
    name = c.drawn;
    page->dabs[other].inuse = 8;
  }
  int asked = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++asked;
    CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(IDC_SPLIT_NAME);
    auto* edit = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    if (edit == nullptr) return d.reject();
    edit->setFocus();
    if (edit->text().isEmpty())
      for (const char ch : name) PressKey(edit, 0, QString(QChar(ch)));
    d.accept();
  });
  ASSERT_TRUE(FromBoxMenu(f, box, kSplitModel)) << "Split Model on the box's menu";
  EXPECT_EQ(asked, 1) << "the split options asked for the name";
  ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  sModel* sub = ModelNamed(name);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(tc_get_dgr_of_actid(m, act), -1) << "the decomposition left the model";
  if (c.drawn != nullptr) {
    // The drawn arrow became the box's call arrow, to the box's menus and
    // the reports alike; the split drew no second arrow beside it.
    const int here = BoxNamed(m, page, c.box);
    ASSERT_GE(here, 0);
    EXPECT_EQ(ArrowsBelow(m, page, here), (std::vector<std::string>{c.drawn}));
    int calls = 0;
    for (int i = 0; i < page->nvsegs; ++i)
      if (page->vsegs[i].live && page->vsegs[i].src_actid == act && is_box_call_arrow(m, page, i))
        ++calls;
    EXPECT_EQ(calls, 1) << "the menus' call arrow";
    std::vector<std::string> reported;
    for_each_call_arrow(
        &m->dgrs[a0], &page->dabs[here], &reported, [](void* to, sIcom* arrow, int) {
          static_cast<std::vector<std::string>*>(to)->push_back(arrow && arrow->name ? arrow->name
                                                                                     : "");
        });
    EXPECT_EQ(reported, (std::vector<std::string>{c.drawn})) << "the reports' call arrow";
  }

  // The new model's pages, each listed under its own name.
  const std::vector<std::string> items = DiagramItems(sub);
  if (c.decomposed)
    EXPECT_GE(items.size(), 2u) << "the context and the page moved";
  else
    EXPECT_EQ(items.size(), 1u) << "the context alone";
  for (const std::string& text : items) {
    EXPECT_EQ(text.find("Untitled"), std::string::npos) << text;
    EXPECT_NE(text, "(none)");
  }
  frame_->GetWidget()->grab().save(
      QString::fromStdString(ShotPath(std::string(c.name) + "_split.png")));

  // Merge back from the box's menu, the question answered OK.
  f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  const int back = BoxNamed(m, page, c.box);
  ASSERT_GE(back, 0);
  int confirmed = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++confirmed;
    d.accept();
  });
  if (c.decomposed) {
    ASSERT_TRUE(FromBoxMenu(f, back, kMergeModel)) << "Merge Model on the box's menu";
    EXPECT_EQ(confirmed, 1);
    EXPECT_GE(tc_get_dgr_of_actid(m, page->dabs[back].actid), 0) << "the decomposition is back";
  }
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });

  // Closed as the window manager closes the frame, both save questions No.
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "the frame closed";
  EXPECT_EQ(gp_modelhead, nullptr) << "every model closed";
}

// The split-off model is reached from the Model Explorer as a model opened
// from a file is: with the source's page in front and one of its boxes
// selected, a click on an item of the new model in the Activities or the
// Diagrams tab brings that model's window for the item to the front (and
// opens the window of a page that has none).
struct TreeClickCase {
  const char* name;
  int tab;    // kActivitiesTab or kDiagramsTab
  int level;  // 0 the model's item, 1 its context page (or activity), 2 the page moved
};
class ProgramSplitOffTreeClicks : public ProgramSplitMergeTest,
                                  public ::testing::WithParamInterface<TreeClickCase> {
 protected:
  void ClickItemText(int tab, CSftTree* tree, int item) {
    frame_->GetDockExplorer()->GetTabWindow().ActivateTab(tab);
    QApplication::processEvents();
    const TreeSpot s = ItemTextSpot(tree, item);
    ASSERT_NE(s.viewport, nullptr);
    // The mouse comes over the item first, as a user's hand brings it (by
    // two moves: a move to where the last test left the mouse moves nothing).
    QTest::mouseMove(s.viewport, s.at + QPoint(1, 0));
    QTest::mouseMove(s.viewport, s.at);
    QTest::mouseClick(s.viewport, Qt::LeftButton, {}, s.at);
    QApplication::processEvents();
  }
};

TEST_P(ProgramSplitOffTreeClicks, AClickOnAnItemOfTheSplitOffModelShowsItsWindow) {
  const TreeClickCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  int a0 = -1;
  for (int d = 0; d < m->dgrslots && a0 < 0; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethIdef0 &&
        m->dgrs[d].kind == kDiagDecomposition)
      a0 = d;
  ASSERT_GE(a0, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[a0].page;
  const int box = BoxNamed(m, page, "Pick goods");
  ASSERT_GE(box, 0);
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(IDC_SPLIT_NAME);
    auto* edit = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    if (edit == nullptr) return d.reject();
    if (edit->text().isEmpty())
      for (const char ch : std::string("Picking")) PressKey(edit, 0, QString(QChar(ch)));
    d.accept();
  });
  ASSERT_TRUE(FromBoxMenu(f, box, kSplitModel));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  sModel* sub = ModelNamed("Picking");
  ASSERT_NE(sub, nullptr);
  const int context = get_context_dgrid(sub);
  ASSERT_GE(context, 0);
  const int subAct = sub->dgrs[context].actid;
  const int moved = tc_get_dgr_of_actid(sub, subAct);
  ASSERT_GE(moved, 0) << "the page moved";
  // A box of the moved page: the activity item under the context one.
  int inner = -1;
  for (int b = 0; b < sub->dgrs[moved].page->dabslots && inner < 0; ++b)
    if (sub->dgrs[moved].page->dabs[b].inuse &&
        tc_get_actid_dgr(sub, sub->dgrs[moved].page->dabs[b].actid, 0) == moved)
      inner = sub->dgrs[moved].page->dabs[b].actid;
  ASSERT_GE(inner, 0);

  CDockExplorer* e = frame_->GetDockExplorer();
  CSftTree* tree = nullptr;
  int item = -1;
  const int wanted = c.level == 2 ? moved : context;
  if (c.tab == pm::shell::kActivitiesTab) {
    CActivityExplorer* acts = e->GetActivityExplorer();
    tree = acts;
    item = c.level == 0   ? acts->FindModelItem(sub)
           : c.level == 1 ? acts->FindChildItem(sub, subAct)
                          : acts->FindChildItem(sub, inner);
  } else {
    CDgrExplorer* dgrs = e->GetDiagramExplorer();
    tree = dgrs;
    item = c.level == 0 ? dgrs->FindModelItem(sub) : dgrs->FindDiagramItem(sub, wanted);
  }
  ASSERT_GE(item, 0) << "the tab lists the item";
  // Twice: right after the split, and again after the user went back to the
  // source's page, which leaves the tree's last opened item on this one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "after the split" : "back from the source's page");
    // The source's page in front, another of its boxes selected by a click.
    f = ActivateDiagram(frame_, m, a0);
    ASSERT_NE(f, nullptr);
    const int other = BoxNamed(m, page, "Ship goods");
    ASSERT_GE(other, 0);
    const sDab& b = page->dabs[other];
    LeftClickAt(f->GetView()->GetWidget(),
                At(f, (b.rect[0] + b.rect[2]) / 2, (b.rect[1] + b.rect[3]) / 2));
    ASSERT_EQ(dynamic_cast<CChildFrame*>(frame_->MDIGetActive()), f);

    ASSERT_NO_FATAL_FAILURE(ClickItemText(c.tab, tree, item));
    auto* active = dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
    ASSERT_NE(active, nullptr);
    ASSERT_NE(active->GetWorkspace(), nullptr);
    EXPECT_EQ(active->GetWorkspace()->model, sub) << "the split-off model's window is in front";
    EXPECT_EQ(active->GetWorkspace()->dgrid, wanted) << "the item's page";
  }
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath(std::string(c.name) + ".png")));

  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
  frame_->GetWidget()->close();
  QApplication::processEvents();
  EXPECT_EQ(gp_modelhead, nullptr) << "every model closed";
}

INSTANTIATE_TEST_SUITE_P(
    EachItem, ProgramSplitOffTreeClicks,
    ::testing::Values(TreeClickCase{"ActivitiesModel", pm::shell::kActivitiesTab, 0},
                      TreeClickCase{"ActivitiesContext", pm::shell::kActivitiesTab, 1},
                      TreeClickCase{"ActivitiesMovedPage", pm::shell::kActivitiesTab, 2},
                      TreeClickCase{"DiagramsModel", pm::shell::kDiagramsTab, 0},
                      TreeClickCase{"DiagramsContext", pm::shell::kDiagramsTab, 1},
                      TreeClickCase{"DiagramsMovedPage", pm::shell::kDiagramsTab, 2}),
    [](const ::testing::TestParamInfo<TreeClickCase>& info) {
      return std::string(info.param.name);
    });

// A decomposed box split off, the new model saved by its own File > Save
// As, and the box merged back from the source's box menu: with both models
// still open, and with the split-off model closed by File > Close and
// opened again from its file. The merge puts the pages back (the box's
// decomposition, its pages by name); closed as the window manager closes
// the frame, every model is freed once.
struct MergeBackCase {
  const char* name;
  const char* box;  // the decomposed box split off and merged back
  bool rich;        // the rich sample, else the plain one
  bool reopened;    // the split-off model closed and opened from its file
};
class ProgramMergeBackCases : public ProgramSplitMergeTest,
                              public ::testing::WithParamInterface<MergeBackCase> {};

TEST_P(ProgramMergeBackCases, TheSplitOffModelMergesBackItsPages) {
  const MergeBackCase& c = GetParam();
  const bool reopened = c.reopened;
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", c.rich);
  ASSERT_NE(m, nullptr);
  int a0 = -1;
  for (int d = 0; d < m->dgrslots && a0 < 0; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethIdef0 &&
        m->dgrs[d].kind == kDiagDecomposition)
      a0 = d;
  ASSERT_GE(a0, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[a0].page;
  const int box = BoxNamed(m, page, c.box);
  ASSERT_GE(box, 0) << c.box;
  const int act = page->dabs[box].actid;
  // The box's own pages, by name, before the split.
  std::vector<std::string> pages;
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].kind == kDiagDecomposition &&
        m->dgrs[d].actid == act)
      pages.push_back(m->dgrs[d].title ? m->dgrs[d].title : "");
  ASSERT_FALSE(pages.empty()) << c.box << " is decomposed";
  // Every arrow end of the page and of the box's own page, before the split.
  const std::multiset<std::string> endsBefore = Ends(m, page);
  const std::multiset<std::string> childBefore = Ends(m, m->dgrs[tc_get_dgr_of_actid(m, act)].page);
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(IDC_SPLIT_NAME);
    auto* edit = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    if (edit == nullptr) return d.reject();
    if (edit->text().isEmpty())
      for (const char ch : std::string("Sub model")) PressKey(edit, 0, QString(QChar(ch)));
    d.accept();
  });
  ASSERT_TRUE(FromBoxMenu(f, box, kSplitModel));
  ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  sModel* sub = ModelNamed("Sub model");
  ASSERT_NE(sub, nullptr);
  const std::string subName = sub->name;
  ASSERT_EQ(tc_get_dgr_of_actid(m, act), -1) << "the decomposition left the model";

  // The split-off model saved under a name of its own.
  const std::string file = (TempDir() / (std::string(c.name) + "_sub.xv1")).string();
  const int context = get_context_dgrid(sub);
  ASSERT_GE(context, 0);
  ASSERT_NE(ActivateDiagram(frame_, sub, context), nullptr);
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* files = dynamic_cast<QFileDialog*>(&q);
    if (!files) return q.reject();
    files->selectFile(QString::fromStdString(file));
    q.accept();
  });
  frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdFileSaveAs), 0);
  QApplication::processEvents();
  ASSERT_TRUE(std::filesystem::exists(file)) << "the split-off model saved";
  if (reopened) {
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdFileClose), 0);
    QApplication::processEvents();
    ASSERT_EQ(ModelNamed(subName), nullptr) << "File > Close closed the split-off model";
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + file));
    QApplication::processEvents();
    sub = ModelNamed(subName);
    ASSERT_NE(sub, nullptr) << "the split-off model opened from its file";
  }
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;

  // Merge Model from the box's menu in the source, the question taken.
  f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  const int back = BoxNamed(m, page, c.box);
  ASSERT_GE(back, 0);
  int confirmed = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++confirmed;
    d.accept();
  });
  ASSERT_TRUE(FromBoxMenu(f, back, kMergeModel)) << "Merge Model on the box's menu";
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  std::string said;
  for (const auto& call : (*boxes_)->Calls()) said += call.text + " | ";
  EXPECT_EQ(said, "") << "the merge said nothing";
  EXPECT_EQ(confirmed, 1) << "the merge asked once";
  const int moved = page->dabs[BoxNamed(m, page, c.box)].actid;
  EXPECT_GE(tc_get_dgr_of_actid(m, moved), 0) << "the decomposition is back";
  std::vector<std::string> after;
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].kind == kDiagDecomposition &&
        m->dgrs[d].actid == moved)
      after.push_back(m->dgrs[d].title ? m->dgrs[d].title : "");
  EXPECT_EQ(after, pages) << "the box's pages are back by name";
  // The merge leaves every arrow end as it was before the split: the same
  // boxes, sides and marks on the page and on the box's own page, the call
  // arrow gone again.
  EXPECT_EQ(Ends(m, page), endsBefore) << "the page's arrow ends";
  EXPECT_EQ(Ends(m, m->dgrs[tc_get_dgr_of_actid(m, moved)].page), childBefore)
      << "the box's own page's arrow ends";
  frame_->GetWidget()->grab().save(
      QString::fromStdString(ShotPath(std::string(c.name) + "_merged.png")));

  // Closed as the window manager closes the frame, every save question No.
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
  frame_->GetWidget()->close();
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "the frame closed";
  EXPECT_EQ(gp_modelhead, nullptr) << "every model closed";
}

INSTANTIATE_TEST_SUITE_P(
    SplitOffModel, ProgramMergeBackCases,
    ::testing::Values(MergeBackCase{"StillOpen", "Take order", false, false},
                      MergeBackCase{"OpenedFromItsFile", "Take order", false, true},
                      MergeBackCase{"FlowStillOpen", "Receive order", true, false},
                      MergeBackCase{"FlowOpenedFromItsFile", "Receive order", true, true},
                      MergeBackCase{"DataFlowStillOpen", "Pick goods", true, false},
                      MergeBackCase{"DataFlowOpenedFromItsFile", "Pick goods", true, true}),
    [](const ::testing::TestParamInfo<MergeBackCase>& info) {
      return std::string(info.param.name);
    });

// Split Model on "Pick goods" of the rich sample, whose data flow page
// shows externals and data stores with their prefixes: the split-off
// model's page draws each of them with the number the source drew, "E3"
// and not "3".
TEST_F(ProgramSplitMergeTest, TheSplitOffDataFlowPageDrawsTheNumbersTheSourceDrew) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("numbers.xv1", true);
  ASSERT_NE(m, nullptr);
  int a0 = -1;
  for (int d = 0; d < m->dgrslots && a0 < 0; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethIdef0 && m->dgrs[d].page &&
        BoxNamed(m, m->dgrs[d].page, "Pick goods") >= 0)
      a0 = d;
  ASSERT_GE(a0, 0);
  const int act = m->dgrs[a0].page->dabs[BoxNamed(m, m->dgrs[a0].page, "Pick goods")].actid;
  // The numbers drawn on the model's data flow pages, by the object's name.
  const auto drawn = [](sModel* model) {
    std::map<std::string, std::string> out;
    for (int d = 0; d < model->dgrslots; ++d) {
      const sDiagr& dg = model->dgrs[d];
      if (!DiagSlotInUse(dg) || dg.meth != kMethDfd || dg.page == nullptr) continue;
      for (int b = 0; b < dg.page->dabslots; ++b) {
        if (!dg.page->dabs[b].inuse) continue;
        const int a = dg.page->dabs[b].actid;
        if (a < 0 || a >= model->actslots) continue;
        namespace parts = pm::drawing::boxparts;
        const int shown = parts::TextActivity(model, a);
        if (model->acts[a].boxtype == 4 && (model->showactnums & parts::kShowDataStoreNums))
          out[ActName(model, shown)] = parts::DataStoreNumber(model, a);
        else if (model->acts[a].boxtype == 5 && (model->showactnums & parts::kShowExternalNums))
          out[ActName(model, shown)] = parts::ExternalNumber(model, shown);
      }
    }
    return out;
  };
  const auto before = drawn(m);
  ASSERT_FALSE(before.empty()) << "the source's data flow page shows numbered objects";
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const auto& drawn) {
    return drawn.second.rfind("E", 0) == 0;
  })) << "the source draws an external with its prefix";

  CChildFrame* f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(IDC_SPLIT_NAME);
    auto* edit = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    if (edit == nullptr) return d.reject();
    if (edit->text().isEmpty())
      for (const char ch : std::string("Picking")) PressKey(edit, 0, QString(QChar(ch)));
    d.accept();
  });
  ASSERT_TRUE(FromBoxMenu(f, BoxNamed(m, m->dgrs[a0].page, "Pick goods"), kSplitModel));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  ASSERT_EQ(tc_get_dgr_of_actid(m, act), -1) << "the decomposition left the source";
  sModel* sub = ModelNamed("Picking");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(drawn(sub), before) << "each object drawn with the source's number";
  for (int d = 0; d < sub->dgrslots; ++d)
    if (DiagSlotInUse(sub->dgrs[d]) && sub->dgrs[d].meth == kMethDfd &&
        sub->dgrs[d].kind == kDiagDecomposition) {
      CChildFrame* shown = ActivateDiagram(frame_, sub, d);
      ASSERT_NE(shown, nullptr);
      frame_->GetWidget()->resize(1400, 1000);
      if (QMdiSubWindow* window = frame_->MdiArea()->currentSubWindow()) window->showMaximized();
      QApplication::processEvents();
      frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("split_off_dfd.png")));
      break;
    }
}

// A model made in the program and never read from a file: a new model
// (File > New's way), its box decomposed into three boxes, an arrow drawn
// with the arrow tool from the top border into the second box's top that
// branches into the third's, and one drawn down from the second box's
// bottom; that box split off by its menu, the new model's trees showing its
// page, and the frame closed as the window manager closes it with both save
// questions No.
TEST_F(ProgramSplitMergeTest, AHandMadeModelSplitsAndClosesCleanly) {
  ASSERT_TRUE(started_);
  g_extype = 0;
  frame_->CreateNewModel("Hand made");
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  const int context = get_context_dgrid(m);
  ASSERT_GE(context, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, context);
  ASSERT_NE(f, nullptr);
  int top = -1;
  for (int b = 0; b < m->dgrs[context].page->dabslots && top < 0; ++b)
    if (m->dgrs[context].page->dabs[b].inuse) top = b;
  ASSERT_GE(top, 0);
  const int topAct = m->dgrs[context].page->dabs[top].actid;
  // The decomposition of three boxes, made as the new-diagram dialog makes
  // it (in memory, never read from a file).
  g_parentid = topAct;
  g_parentdiagid = context;
  g_extype = 0;
  _sCww* const was = gp_cww;
  gp_cww = nullptr;
  const int a0 = new_base_diag(m, kDiagDecomposition, 0, kMethIdef0);
  gp_cww = g_cww = was;
  ASSERT_GE(a0, 0);
  {
    sPage* p = m->dgrs[a0].page;
    farzfree(p->dabs);
    p->dabs = static_cast<sDab*>(farzcalloc(3, sizeof(sDab)));
    p->dabslots = p->ndabs = 3;
    for (int b = 0; b < 3; ++b) {
      const int a = new_activ(m);
      m->acts[a].orig = topAct;
      m->acts[a].num = b == 0 ? -1 : p->dabs[b - 1].actid;
      p->dabs[b].inuse = 1;
      p->dabs[b].actid = a;
      p->dabs[b].boxnum = b;
      p->dabs[b].rect[0] = 150 + 250 * b;
      p->dabs[b].rect[1] = 200 + 120 * b;
      p->dabs[b].rect[2] = 300 + 250 * b;
      p->dabs[b].rect[3] = 280 + 120 * b;
    }
  }
  renum_dgrs(m);
  pm::diagramwin::RefillModelItems(m);
  ASSERT_GE(a0, 0) << "decomposed";
  f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[a0].page;
  std::vector<int> boxes;
  for (int b = 0; b < page->dabslots; ++b)
    if (page->dabs[b].inuse) boxes.push_back(b);
  ASSERT_GE(boxes.size(), 3u);
  const char* names[3] = {"Plan work", "Do work", "Check work"};
  for (std::size_t i = 0; i < 3; ++i)
    pm::shell::set_activity_name(page->dabs[boxes[i]].actid, pm::procdata::DupText(names[i]));
  const int doWork = boxes[1], check = boxes[2];
  QWidget* view = f->GetView()->GetWidget();
  const auto arrow = [&](int x0, int y0, int x1, int y1, const char* name) {
    std::vector<bool> had(static_cast<std::size_t>(page->netslots));
    for (int i = 0; i < page->netslots; ++i) had[static_cast<std::size_t>(i)] = page->nets[i].inuse;
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdArrowTool), 0);
    QApplication::processEvents();
    LeftClickAt(view, At(f, x0, y0));
    LeftClickAt(view, At(f, x1, y1));
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdPointerTool), 0);
    QApplication::processEvents();
    // The new net of the page gets the name, as its label edit gives it.
    int net = -1;
    for (int i = 0; i < page->netslots; ++i)
      if (page->nets[i].inuse &&
          (i >= static_cast<int>(had.size()) || !had[static_cast<std::size_t>(i)]))
        net = i;
    if (name && net >= 0) {
      const int icom = new_icom(m);
      m->icoms[icom].name = pm::procdata::DupText(name);
      page->nets[net].icom = icom;
    }
    return net >= 0;
  };
  const int* d = page->dabs[doWork].rect;
  const int* c = page->dabs[check].rect;
  const int rulesX = (d[0] + d[2]) / 2 / 5 * 5 - 20;
  EXPECT_TRUE(arrow(rulesX, 25, rulesX, d[1], "Rules"));
  // The branch: from the middle of Rules into the top of Check work.
  arrow(rulesX, (25 + d[1]) / 2 / 5 * 5, (c[0] + c[2]) / 2 / 5 * 5, c[1], "Check rules");
  const int supplierX = (d[0] + d[2]) / 2 / 5 * 5 + 20;
  EXPECT_TRUE(arrow(supplierX, d[3], supplierX, page->ycells * 5 - 10, "Supplier"));
  f->GetWidget()->grab().save(QString::fromStdString(ShotPath("hand_made_a0.png")));

  pm::platform::ui::SetDialogDriver([](QDialog& q) {
    CWnd* item = CWnd::FromOwnWidget(&q)->GetDlgItem(IDC_SPLIT_NAME);
    auto* edit = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    if (edit && edit->text().isEmpty())
      for (const char ch : std::string("Supplier")) PressKey(edit, 0, QString(QChar(ch)));
    q.accept();
  });
  ASSERT_TRUE(FromBoxMenu(f, doWork, kSplitModel)) << "Split Model on the box's menu";
  pm::platform::ui::SetDialogDriver([](QDialog& q) { q.reject(); });
  ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  sModel* sub = ModelNamed("Supplier");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(ArrowsBelow(m, page, doWork), std::vector<std::string>{"Supplier"})
      << "the drawn arrow is the call arrow; none was drawn beside it";
  for (const std::string& text : DiagramItems(sub)) {
    EXPECT_EQ(text.find("Untitled"), std::string::npos) << text;
    EXPECT_NE(text, "(none)");
  }
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("hand_made_split.png")));
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
  frame_->GetWidget()->close();
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "the frame closed";
  EXPECT_EQ(gp_modelhead, nullptr) << "every model closed";
}

// The user's whole way to a split on a model made by hand: File > New by
// keys with the model's name typed in the start-up dialog, the new-model
// properties taken with OK, the context box named through its menu's
// Name... dialog and decomposed by the child-diagram button into the three
// boxes the box count dialog offers, each named so; the arrow tool draws
// "Rules" from the top border into "Do work", its branch "Check rules" into
// "Check work" and "Supplier" from Do work's bottom to the border, each named
// through its menu; "Do work" decomposed as well, the parent page shown
// again, and Split Model... chosen from Do work's menu with the name typed
// in its dialog and OK. Then (after File > Save of the source, or Merge
// Model... from Do work's menu, when asked)
// the frame closed as the window manager closes it with every save question
// No: each model is freed once (a double free stops the binary under the
// sanitizers) and the new model's Diagrams tab lists its own pages.
class ProgramHandMadeSplit : public ProgramSplitMergeTest,
                             public ::testing::WithParamInterface<int> {
 protected:
  // Every dialog that comes up: `typed_` (when set) typed over the text of
  // its name field (the start-up and split dialogs' own, otherwise the first
  // one shown), then OK clicked; a file dialog takes `file_`.
  void DriveDialogs() {
    pm::platform::ui::SetDialogDriver([this](QDialog& d) {
      titles_.push_back(d.windowTitle().toStdString());
      if (auto* files = dynamic_cast<QFileDialog*>(&d)) {
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr) return d.reject();
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QString::fromStdString(file_));
        QTest::keyClick(name, Qt::Key_Return);
        QApplication::processEvents();
        if (d.isVisible()) d.reject();
        return;
      }
      CWnd* w = CWnd::FromOwnWidget(&d);
      QLineEdit* edit = nullptr;
      for (const int id : {IDC_STARTUP_NAME, IDC_SPLIT_NAME}) {
        CWnd* item = w != nullptr && edit == nullptr ? w->GetDlgItem(id) : nullptr;
        if (item != nullptr) edit = qobject_cast<QLineEdit*>(item->GetWidget());
      }
      if (edit == nullptr && !typed_.empty())
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
          if (edit == nullptr && e->isVisible()) edit = e;
      if (edit != nullptr && !typed_.empty()) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromStdString(typed_));
      }
      for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->isVisible() && Plain(b->text()) == "OK") {
          Click(b);
          break;
        }
      QApplication::processEvents();
      if (d.isVisible()) {
        ADD_FAILURE() << "the dialog \"" << titles_.back() << "\" stayed open";
        d.reject();
      }
    });
  }
  // The first page of the model showing the activity as its parent.
  static int PageOf(const sModel* m, int act) {
    for (int d = 0; d < m->dgrslots; ++d)
      if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].kind == kDiagDecomposition &&
          m->dgrs[d].sub == 0 && m->dgrs[d].actid == act)
        return d;
    return -1;
  }
  // A left click on the middle of the box, then the child-diagram button's
  // command; the box count dialog is taken with OK.
  void Decompose(CChildFrame* f, int box) {
    const int* r = f->GetWorkspace()->page->dabs[box].rect;
    LeftClickAt(f->GetView()->GetWidget(), At(f, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2));
    typed_.clear();
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdGoToChildDiagram), 0);
    QApplication::processEvents();
  }
  // The arrow tool: a click at each end, then the pointer tool again.
  void Draw(CChildFrame* f, int x0, int y0, int x1, int y1) {
    QWidget* view = f->GetView()->GetWidget();
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdArrowTool), 0);
    QApplication::processEvents();
    LeftClickAt(view, At(f, x0, y0));
    LeftClickAt(view, At(f, x1, y1));
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdPointerTool), 0);
    QApplication::processEvents();
  }
  ~ProgramHandMadeSplit() override {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
  std::string typed_, file_;
  std::vector<std::string> titles_;
};

TEST_P(ProgramHandMadeSplit, SplitOfAModelMadeByHandClosesWithEveryModelFreedOnce) {
  ASSERT_TRUE(started_);
  const bool save = GetParam() == 1, merge = GetParam() >= 2, reopen = GetParam() == 3;
  DriveDialogs();
  typed_ = "Work";
  ASSERT_TRUE(ChooseFromMenu("File", "New..."));
  sModel* m = ModelNamed("Work");
  ASSERT_NE(m, nullptr) << "File > New made the model";
  const int context = get_context_dgrid(m);
  ASSERT_GE(context, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, context);
  ASSERT_NE(f, nullptr);
  int top = -1;
  for (int b = 0; b < m->dgrs[context].page->dabslots && top < 0; ++b)
    if (m->dgrs[context].page->dabs[b].inuse) top = b;
  ASSERT_GE(top, 0);
  const int topAct = m->dgrs[context].page->dabs[top].actid;
  const auto name = [&](CChildFrame* in, int x, int y, pm::uiresources::CommandId command,
                        const char* text) {
    typed_ = text;
    const bool chosen = FromMenuAt(in, x, y, NumberOf(command));
    typed_.clear();
    return chosen;
  };
  {
    const int* r = m->dgrs[context].page->dabs[top].rect;
    ASSERT_TRUE(name(f, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2, pm::uiresources::kCmdActivityName,
                     "Work all"));
  }
  // The name typed is the context box's, in the diagram and in both trees.
  EXPECT_STREQ(ActName(m, topAct), "Work all");
  {
    CActivityExplorer* acts = frame_->GetDockExplorer()->GetActivityExplorer();
    const int item = acts->FindChildItem(m, topAct);
    ASSERT_GE(item, 0) << "the Activities tab lists the context box";
    EXPECT_EQ(acts->GetItemText(item), "Work all");
    const std::vector<std::string> pages = DiagramItems(m);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages.front().find("Work all"), std::string::npos) << pages.front();
  }
  ASSERT_NO_FATAL_FAILURE(Decompose(f, top));
  const int a0 = PageOf(m, topAct);
  ASSERT_GE(a0, 0) << "the child-diagram button made the A0";
  f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[a0].page;
  std::vector<int> boxes;
  for (int b = 0; b < page->dabslots; ++b)
    if (page->dabs[b].inuse) boxes.push_back(b);
  ASSERT_EQ(boxes.size(), 3u) << "the box count dialog's three boxes";
  const char* names[3] = {"Plan work", "Do work", "Check work"};
  for (std::size_t i = 0; i < 3; ++i) {
    const int* r = page->dabs[boxes[i]].rect;
    ASSERT_TRUE(
        name(f, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2, pm::uiresources::kCmdActivityName, names[i]));
    ASSERT_STREQ(ActName(m, page->dabs[boxes[i]].actid), names[i]);
  }
  const int doWork = boxes[1], check = boxes[2];
  const int doAct = page->dabs[doWork].actid;
  const int* d = page->dabs[doWork].rect;
  const int* c = page->dabs[check].rect;
  const int rulesX = (d[0] + d[2]) / 2 / 5 * 5 - 20;
  const int forkY = (25 + d[1]) / 2 / 5 * 5;
  const int checkX = (c[0] + c[2]) / 2 / 5 * 5;
  const int supplierX = (d[0] + d[2]) / 2 / 5 * 5 + 20;
  const int bottom = page->ycells * 5 - 10;
  Draw(f, rulesX, 25, rulesX, d[1]);
  Draw(f, rulesX, forkY, checkX, c[1]);
  Draw(f, supplierX, d[3], supplierX, bottom);
  ASSERT_TRUE(name(f, supplierX, (d[3] + bottom) / 2, pm::uiresources::kCmdICOMName, "Supplier"));
  ASSERT_TRUE(name(f, rulesX, (25 + forkY) / 2, pm::uiresources::kCmdICOMName, "Rules"));
  ASSERT_TRUE(name(f, checkX, (forkY + c[1]) / 2, pm::uiresources::kCmdICOMName, "Check rules"));
  ASSERT_GE(find_icom_by_name(m, "Supplier", 0), 0);
  ASSERT_NO_FATAL_FAILURE(Decompose(f, doWork));
  ASSERT_GE(PageOf(m, doAct), 0) << "Do work decomposed";
  frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdGoToParentDiagram), 0);
  QApplication::processEvents();
  f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  // The arrow drawn from Do work's bottom to the border is an output, as the
  // reports and Split Model take it: its menu offers no call arrow's
  // commands.
  const auto offers = [](const std::vector<UINT>& ids, UINT id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  {
    const std::vector<UINT> ids = MenuAt(f, supplierX, (d[3] + bottom) / 2);
    EXPECT_TRUE(offers(ids, NumberOf(pm::uiresources::kCmdICOMName))) << "the arrow's menu";
    EXPECT_FALSE(offers(ids, kSplitModel));
    EXPECT_FALSE(offers(ids, kMergeModel));
  }

  typed_ = "Supplier";
  ASSERT_TRUE(FromBoxMenu(f, BoxNamed(m, page, "Do work"), kSplitModel));
  typed_.clear();
  ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  sModel* sub = ModelNamed("Supplier");
  ASSERT_NE(sub, nullptr) << "the split made the model";
  EXPECT_EQ(PageOf(m, doAct), -1) << "Do work's page left the model";
  const std::vector<std::string> items = DiagramItems(sub);
  EXPECT_GE(items.size(), 2u) << "the context and Do work's page";
  for (const std::string& text : items) {
    EXPECT_EQ(text.find("Untitled"), std::string::npos) << text;
    EXPECT_NE(text, "(none)");
  }
  frame_->GetWidget()->grab().save(
      QString::fromStdString(ShotPath("hand_split_" + std::to_string(GetParam()) + ".png")));
  {
    // The arrow drawn from Do work's bottom is its call arrow now, the only
    // arrow below the box (the split drew none beside it): its menu offers
    // Merge Model.
    f = ActivateDiagram(frame_, m, a0);
    ASSERT_NE(f, nullptr);
    const int box = BoxNamed(m, page, "Do work");
    ASSERT_GE(box, 0);
    EXPECT_EQ(ArrowsBelow(m, page, box), std::vector<std::string>{"Supplier"});
    const int* r = page->dabs[box].rect;
    int call = -1;
    for (int i = 0; i < page->nvsegs; ++i)
      if (page->vsegs[i].live && page->vsegs[i].src_actid == page->dabs[box].actid &&
          page->vsegs[i].y1 == r[3] && is_box_call_arrow(m, page, i))
        call = i;
    ASSERT_GE(call, 0) << "the call arrow";
    EXPECT_EQ(page->vsegs[call].x, supplierX) << "the drawn arrow";
    const sVseg& v = page->vsegs[call];
    const std::vector<UINT> ids = MenuAt(f, v.x, (v.y1 + v.y2) / 2);
    EXPECT_TRUE(offers(ids, kMergeModel)) << "the call arrow's menu";
  }
  if (reopen) {
    // The split-off model saved by its own File > Save As, closed by File >
    // Close and opened again from its file.
    const int context = get_context_dgrid(sub);
    ASSERT_GE(context, 0);
    ASSERT_NE(ActivateDiagram(frame_, sub, context), nullptr);
    file_ = (TempDir() / "hand_split_off.xv1").string();
    ASSERT_TRUE(ChooseFromMenu("File", "Save As..."));
    ASSERT_TRUE(std::filesystem::exists(file_)) << "the split-off model saved";
    ASSERT_TRUE(ChooseFromMenu("File", "Close"));
    ASSERT_EQ(ModelNamed("Supplier"), nullptr) << "File > Close closed it";
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + file_));
    QApplication::processEvents();
    ASSERT_NE(ModelNamed("Supplier"), nullptr) << "opened from its file";
    ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  }
  if (merge) {
    // Merge Model... from the same box's menu, its question taken with OK.
    f = ActivateDiagram(frame_, m, a0);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(FromBoxMenu(f, BoxNamed(m, page, "Do work"), kMergeModel));
    ASSERT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
    const int back = BoxNamed(m, page, "Do work");
    ASSERT_GE(back, 0);
    EXPECT_GE(PageOf(m, page->dabs[back].actid), 0) << "Do work's page is back";
  }
  if (save) {
    f = ActivateDiagram(frame_, m, a0);
    ASSERT_NE(f, nullptr);
    file_ = (TempDir() / "hand_split.xv1").string();
    ASSERT_TRUE(ChooseFromMenu("File", "Save"));
    ASSERT_TRUE(std::filesystem::exists(file_)) << "saved";
  }
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
  frame_->GetWidget()->close();
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "the frame closed";
  EXPECT_EQ(gp_modelhead, nullptr) << "every model closed";
}

// 0 closed unsaved, 1 after a save of the source, 2 after a merge back, 3
// after a merge back of the split-off model opened again from its file.
std::string ClosingName(const ::testing::TestParamInfo<int>& info) {
  return info.param == 0   ? "Unsaved"
         : info.param == 1 ? "AfterSave"
         : info.param == 2 ? "AfterMergeBack"
                           : "AfterMergeBackFromTheFile";
}
INSTANTIATE_TEST_SUITE_P(ThenClosed, ProgramHandMadeSplit, ::testing::Values(0, 1, 2, 3),
                         ClosingName);

// A box with a decomposition cut by Edit > Cut / Delete in one model and
// pasted by the box tool onto a page of another model has moved: the source
// holds no cut page any more, so Split Model on another of its boxes goes
// ahead instead of asking for the cut to be pasted first; the close frees
// both models once.
TEST_F(ProgramSplitMergeTest, ACutPastedIntoAnotherModelIsNoLongerHeldAndTheSourceSplits) {
  ASSERT_TRUE(started_);
  const auto firstA0 = [](const sModel* m) {
    for (int d = 0; d < m->dgrslots; ++d)
      if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethIdef0 &&
          m->dgrs[d].kind == kDiagDecomposition && m->dgrs[d].sub == 0)
        return d;
    return -1;
  };
  const auto cutPages = [](const sModel* m) {
    int n = 0;
    for (int d = 0; d < m->dgrslots; ++d)
      n += DiagSlotInUse(m->dgrs[d]) && (m->dgrs[d].kind == -5 || m->dgrs[d].kind == -6);
    return n;
  };
  // The target's file is written first: writing a sample leaves the
  // program's current model pointers at the written one.
  const std::string path = (TempDir() / "CutTarget.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  sModel* source = OpenSampleFile("CutSource.xv1", false);
  ASSERT_NE(source, nullptr);
  const int sa0 = firstA0(source);
  ASSERT_GE(sa0, 0);
  CChildFrame* f = ActivateDiagram(frame_, source, sa0);
  ASSERT_NE(f, nullptr);
  sPage* page = source->dgrs[sa0].page;
  int cut = -1, other = -1;
  for (int b = 0; b < page->ndabs; ++b) {
    const int act = page->dabs[b].actid;
    if (cut < 0 && tc_get_dgr_of_actid(source, act) >= 0)
      cut = b;
    else if (other < 0)
      other = b;
  }
  ASSERT_GE(cut, 0) << "a decomposed box";
  ASSERT_GE(other, 0);
  const std::string otherName = ActName(source, page->dabs[other].actid);
  const std::string cutName = ActName(source, page->dabs[cut].actid);
  const int* r = page->dabs[cut].rect;
  LeftClickAt(f->GetView()->GetWidget(), At(f, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2));
  for (int i = 0; i < 6; ++i) (*boxes_)->Answer(IDYES);
  frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdEditCutDelete), 0);
  QApplication::processEvents();
  (*boxes_)->DropPending();
  ASSERT_GT(cutPages(source), 0) << "the decomposition is held as cut";
  ASSERT_LT(BoxNamed(source, page, cutName), 0) << "the box left its page";

  // The other model, open beside it; the box tool clicked on an empty spot of
  // its A0 page, the Confirm Cut & Paste dialog taken with OK.
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* target = gp_cm;
  ASSERT_NE(target, source);
  const int ta0 = firstA0(target);
  ASSERT_GE(ta0, 0);
  CChildFrame* t = ActivateDiagram(frame_, target, ta0);
  ASSERT_NE(t, nullptr);
  sPage* tp = target->dgrs[ta0].page;
  const int boxesBefore = tp->ndabs;
  int confirmed = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++confirmed;
    d.accept();
  });
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
  frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdActivityBoxTool), 0);
  QApplication::processEvents();
  LeftClickAt(t->GetView()->GetWidget(), At(t, tp->xcells * 5 - 120, tp->ycells * 5 - 80));
  QApplication::processEvents();
  (*boxes_)->DropPending();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_EQ(confirmed, 1) << "the paste was confirmed";
  tp = target->dgrs[ta0].page;
  ASSERT_EQ(tp->ndabs, boxesBefore + 1) << "the pasted box";
  const int pasted = BoxNamed(target, tp, cutName);
  ASSERT_GE(pasted, 0) << cutName;
  EXPECT_GE(tc_get_dgr_of_actid(target, tp->dabs[pasted].actid), 0) << "its decomposition came";
  EXPECT_EQ(cutPages(source), 0) << "the source holds the cut no more";

  // Split Model on another box of the source is not refused for a cut.
  f = ActivateDiagram(frame_, source, sa0);
  ASSERT_NE(f, nullptr);
  const std::size_t calls = (*boxes_)->Calls().size();
  pm::platform::ui::SetDialogDriver([](QDialog& q) {
    CWnd* item = CWnd::FromOwnWidget(&q)->GetDlgItem(IDC_SPLIT_NAME);
    auto* edit = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    if (edit == nullptr) return q.reject();
    edit->setFocus();
    if (edit->text().isEmpty())
      for (const char ch : std::string("After paste")) PressKey(edit, 0, QString(QChar(ch)));
    q.accept();
  });
  const int again = BoxNamed(source, source->dgrs[sa0].page, otherName);
  ASSERT_GE(again, 0);
  ASSERT_TRUE(FromBoxMenu(f, again, kSplitModel)) << "Split Model on the box's menu";
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  for (std::size_t i = calls; i < (*boxes_)->Calls().size(); ++i)
    EXPECT_EQ((*boxes_)->Calls()[i].text.find("cut diagram"), std::string::npos)
        << (*boxes_)->Calls()[i].text;
  EXPECT_NE(ModelNamed("After paste"), nullptr) << "the split made its model";

  for (int i = 0; i < 12; ++i) (*boxes_)->Answer(IDNO);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "the frame closed";
  EXPECT_EQ(gp_modelhead, nullptr) << "every model closed";
}

INSTANTIATE_TEST_SUITE_P(
    EachBox, ProgramSplitMergeCases,
    ::testing::Values(SplitCase{"Decomposed", "Take order", true, 0, nullptr},
                      SplitCase{"Undecomposed", "Ship goods", false, 0, nullptr},
                      SplitCase{"Flow", "Receive order", true, 1, nullptr},
                      SplitCase{"DataFlow", "Pick goods", true, 1, nullptr},
                      SplitCase{"DrawnDown", "Ship goods", false, 0, "Supplier"},
                      SplitCase{"BranchInto", "Ship goods", false, 2, "Supplier"},
                      SplitCase{"DrawnDownDecomposed", "Take order", true, 0, "Supplier"}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pm::test
