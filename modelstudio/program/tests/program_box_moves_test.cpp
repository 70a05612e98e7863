// Boxes moved onto arrows in the program's diagram window as the user moves
// them: on the IDEF0, IDEF3 and data flow pages of the rich sample, a box
// dragged, one resized by a handle, one drawn with the box tool and a
// selection of two dragged, each onto a border arrow and onto an arrow
// between two boxes. Afterwards no arrow runs through a box, neither in the
// window nor in the file saved by File > Save As and read back; the arrows
// still join their ends; the moved box's own border arrows cross no box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/dock_explorer.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

enum class Action { kDrag, kResize, kDraw, kSelection };
enum class Target { kBorder, kBetween };

struct Case {
  const char* name;
  BYTE meth;
  Action action;
  Target target;
};

// What each page of the sample gives a case: the box that is moved (and
// drawn beside), the border arrow's box (the arrow comes in at its top),
// the two ends of the arrow between boxes, the box tool.
struct PageParts {
  const char* mover;
  const char* borderInto;
  const char* from;
  const char* to;
  UINT boxTool;
};
PageParts PartsOf(BYTE meth) {
  if (meth == kMethIdef3)
    return {"Reject order", "Confirm order", "Pass or fail", "Confirm order", 25921};
  if (meth == kMethDfd) return {"Warehouse", "Reserve stock", "Find stock", "Reserve stock", 25915};
  return {"Ship goods", "Pick goods", "Receive order", "Pick goods", 25901};
}

struct Rc {
  int l = 0, t = 0, r = 0, b = 0;
  int cx() const { return (l + r) / 2; }
  int cy() const { return (t + b) / 2; }
  int w() const { return r - l; }
  int h() const { return b - t; }
  Rc Moved(int dx, int dy) const { return {l + dx, t + dy, r + dx, b + dy}; }
  bool Meets(const Rc& o, int margin) const {
    return l - margin < o.r && o.l < r + margin && t - margin < o.b && o.t < b + margin;
  }
};
Rc RectOf(const sDab& d) { return {d.rect[0], d.rect[1], d.rect[2], d.rect[3]}; }

int Snap(int v) { return v / 5 * 5; }

const char* ActName(const sModel* m, int act) {
  return act >= 0 && act < m->actslots && m->acts[act].name ? m->acts[act].name : "";
}

int BoxNamed(const sModel* m, const sPage* p, const std::string& name) {
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse && name == ActName(m, p->dabs[b].actid)) return b;
  return -1;
}
int BoxOfAct(const sPage* p, int act) {
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse && p->dabs[b].actid == act) return b;
  return -1;
}

// A segment seen the same way in either table.
struct Seg {
  bool h;
  int fixed, a, b;
  int o1, o2, a1, a2;
  BYTE labd;
  int lnk;
};
std::vector<Seg> Segs(const sPage* p) {
  std::vector<Seg> out;
  for (int i = 0; i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.live)
      out.push_back(
          {true, s.y, s.x1, s.x2, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd, s.lnk});
  }
  for (int i = 0; i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.live)
      out.push_back({false, s.x, s.y1, s.y2, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid,
                     s.labd, s.lnk});
  }
  return out;
}
bool AtBox(int conn, int act, int want) { return conn > 0 && act >= 0 && act == want; }

// Every segment that runs through the inside of a box, named.
std::string Crossings(const sModel* m, const sPage* p) {
  std::string out;
  for (const Seg& s : Segs(p)) {
    const int lo = std::min(s.a, s.b), hi = std::max(s.a, s.b);
    for (int k = 0; k < p->dabslots; ++k) {
      if (!p->dabs[k].inuse) continue;
      const Rc r = RectOf(p->dabs[k]);
      const bool through = s.h ? (r.t < s.fixed && s.fixed < r.b && lo < r.r && r.l < hi)
                               : (r.l < s.fixed && s.fixed < r.r && lo < r.b && r.t < hi);
      if (through)
        out += "link " + std::to_string(s.lnk) + (s.h ? " row " : " column ") +
               std::to_string(s.fixed) + " " + std::to_string(lo) + ".." + std::to_string(hi) +
               " through \"" + ActName(m, p->dabs[k].actid) + "\"; ";
    }
  }
  return out;
}

// Every end attached to a box that is not on that box's outline, named.
std::string EndsOffTheirBoxes(const sModel* m, const sPage* p) {
  std::string out;
  for (const Seg& s : Segs(p))
    for (const bool sink : {false, true}) {
      const int conn = sink ? s.o2 : s.o1, act = sink ? s.a2 : s.a1;
      if (conn <= 0 || act < 0) continue;
      const int b = BoxOfAct(p, act);
      if (b < 0) continue;
      const Rc r = RectOf(p->dabs[b]);
      const int along = sink ? s.b : s.a;
      const int x = s.h ? along : s.fixed, y = s.h ? s.fixed : along;
      const bool on = (r.l <= x && x <= r.r && (y == r.t || y == r.b)) ||
                      (r.t <= y && y <= r.b && (x == r.l || x == r.r));
      if (!on)
        out += "link " + std::to_string(s.lnk) + (sink ? " sink " : " source ") + "at " +
               std::to_string(x) + "," + std::to_string(y) + " off \"" + ActName(m, act) + "\"; ";
    }
  return out;
}

// The link that ends at the activity `to` and starts at `from` (-1: at the
// border), -1 when none does.
// The net of a link, -1 for none.
int NetOfLink(const sPage* p, int link) {
  return p->links && link >= 0 && link < p->linkslots ? p->links[link].net : -1;
}

// The squiggle of the net drawn (its name tied to the arrow) from the
// label's lower left corner to the middle of the segment.
void TieNameTo(sPage* p, const Seg& s) {
  const int net = NetOfLink(p, s.lnk);
  if (net < 0 || net >= p->netslots) return;
  sNet& n = p->nets[net];
  n.netflags |= 0x01;
  const int mid = (s.a + s.b) / 2;
  n.zag_ax = s.h ? mid : s.fixed;
  n.zag_ay = s.h ? s.fixed : mid;
  n.zag_tx = n.lab_rect[0];
  n.zag_ty = n.lab_rect[3];
}

// The squiggles whose arrow end lies on none of their net's segments.
std::string SquigglesOffTheirArrows(const sPage* p) {
  std::string out;
  for (int net = 0; p->nets && net < p->netslots; ++net) {
    const sNet& n = p->nets[net];
    if (!n.inuse || !(n.netflags & 0x01)) continue;
    bool on = false;
    for (const Seg& s : Segs(p)) {
      if (NetOfLink(p, s.lnk) != net) continue;
      const int lo = std::min(s.a, s.b), hi = std::max(s.a, s.b);
      on = on || (s.h ? n.zag_ay == s.fixed && lo <= n.zag_ax && n.zag_ax <= hi
                      : n.zag_ax == s.fixed && lo <= n.zag_ay && n.zag_ay <= hi);
    }
    if (!on)
      out += "net " + std::to_string(net) + " tied at " + std::to_string(n.zag_ax) + "," +
             std::to_string(n.zag_ay) + "; ";
  }
  return out;
}

// The squiggles (a label's leader line, drawn from the label's end to its
// arrow) that run through the inside of a box, named.
std::string LeadersThroughBoxes(const sModel* m, const sPage* p) {
  std::string out;
  for (int net = 0; p->nets && net < p->netslots; ++net) {
    const sNet& n = p->nets[net];
    if (!n.inuse || !(n.netflags & 0x01)) continue;
    const double x0 = n.zag_tx, y0 = n.zag_ty, dx = n.zag_ax - x0, dy = n.zag_ay - y0;
    for (int k = 0; k < p->dabslots; ++k) {
      if (!p->dabs[k].inuse) continue;
      const Rc r = RectOf(p->dabs[k]);
      // The part of the line inside the box's inside (its outline left
      // out), clipped side by side.
      double lo = 0, hi = 1;
      const auto clip = [&](double q, double d) {
        if (d == 0) return q > 0;
        const double t = q / d;
        if (d < 0)
          lo = std::max(lo, t);
        else
          hi = std::min(hi, t);
        return lo < hi;
      };
      if (clip(x0 - (r.l + 1), -dx) && clip((r.r - 1) - x0, dx) && clip(y0 - (r.t + 1), -dy) &&
          clip((r.b - 1) - y0, dy) && lo < hi)
        out += "net " + std::to_string(net) + " from " + std::to_string(n.zag_tx) + "," +
               std::to_string(n.zag_ty) + " to " + std::to_string(n.zag_ax) + "," +
               std::to_string(n.zag_ay) + " through \"" + ActName(m, p->dabs[k].actid) + "\"; ";
    }
  }
  return out;
}

int LinkBetween(const sPage* p, int from, int to) {
  const std::vector<Seg> segs = Segs(p);
  for (const Seg& s : segs) {
    if (!AtBox(s.o2, s.a2, to)) continue;
    for (const Seg& t : segs) {
      if (t.lnk != s.lnk || t.o1 == 0) continue;
      if (from == -1 ? (t.labd & 0x20) != 0 : AtBox(t.o1, t.a1, from)) return s.lnk;
    }
  }
  return -1;
}

// The segments of the page, for a failure's message.
std::string Dump(const sPage* p) {
  std::string out;
  for (const Seg& s : Segs(p))
    out += std::to_string(s.lnk) + (s.h ? " H" : " V") + std::to_string(s.fixed) + " " +
           std::to_string(s.a) + ".." + std::to_string(s.b) + " o" + std::to_string(s.o1) + "/" +
           std::to_string(s.o2) + " a" + std::to_string(s.a1) + "/" + std::to_string(s.a2) + " f" +
           std::to_string(s.labd) + "; ";
  return out;
}

