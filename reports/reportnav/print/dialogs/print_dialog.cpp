/*
 * Lets the user pick a result set and edit how its print job will run, then stores those choices
 * in the job. Picking a result loads the job into member fields; the button handlers change the
 * fields and UpdateControls shows them again. ApplySettings checks the typed texts and writes
 * everything back when the user prints, previews or exports. A job made here belongs to the dialog
 * until the node accepts it, and nodeOwnsJob_ records which side must delete it. The caller reads
 * the node and the requested kind of output after the dialog has ended.
 */
#include "reports/reportnav/print/dialogs/print_dialog.h"

#include <cstdio>

#include <QPrinter>

#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/export/core/export_command.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/print/core/node_printing.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::print {
namespace {

constexpr UINT kMsgSetupFailed = 6168;
constexpr UINT kStrNoPrinter = 6169;
constexpr UINT kMsgSelectPrinter = 6170;
constexpr DWORD kFlagNoExport = 0x20;
constexpr const char* kPositionKey = "print setup dialog position";

void ShowError(UINT id) {
  auto* message = new CMessage(id, kMessageWarning, kStyleOk);
  message->Log();
  message->Display();
}

std::string Number(long value) { return std::to_string(value); }

report::CReport* CurrentResult() {
  queryframe::CQueryFrame* frame = queryframe::BrowserFrame();
  return frame != nullptr ? frame->CurrentReport() : nullptr;
}

}  // namespace

// Starts at the root's first child and follows GetNextNode until it gives null or a node no deeper
// than the root. Nodes outside the output and archived groups are passed over, and the first one
// holding this very report object is returned.
CBrowseNode* FindResultNode(report::CReport* result) {
  CBrowseNode* root = Folders().root;
  if (result == nullptr || root == nullptr) return nullptr;
  for (CBrowseNode* node = root->FirstChild(); node != nullptr && node->Level() > root->Level();
       node = node->GetNextNode()) {
    const WORD group = node->GetSortGroup();
    if ((group == kGroupOutput || group == kGroupArchived) && node->GetReport() == result)
      return node;
  }
  return nullptr;
}

// True means that the start node is now selected. False covers several cases: no box, no root, no
// start node, or a start node that is not among the listed ones; in the last two the list is
// filled but nothing is selected.
bool CPrintList::Fill(CBrowseNode* start) {
  if (box_ == nullptr) return false;
  box_->ResetContent();
  CBrowseNode* root = Folders().root;
  if (root == nullptr) return false;
  for (CBrowseNode* node = root->FirstChild(); node != nullptr && node->Level() > root->Level();
       node = node->GetNextNode()) {
    const WORD group = node->GetSortGroup();
    if (group != kGroupOutput && group != kGroupArchived) continue;
    // The node is attached at the index AddString returns, not at a running count, so the pairing
    // holds even if the box sorts its entries. The list keeps plain pointers and does not own the
    // nodes.
    const int i = box_->AddString(node->GetName().c_str());
    box_->SetItemData(i, reinterpret_cast<DWORD_PTR>(node));
  }
  box_->SetCurSel(-1);
  if (start == nullptr) return false;
  for (int i = 0; i < box_->GetCount(); ++i) {
    if (reinterpret_cast<CBrowseNode*>(box_->GetItemData(i)) == start) {
      box_->SetCurSel(i);
      return true;
    }
  }
  return false;
}

CBrowseNode* CPrintList::SelectedNode() const {
  if (box_ == nullptr) return nullptr;
  // A negative index means that nothing is selected and becomes a null node.
  const int i = box_->GetCurSel();
  return i < 0 ? nullptr : reinterpret_cast<CBrowseNode*>(box_->GetItemData(i));
}

// The help context pushed here is popped in the destructor, so the two must stay paired.
CPrintDlg::CPrintDlg(CWnd* parent, CBrowseNode* start) : CDialog(IDD_PRINT, parent), start_(start) {
  PrintFrame().pushHelpContext(kPrintHelpContext);
}

