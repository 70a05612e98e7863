/*
 * Extends a list control with per-row styles and drop-down editing of cells. Each styled or valued
 * row carries the address of a RowRecord as its item parameter; m_records owns the records and
 * decides which parameters may be followed. A click is resolved to a cell, and if its column has a
 * value list, a popup opens over it. When the popup loses the focus it sends LVN_ENDLABELEDIT,
 * OnEndLabelEdit stores the text, and the popup closes later through a posted message. Custom
 * drawing looks up the same records to colour a row and set its font weight.
 */
#include "uikits/uikit/uilistctrl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "platform/gdi/wingdi.h"
#include "uikits/uikit/uikit_qt.h"

namespace pm::uikit {

namespace {
// Window styles of the popup (the layer names only the ones its dialogs read).
constexpr DWORD kChild = 0x40000000, kVisible = 0x10000000, kBorder = 0x00800000,
                kVScroll = 0x00200000, kHScroll = 0x00100000;
}  // namespace

// The drop-down of one cell edit. It tells the list's parent when it loses
// the focus (LVN_ENDLABELEDIT, text null when cancelled) and then closes.
class CUIListCtrlComboPopup : public CComboBox {
 public:
  // Keeps plain pointers to the list and to the values, so both must outlive the popup.
  CUIListCtrlComboPopup(CUIListCtrl* list, int row, int column,
                        const std::vector<std::string>* values)
      : m_pList(list), m_nRow(row), m_nColumn(column), m_pValues(values) {}

  const pm::platform::ui::MessageMap* GetMessageMap() const override {
    using pm::platform::ui::OnMessageEntry;
    static const pm::platform::ui::MessageMap map{
        CComboBox::GetMessageMap(),
        {OnMessageEntry(WM_CHAR, &CUIListCtrlComboPopup::OnChar),
         OnMessageEntry(WM_KILLFOCUS, &CUIListCtrlComboPopup::OnKillFocus)}};
    return &map;
  }
  bool Cancelled() const { return m_bCancelled; }
  // Giving the focus to the list is what ends the edit: the popup's OnKillFocus then reports the
  // text.
  void CloseUp() { m_pList->SetFocus(); }
  // The widget is being destroyed: the focus it loses meanwhile ends nothing.
  void WidgetDying() { m_bEnded = true; }

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
  int OnCreate() override {
    if (QWidget* list = m_pList->GetWidget()) {
      if (QWidget* own = GetWidget()) own->setFont(list->font());
    }
    if (m_pValues) {
      for (const std::string& v : *m_pValues) AddString(v.c_str());
    }
    SetCurSel(0);
    SetFocus();
    return 0;
  }
  // The list still owns this object here, and PopupGone only moves it to another holder, so
  // returning from this call is valid.
  void PostNcDestroy() override { m_pList->PopupGone(this); }

 private:
  LRESULT OnChar(WPARAM ch, LPARAM) {
    if (ch == 0x1B) {
      // The flag is set before the focus moves, because OnKillFocus reads it to decide whether a
      // text is sent.
      m_bCancelled = true;
      m_pList->SetFocus();
    } else if (ch == 0x0D) {
      m_pList->SetFocus();
    }
    return 0;
  }
  LRESULT OnKillFocus(WPARAM, LPARAM) {
    // Opening its own list moves the toolkit's focus there; that is no end.
    if (auto* combo = qobject_cast<QComboBox*>(GetWidget());
        combo != nullptr && combo->view() != nullptr && combo->view()->isVisible())
      return 0;
    if (m_bEnded) return 0;
    // Set before the notification goes out, so a further focus loss while the receiver handles it
    // cannot report the edit twice.
    m_bEnded = true;
    // The local copy owns the characters pszText points to; they stay valid while the notification
    // is handled, and no longer.
    std::string text = GetText();
    NMLVDISPINFO info;
    info.hdr.hwndFrom = m_pList->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(static_cast<UINT>(GetDlgCtrlID()));
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_nRow;
    info.item.iSubItem = m_nColumn;
    info.item.pszText = m_bCancelled ? nullptr : text.data();
    // Carries the exact length of the text rather than a buffer capacity; OnEndLabelEdit builds
    // its string from this count.
    info.item.cchTextMax = static_cast<int>(text.size());
    const HWND parent = ::GetParent(m_pList->m_hWnd);
    if (parent != nullptr) {
      ::SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(m_pList->GetDlgCtrlID()),
                    reinterpret_cast<LPARAM>(&info));
    } else {
      // Without a parent nobody could reflect the notification, so the list is given it directly.
      LRESULT result = 0;
      m_pList->ReflectNotify(&info.hdr, &result);
    }
    // Posted, not sent: the window is still inside its own focus handler and must not be destroyed
    // before that returns.
    PostMessage(WM_CLOSE);
    return 0;
  }

