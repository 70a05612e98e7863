/*
 * Keeps properties in m_set and shows them as rows of an owner-drawn list, one row for each line
 * of a wrapped value. Initialize has to run before AddProperty, since it measures the line height
 * and sets the column widths that wrapping depends on. Each row carries the number of its line in
 * m_set, and DrawItem and HitTest go from there to the property. A press on an editable value
 * opens the dialog, and the accepted text goes to the call-back alone; m_set is not changed here.
 */
#include "reports/reportnav/controls/prop_value_box.h"

#include <QListWidget>

#include <vector>

#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_frame.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "reports/reportnav/resultedit/edit_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::controls {

namespace {
constexpr UINT kStrProperty = 6278;
constexpr UINT kStrValue = 6279;
constexpr UINT kStrSettingKey = 6315;

// WrapValue measures through this too, so lines break by the same font DrawItem paints with;
// another font would put the breaks in the wrong places.
int Measure(const std::string& text, int offset, int count) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, StandardFont());
  const int w = TextWidth(dc, text.c_str() + offset, count);
  SelectObject(dc, old);
  DeleteDC(dc);
  return w;
}
}  // namespace

CPropValueBox::~CPropValueBox() = default;

std::string CPropValueBox::SettingKey() const {
  std::string key = LoadBrowserString(kStrSettingKey);
  // The first %1 of the template gives way to the box's name, so boxes of different names can keep
  // different widths.
  const size_t at = key.find("%1");
  if (at != std::string::npos) key.replace(at, 2, m_name);
  return key;
}

int CPropValueBox::NameColumnWidth() const { return m_pBar ? m_pBar->Layout().ColumnWidth(0) : 0; }

BOOL CPropValueBox::Initialize(const char* name, const char* title, CWnd* frame, EditFn edit,
                               void* context) {
  m_name = name ? name : "";
  m_bTitleRow = title != nullptr;
  m_title = title ? title : "";
  m_pFrame = frame;
  m_edit = edit;
  m_context = context;
  HDC dc = CreateCompatibleDC(nullptr);
  m_leftMargin = TextGap(dc);
  HGDIOBJ old = SelectObject(dc, StandardFont());
  m_lineHeight = TextHeight(dc);
  const int spaces = TextWidth(dc, "    ");
  SelectObject(dc, old);
  DeleteDC(dc);
  m_pBar = std::make_unique<CHeadingBar>(m_bTitleRow, TRUE, &CPropValueBox::OnColumnResized, this);
  m_pBar->Create("", WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 0, 0}, GetParent(), 0xFFFF);
  m_pBar->SetLayoutParent(GetParent());
  m_pBar->AttachList(this, &CPropValueBox::GetRowsRect);
  m_pBar->SetScrollOffset(0);
  if (m_bTitleRow) m_pBar->SetTitle(m_title.c_str());
  m_pBar->SetColumn(0, LoadBrowserString(kStrProperty).c_str());
  m_pBar->SetColumn(1, LoadBrowserString(kStrValue).c_str());
  int stored = 0;
  // An empty or unreadable stored list falls back to the heading's width.
  const bool haveStored =
      !m_name.empty() &&
      ParseStoredWidth(BrowserApp().GetProfileString(SettingKey().c_str()).c_str(), &stored);
  RECT w{}, c{};
  GetWindowRect(&w);
  GetClientRect(&c);
  // Half the difference of window and client width is the border of one side: 200 against 196
  // gives 2. It only counts when no stored width is found.
  const int border = ((w.right - w.left) - (c.right - c.left)) / 2;
  const int headingWidth = m_pBar->Layout().ColumnWidth(0);
  m_pBar->SetColumnWidth(0, haveStored ? stored : headingWidth + border + spaces, FALSE);
  m_pBar->SetColumnWidth(1, -1, FALSE);
  Layout();
  Clear();
  return TRUE;
}

void CPropValueBox::Layout() {
  if (!m_pBar) return;
  RECT area{};
  CWnd* frame = m_pFrame ? m_pFrame : this;
  frame->GetWindowRect(&area);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&area);
  const int h = m_pBar->CalcHeight(FALSE);
  int listHeight = (area.bottom - area.top) - h;
  // Without a frame the list is cut to whole rows: 100 pixels at 16 a line lose 100 % 16 = 4 and
  // become 96. With a frame it fills the area.
  if (!m_pFrame && m_lineHeight > 0) listHeight -= listHeight % m_lineHeight;
  m_pBar->MoveWindow(area.left, area.top, area.right - area.left, h);
  MoveWindow(area.left, area.top + h, area.right - area.left, listHeight);
}

