// The picture button, the picture, the heading bar and the check-box list.
#include "repository/repodialogs/picture_controls.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "uikits/uicontrols/kw_extdc.h"

namespace {

// LineTo leaves out its end point, so the callers pass an end one past the last pixel wanted: from
// x0 = 1 to x1 = 9 the pixels 1 to 8 are drawn.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// Copies the whole bitmap through a temporary memory DC; a bitmap that is not loaded draws
// nothing. Raster codes that use a brush take the one selected in dc, so the caller selects it
// beforehand.
void Blit(HDC dc, const pm::uikit::Bitmap& bitmap, int x, int y, DWORD rop = SRCCOPY) {
  if (bitmap.GetSafeHandle() == nullptr) return;
  const SIZE size = bitmap.GetSize();
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap.GetSafeHandle());
  BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, rop);
  // The DC must give the bitmap back before it is deleted, or the bitmap would still be selected
  // when its owner wants to use or delete it.
  SelectObject(memory, old);
  DeleteDC(memory);
}

CQNBaseApp* App() { return QNGetBaseApp(); }

// The system colours the controls draw with.
constexpr COLORREF kShadow = RGB(128, 128, 128), kHighlightText = RGB(255, 255, 255),
                   kGrayText = RGB(128, 128, 128), kWindowText = RGB(0, 0, 0);
constexpr WPARAM kSpaceKey = 0x20;

// Loads the shared brush set on first use. The check-box list also relies on this side effect to
// get its highlight and window brushes.
HBRUSH FaceBrush() {
  if (CKWStdBrush::Brush.m_pFace == nullptr) CKWStdBrush::Brush.Load();
  return CKWStdBrush::Brush.m_pFace;
}

}  // namespace

// --- Picture button --------------------------------------------------------------------------

