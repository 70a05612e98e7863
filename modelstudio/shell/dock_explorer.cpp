/*
 * Runs the docked bar that shows the activity, diagram and object trees as tabs, and gives the
 * rest of the program free functions that reach it through MainDockExplorer. Model and diagram
 * changes are passed on to the activity and diagram trees, but ignored while m_bUpdates is off;
 * Create turns it on. The object tree is instead built anew by SetMethodTree, through an installed
 * factory. The activity and diagram trees exist from construction, while their windows come with
 * Create, so a tree pointer alone does not prove that there is a window.
 */
#include "modelstudio/shell/dock_explorer.h"

#include <algorithm>

#include <string>

#include "modelstudio/shell/activity_drag.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/messages.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/string_ids.h"

using namespace pm::shell;

namespace pm::shell {
namespace {

// While null, SetMethodTree falls back to a CDummyTree.
MethodTreeFactory g_methodTreeFactory = nullptr;

constexpr UINT kTabWindowId = 0xE900;  // the pane id of the bar's one window
constexpr UINT kTreeStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;
// This table and the two below are indexed by the tab constants, so their entries must stay in the
// same order.
constexpr UINT kTabIcons[3] = {13055, 13056, 13057};
constexpr pm::uiresources::StringId kTabCaptions[3] = {
    pm::uiresources::kStrActivities, pm::uiresources::kStrDiagrams, pm::uiresources::kStrObjects};
const char* const kTabFallbacks[3] = {"Activities", "Diagrams", "Objects"};

std::string TabCaption(int tab) {
  const char* text = LoadMsgStr(kTabCaptions[tab]);
  return text != nullptr && *text != '\0' ? std::string(text) : std::string(kTabFallbacks[tab]);
}

// The current diagram window's diagram, when it has a model and an index.
bool CurrentWindowDiagram(sModel** model, int* diagram) {
  // On false the outputs are left untouched, so callers must test the result before using them.
  if (g_cww == nullptr || g_cww->model == nullptr || g_cww->dgrid < 0) return false;
  *model = g_cww->model;
  *diagram = g_cww->dgrid;
  return true;
}

}  // namespace

// Hands back the previous factory, so a caller can put it back later. A tree already shown stays
// until the next SetMethodTree.
MethodTreeFactory SetMethodTreeFactory(MethodTreeFactory factory) {
  MethodTreeFactory old = g_methodTreeFactory;
  g_methodTreeFactory = factory;
  return old;
}

}  // namespace pm::shell

// --- CDummyTree ---

void CDummyTree::Reload(int) {
  // Emptied first, or each reload would add the rows again. The diagram argument plays no part
  // here.
  DeleteAllItems();
  Fill();
}

// --- CTabWindow ---

LRESULT CTabWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class handles the message first, so the tab queries below already see the newly
  // selected tab.
  const LRESULT result = CTabWnd::WindowProc(message, wParam, lParam);
  if (message == TWM_TABSELECTED && explorer_ != nullptr) {
    // A tab clicked again keeps its tree where the user scrolled it.
    const bool scroll = lParam != kTabReselected;
    if (scroll && explorer_->IsDiagramTabActive()) {
      CDgrExplorer* tree = explorer_->GetDiagramExplorer();
      if (tree != nullptr && tree->GetSelection() >= 0) {
        // Going to the top first makes the final position independent of where the tree was
        // scrolled before.
        tree->SetTopRow(0);
        tree->ScrollIntoView(tree->GetSelection());
      }
    } else if (scroll && explorer_->IsActivityTabActive()) {
      CActivityExplorer* tree = explorer_->GetActivityExplorer();
      if (tree != nullptr && tree->GetSelection() >= 0) {
        tree->SetTopRow(0);
        tree->ScrollIntoView(tree->GetSelection());
      }
    }
    // A tab the user shows or clicks again takes the keys: Delete and F2
    // then reach the item it highlights, not the diagram's selection.
    explorer_->FocusActiveTab();
  }
  return result;
}

void CTabWindow::OnDestroy() {
  // The active tab is saved while the strip still exists; CDockExplorer::Create reads "treemode"
  // back to open on the same tab.
  int active = -1;
  if (GetActiveTab(active)) {
    if (CArdel2App* app = ArdelApp()) app->WriteDefaultSectProfileInt("treemode", active);
  }
  DestroyTabStrip();
}

// --- CDockExplorer ---

