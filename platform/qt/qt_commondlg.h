#pragma once
// The common dialogs on Qt: open and save, colour, font, print and page
// setup, folder choice. Always Qt's own (non-native) dialogs, so that the
// program's additions work and tests can drive them: with a dialog driver
// installed (SetDialogDriver), every dialog calls the driver once it is up
// instead of waiting for the user; a dialog the driver leaves open is
// cancelled and reported as a script failure, so a test never blocks.
//
// Texts are code page 1252 bytes. Owners are window handles, turned into
// Qt parents by the resolver the window layer installs (none by default).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "platform_ui_export.h"

class QDialog;
class QString;
class QPrinter;
class QWidget;

// Options of the file dialogs (the platform's numbers).
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

// Options of the colour and font dialogs that change what they do here.
inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100;

namespace pm::platform::ui {

// --- Test hooks and owners ---

using DialogDriver = std::function<void(QDialog&)>;
// Installs the driver (null: dialogs wait for the user) and answers the
// previous one.
PLATFORM_UI_API DialogDriver SetDialogDriver(DialogDriver driver);
// How an owner handle becomes a Qt parent; the window layer installs it.
using ParentResolver = std::function<QWidget*(HWND)>;
PLATFORM_UI_API ParentResolver SetDialogParentResolver(ParentResolver resolver);
PLATFORM_UI_API QWidget* DialogParent(HWND owner);
// Runs a dialog modally under the driver's rules; answers exec()'s result.
PLATFORM_UI_API int RunDialog(QDialog& dialog);
// Tests: no driver, no resolver, the colour dialog's custom colours white.
PLATFORM_UI_API void ResetCommonDialogs();

// --- File dialogs ---

// One entry of a "description|pattern|...||" filter; patterns split at ';'.
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
};
// Pairs up to the first empty description (the "||" end); a description
// without pattern is dropped.
PLATFORM_UI_API std::vector<FileFilter> ParseFileFilter(const std::string& filter);

struct FileDialogRequest {
  bool open = true;
  HWND owner = nullptr;
  std::string title;       // empty: "Open" or "Save As"
  std::string defaultExt;  // without the dot; added to a name without extension
  std::string fileName;    // initial name, may carry a folder
  std::string initialDir;
  DWORD flags = 0;
  std::string filter;   // "description|pattern||"
  int filterIndex = 1;  // 1-based entry shown first
  // Called with the chosen path before the dialog closes; false keeps it
  // open (the caller has told the user why).
  std::function<bool(const std::string& path)> fileNameOk;
  // Called when the user picks another type, with its 1-based index and the
  // name in the edit, which the callback may change.
  std::function<void(int filterIndex, std::string& fileName)> typeChange;
  // With OFN_SHOWHELP the dialog has a Help button that calls this.
  std::function<void()> help;
  // With OFN_ENABLETEMPLATE and OFN_EXPLORER: builds the caller's child
  // dialog into `area` (a row under the file controls) once the dialog is
  // made, before it shows, and answers its widget (null: none).
  std::function<QWidget*(QWidget* area)> childTemplate;
};

struct FileDialogResult {
  bool ok = false;
  std::string path;                // the (first) chosen file
  std::vector<std::string> paths;  // all chosen files (multi-select)
  int filterIndex = 0;             // 1-based type chosen
  bool readOnly = false;
};

PLATFORM_UI_API FileDialogResult RunFileDialog(const FileDialogRequest& request);

// A file name a dialog's own field holds (a print dialog's output file, a
// name typed in a program's box) as 1252 text, taken as the file dialogs
// take theirs: false, with the refusal naming it shown, when 1252 cannot
// hold every character. And the other way, a 1252 file name as that field's text.
PLATFORM_UI_API bool FileNameFromField(const QString& text, std::string* path);
PLATFORM_UI_API QString FileNameToField(const std::string& path);

// --- Folder ---

// The chosen folder, or empty when cancelled.
PLATFORM_UI_API std::string ChooseFolder(HWND owner, const std::string& title,
                                         const std::string& start);

// --- Colour ---

struct ColorRequest {
  HWND owner = nullptr;
  COLORREF color = 0;        // initial colour (with CC_RGBINIT) and result
  COLORREF custom[16] = {};  // the custom colours, in and out
  DWORD flags = 0;
};
// True when the user chose a colour; the custom colours come back changed
// as the user left them, also when cancelled (as on the platform).
PLATFORM_UI_API bool ChooseColorDialog(ColorRequest& request);

