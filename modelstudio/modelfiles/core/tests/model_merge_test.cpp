// The merge engine on pairs of small models built by the library's own
// functions: after every merge no repository id occurs twice in the target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "load_fixture.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "platform/core/services.h"
#include "procdata/core/fonts.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/objectapi/zqid_hash_map.h"

namespace pm::test {
namespace {

using pm::modelfiles::merge_model;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// Makes a repository id that can be told apart by n: the low byte of n goes into the GUID and n is
// also the number GetNumber returns. Two calls with the same n give equal ids in separate objects,
// which is how the tests plant duplicates. Keep n below 256, since 7 and 263 would share one GUID.
// The caller owns the result.
PtUCObjectId* Id(DWORD n) {
  BYTE guid[16] = {};
  guid[0] = static_cast<BYTE>(n);
  // A fixed non-zero last byte keeps the GUID from being all zeros, even for n = 0.
  guid[15] = 0x5A;
  return new PtUCObjectId(guid, n);
}

// Fixture for the merge tests. The static helpers build records directly in a model's slot tables
// and return slot indexes, and the name lists read the target back after a merge. Tests that loop
// over cases free the models at the end of each pass, so the next case starts with new ones.
class MergeTest : public LoadTest {
 protected:
  MergeTest() {
    pm::exchange::InstallCosting();
    pm::modelfiles::InstallModelMerge();
    // Both flags are process-wide, so they are cleared here and again in the destructor. A value
    // left over from one test would otherwise reach the next.
    g_ovwflg = 0;
    g_mrgdicts = 0;
  }
  ~MergeTest() override {
    // The hosts are global pointers too. Setting them to null keeps a later test from calling into
    // a host that a finished test had set.
    pm::modelfiles::SetMergeStageHost(nullptr);
    pm::shell::SetDictionaryMergeHost(nullptr);
    pm::proppages::SetCostHost(nullptr);
    g_ovwflg = 0;
    g_mrgdicts = 0;
  }

  // An activity record; shown: a box of it on the model's context diagram.
  static int Activity(sModel* m, const char* name, bool shown, BYTE kind = 0, BYTE boxtype = 0) {
    // A slot index is kept rather than a pointer, and the record is reached through m->acts on
    // each use.
    const int a = new_activ(m);
    m->acts[a].name = pm::procdata::DupText(name);
    m->acts[a].kind = kind;
    m->acts[a].boxtype = boxtype;
    // Kind 4 is what the data store and external tests pass. Such records get number 1 here, while
    // other kinds keep what new_activ gave them.
    if (kind == 4) m->acts[a].num = 1;
    if (shown) Show(m, a);
    return a;
  }
  // Appends one box for activity a to the page of the context diagram. A merge treats a target
  // activity with such a box differently from one without: the first makes the incoming one arrive
  // renamed, the second is replaced.
  static void Show(sModel* m, int a) {
    sPage* p = m->dgrs[get_context_dgrid(m)].page;
    const int n = p->dabslots;
    // The table grows by exactly one slot, from n to n + 1, and the returned pointer has to be
    // stored because the block may have moved.
    p->dabs = static_cast<sDab*>(
        farzrecalloc(p->dabs, static_cast<DWORD>(n), static_cast<DWORD>(n + 1), sizeof(sDab)));
    std::memset(static_cast<void*>(&p->dabs[n]), 0, sizeof(sDab));
    p->dabs[n].inuse = 1;
    p->dabs[n].actid = a;
    // The memset left 0 here, which would be a valid bitmap index, so "no bitmap" has to be
    // written as -1.
    p->dabs[n].bmp = -1;
    // Both counters become n + 1, which holds as long as the slots before the new one are in use,
    // as they are when boxes are only ever appended.
    p->dabslots = n + 1;
    p->ndabs = n + 1;
  }
  static int Arrow(sModel* m, const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = pm::procdata::DupText(name);
    return i;
  }
  // Collects the names of activities in use, in slot order. Duplicates are kept so that Count can
  // tell one "Cut" from two, and free or nameless slots are skipped because a null name can't
  // become a std::string.
  static std::vector<std::string> ActivityNames(const sModel* m) {
    std::vector<std::string> out;
    for (int i = 0; i < m->actslots; ++i)
      if (m->acts[i].inuse && m->acts[i].name) out.emplace_back(m->acts[i].name);
    return out;
  }
  static std::vector<std::string> ArrowNames(const sModel* m) {
    std::vector<std::string> out;
    for (int i = 0; i < m->icomslots; ++i)
      if (m->icoms[i].inuse && m->icoms[i].name) out.emplace_back(m->icoms[i].name);
    return out;
  }
  // Compares whole names with case respected, so "~Order" doesn't count as "Order".
  static int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& s : names) n += s == name ? 1 : 0;
    return n;
  }
  // The merge of Merge Model Dictionaries with its options.
  void MergeDictionaries(sModel* t, sModel* s, pm::shell::DictionaryMergeOptions o = {}) {
    // ASSERT_TRUE returns from this helper only, which is why it is void. After a failed merge the
    // id check is skipped, but the calling test runs on.
    ASSERT_TRUE(pm::shell::MergeModelDictionaries(t, s, o));
    ExpectUniqueIds(t);
  }
  // Builds a fresh map from the model as it stands now, so it has to be called after the merge.
  // Ids are compared across record types: an arrow and an activity with the same id count as a
  // duplicate.
  static void ExpectUniqueIds(sModel* m) {
    ZQIDHashMap ids(m);
    EXPECT_EQ(ids.VerifyNoDup_qnids(), 0) << "an id occurs twice in the target";
  }
  // The texts of the message boxes raised so far, in order. An empty list means the merge asked
  // and reported nothing.
  static std::vector<std::string> Texts(const ScriptedMessageBox& box) {
    std::vector<std::string> out;
    for (const auto& c : box.Calls()) out.push_back(c.text);
    return out;
  }
};

