// The model restore visitor and the UDP value lists: framework objects
// built under a model, restored by the driver, and the records compared
// with what each property stands for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "base/basicutil/status_strings.h"
#include "framework/procconvert/xv_model_restore_visitor.h"
#include "framework/procconvert/xv_udp_value_lists.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_udp.h"
#include "platform/core/services.h"
#include "procconvert_restore_fixture.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/geometry/role_lists.h"

namespace procconvert_test {
namespace {

// Property ids handed to the setters of the fixture and of the objects. Some further properties
// are written as bare numbers where they are needed.
constexpr std::int16_t kName = 147;
constexpr std::int16_t kNote = 894;
constexpr std::int16_t kActivityRef = 788;
constexpr std::int16_t kArrowRef = 792;
constexpr std::int16_t kEntityRef = 861;
constexpr std::int16_t kFEOFlag = 864;
constexpr std::int16_t kRepresentedActivityRef = 919;
constexpr std::int16_t kJunctionType = 1033;
constexpr std::int16_t kRRGAssocRefList = 1248;
constexpr std::int16_t kValueType = 968;
constexpr std::int16_t kMultiSelect = 1200;
constexpr std::int16_t kSequenceUDPValue = 927;
constexpr std::int16_t kSequenceNumber = 926;
constexpr std::int16_t kStringUDPValue = 948;
constexpr std::int16_t kRed = 1057;
constexpr std::int16_t kStatusString = 947;
constexpr std::int16_t kImportance = 1278;
constexpr std::int16_t kShapeId = 1225;
constexpr std::int16_t kDefinitionString = 838;
constexpr std::int16_t kDescriptionString = 840;
constexpr std::int16_t kAttributeRef = 795;
constexpr std::int16_t kArrowType = 794;
constexpr std::int16_t kMergeChange = 1208;

// The process model heap, counting the blocks it hands out while it is
// installed; blocks from before pass through uncounted.
class CountingHeap : public pm::procdata::BuiltHeap {
 public:
  // previous_ has to be read before SetHeapHost replaces the current host, or the destructor would
  // reinstall this object. The set is static and outlives each heap, so it is emptied here: blocks
  // left by an earlier test must not count against this one.
  CountingHeap() : previous_(&pm::procdata::CurrentHeapHost()) {
    Live().clear();
    pm::procdata::SetHeapHost(this);
  }
  // Puts the earlier host back, so later releases no longer reach the count. Nested heaps would
  // have to end in the reverse order of their making.
  ~CountingHeap() override { pm::procdata::SetHeapHost(previous_); }
  CountingHeap(const CountingHeap&) = delete;
  CountingHeap& operator=(const CountingHeap&) = delete;
  static std::size_t Blocks() { return Live().size(); }

  void* allocate(std::size_t size) override {
    void* block = BuiltHeap::allocate(size);
    if (block != nullptr) Live().insert(block);
    return block;
  }
  // The old address is taken off the list before the call, since it may be gone afterwards. A
  // counted block is listed again under its new address, and a null block counts as a fresh
  // allocation; a block older than this heap stays uncounted even when it moves.
  void* reallocate(void* block, std::size_t size) override {
    const bool counted = Live().erase(block) != 0;
    void* moved = BuiltHeap::reallocate(block, size);
    if (moved != nullptr && (counted || block == nullptr)) Live().insert(moved);
    return moved;
  }
  // Erasing an address that is not listed does nothing, so blocks older than this heap can be
  // released through it without upsetting the count.
  void release(void* block) override {
    Live().erase(block);
    BuiltHeap::release(block);
  }

