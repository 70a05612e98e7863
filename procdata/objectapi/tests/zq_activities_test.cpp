// Activities and the other box kinds, their costs and cost centres, and the
// UDP instances and values of activities and arrows, over models made with
// the library's calls. Every committed value is read back from the records
// and through GetProperty.
#include <cstring>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "platform/core/resources.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

class ZQActivityTest : public ZQTreeTest {
 protected:
  // Deletes the object at the commit's deletion walk.
  void Delete(ZQBase* object) {
    // The call only marks the object; the record is freed by the CheckDeletes walk. The tests then
    // look at the record by its index and no longer use the object.
    object->DeleteThisObject(1);
    zq->CheckDeletes(m);
  }
  // The key is the record's index, so the object must have been committed. A commit that adds an
  // activity can grow the table, so fetch the record again afterwards instead of keeping the
  // reference.
  sActiv& Rec(ZQBase* o) { return m->acts[o->GetKey()]; }
};

TEST_F(ZQActivityTest, ANewActivityTakesAFreeRecordWithoutColorsAndItsFieldsAsFound) {
  // One free record in the middle; the rest of the table in use.
  while (FirstFreeSlot(m->acts, m->actslots) >= 0) new_activ(m);
  // The free slot is not the last one, so reuse and appending give different keys: with 10 slots
  // in use, slot 8 is freed, the first new activity gets key 8 and the second gets key 10.
  const int freed = m->actslots - 2;
  zq_del_activ(m, freed);
  const int used = m->nacts;
  const int slots = m->actslots;
  auto* reused = new ZQActivity(zq);
  reused->SetProperty(147, TextValue("Plan"));
  auto* appended = new ZQActivity(zq);
  // Taken before the commit, to show that the commit enters this same identifier in act_ids and
  // does not make another.
  PtUCObjectId* id = reused->GetOriginId();
  CommitPasses();
  ASSERT_EQ(reused->GetKey(), freed);
  EXPECT_EQ(appended->GetKey(), slots);
  EXPECT_EQ(m->actslots, slots + 1);
  EXPECT_EQ(m->nacts, used + 2);
  for (ZQBase* o : {static_cast<ZQBase*>(reused), static_cast<ZQBase*>(appended)}) {
    const sActiv& a = Rec(o);
    EXPECT_EQ(a.inuse, 1);
    EXPECT_EQ(a.aval0, 0.0);
    EXPECT_EQ(a.aval1, 0.0);  // not new_activ's 1.0: the frequency was not set
    // 0xFF is the mark for no colour, which is why property 954 finds nothing below.
    for (BYTE c : a.clr) EXPECT_EQ(c, 0xFF);
    EXPECT_EQ(zq->GetIndexTable(kZQActivities)[static_cast<std::size_t>(o->GetKey())], o);
    EXPECT_FALSE(o->IsDirty());
    EXPECT_EQ(Read(*o, 954).found, 0);  // no colour
  }
  EXPECT_EQ(Rec(reused).xref, -1);  // as zq_del_activ left it
  EXPECT_EQ(m->act_ids[freed], id);
  EXPECT_STREQ(Rec(reused).name, "Plan");
  ZQRead name = Read(*reused, 147);
  EXPECT_STREQ(name.value.pszVal, "Plan");
  EXPECT_EQ(name.flags, DWORD{PROP_LOADED});
  // Removing the frequency sets the library's default.
  reused->RemoveProperty(868);
  // The removal reaches the record only at this commit. The frequency goes from 0.0 to 1.0, while
  // removing 854 further down sets its field to 0.0.
  ASSERT_EQ(reused->Commit(zq, m), 1);
  EXPECT_EQ(Rec(reused).aval1, 1.0);
  EXPECT_EQ(Read(*reused, 868).value.dVal, 1.0);
  reused->SetProperty(854, DoubleValue(2.5));
  reused->Commit(zq, m);
  EXPECT_EQ(Rec(reused).aval0, 2.5);
  reused->RemoveProperty(854);
  reused->Commit(zq, m);
  EXPECT_EQ(Rec(reused).aval0, 0.0);
  // Deleted: the library frees the record and its identifier.
  Delete(reused);
  EXPECT_EQ(m->acts[freed].inuse, 0);
  EXPECT_EQ(m->act_ids[freed], nullptr);
  EXPECT_EQ(m->nacts, used + 1);
}

TEST_F(ZQActivityTest, TextsEmptyKeepTheBlockTextsAndClearTheDefinitionAndSource) {
  auto* act = new ZQActivity(zq);
  // Each text property and the field it lands in.
  struct Case {
    LONG id;
    // One of field and slot is set in each case: field for a text held in the activity record
    // itself, slot for a text held in the notes block that the record points to.
    char* sActiv::*field;
    char* sNotes::*slot;
    bool emptyClears;
  };
  const Case cases[] = {
      {894, nullptr, &sNotes::note, false},        {900, nullptr, &sNotes::objects, false},
      {865, nullptr, &sNotes::facts, false},       {840, nullptr, &sNotes::descr, false},
      {819, nullptr, &sNotes::constraints, false}, {838, &sActiv::defn, nullptr, true},
      {943, &sActiv::source, nullptr, true},
  };
  // No block yet: a block text reads as an empty value.
  ASSERT_EQ(act->Commit(zq, m), 1);
  for (const Case& c : cases) {
    ZQRead r = Read(*act, c.id);
    // Found with a null text means an empty value; found 0 would mean that the object does not
    // have the property.
    EXPECT_EQ(r.found, 1) << c.id;
    EXPECT_EQ(r.value.pszVal, nullptr) << c.id;
  }
  for (const Case& c : cases)
    act->SetProperty(c.id, TextValue(("text " + std::to_string(c.id)).c_str()));
  ASSERT_EQ(act->Commit(zq, m), 1);
  sActiv& a = Rec(act);
  ASSERT_NE(a.notes, nullptr);
  for (const Case& c : cases) {
    const std::string want = "text " + std::to_string(c.id);
    EXPECT_STREQ(c.field ? a.*c.field : a.notes->*c.slot, want.c_str()) << c.id;
    // This compares pointers: the read hands out the record's own text and not a copy, so the
    // reader must not free it.
    EXPECT_EQ(Read(*act, c.id).value.pszVal, c.field ? a.*c.field : a.notes->*c.slot) << c.id;
  }
  for (const Case& c : cases) act->SetProperty(c.id, TextValue(""));
  ASSERT_EQ(act->Commit(zq, m), 1);
  for (const Case& c : cases) {
    // After the empty texts, 894 still holds "text 894" in the notes block, while 838 and 943 in
    // the record itself are null.
    const char* now = c.field ? a.*c.field : a.notes->*c.slot;
    if (c.emptyClears)
      EXPECT_EQ(now, nullptr) << c.id;
    else
      EXPECT_STREQ(now, ("text " + std::to_string(c.id)).c_str()) << c.id;
  }
}

