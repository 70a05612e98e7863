#include "procdata/core/load_repairs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "procdata/core/arrow_repair.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_iters.h"

namespace {

// Connection codes and label bits of the segments these repairs look at.
constexpr int kConnCallSource = 900;
constexpr int kConnOffPage = 5000;
constexpr BYTE kLabdBorderBits = 0x60;  // bits 5 and 6
constexpr BYTE kLabdBit5 = 0x20;
constexpr BYTE kLabdBit6 = 0x40;
constexpr BYTE kLabdBits3To6 = 0x78;
constexpr BYTE kLabdExternalA = 0x58;  // bits 3, 4, 6
constexpr BYTE kLabdExternalB = 0x26;  // bits 1, 2, 5
constexpr int kArrowTypeOld = 15;
constexpr int kArrowTypeIdef3 = 4;
constexpr int kLabelFlagsNamed = 2;

// Revisions at which the old-file repairs stop.
constexpr short kFirstRevisionWithQnids = 71;
constexpr short kFirstRevisionWithBoxTypes = 69;
constexpr short kFirstRevisionWithJunctionTypes = 61;
constexpr short kFirstRevisionWithArrowTypes = 65;
constexpr short kFirstRevisionWithDsextNums = 57;
constexpr short kFirstRevisionWithTunnels = 61;

// Box types.
constexpr BYTE kBoxDataStore = 4;
constexpr BYTE kBoxExternal = 5;
constexpr BYTE kBoxReferent = 6;

bool ValidAct(const sModel* m, int id) { return m->acts && id >= 0 && id < m->actslots; }
bool IsJunction(int kind) { return kind >= 5 && kind <= 9; }
bool IsOtherBox(int kind) { return kind >= 1 && kind <= 4; }
bool HasDrawing(const sDiagr& d) { return DiagSlotInUse(d) && d.page; }

BYTE ArrowType(BYTE lkflags) { return static_cast<BYTE>(lkflags >> 4); }
BYTE WithArrowType(BYTE lkflags, int type) {
  return static_cast<BYTE>((lkflags & 0x0F) | (type << 4));
}

void SetKind(sModel* m, sActiv& a, int kind) { set_activ_kind(m, &a, kind); }

// The activity box type of a methodology: IDEF0 1, DFD 2, IDEF3 and swim lane 3.
BYTE ActivityBoxType(BYTE meth) { return meth == kMethIdef0 ? 1 : meth == kMethDfd ? 2 : 3; }

// One pass of the box-type derivation of files below revision 61 over the
// main diagrams; `first` is the first pass (it may change records that
// already have a box type and turns records of kind 0 into kind 4).
void BoxTypePass(sModel* m, bool first, int& mask) {
  for (int di = 0; m->dgrs && di < m->dgrslots; ++di) {
    sDiagr& d = m->dgrs[di];
    if (!DiagSlotInUse(d) || d.meth >= kMethOrgChart) continue;
    if (first)
      mask |= d.meth == kMethDfd ? 1 : (d.meth == kMethIdef3 || d.meth == kMethSwimLane) ? 2 : 0;
    if ((d.kind != kDiagContext && d.kind != kDiagDecomposition) || d.sub != 0 || !d.page) continue;
    sPage* p = d.page;
    for (int n = 0; p->nets && n < p->netslots; ++n) p->nets[n].clr[2] = 255;
    const bool dfd = d.meth == kMethDfd;
    const bool idef3 = d.meth == kMethIdef3 || d.meth == kMethSwimLane;
    for (int b = 0; p->dabs && b < p->dabslots; ++b) {
      const sDab& box = p->dabs[b];
      if (!ValidAct(m, box.actid)) continue;
      sActiv& rec = m->acts[box.actid];
      if (b < p->ndabs) {
        if (first || rec.boxtype == 0) rec.boxtype = ActivityBoxType(d.meth);
        continue;
      }
      if (!box.inuse) continue;
      sActiv* target = &rec;
      if (first) {
        if (rec.kind == 0) SetKind(m, rec, 4);
        if (IsOtherBox(rec.kind) && rec.orig >= 0) {
          if (!ValidAct(m, rec.orig) || m->acts[rec.orig].boxtype != 0) continue;
          target = &m->acts[rec.orig];
        }
      } else {
        const bool master = IsOtherBox(rec.kind) && rec.orig >= 0;
        if (master && ValidAct(m, rec.orig) && m->acts[rec.orig].boxtype == 0)
          target = &m->acts[rec.orig];
        else if (master)
          continue;
        if (target->boxtype != 0) continue;
      }
      if (dfd) {
        if (target->kind == 1) {
          SetKind(m, *target, 4);
          target->boxtype = kBoxDataStore;
        } else if (target->boxtype == 0) {
          target->boxtype = kBoxExternal;
        }
      } else if (idef3) {
        target->boxtype = target->kind < 5 ? kBoxReferent : static_cast<BYTE>(target->kind + 2);
      }
    }
    // Labels that name an external on the border of the page.
    auto labelled = [&](int lnk, BYTE labd) {
      if (!((labd & kLabdExternalA) == kLabdExternalA || (labd & kLabdExternalB) == kLabdExternalB))
        return;
      if (!p->links || lnk < 0 || lnk >= p->linkslots) return;
      const sNlink& l = p->links[lnk];
      if ((l.lkflags & 0x03) != kLabelFlagsNamed || !ValidAct(m, l.labref)) return;
      if (m->acts[l.labref].boxtype == 0) m->acts[l.labref].boxtype = kBoxExternal;
    };
    for (int s = 0; p->hsegs && s < p->nhsegs; ++s) labelled(p->hsegs[s].lnk, p->hsegs[s].labd);
    for (int s = 0; p->vsegs && s < p->nvsegs; ++s) labelled(p->vsegs[s].lnk, p->vsegs[s].labd);
  }
}

void BoxTypesBefore61(sModel* m) {
  int mask = 0;
  BoxTypePass(m, true, mask);
  BoxTypePass(m, false, mask);
  if (mask == 3) mask = 1;
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    if (IsJunction(a.kind)) {
      a.boxtype = static_cast<BYTE>(a.kind + 2);
    } else if (a.orig == -1 && a.kind == 1) {
      SetKind(m, a, 4);
      a.boxtype = kBoxDataStore;
    } else if (a.orig == -1 && IsOtherBox(a.kind) && a.boxtype == 0) {
      a.boxtype = mask == 2 ? kBoxReferent : kBoxExternal;
    }
  }
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse || !IsOtherBox(a.kind) || !ValidAct(m, a.orig)) continue;
    a.boxtype = m->acts[a.orig].boxtype;
    SetKind(m, a, m->acts[a.orig].kind);
  }
}

