/*
 * Takes a model through the repository in both directions. After a restore, display_restored_model
 * converts records of older data revisions, then gives each page its workspace, segment index and
 * perhaps a window, and repairs its arrows. Before a save, prepare_repository_save runs similar
 * repairs over the pages, clips colours and stops when the user declines a question. The arrow
 * repairs take no page argument but work on the page of the global g_cww, so both directions point
 * it at one workspace after another and reset it afterwards.
 */
#include "modelstudio/modelfiles/core/restored_model.h"

#include <cstring>

#include "modelstudio/arrows/core/box_order.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/modelfiles/core/data_usage_check.h"
#include "modelstudio/modelfiles/core/duplicate_merges.h"
#include "modelstudio/modelfiles/core/load_reports.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "procdata/core/arrow_repair.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_file.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/core/old_records.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/startup.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using pm::diagramwin::CurrentPageWindowHost;

constexpr CommandId kSynchronizerCommand = kCmdQuillonSynchronizer;
constexpr int kLowResourcePercent = 5;
constexpr BYTE kHeaderFooter[6] = {2, 0, 1, 3, 0, 8};
constexpr BYTE kNoColour = 255;
constexpr int kCutDiagram = -5;

pm::modelfiles::UnpackedCostCentres g_unpacked;
// Not null at any time, since SetRepositorySaveHost puts g_unpacked in the place of null; the save
// calls it without a test.
pm::modelfiles::RepositorySaveHost* g_saveHost = &g_unpacked;

bool ExplorerExists() { return CurrentPageWindowHost().explorerExists(); }

// With a palette of 16 colours, 15 stays and 16 becomes 255. An empty palette turns every index
// into 255.
void Clip(BYTE& colour, BYTE n) {
  if (colour >= n) colour = kNoColour;
}

BYTE PaletteSize(const sModel* m) { return static_cast<BYTE>(m ? m->npal : 0); }

bool IsOrgChart(const sDiagr& d) { return d.kind == kDiagNodeTree && d.meth == kMethOrgChart; }

}  // namespace

// Box numbers of the first count slots made unique, numbers taken from the
// page's next box number.
void pm::modelfiles::UniqueBoxNumbers(sPage& p) {
  // The first pass lifts pgword above the numbers present, the second renumbers later duplicates
  // from it. Boxes 1, 2, 2, 1 with pgword 1: pgword becomes 3, the third box takes 3, the fourth
  // 4, and pgword ends at 5. Doing both in one pass could hand out a number that a later box
  // already has.
  const int n = p.ndabs < p.dabslots ? p.ndabs : p.dabslots;
  for (int i = 0; p.dabs && i < n; ++i)
    if (p.pgword <= p.dabs[i].boxnum) p.pgword = p.dabs[i].boxnum + 1;
  for (int i = 1; p.dabs && i < n; ++i)
    for (int j = 0; j < i; ++j)
      if (p.dabs[j].boxnum == p.dabs[i].boxnum) {
        p.dabs[i].boxnum = p.pgword++;
        break;
      }
}

bool pm::modelfiles::NumbersItsBoxes(const sDiagr& d) {
  return (d.kind == kDiagContext || d.kind == kDiagDecomposition) && d.meth != kMethIdef3 &&
         d.meth != kMethSwimLane;
}

