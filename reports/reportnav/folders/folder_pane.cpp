/*
 * Builds the folder pane and answers its commands. CreatePane loads the frame, whose CreateClient
 * puts the folder view and the description view into the splitter; it then docks the toolbar, sets
 * the row heights and gives both views their initial update. A choice of root goes through
 * SetRoot, which refills the shared Rows() and has the tree copy them, while a selection in the
 * tree travels from the folder view to the description view. Commands arrive as numbers in
 * OnCmdMsg, become ids, and go to Enabled for their state or to Run for their action. Sizes are
 * kept in a FolderPaneMemory, which may belong to the host and so outlast the pane.
 */
#include "reports/reportnav/folders/folder_pane.h"

#include <QWidget>
#include <algorithm>

#include "platform/core/resources.h"

#include "reports/reportnav/folders/core/available_reports.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/pane_commands.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav {
namespace {

constexpr char kRootKey[] = "folder tree root node";
constexpr UINT kHeadingId = 0xFFFF;
// List styles the toolkit list has anyway: notifications, any height.
constexpr DWORD kListNotify = 0x0001, kListAnyHeight = 0x0100;

// The bar starts with an empty rectangle; it gets its place when the owner's OnSize calls
// RecalcLayout. Without a shared normal font it keeps the font it was created with.
void PlaceHeading(controls::CHeadingBar& bar, CWnd* owner, const char* text) {
  bar.Create(text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 0, 0}, owner, kHeadingId);
  if (report::Graphics().normal != nullptr) bar.SetFont(report::Graphics().normal, TRUE);
  bar.SetLayoutParent(owner);
}

// A folder: the node's sort group is that of folders.
bool IsFolder(CBrowseNode* node) { return node != nullptr && node->GetSortGroup() == 1; }

}  // namespace

// --- description view ---------------------------------------------------------

CDescriptionView::CDescriptionView() : heading_(TRUE, FALSE, nullptr, nullptr) {}
// The focus target points into the folder view. CFolderPane declares the description view after
// the folder view, so this view is destroyed first and the pointer does not outlive the tree.
CDescriptionView::~CDescriptionView() = default;

BOOL CDescriptionView::Create(CWnd* parent) {
  return Attach(new QWidget(parent != nullptr ? parent->GetWidget() : nullptr));
}

// Both child windows must exist before OnSize, which returns early if either is missing. The
// closing ShowNode(nullptr) fills heading and text for the state without a selected node.
void CDescriptionView::OnInitialUpdate() {
  RECT client{};
  GetClientRect(&client);
  text_.Create("", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, client, this,
               kDescriptionTextId);
  PlaceHeading(heading_, this, "DescriptionHeading");
  heading_.AttachList(&text_, nullptr);
  OnSize(0, client.right, client.bottom);
  ShowNode(nullptr);
}

void CDescriptionView::OnSize(UINT, int, int) {
  if (text_.m_hWnd == nullptr || heading_.m_hWnd == nullptr) return;
  // The heading is laid out first because its height decides where the text begins. In a client
  // area 200 high, a heading of 20 leaves 180 for the text; in one only 10 high, the difference is
  // negative and is held at 0.
  heading_.RecalcLayout(this);
  RECT client{};
  GetClientRect(&client);
  const int top = heading_.CalcHeight(FALSE);
  text_.MoveWindow(0, top, client.right, std::max<int>(client.bottom - top, 0), TRUE);
  SetMargins(report::Graphics().gap, report::Graphics().defaultLineHeight / 4);
}

// Applied again after each resize and each new text, since both the gap and the line height come
// from the shared graphics. A line height of 16 gives a top margin of 4.
void CDescriptionView::SetMargins(int left, int top) {
  if (QWidget* w = text_.GetWidget()) w->setContentsMargins(left, top, 0, 0);
}

// A null node is allowed and goes on to DescriptionOf like any other. Before the text window
// exists the call does nothing.
void CDescriptionView::ShowNode(CBrowseNode* node) {
  if (text_.m_hWnd == nullptr) return;
  std::string title, text;
  DescriptionOf(node, title, text);
  heading_.SetTitle(title.c_str());
  if (report::Graphics().normal != nullptr) text_.SetFont(report::Graphics().normal, TRUE);
  SetMargins(report::Graphics().gap, report::Graphics().defaultLineHeight / 4);
  text_.SetText(text);
}