void CPictureButton::SetPicture(DWORD bitmapId, WORD state) {
  m_nBitmapId = bitmapId;
  m_nState = state;
  // The old picture and its size go first, so a failed load or an id of 0 leaves size 0 and no
  // handle, and DrawItem then draws just the frame.
  m_bitmap.DeleteObject();
  m_nBitmapWidth = m_nBitmapHeight = 0;
  if (bitmapId != 0 &&
      m_bitmap.LoadBitmap(bitmapId & 0xFFFF, pm::repodialogs::RepoDialogsModule())) {
    const SIZE size = m_bitmap.GetSize();
    m_nBitmapWidth = static_cast<DWORD>(size.cx);
    m_nBitmapHeight = static_cast<DWORD>(size.cy);
  }
  // The picture may be set before the window exists; then the values are only kept for the first
  // draw.
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CPictureButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr) return;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  // A select action with the selected bit clear is the release of the button. Nothing is drawn for
  // it, so the picture changes with the next draw that has another action.
  if (item->itemAction == ODA_SELECT && !pressed) return;
  HDC dc = item->hDC;
  const RECT rc = item->rcItem;
  const HBRUSH face = FaceBrush();
  FillRect(dc, &rc, face);
  // A latched button shows the pattern inside its frame to tell it from one that is merely held
  // down; while pressed it keeps the plain face.
  if (m_nState == kLatched && !pressed) {
    pm::uikit::Bitmap pattern;
    if (pattern.LoadBitmap(kLatchPattern, pm::repodialogs::RepoDialogsModule())) {
      HBRUSH brush = CreatePatternBrush(pattern.GetSafeHandle());
      const RECT inside{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
      FillRect(dc, &inside, brush);
      DeleteObject(brush);
    }
  }
  // A black frame without its corner pixels.
  HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, black);
  // With rc from 0 to 10 this line covers x = 1 to 8, so the corners at 0 and 9 stay in the face
  // colour. The other three sides are cut short in the same way.
  Line(dc, rc.left + 1, rc.top, rc.right - 1, rc.top);
  Line(dc, rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom - 1);
  Line(dc, rc.left, rc.top + 1, rc.left, rc.bottom - 1);
  Line(dc, rc.right - 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
  HPEN shadow = CreatePen(PS_SOLID, 1, kShadow);
  HPEN shadow2 = CreatePen(PS_SOLID, 2, kShadow);
  HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  // A disabled button stays raised even when pressed, a normal one is raised until pressed, and a
  // latched one is always sunken.
  const bool raised = m_nState == kDisabled || (m_nState == kNormal && !pressed);
  if (raised) {
    SelectObject(dc, shadow2);
    Line(dc, rc.left + 1, rc.bottom - 2, rc.right - 2, rc.bottom - 2);
    Line(dc, rc.right - 2, rc.bottom - 2, rc.right - 2, rc.top + 1);
    SelectObject(dc, white);
    Line(dc, rc.left + 1, rc.bottom - 3, rc.left + 1, rc.top + 1);
    Line(dc, rc.left + 1, rc.top + 1, rc.right - 2, rc.top + 1);
  } else {
    SelectObject(dc, shadow);
    Line(dc, rc.left + 1, rc.bottom - 2, rc.left + 1, rc.top + 1);
    Line(dc, rc.left + 1, rc.top + 1, rc.right - 1, rc.top + 1);
    SelectObject(dc, white);
    Line(dc, rc.right - 2, rc.top + 2, rc.right - 2, rc.bottom - 2);
    Line(dc, rc.right - 2, rc.bottom - 2, rc.left + 2, rc.bottom - 2);
  }
  // The pens can be deleted only after the DC has its old pen back, since the white one is still
  // selected here.
  SelectObject(dc, oldPen);
  DeleteObject(black);
  DeleteObject(shadow);
  DeleteObject(shadow2);
  DeleteObject(white);
  if (m_nBitmapId != 0 && m_bitmap.GetSafeHandle() != nullptr) {
    // Centres the picture, one pixel above the middle: a 16 x 16 picture in a 40 x 30 button lands
    // at x = 12, y = 6. The casts keep the subtraction signed, so a picture larger than the button
    // gets a negative start instead of a huge one.
    int x = (rc.right - rc.left - static_cast<int>(m_nBitmapWidth)) / 2;
    int y = (rc.bottom - rc.top - static_cast<int>(m_nBitmapHeight)) / 2 - 1;
    // Sunken buttons move their picture one pixel right and down with the surface, in the example
    // to 13, 7.
    if (m_nState == kLatched || (pressed && m_nState != kDisabled)) ++x, ++y;
    if (m_nState == kDisabled) {
      // The embossed look takes two passes over the same bitmap: first one pixel right and down
      // with the white brush selected, then at the place itself with the gray brush. The order
      // matters, because the second pass has to lie over the first.
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
      Blit(dc, m_bitmap, x + 1, y + 1, 0xBB0226);
      HBRUSH gray = CreateSolidBrush(kShadow);
      SelectObject(dc, gray);
      Blit(dc, m_bitmap, x, y, 0xB8074A);
      // oldBrush still holds the brush from before the first pass; putting it back frees the gray
      // brush for deletion.
      SelectObject(dc, oldBrush);
      DeleteObject(gray);
    } else {
      Blit(dc, m_bitmap, x, y);
    }
  }
}

// --- Picture ---------------------------------------------------------------------------------

void CPicture::OnPaint() {
  // Draws at the top left corner without scaling; with no bitmap loaded, Blit leaves the surface
  // alone. The base handler runs in either case, even when no DC could be had.
  if (HDC dc = GetDC()) {
    Blit(dc, m_bitmap, 0, 0);
    ReleaseDC(dc);
  }
  CWnd::OnPaint();
}

// --- Heading bar -----------------------------------------------------------------------------

