/*
 * Exercises visitor agents, reference iterators and a visitor that writes references, on small
 * object graphs. An agent takes objects from a walker and has each accept the visitor, and
 * CountingVisitor records what arrives. ListWalker replaces the tree walk where a test needs a
 * fixed sequence. Walker and visitor each record one user at a time, so the tests also check who
 * is recorded while agents overlap and after they end.
 */
#include <gtest/gtest.h>

#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coremeta/tests/gv_value_fixture.h"

using namespace coremeta_test;

namespace {

class CountingVisitor : public GVVisitor {
 public:
  void Visit(GVObject* object) override { visited.push_back(object); }
  std::vector<GVObject*> visited;
};

// Yields the objects of a fixed list.
class ListWalker : public GVWalker {
 public:
  // The base is initialised before the member, so front() is read before the move empties the
  // parameter. An empty list gives a null start.
  explicit ListWalker(std::vector<GVObject*> objects)
      : GVWalker(objects.empty() ? nullptr : objects.front()), m_objects(std::move(objects)) {}
  // Ignores the object passed in and rewinds to the first entry; the current value stays until the
  // next Traverse.
  void Reset(GVObject*) override { m_at = 0; }
  KWTBoolean Traverse() override {
    // At the end m_current is left alone, so GetValue keeps answering the last object.
    if (m_at >= m_objects.size()) return KWTFalse;
    m_current = m_objects[m_at++];
    return KWTTrue;
  }
  GVObject* GetValue() const override { return m_current; }

