/*
 * Ties nodes of the folder tree to report and view definitions that several nodes can share, and
 * carries them through running, dropping, renaming and removal. Constructing a node raises its
 * definition's count and destroying it lowers the count; RemoveReport deletes the definition once
 * its last node is gone. Delete only settles whether a node may go, and Remove then does the work.
 * The functions at the end place nodes for a definition or view and hang the result of a run below
 * the node that was run.
 */
#include "reports/reportnav/folders/core/report_node.h"

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {

CReportBrowseNode::CReportBrowseNode(std::string name, CReportDef* definition)
    : CBrowseNode(std::move(name)), definition_(definition) {
  if (definition_ != nullptr) ++definition_->References();
}

CReportBrowseNode::~CReportBrowseNode() {
  if (override_ != 0) rtm_delete(override_);
  override_ = 0;
  if (definition_ != nullptr) --definition_->References();
  // Open results can outlive the node, so their pointer back to it is cleared here to keep it from
  // dangling.
  for (report::CReport* result : report::OpenReports())
    if (result->Node() == this) result->SetReportNode(nullptr);
}

// The copy shares the definition and counts as one more reference to it; a parameter override
// stays with the original.
CBrowseNode* CReportBrowseNode::Clone() {
  return new CReportBrowseNode(definition_ != nullptr ? definition_->GetTitle() : name_,
                               definition_);
}

int CReportBrowseNode::ToggleOpen(int row, UINT keys, int x, int y) {
  FolderFrame().showDescription(this);
  return CBrowseNode::ToggleOpen(row, keys, x, y);
}

int CReportBrowseNode::OnDoubleClick(int row, UINT keys, int x, int y) {
  // The click must fall between the left edge of the bitmap and the right end of the label. With
  // bitmapX 20, labelX 40 and labelWidth 60, x from 20 to 100 runs the report; a negative bitmapX
  // rules this out and leaves the click to the base class.
  if (bitmapX >= 0 && x >= bitmapX && x <= labelX + labelWidth && CanExecute()) return Execute();
  return CBrowseNode::OnDoubleClick(row, keys, x, y);
}

bool CReportBrowseNode::BuildContextMenu(std::vector<NodeMenuItem>& menu) {
  const std::string name = GetName();
  if (CanEditReport())
    menu.push_back({queryframe::ID_EDIT_QUERY, NodeMenuText(kStrEditQuery, name)});
  menu.push_back({queryframe::ID_EXECUTE_NODE, NodeMenuText(kStrExecuteReport, name)});
  return CBrowseNode::BuildContextMenu(menu);
}

// Only tests whether a drop is possible and names the operation in the offer. A result row fits
// when one of its columns refers to the class of a parameter that is still unbound; an output fits
// when its definition is a different one with the same base.
int CReportBrowseNode::OnDragDrop(DropOffer& offer, const DragItem& item) {
  if (definition_ == nullptr) return 0;
  if (item.kind == kDragResultRow && item.row != nullptr && item.row->Report() != nullptr) {
    const report::CReport* result = item.row->Report();
    std::string parameter;
    for (int i = 0; definition_->GetParameter(i, parameter); ++i) {
      // A parameter that already has a value cannot take one from the row, and a name that yields
      // class 0 has nothing to be matched against.
      if (IsParameterBound(parameter.c_str())) continue;
      const WORD cls = ClassIdFromParameterName(parameter.c_str());
      if (cls == 0) continue;
      for (DWORD c = 0; c < result->GetColumnCount(); ++c) {
        if (static_cast<WORD>(item.row->GetReferencedValue(static_cast<LONG>(c))) == cls) {
          offer.Offer("DropRowsOnReport");
          return 1;
        }
      }
    }
    return 0;
  }
  if (item.kind == kDragOutput && item.report != nullptr) {
    CBrowseNode* node = static_cast<CBrowseNode*>(item.report->Node());
    CReportDef* other = node != nullptr ? node->GetReportDef() : nullptr;
    if (other != nullptr && other != definition_ &&
        other->GetBaseDef() == definition_->GetBaseDef()) {
      offer.Offer("DropResultOnView");
      return 1;
    }
  }
  return 0;
}

bool CReportBrowseNode::DropResultOnView(report::CReport* result) {
  if (result == nullptr || !result->ApplyViewNode(this)) return false;
  FolderFrame().showReport(result);
  return true;
}

int CReportBrowseNode::CreateDragObject(DragItem& out) {
  out = DragItem();
  out.kind = kDragReportNode;
  out.node = this;
  return 1;
}

UINT CReportBrowseNode::GetBitmap() {
  if (definition_ != nullptr && definition_->IsView()) return kBmpView;
  if (definition_ != nullptr && definition_->IsEditable()) return kBmpEditableReport;
  return kBmpReport;
}

// The name is written through to the shared definition, so nodes cloned or placed later take the
// new title.
void CReportBrowseNode::SetName(const std::string& name) {
  CBrowseNode::SetName(name);
  if (definition_ != nullptr) definition_->SetTitle(name);
}

WORD CReportBrowseNode::GetSortGroup() {
  return definition_ != nullptr && definition_->IsView() ? kGroupView : kGroupReport;
}

std::string CReportBrowseNode::GetDescription() {
  return definition_ != nullptr ? definition_->GetDescription() : std::string();
}

bool CReportBrowseNode::HasParameter(const char* name) {
  return definition_ != nullptr && definition_->HasParameter(name);
}

// Without an override the question goes up the parent chain, where a repository object answers
// with the table of its own identity.
HRTM CReportBrowseNode::GetParameterTable() {
  if (override_ != 0) return override_;
  return parent_ != nullptr ? parent_->GetParameterTable() : 0;
}

// The node owns the table it is given and frees the one it replaces. Passing the same handle again
// keeps it, and passing 0 drops the override.
void CReportBrowseNode::SetParameterOverride(HRTM table) {
  if (override_ != 0 && override_ != table) rtm_delete(override_);
  override_ = table;
}

bool CReportBrowseNode::CanEditReport() {
  if (!(Browser().flags & KWBR_SYSTEM_FOLDERS) || definition_ == nullptr) return false;
  // There must be something to edit: either a repository row or query text in the definition.
  return definition_->Row() != 0 || !definition_->GetText().empty();
}

int CReportBrowseNode::EditReport() {
  if (!CanEditReport()) return 0;
  return QueryEditing().editQuery(this);
}

// The hook can stop the run by answering false, and then the run path is left unselected too.
int CReportBrowseNode::Execute() {
  FolderFrameHost& frame = FolderFrame();
  if (!AvailableReports().executeHook(this)) return 0;
  frame.selectRunPath(path_);
  return frame.executeReport(this);
}

bool CReportBrowseNode::CanDelete() { return !(Browser().flags & KWBR_NO_REPORT_DELETE); }

// Answers 0 for a refusal, 1 when the caller should go on to remove the node, and 2 when the
// dialog for several nodes was confirmed.
int CReportBrowseNode::Delete() {
  if (definition_ == nullptr) return CanDelete() ? 1 : 0;
  const std::string title = definition_->GetTitle();
  // Fewer than two references means this is the definition's last node, so removing it also ends
  // the definition; hence the question naming the title.
  if (definition_->References() < 2) {
    const WORD group = GetSortGroup();
    if (group == kGroupServerReport) return CanDelete() ? 1 : 0;
    if (group == kGroupView) {
      auto* ask = new CMessage(kStrDeleteView, kMessageQuestion, kStyleYesNo, title.c_str());
      ask->Log();
      return ask->Display() == 1 ? 1 : 0;
    }
    // A definition with neither a repository row nor an owning server goes without a question.
    if (definition_->Row() == 0 && definition_->OwnerServer() == nullptr) return 1;
    auto* ask =
        new CMessage(kStrDeleteRepositoryReport, kMessageQuestion, kStyleYesNo, title.c_str());
    ask->Log();
    return ask->Display() == 1 ? 1 : 0;
  }
  return DeleteReportDialogs().deleteReportDialog(this) ? 2 : 0;
}

// A node is not the same as itself here; the test finds other nodes that show the same definition.
bool CReportBrowseNode::IsSameNode(CBrowseNode* other) {
  return other != nullptr && other != this && other->IsReportNode() &&
         other->GetReportDef() == definition_;
}

CReportBrowseNode* CReportBrowseNode::FindByDef(const CReportDef* definition) {
  CBrowseNode* display = Folders().display;
  if (display == nullptr || definition == nullptr) return nullptr;
  for (CBrowseNode* n = display; n != nullptr; n = n->GetNextNode()) {
    // The display folder is exempt from the level test, which would otherwise end the walk at its
    // first step.
    if (n != display && n->Level() <= display->Level()) break;
    if (n->IsReportNode() && n->GetReportDef() == definition)
      return static_cast<CReportBrowseNode*>(n);
  }
  return nullptr;
}

// Looks first in the parameter table in force for the node, then in the definition's stored list.
// Names must match exactly, including case.
bool CReportBrowseNode::IsParameterBound(const char* name) {
  if (name == nullptr) return false;
  const HRTM table = GetParameterTable();
  const int column = CellColumn(table, "Parameter Name");
  for (DWORD i = 0; column >= 0 && i < rtm_get_nrows(table); ++i)
    if (CellText(table, rtm_nth_row(table, i), column) == name) return true;
  const char* list = definition_ != nullptr ? definition_->GetParameterList() : nullptr;
  if (list != nullptr) {
    // The view's stored parameters: "name=value" items, one a line.
    const std::string text = list;
    const std::string wanted = name;
    // For the text "A=1\nB=2" and the name "B", the first item is cut to "A" and at moves to 4;
    // the second is cut to "B" and matches. Without a match, at becomes 8, past the length of 7,
    // and the loop ends. An item without "=" is compared whole.
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string item = text.substr(at, end - at);
      const size_t eq = item.find('=');
      if (eq != std::string::npos) item.resize(eq);
      if (item == wanted) return true;
      at = end + 1;
    }
  }
  return false;
}

