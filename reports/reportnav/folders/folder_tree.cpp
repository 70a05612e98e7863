/*
 * Shows the shared folder rows as an owner-drawn list and turns mouse input into opening,
 * selecting, renaming and dragging of nodes. Rows() holds the true order and selection; SyncRows
 * copies them into the list control after each change, and DrawItem paints from the nodes and
 * writes the drawn positions back into them. Mouse and key events first pass an event filter,
 * which handles double clicks and drags and leaves the rest to the list. A rename runs through
 * flags on the node: a pending flag makes DrawItem open the edit box, whose messages come back to
 * WindowProc to commit or cancel. Drags are run by the broker, with which the tree registers as a
 * client.
 */
#include "reports/reportnav/folders/folder_tree.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>

#include "platform/core/messages.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_menu.h"
#include "reports/reportnav/controls/drag_broker_window.h"
#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/resultedit/inplace_edit.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"

namespace pm::reportnav {

namespace {

// Holds a plain pointer and owns nothing, so a tree has to take itself out before it goes; its
// destructor does so.
CFolderTree*& Shown() {
  static CFolderTree* tree = nullptr;
  return tree;
}

// The colour handed to DrawTransparentBitmap as the one to leave out, for both the button and the
// node pictures.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// The fallback serves both for a missing bitmap and for one whose data cannot be read, so the
// metrics do not end up with a zero size.
SIZE SizeOf(HBITMAP bitmap, SIZE fallback) {
  BITMAP info{};
  if (bitmap != nullptr && GetObject(bitmap, sizeof info, &info) != 0)
    return SIZE{info.bmWidth, info.bmHeight};
  return fallback;
}

}  // namespace

// A double click reaches the node as one (the list's own filter reads it as
// a press).
class FolderTreeDoubleClicks : public QObject {
 public:
  explicit FolderTreeDoubleClicks(CFolderTree* tree) : tree_(tree) {}
  // Returning true ends the event here; false passes it on to the list. Keys are passed on even
  // during a drag, since they merely refresh the cursor.
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
      // Ctrl pressed or released over a zone switches its cursor at once.
      if (tree_->IsDragging()) controls::Broker().UpdateCursor();
      return false;
    }
    if (type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
      return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = me->position().toPoint();
    const POINT point{p.x(), p.y()};
    // The lowest bit tells whether the left button is held. DragMove tests it before starting a
    // drag, so that a move without the button cannot begin one.
    const UINT keys = ((me->modifiers() & Qt::ControlModifier) ? controls::kKeyCtrl : 0) |
                      ((me->modifiers() & Qt::ShiftModifier) ? controls::kKeyShift : 0) |
                      ((me->buttons() & Qt::LeftButton) ? 1u : 0u);
    switch (type) {
      case QEvent::MouseButtonDblClick:
        if (me->button() != Qt::LeftButton) return false;
        tree_->OnLButtonDblClk(0, point);
        return true;
      case QEvent::MouseMove:
        return tree_->DragMove(keys, point);
      default:
        // On a release the button is no longer among the held ones, so the test is on the button
        // that caused the event.
        return me->button() == Qt::LeftButton && tree_->DragRelease(point);
    }
  }

 private:
  CFolderTree* tree_;
};

void SetShownFolderTree(CFolderTree* tree) { Shown() = tree; }

CFolderTree* ShownFolderTree() { return Shown(); }

// This grey brush draws the connecting lines when the shared graphics have no checkered brush.
CFolderTree::CFolderTree() { lineBrush_ = CreateSolidBrush(RGB(128, 128, 128)); }

CFolderTree::~CFolderTree() {
  if (Shown() == this) SetShownFolderTree(nullptr);
  edit_.reset();
  // The filter holds a plain pointer to this tree. Deleting it also takes it off the list and its
  // viewport, so no later event can reach the tree through it.
  doubleClicks_.reset();
  for (auto& [id, bitmap] : bitmaps_)
    if (bitmap != nullptr) DeleteObject(bitmap);
  if (lineBrush_ != nullptr) DeleteObject(lineBrush_);
}

// The tree owns the bitmaps and frees them in its destructor; callers must not delete them. A
// failed load is stored as null too and is not tried again, which is why DrawItem has a drawn box
// to fall back on.
HBITMAP CFolderTree::Bitmap(UINT id) {
  auto it = bitmaps_.find(id);
  if (it != bitmaps_.end()) return it->second;
  HBITMAP bitmap = LoadBitmap(BrowserModule(), MAKEINTRESOURCE(id));
  bitmaps_[id] = bitmap;
  return bitmap;
}

