/*
 * Paints a tree model in a scroll area, passes mouse and keys on to TreeInput, and adds a combo
 * box whose entries carry a level and a 32-bit value. A model change arrives through the listener,
 * which updates the client size and the vertical bar at once but leaves the horizontal range,
 * which needs text measured, to the next paint. The layout holds the scroll position and the bars
 * mirror it; syncing_ keeps a bar set by the code from being read back as a user's scroll. Fonts
 * and pictures are converted once per handle and cached until ForgetHandles.
 */
#include "platform/qt/qt_tree.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/core/codepage.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_gdi_internal.h"

namespace pm::platform::ui {

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QString Q(const std::string& s) { return ToQString(s.data(), static_cast<int>(s.size())); }

// What a row shows of its text: no row shows more than this, and a text
// of megabytes would be measured and laid out whole on every change.
QString Shown(const std::string& s) {
  // The three dots count towards the limit: a text of 300 bytes shows its first 252 and "...", 255
  // in all, while one of exactly 255 is shown whole.
  constexpr std::size_t kLongest = 255;
  if (s.size() <= kLongest) return Q(s);
  return ToQString(s.data(), static_cast<int>(kLongest - 3)) + QStringLiteral("...");
}

std::string FromQ(const QString& s) {
  // QString holds 16-bit units, so the cast only renames them; the length is passed along, so an
  // embedded zero does not end the text.
  return pm::cp1252::FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}

// Mouse events of a scroll area come in viewport coordinates, the same origin as the layout's
// rectangles, so no shift is needed.
POINT Pt(const QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  return POINT{p.x(), p.y()};
}

// Translates Qt's key code to the Windows virtual-key code that TreeInput takes. 0 means the tree
// has no use for the key, and keyPressEvent then leaves it to the base class.
UINT VirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Up:
      return kTreeKeyUp;
    case Qt::Key_Down:
      return kTreeKeyDown;
    case Qt::Key_Left:
      return kTreeKeyLeft;
    case Qt::Key_Right:
      return kTreeKeyRight;
    case Qt::Key_Home:
      return kTreeKeyHome;
    case Qt::Key_End:
      return kTreeKeyEnd;
    case Qt::Key_PageUp:
      return kTreeKeyPrior;
    case Qt::Key_PageDown:
      return kTreeKeyNext;
    case Qt::Key_Escape:
      return kTreeKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Insert:
      return 0x2D;
    default:
      // Both number ranges run without gaps, so the distance from F1 carries over: F5 is 4 after
      // F1 and gives 0x74.
      if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 0x70 + (qtKey - Qt::Key_F1);
      if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ||
          (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        // Qt's codes for A to Z and 0 to 9 are the ASCII values, which are the virtual-key codes
        // as well.
        return static_cast<UINT>(qtKey);
      }
      return 0;
  }
}

}  // namespace

