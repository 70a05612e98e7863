/*
 * Runs the dictionary windows: registers a factory for each view class, swaps the right view into
 * an opened window, and lets that view drive a grid core over the current model. While such views
 * hold the main frame, its diagram windows, explorer, toolbars and accelerators are put away, and
 * a shared holder count decides when they come back. Creation takes the frame, the initial update
 * attaches and loads the grid, and destruction gives the frame back before dropping the grid.
 * Closing takes two passes over the document's views: a request that a view may refuse, then a
 * confirmation.
 */
#include "modelstudio/dictionaries/dictionary_views.h"

#include <QMdiSubWindow>
#include <functional>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/core/udp_dt_wrapper.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/arrow_wrappers.h"
#include "modelstudio/propframework/core/databox_wrappers.h"
#include "modelstudio/propframework/core/entity_wrappers.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "modelstudio/proppages/core/cost_centres.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::dictionaries {
namespace {

constexpr UINT kToolbox = 59407, kStandardBar = 59408, kRepositoryBar = 59409,
               kDictionaryBar = 59410;
constexpr UINT WM_DICTIONARY_FRAME_QUERY = WM_USER + 4;
constexpr UINT WM_CELL_CHANGE = WM_USER + 5;
constexpr UINT WM_CONTEXTMENU = 0x007B;

// Dictionary views alive (the program-wide dictionary-view flag).
int g_views = 0;

// What the dictionary views took from the main frame: held by the first
// view that opens and given back when the last one goes, so that a second
// window neither saves the frame's emptied accelerator table over the real
// one nor sees the frame restored while it is still open.
struct Takeover {
  // Two open windows make this 2; closing one leaves 1 and the frame stays taken, closing the
  // other reaches 0 and restores it.
  int holders = 0;
  std::vector<pm::platform::AccelEntry> accelerators;
  bool explorerHidden = false;
  bool barHidden[3] = {false, false, false};
  // Kept as a handle, not a pointer, because the window can be destroyed while dictionaries are
  // open; IsWindow is asked before it is used.
  HWND firstHidden = nullptr;
};
Takeover g_takeover;

NoDictionaryExchange g_noExchange;
// Never null, as the setter turns null into g_noExchange, so callers dereference it without a
// test.
DictionaryExchangeHost* g_exchange = &g_noExchange;

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The diagram windows among the MDI children: every child that is not a
// dictionary window.
std::vector<CMDIChildWnd*> DiagramFrames(CMainFrame* frame) {
  std::vector<CMDIChildWnd*> out;
  for (CMDIChildWnd* child : frame->ChildrenInZOrder())
    if (child && !dynamic_cast<CGridWnd*>(child)) out.push_back(child);
  return out;
}

// The index here is also the index into Takeover::barHidden, so both arrays and the loops that run
// to 3 must change together.
constexpr UINT kHiddenBars[3] = {kRepositoryBar, kStandardBar, kToolbox};

void TakeOverFrame() {
  // The old count is tested: only the step from 0 to 1 goes on, and later views just add
  // themselves.
  if (g_takeover.holders++ > 0) return;
  CMainFrame* frame = MainFrame();
  g_takeover = Takeover{1, {}, false, {false, false, false}, nullptr};
  if (!frame) return;
  for (CMDIChildWnd* child : DiagramFrames(frame)) {
    if (!child->IsWindowVisible()) continue;
    child->ShowWindow(SW_HIDE);
    if (!g_takeover.firstHidden) g_takeover.firstHidden = child->m_hWnd;
  }
  // Only an explorer that is showing is hidden and noted, so one the user had closed does not
  // reappear afterwards.
  if (CDockExplorer* explorer = frame->GetDockExplorer();
      explorer && explorer->GetSafeHwnd() && explorer->IsWindowVisible()) {
    frame->ShowControlBar(explorer, FALSE);
    g_takeover.explorerHidden = true;
  }
  for (int i = 0; i < 3; ++i) {
    CToolBar* bar = frame->GetToolBar(kHiddenBars[i]);
    if (bar && bar->GetSafeHwnd() && bar->IsWindowVisible()) {
      frame->ShowControlBar(bar, FALSE);
      g_takeover.barHidden[i] = true;
    }
  }
  if (CToolBar* bar = frame->GetToolBar(kDictionaryBar)) frame->ShowControlBar(bar, TRUE);
  g_takeover.accelerators = frame->TakeAccelerators();
}

void GiveFrameBack(sModel* model) {
  // The short circuit keeps a surplus call from taking the count below zero; with two holders the
  // first call goes from 2 to 1 and returns.
  if (g_takeover.holders <= 0 || --g_takeover.holders > 0) return;
  CMainFrame* frame = MainFrame();
  if (!frame) return;
  frame->GiveAccelerators(std::move(g_takeover.accelerators));
  g_takeover.accelerators.clear();
  CDockExplorer* explorer = frame->GetDockExplorer();
  if (g_takeover.explorerHidden && explorer) frame->ShowControlBar(explorer, TRUE);
  if (CToolBar* bar = frame->GetToolBar(kDictionaryBar)) frame->ShowControlBar(bar, FALSE);
  for (int i = 0; i < 3; ++i) {
    CToolBar* bar = frame->GetToolBar(kHiddenBars[i]);
    if (g_takeover.barHidden[i] && bar) frame->ShowControlBar(bar, TRUE);
  }
  for (CMDIChildWnd* child : DiagramFrames(frame)) child->ShowWindow(SW_SHOW);
  // Runs after the loop that shows the diagram windows, so the window that gets activation and
  // focus is visible.
  if (g_takeover.firstHidden && ::IsWindow(g_takeover.firstHidden)) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(g_takeover.firstHidden))) {
      child->MDIActivate();
      child->SetFocus();
    }
  }
  if (explorer && explorer->GetSafeHwnd()) explorer->RefreshTrees();
  if (model) pack_udfs(model);
  g_takeover = Takeover{};
}

