#include "modelstudio/dictionaries/role_strategies.h"

#include <cstdlib>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/gridcells/xv_picture_cells.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"

namespace pm::dictionaries {
namespace {

CGXStyle Selection(long value) {
  CGXStyle style;
  style.SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(value));
  return style;
}

long SelectionOf(const CGXStyle& style) {
  const std::string text = style.GetUserAttribute(pm::gridcells::kAttrListSelection);
  return text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

std::unique_ptr<CXVBaseStrategy> MakeRoleStrategy(const std::string& className, int kind,
                                                  CDictionaryCore* core, XVBaseWrapper* wrapper) {
  if (className == "CXVRoleTypeStrategy")
    return std::make_unique<CXVRoleTypeStrategy>(core, wrapper);
  if (className == "CXVRRGAssociationStrategy")
    return std::make_unique<CXVRRGAssociationStrategy>(core, wrapper);
  if (className == "CXVImportanceStrategy")
    return std::make_unique<CXVImportanceStrategy>(core, wrapper);
  if (className == "CXVBitmapStrategy") return std::make_unique<CXVBitmapStrategy>(core, wrapper);
  if (className == "CXVShapeStrategy") return std::make_unique<CXVShapeStrategy>(core, wrapper);
  if (className == "CXVResourceStrategy")
    return std::make_unique<CXVResourceStrategy>(core, wrapper, kind);
  return nullptr;
}

}  // namespace pm::dictionaries

using pm::dictionaries::Selection;
using pm::dictionaries::SelectionOf;

// --- role groups of a role ---

CXVRoleTypeStrategy::CXVRoleTypeStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core),
      m_pId(dynamic_cast<XVBaseObjectIdProp*>(wrapper)),
      m_pRoleTypes(dynamic_cast<XVBaseRoleTypeProp*>(wrapper)) {
  m_nKind = 49;
}

CXVRoleTypeStrategy::~CXVRoleTypeStrategy() = default;

void CXVRoleTypeStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pId || !Cell(row, col)) return;
  m_arrays.push_back(std::make_unique<XVRoleGroupIdArray>());
  CGXStyle style = Selection(-1);
  style.SetItemDataPtr(m_arrays.back().get()).SetControl(NumberOf(pm::gridcells::kCtlRoleTypeList));
  Apply(row, col, style);
}

BOOL CXVRoleTypeStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pId || !Cell(row, col)) return FALSE;
  auto* array = static_cast<XVRoleGroupIdArray*>(StoredStyle(row, col).GetItemDataPtr());
  if (!array) return FALSE;
  const int id = m_pId->GetObjectId();
  if (m_pRoleTypes && id >= 0) {
    std::vector<int> groups;
    m_pRoleTypes->GetRoleTypeList(id, groups);
    array->assign(groups.begin(), groups.end());
  }
  Apply(row, col, Selection(id));
  return TRUE;
}

BOOL CXVRoleTypeStrategy::StoreCell() {
  if (!m_pId) return FALSE;
  const int id = m_pId->GetObjectId();
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  auto* array = static_cast<XVRoleGroupIdArray*>(StoredStyle(row, col).GetItemDataPtr());
  if (!array || !m_pRoleTypes) return TRUE;
  std::vector<int> groups(array->begin(), array->end());
  return m_pRoleTypes->SetRoleTypes(id, std::move(groups)) ? TRUE : FALSE;
}

// --- associations of a resource ---

CXVRRGAssociationStrategy::CXVRRGAssociationStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core),
      m_pId(dynamic_cast<XVBaseObjectIdProp*>(wrapper)),
      m_pResource(dynamic_cast<XVBaseResourceProp*>(wrapper)) {
  m_nKind = 52;
}

CXVRRGAssociationStrategy::~CXVRRGAssociationStrategy() = default;

void CXVRRGAssociationStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pId || !Cell(row, col)) return;
  m_arrays.push_back(std::make_unique<XVRoleAssociationArray>());
  CGXStyle style = Selection(-1);
  style.SetItemDataPtr(m_arrays.back().get())
      .SetControl(NumberOf(pm::gridcells::kCtlRoleAssociationList));
  Apply(row, col, style);
}

BOOL CXVRRGAssociationStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pId || !Cell(row, col)) return FALSE;
  auto* array = static_cast<XVRoleAssociationArray*>(StoredStyle(row, col).GetItemDataPtr());
  if (!array) return FALSE;
  const int id = m_pId->GetObjectId();
  if (m_pResource && id >= 0) m_pResource->GetRoleAssociations(id, *array);
  Apply(row, col, Selection(id));
  return TRUE;
}