void CHeadingBar::AddColumn(const std::string& heading, DWORD width, UINT bitmapId) {
  // The bitmap, background, heading and width vectors grow in step, since OnPaint uses one index
  // for them. A column without a bitmap, or whose bitmap fails to load, therefore still gets a
  // null entry. The positions are not touched here; they follow with the next ComputePositions.
  std::unique_ptr<pm::uikit::Bitmap> bitmap;
  if (bitmapId != 0) {
    bitmap = std::make_unique<pm::uikit::Bitmap>();
    if (!bitmap->LoadBitmap(bitmapId)) bitmap.reset();
  }
  m_bitmaps.push_back(std::move(bitmap));
  m_backgrounds.push_back(nullptr);
  m_headings.push_back(heading);
  m_widths.push_back(width);
}

// The positions go too, so GetColumn finds no column until they are computed again.
void CHeadingBar::SetEmpty() {
  m_bitmaps.clear();
  m_backgrounds.clear();
  m_headings.clear();
  m_widths.clear();
  m_positions.clear();
}

// Answers the heading as it was added, with any leading mark; an index out of range gives an empty
// string.
std::string CHeadingBar::GetHeading(int column) const {
  return column >= 0 && static_cast<std::size_t>(column) < m_headings.size() ? m_headings[column]
                                                                             : "";
}

// Takes off one mark at most: "#Name" shows as "Name", but "##Name" as "#Name".
std::string CHeadingBar::ShownHeading(const std::string& heading) {
  if (!heading.empty() && (heading[0] == '#' || heading[0] == '!' || heading[0] == '+'))
    return heading.substr(1);
  return heading;
}

// Fixed widths are summed first, then the rest is divided among the columns of width -1. Widths
// 50, -1, 0, -1 in 200 pixels give a share of 75 and the positions 0, 50, 125, 125, 200. The
// division rounds down, so with 201 pixels one stays free at the right. If the fixed columns alone
// are wider than the client, the share is 0 and the last position lies beyond the edge.
void CHeadingBar::ComputePositions(int clientWidth) {
  int fixed = 0, shared = 0;
  for (DWORD w : m_widths) {
    if (w == static_cast<DWORD>(-1))
      ++shared;
    else
      fixed += static_cast<int>(w);
  }
  const int share = shared > 0 ? std::max(0, clientWidth - fixed) / shared : 0;
  // Starting with a single 0 leaves one position more than there are columns, so back() is valid
  // even without columns.
  m_positions.assign(1, 0);
  for (DWORD w : m_widths) {
    const int width = w == static_cast<DWORD>(-1) ? share : static_cast<int>(w);
    m_positions.push_back(m_positions.back() + static_cast<DWORD>(width));
  }
}

// Turns a scroll bar position into a pixel offset. With 500 pixels of columns, a client width of
// 300 and position 25 in 0 to 100, the range is 200 and the offset 50.
void CHeadingBar::Scroll(int position, int minimum, int maximum) {
  if (m_widths.empty()) return;
  RECT client{};
  GetClientRect(&client);
  ComputePositions(client.right - client.left);
  int total = static_cast<int>(m_positions.back());
  if (m_pBody != nullptr) {
    RECT bodyWindow{}, bodyClient{}, ownWindow{};
    m_pBody->GetWindowRect(&bodyWindow);
    m_pBody->GetClientRect(&bodyClient);
    GetWindowRect(&ownWindow);
    // The body may lose more width to borders and scroll bar than the heading does. The difference
    // is added to the range, so that the headings can travel as far as the body's columns: 20
    // pixels more make the range above 220.
    const int bodyFrame =
        (bodyWindow.right - bodyWindow.left) - (bodyClient.right - bodyClient.left);
    const int ownFrame = (ownWindow.right - ownWindow.left) - (client.right - client.left);
    total += bodyFrame - ownFrame;
  }
  const int range = std::max(0, total - (client.right - client.left));
  // Equal limits mean there is nothing to scroll, and would otherwise divide by zero.
  m_nOffset = maximum != minimum ? (position - minimum) * range / (maximum - minimum) : 0;
  Invalidate(FALSE);
}

