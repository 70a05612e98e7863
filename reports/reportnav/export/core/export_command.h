#pragma once
// The export command: a result node's print job made ready with its export
// target, the export dialog's rules (which presentations, media and
// buttons a chosen target allows, what OK does) and the output run.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reports/reportnav/export/core/export_target.h"

namespace pm::reportnav {

// The dialog's choices, as its controls show them.
struct ExportChoices {
  int target = -1;  // index in ExportTargets(), -1: none
  bool tabular = false, withDuplicates = false, masterDetail = false, indented = false,
       itemPerLine = false;
  bool tabularEnabled = false, withDuplicatesEnabled = false, masterDetailEnabled = false,
       indentedEnabled = false, itemPerLineEnabled = false;
  bool file = false, clipboard = false, fileEnabled = false, clipboardEnabled = false;
  bool headings = false, headingsEnabled = false;
  bool exportEnabled = false;
  std::string description;
};

// The rules of the export dialog over a node's job.
class CExportDialogModel {
 public:
  CExportDialogModel(CBrowseNode* node, print::CPrintJob* job);

  // Opening: position, presentation, medium and target from the settings.
  void Open();
  void SelectTarget(int index);
  // One of the presentation radios was clicked (its bit; 0x4000 with
  // duplicates for "Tabular with duplicates").
  void ClickPresentation(DWORD bit, bool withDuplicates);
  void ClickMedium(bool file);
  void ClickHeadings(bool on);
  // OK: true when the dialog ends; *run set when the print run follows.
  bool Export(bool* run);
  // Cancel and OK keep the dialog's settings.
  void SaveSettings(POINT topLeft);
  bool HasPosition(POINT& topLeft) const;

  const ExportChoices& Choices() const { return c_; }
  CExportTarget* Target() const;
  DWORD Presentation() const { return presentation_; }

 private:
  void TargetChanged();
  void UpdateExportButton();
  bool AnyPresentation() const;

  CBrowseNode* node_;
  print::CPrintJob* job_;
  DWORD options_ = 0;
  bool fileMedium_ = true, clipboardMedium_ = false;
  bool withDuplicates_ = false, exportHeadings_ = true;
  DWORD presentation_ = 0;
  ExportChoices c_;
};

// The export of a result node: prepares its job (the target the profile
// names, "HTML" without one), shows the dialog and runs the output after
// OK. False when nothing was exported.
bool ExportResult(CBrowseNode* node);

}  // namespace pm::reportnav
