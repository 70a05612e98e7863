#include "modelstudio/repository/xv_model_displayer.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_model.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zqid_hash_map.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repocore/library.h"
#include "repository/repomodels/persistence_unit.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr UINT kDetachWindow = WM_USER + 4;  // 0x404: the window forgets its slot
constexpr CommandId kPointerTool = kCmdPointerTool;

bool SlotOpen(const sDiagr& d) { return DiagSlotInUse(d) && d.hwnd != nullptr; }

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr ? main->m_hWnd : nullptr;
}

}  // namespace

void CModelDisplayer::Connect(CQNPersistenceUnit* unit) {
  XVQNModelBlock* block = ModelBlockOf(m_pModel);
  if (block == nullptr) return;
  block->unit = unit;
  if (unit != nullptr) {
    if (CQNObject* object = unit->GetObjectA())
      block->library = dynamic_cast<CQNLibrary*>(object->GetContext());
  }
}

void CModelDisplayer::Disconnect(CQNPersistenceUnit*) {
  XVQNModelBlock* block = ModelBlockOf(m_pModel);
  if (block == nullptr) return;
  block->unit = nullptr;
  block->library = nullptr;
}

bool CModelDisplayer::KeepModel(CQNPersistenceUnit* unit) {
  sModel* model = m_pModel;
  if (model == nullptr || unit == nullptr || m_pIds == nullptr || m_bImageChanged) return false;
  auto* bridgeUnit = dynamic_cast<CGVPersistenceUnit*>(unit);
  auto* core =
      bridgeUnit != nullptr ? dynamic_cast<MBModel*>(bridgeUnit->GetCoreObject()) : nullptr;
  if (core == nullptr) return false;
  ZQIDHashMap& ids = *m_pIds;
  // The map leaves out the boxes and rows of organization charts.
  for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i) {
    const sPage* page = model->dgrs[i].page;
    const sNtree* tree = DiagSlotInUse(model->dgrs[i]) && page != nullptr ? page->ntree : nullptr;
    if (tree == nullptr) continue;
    for (int k = 0; tree->boxes != nullptr && k < tree->nboxes; ++k)
      if (ids.CheckMapForDupIDs(tree->boxes[k].qnid) != 0) return false;
    for (int k = 0; tree->rows != nullptr && k < tree->nrows; ++k)
      if (ids.CheckMapForDupIDs(tree->rows[k].qnid) != 0) return false;
  }
  std::unordered_map<PtUCId, sPage*, PtUCIdHash> pages;
  pages.reserve(static_cast<std::size_t>(std::max(model->dgrslots, 0)));
  for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i) {
    sPage* page = model->dgrs[i].page;
    if (DiagSlotInUse(model->dgrs[i]) && page != nullptr && page->qnid != nullptr)
      pages.emplace(*page->qnid, page);
  }
  // The image's objects: each one's id must be the model's, and each
  // diagram's revision is what the save stored for it. The walk gathers the
  // ids and the diagrams; the ids are then looked up as one list, which
  // lets the map read its lines ahead.
  constexpr std::int16_t kDiagram = 1000;
  constexpr std::int16_t kNodeTree = 1009;
  std::vector<PtUCObjectId> held;
  std::vector<std::pair<GVObject*, std::size_t>> diagrams;  // with the index of its id
  // Every object of the image. The objects lie scattered in memory, each
  // read a chain of lines (the object, its property set, its first
  // segment): the ones a few places on are asked for while this one is read
  // (hints only), so that their loads overlap.
  const std::vector<GVObject*> objects = pm::coremeta::TreeInWalkOrder(core);
  constexpr std::size_t kFar = 8, kNear = 4;
  for (std::size_t at = 0; at < objects.size(); ++at) {
    if (at + kFar < objects.size()) __builtin_prefetch(&objects[at + kFar]->GetPropertySet());
    if (at + kNear < objects.size())
      __builtin_prefetch(objects[at + kNear]->GetPropertySet().GetFirstSegment());
    GVObject* object = objects[at];
    GVSPropertyAccessorT<PtUCObjectId> id;
    if (object->GetProperty(ZQProperty::kQuillonId, id) != KWTTrue) continue;
    held.push_back(id.GetValue());
    if (object->IsType(kDiagram, GVItem::inherit) == KWTTrue ||
        object->IsType(kNodeTree, GVItem::inherit) == KWTTrue)
      diagrams.emplace_back(object, held.size() - 1);
  }
  if (!ids.HoldsEvery(held)) return false;
  std::vector<std::pair<sPage*, int>> revisions;
  for (const auto& [object, at] : diagrams) {
    const auto page = pages.find(held[at]);
    if (page == pages.end()) return false;
    GVSPropertyAccessorT<long> revision(0);
    if (object->GetProperty(ZQProperty::kVersion, revision) == KWTTrue)
      revisions.emplace_back(page->second, static_cast<int>(revision.GetValue()));
  }
  for (const auto& [page, revision] : revisions) page->version = revision;
  // The current-diagram mark the save stored.
  pm::repository::NoteStoredCurrentDiagram(model);
  // The stored version now holds what the program recomputed at open.
  if (XVQNModelBlock* block = ModelBlockOf(model)) block->ReleaseOpened();
  // Stored, the model and its diagrams have no unsaved changes.
  for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i)
    model->dgrs[i].inuse &= static_cast<BYTE>(~(kDiagDrawingChanged | kDiagChanged));
  model->mflags &= ~kModelChanged;
  if (CQNObject* object = unit->GetObjectA()) object->SetAccessMode(unit->AccessMode());
  unit->BindApplication(this);
  if (m_nDisplay != 0) nonfeo_win_titles(model);
  return true;
}

