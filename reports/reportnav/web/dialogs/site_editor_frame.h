#pragma once
// "Web Site Editor": the window in which one web site at a time is made,
// opened, saved and closed, pages are inserted and removed, and the site's
// and pages' properties are shown.
#include <functional>
#include <memory>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_splitter.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/controls/heading_bar.h"
#include "reports/reportnav/controls/list_box_with_tips.h"
#include "reports/reportnav/controls/prop_value_box.h"
#include "reports/reportnav/shell/core/web_commands.h"
#include "reports/reportnav/web/dialogs/core/site_editor.h"

class QAction;

namespace pm::reportnav::web {

inline constexpr UINT IDR_WEB_SITE_EDITOR = 6123;
inline constexpr int IDC_SITE_TREE = 1012;
inline constexpr int IDC_SITE_DETAILS = 1013;
inline constexpr int IDC_SITE_LINKS = 1015;
inline constexpr UINT IDB_SITE_TOOLBAR = 6124;

// A pane of the editor: a heading bar (title row only) above a list that
// takes the rest of the pane.
class CHeadedPane : public CWnd {
 public:
  CHeadedPane() : heading_(TRUE, FALSE, nullptr, nullptr) {}
  BOOL Create(CWnd* parent, const char* headingName);
  void SetList(CWnd* list);
  void OnSize(UINT type, int cx, int cy) override;
  controls::CHeadingBar& Heading() { return heading_; }

 private:
  controls::CHeadingBar heading_;
  CWnd* list_ = nullptr;
};

// The site's page tree: one row per shown member, its data the member's
// index, drawn with the connecting lines, the expand button (bitmap 2083
// when the first child shows, 2082 when not) and the member's icon. A
// title cut off at the right edge shows whole in a tip over it.
class CPageTree : public controls::CListBoxWithTips {
 public:
  ~CPageTree() override;
  void SetSite(CWebSite* site) { site_ = site; }
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  // The member of a row; null for none.
  CSiteMember* MemberAt(int row) const;
  // True when x (list client coordinates) lies on the row's expand button.
  bool OnExpandButton(int row, int x) const;
  int ItemHeight() const { return itemHeight_; }
  int Indent() const { return indent_; }
  // A left press on a row's expand button (the row).
  std::function<void(int row)> onToggle;
  void OnLButtonDown(UINT flags, POINT point) override;

 private:
  void Measure();
  HBITMAP Bitmap(UINT id);
  CWebSite* site_ = nullptr;
  std::vector<std::pair<UINT, HBITMAP>> bitmaps_;
  HBRUSH halftone_ = nullptr;
  int itemHeight_ = 20, indent_ = 20, buttonWidth_ = 9, buttonHeight_ = 9, margin_ = 2;
};

class CWebSiteFrame : public CFrameWnd {
 public:
  CWebSiteFrame() = default;
  ~CWebSiteFrame() override;
  // Makes the window, owned by the browser frame.
  BOOL CreateEditor(CWnd* owner);
  // The number becomes a command id here, once; the rest takes the id.
  BOOL OnCmdMsg(UINT number, int code, CCmdUI* ui) override;
  void OnClose() override;
  void OnSize(UINT type, int cx, int cy) override;

  CSiteEditor& Editor() { return editor_; }
  CPageTree& Tree() { return tree_; }
  CListBox& Links() { return links_; }
  CToolBar& ToolBar() { return toolbar_; }
  CHeadedPane& TreePane() { return treePane_; }
  CHeadedPane& LinksPane() { return linksPane_; }
  controls::CPropValueBox& Details() { return details_; }
  // Shows the open site (tree and details); Open/Close/New go through it.
  void ShowSite();
  bool OpenSite(const std::string& path);
  // The tree's selection changed (item, -1 for none) or an item's expand
  // mark was pressed.
  void SelectItem(int item);
  void ToggleItem(int item);
  bool IsCommandEnabled(CommandId id) const;
  void RunCommand(CommandId id);
  // The file dialogs of Open, Insert Page (tests put their own in).
  std::function<bool(const std::string& filter, std::string& chosen)> openDialog;

 protected:
  QWidget* CreateClient() override;
  void PostNcDestroy() override;

 private:
  void ShowDetails(CSiteMember* member);
  void LayOutDetails();
  CSiteEditor editor_;
  int treeHeight_ = 0;
  bool refilling_ = false;
  // The stored "web-site editor position": read when the window is made,
  // written when it closes.
  void RestorePosition();
  // The File menu's recent-site items, rebuilt from the list.
  void UpdateRecentMenu();
  QAction* recentSeparator_ = nullptr;
  void StorePosition();
  bool maximiseOnShow_ = false;
  friend CWebSiteFrame* ShowWebSiteEditor(CWnd* owner);
  CToolBar toolbar_;
  // One row of two columns: the page pane (the tree above the details) and
  // the hyperlinks pane.
  CSplitterWnd splitter_;
  CSplitterWnd pagePane_;
  CHeadedPane treePane_;
  CPageTree tree_;
  CHeadedPane linksPane_;
  CListBox links_;
  CStatic detailsPane_;
  controls::CPropValueBox details_;
};

// Edit > Web Site... of the browser frame: makes the editor on first use
// and brings it to the top.
CWebSiteFrame* ShowWebSiteEditor(CWnd* owner);
// The editor and Edit > Web Page... as the browser's web commands, and
// their installation.
WebCommandHost& SiteEditorCommandHost();
void InstallWebCommands();

}  // namespace pm::reportnav::web