// --- the views of the thirteen kinds ---

// A view over its kind's row source, wrapper and dictionary iterator, made
// on the current model.
class CKindView : public CDictionaryView {
 public:
  using Rows = std::function<std::unique_ptr<XVBaseNameListIter>(sModel*)>;
  using Wrapper = std::function<std::unique_ptr<XVBaseWrapper>(sModel*)>;
  // Without a current model the list and wrapper stay null; the iterator is still made, and its
  // LoadCurrent then returns 0.
  CKindView(int kind, const Rows& rows, const Wrapper& wrapper) : m_nKind(kind) {
    sModel* model = gp_cm;
    m_pNames = model ? rows(model) : nullptr;
    m_pWrapper = model ? wrapper(model) : nullptr;
    m_pIter = std::make_unique<XVWrapperDictionaryIter>(model, m_pNames.get(), m_pWrapper.get());
  }
  // Derived members die before the base destructor runs, so leaving the grid to the base would let
  // it outlive the iterator, wrapper and list it reads.
  ~CKindView() override {
    // The grid reads the rows while it goes: it goes first.
    AttachGrid(nullptr);
  }
  int GetDictionaryType() override { return m_nKind; }
  XVWrapperDictionaryIter* GetDictionaryIter() override { return m_pIter.get(); }

 private:
  int m_nKind;
  // Order matters: members are destroyed from the last up, so the iterator goes before the wrapper
  // and list it holds as plain pointers.
  std::unique_ptr<XVBaseNameListIter> m_pNames;
  std::unique_ptr<XVBaseWrapper> m_pWrapper;
  std::unique_ptr<XVWrapperDictionaryIter> m_pIter;
};

template <class Names, class... Args>
CKindView::Rows NamesOf(Args... args) {
  // The arguments are copied into the closure and follow the model in the constructor call, so the
  // junction view's list is made with (model, 7, 11).
  return [args...](sModel* model) -> std::unique_ptr<XVBaseNameListIter> {
    return std::make_unique<Names>(model, args...);
  };
}
template <class W>
CKindView::Wrapper WrapperOf() {
  return [](sModel* model) -> std::unique_ptr<XVBaseWrapper> { return std::make_unique<W>(model); };
}