TEST_F(ZQActivityTest, AuthorAndStatusFallBackToTheModels) {
  pm::platform::ScopedResourceHandle resources(GetRC_Handle());
  XVStatusString statuses;
  statuses.LoadStatusStrings();
  // The global points at a local object, so it is set back to null before the test ends.
  g_pStatusObject = &statuses;
  farzfree(m->author);
  m->author = HeapText("Ann");
  // A status can be one of the shared strings, so it is released through ZQFreeStatus and not with
  // farzfree as the author is.
  ZQFreeStatus(m->status);
  m->status = nullptr;
  auto* act = new ZQActivity(zq);
  act->SetProperty(796, TextValue("Ann"));
  ASSERT_EQ(act->Commit(zq, m), 1);
  // An author equal to the model's is not stored. The read then gives the model's "Ann" with
  // PROP_DEFAULT, whereas "Bob" below is stored and reads as PROP_LOADED.
  EXPECT_EQ(Rec(act).author, nullptr);
  ZQRead author = Read(*act, 796);
  EXPECT_STREQ(author.value.pszVal, "Ann");
  EXPECT_EQ(author.flags, DWORD{PROP_DEFAULT});
  EXPECT_EQ(Read(*act, 947).found, 0);  // neither the record nor the model
  m->status = HeapText("Draft");
  ZQRead status = Read(*act, 947);
  EXPECT_STREQ(status.value.pszVal, "Draft");
  EXPECT_EQ(status.flags, DWORD{PROP_DEFAULT});
  act->SetProperty(796, TextValue("Bob"));
  act->SetProperty(947, TextValue("Working"));
  ASSERT_EQ(act->Commit(zq, m), 1);
  EXPECT_STREQ(Rec(act).author, "Bob");
  EXPECT_EQ(Read(*act, 796).flags, DWORD{PROP_LOADED});
  EXPECT_STREQ(Rec(act).status, "Working");
  EXPECT_EQ(Read(*act, 947).flags, DWORD{PROP_LOADED});
  // A shared status text is kept as the shared one (the copy freed).
  act->SetProperty(947, TextValue(statuses.GetDraft()));
  ASSERT_EQ(act->Commit(zq, m), 1);
  EXPECT_EQ(Rec(act).status, statuses.GetDraft());
  act->RemoveProperty(947);
  act->Commit(zq, m);  // removal entries of the common texts are not acted on
  EXPECT_EQ(Rec(act).status, statuses.GetDraft());
  ZQFreeStatus(m->status);
  m->status = nullptr;
  // Without a model author an own author is missing: an empty value.
  farzfree(m->author);
  m->author = nullptr;
  auto* other = new ZQActivity(zq);
  ASSERT_EQ(other->Commit(zq, m), 1);
  ZQRead none = Read(*other, 796);
  // The two fallbacks differ when the model has nothing either: the author is found with a null
  // text, the status above is not found at all.
  EXPECT_EQ(none.found, 1);
  EXPECT_EQ(none.value.pszVal, nullptr);
  // The record still points at a string that belongs to statuses. It is cleared by hand before
  // FreeStatusStrings releases that string, so that the record does not keep a dead pointer.
  Rec(act).status = nullptr;
  g_pStatusObject = nullptr;
  statuses.FreeStatusStrings();
}

