/*
 * Moves executed results between three forms: live report objects behind tree nodes, rows of a
 * result-set table, and the archive file. FillRecord writes a result into a row and RebuildResult
 * turns a row back into a result, emptying the nested cells it uses. The archive read by
 * ReadOutputArchive stays in one shared handle, from which archived nodes load their results.
 * SaveArchive goes the other way: it drops that handle, gathers the archived nodes of the tree
 * into a new table and writes it out. Ownership of nested tables and of results passes from step
 * to step, so the order of the calls matters.
 */
#include "reports/reportnav/folders/core/output_nodes.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/lfile.h"
#include "platform/core/winfile.h"

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/safe_file.h"

namespace pm::reportnav {

namespace {

// The single archive table shared by all functions here; 0 means none is held. It is returned by
// reference so that reading and deleting the archive can replace the handle.
HRTM& HeldArchive() {
  static HRTM table = 0;
  return table;
}

// A nested table taken out of its cell: the cell still owns what it holds
// while null, so the caller gets a copy and the cell lets its table go.
HRTM TakeNested(HRTM table, HRTMROW row, int column) {
  // Answers 0 for a missing column, a null cell or a handle without a valid column count. The
  // caller owns the copy, and a second call for the same cell finds it null and answers 0.
  if (column < 0 || rtm_is_null(column, row)) return 0;
  const HRTM held = rtm_row_val(column, row).low;
  if (held == 0 || rtm_get_ncols(held) < 0) return 0;
  const HRTM copy = rtm_append(0, held);
  if (copy != 0) rtm_rename(copy, rtm_name(held));
  rtm_row_set(table, row, column, RtmValue::Table(0));
  rtm_set_null(table, row, column);
  return copy;
}

void SetText(HRTM table, HRTMROW row, const char* column, const std::string& text) {
  rtm_row_set(table, row, rtm_col_index(table, column), RtmValue::Text(text.c_str()));
}

// The next archive id: above every id of the held archive and of the tree.
LONG NextArchiveId() {
  // Both sources are needed: a row of the held archive may have no node in the tree, and a newly
  // archived node has no row. With row ids 3 and 7 and a node with id 9 the answer is 10; with
  // neither rows nor nodes it is 1.
  LONG highest = 0;
  const HRTM archive = HeldArchive();
  const int column = CellColumn(archive, kColArchiveId);
  for (DWORD i = 0; column >= 0 && i < rtm_get_nrows(archive); ++i)
    highest = std::max(highest, CellNumber(archive, rtm_nth_row(archive, i), column));
  for (CBrowseNode* n = Folders().root; n != nullptr; n = n->GetNextNode())
    if (n->GetSortGroup() == kGroupArchived)
      highest = std::max(highest, static_cast<COutputArchiveBrowseNode*>(n)->ArchiveId());
  return highest + 1;
}

// Fills a result-set row from the result (the tables are copies unless the
// output table is handed over).
void FillRecord(HRTM table, HRTMROW row, report::CReport* result, const std::string& path,
                HRTM output) {
  // A result may have no node or no definition; its report id, query name and view name cells then
  // stay null, as CreateResultSetTable set them up.
  CBrowseNode* node = static_cast<CBrowseNode*>(result->Node());
  CReportDef* definition = node != nullptr ? node->GetReportDef() : nullptr;
  if (definition != nullptr) {
    SetText(table, row, kColReportId, definition->Path());
    SetText(table, row, kColQueryName, definition->GetRowName());
    if (definition->IsView()) SetText(table, row, kColViewName, definition->GetName());
  }
  SetText(table, row, kColNodePath, path);
  rtm_row_set(table, row, rtm_col_index(table, kColOutput), RtmValue::Table(output));
  // View and parameter tables go in as copies, so the result keeps its own; only the output handle
  // is stored exactly as the caller passed it.
  if (result->ViewTable() != 0)
    rtm_row_set(table, row, rtm_col_index(table, kColView),
                RtmValue::Table(rtm_append(0, result->ViewTable())));
  if (result->ParameterTable() != 0)
    rtm_row_set(table, row, rtm_col_index(table, kColParameters),
                RtmValue::Table(rtm_append(0, result->ParameterTable())));
  const std::string text = result->GetQueryText();
  if (!text.empty()) SetText(table, row, kColQueryText, text);
  const std::string description = result->GetDescription();
  if (!description.empty()) SetText(table, row, kColDescription, description);
  SetText(table, row, kColTitle, result->GetTitle());
  const RtmTime time = result->GetRunTime();
  rtm_row_set(table, row, rtm_col_index(table, kColTime), RtmValue::Time(&time));
}

// Rebuilds a result from a result-set row; the consumed cells become null.
// With a report node the texts come from its definition.
report::CReport* RebuildResult(HRTM table, HRTMROW row, CBrowseNode* reportNode, bool texts) {
  // The output is taken first because a row without one yields no result, and its other cells are
  // then left untouched. On success the new row set receives the output table.
  const HRTM output = TakeNested(table, row, CellColumn(table, kColOutput));
  if (output == 0) return nullptr;
  auto* result = new report::CReport(reportNode, new report::CReportRowSet(output));
  report::OpenReports().push_back(result);
  if (const HRTM view = TakeNested(table, row, CellColumn(table, kColView))) {
    result->LoadView(view);
    // The view is our own copy from TakeNested, so it is deleted here once the result has loaded
    // it.
    rtm_delete(view);
  }
  if (texts) {
    const int text = CellColumn(table, kColQueryText);
    if (!CellIsNull(row, text)) result->SetQueryText(CellText(table, row, text));
    const int description = CellColumn(table, kColDescription);
    if (!CellIsNull(row, description)) result->SetDescription(CellText(table, row, description));
    const int title = CellColumn(table, kColTitle);
    if (!CellIsNull(row, title)) result->SetTitle(CellText(table, row, title));
  }
  const int time = CellColumn(table, kColTime);
  // The column type is checked before the value is read as a time; a column of another type leaves
  // the result's date alone.
  if (!CellIsNull(row, time) && rtm_col_type(table, time) == RTM_COL_TIME) {
    if (const RtmTime* t = rtm_row_val(time, row).AsTime()) result->SetViewDate(*t);
  }
  return result;
}

// An archive file's message, the path in place of "%1".
void ShowFileMessage(UINT id, const std::string& path) {
  std::string text = LoadBrowserString(id);
  const size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, path);
  auto* message = new CMessage(text, kMessageError, kStyleOk);
  message->Log();
  message->Display();
}

}  // namespace

