#pragma once
// The tool bar of the browser's windows (main frame, query editor, folder
// pane, web-site editor): each loads its own buttons and bitmap. Context
// help on a button opens the browser's help file at the button's context.
// Tool tips need no filtering here: the toolkit shows them under any loop.
#include "platform/qt/qt_frame.h"

namespace pm::reportnav {

class CBrowserToolBar : public CToolBar {
 public:
  // The help hit test at a point of the bar (its client coordinates): the
  // button under it opens the help file at its context, when a help file is
  // set and the frame is open. TRUE when help was asked for.
  BOOL OnHelpHitTest(POINT point);
  // The command of the button at a point of the bar; 0 for none.
  UINT CommandAt(POINT point) const;
};

}  // namespace pm::reportnav