// Takes a point in the list's viewport. Without a list widget the result is 0, 0.
POINT CFolderTree::ToScreen(POINT point) const {
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  const QPoint global =
      list != nullptr ? list->viewport()->mapToGlobal(QPoint(point.x, point.y)) : QPoint();
  return POINT{global.x(), global.y()};
}

// The row's rectangle on the screen. With a top row of 5 and a height of 18, row 7 begins (7 - 5)
// * 18 = 36 below the top of the viewport; rows above the top row get positions above it. The 18
// stands in until the metrics are computed.
RECT CFolderTree::RowRect(int row) const {
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  const int height = metrics_.rowHeight > 0 ? metrics_.rowHeight : 18;
  const int width = list != nullptr ? list->viewport()->width() : 0;
  const POINT a = ToScreen(POINT{0, (row - GetTopIndex()) * height});
  return RECT{a.x, a.y, a.x + width, a.y + height};
}

void CFolderTree::RegisterWithBroker(const char* name) {
  // The broker's window holds the capture through a drag and shows its
  // cursors; the main frame makes it, else it is made here under the list's
  // top-level window.
  if (controls::BrokerWindow() == nullptr && GetWidget() != nullptr)
    controls::CreateBrokerWindow(CWnd::FromWidget(GetWidget()->window()));
  controls::Broker().RegisterClient(
      m_hWnd, name, [this](controls::CDragDropClient& client, int code) -> BOOL {
        if (code == controls::kClientBegin) {
          auto* list = qobject_cast<QListWidget*>(GetWidget());
          const int height = metrics_.rowHeight > 0 ? metrics_.rowHeight : 18;
          // Counts whole rows and at least one: a viewport of 100 with rows of 18 gives 5, and one
          // of 10 still gives 1.
          const int visible =
              list != nullptr ? std::max(1, list->viewport()->height() / height) : 1;
          return OfferFolderZones(client, GetTopIndex(), visible,
                                  [this](int row) { return RowRect(row); });
        }
        if (code == controls::kClientEnd) {
          // After the drop: no highlight stays, the lines follow the rows.
          ClearDropHighlights();
          SyncRows();
        }
        return TRUE;
      });
}

// Both halves are needed: the broker can be running a drag begun by another client, and this
// tree's flag may still be set after the broker has finished.
bool CFolderTree::IsDragging() const { return dragging_ && controls::Broker().IsDragging(); }

UINT CFolderTree::ShownCursor() const { return controls::Broker().ShownCursor(); }

// Returns true when the move belongs to a drag and the list must not see it. Before a drag it
// waits until the pressed node is the rename candidate, the left button is held and the pointer
// has gone far enough from the press.
bool CFolderTree::DragMove(UINT keys, POINT point) {
  controls::CDragDropBroker& broker = controls::Broker();
  if (dragging_) {
    // The broker's window takes the moves once the drag runs; without it
    // (no capture) the list hands them on itself.
    if (broker.IsDragging()) broker.MouseMove(ToScreen(point), m_hWnd, keys);
    return true;
  }
  CBrowseNode* candidate = Renaming().candidate;
  if (candidate == nullptr || !(candidate->Flags() & kNodePressed) || !(keys & 1u)) return false;
  const POINT press{Renaming().press.x, Renaming().press.y};
  if (!DragStarts(press, point)) return false;
  const int row = Rows().FindRow(candidate);
  if (!candidate->BeginDrag(RowRect(row), m_hWnd)) return false;
  // BeginDrag can succeed without a drag still running afterwards, so the flag takes the broker's
  // state and not the return value.
  dragging_ = broker.IsDragging();
  if (dragging_) broker.MouseMove(ToScreen(point), m_hWnd, keys);
  return true;
}

// A drag the broker has already ended still needs its flag cleared and the rows synced, so
// EndOfDrag runs in either case.
bool CFolderTree::DragRelease(POINT point) {
  if (!dragging_) return false;
  if (controls::Broker().IsDragging()) controls::Broker().Release(ToScreen(point));
  EndOfDrag();
  return true;
}

void CFolderTree::EndOfDrag() {
  dragging_ = false;
  SyncRows();
}

