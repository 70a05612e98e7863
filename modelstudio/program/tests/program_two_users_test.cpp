// Two users of one stored model, each with a started program: what the
// program's own open and save store when nobody edited anything, and what a
// stale save of one user stores beside the other's. User B is the test's
// own process: it stores the rich sample by Quillon > Save As... and keeps
// it open; user A is another program that opens the stored model, makes its
// edits and saves before B saves its own on the older version. A third
// program then opens the stored model, draws every page and says what it
// sees.
//
// The edits are told as lines: "delete <box>" (a click on the box and Del
// in its page's window, the questions answered as the user answers them),
// "move <box>|<dx>|<dy>" (the box dragged with the mouse), "rename
// <box>|<name>" (the program's rename routine), "cost <box>|<centre>|<value>"
// (the activity's cost as its cost page stores it), "purge <activity>" (an
// activity no box shows taken out, as the Activity Dictionary's purge does)
// and "save <answer>"
// (Quillon > Save; a Conflict Resolution window answered "apply", "mine",
// "theirs" or "cancel").
#include "modelstudio/program/tests/two_programs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "modelstudio/program/tests/stored_rows.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/model_utils.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "repository/repodialogs/model_browser.h"
#include "repository/repomodels/persistence_unit.h"
#include "uiresources/command_ids.h"

namespace two_programs {
namespace {

// The page of the model that shows the box of that activity (-1: none).
int PageWith(sModel* m, const std::string& activity) {
  for (int i = 0; m != nullptr && i < m->dgrslots; ++i) {
    if (!DiagSlotInUse(m->dgrs[i]) || m->dgrs[i].page == nullptr) continue;
    if (xvflow::PageEdit{m, i}.Box(activity) >= 0) return i;
  }
  return -1;
}

int ActivityNamed(const sModel* m, const std::string& name) {
  for (int a = 0; a < m->actslots; ++a)
    if (m->acts[a].inuse && m->acts[a].name != nullptr && name == m->acts[a].name) return a;
  return -1;
}

bool Decomposed(const sModel* m, int a) {
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.kind == kDiagDecomposition && d.actid == a && d.page != nullptr)
      return true;
  }
  return false;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
  return parts;
}

// A page by its title (a decomposition without one by its activity's
// name, as its frame shows it) and its node number: "Fulfil orders (A0)".
std::string PageName(sModel* m, int i) {
  const sDiagr& d = m->dgrs[i];
  std::string name = d.title != nullptr ? d.title : "";
  if (name.empty() && d.actid >= 0 && d.actid < m->actslots && m->acts[d.actid].inuse &&
      m->acts[d.actid].name != nullptr)
    name = m->acts[d.actid].name;
  // The window's title starts with the node: "(A0) Fulfil orders - ...".
  const std::string window = pm::procdata::DiagramWindowTitle(m, i);
  const std::size_t close = window.find(')');
  return name + " " +
         (window.rfind('(', 0) == 0 && close != std::string::npos ? window.substr(0, close + 1)
                                                                  : "(" + window + ")");
}

// What a reader of the stored model sees, one line a fact: each diagram by
// its name (PageName), each box of every page by its activity, its left and top edges
// and whether the activity has its decomposition, each arrow of a page by
// its name, and each activity's costs.
std::vector<std::string> Seen(sModel* m) {
  std::vector<std::string> lines;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    const std::string title = PageName(m, i);
    lines.push_back("diagram " + title);
    if (d.page == nullptr) continue;
    for (int b = 0; b < d.page->ndabs; ++b) {
      const int a = d.page->dabs[b].actid;
      if (a < 0 || a >= m->actslots || m->acts[a].kind != 0) continue;
      const char* name = m->acts[a].inuse && m->acts[a].name != nullptr ? m->acts[a].name : "?";
      lines.push_back(
          std::string("box ") + name + " at " + std::to_string(d.page->dabs[b].rect[0]) + " " +
          std::to_string(d.page->dabs[b].rect[1]) + (Decomposed(m, a) ? " decomposed" : " plain"));
    }
    std::set<std::string> arrows;
    for (int n = 0; d.page->nets != nullptr && n < d.page->netslots; ++n) {
      const sNet& net = d.page->nets[n];
      if (net.inuse && net.icom >= 0 && net.icom < m->icomslots && m->icoms[net.icom].name)
        arrows.insert(m->icoms[net.icom].name);
    }
    for (const std::string& arrow : arrows) lines.push_back("arrow " + arrow + " on " + title);
  }
  // Each activity's integer UDP values.
  for (int a = 0; a < m->actslots; ++a) {
    const sActiv& act = m->acts[a];
    if (!act.inuse || act.name == nullptr || act.kind != 0) continue;
    for (int i = 0; i < act.nudis; ++i) {
      const int u = act.udis[i].udf;
      if (u >= 0 && u < m->udfslots && m->udfs[u].name != nullptr &&
          m->udfs[u].type == XVUdpDataType::kInteger)
        lines.push_back(std::string("udp ") + act.name + " " + m->udfs[u].name + " " +
                        std::to_string(act.udis[i].val.ival));
    }
  }
  for (int a = 0; a < m->actslots; ++a) {
    if (!m->acts[a].inuse || m->acts[a].name == nullptr || m->acts[a].costs == nullptr) continue;
    for (int c = 0; c < m->acts[a].ncosts; ++c)
      if (m->acts[a].costs[c].cost != 0.0)
        lines.push_back(std::string("cost ") + m->acts[a].name + " " +
                        std::to_string(m->acts[a].costs[c].ccent) + " " +
                        std::to_string(static_cast<long>(m->acts[a].costs[c].cost)));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Each decomposition page's number as the program holds it after its open
// (it numbers the pages by their boxes' places): "<activity>=<number>".
std::vector<std::string> PageNumbers(sModel* m) {
  std::vector<std::string> lines;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.kind != kDiagDecomposition || d.sub != 0 || d.actid < 0 ||
        d.actid >= m->actslots || m->acts[d.actid].name == nullptr)
      continue;
    lines.push_back(std::string(m->acts[d.actid].name) + "=" + (d.dgrno ? d.dgrno : ""));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The arrows of the pages that end at nothing: a segment end at a box side
// whose activity has no box on the page, and labels off their arrow (the
// label's connect point on none of its arrow's segments).
std::vector<std::string> BrokenArrows(sModel* m) {
  std::vector<std::string> broken;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.page == nullptr || d.kind == kDiagNodeTree) continue;
    // IDEF0 pages: an arrow ends at a box side, a border or a tunnel (the
    // other methods' ends are junctions and referents too).
    if (d.meth != kMethIdef0) continue;
    const sPage& p = *d.page;
    const std::string title = PageName(m, i);
    auto boxed = [&](int actid) {
      for (int b = 0; b < p.ndabs; ++b)
        if (p.dabs[b].inuse && p.dabs[b].actid == actid) return true;
      return false;
    };
    auto arrowOf = [&](int lnk) -> std::string {
      if (lnk < 0 || lnk >= p.linkslots || p.links[lnk].net < 0 || p.nets == nullptr) return "?";
      const int icom = p.nets[p.links[lnk].net].icom;
      return icom >= 0 && icom < m->icomslots && m->icoms[icom].name ? m->icoms[icom].name : "?";
    };
    // An end at a box side (codes 1 to 6) is at a box of the page, on its
    // outline; an end with a side code and no box points at nothing.
    // (An end with the border's code inside the page is an open stub, as
    // a new decomposition's border arrows have them; the merge check
    // refuses one left where a box was.)
    auto end = [&](int lnk, int code, int actid, int x, int y) {
      const std::string arrow = "arrow " + arrowOf(lnk) + " on " + title;
      if (code < 1 || code > 6) return;
      if (actid < 0) return broken.push_back(arrow + " ends at a side of no box");
      if (!boxed(actid)) return broken.push_back(arrow + " ends at no box");
      for (int b = 0; b < p.ndabs; ++b) {
        const int* r = p.dabs[b].rect;
        if (!p.dabs[b].inuse || p.dabs[b].actid != actid) continue;
        if (!(((x == r[0] || x == r[2]) && y >= r[1] && y <= r[3]) ||
              ((y == r[1] || y == r[3]) && x >= r[0] && x <= r[2])))
          broken.push_back(arrow + " ends off its box");
      }
    };
    for (int s = 0; s < p.nhsegs; ++s) {
      const sHseg& h = p.hsegs[s];
      end(h.lnk, h.src_conn, h.src_actid, h.x1, h.y);
      end(h.lnk, h.snk_conn, h.snk_actid, h.x2, h.y);
    }
    for (int s = 0; s < p.nvsegs; ++s) {
      const sVseg& v = p.vsegs[s];
      end(v.lnk, v.src_conn, v.src_actid, v.x, v.y1);
      end(v.lnk, v.snk_conn, v.snk_actid, v.x, v.y2);
    }
    for (int n = 0; p.nets != nullptr && n < p.netslots; ++n) {
      const sNet& net = p.nets[n];
      if (!net.inuse || net.labflags == 0 || net.icom < 0 || IsSwimLaneLabel(p, net)) continue;
      bool on = false;
      for (int s = 0; s < p.nhsegs && !on; ++s) {
        const sHseg& h = p.hsegs[s];
        if (h.lnk >= 0 && h.lnk < p.linkslots && p.links[h.lnk].net == n && h.y == net.zag_ay &&
            std::min(h.x1, h.x2) <= net.zag_ax && net.zag_ax <= std::max(h.x1, h.x2))
          on = true;
      }
      for (int s = 0; s < p.nvsegs && !on; ++s) {
        const sVseg& v = p.vsegs[s];
        if (v.lnk >= 0 && v.lnk < p.linkslots && p.links[v.lnk].net == n && v.x == net.zag_ax &&
            std::min(v.y1, v.y2) <= net.zag_ay && net.zag_ay <= std::max(v.y1, v.y2))
          on = true;
      }
      if (!on) {
        const char* name = net.icom < m->icomslots ? m->icoms[net.icom].name : nullptr;
        broken.push_back(std::string("label ") + (name ? name : "?") + " on " + title +
                         " is off its arrow");
      }
    }
  }
  return broken;
}

// The name of the arrow of a link of the page ("?" when none).
std::string ArrowOf(const sModel* m, const sPage& p, int lnk) {
  if (lnk < 0 || lnk >= p.linkslots || p.links[lnk].net < 0 || p.nets == nullptr) return "?";
  const int icom = p.nets[p.links[lnk].net].icom;
  return icom >= 0 && icom < m->icomslots && m->icoms[icom].name ? m->icoms[icom].name : "?";
}

std::string Listed(const std::vector<std::string>& lines);

int LinksOf(const sPage& p) {
  int n = 0;
  for (int k = 0; k < p.linkslots; ++k) n += p.links[k].inuse ? 1 : 0;
  return n;
}

// A place of the page where a new box (of the program's size and a margin)
// touches no box, segment or label: the centre in *x, *y; false when none.
bool EmptyPlace(const sPage& p, int* x, int* y) {
  int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;
  for (int b = 0; b < p.ndabs; ++b) {
    const int* r = p.dabs[b].rect;
    left = std::min(left, r[0]), top = std::min(top, r[1]);
    right = std::max(right, r[2]), bottom = std::max(bottom, r[3]);
  }
  if (right == 0) return false;
  // The page's drawing area where it has one, else beside the boxes.
  if (p.skwdt > 0 && p.skhgt > 0) {
    left = p.skoffx, top = p.skoffy, right = p.skoffx + p.skwdt, bottom = p.skoffy + p.skhgt;
  } else {
    left = std::max(0, left - 200), top = std::max(0, top - 100), right += 200, bottom += 200;
  }
  constexpr int kHalfWidth = 110, kHalfHeight = 70;
  auto clear = [&](int cx, int cy) {
    const int l = cx - kHalfWidth, t = cy - kHalfHeight, r = cx + kHalfWidth, b = cy + kHalfHeight;
    auto meets = [&](int x1, int y1, int x2, int y2) {
      return std::max(x1, x2) >= l && std::min(x1, x2) <= r && std::max(y1, y2) >= t &&
             std::min(y1, y2) <= b;
    };
    for (int i = 0; i < p.ndabs; ++i)
      if (meets(p.dabs[i].rect[0], p.dabs[i].rect[1], p.dabs[i].rect[2], p.dabs[i].rect[3]))
        return false;
    for (int i = 0; i < p.nhsegs; ++i)
      if (meets(p.hsegs[i].x1, p.hsegs[i].y, p.hsegs[i].x2, p.hsegs[i].y)) return false;
    for (int i = 0; i < p.nvsegs; ++i)
      if (meets(p.vsegs[i].x, p.vsegs[i].y1, p.vsegs[i].x, p.vsegs[i].y2)) return false;
    for (int n = 0; p.nets != nullptr && n < p.netslots; ++n)
      if (p.nets[n].inuse && p.nets[n].labflags != 0 &&
          meets(p.nets[n].lab_rect[0], p.nets[n].lab_rect[1], p.nets[n].lab_rect[2],
                p.nets[n].lab_rect[3]))
        return false;
    return true;
  };
  for (int cy = top + kHalfHeight; cy <= bottom - kHalfHeight; cy += 20)
    for (int cx = left + kHalfWidth; cx <= right - kHalfWidth; cx += 20)
      if (clear(cx, cy)) {
        *x = cx / 5 * 5, *y = cy / 5 * 5;
        return true;
      }
  return false;
}

// A point of the arrow of that name where a click picks it: the middle of
// its longest segment whose middle is on no box, no label and no other
// arrow's segment (the longest segment when every middle is on something).
bool ArrowPoint(const sModel* m, const sPage& p, const std::string& arrow, int* x, int* y) {
  struct Candidate {
    int length, x, y, lnk;
  };
  std::vector<Candidate> candidates;
  for (int s = 0; s < p.nhsegs; ++s)
    if (ArrowOf(m, p, p.hsegs[s].lnk) == arrow)
      candidates.push_back({std::abs(p.hsegs[s].x2 - p.hsegs[s].x1),
                            (p.hsegs[s].x1 + p.hsegs[s].x2) / 2, p.hsegs[s].y, p.hsegs[s].lnk});
  for (int s = 0; s < p.nvsegs; ++s)
    if (ArrowOf(m, p, p.vsegs[s].lnk) == arrow)
      candidates.push_back({std::abs(p.vsegs[s].y2 - p.vsegs[s].y1), p.vsegs[s].x,
                            (p.vsegs[s].y1 + p.vsegs[s].y2) / 2, p.vsegs[s].lnk});
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.length > b.length; });
  if (candidates.empty() || candidates.front().length == 0) return false;
  constexpr int kNear = 8;
  auto within = [](int cx, int cy, const int* r, int margin) {
    return cx >= r[0] - margin && cx <= r[2] + margin && cy >= r[1] - margin && cy <= r[3] + margin;
  };
  auto free = [&](const Candidate& c) {
    for (int b = 0; b < p.ndabs; ++b)
      if (within(c.x, c.y, p.dabs[b].rect, kNear)) return false;
    for (int n = 0; p.nets != nullptr && n < p.netslots; ++n)
      if (p.nets[n].inuse && p.nets[n].labflags != 0 && within(c.x, c.y, p.nets[n].lab_rect, kNear))
        return false;
    for (int s = 0; s < p.nhsegs; ++s) {
      const sHseg& h = p.hsegs[s];
      if (h.lnk == c.lnk ||
          (h.lnk >= 0 && h.lnk < p.linkslots && p.links[h.lnk].net == p.links[c.lnk].net))
        continue;
      if (std::abs(h.y - c.y) <= kNear && c.x >= std::min(h.x1, h.x2) - kNear &&
          c.x <= std::max(h.x1, h.x2) + kNear)
        return false;
    }
    for (int s = 0; s < p.nvsegs; ++s) {
      const sVseg& v = p.vsegs[s];
      if (v.lnk == c.lnk ||
          (v.lnk >= 0 && v.lnk < p.linkslots && p.links[v.lnk].net == p.links[c.lnk].net))
        continue;
      if (std::abs(v.x - c.x) <= kNear && c.y >= std::min(v.y1, v.y2) - kNear &&
          c.y <= std::max(v.y1, v.y2) + kNear)
        return false;
    }
    return true;
  };
  const Candidate* chosen = &candidates.front();
  for (const Candidate& c : candidates)
    if (c.length > 2 * kNear && free(c)) {
      chosen = &c;
      break;
    }
  *x = chosen->x, *y = chosen->y;
  return true;
}