void BoxTypes61To68(sModel* m) {
  // Masters first, so that a repeat before its master in the table still
  // copies the master's type.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < m->actslots; ++i) {
      sActiv& a = m->acts[i];
      if (!a.inuse) continue;
      if (IsJunction(a.kind)) {
        a.boxtype = static_cast<BYTE>(a.kind + 2);
      } else if (IsOtherBox(a.kind) && a.boxtype == 0) {
        if (a.orig < 0) {
          if (pass == 0) a.boxtype = kBoxExternal;
        } else if (pass == 1 && ValidAct(m, a.orig)) {
          a.boxtype = m->acts[a.orig].boxtype;
        }
      }
    }
  }
}

bool Within(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Moves the segment ends at the box from record `from` to record `to`.
void MoveEnds(sPage* p, const sDab& box, int from, int to) {
  const int l = box.rect[0], t = box.rect[1], r = box.rect[2], b = box.rect[3];
  for (int s = 0; p->hsegs && s < p->nhsegs; ++s) {
    sHseg& h = p->hsegs[s];
    if (!Within(h.y, t, b)) continue;
    if (h.src_actid == from && (h.x1 == l || h.x1 == r)) h.src_actid = to;
    if (h.snk_actid == from && (h.x2 == l || h.x2 == r)) h.snk_actid = to;
  }
  for (int s = 0; p->vsegs && s < p->nvsegs; ++s) {
    sVseg& v = p->vsegs[s];
    if (!Within(v.x, l, r)) continue;
    if (v.src_actid == from && (v.y1 == t || v.y1 == b)) v.src_actid = to;
    if (v.snk_actid == from && (v.y2 == t || v.y2 == b)) v.snk_actid = to;
  }
}

// The reader keeps no ids on free slots; the segment repairs free links and
// nets (recounting them) without releasing their ids. Released here, so that
// the model loaded holds ids on slots in use only.
void ReleaseIdsOfFreedSlots(sModel* m) {
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || !p) continue;
    for (int i = 0; p->links && i < p->linkslots; ++i)
      if (!p->links[i].inuse)
        for (PtUCObjectId*& id : p->links[i].qnids) release_qnid(&id);
    for (int i = 0; p->nets && i < p->netslots; ++i)
      if (!p->nets[i].inuse) release_qnid(&p->nets[i].qnid);
  }
}

}  // namespace

