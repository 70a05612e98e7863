// The model's dictionary classes over their records: bitmaps, colours, cost
// centres, CRUD entries, data stores, the referenced data model, fonts, the
// palette and the role dictionary, made and removed as the conversion does.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_record_contexts.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_items.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// A failed read gives -1, so in the expectations below -1 means the property is unset. A stored -1
// would look the same, which is why the test values are zero or more.
long Number(GVObject* object, std::int16_t property) {
  long value = 0;
  return pm::pmeta::ReadInteger(object, property, value) ? value : -1;
}

// Gives a marker instead of an empty string when the property cannot be read, so a text that was
// never set is told apart from one that was set to nothing.
std::string Text(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<KWTString> raw;
  if (object->GetProperty(property, raw) != KWTTrue) return "<unset>";
  return raw.GetValue().data();
}

// EXPECT is used because a fatal assertion cannot stand in a function that returns a value. On a
// failed read the test goes on with the accessor's default id.
PtUCObjectId IdOf(GVObject* object) {
  GVSPropertyRawAccessorT<PtUCObjectId> raw;
  EXPECT_EQ(object->GetProperty(1053, raw), KWTTrue);
  return raw.GetValue();
}

// Fills the sixteen bytes with consecutive values and adds the number. MakeId(0x10, 4), for
// example, gives bytes 10 to 1F and number 4. 0xF0 is the largest start that does not wrap, since
// it ends at FF.
PtUCObjectId MakeId(BYTE first, DWORD number) {
  BYTE bytes[16] = {};
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<BYTE>(first + i);
  return PtUCObjectId(bytes, number);
}

// Compares the sixteen GUID bytes and leaves the number out, so tests of a fresh id check
// GetNumber separately.
bool IsNullGuid(const PtUCObjectId& id) {
  static const GUID zero{};
  return std::memcmp(&id.GetGuid(), &zero, sizeof(GUID)) == 0;
}

// The records declare plain char pointers, while the tests hand them literals. Anything that
// receives such a record may read the text but must not write to it.
char* Chars(const char* text) { return const_cast<char*>(text); }

// A failed ASSERT leaves this helper alone, not the calling test, which then carries on without
// the reference.
void Refer(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefAccessor reference(target);
  ASSERT_EQ(holder->SetProperty(property, reference, 1), KWTTrue);
}

// Keeps the order of the owner's list, so comparing the result with an expected vector checks both
// which objects remain and their sequence. It is empty when no ownee has the type.
std::vector<GVObject*> Ownees(GVObject* owner, std::int16_t type) {
  std::vector<GVObject*> found;
  for (GVObject* ownee : owner->GetOwnees().items())
    if (ownee->GetType() == type) found.push_back(ownee);
  return found;
}

// Looks the object up by id because a pointer to a removed object must not be followed. Callers
// therefore read GetId before they expunge.
bool Alive(long id) { return GVObject::ResolveId(id) != nullptr; }

// --- CRUD entries, data stores ------------------------------------------------------

TEST_F(ProcmetaTest, CrudRecordGivesFlagsArrowTypeAndMergeFlag) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* arrow = Create(990, model);
  GVObject* association = Create(993, arrow);
  // In the expected values -1 and "<unset>" stand for a property that was not set, as Number and
  // Text report it.
  struct Case {
    BYTE flags;
    BYTE type;
    long create, read, update, remove;
    const char* arrowType;
    long merge;
  };
  // The flags map bit 0 to 826, bit 1 to 916, bit 2 to 964 and bit 3 to 839, so 0x05 sets 826 and
  // 964. The top bit of the type byte gives 1208 and the low seven bits the letter: 0xD2 is 0x80
  // plus 0x52, an R with the merge flag. 0x80 leaves no letter, and 0x43 is a C without the flag.
  const Case cases[] = {
      {0x05, 0xD2, 1, -1, 1, -1, "R", 1},
      {0x00, 0x80, -1, -1, -1, -1, "<unset>", 1},
      {0x0A, 0x43, -1, 1, -1, 1, "C", -1},
  };
  for (const Case& c : cases) {
    // The cast makes the trace print a number, where a BYTE would be written as a character.
    SCOPED_TRACE(static_cast<int>(c.flags));
    sCrud record{};
    record.cflags = c.flags;
    record.arrtype = c.type;
    MBFactoryContextT<sCrud> context(&record);
    GVObject* crud = Create(998, association, &context);
    ASSERT_NE(crud, nullptr);
    EXPECT_EQ(Number(crud, 826), c.create);
    EXPECT_EQ(Number(crud, 916), c.read);
    EXPECT_EQ(Number(crud, 964), c.update);
    EXPECT_EQ(Number(crud, 839), c.remove);
    EXPECT_EQ(Text(crud, 794), c.arrowType);
    EXPECT_EQ(Number(crud, 1208), c.merge);
  }
}