 private:
  static std::set<void*>& Live() {
    static std::set<void*> live;
    return live;
  }
  pm::procdata::HeapHost* previous_;
};

class ModelVisitorTest : public RestoreTest {
 protected:
  // The driver's whole restore; the record stays this test's.
  sModel* Restore() {
    xvModelRestore restore(model_);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // returns a pointer. A failed restore therefore goes on to AdoptModel, and the tests check the
    // result for null.
    EXPECT_EQ(restore.RestoreFromCore(), KWTTrue);
    // The pointer is overwritten: a test that restores twice has to free the earlier record first,
    // and one that frees the record itself has to set the field back to null.
    adopted_.m = restore.AdoptModel();
    return adopted_.m;
  }
  MBBaseObject* Definition(long type) {
    auto* d = Make(MBUDPDefinition::kType, model_);
    // The type number decides which kind of list is built. The tests below use 8 and 10 for texts,
    // 9 for whole numbers and 13 for single characters.
    Int(d, kValueType, type);
    return d;
  }
  MBBaseObject* Value(MBBaseObject* definition, long sequence, const char* text) {
    auto* v = Make(MBUDPValue::kType, definition);
    // The sequence is the zero-based place in the definition's list, independent of the order in
    // which the values are made.
    Int(v, kSequenceUDPValue, sequence);
    v->PostCreateSetString(kStringUDPValue, text);
    return v;
  }
  AdoptedModel adopted_;
};

TEST_F(ModelVisitorTest, FurtherTextsMakeANoteRecordOnlyWhenOneIsPresent) {
  auto* arrow = Make(MBArrow::kType, model_);
  arrow->PostCreateSetString(kName, "in");
  auto* activity = Make(MBIDEFActivity::kType, model_);
  activity->PostCreateSetString(kNote, "a note");
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  const sIcom& icom = m->icoms[arrow->GetIndex()];
  EXPECT_STREQ(icom.name, "in");
  // A name alone is not one of the further texts, so the pointer stays null; readers have to test
  // notes before using it.
  EXPECT_EQ(icom.notes, nullptr);
  EXPECT_EQ(icom.inuse, 1);
  const sActiv& a = m->acts[activity->GetIndex()];
  ASSERT_NE(a.notes, nullptr);
  EXPECT_STREQ(a.notes->note, "a note");
  EXPECT_EQ(a.notes->objects, nullptr);
  EXPECT_EQ(a.notes->facts, nullptr);
  EXPECT_EQ(a.notes->descr, nullptr);
  EXPECT_EQ(a.notes->constraints, nullptr);
}

TEST_F(ModelVisitorTest, AKnownStatusBecomesTheSharedTextAndAnyOtherStaysACopy) {
  // Lives in the test body and so ends before the fixture member adopted_ does. That is why the
  // record is freed by hand below instead of being left to the fixture.
  DraftStatus statuses;
  auto* arrow = Make(MBArrow::kType, model_);
  arrow->PostCreateSetString(kStatusString, "DRAFT");
  auto* activity = Make(MBIDEFActivity::kType, model_);
  activity->PostCreateSetString(kStatusString, "draft");
  auto* store = Make(MBDatastore::kType, model_);
  store->PostCreateSetString(kStatusString, "DRAFT");
  auto* diagram = Make(1000, model_);
  diagram->PostCreateSetString(kStatusString, "DRAFT");
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  // These compare addresses, not characters: the record must hold the shared text itself. The
  // activity's lower-case draft differs only in case and still gets a copy of its own.
  EXPECT_EQ(m->icoms[arrow->GetIndex()].status, statuses.shared);
  EXPECT_EQ(m->acts[store->GetIndex()].status, statuses.shared);
  EXPECT_EQ(m->dgrs[diagram->GetIndex()].status, statuses.shared);
  const char* own = m->acts[activity->GetIndex()].status;
  EXPECT_STREQ(own, "draft");
  EXPECT_NE(own, statuses.shared);
  // Freed while the table that knows the shared text is still there.
  free_model(adopted_.m);
  adopted_.m = nullptr;
}

TEST_F(ModelVisitorTest, RoleEntriesTakeTheirFieldsAndAnAbsentImportanceKeepsTheConstructedOne) {
  auto* plain = Make(MBRoleType::kType, model_);
  plain->PostCreateSetString(kName, "Clerks");
  auto* high = Make(MBRoleType::kType, model_);
  Int(high, kImportance, RoleImportance::High);
  Int(high, kShapeId, 3);
  high->PostCreateSetString(kDescriptionString, "who decides");
  auto* role = Make(MBRole::kType, model_);
  Int(role, kImportance, RoleImportance::Medium);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->role_dict, nullptr);
  // A role type built by its constructor supplies the expected defaults, so the test holds
  // whatever those are. The plain role type sets neither importance nor shape.
  const CRDRoleType constructed;
  CRDRoleTypeList* types = m->role_dict->GetRoleTypeList();
  const CRDRoleType* p = types->GetItemAt(plain->GetIndex());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetImportance(), constructed.GetImportance());
  EXPECT_EQ(p->GetShapeType(), constructed.GetShapeType());
  std::string text;
  p->GetName(text);
  EXPECT_EQ(text, "Clerks");
  const CRDRoleType* h = types->GetItemAt(high->GetIndex());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetImportance(), RoleImportance::High);
  EXPECT_EQ(static_cast<int>(h->GetShapeType()), 3);
  h->GetDescription(text);
  EXPECT_EQ(text, "who decides");
  const CRDRole* r = m->role_dict->GetRoleList()->GetItemAt(role->GetIndex());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetImportance(), RoleImportance::Medium);
}

