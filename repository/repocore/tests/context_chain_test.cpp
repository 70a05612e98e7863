// Context chains, containment walks, Add and Remove, and Drop.
#include <gtest/gtest.h>

#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

// Builds small trees of objects under containers and checks that chain heads, neighbour links and
// use counts change together when members are added, dropped or moved. A chain holds one use of
// its member and a member holds one use of its container, so the tests drop members before their
// containers. Calls that are meant to be refused are announced with ExpectBoxes first, then
// checked for leaving both chains and the counts as they were. The later tests follow Drop itself,
// from giving back one use to unchaining and deleting.
class ContextChainTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    left = new TestContainer(7, "left");
    right = new TestContainer(7, "right");
  }
  void TearDown() override {
    // The test body must have dropped its members by now. One member left in the chain keeps the
    // container at two uses, and this Drop would then only bring it to one.
    right->Drop();
    left->Drop();
    RepoCoreTest::TearDown();
  }
  TestContainer* left = nullptr;
  TestContainer* right = nullptr;
};

TEST_F(ContextChainTest, NewMembersGoToTheHead) {
  auto* a = new TestObject(5, "a", left);
  auto* b = new TestObject(5, "b", left);
  EXPECT_EQ(left->Head(5), b);
  EXPECT_EQ(b->GetNextInContext(), a);
  EXPECT_EQ(a->GetNextInContext(), nullptr);
  EXPECT_EQ(b->GetPrevInContext(), nullptr);
  EXPECT_EQ(a->GetPrevInContext(), b);
  // Here a sits behind b, so this takes out a member that is not the head.
  a->Drop();
  b->Drop();
}

TEST_F(ContextChainTest, AddingAnObjectThatHasAContextChangesNeitherChain) {
  auto* a = new TestObject(5, "a", left);
  // This gives the right chain a member of the same class, so a wrongful insertion of a would show
  // in its head or in its links.
  auto* other = new TestObject(5, "other", right);
  ExpectBoxes(1);
  EXPECT_EQ(right->AddToContextChain(a), 0);
  EXPECT_EQ(LastBoxText(),
            "Internal error: attempt to add 'a' to the context chain of 'right' when it is already "
            "on the context chain of 'left'");
  EXPECT_EQ(LastLogged(), LastBoxText());
  EXPECT_EQ(left->Head(5), a);
  EXPECT_EQ(right->Head(5), other);
  EXPECT_EQ(other->GetNextInContext(), nullptr);
  EXPECT_EQ(a->GetContext(), left);
  // A count still at 1 shows that the refused add took no use.
  EXPECT_EQ(a->GetUseCount(), 1u);
  a->Drop();
  other->Drop();
}

TEST_F(ContextChainTest, DroppingTheHeadPromotesItsSuccessorAndTheLastEmptiesTheChain) {
  auto* first = new TestObject(5, "first", left);
  auto* second = new TestObject(5, "second", left);
  second->Use();  // kept alive by the test after it leaves the chain
  second->DropFromContextChain();
  EXPECT_EQ(left->Head(5), first);
  EXPECT_EQ(second->GetContext(), nullptr);
  EXPECT_EQ(second->GetNextInContext(), nullptr);
  // The chain's use and the test's use made 2, and leaving the chain gave one back.
  EXPECT_EQ(second->GetUseCount(), 1u);
  first->DropFromContextChain();  // the chain held its only use
  EXPECT_EQ(left->Head(5), nullptr);
  EXPECT_EQ(left->GetUseCount(), 1u);
  second->Drop();
}

TEST_F(ContextChainTest, DroppingAnObjectMissingFromItsChainIsReported) {
  auto* a = new TestObject(5, "a", left);
  a->Use();
  // The chain loses the object behind its back.
  *left->GetContextChainAnchor(5) = nullptr;
  ExpectBoxes(1);
  a->DropFromContextChain();
  EXPECT_EQ(LastBoxText(),
            "Internal error: Thing 'a' does not appear in the context chain of Container 'left'");
  // The failed removal changes nothing: the context stays, and both the chain's use and the test's
  // use remain.
  EXPECT_EQ(a->GetContext(), left);
  EXPECT_EQ(a->GetUseCount(), 2u);
  // Put it back so that it leaves cleanly.
  *left->GetContextChainAnchor(5) = a;
  // The first Drop takes the count from 2 to 1, and the second gives up the last use, which needs
  // a to be findable in its chain again.
  a->Drop();
  a->Drop();
}

TEST_F(ContextChainTest, SwitchContextMovesOnlyToAnotherContext) {
  auto* a = new TestObject(5, "a", left);
  a->SwitchContext(left);
  // Null does not mean detach; like the current context, it leaves the object where it is.
  a->SwitchContext(nullptr);
  EXPECT_EQ(a->GetContext(), left);
  EXPECT_EQ(a->GetUseCount(), 1u);
  EXPECT_EQ(left->GetUseCount(), 2u);
  a->SwitchContext(right);
  EXPECT_EQ(a->GetContext(), right);
  EXPECT_EQ(right->Head(5), a);
  EXPECT_EQ(left->Head(5), nullptr);
  // The move is neutral for a itself, while one container use passes from left (2 to 1) to right
  // (1 to 2).
  EXPECT_EQ(a->GetUseCount(), 1u);
  EXPECT_EQ(left->GetUseCount(), 1u);
  EXPECT_EQ(right->GetUseCount(), 2u);
  a->Drop();
}