  CUIListCtrl* m_pList;
  int m_nRow;
  int m_nColumn;
  const std::vector<std::string>* m_pValues;
  bool m_bCancelled = false;
  bool m_bEnded = false;
};

namespace {

// Enter and Escape go straight to the popup as characters, so that dialog
// navigation never takes them; the list's close-up gives the focus back.
class PopupCombo : public QComboBox {
 public:
  PopupCombo(CUIListCtrlComboPopup* owner, QWidget* parent) : QComboBox(parent), owner_(owner) {}
  // The popup object must still exist when its widget dies. The call marks the edit as ended, so a
  // focus loss during destruction reports nothing.
  ~PopupCombo() override { owner_->WidgetDying(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      owner_->SendMessage(WM_CHAR, 0x1B, 1);
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      owner_->SendMessage(WM_CHAR, 0x0D, 1);
      return;
    }
    QComboBox::keyPressEvent(event);
  }
  void hidePopup() override {
    // The base call comes first so that the value list is hidden by the time the focus moves.
    // OnKillFocus ignores a focus loss while that list is visible, and the edit would otherwise
    // stay open.
    QComboBox::hidePopup();
    owner_->CloseUp();
  }

 private:
  CUIListCtrlComboPopup* owner_;
};

}  // namespace

QWidget* CUIListCtrlComboPopup::MakeWidget(const std::string&, QWidget* parent) {
  auto* combo = new PopupCombo(this, parent);
  // The combo is also the context of the connection, so the lambda, which uses `this`, is
  // disconnected when the widget is destroyed.
  QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo,
                   [this](int) { Notify(CBN_SELCHANGE); });
  return combo;
}

}  // namespace pm::uikit

CUIListCtrl::CUIListCtrl() = default;

CUIListCtrl::~CUIListCtrl() {
  // Popups point back to this list and may call it while they go, so they are destroyed before its
  // other members.
  popup_.reset();
  closing_.clear();
  if (m_hCreatedFont) DeleteObject(m_hCreatedFont);
}

const pm::platform::ui::MessageMap* CUIListCtrl::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CListCtrl::GetMessageMap(),
      {OnMessageEntry(WM_LBUTTONDOWN, &CUIListCtrl::OnLButtonDownMessage),
       OnNotifyReflectEntry(NM_CUSTOMDRAW, &CUIListCtrl::OnCustomDraw),
       OnNotifyReflectEntry(LVN_ENDLABELEDIT, &CUIListCtrl::OnEndLabelEdit)}};
  return &map;
}

// --- Records ------------------------------------------------------------------

CUIListCtrl::RowRecord* CUIListCtrl::RecordOf(int row) const {
  // Rows outside the list have no record, so callers may pass -1.
  if (row < 0 || row >= GetItemCount()) return nullptr;
  const auto* param = reinterpret_cast<const RowRecord*>(CListCtrl::GetItemData(row));
  if (param == nullptr || param == reinterpret_cast<const RowRecord*>(-1)) return nullptr;
  // Only records of this list are followed; any other parameter is a value.
  const auto it = m_records.find(param);
  return it == m_records.end() ? nullptr : it->second.get();
}