TEST_F(ZQActivityTest, BoxTypesEachKindAcceptsAndTheKindItGives) {
  auto* act = new ZQActivity(zq);
  auto* store = new ZQDataStore(zq);
  auto* ext = new ZQExternal(zq);
  auto* ref = new ZQReferent(zq);
  auto* junction = new ZQJunction(zq);
  struct Case {
    ZQBase* object;
    LONG value;
    int ok;
  };
  // Of the values tried, an activity takes 0, 2 and 3, a data store 4, an external 5 and a
  // referent 6. A junction takes 7 and 11, and the neighbours 6 and 12 are refused.
  for (const Case& c :
       {Case{act, 0, 1}, Case{act, 2, 1}, Case{act, 3, 1}, Case{act, 4, 0}, Case{act, -1, 0},
        Case{store, 2, 0}, Case{store, 4, 1}, Case{store, 5, 0}, Case{ext, 5, 1}, Case{ext, 4, 0},
        Case{ref, 6, 1}, Case{ref, 7, 0}, Case{junction, 7, 1}, Case{junction, 11, 1},
        Case{junction, 6, 0}, Case{junction, 12, 0}})
    EXPECT_EQ(c.object->PValueIsValid(1256, LongValue(c.value)), c.ok)
        << NumberOf(c.object->GetObjectType()) << " " << c.value;
  // A refused value returns -1 and leaves nothing pending, so the store still gets type 4 at the
  // commit below.
  EXPECT_EQ(store->SetProperty(1256, LongValue(2)), -1);
  act->SetProperty(1256, LongValue(2));
  junction->SetProperty(1033, TextValue("Junction Box XOR"));
  CommitPasses();
  EXPECT_EQ(Rec(act).boxtype, 2);
  EXPECT_EQ(Rec(act).kind, 0);
  EXPECT_EQ(Read(*act, 1256).value.lVal, 2);
  // The three named kinds get their box type and no master at any commit.
  for (auto [o, type] : {std::pair<ZQBase*, int>{store, 4}, {ext, 5}, {ref, 6}}) {
    // No box type was accepted for these three before the commit, so 4, 5 and 6 come from the
    // class of the object alone.
    EXPECT_EQ(Rec(o).boxtype, type);
    EXPECT_EQ(Rec(o).orig, -1);
    EXPECT_EQ(Rec(o).kind, 4);  // not an ordinary activity's kind 0
  }
  // In both junction cases here the kind is the box type less 2: the XOR text gives 11 and 9, and
  // removing the text below gives 7 and 5.
  EXPECT_EQ(Rec(junction).boxtype, 11);
  EXPECT_EQ(Rec(junction).kind, 9);
  ZQRead text = Read(*junction, 1033);
  EXPECT_STREQ(text.value.pszVal, "Junction Box XOR");
  EXPECT_EQ(text.value.pszVal, ZQJunction::BoxTypeText(11));  // the constant, not a copy
  EXPECT_EQ(junction->IsValid(), 1);
  char lower[] = "junction box xor";
  uProp lowerValue = ZQNullValue();
  lowerValue.pszVal = lower;
  // The text must match in case as well. The check gets a stack buffer, so it must neither keep
  // nor free the text it is given.
  EXPECT_EQ(junction->PValueIsValid(1033, lowerValue), 0);
  EXPECT_EQ(SetOrFree(*junction, 1033, TextValue("junction box xor")), -1);
  junction->RemoveProperty(1033);
  junction->Commit(zq, m);
  EXPECT_EQ(Rec(junction).boxtype, 7);
  EXPECT_EQ(Rec(junction).kind, 5);
  // A box type 4 on a data store gives kind 4.
  store->SetProperty(1256, LongValue(4));
  store->SetProperty(828, LongValue(12));
  store->Commit(zq, m);
  EXPECT_EQ(Rec(store).kind, 4);
  EXPECT_EQ(Read(*store, 828).value.lVal, 12);
  store->RemoveProperty(828);
  store->Commit(zq, m);
  EXPECT_EQ(Rec(store).num, -1);
  // The record holds -1 for no number, as the removal just showed, so -1 is refused as a value.
  EXPECT_EQ(store->PValueIsValid(828, LongValue(-1)), 0);
  // A new junction without a type is not valid.
  EXPECT_EQ((new ZQJunction(zq))->IsValid(), 0);
}

TEST_F(ZQActivityTest, TheOverrideCostsFlagIsBitSixOfTheInUseByte) {
  auto* act = new ZQActivity(zq);
  // Bit 0 of the byte is the in-use mark, so a value that carries it is refused: 0x41 is 0x40 plus
  // 1. The accepted 0x40 is merged into the byte, which becomes 0x41, and the read masks it back
  // to 0x40.
  EXPECT_EQ(act->SetProperty(905, ByteValue(0x41)), -1);
  ASSERT_GE(act->SetProperty(905, ByteValue(0x40)), 0);
  ASSERT_EQ(act->Commit(zq, m), 1);
  EXPECT_EQ(Rec(act).inuse, 0x41);
  EXPECT_EQ(Read(*act, 905).value.byVal, 0x40);
  act->RemoveProperty(905);
  act->Commit(zq, m);
  // Only the flag bit is cleared. Writing 0 to the whole byte would also mark the record as free.
  EXPECT_EQ(Rec(act).inuse, 1);
  EXPECT_EQ(Read(*act, 905).value.byVal, 0);
  // The parent activity is not stored: an empty reference.
  ZQRead parent = Read(*act, 908);
  EXPECT_EQ(parent.found, 1);
  EXPECT_EQ(parent.value.pRef, nullptr);
  EXPECT_EQ(parent.flags, DWORD{PROP_LOADED});
  EXPECT_EQ(act->PValueIsValid(908, RefValue(new ZQDataStore(zq))), 0);
  // An object without a record finds nothing but pending values.
  EXPECT_EQ(Read(*new ZQActivity(zq), 908).found, 0);
}

