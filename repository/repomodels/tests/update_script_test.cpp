// The script's ordered list, its searches, linking, pruning and walks.
#include <algorithm>
#include <random>

#include "repository/repomodels/tests/update_fixture.h"

namespace update_test {
namespace {

using ScriptTest = UpdateTest;

// A record of a chosen key.
class Keyed : public CQNUpdate {
 public:
  // The key is set at construction because Insert places a record by the order it already carries.
  // It goes in as an int and Keys() hands it back as a WORD, so the keys used here stay within 0
  // to 65535.
  Keyed(CQNObject* o, int key, unsigned short kind = 0) : CQNUpdate(o), kind_(kind) {
    SetOrder(key);
  }
  unsigned short GetUpdateClass() override { return kind_; }
  int IsLocalUpdate() override { return local; }
  // Public, so that a test can turn one record into a local update after construction;
  // IsLocalUpdate simply answers with it.
  int local = 0;

 private:
  unsigned short kind_;
};

// Insert sorts by key and puts a record behind those with an equal key. The keys arrive as 5, 250,
// 250, 7: the 7 moves ahead of both 250s, and b stays before c because it came first.
TEST_F(ScriptTest, EqualKeysKeepTheirInsertionOrder) {
  Obj o("o");
  auto* a = new Keyed(&o, 5);
  auto* b = new Keyed(&o, 250);
  auto* c = new Keyed(&o, 250);
  auto* d = new Keyed(&o, 7);
  for (CQNUpdate* r : {static_cast<CQNUpdate*>(a), static_cast<CQNUpdate*>(b),
                       static_cast<CQNUpdate*>(c), static_cast<CQNUpdate*>(d)})
    script.Insert(r);
  EXPECT_EQ(Order(), (std::vector<CQNUpdate*>{a, d, b, c}));
  EXPECT_EQ(a->GetScript(), &script);
}

// A key belongs to entry key / 100, so 99 falls in entry 0 and 100, 120 and 150 in entry 1. That
// entry first names k150, must pass to k100 when the smaller key arrives, and must stay there when
// 120 is inserted behind it.
TEST_F(ScriptTest, HundredsIndexNamesTheFirstRecordOfEachHundred) {
  Obj o("o");
  auto* k99 = new Keyed(&o, 99);
  auto* k100 = new Keyed(&o, 100);
  auto* k150 = new Keyed(&o, 150);
  auto* k120 = new Keyed(&o, 120);
  for (CQNUpdate* r : std::vector<CQNUpdate*>{k99, k150, k100, k120}) script.Insert(r);
  EXPECT_EQ(script.GetAt(script.GetOrderIndex(0)), k99);
  EXPECT_EQ(script.GetAt(script.GetOrderIndex(1)), k100);
  EXPECT_EQ(script.GetOrderIndex(2), nullptr);
  // The largest key reaches entry 655, never the last one.
  auto* top = new Keyed(&o, 65535);
  script.Insert(top);
  EXPECT_EQ(script.GetAt(script.GetOrderIndex(655)), top);
  EXPECT_EQ(script.GetOrderIndex(999), nullptr);
  // A removed record is named by no index entry.
  POSITION pos = script.GetOrderIndex(1);
  // RemoveAt only unlinks, so the test deletes the record itself, afterwards. Entry 1 then answers
  // null although 120 and 150 are still listed, so a null entry does not prove that its hundred is
  // empty.
  script.RemoveAt(pos);
  delete k100;
  EXPECT_EQ(script.GetOrderIndex(1), nullptr);
  EXPECT_EQ(Keys(), (std::vector<WORD>{99, 120, 150, 65535}));
}

TEST_F(ScriptTest, RandomRemovalsThroughEveryPruningKeepTheOrder) {
  Obj plain("plain");
  Obj upstream("up");
  upstream.upstream = true;
  Obj lib("lib", 1, CQNRepository::m_nLibraryClass);
  Obj inLib("inlib", 1, 10, &lib);
  std::mt19937 rng(134);
  std::uniform_int_distribution<int> key(0, 60);
  std::uniform_int_distribution<int> kindOf(0, 3);
  // Keys are multiples of 37 from 0 to 2220, so 10000 records share 61 keys and long runs of equal
  // keys arise. The second round inserts into the list as the first round's prunings left it,
  // which exercises insertion against an index that has already seen removals.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 10000; ++i) {
      CQNUpdate* r = nullptr;
      switch (kindOf(rng)) {
        case 0: {
          auto* k = new Keyed(&upstream, key(rng) * 37);
          k->local = 1;
          r = k;
          break;
        }
        case 1:
          r = new Keyed(&plain, key(rng) * 37, CQNRepository::m_nDoRemoveMember);
          break;
        case 2:
          r = new Keyed(&inLib, key(rng) * 37, CQNRepository::m_nDoSetProperty);
          break;
        default:
          r = new Keyed(&plain, key(rng) * 37);
          break;
      }
      script.Insert(r);
    }
    std::vector<WORD> keys = Keys();
    ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Random removals by position, then the three prunings.
    std::vector<POSITION> positions;
    // Positions are gathered before anything is removed, because the walk could not step on from a
    // removed one. The loop below relies on a position staying valid while other records are taken
    // out.
    for (POSITION p = script.GetHeadPosition(); p != nullptr; script.GetNext(p))
      positions.push_back(p);
    std::shuffle(positions.begin(), positions.end(), rng);
    for (std::size_t i = 0; i < positions.size() / 4; ++i) {
      CQNUpdate* r = script.GetAt(positions[i]);
      script.RemoveAt(positions[i]);
      delete r;
    }
    EXPECT_EQ(script.Filter(), 0);
    script.RemoveSASDChanges();
    // Counted after Filter and RemoveSASDChanges, so the later comparison measures what
    // RemoveLibraryDoSetProperty alone took out.
    const int before = script.GetCount();
    // The pointers must be saved before the pruning, since the list is the only other way to reach
    // these records and they still have to be deleted.
    std::vector<CQNUpdate*> libraryRecords;
    for (CQNUpdate* r : Order())
      if (r->GetObjectA() == &inLib) libraryRecords.push_back(r);
    script.RemoveLibraryDoSetProperty();
    for (CQNUpdate* r : Order()) {
      EXPECT_FALSE(r->GetObjectA() == &upstream);
      EXPECT_NE(r->GetUpdateClass(), CQNRepository::m_nDoRemoveMember);
      EXPECT_FALSE(r->GetObjectA() == &inLib);
    }
    EXPECT_LT(script.GetCount(), before);
    // The library's property records left the list without being deleted.
    for (CQNUpdate* r : libraryRecords) {
      EXPECT_EQ(r->GetObjectA(), &inLib);
      delete r;
    }
    keys = Keys();
    ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  }
  // Every record still listed is one that was inserted and not removed;
  // the records RemoveLibraryDoSetProperty left out are the caller's.
  int listed = script.GetCount();
  EXPECT_GT(listed, 0);
}

