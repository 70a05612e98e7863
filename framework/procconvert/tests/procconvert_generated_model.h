#pragma once
// A model made with the process model library's own functions that holds a
// record of every kind the conversion carries: activities of the four kinds
// with further boxes of data stores and externals on one page, costs, notes,
// UDPs of every list type with values on activities and arrows, the data
// model with its usage entries, the role dictionary, an IDEF0 context and
// decomposition with border arrows, nets joined at a node and tunnels at one
// and at both ends, two FEO pages, an IDEF3 page with junctions, a swim lane
// page with lanes by role type and a ruler, an organization chart and a
// node tree. The model is current and in the model list; free_model frees it.
#include <cstring>
#include <string>

#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/geometry/role_lists.h"

namespace procconvert_test {

struct GeneratedModel {
  sModel* m = nullptr;
  // What the round trip test looks at by index.
  int context = -1, decomposition = -1, lanes = -1, chart = -1, feoEarly = -1, feoLate = -1;
  int nodeX = 0, nodeY = 0;  // where the joined nets meet

  static char* Dup(const char* text) { return pm::procdata::DupText(text); }
  template <typename T>
  static T* Table(int n) {
    return static_cast<T*>(farzcalloc(static_cast<DWORD>(n), sizeof(T)));
  }
  template <typename T>
  static void Grow(T*& table, int& slots, int n) {
    if (n <= slots) return;
    table = static_cast<T*>(
        farzrecalloc(table, static_cast<DWORD>(slots), static_cast<DWORD>(n), sizeof(T)));
    slots = n;
  }

  int Activity(const char* name, BYTE kind, BYTE boxtype, int number = 0) {
    const int a = new_activ(m);
    sActiv& r = m->acts[a];
    if (kind != 2 && kind != 3) r.name = name != nullptr ? Dup(name) : nullptr;
    r.kind = kind;
    r.boxtype = boxtype;
    r.num = number;
    return a;
  }
  int Arrow(const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = Dup(name);
    return i;
  }
  // A box of the activity; its slot. Boxes of IDEF activities count in ndabs.
  int Box(int d, int actid, int left, int top, int number) {
    sPage* p = m->dgrs[d].page;
    int slot = -1;
    for (int i = 0; i < p->dabslots && slot < 0; ++i)
      if (!p->dabs[i].inuse) slot = i;
    if (slot < 0) {
      slot = p->dabslots;
      Grow(p->dabs, p->dabslots, p->dabslots + 4);
    }
    sDab& b = p->dabs[slot];
    b = sDab{};
    b.inuse = 1;
    b.actid = actid;
    b.boxnum = number;
    b.fnt = p->box_fnt;
    b.bmp = -1;
    b.txtclr = b.bkclr = b.titleclr = 255;
    b.rect[0] = left;
    b.rect[1] = top;
    b.rect[2] = left + 60;
    b.rect[3] = top + 40;
    ++p->ndabs;
    return slot;
  }

  // One end of a segment: its code, the activity it touches and its labd bits.
  struct End {
    int conn;
    int actid;
    BYTE labd;
  };
  static constexpr End kBend{0, -1, 0};
  static constexpr End kNode{-1, -1, 0};
  static End Border(bool source) { return End{5000, -1, static_cast<BYTE>(source ? 0x20 : 0x40)}; }
  static End Tunnel(bool source) {
    return End{5000, -1, static_cast<BYTE>(source ? 0x20 | (3 << 1) : 0x40 | (3 << 3))};
  }
  static End At(int conn, int actid) { return End{conn, actid, 0}; }