TEST_F(ZQActivityTest, ADataStoreNamedByAnArrowAndAnEntityIsInvalidAndKeepsTheLaterOne) {
  auto* arrow = new ZQArrow(zq);
  arrow->SetProperty(147, TextValue("Orders"));
  auto* entity = new ZQTevroEntity(zq);
  entity->SetProperty(147, TextValue("Order"));
  auto* store = new ZQDataStore(zq);
  store->SetProperty(147, TextValue("Own name"));
  store->SetProperty(792, RefValue(arrow));
  store->SetProperty(861, RefValue(entity));
  EXPECT_EQ(store->PValueIsValid(792, RefValue(entity)), 0);
  EXPECT_EQ(store->IsValid(), 0);
  // The commit goes ahead although IsValid gave 0. The record has room for one reference only, and
  // the entity's replaces the arrow's.
  CommitPasses();
  const sActiv& a = Rec(store);
  // The kind says what xref points into: 3 for an entity, 2 for an arrow. With kind 4 and xref -1
  // the store has a name of its own.
  EXPECT_EQ(a.kind, 3);
  EXPECT_EQ(a.xref, entity->GetKey());
  // A record named by an entity shows the entity's name.
  EXPECT_EQ(a.name, m->ents[entity->GetKey()].name);
  EXPECT_EQ(Read(*store, 792).found, 0);
  EXPECT_EQ(Read(*store, 861).value.pRef, entity);
  EXPECT_EQ(store->IsValid(), 1);
  // Named by the arrow now: the arrow's name.
  store->SetProperty(792, RefValue(arrow));
  store->Commit(zq, m);
  EXPECT_EQ(Rec(store).kind, 2);
  EXPECT_EQ(Rec(store).name, m->icoms[arrow->GetKey()].name);
  EXPECT_EQ(Read(*store, 792).value.pRef, arrow);
  EXPECT_EQ(Read(*store, 861).found, 0);
  // A renamed arrow renames what it names.
  arrow->SetProperty(147, TextValue("Orders placed"));
  // Only the arrow is committed, yet the store reads the new name; the commit has to reach the
  // records that share the arrow's text.
  arrow->Commit(zq, m);
  EXPECT_STREQ(Read(*store, 147).value.pszVal, "Orders placed");
  // Without its reference it names itself with a copy of the name.
  store->RemoveProperty(792);
  store->Commit(zq, m);
  EXPECT_EQ(Rec(store).xref, -1);
  EXPECT_EQ(Rec(store).kind, 4);
  EXPECT_STREQ(Rec(store).name, "Orders placed");
  // The pointers must differ here: the store now owns its text, and a later change of the arrow's
  // name must not touch it.
  EXPECT_NE(Rec(store).name, m->icoms[arrow->GetKey()].name);
  store->SetProperty(792, RefValue(arrow));
  store->Commit(zq, m);
  EXPECT_EQ(Rec(store).name, m->icoms[arrow->GetKey()].name);
  // Its own name again through a box type: a copy it owns.
  store->SetProperty(1256, LongValue(4));
  store->Commit(zq, m);
  EXPECT_EQ(Rec(store).kind, 4);
  EXPECT_STREQ(Rec(store).name, "Orders placed");
  EXPECT_NE(Rec(store).name, m->icoms[arrow->GetKey()].name);
  // The kind is already 4 from the box type; removing the reference must still leave xref at -1.
  store->RemoveProperty(792);
  store->Commit(zq, m);
  EXPECT_EQ(Rec(store).xref, -1);
}

TEST_F(ZQActivityTest, ColorsAndRoleAssociationsAreIndexesOfTheirObjects) {
  auto* pal = Generated<ZQPalette>(zq, 0);
  auto* red = Generated<ZQColor>(pal, 3);
  // A record keeps only numbers, 3 for this colour and 2 for the association. The objects must be
  // in the index tables for a read to turn the number back into a pointer.
  pm::procdata::zq::EnterIndex(zq, kZQColors, 3, red);
  auto* assoc = new ZQPlainObject(zq, ZQRRGAssociation::kClassId, "", nullptr, 2);
  pm::procdata::zq::EnterIndex(zq, kZQRRGAssociations, 2, assoc);
  auto* act = new ZQActivity(zq);
  act->SetProperty(959, RefValue(red));
  act->SetProperty(800, RefValue(red));
  EXPECT_EQ(act->SetProperty(954, RefValue(assoc)), -1);
  // One wrong member is enough to refuse the whole list, so the mixed list leaves nothing pending.
  EXPECT_EQ(SetOrFree(*act, 1248, RefsValue({assoc, red})), -1);
  act->SetProperty(1248, RefsValue({assoc, assoc}));
  ASSERT_EQ(act->Commit(zq, m), 1);
  const sActiv& a = Rec(act);
  // Slot 0 was never set and stays at 0xFF. Property 959 writes slot 2 and 800 writes slot 1, both
  // with the colour's key 3.
  EXPECT_EQ(a.clr[0], 0xFF);
  EXPECT_EQ(a.clr[1], 3);
  EXPECT_EQ(a.clr[2], 3);
  EXPECT_EQ(Read(*act, 959).value.pRef, red);
  // Duplicates are kept: the association given twice makes two entries, both holding its key 2.
  ASSERT_EQ(a.nextra, 2);
  EXPECT_EQ(a.extra[1], 2u);
  ZQRead list = Read(*act, 1248);
  ASSERT_EQ(list.value.refs.count, 2);
  EXPECT_EQ(list.value.refs.items[0], assoc);
  // The read allocates the array for its caller, who frees it; the objects in it are not the
  // caller's. An empty list gives a null array, as the last check shows.
  farzfree(list.value.refs.items);
  act->SetProperty(959, RefValue(nullptr));
  act->SetProperty(1248, RefsValue({}));
  act->Commit(zq, m);
  EXPECT_EQ(Rec(act).clr[2], 0xFF);
  EXPECT_EQ(Rec(act).nextra, 0);
  EXPECT_EQ(Read(*act, 1248).value.refs.items, nullptr);
}

// ------------------------------------------------------------------- costs

class ZQCostTest : public ZQActivityTest {
 protected:
  // The activity and both centres are committed here so that they have keys before a cost refers
  // to them. "Material" gets index 1, which the test of deleted centres relies on.
  ZQCostTest() {
    act = new ZQActivity(zq);
    for (const char* name : {"Labour", "Material"}) {
      auto* c = new ZQCostCenter(zq);
      c->SetProperty(147, TextValue(name));
      centers.push_back(c);
    }
    CommitPasses();
  }
  // The cost is made as a child of the activity and is left uncommitted; it gets its key and its
  // record when the caller commits the activity.
  ZQActivityCost* NewCost(ZQCostCenter* center, double amount) {
    auto* cost = new ZQActivityCost(act);
    cost->SetProperty(823, RefValue(center));
    cost->SetProperty(822, DoubleValue(amount));
    return cost;
  }
  ZQActivity* act;
  std::vector<ZQCostCenter*> centers;
};