CDockExplorer::CDockExplorer()
    : m_wndTab(this),
      // The activity tree that also moves activities by dragging.
      m_pActivityTree(std::make_unique<CActivityDragExplorer>()),
      m_pDgrTree(std::make_unique<CDgrExplorer>()) {}

CDockExplorer::~CDockExplorer() {
  // The trees' windows go before the fonts they show.
  m_pMethodTree.reset();
  m_pActivityTree.reset();
  m_pDgrTree.reset();
  // Both fonts were made in Create and belong to this object. The plain label font is a stock
  // object and is not deleted.
  if (m_hExplorerFont != nullptr) DeleteObject(m_hExplorerFont);
  if (m_hTabBoldFont != nullptr) DeleteObject(m_hTabBoldFont);
}

BOOL CDockExplorer::Create(CFrameWnd* frame, LPCSTR caption, UINT id) {
  if (!CDockingBar::Create(frame, caption, id)) return FALSE;
  if (!m_wndTab.Create(this, kTabWindowId)) return FALSE;
  SetContent(&m_wndTab);

  LOGFONT lf{};
  // With no font text, or text that does not parse, the handle stays null and the trees keep their
  // default font.
  if (g_treefnt != nullptr && str_to_logfont(g_treefnt, &lf)) {
    m_hExplorerFont = CreateFontIndirect(&lf);
  }
  // The labels in the system's GUI font, the active one in bold.
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONT bold{};
  // GetObject answers the number of bytes it copied; anything but a full LOGFONT leaves the bold
  // font null.
  if (gui != nullptr && GetObject(gui, sizeof bold, &bold) == sizeof bold) {
    bold.lfWeight = 700;
    m_hTabBoldFont = CreateFontIndirect(&bold);
  }
  m_wndTab.SetTabFonts(gui, m_hTabBoldFont);

  const RECT none{0, 0, 0, 0};
  // A tree whose window cannot be made gets no tab, and Create still carries on with the others.
  if (m_pActivityTree && m_pActivityTree->Create(kTreeStyle, none, &m_wndTab, kActivityTreeId)) {
    if (m_hExplorerFont != nullptr) m_pActivityTree->SetFont(m_hExplorerFont);
    m_wndTab.AddTab(m_pActivityTree.get(), TabCaption(kActivitiesTab).c_str(),
                    kTabIcons[kActivitiesTab]);
  }
  if (m_pDgrTree && m_pDgrTree->Create(kTreeStyle, none, &m_wndTab, kDiagramTreeId)) {
    if (m_hExplorerFont != nullptr) m_pDgrTree->SetFont(m_hExplorerFont);
    m_wndTab.AddTab(m_pDgrTree.get(), TabCaption(kDiagramsTab).c_str(), kTabIcons[kDiagramsTab]);
  }
  m_bUpdates = TRUE;
  // The objects tab has to exist before ActivateTab below, since the saved index may name it.
  SetMethodTree(kEmptyMethodTree, -1);
  int tab = 0;
  if (CArdel2App* app = ArdelApp()) {
    tab = static_cast<int>(app->GetDefaultSectProfileInt("treemode", 0));
  }
  m_wndTab.ActivateTab(tab);
  return TRUE;
}

void CDockExplorer::OnDestroy() {
  // Once the trees are gone HasTrees answers false, so a late FocusActiveTab returns before it
  // asks the tab window for one of them.
  m_pMethodTree.reset();
  m_pActivityTree.reset();
  m_pDgrTree.reset();
  CDockingBar::OnDestroy();
}

void CDockExplorer::OnClose() {
  CDockingBar::OnClose();
  if (CArdel2App* app = ArdelApp()) {
    // The flag covers this run, since CreateDockExplorer hides the bar while it is 0; the profile
    // entry keeps the choice beyond it.
    app->m_bExplorer = 0;
    app->WriteDefaultSectProfileInt("explorer", 0);
  }
}

void CDockExplorer::AddModel(sModel* model, BOOL append) {
  if (!m_bUpdates) return;
  if (m_pActivityTree) m_pActivityTree->AddModel(model, append);
  if (m_pDgrTree) m_pDgrTree->AddModel(model, append);
}

void CDockExplorer::RemoveModel(sModel* model) {
  if (!m_bUpdates) return;
  if (m_pActivityTree) m_pActivityTree->RemoveModel(model);
  if (m_pDgrTree) m_pDgrTree->RemoveModel(model);
}