TEST_F(ProcmetaTest, CrudContextWithoutRecordVetoesAndSetsNothing) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* association = Create(993, Create(990, model));
  // The context is of the right kind but carries a null record, which is a different case from
  // passing no context at all.
  MBFactoryContextT<sCrud> empty(nullptr);
  GVObject* crud = Create(998, association, &empty);
  ASSERT_NE(crud, nullptr);  // the framework ignores creation vetoes
  // Create does not pass the handler's answer on, so the handler is fired once more by hand to see
  // its veto, the 1.
  GVObjectSemContext fired(&empty);
  EXPECT_EQ(MBCRUDOS().Fire(GVObjectSem::kPostCreation, crud, &fired), 1);
  // This runs after both firings, the one in Create and the one by hand, so neither may have left
  // a property behind. FindProperty is stricter than Number here, as it shows that the property
  // object itself is absent.
  for (std::int16_t property : {826, 916, 964, 839, 794, 1208})
    EXPECT_EQ(crud->FindProperty(property, KWTTrue), nullptr) << property;
  // Another object goes on, without a veto.
  EXPECT_EQ(MBCRUDOS().Fire(GVObjectSem::kPostCreation, association, &fired), 0);
}

TEST_F(ProcmetaTest, DatastoreTakesItsNumber) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  sActiv record{};
  record.num = 17;
  record.name = Chars("Orders file");
  MBFactoryContextT<sActiv> context(&record);
  GVObject* store = Create(999, model, &context);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(Number(store, 828), 17);
}

// --- colours, cost centres --------------------------------------------------------

TEST_F(ProcmetaTest, ColourTakesItsEntryAndDeletingOneClosesTheNumbers) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* palette = Create(1062, model);
  std::vector<GVObject*> colors;
  for (int i = 0; i < 4; ++i) {
    // The first byte differs for each colour, 200 to 203, so the values read back belong to one
    // certain entry. 0x81 and 0xFF would come back negative if the bytes were read as signed.
    PALETTEENTRY entry{static_cast<BYTE>(200 + i), 0x81, 0xFF, 0x04};
    MBFactoryContextT<PALETTEENTRY> context(&entry);
    GVObject* color = Create(996, palette, &context);
    ASSERT_NE(color, nullptr);
    // The sequence numbers 0 to 3 are written by hand, since the context carries a palette entry
    // and no position. The renumbering on removal needs them as its starting point.
    pm::pmeta::WriteInteger(color, 926, i);
    colors.push_back(color);
  }
  EXPECT_EQ(Number(colors[3], 1057), 203);
  EXPECT_EQ(Number(colors[3], 1058), 0x81);
  EXPECT_EQ(Number(colors[3], 1059), 0xFF);
  EXPECT_EQ(Number(colors[3], 1060), 4);
  // Removing number 1 leaves 0 as it is and moves 2 and 3 down to 1 and 2. The pointer in
  // colors[1] is not used after this.
  colors[1]->Expunge(KWTTrue);
  ASSERT_EQ(Ownees(palette, 996), (std::vector<GVObject*>{colors[0], colors[2], colors[3]}));
  EXPECT_EQ(Number(colors[0], 926), 0);
  EXPECT_EQ(Number(colors[2], 926), 1);
  EXPECT_EQ(Number(colors[3], 926), 2);
}

