/*
 * Holds the state behind the export dialog and runs an export from it. Open loads the job's
 * options and the saved profile values, and the click methods then keep c_, the state of the
 * controls, consistent and recompute whether Export is enabled. Export hands the choices to the
 * target and lays out the pages. ExportResult ties this together: it finds or makes the node's
 * print job, shows the dialog and starts the output if the dialog asks for it.
 */
#include "reports/reportnav/export/core/export_command.h"

#include <cstdio>
#include <memory>

#include "platform/core/services.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav {
namespace {

constexpr const char* kPositionKey = "export dialog position";
constexpr const char* kTargetKey = "export target";
constexpr const char* kMediumKey = "export medium";

bool Offers(const CExportTarget* target, DWORD bit) {
  return target != nullptr && (target->Presentations() & bit) != 0;
}

}  // namespace

CExportDialogModel::CExportDialogModel(CBrowseNode* node, print::CPrintJob* job)
    : node_(node), job_(job) {}

// Null when the index is out of range, including the -1 that Open sets for an empty list.
CExportTarget* CExportDialogModel::Target() const {
  const auto& list = ExportTargets();
  return c_.target >= 0 && c_.target < static_cast<int>(list.size()) ? list[c_.target] : nullptr;
}

bool CExportDialogModel::HasPosition(POINT& topLeft) const {
  const std::string text = BrowserApp().GetProfileString(kPositionKey);
  long x = 0, y = 0;
  // The separator is matched but not counted, so "120,80" and "120 80" both give 2. Anything else,
  // such as an empty profile value, leaves topLeft untouched.
  if (std::sscanf(text.c_str(), "%ld%*[ ,]%ld", &x, &y) != 2) return false;
  topLeft = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  return true;
}

void CExportDialogModel::Open() {
  options_ = job_ != nullptr ? job_->Options() : 0;
  presentation_ = options_ & kPresentationBits;
  const std::string medium = BrowserApp().GetProfileString(kMediumKey);
  // Without a saved medium the members keep their present values.
  if (!medium.empty()) {
    fileMedium_ = medium == "file";
    clipboardMedium_ = medium == "clipboard";
  }
  c_.file = fileMedium_;
  c_.clipboard = clipboardMedium_;
  const std::string remembered = BrowserApp().GetProfileString(kTargetKey);
  const auto& list = ExportTargets();
  // The first target stays chosen when the remembered name is no longer in the list.
  c_.target = list.empty() ? -1 : 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->Name() == remembered) {
      c_.target = static_cast<int>(i);
      break;
    }
  }
  TargetChanged();
}

void CExportDialogModel::SelectTarget(int index) {
  c_.target = index;
  TargetChanged();
}

bool CExportDialogModel::AnyPresentation() const {
  return c_.tabular || c_.withDuplicates || c_.masterDetail || c_.indented || c_.itemPerLine;
}

void CExportDialogModel::TargetChanged() {
  CExportTarget* target = Target();
  if (target == nullptr) {
    c_.description.clear();
    UpdateExportButton();
    return;
  }
  c_.description = target->Description();
  if (const DWORD preferred = target->GetPreferredPresentation(job_); preferred != 0)
    presentation_ = preferred;
  // A choice the target doesn't offer is unchecked, but presentation_ keeps it, so it can return
  // with a target that offers it.
  const auto radio = [&](DWORD bit, bool& enabled, bool& checked) {
    enabled = Offers(target, bit);
    checked = enabled && presentation_ == bit;
  };
  bool tabularChecked = false;
  radio(kPresentTabular, c_.tabularEnabled, tabularChecked);
  radio(kPresentMasterDetail, c_.masterDetailEnabled, c_.masterDetail);
  radio(kPresentIndented, c_.indentedEnabled, c_.indented);
  radio(kPresentItemPerLine, c_.itemPerLineEnabled, c_.itemPerLine);
  c_.tabular = tabularChecked;
  // Cleared before AnyPresentation is asked below, or a mark from the previous target would count
  // as a choice.
  c_.withDuplicates = false;
  if (Offers(target, kPresentTabular)) {
    if (!AnyPresentation()) c_.tabular = true;
    c_.withDuplicatesEnabled = true;
    c_.tabularEnabled = target->AllowsSuppression();
    // A target that can't suppress repeated values gets "with duplicates" in place of plain
    // tabular; so does one that can, if the user last chose it.
    if (c_.tabular && (withDuplicates_ || !target->AllowsSuppression())) {
      c_.tabular = false;
      c_.withDuplicates = true;
    }
    if (c_.tabular || c_.withDuplicates) {
      c_.headingsEnabled = true;
      c_.headings = exportHeadings_;
    }
  } else {
    c_.withDuplicates = c_.withDuplicatesEnabled = false;
    c_.headings = c_.headingsEnabled = false;
  }
  if (target->AllowsFile()) {
    c_.fileEnabled = true;
    // File is the default where both media are allowed; the clipboard keeps its place if it was
    // already chosen.
    c_.file = !(target->AllowsClipboard() && c_.clipboard);
  } else {
    c_.file = c_.fileEnabled = false;
  }
  if (target->AllowsClipboard()) {
    c_.clipboardEnabled = true;
    if (!(target->AllowsFile() && c_.file)) c_.clipboard = true;
  } else {
    c_.clipboard = c_.clipboardEnabled = false;
  }
  if (c_.file && c_.clipboard) c_.clipboard = false;
  UpdateExportButton();
}

