/*
 * Carries out the report logic's control calls on a real dialog by sending Windows-style messages
 * to the control with the given id. No state is cached here, so each answer comes from the control
 * itself. Commands go back to the dialog as WM_COMMAND, the same way the user's own actions
 * arrive.
 */
#include "modelstudio/reports/dialog_controls.h"

#include <vector>

#include "platform/core/messages.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_window.h"

namespace pm::reports {

// A three-state box in its indeterminate state reads as not checked.
bool DialogControls::IsChecked(int id) { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
void DialogControls::SetCheck(int id, bool on) {
  CheckDlgButton(dialog_, id, on ? BST_CHECKED : BST_UNCHECKED);
}
void DialogControls::Enable(int id, bool on) {
  // A template may lack the control; the call then does nothing.
  if (HWND w = GetDlgItem(dialog_, id)) EnableWindow(w, on ? TRUE : FALSE);
}
bool DialogControls::IsEnabled(int id) {
  HWND w = GetDlgItem(dialog_, id);
  // A missing control counts as disabled.
  return w && IsWindowEnabled(w);
}
void DialogControls::Show(int id, bool on) {
  if (HWND w = GetDlgItem(dialog_, id)) ShowWindow(w, on ? SW_SHOW : SW_HIDE);
}
void DialogControls::SetText(int id, const std::string& text) {
  SetDlgItemText(dialog_, id, text.c_str());
}
std::string DialogControls::GetText(int id) {
  // Holds 4095 characters and the terminator; longer text is cut. The buffer starts zeroed, so it
  // is a valid empty string before anything is copied in.
  std::vector<char> buffer(4096);
  GetDlgItemText(dialog_, id, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}
void DialogControls::Focus(int id) {
  if (HWND w = GetDlgItem(dialog_, id)) SetFocus(w);
}
// SendMessage returns only after the dialog has handled the command, so the caller sees its
// effects at once. The id goes in the low word, the code in the high word and the control's handle
// in lParam, as in a real notification.
void DialogControls::SendCommand(int id, int code) {
  ::SendMessage(dialog_, WM_COMMAND, MAKEWPARAM(id, code),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
}
void DialogControls::End(int result) { EndDialog(dialog_, result); }
void DialogControls::ComboReset(int id) { SendDlgItemMessage(dialog_, id, CB_RESETCONTENT, 0, 0); }
int DialogControls::ComboAdd(int id, const std::string& text, LONG data) {
  // The control returns the index where it put the row, which in a sorted combo need not be the
  // last, or a negative value on failure.
  const auto i = static_cast<int>(
      SendDlgItemMessage(dialog_, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  // Item data can be attached only once the row exists, and a failed add has no row to attach it
  // to.
  if (i >= 0) SendDlgItemMessage(dialog_, id, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
  return i;
}
int DialogControls::ComboCount(int id) {
  return static_cast<int>(SendDlgItemMessage(dialog_, id, CB_GETCOUNT, 0, 0));
}
std::string DialogControls::ComboText(int id, int index) {
  const auto n = SendDlgItemMessage(dialog_, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // Covers both an empty row and the negative error for a bad index, which would otherwise become
  // a huge size below.
  if (n <= 0) return {};
  // The length leaves out the terminator: a row of 5 characters needs 6 bytes.
  std::vector<char> buffer(static_cast<size_t>(n) + 1);
  SendDlgItemMessage(dialog_, id, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(buffer.data()));
  return buffer.data();
}
LONG DialogControls::ComboData(int id, int index) {
  return static_cast<LONG>(
      SendDlgItemMessage(dialog_, id, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
void DialogControls::ComboDelete(int id, int index) {
  SendDlgItemMessage(dialog_, id, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}
int DialogControls::ListCount(int id) {
  const auto n = SendDlgItemMessage(dialog_, id, LB_GETCOUNT, 0, 0);
  // An error comes back negative; as 0 it makes a loop over the rows run no rounds.
  return n < 0 ? 0 : static_cast<int>(n);
}
LONG DialogControls::ListData(int id, int index) {
  return static_cast<LONG>(
      SendDlgItemMessage(dialog_, id, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
void DialogControls::ListSetData(int id, int index, LONG data) {
  SendDlgItemMessage(dialog_, id, LB_SETITEMDATA, static_cast<WPARAM>(index), data);
}
bool DialogControls::ListSelected(int id, int index) {
  // The error value is -1, which would count as true in a plain test, so only a positive answer
  // means selected.
  return SendDlgItemMessage(dialog_, id, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}
void DialogControls::ListSelect(int id, int index, bool on) {
  // Unlike the other list messages, this one takes the flag in wParam and the index in lParam. It
  // applies to multiple-selection lists, where index -1 means every row.
  SendDlgItemMessage(dialog_, id, LB_SETSEL, on ? TRUE : FALSE, index);
}
int DialogControls::ListTop(int id) {
  return static_cast<int>(SendDlgItemMessage(dialog_, id, LB_GETTOPINDEX, 0, 0));
}

void DialogControls::ListReset(int id) { SendDlgItemMessage(dialog_, id, LB_RESETCONTENT, 0, 0); }
int DialogControls::ListAdd(int id, const std::string& text, LONG data) {
  const auto i = static_cast<int>(
      SendDlgItemMessage(dialog_, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  // As in the combo, a failed add returns its negative code and sets no data.
  if (i >= 0) SendDlgItemMessage(dialog_, id, LB_SETITEMDATA, static_cast<WPARAM>(i), data);
  return i;
}
void DialogControls::ListDelete(int id, int index) {
  SendDlgItemMessage(dialog_, id, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}
int DialogControls::ComboSelection(int id) {
  // Gives -1 when no row is selected, for instance when the user typed a text of their own.
  return static_cast<int>(SendDlgItemMessage(dialog_, id, CB_GETCURSEL, 0, 0));
}

}  // namespace pm::reports
