#include "platform/qt/qt_gridhandleview.h"

CGXGridHandleView::CGXGridHandleView() = default;

CGXGridHandleView::~CGXGridHandleView() {
  // The widget paints from the core: it goes first.
  delete widget_.data();
  widget_ = nullptr;
}

void CGXGridHandleView::AttachGrid(std::unique_ptr<CGXGridCore> grid) {
  delete widget_.data();
  widget_ = nullptr;
  grid_ = std::move(grid);
  MakeWidget();
}

int CGXGridHandleView::OnCreate() {
  MakeWidget();
  return 0;
}

void CGXGridHandleView::MakeWidget() {
  QWidget* parent = GetWidget();
  if (!parent || !grid_ || widget_) return;
  widget_ = new pm::platform::ui::GridView(*grid_, parent);
  widget_->setGeometry(0, 0, parent->width(), parent->height());
  widget_->show();
  // The view's focus is the grid's: keys typed into the view once its
  // window is active go to the cells.
  parent->setFocusProxy(widget_);
  grid_->Initialize();
}

void CGXGridHandleView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (widget_) widget_->setGeometry(0, 0, cx, cy);
}

void CGXGridHandleView::OnBeginPrinting(HDC dc, CPrintInfo* info) {
  if (grid_) grid_->OnGridBeginPrinting(dc, info);
}

void CGXGridHandleView::OnPrint(HDC dc, CPrintInfo* info) {
  if (grid_) grid_->OnGridPrint(dc, info);
}

void CGXGridHandleView::OnEndPrinting(HDC dc, CPrintInfo* info) {
  if (grid_) grid_->OnGridEndPrinting(dc, info);
}
