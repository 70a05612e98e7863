#pragma once
// The folder list: an owner-drawn list of the shown browse nodes drawn as an
// indented outline (dotted lines, open/close buttons, bitmaps, labels). Its
// rows are the folder rows of the core; a press on a button opens or closes
// the node, one on a label selects it.
#include <functional>
#include <map>
#include <memory>

#include "reports/reportnav/controls/list_box_with_tips.h"
#include "reports/reportnav/folders/core/outline.h"

class QTimer;

namespace pm::reportnav {
class FolderTreeDoubleClicks;
}

namespace pm::reportnav::resultedit {
class CInplaceEditBox;
}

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
  // The rename candidate's edit field committed: TRUE when there was one.
  BOOL CommitRename();
  // The edit field goes; the candidate is no longer being edited.
  void EndEdit();
  // The one-shot timer of the double-click time that turns an armed label
  // into a pending rename.
  void StartRenameTimer();
  resultedit::CInplaceEditBox* EditBox() const { return edit_.get(); }

  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point);
  // The list's top row and how many rows it shows, as the rows' state.
  void NoteShownRows();
  // The right button: a rename in progress is committed, then the node's
  // context menu.
  void OnRButtonDown(UINT flags, POINT point) override;
  // Shows a node's menu at a list point; the frame gets the command.
  void ShowNodeMenu(const std::vector<NodeMenuItem>& menu, int x, int y);
  // The list takes drops as the broker's client of the name.
  void RegisterWithBroker(const char* name);
  // The pointer while a node may be dragged (keys: MK_ flags, 1 for the
  // left button); true when the drag took it. The release of a drag.
  bool DragMove(UINT keys, POINT point);
  bool DragRelease(POINT point);
  bool IsDragging() const;
  // The broker's cursor shown (a cursor resource number).
  UINT ShownCursor() const;
  // When set, a selection change of the folder view calls it with the node
  // and an empty text instead of updating the description view; a window it
  // answers gets that text.
  using DescriptionHook = std::function<HWND(CBrowseNode* node, const char* text)>;
  void SetDescriptionHook(DescriptionHook hook) { descriptionHook_ = std::move(hook); }
  const DescriptionHook& GetDescriptionHook() const { return descriptionHook_; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HBITMAP Bitmap(UINT id);
  POINT ToScreen(POINT point) const;
  RECT RowRect(int row) const;
  // The drag this list started ended (the broker told the source).
  void EndOfDrag();
  bool dragging_ = false;
  void OpenEditBox(CBrowseNode* node, const RECT& label);
  std::unique_ptr<resultedit::CInplaceEditBox> edit_;
  std::unique_ptr<QTimer> timer_;
  std::unique_ptr<FolderTreeDoubleClicks> doubleClicks_;
  std::map<UINT, HBITMAP> bitmaps_;
  OutlineMetrics metrics_;
  HBRUSH lineBrush_ = nullptr;
  bool syncing_ = false;
  DescriptionHook descriptionHook_;
};

// The folder list that shows the rows (the core's row calls go to it); null
// for none.
void SetShownFolderTree(CFolderTree* tree);
CFolderTree* ShownFolderTree();
// The folder frame's row, selection, edit, timer and menu calls go to the
// shown list while one shows.
void InstallShownFolderTree();

}  // namespace pm::reportnav
