#pragma once
// Menus by handle on QMenu, for the menus a program builds or changes
// itself and for context menus: loaded from a menu resource (its pop-ups
// become the menu's sub-menus) or made empty; items addressed by command
// or by position; check and enable states; sub-menus; and a pop-up menu
// tracked for a window. Before a pop-up menu (and each of its sub-menus)
// shows, the update handlers of the window's frame run for its items; the
// chosen command goes to the window as WM_COMMAND (posted), or is answered
// with TPM_RETURNCMD. Tracking runs through a driver that tests replace.
//
// A menu made by LoadMenu or CreatePopupMenu belongs to its CMenu object
// until it becomes a sub-menu of another menu (AppendMenu / InsertMenu with
// MF_POPUP); a sub-menu goes with its menu. The menu bars of frames are
// the frames' own (qt_frame.h).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/resources.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

class QMenu;

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
// An item drawn by its menu's owner window: WM_MEASUREITEM and WM_DRAWITEM
// (ODT_MENU, itemID the command, itemData the value given as text, which is
// never read). The owner is the frame of a menu bar's menu, the window of a
// tracked pop-up menu, else the main window.
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT kMenuItemMissing = 0xFFFFFFFF;

class PLATFORM_UI_API CMenu {
 public:
  CMenu();
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  // A wrapper of a menu by handle that lives as long as the menu; null for
  // a handle that is no menu.
  static CMenu* FromHandle(HMENU menu);

  // FALSE when the resource is missing or the object has a menu already.
  BOOL LoadMenu(UINT resourceId);
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();

  int GetMenuItemCount() const;  // -1 without a menu
  // The command of the item at `position`: 0 for a separator,
  // kMenuItemMissing for a sub-menu or no such item.
  UINT GetMenuItemID(int position) const;
  CMenu* GetSubMenu(int position) const;
  // The item's text (with its '&'); its length, 0 without such an item.
  int GetMenuString(UINT item, std::string& text, UINT flags) const;

  // flags: MF_STRING, MF_SEPARATOR or MF_POPUP (id is then the sub-menu's
  // HMENU), with MF_GRAYED / MF_DISABLED and MF_CHECKED.
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
  // Before the item `position` (MF_BYPOSITION, past the end: at the end)
  // or before the item of command `position`.
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr);
  // The item goes; DeleteMenu ends its sub-menu with it, RemoveMenu keeps
  // the sub-menu (its handle stays valid, owned by nobody until appended).
  BOOL DeleteMenu(UINT position, UINT flags);
  BOOL RemoveMenu(UINT position, UINT flags);
  // The previous state (MF_CHECKED or MF_UNCHECKED, MF_ENABLED or
  // MF_GRAYED), kMenuItemMissing without such an item.
  UINT CheckMenuItem(UINT item, UINT flags);
  // The pictures the item shows beside its text, unchecked and checked (a
  // null checked one: the unchecked one in both states); FALSE without
  // such an item. The menu keeps copies (qt_menu_bitmaps.cpp).
  BOOL SetMenuItemBitmaps(UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked);
  // Whether the item shows a picture of its own.
  BOOL HasMenuItemBitmap(UINT item, UINT flags) const;
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT GetMenuState(UINT item, UINT flags) const;

  // Shows the menu at the screen point for `wnd`. With TPM_RETURNCMD the
  // chosen command (0 for none); otherwise TRUE when a command was chosen
  // and posted to the window.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect = nullptr);

  QMenu* Menu() const;

 private:
  friend class MenuRegistry;
  std::unique_ptr<QMenu> own_;
};

// The window's system menu: one item, SC_CLOSE ("&Close"). While that item
// is grayed the user's close of the window does nothing (no WM_CLOSE).
// revert TRUE puts the menu back as it was made and answers null. Null
// for a handle that is not a window.
inline constexpr UINT SC_CLOSE = 0xF060;
PLATFORM_UI_API HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// CMenu::EnableMenuItem by handle; kMenuItemMissing for a bad menu or item.
PLATFORM_UI_API UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);

namespace pm::platform::ui {
// TRUE when the window's system menu has its close command grayed.
PLATFORM_UI_API bool IsCloseDisabled(const QWidget* widget);

// The handle of a menu of the layer (made when it has none yet).
PLATFORM_UI_API HMENU MenuHandle(QMenu* menu);
// Frames mark their menus: items added later send their commands there.
PLATFORM_UI_API void SetMenuOwner(QMenu* menu, HWND owner);
// Picks the command of a tracked pop-up menu (0: none). The default shows
// the menu and waits for the user; tests answer at once. Answers the
// driver it replaces; null puts the default back.
using PopupMenuDriver = std::function<UINT(CMenu& menu)>;
PLATFORM_UI_API PopupMenuDriver SetPopupMenuDriver(PopupMenuDriver driver);
}  // namespace pm::platform::ui