CPrintDlg::~CPrintDlg() {
  // Frees a job that no node has taken; one that a node owns is merely forgotten.
  DropOwnJob();
  PrintFrame().popHelpContext();
}

const pm::platform::ui::MessageMap* CPrintDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_PRINT_RESULT_SET, CBN_SELCHANGE, &CPrintDlg::OnSelChangeResultSet),
       OnControlEntry(IDC_PRINT_ALL, BN_CLICKED, &CPrintDlg::OnAll),
       OnControlEntry(IDC_PRINT_PAGES, BN_CLICKED, &CPrintDlg::OnPages),
       OnControlEntry(IDC_PRINT_SELECTION, BN_CLICKED, &CPrintDlg::OnSelection),
       OnControlEntry(IDC_PRINT_ENTIRE, BN_CLICKED, &CPrintDlg::OnEntire),
       OnControlEntry(IDC_PRINT_COLLATE, BN_CLICKED, &CPrintDlg::OnCollate),
       OnControlEntry(IDC_PRINT_TABULAR, BN_CLICKED, &CPrintDlg::OnPresentation),
       OnControlEntry(IDC_PRINT_MASTER_DETAIL, BN_CLICKED, &CPrintDlg::OnPresentation),
       OnControlEntry(IDC_PRINT_INDENTED, BN_CLICKED, &CPrintDlg::OnPresentation),
       OnControlEntry(IDC_PRINT_ITEM_PER_LINE, BN_CLICKED, &CPrintDlg::OnPresentation),
       OnControlEntry(IDC_PRINT_SPAN, BN_CLICKED, &CPrintDlg::OnOverflow),
       OnControlEntry(IDC_PRINT_WRAP, BN_CLICKED, &CPrintDlg::OnOverflow),
       OnControlEntry(IDC_PRINT_COPIES, EN_CHANGE, &CPrintDlg::OnCopiesChange),
       OnControlEntry(IDC_PRINT_SETUP, BN_CLICKED, &CPrintDlg::OnPageSetup),
       OnControlEntry(IDC_PRINT_PREVIEW, BN_CLICKED, &CPrintDlg::OnPreview),
       OnControlEntry(IDC_PRINT_CHOOSE_PRINTER, BN_CLICKED, &CPrintDlg::OnChoosePrinter),
       OnControlEntry(IDC_PRINT_EXPORT, BN_CLICKED, &CPrintDlg::OnExport)}};
  return &map;
}

BOOL CPrintDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A stored position moves the dialog without changing its size; if none can be parsed, the
  // dialog stays where it was opened.
  if (const auto at = ParsePosition(BrowserApp().GetProfileString(kPositionKey)))
    SetWindowPos(nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  list_.Attach(static_cast<CComboBox*>(GetDlgItem(IDC_PRINT_RESULT_SET)));
  // OK starts disabled and is enabled once a selected result has a job with working device
  // objects.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  // When the start node was found, its job is loaded at once instead of waiting for the user to
  // pick an entry.
  if (list_.Fill(start_)) OnSelChangeResultSet();
  if ((Browser().flags & kFlagNoExport) != 0) {
    // Must be set before UpdateControls runs at the end, which would otherwise enable the export
    // button again as soon as there is a job.
    exportHidden_ = true;
    if (CWnd* button = GetDlgItem(IDC_PRINT_EXPORT)) {
      button->ShowWindow(SW_HIDE);
      button->EnableWindow(FALSE);
    }
  }
  SetDlgItemText(IDC_PRINT_COPIES, Number(copies_).c_str());
  SetDlgItemText(IDC_PRINT_REPEAT, Number(repeatColumns_).c_str());
  UpdateControls();
  return TRUE;
}

// Deletes the job only while the dialog owns it, then clears both fields together, so a second
// call does nothing. Call it before job_ is given another job, or the dialog's own one would leak.
void CPrintDlg::DropOwnJob() {
  if (job_ != nullptr && !nodeOwnsJob_) delete job_;
  job_ = nullptr;
  nodeOwnsJob_ = false;
}

