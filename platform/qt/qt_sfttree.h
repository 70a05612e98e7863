#pragma once
// The owner-managed tree window of the tree kit: items addressed by flat
// position with a level, one 32-bit data value, a picture, a font and item
// colours (TreeModel), shown by a TreeView. The model lives with the object,
// so a tree can be filled and queried before (and without) its window; the
// layout and the input exist while the window does.
//
// The window's notifications (clicks by area, double clicks, the right
// button, selection changes, keys, drags, the cancel request of an edit)
// reach OnTreeEvent; a TRUE answer stops the tree's own reaction. Every move
// of the mouse over the client area reaches OnMouseHover, and leaving it
// OnMouseLeave; the tree remembers where the mouse last was.
//
// CPopupLabel is the small top-most label a tree shows over an item (the
// hover label): a borderless tool window with a thin frame that shows
// without taking the activation and draws its text without prefixes.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/treemodel.h"
#include "platform_ui_export.h"

class QObject;

namespace pm::platform::ui {
class SftTreeView;
}

class PLATFORM_UI_API CSftTree : public CControlWnd {
 public:
  CSftTree();
  ~CSftTree() override;

  pm::platform::ui::TreeModel& Model() { return model_; }
  const pm::platform::ui::TreeModel& Model() const { return model_; }
  // Null until the window exists.
  pm::platform::ui::TreeLayout* Layout() const;
  pm::platform::ui::TreeInput* Input() const;

  // The window as a child of `parent` (WS_VISIBLE shows it).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // --- Items (bad positions read as empty and are not written) ---
  int GetCount() const { return model_.Count(); }
  int GetItemLevel(int item) const { return model_.Level(item); }
  LONG GetItemData(int item) const { return model_.Data(item); }
  void SetItemData(int item, LONG data) { model_.SetData(item, data); }
  std::string GetItemText(int item) const { return model_.Text(item, 0); }
  void SetItemText(int item, const std::string& text) { model_.SetText(item, 0, text); }
  // The new item's position, -1 when the level does not fit there.
  int InsertItem(int pos, int level, const std::string& text, LONG data = 0) {
    return model_.InsertItem(pos, level, text, data);
  }
  // The item with everything below it.
  bool DeleteItem(int item) { return model_.DeleteItem(item); }
  bool DeleteChildren(int item) { return model_.DeleteChildren(item); }
  void DeleteAllItems() { model_.Clear(); }
  void SortChildren(int item) { model_.SortChildren(item); }
  void SetItemPicture(int item, HBITMAP picture) { model_.SetPicture(item, 0, picture); }
  HBITMAP GetItemPicture(int item) const { return model_.Picture(item, 0); }
  // The pictures of items without one of their own: collapsed with
  // children, expanded, without children.
  void SetDefaultPictures(HBITMAP collapsed, HBITMAP expanded, HBITMAP leaf) {
    model_.SetDefaultPictures(collapsed, expanded, leaf);
  }
  // The font of the item's first cell (null: the tree's font).
  void SetItemFont(int item, HFONT font) { model_.SetFont(item, 0, font); }
  HFONT GetCellFont(int item) const { return model_.Font(item, 0); }
  void SetItemColors(int item, const pm::platform::ui::TreeColors& colors) {
    model_.SetColors(item, 0, colors);
  }

  // --- Columns (column 0 holds the tree part) ---
  void SetColumns(int columns) { model_.SetColumns(columns); }
  int GetColumns() const { return model_.Columns(); }
  // Header text ("\r\n" breaks a line) and width; -1 takes the rest.
  void SetColumnHeader(int column, const std::string& text, int width) {
    model_.SetColumnHeader(column, text, width);
  }
  void SetColumnWidth(int column, int width) { model_.SetColumnWidth(column, width); }
  int GetColumnWidth(int column) const { return model_.ColumnWidth(column); }
  std::string GetCellText(int item, int column) const { return model_.Text(item, column); }
  void SetCellText(int item, int column, const std::string& text) {
    model_.SetText(item, column, text);
  }
  HBITMAP GetCellPicture(int item, int column) const { return model_.Picture(item, column); }
  void SetCellPicture(int item, int column, HBITMAP picture) {
    model_.SetPicture(item, column, picture);
  }
  // The item under the point and, in `column`, the column there (-1 none).
  int HitTestCell(POINT pt, int* column) const;

