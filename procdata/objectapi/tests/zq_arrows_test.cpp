// Arrows of the model's dictionary, the ends of arrow paths (borders,
// tunnels, nodes) and the data usage of arrows (associations with their
// CRUD and IRUN records), over models made with the library's calls. Every
// committed value is read back from the records and through GetProperty.
#include <string>
#include <vector>

#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_data_usage.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_tevro.h"

namespace pm::test {
namespace {

constexpr ZQClassId kDiagramClass = ZQDiagram::kClassId;

// Base fixture for the arrow and data usage tests. The tests use zq as the object tree and m as
// the model whose record tables the commits write, and they compare one side with the other.
class ZQArrowTest : public ZQTreeTest {
 protected:
  // Sets only a pending name on the new arrow. Its record, and with it a usable key, comes from a
  // later Commit or CommitPasses, so read the key after that.
  ZQArrow* NewArrow(const char* name) {
    auto* a = new ZQArrow(zq);
    a->SetProperty(147, TextValue(name));
    return a;
  }
  // Valid only once the arrow has a record, because the key is used as an array index unchecked.
  // The lookup runs anew on each call, so the result still fits after a commit has grown the
  // table.
  sIcom& Rec(ZQBase* arrow) { return m->icoms[arrow->GetKey()]; }
};

// The opening loop uses up the free slots, so the three arrows have to append. With 3 slots before
// them, a, b and c get keys 3, 4 and 5, and slots becomes 6. Deleting b frees 4, which d takes,
// and e lands at 6, making 7 slots. The count of used records goes from used to used - 1 and then
// to used + 1.
TEST_F(ZQArrowTest, NewArrowsReuseAFreedSlotThenAppend) {
  while (FirstFreeSlot(m->icoms, m->icomslots) >= 0) new_icom(m);
  std::vector<ZQArrow*> first;
  for (const char* name : {"a", "b", "c"}) first.push_back(NewArrow(name));
  CommitPasses();
  const int slots = m->icomslots;
  const int used = m->nicoms;
  EXPECT_EQ(first[2]->GetKey(), slots - 1);
  // The key is saved before the deletion, since the slot is checked after the arrow has left it.
  const LONG freed = first[1]->GetKey();
  first[1]->DeleteThisObject(1);
  // The record checks come after this call, not straight after DeleteThisObject. By then the slot
  // is marked unused, its identifier is gone and the count has dropped.
  zq->CheckDeletes(m);
  EXPECT_EQ(m->icoms[freed].inuse, 0);
  EXPECT_EQ(m->icom_ids[freed], nullptr);
  EXPECT_EQ(m->nicoms, used - 1);
  ZQArrow* reuse = NewArrow("d");
  ZQArrow* append = NewArrow("e");
  CommitPasses();
  EXPECT_EQ(reuse->GetKey(), freed);
  EXPECT_EQ(append->GetKey(), slots);
  EXPECT_EQ(m->icomslots, slots + 1);
  EXPECT_EQ(m->nicoms, used + 1);
  for (ZQArrow* a : {reuse, append}) {
    EXPECT_EQ(Rec(a).inuse, 1);
    // A new record has to start with both colours at 255. Zero would not do as a blank, because it
    // is itself a palette index.
    EXPECT_EQ(Rec(a).clr[0], 255);
    EXPECT_EQ(Rec(a).clr[1], 255);
    EXPECT_EQ(m->icom_ids[a->GetKey()], a->GetOriginId());
    // The index table must lead from the record number back to the new object, also for a reused
    // slot whose previous owner was deleted.
    EXPECT_EQ(zq->GetIndexTable(kZQArrows)[static_cast<std::size_t>(a->GetKey())], a);
  }
  EXPECT_STREQ(Read(*append, 147).value.pszVal, "e");
}

TEST_F(ZQArrowTest, TextsAuthorStatusAndFlagsOfAnArrow) {
  // The model's own author is set to the name the arrow gets below, and its status is cleared. The
  // old text is freed first, and the new one is a heap copy because the model's author is released
  // with farzfree.
  farzfree(m->author);
  m->author = HeapText("Ann");
  qn_free_status(m->status);
  m->status = nullptr;
  ZQArrow* a = NewArrow("Orders");
  a->SetProperty(796, TextValue("Ann"));
  a->SetProperty(894, TextValue("a note"));
  a->SetProperty(819, TextValue("limits"));
  ASSERT_EQ(a->Commit(zq, m), 1);
  // An author equal to the model's is not stored in the arrow's record. Reading it then falls back
  // on the model's text and marks the answer PROP_DEFAULT.
  EXPECT_EQ(Rec(a).author, nullptr);
  ZQRead author = Read(*a, 796);
  EXPECT_STREQ(author.value.pszVal, "Ann");
  EXPECT_EQ(author.flags, DWORD{PROP_DEFAULT});
  EXPECT_EQ(Read(*a, 947).found, 0);
  ASSERT_NE(Rec(a).notes, nullptr);
  EXPECT_STREQ(Rec(a).notes->note, "a note");
  EXPECT_STREQ(Rec(a).notes->constraints, "limits");
  EXPECT_EQ(Read(*a, 900).found, 1);
  // Once the arrow has a notes record, a text missing from it is reported as found with a null
  // pointer. Callers therefore have to test the pointer as well as found.
  EXPECT_EQ(Read(*a, 900).value.pszVal, nullptr);
  // An empty note changes nothing; removing it clears it.
  a->SetProperty(894, TextValue(""));
  a->Commit(zq, m);
  EXPECT_STREQ(Rec(a).notes->note, "a note");
  a->RemoveProperty(894);
  a->Commit(zq, m);
  EXPECT_EQ(Rec(a).notes->note, nullptr);
  EXPECT_STREQ(Rec(a).notes->constraints, "limits");
  struct Case {
    BYTE value;
    int ok;
  };
  // Only 0 and 32 pass. The value shares the inuse field with the in-use mark 1, so 1 and 33 would
  // collide with that mark.
  for (const Case& c : {Case{0, 1}, Case{32, 1}, Case{1, 0}, Case{33, 0}, Case{0x40, 0}})
    EXPECT_EQ(a->PValueIsValid(1208, ByteValue(c.value)), c.ok) << int(c.value);
  a->SetProperty(1208, ByteValue(32));
  a->SetProperty(838, TextValue("what flows"));
  a->Commit(zq, m);
  // 0x21 is the value 32 (0x20) together with the in-use mark 1. Removing the property below must
  // take away 0x20 alone, or the slot would look free.
  EXPECT_EQ(Rec(a).inuse, 0x21);
  EXPECT_EQ(Read(*a, 1208).value.byVal, 32);
  EXPECT_STREQ(Read(*a, 838).value.pszVal, "what flows");
  a->RemoveProperty(1208);
  a->RemoveProperty(838);
  a->Commit(zq, m);
  EXPECT_EQ(Rec(a).inuse, 1);
  EXPECT_EQ(Rec(a).defn, nullptr);
  // An arrow keeps its name: the commit stops there and stays pending.
  a->SetProperty(838, TextValue("again"));
  a->RemoveProperty(147);
  EXPECT_EQ(a->Commit(zq, m), 0);
  EXPECT_TRUE(a->IsDirty());
  EXPECT_STREQ(Rec(a).name, "Orders");
  // A stopped commit is not rolled back: the new definition is in the record although Commit
  // returned 0.
  EXPECT_STREQ(Rec(a).defn, "again");
  // Colours are palette indexes, 255 for none.
  auto* pal = Generated<ZQPalette>(zq, 0);
  auto* blue = Generated<ZQColor>(pal, 5);
  // Entering the colour under 5 lets the read below turn the palette index stored in the record
  // back into this object.
  pm::procdata::zq::EnterIndex(zq, kZQColors, 5, blue);
  a->RemoveProperties();
  a->SetProperty(883, RefValue(blue));
  // An arrow is no colour, so the reference is refused with -1. Nothing becomes pending, and 954
  // stays not found after the commit.
  EXPECT_EQ(a->SetProperty(954, RefValue(a)), -1);
  a->Commit(zq, m);
  EXPECT_EQ(Rec(a).clr[0], 5);
  EXPECT_EQ(Read(*a, 883).value.pRef, blue);
  EXPECT_EQ(Read(*a, 954).found, 0);
  // Without a record only pending values are found.
  auto* fresh = new ZQArrow(zq);
  EXPECT_EQ(Read(*fresh, 147).found, 0);
}

// ------------------------------------------------ borders, tunnels, nodes

TEST_F(ZQArrowTest, BordersHoldThePagesIdentifierOfTheirSide) {
  // A plain object with the diagram's class id and record 0 serves as the parent, so the borders
  // reach the page of dgrs[0].
  auto* diagram = new ZQPlainObject(zq, kDiagramClass, "", nullptr, 0);
  sPage* p = m->dgrs[0].page;
  ASSERT_NE(p, nullptr);
  // The sides 3, 4 and 5 used here belong to the page's identifier slots 0, 1 and 2, that is, side
  // minus 3.
  auto* left = Generated<ZQBorder>(diagram, 3);
  EXPECT_EQ(left->GetOriginId(), p->qnids[0]);
  EXPECT_NE(left->GetOriginId(), nullptr);
  // Made through the API: its own identifier until its side is known.
  auto* right = new ZQBorder(diagram);
  PtUCObjectId* id = right->GetOriginId();
  // The page's slot is emptied first so that the commit has to fill it. Setting it to null after
  // the delete matters, as a dangling pointer would look like an existing identifier.
  delete p->qnids[2];
  p->qnids[2] = nullptr;
  right->SetSide(5);
  ASSERT_EQ(right->Commit(zq, m), 1);
  // The pointers themselves are compared: the page takes over the border's identifier object, not
  // a copy, so both now refer to the same one.
  EXPECT_EQ(p->qnids[2], id);
  EXPECT_EQ(right->PValueIsValid(147, ZQNullValue()), 0);
  EXPECT_EQ(right->GetValidPropertyCount(), 0);
  EXPECT_EQ(right->GetValidPropertyTypes(), nullptr);
  left->DeleteThisObject(1);
  zq->CheckDeletes(m);
  // Deleting a border also empties its slot on the page, so no stale identifier is left there.
  EXPECT_EQ(p->qnids[0], nullptr);
  // A border of a diagram without record keeps its own identifier.
  auto* loose = new ZQPlainObject(zq, kDiagramClass);
  auto* top = Generated<ZQBorder>(loose, 4);
  EXPECT_NE(top->GetOriginId(), p->qnids[1]);
}

TEST_F(ZQArrowTest, ATunnelNeedsExactlyOneOfAnOffPageActivityAndAnExternal) {
  auto* diagram = new ZQPlainObject(zq, kDiagramClass, "", nullptr, 0);
  auto* act = new ZQActivity(zq);
  auto* ext = new ZQExternal(zq);
  auto* gone = new ZQExternal(zq);
  // Marking the external as deleted is enough to make a tunnel that refers to it invalid;
  // CheckDeletes need not have run.
  gone->DeleteThisObject(1);
  struct Case {
    ZQBase* offpage;
    ZQBase* external;
    int valid;
  };
  // SetProperty accepts each reference here, even one of the wrong class or to the deleted
  // external. It is IsValid that turns those tunnels down, so a successful set says nothing about
  // validity.
  for (const Case& c :
       {Case{act, ext, 0}, Case{nullptr, ext, 1}, Case{act, nullptr, 1}, Case{nullptr, nullptr, 0},
        Case{ext, nullptr, 0}, Case{nullptr, act, 0}, Case{nullptr, gone, 0}}) {
    auto* t = new ZQTunnel(diagram, 7);
    if (c.offpage) {
      EXPECT_GE(t->SetProperty(901, RefValue(c.offpage)), 0);
    }
    if (c.external) {
      EXPECT_GE(t->SetProperty(863, RefValue(c.external)), 0);
    }
    EXPECT_EQ(t->IsValid(), c.valid) << (c.offpage != nullptr) << (c.external != nullptr);
  }
  auto* t = new ZQTunnel(diagram);
  EXPECT_EQ(t->PValueIsValid(901, RefValue(nullptr)), 0);
  EXPECT_EQ(t->PValueIsValid(863, RefValue(diagram)), 0);
  // The commit writes nothing and keeps the references.
  t->SetProperty(863, RefValue(ext));
  EXPECT_EQ(t->Commit(zq, m), 1);
  EXPECT_FALSE(t->IsDirty());
  EXPECT_EQ(Read(*t, 863).value.pRef, ext);
  // A tunnel keeps a copy of the link's identifier.
  const PtUCObjectId linkId = ZQNewGuidId();
  auto* copied = new ZQTunnel(diagram, 2, const_cast<PtUCObjectId*>(&linkId));
  // The address must differ while the value is equal, since linkId is a local variable. The lookup
  // goes by value and finds the tunnel through an equal identifier.
  EXPECT_NE(copied->GetOriginId(), &linkId);
  EXPECT_EQ(*copied->GetOriginId(), linkId);
  EXPECT_EQ(zq->GetObjectFromOriginID(linkId), copied);
}

TEST_F(ZQArrowTest, ANodeLiesInsideThePageLimits) {
  auto* diagram = new ZQPlainObject(zq, kDiagramClass, "", nullptr, 0);
  // As the validation of a diagram of dimension (1000, 800) publishes them.
  g_lZQPageLimitX = 990;
  // Both limits are the dimension less a margin of 10: 1000 gives 990 and 800 gives 790. They live
  // outside the diagram object, so the test has to set them before it asks any node.
  g_lZQPageLimitY = 790;
  struct Case {
    LONG x, y;
    int valid;
  };
  // The bounds are inclusive, from 10 up to the limit on each axis. The corners (10, 10) and (990,
  // 790) pass, while y = 9 and y = 791 miss by one. The points are stored regardless, and IsValid
  // judges them.
  for (const Case& c : {Case{5, 40, 0}, Case{995, 40, 0}, Case{10, 10, 1}, Case{990, 790, 1},
                        Case{500, 791, 0}, Case{500, 9, 0}}) {
    auto* node = new ZQNode(diagram);
    uProp v = ZQNullValue();
    v.pt = {c.x, c.y};
    ASSERT_GE(node->SetProperty(1103, v), 0);
    EXPECT_EQ(node->IsValid(), c.valid) << c.x << "," << c.y;
  }
  auto* node = new ZQNode(diagram);
  EXPECT_EQ(node->IsValid(), 0);  // no location
  EXPECT_EQ(node->PValueIsValid(901, LongValue(0)), 0);
  uProp v = ZQNullValue();
  v.pt = {20, 20};
  node->SetProperty(1103, v);
  node->RemoveProperty(1103);
  EXPECT_EQ(node->IsValid(), 0);
}

// ------------------------------------------------------------- data usage

class ZQDataUsageTest : public ZQArrowTest {
 protected:
  // Builds one arrow, activity, entity and attribute and commits them, so that all have keys the
  // usage records can store. This runs in the constructor, so zq and m must be ready once the base
  // constructor is done; SetUp would be too late.
  ZQDataUsageTest() {
    arrow = NewArrow("Orders");
    act = new ZQActivity(zq);
    entity = new ZQTevroEntity(zq);
    entity->SetProperty(147, TextValue("Order"));
    attribute = new ZQTevroAttribute(entity);
    attribute->SetProperty(147, TextValue("Number"));
    CommitPasses();
  }
  // A null argument leaves the property unset, which is not the same as setting a null reference:
  // 795 refuses null as a value. The association stays pending until it or its arrow is committed.
  ZQAssociation* NewAssociation(ZQBase* entityRef, ZQBase* attributeRef) {
    auto* a = new ZQAssociation(arrow);
    if (entityRef) a->SetProperty(861, RefValue(entityRef));
    if (attributeRef) a->SetProperty(795, RefValue(attributeRef));
    return a;
  }
  ZQArrow* arrow;
  ZQActivity* act;
  ZQTevroEntity* entity;
  ZQTevroAttribute* attribute;
};

// Traced through the loop: the first association fills the single slot, the second finds 1 of 1
// used and grows the table to 11, and the twelfth finds 11 of 11 used and grows it to 21. The
// other rounds leave the size alone.
TEST_F(ZQDataUsageTest, AFullAssociationTableGrowsByTenFreeRecords) {
  // A new model has one free record.
  ASSERT_EQ(m->assocslots, 1);
  ASSERT_EQ(m->nassocs, 0);
  std::vector<ZQAssociation*> made;
  for (int i = 0; i < 12; ++i) {
    const int before = m->assocslots;
    made.push_back(NewAssociation(entity, nullptr));
    // Committing the arrow also commits the associations below it, so the test never commits them
    // one by one.
    ASSERT_EQ(arrow->Commit(zq, m), 1);
    const ZQAssociation* a = made.back();
    EXPECT_EQ(a->GetKey(), i);
    // Grown when full: ten records marked free.
    EXPECT_EQ(m->assocslots, before == i ? before + 10 : before) << i;
    // A free record is known by icom -1, since 0 is a valid arrow key. New slots must be set to
    // that, or they would seem to belong to arrow 0.
    for (int k = i + 1; k < m->assocslots; ++k) EXPECT_EQ(m->assocs[k].icom, -1) << k;
    const sAssoc& r = m->assocs[a->GetKey()];
    EXPECT_EQ(r.icom, arrow->GetKey());
    EXPECT_EQ(r.ent, entity->GetKey());
    EXPECT_EQ(r.att, -1);
    EXPECT_EQ(r.aflags, 0);
    EXPECT_EQ(m->assoc_ids[a->GetKey()], a->GetOriginId());
  }
  EXPECT_EQ(m->assocslots, 21);
  EXPECT_EQ(m->nassocs, 12);
  // A deleted one leaves a free record the next one takes.
  made[3]->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(m->assocs[3].icom, -1);
  EXPECT_EQ(m->assoc_ids[3], nullptr);
  EXPECT_EQ(m->nassocs, 11);
  // This one names the attribute instead of the entity, which also shows that the reused slot 3
  // keeps nothing of its former entity.
  ZQAssociation* next = NewAssociation(nullptr, attribute);
  arrow->Commit(zq, m);
  EXPECT_EQ(next->GetKey(), 3);
  EXPECT_EQ(m->assocs[3].att, attribute->GetKey());
  EXPECT_EQ(Read(*next, 795).value.pRef, attribute);
  EXPECT_EQ(Read(*next, 861).found, 0);
}

TEST_F(ZQDataUsageTest, AnAssociationNamesExactlyOneEntityOrAttribute) {
  struct Case {
    ZQBase* entityRef;
    ZQBase* attributeRef;
    int valid;
  };
  for (const Case& c : {Case{entity, attribute, 0}, Case{nullptr, nullptr, 0},
                        Case{entity, nullptr, 1}, Case{nullptr, attribute, 1}})
    EXPECT_EQ(NewAssociation(c.entityRef, c.attributeRef)->IsValid(), c.valid)
        << (c.entityRef != nullptr) << (c.attributeRef != nullptr);
  auto* a = new ZQAssociation(arrow);
  // The two references differ on null: the attribute 795 refuses it, while the entity 861 accepts
  // it as a value.
  EXPECT_EQ(a->PValueIsValid(795, RefValue(nullptr)), 0);
  EXPECT_EQ(a->PValueIsValid(795, RefValue(entity)), 0);
  EXPECT_EQ(a->PValueIsValid(861, RefValue(nullptr)), 1);
  EXPECT_EQ(a->PValueIsValid(1208, ByteValue(2)), 1);
  EXPECT_EQ(a->PValueIsValid(1208, ByteValue(1)), 0);
  a->SetProperty(861, RefValue(entity));
  a->SetProperty(1208, ByteValue(2));
  arrow->Commit(zq, m);
  EXPECT_EQ(m->assocs[a->GetKey()].aflags, 2);
  EXPECT_EQ(Read(*a, 1208).value.byVal, 2);
  // A removed entity reference stores -1 and reads as not found.
  a->RemoveProperty(861);
  a->RemoveProperty(1208);
  arrow->Commit(zq, m);
  EXPECT_EQ(m->assocs[a->GetKey()].ent, -1);
  EXPECT_EQ(m->assocs[a->GetKey()].aflags, 0);
  EXPECT_EQ(Read(*a, 861).found, 0);
  // An association of an arrow without record takes none.
  auto* loose = new ZQAssociation(new ZQArrow(zq));
  loose->SetProperty(861, RefValue(entity));
  EXPECT_EQ(loose->Commit(zq, m), 0);
  // An association record stores its arrow's key. Without one there is nothing to store, so the
  // commit fails and the key stays -1.
  EXPECT_EQ(loose->GetKey(), -1);
}

// Follows one CRUD record from its first commit to its deletion. IsValid asks for an activity and
// at least one usage flag, yet the commit writes the record before either is set.
TEST_F(ZQDataUsageTest, ANewCrudRecordAndItsFlags) {
  ZQAssociation* a = NewAssociation(entity, nullptr);
  arrow->Commit(zq, m);
  auto* crud = new ZQCRUD(a);
  EXPECT_EQ(crud->IsValid(), 0);
  ASSERT_EQ(crud->Commit(zq, m), 1);
  ASSERT_GE(crud->GetKey(), 0);
  const sCrud& r = m->cruds[crud->GetKey()];
  EXPECT_EQ(r.icom, arrow->GetKey());
  EXPECT_EQ(r.act, -1);
  // key3 comes from the parent association's entity, which is why the association is committed
  // with its reference before the CRUD record is made.
  EXPECT_EQ(r.key3, entity->GetKey());
  EXPECT_EQ(r.cflags, 0);
  EXPECT_EQ(r.arrtype, '?');
  EXPECT_EQ(m->crud_ids[crud->GetKey()], crud->GetOriginId());
  EXPECT_EQ(Read(*crud, 794).value.cVal, '?');
  EXPECT_EQ(Read(*crud, 788).found, 0);
  EXPECT_EQ(crud->IsValid(), 0);
  crud->SetProperty(788, RefValue(act));
  EXPECT_EQ(crud->IsValid(), 0);  // no flag yet
  struct Case {
    LONG id;
    BYTE value;
    int ok;
  };
  // Each flag property has its own bit: 826 has 1, 916 has 2, 964 has 4 and 839 has 8. A value
  // with another bit is refused, so 9 fails for 839. 871 and 895 are taken by IRUN records and
  // refused here.
  for (const Case& c : {Case{826, 2, 0}, Case{826, 1, 1}, Case{826, 0, 1}, Case{916, 2, 1},
                        Case{964, 4, 1}, Case{839, 8, 1}, Case{839, 9, 0}, Case{871, 1, 0},
                        Case{895, 8, 0}, Case{1208, 0x80, 1}, Case{1208, 2, 0}})
    EXPECT_EQ(crud->PValueIsValid(c.id, ByteValue(c.value)), c.ok) << c.id << " " << int(c.value);
  EXPECT_EQ(crud->SetProperty(826, ByteValue(2)), -1);
  crud->SetProperty(839, ByteValue(8));
  EXPECT_EQ(crud->IsValid(), 1);
  m->cruds[crud->GetKey()].cflags = 0x80;  // the main program's bit
  arrow->Commit(zq, m);
  // The commit changes just the bits of its own properties: 0x80 already in the record plus 8
  // gives 0x88. Removing 839 later leaves 0x80, and that bit does not count as a usage flag for
  // IsValid.
  EXPECT_EQ(m->cruds[crud->GetKey()].cflags, 0x88);
  EXPECT_EQ(m->cruds[crud->GetKey()].act, act->GetKey());
  EXPECT_EQ(Read(*crud, 839).value.byVal, 8);
  EXPECT_EQ(Read(*crud, 788).value.pRef, act);
  EXPECT_EQ(crud->IsValid(), 1);
  crud->RemoveProperty(839);
  arrow->Commit(zq, m);
  EXPECT_EQ(m->cruds[crud->GetKey()].cflags, 0x80);
  EXPECT_EQ(crud->IsValid(), 0);
  // The merge change bit beside the arrow type letter.
  crud->SetProperty(1208, ByteValue(0x80));
  arrow->Commit(zq, m);
  // The letter '?' is 0x3F, so with the top bit the field holds 0xBF. Reading 794 has to mask that
  // bit off, and writing a new letter has to keep it: 'O' (0x4F) becomes 0xCF.
  EXPECT_EQ(m->cruds[crud->GetKey()].arrtype, 0x80 | '?');
  EXPECT_EQ(Read(*crud, 1208).value.byVal, 0x80);
  EXPECT_EQ(Read(*crud, 794).value.cVal, '?');
  EXPECT_EQ(crud->SetProperty(794, ByteValue('X')), -1);
  uProp letter = ZQNullValue();
  letter.cVal = 'O';
  crud->SetProperty(794, letter);
  arrow->Commit(zq, m);
  EXPECT_EQ(m->cruds[crud->GetKey()].arrtype, 0x80 | 'O');
  EXPECT_EQ(Read(*crud, 794).value.cVal, 'O');
  // A later entity of the association does not reach the record.
  auto* other = new ZQTevroEntity(zq);
  other->SetProperty(147, TextValue("Invoice"));
  other->Commit(zq, m);
  a->SetProperty(861, RefValue(other));
  arrow->Commit(zq, m);
  // key3 is fixed when the record is made. The association now names the other entity, but the
  // CRUD record still holds the first one's key.
  EXPECT_EQ(m->cruds[crud->GetKey()].key3, entity->GetKey());
  // Deleted: a free record, the identifier gone.
  const LONG at = crud->GetKey();
  const int used = m->ncruds;
  crud->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(m->cruds[at].icom, -1);
  EXPECT_EQ(m->cruds[at].act, -1);
  EXPECT_EQ(m->crud_ids[at], nullptr);
  EXPECT_EQ(m->ncruds, used - 1);
}

// Here the association and its IRUN record are both new and reach the model in a single commit of
// the arrow. As the association names an attribute, key3 holds the attribute's key.
TEST_F(ZQDataUsageTest, AnIrunRecordTakesTheAttributeAndRefusesForeignEntries) {
  ZQAssociation* a = NewAssociation(nullptr, attribute);
  auto* irun = new ZQIRUN(a);
  irun->SetProperty(788, RefValue(act));
  irun->SetProperty(895, ByteValue(8));
  EXPECT_EQ(irun->PValueIsValid(826, ByteValue(1)), 0);
  EXPECT_EQ(irun->PValueIsValid(871, ByteValue(1)), 1);
  ASSERT_EQ(arrow->Commit(zq, m), 1);
  const sIrun& r = m->iruns[irun->GetKey()];
  EXPECT_EQ(r.key3, attribute->GetKey());
  EXPECT_EQ(r.cflags, 0x08);
  EXPECT_EQ(r.act, act->GetKey());
  EXPECT_EQ(irun->IsValid(), 1);
  EXPECT_EQ(m->irun_ids[irun->GetKey()], irun->GetOriginId());
  // Only RemoveProperty can leave an entry of another id: the commit stops.
  irun->RemoveProperty(147);
  EXPECT_EQ(irun->Commit(zq, m), 0);
  EXPECT_TRUE(irun->IsDirty());
  auto* crud = new ZQCRUD(NewAssociation(entity, nullptr));
  crud->RemoveProperty(147);
  // The IRUN record is still held up by its foreign entry, yet the arrow's commit goes on to the
  // CRUD record. The result is not checked here, only that the CRUD record came out clean.
  arrow->Commit(zq, m);
  EXPECT_FALSE(crud->IsDirty());  // a CRUD record skips it
  // An activity deleted by the library takes its usage records along.
  auto* doomed = new ZQActivity(zq);
  // The activity needs its own record before the usage record can store its key in act.
  doomed->Commit(zq, m);
  auto* second = new ZQIRUN(a);
  second->SetProperty(788, RefValue(doomed));
  second->SetProperty(871, ByteValue(1));
  arrow->Commit(zq, m);
  const LONG at = second->GetKey();
  doomed->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(m->iruns[at].icom, -1);
  // The usage object outlives its record, so reading its activity must give not found instead of a
  // reference to the deleted object.
  EXPECT_EQ(Read(*second, 788).found, 0);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Class ids, property lists and commit passes of the classes, and the
// identifier slot an object over an existing record uses.
TEST_F(ZQArrowTest, TheClassesOfTheDictionaryNameThemselvesAndTheirRecords) {
  // The two records are made by library calls first, so the objects generated over them have to
  // adopt identifiers that already exist. Most other objects in the table have no record.
  const int act = new_activ(m);
  const int icom = new_icom(m);
  auto* arrow = Generated<ZQArrow>(zq, icom);
  auto* association = new ZQAssociation(arrow);
  auto* activity = Generated<ZQActivity>(zq, act);
  struct Case {
    ZQBase* object;
    ZQClassId classId;
    LONG properties;
    LONG commitOrder;
  };
  // The last two numbers are the property count and the commit order. Arrows have 2 and activities
  // 3, ahead of the associations and usage records at 5, which store their keys.
  for (const Case& c :
       {Case{activity, ZQActivity::kClassId, 19, 3},
        Case{new ZQDataStore(zq), ZQDataStore::kClassId, 18, 3},
        Case{new ZQExternal(zq), ZQExternal::kClassId, 18, 3},
        Case{new ZQReferent(zq), ZQReferent::kClassId, 17, 3},
        Case{new ZQJunction(zq), ZQJunction::kClassId, 17, 3},
        Case{arrow, ZQArrow::kClassId, 12, 2}, Case{new ZQBorder(zq), ZQBorder::kClassId, 0, 4},
        Case{new ZQTunnel(zq), ZQTunnel::kClassId, 2, 4},
        Case{new ZQNode(zq), ZQNode::kClassId, 1, 4},
        Case{association, ZQAssociation::kClassId, 3, 5},
        Case{new ZQCRUD(association), ZQCRUD::kClassId, 7, 5},
        Case{new ZQIRUN(association), ZQIRUN::kClassId, 7, 5}}) {
    EXPECT_EQ(c.object->GetObjectType(), c.classId);
    EXPECT_EQ(c.object->GetValidPropertyCount(), c.properties) << NumberOf(c.classId);
    EXPECT_EQ(c.object->GetCommitOrder(), c.commitOrder) << NumberOf(c.classId);
    EXPECT_EQ(zq->GetObjectFromOriginID(c.object->GetOriginId()), c.object) << NumberOf(c.classId);
  }
  // Pointer equality again: an object over an existing record uses the identifier held in the
  // model's table, not a copy of its own.
  EXPECT_EQ(activity->GetOriginId(), m->act_ids[act]);
  EXPECT_EQ(arrow->GetOriginId(), m->icom_ids[icom]);
  // The qualified call bypasses the override and gives the base class's own count. Of the
  // activity's 19 properties, 15 are counted there and 4 are added by ZQActivity.
  EXPECT_EQ(activity->ZQBaseActivity::GetValidPropertyCount(), 15);
  // The used-on-diagram mark is a bit of the flags word, kept apart.
  EXPECT_EQ(activity->IsUsedOnDiagram(), 0u);
  activity->SetUsedOnDiagram();
  EXPECT_EQ(activity->IsUsedOnDiagram(), ZQ_USEDONDIAGRAM);
  // Setting the mark must not make the activity dirty, as it is no property and a commit has
  // nothing to write for it.
  EXPECT_FALSE(activity->IsDirty());
  activity->ResetUsedOnDiagram();
  EXPECT_EQ(activity->IsUsedOnDiagram(), 0u);
  EXPECT_EQ(IsActivityLikeClass(ZQArrow::kClassId), false);
}

}  // namespace
}  // namespace pm::test
