/*
 * Maintains user-defined property definitions and the instances of them that activities and ICOMs
 * carry. An instance refers to its definition by slot index and a list selection refers to a value
 * by position, so removing either one means renumbering what lies above it in instances, page
 * rulers and swimlanes. An instance does not record its own type: the definition's type decides
 * which part of the value is heap memory, and must be looked up before the definition goes. Most
 * edits of instance arrays run through AddUdi and DeleteCompact, which mark the model dirty and
 * may replace the array pointer, hence the pointers passed by reference.
 */
#include "procdata/core/udp.h"

#include <cstring>
#include <vector>

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/lifecycle_links.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/page_ruler.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::procdata {
namespace {

// Tested in the fmt of a list definition; without it PurgeBadIudfs does not look for repeated
// selections.
constexpr BYTE kMultipleSelection = 0x80;
// Two bits of a segment's labd, both of which must be set: 0x20 or 0x40 alone is not a separator.
constexpr BYTE kLaneSeparator = 0x60;

// Answers 0 for an index outside the table as well as for a free slot. ReleaseByType takes neither
// of its named text branches for 0, so a value whose definition is gone is not freed on a guess.
int TypeOf(const sModel* m, int udf) {
  if (!m || !m->udfs || udf < 0 || udf >= m->udfslots) return 0;
  return m->udfs[udf].type;
}

void ReleaseByType(int type, sIudf& inst) {
  if (type == XVUdpDataType::kText || type == XVUdpDataType::kParagraph ||
      type == XVUdpDataType::kCommand) {
    // A selection of one value sits in the instance itself; only a count above 1 means that many
    // points to a heap array. Freeing without the count test would treat a plain value as a
    // pointer.
    inst.val.text = static_cast<char*>(farzfree(inst.val.text));
  } else if (IsListType(type) && inst.val.sel.count > 1) {
    inst.val.sel.many = static_cast<WORD*>(farzfree(inst.val.sel.many));
  }
}

// An instance with udf -1 belongs to no definition; pack_iudfs later drops such entries.
void Clear(sIudf& inst) {
  inst = sIudf{};
  inst.udf = -1;
}

// Deletes instance `index` (value released as `type`) with compaction;
// answers the array, null once empty.
sIudf* DeleteCompact(sModel* m, sIudf* udis, int* count, int index, int type) {
  // The type comes from the caller because the definition may already be deleted or its slot
  // refilled. With 3 instances and index 1, entry 2 is copied to slot 1, slot 2 is cleared and the
  // count becomes 2. Clearing the last slot matters: the copy is shallow, so otherwise two slots
  // would own the same value and ids.
  dirty_mod(m);
  ReleaseByType(type, udis[index]);
  delete udis[index].qnid;
  delete udis[index].qnid2;
  for (int k = index; k + 1 < *count; ++k) udis[k] = udis[k + 1];
  Clear(udis[*count - 1]);
  --*count;
  if (*count == 0) return static_cast<sIudf*>(farzfree(udis));
  return udis;
}

PtUCObjectId* CopyId(const PtUCObjectId* id) { return id ? new PtUCObjectId(*id) : nullptr; }

// Stores inst as the single instance of its definition, replacing one already there or inserting
// in udf order. The value is taken over by plain copy in every mode, so its heap memory then
// belongs to the model. The mode governs the two ids: 2 stores copies, 1 stores none, and any
// other mode takes over the pointers handed in.
void AddUdi(sModel* m, sIudf*& udis, int& n, const sIudf* inst, int mode) {
  dirty_mod(m);
  for (int i = 0; udis && i < n; ++i) {
    sIudf& old = udis[i];
    if (old.udf != inst->udf) continue;
    // The old value must go before the struct copy below overwrites its pointer; the old ids are
    // saved first for the same reason.
    ReleaseIudfValue(m, old);
    PtUCObjectId* ids[2] = {old.qnid, old.qnid2};
    PtUCObjectId* const given[2] = {inst->qnid, inst->qnid2};
    old = *inst;
    // Here an id already stored stays unless g_ovwflg is set, and a null id in inst never erases
    // one. With g_ovwflg set the stored object is assigned to, so its address does not change.
    if (mode == 2) {
      for (int k = 0; k < 2; ++k) {
        if (!given[k]) continue;
        if (!ids[k])
          ids[k] = CopyId(given[k]);
        else if (g_ovwflg)
          *ids[k] = *given[k];
      }
      old.qnid = ids[0];
      old.qnid2 = ids[1];
    } else {
      // The replaced ids are the stored instance's own; those not handed in
      // again are released.
      for (int k = 0; k < 2; ++k)
        if (ids[k] && (mode == 1 || ids[k] != given[k])) delete ids[k];
      if (mode == 1) old.qnid = old.qnid2 = nullptr;
    }
    return;
  }
  // Without room for it the instance is not added (the out-of-memory
  // message was shown).
  if (!GrowTable(udis, n, n + 1)) return;
  // Finds the first entry with a higher udf. Inserting 5 into 1, 4, 7 stops at slot 2, moves 7 to
  // slot 3 and puts 5 between 4 and 7. Entries cleared to -1 are passed over.
  int at = 0;
  while (at < n && udis[at].udf <= inst->udf) ++at;
  for (int k = n; k > at; --k) udis[k] = udis[k - 1];
  udis[at] = *inst;
  if (mode == 2) {
    udis[at].qnid = CopyId(inst->qnid);
    udis[at].qnid2 = CopyId(inst->qnid2);
  } else if (mode == 1) {
    udis[at].qnid = udis[at].qnid2 = nullptr;
  }
  ++n;
}

// The count tells which form holds the selection: 1 means the inline word, more means the array. A
// count of 0 selects nothing.
bool Selects(const sIudf& inst, int value) {
  if (inst.val.sel.count == 1) return inst.val.sel.one == value;
  for (int k = 0; inst.val.sel.count > 1 && inst.val.sel.many && k < inst.val.sel.count; ++k)
    if (inst.val.sel.many[k] == value) return true;
  return false;
}

// Calls f(udis, count) for every in-use activity, then every in-use ICOM.
template <typename F>
void ForAllUdis(sModel* m, F f) {
  // The callback gets the owner's own pointer and count, so it may shrink the array or set it to
  // null. Lane records are not visited; callers that change list values handle them separately.
  for (int i = 0; m->acts && i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].udis) f(m->acts[i].udis, m->acts[i].nudis);
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse && m->icoms[i].udis) f(m->icoms[i].udis, m->icoms[i].nudis);
}