TEST_F(ZQCostTest, NewCostsMakeTheArrayAppendAndReuseAFreedRecord) {
  EXPECT_EQ(Rec(act).costs, nullptr);
  ZQActivityCost* first = NewCost(centers[0], 10.0);
  ASSERT_EQ(act->Commit(zq, m), 1);
  ASSERT_EQ(Rec(act).ncosts, 1);
  ZQActivityCost* second = NewCost(centers[1], 20.0);
  act->Commit(zq, m);
  ASSERT_EQ(Rec(act).ncosts, 2);
  EXPECT_EQ(second->GetKey(), 1);
  // Taken only after the second commit, because adding the second cost can move the array.
  const sAcost* c = Rec(act).costs;
  EXPECT_EQ(c[0].cost, 10.0);
  EXPECT_EQ(c[0].ccent, centers[0]->GetKey());
  // ovflags 1 marks a record in use without other flags. The deletion below sets it to 0, which
  // lets the third cost take index 0.
  EXPECT_EQ(c[0].ovflags, 1);
  EXPECT_EQ(c[1].qnid, second->GetOriginId());
  EXPECT_EQ(Read(*second, 823).value.pRef, centers[1]);
  EXPECT_EQ(Read(*second, 822).value.dVal, 20.0);
  Delete(first);
  EXPECT_EQ(Rec(act).costs[0].ovflags, 0);
  EXPECT_EQ(Rec(act).costs[0].qnid, nullptr);
  ZQActivityCost* third = NewCost(centers[1], 30.0);
  act->Commit(zq, m);
  EXPECT_EQ(third->GetKey(), 0);
  // The count is the length of the array and not the number of live costs: it stayed at 2 through
  // the deletion, and the reuse does not raise it.
  EXPECT_EQ(Rec(act).ncosts, 2);
  EXPECT_EQ(Rec(act).costs[0].cost, 30.0);
  EXPECT_EQ(Rec(act).costs[0].qnid, third->GetOriginId());
}

TEST_F(ZQCostTest, FlagsAndARemovedCentreFreeingTheRecord) {
  ZQActivityCost* cost = NewCost(centers[0], 5.0);
  // The value must not contain the in-use mark 1, so 3 (2 plus 1) is refused, and so is 0, which
  // would mark the record as free.
  EXPECT_EQ(cost->SetProperty(906, ByteValue(3)), -1);
  EXPECT_EQ(cost->SetProperty(906, ByteValue(0)), -1);
  EXPECT_EQ(cost->SetProperty(823, RefValue(act)), -1);
  cost->SetProperty(906, ByteValue(2));
  act->Commit(zq, m);
  // The 2 replaces the 1 of a new cost and is not added to it. Removing the property brings back
  // 1, so neither state looks like a free record.
  EXPECT_EQ(Rec(act).costs[0].ovflags, 2);
  EXPECT_EQ(Read(*cost, 906).value.byVal, 2);
  cost->RemoveProperty(906);
  cost->RemoveProperty(822);
  act->Commit(zq, m);
  EXPECT_EQ(Rec(act).costs[0].ovflags, 1);
  EXPECT_EQ(Rec(act).costs[0].cost, 0.0);
  EXPECT_EQ(cost->IsValid(), 1);
  // Without its centre the record is free and the cost finds nothing.
  cost->RemoveProperty(823);
  act->Commit(zq, m);
  EXPECT_EQ(Rec(act).costs[0].ovflags, 0);
  EXPECT_EQ(Rec(act).costs[0].ccent, -1);
  EXPECT_EQ(Read(*cost, 823).found, 0);
  EXPECT_EQ(cost->IsValid(), 0);
  ZQActivityCost* next = NewCost(centers[1], 7.0);
  act->Commit(zq, m);
  EXPECT_EQ(next->GetKey(), 0);
  EXPECT_EQ(Rec(act).ncosts, 1);
  EXPECT_EQ(Rec(act).costs[0].qnid, next->GetOriginId());
  // The old cost object still exists with its own identifier, while record 0 now carries the new
  // one's. The identifier tells whose record it is.
  EXPECT_NE(cost->GetOriginId(), next->GetOriginId());
}

TEST_F(ZQCostTest, CentresNeedANameAndADeletedOnesCostsFindNoCentre) {
  auto* center = new ZQCostCenter(zq);
  // A centre must have a name, so both an empty and a null one are refused at once, before any
  // commit.
  EXPECT_EQ(center->SetProperty(147, TextValue("")), -1);
  EXPECT_EQ(center->SetProperty(147, RefValue(nullptr)), -1);
  EXPECT_EQ(center->IsValid(), 0);
  EXPECT_EQ(center->SetProperty(823, RefValue(nullptr)), -1);
  center->SetProperty(147, TextValue("Travel"));
  center->SetProperty(838, TextValue("Trips"));
  ASSERT_EQ(center->Commit(zq, m), 1);
  EXPECT_STREQ(m->costctrs[center->GetKey()].name, "Travel");
  EXPECT_STREQ(Read(*center, 838).value.pszVal, "Trips");
  EXPECT_EQ(zq->GetIndexTable(kZQCostCenters)[static_cast<std::size_t>(center->GetKey())], center);
  // A removed name stops the commit; the definition before it is written.
  center->RemoveProperty(838);
  center->RemoveProperty(147);
  EXPECT_EQ(center->Commit(zq, m), 0);
  // The centre stays dirty after the failed commit, so its pending changes are not lost; once a
  // name is set again, the next commit succeeds.
  EXPECT_TRUE(center->IsDirty());
  EXPECT_EQ(m->costctrs[center->GetKey()].defn, nullptr);
  EXPECT_STREQ(m->costctrs[center->GetKey()].name, "Travel");
  center->SetProperty(147, TextValue("Travel"));
  EXPECT_EQ(center->Commit(zq, m), 1);
  ZQActivityCost* cost = NewCost(centers[1], 1.0);
  ZQActivityCost* none = new ZQActivityCost(act);
  none->SetProperty(822, DoubleValue(2.0));
  act->Commit(zq, m);
  EXPECT_EQ(Read(*none, 823).found, 0);  // centre index -1
  const int used = m->ncostctrs;
  Delete(centers[1]);
  EXPECT_EQ(m->ncostctrs, used - 1);
  EXPECT_EQ(Rec(act).costs[cost->GetKey()].ccent, 1);  // records keep the index
  EXPECT_EQ(Read(*cost, 823).found, 0);
  // The next centre takes the freed record.
  auto* fresh = new ZQCostCenter(zq);
  fresh->SetProperty(147, TextValue("Energy"));
  fresh->Commit(zq, m);
  EXPECT_EQ(fresh->GetKey(), 1);
}

