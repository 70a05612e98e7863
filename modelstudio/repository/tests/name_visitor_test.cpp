// The names the repository name visitor gives objects without names of
// their own, one rule per class, reached through the objects' own
// AcceptVisitor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "modelstudio/repository/tests/process_fixture.h"
#include "modelstudio/repository/xv_name_visitor.h"

namespace xvtest {
namespace {

// Supplies the one step the tests share: NameOf turns an object built with the ProcessTest helpers
// into the text the visitor gives it. The tests differ only in the objects they build and the text
// they expect.
class NameVisitorTest : public ProcessTest {
 protected:
  // A new visitor is made for each object, so a name found for one row cannot show up as the
  // answer for the next.
  std::string NameOf(GVObject* object) {
    CArdelNameVisitorFactory factory;
    std::unique_ptr<CGVBaseNameVisitor> visitor(factory.CreateNameVisitor());
    EXPECT_NE(visitor, nullptr);
    // The object picks the visitor method for its own class, and the visitor holds the result
    // until GetName is asked.
    object->AcceptVisitor(visitor.get());
    // The text is copied into the returned string before the visitor is destroyed at the end of
    // the function.
    return visitor->GetName().data();
  }
};

// Each row holds a function rather than an object, so the object is built inside the loop, under
// the trace that names the row.
TEST_F(NameVisitorTest, NamesByClass) {
  struct Row {
    std::string name;
    std::function<GVObject*()> make;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"cost without centre on an unnamed activity", [&] { return Make(989, Make(1005, model)); },
       "[Unnamed Cost] on [Unnamed Activity]"},
      {"cost with centre on a named activity",
       [&] {
         // The centre and the owning activity fill one bracket each, and each has its own
         // placeholder when it is missing or unnamed, as the row before shows.
         MBBaseObject* cost = Make(989, Named(1005, model, "Ship"));
         cost->PostCreateSetRef(ZQProperty::kCostCenterRef, Named(997, model, "Labour"));
         return cost;
       },
       "[Labour] on [Ship]"},
      {"association with attribute and entity",
       [&] {
         // The entity has a name too, so the expected "[Id]" shows that the attribute is preferred
         // when both references are set.
         MBBaseObject* entity = Named(1002, model, "Customer");
         MBBaseObject* a = Make(993, Named(kArrow, model, "Order"));
         a->PostCreateSetRef(ZQProperty::kAttributeRef, Named(1001, entity, "Id"));
         a->PostCreateSetRef(ZQProperty::kEntityRef, entity);
         return a;
       },
       "[Order] with [Id]"},
      {"association with an unnamed entity, unnamed arrow",
       [&] {
         // The entity reference is set but leads to an object without a name, which gives the
         // placeholder. With no reference at all, as in the next row, the whole name is empty.
         MBBaseObject* a = Make(993, Make(kArrow, model));
         a->PostCreateSetRef(ZQProperty::kEntityRef, Make(1002, model));
         return a;
       },
       "[Unnamed Arrow] with [Unnamed Entity]"},
      {"association with neither", [&] { return Make(993, Named(kArrow, model, "Order")); }, ""},
      {"font", [&] { return Named(kFont, model, "Arial"); }, ""},
      {"activity", [&] { return Named(1005, model, "Ship"); }, "Ship"},
      {"arrow", [&] { return Named(kArrow, model, "Order"); }, "Order"},
      {"unnamed activity", [&] { return Make(1005, model); }, ""},
      {"attribute with parent name and no name",
       [&] {
         // A parent name alone is enough for a joined name: the missing first part becomes "No
         // Basename", then a dot and "P".
         MBBaseObject* at = Make(1001, Make(1002, model));
         at->PostCreateSetString(ZQProperty::kParentname, "P");
         return at;
       },
       "No Basename.P"},
      {"attribute with name and parent name",
       [&] {
         MBBaseObject* at = Named(1001, Make(1002, model), "N");
         at->PostCreateSetString(ZQProperty::kParentname, "P");
         return at;
       },
       "N.P"},
      {"attribute with a name only", [&] { return Named(1001, Make(1002, model), "N"); }, "N"},
      {"diagram with a name", [&] { return Named(kDiagram, model, "A0"); }, "A0"},
      {"diagram named after its activity",
       [&] {
         // The diagram has no name of its own here, so the name comes through the reference to the
         // activity.
         MBBaseObject* d = Make(kDiagram, model);
         d->PostCreateSetRef(ZQProperty::kRepresentedActivityRef, Named(1005, model, "Ship"));
         return d;
       },
       "Ship"},
      {"diagram without either, by its number",
       [&] {
         MBBaseObject* d = Make(kDiagram, model);
         // Property 842 is the last source tried, after the diagram's own name and its activity.
         // The next row leaves that out as well and gets an empty name.
         d->PostCreateSetString(842, "A-0");
         return d;
       },
       "A-0"},
      {"diagram without name, activity or number", [&] { return Make(kDiagram, model); }, ""},
      {"box named after its activity",
       [&] {
         MBBaseObject* b = Make(kBox, Make(kDiagram, model));
         b->PostCreateSetRef(ZQProperty::kActivityRef, Named(1005, model, "Ship"));
         return b;
       },
       "Ship"},
      {"link and scope named after the arrow",
       [&] {
         // The link has no name and no arrow reference of its own: the name is found through its
         // owner, the scope, which refers to the arrow. Both ends are null, so Link connects
         // nothing.
         return Link(Scope(Make(kDiagram, model), Named(kArrow, model, "Order")), nullptr, nullptr);
       },
       "Order"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GVObject* object = r.make();
    // An assertion that ends the test, because NameOf calls a method on the object at once.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(NameOf(object), r.expected);
  }
}

TEST_F(NameVisitorTest, BordersAreNamedByTheirDiagramsReference) {
  // All four borders are made the same way, so only the diagram's references can tell the visitor
  // which side each one is.
  Diagram d = MakeDiagram();
  EXPECT_EQ(NameOf(d.left), "Left");
  EXPECT_EQ(NameOf(d.right), "Right");
  EXPECT_EQ(NameOf(d.top), "Top");
  EXPECT_EQ(NameOf(d.bottom), "Bottom");
  // A fifth border that no reference names also answers "Bottom", so that text alone does not
  // prove that the bottom reference was followed.
  EXPECT_EQ(NameOf(Make(kBorder, d.diagram)), "Bottom") << "unreferenced";
}

TEST_F(NameVisitorTest, DataUsageRowsJoinEntityUsageAndActivity) {
  MBBaseObject* entity = Named(1002, model, "E");
  MBBaseObject* activity = Named(1005, model, "A");
  // The arrow stays unnamed on purpose: its placeholder appears in none of the expected names, so
  // the arrow plays no part in them.
  MBBaseObject* association = Make(993, Make(kArrow, model));
  association->PostCreateSetRef(ZQProperty::kEntityRef, entity);
  struct Row {
    const char* type;  // null: no type
    std::string expected;
  };
  // The four capital letters become words. The match depends on case: "i" is not recognised and
  // goes between the brackets as it stands, without spaces, and without a type nothing goes there.
  const std::vector<Row> rows = {{"I", "[E] Input to [A]"},
                                 {"C", "[E] Control to [A]"},
                                 {"O", "[E] Output from [A]"},
                                 {"M", "[E] Mechanism to [A]"},
                                 {"i", "[E]i[A]"},
                                 {nullptr, "[E][A]"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type != nullptr ? r.type : "none");
    // Every row gets a new object under the same association, so the type set for one row cannot
    // remain for the next.
    MBBaseObject* crud = Make(998, association);
    crud->PostCreateSetRef(ZQProperty::kActivityRef, activity);
    if (r.type != nullptr) crud->PostCreateSetString(ZQProperty::kArrowType, r.type);
    EXPECT_EQ(NameOf(crud), r.expected);
  }
  // Without an entity reference the entity is the attribute's owner.
  MBBaseObject* byAttribute = Make(993, Make(kArrow, model));
  // The attribute "Key" is owned by entity "E", so the object of type 998 below still finds "[E]".
  // It has no activity reference, which gives the activity placeholder.
  byAttribute->PostCreateSetRef(ZQProperty::kAttributeRef, Named(1001, entity, "Key"));
  MBBaseObject* crud = Make(998, byAttribute);
  EXPECT_EQ(NameOf(crud), "[E][Unnamed Activity]");
  // Type 1006 stands under the same association as the object before it, but takes the attribute's
  // name, "[Key]", where type 998 took the entity's.
  MBBaseObject* irun = Make(1006, byAttribute);
  irun->PostCreateSetRef(ZQProperty::kActivityRef, activity);
  irun->PostCreateSetString(ZQProperty::kArrowType, "O");
  EXPECT_EQ(NameOf(irun), "[Key] Output from [A]");
  // This association refers to an entity and no attribute. Type 1006 does not fall back to the
  // entity "E" but uses the attribute placeholder.
  EXPECT_EQ(NameOf(Make(1006, association)), "[Unnamed Attribute][Unnamed Activity]");
}

TEST_F(NameVisitorTest, TextBlocksAreCutAfterTenCharacters) {
  // The fixture keeps the model as a GVObject pointer, while the property setters used here belong
  // to MBBaseObject.
  auto* root = dynamic_cast<MBBaseObject*>(model);
  root->PostCreateSetString(ZQProperty::kViewpoint, "Viewpoint text");
  root->PostCreateSetString(ZQProperty::kPurpose, "Why");
  GVObject* diagram = Make(kDiagram, model);
  struct Row {
    std::string name;
    const char* text;
    long viewpoint;  // -1: no flag
    long purpose;
    std::string expected;
  };
  // The limit applies to the flagged texts too: "Viewpoint text" keeps its first ten characters,
  // the space included, and becomes "Viewpoint ...". The viewpoint flag is preferred to the
  // purpose flag, and the block's own "x" shows only when neither is set to a nonzero value.
  const std::vector<Row> rows = {
      {"ten characters whole", "0123456789", -1, -1, "0123456789"},
      {"eleven cut", "0123456789A", -1, -1, "0123456789..."},
      {"no text", nullptr, -1, -1, ""},
      {"both flags: the viewpoint", "x", 1, 1, "Viewpoint ..."},
      {"purpose flag", "x", 0, 1, "Why"},
      {"flags zero: the text", "x", 0, 0, "x"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The block belongs to a diagram of the model, while the viewpoint and purpose texts are
    // stored on the model itself.
    MBBaseObject* block = Make(1011, diagram);
    if (r.text != nullptr) block->PostCreateSetString(ZQProperty::kTextString, r.text);
    // A value of -1 leaves the property unset, which is a different case from a flag stored as
    // zero. Both lead to the block's own text.
    if (r.viewpoint >= 0) block->PostCreateSetInteger(ZQProperty::kIsViewpointFlag, r.viewpoint);
    if (r.purpose >= 0) block->PostCreateSetInteger(ZQProperty::kIsPurposeFlag, r.purpose);
    EXPECT_EQ(NameOf(block), r.expected);
  }
}

TEST_F(NameVisitorTest, UdpInstancesAndValues) {
  // One definition serves two of the instances below. The name joins the definition and the owner,
  // whether that owner is an arrow or an activity.
  MBBaseObject* definition = Named(1014, model, "D");
  MBBaseObject* onArrow = Make(1015, Make(kArrow, model));
  onArrow->PostCreateSetRef(ZQProperty::kDefinedByRef, definition);
  EXPECT_EQ(NameOf(onArrow), "[D] on [Unnamed Arrow]");
  // No definition reference is set, so both halves of the name are placeholders.
  MBBaseObject* onActivity = Make(1015, Make(1005, model));
  EXPECT_EQ(NameOf(onActivity), "[Unnamed Definition] on [Unnamed Activity]");
  MBBaseObject* named = Make(1015, Named(1005, model, "Ship"));
  named->PostCreateSetRef(ZQProperty::kDefinedByRef, definition);
  EXPECT_EQ(NameOf(named), "[D] on [Ship]");
  // An object of type 1018 gets an empty name even under an instance that has a full one: nothing
  // is taken from the owner.
  EXPECT_EQ(NameOf(Make(1018, named)), "");
}

}  // namespace
}  // namespace xvtest