// Entry 3 named a, which is gone. If emptying the list left that entry set, inserting 310 would
// work from a dead position. Here 310 takes the entry, then 305 is placed ahead of it and takes
// the entry over.
TEST_F(ScriptTest, EmptiedScriptStartsAFreshIndex) {
  Obj o("o");
  auto* a = new Keyed(&o, 300);
  script.Insert(a);
  script.RemoveAt(script.GetHeadPosition());
  delete a;
  auto* b = new Keyed(&o, 310);
  auto* c = new Keyed(&o, 305);
  script.Insert(b);
  script.Insert(c);
  EXPECT_EQ(Order(), (std::vector<CQNUpdate*>{c, b}));
  EXPECT_EQ(script.GetAt(script.GetOrderIndex(3)), c);
}

TEST_F(ScriptTest, FindAndFindPropUpdate) {
  Obj o("o");
  Obj image("image");
  Obj other("other");
  o.SetImage(&image);
  CQNUpdate* create = Create(&o);
  CQNUpdate* comment = SetProp(&o, "Comment");
  CQNUpdate* name = SetProp(&o, "Name");
  CQNUpdate* otherName = SetProp(&other, "Name");
  EXPECT_EQ(script.Find(CQNRepository::m_nDoSetProperty, &o), comment);
  EXPECT_EQ(script.Find(CQNRepository::m_nDoSetProperty, &image), comment);  // through the image
  // This pair of arguments restricts neither kind nor object, so the search stops at the head of
  // the list.
  EXPECT_EQ(script.Find(CQNRepository::m_nDoNothing, nullptr),
            script.GetAt(script.GetHeadPosition()));
  EXPECT_EQ(script.Find(CQNRepository::m_nDoCreate, &other), nullptr);
  // A null name accepts any property, and a null object any object. Both o and other have a Name
  // record, so the object-less search returns the earlier one, o's. Names are compared with case,
  // hence no match for "name".
  EXPECT_EQ(script.FindPropUpdate(&o, nullptr), comment);
  EXPECT_EQ(script.FindPropUpdate(&o, "Name"), name);
  EXPECT_EQ(script.FindPropUpdate(nullptr, "Name"), name);
  EXPECT_EQ(script.FindPropUpdate(&other, "Name"), otherName);
  EXPECT_EQ(script.FindPropUpdate(&o, "name"), nullptr);
  EXPECT_FALSE(script.HasDeletes());
  Delete(&other);
  EXPECT_TRUE(script.HasDeletes());
  (void)create;
}