void CFolderTree::OnLButtonDblClk(UINT flags, POINT point) {
  // The first click may have started the rename timer. It is stopped so that a double click does
  // not also open the edit box.
  if (timer_ != nullptr) timer_->stop();
  NoteShownRows();
  const int height = metrics_.rowHeight > 0 ? metrics_.rowHeight : 18;
  // The point is relative to the viewport: with a top row of 5 and rows of 18, a click at y 40
  // gives 5 + 40 / 18 = 7. A click below the last row yields no node.
  const int row = GetTopIndex() + point.y / height;
  if (CBrowseNode* node = NodeAt(row)) {
    // The marks and the press from the first click are cleared before the node acts, so that
    // neither a rename nor a drag follows from them.
    node->CancelMarks();
    node->EndPress();
    node->OnDoubleClick(row, flags, point.x, point.y);
    SyncRows();
  }
}

void CFolderTree::ComputeMetrics() {
  // The filter is installed once, however often the metrics are computed. It goes on the viewport
  // for the mouse and on the list for the keys. Qt calls the filter installed last first, so it
  // sees a double click before filters that were already there.
  if (doubleClicks_ == nullptr && GetWidget() != nullptr) {
    if (auto* list = qobject_cast<QListWidget*>(GetWidget())) {
      doubleClicks_ = std::make_unique<FolderTreeDoubleClicks>(this);
      list->viewport()->installEventFilter(doubleClicks_.get());
      list->installEventFilter(doubleClicks_.get());
    }
  }
  HDC dc = pm::platform::gdi::CreateMeasuringDC();
  HFONT font = report::Graphics().normal;
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The old font goes back before the context is deleted, because the normal font is shared and
  // must not stay selected in it.
  if (old != nullptr) SelectObject(dc, old);
  DeleteDC(dc);
  const SIZE folder = SizeOf(Bitmap(kBmpFolder), SIZE{16, 16});
  const SIZE button = SizeOf(report::Graphics().minusBox, SIZE{9, 9});
  metrics_ = OutlineMetrics::Compute(folder, button, tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 6,
                                     tm.tmHeight > 0 ? tm.tmHeight : 13);
}

// The item data is the node pointer that SyncRows stored. It stays valid as long as the list
// matches Rows(), so changes to the rows need a sync before rows are looked up here.
CBrowseNode* CFolderTree::NodeAt(int row) const {
  if (row < 0 || row >= GetCount()) return nullptr;
  return reinterpret_cast<CBrowseNode*>(GetItemData(row));
}

// Rebuilds the list from Rows(). The flag stops a nested call, since filling, selecting and
// scrolling can send notifications that lead back here while the list is half filled.
void CFolderTree::SyncRows() {
  if (syncing_ || m_hWnd == nullptr) return;
  syncing_ = true;
  // Read before ResetContent, which loses the scroll position.
  const int top = GetTopIndex();
  ResetContent();
  const FolderRows& rows = Rows();
  // The pointer is not text: an owner-drawn list without the has-strings style keeps the value
  // passed as the item data, and NodeAt and DrawItem read it back as a node.
  for (CBrowseNode* node : rows.rows) AddString(reinterpret_cast<LPCSTR>(node));
  for (size_t i = 0; i < rows.rows.size(); ++i)
    if (rows.IsSelected(rows.rows[i]) && SetSel(static_cast<int>(i), TRUE) == LB_ERR)
      SetCurSel(static_cast<int>(i));  // a list of single selection
  // An opening that ran past the shown rows scrolls once; else the list
  // stays where the user left it (by the wheel or the bar too).
  SetTopIndex(rows.pendingTop >= 0 ? rows.pendingTop : top);
  // Used up once, so that the next sync keeps the position the user has scrolled to.
  Rows().pendingTop = -1;
  NoteShownRows();
  HDC dc = pm::platform::gdi::CreateMeasuringDC();
  HFONT font = report::Graphics().normal;
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  // The widest row sets how far the list scrolls sideways. The names are measured with the font
  // DrawItem uses, or the end of a long label could not be reached.
  SetHorizontalExtent(
      OutlineExtent(rows.rows, metrics_, rows.BaseLevel(), [dc](const std::string& t) {
        SIZE size{};
        GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &size);
        return static_cast<int>(size.cx);
      }));
  if (old != nullptr) SelectObject(dc, old);
  DeleteDC(dc);
  syncing_ = false;
}

