// Visitor dispatch of the process classes: the most derived class whose
// visitor base the visitor implements, else the GVVisitor Visit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "framework/coremeta/gv_name_space.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_udp.h"
#include "framework/procmeta/mb_visitors.h"
#include "framework/procmeta/tests/procmeta_fixture.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// The test of BaseVisitor expects 39 visits, one for each entry here, so a type added to or taken
// from this list needs that number changed too.
const std::int16_t kConcreteTypes[] = {989,  990,  991,  992,  993,  994,  995,  996,  997,  998,
                                       999,  1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                                       1009, 1010, 1011, 1012, 1013, 1014, 1015, 1018, 1034, 1062,
                                       1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1301};

// Which Visit received which object type.
using Log = std::multimap<std::string, std::int16_t>;

class ActivityVisitor : public MBAbstractActivityVisitor, public MBIDEFActivityVisitor {
 public:
  // The key tells which overload was called and the value which object type came in, so a wrong
  // dispatch shows even when the number of calls is right.
  void Visit(MBAbstractActivity* o) override { log.emplace("abstract activity", o->GetType()); }
  void Visit(MBIDEFActivity* o) override { log.emplace("activity", o->GetType()); }
  void Visit(GVObject* o) override { log.emplace("object", o->GetType()); }
  Log log;
};

TEST_F(ProcmetaTest, VisitorGetsTheMostDerivedClassItImplements) {
  ActivityVisitor visitor;
  for (std::int16_t type : {1005, 999, 1000, 1003, 1034}) {
    auto* object = Create(type, nullptr);
    ASSERT_NE(object, nullptr);
    // The guard sits in the loop body, so it ends with each pass, before the next parentless
    // object is made.
    RootGuard guard(object);
    object->AcceptVisitor(&visitor);
  }
  // Type 1005 matches both bases and must go to the more derived one only. Types 999, 1003 and
  // 1034 match the abstract base, and 1000 matches neither. Multimap equality also compares the
  // order of entries under the same key, so the three abstract ones are listed as the loop visits
  // them.
  const Log expected = {{"activity", 1005},
                        {"abstract activity", 999},
                        {"abstract activity", 1003},
                        {"abstract activity", 1034},
                        {"object", 1000}};
  EXPECT_EQ(visitor.log, expected);
}

class BaseVisitor : public MBBaseObjectVisitor {
 public:
  void Visit(MBBaseObject* o) override { log.emplace("process", o->GetType()); }
  void Visit(GVObject* o) override { log.emplace("object", o->GetType()); }
  Log log;
};

TEST_F(ProcmetaTest, BaseObjectVisitorGetsEveryProcessObjectAndNoOther) {
  BaseVisitor visitor;
  for (std::int16_t type : kConcreteTypes) {
    auto* object = Create(type, nullptr);
    ASSERT_NE(object, nullptr) << type;
    RootGuard guard(object);
    object->AcceptVisitor(&visitor);
  }
  // The counterexample: a name space is no process object, so it must reach the general overload
  // although the same visitor is used.
  auto* space = Create(GVNameSpace::kType, nullptr);
  ASSERT_NE(space, nullptr);
  RootGuard guard(space);
  space->AcceptVisitor(&visitor);
  EXPECT_EQ(visitor.log.count("process"), 39u);
  // An ASSERT, since the next line dereferences the result of find, which would be the end
  // iterator if nothing had been logged.
  ASSERT_EQ(visitor.log.count("object"), 1u);
  EXPECT_EQ(visitor.log.find("object")->second, GVNameSpace::kType);
}

// A visitor class that holds the activity visitor's bases at other
// distances from its GVVisitor base, and keeps its own log.
struct Padding {
  virtual ~Padding() = default;
  char bytes[40] = {};
};
// Padding comes first and has a virtual function and data of its own, so the ActivityVisitor part
// does not start where the whole object starts. A pointer adjustment worked out for a plain
// ActivityVisitor would be wrong here.
class ShiftedVisitor : public Padding, public ActivityVisitor {};