TEST_F(ModelVisitorTest, EntitiesAndAttributesTakeTheirFieldsWithTheRoleNameSwap) {
  auto* source = Make(MBTVModel::kType, model_);
  source->PostCreateSetString(kName, "Orders database");
  auto* entity = Make(MBTevroEntity::kType, model_);
  const BYTE guid[16] = {0xA1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xF0};
  const PtUCObjectId tvid(guid, 0);
  entity->PostCreateSetQNOriginIdStr(858, &tvid);
  entity->PostCreateSetString(kName, "Order");
  entity->PostCreateSetString(kDefinitionString, "An order");
  Int(entity, 798, 2);  // XVArdelOnlyFlag: any non-zero value counts 1
  Ref(entity, 1303, source);
  auto* plain = Make(MBTevroAttribute::kType, entity);
  plain->PostCreateSetString(kName, "Number");
  plain->PostCreateSetString(1252, "INTEGER");
  Int(plain, 799, 1);  // XVArdelGeneratedFlag
  // With a parent name present the two texts change places: the parent name Customer becomes the
  // record's name and the object's own name Buyer goes to parentname. Without one, as in plain,
  // the name stays and parentname is null.
  auto* roleNamed = Make(MBTevroAttribute::kType, entity);
  roleNamed->PostCreateSetString(801, "Customer");  // XVParentname
  roleNamed->PostCreateSetString(kName, "Buyer");
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  const sEnt& e = m->ents[entity->GetIndex()];
  EXPECT_STREQ(e.name, "Order");
  EXPECT_STREQ(e.defn, "An order");
  ASSERT_NE(e.tvid, nullptr);
  EXPECT_TRUE(*e.tvid == tvid);
  EXPECT_EQ(e.xvonly, 1);
  EXPECT_EQ(e.generated, 0);
  // The reference to the source model is stored as its index, the same index under which extrecs
  // holds the name checked below.
  EXPECT_EQ(e.tvsrc, source->GetIndex());
  EXPECT_EQ(e.eflags, kEntityInUse);
  ASSERT_NE(m->extrecs, nullptr);
  EXPECT_STREQ(m->extrecs[source->GetIndex()].name, "Orders database");
  const sEA& a = m->atts[plain->GetIndex()];
  EXPECT_STREQ(a.name, "Number");
  EXPECT_EQ(a.parentname, nullptr);
  EXPECT_STREQ(a.datatype, "INTEGER");
  EXPECT_EQ(a.xvonly, 0);
  EXPECT_EQ(a.generated, 1);
  // Comes from the owner: the attribute was made under the entity and no reference to it was set.
  EXPECT_EQ(a.ent, entity->GetIndex());
  EXPECT_EQ(a.eflags, kEntityInUse);
  const sEA& r = m->atts[roleNamed->GetIndex()];
  EXPECT_STREQ(r.name, "Customer");
  EXPECT_STREQ(r.parentname, "Buyer");
  EXPECT_EQ(r.ent, entity->GetIndex());
}

