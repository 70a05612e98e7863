/*
 * Keeps the object tables of a model: it finds slots for new activities, ICOMs, nets, links and
 * text notes, and frees such records with the texts, ids and usage rows that hang on them. Objects
 * refer to each other by index, so a table grows at its end, deleting blanks a slot in place, and
 * a later allocation may take that slot again. The slot searches start from the count beside the
 * table, so code that takes or releases a slot must keep it in step. Deleting a diagram also
 * deletes its decompositions and node trees. The net and link merges at the end work on the page
 * of g_cww.
 */
#include "procdata/core/objects.h"

#include <cstring>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/lifecycle_links.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/udp.h"
#include "procdata/core/warning_message.h"
#include "procdata/geometry/page_ruler.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::procdata {
namespace {

// A failed growth has shown the out-of-memory message and left the table.
template <typename T>
bool Grow(T*& table, int old_slots, int new_slots) {
  return GrowTable(table, old_slots, new_slots);
}

// Slot of a model table (activities, ICOMs): the slot at the count when the
// tail is free, else the first hole; a count that claims holes where there
// are none is reported and corrected; a full table grows by 8. -1 when it
// cannot grow (the slot counts stay; a table that grew keeps the room).
template <typename T>
int ModelSlot(T*& table, PtUCObjectId**& ids, int& n, int& slots,
              pm::uiresources::StringId message) {
  // With a count of 5 and 8 slots, slots 5 to 7 must all be free for slot 5 to be taken. If slot 6
  // is in use the records are not packed, and the whole table is searched for a hole.
  int slot = -1;
  if (n < slots) {
    bool tail_free = true;
    for (int i = n < 0 ? 0 : n; i < slots && tail_free; ++i) tail_free = !SlotInUse(table[i]);
    slot = tail_free && n >= 0 ? n : FirstFreeSlot(table, slots);
    // With 8 slots all taken but a count of 6, the count becomes 8, the table grows to 16, and the
    // new record gets slot 8 and leaves the count at 9.
    if (slot < 0) {
      WarnMessage(message);
      n = slots;
    }
  }
  if (slot < 0) {
    // A count above the slot count is taken as the slot count, so the new
    // record always lies inside the grown table.
    if (n > slots) n = slots;
    if (!Grow(table, slots, slots + 8) || !Grow(ids, slots, slots + 8)) return -1;
    slot = slots;
    slots += 8;
  }
  // The entry is only cleared here, not deleted, so whoever releases a slot must delete its id
  // first, as zq_del_activ and zq_free_icom do.
  ids[slot] = nullptr;
  ++n;
  return slot;
}

// Slot of a page table: the first free slot, growing by `step` when full;
// -1 when it cannot grow.
template <typename T, typename Taken>
int PageSlot(T*& table, int& n, int& slots, int step, pm::uiresources::StringId message,
             Taken taken) {
  // Each turn either returns a slot or raises the slot count, so the loop ends. After a growth the
  // search runs again and meets the new room; a count of 12 over 8 slots with a step of 8 grows to
  // 16 and then takes the first free slot.
  for (;;) {
    if (n < slots) {
      for (int i = 0; table && i < slots; ++i) {
        if (!taken(table[i])) {
          ++n;
          return i;
        }
      }
      WarnMessage(message);
      n = slots;
    }
    if (!Grow(table, slots, slots + step)) return -1;
    slots += step;
  }
}

// Ids are C++ objects and go with delete, unlike the texts and tables, which go back through
// farzfree. The pointer is nulled so that a second call does nothing.
void DeleteId(PtUCObjectId*& id) {
  delete id;
  id = nullptr;
}

// Releases the usage rows whose key matches. A freed row gets only the free mark in icom and keeps
// its act, so the mark must be tested before the match; otherwise a later call for the same
// activity would count the row off again.
template <typename T>
void FreeUsage(sModel* model, T* table, PtUCObjectId** ids, int slots, int& n,
               bool (*match)(const T&, int), int key) {
  for (int i = 0; table && i < slots; ++i) {
    if (table[i].icom != kFreeDataUsageSlot && match(table[i], key)) {
      table[i].icom = kFreeDataUsageSlot;
      if (ids) DeleteId(ids[i]);
      --n;
    }
  }
  (void)model;
}

template <typename T>
bool ByAct(const T& r, int act) {
  return r.act == act;
}
template <typename T>
bool ByIcom(const T& r, int icom) {
  return r.icom == icom;
}

// Makes room for at least one more row when the table is full, in steps of 10. The row count n is
// not changed; filling the row and counting it is left to the caller.
template <typename T>
void Extend(T*& table, PtUCObjectId**& ids, int n, int& slots) {
  if (n < slots) return;
  // The free marks go in first: a table that grew while its ids could not
  // keeps its slot count, and its new room is already marked free.
  if (!Grow(table, slots, slots + 10)) return;
  for (int i = slots; i < slots + 10; ++i) table[i].icom = kFreeDataUsageSlot;
  if (!Grow(ids, slots, slots + 10)) return;
  slots += 10;
}

void FreeText(char*& text) { text = static_cast<char*>(farzfree(text)); }

// The ids hang on the single boxes and rows, so they are deleted before the arrays that hold the
// pointers.
void FreeNtree(sNtree*& tree) {
  if (!tree) return;
  for (int i = 0; tree->boxes && i < tree->boxslots; ++i) DeleteId(tree->boxes[i].qnid);
  for (int i = 0; tree->rows && i < tree->rowslots; ++i) DeleteId(tree->rows[i].qnid);
  farzfree(tree->rows);
  farzfree(tree->boxes);
  tree = static_cast<sNtree*>(farzfree(tree));
}

// Tells which diagrams go when their parent goes: decompositions with sub 0, and IDEF3
// decompositions whatever their sub. Other children survive and get a new parent in DelDiagram.
bool DeletesWithParent(const sDiagr& d) {
  return d.kind == kDiagDecomposition && (d.sub == 0 || d.meth == kMethIdef3);
}

// Deletes depth first: the dependent diagrams go completely before this one is touched. The flags
// in deleting are shared by the whole recursion and need one entry per diagram slot.
void DelDiagram(sModel* model, int index, std::vector<char>& deleting) {
  if (index < 0 || index >= model->dgrslots || !DiagSlotInUse(model->dgrs[index])) return;
  if (deleting[index]) return;  // a cycle of parents ends here
  deleting[index] = 1;
  if (DeletesWithParent(model->dgrs[index])) {
    for (int j = 0; j < model->dgrslots; ++j) {
      const sDiagr& d = model->dgrs[j];
      if (j == index || !DiagSlotInUse(d)) continue;
      // A node tree is found through its activity, not through its parent field. The lookup needs
      // this diagram still in the table, which is one reason the slot is cleared last.
      const bool tree = d.kind == kDiagNodeTree && links::DgrOfActid(model, d.actid) == index;
      const bool child = d.parent == index && DeletesWithParent(d);
      if (tree || child) DelDiagram(model, j, deleting);
    }
  }
  // Runs while the record and its page are still whole; everything below takes them apart.
  links::DelDiagUpdate(model, index);
  sDiagr& dg = model->dgrs[index];
  if (sPage* p = dg.page) {
    del_dgr_qnids(p);
    FreePageNotes(p);
    if (dg.kind == kDiagNodeTree) {
      FreeNtree(p->ntree);
    } else {
      if (dg.sub == 0 && dg.meth != kMethIdef3) {
        // The activities outlive the diagram. Those with a box on a page of this sort lose their
        // orig and num, as if they had not been placed and numbered yet.
        for (int i = 0; p->dabs && i < p->dabslots; ++i) {
          const int a = p->dabs[i].actid;
          if (p->dabs[i].inuse && a >= 0 && a < model->actslots) {
            model->acts[a].orig = -1;
            model->acts[a].num = -1;
          }
        }
      }
      FreePageNets(model, p);
      farzfree(p->links);
      farzfree(p->hsegs);
      farzfree(p->vsegs);
      farzfree(p->dabs);
      farzfree(p->hrow);
      farzfree(p->vcol);
    }
    delete p->ruler;
    farzfree(p->scenario);
    farzfree(p);
  }
  // The diagram being deleted is still in use here; when it is the context
  // diagram itself its children get no parent rather than a freed one.
  int context = get_context_dgrid(model);
  if (context == index) context = -1;
  // Children that were not deleted above move to the context diagram, so none keeps the index of a
  // slot that a later diagram may take.
  for (int j = 0; j < model->dgrslots; ++j) {
    if (j != index && DiagSlotInUse(model->dgrs[j]) && model->dgrs[j].parent == index)
      model->dgrs[j].parent = context;
  }
  for (char** text : {&dg.title, &dg.dgrno, &dg.cnumber, &dg.pageno, &dg.usedat, &dg.text})
    FreeText(*text);
  free_status(dg.status);
  farzfree(dg.ww);
  // Blanking the record frees the slot and drops the pointers released above, so this has to
  // follow the last use of dg.
  dg = sDiagr{};
  --model->ndgrs;
}

}  // namespace