// Records the top row and the number of whole rows in view, for code that works on the shared rows
// without the list. A viewport of 200 with rows of 18 gives 11. If it is lower than one row, as
// before the first layout, the earlier count stays.
void CFolderTree::NoteShownRows() {
  FolderRows& rows = Rows();
  rows.top = GetTopIndex();
  const int height = metrics_.rowHeight > 0 ? metrics_.rowHeight : 18;
  if (auto* list = qobject_cast<QListWidget*>(GetWidget());
      list != nullptr && list->viewport()->height() >= height)
    rows.visibleRows = list->viewport()->height() / height;
}

void CFolderTree::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = static_cast<UINT>(metrics_.rowHeight > 0 ? metrics_.rowHeight : 18);
}

void CFolderTree::DrawItem(DRAWITEMSTRUCT* d) {
  const RECT& r = d->rcItem;
  if (r.right <= r.left || r.bottom <= r.top) return;
  auto* node = reinterpret_cast<CBrowseNode*>(d->itemData);
  if (node == nullptr) return;
  const OutlineMetrics& m = metrics_;
  // Drawing also updates the node: its list index and the offsets of button, picture and label,
  // all relative to the row's left edge. They describe the row as last drawn.
  node->listIndex = static_cast<LONG>(d->itemID);
  HBRUSH window = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(d->hDC, &r, window);
  DeleteObject(window);
  const OutlineRow row = LayOutRow(node, r.bottom - r.top, m, Rows().BaseLevel());
  HBRUSH lines =
      report::Graphics().checkeredBrush != nullptr ? report::Graphics().checkeredBrush : lineBrush_;
  for (const RECT& line : row.lines) {
    RECT at{r.left + line.left, r.top + line.top, r.left + line.right, r.top + line.bottom};
    FillRect(d->hDC, &at, lines);
  }
  SetBkMode(d->hDC, TRANSPARENT);
  if (row.button) {
    HBITMAP button = node->IsOpen() ? report::Graphics().minusBox : report::Graphics().plusBox;
    const POINT at{r.left + row.buttonX, r.top + m.buttonY};
    if (button != nullptr) {
      DrawTransparentBitmap(d->hDC, button, at, kTransparent);
    } else {
      // A drawn box with a minus, and the plus's upright when closed.
      RECT box{at.x, at.y, at.x + m.buttonWidth, at.y + m.buttonHeight};
      HBRUSH frame = CreateSolidBrush(RGB(128, 128, 128));
      FrameRect(d->hDC, &box, frame);
      RECT bar{at.x + 2, at.y + m.buttonHeight / 2, at.x + m.buttonWidth - 2,
               at.y + m.buttonHeight / 2 + 1};
      HBRUSH ink = CreateSolidBrush(RGB(0, 0, 0));
      FillRect(d->hDC, &bar, ink);
      if (!node->IsOpen()) {
        RECT upright{at.x + m.buttonWidth / 2, at.y + 2, at.x + m.buttonWidth / 2 + 1,
                     at.y + m.buttonHeight - 2};
        FillRect(d->hDC, &upright, ink);
      }
      DeleteObject(ink);
      DeleteObject(frame);
    }
    // Written for rows with a button alone; other rows keep the values they had.
    node->buttonX = row.buttonX;
    node->buttonWidth = m.buttonWidth;
  }
  const UINT id = node->IsOpen() ? node->GetOpenBitmap() : node->GetBitmap();
  if (HBITMAP bitmap = Bitmap(id)) {
    DrawTransparentBitmap(d->hDC, bitmap, POINT{r.left + row.bitmapX, r.top + m.bitmapY},
                          kTransparent);
  } else {
    RECT box{r.left + row.bitmapX + 2, r.top + m.bitmapY + 2,
             r.left + row.bitmapX + m.bitmapWidth - 2, r.top + m.bitmapY + m.bitmapHeight - 2};
    HBRUSH fill = CreateSolidBrush(node->IsReportNode() ? RGB(64, 128, 192) : RGB(224, 192, 96));
    FillRect(d->hDC, &box, fill);
    DeleteObject(fill);
  }
  node->bitmapX = row.bitmapX;
  node->bitmapWidth = m.bitmapWidth;
  const std::string name = node->GetName();
  HFONT font = report::Graphics().normal;
  HGDIOBJ old = font != nullptr ? SelectObject(d->hDC, font) : nullptr;
  SIZE text{};
  GetTextExtentPoint32(d->hDC, name.c_str(), static_cast<int>(name.size()), &text);
  // The label is the text plus half a character on each side: a text 60 wide with a half character
  // of 3 gives 66.
  RECT label{r.left + row.labelX, r.top, r.left + row.labelX + text.cx + 2 * m.halfChar, r.bottom};
  if (node->Flags() & kNodeRenamePending) {
    // EndEdit must come before the flag is set: it clears kNodeEditing on the rename candidate,
    // which can be this very node.
    EndEdit();
    node->ClearFlags(kNodeRenamePending);
    node->SetFlags(kNodeEditing);
    OpenEditBox(node, label);
  }
  // While the box is open the label beneath it is not painted, and its offsets and tip stay as
  // they were. This early way out has to restore the font itself.
  if (node->Flags() & kNodeEditing) {
    if (old != nullptr) SelectObject(d->hDC, old);
    return;
  }
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  if (selected) {
    HBRUSH highlight = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(d->hDC, &label, highlight);
    DeleteObject(highlight);
  }
  if (node->Flags() & kNodeDropHighlight) {
    HBRUSH frame = CreateSolidBrush(RGB(0, 0, 128));
    FrameRect(d->hDC, &label, frame);
    DeleteObject(frame);
  }
  SetTextColor(d->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  TextOut(d->hDC, label.left + m.halfChar, r.top + m.textY, name.c_str(),
          static_cast<int>(name.size()));
  if (old != nullptr) SelectObject(d->hDC, old);
  node->labelX = row.labelX;
  node->labelWidth = label.right - label.left;
  // The tip's position is recorded when the drawing is for this list's own window; a drawing for
  // another window leaves it alone.
  if (d->hwndItem == m_hWnd)
    SetItemTipInfo(static_cast<int>(d->itemID), static_cast<WORD>(label.left - r.left),
                   static_cast<WORD>(node->labelWidth), static_cast<WORD>(r.bottom - r.top));
}

void CFolderTree::OpenEditBox(CBrowseNode* node, const RECT& label) {
  // The item is drawn in its own rectangle; the box goes over the row in the list.
  const int height = metrics_.rowHeight > 0 ? metrics_.rowHeight : 18;
  // The row's top within the viewport: row 7 under a top row of 5 with rows of 18 gives 36. The
  // label's own top cannot serve, as it is relative to the rectangle being drawn.
  const int top = (Rows().FindRow(node) - GetTopIndex()) * height;
  // A label past the right edge is scrolled into view; the box follows the
  // list's horizontal position.
  int scroll = 0;
  if (auto* list = qobject_cast<QListWidget*>(GetWidget())) {
    QScrollBar* bar = list->horizontalScrollBar();
    const int to = EditBoxScroll(label.left, label.right, bar->value(), list->viewport()->width());
    // A negative result means that no scrolling is needed. The position is read back afterwards
    // because the bar limits it, and the box must follow the real value.
    if (to >= 0) bar->setValue(std::min(to, bar->maximum()));
    scroll = bar->value();
  }
  RECT at{label.left - scroll, top, label.right + metrics_.halfChar - scroll, top + height};
  edit_ = std::make_unique<resultedit::CInplaceEditBox>();
  const std::string name = node->GetName();
  if (!edit_->Create(this, 1, at, report::Graphics().normal, 2, name.c_str())) edit_.reset();
}

void CFolderTree::EndEdit() {
  // The flag goes first: destroying the box can take its focus away and so bring a commit, and
  // CommitRename without the flag cancels the marks and stores no text.
  if (CBrowseNode* candidate = Renaming().candidate) candidate->ClearFlags(kNodeEditing);
  if (edit_ != nullptr) {
    // Released before the window is destroyed, so that a message arriving meanwhile finds no box
    // in edit_.
    resultedit::CInplaceEditBox* box = edit_.release();
    box->DestroyWindow();
    delete box;
  }
}

// The wait is the double-click interval, so a second click can still stop the timer in
// OnLButtonDblClk. Starting it again while it runs begins the wait anew.
void CFolderTree::StartRenameTimer() {
  if (timer_ == nullptr) {
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
      if (RenameTimerProc()) {
        SyncRows();
        // Repaints at once, because the edit box is opened by the drawing of the row.
        if (GetWidget() != nullptr) GetWidget()->repaint();
      }
    });
  }
  timer_->start(QApplication::doubleClickInterval());
}

