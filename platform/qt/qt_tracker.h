#pragma once
// The rubber-band tracker: the rectangle between the press and the mouse,
// shown while the button is held. RubberBand is the Qt-free rule;
// TrackRubberBand runs it on a window until the button is released.
#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

class QWidget;

namespace pm::platform::ui {

class PLATFORM_UI_API RubberBand {
 public:
  // allowInvert: the rectangle may extend left of or above the start;
  // otherwise it stops at the start point.
  RubberBand(POINT start, bool allowInvert) : start_(start), end_(start), invert_(allowInvert) {}
  void MoveTo(POINT pt);
  // The normalised rectangle (left <= right, top <= bottom).
  RECT Rect() const;
  bool Empty() const;

 private:
  POINT start_, end_;
  bool invert_;
};

// Tracks from `start` (client coordinates of `window`) until the left
// button is released; Escape or the right button cancel. Answers TRUE with
// the normalised rectangle when it is not empty (as the class library's
// tracker does), FALSE otherwise.
PLATFORM_UI_API BOOL TrackRubberBand(QWidget* window, POINT start, RECT* rect,
                                     bool allowInvert = true);

}  // namespace pm::platform::ui