void CModelDisplayer::Display(CQNPersistenceUnit* unit) {
  if (CQNPersistenceUnit* deferred = std::exchange(m_pDeferredClear, nullptr)) {
    if (unit == deferred && KeepModel(unit)) return;
    // Another image than the one saved from the model, or one that is not
    // the model's: the model goes and the image is restored.
    ClearModel();
  }
  const std::string fallbackCurrency = LoadMsgStr(kStrUS);
  if (unit != nullptr) {
    if (CQNObject* object = unit->GetObjectA()) object->SetAccessMode(unit->AccessMode());
  }
  auto* bridgeUnit = dynamic_cast<CGVPersistenceUnit*>(unit);
  MBModel* core =
      bridgeUnit != nullptr ? dynamic_cast<MBModel*>(bridgeUnit->GetCoreObject()) : nullptr;
  if (core == nullptr) return;
  // Building the records makes the new model current for a while; a model
  // that is only listed leaves the current model as it was.
  sModel* const current = gp_cm;
  xvModelRestore restore(core);
  const pm::shell::CArdel2Settings* settings = pm::shell::HookSettings();
  if (settings != nullptr) {
    restore.SetDefaultCurrencyPlacement(
        static_cast<int>(settings->GetDefaultSectProfileInt("currplace", 1)));
    restore.SetDefaultCurrencySymbol(
        settings->GetDefaultSectProfileString("currsymb", "$").c_str());
    restore.SetDefaultCurrencyName(
        settings->GetDefaultSectProfileString("currency", fallbackCurrency.c_str()).c_str());
  } else {
    restore.SetDefaultCurrencyPlacement(1);
    restore.SetDefaultCurrencySymbol("$");
    restore.SetDefaultCurrencyName(fallbackCurrency.c_str());
  }
  if (restore.RestoreFromCore() != KWTTrue) {
    if (sModel* half = restore.AdoptModel()) {
      if (gp_cm == half) gp_cm = current;
      free_model(half);
    }
    bridgeUnit->DestroyClientObject();
    return;
  }
  sModel* model = restore.AdoptModel();
  if (model == nullptr) return;
  m_pModel = model;
  AttachNewModelBlock(model);
  pm::repository::NoteStoredCurrentDiagram(model);
  unit->BindApplication(this);
  if (m_nDisplay == 0) {
    // A model only listed gets no windows, but its arrows are walked as a
    // shown model's are (the next save extracts them): its segment tables
    // are put in order and indexed as the display does.
    for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i)
      if (DiagSlotInUse(model->dgrs[i])) index_restored_segments(model->dgrs[i]);
    gp_cm = current;
    model->next = gp_modelhead;
    gp_modelhead = model;
    return;
  }
  pm::repository::KeepModelAsOpened(model, unit);
  display_restored_model(model, restore.GetRevisionNumber());
  nonfeo_win_titles(model);
  ShowNotedPage(model);
}