// Works on the positions of the last Scroll or paint. With positions 0, 50, 125 and a scroll
// offset of 30, x = 40 is 70 in the row, that is column 1 at offset 20. On FALSE, column and
// offset keep their old values.
BOOL CHeadingBar::GetColumn(int x, int& column, int& offset) {
  if (x < 0) return FALSE;
  const int at = x + m_nOffset;
  for (std::size_t i = 0; i + 1 < m_positions.size(); ++i) {
    // The right end is exclusive, so a hidden column, whose two edges are equal, is never found.
    if (at >= static_cast<int>(m_positions[i]) && at < static_cast<int>(m_positions[i + 1])) {
      column = static_cast<int>(i);
      offset = at - static_cast<int>(m_positions[i]);
      return TRUE;
    }
  }
  return FALSE;
}

void CHeadingBar::OnPaint() {
  if (m_widths.empty()) {
    CWnd::OnPaint();
    return;
  }
  HDC dc = GetDC();
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  // Computed anew at each paint, so that the shared columns follow a change of the window's width.
  ComputePositions(client.right - client.left);
  FillRect(dc, &client, FaceBrush());
  HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HPEN shadow = CreatePen(PS_SOLID, 1, kShadow);
  HGDIOBJ oldPen = SelectObject(dc, white);
  // The white left edge belongs to the first column, so it disappears once the bar is scrolled.
  if (m_nOffset == 0) Line(dc, 0, 0, 0, client.bottom);
  Line(dc, 0, 0, client.right, 0);
  for (std::size_t i = 1; i < m_positions.size(); ++i)
    Line(dc, static_cast<int>(m_positions[i]) - m_nOffset + 1, 0,
         static_cast<int>(m_positions[i]) - m_nOffset + 1, client.bottom);
  // The gray line at each column's end lies directly left of the white one drawn above; the pair
  // looks like a groove.
  SelectObject(dc, shadow);
  Line(dc, client.right - 1, 0, client.right - 1, client.bottom);
  for (std::size_t i = 1; i < m_positions.size(); ++i)
    Line(dc, static_cast<int>(m_positions[i]) - m_nOffset, 0,
         static_cast<int>(m_positions[i]) - m_nOffset, client.bottom);
  SelectObject(dc, oldPen);
  DeleteObject(white);
  DeleteObject(shadow);
  SetBkMode(dc, TRANSPARENT);
  CQNBaseApp* app = App();
  HGDIOBJ oldFont = app != nullptr && app->m_fontNormal != nullptr
                        ? SelectObject(dc, app->m_fontNormal)
                        : nullptr;
  SIZE blank{};
  GetTextExtentPoint32(dc, " ", 1, &blank);
  // With blanks 4 pixels wide the margin is 8: a column starting at 50 has a 16 pixel bitmap at 58
  // and its text at 82, or its text at 58 without a bitmap.
  const int margin = 2 * blank.cx;
  for (std::size_t i = 0; i < m_widths.size(); ++i) {
    // A hidden column has no room of its own; its text would run over the next one.
    if (m_widths[i] == 0) continue;
    int x = static_cast<int>(m_positions[i]) + margin - m_nOffset;
    if (m_bitmaps[i] != nullptr) {
      Blit(dc, *m_bitmaps[i], x, 3, 0xE40748);
      x += m_bitmaps[i]->GetSize().cx + margin;
    }
    const std::string text = ShownHeading(m_headings[i]);
    TextOut(dc, x, 2, text.c_str(), static_cast<int>(text.size()));
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  ReleaseDC(dc);
  CWnd::OnPaint();
}

// --- Check-box list --------------------------------------------------------------------------

// Takes the presses and double clicks of the list's viewport to the list's
// handlers, after the list box has moved its selection.
class CCheckBoxList::Filter : public QObject {
 public:
  explicit Filter(CCheckBoxList* list) : list_(list) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    // sendEvent below comes through this filter again; the flag lets that nested event go on to
    // the viewport instead of sending it without end.
    if (passing_) return false;
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return false;
    passing_ = true;
    // The list box has to handle the press first, because OnLButtonDown tests the point against
    // the check box of the current line.
    QCoreApplication::sendEvent(object, event);
    passing_ = false;
    const POINT pt{static_cast<LONG>(me->position().x()), static_cast<LONG>(me->position().y())};
    if (t == QEvent::MouseButtonPress)
      list_->OnLButtonDown(MK_LBUTTON, pt);
    else
      list_->OnLButtonDblClk(MK_LBUTTON, pt);
    // The viewport has already had the event, so it must not be delivered a second time.
    return true;
  }

 private:
  CCheckBoxList* list_;
  bool passing_ = false;
};

