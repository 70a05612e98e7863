#pragma once
// Process objects wrapped in bridge objects, update records made with the
// class factory's own operations, and the program's registration table in
// the factory: a test builds the records a script would hold, fires the
// semantic the factory has in force for one of them and reads the ties.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/repository/tests/bridge_fixture.h"
#include "modelstudio/repository/xv_registration.h"
#include "repository/repocore/tests/record_kinds.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/tests/unit_tables.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace xvtest {

// A repository whose property catalogue names the meta-model's
// properties, with ids from 400 on in the order given.
class PropertyCatalogue : public repocore_test::TestRepository {
 public:
  explicit PropertyCatalogue(const std::vector<std::int16_t>& codes) {
    m_hClassRTM = unit_tables::Table(
        {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
         "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
        {{"60", "XVDiagram", "2", "0", "0", "0", "Diagram", "0", "0", "0"}});
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const KWTString name = GVFactoryRegistry::Lookup(codes[i], KWTString());
      rows.push_back({std::to_string(400 + i), "2", name.data(), "0", "1", "0", "0", "0"});
    }
    m_hProperties = unit_tables::Table({"#PropertyId", "#ClientId", "PropertyName", "#IsString",
                                        "#IsNumber", "#IsObject", "#IsList", "#ValueObjectClassId"},
                                       rows);
    BuildLookups();
  }
};

// The registration on the factory alone: the framework is up already and
// no target description is read.
class TableOnly : public XVRegistrationCalls {
 public:
  void InitializeLibraries() override {}
  tgt_target* GetTargetFromId(const char*) override { return nullptr; }
};

class SemanticsTest : public BridgeProcessTest {
 protected:
  void SetUp() override {
    BridgeProcessTest::SetUp();
    codes_ = {ZQProperty::kVertices,
              ZQProperty::kArrowDrawingStyleFlag,
              ZQProperty::kSourceTunnelStyleFlag,
              ZQProperty::kSinkTunnelStyleFlag,
              ZQProperty::kLabeledSegment,
              ZQProperty::kSourceConnectionRef,
              ZQProperty::kSinkConnectionRef,
              ZQProperty::kVersion,
              ZQProperty::kBoxCoordinates,
              ZQProperty::kPointLocation,
              ZQProperty::kTextBoundingBox,
              ZQProperty::kLabelConnectPoint,
              ZQProperty::kSegmentConnectPoint,
              ZQProperty::kTextFontRef,
              ZQProperty::kDimension,
              ZQProperty::kOriginOffset,
              ZQProperty::kActiveAreaDimension,
              ZQProperty::kArcRadius,
              ZQProperty::kMethodologyCode,
              ZQProperty::kLineWidth,
              ZQProperty::kDecompositionOfRef};
    repo = new PropertyCatalogue(codes_);
    CQNObject::SetCurrentRepository(repo);
    repocore_test::NumberRecordKinds();
    TableOnly calls;
    RegisterRepositorySemantics("Model", calls);
  }
  void TearDown() override {
    for (CQNBaseObject* w : wrappers) w->ClearFirstUpdate();
    script.reset();
    CQNObject::SetCurrentRepository(nullptr);
    repo->Drop();
    BridgeProcessTest::TearDown();
  }

  static CGVClassFactory* F() { return CGVClassFactory::GetInstance(); }
  unsigned PropId(std::int16_t code) const {
    for (std::size_t i = 0; i < codes_.size(); ++i)
      if (codes_[i] == code) return static_cast<unsigned>(400 + i);
    ADD_FAILURE() << "no catalogue entry for " << code;
    return 0;
  }
  CGVBaseObject* W(GVObject* object) const { return F()->FindWrapperFor(object); }
  // Wraps each object that has no wrapper yet (its context: none).
  void WrapAll(std::initializer_list<GVObject*> objects) {
    for (GVObject* o : objects)
      if (o != nullptr && W(o) == nullptr) Wrap(o);
  }
  CQNUpdate* Prop(GVObject* object, std::int16_t code) {
    CGVBaseObject* w = W(object);
    CQNUpdate* r = F()->CreateDoSetPhysicalProp(w, w, PropId(code), script.get());
    w->AddToObjectUpdateChain(r);
    return r;
  }
  CQNUpdate* Created(GVObject* object) { return Lifecycle(object, true); }
  CQNUpdate* Deleted(GVObject* object) { return Lifecycle(object, false); }
  CQNUpdate* Lifecycle(GVObject* object, bool create) {
    CGVBaseObject* w = W(object);
    CQNUpdate* r = create ? static_cast<CQNUpdate*>(F()->CreateDoCreate(w, script.get()))
                          : static_cast<CQNUpdate*>(F()->CreateDoDelete(w, script.get()));
    w->AddToObjectUpdateChain(r);
    return r;
  }
  // Fires what the factory has in force for the update of the object.
  void Fire(GVObject* object, CQNUpdate* update) {
    F()->FireUpdateLinkSem(W(object), update, script.get());
  }
  static std::vector<CQNUpdate*> Parents(CQNUpdate* update) { return update->Parents(); }
  using Ups = std::vector<CQNUpdate*>;

  PropertyCatalogue* repo = nullptr;
  std::unique_ptr<CQNUpdateScript> script = std::make_unique<CQNUpdateScript>(nullptr);
  std::vector<std::int16_t> codes_;
};

}  // namespace xvtest