void FreePageNotes(sPage* page) {
  for (int i = 0; page->notes && i < page->noteslots; ++i) {
    sTxt& t = page->notes[i];
    if (NoteShowsModelText(t.text))
      t.text = nullptr;
    else
      FreeText(t.text);
  }
  page->notes = static_cast<sTxt*>(farzfree(page->notes));
  // The counts go to zero with the array, so the page itself stays usable and new_txt can start a
  // fresh table on it.
  page->noteslots = 0;
  page->notesused = 0;
}

void FreePageNets(const sModel*, sPage* page) {
  // Lane records of the separators of a page whose lanes come from a UDP.
  for (int i = 0; page->nets && i < page->netslots; ++i) {
    sNet& n = page->nets[i];
    if (n.lane_udi) {
      // A lane record selects one list value and owns no value memory.
      delete n.lane_udi->qnid;
      delete n.lane_udi->qnid2;
      n.lane_udi = static_cast<sIudf*>(farzfree(n.lane_udi));
    }
  }
  // Only the pointer is reset, while netslots keeps its value; the null check in the loop above is
  // what stops a second call from reading a freed array.
  page->nets = static_cast<sNet*>(farzfree(page->nets));
}

void FreeActivityContents(sModel* model, sActiv& a) {
  // Kinds 2 and 3 show a name that belongs to an ICOM or entity, which would be left with a
  // dangling pointer if it were freed here. The kind byte must therefore still be the right one
  // when this is called.
  if (a.kind != 2 && a.kind != 3) FreeText(a.name);
  a.name = nullptr;
  FreeText(a.defn);
  FreeText(a.author);
  FreeText(a.source);
  a.notes = free_notes(a.notes);
  a.extra = static_cast<DWORD*>(farzfree(a.extra));
  a.nextra = 0;
  free_status(a.status);
  a.status = nullptr;
  // The cost entries carry ids of their own, which must go before the array and before ncosts is
  // reset.
  for (int i = 0; a.costs && i < a.ncosts; ++i) DeleteId(a.costs[i].qnid);
  a.costs = static_cast<sAcost*>(farzfree(a.costs));
  a.ncosts = 0;
  FreeIudfs(model, a.udis, a.nudis);
}

}  // namespace pm::procdata

