// Name spaces: unique names up and down a tree of name spaces, numbered
// variants, and dictionaries that never keep an entry of a dead string info.
#include "framework/coremeta/gv_name_space.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/coremeta/tests/gv_object_fixture.h"
#include "framework/coremeta/zenthra.h"

namespace coremeta_test {
namespace {

using R = GVFactoryRegistry;

// Builds one tree per test: root owns the name spaces and the named objects, and a name space owns
// the string infos that tie names to objects. A named object is therefore not owned by the name
// space that lists it. The helpers make items through the registry, so set-up has to register the
// types before the first Make.
class NameSpaceTest : public CoreMetaTest {
 protected:
  void SetUp() override {
    CoreMetaTest::SetUp();
    Zenthra::Initialize();
    new GVObjectFactoryT<T1Object, GVObject>(kT1, "T1", 1, 0, 1, 0, KWTTrue, KWTFalse);
    root = Make<GVObject>(2, nullptr);
  }
  void TearDown() override {
    // Root goes before the base class tears down, the reverse of SetUp; the tests leave the
    // objects it owns to this call.
    if (root != nullptr) root->Expunge(KWTTrue);
    CoreMetaTest::TearDown();
  }
  template <class T>
  T* Make(std::int16_t type, GVObject* owner) {
    return dynamic_cast<T*>(R::CreateItem(type, owner, nullptr, nullptr));
  }
  GVNameSpace* Space(std::int16_t validType = 2) {
    auto* space = Make<GVNameSpace>(GVNameSpace::kType, root);
    // 0 leaves the space without a valid type, and such a space refuses what is inserted.
    if (validType != 0) space->AddValidType(validType);
    return space;
  }
  GVObject* Named(const char* name, std::int16_t type = 2) {
    GVObject* object = Make<GVObject>(type, root);
    GVSPropertyAccessorT<KWTString> a{KWTString(name)};
    object->SetProperty(ZQProperty::kName, a, 2);
    return object;
  }
  static std::string NameOf(GVObject* object) {
    GVSPropertyRawAccessorT<KWTString> a;
    return object->GetProperty(ZQProperty::kName, a) == KWTTrue ? a.GetValue().data() : "";
  }
  GVStringInfo* InfoOf(GVNameSpace* space, GVObject* object) {
    // Searches the ownees instead of the dictionary, so an info is found by its object whatever
    // name it was entered under.
    for (GVObject* o : space->GetOwnees().items())
      if (auto* info = dynamic_cast<GVStringInfo*>(o);
          info != nullptr && info->GetObject() == object)
        return info;
    return nullptr;
  }
  GVObject* root = nullptr;
};

TEST_F(NameSpaceTest, MakeUniqueNumbersTakenNamesAndCountsTheVariants) {
  GVNameSpace* space = Space();
  GVObject* first = Named("Task");
  GVObject* second = Named("Task");
  GVObject* third = Named("Task");
  EXPECT_EQ(space->Insert(first, '_', 0, KWTTrue), KWTTrue);
  // KWTFalse here does not mean refused: the object is in, under another name. Only a name taken
  // over unchanged gives KWTTrue, so a caller that must tell a rename from a refusal has to look
  // at the name or the string info.
  EXPECT_EQ(space->Insert(second, '_', 0, KWTTrue), KWTFalse) << "renamed";
  EXPECT_EQ(space->Insert(third, '_', 0, KWTTrue), KWTFalse);
  EXPECT_EQ(NameOf(first), "Task");
  EXPECT_EQ(NameOf(second), "Task_2");
  EXPECT_EQ(NameOf(third), "Task_3");
  struct Expect {
    GVObject* object;
    long count, diff;
  };
  // The first holder's count covers itself and both variants, 3 in all. The difference count is
  // the number in the name, with 1 for the plain one.
  for (const Expect& e : {Expect{first, 3, 1}, Expect{second, 1, 2}, Expect{third, 1, 3}}) {
    SCOPED_TRACE(NameOf(e.object));
    GVStringInfo* info = InfoOf(space, e.object);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetCount(), e.count);
    EXPECT_EQ(info->GetDiffCount(), e.diff);
    EXPECT_EQ(space->FindObject(KWTString(NameOf(e.object).c_str())), e.object);
  }
  // The string infos stand in the name space's list, in creation order.
  GVVRefRawAccessor list;
  ASSERT_EQ(space->GetProperty(ZQProperty::kStringInfoList, list), KWTTrue);
  EXPECT_EQ(list.GetValueList().entries(), 3u);
  EXPECT_EQ(list.GetValueList().first(), InfoOf(space, first));
}

TEST_F(NameSpaceTest, LengthLimitCutsTheNameBeforeTheNumberOrRefusesWhenNothingIsLeft) {
  struct Case {
    long maxLength;
    char separator;
    bool accepted;
    const char* name;
  };
  // Without a separator the suffix is the single digit 2, so a limit of 6 leaves five characters
  // of Account. With '_' the suffix is _2: a limit of 3 leaves A, and a limit of 2 leaves nothing,
  // so the object is refused.
  const Case cases[] = {
      {6, '\0', true, "Accou2"},    // cut to 5, then the number
      {8, '\0', true, "Account2"},  // fits as it is
      {3, '_', true, "A_2"},        // one character left
      {2, '_', false, "Account"},   // the suffix alone fills the limit
      {1, '\0', false, "Account"},  // the suffix alone fills the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxLength);
    GVNameSpace* space = Space();
    // The plain name goes in even when it is longer than the limit, as the seven letters of
    // Account are with a limit of 1; the length matters only once a number has to be added.
    ASSERT_EQ(space->Insert(Named("Account"), c.separator, c.maxLength, KWTTrue), KWTTrue);
    GVObject* second = Named("Account");
    // Counted beforehand because Insert answers KWTFalse for a rename and a refusal alike; one
    // more ownee proves that the object was taken.
    const std::size_t infos = space->GetOwnees().entries();
    space->Insert(second, c.separator, c.maxLength, KWTTrue);
    EXPECT_EQ(NameOf(second), c.name);
    EXPECT_EQ(space->GetOwnees().entries(), infos + (c.accepted ? 1 : 0));
    if (!c.accepted) {
      EXPECT_EQ(InfoOf(space, second), nullptr);
    }
  }
}

TEST_F(NameSpaceTest, NamesAreCaseSensitiveAndTakenNamesRefusedWithoutMakeUnique) {
  GVNameSpace* space = Space();
  EXPECT_EQ(space->Insert(Named("Task"), '_', 0, KWTFalse), KWTTrue);
  EXPECT_EQ(space->Insert(Named("task"), '_', 0, KWTFalse), KWTTrue);
  GVObject* again = Named("Task");
  EXPECT_EQ(space->Insert(again, '_', 0, KWTFalse), KWTFalse);
  EXPECT_EQ(NameOf(again), "Task");
  EXPECT_EQ(space->GetDictionaryCount(), 2u);
  EXPECT_EQ(space->GetOwnees().entries(), 2u);
}

TEST_F(NameSpaceTest, OnlyValidTypesWithANameAreTaken) {
  GVNameSpace* none = Space(0);
  EXPECT_EQ(none->Insert(Named("Task"), '_', 0, KWTTrue), KWTFalse);
  EXPECT_EQ(none->GetOwnees().entries(), 0u);
  GVNameSpace* space = Space(2);
  EXPECT_EQ(space->Insert(Named("Other", kT1), '_', 0, KWTTrue), KWTFalse);
  EXPECT_EQ(space->Insert(Make<GVObject>(2, root), '_', 0, KWTTrue), KWTFalse) << "no name";
  space->AddValidType(kT1);
  EXPECT_EQ(space->Insert(Named("Other", kT1), '_', 0, KWTTrue), KWTTrue);
  space->RemoveValidType(kT1);
  EXPECT_EQ(space->IsValidFor(kT1), KWTFalse);
  EXPECT_EQ(space->IsValidFor(2), KWTTrue);
}

TEST_F(NameSpaceTest, SiblingsShareANameWhileChildAndAncestorBlockEachOther) {
  GVNameSpace* top = Space();
  GVNameSpace* left = Space();
  GVNameSpace* right = Space();
  top->AddChild(left);
  top->AddChild(right);
  EXPECT_EQ(left->GetAncestor(), top);
  EXPECT_EQ(left->Insert(Named("Shared"), '_', 0, KWTFalse), KWTTrue);
  EXPECT_EQ(right->Insert(Named("Shared"), '_', 0, KWTFalse), KWTTrue);
  EXPECT_EQ(top->Insert(Named("Shared"), '_', 0, KWTFalse), KWTFalse) << "child blocks ancestor";
  EXPECT_EQ(top->Insert(Named("Top"), '_', 0, KWTFalse), KWTTrue);
  EXPECT_EQ(left->Insert(Named("Top"), '_', 0, KWTFalse), KWTFalse) << "ancestor blocks child";
  GVObject* numbered = Named("Top");
  EXPECT_EQ(right->Insert(numbered, '_', 0, KWTTrue), KWTFalse);
  EXPECT_EQ(NameOf(numbered), "Top_2");
  // right still holds Top_2 from the numbering above. While attached it would block that name in
  // top; once detached it no longer does.
  top->RemoveChild(right);
  EXPECT_EQ(right->GetAncestor(), nullptr);
  EXPECT_EQ(top->Insert(Named("Top_2"), '_', 0, KWTFalse), KWTTrue) << "detached child";
}

TEST_F(NameSpaceTest, ExpungingNamedObjectsDeleteAndClearTypeFreeTheirNames) {
  GVNameSpace* space = Space();
  space->AddValidType(kT1);
  GVObject* task = Named("Task");
  ASSERT_EQ(space->Insert(task, '_', 0, KWTFalse), KWTTrue);
  // The string info goes with its object, which empties the space and frees the name for the next
  // insert.
  task->Expunge(KWTTrue);
  EXPECT_EQ(space->GetOwnees().entries(), 0u);
  EXPECT_EQ(space->Insert(Named("Task"), '_', 0, KWTFalse), KWTTrue);

  GVObject* kept = Named("Kept");
  ASSERT_EQ(space->Insert(kept, '_', 0, KWTFalse), KWTTrue);
  // Delete goes by object, not by name, so a namesake can't remove the entry.
  EXPECT_EQ(space->Delete(Named("Kept")), KWTFalse) << "another object of that name";
  EXPECT_EQ(space->Delete(kept), KWTTrue);
  EXPECT_EQ(space->Contains(KWTString("Kept")), KWTFalse);

  space->Insert(Named("One", kT1), '_', 0, KWTFalse);
  space->Insert(Named("Two", kT1), '_', 0, KWTFalse);
  // Called this way, it drops the names of the type and also the type from the valid ones; Task
  // stays because it has type 2.
  space->ClearType(kT1, KWTTrue);
  EXPECT_EQ(space->Contains(KWTString("One")), KWTFalse);
  EXPECT_EQ(space->Contains(KWTString("Two")), KWTFalse);
  EXPECT_EQ(space->Contains(KWTString("Task")), KWTTrue);
  EXPECT_EQ(space->IsValidFor(kT1), KWTFalse);
}

// Entries made under an object's earlier name, and entries a detached
// child received, used to outlive their string info.
TEST_F(NameSpaceTest, NoDictionaryKeepsAnEntryOfADestroyedStringInfo) {
  GVNameSpace* top = Space();
  GVNameSpace* child = Space();
  top->AddChild(child);
  GVObject* renamed = Named("Before");
  // child is still attached at this moment and receives the entry too, so this insert has to come
  // before RemoveChild.
  ASSERT_EQ(top->Insert(renamed, '_', 0, KWTFalse), KWTTrue);
  top->RemoveChild(child);  // keeps the entry it received
  GVSPropertyAccessorT<KWTString> rename{KWTString("After")};
  // The entry stays under Before while the object is now called After. Clean-up that went by the
  // current name would miss Before and hit the entry that other makes for After below.
  renamed->SetProperty(ZQProperty::kName, rename, 2);
  GVObject* other = Named("After");
  ASSERT_EQ(top->Insert(other, '_', 0, KWTFalse), KWTTrue);
  renamed->Expunge(KWTTrue);
  EXPECT_EQ(top->FindObject(KWTString("Before")), nullptr);
  EXPECT_EQ(child->FindObject(KWTString("Before")), nullptr);
  EXPECT_EQ(child->GetDictionaryCount(), 0u);
  EXPECT_EQ(top->FindObject(KWTString("After")), other) << "another string info's entry stays";
}

TEST_F(NameSpaceTest, SorterOrdersStringInfosByDifferenceCount) {
  GVNameSpace* space = Space();
  GVObject* objects[3] = {Named("N"), Named("N"), Named("N")};
  for (GVObject* o : objects) space->Insert(o, '\0', 0, KWTTrue);
  GVStringInfoSortOnDiffCount sorter;
  GVOwneeListIter infos(space, nullptr, &sorter);
  std::vector<long> diffs;
  // The iterator starts before the first info, so it must be advanced before GetValue. The cast
  // relies on the name space owning string infos only.
  while (++infos == KWTTrue)
    diffs.push_back(dynamic_cast<GVStringInfo*>(infos.GetValue())->GetDiffCount());
  EXPECT_EQ(diffs, (std::vector<long>{1, 2, 3}));
}

TEST_F(NameSpaceTest, StringInfoOutsideANameSpaceRefusesItsObject) {
  // Root is the owner here, not a name space; without one, SetObject leaves the object null.
  auto* info = Make<GVStringInfo>(GVStringInfo::kType, root);
  ASSERT_NE(info, nullptr);
  GVObject* named = Named("Loose");
  info->SetObject(named);
  EXPECT_EQ(info->GetObject(), nullptr);
  info->Expunge(KWTTrue);
}

}  // namespace
}  // namespace coremeta_test
