// The commit of a whole model, the repairs after it, and objects created by
// clients.
#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "procdata/core/arrow_repair.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/core/orphans.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/segstore.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_data_usage.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_ruler.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_tree.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "procdata/objectapi/zq_workspace.h"

namespace {

constexpr DWORD kApiChangedOption = 0x400;
constexpr BYTE kOrgChartMethodology = 4;

int GridCount(int extent) { return (extent + 9) / 5; }

// The page's grid counts from its active area; the index arrays are made
// anew (zero-filled) when a count changed or an array is missing.
void CheckPageGrid(sPage* p) {
  const int columns = GridCount(p->aawdt);
  const int rows = GridCount(p->aahgt);
  if (columns == p->xcells && rows == p->ycells && p->hrow && p->vcol) return;
  p->xcells = columns;
  p->ycells = rows;
  p->vcol = static_cast<int*>(farzfree(p->vcol));
  p->hrow = static_cast<int*>(farzfree(p->hrow));
  p->vcol = static_cast<int*>(farzcalloc(static_cast<DWORD>(std::max(columns, 1)), sizeof(int)));
  p->hrow = static_cast<int*>(farzcalloc(static_cast<DWORD>(std::max(rows, 1)), sizeof(int)));
}

void ModelGrid(sModel* m) {
  m->xcells = GridCount(m->aawdt);
  m->ycells = GridCount(m->aahgt);
}

bool IsPage(const sDiagr& d) { return d.kind != kDiagNodeTree && d.page; }

template <class Record>
void MergeDuplicates(sModel* m, Record* table, int slots, int& inUse, PtUCObjectId** ids) {
  if (!table) return;
  struct Key {
    int icom, act, key3;
    BYTE type;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = static_cast<std::size_t>(k.icom) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<std::size_t>(k.act) + 0x7F4A7C15u + (h << 6) + (h >> 2);
      h ^= static_cast<std::size_t>(k.key3) + 0x165667B1u + (h << 6) + (h >> 2);
      return h ^ k.type;
    }
  };
  (void)m;
  std::unordered_map<Key, int, KeyHash> first;
  first.reserve(static_cast<std::size_t>(std::max(slots, 0)));
  for (int j = 0; j < slots; ++j) {
    Record& r = table[j];
    if (r.icom == kFreeDataUsageSlot) continue;
    const Key key{r.icom, r.act, r.key3, r.arrtype};
    auto [it, added] = first.emplace(key, j);
    if (added) continue;
    Record& keep = table[it->second];
    keep.cflags |= r.cflags;
    r.icom = kFreeDataUsageSlot;
    if (ids) {
      PtUCObjectId*& from = ids[j];
      PtUCObjectId*& to = ids[it->second];
      if (!to) {
        to = from;
      } else {
        delete from;
      }
      from = nullptr;
    }
    --inUse;
  }
}

ZQSavedWorkspace g_savedWorkspace;

bool DeletesWithParent(const sDiagr& d) {
  return d.kind == kDiagDecomposition && (d.sub == 0 || d.meth == 2);
}

// The decomposition that a node tree's activity has, -1 none.
int DecompositionOf(const sModel* m, int activity) {
  for (int i = 0; activity >= 0 && i < m->dgrslots; ++i)
    if (m->dgrs[i].inuse && m->dgrs[i].kind == kDiagDecomposition && m->dgrs[i].actid == activity)
      return i;
  return -1;
}