// The lane record of horizontal segment k of a page, null when it has none.
sIudf* LaneRecord(const sPage* p, int k) {
  // Follows segment to link to net, checking each index against its table, because a segment may
  // have no link and a link no net.
  const int l = p->hsegs[k].lnk;
  if (l < 0 || l >= p->linkslots || !p->links) return nullptr;
  const int n = p->links[l].net;
  if (n < 0 || n >= p->netslots || !p->nets) return nullptr;
  return p->nets[n].lane_udi;
}

bool IsSeparator(const sHseg& s) { return (s.labd & kLaneSeparator) == kLaneSeparator; }

// Removes the single value `value` from instance i of a list definition;
// answers true when the instance was deleted.
bool DropValue(sModel* m, sIudf*& udis, int& n, int i, int value, int type) {
  // Positions above the removed value move down by one to match the shortened list. Removing 3
  // from the selection 1, 3, 5 leaves 1, 4.
  sIudf& inst = udis[i];
  if (inst.val.sel.count == 1) {
    if (inst.val.sel.one == value) {
      udis = DeleteCompact(m, udis, &n, i, type);
      return true;
    }
    if (inst.val.sel.one > value) --inst.val.sel.one;
    return false;
  }
  if (inst.val.sel.count > 1 && inst.val.sel.many) {
    int kept = 0;
    for (int k = 0; k < inst.val.sel.count; ++k) {
      const int v = inst.val.sel.many[k];
      if (v == value) continue;
      inst.val.sel.many[kept++] = static_cast<WORD>(v > value ? v - 1 : v);
    }
    inst.val.sel.count = static_cast<short>(kept);
    // A count of 1 is read from the inline word everywhere, so the array form may not remain. The
    // value is read out before its array is freed.
    if (kept == 1) {
      const short one = static_cast<short>(inst.val.sel.many[0]);
      inst.val.sel.many = static_cast<WORD*>(farzfree(inst.val.sel.many));
      inst.val.sel.one = one;
    } else if (kept == 0) {
      // Every selected value was the removed one: nothing is left to show.
      inst.val.sel.many = static_cast<WORD*>(farzfree(inst.val.sel.many));
      // Type 0 is passed because the selection array has just been freed.
      udis = DeleteCompact(m, udis, &n, i, 0);
      return true;
    }
  }
  return false;
}

}  // namespace

