#pragma once
// A tree of levelled items addressed by flat position, without Qt.
//
// Items are kept in display order (depth first): item 0 is at level 0 and
// every item's level is at most one more than the level of the item before
// it. An item's children are the items that follow it at its level + 1, up
// to the next item at its level or above. Positions count every item,
// shown or hidden under a collapsed parent; rows count only the shown ones.
//
// Each item has a 32-bit data value, an expanded state and per column a
// text (code page 1252), a picture, a font and four colours. Structure
// queries (parent, siblings, subtree end, rows) are answered from an index
// that appends keep up to date and that other edits mark for one linear
// rebuild at the next query.
//
// TreeLayout turns rows into pixels and answers hits; TreeInput turns mouse
// and key input into the tree's notifications. Both are Qt-free, so the
// logic of a tree window is testable without one; the Qt view (qt_tree.h)
// only paints and forwards input.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

namespace pm::platform::ui {

// A colour that is not set: the tree's own colour is used.
inline constexpr COLORREF kTreeDefaultColor = 0xFF000000;

struct TreeColors {
  COLORREF text = kTreeDefaultColor;
  COLORREF back = kTreeDefaultColor;
  COLORREF selectedText = kTreeDefaultColor;
  COLORREF selectedBack = kTreeDefaultColor;
};

// What changed, for the view. Changes made while redraw is off are merged
// into one notification when redraw is switched on again.
enum TreeChange : unsigned {
  kTreeContent = 1,    // texts, pictures, fonts, colours, data
  kTreeStructure = 2,  // items inserted, removed or moved
  kTreeExpansion = 4,  // items expanded or collapsed
  kTreeSelection = 8,  // the selection moved
};

class PLATFORM_UI_API TreeModel {
 public:
  explicit TreeModel(int columns = 1);
  TreeModel(const TreeModel&) = delete;
  TreeModel& operator=(const TreeModel&) = delete;

  // Columns: at least 1. Fewer columns drop the cells beyond.
  int Columns() const { return columns_; }
  void SetColumns(int columns);

  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int item) const { return item >= 0 && item < Count(); }

  // Inserts an item at `pos` (-1 or Count(): at the end) and answers its
  // position; -1 (ERROR_INVALID_PARAMETER) when the level does not fit
  // there: it must be 0 at position 0, at most one more than the level of
  // the item before, and the item that moves down may be at most one level
  // deeper than the new one. New items are collapsed.
  int InsertItem(int pos, int level, const std::string& text, int32_t data = 0);
  int AddItem(int level, const std::string& text, int32_t data = 0) {
    return InsertItem(-1, level, text, data);
  }
  // Removes the item and all items below it. False for a bad position.
  bool DeleteItem(int item);
  // Removes the items below the item; it stays.
  bool DeleteChildren(int item);
  void Clear();
  // Orders the children of the item (with their subtrees) by the text of
  // column 0, case-insensitively; the order of equal texts is kept. -1
  // sorts the level-0 items.
  void SortChildren(int item);

  // Cells. Bad positions or columns read as empty / null / defaults and
  // are not written.
  int Level(int item) const { return Valid(item) ? items_[item].level : -1; }
  int32_t Data(int item) const { return Valid(item) ? items_[item].data : 0; }
  void SetData(int item, int32_t data);
  const std::string& Text(int item, int column = 0) const;
  void SetText(int item, int column, const std::string& text);
  // The item's own picture (null: the default picture for its state).
  HBITMAP Picture(int item, int column = 0) const;
  void SetPicture(int item, int column, HBITMAP picture);
  // The pictures shown for column 0 of items without one of their own.
  void SetDefaultPictures(HBITMAP collapsed, HBITMAP expanded, HBITMAP leaf);
  // The picture shown: the item's own or, for column 0, the default one.
  HBITMAP ShownPicture(int item, int column = 0) const;
  HFONT Font(int item, int column = 0) const;  // null: the tree's font
  void SetFont(int item, int column, HFONT font);
  TreeColors Colors(int item, int column = 0) const;
  void SetColors(int item, int column, const TreeColors& colors);