int post_load_model4(sModel* m) {
  ghp_printbase = nullptr;
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    if (d.kind != kDiagNodeTree) {
      fix_restored_call_arrows(m, i);
      fix_dangling_links(&d, 0);
    } else if (d.meth != kMethOrgChart) {
      _sCww* const saved = g_cww;
      g_cww = d.ww;
      // Without a workspace there is no model to look in: the parent stays.
      if (g_cww && g_cww->model) d.parent = get_dgr_of_actid(d.actid);
      g_cww = saved;
    }
  }
  return 1;
}

void update_arrow_types(sModel* m, short revision) {
  if (!m || revision >= kFirstRevisionWithArrowTypes) return;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!HasDrawing(d) || d.kind >= kDiagNodeTree) continue;
    if (d.meth != kMethIdef3 && d.meth != kMethSwimLane) continue;
    sPage* p = d.page;
    for (int l = 0; p->links && l < p->linkslots; ++l) {
      sNlink& link = p->links[l];
      if (link.inuse && ArrowType(link.lkflags) == kArrowTypeOld)
        link.lkflags = WithArrowType(link.lkflags, kArrowTypeIdef3);
    }
    if (d.meth != kMethSwimLane) continue;
    for (int s = 0; p->hsegs && s < p->nhsegs; ++s) {
      const sHseg& h = p->hsegs[s];
      if ((h.labd & kLabdBorderBits) != kLabdBorderBits) continue;
      if (p->links && h.lnk >= 0 && h.lnk < p->linkslots)
        p->links[h.lnk].lkflags = WithArrowType(p->links[h.lnk].lkflags, kArrowTypeOld);
    }
  }
}

void clean_free_actsarrs(sModel* m) {
  if (!m) return;
  m->nacts = 0;
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    // A free slot owns nothing (its texts went with the record), so zeroing
    // it loses nothing.
    if (!m->acts[i].inuse)
      std::memset(static_cast<void*>(&m->acts[i]), 0, sizeof(sActiv));
    else
      ++m->nacts;
  }
  m->nicoms = 0;
  for (int i = 0; m->icoms && i < m->icomslots; ++i) {
    if (!m->icoms[i].inuse)
      std::memset(static_cast<void*>(&m->icoms[i]), 0, sizeof(sIcom));
    else
      ++m->nicoms;
  }
}

void set_byBoxTypes(sModel* m, short revision) {
  if (!m || !m->acts || revision >= kFirstRevisionWithBoxTypes) return;
  if (revision >= kFirstRevisionWithJunctionTypes)
    BoxTypes61To68(m);
  else
    BoxTypesBefore61(m);
}

void fix_dsext_nums(sModel* m) {
  if (!m) return;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && (d.kind == kDiagContext || d.kind == kDiagDecomposition))
      pm::procdata::split_dup_boxes(m, i);
  }
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (a.inuse && a.orig == -1 && IsOtherBox(a.kind) && a.num == -1)
      a.num = next_valid_dsext_num(m, a.boxtype);
  }
}

void fix_restored_call_arrows(sModel* m, int diagram) {
  if (!m || !m->dgrs || diagram < 0 || diagram >= m->dgrslots) return;
  sPage* p = m->dgrs[diagram].page;
  if (!p || !p->vsegs) return;
  // Every vertical segment is examined, the last one included.
  for (int s = 0; s < p->nvsegs; ++s) {
    sVseg& v = p->vsegs[s];
    if (v.src_actid >= 0 && v.snk_actid == -1 && (v.labd & kLabdBits3To6) == kLabdBit6 &&
        v.y2 > 100 && v.src_conn == kConnCallSource && v.snk_conn == kConnOffPage &&
        ValidAct(m, v.src_actid) && m->acts[v.src_actid].kind == 0)
      v.src_conn = kConnOffPage;
  }
}

