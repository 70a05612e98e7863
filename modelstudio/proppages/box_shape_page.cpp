/*
 * Shows one grid row per kind of box, filled from the shape table of the object's wrapper, and
 * merges the chosen codes back into that table. LoadObject only hands the wrapper to the grid;
 * OnInitDialog builds the grid core and fills the rows from that wrapper. Edits in the grid reach
 * the page through NotifyModified. On storing, the cell still being edited is transferred first,
 * and Store then reads the codes from the cell styles.
 */
#include "modelstudio/proppages/box_shape_page.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#include "modelstudio/gridcells/xv_picture_cells.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using namespace pm::proppages;

namespace {

// A shape code as a cell keeps it; false for an empty, unreadable or
// negative text.
bool ReadCode(const std::string& text, long& code) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an error left by an earlier call would
  // make a good number look unreadable.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The number must reach the end of the text: "7" gives 7, while "7x", "abc" and "-1" are refused
  // and leave `code` untouched.
  if (end == text.c_str() || *end != '\0' || errno != 0 || value < 0) return false;
  code = value;
  return true;
}

}  // namespace

// --- CActivityBoxShapeGridCore ---

CActivityBoxShapeGridCore::CActivityBoxShapeGridCore(CActivityBoxShapeGrid* window)
    : CXVBaseGridCore(window), m_pWindow(window) {}

void CActivityBoxShapeGridCore::OnGridInitialUpdate() {
  CXVBaseGridCore::OnGridInitialUpdate();
  SetRowCount(0);
  // Row 0 and column 0 hold the headers and are not counted, so one column means kind names in
  // column 0 and shapes in column 1.
  SetColCount(1);
  CGXStyle header;
  header.SetControl(GX_IDS_CTRL_HEADER).SetEnabled(FALSE);
  SetStyleRowCol(0, 0, CGXStyle(header).SetValue(MsgText(kStrBoxType)), gxOverride, 0);
  SetStyleRowCol(0, 1, CGXStyle(header).SetValue(MsgText(kStrShape)), gxOverride, 0);
  ApplyWidths();
  Redraw();
}

void CActivityBoxShapeGridCore::ApplyWidths() {
  const int width = m_pWindow ? m_pWindow->ClientWidth() : 0;
  // With a client width of 500, `first` is 300, so column 0 gets 299 pixels and column 1 gets 200.
  // Without a window the width is 0 and both columns clamp to 0.
  const int first = width * 600 / 1000;
  SetColWidth(0, 0, first - 1 > 0 ? first - 1 : 0);
  SetColWidth(1, 1, width - first > 0 ? width - first : 0);
}

void CActivityBoxShapeGridCore::Fill(XVBaseWrapper* wrapper) {
  auto* shapes = dynamic_cast<XVActivityBoxShapeProp*>(wrapper);
  if (!wrapper || !wrapper->GetBaseModel() || !shapes) return;
  // The names are collected before any row is touched, so running out of memory leaves the
  // existing rows in place.
  try {
    m_names.clear();
    for (int kind = 0; kind < kBoxShapeEntries; ++kind)
      m_names.push_back(
          MsgText(pm::uiresources::NextString(kFirstBoxKindName, static_cast<UINT>(kind))));
  } catch (const std::bad_alloc&) {
    m_names.clear();
    AfxMessageBox(pm::uiresources::NumberOf(kStrMemoryErrorActivityBox), MB_ICONEXCLAMATION);
    return;
  }
  std::vector<int> table;
  shapes->GetShapes(table);
  // Dropping the old rows first lets Fill run again without adding a second set.
  SetRowCount(0);
  // The row number equals the kind, but the table starts at kind 1: kind 3 sits in row 3, takes
  // m_names[3] and shows table[2]. A kind beyond the end of a short table shows code 0.
  for (int kind = kFirstShownKind; kind <= kLastShownKind; ++kind) {
    const ROWCOL row = static_cast<ROWCOL>(kind);
    InsertRows(row, 1);
    CGXStyle name;
    name.SetControl(GX_IDS_CTRL_HEADER).SetValue(m_names[static_cast<std::size_t>(kind)]);
    SetStyleRowCol(row, 0, name, gxOverride, 0);
    const std::size_t entry = static_cast<std::size_t>(kind - 1);
    CGXStyle shape;
    shape.SetControl(NumberOf(pm::gridcells::kCtlShapeTypeCombo))
        .SetUserAttribute(pm::gridcells::kAttrListSelection,
                          std::to_string(entry < table.size() ? table[entry] : 0));
    SetStyleRowCol(row, 1, shape, gxOverride, 0);
  }
  Redraw();
}