  // Structure. -1 when there is none.
  int Parent(int item) const;
  int FirstChild(int item) const;
  int NextSibling(int item) const;
  int PrevSibling(int item) const;
  // One past the item's last descendant (item + 1 when it has none).
  int SubtreeEnd(int item) const;
  bool HasChildren(int item) const { return FirstChild(item) >= 0; }
  // The level-0 item the item belongs to.
  int Root(int item) const;
  bool IsAncestor(int ancestor, int item) const;

  // Expanded state: a collapsed item hides everything below it.
  bool IsExpanded(int item) const { return Valid(item) && items_[item].expanded; }
  // Expands or collapses the item, with allLevels its whole subtree.
  void Expand(int item, bool expand, bool allLevels = false);
  // Expands every ancestor so that the item is shown.
  void ExpandTo(int item);
  bool IsShown(int item) const { return Row(item) >= 0; }

  // Rows: the shown items in order.
  int RowCount() const;
  int Row(int item) const;       // -1 when hidden or bad
  int ItemAtRow(int row) const;  // -1 outside

  // The selection: one item or -1. Selecting a hidden item expands its
  // ancestors. Setting it never raises a notification (TreeInput does).
  int Selection() const { return selection_; }
  void SetSelection(int item);

  // Multiple selection: besides the focused item (Selection), any set of
  // items may be marked selected. The marks travel with their items. With
  // multiple selection on, the tree's input marks what the user clicks
  // (Ctrl adds or removes an item, Shift a range from the focused one).
  void SetMultiSelect(bool on);
  bool MultiSelect() const { return multi_; }
  bool IsSelected(int item) const { return Valid(item) && items_[item].selected; }
  void SelectItem(int item, bool on);
  // The marked items in position order.
  std::vector<int> SelectedItems() const;
  void ClearSelected();

  // Column headers: a text (lines split at "\r\n") and a width in pixels;
  // -1 leaves the width to the layout (the first such column takes what the
  // fixed ones leave). A model with a header text shows a header band.
  void SetColumnHeader(int column, const std::string& text, int width);
  void SetColumnWidth(int column, int width);
  const std::string& ColumnHeader(int column) const;
  int ColumnWidth(int column) const;
  // The lines of the tallest header; 0 without any header text.
  int HeaderLines() const;

  // Redraw off: changes are merged and reported once redraw is on again.
  void SetRedraw(bool on);
  bool Redraw() const { return redraw_; }
  // Called with the TreeChange bits after every change (redraw on).
  void SetListener(std::function<void(unsigned)> listener) { listener_ = std::move(listener); }
  // Grows with every change, also while redraw is off.
  unsigned Revision() const { return revision_; }

 private:
  struct Cell {
    std::string text;
    HBITMAP picture = nullptr;
    HFONT font = nullptr;
    TreeColors colors;
  };
  struct Item {
    int level = 0;
    int32_t data = 0;
    bool expanded = false;
    bool selected = false;
    std::vector<Cell> cells;
  };
  struct Header {
    std::string text;
    int width = -1;
  };

  const Cell* CellAt(int item, int column) const;
  Cell* CellAt(int item, int column);
  void Changed(unsigned what);
  // Inserts an item without children before an item no deeper than it,
  // keeping the current index (and the rows when current) up to date.
  void InsertLeafIndexed(int pos, Item item);
  void Index() const;  // rebuilds the structure index when stale
  void Rows() const;   // rebuilds the rows when stale

  int columns_;
  std::vector<Item> items_;
  HBITMAP defaults_[3] = {nullptr, nullptr, nullptr};
  int selection_ = -1;
  bool multi_ = false;
  std::vector<Header> headers_;
  bool redraw_ = true;
  unsigned pending_ = 0;
  unsigned revision_ = 0;
  std::function<void(unsigned)> listener_;

