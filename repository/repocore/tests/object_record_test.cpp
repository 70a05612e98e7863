// The object record: validity, use counts, flags, memory statistics and the
// report of a delete that did not come through Drop.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/object_test_access.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

using ObjectRecordTest = RepoCoreTest;

// The object is built in a local buffer, because its bytes must still be readable after the
// destructor has run; memory given back by delete would not be.
TEST_F(ObjectRecordTest, MarkIsValidFromConstructionAndDestroyedAfterwards) {
  alignas(TestObject) unsigned char storage[sizeof(TestObject)];
  auto* object = new (storage) TestObject(1, "record");
  EXPECT_TRUE(object->IsValid());
  EXPECT_EQ(*CQNObjectTestAccess::Mark(*object), kQNObjectValid);
  // The place of the mark is worked out while the object lives. Afterwards the bytes are copied
  // from the buffer at that offset, without going through the dead object.
  const std::ptrdiff_t offset =
      reinterpret_cast<const unsigned char*>(CQNObjectTestAccess::Mark(*object)) - storage;
  // A destruction outside Drop is reported (class 1 is the repository).
  ExpectBoxes(1);
  object->~TestObject();
  EXPECT_EQ(LastBoxText(), "Internal error: Quillon destroyed unexpectedly");
  SHORT mark = 0;
  std::memcpy(&mark, storage + offset, sizeof mark);
  EXPECT_EQ(mark, kQNObjectDestroyed);
}

// An object starts with one use, whether it stands alone or in a chain, and a chained member takes
// a use of its container: 1 becomes 2. An object its context has no chain for starts at 0.
TEST_F(ObjectRecordTest, UseCountsByPlaceAtConstruction) {
  auto* lone = new TestObject(5, "lone");
  EXPECT_EQ(lone->GetUseCount(), 1u);
  EXPECT_EQ(lone->GetContext(), nullptr);

  // The list names the classes this container keeps chains for; class 6 is not among them.
  auto* container = new TestContainer(7, "box", nullptr, {5});
  auto* member = new TestObject(5, "member", container);
  EXPECT_EQ(member->GetUseCount(), 1u);
  EXPECT_EQ(member->GetContext(), container);
  EXPECT_EQ(container->GetUseCount(), 2u);

  // A context that keeps no chain for the class (a subject area under the
  // repository): no context and no use.
  auto* stray = new TestObject(6, "stray", container);
  EXPECT_EQ(stray->GetContext(), nullptr);
  EXPECT_EQ(stray->GetUseCount(), 0u);
  EXPECT_EQ(container->GetUseCount(), 2u);

  // Count 0 destroys without wrapping.
  DWORD strayHandle = stray->GetHandle();
  EXPECT_EQ(stray->Drop(), 0u);
  EXPECT_FALSE(CQNObject::IsValidObject(strayHandle));

  // The member's end unchains it and gives its use back, so the container falls from 2 to 1 and
  // its own Drop can reach 0.
  EXPECT_EQ(member->Drop(), 0u);
  EXPECT_EQ(container->GetUseCount(), 1u);
  EXPECT_EQ(container->Head(5), nullptr);
  EXPECT_EQ(container->Drop(), 0u);
  EXPECT_EQ(lone->Drop(), 0u);
  EXPECT_TRUE(box->Calls().empty());
}

// Having an id is not enough: with id 42 and version 0 the object still counts as not on the
// server. The master id starts as the object's own id.
TEST_F(ObjectRecordTest, NewObjectIsNotOnTheServerUntilItHasAVersion) {
  auto* object = new TestObject(5, "v", nullptr, 42);
  EXPECT_EQ(object->GetVersion(), 0u);
  EXPECT_FALSE(object->IsOnServer());
  EXPECT_EQ(object->GetMasterId(), 42u);
  EXPECT_EQ(object->GetMaxStringArg(), 250u);
  EXPECT_TRUE(object->IsOriginIdNull());
  object->SetVersion(3);
  EXPECT_TRUE(object->IsOnServer());
  object->Drop();
}