// Removes outputs from the leaves upward, one pass over the subtree at a time. With outputs nested
// A > B > C, the first pass removes C and counts 2 with children, the second removes B and counts
// 1, and the third removes A and counts 0.
void CReportBrowseNode::DeleteOutputReports() {
  int previous = -1;
  for (;;) {
    int withChildren = 0;
    CBrowseNode* n = GetNextNode();
    while (n != nullptr && n->Level() > level_) {
      CBrowseNode* next = n->GetNextNode();
      const WORD group = n->GetSortGroup();
      if (group == kGroupOutput || group == kGroupArchived) {
        if (n->FirstChild() != nullptr) {
          ++withChildren;
        } else {
          // The node's removal may take automatic folders along; the next
          // node was taken before and is not one of them (results have none).
          if (report::CReport* result = n->GetReport())
            delete result;  // removes the node
          else
            n->Remove();
        }
      }
      n = next;
    }
    // A count equal to the previous pass means the remaining outputs keep children that this
    // method does not remove, so further passes would never end.
    if (withChildren == 0 || withChildren == previous) break;
    previous = withChildren;
  }
}

int CReportBrowseNode::Remove() { return RemoveReport(); }

// The order matters: OnDelete can still veto while nothing has changed, the rows, run path,
// results and views go while the node exists, and the node itself goes last.
int CReportBrowseNode::RemoveReport() {
  DWORD flags = 0;
  if (!OnDelete(flags)) return 0;
  // Kept in a local because the member is gone once the node is destroyed, yet the count must be
  // checked after that.
  CReportDef* definition = definition_;
  Depopulate();
  if (IsShown()) RemoveFromList();
  FolderFrameHost& frame = FolderFrame();
  frame.removeRunPath(path_);
  DeleteOutputReports();
  if (GetSortGroup() == kGroupReport || GetSortGroup() == kGroupServerReport) {
    CBrowseNode* child = firstChild_;
    while (child != nullptr) {
      // Removing a view destroys it, so its sibling is read first. The view goes through this same
      // method and so releases its own definition.
      CBrowseNode* next = child->NextSibling();
      if (child->GetSortGroup() == kGroupView) child->Remove();
      child = next;
    }
    // Recorded while the node still stands in the tree. Bit 1 of the flags set by OnDelete
    // suppresses the record, as does a definition without a repository row.
    if (definition != nullptr && definition->Row() != 0 && !(flags & 1) &&
        FolderScript() != nullptr)
      FolderScript()->RecordNode(FOLDER_OP_DELETE, this);
  }
  QueryEditing().forgetEditedNode(this);
  CBrowseNode::Remove();  // destroys the node
  // The node's destructor has just lowered the count, so zero means that no other node uses the
  // definition.
  if (definition != nullptr && definition->References() == 0) delete definition;
  return 1;
}

