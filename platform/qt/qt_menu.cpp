/*
 * Gives the platform's menu calls a body of Qt menus. A registry shared by the whole process pairs
 * handles with QMenu objects, and the CMenu methods look their handle up there on each call, so a
 * menu that has died makes them fail instead of being touched. Items are located by Find and made
 * by Build (from a template) or Put (one at a time), with the command id kept as the action's
 * data. TrackPopupMenu refreshes the items, runs the menu and returns or posts the chosen id.
 * Ownership moves from a CMenu object to the parent menu when a menu is inserted as a sub-menu.
 */
#include "platform/qt/qt_menu.h"

#include <QAction>
#include <QCursor>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidgetAction>
#include <map>
#include <utility>

#include "platform/qt/qt_app.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window_internal.h"

using pm::platform::ui::FromQString;
using pm::platform::ui::MenuText;

// Handles of menus and the wrappers FromHandle gives out.
class MenuRegistry {
 public:
  static MenuRegistry& Get() {
    static MenuRegistry registry;
    return registry;
  }
  // The handle is kept as a property on the menu itself, so asking again gives the same one.
  // Handles are a running count (1, 2, 3 and so on), not addresses, and a dead menu's handle is
  // not given to a later one.
  HMENU HandleOf(QMenu* menu) {
    if (menu == nullptr) return nullptr;
    const QVariant v = menu->property("pmHmenu");
    if (v.isValid()) return reinterpret_cast<HMENU>(v.value<quintptr>());
    const HMENU h = reinterpret_cast<HMENU>(++next_);
    menu->setProperty("pmHmenu", QVariant::fromValue(reinterpret_cast<quintptr>(h)));
    menus_[h] = menu;
    QObject::connect(menu, &QObject::destroyed, [this, h] { Forget(h); });
    return h;
  }
  // Null for an unknown handle as well as for one whose menu is gone.
  QMenu* MenuOf(HMENU h) const {
    const auto it = menus_.find(h);
    return it != menus_.end() ? it->second.data() : nullptr;
  }
  // One wrapper per handle, made on first use and owned by the registry, so callers must not
  // delete it. It has the handle but no menu of its own.
  CMenu* Wrapper(HMENU h) {
    if (MenuOf(h) == nullptr) return nullptr;
    auto& w = wrappers_[h];
    if (!w) {
      w = std::make_unique<CMenu>();
      w->m_hMenu = h;
    }
    return w.get();
  }
  // The CMenu object that owns a menu, so that it can let go of it.
  void SetOwner(QMenu* menu, CMenu* owner) { owners_[menu] = owner; }
  // Takes the menu out of its CMenu object without deleting it. The object keeps its handle and
  // can go on working with the menu, but no longer ends it.
  void Release(QMenu* menu) {
    const auto it = owners_.find(menu);
    if (it == owners_.end()) return;
    if (it->second != nullptr) (void)it->second->own_.release();
    owners_.erase(it);
  }
  // For a menu about to be deleted: an entry left behind would hold a dead address, which a later
  // menu could get.
  void DropOwner(QMenu* menu) { owners_.erase(menu); }

 private:
  void Forget(HMENU h) {
    menus_.erase(h);
    // The wrapper's handle dies; the object itself stays for callers that hold it.
    if (auto it = wrappers_.find(h); it != wrappers_.end()) {
      // With a null handle, methods called on the old wrapper find no menu and report failure.
      it->second->m_hMenu = nullptr;
      graveyard_.push_back(std::move(it->second));
      wrappers_.erase(it);
    }
  }
  std::uintptr_t next_ = 0;
  std::map<HMENU, QPointer<QMenu>> menus_;
  std::map<HMENU, std::unique_ptr<CMenu>> wrappers_;
  std::vector<std::unique_ptr<CMenu>> graveyard_;
  // Has entries only for menus that a CMenu object still owns; wrappers are not entered.
  std::map<QMenu*, CMenu*> owners_;
};

