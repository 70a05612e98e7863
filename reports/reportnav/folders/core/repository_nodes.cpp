/*
 * Fills the repository branch level by level, running a list query when a node is populated and
 * creating a child for each row. Each object node also owns a parameter table holding its object
 * id, which report nodes below it reach through their parent chain. The root can locate an object
 * that is not loaded yet by following containers up to a library and populating on the way back
 * down. Populating needs a session and is refused while the folders are busy.
 */
#include "reports/reportnav/folders/core/repository_nodes.h"

#include <cstdlib>

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav {

namespace {

LONG_PTR Session() { return Browser().session.session; }

// Without a session the class is 0, and a node built then keeps that value, because it is encoded
// only in the constructor.
WORD ClassOf(const char* name) {
  return Session() != 0 ? Repository().encode(Session(), "Class", name) : 0;
}

}  // namespace

// --- repository objects --------------------------------------------------------

CRepositoryObjectNode::CRepositoryObjectNode(std::string name, DWORD id, const char* className)
    : CBrowseNode(std::move(name)), classId_(ClassOf(className)), id_(id) {}

CRepositoryObjectNode::~CRepositoryObjectNode() {
  if (parameters_ != 0) rtm_delete(parameters_);
}

void CRepositoryObjectNode::Depopulate() {
  // The loop ends because Detach takes the first child off the list each time. A child leaves the
  // rows while it is still attached, after its own children have gone.
  while (CBrowseNode* child = firstChild_) {
    child->Depopulate();
    if (child->IsShown()) child->RemoveFromList();
    child->Detach();
  }
  if (parameters_ != 0) rtm_delete(parameters_);
  parameters_ = 0;
  CBrowseNode::Depopulate();
}

// With beforeSessionCheck set, the table is built even if the answer is then false, so the node
// has its parameters although it could not be populated. A table from an earlier call is freed
// first.
bool CRepositoryObjectNode::Prepare(const char* parameterName, bool beforeSessionCheck) {
  auto build = [&] {
    if (parameters_ != 0) rtm_delete(parameters_);
    parameters_ = BuildParameterTable(parameterName, id_);
  };
  if (beforeSessionCheck) build();
  if (Session() == 0 || Folders().busy) return false;
  if (!beforeSessionCheck) build();
  return true;
}

template <class Node>
void CRepositoryObjectNode::AddRows(HRTM table) {
  const int name = CellColumn(table, "Name");
  const int id = CellColumn(table, "Id");
  // Both columns are needed to make a node, so a table lacking either adds no children.
  if (name < 0 || id < 0) return;
  for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    auto* node =
        new Node(CellText(table, row, name), static_cast<DWORD>(CellNumber(table, row, id)));
    node->AttachToParent(this, kAttachSorted);
  }
}

CLibraryBrowseNode::CLibraryBrowseNode(std::string name, DWORD id)
    : CRepositoryObjectNode(std::move(name), id, "Library") {}

int CLibraryBrowseNode::Populate() {
  if (!Prepare("%LibraryId", false)) return 0;
  // The repository answers no table for a library without diagrams, which
  // still shows its library reports; a failed query says so in a message,
  // and the library stays closed so that opening it runs the query again.
  const LONG before = Repository().nextMessageSerial();
  const HRTM table = RunListQuery(kQueryDiagrams);
  if (table == 0 && Repository().nextMessageSerial() != before) return 0;
  if (table != 0) {
    AddRows<CDiagramBrowseNode>(table);
    rtm_delete(table);
  }
  AddGroupReports(kStrLibraryReports);
  flags_ |= kNodePopulated;
  return 1;
}

CDiagramBrowseNode::CDiagramBrowseNode(std::string name, DWORD id)
    : CRepositoryObjectNode(std::move(name), id, "Diagram") {}