TEST_F(ScriptTest, UdpNamesAndLargeScripts) {
  EXPECT_EQ(script.UDPName(4), "");
  std::map<unsigned short, CString> names{{4, "Owner"}};
  script.SetUDPNameMap(&names);
  EXPECT_EQ(script.UDPName(4), "Owner");
  EXPECT_EQ(script.UDPName(5), "");
  Obj o("o");
  // The switch to a short display depends on the number of records, not on their keys: 999 are
  // still shown in full, and the thousandth, a duplicate of key 1, tips it over.
  for (int i = 0; i < 999; ++i) script.Insert(new Keyed(&o, i));
  EXPECT_FALSE(script.IsAbbreviatedDisplayNeeded());
  script.Insert(new Keyed(&o, 1));
  EXPECT_TRUE(script.IsAbbreviatedDisplayNeeded());
  CQNSynchScript synch(nullptr);
  // A synch script ignores the request to abbreviate and answers no to refreshing subject areas,
  // where the plain script answers yes.
  synch.AbbreviateDisplay(1);
  EXPECT_FALSE(synch.IsAbbreviateDisplay());
  EXPECT_FALSE(synch.IsRefreshSubjectAreas());
  EXPECT_TRUE(script.IsRefreshSubjectAreas());
}

TEST_F(ScriptTest, LinkUpdatesOffersEveryRecordWithTheObjectsChains) {
  // A semantic that records what the object's chain held when it fired.
  struct Recorder : QNSemanticI {
    void AddReference() override { ++refs; }
    void RemoveReference() override { --refs; }
    void Fire(CQNUpdate* u, CQNUpdateScript*) override {
      // The chain is copied while the semantic fires, because LinkUpdates clears it before
      // returning.
      std::vector<CQNUpdate*> chain;
      for (CQNUpdate* c = u->GetObjectA()->GetFirstUpdate(); c != nullptr;
           c = c->GetNextInObjectUpdateChain())
        chain.push_back(c);
      seen.push_back({u, chain});
    }
    int refs = 0;
    std::vector<std::pair<CQNUpdate*, std::vector<CQNUpdate*>>> seen;
  };
  Recorder recorder;
  QNSemanticRegistry::Instance()->Register(0, &recorder);
  Obj o("o");
  Obj p("p");
  CQNUpdate* create = Create(&o);
  CQNUpdate* name = SetProp(&o);
  CQNUpdate* other = SetProp(&p);
  // Chains are complete before the first semantic fires: create is offered first, yet its chain
  // already holds name, which comes later in the list.
  script.LinkUpdates();
  ASSERT_EQ(recorder.seen.size(), 3u);
  EXPECT_EQ(recorder.seen[0].first, create);
  // The chain runs in reverse list order.
  EXPECT_EQ(recorder.seen[0].second, (std::vector<CQNUpdate*>{name, create}));
  EXPECT_EQ(recorder.seen[2].second, (std::vector<CQNUpdate*>{other}));
  EXPECT_EQ(o.GetFirstUpdate(), nullptr);  // cleared again
  // The registry must let go of the recorder while it still exists, as it lives on this stack. Its
  // reference count frees nothing and only shows that adds and removes balance.
  QNSemanticRegistry::Terminate();
  EXPECT_EQ(recorder.refs, 0);
}

