// The extraction of process model records into a framework model: the
// library frame, the model-level objects, activities, the makers' errors,
// the diagram passes and the renumbering visitor.
#include <cstdio>
#include <fstream>
#include <map>

#include "base/basicutil/status_strings.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_meta_info_entry.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procconvert/tests/procconvert_fixture.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_udp.h"
#include "platform/core/testing/test_env.h"

// Runs the one maker that belongs to the type number and turns its outcome into text: an empty
// string for success, the message of the thrown xvEXDataError for a refusal, "no maker" for a
// number without a case. The records are static, so they are zeroed once and shared by all calls;
// whatever a maker writes into one is still there at the next call. The object reaches the caller
// only through made, and only on success.
std::string xvDataExtractorProbe::Make(std::int16_t type, GVObject* owner, GVObject** made) {
  static sModel model{};
  static sPage page{};
  static sDiagr diagram{};
  static sNtree tree{};
  static sNet net{};
  static sNlink link{};
  static sDab box{};
  static sNbox chartBox{};
  static sNrow row{};
  static sTxt text{};
  static sActiv activity{};
  static sAcost cost{};
  static sIcom arrow{};
  static sAssoc assoc{};
  static sCrud crud{};
  static sIrun irun{};
  static sCcent center{};
  static sTparms font{};
  static sColr palette{};
  static sTVSource source{};
  static sEnt entity{};
  static sEA attribute{};
  static sUdf udf{};
  static sIudf udi{};
  // Null when the owner is null or is no diagram, and the makers below then receive that null.
  // Diagrams (1000) and node trees (1009) both pass this cast, so a maker that wants one of the
  // two has to tell them apart itself.
  auto* diagramOwner = dynamic_cast<MBAbstractDiagram*>(owner);
  GVObject* result = nullptr;
  try {
    // Each type number used in kMakerCases, as the type to make or as the owner's type, needs a
    // case here; without one the test would get "no maker" instead of an object or the maker's own
    // text.
    switch (type) {
      case 1000:
        result = x_.MakeMBDiagram(&page, &diagram, nullptr);
        break;
      case 1009:
        result = x_.MakeMBNodeTree(&tree, &page, &diagram, nullptr);
        break;
      case 992:
        result = x_.MakeMBArrowNameScope(&net, diagramOwner, nullptr);
        break;
      case 991:
        result = x_.MakeMBArrowLink(&link, dynamic_cast<MBArrowNameScope*>(owner), nullptr);
        break;
      case 1008:
        result = x_.MakeMBNode(&link, diagramOwner, nullptr);
        break;
      case 1012:
        result = x_.MakeMBTunnel(&link, diagramOwner, nullptr);
        break;
      case 995:
        result = x_.MakeMBBox(&model, &box, &diagram, diagramOwner, nullptr);
        break;
      case 1212:
        result = x_.MakeMBOrgChartBox(&model, &chartBox, &diagram, diagramOwner, nullptr);
        break;
      case 1211:
        result = x_.MakeMBOrgChartRow(&model, &row, &diagram, diagramOwner, nullptr);
        break;
      case 1213:
        result = x_.MakeMBPageRuler(&model, &diagram, diagramOwner, nullptr);
        break;
      case 1011:
        result = x_.MakeMBTextBlock(&text, diagramOwner, nullptr);
        break;
      case 1005:
        result = x_.MakeMBIDEFActivity(&activity, nullptr);
        break;
      case 999:
        result = x_.MakeMBDatastore(&activity, nullptr);
        break;
      case 1003:
        result = x_.MakeMBExternal(&activity, nullptr);
        break;
      case 1034:
        result = x_.MakeMBJunctionBox(&activity, nullptr);
        break;
      case 989:
        result = x_.MakeMBActivityCost(&cost, dynamic_cast<MBAbstractActivity*>(owner), nullptr);
        break;
      case 990:
        result = x_.MakeMBArrow(&arrow, nullptr);
        break;
      case 993:
        result = x_.MakeMBAssociation(&assoc, dynamic_cast<MBArrow*>(owner), nullptr);
        break;
      case 998:
        result = x_.MakeMBCRUD(&crud, dynamic_cast<MBAssociation*>(owner), nullptr);
        break;
      case 1006:
        result = x_.MakeMBIRUN(&irun, dynamic_cast<MBAssociation*>(owner), nullptr);
        break;
      case 997:
        result = x_.MakeMBCostCenter(&center, 0, nullptr);
        break;
      case 1004:
        result = x_.MakeMBFont(&font, nullptr);
        break;
      case 1062:
        result = x_.MakeMBPalette(&palette, nullptr);
        break;
      case 1214:
        // This maker and the four after it get a null record, so these cases show only that the
        // object can be made and owned, not how data is carried over.
        result = x_.MakeMBBitmap(nullptr, nullptr);
        break;
      case 1215:
        result = x_.MakeMBRoleType(nullptr, nullptr);
        break;
      case 1216:
        result = x_.MakeMBRole(nullptr, nullptr);
        break;
      case 1217:
        result = x_.MakeMBResource(nullptr, nullptr);
        break;
      case 1218:
        result = x_.MakeMBRRGAssociation(nullptr, nullptr);
        break;
      case 1301:
        result = x_.MakeMBTVModel(&source, 0, nullptr);
        break;
      case 1002:
        // The owner passed to Make is not handed on here: the maker gets null for it and still
        // places the entity under the model, which a later test checks.
        result = x_.MakeMBTevroEntity(&entity, nullptr, nullptr);
        break;
      case 1001:
        result = x_.MakeMBTevroAttribute(&attribute, dynamic_cast<MBTevroEntity*>(owner), nullptr);
        break;
      case 1013:
        result = x_.MakeMBUDPCategory(&model, 0, nullptr);
        break;
      case 1014:
        result = x_.MakeMBUDPDefinition(&udf, 0, nullptr);
        break;
      case 1015:
        result = x_.MakeMBUDPInstance(&udi, owner, nullptr);
        break;
      // The same owner is tried as a definition and as an instance, so a definition gives
      // (definition, null) and an instance gives (null, instance). With a null owner both are
      // null, which is how a test reaches the E41 refusal.
      case 1018: {
        uUdf value{};
        result = x_.MakeMBUDPValue(&value, udf, -1, dynamic_cast<MBUDPDefinition*>(owner),
                                   dynamic_cast<MBUDPInstance*>(owner), nullptr);
        break;
      }
      case 1007:
        result = x_.MakeMBModel(&model, nullptr);
        break;
      default:
        return "no maker";
    }
  } catch (const xvEXDataError& error) {
    // The message is copied into the returned string before the exception object ends. made is
    // left untouched on this path, so a caller must look at the returned text before using its
    // pointer.
    return error.GetMessage().data();
  }
  // Callers that want only the error text leave made out; the object then stays with its owner in
  // the model.
  if (made != nullptr) *made = result;
  return std::string();
}