// --- output nodes ----------------------------------------------------------------

COutputBrowseNode::COutputBrowseNode(report::CReport* result) : result_(result) {
  if (result_ != nullptr) {
    result_->SetOutputNode(this);
    // During construction, virtual calls resolve to this class, so the name is built here with
    // kOutputCaption even for an archived node. Its own flags apply from the next GetName() call
    // on.
    name_ = GetName();
  }
}

COutputBrowseNode::~COutputBrowseNode() {
  // The node does not delete its result here; it only clears the result's link back, and only if
  // that still points to this node, since another node may have taken the result over.
  ReleasePrintJob();
  if (result_ != nullptr && result_->OutputNode() == this) result_->SetOutputNode(nullptr);
  result_ = nullptr;
}

std::string COutputBrowseNode::GetName() {
  // The caption is built anew at each call while there is a result. name_ keeps the last one, so
  // the node still has a name after TakeResult.
  if (result_ != nullptr) {
    std::string caption;
    result_->GetCaption(caption, CaptionFlags());
    name_ = caption;
  }
  return name_;
}

void COutputBrowseNode::SetName(const std::string& name) {
  if (result_ != nullptr) result_->SetViewName(name);
  CBrowseNode::SetName(name);
  // The base class has just stored the raw name; this replaces it with the caption that the result
  // builds from its new view name.
  GetName();
  if (result_ != nullptr && result_->IsCurrentReport()) FolderFrame().updateResultTitle();
  report::ResultFrame().refreshHistory();
}

int COutputBrowseNode::OnDoubleClick(int row, UINT keys, int x, int y) {
  // Only a click between the bitmap's left edge and the label's right edge opens the result. If
  // the result is already the current one, the click is still used up and nothing is shown again.
  if (bitmapX >= 0 && x >= bitmapX && x <= labelX + labelWidth) {
    if (result_ != nullptr && !result_->IsCurrentReport()) FolderFrame().showReport(result_);
    return 1;
  }
  return CBrowseNode::OnDoubleClick(row, keys, x, y);
}

