/*
 * Presents a flat Qt tree widget as a Win32 report list, with its messages and its notifications
 * to the parent. Mouse events go from the view into WindowProc, and DefWindowProc hit-tests them,
 * changes the selection through ChangeState and then reports the click. A row's selection and
 * focus live in Qt, its other state bits in an item role; GetItemState joins the two. While
 * `quiet_` is set the selection handler is silent, so it reports the changes Qt makes by itself,
 * such as those from keys. The parent may change the list during a notification, which is why
 * deletion, state changes and label edits look the row up again afterwards.
 */
#include "platform/qt/qt_listctrl.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_labeledit.h"
#include "platform/qt/qt_window_internal.h"

using pm::platform::ui::FromQString;
using pm::platform::ui::ToQString;

namespace {
constexpr int kParamRole = Qt::UserRole + 11;  // col 0: the item parameter
constexpr int kImageRole = Qt::UserRole + 12;  // col 0: the small image index
constexpr int kStateRole = Qt::UserRole + 13;  // col 0: state bits other than selection and focus
// The two bits Qt itself keeps; they are masked off before storing into kStateRole, so there is no
// second copy to disagree.
constexpr UINT kOwnStates = LVIS_FOCUSED | LVIS_SELECTED;

LOGFONT LogFontOf(const QFont& font) {
  LOGFONT lf{};
  // A negative lfHeight asks for a character height rather than a cell height. QFontInfo gives
  // pixels also for a font that was set in points.
  lf.lfHeight = -std::max(1, QFontInfo(font).pixelSize());
  lf.lfWeight = static_cast<LONG>(font.weight());
  lf.lfItalic = font.italic() ? 1 : 0;
  lf.lfUnderline = font.underline() ? 1 : 0;
  const std::string face = pm::platform::ui::FromQString(font.family());
  // The structure starts zeroed and the last byte is not written, so a cut name is still
  // terminated.
  std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return lf;
}

COLORREF ToColorRef(const QColor& c) {
  // A COLORREF has red in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
  return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}
QColor FromColorRef(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

RECT ToRect(const QRect& r) {
  // RECT's right and bottom lie one past the area, QRect::right() does not, so they are worked out
  // from the size: left 10 and width 20 give right 30.
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Copies `text` into the caller's buffer of `size` bytes, always ended.
void CopyOut(const std::string& text, LPSTR out, int size) {
  if (out == nullptr || size <= 0) return;
  // One byte is kept for the terminator: "Label" into 4 bytes gives "Lab".
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  text.copy(out, n);
  out[n] = '\0';
}
}  // namespace

namespace pm::platform::ui {

// The Qt side of the list: rows and cells of a flat tree widget, clicks
// handed to the list's WindowProc, lines drawn through custom or owner draw.
class ListView : public QTreeWidget {
 public:
  ListView(CListCtrl* list, QWidget* parent) : QTreeWidget(parent), list_(list) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // All rows share one height, so RowHeight may measure the first and speak for the rest.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The vertical scroll bar thus counts rows and the horizontal one pixels; Scroll, RowRect and
    // GetTopIndex depend on these units.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A QTreeWidget starts with one column; the list must start with none so that InsertColumn
    // counts right.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
  }

  QTreeWidgetItem* Row(int index) const {
    return index >= 0 && index < topLevelItemCount() ? topLevelItem(index) : nullptr;
  }
  // The result is above zero even for an empty list, since GetCountPerPage and Scroll divide by
  // it.
  int RowHeight() const {
    if (topLevelItemCount() > 0) {
      const int h = rowHeight(indexFromItem(topLevelItem(0)));
      if (h > 0) return h;
    }
    return fontMetrics().height() + 4;
  }
  // Viewport and client (list) coordinates.
  QPoint ToClient(QPoint p) const { return p + viewport()->geometry().topLeft(); }
  // Clients count from the control's corner, the view from its viewport below the header: with the
  // viewport at (1, 25), client (11, 30) is viewport (10, 5).
  QPoint ToViewport(QPoint p) const { return p - viewport()->geometry().topLeft(); }
  // Spans all columns and starts left of the viewport when scrolled: a scroll value of 40 puts the
  // left edge at -40.
  QRect RowRect(int index) const {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr) return {};
    QRect r = visualItemRect(item);
    const int left = -horizontalScrollBar()->value();
    return QRect(left, r.top(), std::max(header()->length(), 1), r.height());
  }
  // QTreeView keeps this hint protected; it is opened here for SetColumnWidth.
  int ColumnHint(int column) const { return sizeHintForColumn(column); }
  // The horizontal extent comes from the header, which already allows for scrolling. A bad row or
  // column gives a null rectangle, which GetSubItemRect tests for.
  QRect CellRect(int index, int column) const {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr || column < 0 || column >= columnCount()) return {};
    const QRect r = visualItemRect(item);
    return QRect(header()->sectionViewportPosition(column), r.top(), header()->sectionSize(column),
                 r.height());
  }

