#include "samples/sample_model.h"

#include <string>
#include <type_traits>
#include <utility>

#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/geometry/role_lists.h"
#include "uiresources/string_ids.h"

namespace pm::samples {
namespace {

// Connection codes of segment ends and the border bits of `labd`. Where a
// horizontal and a vertical segment of one net meet in a bend, both ends
// hold 0, as the segment healing leaves them after a load.
constexpr int kOpen = 5000;
constexpr int kBend = 0;
constexpr int kInput = 3;
constexpr int kControl = 4;
constexpr int kOutput = 5;
constexpr int kMechanism = 6;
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

// A box of a data store, external, referent or junction record: after the
// activity boxes, which it does not count.
Rect DataBox(sModel* m, int d, int actid, Rect r) {
  sPage* p = m->dgrs[d].page;
  const int ndabs = p->ndabs;
  int slot = -1;
  for (int i = ndabs; i < p->dabslots && slot < 0; ++i)
    if (!p->dabs[i].inuse) slot = i;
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
  b.txtclr = b.bkclr = b.titleclr = 255;
  b.boxnum = slot;
  b.rect[0] = r.left;
  b.rect[1] = r.top;
  b.rect[2] = r.right;
  b.rect[3] = r.bottom;
  return r;
}

// A record of kind `boxtype` (4 data store, 5 external, 6 referent, 7-11
// junctions) and subtype `kind`.
int Record(sModel* m, const char* name, BYTE boxtype, BYTE kind, int number, int master = -1) {
  const int a = new_activ(m);
  if (name) m->acts[a].name = pm::procdata::DupText(name);
  m->acts[a].boxtype = boxtype;
  m->acts[a].kind = kind;
  m->acts[a].num = number;
  m->acts[a].orig = master;
  m->acts[a].xref = -1;
  return a;
}

void Uow(sModel* m, int actid, const char* note, const char* objects, const char* facts,
         const char* descr, const char* constraints) {
  sNotes* n = m->acts[actid].notes ? m->acts[actid].notes : new_notes();
  m->acts[actid].notes = n;
  SetText(n->note, note);
  SetText(n->objects, objects);
  SetText(n->facts, facts);
  SetText(n->descr, descr);
  SetText(n->constraints, constraints);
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

// Keeps the model's pages at a zoom that fits a 1024 x 768 screen while
// it is built.
struct ScreenForSamples {
  int x = g_scrnsx, y = g_scrnsy;
  ScreenForSamples() {
    g_scrnsx = 1024;
    g_scrnsy = 768;
  }
  ~ScreenForSamples() {
    g_scrnsx = x;
    g_scrnsy = y;
  }
};

// Saves the model, takes it out of the open models and frees it.
bool SaveAndFree(sModel* m, const std::string& path, bool ok) {
  ok = ok && pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 0) == 1;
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

// UDPs of every type a report shows, two of them under keywords.
void AddEveryUdp(sModel* m, int actid) {
  SetText(m->udpcat_names[0], "Planning");
  SetText(m->udpcat_names[1], "Quality");
  struct Def {
    BYTE type;
    const char* name;
    int keyword;
  };
  const Def defs[] = {
      {XVUdpDataType::kText, "Owner", 0},      {XVUdpDataType::kParagraph, "Notes", -1},
      {XVUdpDataType::kInteger, "Staff", 0},   {XVUdpDataType::kCommand, "Tool", -1},
      {XVUdpDataType::kCharacter, "Grade", 1}, {XVUdpDataType::kDate, "Review", 1},
      {XVUdpDataType::kReal, "Hours", -1},     {XVUdpDataType::kTextList, "Channel", -1}};
  const int n = static_cast<int>(sizeof defs / sizeof defs[0]);
  m->udfs = static_cast<sUdf*>(
      farzrecalloc(m->udfs, static_cast<DWORD>(m->udfslots), static_cast<DWORD>(n), sizeof(sUdf)));
  m->udfslots = m->nudfs = n;
  for (int i = 0; i < n; ++i) {
    sUdf& u = m->udfs[i];
    u.type = defs[i].type;
    u.name = pm::procdata::DupText(defs[i].name);
    u.descr = pm::procdata::DupText("A property of the rich sample");
    u.catbits = new RWBitVec(static_cast<size_t>(m->udpcatslots));
    if (defs[i].keyword >= 0) u.catbits->setBit(static_cast<size_t>(defs[i].keyword));
  }
  sUdf& list = m->udfs[n - 1];
  list.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  list.list->n = list.list->nstr = 2;
  list.list->ids = static_cast<PtUCObjectId**>(farzcalloc(2, sizeof(PtUCObjectId*)));
  auto** values = static_cast<char**>(farzcalloc(2, sizeof(char*)));
  values[0] = pm::procdata::DupText("Phone");
  values[1] = pm::procdata::DupText("Web");
  list.list->vals = values;
  sActiv& a = m->acts[actid];
  a.nudis = n;
  a.udis = static_cast<sIudf*>(farzcalloc(static_cast<DWORD>(n), sizeof(sIudf)));
  for (int i = 0; i < n; ++i) a.udis[i].udf = i;
  a.udis[0].val.text = pm::procdata::DupText("Sales office");
  a.udis[1].val.text = pm::procdata::DupText("Orders come in by phone and by web.");
  a.udis[2].val.ival = 4;
  a.udis[3].val.text = pm::procdata::DupText("orders.exe");
  a.udis[4].val.cval = 'B';
  a.udis[5].val.date = uDate{2024, 6, 30};
  a.udis[6].val.dval = 7.5;
  a.udis[7].val.sel.one = 1;
  a.udis[7].val.sel.count = 1;
}

// Roles, a role group and a resource in the role dictionary, their
// associations, the first of them on an activity, and an organization
// chart of the manager over the clerk.
bool AddRolesAndChart(sModel* m, int actid) {
  CRDRoleDictionary* dict = m->role_dict;
  if (!dict) return false;
  long manager = -1, clerk = -1, group = -1, van = -1;
  CRDRoleList* roles = dict->GetRoleList();
  roles->AddItem(CRDRoleContext(), manager);
  roles->GetItemAt(manager)->SetName("Warehouse manager");
  roles->GetItemAt(manager)->SetDescription("Runs the warehouse");
  roles->GetItemAt(manager)->SetImportance(RoleImportance::Importance(2));
  roles->AddItem(CRDRoleContext(), clerk);
  roles->GetItemAt(clerk)->SetName("Order clerk");
  roles->GetItemAt(clerk)->SetDescription("Takes the orders");
  dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext(), group);
  dict->GetRoleTypeList()->GetItemAt(group)->SetName("Warehouse staff");
  dict->GetResourceList()->AddItem(CRDResourceContext(), van);
  dict->GetResourceList()->GetItemAt(van)->SetName("Delivery van");
  CRDAssociationList* assocs = dict->GetAssociationList();
  assocs->AddAssociation(manager, group, -1);
  assocs->AddAssociation(clerk, group, van);
  const long top = assocs->FindAssociation(manager, group, -1);
  const long below = assocs->FindAssociation(clerk, group, van);
  if (top < 0 || below < 0) return false;
  sActiv& a = m->acts[actid];
  a.extra = static_cast<DWORD*>(farzcalloc(1, sizeof(DWORD)));
  a.extra[0] = static_cast<DWORD>(below);
  a.nextra = 1;
  g_parentid = -1;
  g_parentdiagid = -1;
  const int org = new_base_diag(m, kDiagNodeTree, 0, kMethOrgChart);
  if (org < 0) return false;
  m->dgrs[org].meth = kMethOrgChart;
  SetText(m->dgrs[org].title, "Warehouse staff");
  sNtree* t = m->dgrs[org].page->ntree;
  if (!t) return false;
  farzfree(t->boxes);
  farzfree(t->rows);
  t->nboxes = t->boxslots = 2;
  t->boxes = static_cast<sNbox*>(farzcalloc(2, sizeof(sNbox)));
  t->boxes[0] = sNbox{nullptr, static_cast<int>(top), -1, {200, 100, 400, 160}, 0, {255, 255, 255}};
  t->boxes[1] =
      sNbox{nullptr, static_cast<int>(below), 0, {200, 260, 400, 320}, 1, {255, 255, 255}};
  t->nrows = t->rowslots = 2;
  t->rows = static_cast<sNrow*>(farzcalloc(2, sizeof(sNrow)));
  t->rows[0] = sNrow{nullptr, 0, 1, 4};
  t->rows[1] = sNrow{nullptr, 1, 1, 4};
  t->numlevels = 2;
  return true;
}

}  // namespace

namespace {

// What the rich sample lacks for a model of every object class: a text
// block and a branching arrow with a node on A0, an arrow that enters A0
// through a tunnel, a ruler on the IDEF3 page and a referenced data model.
bool AddTheRemainingClasses(sModel* m, int d0, int d3, const int acts[3], const Rect boxes[3],
                            int right) {
  sDiagr& top = m->dgrs[d0];
  sPage* p = top.page;
  const int note = new_txt(&top);
  if (note < 0) return false;
  sTxt& t = p->notes[note];
  t.text = pm::procdata::DupText("Orders leave on the day they come in.");
  t.fnt = p->note_fnt;
  t.clr = 255;
  t.rect[0] = boxes[0].left;
  t.rect[1] = boxes[2].bottom + 40;
  t.rect[2] = boxes[0].left + 200;
  t.rect[3] = boxes[2].bottom + 60;
  t.inuse = 1;

  // Stock level leaves Pick goods and branches at a node: on to the border
  // and down into Ship goods as a control.
  const int level = Icom(m, "Stock figures");
  const int first = Arrow(m, d0, level);
  const int net = p->links[first].net;
  const int y = Rect::Snap(boxes[1].bottom - 10);
  const int x = Rect::Snap(boxes[2].MidX() + 30);
  constexpr End kNode{-1, -1};
  H(m, d0, first, y, boxes[1].right, x, End{kOutput, acts[1]}, kNode);
  const int onward = new_link(&top, net);
  const int down = new_link(&top, net);
  if (onward < 0 || down < 0) return false;
  H(m, d0, onward, y, x, right, kNode, kBorder);
  V(m, d0, down, x, y, boxes[2].top, kNode, End{kControl, acts[2]});

  // A credit check comes in at the left border through a tunnel: it is not
  // shown on the parent diagram.
  const int credit = Icom(m, "Credit check");
  const int tunnelled = Arrow(m, d0, credit);
  const int cy = Rect::Snap(boxes[0].bottom - 10);
  H(m, d0, tunnelled, cy, 20, boxes[0].left, kBorder, End{kInput, acts[0]});
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].lnk == tunnelled) p->hsegs[i].labd |= 3 << 1;
  p->links[tunnelled].lkflags = static_cast<BYTE>((p->links[tunnelled].lkflags & ~3) | 1);
  p->links[tunnelled].labref = acts[2];

