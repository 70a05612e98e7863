/*
 * Draws the lines of list and combo boxes as a small picture with a text label beside it.
 * ProcessDrawItem is the centre: it settles the picture rectangle at the first line drawn, works
 * out the label rectangle and the flags, then calls the virtual DrawPicture and DrawLabel, which
 * the check and bitmap lists replace as needed. Combo boxes reach it through an item delegate that
 * paints into a back buffer. A change of selection is noticed during drawing or erasing, by
 * comparing the current line with m_nLastLine, and a picture list reacts to it later through a
 * posted message.
 */
#include "uikits/uicontrols/kw_picturelist.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/gdi/bmp_codec.h"
#include "platform/qt/qt_gdi.h"
#include "uikits/uicontrols/kw_baseapp.h"
#include "uikits/uicontrols/kw_syscolors.h"

using pm::uicontrols::KWSysColor;

namespace {

// The first line's height stands for all lines. An empty list gives 0, and ProcessDrawItem then
// falls back on the height of the item being drawn.
int ListItemHeight(const CWnd* wnd) {
  auto* l = qobject_cast<QListWidget*>(wnd->GetWidget());
  if (l == nullptr || l->count() == 0) return 0;
  return l->visualItemRect(l->item(0)).height();
}

int ComboItemHeight(const CWnd* wnd) {
  auto* c = qobject_cast<QComboBox*>(wnd->GetWidget());
  if (c == nullptr || c->count() == 0) return 0;
  return c->view()->visualRect(c->model()->index(0, 0)).height();
}

void OffsetRect(RECT& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

}  // namespace

// --- The engine ---

CKWPictureListBase::CKWPictureListBase(BOOL buttonFace) : m_bButtonFace(buttonFace) {
  // The handle is copied from the shared brushes and not owned here. It must match m_clrBack,
  // since the brush fills the line and m_clrBack is the background colour set for the text.
  m_pBackBrush = buttonFace ? CKWStdBrush::Brush.m_pFace : CKWStdBrush::Brush.m_pWindow;
  m_clrBack = KWSysColor(buttonFace ? COLOR_BTNFACE : COLOR_WINDOW);
}

CKWPictureListBase::~CKWPictureListBase() = default;

// Once set, the rectangle is kept for all lines and ProcessDrawItem proposes none of its own. It
// is relative to the line's top-left corner.
void CKWPictureListBase::SetPictureRect(const RECT& rect) {
  m_rectPicture = rect;
  m_bPictureRectSet = TRUE;
}

void CKWPictureListBase::SetLabelRect(const RECT& rect) {
  m_rectLabel = rect;
  m_bLabelRectSet = TRUE;
}

// List boxes answer with the width of their viewport. A combo's widget is no item view, so its
// lines use the item's own width.
int CKWPictureListBase::ClientWidth(const RECT& item) {
  CWnd* w = GetWindow();
  if (w != nullptr && w->GetSafeHwnd() != nullptr) {
    if (auto* l = qobject_cast<QAbstractItemView*>(w->GetWidget())) return l->viewport()->width();
  }
  return item.right - item.left;
}

// m_nLastLine changes after both calls, so OnDrawSelect can still read the previous line from it;
// CKWPictureList::OnDrawSelect depends on that. A negative line means none, and that side's call
// is left out.
void CKWPictureListBase::CheckSelection() {
  const int current = GetCurLine();
  if (current == m_nLastLine) return;
  if (m_nLastLine >= 0) OnDrawUnselect(m_nLastLine);
  if (current >= 0) OnDrawSelect(current);
  m_nLastLine = current;
}

BOOL CKWPictureListBase::ProcessEraseBkgnd(HDC dc) {
  CWnd* w = GetWindow();
  RECT client{};
  if (w) w->GetClientRect(&client);
  FillRect(dc, &client, m_pBackBrush);
  CheckSelection();
  return TRUE;
}

void CKWPictureListBase::ProcessMeasureItem(MEASUREITEMSTRUCT* item) {
  if (item == nullptr) return;
  const int asked = askedHeight_;
  // Without a height asked for, the one proposed by the caller stays.
  if (asked > 0) item->itemHeight = static_cast<UINT>(asked);
}

void CKWPictureListBase::ProcessClearAll() { CheckSelection(); }

void CKWPictureListBase::ProcessDrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr) return;
  const int line = static_cast<int>(item->itemID);
  if (line < 0) return;  // an empty selection field
  const RECT& ir = item->rcItem;
  const int itemHeight = ir.bottom - ir.top;
  // Paired with the RestoreDC at the end, so colours, modes and fonts set while drawing do not
  // reach the next line.
  const int saved = SaveDC(item->hDC);
  CKWExtDC dc(item->hDC);
  if (!m_bPictureRectSet) {
    // This call may set the picture rectangle itself, hence the second test. It also has to come
    // before GetPictureRect, because the check list decides here between radio buttons and boxes,
    // which differ in size.
    BeforeFirstPicture();
    if (!m_bPictureRectSet) {
      const int lineHeight = GetLineHeight(line) > 0 ? GetLineHeight(line) : itemHeight;
      // With line and item heights of 20 the proposal spans 2 to 16 across and 0 to 16 down, and
      // the label then starts at 20.
      RECT proposed{2, 0, lineHeight - 4, itemHeight - 4};
      GetPictureRect(proposed);
      SetPictureRect(proposed);
    }
  }
  // Worked out again at each drawing because the client width can change. Like the picture
  // rectangle it is relative to the line and is shifted on a copy before use.
  RECT label{m_rectPicture.right + 4, 0, ClientWidth(ir), itemHeight};
  GetLabelRect(label);
  m_rectLabel = label;

  CKWPictureListDrawFlags flags;
  flags.m_bDrawEntire = (item->itemAction & ODA_DRAWENTIRE) != 0;
  flags.m_bSelected = (item->itemState & ODS_SELECTED) != 0;
  CWnd* w = GetWindow();
  flags.m_bDisabled = w != nullptr && w->GetSafeHwnd() != nullptr && !w->IsWindowEnabled();
  flags.m_bFocus = (item->itemState & ODS_FOCUS) != 0;
  flags.m_bDrawFocus = flags.m_bDrawEntire || (item->itemAction & ODA_FOCUS) != 0;
  flags.m_bDrawSelect = flags.m_bDrawEntire || (item->itemAction & ODA_SELECT) != 0;

  // Partial redraws skip the fill, so DrawPicture and DrawLabel have to paint over what is already
  // there.
  if (flags.m_bDrawEntire) FillRect(item->hDC, &ir, m_pBackBrush);
  SetBkColor(item->hDC, m_clrBack);
  if (flags.m_bDrawEntire || flags.m_bDrawSelect) {
    RECT picture = m_rectPicture;
    OffsetRect(picture, ir.left, ir.top);
    // The flags go by reference and this runs before the label, so changes made to them steer the
    // rest of the drawing. CKWCheckList clears the selection flags this way.
    DrawPicture(dc, line, ir, picture, flags);
  }
  if (flags.m_bDrawEntire || flags.m_bDrawFocus || flags.m_bDrawSelect) {
    RECT moved = m_rectLabel;
    OffsetRect(moved, ir.left, ir.top);
    // The viewport may be wider than the item, so the label is cut at the item's right edge.
    moved.right = std::min(moved.right, ir.right);
    std::string text;
    GetLineText(line, text);
    FixText(line, text);
    DrawLabel(dc, line, ir, moved, text.c_str(), flags);
  }
  CheckSelection();
  RestoreDC(item->hDC, saved);
}