TEST_F(MergeTest, ACopiedArrowNeverTakesAnIdTheTargetCarries) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  const int used = Activity(t, "Weld", true);
  // The clash is between an activity and an arrow on purpose: looking only at the target's arrows
  // would not find that id 7 is taken.
  t->act_ids[used] = Id(7);
  const int order = Arrow(s, "Order");
  s->icom_ids[order] = Id(7);  // the id the target's activity carries
  const int bill = Arrow(s, "Bill");
  // Id 8 is free in the target, so Bill is the counterpart to Order and shows that ids do travel
  // when nothing stands in the way.
  s->icom_ids[bill] = Id(8);
  MergeDictionaries(t, s);
  for (int i = 0; i < t->icomslots; ++i) {
    if (!t->icoms[i].inuse) continue;
    SCOPED_TRACE(t->icoms[i].name);
    if (std::string(t->icoms[i].name) == "Order") {
      // The arrow itself arrives and only its id is left behind. Taking 7 along would also fail
      // the check in MergeDictionaries.
      EXPECT_EQ(t->icom_ids[i], nullptr);
    }
    if (std::string(t->icoms[i].name) == "Bill") {
      ASSERT_NE(t->icom_ids[i], nullptr);
      EXPECT_EQ(t->icom_ids[i]->GetNumber(), 8u);
      // Equal number but a different object: if both models held one pointer, freeing one model
      // would leave the other with a dangling id.
      EXPECT_NE(t->icom_ids[i], s->icom_ids[bill]) << "the target owns a copy";
    }
  }
  EXPECT_TRUE(Texts(*box).empty());
}