// The layout knows no fonts and measures through a callback into this view. The callback reads
// treeFont_ and fonts_, which are declared after layout_, so it must not run before all members
// are constructed.
TreeView::TreeView(TreeModel& model, QWidget* parent, TreeMetrics metrics)
    : QAbstractScrollArea(parent),
      model_(model),
      layout_(model, metrics, [this](int item, int column) { return MeasureText(item, column); }),
      input_(model, layout_) {
  setFocusPolicy(Qt::StrongFocus);
  // Moves are reported without a button held too, so TreeInput also sees plain hovering.
  viewport()->setMouseTracking(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  model_.SetListener([this](unsigned what) { ModelChanged(what); });
  layout_.SetClient(viewport()->width(), viewport()->height());
  SyncScrollBars();
}

// The model outlives the view and its listener captured this; left in place, the next change would
// call into a destroyed object.
TreeView::~TreeView() { model_.SetListener(nullptr); }

void TreeView::SetTreeFont(HFONT font) {
  treeFont_ = font;
  // The callback is the one from the constructor, but its answers differ now, because CellFont
  // falls back to treeFont_.
  layout_.SetMeasure([this](int item, int column) { return MeasureText(item, column); });
  SyncScrollBars();
  viewport()->update();
}

// Can still be null, when neither the cell nor the tree has a font; CellFont then draws with the
// widget's own.
HFONT TreeView::ItemFont(int item) const {
  HFONT f = model_.Font(item, 0);
  return f ? f : treeFont_;
}

void TreeView::SetColumnWidths(std::vector<int> widths) {
  layout_.SetColumnWidths(std::move(widths));
  SyncScrollBars();
  viewport()->update();
}

// The caches are keyed by handle value, so a new object under a reused handle would otherwise be
// shown as the old one. This neither repaints nor updates the bars; Refresh does that.
void TreeView::ForgetHandles() {
  fonts_.clear();
  pictures_.clear();
  layout_.SetMeasure([this](int item, int column) { return MeasureText(item, column); });
}

void TreeView::EnsureVisible(int item) {
  layout_.EnsureVisible(item);
  SyncScrollBars();
  viewport()->update();
}

void TreeView::Refresh() {
  SyncScrollBars();
  viewport()->update();
}

QFont TreeView::CellFont(int item, int column) const {
  HFONT h = model_.Font(item, column);
  if (!h) h = treeFont_;
  // The widget's font is not cached, so a later change of it takes effect at once.
  if (!h) return font();
  auto it = fonts_.find(h);
  if (it != fonts_.end()) return it->second;
  LOGFONT lf{};
  // GetObject answers the number of bytes written; anything but a full LOGFONT means the handle
  // gave no font, and the fallback is cached under it.
  QFont f = GetObject(h, sizeof lf, &lf) == sizeof lf ? FontFromLogFont(lf) : font();
  fonts_.emplace(h, f);
  return f;
}

// The pointer leads into the map, whose entries stay put when others are added; it holds until
// ForgetHandles. A failed conversion is stored as a null pixmap, so it is not tried again at every
// paint.
const QPixmap* TreeView::PictureOf(HBITMAP bitmap) const {
  if (!bitmap) return nullptr;
  auto it = pictures_.find(bitmap);
  if (it == pictures_.end()) {
    QImage img = ImageFromBitmap(bitmap);
    QPixmap pm;
    if (!img.isNull()) {
      img = img.convertToFormat(QImage::Format_ARGB32);
      // Taken by value before the loop, because the loop clears the top-left pixel itself first.
      const QRgb key = img.pixel(0, 0);
      for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
          // Alpha is left out of the comparison: 0xFFFF00FF and 0x00FF00FF both match on FF00FF.
          // Pixels of that colour inside the picture become transparent as well.
          if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
        }
      }
      pm = QPixmap::fromImage(img);
    }
    it = pictures_.emplace(bitmap, pm).first;
  }
  return it->second.isNull() ? nullptr : &it->second;
}

int TreeView::MeasureText(int item, int column) const {
  // Measures the shortened text that paintEvent draws, so the width fits what is on screen.
  return QFontMetrics(CellFont(item, column)).horizontalAdvance(Shown(model_.Text(item, column)));
}

// Deliberately measures nothing: the horizontal range is only marked stale, so a long run of
// changes stays cheap.
void TreeView::ModelChanged(unsigned) {
  if (syncing_) return;
  syncing_ = true;
  layout_.SetClient(viewport()->width(), viewport()->height());
  const int page = layout_.RowsPerPage();
  verticalScrollBar()->setRange(0, std::max(0, model_.RowCount() - page));
  verticalScrollBar()->setPageStep(page);
  verticalScrollBar()->setValue(layout_.TopRow());
  syncing_ = false;
  horizontalStale_ = true;
  viewport()->update();
}