bool COutputBrowseNode::BuildContextMenu(std::vector<NodeMenuItem>& menu) {
  const std::string name = GetName();
  menu.push_back({queryframe::ID_EDIT_FORMAT, NodeMenuText(kStrShowOptions, name)});
  menu.push_back({queryframe::ID_PRINT_NODE, NodeMenuText(kStrPrintResult, name)});
  menu.push_back({queryframe::ID_EXPORT, NodeMenuText(kStrExportResult, name)});
  menu.push_back({queryframe::ID_PREVIEW, NodeMenuText(kStrPreviewResult, name)});
  return CBrowseNode::BuildContextMenu(menu);
}

int COutputBrowseNode::CreateDragObject(DragItem& out) {
  out = DragItem();
  out.kind = kDragOutput;
  out.node = this;
  out.report = result_;
  return 1;
}

int COutputBrowseNode::SetPrintJob(void* job) {
  // Setting the job that is already held must not release it, or the node would keep a pointer to
  // a deleted job.
  if (printJob_ != nullptr && printJob_ != job) ReleasePrintJob();
  printJob_ = job;
  return 1;
}

void COutputBrowseNode::ReleasePrintJob() {
  // The print engine owns the job's type and deletes it.
  void* job = printJob_;
  // The member is cleared before the job is deleted, so a nested call during the deletion finds
  // nothing to release.
  printJob_ = nullptr;
  if (job != nullptr) NodePrinting().deletePrintJob(job);
}

// Answers the row set's own handle, not a copy; callers that store it in a table must append it to
// a new one or detach it first.
HRTM COutputBrowseNode::GetResultTable() {
  return result_ != nullptr && result_->RowSet() != nullptr ? result_->RowSet()->Table() : 0;
}

HRTM COutputBrowseNode::CreateResultSetTable(const char* name) {
  const HRTM table = rtm_create(name, 20, 11);
  rtm_col_add(table, RTM_COL_STRING, kColReportId);
  rtm_col_add(table, RTM_COL_STRING, kColQueryName);
  rtm_col_add(table, RTM_COL_STRING, kColViewName);
  rtm_col_add(table, RTM_COL_STRING, kColNodePath);
  rtm_col_add(table, RTM_COL_RTM, kColOutput);
  rtm_col_add(table, RTM_COL_RTM, kColView);
  rtm_col_add(table, RTM_COL_RTM, kColParameters);
  rtm_col_add(table, RTM_COL_STRING, kColQueryText);
  rtm_col_add(table, RTM_COL_STRING, kColDescription);
  rtm_col_add(table, RTM_COL_STRING, kColTitle);
  rtm_col_add(table, RTM_COL_TIME, kColTime);
  // These are the optional columns: report id, query name, view name, view, parameters, query text
  // and description. FillRecord sets the other four for each row, so they need no null start.
  for (int c : {0, 1, 2, 5, 6, 7, 8}) rtm_col_init_null(table, c);
  return table;
}

// The caller passes the same table variable for several nodes: the first one with a result creates
// the table, later ones add rows. The output is copied, so the result stays usable afterwards.
int COutputBrowseNode::WriteArchiveRecord(HRTM& table) {
  if (result_ == nullptr) return 0;
  if (table == 0) table = CreateResultSetTable();
  const HRTM output = GetResultTable();
  FillRecord(table, rtm_row_add(table), result_, path_, output != 0 ? rtm_append(0, output) : 0);
  return 1;
}

int COutputBrowseNode::ShowOptions() {
  if (result_ == nullptr) return 0;
  const int tab = std::atoi(BrowserApp().GetProfileString("options dialog tab", "0").c_str());
  const int end = DisplayOptions().displayOptions(result_, tab);
  // An end code of 2 keeps the print job; any other drops it, so a job made with the earlier
  // options is not used again.
  if (end != 2) ReleasePrintJob();
  return 1;
}

int COutputBrowseNode::Print() { return NodePrinting().print(this); }
int COutputBrowseNode::PrintPreview() { return NodePrinting().preview(this); }

void* COutputBrowseNode::GetReportServer() {
  CBrowseNode* node = result_ != nullptr ? static_cast<CBrowseNode*>(result_->Node()) : nullptr;
  CReportDef* definition = node != nullptr ? node->GetReportDef() : nullptr;
  return definition != nullptr ? definition->GetBaseDef()->OwnerServer() : nullptr;
}

