#pragma once
// A swim-lane model for the arrow upkeep tests: a decomposition of
// methodology 3 whose page is 520 x 650 units of drawing (209 x 129 grid
// cells), a text-list UDP and a role dictionary to draw lanes from, a
// recorder of the repaints the upkeep asks for and a fake window that
// keeps what the drawing code invalidates.
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "platform/gdi/fake_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/tests/diagram_fixture.h"

namespace pm::test {

// One repaint or drawing call: what and its numbers.
struct Paint {
  std::string what;
  long a = 0, b = 0, c = 0, d = 0;
  bool operator==(const Paint& o) const {
    return what == o.what && a == o.a && b == o.b && c == o.c && d == o.d;
  }
};

inline void PrintTo(const Paint& p, std::ostream* os) {
  *os << p.what << "(" << p.a << ", " << p.b << ", " << p.c << ", " << p.d << ")";
}

inline std::vector<Paint>& Paints() {
  static std::vector<Paint> p;
  return p;
}

class LaneTest : public DiagramTest {
 protected:
  LaneTest() {
    Paints().clear();
    g_bx[8] = 1020;
    pm::drawing::ResetObjectDrawingState();
    pm::arrows::SetUpkeepHost(&repaints_);

    // Pages of 209 x 129 grid cells: (1040 + 9) / 5 and (640 + 9) / 5.
    g_aawdt = 1040;
    g_aahgt = 640;
    m = NewModel(kMethSwimLane);
    top = Activity(m, "Serve");
    m->dgrs[0].actid = top;
    d = NewDecomposition(m, top, 0, 0, kMethSwimLane);
    sPage* p = Page();
    p->aawdt = 520;
    p->aahgt = 650;
    m->clrx[0] = 7;
    m->clrx[1] = 8;
    m->clrx[2] = 9;
  }
  ~LaneTest() override {
    pm::arrows::ResetArrowsState();
    pm::drawing::ResetObjectDrawingState();
    g_cww = gp_cww = nullptr;
  }

  sDiagr* Dgr() { return &m->dgrs[d]; }
  // The diagram's window: what the drawing code invalidates stays in its log.
  HWND Window() const { return window_.Handle(); }
  sPage* Page() { return m->dgrs[d].page; }

  // A text-list UDP with the given members; its index.
  int TextList(const std::vector<std::string>& members, BYTE type = XVUdpDataType::kTextList,
               BYTE fmt = 0) {
    const int u = m->udfslots;
    m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, m->udfslots, u + 1, sizeof(sUdf)));
    m->udfslots = m->nudfs = u + 1;
    sUdf& def = m->udfs[u];
    def.type = type;
    def.fmt = fmt;
    def.name = pm::procdata::DupText("Department");
    def.catbits = new RWBitVec(32);
    if (pm::procdata::IsListType(type)) {
      const int n = static_cast<int>(members.size());
      def.list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
      def.list->nstr = n;
      def.list->ids = static_cast<PtUCObjectId**>(farzcalloc(n, sizeof(PtUCObjectId*)));
      for (int v = 0; v < n; ++v) def.list->ids[v] = new PtUCObjectId();
      if (type == XVUdpDataType::kTextList) {
        char** texts = static_cast<char**>(farzcalloc(n, sizeof(char*)));
        for (int v = 0; v < n; ++v) texts[v] = pm::procdata::DupText(members[v].c_str());
        def.list->vals = texts;
      } else {
        LONG* values = static_cast<LONG*>(farzcalloc(n, sizeof(LONG)));
        for (int v = 0; v < n; ++v) values[v] = 100 + v;
        def.list->vals = values;
      }
    }
    return u;
  }

  // Lanes from a text list of `members`, one lane for each of `keys`.
  int UdpLanes(const std::vector<std::string>& members, const SwimLaneList& keys) {
    const int u = TextList(members);
    Page()->lanes_by_udf = 1;
    Page()->lane_udf = u;
    create_swimlanes(Dgr(), keys, 0);
    return u;
  }

  // A role dictionary with roles r0..r(n-1) of role group 0 (one association each).
  long RoleLanes(int n) {
    if (!m->role_dict) {
      // The model owns its dictionary; freeing the model deletes it.
      auto dict = std::make_unique<CRDRoleDictionary>();
      dict->GetAssociationList()->SetModel(m);
      m->role_dict = dict.release();
    }
    long group = -1;
    m->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext("Staff"), group);
    for (int i = 0; i < n; ++i) {
      long id = -1;
      m->role_dict->GetRoleList()->AddItem(CRDRoleContext(), id);
      m->role_dict->GetRoleList()->GetItemAt(id)->SetName("r" + std::to_string(i));
      m->role_dict->GetAssociationList()->AddAssociation(id, group, -1);
    }
    Page()->lanes_by_udf = 2;
    Page()->lane_udf = static_cast<int>(group);
    return group;
  }

  // The separators of the page, top to bottom: (y, key).
  std::vector<std::pair<int, int>> Separators() {
    std::vector<std::pair<int, int>> r;
    sPage* p = Page();
    for (int k = 0; k < p->nhsegs; ++k)
      if (pm::arrows::IsSeparator(p->hsegs[k]))
        r.push_back({p->hsegs[k].y, pm::arrows::LaneKey(p, pm::arrows::SeparatorNet(p, k))});
    return r;
  }

  // An activity with its box on the page; the box's slot.
  int LaneBox(int left, int t, int right, int bottom, const char* name = "Task") {
    return Box(m, d, Activity(m, name), left, t, right, bottom);
  }
  sDab& BoxAt(int slot) { return Page()->dabs[slot]; }
  int ActOf(int slot) { return Page()->dabs[slot].actid; }

  // The member of the activity's value of UDP u, -1 none.
  int Member(int act, int u) {
    const int pos = pm::arrows::DefaultFindAudf(m, act, u);
    return pos < 0 ? -1 : m->acts[act].udis[pos].val.sel.one;
  }
  void SetMember(int act, int u, short member) {
    sIudf v{};
    v.udf = u;
    v.val.sel.one = member;
    v.val.sel.count = 1;
    add_audf(m, act, &v, 2);
  }

  // The repaints the lane upkeep asks for, logged into Paints().
  struct Repaints : pm::arrows::DefaultUpkeep {
    void invalidLrect(HWND, LONG l, LONG t, LONG r, LONG b) override {
      Paints().push_back({"lrect", l, t, r, b});
    }
    void invalidDab(sModel*, HWND, LONG box) override { Paints().push_back({"dab", box}); }
    void invalidateWindow(HWND, BOOL erase) override { Paints().push_back({"window", erase}); }
    void updateWindow(HWND) override { Paints().push_back({"update"}); }
  };

  int d = -1;
  Repaints repaints_;
  pm::platform::gdi::FakeWindow window_{1100, 800};
};

}  // namespace pm::test
