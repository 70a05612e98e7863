/*
 * Runs a program's frame windows on Qt widgets: menus, toolbars, status bar, docking bars, icons,
 * accelerators, MDI children and the splash. Menu items, buttons and accelerator keys become
 * WM_COMMAND messages to a frame, while OnCmdMsg passes a command along the active view, the frame
 * and the application. Update objects travel that same route and set the state of the widgets when
 * a menu opens or a frame idles. An MDI frame owns its children and follows the area's activation
 * signal to change menu bar and title. Bars need a frame that already has its QMainWindow.
 */
#include "platform/qt/qt_frame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/resources.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_window_internal.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

// The update object of a menu item or toolbar button: applies to the action.
class ActionCmdUI : public CCmdUI {
 public:
  // The command id is read from the action's data, so that must be set before. Toolbar buttons
  // pass no menu, and SetMenuItems then refuses.
  explicit ActionCmdUI(QAction* action, QMenu* menu = nullptr, HWND frame = nullptr)
      : action_(action), menu_(menu), frame_(frame) {
    m_nID = action->data().toUInt();
    if (menu != nullptr) m_pMenu = CMenu::FromHandle(MenuHandle(menu));
  }
  // Puts a list of items in the place of the one menu item this object stands for, which is hidden
  // meanwhile; an empty list brings it back. The items are tagged with the command id, so the next
  // call finds and replaces them.
  BOOL SetMenuItems(const std::vector<std::pair<UINT, std::string>>& items) override {
    if (menu_ == nullptr) return FALSE;
    // The items shown the last time go (later: the menu's update still walks them).
    for (QAction* a : menu_->actions()) {
      if (a->property("pmItemOf").toUInt() == m_nID) {
        menu_->removeAction(a);
        a->deleteLater();
      }
    }
    action_->setVisible(items.empty());
    const QList<QAction*> all = menu_->actions();
    const qsizetype at = all.indexOf(action_);
    // The items go in front of whatever follows the placeholder, each before the same action, so
    // they keep their order. Null, when the placeholder is last, appends them.
    QAction* before = at >= 0 && at + 1 < all.size() ? all[at + 1] : nullptr;
    for (const auto& [id, text] : items) {
      auto* a = new QAction(MenuText(text), menu_);
      // The new action gets no data, so UpdateMenu reads id 0 from it and leaves it alone.
      a->setProperty("pmItemOf", m_nID);
      // Copied for the lambda: this update object is gone long before the item is chosen.
      const HWND frame = frame_;
      const UINT command = id;
      QObject::connect(a, &QAction::triggered, a,
                       [frame, command] { ::SendMessage(frame, WM_COMMAND, command, 0); });
      menu_->insertAction(before, a);
    }
    return TRUE;
  }
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    action_->setEnabled(on != FALSE);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    // A command becomes checkable when it is first checked and stays so, which leaves plain
    // commands without a check box.
    action_->setCheckable(check != 0 || action_->isCheckable());
    action_->setChecked(check != 0);
  }
  void SetRadio(BOOL on) override {
    CCmdUI::SetRadio(on);
    action_->setCheckable(true);
    action_->setChecked(on != FALSE);
  }
  void SetText(LPCSTR text) override {
    CCmdUI::SetText(text);
    // The parameter hides the member of the same name; this->text is the member, read after the
    // base call.
    action_->setText(MenuText(this->text));
  }

 private:
  QAction* action_;
  QMenu* menu_;
  HWND frame_;
};

// The update object of a status bar pane: disabled panes show no text.
class PaneCmdUI : public CCmdUI {
 public:
  PaneCmdUI(CStatusBar* bar, int index) : bar_(bar) {
    m_nIndex = static_cast<UINT>(index);
    m_nID = bar->GetItemID(index);
  }
  void SetText(LPCSTR text) override {
    CCmdUI::SetText(text);
    bar_->SetPaneText(static_cast<int>(m_nIndex), this->text.c_str());
  }

 private:
  CStatusBar* bar_;
};

// With several bits set the first test wins: left and bottom together dock at the left. No known
// bit means the top.
Qt::DockWidgetArea DockArea(DWORD side) {
  if (side & CBRS_ALIGN_LEFT) return Qt::LeftDockWidgetArea;
  if (side & CBRS_ALIGN_RIGHT) return Qt::RightDockWidgetArea;
  if (side & CBRS_ALIGN_BOTTOM) return Qt::BottomDockWidgetArea;
  return Qt::TopDockWidgetArea;
}
Qt::ToolBarArea ToolArea(DWORD side) {
  if (side & CBRS_ALIGN_LEFT) return Qt::LeftToolBarArea;
  if (side & CBRS_ALIGN_RIGHT) return Qt::RightToolBarArea;
  if (side & CBRS_ALIGN_BOTTOM) return Qt::BottomToolBarArea;
  return Qt::TopToolBarArea;
}
// Unlike DockArea this keeps each side that is set; with no bit set the result is empty and allows
// no side.
Qt::DockWidgetAreas DockAreas(DWORD sides) {
  Qt::DockWidgetAreas areas;
  if (sides & CBRS_ALIGN_LEFT) areas |= Qt::LeftDockWidgetArea;
  if (sides & CBRS_ALIGN_RIGHT) areas |= Qt::RightDockWidgetArea;
  if (sides & CBRS_ALIGN_TOP) areas |= Qt::TopDockWidgetArea;
  if (sides & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomDockWidgetArea;
  return areas;
}

// "Title\nName" gives "Title". Without a newline find returns npos, which as a length takes the
// whole text.
std::string FirstField(const std::string& text) { return text.substr(0, text.find('\n')); }

// The icon resource of a frame's number; without one a blank icon, so that
// no toolkit logo shows in its place.
QIcon FrameIcon(UINT id) {
  const auto bytes = LoadIconFile(nullptr, MAKEINTRESOURCE(id));
  QPixmap pixmap;
  if (!bytes.empty() && pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()), "ICO")) {
    return QIcon(pixmap);
  }
  QPixmap blank(16, 16);
  // A new QPixmap has undefined pixels until it is filled.
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

}  // namespace

namespace pm::platform::ui {

// The bitmap is looked up in the module that AfxFindResourceHandle names and its handle is
// released here. A missing resource gives a null image, which callers test with isNull.
QImage LoadResourceImage(UINT bitmapId) {
  LPCSTR name = MAKEINTRESOURCE(bitmapId);
  HBITMAP bitmap = ::LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
  if (bitmap == nullptr) return {};
  QImage image = ImageFromBitmap(bitmap);
  DeleteObject(bitmap);
  return image;
}

}  // namespace pm::platform::ui

namespace {

// A toolbar's bitmap strip; light grey is the buttons' face and shows through.
QImage ButtonStrip(UINT id) {
  QImage strip = LoadResourceImage(id);
  if (strip.isNull()) return strip;
  // The loop below reads each scan line as 32-bit QRgb values, which holds for this format but not
  // for a palette image.
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < strip.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x) {
      // The mask leaves alpha out of the test: 0xFFC0C0C0 matches and becomes 0, fully
      // transparent, while 0xFFC0C0C1 stays.
      if ((row[x] & 0xFFFFFF) == 0xC0C0C0) row[x] = 0;
    }
  }
  return strip;
}

}  // namespace

// --- CStatusBar ----------------------------------------------------------------