namespace {

// The window a menu's items report to: marked on the menu or an ancestor.
HWND OwnerOf(const QMenu* menu, const char* property) {
  for (const QObject* o = menu; o != nullptr; o = o->parent()) {
    const QVariant v = o->property(property);
    // The nearest mark ends the search, even when the handle in it is null.
    if (v.isValid()) return reinterpret_cast<HWND>(v.value<quintptr>());
  }
  return nullptr;
}
HWND DrawOwner(const QMenu* menu) {
  // The window tracking the pop-up comes first. Its mark is sought up the whole chain of parents
  // before the frame's mark is looked at, so items in a sub-menu report to the tracking window
  // too.
  if (HWND h = OwnerOf(menu, "pmTrackOwner")) return h;
  if (HWND h = OwnerOf(menu, "pmOwner")) return h;
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : nullptr;
}

// An owner-drawn item: measured and drawn by the owner window.
class OwnerDrawItem : public QWidget {
 public:
  OwnerDrawItem(QWidgetAction* action, QMenu* menu, UINT id, ULONG_PTR data)
      : QWidget(menu), action_(action), menu_(menu), id_(id), data_(data) {
    setMouseTracking(true);
  }
  QSize sizeHint() const override {
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_MENU;
    m.itemID = id_;
    m.itemData = data_;
    // Size and width are preset, so an owner that does not answer WM_MEASUREITEM still gets a
    // usable item.
    m.itemHeight = static_cast<UINT>(fontMetrics().height() + 4);
    m.itemWidth = 100;
    if (HWND owner = DrawOwner(menu_)) {
      ::SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
    }
    // Keeps the owner's answer within bounds: a height of 0 becomes 1, a width of 5000 becomes
    // 2000.
    return QSize(static_cast<int>(std::clamp<UINT>(m.itemWidth, 1, 2000)),
                 static_cast<int>(std::clamp<UINT>(m.itemHeight, 1, 500)));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (width() <= 0 || height() <= 0) return;
    // The owner draws through a device context, so it gets one over an off-screen picture, which
    // is then copied to the widget. The item's rectangle therefore starts at 0, 0 and not at its
    // place in the menu.
    pm::platform::ui::BackBuffer buffer(width(), height());
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_MENU;
    d.itemID = id_;
    d.itemAction = ODA_DRAWENTIRE;
    if (hot_) d.itemState |= ODS_SELECTED;
    if (action_->isChecked()) d.itemState |= ODS_CHECKED;
    if (!action_->isEnabled()) d.itemState |= ODS_DISABLED | 0x0002;  // ODS_GRAYED
    d.hDC = buffer.DC();
    d.rcItem = RECT{0, 0, width(), height()};
    d.itemData = data_;
    if (HWND owner = DrawOwner(menu_)) {
      ::SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, buffer.Image());
  }
  void enterEvent(QEnterEvent*) override {
    hot_ = true;
    update();
  }
  void leaveEvent(QEvent*) override {
    hot_ = false;
    update();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    // A click on a disabled item neither triggers it nor closes the menu.
    if (!action_->isEnabled()) return;
    // Makes the menu emit triggered, from which TrackPopupMenu learns the choice.
    action_->trigger();
    // The menus close as after any other item.
    for (QObject* o = menu_; o != nullptr; o = o->parent()) {
      if (auto* m = qobject_cast<QMenu*>(o)) m->hide();
    }
  }