TEST_F(ModelVisitorTest, CRUDAndIRUNEntriesTakeFlagsArrowTypeAndTheEntityOfTheirAssociation) {
  auto* arrow = Make(MBArrow::kType, model_);
  auto* activity = Make(MBIDEFActivity::kType, model_);
  auto* entity = Make(MBTevroEntity::kType, model_);
  auto* attribute = Make(MBTevroAttribute::kType, entity);
  auto* byEntity = Make(MBAssociation::kType, arrow);
  Ref(byEntity, kEntityRef, entity);
  auto* byAttribute = Make(MBAssociation::kType, arrow);
  Ref(byAttribute, kAttributeRef, attribute);
  Int(byAttribute, kMergeChange, 1);
  // Create set, read cleared, update absent, delete set.
  auto* crud = Make(MBCRUD::kType, byEntity);
  Int(crud, 826, 1);
  Int(crud, 916, 0);
  Int(crud, 839, 7);
  // Only the first letter is kept, and the merge flag set next goes into the top bit of the same
  // byte: 'I' is 0x49, and with 0x80 that makes 0xC9.
  crud->PostCreateSetString(kArrowType, "Input");
  Int(crud, kMergeChange, 1);
  Ref(crud, kActivityRef, activity);
  auto* throughAttribute = Make(MBCRUD::kType, byAttribute);
  Int(throughAttribute, 964, 1);
  // Insert absent, read set, update cleared, null set.
  auto* irun = Make(MBIRUN::kType, byAttribute);
  Int(irun, 916, 1);
  Int(irun, 964, 0);
  Int(irun, 895, 1);
  irun->PostCreateSetString(kArrowType, "");
  Ref(irun, kActivityRef, activity);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  const sAssoc& e = m->assocs[byEntity->GetIndex()];
  EXPECT_EQ(e.icom, arrow->GetIndex());
  EXPECT_EQ(e.ent, entity->GetIndex());
  EXPECT_EQ(e.att, -1);
  // Bit 0x02 carries the merge flag of an association, which was set on byAttribute only.
  EXPECT_EQ(e.aflags & 0x02, 0);
  const sAssoc& t = m->assocs[byAttribute->GetIndex()];
  EXPECT_EQ(t.ent, entity->GetIndex());
  EXPECT_EQ(t.att, attribute->GetIndex());
  EXPECT_EQ(t.aflags & 0x02, 0x02);
  const sCrud& c = m->cruds[crud->GetIndex()];
  // Create is 0x01 and delete 0x08, where a non-zero value such as 7 counts as set. Read was given
  // as 0 and update not at all; both leave their bits clear.
  EXPECT_EQ(c.cflags, 0x09);
  EXPECT_EQ(c.arrtype, static_cast<BYTE>('I' | 0x80));
  EXPECT_EQ(c.icom, arrow->GetIndex());
  EXPECT_EQ(c.act, activity->GetIndex());
  // key3 means different things in the two tables: the entity in a CRUD record, the attribute in
  // an IRUN record.
  EXPECT_EQ(c.key3, entity->GetIndex());
  const sCrud& a = m->cruds[throughAttribute->GetIndex()];
  EXPECT_EQ(a.cflags, 0x04);
  EXPECT_EQ(a.arrtype, 0);
  EXPECT_EQ(a.key3, entity->GetIndex());  // the owner of the association's attribute
  EXPECT_EQ(a.act, -1);
  const sIrun& i = m->iruns[irun->GetIndex()];
  // Read 0x02 and null 0x08 make 0x0A. Update was set to 0 and insert left out, and neither adds a
  // bit.
  EXPECT_EQ(i.cflags, 0x0A);
  EXPECT_EQ(i.arrtype, 0);  // an empty arrow type gives no character
  EXPECT_EQ(i.icom, arrow->GetIndex());
  EXPECT_EQ(i.act, activity->GetIndex());
  EXPECT_EQ(i.key3, attribute->GetIndex());
}

TEST_F(ModelVisitorTest, ARestoreGivesBackEveryBlockItTookWhetherItSucceedsOrFails) {
  // Externals of an arrow and of an entity borrow the referent's name: a
  // copy of their own would never be freed with the model. A restore that
  // fails after an activity's texts were filled frees them with the record.
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failed restore" : "restore");
    if (model_ != nullptr) model_->Expunge(KWTFalse);
    model_ = Make<MBModel>(1007, nullptr);
    auto* arrow = Make(MBArrow::kType, model_);
    arrow->PostCreateSetString(kName, "Goods");
    auto* entity = Make(MBTevroEntity::kType, model_);
    entity->PostCreateSetString(kName, "Customer");
    auto* ofArrow = Make(MBExternal::kType, model_);
    ofArrow->PostCreateSetString(kName, "Goods");
    Ref(ofArrow, kArrowRef, arrow);
    auto* ofEntity = Make(MBExternal::kType, model_);
    ofEntity->PostCreateSetString(kName, "Customer");
    Ref(ofEntity, kEntityRef, entity);
    auto* activity = Make(MBIDEFActivity::kType, model_);
    activity->PostCreateSetString(kName, "Work");
    activity->PostCreateSetString(kNote, "a note");
    activity->PostCreateSetString(kDefinitionString, "what it does");
    if (fail) {
      // A text list value of the activity's own, not one of the list's.
      auto* definition = Definition(8);
      // The instance belongs to the activity and the value is made under the instance, so it is
      // not found among the values of the definition, which has none. This makes the restore stop
      // with R20.
      auto* instance = Make(MBUDPInstance::kType, activity);
      Ref(instance, 971, definition);  // XVDefinedByRef
      Make(MBUDPValue::kType, instance)->PostCreateSetString(kStringUDPValue, "own");
    }
    LoadMsgStr(pm::uiresources::kStrRestoreError);  // the message buffer is made once, on first use
    // Installed after the framework objects are made, so the count covers only what happens from
    // the restore on. The inner block ends the restore object before the blocks are counted; in
    // the failing round that is the latest point at which an unadopted record can be given back.
    CountingHeap heap;
    {
      pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
      // The answer has to be waiting before the restore runs, since a failing restore reports
      // through a message box.
      box->Answer(IDOK);
      xvModelRestore restore(model_);
      ASSERT_EQ(restore.RestoreFromCore(), fail ? KWTFalse : KWTTrue);
      if (!fail) {
        sModel* m = restore.AdoptModel();
        // Equal addresses, not equal texts: the external points at the name of its arrow or
        // entity. Freeing the name of such an external as well would release one block twice.
        EXPECT_EQ(m->acts[ofArrow->GetIndex()].name, m->icoms[arrow->GetIndex()].name);
        EXPECT_EQ(m->acts[ofEntity->GetIndex()].name, m->ents[entity->GetIndex()].name);
        EXPECT_STREQ(m->acts[ofEntity->GetIndex()].name, "Customer");
        // The global current model may be the record about to go; clearing it first keeps it from
        // pointing at freed memory.
        if (gp_cm == m) gp_cm = nullptr;
        free_model(m);
      } else {
        ASSERT_EQ(box->Calls().size(), 1u);
        EXPECT_EQ(box->Calls()[0].text, "R20: sIudf");
      }
    }
    EXPECT_EQ(CountingHeap::Blocks(), 0u);
  }
}