BOOL CStatusBar::Create(CFrameWnd* frame, UINT id) {
  QMainWindow* mw = frame ? frame->MainWindow() : nullptr;
  // A bar is created once, on a frame with a main window; a second call is refused and leaves the
  // first widget in place. The other bars keep the same rule.
  if (mw == nullptr || bar_ != nullptr) return FALSE;
  bar_ = new QStatusBar(mw);
  bar_->setSizeGripEnabled(false);
  mw->setStatusBar(bar_);
  frame_ = frame;
  barId_ = id;
  if (!Attach(bar_)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  // The bar is registered twice: as the status bar, where SetMessageText writes, and as a control
  // bar, so that idle updates reach its panes.
  frame->SetStatusBar(this);
  frame->AddControlBar(this);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (bar_ == nullptr || (ids == nullptr && count > 0) || count < 0) return FALSE;
  // The panes hold plain pointers, so the labels are deleted before the list is cleared. Deleting
  // a label also takes it out of the status bar.
  for (Pane& p : panes_) delete p.label;
  panes_.clear();
  for (int i = 0; i < count; ++i) {
    Pane pane;
    pane.id = ids[i];
    if (pane.id != ID_SEPARATOR) pane.text = LoadResourceString(nullptr, pane.id).value_or("");
    auto* label = new QLabel(bar_);
    label->setTextFormat(Qt::PlainText);  // pane texts name user objects
    label->setText(ToQString(pane.text));
    pane.label = label;
    if (i == 0) {
      pane.style = SBPS_STRETCH;
      // The message pane takes the room the bar has: a long text is cut at
      // its edge, never widening the frame.
      label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      label->setMinimumWidth(0);
      bar_->addWidget(label, 1);
    } else {
      label->setFrameShape(QFrame::Panel);
      label->setFrameShadow(QFrame::Sunken);
      // The indicator's own string sets its width, so the pane keeps its room while its text is
      // blank.
      pane.width = label->fontMetrics().horizontalAdvance(label->text());
      label->setMinimumWidth(pane.width);
      bar_->addPermanentWidget(label);
    }
    panes_.push_back(std::move(pane));
  }
  // A separator as the first pane marks the message pane, which starts with the idle message.
  // SetPaneText is used because the pane is already in panes_ by now.
  if (!panes_.empty() && panes_[0].id == ID_SEPARATOR) {
    SetPaneText(0, LoadResourceString(nullptr, AFX_IDS_IDLEMESSAGE).value_or("").c_str());
  }
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    if (panes_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].id : 0;
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
  if (index < 0 || index >= GetCount()) return FALSE;
  Pane& pane = panes_[static_cast<std::size_t>(index)];
  // The text is kept as given, line breaks included, and GetPaneText returns it so; just the label
  // gets the flattened form.
  pane.text = text != nullptr ? text : "";
  auto* label = static_cast<QLabel*>(pane.label);
  // A pane is one line high: the lines of a text run on in it.
  QString shown = ToQString(pane.text);
  // The pair is replaced before the single characters, so "a\r\nb" becomes "a b" with one space
  // and not two.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
  shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
  label->setText(shown);
  // Draws at once instead of waiting for the event loop, so a message is seen even when a long
  // operation follows it.
  if (update) label->repaint();
  return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].text
                                          : std::string();
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& pane = panes_[static_cast<std::size_t>(index)];
  pane.id = id;
  pane.style = style;
  pane.width = width;
  // The message pane keeps its free sizing. Any other pane is fixed at the width, or has it as a
  // minimum when SBPS_STRETCH is set.
  if (index > 0) {
    pane.label->setMinimumWidth(width);
    pane.label->setMaximumWidth((style & SBPS_STRETCH) ? QWIDGETSIZE_MAX : width);
  }
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  // A bad index still fills the three results with zero, so callers never read them unset.
  if (index < 0 || index >= GetCount()) {
    id = style = 0;
    width = 0;
    return;
  }
  const Pane& pane = panes_[static_cast<std::size_t>(index)];
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  // Starts at 1 because pane 0 holds messages and not the state of a command.
  for (int i = 1; i < GetCount(); ++i) {
    if (panes_[static_cast<std::size_t>(i)].id == ID_SEPARATOR) continue;
    PaneCmdUI ui(this, i);
    ui.DoUpdate(target, FALSE);
  }
}

// --- CToolBar ------------------------------------------------------------------

BOOL CToolBar::Create(CFrameWnd* frame, UINT id) {
  QMainWindow* mw = frame ? frame->MainWindow() : nullptr;
  if (mw == nullptr || bar_ != nullptr) return FALSE;
  bar_ = new QToolBar(mw);
  // The object name keys the bar's place in the saved layout.
  bar_->setObjectName(QStringLiteral("ToolBar%1").arg(id));
  mw->addToolBar(Qt::TopToolBarArea, bar_);
  frame_ = frame;
  barId_ = id;
  if (!Attach(bar_)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  frame->AddControlBar(this);
  return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT id) {
  const QImage strip = ButtonStrip(id);
  // A width of zero or less must stop here, or the loop below would never move on.
  if (strip.isNull() || imageWidth_ <= 0) return FALSE;
  images_.clear();
  // Cells are cut while a whole one fits: a strip 50 wide with cells of 16 gives three pictures,
  // at 0, 16 and 32, and the last 2 columns are dropped.
  for (int x = 0; x + imageWidth_ <= strip.width(); x += imageWidth_) {
    images_.push_back(strip.copy(x, 0, imageWidth_, std::min<int>(imageHeight_, strip.height())));
  }
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
  const auto tmpl = LoadToolbarTemplate(nullptr, MAKEINTRESOURCE(id));
  if (!tmpl) return FALSE;
  // The cell size has to be set before LoadBitmap, which cuts the strip by it, and before
  // SetButtons, which uses it as the icon size.
  imageWidth_ = tmpl->width;
  imageHeight_ = tmpl->height;
  if (!LoadBitmap(id)) return FALSE;
  std::vector<UINT> ids(tmpl->items.begin(), tmpl->items.end());
  return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (bar_ == nullptr || count < 0 || (ids == nullptr && count > 0)) return FALSE;
  // The call replaces the whole content. The combo boxes go too, but comboSpecs_ stays, so the
  // commands given one are built as combos again below.
  bar_->clear();
  buttons_.clear();
  combos_.clear();
  bar_->setIconSize(QSize(imageWidth_, imageHeight_));
  std::size_t image = 0;
  for (int i = 0; i < count; ++i) {
    const UINT id = ids[i];
    if (id == ID_SEPARATOR) {
      // Listed with id 0 so that indexes count separators; the updates skip that id. A separator
      // takes no picture of the strip.
      buttons_.push_back({0, bar_->addSeparator()});
      continue;
    }
    if (const auto spec = comboSpecs_.find(id); spec != comboSpecs_.end()) {
      MakeCombo(id, spec->second, nullptr);
      // The combo uses up the picture its button would have had, so the buttons after it keep
      // theirs.
      ++image;
      continue;
    }
    const CommandStrings strings = LoadCommandStrings(id);
    QAction* action = bar_->addAction(ToQString(strings.tooltip));
    // The frame's picture of the command, else the next one of the bar's strip.
    const QImage* picture = frame_->CommandImage(id);
    if (picture == nullptr && image < images_.size()) picture = &images_[image];
    if (picture != nullptr) action->setIcon(QIcon(QPixmap::fromImage(*picture)));
    ++image;
    action->setData(id);
    action->setToolTip(ToQString(strings.tooltip.empty() ? strings.prompt : strings.tooltip));
    // No status tip is set, since the prompt reaches the status bar through the hovered signal
    // below.
    action->setStatusTip(QString());
    CFrameWnd* frame = frame_;
    QObject::connect(action, &QAction::triggered, action,
                     [frame, id] { ::SendMessage(frame->m_hWnd, WM_COMMAND, id, 0); });
    QObject::connect(action, &QAction::hovered, action,
                     [frame, id] { frame->ShowCommandPrompt(id); });
    buttons_.push_back({id, action});
  }
  return TRUE;
}

// Makes the combo box for a command and puts it in front of `before`, or at the end when that is
// null. If the combo cannot be created the bar is left without an entry for the command.
void CToolBar::MakeCombo(UINT commandId, const ComboSpec& spec, QAction* before) {
  auto combo = std::make_unique<CComboBox>();
  if (!combo->Create(nullptr, WS_VISIBLE | spec.style, RECT{0, 0, spec.width, 22}, this,
                     spec.controlId)) {
    return;
  }
  QWidget* w = combo->GetWidget();
  w->setFixedWidth(spec.width);
  QAction* action = before ? bar_->insertWidget(before, w) : bar_->addWidget(w);
  action->setData(commandId);
  // Where the button was (or at the end).
  auto place = std::find_if(buttons_.begin(), buttons_.end(),
                            [before](const Button& b) { return b.action == before; });
  buttons_.insert(place, Button{commandId, action});
  // The frame hears of the combo through this registered message: the low word is the control id,
  // the high word 0x101 once it has been made and 0x201 when Enter is pressed in its edit line.
  // lParam is the combo's window.
  const UINT notice = ::RegisterWindowMessage("WM_SECTOOLBARWNDNOTIFY");
  const HWND comboWnd = combo->m_hWnd;
  // A combo without an edit line has no Enter to report and gets no connection.
  if (auto* box = qobject_cast<QComboBox*>(w); box != nullptr && box->lineEdit() != nullptr) {
    const UINT id = spec.controlId;
    CFrameWnd* frame = frame_;
    QObject::connect(
        box->lineEdit(), &QLineEdit::returnPressed, box, [frame, id, comboWnd, notice] {
          ::SendMessage(frame->m_hWnd, notice, MAKEWPARAM(static_cast<WORD>(id), 0x201),
                        reinterpret_cast<LPARAM>(comboWnd));
        });
  }
  // Stored before the notice is sent, so a handler in the frame can already find the combo with
  // GetComboButton.
  combos_[commandId] = std::move(combo);
  ::SendMessage(frame_->m_hWnd, notice, MAKEWPARAM(static_cast<WORD>(spec.controlId), 0x101),
                reinterpret_cast<LPARAM>(comboWnd));
}

void CToolBar::SetComboButton(UINT commandId, UINT controlId, DWORD comboStyle, int width) {
  const ComboSpec spec{controlId, comboStyle, std::max(width, 1)};
  // Remembered whether or not the button exists yet, so the call may come before SetButtons or
  // LoadToolBar as well as after.
  comboSpecs_[commandId] = spec;
  const int index = CommandToIndex(commandId);
  // With no such button now, or a combo already in place, the new values take effect at the next
  // SetButtons.
  if (index < 0 || combos_.count(commandId) != 0) return;
  // A button of that command now: the combo takes its place.
  QAction* old = buttons_[static_cast<std::size_t>(index)].action;
  buttons_.erase(buttons_.begin() + index);
  // After the erase the same index names the button that followed the old one, which is where the
  // combo goes in; null means the old one was last.
  QAction* next = index < GetCount() ? buttons_[static_cast<std::size_t>(index)].action : nullptr;
  bar_->removeAction(old);
  // Deleted later, because the action may still be delivering a signal.
  old->deleteLater();
  MakeCombo(commandId, spec, next);
}

CComboBox* CToolBar::GetComboButton(UINT commandId) const {
  const auto it = combos_.find(commandId);
  return it != combos_.end() ? it->second.get() : nullptr;
}

BOOL CToolBar::HideButton(UINT commandId, BOOL hide) {
  const int index = CommandToIndex(commandId);
  if (index < 0) return FALSE;
  // The button is hidden and stays in buttons_, so the indexes of the others do not move.
  buttons_[static_cast<std::size_t>(index)].action->setVisible(hide == FALSE);
  return TRUE;
}

BOOL CToolBar::IsButtonHidden(UINT commandId) const {
  const int index = CommandToIndex(commandId);
  return index >= 0 && !buttons_[static_cast<std::size_t>(index)].action->isVisible();
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Controls in a bar report to the bar, but their handlers usually sit in the frame. These two
  // messages are passed on unless the bar's own map has an entry for the message; the rest is
  // handled as in any window.
  if ((message == WM_COMMAND || message == WM_NOTIFY) && FindMessageEntry(message) == nullptr &&
      frame_ != nullptr && frame_->m_hWnd != nullptr) {
    return ::SendMessage(frame_->m_hWnd, message, wParam, lParam);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

UINT CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].id : 0;
}

// Answers the first match, or -1. Id 0 finds the first separator.
int CToolBar::CommandToIndex(UINT id) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

QAction* CToolBar::ButtonAction(int index) const {
  return index >= 0 && index < GetCount() ? buttons_[static_cast<std::size_t>(index)].action
                                          : nullptr;
}

void CToolBar::SetWindowText(LPCSTR title) {
  if (bar_ != nullptr) bar_->setWindowTitle(ToQString(title ? title : ""));
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].id == 0) continue;
    if (CComboBox* combo = GetComboButton(buttons_[i].id)) {
      // A combo button is enabled and disabled by the update of its command.
      CCmdUI ui;
      ui.m_nID = buttons_[i].id;
      ui.m_nIndex = static_cast<UINT>(i);
      ui.DoUpdate(target, disableIfNoHandler);
      // A combo has no action state to set, so a plain CCmdUI collects the answer and its enabled
      // flag is applied to the window afterwards.
      combo->EnableWindow(ui.enabled);
      continue;
    }
    ActionCmdUI ui(buttons_[i].action);
    ui.m_nIndex = static_cast<UINT>(i);
    ui.DoUpdate(target, disableIfNoHandler);
  }
}

