#include "reports/reportnav/folders/core/folder_calls.h"

namespace pm::reportnav {

namespace {

template <class F, class D>
void Default(F& f, D d) {
  if (!f) f = d;
}

FolderFrameCalls WithDefaults(FolderFrameCalls c) {
  Default(c.executeReport, [](CBrowseNode*) { return 0; });
  Default(c.setQueryParameters, [](HRTM) {});
  Default(c.clearQueryParameters, [] {});
  Default(c.setBusy, [](bool) {});
  Default(c.queryCallback, []() -> KWQUERYPARAMPROC { return nullptr; });
  Default(c.showReport, [](report::CReport*) {});
  Default(c.updateResultTitle, [] {});
  Default(c.selectRunPath, [](const std::string&) {});
  Default(c.removeRunPath, [](const std::string&) {});
  Default(c.addRecentPath, [](const std::string&) {});
  Default(c.showDescription, [](CBrowseNode*) {});
  Default(c.editQuery, [](CBrowseNode*) { return 0; });
  Default(c.forgetEditedNode, [](CBrowseNode*) {});
  Default(c.executeHook, [](CBrowseNode*) { return true; });
  Default(c.refreshFolderPane, [](CBrowseNode*) {});
  Default(c.selectedNodes, [] { return std::vector<CBrowseNode*>(); });
  Default(c.beep, [] {});
  Default(c.frameWindow, []() -> HWND { return nullptr; });
  Default(c.fileMenuHasItem, [](UINT) { return false; });
  Default(c.insertFileItem, [](UINT, const std::string&) {});
  Default(c.menuBarTitles, [] { return std::vector<std::string>(); });
  Default(c.insertMenuPopup,
          [](const std::string&, const std::vector<std::pair<UINT, std::string>>&) {});
  Default(c.rowAdded, [](CBrowseNode*) {});
  Default(c.rowRemoved, [](CBrowseNode*) {});
  Default(c.rowRedraw, [](CBrowseNode*) {});
  Default(c.selectNode, [](CBrowseNode*, bool) {});
  Default(c.endEdit, [](CBrowseNode*) {});
  Default(c.showContextMenu, [](CBrowseNode*, const std::vector<NodeMenuItem>&, int, int) {});
  Default(c.startRenameTimer, [] {});
  Default(c.stopRenameTimer, [] {});
  Default(c.deleteReportDialog, [](CBrowseNode*) { return false; });
  Default(c.print, [](CBrowseNode*) { return 0; });
  Default(c.preview, [](CBrowseNode*) { return 0; });
  Default(c.deletePrintJob, [](void*) {});
  Default(c.availableReportsDialog,
          [](report::CReport*, const report::CReportRow&, CBrowseNode*) {});
  Default(c.displayOptions, [](report::CReport*, int) { return 2; });
  Default(c.currentRow, [](report::CReportRow&) { return false; });
  return c;
}

FolderFrameCalls& Calls() {
  static auto* calls = new FolderFrameCalls(WithDefaults({}));
  return *calls;
}

}  // namespace

FolderFrameCalls SetFolderFrameCalls(const FolderFrameCalls& calls) {
  FolderFrameCalls previous = Calls();
  Calls() = WithDefaults(calls);
  return previous;
}

const FolderFrameCalls& FolderFrame() { return Calls(); }

}  // namespace pm::reportnav
