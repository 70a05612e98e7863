// The update filters over pending updates of an update script, the
// decomposition filter, and the partial-update callback.
#include <gtest/gtest.h>

#include <memory>

#include "modelstudio/repository/tests/bridge_fixture.h"
#include "modelstudio/repository/xv_update_filters.h"
#include "repository/repocore/tests/record_kinds.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/tests/unit_tables.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace xvtest {
namespace {

// Has to equal the #PropertyId of the XVFEOFlag row in the catalogue: the update record is made
// with this repository number, while the filters are given the ZQProperty code of the same flag.
constexpr unsigned kFeoProperty = 301;

// A repository whose property catalogue knows the FEO flag.
class Catalogue : public repocore_test::TestRepository {
 public:
  Catalogue() {
    m_hClassRTM = unit_tables::Table(
        {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
         "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
        {{"60", "XVDiagram", "2", "0", "0", "0", "Diagram", "0", "0", "0"}});
    // Read against the headings, the row gives id 301 for client 2, a flag that is a number and a
    // list but neither a string nor an object.
    m_hProperties = unit_tables::Table({"#PropertyId", "#ClientId", "PropertyName", "#IsString",
                                        "#IsNumber", "#IsObject", "#IsList", "#ValueObjectClassId"},
                                       {{"301", "2", "XVFEOFlag", "0", "1", "0", "1", "0"}});
    // Runs after both tables are assigned, since it works from them.
    BuildLookups();
  }
};

// Each test gets its own repository and script, and the base fixture supplies the process model
// and the wrappers. Updates made here stay pending: the script only collects them and is never
// run.
class UpdateFilterTest : public BridgeProcessTest {
 protected:
  void SetUp() override {
    BridgeProcessTest::SetUp();
    // The repository must be current before a test makes updates, because property 301 is known
    // only through its catalogue.
    repo = new Catalogue();
    CQNObject::SetCurrentRepository(repo);
    // Distinct record kinds, as a repository's action list gives them (the
    // catalogue's lookups clear them).
    repocore_test::NumberRecordKinds();
  }
  void TearDown() override {
    // Teardown goes from the users to the used: the wrappers let go of their first update, then
    // the script is destroyed, then the repository stops being current and is dropped. In another
    // order a wrapper or a lookup could still reach an object that is gone.
    for (CQNBaseObject* w : wrappers) w->ClearFirstUpdate();
    script.reset();
    CQNObject::SetCurrentRepository(nullptr);
    repo->Drop();
    BridgeProcessTest::TearDown();
  }
  // A wrapped diagram and, when asked, a pending update of the FEO flag.
  GVObject* Diagram(bool withUpdate, CQNUpdate** update = nullptr) {
    GVObject* d = Make(kDiagram, model);
    CGVBaseObject* w = Wrap(d);
    if (withUpdate) {
      CQNUpdate* r =
          CGVClassFactory::GetInstance()->CreateDoSetPhysicalProp(w, w, kFeoProperty, script.get());
      // Making the record does not hang it on the object. This step puts it in the wrapper's
      // chain, where a search by property code looks.
      w->AddToObjectUpdateChain(r);
      if (update != nullptr) *update = r;
    }
    return d;
  }
  // The object must already be wrapped, as Diagram does it, because the wrapper found here is used
  // without a check. The casts give both branches of the conditional one common type.
  CQNUpdate* Lifecycle(GVObject* object, bool create) {
    CGVBaseObject* w = CGVClassFactory::GetInstance()->FindWrapperFor(object);
    CQNClassFactory* f = CGVClassFactory::GetInstance();
    CQNUpdate* r = create ? static_cast<CQNUpdate*>(f->CreateDoCreate(w, script.get()))
                          : static_cast<CQNUpdate*>(f->CreateDoDelete(w, script.get()));
    w->AddToObjectUpdateChain(r);
    return r;
  }