 protected:
  // The mouse handlers don't call the base class, so Qt selects nothing on a click; the selection
  // is left to DefWindowProc.
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, true); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = ToClient(e->position().toPoint());
    const LPARAM at = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
    if (e->button() == Qt::LeftButton) list_->WindowProc(WM_LBUTTONUP, Keys(e), at);
    if (e->button() == Qt::RightButton) list_->WindowProc(WM_RBUTTONUP, Keys(e), at);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = ToClient(e->position().toPoint());
    list_->WindowProc(WM_MOUSEMOVE, Keys(e),
                      MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
  }
  void keyPressEvent(QKeyEvent* e) override {
    NMLVKEYDOWN key;
    key.wVKey = VirtualKeyFromQt(e->key());
    // The parent hears of the key before Qt moves the selection with it. A key without a virtual
    // key code sends nothing but still reaches Qt.
    if (key.wVKey != 0) list_->SendNotifyToParent(&key.hdr, LVN_KEYDOWN);
    QTreeWidget::keyPressEvent(e);
  }

  void paintEvent(QPaintEvent* e) override {
    NMLVCUSTOMDRAW draw;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    // A one-pixel surface, just so that the notification has a valid DC with the list's font; the
    // rows are drawn in drawRow.
    BackBuffer stage(1, 1);
    const LOGFONT log = FontLog();
    HFONT font = CreateFontIndirect(&log);
    HGDIOBJ old = SelectObject(stage.DC(), font);
    draw.nmcd.hdc = stage.DC();
    draw.nmcd.rc = ToRect(QRect(viewport()->geometry().topLeft(), viewport()->size()));
    // Kept for the drawRow calls made inside the base paintEvent below, which ask it whether the
    // parent wants a notice for each row.
    paintAnswer_ = list_->SendNotifyToParent(&draw.nmcd.hdr, NM_CUSTOMDRAW);
    QTreeWidget::paintEvent(e);
    if (paintAnswer_ & CDRF_NOTIFYPOSTPAINT) {
      draw.nmcd.dwDrawStage = CDDS_POSTPAINT;
      list_->SendNotifyToParent(&draw.nmcd.hdr, NM_CUSTOMDRAW);
    }
    // A GDI object must not be deleted while selected into a DC, so the old font goes back first.
    SelectObject(stage.DC(), old);
    DeleteObject(font);
    paintAnswer_ = 0;
  }

  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
    // Three ways to draw a row: Qt alone when the parent wants no part, DrawItem for an
    // owner-drawn list, otherwise custom draw around Qt's own drawing. Owner draw wins over custom
    // draw.
    const bool ownerDraw = (list_->GetStyle() & LVS_OWNERDRAWFIXED) != 0;
    if (!ownerDraw && (paintAnswer_ & CDRF_NOTIFYITEMDRAW) == 0) {
      QTreeWidget::drawRow(painter, option, index);
      return;
    }
    const QRect rect(0, option.rect.top(), viewport()->width(), option.rect.height());
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QRect client(ToClient(rect.topLeft()), rect.size());
    const int row = index.row();
    QTreeWidgetItem* item = Row(row);
    if (item == nullptr) return;
    // GDI drawing goes into an off-screen buffer, which reaches the view's painter in one piece at
    // the end.
    BackBuffer buffer(rect.width(), rect.height());
    HDC dc = buffer.DC();
    {
      // Filled first, since the parent may paint just a part of the row.
      HBRUSH back = CreateSolidBrush(ToColorRef(palette().color(QPalette::Base)));
      RECT all{0, 0, rect.width(), rect.height()};
      FillRect(dc, &all, back);
      DeleteObject(back);
    }
    // Lets the parent draw in the list's client coordinates: for a row at client (1, 65) that
    // point lands on pixel (0, 0) of the buffer.
    SetViewportOrgEx(dc, -client.left(), -client.top(), nullptr);
    const LOGFONT log = FontLog();
    HFONT lineFont = CreateFontIndirect(&log);
    HGDIOBJ oldFont = SelectObject(dc, lineFont);
    SetTextColor(dc, ToColorRef(palette().color(QPalette::Text)));
    SetBkColor(dc, ToColorRef(palette().color(QPalette::Base)));
    UINT itemState = 0;
    if (item->isSelected()) itemState |= CDIS_SELECTED;
    if (currentItem() == item) itemState |= CDIS_FOCUS;
    if (!isEnabled()) itemState |= CDIS_DISABLED;
    const LPARAM param = static_cast<LPARAM>(item->data(0, kParamRole).toLongLong());

    if (ownerDraw) {
      DRAWITEMSTRUCT draw;
      draw.CtlType = ODT_LISTVIEW;
      draw.CtlID = static_cast<UINT>(list_->GetDlgCtrlID());
      draw.itemID = static_cast<UINT>(row);
      draw.itemAction = ODA_DRAWENTIRE;
      if (itemState & CDIS_SELECTED) draw.itemState |= ODS_SELECTED;
      if (itemState & CDIS_FOCUS) draw.itemState |= ODS_FOCUS;
      if (itemState & CDIS_DISABLED) draw.itemState |= ODS_DISABLED;
      draw.hwndItem = list_->m_hWnd;
      draw.hDC = dc;
      draw.rcItem = ToRect(client);
      draw.itemData = static_cast<ULONG_PTR>(param);
      list_->DrawItem(&draw);
    } else {
      NMLVCUSTOMDRAW draw;
      draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      draw.nmcd.hdc = dc;
      draw.nmcd.rc = ToRect(client);
      draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
      draw.nmcd.uItemState = itemState;
      draw.nmcd.lItemlParam = param;
      const LRESULT answer = list_->SendNotifyToParent(&draw.nmcd.hdr, NM_CUSTOMDRAW);
      // With CDRF_SKIPDEFAULT the parent has drawn the row itself and Qt's drawing is left out.
      if ((answer & CDRF_SKIPDEFAULT) == 0) {
        QStyleOptionViewItem opt = option;
        if (answer & CDRF_NEWFONT) {
          LOGFONT lf{};
          // The parent chose a font by selecting it into the DC, so it is read back from there;
          // GetObject returns the full size on success.
          if (GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf) == sizeof lf) {
            QFont f = FontFromLogFont(lf);
            // Keeps the list's own text smoothing, which is taken from the widget's font and not
            // from the LOGFONT.
            f.setStyleStrategy(QWidget::font().styleStrategy());
            opt.font = f;
          }
          if (draw.clrText != CLR_DEFAULT) {
            opt.palette.setColor(QPalette::Text, FromColorRef(draw.clrText));
          }
          if (draw.clrTextBk != CLR_DEFAULT) {
            opt.palette.setColor(QPalette::Base, FromColorRef(draw.clrTextBk));
          }
        }
        // Qt draws into an image of its own, which is then copied into the GDI buffer, so that a
        // post-paint notice can draw over the finished row.
        QImage line(rect.size(), QImage::Format_RGB32);
        line.fill(opt.palette.color(QPalette::Base));
        {
          QPainter p(&line);
          // drawRow paints at the row's place in the viewport; the shift brings its top left
          // corner to (0, 0) of the image.
          p.translate(-rect.topLeft());
          // The delegates take the font and colours from the row's option.
          QTreeWidget::drawRow(&p, opt, index);
        }
        HBITMAP bits = BitmapFromImage(line);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ oldBits = SelectObject(memory, bits);
        // The target is in client coordinates because of the origin set above, the source in the
        // bitmap's own.
        BitBlt(dc, client.left(), client.top(), rect.width(), rect.height(), memory, 0, 0, SRCCOPY);
        SelectObject(memory, oldBits);
        DeleteDC(memory);
        DeleteObject(bits);
      }
      if (answer & CDRF_NOTIFYPOSTPAINT) {
        // Sent after the copy, or the default drawing would cover what the parent adds.
        draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        list_->SendNotifyToParent(&draw.nmcd.hdr, NM_CUSTOMDRAW);
      }
    }
    SelectObject(dc, oldFont);
    DeleteObject(lineFont);
    painter->drawImage(rect.topLeft(), buffer.Image());
  }

 private:
  LOGFONT FontLog() const { return LogFontOf(font()); }
  // buttons() is the state after the event, so a left press carries MK_LBUTTON and its release
  // does not, as Win32 messages have it.
  static WPARAM Keys(QMouseEvent* e) {
    WPARAM keys = 0;
    if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
  }
  void Mouse(QMouseEvent* e, bool twice) {
    const QPoint p = ToClient(e->position().toPoint());
    const LPARAM at = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
    // A second quick right press is sent as another WM_RBUTTONDOWN; other buttons leave the
    // message 0 and are dropped.
    UINT message = 0;
    if (e->button() == Qt::LeftButton) message = twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    if (e->button() == Qt::RightButton) message = WM_RBUTTONDOWN;
    if (message != 0) list_->WindowProc(message, Keys(e), at);
  }

  CListCtrl* list_;
  // The parent's answer to the pre-paint notice, meaningful just while paintEvent runs; 0 sends
  // drawRow to Qt's plain drawing.
  mutable LRESULT paintAnswer_ = 0;
};

}  // namespace pm::platform::ui

using pm::platform::ui::ListView;

// --- Header ---

