#pragma once
// The tracker rectangle of the class library: a rectangle with a style that
// the user drags with the mouse (the whole rectangle moves with the
// pointer) or draws as a rubber band. AdjustRect is called on every change,
// so a derived tracker can hold the rectangle where it wants it.
// XVDragRect is the diagram editor's group-move tracker: it keeps the
// rectangle inside a bounds rectangle.
#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

class CWnd;
class DrawAt;

class PLATFORM_UI_API CRectTracker {
 public:
  // Styles.
  enum StyleFlags {
    solidLine = 1,
    dottedLine = 2,
    hatchedBorder = 4,
    resizeInside = 8,
    resizeOutside = 16,
    hatchInside = 32,
  };
  CRectTracker() = default;
  CRectTracker(const RECT* rect, UINT style);
  virtual ~CRectTracker() = default;

  // Shows the rectangle being tracked on the window in the tracker's style
  // (a hatched border, a hatched inside, a solid or dotted line); drawn on
  // a layer above the window's picture, never by inverting it.
  virtual void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CWnd* window);
  // The rectangle as the pointer made it; a derived tracker may move it.
  virtual void AdjustRect(int handle, RECT* rect);
  virtual void OnChangedRect(const RECT& oldRect);
  virtual UINT GetHandleMask() const;
  virtual int GetHandleSize(const RECT* rect = nullptr) const;

  // Moves the rectangle with the mouse from `point` (client coordinates of
  // the window) until the left button is released (TRUE) or the user
  // cancels with Escape or the right button (FALSE, the rectangle as it
  // was). `allowInvert` is kept for the class library's form; a moved
  // rectangle keeps its size.
  BOOL Track(CWnd* window, POINT point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
  // A rubber band from `point`: TRUE with m_rect the normalized rectangle
  // when the user released the button on a rectangle that is not empty.
  BOOL TrackRubberBand(CWnd* window, POINT point, BOOL allowInvert = TRUE);

  RECT m_rect{};
  UINT m_nStyle = 0;

  // Headless form of Track: the rectangle after the pointer moved from
  // `start` to `to` (AdjustRect applied).
  RECT MovedRect(const RECT& from, POINT start, POINT to);

 private:
  void* m_pShown = nullptr;  // the layer while tracking
};

class PLATFORM_UI_API XVDragRect : public CRectTracker {
 public:
  // `bounds` and `target` are kept (the caller keeps them alive for the
  // tracker's life); the target is not used here.
  XVDragRect(const RECT* rect, UINT style, const RECT* bounds, DrawAt* target);
  ~XVDragRect() override;
  // Holds the rectangle inside the bounds, keeping its size; the handle
  // does not matter.
  void AdjustRect(int handle, RECT* rect) override;
  const RECT* Bounds() const { return m_pBounds; }
  DrawAt* Target() const { return m_pTarget; }

 private:
  const RECT* m_pBounds;
  DrawAt* m_pTarget;
};