void CDockExplorer::AddDiagram(sModel* model, int diagram) {
  // The index must lie inside the model's slots: with dgrslots 10, 0 to 9 pass and 10 is ignored.
  if (!m_bUpdates || model == nullptr || model->dgrs == nullptr || diagram < 0 ||
      diagram >= model->dgrslots)
    return;
  const sDiagr& d = model->dgrs[diagram];
  // The activity tree takes just diagrams with sub 0 and a kind below kDiagNodeTree; the diagram
  // tree is handed every diagram that passed the check above.
  if (d.sub == 0 && d.kind < kDiagNodeTree && m_pActivityTree) {
    m_pActivityTree->InsertDiagramActivities(model, diagram);
  }
  if (m_pDgrTree) m_pDgrTree->InsertDiagramItem(model, diagram);
}

void CDockExplorer::RemoveDiagram(sModel* model, int diagram) {
  if (!m_bUpdates) return;
  if (m_pActivityTree) m_pActivityTree->RemoveChildItems(model, diagram);
  if (m_pDgrTree) m_pDgrTree->RemoveDiagramItem(model, diagram);
}

void CDockExplorer::SelectDiagram(sModel* model, int diagram) {
  if (!m_bUpdates) return;
  if (m_pActivityTree) m_pActivityTree->SelectDiagram(model, diagram);
  if (m_pDgrTree) m_pDgrTree->SelectDiagram(model, diagram);
}

void CDockExplorer::RefreshTrees() {
  if (!m_bUpdates) return;
  if (m_pActivityTree) m_pActivityTree->Rebuild();
  if (m_pDgrTree) m_pDgrTree->Rebuild();
}

BOOL CDockExplorer::HasTrees() const {
  return m_pActivityTree != nullptr || m_pDgrTree != nullptr || m_pMethodTree != nullptr;
}

void CDockExplorer::FocusActiveTab() {
  int active = -1;
  if (!HasTrees() || !m_wndTab.GetActiveTab(active)) return;
  // The active tab's window may not have been created yet or may already be gone, hence the handle
  // test.
  if (CWnd* window = m_wndTab.GetTabWnd(active); window != nullptr && window->m_hWnd != nullptr) {
    window->SetFocus();
  }
}

void CDockExplorer::BeginContextBoxName(sModel* model) {
  // A null model becomes context -1, which ends the function before model is dereferenced on the
  // next line.
  const int context = model != nullptr ? get_context_dgrid(model) : -1;
  if (!HasTrees() || context < 0 || model->dgrs[context].actid < 0) return;
  CExplorerTree* tree = nullptr;
  int item = -1;
  if (IsActivityTabActive()) {
    tree = m_pActivityTree.get();
    item = m_pActivityTree->FindChildItem(model, model->dgrs[context].actid);
  } else if (IsDiagramTabActive()) {
    tree = m_pDgrTree.get();
    item = m_pDgrTree->FindDiagramItem(model, context);
  }
  if (tree == nullptr || item < 0 || tree->m_hWnd == nullptr) return;
  // The item is selected and the tree focused before editing starts, so the edit opens on the
  // highlighted row and the keys go to this tree.
  tree->SetSelection(item);
  tree->SetFocus();
  tree->BeginLabelEdit(item, 0);
}

BOOL CDockExplorer::IsActivityTabActive() const {
  // The null test matters: without it, a missing tree would equal a missing active window and
  // count as active.
  return m_bUpdates && m_pActivityTree != nullptr &&
         m_wndTab.GetActiveWnd() == m_pActivityTree.get();
}

BOOL CDockExplorer::IsDiagramTabActive() const {
  return m_bUpdates && m_pDgrTree != nullptr && m_wndTab.GetActiveWnd() == m_pDgrTree.get();
}

BOOL CDockExplorer::TreeHasFocus() const {
  const HWND focus = ::GetFocus();
  // Without this, a null focus would match a tree that has no window yet.
  if (focus == nullptr) return FALSE;
  const CWnd* trees[] = {m_pActivityTree.get(), m_pDgrTree.get(), m_pMethodTree.get()};
  for (const CWnd* t : trees) {
    if (t != nullptr && t->m_hWnd == focus) return TRUE;
  }
  return FALSE;
}