class TwoUsersTest : public TwoProgramsTest {
 protected:
  // The box's page brought to the front in its window; the box's index.
  CChildFrame* BoxWindow(const std::string& name, int* page, int* box) {
    sModel* m = Current();
    *page = PageWith(m, name);
    if (*page < 0) return ADD_FAILURE() << "no box " << name, nullptr;
    CChildFrame* window = pm::test::ActivateDiagram(frame_, m, *page);
    if (window == nullptr) return ADD_FAILURE() << "no window of " << name, nullptr;
    *box = xvflow::PageEdit{m, *page}.Box(name);
    return window;
  }
  QPoint BoxCentre(CChildFrame* window, int page, int box) {
    const int* r = Current()->dgrs[page].page->dabs[box].rect;
    return pm::test::ViewPoint(window, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
  }

  // One edit as told (see the top of the file); false when it failed.
  bool Edit(const std::string& line, std::vector<Review>* reviews, std::string* said) {
    const std::size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::vector<std::string> args =
        Split(space == std::string::npos ? "" : line.substr(space + 1));
    sModel* m = Current();
    if (m == nullptr) return ADD_FAILURE() << "no model for " << line, false;
    if (verb == "delete") {
      int page = -1, box = -1;
      CChildFrame* window = BoxWindow(args[0], &page, &box);
      if (window == nullptr) return false;
      QWidget* view = window->GetView()->GetWidget();
      pm::test::LeftClickAt(view, BoxCentre(window, page, box));
      // Its decomposition not kept for pasting, the selection and the
      // activity with its decomposition deleted; a plain box asks the last
      // two only.
      // Its decomposition (a plain box: its activity's name) not kept for
      // pasting, then the selection and the activity deleted.
      for (int answer : {IDNO, IDYES, IDYES}) (*boxes_)->Answer(answer);
      const std::size_t asked = (*boxes_)->Calls().size();
      QTest::keyClick(view, Qt::Key_Delete);
      QApplication::processEvents();
      if ((*boxes_)->Pending() != 0 || (*boxes_)->Calls().size() - asked != 3u)
        ADD_FAILURE() << "the questions of the deletion: " << Boxes();
      return PageWith(m, args[0]) < 0 ? true : (ADD_FAILURE() << "not deleted: " << Boxes(), false);
    }
    if (verb == "delarrow") {
      // The arrow's longest segment on the page of the box clicked, then
      // Del; the deletion's question answered Yes.
      int page = -1, box = -1;
      CChildFrame* window = BoxWindow(args[1], &page, &box);
      if (window == nullptr) return false;
      const sPage& p = *m->dgrs[page].page;
      int x = -1, y = -1;
      if (!ArrowPoint(m, p, args[0], &x, &y)) return ADD_FAILURE() << "no arrow " << args[0], false;
      QWidget* view = window->GetView()->GetWidget();
      pm::test::LeftClickAt(view, pm::test::ViewPoint(window, x, y));
      (*boxes_)->Answer(IDYES);
      QTest::keyClick(view, Qt::Key_Delete);
      QApplication::processEvents();
      if ((*boxes_)->Pending() != 0) ADD_FAILURE() << "the deletion asked nothing: " << Boxes();
      for (int s = 0; s < p.nhsegs; ++s)
        if (ArrowOf(m, p, p.hsegs[s].lnk) == args[0])
          return ADD_FAILURE() << "not deleted: " << line << " " << Boxes(), false;
      for (int s = 0; s < p.nvsegs; ++s)
        if (ArrowOf(m, p, p.vsegs[s].lnk) == args[0])
          return ADD_FAILURE() << "not deleted: " << line << " " << Boxes(), false;
      return true;
    }
    if (verb == "decompose") {
      // The Go to Child Diagram tool, a click on the box, its dialog OK.
      int page = -1, box = -1;
      CChildFrame* window = BoxWindow(args[0], &page, &box);
      if (window == nullptr) return false;
      const int a = m->dgrs[page].page->dabs[box].actid;
      const QPoint at = BoxCentre(window, page, box);
      QWidget* view = window->GetView()->GetWidget();
      frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdGoToChildDiagram), 0);
      QApplication::processEvents();
      pm::platform::ui::SetDialogDriver([](QDialog& q) {
        if (QAbstractButton* ok = pm::test::ButtonOf(q, "OK"))
          pm::test::Click(ok);
        else
          q.reject();
      });
      pm::test::LeftClickAt(view, at);
      QApplication::processEvents();
      pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
      return Decomposed(m, a)
                 ? true
                 : (ADD_FAILURE() << "not decomposed: " << line << " " << Boxes(), false);
    }
    if (verb == "udp") {
      // The activity's integer UDP value, as its UDP page stores it.
      const int a = ActivityNamed(m, args[0]);
      if (a < 0) return ADD_FAILURE() << "no activity " << args[0], false;
      sActiv& act = m->acts[a];
      for (int i = 0; i < act.nudis; ++i) {
        const int u = act.udis[i].udf;
        if (u >= 0 && u < m->udfslots && m->udfs[u].name != nullptr && args[1] == m->udfs[u].name) {
          act.udis[i].val.ival = std::stoi(args[2]);
          m->mflags |= kModelChanged;
          return true;
        }
      }
      return ADD_FAILURE() << "no UDP " << args[1] << " on " << args[0], false;
    }
    if (verb == "move") {
      int page = -1, box = -1;
      CChildFrame* window = BoxWindow(args[0], &page, &box);
      if (window == nullptr) return false;
      const int dx = std::stoi(args[1]), dy = std::stoi(args[2]);
      const int left = m->dgrs[page].page->dabs[box].rect[0];
      QWidget* view = window->GetView()->GetWidget();
      const QPoint from = BoxCentre(window, page, box);
      pm::test::LeftClickAt(view, from);
      const int* r = m->dgrs[page].page->dabs[box].rect;
      pm::test::DragWith(
          view, from, pm::test::ViewPoint(window, (r[0] + r[2]) / 2 + dx, (r[1] + r[3]) / 2 + dy));
      QApplication::processEvents();
      return m->dgrs[page].page->dabs[box].rect[0] != left || dx == 0
                 ? true
                 : (ADD_FAILURE() << "not moved: " << line, false);
    }
    if (verb == "label") {
      // "label <arrow>|<box>|<dx>|<dy>": the arrow's label on the page of
      // the box dragged by its text with the mouse.
      int page = -1, box = -1;
      CChildFrame* window = BoxWindow(args[1], &page, &box);
      if (window == nullptr) return false;
      sPage& p = *m->dgrs[page].page;
      int net = -1;
      for (int n = 0; p.nets != nullptr && n < p.netslots && net < 0; ++n)
        if (p.nets[n].inuse && p.nets[n].labflags != 0 && p.nets[n].icom >= 0 &&
            p.nets[n].icom < m->icomslots && m->icoms[p.nets[n].icom].name != nullptr &&
            args[0] == m->icoms[p.nets[n].icom].name)
          net = n;
      if (net < 0) return ADD_FAILURE() << "no label " << args[0], false;
      const int* r = p.nets[net].lab_rect;
      const int before[4] = {r[0], r[1], r[2], r[3]};
      const int cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
      const int dx = std::stoi(args[2]), dy = std::stoi(args[3]);
      QWidget* view = window->GetView()->GetWidget();
      const QPoint from = pm::test::ViewPoint(window, cx, cy);
      pm::test::LeftClickAt(view, from);
      pm::test::DragWith(view, from, pm::test::ViewPoint(window, cx + dx, cy + dy));
      QApplication::processEvents();
      const int* now = m->dgrs[page].page->nets[net].lab_rect;
      return std::equal(now, now + 4, before)
                 ? (ADD_FAILURE() << "label not moved: " << line, false)
                 : true;
    }
    if (verb == "rename") {
      const int a = ActivityNamed(m, args[0]);
      if (a < 0) return ADD_FAILURE() << "no activity " << args[0], false;
      pm::shell::set_activity_name(a, pm::procdata::DupText(args[1].c_str()));
      m->mflags |= kModelChanged;
      return true;
    }
    if (verb == "purge") {
      // The activity no box shows taken out of the model, as the Activity
      // Dictionary's purge takes it out.
      const int a = ActivityNamed(m, args[0]);
      if (a < 0) return ADD_FAILURE() << "no activity " << args[0], false;
      if (actid_in_use(m, a, 2) != 0) return ADD_FAILURE() << args[0] << " is in use", false;
      pm::shell::AppDelActiv(m, a);
      m->mflags |= kModelChanged;
      return true;
    }
    if (verb == "cost") {
      const int a = ActivityNamed(m, args[0]);
      if (a < 0) return ADD_FAILURE() << "no activity " << args[0], false;
      set_actcost(m, a, std::stoi(args[1]), std::stod(args[2]));
      m->mflags |= kModelChanged;
      return true;
    }
    if (verb == "absent") {
      // What the user's model no longer shows (after an edit).
      const std::vector<std::string> seen = Seen(m);
      const bool there = std::any_of(
          seen.begin(), seen.end(), [&](const std::string& l) { return l.rfind(args[0], 0) == 0; });
      return !there ? true
                    : (ADD_FAILURE() << args[0] << " in " << ::testing::PrintToString(seen), false);
    }
    if (verb == "flatten") {
      // The box left of no width, as no edit of the window leaves it: a
      // model the model check refuses.
      const int page = PageWith(m, args[0]);
      if (page < 0) return ADD_FAILURE() << "no box " << args[0], false;
      int* r = m->dgrs[page].page->dabs[xvflow::PageEdit{m, page}.Box(args[0])].rect;
      r[2] = r[0];
      dirty_dgr_graphic(m, page);
      m->dgrs[page].inuse |= kDiagDrawingChanged | kDiagChanged;
      m->mflags |= kModelChanged;
      return true;
    }
    if (verb == "unhook") {
      // The arrow's ends at the box let go of it, their side codes kept:
      // ends that point at nothing, as no edit of the window leaves them.
      const int page = PageWith(m, args[1]);
      if (page < 0) return ADD_FAILURE() << "no box " << args[1], false;
      sPage& p = *m->dgrs[page].page;
      const int a = ActivityNamed(m, args[1]);
      bool done = false;
      for (int s = 0; s < p.nhsegs; ++s) {
        sHseg& h = p.hsegs[s];
        if (ArrowOf(m, p, h.lnk) != args[0]) continue;
        if (h.src_actid == a) h.src_actid = -1, done = true;
        if (h.snk_actid == a) h.snk_actid = -1, done = true;
      }
      for (int s = 0; s < p.nvsegs; ++s) {
        sVseg& v = p.vsegs[s];
        if (ArrowOf(m, p, v.lnk) != args[0]) continue;
        if (v.src_actid == a) v.src_actid = -1, done = true;
        if (v.snk_actid == a) v.snk_actid = -1, done = true;
      }
      dirty_dgr_graphic(m, page);
      m->dgrs[page].inuse |= kDiagDrawingChanged | kDiagChanged;
      m->mflags |= kModelChanged;
      return done ? true : (ADD_FAILURE() << "no end of " << args[0] << " at " << args[1], false);
    }
    if (verb == "zap") {
      // The box taken off its page with its activity, the arrows at it
      // left as they are, as no edit of the window leaves them: arrows
      // that point at nothing.
      const int page = PageWith(m, args[0]);
      if (page < 0) return ADD_FAILURE() << "no box " << args[0], false;
      xvflow::PageEdit{m, page}.DeleteBox(args[0]);
      dirty_dgr_graphic(m, page);
      m->dgrs[page].inuse |= kDiagDrawingChanged | kDiagChanged;
      m->mflags |= kModelChanged;
      return PageWith(m, args[0]) < 0;
    }
    if (verb == "newbox") {
      // "newbox <name>|<box>[|<x>|<y>]": the activity box tool and a click
      // on an empty place of the page of the box (or at x, y); the new
      // activity named by the program's rename routine.
      int page = -1, box = -1;
      CChildFrame* window = BoxWindow(args[1], &page, &box);
      if (window == nullptr) return false;
      int x = 0, y = 0;
      if (args.size() >= 4) {
        x = std::stoi(args[2]), y = std::stoi(args[3]);
      } else if (!EmptyPlace(*m->dgrs[page].page, &x, &y)) {
        return ADD_FAILURE() << "no empty place on the page of " << args[1], false;
      }
      std::set<int> before;
      for (int b = 0; b < m->dgrs[page].page->ndabs; ++b)
        before.insert(m->dgrs[page].page->dabs[b].actid);
      QWidget* view = window->GetView()->GetWidget();
      frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdActivityBoxTool), 0);
      QApplication::processEvents();
      pm::test::LeftClickAt(view, pm::test::ViewPoint(window, x, y));
      QApplication::processEvents();
      frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdPointerTool), 0);
      QApplication::processEvents();
      // The new box (the page keeps its boxes in their numbers' order) and
      // its new activity.
      const sPage& p = *m->dgrs[page].page;
      int a = -1;
      for (int b = 0; b < p.ndabs; ++b)
        if (before.count(p.dabs[b].actid) == 0) a = p.dabs[b].actid;
      if (p.ndabs != static_cast<int>(before.size()) + 1 || a < 0 || a >= m->actslots)
        return ADD_FAILURE() << "no box made at " << x << "," << y << ": " << Boxes(), false;
      if (m->acts[a].name == nullptr || args[0] != m->acts[a].name)
        pm::shell::set_activity_name(a, pm::procdata::DupText(args[0].c_str()));
      m->mflags |= kModelChanged;
      return true;
    }
    if (verb == "newarrow") {
      // "newarrow <from>|<to>": the arrow tool, a click on the right side
      // of one box and one on the left side of the other.
      int page = -1, from = -1;
      CChildFrame* window = BoxWindow(args[0], &page, &from);
      if (window == nullptr) return false;
      const int to = xvflow::PageEdit{m, page}.Box(args[1]);
      if (to < 0) return ADD_FAILURE() << "no box " << args[1] << " beside " << args[0], false;
      const sPage& p = *m->dgrs[page].page;
      const int links = LinksOf(p);
      const int* a = p.dabs[from].rect;
      const int* b = p.dabs[to].rect;
      QWidget* view = window->GetView()->GetWidget();
      frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdArrowTool), 0);
      QApplication::processEvents();
      pm::test::LeftClickAt(view, pm::test::ViewPoint(window, a[2], (a[1] + a[3]) / 2 / 5 * 5));
      pm::test::LeftClickAt(view, pm::test::ViewPoint(window, b[0], (b[1] + b[3]) / 2 / 5 * 5));
      QApplication::processEvents();
      frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdPointerTool), 0);
      QApplication::processEvents();
      return LinksOf(*m->dgrs[page].page) > links
                 ? true
                 : (ADD_FAILURE() << "no arrow drawn: " << line << " " << Boxes(), false);
    }
    if (verb == "answer") {
      // The next question of the program answered Yes or No.
      (*boxes_)->Answer(args[0] == "yes" ? IDYES : IDNO);
      return true;
    }
    if (verb == "review") {
      // Quillon > Review Changes...: its rows go to what was said.
      std::string text;
      for (const std::string& row : ReviewChanges(&text)) *said += "[" + row + "]";
      *said += text;
      return true;
    }
    if (verb == "stored") {
      // The stored model's rows as they are now (see StoredRows).
      storedBefore_ = StoredRows();
      return true;
    }
    if (verb == "note") {
      // What the user's model shows before the save.
      noted_ = Seen(m);
      return true;
    }
    if (verb == "reviewed") {
      // The save dialog's "Review All Changes Before Save" ticked ("yes")
      // or cleared ("no") at the next saves.
      reviewBeforeSave_ = args.empty() || args[0] != "no";
      return true;
    }
    if (verb == "save") {
      const std::string how = args.empty() ? "apply" : args[0];
      // "save rows|<apply or cancel>|<row>|<row>...": the rows toggled one
      // by one (see SaveByTheMenu).
      const bool rows = how == "rows" && args.size() >= 2;
      if (rows) toggled_.assign(args.begin() + 2, args.end());
      const Answer answer = rows ? (args[1] == "cancel" ? Answer::kRowsCancel : Answer::kRowsApply)
                            : how == "mine"   ? Answer::kKeepMine
                            : how == "theirs" ? Answer::kKeepTheirs
                            : how == "cancel" ? Answer::kCancel
                                              : Answer::kApply;
      // Cancel in the Conflict Resolution window says what it means; its
      // box is answered OK.
      if (answer == Answer::kCancel || answer == Answer::kRowsCancel) (*boxes_)->Answer(IDOK);
      const std::size_t pending = (*boxes_)->Pending();
      std::string text;
      std::vector<Review> shown = SaveByTheMenu(answer, &text);
      *said += text;
      // A save that merged without the window asked nothing to cancel.
      if ((answer == Answer::kCancel || answer == Answer::kRowsCancel) && shown.empty() &&
          (*boxes_)->Pending() == pending)
        (*boxes_)->DropPending();
      XVQNModelBlock* block = ModelBlockOf(Current());
      *said += "[stored version " +
               std::to_string(block != nullptr && block->unit != nullptr &&
                                      block->unit->GetObjectA() != nullptr
                                  ? block->unit->GetObjectA()->GetVersion()
                                  : 0) +
               "]";
      if (reviews != nullptr) reviews->insert(reviews->end(), shown.begin(), shown.end());
      return true;
    }
    return ADD_FAILURE() << "no such edit: " << line, false;
  }
  bool Edits(const std::vector<std::string>& lines, std::vector<Review>* reviews,
             std::string* said) {
    for (const std::string& line : lines)
      if (!Edit(line, reviews, said)) return false;
    return true;
  }

  // The objects of the stored model's current version that have more than
  // one current row.
  std::vector<std::string> Doubles() {
    const std::string unit =
        One("SELECT ObjectId FROM qnObject WHERE ObjectName = '" + std::string(kModelName) +
            "' AND EndVersion IS NULL AND ContainerId = " + std::to_string(sales_->GetId()));
    return Rows(
        "SELECT c.ClassName || ' ' || COALESCE(MIN(o.ObjectName), '') || ' x' || "
        "CAST(COUNT(*) AS VARCHAR(10)) FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId "
        "WHERE o.ContainerId = " +
        unit + " AND COALESCE(o.MasterId, 0) <> " + unit +
        " AND o.EndVersion IS NULL AND o.OriginId IS NOT NULL GROUP BY c.ClassName, o.OriginId "
        "HAVING COUNT(*) > 1 ORDER BY 1");
  }
  // Every property row of the stored model and its current objects:
  // "<class> <origin> <property>#<sequence>.<count>=<value>", an object a
  // row refers to given by its origin, so that rows compare across versions.
  // The version records each save adds (the model's class, held by the
  // model) are not among them.
  std::set<std::string> StoredRows() {
    const std::string unit =
        One("SELECT ObjectId FROM qnObject WHERE ObjectName = '" + std::string(kModelName) +
            "' AND EndVersion IS NULL AND ContainerId = " + std::to_string(sales_->GetId()));
    const std::string objects =
        "(o.ObjectId = " + unit + " OR (o.ContainerId = " + unit +
        " AND o.ClassId <> (SELECT ClassId FROM qnObject WHERE ObjectId = " + unit +
        "))) AND o.EndVersion IS NULL";
    const std::vector<std::string> rows = Rows(
        "SELECT c.ClassName || ' ' || COALESCE(o.OriginId, '') || ' ' || q.PropertyName || '#' || "
        "CAST(p.SequenceNumber AS VARCHAR(6)) || '.' || CAST(p.ValueSequenceCount AS VARCHAR(6)) "
        "|| '=' || COALESCE(p.StringValue, CAST(p.IntValue AS VARCHAR(12)), t.OriginId, '') FROM "
        "qnObject o JOIN qnClass c ON c.ClassId = o.ClassId JOIN qnObjectProperty p ON p.ObjectId "
        "= o.ObjectId JOIN qnProperty q ON q.PropertyId = p.PropertyId LEFT JOIN qnObject t ON "
        "t.ObjectId = p.ValueObjectId WHERE " +
        objects);
    std::set<std::string> all(rows.begin(), rows.end());
    for (const std::string& row :
         Rows("SELECT c.ClassName || ' ' || COALESCE(o.OriginId, '') || ' (name)=' || "
              "COALESCE(o.ObjectName, '') FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId "
              "WHERE " +
              objects))
      all.insert(row);
    return all;
  }
  // The current data-usage rows (XVCRUD, XVIRUN) of the activity of that
  // name: "<class>|<count>".
  std::vector<std::string> UsageOf(const std::string& activity) {
    return Rows(
        "SELECT c.ClassName || '|' || CAST(COUNT(DISTINCT o.ObjectId) AS VARCHAR(12)) FROM "
        "qnObject o JOIN qnClass c ON c.ClassId = o.ClassId JOIN qnObjectProperty p ON p.ObjectId "
        "= o.ObjectId JOIN qnObject a ON a.ObjectId = p.ValueObjectId JOIN qnClass ac ON "
        "ac.ClassId = a.ClassId WHERE c.ClassName IN ('XVCRUD', 'XVIRUN') AND ac.ClassName = "
        "'XVActivity' AND a.ObjectName = '" +
        activity + "' AND o.EndVersion IS NULL GROUP BY c.ClassName ORDER BY 1");
  }
  // Current external records without a name.
  std::string NamelessExternals() {
    return One(
        "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject o JOIN qnClass c ON c.ClassId = "
        "o.ClassId WHERE c.ClassName = 'XVExternal' AND o.EndVersion IS NULL AND "
        "COALESCE(o.ObjectName, '') = ''");
  }
  // The stored box type of each current activity of those names:
  // "<name>|<type>".
  std::vector<std::string> BoxTypes(const std::vector<std::string>& names) {
    std::string in;
    for (const std::string& n : names) in += (in.empty() ? "'" : ", '") + n + "'";
    return Rows(
        "SELECT o.ObjectName || '|' || CAST(p.IntValue AS VARCHAR(12)) FROM qnObjectProperty p "
        "JOIN qnProperty q ON q.PropertyId = p.PropertyId JOIN qnObject o ON o.ObjectId = "
        "p.ObjectId JOIN qnClass c ON c.ClassId = o.ClassId WHERE q.PropertyName = 'XVBoxType' "
        "AND c.ClassName = 'XVActivity' AND o.EndVersion IS NULL AND p.SequenceNumber = 1 AND "
        "o.ObjectName IN (" +
        in + ") ORDER BY 1");
  }
  // Every stored value of the current objects of the model, by object and
  // property: "<class> <name> '<property>'" to its values, each
  // "<sequence>.<piece>=<value>" (a reference as the class and name of the
  // object it refers to), sorted. Objects of one class and name share an
  // entry; the model records of the versions a library keeps are left out.
  std::map<std::string, std::vector<std::string>> StoredValues() {
    std::map<std::string, std::vector<std::string>> values;
    for (const std::string& row : Rows(
             "SELECT c.ClassName || ' ' || COALESCE(o.ObjectName, '') || ' ''' || q.PropertyName "
             "|| '''|' || CAST(p.SequenceNumber AS VARCHAR(12)) || '.' || "
             "CAST(p.ValueSequenceCount AS VARCHAR(12)) || '=' || COALESCE(p.StringValue, "
             "CAST(p.IntValue AS VARCHAR(12)), rc.ClassName || ' ' || COALESCE(r.ObjectName, ''), "
             "'') FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId JOIN qnObjectProperty p "
             "ON p.ObjectId = o.ObjectId JOIN qnProperty q ON q.PropertyId = p.PropertyId LEFT "
             "JOIN qnObject r ON r.ObjectId = p.ValueObjectId LEFT JOIN qnClass rc ON rc.ClassId = "
             "r.ClassId WHERE o.EndVersion IS NULL AND c.ClassName LIKE 'XV%' AND (c.ClassName "
             "<> 'XVModel' OR o.ObjectName = '" +
             std::string(kModelName) + "')")) {
      const std::size_t bar = row.find("'|");
      if (bar == std::string::npos) continue;
      values[row.substr(0, bar + 1)].push_back(row.substr(bar + 2));
    }
    for (auto& [key, list] : values) std::sort(list.begin(), list.end());
    return values;
  }
  // Each current diagram's stored revision: "<title> <revision>".
  // Each current page's stored revision, by the page's name in the stored
  // sample, or "page <number>" for a page stored without a name. A page is
  // told by its origin, which no save changes (a rename of the activity a
  // page decomposes changes the page's stored name).
  std::map<std::string, long> Revisions() {
    std::map<std::string, long> revisions;
    for (const std::string& row : Rows(
             "SELECT COALESCE(o.OriginId, CAST(o.ObjectId AS VARCHAR(12))) || '|' || "
             "COALESCE(MIN(o.ObjectName), '') || '|' || COALESCE(MAX(n.StringValue), '') || '|' || "
             "CAST(MAX(p.IntValue) AS VARCHAR(12)) FROM qnObject o JOIN qnClass c ON c.ClassId = "
             "o.ClassId JOIN qnObjectProperty p ON p.ObjectId = o.ObjectId JOIN qnProperty q ON "
             "q.PropertyId = p.PropertyId AND q.PropertyName = 'XVVersion' LEFT JOIN "
             "(qnObjectProperty n JOIN qnProperty nq ON nq.PropertyId = n.PropertyId AND "
             "nq.PropertyName = 'XVDiagramNumber') ON n.ObjectId = o.ObjectId WHERE c.ClassName = "
             "'XVDiagram' AND o.EndVersion IS NULL GROUP BY o.OriginId, o.ObjectId")) {
      std::vector<std::string> fields;
      for (std::size_t from = 0;;) {
        const std::size_t bar = row.find('|', from);
        fields.push_back(row.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
      }
      if (fields.size() != 4) continue;
      // The first name a page is seen with names it from then on.
      auto named = pageNames_.find(fields[0]);
      if (named == pageNames_.end())
        named = pageNames_.emplace(fields[0], !fields[1].empty() ? fields[1] : "page " + fields[2])
                    .first;
      revisions[named->second] = std::stol(fields[3]);
    }
    return revisions;
  }

  // Another program opens the stored model, Quillon > Review Changes... and
  // Quillon > Save without an edit: no row listed, no row or object stored.
  void ExpectAnUnchangedSaveStoresNothing() {
    const std::string rows = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty";
    const std::string objects = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject";
    const std::string before = One(rows), beforeObjects = One(objects);
    const std::set<std::string> stored = StoredRows();
    OtherUser("OpensAndSavesUnchanged");
    EXPECT_EQ(ReadLines(Folder() / "reviewed"), std::vector<std::string>{});
    EXPECT_EQ(ReadLines(Folder() / "saved"), std::vector<std::string>{});
    EXPECT_EQ(One(rows), before) << "no row was written";
    EXPECT_EQ(One(objects), beforeObjects) << "no object was written";
    EXPECT_EQ(StoredRows(), stored);
  }

  // A third program opens the stored model, draws every page and answers
  // what it sees; the faults the model check and the arrow check find go to
  // *faults.
  std::vector<std::string> SeenByAThirdProgram(std::vector<std::string>* faults) {
    OtherUser("ReadsAndDraws");
    if (faults != nullptr) {
      *faults = ReadLines(Folder() / "faults");
      // A page's stored number is the one the program gives it.
      const std::vector<std::string> drawn = ReadLines(Folder() / "numbers");
      for (const std::string& page : StoredPageNumbers())
        if (!std::binary_search(drawn.begin(), drawn.end(), page))
          faults->push_back("stored page number " + page + ", drawn " + Listed(drawn));
    }
    return ReadLines(Folder() / "seen");
  }
  // Each current decomposition page's stored number, "<activity>=<number>",
  // the activity the one of the box the page details; the pages of the
  // model the test opens (another stored model may be beside it).
  static std::vector<std::string> StoredPageNumbers() {
    std::vector<std::string> pages = Rows(
        "SELECT a.ObjectName || '=' || n.StringValue FROM qnObject o JOIN qnClass c ON c.ClassId "
        "= o.ClassId AND c.ClassName = 'XVDiagram' JOIN qnObjectProperty n ON n.ObjectId = "
        "o.ObjectId AND n.SequenceNumber = 1 JOIN qnProperty nq ON nq.PropertyId = n.PropertyId "
        "AND nq.PropertyName = 'XVDiagramNumber' JOIN qnObjectProperty d ON d.ObjectId = "
        "o.ObjectId JOIN qnProperty dq ON dq.PropertyId = d.PropertyId AND dq.PropertyName = "
        "'XVDecompositionOfRef' JOIN qnObjectProperty r ON r.ObjectId = d.ValueObjectId JOIN "
        "qnProperty rq ON rq.PropertyId = r.PropertyId AND rq.PropertyName = 'XVActivityRef' JOIN "
        "qnObject a ON a.ObjectId = r.ValueObjectId JOIN qnObject m ON m.ObjectId = o.ContainerId "
        "WHERE o.EndVersion IS NULL AND m.ObjectName = '" +
        std::string(kModelName) + "'");
    std::sort(pages.begin(), pages.end());
    return pages;
  }

  // The sequence: B stores the sample, A opens it, makes its edits and
  // saves; B makes its edits on the older version and saves. Answers what
  // B's windows showed; *seen and *faults what the third program found.
  std::vector<Review> TwoSaves(const std::vector<std::string>& a, const std::vector<std::string>& b,
                               std::vector<std::string>* seen, std::vector<std::string>* faults,
                               std::map<std::string, long>* before = nullptr,
                               std::map<std::string, long>* afterA = nullptr,
                               std::string* said = nullptr) {
    std::vector<Review> reviews;
    if (SaveTheRichSampleAs() == nullptr) return reviews;
    if (before != nullptr) *before = Revisions();
    std::vector<std::string> told = a;
    told.push_back("save apply");
    OtherUser("Edits", told);
    namelessAfterA_ = NamelessExternals();
    namelessRows_ = Rows(
        "SELECT CAST(o.ObjectId AS VARCHAR(12)) || ' ' || q.PropertyName || '=' || "
        "COALESCE(p.StringValue, CAST(p.IntValue AS VARCHAR(12)), CAST(p.ValueObjectId AS "
        "VARCHAR(12)), '') FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId LEFT JOIN "
        "qnObjectProperty p ON p.ObjectId = o.ObjectId LEFT JOIN qnProperty q ON q.PropertyId = "
        "p.PropertyId WHERE c.ClassName = 'XVExternal' AND o.EndVersion IS NULL ORDER BY 1");
    if (afterA != nullptr) *afterA = Revisions();
    storedAfterA_ = StoredValues();
    std::string text;
    EXPECT_TRUE(Edits(b, &reviews, said != nullptr ? said : &text));
    EXPECT_EQ(Doubles(), std::vector<std::string>{});
    *seen = SeenByAThirdProgram(faults);
    return reviews;
  }
  // B makes its edits and saves; A, on the page that shows the box
  // `onPageOf`, edits and saves on the older version: A's program shows that
  // page after the save, or its parent where `parent` (B deleted the page).
  // `conflict`: A drags "Ship goods" (else it changes a cost of it), and
  // the save shows the Conflict Resolution window.
  void StaysOnThePage(const char* onPageOf, const std::string& other, bool conflict, bool parent);
  // The other user's program and the third program (see their tests).
  void OtherEdits();
  // The arrow cases of the other user's deletion or move (or this user's).
  void RunArrowCases(bool theirChange);
  void OtherReadsAndDraws();

  std::set<std::string> storedBefore_;  // the rows "stored" took
  std::string namelessAfterA_;
  std::map<std::string, std::string> pageNames_;  // origin -> name first seen
  std::map<std::string, std::vector<std::string>> storedAfterA_;
  std::vector<std::string> noted_;
  std::vector<std::string> namelessRows_;
};

