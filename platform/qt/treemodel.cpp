/*
 * Keeps a tree as a flat list in which each item carries its level, so a subtree is a contiguous
 * run, then lays out the shown rows and turns mouse and key input into selection, expansion and
 * drag events. The model's edits end in Changed, which bumps a revision and notifies a listener.
 * Parent, sibling and row tables are caches, either patched in place or marked stale and rebuilt
 * on the next query. The layout reads the model to compute rectangles and hit tests. The input
 * code asks the layout what was hit, raises an event, and applies its default action unless the
 * handler took it.
 */
#include "platform/qt/treemodel.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/codepage.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"

namespace pm::platform::ui {

namespace {
// Fallback for Text, which returns a reference and so needs a string that outlives the call when
// there is no cell.
const std::string kEmpty;
}

// --- TreeModel ---

TreeModel::TreeModel(int columns) : columns_(std::max(1, columns)) {}

// Shrinking drops the cells beyond the new count for good. Growing adds none, because items may
// hold fewer cells than there are columns and the writing CellAt creates them on demand.
void TreeModel::SetColumns(int columns) {
  columns = std::max(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  for (Item& it : items_) {
    if (static_cast<int>(it.cells.size()) > columns_) it.cells.resize(columns_);
  }
  Changed(kTreeContent);
}

// The reading form never creates a cell. Null means a bad item, a bad column, or a cell nobody has
// set yet, and the getters turn that into their default value.
const TreeModel::Cell* TreeModel::CellAt(int item, int column) const {
  if (!Valid(item) || column < 0 || column >= columns_) return nullptr;
  const auto& cells = items_[item].cells;
  return column < static_cast<int>(cells.size()) ? &cells[column] : nullptr;
}

// The writing form extends the item's cells up to the column, so setting column 3 of an item with
// one cell creates cells 1 to 3. The pointer goes stale once the cells or the item list are
// resized.
TreeModel::Cell* TreeModel::CellAt(int item, int column) {
  if (!Valid(item) || column < 0 || column >= columns_) return nullptr;
  auto& cells = items_[item].cells;
  if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
  return &cells[column];
}

// The revision rises even while redraw is off, so caches keyed on it, such as the content width in
// TreeLayout, notice the edit at once. Only the notification is held back, with its flags merged
// into pending_.
void TreeModel::Changed(unsigned what) {
  ++revision_;
  if (!redraw_) {
    pending_ |= what;
    return;
  }
  if (listener_) listener_(what);
}

void TreeModel::SetMultiSelect(bool on) {
  multi_ = on;
  if (!on) ClearSelected();
}

// An unchanged state returns early, so range selection can call this for each row without raising
// needless notifications.
void TreeModel::SelectItem(int item, bool on) {
  if (!Valid(item) || items_[item].selected == on) return;
  items_[item].selected = on;
  Changed(kTreeSelection);
}

std::vector<int> TreeModel::SelectedItems() const {
  std::vector<int> out;
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].selected) out.push_back(i);
  }
  return out;
}

// Notifies once for the whole sweep, and only if something was marked.
void TreeModel::ClearSelected() {
  bool any = false;
  for (Item& it : items_) {
    any = any || it.selected;
    it.selected = false;
  }
  if (any) Changed(kTreeSelection);
}

void TreeModel::SetColumnHeader(int column, const std::string& text, int width) {
  if (column < 0) return;
  if (column >= static_cast<int>(headers_.size())) headers_.resize(column + 1);
  headers_[column] = Header{text, width};
  Changed(kTreeContent);
}

void TreeModel::SetColumnWidth(int column, int width) {
  if (column < 0) return;
  if (column >= static_cast<int>(headers_.size())) headers_.resize(column + 1);
  headers_[column].width = width;
  Changed(kTreeContent);
}

const std::string& TreeModel::ColumnHeader(int column) const {
  static const std::string kEmpty;
  return column >= 0 && column < static_cast<int>(headers_.size()) ? headers_[column].text : kEmpty;
}

int TreeModel::ColumnWidth(int column) const {
  return column >= 0 && column < static_cast<int>(headers_.size()) ? headers_[column].width : -1;
}

// Counts the lines of the tallest header, so "Name\r\nSize" gives 2. Columns without text are
// skipped; if none has text the result is 0 and the layout reserves no header height.
int TreeModel::HeaderLines() const {
  int lines = 0;
  for (const Header& h : headers_) {
    if (h.text.empty()) continue;
    int n = 1;
    for (std::size_t at = h.text.find("\r\n"); at != std::string::npos;
         at = h.text.find("\r\n", at + 2)) {
      ++n;
    }
    lines = std::max(lines, n);
  }
  return lines;
}

void TreeModel::SetRedraw(bool on) {
  if (on == redraw_) return;
  redraw_ = on;
  if (on && pending_ != 0) {
    unsigned what = pending_;
    // Cleared before Changed runs the listener, so that flags gathered by a listener that switches
    // redraw off again are not lost.
    pending_ = 0;
    Changed(what);
  }
}

