/*
 * Keeps a list of the user's changes to the folder tree, saves it as a table and repeats it on a
 * freshly built tree. Changes made in the tree come in through the Record methods already marked
 * as applied, while Read adds stored ones unapplied, and Replay then applies those in order. Both
 * ways go through Add, which folds a new operation into earlier ones where they cancel out.
 * Operations name nodes by path, so each depends on the tree that the ones before it leave behind.
 * Dropped operations stay in ops_ until RemoveAll, and live_ counts the others.
 */
#include "reports/reportnav/folders/core/folder_script.h"

#include "platform/core/lfile.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/safe_file.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {

namespace {

// Answers a reference to the pointer itself, so that the functions below can set and clear it.
CFolderScript*& Held() {
  static CFolderScript* script = nullptr;
  return script;
}

std::string ScriptPath(const std::string& path) {
  if (!path.empty()) return path;
  std::string built;
  BuildDataFilePath(kFolderScriptExtension, built);
  return built;
}

}  // namespace

CFolderScript* FolderScript() { return Held(); }

CFolderScript* CreateFolderScript() {
  if (Held() == nullptr) Held() = new CFolderScript();
  return Held();
}

void SaveAndDeleteFolderScript(const std::string& path) {
  CFolderScript* script = Held();
  if (script == nullptr) return;
  script->Write(path);
  // Cleared before the delete, so FolderScript never answers a script that is being destroyed.
  Held() = nullptr;
  delete script;
}

// --- operations -------------------------------------------------------------------

BOOL CFolderOp::GetPath1(std::string& out) const {
  out = path1_;
  return path1_.empty() ? FALSE : TRUE;
}

BOOL CFolderOp::GetPath2(std::string& out) const {
  out = path2_;
  return path2_.empty() ? FALSE : TRUE;
}

// Repeats one operation on the tree. A plain FALSE leaves it unapplied but alive, so Write stores
// it again and a later Replay can retry it; Drop removes it for good.
BOOL CFolderOp::Apply() {
  if (IsDropped()) return FALSE;
  CBrowseNode* node1 = nullptr;
  CBrowseNode* node2 = nullptr;
  CBrowseNode* parent = nullptr;
  switch (code_) {
    case FOLDER_OP_NEW_FOLDER: {
      // Needs an existing parent and a free path. The second path is optional and names the
      // sibling to insert after; when it is given but not found, the folder is not made.
      if (!CBrowseNode::FindParentByPath(path1_, parent)) return FALSE;
      if (CBrowseNode::FindByPath(path1_, node1)) return FALSE;
      if (!path2_.empty() && !CBrowseNode::FindByPath(path2_, node2)) return FALSE;
      std::string name;
      CBrowseNode::GetPathName(path1_, name);
      auto* folder = new CBrowseNode(name);
      if (node2 == nullptr)
        folder->AttachToParent(parent, kAttachSorted);
      else
        folder->InsertAfter(node2);
      folder->SetFlags(kNodeRenamable);
      const CBrowseNode* prev = folder->PrevSibling();
      const CBrowseNode* next = folder->NextSibling();
      // The new folder gets a row only where its level is on show: directly below the display
      // folder, or beside a neighbour that has a row.
      if (folder->Parent() == Folders().display || (prev != nullptr && prev->IsShown()) ||
          (next != nullptr && next->IsShown()))
        folder->EnsureShown();
      break;
    }
    case FOLDER_OP_DELETE:
      if (!CBrowseNode::FindByPath(path1_, node1)) return FALSE;
      if (node1->IsShown()) node1->RemoveFromList();
      node1->Detach();
      break;
    case FOLDER_OP_COPY: {
      if (!CBrowseNode::FindByPath(path1_, node1) || !CBrowseNode::FindByPath(path2_, node2))
        return FALSE;
      CBrowseNode* copy = node1->Clone();
      if (copy == nullptr) return FALSE;
      copy->AttachToParent(node2, kAttachSorted);
      break;
    }
    case FOLDER_OP_MOVE:
      if (!CBrowseNode::FindByPath(path1_, node1) || !CBrowseNode::FindByPath(path2_, node2))
        return FALSE;
      // Only parameter 1 means inside the target; 0 and the -1 of an operation without a parameter
      // both pass false.
      node1->MoveTo(node2, parameter_ == 1);
      break;
    case FOLDER_OP_RUN_REPORT: {
      const std::string newQueries = LoadBrowserString(kStrNewQueries);
      const char* cursor = path1_.c_str();
      WORD group = 0;
      std::string name;
      // Nothing is run here; the path only returns to the run-report list. The whole path is
      // checked first, and one that passes through a repository or the new-queries folder drops
      // the operation. The cursor walks inside path1_, which must not change during the loop.
      while (CBrowseNode::ParsePathComponent(group, name, cursor)) {
        if (group == kGroupRepository || name == newQueries) {
          Drop();
          return FALSE;
        }
      }
      if (!CBrowseNode::FindByPath(path1_, node1)) return FALSE;
      FolderFrame().addRecentPath(node1->Path());
      break;
    }
    case FOLDER_OP_RENAME: {
      if (!CBrowseNode::FindByPath(path1_, node1)) return FALSE;
      std::string name;
      // The second path is the full new path, of which only the last name is used.
      if (!CBrowseNode::GetPathName(path2_, name) || name.empty()) return FALSE;
      node1->SetName(name);
      node1->SetFlags(kNodeRenamed);
      break;
    }
    case FOLDER_OP_KEEP_OUTPUT: {
      // Without an archive table the operation stays for a later try, whereas a table that lacks
      // the row shows that the result is gone, and the operation is dropped.
      if (OutputArchiveTable() == 0) return FALSE;
      const HRTMROW row = FindArchiveRow(path1_, parameter_);
      if (row == 0) {
        Drop();
        return FALSE;
      }
      if (!CBrowseNode::FindParentByPath(path1_, parent)) return FALSE;
      PlaceArchivedResult(row, parent);
      break;
    }
    default:
      return FALSE;
  }
  MarkApplied();
  return TRUE;
}