// Works only while the definition is still in its slot. Code that has already removed it must pass
// the saved type to ReleaseByType instead.
void ReleaseIudfValue(const sModel* model, sIudf& instance) {
  ReleaseByType(TypeOf(model, instance.udf), instance);
}

// Run this before the definitions are freed, since each value is released by a type looked up in
// the model. The array ends null and the count 0.
void FreeIudfs(const sModel* model, sIudf*& udis, int& count) {
  for (int i = 0; udis && i < count; ++i) {
    ReleaseIudfValue(model, udis[i]);
    delete udis[i].qnid;
    delete udis[i].qnid2;
  }
  udis = static_cast<sIudf*>(farzfree(udis));
  count = 0;
}

// In the two text list types vals is an array of separately owned strings; in the others it is one
// flat block. The ids run to the larger of n and nstr, so an id beyond the last value is released
// too. The list pointer in u is left as it was, so the caller must reset or overwrite the slot, as
// del_udf2 and pack_udfs do.
void FreeUdfList(const sUdf& u) {
  sUdfList* l = u.list;
  if (!l) return;
  if ((u.type == XVUdpDataType::kTextList || u.type == XVUdpDataType::kCommandList) && l->vals) {
    char** texts = static_cast<char**>(l->vals);
    for (int i = 0; i < l->nstr; ++i) farzfree(texts[i]);
  }
  for (int i = 0; l->ids && i < (l->n > l->nstr ? l->n : l->nstr); ++i) delete l->ids[i];
  farzfree(l->ids);
  farzfree(l->vals);
  farzfree(l);
}

}  // namespace pm::procdata

using namespace pm::procdata;

// A null argument or an index outside the table changes nothing, and the instance's value then
// stays with the caller.
void add_audf(sModel* model, int actid, const sIudf* instance, int mode) {
  if (!model || !instance || actid < 0 || actid >= model->actslots) return;
  AddUdi(model, model->acts[actid].udis, model->acts[actid].nudis, instance, mode);
}

void add_iudf(sModel* model, int icom, const sIudf* instance, int mode) {
  if (!model || !instance || icom < 0 || icom >= model->icomslots) return;
  AddUdi(model, model->icoms[icom].udis, model->icoms[icom].nudis, instance, mode);
}

// With compact set, later entries move down and the count drops. Without it the entry is emptied
// in place with udf -1 and the count stays, so indexes held by a caller remain good until
// pack_iudfs closes the gap. Use the returned pointer afterwards: it is null once the array is
// empty.
sIudf* new_del_iudf(sModel* model, sIudf* udis, int* count, int index, int compact) {
  if (!udis) {
    *count = 0;
    return nullptr;
  }
  if (index < 0 || index >= *count) return udis;
  if (compact) return DeleteCompact(model, udis, count, index, TypeOf(model, udis[index].udf));
  dirty_mod(model);
  ReleaseIudfValue(model, udis[index]);
  delete udis[index].qnid;
  delete udis[index].qnid2;
  Clear(udis[index]);
  if (*count == 0) return static_cast<sIudf*>(farzfree(udis));
  return udis;
}