// The segment of the link that the box goes onto: the longest on whose
// middle the box lands clear of every other box (else the longest).
Seg DropSegment(const sPage* p, int link, int act) {
  const Rc box = RectOf(p->dabs[BoxOfAct(p, act)]);
  std::vector<Seg> segs;
  for (const Seg& s : Segs(p))
    if (s.lnk == link) segs.push_back(s);
  std::stable_sort(segs.begin(), segs.end(), [](const Seg& a, const Seg& b) {
    return std::abs(a.b - a.a) > std::abs(b.b - b.a);
  });
  for (const Seg& s : segs) {
    const int mid = Snap((s.a + s.b) / 2);
    const int x = s.h ? mid : s.fixed, y = s.h ? s.fixed : mid;
    const Rc at = box.Moved(Snap(x - box.cx()), Snap(y - box.cy()));
    bool clear = true;
    for (int k = 0; k < p->dabslots && clear; ++k)
      if (p->dabs[k].inuse && p->dabs[k].actid != act && RectOf(p->dabs[k]).Meets(at, 15))
        clear = false;
    if (clear) return s;
  }
  return segs.empty() ? Seg{} : segs.front();
}

// The links of the activity that have an end on the border.
std::vector<int> BorderLinksOf(const sPage* p, int act) {
  std::vector<int> at, out;
  const std::vector<Seg> segs = Segs(p);
  for (const Seg& s : segs)
    if (AtBox(s.o1, s.a1, act) || AtBox(s.o2, s.a2, act)) at.push_back(s.lnk);
  for (const Seg& s : segs)
    if ((s.labd & 0x60) != 0 && std::find(at.begin(), at.end(), s.lnk) != at.end() &&
        std::find(out.begin(), out.end(), s.lnk) == out.end())
      out.push_back(s.lnk);
  return out;
}

// A straight arrow from the top border into the top of the box, as the
// arrow tool leaves one: an open source on the border, the sink at the
// box's top side.
void ArrowFromTheTopInto(sModel* m, int d, int box, const char* name) {
  sPage* p = m->dgrs[d].page;
  const int icom = new_icom(m);
  m->icoms[icom].name = pm::procdata::DupText(name);
  const int link = new_link(&m->dgrs[d], -1);
  p = m->dgrs[d].page;
  p->nets[p->links[link].net].icom = icom;
  const Rc r = RectOf(p->dabs[box]);
  sVseg s{};
  s.x = Snap(r.cx());
  s.y1 = 20;
  s.y2 = r.t;
  s.lnk = link;
  s.src_conn = 5000;
  s.src_actid = -1;
  s.snk_conn = 4;
  s.snk_actid = p->dabs[box].actid;
  s.labd = 0x20;
  s.live = 1;
  add_vseg(&m->dgrs[d], &s);
  sort_vsegs(&m->dgrs[d]);
  dirty_dgr_graphic(m, d);
}

// The place of a box of that size beside the segment (across it, 30 clear
// of it) and clear of every other box and of the page's edges; with a
// second rectangle `also` moved the same way, both clear. False when none
// of the two sides fits.
bool BesideSegment(const sPage* p, const Seg& s, const Rc& box, int skip, int* dx, int* dy) {
  const int mid = Snap((s.a + s.b) / 2);
  const int width = p->xcells * 5, height = p->ycells * 5;
  for (const int side : {1, -1}) {
    Rc at = box;
    if (s.h) {
      const int cy = s.fixed + side * (box.h() / 2 + 30);
      at = box.Moved(Snap(mid - box.cx()), Snap(cy - box.cy()));
    } else {
      const int cx = s.fixed + side * (box.w() / 2 + 30);
      at = box.Moved(Snap(cx - box.cx()), Snap(mid - box.cy()));
    }
    if (at.l < 40 || at.t < 40 || at.r > width - 60 || at.b > height - 60) continue;
    bool clear = true;
    for (int k = 0; k < p->dabslots && clear; ++k)
      if (p->dabs[k].inuse && k != skip && RectOf(p->dabs[k]).Meets(at, 10)) clear = false;
    if (!clear) continue;
    *dx = at.l - box.l, *dy = at.t - box.t;
    return true;
  }
  return false;
}

std::string ShotDir() {
  const char* dir = std::getenv("PM_GRAB_DIR");
  return dir != nullptr ? std::string(dir) : TempDir().string();
}

class ProgramBoxMovesTest : public UserProgramTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The view's point of a point of the diagram, through the window's own
  // mapping (which holds the screen's resolution as well as the zoom).
  QPoint At(int x, int y) const {
    DisplayAt at(f_->DiagramHwnd());
    POINT p{x, y};
    if (at.GetDC() == nullptr || at.SetCww(f_->GetWorkspace()) != 0) return ViewPoint(f_, x, y);
    at.LPtoDP(&p, 1);
    return QPoint(p.x, p.y);
  }
  QWidget* View() const { return f_->GetView()->GetWidget(); }
  sPage* Page() const { return m_->dgrs[d_].page; }

  // A press, moves and a release. The drag of a selection tracks the
  // pointer in a loop of its own that the press starts: the moves and the
  // release come from a timer that runs inside it.
  // With `steps` 1 and no twitch the pointer goes the whole way in one
  // move, as a quick flick or a slow display delivers it.
  void Drag(int x0, int y0, int x1, int y1, Qt::KeyboardModifiers keys = Qt::NoModifier,
            int steps = 5, bool twitch = true) {
    const QPoint from = At(x0, y0), to = At(x1, y1);
    bool done = false;
    QTimer::singleShot(0, View(), [&, from, to, keys, steps, twitch] {
      pressed_ = g_substate;
      // The hand's first twitch, a few pixels toward the goal.
      const QPoint d = to - from;
      if (twitch)
        MouseAt(View(), QEvent::MouseMove,
                from + QPoint(d.x() > 0   ? 6
                              : d.x() < 0 ? -6
                                          : 0,
                              d.y() > 0   ? 6
                              : d.y() < 0 ? -6
                                          : 0),
                keys);
      for (int step = 1; step <= steps; ++step)
        MouseAt(View(), QEvent::MouseMove, from + d * step / steps, keys);
      MouseAt(View(), QEvent::MouseButtonRelease, to, keys);
      done = true;
    });
    MouseAt(View(), QEvent::MouseButtonPress, from, keys);
    for (int i = 0; i < 100 && !done; ++i) QApplication::processEvents();
    ASSERT_TRUE(done);
  }
  void Tool(UINT id) {
    frame_->SendMessage(WM_COMMAND, id, 0);
    QApplication::processEvents();
  }
  // A click with the box tool; the activity of the new box, -1 none.
  int DrawBoxAt(int x, int y) {
    const int before = Page()->ndabs;
    std::vector<int> acts;
    for (int b = 0; b < Page()->dabslots; ++b)
      if (Page()->dabs[b].inuse) acts.push_back(Page()->dabs[b].actid);
    Tool(parts_.boxTool);
    LeftClickAt(View(), At(x, y));
    Tool(25900);
    if (Page()->ndabs != before + 1) return -1;
    for (int b = 0; b < Page()->dabslots; ++b)
      if (Page()->dabs[b].inuse &&
          std::find(acts.begin(), acts.end(), Page()->dabs[b].actid) == acts.end())
        return Page()->dabs[b].actid;
    return -1;
  }
  void Shot(const std::string& name) {
    ::InvalidateRect(f_->GetSafeHwnd(), nullptr, TRUE);
    QApplication::processEvents();
    View()->grab().toImage().save(QString::fromStdString(ShotDir() + "/" + name + ".png"));
  }

  // The sample written, opened as from the command line, and the page of
  // that method with the mover shown whole at 100%.
  void OpenPage(BYTE meth, const std::string& name, bool everyClass = false) {
    ASSERT_TRUE(started_);
    parts_ = PartsOf(meth);
    if (everyClass) {
      const std::string path = (TempDir() / (name + ".xv1")).string();
      ASSERT_TRUE(pm::samples::WriteEveryClassModel(path));
      while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
      gp_cm = nullptr;
      g_cww = gp_cww = nullptr;
      ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
      QApplication::processEvents();
      m_ = gp_cm;
    } else {
      m_ = OpenSampleFile(name + ".xv1", true);
    }
    ASSERT_NE(m_, nullptr);
    for (int i = 0; i < m_->dgrslots && d_ < 0; ++i)
      if (m_->dgrs[i].page != nullptr && m_->dgrs[i].meth == meth &&
          m_->dgrs[i].kind == kDiagDecomposition &&
          BoxNamed(m_, m_->dgrs[i].page, parts_.mover) >= 0)
        d_ = i;
    ASSERT_GE(d_, 0) << "the page with \"" << parts_.mover << "\"";
    m_->movable = m_->growable = 1;
    f_ = ActivateDiagram(frame_, m_, d_);
    ASSERT_NE(f_, nullptr);
    // The whole sheet in the view, at a scale where a box edge is easy to
    // take.
    frame_->GetWidget()->resize(1400, 1100);
    QApplication::processEvents();
    f_->SetZoom(100);
    f_->ScrollHTo(f_->GetWorkspace(), 0);
    f_->ScrollVTo(f_->GetWorkspace(), 0);
    QApplication::processEvents();
    const int width = Page()->xcells * 5, height = Page()->ycells * 5;
    const QPoint corner = At(width, height);
    ASSERT_TRUE(corner.x() <= View()->width() && corner.y() <= View()->height())
        << "the sheet " << width << " x " << height << " ends at " << corner.x() << ","
        << corner.y() << " of a view of " << View()->width() << " x " << View()->height();
  }

  sModel* m_ = nullptr;
  int d_ = -1;
  CChildFrame* f_ = nullptr;
  PageParts parts_{};
  int pressed_ = -1;
};

class ProgramBoxDragTest : public ProgramBoxMovesTest {
 protected:
  // The texts of the Activities tab's items below the model's, in order.
  std::vector<std::string> TreeOrder() const {
    CActivityExplorer* tree = frame_->GetDockExplorer()->GetActivityExplorer();
    std::vector<std::string> out;
    const int top = tree->FindModelItem(m_);
    for (int i = top + 1;
         top >= 0 && i < static_cast<int>(tree->GetCount()) && tree->GetItemLevel(i) != 0; ++i)
      out.push_back(std::to_string(tree->GetItemLevel(i)) + " " + tree->GetItemText(i));
    return out;
  }
};