// -------------------------------------------------------------------- UDPs

class ZQUdpValueTest : public ZQActivityTest {
 protected:
  // The values become children of the definition in the order given. That order fixes their index
  // in the stored list, and so the number a selection is saved as.
  ZQUDPDefinition* NewDef(const char* name, int type, bool multi = false,
                          std::vector<const char*> values = {}) {
    auto* d = new ZQUDPDefinition(zq);
    d->SetProperty(147, TextValue(name));
    d->SetProperty(968, ByteValue(static_cast<BYTE>(type)));
    if (multi) d->SetProperty(1200, ByteValue(0x80));
    for (const char* v : values) {
      auto* value = new ZQUDPValue(d);
      value->SetProperty(948, TextValue(v));
    }
    return d;
  }
  // The position among the children equals the index in the record's list: Value(d, 2) of the
  // regions below is "East" at vals[2].
  ZQBase* Value(ZQUDPDefinition* d, std::size_t i) { return d->GetChildArray()[i]; }
  // A new instance of the definition under the owner, with its value.
  ZQUDPInstance* NewInstance(ZQBase* owner, ZQUDPDefinition* d, ZQUDPValue** value = nullptr) {
    // The value child is made even when the caller does not ask for it, and it belongs to the
    // instance. Nothing is written until the owner is committed.
    auto* inst = new ZQUDPInstance(owner);
    inst->SetProperty(971, RefValue(d));
    auto* v = new ZQUDPValue(inst);
    if (value) *value = v;
    return inst;
  }
};

TEST_F(ZQUdpValueTest, AnInstanceValueIsStoredByTheDefinitionsType) {
  auto* act = new ZQActivity(zq);
  CommitPasses();
  struct Case {
    int type;
    LONG id;
    uProp value;
    LONG readId;  // what reads back, or 0 for nothing
  };
  // Two cases set a property that does not fit the type: a text for type 3 and a long for type 7.
  // Their readId of 0 serves only as a flag that nothing was stored.
  const Case cases[] = {
      {3, 948, TextValue("42"), 0},  // a text for an Integer: freed, nothing stored
      {3, 872, LongValue(42), 872},
      {5, 948, TextValue("xyz"), 948},
      {7, 867, DoubleValue(2.5), 867},
      {1, 948, TextValue("hello"), 948},
      {6, 830, LongValue(static_cast<LONG>(ZQPackDate(2024, 2, 29))), 830},
      {7, 872, LongValue(9), 0},
  };
  for (const Case& c : cases) {
    auto* d = NewDef("prop", c.type);
    d->Commit(zq, m);
    ZQUDPValue* value = nullptr;
    ZQUDPInstance* inst = NewInstance(act, d, &value);
    value->SetProperty(c.id, c.value);
    ASSERT_EQ(act->Commit(zq, m), 1) << c.type;
    // Fetched anew in each turn, since each case adds another instance to the same activity and
    // can move the array.
    const sIudf& rec = Rec(act).udis[inst->GetKey()];
    EXPECT_EQ(rec.udf, d->GetKey());
    EXPECT_EQ(rec.qnid, inst->GetOriginId());
    // The value's identifier is recorded in the record.
    EXPECT_EQ(rec.qnid2, value->GetOriginId());
    EXPECT_EQ(value->GetKey(), inst->GetKey());
    EXPECT_EQ(Read(*inst, 971).value.pRef, d);
    // Each type reads through one property; a value set through another
    // one was not stored.
    const LONG typeId = c.type == 3 ? 872 : c.type == 7 ? 867 : c.type == 6 ? 830 : 948;
    for (LONG id : {867, 830, 948, 872}) {
      ZQRead r = Read(*value, id);
      // The type's own property is found even when nothing was stored: the Integer given a text
      // reads as present, and its ival is 0.
      EXPECT_EQ(r.found, id == typeId ? 1 : 0) << c.type << " " << id;
    }
    switch (c.type) {
      case 3:
        EXPECT_EQ(rec.val.ival, c.readId ? 42 : 0);
        break;
      case 5:
        // Type 5 keeps a single character, so "xyz" is stored as 'x' and reads back through byVal,
        // not as a text.
        EXPECT_EQ(rec.val.cval, 'x');
        EXPECT_EQ(Read(*value, 948).value.byVal, 'x');
        break;
      case 7:
        if (c.readId) {
          const double d25 = 2.5;
          // The double lies in the record as eight raw bytes, so the bytes are compared and not a
          // double field.
          EXPECT_EQ(std::memcmp(rec.val.raw, &d25, 8), 0);
          EXPECT_EQ(Read(*value, 867).value.dVal, 2.5);
        }
        break;
      case 1:
        EXPECT_STREQ(Read(*value, 948).value.pszVal, "hello");
        break;
      case 6:
        EXPECT_EQ(Read(*value, 830).value.date, ZQPackDate(2024, 2, 29));
        break;
      default:
        break;
    }
  }
}