// Deleting a diagram deletes the decompositions and node trees below it
// with their identifiers. Their objects are marked too, and every marked
// diagram is taken before the ones above it (the deletion walk goes from
// the last child to the first), so that no object is left naming an
// identifier that went with a page above it.
void OrderDiagramDeletes(ZQModel* zq, sModel* m) {
  if (!m || !m->dgrs) return;
  std::vector<ZQBaseDiagram*> byIndex(static_cast<std::size_t>(m->dgrslots), nullptr);
  for (ZQBase* child : zq->GetChildArray())
    if (auto* d = dynamic_cast<ZQBaseDiagram*>(child);
        d && d->GetKey() >= 0 && d->GetKey() < m->dgrslots)
      byIndex[static_cast<std::size_t>(d->GetKey())] = d;
  auto marked = [&](int i) {
    return i >= 0 && i < m->dgrslots && byIndex[i] && byIndex[i]->ToDelete();
  };
  for (bool more = true; more;) {
    more = false;
    for (int j = 0; j < m->dgrslots; ++j) {
      const sDiagr& d = m->dgrs[j];
      if (!d.inuse || !byIndex[j] || byIndex[j]->ToDelete()) continue;
      const bool below = (DeletesWithParent(d) && d.parent != j && marked(d.parent)) ||
                         (d.kind == kDiagNodeTree && marked(DecompositionOf(m, d.actid)));
      if (below) {
        byIndex[j]->DeleteThisObject(TRUE);
        more = true;
      }
    }
  }
  auto depth = [&](ZQBase* object) {
    int level = 0;
    for (int i = object->GetKey(); i >= 0 && i < m->dgrslots && level <= m->dgrslots; ++level) {
      const sDiagr& d = m->dgrs[i];
      const int up = d.kind == kDiagNodeTree ? DecompositionOf(m, d.actid) : d.parent;
      if (up == i) break;
      i = up;
    }
    return level;
  };
  std::vector<ZQBase*>& children = zq->GetChildArray();
  auto isMarkedDiagram = [](ZQBase* c) {
    return c && c->ToDelete() && dynamic_cast<ZQBaseDiagram*>(c);
  };
  auto tail = std::stable_partition(children.begin(), children.end(),
                                    [&](ZQBase* c) { return !isMarkedDiagram(c); });
  std::stable_sort(tail, children.end(), [&](ZQBase* a, ZQBase* b) { return depth(a) < depth(b); });
}

}  // namespace

ZQSavedWorkspace& ZQGetSavedWorkspace() { return g_savedWorkspace; }

bool ZQRestoreSavedWorkspace(sModel* m) {
  ZQSavedWorkspace& saved = g_savedWorkspace;
  if (!saved.ww) return false;
  // A model committed without a context page has no page for the window:
  // the workspace stays saved for the opener to close with its window.
  const int page = m ? get_context_dgrid(m) : -1;
  if (!m || !m->dgrs || page < 0 || page >= m->dgrslots || !m->dgrs[page].page) return false;
  _sCww* ww = saved.ww;
  g_cww = gp_cww = ww;
  const int context = m ? get_context_dgrid(m) : -1;
  ww->dgrid = context;
  ww->model = m;
  if (m && m->dgrs && context >= 0 && context < m->dgrslots) {
    sDiagr& d = m->dgrs[context];
    ww->page = d.page;
    ww->dgrs = m->dgrs;
    if (d.ww && d.ww != ww) farzfree(d.ww);
    d.ww = ww;
    d.model = m;
    d.hwnd = saved.hwnd;
    // The window was fitted to the empty model's page; it now shows the
    // committed page at the zoom and offset the page keeps, as the window
    // of a model read from its file does.
    if (const sPage* p = d.page) {
      const int zoom = p->zoom >= 10 && p->zoom <= 800 ? p->zoom : ww->zoom;
      set_scl(ww, zoom);
      ww->zoom = zoom;
      ww->dispoff[0] = p->dispoff[0];
      ww->dispoff[1] = p->dispoff[1];
    }
  }
  saved = ZQSavedWorkspace{};
  return true;
}

void ZQMergeDuplicateCrud(sModel* m) {
  if (m) MergeDuplicates(m, m->cruds, m->crudslots, m->ncruds, m->crud_ids);
}

