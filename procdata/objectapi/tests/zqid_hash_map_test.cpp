// The duplicate-id check over a whole model and the id map it fills.
#include "procdata/objectapi/zqid_hash_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {
namespace {

PtUCObjectId Value(DWORD number, BYTE first = 1) {
  BYTE guid[16] = {};
  guid[0] = first;
  return PtUCObjectId(guid, number);
}

class ZQIDHashMapTest : public LifecycleTest {};

TEST_F(ZQIDHashMapTest, EnteringAndAskingFollowTheIdsValue) {
  sModel* m = NewModel();
  ZQIDHashMap map(m);
  const PtUCObjectId a = Value(2);
  const PtUCObjectId b = Value(3);  // differs only in the number
  const PtUCObjectId zero;
  EXPECT_EQ(map.CheckMapForDupIDs(&a), 0);
  EXPECT_EQ(map.CheckMapForDupIDs(&a), 1);
  EXPECT_EQ(map.CheckMapForID(&a), 1);
  EXPECT_EQ(map.CheckMapForID(&b), 0);
  EXPECT_EQ(map.CheckMapForDupIDs(&b), 0);
  for (const PtUCObjectId* none : {static_cast<const PtUCObjectId*>(nullptr), &zero}) {
    EXPECT_EQ(map.CheckMapForDupIDs(none), 0);
    EXPECT_EQ(map.CheckMapForDupIDs(none), 0);
    EXPECT_EQ(map.CheckMapForID(none), 0);
  }
  map.ResetMap();
  EXPECT_EQ(map.CheckMapForID(&a), 0);
}

// Places one id in a model; each case puts the same value in two places.
using Place = std::function<void(sModel*, const PtUCObjectId&)>;

TEST_F(ZQIDHashMapTest, AnIdCarriedTwiceAnywhereIsFound) {
  const std::vector<std::pair<const char*, Place>> places = {
      {"model", [](sModel* m, const PtUCObjectId& id) { m->qnid3 = new PtUCObjectId(id); }},
      {"activity",
       [](sModel* m, const PtUCObjectId& id) { m->act_ids[new_activ(m)] = new PtUCObjectId(id); }},
      {"cost",
       [](sModel* m, const PtUCObjectId& id) {
         const int a = new_activ(m);
         const int at = set_actcost(m, a, 0, 1.0);
         ASSERT_GE(at, 0);
         m->acts[a].costs[at].qnid = new PtUCObjectId(id);
       }},
      {"arrow",
       [](sModel* m, const PtUCObjectId& id) { m->icom_ids[new_icom(m)] = new PtUCObjectId(id); }},
      {"box",
       [](sModel* m, const PtUCObjectId& id) {
         sDab& box = m->dgrs[0].page->dabs[0];
         box.inuse = 1;
         box.qnid = new PtUCObjectId(id);
       }},
      {"palette colour",
       [](sModel* m, const PtUCObjectId& id) { m->pal->ids[1] = new PtUCObjectId(id); }},
      {"role",
       [](sModel* m, const PtUCObjectId& id) {
         if (!m->role_dict) m->role_dict = new CRDRoleDictionary();
         long r = -1;
         m->role_dict->GetRoleList()->AddItem(CRDRoleContext("Clerk", ""), r);
         m->role_dict->GetRoleList()->GetItemAt(r)->SetName("Clerk");
         m->role_dict->GetRoleList()->GetItemAt(r)->SetQuillonId(&id);
       }},
  };
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t k = i + 1; k < places.size(); ++k) {
      SCOPED_TRACE(std::string(places[i].first) + " and " + places[k].first);
      sModel* m = NewModel();
      const PtUCObjectId id = Value(9, 7);
      places[i].second(m, id);
      {
        ZQIDHashMap map(m);
        EXPECT_EQ(map.VerifyNoDup_qnids(), 0);
        EXPECT_EQ(map.CheckMapForID(&id), 1) << "the map holds every id of the model";
      }
      places[k].second(m, id);
      ZQIDHashMap map(m);
      EXPECT_EQ(map.VerifyNoDup_qnids(), 1);
      del_all_qnids(m);
      EXPECT_EQ(map.VerifyNoDup_qnids(), 0);
      EXPECT_EQ(map.GetCount(), 0u);
      gp_modelhead = free_model(m);
      gp_cm = nullptr;
    }
  }
}

// Ids that differ in one byte of any field, far more of them than the map
// was sized for: each is entered once, found, and none is taken for another;
// the list check answers as the single one does for each.
TEST_F(ZQIDHashMapTest, ManyNearlyEqualIdsStayApartPastTheSizedRoom) {
  sModel* m = NewModel();
  ZQIDHashMap map(m);
  std::vector<PtUCObjectId> entered;
  for (int field = 0; field < 17; ++field) {
    for (int v = 1; v < 256; v += 2) {
      BYTE guid[16] = {};
      DWORD number = 0;
      if (field < 16)
        guid[field] = static_cast<BYTE>(v);
      else
        number = static_cast<DWORD>(v) << 24;
      entered.emplace_back(guid, number);
    }
  }
  for (std::size_t i = 0; i < 20000; ++i) {
    BYTE guid[16] = {};
    guid[15] = 0xEE;
    entered.emplace_back(guid, static_cast<DWORD>(i));
  }
  for (const PtUCObjectId& id : entered) ASSERT_EQ(map.CheckMapForDupIDs(&id), 0);
  EXPECT_EQ(map.GetCount(), entered.size());
  for (const PtUCObjectId& id : entered) {
    EXPECT_EQ(map.CheckMapForID(&id), 1);
    EXPECT_EQ(map.CheckMapForDupIDs(&id), 1);
  }
  EXPECT_EQ(map.GetCount(), entered.size());
  EXPECT_TRUE(map.HoldsEvery(entered));
  EXPECT_TRUE(map.HoldsEvery({}));
  // Never entered: even bytes, and a number alone changed.
  std::vector<PtUCObjectId> others;
  for (int field = 0; field < 16; ++field) {
    BYTE guid[16] = {};
    guid[field] = 2;
    others.emplace_back(guid, 0);
  }
  BYTE last[16] = {};
  last[15] = 0xEE;
  others.emplace_back(last, 20000);
  for (const PtUCObjectId& id : others) {
    EXPECT_EQ(map.CheckMapForID(&id), 0);
    std::vector<PtUCObjectId> mixed = entered;
    mixed.insert(mixed.begin() + static_cast<long>(mixed.size() / 2), id);
    EXPECT_FALSE(map.HoldsEvery(mixed));
  }
  // The all-zero id is never held, so a list with it is not held either.
  std::vector<PtUCObjectId> withZero = {entered.front(), PtUCObjectId()};
  EXPECT_FALSE(map.HoldsEvery(withZero));
  map.ResetMap();
  EXPECT_EQ(map.GetCount(), 0u);
  EXPECT_EQ(map.CheckMapForID(&entered.front()), 0);
  gp_modelhead = free_model(m);
  gp_cm = nullptr;
}

}  // namespace
}  // namespace pm::test