// Stricter than RunEditCommand: the activity tree itself must have the focus and its selected row
// must show a box.
BOOL CDockExplorer::EditCommandOffered(pm::uiresources::CommandId id) const {
  if (id != kCutDeleteCommand && id != kMoveRenameCommand) return FALSE;
  CActivityExplorer* tree = m_pActivityTree.get();
  return tree != nullptr && tree->m_hWnd != nullptr && ::GetFocus() == tree->m_hWnd &&
                 tree->ShowsBoxItem(tree->GetSelection())
             ? TRUE
             : FALSE;
}

BOOL CDockExplorer::RunEditCommand(pm::uiresources::CommandId id) {
  if (id != kCutDeleteCommand && id != kMoveRenameCommand) return FALSE;
  // FALSE leaves the command to the caller. With the focus in one of the trees the answer is TRUE
  // even if nothing is deleted, as in the diagram tree, so the command counts as handled here.
  if (!TreeHasFocus()) return FALSE;
  CActivityExplorer* tree = m_pActivityTree.get();
  if (tree != nullptr && ::GetFocus() == tree->m_hWnd)
    tree->DeleteShownItem(tree->GetSelection(), id == kMoveRenameCommand ? TRUE : FALSE);
  return TRUE;
}

BOOL CDockExplorer::SetMethodTree(int kind, int diagram) {
  m_nMethodTreeDiagram = diagram;
  int active = -1;
  // Remembered because the objects tab is removed and added again below; the user's tab is
  // activated again afterwards.
  const BOOL hadActive = m_wndTab.GetActiveTab(active);
  // The old tree leaves its tab before it goes, so the tab never names a
  // window that is gone.
  if (m_wndTab.GetTabCount() > 2) m_wndTab.RemoveTab(kObjectsTab);
  m_pMethodTree.reset();
  if (kind >= 0 && kind <= 4 && g_methodTreeFactory != nullptr) {
    m_pMethodTree = g_methodTreeFactory(kind);
  }
  // Covers a kind outside 0 to 4, no factory, and a factory that returns null, so the tab always
  // has a tree to show.
  if (!m_pMethodTree) m_pMethodTree = std::make_unique<CDummyTree>();
  if (m_wndTab.GetTabStrip() == nullptr) return FALSE;
  const RECT none{0, 0, 0, 0};
  if (!m_pMethodTree->Create(kTreeStyle, none, &m_wndTab, kMethodTreeId)) return FALSE;
  m_wndTab.AddTab(m_pMethodTree.get(), TabCaption(kObjectsTab).c_str(), kTabIcons[kObjectsTab]);
  if (hadActive) m_wndTab.ActivateTab(active);
  // Filled after its window exists and its tab is in place.
  m_pMethodTree->Reload(diagram);
  m_nMethodTreeKind = kind;
  return TRUE;
}

// Rebuilds the tree from the stored kind and diagram, so the old tree object and its window are
// replaced, not updated.
void CDockExplorer::RefreshMethodTree() { SetMethodTree(m_nMethodTreeKind, m_nMethodTreeDiagram); }

int CDockExplorer::AddToMethodTree(int boxKind, const char* name, int actid) {
  return m_pMethodTree ? m_pMethodTree->AddObjectItem(boxKind, name, actid) : 0;
}

int CDockExplorer::RemoveFromMethodTree(int boxKind, int actid) {
  return m_pMethodTree ? m_pMethodTree->RemoveObjectItem(boxKind, actid) : 0;
}

// --- The program's side ---

