#pragma once
// The dialog building blocks the library's editors and the main program's
// dialogs share: the base dialog CXVDBaseDialog (help, the active model,
// control anchoring for resizable dialogs, placing at the mouse cursor, the
// count g_inadialog of dialogs in existence), the file dialog base
// CXVBaseFileDialog, the save dialog CXVFileSaveDialog whose name follows
// the chosen type and which insists on an allowed extension, and CExDialog,
// a yes/no question with an expandable details text.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata_ui_export.h"
#include "uiresources/string_ids.h"

class PROCDATA_UI_API CXVDBaseDialog : public CDialog {
 public:
  CXVDBaseDialog(UINT templateId, CWnd* parent = nullptr, LONG* values = nullptr,
                 BOOL centre = FALSE);
  ~CXVDBaseDialog() override;

  BOOL OnInitDialog() override;
  // The dialog's Help button (command 9) and the help key.
  virtual void OnHelp();
  virtual BOOL OnHelpInfo();

  sModel* GetActiveModel() const;
  sPage* GetActivePage() const;
  sDiagr* GetActiveDiagram() const;

  // Anchoring for resizable dialogs; the rectangles are whole-window
  // rectangles in screen coordinates. Nothing happens without the control.
  void LeftAlignControl(int id, const RECT& newRect, const RECT& oldRect);
  void RightAlignControl(int id, const RECT& newRect, const RECT& oldRect, BOOL moveDown);
  void StretchWidth(int id, const RECT& newRect, const RECT& oldRect);
  void StretchHeight(int id, const RECT& newRect, const RECT& oldRect);
  // Centres the dialog on the mouse cursor inside the desktop's work area.
  void CenterDialogOnCursor();

  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  LONG* m_pValues;  // for derived dialogs; the base never reads it
  BOOL m_bCentre;

 private:
  void MoveControl(int id, const RECT& newRect, const RECT& oldRect, int dx, int dy, int dw,
                   int dh);
};

class PROCDATA_UI_API CXVBaseFileDialog {
 public:
  CXVBaseFileDialog(BOOL showHelp, BOOL openFileDialog, LPCSTR defaultExt = nullptr,
                    LPCSTR fileName = nullptr, DWORD flags = 0, LPCSTR filter = nullptr,
                    CWnd* parent = nullptr);
  virtual ~CXVBaseFileDialog();

  // Runs the dialog: IDOK or IDCANCEL.
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  // The Help button (57670).
  void OnXVHelp();

  std::string GetPathName() const { return m_path; }
  // Every chosen file of a dialog with OFN_ALLOWMULTISELECT (the one chosen
  // otherwise), in the order the dialog gives them.
  std::vector<std::string> GetPathNames() const { return m_paths; }
  std::string GetFileName() const;
  std::string GetFileExt() const;

  // The request the dialog runs with: title, initial folder, filter index.
  pm::platform::ui::FileDialogRequest m_ofn;

 protected:
  // Answers 0 to accept the chosen name (the dialog closes), non-zero to keep it open.
  virtual BOOL OnFileNameOK(const std::string& path);
  // The explorer-style type notification and the type list's selection change.
  virtual void OnTypeChange(int filterIndex, std::string& fileName);
  virtual void OnTypeListSelChange(int filterIndex, std::string& fileName);

  BOOL m_bShowHelp;
  bool m_explorer = true;
  std::string m_path;
  std::vector<std::string> m_paths;
};

class PROCDATA_UI_API CXVFileSaveDialog : public CXVBaseFileDialog {
 public:
  // Option flags 6 (hide read-only, prompt before overwriting), no texts,
  // no table, message 0 (13133), no parent.
  CXVFileSaveDialog();
  CXVFileSaveDialog(LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                    const char* const* extensions, WORD extensionCount,
                    pm::uiresources::StringId messageId, CWnd* parent);

  BOOL OnFileNameOK(const std::string& path) override;
  void OnTypeChange(int filterIndex, std::string& fileName) override;
  void OnTypeListSelChange(int filterIndex, std::string& fileName) override;
  // Gives the name the extension of the chosen type; every second call
  // goes through (the two notifications of one change).
  void OnFileTypeChange(int filterIndex, std::string& fileName);

  // The three letters after "(*." of an entry like "Text Files (*.txt)";
  // 0 when the entry is empty or lacks the parentheses.
  static int GetExtensionFromFilterString(const std::string& entry, std::string& extension);

 protected:
  std::vector<std::string> m_extensions;
  WORD m_nExtensions = 0;
  pm::uiresources::StringId m_nMessageId{};
  bool m_bExplorer = true;
};

class PROCDATA_UI_API CExDialog : public CDialog {
 public:
  explicit CExDialog(CWnd* parent = nullptr);
  ~CExDialog() override;
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnDetails();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strMessage;
  std::string m_strDetails;
  std::string m_strCaption;
  std::string m_strButton1;
  std::string m_strButton2;
  LONG m_nDetailsHeight = 0;
  BYTE m_bDetailsShown = 0;

 private:
  void OnButton1();
  void OnButton2();
  std::unique_ptr<CStatic> m_details;
};

inline constexpr UINT IDD_TEXT_FIELD_EDITOR = 381;
inline constexpr UINT IDD_EX_DIALOG = 569;
inline constexpr int IDC_EX_MESSAGE = 56901;
inline constexpr int IDC_EX_DETAILS = 56902;
inline constexpr int IDC_XVFILE_HELP = 57670;

namespace pm::procdata::ui {

// The module holding this library's dialog templates.
PROCDATA_UI_API HINSTANCE DialogModule();
// Where a dialog of size w x h goes for the cursor at c in a work area W x H.
PROCDATA_UI_API POINT CenterOnCursorPosition(POINT cursor, SIZE dialog, SIZE workArea);
// Tests: the mouse position and work area CenterDialogOnCursor reads
// (unset: the toolkit's).
PROCDATA_UI_API void SetCursorAndWorkArea(const POINT* cursor, const SIZE* workArea);
// Tests: the save dialogs' type toggle back to its start.
PROCDATA_UI_API void ResetDialogState();

}  // namespace pm::procdata::ui