 private:
  QWidgetAction* action_;
  QMenu* menu_;
  UINT id_;
  ULONG_PTR data_;
  bool hot_ = false;
};

void Build(QMenu* menu, const std::vector<pm::platform::MenuItem>& items) {
  for (const pm::platform::MenuItem& item : items) {
    if (item.flags & MF_SEPARATOR) {
      menu->addSeparator();
    } else if (item.flags & MF_POPUP) {
      // The parent menu owns the sub-menu, which also lets OwnerOf climb from it to the marks on
      // the outer menu.
      auto* sub = new QMenu(MenuText(item.text), menu);
      Build(sub, item.items);
      menu->addMenu(sub);
    } else {
      QAction* a = menu->addAction(MenuText(item.text));
      // No command is connected here; TrackPopupMenu reads the id back from this data.
      a->setData(item.id);
      a->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
      if (item.flags & MF_CHECKED) {
        // Only a checkable action can be checked, so this comes first.
        a->setCheckable(true);
        a->setChecked(true);
      }
    }
  }
}

// The item by command (searching the sub-menus) or by position, with its menu.
std::pair<QMenu*, QAction*> Find(QMenu* menu, UINT item, UINT flags) {
  // By position, only this menu is looked at, with separators and sub-menus counted. By command,
  // the search goes depth first and the first match wins when an id occurs twice; separators and
  // the sub-menu entries themselves are never found that way. The menu in the answer is the one
  // holding the action, which callers need for inserting and removing.
  if (menu == nullptr) return {nullptr, nullptr};
  const QList<QAction*> actions = menu->actions();
  if (flags & MF_BYPOSITION) {
    if (item >= static_cast<UINT>(actions.size())) return {nullptr, nullptr};
    return {menu, actions[static_cast<qsizetype>(item)]};
  }
  for (QAction* a : actions) {
    if (a->menu() != nullptr) {
      if (auto found = Find(a->menu(), item, flags); found.second) return found;
    } else if (!a->isSeparator() && a->data().toUInt() == item) {
      return {menu, a};
    }
  }
  return {nullptr, nullptr};
}

// Makes the item that `flags`, `id` and `text` describe, before `before`.
bool Put(QMenu* menu, QAction* before, UINT flags, UINT_PTR id, LPCSTR text) {
  // The kinds are tested in a fixed order: separator, sub-menu, then plain or owner-drawn item. A
  // null `before` appends.
  if (flags & MF_SEPARATOR) {
    menu->insertSeparator(before);
    return true;
  }
  // An owner-drawn item's "text" is its data: never read.
  const QString label = (flags & MF_OWNERDRAW) ? QString() : MenuText(text != nullptr ? text : "");
  if (flags & MF_POPUP) {
    QMenu* sub = MenuRegistry::Get().MenuOf(reinterpret_cast<HMENU>(id));
    // An unknown handle, or the menu itself, is refused before anything has changed.
    if (sub == nullptr || sub == menu) return false;
    // Otherwise the end of the CMenu object would delete the sub-menu while it still hangs in this
    // one.
    MenuRegistry::Get().Release(sub);  // the sub-menu now goes with this menu
    // Setting a parent without flags would clear the window flags and with them the pop-up type,
    // so they are passed along.
    sub->setParent(menu, sub->windowFlags());
    sub->setTitle(label);
    menu->insertMenu(before, sub);
    return true;
  }
  QAction* a = nullptr;
  if (flags & MF_OWNERDRAW) {
    auto* w = new QWidgetAction(menu);
    // The text pointer goes through as the item data that the owner gets back with WM_MEASUREITEM
    // and WM_DRAWITEM.
    w->setDefaultWidget(
        new OwnerDrawItem(w, menu, static_cast<UINT>(id), reinterpret_cast<ULONG_PTR>(text)));
    a = w;
  } else {
    a = new QAction(label, menu);
  }
  a->setData(static_cast<UINT>(id));
  // Greyed and disabled are one state here, as an action knows only enabled or not.
  a->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
  if (flags & MF_CHECKED) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  // In a frame's menu the item sends its command to the frame.
  if (HWND owner = OwnerOf(menu, "pmOwner")) {
    // The connection is made only when the owner is already marked, so SetMenuOwner has to come
    // before the items are added.
    const UINT command = static_cast<UINT>(id);
    QObject::connect(a, &QAction::triggered, a,
                     [owner, command] { ::SendMessage(owner, WM_COMMAND, command, 0); });
  }
  menu->insertAction(before, a);
  return true;
}

bool Chosen(QMenu* menu, UINT id) {
  // Stricter than Find: the item must be enabled and visible, and each sub-menu on the way to it
  // enabled. An enabled item under a greyed sub-menu does not count.
  for (QAction* a : menu->actions()) {
    if (a->menu() != nullptr) {
      if (a->isEnabled() && Chosen(a->menu(), id)) return true;
    } else if (!a->isSeparator() && a->isEnabled() && a->isVisible() && a->data().toUInt() == id) {
      return true;
    }
  }
  return false;
}

void UpdateAll(CFrameWnd* frame, QMenu* menu) {
  // The frame is called once for the menu and once for each sub-menu at any depth.
  frame->UpdateMenu(menu);
  for (QAction* a : menu->actions()) {
    if (a->menu() != nullptr) UpdateAll(frame, a->menu());
  }
}

// One driver for the whole process; while it is set, TrackPopupMenu asks it for the id and shows
// no menu.
pm::platform::ui::PopupMenuDriver& Driver() {
  static pm::platform::ui::PopupMenuDriver driver;
  return driver;
}

}  // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() {
  // Only a menu of its own; a wrapper from FromHandle leaves the menu alone.
  if (own_) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) { return MenuRegistry::Get().Wrapper(menu); }