// --- placement ------------------------------------------------------------------

int CreateReportNodes(CReportDef* definition) {
  // Places one node per category, or a single one directly in the general folder when there are
  // none. A definition with two readable categories thus ends up with two nodes and two
  // references.
  CBrowseNode* general = Folders().general;
  if (general == nullptr || definition == nullptr) return 1;
  const int count = definition->GetCategoryCount();
  if (count == 0) {
    auto* node = new CReportBrowseNode(definition->GetTitle(), definition);
    node->AttachToParent(general, kAttachSorted);
  }
  for (int i = 0; i < count; ++i) {
    std::string category;
    if (!definition->GetCategory(i, category)) continue;
    CBrowseNode* folder = general->FindChild(category, kGroupFolder);
    // A category folder is created on first use and found again by name for later definitions.
    if (folder == nullptr) {
      folder = new CBrowseNode(category);
      folder->AttachToParent(general, kAttachSorted);
    }
    auto* node = new CReportBrowseNode(definition->GetTitle(), definition);
    node->AttachToParent(folder, kAttachSorted);
  }
  definition->SetNodesCreated(TRUE);
  return 1;
}

int CreateViewNodes(CReportDef* view) {
  CBrowseNode* root = Folders().root;
  if (root == nullptr || view == nullptr) return 0;
  CReportDef* base = view->GetBaseDef();
  if (base == nullptr || base == view) return 0;
  // The base nodes are collected before any view is attached, so the walk does not run over a tree
  // that is being changed. It starts at the root and therefore also reaches base reports outside
  // the general folder.
  std::vector<CBrowseNode*> bases;
  for (CBrowseNode* n = root; n != nullptr; n = n->GetNextNode())
    if (n->IsReportNode() && n->GetSortGroup() == kGroupReport && n->GetReportDef() == base)
      bases.push_back(n);
  for (CBrowseNode* b : bases) {
    auto* node = new CReportBrowseNode(view->GetTitle(), view);
    node->AttachToParent(b, kAttachSorted);
    if (b->IsOpen()) node->EnsureShown();
  }
  // With no base node in the tree the view stays unmarked and the answer is 0, which tells the
  // caller that nothing was placed.
  if (!bases.empty()) view->SetNodesCreated(TRUE);
  return bases.empty() ? 0 : 1;
}

