#pragma once
// The text field editor: long texts of a model (definitions, notes, sources)
// edited in a resizable dialog with a tool bar (save, print, find, replace,
// cut, copy, paste, spell check), and the error report, which shows a report
// read-only with a close button and a fixed-pitch font.
//
// The edit area is the window layer's multi-line edit (CR LF line breaks,
// selections counting them as two characters) with the editor's additions.
#include <memory>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/ui/dialogs.h"
#include "procdata_ui_export.h"

class QDialog;

// Edit messages of the multi-line edit.
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr WORD EN_ERRSPACE = 0x0500;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// Options and notifications of the find and replace dialog.
inline constexpr DWORD FR_DOWN = 0x00000001;
inline constexpr DWORD FR_WHOLEWORD = 0x00000002;
inline constexpr DWORD FR_MATCHCASE = 0x00000004;
inline constexpr DWORD FR_FINDNEXT = 0x00000008;
inline constexpr DWORD FR_REPLACE = 0x00000010;
inline constexpr DWORD FR_REPLACEALL = 0x00000020;
inline constexpr DWORD FR_DIALOGTERM = 0x00000040;
inline constexpr DWORD FR_HIDEUPDOWN = 0x00004000;

// What one notification of the find or replace dialog carries (lParam).
struct FINDREPLACE {
  DWORD Flags = 0;
  std::string findWhat;
  std::string replaceWith;
};

// The registered "commdlg_FindReplace" message.
PROCDATA_UI_API UINT FindReplaceMessage();

// The window layer's multi-line edit with what the editor also asks of it:
// the modified flag, the clipboard commands and the fixed-pitch font, also
// through the platform's messages.
class PROCDATA_UI_API CXVMultiEdit : public CEdit {
 public:
  // Setting the text clears the modified flag.
  void SetText(const std::string& text) override;
  BOOL GetModify() const;
  void SetModify(BOOL modified);
  void SetFixedPitchFont();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class PROCDATA_UI_API XVTextFieldEditorDlg : public CXVDBaseDialog {
 public:
  XVTextFieldEditorDlg(CWnd* parent, const std::string& text, const std::string& label,
                       const std::string& title, int noWrap, int readOnly);
  ~XVTextFieldEditorDlg() override;

  INT_PTR DoModal() override;
  // A zeroing-heap copy of the text (free with farzfree); null without memory.
  char* GetEditFieldText() const;
  int GetEditFieldTextLength() const { return static_cast<int>(m_strText.size()); }
  int IsTextDirty() const { return m_bDirty; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSize(UINT type, int cx, int cy) override;
  virtual void OnSaveButton();
  virtual void OnPrintButton();
  virtual void OnErrorInEditCtrl();
  virtual void OnChangeInEditCtrl();
  void OnFindButton();
  void OnReplaceButton();
  void OnCutButton();
  void OnCopyButton();
  void OnPasteButton();
  void OnSpellCheckButton();
  LRESULT HandleFindReplaceMsg(WPARAM wParam, LPARAM lParam);

  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The edit control in use (38101 or 38102) and the open find or replace
  // dialog (null when none).
  CXVMultiEdit* EditControl() const { return m_pEdit; }
  QDialog* FindDialog() const;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Writes the text to a file chosen in the dialog; `setting` names the
  // folder value kept in the settings.
  void SaveText(CXVBaseFileDialog& dialog, const char* setting);
  // Saves the text as a report: a save dialog of that extension, filter and
  // title in the "reportpath" folder (the documents folder when it has
  // none), then SaveText into "reportpath".
  void SaveReport(const std::string& defaultExt, const std::string& filter,
                  const std::string& saveTitle);
  void OnEditChange();
  void OnEditErrSpace();
  void OpenFindDialog(bool replace);

  CXVMultiEdit* m_pEdit = nullptr;
  std::string m_strText;
  std::string m_strTitle;
  std::string m_strLabel;
  int m_bDirty = 0;
  int m_bNoWrap;
  int m_bReadOnly;
  RECT m_rcInitial{};
  int m_bFirstSize = 1;

 private:
  class FindDialogHolder;
  std::unique_ptr<FindDialogHolder> m_pFindDialog;
  std::unique_ptr<CXVMultiEdit> m_edits[2];
  std::unique_ptr<CBitmapButton> m_toolbar[8];
};

class PROCDATA_UI_API CErrorReportDlg : public XVTextFieldEditorDlg {
 public:
  CErrorReportDlg(CWnd* parent, const std::string& text, const std::string& label,
                  const std::string& title, const std::string& defaultExt,
                  const std::string& filter, const std::string& saveTitle);
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnSaveButton() override;
  void OnErrorInEditCtrl() override;

 protected:
  std::string m_strDefExt;
  std::string m_strFilter;
  std::string m_strSaveTitle;
};

namespace pm::procdata::ui {
// Tests: presses a button of the open find or replace dialog after filling
// it: "find", "replace", "replaceall" or "close".
PROCDATA_UI_API bool DriveFindDialog(XVTextFieldEditorDlg& editor, const std::string& findWhat,
                                     const std::string& replaceWith, DWORD options,
                                     const std::string& button);
}  // namespace pm::procdata::ui