// A permission table is not required for HasPermissions; the profile flag suffices, and so does a
// table without the flag. Clear takes back both flags set here.
TEST_F(ObjectRecordTest, ProfileFlagAloneGivesPermissionsAndFreeingClearsIt) {
  auto* object = new TestObject(5, "p");
  EXPECT_FALSE(object->HasPermissions());
  object->SetHasProfile(1);
  object->SetIsPermissionClass(1);
  EXPECT_TRUE(object->HasPermissions());
  object->Clear();
  EXPECT_FALSE(object->HasPermissions());
  EXPECT_FALSE(object->IsPermissionClass());
  // The object takes over the table and frees it at its end, so the test must not free it.
  object->SetPermissions(rtm_create("perm", 0, 1));
  EXPECT_TRUE(object->HasPermissions());
  object->Drop();  // frees the table (the sanitizers see a leak otherwise)
}

TEST_F(ObjectRecordTest, FlagSettersTouchOnlyTheirBit) {
  struct Case {
    void (CQNObject::*set)(int);
    bool (CQNObject::*get)() const;
    WORD bit;
  };
  // SetIncomplete is overloaded, so the cast picks the version that takes an int.
  const Case cases[] = {
      {&CQNObject::SetHasProfile, &CQNObject::HasProfile, kQNFlagHasProfile},
      {&CQNObject::SetInScriptFlag, &CQNObject::IsInScript, kQNFlagInScript},
      {&CQNObject::SetIsPermissionClass, &CQNObject::IsPermissionClass, kQNFlagPermissionClass},
      {static_cast<void (CQNObject::*)(int)>(&CQNObject::SetIncomplete), &CQNObject::IsIncomplete,
       kQNFlagIncomplete},
  };
  auto* object = new TestObject(5, "f");
  for (const Case& c : cases) {
    // Bit 0x8000 belongs to none of the cases. It has to survive both the setting and the
    // clearing, which catches a setter that overwrites the whole word.
    object->SetObjectFlags(0x8000);
    (object->*c.set)(1);
    EXPECT_TRUE((object->*c.get)());
    EXPECT_EQ(object->GetObjectFlags(), 0x8000 | c.bit);
    (object->*c.set)(0);
    EXPECT_EQ(object->GetObjectFlags(), 0x8000);
  }
  object->SetObjectFlags(0);
  object->Skip();
  EXPECT_TRUE(object->IsSkipped());
  object->DontSkip();
  EXPECT_FALSE(object->IsSkipped());
  object->Drop();
}

// Current memory goes 100, 150, 50, while the high mark stays at 150. The totals are exact, so
// constructing the objects adds nothing by itself.
TEST_F(ObjectRecordTest, MemoryStatisticsKeepTheHighMark) {
  auto* a = new TestObject(5, "a");
  auto* b = new TestObject(5, "b");
  CQNObject::AddObject(a, 100);
  CQNObject::AddObject(b, 50);
  CQNObject::DeleteObject(a, 100);
  EXPECT_EQ(CQNObject::m_nObjectMemory, 50u);
  EXPECT_EQ(CQNObject::m_nHighObjectMemory, 150u);
  // Brings the static total back to where it started.
  CQNObject::DeleteObject(b, 50);
  a->Drop();
  b->Drop();
}

TEST_F(ObjectRecordTest, CountersFollowConstructionAndDestruction) {
  // The counters are static and may already hold objects from elsewhere, so the test compares
  // against their starting values. Destruction lowers the number alive but not the number created.
  const unsigned alive = CQNObject::m_nObjects;
  const unsigned created = CQNObject::m_nCreated;
  auto* a = new TestObject(5, "a");
  auto* b = new TestObject(5, "b");
  EXPECT_EQ(CQNObject::m_nObjects, alive + 2);
  EXPECT_EQ(CQNObject::m_nCreated, created + 2);
  a->Drop();
  b->Drop();
  EXPECT_EQ(CQNObject::m_nObjects, alive);
  EXPECT_EQ(CQNObject::m_nCreated, created + 2);
}