TEST_F(ZQUdpValueTest, DatesAcceptedAsAValueOrAsAYearOrAMonthAlone) {
  auto* value = new ZQUDPValue(new ZQUDPInstance(new ZQActivity(zq)));
  struct Case {
    WORD year;
    BYTE month, day;
    int ok;
  };
  // A zero day, or a zero month and day, leaves that part open. A full date must exist: 29
  // February is refused for 2023 and accepted for the leap year 2024, and month 13 is refused.
  for (const Case& c :
       {Case{0, 0, 0, 1}, Case{2023, 0, 0, 1}, Case{2023, 2, 0, 1}, Case{2023, 2, 28, 1},
        Case{2023, 2, 29, 0}, Case{2024, 2, 29, 1}, Case{2023, 13, 1, 0}}) {
    uProp v = ZQNullValue();
    v.date = ZQPackDate(c.year, c.month, c.day);
    EXPECT_EQ(value->PValueIsValid(830, v), c.ok)
        << c.year << "-" << int(c.month) << "-" << int(c.day);
  }
  EXPECT_EQ(value->PValueIsValid(927, LongValue(-1)), 0);
  // Property 971 names the definition and is set on the instance; its value child refuses it.
  EXPECT_EQ(value->PValueIsValid(971, LongValue(0)), 0);
}

TEST_F(ZQUdpValueTest, MultipleSelectionsOneSelectionAndNoneThatDeletesTheInstance) {
  auto* act = new ZQActivity(zq);
  auto* d = NewDef("regions", 8, true, {"North", "South", "East", "West"});
  CommitPasses();
  sUdfList* list = m->udfs[d->GetKey()].list;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->nstr, 4);
  EXPECT_STREQ(static_cast<char**>(list->vals)[2], "East");
  EXPECT_EQ(list->ids[2], Value(d, 2)->GetOriginId());
  EXPECT_EQ(Read(*Value(d, 3), 927).value.sVal, 3);
  EXPECT_STREQ(Read(*Value(d, 1), 948).value.pszVal, "South");
  // A second instance on the same activity, to show later that clearing the first one's record
  // leaves its neighbour's value 5 in place.
  auto* other = NewInstance(act, NewDef("size", 3));
  other->GetChildArray()[0]->SetProperty(872, LongValue(5));
  ZQUDPInstance* inst = NewInstance(act, d);
  inst->SetProperty(1201, RefsValue({Value(d, 0), Value(d, 2)}));
  // The list holds a definition among the values, so it is refused and the earlier selection of
  // values 0 and 2 stays pending.
  EXPECT_EQ(SetOrFree(*inst, 1201, RefsValue({Value(d, 0), d})), -1);
  CommitPasses();
  // Kept in a variable because the instance is gone after the deletion walk, while its record can
  // still be looked up by index.
  const int at = inst->GetKey();
  ASSERT_GE(at, 0);
  // Two selections go into an allocated array, here 0 and 2. A single one is held in sel.one with
  // the array pointer null, so code that reads a selection must look at the count first.
  EXPECT_EQ(Rec(act).udis[at].val.sel.count, 2);
  ASSERT_NE(Rec(act).udis[at].val.sel.many, nullptr);
  EXPECT_EQ(Rec(act).udis[at].val.sel.many[1], 2);
  ZQRead set = Read(*inst, 1201);
  ASSERT_EQ(set.value.refs.count, 2);
  EXPECT_EQ(set.value.refs.items[1], Value(d, 2));
  farzfree(set.value.refs.items);
  EXPECT_EQ(Read(*inst, 967).found, 0);  // a multiple-selection definition
  inst->SetProperty(1201, RefsValue({Value(d, 3)}));
  act->Commit(zq, m);
  EXPECT_EQ(Rec(act).udis[at].val.sel.count, 1);
  EXPECT_EQ(Rec(act).udis[at].val.sel.one, 3);
  EXPECT_EQ(Rec(act).udis[at].val.sel.many, nullptr);
  EXPECT_EQ(Read(*inst->GetChildArray()[0], 927).value.sVal, 3);
  // Nothing selected: the instance goes at the deletion walk, its record is
  // cleared in place until the tables are packed.
  const int count = Rec(act).nudis;
  inst->SetProperty(1201, RefsValue({}));
  act->Commit(zq, m);
  // The commit only marks the instance; the record is cleared by CheckDeletes.
  EXPECT_TRUE(inst->ToDelete());
  zq->CheckDeletes(m);
  EXPECT_EQ(act->GetChildCount(), 1);
  // The count stays the same because removing the entry at once would shift the other instances'
  // indexes. The cleared entry has udf -1, and pack_all_iudfs takes it out and lowers the count by
  // one.
  EXPECT_EQ(Rec(act).nudis, count);
  EXPECT_EQ(Rec(act).udis[at].udf, -1);
  EXPECT_EQ(Rec(act).udis[at].qnid, nullptr);
  EXPECT_EQ(Rec(act).udis[other->GetKey()].val.ival, 5);
  pack_all_iudfs(m);
  EXPECT_EQ(Rec(act).nudis, count - 1);
}

TEST_F(ZQUdpValueTest, OneSelectionOfAListAndAnInstanceWithoutDefinitionWritesNothing) {
  auto* arrow = new ZQArrow(zq);
  arrow->SetProperty(147, TextValue("Parts"));
  auto* d = NewDef("priority", 9, false, {"1", "2", "3"});
  CommitPasses();
  ZQUDPInstance* inst = NewInstance(arrow, d);
  inst->SetProperty(967, RefValue(Value(d, 1)));
  // A single selection cannot be emptied with a null reference, unlike the multiple one, where an
  // empty list removes the instance.
  EXPECT_EQ(inst->SetProperty(967, RefValue(nullptr)), -1);
  // Without a definition there is nothing to store the value by. The instance gets no record and
  // stays dirty, and its own commit gives 0, yet the arrow's commit still succeeds.
  auto* lost = new ZQUDPInstance(arrow);
  new ZQUDPValue(lost);
  ASSERT_EQ(arrow->Commit(zq, m), 1);
  const sIcom& c = m->icoms[arrow->GetKey()];
  ASSERT_EQ(c.nudis, 1);
  EXPECT_EQ(c.udis[0].val.sel.one, 1);
  EXPECT_EQ(c.udis[0].val.sel.count, 1);
  EXPECT_EQ(Read(*inst, 967).value.pRef, Value(d, 1));
  EXPECT_EQ(Read(*inst, 1201).found, 0);  // not a multiple-selection definition
  EXPECT_EQ(lost->GetKey(), -1);
  EXPECT_TRUE(lost->IsDirty());
  EXPECT_EQ(lost->Commit(zq, m), 0);
}