// --- the script --------------------------------------------------------------------

void CFolderScript::RecordNode(WORD code, CBrowseNode* node1, CBrowseNode* node2) {
  // -1 stands for no parameter; Read uses the same value for a null cell.
  RecordNodes(code, node1, node2, -1);
}

void CFolderScript::RecordNodes(WORD code, CBrowseNode* node1, CBrowseNode* node2, LONG parameter) {
  auto* op = new CFolderOp(code, node1 != nullptr ? node1->Path() : std::string(),
                           node2 != nullptr ? node2->Path() : std::string(), parameter);
  // Add takes ownership only when it answers TRUE; otherwise the operation is still the caller's
  // to delete. It is marked as applied because the caller makes the change itself, and Replay must
  // not repeat it.
  if (!Add(op, TRUE)) delete op;
}

void CFolderScript::RecordPaths(WORD code, const std::string& path1, const std::string& path2) {
  auto* op = new CFolderOp(code, path1, path2, -1);
  if (!Add(op, TRUE)) delete op;
}

BOOL CFolderScript::AddLoaded(WORD code, const std::string& path1, const std::string& path2,
                              LONG parameter) {
  auto* op = new CFolderOp(code, path1, path2, parameter);
  if (Add(op, FALSE)) return TRUE;
  delete op;
  return FALSE;
}

BOOL CFolderScript::Add(CFolderOp* operation, BOOL markApplied) {
  if (operation == nullptr) return FALSE;
  bool dropped = false;
  const WORD code = operation->Code();
  // Runs from the newest operation to the oldest and stops once the new one has been absorbed.
  for (size_t i = ops_.size(); i-- > 0 && !dropped;) {
    CFolderOp* earlier = ops_[i];
    if (earlier == nullptr || earlier->IsDropped()) continue;
    const WORD before = earlier->Code();
    if (code == FOLDER_OP_DELETE) {
      if ((before == FOLDER_OP_NEW_FOLDER || before == FOLDER_OP_RUN_REPORT ||
           before == FOLDER_OP_KEEP_OUTPUT) &&
          earlier->Path1() == operation->Path1()) {
        earlier->Drop();
        --live_;
        // Deleting a folder made in this script, or a kept output, cancels both operations. A
        // dropped run does not cancel the deletion, as the report itself still has to go on
        // replay.
        if (before != FOLDER_OP_RUN_REPORT) dropped = true;
      }
    } else if (code == FOLDER_OP_RUN_REPORT) {
      if (before == FOLDER_OP_RUN_REPORT && earlier->Path1() == operation->Path1()) {
        // Only the latest run of a path counts. Recording a new folder, run R and run R again
        // takes live_ through 1 and 2, down to 1 and back to 2, while ops_ holds three entries.
        earlier->Drop();
        --live_;
      }
    } else if (code == FOLDER_OP_RENAME) {
      if (before == FOLDER_OP_KEEP_OUTPUT && earlier->Path1() == operation->Path1()) {
        // The kept output takes the new path directly, so no separate rename is stored.
        earlier->SetPath1(operation->Path2());
        dropped = true;
      }
    }
  }
  if (dropped) return FALSE;
  if (markApplied) operation->MarkApplied();
  ops_.push_back(operation);
  ++live_;
  return TRUE;
}