int CHeaderCtrl::GetItemCount() const {
  auto* h = qobject_cast<QHeaderView*>(GetWidget());
  return h ? h->count() : -1;
}
BOOL CHeaderCtrl::GetItemRect(int index, RECT* rect) const {
  auto* h = qobject_cast<QHeaderView*>(GetWidget());
  if (h == nullptr || rect == nullptr || index < 0 || index >= h->count()) return FALSE;
  const int x = h->sectionViewportPosition(index);
  *rect = RECT{x, 0, x + h->sectionSize(index), h->height()};
  return TRUE;
}
LRESULT CHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Answered here so that code that sends the message to the header's window gets the same count
  // as a direct call.
  if (message == HDM_GETITEMCOUNT) return GetItemCount();
  return CWnd::WindowProc(message, wParam, lParam);
}

// --- The list ---

CListCtrl::CListCtrl() : labels_(std::make_unique<pm::platform::ui::LabelEdit>(this)) {}
CListCtrl::~CListCtrl() {
  // The label edit holds a pointer to this control and its end calls back into it, so it goes
  // first. Methods reached during the destruction below find labels_ null, hence their tests for
  // it.
  labels_.reset();
  // The header's widget goes with the list's: end both while this object is whole.
  if (m_hWnd != nullptr) DestroyWindow();
}

CEdit* CListCtrl::EditLabel(int index) {
  // The end of the running edit can change texts or rows, so it comes before the new row is looked
  // up and its text read.
  labels_->Finish(true);
  ListView* view = View();
  QTreeWidgetItem* row = view != nullptr ? view->Row(index) : nullptr;
  if (row == nullptr) return nullptr;
  std::string text = GetItemText(index, 0);
  NMLVDISPINFO info;
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.iItem = index;
  info.item.pszText = text.data();
  info.item.cchTextMax = static_cast<int>(text.size() + 1);
  info.item.lParam = static_cast<LPARAM>(row->data(0, kParamRole).toLongLong());
  // A parent that answers TRUE refuses the edit.
  if (SendNotifyToParent(&info.hdr, LVN_BEGINLABELEDIT) != FALSE) return nullptr;
  // The parent may have changed the list while it was asked.
  if (view->Row(index) != row) return nullptr;
  RECT label{};
  GetItemRect(index, &label, LVIR_LABEL);
  // The callback tests this copied handle before it touches the control, which may be gone by
  // then.
  const HWND self = m_hWnd;
  return labels_->Start(text, label, [this, self, row, index](const std::string* edited) {
    if (!::IsWindow(self)) return;
    ListView* v = View();
    // The pointer is compared and not followed until it matches: a row that was deleted or moved
    // in the meantime ends the edit without a notice.
    if (v == nullptr || v->Row(index) != row) return;
    // A copy, so whatever the parent writes into the buffer does not reach the text stored below.
    std::string buffer = edited != nullptr ? *edited : std::string();
    NMLVDISPINFO end;
    end.item.mask = LVIF_TEXT | LVIF_PARAM;
    end.item.iItem = index;
    // A null text tells the parent that the edit was cancelled.
    end.item.pszText = edited != nullptr ? buffer.data() : nullptr;
    end.item.cchTextMax = edited != nullptr ? static_cast<int>(buffer.size() + 1) : 0;
    end.item.lParam = static_cast<LPARAM>(row->data(0, kParamRole).toLongLong());
    const LRESULT accepted = SendNotifyToParent(&end.hdr, LVN_ENDLABELEDIT);
    // The typed text is stored on a TRUE answer alone, and after new checks, since the parent may
    // have destroyed the window or the row while answering.
    if (edited != nullptr && accepted != FALSE && ::IsWindow(self) && View() != nullptr &&
        View()->Row(index) == row) {
      SetItemText(index, 0, edited->c_str());
    }
  });
}

CEdit* CListCtrl::GetEditControl() const { return labels_ ? labels_->Edit() : nullptr; }

BOOL CListCtrl::CancelEditLabel() {
  if (labels_ == nullptr || labels_->Edit() == nullptr) return FALSE;
  // The parent still gets LVN_ENDLABELEDIT, with a null text.
  labels_->Finish(false);
  return TRUE;
}

// Null while there is no widget; methods built on it then return their failure value.
ListView* CListCtrl::View() const { return dynamic_cast<ListView*>(GetWidget()); }

QWidget* CListCtrl::MakeWidget(const std::string&, QWidget* parent) {
  auto* view = new ListView(this, parent);
  view->setSelectionMode((style_ & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
  if (style_ & LVS_NOCOLUMNHEADER) view->setHeaderHidden(true);
  view->header()->setSectionsClickable((style_ & LVS_NOSORTHEADER) == 0);
  QObject::connect(view->header(), &QHeaderView::sectionClicked, view,
                   [this](int column) { NotifyList(LVN_COLUMNCLICK, -1, column, 0, 0, 0, 0); });
  QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                   [this, view](const QItemSelection& selected, const QItemSelection& deselected) {
                     // ChangeState sends its own notices; without this test its changes would be
                     // reported twice.
                     if (quiet_) return;
                     // The user's own changes (keys): tell the parent line by line.
                     auto tell = [&](const QItemSelection& which, bool now) {
                       for (const QModelIndex& i : which.indexes()) {
                         // A selected row appears here with an index for each column; counting
                         // column 0 alone gives one notice per row.
                         if (i.column() != 0) continue;
                         const int row = i.row();
                         QTreeWidgetItem* item = view->Row(row);
                         if (item == nullptr) continue;
                         const UINT state = GetItemState(row, ~0u);
                         // Qt reports after the change, so the old state is rebuilt by turning the
                         // selection bit back: a row now selected had the same state without
                         // LVIS_SELECTED.
                         NotifyList(LVN_ITEMCHANGED, row, 0, state,
                                    now ? state & ~LVIS_SELECTED : state | LVIS_SELECTED,
                                    LVIF_STATE,
                                    static_cast<LPARAM>(item->data(0, kParamRole).toLongLong()));
                       }
                     };
                     tell(deselected, false);
                     tell(selected, true);
                   });
  return view;
}

int CListCtrl::OnCreate() {
  ListView* view = View();
  if (view == nullptr) return 0;
  header_ = std::make_unique<CHeaderCtrl>();
  // Wraps the header Qt has already made instead of creating one. GetHeaderCtrl returns null until
  // this has worked.
  if (header_->Attach(view->header())) header_->SetDlgCtrlID(0);
  return 0;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
  return header_ && header_->m_hWnd ? header_.get() : nullptr;
}

LRESULT CListCtrl::NotifyList(UINT code, int item, int subItem, UINT newState, UINT oldState,
                              UINT changed, LPARAM lParam) {
  // `item` is -1 for notices about no single row, such as a column click. The result is the
  // parent's answer, whose meaning depends on the code.
  NMLISTVIEW nm;
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = lParam;
  return SendNotifyToParent(&nm.hdr, code);
}

// --- Columns ---

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info) {
  ListView* view = View();
  if (view == nullptr || info == nullptr || column < 0) return -1;
  const int count = view->columnCount();
  // An index past the end appends; the index really used is returned.
  column = std::min(column, count);
  view->setColumnCount(count + 1);
  // The cells keep their columns: those at and after the new one move right.
  for (int r = 0; r < view->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = view->topLevelItem(r);
    // Runs from the right so that no cell is overwritten before it is copied: with 3 columns and a
    // new one at 1, cell 2 goes to 3, then cell 1 to 2.
    for (int c = count; c > column; --c) {
      item->setText(c, item->text(c - 1));
      item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c - 1)));
    }
    if (column != 0 || count == 0) item->setText(column, QString());
  }
  QTreeWidgetItem* head = view->headerItem();
  for (int c = count; c > column; --c) {
    head->setText(c, head->text(c - 1));
    // The header item's Qt::UserRole holds the column's format and has to move along with the text
    // and the width.
    head->setData(c, Qt::UserRole, head->data(c - 1, Qt::UserRole));
    view->header()->resizeSection(c, view->header()->sectionSize(c - 1));
  }
  head->setText(column,
                (info->mask & LVCF_TEXT) && info->pszText ? ToQString(info->pszText) : QString());
  // The low two bits are the alignment; other format flags are dropped.
  const int fmt = (info->mask & LVCF_FMT) ? info->fmt & 3 : LVCFMT_LEFT;
  head->setData(column, Qt::UserRole, fmt);
  const Qt::Alignment align = fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                              : fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
  // InsertItem copies the alignment from the header, so rows added later match those set in the
  // loop below.
  head->setTextAlignment(column, align | Qt::AlignVCenter);
  for (int r = 0; r < view->topLevelItemCount(); ++r) {
    view->topLevelItem(r)->setTextAlignment(column, align | Qt::AlignVCenter);
  }
  if ((info->mask & LVCF_WIDTH) && info->cx >= 0) {
    view->header()->resizeSection(column, info->cx);
  } else {
    view->header()->resizeSection(column, 100);
  }
  return column;
}

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int subItem) {
  LVCOLUMN info;
  info.mask = LVCF_TEXT | LVCF_FMT;
  info.pszText = const_cast<LPSTR>(heading != nullptr ? heading : "");
  info.fmt = format;
  // -1 means "not given" for the width and the sub-item alike; a column without a width becomes
  // 100 pixels wide.
  if (width != -1) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem != -1) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  return InsertColumn(column, &info);
}