void fix_dfd_labds(sDiagr* d) {
  if (!d || !d->page || !d->page->vsegs) return;
  sPage* p = d->page;
  for (int s = 0; s < p->nvsegs; ++s) {
    sVseg& v = p->vsegs[s];
    if (v.snk_conn == kConnOffPage && (v.labd & kLabdBit5) && !(v.labd & kLabdBit6) &&
        v.y2 == p->ycells * 5 - 30)
      v.labd = static_cast<BYTE>((v.labd & ~kLabdBit5) | kLabdBit6);
  }
}

namespace pm::procdata {

void split_dup_boxes(sModel* m, int diagram) {
  if (!m || !m->dgrs || diagram < 0 || diagram >= m->dgrslots) return;
  sPage* p = m->dgrs[diagram].page;
  if (!p || !p->dabs || p->dabslots - p->ndabs < 2 || p->ndabs < 0) return;
  for (int j = p->ndabs + 1; j < p->dabslots; ++j) {
    sDab& box = p->dabs[j];
    if (!box.inuse || !ValidAct(m, box.actid)) continue;
    int k = p->ndabs;
    while (k < j && !(p->dabs[k].inuse && p->dabs[k].actid == box.actid)) ++k;
    if (k == j) continue;
    const int old = box.actid;
    const int kind = m->acts[old].kind;
    if (!IsJunction(kind) && !IsOtherBox(kind)) continue;
    const int made = new_activ(m);  // may move the activity table
    if (!ValidAct(m, made)) continue;
    sActiv& copy = m->acts[made];
    copy.kind = static_cast<BYTE>(kind);
    SetBoxType(&m->dgrs[diagram], &copy, 0);
    if (IsJunction(kind))
      copy.num = next_valid_junc_num(m);
    else
      copy.orig = old;
    box.actid = made;
    MoveEnds(p, box, old, made);
  }
}

namespace {

constexpr short kRevisionOfResourceMove = 66;
constexpr int kDiagCut = -5;
constexpr int kDiagBelowCut = -6;

int Tens(long long v) {
  // Cut toward zero to a multiple of 10; computed wide and kept inside the
  // int range, as the page geometry comes from the file.
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX) / 10 * 10);
}

constexpr int kMaxPageZoom = 100000;

void HoldCoordinate(int& v) { v = std::clamp(v, -kPageCoordinateLimit, kPageCoordinateLimit); }
template <class... T>
void HoldCoordinates(T&... v) {
  (HoldCoordinate(v), ...);
}

// A damaged file may place an object anywhere in the int range; its
// coordinates are held within the page's reach, so that what works with
// them (routing, painting, hit tests) adds and scales them without overflow.
void HoldPageGeometry(sPage* p) {
  if (!p) return;
  HoldCoordinates(p->skoffx, p->skoffy, p->skwdt, p->skhgt, p->aawdt, p->aahgt, p->pgstate,
                  p->dispoff[0], p->dispoff[1]);
  // A negative zoom shows at the 1:1 scale the workspace gives it; none
  // fits a page closer than 100000 %.
  if (p->zoom < 0) p->zoom = 100;
  if (p->zoom > kMaxPageZoom) p->zoom = kMaxPageZoom;
  for (int i = 0; p->dabs && i < p->dabslots; ++i)
    for (int& v : p->dabs[i].rect) HoldCoordinate(v);
  for (int i = 0; p->hsegs && i < p->hsegslots; ++i) {
    sHseg& s = p->hsegs[i];
    HoldCoordinates(s.y, s.x1, s.x2, s.aux);
  }
  for (int i = 0; p->vsegs && i < p->vsegslots; ++i) {
    sVseg& s = p->vsegs[i];
    HoldCoordinates(s.x, s.y1, s.y2, s.aux);
  }
  for (int i = 0; p->nets && i < p->netslots; ++i) {
    sNet& n = p->nets[i];
    for (int& v : n.lab_rect) HoldCoordinate(v);
    HoldCoordinates(n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay);
  }
  for (int i = 0; p->notes && i < p->noteslots; ++i)
    for (int& v : p->notes[i].rect) HoldCoordinate(v);
  if (sNtree* t = p->ntree) {
    for (int& v : t->sheet) HoldCoordinate(v);
    HoldCoordinates(t->defboxwdt, t->bmphgt);
    for (int i = 0; t->boxes && i < t->boxslots; ++i)
      for (int& v : t->boxes[i].rect) HoldCoordinate(v);
  }
}