// --- CDockingBar -----------------------------------------------------------------

BOOL CDockingBar::Create(CFrameWnd* frame, LPCSTR caption, UINT id) {
  QMainWindow* mw = frame ? frame->MainWindow() : nullptr;
  if (mw == nullptr || dock_ != nullptr) return FALSE;
  dock_ = new QDockWidget(ToQString(caption ? caption : ""), mw);
  // The saved layout finds a dock by this name, so the id must be distinct among the frame's
  // docking bars and the same from run to run.
  dock_->setObjectName(QStringLiteral("Bar%1").arg(id));
  mw->addDockWidget(Qt::LeftDockWidgetArea, dock_);
  frame_ = frame;
  barId_ = id;
  if (!Attach(dock_)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  frame->AddControlBar(this);
  return TRUE;
}

void CDockingBar::SetContent(CWnd* content) {
  if (dock_ != nullptr && content != nullptr && content->GetWidget() != nullptr) {
    // The dock becomes the parent of the content's widget and deletes it when it goes itself.
    dock_->setWidget(content->GetWidget());
  }
}

void CDockingBar::EnableDocking(DWORD sides) {
  // The wish is stored apart from what the frame allows, so it can be worked out anew when the
  // frame's sides change.
  sides_ = sides;
  ApplyDockingSides();
}

void CDockingBar::ApplyDockingSides() {
  if (dock_ == nullptr) return;
  const DWORD frameSides = frame_ != nullptr ? frame_->GetDockingSides() : 0;
  // Both bar and frame must allow a side: left and right for the bar with left and top for the
  // frame leaves left. A frame value of 0 sets no limit.
  dock_->setAllowedAreas(DockAreas(frameSides != 0 ? sides_ & frameSides : sides_));
}

void CDockingBar::SetDockedWidth(int width) {
  QMainWindow* mw = frame_ ? frame_->MainWindow() : nullptr;
  if (dock_ == nullptr || mw == nullptr || width <= 0) return;
  mw->resizeDocks({dock_}, {width}, Qt::Horizontal);
}

void CDockingBar::OnClose() {
  // Closing hides the bar and keeps it, so ShowControlBar can bring it back with its content.
  if (dock_ != nullptr) dock_->hide();
}

namespace {

// The Window menu of an MDI frame is the popup that holds its tile
// commands; it lists the open child windows after its own items.
constexpr UINT kTileHorizontally = 0xE133;
constexpr UINT kTileVertically = 0xE134;
const char kWindowListItem[] = "mdiWindowListItem";

// Tells the Window menu by what it holds, whatever its title: one of the tile commands directly in
// it. Commands in its submenus do not count.
bool IsWindowMenu(const QMenu* menu) {
  for (const QAction* action : menu->actions())
    if (!action->isSeparator() && action->menu() == nullptr &&
        (action->data().toUInt() == kTileHorizontally ||
         action->data().toUInt() == kTileVertically))
      return true;
  return false;
}

// The child windows shown in the area, in the order they were opened.
std::vector<QMdiSubWindow*> ListedChildren(QMdiArea* area) {
  std::vector<QMdiSubWindow*> out;
  if (area == nullptr) return out;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
    if (!sub->isHidden()) out.push_back(sub);
  return out;
}

void ActivateChild(QMdiArea* area, QMdiSubWindow* sub) {
  if (area == nullptr || sub == nullptr) return;
  // A minimised child is opened first, so that choosing it shows its content and not just its
  // title bar.
  if (sub->isMinimized()) sub->showNormal();
  area->setActiveSubWindow(sub);
}

// The numbered list of the open windows, the active one checked; "&1"
// to "&9" choose the first nine by key.
void FillWindowList(QMenu* menu, QMdiArea* area) {
  // actions() returns a copy, so items can be deleted in the loop, and a deleted action leaves the
  // menu by itself. The separator carries the tag too and goes with the old list.
  for (QAction* action : menu->actions())
    if (action->objectName() == QLatin1String(kWindowListItem)) delete action;
  const std::vector<QMdiSubWindow*> children = ListedChildren(area);
  if (children.empty()) return;
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QLatin1String(kWindowListItem));
  int number = 0;
  for (QMdiSubWindow* sub : children) {
    ++number;
    QString title = sub->windowTitle();
    // A single ampersand would mark a key: the title "A&B" has to be written "A&&B" to show as it
    // is.
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    const QString text =
        (number <= 9 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number)) +
        title;
    QAction* item = menu->addAction(text);
    item->setObjectName(QLatin1String(kWindowListItem));
    // Only the active window carries a mark.
    const bool active = sub == area->activeSubWindow() || sub == area->currentSubWindow();
    item->setCheckable(active);
    item->setChecked(active);
    // The list stays in the menu until it next opens, and the child or the area may be gone by
    // then; a QPointer turns null in that case.
    QPointer<QMdiSubWindow> target = sub;
    QPointer<QMdiArea> in = area;
    QObject::connect(item, &QAction::triggered, item, [target, in] {
      if (target && in) ActivateChild(in, target);
    });
  }
}

