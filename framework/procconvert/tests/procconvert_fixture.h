/*
 * Gives conversion tests a clean start, a way into the extractor's private steps, and input they
 * can build by hand. The fixtures reset the global state around each test, and the second one also
 * starts the model library. A test adds records to the model, which returns their indexes for use
 * as cross-references, then binds the tables so that the record's raw pointers and counts match
 * them. The probe runs single steps of the extractor on such records, and the free functions read
 * the resulting objects back through their properties and ownees.
 */
#pragma once
// A fresh framework and process meta-model for every test, and a process
// model built record by record in storage the test owns.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procmeta/procmeta.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/startup.h"

// The extractor's private passes and makers, for the tests.
class xvDataExtractorProbe {
 public:
  // Keeps only a reference, so the extractor must outlive the probe.
  explicit xvDataExtractorProbe(xvDataExtractor& x) : x_(x) {}
  MBModel* Model() const { return x_.m_pModel; }
  std::string Failure() const { return x_.m_xFailure.data(); }
  // Makes the model root of a model, for the makers.
  MBModel* Root(sModel* record) { return x_.m_pModel = x_.MakeMBModel(record, nullptr); }
  // Runs the maker of the type code with zeroed records under owner (the
  // model root where the maker takes none); the message it throws, empty
  // when it makes its object. made is the object made.
  std::string Make(std::int16_t type, GVObject* owner, GVObject** made = nullptr);
  MBNodeTree* MakeNodeTree(sNtree* tree, sPage* page, sDiagr* diagram) {
    return x_.MakeMBNodeTree(tree, page, diagram, nullptr);
  }
  // The value is a zeroed local that ends with this call, so what is made must not be used to
  // reach it later.
  MBUDPValue* MakeUDPValue(sUdf& record, MBUDPDefinition* definition, MBUDPInstance* instance) {
    uUdf value{};
    return x_.MakeMBUDPValue(&value, record, 2, definition, instance, nullptr);
  }
  void BuildLinks(int diagram, xvIdToRefHash<MBArrowNameScope>* scopes,
                  xvIdToRefHash<MBBox>* boxes) {
    x_.BuildArrowLinkComponents(diagram, scopes, boxes);
  }
  // Sizes the table to index + 1 first, so that index is its last slot: index 2 asks for 3
  // entries.
  void SetDiagram(int index, MBAbstractDiagram* diagram) {
    x_.m_diagramTable.Resize(index + 1);
    x_.m_diagramTable.Set(index, diagram);
  }
  xvDataExtractor& x_;
};

namespace procconvert_test {

class ConvertTest : public ::testing::Test {
 protected:
  // The resets come before Initialize, so the registration starts from cleared state even if
  // something ran before this test.
  void SetUp() override {
    pm::pmeta::ResetForTests();
    pm::pconv::ResetForTests();
    KWprocconvert::Initialize();
  }
  void TearDown() override {
    pm::procdata::ResetRoleDictWalks();
    pm::pmeta::ResetForTests();
    pm::pconv::ResetForTests();
  }
};

// A conversion test with the process model library started (its heap hooks
// and its initialization) and stopped again after the test.
class ModelLibraryTest : public ConvertTest {
 protected:
  // The base set-up must come first, as it clears the state. A failed assertion here skips the
  // test body, but TearDown still runs.
  void SetUp() override {
    ConvertTest::SetUp();
    pm::procdata::InstallHeapHooks();
    ASSERT_EQ(NGInit1(), 1);
  }
  // Undoes SetUp in reverse: the library stops before the meta-model is reset.
  void TearDown() override {
    NGUnInit1();
    ConvertTest::TearDown();
  }
};

// A model whose tables live in deques and vectors of the test.
struct TestModel {
  sModel m{};
  std::vector<sActiv> acts;
  std::vector<sIcom> icoms;
  std::vector<sDiagr> dgrs;
  std::vector<sTparms> fonts;
  std::vector<sCcent> centers;
  std::vector<sUdf> udfs;
  std::vector<sEnt> ents;
  std::vector<sEA> atts;
  std::vector<sAssoc> assocs;
  std::vector<sCrud> cruds;
  std::vector<sIrun> iruns;
  std::vector<sTVSource> sources;
  // A deque, because diagrams hold raw pointers to their pages and appending to a deque leaves
  // existing elements where they are. A vector would move them as it grew.
  std::deque<sPage> pages;
  // Holds one vector for each call of Box, not one for each page; a page points into the latest
  // vector made for it.
  std::deque<std::vector<sDab>> boxes;
  std::deque<std::vector<sNet>> nets;
  std::deque<std::vector<sNlink>> links;
  std::deque<std::vector<sHseg>> hsegs;
  std::deque<std::vector<sVseg>> vsegs;
  std::deque<std::vector<int>> cells;
  std::deque<PtUCObjectId> ids;
  CRDRoleDictionary* dict = nullptr;

