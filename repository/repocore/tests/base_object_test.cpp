// The base object: its name, twin, client object, emptiness, client
// handles, and the application information.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "repository/repocore/app_info.h"
#include "repository/repocore/client_object.h"
#include "repository/repocore/tests/base_fixture.h"

namespace repocore_test {
namespace {

// Checks base objects on small hand-built structures: free-standing objects, or members placed in
// a BaseContainer whose iterators are counted. The fixture hooks its counter into the deletion of
// those iterators, so a test can tell both that a lookup walked the container and that it freed
// its iterator. Objects are made with new and given up through Release or Drop, with members taken
// out of their chains before the container goes. The counter is declared before the guard, so the
// guard is destroyed first and unhooks it while it still exists.
class BaseObjectTest : public RepoCoreTest {
 protected:
  int destroyed = 0;
  CountDeletedIterators counting{&destroyed};
};

// The constructor and SetName both cut 200 characters to 128, and both turn a null name into an
// empty string, so GetName never gives null here.
TEST_F(BaseObjectTest, NamesAreCutTo128Characters) {
  const std::string long200(200, 'n');
  auto* object = new CQNBaseObject(5, long200.c_str(), nullptr, 1);
  EXPECT_EQ(std::string(object->GetName()), std::string(128, 'n'));
  EXPECT_EQ(object->GetNameLength(), 128);
  object->SetName("short");
  EXPECT_STREQ(object->GetName(), "short");
  object->SetName(long200.c_str());
  EXPECT_EQ(object->GetNameLength(), 128);
  object->SetName(nullptr);
  EXPECT_STREQ(object->GetName(), "");
  auto* unnamed = new CQNBaseObject(5, nullptr, nullptr, 2);
  EXPECT_STREQ(unnamed->GetName(), "");
  EXPECT_EQ(unnamed->Name(), "");
  Release(unnamed);
  Release(object);
}

TEST_F(BaseObjectTest, TwinsPairBothWaysAndDestructionBreaksThePair) {
  auto* a = new CQNBaseObject(5, "a", nullptr, 1);
  auto* b = new CQNBaseObject(6, "b", nullptr, 2);
  a->SetTwin(b);
  EXPECT_EQ(a->GetTwin(), b);
  EXPECT_EQ(b->GetTwin(), a);
  // Releasing one twin must clear the other's pointer, or b would keep the address of a destroyed
  // object.
  Release(a);
  EXPECT_EQ(b->GetTwin(), nullptr);
  // Unpairing from one side, and a non-base object does not count as a twin.
  auto* c = new CQNBaseObject(5, "c", nullptr, 3);
  b->SetTwin(c);
  auto* plain = new TestObject(5, "plain");
  EXPECT_EQ(b->GetTwin(), c);
  // A TestObject cannot be a twin, so this acts like unpairing c, and b loses its partner as well.
  c->SetTwin(plain);
  EXPECT_EQ(c->GetTwin(), nullptr);
  EXPECT_EQ(b->GetTwin(), nullptr) << "a twin given up lets go too";
  plain->Drop();
  // A new pairing takes each side away from its old twin.
  auto* d = new CQNBaseObject(5, "d", nullptr, 4);
  b->SetTwin(c);
  // c is still paired with b here. Taking c over has to clear b's side, otherwise b would point at
  // an object paired with d.
  d->SetTwin(c);
  EXPECT_EQ(c->GetTwin(), d);
  EXPECT_EQ(b->GetTwin(), nullptr);
  Release(c);
  EXPECT_EQ(d->GetTwin(), nullptr);
  Release(d);
  Release(b);
}

// A message is reported when a handle is given but both class name and context are missing. With a
// class name, or without a handle, the answer is a silent 0, which the unchanged event count and
// serial show.
TEST_F(BaseObjectTest, ObjectFromClientHandleNeedsAContext) {
  int token = 0;
  ExpectBoxes(1);
  EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle(nullptr, &token, nullptr), 0u);
  EXPECT_EQ(LastBoxText(),
            "Internal Error. Missing class name or context in ObjectFromClientHandle  ");
  EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 16u);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 2u);
  const int logged = CMessage::EventCount();
  const DWORD serial = CMessage::GetNextSerial();
  EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle("Entity", &token, nullptr), 0u);
  EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle(nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(CMessage::EventCount(), logged);
  EXPECT_EQ(CMessage::GetNextSerial(), serial) << "nothing more was reported";
}