// The lists of the model's role dictionary.
CKindView::Rows RoleRows(int which) {
  return [which](sModel* model) -> std::unique_ptr<XVBaseNameListIter> {
    CRDRoleDictionary* dict = model->role_dict;
    if (!dict) return nullptr;
    if (which == 0) return std::make_unique<CXVRoleDictionaryListIter>(dict->GetRoleList());
    if (which == 1) return std::make_unique<RoleTypeDictionaryListIter>(dict->GetRoleTypeList());
    return std::make_unique<CXVResourceDictionaryIter>(dict->GetResourceList());
  };
}

struct ViewClass {
  const char* name;
  int kind;
  // Builds a fresh view on whatever model is current at the call, so the table itself can be made
  // before a model is open.
  std::function<std::unique_ptr<CView>()> make;
};

template <int Kind>
std::unique_ptr<CView> Make(const CKindView::Rows& rows, const CKindView::Wrapper& wrapper) {
  return std::make_unique<CKindView>(Kind, rows, wrapper);
}

// The UDP view: its wrapper and grid core come from the UDP columns.
class CUDPViewImpl : public CKindView {
 public:
  CUDPViewImpl()
      : CKindView(
            3,
            [](sModel* model) -> std::unique_ptr<XVBaseNameListIter> {
              return std::make_unique<CUDPListIter>(model);
            },
            [](sModel* model) -> std::unique_ptr<XVBaseWrapper> {
              return std::make_unique<UDPDTWrapper>(model);
            }) {}

 protected:
  // Called from OnInitialUpdate, when the object is fully built, so this override is reached; from
  // a base constructor it would not be.
  std::unique_ptr<CDictionaryCore> MakeCore() override {
    return std::make_unique<CUDPDictionaryCore>(GetDictionaryIter(), 3, this);
  }
};

// The name is the key by which a view is created, so callers must spell it exactly as here,
// CExternalRefernceView included. The number given to Make becomes GetDictionaryType, which OnHelp
// adds to a help base and OnUpdateExchange casts to a metadata type, so renumbering a kind shifts
// both.
std::vector<ViewClass> ViewClasses() {
  return {
      {"CActivityView", 1,
       [] {
         return Make<1>(NamesOf<XVAllInOneActivitiesListIter>(0, 3),
                        WrapperOf<ActivityDTWrapper>());
       }},
      {"CArrowView", 2,
       [] {
         return Make<2>(NamesOf<XVArrowNameListIter>(0), WrapperOf<XVArrowDictionaryWrapper>());
       }},
      {"CUDPView", 3, [] { return std::unique_ptr<CView>(std::make_unique<CUDPViewImpl>()); }},
      {"CJunctionView", 4,
       [] {
         return Make<4>(NamesOf<XVAllInOneActivitiesListIter>(7, 11),
                        WrapperOf<JunctionActivityDTWrapper>());
       }},
      {"CReferentView", 5,
       [] {
         return Make<5>(NamesOf<XVAllInOneActivitiesListIter>(6, 6),
                        WrapperOf<ReferentActivityDTWrapper>());
       }},
      {"CExternalRefernceView", 6,
       [] {
         return Make<6>(NamesOf<XVAllInOneActivitiesListIter>(5, 5),
                        WrapperOf<ExtReferentActivityDTWrapper>());
       }},
      {"CDataStoreView", 7,
       [] {
         return Make<7>(NamesOf<XVAllInOneActivitiesListIter>(4, 4),
                        WrapperOf<DataStoreActivityDTWrapper>());
       }},
      {"CCostCenterView", 8,
       [] {
         return Make<8>(NamesOf<XVCostCenterListIter>(), WrapperOf<XVCostDictionaryWrapper>());
       }},
      {"CEntityView", 9,
       [] { return Make<9>(NamesOf<XVEntityListIter>(), WrapperOf<EntityDTWrapper>()); }},
      {"CAttributeView", 10,
       [] { return Make<10>(NamesOf<XVAttributeListIter>(-1), WrapperOf<AttributeDTWrapper>()); }},
      {"CRoleView", 11, [] { return Make<11>(RoleRows(0), WrapperOf<XVRoleDTWrapper>()); }},
      {"CRoleTypeView", 12, [] { return Make<12>(RoleRows(1), WrapperOf<XVRoleTypeDTWrapper>()); }},
      {"CResourceView", 13, [] { return Make<13>(RoleRows(2), WrapperOf<XVResourceDTWrapper>()); }},
  };
}

}  // namespace