CUIListCtrl::RowRecord* CUIListCtrl::MakeRecord(int row) {
  // A row has at most one record; a second call returns the existing one, so its data and style
  // are kept together.
  if (RowRecord* r = RecordOf(row)) return r;
  auto record = std::make_unique<RowRecord>();
  RowRecord* raw = record.get();
  // The row is given the address before the map takes ownership. If the list refuses, for instance
  // for a bad row, the unique_ptr frees the record and nothing is left in m_records.
  if (!CListCtrl::SetItemData(row, reinterpret_cast<DWORD_PTR>(raw))) return nullptr;
  m_records.emplace(raw, std::move(record));
  return raw;
}

int CUIListCtrl::SetItemData(int row, unsigned long value) {
  // The value goes into the record, since the item parameter itself is taken by the record's
  // address. GetItemData undoes this for callers.
  RowRecord* r = MakeRecord(row);
  if (r == nullptr) return 0;
  r->data = value;
  return 1;
}

unsigned long CUIListCtrl::GetItemData(int row) const {
  if (const RowRecord* r = RecordOf(row)) return r->data;
  return static_cast<unsigned long>(CListCtrl::GetItemData(row));
}

void CUIListCtrl::SetStyle(int row, unsigned long style) {
  if (RowRecord* r = MakeRecord(row)) {
    r->style = style;
    // The style takes effect only when OnCustomDraw next paints the row, hence the redraw.
    RedrawItems(row, row);
  }
}

unsigned long CUIListCtrl::Style(int row) const {
  const RowRecord* r = RecordOf(row);
  return r ? r->style : 0;
}

BOOL CUIListCtrl::DeleteItem(int row) {
  if (const RowRecord* r = RecordOf(row)) {
    // The parameter is cleared before the record is freed, so the row never holds the address of a
    // deleted record.
    CListCtrl::SetItemData(row, 0);
    m_records.erase(r);
  }
  return CListCtrl::DeleteItem(row);
}

BOOL CUIListCtrl::DeleteAllItems() {
  // Counting down keeps the remaining indexes valid while rows disappear, and going through
  // DeleteItem frees each row's record.
  for (int row = GetItemCount() - 1; row >= 0; --row) DeleteItem(row);
  return CListCtrl::DeleteAllItems();
}

int CUIListCtrl::Bitmap(int row) const {
  LVITEM item;
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  return GetItem(&item) ? item.iImage : -1;
}

void CUIListCtrl::SetBitmap(int row, int image) {
  LVITEM item;
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = image;
  SetItem(&item);
}

int CUIListCtrl::StateBitmap(int row) const {
  // The state image index sits in bits 12 to 15: a state of 0x2000 gives 2, and 0 means no state
  // image.
  return static_cast<int>((GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) & 0xF);
}

void CUIListCtrl::SetStateBitmap(int row, int index) {
  // Only four bits are available, so an index of 17 is stored as 1.
  SetItemState(row, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(index) & 0xF), LVIS_STATEIMAGEMASK);
}

// --- Cells --------------------------------------------------------------------

void CUIListCtrl::ConvertPointToCell(const POINT& point, int& row, int& column) const {
  // A miss leaves both at -1. A point in a row but beyond its last column gives a row with column
  // -1.
  row = column = -1;
  const int top = GetTopIndex();
  const int last = std::min(GetItemCount(), top + GetCountPerPage());
  auto* self = const_cast<CUIListCtrl*>(this);
  CHeaderCtrl* header = self->GetHeaderCtrl();
  const int columns = header ? header->GetItemCount() : 0;
  for (int r = top; r < last; ++r) {
    RECT bounds{};
    if (!GetItemRect(r, &bounds, LVIR_BOUNDS)) continue;
    if (point.x < bounds.left || point.x >= bounds.right || point.y < bounds.top ||
        point.y >= bounds.bottom)
      continue;
    row = r;
    // Starting from the row's own left edge accounts for horizontal scrolling, where that edge is
    // negative.
    LONG left = bounds.left;
    for (int c = 0; c < columns; ++c) {
      const int width = GetColumnWidth(c);
      // A point on a shared boundary belongs to the left column: with widths 100 and 50 from 0, x
      // = 100 gives column 0 and x = 101 gives column 1.
      if (left <= point.x && point.x <= left + width) {
        column = c;
        return;
      }
      left += width;
    }
  }
}