// Closes gaps in place, keeping the order: udf 2, -1, 5 becomes 2, 5 with a count of 2. The slots
// past the new end are reset because they may still hold shallow copies of entries that moved
// down.
void pack_iudfs(sIudf** udis, int* count) {
  if (!*udis) {
    *count = 0;
    return;
  }
  int kept = 0;
  for (int i = 0; i < *count; ++i) {
    sIudf& u = (*udis)[i];
    if (u.udf >= 0) {
      (*udis)[kept++] = u;
    } else {
      // A dropped entry (one a file brought without definition) takes its
      // identifiers with it.
      delete u.qnid;
      delete u.qnid2;
      u.qnid = u.qnid2 = nullptr;
    }
  }
  for (int i = kept; i < *count; ++i) {
    (*udis)[i] = sIudf{};
    (*udis)[i].udf = -1;
  }
  *count = kept;
  if (kept == 0) *udis = static_cast<sIudf*>(farzfree(*udis));
}

void pack_all_iudfs(sModel* model) {
  ForAllUdis(model, [](sIudf*& udis, int& n) { pack_iudfs(&udis, &n); });
}

// Keeps the first of equal values and rescans after each removal. 2, 5, 2, 5 becomes 2, 5, 5 and
// then 2, 5; 4, 4 ends as the single value 4.
void dedupe_udi_values(sIudf* inst) {
  auto& sel = inst->val.sel;
  bool changed = true;
  while (changed && sel.count >= 2 && sel.many) {
    changed = false;
    for (int k = 1; k < sel.count && !changed; ++k) {
      for (int e = 0; e < k; ++e) {
        if (sel.many[e] != sel.many[k]) continue;
        for (int s = k; s + 1 < sel.count; ++s) sel.many[s] = sel.many[s + 1];
        --sel.count;
        changed = true;
        break;
      }
    }
  }
  // One value left: it is kept in the single-value word, as everywhere.
  if (sel.count == 1 && sel.many) {
    const short one = static_cast<short>(sel.many[0]);
    sel.many = static_cast<WORD*>(farzfree(sel.many));
    sel.one = one;
  }
}

// An instance is deleted when its definition is missing or of an unknown type, when a list
// instance selects nothing, or when an earlier entry has the same definition, so the first of two
// duplicates survives. The scan restarts after each deletion because the entries have shifted and
// the array may be gone.
void PurgeBadIudfs(sModel* model) {
  auto purge = [model](sIudf*& udis, int& n) {
    for (bool again = true; again && udis;) {
      again = false;
      for (int i = 0; i < n; ++i) {
        sIudf& inst = udis[i];
        bool bad = inst.udf < 0 || inst.udf >= model->nudfs || inst.udf >= model->udfslots;
        const sUdf* def = bad ? nullptr : &model->udfs[inst.udf];
        bad = bad || def->type == 0 || def->type > 13;
        if (!bad && IsListType(def->type)) {
          if (def->fmt & kMultipleSelection) dedupe_udi_values(&inst);
          bad = inst.val.sel.count <= 0;
        }
        for (int e = 0; !bad && e < i; ++e) bad = udis[e].udf == inst.udf;
        if (bad) {
          udis = DeleteCompact(model, udis, &n, i, def ? def->type : 0);
          again = true;
          break;
        }
      }
    }
  };
  // Instances go first, while the old definition table can still be consulted. The definitions are
  // then walked from the top down, so closing a gap never moves a slot that is still to be
  // checked.
  ForAllUdis(model, purge);
  // Unknown types are deleted on this model, which need not be the current one.
  for (int i = model->udfslots - 1; i >= 0; --i)
    if (model->udfs[i].type > 13) del_udf2(model, 1, i);
  // The new count is the leading run of known types: types 3, 7, 0, 2 give 2.
  int n = 0;
  while (n < model->udfslots && model->udfs[n].type >= 1 && model->udfs[n].type <= 13) ++n;
  model->nudfs = n;
}