// Activity > Undo Move.
constexpr UINT kUndoMove = 57643;

TEST_P(ProgramBoxMovesTest, NoArrowIsLeftThroughTheBox) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenPage(c.meth, c.name));
  const int width = Page()->xcells * 5, height = Page()->ycells * 5;

  // The arrow the box goes onto: a border arrow (on the IDEF3 and data flow
  // pages one is drawn first), or the arrow between two boxes.
  int into = BoxNamed(m_, Page(), parts_.borderInto);
  ASSERT_GE(into, 0);
  const int intoAct = Page()->dabs[into].actid;
  int fromAct = -1, toAct = -1;
  if (c.target == Target::kBorder) {
    if (c.meth != kMethIdef0) ArrowFromTheTopInto(m_, d_, into, "Alert");
    toAct = intoAct;
  } else {
    fromAct = Page()->dabs[BoxNamed(m_, Page(), parts_.from)].actid;
    toAct = Page()->dabs[BoxNamed(m_, Page(), parts_.to)].actid;
  }
  ::InvalidateRect(f_->GetSafeHwnd(), nullptr, TRUE);
  QApplication::processEvents();
  int target = LinkBetween(Page(), fromAct, toAct);
  ASSERT_GE(target, 0);
  ASSERT_EQ(Crossings(m_, Page()), "") << "before";
  int moverAct = Page()->dabs[BoxNamed(m_, Page(), parts_.mover)].actid;
  Seg seg = DropSegment(Page(), target, moverAct);
  // A resize starts beside the arrow: the segment must leave room there.
  int besideX = 0, besideY = 0;
  if (c.action == Action::kResize) {
    const Rc r = RectOf(Page()->dabs[BoxOfAct(Page(), moverAct)]);
    auto place = [&] {
      bool found = BesideSegment(Page(), seg, r, BoxOfAct(Page(), moverAct), &besideX, &besideY);
      for (const Seg& s : Segs(Page()))
        if (!found && s.lnk == target &&
            BesideSegment(Page(), s, r, BoxOfAct(Page(), moverAct), &besideX, &besideY))
          seg = s, found = true;
      return found;
    };
    // The IDEF3 page's arrow between boxes is short and its boxes wide: no
    // box of the mover's size stands beside it clear of the others. The
    // arrow's sink box is first dragged right, away from the source, as a
    // user makes room; the arrow is routed anew to it.
    if (!place()) {
      const Rc t = RectOf(Page()->dabs[BoxOfAct(Page(), toAct)]);
      const int room = Snap(std::min(200, width - 70 - t.r));
      Drag(t.cx(), t.cy(), t.cx() + room, t.cy());
      EXPECT_EQ(pressed_, pm::procdata::kSubBox);
      ASSERT_EQ(RectOf(Page()->dabs[BoxOfAct(Page(), toAct)]).l, t.l + room);
      ASSERT_EQ(Crossings(m_, Page()), "") << "the sink box moved aside";
      target = LinkBetween(Page(), fromAct, toAct);
      ASSERT_GE(target, 0) << "the arrow still joins its ends: " << Dump(Page());
      seg = DropSegment(Page(), target, moverAct);
      ASSERT_TRUE(place()) << "a place beside the arrow for a box of that size: " << Dump(Page());
    }
  }
  const int midA = Snap((seg.a + seg.b) / 2);
  const int mx = seg.h ? midA : seg.fixed, my = seg.h ? seg.fixed : midA;
  // The arrow's name tied to it where the box will land: the tie must
  // follow the arrow's new path.
  TieNameTo(Page(), seg);
  ASSERT_EQ(SquigglesOffTheirArrows(Page()), "") << "before";
  ASSERT_EQ(LeadersThroughBoxes(m_, Page()), "") << "before";

  auto mover = [&] { return RectOf(Page()->dabs[BoxOfAct(Page(), moverAct)]); };
  // The box that must lie on the arrow's row (column) afterwards.
  int onArrow = moverAct;
  switch (c.action) {
    case Action::kDrag: {
      const Rc r = mover();
      Drag(r.cx(), r.cy(), r.cx() + Snap(mx - r.cx()), r.cy() + Snap(my - r.cy()));
      EXPECT_EQ(pressed_, pm::procdata::kSubBox);
      // The box went as far as the pointer.
      EXPECT_EQ(mover().l - r.l, Snap(mx - r.cx()));
      EXPECT_EQ(mover().t - r.t, Snap(my - r.cy()));
      break;
    }
    case Action::kResize: {
      // First beside the arrow, then its side toward the arrow taken by
      // the handle and drawn 20 past it.
      Rc r = mover();
      Drag(r.cx(), r.cy(), r.cx() + besideX, r.cy() + besideY);
      r = mover();
      int px = r.cx(), py = r.cy(), qx = px, qy = py;
      if (seg.h) {
        py = r.t > seg.fixed ? r.t : r.b;
        qy = r.t > seg.fixed ? seg.fixed - 20 : seg.fixed + 20;
      } else {
        px = r.l > seg.fixed ? r.l : r.r;
        qx = r.l > seg.fixed ? seg.fixed - 20 : seg.fixed + 20;
      }
      Drag(px, py, qx, qy);
      EXPECT_EQ(pressed_,
                seg.h ? pm::procdata::kSubBoxResizeTopBottom : pm::procdata::kSubBoxResizeSide);
      break;
    }
    case Action::kDraw: {
      // Beside the arrow (a click on it picks the arrow), near enough for
      // the box to reach over it.
      const int half = c.meth == kMethIdef3 ? 40 : seg.h ? mover().h() / 2 : mover().w() / 2;
      const int off = Snap(std::min(half - 10, 40));
      // Below a row, left of a column: the arrow's name stands above or
      // right of it, and a click there picks the name.
      onArrow = DrawBoxAt(seg.h ? mx : mx - off, seg.h ? my + off : my);
      ASSERT_GE(onArrow, 0) << "a box was made";
      break;
    }
    case Action::kSelection: {
      // A second box drawn beside the first where both stay clear of
      // every box, before and after the move; the first clicked, the
      // second Shift+clicked, and the first dragged.
      const Rc r = mover();
      const int dx = Snap(mx - r.cx()), dy = Snap(my - r.cy());
      int partner = -1;
      std::vector<std::pair<int, int>> offsets;
      for (const int k : {1, 2})
        for (const auto& [ux, uy] : std::vector<std::pair<int, int>>{
                 {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
          offsets.emplace_back(ux * k * (r.w() + 30), uy * k * (r.h() + 30));
      for (const auto& [ox, oy] : offsets) {
        const Rc now = r.Moved(ox, oy), then = now.Moved(dx, dy);
        bool clear = now.l > 30 && now.t > 30 && now.r < width - 40 && now.b < height - 40 &&
                     then.l > 30 && then.t > 30 && then.r < width - 40 && then.b < height - 40;
        for (int k = 0; k < Page()->dabslots && clear; ++k) {
          if (!Page()->dabs[k].inuse || Page()->dabs[k].actid == moverAct) continue;
          const Rc o = RectOf(Page()->dabs[k]);
          clear = !o.Meets(now, 10) && !o.Meets(then, 10);
        }
        // Clear of the arrow too, so that only the first box lands on it.
        const Rc line =
            seg.h ? Rc{std::min(seg.a, seg.b), seg.fixed, std::max(seg.a, seg.b), seg.fixed}
                  : Rc{seg.fixed, std::min(seg.a, seg.b), seg.fixed, std::max(seg.a, seg.b)};
        clear = clear && !line.Meets(then, 10);
        if (!clear) continue;
        partner = DrawBoxAt(now.cx(), now.cy());
        break;
      }
      ASSERT_GE(partner, 0) << "a place for the second box";
      const Rc p0 = RectOf(Page()->dabs[BoxOfAct(Page(), partner)]);
      LeftClickAt(View(), At(r.cx(), r.cy()));
      // Away from where the box tool clicked: not a double click.
      LeftClickAt(View(), At(p0.cx() + 20, p0.cy() + 10), Qt::ShiftModifier);
      EXPECT_EQ(Page()->dabs[BoxOfAct(Page(), moverAct)].inuse, 8);
      EXPECT_EQ(Page()->dabs[BoxOfAct(Page(), partner)].inuse, 8);
      Drag(r.cx(), r.cy(), r.cx() + dx, r.cy() + dy);
      const Rc p1 = RectOf(Page()->dabs[BoxOfAct(Page(), partner)]);
      EXPECT_EQ(p1.l - p0.l, dx) << "the second box moved with the first";
      EXPECT_EQ(p1.t - p0.t, dy);
      break;
    }
  }
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(g_lkstkcnt, 0);
  Shot(c.name);

  // The box lies on the arrow's old row (column).
  const Rc on = RectOf(Page()->dabs[BoxOfAct(Page(), onArrow)]);
  if (seg.h)
    ASSERT_TRUE(on.t < seg.fixed && seg.fixed < on.b && on.l < midA && midA < on.r)
        << on.l << "," << on.t << " " << on.r << "," << on.b;
  else
    ASSERT_TRUE(on.l < seg.fixed && seg.fixed < on.r && on.t < midA && midA < on.b)
        << on.l << "," << on.t << " " << on.r << "," << on.b;
  // No arrow runs through a box; the arrow still joins its ends; the
  // moved box's border arrows are still there.
  EXPECT_EQ(Crossings(m_, Page()), "");
  EXPECT_EQ(SquigglesOffTheirArrows(Page()), "") << "the name's tie follows its arrow";
  EXPECT_EQ(LeadersThroughBoxes(m_, Page()), "") << "the name's tie runs clear of the boxes";
  EXPECT_GE(LinkBetween(Page(), fromAct, toAct), 0)
      << "the arrow still joins its ends: " << Dump(Page());
  EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");
  EXPECT_EQ(EndsOffTheirBoxes(m_, Page()), "") << Dump(Page());
  const std::vector<int> own = BorderLinksOf(Page(), moverAct);
  if (c.meth == kMethIdef0) {
    EXPECT_EQ(own.size(), 2u) << "Staff and Shipment";
  }

  // File > Save As, then the file read back with the model library.
  const std::string saved = (TempDir() / (std::string(c.name) + "_saved.xv1")).string();
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* files = dynamic_cast<QFileDialog*>(&q);
    if (!files) return q.reject();
    files->selectFile(QString::fromStdString(saved));
    q.accept();
  });
  frame_->SendMessage(WM_COMMAND, 25204, 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_STREQ(m_->filename, saved.c_str());
  _sCww* const cww = g_cww;
  _sCww* const pww = gp_cww;
  sModel* const cm = gp_cm;
  std::string name = saved;
  sModel* read = pm::procdata::LoadModelFile(name.data(), 0);
  g_cww = cww, gp_cww = pww, gp_cm = cm;
  ASSERT_NE(read, nullptr);
  pm::procdata::UnlinkModel(read);
  ASSERT_LT(d_, read->dgrslots);
  const sPage* back = read->dgrs[d_].page;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Crossings(read, back), "") << "the file";
  EXPECT_GE(LinkBetween(back, fromAct, toAct), 0) << "the file's arrow joins its ends";
  const int backBox = BoxOfAct(back, onArrow);
  ASSERT_GE(backBox, 0);
  EXPECT_EQ(RectOf(back->dabs[backBox]).l, on.l);
  EXPECT_EQ(RectOf(back->dabs[backBox]).t, on.t);
  free_model(read);
}