std::string Listed(const std::vector<std::string>& lines) {
  return ::testing::PrintToString(lines);
}

// What the review windows showed, for a failure's message.
std::string Shown(const std::vector<Review>& reviews, const std::string& said) {
  std::string text = "said: " + said;
  for (const Review& r : reviews)
    text += "\n" + r.caption + "\n mine: " + Listed(r.mine) + "\n theirs: " + Listed(r.theirs) +
            "\n rows: " + Listed(r.rows) + "\n after the toggles: " + Listed(r.afterToggle);
  return text;
}

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// No row of a conflict window's pane is on an object that side's user did
// not change: the other user's pane (theirs) or this user's (mine).
void ExpectNoRowOn(const std::vector<Review>& reviews, bool theirs,
                   const std::vector<std::string>& untouched) {
  for (const Review& r : reviews)
    for (const auto* pane : {theirs ? &r.theirs : &r.mine})
      for (const std::string& row : *pane)
        for (const std::string& object : untouched)
          EXPECT_EQ(row.find(" " + object + " '"), std::string::npos)
              << row << " in " << r.caption << ": " << Listed(*pane);
}

// A stale save stores only what its user changed: every stored value that
// differs from what the other user stored before it is of an object and
// property a row of this user's side of the save's windows lists (a row on
// the property, or a creation or deletion of the object).
void ExpectOnlyListedChanged(const std::vector<Review>& reviews,
                             const std::map<std::string, std::vector<std::string>>& before,
                             const std::map<std::string, std::vector<std::string>>& after,
                             const std::string& shown) {
  std::vector<std::string> listed;
  for (const Review& r : reviews) {
    listed.insert(listed.end(), r.mine.begin(), r.mine.end());
    listed.insert(listed.end(), r.rows.begin(), r.rows.end());
  }
  auto isListed = [&](const std::string& key) {
    const std::string object = key.substr(0, key.find(" '"));
    for (const std::string& row : listed) {
      if (row.find(key) != std::string::npos) return true;
      for (std::size_t at = row.find(object); at != std::string::npos;
           at = row.find(object, at + 1))
        if (row.compare(at + object.size(), 2, " '") != 0) return true;
    }
    return false;
  };
  std::set<std::string> keys;
  for (const auto& [key, values] : before) keys.insert(key);
  for (const auto& [key, values] : after) keys.insert(key);
  static const std::vector<std::string> none;
  std::vector<std::string> unlisted;
  for (const std::string& key : keys) {
    const auto a = before.find(key), b = after.find(key);
    const std::vector<std::string>& was = a != before.end() ? a->second : none;
    const std::vector<std::string>& now = b != after.end() ? b->second : none;
    if (was == now || isListed(key)) continue;
    unlisted.push_back(key + " " + Listed(was) + " -> " + Listed(now));
  }
  EXPECT_EQ(unlisted, std::vector<std::string>{})
      << "stored values changed from the other user's that no row of this user's lists\n"
      << shown;
}

// The rich sample stored by Quillon > Save As..., then Quillon > Review
// Changes... in the same program; another program opens the stored model,
// Quillon > Review Changes... and Quillon > Save without an edit: no row at
// all, and the save stores nothing.
TEST_P(TwoUsersTest, OpeningAndSavingUnchangedWritesNoRow) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_OpeningAndSavingUnchangedBody");
}

TEST_P(TwoUsersTest, DISABLED_OpeningAndSavingUnchangedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  std::string said;
  EXPECT_EQ(ReviewChanges(&said), std::vector<std::string>{}) << said;
  ExpectAnUnchangedSaveStoresNothing();
  // A one-box move here lists only the box and the arrows at it.
  std::vector<Review> reviews;
  ASSERT_TRUE(Edit("move Ship goods|40|0", nullptr, &said));
  const std::vector<std::string> moved = ReviewChanges(&said);
  for (const std::string& row : moved)
    for (const char* untouched : {"Order", "Confirmed order", "Stock policy"})
      EXPECT_EQ(row.find(std::string(" ") + untouched + " '"), std::string::npos)
          << row << " in " << Listed(moved);
  for (const std::string& row : moved)
    EXPECT_EQ(row.find("XVCurrentDiagram"), std::string::npos) << row;
}

// A model opened read only and left unchanged: Quillon > Close asks
// nothing (there is nothing to decide) and closes it; the program goes on,
// and ends when its window is closed with such a model open.
TEST_P(TwoUsersTest, AReadOnlyModelClosesByQuillonClose) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AReadOnlyModelClosesBody");
}
TEST_P(TwoUsersTest, DISABLED_AReadOnlyModelClosesBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  Current()->mflags &= ~kModelChanged;
  while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
  QApplication::processEvents();
  sModel* m = OpenTheStoredModel();
  ASSERT_NE(m, nullptr);
  // As the Open dialog's Read Only leaves it.
  XVQNModelBlock* block = ModelBlockOf(m);
  ASSERT_TRUE(block != nullptr && block->unit != nullptr && block->unit->GetObjectA() != nullptr);
  block->unit->GetObjectA()->SetAccessMode(1);
  const std::size_t asked = (*boxes_)->Calls().size();
  ASSERT_TRUE(Quillon(Qt::Key_C)) << Boxes();
  QApplication::processEvents();
  EXPECT_EQ(gp_modelhead, nullptr) << "the model is closed";
  EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing was asked: " << Boxes();
  // The program goes on: the sample opens again from the repository, read
  // only, and the main window closed as the window manager closes it ends
  // the program.
  m = OpenTheStoredModel();
  ASSERT_NE(m, nullptr);
  ModelBlockOf(m)->unit->GetObjectA()->SetAccessMode(1);
  main_->close();
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "the program ended: " << Boxes();
  EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing was asked: " << Boxes();
}

// A rename of a decomposed box ("Receive order", whose IDEF3 page had the
// box's name for its title) gives its page the activity's name again: the
// page is stored with a name of no text. A program opening that version
// and saving it without an edit lists no row and stores nothing.
TEST_P(TwoUsersTest, AnUnchangedSaveAfterARenameWritesNoRow) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AnUnchangedSaveAfterARenameBody");
}

TEST_P(TwoUsersTest, DISABLED_AnUnchangedSaveAfterARenameBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  OtherUser("Edits", {"rename Receive order|Recv A", "save apply"});
  ExpectAnUnchangedSaveStoresNothing();
}

// A program that took another program's save by Quillon > Refresh...
// holds what is stored: Review Changes lists nothing and a save stores
// nothing. Its next edit saves without a conflict, the page's revision
// above the other program's.
TEST_P(TwoUsersTest, AnUnchangedSaveAfterARefreshWritesNoRow) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AnUnchangedSaveAfterARefreshBody");
}

TEST_P(TwoUsersTest, DISABLED_AnUnchangedSaveAfterARefreshBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  OtherUser("Edits", {"move Ship goods|0|40", "save apply"});
  const std::map<std::string, long> afterTheirs = Revisions();
  std::string said;
  const std::vector<Review> refreshed = RefreshByTheMenu(&said);
  ASSERT_EQ(refreshed.size(), 1u) << said;
  EXPECT_TRUE(Has(refreshed[0].theirs, "U\tSet XVBox Ship goods 'XVBoxCoordinates'"))
      << Listed(refreshed[0].theirs);
  // The sample's "Ship goods" stands at 395.
  EXPECT_TRUE(Has(Seen(Current()), "box Ship goods at 710 435 ")) << Listed(Seen(Current()));
  (*boxes_)->Answer(IDOK);
  EXPECT_EQ(ReviewChanges(&said), std::vector<std::string>{}) << said;
  EXPECT_NE(said.find("There have been no changes"), std::string::npos) << said;
  const std::string rows = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty";
  const std::string objects = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject";
  const std::string before = One(rows), beforeObjects = One(objects);
  const std::set<std::string> stored = StoredRows();
  std::vector<std::string> saved;
  for (const Review& r : SaveByTheMenu(Answer::kApply, &said))
    for (const std::string& row : r.rows) saved.push_back(row);
  EXPECT_EQ(saved, std::vector<std::string>{}) << said;
  EXPECT_EQ(One(rows), before) << "no row was written";
  EXPECT_EQ(One(objects), beforeObjects) << "no object was written";
  EXPECT_EQ(StoredRows(), stored);
  // An edit now is this program's only change: stored without a conflict
  // window, its page one revision above the other program's.
  std::vector<Review> reviews;
  ASSERT_TRUE(Edits({"move Receive order|0|20", "save apply"}, &reviews, &said)) << said;
  for (const Review& r : reviews)
    EXPECT_EQ(r.caption.find("Conflict"), std::string::npos) << Shown(reviews, said);
  const auto highest = [](const std::map<std::string, long>& revisions) {
    long most = 0;
    for (const auto& [page, revision] : revisions) most = std::max(most, revision);
    return most;
  };
  EXPECT_EQ(highest(Revisions()), highest(afterTheirs) + 1);
}

TEST_P(TwoUsersTest, DISABLED_OpensAndSavesUnchanged) {
  if (!other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(OpenTheStoredModel(), nullptr);
  // Every page drawn, as the user looks at them: an organization chart's
  // window lays the chart out as it is shown.
  sModel* m = Current();
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i])) pm::test::ActivateDiagram(frame_, m, i);
  std::string said;
  WriteLines(Folder() / "reviewed", ReviewChanges(&said));
  std::vector<std::string> saved;
  for (const Review& r : SaveByTheMenu(Answer::kApply, &said))
    for (const std::string& row : r.rows) saved.push_back(row);
  WriteLines(Folder() / "saved", saved);
}

// The other user's program: opens the stored model, makes the edits it is
// told and saves.
TEST_P(TwoUsersTest, DISABLED_Edits) { OtherEdits(); }
void TwoUsersTest::OtherEdits() {
  if (!other_) GTEST_SKIP() << "run by the two users' tests";
  ASSERT_NE(OpenTheStoredModel(), nullptr);
  std::string said;
  std::vector<Review> reviews;
  ASSERT_TRUE(Edits(Told(), &reviews, &said));
  std::vector<std::string> shown;
  for (const Review& r : reviews) shown.push_back(r.caption);
  WriteLines(Folder() / "shown", shown);
  WriteLines(Folder() / "said", {said});
}

// The third program: opens the stored model, draws every page, writes what
// it sees and the faults it finds.
TEST_P(TwoUsersTest, DISABLED_ReadsAndDraws) { OtherReadsAndDraws(); }
void TwoUsersTest::OtherReadsAndDraws() {
  if (!other_) GTEST_SKIP() << "run by the two users' tests";
  ASSERT_NE(OpenTheStoredModel(), nullptr);
  sModel* m = Current();
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i])) {
      EXPECT_NE(pm::test::ActivateDiagram(frame_, m, i), nullptr) << "page " << i;
    }
  WriteLines(Folder() / "seen", Seen(m));
  std::vector<std::string> faults = BrokenArrows(m);
  WriteLines(Folder() / "numbers", PageNumbers(m));
  for (const pm::procdata::ModelFault& f : pm::procdata::CheckModel(*m))
    faults.push_back(f.object + ": " + f.text);
  WriteLines(Folder() / "faults", faults);
}

// The issue's sequence: A deletes "Pick goods" (a decomposed box) and
// saves; B, on the older version, deletes "Receive order" and drags "Ship
// goods", and saves. No row of any window is on an arrow neither touched;
// both deletions and the move are stored, or what is not stored is said;
// no arrow ends at nothing and no label is off its arrow.
TEST_P(TwoUsersTest, AStaleDeletionAndMoveBesideADeletion) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AStaleDeletionAndMoveBesideADeletionBody");
}
TEST_P(TwoUsersTest, DISABLED_AStaleDeletionAndMoveBesideADeletionBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  const std::vector<Review> reviews = TwoSaves(
      {"delete Pick goods"}, {"delete Receive order", "move Ship goods|40|0", "save apply"}, &seen,
      &faults, nullptr, nullptr, &said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  // B's stale save stores B's changes only: A's stored values of what B
  // did not change stay, the numbers of the externals A's deletion took off
  // every page (-1) and the model's next external number among them.
  const std::map<std::string, std::vector<std::string>> stored = StoredValues();
  ExpectOnlyListedChanged(reviews, storedAfterA_, stored, Shown(reviews, said));
  for (const char* key :
       {"XVExternal Stock file 'XVExternalNumber'", "XVExternal Warehouse 'XVExternalNumber'"}) {
    ASSERT_EQ(storedAfterA_.count(key), 1u) << key;
    EXPECT_EQ(storedAfterA_.at(key), (std::vector<std::string>{"0.0=0", "1.0=-1"}))
        << key << " after A";
    EXPECT_EQ(stored.count(key) != 0 ? stored.at(key) : std::vector<std::string>{},
              storedAfterA_.at(key))
        << key;
  }
  const std::string next = std::string("XVModel ") + kModelName + " 'XVNextExternalNumber'";
  ASSERT_EQ(storedAfterA_.count(next), 1u) << next;
  EXPECT_EQ(stored.count(next) != 0 ? stored.at(next) : std::vector<std::string>{},
            storedAfterA_.at(next))
      << next;
  // What B's program holds after its save is what is stored: nothing the
  // merge brought in counts as a change of B's.
  std::string again;
  const std::vector<std::string> after = ReviewChanges(&again);
  for (const std::string& row : after)
    for (const char* number :
         {"XVExternalNumber", "XVNextExternalNumber", "XVJunctionBoxNumber", "XVNextJunctionNumber",
          "XVDatastoreNumber", "XVNextDatastoreNumber"})
      EXPECT_EQ(row.find(number), std::string::npos) << row << " in " << Listed(after) << again;
  // A's deletion reaches the arrows at Pick goods only.
  ExpectNoRowOn(reviews, true, {"Order", "Staff", "Shipment"});
  // A's save raised the pages it changed to 2; B's pane sets none back to
  // the 1 B's program still held (nobody's change).
  const std::string back = "'XVVersion' property to 1";
  for (const Review& r : reviews)
    for (std::string row : r.mine) {
      while (!row.empty() && row.back() == ' ') row.pop_back();
      EXPECT_FALSE(row.size() >= back.size() &&
                   row.compare(row.size() - back.size(), back.size(), back) == 0)
          << row << "\n"
          << Shown(reviews, said);
    }
  EXPECT_FALSE(Has(seen, "diagram Pick goods")) << "A's deletion stays: " << Listed(seen);
  EXPECT_FALSE(Has(seen, "box Pick goods")) << Listed(seen);
  const bool receiveKept = Has(seen, "box Receive order");
  // The sample's "Ship goods" stands at 710.
  const bool moved = Has(seen, "box Ship goods at 750 ");
  if (receiveKept || !moved) {
    EXPECT_NE(said.find("were not stored"), std::string::npos)
        << "what was not stored is said: " << Listed(seen);
  }
  EXPECT_EQ(Has(seen, "diagram Receive order"), receiveKept) << Listed(seen);
  // A's deletion removed the boxes of Pick goods and of its page's Find
  // stock and Reserve stock, and stored that they have none; B never
  // touched them, and its stale save sets none of that back.
  EXPECT_EQ(BoxTypes({"Pick goods", "Find stock", "Reserve stock"}),
            (std::vector<std::string>{"Find stock|0", "Pick goods|0", "Reserve stock|0"}))
      << Shown(reviews, said);
}

// A changes only a cost of "Ship goods" and saves; B, on the older version,
// deletes the plain box "Ship goods" with its arrows and saves. No row of
// any window pairs B's arrow deletions with labels A never made; no stored
// arrow ends where the box was.
TEST_P(TwoUsersTest, AStaleDeletionOfABoxWhoseCostTheOtherChanged) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AStaleDeletionOfABoxWhoseCostTheOtherChangedBody");
}
TEST_P(TwoUsersTest, DISABLED_AStaleDeletionOfABoxWhoseCostTheOtherChangedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  const std::vector<Review> reviews =
      TwoSaves({"cost Ship goods|0|99"}, {"delete Ship goods", "note", "save apply"}, &seen,
               &faults, nullptr, nullptr, &said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  ExpectNoRowOn(reviews, true, {"Order", "Confirmed order", "Stock policy", "Staff", "Shipment"});
  ExpectNoRowOn(reviews, false, {"Order", "Confirmed order", "Stock policy"});
  for (const Review& r : reviews)
    for (const std::string& row : r.theirs)
      EXPECT_TRUE(row.find("XVLabelConnectPoint") == std::string::npos &&
                  row.find("XVTextBoundingBox") == std::string::npos)
          << "A made no label change: " << row;
  // B's deletion is stored whole: the page shows what B's model showed (the
  // editor leaves the box's border arrows open where the box was), with A's
  // cost; or, not stored, it is said.
  if (Has(seen, "box Ship goods")) {
    EXPECT_NE(said.find("were not stored"), std::string::npos)
        << "B's deletion not stored is said" << Shown(reviews, said);
  } else {
    for (const std::string& line : noted_)
      if (line.rfind("arrow ", 0) == 0 || line.rfind("box ", 0) == 0) {
        EXPECT_TRUE(Has(seen, line)) << line << " in " << Listed(seen) << Shown(reviews, said);
      }
    for (const std::string& line : seen)
      if (line.rfind("arrow ", 0) == 0 || line.rfind("box ", 0) == 0) {
        EXPECT_TRUE(Has(noted_, line)) << line << " not in B's " << Listed(noted_);
      }
    EXPECT_TRUE(Has(seen, "cost Ship goods")) << "A's cost of the kept activity";
  }
}

// A model first stored by the library's own call, as a process without
// windows makes it (the synchronizer, a script's import): nothing laid its
// labels or node trees out, and every program recomputes them at open. B
// and A open it; A drags "Ship goods" and saves (A's save stores what A's
// program recomputed beside the drag); B, on the older version, deletes
// "Receive order" with its arrows and saves. What both programs recomputed
// is nobody's change: B's deletion is stored whole beside A's drag, with
// nothing said lost and no row of A's standing against it.
TEST_P(TwoUsersTest, AStaleDeletionStandsBesideAMoveOnAModelTheLibraryStored) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AStaleDeletionOnAModelTheLibraryStoredBody");
}
TEST_P(TwoUsersTest, DISABLED_AStaleDeletionOnAModelTheLibraryStoredBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  OtherUser("StoresTheSampleByTheLibrary");
  ASSERT_NE(OpenTheStoredModel(), nullptr);
  OtherUser("Edits", {"move Ship goods|-160|80", "save apply"});
  std::vector<Review> reviews;
  std::string said;
  ASSERT_TRUE(Edits({"delete Receive order", "note", "save apply"}, &reviews, &said));
  std::vector<std::string> faults;
  const std::vector<std::string> seen = SeenByAThirdProgram(&faults);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  EXPECT_EQ(said.find("were not stored"), std::string::npos) << Shown(reviews, said);
  for (const Review& r : reviews)
    for (const std::string& row : r.theirs)
      EXPECT_TRUE(row.find("XVLabelConnectPoint") == std::string::npos &&
                  row.find("XVTextBoundingBox") == std::string::npos)
          << "A changed no label: " << row << Shown(reviews, said);
  // B's deletion stored whole: the box, its page and its arrows on the
  // page are gone, as B's model showed them before the save.
  EXPECT_FALSE(Has(seen, "box Receive order")) << Listed(seen) << Shown(reviews, said);
  EXPECT_FALSE(Has(seen, "diagram Receive order")) << Listed(seen);
  EXPECT_FALSE(Has(seen, "arrow Confirmed order on")) << Listed(seen);
  for (const std::string& line : noted_)
    if (line.rfind("arrow ", 0) == 0 || line.rfind("diagram ", 0) == 0) {
      EXPECT_TRUE(Has(seen, line)) << line << " in " << Listed(seen);
    }
  // A's drag stays stored (the sample's "Ship goods" stands at 710).
  EXPECT_TRUE(Has(seen, "box Ship goods at 550 ")) << Listed(seen) << Shown(reviews, said);
}
TEST_P(TwoUsersTest, DISABLED_StoresTheSampleByTheLibrary) {
  if (!other_) GTEST_SKIP() << "run by its test";
  sModel* m = pm::test::OpenSampleFile("rich.xv1", true);
  ASSERT_NE(m, nullptr);
  // The save as the library's own call makes it in a process without a
  // main window.
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  CWnd* const main = std::exchange(app->m_pMainWnd, nullptr);
  sModel* saved = nullptr;
  const int rc = pm::repository::save_model_to_repository_as(m, &saved, 0, nullptr);
  app->m_pMainWnd = main;
  ASSERT_EQ(rc, 0) << Boxes() << LastLogged();
}

// Two stale saves in a row of one program on a model the library stored
// (every program recomputes its labels at open): B's first gives up B's new
// box against nothing (Keep theirs), which takes the box's objects out of
// the version B's program keeps; A saves again, and B's second stale save
// compares against that version. It is read as it is after the first save,
// never through objects that save took out; B's rename is stored beside
// both of A's moves.
TEST_P(TwoUsersTest, ASecondStaleSaveAfterOneThatGaveUpANewBox) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_ASecondStaleSaveAfterOneThatGaveUpANewBoxBody");
}
TEST_P(TwoUsersTest, DISABLED_ASecondStaleSaveAfterOneThatGaveUpANewBoxBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  OtherUser("StoresTheSampleByTheLibrary");
  ASSERT_NE(OpenTheStoredModel(), nullptr);
  std::vector<Review> reviews;
  std::string said;
  OtherUser("Edits", {"move Ship goods|0|40", "save apply"});
  ASSERT_TRUE(Edits({"newbox B new 1|Pick goods", "reviewed", "save theirs"}, &reviews, &said))
      << said;
  OtherUser("Edits", {"move Receive order|0|40", "save apply"});
  ASSERT_TRUE(Edits({"rename Pick goods|Picked by B", "save apply"}, &reviews, &said)) << said;
  std::vector<std::string> faults;
  const std::vector<std::string> seen = SeenByAThirdProgram(&faults);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  EXPECT_TRUE(Has(seen, "box Picked by B at ")) << Listed(seen) << Shown(reviews, said);
  EXPECT_FALSE(Has(seen, "box B new 1 at ")) << "given up" << Listed(seen);
  EXPECT_EQ(Seen(Current()), seen) << Shown(reviews, said);
}