// Setting a range can show or hide a bar, which resizes the viewport and comes back here through
// resizeEvent; setting a value ends in scrollContentsBy. syncing_ stops both.
void TreeView::SyncScrollBars() {
  if (syncing_) return;
  syncing_ = true;
  layout_.SetClient(viewport()->width(), viewport()->height());
  const int rows = model_.RowCount();
  const int page = layout_.RowsPerPage();
  // With 100 rows and 20 to a page the top row runs from 0 to 80; when all rows fit, the range is
  // empty and the bar hides.
  verticalScrollBar()->setRange(0, std::max(0, rows - page));
  verticalScrollBar()->setPageStep(page);
  verticalScrollBar()->setValue(layout_.TopRow());
  SyncHorizontalRange();
  syncing_ = false;
}

// Must be called with syncing_ set, as both callers do, or setValue would write back into the
// layout.
void TreeView::SyncHorizontalRange() {
  horizontalStale_ = false;
  const int content = layout_.ContentWidth();
  horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
  horizontalScrollBar()->setSingleStep(layout_.Metrics().indent);
  horizontalScrollBar()->setValue(layout_.XOffset());
}

void TreeView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  SyncScrollBars();
}

// The deltas are ignored: the layout takes the bars' absolute values and the whole viewport is
// repainted.
void TreeView::scrollContentsBy(int, int) {
  if (syncing_) return;
  layout_.SetTopRow(verticalScrollBar()->value());
  layout_.SetXOffset(horizontalScrollBar()->value());
  viewport()->update();
}