// FALSE means that there was no candidate at all. A candidate that was clicked or marked but not
// yet being edited has its marks cleared and keeps its name, and the result is TRUE.
BOOL CFolderTree::CommitRename() {
  CBrowseNode* candidate = Renaming().candidate;
  if (candidate == nullptr) return FALSE;
  std::string text;
  if (edit_ != nullptr) edit_->GetText(text);
  if (!(candidate->Flags() & kNodeEditing)) {
    candidate->CancelMarks();
    return TRUE;
  }
  candidate->CommitRename(text);
  candidate->CancelMarks();
  SyncRows();
  return TRUE;
}

void CFolderTree::OnLButtonDown(UINT flags, POINT point) {
  // An opening scrolls from where the list is now.
  NoteShownRows();
  const int height = metrics_.rowHeight > 0 ? metrics_.rowHeight : 18;
  const int row = GetTopIndex() + point.y / height;
  CBrowseNode* node = NodeAt(row);
  // Noted before the base class handles the click, which can change the selection; afterwards it
  // could not be told whether the row had been selected already.
  Renaming().rowWasSelected = node != nullptr && GetSel(row) > 0;
  CBrowseNode* candidate = Renaming().candidate;
  if (candidate != nullptr && candidate != node &&
      (candidate->Flags() & (kNodeLabelClicked | kNodeRenamePending | kNodeEditing))) {
    // A click elsewhere commits the rename and goes no further.
    if (CommitRename()) {
      candidate->EndPress();
      Renaming().candidate = nullptr;
      return;
    }
  }
  CListBoxWithTips::OnLButtonDown(flags, point);
  if (node == nullptr) return;
  // A result of 0 means that the click did not open or close the node, so it selects it. In both
  // cases the sync then brings the list in line with the rows.
  if (node->ToggleOpen(row, flags, point.x, point.y) == 0) node->Select(true);
  SyncRows();
}