BOOL CListCtrl::DeleteColumn(int column) {
  ListView* view = View();
  if (view == nullptr || column < 0 || column >= view->columnCount()) return FALSE;
  const int count = view->columnCount();
  for (int r = 0; r < view->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = view->topLevelItem(r);
    // Runs from the left, the mirror of InsertColumn: each cell takes its right neighbour's
    // content, which leaves the last column spare.
    for (int c = column; c + 1 < count; ++c) {
      item->setText(c, item->text(c + 1));
      item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c + 1)));
    }
    // The first column's text is the item's own and stays when the last column goes.
    if (count > 1 || column != 0) item->setText(count - 1, QString());
  }
  QTreeWidgetItem* head = view->headerItem();
  for (int c = column; c + 1 < count; ++c) {
    head->setText(c, head->text(c + 1));
    head->setData(c, Qt::UserRole, head->data(c + 1, Qt::UserRole));
    head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c + 1)));
    view->header()->resizeSection(c, view->header()->sectionSize(c + 1));
  }
  // Cuts off the last column, which is a leftover by now because its content has moved one to the
  // left.
  view->setColumnCount(count - 1);
  return TRUE;
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const {
  ListView* view = View();
  if (view == nullptr || info == nullptr || column < 0 || column >= view->columnCount()) {
    return FALSE;
  }
  QTreeWidgetItem* head = view->headerItem();
  // The mask says which fields to fill; the others stay as the caller left them.
  if (info->mask & LVCF_FMT) info->fmt = head->data(column, Qt::UserRole).toInt();
  if (info->mask & LVCF_WIDTH) info->cx = view->header()->sectionSize(column);
  if (info->mask & LVCF_TEXT)
    CopyOut(FromQString(head->text(column)), info->pszText, info->cchTextMax);
  // InsertColumn stores no sub-item number, so the column's own index stands for it.
  if (info->mask & LVCF_SUBITEM) info->iSubItem = column;
  return TRUE;
}

BOOL CListCtrl::SetColumn(int column, const LVCOLUMN* info) {
  ListView* view = View();
  if (view == nullptr || info == nullptr || column < 0 || column >= view->columnCount()) {
    return FALSE;
  }
  QTreeWidgetItem* head = view->headerItem();
  if ((info->mask & LVCF_TEXT) && info->pszText) head->setText(column, ToQString(info->pszText));
  // Through SetColumnWidth, so the LVSCW_AUTOSIZE values work here too.
  if (info->mask & LVCF_WIDTH) SetColumnWidth(column, info->cx);
  if (info->mask & LVCF_FMT) head->setData(column, Qt::UserRole, info->fmt & 3);
  return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const {
  ListView* view = View();
  if (view == nullptr || column < 0 || column >= view->columnCount()) return 0;
  // A column the list view hides keeps the width it had in the report view.
  if (view->isColumnHidden(column)) {
    // QHeaderView reports 0 for a hidden section; a column beyond the saved widths falls through
    // to that value.
    const QVariantList widths = view->property("pmListViewWidths").toList();
    if (column < widths.size()) return widths[column].toInt();
  }
  return view->header()->sectionSize(column);
}

BOOL CListCtrl::SetColumnWidth(int column, int cx) {
  ListView* view = View();
  if (view == nullptr || column < 0 || column >= view->columnCount()) return FALSE;
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
    // Fits the column to its cells; LVSCW_AUTOSIZE_USEHEADER also makes room for the heading.
    // Other negative widths are refused below.
    int width = view->ColumnHint(column);
    if (cx == LVSCW_AUTOSIZE_USEHEADER)
      width = std::max(width, view->header()->sectionSizeHint(column));
    view->header()->resizeSection(column, std::max(width, 0));
    return TRUE;
  }
  if (cx < 0) return FALSE;
  view->header()->resizeSection(column, cx);
  return TRUE;
}

// --- Items ---

int CListCtrl::GetItemCount() const {
  ListView* view = View();
  return view ? view->topLevelItemCount() : 0;
}

int CListCtrl::PlaceForSort(const std::string& text) const {
  // Finds the first row that must come after `text`, ignoring case: "b" into "a", "c" gives 1.
  // Equal texts are passed over, so a new row lands behind its equals. The caller has made sure
  // that the view exists.
  ListView* view = View();
  const int n = view->topLevelItemCount();
  const QString t = ToQString(text);
  const bool down = (style_ & LVS_SORTDESCENDING) != 0;
  int at = 0;
  while (at < n) {
    const int c = QString::compare(view->topLevelItem(at)->text(0), t, Qt::CaseInsensitive);
    if (down ? c < 0 : c > 0) break;
    ++at;
  }
  return at;
}

int CListCtrl::InsertItem(const LVITEM* info) { return InsertItem(info, nullptr, 0); }