TEST_F(ProcmetaTest, DeletingACostCentreClosesTheNumbersAndTakesItsCosts) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  std::vector<GVObject*> centers;
  for (int i = 0; i < 4; ++i) {
    sCcent record{};
    // Only the centre at index 1 has an empty definition. It ends up with property 838 unset,
    // while the others store their text.
    record.name = Chars(i == 1 ? "Sales" : "Other");
    record.defn = Chars(i == 1 ? "" : "Spent elsewhere");
    // The context receives the address of this variable, so it has to live until Create has
    // returned.
    int sequence = i;
    MBDuplexFactoryCtxT<sCcent, int> context(&record, &sequence);
    centers.push_back(Create(997, model, &context));
    ASSERT_NE(centers.back(), nullptr);
  }
  EXPECT_EQ(Text(centers[1], 147), "Sales");
  EXPECT_EQ(Text(centers[1], 838), "<unset>");
  EXPECT_EQ(Text(centers[0], 838), "Spent elsewhere");
  GVObject* activity = Create(1005, model);
  GVObject* goes = Create(989, activity);
  // This cost sits under a second activity, so the removal has to find costs by their reference to
  // the centre and not by searching one activity.
  GVObject* alsoGoes = Create(989, Create(1005, model));
  // This cost shares its activity with one that goes but refers to centers[2]. It shows that the
  // activity's other costs are left alone.
  GVObject* stays = Create(989, activity);
  Refer(goes, 823, centers[1]);
  Refer(alsoGoes, 823, centers[1]);
  Refer(stays, 823, centers[2]);
  // The ids are taken while the costs still exist, because the pointers may not be used after the
  // centre is expunged.
  const long goesId = goes->GetId();
  const long alsoGoesId = alsoGoes->GetId();
  // One call has two effects to check: the later centres move down by one, so 2 and 3 become 1 and
  // 2, and the costs that refer to the removed centre go with it.
  centers[1]->Expunge(KWTTrue);
  EXPECT_EQ(Ownees(model, 997), (std::vector<GVObject*>{centers[0], centers[2], centers[3]}));
  EXPECT_EQ(Number(centers[0], 926), 0);
  EXPECT_EQ(Number(centers[2], 926), 1);
  EXPECT_EQ(Number(centers[3], 926), 2);
  EXPECT_FALSE(Alive(goesId));
  EXPECT_FALSE(Alive(alsoGoesId));
  EXPECT_EQ(Ownees(activity, 989), (std::vector<GVObject*>{stays}));
}

// --- bitmaps ------------------------------------------------------------------------

// A one-pixel, 24-bit packed bitmap.
std::unique_ptr<RDDibBlock> OnePixelDib() {
  // 44 bytes are the 40-byte header plus one row: three bytes of pixel padded to a multiple of
  // four. The header fields are little-endian and their values small, so writing the lowest byte
  // of each is enough as long as the rest of the block is zero.
  auto block = std::make_unique<RDDibBlock>(44, 0);
  BYTE* b = block->data();
  b[0] = 40;   // header size
  b[4] = 1;    // width
  b[8] = 1;    // height
  b[12] = 1;   // planes
  b[14] = 24;  // bits per pixel
  // A 24-bit pixel is stored as blue, green, red, so this one has blue 0x10, green 0x20 and red
  // 0x30.
  b[40] = 0x10;
  b[41] = 0x20;
  b[42] = 0x30;
  return block;
}

TEST_F(ProcmetaTest, BitmapTakesNameTextFormAndItsOwnOrAFreshId) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  CRDBitmapImage image;
  image.SetBitmapName("Printer");
  ASSERT_EQ(image.SethDib(OnePixelDib()), 1);
  // The string is allocated for the caller, so it is copied into expected and then released with
  // farzfree. The copy is later compared with what the factory stored in 1276.
  char* form = image.ConvertDIBtoString();
  ASSERT_NE(form, nullptr);
  const std::string expected = form;
  farzfree(form);
  ASSERT_EQ(expected.substr(0, 4), "424d");  // the BMP file image, in hex

  const PtUCObjectId contextId = MakeId(0x50, 9);
  MBFactoryContextT<CRDBitmapImage> context(&image);
  // The context has an id of its own while the image has none. The object must then get a newly
  // made id, not the one from the context.
  context.SetQuillonId(&contextId);
  GVObject* fresh = Create(1214, model, &context);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Text(fresh, 147), "Printer");
  EXPECT_EQ(Text(fresh, 1276), expected);
  const PtUCObjectId freshId = IdOf(fresh);
  EXPECT_NE(freshId, contextId);
  EXPECT_FALSE(IsNullGuid(freshId));
  EXPECT_EQ(freshId.GetNumber(), 0u);

  const PtUCObjectId own = MakeId(0x10, 4);
  // The context holds a pointer to the image, so the id set here is seen by the next Create
  // without building a new context. An id of the image itself is kept as it is.
  image.SetQuillonId(&own);
  GVObject* kept = Create(1214, model, &context);
  EXPECT_EQ(IdOf(kept), own);

  // With no image there is nothing to replace the context's id, so the object keeps that id and
  // gets no name.
  MBFactoryContextT<CRDBitmapImage> none(nullptr);
  none.SetQuillonId(&contextId);
  GVObject* bare = Create(1214, model, &none);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(IdOf(bare), contextId);
  EXPECT_EQ(bare->FindProperty(147, KWTTrue), nullptr);
}