// Ctrl+Tab and Ctrl+F6 go to the next child window, with Shift to the one
// before, through all of them in the order they were opened.
void StepChild(QMdiArea* area, bool back) {
  const std::vector<QMdiSubWindow*> children = ListedChildren(area);
  if (children.empty()) return;
  const int n = static_cast<int>(children.size());
  const auto at = std::find(children.begin(), children.end(), area->currentSubWindow());
  // Without a current child the start is chosen so that the step lands on an end: with three
  // children, forward goes from 2 to 0 and back goes from 0 to 2.
  int index = at == children.end() ? (back ? 0 : n - 1) : static_cast<int>(at - children.begin());
  // Going back adds n - 1 instead of subtracting 1, which keeps the value from turning negative
  // before the remainder is taken.
  index = (index + (back ? n - 1 : 1)) % n;
  ActivateChild(area, children[static_cast<std::size_t>(index)]);
}

// The area's own Ctrl+Tab (an application filter of Qt's) goes back to
// the window active before; this filter, installed after it and so asked
// first, takes Ctrl+Tab and Ctrl+Shift+Tab typed anywhere in the area's
// frame to step through all the windows.
class NextChildKeys final : public QObject {
 public:
  // The area is the parent, so the filter is deleted with it and stops watching the application
  // then.
  explicit NextChildKeys(QMdiArea* area) : QObject(area), area_(area) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt usually reports Shift+Tab as Key_Backtab, so both keys are taken here and either sign of
    // Shift means back further down.
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        !(key->modifiers() & Qt::ControlModifier) || (key->modifiers() & Qt::AltModifier))
      return false;
    auto* widget = qobject_cast<QWidget*>(object);
    QWidget* frame = area_->window();
    // The filter sees the events of the whole application; objects that are no widgets and widgets
    // of other windows keep their keys.
    if (widget == nullptr || (widget != frame && !frame->isAncestorOf(widget))) return false;
    if (QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr)
      return false;
    StepChild(area_, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
    return true;
  }

 private:
  QMdiArea* area_;
};

}  // namespace

// --- CFrameWnd -----------------------------------------------------------------

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

// Null for a frame whose widget is no QMainWindow, such as an MDI child in its QMdiSubWindow.
// Callers use that to leave docking, titles and menu bars alone there.
QMainWindow* CFrameWnd::MainWindow() const { return qobject_cast<QMainWindow*>(GetWidget()); }
QMenuBar* CFrameWnd::MenuBar() const {
  QMainWindow* mw = MainWindow();
  return mw ? mw->menuBar() : nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // An override that names its own window class keeps it. Otherwise the shared class is registered
  // the first time a frame needs it.
  if (cs.lpszClass != nullptr) return TRUE;
  static const char* const kFrameClass = "AfxFrameOrView";
  if (!GetClassInfo(nullptr, kFrameClass, nullptr)) {
    WNDCLASS wc;
    wc.style = 0x0008 | 0x0001 | 0x0002;  // CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW
    wc.lpszClassName = kFrameClass;
    if (RegisterClass(&wc) == 0) return FALSE;
  }
  cs.lpszClass = kFrameClass;
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent) {
  // Set before the window is made, since OnCreate takes title, icon, menu and accelerators from
  // this number.
  resourceId_ = resourceId;
  CREATESTRUCT cs;
  cs.style = static_cast<LONG>(style);
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  if (!PreCreateWindow(cs)) return FALSE;
  // Read back from the structure, because PreCreateWindow may have changed the style;
  // UpdateFrameTitle later tests it for FWS_ADDTOTITLE.
  style_ = static_cast<DWORD>(cs.style);
  // The class name may live no longer than the call: keep a copy.
  const std::string windowClass = cs.lpszClass ? cs.lpszClass : "";
  auto* window = new QMainWindow(parent ? parent->GetWidget() : nullptr);
  if (!Attach(window)) return FALSE;
  if (!windowClass.empty()) pm::platform::SetWindowClass(m_hWnd, windowClass);
  if (style_ & WS_VISIBLE) window->show();
  return TRUE;
}

int CFrameWnd::OnCreate() {
  // Remembers the module that is current while the frame is made; SetMenuResource falls back on it
  // when another one is current later.
  resourceModule_ = AfxGetResourceHandle();
  if (QMainWindow* mw = MainWindow()) {
    if (QWidget* client = CreateClient()) mw->setCentralWidget(client);
    if (auto title = LoadResourceString(nullptr, resourceId_)) {
      // Kept apart from the window text, as UpdateFrameTitle puts document titles behind it again
      // and again.
      baseTitle_ = FirstField(*title);
      SetWindowText(baseTitle_.c_str());
    }
    mw->setWindowIcon(FrameIcon(resourceId_));
    SetMenuResource(resourceId_);
  }
  if (auto table = LoadAcceleratorTable(nullptr, MAKEINTRESOURCE(resourceId_))) {
    accelerators_ = std::move(*table);
  }
  return 0;
}