int CDiagramBrowseNode::Populate() {
  if (!Prepare("%DiagramId", false)) return 0;
  // A missing table does not stop the populating here: the diagram still gets its reports and is
  // marked as populated.
  if (const HRTM table = RunListQuery(kQuerySubjectAreas)) {
    AddRows<CSubjectAreaBrowseNode>(table);
    rtm_delete(table);
  }
  AddGroupReports(kStrDiagramReports);
  flags_ |= kNodePopulated;
  return 1;
}

int CDiagramBrowseNode::CreateDragObject(DragItem& out) {
  out = DragItem();
  out.kind = kDragDiagramNode;
  out.node = this;
  return 1;
}

CSubjectAreaBrowseNode::CSubjectAreaBrowseNode(std::string name, DWORD id)
    : CRepositoryObjectNode(std::move(name), id, "Subject Area") {}

int CSubjectAreaBrowseNode::Populate() {
  if (!Prepare("%SubjectAreaId", true)) return 0;
  AddGroupReports(kStrSubjectAreaReports);
  flags_ |= kNodePopulated;
  return 1;
}

// A subject area has only reports below it, so it shows as expandable only when the general folder
// holds the matching report folder.
bool CSubjectAreaBrowseNode::HasChildren() {
  CBrowseNode* general = Folders().general;
  return general != nullptr &&
         general->FindChild(LoadBrowserString(kStrSubjectAreaReports), kGroupFolder) != nullptr;
}

// --- the repository root ---------------------------------------------------------

CQuillonBrowseNode::CQuillonBrowseNode()
    : CBrowseNode(LoadBrowserString(kStrRepository) + " " +
                  (Session() != 0 ? Repository().objectName(Session()) : std::string())) {}

CQuillonBrowseNode::~CQuillonBrowseNode() {
  if (trees_ != 0) rtm_delete(trees_);
}

int CQuillonBrowseNode::Populate() {
  if (Session() == 0 || Folders().busy) return 0;
  const HRTM table = RunListQuery(kQueryLibraries);
  // The flag stays unset without a table, which lets FindObjectNode populate the root later.
  if (table == 0) return 0;
  const int name = CellColumn(table, "Name");
  const int id = CellColumn(table, "Id");
  if (name >= 0 && id >= 0) {
    for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      auto* node = new CLibraryBrowseNode(CellText(table, row, name),
                                          static_cast<DWORD>(CellNumber(table, row, id)));
      node->AttachToParent(this, kAttachSorted);
    }
  }
  rtm_delete(table);
  flags_ |= kNodePopulated;
  return 1;
}

void CQuillonBrowseNode::Depopulate() {
  while (CBrowseNode* child = firstChild_) {
    child->Depopulate();
    if (child->IsShown()) child->RemoveFromList();
    child->Detach();
  }
  // Dropping the cached trees makes the next lookup query the repository again.
  if (trees_ != 0) rtm_delete(trees_);
  trees_ = 0;
  CBrowseNode::Depopulate();
}

// The table is fetched on first use and stays owned by the root, so callers must not delete it. A
// query that answers 0 is not remembered and runs again on the next call.
HRTM CQuillonBrowseNode::GetLibraryTrees() {
  if (trees_ == 0 && Session() != 0) {
    FolderFrame().setBusy(true);
    trees_ = Repository().queryExecute(Session(), kQueryLibraryTrees, kLibraryTreesArgument,
                                       nullptr, 20);
    FolderFrame().setBusy(false);
  }
  return trees_;
}

bool CQuillonBrowseNode::FindObjectNode(DWORD id, CBrowseNode*& out) {
  return FindObjectNode(id, out, 0);
}