// The boxes and the segment tables of a page, for a comparison.
std::string PageState(const sModel* m, const sPage* p) {
  std::string out;
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse) {
      const Rc r = RectOf(p->dabs[b]);
      out += std::string(ActName(m, p->dabs[b].actid)) + " " + std::to_string(r.l) + "," +
             std::to_string(r.t) + "," + std::to_string(r.r) + "," + std::to_string(r.b) + "; ";
    }
  return out + Dump(p);
}

// A box pressed and let go after one move of the pointer, however far,
// lands where the pointer took it (the first move does not count as a grace distance);
// the same after a twitch and several moves. Activity > Undo Move after
// each puts the page back exactly, boxes and arrows. Each drag leaves no
// arrow through a box.
TEST_F(ProgramBoxDragTest, TheBoxGoesAsFarAsThePointerAndUndoMoveRestoresThePage) {
  ASSERT_NO_FATAL_FAILURE(OpenPage(kMethIdef0, "OneMove"));
  const int act = Page()->dabs[BoxNamed(m_, Page(), parts_.mover)].actid;
  auto box = [&] { return RectOf(Page()->dabs[BoxOfAct(Page(), act)]); };
  struct Move {
    int dx, dy, steps;
    bool twitch;
  };
  const Move moves[] = {{100, 0, 1, false},  {0, 60, 1, false},    {-45, 35, 1, false},
                        {5, 0, 1, false},    {-150, 90, 1, false}, {70, -40, 5, true},
                        {-560, 100, 5, true}};
  for (const Move& mv : moves) {
    SCOPED_TRACE(std::to_string(mv.dx) + "," + std::to_string(mv.dy) + " in " +
                 std::to_string(mv.steps));
    const std::string before = PageState(m_, Page());
    const std::vector<std::string> order = TreeOrder();
    const Rc r = box();
    Drag(r.cx(), r.cy(), r.cx() + mv.dx, r.cy() + mv.dy, Qt::NoModifier, mv.steps, mv.twitch);
    EXPECT_EQ(pressed_, pm::procdata::kSubBox);
    EXPECT_EQ(g_substate, 0);
    EXPECT_EQ(box().l - r.l, mv.dx);
    EXPECT_EQ(box().t - r.t, mv.dy);
    EXPECT_EQ(box().w(), r.w());
    EXPECT_EQ(Crossings(m_, Page()), "");
    EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");
    frame_->SendMessage(WM_COMMAND, kUndoMove, 0);
    QApplication::processEvents();
    EXPECT_EQ(PageState(m_, Page()), before) << "Undo Move";
    EXPECT_EQ(TreeOrder(), order) << "the Activities tab lists the boxes as before the move";
  }
}

// A box clicked (taken up for a move) selects its activity in the model
// explorer's activity tree (drawing asks the program's explorer for it).
TEST_F(ProgramBoxDragTest, ABoxClickedSelectsItsActivityInTheExplorer) {
  ASSERT_NO_FATAL_FAILURE(OpenPage(kMethIdef0, "Explorer"));
  CDockExplorer* dock = frame_->GetDockExplorer();
  ASSERT_NE(dock, nullptr);
  CActivityExplorer* tree = dock->GetActivityExplorer();
  ASSERT_NE(tree, nullptr);
  for (const char* name : {parts_.mover, parts_.borderInto}) {
    SCOPED_TRACE(name);
    const int act = Page()->dabs[BoxNamed(m_, Page(), name)].actid;
    // A click on the box selects it and takes it up.
    const Rc r = RectOf(Page()->dabs[BoxOfAct(Page(), act)]);
    tree->SetSelection(-1);
    LeftClickAt(View(), At(r.cx(), r.cy()));
    ASSERT_EQ(Page()->dabs[BoxOfAct(Page(), act)].inuse, 8);
    const int selected = tree->GetSelection();
    ASSERT_GE(selected, 0) << "no activity selected";
    EXPECT_EQ(tree->GetItemData(selected), act) << tree->GetItemText(selected);
  }
}

// A border arrow routed round a box that was dragged onto it keeps its end
// at its own box (the router gives that end the order of a free end): the
// box moved alone, then in a selection of two, takes the arrow's end
// along, and Undo Move puts the page back each time.
TEST_F(ProgramBoxDragTest, ARoutedBorderArrowFollowsItsBoxAloneAndInASelection) {
  ASSERT_NO_FATAL_FAILURE(OpenPage(kMethIdef0, "Follows"));
  const int intoAct = Page()->dabs[BoxNamed(m_, Page(), parts_.borderInto)].actid;
  const int other = Page()->dabs[BoxNamed(m_, Page(), parts_.from)].actid;
  const int moverAct = Page()->dabs[BoxNamed(m_, Page(), parts_.mover)].actid;
  const int target = LinkBetween(Page(), -1, intoAct);
  ASSERT_GE(target, 0);
  auto rc = [&](int act) { return RectOf(Page()->dabs[BoxOfAct(Page(), act)]); };
  const Seg seg = DropSegment(Page(), target, moverAct);
  const int midA = Snap((seg.a + seg.b) / 2);
  const int mx = seg.h ? midA : seg.fixed, my = seg.h ? seg.fixed : midA;
  const Rc r = rc(moverAct);
  Drag(r.cx(), r.cy(), r.cx() + Snap(mx - r.cx()), r.cy() + Snap(my - r.cy()));
  ASSERT_EQ(Crossings(m_, Page()), "");
  ASSERT_EQ(EndsOffTheirBoxes(m_, Page()), "");
  bool freeOrder = false;
  for (const Seg& s : Segs(Page()))
    freeOrder = freeOrder || (s.lnk == target && s.o2 == 5000 && s.a2 == intoAct);
  EXPECT_TRUE(freeOrder) << "the routed arrow's box end has the order 5000: " << Dump(Page());

  for (const bool selection : {false, true}) {
    SCOPED_TRACE(selection ? "in a selection" : "alone");
    const std::string before = PageState(m_, Page());
    const Rc a = rc(intoAct), b = rc(other);
    if (selection) {
      LeftClickAt(View(), At(a.cx(), a.cy()));
      LeftClickAt(View(), At(b.cx() + 20, b.cy() + 10), Qt::ShiftModifier);
      ASSERT_EQ(Page()->dabs[BoxOfAct(Page(), intoAct)].inuse, 8);
      ASSERT_EQ(Page()->dabs[BoxOfAct(Page(), other)].inuse, 8);
    }
    Drag(a.cx(), a.cy(), a.cx() + 40, a.cy() + 80);
    EXPECT_EQ(rc(intoAct).l - a.l, 40);
    EXPECT_EQ(rc(intoAct).t - a.t, 80);
    Shot(selection ? "follows_in_selection" : "follows_alone");
    EXPECT_EQ(EndsOffTheirBoxes(m_, Page()), "") << Dump(Page());
    EXPECT_EQ(Crossings(m_, Page()), "");
    EXPECT_GE(LinkBetween(Page(), -1, intoAct), 0);
    EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");
    frame_->SendMessage(WM_COMMAND, kUndoMove, 0);
    QApplication::processEvents();
    EXPECT_EQ(PageState(m_, Page()), before) << "Undo Move";
  }
}

// The segments of the net, as groups that touch one another: an end on
// another segment's end or on its run joins them. One group when the net's
// arrow is whole, trunk and branches joined at their forks.
int NetPieces(const sPage* p, int net) {
  std::vector<Seg> segs;
  for (const Seg& s : Segs(p))
    if (NetOfLink(p, s.lnk) == net) segs.push_back(s);
  std::vector<int> group(segs.size());
  for (std::size_t i = 0; i < segs.size(); ++i) group[i] = static_cast<int>(i);
  const auto find = [&](int i) {
    while (group[static_cast<std::size_t>(i)] != i) i = group[static_cast<std::size_t>(i)];
    return i;
  };
  // Whether the point lies on the segment (its ends included).
  const auto on = [](const Seg& s, int x, int y) {
    const int lo = std::min(s.a, s.b), hi = std::max(s.a, s.b);
    return s.h ? y == s.fixed && lo <= x && x <= hi : x == s.fixed && lo <= y && y <= hi;
  };
  for (std::size_t i = 0; i < segs.size(); ++i)
    for (std::size_t j = 0; j < segs.size(); ++j) {
      if (i == j) continue;
      const Seg& s = segs[i];
      for (const int end : {s.a, s.b}) {
        const int x = s.h ? end : s.fixed, y = s.h ? s.fixed : end;
        if (on(segs[j], x, y))
          group[static_cast<std::size_t>(find(static_cast<int>(i)))] = find(static_cast<int>(j));
      }
    }
  std::vector<int> roots;
  for (std::size_t i = 0; i < segs.size(); ++i)
    if (std::find(roots.begin(), roots.end(), find(static_cast<int>(i))) == roots.end())
      roots.push_back(find(static_cast<int>(i)));
  return static_cast<int>(roots.size());
}