// --- Font ---

struct FontRequest {
  HWND owner = nullptr;
  LOGFONT font{};     // initial font (with CF_INITTOLOGFONTSTRUCT) and result
  int pointSize = 0;  // result: tenths of a point at 96 dots per inch
  DWORD flags = 0;
};
PLATFORM_UI_API bool ChooseFontDialog(FontRequest& request);

// --- Printing ---

// The printer settings the program keeps between dialogs (its device mode
// and names): printer, orientation, paper, copies, page range, margins.
struct PrinterSettings {
  std::string printerName;  // empty: the default printer
  bool landscape = false;
  int paperWidthMm = 210, paperHeightMm = 297;
  int copies = 1;
  int fromPage = 0, toPage = 0;  // 0: all pages
  int marginLeftMm = 10, marginTopMm = 10, marginRightMm = 10, marginBottomMm = 10;
};

// A QPrinter set up from the settings, and the settings read back.
PLATFORM_UI_API std::unique_ptr<QPrinter> MakePrinter(const PrinterSettings& settings);
PLATFORM_UI_API PrinterSettings SettingsOf(const QPrinter& printer);
// The default printer's settings without a dialog (PD_RETURNDEFAULT).
PLATFORM_UI_API PrinterSettings DefaultPrinterSettings();

// The print dialog: settings in and out. On OK, *printer (when asked for)
// is the printer chosen and *dc (when asked for together with the printer)
// a printer context over it (CreatePrinterDC); the caller keeps the printer
// until the context is deleted.
PLATFORM_UI_API bool PrintDialog(HWND owner, PrinterSettings& settings,
                                 std::unique_ptr<QPrinter>* printer = nullptr, HDC* dc = nullptr,
                                 int minPage = 1, int maxPage = 1);
// The printer set-up dialog: the printer, its paper and the copies, with
// every page printed (no page numbers or selection, no printing to a file).
// On OK it gives the printer and a printer context over it as PrintDialog.
PLATFORM_UI_API bool PrintSetupDialog(HWND owner, PrinterSettings& settings,
                                      std::unique_ptr<QPrinter>* printer, HDC* dc);
// The page setup dialog: paper, orientation and margins in and out.
PLATFORM_UI_API bool PageSetupDialog(HWND owner, PrinterSettings& settings);

}  // namespace pm::platform::ui

// The class library's open and save dialog, for dialogs that add controls
// of their own. With OFN_ENABLETEMPLATE and OFN_EXPLORER the template of
// SetTemplate is built as a child dialog under the file controls, and this
// object is that child: its controls are reached by id, their notifications
// reach its message map and OnInitDialog runs once they exist. With
// OFN_ENABLETEMPLATE alone the template is a whole old-style open dialog
// that this object runs: name edit 1152, file list 1120, folder list 1121
// (a double click opens a folder), folder text 1088, type combo 1136, drive
// combo 1137, "Read only" 1040 (hidden with OFN_HIDEREADONLY); wildcards
// typed into the name list the files they match. OnFileNameOK checks the
// chosen name while the dialog is still up; the Help button (OFN_SHOWHELP)
// sends it command 57670 (ID_HELP).

class PLATFORM_UI_API CFileDialog : public CDialog {
 public:
  CFileDialog(BOOL openFileDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
              CWnd* parent = nullptr);

  // IDOK or IDCANCEL.
  INT_PTR DoModal() override;
  // The child template and the module it loads from (null: the resource handle).
  void SetTemplate(UINT templateId, HINSTANCE module);

  // The chosen file; while OnFileNameOK runs, the one being checked.
  std::string GetPathName() const { return m_path; }
  std::string GetFileName() const;
  // The extension without the dot ("" without one).
  std::string GetFileExt() const;

  // Title, initial folder, flags and filter index of the run.
  pm::platform::ui::FileDialogRequest m_ofn;

  // The old style's set-up and OK (the name typed); derived dialogs call them.
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  // FALSE accepts the name (the dialog closes), TRUE keeps the dialog open.
  virtual BOOL OnFileNameOK();

 private:
  std::string OldPatterns() const;
  void FillOldStyle();
  void OnOldFileChosen();
  void OnOldFileOpened();
  void OnOldFolderOpened();
  void OnOldTypeChosen();

  std::string m_path;
  bool oldStyle_ = false;
  std::string folder_;
  std::vector<std::string> typed_;
};