CCheckBoxList::CCheckBoxList() {
  const HINSTANCE module = pm::repodialogs::RepoDialogsModule();
  m_checked.LoadBitmap(kBmpChecked, module);
  m_unchecked.LoadBitmap(kBmpUnchecked, module);
  m_third.LoadBitmap(kBmpThirdState, module);
  const SIZE size = m_checked.GetSize();
  // The size of the checked picture serves for the three of them, in drawing as in hit testing;
  // without it the default of 13 x 13 stays.
  if (size.cx > 0) m_nBoxWidth = size.cx, m_nBoxHeight = size.cy;
}

// The list owns both tables it holds at this moment. A settings table handed out by
// RestoreSettings is no longer among them. Deleting the filter also takes it off the viewport, as
// Qt does for any filter object.
CCheckBoxList::~CCheckBoxList() {
  if (m_hStrings != 0) rtm_delete(m_hStrings);
  if (m_hSettings != 0) rtm_delete(m_hSettings);
  delete m_pFilter;
}

// Installs the mouse filter once. AddItem and MeasureItem both call it, so if there is no scroll
// area yet, a later call tries again. The filter sits on the viewport because that is where a
// scroll area gets its mouse events.
void CCheckBoxList::Hook() {
  if (m_pFilter != nullptr) return;
  auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget());
  if (area == nullptr) return;
  m_pFilter = new Filter(this);
  area->viewport()->installEventFilter(m_pFilter);
}

// Builds a table with one row of zeros per strings row, which makes every item unchecked, normal
// and not grayed. It does not store the table: the caller has to keep or delete it. Without
// strings there is nothing to match, and the answer is 0.
HRTM CCheckBoxList::CreateSettingsRtm() {
  if (m_hStrings == 0) return 0;
  const HRTM table = rtm_create("Check List Settings", 20, 3);
  for (const char* name : {"Checked", "Bold", "Grayed"}) rtm_col_add(table, 1, name);
  const DWORD rows = rtm_get_nrows(m_hStrings);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < 3; ++c) rtm_row_set(table, row, c, RtmValue::Number(0));
  }
  return table;
}

int CCheckBoxList::AddItem(const char* label, LONG data) {
  Hook();
  if (m_hStrings == 0) {
    m_hStrings = rtm_create("Check List Strings", 20, 2);
    rtm_col_add(m_hStrings, 2, "Label");
    rtm_col_add(m_hStrings, 1, "Data");
    // Made while the strings table is still empty, so it has no rows yet and the new item's row is
    // added below. A table put in by RestoreSettings is kept.
    if (m_hSettings == 0) m_hSettings = CreateSettingsRtm();
  }
  const HRTMROW row = rtm_row_add(m_hStrings);
  rtm_row_set(m_hStrings, row, 0, RtmValue::Text(label != nullptr ? label : ""));
  rtm_row_set(m_hStrings, row, 1, RtmValue::Number(data));
  if (m_hSettings != 0) {
    const HRTMROW settings = rtm_row_add(m_hSettings);
    for (int c = 0; c < 3; ++c) rtm_row_set(m_hSettings, settings, c, RtmValue::Number(0));
  }
  m_rows.push_back(row);
  const int line = AddString(label != nullptr ? label : "");
  // The item data is an index into m_rows, not a line or a row number. Each lookup goes from the
  // line to this index, then to the row key, so it does not matter at which line the item ends up.
  if (line >= 0) SetItemData(line, m_rows.size() - 1);
  return line;
}