// --- referenced data model ----------------------------------------------------------

TEST_F(ProcmetaTest, DataModelAndEntityTakeTheirRecordsWithIdTexts) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  PtUCObjectId source = MakeId(0x00, 1);
  sTVSource tv{};
  tv.qnid = &source;
  tv.name = Chars("Customer model");
  int index = 0;
  MBDuplexFactoryCtxT<sTVSource, int> tvContext(&tv, &index);
  GVObject* tvModel = Create(1301, model, &tvContext);
  ASSERT_NE(tvModel, nullptr);
  // The id text is the sixteen GUID bytes in upper-case hex followed by the number as four bytes,
  // lowest first. Number 1 therefore reads 01000000, and 0x0A0B0C0D further down reads 0D0C0B0A.
  EXPECT_EQ(Text(tvModel, 1312), "000102030405060708090A0B0C0D0E0F01000000");
  EXPECT_EQ(Text(tvModel, 147), "Customer model");

  struct Case {
    BYTE processOnly, generated;
    bool withId;
    long only, gen;
  };
  // For an entity a mark is reduced to 0 or 1: 2 and 7 both come back as 1. A zero is stored as 0
  // and not left unset. The second case has no id, which leaves 858 unset.
  for (const Case& c : {Case{2, 0, true, 1, 0}, Case{0, 7, false, 0, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.processOnly));
    PtUCObjectId entityId = MakeId(0xF0, 0x0A0B0C0D);
    sEnt record{};
    record.tvid = c.withId ? &entityId : nullptr;
    record.name = Chars("CUSTOMER");
    // An empty definition counts as none, so 838 stays unset.
    record.defn = Chars("");
    record.xvonly = c.processOnly;
    record.generated = c.generated;
    MBDuplexFactoryCtxT<sEnt, MBTVModel> context(&record, dynamic_cast<MBTVModel*>(tvModel));
    GVObject* entity = Create(1002, model, &context);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(Number(entity, 798), c.only);
    EXPECT_EQ(Number(entity, 799), c.gen);
    EXPECT_EQ(Text(entity, 858), c.withId ? "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF0D0C0B0A" : "<unset>");
    EXPECT_EQ(Text(entity, 147), "CUSTOMER");
    EXPECT_EQ(Text(entity, 838), "<unset>");
  }
}

TEST_F(ProcmetaTest, AttributeIsNamedByItsRoleNameAndKeepsItsBytes) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* entity = Create(1002, model);
  struct Case {
    const char* roleName;
    const char* name;
    const char* parentName;
  };
  // With a role name, that name goes to 147 and the attribute's own name to 801. A null or empty
  // role name puts the own name in 147 and leaves 801 unset.
  const Case cases[] = {
      {"CUST_ID", "CUST_ID", "ID"}, {nullptr, "ID", "<unset>"}, {"", "ID", "<unset>"}};
  for (const Case& c : cases) {
    // A null character pointer must not be used as a string, so the trace names that case in
    // words.
    SCOPED_TRACE(c.roleName != nullptr ? c.roleName : "null");
    sEA record{};
    record.parentname = Chars(c.roleName);
    record.name = Chars("ID");
    record.datatype = Chars("CHAR(10)");
    record.xvonly = 2;
    // Unlike an entity, an attribute keeps the byte itself: 2 stays 2 here and 0x81 stays 129. A
    // signed read would give -127.
    record.generated = 0x81;
    MBFactoryContextT<sEA> context(&record);
    GVObject* attribute = Create(1001, entity, &context);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(Text(attribute, 147), c.name);
    EXPECT_EQ(Text(attribute, 801), c.parentName);
    EXPECT_EQ(Text(attribute, 1252), "CHAR(10)");
    EXPECT_EQ(Number(attribute, 798), 2);
    EXPECT_EQ(Number(attribute, 799), 0x81);
    // Checked with and without a role name, as neither case may create this property.
    EXPECT_EQ(attribute->FindProperty(856, KWTTrue), nullptr);
  }
}