// The net of the arrow named so on the page, -1 none.
int NetNamed(const sModel* m, const sPage* p, const char* name) {
  for (int n = 0; p->nets && n < p->netslots; ++n) {
    const int icom = p->nets[n].icom;
    if (p->nets[n].inuse && icom >= 0 && icom < m->icomslots && m->icoms[icom].name &&
        std::string(m->icoms[icom].name) == name)
      return n;
  }
  return -1;
}

// A box dragged onto the fork of a branching arrow whose branch it takes
// in (the sample's "Stock figures" leaves Pick goods and forks at a node,
// on to the border and down into Ship goods; Ship goods dragged up onto the
// node): afterwards no arrow runs through a box, the arrow is still one
// piece with its fork, its ends stay on their boxes, and the file saved by
// File > Save As reads back the same way.
TEST_F(ProgramBoxDragTest, ABoxDraggedOntoAForkLeavesTheBranchJoined) {
  ASSERT_NO_FATAL_FAILURE(OpenPage(kMethIdef0, "Fork", true));
  const int net = NetNamed(m_, Page(), "Stock figures");
  ASSERT_GE(net, 0);
  ASSERT_EQ(NetPieces(Page(), net), 1) << "before: " << Dump(Page());
  const int ship = Page()->dabs[BoxNamed(m_, Page(), "Ship goods")].actid;
  const int pick = Page()->dabs[BoxNamed(m_, Page(), "Pick goods")].actid;
  // The node: the end of the trunk leaving Pick goods.
  int nx = -1, ny = -1;
  for (const Seg& s : Segs(Page()))
    if (NetOfLink(Page(), s.lnk) == net && AtBox(s.o1, s.a1, pick) && s.h) nx = s.b, ny = s.fixed;
  ASSERT_GE(nx, 0) << Dump(Page());
  const Rc r = RectOf(Page()->dabs[BoxOfAct(Page(), ship)]);
  const std::string before = PageState(m_, Page());
  const std::size_t asked = (*boxes_)->Calls().size();
  (*boxes_)->Answer(IDOK);
  Drag(r.cx(), r.cy(), Snap(nx), Snap(ny));
  EXPECT_EQ(pressed_, pm::procdata::kSubBox);
  (*boxes_)->DropPending();
  Shot("fork_drag");
  // Either the arrows are laid round the box at its new place, or the move
  // is given back, the page as it was, and the user is told.
  if (RectOf(Page()->dabs[BoxOfAct(Page(), ship)]).l == r.l) {
    EXPECT_EQ(PageState(m_, Page()), before) << "the move was given back whole";
    ASSERT_EQ((*boxes_)->Calls().size(), asked + 1) << "the refusal was said";
    EXPECT_NE((*boxes_)->Calls().back().text.find("put back"), std::string::npos);
  } else {
    EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked";
  }
  EXPECT_EQ(Crossings(m_, Page()), "") << Dump(Page());
  EXPECT_EQ(NetPieces(Page(), net), 1) << "the fork is joined: " << Dump(Page());
  EXPECT_EQ(EndsOffTheirBoxes(m_, Page()), "") << Dump(Page());
  EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");

  const std::string saved = (TempDir() / "fork_saved.xv1").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* files = dynamic_cast<QFileDialog*>(&q);
    if (!files) return q.reject();
    files->selectFile(QString::fromStdString(saved));
    q.accept();
  });
  frame_->SendMessage(WM_COMMAND, 25204, 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_STREQ(m_->filename, saved.c_str());
  _sCww* const cww = g_cww;
  _sCww* const pww = gp_cww;
  sModel* const cm = gp_cm;
  std::string name = saved;
  sModel* read = pm::procdata::LoadModelFile(name.data(), 0);
  g_cww = cww, gp_cww = pww, gp_cm = cm;
  ASSERT_NE(read, nullptr);
  pm::procdata::UnlinkModel(read);
  const sPage* back = read->dgrs[d_].page;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Crossings(read, back), "") << "the file";
  const int backNet = NetNamed(read, back, "Stock figures");
  EXPECT_GE(backNet, 0) << "the file keeps the arrow";
  if (backNet >= 0) {
    EXPECT_EQ(NetPieces(back, backNet), 1) << "the file's fork is joined";
  }
  free_model(read);
}

// A border arrow into the top of box `into` that forks half way down and
// sends a branch along a row and down into the top of box `branch`, drawn
// as the arrow tool leaves one (a node at the fork); false when the page
// has no room for it clear of the other boxes.
bool ForkInto(sModel* m, int d, int into, int branch, const char* name) {
  sPage* p = m->dgrs[d].page;
  const Rc t = RectOf(p->dabs[into]), b = RectOf(p->dabs[branch]);
  const int x = Snap(t.cx()), fy = Snap((20 + t.t) / 2), bx = Snap(b.cx());
  if (t.t - 20 < 60 || b.t <= fy + 20) return false;
  const auto clear = [&](bool h, int fixed, int lo, int hi) {
    for (int k = 0; k < p->dabslots; ++k) {
      if (!p->dabs[k].inuse) continue;
      const Rc r = RectOf(p->dabs[k]);
      const Rc line = h ? Rc{lo, fixed, hi, fixed} : Rc{fixed, lo, fixed, hi};
      if (k != into && k != branch && r.Meets(line, 10)) return false;
      if ((k == into || k == branch) && r.Meets(line, 0) &&
          !(h ? false : (fixed > r.l && fixed < r.r && hi == r.t)))
        return false;
    }
    return true;
  };
  if (!clear(false, x, 20, t.t) || !clear(true, fy, std::min(x, bx), std::max(x, bx)) ||
      !clear(false, bx, fy, b.t))
    return false;
  const int icom = new_icom(m);
  m->icoms[icom].name = pm::procdata::DupText(name);
  sDiagr* dg = &m->dgrs[d];
  const int trunk = new_link(dg, -1);
  p = dg->page;
  const int net = p->links[trunk].net;
  p->nets[net].icom = icom;
  const int onward = new_link(dg, net), side = new_link(dg, net);
  p = dg->page;
  const auto vseg = [&](int link, int at, int y1, int y2, int c1, int a1, int c2, int a2,
                        BYTE labd) {
    sVseg s{};
    s.x = at, s.y1 = y1, s.y2 = y2, s.lnk = link;
    s.src_conn = c1, s.src_actid = a1, s.snk_conn = c2, s.snk_actid = a2;
    s.labd = labd, s.live = 1;
    add_vseg(dg, &s);
  };
  vseg(trunk, x, 20, fy, 5000, -1, -1, -1, 0x20);
  vseg(onward, x, fy, t.t, -1, -1, 4, p->dabs[into].actid, 0);
  sHseg h{};
  h.y = fy, h.x1 = x, h.x2 = bx, h.lnk = side;
  h.src_conn = -1, h.src_actid = -1, h.snk_conn = 0, h.snk_actid = -1, h.live = 1;
  add_hseg(dg, &h);
  vseg(side, bx, fy, b.t, 0, -1, 4, p->dabs[branch].actid, 0);
  sort_hsegs(dg);
  sort_vsegs(dg);
  dirty_dgr_graphic(m, d);
  return true;
}

class ProgramForkMovesTest : public ProgramBoxMovesTest {};

// On the IDEF0, IDEF3 and data flow pages: a fork drawn into two boxes and
// the branch's box dragged onto the fork. Afterwards no arrow runs through
// a box and the arrow is one piece, or the move was given back whole and
// said; the file saved reads back the same way.
TEST_P(ProgramForkMovesTest, ABranchsBoxDraggedOntoTheForkLeavesNoArrowThroughABox) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenPage(c.meth, c.name));
  int into = -1, branch = -1;
  for (int t = 0; t < Page()->dabslots && into < 0; ++t)
    for (int b = 0; b < Page()->dabslots && into < 0; ++b) {
      if (t == b || !Page()->dabs[t].inuse || !Page()->dabs[b].inuse) continue;
      // Activity boxes only: a junction is too small to take up by its middle.
      const Rc bt = RectOf(Page()->dabs[t]), bb = RectOf(Page()->dabs[b]);
      if (bt.w() < 60 || bb.w() < 60 || bt.h() < 40 || bb.h() < 40) continue;
      if (ForkInto(m_, d_, t, b, "Forked")) into = t, branch = b;
    }
  ASSERT_GE(into, 0) << "room for a fork: " << PageState(m_, Page());
  const int net = NetNamed(m_, Page(), "Forked");
  ASSERT_EQ(NetPieces(Page(), net), 1) << Dump(Page());
  ASSERT_EQ(Crossings(m_, Page()), "") << "before";
  ::InvalidateRect(f_->GetSafeHwnd(), nullptr, TRUE);
  QApplication::processEvents();
  const int act = Page()->dabs[branch].actid;
  const Rc t = RectOf(Page()->dabs[into]);
  const int fx = Snap(t.cx()), fy = Snap((20 + t.t) / 2);
  const Rc r = RectOf(Page()->dabs[BoxOfAct(Page(), act)]);
  const std::string before = PageState(m_, Page());
  const std::size_t asked = (*boxes_)->Calls().size();
  (*boxes_)->Answer(IDOK);
  Drag(r.cx(), r.cy(), fx, fy);
  EXPECT_EQ(pressed_, pm::procdata::kSubBox);
  (*boxes_)->DropPending();
  Shot(std::string(c.name) + "_fork");
  if (RectOf(Page()->dabs[BoxOfAct(Page(), act)]).l == r.l) {
    EXPECT_EQ(PageState(m_, Page()), before) << "the move was given back whole";
    ASSERT_EQ((*boxes_)->Calls().size(), asked + 1) << "the refusal was said";
  } else {
    EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked";
  }
  EXPECT_EQ(Crossings(m_, Page()), "") << Dump(Page());
  EXPECT_EQ(NetPieces(Page(), NetNamed(m_, Page(), "Forked")), 1) << Dump(Page());
  EXPECT_EQ(EndsOffTheirBoxes(m_, Page()), "") << Dump(Page());
  EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");
}