// Counts from construction to destruction of a view, while DictionaryTakeovers counts from a
// successful OnCreate until the frame is given back, so the two can differ.
bool DictionaryViewExists() { return g_views > 0; }
int DictionaryTakeovers() { return g_takeover.holders; }
void SetDictionaryExchangeHost(DictionaryExchangeHost* host) {
  g_exchange = host ? host : &g_noExchange;
}
DictionaryExchangeHost& CurrentDictionaryExchangeHost() { return *g_exchange; }

int DictionaryGrids::dictionaryKind(CGXGridCore* grid) {
  const auto* core = dynamic_cast<const CDictionaryCore*>(grid);
  return core ? core->GetDictionaryKind() : 0;
}

int DictionaryGrids::viewType(CGXGridCore* grid) {
  const auto* core = dynamic_cast<const CDictionaryCore*>(grid);
  auto* view = core ? dynamic_cast<CDictionaryView*>(core->GetDictionaryView()) : nullptr;
  return view ? view->GetDictionaryType() : 0;
}

DictionaryGrids& TheDictionaryGrids() {
  static DictionaryGrids grids;
  return grids;
}

void DictionaryGridCommands::switchToView(CDocument* document, const char* viewClass) {
  if (auto* grid = dynamic_cast<CGridDocument*>(document)) grid->SwitchToView(viewClass);
}

void RegisterDictionaryViewClasses() {
  for (const ViewClass& v : ViewClasses()) {
    // Copies, because the table is a temporary that is gone after the loop while the registered
    // closures are called later.
    const std::string name = v.name;
    const auto make = v.make;
    pm::platform::ui::RegisterViewClass(name, [name, make]() -> std::unique_ptr<CView> {
      std::unique_ptr<CView> view = make();
      // SwitchToView compares this name to tell whether a window already shows the wanted class.
      if (auto* d = dynamic_cast<CDictionaryView*>(view.get())) d->SetClassName(name);
      return view;
    });
  }
  pm::platform::ui::RegisterViewClass("CGridView", [] { return std::make_unique<CGridView>(); });
}

}  // namespace pm::dictionaries

// --- the document ---

BOOL CGridDocument::CanCloseFrame(CFrameWnd*) {
  UpdateAllViews(nullptr, kHintCloseRequested);
  for (CView* view : Views()) {
    // One refusal stops the close before the confirmation, so no view has given up the frame yet.
    if (auto* d = dynamic_cast<CDictionaryView*>(view); d && !d->CanClose()) return FALSE;
  }
  UpdateAllViews(nullptr, kHintCloseConfirmed);
  return TRUE;
}

BOOL CGridDocument::SwitchToView(const char* viewClass) {
  // The frame of this document's window, which the template just opened
  // and made the active child.
  CMDIChildWnd* child = nullptr;
  if (!Views().empty()) child = dynamic_cast<CMDIChildWnd*>(Views().front()->GetParentFrame());
  if (!child) {
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) child = main->MDIGetActive();
  }
  if (!child || !viewClass) return FALSE;
  // Already the wanted view: it is kept, with its unsaved edits, and the call still counts as
  // success.
  if (const auto* old = dynamic_cast<CDictionaryView*>(child->GetActiveView());
      old && old->GetClassName() == viewClass)
    return TRUE;
  // Created before the old view is touched, so a class that cannot be made leaves the window as it
  // was.
  std::unique_ptr<CView> view = pm::platform::ui::CreateViewOfClass(viewClass);
  if (!view) return FALSE;
  CView* made = view.get();
  if (!child->ReplaceView(std::move(view), this)) return FALSE;
  // A dictionary view attaches and loads its grid only in here; skipped, it would stay without a
  // core.
  made->OnInitialUpdate();
  child->RecalcLayout();
  made->UpdateWindow();
  child->SetActiveView(made);
  return TRUE;
}