void del_udf(int mode, int udf) { del_udf2(gp_cm, mode, udf); }

// Deletes a definition and everything that refers to it; answers 0 when there is none or the user
// declines. Mode 0 asks first if the definition is in use; other modes do not ask. Mode 2 empties
// the slot and leaves the other indexes alone, while modes 0 and 1 close the gap: after deleting
// 2, an instance of 4 refers to 3.
int del_udf2(sModel* model, int mode, int udf) {
  if (!model || !model->udfs || udf < 0 || udf >= model->udfslots) return 0;
  sUdf& def = model->udfs[udf];
  if (def.type == 0) return 0;
  if (mode == 0 && links::IsUsedUdf(model, udf)) {
    const char* text = LoadMsgStr2(kStrYouSureYouWantDELETEUDP, def.name ? def.name : "",
                                   model->name ? model->name : "");
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  }
  // Instance values of the definition are released by its type, kept here
  // because the slot is cleared or refilled below.
  const int type = def.type;
  FreeUdfList(def);
  farzfree(def.descr);
  delete def.catbits;
  farzfree(def.name);
  delete def.qnid;  // the definition's own repository id goes with it
  if (mode == 2) {
    def = sUdf{};
    --model->nudfs;
  } else if (udf < model->nudfs) {
    // The moves are shallow, so the vacated last slot is reset to leave each definition with one
    // owner.
    for (int k = udf; k + 1 < model->nudfs; ++k) model->udfs[k] = model->udfs[k + 1];
    --model->nudfs;
    if (model->nudfs < model->udfslots) model->udfs[model->nudfs] = sUdf{};
  } else {
    def = sUdf{};
  }
  dirty_mod(model);
  ForAllUdis(model, [&](sIudf*& udis, int& n) {
    // After a deletion the next entry has slid into slot i, so i does not advance.
    for (int i = 0; udis && i < n;) {
      if (udis[i].udf == udf) {
        udis = DeleteCompact(model, udis, &n, i, type);
        continue;
      }
      if (mode != 2 && udis[i].udf > udf) --udis[i].udf;
      ++i;
    }
  });
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    sPage* p = dg.page;
    // A ruler showing the deleted definition is set to -1; one showing a later definition follows
    // it down.
    if (p->ruler) {
      const LONG id = p->ruler->GetUdpId();
      if (id == udf)
        p->ruler->SetUdpId(-1);
      else if (id > udf && mode != 2)
        p->ruler->SetUdpId(id - 1);
    }
    if (p->lanes_by_udf == 1 && p->lane_udf == udf) {
      bool removed = false;
      // Goes backwards and tests k against nhsegs again, since DelSwimlane can shorten the segment
      // table during the walk. The lanes are repositioned once, after the last removal.
      for (int k = p->nhsegs - 1; p->hsegs && k >= 0; --k) {
        if (k < p->nhsegs && IsSeparator(p->hsegs[k])) {
          links::DelSwimlane(&dg, k);
          removed = true;
        }
      }
      p->lanes_by_udf = 0;
      p->lane_udf = -1;
      if (removed) links::UpdateSwimlaneLocs(&dg);
    } else if (p->lanes_by_udf == 1 && p->lane_udf > udf && mode != 2) {
      --p->lane_udf;
    }
  }
  return 1;
}