int CPropValueBox::AvailableWidth() {
  RECT c{};
  GetClientRect(&c);
  HDC dc = CreateCompatibleDC(nullptr);
  const int gap = TextGap(dc);
  DeleteDC(dc);
  // This is the room a value has before it wraps. A client width of 300, a name column of 100 and
  // a gap of 3 leave 300 - 100 - 9 = 191.
  return (c.right - c.left) - NameColumnWidth() - 3 * gap;
}

void CPropValueBox::AddProperty(WORD id, const char* name, const char* value, BOOL wrap,
                                BOOL editable, COLORREF colour) {
  CPropValue p;
  p.id = id;
  p.name = name ? name : "";
  p.value = value ? value : "";
  p.editable = editable != 0;
  p.wrap = wrap != 0;
  p.textColour = colour;
  CPropValue* stored = m_set.Add(std::move(p));
  // Taken before any row is added, the count is the index of this property's first row.
  stored->firstLine = GetCount();
  std::vector<WrappedLine> lines;
  const int available = AvailableWidth();
  if (stored->wrap && Measure(stored->value, 0, static_cast<int>(stored->value.size())) > available)
    lines = WrapValue(stored->value, available, &Measure);
  // A value that is empty, fits or does not wrap still needs a row; the length -1 stands for
  // everything up to the end of the value.
  if (lines.empty()) lines.push_back({0, -1});
  for (const WrappedLine& l : lines) {
    m_set.AddLine({id, l.offset, l.length});
    const int index = AddString("");
    // The size after AddLine is the new line's number counted from 1, which leaves 0 for a row
    // without data. Readers subtract 1 to index Lines().
    SetItemData(index, static_cast<DWORD_PTR>(m_set.Lines().size()));
  }
  stored->lineCount = static_cast<int>(lines.size());
}

void CPropValueBox::SetTitle(const char* text) {
  m_title = text ? text : "";
  if (m_pBar) m_pBar->SetTitle(m_title.c_str());
}

void CPropValueBox::Clear() {
  m_set.Clear();
  ResetContent();
  if (m_pBar && m_bTitleRow) m_pBar->SetTitle(m_title.c_str());
  m_pHot = nullptr;
}

BOOL CPropValueBox::GetRowsRect(CWnd* list, RECT* rect) {
  auto* box = static_cast<CPropValueBox*>(list);
  box->GetClientRect(rect);
  // Only rows from the top one on count: 10 rows scrolled by 4 at 16 pixels end 96 below the top,
  // whatever the client height.
  rect->bottom = rect->top + (box->GetCount() - box->GetTopIndex()) * box->m_lineHeight;
  return TRUE;
}

void CPropValueBox::OnColumnResized(int column, int width, void* context) {
  if (!context) return;
  auto* box = static_cast<CPropValueBox*>(context);
  box->m_pBar->SetColumnWidth(column, width, TRUE);
  // The null rectangle also clears the tip records, whose widths were taken with the old column;
  // the repaint records them afresh.
  box->InvalidateItems(nullptr, TRUE);
}

BOOL CPropValueBox::HitTest(int x, int y, CPropValue** property, BOOL* inValue) {
  if (m_lineHeight == 0) return FALSE;
  *inValue = x > NameColumnWidth();
  // With 16-pixel lines and row 3 at the top, y = 40 gives 40 / 16 + 3 = row 5.
  const int line = y / m_lineHeight + GetTopIndex();
  if (line < 0 || line >= GetCount()) return FALSE;
  const DWORD_PTR data = GetItemData(line);
  if (data == 0 || data == static_cast<DWORD_PTR>(-1)) return FALSE;
  const auto& lines = m_set.Lines();
  if (data > lines.size()) return FALSE;
  *property = m_set.Find(lines[data - 1].id);
  return *property != nullptr;
}

void CPropValueBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = static_cast<UINT>(m_lineHeight);
}