// --- Walks ---

class WalkTest : public UpdateTest {
 protected:
  // The start record is returned too, as the first one. Without an inspector nothing filters
  // repeats, so a record comes back once for each path that leads to it.
  std::vector<CQNUpdate*> Walk(CQNUpdate* start, TVR_MIGRATION_SENSE sense,
                               CQNUpdateInspector* inspector = nullptr) {
    CQNUpdateMigrator m;
    m.StartAt(start, sense, inspector);
    std::vector<CQNUpdate*> out;
    while (CQNUpdate* r = m.GetNext()) out.push_back(r);
    return out;
  }
  Obj o{"o"};
};

TEST_F(WalkTest, LoneRecordAndDiamond) {
  CQNUpdate* a = SetProp(&o, "a");
  EXPECT_EQ(Walk(a, kMigrateToChildren), std::vector<CQNUpdate*>{a});
  CQNUpdate* b = SetProp(&o, "b");
  CQNUpdate* c = SetProp(&o, "c");
  CQNUpdate* d = SetProp(&o, "d");
  script.LinkParentChild(a, b);
  script.LinkParentChild(a, c);
  script.LinkParentChild(b, d);
  script.LinkParentChild(c, d);
  // The walk goes level by level: b and c both come before d, and d appears twice, once through b
  // and once through c. Upwards from d the same holds for a.
  EXPECT_EQ(Walk(a, kMigrateToChildren), (std::vector<CQNUpdate*>{a, b, c, d, d}));
  EXPECT_EQ(Walk(d, kMigrateToParents), (std::vector<CQNUpdate*>{d, b, c, a, a}));
}

TEST_F(WalkTest, NewMigratorReportsAndAnswersNull) {
  ExpectBoxes(1);
  // StartAt is deliberately left out, so GetNext has no walk to continue; it logs the error and
  // returns null instead of failing.
  CQNUpdateMigrator m;
  EXPECT_EQ(m.GetNext(), nullptr);
  EXPECT_EQ(LastLogged(),
            "Internal error. Attempt to use Update Migrator that has not been initialized");
}

TEST_F(WalkTest, RefusedChildIsNotReturned) {
  struct Refuse : CQNUpdateInspector {
    // Returning 0 keeps a record out of the walk, but its siblings are still visited: b is dropped
    // and c follows.
    int Accept(CQNUpdate* r) override { return r != refused; }
    CQNUpdate* refused = nullptr;
  };
  CQNUpdate* a = SetProp(&o, "a");
  CQNUpdate* b = SetProp(&o, "b");
  CQNUpdate* c = SetProp(&o, "c");
  script.LinkParentChild(a, b);
  script.LinkParentChild(a, c);
  Refuse inspector;
  inspector.refused = b;
  EXPECT_EQ(Walk(a, kMigrateToChildren, &inspector), (std::vector<CQNUpdate*>{a, c}));
}

TEST_F(WalkTest, DescentInspectorReturnsARecordAfterAllItsParents) {
  // a -> b -> c, a -> c: c comes after b, once.
  CQNUpdate* a = SetProp(&o, "a");
  CQNUpdate* b = SetProp(&o, "b");
  CQNUpdate* c = SetProp(&o, "c");
  script.LinkParentChild(a, c);
  script.LinkParentChild(a, b);
  script.LinkParentChild(b, c);
  // Without an inspector this walk would give a, c, b, c, since a was linked to c first. The
  // inspector holds c back until b has been returned as well.
  CQNDescentUpdateToggleInspector inspector;
  EXPECT_EQ(Walk(a, kMigrateToChildren, &inspector), (std::vector<CQNUpdate*>{a, b, c}));
}

}  // namespace
}  // namespace update_test
