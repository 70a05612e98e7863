/*
 * Tests framework objects for the arrow link semantics and finds the revision a model is stored
 * under. The two property filters share one helper that goes from object to wrapper to pending
 * update, and they reject whatever it answers with null. The diagram filter reads the object's own
 * properties instead. The revision is worked out once, in the constructor: first through the unit
 * the model is open from, then through a repository map searched by origin id.
 */
#include "modelstudio/repository/xv_update_filters.h"

#include "framework/coremeta/gv_object.h"
#include "framework/procmeta/mb_post_partial_update.h"
#include "modelstudio/repository/xv_link_ends.h"
#include "modelstudio/repository/xv_merge_check.h"
#include "modelstudio/repository/xv_model_block.h"
#include "procdata/core/model.h"
#include "procdata/core/ucid.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repository_map.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/update_records.h"

using namespace xvcodes;

namespace {

// The pending set-property update of the object for the code when it is
// neither a create nor a delete.
CQNUpdate* PlainPropertyUpdate(GVObject* object, std::int16_t code) {
  // Null stands for several cases alike: no object, no wrapper, no pending update, or one that
  // creates or deletes. The filters can't tell them apart.
  if (object == nullptr) return nullptr;
  CGVBaseObject* wrapper = CGVClassFactory::GetInstance()->FindWrapperFor(object);
  if (wrapper == nullptr) return nullptr;
  CQNUpdate* update = wrapper->FindPropertyUpdate(code);
  if (update == nullptr || update->IsCreate() || update->IsDelete()) return nullptr;
  return update;
}

}  // namespace

XVParentlessPropUpdateFilter::~XVParentlessPropUpdateFilter() = default;

KWTBoolean XVParentlessPropUpdateFilter::Test(GVObject*& object) {
  CQNUpdate* update = PlainPropertyUpdate(object, m_nCode);
  // The null test has to come first, since the count is read through the pointer. An object
  // without a plain update fails the filter; it does not count as parentless.
  return ToKWTBoolean(update != nullptr && update->GetParentCount() < 1);
}

XVChildlessPropUpdateFilter::~XVChildlessPropUpdateFilter() = default;

KWTBoolean XVChildlessPropUpdateFilter::Test(GVObject*& object) {
  CQNUpdate* update = PlainPropertyUpdate(object, m_nCode);
  return ToKWTBoolean(update != nullptr && update->GetChildCount() < 1);
}

KWTBoolean XVNonFeoDecompDiagrFilter::Test(GVObject*& object) {
  if (!xvread::IsA(object, kDiagram)) return KWTFalse;
  // The reference must be set as well as equal, so a diagram without one is rejected even when
  // m_pxBox is null.
  if (!xvread::HasRef(object, ZQProperty::kDecompositionOfRef) ||
      xvread::Ref(object, ZQProperty::kDecompositionOfRef) != m_pxBox)
    return KWTFalse;
  long feo = 0;
  // A flag that can't be read counts as not FEO: a failed read or a 0 passes, a 1 is rejected.
  return ToKWTBoolean(!xvread::Long(object, ZQProperty::kFEOFlag, feo) || feo == 0);
}

void XVPartialUpdateCallback::OnPartialUpdate(GVObject* model, KWTSList<GVObject*>& objects) {
  MBPostPartialUpdate pass(model, objects);
  pass.PostProcess();
  // Numbering takes the whole model, not just the updated objects, and runs on what the fix-up
  // pass left.
  pm::repository::NumberPagesAsOpened(model);
}

XVPartialUpdateCallback& XVPartialUpdateCallback::Instance() {
  static XVPartialUpdateCallback instance;
  return instance;
}

// The array parameter is really a pointer, so its size is not checked: the caller must provide
// kKeySize bytes. The id fills 0 to 19, the 0xFF goes to 20.
void XVStoredModelRevision::MakeKey(const sModel* model, unsigned char key[kKeySize]) {
  BYTE bytes[PtUCId::kByteSize] = {};
  if (model != nullptr && model->qnid2 != nullptr) model->qnid2->ToBytes(bytes);
  for (std::size_t i = 0; i < PtUCId::kByteSize; ++i) key[i] = bytes[i];
  key[PtUCId::kByteSize] = 0xFF;
}

XVStoredModelRevision::XVStoredModelRevision(const sModel* model) {
  if (model == nullptr) return;
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  // A model open from the repository: its own unit's revision. Copies of one
  // model file stored apart share the file's origin, which finds one of them
  // only, and another copy's revision stamped this model's pages too high.
  const XVQNModelBlock* block = ModelBlockOf(model);
  CQNObject* unit =
      block != nullptr && block->unit != nullptr ? block->unit->GetObjectA() : nullptr;
  // A unit with no object, or with id 0, falls through to the map. Otherwise its answer is final,
  // even a revision of 0.
  if (unit != nullptr && unit->GetId() != 0) {
    m_nRevision = static_cast<std::uint32_t>(factory->GetPersistenceUnitRevision(
        factory->GetQuillonClassCode("XVModel"), static_cast<unsigned long>(unit->GetId())));
    return;
  }
  if (model->qnid2 == nullptr) return;
  unsigned char key[kKeySize];
  MakeKey(model, key);
  CQNBaseApp* app = QNGetBaseApp();
  if (app == nullptr) return;
  CRepositoryMap map;
  map.SetQuery("Repository Map To Persistence Units");
  // This return, like the other early ones, leaves the revision at its initial 0.
  if (map.Attach(app->GetCurrentRepository()) == 0) return;
  // Row 0 does not count as a row: the map would read its current row instead.
  const HRTMROW row = map.FindModelObjectID(key);
  if (row == 0) return;
  const LONG objectId = map.Id(row);
  const unsigned short classId = factory->GetQuillonClassCode("XVModel");
  m_nRevision = static_cast<std::uint32_t>(
      factory->GetPersistenceUnitRevision(classId, static_cast<unsigned long>(objectId)));
}