  // --- Multiple selection (see TreeModel) ---
  void SetMultiSelect(bool on) { model_.SetMultiSelect(on); }
  bool IsItemSelected(int item) const { return model_.IsSelected(item); }
  void SelectItem(int item, bool on) { model_.SelectItem(item, on); }
  std::vector<int> GetSelectedItems() const { return model_.SelectedItems(); }
  void ClearSelectedItems() { model_.ClearSelected(); }

  // --- Selection, expansion, redraw ---
  int GetSelection() const { return model_.Selection(); }
  // -1 clears it; raises no notification.
  void SetSelection(int item) { model_.SetSelection(item); }
  bool IsExpanded(int item) const { return model_.IsExpanded(item); }
  void Expand(int item, bool expand, bool allLevels = false) {
    model_.Expand(item, expand, allLevels);
  }
  // Redraw off merges the changes into one repaint when it is on again.
  void SetRedraw(bool on) { model_.SetRedraw(on); }
  // Makes the layout follow the items (scroll ranges) and repaints.
  void RecalcLayout();
  // Scrolls the item into view (expanding its ancestors).
  void EnsureVisible(int item);

  // --- Geometry (client coordinates; nothing without a window) ---
  // The item under the point, -1 when none.
  int HitTest(POINT pt) const;
  // The rectangle of the cell's text; FALSE when it is not visible.
  BOOL GetTextRect(int item, int column, RECT* rect) const;
  // The row of the item; FALSE when it is not shown.
  BOOL GetItemRect(int item, RECT* rect) const;
  int GetXOffset() const;
  void SetXOffset(int x);
  // One line (one indentation step) to the left (negative) or right.
  void ScrollHorz(int lines);
  int GetTopRow() const;
  void SetTopRow(int row);
  // The width of the text in the font (null: the tree's font), in pixels.
  int TextExtent(HFONT font, const std::string& text) const;
  // The tree's font: SetFont, or the window's default when none was set.
  HFONT GetTreeFont() const { return GetFont(); }
  void SetFont(HFONT font, BOOL redraw = TRUE);

  // Ends the press or drag without further notifications.
  void CancelMouseMode();

  // Where the mouse last was over the client area; FALSE once it left.
  BOOL GetMousePos(POINT* pt) const;

  // --- Notifications ---
  // TRUE: handled, the tree's own reaction does not follow.
  virtual BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event);
  // The mouse moved over the client area (also without a button).
  virtual void OnMouseHover(POINT pt);
  virtual void OnMouseLeave();

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
  void OnDestroy() override;

 private:
  friend class pm::platform::ui::SftTreeView;
  pm::platform::ui::TreeModel model_;
  pm::platform::ui::SftTreeView* view_ = nullptr;
  POINT mouse_{0, 0};
  bool mouseInside_ = false;
};

// An edit that sees each key press before it edits: OnEditKey (a Windows
// virtual key) answers TRUE to take the key away from the edit. Tab and
// Enter reach it too (the edit asks for all keys).
class PLATFORM_UI_API CKeyEdit : public CEdit {
 public:
  CKeyEdit();
  ~CKeyEdit() override;
  virtual BOOL OnEditKey(UINT key);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  std::unique_ptr<QObject> filter_;
};

class PLATFORM_UI_API CPopupLabel : public CWnd {
 public:
  CPopupLabel() = default;
  ~CPopupLabel() override;
  // A hidden label owned by `owner` at `screen` (screen coordinates); FALSE
  // when it exists already.
  BOOL Create(CWnd* owner, const RECT& screen, const std::string& text, HFONT font);
  // Shows it without activating it.
  void ShowNoActivate();
  std::string GetText() const { return text_; }
  void SetText(const std::string& text);

 private:
  std::string text_;
};
