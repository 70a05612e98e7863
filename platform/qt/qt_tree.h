#pragma once
// The tree window on Qt: shows a TreeModel, turns mouse and keys into the
// tree's notifications (TreeInput), and a combo box of levelled items with
// item data.
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <map>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/qt/treemodel.h"
#include "platform_ui_export.h"

namespace pm::platform::ui {

// Shows the model it is given (which must outlive it) and takes the model's
// listener. Texts are measured and drawn with each cell's font (or the
// tree's); pictures are drawn with their top-left pixel's colour
// transparent. Connector lines join items to their parents.
class PLATFORM_UI_API TreeView : public QAbstractScrollArea {
 public:
  explicit TreeView(TreeModel& model, QWidget* parent = nullptr,
                    TreeMetrics metrics = TreeMetrics{});
  ~TreeView() override;

  TreeModel& Model() { return model_; }
  TreeLayout& Layout() { return layout_; }
  TreeInput& Input() { return input_; }
  void SetHandler(TreeInput::Handler handler) { input_.SetHandler(std::move(handler)); }

  // The tree's font (null: the widget's font). The view does not own it.
  void SetTreeFont(HFONT font);
  HFONT TreeFont() const { return treeFont_; }
  // The font of the item's first cell, or the tree's font.
  HFONT ItemFont(int item) const;
  void SetColumnWidths(std::vector<int> widths);
  // Pictures and fonts are converted once per handle; a caller that deletes
  // and re-creates handles calls this first.
  void ForgetHandles();

  // Client rectangles, as the layout answers them.
  bool TextRect(int item, int column, RECT* rect) const {
    return layout_.TextRect(item, column, rect);
  }
  void EnsureVisible(int item);
  // Scroll bars and picture after the layout was changed directly.
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QFont CellFont(int item, int column) const;
  const QPixmap* PictureOf(HBITMAP bitmap) const;
  int MeasureText(int item, int column) const;
  void ModelChanged(unsigned what);
  // The header band of the column headers, when the model has any.
  void PaintHeaders(QPainter& p);
  void SyncScrollBars();
  // The horizontal range, which measures every shown row.
  void SyncHorizontalRange();

  TreeModel& model_;
  TreeLayout layout_;
  TreeInput input_;
  HFONT treeFont_ = nullptr;
  bool syncing_ = false;
  // Set when the model changed: the horizontal range is brought up to date
  // before the next paint, once for any number of changes.
  bool horizontalStale_ = false;
  mutable std::map<HFONT, QFont> fonts_;
  mutable std::map<HBITMAP, QPixmap> pictures_;
};

// A drop-down list of items with a level (drawn indented), a 32-bit data
// value and a picture, in place of the combo of the tree kit.
class PLATFORM_UI_API TreeCombo : public QComboBox {
 public:
  explicit TreeCombo(QWidget* parent = nullptr);
  // Appends an item; answers its index.
  int AddItem(const std::string& text, int32_t data = 0, int level = 0, HBITMAP picture = nullptr);
  void ResetContent() { clear(); }
  int Count() const { return count(); }
  int GetCurSel() const { return currentIndex(); }
  // -1 clears the selection; false for an index outside the list.
  bool SetCurSel(int index);
  int32_t GetItemData(int index) const;
  int Level(int index) const;
  std::string Text(int index) const;
  // The first item with the data, or -1.
  int FindData(int32_t data) const;
  // Called with the new index when the user changes the selection.
  void SetSelChange(std::function<void(int)> handler) { selChange_ = std::move(handler); }

 private:
  std::function<void(int)> selChange_;
};

}  // namespace pm::platform::ui
