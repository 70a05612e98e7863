// The UDP side of the dictionary grids: the list editor behind a list
// UDP's "Edit List" button, the store of an object row's UDP cells, and
// the UDP dictionary's own core.
#include "modelstudio/dictionaries/udp_dictionary_core.h"

#include <cstdlib>

#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/dictionaries/udp_strategies.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/udp_list_editor_dlg.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_udp_list_cells.h"
#include "modelstudio/gridcells/xv_udp_list_push_btn.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace pm::dictionaries {
namespace {

constexpr int kKindType = 32;
constexpr int kKindValue = 46;
int g_forcing = 0;

long NumberAttribute(const CGXStyle& style, WORD id) {
  const std::string text = style.GetUserAttribute(id);
  return text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
}

// Finds the column's definition for the object the iterator was set to.
bool FindValuePosition(XVBaseObjectUdpIter* udps, int objectId, const CXVColumnDescription* d) {
  udps->ResetForObject(objectId);
  while (udps->Next() && udps->GetIndex() != d->GetKind()) {
  }
  return udps->GetState() == XVBaseObjectUdpIter::kPositioned && udps->GetIndex() == d->GetKind();
}

}  // namespace

int IsForcingListEditor() { return g_forcing; }

// The wrappers take the iterators over their flat calls and give them
// back through freeUdpIter. A re-targeted activity iterator maps the new
// activity's values and starts before the first definition again: the
// wrapper's one iterator serves every activity it is attached to.
XVBaseObjectUdpIter* DictionaryUdpIterators::makeActivityUdpIter(const XVModel& model, int id) {
  return new XVActivityUdpIter(model, id);
}

XVBaseObjectUdpIter* DictionaryUdpIterators::makeArrowUdpIter(sModel* model, int id) {
  return new XVArrowUdpIter(XVModel(model), id);
}

void DictionaryUdpIterators::retargetActivityUdpIter(XVBaseObjectUdpIter* it, int id) {
  it->ResetForObject(id);
}

void DictionaryUdpIterators::retargetArrowUdpIter(XVBaseObjectUdpIter* it, int id) {
  it->ResetForObject(id);
}

void DictionaryUdpIterators::freeUdpIter(XVBaseObjectUdpIter* it) { delete it; }

// The list UDP cells of a dictionary keep their selection in the cell's
// style: a member position (single selection) or a bit vector.
XVUdpSelection CellSelection(CGXGridCore* grid, ROWCOL row, ROWCOL col, BOOL multiple) {
  CGXStyle style;
  grid->ComposeStyleRowCol(row, col, &style);
  const pm::gridcells::UdpListCell cell = pm::gridcells::UdpListCellOf(grid, row, col, style);
  if (multiple) return cell.bits ? XVUdpSelection::Bits(cell.bits) : XVUdpSelection{};
  return cell.number != 0 ? XVUdpSelection::Position(cell.number) : XVUdpSelection{};
}

}  // namespace pm::dictionaries

using namespace pm::dictionaries;

// --- every dictionary grid ---

BOOL CDictionaryCore::OnClickedButtonRowCol(ROWCOL row, ROWCOL col) {
  if (row == 0 && col > 0) {
    SortByColumn(col);
    return TRUE;
  }
  if (row > 0 && col > 0 && dynamic_cast<XVCGXUDPListPushBtn*>(GetControl(row, col)))
    OpenUdpListEditor(row, col);
  return CXVBaseGridCore::OnClickedButtonRowCol(row, col);
}

void CDictionaryCore::OpenUdpListEditor(ROWCOL row, ROWCOL col) {
  const CGXStyle* own = GetStoredStyle(row, col);
  auto* list = own ? static_cast<CEditCtrlDataList*>(own->GetItemDataPtr()) : nullptr;
  if (!list) return;
  const int kind = static_cast<int>(NumberAttribute(*own, pm::gridcells::kAttrListSelection));
  const int decimals = static_cast<int>(NumberAttribute(*own, pm::gridcells::kAttrDataFormat));
  const CDictionaryRecord* record = GetRowRecord(row);
  const int objectId = record ? static_cast<int>(record->GetId()) : -1;
  const std::string name = GetValueRowCol(row, 1);
  SetCurrentSortType(kind);
  if (kind == kSortReal) list->SetPrecision(decimals);
  const pm::platform::HelpId help = g_helpid;
  g_helpid = pm::uiresources::kHelpUdpListEditor;
  CUDPListEditorDlg editor(m_pView, list, kind, objectId, name);
  const INT_PTR result = editor.DoModal();
  g_helpid = help;
  if (result == kListChanged) {
    m_bModified = 1;
    OnValidateCell(row, col);
  }
}

