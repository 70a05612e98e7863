/*
 * Exercises the adding, replacing, deleting, purging and packing of definitions and of the
 * instances that refer to them by index. The fixture builds a small model, Define fills its
 * definition table, and Text, Int, One and Many make the instances that add_audf and add_iudf put
 * on activities and icoms. An instance holds only the index of its definition, so most checks
 * follow how those indexes, and the ones kept by a page, move when a definition goes. Some checks
 * rest on LeakSanitizer rather than on an EXPECT line.
 */
#include "procdata/core/udp.h"

#include <cstring>

#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {
namespace {

class UdpTest : public LifecycleTest {
 protected:
  // The tests address activities 0 to 2 and icom 0 by index, so these have to exist before a test
  // body runs.
  UdpTest() : m(NewModel()) {
    for (int i = 0; i < 3; ++i) new_activ(m);
    new_icom(m);
  }

  // Definitions 0..n-1 of the given types (list types get `values` values).
  void Define(std::initializer_list<BYTE> types, int values = 6, BYTE fmt = 0) {
    // Meant to be called once per test on the fresh model: name, catbits and list are overwritten
    // without releasing what an earlier call put there. Slots and count are both set to n, so the
    // table has no spare slot at the end.
    const int n = static_cast<int>(types.size());
    m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, m->udfslots, n, sizeof(sUdf)));
    m->udfslots = m->nudfs = n;
    int i = 0;
    for (BYTE t : types) {
      sUdf& u = m->udfs[i];
      u.type = t;
      u.fmt = fmt;
      u.name = pm::procdata::DupText(("udp" + std::to_string(i)).c_str());
      u.catbits = new RWBitVec(32);
      if (pm::procdata::IsListType(t)) {
        u.list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
        u.list->nstr = values;
        u.list->ids = static_cast<PtUCObjectId**>(farzcalloc(values, sizeof(PtUCObjectId*)));
        for (int v = 0; v < values; ++v) u.list->ids[v] = new PtUCObjectId();
        // The values array has no fixed element type: text lists hold char pointers, the other
        // list types hold LONGs. The numbers start at 100 so that a value (102) can't be mistaken
        // for its position (2).
        if (t == XVUdpDataType::kTextList) {
          char** texts = static_cast<char**>(farzcalloc(values, sizeof(char*)));
          for (int v = 0; v < values; ++v) texts[v] = pm::procdata::DupText("v");
          u.list->vals = texts;
        } else {
          LONG* ints = static_cast<LONG*>(farzcalloc(values, sizeof(LONG)));
          for (int v = 0; v < values; ++v) ints[v] = 100 + v;
          u.list->vals = ints;
        }
      }
      ++i;
    }
  }

  sIudf Text(int udf, const char* text) {
    // Zeroing the whole instance leaves qnid and qnid2 null, so an instance has ids only where a
    // test sets them. The text is a heap copy that no test frees; it goes over to the model with
    // the add.
    sIudf u{};
    u.udf = udf;
    u.val.text = pm::procdata::DupText(text);
    return u;
  }
  sIudf Int(int udf, LONG v) {
    sIudf u{};
    u.udf = udf;
    u.val.ival = v;
    return u;
  }
  sIudf One(int udf, short v) {
    sIudf u{};
    u.udf = udf;
    // A selection of one value is stored in the word itself with count 1; Many stores an array
    // instead. The code under test tells the two forms apart by count, so Many is called with two
    // or more values.
    u.val.sel.one = v;
    u.val.sel.count = 1;
    return u;
  }
  sIudf Many(int udf, std::initializer_list<WORD> vs) {
    sIudf u{};
    u.udf = udf;
    u.val.sel.count = static_cast<short>(vs.size());
    u.val.sel.many = static_cast<WORD*>(farzcalloc(static_cast<DWORD>(vs.size()), sizeof(WORD)));
    int k = 0;
    for (WORD v : vs) u.val.sel.many[k++] = v;
    return u;
  }
  // Reads the array in storage order, so a comparison with its result checks the sorting as well
  // as the contents.
  std::vector<int> Udfs(int act) const {
    std::vector<int> r;
    for (int i = 0; i < m->acts[act].nudis; ++i) r.push_back(m->acts[act].udis[i].udf);
    return r;
  }

  sModel* m;
};