// Ownership passes to the caller. The back link is cleared only if it still names this node, and
// the node itself stays in place without a result.
report::CReport* COutputBrowseNode::TakeResult() {
  report::CReport* result = result_;
  if (result != nullptr && result->OutputNode() == this) result->SetOutputNode(nullptr);
  result_ = nullptr;
  return result;
}

void COutputBrowseNode::SetResult(report::CReport* result) {
  result_ = result;
  if (result != nullptr) result->SetOutputNode(this);
}

int COutputBrowseNode::Remove() {
  if (result_ != nullptr) {
    // A server is found only through the result's node and its definition, so both exist inside
    // this branch. The server must be told before the delete below, because the call passes the
    // result's table.
    if (GetReportServer() != nullptr) {
      CBrowseNode* node = static_cast<CBrowseNode*>(result_->Node());
      FolderServers().resultClosed(node->GetReportDef(), GetResultTable());
    }
    delete TakeResult();
  }
  return CBrowseNode::Remove();
}

CBrowseNode* COutputBrowseNode::ArchiveTo(CBrowseNode* folder) {
  if (folder == nullptr) return nullptr;
  if (IsShown()) RemoveFromList();
  // The extra reference keeps this node alive through Detach until its result has been handed to
  // the new node. Release may destroy the node, so the lines after it use only locals.
  AddRef();
  Detach();
  report::CReport* result = TakeResult();
  // The id is chosen before the new node joins the tree, so it is above all ids in use. Row 0
  // marks that there is nothing to load from the archive.
  auto* archived = new COutputArchiveBrowseNode(result, 0, NextArchiveId());
  archived->AttachToParent(folder, kAttachLast);
  if (FolderScript() != nullptr)
    FolderScript()->RecordNodes(FOLDER_OP_KEEP_OUTPUT, archived, nullptr, archived->ArchiveId());
  Release();
  if (result != nullptr && result->IsCurrentReport()) FolderFrame().updateResultTitle();
  report::ResultFrame().refreshHistory();
  return archived;
}

// --- archived results ----------------------------------------------------------------

COutputArchiveBrowseNode::COutputArchiveBrowseNode(report::CReport* result, HRTMROW archiveRow,
                                                   LONG archiveId)
    : COutputBrowseNode(result), row_(archiveRow), archiveId_(archiveId) {
  // Until the result is rebuilt, the node shows the title stored in its archive row.
  if (result == nullptr && archiveRow != 0) {
    const HRTM archive = HeldArchive();
    name_ = CellText(archive, archiveRow, CellColumn(archive, kColTitle));
  }
}

int COutputArchiveBrowseNode::OnDoubleClick(int row, UINT keys, int x, int y) {
  // The result is rebuilt on demand at the first click on the bitmap or label. If that fails, the
  // click ends here with 0; otherwise the base class shows the report.
  if (bitmapX >= 0 && x >= bitmapX && x <= labelX + labelWidth && result_ == nullptr &&
      LoadReport() == 0)
    return 0;
  return COutputBrowseNode::OnDoubleClick(row, keys, x, y);
}

int COutputArchiveBrowseNode::CreateDragObject(DragItem& out) {
  COutputBrowseNode::CreateDragObject(out);
  out.kind = kDragArchived;
  return 1;
}

int COutputArchiveBrowseNode::Remove() {
  DWORD flags = 0;
  // OnDelete can refuse, and then nothing changes. It can also set bit 1 in flags, which leaves
  // the deletion out of the folder script. The record is made before the base class removes the
  // node.
  if (!OnDelete(flags)) return 0;
  if (!(flags & 1) && FolderScript() != nullptr) FolderScript()->RecordNode(FOLDER_OP_DELETE, this);
  return COutputBrowseNode::Remove();
}

void COutputArchiveBrowseNode::WriteArchiveRow(HRTM& table) {
  // A node whose result was never rebuilt adds no row and does not create the table.
  if (result_ == nullptr) return;
  if (table == 0) {
    table = CreateResultSetTable(kArchiveTable);
    rtm_col_add(table, RTM_COL_LONG, kColArchiveId);
  }
  report::CReportRowSet* rowSet = result_->RowSet();
  const HRTM output = rowSet != nullptr ? rowSet->Table() : 0;
  // The output table moves into the row without a copy. The row set must let go of it first, or
  // deleting the result below would affect a table that the row now holds. The node has no result
  // afterwards.
  if (rowSet != nullptr) rowSet->SetTable(0);
  const HRTMROW row = rtm_row_add(table);
  FillRecord(table, row, result_, path_, output);
  rtm_row_set(table, row, rtm_col_index(table, kColArchiveId), RtmValue::Number(archiveId_));
  delete TakeResult();
}