// Empties the lines and their row keys; the rows in both tables stay, so items added later
// continue the row numbers.
void CCheckBoxList::ResetContent() {
  CListBox::ResetContent();
  m_rows.clear();
}

// Every access to an item by line starts here. A line out of range or an index without an entry
// gives 0, which the callers treat as no such item.
HRTMROW CCheckBoxList::StringsRow(int line) const {
  if (line < 0 || line >= GetCount()) return 0;
  const DWORD_PTR index = GetItemData(line);
  return index < m_rows.size() ? m_rows[index] : 0;
}

int CCheckBoxList::StringsRowNumber(int line) const {
  const HRTMROW row = StringsRow(line);
  return row != 0 ? static_cast<int>(rtm_get_nrow(row)) : -1;
}

// Settings are matched to strings by row number, not by key. That lets a table that was taken out
// fit again later; if it has fewer rows, the lines beyond its end have no settings.
HRTMROW CCheckBoxList::SettingsRow(int line) const {
  const int number = StringsRowNumber(line);
  if (m_hSettings == 0 || number < 0 || static_cast<DWORD>(number) >= rtm_get_nrows(m_hSettings))
    return 0;
  return rtm_nth_row(m_hSettings, number);
}

const char* CCheckBoxList::GetString(int line) const {
  const HRTMROW row = StringsRow(line);
  return row != 0 ? rtm_row_val(0, row).AsText() : nullptr;
}

// LB_ERR marks a missing line, while an existing item with an empty label answers 0; text is empty
// in both cases.
int CCheckBoxList::GetString(int line, std::string& text) const {
  const char* s = GetString(line);
  text = s != nullptr ? s : "";
  return s != nullptr ? static_cast<int>(text.size()) : LB_ERR;
}

void CCheckBoxList::SetString(int line, const char* text) {
  const HRTMROW row = StringsRow(line);
  if (row == 0) return;
  rtm_row_set(m_hStrings, row, 0, RtmValue::Text(text != nullptr ? text : ""));
  if (m_bRedraw) RepaintLine(line);
}

LONG CCheckBoxList::GetCheckBoxData(int line) const {
  const HRTMROW row = StringsRow(line);
  return row != 0 ? rtm_row_val(1, row).AsLong() : 0;
}

void CCheckBoxList::SetCheckBoxData(int line, LONG data) {
  if (const HRTMROW row = StringsRow(line)) rtm_row_set(m_hStrings, row, 1, RtmValue::Number(data));
}

void CCheckBoxList::UpdateSetting(int line, int setting, WORD value) {
  if (m_hSettings == 0) m_hSettings = CreateSettingsRtm();
  const HRTMROW row = SettingsRow(line);
  if (row == 0) return;
  // Settings count from 1, columns from 0. The cast to SHORT stores 0xFFFF as -1, and GetSetting
  // turns it back into 0xFFFF.
  rtm_row_set(m_hSettings, row, setting - 1, RtmValue::Number(static_cast<SHORT>(value)));
  if (m_bRedraw) RepaintLine(line);
}

void CCheckBoxList::SetChecked(int line, WORD value) { UpdateSetting(line, kChecked, value); }
void CCheckBoxList::SetBold(int line, BOOL bold) { UpdateSetting(line, kBold, bold ? 1 : 0); }
void CCheckBoxList::SetGrayed(int line, BOOL grayed) {
  UpdateSetting(line, kGrayed, grayed ? 1 : 0);
}

// Can read a table other than the current one, such as one taken out earlier. Only the value 1
// counts as checked, so a third state answers 0.
int CCheckBoxList::IsChecked(int line, HRTM settings) const {
  const HRTM table = settings != 0 ? settings : m_hSettings;
  const int number = StringsRowNumber(line);
  if (table == 0 || number < 0 || static_cast<DWORD>(number) >= rtm_get_nrows(table)) return 0;
  return rtm_row_val(0, rtm_nth_row(table, number)).AsLong() == 1 ? 1 : 0;
}