int CListCtrl::InsertItem(const LVITEM* info, const char* const* subItemTexts, int count) {
  ListView* view = View();
  // A row is created through its first column; sub-item texts come in the array or later through
  // SetItem.
  if (view == nullptr || info == nullptr || info->iSubItem != 0 || info->iItem < 0) return -1;
  const std::string text = (info->mask & LVIF_TEXT) && info->pszText ? info->pszText : "";
  int at = std::min(info->iItem, view->topLevelItemCount());
  // A sort style overrides the index asked for, so callers must go by the returned one.
  if (style_ & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) at = PlaceForSort(text);
  auto* item = new QTreeWidgetItem();
  item->setText(0, ToQString(text));
  item->setData(0, kParamRole,
                static_cast<qlonglong>((info->mask & LVIF_PARAM) ? info->lParam : 0));
  item->setData(0, kImageRole, (info->mask & LVIF_IMAGE) ? info->iImage : 0);
  // The state bits go in before the line joins the list (no change notice).
  const UINT mask = (info->mask & LVIF_STATE) ? info->stateMask : 0;
  // Selection and focus are left out here and set through Qt below, once the row is in the view.
  item->setData(0, kStateRole, static_cast<int>(info->state & mask & ~kOwnStates));
  QTreeWidgetItem* head = view->headerItem();
  const int columns = view->columnCount();
  for (int c = 0; c < columns; ++c) {
    item->setTextAlignment(c, Qt::Alignment(head->textAlignment(c)));
  }
  // subItemTexts[0] belongs to column 1. Texts beyond the existing columns are ignored, null or
  // empty ones leave the cell empty.
  for (int c = 1; subItemTexts != nullptr && c <= count && c < columns; ++c) {
    const char* t = subItemTexts[c - 1];
    if (t != nullptr && *t != '\0') item->setText(c, ToQString(t));
  }
  quiet_ = true;
  view->insertTopLevelItem(at, item);
  quiet_ = false;
  if (info->mask & LVIF_STATE) {
    quiet_ = true;
    // An item outside a view can't be selected, so this has to follow the insertion.
    if (mask & info->state & LVIS_SELECTED) item->setSelected(true);
    if (mask & info->state & LVIS_FOCUSED) {
      // Without NoUpdate, making the row current would also change the selection.
      view->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    quiet_ = false;
  }
  RefreshPicture(at);
  // Sent last, when the row has its texts, state and picture and the parent may work with it.
  NotifyList(LVN_INSERTITEM, at, 0, 0, 0, 0, 0);
  return at;
}

int CListCtrl::InsertItem(int index, LPCSTR text) {
  LVITEM info;
  info.mask = LVIF_TEXT;
  info.iItem = index;
  info.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
  return InsertItem(&info);
}

int CListCtrl::InsertItem(int index, LPCSTR text, int image) {
  LVITEM info;
  info.mask = LVIF_TEXT | LVIF_IMAGE;
  info.iItem = index;
  info.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
  info.iImage = image;
  return InsertItem(&info);
}

int CListCtrl::InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image,
                          LPARAM lParam) {
  LVITEM info;
  info.mask = mask;
  info.iItem = index;
  info.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
  info.state = state;
  info.stateMask = stateMask;
  info.iImage = image;
  info.lParam = lParam;
  return InsertItem(&info);
}