// The marks an attribute is stored with: its own bytes, except that an
// attribute of an entity ticked for the exchange (its tick shown set and
// locked in the dictionary) is stored as exchanged with it, and one of an
// entity kept here only (its tick shown cleared and locked) as kept here.
TEST_F(ProcmetaTest, AnAttributeIsStoredWithItsOwnMarksOrExchangedWithItsTickedEntity) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* entity = Create(1002, model);
  struct Case {
    BYTE local, exchanged;
    bool entityRecord;
    // Has no effect when entityRecord is false, because the owner record is then not handed to the
    // context.
    BYTE entityExchanged;
    long only, gen;
  };
  // With the entity's mark set, 1/0 turns into 0/1, while 0/0 and 1/3 stay. With it clear, 0/0 and
  // 0/3 turn into 1/0, while 2/0 stays. Replaced marks are stored as 1, and kept ones as their own
  // byte, such as 2 or 3.
  const Case cases[] = {
      {2, 0, false, 0, 2, 0},  // a local attribute keeps its byte
      {2, 0, true, 0, 2, 0},   // of an entity that is not ticked either
      {1, 0, true, 1, 0, 1},   // of a ticked entity: exchanged with it
      {0, 0, true, 1, 0, 0},   // of the data model (neither mark): stays so
      {0, 3, true, 0, 1, 0},   // ticked itself, of an entity kept here only: kept here
      {0, 3, false, 0, 0, 3},  // ticked itself, of no entity: its byte
      {0, 0, true, 0, 1, 0},   // of the data model, its entity kept here only: kept here
      {1, 3, true, 1, 1, 3},   // both marks of its own: its bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.local} << "/" << int{c.exchanged} << "/"
                                    << c.entityRecord << int{c.entityExchanged});
    sEnt owner{};
    owner.xvonly = 1;
    owner.generated = c.entityExchanged;
    sEA record{};
    record.name = Chars("ID");
    record.xvonly = c.local;
    record.generated = c.exchanged;
    // The entity's mark comes from this second record. The entity object that owns the attribute
    // was made without a record and is the same in every case, so it cannot account for the
    // different results.
    MBDuplexFactoryCtxT<sEA, const sEnt> context(&record, c.entityRecord ? &owner : nullptr);
    GVObject* attribute = Create(1001, entity, &context);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(Number(attribute, 798), c.only);
    EXPECT_EQ(Number(attribute, 799), c.gen);
  }
}

TEST_F(ProcmetaTest, DataModelContextsWithoutRecordVetoAndSetNothing) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  MBFactoryContextT<sTVSource> tv(nullptr);
  MBFactoryContextT<sEnt> entity(nullptr);
  MBFactoryContextT<sEA> attribute(nullptr);
  GVObject* tvModel = Create(1301, model, &tv);
  GVObject* anEntity = Create(1002, model, &entity);
  // The entity can serve as owner although its handler vetoed, because Create still returns the
  // object.
  GVObject* anAttribute = Create(1001, anEntity, &attribute);
  // Each handler is fired by hand as well, since its veto does not show in what Create returns.
  GVObjectSemContext tvFired(&tv);
  GVObjectSemContext entityFired(&entity);
  GVObjectSemContext attributeFired(&attribute);
  EXPECT_EQ(MBTVModelOS().Fire(GVObjectSem::kPostCreation, tvModel, &tvFired), 1);
  EXPECT_EQ(MBTevroEntityOS().Fire(GVObjectSem::kPostCreation, anEntity, &entityFired), 1);
  EXPECT_EQ(MBTevroAttributeOS().Fire(GVObjectSem::kPostCreation, anAttribute, &attributeFired), 1);
  for (GVObject* object : {tvModel, anEntity, anAttribute})
    for (std::int16_t property : {147, 1312, 798, 799, 858, 856, 801, 838, 1252})
      EXPECT_EQ(object->FindProperty(property, KWTTrue), nullptr)
          << object->GetType() << " " << property;
  // A context of another kind goes on.
  GVObjectSemContext other(&tv);
  EXPECT_EQ(MBTevroEntityOS().Fire(GVObjectSem::kPostCreation, anEntity, &other), 0);
  // Removal of an object of another class is vetoed.
  EXPECT_EQ(MBTVModelOS().Fire(GVObjectSem::kPreDestruction, anEntity, nullptr), 1);
  // Removal is fired with a null context, so the answer depends on the object alone: 0 lets it go
  // on, 1 vetoes.
  EXPECT_EQ(MBTVModelOS().Fire(GVObjectSem::kPreDestruction, tvModel, nullptr), 0);
}