INSTANTIATE_TEST_SUITE_P(
    EachPage, ProgramForkMovesTest,
    ::testing::Values(Case{"Idef0Fork", kMethIdef0, Action::kDrag, Target::kBorder},
                      Case{"Idef3Fork", kMethIdef3, Action::kDrag, Target::kBorder},
                      Case{"DfdFork", kMethDfd, Action::kDrag, Target::kBorder}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Whether a line of the page keeps `margin` clear of every box but those
// of `skip`, which it may only end on (a column down onto a top side).
bool ClearLine(const sPage* p, bool h, int fixed, int lo, int hi, std::vector<int> skip) {
  const Rc line = h ? Rc{lo, fixed, hi, fixed} : Rc{fixed, lo, fixed, hi};
  for (int k = 0; k < p->dabslots; ++k) {
    if (!p->dabs[k].inuse) continue;
    const Rc r = RectOf(p->dabs[k]);
    const bool own = std::find(skip.begin(), skip.end(), k) != skip.end();
    if (!own && r.Meets(line, 10)) return false;
    if (own && r.Meets(line, 0) && !(!h && fixed > r.l && fixed < r.r && hi == r.t)) return false;
  }
  return true;
}

// Two arrows from the top border that join at a node half way down and go
// on as one into the top of box `into`, laid as the arrow tool leaves a
// join: false when the page has no room for it clear of the other boxes.
bool JoinInto(sModel* m, int d, int into, const char* name) {
  sPage* p = m->dgrs[d].page;
  const Rc t = RectOf(p->dabs[into]);
  const int x = Snap(t.cx()), fy = Snap((20 + t.t) / 2);
  if (t.t - 20 < 60) return false;
  int ax = -1;
  for (const int dx : {-250, 250, -100, 100, -70, 70})
    if (ax < 0 && x + dx > 30 && ClearLine(p, false, x + dx, 20, fy, {}) &&
        ClearLine(p, true, fy, std::min(x, x + dx), std::max(x, x + dx), {}))
      ax = x + dx;
  if (ax < 0 || !ClearLine(p, false, x, 20, t.t, {into})) return false;
  const int icom = new_icom(m);
  m->icoms[icom].name = pm::procdata::DupText(name);
  sDiagr* dg = &m->dgrs[d];
  const int straight = new_link(dg, -1);
  p = dg->page;
  const int net = p->links[straight].net;
  p->nets[net].icom = icom;
  const int bent = new_link(dg, net), onward = new_link(dg, net);
  p = dg->page;
  const auto vseg = [&](int link, int at, int y1, int y2, int c1, int a1, int c2, int a2,
                        BYTE labd) {
    sVseg v{};
    v.x = at, v.y1 = y1, v.y2 = y2, v.lnk = link;
    v.src_conn = c1, v.src_actid = a1, v.snk_conn = c2, v.snk_actid = a2;
    v.labd = labd, v.live = 1;
    add_vseg(dg, &v);
  };
  vseg(straight, x, 20, fy, 5000, -1, -1, -1, 0x20);
  vseg(bent, ax, 20, fy, 5000, -1, 0, -1, 0x20);
  sHseg h{};
  h.y = fy, h.x1 = ax, h.x2 = x, h.lnk = bent;
  h.src_conn = 0, h.src_actid = -1, h.snk_conn = -1, h.snk_actid = -1, h.live = 1;
  add_hseg(dg, &h);
  vseg(onward, x, fy, t.t, -1, -1, 4, p->dabs[into].actid, 0);
  sort_hsegs(dg);
  sort_vsegs(dg);
  dirty_dgr_graphic(m, d);
  return true;
}

// A straight arrow from the top border into the top of box `into` whose
// border end is tunnelled: false when its column is not clear.
bool TunnelInto(sModel* m, int d, int into, const char* name) {
  const sPage* p = m->dgrs[d].page;
  const Rc t = RectOf(p->dabs[into]);
  if (t.t - 20 < 60 || !ClearLine(p, false, Snap(t.cx()), 20, t.t, {into})) return false;
  ArrowFromTheTopInto(m, d, into, name);
  sPage* q = m->dgrs[d].page;
  for (int i = 0; i < q->nvsegs; ++i)
    if (q->vsegs[i].live && q->vsegs[i].snk_actid == q->dabs[into].actid && q->vsegs[i].y1 == 20 &&
        q->vsegs[i].x == Snap(t.cx()))
      q->vsegs[i].labd |= 0x02;
  return true;
}

enum class Shape { kFork, kJoin, kTunnel };
// The arrow a case lays, from its name: a fork, a join or a tunnel; and
// whether the box goes onto the middle of the arrow's bent run ("...Run")
// rather than onto its node.
Shape ShapeOf(const std::string& name) {
  if (name.find("Join") != std::string::npos) return Shape::kJoin;
  if (name.find("Tunnel") != std::string::npos) return Shape::kTunnel;
  return Shape::kFork;
}
bool OntoTheRun(const std::string& name) {
  return name.size() >= 3 && name.compare(name.size() - 3, 3, "Run") == 0;
}

class ProgramShapeMovesTest : public ProgramBoxMovesTest {
 protected:
  // The messages asked since `from`, joined.
  std::string AskedSince(std::size_t from) const {
    std::string out;
    for (std::size_t i = from; i < (*boxes_)->Calls().size(); ++i)
      out += (*boxes_)->Calls()[i].text + " | ";
    return out;
  }
};

// On the IDEF0, IDEF3 and data flow pages: a fork, a join and a tunnelled
// border arrow laid into a box, and another box, on none of them, dragged
// by the mouse onto the fork's or the join's node or the tunnel arrow's
// middle. Afterwards no arrow runs through a box and the arrow is one
// piece, or the move was given back whole and said; the file saved by
// File > Save As opens again without a damaged-arrows report and reads the
// same way.
TEST_P(ProgramShapeMovesTest, ABoxDraggedOntoTheArrowLeavesItClearAndJoined) {
  const Case& c = GetParam();
  const Shape shape = ShapeOf(c.name);
  ASSERT_NO_FATAL_FAILURE(OpenPage(c.meth, c.name));
  const auto big = [&](int b) {
    if (!Page()->dabs[b].inuse) return false;
    const Rc r = RectOf(Page()->dabs[b]);
    return r.w() >= 60 && r.h() >= 40;
  };
  // The boxes lowest on the page first: their arrows come down through open
  // space, where the moved box can stand.
  std::vector<int> order;
  for (int b = 0; b < Page()->dabslots; ++b)
    if (big(b)) order.push_back(b);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return Page()->dabs[a].rect[1] > Page()->dabs[b].rect[1]; });
  // A box but `t` and `b` that stands clear of the others with its middle
  // on the point the arrow into `t` is dragged at; -1 none.
  const auto moverAt = [&](int x, int y, int t, int b) {
    for (const int k : order) {
      if (k == t || k == b) continue;
      const Rc k0 = RectOf(Page()->dabs[k]);
      const Rc at = k0.Moved(Snap(x - k0.cx()), Snap(y - k0.cy()));
      bool clear = at.t > 30 && at.l > 30;
      for (int o = 0; o < Page()->dabslots && clear; ++o)
        if (o != k && Page()->dabs[o].inuse && RectOf(Page()->dabs[o]).Meets(at, 15)) clear = false;
      if (clear) return k;
    }
    return -1;
  };
  const auto moverFor = [&](int t, int b) {
    const Rc to = RectOf(Page()->dabs[t]);
    return moverAt(Snap(to.cx()), Snap((20 + to.t) / 2), t, b);
  };
  int into = -1, branch = -1;
  for (const bool needFit : {true, false})
    for (const int t : order) {
      if (into >= 0) break;
      if (shape == Shape::kFork) {
        for (const int b : order)
          if (into < 0 && b != t && (!needFit || moverFor(t, b) >= 0) &&
              ForkInto(m_, d_, t, b, "Shaped"))
            into = t, branch = b;
      } else if ((!needFit || moverFor(t, -1) >= 0) &&
                 (shape == Shape::kJoin ? JoinInto(m_, d_, t, "Shaped")
                                        : TunnelInto(m_, d_, t, "Shaped"))) {
        into = t;
      }
    }
  ASSERT_GE(into, 0) << "room for the arrow: " << PageState(m_, Page());
  const int net = NetNamed(m_, Page(), "Shaped");
  ASSERT_GE(net, 0);
  ASSERT_EQ(NetPieces(Page(), net), 1) << Dump(Page());
  ASSERT_EQ(Crossings(m_, Page()), "") << "before";
  // The point the box is dragged to: the node, or the arrow's middle.
  const Rc t = RectOf(Page()->dabs[into]);
  int tx = Snap(t.cx()), ty = Snap((20 + t.t) / 2);
  if (OntoTheRun(c.name))
    for (const Seg& s : Segs(Page()))
      if (s.h && NetOfLink(Page(), s.lnk) == net) tx = Snap((s.a + s.b) / 2), ty = s.fixed;
  // The box that fits there, else any other: a refusal is then to be said.
  int mover = moverAt(tx, ty, into, branch);
  for (const int b : order)
    if (mover < 0 && b != into && b != branch) mover = b;
  ASSERT_GE(mover, 0);
  const int act = Page()->dabs[mover].actid;
  ::InvalidateRect(f_->GetSafeHwnd(), nullptr, TRUE);
  QApplication::processEvents();
  Shot(std::string(c.name) + "_before");
  const Rc r = RectOf(Page()->dabs[mover]);
  const std::string before = PageState(m_, Page());
  const std::size_t asked = (*boxes_)->Calls().size();
  (*boxes_)->Answer(IDOK);
  Drag(r.cx(), r.cy(), tx, ty);
  EXPECT_EQ(pressed_, pm::procdata::kSubBox);
  (*boxes_)->DropPending();
  Shot(std::string(c.name) + "_after");
  if (RectOf(Page()->dabs[BoxOfAct(Page(), act)]).l == r.l &&
      RectOf(Page()->dabs[BoxOfAct(Page(), act)]).t == r.t) {
    EXPECT_EQ(PageState(m_, Page()), before) << "the move was given back whole";
    ASSERT_EQ((*boxes_)->Calls().size(), asked + 1) << "the refusal was said";
  } else {
    EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked: " << AskedSince(asked);
  }
  EXPECT_EQ(Crossings(m_, Page()), "") << Dump(Page());
  EXPECT_EQ(NetPieces(Page(), NetNamed(m_, Page(), "Shaped")), 1) << Dump(Page());
  EXPECT_EQ(EndsOffTheirBoxes(m_, Page()), "") << Dump(Page());
  EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");

  // Saved by File > Save As, closed, and opened again as "-m" opens it.
  const std::string saved = (TempDir() / (std::string(c.name) + "_saved.xv1")).string();
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* files = dynamic_cast<QFileDialog*>(&q);
    if (!files) return q.reject();
    files->selectFile(QString::fromStdString(saved));
    q.accept();
  });
  frame_->SendMessage(WM_COMMAND, 25204, 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_STREQ(m_->filename, saved.c_str());
  const int dgr = d_;
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
  m_ = nullptr;
  const std::size_t opened = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + saved));
  QApplication::processEvents();
  const std::string said = AskedSince(opened);
  EXPECT_EQ(said.find("amaged"), std::string::npos) << said;
  sModel* back = gp_cm;
  ASSERT_NE(back, nullptr);
  ASSERT_LT(dgr, back->dgrslots);
  const sPage* page = back->dgrs[dgr].page;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Crossings(back, page), "") << "the file";
  const int backNet = NetNamed(back, page, "Shaped");
  ASSERT_GE(backNet, 0) << "the file keeps the arrow";
  EXPECT_EQ(NetPieces(page, backNet), 1) << "the file's arrow is one piece";
}