void CUIListCtrl::SetColumnDropdown(int column, const std::vector<std::string>* values) {
  // The pointer is stored, not the values, so the vector must live as long as the list may open
  // it. If a column is registered twice, OnLButtonDown uses the first entry.
  m_dropdowns.emplace_back(column, values);
}

// Asked by OnLButtonDown before a drop-down opens; this implementation allows every cell.
bool CUIListCtrl::IsEnabledForEdit(int, int) { return true; }

void CUIListCtrl::OnExtendedEndLabelEdit(int, int, const std::string&, unsigned long) {}

void CUIListCtrl::OnHScroll(UINT, UINT, CWnd*) {
  // Taking the focus also ends an open cell edit, through the popup's OnKillFocus, so the popup
  // does not stay behind over a cell that has moved.
  if (::GetFocus() != m_hWnd) SetFocus();
}

void CUIListCtrl::OnVScroll(UINT, UINT, CWnd*) {
  if (::GetFocus() != m_hWnd) SetFocus();
}

LRESULT CUIListCtrl::OnLButtonDownMessage(WPARAM flags, LPARAM point) {
  OnLButtonDown(static_cast<UINT>(flags),
                POINT{static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))});
  return 0;
}

void CUIListCtrl::OnLButtonDown(UINT flags, POINT point) {
  // The list's default handling runs first, and the cell is looked up afterwards, in whatever
  // scroll position that leaves.
  CListCtrl::DefWindowProc(WM_LBUTTONDOWN, flags,
                           MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
  int row = -1, column = -1;
  ConvertPointToCell(point, row, column);
  if (row < 0) return;
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (column < 0 || !IsEnabledForEdit(row, column)) return;
  for (const auto& [c, values] : m_dropdowns) {
    if (c == column) {
      ActivateDropdownList(row, column, values);
      return;
    }
  }
}

void CUIListCtrl::ActivateDropdownList(int row, int column,
                                       const std::vector<std::string>* values) {
  int offset = 0;
  for (int c = 0; c < column; ++c) offset += GetColumnWidth(c);
  RECT rect{}, client{};
  if (!GetItemRect(row, &rect, LVIR_BOUNDS)) return;
  GetClientRect(&client);
  // Where the cell's left edge lies in the client area. With columns of 200 and 100 before it and
  // the row starting at -50, it is 250.
  const LONG position = offset + rect.left;
  if (position < 0 || position > client.right) {
    Scroll(SIZE{position, 0});
    // Together with the offset added below, this puts the popup at x = 0 after scrolling. With
    // offset 300 and the row at 0 in a client 250 wide, left becomes -300 and then 0.
    rect.left -= position;
  }
  const LONG h = rect.bottom - rect.top;
  rect.left += offset;
  rect.right = rect.left + GetColumnWidth(column);
  const size_t count = values ? values->size() : 0;
  // The rectangle covers the field and its opened list: a row from 40 to 56 with three values gets
  // 4 * 16 more and ends at 120. PopupRect reports this full height, while the widget is later cut
  // to one row.
  rect.bottom += static_cast<LONG>(count + 1) * h;
  rect.right = std::min(rect.right, client.right);

  // Popups whose windows are gone can go now; one still open waits for its window.
  closing_.erase(std::remove_if(closing_.begin(), closing_.end(),
                                [](const auto& p) { return p->m_hWnd == nullptr; }),
                 closing_.end());
  // An earlier popup may still be waiting for its posted WM_CLOSE, so it is parked here rather
  // than deleted.
  if (popup_) closing_.push_back(std::move(popup_));
  popup_ = std::make_unique<pm::uikit::CUIListCtrlComboPopup>(this, row, column, values);
  popupRect_ = rect;
  if (!popup_->Create("",
                      pm::uikit::kChild | pm::uikit::kVisible | pm::uikit::kBorder |
                          pm::uikit::kVScroll | pm::uikit::kHScroll | CBS_DROPDOWNLIST,
                      rect, this, kPopupId)) {
    popup_.reset();
    return;
  }
  // The field takes the row's height; its list shows every value.
  if (QWidget* w = popup_->GetWidget()) {
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, static_cast<int>(h));
    if (auto* combo = qobject_cast<QComboBox*>(w))
      combo->setMaxVisibleItems(std::max(1, static_cast<int>(count)));
  }
  const std::string current = GetItemText(row, column);
  // Replaces the first value, which OnCreate selected, with the one equal to the cell's present
  // text.
  popup_->SetCurSel(popup_->FindStringExact(-1, current.c_str()));
}