// Builds a popup and, by calling itself, the popups inside it, each owned by the one above.
// Commands carry their id as the action's data, which UpdateMenu and FindMenuItem rely on;
// separators and popups carry none.
QMenu* CFrameWnd::BuildMenu(const MenuItem& item, QWidget* parent) {
  auto* menu = new QMenu(MenuText(item.text), parent);
  for (const MenuItem& sub : item.items) {
    if (sub.flags & MF_SEPARATOR) {
      menu->addSeparator();
    } else if (sub.flags & MF_POPUP) {
      menu->addMenu(BuildMenu(sub, menu));
    } else {
      QAction* action = menu->addAction(MenuText(sub.text));
      const UINT id = sub.id;
      action->setData(id);
      action->setEnabled((sub.flags & (MF_GRAYED | MF_DISABLED)) == 0);
      if (sub.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
      QObject::connect(action, &QAction::triggered, action,
                       [this, id] { ::SendMessage(m_hWnd, WM_COMMAND, id, 0); });
      QObject::connect(action, &QAction::hovered, action, [this, id] { ShowCommandPrompt(id); });
    }
  }
  SetMenuOwner(menu, m_hWnd);
  // The items are brought up to date each time the popup is about to open, so their state need not
  // be kept current in between. When it closes, the idle message replaces the last prompt.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { UpdateMenu(menu); });
  QObject::connect(menu, &QMenu::aboutToHide, menu,
                   [this] { SetMessageText(static_cast<LPCSTR>(nullptr)); });
  return menu;
}

BOOL CFrameWnd::SetMenuResource(UINT menuId) {
  QMenuBar* bar = MenuBar();
  if (bar == nullptr) return FALSE;
  // Menus are built once for each number and kept, so going back to an earlier child shows the
  // same menu objects, with changes such as DeleteMenuItem still in them.
  auto it = menus_.find(menuId);
  if (it == menus_.end()) {
    auto tmpl = LoadMenuTemplate(nullptr, MAKEINTRESOURCE(menuId));
    // A window shown from a library's dialog (its module the current
    // resource module) still gets the menu of the frame's own module.
    if (!tmpl && resourceModule_ != nullptr)
      tmpl = LoadMenuTemplate(resourceModule_, MAKEINTRESOURCE(menuId));
    // Fails before the bar is touched; OnChildActivated uses that to fall back to the frame's own
    // menu.
    if (!tmpl) return FALSE;
    std::vector<QMenu*> menus;
    for (const MenuItem& item : tmpl->items) {
      if (item.flags & MF_POPUP) {
        menus.push_back(BuildMenu(item, GetWidget()));
      } else if ((item.flags & MF_SEPARATOR) == 0) {
        // A command on the bar itself: a menu whose own action runs it.
        MenuItem holder;
        // The holder has no items of its own, so its popup is empty and the id sits on the menu's
        // action.
        holder.text = item.text;
        QMenu* menu = BuildMenu(holder, GetWidget());
        const UINT id = item.id;
        menu->menuAction()->setData(id);
        QObject::connect(menu->menuAction(), &QAction::triggered, menu,
                         [this, id] { ::SendMessage(m_hWnd, WM_COMMAND, id, 0); });
        menus.push_back(menu);
      }
    }
    it = menus_.emplace(menuId, std::move(menus)).first;
  }
  // Taking the actions off the bar does not delete the menus, which belong to the frame's widget
  // and wait in menus_.
  for (QAction* action : bar->actions()) bar->removeAction(action);
  for (QMenu* menu : it->second) bar->addMenu(menu);
  menuId_ = menuId;
  return TRUE;
}

// Searches the menus now on the bar, not the others kept in menus_, and enters popups without
// matching them. The last one pushed is looked at first, so with an id in both the first and the
// last menu the one in the last is found.
QAction* CFrameWnd::FindMenuItem(UINT id) const {
  const auto it = menus_.find(menuId_);
  if (it == menus_.end()) return nullptr;
  std::vector<QMenu*> pending(it->second.begin(), it->second.end());
  while (!pending.empty()) {
    QMenu* menu = pending.back();
    pending.pop_back();
    for (QAction* action : menu->actions()) {
      if (QMenu* sub = action->menu()) {
        pending.push_back(sub);
      } else if (!action->isSeparator() && action->data().toUInt() == id) {
        return action;
      }
    }
  }
  return nullptr;
}

BOOL CFrameWnd::DeleteMenuItem(UINT id) {
  QAction* action = FindMenuItem(id);
  if (action == nullptr) return FALSE;
  delete action;  // leaves every menu that shows it
  return TRUE;
}

void CFrameWnd::UpdateMenu(QMenu* menu) {
  if (menu == nullptr) return;
  // The window list is filled in before the walk below; its entries have no data, so the walk
  // passes over them.
  if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(this); mdi != nullptr && IsWindowMenu(menu))
    FillWindowList(menu, mdi->MdiArea());
  UINT index = 0;
  // Runs over a copy of the list, so the items that SetMenuItems adds or removes during an update
  // do not disturb it. The index counts separators and popups too and is thus the position in the
  // menu.
  for (QAction* action : menu->actions()) {
    const UINT position = index++;
    if (action->isSeparator() || action->menu() != nullptr || action->data().toUInt() == 0)
      continue;
    ActionCmdUI ui(action, menu, m_hWnd);
    ui.m_nIndex = position;
    ui.DoUpdate(this, TRUE);
  }
}

namespace {

struct IconRecord {
  HINSTANCE module = nullptr;
  std::string name;  // "#id" for a numbered icon
  QIcon icon;
};

// An HICON given out is the address of its record. The records sit behind unique_ptr so that
// growth of the vector does not move them, and nothing here removes one.
std::vector<std::unique_ptr<IconRecord>>& Icons() {
  static std::vector<std::unique_ptr<IconRecord>> icons;
  return icons;
}

// The handle is compared and not followed, so a null or foreign value just gives null.
const IconRecord* IconOf(HICON icon) {
  for (const auto& r : Icons()) {
    if (reinterpret_cast<HICON>(r.get()) == icon) return r.get();
  }
  return nullptr;
}

// The icons a frame was given by size (small, big).
std::map<HWND, std::pair<HICON, HICON>>& FrameIcons() {
  static std::map<HWND, std::pair<HICON, HICON>> icons;
  return icons;
}

}  // namespace

HICON LoadIcon(HINSTANCE module, LPCSTR name) {
  if (name == nullptr) return nullptr;
  // Numbered and named icons share one key form: number 12 becomes "#12", which DefWindowProc
  // turns back into the number.
  const std::string key = IS_INTRESOURCE(name)
                              ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name))
                              : std::string(name);
  // Loading the same icon from the same module again gives the same handle. A failed load is not
  // remembered and is tried anew at each call.
  for (const auto& r : Icons()) {
    if (r->module == module && r->name == key) return reinterpret_cast<HICON>(r.get());
  }
  const auto bytes = LoadIconFile(module, key.c_str());
  QPixmap pixmap;
  if (bytes.empty() || !pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()), "ICO")) {
    return nullptr;
  }
  auto record = std::make_unique<IconRecord>();
  record->module = module;
  record->name = key;
  record->icon = QIcon(pixmap);
  Icons().push_back(std::move(record));
  return reinterpret_cast<HICON>(Icons().back().get());
}

QImage pm::platform::ui::ImageFromIcon(HICON icon, int cx, int cy) {
  const IconRecord* record = icon != nullptr && cx > 0 && cy > 0 ? IconOf(icon) : nullptr;
  if (record == nullptr) return {};
  QImage image = record->icon.pixmap(QSize(cx, cy), 1.0).toImage();
  // QIcon does not enlarge: a 32 pixel icon asked for at 48 comes back at 32, so it is scaled here
  // to keep the promised size.
  if (image.size() != QSize(cx, cy)) {
    image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETICON || message == WM_GETICON) {
    auto& icons = FrameIcons()[m_hWnd];
    HICON& slot = wParam == ICON_BIG ? icons.second : icons.first;
    // Both messages answer the icon held before the call, which for WM_GETICON is the current one.
    // An icon not set yet answers null.
    const HICON previous = slot;
    if (message == WM_SETICON) {
      slot = reinterpret_cast<HICON>(lParam);
      const IconRecord* record = IconOf(slot);
      // The big icon is the one that shows on the window; the small one is just remembered for
      // WM_GETICON.
      if (wParam == ICON_BIG && record != nullptr) {
        if (QWidget* w = GetWidget()) w->setWindowIcon(record->icon);
        // A numbered icon is the frame's icon resource.
        if (record->name.size() > 1 && record->name[0] == '#') {
          iconId_ = static_cast<UINT>(std::strtoul(record->name.c_str() + 1, nullptr, 10));
        }
      }
    }
    return reinterpret_cast<LRESULT>(previous);
  }
  if (message == WM_DROPFILES) {
    const auto drop = reinterpret_cast<HDROP>(wParam);
    // The index 0xFFFFFFFF asks DragQueryFile for the number of files and not for a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    std::vector<std::string> files;
    for (UINT i = 0; i < count; ++i) {
      // A null buffer asks for the length without the terminator. The size passed next is one
      // more, and the string has room for that null behind its characters.
      std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
      DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
      files.push_back(std::move(name));
    }
    // The names were copied out above because the handle is no longer valid after this call; the
    // files are opened afterwards.
    DragFinish(drop);
    if (QWidget* w = GetWidget()) w->activateWindow();
    if (CWinApp* app = AfxGetApp()) {
      for (const std::string& file : files) app->OpenDocumentFile(file.c_str());
    }
    return 0;
  }
  if (message == WM_COMMANDHELP) {
    CWinApp* app = AfxGetApp();
    // With lParam 0 the help is that of the frame itself, found through its resource number; a
    // frame without a number has none and answers FALSE.
    if (app == nullptr || (lParam == 0 && resourceId_ == 0)) return FALSE;
    app->WinHelp(pm::platform::HelpIdOfNumber(lParam != 0 ? static_cast<UINT>(lParam)
                                                          : HID_BASE_RESOURCE + resourceId_),
                 HELP_CONTEXT);
    return TRUE;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CFrameWnd::ShowCommandPrompt(UINT id) {
  SetMessageText(LoadCommandStrings(id).prompt.c_str());
}

void CFrameWnd::SetMessageText(LPCSTR text) {
  CFrameWnd* target = this;
  // Child frames show their messages in the main frame's status bar.
  if (statusBar_ == nullptr) {
    // A frame with its own status bar keeps its messages; one without looks to the main window. If
    // that has no status bar either, the text is dropped.
    if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); main != nullptr && main != this) {
      target = main;
    }
  }
  if (target->statusBar_ == nullptr) return;
  // Null means no message and brings back the idle text, as a closing menu asks for; an empty
  // string blanks the pane.
  if (text == nullptr) {
    const std::string idle = LoadResourceString(nullptr, AFX_IDS_IDLEMESSAGE).value_or("");
    target->statusBar_->SetPaneText(0, idle.c_str());
  } else {
    target->statusBar_->SetPaneText(0, text);
  }
}

