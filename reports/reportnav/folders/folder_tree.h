#pragma once
// The folder list: an owner-drawn list of the shown browse nodes drawn as an
// indented outline (dotted lines, open/close buttons, bitmaps, labels). Its
// rows are the folder rows of the core; a press on a button opens or closes
// the node, one on a label selects it.
#include <map>

#include "reports/reportnav/controls/list_box_with_tips.h"
#include "reports/reportnav/folders/core/outline.h"

namespace pm::reportnav {

class CFolderTree : public controls::CListBoxWithTips {
 public:
  CFolderTree();
  ~CFolderTree() override;

  // The metrics of the rows; run once after the window exists.
  void ComputeMetrics();
  // The list's lines follow the core's rows again.
  void SyncRows();
  const OutlineMetrics& Metrics() const { return metrics_; }
  CBrowseNode* NodeAt(int row) const;

  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HBITMAP Bitmap(UINT id);
  std::map<UINT, HBITMAP> bitmaps_;
  OutlineMetrics metrics_;
  HBRUSH lineBrush_ = nullptr;
  bool syncing_ = false;
};

// The folder list that shows the rows (the core's row calls go to it); null
// for none.
void SetShownFolderTree(CFolderTree* tree);

}  // namespace pm::reportnav
