#pragma once
// Small models for the data usage tests, made with the model library's
// functions: activities with boxes, arrows with their links and segments,
// entities and attributes, and the association, CRUD and IRUN tables with
// an object id on every entry.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "modelstudio/reports/core/data_usage/usage_rows.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/core/ucid.h"

namespace pm::test {

class UsageModelTest : public ShellModelTest {
 public:
  // The entries in use as (arrow, activity, key, flags, side), in table order.
  using Entry = std::tuple<int, int, int, int, int>;

 protected:
  UsageModelTest() {
    pm::reports::ResetUsageRows();
    m_ = NewModel();
    MakeCurrent(m_, 0);
  }
  ~UsageModelTest() override { pm::reports::ResetUsageRows(); }

  // An activity with a box at (left, top) - (left + 100, top + 60) on diagram d.
  int Act(const char* name, int d = 0, int left = 100, int top = 100) {
    const int a = Rec(m_, name);
    if (d >= 0) Box(m_, d, a, true, left, top);
    return a;
  }
  int Arrow(const char* name) {
    const int i = new_icom(m_);
    m_->icoms[i].name = name ? pm::procdata::DupText(name) : nullptr;
    return i;
  }
  // A link of a new net of the arrow on diagram d.
  int Link(int d, int icom) {
    const int link = new_link(&m_->dgrs[d], -1);
    m_->dgrs[d].page->nets[m_->dgrs[d].page->links[link].net].icom = icom;
    return link;
  }
  void HSeg(int d, int link, int y, int x1, int x2, int src, int snk) {
    sHseg s{};
    s.y = y, s.x1 = x1, s.x2 = x2, s.lnk = link;
    s.src_actid = src, s.snk_actid = snk;
    s.src_conn = src >= 0 ? 5 : 5000;
    s.snk_conn = snk >= 0 ? 3 : 5000;
    s.live = 1;
    add_hseg(&m_->dgrs[d], &s);
  }
  void VSeg(int d, int link, int x, int y1, int y2, int src, int snk) {
    sVseg s{};
    s.x = x, s.y1 = y1, s.y2 = y2, s.lnk = link;
    s.src_actid = src, s.snk_actid = snk;
    s.src_conn = src >= 0 ? 5 : 5000;
    s.snk_conn = snk >= 0 ? 4 : 5000;
    s.live = 1;
    add_vseg(&m_->dgrs[d], &s);
  }
  // An input from the left border into the box of act (box at 100,100).
  void InputInto(int d, int icom, int act, int y = 130) {
    HSeg(d, Link(d, icom), y, 20, 100, -1, act);
  }

