/*
 * Runs a vertical stack of colour wells in which three roles can each point at a cell. A click or
 * key reaches CXVPaletteCtrl::OnSelectCell, which marks the cell and passes it to the container;
 * the container records it for the current role, tells the owner and repaints the whole stack so
 * that the labels follow. While drawing, a sub-palette reads the labels and their font from the
 * container. The container shares m_nCurrent, the sub-palette in use, and m_nNextY, the top of the
 * next one, among its methods. Create comes before adding sub-palettes, as it supplies their
 * parent window and resets m_nNextY.
 */
#include "modelstudio/gridcells/xv_palette_ctrl.h"

#include <QWidget>
#include <algorithm>

#include "modelstudio/gridcells/paint_helpers.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {
constexpr DWORD kChildTabStop = 0x40000000 | 0x10000000 | 0x00010000;  // child, visible, tab stop
constexpr UINT kFirstSubPaletteId = 51516;
}  // namespace

// --- CXVPaletteCtrl ---

CXVPaletteCtrl::CXVPaletteCtrl(CXVPaletteContainer* container, int index)
    : m_nIndex(index), m_pContainer(container) {}

void CXVPaletteCtrl::SetRowsCols(int rows, int columns) {
  m_nRowsWanted = rows;
  m_nColumnsWanted = columns;
  SetRowsAndColumns(m_nRowsWanted, m_nColumnsWanted);
}

// SetRowsCols ends here too, so the selection goes back to cell 0 whichever way the counts are
// set. A caller that needs another cell must select it afterwards, as Relayout does through
// SelectRole.
void CXVPaletteCtrl::SetRowsAndColumns(int rows, int columns) {
  SECColorWell::SetRowsAndColumns(rows, columns);
  SetSelectedCell(0);
}

RECT CXVPaletteCtrl::ComputeRect(int x, int y) const {
  return pm::gridcells::PaletteControlRect(x, y, GetCellWidth(), GetCellHeight(), GetColumns(),
                                           GetRows(), GetHorzMargin(), GetVertMargin());
}

// With the default of -1 the selected cell stays and only the frame appears, so moving the focus
// between sub-palettes does not move a selection.
void CXVPaletteCtrl::Activate(int cell) {
  m_bActive = TRUE;
  if (cell >= 0) SetSelectedCell(cell);
  Invalidate();
}

void CXVPaletteCtrl::Deactivate() {
  m_bActive = FALSE;
  Invalidate();
}

// The dialog works on a copy in the request, so cancelling leaves the colours alone. The
// container's modified state is not set here; the caller learns of a change from the return value.
BOOL CXVPaletteCtrl::EditColors() {
  pm::platform::ui::ColorRequest request;
  request.owner = m_hWnd;
  request.flags = CC_FULLOPEN;
  GetColors(request.custom);
  if (!pm::platform::ui::ChooseColorDialog(request)) return FALSE;
  // The custom colours are the palette; the colour of the main area is not used.
  SetColors(request.custom);
  return TRUE;
}

void CXVPaletteCtrl::DrawCell(HDC dc, int index, const RECT& cell) {
  SECColorWell::DrawCell(dc, index, cell);
  const std::string label = pm::gridcells::PaletteCellLabel(m_pContainer->Roles(), m_nIndex, index);
  if (label.empty()) return;
  LOGFONT lf{};
  if (HFONT font = m_pContainer->GetLabelFont()) GetObject(font, sizeof lf, &lf);
  // A quarter of the cell height serves as the point size, and adding 36 rounds the division by
  // 72. A cell 40 high at 96 dpi gives 10 points and (960 + 36) / 72 = 13; the minus sign asks for
  // character height, not line height.
  const int points = GetCellHeight() / 4;
  lf.lfHeight = -static_cast<LONG>((points * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72);
  lf.lfWidth = 0;
  HFONT labelFont = CreateFontIndirect(&lf);
  HGDIOBJ before = SelectObject(dc, labelFont);
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF text = SetTextColor(dc, pm::gridcells::PaletteLabelColor(GetColor(index)));
  RECT r = cell;
  DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, text);
  SetBkMode(dc, mode);
  // The label font has to leave the device context before it can be deleted.
  SelectObject(dc, before);
  DeleteObject(labelFont);
}