void TreeView::paintEvent(QPaintEvent*) {
  if (horizontalStale_ && !syncing_) {
    syncing_ = true;
    SyncHorizontalRange();
    syncing_ = false;
  }
  QPainter p(viewport());
  const QPalette& pal = palette();
  p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
  const TreeMetrics& m = layout_.Metrics();
  const int first = layout_.TopRow();
  // Goes past the full page so that a row cut off at the bottom is painted too: from row 10 with
  // 20 to a page, rows 10 to 31. A negative item ends the loop earlier.
  const int last = first + layout_.RowsPerPage() + 1;
  const int selected = model_.Selection();
  QPen linePen(pal.color(QPalette::Mid), 1, Qt::DotLine);
  for (int row = first; row <= last; ++row) {
    const int item = model_.ItemAtRow(row);
    if (item < 0) break;
    const RECT rr = layout_.RowRect(item);
    const int mid = (rr.top + rr.bottom) / 2;
    const int level = model_.Level(item);
    // Connector lines: a vertical line in each ancestor's column that has a
    // sibling below, the elbow into the item's own column.
    if (m.buttons) {
      p.setPen(linePen);
      const int x0 = -layout_.XOffset();
      int a = model_.Parent(item);
      // lv and a climb together, so lv is the level of ancestor a. With an indent of 16 and no
      // offset, the line for level 2 stands at x = 40. An ancestor without a later sibling leaves
      // its column empty.
      for (int lv = level - 1; lv >= 0 && a >= 0; --lv, a = model_.Parent(a)) {
        if (model_.NextSibling(a) >= 0) {
          int x = x0 + lv * m.indent + m.indent / 2;
          p.drawLine(x, rr.top, x, rr.bottom);
        }
      }
      int x = x0 + level * m.indent + m.indent / 2;
      // The very first root has nothing above it, so its line starts at the middle; a last
      // sibling's line ends there, which forms the elbow.
      bool above = model_.Parent(item) >= 0 || model_.PrevSibling(item) >= 0;
      p.drawLine(x, above ? rr.top : mid, x, model_.NextSibling(item) >= 0 ? rr.bottom : mid);
      p.drawLine(x, mid, x + m.indent / 2 + 1, mid);
    }
    const RECT br = layout_.ButtonRect(item);
    if (br.right > br.left) {
      // Painted after the connector lines and filled with the base colour, so it covers the
      // crossing beneath.
      QRect box((br.left + br.right) / 2 - 4, mid - 4, 8, 8);
      p.setPen(pal.color(QPalette::Dark));
      p.setBrush(pal.color(QPalette::Base));
      p.drawRect(box);
      p.setPen(pal.color(QPalette::Text));
      p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
      // The horizontal stroke alone is a minus; the vertical one makes it the plus of a collapsed
      // item.
      if (!model_.IsExpanded(item)) {
        p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
      }
      // The frames below are drawn with drawRect, which would fill the cell if the brush stayed
      // set.
      p.setBrush(Qt::NoBrush);
    }
    for (int col = 0; col < model_.Columns(); ++col) {
      const RECT pr = layout_.PictureRect(item, col);
      if (const QPixmap* pic = PictureOf(model_.ShownPicture(item, col))) {
        if (pr.right > pr.left) {
          int y = mid - pic->height() / 2;
          p.drawPixmap(pr.left, y, *pic);
        }
      }
      RECT tr{};
      if (!layout_.TextRect(item, col, &tr)) continue;
      const TreeColors c = model_.Colors(item, col);
      // With multiple selection, each non-empty cell of a selected item is highlighted; otherwise
      // just the first column of the selected one.
      const bool sel = model_.MultiSelect()
                           ? model_.IsSelected(item) && !model_.Text(item, col).empty()
                           : item == selected && col == 0;
      QColor text = pal.color(sel ? QPalette::HighlightedText : QPalette::Text);
      // Stays invalid for an unselected cell without a colour of its own, and then nothing is
      // filled.
      QColor back;
      if (sel) {
        back = pal.color(QPalette::Highlight);
        if (c.selectedText != kTreeDefaultColor) text = ToQColor(c.selectedText);
        if (c.selectedBack != kTreeDefaultColor) back = ToQColor(c.selectedBack);
      } else {
        if (c.text != kTreeDefaultColor) text = ToQColor(c.text);
        if (c.back != kTreeDefaultColor) back = ToQColor(c.back);
      }
      QRect qr(tr.left, tr.top, tr.right - tr.left, tr.bottom - tr.top);
      if (back.isValid()) p.fillRect(qr, back);
      if (item == input_.DropTarget() && col == 0) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 1));
        // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height;
        // the adjustment keeps the frame inside.
        p.drawRect(qr.adjusted(0, 0, -1, -1));
      }
      if (sel && hasFocus()) {
        p.setPen(QPen(text, 1, Qt::DotLine));
        p.drawRect(qr.adjusted(0, 0, -1, -1));
      }
      p.setFont(CellFont(item, col));
      p.setPen(text);
      p.drawText(qr.adjusted(m.textPad, 0, 0, 0),
                 Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                 Shown(model_.Text(item, col)));
    }
  }
  // Comes last so that the header band covers any row or line reaching into it.
  PaintHeaders(p);
}

void TreeView::PaintHeaders(QPainter& p) {
  const int height = layout_.HeaderHeight();
  if (height <= 0) return;
  const QPalette& pal = palette();
  for (int col = 0; col < model_.Columns(); ++col) {
    const int width = layout_.ColumnWidthShown(col);
    if (width <= 0) continue;
    const QRect r(layout_.ColumnX(col), 0, width, height);
    p.fillRect(r, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::ButtonText));
    p.setFont(font());
    QString text = Q(model_.ColumnHeader(col));
    // The text is drawn without the single-line flag, so "\n" breaks it; a pair is reduced to one
    // character first.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
  }
}

void TreeView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  input_.MouseDown(Pt(e), e->button() == Qt::LeftButton ? TreeInput::kLeft : TreeInput::kRight,
                   e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier);
  // The press may have changed which rows are shown, so the bars follow the layout.
  SyncScrollBars();
  viewport()->update();
}

// Qt sends this in place of the second press, so TreeInput sees press, release, double click,
// release.
void TreeView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  input_.MouseDoubleClick(Pt(e), TreeInput::kLeft, e->modifiers() & Qt::ControlModifier,
                          e->modifiers() & Qt::ShiftModifier);
  viewport()->update();
}