INSTANTIATE_TEST_SUITE_P(
    EachPageAndArrow, ProgramShapeMovesTest,
    ::testing::Values(Case{"Idef0OntoFork", kMethIdef0, Action::kDrag, Target::kBorder},
                      Case{"Idef0OntoJoin", kMethIdef0, Action::kDrag, Target::kBorder},
                      Case{"Idef0OntoTunnel", kMethIdef0, Action::kDrag, Target::kBorder},
                      Case{"Idef3OntoFork", kMethIdef3, Action::kDrag, Target::kBorder},
                      Case{"Idef3OntoJoin", kMethIdef3, Action::kDrag, Target::kBorder},
                      Case{"Idef3OntoTunnel", kMethIdef3, Action::kDrag, Target::kBorder},
                      Case{"DfdOntoFork", kMethDfd, Action::kDrag, Target::kBorder},
                      Case{"DfdOntoJoin", kMethDfd, Action::kDrag, Target::kBorder},
                      Case{"DfdOntoTunnel", kMethDfd, Action::kDrag, Target::kBorder},
                      Case{"Idef0OntoForkRun", kMethIdef0, Action::kDrag, Target::kBorder},
                      Case{"Idef0OntoJoinRun", kMethIdef0, Action::kDrag, Target::kBorder},
                      Case{"Idef3OntoForkRun", kMethIdef3, Action::kDrag, Target::kBorder},
                      Case{"Idef3OntoJoinRun", kMethIdef3, Action::kDrag, Target::kBorder},
                      Case{"DfdOntoForkRun", kMethDfd, Action::kDrag, Target::kBorder},
                      Case{"DfdOntoJoinRun", kMethDfd, Action::kDrag, Target::kBorder}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The data flow page of the sample with, drawn by the arrow tool, a branch
// from a segment of "Stock level" to the top of one showing of "Stock
// file" and a join from the other showing's top onto that branch.
class ProgramDrawnShapeTest : public ProgramShapeMovesTest {
 protected:
  void DrawBranchAndJoin() {
    ASSERT_NO_FATAL_FAILURE(OpenPage(kMethDfd, "DrawnJoin"));
    net_ = NetNamed(m_, Page(), "Stock level");
    ASSERT_GE(net_, 0);
    // The data store "Stock file" and its second showing, in the same row.
    const int named = BoxNamed(m_, Page(), "Stock file");
    ASSERT_GE(named, 0);
    std::vector<int> stores;
    for (int b = 0; b < Page()->dabslots; ++b)
      if (Page()->dabs[b].inuse && Page()->dabs[b].rect[1] == Page()->dabs[named].rect[1] &&
          Page()->dabs[b].rect[3] == Page()->dabs[named].rect[3])
        stores.push_back(b);
    ASSERT_EQ(stores.size(), 2u) << PageState(m_, Page());
    std::sort(stores.begin(), stores.end(),
              [&](int a, int b) { return Page()->dabs[a].rect[0] < Page()->dabs[b].rect[0]; });
    const Rc left = RectOf(Page()->dabs[stores[0]]), right = RectOf(Page()->dabs[stores[1]]);
    // The longest row of the arrow among the links, clicked in its middle.
    const auto longestRow = [&](const std::vector<int>& links) {
      Seg best{};
      int len = -1;
      for (const Seg& s : Segs(Page()))
        if (s.h && NetOfLink(Page(), s.lnk) == net_ &&
            std::find(links.begin(), links.end(), s.lnk) != links.end() &&
            std::abs(s.b - s.a) > len)
          best = s, len = std::abs(s.b - s.a);
      return std::make_pair(len, best);
    };
    std::vector<int> before;
    for (const Seg& s : Segs(Page()))
      if (NetOfLink(Page(), s.lnk) == net_) before.push_back(s.lnk);
    const auto [len0, trunk] = longestRow(before);
    ASSERT_GT(len0, 20) << Dump(Page());
    Tool(NumberOf(pm::uiresources::kCmdArrowTool));
    LeftClickAt(View(), At(Snap((trunk.a + trunk.b) / 2), trunk.fixed));
    LeftClickAt(View(), At(Snap(right.cx()), right.t));
    Tool(NumberOf(pm::uiresources::kCmdPointerTool));
    std::vector<int> branch;
    for (const Seg& s : Segs(Page()))
      if (NetOfLink(Page(), s.lnk) == net_ &&
          std::find(before.begin(), before.end(), s.lnk) == before.end())
        branch.push_back(s.lnk);
    ASSERT_FALSE(branch.empty()) << "the branch was drawn: " << Dump(Page());
    const auto [len1, run] = longestRow(branch);
    ASSERT_GT(len1, 10) << Dump(Page());
    run_ = run;
    Tool(NumberOf(pm::uiresources::kCmdArrowTool));
    LeftClickAt(View(), At(Snap(left.cx()), left.t));
    LeftClickAt(View(), At(Snap((run.a + run.b) / 2), run.fixed));
    Tool(NumberOf(pm::uiresources::kCmdPointerTool));
    Shot("DrawnJoin_drawn");
    links_ = LinksOf(Page(), net_);
    ASSERT_GT(links_.size(), std::set<int>(branch.begin(), branch.end()).size() +
                                 std::set<int>(before.begin(), before.end()).size())
        << "the join was drawn: " << Dump(Page());
    ASSERT_EQ(NetPieces(Page(), net_), 1) << Dump(Page());
    ASSERT_EQ(Crossings(m_, Page()), "") << "before";
    EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");
  }

  static std::set<int> LinksOf(const sPage* p, int net) {
    std::set<int> out;
    for (const Seg& s : Segs(p))
      if (NetOfLink(p, s.lnk) == net) out.insert(s.lnk);
    return out;
  }

  // Saved by File > Save As, closed, and opened again as "-m" opens it: no
  // damaged-arrows report, and "Stock level" one piece with `links` links.
  void SaveAndReopen(const std::string& name, std::size_t links) {
    const std::string drawn = Dump(Page());
    const std::string saved = (TempDir() / (name + "_saved.xv1")).string();
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* files = dynamic_cast<QFileDialog*>(&q);
      if (!files) return q.reject();
      files->selectFile(QString::fromStdString(saved));
      q.accept();
    });
    frame_->SendMessage(WM_COMMAND, 25204, 0);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    ASSERT_STREQ(m_->filename, saved.c_str());
    const int dgr = d_;
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
    while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    m_ = nullptr;
    const std::size_t opened = (*boxes_)->Calls().size();
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + saved));
    QApplication::processEvents();
    const std::string said = AskedSince(opened);
    EXPECT_EQ(said.find("amaged"), std::string::npos) << said << "\nsaved: " << drawn;
    sModel* back = gp_cm;
    ASSERT_NE(back, nullptr);
    ASSERT_LT(dgr, back->dgrslots);
    const sPage* page = back->dgrs[dgr].page;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Crossings(back, page), "") << "the file";
    const int backNet = NetNamed(back, page, "Stock level");
    ASSERT_GE(backNet, 0) << "the file keeps the arrow";
    EXPECT_EQ(NetPieces(page, backNet), 1) << "the file's arrow is one piece";
    EXPECT_EQ(LinksOf(page, backNet).size(), links) << "every link kept: " << Dump(page);
  }

  int net_ = -1;
  Seg run_{};
  std::set<int> links_;
};

// The saved page opens again as it was saved, the join's link kept.
TEST_F(ProgramDrawnShapeTest, AJoinDrawnOntoABranchOpensAgainUndamaged) {
  ASSERT_NO_FATAL_FAILURE(DrawBranchAndJoin());
  SaveAndReopen("DrawnJoin", links_.size());
}

