#pragma once
// The window of a grid: paints every visible cell through its cell control
// into a back buffer (the device-context layer) and turns mouse and key
// input into the grid driver's steps, so a window grid behaves as the
// headless one does.
#include <QPointer>
#include <QWidget>
#include <memory>

class QScrollBar;
class QListWidget;
class CGXListBox;

#include "platform/qt/gridmodel.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_gdi.h"
#include "platform_ui_export.h"

namespace pm::platform::ui {

class PLATFORM_UI_API GridView : public QWidget {
 public:
  explicit GridView(CGXGridCore& grid, QWidget* parent = nullptr);
  ~GridView() override;

  CGXGridCore& Grid() const { return grid_; }
  // The cell under a point of the widget; false outside every cell.
  bool HitCell(QPoint point, ROWCOL* row, ROWCOL* col) const;
  // A cell's rectangle in widget pixels (empty for hidden rows and columns).
  RECT CellRect(ROWCOL row, ROWCOL col) const;
  // The first data row and column shown after the headers.
  void SetTopLeft(ROWCOL row, ROWCOL col);
  ROWCOL TopRow() const { return topRow_; }
  ROWCOL LeftCol() const { return leftCol_; }
  // Scrolls as little as needed for the cell to show whole (as far as the
  // window's size allows).
  void ScrollInView(ROWCOL row, ROWCOL col);
  // The scroll bars (shown when the rows or columns do not fit).
  QScrollBar* VerticalBar() const { return vbar_; }
  QScrollBar* HorizontalBar() const { return hbar_; }
  // The open drop-down list of a combo or check-list cell (a pop-up window
  // under the cell); null while none is open.
  QListWidget* DropDownList() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab moves cells

 private:
  int RowTop(ROWCOL row) const;
  int ColLeft(ROWCOL col) const;
  // The area the cells are drawn in: the widget less the shown scroll bars.
  int ViewWidth() const;
  int ViewHeight() const;
  // The highest top row (left column) that still fills the view.
  ROWCOL MaxTopRow() const;
  ROWCOL MaxLeftCol() const;
  // Data rows shown whole from the top row.
  ROWCOL PageRows() const;
  void UpdateScrollBars();
  // The column whose right border is under a point of the header row
  // (-1: none).
  long BorderAt(QPoint point) const;
  // Moves the current cell for a key; TRUE when the key was a moving one.
  bool MoveKey(QKeyEvent* event);
  // Makes a cell current (skipping disabled cells in the direction), keeping
  // it in view; the grid may load rows first.
  bool MoveTo(ROWCOL row, ROWCOL col, int rowStep, int colStep);
  // Lets the grid load rows up to `row` (the dictionaries load by bands).
  void NeedRows(ROWCOL row);
  bool Enabled(ROWCOL row, ROWCOL col) const;
  // The text position of an editing cell under a widget point.
  int CaretAt(ROWCOL row, ROWCOL col, const std::string& text, QPoint point);
  // Shows the pop-up list when the current cell's control opened its list,
  // hides it when the control closed it.
  void SyncDropDown();
  // A combo in a column header opens its list on a click (the header cell
  // is never current; the control is put onto it for the list).
  void OpenHeaderList(ROWCOL row, ROWCOL col);
  void ShowDropDownPopup(CGXControl* control, CGXListBox* list, bool checks, const RECT& cell);
  // A line of the pop-up clicked or entered: a combo takes it and closes,
  // a check list changes its tick.
  void PickDropDownLine(int line);
  // Closes the pop-up and the control's list (a check list stores its ticks
  // then; a combo keeps its text).
  void CloseDropDown();
  CGXGridCore& grid_;
  CGXGridDriver driver_;
  std::unique_ptr<BackBuffer> buffer_;
  ROWCOL topRow_ = 1, leftCol_ = 1;
  QScrollBar* vbar_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  bool syncing_ = false;
  bool vShown_ = false, hShown_ = false;
  int wheelRest_ = 0;
  // A header border being dragged: its column, where the drag is now and
  // the column's left edge.
  long dragCol_ = -1;
  int dragX_ = 0, dragLeft_ = 0;
  // A column heading pressed (its column) and, once the mouse went far
  // enough, dragged to the column under it.
  long moveCol_ = -1;
  bool moving_ = false;
  int movePressX_ = 0;
  long moveTarget_ = -1;
  // A click the grid refused left the current cell where it was: what is
  // typed next is not for that cell, until the user moves or clicks again.
  bool refusedClick_ = false;
  QPointer<QListWidget> dropList_;
  CGXControl* dropControl_ = nullptr;
  bool dropHeader_ = false;
};

}  // namespace pm::platform::ui

// A grid as a control window: made as a child, or put in the place of a
// dialog's custom control (SubclassDlgItem), it shows the grid core given to
// it, which must outlive it.
class PLATFORM_UI_API CGXGridWnd : public CControlWnd {
 public:
  explicit CGXGridWnd(CGXGridCore& grid) : grid_(grid) {}
  CGXGridCore& Grid() const { return grid_; }
  // Null until the window exists.
  pm::platform::ui::GridView* View() const { return view_.data(); }

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  CGXGridCore& grid_;
  QPointer<pm::platform::ui::GridView> view_;
};