bool CPrintDlg::HasSelectedRows() const {
  return node_ != nullptr && node_->GetReport() != nullptr &&
         node_->GetReport()->GetSelectedCount() > 0;
}

// Loads the picked node's job into the dialog's fields and controls. OK is switched off first, so
// an empty selection leaves it disabled.
void CPrintDlg::OnSelChangeResultSet() {
  CWnd* ok = GetDlgItem(IDOK);
  if (ok != nullptr) ok->EnableWindow(FALSE);
  CBrowseNode* node = list_.SelectedNode();
  if (node == nullptr) return;
  // Picking the same node again must not reload the job, as that would overwrite choices the user
  // has made since.
  if (node == node_) {
    if (ok != nullptr) ok->EnableWindow(TRUE);
    return;
  }
  node_ = node;
  report::CReport* result = node->GetReport();
  // A node may be listed without its report in memory. Only an archived one can load it now; for
  // an output node, or when loading fails, the method stops here.
  if (result == nullptr) {
    auto* archived = dynamic_cast<COutputArchiveBrowseNode*>(node);
    if (node->GetSortGroup() == kGroupOutput || archived == nullptr || !archived->LoadReport())
      return;
    result = node->GetReport();
    if (result == nullptr) return;
  }
  std::string caption;
  result->GetCaption(caption, 0);
  DropOwnJob();
  // A job the node already has is edited in place and stays the node's. Otherwise a new one is
  // made for the dialog, and nodeOwnsJob_ stays false until ApplySettings hands it over.
  job_ = static_cast<CPrintJob*>(node->GetPrintJob());
  nodeOwnsJob_ = job_ != nullptr;
  if (job_ == nullptr) job_ = new CPrintJob(result, nullptr);
  // A failure is reported with the result's caption and leaves OK disabled, yet the fields below
  // are still filled from the job.
  if (!job_->CreateDeviceObjects()) {
    auto* message = new CMessage(kMsgSetupFailed, kMessageWarning, kStyleOk, caption.c_str());
    message->Log();
    message->Display();
  } else if (ok != nullptr) {
    ok->EnableWindow(TRUE);
  }
  const DWORD options = job_->Options();
  allPages_ = (options & kOptPageRange) == 0;
  // The page fields show numbers only when the job has a page range. A range of 3 to 5 shows "3"
  // and "5", and a bound of 0 shows as empty.
  SetDlgItemText(IDC_PRINT_FROM,
                 allPages_ || job_->FirstPage() == 0 ? "" : Number(job_->FirstPage()).c_str());
  SetDlgItemText(IDC_PRINT_TO,
                 allPages_ || job_->LastPage() == 0 ? "" : Number(job_->LastPage()).c_str());
  // A stored choice of selected rows is dropped when the result has no rows selected at the
  // moment.
  selectedOnly_ = (options & kOptSelectedOnly) != 0 && HasSelectedRows();
  // A job with no copies set, or a negative number, is shown as one copy.
  copies_ = job_->Copies() > 0 ? job_->Copies() : 1;
  SetDlgItemText(IDC_PRINT_COPIES, Number(copies_).c_str());
  presentation_ = PresentationFromOptions(options);
  repeatColumns_ = job_->RepeatColumns();
  SetDlgItemText(IDC_PRINT_REPEAT, Number(repeatColumns_).c_str());
  UpdateControls();
  ShowPrinterName();
  // The frame follows the choice and shows the picked result, unless it is already the one on
  // show.
  if (CurrentResult() != result) FrameHost().showReport(result);
}

DWORD CPrintDlg::CurrentOptions() const {
  // Combines the job's stored options with the presentation chosen in the dialog; without a job
  // the base is 0. Nothing is written to the job.
  return ComputeOptions(job_ != nullptr ? job_->Options() : 0, presentation_);
}