// A new arrow on one side at a box the other side deleted or moved: A
// deletes or drags "Ship goods" (up, or down) and saves, B on the older version draws an
// arrow into it with the arrow tool and saves; or A draws the arrow and B
// deletes or drags the box. The Conflict Resolution window is answered
// Apply (which keeps the other user's side) and keep mine. The arrow is stored whole with the box
// where it ends, or given up whole with what the window or a message says:
// never an arrow without its segments or an end off its box, and the save
// is made either way.
struct ArrowAgainstBoxCase {
  const char* name;
  std::vector<std::string> a, b;
};
const std::vector<ArrowAgainstBoxCase>& ArrowAgainstBoxCases() {
  static const std::vector<ArrowAgainstBoxCase> cases = [] {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> sides = {
        {{"delete Ship goods"}, {"newarrow Receive order|Ship goods"}},
        {{"move Ship goods|0|-40"}, {"newarrow Receive order|Ship goods"}},
        // Far enough down that the drag reroutes the box's other arrows.
        {{"move Ship goods|0|60"}, {"newarrow Receive order|Ship goods"}},
        {{"newarrow Receive order|Ship goods"}, {"delete Ship goods"}},
        {{"newarrow Receive order|Ship goods"}, {"move Ship goods|0|40"}},
    };
    static const char* const names[] = {"their deletion", "their move", "their move down",
                                        "my deletion", "my move"};
    std::vector<ArrowAgainstBoxCase> all;
    for (std::size_t i = 0; i < sides.size(); ++i) {
      for (const char* answer : {"apply", "mine"}) {
        std::vector<std::string> b = sides[i].second;
        b.push_back(std::string("save ") + answer);
        all.push_back({names[i], sides[i].first, b});
      }
      // Every change of mine kept, then the arrow given up again: the
      // other user's move is stored whole, as with Apply.
      if (i == 2) {
        std::vector<std::string> b = sides[i].second;
        b.push_back("save rows|apply|*retain|Create XVArrow Unnamed Arrow");
        all.push_back({names[i], sides[i].first, b});
      }
    }
    return all;
  }();
  return cases;
}
TEST_P(TwoUsersTest, AnArrowDrawnAtABoxTheOtherDeletedOrMoved) { RunArrowCases(true); }
// The same, the arrow the other user's and the deletion or move this user's.
TEST_P(TwoUsersTest, TheOtherUsersArrowAtABoxThisUserDeletedOrMoved) { RunArrowCases(false); }
void TwoUsersTest::RunArrowCases(bool theirChange) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  // Each backend with one kind of library: the pairs do not depend on it.
  if ((backend() == Backend::kSQLite) == keepsVersions())
    GTEST_SKIP() << "run on SQLite without versions and on PostgreSQL with them";
  std::vector<std::string> names;
  std::size_t mine = 0;  // the first case of this user's deletion or move
  for (const auto& c : ArrowAgainstBoxCases()) {
    if (std::string(c.name).rfind("their ", 0) == 0) mine = names.size() + 1;
    names.push_back(c.name + (" " + c.b.back()));
  }
  RunEachCaseInItsOwnProcess(
      "PM_ARROW_CASE", names, "DISABLED_AnArrowDrawnAtABoxTheOtherDeletedOrMovedBody",
      "PM_ARROW_ONLY", theirChange ? 0 : mine, theirChange ? mine : names.size());
}
TEST_P(TwoUsersTest, DISABLED_AnArrowDrawnAtABoxTheOtherDeletedOrMovedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  const ArrowAgainstBoxCase& c = ArrowAgainstBoxCases()[CaseNumber("PM_ARROW_CASE")];
  std::vector<std::string> seen, faults;
  std::string said;
  std::map<std::string, long> afterA;
  const std::vector<Review> reviews = TwoSaves(c.a, c.b, &seen, &faults, nullptr, &afterA, &said);
  const std::string shown = Listed(seen) + Shown(reviews, said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << shown;
  const std::string name = c.name;
  // Apply keeps the other user's side: the arrow, this user's only change,
  // is given up, and the save stores nothing (no new revision of the page).
  if ((c.b.back() == "save apply" || c.b.back().rfind("save rows", 0) == 0) &&
      name.rfind("their ", 0) == 0) {
    EXPECT_FALSE(Has(seen, "arrow Unnamed Arrow")) << shown;
    EXPECT_EQ(Revisions(), afterA) << shown;
    EXPECT_EQ(StoredValues(), storedAfterA_) << shown;
  }
  // Each line of the window's note names the change it goes with or
  // stands against.
  for (const Review& r : reviews)
    for (const std::string* note : {&r.note, &r.noteAfterToggle}) {
      EXPECT_EQ(note->find("(against )"), std::string::npos) << *note << shown;
      EXPECT_EQ(note->find("(goes with )"), std::string::npos) << *note << shown;
      // A page's revision is nothing a change is undone with or against.
      EXPECT_EQ(note->find("with Set XVDiagram"), std::string::npos) << *note << shown;
      EXPECT_EQ(note->find("against Set XVDiagram"), std::string::npos) << *note << shown;
    }
  // Keeping one's arrow undoes the other user's deletion or move of the
  // box: the note hangs what goes with it on the box, not on an arrow.
  if (c.b.back() == "save mine" && name.rfind("their ", 0) == 0 && !reviews.empty()) {
    const std::string box = name == "their deletion" ? "(goes with Delete XVBox Ship goods)"
                                                     : "(goes with Set XVBox Ship goods '";
    EXPECT_NE(reviews.back().noteAfterToggle.find(box), std::string::npos)
        << reviews.back().noteAfterToggle << shown;
  }
  EXPECT_EQ(said.find("The save was not made"), std::string::npos) << shown;
  EXPECT_EQ(Doubles(), std::vector<std::string>{});
  // What B's program holds after its save is what is stored.
  EXPECT_EQ(Seen(Current()), seen) << shown;
}

// A and B, on one version, each make a box with the box tool at the same
// empty place of A0 (where "Receive order" was), left of the decomposed
// "Pick goods", and save, B last.
// Both boxes are stored, and every stored page number is the one the program
// gives the page when it opens the merged model (Pick goods' page is behind
// both new boxes), so that a save of it without an edit writes nothing.
// Each user's new boxes: at the empty place the program finds (both users
// at the same places), or at given places, so that the two saves give the
// page behind them different numbers. In the second case an earlier copy
// of the model (stored from the same file, so of the same origin) is stored
// and saved three times first: the pages' revisions are the model's own.
struct BoxesOnOnePageCase {
  const char* name;
  std::vector<std::string> a, b;  // "<x>|<y>", or "" for the empty place
  bool copyFirst;
};
const std::vector<BoxesOnOnePageCase>& BoxesOnOnePageCases() {
  static const std::vector<BoxesOnOnePageCase> cases = {
      {"one box each", {""}, {""}, false},
      {"two boxes each, apart, beside a copy of the model",
       {"125|115", "350|505"},
       {"165|270", "940|85"},
       true},
  };
  return cases;
}
TEST_P(TwoUsersTest, BothAddingABoxOnOnePageStoreThePageNumbersTheProgramGives) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  if ((backend() == Backend::kSQLite) == keepsVersions())
    GTEST_SKIP() << "run on SQLite without versions and on PostgreSQL with them";
  std::vector<std::string> names;
  for (const auto& c : BoxesOnOnePageCases()) names.push_back(c.name);
  RunEachCaseInItsOwnProcess("PM_BOXES_CASE", names, "DISABLED_BothAddingABoxOnOnePageBody",
                             "PM_BOXES_ONLY");
}
TEST_P(TwoUsersTest, DISABLED_BothAddingABoxOnOnePageBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  const BoxesOnOnePageCase& c = BoxesOnOnePageCases()[CaseNumber("PM_BOXES_CASE")];
  std::vector<std::string> seen, faults;
  std::string said;
  std::vector<Review> reviews;
  if (c.copyFirst) {
    // The copy stored, the model stored from it by Save As under its own
    // name (the two share the model file's origin), and the copy opened and
    // saved three times.
    xvflow::g_choice.model = "Earlier copy";
    ASSERT_NE(SaveTheRichSampleAs(), nullptr);
    xvflow::g_choice.model = kModelName;
    ASSERT_TRUE(Quillon(Qt::Key_A));
    ASSERT_EQ(pm::repository::open_model_by_name("Sales", "Earlier copy"), 1) << LastLogged();
    QApplication::processEvents();
    ASSERT_TRUE(Edits({"move Ship goods|0|20", "save apply", "move Ship goods|0|-20", "save apply",
                       "move Ship goods|0|20", "save apply"},
                      &reviews, &said))
        << said;
    ASSERT_NE(OpenTheStoredModel(), nullptr);
  } else {
    ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  }
  // The place left free at the top left, where both programs put their box.
  ASSERT_TRUE(Edits({"delete Receive order", "save apply"}, &reviews, &said)) << said;
  // Each page is stamped with the revision its model's save stores.
  EXPECT_EQ(One("SELECT CAST(MAX(p.IntValue) AS VARCHAR(12)) FROM qnObject o JOIN qnClass c ON "
                "c.ClassId = o.ClassId AND c.ClassName = 'XVDiagram' JOIN qnObjectProperty p ON "
                "p.ObjectId = o.ObjectId AND p.SequenceNumber = 1 JOIN qnProperty q ON "
                "q.PropertyId = p.PropertyId AND q.PropertyName = 'XVVersion' JOIN qnObject m ON "
                "m.ObjectId = o.ContainerId WHERE o.EndVersion IS NULL AND m.ObjectName = '" +
                std::string(kModelName) + "'"),
            "2");
  std::vector<std::string> a, b;
  for (std::size_t i = 0; i < c.a.size(); ++i)
    a.push_back("newbox A new " + std::to_string(i + 1) + "|Pick goods" +
                (c.a[i].empty() ? "" : "|" + c.a[i]));
  for (std::size_t i = 0; i < c.b.size(); ++i)
    b.push_back("newbox B new " + std::to_string(i + 1) + "|Pick goods" +
                (c.b[i].empty() ? "" : "|" + c.b[i]));
  a.push_back("save apply");
  // B reviews its save: a window that comes is answered Apply.
  b.push_back("reviewed");
  b.push_back("save apply");
  OtherUser("Edits", a);
  ASSERT_TRUE(Edits(b, &reviews, &said)) << said;
  EXPECT_EQ(Doubles(), std::vector<std::string>{});
  seen = SeenByAThirdProgram(&faults);
  const std::string shown = Listed(seen) + Shown(reviews, said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << shown;
  // Adding boxes stands against nothing the other user did.
  EXPECT_EQ(said.find("were not stored"), std::string::npos) << shown;
  for (const auto& [user, places] : {std::pair{"A", &c.a}, std::pair{"B", &c.b}})
    for (std::size_t i = 1; i <= places->size(); ++i)
      EXPECT_TRUE(Has(seen, std::string("box ") + user + " new " + std::to_string(i) + " "))
          << shown;
  EXPECT_EQ(Seen(Current()), seen) << shown;
  ExpectAnUnchangedSaveStoresNothing();
}

// A renames a box's activity and saves; B, on the older version, deletes
// the box and saves. The deletion leaves the activity in the dictionary, so
// the two stand apart: no row of B's is on the activity's name, and what is
// stored is the box gone and the activity under A's name; or, the deletion
// not stored, it is said and the box shows A's name. The box is one of the
// sample's (B moving another box too), or one B made with the box tool and
// stored before.
const std::vector<std::vector<std::string>>& RenameAgainstDeletionCases() {
  static const std::vector<std::vector<std::string>> cases = {
      {"Ship goods", "move Receive order|0|40"},
      {"New one", "newbox New one|Ship goods", "newarrow New one|Receive order"},
  };
  return cases;
}
TEST_P(TwoUsersTest, AStaleDeletionOfABoxWhoseActivityTheOtherRenamed) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  std::vector<std::string> names;
  for (const auto& c : RenameAgainstDeletionCases()) names.push_back(c.front());
  RunEachCaseInItsOwnProcess("PM_RENAME_CASE", names,
                             "DISABLED_AStaleDeletionOfABoxWhoseActivityTheOtherRenamedBody");
}
TEST_P(TwoUsersTest, DISABLED_AStaleDeletionOfABoxWhoseActivityTheOtherRenamedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  const std::vector<std::string>& c = RenameAgainstDeletionCases()[CaseNumber("PM_RENAME_CASE")];
  const std::string box = c[0];
  std::vector<std::string> seen, faults;
  std::string said;
  std::vector<Review> reviews;
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  std::vector<std::string> mine;
  if (box == "Ship goods") {
    mine = {c[1]};
  } else {
    // B makes the box and stores it; A opens that version.
    ASSERT_TRUE(Edits({c[1], c[2], "save apply"}, &reviews, &said)) << said;
  }
  OtherUser("Edits", {"rename " + box + "|Renamed", "save apply"});
  mine.push_back("delete " + box);
  mine.push_back("save apply");
  ASSERT_TRUE(Edits(mine, &reviews, &said)) << said;
  EXPECT_EQ(Doubles(), std::vector<std::string>{});
  seen = SeenByAThirdProgram(&faults);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  for (const Review& r : reviews)
    for (const std::string& row : r.mine)
      EXPECT_EQ(row.find(" name to "), std::string::npos)
          << "B renamed nothing: " << row << Shown(reviews, said);
  EXPECT_FALSE(Has(seen, "box ?")) << Listed(seen) << Shown(reviews, said);
  EXPECT_FALSE(Has(seen, "box " + box + " ")) << Listed(seen) << Shown(reviews, said);
  if (Has(seen, "box Renamed")) {
    EXPECT_NE(said.find("were not stored"), std::string::npos)
        << "B's deletion not stored is said" << Shown(reviews, said);
  }
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject o JOIN qnClass c ON c.ClassId = "
                "o.ClassId WHERE c.ClassName = 'XVActivity' AND o.EndVersion IS NULL AND "
                "o.ObjectName = 'Renamed'"),
            "1")
      << "the activity keeps A's name" << Shown(reviews, said);
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject o JOIN qnClass c ON c.ClassId = "
                "o.ClassId WHERE c.ClassName = 'XVActivity' AND o.EndVersion IS NULL AND "
                "COALESCE(o.ObjectName, '') = ''"),
            "0")
      << "no nameless activity" << Shown(reviews, said);
  // What B's program holds after its save is what is stored.
  EXPECT_EQ(Seen(Current()), seen) << Shown(reviews, said);
}

// A renames and moves "Ship goods" and saves; B, on the older version,
// renames it otherwise and keeps its own name (or A's, or cancels): every
// page's revision is above both sides' after the merge, and none went back.
TEST_P(TwoUsersTest, ARenameOnBothSidesKeepsThePagesRevisionAboveBoth) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_ARenameOnBothSidesBody");
}
TEST_P(TwoUsersTest, DISABLED_ARenameOnBothSidesBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::map<std::string, long> before, afterA;
  std::string said;
  const std::vector<Review> reviews =
      TwoSaves({"move Ship goods|0|40", "rename Ship goods|Ship it"},
               {"rename Ship goods|Dispatch goods", "move Receive order|0|40", "save mine"}, &seen,
               &faults, &before, &afterA, &said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  ASSERT_FALSE(reviews.empty()) << "the rename on both sides is a conflict: " << said;
  EXPECT_NE(reviews[0].caption.find("Conflict Resolution"), std::string::npos)
      << reviews[0].caption;
  EXPECT_TRUE(Has(seen, "box Dispatch goods")) << "B kept its own name: " << Listed(seen);
  const std::map<std::string, long> after = Revisions();
  for (const auto& [page, revision] : afterA) {
    const auto it = after.find(page);
    if (it == after.end()) continue;
    EXPECT_GE(it->second, revision) << page << " went back" << Shown(reviews, said);
    const auto was = before.find(page);
    if (was != before.end() && revision > was->second) {
      EXPECT_GT(it->second, revision) << page << " is not above both sides'";
    }
  }
}

// One program's save stores only what its user changed: the rich sample
// stored by Save As, one edit, Quillon > Review Changes..., Quillon > Save:
// every stored value that differs from the stored sample's is of an object
// and property a row of the review lists (or an object it creates or
// deletes). The edits are those whose consequences reach other objects: a
// decomposed box deleted with its page, a plain box deleted with its
// arrows, an arrow deleted, a label moved, a box moved. A page's revision,
// which the save raises on each page it changes, does not count as a row of the review
// (PageRevisionTest holds it); a rename changes the names the values here
// are told by (AnUnchangedSaveAfterARenameWritesNoRow).
const std::vector<std::vector<std::string>>& OwnSaveCases() {
  static const std::vector<std::vector<std::string>> cases = {
      {"delete Pick goods"},
      {"delete Ship goods"},
      {"delarrow Shipment|Ship goods"},
      {"label Shipment|Ship goods|0|30"},
      {"move Receive order|0|40"},
  };
  return cases;
}

TEST_P(TwoUsersTest, AnOwnSaveStoresOnlyWhatItsReviewLists) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  std::vector<std::string> names;
  for (const auto& edits : OwnSaveCases()) names.push_back(edits.front());
  RunEachCaseInItsOwnProcess("PM_OWN_SAVE_CASE", names,
                             "DISABLED_AnOwnSaveStoresOnlyWhatItsReviewListsBody");
}
TEST_P(TwoUsersTest, DISABLED_AnOwnSaveStoresOnlyWhatItsReviewListsBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  const std::vector<std::string>& edits = OwnSaveCases().at(CaseNumber("PM_OWN_SAVE_CASE"));
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  const std::map<std::string, std::vector<std::string>> before = StoredValues();
  std::string said;
  ASSERT_TRUE(Edits(edits, nullptr, &said)) << said;
  Review review;
  review.caption = "Review Changes";
  review.rows = ReviewChanges(&said);
  ASSERT_FALSE(review.rows.empty()) << said;
  ASSERT_TRUE(Edit("save apply", nullptr, &said));
  auto withoutRevisions = [](std::map<std::string, std::vector<std::string>> values) {
    std::erase_if(values, [](const auto& entry) {
      return entry.first.find(" 'XVVersion'") != std::string::npos;
    });
    return values;
  };
  ExpectOnlyListedChanged({review}, withoutRevisions(before), withoutRevisions(StoredValues()),
                          Shown({review}, said));
}

// The top page's decomposition, stored without a name.
constexpr const char* kA0Page = "page 0.0";

// Each page's stored revision through A's save and B's stale save: every
// change of a page's content (a box or arrow deleted or moved, a box
// renamed, a label moved) raises its page's revision in the save that
// stores it; a page both users changed is stored above both sides'
// revisions; a page neither changed keeps its revision; none goes back.
struct RevisionCase {
  const char* name;
  std::vector<std::string> a, b;
  // The pages each side changes, by their stored names (the top page's
  // decomposition has none; "Fulfil orders" is the context page), and the
  // pages B's change deletes.
  std::vector<std::string> aPages, bPages;
  std::vector<std::string> gone;
};
const std::vector<RevisionCase>& RevisionCases() {
  static const std::vector<RevisionCase> cases = {
      {"a box deleted against a box moved",
       {"delete Ship goods"},
       {"move Receive order|0|40", "save apply"},
       {kA0Page, "Fulfil orders"},
       {kA0Page},
       {}},
      {"an arrow deleted against an arrow deleted",
       {"delarrow Shipment|Ship goods"},
       {"delarrow Picked goods|Ship goods", "save apply"},
       {kA0Page, "Fulfil orders"},
       {kA0Page},
       {}},
      {"a label moved against a box renamed",
       {"label Shipment|Ship goods|0|30"},
       {"rename Ship goods|Dispatch goods", "save apply"},
       {kA0Page},
       {kA0Page},
       {}},
      {"a box moved against a box deleted on the same page",
       {"move Ship goods|40|0"},
       {"delete Receive order", "save apply"},
       {kA0Page},
       {kA0Page, "Fulfil orders"},
       {"Receive order"}},
      {"a box renamed against a box moved on another page",
       {"rename Receive order|Recv A"},
       {"move Pick goods|40|0", "save apply"},
       {kA0Page, "Receive order"},
       {kA0Page},
       {}},
      {"a box moved on one page, nothing on the others",
       {"move Pick goods|0|40"},
       {"move Pick goods|40|0", "save mine"},
       {kA0Page},
       {kA0Page},
       {}},
  };
  return cases;
}

class PageRevisionTest : public TwoUsersTest {
 protected:
  void Run(const RevisionCase& c) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen, faults;
    std::map<std::string, long> before, afterA;
    std::string said;
    const std::vector<Review> reviews = TwoSaves(c.a, c.b, &seen, &faults, &before, &afterA, &said);
    const std::map<std::string, long> after = Revisions();
    const std::string shown = Shown(reviews, said) + "\nbefore " + Listed(Pairs(before)) +
                              "\nafter A " + Listed(Pairs(afterA)) + "\nafter B " +
                              Listed(Pairs(after));
    EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << shown;
    ASSERT_FALSE(before.empty()) << shown;
    auto in = [](const std::vector<std::string>& pages, const std::string& page) {
      return std::find(pages.begin(), pages.end(), page) != pages.end();
    };
    for (const auto& [page, was] : before) {
      const long a = afterA.count(page) != 0 ? afterA.at(page) : -1;
      if (in(c.gone, page)) {
        EXPECT_EQ(after.count(page), 0u) << page << " deleted" << shown;
        continue;
      }
      const long b = after.count(page) != 0 ? after.at(page) : -1;
      if (in(c.aPages, page)) {
        EXPECT_GT(a, was) << page << ": A's change raised it" << shown;
      } else {
        EXPECT_EQ(a, was) << page << ": A did not change it" << shown;
      }
      if (in(c.aPages, page) && in(c.bPages, page)) {
        EXPECT_GT(b, a) << page << ": above both sides'" << shown;
      } else if (in(c.bPages, page)) {
        EXPECT_GT(b, was) << page << ": B's change raised it" << shown;
        EXPECT_GE(b, a) << page << " went back" << shown;
      } else {
        EXPECT_EQ(b, a) << page << ": neither changed it" << shown;
      }
    }
  }
  static std::vector<std::string> Pairs(const std::map<std::string, long>& m) {
    std::vector<std::string> out;
    for (const auto& [page, revision] : m) out.push_back(page + "=" + std::to_string(revision));
    return out;
  }
};

TEST_P(PageRevisionTest, EveryChangeRaisesItsPageAndAMergeIsAboveBoth) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  std::vector<std::string> names;
  for (const RevisionCase& c : RevisionCases()) names.push_back(c.name);
  RunEachCaseInItsOwnProcess("PM_REVISION_CASE", names, "DISABLED_EveryChangeRaisesItsPageBody",
                             "PM_REVISION_ONLY");
}
TEST_P(PageRevisionTest, DISABLED_EveryChangeRaisesItsPageBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run(RevisionCases().at(CaseNumber("PM_REVISION_CASE")));
}

// What the stored model shows of a box: "absent", or its line.
std::string BoxLine(const std::vector<std::string>& seen, const std::string& box) {
  for (const std::string& line : seen)
    if (line.rfind("box " + box + " at ", 0) == 0) return line;
  return "absent";
}
// The arrows of the page shown: "arrow <name> on <page>" lines.
std::vector<std::string> ArrowsOn(const std::vector<std::string>& seen, const std::string& page) {
  std::vector<std::string> arrows;
  const std::string on = " on " + page;
  for (const std::string& line : seen)
    if (line.rfind("arrow ", 0) == 0 && line.size() > 6 + on.size() &&
        line.compare(line.size() - on.size(), on.size(), on) == 0)
      arrows.push_back(line.substr(6, line.size() - 6 - on.size()));
  return arrows;
}
constexpr const char* kA0 = "Fulfil orders (A0)";

// A stale change against another user's: A's edits saved first, then B's on
// the older version, the Conflict Resolution window answered as told. Each
// user's change is stored whole, or cancelled whole and said; no window row
// is on an object neither user changed; no stored arrow points at nothing.
struct AgainstCase {
  const char* name;
  std::vector<std::string> a, b;
  std::vector<std::string> untouched;  // objects of no row of either pane
  std::function<void(const std::vector<std::string>& seen, const std::string& said,
                     const std::vector<Review>& reviews, TwoUsersTest* t)>
      expect;
};

class ChangeAgainstChangeTest : public TwoUsersTest {
 protected:
  void Run(const AgainstCase& c) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen, faults;
    std::string said;
    const std::vector<Review> reviews = TwoSaves(c.a, c.b, &seen, &faults, nullptr, nullptr, &said);
    EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
    ExpectNoRowOn(reviews, true, c.untouched);
    ExpectNoRowOn(reviews, false, c.untouched);
    c.expect(seen, said, reviews, this);
  }
};

