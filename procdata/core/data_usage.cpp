#include "procdata/core/data_usage.h"

#include <cstdio>
#include <string>

#include "base/basicutil/string_functions.h"
#include "procdata/core/data_usage_index.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/page_ruler.h"

using pm::procdata::DupText;

namespace {

constexpr int kCursorRows = 500;
constexpr BYTE kUsageBits = 0x0F;
constexpr BYTE kReferentKind = 3;
constexpr BYTE kFreeReferentKind = 4;

bool InRange(int index, int slots) { return index >= 0 && index < slots; }

void ReleaseId(PtUCObjectId** ids, int slot) {
  if (!ids) return;
  delete ids[slot];
  ids[slot] = nullptr;
}

// Toggles the busy cursor after every 500 rows of one loop.
class CursorTicker {
 public:
  void Row() {
    if (++rows_ % kCursorRows == 0) state_ = toggle_cursor(state_);
  }
  void Restart() { rows_ = 0; }

 private:
  int rows_ = 0;
  int state_ = 0;
};

// Frees every in-use row of a data-usage table that `match` names, with its
// id; the table's in-use count follows.
template <typename Row, typename Match>
void FreeRows(Row* rows, PtUCObjectId** ids, int slots, int& n, Match match) {
  for (int i = 0; rows && i < slots; ++i) {
    if (rows[i].icom == kFreeDataUsageSlot || !match(rows[i])) continue;
    rows[i].icom = kFreeDataUsageSlot;
    ReleaseId(ids, i);
    --n;
  }
}

bool EntityInUse(const sModel* m, int ent) {
  return m->ents && InRange(ent, m->entslots) && m->ents[ent].eflags != 0;
}

// An association row that names no live entity or attribute.
bool AssocInvalid(const sModel* m, const sAssoc& a) {
  if (a.icom == kFreeDataUsageSlot) return true;
  if (!EntityInUse(m, a.ent)) return true;
  if (a.att < 0) return false;
  if (!m->atts || a.att >= m->attslots || m->atts[a.att].eflags == 0) return true;
  return !EntityInUse(m, m->atts[a.att].ent);
}

// A CRUD or IRUN row that carries nothing: free, without activity, or with
// none of the four usage bits.
template <typename Row>
bool UsageDropped(const Row& r) {
  return r.icom == kFreeDataUsageSlot || r.act < 0 || (r.cflags & kUsageBits) == 0;
}

// Moves row `from` with its id into row `to` and frees `from`.
template <typename Row>
void MoveRow(Row* rows, PtUCObjectId** ids, int to, int from) {
  if (to == from) return;
  rows[to] = rows[from];
  rows[from] = Row{};
  rows[from].icom = kFreeDataUsageSlot;
  if (ids) {
    ids[to] = ids[from];
    ids[from] = nullptr;
  }
}

// The last row in use at or below `from`, -1 when none is.
template <typename Row>
int LastInUse(const Row* rows, int from) {
  int last = from;
  while (last >= 0 && rows[last].icom == kFreeDataUsageSlot) --last;
  return last;
}

template <typename Row>
void FreeRow(Row* rows, PtUCObjectId** ids, int i) {
  ReleaseId(ids, i);
  rows[i] = Row{};
  rows[i].icom = kFreeDataUsageSlot;
}

// Fills every dropped row with the last row in use, so that the rows kept
// stand in slots 0 .. count - 1; the slot count shrinks to the count (one
// free slot when nothing is kept). A filled row is judged again: the row
// moved in may itself be dropped.
template <typename Row, typename Dropped>
void Compact(Row* rows, PtUCObjectId** ids, int& n, int& slots, Dropped dropped,
             CursorTicker& ticker) {
  if (!rows || slots <= 0) return;
  ticker.Restart();
  int last = LastInUse(rows, slots - 1);
  for (int i = 0; i <= last; ++i) {
    ticker.Row();
    while (i <= last && dropped(rows[i])) {
      if (i == last) {
        FreeRow(rows, ids, i);
      } else {
        ReleaseId(ids, i);
        MoveRow(rows, ids, i, last);
      }
      last = LastInUse(rows, last);
    }
  }
  // Free rows past the last one kept may still hold ids (a row cleared
  // without releasing its id): they go with the slots.
  for (int i = last + 1; i < slots; ++i) ReleaseId(ids, i);
  n = last + 1;
  slots = n;
  if (slots == 0) {
    slots = 1;
    FreeRow(rows, ids, 0);
  }
}

// Activities of kind 3 borrow their entity's name; when that name is
// replaced or freed, they must not keep the old pointer.
void RepointReferentNames(sModel* m, const char* old_name, char* new_name) {
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (a.inuse && a.kind == kReferentKind && a.name == old_name && old_name) a.name = new_name;
  }
}

}  // namespace