bool CPrintDlg::GetProperty(const char* column, RtmValue& value) const {
  // The options are computed afresh, so a reader sees choices that have not been stored yet. The
  // column name must not be null, since a string is built from it.
  if (std::string(column) == kProfileOptions) {
    value = RtmValue::Number(static_cast<LONG>(CurrentOptions()));
    return true;
  }
  return job_ != nullptr && job_->GetProfileValue(column, value);
}

// Redraws the controls from the member fields, so a handler sets its field first and then calls
// this. The paired buttons are set as opposites from a single flag, which keeps them from
// disagreeing.
void CPrintDlg::UpdateControls() {
  const auto enable = [this](int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  };
  CheckDlgButton(IDC_PRINT_ALL, allPages_ ? 1 : 0);
  CheckDlgButton(IDC_PRINT_PAGES, allPages_ ? 0 : 1);
  if (allPages_) {
    SetDlgItemText(IDC_PRINT_FROM, "");
    SetDlgItemText(IDC_PRINT_TO, "");
  }
  enable(IDC_PRINT_FROM, !allPages_);
  enable(IDC_PRINT_TO, !allPages_);
  CheckDlgButton(IDC_PRINT_SELECTION, selectedOnly_ ? 1 : 0);
  CheckDlgButton(IDC_PRINT_ENTIRE, selectedOnly_ ? 0 : 1);
  enable(IDC_PRINT_SELECTION, HasSelectedRows());
  CheckDlgButton(IDC_PRINT_COLLATE, collate_ ? 1 : 0);
  // Collating needs at least two copies. The collate choice itself is kept while the box is
  // disabled, so it returns when the number goes up again.
  enable(IDC_PRINT_COLLATE, copies_ >= 2);
  CheckDlgButton(IDC_PRINT_TABULAR, presentation_.tabular ? 1 : 0);
  CheckDlgButton(IDC_PRINT_MASTER_DETAIL, presentation_.masterDetail ? 1 : 0);
  CheckDlgButton(IDC_PRINT_INDENTED, presentation_.indented ? 1 : 0);
  CheckDlgButton(IDC_PRINT_ITEM_PER_LINE, presentation_.itemPerLine ? 1 : 0);
  // Spanning, wrapping and repeated columns can be set only while the tabular presentation is
  // chosen.
  for (int id : {IDC_PRINT_SPAN, IDC_PRINT_WRAP, IDC_PRINT_REPEAT_LABEL, IDC_PRINT_REPEAT,
                 IDC_PRINT_REPEAT_COLS})
    enable(id, presentation_.tabular);
  CheckDlgButton(IDC_PRINT_WRAP, presentation_.wrap ? 1 : 0);
  CheckDlgButton(IDC_PRINT_SPAN, presentation_.wrap ? 0 : 1);
  enable(IDC_PRINT_SETUP, job_ != nullptr);
  enable(IDC_PRINT_PREVIEW, job_ != nullptr);
  if (!exportHidden_) enable(IDC_PRINT_EXPORT, job_ != nullptr);
}

void CPrintDlg::ShowPrinterName() {
  std::string name;
  // A missing job and a job without a printer name both show the text for no printer.
  if (job_ == nullptr || !job_->GetPrinterName(name)) name = LoadBrowserString(kStrNoPrinter);
  SetDlgItemText(IDC_PRINT_PRINTER, name.c_str());
}

void CPrintDlg::OnAll() {
  allPages_ = Checked(IDC_PRINT_ALL);
  UpdateControls();
}

void CPrintDlg::OnPages() {
  allPages_ = !Checked(IDC_PRINT_PAGES);
  UpdateControls();
  // Moves the focus to the first page field, which UpdateControls has just enabled.
  if (!allPages_) GotoDlgCtrl(GetDlgItem(IDC_PRINT_FROM));
}

void CPrintDlg::OnSelection() {
  selectedOnly_ = Checked(IDC_PRINT_SELECTION);
  UpdateControls();
}

