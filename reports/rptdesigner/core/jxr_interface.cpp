/*
 * Gives the 32-bit id its comparison, copying and storage, frees what pictures own, and keeps two
 * shared objects, the runner and the end marker. Each accessor creates its object on first use,
 * and again after ResetDesignerState has emptied the holder. A pointer or reference taken before a
 * reset therefore must not be used after it.
 */
#include "reports/rptdesigner/core/jxr_interface.h"

#include <memory>

#include "reports/rptdesigner/core/designer_folders.h"
#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/core/generators/html_target.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/template.h"

ID_OBJECT::~ID_OBJECT() = default;
CJXRRecord::~CJXRRecord() = default;
CJXRRecordSet::~CJXRRecordSet() = default;
CJXRModelCategories::~CJXRModelCategories() = default;
CJXRModelObjects::~CJXRModelObjects() = default;
CJXRModelObjectProperty::~CJXRModelObjectProperty() = default;
// Deleting a spot does not release its pCategoryId, a raw pointer, so those ids have to be freed
// before the picture is.
SConcretePicture::~SConcretePicture() {
  for (SPictureDetails* spot : m_details) delete spot;
}

SEMFPicture::~SEMFPicture() { delete[] pBytes; }

ID_OBJECT& ID_OBJECTLong::operator=(const ID_OBJECT& other) {
  if (const auto* id = dynamic_cast<const ID_OBJECTLong*>(&other)) m_lValue = id->m_lValue;
  return *this;
}

bool ID_OBJECTLong::operator==(const ID_OBJECT& other) const {
  const auto* id = dynamic_cast<const ID_OBJECTLong*>(&other);
  return id != nullptr && id->m_lValue == m_lValue;
}

bool ID_OBJECTLong::operator!=(const ID_OBJECT& other) const { return !(*this == other); }

CArchive& ID_OBJECTLong::Serialize(CArchive& ar) {
  if (ar.IsLoading()) {
    std::int32_t v = 0;
    // A failed read keeps the old value.
    if (ar.ReadInt(v)) m_lValue = v;
  } else {
    ar.WriteInt(m_lValue);
  }
  return ar;
}

ID_OBJECT* ID_OBJECTLong::Clone() const { return new ID_OBJECTLong(*this); }

// Fits only ids made with new, as Clone makes them; the shared end marker belongs to its
// unique_ptr and would be freed twice.
void ID_OBJECTLong::Release() { delete this; }

namespace {

// The process-wide objects below are never destroyed themselves:
// ResetDesignerState empties them at the library's unload, which may run
// after static destructors.
std::unique_ptr<ID_OBJECTLong>& EndMarker() {
  static auto* id = new std::unique_ptr<ID_OBJECTLong>;
  return *id;
}

std::unique_ptr<CJXRReportRunner>& Runner() {
  static auto* runner = new std::unique_ptr<CJXRReportRunner>;
  return *runner;
}

}  // namespace

const ID_OBJECTLong& GetEndMarkerId() {
  auto& id = EndMarker();
  if (!id) id = std::make_unique<ID_OBJECTLong>(JXR_NULL_ID);
  return *id;
}

BOOL CJXRReportRunner::SetInterface(JXRInterfaceFunction function) {
  if (function == nullptr) return FALSE;
  m_pInterface = function();
  return m_pInterface != nullptr;
}

CJXRReportRunner* GetJXRReportRunner() {
  auto& runner = Runner();
  if (!runner) runner = std::make_unique<CJXRReportRunner>();
  return runner.get();
}

void ResetDesignerState() {
  pm::rptdesigner::ResetTemplate();
  CJXRLayoutManager::Instance().Clear();
  // The runner's interface pointer goes with it, but the interface itself is not deleted; the next
  // runner has none until SetInterface is called.
  Runner().reset();
  EndMarker().reset();
  pm::rptdesigner::ResetPreferences();
  pm::rptdesigner::ResetFixedIds();
  pm::rptdesigner::ResetFolders();
  CGenHTMLTarget::SetPictureCounter(0);
}