TEST_F(UdpTest, InstancesStaySortedAndOnePerDefinition) {
  Define({3, 1, 3, 3, 3, 3});
  sIudf a = Text(1, "first"), b = Int(5, 9), c = Int(3, 1), d = Int(3, 2);
  add_audf(m, 0, &a, 0);
  add_audf(m, 0, &b, 0);
  add_audf(m, 0, &c, 0);
  EXPECT_EQ(Udfs(0), (std::vector<int>{1, 3, 5}));
  // Definition 3 already has an instance, so this add replaces the value 1 by 2 in place and the
  // array keeps its three entries.
  add_audf(m, 0, &d, 0);
  EXPECT_EQ(Udfs(0), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(m->acts[0].udis[1].val.ival, 2);
  sIudf again = Text(1, "second");
  add_audf(m, 0, &again, 0);  // the first text is released (LeakSanitizer)
  EXPECT_STREQ(m->acts[0].udis[0].val.text, "second");
}

TEST_F(UdpTest, ModeTwoCopiesIdsAndModeOneDropsThem) {
  Define({3, 3});
  // The id lives on the stack. Mode 2 has to store a copy, as the model must neither keep nor
  // delete this address.
  PtUCObjectId given;
  sIudf a = Int(0, 1);
  a.qnid = &given;
  add_audf(m, 0, &a, 2);
  ASSERT_NE(m->acts[0].udis[0].qnid, nullptr);
  EXPECT_NE(m->acts[0].udis[0].qnid, &given);
  // The instance passed still points to the id; mode 1 stores it without one and so clears the
  // copy made by the add before.
  add_audf(m, 0, &a, 1);
  EXPECT_EQ(m->acts[0].udis[0].qnid, nullptr);
}

TEST_F(UdpTest, ReplacingAnInstanceReleasesTheIdsItDoesNotKeep) {
  Define({3});
  sIudf first = Int(0, 1);
  first.qnid = new PtUCObjectId();
  first.qnid2 = new PtUCObjectId();
  add_audf(m, 0, &first, 0);
  sIudf second = Int(0, 2);
  // Both instances share this pointer, so the replacement must not delete it along with the old
  // qnid2: the model would be left with a dangling id.
  second.qnid = first.qnid;  // handed in again: kept
  second.qnid2 = new PtUCObjectId();
  add_audf(m, 0, &second, 0);  // the first qnid2 is deleted (LeakSanitizer)
  ASSERT_EQ(m->acts[0].nudis, 1);
  EXPECT_EQ(m->acts[0].udis[0].qnid, first.qnid);
  EXPECT_EQ(m->acts[0].udis[0].qnid2, second.qnid2);
  EXPECT_EQ(m->acts[0].udis[0].val.ival, 2);
}

// Mode 1 deletes without asking and closes the gap at once. Definition 3 becomes 2, and its
// instances on both activities and on the icom have to change from 3 to 2 with it, while those of
// the deleted definition disappear.
TEST_F(UdpTest, DeletingDefinitionTwoOfFourRenumbersOnEveryObject) {
  Define({3, 3, 1, 3});
  for (int act : {0, 1}) {
    for (int u = 0; u < 4; ++u) {
      sIudf i = u == 2 ? Text(u, "released with its definition") : Int(u, u);
      add_audf(m, act, &i, 0);
    }
  }
  sIudf i3 = Int(3, 3);
  add_iudf(m, 0, &i3, 0);
  EXPECT_EQ(del_udf2(m, 1, 2), 1);
  EXPECT_EQ(m->nudfs, 3);
  for (int act : {0, 1}) EXPECT_EQ(Udfs(act), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(m->acts[0].udis[2].val.ival, 3) << "the value follows its definition";
  EXPECT_EQ(m->icoms[0].udis[0].udf, 2);
  EXPECT_STREQ(m->udfs[2].name, "udp3");
  EXPECT_EQ(m->udfs[3].type, 0);
}

TEST_F(UdpTest, ModeTwoLeavesAHoleThatPackingCloses) {
  Define({3, 3, 3, 3});
  for (int u = 0; u < 4; ++u) {
    sIudf i = Int(u, 10 * u);
    add_audf(m, 0, &i, 0);
  }
  EXPECT_EQ(del_udf2(m, 2, 1), 1);
  // After mode 2 nudfs is a count and not a loop limit: three definitions remain, but the last one
  // still sits in slot 3. Instances keep their old indexes 0, 2 and 3 until pack_udfs moves
  // definitions and instances together.
  EXPECT_EQ(m->nudfs, 3);
  EXPECT_EQ(m->udfs[1].type, 0);
  EXPECT_EQ(Udfs(0), (std::vector<int>{0, 2, 3}));
  pack_udfs(m);
  EXPECT_EQ(m->nudfs, 3);
  EXPECT_EQ(Udfs(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(m->acts[0].udis[2].val.ival, 30);
  EXPECT_STREQ(m->udfs[2].name, "udp3");
}

TEST_F(UdpTest, AskedDeleteDeclinedKeepsTheDefinition) {
  Define({3});
  sIudf used = Int(0, 7);  // only a definition in use is asked about
  add_audf(m, 0, &used, 0);
  boxes_->Answer(IDNO);
  EXPECT_EQ(del_udf2(m, 0, 0), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(
      Boxes()[0].text.find("DELETE UDP\n\nudp0\n\nand all of its instances from modelModel 1"),
      std::string::npos);
  EXPECT_EQ(m->nudfs, 1);
  EXPECT_EQ(del_udf2(m, 1, 5), 0) << "an index past the table";
}

TEST_F(UdpTest, PurgeDropsRepeatsAndBadInstances) {
  // Three definitions exist, so the instance of definition 7 has nothing to refer to. With the
  // empty selection of definition 1 it is dropped, and activity 0 keeps one instance, reduced from
  // 4, 4, 7 to 4, 7.
  Define({9, 9, 3}, 8);
  m->udfs[0].fmt = 0x80;  // multiple selection
  sIudf repeated = Many(0, {4, 4, 7});
  sIudf empty = One(1, 0);
  empty.val.sel.count = 0;
  sIudf beyond = Int(7, 1);
  add_audf(m, 0, &repeated, 0);
  add_audf(m, 0, &empty, 0);
  add_audf(m, 0, &beyond, 0);
  sIudf twice = Many(0, {5, 5});
  add_audf(m, 1, &twice, 0);
  PurgeBadIudfs(m);
  ASSERT_EQ(Udfs(0), (std::vector<int>{0}));
  const sIudf& kept = m->acts[0].udis[0];
  ASSERT_EQ(kept.val.sel.count, 2);
  EXPECT_EQ(kept.val.sel.many[0], 4);
  EXPECT_EQ(kept.val.sel.many[1], 7);
  ASSERT_EQ(m->acts[1].nudis, 1);
  EXPECT_EQ(m->acts[1].udis[0].val.sel.count, 1);
  EXPECT_EQ(m->acts[1].udis[0].val.sel.one, 5) << "a single value left sits in the single word";
  EXPECT_EQ(m->nudfs, 3);
}

TEST_F(UdpTest, PurgeDeletesUnknownTypesOfItsOwnModel) {
  Define({3, 20});
  sModel* other = m;
  // The purge has to work on the model it is given; if it went by the current model, the
  // definition of type 20 would stay in the table of `other`.
  NewModel();  // the current model is another one now
  PurgeBadIudfs(other);
  EXPECT_EQ(other->nudfs, 1);
  EXPECT_EQ(other->udfs[1].type, 0);
}

TEST_F(UdpTest, RemovingAListValueRenumbersAndNarrowsInstances) {
  Define({9}, 6);
  sIudf sel3 = One(0, 3), sel2 = One(0, 2), pair = Many(0, {2, 5});
  add_audf(m, 0, &sel3, 0);
  add_audf(m, 1, &sel2, 0);
  add_audf(m, 2, &pair, 0);
  // Removing a value takes two calls: this one shortens the list of the definition, the next
  // adjusts the instances. Position 2 (value 102) goes, so selection 3 becomes 2, selection 2
  // loses its instance, and the pair 2, 5 shrinks to the single value 4.
  DelUdpValueFromDef(m, 0, 2);
  DelUdpValue(m, 0, 2);
  EXPECT_EQ(m->udfs[0].list->nstr, 5);
  EXPECT_EQ(static_cast<LONG*>(m->udfs[0].list->vals)[2], 103);
  EXPECT_EQ(m->acts[0].udis[0].val.sel.one, 2);
  EXPECT_EQ(m->acts[1].nudis, 0);
  EXPECT_EQ(m->acts[1].udis, nullptr);
  ASSERT_EQ(m->acts[2].nudis, 1);
  EXPECT_EQ(m->acts[2].udis[0].val.sel.count, 1);
  EXPECT_EQ(m->acts[2].udis[0].val.sel.one, 4);
  // The position asked for is the one after renumbering: activity 2 now selects 4.
  EXPECT_EQ(udf_lst_mbr_used(m, 0, 4), 1);
  EXPECT_EQ(udf_lst_mbr_used(m, 0, 0), 0);
}

TEST_F(UdpTest, ValueUseAnswersByObjectKind) {
  Define({3, 9}, 4);
  sIudf on_icom = One(1, 2);
  add_iudf(m, 0, &on_icom, 0);
  EXPECT_EQ(udf_lst_mbr_used(m, 0, 0), 0) << "not a list type";
  // The answer names the kind of object that uses the value: 2 for an icom, 1 for an activity as
  // in the test before, 0 for no use.
  EXPECT_EQ(udf_lst_mbr_used(m, 1, 2), 2);
  EXPECT_EQ(udf_lst_mbr_used(m, 1, 1), 0);
}

TEST_F(UdpTest, ListWithoutValuesIsReported) {
  Define({3, 8}, 0);
  boxes_->Answer(IDOK);
  EXPECT_EQ(chk_udfs_for_null_lists(m), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  // rfind with start 0 can match only at the beginning, so this is a test for the prefix.
  // Definition 0 is no list and must not be named.
  EXPECT_EQ(Boxes()[0].text.rfind("The list UDP: udp1\n", 0), 0u);
}

TEST_F(UdpTest, DeletingInstancesWithAndWithoutCompaction) {
  Define({1, 1, 1});
  for (int u = 0; u < 3; ++u) {
    sIudf i = Text(u, "t");
    add_audf(m, 0, &i, 0);
  }
  sActiv& a = m->acts[0];
  // With 0 as last argument the entry is only marked with udf -1 and the count stays 3, so
  // positions remain valid until pack_iudfs removes the marked entries.
  a.udis = new_del_iudf(m, a.udis, &a.nudis, 1, 0);
  EXPECT_EQ(a.nudis, 3);
  EXPECT_EQ(a.udis[1].udf, -1);
  pack_iudfs(&a.udis, &a.nudis);
  EXPECT_EQ(Udfs(0), (std::vector<int>{0, 2}));
  // The fourth argument is a position, not a definition index: both calls pass 0, and the second
  // removes the instance of definition 2, which has moved to the front. The result has to be
  // assigned back because the array becomes null with its last entry.
  a.udis = new_del_iudf(m, a.udis, &a.nudis, 0, 1);
  a.udis = new_del_iudf(m, a.udis, &a.nudis, 0, 1);
  EXPECT_EQ(a.udis, nullptr);
  EXPECT_EQ(a.nudis, 0);
}

TEST_F(UdpTest, DeletingACategoryClearsItsBitEverywhere) {
  Define({3});
  m->udfs[0].catbits->setBit(5);
  m->catsets[2]->setBit(5);
  m->udpcat_names[5] = pm::procdata::DupText("Cost");
  m->udpcat_ids[5] = new PtUCObjectId();
  EXPECT_EQ(DeleteUDPCategory(m, 5), 1);
  EXPECT_FALSE(m->udfs[0].catbits->testBit(5));
  EXPECT_FALSE(m->catsets[2]->testBit(5));
  EXPECT_EQ(m->udpcat_names[5], nullptr);
  // A negative index is refused with 0, while 40, beyond the 32 bits Define gives each catbits, is
  // still answered with 1.
  EXPECT_EQ(DeleteUDPCategory(m, -1), 0);
  EXPECT_EQ(DeleteUDPCategory(m, 40), 1);
}

TEST_F(UdpTest, RulerAndLaneIndexesFollowADeletedDefinition) {
  Define({9, 9, 9});
  sPage* p = m->dgrs[0].page;
  p->ruler = new CPageRuler(m, p, 2);
  p->lanes_by_udf = 1;
  p->lane_udf = 2;
  // Deleting definition 0 moves the one in use from 2 to 1. The second delete then hits that very
  // definition, so the ruler and the lanes have to let go of it (-1) instead of pointing at a
  // neighbour.
  del_udf2(m, 1, 0);
  EXPECT_EQ(p->ruler->GetUdpId(), 1);
  EXPECT_EQ(p->lane_udf, 1);
  del_udf2(m, 1, 1);
  EXPECT_EQ(p->ruler->GetUdpId(), -1);
  EXPECT_EQ(p->lanes_by_udf, 0);
  EXPECT_EQ(p->lane_udf, -1);
}

}  // namespace
}  // namespace pm::test