void CUIListCtrl::PopupGone(pm::uikit::CUIListCtrlComboPopup* popup) {
  // Called from the popup's own last act: it is deleted later, never here.
  if (popup_.get() == popup) closing_.push_back(std::move(popup_));
}

CComboBox* CUIListCtrl::ActivePopup() const {
  // The object can outlast its window, so the handle is tested as well; a closed popup gives null.
  return popup_ && popup_->m_hWnd ? popup_.get() : nullptr;
}

RECT CUIListCtrl::PopupRect() const { return popupRect_; }

// --- Notifications ------------------------------------------------------------------

void CUIListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = 0;
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT: {
      const auto* param = reinterpret_cast<const RowRecord*>(draw->nmcd.lItemlParam);
      const auto it = m_records.find(param);
      // The parameter is compared as an address and not followed until it is found. Rows without a
      // record get the default drawing.
      if (it == m_records.end()) return;
      const RowRecord& record = *it->second;
      if (record.style & kStyleGrey) draw->clrText = kGreyText;
      LOGFONT lf{};
      const HGDIOBJ current = GetCurrentObject(draw->nmcd.hdc, OBJ_FONT);
      if (current == nullptr || GetObject(current, sizeof lf, &lf) != sizeof lf) return;
      // The weight is set in both cases, so a row without the bold style is drawn at 400 even if
      // the list's font is bold.
      lf.lfWeight = (record.style & kStyleBold) ? 700 : 400;
      const HFONT font = CreateFontIndirect(&lf);
      if (font == nullptr) return;
      // There is one slot for the saved font, which suffices because an item's post-paint comes
      // before the next item's pre-paint.
      m_pSavedFont = static_cast<HFONT>(SelectObject(draw->nmcd.hdc, font));
      m_hCreatedFont = font;
      *result = CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
      return;
    }
    case CDDS_ITEMPOSTPAINT:
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
      if (m_pSavedFont != nullptr) {
        // The old font is selected back first, because a font must not be deleted while a device
        // context still has it selected.
        SelectObject(draw->nmcd.hdc, m_pSavedFont);
        if (m_hCreatedFont) DeleteObject(m_hCreatedFont);
        m_hCreatedFont = nullptr;
        m_pSavedFont = nullptr;
      }
      return;
    default:
      return;
  }
}

void CUIListCtrl::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
  *result = 0;
  // A null text means the edit was cancelled, so the cell keeps its content and the hook below is
  // not called.
  if (info->item.pszText == nullptr) return;
  const std::string text(info->item.pszText,
                         static_cast<size_t>(std::max(0, info->item.cchTextMax)));
  // The cell is updated before the hook runs, so an override that reads the list sees the new
  // text.
  SetItemText(info->item.iItem, info->item.iSubItem, text.c_str());
  OnExtendedEndLabelEdit(info->item.iItem, info->item.iSubItem, text,
                         GetItemData(info->item.iItem));
}