namespace {

// The conversions of old data revisions and the
// page marks. The page marked current, or -1.
int ConvertRestored(sModel* m, short revision) {
  // The revision tests add up rather than exclude each other: revision 60 passes those for 61, 62,
  // 64 and 69 and skips the one for 57. Pointers are set to null without a free, so this has to
  // run before anything is allocated into them.
  if (revision < 62) {
    for (int i = 0; m->udfs && i < m->udfslots; ++i) m->udfs[i].descr = nullptr;
    m->strtab = nullptr;
    m->nstrtab = 0;
    m->sw_fnt = m->bds90_fnt;
    for (BYTE& c : m->clrx) c = kNoColour;
  }
  PurgeBadIudfs(m);
  if (revision < 69) {
    set_byBoxTypes(m, revision);
    // A model that does hold extrecs keeps them, its tvsrctype and the data types of its
    // attributes.
    if (m->nextrecs <= 0) {
      m->extrecs = nullptr;
      m->nextrecs = 0;
      m->extrecs_on = 0;
      m->tvsrctype = (m->mflags & kModelDataModelLink) ? 1 : 0;
      for (int i = 0; m->atts && i < m->attslots; ++i) m->atts[i].datatype = nullptr;
    }
  }
  if (revision < 64) {
    m->pgflags = 4;
    std::memcpy(m->hdrfoot, kHeaderFooter, 6);
    for (int i = 0; i < 6; ++i) m->dgrcnt_a[i] = m->dgrcnt_b[i] = 0;
    m->pgshow = 1;
    m->rval = 2.0;
    m->pgflags4 = 4;
  }
  if (revision < 61)
    for (int i = 0; m->acts && i < m->actslots; ++i) {
      m->acts[i].extra = nullptr;
      m->acts[i].nextra = 0;
    }
  if (revision < 57) {
    fix_dsext_nums(m);
    apply_display_defaults(m);
    set_model_screen_scales(m);
    set_model_link_flags(m);
  }
  int current = -1;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    // An organization chart belongs to no activity; the save sets actid to -1 in the same way.
    if (IsOrgChart(d)) d.actid = d.parent = -1;
    // The first marked page wins, and its mark is taken off because the index returned carries the
    // information from here on.
    if (current < 0 && (d.inuse & kDiagCurrent)) {
      current = i;
      d.inuse = static_cast<BYTE>(d.inuse & ~kDiagCurrent);
    }
    sPage* p = d.page;
    if (!p) continue;
    if (revision < 61) {
      p->lane_udf = -1;
      p->ruler = nullptr;
      p->lanes_by_udf = 0;
    }
    if (revision < 64) {
      p->pgflags = 12;
      std::memcpy(p->hdrfoot, kHeaderFooter, 6);
      p->rval = 2.0;
      p->pgshow = 1;
      for (int b = 0; p->dabs && b < p->dabslots; ++b) {
        sDab& x = p->dabs[b];
        x.bmp = x.shape = 0;
        x.bmpjust = 1;
        x.drawstyle = 8;
      }
    }
    // Organization charts are left out because they are node trees told apart by meth alone;
    // setting it to 0 would turn them into plain trees.
    if (d.kind == kDiagNodeTree && !IsOrgChart(d) && revision < 64) {
      d.meth = 0;
      if (p->ntree) {
        p->ntree->bmphgt = 0;
        p->ntree->orthogonal = 0;
        if (revision < 62) p->ntree->defboxwdt = 0;
      }
    }
    if (pm::modelfiles::NumbersItsBoxes(d)) pm::modelfiles::UniqueBoxNumbers(*p);
  }
  return current;
}

// Workspaces, windows and the per-page repairs, last page first.
void RestorePages(sModel* m, int current, bool openAll, bool* missing) {
  int cursor = 1;
  for (int i = m->dgrslots - 1; m->dgrs && i >= 0; --i) {
    if (i % 10 != 0) cursor = toggle_cursor(cursor);
    sDiagr& d = m->dgrs[i];
    d.hwnd = nullptr;
    d.inuse = static_cast<BYTE>(d.inuse & 0x0F);
    if (!DiagSlotInUse(d)) continue;
    pm::procdata::CreateLoadWorkspace(m, i);
    // Once the limit is reached, openAll stays off for the remaining slots. The context pages and
    // the current page still get their windows below.
    if (CurrentPageWindowHost().openWindowCount() >= pm::modelfiles::kMaxLoadWindows)
      openAll = false;
    index_restored_segments(d);
    // missing is set when a page stays closed for want of resources, not when the window limit or
    // the profile setting keeps it closed.
    const bool resources = get_free_system_resources() > kLowResourcePercent;
    if ((resources && openAll) || d.kind == kDiagContext || i == current)
      pm::modelfiles::OpenPageWindow(m, i);
    else if (openAll)
      *missing = true;
    // The repairs below find their page through g_cww, so it must be set before them; it is
    // cleared again before the next slot.
    g_cww = gp_cww = d.ww;
    if (d.ww) d.ww->model = m;
    if (d.kind != kDiagNodeTree) {
      fix_restored_call_arrows(m, i);
      renum_model_dgrs(g_cww);
      fix_priors();
      g_relink = -1;
      cleanup_cnts();
      label_repair();
    } else {
      d.parent = get_dgr_of_actid(d.actid);
    }
    g_cww = gp_cww = nullptr;
  }
}

}  // namespace

namespace pm::modelfiles {

void SetRepositorySaveHost(RepositorySaveHost* host) { g_saveHost = host ? host : &g_unpacked; }
RepositorySaveHost& CurrentRepositorySaveHost() { return *g_saveHost; }

}  // namespace pm::modelfiles