void ZQMergeDuplicateIrun(sModel* m) {
  if (m) MergeDuplicates(m, m->iruns, m->irunslots, m->nirun, m->irun_ids);
}

bool ZQSortBoxesLeftToRight(_sCww* ww) {
  sPage* p = ww ? ww->page : nullptr;
  if (!p || !p->dabs || p->dabslots <= 1 || p->ndabs <= 1) return false;
  auto centre = [](const sDab& b) { return (b.rect[0] + b.rect[2] + 5) / 2; };
  auto before = [&](const sDab& a, const sDab& b) {
    if (!a.inuse || !b.inuse) return a.inuse && !b.inuse;
    return centre(a) < centre(b);
  };
  // Only the activity boxes, below ndabs, are ordered, as the main program
  // orders them: the boxes of data stores, externals, referents and junctions
  // after them stay where they are. Sorted in among the activity boxes, a
  // data store would be numbered as an activity, its master record would name
  // the parent activity and the store would be lost.
  const int count = std::clamp(p->ndabs, 0, p->dabslots);
  std::vector<sDab> order(p->dabs, p->dabs + count);
  // Stable: boxes of equal centres keep their order.
  std::stable_sort(order.begin(), order.end(), before);
  bool moved = false;
  for (int i = 0; i < count && !moved; ++i)
    moved = order[static_cast<std::size_t>(i)].qnid != p->dabs[i].qnid ||
            order[static_cast<std::size_t>(i)].actid != p->dabs[i].actid ||
            order[static_cast<std::size_t>(i)].boxnum != p->dabs[i].boxnum;
  if (!moved) return false;
  std::copy(order.begin(), order.end(), p->dabs);
  sModel* m = ww->model;
  if (m && m->dgrs && ww->dgrid >= 0 && ww->dgrid < m->dgrslots && m->dgrs[ww->dgrid].sub == 0) {
    renum_dgrs2(m, m->dgrs, ww->dgrid);
    renum_i3dgrs(m);
    nonfeo_win_titles(m);
    fix_priors();
  }
  return true;
}

void ZQRepairAfterCommit(sModel* m) {
  if (!m) return;
  sModel* const savedModel = gp_cm;
  _sCww* const savedCww = g_cww;
  _sCww* const savedPCww = gp_cww;
  gp_cm = m;
  ModelGrid(m);
  clean_free_actsarrs(m);
  fix_null_bmp_list(m);
  set_FullTVModDisplayNames(m);
  PurgeBadIudfs(m);
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!d.inuse) continue;
    if (d.kind == kDiagNodeTree && d.meth == kOrgChartMethodology) {
      d.actid = -1;
      d.parent = -1;
    }
    d.inuse &= static_cast<BYTE>(~kDiagCurrent);
    // Box numbers unique on the page. A page whose numbers are unique keeps
    // its next box number as it was read (the editor skips numbers its boxes
    // carry); one that had to renumber a box goes on past the highest.
    if (d.kind != kDiagNodeTree && d.meth != 2 && d.meth != 3 && d.page && d.page->dabs) {
      sPage* p = d.page;
      int next = p->pgword;
      for (int b = 0; b < p->dabslots; ++b)
        if (p->dabs[b].inuse) next = std::max(next, p->dabs[b].boxnum + 1);
      std::unordered_map<int, int> seen;
      bool renumbered = false;
      for (int b = 0; b < p->dabslots; ++b) {
        if (!p->dabs[b].inuse) continue;
        if (!seen.emplace(p->dabs[b].boxnum, b).second) {
          p->dabs[b].boxnum = next++;
          renumbered = true;
        }
      }
      if (renumbered) p->pgword = next;
    }
  }
  renum_dgrs(m);
  _sCww scratch{};
  for (int i = m->dgrs ? m->dgrslots - 1 : -1; i >= 0; --i) {
    if (i % 10) toggle_cursor(1);
    sDiagr& d = m->dgrs[i];
    d.inuse &= 0x0F;
    if (!d.inuse) continue;
    d.model = m;
    if (IsPage(d)) {
      CheckPageGrid(d.page);
      sort_hsegs(&d);
      sort_vsegs(&d);
    }
    _sCww* ww = d.ww ? d.ww : &scratch;
    if (!d.ww) scratch = _sCww{};
    ww->model = m;
    if (!d.ww) {
      ww->page = d.page;
      ww->dgrs = m->dgrs;
      ww->dgrid = i;
    }
    g_cww = gp_cww = ww;
    if (d.kind == kDiagNodeTree) {
      d.parent = get_dgr_of_actid(d.actid);
    } else if (d.page) {
      fix_restored_call_arrows(m, i);
      ZQSortBoxesLeftToRight(ww);
      // The boxes a commit deleted leave free slots, sorted to the end of
      // the activity boxes: the count of activity boxes covers those in use,
      // as the editor's own delete leaves it.
      if (sPage* p = d.page; p->dabs) {
        int n = std::clamp(p->ndabs, 0, p->dabslots);
        while (n > 0 && !p->dabs[n - 1].inuse) --n;
        p->ndabs = n;
      }
      fix_priors();
      g_relink = -1;
      cleanup_cnts();
      label_repair();
    }
    g_cww = gp_cww = nullptr;
  }
  g_loadflg = 0;
  ZQMergeDuplicateCrud(m);
  ZQMergeDuplicateIrun(m);
  fix_orphans(m, 77, 0);
  reset_unused_activities(m);
  gp_cm = savedModel;
  g_cww = savedCww;
  gp_cww = savedPCww;
}