TEST_F(MergeTest, DuplicateIdsAreDeletedOnTheSideThatHasThem) {
  struct Case {
    const char* name;
    bool sourceDup;
    const char* text;
  };
  for (const Case& c :
       {Case{"source", true,
             "The source model contained duplicate Quillon IDs,\nso all its Quillon IDs are being "
             "deleted."},
        Case{"target", false,
             "The destination model contained duplicate Quillon IDs,\nso all its Quillon IDs are "
             "being deleted."}}) {
    SCOPED_TRACE(c.name);
    ScopedService<ScriptedMessageBox> box;
    sModel* t = Model("Target");
    sModel* s = Model("Source");
    // The same pair of arrows goes into either model, so the two cases differ only in the side
    // that has the duplicates.
    sModel* dup = c.sourceDup ? s : t;
    const int a = Arrow(dup, "One");
    const int b = Arrow(dup, "Two");
    // Two separate objects with equal content, so the duplicate has to be found by value and not
    // by pointer.
    dup->icom_ids[a] = Id(3);
    dup->icom_ids[b] = Id(3);
    // The answer has to be queued before the merge, because the message box is raised and answered
    // inside it.
    box->Answer(IDOK);
    const int order = Arrow(s, "Order");
    // Order gets an id that is unique in both cases. Its fate after the merge therefore depends
    // only on whether the source's ids were deleted.
    if (!s->icom_ids[order]) s->icom_ids[order] = Id(9);
    MergeDictionaries(t, s);
    // Exactly one message is expected, for the side with the duplicates. The assertion also guards
    // the index 0 used below.
    ASSERT_EQ(Texts(*box).size(), 1u);
    EXPECT_EQ(Texts(*box)[0], c.text);
    EXPECT_EQ(box->Calls()[0].type & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(box->Errors().empty());
    for (int i = 0; i < t->icomslots; ++i) {
      if (!t->icoms[i].inuse) continue;
      const std::string name = t->icoms[i].name;
      if (name == "One" || name == "Two") {
        EXPECT_EQ(t->icom_ids[i], nullptr) << name;
      }
      // A source with duplicates lost all its ids, Order's too; a target
      // that lost its own takes Order's id, the map filled again.
      if (name == "Order") {
        // With duplicates in the source, Order arrives without an id. With duplicates in the
        // target, the source is untouched and Order brings its id 9.
        EXPECT_EQ(t->icom_ids[i] != nullptr, !c.sourceDup);
      }
    }
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

TEST_F(MergeTest, ArrowsMergeByNameOrArriveRenamed) {
  for (const bool rename : {false, true}) {
    SCOPED_TRACE(rename ? "rename on" : "rename off");
    ScopedService<ScriptedMessageBox> box;
    sModel* t = Model("Target");
    sModel* s = Model("Source");
    Arrow(t, "Order");
    Arrow(s, "Order");
    pm::shell::DictionaryMergeOptions o;
    // With the option off, the two arrows become one "Order". With it on, the target's stays and
    // the source's arrives as "~Order", so "Order" is found once in both runs.
    o.renameArrows = rename;
    MergeDictionaries(t, s, o);
    const auto names = ArrowNames(t);
    EXPECT_EQ(Count(names, "Order"), 1);
    EXPECT_EQ(Count(names, "~Order"), rename ? 1 : 0);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// Pastes single activities with merge_model instead of merging dictionaries. What happens on a
// name clash depends on the target's activity: shown on a diagram, it is kept and the newcomer
// gets a tilde; not shown, it gives way to the newcomer.
TEST_F(MergeTest, PastingAShownActivityGivesTildeNamesAndAnUnshownOneIsReplaced) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  Activity(t, "Assemble", true);
  const int hidden = Activity(t, "Paint", false);
  t->acts[hidden].defn = pm::procdata::DupText("old");
  const int assemble = Activity(s, "Assemble", true);
  const int paint = Activity(s, "Paint", true);
  s->acts[paint].defn = pm::procdata::DupText("new");
  EXPECT_EQ(merge_model(t, s, assemble, 1, nullptr), -1) << "no diagram copy yet";
  // The second paste finds both "Assemble" and "~Assemble" taken, so another tilde is put in front
  // until the name is free: "~~Assemble".
  EXPECT_EQ(merge_model(t, s, assemble, 1, nullptr), -1);
  EXPECT_EQ(merge_model(t, s, paint, 1, nullptr), -1);
  ExpectUniqueIds(t);
  const auto names = ActivityNames(t);
  EXPECT_EQ(Count(names, "Assemble"), 1);
  EXPECT_EQ(Count(names, "~Assemble"), 1);
  EXPECT_EQ(Count(names, "~~Assemble"), 1);
  // One "Paint" and no "~Paint" shows that the hidden record was used up and not renamed around.
  // The definition checked below tells which of the two texts survived.
  EXPECT_EQ(Count(names, "Paint"), 1);
  EXPECT_EQ(Count(names, "~Paint"), 0);
  for (int i = 0; i < t->actslots; ++i)
    if (t->acts[i].inuse && t->acts[i].name && std::string(t->acts[i].name) == "Paint") {
      EXPECT_STREQ(t->acts[i].defn, "new") << "the unshown record was replaced";
    }
}

TEST_F(MergeTest, DataStoresArriveRenamedAndExternalsMergeUnlessTheirOptionIsOn) {
  for (const bool externals : {false, true}) {
    SCOPED_TRACE(externals ? "rename externals" : "merge externals");
    ScopedService<ScriptedMessageBox> box;
    sModel* t = Model("Target");
    sModel* s = Model("Source");
    // Kind 4 covers both sorts of record and the box type separates them: 4 falls under the data
    // store option, 5 under the one for externals.
    Activity(t, "Stock", true, 4, 4);
    Activity(t, "Customer", true, 4, 5);
    Activity(s, "Stock", true, 4, 4);
    Activity(s, "Customer", true, 4, 5);
    pm::shell::DictionaryMergeOptions o;
    // This stays on in both runs while the externals option changes, which shows that the two
    // options act independently.
    o.renameDataStores = true;
    o.renameExternals = externals;
    MergeDictionaries(t, s, o);
    const auto names = ActivityNames(t);
    EXPECT_EQ(Count(names, "~Stock"), 1);
    EXPECT_EQ(Count(names, "~Customer"), externals ? 1 : 0);
    // The target's own Customer remains once either way: it is merged with the incoming one, or
    // stands beside "~Customer".
    EXPECT_EQ(Count(names, "Customer"), 1);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// Both models have a shown activity "Cut", which a dictionary merge reuses by name. The cases
// cover a kept text, an empty text that is filled even without overwrite, and replaced texts.
TEST_F(MergeTest, OverwriteDecidesWhetherAReusedActivityTakesTheSourceTexts) {
  struct Case {
    bool overwrite;
    const char* targetDefn;
    const char* expected;
    const char* expectedAuthor;
  };
  for (const Case& c : {Case{false, "mine", "mine", "me"}, Case{false, nullptr, "theirs", "me"},
                        Case{true, "mine", "theirs", "them"}}) {
    SCOPED_TRACE(std::string(c.overwrite ? "overwrite " : "keep ") +
                 (c.targetDefn ? c.targetDefn : "none"));
    ScopedService<ScriptedMessageBox> box;
    sModel* t = Model("Target");
    sModel* s = Model("Source");
    const int ta = Activity(t, "Cut", true);
    // The second case passes null here for a target without a definition. Its author is still
    // "me", so the same merge has to fill one field and leave the other alone.
    t->acts[ta].defn = pm::procdata::DupText(c.targetDefn);
    t->acts[ta].author = pm::procdata::DupText("me");
    const int sa = Activity(s, "Cut", true);
    s->acts[sa].defn = pm::procdata::DupText("theirs");
    s->acts[sa].author = pm::procdata::DupText("them");
    pm::shell::DictionaryMergeOptions o;
    o.overwrite = c.overwrite;
    MergeDictionaries(t, s, o);
    // Reading through the old index ta also checks that the activity was reused in its own slot.
    EXPECT_STREQ(t->acts[ta].defn, c.expected);
    EXPECT_STREQ(t->acts[ta].author, c.expectedAuthor);
    EXPECT_EQ(Count(ActivityNames(t), "Cut"), 1);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

TEST_F(MergeTest, CostsLandOnTheCostCentreOfTheExactName) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  const int tLabor = pm::exchange::find_or_add_ccent(t, "Labor");
  const int ta = Activity(t, "Cut", true);
  const int sLabor = pm::exchange::find_or_add_ccent(s, "Labor");
  // The source has two cost centres that differ only in case. If names were matched without regard
  // to case, both costs would land on one centre and the second definition would be lost.
  const int sLower = pm::exchange::find_or_add_ccent(s, "labor");
  const int sa = Activity(s, "Cut", true);
  set_actcost(s, sa, sLabor, 12.5);
  set_actcost(s, sa, sLower, 3.0);
  MergeDictionaries(t, s);
  // lower starts at -1, so that a missing "labor" is told apart from one in slot 0.
  int labor = 0, lower = -1;
  for (int i = 0; i < t->costctrslots; ++i) {
    if (!t->costctrs[i].inuse) continue;
    if (std::string(t->costctrs[i].name) == "Labor") ++labor;
    if (std::string(t->costctrs[i].name) == "labor") lower = i;
  }
  EXPECT_EQ(labor, 1);
  ASSERT_GE(lower, 0) << "the comparison respects case";
  // The count has to be certain before the loop reads costs[0] and costs[1].
  ASSERT_EQ(t->acts[ta].ncosts, 2);
  for (int c = 0; c < 2; ++c) {
    const sAcost& cost = t->acts[ta].costs[c];
    // The expected amount follows from the cost centre, so the order of the two costs doesn't
    // matter. Both 12.5 and 3.0 are exact in binary, so plain equality is enough.
    EXPECT_EQ(cost.cost, cost.ccent == tLabor ? 12.5 : 3.0);
    EXPECT_TRUE(cost.ccent == tLabor || cost.ccent == lower);
  }
}

// List UDPs: a definition of its own kind, values by its type.
class UdpMergeTest : public MergeTest {
 protected:
  // Adds a list definition to model m. insert_udf takes no model argument and works on the current
  // model gp_cm, so that is switched for the call and restored afterwards. Without the restore,
  // later code would run on the wrong model.
  static int ListUdp(sModel* m, const char* name, int type, BYTE fmt) {
    sModel* saved = gp_cm;
    gp_cm = m;
    auto* list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    const int u = insert_udf(-1, name, type, fmt, nullptr, list, nullptr);
    gp_cm = saved;
    return u;
  }
  // Fills the value list of definition u. vals is untyped, so V has to fit the definition's type:
  // the tests use LONG with type 9 and double with type 12. It is meant for a new definition,
  // since pointers already in the list are overwritten without being freed.
  template <typename V>
  static void Values(sModel* m, int u, std::vector<V> values) {
    sUdfList* l = m->udfs[u].list;
    l->n = l->nstr = static_cast<int>(values.size());
    // One null id per value, so that ids and vals have the same length.
    l->ids =
        static_cast<PtUCObjectId**>(farzcalloc(static_cast<DWORD>(values.size()), sizeof(void*)));
    l->vals = farzcalloc(static_cast<DWORD>(values.size()), sizeof(V));
    for (std::size_t i = 0; i < values.size(); ++i) static_cast<V*>(l->vals)[i] = values[i];
  }
  // Builds a selection from indexes into the definition's value list, not from the values
  // themselves. One member is stored inline in one; several go into a heap array with one set to
  // -1. The array belongs to whoever receives the result.
  static sIudf Selection(int udf, std::vector<WORD> members) {
    sIudf r{};
    r.udf = udf;
    r.val.sel.count = static_cast<short>(members.size());
    if (members.size() == 1) {
      r.val.sel.one = static_cast<short>(members[0]);
    } else {
      r.val.sel.one = -1;
      r.val.sel.many =
          static_cast<WORD*>(farzcalloc(static_cast<DWORD>(members.size()), sizeof(WORD)));
      for (std::size_t i = 0; i < members.size(); ++i) r.val.sel.many[i] = members[i];
    }
    return r;
  }
  // The first UDP value of an activity, or null if it has none. The tests attach at most one.
  static const sIudf* ValueOf(const sModel* m, int a) {
    return m->acts[a].nudis > 0 ? &m->acts[a].udis[0] : nullptr;
  }
};

TEST_F(UdpMergeTest, AnIntegerListMatchesIgnoringCaseAndGainsTheValuesItLacks) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  const int tu = ListUdp(t, "PRIORITY", 9, 0);
  Values<LONG>(t, tu, {5, 1});
  const int su = ListUdp(s, "Priority", 9, 0);
  Values<LONG>(s, su, {1, 2, 3});
  const int ta = Activity(t, "Cut", true);
  const int sa = Activity(s, "Cut", true);
  // Index 1 in the source's list {1, 2, 3}.
  const sIudf v = Selection(su, {1});  // value 2, which the target lacks
  add_audf(s, sa, &v, 0);
  MergeDictionaries(t, s);
  EXPECT_EQ(CountSlotsInUse(t->udfs, t->udfslots), 1) << "Priority matched PRIORITY";
  const sUdfList* l = t->udfs[tu].list;
  ASSERT_EQ(l->n, 4);
  // The target's 5 and 1 keep their places, the source's 1 is found already there, and 2 and 3 are
  // appended. Indexes stored earlier in the target therefore still mean the same values.
  EXPECT_EQ(std::vector<LONG>(static_cast<LONG*>(l->vals), static_cast<LONG*>(l->vals) + 4),
            (std::vector<LONG>{5, 1, 2, 3}));
  const sIudf* got = ValueOf(t, ta);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->udf, tu);
  EXPECT_EQ(got->val.sel.count, 1);
  // The source's index 1 meant value 2, which now stands at index 2 of the target. An index copied
  // unchanged would select value 1.
  EXPECT_EQ(got->val.sel.one, 2);
  EXPECT_TRUE(Texts(*box).empty());
}

TEST_F(UdpMergeTest, AMultipleSelectionFlagThatDiffersMakesASecondDefinition) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  ListUdp(t, "Priority", 9, 0);
  // Same name and type, but bit 0x80 is set on one side only. The two can't share a definition,
  // because one allows several selected values and the other doesn't.
  ListUdp(s, "Priority", 9, 0x80);
  MergeDictionaries(t, s);
  EXPECT_EQ(CountSlotsInUse(t->udfs, t->udfslots), 2);
}

// Calls the mapping functions directly on two lists that hold common values at different places:
// the target has {7.0, 2.5, 1.0} and the source {1.0, 2.5}.
TEST_F(UdpMergeTest, SelectionsArriveByValueAndUnmappableValuesAreDropped) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  const int tu = ListUdp(t, "Weight", 12, 0x80);
  Values<double>(t, tu, {7.0, 2.5, 1.0});
  const int su = ListUdp(s, "weight", 12, 0x80);
  Values<double>(s, su, {1.0, 2.5});
  const sUdfList* sl = s->udfs[su].list;
  const sUdfList* tl = t->udfs[tu].list;
  EXPECT_EQ(pm::modelfiles::map_udp_list_value(tl, sl, 1, 12), 1) << "2.5 wherever it stands";
  // Source index 0 is value 1.0, which stands last in the target, at index 2.
  EXPECT_EQ(pm::modelfiles::map_udp_list_value(tl, sl, 0, 12), 2);
  EXPECT_TRUE(Texts(*box).empty());
  box->Answer(IDOK);
  // The source has only the indexes 0 and 1, so index 5 names no value. The answer is -1 together
  // with one message.
  EXPECT_EQ(pm::modelfiles::map_udp_list_value(tl, sl, 5, 12), -1);
  ASSERT_EQ(Texts(*box).size(), 1u);
  EXPECT_EQ(Texts(*box)[0], "UDP Merge Error");

  struct Case {
    const char* name;
    std::vector<WORD> source;
    short count;
    std::vector<WORD> expected;
    std::size_t errors;
  };
  for (const Case& c :
       {Case{"two found", {1, 0}, 2, {1, 2}, 0}, Case{"one found", {1, 9}, 1, {1}, 1}}) {
    SCOPED_TRACE(c.name);
    ScopedService<ScriptedMessageBox> inner;
    // One answer for each value that will be dropped. The inner message box counts only the
    // messages of its own case.
    for (std::size_t e = 0; e < c.errors; ++e) inner->Answer(IDOK);
    sIudf in = Selection(su, c.source);
    sIudf out{};
    // {1, 0} maps to {1, 2} in the order of the source's selection. In {1, 9}, index 9 names no
    // value and is dropped, which leaves one member, so the result changes to the inline form with
    // many null.
    pm::modelfiles::map_udp_selection(tl, sl, &out, &in, 12);
    EXPECT_EQ(out.val.sel.count, c.count);
    if (c.count == 1) {
      EXPECT_EQ(out.val.sel.many, nullptr);
      EXPECT_EQ(out.val.sel.one, static_cast<short>(c.expected[0]));
    } else {
      ASSERT_NE(out.val.sel.many, nullptr);
      EXPECT_EQ(std::vector<WORD>(out.val.sel.many, out.val.sel.many + c.count), c.expected);
    }
    EXPECT_EQ(inner->Calls().size(), c.errors);
    EXPECT_TRUE(inner->Errors().empty());
    // Both selections own their arrays, so the test frees them itself.
    farzfree(out.val.sel.many);
    farzfree(in.val.sel.many);
  }
}

// Source entries are red 200 and target entries red 1, so the red value tells where an entry came
// from. With equal counts nothing is copied, even with overwrite. A target of 8 grows to 16, and
// overwrite then decides whether its first 8 entries are replaced as well.
TEST_F(MergeTest, PaletteGrowsOnlyToTheLargerSourceAndKeepsItsOwnEntries) {
  struct Case {
    const char* name;
    int targetColours;
    bool overwrite;
    int expectedCount;
    BYTE expectedFirstRed;
  };
  for (const Case& c :
       {Case{"equal counts", 16, false, 16, 1}, Case{"equal with overwrite", 16, true, 16, 1},
        Case{"smaller, keep", 8, false, 16, 1}, Case{"smaller, overwrite", 8, true, 16, 200}}) {
    SCOPED_TRACE(c.name);
    ScopedService<ScriptedMessageBox> box;
    sModel* t = Model("Target");
    sModel* s = Model("Source");
    ASSERT_NE(s->pal, nullptr);
    ASSERT_GE(s->npal, 16);
    s->npal = 16;
    // The model's count and the one inside the palette are set together so that they agree.
    s->pal->palNumEntries = 16;
    for (int i = 0; i < 16; ++i) s->pal->palPalEntry[i].peRed = 200;
    t->npal = c.targetColours;
    t->pal->palNumEntries = static_cast<WORD>(c.targetColours);
    for (int i = 0; i < c.targetColours; ++i) t->pal->palPalEntry[i].peRed = 1;
    // The source comes first here, unlike in merge_model and MergeModelDictionaries.
    pm::modelfiles::merge_palette(s, t, c.overwrite ? 1 : 0);
    EXPECT_EQ(t->npal, c.expectedCount);
    EXPECT_EQ(t->pal->palPalEntry[0].peRed, c.expectedFirstRed);
    // Entry 15 lies beyond a target of 8, so there it has to come from the source whatever
    // overwrite says.
    EXPECT_EQ(t->pal->palPalEntry[15].peRed, c.targetColours == 16 ? 1 : 200);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

TEST_F(MergeTest, RoleDictionaryEntriesKeepTargetTextsAndTakeIdsByTheRule) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  for (sModel* m : {t, s})
    if (!m->role_dict) m->role_dict = new CRDRoleDictionary();
  long id = -1;
  // This bitmap occupies a number in the target, so that Gear gets a different one there than in
  // the source. Otherwise a bitmap id copied unchanged would go unnoticed.
  t->role_dict->GetBitmapList()->AddItem(CRDBitmapContext("Target art"), id);
  t->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext("Staff"), id);
  t->role_dict->GetRoleTypeList()->GetItemAt(id)->SetDescription("ours");
  // id is an output of AddItem and is reused for the next items, so the numbers needed later are
  // saved at once.
  const long tStaff = id;
  // The test keeps ownership of this id. It has to outlive both SetQuillonId calls and the merge.
  const std::unique_ptr<PtUCObjectId> shared(Id(40));
  t->role_dict->GetRoleTypeList()->GetItemAt(id)->SetQuillonId(shared.get());
  s->role_dict->GetBitmapList()->AddItem(CRDBitmapContext("Gear"), id);
  const long sGear = id;
  s->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext("Staff"), id);
  s->role_dict->GetRoleTypeList()->GetItemAt(id)->SetDescription("theirs");
  s->role_dict->GetRoleList()->AddItem(CRDRoleContext("Welder", ""), id);
  CRDRole* welder = s->role_dict->GetRoleList()->GetItemAt(id);
  welder->SetName("Welder");
  // Still in the source's numbering; the merge has to translate it.
  welder->SetBitmapId(sGear);
  welder->SetQuillonId(shared.get());  // the id the target's role group carries
  MergeDictionaries(t, s);
  std::string text;
  t->role_dict->GetRoleTypeList()->GetItemAt(tStaff)->GetDescription(text);
  EXPECT_EQ(text, "ours");
  long role = -1;
  ASSERT_TRUE(t->role_dict->GetRoleList()->IsNameInList("Welder", role));
  const CRDRole* made = t->role_dict->GetRoleList()->GetItemAt(role);
  long gear = -1;
  ASSERT_TRUE(t->role_dict->GetBitmapList()->IsNameInList("Gear", gear));
  EXPECT_EQ(made->GetBitmapId(), gear) << "in the target's bitmap numbering";
  // Confirms that the setup works: with equal numbers the check above would prove nothing.
  EXPECT_NE(gear, sGear);
  EXPECT_EQ(made->GetQuillonId(), nullptr) << "the assignment must not bring the id along";
}

TEST_F(MergeTest, EntityMapsAreNullWithoutEntitiesInUse) {
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  pm::shell::EntityMergeMaps maps;
  // Filled beforehand, so that the empty maps expected below show that old contents are cleared.
  maps.entities = {1, 2};
  EXPECT_EQ(pm::modelfiles::build_entity_merge_maps(t, s, &maps), 1);
  EXPECT_TRUE(maps.entities.empty());
  EXPECT_TRUE(maps.attributes.empty());
  EXPECT_TRUE(maps.dataModels.empty());
}

TEST_F(MergeTest, EntitiesIntoATargetWithoutEntitiesKeepTheirSlotsAndRemnantsAreReported) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  box->Answer(IDOK);
  farzfree(s->ents);
  // Only slot 2 of three is in use, so an entity packed into the first free slot would be seen.
  s->ents = static_cast<sEnt*>(farzcalloc(3, sizeof(sEnt)));
  s->entslots = 3;
  s->nents = 1;
  s->ents[2].eflags = kEntityInUse;
  s->ents[2].name = pm::procdata::DupText("Customer");
  s->ents[2].qnid = Id(77);
  s->ents[2].tvsrc = -1;
  // A leftover association row in the target.
  t->assocs[0].icom = 0;
  t->assocs[0].ent = 0;
  MergeDictionaries(t, s);
  ASSERT_EQ(t->entslots, 3);
  EXPECT_TRUE(SlotInUse(t->ents[2]));
  EXPECT_STREQ(t->ents[2].name, "Customer");
  ASSERT_NE(t->ents[2].qnid, nullptr);
  // The id has to be a copy here as well, since each model holds its own.
  EXPECT_NE(t->ents[2].qnid, s->ents[2].qnid);
  EXPECT_FALSE(SlotInUse(t->ents[0]));
  ASSERT_FALSE(Texts(*box).empty());
  EXPECT_EQ(Texts(*box)[0],
            "Remnants of Data Usage tables were found in the current model and will be destroyed.");
}

TEST_F(MergeTest, CopyRepositoryIdFollowsOverwriteAndTheTargetMap) {
  sModel* t = Model("Target");
  const int a = Activity(t, "Cut", true);
  t->act_ids[a] = Id(5);
  // The map is built once over a target that carries id 5, and it serves the five cases.
  ZQIDHashMap ids(t);
  ASSERT_EQ(ids.VerifyNoDup_qnids(), 0);
  struct Case {
    const char* name;
    DWORD source;  // 0: null
    DWORD target;  // 0: none
    int overwrite;
    DWORD expected;  // 0: none
  };
  // Id 6 is offered in three cases and accepted in two, so a copy made in one case doesn't block
  // the next. Id 5 is refused even with overwrite, because the target's activity already carries
  // it.
  for (const Case& c : {Case{"null source", 0, 0, 1, 0}, Case{"into none", 6, 0, 0, 6},
                        Case{"kept without overwrite", 6, 9, 0, 9}, Case{"overwritten", 6, 9, 1, 6},
                        Case{"already in the target", 5, 0, 1, 0}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PtUCObjectId> source(c.source ? Id(c.source) : nullptr);
    // Passed by address, since the function may put another object in its place. Whatever it
    // points to afterwards is deleted by the test.
    PtUCObjectId* target = c.target ? Id(c.target) : nullptr;
    pm::modelfiles::copy_repository_id(ids, source.get(), &target, c.overwrite);
    EXPECT_EQ(target ? target->GetNumber() : 0u, c.expected);
    delete target;
  }
}

TEST_F(MergeTest, TheCallersMapsAreTakenOver) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  pm::shell::EntityMergeMaps maps;
  // The maps are non-empty on purpose: after the call they have to be empty, so a caller can't go
  // on using them.
  maps.entities = {0};
  maps.attributes = {0, 1};
  maps.dataModels = {0};
  merge_model(t, s, -1, 0, &maps);
  EXPECT_TRUE(maps.entities.empty() && maps.attributes.empty() && maps.dataModels.empty());
}

TEST_F(MergeTest, SubModelFontsMergeByLogfontAndANewOneTakesNoCarriedId) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  const int carried = Activity(t, "Weld", true);
  t->act_ids[carried] = Id(31);
  const int context = get_context_dgrid(s);
  sPage* page = s->dgrs[context].page;
  const int shared = page->lab_fnt;
  ASSERT_GE(shared, 0);
  // A font of the source that the target lacks, in a slot of its own.
  const int added = s->fontslots;
  s->fonts = static_cast<sTparms*>(farzrecalloc(s->fonts, static_cast<DWORD>(added),
                                                static_cast<DWORD>(added + 1), sizeof(sTparms)));
  // The struct copy also brings the id and the font handle of the shared slot. Both are replaced
  // below, so that no two slots refer to the same objects.
  s->fonts[added] = s->fonts[shared];
  s->fonts[added].logfont.lfHeight = 77;
  s->fonts[added].qnid = Id(31);
  s->fonts[added].font = nullptr;
  s->fontslots = s->nfonts = added + 1;
  // The page has to use the new font, so that the merged diagram needs it.
  page->box_fnt = added;
  s->dgrs[context].kind = -5;  // the cut top diagram
  const int top = s->dgrs[context].actid;
  // Slots of fonts in use in the target whose LOGFONT equals f; cmp_logfonts answers 0 for equal.
  // It reads the table anew on each call, so it can be used before and after the merge.
  auto withLogfont = [t](const LOGFONT& f) {
    std::vector<int> out;
    for (int i = 0; i < t->fontslots; ++i)
      if (t->fonts[i].inuse && cmp_logfonts(t->fonts[i].logfont, f) == 0) out.push_back(i);
    return out;
  };
  const LOGFONT sharedFont = s->fonts[shared].logfont;
  const LOGFONT addedFont = s->fonts[added].logfont;
  const auto before = withLogfont(sharedFont);
  ASSERT_EQ(before.size(), 1u);
  merge_model(t, s, top, 1, nullptr);
  // The kind was changed only for the merge, so the diagram gets its usual kind back.
  s->dgrs[context].kind = kDiagContext;
  ExpectUniqueIds(t);
  // Comparing slot lists and not just their sizes shows that the target's font stayed where it was
  // and that no second one was added.
  EXPECT_EQ(withLogfont(sharedFont), before) << "equal LOGFONTs become one";
  const auto made = withLogfont(addedFont);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(t->fonts[made[0]].qnid, nullptr) << "the target carries that id already";
  // Bit 0x80 of inuse marks fonts in the source during a merge. Left set, it would carry over into
  // the next merge from the same model.
  EXPECT_EQ(s->fonts[added].inuse & 0x80, 0) << "the merge mark is consumed";
}