  template <typename Segment>
  static void Ends(Segment& s, int link, End src, End snk, int aux) {
    s.lnk = link;
    s.aux = aux;
    s.src_conn = src.conn;
    s.snk_conn = snk.conn;
    s.src_actid = src.actid;
    s.snk_actid = snk.actid;
    s.labd = static_cast<BYTE>(src.labd | snk.labd);
    s.live = 1;
  }
  void H(int d, int link, int y, int x1, int x2, End src, End snk, int aux = 0) {
    sHseg s{};
    s.y = y;
    s.x1 = x1;
    s.x2 = x2;
    Ends(s, link, src, snk, aux);
    add_hseg(&m->dgrs[d], &s);
  }
  void V(int d, int link, int x, int y1, int y2, End src, End snk, int aux = 0) {
    sVseg s{};
    s.x = x;
    s.y1 = y1;
    s.y2 = y2;
    Ends(s, link, src, snk, aux);
    add_vseg(&m->dgrs[d], &s);
  }
  // A link of a net of the arrow (net -1: a new one).
  int Link(int d, int icom, int net = -1) {
    const int l = new_link(&m->dgrs[d], net);
    sPage* p = m->dgrs[d].page;
    if (net < 0) p->nets[p->links[l].net].icom = icom;
    return l;
  }
  int Net(int d, int link) const { return m->dgrs[d].page->links[link].net; }

  int Diagram(int kind, int feo, BYTE meth, int actid, int parent) {
    g_parentid = actid;
    g_parentdiagid = parent;
    return new_base_diag(m, kind, feo, meth);
  }

  GeneratedModel() {
    new_base_model(1, kMethIdef0, 0);
    m = gp_cm;
    farzfree(m->name);
    m->name = Dup("Generated");
    m->author = Dup("Generator");
    m->purpose = Dup("Every record kind");
    m->status = Dup("WORKING");
    // Categories 0 and 2 (1 is a free slot).
    m->udpcat_names[0] = Dup("General");
    m->udpcat_names[2] = Dup("Costs");
    m->catsets[0]->setBit(0);
    m->catsets[3]->setBit(2);
    // Cost centres.
    m->costctrs[0].inuse = 1;
    m->costctrs[0].name = Dup("Labour");
    m->costctrs[0].defn = Dup("People");
    m->costctrs[2].inuse = 1;
    m->costctrs[2].name = Dup("Material");
    m->ncostctrs = 2;
    AddUdps();
    AddDataModel();
    AddRoles();
    AddObjects();
    AddDiagrams();
  }

  void AddUdps() {
    Grow(m->udfs, m->udfslots, 9);
    auto def = [&](int i, BYTE type, const char* name, int values) -> sUdf& {
      sUdf& u = m->udfs[i];
      u.type = type;
      u.name = Dup(name);
      u.descr = Dup("about it");
      u.catbits = new RWBitVec(static_cast<size_t>(m->udpcatslots));
      u.catbits->setBit(i % 2 == 0 ? 0 : 2);
      if (values > 0) {
        u.list = Table<sUdfList>(1);
        u.list->n = u.list->nstr = values;
        u.list->ids = Table<PtUCObjectId*>(values);
      }
      return u;
    };
    def(0, XVUdpDataType::kText, "Owner", 0);
    sUdf& texts = def(1, XVUdpDataType::kTextList, "Priority", 3);
    texts.fmt = 0x80;
    auto** t = Table<char*>(3);
    t[0] = Dup("High");
    t[1] = Dup("Normal");
    t[2] = Dup("Low");
    texts.list->vals = t;
    sUdf& ints = def(2, XVUdpDataType::kIntegerList, "Shifts", 2);
    ints.fmt = 0x80;
    auto* i = Table<LONG>(2);
    i[0] = 1;
    i[1] = -3;
    ints.list->vals = i;
    sUdf& commands = def(3, XVUdpDataType::kCommandList, "Tools", 2);
    auto* c = Table<char*>(2);
    c[0] = Dup("edit");
    c[1] = Dup("view");
    commands.list->vals = c;
    sUdf& dates = def(4, XVUdpDataType::kDateList, "Deadlines", 2);
    dates.fmt = 0x81;
    auto* d = Table<uDate>(2);
    d[0] = uDate{2024, 1, 31};
    d[1] = uDate{2025, 12, 1};
    dates.list->vals = d;
    sUdf& reals = def(5, XVUdpDataType::kRealList, "Rates", 2);
    reals.fmt = 2;
    auto* r = Table<double>(2);
    r[0] = 0.5;
    r[1] = 12.25;
    reals.list->vals = r;
    sUdf& chars = def(6, XVUdpDataType::kCharacterList, "Grade", 3);
    auto* g = Table<BYTE>(3);
    g[0] = 'A';
    g[1] = 'B';
    g[2] = 'C';
    chars.list->vals = g;
    def(7, XVUdpDataType::kReal, "Cost per run", 0).fmt = 2;
    def(8, XVUdpDataType::kInteger, "Weeks", 0);
    m->nudfs = 9;
  }