  Catalogue* repo = nullptr;
  std::unique_ptr<CQNUpdateScript> script = std::make_unique<CQNUpdateScript>(nullptr);
};

TEST_F(UpdateFilterTest, PropertyUpdateFiltersByParentsAndChildren) {
  XVParentlessPropUpdateFilter parentless(ZQProperty::kFEOFlag);
  XVChildlessPropUpdateFilter childless(ZQProperty::kFEOFlag);
  // First is the parentless answer and second the childless one, so (false, true) means that the
  // update has a parent but no child.
  const auto both = [&](GVObject* o) {
    return std::make_pair(parentless.Test(o) == KWTTrue, childless.Test(o) == KWTTrue);
  };
  CQNUpdate* parentUpdate = nullptr;
  CQNUpdate* childUpdate = nullptr;
  GVObject* parent = Diagram(true, &parentUpdate);
  GVObject* child = Diagram(true, &childUpdate);
  GVObject* free = Diagram(true);
  EXPECT_EQ(both(free), std::make_pair(true, true));
  // The free diagram was checked before this tie and is not part of it, so its update can serve
  // again in the last check.
  script->LinkParentChild(parentUpdate, childUpdate);
  EXPECT_EQ(both(child), std::make_pair(false, true)) << "has a parent";
  EXPECT_EQ(both(parent), std::make_pair(true, false)) << "has a child";

  GVObject* unwrapped = Make(kDiagram, model);
  GVObject* noUpdate = Diagram(false);
  GVObject* created = Diagram(false);
  Lifecycle(created, true);
  GVObject* deleted = Diagram(false);
  Lifecycle(deleted, false);
  GVObject* none = nullptr;
  // Having no update of the property is not the same as having one without ties: both filters
  // answer false for an unwrapped object, an empty chain, a chain with only a create or delete,
  // and null.
  for (GVObject* o : {unwrapped, noUpdate, created, deleted, none}) {
    EXPECT_EQ(both(o), std::make_pair(false, false));
  }
  XVParentlessPropUpdateFilter otherCode(ZQProperty::kDecompositionOfRef);
  EXPECT_EQ(otherCode.Test(free), KWTFalse) << "no update of that property";
}

TEST_F(UpdateFilterTest, DecompositionFilterPassesNonFeoDiagramsOfTheBox) {
  GVObject* parent = Make(kDiagram, model);
  MBBox* box = Box(parent, RECT{0, 0, 10, 10});
  MBBox* otherBox = Box(parent, RECT{20, 0, 30, 10});
  // A null box leaves the decomposition reference unset and a negative flag leaves the FEO
  // property unset, so -1 gives a diagram without the flag rather than one with the value -1.
  const auto make = [&](std::int16_t type, GVObject* decomposes, long feo) {
    MBBaseObject* d = Make(type, model);
    if (decomposes != nullptr) d->PostCreateSetRef(ZQProperty::kDecompositionOfRef, decomposes);
    if (feo >= 0) d->PostCreateSetInteger(ZQProperty::kFEOFlag, feo);
    return static_cast<GVObject*>(d);
  };
  XVNonFeoDecompDiagrFilter filter(box);
  struct Row {
    const char* name;
    GVObject* object;
    KWTBoolean expected;
  };
  // The first two rows show that a missing flag counts as 0. Each later row breaks one condition:
  // the flag, the box, the reference, the object's type or the object itself.
  const std::vector<Row> rows = {
      {"flag 0", make(kDiagram, box, 0), KWTTrue},
      {"no flag", make(kDiagram, box, -1), KWTTrue},
      {"FEO", make(kDiagram, box, 1), KWTFalse},
      {"other box", make(kDiagram, otherBox, 0), KWTFalse},
      {"decomposes nothing", make(kDiagram, nullptr, 0), KWTFalse},
      {"node tree of the box", make(kNodeTree, box, 0), KWTFalse},
      {"not a diagram", box, KWTFalse},
      {"none", nullptr, KWTFalse},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GVObject* o = r.object;
    EXPECT_EQ(filter.Test(o), r.expected);
  }
}

TEST_F(UpdateFilterTest, PartialUpdateCallbackRunsTheFixUpAndKeepsTheList) {
  // A child link at the left border whose box on the parent diagram has no
  // link of the arrow: the fix-up marks its border end as a square tunnel.
  GVObject* arrow = Make(kArrow, model);
  ProcessTest::Diagram parent = MakeDiagram();
  MBBox* box = Box(parent.diagram, RECT{100, 50, 300, 150});
  ProcessTest::Diagram child = MakeDiagram(box, parent.diagram);
  dynamic_cast<MBBaseObject*>(child.diagram)->PostCreateSetInteger(ZQProperty::kFEOFlag, 0);
  dynamic_cast<MBBaseObject*>(parent.diagram)->PostCreateSetInteger(ZQProperty::kFEOFlag, 0);
  MBBox* inner = Box(child.diagram, RECT{40, 60, 80, 100});
  // The link runs from the left border at (0, 80) to the middle of the inner box's left edge: x is
  // 40, and y is 80, halfway between 60 and 100.
  MBArrowLink* link = Link(Scope(child.diagram, arrow), child.left, inner, {0, 80, 40, 80, 0, 2});
  GVObject* other = Make(1005, model);
  KWTSList<GVObject*> updated;
  updated.append(link);
  // A second entry lets the checks at the end see a lost, added or swapped element.
  updated.append(other);
  constexpr std::int16_t kSourceTunnel = 946;
  long mark = 0;
  // Makes sure that the mark is not 2 beforehand, otherwise the check after the callback would
  // prove nothing.
  ASSERT_FALSE(xvread::Long(link, kSourceTunnel, mark) && mark == 2);
  CGVPartialUpdateCallback& callback = XVPartialUpdateCallback::Instance();
  callback.OnPartialUpdate(model, updated);
  ASSERT_TRUE(xvread::Long(link, kSourceTunnel, mark));
  EXPECT_EQ(mark, 2);
  ASSERT_EQ(updated.entries(), 2u);
  EXPECT_EQ(updated.items().front(), link);
  EXPECT_EQ(updated.items().back(), other);
}

}  // namespace
}  // namespace xvtest