TEST_F(ModelVisitorTest, KindsAndBoxTypesOfDataStoresExternalsAndJunctions) {
  auto* arrow = Make(MBArrow::kType, model_);
  auto* entity = Make(MBTevroEntity::kType, model_);
  auto* store = Make(MBDatastore::kType, model_);
  auto* external = Make(MBExternal::kType, model_);
  // Both references are set on purpose: the arrow wins, so the kind is 2 and xref holds the
  // arrow's index, not the entity's.
  Ref(external, kArrowRef, arrow);
  Ref(external, kEntityRef, entity);
  // The text has to match in full, case included. The lower-case spelling and the one with a blank
  // at the end are not recognised; -1 marks them here, and the check below then expects 0, the
  // value the record was allocated with.
  struct Junction {
    const char* text;
    int kind;
    int boxType;
  } junctions[] = {{"Junction Box XOR", 9, 11},
                   {"Junction Box AND Synchronous", 6, 8},
                   {"junction box xor", -1, -1},
                   {"Junction Box XOR ", -1, -1}};
  std::vector<MBBaseObject*> made;
  for (const Junction& j : junctions) {
    auto* junction = Make(MBJunctionBox::kType, model_);
    junction->PostCreateSetString(kJunctionType, j.text);
    made.push_back(junction);
  }
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  const sActiv& s = m->acts[store->GetIndex()];
  EXPECT_EQ(s.kind, 4);
  EXPECT_EQ(s.boxtype, 4);
  EXPECT_DOUBLE_EQ(s.aval1, 1.0);
  EXPECT_EQ(s.orig, -1);
  const sActiv& e = m->acts[external->GetIndex()];
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.xref, arrow->GetIndex());
  // The allocated kind and box type of an activity record: both 0.
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(junctions[i].text);
    const sActiv& j = m->acts[made[i]->GetIndex()];
    EXPECT_EQ(j.kind, junctions[i].kind < 0 ? 0 : junctions[i].kind);
    EXPECT_EQ(j.boxtype, junctions[i].boxType < 0 ? 0 : junctions[i].boxType);
  }
}

TEST_F(ModelVisitorTest, RoleGroupListsKeepEachAssociationOnceAndAnEmptyListGivesNull) {
  auto* first = Make(MBRRGAssociation::kType, model_);
  auto* second = Make(MBRRGAssociation::kType, model_);
  auto* twice = Make(MBIDEFActivity::kType, model_);
  // The first association is appended again at the end. The record keeps the order of first
  // appearance, so first, second, first gives two indexes and not three.
  for (MBBaseObject* a : {first, second, first}) twice->PostCreateAppendRef(kRRGAssocRefList, a);
  auto* none = Make(MBIDEFActivity::kType, model_);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  const sActiv& t = m->acts[twice->GetIndex()];
  ASSERT_EQ(t.nextra, 2);
  EXPECT_EQ(t.extra[0], static_cast<DWORD>(first->GetIndex()));
  EXPECT_EQ(t.extra[1], static_cast<DWORD>(second->GetIndex()));
  const sActiv& n = m->acts[none->GetIndex()];
  EXPECT_EQ(n.extra, nullptr);
  EXPECT_EQ(n.nextra, 0);
}