void CFolderTree::OnRButtonDown(UINT flags, POINT point) {
  CListBoxWithTips::OnRButtonDown(flags, point);
  const int height = metrics_.rowHeight > 0 ? metrics_.rowHeight : 18;
  const int row = GetTopIndex() + point.y / height;
  CBrowseNode* node = NodeAt(row);
  if (node == nullptr) return;
  CBrowseNode* candidate = Renaming().candidate;
  if (candidate != nullptr &&
      (candidate->Flags() & (kNodeLabelClicked | kNodeRenamePending | kNodeEditing))) {
    // Unlike a left click, a right click goes on after ending the rename, even when it falls on
    // the node being renamed, and opens the menu. The node was looked up before the commit refills
    // the list.
    CommitRename();
    Renaming().candidate = nullptr;
  }
  node->ShowContextMenu(row, flags, point.x, point.y);
  SyncRows();
}

// The frame owns the menu, so the chosen command goes to it as a number. Without a frame window no
// menu appears. The point is relative to the viewport and is turned into screen coordinates.
void CFolderTree::ShowNodeMenu(const std::vector<NodeMenuItem>& items, int x, int y) {
  CWnd* frame = CWnd::FromHandle(FolderFrame().frameWindow());
  if (frame == nullptr || frame->m_hWnd == nullptr) return;
  CMenu menu;
  menu.CreatePopupMenu();
  for (const NodeMenuItem& item : items)
    menu.AppendMenu(MF_STRING, NumberOf(item.command), item.text.c_str());
  const POINT at = ToScreen(POINT{x, y});
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, frame);
}

LRESULT CFolderTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case 0x2B11:  // the edit field's Enter
    case 0x2B13:  // and its lost focus commit
      CommitRename();
      return 0;
    case WM_LBUTTONUP:
      // The broker's release of a drag this list started: the press ends.
      if (dragging_) {
        // The message is used up here, so the list does not take the end of a drag for a click.
        // The rows were refreshed by the broker's end notice, handled in RegisterWithBroker.
        dragging_ = false;
        return 0;
      }
      break;
    case 0x2B12:  // Escape: no rename
      // Clears the marks without reading the box, so the node keeps its name; the sync then
      // redraws the row.
      if (Renaming().candidate != nullptr) Renaming().candidate->CancelMarks();
      SyncRows();
      return 0;
    default:
      break;
  }
  return CListBoxWithTips::WindowProc(message, wParam, lParam);
}

}  // namespace pm::reportnav