  void AddDataModel() {
    m->extrecs_on = m->nextrecs = 1;
    m->extrecs = Table<sTVSource>(1);
    m->extrecs[0].name = Dup("Orders database");
    Grow(m->ents, m->entslots, 2);
    m->ents[0].eflags = kEntityInUse;
    m->ents[0].name = Dup("Order");
    m->ents[0].defn = Dup("An order");
    m->ents[0].tvsrc = 0;
    m->ents[0].generated = 1;
    const BYTE tv[16] = {0x7E, 0x57, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    m->ents[0].tvid = new PtUCObjectId(tv, 0);
    m->ents[1].eflags = kEntityInUse | 0x01;
    m->ents[1].name = Dup("Customer");
    m->ents[1].tvsrc = -1;
    m->ents[1].xvonly = 1;
    m->nents = 2;
    const int slots = m->attslots;
    Grow(m->atts, m->attslots, 3);
    int idSlots = slots;
    Grow(m->att_ids, idSlots, 3);
    auto att = [&](int i, int ent, const char* name, const char* role, const char* type) {
      sEA& a = m->atts[i];
      a.eflags = kEntityInUse;
      a.ent = ent;
      a.name = Dup(name);
      a.parentname = role != nullptr ? Dup(role) : nullptr;
      a.datatype = Dup(type);
    };
    att(0, 0, "Number", nullptr, "INTEGER");
    const BYTE atv[16] = {0x7E, 0x57, 0xA7, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    m->atts[0].tvid = new PtUCObjectId(atv, 0);
    att(1, 0, "Customer", "Buyer", "CHAR(20)");
    att(2, 1, "Name", nullptr, "CHAR(40)");
    m->atts[2].defn = Dup("What the customer is called");
    m->natts = 3;
  }

  void AddRoles() {
    CRDRoleDictionary* dict = m->role_dict;
    long id = -1;
    for (const char* name : {"Clerks", "Managers"})
      dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext(name), id);
    dict->GetRoleTypeList()->GetItemAt(1)->SetImportance(RoleImportance::High);
    dict->GetRoleTypeList()->GetItemAt(1)->SetDescription("who decide");
    for (const char* name : {"Clerk", "Buyer", "Gone"}) {
      dict->GetRoleList()->AddItem(CRDRoleContext(), id);
      dict->GetRoleList()->GetItemAt(id)->SetName(name);
      dict->GetRoleList()->GetItemAt(id)->SetDescription("a role");
    }
    dict->GetRoleList()->GetItemAt(1)->SetImportance(RoleImportance::Medium);
    dict->GetRoleList()->RemoveItem(2);  // a hole
    dict->GetResourceList()->AddResource("Desk");
    dict->GetAssociationList()->AddAssociation(0, 0, 0);
    dict->GetAssociationList()->AddAssociation(1, 1, -1);
  }

  int top = -1, make = -1, check = -1, ship = -1, store1 = -1, store4 = -1, external2 = -1,
      external3 = -1, storeAgain = -1, externalAgain = -1, junctionXor = -1, junctionAnd = -1,
      unit = -1, laneWork = -1;
  int order = -1, invoice = -1, policy = -1, checked = -1, goods = -1;

  void AddObjects() {
    order = Arrow("Order");
    invoice = Arrow("Invoice");
    policy = Arrow("Credit policy");
    checked = Arrow("Checked order");
    goods = Arrow("Goods");
    sIcom& o = m->icoms[order];
    o.defn = Dup("What comes in");
    o.author = Dup("Someone");
    o.status = Dup("DRAFT");
    o.notes = new_notes();
    o.notes->facts = Dup("facts");
    o.udis = Table<sIudf>(1);
    o.nudis = 1;
    o.udis[0].udf = 0;
    o.udis[0].val.text = Dup("Sales");
    m->icoms[invoice].inuse |= 0x20;

    top = Activity("Handle orders", 0, 0);
    make = Activity("Take order", 0, 0);
    check = Activity("Check credit", 0, 0);
    ship = Activity("Ship goods", 0, 0);
    for (int a : {make, check, ship}) m->acts[a].orig = top;
    sActiv& t = m->acts[top];
    t.defn = Dup("Handles every order");
    t.author = Dup("Someone");
    t.source = Dup("Interview");
    t.status = Dup("Draft");
    t.aval0 = 2.5;
    t.aval1 = 3.0;
    t.inuse |= kActInuseOverrideCosts;
    t.notes = new_notes();
    t.notes->note = Dup("a note");
    t.notes->constraints = Dup("a constraint");
    t.clr[0] = 3;
    set_actcost(m, top, 0, 12.5);
    set_actcost(m, top, 2, 7.0);
    t.costs[1].ovflags = 2;
    // UDP values: a text, one of a text list, two of an integer list, a
    // date list, a real and a character.
    t.nudis = 6;
    t.udis = Table<sIudf>(6);
    t.udis[0].udf = 0;
    t.udis[0].val.text = Dup("Sales office");
    t.udis[1].udf = 1;
    t.udis[1].val.sel.one = 2;
    t.udis[1].val.sel.count = 1;
    t.udis[2].udf = 2;
    t.udis[2].val.sel.count = 2;
    t.udis[2].val.sel.many = Table<WORD>(2);
    t.udis[2].val.sel.many[0] = 0;
    t.udis[2].val.sel.many[1] = 1;
    t.udis[3].udf = 4;
    t.udis[3].val.sel.one = 1;
    t.udis[3].val.sel.count = 1;
    t.udis[4].udf = 7;
    t.udis[4].val.dval = -8.5;
    t.udis[5].udf = 6;
    t.udis[5].val.sel.one = 0;
    t.udis[5].val.sel.count = 1;
    // Role group associations, one named twice.
    t.nextra = 3;
    t.extra = Table<DWORD>(3);
    t.extra[0] = 1;
    t.extra[1] = 0;
    t.extra[2] = 1;
    m->acts[make].aval1 = 1.5;
    m->acts[check].aval0 = 0.25;

    store1 = Activity("Orders", 1, 4, 1);
    store4 = Activity("Stock", 4, 4, 2);
    external2 = Activity(nullptr, 2, 6, 1);
    m->acts[external2].xref = goods;
    m->acts[external2].name = m->icoms[goods].name;
    external3 = Activity(nullptr, 3, 6, 2);
    m->acts[external3].xref = 1;
    m->acts[external3].name = m->ents[1].name;
    // The further boxes of a data store and an external on one page.
    storeAgain = Activity("Stock", 4, 4, 2);
    m->acts[storeAgain].orig = store4;
    externalAgain = Activity(nullptr, 2, 6, 1);
    m->acts[externalAgain].orig = external2;
    m->acts[externalAgain].xref = goods;
    m->acts[externalAgain].name = m->icoms[goods].name;
    junctionXor = Activity(nullptr, 9, 11, 1);
    junctionAnd = Activity(nullptr, 5, 7, 2);
    unit = Activity("Receive order", 0, 0);
    m->acts[unit].orig = make;
    laneWork = Activity("File order", 0, 0);

    // Data usage: an entity association with a CRUD entry, an attribute
    // association with a CRUD and an IRUN entry.
    auto assoc = [&](int icom, int ent, int att, BYTE flags) {
      extend_assoc_table(m);
      m->assocs[m->nassocs++] = sAssoc{icom, ent, att, flags};
    };
    assoc(order, 0, -1, 0);
    assoc(checked, 0, 1, 0x02);
    extend_crud_table(m);
    m->cruds[m->ncruds++] = sCrud{order, make, 0, 0x05, 'I'};
    extend_crud_table(m);
    m->cruds[m->ncruds++] = sCrud{checked, check, 0, 0x02, 'O' | 0x80};
    extend_irun_table(m);
    m->iruns[m->nirun++] = sIrun{checked, check, 1, 0x09, 'O'};
  }

  void AddDiagrams() {
    // An FEO page of the top activity comes before the decomposition in the
    // records; the restore puts ordinary pages first.
    context = Diagram(kDiagContext, 0, kMethIdef0, -1, -1);
    m->dgrs[context].actid = top;
    m->dgrs[context].title = Dup("Handle orders");
    m->dgrs[context].status = Dup("DRAFT");
    feoLate = Diagram(kDiagDecomposition, 1, kMethIdef0, top, context);
    m->dgrs[feoLate].page->seq = 2;
    m->dgrs[feoLate].title = Dup("Second view");
    Box(feoLate, make, 100, 100, 1);
    decomposition = Diagram(kDiagDecomposition, 0, kMethIdef0, top, context);
    feoEarly = Diagram(kDiagDecomposition, 1, kMethIdef0, top, context);
    m->dgrs[feoEarly].page->seq = 1;
    m->dgrs[feoEarly].title = Dup("First view");

    // The context: the top box with an input from and an output to the border.
    sPage* cp = m->dgrs[context].page;
    cp->version = 3;
    cp->zoom = 80;
    Box(context, top, 200, 200, 0);
    H(context, Link(context, order), 220, 20, 200, Border(true), At(3, top));
    H(context, Link(context, invoice), 220, 260, 400, At(5, top), Border(false));
    V(context, Link(context, policy), 230, 20, 200, Border(true), At(4, top));
    const int note = new_txt(&m->dgrs[context]);
    cp->notes[note].text = Dup("A note on the context");
    cp->notes[note].rect[2] = 40;
    const int viewpoint = new_txt(&m->dgrs[context]);
    cp->notes[viewpoint].text = kNoteViewpoint;

    // The decomposition: three boxes, a data store and an external each on
    // two boxes, a data store of the old kind and an external of an entity.
    const int d = decomposition;
    Box(d, make, 100, 100, 1);
    Box(d, check, 200, 200, 2);
    Box(d, ship, 300, 300, 3);
    Box(d, store4, 100, 300, 0);
    Box(d, storeAgain, 100, 380, 0);
    Box(d, external2, 300, 100, 0);
    Box(d, externalAgain, 380, 100, 0);
    Box(d, store1, 20, 380, 0);
    Box(d, external3, 380, 380, 0);
    m->dgrs[d].page->ndabs = 3;  // the IDEF boxes
    // From the border into the first box.
    H(d, Link(d, order), 120, 20, 100, Border(true), At(3, make), 7);
    // The first box to a node at (180, 140), the node on to the others:
    // two nets joined at a node, the second with two links.
    nodeX = 180;
    nodeY = 140;
    const int in = Link(d, checked);
    H(d, in, 140, 160, 180, At(5, make), kNode);
    const int left = Link(d, goods);
    const int goodsNet = Net(d, left);
    V(d, left, 180, 140, 220, kNode, kBend);
    H(d, left, 220, 180, 200, kBend, At(3, check));
    const int right = Link(d, goods, goodsNet);
    H(d, right, 140, 180, 320, kNode, kBend);
    V(d, right, 320, 140, 300, kBend, At(4, ship));
    sPage* dp = m->dgrs[d].page;
    dp->nets[goodsNet].pnet = Net(d, in);
    dp->nets[goodsNet].lab_rect[0] = 200;
    dp->nets[goodsNet].lab_rect[2] = 260;
    dp->nets[goodsNet].zag_ax = 250;
    dp->nets[goodsNet].zag_ay = 140;
    // A tunnel at the source end naming the data store off the page.
    const int fromTunnel = Link(d, policy);
    V(d, fromTunnel, 130, 20, 100, Tunnel(true), At(4, make));
    dp->links[fromTunnel].lkflags |= 0x01;
    dp->links[fromTunnel].labref = store4;
    // Tunnels at both ends, naming the external.
    const int bothTunnels = Link(d, invoice);
    H(d, bothTunnels, 60, 200, 260, Tunnel(true), kBend);
    V(d, bothTunnels, 260, 60, 80, kBend, Tunnel(false));
    dp->links[bothTunnels].lkflags |= 0x02;
    dp->links[bothTunnels].labref = external2;
    dp->links[bothTunnels].width = 3;

    // IDEF3 below the first box: a unit of work and two junctions.
    const int idef3 = Diagram(kDiagDecomposition, 0, kMethIdef3, make, d);
    m->dgrs[idef3].page->scenario = Dup("Normal order");
    Box(idef3, unit, 100, 100, 11);
    Box(idef3, junctionXor, 200, 100, 12);
    Box(idef3, junctionAnd, 300, 100, 13);
    m->dgrs[idef3].page->ndabs = 1;
    H(idef3, Link(idef3, -1), 120, 160, 200, At(5, unit), At(3, junctionXor));

    // A swim lane page with lanes by role type and a ruler.
    lanes = Diagram(kDiagDecomposition, 0, kMethSwimLane, -1, -1);
    sPage* lp = m->dgrs[lanes].page;
    lp->lanes_by_udf = 2;
    lp->lane_udf = 0;
    for (int role = 0; role < 2; ++role) {
      const int n = new_net(&m->dgrs[lanes]);
      lp->nets[n].labflags = kNetLabelSwimLane;
      lp->nets[n].icom = role;
      lp->nets[n].lab_rect[1] = 100 * role;
      lp->nets[n].lab_rect[3] = 100 * role + 90;
      lp->nets[n].clr[2] = static_cast<BYTE>(role + 1);
    }
    Box(lanes, laneWork, 100, 20, 1);
    lp->ruler = new CPageRuler(m, lp, 8);
    lp->ruler->SetLabelStr("Weeks");
    lp->ruler->SetStyle(2);
    lp->ruler->SetColors(1, 2, 3, 4, 5);
    lp->ruler->SetDisplayFlags(1, 0);
    uUdf value{};
    value.ival = 1;
    lp->ruler->SetLeftValue(value);
    value.ival = 52;
    lp->ruler->SetRightValu(value);
    value.ival = 4;
    lp->ruler->SetMajorInc(value);

    // An organization chart of the roles and a node tree of the top activity.
    chart = Diagram(kDiagNodeTree, 0, kMethIdef0, top, -1);
    m->dgrs[chart].meth = kMethOrgChart;
    m->dgrs[chart].actid = -1;
    m->dgrs[chart].parent = -1;
    m->dgrs[chart].title = Dup("Who does what");
    sNtree* t = m->dgrs[chart].page->ntree;
    t->nboxes = t->boxslots = 2;
    t->boxes = Table<sNbox>(2);
    t->boxes[0] = sNbox{nullptr, 0, -1, {0, 0, 50, 20}, 0, {255, 1, 2}};
    t->boxes[1] = sNbox{nullptr, 1, 0, {0, 40, 50, 60}, 1, {3, 255, 255}};
    t->nrows = t->rowslots = 2;
    t->rows = Table<sNrow>(2);
    t->rows[0] = sNrow{nullptr, 0, 1, 4};
    t->rows[1] = sNrow{nullptr, 1, 1, 4};
    t->bmphgt = 12;
    t->numlevels = 2;
    const int tree = Diagram(kDiagNodeTree, 0, kMethIdef0, top, -1);
    m->dgrs[tree].page->ntree->numlevels = 3;
    m->dgrs[tree].page->ntree->drawbox = 1;
    const int treeNote = new_txt(&m->dgrs[tree]);
    m->dgrs[tree].page->notes[treeNote].text = kNotePurpose;
  }
};

}  // namespace procconvert_test