using namespace pm::procdata;

int new_activ(sModel* model) {
  const int i = ModelSlot(model->acts, model->act_ids, model->nacts, model->actslots,
                          kStrCorrectingBadActivityCount);
  if (i < 0) return -1;
  sActiv& a = model->acts[i];
  // Overwrites the slot without freeing anything, which relies on a deleted activity having given
  // up its contents before its slot became free.
  a = sActiv{};
  a.inuse = 1;
  // Zero is a valid index, so "refers to nothing" has to be written as -1 after the record was
  // cleared.
  a.orig = a.num = a.xref = -1;
  std::memcpy(a.clr, model->actclr, sizeof a.clr);
  a.aval0 = 0.0;
  a.aval1 = 1.0;
  return i;
}

int new_icom(sModel* model) {
  const int i = ModelSlot(model->icoms, model->icom_ids, model->nicoms, model->icomslots,
                          kStrCorrectingBadICOMCount);
  if (i < 0) return -1;
  sIcom& c = model->icoms[i];
  c = sIcom{};
  c.inuse = 1;
  std::memcpy(c.clr, model->icomclr, sizeof c.clr);
  return i;
}

int new_net(sDiagr* diagram) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return -1;
  const int i = PageSlot(p->nets, p->nnets, p->netslots, 8, kStrCorrectingBadNetCount,
                         [](const sNet& n) { return n.inuse != 0; });
  if (i < 0) return -1;
  sNet& n = p->nets[i];
  // A freed net keeps its id until the slot is taken again.
  DeleteId(n.qnid);
  n.inuse = 1;
  n.icom = -1;
  n.lane_udi = nullptr;
  // A new net is its own parent; chgpnet later points it at another net when the two are merged.
  n.pnet = i;
  n.fnt = p->lab_fnt;
  n.labflags = 0;
  n.clr[0] = n.clr[1] = n.clr[2] = 255;
  return i;
}

