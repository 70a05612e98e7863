#include "samples/sample_model.h"

#include <string>

#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"

namespace pm::samples {
namespace {

// Connection codes of segment ends and the border bits of `labd`. Where a
// horizontal and a vertical segment of one net meet in a bend, both ends
// hold 0, as the segment healing leaves them after a load.
constexpr int kOpen = 5000, kBend = 0, kInput = 3, kControl = 4, kOutput = 5, kMechanism = 6;
constexpr BYTE kSourceAtBorder = 0x20, kSinkAtBorder = 0x40;

void SetText(char*& field, const char* text) {
  farzfree(field);
  field = pm::procdata::DupText(text);
}

int Activity(sModel* m, const char* name, int number) {
  const int a = new_activ(m);
  m->acts[a].name = pm::procdata::DupText(name);
  m->acts[a].num = number;
  return a;
}

int Icom(sModel* m, const char* name) {
  const int i = new_icom(m);
  m->icoms[i].name = pm::procdata::DupText(name);
  return i;
}

struct Rect {
  int left, top, right, bottom;
  int MidX() const { return Snap((left + right) / 2); }
  int MidY() const { return Snap((top + bottom) / 2); }
  static int Snap(int v) { return v / 5 * 5; }
};

// A box of the activity on the page of diagram d.
Rect Box(sModel* m, int d, int actid, Rect r) {
  sPage* p = m->dgrs[d].page;
  int slot = -1;
  for (int i = 0; i < p->dabslots && slot < 0; ++i) {
    if (!p->dabs[i].inuse) slot = i;
  }
  if (slot < 0) {
    p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, static_cast<DWORD>(p->dabslots),
                                              static_cast<DWORD>(p->dabslots + 4), sizeof(sDab)));
    slot = p->dabslots;
    p->dabslots += 4;
  }
  sDab& b = p->dabs[slot];
  b = sDab{};
  b.inuse = 1;
  b.actid = actid;
  b.txtclr = b.bkclr = b.titleclr = 255;  // no colour of its own, as new boxes get
  b.boxnum = slot;
  // The number of an IDEF3 (or swim lane) box is a unit of work, unique in the
  // model: the next one the model gives must lie above it.
  const BYTE meth = m->dgrs[d].meth;
  if ((meth == kMethIdef3 || meth == kMethSwimLane) && m->nextuow <= slot) m->nextuow = slot + 1;
  b.rect[0] = r.left;
  b.rect[1] = r.top;
  b.rect[2] = r.right;
  b.rect[3] = r.bottom;
  ++p->ndabs;
  return r;
}

// One end of a segment: its connection code and the activity it touches.
struct End {
  int conn;
  int actid;
};
constexpr End kBorder{kOpen, -1};
constexpr End kJoint{kBend, -1};

// The link of a new net of the arrow named by ICOM icom on diagram d.
int Arrow(sModel* m, int d, int icom) {
  const int link = new_link(&m->dgrs[d], -1);
  m->dgrs[d].page->nets[m->dgrs[d].page->links[link].net].icom = icom;
  return link;
}

// The parts of a segment record that both directions share.
template <typename Segment>
void Ends(Segment& s, int link, End src, End snk) {
  s.lnk = link;
  s.src_conn = src.conn;
  s.snk_conn = snk.conn;
  s.src_actid = src.actid;
  s.snk_actid = snk.actid;
  s.labd = static_cast<BYTE>((src.conn == kOpen ? kSourceAtBorder : 0) |
                             (snk.conn == kOpen ? kSinkAtBorder : 0));
  s.live = 1;
}

// The arrow's label beside its first segment, tied to it by a short
// squiggle from the label's edge (t) to the segment (a): above a horizontal
// segment, right of a vertical one.
void PlaceLabel(sModel* m, int d, int link, int x, int y, POINT t, POINT a) {
  sPage* p = m->dgrs[d].page;
  sNet& n = p->nets[p->links[link].net];
  if (n.lab_rect[2] != 0) return;
  n.lab_rect[0] = x;
  n.lab_rect[1] = y;
  n.lab_rect[2] = x + 90;
  n.lab_rect[3] = y + 20;
  n.zag_tx = t.x;
  n.zag_ty = t.y;
  n.zag_ax = a.x;
  n.zag_ay = a.y;
}

void H(sModel* m, int d, int link, int y, int x1, int x2, End src, End snk) {
  sHseg s{};
  s.y = y;
  s.x1 = x1;
  s.x2 = x2;
  Ends(s, link, src, snk);
  add_hseg(&m->dgrs[d], &s);
  const int mx = Rect::Snap((x1 + x2) / 2);
  PlaceLabel(m, d, link, mx - 45, y - 30, POINT{mx, y - 10}, POINT{mx, y});
}