// Moves the definitions together and redirects what refers to them. Types 3, 0, 5 give the map 0,
// -1, 1 and a count of 2: an instance of slot 2 now refers to 1, and an instance of the free slot
// 1 is deleted.
void pack_udfs(sModel* model) {
  std::vector<int> map(static_cast<std::size_t>(model->udfslots > 0 ? model->udfslots : 0), -1);
  int next = 0;
  for (int i = 0; i < model->udfslots; ++i) {
    if (model->udfs[i].type == 0) {
      // A free slot may still hold what a definition without a type was
      // given (the object interface commits such definitions).
      sUdf& free = model->udfs[i];
      FreeUdfList(free);
      farzfree(free.descr);
      delete free.catbits;
      farzfree(free.name);
      delete free.qnid;
      free = sUdf{};
      continue;
    }
    map[i] = next;
    if (next != i) {
      // The target slot is already empty, either freed as unused or vacated by an earlier move, so
      // nothing is overwritten. Resetting the source keeps one owner for each pointer.
      model->udfs[next] = model->udfs[i];
      model->udfs[i] = sUdf{};
    }
    ++next;
  }
  model->nudfs = next;
  auto mapped = [&](int old) { return old >= 0 && old < model->udfslots ? map[old] : -1; };
  ForAllUdis(model, [&](sIudf*& udis, int& n) {
    for (int i = 0; udis && i < n;) {
      const int old = udis[i].udf;
      const int now = mapped(old);
      // Entries already at -1 are left for pack_iudfs. Each index is mapped once, because a new
      // number may equal another definition's old one.
      if (old != -1 && now != old) {
        if (now == -1) {
          udis = DeleteCompact(model, udis, &n, i, 0);
          continue;
        }
        udis[i].udf = now;
      }
      ++i;
    }
  });
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    sPage* p = dg.page;
    if (p->ruler && p->ruler->GetUdpId() >= 0) p->ruler->SetUdpId(mapped(p->ruler->GetUdpId()));
    if (p->lanes_by_udf == 1 && p->lane_udf >= 0) p->lane_udf = mapped(p->lane_udf);
  }
}

// Shows one message for each list definition that has a list with no values and answers 1 if there
// was any. A definition whose list pointer is null is not reported.
int chk_udfs_for_null_lists(sModel* model) {
  int shown = 0;
  for (int i = 0; model->udfs && i < model->udfslots; ++i) {
    const sUdf& u = model->udfs[i];
    if (IsListType(u.type) && u.list && u.list->nstr == 0) {
      AfxMessageBox(LoadMsgStr1(kStrListUDPNoList, u.name ? u.name : ""), MB_OK);
      shown = 1;
    }
  }
  return shown;
}

// Changes the definition only; selections in instances and lanes are adjusted by DelUdpValue.
void DelUdpValueFromDef(sModel* model, int udf, int value) {
  const int type = TypeOf(model, udf);
  sUdfList* l = IsListType(type) ? model->udfs[udf].list : nullptr;
  if (!l || value < 0 || value >= l->nstr) return;
  auto shift = [&](std::size_t width) {
    if (!l->vals) return;
    BYTE* v = static_cast<BYTE*>(l->vals);
    // With 4 values and value 1, two elements move from position 2 to 1 and position 3 is zeroed.
    // For texts the zeroing keeps the last pointer from being held twice.
    std::memmove(v + value * width, v + (value + 1) * width, (l->nstr - value - 1) * width);
    std::memset(v + (l->nstr - 1) * width, 0, width);
  };
  switch (type) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      // The string is freed before the shift, which overwrites its pointer.
      if (l->vals) farzfree(static_cast<char**>(l->vals)[value]);
      shift(sizeof(char*));
      break;
    case XVUdpDataType::kIntegerList:
      shift(sizeof(LONG));
      break;
    case XVUdpDataType::kDateList:
      shift(sizeof(uDate));
      break;
    case XVUdpDataType::kRealList:
      shift(sizeof(double));
      break;
    default:
      shift(sizeof(BYTE));
      break;
  }
  if (l->ids) {
    delete l->ids[value];
    for (int k = value; k + 1 < l->nstr; ++k) l->ids[k] = l->ids[k + 1];
    l->ids[l->nstr - 1] = nullptr;
  }
  // Both counts go down: the list's readers count its values in either, and
  // the file keeps the larger, so a stale n brought the value back empty.
  --l->nstr;
  if (l->n > l->nstr) l->n = l->nstr;
}

void DelUdpInstValue(sModel* model, sIudf** udis, int* count, int udf, int value) {
  const int type = TypeOf(model, udf);
  for (int i = 0; *udis && i < *count;) {
    // True means the whole instance was deleted and the next one now stands at i, so the index
    // stays.
    if ((*udis)[i].udf == udf && DropValue(model, *udis, *count, i, value, type)) continue;
    ++i;
  }
}