namespace pm::shell {

BOOL CreateDockExplorer(CFrameWnd& frame, CDockExplorer& explorer) {
  UINT id = 100;
  // The scan restarts after each clash because the bars come in no fixed order. With bars 101 and
  // 100, 100 clashes at the second bar, 101 then clashes at the first, and 102 is taken; a single
  // pass would have stopped at 101.
  for (bool taken = true; taken;) {
    taken = false;
    for (const CControlBar* bar : frame.ControlBars()) {
      if (bar->GetBarId() == id) {
        taken = true;
        ++id;
        break;
      }
    }
  }
  const char* caption = LoadMsgStr(pm::uiresources::kStrArdelModelExplorer);
  if (!explorer.Create(&frame, caption, id)) return FALSE;
  explorer.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  frame.DockControlBar(&explorer, CBRS_ALIGN_LEFT);
  // 220 pixels, or wider where this system's fonts need more for the tab
  // labels to show whole.
  constexpr int kFrameSlack = 8;
  // A strip of 200 gives 208, so kExplorerWidth holds; a strip of 230 gives 238, which wins.
  explorer.SetDockedWidth(
      std::max(kExplorerWidth, explorer.GetTabWindow().StripWidth() + kFrameSlack));
  // Hidden after docking, so the bar already has its place and width when ShowExplorer brings it
  // up.
  if (CArdel2App* app = ArdelApp(); app != nullptr && !app->m_bExplorer) {
    frame.ShowControlBar(&explorer, FALSE);
  }
  return TRUE;
}

// Null when the main window is not a CMainFrame, has no explorer, or the explorer's window does
// not exist, so callers may run at startup and shutdown and simply do nothing then.
CDockExplorer* MainDockExplorer() {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CDockExplorer* explorer = frame != nullptr ? frame->GetDockExplorer() : nullptr;
  return explorer != nullptr && explorer->m_hWnd != nullptr ? explorer : nullptr;
}

bool ExplorerVisible() {
  CDockExplorer* e = MainDockExplorer();
  return e != nullptr && e->IsWindowVisible();
}

void ShowExplorer(bool visible) {
  CDockExplorer* e = MainDockExplorer();
  if (e != nullptr && e->GetDockingFrame() != nullptr) {
    e->GetDockingFrame()->ShowControlBar(e, visible ? TRUE : FALSE);
  }
}

void EnableExplorerTips(bool enable) {
  CDockExplorer* e = MainDockExplorer();
  if (e == nullptr) return;
  if (CActivityExplorer* t = e->GetActivityExplorer()) t->EnableTips(enable ? TRUE : FALSE);
  if (CDgrExplorer* t = e->GetDiagramExplorer()) t->EnableTips(enable ? TRUE : FALSE);
}

void CloseExplorerTips() {
  CDockExplorer* e = MainDockExplorer();
  if (e == nullptr) return;
  if (CActivityExplorer* t = e->GetActivityExplorer()) t->HideTip();
  if (CDgrExplorer* t = e->GetDiagramExplorer()) t->HideTip();
}

void RefreshExplorerTrees() {
  if (CDockExplorer* e = MainDockExplorer()) e->RefreshTrees();
}

void SelectExplorerDiagram(sModel* model, int diagram) {
  if (CDockExplorer* e = MainDockExplorer()) e->SelectDiagram(model, diagram);
}

int AddToExplorerMethodTree(BYTE boxKind, const char* name, int actid) {
  CDockExplorer* e = MainDockExplorer();
  // A negative activity id is refused here, and 0 is also the answer when there is no explorer.
  return e != nullptr && actid >= 0 ? e->AddToMethodTree(boxKind, name, actid) : 0;
}

int RemoveFromExplorerMethodTree(BYTE boxKind, int actid) {
  CDockExplorer* e = MainDockExplorer();
  return e != nullptr && actid >= 0 ? e->RemoveFromMethodTree(boxKind, actid) : 0;
}

void DelModelFromDockExplorer(sModel* model) {
  CDockExplorer* e = MainDockExplorer();
  if (e == nullptr) return;
  e->RemoveModel(model);
  sModel* current = nullptr;
  int diagram = -1;
  // Removing the model can take the selected row with it, so the current window's diagram is
  // selected again. With no such window the selection is left alone.
  if (CurrentWindowDiagram(&current, &diagram)) e->SelectDiagram(current, diagram);
}

namespace {
ExplorerDiagramDeletion g_explorerDeletion;
// Never null: it starts at the built-in host and SetDiagramDeletionHost turns null back into it,
// so the calls below need no test.
DiagramDeletionHost* g_diagramDeletion = &g_explorerDeletion;
}  // namespace

void SetDiagramDeletionHost(DiagramDeletionHost* host) {
  // Just the pointer is kept, so an installed host must outlive its use here or be replaced first.
  g_diagramDeletion = host ? host : &g_explorerDeletion;
}
DiagramDeletionHost& CurrentDiagramDeletionHost() { return *g_diagramDeletion; }
void DiagramDeleted(sModel* model, LONG diagram) {
  g_diagramDeletion->diagramDeleted(model, diagram);
}

void DelDiagUpdate(sModel* model, LONG diagram) {
  CDockExplorer* e = MainDockExplorer();
  if (e == nullptr) return;
  // The row goes first and the selection follows, so the trees end on the diagram of the current
  // window and not on the deleted one's neighbour.
  e->RemoveDiagram(model, static_cast<int>(diagram));
  sModel* current = nullptr;
  int index = -1;
  if (CurrentWindowDiagram(&current, &index)) e->SelectDiagram(current, index);
}

}  // namespace pm::shell
