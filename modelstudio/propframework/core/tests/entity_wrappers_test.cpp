// The dictionary-row wrappers of entities and attributes.
#include "modelstudio/propframework/core/entity_wrappers.h"

#include <gtest/gtest.h>

#include <string>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"
#include "uiresources/help_ids.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// Checks the wrappers that show entities and attributes as dictionary rows. SetObjectId places a
// wrapper on one slot of the model's tables, and the name, flag and delete calls then act on that
// slot. The marks xvonly and generated of a record decide whether it is local, exchanged or only
// referenced, and with that whether it may be changed. Two pieces of shared state steer the
// results: g_helpid, which switches to purging, and the scripted message box, whose answer has to
// be set before the call that asks.
class EntityWrapperTest : public pm::test::PropFrameworkTest {
 protected:
  EntityWrapperTest() {
    // The data usage tables are global, so they are reset before and after each test.
    pm::dictionaries::ResetDataUsageTables();
    m = NewModel();
  }
  ~EntityWrapperTest() override {
    // A test that switched to purging would otherwise leave that mode on for the tests after it.
    g_helpid = pm::platform::kNoHelp;
    pm::dictionaries::ResetDataUsageTables();
  }

  // new_ent reports through existed whether the name was there before; the tests use fresh names
  // and ignore it.
  int Ent(const char* name) {
    int existed = 0;
    return new_ent(m, name, 1, &existed, 0, -1);  // local
  }
  int Att(int ent, const char* name) {
    int existed = 0;
    return new_ea(m, name, ent, 1, &existed, 1);
  }
  // An entity of the referenced data model: neither mark.
  int ReferencedEnt(const char* name) {
    const int e = Ent(name);
    // With both marks off the entity counts as referenced, which makes its row read-only.
    m->ents[e].generated = m->ents[e].xvonly = 0;
    return e;
  }
  std::string NameOf(XVBaseNameProp& w) {
    std::string s;
    w.GetName(s);
    return s;
  }

  ScopedService<ScriptedMessageBox> box_;
};

