/*
 * Supplies drop-down cells with their choices and lets data-box cells change their own kind. A
 * click on the extra button looks up the dictionary kind through a replaceable host, runs the
 * reference kind dialog and sends the grid's window a command for the kind chosen; the cell does
 * not switch itself. Each list cell creates its name iterator on first request and keeps it. The
 * host pointer is shared by all cells here and falls back to a built-in host, so lookups need no
 * null test.
 */
#include "modelstudio/gridcells/xv_list_combos.h"

#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/proppages/base/data_box_name_dlg.h"
#include "platform/core/services.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"

namespace pm::gridcells {
namespace {
NoDictionaryGrids g_noGrids;
// Not owned: a host that is set must outlive its use, or be withdrawn with
// SetDictionaryGridHost(nullptr), which brings the built-in one back.
DictionaryGridHost* g_gridHost = &g_noGrids;
bool Inside(const RECT& r, POINT p) {
  // Left and top count as inside, right and bottom do not, so a point on the edge between two
  // adjoining buttons belongs to just one.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
}  // namespace

void SetDictionaryGridHost(DictionaryGridHost* host) { g_gridHost = host ? host : &g_noGrids; }
DictionaryGridHost& CurrentDictionaryGridHost() { return *g_gridHost; }
int DictionaryKindOf(CGXGridCore* grid) { return g_gridHost->dictionaryKind(grid); }
int DictionaryViewTypeOf(CGXGridCore* grid) { return g_gridHost->viewType(grid); }
}  // namespace pm::gridcells

using namespace pm::gridcells;

// --- XVBaseDataBox ---

XVBaseDataBox::~XVBaseDataBox() = default;

pm::uiresources::CommandId XVBaseDataBox::CommandOfKind(pm::gridcells::CellKind controlId) {
  switch (controlId) {
    case kCtlDataBoxName:
      return pm::uiresources::kCmdDataBoxName;
    case kCtlDataBoxArrow:
      return pm::uiresources::kCmdDataBoxArrow;
    case kCtlDataBoxEntity:
      return pm::uiresources::kCmdDataBoxEntity;
    default:
      // The empty id stands for a kind without a command, and ChooseReferenceKind then sends
      // nothing.
      return pm::uiresources::CommandId{};
  }
}

void XVBaseDataBox::ChooseReferenceKind(CWnd* gridWnd, int dictionaryKind,
                                        pm::gridcells::CellKind currentId) {
  // The command at the end goes to this window, so without a live one the dialog is not even
  // shown.
  if (!gridWnd || !::IsWindow(gridWnd->GetSafeHwnd())) return;
  // The dialog knows the kinds by their numbers.
  CDataBoxNameDlg dialog(dictionaryKind, IsArrowAllowed(), IsEntityAllowed(), NumberOf(currentId),
                         nullptr);
  if (dialog.DoModal() != IDOK) return;
  const pm::gridcells::CellKind chosen =
      pm::gridcells::CellKindOfNumber(static_cast<WORD>(dialog.GetSelection()));
  // Confirming the kind the cell already has must not send a command.
  if (chosen == currentId) return;
  if (const pm::uiresources::CommandId command = CommandOfKind(chosen);
      command != pm::uiresources::CommandId{})
    gridWnd->SendMessage(WM_COMMAND, NumberOf(command), 0);
}

// --- XVCGXBaseComboBox ---

XVCGXBaseComboBox::XVCGXBaseComboBox(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVCGXStandardComboBox(grid, id) {
  AddChild(std::make_unique<CGXButton>(this, std::string()));
}

RECT XVCGXBaseComboBox::GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col,
                                    const CGXStyle* style) const {
  RECT r = XVCGXStandardComboBox::GetTextRect(cell, row, col, style);
  if (ShowsButtons(row, col)) r.right -= kDataBoxButtonWidth;
  // In a cell narrower than the buttons the text area becomes empty, not inverted.
  if (r.right < r.left) r.right = r.left;
  return r;
}

void XVCGXBaseComboBox::OnInitChildren(ROWCOL row, ROWCOL col, const RECT& rect) {
  // The base runs first because the arrow's rectangle is read below. An arrow from 84 to 100 hands
  // that place to the data-box button and moves to 68 to 84.
  XVCGXStandardComboBox::OnInitChildren(row, col, rect);
  CGXChild* arrow = ArrowButton();
  CGXChild* box = DataBoxButton();
  if (!arrow || !box || !ShowsButtons(row, col)) return;
  // The data-box button takes the arrow's place; the arrow moves left.
  RECT r = arrow->GetRect();
  box->SetRect(r);
  r.left -= 16;
  r.right -= 16;
  arrow->SetRect(r);
}

BOOL XVCGXBaseComboBox::LButtonDown(UINT flags, POINT pt) {
  // A press on the data-box button is kept from the base combo's handling and reported as not
  // handled here.
  if (DataBoxButton() && Inside(DataBoxButton()->GetRect(), pt)) return FALSE;
  return XVCGXStandardComboBox::LButtonDown(flags, pt);
}

void XVCGXBaseComboBox::OnClickedButton(CGXChild* child) {
  if (child != DataBoxButton()) {
    XVCGXStandardComboBox::OnClickedButton(child);
    return;
  }
  const int kind = DictionaryKindOf(Grid());
  if (IsInit() && Grid()) {
    CGXStyle style;
    // The composed style tells which kind the cell has now; the dialog starts from it and the
    // choice is compared with it.
    Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
    ChooseReferenceKind(Grid()->GridWnd(), kind, pm::gridcells::CellKindOf(style));
  }
  // Calls CGXControl directly, passing over the combo's click handling, which is meant for the
  // other children.
  CGXControl::OnClickedButton(child);
}

// --- the list combos ---

XVCGXDataBoxArrow::XVCGXDataBoxArrow(CGXGridCore* grid, pm::gridcells::CellKind)
    : XVCGXBaseComboBox(grid, kCtlDataBoxArrow) {}
XVBaseNameListIter* XVCGXDataBoxArrow::GetChoiceIterator() {
  // Built from the model that gp_cm points to at the first request; later calls return the same
  // iterator. The cell owns it, so callers must not delete it.
  if (!m_pChoiceIter) m_pChoiceIter = std::make_unique<XVArrowNameListIter>(gp_cm, 0);
  return m_pChoiceIter.get();
}

// The kind passed in is ignored: this cell is fixed to kCtlDataBoxEntity, one of the kinds
// CommandOfKind knows.
XVCGXDataBoxEntity::XVCGXDataBoxEntity(CGXGridCore* grid, pm::gridcells::CellKind)
    : XVCGXBaseComboBox(grid, kCtlDataBoxEntity) {}
XVBaseNameListIter* XVCGXDataBoxEntity::GetChoiceIterator() {
  if (!m_pChoiceIter) m_pChoiceIter = std::make_unique<XVEntityListIter>(gp_cm);
  return m_pChoiceIter.get();
}

XVCGXEntityCombo::XVCGXEntityCombo(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVCGXStandardComboBox(grid, id) {}
XVBaseNameListIter* XVCGXEntityCombo::GetChoiceIterator() {
  if (!m_pChoiceIter) m_pChoiceIter = std::make_unique<XVEntityListIter>(gp_cm);
  return m_pChoiceIter.get();
}

XVCGXImportanceCombo::XVCGXImportanceCombo(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVCGXStandardComboBox(grid, id) {}
XVBaseNameListIter* XVCGXImportanceCombo::GetChoiceIterator() {
  // Takes no model, unlike the entity and arrow lists, so it does not depend on gp_cm.
  if (!m_pChoiceIter) m_pChoiceIter = std::make_unique<XVImportanceIterator>();
  return m_pChoiceIter.get();
}

XVCGXJunctionCombo::XVCGXJunctionCombo(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVCGXStandardComboBox(grid, id) {}
XVBaseNameListIter* XVCGXJunctionCombo::GetChoiceIterator() {
  // Also made without a model, and kept for the life of the cell once created.
  if (!m_pChoiceIter) m_pChoiceIter = std::make_unique<XVBaseJunctionTypeList>();
  return m_pChoiceIter.get();
}