// Inserts before pos, or at the end for -1, and returns the final index. A position and level that
// would break the tree give -1 and ERROR_INVALID_PARAMETER, with nothing changed.
int TreeModel::InsertItem(int pos, int level, const std::string& text, int32_t data) {
  const int n = Count();
  if (pos == -1) pos = n;
  bool fits = pos >= 0 && pos <= n && level >= 0;
  // Levels may go down by any amount but up by only one from an item to the next, and the first
  // item is at level 0. After an item at level 0, level 1 fits and level 2 is refused. Index
  // relies on this when it reads tail_[level - 1].
  if (fits) fits = pos == 0 ? level == 0 : level <= items_[pos - 1].level + 1;
  // The following item must also still fit: putting level 0 in front of a level 1 item is allowed
  // and makes that item a child of the new one.
  if (fits && pos < n) fits = items_[pos].level <= level + 1;
  if (!fits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  Item item;
  item.level = level;
  item.data = data;
  item.cells.resize(1);
  item.cells[0].text = text;

  // When pos equals n and the index is stale, the next condition also fails on indexStale_ before
  // it reads items_[pos], which would be past the end.
  if (pos == n && !indexStale_) {
    // Append: keep the index and the rows current in O(depth).
    Index();
    const bool rowsWereCurrent = !rowsStale_;
    items_.push_back(std::move(item));
    parent_.push_back(-1);
    end_.push_back(n + 1);
    prev_.push_back(-1);
    // tail_ is the chain from the root to the last item; the new item's
    // ancestors are its first `level` entries.
    if (static_cast<int>(tail_.size()) > level) tail_.resize(level);
    // The remaining entries are the new item's ancestors, and their subtrees now reach past it.
    // Items cut from tail_ keep their old end n, which is where the new item sits.
    for (int a : tail_) end_[a] = n + 1;
    int parent = level > 0 ? tail_[level - 1] : -1;
    parent_[n] = parent;
    // The previous sibling is the last item at this level after the parent.
    int prev = -1;
    // Climbs from the old last item towards the parent. With levels 0, 1, 2 and a new item at
    // level 1, the walk goes from item 2 to item 1, which has the right level and becomes the
    // previous sibling.
    for (int i = n - 1; i > parent; i = parent_[i]) {
      if (items_[i].level == level) {
        prev = i;
        break;
      }
    }
    prev_[n] = prev;
    tail_.push_back(n);
    if (rowsWereCurrent) {
      // A row exists only if the parent is itself shown and expanded; a root item is always shown.
      // Being last, the item takes the next free row and no other row moves.
      bool shown = parent < 0 || (rowOf_[parent] >= 0 && items_[parent].expanded);
      rowOf_.push_back(shown ? static_cast<int>(rows_.size()) : -1);
      if (shown) rows_.push_back(n);
    }
  } else if (!indexStale_ && items_[pos].level <= level) {
    // A leaf in the middle: the index and the rows are shifted past it in
    // one pass, so a run of such inserts needs no rebuild per insert.
    InsertLeafIndexed(pos, std::move(item));
    if (selection_ >= pos) ++selection_;
  } else {
    // Reached when the index is already stale, or when the next item is deeper and would become a
    // child of the new one, which changes parents beyond a plain shift.
    items_.insert(items_.begin() + pos, std::move(item));
    indexStale_ = true;
    rowsStale_ = true;
    if (selection_ >= pos) ++selection_;
  }
  Changed(kTreeStructure);
  return pos;
}

// Requires a current index, pos below the item count, and a next item no deeper than the new one.
// The new item therefore has no children and never belongs in tail_, whose entries only need
// shifting.
void TreeModel::InsertLeafIndexed(int pos, Item item) {
  const int level = item.level;
  // The new item's parent and previous sibling, from the old index: the
  // item before it and that item's ancestors.
  int parent = -1, prev = -1;
  for (int i = pos - 1; i >= 0; i = parent_[i]) {
    if (items_[i].level == level && prev < 0) prev = i;
    if (items_[i].level < level) {
      parent = i;
      break;
    }
  }
  // Must be read before the insertion, which puts the new item itself at pos.
  const bool nextIsSibling = items_[pos].level == level;
  const bool rowsWereCurrent = !rowsStale_;
  items_.insert(items_.begin() + pos, std::move(item));
  const int n = Count();
  auto shifted = [pos](int i) { return i >= pos ? i + 1 : i; };
  for (int& a : parent_) a = shifted(a);
  for (int& a : prev_) a = shifted(a);
  for (int& a : tail_) a = shifted(a);
  // A subtree that ends right at pos keeps that end unless it holds the new
  // item: the new item's ancestors end after it.
  for (int& a : end_) a = a > pos ? a + 1 : a;
  // Example with levels 0, 1, 0 and a level 1 item inserted at 2: the ends 2, 2, 3 first become 2,
  // 2, 4. Item 0 is the parent and ended at 2, so it moves to 3, while its first child keeps 2.
  for (int a = parent; a >= 0; a = parent_[a]) {
    if (end_[a] == pos) end_[a] = pos + 1;
  }
  parent_.insert(parent_.begin() + pos, parent);
  prev_.insert(prev_.begin() + pos, prev);
  end_.insert(end_.begin() + pos, pos + 1);
  if (nextIsSibling) prev_[pos + 1] = pos;
  // Stale rows are rebuilt by Rows anyway, and rowOf_ may not even have the right size to patch.
  if (!rowsWereCurrent) return;
  const bool shown = parent < 0 || (rowOf_[parent] >= 0 && items_[parent].expanded);
  // rows_ ascends by item index because rows follow item order, so the binary search finds how
  // many shown items precede pos. It has to run before the entries are shifted.
  const int row =
      static_cast<int>(std::lower_bound(rows_.begin(), rows_.end(), pos) - rows_.begin());
  for (int& r : rows_) r = shifted(r);
  rowOf_.insert(rowOf_.begin() + pos, shown ? row : -1);
  if (!shown) return;
  rows_.insert(rows_.begin() + row, pos);
  // Rows below the new one move down by one. Hidden items hold -1 and must keep it.
  for (int i = pos + 1; i < n; ++i) {
    if (rowOf_[i] >= 0) ++rowOf_[i];
  }
}

// Removes the item with its whole subtree. A selection inside the removed run is dropped, and one
// behind it moves up: removing items 2 to 4 turns selection 7 into 4.
bool TreeModel::DeleteItem(int item) {
  if (!Valid(item)) return false;
  int end = SubtreeEnd(item);
  items_.erase(items_.begin() + item, items_.begin() + end);
  if (selection_ >= item && selection_ < end) {
    selection_ = -1;
  } else if (selection_ >= end) {
    selection_ -= end - item;
  }
  indexStale_ = true;
  rowsStale_ = true;
  Changed(kTreeStructure);
  return true;
}

// Unlike DeleteItem, the item survives, so a selection among its descendants moves to it instead
// of being lost. An item without children counts as success and raises no notification.
bool TreeModel::DeleteChildren(int item) {
  if (!Valid(item)) return false;
  int end = SubtreeEnd(item);
  if (end == item + 1) return true;
  items_.erase(items_.begin() + item + 1, items_.begin() + end);
  if (selection_ > item && selection_ < end) {
    selection_ = item;
  } else if (selection_ >= end) {
    selection_ -= end - item - 1;
  }
  indexStale_ = true;
  rowsStale_ = true;
  Changed(kTreeStructure);
  return true;
}

void TreeModel::Clear() {
  items_.clear();
  selection_ = -1;
  indexStale_ = true;
  rowsStale_ = true;
  Changed(kTreeStructure);
}

// Sorts one level only, with -1 standing for the root items. Each child moves together with its
// subtree, whose inner order stays as it was, and equal texts keep their order.
void TreeModel::SortChildren(int item) {
  if (item != -1 && !Valid(item)) return;
  Index();
  int first = item == -1 ? (Count() > 0 ? 0 : -1) : FirstChild(item);
  if (first < 0) return;
  struct Range {
    int begin, end;
  };
  std::vector<Range> ranges;
  for (int c = first; c >= 0; c = NextSibling(c)) ranges.push_back({c, end_[c]});
  // The texts are compared while items_ is still untouched; the moves below leave the sources
  // emptied until the sorted run is written back.
  std::stable_sort(ranges.begin(), ranges.end(), [&](const Range& a, const Range& b) {
    return pm::cp1252::CompareNoCase(Text(a.begin), Text(b.begin)) < 0;
  });
  const int begin = first;
  const int stop = ranges.back().end;  // siblings and their subtrees are contiguous
  int selected = selection_;
  std::vector<Item> sorted;
  sorted.reserve(stop - begin);
  int newSel = selected;
  for (const Range& r : ranges) {
    for (int i = r.begin; i < r.end; ++i) {
      // The selection follows its item. If ranges 1 to 2 and 3 to 3 swap places, item 2 is pushed
      // third, when sorted holds two entries, and gets the new index 1 + 2 = 3.
      if (i == selected) newSel = begin + static_cast<int>(sorted.size());
      sorted.push_back(std::move(items_[i]));
    }
  }
  std::move(sorted.begin(), sorted.end(), items_.begin() + begin);
  selection_ = newSel;
  indexStale_ = true;
  rowsStale_ = true;
  Changed(kTreeStructure);
}

void TreeModel::SetData(int item, int32_t data) {
  if (!Valid(item)) return;
  items_[item].data = data;
  Changed(kTreeContent);
}

const std::string& TreeModel::Text(int item, int column) const {
  const Cell* c = CellAt(item, column);
  return c ? c->text : kEmpty;
}

void TreeModel::SetText(int item, int column, const std::string& text) {
  if (Cell* c = CellAt(item, column)) {
    c->text = text;
    Changed(kTreeContent);
  }
}

HBITMAP TreeModel::Picture(int item, int column) const {
  const Cell* c = CellAt(item, column);
  return c ? c->picture : nullptr;
}

void TreeModel::SetPicture(int item, int column, HBITMAP picture) {
  if (Cell* c = CellAt(item, column)) {
    c->picture = picture;
    Changed(kTreeContent);
  }
}

void TreeModel::SetDefaultPictures(HBITMAP collapsed, HBITMAP expanded, HBITMAP leaf) {
  defaults_[0] = collapsed;
  defaults_[1] = expanded;
  defaults_[2] = leaf;
  Changed(kTreeContent);
}

// An item's own picture wins. Only column 0 falls back to the defaults, chosen by whether the item
// is a leaf, expanded or collapsed.
HBITMAP TreeModel::ShownPicture(int item, int column) const {
  HBITMAP own = Picture(item, column);
  if (own || column != 0 || !Valid(item)) return own;
  if (!HasChildren(item)) return defaults_[2];
  return items_[item].expanded ? defaults_[1] : defaults_[0];
}

HFONT TreeModel::Font(int item, int column) const {
  const Cell* c = CellAt(item, column);
  return c ? c->font : nullptr;
}

void TreeModel::SetFont(int item, int column, HFONT font) {
  if (Cell* c = CellAt(item, column)) {
    c->font = font;
    Changed(kTreeContent);
  }
}

TreeColors TreeModel::Colors(int item, int column) const {
  const Cell* c = CellAt(item, column);
  return c ? c->colors : TreeColors{};
}

void TreeModel::SetColors(int item, int column, const TreeColors& colors) {
  if (Cell* c = CellAt(item, column)) {
    c->colors = colors;
    Changed(kTreeContent);
  }
}

// Rebuilds the parent, end and previous sibling tables in one pass. It is const because queries
// call it lazily, so the tables must not be read before it has run.
void TreeModel::Index() const {
  if (!indexStale_) return;
  const int n = Count();
  parent_.assign(n, -1);
  end_.assign(n, n);
  prev_.assign(n, -1);
  tail_.clear();
  std::vector<int> lastAt;  // the last item seen at each level
  for (int i = 0; i < n; ++i) {
    const int level = items_[i].level;
    // Reaching an item at the same or a higher position in the tree closes the open subtrees at
    // its level and below: they end here. Subtrees still open after the loop keep the initial end
    // n.
    while (static_cast<int>(tail_.size()) > level) {
      end_[tail_.back()] = i;
      tail_.pop_back();
    }
    const int parent = level > 0 ? tail_[level - 1] : -1;
    parent_[i] = parent;
    if (static_cast<int>(lastAt.size()) <= level) lastAt.resize(level + 1, -1);
    // An item seen at this level before the parent belongs to another branch. With levels 0, 1, 0,
    // 1 the last item finds item 1, but its parent is item 2, so it has no previous sibling.
    prev_[i] = lastAt[level] > parent ? lastAt[level] : -1;
    lastAt[level] = i;
    tail_.push_back(i);
  }
  indexStale_ = false;
}

void TreeModel::Rows() const {
  if (!rowsStale_) return;
  Index();
  const int n = Count();
  rows_.clear();
  rowOf_.assign(n, -1);
  for (int i = 0; i < n;) {
    rowOf_[i] = static_cast<int>(rows_.size());
    rows_.push_back(i);
    // A collapsed item jumps over its whole subtree, so expanded flags further down are kept but
    // have no effect until it opens again.
    i = items_[i].expanded ? i + 1 : end_[i];
  }
  rowsStale_ = false;
}

int TreeModel::Parent(int item) const {
  if (!Valid(item)) return -1;
  Index();
  return parent_[item];
}

// Needs no index: in this order a first child can only be the very next item, and only if that one
// is deeper.
int TreeModel::FirstChild(int item) const {
  if (!Valid(item) || item + 1 >= Count()) return -1;
  return items_[item + 1].level > items_[item].level ? item + 1 : -1;
}

int TreeModel::NextSibling(int item) const {
  if (!Valid(item)) return -1;
  int next = SubtreeEnd(item);
  // The first item after the subtree at the same level shares the parent.
  return next < Count() && items_[next].level == items_[item].level ? next : -1;
}

int TreeModel::PrevSibling(int item) const {
  if (!Valid(item)) return -1;
  Index();
  return prev_[item];
}

// Returns the index one past the last descendant, so item + 1 means a leaf.
int TreeModel::SubtreeEnd(int item) const {
  if (!Valid(item)) return -1;
  if (!indexStale_) return end_[item];
  // After an edit, scanning the subtree is cheaper than rebuilding the
  // index, which the edits of a batch would otherwise each cause.
  const int n = Count();
  const int level = items_[item].level;
  int end = item + 1;
  while (end < n && items_[end].level > level) ++end;
  return end;
}

int TreeModel::Root(int item) const {
  if (!Valid(item)) return -1;
  Index();
  while (parent_[item] >= 0) item = parent_[item];
  return item;
}

bool TreeModel::IsAncestor(int ancestor, int item) const {
  if (!Valid(ancestor) || !Valid(item)) return false;
  return ancestor < item && item < SubtreeEnd(ancestor);
}

// With allLevels the flag is set on the whole subtree, otherwise on the item alone. Ancestors are
// left as they are, so an expanded item may still be hidden.
void TreeModel::Expand(int item, bool expand, bool allLevels) {
  if (!Valid(item)) return;
  const int stop = allLevels ? SubtreeEnd(item) : item + 1;
  for (int i = item; i < stop; ++i) items_[i].expanded = expand;
  rowsStale_ = true;
  unsigned what = kTreeExpansion;
  // A selection hidden by the collapse moves to the collapsed item.
  if (!expand && IsAncestor(item, selection_)) {
    selection_ = item;
    what |= kTreeSelection;
  }
  Changed(what);
}

// Opens the ancestors only, not the item itself, and notifies once, and only if one of them was
// closed.
void TreeModel::ExpandTo(int item) {
  if (!Valid(item)) return;
  Index();
  bool changed = false;
  for (int p = parent_[item]; p >= 0; p = parent_[p]) {
    if (!items_[p].expanded) {
      items_[p].expanded = true;
      changed = true;
    }
  }
  if (changed) {
    rowsStale_ = true;
    Changed(kTreeExpansion);
  }
}

int TreeModel::RowCount() const {
  Rows();
  return static_cast<int>(rows_.size());
}

int TreeModel::Row(int item) const {
  if (!Valid(item)) return -1;
  Rows();
  return rowOf_[item];
}

int TreeModel::ItemAtRow(int row) const {
  Rows();
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : -1;
}

// An invalid index clears the selection. ExpandTo runs before the equality test, so selecting the
// current item again still uncovers it.
void TreeModel::SetSelection(int item) {
  if (!Valid(item)) item = -1;
  if (item >= 0) ExpandTo(item);
  if (item == selection_) return;
  selection_ = item;
  Changed(kTreeSelection);
}

// --- TreeLayout ---

TreeLayout::TreeLayout(const TreeModel& model, TreeMetrics metrics, Measure measure)
    : model_(model), metrics_(metrics), measure_(std::move(measure)) {
  // The row height is a divisor in RowsPerPage and ItemAt, so it must never be zero.
  if (metrics_.rowHeight < 1) metrics_.rowHeight = 1;
}

void TreeLayout::SetClient(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  Clamp();
}

// At least 1 even when the header fills the client area, so that paging always moves.
int TreeLayout::RowsPerPage() const {
  return std::max(1, (height_ - HeaderHeight()) / metrics_.rowHeight);
}

void TreeLayout::SetTopRow(int row) {
  topRow_ = row;
  Clamp();
}

void TreeLayout::SetXOffset(int x) {
  xOffset_ = x;
  Clamp();
}

void TreeLayout::Clamp() {
  // The last page stays full: with 10 rows and 4 per page the top row is at most 6. With fewer
  // rows than a page it is 0.
  topRow_ = std::clamp(topRow_, 0, std::max(0, model_.RowCount() - RowsPerPage()));
  // At the left edge the offset needs no content width: measuring every
  // row on each change would make filling a tree quadratic.
  if (xOffset_ > 0) xOffset_ = std::clamp(xOffset_, 0, std::max(0, ContentWidth() - width_));
  if (xOffset_ < 0) xOffset_ = 0;
}

// A width set in the model wins, then widths_, whose entry 0 belongs to column 1. For a client
// width of 300, model width 80 for column 1 and widths_ of 50 and 60, the result is 160, 80, 60.
// Any further column without a width gets 0.
std::vector<int> TreeLayout::Widths() const {
  const int columns = model_.Columns();
  std::vector<int> w(columns, -1);
  for (int c = 0; c < columns; ++c) {
    const int own = model_.ColumnWidth(c);
    if (own >= 0) {
      w[c] = own;
    } else if (c >= 1 && c - 1 < static_cast<int>(widths_.size())) {
      w[c] = std::max(0, widths_[c - 1]);
    }
  }
  // The first column without a width takes what the others leave.
  int sum = 0;
  for (int x : w) sum += std::max(0, x);
  bool restGiven = false;
  for (int c = 0; c < columns; ++c) {
    if (w[c] >= 0) continue;
    w[c] = restGiven ? 0 : std::max(0, width_ - sum);
    restGiven = true;
  }
  return w;
}

int TreeLayout::ColumnLeft(int column) const {
  int x = -xOffset_;
  if (column <= 0) return x;
  const std::vector<int> w = Widths();
  for (int c = 0; c < column && c < static_cast<int>(w.size()); ++c) x += w[c];
  return x;
}

int TreeLayout::ColumnWidthShown(int column) const {
  const std::vector<int> w = Widths();
  return column >= 0 && column < static_cast<int>(w.size()) ? w[column] : 0;
}

int TreeLayout::HeaderHeight() const { return model_.HeaderLines() * metrics_.rowHeight; }

int TreeLayout::ContentWidth() const {
  // The widest shown row of the tree column, measured again only after the
  // model changed; further columns have fixed widths and never scroll.
  if (widthRevision_ == model_.Revision() && contentWidth_ >= 0) return contentWidth_;
  int widest = 0;
  const int rows = model_.RowCount();
  for (int r = 0; r < rows; ++r) {
    int item = model_.ItemAtRow(r);
    // The same offsets as in ButtonRect, PictureRect and TextRect for column 0; a change to one
    // must be made in all of them.
    int x = model_.Level(item) * metrics_.indent + (metrics_.buttons ? metrics_.indent : 0);
    if (metrics_.pictureWidth > 0) x += metrics_.pictureWidth + metrics_.pictureGap;
    x += (measure_ ? measure_(item, 0) : 0) + 2 * metrics_.textPad;
    widest = std::max(widest, x);
  }
  if (!widths_.empty()) widest = std::max(widest, width_);
  contentWidth_ = widest;
  widthRevision_ = model_.Revision();
  return widest;
}

// Scrolls as little as possible. With top row 0 and 4 rows per page, row 6 gives top row 3, so it
// becomes the last visible row. An item under a collapsed parent has no row and is ignored.
void TreeLayout::EnsureVisible(int item) {
  int row = model_.Row(item);
  if (row < 0) return;
  if (row < topRow_) {
    SetTopRow(row);
  } else if (row >= topRow_ + RowsPerPage()) {
    SetTopRow(row - RowsPerPage() + 1);
  }
}

// An empty rectangle means the item has no row. A row that is merely scrolled away still gets a
// real rectangle outside the client area, so callers check the two cases separately.
RECT TreeLayout::RowRect(int item) const {
  int row = model_.Row(item);
  if (row < 0) return RECT{0, 0, 0, 0};
  int top = RowTop(row);
  return RECT{0, top, width_, top + metrics_.rowHeight};
}

RECT TreeLayout::ButtonRect(int item) const {
  RECT row = RowRect(item);
  if (row.bottom == row.top || !metrics_.buttons || !model_.HasChildren(item)) {
    return RECT{0, 0, 0, 0};
  }
  int left = ColumnLeft(0) + model_.Level(item) * metrics_.indent;
  return RECT{left, row.top, left + metrics_.indent, row.bottom};
}

bool TreeLayout::ColumnHidden(int column) const {
  return column >= 1 && model_.ColumnWidth(column) == 0;
}

// Column 0 reserves the picture space even without a picture, which keeps the texts of a level
// aligned. Other columns reserve it only when the cell has its own picture.
RECT TreeLayout::PictureRect(int item, int column) const {
  RECT row = RowRect(item);
  if (row.bottom == row.top || metrics_.pictureWidth <= 0 || ColumnHidden(column)) {
    return RECT{0, 0, 0, 0};
  }
  int left = ColumnLeft(column);
  if (column == 0) {
    left += model_.Level(item) * metrics_.indent + (metrics_.buttons ? metrics_.indent : 0);
  } else if (!model_.Picture(item, column)) {
    return RECT{0, 0, 0, 0};
  }
  return RECT{left, row.top, left + metrics_.pictureWidth, row.bottom};
}

// Succeeds only if the text can be seen at least partly; a client size of 0 skips that test. The
// rectangle spans the measured text, not the column, and rect may be null.
bool TreeLayout::TextRect(int item, int column, RECT* rect) const {
  if (column < 0 || column >= model_.Columns() || ColumnHidden(column)) return false;
  RECT row = RowRect(item);
  if (row.bottom == row.top) return false;
  if (height_ > 0 && (row.bottom <= 0 || row.top >= height_)) return false;
  int left = ColumnLeft(column);
  if (column == 0) {
    left += model_.Level(item) * metrics_.indent + (metrics_.buttons ? metrics_.indent : 0);
  }
  RECT pic = PictureRect(item, column);
  if (pic.right > pic.left) left = pic.right + metrics_.pictureGap;
  int width = (measure_ ? measure_(item, column) : 0) + 2 * metrics_.textPad;
  RECT r{left, row.top, left + width, row.bottom};
  if (width_ > 0 && (r.right <= 0 || r.left >= width_)) return false;
  if (rect) *rect = r;
  return true;
}

int TreeLayout::ItemAt(int y) const {
  y -= HeaderHeight();
  // Negative values must be rejected before the division, which rounds towards zero and would map
  // a point in the header to the top row. With a header of 20, row height 20 and top row 3, y = 65
  // gives 45 / 20 = 2 and so row 5.
  if (y < 0 || (height_ > 0 && y + HeaderHeight() >= height_)) return -1;
  return model_.ItemAtRow(topRow_ + y / metrics_.rowHeight);
}

TreeHit TreeLayout::HitTest(POINT pt) const {
  TreeHit hit;
  if (pt.x < 0 || (width_ > 0 && pt.x >= width_)) return hit;
  hit.item = ItemAt(pt.y);
  if (hit.item < 0) return hit;
  hit.column = 0;
  // Searching from the right, the first column starting at or before the point is the one that
  // holds it. Column 0 is the answer when no other matches.
  for (int c = model_.Columns() - 1; c > 0; --c) {
    if (pt.x >= ColumnLeft(c)) {
      hit.column = c;
      break;
    }
  }
  auto inside = [&](const RECT& r) {
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
  };
  RECT text{0, 0, 0, 0};
  bool hasText = TextRect(hit.item, hit.column, &text);
  if (hit.column == 0 && inside(ButtonRect(hit.item))) {
    hit.area = TreeArea::kButton;
  } else if (inside(PictureRect(hit.item, hit.column))) {
    hit.area = TreeArea::kPicture;
  } else if (hasText && inside(text)) {
    hit.area = TreeArea::kText;
  } else if (hasText && pt.x >= text.right) {
    hit.area = TreeArea::kRight;
  }
  return hit;
}

// --- TreeInput ---

void TreeInput::SelectByUser(int item, const TreeEvent& from) {
  if (item < 0) return;
  if (model_.MultiSelect()) {
    const int focus = model_.Selection();
    if (from.ctrl) {
      model_.SelectItem(item, !model_.IsSelected(item));
    } else if (from.shift && focus >= 0) {
      model_.ClearSelected();
      const int a = std::min(model_.Row(focus), model_.Row(item));
      const int b = std::max(model_.Row(focus), model_.Row(item));
      // Works on rows, so items inside collapsed branches are not marked. A focus or item without
      // a row makes a -1 and the loop does nothing.
      for (int r = a; r >= 0 && r <= b; ++r) model_.SelectItem(model_.ItemAtRow(r), true);
    } else {
      const std::vector<int> marked = model_.SelectedItems();
      // Clicking the one item already marked changes nothing, so no kSelChange is raised.
      if (item == focus && marked.size() == 1 && marked[0] == item) return;
      model_.ClearSelected();
      model_.SelectItem(item, true);
    }
  } else if (item == model_.Selection()) {
    return;
  }
  model_.SetSelection(item);
  layout_.EnsureVisible(item);
  TreeEvent e = from;
  e.code = TreeNotify::kSelChange;
  e.item = item;
  Raise(e);
}

void TreeInput::MouseDown(POINT pt, Button button, bool ctrl, bool shift) {
  if (dragging_) {  // the other button during a drag
    // The drag ends before the event goes out here and in MouseUp and KeyDown, so a handler
    // already finds the input idle.
    EndDrag();
    TreeEvent cancel;
    cancel.code = TreeNotify::kDragCancel;
    cancel.pt = pt;
    Raise(cancel);
    return;
  }
  TreeHit hit = layout_.HitTest(pt);
  // The press is recorded before any event is raised, so a handler calling CancelMouseMode can
  // still wipe it and prevent a later drag.
  pressHit_ = hit;
  pressPt_ = pt;
  pressButton_ = button;
  pressDown_ = true;
  dragging_ = false;
  if (hit.item < 0) return;
  TreeEvent e;
  e.item = hit.item;
  e.column = hit.column;
  e.area = hit.area;
  e.pt = pt;
  e.ctrl = ctrl;
  e.shift = shift;
  if (button == kRight) {
    e.code = TreeNotify::kRightClick;
    Raise(e);
    return;
  }
  if (hit.area == TreeArea::kButton) {
    e.code = TreeNotify::kButtonClick;
    // A true result from Raise means the handler dealt with the click and the default is skipped.
    // Ctrl applies the toggle to the whole subtree.
    if (!Raise(e)) model_.Expand(hit.item, !model_.IsExpanded(hit.item), ctrl);
    return;
  }
  if (model_.Columns() > 1) {
    // With several columns this event comes first; if it is handled, neither the picture or text
    // event nor the selection follows.
    e.code = TreeNotify::kCellClick;
    if (Raise(e)) return;
  }
  bool handled = false;
  if (hit.area == TreeArea::kPicture || hit.area == TreeArea::kText) {
    e.code = hit.area == TreeArea::kPicture ? TreeNotify::kPictureClick : TreeNotify::kTextClick;
    handled = Raise(e);
  }
  if (!handled) SelectByUser(hit.item, e);
}

void TreeInput::MouseDoubleClick(POINT pt, Button button, bool ctrl, bool shift) {
  TreeHit hit = layout_.HitTest(pt);
  if (hit.item < 0 || button != kLeft) return;
  TreeEvent e;
  e.item = hit.item;
  e.column = hit.column;
  e.area = hit.area;
  e.pt = pt;
  e.ctrl = ctrl;
  e.shift = shift;
  switch (hit.area) {
    case TreeArea::kButton:
      e.code = TreeNotify::kButtonDblClick;
      if (!Raise(e)) model_.Expand(hit.item, !model_.IsExpanded(hit.item), ctrl);
      break;
    case TreeArea::kPicture:
      e.code = TreeNotify::kPictureDblClick;
      Raise(e);
      break;
    case TreeArea::kText:
      e.code = TreeNotify::kTextDblClick;
      Raise(e);
      break;
    default:
      break;
  }
}

void TreeInput::MouseMove(POINT pt, bool buttonDown) {
  if (dragging_) {
    TreeHit hit = layout_.HitTest(pt);
    dropTarget_ = hit.item;
    TreeEvent e;
    e.code = TreeNotify::kDragOver;
    e.item = hit.item;
    e.column = hit.column;
    e.area = hit.area;
    e.pt = pt;
    Raise(e);
    // Tested again because the kDragOver handler may have called CancelMouseMode.
    if (dragging_ && drag_.cursor) SetCursor(drag_.cursor);
    return;
  }
  // A move without the button means the release was not seen here, so the press is forgotten and
  // cannot start a drag.
  if (!buttonDown) pressDown_ = false;
  if (!pressDown_ || pressHit_.item < 0) return;
  if (pressHit_.area != TreeArea::kPicture && pressHit_.area != TreeArea::kText) return;
  // A drag needs more than dragDistance_ along one axis: at a distance of 4, moving 4 pixels does
  // nothing and 5 starts it.
  if (std::abs(pt.x - pressPt_.x) <= dragDistance_ &&
      std::abs(pt.y - pressPt_.y) <= dragDistance_) {
    return;
  }
  // The drag state is set up before the event, so that a refusal or data stored by the handler is
  // not overwritten afterwards. The event reports the point and item of the press, not the current
  // position.
  dragging_ = true;
  drag_ = DragRecord{};
  dropTarget_ = -1;
  TreeEvent e;
  e.code = pressButton_ == kLeft ? TreeNotify::kBeginDrag : TreeNotify::kBeginRightDrag;
  e.item = pressHit_.item;
  e.column = pressHit_.column;
  e.area = pressHit_.area;
  e.pt = pressPt_;
  Raise(e);  // the handler may refuse with CancelMouseMode
}

void TreeInput::MouseUp(POINT pt, Button button) {
  if (dragging_) {
    TreeEvent e;
    e.code = button == pressButton_ ? TreeNotify::kDrop : TreeNotify::kDragCancel;
    TreeHit hit = layout_.HitTest(pt);
    e.item = hit.item;
    e.column = hit.column;
    e.area = hit.area;
    e.pt = pt;
    EndDrag();
    Raise(e);
    return;
  }
  pressDown_ = false;
}

void TreeInput::EndDrag() {
  dragging_ = false;
  pressDown_ = false;
  dropTarget_ = -1;
}

void TreeInput::CancelMouseMode() {
  EndDrag();
  pressHit_ = TreeHit{};
}

// True means the key was used up. The handler sees it first and can suppress the navigation below.
bool TreeInput::KeyDown(UINT key, bool ctrl, bool shift) {
  if (dragging_) {
    if (key != kTreeKeyEscape) return true;  // keys wait while dragging
    EndDrag();
    TreeEvent cancel;
    cancel.code = TreeNotify::kDragCancel;
    Raise(cancel);
    return true;
  }
  TreeEvent e;
  e.code = TreeNotify::kKeyDown;
  e.item = model_.Selection();
  e.key = key;
  e.ctrl = ctrl;
  e.shift = shift;
  if (Raise(e)) return true;
  // Read again after the event, since the handler may have changed the selection or the tree.
  const int sel = model_.Selection();
  const int rows = model_.RowCount();
  if (rows == 0) return false;
  int row = sel >= 0 ? model_.Row(sel) : -1;
  int target = -1;
  switch (key) {
    case kTreeKeyUp:
      // Without a selected row, up and down both go to the first row; otherwise they stop at the
      // ends.
      target = model_.ItemAtRow(row < 0 ? 0 : std::max(0, row - 1));
      break;
    case kTreeKeyDown:
      target = model_.ItemAtRow(row < 0 ? 0 : std::min(rows - 1, row + 1));
      break;
    case kTreeKeyHome:
      target = model_.ItemAtRow(0);
      break;
    case kTreeKeyEnd:
      target = model_.ItemAtRow(rows - 1);
      break;
    case kTreeKeyPrior:
      target = model_.ItemAtRow(std::max(0, row - layout_.RowsPerPage()));
      break;
    case kTreeKeyNext:
      // Example with 10 rows and 4 per page: from row 8 the target is min(9, 12) = 9.
      target = model_.ItemAtRow(std::min(rows - 1, std::max(0, row) + layout_.RowsPerPage()));
      break;
    case kTreeKeyLeft:
      if (sel < 0) return false;
      // Left closes an open branch first, and only the next press moves to the parent. Right
      // mirrors this by opening first and then entering the first child.
      if (model_.HasChildren(sel) && model_.IsExpanded(sel)) {
        model_.Expand(sel, false);
        return true;
      }
      target = model_.Parent(sel);
      break;
    case kTreeKeyRight:
      if (sel < 0 || !model_.HasChildren(sel)) return false;
      if (!model_.IsExpanded(sel)) {
        model_.Expand(sel, true);
        return true;
      }
      target = model_.FirstChild(sel);
      break;
    default:
      return false;
  }
  // Left on a closed root item ends here, as it has no parent, and the key is reported as unused.
  if (target < 0) return false;
  SelectByUser(target, e);
  // SelectByUser returns early when the target is already selected, so this call is what scrolls
  // it back into view, for example on Home.
  layout_.EnsureVisible(target);
  return true;
}

void TreeInput::CancelEdit() {
  TreeEvent e;
  e.code = TreeNotify::kCancelEdit;
  e.item = model_.Selection();
  Raise(e);
}

}  // namespace pm::platform::ui