LRESULT CGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == pm::dictionaries::WM_DICTIONARY_FRAME_QUERY) return 0;
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

// --- the view ---

CDictionaryView::CDictionaryView() { ++pm::dictionaries::g_views; }

CDictionaryView::~CDictionaryView() {
  if (--pm::dictionaries::g_views < 0) pm::dictionaries::g_views = 0;
  // A view that goes without its window's destruction gives the frame back.
  if (m_bTookOver) RestoreMainFrame();
}

CDictionaryCore* CDictionaryView::GetCore() const {
  // Null until OnInitialUpdate attaches the grid and again after OnDestroy, which is why each
  // caller tests the result.
  return dynamic_cast<CDictionaryCore*>(GetGrid());
}

std::unique_ptr<CDictionaryCore> CDictionaryView::MakeCore() {
  return std::make_unique<CDictionaryCore>(GetDictionaryIter(), GetDictionaryType(), this);
}

int CDictionaryView::OnCreate() {
  // Returning -1 makes window creation fail. Both tests come before the takeover, so a failed
  // creation leaves the main frame unchanged.
  if (!::IsWindow(_hWndMDIClient)) return -1;
  if (CGXGridHandleView::OnCreate() == -1) return -1;
  pm::dictionaries::TakeOverFrame();
  m_bTookOver = 1;
  return 0;
}

void CDictionaryView::OnDestroy() {
  // Done before the grid is dropped, because the core still supplies the model that GiveFrameBack
  // packs.
  RestoreMainFrame();
  // The grid goes with the window: the model it reads may be freed before
  // the view object is.
  AttachGrid(nullptr);
  CGXGridHandleView::OnDestroy();
}

void CDictionaryView::RestoreMainFrame() {
  // Close confirmation, OnDestroy and the destructor all lead here, yet a view may release its
  // hold just once: with two windows open, a second release by one would bring the count from 1 to
  // 0 and restore the frame under the other.
  if (!m_bRestorePending || !m_bTookOver) return;
  m_bRestorePending = 0;
  const CDictionaryCore* core = GetCore();
  // The core's model is preferred, as gp_cm names the current model, not necessarily the one this
  // window was opened on.
  sModel* model = core && core->GetModel() ? core->GetModel() : gp_cm;
  pm::dictionaries::GiveFrameBack(model);
}

void CDictionaryView::OnInitialUpdate() {
  AttachGrid(MakeCore());
  CGXGridHandleView::OnInitialUpdate();
  if (CDictionaryCore* core = GetCore()) {
    // Updates are locked while the rows load; the Redraw below paints them once the lock is off.
    core->LockUpdate(TRUE);
    core->LoadDictionary();
    core->LockUpdate(FALSE);
    // The keyboard works at once: the first shown cell of the first row is
    // current and the grid has the focus.
    ROWCOL row = 0, col = 0;
    if (!core->GetCurrentCell(&row, &col) && core->GetRowCount() > 0) {
      for (ROWCOL c = 1; c <= core->GetColCount(); ++c) {
        // A shown column that refuses the cell is passed over too: with column 1 hidden and 2
        // refusing, column 3 is tried.
        if (!core->IsColHidden(c) && core->SetCurrentCell(1, c)) break;
      }
    }
    core->Redraw();
  }
  if (QWidget* grid = GetGridWidget()) grid->setFocus();
  Invalidate();
}