// A delete that bypasses Drop is reported, but must still leave the chain and the counts in order.
TEST_F(ObjectRecordTest, DeleteOutsideDropIsReportedAndUnchains) {
  auto* container = new TestContainer(7, "box");
  auto* member = new TestObject(1, "gone", container);
  auto* kept = new TestObject(1, "kept", container);
  ExpectBoxes(1);
  delete member;
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Internal error: Quillon destroyed unexpectedly");
  EXPECT_EQ(box->Calls()[0].caption, "Halvane Quillon");
  EXPECT_EQ(LastLogged(), "Internal error: Quillon destroyed unexpectedly");
  EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 16u);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 0u);
  EXPECT_EQ(container->Head(1), kept);
  EXPECT_EQ(kept->GetNextInContext(), nullptr);
  // The container had its own use and one for each of two members; the deleted member's use came
  // back, so 3 became 2.
  EXPECT_EQ(container->GetUseCount(), 2u);
  kept->Drop();
  container->Drop();
}

// Setting an image links both sides and releases earlier partners: b is paired with c until a
// takes b, which leaves c without an image.
TEST_F(ObjectRecordTest, ImagesPairOneToOne) {
  auto* a = new TestObject(5, "a");
  auto* b = new TestObject(5, "b");
  auto* c = new TestObject(5, "c");
  b->SetImage(c);
  a->SetImage(b);
  EXPECT_EQ(a->GetImage(), b);
  EXPECT_EQ(b->GetImage(), a);
  EXPECT_EQ(c->GetImage(), nullptr);
  // Destroying one side leaves the other without an image.
  a->Drop();
  EXPECT_EQ(b->GetImage(), nullptr);
  b->Drop();
  c->Drop();
}

TEST_F(ObjectRecordTest, ScalarTextPropertyGoesToThePhysicalProperty) {
  auto* object = new TestObject(5, "s");
  // The last field tells the kind: 1 for a number, 2 for text. The number does not reach the text
  // property, so the recorded id stays 0.
  IQNObject::Value number{7, nullptr, 1};
  object->SetScalarProperty(12, number);
  EXPECT_EQ(object->lastTextId, 0u);
  IQNObject::Value text{0, "hello", 2};
  object->SetScalarProperty(12, text);
  EXPECT_EQ(object->lastTextId, 12u);
  EXPECT_EQ(object->lastText, "hello");
  object->Drop();
}

// Without a connection every call fails as a stored-procedure failure (19);
// an object that is not on the server (id 0) is deleted without a call.
TEST_F(ObjectRecordTest, ServerCloseMarksClosedAndOtherServerOperationsFail) {
  auto* object = new TestObject(5, "srv");
  // Opening takes a use and closing gives it back, so the count goes from 1 to 2 and returns to 1.
  object->MarkOpen(0x11);
  EXPECT_TRUE(object->IsOpen());
  EXPECT_EQ(object->GetUseCount(), 2u);
  EXPECT_EQ(object->ServerClose(0), 0);
  EXPECT_FALSE(object->IsOpen());
  EXPECT_EQ(object->GetUseCount(), 1u);
  EXPECT_EQ(object->ServerOpen(1), 19);
  EXPECT_TRUE(object->IsOpen()) << "marked open whatever the call answered";
  // The failed open above still marked the object open, so it is closed again before the final
  // Drop.
  object->ServerClose(0);
  EXPECT_EQ(object->ServerCreate(), 19);
  EXPECT_EQ(object->ServerDelete(), 0);
  EXPECT_EQ(object->ServerSetProperty("Name"), 19);
  EXPECT_EQ(CQNObject::ServerCall("qn_Object_GetId", nullptr, 0), 19);
  object->Drop();
}

}  // namespace
}  // namespace repocore_test