  TestModel() {
    // Zero is a valid table index, so the font fields left at zero would refer to the first font
    // record; -1 refers to none.
    m.cda_fnt = m.cdi_fnt = m.dda_fnt = m.ddi_fnt = m.bdu_fnt = m.bds_fnt = m.nt_fnt = m.tb_fnt =
        m.rpt_fnt = m.dgrt_fnt = m.dgrn_fnt = m.bds90_fnt = m.sw_fnt = -1;
    m.txtclr = m.actclr[0] = m.actclr[1] = m.actclr[2] = m.icomclr[0] = m.icomclr[1] = m.clrx[0] =
        m.clrx[1] = m.clrx[2] = 255;
  }
  // The model owns its role dictionary, so a test must give it one made with new, or leave it
  // null. The walks are reset before the dictionary goes away.
  ~TestModel() {
    pm::procdata::ResetRoleDictWalks();
    delete m.role_dict;
  }
  TestModel(const TestModel&) = delete;
  TestModel& operator=(const TestModel&) = delete;

  // The first byte is followed by fifteen zeros, so ids differ by first or by number. The pointer
  // stays valid while further ids are added.
  PtUCObjectId* Id(BYTE first, DWORD number) {
    BYTE bytes[16] = {first};
    ids.emplace_back(bytes, number);
    return &ids.back();
  }

  // Points the model's fields at the tables (after every change of size).
  sModel* Bind() {
    // An empty table becomes a null pointer with zero counts. Slots and used records are set
    // equal, so three activities give actslots = nacts = 3 with no spare slot.
    m.acts = acts.empty() ? nullptr : acts.data();
    m.actslots = m.nacts = static_cast<int>(acts.size());
    m.icoms = icoms.empty() ? nullptr : icoms.data();
    m.icomslots = m.nicoms = static_cast<int>(icoms.size());
    m.dgrs = dgrs.empty() ? nullptr : dgrs.data();
    m.dgrslots = m.ndgrs = static_cast<int>(dgrs.size());
    m.fonts = fonts.empty() ? nullptr : fonts.data();
    m.fontslots = m.nfonts = static_cast<int>(fonts.size());
    m.costctrs = centers.empty() ? nullptr : centers.data();
    m.costctrslots = m.ncostctrs = static_cast<int>(centers.size());
    m.udfs = udfs.empty() ? nullptr : udfs.data();
    m.udfslots = m.nudfs = static_cast<int>(udfs.size());
    m.ents = ents.empty() ? nullptr : ents.data();
    m.entslots = m.nents = static_cast<int>(ents.size());
    m.atts = atts.empty() ? nullptr : atts.data();
    m.attslots = m.natts = static_cast<int>(atts.size());
    m.assocs = assocs.empty() ? nullptr : assocs.data();
    m.assocslots = m.nassocs = static_cast<int>(assocs.size());
    m.cruds = cruds.empty() ? nullptr : cruds.data();
    m.crudslots = m.ncruds = static_cast<int>(cruds.size());
    m.iruns = iruns.empty() ? nullptr : iruns.data();
    m.irunslots = m.nirun = static_cast<int>(iruns.size());
    m.extrecs = sources.empty() ? nullptr : sources.data();
    m.nextrecs = m.extrecs_on = static_cast<int>(sources.size());
    // The back pointer is set here, not in Diagram, so a diagram has no model until Bind runs. It
    // stays valid because the struct can't be copied.
    for (sDiagr& d : dgrs) d.model = &m;
    return &m;
  }