void CDictionaryView::OnUpdate(CView*, LPARAM hint) {
  CDictionaryCore* core = GetCore();
  if (hint == kHintCloseRequested) {
    // Reset each time, since a Cancel at an earlier attempt left it 0.
    m_bCanClose = 1;
    if (core && core->IsModified()) {
      const int answer = AfxMessageBox(LoadMsgStr(pm::uiresources::kStrDoYouWantSave),
                                       MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDYES) {
        // Checks are on for the save; if it fails, the return leaves them on because the window
        // stays open.
        core->EnableCellChecks(TRUE);
        m_bCanClose = OnSave() ? 1 : 0;
        if (!m_bCanClose) return;
        core->EnableCellChecks(FALSE);
      } else if (answer == IDCANCEL) {
        m_bCanClose = 0;
      } else {
        // No drops the edits, so an invalid cell must not hold up the close.
        core->EnableCellChecks(FALSE);
      }
    } else if (core) {
      core->EnableCellChecks(FALSE);
    }
  } else if (hint == kHintCloseConfirmed) {
    // The frame comes back before the window is destroyed; OnDestroy calls again and finds the
    // pending flag cleared.
    RestoreMainFrame();
  }
  // Every other hint is ignored: an open window is never refreshed from
  // the model.
}

void CDictionaryView::Commit() {
  if (CDictionaryCore* core = GetCore()) core->TransferCurrentCell(TRUE);
}

BOOL CDictionaryView::EditCellText(std::string& text, const std::string& prompt,
                                   const std::string& title, BOOL readOnly) {
  XVTextFieldEditorDlg dialog(this, text, prompt, title, 0, readOnly ? 1 : 0);
  if (dialog.DoModal() != IDOK || !dialog.IsTextDirty()) return FALSE;
  char* edited = dialog.GetEditFieldText();
  if (!edited) return FALSE;
  // Copied before the free below, as the buffer from the dialog has to be released by this
  // function.
  text = edited;
  farzfree(edited);
  return TRUE;
}

// --- commands ---

void CDictionaryView::OnContextMenu() {
  Commit();
  CDictionaryCore* core = GetCore();
  ROWCOL r = 0, c = 0;
  if (core && core->GetCurrentCell(&r, &c)) core->ShowContextMenu(r, c);
}

void CDictionaryView::OnUpdateEditCommands(CCmdUI* ui) {
  ROWCOL r = 0, c = 0;
  const CDictionaryCore* core = GetCore();
  // The position itself is not used; what matters is whether a current cell exists.
  ui->Enable(core && core->GetCurrentCell(&r, &c) ? TRUE : FALSE);
}

void CDictionaryView::OnUpdateExchange(CCmdUI* ui) {
  // The kind number is used directly as the metadata type, so the two numberings must agree.
  ui->Enable(CXVMetaData::IsExportable(static_cast<XVMetaTypes::MetaType>(GetDictionaryType()))
                 ? TRUE
                 : FALSE);
}