void CPrintDlg::OnEntire() {
  selectedOnly_ = !Checked(IDC_PRINT_ENTIRE);
  UpdateControls();
}

void CPrintDlg::OnCollate() {
  collate_ = Checked(IDC_PRINT_COLLATE);
  UpdateControls();
}

void CPrintDlg::OnPresentation() {
  presentation_.tabular = Checked(IDC_PRINT_TABULAR);
  presentation_.masterDetail = Checked(IDC_PRINT_MASTER_DETAIL);
  presentation_.indented = Checked(IDC_PRINT_INDENTED);
  presentation_.itemPerLine = Checked(IDC_PRINT_ITEM_PER_LINE);
  UpdateControls();
}

void CPrintDlg::OnOverflow() { presentation_.wrap = Checked(IDC_PRINT_WRAP); }

void CPrintDlg::OnCopiesChange() {
  // Follows the typing without complaining. Text that gives no number of at least 1 leaves copies_
  // as it was, and large values are capped: 250000 becomes 100000. The full check with an error
  // message waits for ApplySettings.
  const auto n = ParseWholeNumber(GetDlgItemText(IDC_PRINT_COPIES));
  if (n && *n >= 1) {
    copies_ = static_cast<int>(std::min<long>(*n, 100000));
    UpdateControls();
  }
}

// Checks the typed values and writes them into the job, which must not be null; Finish and
// OnExport test that first. On false, those callers leave the dialog open so that the user can
// correct the entry.
bool CPrintDlg::ApplySettings() {
  std::string printer;
  if (!job_->GetPrinterName(printer)) {
    ShowError(kMsgSelectPrinter);
    return false;
  }
  // The number of repeated columns is checked against the columns this result really has.
  const int columns = static_cast<int>(job_->Report()->GetColumnCount());
  const auto repeat = CheckRepeatColumns(GetDlgItemText(IDC_PRINT_REPEAT), columns);
  if (!repeat) {
    ShowError(kMsgRepeatColumnsInvalid);
    return false;
  }
  repeatColumns_ = *repeat;
  // Options and repeated columns are stored ahead of the layout, so that the pages are laid out
  // with the new choices.
  if (!job_->SetProfileValue(kProfileOptions,
                             RtmValue::Number(static_cast<LONG>(CurrentOptions()))))
    return false;
  job_->SetRepeatColumns(repeatColumns_);
  if (!job_->CreateDeviceObjects() || !job_->LayoutPages(0)) return false;
  // The field is read again instead of using copies_, which can lag behind it: after "3" is
  // changed to "0", copies_ is still 3.
  const auto copies = CheckCopies(GetDlgItemText(IDC_PRINT_COPIES));
  if (!copies) {
    ShowError(kMsgCopiesInvalid);
    return false;
  }
  PageRange range;
  // With all pages chosen the page fields are not read, and the range keeps its default value.
  if (!allPages_) {
    const auto checked =
        CheckPageRange(GetDlgItemText(IDC_PRINT_FROM), GetDlgItemText(IDC_PRINT_TO));
    if (!checked) {
      ShowError(kMsgPageRangeInvalid);
      return false;
    }
    range = *checked;
  }
  job_->SetOption(kOptSelectedOnly, selectedOnly_);
  job_->SetCopies(*copies);
  // For a single copy the job's collate option is left as it was.
  if (*copies > 1) job_->SetOption(kOptCollate, collate_);
  job_->SetPageRange(range.from, range.to);
  if (!job_->Paginate()) return false;
  // Handing the job over comes last, so a failed check above leaves a new job with the dialog.
  // Once the node has taken it, the flag keeps the destructor from deleting it.
  if (!nodeOwnsJob_ && !node_->SetPrintJob(job_)) return false;
  nodeOwnsJob_ = true;
  return true;
}