// The answer 0xFFFF stands for a missing row or table, but also for a stored -1; the two cannot be
// told apart here.
WORD CCheckBoxList::GetSetting(int line, int setting) const {
  if (line < 0 || m_hSettings == 0 || setting < 1 || setting > 3) return static_cast<WORD>(-1);
  const HRTMROW row = SettingsRow(line);
  return row != 0 ? static_cast<WORD>(rtm_row_val(setting - 1, row).AsLong())
                  : static_cast<WORD>(-1);
}

// Passing 0 just takes the table out; the lines then draw as unchecked until another table is put
// in or a setting is changed.
HRTM CCheckBoxList::RestoreSettings(HRTM settings) {
  const HRTM previous = m_hSettings;
  m_hSettings = settings;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return previous;
}

void CCheckBoxList::MoveItem(int from, int to) {
  const int count = GetCount();
  if (from == to || from < 0 || to < 0 || from >= count || to >= count) return;
  std::vector<DWORD_PTR> data(static_cast<std::size_t>(count));
  for (int line = 0; line < count; ++line) data[static_cast<std::size_t>(line)] = GetItemData(line);
  const DWORD_PTR movedIndex = data[static_cast<std::size_t>(from)];
  // The lines between shift by one towards `from`.
  if (to > from) {
    for (int line = from; line < to; ++line)
      data[static_cast<std::size_t>(line)] = data[static_cast<std::size_t>(line) + 1];
  } else {
    for (int line = from; line > to; --line)
      data[static_cast<std::size_t>(line)] = data[static_cast<std::size_t>(line) - 1];
  }
  // The moved item gets a new entry of the row-key array.
  m_rows.push_back(movedIndex < m_rows.size() ? m_rows[movedIndex] : 0);
  data[static_cast<std::size_t>(to)] = m_rows.size() - 1;
  // The base version is called on purpose: the list's own ResetContent would also clear m_rows,
  // which the loop below still reads.
  CListBox::ResetContent();
  for (int line = 0; line < count; ++line) {
    const DWORD_PTR index = data[static_cast<std::size_t>(line)];
    const HRTMROW row = index < m_rows.size() ? m_rows[index] : 0;
    const char* text = row != 0 ? rtm_row_val(0, row).AsText() : "";
    const int added = AddString(text != nullptr ? text : "");
    SetItemData(added, index);
  }
  SetCurSel(to);
  Invalidate(FALSE);
}

int CCheckBoxList::GetOriginalPos(int line) const { return StringsRowNumber(line); }

int CCheckBoxList::GetCurrentPos(int stringsRow) const {
  for (int line = 0; line < GetCount(); ++line)
    if (StringsRowNumber(line) == stringsRow) return line;
  return -1;
}

RECT CCheckBoxList::CheckBoxRect(int line) const {
  RECT r{0, 0, 0, 0};
  const int top = GetTopIndex();
  if (line < top || line >= GetCount()) return r;
  CQNBaseApp* app = App();
  const int half = app != nullptr ? app->m_nHalfCharWidth : 3;
  const int height = app != nullptr && app->m_nItemHeight > 0 ? app->m_nItemHeight : 16;
  r.left = half;
  r.top = (line - top) * height;
  r.right = r.left + m_nBoxWidth;
  r.bottom = r.top + m_nBoxHeight + 1;
  return r;
}

void CCheckBoxList::Toggle() {
  const int line = GetCurSel();
  if (line < 0) return;
  // A line without settings reads as 0xFFFF and is set to 0, which also creates a missing table.
  const WORD value = GetSetting(line, kChecked);
  if (value == 0)
    SetChecked(line, 1);
  else if (value == 1 || value == static_cast<WORD>(-1))
    SetChecked(line, 0);
  // Posted rather than sent, so the parent reacts after the toggle has finished. It is told even
  // when the value stayed as it was.
  if (CWnd* parent = GetParent()) ::PostMessage(parent->GetSafeHwnd(), kToggled, 0, 0);
}