void CDictionaryView::OnEditCut() {
  if (CDictionaryCore* core = GetCore()) core->Cut();
}
void CDictionaryView::OnEditCopy() {
  if (CDictionaryCore* core = GetCore()) core->Copy();
}
void CDictionaryView::OnEditPaste() {
  if (CDictionaryCore* core = GetCore()) core->Paste();
}
void CDictionaryView::OnDeleteRow() {
  if (CDictionaryCore* core = GetCore()) core->DeleteCurrentRow();
}
void CDictionaryView::OnGoToEmptyRow() {
  if (CDictionaryCore* core = GetCore()) core->GoToEmptyRow();
}
void CDictionaryView::OnShowColumn(UINT id) {
  if (CDictionaryCore* core = GetCore()) core->ShowColumn(id);
}
void CDictionaryView::OnHideColumn() {
  if (CDictionaryCore* core = GetCore()) core->HideCurrentColumn();
}
void CDictionaryView::OnZoomOut() {
  CDictionaryCore* core = GetCore();
  ROWCOL r = 0, c = 0;
  if (core && core->GetCurrentCell(&r, &c)) core->ZoomCell(r, c);
}
void CDictionaryView::OnRun() {
  if (CDictionaryCore* core = GetCore()) core->RunCellCommand();
}
void CDictionaryView::OnDataBoxName() {
  if (CDictionaryCore* core = GetCore()) core->SetDataBoxNameMode(pm::uiresources::kCmdDataBoxName);
}
void CDictionaryView::OnDataBoxArrow() {
  if (CDictionaryCore* core = GetCore())
    core->SetDataBoxNameMode(pm::uiresources::kCmdDataBoxArrow);
}
void CDictionaryView::OnDataBoxEntity() {
  if (CDictionaryCore* core = GetCore())
    core->SetDataBoxNameMode(pm::uiresources::kCmdDataBoxEntity);
}
void CDictionaryView::OnCustomize() {
  CDictionaryCore* core = GetCore();
  // The current cell is kept through the new layout: the same row and the
  // same column, wherever that column went (the first shown column when
  // it was hidden).
  ROWCOL row = 0, col = 0;
  // Read before Commit, which moves the current cell away. Row 0 is the header row, so it does not
  // count as a position.
  const bool had = core != nullptr && core->GetCurrentCell(&row, &col) && row > 0;
  // The description pointer identifies the column, since its index may change in Customize; it is
  // compared below, never dereferenced.
  const CXVColumnDescription* column = had ? core->GetColumnDescription(col) : nullptr;
  Commit();
  if (core == nullptr) return;
  core->Customize();
  if (!had || row > core->GetRowCount()) return;
  ROWCOL target = 0;
  // A column that moves from 3 to 5 matches at c = 5. If it was hidden, target stays 0 and the
  // next loop takes the first shown column.
  for (ROWCOL c = 1; c <= core->GetColCount() && target == 0; ++c)
    if (core->GetColumnDescription(c) == column && !core->IsColHidden(c)) target = c;
  for (ROWCOL c = 1; c <= core->GetColCount() && target == 0; ++c)
    if (!core->IsColHidden(c)) target = c;
  if (target != 0) core->SetCurrentCell(row, target);
}
void CDictionaryView::OnPurge() {
  Commit();
  if (CDictionaryCore* core = GetCore()) core->Purge();
}

void CDictionaryView::OnImport() {
  Commit();
  // OnHelp reads this global, so help asked for during the import opens the wizard's topic; it is
  // reset afterwards so that later requests get the dictionary's own.
  g_helpid = kHelpImportWizard;
  if (CDictionaryCore* core = GetCore())
    pm::dictionaries::CurrentDictionaryExchangeHost().importDictionary(*core, GetDictionaryType());
  g_helpid = kHelpNone;
  Invalidate();
}

void CDictionaryView::OnExport() {
  CDictionaryCore* core = GetCore();
  // The export works on the core's storage, so rows not yet loaded must be brought in first.
  if (core) core->LoadAllRowCells();
  Commit();
  g_helpid = kHelpExportWizard;
  if (core)
    pm::dictionaries::CurrentDictionaryExchangeHost().exportDictionary(*core, GetDictionaryType());
  g_helpid = kHelpNone;
}

BOOL CDictionaryView::OnSave() {
  Commit();
  CDictionaryCore* core = GetCore();
  // FALSE also covers a missing core; OnUpdate turns a FALSE from here into a refused close.
  return core ? core->Save() : FALSE;
}

void CDictionaryView::OnSaveCommand() { OnSave(); }

void CDictionaryView::OnHelp() {
  Commit();
  // A running wizard's id is kept; otherwise the kind picks the topic, so the arrow dictionary,
  // kind 2, uses kHelpDictionaryViewBase + 2.
  const HelpId context = g_helpid >= kHelpImportWizard && g_helpid <= kHelpWizardFinish
                             ? g_helpid
                             : HelpIdOfNumber(kHelpDictionaryViewBase + GetDictionaryType());
  if (auto* app = dynamic_cast<CArdel2App*>(AfxGetApp())) {
    app->WinHelp(context, HELP_CONTEXT);
  } else if (CWinApp* other = AfxGetApp()) {
    other->WinHelp(context, HELP_CONTEXT);
  }
}

