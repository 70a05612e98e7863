#pragma once
// The heading bar without its window: columns, the positions of the last
// layout, the row heights, hit tests, and the mouse rules for resizing,
// clicking and moving headings. The window part feeds it mouse events, does
// the capture, cursors, painting and posting the messages it hands back.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportnav_export.h"
#include "reports/reportnav/controls/core/control_messages.h"

namespace pm::reportnav::controls {

inline constexpr WORD HEADING_HIDDEN = 1;
inline constexpr WORD HEADING_RIGHT = 2;
inline constexpr WORD HEADING_CENTRED = 4;

class REPORTNAV_API CHeadingLayout {
 public:
  using ResizeFn = void (*)(int column, int width, void* context);

  CHeadingLayout(bool titleRow, bool headingRow, ResizeFn resize, void* context)
      : m_titleRow(titleRow), m_headingRow(headingRow), m_resize(resize), m_context(context) {}

  // Columns.
  int ColumnCount() const { return static_cast<int>(m_headings.size()); }
  void SetColumn(int column, const std::string& heading, int naturalWidth);
  const std::string& Heading(int column) const { return m_headings[static_cast<size_t>(column)]; }
  void SetColumnWidth(int column, int width);
  int ColumnWidth(int column) const;
  void SetColumnHidden(int column, bool hidden);
  bool IsColumnHidden(int column) const;
  void SetColumnAlign(int column, int align);  // 0 left, 1 right, 2 centred
  // The picture left of a heading's text (a bitmap resource id, 0 none);
  // SetColumn clears it.
  void SetColumnBitmap(int column, UINT bitmap);
  UINT ColumnBitmap(int column) const;
  int GetColumnAlign(int column) const;
  void RemoveAllColumns();
  bool SetScrollOffset(int x);
  int ScrollOffset() const { return m_scroll; }
  void SetFirstColumnOffset(int x) { m_firstOffset = x; }
  int GetVisibleIndex(int column) const;

  // Natural width: bitmap, a gap between bitmap and text, text, two gaps.
  static int CalcColumnWidth(int bitmapWidth, int textWidth, bool hasText, int gap);

  // Heights from the standard font's "X" height and the bitmap heights.
  struct Metrics {
    int textHeight = 0;
    int titleBitmapHeight = 0;
    int tallestColumnBitmap = 0;
  };
  int CalcHeight(const Metrics& m, bool force, bool haveWindow);
  int CachedHeight() const { return m_height; }
  int TitleRowHeight() const { return m_titleHeight; }
  int HeadingRowHeight() const { return m_headingHeight; }

  // Rebuilds the positions for a client width (done on every paint).
  void Layout(int clientWidth);
  const std::vector<int>& Positions() const { return m_positions; }
  // Width a column is drawn with (a -1 column gets its share).
  int DrawnWidth(int column) const;

  bool HitTest(int x, int* column, int* offset, RECT* cell) const;
  bool GetColumnExtent(int column, int* left, int* right) const;
  // The boundary under x (rightmost first), 0 when none.
  int FindBoundary(int x) const;

  // Mouse handling; messages to post go to the sink.
  using PostFn = std::function<void(const PostedMessage&)>;
  void SetPostSink(PostFn sink) { m_post = std::move(sink); }
  void SetListAttached(bool attached) { m_listAttached = attached; }
  void SetPressable(bool pressable) { m_pressable = pressable; }

  enum class Cursor { None, Resize, Drag, NoDrop };
  struct MouseResult {
    Cursor cursor = Cursor::None;
    bool capture = false;
    bool releaseCapture = false;
    bool repaintPressed = false;
    bool focusList = false;
    int trackLine = -2;  // -2 unchanged, -1 erase, else the line's x
  };
  MouseResult OnMouseMove(int x, int y, int barHeight);
  MouseResult OnLButtonDown(int x, int y);
  MouseResult OnRButtonDown(int x, int y);
  MouseResult OnLButtonUp(int x, int y);

  // State the window reads for painting.
  bool Pressed() const { return m_pressed; }
  int PressedColumn() const { return m_pressedColumn; }
  const RECT& PressedCell() const { return m_pressedCell; }
  bool Dragging() const { return m_dragging; }
  bool Resizing() const { return m_resizing; }
  bool OverBoundary() const { return m_overBoundary; }
  int DropIndex() const { return m_dropIndex; }
  bool MarkerVisible() const { return m_markerVisible; }
  int MarkerX() const { return m_markerX; }  // centre of the marker, bar client x
  void HideMarker() { m_markerVisible = false; }

 private:
  void Post(PostTarget t, UINT msg, WPARAM w, LPARAM l);
  void PostBoth(UINT msg, WPARAM w, LPARAM l);
  void Grow(int column);

  bool m_titleRow, m_headingRow;
  ResizeFn m_resize;
  void* m_context;
  PostFn m_post;
  bool m_listAttached = false;
  bool m_pressable = false;

  std::vector<std::string> m_headings;
  std::vector<int> m_widths;
  std::vector<WORD> m_flags;
  std::vector<UINT> m_bitmaps;
  std::vector<int> m_positions;
  int m_share = 0;
  int m_scroll = -1;
  int m_firstOffset = 0;

  int m_height = 0, m_titleHeight = 0, m_headingHeight = 0;

  bool m_pressed = false;
  int m_pressedColumn = -1;
  int m_pressX = -1;
  RECT m_pressedCell{};
  bool m_dragPending = false, m_dragging = false;
  int m_dropIndex = -2;
  bool m_markerVisible = false;
  int m_markerX = 0;
  bool m_overBoundary = false, m_resizing = false;
  int m_resizeLeft = -1;
  int m_trackX = -1;
  int m_boundary = 0;
};

}  // namespace pm::reportnav::controls