BOOL CListCtrl::DeleteItem(int index) {
  if (labels_) {
    // A pending click edit remembers a row, and an open edit lies over one; both end before rows
    // go.
    labels_->Disarm();
    labels_->Finish(false);
  }
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  if (item == nullptr) return FALSE;
  // Before the removal, while the parent can still read the row and its parameter.
  NotifyList(LVN_DELETEITEM, index, 0, 0, 0, 0,
             static_cast<LPARAM>(item->data(0, kParamRole).toLongLong()));
  // The parent may have changed the list while it heard of the deletion.
  item = view->Row(index);
  if (item == nullptr) return FALSE;
  quiet_ = true;
  // takeTopLevelItem hands the item over to the caller, so it must be deleted here.
  delete view->takeTopLevelItem(index);
  quiet_ = false;
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  if (labels_) {
    labels_->Disarm();
    labels_->Finish(false);
  }
  ListView* view = View();
  if (view == nullptr) return FALSE;
  // A parent that answers TRUE to the whole deletion hears of no single line.
  if (view->topLevelItemCount() > 0 && NotifyList(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) == FALSE) {
    // The count and the row are read anew on each turn, since the parent may change the list while
    // it is told.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      NotifyList(LVN_DELETEITEM, i, 0, 0, 0, 0,
                 static_cast<LPARAM>(view->topLevelItem(i)->data(0, kParamRole).toLongLong()));
    }
  }
  quiet_ = true;
  view->clear();
  quiet_ = false;
  return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* info) const {
  ListView* view = View();
  if (view == nullptr || info == nullptr) return FALSE;
  QTreeWidgetItem* item = view->Row(info->iItem);
  // Column 0 is allowed even when the list has no columns, because a row's first text is its own.
  if (item == nullptr || info->iSubItem < 0 ||
      (info->iSubItem > 0 && info->iSubItem >= view->columnCount())) {
    return FALSE;
  }
  if (info->mask & LVIF_TEXT) {
    CopyOut(FromQString(item->text(info->iSubItem)), info->pszText, info->cchTextMax);
  }
  if (info->mask & LVIF_IMAGE) info->iImage = item->data(0, kImageRole).toInt();
  if (info->mask & LVIF_PARAM)
    info->lParam = static_cast<LPARAM>(item->data(0, kParamRole).toLongLong());
  // The caller's stateMask limits which bits are returned.
  if (info->mask & LVIF_STATE) info->state = GetItemState(info->iItem, info->stateMask);
  return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* info) {
  ListView* view = View();
  if (view == nullptr || info == nullptr) return FALSE;
  QTreeWidgetItem* item = view->Row(info->iItem);
  if (item == nullptr || info->iSubItem < 0 ||
      (info->iSubItem > 0 && info->iSubItem >= view->columnCount())) {
    return FALSE;
  }
  if (info->mask & LVIF_TEXT) {
    item->setText(info->iSubItem, ToQString(info->pszText ? info->pszText : ""));
  }
  // Parameter, image and state belong to the whole row, so they are ignored for other columns.
  if (info->iSubItem == 0) {
    if (info->mask & LVIF_PARAM) item->setData(0, kParamRole, static_cast<qlonglong>(info->lParam));
    if (info->mask & LVIF_IMAGE) {
      item->setData(0, kImageRole, info->iImage);
      RefreshPicture(info->iItem);
    }
    // Last, because the parent can refuse a state change: the result is then FALSE although text,
    // parameter and image are already stored.
    if ((info->mask & LVIF_STATE) && !ChangeState(info->iItem, info->state, info->stateMask)) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCSTR text, int image, UINT state,
                        UINT stateMask, LPARAM lParam) {
  LVITEM info;
  info.mask = mask;
  info.iItem = index;
  info.iSubItem = subItem;
  info.pszText = const_cast<LPSTR>(text);
  info.iImage = image;
  info.state = state;
  info.stateMask = stateMask;
  info.lParam = lParam;
  return SetItem(&info);
}

std::string CListCtrl::GetItemText(int index, int subItem) const {
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  if (item == nullptr || subItem < 0 || (subItem > 0 && subItem >= view->columnCount())) return {};
  return FromQString(item->text(subItem));
}

int CListCtrl::GetItemText(int index, int subItem, LPSTR text, int length) const {
  const std::string value = GetItemText(index, subItem);
  CopyOut(value, text, length);
  // The number of bytes copied without the terminator: "Label" with length 4 returns 3.
  return length <= 0 ? 0 : static_cast<int>(std::min<std::size_t>(value.size(), length - 1));
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text) {
  LVITEM info;
  info.mask = LVIF_TEXT;
  info.iItem = index;
  info.iSubItem = subItem;
  info.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
  return SetItem(&info);
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  return item ? static_cast<DWORD_PTR>(item->data(0, kParamRole).toLongLong()) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  if (item == nullptr) return FALSE;
  item->setData(0, kParamRole, static_cast<qlonglong>(data));
  return TRUE;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  if (item == nullptr) return 0;
  // Joins the stored bits with what Qt knows now, so a selection made with the keys shows up here
  // without any copying.
  UINT state = static_cast<UINT>(item->data(0, kStateRole).toInt());
  if (item->isSelected()) state |= LVIS_SELECTED;
  if (view->currentItem() == item) state |= LVIS_FOCUSED;
  return state & mask;
}

bool CListCtrl::ChangeState(int index, UINT state, UINT mask) {
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  if (item == nullptr) return false;
  const UINT old = GetItemState(index, ~0u);
  // Bits in the mask come from `state`, the rest stay: old 2 (selected) with state 1 and mask 1
  // (focused) gives 3.
  const UINT now = (old & ~mask) | (state & mask);
  // No change counts as success and sends no notice.
  if (now == old) return true;
  // One selected line in a single-selection list; one focused line always.
  if ((now & ~old & LVIS_SELECTED) && (style_ & LVS_SINGLESEL)) {
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      // Goes through ChangeState so that the parent hears of each row that loses the selection. It
      // happens before this row's own change is put to the parent.
      if (i != index && view->topLevelItem(i)->isSelected()) ChangeState(i, 0, LVIS_SELECTED);
    }
  }
  if (now & ~old & LVIS_FOCUSED) {
    if (QTreeWidgetItem* cur = view->currentItem(); cur != nullptr && cur != item) {
      ChangeState(view->indexOfTopLevelItem(cur), 0, LVIS_FOCUSED);
    }
  }
  const LPARAM param = static_cast<LPARAM>(item->data(0, kParamRole).toLongLong());
  // The parent can veto with a non-zero answer; nothing of this row has been changed up to here.
  if (NotifyList(LVN_ITEMCHANGING, index, 0, now, old, LVIF_STATE, param) != FALSE) return false;
  item = view->Row(index);
  if (item == nullptr) return false;
  quiet_ = true;
  if ((now ^ old) & LVIS_SELECTED) item->setSelected((now & LVIS_SELECTED) != 0);
  if ((now ^ old) & LVIS_FOCUSED) {
    if (now & LVIS_FOCUSED) {
      // NoUpdate moves the focus without touching the selection, which is handled apart above.
      view->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    } else if (view->currentItem() == item) {
      // Clears the current row, which is how Qt expresses that no row has the focus.
      view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  }
  quiet_ = false;
  item->setData(0, kStateRole, static_cast<int>(now & ~kOwnStates));
  // The state picture is part of the row's icon and has to be composed again when its index
  // changes.
  if ((now ^ old) & LVIS_STATEIMAGEMASK) RefreshPicture(index);
  NotifyList(LVN_ITEMCHANGED, index, 0, now, old, LVIF_STATE, param);
  return true;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  if (index == -1) {
    // Every line.
    BOOL ok = TRUE;
    // ChangeState stands first in the expression, so a refusal by one row does not keep the rest
    // from being changed.
    for (int i = 0; i < GetItemCount(); ++i) ok = ChangeState(i, state, mask) && ok;
    return ok;
  }
  return ChangeState(index, state, mask) ? TRUE : FALSE;
}

BOOL CListCtrl::SetItemState(int index, LVITEM* item) {
  return item != nullptr ? SetItemState(index, item->state, item->stateMask) : FALSE;
}

// --- Selection and searching ---

UINT CListCtrl::GetSelectedCount() const {
  ListView* view = View();
  if (view == nullptr) return 0;
  UINT n = 0;
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    n += view->topLevelItem(i)->isSelected() ? 1 : 0;
  return n;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
  const int n = GetItemCount();
  // All the wanted bits must be set. With neither flag `want` is 0, every row matches, and the
  // result is simply the next row.
  const UINT want =
      (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
  // The search starts after `start`, so -1 begins at row 0.
  for (int i = std::max(start + 1, 0); i < n; ++i) {
    if (GetItemState(i, want) == want) return i;
  }
  return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  const int first = GetNextItem(-1, LVNI_SELECTED);
  // A position is the row index plus one, so that row 0 differs from the null that ends the walk.
  return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(first) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  if (position == nullptr) return -1;
  const int index = static_cast<int>(reinterpret_cast<std::uintptr_t>(position) - 1);
  // Looks ahead before returning: with rows 0 and 3 selected, position 1 returns 0 and becomes 4,
  // which returns 3 and becomes null. As positions are indices, deleting rows during the walk
  // shifts what they mean.
  const int next = GetNextItem(index, LVNI_SELECTED);
  position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next) + 1);
  return index;
}

int CListCtrl::FindItem(const LVFINDINFO* find, int start) const {
  ListView* view = View();
  if (view == nullptr || find == nullptr) return -1;
  const QString text = ToQString(find->psz ? find->psz : "");
  for (int i = std::max(start + 1, 0); i < view->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = view->topLevelItem(i);
    // A search by parameter takes precedence over the text flags. The search does not wrap round
    // to the start.
    if (find->flags & LVFI_PARAM) {
      if (static_cast<LPARAM>(item->data(0, kParamRole).toLongLong()) == find->lParam) return i;
    } else if (find->flags & (LVFI_STRING | LVFI_PARTIAL)) {
      const bool partial = (find->flags & LVFI_PARTIAL) != 0;
      if (partial ? item->text(0).startsWith(text, Qt::CaseInsensitive)
                  : QString::compare(item->text(0), text, Qt::CaseInsensitive) == 0) {
        return i;
      }
    }
  }
  return -1;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  ListView* view = View();
  if (view == nullptr || compare == nullptr) return FALSE;
  // Selection and focus are noted along with each row, as they are lost when the items leave the
  // view.
  struct Line {
    QTreeWidgetItem* item;
    LPARAM param;
    bool selected, current;
  };
  std::vector<Line> lines;
  QTreeWidgetItem* current = view->currentItem();
  for (int i = 0; i < view->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = view->topLevelItem(i);
    lines.push_back({item, static_cast<LPARAM>(item->data(0, kParamRole).toLongLong()),
                     item->isSelected(), item == current});
  }
  // A merge sort of our own: the caller's comparison need not be a strict
  // order, and a bad one must not take the sort outside the array.
  std::vector<Line> scratch(lines.size());
  // Sorted runs double in length with each pass: parameters 3, 1, 2 become 1, 3 and 2, then 1, 2,
  // 3.
  for (std::size_t width = 1; width < lines.size(); width *= 2) {
    for (std::size_t lo = 0; lo < lines.size(); lo += 2 * width) {
      // Cut to the array's end; a run without a partner then has mid equal to hi and is just
      // copied.
      const std::size_t mid = std::min(lo + width, lines.size());
      const std::size_t hi = std::min(lo + 2 * width, lines.size());
      std::size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) {
        // The right run wins only when its row compares strictly lower, so rows that compare equal
        // keep their order.
        scratch[out++] = compare(lines[b].param, lines[a].param, static_cast<LPARAM>(data)) < 0
                             ? lines[b++]
                             : lines[a++];
      }
      while (a < mid) scratch[out++] = lines[a++];
      while (b < hi) scratch[out++] = lines[b++];
    }
    // After each pass the result is in `lines` again, whatever the number of passes.
    lines.swap(scratch);
  }
  // The selection is lost and restored below; to the parent nothing about it has changed.
  quiet_ = true;
  // All lines out and back in at once: one at a time costs the view a
  // shift of every line after it.
  (void)view->invisibleRootItem()->takeChildren();
  QList<QTreeWidgetItem*> ordered;
  ordered.reserve(static_cast<qsizetype>(lines.size()));
  for (const Line& line : lines) ordered.push_back(line.item);
  view->addTopLevelItems(ordered);
  for (const Line& line : lines) {
    if (line.selected) line.item->setSelected(true);
    if (line.current) view->setCurrentItem(line.item, 0, QItemSelectionModel::NoUpdate);
  }
  quiet_ = false;
  return TRUE;
}