void COutputArchiveBrowseNode::SaveArchive(const std::string& path) {
  // From here on no archive is held, so LoadReport answers 0 for nodes that still refer to one of
  // its rows.
  DeleteOutputArchiveTable();
  HRTM table = 0;
  std::vector<COutputArchiveBrowseNode*> archived;
  for (CBrowseNode* n = Folders().root; n != nullptr; n = n->GetNextNode())
    if (n->GetSortGroup() == kGroupArchived)
      archived.push_back(static_cast<COutputArchiveBrowseNode*>(n));
  for (COutputArchiveBrowseNode* node : archived) node->WriteArchiveRow(table);
  if (table == 0) return;
  if (rtm_get_nrows(table) > 0) {
    // The row filter IsArchiveRowKept gets the table through an untyped pointer, so the integer
    // handle is widened to pointer size first.
    void* data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(table));
    const SafeWriteResult written = WriteFileSafely(path, [&](HFILE file) {
      // The lambda's answer tells WriteFileSafely whether the content was written in full; a
      // failure to create the file gets a different message from a failure to write it.
      return rtm_write(file, table, 0, -1, -1, &IsArchiveRowKept, data) != 0;
    });
    if (written != SafeWriteResult::kWritten)
      ShowFileMessage(
          written == SafeWriteResult::kCannotCreate ? kStrArchiveOpenError : kStrArchiveWriteError,
          path);
  }
  rtm_delete(table);
}

int COutputArchiveBrowseNode::LoadReport() {
  const HRTM archive = HeldArchive();
  if (row_ == 0 || archive == 0 || CellIsNull(row_, CellColumn(archive, kColOutput))) return 0;
  CBrowseNode* reportNode = nullptr;
  // Archives may spell this column with or without a space; the spaced form is tried first.
  int idColumn = CellColumn(archive, "Report Id");
  if (idColumn < 0) idColumn = CellColumn(archive, kColReportId);
  if (!CellIsNull(row_, idColumn)) {
    const std::string id = CellText(archive, row_, idColumn);
    if (CReportDef* definition = FindReportDefByPath(id.c_str()))
      reportNode = CReportBrowseNode::FindByDef(definition);
  }
  // The texts come from the row only when no report node was found, which includes a definition
  // that exists but has no node.
  report::CReport* result = RebuildResult(archive, row_, reportNode, reportNode == nullptr);
  if (result == nullptr) return 0;
  // Parameters are taken only after the rebuild has succeeded, so a failed load leaves their cell
  // as it was.
  result->SetParameterTable(TakeNested(archive, row_, CellColumn(archive, kColParameters)));
  SetResult(result);
  // The row's nested cells are now empty, so forgetting the row makes a second load answer 0. The
  // name needs the result set above, and BuildPath follows once the name is final.
  row_ = 0;
  name_ = GetName();
  BuildPath();
  return 1;
}

// --- import nodes -----------------------------------------------------------------------

CImportBrowseNode::CImportBrowseNode(const std::string& path, HRTM table)
    : CBrowseNode(path), file_(path), table_(table) {}

CImportBrowseNode::~CImportBrowseNode() {
  if (table_ != 0) rtm_delete(table_);
}

int CImportBrowseNode::Populate() {
  if (IsPopulated()) return 1;
  // Marked before the checks, so a table without usable rows is examined once: that call answers 0
  // and later ones answer 1.
  flags_ |= kNodePopulated;
  if (table_ == 0 || rtm_get_nrows(table_) == 0) return 0;
  const int output = CellColumn(table_, kColOutput);
  // The type check must come before the loop, which reads the cell's value as a table handle.
  if (output < 0 || rtm_col_type(table_, output) != RTM_COL_RTM) return 0;
  for (DWORD i = 0; i < rtm_get_nrows(table_); ++i) {
    const HRTMROW row = rtm_nth_row(table_, i);
    if (CellIsNull(row, output)) continue;
    const HRTM held = rtm_row_val(output, row).low;
    // This only looks at the nested table; RebuildResult takes it out. Results without rows or
    // columns get no node.
    if (held == 0 || rtm_get_nrows(held) == 0 || rtm_get_ncols(held) <= 0) continue;
    report::CReport* result = RebuildResult(table_, row, nullptr, true);
    if (result == nullptr) continue;
    auto* node = new COutputBrowseNode(result);
    node->AttachToParent(this, kAttachLast);
  }
  return 1;
}