TEST_F(MergeTest, AnAttributesEntityIndexBeyondTheTargetsTableIsNoMatch) {
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  // Replaces a model's entity table with the given number of slots and puts a local entity "Order"
  // into the listed ones. The counters are set along with the table.
  auto entities = [](sModel* m, int slots, std::initializer_list<int> local) {
    farzfree(m->ents);
    m->ents = static_cast<sEnt*>(farzcalloc(static_cast<DWORD>(slots), sizeof(sEnt)));
    m->entslots = slots;
    m->nents = 0;
    for (int i : local) {
      m->ents[i].eflags = kEntityInUse;
      m->ents[i].xvonly = 1;
      m->ents[i].tvsrc = -1;
      m->ents[i].name = pm::procdata::DupText("Order");
      ++m->nents;
    }
  };
  entities(t, 1, {0});
  entities(s, 4, {3});  // the source's entity stands beyond the target's table
  farzfree(s->atts);
  s->atts = static_cast<sEA*>(farzcalloc(1, sizeof(sEA)));
  s->attslots = s->natts = 1;
  s->atts[0].eflags = kEntityInUse;
  s->atts[0].ent = 3;
  s->atts[0].name = pm::procdata::DupText("Id");
  farzfree(t->atts);
  t->atts = static_cast<sEA*>(farzcalloc(1, sizeof(sEA)));
  t->attslots = t->natts = 1;
  t->atts[0].eflags = kEntityInUse;
  t->atts[0].ent = 0;
  t->atts[0].name = pm::procdata::DupText("Id");
  pm::shell::EntityMergeMaps maps;
  EXPECT_EQ(pm::modelfiles::build_entity_merge_maps(t, s, &maps), 1);
  ASSERT_EQ(maps.entities.size(), 4u);
  // The maps are indexed by source slot and hold target slots: source 3 belongs to target 0.
  EXPECT_EQ(maps.entities[3], 0) << "local entities match by name";
  ASSERT_EQ(maps.attributes.size(), 1u);
  // Entity index 3 lies outside the target's table of one slot. The attribute counts as unmatched
  // although both are named "Id" and their entities match, and the function still answers 1.
  EXPECT_EQ(maps.attributes[0], -1);
}