TEST_F(ProcmetaTest, DestroyingEntityAndAttributeTakesTheirUsesAlong) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* entity = Create(1002, model);
  GVObject* other = Create(1002, model);
  GVObject* attribute = Create(1001, other);
  GVObject* arrow = Create(990, model);
  GVObject* uses = Create(993, arrow);
  GVObject* usesOther = Create(993, arrow);
  Refer(uses, 861, entity);
  Refer(usesOther, 861, other);
  // This object is owned by the use of the other entity and refers to its attribute through 795.
  // It lets the test remove a dependent object while the object that owns it has to stay.
  GVObject* irun = Create(1006, usesOther);
  Refer(irun, 795, attribute);
  const long usesId = uses->GetId();
  const long irunId = irun->GetId();
  // Only the use that refers to this entity through 861 goes. The other use has the same arrow as
  // owner and must survive.
  entity->Expunge(KWTTrue);
  EXPECT_FALSE(Alive(usesId));
  EXPECT_EQ(Ownees(arrow, 993), (std::vector<GVObject*>{usesOther}));
  // Here the dependent object goes but not its owner, which refers to the entity and not to the
  // attribute.
  attribute->Expunge(KWTTrue);
  EXPECT_FALSE(Alive(irunId));
  EXPECT_EQ(Ownees(arrow, 993), (std::vector<GVObject*>{usesOther}));
}

// --- fonts and palette --------------------------------------------------------------

// Counts the property semantics fired.
class RecordingPS : public GVPropertySemantic {
 public:
  result Fire(mode, GVObject*, GVProperty*, GVPropertySemanticContext*) override {
    ++fired;
    return 0;
  }
  // Asking for both phases makes one firing edit count as two, while an edit that bypasses the
  // semantics counts as zero.
  unsigned long GetInterests() const override { return kPreEdit | kPostEdit; }
  int fired = 0;
};

TEST_F(ProcmetaTest, FontTakesTheLogicalFontByteForByteThroughTheFiringAccessor) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  RecordingPS font878;
  RecordingPS size1161;
  // The counters are registered before Create, because the edits to be counted happen while the
  // font is being made.
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(1004, 878, &font878, KWTTrue);
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(1004, 1161, &size1161,
                                                                      KWTTrue);
  sTparms record{};
  record.logfont.lfHeight = -13;
  record.logfont.lfWeight = 700;
  record.logfont.lfItalic = 1;
  record.logfont.lfCharSet = 0xEE;
  // The name has 15 characters, so its terminator is at index 15 and the byte set at index 30 lies
  // behind it. A copy that stopped at the terminator would lose that byte.
  std::strcpy(record.logfont.lfFaceName, "Liberation Sans");
  record.logfont.lfFaceName[30] = 'x';  // past the terminator: compared too
  record.ptsize = 95;
  MBFactoryContextT<sTparms> context(&record);
  GVObject* font = Create(1004, model, &context);
  ASSERT_NE(font, nullptr);
  GVSPropertyRawAccessorT<LOGFONT> read;
  ASSERT_EQ(font->GetProperty(878, read), KWTTrue);
  const LOGFONT held = read.GetValue();
  EXPECT_EQ(std::memcmp(&held, &record.logfont, sizeof(LOGFONT)), 0);
  EXPECT_EQ(Number(font, 1161), 95);
  EXPECT_EQ(font878.fired, 2);   // before and after the edit
  EXPECT_EQ(size1161.fired, 0);  // the raw setter
  MBFactoryContextT<sTparms> none(nullptr);
  GVObject* bare = Create(1004, model, &none);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->FindProperty(878, KWTTrue), nullptr);
}