// "Warehouse", on none of these arrows, dragged by the mouse onto the
// branch's bent run where the join meets it, and onto the run's middle:
// afterwards no arrow runs through a box and the arrow is one piece with
// its ends on their boxes, or the move was given back whole and said; the
// saved file opens again undamaged.
TEST_F(ProgramDrawnShapeTest, ABoxDraggedOntoADrawnJoinLeavesItClear) {
  for (const bool atTheJoin : {true, false}) {
    SCOPED_TRACE(atTheJoin ? "onto the join" : "onto the run's middle");
    ASSERT_NO_FATAL_FAILURE(DrawBranchAndJoin());
    // The join's point: where two sinks of the arrow meet a source.
    int tx = Snap((run_.a + run_.b) / 2), ty = run_.fixed;
    if (atTheJoin)
      for (const Seg& s : Segs(Page()))
        if (NetOfLink(Page(), s.lnk) == net_ && !s.h && s.o2 == -1 && s.b == run_.fixed &&
            std::min(run_.a, run_.b) < s.fixed && s.fixed < std::max(run_.a, run_.b))
          tx = s.fixed;
    const int mover = BoxNamed(m_, Page(), "Warehouse");
    ASSERT_GE(mover, 0);
    const int act = Page()->dabs[mover].actid;
    const Rc r = RectOf(Page()->dabs[mover]);
    const std::string before = PageState(m_, Page());
    const std::size_t asked = (*boxes_)->Calls().size();
    (*boxes_)->Answer(IDOK);
    Drag(r.cx(), r.cy(), r.cx() + Snap(tx - r.cx()), r.cy() + Snap(ty - r.cy()));
    EXPECT_EQ(pressed_, pm::procdata::kSubBox);
    (*boxes_)->DropPending();
    Shot(std::string("DrawnJoin_moved_") + (atTheJoin ? "join" : "run"));
    const Rc now = RectOf(Page()->dabs[BoxOfAct(Page(), act)]);
    if (now.l == r.l && now.t == r.t) {
      EXPECT_EQ(PageState(m_, Page()), before) << "the move was given back whole";
      EXPECT_EQ((*boxes_)->Calls().size(), asked + 1) << "the refusal was said";
    } else {
      EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked: " << AskedSince(asked);
    }
    EXPECT_EQ(Crossings(m_, Page()), "") << Dump(Page());
    EXPECT_EQ(NetPieces(Page(), net_), 1) << Dump(Page());
    EXPECT_EQ(EndsOffTheirBoxes(m_, Page()), "") << Dump(Page());
    EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");
    SaveAndReopen(std::string("DrawnJoinMoved") + (atTheJoin ? "Join" : "Run"),
                  LinksOf(Page(), net_).size());
    while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    m_ = nullptr;
    d_ = -1;
  }
}

class ProgramBelowMovesTest : public ProgramBoxMovesTest {
 protected:
  // The link whose source is on the bottom side of the activity's box and
  // whose sink is on the border, -1 none.
  int LinkDownToTheBorder(int act) const {
    const std::vector<Seg> segs = Segs(Page());
    for (const Seg& s : segs) {
      if (!AtBox(s.o1, s.a1, act)) continue;
      for (const Seg& t : segs)
        if (t.lnk == s.lnk && ((t.labd & 0x40) != 0 || (t.o2 == 5000 && t.a2 == -1))) return s.lnk;
    }
    return -1;
  }
};

// On the IDEF0 and IDEF3 pages: an arrow drawn with the arrow tool from a
// box's bottom down to the border, and another box dragged by the mouse
// onto the arrow's middle. Afterwards the arrow goes round the box, still
// from its box to the border, or the move was given back whole and said;
// no arrow or squiggle runs through a box.
TEST_P(ProgramBelowMovesTest, AnArrowDownToTheBorderGoesRoundABoxMovedOntoIt) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenPage(c.meth, c.name));
  // The page's bottom border, above its title block.
  const int height = std::min(Page()->ycells * 5, g_yborder + 15), width = Page()->xcells * 5;
  const auto big = [&](int b) {
    if (!Page()->dabs[b].inuse) return false;
    const Rc r = RectOf(Page()->dabs[b]);
    return r.w() >= 60 && r.h() >= 40;
  };
  // A box with a clear column below it to the border, and another that
  // stands clear of the rest with its middle on that column's middle.
  int from = -1, mover = -1, x = 0, mid = 0;
  for (int b = 0; b < Page()->dabslots && from < 0; ++b) {
    if (!big(b)) continue;
    const Rc r = RectOf(Page()->dabs[b]);
    const int cx = Snap(r.cx()), cm = Snap((r.b + height - 10) / 2);
    if (height - 10 - r.b < 140 || !ClearLine(Page(), false, cx, r.b + 15, height - 10, {}))
      continue;
    for (int k = 0; k < Page()->dabslots && mover < 0; ++k) {
      if (k == b || !big(k)) continue;
      const Rc k0 = RectOf(Page()->dabs[k]);
      const Rc at = k0.Moved(Snap(cx - k0.cx()), Snap(cm - k0.cy()));
      bool clear = at.t > r.b + 30 && at.b < height - 40 && at.l > 30 && at.r < width - 40;
      for (int o = 0; o < Page()->dabslots && clear; ++o)
        if (o != k && Page()->dabs[o].inuse && RectOf(Page()->dabs[o]).Meets(at, 15)) clear = false;
      if (clear) from = b, mover = k, x = cx, mid = cm;
    }
  }
  ASSERT_GE(from, 0) << "room below a box: " << PageState(m_, Page());
  const int act = Page()->dabs[from].actid, moverAct = Page()->dabs[mover].actid;
  const Rc r = RectOf(Page()->dabs[from]);
  Tool(NumberOf(pm::uiresources::kCmdArrowTool));
  LeftClickAt(View(), At(x, r.b));
  LeftClickAt(View(), At(x, height - 10));
  Tool(NumberOf(pm::uiresources::kCmdPointerTool));
  const int link = LinkDownToTheBorder(act);
  Shot(std::string(c.name) + "_drawn");
  ASSERT_GE(link, 0) << "the arrow was drawn from " << x << "," << r.b << " to " << x << ","
                     << height - 10 << ": " << Dump(Page());
  ASSERT_EQ(Crossings(m_, Page()), "") << "before";
  Shot(std::string(c.name) + "_before");
  const Rc k0 = RectOf(Page()->dabs[mover]);
  const std::string before = PageState(m_, Page());
  const std::size_t asked = (*boxes_)->Calls().size();
  (*boxes_)->Answer(IDOK);
  Drag(k0.cx(), k0.cy(), k0.cx() + Snap(x - k0.cx()), k0.cy() + Snap(mid - k0.cy()));
  EXPECT_EQ(pressed_, pm::procdata::kSubBox);
  (*boxes_)->DropPending();
  Shot(std::string(c.name) + "_after");
  // Either the box stands on the arrow's column with the arrow laid round
  // it, or the move was given back whole and the user told.
  const Rc k1 = RectOf(Page()->dabs[BoxOfAct(Page(), moverAct)]);
  if (k1.l == k0.l && k1.t == k0.t) {
    EXPECT_EQ(PageState(m_, Page()), before) << "the move was given back whole";
    EXPECT_EQ((*boxes_)->Calls().size(), asked + 1) << "the refusal was said";
  } else {
    EXPECT_TRUE(k1.l < x && x < k1.r && k1.t < mid && mid < k1.b)
        << "the box stands on the arrow's column";
    EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked";
  }
  EXPECT_EQ(Crossings(m_, Page()), "") << Dump(Page());
  EXPECT_GE(LinkDownToTheBorder(act), 0) << "still from its box to the border: " << Dump(Page());
  EXPECT_EQ(EndsOffTheirBoxes(m_, Page()), "") << Dump(Page());
  EXPECT_EQ(LeadersThroughBoxes(m_, Page()), "");
  EXPECT_EQ(pm::procdata::CheckSegmentTables(Page()), "");
}

INSTANTIATE_TEST_SUITE_P(
    EachPage, ProgramBelowMovesTest,
    ::testing::Values(Case{"Idef0Below", kMethIdef0, Action::kDrag, Target::kBorder},
                      Case{"Idef3Below", kMethIdef3, Action::kDrag, Target::kBorder}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

std::vector<Case> Cases() {
  std::vector<Case> out;
  static const char* const names[3][4][2] = {
      {{"Idef0DragBorder", "Idef0DragBetween"},
       {"Idef0ResizeBorder", "Idef0ResizeBetween"},
       {"Idef0DrawBorder", "Idef0DrawBetween"},
       {"Idef0SelectionBorder", "Idef0SelectionBetween"}},
      {{"Idef3DragBorder", "Idef3DragBetween"},
       {"Idef3ResizeBorder", "Idef3ResizeBetween"},
       {"Idef3DrawBorder", "Idef3DrawBetween"},
       {"Idef3SelectionBorder", "Idef3SelectionBetween"}},
      {{"DfdDragBorder", "DfdDragBetween"},
       {"DfdResizeBorder", "DfdResizeBetween"},
       {"DfdDrawBorder", "DfdDrawBetween"},
       {"DfdSelectionBorder", "DfdSelectionBetween"}},
  };
  const BYTE meths[3] = {kMethIdef0, kMethIdef3, kMethDfd};
  const Action actions[4] = {Action::kDrag, Action::kResize, Action::kDraw, Action::kSelection};
  for (int k = 0; k < 3; ++k)
    for (int a = 0; a < 4; ++a)
      for (int t = 0; t < 2; ++t)
        out.push_back(
            {names[k][a][t], meths[k], actions[a], t == 0 ? Target::kBorder : Target::kBetween});
  return out;
}

INSTANTIATE_TEST_SUITE_P(EachPageActionAndArrow, ProgramBoxMovesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pm::test