// Visitors of three classes take turns on the same objects: each object
// goes to the Visit of the visitor that asked, by that visitor's own
// bases, whichever visitor asked before it.
TEST_F(ProcmetaTest, VisitorsOfOtherClassesTakingTurnsEachGetTheirOwnVisit) {
  ActivityVisitor activities;
  ShiftedVisitor shifted;
  BaseVisitor bases;
  // The conversion to GVVisitor* compiles only if each class has a single, unambiguous GVVisitor
  // base. Each visitor appears twice and never directly after itself, so its second turn follows
  // one of another class.
  GVVisitor* const turns[] = {&activities, &bases, &shifted, &activities, &shifted, &bases};
  for (std::int16_t type : {1005, 999, 1000}) {
    auto* object = Create(type, nullptr);
    ASSERT_NE(object, nullptr);
    RootGuard guard(object);
    for (GVVisitor* visitor : turns) object->AcceptVisitor(visitor);
  }
  // Three objects with two turns each make six entries. The shifted visitor must log exactly the
  // same as the plain one.
  const Log expected = {{"activity", 1005},         {"activity", 1005}, {"abstract activity", 999},
                        {"abstract activity", 999}, {"object", 1000},   {"object", 1000}};
  EXPECT_EQ(activities.log, expected);
  EXPECT_EQ(shifted.log, expected);
  // All three types are process objects, so the six visits all go to the process overload and none
  // to the general one.
  EXPECT_EQ(bases.log.count("process"), 6u);
  EXPECT_EQ(bases.log.count("object"), 0u);
}

// Counts the ends of WideVisitor objects. It lives outside the class because it is read after the
// visitor is gone, and the test sets it to 0 before making one.
int g_destroyed = 0;

// A visitor of 23 bases, as the conversion library's visitors are.
class WideVisitor : public MBAbstractActivityVisitor,
                    public MBArrowVisitor,
                    public MBBitmapVisitor,
                    public MBColorVisitor,
                    public MBCostCenterVisitor,
                    public MBDatastoreVisitor,
                    public MBDiagramVisitor,
                    public MBExternalVisitor,
                    public MBIDEFActivityVisitor,
                    public MBJunctionBoxVisitor,
                    public MBNodeTreeVisitor,
                    public MBOrgChartBoxVisitor,
                    public MBOrgChartRowVisitor,
                    public MBPageRulerVisitor,
                    public MBRRGAssociationVisitor,
                    public MBResourceVisitor,
                    public MBRoleTypeVisitor,
                    public MBRoleVisitor,
                    public MBTVModelVisitor,
                    public MBTevroEntityVisitor,
                    public MBUDPCategoryVisitor,
                    public MBUDPDefinitionVisitor,
                    public MBBoxVisitor {
 public:
  ~WideVisitor() override { ++g_destroyed; }
  void Visit(MBAbstractActivity* o) override { Seen("abstract activity", o); }
  void Visit(MBArrow* o) override { Seen("arrow", o); }
  void Visit(MBBitmap* o) override { Seen("bitmap", o); }
  void Visit(MBColor* o) override { Seen("color", o); }
  void Visit(MBCostCenter* o) override { Seen("cost center", o); }
  void Visit(MBDatastore* o) override { Seen("datastore", o); }
  void Visit(MBDiagram* o) override { Seen("diagram", o); }
  void Visit(MBExternal* o) override { Seen("external", o); }
  void Visit(MBIDEFActivity* o) override { Seen("activity", o); }
  void Visit(MBJunctionBox* o) override { Seen("junction", o); }
  void Visit(MBNodeTree* o) override { Seen("node tree", o); }
  void Visit(MBOrgChartBox* o) override { Seen("org box", o); }
  void Visit(MBOrgChartRow* o) override { Seen("org row", o); }
  void Visit(MBPageRuler* o) override { Seen("ruler", o); }
  void Visit(MBRRGAssociation* o) override { Seen("rrg", o); }
  void Visit(MBResource* o) override { Seen("resource", o); }
  void Visit(MBRoleType* o) override { Seen("role type", o); }
  void Visit(MBRole* o) override { Seen("role", o); }
  void Visit(MBTVModel* o) override { Seen("tv model", o); }
  void Visit(MBTevroEntity* o) override { Seen("entity", o); }
  void Visit(MBUDPCategory* o) override { Seen("udp category", o); }
  void Visit(MBUDPDefinition* o) override { Seen("udp definition", o); }
  void Visit(MBBox* o) override { Seen("box", o); }
  // Catches what none of the 23 bases covers. In the test these are the model and the font.
  void Visit(GVObject* o) override { Seen("object", o); }
  // Takes the general object pointer, so one function serves every overload and only the label
  // differs.
  void Seen(const char* what, GVObject* o) { log.emplace(what, o->GetType()); }
  Log log;
};

