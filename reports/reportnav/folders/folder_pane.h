#pragma once
// The folder pane: a frame of its own holding a two-row splitter (the folder
// view above, the description view below) and a small toolbar at its bottom.
// It owns the folder commands and the choice of the folder shown as the
// tree's top row.
#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_splitter.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/controls/heading_bar.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/shell/browser_toolbar.h"

namespace pm::reportnav {

inline constexpr UINT kFolderPaneBitmap = 6019;
inline constexpr UINT kStrAllReports = 6070;
inline constexpr UINT kFolderListId = 1011;
inline constexpr UINT kDescriptionTextId = 100;

// What the hosting frame remembers of the pane between its builds: the
// sizes (-1: never remembered) and whether the pane shows.
struct FolderPaneMemory {
  int paneWidth = -1;
  int folderHeight = -1;
  int descriptionHeight = -1;
  bool shown = false;
};

class CFolderPane;

// The splitter that reaches past its parent's left, top and right borders,
// so that its own borders do not show.
class CBorderlessSplitter : public CSplitterWnd {
 public:
  int dx = -2, dy = -2, dWidth = 4, dHeight = 2;
};

class CDescriptionView : public CWnd {
 public:
  CDescriptionView();
  ~CDescriptionView() override;
  BOOL Create(CWnd* parent);
  void OnInitialUpdate();
  void ShowNode(CBrowseNode* node);
  void SetMargins(int left, int top);
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  controls::CHeadingBar& Heading() { return heading_; }
  CEdit& Text() { return text_; }
  void SetFocusTarget(CWnd* target) { focusTarget_ = target; }

 private:
  controls::CHeadingBar heading_;
  CEdit text_;
  CWnd* focusTarget_ = nullptr;
};

class CFolderView : public CWnd {
 public:
  CFolderView();
  ~CFolderView() override;
  BOOL Create(CWnd* parent);
  void SetPane(CFolderPane* pane) { pane_ = pane; }
  void OnInitialUpdate();
  void OnSize(UINT type, int cx, int cy) override;
  void OnSelChange();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  controls::CHeadingBar& Heading() { return heading_; }
  CFolderTree& Tree() { return tree_; }

 private:
  CFolderPane* pane_ = nullptr;
  controls::CHeadingBar heading_;
  CFolderTree tree_;
  bool resetting_ = false;
};

class CFolderPane : public CFrameWnd {
 public:
  // memory: the host frame's remembered sizes (null: the pane keeps its own).
  explicit CFolderPane(FolderPaneMemory* memory = nullptr);
  ~CFolderPane() override;
  // Makes the pane as a child of parent with its views and toolbar.
  BOOL CreatePane(CWnd* parent, const RECT& rect);

  void SetRoot(CBrowseNode* node);
  CBrowseNode* DisplayedRoot() const { return root_; }
  bool RootChosen() const { return rootChosen_; }
  CBrowseNode* GetSelectedNode() const;
  BOOL OnNewFolder();
  void OnDelete();
  void OnCollapseTree();
  void OnParentRoot();
  // "Find reports for selected row" over the frame's current result row;
  // offered while the browser allows it and a column of the row refers to
  // an object.
  void OnFindReportsForRow();
  bool FindReportsOffered() const;
  // Writes the displayed root's path to the profile (empty: none).
  void SaveRoot() const;

  // The number becomes a command id here, once; the rest takes the id.
  BOOL OnCmdMsg(UINT number, int code, CCmdUI* ui) override;
  void OnSize(UINT type, int cx, int cy) override;

  CFolderView* FolderView() const { return folderView_.get(); }
  CDescriptionView* DescriptionView() const { return descriptionView_.get(); }
  CBorderlessSplitter& Splitter() { return splitter_; }
  CBrowserToolBar& ToolBar() { return toolbar_; }
  FolderPaneMemory& Memory() { return *memory_; }

 protected:
  QWidget* CreateClient() override;

 private:
  bool Enabled(CommandId id) const;
  bool Run(CommandId id);
  CBorderlessSplitter splitter_;
  std::unique_ptr<CFolderView> folderView_;
  std::unique_ptr<CDescriptionView> descriptionView_;
  CBrowserToolBar toolbar_;
  FolderPaneMemory ownMemory_;
  FolderPaneMemory* memory_;
  CBrowseNode* root_ = nullptr;
  bool rootChosen_ = false;
  RECT createRect_{};
  CWnd* createParent_ = nullptr;
};

}  // namespace pm::reportnav