TEST_F(ContextChainTest, WalksUpTheContexts) {
  CQNRepository::m_nLibraryClass = 7;
  auto* model = new TestContainer(9, "model", left);
  auto* part = new TestObject(5, "part", model);
  // The contexts above part are model (9) and then left (7). The cast selects the overload that
  // takes a class number rather than a name.
  EXPECT_EQ(part->GetContext(static_cast<unsigned short>(7)), left);
  // Class 0 accepts any class, so the nearest context is returned.
  EXPECT_EQ(part->GetContext(static_cast<unsigned short>(0)), model);
  EXPECT_EQ(part->GetContext("Container"), model);
  EXPECT_EQ(part->GetContext("container"), nullptr);
  // Unlike GetContext, the logical walk starts at the object itself, yet class 0 still gives the
  // parent.
  EXPECT_EQ(part->GetLogicalContext(5), part);
  EXPECT_EQ(part->GetLogicalContext(7), left);
  EXPECT_EQ(part->GetLogicalContext(0), model);
  EXPECT_EQ(part->GetLogicalContext(3), nullptr);
  EXPECT_EQ(part->GetPersistenceUnitObject(), model);
  EXPECT_EQ(part->GetLibrary(), left);
  EXPECT_EQ(left->GetLibrary(), left);
  EXPECT_TRUE(left->IsContainer());
  auto* loose = new TestObject(5, "loose");
  EXPECT_EQ(loose->GetLibrary(), nullptr);
  EXPECT_EQ(loose->GetPersistenceUnitObject(), nullptr);
  loose->Drop();
  part->Drop();
  model->Drop();
}

TEST_F(ContextChainTest, CheckContextChainVisitsTheMembersOfClassZero) {
  struct Counting : TestObject {
    using TestObject::TestObject;
    // Replaces the inherited check, so a visit is counted and goes no deeper.
    void CheckContextChain() override { ++checked; }
    int checked = 0;
  };
  auto* a = new Counting(0, "a", left);
  auto* b = new Counting(0, "b", left);
  left->CheckContextChain();
  EXPECT_EQ(a->checked, 1);
  EXPECT_EQ(b->checked, 1);
  a->Drop();
  b->Drop();
}

TEST_F(ContextChainTest, BaseAddAndRemoveAreNotSupported) {
  auto* a = new TestObject(5, "a");
  ExpectBoxes(2);
  EXPECT_EQ(a->Add(left), 2);
  EXPECT_EQ(box->Calls()[0].text,
            "Add function called for Thing 'a'. Add is not supported for objects of class Thing");
  EXPECT_EQ(a->Remove(left), 2);
  EXPECT_EQ(
      box->Calls()[1].text,
      "Remove function called for a Thing. Remove is not supported for objects of class Thing");
  EXPECT_EQ(CMessage::EventCount(), 2);
  a->Drop();
}

using DropTest = RepoCoreTest;

TEST_F(DropTest, DropGivesBackOneUse) {
  auto* a = new TestObject(5, "a");
  a->Use();
  EXPECT_EQ(a->Drop(), 1u);
  EXPECT_TRUE(CQNObject::IsValidObject(a));
  EXPECT_EQ(a->Drop(), 0u);
  // Only the address is looked up here; the deleted object must not be called.
  EXPECT_FALSE(CQNObject::IsValidObject(a));
}

TEST_F(DropTest, LastDropOfAnOpenObjectIsRefused) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {{"model one", "model one"}, {"", "[unnamed]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* a = new TestObject(5, c.name);
    a->SetObjectFlags(kQNFlagOpen);
    ExpectBoxes(1);
    // The refused Drop puts the use back, so it returns 1 instead of 0.
    EXPECT_EQ(a->Drop(), 1u);
    EXPECT_EQ(LastBoxText(),
              std::string("Use count set to 0 for open Thing '") + c.shown + "'. Ignored ");
    EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 8u);
    EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 0u);
    EXPECT_TRUE(a->IsValid());
    EXPECT_EQ(a->GetUseCount(), 1u);
    // The open flag has to go first, or this last Drop would be refused as well.
    a->SetObjectFlags(0);
    EXPECT_EQ(a->Drop(), 0u);
  }
}

TEST_F(DropTest, DropOfAMemberUnchainsItBeforeDeleting) {
  auto* container = new TestContainer(7, "box");
  auto* a = new TestObject(5, "a", container);
  auto* b = new TestObject(5, "b", container);
  EXPECT_EQ(b->Drop(), 0u);
  EXPECT_EQ(container->Head(5), a);
  // The container had its own use plus one for each of two members, 3 in all, and lost one with b.
  EXPECT_EQ(container->GetUseCount(), 2u);
  a->Drop();
  container->Drop();
  EXPECT_TRUE(box->Calls().empty());
}

}  // namespace
}  // namespace repocore_test
