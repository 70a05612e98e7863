/*
 * Connects the report core to the user's windows: the report dialogs, the preview, the save-file
 * dialogs and the report printer's set-up. The two dialog procedures wrap their window in
 * DialogControls and leave the decisions to the core. A preview either shows text it is given or
 * has the core build it from a table, and then saves or prints what the box holds. The report
 * printer lives in the shared handles gh_rdevnames and gh_rdevmode, which SetReportPrinter updates
 * and both the set-up dialog and the orientation host read. Default printer queries are chained,
 * so the previously installed query still gets its turn.
 */
#include "modelstudio/reports/report_dialogs.h"

#include <QPrintDialog>
#include <QPrinter>
#include <cstring>
#include <filesystem>
#include <vector>

#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/exchange/core/attribute_display_name.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/reports/choices_dialog.h"
#include "modelstudio/reports/core/data_usage/usage_check.h"
#include "modelstudio/reports/core/data_usage/usage_report.h"
#include "modelstudio/reports/core/dde/dde_output.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/designer_help/designer_help.h"
#include "modelstudio/reports/core/diagram_report.h"
#include "modelstudio/reports/core/model_fonts.h"
#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_writer/report_writer.h"
#include "modelstudio/reports/core/results/report_results.h"
#include "modelstudio/reports/dialog_controls.h"
#include "modelstudio/reports/font_dialog.h"
#include "modelstudio/reports/scan_report_dialogs.h"
#include "modelstudio/reports/usage_report_dialog.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/default_fonts.h"
#include "modelstudio/shell/core/xvfont_value.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dlgproc.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/report_history.h"
#include "procdata/ui/dialogs.h"
#include "procdata/ui/report_print.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using namespace pm::reports;

// The PDF file a printer writes to (1252 text as every file name kept),
// empty for a real printer; false when 1252 cannot hold the name, which the
// user was told.
bool PrinterOutputFile(const QPrinter* printer, std::string* path) {
  path->clear();
  // A missing printer counts as a real one: the path is empty and the result is true. False is
  // left for a name that could not be converted.
  if (!printer || printer->outputFileName().isEmpty()) return true;
  return pm::platform::ui::FileNameFromField(printer->outputFileName(), path);
}

void Centre(HWND dialog) {
  if (CWnd* w = CWnd::FromHandle(dialog)) center_window(w);
}

}  // namespace

INT_PTR CALLBACK diagram_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // A new wrapper is made for every message. It holds the handle alone, so anything that must last
  // between messages has to be kept elsewhere, not in this object.
  DialogControls controls(dialog);
  if (message == WM_INITDIALOG) {
    Centre(dialog);
    DiagramReportInit(controls);
    return TRUE;
  }
  // A zero high word means a button click or a menu command. Other control notifications, such as
  // a changed selection, fall through to FALSE and get the default handling.
  if (message == WM_COMMAND && HIWORD(wParam) == 0)
    return DiagramReportCommand(controls, LOWORD(wParam)) ? TRUE : FALSE;
  return FALSE;
}

INT_PTR CALLBACK model_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  DialogControls controls(dialog);
  if (message == WM_INITDIALOG) {
    ModelReportInit(controls);
    Centre(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == 0)
    return ModelReportCommand(controls, LOWORD(wParam)) ? TRUE : FALSE;
  return FALSE;
}

// --- preview ---

CPreviewDlg::CPreviewDlg(CWnd* parent, sRptPreview* request)
    : XVTextFieldEditorDlg(parent, "", request && request->caption ? request->caption : "",
                           request && request->title ? request->title : "", 1, 0),
      request_(request) {}

CPreviewDlg::~CPreviewDlg() = default;

// Returns the text as it stands in the edit box, including the user's changes, for Save and Print.
// A missing box or an empty one gives an empty string.
std::string CPreviewDlg::BoxText() const {
  if (!m_pEdit) return {};
  HWND box = m_pEdit->GetSafeHwnd();
  const int n = ::GetWindowTextLength(box);
  if (n <= 0) return {};
  // The extra byte holds the terminator that GetWindowText writes, and its count argument includes
  // it: 5 characters need a buffer of 6.
  std::vector<char> text(static_cast<size_t>(n) + 1);
  ::GetWindowText(box, text.data(), n + 1);
  return text.data();
}