TEST_F(BaseObjectTest, ObjectFromClientHandleWalksTheContext) {
  auto* library = new BaseContainer(9, "library");
  auto* a = new CQNBaseObject(5, "a", library, 1);
  auto* b = new CQNBaseObject(6, "b", library, 2);
  int ha = 0, hb = 0, none = 0;
  // Client handles are just addresses to compare, so locals will do.
  a->SetClientHandle(&ha);
  b->SetClientHandle(&hb);
  EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle(nullptr, &hb, library), b->GetHandle());
  EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle(nullptr, &none, library), 0u);
  // Two lookups without a class name, one found and one not, each made an iterator and deleted it.
  EXPECT_EQ(destroyed, 2);
  // With a class name, only the chain of that class (the repository gives
  // the id; with no class table loaded that is the chain of class 0).
  EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle("Entity", &ha, library), 0u);
  // Client handles are forgotten for the object and its contents.
  library->ClearClientHandles();
  EXPECT_EQ(a->GetClientHandle(), nullptr);
  EXPECT_EQ(b->GetClientHandle(), nullptr);
  // The chain heads live inside the library, so the members are unlinked while it still exists.
  a->DropFromContextChain();
  b->DropFromContextChain();
  Release(library);
}

TEST_F(BaseObjectTest, FindPhysicalPropObjValLooksInTheLibraryByClass) {
  // Makes class 9 the library class, so that the container counts as the library to search.
  CQNRepository::m_nLibraryClass = 9;
  auto* library = new BaseContainer(9, "library");
  auto* a = new CQNBaseObject(5, "a", library, 1);
  auto* b = new CQNBaseObject(6, "b", library, 2);
  int ha = 0;
  a->SetClientHandle(&ha);
  // Both members carry the same handle, so the class alone decides which one is found.
  b->SetClientHandle(&ha);
  EXPECT_EQ(b->FindPhysicalPropObjVal(&ha, 5), a);
  EXPECT_EQ(b->FindPhysicalPropObjVal(&ha, 6), b);
  // A null handle gives null without a message, unlike a handle that is not found.
  EXPECT_EQ(b->FindPhysicalPropObjVal(nullptr, 5), nullptr);
  ExpectBoxes(1);
  EXPECT_EQ(a->FindPhysicalPropObjVal(&ha, 7), nullptr);
  EXPECT_EQ(LastBoxText(), "Internal error.  referred to by a not found");
  EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 12u);
  // Three of the four lookups walked the library; the one with a null handle did not.
  EXPECT_EQ(destroyed, 3);
  a->DropFromContextChain();
  b->DropFromContextChain();
  Release(library);
}

TEST_F(BaseObjectTest, FullSubjectNameIsCutToTheBuffer) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  char buffer[32];
  object->GetFullSubjectName(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "<Main Subject Area>");
  // Filled with x so that a missing terminator would show. Six bytes leave room for five
  // characters and the zero, hence "<Main".
  char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  object->GetFullSubjectName(small, sizeof small);
  EXPECT_STREQ(small, "<Main");
  Release(object);
}

class BuiltinClient : public CQNClientObject {
 public:
  int IsBuiltin() override { return 1; }
};

// Without a client object the answer is 0; with one, the client's own answer is passed on. The
// clients are locals, so the object is released before they go.
TEST_F(BaseObjectTest, IsBuiltinFollowsTheClientObject) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  EXPECT_EQ(object->IsBuiltin(), 0);
  BuiltinClient client;
  object->SetClientObject(&client);
  EXPECT_EQ(object->IsBuiltin(), 1);
  CQNClientObject plain;
  object->SetClientObject(&plain);
  EXPECT_EQ(object->IsBuiltin(), 0);
  Release(object);
}

