// Opening and closing objects with their contents, versions from the server
// and the archive decision.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "repository/repocore/tests/base_fixture.h"
#include "repository/repocore/tests/server_operation_scope.h"

namespace repocore_test {
namespace {

// A member whose Close answers a code of the test's choosing.
class ClosingMember : public CQNBaseObject {
 public:
  ClosingMember(const char* name, CQNObject* context, TVRRC answer, std::vector<std::string>* log)
      : CQNBaseObject(5, name, context, 0), answer_(answer), log_(log) {}
  // The call is logged before the answer is chosen, so a refusing member appears in the log too. A
  // nonzero answer returns without reaching the base Close and the member keeps its state; 0 lets
  // the base do the real closing.
  TVRRC Close(WORD flags) override {
    log_->push_back(std::string("close ") + GetName());
    return answer_ != 0 ? answer_ : CQNBaseObject::Close(flags);
  }

 private:
  TVRRC answer_;
  std::vector<std::string>* log_;
};

// The fixture is itself the server: SetUp registers it as the host, and just the procedure gate is
// overridden. A test sets version and answer before it acts and reads calls afterwards.
class OpenCloseTest : public RepoCoreTest, public pm::repocore::BuiltServerOperations {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::repocore::SetServerOperationHost(this);
  }
  // Records every gate call and writes the outputs back as a server would.
  TVRRC call(const char* procedure, int*, std::vector<pm::repocore::ServerCallParam>& ps) override {
    RecordedCall seen{procedure, ps, {}};
    // Values are taken during the call, because a parameter carries only an address, which need
    // not stay valid once the caller returns.
    for (auto& p : ps) {
      long value = 0;
      // Outputs and inputs of other widths record 0, so inputs has one entry per parameter and
      // inputs[i] belongs to params[i].
      if ((p.kind & pm::repocore::kParamOutput) == 0 && p.length == 4)
        std::memcpy(&value, p.address, 4);
      seen.inputs.push_back(value);
      // The outputs are written back as a server would.
      if ((p.kind & pm::repocore::kParamOutput) != 0 && p.length == 4)
        std::memcpy(p.address, &version, 4);
      if ((p.kind & pm::repocore::kParamOutput) != 0 && p.length == 2) {
        const std::int16_t status = 1;
        std::memcpy(p.address, &status, 2);
      }
    }
    // The outputs are filled before the answer is returned, so a failing answer still comes with
    // written outputs.
    calls.push_back(seen);
    return answer;
  }

  int destroyed = 0;
  CountDeletedIterators counting{&destroyed};
  std::vector<RecordedCall> calls;
  std::int32_t version = 0;
  TVRRC answer = 0;
};

TEST_F(OpenCloseTest, MarkOpenHoldsOneUseHoweverOftenItIsCalled) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  const unsigned before = object->GetUseCount();
  EXPECT_EQ(object->MarkOpen(1), 0);
  EXPECT_EQ(object->MarkOpen(0x11), 0);
  EXPECT_TRUE(object->IsOpen());
  EXPECT_EQ(object->GetOpenFlags(), 0x11) << "opening again replaces the flags";
  // Two calls of MarkOpen raise the count by one in all, which is why the single MarkClosed below
  // brings it back.
  EXPECT_EQ(object->GetUseCount(), before + 1);
  EXPECT_EQ(object->MarkClosed(), 0);
  EXPECT_FALSE(object->IsOpen());
  EXPECT_EQ(object->GetUseCount(), before);
  EXPECT_EQ(object->MarkClosed(), 0) << "closing a closed object does nothing";
  EXPECT_EQ(object->GetUseCount(), before);
  Release(object);
}

TEST_F(OpenCloseTest, CloseOfAnObjectWithoutContentsClosesItOnTheServer) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  object->Use();  // a holder keeps it past the close
  object->MarkOpen(1);
  EXPECT_EQ(object->Close(0), 0);
  EXPECT_FALSE(object->IsOpen());
  // Creation, Use and MarkOpen make three uses; Close gives back only the one held for being open.
  EXPECT_EQ(object->GetUseCount(), 2u);
  // Closed already: nothing more happens.
  EXPECT_EQ(object->Close(0), 0);
  EXPECT_EQ(object->GetUseCount(), 2u);
  object->Drop();
  Release(object);
}