int isused_udf(sModel* model, int udf) {
  if (!model) return 0;
  auto has = [udf](const sIudf* udis, int n) {
    for (int k = 0; udis && k < n; ++k)
      if (udis[k].udf == udf) return true;
    return false;
  };
  for (int i = 0; model->acts && i < model->actslots; ++i) {
    const sActiv& a = model->acts[i];
    if (a.inuse && a.nudis > 0 && has(a.udis, a.nudis)) return 1;
  }
  for (int i = 0; model->icoms && i < model->icomslots; ++i) {
    const sIcom& c = model->icoms[i];
    if (c.inuse && c.nudis > 0 && has(c.udis, c.nudis)) return 1;
  }
  for (int i = 0; model->dgrs && i < model->dgrslots; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (!DiagSlotInUse(d) || !d.page) continue;
    if (d.page->lanes_by_udf == 1 && d.page->lane_udf == udf) return 1;
    if (d.page->ruler && d.page->ruler->GetUdpId() == udf) return 1;
  }
  return 0;
}

void del_ea(sModel* model, int att) {
  if (!model || !model->atts || !InRange(att, model->attslots)) return;
  sEA& ea = model->atts[att];
  if (!SlotInUse(ea)) return;
  FreeRows(model->assocs, model->assoc_ids, model->assocslots, model->nassocs,
           [att](const sAssoc& a) { return a.att == att; });
  FreeRows(model->iruns, model->irun_ids, model->irunslots, model->nirun,
           [att](const sIrun& r) { return r.key3 == att; });
  for (char* text : {ea.parentname, ea.name, ea.defn, ea.datatype}) farzfree(text);
  delete ea.tvid;
  ea = sEA{};
  ReleaseId(model->att_ids, att);
  --model->natts;
}

void del_ent(sModel* model, int ent) {
  if (!model || !model->ents || !InRange(ent, model->entslots)) return;
  sEnt& e = model->ents[ent];
  if (!SlotInUse(e)) return;
  for (int a = 0; model->atts && a < model->attslots; ++a) {
    if ((model->atts[a].eflags & kEntityInUse) && model->atts[a].ent == ent) del_ea(model, a);
  }
  FreeRows(model->assocs, model->assoc_ids, model->assocslots, model->nassocs,
           [ent](const sAssoc& a) { return a.ent == ent; });
  FreeRows(model->cruds, model->crud_ids, model->crudslots, model->ncruds,
           [ent](const sCrud& c) { return c.key3 == ent; });
  // Referent boxes of the entity become free referents that show the
  // entity's name as their own. The names of kind 3 are borrowed from the
  // entity, so every one of them (repeats too) gets its own copy before the
  // entity's name goes. Repeats go first: they are also found through a
  // master of the entity, which the second pass changes.
  auto refers = [&](const sActiv& a) {
    return a.inuse && a.kind == kReferentKind && a.xref == ent;
  };
  auto free_referent = [&](sActiv& a) {
    a.name = DupText(e.name);
    a.xref = -1;
    a.kind = kFreeReferentKind;
  };
  for (int i = 0; model->acts && i < model->actslots; ++i) {
    sActiv& a = model->acts[i];
    if (a.orig < 0 || !a.inuse || a.kind != kReferentKind) continue;
    const bool master_refers = a.orig < model->actslots && refers(model->acts[a.orig]);
    if (a.xref == ent || master_refers) free_referent(a);
  }
  for (int i = 0; model->acts && i < model->actslots; ++i) {
    sActiv& a = model->acts[i];
    if (a.orig < 0 && refers(a)) free_referent(a);
  }
  farzfree(e.name);
  farzfree(e.defn);
  delete e.tvid;
  delete e.qnid;
  e = sEnt{};
  e.tvsrc = -1;
  --model->nents;
}

