#pragma once
// Splitter bars: a thin child window between sibling windows that the user
// drags to move the boundary between them. CUISplitterP is the abstract bar
// (dragging, drawing, cursor, limits); CUISplitter splits two windows (with
// an optional extra window above the second pane of a vertical bar);
// CUISplitterCompound splits two groups of windows and refreshes the bars
// nested in its second group. Rectangles are in the parent's client
// coordinates unless a name says screen.
//
// The arithmetic of placing the bar and the panes is in pm::uikit::splitter,
// free of windows.
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_window.h"
#include "uikit_export.h"

class QWidget;

namespace pm::uikit::splitter {

enum Orientation { kVertical = 1, kHorizontal = 2 };

struct Metrics {
  int borderWidth = 1, borderHeight = 1;  // SM_CXBORDER, SM_CYBORDER
  int frameWidth = 6, frameHeight = 6;    // SM_CXFRAME + 2, SM_CYFRAME + 2
  // A vertical bar is frame height wide, a horizontal one frame width high.
  int Thickness(Orientation o) const { return o == kVertical ? frameHeight : frameWidth; }
};

struct Limits {
  RECT bar{};
  POINT minimum{}, maximum{};
};

// CUISplitter::RefreshSizing: pane 2 (and the extra window above it, when
// there is one) are placed from pane 1; answers the bar and the limits.
UIKIT_API Limits RefreshTwo(Orientation o, const RECT& pane1, RECT& pane2, RECT* extra2,
                            const Metrics& m);
// CUISplitter::ResizePanes: the panes meet the bar.
UIKIT_API void ResizeTwo(Orientation o, const RECT& bar, RECT& pane1, RECT& pane2, RECT* extra2,
                         const Metrics& m);
// CUISplitterCompound::RefreshSizing over the groups' rectangles; nested
// marks the panes that are bars themselves. Both groups must hold a pane.
UIKIT_API Limits RefreshGroups(Orientation o, std::vector<RECT>& first,
                               const std::vector<bool>& nestedFirst, std::vector<RECT>& second,
                               const std::vector<bool>& nestedSecond, const Metrics& m);
// CUISplitterCompound::ResizePanes.
UIKIT_API void ResizeGroups(Orientation o, const RECT& bar, std::vector<RECT>& first,
                            std::vector<RECT>& second, const Metrics& m);
// Refresh's pull of the far limit by the bar thickness minus the border.
UIKIT_API POINT PullMaximum(POINT maximum, const Metrics& m);
// The moving coordinate of a point kept between the limits.
UIKIT_API POINT ClampToLimits(Orientation o, POINT point, POINT minimum, POINT maximum);
// The drag rectangle: the start rectangle with its moving edge at the point.
UIKIT_API RECT DragRect(Orientation o, const RECT& start, POINT point);

}  // namespace pm::uikit::splitter

class UIKIT_API CUISplitterP : public CWnd {
 public:
  enum Style_e { VerticalBar = 1, HorizontalBar = 2 };

  CUISplitterP();
  ~CUISplitterP() override;

  // Places the bar and resizes the panes.
  void Refresh();

  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnPaint() override;

  // The limits of the latest Refresh (parent client coordinates).
  POINT Minimum() const { return m_ptMinimum; }
  POINT Maximum() const { return m_ptMaximum; }
  Style_e Style() const { return m_eStyle; }
  bool Dragging() const { return m_bDragging; }
  // The drag rectangle shown last (parent client coordinates).
  RECT LastDragRect() const { return m_rcLastDrag; }

 protected:
  bool Create(Style_e style, CWnd* parent, UINT id);
  virtual void ResizePanes() = 0;
  virtual void RefreshSizing(RECT& bar, POINT& minimum, POINT& maximum) = 0;
  bool PaintsItself() const override { return true; }
  int OnCreate() override;

  pm::uikit::splitter::Metrics Metrics() const;
  pm::uikit::splitter::Orientation Orientation() const {
    return m_eStyle == VerticalBar ? pm::uikit::splitter::kVertical
                                   : pm::uikit::splitter::kHorizontal;
  }
  CWnd* ParentWnd() const { return m_pParent; }

 private:
  LRESULT OnLButtonDown(WPARAM keys, LPARAM point);
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point);
  LRESULT OnMouseMove(WPARAM keys, LPARAM point);
  LRESULT OnNcHitTest(WPARAM, LPARAM);
  LRESULT OnSetCursor(WPARAM, LPARAM);
  void DrawDragRect(POINT screen, bool first);
  void RemoveDragRect();
  POINT ScreenPoint(LPARAM point) const;
  POINT ClampScreen(POINT screen) const;

  CWnd* m_pParent = nullptr;
  Style_e m_eStyle = VerticalBar;
  bool m_bDragging = false;
  COLORREF m_clrBar = 0;
  int m_nBorderWidth = 1, m_nBorderHeight = 1, m_nFrameWidth = 6, m_nFrameHeight = 6;
  POINT m_ptMinimum{}, m_ptMaximum{};
  RECT m_rcStart{};     // screen
  RECT m_rcLastDrag{};  // parent client
  RECT m_rcCurrent{};
  QWidget* dragShape_ = nullptr;  // the half-tone drag rectangle, a child of the parent
};

class UIKIT_API CUISplitter : public CUISplitterP {
 public:
  CUISplitter();
  ~CUISplitter() override;
  // Extra windows are kept only for a vertical bar; extra window 2 sits
  // above pane 2, extra window 1 takes no part in the layout.
  bool Create(Style_e style, CWnd* parent, UINT id, CWnd& pane1, CWnd& pane2,
              CWnd* extra1 = nullptr, CWnd* extra2 = nullptr);

 protected:
  void ResizePanes() override;
  void RefreshSizing(RECT& bar, POINT& minimum, POINT& maximum) override;

 private:
  CWnd* m_pPane1 = nullptr;
  CWnd* m_pPane2 = nullptr;
  CWnd* m_pExtra1 = nullptr;
  CWnd* m_pExtra2 = nullptr;
};

class UIKIT_API CUISplitterCompound : public CUISplitterP {
 public:
  struct Pane {
    CWnd* window = nullptr;
    int kind = 0;  // 2: the window is a splitter bar itself
  };
  CUISplitterCompound();
  ~CUISplitterCompound() override;
  // Throws CFXException type 1 when a group is empty or holds a null window;
  // nothing is stored then and no window is made.
  bool Create(Style_e style, CWnd* parent, UINT id, const std::vector<Pane>& first,
              const std::vector<Pane>& second);

 protected:
  void ResizePanes() override;
  void RefreshSizing(RECT& bar, POINT& minimum, POINT& maximum) override;

 private:
  void ValidateLists(const std::vector<Pane>& first, const std::vector<Pane>& second);
  std::vector<Pane> m_first, m_second;
  CWnd* m_pFirstOfFirst = nullptr;
  CWnd* m_pLastOfFirst = nullptr;
  CWnd* m_pFirstOfSecond = nullptr;
  CWnd* m_pLastOfSecond = nullptr;
};