TEST_F(ModelVisitorTest, TheParentActivityComesFromANonFEODiagramRepresentingAnother) {
  // No parent is set on the child. It is found through a diagram that holds a box of the child:
  // the activity that diagram represents becomes the parent, unless the diagram is an FEO or
  // represents the child itself.
  struct Case {
    const char* name;
    long feo;
    bool representsItself;
    bool expectParent;
  } cases[] = {{"ordinary diagram of the parent", 0, false, true},
               {"only on an FEO diagram", 1, false, false},
               {"only on its own diagram", 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (model_ != nullptr) model_->Expunge(KWTFalse);
    model_ = Make<MBModel>(1007, nullptr);
    // Restore overwrites the pointer, so the record of the round before is freed here; otherwise
    // it would be lost.
    if (adopted_.m != nullptr) free_model(adopted_.m);
    adopted_.m = nullptr;
    auto* parent = Make(MBIDEFActivity::kType, model_);
    auto* child = Make(MBIDEFActivity::kType, model_);
    auto* diagram = Make(1000, model_);
    Int(diagram, kFEOFlag, c.feo);
    Ref(diagram, kRepresentedActivityRef, c.representsItself ? child : parent);
    auto* box = Make(995, diagram);
    Ref(box, kActivityRef, child);
    sModel* m = Restore();
    ASSERT_NE(m, nullptr);
    // The parent's index lands in orig, and -1 says that none was found.
    EXPECT_EQ(m->acts[child->GetIndex()].orig, c.expectParent ? parent->GetIndex() : -1);
  }
}

TEST_F(ModelVisitorTest, ColoursWithoutAPlaceInThePaletteAreSkipped) {
  auto* palette = Make(MBPalette::kType, model_);
  Int(palette, 1061, 0x300);  // XVVersion
  // Five colours give a palette of five entries, places 0 to 4. The one without a sequence number
  // (red 20) and the one at -1 (red 40) have no place and are dropped, so places 2 and 4 stay 0
  // although all five were counted.
  struct Colour {
    bool withSequence;
    long sequence;
    long red;
  } colours[] = {{true, 1, 10}, {false, 0, 20}, {true, 3, 30}, {true, -1, 40}, {true, 0, 50}};
  for (const Colour& c : colours) {
    auto* colour = Make(996, palette);
    if (c.withSequence) Int(colour, kSequenceNumber, c.sequence);
    Int(colour, kRed, c.red);
  }
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->pal, nullptr);
  EXPECT_EQ(m->npal, 5);
  EXPECT_EQ(m->pal->palNumEntries, 5);
  EXPECT_EQ(m->pal->palPalEntry[0].peRed, 50);
  EXPECT_EQ(m->pal->palPalEntry[1].peRed, 10);
  EXPECT_EQ(m->pal->palPalEntry[3].peRed, 30);
  EXPECT_EQ(m->pal->palPalEntry[2].peRed, 0);
  EXPECT_EQ(m->pal->palPalEntry[4].peRed, 0);
  EXPECT_EQ(m->pal->palVersion, 0x300);
  EXPECT_NE(m->pal->hpal, nullptr);
}

// --- UDP definitions and value lists ------------------------------------------------

TEST_F(ModelVisitorTest, TextListsFillBySequenceWhateverTheOrderOfTheValues) {
  // The values are made in the order 2, 0, 1, so a list filled in order of arrival would fail the
  // checks.
  auto* texts = Definition(8);
  Value(texts, 2, "two");
  Value(texts, 0, "zero");
  Value(texts, 1, "one");
  auto* commands = Definition(10);
  Int(commands, kMultiSelect, 1);
  Value(commands, 0, "run");
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  const sUdf& t = m->udfs[texts->GetIndex()];
  ASSERT_NE(t.list, nullptr);
  ASSERT_EQ(t.list->n, 3);
  auto* vals = static_cast<char**>(t.list->vals);
  EXPECT_STREQ(vals[0], "zero");
  EXPECT_STREQ(vals[1], "one");
  EXPECT_STREQ(vals[2], "two");
  const sUdf& c = m->udfs[commands->GetIndex()];
  EXPECT_EQ(c.type, 10);
  EXPECT_EQ(c.fmt & 0x80, 0);  // type 10 does not take the multiple-selection bit
  ASSERT_NE(c.list, nullptr);
  EXPECT_STREQ(static_cast<char**>(c.list->vals)[0], "run");
}