  // Returns the index of the new record, which other records use to refer to it. The model sees
  // the record only after the next Bind.
  int Activity(BYTE kind, int orig = -1) {
    sActiv a{};
    a.inuse = 1;
    a.kind = kind;
    a.orig = orig;
    a.xref = -1;
    a.clr[0] = a.clr[1] = a.clr[2] = 255;
    acts.push_back(a);
    return static_cast<int>(acts.size()) - 1;
  }
  int Arrow(const char* name = nullptr) {
    sIcom i{};
    i.inuse = 1;
    // The text is not copied, so it must outlive the model; a string literal will do. The cast
    // only fits the field's type, and the text must not be written to or freed.
    i.name = const_cast<char*>(name);
    i.clr[0] = i.clr[1] = 255;
    icoms.push_back(i);
    return static_cast<int>(icoms.size()) - 1;
  }
  // A diagram with an empty page of 200 x 200 units.
  int Diagram(int kind = 0, int actid = -1, int parent = -1, BYTE meth = kMethIdef0) {
    pages.emplace_back();
    sPage& p = pages.back();
    p = sPage{};
    p.lab_fnt = p.box_fnt = p.note_fnt = p.bds_fnt = p.bdu_fnt = p.dgrt_fnt = p.dgrn_fnt = -1;
    p.lane_udf = -1;
    p.xcells = p.ycells = 40;
    // Each array has 40 entries, matching xcells and ycells, and all start at -1. Adding more
    // arrays later does not move their data, so hrow and vcol stay valid.
    cells.emplace_back(40, -1);
    p.hrow = cells.back().data();
    cells.emplace_back(40, -1);
    p.vcol = cells.back().data();
    sDiagr d{};
    d.inuse = kDiagInUse;
    d.kind = kind;
    d.actid = actid;
    d.parent = parent;
    d.meth = meth;
    d.page = &p;
    dgrs.push_back(d);
    return static_cast<int>(dgrs.size()) - 1;
  }
  sPage& Page(int d) { return *dgrs[static_cast<std::size_t>(d)].page; }
  // Returns the slot of the box on its page. The page is reached through its pointer, so no new
  // Bind is needed for a box.
  int Box(int d, int actid) {
    sPage& p = Page(d);
    // Copies the page's boxes into a new vector and appends there. For a third box, two are
    // copied, dabslots becomes 3 and 2 is returned. A pointer to a box taken earlier still points
    // to the old copy, so fetch it again from the page before changing it.
    boxes.emplace_back(p.dabs != nullptr ? std::vector<sDab>(p.dabs, p.dabs + p.dabslots)
                                         : std::vector<sDab>{});
    sDab b{};
    b.inuse = 1;
    b.actid = actid;
    b.fnt = -1;
    b.txtclr = b.bkclr = b.titleclr = 255;
    boxes.back().push_back(b);
    p.dabs = boxes.back().data();
    p.dabslots = p.ndabs = static_cast<int>(boxes.back().size());
    return p.dabslots - 1;
  }
};

// The repository id an object carries.
inline PtUCObjectId QuillonIdOf(GVObject* object) {
  // A null object or a missing property gives a default id, so a test can't tell these from an
  // object that carries a default id.
  GVSPropertyRawAccessorT<PtUCObjectId> id;
  if (object == nullptr || object->GetProperty(1053, id) != KWTTrue) return PtUCObjectId();
  return id.GetValue();
}

// Null can mean a null object, a missing property or a reference that is itself null; HasProperty
// tells the last two apart.
inline GVObject* RefOf(GVObject* object, std::int16_t property) {
  GVSRefRawAccessor ref;
  if (object == nullptr || object->GetProperty(property, ref) != KWTTrue) return nullptr;
  return ref.GetValue();
}

inline bool HasProperty(GVObject* object, std::int16_t property) {
  return object != nullptr && object->FindProperty(property, KWTTrue) != nullptr;
}

inline std::vector<GVObject*> Ownees(GVObject* object, std::int16_t type) {
  std::vector<GVObject*> out;
  // The iterator starts before the first ownee, so it is advanced before each read. Objects of
  // types derived from the given one match too, and the order is that of the iteration.
  GVOwneeListIter it(object, nullptr, nullptr);
  while (++it)
    if (it.GetValue()->IsType(type, GVItem::inherit) == KWTTrue) out.push_back(it.GetValue());
  return out;
}

}  // namespace procconvert_test