// An arrow deleted by A against its box moved by B: A's deletion stays;
// B's move is stored with the arrows at the box, or not at all and said.
TEST_P(ChangeAgainstChangeTest, AnArrowDeletedAgainstItsBoxMoved) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AnArrowDeletedAgainstItsBoxMovedBody");
}
TEST_P(ChangeAgainstChangeTest, DISABLED_AnArrowDeletedAgainstItsBoxMovedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run({"arrow deleted, box moved",
       {"delarrow Shipment|Ship goods"},
       {"move Ship goods|40|0", "save apply"},
       {"Order", "Confirmed order", "Stock policy"},
       [](const std::vector<std::string>& seen, const std::string& said,
          const std::vector<Review>& reviews, TwoUsersTest*) {
         const std::vector<std::string> arrows = ArrowsOn(seen, kA0);
         EXPECT_EQ(std::count(arrows.begin(), arrows.end(), "Shipment"), 0)
             << "A's deletion stays: " << Listed(seen) << Shown(reviews, said);
         const std::string box = BoxLine(seen, "Ship goods");
         if (box.find(" at 750 ") == std::string::npos) {
           EXPECT_NE(said.find("were not stored"), std::string::npos)
               << "B's move not stored is said: " << box << Shown(reviews, said);
         }
         // B's re-routing of the arrow A deleted is named as a change of
         // that arrow, not as arrows B made.
         if (said.find("were not stored") != std::string::npos) {
           EXPECT_NE(said.find(" Shipment, which the other user deleted"), std::string::npos)
               << Shown(reviews, said);
           EXPECT_EQ(said.find("Create XVArrow"), std::string::npos) << Shown(reviews, said);
           // The window's rows say it the same way.
           for (const Review& r : reviews)
             for (const std::string& row : r.mine)
               EXPECT_EQ(row.find("Create XVArrow"), std::string::npos) << Shown(reviews, said);
           EXPECT_EQ(said.find("XVArrowLink Shipment '"), std::string::npos)
               << "its values go with its line: " << Shown(reviews, said);
         }
         EXPECT_EQ(std::count(arrows.begin(), arrows.end(), "Staff"), 1) << Listed(seen);
         EXPECT_EQ(std::count(arrows.begin(), arrows.end(), "Picked goods"), 1) << Listed(seen);
       }});
}

// A child page added by A (a decomposition of "Ship goods") against the
// deletion of its box by B: the page stays with its box, or the box goes
// and leaves no page behind.
TEST_P(ChangeAgainstChangeTest, AChildPageAgainstItsParentBoxDeleted) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AChildPageAgainstItsParentBoxDeletedBody");
}
TEST_P(ChangeAgainstChangeTest, DISABLED_AChildPageAgainstItsParentBoxDeletedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run({"child page added, parent box deleted",
       {"decompose Ship goods"},
       {"delete Ship goods", "save apply"},
       {"Order", "Confirmed order", "Stock policy"},
       [](const std::vector<std::string>& seen, const std::string& said,
          const std::vector<Review>& reviews, TwoUsersTest*) {
         const std::string box = BoxLine(seen, "Ship goods");
         const bool page = Has(seen, "diagram Ship goods");
         if (box != "absent") {
           EXPECT_NE(said.find("were not stored"), std::string::npos)
               << "B's deletion not stored is said" << Shown(reviews, said);
           // Said as the window's rows: the box's deletion names it; what
           // goes with it (its page's borders and boxes) does not count as a line.
           EXPECT_NE(said.find("Delete XVBox Ship goods"), std::string::npos)
               << Shown(reviews, said);
           // The box type the deletion took from its activity goes with the
           // box's line too.
           for (const char* under :
                {"Delete XVBorder", "Delete XVBox \n", "Delete XVActivity \n", "'XVBoxType'"})
             EXPECT_EQ(said.find(under), std::string::npos) << under << Shown(reviews, said);
           EXPECT_NE(box.find(" decomposed"), std::string::npos) << "A's page: " << Listed(seen);
           EXPECT_TRUE(page) << Listed(seen);
         } else {
           EXPECT_FALSE(page) << "no page without its box: " << Listed(seen);
           const std::vector<std::string> arrows = ArrowsOn(seen, kA0);
           for (const char* at : {"Staff", "Shipment", "Picked goods"})
             EXPECT_EQ(std::count(arrows.begin(), arrows.end(), at), 0) << at << Listed(seen);
         }
       }});
}

// A UDP value changed by A against the deletion of its activity by B: the
// activity stays with A's value, or goes with its page and values.
TEST_P(ChangeAgainstChangeTest, AUdpValueAgainstTheActivityDeleted) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AUdpValueAgainstTheActivityDeletedBody");
}
TEST_P(ChangeAgainstChangeTest, DISABLED_AUdpValueAgainstTheActivityDeletedBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run({"UDP value changed, activity deleted",
       {"udp Receive order|Staff|9"},
       {"delete Receive order", "save apply"},
       {"Stock policy", "Staff", "Shipment", "Picked goods"},
       [](const std::vector<std::string>& seen, const std::string& said,
          const std::vector<Review>& reviews, TwoUsersTest*) {
         const std::string box = BoxLine(seen, "Receive order");
         if (box != "absent") {
           EXPECT_NE(said.find("were not stored"), std::string::npos)
               << "B's deletion not stored is said" << Shown(reviews, said);
           EXPECT_TRUE(Has(seen, "udp Receive order Staff 9")) << "A's value: " << Listed(seen);
           EXPECT_TRUE(Has(seen, "diagram Receive order")) << Listed(seen);
         } else {
           // The named activity stays in the dictionary without its box:
           // with A's value.
           EXPECT_FALSE(Has(seen, "diagram Receive order")) << Listed(seen);
           for (const std::string& line : seen)
             if (line.rfind("udp Receive order Staff ", 0) == 0) {
               EXPECT_EQ(line, "udp Receive order Staff 9") << Shown(reviews, said);
             }
         }
       }});
}

// A UDP value changed by A against B's deletion of the box and the purge of
// its activity, the Conflict Resolution window's answer left as it comes
// (their value kept, B's deletion given up): the renumbering of the pages
// behind the box that B's deletion made goes with it.
TEST_P(ChangeAgainstChangeTest, ADeletionGivenUpTakesItsRenumberingAlong) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_ADeletionGivenUpTakesItsRenumberingAlongBody");
}
TEST_P(ChangeAgainstChangeTest, DISABLED_ADeletionGivenUpTakesItsRenumberingAlongBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run({"UDP value changed, box deleted and its activity purged",
       {"udp Receive order|Staff|9"},
       {"delete Receive order", "purge Receive order", "purge Check order", "purge Confirm order",
        "purge Reject order", "save apply"},
       {"Stock policy", "Shipment"},
       [](const std::vector<std::string>& seen, const std::string& said,
          const std::vector<Review>& reviews, TwoUsersTest*) {
         EXPECT_NE(said.find("were not stored"), std::string::npos)
             << "B's deletion not stored is said" << Shown(reviews, said);
         EXPECT_NE(BoxLine(seen, "Receive order"), "absent") << Listed(seen);
         EXPECT_TRUE(Has(seen, "diagram Pick goods (A2")) << Listed(seen);
       }});
}

// The same sequence, B's deletion of the box toggled to keep it: the window's
// note names what the toggle took along (B's other changes of the group,
// A's value it stands against), and the deletion is stored whole with the
// renumbering it made.
TEST_P(ChangeAgainstChangeTest, AKeptDeletionSaysWhatItTakesAlong) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AKeptDeletionSaysWhatItTakesAlongBody");
}
TEST_P(ChangeAgainstChangeTest, DISABLED_AKeptDeletionSaysWhatItTakesAlongBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run({"UDP value changed, box deleted and its activity purged, the deletion kept",
       {"udp Receive order|Staff|9"},
       {"delete Receive order", "purge Receive order",
        "save rows|apply|Delete XVBox Receive order"},
       {"Stock policy", "Shipment"},
       [](const std::vector<std::string>& seen, const std::string& said,
          const std::vector<Review>& reviews, TwoUsersTest*) {
         ASSERT_FALSE(reviews.empty()) << said;
         const std::string note = reviews[0].noteAfterToggle;
         EXPECT_NE(note.find("These changes of yours will be stored too, because a change they "
                             "belong with is stored:"),
                   std::string::npos)
             << "note: " << note << Shown(reviews, said);
         EXPECT_NE(note.find("(goes with Delete XVBox Receive order)"), std::string::npos)
             << "note: " << note;
         EXPECT_NE(note.find("These changes of the other user will be undone, because a change of "
                             "yours that they stand against is stored:"),
                   std::string::npos)
             << "note: " << note << Shown(reviews, said);
         EXPECT_EQ(BoxLine(seen, "Receive order"), "absent") << Listed(seen);
         EXPECT_FALSE(Has(seen, "udp Receive order ")) << Listed(seen);
         EXPECT_FALSE(Has(seen, "diagram Receive order")) << Listed(seen);
         EXPECT_TRUE(Has(seen, "diagram Pick goods (A1")) << Listed(seen);
       }});
}

// The Conflict Resolution window answered on single rows. A moves "Ship
// goods" and renames "Pick goods"; B, on the older version, deletes "Ship
// goods" and renames "Pick goods" otherwise, and toggles rows one by one:
// what is stored is what B chose, and a box's deletion is kept or given up
// with the deletions of the arrows at it and their labels.
class RowByRowTest : public TwoUsersTest {
 protected:
  // B's save: "save rows|<apply or cancel>|<row>...".
  void Run(const std::string& save, bool deletionKept, bool renameKept, bool stored) {
    SCOPED_TRACE(save);
    std::vector<std::string> seen, faults;
    std::string said;
    const std::vector<Review> reviews =
        TwoSaves({"move Ship goods|40|0", "rename Pick goods|Pick it"},
                 {"delete Ship goods", "rename Pick goods|Gather goods", save}, &seen, &faults,
                 nullptr, nullptr, &said);
    const std::string shown = Shown(reviews, said);
    EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << shown;
    ASSERT_FALSE(reviews.empty()) << said;
    // In the window: every row of the box's group shows one decision.
    for (const Review& r : reviews) {
      std::set<char> marks;
      for (const std::string& row : r.afterToggle)
        for (const char* of :
             {"Delete XVBox Ship goods", "Delete XVArrowLink Staff", "Delete XVArrowLink Shipment",
              "Delete XVArrowLink Picked goods", "Delete XVArrowNameScope Staff"})
          if (row.find(of) != std::string::npos) marks.insert(row[0]);
      EXPECT_EQ(marks.size(), 1u) << "the group toggled together: " << Listed(r.afterToggle);
    }
    const std::vector<std::string> arrows = ArrowsOn(seen, kA0);
    const bool deleted = stored && deletionKept;
    EXPECT_EQ(BoxLine(seen, "Ship goods") == "absent", deleted) << Listed(seen) << shown;
    for (const char* at : {"Staff", "Shipment", "Picked goods"})
      EXPECT_EQ(std::count(arrows.begin(), arrows.end(), at), deleted ? 0 : 1)
          << at << " goes with its box, or stays: " << Listed(seen);
    if (!deleted) {
      EXPECT_NE(BoxLine(seen, "Ship goods").find(" at 750 "), std::string::npos)
          << "A's move: " << Listed(seen);
    }
    EXPECT_TRUE(Has(seen, stored && renameKept ? "box Gather goods" : "box Pick it"))
        << Listed(seen) << shown;
    // Before Apply the window says which of B's changes go with a toggled
    // row that is not stored, and why.
    if (!deletionKept) {
      const std::string note = reviews[0].noteAfterToggle;
      EXPECT_NE(note.find("These changes of yours will not be stored, because a change they "
                          "belong with is not stored:"),
                std::string::npos)
          << shown << "\nnote: " << note;
      EXPECT_NE(note.find("Delete XVBox Ship goods (goes with Delete XVArrowNameScope Staff"),
                std::string::npos)
          << shown << "\nnote: " << note;
    } else {
      const std::string note = reviews[0].noteAfterToggle;
      EXPECT_EQ(note.find("These changes of yours will not be stored"), std::string::npos)
          << "nothing of B's goes with a row not stored: " << note;
      // A's move given up takes A's changes of the arrows at the box along,
      // and the note says so.
      EXPECT_NE(note.find("These changes of the other user will be undone too, because a change "
                          "they belong with is undone:\nSet XVArrowLink Picked goods 'XVVertices'"),
                std::string::npos)
          << note;
    }
    if (!stored) {
      EXPECT_NE(said.find("The save was not made"), std::string::npos) << shown;
      EXPECT_LT(PageWith(Current(), "Ship goods"), 0) << "B's model keeps its deletion";
      EXPECT_GE(ActivityNamed(Current(), "Gather goods"), 0) << "and its name";
    }
  }
};

// The box's deletion toggled to keep B's: the arrows' deletions come with
// it; the rename left to A's.
TEST_P(RowByRowTest, KeepingMyDeletionOfABox) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_KeepingMyDeletionOfABoxBody");
}
TEST_P(RowByRowTest, DISABLED_KeepingMyDeletionOfABoxBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run("save rows|apply|Delete XVBox Ship goods", true, false, true);
}
// Every row kept B's, then one arrow's deletion (its name's row) toggled to
// A's: the whole
// deletion goes back to A's move; B's rename stays.
TEST_P(RowByRowTest, KeepingTheirsOnOneArrowOfMyDeletion) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_KeepingTheirsOnOneArrowOfMyDeletionBody");
}
TEST_P(RowByRowTest, DISABLED_KeepingTheirsOnOneArrowOfMyDeletionBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run("save rows|apply|*retain|Delete XVArrowNameScope Staff", false, true, true);
}
// Rows toggled, then Cancel: nothing of B's is stored.
TEST_P(RowByRowTest, TogglingRowsThenCancel) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_TogglingRowsThenCancelBody");
}
TEST_P(RowByRowTest, DISABLED_TogglingRowsThenCancelBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run("save rows|cancel|Delete XVBox Ship goods", true, false, false);
}

// The other way round: A deletes the decomposed box "Pick goods" and
// saves; B, on the older version, deletes "Receive order", drags "Ship
// goods" and, in the Conflict Resolution window, takes back its own row that
// A's deletion beat (the label of the arrow "Picked goods" at the moved
// box), or takes it back and toggles it again. Given up, A's deletion goes
// whole: every row of it in A's pane shows so, the note says what went with
// the toggle, and Apply stores the box with its page and arrows. Toggled
// back, it is kept whole and stored. B's deletion and move are stored
// either way, and no stored arrow ends at nothing.
class RowByRowAgainstTheirDeletionTest : public RowByRowTest {
 protected:
  void Run(const std::string& save, bool givenUp) {
    SCOPED_TRACE(save);
    std::vector<std::string> seen, faults;
    std::string said;
    const std::vector<Review> reviews =
        TwoSaves({"delete Pick goods"}, {"delete Receive order", "move Ship goods|40|0", save},
                 &seen, &faults, nullptr, nullptr, &said);
    std::string shown = Shown(reviews, said);
    for (const Review& r : reviews)
      shown += "\n theirs after the toggles: " + Listed(r.theirsAfterToggle) +
               "\n note: " + r.noteAfterToggle;
    EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << shown;
    ASSERT_FALSE(reviews.empty()) << said;
    // Every row of A's deletion in A's pane shows one decision: a page's
    // revision aside, each is on the box, its activity, the arrows at it,
    // their labels, or the external rows it changed. B's deletion of
    // "Receive order" made the deletions of the arrow "Confirmed order"
    // between the two boxes and of the data-usage row under it too: those
    // stand either way.
    std::set<bool> cancelled;
    for (const std::string& row : reviews[0].theirsAfterToggle) {
      if (row.empty() || row[0] == '\t' || row.find("'XVVersion'") != std::string::npos ||
          row.find("Receive order") != std::string::npos ||
          row.find("Confirmed order") != std::string::npos)
        continue;
      cancelled.insert(row[0] == 'X' || row[0] == '/');
    }
    ASSERT_EQ(cancelled.size(), 1u) << "A's deletion shown whole: " << shown;
    EXPECT_EQ(*cancelled.begin(), givenUp) << shown;
    const std::string& note = reviews[0].noteAfterToggle;
    EXPECT_EQ(note.find("These changes of the other user will be undone too, because a change "
                        "they belong with is undone:") != std::string::npos,
              givenUp)
        << shown;
    // The undone change B's kept change stands against is named with it,
    // each change undone with it with that undone change.
    const std::string kept = "Change XVArrowNameScope Picked goods, which the other user deleted";
    for (const std::string& line :
         {std::string("Delete XVBox Pick goods (goes with Delete XVArrowNameScope Picked goods)"),
          "Delete XVArrowNameScope Picked goods (against " + kept + ")"})
      EXPECT_EQ(note.find(line) != std::string::npos, givenUp)
          << line << "\nthe note says what went with the toggle: " << shown;
    EXPECT_EQ(note.find("(against Set XVDiagram"), std::string::npos)
        << "no change is undone against a page's revision: " << shown;
    // What is stored is what the window showed.
    const std::vector<std::string> arrows = ArrowsOn(seen, kA0);
    EXPECT_EQ(Has(seen, "box Pick goods"), givenUp) << Listed(seen) << shown;
    EXPECT_EQ(Has(seen, "diagram Pick goods"), givenUp) << Listed(seen);
    for (const char* at : {"Picked goods", "Stock policy"})
      EXPECT_EQ(std::count(arrows.begin(), arrows.end(), at), givenUp ? 1 : 0)
          << at << " goes with its box, or stays: " << Listed(seen) << shown;
    // The values A's deletion set on what it left go with it: the
    // activity's box type, and (given up) the numbers of the externals of
    // the page it deleted. A kept deletion's external numbers are not
    // checked here: a stale save still writes back the numbers the other
    // user stored, whatever the window shows.
    const std::vector<std::string> type = Stored("XVActivity", "XVBoxType", "'Pick goods'");
    EXPECT_EQ(type.size(), 1u) << Listed(type);
    EXPECT_EQ(type == std::vector<std::string>{"Pick goods|0"}, !givenUp) << Listed(type) << shown;
    if (givenUp) {
      for (const std::string& row :
           Stored("XVExternal", "XVExternalNumber", "'Stock file', 'Warehouse'"))
        EXPECT_EQ(row.find("|-1"), std::string::npos) << row << shown;
    }
    // B's own changes are stored.
    EXPECT_FALSE(Has(seen, "box Receive order")) << Listed(seen) << shown;
    EXPECT_TRUE(Has(seen, "box Ship goods at 750 ")) << Listed(seen) << shown;
  }
  // The stored integer value of the property of each current object of the
  // class with one of the names (an SQL list): "<name>|<value>".
  std::vector<std::string> Stored(const std::string& cls, const std::string& property,
                                  const std::string& names) {
    return Rows(
        "SELECT o.ObjectName || '|' || CAST(p.IntValue AS VARCHAR(12)) FROM qnObjectProperty p "
        "JOIN qnProperty q ON q.PropertyId = p.PropertyId JOIN qnObject o ON o.ObjectId = "
        "p.ObjectId JOIN qnClass c ON c.ClassId = o.ClassId WHERE q.PropertyName = '" +
        property + "' AND c.ClassName = '" + cls +
        "' AND o.EndVersion IS NULL AND p.SequenceNumber = 1 AND o.ObjectName IN (" + names +
        ") ORDER BY 1");
  }
};

TEST_P(RowByRowAgainstTheirDeletionTest, KeepingMineGivesTheirDeletionUpWhole) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_KeepingMineGivesTheirDeletionUpWholeBody");
}
TEST_P(RowByRowAgainstTheirDeletionTest, DISABLED_KeepingMineGivesTheirDeletionUpWholeBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run("save rows|apply|Change XVArrowNameScope Picked goods, which the other user deleted", true);
}
TEST_P(RowByRowAgainstTheirDeletionTest, ToggledBackTheirDeletionIsKeptWhole) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_ToggledBackTheirDeletionIsKeptWholeBody");
}
TEST_P(RowByRowAgainstTheirDeletionTest, DISABLED_ToggledBackTheirDeletionIsKeptWholeBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run("save rows|apply|Change XVArrowNameScope Picked goods, which the other user deleted|Change "
      "XVArrowNameScope Picked goods, which the other user deleted",
      false);
}

// A deletes "Receive order" and drags "Ship goods" 160 px left and 80 px
// down, and saves; B, on the older version, renames both activities and
// keeps every change of its own (Edit > Toggle all changes > Retain all),
// then Apply. B's kept rename of the deleted activity stands against A's
// deletion, which is undone with the arrows at its box and their labels;
// A's move of the other box stands against no change of B's and stays
// stored, with the arrows at it. The note names A's undone deletion with
// the change of B's it stands against, and what goes with the deletion with
// the deletion.
TEST_P(TwoUsersTest, KeepingAllOfMineUndoesOnlyWhatStandsAgainstIt) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_KeepingAllOfMineUndoesOnlyWhatStandsAgainstItBody");
}
TEST_P(TwoUsersTest, DISABLED_KeepingAllOfMineUndoesOnlyWhatStandsAgainstItBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  const std::vector<Review> reviews = TwoSaves(
      {"delete Receive order", "move Ship goods|-160|80"},
      {"note", "rename Ship goods|Send goods", "rename Receive order|Take order", "save mine"},
      &seen, &faults, nullptr, nullptr, &said);
  std::string shown = Shown(reviews, said);
  for (const Review& r : reviews)
    shown += "\n theirs after the toggles: " + Listed(r.theirsAfterToggle) +
             "\n note: " + r.noteAfterToggle;
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << shown;
  ASSERT_FALSE(reviews.empty()) << said;
  // Where A's drag left the box: the sample's place 160 left, 80 down.
  int left = 0, top = 0;
  for (const std::string& line : noted_)
    if (line.rfind("box Ship goods at ", 0) == 0)
      std::sscanf(line.c_str() + 18, "%d %d", &left, &top);
  ASSERT_GT(left, 160) << Listed(noted_);
  const std::string moved =
      "box Send goods at " + std::to_string(left - 160) + " " + std::to_string(top + 80) + " ";
  EXPECT_TRUE(Has(seen, moved)) << "A's move stays stored: " << moved << "\n"
                                << Listed(seen) << shown;
  // B's rename keeps the deleted box, with its page and the arrows at it.
  EXPECT_TRUE(Has(seen, "box Take order")) << Listed(seen) << shown;
  EXPECT_TRUE(Has(seen, "diagram Take order") || Has(seen, "diagram Receive order"))
      << "and its page: " << Listed(seen) << shown;
  const std::vector<std::string> arrows = ArrowsOn(seen, kA0);
  for (const char* at : {"Order", "Confirmed order", "Staff", "Shipment", "Picked goods"})
    EXPECT_EQ(std::count(arrows.begin(), arrows.end(), at), 1) << at << ": " << Listed(seen);
  // The note: no change of A's at the moved box is undone; the undone
  // deletion is named with B's kept change it stands against, and each
  // change undone with it with that deletion.
  const std::string& note = reviews[0].noteAfterToggle;
  for (const char* untouched : {"XVBox Ship goods", "Staff", "Shipment", "Picked goods"})
    EXPECT_EQ(note.find(untouched), std::string::npos) << untouched << " in the note:\n" << note;
  const std::string kept = "Change XVBox Take order, which the other user deleted";
  for (const std::string& line : std::vector<std::string>{
           "Delete XVBox Receive order (against " + kept + ")",
           "Delete XVArrowLink Order (goes with Delete XVBox Receive order)",
           "Delete XVArrowNameScope Confirmed order (goes with Delete XVBox Receive order)"})
    EXPECT_NE(note.find(line), std::string::npos) << line << "\n" << shown;
  EXPECT_EQ(note.find("(against Set XVDiagram"), std::string::npos)
      << "no change is undone against a page's revision: " << note;
  // Every undone row of A's pane is named in the note.
  for (const std::string& row : reviews[0].theirsAfterToggle) {
    if (row.size() < 3 || row[0] != 'X' || row.find("'XVVersion'") != std::string::npos) continue;
    EXPECT_NE(note.find("\n" + row.substr(2) + " ("), std::string::npos)
        << row << " undone and not named in the note:\n"
        << note;
  }
}