TEST_F(BaseObjectTest, EmptinessCountsContentsPhysicalAndTextPropertiesButDescription) {
  struct Naming : pm::repocore::BuiltObjectNaming {
    // Gives "Description" the id 781 and other names 0, so IsEmpty can tell which text property to
    // pass over.
    unsigned short propertyId(CQNObject*, const char* name) override {
      return std::strcmp(name, "Description") == 0 ? 781 : 0;
    }
  } naming;
  pm::repocore::SetObjectNamingHost(&naming);
  auto* container = new BaseContainer(9, "c");
  EXPECT_TRUE(container->IsEmpty());
  container->SetTextProp(781, kTvrTypeText, 5, "desc");
  EXPECT_TRUE(container->IsEmpty()) << "the description does not count";
  container->SetTextProp(782, kTvrTypeText, 5, "note");
  EXPECT_FALSE(container->IsEmpty());
  // A text of length 0 takes property 782 out of the count again, so that the next check depends
  // on the physical property alone.
  container->SetTextProp(782, kTvrTypeText, 0, "");
  container->SetPhysicalProp(3, DWORD{1}, 0, 1);
  EXPECT_FALSE(container->IsEmpty());
  container->ClearPhysicalProps();
  auto* member = new CQNBaseObject(5, "m", container, 1);
  EXPECT_FALSE(container->IsEmpty());
  member->DropFromContextChain();
  // Property 781 is still set at this point and still does not count.
  EXPECT_TRUE(container->IsEmpty());
  // No iterator at all: empty whatever it holds.
  auto* leaf = new CQNBaseObject(5, "leaf", nullptr, 2);
  // Holds a physical property, but a plain base object has no iterator, and that decides first.
  leaf->SetPhysicalProp(3, DWORD{1}, 0, 1);
  EXPECT_TRUE(leaf->IsEmpty());
  Release(leaf);
  // The container made as many iterators as were deleted, so IsEmpty leaks none.
  EXPECT_EQ(destroyed, container->iterators);
  Release(container);
}

TEST_F(BaseObjectTest, BaseOperationsOfTheAddedTable) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  auto* image = new CQNBaseObject(5, "o", nullptr, 1);
  EXPECT_EQ(object->GetType(), 0);
  EXPECT_EQ(object->GetSysId(), 0u);
  EXPECT_EQ(object->GetSequence(), -1);
  EXPECT_EQ(object->GetDBMSId(), 0u);
  // The base versions of these operations all answer 5, whatever they are given.
  EXPECT_EQ(object->SetWindow(), 5);
  EXPECT_EQ(object->Refresh(nullptr, nullptr, 0), 5);
  EXPECT_EQ(object->Review(nullptr, nullptr), 5);
  EXPECT_EQ(object->ServerAddMember(image), 5);
  EXPECT_EQ(object->ServerRemoveMember(image), 5);
  EXPECT_EQ(object->ObjectFromClientHandle(static_cast<void*>(object)), 0u);
  // Setting the image on one object links both ways, as the next two checks show.
  object->SetImageFromDBMS(image);
  EXPECT_EQ(object->GetImage(), image);
  EXPECT_EQ(image->GetImage(), object);
  EXPECT_EQ(object->GetTextPropOwner(), object);
  EXPECT_EQ(object->GetPhysPropOwner(), object);
  EXPECT_EQ(object->GetTextPropHandler(), static_cast<CQNTextPropHandler*>(object));
  int token = 0;
  object->SetClientHandle(&token);
  object->ResetClientHandles();
  EXPECT_EQ(object->GetClientHandle(), nullptr);
  // Breaks the link before the image is released, so object does not keep a pointer to it.
  object->SetImage(nullptr);
  Release(image);
  Release(object);
}

TEST_F(BaseObjectTest, AppInfoIsOneObjectUntilTerminated) {
  // Drops an instance left by earlier code, so that the build number starts at 0.
  QNOAppInfo::Terminate();
  QNOAppInfoI* first = AppInfo();
  EXPECT_EQ(AppInfo(), first);
  EXPECT_EQ(QNOAppInfo::Instance(), first);
  EXPECT_EQ(first->ClientBuildNumber(), 0u);
  first->SetClientBuildNumber(1115);
  EXPECT_EQ(AppInfo()->ClientBuildNumber(), 1115u);
  QNOAppInfo::Terminate();
  QNOAppInfo::Terminate();  // nothing left to delete
  // The build number is compared and not the address, since a new object may be placed where the
  // old one was.
  EXPECT_EQ(AppInfo()->ClientBuildNumber(), 0u) << "a new one";
  QNOAppInfo::Terminate();
}

}  // namespace
}  // namespace repocore_test