int new_link(sDiagr* diagram, int net) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return -1;
  // A net of 4 is used as given, -2 becomes -1 (no net), and -1 makes a new net on the same page.
  // Only in the last case does a failure further down have to undo something.
  const int net_index = net >= 0 ? net : net == -2 ? -1 : new_net(diagram);
  if (net == -1 && net_index < 0) return -1;
  const int i = PageSlot(p->links, p->nlinks, p->linkslots, 10, kStrCorrectingBadLinkCount,
                         [](const sNlink& l) { return l.inuse != 0; });
  if (i < 0) {
    // The net made for the link goes again.
    if (net == -1) {
      p->nets[net_index].inuse = 0;
      --p->nnets;
    }
    return -1;
  }
  sNlink& l = p->links[i];
  // Clearing the record would lose the pointers, so ids left from the slot's earlier link are
  // deleted first.
  for (PtUCObjectId*& id : l.qnids) DeleteId(id);
  l = sNlink{};
  l.inuse = 1;
  l.labref = -1;
  // Keeps the upper four bits of the low byte only: 0x53 gives 0x50. The two lowest bits, which
  // say that labref names something, start clear to match the labref of -1.
  l.lkflags = g_arrtyp & 0xF0;
  l.width = links::GetAppArrowWidth();
  l.net = net_index;
  return i;
}

int new_txt(sDiagr* diagram) {
  sPage* p = diagram ? diagram->page : nullptr;
  if (!p) return -1;
  const int i = PageSlot(p->notes, p->notesused, p->noteslots, 10, kStrCorrectingBadTextBlock,
                         [](const sTxt& t) { return SlotInUse(t); });
  if (i < 0) return -1;
  sTxt& t = p->notes[i];
  t = sTxt{};
  t.inuse = 1;
  t.fnt = p->note_fnt;
  t.clr = diagram->model ? diagram->model->txtclr : 255;
  return i;
}

// The heap hands out zeroed memory, so all texts start as null and the record can go to free_notes
// at once.
sNotes* new_notes() { return static_cast<sNotes*>(farzmalloc(sizeof(sNotes))); }

sNotes* free_notes(sNotes* notes) {
  if (!notes) return nullptr;
  for (char* text : {notes->note, notes->objects, notes->facts, notes->descr, notes->constraints})
    farzfree(text);
  farzfree(notes);
  return nullptr;
}

// Replaces the cost the activity has for this cost center, or appends one, so a center appears
// once at most. Returns the entry's index, or -1 for a bad activity or a failed growth. The model
// is marked changed before either is known.
int set_actcost(sModel* model, int actid, int ccent, double cost) {
  dirty_mod(model);
  if (actid < 0 || actid >= model->actslots) return -1;
  sActiv& a = model->acts[actid];
  if (!a.costs) a.ncosts = 0;
  for (int i = 0; i < a.ncosts; ++i) {
    if (a.costs[i].ccent == ccent) {
      a.costs[i].cost = cost;
      return i;
    }
  }
  // ncosts is both the count and the size of the table, so each new entry grows it by one. With 3
  // entries the new one goes to index 3, 3 is returned and the count becomes 4. The count is
  // raised last, so a failed growth leaves it true.
  if (!Grow(a.costs, a.ncosts, a.ncosts + 1)) return -1;
  sAcost& c = a.costs[a.ncosts];
  c.cost = cost;
  c.qnid = nullptr;
  c.ccent = ccent;
  c.ovflags = 1;  // in use
  return a.ncosts++;
}