void CXVPaletteCtrl::DrawActiveState(HDC dc, const RECT& client) {
  if (!m_bActive) return;
  HBRUSH brush = CreateSolidBrush(RGB(6, 0, 0));
  FrameRect(dc, &client, brush);
  DeleteObject(brush);
}

// The cell is selected and framed first; the container then takes the frame from the sub-palette
// used before and records the colour.
void CXVPaletteCtrl::OnSelectCell(int index) {
  Activate(index);
  m_pContainer->OnCellSelected(m_nIndex, index);
  SECColorWell::OnSelectCell(index);
}

// Focus alone makes this the current sub-palette; no role gets a colour and nothing counts as
// modified.
LRESULT CXVPaletteCtrl::OnSetFocusMessage(WPARAM, LPARAM) {
  Activate();
  m_pContainer->OnSubPaletteFocus(m_nIndex);
  return 0;
}

LRESULT CXVPaletteCtrl::OnKillFocusMessage(WPARAM, LPARAM) {
  Deactivate();
  return 0;
}

const pm::platform::ui::MessageMap* CXVPaletteCtrl::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{SECColorWell::GetMessageMap(),
                              {OnMessageEntry(WM_SETFOCUS, &CXVPaletteCtrl::OnSetFocusMessage),
                               OnMessageEntry(WM_KILLFOCUS, &CXVPaletteCtrl::OnKillFocusMessage)}};
  return &map;
}

// --- CXVPaletteContainer ---

CXVPaletteContainer::CXVPaletteContainer(CWnd* owner) : m_pOwner(owner) {}

CXVPaletteContainer::~CXVPaletteContainer() {
  // The sub-palettes' widgets go with the container's; the objects after.
  DestroyWindow();
  m_controls.clear();
  if (m_hFont != nullptr) DeleteObject(m_hFont);
}

BOOL CXVPaletteContainer::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  QWidget* parentWidget = parent != nullptr ? parent->GetWidget() : nullptr;
  // A second Create on a live window is refused, as is a parent without a widget.
  if (parentWidget == nullptr || m_hWnd != nullptr) return FALSE;
  auto* widget = new QWidget(parentWidget);
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  // Tab goes straight to the sub-palettes.
  widget->setFocusPolicy(Qt::NoFocus);
  if (!Attach(widget)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  m_nLeftMargin = m_nTopMargin = 0;
  m_nNextY = m_nTopMargin;
  {
    // A temporary colour well is created just to read its vertical margin, which ComputeCellSize
    // needs. If it cannot be created, the margin keeps its value, 0 at first.
    SECColorWell probe;
    if (probe.Create(0x00010000, RECT{0, 0, 10, 10}, this, 0)) {
      m_nVertMargin = probe.GetVertMargin();
      probe.DestroyWindow();
    }
  }
  if ((style & 0x10000000) != 0) widget->show();
  return TRUE;
}

void CXVPaletteContainer::SetCombined(BOOL combined) {
  m_bCombined = combined;
  m_roles.SetCombined(combined);
}

// The layout is worked out with the count before the addition; the new sub-palette then uses those
// rows, columns and cell size, and starts at the m_nNextY that Relayout leaves.
BOOL CXVPaletteContainer::AddSubPaletteWithLayout(const COLORREF* colors) {
  Relayout();
  return AddSubPalette(colors);
}