void CDictionaryCore::StoreUdpCells(XVBaseObjectUdpIter* udps) {
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(GetWrapper());
  if (!udps || !id) return;
  const ROWCOL row = m_nTargetRow;
  const int objectId = id->GetObjectId();
  for (ROWCOL col = 1; col <= GetColCount(); ++col) {
    CXVColumnDescription* d = GetColumnDescription(col);
    if (!d || !d->IsUdpColumn()) continue;
    m_nTargetCol = col;
    if (!FindValuePosition(udps, objectId, d)) continue;
    const std::string text = GetValueRowCol(row, col);
    const XVUdpSelection selection = CellSelection(this, row, col, udps->IsMultipleSelection());
    if (udps->HasValue()) {
      if (text.empty())
        udps->DeleteValueIfAny();
      else
        udps->UpdateFromDisplay(this, selection);
    } else if (!text.empty()) {
      udps->StoreFromDisplay(this, selection);
    }
  }
}

// --- the UDP dictionary ---

CUDPDictionaryCore::CUDPDictionaryCore(XVWrapperDictionaryIter* rows, int dictionaryKind,
                                       CWnd* view)
    : CDictionaryCore(rows, dictionaryKind, view) {}

CUDPDictionaryCore::~CUDPDictionaryCore() = default;

BOOL CUDPDictionaryCore::MoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags, int cmdType) {
  return CDictionaryCore::MoveCols(from, to, dest, flags, cmdType);
}

void CUDPDictionaryCore::SetRowHeights(ROWCOL, ROWCOL, int) {}

void CUDPDictionaryCore::OnMovedCurrentCell(ROWCOL row, ROWCOL col) {
  const ROWCOL typeCol = FindColumnOfKind(kKindType);
  if (!g_forcing && m_nPrevRow != 0 && typeCol && m_nPrevCol == typeCol &&
      m_nPrevRow <= GetRowCount()) {
    const CGXStyle* type = GetStoredStyle(m_nPrevRow, typeCol);
    const long code = type ? NumberAttribute(*type, pm::gridcells::kAttrListSelection) : 0;
    const ROWCOL valueCol = FindColumnOfKind(kKindValue);
    if (code >= 8 && valueCol) {
      const ROWCOL listRow = m_nPrevRow;
      auto listOf = [this, listRow, valueCol]() {
        const CGXStyle* value = GetStoredStyle(listRow, valueCol);
        return value ? static_cast<CEditCtrlDataList*>(value->GetItemDataPtr()) : nullptr;
      };
      CEditCtrlDataList* list = listOf();
      if (!list || list->CountLiveValues() == 0) {
        g_forcing = 1;
        // A list cell whose button was never built (the type cell's change
        // notice did not come) gets it first.
        auto* value = dynamic_cast<CXVUDPValue*>(GetStrategies().GetStrategy(kKindValue));
        if (!list && value) {
          m_nTargetRow = listRow;
          m_nTargetCol = valueCol;
          value->RefreshTypeDependentCells();
        }
        SetCurrentCell(listRow, valueCol, GX_SMART);
        OpenUdpListEditor(listRow, valueCol);
        g_forcing = 0;
        SetCurrentCell(row, col, GX_SMART);
      }
    }
  }
  CDictionaryCore::OnMovedCurrentCell(row, col);
  if (row != m_nPrevRow) {
    m_nPrevRow = row;
    if (auto* value = dynamic_cast<CXVUDPValue*>(GetStrategies().GetStrategy(kKindValue))) {
      m_nTargetRow = row;
      value->RememberTypeAndSetting();
    }
  }
  m_nPrevCol = col;
}
