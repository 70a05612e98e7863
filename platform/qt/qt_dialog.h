#pragma once
// Dialogs from dialog templates on QDialog: the controls of the template are
// made as the wrappers of qt_controls.h, placed from their dialog-unit
// rectangles (dialog units of the template's font) and addressed by id
// (1 OK, 2 Cancel, 9 Help). A caption or control text "#n" is string n; a
// picture control's "#n" is bitmap n. Modal (DoModal runs under the dialog
// driver of qt_commondlg.h, so tests never block) or modeless (Create).
//
// Data exchange and validation run in DoDataExchange through the DDX_ and
// DDV_ functions; a value that fails shows the layer's message through the
// message-box service, puts the focus on the control and UpdateData answers
// FALSE.
//
// Controls' notifications reach the message map by (id, code):
//   OnControlEntry(IDC_NAME, EN_CHANGE, &CMyDialog::OnNameChange)
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

class QDialog;
class CDialog;

inline constexpr int IDHELP = 9;

namespace pm::platform::ui {
// The layer's texts of failed exchanges.
inline constexpr const char* kEnterInteger = "Please enter an integer.";
inline constexpr const char* kEnterPositiveInteger = "Please enter a positive integer.";
inline constexpr const char* kEnterNumber = "Please enter a number.";
// "%1" and "%2" are the limits.
inline constexpr const char* kEnterIntegerBetween = "Please enter an integer between %1 and %2.";
inline constexpr const char* kEnterNumberBetween = "Please enter a number between %1 and %2.";
inline constexpr const char* kEnterNoMoreThan = "Please enter no more than %1 characters.";

// Dialog base units of a font: average character width and height in pixels.
struct DialogUnits {
  int baseX = 6;
  int baseY = 13;
};
PLATFORM_UI_API DialogUnits DialogBaseUnits(const pm::platform::DialogTemplate& dialog);
// A dialog-unit rectangle in pixels.
PLATFORM_UI_API RECT DialogUnitsToPixels(const DialogUnits& units, int x, int y, int cx, int cy);
// For long work run from a modal dialog's idle notice: handles the window
// events waiting now (a click on Cancel) and the posted messages and due
// timers, without waiting. False when a quit message was taken.
PLATFORM_UI_API bool PumpWaitingMessages(int* exitCode = nullptr);
}  // namespace pm::platform::ui

// The state of one exchange: direction and the control last prepared, which
// receives the focus when a value fails.
class PLATFORM_UI_API CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
  // The control of the following DDV_ calls; answers it (null when missing).
  CWnd* PrepareCtrl(int id);
  CWnd* PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  // Ends the exchange as failed (the focus goes to the prepared control).
  [[noreturn]] void Fail();
  int m_idLastControl = 0;
};

class PLATFORM_UI_API CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally: IDOK, IDCANCEL or what EndDialog gave; -1 when
  // the template is missing.
  virtual INT_PTR DoModal();
  // Makes the dialog modeless and shows it (when the template is visible).
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Ends the modal run with `result`; a modeless dialog is hidden.
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  UINT GetTemplateId() const { return templateId_; }
  // The client size in pixels the dialog's template gives it ({0, 0} when
  // the template cannot be loaded); the window need not exist.
  SIZE TemplateClientSize() const;
  const std::optional<pm::platform::DialogTemplate>& Template() const { return template_; }
  // The controls in template order (radio groups follow this order).
  const std::vector<CControlWnd*>& Controls() const { return order_; }
  // Puts `now` in the place of `old` in that order; the dialog lets go of
  // `old` (SubclassDlgItem). FALSE when `old` is not one of its controls.
  bool ReplaceControl(CControlWnd* old, CControlWnd* now);
  // The dialog's QDialog, for drivers (null for a page of a sheet).
  QDialog* Dialog() const;
  // The dialog-unit rectangle in pixels of this dialog's font.
  RECT MapDialogRect(int x, int y, int cx, int cy) const;

  void SetDlgItemText(int id, LPCSTR text);
  std::string GetDlgItemText(int id) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Checks `id` and clears the other buttons from `first` to `last`.
  void CheckRadioButton(int first, int last, int id);
  // Gives the focus to a control (the dialog's way).
  void GotoDlgCtrl(CWnd* control);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int m_nModalResult = -1;
  // While DoModal runs.
  BOOL IsModal() const { return modal_ ? TRUE : FALSE; }
  // The Help button (IDHELP) and F1: the application's WinHelp for the
  // dialog's help context (HID_BASE_RESOURCE + the help id, which is the
  // template number unless set).
  void OnHelp();
  UINT m_nIDHelp = 0;
  // The dialog's style: the template's, as ModifyStyle changed it. A
  // thick frame (WS_THICKFRAME) makes the dialog resizable, with a size grip.
  DWORD GetStyle() const { return style_; }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  virtual void DoDataExchange(CDataExchange* dx);
  void OnClose() override;
  // Builds the widget and controls from the template into `parent` (a page
  // of a sheet) or as a window of its own; FALSE when the template is missing.
  BOOL CreateFromTemplate(QWidget* parentWidget, bool asChild);

  UINT templateId_ = 0;
  // A template by name instead of number (empty: by number), and the
  // module it comes from (null: the resource handle).
  std::string templateName_;
  HINSTANCE module_ = nullptr;
  CWnd* parent_ = nullptr;

 private:
  std::optional<pm::platform::DialogTemplate> template_;
  std::vector<std::unique_ptr<CControlWnd>> owned_;
  std::vector<CControlWnd*> order_;
  void ApplyResizable();
  bool modal_ = false;
  bool ended_ = false;
  DWORD style_ = 0;
};

