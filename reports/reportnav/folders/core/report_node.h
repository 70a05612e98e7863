#pragma once
// Report nodes: one report or view definition at one place in the folder
// tree. Several nodes may share a definition, which counts them. Running a
// node puts its result under it; deleting one follows the definition's
// count; views show as children of their base report.
#include <string>

#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav {

class COutputBrowseNode;

// Context-menu commands of report nodes.
inline constexpr UINT kStrEditQuery = 6085;
inline constexpr UINT kStrExecuteReport = 6086;
inline constexpr UINT kStrDeleteView = 6011;
inline constexpr UINT kStrDeleteRepositoryReport = 6015;

class CReportBrowseNode : public CBrowseNode {
 public:
  CReportBrowseNode(std::string name, CReportDef* definition);
  ~CReportBrowseNode() override;

  CBrowseNode* Clone() override;
  int ToggleOpen(int row, UINT keys, int x, int y) override;
  int OnDoubleClick(int row, UINT keys, int x, int y) override;
  bool BuildContextMenu(std::vector<NodeMenuItem>& menu) override;
  int OnDragDrop(DropOffer& offer, const DragItem& item) override;
  int CreateDragObject(DragItem& out) override;
  bool CanCopy() override { return true; }
  bool CanMove() override { return true; }
  UINT GetBitmap() override;
  UINT GetOpenBitmap() override { return GetBitmap(); }
  bool CanRename() override { return true; }
  void SetName(const std::string& name) override;
  WORD GetSortGroup() override;
  std::string GetDescription() override;
  CReportDef* GetReportDef() override { return definition_; }
  bool IsReportNode() override { return true; }
  bool HasParameter(const char* name) override;
  HRTM GetParameterTable() override;
  int EditReport() override;
  bool CanEditReport() override;
  int Execute() override;
  bool CanExecute() override { return true; }
  int Remove() override;
  bool CanDelete() override;
  int Delete() override;
  bool IsSameNode(CBrowseNode* other) override;

  static CReportBrowseNode* FindByDef(const CReportDef* definition);
  bool IsParameterBound(const char* name);
  int RemoveReport();
  void DeleteOutputReports();
  // The parameter table of a dropped row's values while its run lasts (owned).
  void SetParameterOverride(HRTM table);
  // Shows a result of a sibling view of the same base report in this view.
  bool DropResultOnView(report::CReport* result);

 private:
  CReportDef* definition_;
  HRTM override_ = 0;
};

// The frame's side of a successful run of the node: the result of the table
// with the frame's parameters goes under a new output node (renamed to the
// title the query asked for, when one), which is shown and selected; the run
// is recorded in the folder script unless the node lies in the repository
// branch. A view that does not apply to the result puts it under the base
// report's node with message 6089. Answers the output node.
COutputBrowseNode* AttachRunResult(CBrowseNode* node, HRTM table, HRTM parameters,
                                   const std::string& newTitle);

// Places a definition's nodes in the general folder (its category folders).
int CreateReportNodes(CReportDef* definition);
// Places a view's nodes under every report node of its base.
int CreateViewNodes(CReportDef* view);

}  // namespace pm::reportnav