  // Structure index, valid while !indexStale_.
  mutable bool indexStale_ = false;
  mutable std::vector<int> parent_, end_, prev_;
  // The last item at each level along the end of the tree (for appends).
  mutable std::vector<int> tail_;
  // Rows, valid while !rowsStale_.
  mutable bool rowsStale_ = false;
  mutable std::vector<int> rows_, rowOf_;
};

// --- Geometry ---

struct TreeMetrics {
  int rowHeight = 18;
  int indent = 16;        // per level; the expand button sits in the item's own column
  int pictureWidth = 16;  // 0: no pictures
  int pictureGap = 2;     // between picture and text
  int textPad = 2;        // around the text inside its rectangle
  bool buttons = true;    // expand buttons shown (and hit)
};

enum class TreeArea { kNone, kButton, kPicture, kText, kRight };

struct TreeHit {
  int item = -1;
  int column = -1;
  TreeArea area = TreeArea::kNone;
};

// Rows and cells in client pixels. Column 0 holds the tree part; further
// columns follow at the widths given. The text width of a cell comes from
// the measure function (the view measures with the cell's font).
class PLATFORM_UI_API TreeLayout {
 public:
  using Measure = std::function<int(int item, int column)>;
  TreeLayout(const TreeModel& model, TreeMetrics metrics, Measure measure);

  const TreeMetrics& Metrics() const { return metrics_; }
  void SetMetrics(const TreeMetrics& m) {
    metrics_ = m;
    contentWidth_ = -1;
  }
  void SetMeasure(Measure measure) {
    measure_ = std::move(measure);
    contentWidth_ = -1;
  }
  // Client area size.
  void SetClient(int width, int height);
  // The header band above the rows (0 without column headers).
  int HeaderHeight() const;
  // The left edge and width of a column in client pixels.
  int ColumnX(int column) const { return ColumnLeft(column); }
  int ColumnWidthShown(int column) const;
  int ClientWidth() const { return width_; }
  int ClientHeight() const { return height_; }
  // Widths of columns 1.. (column 0 takes the rest when others exist,
  // otherwise it is unbounded).
  void SetColumnWidths(std::vector<int> widths) { widths_ = std::move(widths); }

  // Scrolling: the first row shown and the horizontal offset in pixels,
  // both kept inside their ranges.
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);
  int XOffset() const { return xOffset_; }
  void SetXOffset(int x);
  int RowsPerPage() const;
  // The widest row's extent, for the horizontal scroll range.
  int ContentWidth() const;
  // Scrolls the fewest rows that show the item (expanding nothing).
  void EnsureVisible(int item);

  RECT RowRect(int item) const;  // empty when the item is not shown
  RECT ButtonRect(int item) const;
  RECT PictureRect(int item, int column = 0) const;
  // The rectangle of the cell's text, for in-place editing. False when the
  // item is not shown or the cell is scrolled out of the client area.
  bool TextRect(int item, int column, RECT* rect) const;
  TreeHit HitTest(POINT pt) const;
  // The item at a client y, or -1.
  int ItemAt(int y) const;

 private:
  int ColumnLeft(int column) const;
  int RowTop(int row) const { return HeaderHeight() + (row - topRow_) * metrics_.rowHeight; }
  // Widths of every column: fixed ones, and -1 for the one taking the rest.
  std::vector<int> Widths() const;
  // A further column whose header width is 0 shows neither picture nor text.
  bool ColumnHidden(int column) const;
  void Clamp();

  const TreeModel& model_;
  TreeMetrics metrics_;
  Measure measure_;
  int width_ = 0, height_ = 0;
  std::vector<int> widths_;
  int topRow_ = 0, xOffset_ = 0;
  mutable int contentWidth_ = -1;
  mutable unsigned widthRevision_ = 0;
};

// --- Notifications ---