void V(sModel* m, int d, int link, int x, int y1, int y2, End src, End snk) {
  sVseg s{};
  s.x = x;
  s.y1 = y1;
  s.y2 = y2;
  Ends(s, link, src, snk);
  add_vseg(&m->dgrs[d], &s);
  const int my = Rect::Snap((y1 + y2) / 2);
  PlaceLabel(m, d, link, x + 15, my - 10, POINT{x + 15, my}, POINT{x, my});
}

// An arrow from the right side of box a to the left side of box b, with an
// elbow half-way.
void Elbow(sModel* m, int d, int icom, int from, Rect a, int to, Rect b) {
  const int link = Arrow(m, d, icom);
  const int x = Rect::Snap((a.right + b.left) / 2);
  H(m, d, link, a.MidY(), a.right, x, End{kOutput, from}, kJoint);
  V(m, d, link, x, a.MidY(), b.MidY(), kJoint, kJoint);
  H(m, d, link, b.MidY(), x, b.left, kJoint, End{kInput, to});
}

int Decomposition(sModel* m, int actid, int parent, BYTE meth) {
  g_parentid = actid;
  g_parentdiagid = parent;
  return new_base_diag(m, kDiagDecomposition, 0, meth);
}

void AddUdps(sModel* m, int owner_act, int cost_act) {
  m->udfs =
      static_cast<sUdf*>(farzrecalloc(m->udfs, static_cast<DWORD>(m->udfslots), 3, sizeof(sUdf)));
  m->udfslots = 3;
  const auto def = [m](int i, BYTE type, const char* name, const char* descr) -> sUdf& {
    sUdf& u = m->udfs[i];
    u.type = type;
    u.name = pm::procdata::DupText(name);
    u.descr = pm::procdata::DupText(descr);
    u.catbits = new RWBitVec(static_cast<size_t>(m->udpcatslots));
    return u;
  };
  def(0, XVUdpDataType::kText, "Owner", "Who answers for the activity");
  sUdf& priority = def(1, XVUdpDataType::kTextList, "Priority", "How urgent the work is");
  priority.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  priority.list->n = priority.list->nstr = 3;
  priority.list->ids = static_cast<PtUCObjectId**>(farzcalloc(3, sizeof(PtUCObjectId*)));
  auto** values = static_cast<char**>(farzcalloc(3, sizeof(char*)));
  values[0] = pm::procdata::DupText("High");
  values[1] = pm::procdata::DupText("Normal");
  values[2] = pm::procdata::DupText("Low");
  priority.list->vals = values;
  def(2, XVUdpDataType::kReal, "Cost per run", "Money spent each time it runs").fmt = 2;
  m->nudfs = 3;

  sActiv& owner = m->acts[owner_act];
  owner.nudis = 2;
  owner.udis = static_cast<sIudf*>(farzcalloc(2, sizeof(sIudf)));
  owner.udis[0].udf = 0;
  owner.udis[0].val.text = pm::procdata::DupText("Sales office");
  owner.udis[1].udf = 1;
  owner.udis[1].val.sel.one = 1;  // Normal
  owner.udis[1].val.sel.count = 1;
  sActiv& cost = m->acts[cost_act];
  cost.nudis = 1;
  cost.udis = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
  cost.udis[0].udf = 2;
  cost.udis[0].val.dval = 12.5;
}

}  // namespace