void CPropValueBox::DrawItem(DRAWITEMSTRUCT* d) {
  const DWORD_PTR data = d->itemData;
  const auto& lines = m_set.Lines();
  if (d->rcItem.right <= d->rcItem.left || data == 0 || data > lines.size()) return;
  const PropValueLine& line = lines[data - 1];
  CPropValue* p = m_set.Find(line.id);
  if (!p) return;
  HDC dc = d->hDC;
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, StandardFont());
  if (d->hwndItem == m_hWnd) SetTipOverhang(0);
  HBRUSH window = CreateSolidBrush(SysColor(COLOR_WINDOW));
  FillRect(dc, &d->rcItem, window);
  DeleteObject(window);
  HPEN pen = CreatePen(PS_SOLID, 1, SysColor(COLOR_BTNFACE));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const int gap = TextGap(dc);
  SelectObject(dc, StandardFont());
  // Offset 0 marks a property's first row, so the separating line and the name appear once per
  // property and not beside its wrapped lines. The top visible row goes without the separating
  // line.
  if (line.offset == 0 && static_cast<int>(d->itemID) != GetTopIndex()) {
    MoveToEx(dc, d->rcItem.left, d->rcItem.top, nullptr);
    LineTo(dc, d->rcItem.right, d->rcItem.top);
  }
  const int x1 = d->rcItem.left + NameColumnWidth();
  SetTextColor(dc, SysColor(COLOR_WINDOWTEXT));
  if (line.offset == 0) {
    RECT clip{d->rcItem.left, d->rcItem.top, x1, d->rcItem.bottom};
    ExtTextOut(dc, d->rcItem.left + m_leftMargin, d->rcItem.top, ETO_CLIPPED, &clip,
               p->name.c_str(), static_cast<UINT>(p->name.size()), nullptr);
  }
  MoveToEx(dc, x1, d->rcItem.top, nullptr);
  LineTo(dc, x1, d->rcItem.bottom);
  const size_t count = line.length < 0 ? p->value.size() - static_cast<size_t>(line.offset)
                                       : static_cast<size_t>(line.length);
  const std::string part = p->value.substr(static_cast<size_t>(line.offset), count);
  // Zero means no colour of its own, so RGB(0, 0, 0) gives the window text colour and not a forced
  // black.
  if (p->textColour) SetTextColor(dc, p->textColour);
  RECT clip{x1 + 1, d->rcItem.top, d->rcItem.right, d->rcItem.bottom};
  ExtTextOut(dc, x1 + 1 + gap, d->rcItem.top, ETO_CLIPPED, &clip, part.c_str(),
             static_cast<UINT>(part.size()), nullptr);
  const int right = x1 + 1 + TextWidth(dc, part.c_str()) + 2 * gap;
  // Only drawing in the list records the width; the tip draws through here as well, but at its own
  // offset. With the row at 0, the column at 100, a text of 150 and a gap of 3, the recorded width
  // is 100 + 1 + 150 + 6 = 257.
  if (d->hwndItem == m_hWnd)
    SetItemTipInfo(static_cast<int>(d->itemID), static_cast<WORD>(m_leftMargin),
                   static_cast<WORD>(right - d->rcItem.left), static_cast<WORD>(m_lineHeight));
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, oldFont);
}

void CPropValueBox::OnMouseMoveBox(UINT, POINT point) {
  CPropValue* p = nullptr;
  BOOL inValue = FALSE;
  const bool over = HitTest(point.x, point.y, &p, &inValue) && inValue;
  if (!m_pHot) {
    // Only with an edit call-back does a value show the edit cursor.
    if (m_edit && over && p->editable && !IsTipShowing()) m_pHot = p;
  } else if (!over || p != m_pHot) {
    m_pHot = nullptr;
  }
  if (QWidget* w = GetWidget()) w->setCursor(m_pHot ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void CPropValueBox::OnLButtonDown(UINT flags, POINT point) {
  CListBoxWithTips::OnLButtonDown(flags, point);
  // The hot value is worked out again at the press point, so the press does not depend on an
  // earlier move.
  OnMouseMoveBox(flags, point);
  CPropValue* hot = m_pHot;
  if (!hot) return;
  // Cleared before the dialog runs, so the value is not still hot when it closes.
  m_pHot = nullptr;
  resultedit::CModalEditDlg dlg(GetParent());
  dlg.SetCaption(hot->name.c_str());
  dlg.SetText(hot->value.c_str());
  if (dlg.DoModal() == IDOK) {
    std::string text;
    dlg.GetText(text);
    if (m_edit) m_edit(hot->id, text.c_str(), m_context);
  }
}

void CPropValueBox::OnDestroy() {
  if (!m_name.empty() && m_pBar) {
    // The width has to be read before the bar goes: without a bar NameColumnWidth answers 0, and
    // that would be stored.
    std::string text;
    KWIntArrayToString({static_cast<DWORD>(NameColumnWidth())}, text);
    BrowserApp().WriteProfileString(SettingKey().c_str(), text.c_str());
  }
  Clear();
  m_pBar.reset();
  CListBoxWithTips::OnDestroy();
}

}  // namespace pm::reportnav::controls