  int Ent(const char* name) {
    const int i =
        Grow(m_->ents, m_->entslots, m_->nents, [](const sEnt& e) { return e.eflags == 0; });
    m_->ents[i] = sEnt{};
    m_->ents[i].name = pm::procdata::DupText(name);
    m_->ents[i].tvsrc = -1;
    m_->ents[i].eflags = kEntityInUse;
    return i;
  }
  int Att(const char* name, int ent) {
    const int before = m_->attslots;
    const int i =
        Grow(m_->atts, m_->attslots, m_->natts, [](const sEA& a) { return a.eflags == 0; });
    GrowIds(m_->att_ids, before, m_->attslots);
    m_->atts[i] = sEA{};
    m_->atts[i].name = pm::procdata::DupText(name);
    m_->atts[i].ent = ent;
    m_->atts[i].eflags = kEntityInUse;
    return i;
  }
  int Assoc(int icom, int ent, int att = -1, BYTE flags = 0) {
    const int before = m_->assocslots;
    const int i = Grow(m_->assocs, m_->assocslots, m_->nassocs,
                       [](const sAssoc& a) { return a.icom == kFreeDataUsageSlot; });
    GrowIds(m_->assoc_ids, before, m_->assocslots);
    m_->assocs[i] = sAssoc{icom, ent, att, flags};
    m_->assoc_ids[i] = new PtUCObjectId();
    return i;
  }
  // A CRUD entry and, unless told otherwise, the entity-level association
  // that the packing of the tables asks for.
  int Crud(int icom, int act, int ent, BYTE flags, BYTE side, bool assoc = true) {
    if (assoc && !HasAssoc(icom, ent, -1)) Assoc(icom, ent);
    const int before = m_->crudslots;
    const int i = Grow(m_->cruds, m_->crudslots, m_->ncruds,
                       [](const sCrud& c) { return c.icom == kFreeDataUsageSlot; });
    GrowIds(m_->crud_ids, before, m_->crudslots);
    m_->cruds[i] = sCrud{icom, act, ent, flags, side};
    m_->crud_ids[i] = new PtUCObjectId();
    return i;
  }
  int Irun(int icom, int act, int att, BYTE flags, BYTE side, bool assoc = true) {
    if (assoc && !HasAssoc(icom, m_->atts[att].ent, att)) Assoc(icom, m_->atts[att].ent, att);
    const int before = m_->irunslots;
    const int i = Grow(m_->iruns, m_->irunslots, m_->nirun,
                       [](const sIrun& r) { return r.icom == kFreeDataUsageSlot; });
    GrowIds(m_->irun_ids, before, m_->irunslots);
    m_->iruns[i] = sIrun{icom, act, att, flags, side};
    m_->irun_ids[i] = new PtUCObjectId();
    return i;
  }
  bool HasAssoc(int icom, int ent, int att) const {
    for (int i = 0; i < m_->assocslots; ++i)
      if (m_->assocs[i].icom == icom && m_->assocs[i].ent == ent && m_->assocs[i].att == att)
        return true;
    return false;
  }

  template <typename Row>
  static std::vector<Entry> InUse(const Row* rows, int slots) {
    std::vector<Entry> out;
    for (int i = 0; rows && i < slots; ++i)
      if (rows[i].icom != kFreeDataUsageSlot)
        out.emplace_back(rows[i].icom, rows[i].act, rows[i].key3, rows[i].cflags, rows[i].arrtype);
    return out;
  }
  std::vector<Entry> Cruds() const { return InUse(m_->cruds, m_->crudslots); }
  std::vector<Entry> Iruns() const { return InUse(m_->iruns, m_->irunslots); }
  // Every entry in use carries its id, and the count matches.
  template <typename Row>
  static void ExpectConsistent(const Row* rows, PtUCObjectId** ids, int slots, int count) {
    int n = 0;
    for (int i = 0; rows && i < slots; ++i) {
      if (rows[i].icom == kFreeDataUsageSlot) continue;
      ++n;
      EXPECT_NE(ids[i], nullptr) << "entry " << i << " lost its id";
    }
    EXPECT_EQ(n, count);
  }
  void ExpectTablesConsistent() const {
    ExpectConsistent(m_->cruds, m_->crud_ids, m_->crudslots, m_->ncruds);
    ExpectConsistent(m_->iruns, m_->irun_ids, m_->irunslots, m_->nirun);
    ExpectConsistent(m_->assocs, m_->assoc_ids, m_->assocslots, m_->nassocs);
  }

  sModel* m_;

 private:
  // The first free slot of a table, grown by one when it has none; the
  // count of entries in use grows by one.
  template <typename Row, typename Free>
  static int Grow(Row*& rows, int& slots, int& count, Free isFree) {
    for (int i = 0; i < slots; ++i)
      if (isFree(rows[i])) {
        ++count;
        return i;
      }
    rows = static_cast<Row*>(
        farzrecalloc(rows, static_cast<DWORD>(slots), static_cast<DWORD>(slots + 1), sizeof(Row)));
    ++slots;
    ++count;
    return slots - 1;
  }
  static void GrowIds(PtUCObjectId**& ids, int before, int after) {
    if (after > before)
      ids = static_cast<PtUCObjectId**>(farzrecalloc(
          ids, static_cast<DWORD>(before), static_cast<DWORD>(after), sizeof(PtUCObjectId*)));
  }
};

}  // namespace pm::test