BOOL CFolderScript::Replay() {
  // The count is fixed up front and ops_ is read by index, so operations appended during the
  // replay would neither be visited nor upset the loop.
  const size_t count = ops_.size();
  for (size_t i = 0; i < count; ++i) {
    CFolderOp* op = ops_[i];
    if (op == nullptr || op->IsDropped() || op->IsApplied()) continue;
    op->Apply();
    // An operation that finds its result gone drops itself: it no longer counts.
    if (op->IsDropped()) --live_;
  }
  return TRUE;
}

// Stores each operation that is not dropped, applied or not, because the next start builds the
// tree anew and needs them all.
BOOL CFolderScript::Write(const std::string& path) {
  const std::string file = ScriptPath(path);
  HRTM table = 0;
  for (CFolderOp* op : ops_) {
    if (op == nullptr || op->IsDropped()) continue;
    // Created at the first live operation, so a script without one has no table and writes an
    // empty file.
    if (table == 0) {
      table = rtm_create(kFolderScriptTable, live_, 4);
      rtm_col_add(table, RTM_COL_LONG, "op code");
      rtm_col_add(table, RTM_COL_STRING, "node 1");
      rtm_col_add(table, RTM_COL_STRING, "node 2");
      rtm_col_add(table, RTM_COL_LONG, "param");
      // Both paths and the parameter may be null; the op code may not.
      for (int c = 1; c <= 3; ++c) rtm_col_init_null(table, c);
    }
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Number(op->Code()));
    if (!op->Path1().empty()) rtm_row_set(table, row, 1, RtmValue::Text(op->Path1().c_str()));
    if (!op->Path2().empty()) rtm_row_set(table, row, 2, RtmValue::Text(op->Path2().c_str()));
    rtm_row_set(table, row, 3, RtmValue::Number(op->Parameter()));
  }
  const SafeWriteResult written = WriteFileSafely(file, [&](HFILE out) {
    if (table == 0 || rtm_get_nrows(table) == 0) return true;  // an empty script: 0 bytes
    return rtm_write(out, table, 0, -1, -1, nullptr, nullptr) != 0;
  });
  // Deleted only now, as the write callback above still uses the table.
  if (table != 0) rtm_delete(table);
  return written == SafeWriteResult::kWritten ? TRUE : FALSE;
}

BOOL CFolderScript::Read(const std::string& path) {
  const std::string name = ScriptPath(path);
  const HFILE file = _lopen(name.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return FALSE;
  // Seeking to the end gives the size, and the second seek goes back to the start for rtm_read. A
  // file of 0 bytes, which Write makes for an empty script, answers FALSE here.
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  HRTM table = 0;
  const bool read = size > 0 && rtm_read(file, &table, 0, nullptr, nullptr) != 0 && table != 0;
  _lclose(file);
  if (!read) {
    // A failed read may still have left a table, which has to be released.
    if (table != 0) rtm_delete(table);
    return FALSE;
  }
  // Rows are read only when the table has its four columns of their types.
  const int code = CellColumn(table, "op code");
  const int node1 = CellColumn(table, "node 1");
  const int node2 = CellColumn(table, "node 2");
  const int param = CellColumn(table, "param");
  const bool usable = code >= 0 && node1 >= 0 && node2 >= 0 && param >= 0 &&
                      rtm_col_type(table, node1) == RTM_COL_STRING &&
                      rtm_col_type(table, node2) == RTM_COL_STRING &&
                      rtm_col_type(table, code) <= RTM_COL_LONG &&
                      rtm_col_type(table, param) <= RTM_COL_LONG;
  for (DWORD i = 0; usable && i < rtm_get_nrows(table); ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    const LONG parameter = CellIsNull(row, param) ? -1 : CellNumber(table, row, param);
    // Goes through Add, so stored rows are folded like recorded operations.
    AddLoaded(static_cast<WORD>(CellNumber(table, row, code)), CellText(table, row, node1),
              CellText(table, row, node2), parameter);
  }
  rtm_delete(table);
  return usable ? TRUE : FALSE;
}

void CFolderScript::RemoveAll() {
  for (CFolderOp* op : ops_) delete op;
  ops_.clear();
  // Reset together with the list, since Add and Replay only adjust the count by one at a time.
  live_ = 0;
}

}  // namespace pm::reportnav