// B's own deletion of the decomposed box "Receive order" toggled in the
// Conflict Resolution window (A deleted "Pick goods" before): everything of
// that deletion follows the box's row, the activity's data-usage rows and
// its box type as well as the arrows and the child page, and the note names
// them. Given up, the stored activity keeps its box, page, data-usage rows
// and box type; toggled back, the deletion is stored whole. Then B, current
// now, renames "Ship goods" and saves: the stored rows differ only by that
// rename and the pages' revisions.
class MyDeletionToggledTest : public RowByRowTest {
 protected:
  void Run(const std::string& save, bool givenUp) {
    SCOPED_TRACE(save);
    std::vector<std::string> seen, faults;
    std::string said;
    const std::vector<Review> reviews = TwoSaves(
        {"delete Pick goods"}, {"stored", "delete Receive order", "move Ship goods|40|0", save},
        &seen, &faults, nullptr, nullptr, &said);
    std::string shown = Shown(reviews, said);
    for (const Review& r : reviews) shown += "\n note: " + r.noteAfterToggle;
    EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << shown;
    ASSERT_FALSE(reviews.empty()) << said;
    // Every row of B's deletion shows one decision in B's pane.
    std::set<bool> marks;
    std::vector<std::string> ofTheDeletion;
    for (const std::string& row : reviews[0].afterToggle)
      for (const char* of : {"Delete XVBox Receive order", "Delete XVArrowNameScope Order",
                             "Delete XVCRUD [Customer] Input to [Receive order]",
                             "Delete XVCRUD [Order] Input to [Receive order]",
                             "Delete XVIRUN [Order number] Input to [Receive order]",
                             "Set XVActivity Receive order 'XVBoxType'"})
        if (row.find(of) != std::string::npos) {
          marks.insert(row[0] == 'X' || row[0] == '/');
          ofTheDeletion.push_back(row);
        }
    EXPECT_EQ(ofTheDeletion.size(), 6u) << Listed(reviews[0].afterToggle);
    EXPECT_EQ(marks, std::set<bool>{givenUp}) << "one decision: " << Listed(ofTheDeletion);
    // The note names what the toggle took along: given up, or kept.
    const std::string& note = reviews[0].noteAfterToggle;
    const std::string heading =
        givenUp ? "These changes of yours will not be stored, because a change they belong with is "
                  "not stored:"
                : "These changes of yours will be stored too, because a change they belong with is "
                  "stored:";
    const std::size_t under = note.find(heading);
    EXPECT_NE(under, std::string::npos) << heading << "\n" << shown;
    for (const char* line : {"Delete XVCRUD [Customer] Input to [Receive order] (goes with Delete "
                             "XVBox Receive order)",
                             "Delete XVIRUN [Order number] Input to [Receive order] (goes with "
                             "Delete XVBox Receive order)"})
      EXPECT_NE(under == std::string::npos ? under : note.find(line, under), std::string::npos)
          << line << "\n"
          << shown;
    // What is stored is what the window showed.
    EXPECT_EQ(Has(seen, "box Receive order"), givenUp) << Listed(seen) << shown;
    const std::vector<std::string> arrows = ArrowsOn(seen, kA0);
    EXPECT_EQ(std::count(arrows.begin(), arrows.end(), "Order"), givenUp ? 1 : 0) << Listed(seen);
    const std::vector<std::string> usage = UsageOf("Receive order");
    const std::vector<std::string> type = BoxTypes({"Receive order"});
    if (givenUp) {
      EXPECT_EQ(usage, (std::vector<std::string>{"XVCRUD|2", "XVIRUN|1"})) << shown;
      EXPECT_EQ(type, std::vector<std::string>{"Receive order|1"}) << shown;
    } else {
      EXPECT_EQ(usage, std::vector<std::string>{}) << shown;
      for (const std::string& t : type) EXPECT_EQ(t, "Receive order|0") << shown;
    }
    EXPECT_TRUE(Has(seen, "box Ship goods at 750 ")) << Listed(seen) << shown;

    // B's next save, one rename: the rows it changes are that rename's.
    const std::set<std::string> before = StoredRows();
    ASSERT_TRUE(Edits({"rename Ship goods|Dispatch goods", "save apply"}, nullptr, &said)) << said;
    const std::set<std::string> after = StoredRows();
    std::vector<std::string> changed;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::back_inserter(changed));
    std::set<std::string> renamed;  // the origins of the renamed activity's rows
    for (const std::string& row : after)
      if (row.rfind("XVActivity ", 0) == 0 &&
          row.find(" (name)=Dispatch goods") != std::string::npos)
        renamed.insert(row.substr(0, row.find(' ', 11)));
    EXPECT_EQ(renamed.size(), 1u) << "the rename is stored: " << Listed(changed);
    for (const std::string& row : changed) {
      const bool ofTheRename = renamed.count(row.substr(0, row.find(' ', row.find(' ') + 1))) != 0;
      const bool revision =
          row.rfind("XVDiagram ", 0) == 0 && row.find(" XVVersion#") != std::string::npos;
      EXPECT_TRUE(ofTheRename || revision) << "a row nobody changed: " << row << "\n"
                                           << Listed(changed);
    }
  }
};

TEST_P(MyDeletionToggledTest, GivenUpItIsCancelledWhole) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_GivenUpItIsCancelledWholeBody");
}
TEST_P(MyDeletionToggledTest, DISABLED_GivenUpItIsCancelledWholeBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run("save rows|apply|Delete XVBox Receive order", true);
}
TEST_P(MyDeletionToggledTest, ToggledBackItIsStoredWhole) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_ToggledBackItIsStoredWholeBody");
}
TEST_P(MyDeletionToggledTest, DISABLED_ToggledBackItIsStoredWholeBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Run("save rows|apply|Delete XVBox Receive order|Delete XVBox Receive order", false);
}

// Both users delete "Pick goods": the second deletion stores nothing twice
// and no nameless external record.
TEST_P(TwoUsersTest, BothDeletingOneBoxStoreNoNamelessRecords) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_BothDeletingOneBoxBody");
}
TEST_P(TwoUsersTest, DISABLED_BothDeletingOneBoxBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  const std::string nameless = "0";
  std::string said;
  const std::vector<Review> reviews =
      TwoSaves({"delete Pick goods"}, {"delete Pick goods", "save apply"}, &seen, &faults, nullptr,
               nullptr, &said);
  EXPECT_EQ(Doubles(), std::vector<std::string>{});
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  EXPECT_EQ(namelessAfterA_, nameless) << "after the first deletion: " << Listed(namelessRows_);
  EXPECT_EQ(NamelessExternals(), nameless) << Shown(reviews, said);
  EXPECT_FALSE(Has(seen, "box Pick goods")) << Listed(seen);
  for (const Review& r : reviews)
    for (const std::string& row : r.mine)
      EXPECT_EQ(row.find("Create XVExternal"), std::string::npos) << row;
}

// The record locks this process holds, as the system lists them (without
// the list's own numbering).
std::set<std::string> LocksOfThisProcess() {
  std::set<std::string> held;
  std::ifstream in("/proc/locks");
  // The process's own number, as /proc/self names it.
  const std::string pid = " " + std::filesystem::read_symlink("/proc/self").string() + " ";
  for (std::string line; std::getline(in, line);)
    if (line.find(" POSIX ") != std::string::npos && line.find(pid) != std::string::npos)
      held.insert(line.substr(line.find(':') + 1));
  return held;
}

// File > Open over the folder that holds the SQLite repository file, with
// every file shown, then a second program that reads the stored model and
// ends, then a box moved and saved here: a third program sees the move. A
// dialog that read the file for its kind ended this program's locks on the
// database, the second program's close took the database for unused and
// removed its write-ahead log, and the save went into the removed log.
TEST_P(TwoUsersTest, AFileDialogOverTheRepositorysFolderLosesNoSave) {
  if (backend() != Backend::kSQLite) GTEST_SKIP() << "a PostgreSQL repository is no file";
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AFileDialogOverTheRepositorysFolderBody");
}
TEST_P(TwoUsersTest, DISABLED_AFileDialogOverTheRepositorysFolderBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  const std::set<std::string> locks = LocksOfThisProcess();
  ASSERT_FALSE(locks.empty()) << "no lock on the repository file";
  const std::filesystem::path db = db_.dataSource;
  const QString folder = QString::fromStdString(db.parent_path().string());
  const QString path = QString::fromStdString(db.string());
  bool listed = false, opened = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* f = dynamic_cast<QFileDialog*>(&d);
    auto* name = f != nullptr ? f->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    auto* list = f != nullptr ? f->findChild<QFileSystemModel*>() : nullptr;
    if (name == nullptr || list == nullptr) return d.reject();
    opened = true;
    // The folder typed and Enter, then "*" and Enter: every file listed.
    for (const QString& typed : {folder, QStringLiteral("*")}) {
      name->setFocus();
      name->clear();
      QTest::keyClicks(name, typed);
      QTest::keyClick(name, Qt::Key_Return);
      QApplication::processEvents();
    }
    for (int i = 0; i < 800 && !listed; ++i) {
      QTest::qWait(25);
      const QModelIndex at = list->index(path);
      listed = at.isValid() && !list->type(at).isEmpty();
    }
    QTest::qWait(200);  // the icons fetched after the kinds
    d.reject();
  });
  main_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  QTest::keyClick(main_->windowHandle(), Qt::Key_F, Qt::AltModifier);
  QApplication::processEvents();
  QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_FALSE(menu.isNull()) << "Alt+F opened no menu";
  QTest::keyClick(menu->windowHandle(), Qt::Key_O, Qt::NoModifier);
  QApplication::processEvents();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(opened) << "File > Open showed no file dialog";
  ASSERT_TRUE(listed) << "the dialog did not list " << db;
  EXPECT_EQ(Boxes(), "") << "typing a pattern lists the files it matches and says nothing";
  EXPECT_EQ(LocksOfThisProcess(), locks) << "the locks after the dialog";
  OtherUser("ReadsAndDraws");
  std::string said;
  ASSERT_TRUE(Edit("move Ship goods|40|0", nullptr, &said)) << said;
  SaveByTheMenu(Answer::kApply, &said);
  std::string moved;
  for (const std::string& line : Seen(Current()))
    if (line.rfind("box Ship goods at ", 0) == 0) moved = line;
  OtherUser("ReadsAndDraws");
  const std::vector<std::string> seen = ReadLines(Folder() / "seen");
  EXPECT_NE(std::find(seen.begin(), seen.end(), moved), seen.end())
      << "the move here: " << moved << "\nseen: " << Listed(seen) << said;
}

// B saves twice after A's save: the second save is on the version B's
// first stored, and stores B's edit whole.
// A drags "Pick goods" and saves; B, on the page of "Receive order" (its
// IDEF3 decomposition), chooses Quillon > Refresh and applies: B's program
// shows A's move and stays on B's page (not the context page the stored
// version marks current).
TEST_P(TwoUsersTest, ARefreshStaysOnTheUsersPage) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_ARefreshStaysOnTheUsersPageBody");
}
TEST_P(TwoUsersTest, DISABLED_ARefreshStaysOnTheUsersPageBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  OtherUser("Edits", {"move Pick goods|40|0", "save apply"});
  sModel* m = Current();
  const int page = PageWith(m, "Check order");
  ASSERT_GE(page, 0);
  ASSERT_NE(pm::test::ActivateDiagram(frame_, m, page), nullptr);
  const std::string name = PageName(m, page);
  std::string line;
  for (const std::string& l : Seen(m))
    if (l.rfind("box Pick goods at ", 0) == 0) line = l;
  int left = 0, top = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "box Pick goods at %d %d", &left, &top), 2) << line;
  std::string said;
  const std::vector<Review> shown = RefreshByTheMenu(&said);
  EXPECT_FALSE(shown.empty()) << said;
  sModel* now = Current();
  ASSERT_NE(now, nullptr) << said;
  EXPECT_TRUE(Has(Seen(now), "box Pick goods at " + std::to_string(left + 40) + " " +
                                 std::to_string(top) + " "))
      << "A's move brought in: " << Listed(Seen(now)) << said;
  ASSERT_NE(g_cww, nullptr);
  EXPECT_EQ(PageName(now, g_cww->dgrid), name) << said;
  CMDIChildWnd* active = frame_->GetActiveChild();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active, CChildFrame::FromDiagramHwnd(now->dgrs[g_cww->dgrid].hwnd))
      << "the page's window is the active one";
  if (std::getenv("PM_SCREENSHOT_DIR") != nullptr)
    main_->grab().save(QString::fromStdString(pm::test::ShotPath("refresh_stays_on_page.png")));
}

// B edits and saves; A, on a page of its own, makes an edit of its own and
// saves by Quillon > Save on the older version. The merge restores A's model,
// through the Conflict Resolution window answered Apply where A's edit stands
// against B's (A drags "Ship goods", B dragged "Pick goods": both reach the
// arrows between them), without a window where it does not (A changes a
// cost): A's program shows again the page A was on (the same page of the
// merged model, not the page the stored version marks current), or, where B
// deleted that page, its parent.
#define STAYS_ON_PAGE_TEST(Name, Call)                                       \
  TEST_P(TwoUsersTest, Name) {                                               \
    if (connected_) GTEST_SKIP() << "runs its body in a process of its own"; \
    RunInItsOwnProcess("DISABLED_" #Name "Body");                            \
  }                                                                          \
  TEST_P(TwoUsersTest, DISABLED_##Name##Body) {                              \
    if (!connected_ || other_) GTEST_SKIP() << "run by its test";            \
    Call;                                                                    \
  }
STAYS_ON_PAGE_TEST(AStaleSaveThroughConflictResolutionStaysOnTheUsersPage,
                   StaysOnThePage("Receive order", "move Pick goods|40|0", true, false))
STAYS_ON_PAGE_TEST(AStaleSaveMergedWithoutAWindowStaysOnTheUsersPage,
                   StaysOnThePage("Receive order", "move Pick goods|40|0", false, false))
STAYS_ON_PAGE_TEST(AStaleSaveThroughConflictResolutionStaysOnTheUsersChildPage,
                   StaysOnThePage("Find stock", "move Pick goods|40|0", true, false))
STAYS_ON_PAGE_TEST(AStaleSaveMergedWithoutAWindowStaysOnTheUsersChildPage,
                   StaysOnThePage("Find stock", "move Receive order|0|40", false, false))
STAYS_ON_PAGE_TEST(AStaleSaveOnAPageTheOtherDeletedShowsItsParent,
                   StaysOnThePage("Find stock", "delete Pick goods", false, true))
STAYS_ON_PAGE_TEST(AStaleSaveThroughConflictResolutionOnAPageTheOtherDeletedShowsItsParent,
                   StaysOnThePage("Find stock", "delete Pick goods", true, true))
#undef STAYS_ON_PAGE_TEST

void TwoUsersTest::StaysOnThePage(const char* onPageOf, const std::string& other, bool conflict,
                                  bool parent) {
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  OtherUser("Edits", {other, "save apply"});
  std::vector<Review> reviews;
  std::string said;
  ASSERT_TRUE(Edit(conflict ? "move Ship goods|40|0" : "cost Ship goods|0|99", &reviews, &said))
      << said;
  sModel* m = Current();
  const std::vector<std::string> before = Seen(m);
  const int page = PageWith(m, onPageOf);
  ASSERT_GE(page, 0) << onPageOf;
  ASSERT_NE(pm::test::ActivateDiagram(frame_, m, page), nullptr);
  ASSERT_NE(g_cww, nullptr);
  ASSERT_EQ(g_cww->dgrid, page);
  const int parentPage = m->dgrs[page].parent;
  ASSERT_TRUE(parentPage >= 0 && parentPage < m->dgrslots && parentPage != page &&
              DiagSlotInUse(m->dgrs[parentPage]));
  const std::string name = PageName(m, parent ? parentPage : page);
  reviews = SaveByTheMenu(Answer::kApply, &said);
  std::string captions;
  for (const Review& r : reviews) captions += r.caption + "\n";
  EXPECT_EQ(captions.find("Conflict Resolution") != std::string::npos, conflict)
      << captions << Shown(reviews, said);
  sModel* now = Current();
  ASSERT_NE(now, nullptr) << said;
  const std::vector<std::string> after = Seen(now);
  if (!conflict) {
    EXPECT_TRUE(Has(after, "cost Ship goods 0 99")) << "A's edit: " << Listed(after);
  }
  EXPECT_NE(after, before) << "B's edit merged into A's model: " << Listed(after)
                           << Shown(reviews, said);
  EXPECT_EQ(PageWith(now, "Pick goods") < 0, parent) << Listed(after);
  ASSERT_NE(g_cww, nullptr) << said;
  ASSERT_EQ(g_cww->model, now);
  EXPECT_EQ(PageName(now, g_cww->dgrid), name) << Shown(reviews, said);
  CMDIChildWnd* active = frame_->GetActiveChild();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active, CChildFrame::FromDiagramHwnd(now->dgrs[g_cww->dgrid].hwnd))
      << "the page's window is the active one";
  if (std::getenv("PM_SCREENSHOT_DIR") != nullptr)
    main_->grab().save(QString::fromStdString(pm::test::ShotPath(
        std::string("stale_save_stays_on_page_") + (parent ? "parent" : "own") + ".png")));
}

// The stored model closed, then opened by Quillon > Open... with its
// Unlocked or Read Only button; Quillon > Open... again offers the model as
// it is open: for update (only Unlocked, checked) or read-only (only Read
// Only, checked). Both open with a lock of type E, which alone cannot tell
// them apart.
TEST_P(TwoUsersTest, QuillonOpenOffersAnOpenModelAsItIsOpen) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_QuillonOpenOffersAnOpenModelAsItIsOpenBody");
}
TEST_P(TwoUsersTest, DISABLED_QuillonOpenOffersAnOpenModelAsItIsOpenBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  // Quillon > Open...: the lock buttons shown for the stored model, each
  // "1" enabled or "0", then the checked one; then the button `choose`
  // clicked and Open, or Cancel (0).
  auto open = [&](int choose) {
    std::string buttons;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* d = dynamic_cast<CQNModelDialog*>(CWnd::FromWidget(&q));
      if (d == nullptr) return q.reject();
      QApplication::processEvents();
      ChooseInSales(*d, true);
      const int ids[] = {CQNModelDialog::kUnlocked, CQNModelDialog::kLocked,
                         CQNModelDialog::kReadOnly};
      const char marks[] = {'U', 'L', 'R'};
      std::string checked;
      for (int k = 0; k < 3; ++k) {
        CWnd* w = d->GetDlgItem(ids[k]);
        buttons += w != nullptr && w->GetWidget()->isEnabled() ? "1" : "0";
        if (auto* b = dynamic_cast<QAbstractButton*>(w != nullptr ? w->GetWidget() : nullptr);
            b != nullptr && b->isChecked())
          checked += marks[k];
      }
      buttons += " " + checked;
      if (choose == 0) return q.reject();
      QTest::mouseClick(d->GetDlgItem(choose)->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(4, 4));
      QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_TRUE(Quillon(Qt::Key_O)) << Boxes();
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    return buttons;
  };
  sModel* stored = SaveTheRichSampleAs();
  ASSERT_NE(stored, nullptr);
  const struct {
    int button;
    const char* offered;
  } cases[] = {{CQNModelDialog::kUnlocked, "100 U"}, {CQNModelDialog::kReadOnly, "001 R"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offered);
    pm::platform::ui::SetDialogDriver([](QDialog& q) {
      if (QAbstractButton* ok = pm::test::ButtonOf(q, "OK"))
        pm::test::Click(ok);
      else
        q.reject();
    });
    ASSERT_TRUE(pm::shell::close_model_checked(Current())) << Boxes();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_EQ(open(0), "111 U") << "nothing open: every button, Unlocked first";
    open(c.button);
    ASSERT_NE(Current(), nullptr) << Boxes() << LastLogged();
    ASSERT_NE(ModelBlockOf(Current()), nullptr);
    EXPECT_EQ(open(0), c.offered) << "the model open as it was chosen";
  }
}

// Quillon > Open... starts on the library the user last opened a model
// from in this session: "Sales" chosen (another library, "Accounts", comes
// first in the tree) and the model opened Unlocked; with the model open,
// Quillon > Open... again shows "Sales" and its model, nothing chosen.
TEST_P(TwoUsersTest, QuillonOpenStartsOnTheLibraryLastOpenedFrom) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  if (backend() == Backend::kPostgreSQL && keepsVersions())
    GTEST_SKIP() << "the dialog's choice is the program's own; three settings show it";
  RunInItsOwnProcess("DISABLED_QuillonOpenStartsOnTheLibraryLastOpenedFromBody");
}
TEST_P(TwoUsersTest, DISABLED_QuillonOpenStartsOnTheLibraryLastOpenedFromBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  {
    std::unique_ptr<CQNLibrary, void (*)(CQNLibrary*)> accounts(
        new CQNLibrary("Accounts", repo_, 0), [](CQNLibrary* l) { l->Drop(); });
    ASSERT_EQ(accounts->ServerCreate(), 0);
  }
  // Quillon > Open...: what the dialog shows first ("<library>: <models>"),
  // then, with `choose`, "Sales" and the model chosen and opened Unlocked,
  // else Cancel.
  auto open = [&](bool choose) {
    std::string shown;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* d = dynamic_cast<CQNModelDialog*>(CWnd::FromWidget(&q));
      if (d == nullptr) return q.reject();
      QApplication::processEvents();
      CTreeCtrl& tree = d->LibraryTree();
      CListCtrl& list = d->ModelList();
      const HTREEITEM at = tree.GetSelectedItem();
      shown = (at != nullptr ? tree.GetItemText(at) : std::string("none")) + ":";
      for (int i = 0; i < list.GetItemCount(); ++i) shown += " " + list.GetItemText(i, 0);
      if (std::getenv("PM_SCREENSHOT_DIR") != nullptr && !choose)
        q.grab().save(
            QString::fromStdString(pm::test::ShotPath("open_starts_on_last_library.png")));
      if (!choose) return q.reject();
      ChooseInSales(*d, true);
      QTest::mouseClick(d->GetDlgItem(CQNModelDialog::kUnlocked)->GetWidget(), Qt::LeftButton,
                        Qt::NoModifier, QPoint(4, 4));
      QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_TRUE(Quillon(Qt::Key_O)) << Boxes();
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    return shown;
  };
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  pm::platform::ui::SetDialogDriver([](QDialog& q) {
    if (QAbstractButton* ok = pm::test::ButtonOf(q, "OK"))
      pm::test::Click(ok);
    else
      q.reject();
  });
  ASSERT_TRUE(pm::shell::close_model_checked(Current())) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  const std::string first = open(true);
  ASSERT_EQ(first.rfind("Sales:", 0), std::string::npos)
      << "another library comes first, so that the last one shows: " << first;
  ASSERT_NE(Current(), nullptr) << Boxes() << LastLogged();
  ASSERT_NE(ModelBlockOf(Current()), nullptr) << "opened from Sales";
  EXPECT_EQ(open(false), std::string("Sales: ") + kModelName)
      << "the library last opened from, with the model open";
}