// Fills the box from one of two sources. A request that already carries text is shown at once; one
// without text has its report built here from its options, table and sort. If neither gives any
// text, the dialog ends itself as cancelled before the user can work with it.
BOOL CPreviewDlg::OnInitDialog() {
  XVTextFieldEditorDlg::OnInitDialog();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->ShowWindow(SW_HIDE);
  SetDlgItemText(IDCANCEL, LoadMsgStr(kStrClose));
  if (m_pEdit) m_pEdit->SetFixedPitchFont();
  int text = request_ && request_->text ? 1 : 0;
  if (request_ && !request_->text) {
    // The builder runs with g_inrptfn set to 2, and the earlier value is put back afterwards so
    // that a caller already inside a report keeps its own state.
    const int kept = g_inrptfn;
    g_inrptfn = 2;
    g_catmaxflg = 0;
    std::vector<int> stops;
    text = rpt_build_preview_text(request_->options, request_->table, request_->sort, GetSafeHwnd(),
                                  &stops);
    // The table must not be used through the request after the build. Clearing the pointer also
    // means that the rpt_free_table call in RunPreview receives null instead of this table.
    request_->table = nullptr;
    g_inrptfn = kept;
    // The tab stops come from the builder, so they are applied to a freshly built report; text
    // that was handed in keeps the box's own stops.
    if (text && m_pEdit && !stops.empty())
      ::SendMessage(m_pEdit->GetSafeHwnd(), 0x00CB /* EM_SETTABSTOPS */,
                    static_cast<WPARAM>(stops.size()), reinterpret_cast<LPARAM>(stops.data()));
  }
  if (text) {
    set_decurse();
    if (m_pEdit) {
      // The print buffer takes precedence over the request's text. Its length comes from g_pridx,
      // not from a terminator.
      m_pEdit->SetText(gfp_printbase ? std::string(gfp_printbase, g_pridx)
                                     : std::string(request_->text ? request_->text : ""));
    }
    // Save and Print read the box through BoxText, so the request's own block can be released now.
    // Storing the result of farzfree replaces the old pointer, which must not be used again.
    if (request_) request_->text = static_cast<char*>(farzfree(request_->text));
    end_decurse();
    // The box stays editable when the request says how to save: extension, filter and save title
    // must all be present. If one is missing, the box is disabled and the text can be viewed but
    // not changed.
    if (m_pEdit && (!request_ || !request_->extension || !request_->filter || !request_->saveTitle))
      m_pEdit->EnableWindow(FALSE);
  } else {
    // Nothing to show: the print buffer is released here because none of the button handlers will
    // run after EndDialog.
    g_catmaxflg = 0;
    pr_free();
    EndDialog(IDCANCEL);
  }
  return FALSE;
}

void CPreviewDlg::OnSaveButton() {
  if (!request_) return;
  // The file is chosen first, and the text is written if that succeeds. The print buffer is freed
  // after a successful write; a cancelled choice or a failed write leaves it and the dialog as
  // they were, so the user can try again.
  if (rpt_choose_file(request_->extension, request_->filter, request_->saveTitle, GetSafeHwnd()) &&
      rpt_output_text(1, BoxText(), GetSafeHwnd()))
    pr_free();
}

void CPreviewDlg::OnPrintButton() {
  // The first argument tells printing (0) from saving (1). As with saving, the buffer is kept when
  // the output fails.
  if (rpt_output_text(0, BoxText(), GetSafeHwnd())) pr_free();
}

void CPreviewDlg::OnCancel() {
  pr_free();
  EndDialog(IDCANCEL);
}

// The editor cannot go on without memory, so after the message this takes the same way out as
// OnCancel: free the print buffer, then close.
void CPreviewDlg::OnErrorInEditCtrl() {
  AfxMessageBox(LoadMsgStr(kStrEditorOutMemory), MB_OK | MB_ICONEXCLAMATION);
  pr_free();
  EndDialog(IDCANCEL);
}