 private:
  std::vector<GVObject*> m_objects;
  std::size_t m_at = 0;
  GVObject* m_current = nullptr;
};

class VisitorTest : public ValueTest {};

TEST_F(VisitorTest, AnAgentLetsEveryYieldedObjectAcceptItsVisitor) {
  GVObject* root = Make(kT1);
  GVObject* child = Make(kT1, root);
  CountingVisitor visitor;
  GVDepthFirstWalker walker(root, nullptr);
  {
    // The inner scope ends the agent, so that the checks after it see both user records released.
    GVVisitorAgent agent(walker, visitor);
    EXPECT_EQ(visitor.GetUser(), static_cast<GVVisitorUser*>(&agent));
    agent.Execute();
  }
  EXPECT_EQ(visitor.visited, (std::vector<GVObject*>{root, child}));
  EXPECT_EQ(visitor.GetUser(), nullptr);
  EXPECT_EQ(walker.GetUser(), nullptr);

  CountingVisitor idle;
  ListWalker nothing({});
  GVVisitorAgent agent(nothing, idle);
  agent.Execute();
  EXPECT_TRUE(idle.visited.empty());
}

TEST_F(VisitorTest, ASecondAgentOnAHeldVisitorOrWalkerInvalidatesTheFirst) {
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  for (bool shareVisitor : {true, false}) {
    SCOPED_TRACE(shareVisitor ? "visitor shared" : "walker shared");
    CountingVisitor visitor;
    CountingVisitor otherVisitor;
    ListWalker walker({a, b});
    ListWalker otherWalker({a, b});
    // Allocated on the heap so that it can end before the second agent, which lives until the end
    // of the pass.
    auto* first = new GVVisitorAgent(walker, visitor);
    GVVisitorAgent second(shareVisitor ? otherWalker : walker,
                          shareVisitor ? visitor : otherVisitor);
    EXPECT_EQ(first->IsValid(), KWTFalse);
    EXPECT_EQ(second.IsValid(), KWTTrue);
    // An invalidated agent must not act. In the pass with a shared walker it must not advance that
    // walker either, or the second agent would find fewer than two objects.
    first->Execute();
    EXPECT_TRUE(visitor.visited.empty());
    // The second runs although the first is still recorded as holder.
    if (shareVisitor) {
      EXPECT_EQ(visitor.GetUser(), static_cast<GVVisitorUser*>(first));
    }
    second.Execute();
    EXPECT_EQ((shareVisitor ? visitor : otherVisitor).visited.size(), 2u);
    delete first;
    EXPECT_EQ(visitor.GetUser(), nullptr);
    EXPECT_EQ(walker.GetUser(), nullptr);
  }
}

TEST_F(VisitorTest, SetStartIgnoresNull) {
  GVObject* a = Make(kT1);
  ListWalker walker({a});
  walker.SetStart(nullptr);
  EXPECT_EQ(walker.GetStart(), a);
}

// Values the test orders by descending id.
struct Descending : KWTSorter<GVObject*> {
  void Sort(GVObject** items, long n) override {
    // A null entry counts as id 0, so the comparison can be asked about the null that the list
    // holds.
    auto id = [](GVObject* o) { return o != nullptr ? o->GetId() : 0; };
    std::sort(items, items + n, [&id](GVObject* x, GVObject* y) { return id(x) > id(y); });
  }
};

TEST_F(VisitorTest, ASortedReferenceIteratorSkipsTargetsThatDiedAfterItsSnapshot) {
  GVObject* owner = Make(kT1);
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  GVObject* c = Make(kT1);
  KWTSList<GVObject*> targets;
  for (GVObject* t : {a, b, c, static_cast<GVObject*>(nullptr)}) targets.append(t);
  GVVRefAccessor set(&targets);
  ASSERT_TRUE(owner->SetProperty(kReferenceList, set, 2));
  Descending order;
  GVVRefIter iter(owner, kReferenceList, nullptr, &order, KWTFalse);
  // The count is that of the snapshot: three objects and the null.
  ASSERT_EQ(iter.GetCount(), 4);
  Forget(b);
  b->Expunge(KWTTrue);
  std::vector<GVObject*> seen;
  while (++iter == KWTTrue) seen.push_back(iter.GetValue());
  // By descending id the snapshot is c, b, a, null; b has died and the null is passed over, which
  // leaves c and a.
  EXPECT_EQ(seen, (std::vector<GVObject*>{c, a}));
  // Without a sorter it walks the list itself.
  GVVRefIter plain(&targets, nullptr, nullptr, KWTFalse);
  std::vector<GVObject*> listed;
  while (++plain == KWTTrue) listed.push_back(plain.GetValue());
  // The unsorted walk yields all four entries, the null included; only their number is checked.
  EXPECT_EQ(listed.size(), 4u);
}

TEST_F(VisitorTest, TheSettingVisitorPointsReferencesAtItsValue) {
  GVObject* owner = Make(kT1);
  GVObject* first = Make(kT1);
  GVObject* second = Make(kT1);
  auto* single = New<GVSRef>(owner, kReference);
  auto* list = New<GVVRef>(owner, kReferenceList);
  {
    // Without an owner the given value is not used: the single reference becomes nulled and the
    // list stays empty.
    GVRefSettingVisitor ownerless(nullptr, first);
    single->AcceptVisitor(&ownerless);
    list->AcceptVisitor(&ownerless);
    EXPECT_EQ(single->GetFlag(GVProperty::kNulled), KWTTrue);
    EXPECT_EQ(list->GetCount(), 0);
  }
  GVRefSettingVisitor setter(owner, first);
  single->AcceptVisitor(&setter);
  list->AcceptVisitor(&setter);
  EXPECT_EQ(single->GetValue(), first);
  setter.SetValue(second);
  single->AcceptVisitor(&setter);
  list->AcceptVisitor(&setter);
  EXPECT_EQ(single->GetValue(), second);
  // Each visit appends to a list but overwrites a single reference, so after two visits the list
  // holds first at 0 and second at 1.
  EXPECT_EQ(list->GetValues().entries(), 2u);
  EXPECT_EQ(list->GetValueList().at(1), second);
  // Other visitors are not shown references.
  CountingVisitor plain;
  single->AcceptVisitor(&plain);
  EXPECT_TRUE(plain.visited.empty());
}

}  // namespace