void index_restored_segments(sDiagr& d) {
  if (d.kind == kDiagNodeTree || d.page == nullptr) return;
  sPage& p = *d.page;
  // One cell for every 5 units, rounded up, and one more: a width of 100 gives 21 cells, 101 gives
  // 22. The tables must have this size before the sorts run.
  p.xcells = (p.aawdt + 9) / 5;
  p.ycells = (p.aahgt + 9) / 5;
  farzfree(p.vcol);
  farzfree(p.hrow);
  p.vcol = p.xcells > 0 ? static_cast<int*>(farzcalloc(static_cast<DWORD>(p.xcells), 4)) : nullptr;
  p.hrow = p.ycells > 0 ? static_cast<int*>(farzcalloc(static_cast<DWORD>(p.ycells), 4)) : nullptr;
  sort_hsegs(&d);
  sort_vsegs(&d);
}

void display_restored_model(sModel* m, short revision) {
  if (!m) return;
  auto& w = CurrentPageWindowHost();
  const bool explorer = ExplorerExists();
  if (explorer) w.suspendExplorer();
  const bool openAll = GetDefaultSectProfileInt("winsonload", 0) != 0;
  set_decurse();
  m->xcells = (m->aawdt + 9) / 5;
  m->ycells = (m->aahgt + 9) / 5;
  // Linking a model that is already the head would make it its own successor, and walks over the
  // list would not end.
  if (gp_modelhead != m) {
    m->next = gp_modelhead;
    gp_modelhead = m;
  }
  gp_cm = m;
  clean_free_actsarrs(m);
  fix_null_bmp_list(m);
  set_FullTVModDisplayNames(m);
  const int current = ConvertRestored(m, revision);
  renum_dgrs(m);
  // The flag is up just while the pages are restored, and goes down before the arrow types and
  // duplicates are dealt with.
  g_loadflg = 1;
  bool missing = false;
  RestorePages(m, current, openAll, &missing);
  g_loadflg = 0;
  update_arrow_types(m, revision);
  remove_duplicate_cruds(m);
  remove_duplicate_iruns(m);
  // The page marked current is activated; without a mark, the first context diagram whose sub is
  // 0. If neither exists, active stays -1.
  int active = -1;
  for (int i = 0; m->dgrs && i < m->dgrslots && active < 0; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && (i == current || (current < 0 && d.sub == 0 && d.kind == kDiagContext)))
      active = i;
  }
  const int activated = pm::modelfiles::ActivateRestoredPage(m, missing, active);
  fix_orphans(gp_cm, static_cast<WORD>(revision), 0);
  offer_synchronizer_run(gp_cm);
  if (activated) reset_unused_activities(gp_cm);
}

void offer_synchronizer_run(sModel* m) {
  if (!m || m->nextrecs > 0 || m->nents <= 0 || !m->ents) return;
  bool orphan = false;
  // One entity with both xvonly and generated at 0 is enough to ask. SendMessage returns after the
  // command has been handled, so the load goes on after the synchronizer's command.
  for (int i = 0; i < m->entslots && !orphan; ++i)
    orphan = m->ents[i].xvonly == 0 && m->ents[i].generated == 0;
  if (!orphan) return;
  if (AfxMessageBox(LoadMsgStr(pm::uiresources::kStrModelConvertedFromQuillon), MB_YESNO) ==
          IDYES &&
      _hWndFrame)
    SendMessage(_hWndFrame, WM_COMMAND, NumberOf(kSynchronizerCommand), 0);
}

void clip_model_colors(sModel* m) {
  if (!m) return;
  const BYTE n = PaletteSize(m);
  for (BYTE* c :
       {&m->txtclr, &m->actclr[0], &m->actclr[1], &m->actclr[2], &m->icomclr[0], &m->icomclr[1]})
    Clip(*c, n);
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse)
      for (BYTE& c : m->icoms[i].clr) Clip(c, n);
  for (int i = 0; m->acts && i < m->actslots; ++i)
    if (m->acts[i].inuse)
      for (BYTE& c : m->acts[i].clr) Clip(c, n);
}