// --- Geometry and scrolling ---

BOOL CListCtrl::GetItemRect(int index, RECT* rect, UINT code) const {
  ListView* view = View();
  if (view == nullptr || rect == nullptr || view->Row(index) == nullptr) return FALSE;
  QRect r = view->RowRect(index);
  // Other codes give the whole row.
  if (code == LVIR_ICON || code == LVIR_LABEL) {
    const QRect cell = view->CellRect(index, 0);
    // A row without an icon has an icon part of width 0, so its label starts at the cell's edge.
    // With a 16 pixel icon in a cell from 0 to 120, the icon is 0 to 16 and the label 16 to 120.
    const int icon = view->Row(index)->icon(0).isNull() ? 0 : view->iconSize().width();
    r = code == LVIR_ICON
            ? QRect(cell.left(), cell.top(), icon, cell.height())
            : QRect(cell.left() + icon, cell.top(), cell.width() - icon, cell.height());
  }
  *rect = ToRect(QRect(view->ToClient(r.topLeft()), r.size()));
  return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, UINT code, RECT* rect) const {
  ListView* view = View();
  if (view == nullptr || rect == nullptr) return FALSE;
  // Column 0 goes by `code`, so the icon or the label can be asked for; other columns give their
  // cell whatever the code.
  if (subItem == 0) return GetItemRect(index, rect, code);
  const QRect r = view->CellRect(index, subItem);
  if (r.isNull()) return FALSE;
  *rect = ToRect(QRect(view->ToClient(r.topLeft()), r.size()));
  return TRUE;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  ListView* view = View();
  if (view == nullptr || info == nullptr) return -1;
  // Set before the tests, so a miss at any of the returns below leaves "nowhere" and -1 behind.
  info->flags = LVHT_NOWHERE;
  info->iItem = info->iSubItem = -1;
  const QPoint at = view->ToViewport(QPoint(info->pt.x, info->pt.y));
  // Keeps out points on the header, which belong to the client area but to no row.
  if (!view->viewport()->rect().contains(at)) return -1;
  QTreeWidgetItem* item = view->itemAt(at);
  if (item == nullptr) return -1;
  const int row = view->indexOfTopLevelItem(item);
  const int column = view->header()->logicalIndexAt(at.x());
  // To the right of the last column there is no cell, and the row doesn't count as hit.
  if (column < 0) return -1;
  info->iItem = row;
  info->iSubItem = column;
  RECT icon{};
  GetItemRect(row, &icon, LVIR_ICON);
  // Both sides are client coordinates. Without an icon the rectangle is empty, so a hit in column
  // 0 is a label hit.
  info->flags = column == 0 && info->pt.x < icon.right ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  return row;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  if (info == nullptr) return -1;
  const int row = SubItemHitTest(info);
  // This test answers for the row alone; callers that need the column use SubItemHitTest.
  info->iSubItem = 0;
  return row;
}

int CListCtrl::HitTest(POINT point, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = point;
  const int row = HitTest(&info);
  if (flags != nullptr) *flags = info.flags;
  return row;
}

int CListCtrl::GetTopIndex() const {
  ListView* view = View();
  if (view == nullptr || view->topLevelItemCount() == 0) return 0;
  // Rows scroll whole, so the one under the viewport's first pixels is the top one.
  QTreeWidgetItem* top = view->itemAt(QPoint(1, 1));
  return top ? view->indexOfTopLevelItem(top) : 0;
}

int CListCtrl::GetCountPerPage() const {
  ListView* view = View();
  if (view == nullptr) return 0;
  // Counts whole rows: a viewport 205 high with rows of 20 gives 10.
  return std::max(0, view->viewport()->height() / view->RowHeight());
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK) {
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  if (item == nullptr) return FALSE;
  if (partialOK) {
    const QRect r = view->visualItemRect(item);
    // A row showing in part is enough when partialOK is set; otherwise the view scrolls until it
    // shows.
    if (r.intersects(view->viewport()->rect())) return TRUE;
  }
  view->scrollToItem(item);
  return TRUE;
}

BOOL CListCtrl::Scroll(SIZE size) {
  ListView* view = View();
  if (view == nullptr) return FALSE;
  QScrollBar* across = view->horizontalScrollBar();
  // The scroll bar limits the value to its range, so scrolling too far stops at the edge.
  across->setValue(across->value() + size.cx);
  if (size.cy != 0) {
    // Whole lines, as a report list scrolls, rounded away from zero.
    const int h = view->RowHeight();
    // With rows of 20, 30 pixels make 2 lines and -5 make -1, so a small distance still moves the
    // list.
    const int lines = size.cy > 0 ? (size.cy + h - 1) / h : -((-size.cy + h - 1) / h);
    QScrollBar* down = view->verticalScrollBar();
    down->setValue(down->value() + lines);
  }
  return TRUE;
}

BOOL CListCtrl::RedrawItems(int first, int last) {
  ListView* view = View();
  if (view == nullptr || first < 0 || last < first) return FALSE;
  // Repaints the whole viewport whatever the range; `last` is not held against the number of rows.
  view->viewport()->update();
  return TRUE;
}

BOOL CListCtrl::Update(int index) {
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  if (item == nullptr) return FALSE;
  view->viewport()->update(view->visualItemRect(item));
  return TRUE;
}

// --- Pictures and styles ---

CImageList* CListCtrl::SetImageList(CImageList* list, int which) {
  // Read before the new list is stored, as it is the result.
  CImageList* old = GetImageList(which);
  switch (which) {
    case LVSIL_NORMAL:
      // The pointer is stored and used whenever a picture is composed, so the image list must stay
      // alive as long as it is set.
      normalImages_ = list;
      break;
    case LVSIL_SMALL:
      smallImages_ = list;
      break;
    case LVSIL_STATE:
      stateImages_ = list;
      break;
    default:
      return nullptr;
  }
  if (ListView* view = View()) {
    int cx = 0, cy = 0, sx = 0, sy = 0;
    if (smallImages_) smallImages_->GetIconSize(&cx, &cy);
    if (stateImages_) stateImages_->GetIconSize(&sx, &sy);
    // Room for the state and the small picture side by side: two lists of 16 by 16 give icons of
    // 32 by 16.
    if (cx + sx > 0) view->setIconSize(QSize(cx + sx, std::max(cy, sy)));
    // Each row's icon is a composed copy, so a new list shows only after all are made again.
    for (int i = 0; i < view->topLevelItemCount(); ++i) RefreshPicture(i);
  }
  return old;
}