void CFrameWnd::SetMessageText(UINT stringId) {
  SetMessageText(FirstField(LoadResourceString(nullptr, stringId).value_or("")).c_str());
}

// Files the pictures of a toolbar resource under their command ids, without making a bar.
// SetButtons prefers these to its own strip, so the call belongs before the toolbars are filled.
BOOL CFrameWnd::LoadToolBarImages(UINT resourceId) {
  const auto tmpl = LoadToolbarTemplate(nullptr, MAKEINTRESOURCE(resourceId));
  if (!tmpl || tmpl->width == 0) return FALSE;
  const QImage strip = ButtonStrip(resourceId);
  if (strip.isNull()) return FALSE;
  int x = 0;
  for (WORD id : tmpl->items) {
    // Separators have no cell in the strip, so x does not move for them.
    if (id == 0) continue;
    // A strip that is too short ends the loop: the commands left over get no picture, and the call
    // still succeeds.
    if (x + tmpl->width > strip.width()) break;
    commandImages_[id] = strip.copy(x, 0, tmpl->width, std::min<int>(tmpl->height, strip.height()));
    x += tmpl->width;
  }
  return TRUE;
}

const QImage* CFrameWnd::CommandImage(UINT id) const {
  const auto it = commandImages_.find(id);
  return it == commandImages_.end() ? nullptr : &it->second;
}

void CFrameWnd::SetActiveView(CView* view) { activeView_ = view; }

void CFrameWnd::UpdateFrameTitle(CDocument* document) {
  // Needs the style bit and a main window, so an MDI child keeps the title its document gives it.
  if ((style_ & FWS_ADDTOTITLE) == 0 || MainWindow() == nullptr) return;
  std::string title = baseTitle_;
  if (document != nullptr && !document->GetTitle().empty()) {
    // The base title "App" with the document "Doc1" gives "App - Doc1"; if either is empty, the
    // other stands alone without the dash.
    title += title.empty() ? document->GetTitle() : " - " + document->GetTitle();
  }
  SetWindowText(title.c_str());
}

CDocument* CFrameWnd::GetActiveDocument() const {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetParentFrame() const {
  QWidget* w = GetWidget();
  // The walk starts at the parent, so a frame never finds itself; for an MDI child it climbs
  // through the area to the MDI frame.
  for (QWidget* p = w ? w->parentWidget() : nullptr; p != nullptr; p = p->parentWidget()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromWidget(p))) return frame;
  }
  return nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (QWidget* w = GetWidget(); w != nullptr && w->layout() != nullptr) w->layout()->activate();
}

void CFrameWnd::EnableDocking(DWORD sides) {
  // Kept for bars made later as well: each asks for this value when its own docking is set. The
  // existing ones are worked out again below, so the calls may come in either order.
  dockSides_ = sides;
  QMainWindow* mw = MainWindow();
  if (mw == nullptr) return;
  for (CControlBar* bar : bars_) {
    if (auto* dock = dynamic_cast<CDockingBar*>(bar)) dock->ApplyDockingSides();
  }
}

void CFrameWnd::DockControlBar(CControlBar* bar, DWORD side) {
  QMainWindow* mw = MainWindow();
  if (mw == nullptr || bar == nullptr) return;
  // The kind of bar decides which Qt call moves it. A status bar is neither kind and stays where
  // it is.
  if (auto* tool = dynamic_cast<CToolBar*>(bar); tool != nullptr && tool->Bar() != nullptr) {
    mw->addToolBar(ToolArea(side), tool->Bar());
  } else if (auto* dock = dynamic_cast<CDockingBar*>(bar); dock != nullptr && dock->Dock()) {
    mw->addDockWidget(DockArea(side), dock->Dock());
  }
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
  if (bar != nullptr && bar->GetWidget() != nullptr) bar->GetWidget()->setVisible(show != FALSE);
}

void CFrameWnd::SaveBarState(LPCSTR section) const {
  QMainWindow* mw = MainWindow();
  CWinApp* app = AfxGetApp();
  if (mw == nullptr || app == nullptr) return;
  const QByteArray state = mw->saveState();
  app->WriteProfileBinary(section, "BarState", reinterpret_cast<const BYTE*>(state.constData()),
                          static_cast<UINT>(state.size()));
}

// Qt matches the saved places to bars by object name, so the toolbars and docking bars must
// already exist, with the ids they had when the state was saved. Returns FALSE when nothing is
// stored.
BOOL CFrameWnd::LoadBarState(LPCSTR section) {
  QMainWindow* mw = MainWindow();
  CWinApp* app = AfxGetApp();
  if (mw == nullptr || app == nullptr) return FALSE;
  std::vector<BYTE> data;
  if (!app->GetProfileBinary(section, "BarState", data)) return FALSE;
  // Qt checks the bytes it is given and refuses what it does not recognise.
  return mw->restoreState(
      QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  for (CControlBar* bar : bars_) {
    // Hidden bars are passed over; their buttons catch up at the first idle update after they are
    // shown.
    if (bar->GetWidget() != nullptr && bar->GetWidget()->isVisible()) {
      bar->OnUpdateCmdUI(this, TRUE);
    }
  }
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
  // The view comes first, and through it the document and its template, so the innermost handler
  // wins over the frame's own.
  if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(id, code, ui)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, ui)) return TRUE;
  // A child frame that asked the application itself would put it ahead of the main frame's map, so
  // the step depends on RoutesToApp.
  if (RoutesToApp()) {
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->OnCmdMsg(id, code, ui)) return TRUE;
  }
  return FALSE;
}

BOOL CFrameWnd::TranslateAccelerator(MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // While a modal dialog or an open menu has the input, its keys are its own.
  if (QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr) {
    return FALSE;
  }
  // Only keys of the frame and the windows inside it.
  if (msg->hwnd != m_hWnd) {
    const CWnd* target = CWnd::FromHandle(msg->hwnd);
    const QWidget* inner = target != nullptr ? target->GetWidget() : nullptr;
    if (inner == nullptr || GetWidget() == nullptr || !GetWidget()->isAncestorOf(inner))
      return FALSE;
  }
  // GetKeyState sets the high bit for a key that is down, which makes its signed result negative.
  const bool shift = GetKeyState(0x10) < 0;
  const bool control = GetKeyState(0x11) < 0;
  const bool alt = GetKeyState(0x12) < 0;
  constexpr WPARAM kTab = 0x09, kF6 = 0x75;
  // Tested before the accelerator table, so on an MDI frame an entry for Ctrl+Tab or Ctrl+F6 is
  // not reached.
  if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(this);
      mdi != nullptr && control && !alt && (msg->wParam == kTab || msg->wParam == kF6)) {
    StepChild(mdi->MdiArea(), shift);
    return TRUE;
  }
  for (const AccelEntry& a : accelerators_) {
    // A virtual key entry needs just its own modifiers: Ctrl+S does not match while Shift is down.
    // An entry without FVIRTKEY and with key 3 stands for Ctrl+C, as 'A' + 3 - 1 is 'C'.
    bool match = false;
    if (a.fVirt & FVIRTKEY) {
      match = a.key == msg->wParam && ((a.fVirt & FSHIFT) != 0) == shift &&
              ((a.fVirt & FCONTROL) != 0) == control && ((a.fVirt & FALT) != 0) == alt;
    } else if (a.key >= 1 && a.key <= 26) {
      // A control character: Ctrl with its letter.
      match = control && !alt && msg->wParam == static_cast<WPARAM>('A' + a.key - 1);
    }
    if (!match) continue;
    // A command that is disabled now is not sent, and its key goes on to
    // the window it was typed in (Delete and Home in an edit field).
    CCmdUI ui;
    ui.m_nID = a.cmd;
    ui.DoUpdate(this, TRUE);
    // The first matching entry settles it: when its command is disabled, later entries for the
    // same key are not tried.
    if (!ui.enabled) return FALSE;
    ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return TRUE;
  }
  return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg == nullptr) return FALSE;
  return TranslateAccelerator(msg);
}