void clip_page_colors(sPage* p) {
  if (!p) return;
  // The page's model: the diagram that owns the page.
  const sModel* m = nullptr;
  // A page is matched to its model by searching the model list. For a page found in no listed
  // model the current model's palette counts, and with no current model all its colours become
  // 255.
  for (const sModel* it = gp_modelhead; it && !m; it = it->next)
    for (int i = 0; it->dgrs && i < it->dgrslots && !m; ++i)
      if (it->dgrs[i].page == p) m = it;
  const BYTE n = PaletteSize(m ? m : gp_cm);
  for (int i = 0; p->nets && i < p->netslots; ++i)
    if (p->nets[i].inuse)
      for (BYTE& c : p->nets[i].clr) Clip(c, n);
  for (int i = 0; p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse)
      for (BYTE* c : {&p->dabs[i].txtclr, &p->dabs[i].bkclr, &p->dabs[i].titleclr}) Clip(*c, n);
  for (int i = 0; p->notes && i < p->noteslots; ++i)
    if (p->notes[i].inuse) Clip(p->notes[i].clr, n);
  if (p->ruler) p->ruler->ClipColors();
}

int prepare_repository_save(sModel* m) {
  if (!m) return 0;
  // One cut diagram is enough for the question, and the break keeps it from being asked again for
  // others.
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kCutDiagram) {
      if (AfxMessageBox(LoadMsgStr(pm::uiresources::kStrModelContainsCutDiagrams),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
      break;
    }
  g_saveHost->packCostCentres(m);
  // Both workspace globals are kept here and put back after each loop that moves g_cww from page
  // to page.
  _sCww* const current = g_cww;
  _sCww* const pending = gp_cww;
  clean_free_actsarrs(m);
  if (!fix_orphans(m, static_cast<WORD>(g_datarev), 0)) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrModelSavedQuillon), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  fix_ent_refs(m);
  pack_fonts(m);
  ghp_printbase = nullptr;
  clip_model_colors(m);
  // The diagram of the active workspace gets the current mark, if it belongs to this model, and
  // the others lose theirs. ConvertRestored reads the mark to choose the page to activate.
  const int noted = current && current->model == m ? current->dgrid : -1;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    clip_page_colors(d.page);
    g_cww = d.ww;
    if (i == noted)
      d.inuse = static_cast<BYTE>(d.inuse | kDiagCurrent);
    else
      d.inuse = static_cast<BYTE>(d.inuse & ~kDiagCurrent);
    // The offsets live in the workspace while the page is open; copying them lets the saved page
    // carry them.
    if (d.ww && d.page) {
      d.page->dispoff[0] = d.ww->dispoff[0];
      d.page->dispoff[1] = d.ww->dispoff[1];
    }
    // Node trees are finished here, as the arrow repairs are not meant for them.
    if (d.kind == kDiagNodeTree) {
      if (IsOrgChart(d)) d.actid = d.parent = -1;
      d.parent = get_dgr_of_actid(d.actid);
      continue;
    }
    if (!d.ww) continue;  // the repairs below work on the page of g_cww
    renum_model_dgrs(g_cww);
    fix_priors();
    g_relink = -1;
    cleanup_cnts();
    label_repair();
    label_repair();
    heal_segs(d.hwnd);
    fix_dangling_links(&d, 0);
    heal_segs(d.hwnd);
    sort_hsegs(&d);
    sort_vsegs(&d);
  }
  g_cww = current;
  gp_cww = pending;
  // The report comes after the whole page loop, so one question covers the damage of all pages.
  // Answering No stops the save, but the repairs made so far stay in the model.
  if (pm::modelfiles::ShowLoadReport({kStrDamagedArrowReport, kStrDamagedArrowReportPreview,
                                      kStrDamagedArrowReportTXT, kStrGenerateDamagedArrowReport})) {
    if (AfxMessageBox(LoadMsgStr(pm::uiresources::kStrDoYouWantDeleteDamagedArrowsContinue),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
      return 0;
    // Second pass, reached after a Yes: fix_dangling_links now gets 1 instead of 0, and the
    // segments are healed again after it.
    for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
      sDiagr& d = m->dgrs[i];
      if (!DiagSlotInUse(d) || d.kind == kDiagNodeTree || !d.ww) continue;
      g_cww = d.ww;
      fix_dangling_links(&d, 1);
      heal_segs(d.hwnd);
    }
    g_cww = current;
    gp_cww = pending;
  }
  renum_dgrs(m);
  // Without the check both tables are packed, no row dropped.
  if (!pm::modelfiles::CurrentDataUsageCheck().refreshDataUsage(m)) pack_crud_irun(m);
  remove_duplicate_cruds(m);
  remove_duplicate_iruns(m);
  PurgeBadIudfs(m);
  pack_fonts(m);
  return 1;
}
