/*
 * Exercises the role dictionary that a model record owns, from its single lists up to its file
 * sections and the flat functions that walk it. The fixture creates the dictionary on first use,
 * and most tests fill its lists, then check ids, lookups and iteration order. The file tests build
 * the expected bytes by hand, hand them to the restore calls with a revision number, and check
 * both the fields and what happens on damage. The walk tests depend on state that the flat
 * functions keep between calls, so the fixture resets that state before it frees the dictionary.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/tests/role_test_util.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

using pm::test::Bytes;
using pm::test::RoleFile;

// Frees the dictionary that a model record owns, as freeing the model does.
void FreeDict(sModel& model) {
  // The exchange leaves the record's pointer null, so a second call frees nothing. That matters
  // when a test frees model_ itself and the fixture's destructor does so again.
  std::unique_ptr<CRDRoleDictionary> owned(std::exchange(model.role_dict, nullptr));
}

// Holds one model record whose dictionary pointer starts null, so a test can either let Dict()
// create the dictionary or have InitRoleDict or a restore work on a model without one.
class RoleDictTest : public pm::test::ProcdataTest {
 protected:
  RoleDictTest() { model_.role_dict = nullptr; }
  ~RoleDictTest() override {
    // The flat GetNext functions remember a walk between calls. Ending the walks here keeps one
    // test's unfinished walk from reaching the next test.
    pm::procdata::ResetRoleDictWalks();
    FreeDict(model_);
  }
  // Creates the dictionary on the first call and answers the same one afterwards. When
  // InitRoleDict has already filled model_, this gives access to that dictionary instead of making
  // a new one.
  CRDRoleDictionary& Dict() {
    if (!model_.role_dict) {
      auto dict = std::make_unique<CRDRoleDictionary>();
      // The association list needs its model: without one, AddAssociation refuses with 0, as the
      // no_model case further down shows.
      dict->GetAssociationList()->SetModel(&model_);
      model_.role_dict = dict.release();  // the model record owns its dictionary
    }
    return *model_.role_dict;
  }
  // Adds an unnamed role, names it in place and returns the slot id it was given. The add is
  // checked with EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  long AddRole(const std::string& name) {
    long id = -1;
    EXPECT_EQ(Dict().GetRoleList()->AddItem(CRDRoleContext(), id), 1);
    Dict().GetRoleList()->GetItemAt(id)->SetName(name);
    return id;
  }
  sModel model_ = {};
};

// Ids are slot numbers and stay stable when other items go. Slots 1 and then 0 are freed, so the
// next adds get 1 and then 0, in the order of removal and not of number; with no free slot left,
// the third add extends the list to slot 3.
TEST_F(RoleDictTest, FreeSlotsAreReusedOldestFirstThenTheListGrows) {
  for (long expect : {0, 1, 2}) EXPECT_EQ(AddRole("r"), expect);
  CRDRoleList& roles = *Dict().GetRoleList();
  EXPECT_EQ(roles.RemoveItem(1), 1);
  EXPECT_EQ(roles.RemoveItem(0), 1);
  // GetCount counts slots, freed ones included, while GetNumItems counts the items present: three
  // slots, one role left. A loop over ids must therefore run to GetCount and test IsValidIndex,
  // since GetItemAt throws on a free slot.
  EXPECT_EQ(roles.GetCount(), 3);
  EXPECT_EQ(roles.GetNumItems(), 1);
  EXPECT_FALSE(roles.IsValidIndex(0));
  EXPECT_THROW(roles.GetItemAt(0), XVListException);
  EXPECT_THROW(roles.RemoveItem(0), XVListException);
  EXPECT_EQ(AddRole("a"), 1);
  EXPECT_EQ(AddRole("b"), 0);
  EXPECT_EQ(AddRole("c"), 3);
}

TEST_F(RoleDictTest, FindItemAnswersTheLowestIdAndIgnoresCase) {
  AddRole("Agent");
  AddRole("Clerk");
  AddRole("CLERK");
  long id = -1;
  // Matching is by name without regard to case. Both slot 1 and slot 2 match "clerk", and the
  // lower id is answered.
  EXPECT_EQ(Dict().GetRoleList()->FindItem(CRDRole("clerk", ""), id), 1);
  EXPECT_EQ(id, 1);
  // An empty name is reported as present but with id -1, so a caller must check the id before
  // using it as an index.
  EXPECT_EQ(Dict().GetRoleList()->IsNameInList("", id), 1);
  EXPECT_EQ(id, -1);
  Dict().GetRoleList()->RemoveItem(0);
  EXPECT_EQ(Dict().GetRoleList()->IsNameInList("agent", id), 0);
  // A list that has had no item added has no storage yet. Counting and searching still work on it,
  // while access by index throws.
  CRDRoleList never_used;
  EXPECT_EQ(never_used.GetCount(), 0);
  EXPECT_EQ(never_used.FindItem(CRDRole("x", ""), id), 0);
  EXPECT_THROW(never_used.GetItemAt(0), XVListException);
  // Storage may be created just once; this list got its storage with the first added role.
  EXPECT_THROW(Dict().GetRoleList()->CreateStorage(), XVListException);
}

// Assignment gives the target its own copy of the id object, equal in value but at another
// address, so source and target can be destroyed independently. The in-use mark belongs to the
// target and survives: it was set before the assignment and still reads 1 after it.
TEST_F(RoleDictTest, ItemCopiesOwnTheirIdAndKeepTheTargetsInUseMark) {
  BYTE g1[16] = {1};
  BYTE g2[16] = {2};
  CRDRole source("Clerk", "d");
  const PtUCObjectId id1(g1, 7);
  source.SetQuillonId(&id1);
  CRDRole target;
  const PtUCObjectId id2(g2, 9);
  target.SetQuillonId(&id2);
  target.SetInUse();
  target = source;
  ASSERT_NE(target.GetQuillonId(), nullptr);
  EXPECT_NE(target.GetQuillonId(), source.GetQuillonId());
  EXPECT_EQ(*target.GetQuillonId(), id1);
  EXPECT_EQ(target.GetInUse(), 1);
  // Role equality looks at the name without case; the differing description and the id do not
  // count.
  EXPECT_TRUE(target == CRDRole("CLERK", ""));
  CRDAssociation a(3, 1, -1);
  // A negative role id is ignored and the earlier value, 3, stays.
  a.SetRoleID(-5);
  EXPECT_EQ(a.GetRoleID(), 3);
  // Associations, unlike roles, compare their resource id too: -1 and 0 differ although role and
  // group agree.
  EXPECT_FALSE(a == CRDAssociation(3, 1, 0));
  CRDRoleFactory factory;
  // The factory does not take over the name in the context, which is why AddRole sets the name
  // after adding.
  EXPECT_EQ(factory.CreateObject(CRDRoleContext("named", "d"))->Name(), "");
}

// The iterator stands before the first shape after Reset, and Advance answers 0 if Reset has not
// been called. Three advances visit types 0, 1 and 2.
TEST_F(RoleDictTest, ShapeListHoldsTheFortyFiveTypesInOrder) {
  CRDShapeList& shapes = *Dict().GetShapeList();
  CRDShapeListIter it(&shapes);
  EXPECT_EQ(it.Advance(), 0);
  ASSERT_EQ(it.Reset(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(it.Advance(), 1);
  EXPECT_EQ(it.GetCurrentItem()->GetShapeType(), 2);
  // The index is already one past the current item: after three advances the item is type 2 and
  // the index is 3.
  EXPECT_EQ(it.GetCurrentIndex(), 3);
  for (int i = 3; i < 45; ++i) EXPECT_EQ(it.Advance(), 1);
  // Running off the end answers 0 but leaves the last item, type 44, as the current one.
  EXPECT_EQ(it.Advance(), 0);
  EXPECT_EQ(it.GetCurrentItem()->GetShapeType(), 44);
  // Out-of-range shape numbers give null here, where the role list throws for a bad index.
  EXPECT_EQ(shapes.GetShape(45), nullptr);
  EXPECT_EQ(shapes.GetShape(-1), nullptr);
  EXPECT_EQ(shapes.GetShape(40)->GetShapeType(), 40);
}

// The shape picker names each shape from the library's own string table.
TEST(RoleShapeNames, EveryShapeTypeHasItsNameInTheLibrarysTable) {
  const char* const names[RDShapeTypes::kShapeCount] = {"Rectangle",
                                                        "Diamond",
                                                        "Rounded Rectangle",
                                                        "Circle",
                                                        "Ellipse",
                                                        "Pentagon",
                                                        "Hexagon",
                                                        "Septagon",
                                                        "Octagon",
                                                        "Five Pointed Star",
                                                        "Six Pointed Star",
                                                        "Triangle",
                                                        "Entry Point",
                                                        "Exit Point",
                                                        "Batch",
                                                        "Separate",
                                                        "Right Arrow",
                                                        "Left Arrow",
                                                        "Up Arrow",
                                                        "Down Arrow",
                                                        "Circle + Decomp. Edge",
                                                        "Concentric Circles",
                                                        "Data Store",
                                                        "Drum",
                                                        "Printer",
                                                        "Parallelogram 1",
                                                        "Parallelogram 2",
                                                        "Parallelogram 3",
                                                        "Parallelogram 4",
                                                        "Cross",
                                                        "Trapezoid 1",
                                                        "Trapezoid 2",
                                                        "Quadrilateral 1",
                                                        "Quadrilateral 2",
                                                        "Quadrilateral 3",
                                                        "Quadrilateral 4",
                                                        "Quadrilateral 5",
                                                        "Quadrilateral 6",
                                                        "Quadrilateral 7",
                                                        "Quadrilateral 8",
                                                        "yeild",
                                                        "Round Left",
                                                        "Round Right",
                                                        "Round Top",
                                                        "Round Bottom"};
  const HINSTANCE library = pm::platform::FindModule("procdata");
  ASSERT_NE(library, nullptr);
  for (int t = 0; t < RDShapeTypes::kShapeCount; ++t) {
    SCOPED_TRACE(t);
    // A shape's string id is 30000 plus its type, so type 1, "Diamond", is string 30001 and the
    // last, type 44, is string 30044. The order of the names array must therefore follow the type
    // numbers. A string that cannot be loaded compares as empty and fails under its traced type
    // number.
    EXPECT_EQ(pm::platform::LoadResourceString(library, 30000 + t).value_or(""), names[t]);
  }
}

// Adding an association or a resource that is already there succeeds with 1 and stores nothing, so
// a caller cannot tell from the result whether the list grew. Bad input, such as role -1 or an
// empty resource name, answers 0.
TEST_F(RoleDictTest, AssociationsAndResourcesAreAddedOnce) {
  CRDAssociationList& assoc = *Dict().GetAssociationList();
  EXPECT_EQ(assoc.AddAssociation(2, 0, -1), 1);
  EXPECT_EQ(assoc.AddAssociation(2, 0, -1), 1);
  EXPECT_EQ(assoc.GetNumItems(), 1);
  EXPECT_EQ(assoc.FindAssociation(2, 0, -1), 0);
  EXPECT_EQ(assoc.IsAssociated(2, 0, -1), 1);
  EXPECT_EQ(assoc.GetAssociationIndex(), 0);
  EXPECT_EQ(assoc.AddAssociation(-1, 0, 3), 0);
  CRDAssociationList no_model(nullptr);
  EXPECT_EQ(no_model.AddAssociation(1, 1, -1), 0);
  EXPECT_EQ(no_model.FindAssociation(2, 0, -1), -1);

  CRDResourceList& res = *Dict().GetResourceList();
  EXPECT_EQ(res.AddResource("Clerk"), 1);
  EXPECT_EQ(res.AddResource("Clerk"), 1);
  // Resource names are unique without regard to case, so "CLERK" is taken as the existing "Clerk".
  EXPECT_EQ(res.AddResource("CLERK"), 1);
  EXPECT_EQ(res.AddResource(""), 0);
  EXPECT_EQ(res.GetNumItems(), 1);
  // The name starts as "x" to show that the lookup clears it: association 0 has resource -1, and
  // the caller gets an empty string and not its old text.
  std::string name = "x";
  Dict().GetResourceNameFromAssociationID(0, name);
  EXPECT_EQ(name, "");
}

// Sets up role 0 with bitmap 2 in group 0 with bitmap 1, then takes the choices away one at a
// time. The lookup by association goes from the role's bitmap to the group's and then to bitmap 0,
// while the lookup by role ends at 0 without asking a group.
TEST_F(RoleDictTest, BitmapLookupsFallBackToTheGroupThenTheDefault) {
  CRDBitmapList& bitmaps = *Dict().GetBitmapList();
  long id = -1;
  for (int i = 0; i < 3; ++i) bitmaps.AddItem(CRDBitmapContext("b"), id);
  AddRole("r");
  long group = -1;
  Dict().GetRoleTypeList()->AddItem(CRDRoleTypeContext("g"), group);
  Dict().GetRoleTypeList()->GetItemAt(group)->SetBitmapId(1);
  Dict().GetAssociationList()->AddAssociation(0, 0, -1);
  Dict().GetRoleList()->GetItemAt(0)->SetBitmapId(2);
  EXPECT_EQ(Dict().GetBitmapIdFromRoleId(0), 2);
  EXPECT_EQ(Dict().GetBitmapIdFromAssociationID(0), 2);
  // The role still stores 2, but that slot is now free, so the stored id no longer counts and the
  // answer is the default 0.
  bitmaps.RemoveItem(2);
  EXPECT_EQ(Dict().GetBitmapIdFromRoleId(0), 0);
  // With -1 the role has no bitmap of its own, and the association lookup moves on to the group's
  // bitmap 1.
  Dict().GetRoleList()->GetItemAt(0)->SetBitmapId(-1);
  EXPECT_EQ(Dict().GetBitmapIdFromAssociationID(0), 1);
  bitmaps.RemoveItem(1);
  EXPECT_EQ(Dict().GetBitmapIdFromAssociationID(0), 0);
  // The list's own lookups do not apply the default: for a role id that is not there they answer
  // -1 for the bitmap and 0 for the importance.
  EXPECT_EQ(Dict().GetRoleList()->GetBitmapIdFromId(5), -1);
  EXPECT_EQ(Dict().GetRoleList()->GetImportanceFromId(5), 0);
}

TEST_F(RoleDictTest, IteratorsSkipFreeSlotsFilterAndSortByName) {
  AddRole("Clerk");
  AddRole("Gone");
  AddRole("Agent");
  Dict().GetRoleList()->RemoveItem(1);
  // No association list and group -1 mean no filter. Reset puts the iterator before the first
  // role, so the first increment yields role 0; the tag is the role's slot id, which goes from 0
  // to 2 over the freed slot.
  CRDRoleListIter all(Dict().GetRoleList(), nullptr, -1);
  all.Reset();
  ASSERT_EQ(++all, 1);
  EXPECT_STREQ(all.GetCurrent(), "Clerk");
  EXPECT_EQ(all.GetTag(), 0u);
  ASSERT_EQ(++all, 1);
  EXPECT_STREQ(all.GetCurrent(), "Agent");
  EXPECT_EQ(all.GetTag(), 2u);
  EXPECT_EQ(++all, 0);

  Dict().GetAssociationList()->AddAssociation(2, 4, -1);
  Dict().GetAssociationList()->AddAssociation(0, 4, 7);
  // Both roles are tied to group 4, but role 0 through an association that also names resource 7.
  // The group walk leaves that one out and yields role 2 alone.
  CRDRoleListIter group(Dict().GetRoleList(), Dict().GetAssociationList(), 4);
  group.Reset();
  ASSERT_EQ(++group, 1);
  EXPECT_EQ(group.GetTag(), 2u);
  EXPECT_EQ(++group, 0);
  CRDAssociationListIter by_resource(Dict().GetAssociationList(), AssociationListIter::ByResource,
                                     7);
  by_resource.Reset();
  ASSERT_EQ(++by_resource, 1);
  EXPECT_STREQ(by_resource.GetCurrent(), " ");
  // For associations the tag is the association's own index, here 1 for the second one added, and
  // not a role or resource id.
  EXPECT_EQ(by_resource.GetTag(), 1u);
  EXPECT_EQ(++by_resource, 0);

  long id = -1;
  for (const char* n : {"b", "A", "c"}) Dict().GetBitmapList()->AddItem(CRDBitmapContext(n), id);
  CRDBitmapListIter bitmaps(&model_);
  ASSERT_EQ(bitmaps.Reset(), 1);
  std::vector<long> order;
  while (bitmaps.Advance()) order.push_back(bitmaps.GetCurrentIndex());
  // The walk follows the names A, b, c while GetCurrentIndex still gives the slot ids, hence 1, 0,
  // 2.
  EXPECT_EQ(order, (std::vector<long>{1, 0, 2}));
  // An iterator without a model is allowed: it reports index -1 and its Reset answers 0.
  CRDRoleTypeListIter none(nullptr);
  EXPECT_EQ(none.GetCurrentIndex(), -1);
  EXPECT_EQ(none.Reset(), 0);
}

// The role record of the current revision: no id, bitmap, importance, shape,
// name, description.
std::string RoleRecord(const std::string& name) {
  // The leading zero says that no id follows. A record with an id starts with 1, then 16 bytes and
  // a number.
  return Bytes().I32(0).I32(0).I32(0).I32(0).Text(name).Text("").s;
}

TEST_F(RoleDictTest, SectionWritesCountIdsRecordsAndEndMarkAndReadsTheGapsBack) {
  AddRole("A");
  AddRole("B");
  AddRole("C");
  Dict().GetRoleList()->RemoveItem(1);
  RoleFile file("roles.bin");
  ASSERT_EQ(Dict().GetRoleList()->SaveList(file.get()), 1);
  // The leading count is the number of slots, 3, and not the two roles present. Each role is
  // preceded by its slot id, so the missing 1 tells the reader to leave that slot free; -1 closes
  // the section.
  const std::string expected =
      Bytes().I32(3).I32(0).Raw(RoleRecord("A")).I32(2).Raw(RoleRecord("C")).I32(-1).s;
  EXPECT_EQ(file.Contents(), expected);

  file.Rewind();
  CRDRoleList back;
  ASSERT_EQ(back.RestoreList(file.get(), 77), 1);
  EXPECT_EQ(back.GetCount(), 3);
  EXPECT_FALSE(back.IsValidIndex(1));
  long id = -1;
  // The gap read from the file is a reusable slot like one freed by RemoveItem, so the next role
  // gets id 1.
  EXPECT_EQ(back.AddItem(CRDRoleContext(), id), 1);
  EXPECT_EQ(id, 1);
  // Restoring is for a list without storage; one that already holds items throws before it could
  // mix two contents.
  EXPECT_THROW(back.RestoreList(file.get(), 77), XVListException);

  RoleFile empty("empty.bin");
  CRDRoleList none;
  ASSERT_EQ(none.SaveList(empty.get()), 1);
  // An empty list is written as a zero count alone, four bytes with no end mark, and reading it
  // back creates no storage.
  EXPECT_EQ(empty.Contents(), std::string(4, '\0'));
  empty.Rewind();
  EXPECT_EQ(none.RestoreList(empty.get(), 77), 1);
  EXPECT_FALSE(none.HasStorage());
}

// Bad bytes are reported by a result of 0, not by an exception. With a count of 1 the sole valid
// id is 0, so id 1 fails; the cut record has one of its four leading words; and the huge count
// must be refused as no list of that size can be real.
TEST_F(RoleDictTest, DamagedSectionsFail) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"id past the count", Bytes().I32(1).I32(1).Raw(RoleRecord("A")).I32(-1).s},
      {"same id twice",
       Bytes().I32(2).I32(0).Raw(RoleRecord("A")).I32(0).Raw(RoleRecord("B")).I32(-1).s},
      {"record cut short", Bytes().I32(1).I32(0).I32(0).s},
      {"no end mark", Bytes().I32(1).I32(0).Raw(RoleRecord("A")).s},
      {"count beyond any model", Bytes().I32(0x7FFFFFFF).I32(-1).s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoleFile file("bad.bin", c.bytes);
    // A new list for each case, because a partly read one may hold storage and RestoreList throws
    // on that.
    CRDRoleList list;
    EXPECT_EQ(list.RestoreList(file.get(), 77), 0);
  }
}

// At revision 64 a role record carries its group itself, and the file ends after the roles, with
// no association or resource section. The restore turns those groups into associations in id order
// and stops at the first role without a name.
TEST_F(RoleDictTest, Revision64RoleGroupsBecomeAssociationsUntilAnUnnamedRole) {
  auto old_role = [](long group, const std::string& name) {
    // group, obsolete, id word, bitmap, obsolete, importance, shape, name, description
    return Bytes().I32(group).I32(0).I32(0).I32(0).I32(0).I32(1).I32(2).Text(name).Text("d").s;
  };
  const std::string block = Bytes()
                                .I32(0)  // role types
                                .I32(0)  // bitmaps
                                .I32(0)  // the second bitmap section
                                .I32(4)
                                .I32(0)
                                .Raw(old_role(3, "A"))
                                .I32(1)
                                .Raw(old_role(4, ""))
                                .I32(2)
                                .Raw(old_role(5, "C"))
                                .I32(3)
                                .Raw(old_role(-1, "D"))
                                .I32(-1)
                                .s;
  RoleFile file("rev64.bin", block);
  // The reader fills a new dictionary before the model holds it.
  CRDRoleDictionary dict;
  ASSERT_EQ(dict.RestoreRoleDictionary(file.get(), &model_, 64), 1);
  CRDAssociationList& assoc = *dict.GetAssociationList();
  // Role 0 with group 3 becomes association (0, 3, -1) and its legacy group is reset to -1. Role 1
  // has no name and ends the conversion, so role 2 gets no association and keeps its legacy group
  // 5.
  ASSERT_EQ(assoc.GetNumItems(), 1);
  EXPECT_EQ(*assoc.GetItemAt(0), CRDAssociation(0, 3, -1));
  EXPECT_EQ(dict.GetRoleList()->GetItemAt(0)->GetLegacyRoleGroup(), -1);
  EXPECT_EQ(dict.GetRoleList()->GetItemAt(2)->GetLegacyRoleGroup(), 5);
  EXPECT_EQ(dict.GetRoleList()->GetImportanceFromId(0), 1);
  EXPECT_EQ(dict.GetResourceList()->GetCount(), 0);
}

// The sections come in the order role types, bitmaps, roles, associations, resources, and an empty
// section is a single zero. In the revision 72 bytes the association is followed by two words of
// -1: the first is its resource, the second the end mark.
TEST_F(RoleDictTest, OlderRecordFormsAreRead) {
  BYTE guid[16] = {9, 8, 7};
  const std::string id_record =
      Bytes().I32(1).Raw(std::string(reinterpret_cast<char*>(guid), 16)).I32(5).s;
  // Revision 72: role type and role carry an id record, associations none;
  // the role still has its obsolete word and resource id; resources have two
  // obsolete words.
  const std::string rev72 = Bytes()
                                .I32(1)
                                .I32(0)
                                .Raw(id_record)
                                .I32(0)
                                .I32(0)
                                .I32(0)
                                .Text("G")
                                .Text("")
                                .I32(-1)
                                .I32(0)
                                .I32(1)
                                .I32(0)
                                .I32(0)
                                .Raw(id_record)
                                .I32(0)
                                .I32(6)
                                .I32(0)
                                .I32(0)
                                .Text("R")
                                .Text("")
                                .I32(-1)
                                .I32(1)
                                .I32(0)
                                .I32(0)
                                .I32(0)
                                .I32(-1)
                                .I32(-1)
                                .I32(1)
                                .I32(0)
                                .Text("Res")
                                .Text("desc")
                                .Raw(id_record)
                                .I32(0)
                                .I32(0)
                                .I32(-1)
                                .s;
  RoleFile file("rev72.bin", rev72);
  ASSERT_EQ(Dict().RestoreRoleDictionary(file.get(), &model_, 72), 1);
  ASSERT_NE(Dict().GetRoleTypeList()->GetItemAt(0)->GetQuillonId(), nullptr);
  EXPECT_EQ(Dict().GetRoleTypeList()->GetItemAt(0)->GetQuillonId()->GetNumber(), 5u);
  // The 6 follows the role's bitmap word; reading it as the resource id shows that the obsolete
  // word and the id record before it were consumed correctly.
  EXPECT_EQ(Dict().GetRoleList()->GetItemAt(0)->GetResourceId(), 6);
  EXPECT_EQ(Dict().GetAssociationList()->GetItemAt(0)->GetQuillonId(), nullptr);
  std::string d;
  Dict().GetResourceList()->GetItemAt(0)->GetDescription(d);
  EXPECT_EQ(d, "desc");

  // Revision 70: names lose carriage returns, line feeds become blanks.
  // Revision 66: resources are a name alone; associations have no resource.
  const std::string rev66 = Bytes()
                                .I32(0)
                                .I32(0)
                                .I32(1)
                                .I32(0)
                                .I32(0)
                                .I32(0)
                                .I32(0)
                                .I32(0)
                                .I32(0)
                                .I32(0)
                                .Text("Head\r\nClerk")
                                .Text("")
                                .I32(-1)
                                .I32(1)
                                .I32(0)
                                .I32(0)
                                .I32(0)
                                .I32(-1)
                                .I32(1)
                                .I32(0)
                                .Text("Res")
                                .I32(-1)
                                .s;
  sModel other = {};
  CRDRoleDictionary dict;
  RoleFile old("rev66.bin", rev66);
  ASSERT_EQ(dict.RestoreRoleDictionary(old.get(), &other, 66), 1);
  // The carriage return is dropped and the line feed becomes one blank, so "\r\n" leaves a single
  // space.
  EXPECT_EQ(dict.GetRoleList()->GetItemAt(0)->Name(), "Head Clerk");
  // The file holds no resource for the association at this revision, so the field keeps its
  // default of -1, meaning none.
  EXPECT_EQ(dict.GetAssociationList()->GetItemAt(0)->GetResourceID(), -1);
  EXPECT_EQ(dict.GetResourceList()->GetItemAt(0)->Name(), "Res");
}

// Saves, restores into a second dictionary and saves again; equal bytes show that the reader loses
// nothing the writer puts out. The bitmap list stays empty, so an empty section is covered between
// filled ones.
TEST_F(RoleDictTest, DictionaryRoundTripsAtTheCurrentRevision) {
  AddRole("A");
  long id = -1;
  Dict().GetRoleTypeList()->AddItem(CRDRoleTypeContext("G"), id);
  Dict().GetAssociationList()->AddAssociation(0, 0, -1);
  Dict().GetResourceList()->AddResource("Res");
  RoleFile file("dict.bin");
  ASSERT_EQ(Dict().SaveRoleDictionary(file.get(), &model_), 1);
  file.Rewind();
  CRDRoleDictionary back;
  sModel other = {};
  ASSERT_EQ(back.RestoreRoleDictionary(file.get(), &other, 77), 1);
  RoleFile again("again.bin");
  ASSERT_EQ(back.SaveRoleDictionary(again.get(), &other), 1);
  EXPECT_EQ(again.Contents(), file.Contents());
  // Saving needs a model and answers 0 without one.
  EXPECT_EQ(Dict().SaveRoleDictionary(file.get(), nullptr), 0);
}

// InitRoleDict makes the dictionary with the asked number of slots, and InsertRoleDataAt fills
// existing slots but does not extend the list: with three roles, index 5 throws, as does a null
// role.
TEST_F(RoleDictTest, FlatInterfaceFillsCountsAndWalks) {
  InitRoleDict(&model_, 1, 2, 3, 0, 0);
  EXPECT_EQ(gp_cm, &model_);
  long b = 0, t = 0, r = 0, s = 0, a = 0;
  EXPECT_EQ(GetRoleDictCounts(&model_, &b, &t, &r, &s, &a), 0);
  EXPECT_EQ(std::vector<long>({b, t, r, s, a}), (std::vector<long>{1, 2, 3, 0, 0}));
  EXPECT_THROW(InsertRoleDataAt(&model_, nullptr, 0), XVListException);
  CRDRole role("Clerk", "");
  EXPECT_THROW(InsertRoleDataAt(&model_, &role, 5), XVListException);
  InsertRoleDataAt(&model_, &role, 0);
  CRDRole agent("Agent", "");
  InsertRoleDataAt(&model_, &agent, 2);
  Dict().GetRoleList()->RemoveItem(1);

  // Starting a walk takes position -1. Each call stores the id of the role it returns, so the
  // position goes from 0 to 2 over the removed slot 1 and back to -1 when the walk ends.
  long pos = -1;
  CRDRole* got = GetNextRole(&model_, &pos);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Name(), "Clerk");
  EXPECT_EQ(pos, 0);
  got = GetNextRole(&model_, &pos);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(pos, 2);
  // An empty list elsewhere neither answers nor ends the live walk.
  sModel empty = {};
  long other = 5;
  // A call for a model without a dictionary resets just the position passed in. The walk on model_
  // still stands after role 2, so its next call finds the end.
  EXPECT_EQ(GetNextRole(&empty, &other), nullptr);
  EXPECT_EQ(other, -1);
  EXPECT_EQ(GetNextRole(&model_, &pos), nullptr);
  EXPECT_EQ(pos, -1);
  // A model that already has its dictionary cannot be initialised again.
  EXPECT_THROW(InitRoleDict(&model_, 1, 0, 0, 0, 0), XVListException);
}

TEST_F(RoleDictTest, WalksRestartOnMinusOneAndBitmapsComeInNameOrder) {
  InitRoleDict(&model_, 3, 2, 0, 1, 1);
  const char* names[] = {"b", "A", "c"};
  for (long i = 0; i < 3; ++i) Dict().GetBitmapList()->GetItemAt(i)->SetBitmapName(names[i]);
  long pos = -1;
  std::vector<long> order;
  while (GetNextBitmap(&model_, &pos)) order.push_back(pos);
  // Bitmaps are walked in name order, but the position is the slot id, so it runs 1, 0, 2 and
  // cannot be used as a counter.
  EXPECT_EQ(order, (std::vector<long>{1, 0, 2}));
  pos = -1;
  EXPECT_NE(GetNextRoleType(&model_, &pos), nullptr);
  // Setting the position back to -1 in the middle of a walk restarts it: the second call gives
  // role type 0 again and not 1.
  pos = -1;
  EXPECT_NE(GetNextRoleType(&model_, &pos), nullptr);
  EXPECT_EQ(pos, 0);
  // The resource's empty name ends its walk at once.
  pos = -1;
  EXPECT_EQ(GetNextResource(&model_, &pos), nullptr);
  pos = -1;
  EXPECT_NE(GetNextRRGAssoc(&model_, &pos), nullptr);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(GetNextRRGAssoc(&model_, &pos), nullptr);
}

}  // namespace

namespace {

// The remembered walk must not outlive the lists it runs over. The dictionary is freed while its
// walk stands at role 0 of 2, and the next call must not touch the freed list.
TEST_F(RoleDictTest, WalkLeftLiveEndsWithItsDictionary) {
  InitRoleDict(&model_, 0, 0, 2, 0, 0);
  CRDRole clerk("Clerk", "");
  InsertRoleDataAt(&model_, &clerk, 0);
  InsertRoleDataAt(&model_, &clerk, 1);
  long pos = -1;
  ASSERT_NE(GetNextRole(&model_, &pos), nullptr);
  FreeDict(model_);
  // Continuing after the dictionary went starts over on the model given.
  sModel other = {};
  InitRoleDict(&other, 0, 0, 1, 0, 0);
  CRDRole agent("Agent", "");
  InsertRoleDataAt(&other, &agent, 0);
  // The position passed is still 0 from the old walk, not -1, yet the walk begins at the first
  // role of the other model because the old one ended with its dictionary.
  CRDRole* next = GetNextRole(&other, &pos);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Name(), "Agent");
  EXPECT_EQ(pos, 0);
  // The fixture frees model_ alone, so a local record's dictionary has to be freed here.
  FreeDict(other);
}

// Reads a role type and a resource one after the other from the same file, so a wrong length in
// the first also spoils the second. The fields hold different values for the same reason: if the
// obsolete 9 at revision 64 were not skipped, the importance would read 9 and the shape 1.
TEST_F(RoleDictTest, RoleTypeAndResourceRecordsOfEveryRevision) {
  struct Case {
    short revision;
    std::string role_type;
    std::string resource;
  };
  BYTE guid[16] = {1};
  const std::string id =
      Bytes().I32(1).Raw(std::string(reinterpret_cast<char*>(guid), 16)).I32(3).s;
  // Role type: id (or a skipped word below 72), bitmap, obsolete below 66,
  // importance, shape, name, description. Resource: name, then from 67 the
  // description, id (a skipped word below 72) and two obsolete words below 75.
  const Case cases[] = {
      {64, Bytes().I32(0).I32(2).I32(9).I32(1).I32(4).Text("G\r\n1").Text("d").s,
       Bytes().Text("R\r\n1").s},
      {66, Bytes().I32(0).I32(2).I32(1).I32(4).Text("G\r\n1").Text("d").s,
       Bytes().Text("R\r\n1").s},
      {67, Bytes().I32(0).I32(2).I32(1).I32(4).Text("G\r\n1").Text("d").s,
       Bytes().Text("R\r\n1").Text("d").I32(0).I32(0).I32(0).s},
      {71, Bytes().I32(0).I32(2).I32(1).I32(4).Text("G 1").Text("d").s,
       Bytes().Text("R 1").Text("d").I32(0).I32(0).I32(0).s},
      {74, Bytes().Raw(id).I32(2).I32(1).I32(4).Text("G 1").Text("d").s,
       Bytes().Text("R 1").Text("d").Raw(id).I32(0).I32(0).s},
      {77, Bytes().Raw(id).I32(2).I32(1).I32(4).Text("G 1").Text("d").s,
       Bytes().Text("R 1").Text("d").Raw(id).s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revision);
    RoleFile file("records.bin", c.role_type + c.resource);
    CRDRoleType type;
    ASSERT_EQ(type.RestoreFrom(file.get(), c.revision), 1);
    EXPECT_EQ(type.Name(), "G 1");
    EXPECT_EQ(type.GetBitmapId(), 2);
    EXPECT_EQ(type.GetImportance(), 1);
    EXPECT_EQ(type.GetShapeType(), 4);
    EXPECT_EQ(type.GetQuillonId() != nullptr, c.revision >= 72);
    CRDResource res;
    ASSERT_EQ(res.RestoreFrom(file.get(), c.revision), 1);
    EXPECT_EQ(res.Name(), "R 1");
    EXPECT_EQ(res.GetQuillonId() != nullptr, c.revision >= 72);
    long extra = 0;
    // A further read must fail at the end of the file, which proves that both records were
    // consumed to the last byte.
    EXPECT_EQ(pm::procdata::ReadI32(file.get(), extra), 0) << "record left bytes unread";
  }
}

// Role and association records across the revisions where their layout
// changed (65, 66, 67, 72, 73, 75). Role: legacy group below 65, an
// obsolete word below 75, the id (a skipped word below 72), bitmap, an
// obsolete word below 66, the resource id from 66 to 74, importance, shape,
// name, description. Association: role, group, resource from 67, id from 73.
TEST_F(RoleDictTest, RoleAndAssociationRecordsAtEveryLayoutChange) {
  BYTE guid[16] = {7};
  const std::string id =
      Bytes().I32(1).Raw(std::string(reinterpret_cast<char*>(guid), 16)).I32(3).s;
  // The revisions stand on both sides of each layout change, for example 71 and 72 for the role's
  // id, and 74 and 75 for the dropped words. 77 is the revision that matches what the save calls
  // write.
  for (short r : {64, 65, 66, 67, 71, 72, 73, 74, 75, 77}) {
    SCOPED_TRACE(r);
    Bytes role;
    // Builds the role in file order. At 64 the words are 5, 0, 0, 2, 0, 1, 4; at 66 they are 0, 0,
    // 2, 8, 1, 4, with the group gone and the resource id in place of the obsolete word.
    if (r < 65) role.I32(5);
    if (r < 75) role.I32(0);
    if (r >= 72)
      role.Raw(id);
    else
      role.I32(0);
    role.I32(2);
    if (r < 66) role.I32(0);
    if (r >= 66 && r < 75) role.I32(8);
    role.I32(1).I32(4).Text(r < 71 ? "A\r\n1" : "A 1").Text("d");
    Bytes assoc;
    assoc.I32(3).I32(6);
    if (r >= 67) assoc.I32(9);
    if (r >= 73) assoc.Raw(id);
    RoleFile file("records.bin", role.s + assoc.s);
    CRDRole back;
    ASSERT_EQ(back.RestoreFrom(file.get(), r), 1);
    EXPECT_EQ(back.GetLegacyRoleGroup(), r < 65 ? 5 : -1);
    EXPECT_EQ(back.GetQuillonId() != nullptr, r >= 72);
    EXPECT_EQ(back.GetBitmapId(), 2);
    // Outside revisions 66 to 74 the record has no resource id, and the role keeps -1 for none.
    EXPECT_EQ(back.GetResourceId(), r >= 66 && r < 75 ? 8 : -1);
    EXPECT_EQ(back.GetImportance(), 1);
    EXPECT_EQ(back.GetShapeType(), 4);
    EXPECT_EQ(back.Name(), "A 1");
    CRDAssociation a;
    ASSERT_EQ(a.RestoreFrom(file.get(), r), 1);
    EXPECT_EQ(a.GetRoleID(), 3);
    EXPECT_EQ(a.GetRoleGroupID(), 6);
    // Below 67 the association ends after role and group, so the resource must stay at its default
    // and not take a word from what follows.
    EXPECT_EQ(a.GetResourceID(), r >= 67 ? 9 : -1);
    EXPECT_EQ(a.GetQuillonId() != nullptr, r >= 73);
    long extra = 0;
    EXPECT_EQ(pm::procdata::ReadI32(file.get(), extra), 0) << "record left bytes unread";
  }
}

}  // namespace