TEST_F(OpenCloseTest, CloseClosesTheMembersAndDropsThemFromMemory) {
  std::vector<std::string> log;
  auto* container = new BaseContainer(9, "model");
  auto* a = new ClosingMember("a", container, 0, &log);
  auto* b = new ClosingMember("b", container, 0, &log);
  a->MarkOpen(1);
  // The handles are fetched first because the members are gone after the close; a handle can still
  // be checked then, without touching the old pointer.
  const DWORD ha = a->GetHandle();
  const DWORD hb = b->GetHandle();
  container->MarkOpen(1);
  EXPECT_EQ(container->Close(0), 0);
  // Only a was marked open, yet both members are logged: Close reaches closed members as well.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(container->IsOpen());
  // The members left their chains with their last use.
  EXPECT_FALSE(CQNObject::IsValidObject(ha));
  EXPECT_FALSE(CQNObject::IsValidObject(hb));
  EXPECT_EQ(container->GetUseCount(), 1u);
  EXPECT_EQ(destroyed, container->iterators) << "every iterator is deleted";
  Release(container);
}

TEST_F(OpenCloseTest, AFailingMemberLeavesTheContainerOpenWithItsMembers) {
  std::vector<std::string> log;
  auto* container = new BaseContainer(9, "model");
  auto* a = new ClosingMember("a", container, 0, &log);
  // The code 41 must come out of the container's Close unchanged.
  auto* b = new ClosingMember("b", container, 41, &log);
  container->MarkOpen(1);
  EXPECT_EQ(container->Close(0), 41);
  EXPECT_TRUE(container->IsOpen());
  EXPECT_TRUE(CQNObject::IsValidObject(a));
  EXPECT_TRUE(CQNObject::IsValidObject(b));
  EXPECT_EQ(a->GetContext(), container);
  EXPECT_EQ(b->GetContext(), container);
  EXPECT_EQ(destroyed, container->iterators);
  // The failed close kept the open use and both members, so the test gives them back itself before
  // the container goes.
  container->MarkClosed();
  a->DropFromContextChain();
  b->DropFromContextChain();
  Release(container);
}

TEST_F(OpenCloseTest, UpdateVersionReadsTheServersVersion) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 812);
  version = 34;
  EXPECT_EQ(object->UpdateVersion(), 0);
  ASSERT_EQ(calls.size(), 1u);
  const RecordedCall& call = calls[0];
  EXPECT_EQ(call.procedure, "qn_Object_GetVersion");
  ASSERT_EQ(call.params.size(), 3u);
  EXPECT_EQ(call.params[0].kind, 0x0001);
  EXPECT_EQ(call.params[0].length, 4);
  EXPECT_EQ(call.inputs[0], 812);
  // The kinds of outputs differ from inputs by the bit 0x8000. The fixture puts 34 into the
  // four-byte output and 1 into the two-byte one.
  EXPECT_EQ(call.params[1].kind, 0x8001);
  EXPECT_EQ(call.params[1].length, 4);
  EXPECT_EQ(call.params[2].kind, 0x8001);
  EXPECT_EQ(call.params[2].length, 2);
  EXPECT_EQ(object->GetVersion(), 34u);
  EXPECT_TRUE(object->IsOnServer());

  version = 0;
  EXPECT_EQ(object->UpdateVersion(), 0);
  EXPECT_FALSE(object->IsOnServer()) << "version 0 is not on the server";
  // The call's code comes back unchanged.
  answer = 69;
  EXPECT_EQ(object->UpdateVersion(), 69);
  Release(object);
}

TEST_F(OpenCloseTest, IncrementVersionPassesTheSessionTheIdAndZero) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 812);
  EXPECT_EQ(object->IncrementVersion(nullptr), 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].procedure, "qn_PU_IncrementVersion");
  ASSERT_EQ(calls[0].params.size(), 3u);
  for (const auto& p : calls[0].params) {
    EXPECT_EQ(p.kind, 0x0001);
    EXPECT_EQ(p.length, 4);
  }
  EXPECT_EQ(calls[0].inputs, (std::vector<long>{0, 812, 0})) << "no repository: session 0";

  auto* repository = new BareRepository();
  CQNObject::SetCurrentRepository(repository);
  repository->SetSessionId(77);
  answer = 15;
  // This time an object is passed instead of null, yet the third value sent is still 0; only the
  // session changes, from 0 to 77.
  EXPECT_EQ(object->IncrementVersion(object), 15);
  EXPECT_EQ(calls[1].inputs, (std::vector<long>{77, 812, 0}));
  // The static pointer is cleared before the drop so that it does not outlast the repository.
  CQNObject::SetCurrentRepository(nullptr);
  repository->Drop();
  Release(object);
}