void CCheckBoxList::OnLButtonDown(UINT, POINT point) {
  // The selection has already moved to the clicked line. A click beside the box therefore only
  // selects, and with no current line the rectangle is empty and holds no point.
  const RECT box = CheckBoxRect(GetCurSel());
  if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom)
    Toggle();
}

// The second press of a double click arrives here, so two quick clicks on a box toggle it twice.
void CCheckBoxList::OnLButtonDblClk(UINT flags, POINT point) { OnLButtonDown(flags, point); }

void CCheckBoxList::OnChar(UINT character) {
  if (character == ' ') Toggle();
}

LRESULT CCheckBoxList::OnKeyDownMessage(WPARAM key, LPARAM) {
  if (key == kSpaceKey) OnChar(' ');
  return 0;
}

LRESULT CCheckBoxList::OnCharMessage(WPARAM character, LPARAM) {
  OnChar(static_cast<UINT>(character));
  return 0;
}

const pm::platform::ui::MessageMap* CCheckBoxList::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CListBox::GetMessageMap(),
      {OnMessageEntry(WM_KEYDOWN, &CCheckBoxList::OnKeyDownMessage),
       OnMessageEntry(WM_CHAR, &CCheckBoxList::OnCharMessage)}};
  return &map;
}

// Repaints the whole list, whichever line changed.
void CCheckBoxList::RepaintLine(int) {
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CCheckBoxList::MeasureItem(MEASUREITEMSTRUCT* item) {
  Hook();
  CQNBaseApp* app = App();
  if (item != nullptr)
    item->itemHeight = app != nullptr && app->m_nItemHeight > 0 ? app->m_nItemHeight : 16;
}

void CCheckBoxList::DrawItem(DRAWITEMSTRUCT* item) {
  // The item number is -1 when an empty list draws just its focus.
  if (item == nullptr || item->hDC == nullptr || static_cast<int>(item->itemID) < 0) return;
  const int line = static_cast<int>(item->itemID);
  // Without a table GetSetting would answer 0xFFFF, which picks the third-state picture below; 0
  // shows an empty box instead.
  const WORD checked = m_hSettings != 0 ? GetSetting(line, kChecked) : 0;
  const bool bold = m_hSettings != 0 && GetSetting(line, kBold) == 1;
  const bool grayed = m_hSettings != 0 && GetSetting(line, kGrayed) == 1;
  HDC dc = item->hDC;
  const RECT rc = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  // Called only to have the brushes loaded before the next line uses them.
  FaceBrush();
  FillRect(dc, &rc, selected ? CKWStdBrush::Brush.m_pHighlight : CKWStdBrush::Brush.m_pWindow);
  CQNBaseApp* app = App();
  const int half = app != nullptr ? app->m_nHalfCharWidth : 3;
  const pm::uikit::Bitmap& box = checked == 1 ? m_checked : checked == 0 ? m_unchecked : m_third;
  Blit(dc, box, rc.left + half, rc.top + 1);
  SetBkMode(dc, TRANSPARENT);
  // Selection wins over gray: a grayed line that is selected has the highlight colour.
  SetTextColor(dc, selected ? kHighlightText : grayed ? kGrayText : kWindowText);
  HFONT font = app != nullptr ? (bold ? app->m_fontBold : app->m_fontNormal) : nullptr;
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  const char* label = GetString(line);
  const std::string text = label != nullptr ? label : "";
  TextOut(dc, rc.left + half + m_nBoxWidth + 2, rc.top, text.c_str(),
          static_cast<int>(text.size()));
  if (old != nullptr) SelectObject(dc, old);
  // Comes last, because the background fill would cover it.
  if ((item->itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &rc);
}