int ZQModel::Commit() {
  sModel* m = m_pModel;
  if (!IsValid()) return 0;
  ZQNewDeferredDeletes();
  ZQFreeUdpValueRemovals();
  for (LONG pass = 0; pass <= 4; ++pass) {
    // A commit may append children (borders, nodes): walk a copy.
    const std::vector<ZQBase*> children = GetChildArray();
    for (ZQBase* child : children) {
      if (!child) continue;
      const LONG order = child->GetCommitOrder();
      if (order == pass) child->Commit(this, m);
      if (pass == 1 && order != 1)
        if (auto* activity = dynamic_cast<ZQBaseActivity*>(child)) activity->AllocActiv(this, m);
    }
  }
  if (!m) {
    ZQFreeDeferredDeletes();
    ResetDirty();
    RemoveProperties();
    return 1;
  }
  CommitModelProperties();
  ZQRunUdpValueRemovals(m);
  m->mflags |= kApiChangedOption;
  OrderDiagramDeletes(this, m);
  CheckDeletes(m);
  ZQRunDeferredDeletes(m);
  pack_all_iudfs(m);
  ModelGrid(m);
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!d.inuse) continue;
    d.model = m;
    if (!IsPage(d)) continue;
    CheckPageGrid(d.page);
    sort_hsegs(&d);
    sort_vsegs(&d);
  }
  renum_dgrs(m);
  ResetDirty();
  RemoveProperties();
  return 1;
}

ZQModel* RefreshZQModel(ZQModel* zq) {
  if (!zq) return nullptr;
  sModel* m = zq->GetXVModel();
  delete zq;
  auto* fresh = new (std::nothrow) ZQModel(m);
  if (fresh) GenerateZQModel(fresh);
  return fresh;
}

namespace {
// Whether the object or one below it has a change to write.
bool HasChanges(ZQBase* object) {
  if (object->IsDirty()) return true;
  if (auto* children = dynamic_cast<ZQChildren*>(object))
    for (ZQBase* child : children->GetChildArray())
      if (child && HasChanges(child)) return true;
  return false;
}
}  // namespace