// Pages of type -6 are left over from a cut only when no -5 page remains.
void DeleteCutLeftovers(sModel* m) {
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kDiagCut) return;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kDiagBelowCut) del_diagri(m, i);
}

// Revision 66 kept resources on roles; they move to role associations.
// Each organisation chart box then points at the association made for the
// one it named: the row whose old index is the box's (rows exist only for
// the associations that had a role with a resource).
void MoveResourcesToAssociations(sModel* m) {
  CRDRoleDictionary* dict = m->role_dict;
  if (!dict) return;
  CRDAssociationList* assocs = dict->GetAssociationList();
  CRDRoleList* roles = dict->GetRoleList();
  struct Row {
    long old_index, role, group, resource, new_index;
  };
  std::vector<Row> rows;
  CRDAssociationListIter iter(assocs, AssociationListIter::All, 0);
  iter.Reset();
  while (++iter) {
    const CRDAssociation* a = iter.GetCurrentItem();
    if (!a || a->GetResourceID() >= 0 || !roles->IsValidIndex(a->GetRoleID())) continue;
    rows.push_back({iter.GetCurrentIndex(), a->GetRoleID(), a->GetRoleGroupID(),
                    roles->GetItemAt(a->GetRoleID())->GetResourceId(), -1});
  }
  for (Row& r : rows) {
    assocs->AddAssociation(r.role, r.group, r.resource);
    r.new_index = assocs->FindAssociation(r.role, r.group, r.resource);
  }
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.kind != kDiagNodeTree || d.meth != kMethOrgChart || !d.page ||
        !d.page->ntree || !d.page->ntree->boxes)
      continue;
    sNtree* tree = d.page->ntree;
    for (int b = 0; b < tree->boxslots; ++b) {
      sNbox& box = tree->boxes[b];
      if (box.rrgref < 0) continue;
      for (const Row& r : rows) {
        if (r.old_index != box.rrgref) continue;
        if (r.new_index >= 0) box.rrgref = static_cast<int>(r.new_index);
        break;
      }
    }
  }
}

void FixYear(uDate& date) {
  if (date.year > 0) date.year = static_cast<WORD>(fix_year(date.year));
}