BOOL CActivityBoxShapeGridCore::Store(XVBaseWrapper* wrapper) {
  auto* shapes = dynamic_cast<XVActivityBoxShapeProp*>(wrapper);
  // An object without the shapes property has nothing to take, which counts as success.
  if (!shapes) return TRUE;
  // An empty grid (nothing loaded) changes nothing.
  if (GetRowCount() == 0) return TRUE;
  std::vector<int> table;
  shapes->GetShapes(table);
  // Every kind keeps its own entry: a row without a valid code leaves the
  // entry as it was. The twelfth entry is not handed back.
  table.resize(static_cast<std::size_t>(kLastShownKind), 0);
  // The upper limit matches the resized table, so row 11 writes table[10], the last entry.
  for (ROWCOL row = 1; row <= GetRowCount() && row <= static_cast<ROWCOL>(kLastShownKind); ++row) {
    CGXStyle style;
    ComposeStyleRowCol(row, 1, &style);
    long code = 0;
    if (ReadCode(style.GetUserAttribute(pm::gridcells::kAttrListSelection), code))
      table[row - 1] = static_cast<int>(code);
  }
  shapes->SetShapes(table);
  return TRUE;
}

void CActivityBoxShapeGridCore::OnModifyCell(ROWCOL row, ROWCOL col) {
  CXVBaseGridCore::OnModifyCell(row, col);
  if (m_pWindow) m_pWindow->NotifyModified();
}

// The page is notified whatever the base class answers.
BOOL CActivityBoxShapeGridCore::OnEndEditing(ROWCOL row, ROWCOL col) {
  const BOOL result = CXVBaseGridCore::OnEndEditing(row, col);
  if (m_pWindow) m_pWindow->NotifyModified();
  return result;
}

// --- CActivityBoxShapePPage ---

CActivityBoxShapePPage::CActivityBoxShapePPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {}

BOOL CActivityBoxShapePPage::OnInitDialog() {
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  const BOOL result = CXVBasePropertyPage::OnInitDialog();
  auto core = std::make_unique<CActivityBoxShapeGridCore>(&m_grid);
  CActivityBoxShapeGridCore* made = core.get();
  m_grid.SetCore(std::move(core));
  m_grid.SubclassDlgItem(IDC_GRID, this);
  // OnGridInitialUpdate sets the row count to 0, so the rows may only be filled after it has run.
  made->Initialize();
  made->Fill(m_grid.GetWrapper());
  // The page counts as modified from its load on: the sheet always stores it.
  if (m_grid.GetWrapper()) OnDataChanged();
  return result;
}

void CActivityBoxShapePPage::LoadObject(XVBaseWrapper* wrapper) {
  // No cell is touched here, so this also works while the grid has no core. The grid keeps a plain
  // pointer, and the wrapper has to outlive its use.
  m_grid.AttachPage(this);
  m_grid.SetWrapper(wrapper);
  OnDataChanged();
}

BOOL CActivityBoxShapePPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  CActivityBoxShapeGridCore* core = m_grid.GetCore();
  if (!core) return TRUE;
  // Store reads cell styles, so an edit still open in the current cell has to be moved there first
  // or it would be missed.
  core->TransferCurrentCell();
  return core->Store(wrapper);
}