// --- the archive file ---------------------------------------------------------------------

HRTM OutputArchiveTable() { return HeldArchive(); }

void DeleteOutputArchiveTable() {
  if (HeldArchive() != 0) rtm_delete(HeldArchive());
  HeldArchive() = 0;
}

bool ReadOutputArchive(const std::string& path) {
  // A held archive is never read twice, since nodes may still refer to its rows. A path that
  // cannot be opened, or an empty file, also answers true and leaves no archive held.
  if (HeldArchive() != 0) return true;
  const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return true;
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  if (size <= 0) {
    _lclose(file);
    return true;
  }
  HRTM table = 0;
  const bool read = rtm_read(file, &table, 0, nullptr, nullptr) != 0 && table != 0;
  // Closed before the table is checked, because the rename below would fail while this handle is
  // open.
  _lclose(file);
  bool usable = read;
  if (usable) {
    // Rows are only usable with these columns, of these types.
    const std::pair<const char*, int> needed[] = {{kColNodePath, RTM_COL_STRING},
                                                  {kColOutput, RTM_COL_RTM},
                                                  {kColTitle, RTM_COL_STRING},
                                                  {kColTime, RTM_COL_TIME}};
    for (const auto& [name, type] : needed) {
      const int column = CellColumn(table, name);
      if (column < 0 || rtm_col_type(table, column) != type) usable = false;
    }
    // View and parameter columns may be absent, but if present they must hold tables, because
    // TakeNested reads their cells as handles.
    for (const char* name : {kColView, kColParameters}) {
      const int column = CellColumn(table, name);
      if (column >= 0 && rtm_col_type(table, column) != RTM_COL_RTM) usable = false;
    }
  }
  if (!usable) {
    if (table != 0) rtm_delete(table);
    // Kept aside, so that the next exit does not overwrite what may still be
    // recovered.
    MoveFileEx(path.c_str(), (path + ".bad").c_str(), MOVEFILE_REPLACE_EXISTING);
    ShowFileMessage(kStrArchiveReadError, path);
    return false;
  }
  HeldArchive() = table;
  return true;
}

HRTMROW FindArchiveRow(const std::string& path, LONG archiveId) {
  const HRTM archive = HeldArchive();
  if (archive == 0) return 0;
  const int output = CellColumn(archive, kColOutput);
  const int idColumn = CellColumn(archive, kColArchiveId);
  const int pathColumn = CellColumn(archive, kColNodePath);
  for (DWORD i = 0; i < rtm_get_nrows(archive); ++i) {
    const HRTMROW row = rtm_nth_row(archive, i);
    // The choice between id and path is made for each row: with archiveId 7, a row with a null id
    // is still compared by path. With archiveId -1 the path decides throughout.
    const bool match = archiveId >= 0 && idColumn >= 0 && !CellIsNull(row, idColumn)
                           ? CellNumber(archive, row, idColumn) == archiveId
                           : CellText(archive, row, pathColumn) == path;
    // The first match ends the search. If its output has already been taken by a node, the answer
    // is 0, so one row is not used for two results.
    if (match) return CellIsNull(row, output) ? 0 : row;
  }
  return 0;
}

COutputArchiveBrowseNode* PlaceArchivedResult(HRTMROW row, CBrowseNode* parent) {
  const HRTM archive = HeldArchive();
  const int idColumn = CellColumn(archive, kColArchiveId);
  const LONG id = !CellIsNull(row, idColumn) ? CellNumber(archive, row, idColumn) : -1;
  auto* node = new COutputArchiveBrowseNode(nullptr, row, id);
  // Loaded before attaching, because the rebuilt result changes the name that the sorted insert
  // goes by. If loading fails, the node is still placed, under the title from its row.
  node->LoadReport();
  node->AttachToParent(parent, kAttachSorted);
  return node;
}

}  // namespace pm::reportnav
