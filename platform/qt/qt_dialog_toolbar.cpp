/*
 * Builds a toolbar from a picture strip and turns each triggered button into a WM_COMMAND sent to
 * the dialog. Create must succeed first: it fills the list of id and action pairs that the later
 * calls search by id. Until then lookups find nothing, so those calls fail, answer empty or do
 * nothing.
 */
#include "platform/qt/qt_dialog_toolbar.h"

#include <QAction>
#include <QPixmap>
#include <QToolBar>
#include <QWidget>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_internal.h"

CDialogToolBar::CDialogToolBar() = default;
CDialogToolBar::~CDialogToolBar() = default;  // the dialog's widget deletes the bar

BOOL CDialogToolBar::Create(CWnd* dialog, const RECT& pixels, const QImage& strip, int imageWidth,
                            const std::vector<Button>& buttons) {
  QWidget* parent = dialog ? dialog->GetWidget() : nullptr;
  // All checks come before any member is set, so a refused call changes nothing; a second Create
  // after a successful one is refused.
  if (!parent || strip.isNull() || imageWidth <= 0 || bar_) return FALSE;
  dialog_ = dialog;
  bar_ = new QToolBar(parent);
  bar_->setIconSize(QSize(imageWidth, strip.height()));
  bar_->setGeometry(pixels.left, pixels.top, pixels.right - pixels.left,
                    pixels.bottom - pixels.top);
  int k = 0;
  for (const Button& b : buttons) {
    QImage picture;
    // With a strip 64 wide and pictures of 16, k = 3 still fits (64), but k = 4 needs 80: that
    // button is made without a picture.
    if ((k + 1) * imageWidth <= strip.width())
      picture = strip.copy(k * imageWidth, 0, imageWidth, strip.height());
    ++k;
    QAction* action = bar_->addAction(QIcon(QPixmap::fromImage(picture)), QString());
    action->setToolTip(pm::platform::ui::ToQString(b.tooltip));
    const UINT id = b.id;
    CWnd* target = dialog_;
    // Copies the id, because `b` refers to the caller's list, which may be gone when the click
    // comes.
    QObject::connect(action, &QAction::triggered, bar_, [target, id] {
      target->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    });
    actions_.emplace_back(id, action);
  }
  bar_->show();
  return TRUE;
}

QAction* CDialogToolBar::ActionOf(UINT id) const {
  // With duplicate ids the first button added wins.
  for (const auto& [button, action] : actions_)
    if (button == id) return action;
  return nullptr;
}

BOOL CDialogToolBar::EnableButton(UINT id, BOOL enable) {
  QAction* a = ActionOf(id);
  if (!a) return FALSE;
  a->setEnabled(enable != FALSE);
  return TRUE;
}

BOOL CDialogToolBar::IsButtonEnabled(UINT id) const {
  const QAction* a = ActionOf(id);
  return a && a->isEnabled() ? TRUE : FALSE;
}

std::string CDialogToolBar::GetToolTip(UINT id) const {
  const QAction* a = ActionOf(id);
  return a ? pm::platform::ui::FromQString(a->toolTip()) : std::string();
}

int CDialogToolBar::GetButtonCount() const { return static_cast<int>(actions_.size()); }

void CDialogToolBar::Click(UINT id) {
  if (QAction* a = ActionOf(id); a && a->isEnabled()) a->trigger();
}
