#pragma once
// The pointer logic of the list whose cut-off rows pop up in full in a tip:
// when a row's tip shows.
#include <functional>
#include <vector>

#include "platform/core/wintypes.h"
#include "repochanges_export.h"

namespace pm::repochanges {

// When a list row's tip shows: the rows' reported extents, the pointer's
// last position and the tip in view.
class REPOCHANGES_API TipTracker {
 public:
  // What the row drawing reports: its left x, drawn width and height.
  void ReportRow(int row, int left, int width, int height, int defaultHeight);
  void Forget() {
    m_rows.clear();
    Hide();
  }
  // A pointer move in client coordinates; answers the row whose tip is to
  // show, -1 for none (the tip in view then hides when the point left it).
  int MouseMove(POINT p, int topRow, int clientRight, int horizontalOffset);
  void ButtonDown(bool down) { m_bButtonDown = down; }
  void Hide() { m_nTipRow = -1; }
  int TipRow() const { return m_nTipRow; }
  const RECT& TipRect() const { return m_tip; }

 private:
  struct Extent {
    int left = 0, width = 0, height = 0;
  };
  std::vector<Extent> m_rows;
  POINT m_last{-1, -1};
  bool m_bButtonDown = false;
  int m_nTipRow = -1;
  RECT m_tip{};
};

}  // namespace pm::repochanges