ZQModel* CommitZQModel(ZQModel* zq) {
  if (!zq) return nullptr;
  // Nothing to write: the model stays as it was read, repairs and all, so
  // that a save after an empty commit writes what the program's own save
  // would.
  if (!HasChanges(zq)) return zq;
  sModel* m = zq->GetXVModel();
  g_loadflg = 1;
  zq->Commit();
  // Inside the main program a script's commit is an edit of the user's
  // model, marked as the editor marks its own: the save writes it and the
  // close asks about it.
  if (g_bAppRunning) dirty_mod(m);
  ZQModel* result = zq;
  const bool restored = ZQRestoreSavedWorkspace(m);
  g_loadflg = 0;
  // The repairs run before a new tree is built, so that the new objects
  // stand for the records as the repairs left them (boxes re-ordered,
  // duplicate usage records merged).
  ZQRepairAfterCommit(m);
  if (!restored) result = RefreshZQModel(zq);
  return result;
}

namespace {

template <class T, class Parent>
ZQBase* MakeUnder(ZQBase* parent, PtUCObjectId* id) {
  auto* p = dynamic_cast<Parent*>(parent);
  if (!p || parent->GetObjectType() != Parent::kClassId) return nullptr;
  return new (std::nothrow) T(p, -1, id);
}

template <class T>
ZQBase* MakeUnderClass(ZQBase* parent, ZQClassId parentClass, PtUCObjectId* id) {
  if (!parent || parent->GetObjectType() != parentClass) return nullptr;
  return new (std::nothrow) T(parent, -1, id);
}

template <class T>
ZQBase* MakeUnderModel(ZQBase* parent, PtUCObjectId* id) {
  auto* model = dynamic_cast<ZQModel*>(parent);
  if (!model) return nullptr;
  return new (std::nothrow) T(model, -1, id);
}

}  // namespace