TEST_F(ModelVisitorTest, CharacterListsAndSequenceNumbersOutsideTheList) {
  auto* chars = Definition(13);
  // A character list keeps the first character: 'w' of word, and 0 for the empty text.
  Value(chars, 0, "word");
  Value(chars, 1, "");
  auto* ints = Definition(9);
  Int(Make(MBUDPValue::kType, ints), kSequenceUDPValue, 0);
  // Two values give a list of two, places 0 and 1. Sequence 5 lies beyond it, so 55 is not stored;
  // place 1 keeps 0 and a null id, while the length stays 2.
  auto* v5 = Make(MBUDPValue::kType, ints);
  Int(v5, kSequenceUDPValue, 5);
  Int(v5, 872, 55);
  auto* empty = Definition(12);
  sModel* m = Restore();
  ASSERT_NE(m, nullptr);
  const sUdf& c = m->udfs[chars->GetIndex()];
  ASSERT_NE(c.list, nullptr);
  EXPECT_EQ(static_cast<char*>(c.list->vals)[0], 'w');
  EXPECT_EQ(static_cast<char*>(c.list->vals)[1], 0);
  const sUdf& i = m->udfs[ints->GetIndex()];
  ASSERT_NE(i.list, nullptr);
  ASSERT_EQ(i.list->n, 2);
  EXPECT_EQ(static_cast<LONG*>(i.list->vals)[1], 0);
  EXPECT_EQ(i.list->ids[1], nullptr);
  // A definition without values still gets a list record, of length 0. Readers tell it by the
  // length and not by a null pointer.
  const sUdf& e = m->udfs[empty->GetIndex()];
  ASSERT_NE(e.list, nullptr);
  EXPECT_EQ(e.list->n, 0);
}

TEST_F(ModelVisitorTest, ARestorerCountsItsValuesAndHasTheElementSizeOfItsKind) {
  auto* definition = dynamic_cast<MBUDPDefinition*>(Definition(8));
  Value(definition, 0, "a");
  Value(definition, 1, "b");
  EXPECT_EQ(xvStringUDPValueListRestore(definition).GetValueCount(), 2);
  // A text list stores pointers, so its element size follows the platform. The other sizes are
  // fixed: 4 for whole numbers and dates, 8 for floating point, 1 for characters.
  EXPECT_EQ(xvStringUDPValueListRestore(definition).GetElementSize(),
            static_cast<long>(sizeof(char*)));
  EXPECT_EQ(xvLongUDPValueListRestore(definition).GetElementSize(), 4);
  EXPECT_EQ(xvDoubleUDPValueListRestore(definition).GetElementSize(), 8);
  EXPECT_EQ(xvSDateUDPValueListRestore(definition).GetElementSize(), 4);
  EXPECT_EQ(xvCharUDPValueListRestore(definition).GetElementSize(), 1);
}

TEST_F(ModelVisitorTest, ADefinitionOfTypeZeroOrAboveThirteenFailsTheRestore) {
  for (long type : {0L, 14L}) {
    SCOPED_TRACE(type);
    if (model_ != nullptr) model_->Expunge(KWTFalse);
    model_ = Make<MBModel>(1007, nullptr);
    auto* definition = Make(MBUDPDefinition::kType, model_);
    // For 0 the property is left unset, so that round covers an absent data type; 14 is the first
    // number past the accepted range.
    if (type != 0) Int(definition, kValueType, type);
    xvModelRestore restore(model_);
    xvModelRestoreProbe probe(restore);
    // The stages are run by hand up to the point where the visitor can be called directly.
    // RestoreFromCore would turn the exception into a message and a KWTFalse, and its code and
    // object could not be checked.
    probe.Reindex();
    probe.Allocate();
    probe.Load();
    xvModelRestoreVisitor visitor(&restore);
    try {
      definition->AcceptVisitor(&visitor);
      ADD_FAILURE() << "no exception";
    } catch (const xvRestoreException& e) {
      EXPECT_STREQ(e.GetMessage().data(), "R21: sUdf");
      EXPECT_EQ(e.GetCode(), 2);
      EXPECT_EQ(e.GetObject(), definition);
    }
  }
}