TEST_F(MergeTest, ARegularEntityWithoutCounterpartAnswersZeroWithoutDataModels) {
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  for (sModel* m : {t, s}) {
    farzfree(m->ents);
    m->ents = static_cast<sEnt*>(farzcalloc(1, sizeof(sEnt)));
    m->entslots = m->nents = 1;
    m->ents[0].eflags = kEntityInUse;
    // Slot 0 rather than -1, so the entity counts as one of a data model and not as a local one.
    m->ents[0].tvsrc = 0;
    m->ents[0].name = pm::procdata::DupText(m == t ? "Order" : "Invoice");
  }
  pm::shell::EntityMergeMaps maps;
  EXPECT_EQ(pm::modelfiles::build_entity_merge_maps(t, s, &maps), 0);
  EXPECT_TRUE(maps.dataModels.empty()) << "no data models";
  EXPECT_TRUE(maps.attributes.empty()) << "the walk stops before the attributes";
}

// Entities and attributes of no data model (a model split from another
// keeps them so) match by name and by an id that both have or both lack;
// those of a data model still need the same data model and equal ids.
TEST_F(MergeTest, EntitiesOfNoDataModelMatchByNameAndId) {
  // One model's entity in a case. tvsrc -1 means no data model.
  struct Side {
    int tvsrc;
    DWORD id;  // 0: none
    const char* name;
  };
  const struct Case {
    const char* name;
    Side target, source;
    int result;
  } cases[] = {
      {"no data model, no ids, same names", {-1, 0, "Order"}, {-1, 0, "Order"}, 1},
      {"no data model, same ids", {-1, 7, "Order"}, {-1, 7, "Order"}, 1},
      {"no data model, other names", {-1, 0, "Order"}, {-1, 0, "Invoice"}, 0},
      {"no data model, one id only", {-1, 7, "Order"}, {-1, 0, "Order"}, 0},
      {"no data model, other ids", {-1, 7, "Order"}, {-1, 8, "Order"}, 0},
      {"one of a data model", {0, 0, "Order"}, {-1, 0, "Order"}, 0},
      {"data model, no ids", {0, 0, "Order"}, {0, 0, "Order"}, 0},
      {"data model, same ids", {0, 7, "Order"}, {0, 7, "Order"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sModel* t = Model("Target");
    sModel* s = Model("Source");
    for (auto [m, side] : {std::pair{t, c.target}, std::pair{s, c.source}}) {
      farzfree(m->ents);
      m->ents = static_cast<sEnt*>(farzcalloc(1, sizeof(sEnt)));
      m->entslots = m->nents = 1;
      m->ents[0].eflags = kEntityInUse;
      m->ents[0].tvsrc = side.tvsrc;
      m->ents[0].tvid = side.id ? Id(side.id) : nullptr;
      m->ents[0].name = pm::procdata::DupText(side.name);
      farzfree(m->atts);
      m->atts = static_cast<sEA*>(farzcalloc(1, sizeof(sEA)));
      m->attslots = m->natts = 1;
      m->atts[0].eflags = kEntityInUse;
      m->atts[0].ent = 0;
      // The attribute's id is derived from the entity's, as 7 gives 107. Attribute ids therefore
      // agree exactly when entity ids do, but never equal an entity's id.
      m->atts[0].tvid = side.id ? Id(side.id + 100) : nullptr;
      m->atts[0].name = pm::procdata::DupText("Number");
    }
    pm::shell::EntityMergeMaps maps;
    EXPECT_EQ(pm::modelfiles::build_entity_merge_maps(t, s, &maps), c.result);
    ASSERT_EQ(maps.entities.size(), 1u);
    // The map is sized to the source's table even when the answer is 0, and -1 marks the entity
    // without a counterpart.
    EXPECT_EQ(maps.entities[0], c.result ? 0 : -1);
    // The attributes are only looked at after a match, because an unmatched entity ends the walk
    // before them.
    if (c.result) {
      ASSERT_EQ(maps.attributes.size(), 1u);
      EXPECT_EQ(maps.attributes[0], 0) << "the attribute matches as its entity does";
    }
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The models of this case are gone, so the current model must not go on pointing to one of
    // them.
    gp_cm = nullptr;
  }
}

TEST_F(MergeTest, ACopiedActivityKeepsNoParentThatWasNotMerged) {
  ScopedService<ScriptedMessageBox> box;
  sModel* t = Model("Target");
  sModel* s = Model("Source");
  // These two fill slots in the target, so that the source's index of Parent would name an
  // unrelated activity there.
  Activity(t, "Other", true);
  Activity(t, "Third", true);
  const int parent = Activity(s, "Parent", false);
  const int child = Activity(s, "Child", true);
  s->acts[child].orig = parent;
  s->acts[child].num = parent;
  // Only Child is pasted; Parent gets no counterpart in the target.
  merge_model(t, s, child, 1, nullptr);
  ExpectUniqueIds(t);
  for (int i = 0; i < t->actslots; ++i) {
    if (!t->acts[i].inuse || !t->acts[i].name || std::string(t->acts[i].name) != "Child") continue;
    EXPECT_EQ(t->acts[i].orig, -1)
        << "the source index " << parent << " names another activity here";
    // num held the same source index as orig, so it has to be reset in the same way.
    EXPECT_EQ(t->acts[i].num, -1);
  }
}

}  // namespace
}  // namespace pm::test
