/*
 * Finds the button under a point of the tool bar and opens the help file at that button's context.
 * CommandAt turns the point into a command id, and OnHelpHitTest turns the id into a help context.
 */
#include "reports/reportnav/shell/browser_toolbar.h"

#include <QAction>
#include <QToolBar>

#include "platform/core/services.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"

namespace pm::reportnav {

UINT CBrowserToolBar::CommandAt(POINT point) const {
  QToolBar* bar = Bar();
  if (bar == nullptr) return 0;
  QAction* action = bar->actionAt(QPoint(point.x, point.y));
  if (action == nullptr) return 0;
  // Qt knows only the action, so the buttons are searched for the one that owns it to get its
  // command id.
  for (int i = 0; i < GetCount(); ++i)
    if (ButtonAction(i) == action) return GetItemID(i);
  return 0;
}

BOOL CBrowserToolBar::OnHelpHitTest(POINT point) {
  const UINT command = CommandAt(point);
  if (command == 0) return FALSE;
  const HelpId context = ToolBarHelpContext(CommandIdOfNumber(command));
  const BrowserState& browser = Browser();
  // No context, no help file or no open frame: the answer is FALSE and WinHelp isn't called.
  if (context == kNoHelp || browser.helpFile.empty() || !browser.frame) return FALSE;
  CWnd* owner = GetParent();
  ::WinHelp(owner != nullptr ? owner->m_hWnd : nullptr, browser.helpFile.c_str(), HELP_CONTEXT,
            context);
  return TRUE;
}

}  // namespace pm::reportnav