TEST_F(ProcmetaTest, VisitorOfManyBasesIsOneVisitorForAnAgentAndDiesOnce) {
  auto* model = Create(1007, nullptr);
  RootGuard guard(model);
  GVObject* diagram = Create(1000, model);
  Create(995, diagram);
  Create(1213, diagram);
  Create(1005, model);
  Create(1010, model);  // a referent: its nearest implemented base is the abstract activity's
  Create(1004, model);  // a font: none
  g_destroyed = 0;
  // Held through the base type, so the later reset destroys it by way of GVVisitor's destructor,
  // which must lead to that of WideVisitor for the count to rise.
  std::unique_ptr<GVVisitor> visitor = std::make_unique<WideVisitor>();
  {
    // The block ends the agent and the walker before the log is read. The agent was given the
    // visitor by reference, so the visitor has to outlive it, and the agent's end must not destroy
    // the visitor.
    GVDepthFirstWalker walker(model, nullptr);
    GVVisitorAgent agent(walker, *visitor);
    agent.Execute();
  }
  // The starting model is visited as well as what it owns. Under "object" the order matters: the
  // model comes before the font, as the walk reaches it first.
  const Log expected = {{"object", 1007}, {"diagram", 1000},  {"box", 995},
                        {"ruler", 1213},  {"activity", 1005}, {"abstract activity", 1010},
                        {"object", 1004}};
  EXPECT_EQ(dynamic_cast<WideVisitor*>(visitor.get())->log, expected);
  visitor.reset();
  // Exactly one: more would mean that the agent had also destroyed the visitor or that several
  // bases had each ended it.
  EXPECT_EQ(g_destroyed, 1);
}

class ModelLevelVisitor : public MBAbstractModelLevelVisitor {
 public:
  using GVVisitor::Visit;
  // Declaring this overload would hide the other Visit functions of the bases, so the using line
  // brings GVVisitor's back into view. That one writes nothing to this log, so an object sent
  // there would be missing from it.
  void Visit(MBAbstractModelLevel* o) override { log.emplace("model level", o->GetType()); }
  Log log;
};

class PaletteVisitor : public MBAbstractModelLevelVisitor, public MBPaletteVisitor {
 public:
  using GVVisitor::Visit;
  void Visit(MBAbstractModelLevel* o) override { log.emplace("model level", o->GetType()); }
  void Visit(MBPalette* o) override { log.emplace("palette", o->GetType()); }
  Log log;
};

TEST_F(ProcmetaTest, PaletteGoesToItsOwnVisitorClassOrUpTheModelLevel) {
  auto* palette = Create(1062, nullptr);
  RootGuard guard(palette);
  ModelLevelVisitor plain;
  palette->AcceptVisitor(&plain);
  // With no palette base in the visitor, the palette goes to the next class up that has one.
  EXPECT_EQ(plain.log, (Log{{"model level", 1062}}));
  PaletteVisitor both;
  palette->AcceptVisitor(&both);
  // With both bases present, only the closer overload runs. A second call to the model level one
  // would add an entry and fail the comparison.
  EXPECT_EQ(both.log, (Log{{"palette", 1062}}));
}

}  // namespace
