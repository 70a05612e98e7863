/*
 * Finds the reports that can be run for the objects a result row refers to and offers them in a
 * dialog. BuildAvailableReports makes one folder per referring column, named for the user and
 * paired with the parameter name of the column's class. It then walks the general folder and
 * clones each report or view whose unbound parameter has such a name. FindReportsForRow owns the
 * finished tree through one reference, which it drops once the message or the dialog is done.
 */
#include "reports/reportnav/folders/core/available_reports.h"

#include <string>
#include <utility>
#include <vector>

#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {

namespace {

// Whether a report or view node of the definition lies anywhere below the folder.
bool Holds(CBrowseNode* folder, const CReportDef* definition) {
  // GetNextNode runs on past the folder's end, so the walk stops at the first node that is no
  // deeper than the folder.
  for (CBrowseNode* n = folder->GetNextNode(); n != nullptr && n->Level() > folder->Level();
       n = n->GetNextNode())
    if (n->IsReportNode() && n->GetReportDef() == definition) return true;
  return false;
}

}  // namespace

CBrowseNode* BuildAvailableReports(const report::CReportRow& row, int& placed) {
  placed = 0;
  report::CReport* result = row.Report();
  if (result == nullptr || !row.IsValid()) return nullptr;
  CBrowseNode* root = nullptr;
  std::vector<std::pair<CBrowseNode*, std::string>> folders;
  for (DWORD c = 0; c < result->GetColumnCount(); ++c) {
    const LONG column = static_cast<LONG>(c);
    const WORD cls = static_cast<WORD>(row.GetReferencedValue(column));
    // A class of 0 means that this column refers to nothing in this row.
    if (cls == 0) continue;
    if (root == nullptr) {
      root = new CBrowseNode(LoadBrowserString(kStrAvailableReports));
      // This is the reference the caller drops with Release.
      root->AddRef();
    }
    // The folder takes its title and text from the linked column when there is a valid one. A
    // title Table with the text ORDERS gives the name Table ORDERS.
    LONG label = column;
    if (result->GetLinkedColumn(column, label) == FALSE || label < 0 ||
        static_cast<DWORD>(label) >= result->GetColumnCount())
      label = column;
    const char* title = result->GetColumnTitle(label);
    std::string name = title != nullptr ? title : "";
    std::string text;
    if (row.GetText(label, text, TRUE) && !text.empty()) name += " " + text;
    auto* folder = new CBrowseNode(name);
    // Added last, the folders keep the order of the columns. A repeated name gets a number, so a
    // second Table ORDERS becomes Table ORDERS[2].
    folder->AttachToParent(root, kAttachLast);
    std::string parameter;
    ParameterNameFromClassId(cls, parameter);
    folders.emplace_back(folder, parameter);
  }
  if (root == nullptr) return nullptr;
  CBrowseNode* general = Folders().general;
  if (general == nullptr) return root;
  std::vector<CBrowseNode*> candidates;
  for (CBrowseNode* n = general->GetNextNode(); n != nullptr && n->Level() > general->Level();
       n = n->GetNextNode()) {
    const WORD group = n->GetSortGroup();
    if (group == kGroupReport || group == kGroupView) candidates.push_back(n);
  }
  for (CBrowseNode* n : candidates) {
    auto* node = static_cast<CReportBrowseNode*>(n);
    CReportDef* definition = node->GetReportDef();
    if (definition == nullptr) continue;
    // A view runs its base report's query, so it takes that query's parameters.
    CReportDef* query = definition->IsView() && definition->GetBaseDef() != nullptr
                            ? definition->GetBaseDef()
                            : definition;
    std::string parameter;
    for (int i = 0; query->GetParameter(i, parameter); ++i) {
      // A bound parameter is not open for the row's object, so it cannot place the report.
      if (node->IsParameterBound(parameter.c_str())) continue;
      for (auto& [folder, name] : folders) {
        // Holds keeps a definition from being placed twice in one folder.
        if (name != parameter || Holds(folder, definition)) continue;
        if (node->GetSortGroup() == kGroupReport) {
          if (CBrowseNode* copy = node->Clone()) copy->AttachToParent(folder, kAttachSorted);
        } else {
          // A view hangs below the clone of its base report. The walk meets a parent before its
          // children, so that clone is already in place if the report matched; if not, the view is
          // left out of this folder.
          CBrowseNode* base = folder->FindInSubtree(node->Parent());
          if (base == nullptr) continue;
          if (CBrowseNode* copy = node->Clone()) copy->AttachToParent(base, kAttachSorted);
        }
        ++placed;
      }
    }
  }
  return root;
}

void FindReportsForRow(const report::CReportRow& row) {
  int placed = 0;
  CBrowseNode* root = BuildAvailableReports(row, placed);
  if (root == nullptr) return;
  if (placed == 0) {
    auto* message = new CMessage(kStrNoReportsForRow, kMessageWarning, kStyleOk);
    message->Log();
    message->Display();
  } else {
    AvailableReports().availableReportsDialog(row.Report(), row, root);
  }
  // Frees the temporary tree with its clones, and so has to come after the dialog call.
  root->Release();
}

}  // namespace pm::reportnav