TEST_F(ZQUdpValueTest, OnlyASwimLaneLinesNetTakesAnInstance) {
  auto* d = NewDef("lanes", 8, false, {"Sales", "Stock"});
  CommitPasses();
  sPage* p = m->dgrs[0].page;
  const int n = new_net(&m->dgrs[0]);
  // An arbitrary arrow index that shows whether the net was touched: a refused commit leaves it at
  // 3, an accepted one sets it to -1.
  p->nets[n].icom = 3;
  auto* diagram = new ZQPlainObject(zq, ZQDiagram::kClassId, "", nullptr, 0);
  // The label's key is the net's index and its parent's key is the diagram's; the instance's
  // commit finds the net through these two.
  auto* label = new ZQPlainObject(diagram, ZQArrowLabel::kClassId, "", nullptr, n);
  auto* inst = NewInstance(label, d);
  inst->SetProperty(967, RefValue(Value(d, 1)));
  EXPECT_EQ(inst->Commit(zq, m), 0);
  EXPECT_EQ(p->nets[n].icom, 3);
  EXPECT_EQ(p->nets[n].lane_udi, nullptr);
  p->nets[n].labflags |= kNetLabelSwimLane;
  p->lanes_by_udf = 1;
  ASSERT_EQ(inst->Commit(zq, m), 1);
  ASSERT_NE(p->nets[n].lane_udi, nullptr);
  EXPECT_EQ(p->nets[n].icom, -1);
  // A net holds one instance record and no array, so the key can only be 0.
  EXPECT_EQ(inst->GetKey(), 0);
  EXPECT_EQ(p->nets[n].lane_udi->val.sel.one, 1);
  EXPECT_EQ(p->nets[n].lane_udi->qnid2, inst->GetChildArray()[0]->GetOriginId());
  EXPECT_EQ(Read(*inst, 967).value.pRef, Value(d, 1));
  // A multiple selection is not one a lane shows.
  inst->SetProperty(1201, RefsValue({Value(d, 0)}));
  // The refused commit leaves the stored selection as it was, so the lane still shows value 1.
  EXPECT_EQ(inst->Commit(zq, m), 0);
  EXPECT_EQ(p->nets[n].lane_udi->val.sel.one, 1);
  // Deleted: the net's record goes and the net names no arrow.
  inst->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(p->nets[n].lane_udi, nullptr);
  // The arrow index 3 from before does not come back.
  EXPECT_EQ(p->nets[n].icom, -1);
  EXPECT_EQ(label->GetChildCount(), 0);
}

TEST_F(ZQUdpValueTest, DeletingAListValueLowersTheHigherSelectionsEverywhere) {
  auto* act = new ZQActivity(zq);
  auto* arrow = new ZQArrow(zq);
  arrow->SetProperty(147, TextValue("Flow"));
  // One value of a definition on each object: a second arrow for the second.
  auto* other = new ZQArrow(zq);
  other->SetProperty(147, TextValue("Return"));
  auto* d = NewDef("step", 9, false, {"a", "b", "c", "d", "e"});
  auto* multi = NewDef("steps", 9, true, {"a", "b", "c", "d", "e"});
  CommitPasses();
  struct Pick {
    ZQBase* owner;
    ZQUDPDefinition* def;
    std::vector<std::size_t> values;
  };
  std::vector<ZQUDPInstance*> insts;
  for (const Pick& p :
       {Pick{act, d, {3}}, Pick{arrow, d, {4}}, Pick{other, d, {1}}, Pick{act, multi, {1, 3, 4}}}) {
    ZQUDPInstance* inst = NewInstance(p.owner, p.def);
    // The definition decides the property: 1201 takes a list of values for a multiple selection,
    // 967 takes one reference.
    if (p.def == multi) {
      std::vector<ZQBase*> refs;
      for (std::size_t v : p.values) refs.push_back(Value(p.def, v));
      inst->SetProperty(1201, RefsValue(refs));
    } else {
      inst->SetProperty(967, RefValue(Value(p.def, p.values[0])));
    }
    insts.push_back(inst);
  }
  CommitPasses();
  // Index 2 is selected nowhere, so no selection is lost, and only those above it move down: 3
  // becomes 2, 4 becomes 3, 1 stays, and {1, 3, 4} becomes {1, 2, 3}.
  Value(d, 2)->DeleteThisObject(1);
  Value(multi, 2)->DeleteThisObject(1);
  zq->CheckDeletes(m);
  LONG queued = 0;
  ZQGetDeferredDeletes(queued);
  // The walk puts one entry in the queue for each of the two deleted list values. The test runs
  // the queue itself before it looks at the lists and selections.
  EXPECT_EQ(queued, 2);
  ZQRunDeferredDeletes(m);
  EXPECT_EQ(m->udfs[d->GetKey()].list->nstr, 4);
  EXPECT_EQ(Rec(act).udis[insts[0]->GetKey()].val.sel.one, 2);
  const sIcom& c = m->icoms[arrow->GetKey()];
  EXPECT_EQ(c.udis[insts[1]->GetKey()].val.sel.one, 3);
  const sIcom& o = m->icoms[other->GetKey()];
  EXPECT_EQ(o.udis[insts[2]->GetKey()].val.sel.one, 1);
  const sIudf& many = Rec(act).udis[insts[3]->GetKey()];
  // The count stays at 3, since the deleted value was not among the selected ones; only the
  // numbers in the array change.
  ASSERT_EQ(many.val.sel.count, 3);
  EXPECT_EQ(many.val.sel.many[0], 1);
  EXPECT_EQ(many.val.sel.many[1], 2);
  EXPECT_EQ(many.val.sel.many[2], 3);
}

}  // namespace
}  // namespace pm::test