namespace pm::reports {
namespace {

// The report printer's half of the default printers and their orientations;
// the calls installed before it are called from it.
pm::shell::DefaultPrinterQuery g_nextQuery = nullptr;

// The request must not be null. Its table is freed after the dialog closes, whichever way it
// closed, and the pointer is cleared so that the caller cannot free it twice. The result is 1 even
// when the user cancels.
int RunPreview(HWND parent, sRptPreview* request) {
  CPreviewDlg dialog(CWnd::FromHandle(parent), request);
  dialog.DoModal();
  rpt_free_table(request->table);
  request->table = nullptr;
  return 1;
}

// Shared by the two save dialogs below, which differ in what they pass: one gives a title and no
// file name, the other a file name and no title. The path is written after an accepted dialog and
// is left alone on cancel, so callers must test the result before using it.
bool ChooseSaveFileIn(const char* extension, const char* filter, const char* title,
                      const char* name, const std::string& folder, HWND parent, std::string* path) {
  CXVFileSaveDialog dialog(
      extension, name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_PATHMUSTEXIST,
      filter, nullptr, 0, pm::uiresources::StringId{}, CWnd::FromHandle(parent));
  // Filter positions count from 1, so this preselects the first one.
  dialog.m_ofn.filterIndex = 1;
  dialog.m_ofn.title = title ? title : "";
  dialog.m_ofn.initialDir = folder;
  if (dialog.DoModal() != IDOK) return false;
  *path = dialog.GetPathName();
  return !path->empty();
}

bool ChooseSaveFile(const char* extension, const char* filter, const char* title,
                    const std::string& folder, HWND parent, std::string* path) {
  return ChooseSaveFileIn(extension, filter, title, nullptr, folder, parent, path);
}

bool ChooseNamedSaveFile(const char* extension, const char* filter, const char* name,
                         const std::string& folder, HWND parent, std::string* path) {
  return ChooseSaveFileIn(extension, filter, nullptr, name, folder, parent, path);
}

// The data usage merge report's prepared text in the preview.
void ShowMergeReport(const char* text, const char* title, const char* extra, const char* extension,
                     const char* filter, const char* prompt) {
  sRptPreview request{};
  // Each string gets its own block from farzmalloc, because the preview releases the text with
  // farzfree and rpt_free_preview_texts takes care of the request afterwards; string literals or
  // the caller's pointers could not be released that way. A null string is copied as an empty one.
  // An empty report text therefore still gives a non-null pointer, and the preview does not try to
  // build a report from the missing table.
  auto copy = [](const char* t) {
    std::string s = t ? t : "";
    char* c = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
    if (c) std::memcpy(c, s.data(), s.size());
    return c;
  };
  request.title = copy(title);
  request.caption = copy(extra);
  request.text = copy(text ? text : "");
  request.extension = copy(extension);
  request.filter = copy(filter);
  request.saveTitle = copy(prompt);
  run_report_preview(_hWndFrame, &request);
  rpt_free_preview_texts(&request);
}

}  // namespace

std::string DefaultReportPdfFile() {
  return (std::filesystem::path(pm::reports::UserDocumentsFolder()) / "report.pdf").string();
}

pm::shell::PrinterOrientations QueryDefaultPrinters() {
  // The query that was installed earlier answers first and fills in its own part. The report
  // orientation is then cleared, because that value is decided here alone.
  pm::shell::PrinterOrientations o = g_nextQuery ? g_nextQuery() : pm::shell::PrinterOrientations{};
  const pm::platform::ui::PrinterSettings defaults = pm::platform::ui::DefaultPrinterSettings();
  o.report.reset();
  if (defaults.printerName.empty()) {
    // No printer on this machine: reports print to a PDF file, the printer
    // Report Printer Setup offers then. It has no settings block, so no
    // orientation is applied or kept for it.
    pm::procdata::ui::SetReportPrinter("", "", DefaultReportPdfFile());
  } else {
    PMDEVMODE dm{};
    // Orientation is kept as 1 for portrait and 2 for landscape, so a landscape default printer
    // gives 2. The copy count is raised to at least 1.
    dm.dmOrientation = defaults.landscape ? 2 : 1;
    dm.dmPaperWidthMm = static_cast<short>(defaults.paperWidthMm);
    dm.dmPaperHeightMm = static_cast<short>(defaults.paperHeightMm);
    dm.dmCopies = static_cast<short>(std::max(1, defaults.copies));
    pm::procdata::ui::SetReportPrinter("", defaults.printerName, "", &dm);
    // Reported when SetReportPrinter has left a settings block behind. Without a block there is
    // nothing to apply an orientation to later.
    if (gh_rdevmode) o.report = dm.dmOrientation;
  }
  return o;
}

namespace {
// The report printer's orientation, over the diagram printer's half.
class ReportOrientations : public pm::shell::ChainedPrinterOrientations {
 protected:
  void applyOwn(const pm::shell::PrinterOrientations& o) override {
    auto* dm = static_cast<PMDEVMODE*>(gh_rdevmode);
    // Both sides are optional: without a settings block or a stored orientation, the printer keeps
    // what it has.
    if (dm && o.report) dm->dmOrientation = *o.report;
  }
  void currentOwn(pm::shell::PrinterOrientations& o) override {
    const auto* dm = static_cast<const PMDEVMODE*>(gh_rdevmode);
    // No block gives an empty value rather than a made-up portrait, so applyOwn later changes
    // nothing.
    o.report = dm ? std::optional<short>(dm->dmOrientation) : std::nullopt;
  }
};
ReportOrientations g_orientations;
}  // namespace

pm::shell::PrinterOrientationHost& ReportPrinterOrientations() { return g_orientations; }

void FreeReportLists() {
  rpt_free_saved_options();
  free_usage_report_definition();
  free_diagram_report_options();
  free_model_report_options();
  FreeScanReports();
}

void ChainReportPrinter(pm::shell::DefaultPrinterQuery previousQuery,
                        pm::shell::PrinterOrientationHost& previousHost) {
  // Storing this file's own query as its predecessor would make QueryDefaultPrinters call itself
  // without end. That case arises when the reports are installed a second time, and the
  // predecessor kept from the first time then stays in place.
  if (previousQuery != QueryDefaultPrinters) g_nextQuery = previousQuery;
  g_orientations.chain(previousHost);
}

void MergeReportWindows::delArrowAssoc(sModel* model, int row) { delete_association(model, row); }
void MergeReportWindows::showReportPreview(const char* text, const char* title, const char* extra,
                                           const char* extension, const char* filter,
                                           const char* prompt) {
  ShowMergeReport(text, title, extra, extension, filter, prompt);
}
void MergeReportWindows::appendAttributeDisplayName(sModel* model, int attribute) {
  append_attribute_display_name(model, attribute);
}

// Shows the print set-up dialog with the current report printer and stores the choice if it is
// accepted. The settings go from the shared handles into a QPrinter, through the dialog, and back
// through SetReportPrinter; a cancelled dialog leaves the handles alone.
void ReportPrinterSetup(HWND owner) {
  pm::platform::ui::PrinterSettings s;
  std::string driver, port;
  // The PDF file is the fallback when no report printer is recorded and the machine has no default
  // printer. In the other cases port holds whatever was read, which may be empty.
  if (!pm::procdata::ui::ReadPrinterNames(gh_rdevnames, driver, s.printerName, port) &&
      pm::platform::ui::DefaultPrinterSettings().printerName.empty())
    port = DefaultReportPdfFile();  // what a print would use
  if (const auto* dm = static_cast<const PMDEVMODE*>(gh_rdevmode)) {
    s.landscape = dm->dmOrientation == 2;
    // Sizes that are zero or negative count as not set and leave the default paper size in place.
    if (dm->dmPaperWidthMm > 0) s.paperWidthMm = dm->dmPaperWidthMm;
    if (dm->dmPaperHeightMm > 0) s.paperHeightMm = dm->dmPaperHeightMm;
    s.copies = std::max<int>(1, dm->dmCopies);
  }
  // The help context is kept and restored at the end, and g_inadialog is raised during the dialog
  // and lowered after it, never below zero. An early return between the two would leave both
  // wrong.
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpReportPrinterSetup;
  ++g_inadialog;
  // The set-up dialog of the platform's printers, where a PDF file may be
  // the printer as well.
  std::unique_ptr<QPrinter> printer = pm::platform::ui::MakePrinter(s);
  // A non-empty port is taken as the name of a PDF file; an empty one means a real printer.
  if (!port.empty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pm::platform::ui::FileNameToField(port));
  }
  QPrintDialog dialog(printer.get(), pm::platform::ui::DialogParent(owner));
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  std::string file;
  // The order matters: the file name is looked at after the dialog is accepted. If the name cannot
  // be kept, the whole choice is dropped and the former printer stays.
  if (pm::platform::ui::RunDialog(dialog) == QDialog::Accepted &&
      PrinterOutputFile(printer.get(), &file)) {
    const std::string name = s.printerName;
    s = pm::platform::ui::SettingsOf(*printer);
    // When the dialog returns neither a printer name nor an output file, the name from before is
    // put back, so changing just the paper or orientation does not lose the printer.
    if (s.printerName.empty() && printer->outputFileName().isEmpty()) s.printerName = name;
    PMDEVMODE dm{};
    dm.dmOrientation = s.landscape ? 2 : 1;
    dm.dmPaperWidthMm = static_cast<short>(s.paperWidthMm);
    dm.dmPaperHeightMm = static_cast<short>(s.paperHeightMm);
    dm.dmCopies = static_cast<short>(std::max(1, s.copies));
    pm::procdata::ui::SetReportPrinter("", s.printerName, file, &dm);
  }
  g_inadialog = std::max(0, g_inadialog - 1);
  g_helpid = help;
}

