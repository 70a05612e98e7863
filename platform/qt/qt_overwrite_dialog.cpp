/*
 * Asks whether to overwrite a file, in a dialog that takes its size from its text. On opening, the
 * dialog measures the template's controls, the text's lines and the system metrics, has
 * LayOutOverwriteDialog compute the rectangles, and moves the controls and itself to them. The
 * buttons end the dialog with their answer, and Ask passes that on to the caller or turns an
 * unexpected result into IDCANCEL.
 */
#include "platform/qt/qt_overwrite_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include "platform/core/codepage.h"
#include "platform/core/services.h"

namespace {

using pm::platform::IDC_OVERWRITE_ICON;
using pm::platform::IDC_OVERWRITE_TEXT;
using pm::platform::IDC_OVERWRITE_YESTOALL;

// The order must match the layout's buttons array: OnInitDialog pairs the two by index.
constexpr int kButtons[4] = {IDYES, IDC_OVERWRITE_YESTOALL, IDNO, IDCANCEL};

// The rectangle is relative to the parent widget, with right and bottom exclusive: a child at left
// 10 and 80 wide gives right 90, where QRect::right() would answer 89.
RECT ChildRect(CWnd* child) {
  QWidget* w = child->GetWidget();
  const QRect g = w->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void Place(CWnd* child, const RECT& r) {
  if (child) child->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

COverwriteDialog::COverwriteDialog(HINSTANCE module, std::string text) : text_(std::move(text)) {
  templateId_ = pm::platform::IDD_CONFIRM_OVERWRITE;
  module_ = module;
}

BOOL COverwriteDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* icon = GetDlgItem(IDC_OVERWRITE_ICON);
  CWnd* text = GetDlgItem(IDC_OVERWRITE_TEXT);
  CWnd* yes = GetDlgItem(IDYES);
  // Without one of these controls there is nothing to measure from, so the template's own layout
  // stays.
  if (!icon || !text || !yes) return TRUE;
  // The question icon at the system's icon size.
  const int iconSize = GetSystemMetrics(SM_CXICON);
  if (auto* label = qobject_cast<QLabel*>(icon->GetWidget())) {
    label->setPixmap(
        label->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(iconSize, iconSize));
  }
  RECT iconRect = ChildRect(icon);
  iconRect.right = iconRect.left + iconSize;
  iconRect.bottom = iconRect.top + GetSystemMetrics(SM_CYICON);
  measures_.icon = iconRect;
  measures_.textY = ChildRect(text).top;
  const QFontMetrics metrics(text->GetWidget()->font());
  // Each line is measured by itself in the control's font, after conversion from code page 1252,
  // so that accented letters count with their real width.
  for (const std::string& line : pm::platform::OverwriteTextLines(text_)) {
    const QString q = QString::fromStdString(pm::cp1252::ToUtf8(line));
    measures_.lines.push_back({metrics.horizontalAdvance(q), metrics.height()});
  }
  const RECT yesRect = ChildRect(yes);
  measures_.button = {yesRect.right - yesRect.left, yesRect.bottom - yesRect.top};
  measures_.captionHeight = GetSystemMetrics(SM_CYCAPTION);
  measures_.screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  layout_ = pm::platform::LayOutOverwriteDialog(measures_);

  Place(icon, layout_.icon);
  Place(text, layout_.text);
  SetDlgItemText(IDC_OVERWRITE_TEXT, text_.c_str());
  for (int i = 0; i < 4; ++i) Place(GetDlgItem(kButtons[i]), layout_.buttons[i]);
  // The window rectangle holds frame and caption; the widget takes the client part.
  const int clientW = layout_.window.right - layout_.window.left - 2 * measures_.frameX;
  // For example, a window 150 high with a frameY of 4 and a caption of 20 leaves 150 - 8 - 20 =
  // 122 for the widget.
  const int clientH =
      layout_.window.bottom - layout_.window.top - 2 * measures_.frameY - measures_.captionHeight;
  QWidget* self = GetWidget();
  self->setFixedSize(clientW, clientH);
  self->move(layout_.window.left, layout_.window.top);
  return TRUE;
}

BOOL COverwriteDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == 0) {
    if (id == IDYES || id == IDNO) {
      EndDialog(static_cast<int>(id));
      return TRUE;
    }
    // This button's control id is not the dialog's answer, so it is translated; the Yes and No ids
    // serve as both.
    if (id == IDC_OVERWRITE_YESTOALL) {
      EndDialog(pm::platform::IDYESTOALL);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

namespace pm::platform::ui {

int QtOverwriteConfirm::Ask(const OverwriteConfirmCall& call) {
  COverwriteDialog dialog(call.module, call.text);
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDYES || answer == IDNO || answer == IDYESTOALL) return static_cast<int>(answer);
  return IDCANCEL;
}

}  // namespace pm::platform::ui