TEST_F(ProcmetaTest, PaletteOfNoEntriesHasItsVersionAndNoColours) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  // The record has no entries, and its id and entry pointers are null. The count of zero must keep
  // the factory from reading either array.
  sColr record{};
  record.palVersion = 0x300;
  MBFactoryContextT<sColr> context(&record);
  GVObject* palette = Create(1062, model, &context);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(Number(palette, 1061), 0x300);
  EXPECT_EQ(palette->GetOwnees().entries(), 0u);
}

TEST_F(ProcmetaTest, PaletteOwnsNumberedColoursWithTheRecordsIds) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  // Entry i holds 3i+1, 3i+2, 3i+3 and i as its flags, so the third is 7, 8, 9 and 2. A colour
  // built from the wrong entry or with swapped components would not match.
  sPalEntry entries[3] = {{1, 2, 3, 0}, {4, 5, 6, 1}, {7, 8, 9, 2}};
  PtUCObjectId first = MakeId(0x20, 5);
  PtUCObjectId third = MakeId(0x40, 6);
  // The ids run parallel to the entries, and a null one asks for a fresh id at that position
  // without shifting the others.
  PtUCObjectId* ids[3] = {&first, nullptr, &third};
  sColr record{};
  record.ids = ids;
  record.palVersion = 0x300;
  record.palNumEntries = 3;
  record.palPalEntry = entries;
  MBFactoryContextT<sColr> context(&record);
  GVObject* palette = Create(1062, model, &context);
  ASSERT_NE(palette, nullptr);
  const std::vector<GVObject*> colors = Ownees(palette, 996);
  // A fatal check, because the loop below indexes three colours and would read past the end of a
  // shorter list.
  ASSERT_EQ(colors.size(), 3u);
  for (long i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Number(colors[i], 926), i);
    EXPECT_EQ(Number(colors[i], 1057), 3 * i + 1);
    EXPECT_EQ(Number(colors[i], 1059), 3 * i + 3);
    EXPECT_EQ(Number(colors[i], 1060), i);
  }
  EXPECT_EQ(IdOf(colors[0]), first);
  EXPECT_EQ(IdOf(colors[2]), third);
  const PtUCObjectId fresh = IdOf(colors[1]);
  EXPECT_FALSE(IsNullGuid(fresh));
  // A fresh id has number 0, while the ids from the record carry 5 and 6.
  EXPECT_EQ(fresh.GetNumber(), 0u);
  EXPECT_NE(fresh, first);
}

// --- role dictionary ---------------------------------------------------------------

TEST_F(ProcmetaTest, RolesAndRoleTypesTakeTheirLookAndResourcesDoNot) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  CRDRole role("Clerk", "Keeps the books");
  // High is read back from 1278 as 2, and the Medium of the role type as 1.
  role.SetImportance(RoleImportance::High);
  role.SetShapeType(5);
  // The empty description leaves property 840 unset instead of storing an empty text.
  CRDRoleType group("Office", "");
  group.SetImportance(RoleImportance::Medium);
  group.SetShapeType(12);
  CRDResource resource("Ledger", "The paper one");
  MBFactoryContextT<CRDRole> roleContext(&role);
  MBFactoryContextT<CRDRoleType> groupContext(&group);
  MBFactoryContextT<CRDResource> resourceContext(&resource);
  GVObject* aRole = Create(1216, model, &roleContext);
  GVObject* aGroup = Create(1215, model, &groupContext);
  GVObject* aResource = Create(1217, model, &resourceContext);
  EXPECT_EQ(Text(aRole, 147), "Clerk");
  EXPECT_EQ(Text(aRole, 840), "Keeps the books");
  EXPECT_EQ(Number(aRole, 1278), 2);
  EXPECT_EQ(Number(aRole, 1225), 5);
  EXPECT_EQ(Text(aGroup, 147), "Office");
  EXPECT_EQ(Text(aGroup, 840), "<unset>");
  EXPECT_EQ(Number(aGroup, 1278), 1);
  EXPECT_EQ(Number(aGroup, 1225), 12);
  EXPECT_EQ(Text(aResource, 147), "Ledger");
  EXPECT_EQ(Text(aResource, 840), "The paper one");
  // A resource has the name and description in common with the other two, but 1278 and 1225 must
  // stay unset, which Number reports as -1.
  EXPECT_EQ(Number(aResource, 1278), -1);
  EXPECT_EQ(Number(aResource, 1225), -1);
}