// One leading dot is dropped, then the first remaining dot splits prefix from name: ".A.B" gives A
// and B, and "X.Y.Z" gives X and Y.Z. With nothing after the dot, as in "A.", the whole text is
// the name and no prefix is stored. A lone "." leaves both null and shows as empty.
TEST_F(EntityWrapperTest, AttributeNamesShowThePrefixAndSplitOnRename) {
  const int customer = Ent("CUSTOMER");
  const int id = Att(customer, "CUSTOMER.ID");
  AttributeDTWrapper w(m);
  ASSERT_TRUE(w.SetObjectId(id));
  EXPECT_EQ(NameOf(w), "CUSTOMER.ID");
  struct Case {
    const char* text;
    const char* prefix;  // null: none stored
    const char* name;
    const char* shown;
  } cases[] = {
      {".A.B", "A", "B", "A.B"},   {"A.", nullptr, "A.", "A."}, {"AB", nullptr, "AB", "AB"},
      {"ID", nullptr, "ID", "ID"}, {"P.", nullptr, "P.", "P."}, {"X.Y.Z", "X", "Y.Z", "X.Y.Z"},
      {".", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // All cases rename the same record, so a case that expects no prefix also proves that the one
    // before it was removed: "A." follows ".A.B".
    ASSERT_TRUE(w.SetName(c.text));
    const sEA& a = m->atts[id];
    if (c.prefix)
      EXPECT_STREQ(a.parentname, c.prefix);
    else
      EXPECT_EQ(a.parentname, nullptr);
    if (c.name)
      EXPECT_STREQ(a.name, c.name);
    else
      EXPECT_EQ(a.name, nullptr);
    EXPECT_EQ(NameOf(w), c.shown);
  }
  EXPECT_TRUE(box_->Calls().empty());
}

// A rename is refused only if prefix and name together match another attribute of the same entity.
// ORDER.NO exists in ORDER, so an attribute of CUSTOMER may take it too, and "customer.id" differs
// from CUSTOMER.ID by case.
TEST_F(EntityWrapperTest, ASiblingsPrefixAndNameAreRefusedAnotherEntitysAccepted) {
  const int customer = Ent("CUSTOMER");
  const int order = Ent("ORDER");
  Att(customer, "CUSTOMER.ID");
  const int name = Att(customer, "NAME");
  Att(order, "ORDER.NO");
  AttributeDTWrapper w(m);
  ASSERT_TRUE(w.SetObjectId(name));
  box_->Answer(IDOK);
  EXPECT_FALSE(w.SetName("CUSTOMER.ID"));
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "This attribute name already in use.");
  EXPECT_EQ(box_->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_STREQ(m->atts[name].name, "NAME") << "nothing changes";
  EXPECT_EQ(m->atts[name].parentname, nullptr);
  EXPECT_TRUE(w.SetName("ORDER.NO")) << "the same name in another entity";
  EXPECT_TRUE(w.SetName("customer.id")) << "names compare with case";
  // Still the one box from the refusal: the two accepted renames raise none.
  EXPECT_EQ(box_->Calls().size(), 1u);
}

TEST_F(EntityWrapperTest, PositioningAndTheEntityOfAnAttributeAreChecked) {
  const int customer = Ent("CUSTOMER");
  const int gone = Ent("GONE");
  const int id = Att(customer, "ID");
  // Leaves a free slot whose index still lies inside the table, so a check of the range alone
  // would accept it.
  del_ent(m, gone);
  EntityDTWrapper e(m);
  AttributeDTWrapper a(m);
  ASSERT_TRUE(e.SetObjectId(customer));
  ASSERT_TRUE(a.SetObjectId(id));
  // Covers a free slot, an index below the table and the first index past its end. A refused move
  // must not disturb the current position.
  for (int bad : {gone, -1, m->entslots}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(e.SetObjectId(bad));
    EXPECT_EQ(e.GetObjectId(), customer) << "the previous position stays";
  }
  EXPECT_FALSE(a.SetObjectId(m->attslots));
  EXPECT_EQ(a.GetObjectId(), id);
  for (int bad : {m->entslots, -1, gone}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(a.SetEntityIndex(bad)) << "outside the table, or a free slot";
    EXPECT_EQ(a.GetEntityIndex(), customer);
  }
  const int order = Ent("ORDER");
  EXPECT_TRUE(a.SetEntityIndex(order));
  std::string shown;
  a.GetEntityDisplayName(shown);
  EXPECT_EQ(shown, "ORDER");
  EXPECT_EQ(NameOf(e), "CUSTOMER");
  AttributeDTWrapper fresh(m);
  EXPECT_EQ(fresh.GetEntityIndex(), -1);
  EXPECT_TRUE(fresh.IsReadOnly()) << "an unpositioned row is read-only";
  EXPECT_EQ(NameOf(fresh), "");
}

// An unused entity is confirmed without a question. With one attribute it counts as used, and the
// user's answer decides. ConfirmDelete only answers; the removal itself is a separate call to
// DeleteObject.
TEST_F(EntityWrapperTest, DeletingAnEntityAsksOnlyWhenItIsUsed) {
  const int plain = Ent("PLAIN");
  const int used = Ent("USED");
  Att(used, "ID");
  EntityDTWrapper e(m);
  ASSERT_TRUE(e.SetObjectId(plain));
  EXPECT_TRUE(e.ConfirmDelete(TRUE));
  EXPECT_TRUE(box_->Calls().empty()) << "no attributes, associations, CRUD rows or boxes";
  // Even the unused entity is turned down when FALSE is passed, so a TRUE answer needs the
  // argument TRUE.
  EXPECT_FALSE(e.ConfirmDelete(FALSE)) << "without ask";
  ASSERT_TRUE(e.SetObjectId(used));
  box_->Answer(IDNO);
  EXPECT_FALSE(e.ConfirmDelete(TRUE));
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text,
            "Do you really want to delete the entity:\n\nUSED\n\nand all of its attributes and "
            "associations?");
  EXPECT_EQ(box_->Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  box_->Answer(IDYES);
  EXPECT_TRUE(e.ConfirmDelete(TRUE));
  const int entities = e.GetObjectCount();
  EXPECT_TRUE(e.DeleteObject());
  EXPECT_EQ(e.GetObjectCount(), entities - 1);
  EXPECT_EQ(m->natts, 0) << "its attribute goes with it";
}

// The entity has no attributes here, so the box that refers to it through xref is what makes it
// used. Unlike an attribute, such a box also keeps the entity from being deleted while purging.
TEST_F(EntityWrapperTest, AMasterDataBoxOfTheEntityMakesItUsed) {
  const int ent = Ent("STOCK");
  const int box = new_activ(m);
  m->acts[box].kind = 3;
  m->acts[box].orig = -1;
  m->acts[box].xref = ent;
  EntityDTWrapper e(m);
  ASSERT_TRUE(e.SetObjectId(ent));
  box_->Answer(IDNO);
  EXPECT_FALSE(e.ConfirmDelete(TRUE));
  g_helpid = pm::uiresources::kHelpPurge;
  EXPECT_FALSE(e.CanDelete()) << "purge: a used entity is not listed";
}

// While purging, ConfirmDelete agrees without a box even though LOCAL has an attribute. The
// protection lies in CanDelete, which turns down the referenced entity both during a purge and
// outside it.
TEST_F(EntityWrapperTest, WhilePurgingNoQuestionAndReferencedEntitiesStay) {
  const int local = Ent("LOCAL");
  Att(local, "ID");
  const int referenced = ReferencedEnt("REMOTE");
  g_helpid = pm::uiresources::kHelpPurge;
  EntityDTWrapper e(m);
  ASSERT_TRUE(e.SetObjectId(local));
  EXPECT_TRUE(e.ConfirmDelete(TRUE));
  EXPECT_TRUE(e.CanDelete()) << "its attribute alone does not hold it";
  ASSERT_TRUE(e.SetObjectId(referenced));
  EXPECT_TRUE(e.IsReadOnly());
  EXPECT_FALSE(e.CanDelete());
  // Both directions are refused, and the marks must stay 0 and 0; setting either would turn the
  // referenced entity into another sort of record.
  EXPECT_FALSE(e.SetFlag(TRUE));
  EXPECT_FALSE(e.SetFlag(FALSE));
  EXPECT_TRUE(e.GetFlag()) << "an entity of the data model is exchanged, and stays so";
  EXPECT_EQ(m->ents[referenced].xvonly, 0);
  EXPECT_EQ(m->ents[referenced].generated, 0);
  EXPECT_TRUE(box_->Calls().empty());
  g_helpid = pm::platform::kNoHelp;
  EXPECT_FALSE(e.CanDelete());
  ASSERT_TRUE(e.SetObjectId(local));
  EXPECT_TRUE(e.CanDelete());
}

// The flag is kept as a pair of marks: ticking gives xvonly 0 and generated 1, and unticking sets
// xvonly back to 1. An attribute's flag is forced for as long as its entity is exchanged.
TEST_F(EntityWrapperTest, TheExchangeFlagMovesBetweenTheTwoMarks) {
  const int ent = Ent("ORDER");
  const int att = Att(ent, "NO");
  EntityDTWrapper e(m);
  AttributeDTWrapper a(m);
  ASSERT_TRUE(e.SetObjectId(ent));
  ASSERT_TRUE(a.SetObjectId(att));
  EXPECT_EQ(e.GetLabel(), "Exchange with Tevro");
  EXPECT_FALSE(e.IsReadOnly()) << "a local entity";
  EXPECT_FALSE(a.IsFlagForced());
  EXPECT_TRUE(e.SetFlag(TRUE));
  EXPECT_TRUE(e.GetFlag());
  EXPECT_EQ(m->ents[ent].xvonly, 0) << "ticked, the entity is no longer kept here only";
  EXPECT_EQ(m->ents[ent].generated, 1);
  EXPECT_TRUE(a.IsFlagForced()) << "the attribute of an exchanged entity";
  EXPECT_TRUE(e.SetFlag(FALSE));
  EXPECT_FALSE(e.GetFlag());
  EXPECT_EQ(m->ents[ent].xvonly, 1) << "off sets the local mark";
  EXPECT_TRUE(e.SetFlag(TRUE));
  EXPECT_TRUE(e.GetFlag());
  // The attribute of the ticked entity reads as exchanged with it; the
  // entity unticked again leaves the attribute kept here.
  EXPECT_TRUE(a.GetFlag());
  EXPECT_TRUE(e.SetFlag(FALSE));
  EXPECT_FALSE(a.GetFlag());
  EXPECT_FALSE(a.IsFlagForced());
}

// CreateObject also moves the wrapper to the new record, so SetName can follow with no
// SetObjectId. A new attribute belongs to no entity yet, which is stored as -1.
TEST_F(EntityWrapperTest, CreatedRecordsAreLocalAndPositioned) {
  EntityDTWrapper e(m);
  AttributeDTWrapper a(m);
  ASSERT_TRUE(e.CreateObject());
  ASSERT_TRUE(a.CreateObject());
  EXPECT_GE(e.GetObjectId(), 0);
  EXPECT_EQ(m->ents[e.GetObjectId()].xvonly, 1) << "the local mark";
  EXPECT_EQ(m->ents[e.GetObjectId()].generated, 0);
  EXPECT_EQ(m->atts[a.GetObjectId()].xvonly, 1);
  EXPECT_EQ(m->atts[a.GetObjectId()].ent, -1);
  EXPECT_TRUE(e.SetName("NEW"));
  EXPECT_TRUE(e.SetDefinition("What it is"));
  std::string text;
  e.GetDefinition(text);
  EXPECT_EQ(text, "What it is");
  // Without a model the calls fail quietly and the count is 0.
  EntityDTWrapper none(nullptr);
  EXPECT_FALSE(none.CreateObject());
  EXPECT_FALSE(none.DeleteObject());
  EXPECT_EQ(none.GetObjectCount(), 0);
}

}  // namespace