void CFrameWnd::PostNcDestroy() {
  // The end of the main window ends the run.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
    // Cleared before the quit message is posted, so that nothing still running takes the destroyed
    // frame for the main window.
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // Every document is asked before any is closed, so one refusal leaves the whole program as it
    // was. Frames that are not the main window skip both loops.
    for (const auto& t : app->DocTemplates()) {
      for (const auto& d : t->Documents()) {
        if (!d->SaveModified()) return;
      }
    }
    for (const auto& t : app->DocTemplates()) t->CloseAllDocuments(FALSE);
  }
  DestroyWindow();
}

// --- CMDIFrameWnd --------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() {
  // No activation reaches a child while the children go.
  // The area is alive here: its end (with the frame's widget, which may go
  // first) clears the pointer.
  if (area_ != nullptr) QObject::disconnect(area_, nullptr, nullptr, nullptr);
  // With the pointer cleared, MDIGetActive answers null and the activation calls do nothing while
  // the children are destroyed below.
  area_ = nullptr;
  lastActive_ = nullptr;
  children_.clear();
  client_.reset();
}

namespace {

// The MDI client window: takes the MDI messages for its frame.
// The child of a handle the MDI client is given: a child frame, or the view
// inside one (the window a document names as its own).
CMDIChildWnd* ChildOf(HWND window) {
  // A handle of any other window gives null, which both callers accept: MDIActivate returns at
  // once and the destroy message tests for it.
  CWnd* wnd = CWnd::FromHandle(window);
  if (auto* child = dynamic_cast<CMDIChildWnd*>(wnd)) return child;
  auto* view = dynamic_cast<CView*>(wnd);
  return view != nullptr ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr;
}

// Stands for the QMdiArea as a window with a handle, so code that sends MDI messages to the client
// reaches the frame's methods. It keeps no state but the frame, which owns it.
class MdiClientWnd : public CWnd {
 public:
  explicit MdiClientWnd(CMDIFrameWnd* frame) : frame_(frame) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_MDITILE:
        frame_->MDITile(wParam);
        return TRUE;
      case WM_MDICASCADE:
        frame_->MDICascade();
        return TRUE;
      case WM_MDIICONARRANGE:
        frame_->MDIIconArrange();
        return 0;
      case WM_MDINEXT:
        frame_->MDINext();
        return 0;
      case WM_MDIGETACTIVE: {
        CMDIChildWnd* child = frame_->MDIGetActive();
        return reinterpret_cast<LRESULT>(child ? child->m_hWnd : nullptr);
      }
      case WM_MDIDESTROY:
        // Goes straight to DestroyWindow and so past the child's OnClose, which is where
        // SaveModified is asked.
        if (CMDIChildWnd* child = ChildOf(reinterpret_cast<HWND>(wParam))) child->DestroyWindow();
        return 0;
      case WM_MDIACTIVATE:
        frame_->MDIActivate(ChildOf(reinterpret_cast<HWND>(wParam)));
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }

 private:
  CMDIFrameWnd* frame_;
};

}  // namespace

void CFrameWnd::SetIconResource(UINT iconId) {
  iconId_ = iconId;
  if (QWidget* w = GetWidget()) w->setWindowIcon(FrameIcon(iconId));
}

QWidget* CMDIFrameWnd::CreateClient() {
  area_ = new QMdiArea;
  qApp->installEventFilter(new NextChildKeys(area_));
  client_ = std::make_unique<MdiClientWnd>(this);
  client_->Attach(area_);
  // The area is the context object of the connection, so no activation arrives once it is gone.
  // The signal carries null when no child is active.
  QObject::connect(area_, &QMdiArea::subWindowActivated, area_, [this](QMdiSubWindow* sub) {
    OnChildActivated(dynamic_cast<CMDIChildWnd*>(CWnd::FromOwnWidget(sub)));
  });
  // The frame's widget deletes the area, possibly before this object goes.
  QObject::connect(area_, &QObject::destroyed, area_, [this] { area_ = nullptr; });
  return area_;
}

HWND CMDIFrameWnd::GetMDIClient() const { return client_ ? client_->m_hWnd : nullptr; }

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
  // Null without an area, which is the state before CreateClient and during the destructor.
  if (area_ == nullptr) return nullptr;
  // The current window stays when the application itself is not active.
  return dynamic_cast<CMDIChildWnd*>(CWnd::FromOwnWidget(area_->currentSubWindow()));
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child) {
  if (area_ == nullptr || child == nullptr) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(child->GetWidget())) area_->setActiveSubWindow(sub);
}

void CMDIFrameWnd::MDITile(WPARAM how) {
  if (area_ == nullptr) return;
  std::vector<QMdiSubWindow*> shown;
  for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
    // Minimised and hidden children keep their places and take no share of the area.
    if (sub->isVisible() && !sub->isMinimized()) shown.push_back(sub);
  }
  if (shown.empty()) return;
  const QRect area = area_->viewport()->rect();
  const int n = static_cast<int>(shown.size());
  for (int i = 0; i < n; ++i) {
    // A maximised child is set back to normal first, so that the geometry given next is the one it
    // shows.
    shown[i]->showNormal();
    if (how & MDITILE_HORIZONTAL) {
      // Both edges come from the same formula, so rounding leaves no gap: a height of 100 for
      // three windows gives edges 0, 33, 66 and 100, the last being one taller.
      const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
      shown[i]->setGeometry(0, top, area.width(), bottom - top);
    } else {
      const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
      shown[i]->setGeometry(left, 0, right - left, area.height());
    }
  }
}
void CMDIFrameWnd::MDICascade() {
  if (area_ == nullptr) return;
  // Qt's own cascade keeps each window at its size hint, a few pixels for a
  // model window: each window here takes most of the client area, the next
  // one a title bar lower and to the right.
  std::vector<QMdiSubWindow*> shown;
  for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
    if (sub->isVisible() && !sub->isMinimized()) shown.push_back(sub);
  }
  if (shown.empty()) return;
  // The active window last, in front, its title bar below the others'.
  QMdiSubWindow* active = area_->activeSubWindow();
  // Moves the active window to the end and keeps the order of the others: A, B, C with B active
  // becomes A, C, B.
  if (const auto it = std::find(shown.begin(), shown.end(), active); it != shown.end())
    std::rotate(it, it + 1, shown.end());
  const QRect area = area_->viewport()->rect();
  QStyleOptionTitleBar bar;
  bar.initFrom(shown.front());
  const int step = std::max(
      shown.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, shown.front()), 16);
  // The windows keep two thirds of the area at the least; more of them than
  // fit so start again at the top left.
  const int n = static_cast<int>(shown.size());
  // Worked through for an area of 900 x 600, a step of 24 and 12 windows: room is 200, perRun is
  // 200 / 24 + 1 = 9, and each window gets 900 - 8 x 24 = 708 by 408. The tenth starts again at 0,
  // 0.
  const int room = std::min(area.width(), area.height()) / 3;
  const int perRun = std::max(1, std::min(n, room / step + 1));
  const int width = std::max(area.width() - (perRun - 1) * step, 1);
  const int height = std::max(area.height() - (perRun - 1) * step, 1);
  for (int i = 0; i < n; ++i) {
    const int at = (i % perRun) * step;
    shown[i]->showNormal();
    shown[i]->setGeometry(at, at, width, height);
    // Raised in turn, so each window lies over the one before and leaves that one's title bar in
    // sight.
    shown[i]->raise();
  }
  // Activated again at the end, since showing and raising the others may have moved the
  // activation.
  if (active != nullptr && !active->isMinimized()) area_->setActiveSubWindow(active);
}
void CMDIFrameWnd::MDINext() {
  if (area_ != nullptr) area_->activateNextSubWindow();
}

void CMDIFrameWnd::MDIIconArrange() {
  if (area_ == nullptr) return;
  // Minimised children in a row along the bottom of the client area.
  int x = 0;
  for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized()) continue;
    // Each one starts where the one before ended, with its lower edge on the lower edge of the
    // viewport.
    sub->move(x, area_->viewport()->height() - sub->height());
    x += sub->width();
  }
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::ChildrenInZOrder() const {
  std::vector<CMDIChildWnd*> out;
  if (area_ == nullptr) return out;
  // Qt lists the stacking order from the bottom up; walking it backwards puts the topmost child
  // first.
  const auto list = area_->subWindowList(QMdiArea::StackingOrder);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromOwnWidget(*it))) out.push_back(child);
  }
  return out;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  // Without a child the MDI frame is itself the active frame, so the answer is never null.
  return child != nullptr ? static_cast<CFrameWnd*>(child) : this;
}