// Suppose subject area 30 lies in diagram 20 of library 10 and nothing is loaded. The call for 30
// recurses to 20 and then to 10, where the root is populated and the library found. On the way
// back, library 10 is populated to find 20, and diagram 20 to find 30.
bool CQuillonBrowseNode::FindObjectNode(DWORD id, CBrowseNode*& out, int depth) {
  out = nullptr;
  // A container chain longer than this is a cycle in the repository's rows.
  if (id == 0 || depth > 64) return false;
  if (FindObjectInSubtree(id, out)) return true;
  const HRTM trees = GetLibraryTrees();
  if (trees == 0) return false;
  const int idColumn = CellColumn(trees, "Id");
  const int classColumn = CellColumn(trees, "Class Id");
  const int containerColumn = CellColumn(trees, "Container");
  if (idColumn < 0) return false;
  HRTMROW found = 0;
  for (DWORD i = 0; i < rtm_get_nrows(trees) && found == 0; ++i) {
    const HRTMROW row = rtm_nth_row(trees, i);
    if (static_cast<DWORD>(CellNumber(trees, row, idColumn)) == id) found = row;
  }
  // An object missing from the trees is looked up singly, and the search goes on with its
  // container. The node handed back is then the container's, not one for the object itself.
  if (found == 0) {
    std::string argument = std::to_string(id);
    const HRTM info =
        Repository().queryExecute(Session(), kQueryObjectInfo, argument.c_str(), nullptr, 1);
    if (info == 0) return false;
    const int container = CellColumn(info, "Container");
    DWORD containerId = 0;
    if (container >= 0 && rtm_get_nrows(info) > 0)
      containerId = static_cast<DWORD>(CellNumber(info, rtm_nth_row(info, 0), container));
    rtm_delete(info);
    if (containerId == 0 || containerId == id) return false;
    return FindObjectNode(containerId, out, depth + 1);
  }
  if (classColumn >= 0 && CellNumber(trees, found, classColumn) == ClassOf("Library")) {
    // Libraries are direct children of the root, so if it is already populated and the search
    // above failed, loading again would not help.
    if (IsPopulated()) return false;
    Populate();
    return FindObjectInSubtree(id, out);
  }
  if (containerColumn < 0) return false;
  const DWORD containerId = static_cast<DWORD>(CellNumber(trees, found, containerColumn));
  // A missing container or an object that contains itself ends the search; longer cycles are
  // caught by the depth limit.
  if (containerId == 0 || containerId == id) return false;
  CBrowseNode* container = nullptr;
  if (!FindObjectNode(containerId, container, depth + 1)) return false;
  if (!container->IsPopulated()) container->Populate();
  return FindObjectInSubtree(id, out);
}

int CQuillonBrowseNode::OnDragDrop(DropOffer& offer, const DragItem& item) {
  if (item.kind != kDragResultRow || item.row == nullptr) return 0;
  const report::CReport* result = item.row->Report();
  if (result == nullptr) return 0;
  // One column that refers to an object is enough for the offer; DropRow picks the column later.
  for (DWORD c = 0; c < result->GetColumnCount(); ++c) {
    if (item.row->GetReferencedValue(static_cast<LONG>(c)) != 0) {
      offer.Offer("DropRowOnRepository");
      return 1;
    }
  }
  return 0;
}

bool CQuillonBrowseNode::DropRow(const report::CReportRow& row) {
  const report::CReport* result = row.Report();
  LONG best = -1;
  SHORT highest = 0;
  for (DWORD c = 0; result != nullptr && c < result->GetColumnCount(); ++c) {
    const SHORT value = row.GetReferencedValue(static_cast<LONG>(c));
    // The comparison is strict, so the leftmost of equal values wins: referenced values 0, 3, 7, 7
    // choose column 2, counting from 0. Zero means the column refers to nothing.
    if (value != 0 && (best < 0 || value > highest)) {
      best = static_cast<LONG>(c);
      highest = value;
    }
  }
  CBrowseNode* node = nullptr;
  RtmValue value;
  // The chosen column's value is taken as the object id. Finding its node may run queries and
  // populate parts of the branch.
  if (best >= 0 && row.GetValue(best, value) &&
      FindObjectNode(static_cast<DWORD>(value.AsLong()), node)) {
    node->Select(true);
    return true;
  }
  FolderFrame().beep();
  return false;
}

}  // namespace pm::reportnav