void CDictionaryView::OnCloseWindow() {
  Commit();
  // Posted, not sent: the close can destroy this view, so it must wait until the handler has
  // returned. The document's save question is then asked as for any other close of the frame.
  if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

LRESULT CDictionaryView::OnCoreNotify(WPARAM wParam, LPARAM lParam) {
  CDictionaryCore* core = GetCore();
  return core ? core->OnCellChangeNotify(wParam, lParam) : 1;
}

LRESULT CDictionaryView::OnContextMenuMessage(WPARAM, LPARAM) {
  OnContextMenu();
  return 0;
}

// The map is built once and shared by the dictionary views; being static, its address stays valid
// after the return. The update entry for cut to paste covers a range of ids, so copy must stay
// numbered between them and no unrelated command may be placed there.
const pm::platform::ui::MessageMap* CDictionaryView::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Every handler goes through the virtual operation, so a kind may
  // override one.
  static const MessageMap map{
      CGXGridHandleView::GetMessageMap(),
      {
          OnCommandEntry(NumberOf(kCmdDictionaryEditCut), &CDictionaryView::OnEditCut),
          OnCommandEntry(NumberOf(kCmdDictionaryEditCopy), &CDictionaryView::OnEditCopy),
          OnCommandEntry(NumberOf(kCmdDictionaryEditPaste), &CDictionaryView::OnEditPaste),
          OnUpdateEntry(NumberOf(kCmdDictionaryImport), &CDictionaryView::OnUpdateExchange),
          OnUpdateEntry(NumberOf(kCmdDictionaryExport), &CDictionaryView::OnUpdateExchange),
          OnUpdateRangeEntry(NumberOf(kCmdDictionaryEditCut), NumberOf(kCmdDictionaryEditPaste),
                             &CDictionaryView::OnUpdateEditCommands),
          OnCommandEntry(NumberOf(kCmdDictionaryViewCustomize), &CDictionaryView::OnCustomize),
          OnCommandEntry(NumberOf(kCmdDictionaryEditPurge), &CDictionaryView::OnPurge),
          OnCommandEntry(NumberOf(kCmdDictionaryExport), &CDictionaryView::OnExport),
          OnCommandEntry(NumberOf(kCmdDictionaryImport), &CDictionaryView::OnImport),
          OnCommandEntry(NumberOf(kCmdDictionaryDeleteRow), &CDictionaryView::OnDeleteRow),
          OnCommandEntry(NumberOf(kCmdDictionaryGoToEmptyRow), &CDictionaryView::OnGoToEmptyRow),
          OnCommandEntry(NumberOf(kCmdDictionaryZoomOut), &CDictionaryView::OnZoomOut),
          OnCommandEntry(NumberOf(kCmdDictionaryRun), &CDictionaryView::OnRun),
          OnCommandRangeEntry(45000, 45500, &CDictionaryView::OnShowColumn),
          OnCommandEntry(NumberOf(kCmdDictionaryHideColumn), &CDictionaryView::OnHideColumn),
          OnCommandEntry(NumberOf(pm::uiresources::kCmdDataBoxArrow),
                         &CDictionaryView::OnDataBoxArrow),
          OnCommandEntry(NumberOf(pm::uiresources::kCmdDataBoxEntity),
                         &CDictionaryView::OnDataBoxEntity),
          OnCommandEntry(NumberOf(pm::uiresources::kCmdDataBoxName),
                         &CDictionaryView::OnDataBoxName),
          OnCommandEntry(NumberOf(kCmdDictionarySave), &CDictionaryView::OnSaveCommand),
          OnCommandEntry(NumberOf(kCmdDictionaryPrint), &CView::OnFilePrint),
          OnCommandEntry(NumberOf(kCmdDictionaryPrintPreview), &CView::OnFilePrintPreview),
          OnCommandEntry(NumberOf(kCmdDictionaryClose), &CDictionaryView::OnCloseWindow),
          OnCommandEntry(NumberOf(kCmdHelp), &CDictionaryView::OnHelp),
          OnMessageEntry(pm::dictionaries::WM_CONTEXTMENU, &CDictionaryView::OnContextMenuMessage),
          OnMessageEntry(pm::dictionaries::WM_CELL_CHANGE, &CDictionaryView::OnCoreNotify),
      }};
  return &map;
}