int RunRepairs(sModel* m, short revision, LoadSequence sequence, MainLoadCalls* calls) {
  if (!m) return 0;
  const bool main = sequence == LoadSequence::kMainProgram;
  // With its calls the main program runs the model-level repairs for every
  // revision (its older reader calls them too); the per-page step after
  // them and the arrow types of old files are its own next steps.
  if (revision >= kFirstRevisionReadHere || calls) {
    // Repository ids: files before 71 hold only old words for them; a model
    // that was not bound when saved keeps no object ids.
    if (revision < kFirstRevisionWithQnids) {
      // Such files hold old words where ids are now, except for the id
      // records of the data-model sources: the reader made those, so they
      // are released rather than forgotten (forgetting would leak them).
      for (int i = 0; m->extrecs && i < m->nextrecs; ++i) release_qnid(&m->extrecs[i].qnid);
      null_all_qnids(m);
      m->qnid_word = 0;
    } else if (m->qnid_word == 0 && !m->qnid2 && !m->qnid3) {
      del_all_qnids(m);
    }
    if (main) {
      clean_free_actsarrs(m);
      set_FullTVModDisplayNames(m);
    }
    fix_null_bmp_list(m);
    // The page geometry new pages take.
    HoldCoordinates(m->skoffx, m->skoffy, m->skwdt, m->skhgt, m->aawdt, m->aahgt);
    if (calls) {
      m->next = gp_modelhead;
      gp_modelhead = m;
    }
    gp_cm = m;
    if (main) PurgeBadIudfs(m);
    if (revision < kFirstRevisionWithBoxTypes) {
      set_byBoxTypes(m, revision);
      if (main && (m->mflags & kModelDataModelLink)) m->tvsrctype = 1;
    }
    if (main && revision < kFirstRevisionWithDsextNums) fix_dsext_nums(m);
    // Declined deletion (0) leaves the orphans in the model, which is still
    // opened.
    fix_orphans(m, static_cast<WORD>(revision), main ? 0 : 1);
    if (main) {
      DeleteCutLeftovers(m);
      if (m->role_dict) m->role_dict->GetAssociationList()->SetModel(m);
      if (revision == kRevisionOfResourceMove) MoveResourcesToAssociations(m);
      m->qndata = nullptr;
    }
    pack_fonts(m);
    if (main) m->qndata = nullptr;
    g_loadflg = 1;
    if (main) {
      int active = -1;
      for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
        sDiagr& d = m->dgrs[i];
        if (!DiagSlotInUse(d)) continue;
        if (active == -1 && (d.inuse & kDiagCurrent)) active = i;
        d.inuse = static_cast<BYTE>(d.inuse & ~kDiagCurrent);
      }
      if (calls) calls->activePage = active;
    }
    int cursor = 0;
    for (int i = m->dgrslots - 1; m->dgrs && i >= 0; --i) {
      if (i % 10 != 0) cursor = toggle_cursor(cursor);
      sDiagr& d = m->dgrs[i];
      d.hwnd = nullptr;
      if (!DiagSlotInUse(d)) continue;
      if (main) {
        FixYear(d.created);
        FixYear(d.userrevised);
        FixYear(d.revised);
      }
      HoldPageGeometry(d.page);
      CreateLoadWorkspace(m, i);
      if (calls && calls->pageWindow) {
        calls->pageWindow(m, i, calls->context);
        // The window's creation may have made the workspace anew.
        if (gp_cww) d.ww = gp_cww;
      }
      gp_cww = g_cww = d.ww;
      if (g_cww) g_cww->model = m;
      if (d.kind != kDiagNodeTree) RepairDiagramSegments(&d);
      g_cww = gp_cww = nullptr;
    }
    g_cww = gp_cww = nullptr;
    g_loadflg = 0;
    if (calls) {
      ReleaseIdsOfFreedSlots(m);
      return 1;
    }
    post_load_model4(m);
    ReleaseIdsOfFreedSlots(m);
    // The library has nobody to show the damaged-arrow report to.
    if (!main && ghp_printbase) pr_free();
    if (main && revision < kFirstRevisionWithTunnels) fix_bad_tunnels(m);
  }
  update_arrow_types(m, revision);
  if (main) {
    nonfeo_win_titles(m);
    reset_unused_activities(m);
  }
  return 1;
}

}  // namespace

void CreateLoadWorkspace(sModel* m, int i) {
  if (!m || !m->dgrs || i < 0 || i >= m->dgrslots) return;
  sDiagr& d = m->dgrs[i];
  if (!DiagSlotInUse(d)) return;
  if (!d.ww) {
    auto* ww = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
    if (!ww) return;
    ww->page = d.page;
    ww->model = m;
    ww->dgrs = m->dgrs;
    ww->dgrid = i;
    if (d.page) {
      ww->dispoff[0] = d.page->dispoff[0];
      ww->dispoff[1] = d.page->dispoff[1];
      set_scl(ww, d.page->zoom);
      ww->zoom = d.page->zoom;
    }
    d.ww = ww;
  }
  d.model = m;
  gp_cww = d.ww;
  g_cww = nullptr;
  if (const sPage* p = d.page) {
    const long long offx = p->skoffx, offy = p->skoffy;
    g_hscrollmin = Tens(-offx - 10);
    g_hscrollmax = Tens(p->skwdt - offx + 10);
    g_vscrollmin = Tens(-offy - 10);
    g_vscrollmax = Tens(p->skhgt - offy + 10);
  }
}

void CreateLoadWorkspaces(sModel* m) {
  if (!m || !m->dgrs) return;
  int cursor = 0;
  for (int i = m->dgrslots - 1; i >= 0; --i) {
    if (i % 10 != 0) cursor = toggle_cursor(cursor);
    m->dgrs[i].hwnd = nullptr;
    CreateLoadWorkspace(m, i);
  }
}

int RunLoadRepairs(sModel* m, short revision, LoadSequence sequence) {
  return RunRepairs(m, revision, sequence, nullptr);
}

int RunLoadRepairs(sModel* m, short revision, MainLoadCalls& calls) {
  return RunRepairs(m, revision, LoadSequence::kMainProgram, &calls);
}

int LibraryLoadRepairs(sModel* m, short revision) {
  return RunLoadRepairs(m, revision, LoadSequence::kLibrary);
}

}  // namespace pm::procdata