COutputBrowseNode* AttachRunResult(CBrowseNode* node, HRTM table, HRTM parameters,
                                   const std::string& newTitle) {
  if (node == nullptr || table == 0) return nullptr;
  auto* rowSet = new report::CReportRowSet(table);
  auto* result = new report::CReport(node, rowSet);
  // Registered in the open list, which is where a node's destructor looks for results that still
  // point to it.
  report::OpenReports().push_back(result);
  result->SetParameterTable(parameters);
  CBrowseNode* under = node;
  if (CReportDef* definition = node->GetReportDef();
      definition != nullptr && definition->IsView()) {
    if (!rowSet->CanApplyView(node)) {
      auto* message = new CMessage(kStrViewDoesNotApply, kMessageWarning, kStyleOk,
                                   definition->GetTitle().c_str(),
                                   definition->GetBaseDef()->GetTitle().c_str());
      message->Log();
      message->Display();
      // The result moves to the base report only if the parent is a report node; otherwise it
      // stays under the view.
      if (node->Parent() != nullptr && node->Parent()->IsReportNode()) under = node->Parent();
      result->SetReportNode(under);
    }
  }
  // Loaded only now, because the step above may have changed the result's node.
  result->LoadView(0);
  // The record names the node that was run, even when the output goes under its base report.
  if (node->FindAncestorWithGroup(kGroupRepository) == nullptr && FolderScript() != nullptr)
    FolderScript()->RecordNode(FOLDER_OP_RUN_REPORT, node);
  auto* output = new COutputBrowseNode(result);
  output->AttachToParent(under, kAttachLast);
  if (!newTitle.empty()) output->SetName(newTitle);
  output->Select(true);
  return output;
}

}  // namespace pm::reportnav