QMenu* CMenu::Menu() const { return MenuRegistry::Get().MenuOf(m_hMenu); }

BOOL CMenu::CreatePopupMenu() {
  // An object that already has a live menu refuses a second one.
  if (Menu() != nullptr) return FALSE;
  own_ = std::make_unique<QMenu>();
  m_hMenu = MenuRegistry::Get().HandleOf(own_.get());
  // Entered so that Put can take the menu over when it becomes a sub-menu.
  MenuRegistry::Get().SetOwner(own_.get(), this);
  return TRUE;
}

BOOL CMenu::LoadMenu(UINT resourceId) {
  if (Menu() != nullptr) return FALSE;
  // Loaded before the menu is created, so a missing template leaves the object without a menu.
  const auto tmpl = pm::platform::LoadMenuTemplate(nullptr, MAKEINTRESOURCE(resourceId));
  if (!tmpl) return FALSE;
  CreatePopupMenu();
  Build(own_.get(), tmpl->items);
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  if (own_) {
    MenuRegistry::Get().DropOwner(own_.get());
    own_.reset();  // the handle dies with the menu
    m_hMenu = nullptr;
    return TRUE;
  }
  // A menu this object only wraps: ended as the platform does.
  if (QMenu* m = Menu(); m != nullptr && m->parent() == nullptr) {
    delete m;
    m_hMenu = nullptr;
    return TRUE;
  }
  return FALSE;
}