// --- Exchange ---
// Binds a wrapper object to the template's control `id` at the first
// exchange (SubclassDlgItem); the exchange fails when there is no such control.
PLATFORM_UI_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
PLATFORM_UI_API void DDX_Text(CDataExchange* dx, int id, std::string& value);
PLATFORM_UI_API void DDX_Text(CDataExchange* dx, int id, int& value);
PLATFORM_UI_API void DDX_Text(CDataExchange* dx, int id, UINT& value);
PLATFORM_UI_API void DDX_Text(CDataExchange* dx, int id, long& value);
PLATFORM_UI_API void DDX_Text(CDataExchange* dx, int id, double& value);
PLATFORM_UI_API void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked button in the group that starts at `id` (the
// following radio buttons up to the next WS_GROUP), -1 for none.
PLATFORM_UI_API void DDX_Radio(CDataExchange* dx, int id, int& value);
PLATFORM_UI_API void DDX_CBIndex(CDataExchange* dx, int id, int& value);
PLATFORM_UI_API void DDX_CBString(CDataExchange* dx, int id, std::string& value);
PLATFORM_UI_API void DDX_LBIndex(CDataExchange* dx, int id, int& value);
// Saving: the selected line's text ("" without one). Loading: selects the
// first line that starts with the value (none when no line does).
PLATFORM_UI_API void DDX_LBString(CDataExchange* dx, int id, std::string& value);

// --- Validation (only while saving) ---
PLATFORM_UI_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
PLATFORM_UI_API void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum);
PLATFORM_UI_API void DDV_MinMaxLong(CDataExchange* dx, long value, long minimum, long maximum);
PLATFORM_UI_API void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum,
                                      double maximum);
// Loading sets the edit's limit; saving refuses a longer text.
PLATFORM_UI_API void DDV_MaxChars(CDataExchange* dx, const std::string& value, int count);

// --- Dialogs run by a dialog procedure ---
// The procedure sees each message of the dialog first: WM_INITDIALOG
// (wParam the control that gets the focus, lParam the creation parameter;
// TRUE: the layer gives that control the focus), WM_COMMAND with (id,
// notification code) from the controls and IDOK / IDCANCEL from Enter,
// Escape and the close box, and the others; nonzero: handled. Commands it
// leaves go nowhere, as on the platform: only EndDialog ends such a dialog.
// The template is a number (MAKEINTRESOURCE) or a name; the dialogs are
// CDialogs, so the dialog driver of qt_commondlg.h drives them too.
#ifndef CALLBACK
#define CALLBACK
#endif
using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
inline constexpr UINT WM_INITDIALOG = 0x0110;

// Modal: what EndDialog gave (IDCANCEL when the driver leaves it open); -1
// for a missing template or a null procedure.
PLATFORM_UI_API INT_PTR DialogBoxParam(HINSTANCE module, LPCSTR templateName, HWND parent,
                                       DLGPROC proc, LPARAM param);
PLATFORM_UI_API INT_PTR DialogBox(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc);
// Modeless: the dialog's window (shown when the template is visible), null
// when it can't be made. It lives until DestroyWindow.
PLATFORM_UI_API HWND CreateDialogParam(HINSTANCE module, LPCSTR templateName, HWND parent,
                                       DLGPROC proc, LPARAM param);
PLATFORM_UI_API HWND CreateDialog(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc);
// Ends a modal dialog with `result` (a modeless one is hidden); FALSE for
// a window that is not a dialog.
PLATFORM_UI_API BOOL EndDialog(HWND dialog, INT_PTR result);

// --- Controls of a window by id ---
PLATFORM_UI_API BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
// Copies at most size - 1 bytes and a zero; answers the bytes copied.
PLATFORM_UI_API UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
PLATFORM_UI_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// 0 and *translated FALSE for a text that is not a number in range.
PLATFORM_UI_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
PLATFORM_UI_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_UI_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_UI_API BOOL CheckRadioButton(HWND dialog, int first, int last, int id);
// SendMessage to the control; 0 when there is none.
PLATFORM_UI_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam,
                                           LPARAM lParam);

namespace pm::platform::ui {
// Tests: destroys the modeless dialogs of dialog procedures still open.
PLATFORM_UI_API void ResetProcDialogs();
}  // namespace pm::platform::ui