// A definition without a data type, or a second of the same sequence
// number, is refused before its texts and id are copied; a colour, category
// or list value of a number already taken replaces the earlier one, id and
// text alike. Either way every block the restore took comes back.
TEST_F(ModelVisitorTest, RefusedOrRepeatedUDPRecordsGiveBackEveryBlock) {
  const BYTE guid[16] = {0x7C, 1};
  long next = 1;
  // Gives the object an id that no other one here has, and a name, so that a record filled from it
  // holds blocks of its own and a lost one shows in the count.
  auto named = [&](MBBaseObject* object, const char* name) {
    const PtUCObjectId id(guid, static_cast<DWORD>(next++));
    object->PostCreateSetQN(1053, &id);  // XVQuillonId
    object->PostCreateSetString(kName, name);
    return object;
  };
  enum Case { kNoType, kSameNumber, kRepeats };
  for (Case c : {kNoType, kSameNumber, kRepeats}) {
    SCOPED_TRACE(c);
    if (model_ != nullptr) model_->Expunge(KWTFalse);
    model_ = Make<MBModel>(1007, nullptr);
    MBBaseObject* list = nullptr;
    if (c == kNoType) {
      auto* definition = named(Make(MBUDPDefinition::kType, model_), "Untyped");
      definition->PostCreateSetString(1219, "no data type");  // XVUDPDescription
    } else if (c == kSameNumber) {
      // Both definitions are of type 1 and claim number 0, so the one visited second is refused
      // for its number, not for its data type.
      for (const char* name : {"First", "Second"}) {
        auto* definition = named(Definition(1), name);
        Int(definition, kSequenceNumber, 0);
        definition->PostCreateSetString(1219, name);
      }
    } else {
      auto* palette = Make(MBPalette::kType, model_);
      for (long red : {10, 20}) {
        auto* colour = named(Make(996, palette), "colour");
        Int(colour, kSequenceNumber, 0);
        Int(colour, kRed, red);
      }
      for (const char* name : {"Early", "Late"}) {
        auto* category = named(Make(MBUDPCategory::kType, model_), name);
        Int(category, kSequenceNumber, 1);
      }
      list = named(Definition(8), "Sizes");
      // Both values claim place 0. The later one wins, so the checks below expect large there,
      // along with an id.
      for (const char* text : {"small", "large"}) named(Value(list, 0, text), text);
    }
    LoadMsgStr(pm::uiresources::kStrRestoreError);  // the message buffer is made once, on first use
    CountingHeap heap;
    {
      pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
      box->Answer(IDOK);
      xvModelRestore restore(model_);
      const bool refused = c != kRepeats;
      ASSERT_EQ(restore.RestoreFromCore(), refused ? KWTFalse : KWTTrue);
      if (refused) {
        ASSERT_EQ(box->Calls().size(), 1u);
        EXPECT_EQ(box->Calls()[0].text, "R21: sUdf");
      }
      // Called after a refusal too: the result may then be null, and the check further down frees
      // only what is there.
      sModel* m = restore.AdoptModel();
      if (!refused) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->pal->palPalEntry[0].peRed, 20) << "the later colour";
        // One of the two categories, by the order of the model walk.
        ASSERT_NE(m->udpcat_names[1], nullptr);
        const std::string category = m->udpcat_names[1];
        EXPECT_TRUE(category == "Early" || category == "Late") << category;
        const sUdf& u = m->udfs[list->GetIndex()];
        ASSERT_NE(u.list, nullptr);
        ASSERT_GE(u.list->n, 1);
        EXPECT_STREQ(static_cast<char**>(u.list->vals)[0], "large");
        ASSERT_NE(u.list->ids[0], nullptr);
      }
      if (m != nullptr) {
        if (gp_cm == m) gp_cm = nullptr;
        free_model(m);
      }
    }
    EXPECT_EQ(CountingHeap::Blocks(), 0u);
  }
}

// Two cost centres of one sequence number claim one record: the later
// replaces the earlier's name, definition and id, and the earlier's blocks
// come back instead of leaking.
TEST_F(ModelVisitorTest, TwoCostCentresOfOneNumberLeaveOneRecordAndEveryBlockComesBack) {
  const BYTE guid[16] = {0x7D, 1};
  long next = 1;
  for (const char* name : {"North", "South"}) {
    auto* centre = Make(MBCostCenter::kType, model_);
    const PtUCObjectId id(guid, static_cast<DWORD>(next++));
    centre->PostCreateSetQN(1053, &id);  // XVQuillonId
    centre->PostCreateSetString(kName, name);
    // Definition and name are the same text, so a record put together from both centres would show
    // as a mismatch below.
    centre->PostCreateSetString(kDefinitionString, name);
    Int(centre, kSequenceNumber, 0);
  }
  CountingHeap heap;
  {
    xvModelRestore restore(model_);
    ASSERT_EQ(restore.RestoreFromCore(), KWTTrue);
    sModel* m = restore.AdoptModel();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->costctrs[0].name, nullptr);
    const std::string name = m->costctrs[0].name;
    // The test does not fix which of the two centres is visited later, so either name passes.
    EXPECT_TRUE(name == "North" || name == "South") << name;
    EXPECT_STREQ(m->costctrs[0].defn, name.c_str()) << "name and definition of one centre";
    if (gp_cm == m) gp_cm = nullptr;
    free_model(m);
  }
  EXPECT_EQ(CountingHeap::Blocks(), 0u);
}

}  // namespace
}  // namespace procconvert_test