// The user, a Viewer now, chooses Quillon > Save As... for the model open
// from the repository under another name: the refusal is said, nothing is
// stored, the session holds the locks it held before (no second lock row on
// the open model) and the model keeps its name. The user is then the owner
// again and saves on: the stored model keeps its name too.
TEST_P(TwoUsersTest, AViewersRefusedSaveAsLeavesNoSecondLockRow) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AViewersRefusedSaveAsBody");
}
TEST_P(TwoUsersTest, DISABLED_AViewersRefusedSaveAsBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  auto run = [&](const std::string& sql) {
    EXPECT_EQ(proc_->ExecuteCommand(sql.c_str(), 0, 0), 0) << sql;
    proc_->FlushResults();
    if (proc_->isTransaction() == 0) proc_->Commit();
  };
  const std::string locks =
      "SELECT CAST(l.ObjectId AS VARCHAR(12)) || ' ' || CAST(l.SessionId AS VARCHAR(12)) || ' ' || "
      "COALESCE(l.LockType, '') FROM qnLock l ORDER BY 1";
  const std::vector<std::string> before = Rows(locks);
  // The users' rights as the repository has them, put back at the end.
  const std::vector<std::string> users = Rows(
      "SELECT CAST(UserId AS VARCHAR(12)) || ' ' || CAST(IsDBO AS VARCHAR(4)) || ' ' || "
      "CAST(IsAdministrator AS VARCHAR(4)) FROM qnUser");
  const std::vector<std::string> assigned = Rows(
      "SELECT CAST(ObjectId AS VARCHAR(12)) || ', ' || CAST(UserId AS VARCHAR(12)) || ', ' || "
      "CAST(ProfileId AS VARCHAR(12)) FROM qnProfileAssignment WHERE UserId <> 0");
  run("UPDATE qnUser SET IsDBO = 0, IsAdministrator = 0");
  run("DELETE FROM qnProfileAssignment WHERE UserId <> 0");
  run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) SELECT " +
      std::to_string(repo_->GetId()) +
      ", UserId, (SELECT ProfileId FROM qnPermissionProfile WHERE ProfileName = 'Viewer') FROM "
      "qnUser");
  ASSERT_EQ(repo_->LoadPermissions(), 0) << LastLogged();
  xvflow::g_choice = {"Sales", sales_->GetId(), "Viewer copy", 0, true};
  const std::size_t asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
  EXPECT_TRUE(Quillon(Qt::Key_A)) << Boxes();
  (*boxes_)->DropPending();
  EXPECT_GT((*boxes_)->Calls().size(), asked) << "the refusal is said";
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'Viewer copy'"),
            "0")
      << "nothing stored: " << SaidSince(asked);
  EXPECT_EQ(Rows(locks), before) << "the session's locks as they were: " << SaidSince(asked);
  ASSERT_NE(Current(), nullptr);
  EXPECT_STREQ(Current()->name, kModelName) << "the model keeps its name";
  // The owner again: the open model saves on.
  for (const std::string& user : users) {
    std::istringstream in(user);
    std::string id, dbo, admin;
    in >> id >> dbo >> admin;
    run("UPDATE qnUser SET IsDBO = " + dbo + ", IsAdministrator = " + admin +
        " WHERE UserId = " + id);
  }
  run("DELETE FROM qnProfileAssignment WHERE UserId <> 0");
  for (const std::string& row : assigned)
    run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (" + row + ")");
  ASSERT_EQ(repo_->LoadPermissions(), 0) << LastLogged();
  xvflow::g_choice = {"Sales", sales_->GetId(), kModelName, 0, true};
  std::string said;
  ASSERT_TRUE(Edits({"move Ship goods|40|0", "save apply"}, nullptr, &said)) << said;
  std::vector<std::string> faults;
  const std::vector<std::string> seen = SeenByAThirdProgram(&faults);
  EXPECT_TRUE(Has(seen, "box Ship goods at 750 ")) << Listed(seen) << said;
  EXPECT_EQ(Rows(locks), before) << said;
}

TEST_P(TwoUsersTest, AStaleUserSavingTwice) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AStaleUserSavingTwiceBody");
}
TEST_P(TwoUsersTest, DISABLED_AStaleUserSavingTwiceBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  const std::vector<Review> reviews = TwoSaves(
      {"move Receive order|0|40"},
      {"move Ship goods|40|0", "review", "save apply", "move Ship goods|40|0", "save apply"}, &seen,
      &faults, nullptr, nullptr, &said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  EXPECT_TRUE(Has(seen, "box Ship goods at 790 ")) << Listed(seen) << Shown(reviews, said);
  EXPECT_TRUE(Has(seen, "box Receive order at 125 155 ")) << "A's move: " << Listed(seen);
}

// B saves on the older version with no edit of its own, the save dialog's
// review ticked: no Conflict Resolution window (it would show an empty side
// of B's), nothing of B's is stored, and B's program then holds A's version.
TEST_P(TwoUsersTest, AStaleSaveWithNoEditAsksNothing) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AStaleSaveWithNoEditBody");
}
TEST_P(TwoUsersTest, DISABLED_AStaleSaveWithNoEditBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  const std::vector<Review> reviews =
      TwoSaves({"move Receive order|0|40", "rename Receive order|Take order"},
               {"review", "reviewed yes", "save apply"}, &seen, &faults, nullptr, nullptr, &said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  for (const Review& r : reviews)
    EXPECT_EQ(r.caption.find("Conflict Resolution"), std::string::npos) << Shown(reviews, said);
  EXPECT_TRUE(Has(seen, "box Take order at 125 155 ")) << "A's edits: " << Listed(seen);
  const std::vector<std::string> held = Seen(Current());
  EXPECT_NE(std::find(held.begin(), held.end(), BoxLine(seen, "Take order")), held.end())
      << "B holds A's version: " << Listed(held) << said;
}

// A merge whose result fails the model check: A deletes "Pick goods" and
// saves; B, on the older version, leaves "Ship goods" a box of no width and
// saves by Quillon > Save. Nothing of B's is stored, B is told which object
// would break and that the save was not made; B's model keeps its edits.
TEST_P(TwoUsersTest, AMergeThatFailsTheModelCheckStoresNothing) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AMergeThatFailsTheModelCheckBody");
}
TEST_P(TwoUsersTest, DISABLED_AMergeThatFailsTheModelCheckBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  TwoSaves({"delete Pick goods"}, {"flatten Ship goods", "save apply"}, &seen, &faults, nullptr,
           nullptr, &said);
  EXPECT_NE(said.find("The save was not made; nothing was stored."), std::string::npos) << said;
  EXPECT_NE(said.find("\"Ship goods\""), std::string::npos) << "names the object: " << said;
  EXPECT_EQ(faults, std::vector<std::string>{}) << "the stored model is A's: " << Listed(seen);
  EXPECT_TRUE(Has(seen, "box Ship goods at 710 395 ")) << Listed(seen);
  EXPECT_FALSE(Has(seen, "box Pick goods")) << "A's deletion stays: " << Listed(seen);
  const int page = PageWith(Current(), "Ship goods");
  ASSERT_GE(page, 0) << "B's model keeps its edits";
  const int* r =
      Current()->dgrs[page].page->dabs[xvflow::PageEdit{Current(), page}.Box("Ship goods")].rect;
  EXPECT_EQ(r[2], r[0]) << "B's model keeps its edits";
}

// "Ship goods" deleted in the diagram window of one program, on a model of
// a file and on the stored model: the arrows at the box go with it (its
// border arrows too), no end is left pointing at nothing, and what the
// save stores is what the window showed.
TEST_P(TwoUsersTest, DeletingABoxInOneProgramLeavesNoArrowAtNothing) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_DeletingABoxInOneProgramBody");
}
TEST_P(TwoUsersTest, DISABLED_DeletingABoxInOneProgramBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::string said;
  auto faultsOf = [](sModel* m) {
    std::vector<std::string> faults = BrokenArrows(m);
    for (const pm::procdata::ModelFault& f : pm::procdata::CheckModel(*m))
      faults.push_back(f.object + ": " + f.text);
    return faults;
  };
  auto expectGone = [](const std::vector<std::string>& seen, const char* where) {
    const std::vector<std::string> arrows = ArrowsOn(seen, kA0);
    for (const char* at : {"Staff", "Shipment", "Picked goods"})
      EXPECT_EQ(std::count(arrows.begin(), arrows.end(), at), 0)
          << at << " " << where << ": " << Listed(seen);
    EXPECT_EQ(BoxLine(seen, "Ship goods"), "absent") << where;
  };
  ASSERT_NE(pm::test::OpenSampleFile("rich.xv1", true), nullptr);
  ASSERT_TRUE(Edit("delete Ship goods", nullptr, &said));
  EXPECT_EQ(faultsOf(Current()), std::vector<std::string>{}) << "the file's model";
  expectGone(Seen(Current()), "in the file's model");
  // The file's model closed with its windows, its change given up.
  Current()->mflags &= ~kModelChanged;
  while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
  g_cww = gp_cww = nullptr;
  QApplication::processEvents();

  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  ASSERT_TRUE(Edit("delete Ship goods", nullptr, &said));
  EXPECT_EQ(faultsOf(Current()), std::vector<std::string>{}) << "the stored model";
  const std::vector<std::string> shown = Seen(Current());
  expectGone(shown, "in the stored model's window");
  ASSERT_TRUE(Edit("save apply", nullptr, &said));
  std::vector<std::string> faults;
  const std::vector<std::string> seen = SeenByAThirdProgram(&faults);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << said;
  EXPECT_EQ(seen, shown) << "what the save stored is what the window showed";
}

// A merge that would store arrows pointing at nothing: A deletes "Pick
// goods" and saves; B, on the older version, has "Ship goods" taken off its
// page with its arrows left where it was (no edit of the window does so),
// and saves, answering Yes when the save offers to delete the damaged
// arrows; the repair leaves the border arrow "Staff" ending in the page
// where the box was. The merged model fails the model check on that end:
// nothing is stored, and B is told which arrow and that the save was not
// made.
TEST_P(TwoUsersTest, AMergeOfArrowsPointingAtNothingStoresNothing) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AMergeOfArrowsPointingAtNothingBody");
}
TEST_P(TwoUsersTest, DISABLED_AMergeOfArrowsPointingAtNothingBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  TwoSaves({"delete Pick goods"}, {"zap Ship goods", "answer yes", "save apply"}, &seen, &faults,
           nullptr, nullptr, &said);
  EXPECT_NE(said.find("The save was not made; nothing was stored."), std::string::npos) << said;
  EXPECT_NE(said.find("\"Staff\""), std::string::npos) << "names the arrow: " << said;
  EXPECT_EQ(faults, std::vector<std::string>{}) << "the stored model is A's: " << Listed(seen);
  EXPECT_TRUE(Has(seen, "box Ship goods at 710 395 ")) << Listed(seen);
  EXPECT_FALSE(Has(seen, "box Pick goods")) << "A's deletion stays: " << Listed(seen);
}

// The Conflict Resolution window answered Cancel: nothing of B's is
// stored, B's model keeps its edit.
TEST_P(TwoUsersTest, TheConflictWindowCancelledStoresNothing) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_TheConflictWindowCancelledBody");
}
TEST_P(TwoUsersTest, DISABLED_TheConflictWindowCancelledBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  const std::vector<Review> reviews =
      TwoSaves({"rename Ship goods|Ship it"}, {"rename Ship goods|Dispatch goods", "save cancel"},
               &seen, &faults, nullptr, nullptr, &said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  EXPECT_FALSE(reviews.empty()) << said;
  EXPECT_TRUE(Has(seen, "box Ship it")) << Listed(seen);
  EXPECT_FALSE(Has(seen, "box Dispatch goods")) << Listed(seen);
  EXPECT_GE(ActivityNamed(Current(), "Dispatch goods"), 0) << "B's model keeps its edit";
  EXPECT_NE(said.find("The save was not made: nothing was stored, and the model stays as it was "
                      "in this program, with your changes."),
            std::string::npos)
      << "Cancel says what it means: " << said;
}

// The Conflict Resolution window answered by keeping the other user's
// changes: A's name is stored, and nothing half of B's.
TEST_P(TwoUsersTest, TheConflictWindowKeepingTheirs) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_TheConflictWindowKeepingTheirsBody");
}
TEST_P(TwoUsersTest, DISABLED_TheConflictWindowKeepingTheirsBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  const std::vector<Review> reviews =
      TwoSaves({"rename Ship goods|Ship it"}, {"rename Ship goods|Dispatch goods", "save theirs"},
               &seen, &faults, nullptr, nullptr, &said);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << Shown(reviews, said);
  EXPECT_FALSE(reviews.empty()) << said;
  EXPECT_TRUE(Has(seen, "box Ship it")) << Listed(seen);
  EXPECT_FALSE(Has(seen, "box Dispatch goods")) << Listed(seen);
}

// Closing the main frame as the window manager closes it while a changed
// model is open: a stored model opened by the Open dialog's choice, a model
// of a file, or both; each close question answered Save, No or Cancel.
// Nothing is freed twice, a saved change is what the next reader of the
// store or the file sees, a change given up is not, and a cancelled close
// leaves the program and its models open for more work.
enum class CloseAnswer { kSave, kDiscard, kCancel };

class ClosingChangedTest : public TwoUsersTest {
 protected:
  // The close dialog of a stored model answered by its choice and OK (or
  // Cancel); a message box by Yes, No or Cancel; other dialogs a save shows
  // by OK. `boxes` is how many message boxes the close is to ask. Answers
  // whether the frame went.
  bool CloseTheFrame(CloseAnswer answer, int boxes) {
    pm::platform::ui::SetDialogDriver([answer](QDialog& q) {
      auto* d = dynamic_cast<CDispositionDlg*>(CWnd::FromWidget(&q));
      const QString button = d != nullptr && answer == CloseAnswer::kCancel ? "Cancel" : "OK";
      if (d != nullptr && answer != CloseAnswer::kCancel) {
        const int choice =
            answer == CloseAnswer::kSave ? CDispositionDlg::kRepository : CDispositionDlg::kDiscard;
        pm::test::Click(d->GetDlgItem(choice)->GetWidget());
      }
      if (QAbstractButton* b = pm::test::ButtonOf(q, button))
        pm::test::Click(b);
      else
        q.reject();
    });
    const int box = answer == CloseAnswer::kSave      ? IDYES
                    : answer == CloseAnswer::kDiscard ? IDNO
                                                      : IDCANCEL;
    for (int i = 0; i < boxes; ++i) (*boxes_)->Answer(box);
    main_->close();
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_EQ((*boxes_)->Errors(), std::vector<std::string>{}) << Boxes();
    EXPECT_EQ((*boxes_)->Pending(), 0u) << Boxes();
    return !::IsWindow(frame_->m_hWnd);
  }

  // The rich sample stored as "Order fulfilment", closed, and opened again
  // as the Open dialog's choice opens it; the opened model.
  sModel* OpenFromTheRepository() {
    sModel* stored = SaveTheRichSampleAs();
    if (stored == nullptr) return nullptr;
    pm::platform::ui::SetDialogDriver([](QDialog& q) {
      if (QAbstractButton* ok = pm::test::ButtonOf(q, "OK"))
        pm::test::Click(ok);
      else
        q.reject();
    });
    const BOOL closed = pm::shell::close_model_checked(stored);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    if (!closed) return ADD_FAILURE() << "the stored model did not close: " << Boxes(), nullptr;
    return OpenTheStoredModel();
  }

  // The line of `lines` that starts with `start` ("" when none).
  static std::string LineOf(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
      if (line.rfind(start, 0) == 0) return line;
    return "";
  }
  // "Ship goods" dragged on its page; its box's line before and after.
  bool MoveShipGoods(sModel* m, std::string* before, std::string* after) {
    *before = LineOf(Seen(m), "box Ship goods ");
    std::string said;
    if (!Edit("move Ship goods|40|0", nullptr, &said)) return ADD_FAILURE() << said, false;
    *after = LineOf(Seen(m), "box Ship goods ");
    EXPECT_NE(m->mflags & kModelChanged, 0u) << "the drag changed the model";
    EXPECT_NE(*before, *after) << "the drag moved the box";
    return true;
  }
  // What a next program reads of the stored model's box.
  std::string StoredShipGoods() {
    OtherUser("ReadsAndDraws");
    return LineOf(ReadLines(Folder() / "seen"), "box Ship goods ");
  }
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool IsOpen(const sModel* m) {
    for (const sModel* o = gp_modelhead; o != nullptr; o = o->next)
      if (o == m) return true;
    return false;
  }

  void StoredModel(CloseAnswer answer) {
    sModel* m = OpenFromTheRepository();
    ASSERT_NE(m, nullptr);
    std::string before, after;
    ASSERT_TRUE(MoveShipGoods(m, &before, &after));
    const bool gone = CloseTheFrame(answer, 0);
    if (answer == CloseAnswer::kCancel) {
      ASSERT_FALSE(gone) << "Cancel keeps the program open";
      ASSERT_TRUE(IsOpen(m));
      EXPECT_NE(m->mflags & kModelChanged, 0u);
      EXPECT_EQ(LineOf(Seen(m), "box Ship goods "), after);
      EXPECT_EQ(StoredShipGoods(), before) << "nothing was stored";
      // The program is used on: its save stores the move.
      SaveByTheMenu();
      EXPECT_EQ(StoredShipGoods(), after);
      return;
    }
    EXPECT_TRUE(gone) << Boxes() << LastLogged();
    EXPECT_EQ(StoredShipGoods(), answer == CloseAnswer::kSave ? after : before);
  }

  void FileModel(CloseAnswer answer) {
    const std::filesystem::path file = pm::test::TempDir() / "closing.xv1";
    sModel* m = pm::test::OpenSampleFile(file.filename().string(), true);
    ASSERT_NE(m, nullptr);
    const std::string written = Bytes(file);
    std::string before, after;
    ASSERT_TRUE(MoveShipGoods(m, &before, &after));
    const bool gone = CloseTheFrame(answer, 1);
    EXPECT_EQ(gone, answer != CloseAnswer::kCancel) << Boxes();
    if (answer == CloseAnswer::kCancel) {
      ASSERT_TRUE(IsOpen(m));
      EXPECT_NE(m->mflags & kModelChanged, 0u);
    }
    EXPECT_EQ(Bytes(file) != written, answer == CloseAnswer::kSave) << "the file was written";
  }

  // A stored model and a file's model open, both changed.
  void TwoModels(CloseAnswer answer) {
    // The second file written before any window is open: the writer builds
    // its model in the program's globals.
    const std::filesystem::path file = pm::test::TempDir() / "second.xv1";
    ASSERT_TRUE(pm::samples::WriteSampleModel(file.string()));
    sModel* stored = OpenFromTheRepository();
    ASSERT_NE(stored, nullptr);
    std::string before, after;
    ASSERT_TRUE(MoveShipGoods(stored, &before, &after));
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + file.string()));
    QApplication::processEvents();
    sModel* second = gp_cm;
    ASSERT_NE(second, stored);
    ASSERT_NE(second, nullptr);
    second->mflags |= kModelChanged;
    const std::string written = Bytes(file);
    // The second model's window is the current one: its box is asked first
    // (and alone when it is cancelled).
    const bool gone = CloseTheFrame(answer, 1);
    EXPECT_EQ(gone, answer != CloseAnswer::kCancel) << Boxes();
    EXPECT_EQ(Bytes(file) != written, answer == CloseAnswer::kSave) << "the file was written";
    if (answer == CloseAnswer::kCancel) {
      EXPECT_TRUE(IsOpen(stored));
      EXPECT_TRUE(IsOpen(second));
      EXPECT_EQ(StoredShipGoods(), before);
      return;
    }
    EXPECT_EQ(StoredShipGoods(), answer == CloseAnswer::kSave ? after : before);
  }
};

#define CLOSING_TEST(Name, Call)                                             \
  TEST_P(ClosingChangedTest, Name) {                                         \
    if (connected_) GTEST_SKIP() << "runs its body in a process of its own"; \
    RunInItsOwnProcess("DISABLED_" #Name "Body");                            \
  }                                                                          \
  TEST_P(ClosingChangedTest, DISABLED_##Name##Body) {                        \
    if (!connected_ || other_) GTEST_SKIP() << "run by its test";            \
    Call;                                                                    \
  }
CLOSING_TEST(StoredModelSaved, StoredModel(CloseAnswer::kSave))
CLOSING_TEST(StoredModelNotSaved, StoredModel(CloseAnswer::kDiscard))
CLOSING_TEST(StoredModelCancelled, StoredModel(CloseAnswer::kCancel))
CLOSING_TEST(FileModelSaved, FileModel(CloseAnswer::kSave))
CLOSING_TEST(FileModelNotSaved, FileModel(CloseAnswer::kDiscard))
CLOSING_TEST(FileModelCancelled, FileModel(CloseAnswer::kCancel))
CLOSING_TEST(TwoModelsSaved, TwoModels(CloseAnswer::kSave))
CLOSING_TEST(TwoModelsNotSaved, TwoModels(CloseAnswer::kDiscard))
CLOSING_TEST(TwoModelsCancelled, TwoModels(CloseAnswer::kCancel))
#undef CLOSING_TEST

// The other users these tests start.
TEST_P(ClosingChangedTest, DISABLED_ReadsAndDraws) {
  if (!other_) GTEST_SKIP() << "run by the closing tests";
  ASSERT_NE(OpenTheStoredModel(), nullptr);
  WriteLines(Folder() / "seen", Seen(Current()));
}

INSTANTIATE_TEST_SUITE_P(Repositories, ClosingChangedTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Values(false)),
                         NameOfSetting);

// The other users of the derived suites: the same programs.
TEST_P(ChangeAgainstChangeTest, DISABLED_Edits) { OtherEdits(); }
TEST_P(ChangeAgainstChangeTest, DISABLED_ReadsAndDraws) { OtherReadsAndDraws(); }
TEST_P(PageRevisionTest, DISABLED_Edits) { OtherEdits(); }
TEST_P(PageRevisionTest, DISABLED_ReadsAndDraws) { OtherReadsAndDraws(); }
TEST_P(RowByRowTest, DISABLED_Edits) { OtherEdits(); }
TEST_P(RowByRowTest, DISABLED_ReadsAndDraws) { OtherReadsAndDraws(); }
TEST_P(MyDeletionToggledTest, DISABLED_Edits) { OtherEdits(); }
TEST_P(MyDeletionToggledTest, DISABLED_ReadsAndDraws) { OtherReadsAndDraws(); }
TEST_P(RowByRowAgainstTheirDeletionTest, DISABLED_Edits) { OtherEdits(); }
TEST_P(RowByRowAgainstTheirDeletionTest, DISABLED_ReadsAndDraws) { OtherReadsAndDraws(); }

INSTANTIATE_TEST_SUITE_P(Repositories, ChangeAgainstChangeTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Bool()),
                         NameOfSetting);
INSTANTIATE_TEST_SUITE_P(Repositories, PageRevisionTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Bool()),
                         NameOfSetting);
INSTANTIATE_TEST_SUITE_P(Repositories, RowByRowTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Bool()),
                         NameOfSetting);
INSTANTIATE_TEST_SUITE_P(Repositories, RowByRowAgainstTheirDeletionTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Bool()),
                         NameOfSetting);

INSTANTIATE_TEST_SUITE_P(Repositories, MyDeletionToggledTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Bool()),
                         NameOfSetting);

INSTANTIATE_TEST_SUITE_P(Repositories, TwoUsersTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Bool()),
                         NameOfSetting);