bool WriteSampleModel(const std::string& path) {
  // The pages' stored zoom fits the sheet on a 1024 x 768 screen, as a model
  // made in the program on such a screen has it (headless, no screen is
  // known and every page would open at 1%).
  const int screenX = g_scrnsx, screenY = g_scrnsy;
  g_scrnsx = 1024;
  g_scrnsy = 768;
  struct Restore {
    int x, y;
    ~Restore() {
      g_scrnsx = x;
      g_scrnsy = y;
    }
  } restore{screenX, screenY};
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  if (m == nullptr) return false;
  g_parentid = -1;
  g_parentdiagid = -1;
  bool ok = new_base_diag(m, kDiagContext, 0, kMethIdef0) >= 0;
  if (ok) {
    SetText(m->name, kSampleModelName);
    SetText(m->actprefix, "A");
    m->author = pm::procdata::DupText("Process modeller samples");
    m->purpose = pm::procdata::DupText("Shows how an order becomes an invoice.");

    sPage* page = m->dgrs[0].page;
    const int width = page->xcells * 5, height = page->ycells * 5;
    const int right = width - 30, bottom = height - 30;  // the border lines
    const auto at = [](int v) { return Rect::Snap(v); };

    const int order = Icom(m, "Order"), policy = Icom(m, "Credit policy"), clerk = Icom(m, "Clerk"),
              invoice = Icom(m, "Invoice"), checked = Icom(m, "Checked order"),
              goods = Icom(m, "Goods");

    // The context diagram: the top activity with its four border arrows.
    const int top = Activity(m, "Handle orders", 0);
    m->dgrs[0].actid = top;
    SetText(m->dgrs[0].title, "Handle orders");
    const Rect a0 = Box(m, 0, top,
                        Rect{at(width * 35 / 100), at(height * 35 / 100), at(width * 60 / 100),
                             at(height * 55 / 100)});
    H(m, 0, Arrow(m, 0, order), a0.MidY(), 20, a0.left, kBorder, End{kInput, top});
    H(m, 0, Arrow(m, 0, invoice), a0.MidY(), a0.right, right, End{kOutput, top}, kBorder);
    V(m, 0, Arrow(m, 0, policy), a0.MidX(), 20, a0.top, kBorder, End{kControl, top});
    V(m, 0, Arrow(m, 0, clerk), a0.MidX(), bottom, a0.bottom, kBorder, End{kMechanism, top});

    // A0: three boxes down a staircase, joined by two arrows.
    const int take = Activity(m, "Take order", 1), ship = Activity(m, "Ship goods", 2),
              bill = Activity(m, "Bill customer", 3);
    const int d0 = Decomposition(m, top, 0, kMethIdef0);
    ok = d0 >= 0;
    if (ok) {
      SetText(m->dgrs[d0].title, "Handle orders");
      const int bw = at(width * 16 / 100), bh = at(height * 10 / 100);
      Rect boxes[3];
      const int acts[3] = {take, ship, bill};
      for (int i = 0; i < 3; ++i) {
        const int x = at(width * 12 / 100 + i * width * 28 / 100);
        const int y = at(height * 18 / 100 + i * height * 22 / 100);
        boxes[i] = Box(m, d0, acts[i], Rect{x, y, x + bw, y + bh});
      }
      H(m, d0, Arrow(m, d0, order), boxes[0].MidY(), 20, boxes[0].left, kBorder, End{kInput, take});
      V(m, d0, Arrow(m, d0, policy), boxes[0].MidX(), 20, boxes[0].top, kBorder,
        End{kControl, take});
      V(m, d0, Arrow(m, d0, clerk), boxes[1].MidX(), bottom, boxes[1].bottom, kBorder,
        End{kMechanism, ship});
      H(m, d0, Arrow(m, d0, invoice), boxes[2].MidY(), boxes[2].right, right, End{kOutput, bill},
        kBorder);
      Elbow(m, d0, checked, take, boxes[0], ship, boxes[1]);
      Elbow(m, d0, goods, ship, boxes[1], bill, boxes[2]);
    }

    // Taking an order as an IDEF3 process: two units of behaviour in order.
    const int d3 = ok ? Decomposition(m, take, d0, kMethIdef3) : -1;
    ok = ok && d3 >= 0;
    if (ok) {
      SetText(m->dgrs[d3].title, "Take order");
      const int receive = Activity(m, "Receive order", 1), check = Activity(m, "Check credit", 2);
      const int bw = at(width * 18 / 100), bh = at(height * 10 / 100), y = at(height * 40 / 100);
      const Rect r = Box(m, d3, receive, Rect{at(width / 10), y, at(width / 10) + bw, y + bh});
      const Rect c =
          Box(m, d3, check, Rect{at(width * 55 / 100), y, at(width * 55 / 100) + bw, y + bh});
      H(m, d3, Arrow(m, d3, -1), r.MidY(), r.right, c.left, End{kOutput, receive},
        End{kInput, check});
    }

    // Billing as a data flow: a process writes the invoice that another posts.
    const int dd = ok ? Decomposition(m, bill, d0, kMethDfd) : -1;
    ok = ok && dd >= 0;
    if (ok) {
      SetText(m->dgrs[dd].title, "Bill customer");
      const int write = Activity(m, "Write invoice", 1), post = Activity(m, "Post invoice", 2);
      SetBoxType(&m->dgrs[dd], &m->acts[write], 1);
      SetBoxType(&m->dgrs[dd], &m->acts[post], 1);
      const int bw = at(width * 18 / 100), bh = at(height * 12 / 100), y = at(height * 40 / 100);
      const Rect w = Box(m, dd, write, Rect{at(width / 10), y, at(width / 10) + bw, y + bh});
      const Rect p =
          Box(m, dd, post, Rect{at(width * 55 / 100), y, at(width * 55 / 100) + bw, y + bh});
      H(m, dd, Arrow(m, dd, invoice), w.MidY(), w.right, p.left, End{kOutput, write},
        End{kInput, post});
    }

    if (ok) AddUdps(m, take, ship);
    ok = ok && pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 0) == 1;
  }
  // Out of the list of open models, then freed.
  for (sModel** link = &gp_modelhead; *link != nullptr; link = &(*link)->next) {
    if (*link == m) {
      *link = m->next;
      break;
    }
  }
  m->next = nullptr;
  free_model(m);
  if (gp_cm == m) gp_cm = gp_modelhead;
  return ok;
}

}  // namespace pm::samples
