#pragma once
// The heading strip of the browser's panes and lists, and of the review
// windows: a title row (with a picture left of the title when one is set)
// and a row of column headings whose boundaries can be dragged, which can be
// clicked and dragged to another place. The rules are CHeadingLayout's; this
// window paints, takes the mouse and posts what the user did.
#include <string>

#include "platform/qt/qt_controls.h"
#include "reportnav_export.h"
#include "reports/reportnav/controls/core/heading_layout.h"

namespace pm::reportnav::controls {

class REPORTNAV_API CHeadingBar : public CButton {
 public:
  using ResizeFn = CHeadingLayout::ResizeFn;
  using RowsRectFn = BOOL (*)(CWnd* list, RECT* rect);

  CHeadingBar(BOOL titleRow, BOOL headingRow, ResizeFn resize, void* context);
  ~CHeadingBar() override;

  void SetTitle(const char* text);
  BOOL GetTitle(std::string& text) const;
  void SetActive(BOOL active);
  // The picture left of the title (a bitmap resource id, 0 none).
  void SetTitleBitmap(UINT id);
  UINT TitleBitmap() const { return m_nTitleBitmap; }
  // The font of the title (the standard font until set).
  void SetTitleFont(HFONT font) { m_hTitleFont = font; }
  // The module the pictures load from (the browser's until set).
  void SetBitmapModule(HINSTANCE module) { m_hBitmapModule = module; }
  void SetLayoutParent(CWnd* parent) { m_pLayoutParent = parent; }
  void AttachList(CWnd* list, RowsRectFn rowsRect);
  void SetColumn(int column, const char* heading);
  void SetColumnWidth(int column, int width, BOOL repaint);
  void SetColumnHidden(int column, BOOL hidden) { m_layout.SetColumnHidden(column, hidden != 0); }
  BOOL IsColumnHidden(int column) const { return m_layout.IsColumnHidden(column); }
  void SetColumnAlign(int column, int align) { m_layout.SetColumnAlign(column, align); }
  int GetColumnAlign(int column) const { return m_layout.GetColumnAlign(column); }
  void RemoveAllColumns();
  BOOL SetScrollOffset(int x);
  void SetFirstColumnOffset(int x);
  void SetHeadingsPressable(BOOL pressable) { m_layout.SetPressable(pressable != 0); }
  int CalcHeight(BOOL force);
  int GetTitleRowHeight();
  void RecalcLayout(CWnd* window);
  BOOL HitTest(int x, int* column, int* offset, RECT* cell) const {
    return m_layout.HitTest(x, column, offset, cell);
  }
  BOOL GetColumnExtent(int column, int* left, int* right) const {
    return m_layout.GetColumnExtent(column, left, right);
  }
  int GetVisibleIndex(int column) const { return m_layout.GetVisibleIndex(column); }
  int CalcColumnWidth(int column);
  void UpdateTrackLine(int x);
  // The drag line, 2 pixels wide: inverted, or with a pattern brush given
  // the pattern inverted into what is below it.
  static void DrawTrackLine(HDC dc, int x, int top, int bottom, HBRUSH pattern = nullptr);
  // The bar's own drag line with that pattern (none until set).
  void SetTrackLinePattern(HBRUSH pattern) { m_hTrackPattern = pattern; }
  HBRUSH TrackLinePattern() const { return m_hTrackPattern; }
  int TrackLineX() const { return m_trackX; }

  const CHeadingLayout& Layout() const { return m_layout; }
  // For the owner that lays its columns out itself (the output view).
  CHeadingLayout& MutableLayout() { return m_layout; }
  void DrawItem(DRAWITEMSTRUCT* item) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  int OnCreate() override;

 private:
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnLButtonDown(WPARAM, LPARAM);
  LRESULT OnRButtonDown(WPARAM, LPARAM);
  LRESULT OnLButtonUp(WPARAM, LPARAM);
  void Apply(const CHeadingLayout::MouseResult& r);
  void RepaintPressed();
  HDC MeasureDC();
  HINSTANCE BitmapModule() const;

  std::string m_title;
  BOOL m_bTitleRow, m_bHeadingRow;
  BOOL m_bActive = FALSE;
  HFONT m_hTitleFont = nullptr;
  UINT m_nTitleBitmap = 0;
  HINSTANCE m_hBitmapModule = nullptr;
  HBRUSH m_hTrackPattern = nullptr;
  CWnd* m_pLayoutParent = nullptr;
  CWnd* m_pList = nullptr;
  RowsRectFn m_rowsRect = nullptr;
  CHeadingLayout m_layout;
  int m_trackX = -1;
};

}  // namespace pm::reportnav::controls