// The entry is copied by value, pointers included. When the table cannot grow, the entry is
// dropped and the caller is not told.
void add_to_branch_log(sModel* model, const sBrlog* entry) {
  if (!Grow(model->brlog, model->nbrlog, model->nbrlog + 1)) return;
  model->brlog[model->nbrlog++] = *entry;
}

void extend_assoc_table(sModel* m) { Extend(m->assocs, m->assoc_ids, m->nassocs, m->assocslots); }
void extend_crud_table(sModel* m) { Extend(m->cruds, m->crud_ids, m->ncruds, m->crudslots); }
void extend_irun_table(sModel* m) { Extend(m->iruns, m->irun_ids, m->nirun, m->irunslots); }

void zq_del_activ(sModel* model, int actid) {
  if (!model || actid < 0 || actid >= model->actslots || !model->acts[actid].inuse) return;
  sActiv& del = model->acts[actid];
  int heir = -1;
  // Activities of box type 4 may be referents of another one, named by orig, and share its texts
  // and tables. Deleting the original must pass these on instead of freeing them under the
  // referents.
  if (del.boxtype == 4) {
    int first = -1;
    for (int k = 0; k < model->actslots; ++k) {
      sActiv& r = model->acts[k];
      if (k == actid || !r.inuse || r.boxtype != 4 || r.orig != actid) continue;
      if (first < 0) {
        // The first referent takes over the record; what it owned itself and
        // does not share with the deleted record is freed first.
        sActiv own = r;
        // Works on a copy of the referent: pointers equal to those of the deleted record are
        // nulled, so FreeActivityContents frees only what the referent holds alone.
        if (own.name == del.name || own.kind == 2 || own.kind == 3) own.name = nullptr;
        if (own.defn == del.defn) own.defn = nullptr;
        if (own.author == del.author) own.author = nullptr;
        if (own.source == del.source) own.source = nullptr;
        if (own.notes == del.notes) own.notes = nullptr;
        if (own.status == del.status) own.status = nullptr;
        if (own.costs == del.costs) own.costs = nullptr;
        if (own.udis == del.udis) own.udis = nullptr;
        if (own.extra == del.extra) own.extra = nullptr;
        FreeActivityContents(model, own);
        // The referent becomes the new original. Deleting 7 with referents 9 and 12 moves the
        // contents of 7 into 9 with orig -1, sets orig of 12 to 9, and makes 9 the heir.
        r = del;
        r.orig = -1;
        first = k;
      } else {
        r.orig = first;
      }
    }
    if (first >= 0) {
      // The contents now belong to the heir. Blanking the old record keeps FreeActivityContents
      // below from freeing them a second time.
      del = sActiv{};
      del.orig = del.num = del.xref = -1;
      del.inuse = 1;
    }
    heir = first;
  }
  // The off-page references of arrows that named the record name its heir,
  // or nothing (the repairs then take the tunnel marks off).
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    sPage* p = model->dgrs[d].inuse ? model->dgrs[d].page : nullptr;
    if (!p || PageHasLanes(*p)) continue;
    for (int l = 0; p->links && l < p->linkslots; ++l) {
      sNlink& link = p->links[l];
      // The net is looked up with bounds checks because IsSwimLaneLabel reads it; a link without a
      // valid net is left as it is. labref is compared only when one of the two lowest flag bits
      // is set.
      const sNet* net =
          p->nets && link.net >= 0 && link.net < p->netslots ? &p->nets[link.net] : nullptr;
      if (link.inuse && (link.lkflags & 3) && link.labref == actid && net &&
          !IsSwimLaneLabel(*p, *net))
        link.labref = heir;
    }
  }
  FreeActivityContents(model, del);
  if (model->act_ids) DeleteId(model->act_ids[actid]);
  del = sActiv{};
  del.xref = -1;
  --model->nacts;
  // The slot can be handed out again, so rows keyed by this index must go now, or the next
  // activity in the slot would inherit them.
  FreeUsage(model, model->cruds, model->crud_ids, model->crudslots, model->ncruds, &ByAct<sCrud>,
            actid);
  FreeUsage(model, model->iruns, model->irun_ids, model->irunslots, model->nirun, &ByAct<sIrun>,
            actid);
}