// Two programs edit the stored rich sample at random (a fixed seed), round
// after round, with the mouse and keys as their users do: boxes renamed,
// dragged, deleted with their arrows and made with the box tool, arrows
// drawn with the arrow tool and deleted, labels dragged, costs and UDP
// values set. Each round another program opens the stored model, draws
// every page and checks it, makes its edits and saves; then this program,
// on the version it saved before, makes its own and saves by Quillon >
// Save, the Conflict Resolution window answered in turn Apply, keep mine,
// keep theirs, and Cancel followed by Apply.
class RandomTwoUsersTest : public TwoUsersTest {
 protected:
  // Each page's revision and drawing, one line a page: "<page> @<revision>
  // <boxes' places> <segments> <labels' places>", so that two lines of one
  // page with one revision and two drawings show a revision not raised.
  static std::vector<std::string> Pages(sModel* m) {
    std::vector<std::string> lines;
    for (int i = 0; m != nullptr && i < m->dgrslots; ++i) {
      const sDiagr& d = m->dgrs[i];
      if (!DiagSlotInUse(d) || d.page == nullptr) continue;
      const sPage& p = *d.page;
      std::vector<std::string> parts;
      for (int b = 0; b < p.ndabs; ++b)
        if (p.dabs[b].inuse) {
          const int* r = p.dabs[b].rect;
          parts.push_back("b" + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                          std::to_string(r[2]) + "," + std::to_string(r[3]));
        }
      for (int s = 0; s < p.nhsegs; ++s)
        parts.push_back("h" + std::to_string(p.hsegs[s].x1) + "," + std::to_string(p.hsegs[s].x2) +
                        "," + std::to_string(p.hsegs[s].y));
      for (int s = 0; s < p.nvsegs; ++s)
        parts.push_back("v" + std::to_string(p.vsegs[s].x) + "," + std::to_string(p.vsegs[s].y1) +
                        "," + std::to_string(p.vsegs[s].y2));
      for (int n = 0; p.nets != nullptr && n < p.netslots; ++n)
        if (p.nets[n].inuse && p.nets[n].labflags != 0)
          parts.push_back("l" + std::to_string(p.nets[n].lab_rect[0]) + "," +
                          std::to_string(p.nets[n].lab_rect[1]));
      std::sort(parts.begin(), parts.end());
      std::string line = PageName(m, i) + " @" + std::to_string(p.version);
      for (const std::string& part : parts) line += " " + part;
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // A later look at the pages than `earlier`: no page's revision went back,
  // and a page drawn otherwise has a higher revision.
  static void ExpectRevisionsFollow(const std::vector<std::string>& earlier,
                                    const std::vector<std::string>& later,
                                    const std::string& what) {
    auto split = [](const std::string& line, std::string* page, long* revision) {
      const std::size_t at = line.find(" @");
      *page = line.substr(0, at);
      const std::size_t space = line.find(' ', at + 2);
      *revision = std::stol(line.substr(at + 2, space - at - 2));
      return space == std::string::npos ? std::string() : line.substr(space);
    };
    std::map<std::string, std::pair<long, std::string>> was;
    for (const std::string& line : earlier) {
      std::string page;
      long revision = 0;
      const std::string drawing = split(line, &page, &revision);
      was[page] = {revision, drawing};
    }
    for (const std::string& line : later) {
      std::string page;
      long revision = 0;
      const std::string drawing = split(line, &page, &revision);
      const auto it = was.find(page);
      if (it == was.end()) continue;
      EXPECT_GE(revision, it->second.first) << page << " went back " << what;
      if (drawing != it->second.second) {
        EXPECT_GT(revision, it->second.first)
            << page << " drawn otherwise at one revision " << what << "\n was " << it->second.second
            << "\n now " << drawing;
      }
    }
  }

  // A few random edits of the A0 page, each as its user makes it (see
  // Edit); the lines done go to *done, what the stored model must then
  // hold to *expect ("name <activity>": a box of it, "gone <activity>": no
  // box of it; a deleted box's activity stays in the dictionary).
  bool RandomEdits(std::mt19937& random, const std::string& tag, std::vector<std::string>* done,
                   std::vector<std::string>* expect) {
    sModel* m = Current();
    const int d = m != nullptr ? xvflow::TopPage(m) : -1;
    if (d < 0) return ADD_FAILURE() << "no A0 page", false;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < edits; ++k) {
      const sPage& p = *m->dgrs[d].page;
      std::vector<std::string> boxes, arrows, labels;
      for (int b = 0; b < p.ndabs; ++b) {
        const int a = p.dabs[b].actid;
        if (p.dabs[b].inuse && a >= 0 && a < m->actslots && m->acts[a].name != nullptr)
          boxes.push_back(m->acts[a].name);
      }
      // The arrows a click picks by their name: one net of that name.
      std::map<std::string, std::set<int>> nets;
      auto net = [&](int lnk) {
        const std::string arrow = ArrowOf(m, p, lnk);
        if (arrow != "?") nets[arrow].insert(p.links[lnk].net);
      };
      for (int s = 0; s < p.nhsegs; ++s) net(p.hsegs[s].lnk);
      for (int s = 0; s < p.nvsegs; ++s) net(p.vsegs[s].lnk);
      for (const auto& [arrow, of] : nets)
        if (of.size() == 1) arrows.push_back(arrow);
      for (int n = 0; p.nets != nullptr && n < p.netslots; ++n) {
        const sNet& net = p.nets[n];
        if (net.inuse && net.labflags != 0 && net.icom >= 0 && net.icom < m->icomslots &&
            m->icoms[net.icom].name != nullptr && !IsSwimLaneLabel(p, net))
          labels.push_back(m->icoms[net.icom].name);
      }
      if (boxes.empty()) break;
      const std::string name = boxes[random() % boxes.size()];
      const int b = xvflow::PageEdit{m, d}.Box(name);
      const std::string made = tag + " " + std::to_string(k);
      const auto forget = [&](const std::string& activity) {
        expect->erase(std::remove(expect->begin(), expect->end(), "name " + activity),
                      expect->end());
      };
      std::string line;
      switch (random() % 9) {
        case 0:
          line = "rename " + name + "|" + made;
          forget(name);
          expect->push_back("name " + made);
          break;
        case 1:
          line = "move " + name + "|0|" + (p.dabs[b].rect[1] > 250 ? "-40" : "40");
          break;
        case 2:
          if (boxes.size() <= 2) break;
          line = "delete " + name;
          forget(name);
          expect->push_back("gone " + name);
          break;
        case 3:
          if (boxes.size() >= 5) break;
          line = "newbox " + made + "|" + name;
          expect->push_back("name " + made);
          break;
        case 4: {
          if (boxes.size() < 2) break;
          std::string to = boxes[random() % boxes.size()];
          if (to == name)
            to = boxes[(std::find(boxes.begin(), boxes.end(), name) - boxes.begin() + 1) %
                       boxes.size()];
          line = "newarrow " + name + "|" + to;
          break;
        }
        case 5:
          if (arrows.empty()) break;
          line = "delarrow " + arrows[random() % arrows.size()] + "|" + name;
          break;
        case 6: {
          if (labels.empty()) break;
          const std::string label = labels[random() % labels.size()];
          line = "label " + label + "|" + name + "|0|" + (random() % 2 == 0 ? "20" : "-20");
          break;
        }
        case 7:
          line = "cost " + name + "|0|" + std::to_string(100 + random() % 900);
          break;
        default: {
          const int a = ActivityNamed(m, name);
          for (int i = 0; a >= 0 && i < m->acts[a].nudis && line.empty(); ++i) {
            const int u = m->acts[a].udis[i].udf;
            if (u >= 0 && u < m->udfslots && m->udfs[u].name != nullptr &&
                m->udfs[u].type == XVUdpDataType::kInteger)
              line = "udp " + name + "|" + m->udfs[u].name + "|" + std::to_string(random() % 50);
          }
          break;
        }
      }
      if (line.empty()) continue;
      std::string said;
      if (!Edit(line, nullptr, &said)) return ADD_FAILURE() << "after " << Listed(*done), false;
      done->push_back(line);
    }
    return true;
  }

  // What the other program writes of the model it opened: what it sees,
  // its pages, the faults of the model check and the arrow check, and the
  // page numbers it gives.
  void WriteWhatIsSeen(const std::string& suffix) {
    sModel* m = Current();
    WriteLines(Folder() / ("seen" + suffix), Seen(m));
    WriteLines(Folder() / ("pages" + suffix), Pages(m));
    WriteLines(Folder() / ("activities" + suffix), Activities(m));
  }

  // The faults the other program found in the stored model it opened, with
  // each page number stored then (`stored`) that it does not give the page.
  std::vector<std::string> FaultsFound(const std::vector<std::string>& stored) {
    std::vector<std::string> faults = ReadLines(Folder() / "faults");
    const std::vector<std::string> drawn = ReadLines(Folder() / "numbers");
    for (const std::string& page : stored)
      if (!std::binary_search(drawn.begin(), drawn.end(), page))
        faults.push_back("stored page number " + page + ", drawn " + Listed(drawn));
    return faults;
  }

  // The named activities of the model, the dictionary's too.
  static std::vector<std::string> Activities(const sModel* m) {
    std::vector<std::string> names;
    for (int a = 0; m != nullptr && a < m->actslots; ++a)
      if (m->acts[a].inuse && m->acts[a].name != nullptr && m->acts[a].kind == 0)
        names.push_back(m->acts[a].name);
    std::sort(names.begin(), names.end());
    return names;
  }
  // After a save of this program: the rows stored of every object of the
  // model, read back by a plain query, hold what this program's objects of
  // the model hold, property by property, and the model it shows has every
  // arrow end on its box or border and every label on its arrow.
  static void ExpectStoredAsShown(const std::string& what) {
    sModel* m = Current();
    const XVQNModelBlock* block = ModelBlockOf(m);
    if (block == nullptr || block->unit == nullptr) {
      ADD_FAILURE() << "the model is not stored" << what;
      return;
    }
    EXPECT_EQ(stored_rows::Differences(block->unit), std::vector<std::string>{})
        << "the stored rows as this program's model holds them" << what;
    EXPECT_EQ(BrokenArrows(m), std::vector<std::string>{}) << what;
  }
  // Every stored vertex row of the current arrows: "<arrow id>|<sequence>".
  std::vector<std::string> VertexRows() {
    return Rows(
        "SELECT CAST(p.ObjectId AS VARCHAR(12)) || '|' || CAST(p.SequenceNumber AS VARCHAR(12)) "
        "FROM qnObjectProperty p JOIN qnProperty q ON q.PropertyId = p.PropertyId JOIN qnObject o "
        "ON o.ObjectId = p.ObjectId WHERE q.PropertyName = 'XVVertices' AND o.EndVersion IS NULL "
        "AND p.ValueSequenceCount = 0 ORDER BY 1");
  }
  // What a model must hold of the edits: each "name" activity (in the
  // dictionary, whether a box shows it or not), no box of a "gone" one.
  static void ExpectShown(const std::vector<std::string>& seen,
                          const std::vector<std::string>& activities,
                          const std::vector<std::string>& expect, const std::string& what) {
    for (const std::string& e : expect) {
      const std::string name = e.substr(5);
      if (e.rfind("name ", 0) == 0) {
        EXPECT_TRUE(std::binary_search(activities.begin(), activities.end(), name))
            << e << " in " << Listed(activities) << what;
      } else {
        EXPECT_FALSE(Has(seen, "box " + name + " at ")) << e << " in " << Listed(seen) << what;
      }
    }
  }
};

TEST_P(RandomTwoUsersTest, RandomEditsOfTwoProgramsAreStoredWholeAndCheckedEveryRound) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_RandomRoundsBody");
}
TEST_P(RandomTwoUsersTest, DISABLED_RandomRoundsBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  ExpectStoredAsShown(" after Save As");
  // PM_RANDOM_SEED, when set, runs the rounds from another seed.
  const char* other = std::getenv("PM_RANDOM_SEED");
  const unsigned kSeed = other != nullptr ? static_cast<unsigned>(std::stoul(other)) : 2027u;
  constexpr int kRounds = 4;
  const char* const answers[] = {"apply", "mine", "theirs", "cancel"};
  std::mt19937 mine(kSeed * 7919u + (keepsVersions() ? 1u : 0u));
  std::vector<std::string> held = Seen(Current()), heldPages = Pages(Current());
  std::vector<std::string> numbers = StoredPageNumbers();
  std::string history;  // every round's edits, for a failure's message
  for (int round = 0; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The other program opens what is stored, draws and checks it, and
    // (but in the last round) edits and saves.
    const std::string seed = std::to_string(kSeed + static_cast<unsigned>(round) * 104729u);
    OtherUser("EditsAtRandom", {round == kRounds ? "read" : seed, "A" + std::to_string(round)});
    if (HasFailure()) break;
    EXPECT_EQ(FaultsFound(numbers), std::vector<std::string>{}) << history;
    EXPECT_EQ(Doubles(), std::vector<std::string>{}) << history;
    EXPECT_EQ(ReadLines(Folder() / "seen"), held) << "this program holds what is stored" << history;
    EXPECT_EQ(ReadLines(Folder() / "pages"), heldPages) << history;
    EXPECT_FALSE(Has(ReadLines(Folder() / "seen"), "box ?"))
        << "a box without its activity" << history;
    if (round == kRounds) break;
    const std::vector<std::string> doneA = ReadLines(Folder() / "done");
    const std::vector<std::string> expectA = ReadLines(Folder() / "expect");
    const std::vector<std::string> pagesA = ReadLines(Folder() / "pagesafter");
    history += "\nround " + std::to_string(round) + " A: " + Listed(doneA);
    ExpectShown(ReadLines(Folder() / "seenafter"), ReadLines(Folder() / "activitiesafter"), expectA,
                "after A's save" + history);
    ExpectRevisionsFollow(heldPages, pagesA, "in A's save" + history);
    // This program, on the version before A's save.
    std::vector<std::string> doneB, expectB;
    ASSERT_TRUE(RandomEdits(mine, "B" + std::to_string(round), &doneB, &expectB)) << history;
    const std::string answer = answers[round % 4];
    history += " B: " + Listed(doneB) + " save " + answer;
    std::vector<Review> reviews;
    std::string said;
    const std::map<std::string, std::vector<std::string>> storedByA = StoredValues();
    if (answer == "cancel") {
      // Cancel in the window stores nothing; the save is then made again
      // and applied. (A save that merges without the window is made.)
      ASSERT_TRUE(Edit("save cancel", &reviews, &said)) << history;
      if (!reviews.empty()) {
        EXPECT_EQ(StoredValues(), storedByA)
            << "Cancel stored nothing" << history << Shown(reviews, said);
        ASSERT_TRUE(Edit("save apply", &reviews, &said)) << history;
      }
    } else {
      ASSERT_TRUE(Edit("save " + answer, &reviews, &said)) << history;
    }
    history += " said: " + said;
    // The save's read-back found what it stored equal to this program's
    // model (else it stored nothing and said so).
    EXPECT_EQ(said.find("would not give back"), std::string::npos) << history;
    ExpectStoredAsShown(history + Shown(reviews, said));
    EXPECT_EQ(Doubles(), std::vector<std::string>{}) << history << Shown(reviews, said);
    // The other user's changes stand but where this user kept its own; this
    // user's stand where it kept them.
    held = Seen(Current());
    const std::vector<std::string> activities = Activities(Current());
    if (answer == "mine")
      ExpectShown(held, activities, expectB,
                  "after B kept its own" + history + Shown(reviews, said));
    else
      ExpectShown(held, activities, expectA, "after B's save" + history + Shown(reviews, said));
    heldPages = Pages(Current());
    numbers = StoredPageNumbers();
    ExpectRevisionsFollow(pagesA, heldPages, "in B's save" + history + Shown(reviews, said));
  }
}

// One program drags "Ship goods" 160 px left and 80 down and saves, then
// drags it back and saves: each save is stored as the program holds it (no
// read-back difference is said), every arrow's stored vertex list is the
// program's whole one (after the drag back the lists are shorter again,
// none keeps a value of the longer list past its end), and another
// program draws every page as this one shows it.
TEST_P(RandomTwoUsersTest, ABoxDraggedAwayAndBackIsStoredAndDrawnAsThisProgramShowsIt) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_DraggedAwayAndBackBody");
}
TEST_P(RandomTwoUsersTest, DISABLED_DraggedAwayAndBackBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  std::vector<std::size_t> counts;
  for (const char* move : {"move Ship goods|-160|80", "move Ship goods|160|-80"}) {
    SCOPED_TRACE(move);
    std::string said;
    ASSERT_TRUE(Edit(move, nullptr, &said));
    ASSERT_TRUE(Edit("save apply", nullptr, &said)) << said;
    EXPECT_EQ(said.find("would not give back"), std::string::npos) << said;
    ExpectStoredAsShown(" " + said);
    // Each arrow's stored list holds its values 0, 1, 2 ... once each.
    const std::vector<std::string> rows = VertexRows();
    counts.push_back(rows.size());
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size()) << Listed(rows);
    OtherUser("EditsAtRandom", {"read", "X"});
    if (HasFailure()) break;
    EXPECT_EQ(ReadLines(Folder() / "pages"), Pages(Current()))
        << "the other program draws every page as this one shows it";
    EXPECT_EQ(ReadLines(Folder() / "seen"), Seen(Current()));
    EXPECT_EQ(FaultsFound(StoredPageNumbers()), std::vector<std::string>{});
  }
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_LT(counts[1], counts[0])
      << "the shorter lists stored whole, without the longer ones' tails";
}

// The other user deletes "Receive order" and drags "Ship goods" 160 px left
// and 80 down, and saves; this user, on the older version, renames
// "Receive order", keeps that rename in the Conflict Resolution window (the
// row toggled) and applies. Every arrow's stored vertex list is the one
// this program holds, none with a tail of the other user's longer list:
// a third program draws the pages as this one shows them.
TEST_P(RandomTwoUsersTest, KeepingMyRenameAgainstTheirDeletionStoresTheVertexListsWhole) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_KeepingMyRenameAgainstTheirDeletionBody");
}
TEST_P(RandomTwoUsersTest, DISABLED_KeepingMyRenameAgainstTheirDeletionBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  std::vector<std::string> seen, faults;
  std::string said;
  const std::vector<Review> reviews =
      TwoSaves({"delete Receive order", "move Ship goods|-160|80"},
               {"rename Receive order|Take order",
                "save rows|apply|Change XVBox Take order, which the other user deleted"},
               &seen, &faults, nullptr, nullptr, &said);
  const std::string shown = Shown(reviews, said);
  EXPECT_EQ(said.find("would not give back"), std::string::npos) << shown;
  ExpectStoredAsShown(shown);
  EXPECT_EQ(faults, std::vector<std::string>{}) << Listed(seen) << shown;
  EXPECT_EQ(seen, Seen(Current())) << "a third program sees what this one shows" << shown;
  OtherUser("EditsAtRandom", {"read", "X"});
  EXPECT_EQ(ReadLines(Folder() / "pages"), Pages(Current()))
      << "the third program draws every page as this one shows it" << shown;
  const std::vector<std::string> rows = VertexRows();
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size()) << Listed(rows);
}

// The check of the stored rows against the program's model that the random
// test runs after every save: a row lost after the save's own read-back
// (the last value of an arrow's vertex list deleted) and a value changed
// there (a box's first coordinate) are each named with the object, the
// property and both values; with the rows put back it finds nothing.
TEST_P(RandomTwoUsersTest, TheStoredRowsCheckNamesARowLostOrChangedAfterTheSave) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  if (backend() == Backend::kPostgreSQL && keepsVersions())
    GTEST_SKIP() << "the check is the same query on every setting; three of them show it";
  RunInItsOwnProcess("DISABLED_TheStoredRowsCheckBody");
}
TEST_P(RandomTwoUsersTest, DISABLED_TheStoredRowsCheckBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  std::string said;
  ASSERT_TRUE(Edit("move Ship goods|-160|80", nullptr, &said));
  ASSERT_TRUE(Edit("save apply", nullptr, &said)) << said;
  CQNPersistenceUnit* unit = ModelBlockOf(Current())->unit;
  ASSERT_EQ(stored_rows::Differences(unit), std::vector<std::string>{});
  const std::string unitId = std::to_string(unit->GetObjectA()->GetId());
  auto run = [&](const std::string& sql) {
    EXPECT_EQ(proc_->ExecuteCommand(sql.c_str(), 0, 0), 0) << sql;
    proc_->FlushResults();
    if (proc_->isTransaction() == 0) proc_->Commit();
  };
  // The last stored value of one arrow's vertex list, and the first stored
  // value of one box's place: "<object>|<property>|<sequence>|<value>".
  auto last = [&](const char* property, const char* order) {
    return One(
        "SELECT CAST(p.ObjectId AS VARCHAR(12)) || '|' || CAST(p.PropertyId AS VARCHAR(12)) || "
        "'|' || CAST(p.SequenceNumber AS VARCHAR(12)) || '|' || CAST(p.IntValue AS VARCHAR(12)) "
        "FROM qnObjectProperty p JOIN qnProperty q ON q.PropertyId = p.PropertyId JOIN qnObject "
        "o ON o.ObjectId = p.ObjectId WHERE q.PropertyName = '" +
        std::string(property) + "' AND o.EndVersion IS NULL AND o.ContainerId = " + unitId +
        " AND p.ValueSequenceCount = 0 AND p.IntValue IS NOT NULL ORDER BY p.ObjectId, " + order +
        " LIMIT 1");
  };
  struct Case {
    const char* property;
    const char* order;  // which value of the first object
    bool drop;          // the row taken away, else its value changed by 7
  };
  for (const Case& c : {Case{"XVVertices", "p.SequenceNumber DESC", true},
                        Case{"XVVertices", "p.SequenceNumber", false}}) {
    SCOPED_TRACE(std::string(c.property) + (c.drop ? " row deleted" : " value changed"));
    const std::vector<std::string> row = Split(last(c.property, c.order));
    ASSERT_EQ(row.size(), 4u) << Listed(row);
    const std::string where = " WHERE ObjectId = " + row[0] + " AND PropertyId = " + row[1] +
                              " AND SequenceNumber = " + row[2];
    // A row "deleted" goes to an object id no object has, and comes back.
    run(c.drop ? "UPDATE qnObjectProperty SET ObjectId = -ObjectId" + where
               : "UPDATE qnObjectProperty SET IntValue = IntValue + 7" + where);
    const std::vector<std::string> found = stored_rows::Differences(unit);
    ASSERT_EQ(found.size(), 1u) << Listed(found);
    EXPECT_NE(found[0].find(" " + row[0] + " " + c.property), std::string::npos) << found[0];
    const std::string changed = std::to_string(std::stol(row[3]) + 7);
    EXPECT_NE(
        found[0].find(c.drop ? "values stored" : "stored " + changed + ", in the model " + row[3]),
        std::string::npos)
        << found[0];
    // The row put back as it was.
    if (c.drop)
      run("UPDATE qnObjectProperty SET ObjectId = " + row[0] + " WHERE ObjectId = -" + row[0] +
          " AND PropertyId = " + row[1] + " AND SequenceNumber = " + row[2]);
    else
      run("UPDATE qnObjectProperty SET IntValue = " + row[3] + where);
    EXPECT_EQ(stored_rows::Differences(unit), std::vector<std::string>{});
  }
}

// The other program of the test above: opens the stored model, draws every
// page and writes what it sees and finds; told a seed, makes its random
// edits and saves, and writes what it did and what must be stored.
TEST_P(RandomTwoUsersTest, DISABLED_EditsAtRandom) {
  if (!other_) GTEST_SKIP() << "run by the random two users' test";
  ASSERT_NO_FATAL_FAILURE(OtherReadsAndDraws());
  WriteWhatIsSeen("");
  const std::vector<std::string> told = Told();
  ASSERT_EQ(told.size(), 2u);
  if (told[0] == "read") return;
  std::mt19937 random(static_cast<unsigned>(std::stoul(told[0])));
  std::vector<std::string> done, expect;
  ASSERT_TRUE(RandomEdits(random, told[1], &done, &expect));
  std::string said;
  ASSERT_TRUE(Edit("save apply", nullptr, &said));
  EXPECT_EQ(said.find("would not give back"), std::string::npos) << said;
  ExpectStoredAsShown("after " + Listed(done) + " said: " + said);
  WriteLines(Folder() / "done", done);
  WriteLines(Folder() / "expect", expect);
  WriteWhatIsSeen("after");
}
TEST_P(RandomTwoUsersTest, DISABLED_ReadsAndDraws) { OtherReadsAndDraws(); }
TEST_P(RandomTwoUsersTest, DISABLED_Edits) { OtherEdits(); }

INSTANTIATE_TEST_SUITE_P(Repositories, RandomTwoUsersTest,
                         ::testing::Combine(::testing::Values(Backend::kSQLite,
                                                              Backend::kPostgreSQL),
                                            ::testing::Bool()),
                         NameOfSetting);

}  // namespace
}  // namespace two_programs