BOOL CXVRRGAssociationStrategy::StoreCell() {
  if (!m_pResource || !m_pId) return FALSE;
  const int id = m_pId->GetObjectId();
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col)) return FALSE;
  auto* array = static_cast<XVRoleAssociationArray*>(StoredStyle(row, col).GetItemDataPtr());
  if (!array) return TRUE;
  return m_pResource->SetRoleAssociations(id, *array) ? TRUE : FALSE;
}

// --- importance ---

CXVImportanceStrategy::CXVImportanceStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pImportance(dynamic_cast<XVBaseImportanceProp*>(wrapper)) {
  m_nKind = 43;
}

void CXVImportanceStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pImportance || !Cell(row, col)) return;
  CGXStyle style = Selection(0);
  style.SetControl(NumberOf(pm::gridcells::kCtlImportanceCombo));
  Apply(row, col, style);
}

BOOL CXVImportanceStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pImportance || !Cell(row, col)) return FALSE;
  Apply(row, col, Selection(m_pImportance->GetImportance()));
  return TRUE;
}

BOOL CXVImportanceStrategy::StoreCell() {
  if (!m_pImportance) return FALSE;
  m_pImportance->SetImportance(static_cast<int>(GetCellSelection(0)));
  return TRUE;
}

// --- bitmap ---

CXVBitmapStrategy::CXVBitmapStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pBitmap(dynamic_cast<XVBaseBitmapImageProp*>(wrapper)) {
  m_nKind = 41;
}

void CXVBitmapStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pBitmap || !Cell(row, col)) return;
  CGXStyle style = Selection(-1);
  style.SetControl(NumberOf(pm::gridcells::kCtlBitmapCombo))
      .SetItemDataPtr(m_pBitmap->GetBitmapList())
      .SetUserAttribute(pm::gridcells::kAttrDataFormat, "1");
  Apply(row, col, style);
}

BOOL CXVBitmapStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pBitmap || !Cell(row, col)) return FALSE;
  Apply(row, col, Selection(m_pBitmap->GetBitmapIndex()));
  return TRUE;
}

BOOL CXVBitmapStrategy::StoreCell() {
  ROWCOL row = 0, col = 0;
  if (!Cell(row, col) || !m_pBitmap) return FALSE;
  // The wrapper refuses -1 (no bitmap chosen): the role keeps its bitmap.
  m_pBitmap->SetBitmapIndex(static_cast<int>(SelectionOf(StoredStyle(row, col))));
  return TRUE;
}

// --- shape ---

CXVShapeStrategy::CXVShapeStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
    : CXVBaseStrategy(core), m_pShape(dynamic_cast<XVBaseShapeProp*>(wrapper)) {
  m_nKind = 44;
}

void CXVShapeStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pShape || !Cell(row, col)) return;
  CGXStyle style = Selection(0);
  style.SetControl(NumberOf(pm::gridcells::kCtlShapeTypeCombo));
  Apply(row, col, style);
}

BOOL CXVShapeStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pShape || !Cell(row, col)) return FALSE;
  Apply(row, col, Selection(m_pShape->GetShape()));
  return TRUE;
}

BOOL CXVShapeStrategy::StoreCell() {
  ROWCOL row = 0, col = 0;
  if (Cell(row, col) && m_pShape)
    m_pShape->SetShape(static_cast<int>(SelectionOf(StoredStyle(row, col))));
  return TRUE;
}

// --- resource choice ---

CXVResourceStrategy::CXVResourceStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int kind)
    : CXVBaseStrategy(core), m_pResource(dynamic_cast<XVBaseResourceProp*>(wrapper)) {
  m_nKind = kind;
}

void CXVResourceStrategy::SetupCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pResource || !Cell(row, col)) return;
  CGXStyle style = Selection(-1);
  style.SetControl(NumberOf(pm::gridcells::kCtlResourceCombo));
  Apply(row, col, style);
}

BOOL CXVResourceStrategy::LoadCell() {
  ROWCOL row = 0, col = 0;
  if (!m_pResource || !Cell(row, col)) return FALSE;
  Apply(row, col, Selection(m_pResource->GetResourceValue()));
  return TRUE;
}

BOOL CXVResourceStrategy::StoreCell() {
  if (!m_pResource) return FALSE;
  m_pResource->SetResourceValue(static_cast<int>(GetCellSelection(0)));
  return TRUE;
}
