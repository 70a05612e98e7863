#pragma once
// A view that owns a grid core and shows it: the grid's window fills the
// view's client area and follows its size.
#include <QPointer>
#include <memory>

#include "platform/qt/gridmodel.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_grid.h"
#include "platform_ui_export.h"

class PLATFORM_UI_API CGXGridHandleView : public CView {
 public:
  CGXGridHandleView();
  ~CGXGridHandleView() override;

  // Takes the core; the old one (if any) goes with its window.
  void AttachGrid(std::unique_ptr<CGXGridCore> grid);
  CGXGridCore* GetGrid() const { return grid_.get(); }
  // Null until the view has a window and a grid.
  pm::platform::ui::GridView* GetGridWidget() const { return widget_.data(); }

  void OnDraw(HDC) override {}
  void OnSize(UINT type, int cx, int cy) override;
  // Printing and preview print the grid: its begin, print and end steps.
  void OnBeginPrinting(HDC dc, CPrintInfo* info) override;
  void OnPrint(HDC dc, CPrintInfo* info) override;
  void OnEndPrinting(HDC dc, CPrintInfo* info) override;

 protected:
  int OnCreate() override;

 private:
  void MakeWidget();
  std::unique_ptr<CGXGridCore> grid_;
  // A child of the view's widget: it goes with the view's window.
  QPointer<pm::platform::ui::GridView> widget_;
};
