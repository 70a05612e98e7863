#pragma once
// Models with UDP definitions, keyword slots, value records on activities
// and arrows, and a swim-lane page whose ruler and lanes follow a UDP.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "modelstudio/dictionaries/core/udp_filter.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/page_ruler.h"

namespace pm::test {

class UdpTest : public DictionariesTest {
 protected:
  UdpTest() {
    m = NewModel();
    pm::dictionaries::ResetUdpFilter();
  }
  ~UdpTest() override { pm::dictionaries::ResetUdpFilter(); }

  // A definition appended to the table; list types get an empty member table.
  int Def(const char* name, int type, BYTE fmt = 0) {
    sUdfList* list = pm::procdata::IsListType(type)
                         ? static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)))
                         : nullptr;
    return insert_udf(-1, name, type, fmt, nullptr, list, nullptr);
  }
  // Members added to a list definition through put_udf_list_member.
  void Members(int udf, std::initializer_list<const char*> texts) {
    sUdf& u = m->udfs[udf];
    for (const char* t : texts) {
      int member = -1, position = -1;
      char* shown =
          put_udf_list_member(u.list, u.type, pm::procdata::DupText(t), &member, &position, u.fmt);
      ASSERT_GE(member, 0) << t;
      if (u.type != 8 && u.type != 10) farzfree(shown);
    }
  }
  // An integer value record of definition udf on an activity or arrow.
  static sIudf IntegerValue(int udf, LONG value) {
    sIudf r{};
    r.udf = udf;
    r.val.ival = value;
    return r;
  }
  // A list value record with the selected members.
  static sIudf Selection(int udf, std::vector<WORD> members) {
    sIudf r{};
    r.udf = udf;
    r.val.sel.count = static_cast<short>(members.size());
    if (members.size() == 1) {
      r.val.sel.one = static_cast<short>(members[0]);
    } else if (members.size() > 1) {
      r.val.sel.many = static_cast<WORD*>(farzmalloc(sizeof(WORD) * members.size()));
      for (std::size_t i = 0; i < members.size(); ++i) r.val.sel.many[i] = members[i];
    }
    return r;
  }
  int Activity(std::initializer_list<sIudf> values) {
    const int a = Rec(m, "A");
    for (const sIudf& v : values) add_audf(m, a, &v, 0);
    return a;
  }
  int Arrow(std::initializer_list<sIudf> values) {
    const int i = Icom(m, "Arrow");
    for (const sIudf& v : values) add_iudf(m, i, &v, 0);
    return i;
  }
  std::vector<int> UdfsOf(const sIudf* udis, int n) const {
    std::vector<int> out;
    for (int i = 0; udis && i < n; ++i) out.push_back(udis[i].udf);
    return out;
  }
  // A swim-lane page whose time ruler follows rulerUdf and whose lanes come
  // from laneUdf.
  sPage* SwimLanePage(int rulerUdf, int laneUdf) {
    const int top = Rec(m, "Lanes");
    const int d = NewDiagram(m, top, 0, kDiagDecomposition, 0, kMethSwimLane);
    sPage* p = m->dgrs[d].page;
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->ruler = new CPageRuler(m, p, rulerUdf);
    p->lanes_by_udf = 1;
    p->lane_udf = laneUdf;
    return p;
  }
  std::string Name(int udf) const { return m->udfs[udf].name ? m->udfs[udf].name : ""; }
  bool Changed() const { return (m->mflags & kModelChanged) != 0; }

  sModel* m = nullptr;
};

}  // namespace pm::test