void zq_free_icom(sModel* model, int icom) {
  if (!model || icom < 0 || icom >= model->icomslots || !model->icoms[icom].inuse) return;
  sIcom& c = model->icoms[icom];
  free_status(c.status);
  FreeText(c.name);
  FreeText(c.defn);
  FreeText(c.author);
  c.notes = free_notes(c.notes);
  FreeIudfs(model, c.udis, c.nudis);
  c = sIcom{};
  if (model->icom_ids) DeleteId(model->icom_ids[icom]);
  --model->nicoms;
  // Assoc rows are matched by ICOM alone, while crud and irun rows name an activity as well and
  // are therefore also cleaned in zq_del_activ.
  FreeUsage(model, model->assocs, model->assoc_ids, model->assocslots, model->nassocs,
            &ByIcom<sAssoc>, icom);
  FreeUsage(model, model->cruds, model->crud_ids, model->crudslots, model->ncruds, &ByIcom<sCrud>,
            icom);
  FreeUsage(model, model->iruns, model->irun_ids, model->irunslots, model->nirun, &ByIcom<sIrun>,
            icom);
}

void del_diagri(sModel* model, int index) {
  if (!model || !model->dgrs || index < 0 || index >= model->dgrslots) return;
  // One flag per diagram slot, so a parent chain that loops back is entered once per diagram.
  std::vector<char> deleting(static_cast<std::size_t>(model->dgrslots), 0);
  DelDiagram(model, index, deleting);
}

// Resets the box type of activities that no context or decomposition diagram uses, neither as its
// subject nor in a box. It borrows a spare bit of inuse as a mark, in three steps: clear, mark,
// then evaluate and clear again.
void reset_unused_activities(sModel* model) {
  auto mark = [&](int a) {
    if (a >= 0 && a < model->actslots) model->acts[a].inuse |= kActInuseMark;
  };
  for (int i = 0; i < model->actslots; ++i) model->acts[i].inuse &= ~kActInuseMark;
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg) || (dg.kind != kDiagContext && dg.kind != kDiagDecomposition)) continue;
    mark(dg.actid);
    if (dg.page)
      for (int b = 0; dg.page->dabs && b < dg.page->dabslots; ++b)
        if (dg.page->dabs[b].inuse) mark(dg.page->dabs[b].actid);
  }
  for (int i = 0; i < model->actslots; ++i) {
    sActiv& a = model->acts[i];
    // The test without the mark bit matters because a diagram may name a free slot, whose inuse
    // then holds nothing but the mark. Only kind 0 with a box type below 4 is reset.
    if ((a.inuse & ~kActInuseMark) && !(a.inuse & kActInuseMark) && a.kind == 0 && a.boxtype < 4)
      a.boxtype = 0;
    a.inuse &= ~kActInuseMark;
  }
}

void set_activ_kind(sModel* m, sActiv* activity, int kind) {
  sActiv& a = *activity;
  auto borrows = [](int k) { return k == 2 || k == 3; };
  const bool was = borrows(a.kind);
  const bool now = borrows(kind);
  a.kind = static_cast<BYTE>(kind);
  // Coming from a borrowing kind, the activity needs a copy, since it will free its name itself
  // from now on. Between two owning kinds the name stays as it is.
  if (!now) {
    if (was) a.name = DupText(a.name);  // its own copy
    return;
  }
  // A borrowing kind points at the name of what xref names now.
  if (!was) farzfree(a.name);
  // The name stays null when xref is out of range or names a free slot, so xref must be set before
  // this call. Going from kind 2 to 3 also passes here and finds the new owner.
  a.name = nullptr;
  if (kind == 2 && m->icoms && a.xref >= 0 && a.xref < m->icomslots && m->icoms[a.xref].inuse)
    a.name = m->icoms[a.xref].name;
  if (kind == 3 && m->ents && a.xref >= 0 && a.xref < m->entslots && SlotInUse(m->ents[a.xref]))
    a.name = m->ents[a.xref].name;
}

