#pragma once
// The tip list's records and decisions: where each drawn item's content lies,
// when a mouse movement may show or hide the tip, and where the tip goes.
// The list box window asks these and does the window work.
#include <functional>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::reportnav::controls {

class CTipRecords {
 public:
  // Height of an item never drawn, asked once per skipped index.
  using MeasureFn = std::function<WORD(int item)>;

  // Records where an item's content was drawn; indices skipped so far get
  // content 0/0 and the measured height.
  void SetItemTipInfo(int item, WORD contentLeft, WORD contentWidth, WORD itemHeight,
                      const MeasureFn& measure);
  void SetTipOverhang(int overhang) { m_overhang = overhang; }
  int Overhang() const { return m_overhang; }
  void Clear();
  int Count() const { return static_cast<int>(m_heights.size()); }
  WORD ContentLeft(int item) const { return m_left[static_cast<size_t>(item)]; }
  WORD ContentWidth(int item) const { return m_width[static_cast<size_t>(item)]; }
  WORD Height(int item) const { return m_heights[static_cast<size_t>(item)]; }

  // What a mouse movement asks for.
  struct MoveDecision {
    enum Kind { Nothing, TryShow, Hide } kind = Nothing;
    int item = -1;
    int itemTop = -1;
  };
  // leftHeld: MK_LBUTTON in the flags; tipRect: the hit rectangle of a
  // showing tip; count: the list's item count.
  MoveDecision OnMouseMove(POINT point, bool leftHeld, bool tipShowing, const RECT& tipRect,
                           int topIndex, int count);
  void ResetLastPosition() { m_last = {-1, -1}; }

  // Where the tip of an item goes: false when there is none to show (out of
  // range, content fits, above the top or below the client area).
  struct TipPlace {
    RECT window{};  // unclipped, list-box client coordinates
    RECT hit{};     // clipped horizontally to the client area
    int xOffset = 0;
  };
  bool PlaceTip(int item, int itemTop, int topIndex, const RECT& client, TipPlace* place) const;

 private:
  std::vector<WORD> m_left, m_width, m_heights;
  int m_overhang = 0;
  POINT m_last{-1, -1};
};

}  // namespace pm::reportnav::controls
