#pragma once
// The heading bar over a script list or the info window: a title row with
// an optional picture and, below it, a row of column headings whose borders
// the user drags to size the columns. The pointer rules are HeadingColumns';
// this window paints them and takes the mouse.
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "repochanges_export.h"
#include "repository/repochanges/heading_tips.h"

namespace pm::repochanges {

// Posted to the parent when the bar is clicked.
inline constexpr UINT kHeadingClicked = 12024;

class REPOCHANGES_API CHeadingBar : public CButton {
 public:
  using ResizeProc = HeadingColumns::ResizeProc;
  // The owner window's column area in its client coordinates; false when
  // it has none to show the drag line in.
  using GeometryProc = std::function<bool(RECT* area)>;

  CHeadingBar(bool titleRow, bool columnRow, ResizeProc resize = nullptr);
  ~CHeadingBar() override;

  void SetTitleText(const std::string& text);
  bool GetTitleText(std::string& text) const;
  void SetTitleBitmap(UINT id) { m_nTitleBitmap = id; }
  UINT TitleBitmap() const { return m_nTitleBitmap; }
  void SetColumnText(int column, const std::string& text);
  void SetColumnBitmap(int column, UINT id);
  void SetColumnWidth(int column, int width, bool repaint = true);
  bool SetScrollOffset(int offset);
  // A column's edges less the scroll offset; false past the last column.
  bool GetColumnEdges(int column, int* left, int* right) const;
  void SetHighlight(bool on);
  bool IsHighlighted() const { return m_bHighlight; }
  void SetOwner(CWnd* owner, GeometryProc geometry);
  // Full client width of `window`, at its top, the bar's own height.
  void PlaceAtTop(CWnd* window);
  int Height(bool recompute = false);
  int TitleRowHeight() const;

  const HeadingColumns& Columns() const { return m_columns; }
  // Where the drag line stands (-1: none); the owner inverts the same bar
  // over its own column area while painting.
  int DragLineX() const { return m_nDragLine; }
  static void DrawDragLine(HDC dc, int x, int top, int bottom);

  void DrawItem(DRAWITEMSTRUCT* item) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  int OnCreate() override;

 private:
  struct Column {
    std::string text;
    UINT bitmap = 0;
  };
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnLButtonDown(WPARAM, LPARAM);
  LRESULT OnLButtonUp(WPARAM, LPARAM);
  void MoveDragLine(int x);
  void UpdateCursor();
  void Repaint();
  void DrawTitleRow(HDC dc, const RECT& row);
  void DrawColumnRow(HDC dc, const RECT& row);

  bool m_bTitleRow;
  bool m_bColumnRow;
  bool m_bHighlight = false;
  std::string m_strTitle;
  UINT m_nTitleBitmap = 0;
  std::vector<Column> m_columnTexts;
  std::vector<int> m_widths;
  HeadingColumns m_columns;
  CWnd* m_pOwner = nullptr;
  GeometryProc m_geometry;
  int m_nHeight = 0;
  int m_nDragLine = -1;
};

}  // namespace pm::repochanges