void pack_crud_irun(sModel* m) {
  if (!m) return;
  set_decurse();
  CursorTicker ticker;

  // Associations: rows naming no live entity or attribute are dropped.
  if (m->assocs && m->assocslots > 0) {
    Compact(
        m->assocs, m->assoc_ids, m->nassocs, m->assocslots,
        [m](const sAssoc& a) { return AssocInvalid(m, a); }, ticker);
  }

  // CRUD and IRUN rows whose data is not carried by their ICOM.
  {
    CDataUsageIndex index(m, 1, 0, 0);
    ticker.Restart();
    for (int i = 0; m->cruds && i < m->crudslots; ++i) {
      ticker.Row();
      sCrud& c = m->cruds[i];
      if (c.icom == kFreeDataUsageSlot) continue;
      if (c.key3 < 0 || !index.ck_assoc(c.icom, c.key3, -1)) {
        c.icom = kFreeDataUsageSlot;
        ReleaseId(m->crud_ids, i);
      }
    }
    m->ncruds = CountSlotsInUse(m->cruds, m->crudslots);
    ticker.Restart();
    for (int i = 0; m->iruns && i < m->irunslots; ++i) {
      ticker.Row();
      sIrun& r = m->iruns[i];
      if (r.icom == kFreeDataUsageSlot) continue;
      const int att = r.key3;
      const bool att_exists = m->atts && InRange(att, m->attslots);
      const int ent = att_exists ? m->atts[att].ent : -1;
      if (att_exists && ent >= 0 && index.ck_assoc(r.icom, ent, att)) continue;
      // An attribute whose entity has gone goes with it (and its rows).
      if (att_exists && SlotInUse(m->atts[att]) && !EntityInUse(m, ent)) del_ea(m, att);
      if (r.icom != kFreeDataUsageSlot) {
        r.icom = kFreeDataUsageSlot;
        ReleaseId(m->irun_ids, i);
      }
    }
    m->nirun = CountSlotsInUse(m->iruns, m->irunslots);
  }

  // Rows without activity or usage bits; then the tables are compacted.
  Compact(m->cruds, m->crud_ids, m->ncruds, m->crudslots, &UsageDropped<sCrud>, ticker);
  Compact(m->iruns, m->irun_ids, m->nirun, m->irunslots, &UsageDropped<sIrun>, ticker);
  end_decurse();
}

char* mk_TVModelName(sModel* model, int tvmodel) {
  if (!model || !model->extrecs || !InRange(tvmodel, model->nextrecs)) return nullptr;
  const sTVSource& src = model->extrecs[tvmodel];
  if (src.name && *src.name) return DupText((std::string(" { ") + src.name + " }").c_str());
  if (!src.qnid) return nullptr;
  const GUID& g = src.qnid->GetGuid();
  char text[96];
  std::snprintf(text, sizeof text, " {%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}+%08X }",
                static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2),
                static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7],
                static_cast<unsigned>(src.qnid->GetNumber()));
  return DupText(text);
}

void set_FullTVModDisplayNames(sModel* model) {
  if (!model) return;
  if (model->extrecs_on == 0) {
    for (int i = 0; model->ents && i < model->entslots; ++i) model->ents[i].tvsrc = -1;
  }
  for (int i = 0; model->extrecs && i < model->nextrecs; ++i) {
    sTVSource& src = model->extrecs[i];
    src.dispname = static_cast<char*>(farzfree(src.dispname));
    if (src.qnid) src.dispname = mk_TVModelName(model, i);
  }
}

int ent_name_used(sModel* model, const char* name) {
  if (!model) return 0;
  for (int i = 0; model->ents && i < model->entslots; ++i) {
    const sEnt& e = model->ents[i];
    if (SlotInUse(e) && bstrcmp(e.name, name) == 0) return 1;
  }
  return 0;
}

char* mk_FullEntityDrawName(sModel* model, int ent) {
  if (!model || !model->ents || !InRange(ent, model->entslots)) return nullptr;
  const sEnt& e = model->ents[ent];
  char* text = CopyStringStripCRs(e.name);
  if (model->extrecs_on > 1 && model->extrecs && InRange(e.tvsrc, model->nextrecs)) {
    const char* display = model->extrecs[e.tvsrc].dispname;
    if (display && *display) text = AppendStr(text, display);
  }
  return text;
}

char* mk_FullEntityDisplayName(sModel* model, int ent) {
  if (!model || !model->ents || !InRange(ent, model->entslots)) return nullptr;
  sEnt& e = model->ents[ent];
  bool twin = false;
  for (int i = 0; i < model->entslots && !twin; ++i) {
    const sEnt& other = model->ents[i];
    twin =
        i != ent && SlotInUse(other) && other.tvsrc == e.tvsrc && bstrcmp(other.name, e.name) == 0;
  }
  if (twin) {
    const std::string base = e.name ? e.name : "";
    std::string candidate;
    for (long n = 1;; ++n) {
      candidate = base + "-" + std::to_string(n);
      if (!ent_name_used(model, candidate.c_str())) break;
    }
    char* renamed = DupText(candidate.c_str());
    if (renamed) {
      RepointReferentNames(model, e.name, renamed);
      farzfree(e.name);
      e.name = renamed;
    }
  }
  return mk_FullEntityDrawName(model, ent);
}