int CMenu::GetMenuItemCount() const {
  QMenu* m = Menu();
  return m ? static_cast<int>(m->actions().size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const {
  QMenu* m = Menu();
  // Separators answer 0, while sub-menus and positions out of range answer kMenuItemMissing.
  if (m == nullptr || position < 0 || position >= m->actions().size()) return kMenuItemMissing;
  QAction* a = m->actions()[position];
  if (a->menu() != nullptr) return kMenuItemMissing;
  return a->isSeparator() ? 0 : a->data().toUInt();
}

CMenu* CMenu::GetSubMenu(int position) const {
  QMenu* m = Menu();
  if (m == nullptr || position < 0 || position >= m->actions().size()) return nullptr;
  QMenu* sub = m->actions()[position]->menu();
  // A sub-menu made by Build gets its handle here, on first request. The object returned belongs
  // to the registry.
  return sub ? FromHandle(MenuRegistry::Get().HandleOf(sub)) : nullptr;
}

int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const {
  const auto [menu, action] = Find(Menu(), item, flags);
  // When nothing is found, `text` keeps its old content. An item with an empty label answers 0 as
  // well, but clears it.
  if (action == nullptr) return 0;
  text = FromQString(action->menu() ? action->menu()->title() : action->text());
  return static_cast<int>(text.size());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text) {
  QMenu* m = Menu();
  return m != nullptr && Put(m, nullptr, flags, id, text) ? TRUE : FALSE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  QMenu* m = Menu();
  if (m == nullptr) return FALSE;
  if (flags & MF_BYPOSITION) {
    const QList<QAction*> actions = m->actions();
    // A position past the end appends: with 3 items, position 7 leaves `before` null.
    QAction* before = position < static_cast<UINT>(actions.size())
                          ? actions[static_cast<qsizetype>(position)]
                          : nullptr;
    return Put(m, before, flags & ~MF_BYPOSITION, id, text) ? TRUE : FALSE;
  }
  // The item may sit in a sub-menu; the new one then goes there, before it. An unknown command
  // inserts nothing.
  const auto [where, before] = Find(m, position, MF_BYCOMMAND);
  if (before == nullptr) return FALSE;
  return Put(where, before, flags, id, text) ? TRUE : FALSE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  const auto [where, action] = Find(Menu(), position, flags & MF_BYPOSITION);
  if (action == nullptr) return FALSE;
  QAction* next = nullptr;
  const QList<QAction*> actions = where->actions();
  const qsizetype at = actions.indexOf(action);
  // The item is replaced, not edited: the new one goes in before the old one's successor, then the
  // old one is taken out. Modifying B in A B C gives A B new C and then A new C; for the last item
  // `next` stays null and the new one is appended. If Put fails, the old item stays.
  if (at + 1 < actions.size()) next = actions[at + 1];
  if (!Put(where, next, flags & ~MF_BYPOSITION, id, text)) return FALSE;
  where->removeAction(action);
  // Deleted later, as the action may still be emitting the signal that led here. A sub-menu's
  // action belongs to its QMenu and is not deleted on its own.
  if (action->menu() == nullptr) action->deleteLater();
  return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
  const auto [where, action] = Find(Menu(), position, flags);
  if (action == nullptr) return FALSE;
  QMenu* sub = action->menu();
  where->removeAction(action);
  if (sub != nullptr) {
    // The sub-menu takes its own action with it, so just one of the two is deleted.
    sub->deleteLater();
  } else {
    action->deleteLater();
  }
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
  const auto [where, action] = Find(Menu(), position, flags);
  if (action == nullptr) return FALSE;
  QMenu* sub = action->menu();
  where->removeAction(action);
  if (sub != nullptr) {
    // Without a parent, the menu can later be ended by DestroyMenu through a wrapper.
    sub->setParent(nullptr, sub->windowFlags());  // owned by nobody: the caller keeps the handle
  } else {
    action->deleteLater();
  }
  return TRUE;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  const auto [where, action] = Find(Menu(), item, flags);
  // Callers must compare with kMenuItemMissing before testing bits.
  if (action == nullptr) return kMenuItemMissing;
  UINT state = 0;
  if (action->isSeparator()) state |= MF_SEPARATOR;
  if (action->menu() != nullptr) state |= MF_POPUP;
  if (action->isChecked()) state |= MF_CHECKED;
  // An item disabled with MF_DISABLED reads back as MF_GRAYED.
  if (!action->isEnabled()) state |= MF_GRAYED;
  return state;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
  const auto [where, action] = Find(Menu(), item, flags);
  // Sub-menus cannot carry a check mark.
  if (action == nullptr || action->menu() != nullptr) return kMenuItemMissing;
  const UINT old = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
  action->setCheckable(true);
  action->setChecked((flags & MF_CHECKED) != 0);
  return old;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
  const auto [where, action] = Find(Menu(), item, flags);
  if (action == nullptr) return kMenuItemMissing;
  // `flags` says both how to find the item and its new state; the answer is the state before the
  // change. Unlike the check mark, this works on sub-menus too, by position.
  const UINT old = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
  action->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
  return old;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT*) {
  // Of the flags only TPM_RETURNCMD is looked at, and the rectangle is ignored.
  QMenu* m = Menu();
  if (m == nullptr || wnd == nullptr || wnd->m_hWnd == nullptr) return FALSE;
  // The update handlers of the window's frame decide the items' states; a
  // dialog's own menu keeps the states it was built with, as the frame has no
  // handlers for a dialog's commands and would grey them all.
  for (CWnd* w = dynamic_cast<CDialog*>(wnd) == nullptr ? wnd : nullptr; w != nullptr;
       w = w->GetParent()) {
    // The search climbs from the window through its parents and stops at the nearest frame.
    if (auto* frame = dynamic_cast<CFrameWnd*>(w)) {
      UpdateAll(frame, m);
      break;
    }
  }
  UINT id = 0;
  // Set before the menu opens, because owner-drawn items look for this mark when they are measured
  // and drawn.
  m->setProperty("pmTrackOwner", QVariant::fromValue(reinterpret_cast<quintptr>(wnd->m_hWnd)));
  // Where the menu opens (screen pixels), also for a driver standing in for the user.
  m->setProperty("pmTrackPoint", QPoint(x, y));
  if (Driver()) {
    id = Driver()(*this);
  } else {
    // A window manager may still be restacking the window that was just
    // clicked (raising the main window above everything) when the pop-up
    // is mapped; the pop-up goes back on top once that has settled, or it
    // would sit hidden behind the window and eat the next click.
    QPointer<QMenu> shown(m);
    // The menu is the timers' context, so they lapse if it is deleted; one that has been closed in
    // the meantime is not raised again.
    for (int delay : {0, 50, 200, 500})
      QTimer::singleShot(delay, m, [shown] {
        if (shown && shown->isVisible()) shown->raise();
      });
    // An owner-drawn item clicked triggers its action itself and closes the
    // menu, which then answers no action: the action triggered is the
    // choice.
    QPointer<QAction> triggered;
    const QMetaObject::Connection watch =
        QObject::connect(m, &QMenu::triggered, m, [&triggered](QAction* a) { triggered = a; });
    const QAction* chosen = m->exec(QPoint(x, y));
    // The connected function refers to a local variable, so the connection must not outlive this
    // call.
    QObject::disconnect(watch);
    if (chosen == nullptr) chosen = triggered.data();
    id = chosen != nullptr ? chosen->data().toUInt() : 0;
  }
  // An invalid value removes the property, so DrawOwner falls back to the frame's mark afterwards.
  m->setProperty("pmTrackOwner", QVariant());
  // Only a command the user could have chosen counts.
  if (id != 0 && !Chosen(m, id)) id = 0;
  // The id goes back to the caller and nothing is posted; 0 means no choice.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  if (id == 0) return FALSE;
  // Posted, so the command is handled after this call has returned.
  return wnd->PostMessage(WM_COMMAND, id, 0);
}

namespace pm::platform::ui {
HMENU MenuHandle(QMenu* menu) { return MenuRegistry::Get().HandleOf(menu); }
void SetMenuOwner(QMenu* menu, HWND owner) {
  if (menu != nullptr) {
    // Read when items are made, for their commands, and when owner-drawn ones are measured or
    // drawn.
    menu->setProperty("pmOwner", QVariant::fromValue(reinterpret_cast<quintptr>(owner)));
  }
}
PopupMenuDriver SetPopupMenuDriver(PopupMenuDriver driver) {
  // The previous driver is handed back so that the caller can restore it.
  PopupMenuDriver old = std::move(Driver());
  Driver() = std::move(driver);
  return old;
}
}  // namespace pm::platform::ui

// --- System menus ---

namespace {
constexpr const char* kSystemMenuName = "pmSystemMenu";
QMenu* SystemMenuOf(const QWidget* widget) {
  // Direct children only, or the system menu of a child window could be taken for this one's.
  return widget != nullptr ? widget->findChild<QMenu*>(QString::fromLatin1(kSystemMenuName),
                                                       Qt::FindDirectChildrenOnly)
                           : nullptr;
}
}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  QWidget* widget = wnd != nullptr ? wnd->GetWidget() : nullptr;
  if (widget == nullptr) return nullptr;
  QMenu* menu = SystemMenuOf(widget);
  // A greyed Close item is lost with the menu; the next call without `revert` makes an enabled
  // one.
  if (revert) {
    delete menu;  // made again, as new, when asked for
    return nullptr;
  }
  if (menu == nullptr) {
    menu = new QMenu(widget);  // goes with the window
    menu->setObjectName(QString::fromLatin1(kSystemMenuName));
    // The handle must exist first, as FromHandle answers null for a menu the registry does not
    // know.
    const HMENU handle = pm::platform::ui::MenuHandle(menu);
    if (CMenu* wrapper = CMenu::FromHandle(handle)) {
      wrapper->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    }
  }
  return pm::platform::ui::MenuHandle(menu);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  CMenu* wrapper = CMenu::FromHandle(menu);
  // A dead or unknown handle answers the same as a missing item.
  return wrapper != nullptr ? wrapper->EnableMenuItem(item, flags) : kMenuItemMissing;
}

bool pm::platform::ui::IsCloseDisabled(const QWidget* widget) {
  QMenu* menu = SystemMenuOf(widget);
  // No system menu is made just for the question; a window without one counts as closable.
  if (menu == nullptr) return false;
  CMenu* wrapper = CMenu::FromHandle(pm::platform::ui::MenuHandle(menu));
  if (wrapper == nullptr) return false;
  const UINT state = wrapper->GetMenuState(SC_CLOSE, MF_BYCOMMAND);
  // A menu whose Close item has been removed also counts as not disabled, so the missing value is
  // ruled out before the bits are tested.
  return state != kMenuItemMissing && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}
