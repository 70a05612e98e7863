// Pictures beside menu items: the item's icon made from the bitmaps, one for
// each check state.
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_menu.h"

namespace {

// The item by command (searching the sub-menus) or by position.
QAction* FindItem(QMenu* menu, UINT item, UINT flags) {
  if (menu == nullptr) return nullptr;
  const QList<QAction*> actions = menu->actions();
  // By position only this menu's own items count, and a position past the end answers null.
  if (flags & MF_BYPOSITION)
    return item < static_cast<UINT>(actions.size()) ? actions[static_cast<qsizetype>(item)]
                                                    : nullptr;
  for (QAction* a : actions) {
    // An item with a sub-menu is never matched itself; the search goes down into it in place. With
    // a command that occurs twice, the first in menu order wins.
    if (a->menu() != nullptr) {
      if (QAction* found = FindItem(a->menu(), item, flags)) return found;
    } else if (!a->isSeparator() && a->data().toUInt() == item) {
      return a;
    }
  }
  return nullptr;
}

}  // namespace

BOOL CMenu::SetMenuItemBitmaps(UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  QAction* action = FindItem(Menu(), item, flags);
  // Only a search by position can find an item with a sub-menu; it is refused a picture.
  if (action == nullptr || action->menu() != nullptr) return FALSE;
  QIcon icon;
  if (unchecked != nullptr) {
    const QImage image = pm::platform::ui::ImageFromBitmap(unchecked);
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
  }
  // Each check state has its own picture in the icon. With both bitmaps null the icon stays empty,
  // so the call takes the item's picture away and still answers TRUE.
  const HBITMAP on = checked != nullptr ? checked : unchecked;
  if (on != nullptr) {
    const QImage image = pm::platform::ui::ImageFromBitmap(on);
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::On);
  }
  action->setIcon(icon);
  return TRUE;
}

BOOL CMenu::HasMenuItemBitmap(UINT item, UINT flags) const {
  const QAction* action = FindItem(Menu(), item, flags);
  return action != nullptr && !action->icon().isNull();
}