BOOL CXVPaletteContainer::AddSubPalette(const COLORREF* colors) {
  if (GetSubPaletteCount() >= pm::gridcells::kMaxSubPalettes) {
    AfxMessageBox(pm::uiresources::NumberOf(kStrOnly15SubPalettes), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  const int index = GetSubPaletteCount();
  auto control = std::make_unique<CXVPaletteCtrl>(this, index);
  // The window starts one pixel wide and high because ComputeRect needs the rows, columns and cell
  // size that are set below.
  if (!control->Create(kChildTabStop,
                       RECT{m_nLeftMargin, m_nNextY, m_nLeftMargin + 1, m_nNextY + 1}, this,
                       kFirstSubPaletteId + index)) {
    return FALSE;
  }
  control->SetFaceColor(pm::uicontrols::KWSysColor(COLOR_BTNFACE));
  control->SetRowsCols(m_layout.rows, m_layout.columns);
  control->SetCellSize(m_nCellWidth, m_nCellHeight);
  const RECT r = control->ComputeRect(m_nLeftMargin, m_nNextY);
  control->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // The new control is not in the list yet, so back() is the sub-palette before it. A first one
  // without given colours keeps those the well starts with.
  if (colors != nullptr) {
    control->SetColors(colors);
  } else if (index > 0) {
    COLORREF previous[SECColorWell::kCells];
    m_controls.back()->GetColors(previous);
    control->SetColors(previous);
  }
  m_controls.push_back(std::move(control));
  Invalidate();
  // Advanced only on success, so a failed creation leaves no gap. With a top margin of 0, three
  // sub-palettes 40 high start at 0, 40 and 80.
  m_nNextY += r.bottom - r.top;
  return TRUE;
}

void CXVPaletteContainer::Relayout() {
  pm::gridcells::PaletteLayout layout;
  if (!pm::gridcells::PaletteLayoutFor(GetSubPaletteCount(), layout)) return;
  m_layout = layout;
  m_nNextY = m_nTopMargin;
  // Uses the rows and size mode of m_layout, so the new layout must be in place first.
  ComputeCellSize();
  for (auto& control : m_controls) {
    control->SetRowsCols(m_layout.rows, m_layout.columns);
    control->SetCellSize(m_nCellWidth, m_nCellHeight);
    const RECT r = control->ComputeRect(m_nLeftMargin, m_nNextY);
    control->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    m_nNextY += r.bottom - r.top;
    control->Invalidate();
  }
  // SetRowsCols put each selection back to cell 0, so the role is selected again to bring its own
  // cell back. The two -1 leave its colour as it is.
  SelectRole(m_roles.GetCurrent(), -1, -1);
  Invalidate();
}

// The height decides and the width follows, so cells are square. The minimum of 1 keeps a very low
// window from giving cells without size.
void CXVPaletteContainer::ComputeCellSize() {
  RECT client{};
  GetClientRect(&client);
  m_nCellHeight =
      std::max(1, pm::gridcells::PaletteCellSize(client.bottom - client.top, m_layout.sizeMode,
                                                 m_nVertMargin, m_layout.rows));
  m_nCellWidth = m_nCellHeight;
}

// An index of -1, which m_nCurrent holds before a choice, gives null, so callers test the result
// instead of the index.
CXVPaletteCtrl* CXVPaletteContainer::GetSubPalette(int index) const {
  return index >= 0 && index < GetSubPaletteCount() ? m_controls[static_cast<size_t>(index)].get()
                                                    : nullptr;
}

// SetCurrent comes first because SetColor and GetColor work on the current role. If the role has
// no colour, or its sub-palette does not exist, nothing is activated and m_nCurrent stays. The
// owner is not told.
void CXVPaletteContainer::SelectRole(int role, int palette, int color) {
  m_roles.SetCurrent(role);
  if (CXVPaletteCtrl* current = GetSubPalette(m_nCurrent)) current->Deactivate();
  if (palette >= 0 && color >= 0) m_roles.SetColor(palette, color);
  int p = -1, c = -1;
  if (m_roles.GetColor(p, c) && GetSubPalette(p) != nullptr) {
    m_nCurrent = p;
    GetSubPalette(p)->Activate(c);
  }
  RepaintAll();
}

void CXVPaletteContainer::SetRoleLetter(int role, char letter) {
  m_roles.SetLetter(role, letter);
  RepaintAll();
}

BOOL CXVPaletteContainer::GetRoleColor(int role, int& palette, int& color) {
  return m_roles.GetColorFor(role, palette, color);
}

BOOL CXVPaletteContainer::GetPaletteColors(COLORREF* out, int palette, int count) const {
  const CXVPaletteCtrl* control = GetSubPalette(palette);
  if (control == nullptr || out == nullptr) return TRUE;
  COLORREF colors[SECColorWell::kCells];
  control->GetColors(colors);
  // The count is cut to the range 0 to 16: asking for 20 copies 16, asking for -3 copies none.
  std::copy(colors, colors + std::clamp(count, 0, SECColorWell::kCells), out);
  return TRUE;
}

BOOL CXVPaletteContainer::EditCurrentPalette() {
  CXVPaletteCtrl* control = GetSubPalette(m_nCurrent);
  if (control == nullptr) return FALSE;
  const BOOL changed = control->EditColors();
  // The focus returns to the sub-palette after a cancelled dialog too.
  control->SetFocus();
  return changed;
}

void CXVPaletteContainer::ClearRoles() {
  // Each role is cleared itself: through the current-role operations the
  // combined role C would clear A and B and keep its own colour.
  for (int role = 0; role < 3; ++role) {
    int p = -1, c = -1;
    if (!m_roles.PeekColor(role, p, c)) continue;
    if (role == 0) m_roles.CColorAMode::Clear();
    if (role == 1) m_roles.CColorBMode::Clear();
    if (role == 2) m_roles.CColorCMode::Clear();
    if (CXVPaletteCtrl* control = GetSubPalette(p)) control->Invalidate();
  }
  SetModified();
}

void CXVPaletteContainer::SetFont(HFONT font, BOOL redraw) {
  LOGFONT lf{};
  if (font == nullptr || GetObject(font, sizeof lf, &lf) == 0) return;
  // The copy is made before the old font goes, so a failure here keeps the old one, and the
  // caller's font remains the caller's.
  HFONT copy = CreateFontIndirect(&lf);
  if (copy == nullptr) return;
  if (m_hFont != nullptr) DeleteObject(m_hFont);
  m_hFont = copy;
  CWnd::SetFont(m_hFont, redraw);
}

void CXVPaletteContainer::ClearModified() {
  m_bModified = FALSE;
  if (m_pOwner != nullptr) m_pOwner->SendMessage(WM_XV_PALETTE_MODIFIED, 0, 0);
}

void CXVPaletteContainer::SetModified() {
  // Set before the message, so an owner that asks IsModified while handling it gets the new state.
  // The message goes out again on later choices, even if the flag is already set.
  m_bModified = TRUE;
  if (m_pOwner != nullptr) m_pOwner->SendMessage(WM_XV_PALETTE_MODIFIED, 1, 0);
}

void CXVPaletteContainer::RepaintAll() {
  for (auto& control : m_controls) control->Invalidate();
}

void CXVPaletteContainer::OnCellSelected(int palette, int cell) {
  if (palette != m_nCurrent) {
    if (CXVPaletteCtrl* current = GetSubPalette(m_nCurrent)) current->Deactivate();
  }
  m_nCurrent = palette;
  m_roles.SetColor(palette, cell);
  SetModified();
  // The old labels go wherever they were (with the combined role, two roles move).
  RepaintAll();
}

void CXVPaletteContainer::OnSubPaletteFocus(int palette) {
  if (palette == m_nCurrent) return;
  if (CXVPaletteCtrl* current = GetSubPalette(m_nCurrent)) current->Deactivate();
  m_nCurrent = palette;
}

void CXVPaletteContainer::OnPaint() {
  CPaintDC paint(this);
  RECT client{};
  GetClientRect(&client);
  pm::gridcells::FillSolid(paint, client, pm::uicontrols::KWSysColor(COLOR_BTNFACE));
}

LRESULT CXVPaletteContainer::OnSetFocusMessage(WPARAM, LPARAM) {
  // Before a choice m_nCurrent is -1 and the first sub-palette takes the focus; in an empty
  // container nothing happens.
  CXVPaletteCtrl* control = GetSubPalette(m_nCurrent >= 0 ? m_nCurrent : 0);
  if (control != nullptr) control->SetFocus();
  return 0;
}

const pm::platform::ui::MessageMap* CXVPaletteContainer::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CWnd::GetMessageMap(),
      {OnMessageEntry(WM_SETFOCUS, &CXVPaletteContainer::OnSetFocusMessage)}};
  return &map;
}