// Adjusts selections in activities and ICOMs first, then the lane records of swimlane pages built
// on this definition. A lane for the removed value is deleted and a lane for a later value moves
// down by one.
void DelUdpValue(sModel* model, int udf, int value) {
  if (!IsListType(TypeOf(model, udf))) return;
  ForAllUdis(model, [&](sIudf*& udis, int& n) { DelUdpInstValue(model, &udis, &n, udf, value); });
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    sDiagr& dg = model->dgrs[d];
    sPage* p = dg.page;
    if (!DiagSlotInUse(dg) || !p || dg.kind != kDiagDecomposition || dg.meth != kMethSwimLane ||
        p->lanes_by_udf != 1 || p->lane_udf != udf)
      continue;
    bool removed = false;
    for (int k = p->nhsegs - 1; p->hsegs && k >= 0; --k) {
      // DelSwimlane may have removed more than one segment, so k can lie past the new end.
      if (k >= p->nhsegs || !IsSeparator(p->hsegs[k])) continue;
      sIudf* lane = LaneRecord(p, k);
      if (!lane) continue;
      if (lane->val.sel.one == value) {
        links::DelSwimlane(&dg, k);
        removed = true;
      } else if (lane->val.sel.one > value) {
        --lane->val.sel.one;
      }
    }
    if (removed) links::UpdateSwimlaneLocs(&dg);
  }
}

int ListUdpValueUsed(sModel*, sIudf** udis, int* count, int udf, int value) {
  for (int i = 0; *udis && i < *count; ++i)
    if ((*udis)[i].udf == udf && Selects((*udis)[i], value)) return 1;
  return 0;
}

// Answers 1 for use by an activity or 2 for use by an ICOM, plus 4 for a lane. ICOMs are searched
// only when no activity matched, so 1 and 2 never combine: a value used by an activity, an ICOM
// and a lane gives 5.
int udf_lst_mbr_used(sModel* model, int udf, int value) {
  if (!IsListType(TypeOf(model, udf))) return 0;
  int used = 0;
  for (int i = 0; i < model->actslots && !used; ++i)
    if (model->acts[i].inuse &&
        ListUdpValueUsed(model, &model->acts[i].udis, &model->acts[i].nudis, udf, value))
      used = 1;
  for (int i = 0; i < model->icomslots && !used; ++i)
    if (model->icoms[i].inuse &&
        ListUdpValueUsed(model, &model->icoms[i].udis, &model->icoms[i].nudis, udf, value))
      used = 2;
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    const sPage* p = dg.page;
    if (!DiagSlotInUse(dg) || !p || p->lanes_by_udf != 1 || p->lane_udf != udf) continue;
    for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
      const sIudf* lane = IsSeparator(p->hsegs[k]) ? LaneRecord(p, k) : nullptr;
      if (lane && lane->val.sel.one == value) return used | 4;
    }
  }
  return used;
}

// Clears the category's bit in the definitions and category sets and frees its name and id. The
// slot itself stays, so other categories keep their numbers. A number past the table answers 1
// with nothing changed, a negative one 0.
int DeleteUDPCategory(sModel* model, int category) {
  if (!model || category < 0) return 0;
  if (category >= model->udpcatslots) return 1;
  for (int i = 0; model->udfs && i < model->udfslots; ++i)
    if (model->udfs[i].catbits)
      model->udfs[i].catbits->clearBit(static_cast<std::size_t>(category));
  for (RWBitVec* set : model->catsets)
    if (set) set->clearBit(static_cast<std::size_t>(category));
  if (model->udpcat_names)
    model->udpcat_names[category] = static_cast<char*>(farzfree(model->udpcat_names[category]));
  if (model->udpcat_ids) {
    delete model->udpcat_ids[category];
    model->udpcat_ids[category] = nullptr;
  }
  dirty_mod(model);
  return 1;
}