CView* CMDIFrameWnd::GetActiveView() const {
  CMDIChildWnd* child = MDIGetActive();
  return child != nullptr ? child->GetActiveView() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
  // The active child routes to its view and document, then itself.
  if (CMDIChildWnd* child = MDIGetActive(); child != nullptr && child->OnCmdMsg(id, code, ui)) {
    return TRUE;
  }
  // Calls the CWnd version and not that of CFrameWnd, which would start with the active view and
  // ask it a second time after the child has already done so.
  if (CWnd::OnCmdMsg(id, code, ui)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code, ui);
}

void CMDIFrameWnd::AddChild(std::unique_ptr<CMDIChildWnd> child) {
  // Takes ownership: the child lives until ReleaseChild's timer or the frame's destructor removes
  // it from the list.
  if (child) children_.push_back(std::move(child));
}

void CMDIFrameWnd::ReleaseChild(CMDIChildWnd* child) {
  QObject* context = GetWidget();
  if (context == nullptr) return;
  // Called from the child's own PostNcDestroy, so deleting it here would pull the object from
  // under running code; the timer does it from the event loop. If the frame's widget goes first
  // the timer is dropped, and the destructor clears the list.
  QTimer::singleShot(0, context, [this, child] {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
  });
  // Done at once and not in the timer, so an activation arriving in between sends no notice to a
  // child that is going.
  if (lastActive_ == child) lastActive_ = nullptr;
}

void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* child) {
  // The frame going inactive (another window active, a modal window run
  // over it, the frame minimised with it) leaves its current child and that
  // child's menu bar as they are: the area may not hand the child back when
  // the frame is active again. Only another child, or none, changes them.
  if (child == nullptr && area_ != nullptr && area_->currentSubWindow() != nullptr &&
      CWnd::FromOwnWidget(area_->currentSubWindow()) == lastActive_)
    return;
  // Each document kind has its own menu bar; without a child the frame's own.
  if (child == nullptr || !SetMenuResource(child->GetResourceId())) {
    SetMenuResource(resourceId_);
  }
  // Comes before the test for the same child, so a repeated activation still refreshes the menu
  // bar and the title.
  UpdateFrameTitle(child != nullptr ? child->GetActiveDocument() : nullptr);
  CMDIChildWnd* previous = lastActive_;
  if (previous == child) return;
  // Changed before the two notices, so an activation that starts inside one of them compares with
  // the new child. The old child hears first, then the new one.
  lastActive_ = child;
  if (previous != nullptr) previous->OnMDIActivate(FALSE, child, previous);
  if (child != nullptr) child->OnMDIActivate(TRUE, child, previous);
}

// --- CMDIChildWnd ----------------------------------------------------------------

BOOL CMDIChildWnd::CreateChild(CMDIFrameWnd* frame, std::unique_ptr<CView> view,
                               CDocument* document, UINT menuId) {
  // A child is created once, and the frame must already have its area. The view is owned by this
  // call from the start, so a refusal deletes it.
  if (frame == nullptr || frame->MdiArea() == nullptr || !view || GetWidget() != nullptr) {
    return FALSE;
  }
  mdiFrame_ = frame;
  resourceId_ = menuId;
  auto* sub = new QMdiSubWindow;
  // Qt must not delete the widget on a close by itself; its end is left to DestroyWindow.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  if (!Attach(sub)) return FALSE;
  view_ = std::move(view);
  // The view knows its frame and then its document before it gets a window, so code that runs
  // while it is attached can ask for both.
  view_->frame_ = this;
  if (document != nullptr) document->AddView(view_.get());
  auto* viewWidget = new QWidget;
  viewWidget->setFocusPolicy(Qt::StrongFocus);
  viewWidget->setAutoFillBackground(false);
  if (!view_->Attach(viewWidget)) return FALSE;
  sub->setWidget(viewWidget);
  sub->setWindowIcon(FrameIcon(menuId));
  activeView_ = view_.get();
  QMdiArea* area = frame->MdiArea();
  // Read before the new window is added, as adding it may change which one is active.
  QMdiSubWindow* previous = area->activeSubWindow();
  area->addSubWindow(sub);
  // Sized before it is placed, because the test for fitting into the area uses this size.
  sub->resize(360, 240);
  // A new window opens a title bar below and right of the active one, at
  // the top left where that would leave the client area: with the area
  // covered (after a cascade) the toolkit's placer put it at the area's
  // bottom edge, out of view. A maximised or minimised active window
  // leaves the placing to the toolkit.
  const QRect room = area->viewport()->rect();
  if (!room.isEmpty() &&
      (previous == nullptr ||
       (previous->isVisible() && !previous->isMaximized() && !previous->isMinimized()))) {
    QStyleOptionTitleBar bar;
    bar.initFrom(sub);
    const int step = std::max(sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub), 16);
    // With a step of 24 and the active window at 100, 50 the new one goes to 124, 74. In an area
    // of 800 x 300 its lower edge would be at 74 + 240 = 314, so it goes to 0, 0 instead.
    QPoint at = previous != nullptr ? previous->pos() + QPoint(step, step) : QPoint(0, 0);
    if (at.x() + sub->width() > room.width() || at.y() + sub->height() > room.height())
      at = QPoint(0, 0);
    sub->move(at);
  }
  return TRUE;
}

CMDIChildWnd::~CMDIChildWnd() {
  // A child going without its window's destruction (its frame's teardown)
  // is told of nothing more.
  if (mdiFrame_ != nullptr && mdiFrame_->lastActive_ == this) mdiFrame_->lastActive_ = nullptr;
}

void CMDIChildWnd::MDIActivate() {
  if (mdiFrame_ != nullptr) mdiFrame_->MDIActivate(this);
}

void CMDIChildWnd::OnClose() {
  CDocument* document = view_ ? view_->GetDocument() : nullptr;
  // The last view closes the whole document, which is asked about saving first; a refusal leaves
  // the window open. With other views on it, just this frame goes and nothing is asked.
  if (document != nullptr && document->Views().size() == 1) {
    if (!document->SaveModified()) return;
    document->OnCloseDocument();
    // OnCloseDocument has already destroyed this frame along with the document, so DestroyWindow
    // must not follow.
    return;
  }
  DestroyWindow();
}

void CMDIChildWnd::PostNcDestroy() {
  if (view_) {
    CDocument* document = view_->GetDocument();
    if (document != nullptr) {
      // Taken off the list before the test below, so an empty list means that this view was the
      // last. When the document is closing itself, it is left to finish that.
      document->RemoveView(view_.get());
      // The last view of a document takes it along.
      if (document->Views().empty() && !document->IsClosing()) document->OnCloseDocument();
    }
  }
  activeView_ = nullptr;
  // Comes last, as it sets up the deletion of this object.
  if (mdiFrame_ != nullptr) mdiFrame_->ReleaseChild(this);
}

// --- CSplashWindow ---------------------------------------------------------------

BOOL CSplashWindow::Create(UINT bitmapId, UINT timeoutMs, CWnd* parent) {
  const QImage image = LoadResourceImage(bitmapId);
  // A missing bitmap means no splash at all, and an object that already shows one refuses a
  // second.
  if (image.isNull() || GetWidget() != nullptr) return FALSE;
  auto* label = new QLabel(parent ? parent->GetWidget() : nullptr,
                           Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  label->setPixmap(QPixmap::fromImage(image));
  label->resize(image.size());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // Centred on the whole primary screen: on one 1920 wide that starts at 0, a picture 400 wide
    // goes to 760.
    label->move(area.x() + (area.width() - image.width()) / 2,
                area.y() + (area.height() - image.height()) / 2);
  }
  if (!Attach(label)) return FALSE;
  timerFired_ = FALSE;
  label->show();
  // The timer is what ends the splash when no key or click does; WindowProc receives it.
  SetTimer(1, timeoutMs);
  return TRUE;
}

// The splash may go while its own click is being delivered.
void CSplashWindow::Hide() { DestroyWindowLater(); }

BOOL CSplashWindow::FilterMessage(const MSG* msg) {
  // Once the window is gone the handle is null and each message passes through untouched.
  if (msg == nullptr || m_hWnd == nullptr) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      // A key or mouse press closes the splash and is answered with TRUE as used up, so the caller
      // can keep it from the window behind.
      Hide();
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CSplashWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    // Set just here, which tells a splash that ran its full time from one closed by a key or
    // click.
    timerFired_ = TRUE;
    Hide();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