void CPrintDlg::SavePosition() {
  RECT r{};
  GetWindowRect(&r);
  BrowserApp().WriteProfileString(kPositionKey, FormatPosition(POINT{r.left, r.top}).c_str());
}

void CPrintDlg::Finish(bool preview) {
  // Printing and previewing need a device context, so without one the call does nothing.
  if (job_ == nullptr || job_->DeviceContext() == nullptr) return;
  preview_ = preview;
  if (!ApplySettings()) {
    // Taken back so that the request for a preview does not survive a failed attempt.
    preview_ = false;
    return;
  }
  SavePosition();
  EndDialog(IDOK);
}

void CPrintDlg::OnOK() { Finish(false); }
void CPrintDlg::OnPreview() { Finish(true); }

void CPrintDlg::OnExport() {
  // Unlike Finish, this does not ask for a device context beforehand; ApplySettings creates the
  // device objects itself. The export flag is set only after it has succeeded.
  if (job_ == nullptr || !ApplySettings()) return;
  export_ = true;
  SavePosition();
  EndDialog(IDOK);
}

void CPrintDlg::OnCancel() {
  // A job that was never handed over is deleted. One that belongs to the node stays, and is laid
  // out again if page set-up was accepted in the meantime.
  if (!nodeOwnsJob_) {
    DropOwnJob();
  } else if (!setupUnchanged_ && job_ != nullptr) {
    if (job_->CreateDeviceObjects()) job_->LayoutPages(0);
  }
  SavePosition();
  EndDialog(IDCANCEL);
}

void CPrintDlg::OnPageSetup() {
  if (job_ == nullptr) return;
  const int result = PrintWindows().pageSetup(this, job_);
  // Besides OK, the sheet can end with 3 or 4, which close this dialog as well: 3 goes on to print
  // and 4 to the preview.
  if (result == IDOK)
    setupUnchanged_ = false;
  else if (result == 3)
    Finish(false);
  else if (result == 4)
    Finish(true);
}

void CPrintDlg::OnChoosePrinter() {
  if (job_ == nullptr || job_->DeviceContext() == nullptr) return;
  // Takes the orientation from the current options and the copies from the dialog, so the printer
  // dialog opens on the user's choices.
  const DWORD options = CurrentOptions();
  pm::platform::ui::PrinterSettings settings;
  std::string name;
  if (job_->GetPrinterName(name)) settings.printerName = job_->Printer().device;
  settings.landscape = (options & kOptLandscape) != 0;
  settings.copies = copies_;
  std::unique_ptr<QPrinter> printer;
  HDC dc = nullptr;
  if (!pm::platform::ui::PrintSetupDialog(GetSafeHwnd(), settings, &printer, &dc)) return;
  // The dialog's device context is not used: the job creates its own further down, so this one is
  // released here.
  if (dc != nullptr) DeleteDC(dc);
  platform::PrinterDefaults chosen = job_->Printer();
  // Without printers of the system the dialog names none: the job's printer
  // (the default one) stays, with what was chosen for it.
  if (!settings.printerName.empty()) chosen.device = settings.printerName;
  // The orientation is marked as a valid field along with its value, as the mode's reader goes by
  // the field bits.
  chosen.mode.fields |= platform::DM_ORIENTATION;
  chosen.mode.orientation =
      settings.landscape ? platform::DMORIENT_LANDSCAPE : platform::DMORIENT_PORTRAIT;
  job_->ChoosePrinter(chosen);
  // Starts from the job's stored options, not CurrentOptions, so only the orientation bit is
  // changed and the presentation choices wait for ApplySettings.
  DWORD stored = job_->Options();
  stored = settings.landscape ? (stored | kOptLandscape) : (stored & ~kOptLandscape);
  job_->SetProfileValue(kProfileOptions, RtmValue::Number(static_cast<LONG>(stored)));
  // The device objects are made anew for the chosen printer, and the name shown changes only if
  // that succeeds.
  if (job_->CreateDeviceObjects()) ShowPrinterName();
}

}  // namespace pm::reportnav::print