void CModelDisplayer::StayOnShownPage() {
  m_shownPages.clear();
  const sModel* model = m_pModel;
  if (model == nullptr || model->dgrs == nullptr || g_cww == nullptr || g_cww->model != model)
    return;
  // The page, then each parent in turn; the context page is its own parent.
  std::vector<bool> walked(static_cast<std::size_t>(std::max(model->dgrslots, 0)), false);
  for (int i = g_cww->dgrid;
       i >= 0 && i < model->dgrslots && !walked[i] && DiagSlotInUse(model->dgrs[i]);
       i = model->dgrs[i].parent) {
    walked[i] = true;
    const sPage* page = model->dgrs[i].page;
    if (page != nullptr && page->qnid != nullptr) m_shownPages.push_back(*page->qnid);
  }
}

void CModelDisplayer::ShowNotedPage(sModel* model) const {
  for (const PtUCId& id : m_shownPages)
    for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i) {
      const sPage* page = model->dgrs[i].page;
      if (DiagSlotInUse(model->dgrs[i]) && page != nullptr && page->qnid != nullptr &&
          *page->qnid == id && pm::modelfiles::ShowDiagramWindowOf(model, i))
        return;
    }
}

void CModelDisplayer::Clear(CQNPersistenceUnit* unit) {
  // The image saved from the model: whether the model goes is decided when
  // the image is displayed.
  if (m_pKeepFor != nullptr && unit == m_pKeepFor && m_pModel != nullptr) {
    m_pDeferredClear = unit;
    return;
  }
  ClearModel();
}

void CModelDisplayer::ClearModel() {
  sModel* model = m_pModel;
  if (model == nullptr) return;
  if (g_closemodel == 0) g_closemodel = 1;
  {
    const sDiagr* shown = pm::shell::WorkspaceDiagram(g_cww);
    pm::drawing::light_border(g_cww != nullptr && shown != nullptr ? shown->hwnd : nullptr, -1,
                              nullptr);
  }
  for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i) {
    if (!SlotOpen(model->dgrs[i])) continue;
    HWND window = model->dgrs[i].hwnd;
    SendMessage(window, kDetachWindow, 1, 0);
    SendMessage(window, WM_CLOSE, 0, 0);
  }
  g_closemodel = 0;
  XVQNModelBlock* block = ModelBlockOf(model);
  if (block != nullptr && m_nOwnsUnit != 0) {
    block->ReleaseUnit(0);
    block->ReleaseLibrary();
  }
  // A current workspace on the model's diagrams goes with them: the border
  // highlight below and the toolbars read it.
  if (g_cww != nullptr && g_cww->model == model) g_cww = nullptr;
  if (gp_cww != nullptr && gp_cww->model == model) gp_cww = nullptr;
  if (gp_modelhead == model) {
    gp_modelhead = free_model(model);
  } else {
    for (sModel* m = gp_modelhead; m != nullptr; m = m->next)
      if (m->next == model) {
        m->next = free_model(model);
        break;
      }
  }
  m_pModel = nullptr;
  if (gp_modelhead == nullptr) {
    gp_cm = nullptr;
    g_cww = nullptr;
    gp_cww = nullptr;
  }
  HWND main = MainWindow();
  pm::drawing::light_border(main, -1, nullptr);
  if (main != nullptr) PostMessage(main, WM_COMMAND, NumberOf(kPointerTool), 0);
  pm::shell::MainWindowHost& frame = pm::shell::CurrentMainWindowHost();
  if (gp_cww != nullptr) {
    const sDiagr* active = pm::shell::WorkspaceDiagram(gp_cww);
    frame.updateToolbars(active != nullptr ? active->meth : -1);
  }
  pm::shell::ModelExplorerHost& explorer = pm::shell::CurrentModelExplorerHost();
  if (g_cww != nullptr && explorer.explorerExists())
    explorer.selectDiagram(g_cww->model, g_cww->dgrid);
  frame.repaintMainWindow();
}

namespace pm::repository {
void RefuseToggleAcrossVersions(void*, void*, void*, void*) {
  AfxMessageBox(LoadMsgStr(kStrCannotSelectivelyRollbackChanges), MB_OK | MB_ICONINFORMATION);
}
}  // namespace pm::repository

QNToggleCallback CModelDisplayer::GetToggleCallback(CQNPersistenceUnit* first,
                                                    CQNPersistenceUnit* second) {
  CQNObject* a = first != nullptr ? first->GetObjectA() : nullptr;
  CQNObject* b = second != nullptr ? second->GetObjectA() : nullptr;
  if (a != nullptr && b != nullptr && a->GetVersion() > b->GetVersion() &&
      a->GetVersion() - b->GetVersion() > 1)
    return pm::repository::RefuseToggleAcrossVersions;
  return CQNAbstractAppCallback::GetToggleCallback(first, second);
}