// Compares addresses, not characters, so oldText may already be freed: it is never read. Equal
// texts at other addresses are left alone.
void follow_borrowed_name(sModel* m, const char* oldText, const char* newText) {
  if (!m || !m->acts || oldText == newText) return;
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if ((a.kind == 2 || a.kind == 3) && a.name == oldText) a.name = const_cast<char*>(newText);
  }
}

void SetBoxType(const sDiagr* diagram, sActiv* a, int dfd) {
  const int meth = diagram->meth;
  const int kind = a->kind;
  if (kind == 0) {
    // Kind 0 gives box types 1, 2, 3 and 3 for methodologies 0 to 3, and 0 for higher ones.
    a->boxtype = meth <= 2 ? meth + 1 : meth == 3 ? 3 : 0;
  } else if (kind >= 2 && kind <= 4) {
    // Methodology 1 is the one case where dfd counts: it selects type 4, the type zq_del_activ
    // treats as having referents, over type 5.
    a->boxtype = meth == 0 ? 5 : meth == 1 ? (dfd ? 4 : 5) : (meth == 2 || meth == 3) ? 6 : 0;
  } else if (kind >= 5 && kind <= 9) {
    // Kinds 5 to 9 map to types 7 to 11 in any methodology. Kinds outside the three ranges keep
    // the box type they have.
    a->boxtype = static_cast<BYTE>(kind + 2);
  }
}

// Merges net from into net to on the page of g_cww; the window argument is not used.
void chgpnet(_sCww*, int from, int to) {
  if (from == to || !g_cww || !g_cww->page) return;
  sPage* p = g_cww->page;
  if (from < 0 || to < 0 || from >= p->netslots || to >= p->netslots) return;
  sNet* nets = p->nets;
  // The ICOM must survive at index to. The whole records change places, so a net that was its own
  // parent at 3 now stands at 5 with parent 3, which the parent loop below turns into 5.
  if (nets[from].icom != -1 && nets[to].icom == -1) std::swap(nets[from], nets[to]);
  // Without an ICOM of its own, from can dissolve: links and child nets move to the other net
  // before the slot is released, so no link is left on a free net.
  if (nets[from].icom == -1) {
    for (int i = 0; p->links && i < p->linkslots; ++i)
      if (p->links[i].inuse && p->links[i].net == from) p->links[i].net = to;
    for (int i = 0; i < p->netslots; ++i)
      if (nets[i].inuse && nets[i].pnet == from) nets[i].pnet = to;
    if (nets[from].inuse) {
      nets[from].inuse = 0;
      --p->nnets;
    }
  } else {
    // Both nets have an ICOM, so from keeps its slot and links. Only the parent references change,
    // its own included if it was its own parent, which puts it under to.
    for (int i = 0; i < p->netslots; ++i)
      if (nets[i].inuse && nets[i].pnet == from) nets[i].pnet = to;
  }
}

// Lets link to take over the segments of link from and releases from. The nets of the two links
// are not touched; chgpnet is the counterpart for those.
void subslink(int from, int to) {
  if (from == to || !g_cww || !g_cww->page) return;
  sPage* p = g_cww->page;
  if (from < 0 || to < 0 || from >= p->linkslots || to >= p->linkslots) return;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
    if (p->hsegs[i].lnk == from) p->hsegs[i].lnk = to;
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
    if (p->vsegs[i].lnk == from) p->vsegs[i].lnk = to;
  sNlink& f = p->links[from];
  sNlink& t = p->links[to];
  // The flags, the reference and the width move together, because labref has a meaning only with
  // the two low flag bits. If from has neither bit, to keeps its own three values.
  if (f.lkflags & 3) {
    t.lkflags = f.lkflags;
    t.labref = f.labref;
    t.width = f.width;
  }
  // The reference is cleared even though the slot is released, so it does not exist twice.
  f.lkflags &= ~3;
  f.labref = -1;
  if (f.inuse) {
    f.inuse = 0;
    --p->nlinks;
  }
}

void resolve_status(char* status) { qn_resolve_status(status); }
void free_status(char* status) { qn_free_status(status); }
