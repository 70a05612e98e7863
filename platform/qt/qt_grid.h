#pragma once
// The window of a grid: paints every visible cell through its cell control
// into a back buffer (the device-context layer) and turns mouse and key
// input into the grid driver's steps, so a window grid behaves as the
// headless one does.
#include <QPointer>
#include <QWidget>
#include <memory>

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab moves cells

 private:
  int RowTop(ROWCOL row) const;
  int ColLeft(ROWCOL col) const;
  CGXGridCore& grid_;
  CGXGridDriver driver_;
  std::unique_ptr<BackBuffer> buffer_;
  ROWCOL topRow_ = 1, leftCol_ = 1;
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