CImageList* CListCtrl::GetImageList(int which) const {
  switch (which) {
    case LVSIL_NORMAL:
      return normalImages_;
    case LVSIL_SMALL:
      return smallImages_;
    case LVSIL_STATE:
      return stateImages_;
    default:
      return nullptr;
  }
}

void CListCtrl::RefreshPicture(int index) {
  ListView* view = View();
  QTreeWidgetItem* item = view ? view->Row(index) : nullptr;
  if (item == nullptr) return;
  // The state picture (index n of the state bits is image n of the state
  // list; 0 shows none, so image 0 never shows) left of
  // the small picture.
  const UINT stateIndex = (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) & 0xF;
  // The state image index sits in bits 12 to 15: a state of 0x2000 gives image 2.
  const QImage state =
      stateImages_ && stateIndex > 0 ? stateImages_->Image(static_cast<int>(stateIndex)) : QImage();
  const QImage small =
      smallImages_ ? smallImages_->Image(item->data(0, kImageRole).toInt()) : QImage();
  if (state.isNull() && small.isNull()) {
    // A null icon also tells GetItemRect that the label starts at the cell's edge.
    item->setIcon(0, QIcon());
    return;
  }
  int sx = 0, sy = 0, cx = 0, cy = 0;
  if (stateImages_) stateImages_->GetIconSize(&sx, &sy);
  if (smallImages_) smallImages_->GetIconSize(&cx, &cy);
  // At least one pixel each way, since an image of size 0 can't be painted on.
  QImage both(std::max(1, sx + cx), std::max({1, sy, cy}), QImage::Format_ARGB32);
  both.fill(Qt::transparent);
  QPainter p(&both);
  if (!state.isNull()) p.drawImage(0, 0, state);
  // The small picture starts after the state column even when this row has no state picture, so
  // the pictures line up from row to row.
  if (!small.isNull()) p.drawImage(sx, 0, small);
  p.end();
  item->setIcon(0, QIcon(QPixmap::fromImage(both)));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  const DWORD old = extendedStyle_;
  extendedStyle_ = style;
  return old;
}

void CListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
  // drawRow calls this for an owner-drawn list; here the drawing is passed on to the parent as
  // WM_DRAWITEM.
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()),
                  reinterpret_cast<LPARAM>(item));
  }
}

// --- Messages ---

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_GETITEMCOUNT:
      return GetItemCount();
    case LVM_SCROLL:
      // wParam is unsigned; going through INT_PTR keeps the sign of a distance to the left.
      return Scroll(
          SIZE{static_cast<LONG>(static_cast<INT_PTR>(wParam)), static_cast<LONG>(lParam)});
    case LVM_GETTOPINDEX:
      return GetTopIndex();
    case LVM_GETCOUNTPERPAGE:
      return GetCountPerPage();
    default:
      return CControlWnd::WindowProc(message, wParam, lParam);
  }
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_EDITLABEL: {
      CEdit* edit = EditLabel(static_cast<int>(static_cast<INT_PTR>(wParam)));
      return reinterpret_cast<LRESULT>(edit != nullptr ? edit->m_hWnd : nullptr);
    }
    case LVM_GETEDITCONTROL: {
      CEdit* edit = GetEditControl();
      return reinterpret_cast<LRESULT>(edit != nullptr ? edit->m_hWnd : nullptr);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ListView* view = View();
      if (view == nullptr) return 0;
      // Taking the focus ends a label edit that is still open, with its text, before the click is
      // matched to a row.
      view->setFocus(Qt::MouseFocusReason);
      NMITEMACTIVATE click;
      // Through SHORT, so that a point left of or above the client area comes back negative:
      // 0xFFFD is -3.
      click.ptAction =
          POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      LVHITTESTINFO hit;
      hit.pt = click.ptAction;
      const int row = SubItemHitTest(&hit);
      click.iItem = row;
      click.iSubItem = hit.iSubItem;
      if (wParam & MK_SHIFT) click.uKeyFlags |= 0x0004;    // LVKF_SHIFT
      if (wParam & MK_CONTROL) click.uKeyFlags |= 0x0002;  // LVKF_CONTROL
      // A plain click on the label of the one selected line edits it, once
      // no double click follows.
      labels_->Disarm();
      // Judged before the selection changes below, so the click that first selects a row does not
      // edit it.
      const bool editClick = message == WM_LBUTTONDOWN && (style_ & LVS_EDITLABELS) && row >= 0 &&
                             (hit.flags & LVHT_ONITEMLABEL) && hit.iSubItem == 0 &&
                             !(wParam & (MK_SHIFT | MK_CONTROL)) && GetSelectedCount() == 1 &&
                             GetItemState(row, LVIS_SELECTED) != 0;
      // The first press of a double click has already set the selection.
      if (message != WM_LBUTTONDBLCLK) {
        if (row < 0) {
          // A click beside the rows clears the selection; with Ctrl it is left alone.
          if (!(wParam & MK_CONTROL)) SetItemState(-1, 0, LVIS_SELECTED);
        } else if ((wParam & MK_CONTROL) && !(style_ & LVS_SINGLESEL)) {
          // Toggles the selection and always gives the focus: with 2 for selected and 1 for
          // focused, an unselected row gets 3 and a selected one 1.
          ChangeState(row, (GetItemState(row, LVIS_SELECTED) ^ LVIS_SELECTED) | LVIS_FOCUSED,
                      LVIS_SELECTED | LVIS_FOCUSED);
        } else if (message == WM_LBUTTONDOWN || !GetItemState(row, LVIS_SELECTED)) {
          // A left press, or a right press on an unselected row, leaves that row as the sole
          // selection. A right press on a selected row doesn't get here, so a menu can act on the
          // whole selection.
          for (int i = 0; i < GetItemCount(); ++i) {
            if (i != row) ChangeState(i, 0, LVIS_SELECTED);
          }
          ChangeState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
      }
      if (row >= 0) click.lParam = static_cast<LPARAM>(GetItemData(row));
      // Armed before the click notice, so that a deletion made by the parent in answer to it can
      // still disarm the edit.
      if (editClick) {
        QTreeWidgetItem* line = view->Row(row);
        labels_->Arm([this, line] {
          ListView* v = View();
          // The row is found again by its pointer, as its index may have changed while the timer
          // ran; one that is gone gives -1.
          const int at = v != nullptr ? v->indexOfTopLevelItem(line) : -1;
          if (at >= 0 && GetItemState(at, LVIS_SELECTED) != 0) EditLabel(at);
        });
      }
      // Sent after the selection has changed, so the parent sees the new one when it asks.
      SendNotifyToParent(&click.hdr, message == WM_LBUTTONDOWN   ? NM_CLICK
                                     : message == WM_RBUTTONDOWN ? NM_RCLICK
                                                                 : NM_DBLCLK);
      return 0;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}