  sPage* idef3 = m->dgrs[d3].page;
  idef3->ruler = new CPageRuler(m, idef3, -1);

  m->extrecs = static_cast<sTVSource*>(farzcalloc(1, sizeof(sTVSource)));
  if (!m->extrecs) return false;
  m->extrecs[0].name = pm::procdata::DupText("Customer data model");
  m->nextrecs = 1;
  m->extrecs_on = 1;
  return true;
}

bool WriteRichModel(const std::string& path, bool everyClass);

}  // namespace

bool WriteRichSampleModel(const std::string& path) { return WriteRichModel(path, false); }

bool WriteEveryClassModel(const std::string& path) { return WriteRichModel(path, true); }

namespace {

bool WriteRichModel(const std::string& path, bool everyClass) {
  ScreenForSamples screen;
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  if (m == nullptr) return false;
  g_parentid = -1;
  g_parentdiagid = -1;
  bool ok = new_base_diag(m, kDiagContext, 0, kMethIdef0) >= 0;
  if (!ok) return SaveAndFree(m, path, false);
  SetText(m->name, kRichSampleModelName);
  SetText(m->actprefix, "A");
  m->author = pm::procdata::DupText("Process modeller samples");
  m->defnote = pm::procdata::DupText("Every kind of object a report lists.");
  m->scope = pm::procdata::DupText("From the order to the shipment.");
  m->viewpoint = pm::procdata::DupText("Operations manager");
  m->purpose = pm::procdata::DupText("Shows every built-in report with rows.");
  m->source = pm::procdata::DupText("Workshop notes");
  m->created = uDate{2024, 1, 15};
  m->revised = uDate{2024, 5, 2};
  m->showactnums |= 0x10;

  sPage* page = m->dgrs[0].page;
  const int width = page->xcells * 5, height = page->ycells * 5;
  const int right = width - 30, bottom = height - 30;
  const auto at = [](int v) { return Rect::Snap(v); };
  const int order = Icom(m, "Order"), policy = Icom(m, "Stock policy"), staff = Icom(m, "Staff"),
            shipment = Icom(m, "Shipment"), confirmed = Icom(m, "Confirmed order"),
            picked = Icom(m, "Picked goods"), level = Icom(m, "Stock level");
  m->icoms[order].defn = pm::procdata::DupText("What the customer asks for.");
  m->icoms[order].notes = new_notes();
  SetText(m->icoms[order].notes->objects, "Order form");
  SetText(m->icoms[order].notes->note, "Arrives by phone or web.");

  const int top = Activity(m, "Fulfil orders", 0);
  m->dgrs[0].actid = top;
  SetText(m->dgrs[0].title, "Fulfil orders");
  const Rect a0 = Box(m, 0, top,
                      Rect{at(width * 35 / 100), at(height * 35 / 100), at(width * 60 / 100),
                           at(height * 55 / 100)});
  H(m, 0, Arrow(m, 0, order), a0.MidY(), 20, a0.left, kBorder, End{kInput, top});
  H(m, 0, Arrow(m, 0, shipment), a0.MidY(), a0.right, right, End{kOutput, top}, kBorder);
  V(m, 0, Arrow(m, 0, policy), a0.MidX(), 20, a0.top, kBorder, End{kControl, top});
  V(m, 0, Arrow(m, 0, staff), a0.MidX(), bottom, a0.bottom, kBorder, End{kMechanism, top});

  const int receive = Activity(m, "Receive order", 1), pick = Activity(m, "Pick goods", 2),
            ship = Activity(m, "Ship goods", 3);
  m->acts[receive].defn = pm::procdata::DupText("Takes the order and checks it.");
  m->acts[receive].source = pm::procdata::DupText("Sales handbook");
  m->acts[pick].defn = pm::procdata::DupText("Takes the goods from the shelves.");
  Uow(m, receive, "Busiest on Mondays.", "Order form", "Forty orders a day",
      "A clerk reads the order", "Same day");
  const int d0 = Decomposition(m, top, 0, kMethIdef0);
  ok = d0 >= 0;
  Rect boxes[3];
  if (ok) {
    SetText(m->dgrs[d0].title, "Fulfil orders");
    const int bw = at(width * 16 / 100), bh = at(height * 10 / 100);
    const int acts[3] = {receive, pick, ship};
    for (int i = 0; i < 3; ++i) {
      const int x = at(width * 12 / 100 + i * width * 28 / 100);
      const int y = at(height * 18 / 100 + i * height * 22 / 100);
      boxes[i] = Box(m, d0, acts[i], Rect{x, y, x + bw, y + bh});
    }
    H(m, d0, Arrow(m, d0, order), boxes[0].MidY(), 20, boxes[0].left, kBorder,
      End{kInput, receive});
    V(m, d0, Arrow(m, d0, policy), boxes[1].MidX(), 20, boxes[1].top, kBorder, End{kControl, pick});
    V(m, d0, Arrow(m, d0, staff), boxes[2].MidX(), bottom, boxes[2].bottom, kBorder,
      End{kMechanism, ship});
    H(m, d0, Arrow(m, d0, shipment), boxes[2].MidY(), boxes[2].right, right, End{kOutput, ship},
      kBorder);
    Elbow(m, d0, confirmed, receive, boxes[0], pick, boxes[1]);
    Elbow(m, d0, picked, pick, boxes[1], ship, boxes[2]);
  }

  // Receiving as an IDEF3 process: check, then confirm or reject through an
  // exclusive-or junction; the order itself shown as a referent.
  const int d3 = ok ? Decomposition(m, receive, d0, kMethIdef3) : -1;
  ok = ok && d3 >= 0;
  if (ok) {
    SetText(m->dgrs[d3].title, "Receive order");
    const int check = Activity(m, "Check order", 1), confirm = Activity(m, "Confirm order", 2),
              reject = Activity(m, "Reject order", 3);
    Uow(m, check, "Done by the clerk.", "Order", "Most orders pass", "Credit and stock are checked",
        "Within one hour");
    const int bw = at(width * 14 / 100), bh = at(height * 10 / 100);
    const Rect c = Box(m, d3, check,
                       Rect{at(width / 10), at(height * 40 / 100), at(width / 10) + bw,
                            at(height * 40 / 100) + bh});
    const Rect f = Box(m, d3, confirm,
                       Rect{at(width * 60 / 100), at(height * 25 / 100), at(width * 60 / 100) + bw,
                            at(height * 25 / 100) + bh});
    Box(m, d3, reject,
        Rect{at(width * 60 / 100), at(height * 55 / 100), at(width * 60 / 100) + bw,
             at(height * 55 / 100) + bh});
    const int xor_ = Record(m, "Pass or fail", 11, 9, 1);
    m->acts[xor_].defn = pm::procdata::DupText("Either the order passes or it does not.");
    Uow(m, xor_, "Decided by the clerk.", "Check result", "One way only", "Exclusive choice",
        "None");
    const Rect j = DataBox(m, d3, xor_,
                           Rect{at(width * 40 / 100), at(height * 40 / 100),
                                at(width * 40 / 100) + 20, at(height * 40 / 100) + bh});
    H(m, d3, Arrow(m, d3, -1), c.MidY(), c.right, j.left, End{kOutput, check}, End{kInput, xor_});
    // The junction and Confirm order stand on different rows: the arrow
    // leaves the junction at its middle and bends up into Confirm order.
    Elbow(m, d3, -1, xor_, j, confirm, f);
    const int ref = Record(m, nullptr, 6, 2, -1);
    m->acts[ref].name = m->icoms[order].name;  // borrowed: the arrow it stands for
    m->acts[ref].xref = order;
    m->acts[ref].defn = pm::procdata::DupText("The order being received.");
    DataBox(m, d3, ref,
            Rect{at(width / 10), at(height * 15 / 100), at(width / 10) + bw,
                 at(height * 15 / 100) + bh});
  }

  // Picking as a data flow: two processes, the stock file shown twice, the
  // warehouse outside.
  const int dd = ok ? Decomposition(m, pick, d0, kMethDfd) : -1;
  ok = ok && dd >= 0;
  if (ok) {
    SetText(m->dgrs[dd].title, "Pick goods");
    const int find = Activity(m, "Find stock", 1), reserve = Activity(m, "Reserve stock", 2);
    SetBoxType(&m->dgrs[dd], &m->acts[find], 1);
    SetBoxType(&m->dgrs[dd], &m->acts[reserve], 1);
    const int bw = at(width * 16 / 100), bh = at(height * 12 / 100);
    const Rect fr = Box(m, dd, find,
                        Rect{at(width / 10), at(height * 30 / 100), at(width / 10) + bw,
                             at(height * 30 / 100) + bh});
    const Rect rr = Box(m, dd, reserve,
                        Rect{at(width * 55 / 100), at(height * 30 / 100), at(width * 55 / 100) + bw,
                             at(height * 30 / 100) + bh});
    const int store = Record(m, "Stock file", 4, 4, 3);
    m->acts[store].defn = pm::procdata::DupText("What is on the shelves.");
    Uow(m, store, "Updated every night.", "Stock records", "Ten thousand items", "One row per item",
        "Never negative");
    const int again = Record(m, nullptr, 4, 4, 3, store);
    const Rect first = DataBox(m, dd, store,
                               Rect{at(width / 10), at(height * 65 / 100), at(width / 10) + bw,
                                    at(height * 65 / 100) + 30});
    const Rect second = DataBox(m, dd, again,
                                Rect{at(width * 55 / 100), at(height * 65 / 100),
                                     at(width * 55 / 100) + bw, at(height * 65 / 100) + 30});
    if (everyClass) {
      // Each process writes into its own showing of the store: an arrow
      // end on each of the store's two records.
      V(m, dd, Arrow(m, dd, Icom(m, "Stock found")), fr.MidX(), fr.bottom, first.top,
        End{kMechanism, find}, End{kControl, store});
      V(m, dd, Arrow(m, dd, Icom(m, "Stock reserved")), rr.MidX(), rr.bottom, second.top,
        End{kMechanism, reserve}, End{kControl, again});
      // The further occurrence's box stands before the master's in the
      // page's table, as on a page where a box was added after the store
      // was first shown (the editor moves the box in its way to the end).
      sPage* page = m->dgrs[dd].page;
      int own = -1, other = -1;
      for (int i = 0; i < page->dabslots; ++i) {
        if (page->dabs[i].inuse && page->dabs[i].actid == store) own = i;
        if (page->dabs[i].inuse && page->dabs[i].actid == again) other = i;
      }
      if (own >= 0 && other >= 0) {
        std::swap(page->dabs[own], page->dabs[other]);
        std::swap(page->dabs[own].boxnum, page->dabs[other].boxnum);
      }
    }
    const int house = Record(m, "Warehouse", 5, 4, 3);
    m->acts[house].defn = pm::procdata::DupText("Where the goods are kept.");
    DataBox(m, dd, house,
            Rect{at(width * 80 / 100), at(height * 10 / 100), at(width * 80 / 100) + bw,
                 at(height * 10 / 100) + bh});
    H(m, dd, Arrow(m, dd, level), fr.MidY(), fr.right, rr.left, End{kOutput, find},
      End{kInput, reserve});
  }

  if (ok) {
    // Cost centres and the activities' costs.
    m->ncostctrs = 2;
    m->costctrs[0].name = pm::procdata::DupText("Labour");
    m->costctrs[0].defn = pm::procdata::DupText("Wages of the staff");
    m->costctrs[0].inuse = 1;
    m->costctrs[1].name = pm::procdata::DupText("Transport");
    m->costctrs[1].defn = pm::procdata::DupText("Vans and fuel");
    m->costctrs[1].inuse = 1;
    set_actcost(m, receive, 0, 120.0);
    set_actcost(m, pick, 0, 80.0);
    set_actcost(m, ship, 0, 60.0);
    set_actcost(m, ship, 1, 240.0);
    m->acts[receive].aval0 = 2;
    m->acts[receive].aval1 = 40;
    // Entities, attributes, the order arrow's association and its CRUD and
    // IRUN rows. The entities and attributes are defined in the model and
    // exchanged with the data-modelling product, as the entity editor makes
    // them by default: each has the exchanged (pending) mark, none the
    // local one (neither mark would say it came from a data model).
    m->ents =
        static_cast<sEnt*>(farzrecalloc(m->ents, static_cast<DWORD>(m->entslots), 2, sizeof(sEnt)));
    m->entslots = m->nents = 2;
    const char* entities[2] = {"Customer", "Order"};
    for (int i = 0; i < 2; ++i) {
      m->ents[i].name = pm::procdata::DupText(entities[i]);
      m->ents[i].defn = pm::procdata::DupText("An entity of the rich sample");
      m->ents[i].tvsrc = -1;
      m->ents[i].eflags = kEntityInUse;
      m->ents[i].generated = 1;
    }
    m->atts =
        static_cast<sEA*>(farzrecalloc(m->atts, static_cast<DWORD>(m->attslots), 2, sizeof(sEA)));
    m->att_ids = static_cast<PtUCObjectId**>(
        farzrecalloc(m->att_ids, static_cast<DWORD>(m->attslots), 2, sizeof(PtUCObjectId*)));
    m->attslots = m->natts = 2;
    const char* attributes[2] = {"Customer name", "Order number"};
    for (int i = 0; i < 2; ++i) {
      m->atts[i].name = pm::procdata::DupText(attributes[i]);
      m->atts[i].ent = i;
      m->atts[i].eflags = kEntityInUse;
      m->atts[i].generated = 1;
    }
    // The order comes into Receive order, which creates and reads the
    // order, inserts its number and reads the customer, and sends the
    // confirmed order on, updated. An entry left behind by an arrow that no
    // longer reaches its activity (Shipment does not touch Receive order)
    // is what the data usage check removes; the customer's name on the
    // shipment is an association that no entry covers.
    const auto grow = [](auto*& rows, PtUCObjectId**& ids, int& slots, int n) {
      using Row = std::remove_reference_t<decltype(*rows)>;
      rows = static_cast<Row*>(
          farzrecalloc(rows, static_cast<DWORD>(slots), static_cast<DWORD>(n), sizeof(Row)));
      ids = static_cast<PtUCObjectId**>(farzrecalloc(ids, static_cast<DWORD>(slots),
                                                     static_cast<DWORD>(n), sizeof(PtUCObjectId*)));
      slots = n;
    };
    grow(m->assocs, m->assoc_ids, m->assocslots, 4);
    m->assocs[0] = sAssoc{order, 1, 1, 0};
    m->assocs[1] = sAssoc{order, 0, -1, 0};
    m->assocs[2] = sAssoc{confirmed, 1, -1, 0};
    m->assocs[3] = sAssoc{shipment, 0, 0, 0};
    m->nassocs = 4;
    grow(m->cruds, m->crud_ids, m->crudslots, 4);
    m->cruds[0] = sCrud{order, receive, 1, 0x01 | 0x02, 'I'};
    m->cruds[1] = sCrud{order, receive, 0, 0x02, 'I'};
    m->cruds[2] = sCrud{confirmed, receive, 1, 0x04, 'O'};
    m->cruds[3] = sCrud{shipment, receive, 0, 0x02, 'I'};
    m->ncruds = 4;
    m->iruns[0] = sIrun{order, receive, 1, 0x01, 'I'};
    m->nirun = 1;
    AddEveryUdp(m, receive);
    ok = AddRolesAndChart(m, ship);
    if (ok && everyClass) {
      const int acts[3] = {receive, pick, ship};
      ok = AddTheRemainingClasses(m, d0, d3, acts, boxes, right);
    }
  }
  return SaveAndFree(m, path, ok);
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