enum class TreeNotify {
  kSelChange,       // the user moved the selection (item: the new one)
  kButtonClick,     // expand button; unhandled, the item toggles
  kButtonDblClick,  // unhandled, the item toggles
  kPictureClick,
  kPictureDblClick,
  kTextClick,
  kTextDblClick,
  kRightClick,  // anywhere on an item (area says where)
  kBeginDrag,   // the left button moved far enough from a press on a picture or text
  kBeginRightDrag,
  kDragOver,    // during a drag, the mouse moved (item: the one under it, or -1)
  kDrop,        // the button was released during a drag (item: the target, or -1)
  kDragCancel,  // Escape or the other button ended a drag
  kKeyDown,     // unhandled, arrows and Home / End / Page keys move the selection
  kCancelEdit,  // Escape while the view has an in-place edit
  kCellClick,   // trees of several columns: left button on an item's cell, any
                // column and area but the button, before the picture and text
                // clicks and the selection; handled: nothing else follows
};

struct TreeEvent {
  TreeNotify code = TreeNotify::kSelChange;
  int item = -1;
  int column = -1;
  TreeArea area = TreeArea::kNone;
  POINT pt{0, 0};  // client position of the mouse
  UINT key = 0;    // virtual key of kKeyDown
  bool ctrl = false;
  bool shift = false;
};

// Windows virtual key numbers the tree reacts to itself.
inline constexpr UINT kTreeKeyPrior = 0x21, kTreeKeyNext = 0x22, kTreeKeyEnd = 0x23,
                      kTreeKeyHome = 0x24, kTreeKeyLeft = 0x25, kTreeKeyUp = 0x26,
                      kTreeKeyRight = 0x27, kTreeKeyDown = 0x28, kTreeKeyEscape = 0x1B;

// Turns input into notifications; the handler answers true when it
// handled one, which stops the tree's own reaction.
//
// Drags: after kBeginDrag the tree is in drag mode unless the handler
// called CancelMouseMode; each mouse move raises kDragOver with the item
// under the mouse (the drop target, which the view highlights), and the
// release raises kDrop. The handler keeps its answer for the cursor in the
// drag record, which the tree shows after each kDragOver.
class PLATFORM_UI_API TreeInput {
 public:
  struct DragRecord {
    HCURSOR cursor = nullptr;  // shown while dragging; null: unchanged
    bool keepSource = false;   // a flag the handler reads back at the drop
  };

  using Handler = std::function<bool(const TreeEvent&)>;
  TreeInput(TreeModel& model, TreeLayout& layout) : model_(model), layout_(layout) {}
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  // Pixels the mouse must move with a button down to start a drag.
  void SetDragDistance(int pixels) { dragDistance_ = pixels; }

  enum Button { kLeft, kRight };
  void MouseDown(POINT pt, Button button, bool ctrl = false, bool shift = false);
  void MouseDoubleClick(POINT pt, Button button, bool ctrl = false, bool shift = false);
  void MouseMove(POINT pt, bool buttonDown);
  void MouseUp(POINT pt, Button button);
  // Windows virtual key numbers (0x26 up, 0x28 down...). Answers true when a notification was
  // handled or the tree moved the selection.
  bool KeyDown(UINT key, bool ctrl = false, bool shift = false);
  void CancelEdit();
  // Ends the press or the drag without further notifications.
  void CancelMouseMode();
  bool Dragging() const { return dragging_; }
  int DropTarget() const { return dropTarget_; }
  DragRecord& Drag() { return drag_; }

 private:
  bool Raise(const TreeEvent& e) const { return handler_ ? handler_(e) : false; }
  void SelectByUser(int item, const TreeEvent& from);

  TreeModel& model_;
  TreeLayout& layout_;
  Handler handler_;
  int dragDistance_ = 4;
  int pressItem_ = -1;
  Button pressButton_ = kLeft;
  POINT pressPt_{0, 0};
  bool dragging_ = false;
  bool pressDown_ = false;
  int dropTarget_ = -1;
  DragRecord drag_;
  void EndDrag();
  TreeHit pressHit_;
};

}  // namespace pm::platform::ui