void TreeView::mouseMoveEvent(QMouseEvent* e) {
  const bool wasDragging = input_.Dragging();
  input_.MouseMove(Pt(e), e->buttons() & (Qt::LeftButton | Qt::RightButton));
  // Asked before and after the move, so the step that starts or ends a drag repaints the drop
  // frame as well; plain moves cost no repaint.
  if (wasDragging || input_.Dragging()) viewport()->update();
}

void TreeView::mouseReleaseEvent(QMouseEvent* e) {
  // Read before MouseUp, which may end the drag; the drop frame then has to be wiped.
  const bool wasDragging = input_.Dragging();
  input_.MouseUp(Pt(e), e->button() == Qt::RightButton ? TreeInput::kRight : TreeInput::kLeft);
  if (wasDragging) viewport()->update();
}

void TreeView::keyPressEvent(QKeyEvent* e) {
  UINT vk = VirtualKey(e->key());
  if (vk == 0) {
    QAbstractScrollArea::keyPressEvent(e);
    return;
  }
  if (!input_.KeyDown(vk, e->modifiers() & Qt::ControlModifier,
                      e->modifiers() & Qt::ShiftModifier)) {
    // Key events arrive accepted; ignoring this one lets the parent widget have it.
    e->ignore();
    return;
  }
  SyncScrollBars();
  viewport()->update();
}

// --- TreeCombo ---

namespace {
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kLevelRole = Qt::UserRole + 2;
constexpr int kLevelIndent = 12;

// Indents each entry of the drop-down by its level.
class LevelDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    // Moves the left edge by 12 pixels a level, so level 2 starts 24 pixels in.
    o.rect.adjust(index.data(kLevelRole).toInt() * kLevelIndent, 0, 0, 0);
    QStyledItemDelegate::paint(p, o, index);
  }
};
}  // namespace

TreeCombo::TreeCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new LevelDelegate(this));  // owned by the combo
  // activated comes from the user's choice and not from setCurrentIndex, so SetCurSel does not
  // call the handler. It also comes when the current entry is picked again.
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    if (selChange_) selChange_(index);
  });
}

// A picture that cannot be converted leaves the entry without an icon, and a negative level is
// stored as 0. Unlike in the tree, no colour is made transparent.
int TreeCombo::AddItem(const std::string& text, int32_t data, int level, HBITMAP picture) {
  QIcon icon;
  if (picture) {
    QImage img = ImageFromBitmap(picture);
    if (!img.isNull()) icon = QIcon(QPixmap::fromImage(img));
  }
  addItem(icon, Q(text));
  const int index = count() - 1;
  setItemData(index, static_cast<qint32>(data), kDataRole);
  setItemData(index, std::max(0, level), kLevelRole);
  return index;
}

bool TreeCombo::SetCurSel(int index) {
  if (index < -1 || index >= count()) return false;
  setCurrentIndex(index);
  return true;
}

// 0 stands for an index outside the list as well as for a stored 0.
int32_t TreeCombo::GetItemData(int index) const {
  return index >= 0 && index < count() ? itemData(index, kDataRole).toInt() : 0;
}

// Stored levels are at least 0, so -1 clearly marks an index outside the list.
int TreeCombo::Level(int index) const {
  return index >= 0 && index < count() ? itemData(index, kLevelRole).toInt() : -1;
}

std::string TreeCombo::Text(int index) const {
  return index >= 0 && index < count() ? FromQ(itemText(index)) : std::string();
}

int TreeCombo::FindData(int32_t data) const {
  for (int i = 0; i < count(); ++i) {
    // i is within the list, so the 0 that GetItemData answers for a bad index cannot match by
    // mistake.
    if (GetItemData(i) == data) return i;
  }
  return -1;
}

}  // namespace pm::platform::ui