TEST_F(OpenCloseTest, LockedByAsksTheCurrentRepositoryForTheObjectsId) {
  // The repository's answer from the server's lock listing is tested with
  // the sessions; without a listing nobody holds the object.
  auto* object = new CQNBaseObject(5, "o", nullptr, 812);
  // The buffer starts with text, so finding it empty later proves that LockedBy wrote to it even
  // though nobody holds the object.
  char text[32] = "old";
  EXPECT_EQ(object->LockedBy(text), 0u) << "no repository";
  auto* repository = new BareRepository();
  CQNObject::SetCurrentRepository(repository);
  ExpectBoxes(2);  // no query connection, then no catalogue to list the locks with
  EXPECT_EQ(object->LockedBy(text), 0u);
  EXPECT_STREQ(text, "");
  CQNObject::SetCurrentRepository(nullptr);
  repository->Drop();
  Release(object);
}

TEST_F(OpenCloseTest, ClearObjectIdsForgetsTheIdsOfTheContents) {
  auto* container = new BaseContainer(9, "model");
  container->SetId(4);
  auto* a = new CQNBaseObject(5, "a", container, 10);
  auto* b = new CQNBaseObject(6, "b", container, 11);
  container->ClearObjectIds();
  EXPECT_EQ(a->GetId(), 0u);
  EXPECT_EQ(b->GetId(), 0u);
  EXPECT_EQ(container->GetId(), 4u) << "only the contents";
  // One pass over the contents needs one iterator, and that one is deleted.
  EXPECT_EQ(destroyed, 1);
  a->DropFromContextChain();
  b->DropFromContextChain();
  Release(container);
}

TEST_F(OpenCloseTest, WithoutAConnectionTheCallsFail) {
  // This undoes the registration made by SetUp; every server operation below then answers 19.
  pm::repocore::SetServerOperationHost(nullptr);
  auto* object = new CQNBaseObject(5, "o", nullptr, 812);
  // A local version of 3 shows that neither the failing UpdateVersion nor the failing Open
  // overwrites it.
  object->SetVersion(3);
  EXPECT_EQ(object->UpdateVersion(), 19);
  EXPECT_EQ(object->GetVersion(), 3u);
  EXPECT_EQ(object->IncrementVersion(nullptr), 19);
  EXPECT_EQ(object->Open(1), 19);
  EXPECT_EQ(object->GetVersion(), 3u);
  object->Close(0);
  Release(object);
}

TEST_F(OpenCloseTest, OpenLoadsThePhysicalPropertiesUnlessFlag4IsSet) {
  // Its open only marks the object, and its load fails with 20, so the code that Open returns
  // tells which step it came from.
  struct Steps : pm::repocore::BuiltServerOperations {
    std::vector<std::string> steps;
    TVRRC open(CQNObject* o, WORD flags) override {
      steps.push_back("open " + std::to_string(flags));
      return o->MarkOpen(flags);
    }
    TVRRC loadPhysicalProps(CQNObject*) override {
      steps.push_back("load");
      return 20;
    }
  } server;
  ServerOperationScope serving(server);
  auto* object = new CQNBaseObject(5, "o", nullptr, 812);
  // With flag 4 the load is never asked for, so its 20 cannot show and the open's 0 comes back.
  EXPECT_EQ(object->Open(0x4), 0);
  EXPECT_EQ(server.steps, (std::vector<std::string>{"open 4"}));
  EXPECT_EQ(object->Open(0x1), 20) << "the load's code";
  EXPECT_EQ(server.steps, (std::vector<std::string>{"open 4", "open 1", "load"}));
  // Both opens together hold one use, even after the failed load, so one MarkClosed is enough.
  object->MarkClosed();
  Release(object);
}

TEST_F(OpenCloseTest, ArchivingFollowsTheImageAndTheComparisonState) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  auto* image = new CQNBaseObject(5, "o", nullptr, 1);
  EXPECT_TRUE(object->ShouldBeArchived()) << "no image";
  object->SetCompState(kTvrCompSame);
  EXPECT_TRUE(object->ShouldBeArchived()) << "still no image";
  object->SetImage(image);
  // Only an image together with the state "same" spares the object; with "same" alone, or with an
  // image and "changed", it is archived.
  EXPECT_FALSE(object->ShouldBeArchived());
  object->SetCompState(kTvrCompChanged);
  EXPECT_TRUE(object->ShouldBeArchived());
  EXPECT_FALSE(object->IsLocked("x"));
  // The image is detached before it is released so that the object does not keep a pointer to it.
  object->SetImage(nullptr);
  Release(image);
  Release(object);
}

}  // namespace
}  // namespace repocore_test