// The Report Builder item shows the recent report templates after itself,
// as the commands from firstId on (AddJXRRollOver fills the entries).
void add_recent_reports_menu(CCmdUI* ui, UINT firstId) {
  if (ui == nullptr) return;
  pm::platform::MenuItem entries;
  AddJXRRollOver(&entries, pm::uiresources::CommandIdOfNumber(firstId));
  std::vector<std::pair<UINT, std::string>> items;
  // Without recent templates the list stays empty. Otherwise the Report Builder item itself goes
  // in first and the templates follow, so two templates give three entries.
  if (!entries.items.empty()) {
    std::string builder;
    // The item's present menu text is reused; the fixed label serves when there is no menu or the
    // text cannot be read.
    if (ui->m_pMenu == nullptr ||
        ui->m_pMenu->GetMenuString(ui->m_nID, builder, MF_BYCOMMAND) <= 0) {
      builder = "&Report Builder...";
    }
    items.emplace_back(ui->m_nID, builder);
    for (const auto& e : entries.items) items.emplace_back(e.id, e.text);
  }
  ui->SetMenuItems(items);
}

HDC ReportDialogWindows::printerContext() { return GetPrinterContext(); }
int ReportDialogWindows::printString(int tabCount, int* tabStops, HWND parent, int ask) {
  return PrintString(tabCount, tabStops, parent, ask);
}
void ReportDialogWindows::wrapString(const char* text, int indent) {
  PrintWrapString(text, indent);
}
bool ReportDialogWindows::chooseSaveFile(const char* extension, const char* filter,
                                         const char* title, const std::string& folder, HWND parent,
                                         std::string* path) {
  return ChooseSaveFile(extension, filter, title, folder, parent, path);
}
bool ReportDialogWindows::chooseNamedSaveFile(const char* extension, const char* filter,
                                              const char* name, const std::string& folder,
                                              HWND parent, std::string* path) {
  return ChooseNamedSaveFile(extension, filter, name, folder, parent, path);
}
int ReportDialogWindows::runPreview(HWND parent, sRptPreview* request) {
  return RunPreview(parent, request);
}
void ReportDialogWindows::help(pm::platform::HelpId context) {
  // Without an application object the help request is dropped.
  if (CArdel2App* app = ArdelApp()) app->WinHelp(context, 1);
}

}  // namespace pm::reports