BOOL CDescriptionView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The description is read and scrolled, never edited: focus goes to the tree.
  if (LOWORD(wParam) == kDescriptionTextId && HIWORD(wParam) == EN_SETFOCUS) {
    // Without a target the focus stays in the text, but the notification still counts as handled.
    if (focusTarget_ != nullptr) focusTarget_->SetFocus();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// --- folder view ----------------------------------------------------------------

CFolderView::CFolderView() : heading_(TRUE, FALSE, nullptr, nullptr) {}
// If the tree window was made, OnInitialUpdate has published the tree as the shown one. The
// pointer is cleared here, before the members are destroyed.
CFolderView::~CFolderView() {
  if (tree_.m_hWnd != nullptr) SetShownFolderTree(nullptr);
}

BOOL CFolderView::Create(CWnd* parent) {
  return Attach(new QWidget(parent != nullptr ? parent->GetWidget() : nullptr));
}

// The order matters: the metrics are computed and the tree is published before SetRoot fills the
// rows, and the root is set before the final OnSize, which needs the indent from the metrics to
// judge whether the pane shows.
void CFolderView::OnInitialUpdate() {
  PlaceHeading(heading_, this, "FolderHeading");
  tree_.Create("FolderTree",
               WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | kListNotify |
                   LBS_OWNERDRAWVARIABLE | kListAnyHeight | LBS_EXTENDEDSEL,
               RECT{0, 0, 0, 0}, this, kFolderListId);
  heading_.AttachList(&tree_, nullptr);
  tree_.ComputeMetrics();
  SetShownFolderTree(&tree_);
  tree_.RegisterWithBroker("Folder Pane");
  CBrowseNode* root = nullptr;
  const std::string path = BrowserApp().GetProfileString(kRootKey, "");
  // An empty path or one that no longer leads to a node gives a null root. SetRoot still has to
  // run then: it writes the heading for all reports and lists the top nodes.
  if (!path.empty() && !CBrowseNode::FindByPath(path, root)) root = nullptr;
  if (pane_ != nullptr) pane_->SetRoot(root);
  RECT client{};
  GetClientRect(&client);
  OnSize(0, client.right, client.bottom);
}

// Places heading and tree and records the sizes for the next build of the pane. The arguments go
// unused, as the sizes are read from the window and the splitter. Until SetPane has been called
// there is no splitter to ask, so early size messages are dropped.
void CFolderView::OnSize(UINT, int, int) {
  if (heading_.m_hWnd == nullptr || tree_.m_hWnd == nullptr || pane_ == nullptr) return;
  CDescriptionView* description = pane_->DescriptionView();
  RECT view{};
  GetClientRect(&view);
  // The rows' heights as the splitter has them (a view may hear late).
  int height = 0, belowHeight = 0, minimum = 0;
  pane_->Splitter().GetRowInfo(0, height, minimum);
  if (description != nullptr) pane_->Splitter().GetRowInfo(1, belowHeight, minimum);
  // With 100 for the folder row and 140 for the description, the folder row is set to (100 + 140)
  // / 2 = 120. A folder row of height 0 is left alone.
  if (belowHeight > height && height > 0 && !resetting_) {
    // The description may not grow taller than the folder view: both rows
    // go back to their mean.
    // The splitter resizes the panes one by one: the views hear of it
    // before the second row has moved, so the check waits till it is done.
    pane_->Splitter().SetRowInfo(0, std::max((height + belowHeight) / 2, 0), 0);
    // RecalcLayout resizes the views, which brings control back into this method while the second
    // row still has its old height. The flag keeps those inner calls from starting another
    // correction.
    resetting_ = true;
    pane_->Splitter().RecalcLayout();
    resetting_ = false;
    // Runs the whole method again on the settled rows, so that the placing and the remembered
    // heights use the corrected values. Zeros will do, since the arguments are not read.
    OnSize(0, 0, 0);
    return;
  }
  heading_.RecalcLayout(this);
  const int top = heading_.CalcHeight(FALSE);
  // The tree reaches one pixel past the right and bottom edges of the view: in a view of 200 by
  // 300 with a heading of 20 it becomes 201 by 281.
  tree_.MoveWindow(0, top, view.right + 1, std::max<int>(view.bottom - top + 1, 0), TRUE);
  FolderPaneMemory& memory = pane_->Memory();
  // A view no wider than one indent counts as hidden. The sizes are then not stored, so the memory
  // keeps those from the last time the pane was really visible.
  memory.shown = view.right - view.left > tree_.Metrics().indent;
  if (memory.shown) {
    RECT paneRect{};
    pane_->GetClientRect(&paneRect);
    memory.paneWidth = paneRect.right - paneRect.left;
    memory.folderHeight = height;
    memory.descriptionHeight = belowHeight;
  }
}

// Acts on a single selected node; with none or several, GetSelectedNode gives null and the
// description stays as it was.
void CFolderView::OnSelChange() {
  if (pane_ == nullptr) return;
  CBrowseNode* node = pane_->GetSelectedNode();
  if (node == nullptr) return;
  const WORD group = node->GetSortGroup();
  if (group == 4 || group == 5 || group == 10) {
    // BuildPath has to come before Path, here as in SaveRoot, so that the path handed to the frame
    // is that of the node as it now stands.
    node->BuildPath();
    FolderFrame().selectRunPath(node->Path());
  }
  // An installed hook replaces the description view altogether. Even when it returns no window,
  // neither the description nor the selection's tip is updated.
  if (const CFolderTree::DescriptionHook& hook = tree_.GetDescriptionHook()) {
    if (const HWND window = hook(node, "")) ::SetWindowText(window, "");
    return;
  }
  if (CDescriptionView* description = pane_->DescriptionView()) description->ShowNode(node);
  tree_.ShowTipForSelection();
}

BOOL CFolderView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kFolderListId && HIWORD(wParam) == LBN_SELCHANGE) {
    OnSelChange();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// --- pane -----------------------------------------------------------------------

CFolderPane::CFolderPane(FolderPaneMemory* memory)
    : memory_(memory != nullptr ? memory : &ownMemory_) {}

// Members are destroyed in reverse order of declaration: the toolbar first, then the two views,
// and the splitter that hosts them last.
CFolderPane::~CFolderPane() = default;

BOOL CFolderPane::CreatePane(CWnd* parent, const RECT& rect) {
  // Stored before LoadFrame because CreateClient, which runs inside it, takes the width of both
  // views from this rectangle.
  createRect_ = rect;
  createParent_ = parent;
  if (!LoadFrame(0, WS_CHILD | WS_VISIBLE, parent)) return FALSE;
  // A frame is a window of its own; the pane lives inside its parent.
  if (QWidget* w = GetWidget(); w != nullptr && parent != nullptr && parent->GetWidget() != nullptr)
    w->setParent(parent->GetWidget(), Qt::Widget);
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  // CreateClient sets both views or neither, so a null here means that the splitter or a view
  // could not be made.
  if (folderView_ == nullptr || descriptionView_ == nullptr) return FALSE;
  static const UINT kButtons[] = {
      NumberOf(ID_FOLDER_COLLAPSE),        NumberOf(ID_FOLDER_ROOT_SELECTED),
      NumberOf(ID_FOLDER_ROOT_PARENT),     ID_SEPARATOR,
      NumberOf(ID_FOLDER_EDIT_PROPERTIES), NumberOf(queryframe::ID_DELETE)};
  // The buttons' pictures and texts are the library's own resources.
  const pm::platform::ScopedResourceHandle resources(BrowserModule());
  // A toolbar that cannot be created is no failure: the pane goes on without it and the height
  // computed below loses nothing to it.
  if (toolbar_.Create(this)) {
    toolbar_.LoadBitmap(kFolderPaneBitmap);
    toolbar_.SetButtons(kButtons, 6);
    DockControlBar(&toolbar_, CBRS_ALIGN_BOTTOM);
  }
  // The rows' sizes as remembered, else three quarters for the folder view.
  const int height =
      rect.bottom - rect.top -
      (toolbar_.GetWidget() != nullptr ? toolbar_.GetWidget()->sizeHint().height() : 0);
  // A remembered height of 0 is valid; only a negative one means none. For a pane of 400 with a
  // toolbar of 28 there are 372 to share: 372 * 3 / 4 = 279 for the folder view and 93 for the
  // description.
  const int folderHeight = memory_->folderHeight >= 0 ? memory_->folderHeight : height * 3 / 4;
  splitter_.SetRowInfo(0, folderHeight, 0);
  splitter_.SetRowInfo(
      1, memory_->descriptionHeight >= 0 ? memory_->descriptionHeight : height - folderHeight, 0);
  if (QWidget* w = GetWidget()) {
    w->show();
    w->resize(rect.right - rect.left, rect.bottom - rect.top);
  }
  if (QWidget* s = splitter_.GetWidget()) s->resize(rect.right - rect.left, std::max(height, 0));
  splitter_.RecalcLayout();
  // The rows need their heights by now, because the folder view's initial update ends in an OnSize
  // that reads them back and stores them in the memory.
  folderView_->OnInitialUpdate();
  descriptionView_->OnInitialUpdate();
  descriptionView_->SetFocusTarget(&folderView_->Tree());
  return TRUE;
}

QWidget* CFolderPane::CreateClient() {
  if (!splitter_.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
    return nullptr;
  // The views stay in local pointers until both windows exist. If either fails they are destroyed
  // here and the members remain null, which CreatePane checks.
  auto folder = std::make_unique<CFolderView>();
  auto description = std::make_unique<CDescriptionView>();
  if (!folder->Create(&splitter_) || !description->Create(&splitter_)) return nullptr;
  const int width = createRect_.right - createRect_.left;
  splitter_.SetPane(0, 0, folder.get(), SIZE{width, 0});
  splitter_.SetPane(1, 0, description.get(), SIZE{width, 0});
  folderView_ = std::move(folder);
  descriptionView_ = std::move(description);
  folderView_->SetPane(this);
  return splitter_.GetWidget();
}

void CFolderPane::OnSize(UINT type, int cx, int cy) { CFrameWnd::OnSize(type, cx, cy); }

// Setting the same root again is skipped, but the first call passes even with null, since root_
// starts as null and the list would otherwise stay empty. Null stands for all reports. Before the
// folder view exists the choice is recorded without filling any rows.
void CFolderPane::SetRoot(CBrowseNode* node) {
  if (rootChosen_ && node == root_) return;
  rootChosen_ = true;
  root_ = node;
  FolderRows& rows = Rows();
  rows.Clear();
  rows.root = node;
  if (folderView_ == nullptr) return;
  if (node != nullptr) {
    folderView_->Heading().SetTitle(node->GetName().c_str());
    node->InsertIntoList(0);
  } else {
    folderView_->Heading().SetTitle(LoadBrowserString(kStrAllReports).c_str());
    if (Folders().display != nullptr) Folders().display->ShowChildren(-1, true);
  }
  // Comes last, once the shared rows are complete: the list control shows a copy of them and does
  // not change until it is synced.
  folderView_->Tree().SyncRows();
}

void CFolderPane::OnParentRoot() {
  if (root_ == nullptr || root_->Parent() == nullptr) return;
  CBrowseNode* parent = root_->Parent();
  // The display node itself is not used as a root; null takes its place. From a root two levels
  // below it the first call moves to the folder between, and the second to all reports.
  SetRoot(parent == Folders().display ? nullptr : parent);
}

// With no root an empty path is written, which the folder view's initial update reads as no root.
// This also overwrites a path saved earlier.
void CFolderPane::SaveRoot() const {
  std::string path;
  if (root_ != nullptr) {
    root_->BuildPath();
    path = root_->Path();
  }
  BrowserApp().WriteProfileString(kRootKey, path.c_str());
}

CBrowseNode* CFolderPane::GetSelectedNode() const {
  const FolderRows& rows = Rows();
  return rows.selected.size() == 1 ? rows.selected.front() : nullptr;
}

BOOL CFolderPane::OnNewFolder() { return NewFolderCommand(); }
void CFolderPane::OnDelete() { DeleteCommand(); }
void CFolderPane::OnCollapseTree() {
  CollapseTreeCommand();
  if (folderView_ != nullptr) folderView_->Tree().SetTopIndex(0);
}

// True at the first column holding a nonzero reference. A row without a report counts as having no
// columns and so offers nothing.
bool CFolderPane::FindReportsOffered() const {
  if (Browser().flags & KWBR_NO_AVAILABLE_REPORTS) return false;
  report::CReportRow row;
  if (!FolderFrame().currentRow(row) || !row.IsValid()) return false;
  const report::CReport* result = row.Report();
  const LONG columns = result != nullptr ? static_cast<LONG>(result->GetColumnCount()) : 0;
  for (LONG c = 0; c < columns; ++c)
    if (row.GetReferencedValue(c) != 0) return true;
  return false;
}

void CFolderPane::OnFindReportsForRow() {
  report::CReportRow row;
  // Tested again because the command can arrive without its state having been asked for first.
  if (!FolderFrame().currentRow(row) || !row.IsValid()) return;
  FindReportsForRow(row);
}

// The node commands look at the single selected node, so they are off when several are selected.
// Delete, collapse and the search for reports have tests of their own.
bool CFolderPane::Enabled(CommandId id) const {
  CBrowseNode* node = GetSelectedNode();
  switch (id) {
    case ID_FOLDER_EDIT_PROPERTIES:
      return node != nullptr && (node->CanEditReport() || node->CanShowOptions());
    case queryframe::ID_EDIT_FORMAT:
      return node != nullptr && node->CanShowOptions();
    case queryframe::ID_EXECUTE_NODE:
      return node != nullptr && node->CanExecute();
    case queryframe::ID_RENAME:
      return node != nullptr && node->CanRename();
    case queryframe::ID_DELETE:
      return DeleteOffered();
    case ID_FOLDER_COLLAPSE: {
      CBrowseNode* display = Folders().display;
      if (display == nullptr) return false;
      // Walks the nodes that follow the display node while they lie deeper than it. The first node
      // at its level or above ends its subtree.
      for (CBrowseNode* n = display->GetNextNode(); n != nullptr && n->Level() > display->Level();
           n = n->GetNextNode())
        if (n->IsPopulated()) return true;
      return false;
    }
    case ID_FOLDER_ROOT_SELECTED:
      return IsFolder(node) && node != root_;
    case ID_FOLDER_ROOT_PARENT:
      return root_ != nullptr;
    case queryframe::ID_AVAILABLE_REPORTS:
      return FindReportsOffered();
    default:
      return false;
  }
}

bool CFolderPane::Run(CommandId id) {
  const FolderRows& rows = Rows();
  // Finds the first selected node, in row order and not in order of selection, for which the given
  // test holds. Unlike Enabled it also works when several nodes are selected.
  auto firstThat = [&rows](bool (CBrowseNode::*can)()) -> CBrowseNode* {
    for (CBrowseNode* n : rows.rows)
      if (rows.IsSelected(n) && (n->*can)()) return n;
    return nullptr;
  };
  switch (id) {
    case ID_FOLDER_EDIT_PROPERTIES:
      EditPropertiesCommand();
      return true;
    case queryframe::ID_EDIT_FORMAT:
      if (CBrowseNode* n = firstThat(&CBrowseNode::CanShowOptions)) n->ShowOptions();
      return true;
    case queryframe::ID_EXECUTE_NODE:
      if (CBrowseNode* n = firstThat(&CBrowseNode::CanExecute)) n->Execute();
      return true;
    case queryframe::ID_RENAME:
      // This starts the rename without opening the edit box. CFolderTree::DrawItem opens it when
      // it draws a row whose flags carry kNodeRenamePending.
      if (CBrowseNode* n = GetSelectedNode(); n != nullptr && n->CanRename()) {
        n->ArmRename();
        n->MarkRenamePending();
      }
      return true;
    case queryframe::ID_DELETE:
      OnDelete();
      return true;
    case ID_FOLDER_COLLAPSE:
      OnCollapseTree();
      return true;
    case ID_FOLDER_ROOT_SELECTED:
      if (CBrowseNode* n = GetSelectedNode(); IsFolder(n) && n != root_) SetRoot(n);
      return true;
    case ID_FOLDER_ROOT_PARENT:
      OnParentRoot();
      return true;
    case queryframe::ID_AVAILABLE_REPORTS:
      OnFindReportsForRow();
      return true;
    default:
      return false;
  }
}

// The cases listed here must match those in Enabled and Run: an id missing from this list goes to
// the frame and never reaches them.
BOOL CFolderPane::OnCmdMsg(UINT number, int code, CCmdUI* ui) {
  const CommandId id = CommandIdOfNumber(number);
  switch (id) {
    case ID_FOLDER_EDIT_PROPERTIES:
    case queryframe::ID_EDIT_FORMAT:
    case queryframe::ID_EXECUTE_NODE:
    case queryframe::ID_RENAME:
    case queryframe::ID_DELETE:
    case ID_FOLDER_COLLAPSE:
    case ID_FOLDER_ROOT_SELECTED:
    case ID_FOLDER_ROOT_PARENT:
    case queryframe::ID_AVAILABLE_REPORTS:
      if (code == CN_UPDATE_COMMAND_UI) {
        if (ui != nullptr) ui->Enable(Enabled(id));
        return TRUE;
      }
      if (code == CN_COMMAND) return Run(id) ? TRUE : FALSE;
      // A probe asks whether the pane knows the command, so the answer is TRUE even while the
      // command is disabled, and nothing is run.
      if (code == CN_COMMAND_PROBE) return TRUE;
      break;
    default:
      break;
  }
  return CFrameWnd::OnCmdMsg(number, code, ui);
}

}  // namespace pm::reportnav