ZQBase* CreateZQObject(ZQBase* parent, ZQClassId classId, PtUCObjectId id) {
  PtUCObjectId* copy = nullptr;
  if (!(id == g_nullOriginId)) {
    copy = new (std::nothrow) PtUCObjectId(id);
    if (!copy) return nullptr;
  }
  ZQBase* made = nullptr;
  switch (classId) {
    case ZQActivityCost::kClassId:
      made = MakeUnder<ZQActivityCost, ZQActivity>(parent, copy);
      break;
    case ZQArrow::kClassId:
      made = MakeUnderModel<ZQArrow>(parent, copy);
      break;
    case ZQArrowSegment::kClassId:
      made = MakeUnderClass<ZQArrowSegment>(parent, ZQArrowLabel::kClassId, copy);
      break;
    case ZQArrowLabel::kClassId:
      made = MakeUnderClass<ZQArrowLabel>(parent, ZQDiagram::kClassId, copy);
      break;
    case ZQAssociation::kClassId:
      made = MakeUnderClass<ZQAssociation>(parent, ZQArrow::kClassId, copy);
      break;
    case ZQBorder::kClassId:
      made = MakeUnderClass<ZQBorder>(parent, ZQDiagram::kClassId, copy);
      break;
    case ZQBox::kClassId:
      made = MakeUnderClass<ZQBox>(parent, ZQDiagram::kClassId, copy);
      break;
    case ZQColor::kClassId:
      made = MakeUnder<ZQColor, ZQPalette>(parent, copy);
      break;
    case ZQCostCenter::kClassId:
      made = MakeUnderModel<ZQCostCenter>(parent, copy);
      break;
    case ZQCRUD::kClassId:
      made = MakeUnderClass<ZQCRUD>(parent, ZQAssociation::kClassId, copy);
      break;
    case ZQDataStore::kClassId:
      made = MakeUnderModel<ZQDataStore>(parent, copy);
      break;
    case ZQDiagram::kClassId:
      made = MakeUnderModel<ZQDiagram>(parent, copy);
      break;
    case ZQTevroAttribute::kClassId:
      made = MakeUnder<ZQTevroAttribute, ZQTevroEntity>(parent, copy);
      break;
    case ZQTevroEntity::kClassId:
      made = MakeUnderModel<ZQTevroEntity>(parent, copy);
      break;
    case ZQExternal::kClassId:
      made = MakeUnderModel<ZQExternal>(parent, copy);
      break;
    case ZQFont::kClassId:
      made = MakeUnderModel<ZQFont>(parent, copy);
      break;
    case ZQActivity::kClassId:
      made = MakeUnderModel<ZQActivity>(parent, copy);
      break;
    case ZQIRUN::kClassId:
      made = MakeUnderClass<ZQIRUN>(parent, ZQAssociation::kClassId, copy);
      break;
    case ZQModel::kClassId: {
      // A model object without structures, whatever the parent.
      made = new (std::nothrow) ZQModel(nullptr);
      delete copy;
      return made;
    }
    case ZQNode::kClassId:
    case ZQTunnel::kClassId:
      // A node or a tunnel keeps an identifier of its own with the given
      // value; the copy is not taken over.
      made = classId == ZQNode::kClassId
                 ? MakeUnderClass<ZQNode>(parent, ZQDiagram::kClassId, copy)
                 : MakeUnderClass<ZQTunnel>(parent, ZQDiagram::kClassId, copy);
      delete copy;
      return made;
    case ZQNodeTree::kClassId:
      made = MakeUnderModel<ZQNodeTree>(parent, copy);
      break;
    case ZQReferent::kClassId:
      made = MakeUnderModel<ZQReferent>(parent, copy);
      break;
    case ZQTextBlock::kClassId:
      made = MakeUnderClass<ZQTextBlock>(parent, ZQDiagram::kClassId, copy);
      break;
    case ZQUDPCategory::kClassId:
      made = MakeUnderModel<ZQUDPCategory>(parent, copy);
      break;
    case ZQUDPDefinition::kClassId:
      made = MakeUnderModel<ZQUDPDefinition>(parent, copy);
      break;
    case ZQUDPInstance::kClassId:
      if (parent) made = new (std::nothrow) ZQUDPInstance(parent, -1, copy);
      break;
    case ZQUDPValue::kClassId:
      if (parent && (parent->GetObjectType() == ZQUDPDefinition::kClassId ||
                     parent->GetObjectType() == ZQUDPInstance::kClassId))
        made = new (std::nothrow) ZQUDPValue(parent, -1, copy);
      break;
    case ZQJunction::kClassId:
      made = MakeUnderModel<ZQJunction>(parent, copy);
      break;
    case ZQPalette::kClassId:
      made = MakeUnderModel<ZQPalette>(parent, copy);
      break;
    case ZQOrgChartRow::kClassId:
      made = MakeUnderClass<ZQOrgChartRow>(parent, ZQNodeTree::kClassId, copy);
      break;
    case ZQOrgChartBox::kClassId:
      made = MakeUnderClass<ZQOrgChartBox>(parent, ZQNodeTree::kClassId, copy);
      break;
    case ZQRuler::kClassId:
      made = MakeUnderClass<ZQRuler>(parent, ZQDiagram::kClassId, copy);
      break;
    case ZQBitmap::kClassId:
      made = MakeUnderModel<ZQBitmap>(parent, copy);
      break;
    case ZQRoleGroup::kClassId:
      made = MakeUnderModel<ZQRoleGroup>(parent, copy);
      break;
    case ZQRole::kClassId:
      made = MakeUnderModel<ZQRole>(parent, copy);
      break;
    case ZQResource::kClassId:
      made = MakeUnderModel<ZQResource>(parent, copy);
      break;
    case ZQRRGAssociation::kClassId:
      made = MakeUnderModel<ZQRRGAssociation>(parent, copy);
      break;
    case ZQTevroModel::kClassId:
      made = MakeUnderModel<ZQTevroModel>(parent, copy);
      break;
    default:
      break;
  }
  if (!made) delete copy;
  return made;
}