void CExportDialogModel::ClickPresentation(DWORD bit, bool withDuplicates) {
  c_.tabular = bit == kPresentTabular && !withDuplicates;
  c_.withDuplicates = bit == kPresentTabular && withDuplicates;
  c_.masterDetail = bit == kPresentMasterDetail;
  c_.indented = bit == kPresentIndented;
  c_.itemPerLine = bit == kPresentItemPerLine;
  presentation_ = bit;
  // Kept apart from the control's state, so the tabular variant survives a click on another layout
  // and comes back in TargetChanged.
  if (bit == kPresentTabular) withDuplicates_ = withDuplicates;
  if (bit == kPresentTabular) {
    c_.headingsEnabled = true;
    c_.headings = exportHeadings_;
  } else {
    // The box is cleared but exportHeadings_ is not, so the user's setting returns with a tabular
    // layout.
    c_.headingsEnabled = c_.headings = false;
  }
  UpdateExportButton();
}

void CExportDialogModel::ClickMedium(bool file) {
  if (file ? !c_.fileEnabled : !c_.clipboardEnabled) return;
  c_.file = file;
  c_.clipboard = !file;
  UpdateExportButton();
}

void CExportDialogModel::ClickHeadings(bool on) {
  exportHeadings_ = on;
  c_.headings = on;
}

// A direct target needs no layout, and a target that allows neither file nor clipboard needs no
// medium; otherwise one of each must be chosen.
void CExportDialogModel::UpdateExportButton() {
  CExportTarget* target = Target();
  c_.exportEnabled =
      target != nullptr &&
      (target->ExportsDirectly() || !target->NeedsPresentation() || AnyPresentation()) &&
      ((!target->AllowsFile() && !target->AllowsClipboard()) || c_.file || c_.clipboard);
}

void CExportDialogModel::SaveSettings(POINT topLeft) {
  char position[64];
  // HasPosition reads this form back, for example "120,80".
  std::snprintf(position, sizeof position, "%ld,%ld", static_cast<long>(topLeft.x),
                static_cast<long>(topLeft.y));
  BrowserApp().WriteProfileString(kPositionKey, position);
  if (CExportTarget* target = Target())
    BrowserApp().WriteProfileString(kTargetKey, target->Name().c_str());
  BrowserApp().WriteProfileString(kMediumKey, c_.file ? "file" : "clipboard");
}

// The result tells whether the export went through, and *run whether the caller must still start
// the output. A direct target does its work here, so *run stays false even on success.
bool CExportDialogModel::Export(bool* run) {
  *run = false;
  CExportTarget* target = Target();
  if (target == nullptr || !c_.exportEnabled) return false;
  if (target->ExportsDirectly()) return target->ExportDirect(node_) != FALSE;
  target->SetShowRepeatedValues(c_.withDuplicates);
  target->SetExportHeadings(c_.headings);
  job_->SetExportTarget(target);
  // Both tabular choices share one bit. It is taken from the controls because TargetChanged can
  // fall back to tabular while presentation_ still holds a layout this target lacks.
  const DWORD chosen = (c_.tabular || c_.withDuplicates) ? kPresentTabular : presentation_;
  if (!job_->LayoutPages(chosen)) {
    // Detached again, so that a later print with this job doesn't go to the export target.
    job_->SetExportTarget(nullptr);
    return false;
  }
  if (c_.file)
    target->SetToFile();
  else if (c_.clipboard)
    target->SetToClipboard();
  *run = true;
  return true;
}

// Also false when the dialog is cancelled or a direct target has already done the export, as no
// output is started then.
bool ExportResult(CBrowseNode* node) {
  if (node == nullptr || node->GetReport() == nullptr) return false;
  auto* job = static_cast<print::CPrintJob*>(node->GetPrintJob());
  if (job == nullptr) {
    auto made = std::make_unique<print::CPrintJob>(node->GetReport(), nullptr);
    // The profile names the target; the device objects are made for it.
    made->LoadProfile();
    if (!made->EnsureExportTarget() || !made->CreateDeviceObjects() ||
        !made->LayoutPages(kPresentTabular))
      return false;
    // The target served the layout; it is the job's again only from the
    // dialog's OK to the end of the run (else a later print would export).
    made->SetExportTarget(nullptr);
    job = made.get();
    // The node takes over the job if it accepts it; if not, made still owns the job and deletes it
    // on return.
    if (!node->SetPrintJob(job)) return false;
    made.release();
  }
  bool run = false;
  if (!Exports().exportDialog(node, job, &run) || !run) return false;
  return job->StartOutput(1) != 0;
}

}  // namespace pm::reportnav