TEST_F(ProcmetaTest, DictionaryEntriesWithoutIdsGetFreshOnesAndOwnIdsAreCopied) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  CRDRole first("A", "");
  CRDRole second("B", "");
  MBFactoryContextT<CRDRole> firstContext(&first);
  MBFactoryContextT<CRDRole> secondContext(&second);
  const PtUCObjectId a = IdOf(Create(1216, model, &firstContext));
  const PtUCObjectId b = IdOf(Create(1216, model, &secondContext));
  // Both entries lack an id, so each object must get its own. An id shared by all new objects
  // would pass the null checks below but fail here.
  EXPECT_NE(a, b);
  EXPECT_FALSE(IsNullGuid(a));
  EXPECT_FALSE(IsNullGuid(b));
  EXPECT_EQ(a.GetNumber(), 0u);
  EXPECT_EQ(b.GetNumber(), 0u);
  CRDAssociation association(0, 0, -1);
  const PtUCObjectId own = MakeId(0x33, 12);
  association.SetQuillonId(&own);
  MBFactoryContextT<CRDAssociation> context(&association);
  EXPECT_EQ(IdOf(Create(1218, model, &context)), own);
}

TEST_F(ProcmetaTest, RoleContextsWithoutEntryVeto) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  MBFactoryContextT<CRDRole> role(nullptr);
  MBFactoryContextT<CRDAssociation> association(nullptr);
  GVObject* aRole = Create(1216, model, &role);
  GVObject* anAssociation = Create(1218, model, &association);
  GVObjectSemContext roleFired(&role);
  GVObjectSemContext associationFired(&association);
  EXPECT_EQ(MBRoleOS().Fire(GVObjectSem::kPostCreation, aRole, &roleFired), 1);
  EXPECT_EQ(MBRRGAssociationOS().Fire(GVObjectSem::kPostCreation, anAssociation, &associationFired),
            1);
  // A null object is vetoed too, although an object of another class is let through.
  EXPECT_EQ(MBRRGAssociationOS().Fire(GVObjectSem::kPostCreation, nullptr, &associationFired), 1);
  // Another class, or another context, goes on.
  EXPECT_EQ(MBRoleOS().Fire(GVObjectSem::kPostCreation, anAssociation, &roleFired), 0);
  // The object has the right class but the context holds another record type, so the handler
  // passes it by with 0.
  EXPECT_EQ(MBRRGAssociationOS().Fire(GVObjectSem::kPostCreation, anAssociation, &roleFired), 0);
  // Removal is stricter than creation: an object of another class is vetoed here, while on
  // creation it goes on.
  EXPECT_EQ(MBRoleOS().Fire(GVObjectSem::kPreDestruction, anAssociation, nullptr), 1);
}

TEST_F(ProcmetaTest, DestroyingARoleTakesOnlyItsAssociationSubscribers) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* role = Create(1216, model);
  GVObject* association = Create(993, Create(990, model));
  GVObject* rrg = Create(1218, model);
  GVObject* diagram = Create(1000, model);
  GVObject* box = Create(995, diagram);
  // Three objects of different types refer to the role through the same property. Only the type
  // may decide which one is removed with it.
  Refer(association, 1254, role);
  Refer(rrg, 1254, role);
  Refer(box, 1254, role);
  const long associationId = association->GetId();
  role->Expunge(KWTTrue);
  EXPECT_FALSE(Alive(associationId));
  // The two survivors are looked up through their owners, which shows that they still exist and
  // still hang where they were made.
  EXPECT_EQ(Ownees(model, 1218), (std::vector<GVObject*>{rrg}));
  EXPECT_EQ(Ownees(diagram, 995), (std::vector<GVObject*>{box}));
}

}  // namespace
