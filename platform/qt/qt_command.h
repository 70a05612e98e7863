#pragma once
// Command targets and message maps: the tables that take numbered messages,
// commands and command-update requests to member functions, the object an
// update handler fills in (enable, check, radio, text), and the routing of
// commands between views, documents, frames and the application.
//
// A class with a map overrides GetMessageMap and answers a static map whose
// base is its base class's map:
//
//   const MessageMap* CMyView::GetMessageMap() const {
//     static const MessageMap map{CView::GetMessageMap(), {
//         OnCommandEntry(ID_EDIT_COPY, &CMyView::OnCopy),
//         OnUpdateEntry(ID_EDIT_COPY, &CMyView::OnUpdateCopy),
//         OnCommandRangeEntry(57616, 57631, &CMyView::OnRecent),
//     }};
//     return &map;
//   }
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

class CCmdTarget;
class CCmdUI;
class CMenu;

// Notification codes of OnCmdMsg.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
// Asks only whether some target has a command handler for the id (nothing runs).
inline constexpr int CN_COMMAND_PROBE = -2;

namespace pm::platform::ui {

// One entry of a message map.
struct MessageMapEntry {
  enum Kind {
    kMessage,        // a window message number: LRESULT (WPARAM, LPARAM)
    kCommand,        // one command id: void ()
    kCommandEx,      // one id or a range, answers whether it handled it: BOOL (UINT id)
    kCommandRange,   // a range of ids: void (UINT id)
    kUpdate,         // update handler of one id or a range: void (CCmdUI*)
    kControl,        // a control's notification (id, code) in WM_COMMAND: void ()
    kNotify,         // WM_NOTIFY from the controls first..last with `code`
    kNotifyReflect,  // WM_NOTIFY with `code` that this control sent to its parent
  };
  Kind kind = kMessage;
  UINT first = 0;  // message number or first command id
  UINT last = 0;   // last command id of a range (== first otherwise)
  // Runs the handler; the answer is the message's result, or for commands
  // whether it was handled.
  std::function<LRESULT(CCmdTarget*, UINT id, WPARAM, LPARAM, CCmdUI*)> call;
  UINT code = 0;  // notification code of a kControl, kNotify or kNotifyReflect entry
};

struct MessageMap {
  const MessageMap* base = nullptr;
  std::vector<MessageMapEntry> entries;
};

}  // namespace pm::platform::ui

// The base of everything that takes commands: looks commands up in its own
// map chain. Derived classes extend OnCmdMsg to route on.
class PLATFORM_UI_API CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget();
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  virtual const pm::platform::ui::MessageMap* GetMessageMap() const;
  // Routes a command (CN_COMMAND), an update request (CN_UPDATE_COMMAND_UI,
  // ui set) or a probe; TRUE when a target took it.
  virtual BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui);

  // Looks only in this object's map chain.
  BOOL DispatchCmdMsg(UINT id, int code, CCmdUI* ui);
  // The map entry for a window message, or null.
  const pm::platform::ui::MessageMapEntry* FindMessageEntry(UINT message) const;
};

// What an update handler sets for one menu item, toolbar button or pane.
// The backend applies the calls to the element it stands for.
class PLATFORM_UI_API CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;         // position of the element in its menu or bar
  CMenu* m_pMenu = nullptr;  // the menu of a menu item's update (qt_menu.h), else null
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual ~CCmdUI();
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);  // 0 off, 1 on, 2 indeterminate
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(LPCSTR text);
  // Handlers that leave the decision to later targets call this.
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // A menu item shows these (command, text) items in its place instead of
  // itself, or itself again when there are none; FALSE for an element that
  // is no menu item.
  virtual BOOL SetMenuItems(const std::vector<std::pair<UINT, std::string>>& items);

  // Asks the target's routing for an update; when no update handler answers
  // and `disableIfNoHandler`, the element is enabled exactly when some target
  // has a command handler for it.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  // The state as last set (for elements without a backend, and for tests).
  BOOL enabled = TRUE;
  int checked = 0;
  BOOL radio = FALSE;
  std::string text;
  bool textSet = false;
};

namespace pm::platform::ui {

template <class T>
MessageMapEntry OnCommandEntry(UINT id, void (T::*fn)()) {
  return {MessageMapEntry::kCommand, id, id,
          [fn](CCmdTarget* t, UINT, WPARAM, LPARAM, CCmdUI*) -> LRESULT {
            (static_cast<T*>(t)->*fn)();
            return TRUE;
          }};
}
template <class T>
MessageMapEntry OnCommandExEntry(UINT first, UINT last, BOOL (T::*fn)(UINT)) {
  return {MessageMapEntry::kCommandEx, first, last,
          [fn](CCmdTarget* t, UINT id, WPARAM, LPARAM, CCmdUI*) -> LRESULT {
            return (static_cast<T*>(t)->*fn)(id);
          }};
}
template <class T>
MessageMapEntry OnCommandRangeEntry(UINT first, UINT last, void (T::*fn)(UINT)) {
  return {MessageMapEntry::kCommandRange, first, last,
          [fn](CCmdTarget* t, UINT id, WPARAM, LPARAM, CCmdUI*) -> LRESULT {
            (static_cast<T*>(t)->*fn)(id);
            return TRUE;
          }};
}
template <class T>
MessageMapEntry OnUpdateEntry(UINT id, void (T::*fn)(CCmdUI*)) {
  return {MessageMapEntry::kUpdate, id, id,
          [fn](CCmdTarget* t, UINT, WPARAM, LPARAM, CCmdUI* ui) -> LRESULT {
            (static_cast<T*>(t)->*fn)(ui);
            return TRUE;
          }};
}
template <class T>
MessageMapEntry OnUpdateRangeEntry(UINT first, UINT last, void (T::*fn)(CCmdUI*)) {
  return {MessageMapEntry::kUpdate, first, last,
          [fn](CCmdTarget* t, UINT, WPARAM, LPARAM, CCmdUI* ui) -> LRESULT {
            (static_cast<T*>(t)->*fn)(ui);
            return TRUE;
          }};
}
template <class T>
MessageMapEntry OnMessageEntry(UINT message, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {MessageMapEntry::kMessage, message, message,
          [fn](CCmdTarget* t, UINT, WPARAM w, LPARAM l, CCmdUI*) -> LRESULT {
            return (static_cast<T*>(t)->*fn)(w, l);
          }};
}

// A control's notification by (control id, code), in WM_COMMAND to its
// parent window: OnControlEntry(IDC_NAME, EN_CHANGE, &CMyDialog::OnNameChange).
template <class T>
MessageMapEntry OnControlEntry(UINT id, WORD code, void (T::*fn)()) {
  MessageMapEntry e{MessageMapEntry::kControl, id, id,
                    [fn](CCmdTarget* t, UINT, WPARAM, LPARAM, CCmdUI*) -> LRESULT {
                      (static_cast<T*>(t)->*fn)();
                      return TRUE;
                    }};
  e.code = code;
  return e;
}
// The prompt (status bar) and tooltip of a command: its string split at the
// first "\n". Empty parts when the string is missing.
struct CommandStrings {
  std::string prompt;
  std::string tooltip;
};
PLATFORM_UI_API CommandStrings LoadCommandStrings(UINT id);

}  // namespace pm::platform::ui
