// The data usage schema: entities, attributes, the arrows' associations and
// the CRUD and IRUN entries attached under them.
#include "framework/procconvert/tests/procconvert_fixture.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"

namespace procconvert_test {
namespace {

// The helpers append plain records to a TestModel. Each test adds its records first, then calls
// Bind, and then builds the extractor on t.m.
class SchemaTest : public ConvertTest {
 protected:
  // One activity (0), a free activity slot (1), three arrows and the
  // entities and attributes given by name (an attribute "-" is free).
  void Setup(TestModel& t, std::vector<std::pair<const char*, const char*>> attributes) {
    t.Activity(0);
    t.Activity(0);
    // Slot 1 stays in range but yields no activity object, which the tests on missing activities
    // use.
    t.acts[1].inuse = 0;
    for (int i = 0; i < 3; ++i) t.Arrow();
    // Entity 0 has a source, entity 1 is free and entity 2 has none. The gap shows that entity 2
    // keeps its index although it is the second entity made.
    t.ents.resize(3);
    t.ents[0].eflags = kEntityInUse;
    t.ents[0].tvsrc = 0;
    t.ents[1].eflags = 0;  // free
    t.ents[2].eflags = kEntityInUse;
    t.ents[2].tvsrc = -1;
    t.sources.resize(1);
    // The casts only fit literals to char* fields. Writing through these pointers would be
    // undefined.
    t.sources[0].name = const_cast<char*>("Orders");
    for (const auto& [role, name] : attributes) {
      sEA a{};
      // The name must not be null, since a std::string is built from it. The role may be null.
      a.eflags = std::string(name) == "-" ? 0 : kEntityInUse;
      a.ent = 0;
      a.parentname = const_cast<char*>(role);
      a.name = const_cast<char*>(name);
      t.atts.push_back(a);
    }
  }
  // An att of -1 makes the association one of the entity itself, and an icom of -1 marks the entry
  // as free.
  void Assoc(TestModel& t, int icom, int ent, int att) { t.assocs.push_back({icom, ent, att, 0}); }
  void Crud(TestModel& t, int icom, int act, int ent) { t.cruds.push_back({icom, act, ent, 1, 0}); }
  void Irun(TestModel& t, int icom, int act, int att) { t.iruns.push_back({icom, act, att, 1, 0}); }
};

// The associations are given as attribute 1, entity, attribute 0, and are expected as entity,
// attribute 0, attribute 1. The order is by index and not by name, since "beta" comes before
// "Alpha".
TEST_F(SchemaTest, EntityAndAttributeAssociationsOfAnArrowTakeTheirEntries) {
  TestModel t;
  Setup(t, {{nullptr, "beta"}, {nullptr, "Alpha"}, {nullptr, "-"}});
  Assoc(t, 0, 0, 1);
  Assoc(t, 0, 0, -1);
  Assoc(t, 0, 0, 0);
  Assoc(t, -1, 0, 0);  // free
  Crud(t, 0, 0, 0);
  Crud(t, -1, 0, 0);  // free
  Crud(t, 0, 0, 0);
  Irun(t, 0, 0, 1);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  MBModel* model = xvDataExtractorProbe(x).Model();
  const auto entities = Ownees(model, MBTevroEntity::kType);
  ASSERT_EQ(entities.size(), 2u) << "the free entity makes none";
  EXPECT_EQ(RefOf(entities[0], 1303), x.GetTVModel(0));
  // This is entity 2, whose tvsrc is -1: the property is absent, not merely empty.
  EXPECT_FALSE(HasProperty(entities[1], 1303));
  EXPECT_EQ(Ownees(entities[0], MBTevroAttribute::kType).size(), 2u);
  EXPECT_EQ(x.GetAttribute(2), nullptr);
  const auto assocs = Ownees(x.GetArrow(0), MBAssociation::kType);
  // Four entries less the free one.
  ASSERT_EQ(assocs.size(), 3u);
  EXPECT_EQ(RefOf(assocs[0], 861), x.GetEntity(0)) << "the entity's association first";
  EXPECT_EQ(RefOf(assocs[1], 795), x.GetAttribute(0));
  EXPECT_EQ(RefOf(assocs[2], 795), x.GetAttribute(1));
  // Both used CRUD entries name the same arrow, activity and entity, and still make two objects:
  // duplicates are not merged.
  EXPECT_EQ(Ownees(assocs[0], MBCRUD::kType).size(), 2u);
  EXPECT_EQ(Ownees(assocs[1], MBCRUD::kType).size(), 0u);
  EXPECT_EQ(RefOf(Ownees(assocs[0], MBCRUD::kType)[0], 788), x.GetActivity(0));
  const auto iruns = Ownees(assocs[2], MBIRUN::kType);
  ASSERT_EQ(iruns.size(), 1u) << "under its arrow, entity and attribute";
  EXPECT_EQ(RefOf(iruns[0], 788), x.GetActivity(0));
}

// A role name replaces the attribute's name for sorting, and a null or empty role falls back to
// it. The keys are "Beta", "Zulu" and "aLPHa". Compared without case, "aLPHa" is first; compared
// by character code it would be last, as lower case follows upper case.
TEST_F(SchemaTest, WithAttributeAssociationsOnlyTheCrudsGoWhereTheRoleNameSortsFirst) {
  TestModel t;
  Setup(t, {{"Beta", "alpha"}, {nullptr, "Zulu"}, {"", "aLPHa"}});
  Assoc(t, 1, 0, 0);  // sorts as "Beta"
  Assoc(t, 1, 0, 1);  // "Zulu"
  Assoc(t, 1, 0, 2);  // "aLPHa": first, whatever its index
  Crud(t, 1, 0, 0);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  const auto assocs = Ownees(x.GetArrow(1), MBAssociation::kType);
  ASSERT_EQ(assocs.size(), 3u);
  EXPECT_EQ(Ownees(assocs[0], MBCRUD::kType).size(), 0u);
  EXPECT_EQ(Ownees(assocs[1], MBCRUD::kType).size(), 0u);
  EXPECT_EQ(Ownees(assocs[2], MBCRUD::kType).size(), 1u);
}

TEST_F(SchemaTest, EntriesWithoutAnAssociationKeepNoLaterEntryFromBeingMade) {
  TestModel t;
  Setup(t, {{nullptr, "a"}, {nullptr, "b"}});
  // The two entries without a home stand first in their lists, so a pass that stopped at them
  // would never reach those of arrow 1.
  Crud(t, 0, 0, 0);  // arrow 0 has no association
  Irun(t, 0, 0, 0);
  Assoc(t, 1, 0, -1);
  Assoc(t, 1, 0, 1);
  Crud(t, 1, 0, 0);
  Irun(t, 1, 0, 1);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  const auto assocs = Ownees(x.GetArrow(1), MBAssociation::kType);
  ASSERT_EQ(assocs.size(), 2u);
  EXPECT_EQ(Ownees(assocs[0], MBCRUD::kType).size(), 1u);
  EXPECT_EQ(Ownees(assocs[1], MBIRUN::kType).size(), 1u);
}

TEST_F(SchemaTest, ACrudWithoutActivityObjectFailsAndAnIrunGetsAnEmptyReference) {
  {
    TestModel t;
    Setup(t, {{nullptr, "a"}});
    Assoc(t, 0, 0, 0);
    Irun(t, 0, 1, 0);  // activity 1 is free
    t.Bind();
    xvDataExtractor x(&t.m, 1);
    ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
    const auto assocs = Ownees(x.GetArrow(0), MBAssociation::kType);
    ASSERT_EQ(assocs.size(), 1u);
    const auto iruns = Ownees(assocs[0], MBIRUN::kType);
    ASSERT_EQ(iruns.size(), 1u);
    // The two checks together tell an empty reference from a missing one, since RefOf alone would
    // not show that the property is there.
    EXPECT_TRUE(HasProperty(iruns[0], 788));
    EXPECT_EQ(RefOf(iruns[0], 788), nullptr);
  }
  {
    TestModel t;
    Setup(t, {{nullptr, "a"}});
    Assoc(t, 0, 0, -1);
    // The same free activity that an IRUN tolerates makes a CRUD fail the whole build.
    Crud(t, 0, 1, 0);
    t.Bind();
    xvDataExtractor x(&t.m, 1);
    EXPECT_EQ(x.BuildModel(), xvDataExtractor::DataError);
    EXPECT_EQ(xvDataExtractorProbe(x).Failure(), "R24: Missing activity in xvSchemaExtractor");
  }
  {
    TestModel t;
    Setup(t, {{nullptr, "a"}});
    // Setup makes arrows 0 to 2.
    Assoc(t, 7, 0, -1);  // no such arrow
    t.Bind();
    xvDataExtractor x(&t.m, 1);
    EXPECT_EQ(x.BuildModel(), xvDataExtractor::DataError);
    EXPECT_EQ(xvDataExtractorProbe(x).Failure(), "R23: Missing arrow in xvSchemaExtractor");
  }
}

TEST_F(SchemaTest, AKind3ExternalRefersToItsEntityAfterTheSchema) {
  TestModel t;
  Setup(t, {});
  const int e = t.Activity(3);
  // For this kind xref is an entity index. Entity 2 is in use, while entity 1 would give no
  // object.
  t.acts[static_cast<std::size_t>(e)].xref = 2;
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  EXPECT_EQ(RefOf(x.GetActivity(e), 861), x.GetEntity(2));
  // If both sides were null the comparison above would hold too, so the entity is checked on its
  // own.
  EXPECT_NE(x.GetEntity(2), nullptr);
}

}  // namespace
}  // namespace procconvert_test
