#pragma once
// The drag-and-drop broker's window: a hidden child of the browser's main
// frame titled "Drag-Drop Broker". It holds the mouse capture for the whole
// drag, so the pointer's moves and the release reach the broker over every
// window of the program; it finds the window under the pointer, shows the
// broker's cursors (cursor resources of the library) and reads Ctrl as it
// is at that moment.
#include "platform/qt/qt_window.h"
#include "reports/reportnav/controls/core/drag_broker.h"

namespace pm::reportnav::controls {

class CDragDropBrokerWnd : public CWnd {
 public:
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  LRESULT OnMouseMove(WPARAM keys, LPARAM point);
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point);
};

// Deletes the broker's clients and items, makes the window under the frame
// when it does not exist, loads the cursors and gives the broker the
// window's services. Answers TRUE.
BOOL InitializeBroker(CWnd* frame);
// Makes the window under the parent when there is none (clients stay) and
// gives the broker the window's services; TRUE when the window exists.
BOOL CreateBrokerWindow(CWnd* parent);
// The window, or null before it is made and after its parent went.
CDragDropBrokerWnd* BrokerWindow();
void DestroyBrokerWindow();
// The cursor of a broker cursor number (kCurArrow: the system arrow).
HCURSOR BrokerCursor(UINT cursor);

}  // namespace pm::reportnav::controls