void CKWPictureListBase::DrawLabel(CKWExtDC& dc, int, const RECT&, const RECT& label,
                                   const char* text, CKWPictureListDrawFlags flags) {
  HDC h = dc.GetSafeHdc();
  if (flags.m_bDrawFocus) {
    if (flags.m_bFocus) {
      DrawFocusRect(h, &label);
    } else {
      // When only the focus changed, the line's background was not filled, so the old focus
      // rectangle has to be painted over with the background brush.
      FrameRect(h, &label, m_pBackBrush);
    }
  }
  if (!flags.m_bDrawEntire && !flags.m_bDrawSelect) return;
  // One pixel is left free on each side so that the text stays clear of the focus rectangle.
  const RECT inner{label.left + 1, label.top + 1, label.right - 1, label.bottom - 1};
  SetBkMode(h, TRANSPARENT);
  dc.ExtDrawText(text ? text : "", -1, &inner, DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX,
                 (flags.m_bSelected ? KWDT_HIGHLIGHT : 0) | (flags.m_bDisabled ? KWDT_GRAYED : 0));
}

// --- Picture list ---

int CKWPictureList::OnCreate() {
  if (auto* l = qobject_cast<QListWidget*>(GetWidget())) {
    if (GetStyle() & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
    // Tested second, so extended selection wins when both styles are set.
    if (GetStyle() & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  }
  return CListBox::OnCreate();
}

int CKWPictureList::GetLineHeight(int) { return ListItemHeight(this); }
// The line number is ignored: one height holds for all lines and takes effect through
// ProcessMeasureItem.
void CKWPictureList::SetLineHeight(int, UINT height) { askedHeight_ = static_cast<int>(height); }
void CKWPictureList::GetLineText(int line, std::string& text) {
  if (GetText(line, text) == LB_ERR) text.clear();
}

// m_nLastLine still holds the line left behind, as CheckSelection updates it afterwards.
void CKWPictureList::OnDrawSelect(int line) {
  // Asked after the drawing is done: the list may move the selection back.
  PostMessage(WM_KWPICTURE_SELECT, static_cast<WPARAM>(m_nLastLine), line);
}

void CKWPictureList::OnSelect(int previous, int line) {
  if (m_bReselecting) {
    m_bReselecting = FALSE;
    return;
  }
  if (!LineSelected(line)) {
    m_bReselecting = TRUE;
    SetCurLine(previous);
  }
}

LRESULT CKWPictureList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KWPICTURE_SELECT) {
    // The cast through INT_PTR brings back a previous line of -1, which travelled as a large
    // unsigned WPARAM.
    OnSelect(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
    return 0;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

// --- Check list ---

CKWCheckList::CKWCheckList() : CKWPictureList(TRUE) {}

CKWCheckList::~CKWCheckList() {
  for (HBITMAP b : {m_bmpOn, m_bmpOff, m_bmpOnDisabled, m_bmpOffDisabled}) {
    if (b) DeleteObject(b);
  }
}

// Runs once, at the first drawing. A list without a multiple-selection style shows radio buttons;
// the others show check boxes, which are drawn with lines and need no bitmaps.
void CKWCheckList::BeforeFirstPicture() {
  if (m_bInitialised) return;
  m_bInitialised = TRUE;
  m_bRadio = (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == 0;
  if (!m_bRadio) return;
  HBITMAP* targets[] = {&m_bmpOn, &m_bmpOff, &m_bmpOnDisabled, &m_bmpOffDisabled};
  const char* names[] = {"RADIO_BUTTON_ON", "RADIO_BUTTON_OFF", "RADIO_BUTTON_ON_DIS",
                         "RADIO_BUTTON_OFF_DIS"};
  for (int i = 0; i < 4; ++i) {
    *targets[i] = LoadBitmap(nullptr, names[i]);
    // The bitmaps after a failed one stay null, and DrawPicture leaves out a picture whose bitmap
    // is null.
    if (*targets[i] == nullptr) break;
  }
}

void CKWCheckList::GetPictureRect(RECT& rect) {
  // The proposed size is ignored: a radio button takes 12 x 12 pixels, a check box 13 x 13.
  rect = m_bRadio ? RECT{1, 1, 13, 13} : RECT{2, 2, 15, 15};
}

namespace {
// LineTo leaves out its end point, so callers that want the last pixel pass a point one beyond it,
// such as l - 1 below.
void PenLine(HDC dc, HPEN pen, int x1, int y1, int x2, int y2) {
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
}
}  // namespace

void CKWCheckList::DrawPicture(CKWExtDC& dc, int, const RECT&, const RECT& p,
                               CKWPictureListDrawFlags& flags) {
  HDC h = dc.GetSafeHdc();
  if (m_bRadio) {
    HBITMAP b = flags.m_bSelected ? (flags.m_bDisabled ? m_bmpOnDisabled : m_bmpOn)
                                  : (flags.m_bDisabled ? m_bmpOffDisabled : m_bmpOff);
    if (b) dc.ExtDrawBitmap(b, p.left, p.top, FALSE, 0);
  } else {
    const CKWStdPen& pens = CKWStdPen::Pen;
    // The rectangle's right and bottom lie outside it, so one is subtracted to get the last column
    // and row of the box.
    const int l = p.left, t = p.top, r = p.right - 1, b = p.bottom - 1;
    PenLine(h, pens.m_pShadow1, l, b, l, t);
    PenLine(h, pens.m_pShadow1, l, t, r, t);
    PenLine(h, pens.m_pHighlight1, r, t, r, b);
    PenLine(h, pens.m_pHighlight1, r, b, l - 1, b);
    // The second frame lies one pixel inside the first; dark at top left and light at bottom right
    // make the box look sunken.
    PenLine(h, pens.m_pFrame1, l + 1, b - 1, l + 1, t + 1);
    PenLine(h, pens.m_pFrame1, l + 1, t + 1, r - 1, t + 1);
    PenLine(h, pens.m_pFace1, r - 1, t + 1, r - 1, b - 1);
    PenLine(h, pens.m_pFace1, r - 1, b - 1, l, b - 1);
    // FillRect leaves out the right and bottom edges, which spares the inner frame. For a box from
    // 2 to 15 this is 4 to 13, a field of 9 x 9 pixels.
    const RECT inside{l + 2, t + 2, r - 1, b - 1};
    FillRect(h, &inside, CKWStdBrush::Brush.m_pWindow);
    if (flags.m_bSelected) {
      HPEN cross = flags.m_bDisabled ? pens.m_pShadow2 : pens.m_pFrame2;
      PenLine(h, cross, inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1);
      PenLine(h, cross, inside.left + 1, inside.bottom - 2, inside.right - 1, inside.top);
    }
  }
  // The label is never highlighted, and a pure selection change leaves it.
  flags.m_bSelected = FALSE;
  flags.m_bDrawSelect = FALSE;
}

void CKWCheckList::DrawLabel(CKWExtDC& dc, int, const RECT&, const RECT& label, const char* text,
                             CKWPictureListDrawFlags flags) {
  HDC h = dc.GetSafeHdc();
  if (flags.m_bDrawFocus) {
    if (flags.m_bFocus) {
      DrawFocusRect(h, &label);
    } else {
      // The face brush matches the list's background, since the constructor asks for the
      // button-face look.
      FrameRect(h, &label, CKWStdBrush::Brush.m_pFace);
    }
  }
  if (!flags.m_bDrawEntire && !flags.m_bDrawSelect) return;
  const RECT inner{label.left + 1, label.top + 1, label.right - 1, label.bottom - 1};
  SetBkMode(h, TRANSPARENT);
  dc.ExtDrawText(text ? text : "", -1, &inner, DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX,
                 KWDT_NOFILL | (flags.m_bDisabled ? KWDT_GRAYED : 0));
}

// --- Bitmap lists ---

CKWBitmapListBase::~CKWBitmapListBase() { FreeDefault(); }

// Deletes just the bitmaps loaded by name or number here; a handle passed in by the caller is
// dropped without being deleted.
void CKWBitmapListBase::FreeDefault() {
  if (m_bOwnDefaultBitmap && m_pDefaultBitmap) DeleteObject(m_pDefaultBitmap);
  m_pDefaultBitmap = nullptr;
  m_bOwnDefaultBitmap = FALSE;
}

// The caller keeps ownership and must keep the bitmap alive for as long as lines are drawn with
// it.
void CKWBitmapListBase::SetDefaultBitmap(HBITMAP bitmap) {
  FreeDefault();
  m_pDefaultBitmap = bitmap;
}

BOOL CKWBitmapListBase::SetDefaultBitmap(UINT id) {
  return SetDefaultBitmap(MAKEINTRESOURCE(static_cast<WORD>(id)));
}

// The former default is given up first, so after a null name or a failed load there is no default
// at all.
BOOL CKWBitmapListBase::SetDefaultBitmap(const char* name) {
  FreeDefault();
  if (name == nullptr) return FALSE;
  m_pDefaultBitmap = LoadBitmap(nullptr, name);
  m_bOwnDefaultBitmap = m_pDefaultBitmap != nullptr;
  return m_bOwnDefaultBitmap;
}

void CKWBitmapListBase::DrawPicture(CKWExtDC& dc, int line, const RECT&, const RECT& p,
                                    CKWPictureListDrawFlags&) {
  HBITMAP b = GetBitmap(line);
  // The line's own bitmap comes first, then the default; with neither, the picture area is filled
  // in the window colour.
  if (b == nullptr) b = m_pDefaultBitmap;
  if (b == nullptr) {
    FillRect(dc.GetSafeHdc(), &p, CKWStdBrush::Brush.m_pWindow);
    return;
  }
  // The wrapper borrows the handle, so the bitmap survives the end of this function. Being new for
  // each drawing, it makes its mask afresh from this bitmap's top-left pixel.
  CKWTransBmp trans(b);
  trans.DrawTrans(dc.GetSafeHdc(), p.left, p.top, 0xFFFFFFFF, m_nBitmapWidth, m_nBitmapHeight);
}

CKWBitmapList::CKWBitmapList() : CKWToolTipList(pm::uicontrols::AppNameTips(), 21) {}
CKWBitmapList::CKWBitmapList(BOOL alwaysTip)
    : CKWToolTipList(pm::uicontrols::AppNameTips(), alwaysTip, 21) {}

int CKWBitmapList::GetLineHeight(int) { return ListItemHeight(this); }
void CKWBitmapList::SetLineHeight(int, UINT height) { askedHeight_ = static_cast<int>(height); }
void CKWBitmapList::GetLineText(int line, std::string& text) {
  if (GetText(line, text) == LB_ERR) text.clear();
}

// --- Combo boxes ---

namespace pm::uicontrols {
namespace {
// Draws the drop-down lines of a combo box through the engine, each into a
// back buffer of its size.
class ComboDelegate : public QStyledItemDelegate {
 public:
  // Both pointers are borrowed and must stay valid while the view can still paint.
  ComboDelegate(CComboBox* combo, CKWPictureListBase* engine, QObject* parent)
      : QStyledItemDelegate(parent), combo_(combo), engine_(engine) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    if (r.width() <= 0 || r.height() <= 0) return;
    pm::platform::ui::BackBuffer buffer(r.width(), r.height());
    DRAWITEMSTRUCT item;
    item.CtlID = static_cast<UINT>(combo_->GetDlgCtrlID());
    item.itemID = static_cast<UINT>(index.row());
    // The buffer is new for each call and holds nothing of an earlier drawing, so the whole line
    // is asked for even when just its state changed.
    item.itemAction = ODA_DRAWENTIRE;
    if (option.state & QStyle::State_Selected) item.itemState |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) item.itemState |= ODS_FOCUS;
    item.hwndItem = combo_->m_hWnd;
    item.hDC = buffer.DC();
    // The engine draws from 0, 0 in the buffer; drawImage then moves the result to the line's
    // place in the view.
    item.rcItem = RECT{0, 0, r.width(), r.height()};
    item.itemData = combo_->GetItemData(index.row());
    engine_->ProcessDrawItem(&item);
    painter->drawImage(r.topLeft(), buffer.Image());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    MEASUREITEMSTRUCT m;
    m.itemID = static_cast<UINT>(index.row());
    m.itemHeight = static_cast<UINT>(s.height());
    // Qt's own height goes in as the proposal and stays unless SetLineHeight has asked for
    // another. The result is held between 1 and 255, so 300 becomes 255.
    engine_->ProcessMeasureItem(&m);
    s.setHeight(static_cast<int>(std::clamp<UINT>(m.itemHeight, 1, 255)));
    return s;
  }

 private:
  CComboBox* combo_;
  CKWPictureListBase* engine_;
};
}  // namespace

void OwnerDrawCombo(CComboBox* combo, CKWPictureListBase* engine) {
  if (auto* c = qobject_cast<QComboBox*>(combo->GetWidget())) {
    // The view does not take ownership of a delegate, so it is made the parent and deletes it at
    // its own end.
    c->view()->setItemDelegate(new ComboDelegate(combo, engine, c->view()));
  }
}
}  // namespace pm::uicontrols

template <class Engine>
int CKWComboLines<Engine>::OnCreate() {
  // The object is both the combo box and the engine, hence passed twice.
  pm::uicontrols::OwnerDrawCombo(this, this);
  return CComboBox::OnCreate();
}
template <class Engine>
int CKWComboLines<Engine>::GetLineHeight(int) {
  return ComboItemHeight(this);
}
template <class Engine>
void CKWComboLines<Engine>::SetLineHeight(int, UINT height) {
  this->askedHeight_ = static_cast<int>(height);
}

// The template's member bodies are in this source file, so other sources can link just the engines
// instantiated here; a further engine needs its own line.
template class CKWComboLines<CKWPictureListBase>;
template class CKWComboLines<CKWBitmapListBase>;