namespace procconvert_test {
namespace {

// Takes the type's factory out of the registry while it lives.
class RefusedType {
 public:
  // Needs a started framework, since it goes through the registry's implementation pointer. If the
  // type has no concrete entry, or the entry has no factory, factory_ stays null and the object
  // changes nothing.
  explicit RefusedType(std::int16_t type) {
    entry_ =
        dynamic_cast<GVMetaInfoConcreteEntry*>(GVFactoryRegistry::c_pxImplementation->Find(type));
    if (entry_ != nullptr && entry_->m_xFactories.entries() > 0) {
      // Only the first factory is taken out. For a type with a single factory the entry is then
      // empty, so the registry can make no object of that type until the destructor runs.
      factory_ = entry_->m_xFactories[0];
      entry_->m_xFactories.remove(factory_);
    }
  }
  // Puts the factory back at the end of the entry's list. Because this happens in the destructor,
  // the type is usable again even when a failed ASSERT leaves the test early.
  ~RefusedType() {
    if (factory_ != nullptr) entry_->m_xFactories.append(factory_);
  }
  // A copy would hold the same factory, and each destructor would append it, leaving it in the
  // list twice.
  RefusedType(const RefusedType&) = delete;
  RefusedType& operator=(const RefusedType&) = delete;

 private:
  GVMetaInfoConcreteEntry* entry_ = nullptr;
  GVFactory* factory_ = nullptr;
};

// Reads an integer property, or gives -99999 when the object is null or the property cannot be
// read. No expectation in these tests uses that number, so a missing property shows as a failed
// comparison rather than passing as 0.
long IntegerOf(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<long> value;
  if (object == nullptr || object->GetProperty(property, value) != KWTTrue) return -99999;
  return value.GetValue();
}

// --- library frame ------------------------------------------------------------------

TEST(LibraryFrame, StartsOnceAndStopsHarmlesslyAnyNumberOfTimes) {
  // This case has no fixture, because starting and stopping is what it tests. It therefore resets
  // both libraries itself, before the first call and again at the end, so that neither earlier nor
  // later cases influence each other through their state.
  pm::pmeta::ResetForTests();
  pm::pconv::ResetForTests();
  EXPECT_EQ(KWprocconvert::GetVersion(), 1.0);
  KWprocconvert::Terminate();  // before any start: nothing
  // Two starts are followed by a single effective stop below. The registry pointer is expected to
  // be null after the first Terminate, so starts are not counted and the second one adds nothing
  // that would need its own stop.
  KWprocconvert::Initialize();
  KWprocconvert::Initialize();
  sModel record{};
  // Creating a model through the registry, not with a constructor, is what shows that Initialize
  // registered the process types: an unregistered type would give no object.
  auto* model = dynamic_cast<MBModel*>(
      GVFactoryRegistry::CreateItem(MBModel::kType, nullptr, nullptr, nullptr));
  ASSERT_NE(model, nullptr) << "the process types are registered";
  // Nothing owns this model, so the test removes it, and does so while the framework is still
  // running.
  model->Expunge(KWTFalse);
  (void)record;
  KWprocconvert::Terminate();
  EXPECT_EQ(GVFactoryRegistry::c_pxImplementation, nullptr) << "the framework stopped";
  KWprocconvert::Terminate();
  pm::pmeta::ResetForTests();
  pm::pconv::ResetForTests();
}

// --- model-level objects -------------------------------------------------------------

class ModelLevelTest : public ConvertTest {};

TEST_F(ModelLevelTest, AModelWithoutDiagramsGivesItsModelLevelObjectsOnly) {
  TestModel t;
  t.m.qnid2 = t.Id(0x11, 7);
  // palette keeps a pointer to this array and t.m a pointer to palette, so both have to live until
  // BuildModel has returned. The same holds for the local records the other tests hang into a
  // TestModel.
  sPalEntry entries[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
  sColr palette{};
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = 3;
  palette.palPalEntry = entries;
  t.m.pal = &palette;
  t.m.npal = 3;
  // Three slots with 0 and 2 in use give two fonts, in slot order: fonts[1] below is the object of
  // slot 2. Cost centers are also chosen by inuse, sources and categories by having a name,
  // definitions by a type other than kNone.
  t.fonts.resize(3);
  t.fonts[0].inuse = 1;
  t.fonts[0].qnid = t.Id(0x22, 1);
  t.fonts[2].inuse = 1;  // no id: a fresh one
  t.centers.resize(2);
  t.centers[1].inuse = 1;
  t.sources.resize(2);
  t.sources[1].name = const_cast<char*>("Orders");
  char* categories[2] = {const_cast<char*>("Quality"), nullptr};
  t.m.udpcat_names = categories;
  t.m.udpcatslots = 2;
  t.udfs.resize(2);
  t.udfs[0].type = XVUdpDataType::kText;
  t.udfs[1].type = XVUdpDataType::kNone;  // a free slot below the count
  // The order in all these tests is the same: size the vectors, call Bind, then give t.m to the
  // extractor.
  t.Bind();
  xvDataExtractor x(&t.m, 79);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  // Adopting hands the model to the test, which must expunge it at the end. Tests that fetch it
  // through the probe's Model() leave it with the extractor and do not expunge it.
  MBModel* model = x.AdoptModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(x.AdoptModel(), nullptr) << "adopted once";
  EXPECT_EQ(IntegerOf(model, 1101), 79);
  EXPECT_EQ(QuillonIdOf(model), *t.m.qnid2);
  // The counts are those of the usable slots, not of all slots: for instance two of three fonts
  // and one of two cost centers. The zeros stand for kinds the record has none of.
  const std::map<std::int16_t, std::size_t> expected = {
      {MBPalette::kType, 1}, {MBFont::kType, 2},        {MBCostCenter::kType, 1},
      {MBTVModel::kType, 1}, {MBUDPCategory::kType, 1}, {MBUDPDefinition::kType, 1},
      {MBDiagram::kType, 0}, {MBArrow::kType, 0},       {MBAbstractActivity::kType, 0}};
  for (const auto& [type, count] : expected) {
    SCOPED_TRACE(type);
    EXPECT_EQ(Ownees(model, type).size(), count);
  }
  const std::vector<GVObject*> fonts = Ownees(model, MBFont::kType);
  EXPECT_EQ(QuillonIdOf(fonts[0]), *t.fonts[0].qnid);
  const PtUCObjectId fresh = QuillonIdOf(fonts[1]);
  // A record without an id still gets one: it differs from the empty id, carries number 0, and is
  // not shared with the cost center, which had no id either.
  EXPECT_EQ(fresh.GetNumber(), 0u);
  EXPECT_NE(fresh, PtUCObjectId());
  EXPECT_NE(fresh, QuillonIdOf(Ownees(model, MBCostCenter::kType)[0])) << "two fresh ids differ";
  model->Expunge(KWTFalse);
}

TEST_F(ModelLevelTest, ColourIndex255AndNegativeIndexesSetNoReference) {
  TestModel t;
  t.fonts.resize(1);
  t.fonts[0].inuse = 1;
  // Fonts and colours mark "none" differently: a font index of -1 sets no reference, while a
  // colour index does so at 255. Index 0 is a real font, so a test for nonzero would lose it.
  t.m.cda_fnt = 0;   // a font
  t.m.cdi_fnt = -1;  // none
  t.m.txtclr = 4;    // a colour slot
  t.m.actclr[0] = 255;
  const int a = t.Arrow();
  t.icoms[a].clr[0] = 3;
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  // The probe only looks into x. Model() leaves ownership there, so the model and everything found
  // through it are valid no longer than x is.
  xvDataExtractorProbe probe(x);
  MBModel* model = probe.Model();
  {
    // With a palette of six colours, colour 4 is the colour of sequence 4
    // (once the palette's semantics make its colour objects).
    TestModel p;
    sPalEntry entries[6] = {};
    sColr palette{};
    palette.palNumEntries = 6;
    palette.palPalEntry = entries;
    p.m.pal = &palette;
    p.m.npal = 6;
    p.m.txtclr = 4;
    p.Bind();
    xvDataExtractor px(&p.m, 1);
    ASSERT_EQ(px.BuildModel(), xvDataExtractor::Success);
    MBModel* pm = xvDataExtractorProbe(px).Model();
    const auto palettes = Ownees(pm, MBPalette::kType);
    ASSERT_EQ(palettes.size(), 1u);
    const auto colors = Ownees(palettes[0], MBColor::kType);
    // The colour references are compared only if the palette has made its colour objects. Then
    // there must be one for each of the six entries, and txtclr 4 must lead to colors[4], whose
    // own sequence number in property 926 is 4.
    if (!colors.empty()) {
      ASSERT_EQ(colors.size(), 6u);
      EXPECT_EQ(RefOf(pm, 951), colors[4]);
      EXPECT_EQ(IntegerOf(colors[4], 926), 4);
    }
  }
  EXPECT_EQ(RefOf(model, 820), Ownees(model, MBFont::kType)[0]);
  EXPECT_FALSE(HasProperty(model, 821)) << "font -1";
  // The colour property is set even though this model has no palette; only the value 255 keeps it
  // from being set. A check for the property alone therefore does not show that a colour object
  // exists.
  EXPECT_TRUE(HasProperty(model, 951)) << "colour 4";
  EXPECT_FALSE(HasProperty(model, 954)) << "colour 255";
  GVObject* arrow = x.GetArrow(a);
  EXPECT_TRUE(HasProperty(arrow, 883));
  EXPECT_FALSE(HasProperty(arrow, 954));
  EXPECT_EQ(Ownees(model, MBPalette::kType).size(), 0u) << "no palette record, no palette";
}

TEST_F(ModelLevelTest, RoleDictionaryObjectsReferToEachOtherAndBitmapSlotsFallBackToBitmap0) {
  TestModel t;
  // Slot 0 asks for bitmap -1 and slot 1 for bitmap 1. The first falls back to bitmap 0, the
  // second is taken as it is, so the list of twelve references begins with bitmaps[0], bitmaps[1].
  t.m.dgrcnt_b[0] = -1;
  t.m.dgrcnt_b[1] = 1;
  t.Bind();
  // The first count is that of the bitmaps and the last that of the associations, as the two sizes
  // checked below show; the three between them make room for one role type, one role and one
  // resource.
  InitRoleDict(&t.m, 2, 1, 1, 1, 2);
  CRDRoleType type;
  // The fallback to bitmap 0 holds for the model's slots but not for role types: here -1 leaves
  // property 1224 unset.
  type.SetBitmapId(-1);
  InsertRoleTypeDataAt(&t.m, &type, 0);
  CRDRole role;
  role.SetName("Clerk");
  role.SetBitmapId(1);
  InsertRoleDataAt(&t.m, &role, 0);
  CRDResource resource;
  resource.SetName("Desk");
  InsertResourceDataAt(&t.m, &resource, 0);
  // The three zeros point to the first role type, role and resource, the only ones in the
  // dictionary. With -1 in all three places the association object is still made, but without any
  // of its references.
  CRDAssociation full(0, 0, 0), none(-1, -1, -1);
  InsertRRGAssocAt(&t.m, &full, 0);
  InsertRRGAssocAt(&t.m, &none, 1);
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  MBModel* model = xvDataExtractorProbe(x).Model();
  const auto bitmaps = Ownees(model, MBBitmap::kType);
  ASSERT_EQ(bitmaps.size(), 2u);
  GVVRefRawAccessor slots;
  ASSERT_EQ(model->GetProperty(1247, slots), KWTTrue);
  const std::vector<GVObject*> list(slots.GetValueList().items().begin(),
                                    slots.GetValueList().items().end());
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0], bitmaps[0]) << "a negative slot is bitmap 0";
  EXPECT_EQ(list[1], bitmaps[1]);
  GVVPropertyRawAccessorT<long> shapes;
  ASSERT_EQ(model->GetProperty(1246, shapes), KWTTrue);
  // A list that dropped repeated values would come out shorter than twelve and no longer match the
  // bitmap list slot by slot.
  EXPECT_EQ(shapes.GetValueList().entries(), 12u) << "one entry per slot, equal values kept";
  GVObject* roleType = Ownees(model, MBRoleType::kType)[0];
  EXPECT_FALSE(HasProperty(roleType, 1224));
  EXPECT_EQ(RefOf(Ownees(model, MBRole::kType)[0], 1224), bitmaps[1]);
  const auto assocs = Ownees(model, MBRRGAssociation::kType);
  ASSERT_EQ(assocs.size(), 2u);
  EXPECT_EQ(RefOf(assocs[0], 1280), roleType);
  EXPECT_EQ(RefOf(assocs[0], 1254), Ownees(model, MBRole::kType)[0]);
  EXPECT_EQ(RefOf(assocs[0], 1304), Ownees(model, MBResource::kType)[0]);
  for (std::int16_t p : {1280, 1254, 1304}) EXPECT_FALSE(HasProperty(assocs[1], p)) << p;
}

// --- activities --------------------------------------------------------------------

class ActivityTest : public ConvertTest {};

TEST_F(ActivityTest, ARepeatedDataStoreMakesNoObjectAndItsBoxShowsTheOriginal) {
  TestModel t;
  // Three ordinary activities come first so that the data store's index in the records is 3, not
  // 0; a lookup that mixed up record indexes with positions among data stores would then fail.
  for (int i = 0; i < 3; ++i) t.Activity(0);
  const int store = t.Activity(1);          // 3
  const int repeat = t.Activity(1, store);  // 4
  const int arrow = t.Arrow();
  const int external = t.Activity(2);
  // What xref points to depends on the activity's kind: for a data store (kind 1) it is the
  // activity it repeats, for kind 2 it is an arrow.
  t.acts[external].xref = arrow;
  const int d = t.Diagram();
  t.Box(d, repeat);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  // The repeat keeps its index but has no object. Its box is resolved along the repeats instead:
  // box, activity 4, its xref 3, and there the data store that was made.
  EXPECT_EQ(x.GetActivity(repeat), nullptr);
  ASSERT_NE(x.GetActivity(store), nullptr);
  EXPECT_EQ(x.GetActivity(store)->GetType(), MBDatastore::kType);
  MBModel* model = xvDataExtractorProbe(x).Model();
  GVObject* diagram = Ownees(model, MBDiagram::kType).at(0);
  GVObject* box = Ownees(diagram, MBBox::kType).at(0);
  EXPECT_EQ(RefOf(box, 788), x.GetActivity(store));
  EXPECT_EQ(RefOf(x.GetActivity(external), 792), x.GetArrow(arrow)) << "kind 2: its arrow";
}

TEST_F(ActivityTest, ALoopingChainOfRepeatsEndsAndItsBoxShowsNothing) {
  TestModel t;
  // The xref 1 names an activity that does not exist yet; the next line adds it.
  const int first = t.Activity(1, 1);
  t.Activity(1, first);  // 1 repeats 0, 0 repeats 1
  const int d = t.Diagram();
  t.Box(d, first);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  GVObject* diagram = Ownees(xvDataExtractorProbe(x).Model(), MBDiagram::kType).at(0);
  GVObject* box = Ownees(diagram, MBBox::kType).at(0);
  // The reference is set but holds null. That differs from a box whose activity is -1, where
  // property 788 is not set at all, so the two results need different checks.
  EXPECT_TRUE(HasProperty(box, 788));
  EXPECT_EQ(RefOf(box, 788), nullptr);
}

TEST_F(ActivityTest, AnActivityOfUnknownKindFailsAndTheDestructorExpungesThePartialModel) {
  TestModel t;
  t.Activity(0);
  t.Activity(10);
  t.Bind();
  // Only ids are kept past the extractor's life. The objects are gone by then, so their pointers
  // may not be used, whereas ResolveId can be asked about an id that no longer exists.
  long modelId = 0, activityId = 0;
  {
    xvDataExtractor x(&t.m, 1);
    // The maker's exception does not leave BuildModel; it is turned into the DataError result and
    // its text is kept for Failure(). Activity 0 was made before activity 1 with kind 10 stopped
    // the run, so a partial model is held.
    EXPECT_EQ(x.BuildModel(), xvDataExtractor::DataError);
    xvDataExtractorProbe probe(x);
    EXPECT_EQ(probe.Failure(), "E6: Activity has unknown type.");
    ASSERT_NE(probe.Model(), nullptr);
    modelId = probe.Model()->GetId();
    activityId = x.GetActivity(0)->GetId();
    // Shows that the id does resolve while the extractor lives; otherwise the null results after
    // the block would prove nothing.
    EXPECT_EQ(GVObject::ResolveId(activityId), x.GetActivity(0)) << "made before the failure";
  }
  EXPECT_EQ(GVObject::ResolveId(modelId), nullptr);
  EXPECT_EQ(GVObject::ResolveId(activityId), nullptr);
}

TEST_F(ActivityTest, CostsRoleAssociationsAndUDPValuesGoUnderTheActivity) {
  TestModel t;
  const int a = t.Activity(0);
  t.centers.resize(1);
  t.centers[0].inuse = 1;
  // The three costs cover flag byte values 1, 0 and 2. An object is made for each of them, and
  // only the 2 sets property 906.
  sAcost costs[3] = {};
  costs[0].ovflags = 1;
  costs[0].cost = 2.5;
  costs[0].ccent = 0;
  costs[1].ovflags = 0;  // an ordinary cost
  costs[1].cost = 4.0;
  costs[1].ccent = 0;
  costs[2].ovflags = 2;  // overrides the leaves
  costs[2].ccent = -1;
  t.acts[a].costs = costs;
  t.acts[a].ncosts = 3;
  t.udfs.resize(1);
  t.udfs[0].type = XVUdpDataType::kInteger;
  sIudf udis[2] = {};
  udis[0].udf = 0;
  udis[0].val.ival = 12;
  // The model has one definition, index 0, so this entry refers to nothing and is passed over
  // without an error: one instance is expected, not two.
  udis[1].udf = 1;  // no such definition
  t.acts[a].udis = udis;
  t.acts[a].nudis = 2;
  t.Bind();
  InitRoleDict(&t.m, 0, 0, 0, 0, 2);
  // These are indexes of associations, deliberately not ascending. The first reference of the
  // activity has to be rrg[1], so the order of this list decides and not the order in which the
  // associations were made.
  DWORD extra[2] = {1, 0};
  t.acts[a].extra = extra;
  t.acts[a].nextra = 2;
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  GVObject* activity = x.GetActivity(a);
  const auto made = Ownees(activity, MBActivityCost::kType);
  ASSERT_EQ(made.size(), 3u) << "a cost whose flag byte is 0 is a cost";
  const GVObject* center = Ownees(xvDataExtractorProbe(x).Model(), MBCostCenter::kType)[0];
  EXPECT_EQ(RefOf(made[0], 823), center);
  EXPECT_FALSE(HasProperty(made[0], 906));
  // Cost center 0 is a real center and -1 is none, so made[0] and made[1] refer to it while
  // made[2] has no property 823.
  EXPECT_EQ(RefOf(made[1], 823), center);
  EXPECT_FALSE(HasProperty(made[1], 906));
  EXPECT_EQ(IntegerOf(made[2], 906), 1) << "the override-leaves byte survives";
  EXPECT_FALSE(HasProperty(made[2], 823));
  GVVRefRawAccessor assocs;
  ASSERT_EQ(activity->GetProperty(1248, assocs), KWTTrue);
  const auto rrg = Ownees(xvDataExtractorProbe(x).Model(), MBRRGAssociation::kType);
  EXPECT_EQ(assocs.GetValueList().items().front(), rrg[1]) << "in list order";
  const auto instances = Ownees(activity, MBUDPInstance::kType);
  ASSERT_EQ(instances.size(), 1u);
  EXPECT_EQ(RefOf(instances[0], 971),
            Ownees(xvDataExtractorProbe(x).Model(), MBUDPDefinition::kType)[0]);
  EXPECT_EQ(Ownees(instances[0], MBUDPValue::kType).size(), 1u);
}

// --- makers --------------------------------------------------------------------------

struct MakerCase {
  // Number of the type that is made and then refused. It also becomes the test's name, so no two
  // rows may share it.
  std::int16_t type;
  std::int16_t ownerType;  // 0: the model root
  // Compared with the thrown text as a whole, including trailing blanks and missing full stops, so
  // these must not be tidied up here alone.
  const char* message;
};

// An owner other than the root has to be of a class its maker accepts: org chart boxes and rows go
// under a node tree (1009), the other diagram items under a diagram (1000). The E number alone
// does not identify a maker, since E11 stands for both 992 and 993.
const MakerCase kMakerCases[] = {
    {1007, 0, "E28: Could not build MBModel."},
    {1000, 0, "E20: Could not make MBDiagram."},
    {1009, 0, "E30: Could not create MBNodeTree."},
    {992, 1000, "E11: Could not create MBArrowNameScope."},
    {991, 992, "E10: Could not create MBArrowLink"},
    {1008, 1000, "E29: Could not create MBNode"},
    {1012, 1000, "E37: Could not create MBTunnel"},
    {995, 1000, "E13: Could not create MBBox"},
    {1212, 1009, "E14: Could not create MBOrgChartBox"},
    {1211, 1009, "E15: Could not create MBOrgChartRow"},
    {1213, 1000, "E44: Could not create MBPageRuler"},
    {1011, 1000, "E36: Could not create MBTextBlock. "},
    {1005, 0, "E25: Could not make MBIDEFActivity."},
    {999, 0, "E19: Could not make MBDatastore."},
    {1003, 0, "E23: Could not make MBExternal."},
    {1034, 0, "E27: Could not make MBJunctionBox."},
    {989, 1005, "E7: Could not create MBActivityCost."},
    {990, 0, "E9: Could not create MBArrow "},
    {993, 990, "E11: Could not create MBAssociation. "},
    {998, 993, "E18: Could not create MBCRUD"},
    {1006, 993, "E26: Could not create MBIRUN"},
    {997, 0, "E16: Could not create MBCostCenter. "},
    {1004, 0, "E24: Could not create MBFont."},
    {1062, 0, "E31: Could not create MBPalette."},
    {1214, 0, "E12: Could not create MBBitmap. "},
    {1215, 0, "E32: Could not create MBRoleType."},
    {1216, 0, "E33: Could not create MBRole."},
    {1217, 0, "E34: Could not create MBResource."},
    {1218, 0, "E35: Could not create MBRRGAssociation."},
    {1301, 0, "E17: Could not create MBTVModel. "},
    {1002, 0, "E22: Could not make MBTevroEntity."},
    {1001, 1002, "E21: Could not make MBTevroAttribute."},
    {1013, 0, "E39: Could not create MBUDPCategory."},
    {1014, 0, "E38: Could not create MBUDPDefinition."},
    {1015, 1005, "E40: Could not create MBUDPInstance."},
    {1018, 1014, "E42: Could not create MBUDPValue."},
};

// Serves both the parameterised test and plain TEST_F cases. Those have no parameter, so they must
// not call GetParam.
class MakerTest : public ConvertTest, public ::testing::WithParamInterface<MakerCase> {};

// Makes each object twice: first with its type registered, to show that the owner and record are
// acceptable, then with the factory taken away. As nothing else changes between the two calls, the
// second one's message comes from the refused type.
TEST_P(MakerTest, ARefusedTypeThrowsTheMakersTextByteForByte) {
  const MakerCase& c = GetParam();
  sModel record{};
  xvDataExtractor x(&record, 1);
  xvDataExtractorProbe probe(x);
  MBModel* model = probe.Root(&record);
  // The root is the owner unless the row says otherwise. Owners that cannot stand directly under
  // the root are built in two steps: for an arrow link (991) first a diagram, then a name scope in
  // it; for a CRUD (998) first an arrow, then an association.
  GVObject* owner = model;
  if (c.ownerType == 992 || c.ownerType == 993) {
    // A name scope's owner is a diagram, an association's an arrow.
    GVObject* parent = nullptr;
    ASSERT_EQ(probe.Make(c.ownerType == 992 ? 1000 : 990, model, &parent), "");
    ASSERT_EQ(probe.Make(c.ownerType, parent, &owner), "");
  } else if (c.ownerType != 0) {
    ASSERT_EQ(probe.Make(c.ownerType, model, &owner), "");
  }
  GVObject* made = nullptr;
  ASSERT_EQ(probe.Make(c.type, owner, &made), "") << "made while registered";
  ASSERT_NE(made, nullptr);
  // MakeMBModel takes no owner, so its object is checked for none and has to be removed by hand;
  // all others go away with the model they are under.
  if (c.type != 1007)
    EXPECT_EQ(made->GetOwner(), owner);
  else
    made->Expunge(KWTFalse);  // a second root, held by nothing
  // Taken out only now, as the owner and the first object had to be made before. Being declared
  // last it is also destroyed first, so the factory is back before the extractor x is destroyed.
  RefusedType refused(c.type);
  EXPECT_EQ(probe.Make(c.type, owner), c.message);
}

// The type number is used as the test's name, and gtest demands distinct names within a suite.
INSTANTIATE_TEST_SUITE_P(EveryMaker, MakerTest, ::testing::ValuesIn(kMakerCases),
                         [](const auto& info) { return std::to_string(info.param.type); });

TEST_F(MakerTest, OwnersOfTheWrongClassOrNoneAreRefusedBeforeAnythingIsMade) {
  sModel record{};
  xvDataExtractor x(&record, 1);
  xvDataExtractorProbe probe(x);
  MBModel* model = probe.Root(&record);
  GVObject* store = nullptr;
  ASSERT_EQ(probe.Make(999, model, &store), "");
  // A data store is an abstract activity, so it gets through the cast in Make; the maker itself
  // narrows it further and accepts only an MBIDEFActivity.
  EXPECT_EQ(probe.Make(989, store),
            "E8: Could not dynamic cast MBActivityCost's parent from MBAbstractActivity to "
            "MBIDEFActivity.");
  // The refusal must come before the object is created, or the data store would be left with a
  // half-made cost.
  EXPECT_EQ(Ownees(store, MBActivityCost::kType).size(), 0u);
  GVObject* tree = nullptr;
  ASSERT_EQ(probe.Make(1009, model, &tree), "");
  // A node tree does pass Make's cast to MBAbstractDiagram, as the org chart rows of kMakerCases
  // rely on, so this refusal is the maker's own.
  EXPECT_NE(probe.Make(992, tree), "") << "a name scope needs a diagram";
  EXPECT_EQ(probe.Make(1018, nullptr), "E41: MBUDPValue created with no valid parent.");
  GVObject* entity = nullptr;
  ASSERT_EQ(probe.Make(1002, model, &entity), "");
  EXPECT_EQ(entity->GetOwner(), model) << "an entity is made under the model";
}

TEST_F(MakerTest, ANodeTreeTakesItsPageFirstAndAValueOfADefinitionGoesUnderIt) {
  sModel record{};
  xvDataExtractor x(&record, 1);
  xvDataExtractorProbe probe(x);
  MBModel* model = probe.Root(&record);
  sPage page{};
  // The value 7 is only in the page record; the diagram and tree records leave theirs alone, so
  // property 1061 can have it from nowhere else.
  page.version = 7;
  sDiagr diagram{};
  diagram.kind = 2;
  sNtree tree{};
  MBNodeTree* made = probe.MakeNodeTree(&tree, &page, &diagram);
  EXPECT_EQ(IntegerOf(made, 1061), 7) << "the version came from the page record";
  GVObject* definition = nullptr;
  GVObject* activity = nullptr;
  ASSERT_EQ(probe.Make(1014, model, &definition), "");
  ASSERT_EQ(probe.Make(1005, model, &activity), "");
  GVObject* instance = nullptr;
  ASSERT_EQ(probe.Make(1015, activity, &instance), "");
  sUdf udf{};
  // Here definition and instance are both given, which Make cannot do with its single owner. The
  // definition takes precedence as the value's owner.
  MBUDPValue* value = probe.MakeUDPValue(udf, dynamic_cast<MBUDPDefinition*>(definition),
                                         dynamic_cast<MBUDPInstance*>(instance));
  EXPECT_EQ(value->GetOwner(), definition);
}

// --- diagrams ------------------------------------------------------------------------

class DiagramTest : public ConvertTest {};

TEST_F(DiagramTest, AnOrgChartMakesEveryBoxAndRowSlotNumberedBySlot) {
  TestModel t;
  const int d = t.Diagram(2, -1, -1, kMethOrgChart);
  std::vector<sNbox> boxes(3);
  std::vector<sNrow> rows(2);
  // Zero would be a real index, so each box is set to "none" first: -1 for the association, 255
  // for the three colours. Only then does the single colour 5 on box 1 stand out in the checks
  // below.
  for (sNbox& b : boxes) b.rrgref = -1, b.clr[0] = b.clr[1] = b.clr[2] = 255;
  boxes[1].clr[1] = 5;
  sNtree tree{};
  tree.boxes = boxes.data();
  tree.boxslots = 3;
  // Deliberately smaller than boxslots. Three boxes are expected all the same, because the slots
  // are walked and not the boxes in use, and each keeps its slot number, counted from 0, in
  // property 1234.
  tree.nboxes = 1;  // whatever is in use
  tree.rows = rows.data();
  tree.rowslots = 2;
  t.Page(d).ntree = &tree;
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  GVObject* chart = Ownees(xvDataExtractorProbe(x).Model(), MBNodeTree::kType).at(0);
  const auto chartBoxes = Ownees(chart, MBOrgChartBox::kType);
  const auto chartRows = Ownees(chart, MBOrgChartRow::kType);
  ASSERT_EQ(chartBoxes.size(), 3u);
  ASSERT_EQ(chartRows.size(), 2u);
  for (long i = 0; i < 3; ++i)
    EXPECT_EQ(IntegerOf(chartBoxes[static_cast<std::size_t>(i)], 1234), i);
  for (long i = 0; i < 2; ++i)
    EXPECT_EQ(IntegerOf(chartRows[static_cast<std::size_t>(i)], 1313), i);
  EXPECT_TRUE(HasProperty(chartBoxes[1], 1242));
  EXPECT_FALSE(HasProperty(chartBoxes[0], 1242));
  EXPECT_FALSE(HasProperty(chartBoxes[0], 1311)) << "no association";
}

TEST_F(DiagramTest, AListDefinitionMakesOneValuePerSlotOfTheLargerCount) {
  TestModel t;
  t.udfs.resize(2);
  char chars[3] = {'a', 'b', 'c'};
  // The last two numbers are the two counts, and the larger one decides: 0 and 3 give three values
  // here, 4 and 2 give four for the integer list. The array behind the list must hold at least
  // that many.
  sUdfList charList{nullptr, chars, 0, 3};  // nstr 0: the count is n
  t.udfs[0].type = XVUdpDataType::kCharacterList;
  t.udfs[0].list = &charList;
  LONG numbers[4] = {5, 6, 7, 8};
  sUdfList intList{nullptr, numbers, 4, 2};
  t.udfs[1].type = XVUdpDataType::kIntegerList;
  t.udfs[1].list = &intList;
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  const auto definitions = Ownees(xvDataExtractorProbe(x).Model(), MBUDPDefinition::kType);
  ASSERT_EQ(definitions.size(), 2u);
  const auto charValues = Ownees(definitions[0], MBUDPValue::kType);
  EXPECT_EQ(charValues.size(), 3u);
  EXPECT_EQ(Ownees(definitions[1], MBUDPValue::kType).size(), 4u);
  // The list positions, once the value semantics take them from the context.
  for (std::size_t i = 0; i < charValues.size(); ++i)
    if (HasProperty(charValues[i], 927)) {
      EXPECT_EQ(IntegerOf(charValues[i], 927), static_cast<long>(i));
    }
}

TEST_F(DiagramTest, BoxesWithoutBitmapTakeBitmap0InTheirRecordAndReferToIt) {
  TestModel t;
  const int a = t.Activity(0);
  const int d = t.Diagram();
  const int b = t.Box(d, a);
  // Set to "no bitmap" in the page's own record, because the extraction writes the replacement
  // back there and the test reads that record again afterwards.
  t.Page(d).dabs[b].bmp = -1;
  const int orphan = t.Box(d, -1);  // shows no activity
  t.Bind();
  InitRoleDict(&t.m, 1, 0, 0, 0, 0);
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  // Extraction changes its input here: the -1 has become 0 in the box record, and the made box
  // refers to bitmap 0 accordingly. Code that uses the records after BuildModel sees the new
  // value.
  EXPECT_EQ(t.Page(d).dabs[b].bmp, 0);
  MBModel* model = xvDataExtractorProbe(x).Model();
  const auto boxes = Ownees(Ownees(model, MBDiagram::kType).at(0), MBBox::kType);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(RefOf(boxes[0], 1224), Ownees(model, MBBitmap::kType).at(0));
  EXPECT_FALSE(HasProperty(boxes[1], 788)) << "activity -1 sets no reference";
  (void)orphan;
}

TEST_F(DiagramTest, DecompositionBoxIsTheParentsFirstBoxOfTheActivityAndNeverItsOwn) {
  TestModel t;
  const int a = t.Activity(0);
  const int top = t.Diagram(0);
  // Two boxes show the same activity, so that the test can tell the first from any other match.
  t.Box(top, a);
  t.Box(top, a);
  const int child = t.Diagram(1, a, top);
  const int self = t.Diagram(1, a, -1);
  t.Bind();
  // A diagram's index is known only once it has been added, so its parent is set to itself
  // afterwards.
  t.dgrs[static_cast<std::size_t>(self)].parent = self;
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  const auto diagrams = Ownees(xvDataExtractorProbe(x).Model(), MBDiagram::kType);
  ASSERT_EQ(diagrams.size(), 3u);
  const auto parentBoxes = Ownees(diagrams[0], MBBox::kType);
  // Property 834 is the box in the parent that the diagram details, and 1063 the parent diagram.
  // For child these are the first of top's two boxes and top itself; for the diagram that is its
  // own parent no box is given.
  EXPECT_EQ(RefOf(diagrams[static_cast<std::size_t>(child)], 834), parentBoxes[0]);
  EXPECT_EQ(RefOf(diagrams[static_cast<std::size_t>(child)], 1063), diagrams[0]);
  EXPECT_EQ(RefOf(diagrams[static_cast<std::size_t>(self)], 834), nullptr);
}

TEST_F(DiagramTest, LanesByAUDPWithoutDefinitionObjectKeepStyleFontAndColoursOnly) {
  TestModel t;
  t.fonts.resize(1);
  t.fonts[0].inuse = 1;
  const int d = t.Diagram(0, -1, -1, kMethSwimLane);
  sPage& page = t.Page(d);
  page.lanes_by_udf = 1;
  // Index 0 would be valid if there were a definition, but the model has none. The lane's UDP
  // entry is then dropped without failing the extraction, and the rest of the scope is still
  // filled in.
  page.lane_udf = 0;  // no definition records at all
  sIudf lane{};
  std::vector<sNet> nets(1);
  nets[0].inuse = 1;
  nets[0].labflags = kNetLabelSwimLane | 0x01;
  nets[0].icom = -1;
  nets[0].lane_udi = &lane;
  nets[0].fnt = 0;
  // The three colours go to properties 791, 790 and 1221 in this order. With 2, 255 and 6 only the
  // middle one stays unset.
  nets[0].clr[0] = 2;
  nets[0].clr[1] = 255;
  nets[0].clr[2] = 6;
  page.nets = nets.data();
  page.netslots = page.nnets = 1;
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  MBModel* model = xvDataExtractorProbe(x).Model();
  GVObject* diagram = Ownees(model, MBDiagram::kType).at(0);
  GVObject* scope = Ownees(diagram, MBArrowNameScope::kType).at(0);
  EXPECT_EQ(IntegerOf(scope, 1257), kNetLabelSwimLane | 0x01);
  EXPECT_EQ(RefOf(scope, 955), Ownees(model, MBFont::kType).at(0));
  EXPECT_TRUE(HasProperty(scope, 791));
  EXPECT_FALSE(HasProperty(scope, 790));
  EXPECT_TRUE(HasProperty(scope, 1221));
  EXPECT_EQ(Ownees(scope, MBUDPInstance::kType).size(), 0u);
  EXPECT_FALSE(HasProperty(scope, 792)) << "a lane names no arrow";
}

// Bit 3 of the label flags: a label placed by hand on a page without lanes,
// a lane on a page whose lanes come from a UDP or a role type.
TEST_F(DiagramTest, ALabelPlacedByHandKeepsItsArrowAndOnlyALanePageHasLanes) {
  // The same label flags are used in each row, so only the page decides. A lane needs both a
  // swim-lane page and a lane source: lanesBy 0 is none, even with the swim-lane method, while 2
  // gives lanes.
  const struct {
    const char* name;
    BYTE meth;
    BYTE lanesBy;
    bool lane;
  } cases[] = {{"IDEF0 page", kMethIdef0, 0, false},
               {"swim-lane page without lane source", kMethSwimLane, 0, false},
               {"lanes by role", kMethSwimLane, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestModel t;
    const int arrow = t.Arrow("Orders");
    const int d = t.Diagram(0, -1, -1, c.meth);
    sPage& page = t.Page(d);
    page.lanes_by_udf = c.lanesBy;
    page.lane_udf = -1;
    std::vector<sNet> nets(1);
    nets[0].inuse = 1;
    nets[0].labflags = kNetLabelSwimLane | 0x10 | 0x01;
    // The record names an arrow in every row. When property 792 is missing in the lane row, it is
    // therefore because lanes take no arrow and not because there was none to take.
    nets[0].icom = arrow;
    page.nets = nets.data();
    page.netslots = page.nnets = 1;
    t.Bind();
    xvDataExtractor x(&t.m, 1);
    ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
    MBModel* model = xvDataExtractorProbe(x).Model();
    GVObject* scope = Ownees(Ownees(model, MBDiagram::kType).at(0), MBArrowNameScope::kType).at(0);
    // The flag byte goes along either way.
    EXPECT_EQ(IntegerOf(scope, 1257), kNetLabelSwimLane | 0x10 | 0x01);
    if (c.lane)
      EXPECT_FALSE(HasProperty(scope, 792));
    else
      EXPECT_EQ(RefOf(scope, 792), Ownees(model, MBArrow::kType).at(0));
  }
}

TEST_F(DiagramTest, BoxReindexNumbersActivityBoxesUpAndOthersDownFromTheStart) {
  TestModel t;
  const int a1 = t.Activity(0), a2 = t.Activity(0), s = t.Activity(1);
  const int d = t.Diagram();
  t.Box(d, a1);
  t.Box(d, a2);
  t.Box(d, s);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  const auto boxes =
      Ownees(Ownees(xvDataExtractorProbe(x).Model(), MBDiagram::kType).at(0), MBBox::kType);
  ASSERT_EQ(boxes.size(), 3u);
  // One visitor serves all boxes, since it carries both counters from box to box. Starting at 10,
  // the two activity boxes get 0 and 1 counting up, and the data store's box gets 10 - 1 = 9
  // counting down.
  xvBoxReindexVisitor visitor(10);
  std::vector<long> numbers;
  for (GVObject* b : boxes) {
    b->AcceptVisitor(&visitor);
    // Each number is read right after the visit, so the list is in the order of visiting; another
    // order of boxes would give other numbers.
    numbers.push_back(dynamic_cast<MBBox*>(b)->GetIndex());
  }
  EXPECT_EQ(numbers, (std::vector<long>{0, 1, 9}));
}

// --- dump ------------------------------------------------------------------------------

TEST_F(ConvertTest, DumpModelWritesOnlyWhileTheDumpFlagIsSetAndAModelIsHeld) {
  const std::string path = (pm::test::TempDir() / "extract.dmp").string();
  TestModel t;
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  // With the flag on, a missing file can only be due to no model being held yet. The later steps
  // change one condition at a time: first a model with the flag off, then both together.
  qn_set_dump_flag(1);
  x.DumpModel(path.c_str());
  EXPECT_FALSE(std::ifstream(path).good()) << "before BuildModel";
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  qn_set_dump_flag(0);
  x.DumpModel(path.c_str());
  x.DumpModel("");
  EXPECT_FALSE(std::ifstream(path).good()) << "flag off";
  qn_set_dump_flag(1);
  x.DumpModel(path.c_str());
  // The flag is set outside the extractor, so it is turned off again for the tests that follow.
  qn_set_dump_flag(0);
  std::ifstream written(path);
  EXPECT_TRUE(written.good());
  // An opened file alone would not show that anything was written, so its whole content is read
  // and must not be empty.
  EXPECT_GT(std::string(std::istreambuf_iterator<char>(written), {}).size(), 0u);
}

}  // namespace
}  // namespace procconvert_test
