/*
 * Takes a model apart in two passes: first the repository id objects, then the heap blocks whose
 * slots pointed to them. The del_ functions delete id objects and clear their slots, while the
 * null_ functions only clear, and a del_ pass ends by calling its null_ counterpart for the model
 * or page. free_model needs the id pass first, because the slots are found through arrays, counts
 * and in-use flags that its later steps free. Id objects which the first pass does not reach are
 * deleted beside the arrays that hold them.
 */
#include "procdata/core/model_free.h"

#include "procdata/core/model_open.h"

#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/heap.h"
#include "procdata/core/lifecycle_links.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/page_ruler.h"

namespace pm::procdata {
namespace {

void Free(void* block) { farzfree(block); }

// Frees the pointer array only. The id objects it points to must have been released before, or
// nothing refers to them any longer.
template <typename T>
void FreeIds(T**& ids) {
  ids = static_cast<T**>(farzfree(ids));
}

bool IsNodeTree(const sDiagr& d) { return d.kind == kDiagNodeTree; }

// A node-tree page has no links, nets or boxes; counts read from a file are dropped.
void ClearTreeSlots(sPage* p) { p->linkslots = p->netslots = p->dabslots = 0; }

// Calls f on every repository id slot of a page (used or not, as `all`).
template <typename F>
void ForPageIds(sPage* p, bool all, F f) {
  // f receives the slot itself by reference, so it can clear the pointer as well as read it. Each
  // loop tests its array first, so a count left nonzero beside a null array does no harm.
  f(p->qnid);
  for (PtUCObjectId*& id : p->qnids) f(id);
  for (int i = 0; p->dabs && i < p->dabslots; ++i)
    if (all || p->dabs[i].inuse) f(p->dabs[i].qnid);
  for (int i = 0; p->notes && i < p->noteslots; ++i)
    if (all || SlotInUse(p->notes[i])) f(p->notes[i].qnid);
  for (int i = 0; p->nets && i < p->netslots; ++i)
    if (all || p->nets[i].inuse) f(p->nets[i].qnid);
  for (int i = 0; p->links && i < p->linkslots; ++i)
    if (all || p->links[i].inuse)
      for (PtUCObjectId*& id : p->links[i].qnids) f(id);
}

// Each entry carries two ids. A null array is accepted whatever n says.
void ReleaseUdis(sIudf* udis, int n) {
  for (int i = 0; udis && i < n; ++i) {
    release_qnid(&udis[i].qnid);
    release_qnid(&udis[i].qnid2);
  }
}

void ForgetUdis(sIudf* udis, int n) {
  for (int i = 0; udis && i < n; ++i) udis[i].qnid = udis[i].qnid2 = nullptr;
}

// Frees the strings but not the array, which the caller frees afterwards.
void FreeTextArray(char** texts, int n) {
  for (int i = 0; texts && i < n; ++i) farzfree(texts[i]);
}

}  // namespace
}  // namespace pm::procdata

using namespace pm::procdata;

// Clearing the slot makes a second release of it harmless, since deleting null does nothing. Two
// slots must not share one object: clearing the first would not stop the second from deleting it
// again.
void release_qnid(PtUCObjectId** slot) {
  if (!slot) return;
  delete *slot;
  *slot = nullptr;
}

void del_dgr_qnids(sPage* page) {
  if (!page) return;
  // A link or net out of use keeps the id it had (the link deletion frees
  // the slot only): the page owns it still and releases it here.
  ForPageIds(page, true, [](PtUCObjectId*& id) { release_qnid(&id); });
  // The slots are null already; what this call still adds is the reset of page->version to 0.
  null_dgr_qnids(page);
}

// Nothing is deleted here, so the ids must have been released already or have another owner.
void null_dgr_qnids(sPage* page) {
  if (!page) return;
  ForPageIds(page, true, [](PtUCObjectId*& id) { id = nullptr; });
  page->version = 0;
}

void del_roledict_qnids(sModel* model) {
  if (model && model->role_dict) links::DelRoledictQnids(model);
}

// Unlike the page functions, this one does not test its argument: m must not be null.
void del_all_qnids(sModel* m) {
  // Cleared without a delete, so the object outlives this call, whereas qnid2 and qnid3 are
  // deleted.
  m->qnid = nullptr;
  release_qnid(&m->qnid2);
  release_qnid(&m->qnid3);
  for (int i = 0; m->udpcat_ids && i < m->udpcatslots; ++i) release_qnid(&m->udpcat_ids[i]);
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    if (!DiagSlotInUse(m->dgrs[d]) || !m->dgrs[d].page) continue;
    // Must come before the page call, whose loops are bounded by these counts. With them at 0 only
    // the page's own ids and those of its notes are visited.
    if (IsNodeTree(m->dgrs[d])) ClearTreeSlots(m->dgrs[d].page);
    del_dgr_qnids(m->dgrs[d].page);
  }
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    // act_ids runs parallel to acts: entry i holds the id of activity i.
    if (m->act_ids) release_qnid(&m->act_ids[i]);
    for (int c = 0; a.costs && c < a.ncosts; ++c) release_qnid(&a.costs[c].qnid);
    ReleaseUdis(a.udis, a.nudis);
  }
  for (int i = 0; m->costctrs && i < m->costctrslots; ++i)
    if (m->costctrs[i].inuse) release_qnid(&m->costctrs[i].qnid);
  for (int i = 0; m->icoms && i < m->icomslots; ++i) {
    if (m->icom_ids) release_qnid(&m->icom_ids[i]);
    ReleaseUdis(m->icoms[i].udis, m->icoms[i].nudis);
  }
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    release_qnid(&m->udfs[i].qnid);
    // The ids array is walked up to the larger of the two counts: with n = 3 and nstr = 5, entries
    // 0 to 4 are released.
    if (sUdfList* l = m->udfs[i].list)
      for (int v = 0; l->ids && v < (l->n > l->nstr ? l->n : l->nstr); ++v)
        release_qnid(&l->ids[v]);
  }
  for (int i = 0; m->ents && i < m->entslots; ++i)
    if (m->ents[i].eflags & kEntityInUse) release_qnid(&m->ents[i].qnid);
  for (int i = 0; m->atts && m->att_ids && i < m->attslots; ++i)
    if (m->atts[i].eflags & kEntityInUse) release_qnid(&m->att_ids[i]);
  for (int i = 0; m->extrecs && i < m->nextrecs; ++i) {
    release_qnid(&m->extrecs[i].qnid);
    release_qnid(&m->extrecs[i].apiid);
  }
  // A negative icom marks an entry to pass over. Index 0 is valid, so an entry with icom 0 has its
  // id released and one with -1 does not.
  for (int i = 0; m->assocs && m->assoc_ids && i < m->assocslots; ++i)
    if (m->assocs[i].icom >= 0) release_qnid(&m->assoc_ids[i]);
  for (int i = 0; m->cruds && m->crud_ids && i < m->crudslots; ++i)
    if (m->cruds[i].icom >= 0) release_qnid(&m->crud_ids[i]);
  for (int i = 0; m->iruns && m->irun_ids && i < m->irunslots; ++i)
    if (m->iruns[i].icom >= 0) release_qnid(&m->irun_ids[i]);
  if (m->pal) {
    release_qnid(&m->pal->qnid);
    for (int i = 0; m->pal->ids && i < m->pal->palNumEntries; ++i) release_qnid(&m->pal->ids[i]);
  }
  for (int i = 0; m->fonts && i < m->fontslots; ++i)
    if (m->fonts[i].inuse) release_qnid(&m->fonts[i].qnid);
  del_roledict_qnids(m);
  // Also clears slots that the loops above passed over, such as those of cost centers and fonts
  // out of use.
  null_all_qnids(m);
}

void null_all_qnids(sModel* m) {
  m->qnid = nullptr;
  m->qnid2 = m->qnid3 = nullptr;
  for (int i = 0; m->udpcat_ids && i < m->udpcatslots; ++i) m->udpcat_ids[i] = nullptr;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    if (IsNodeTree(dg)) ClearTreeSlots(dg.page);
    null_dgr_qnids(dg.page);
  }
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    if (m->act_ids) m->act_ids[i] = nullptr;
    for (int c = 0; a.costs && c < a.ncosts; ++c) a.costs[c].qnid = nullptr;
    ForgetUdis(a.udis, a.nudis);
  }
  // No in-use test here, as for entities and fonts below: clearing a pointer in an unused slot
  // costs nothing.
  for (int i = 0; m->costctrs && i < m->costctrslots; ++i) m->costctrs[i].qnid = nullptr;
  for (int i = 0; m->icoms && i < m->icomslots; ++i) {
    if (m->icom_ids) m->icom_ids[i] = nullptr;
    ForgetUdis(m->icoms[i].udis, m->icoms[i].nudis);
  }
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    m->udfs[i].qnid = nullptr;
    if (sUdfList* l = m->udfs[i].list)
      for (int v = 0; l->ids && v < (l->n > l->nstr ? l->n : l->nstr); ++v) l->ids[v] = nullptr;
  }
  for (int i = 0; m->ents && i < m->entslots; ++i) m->ents[i].qnid = nullptr;
  for (int i = 0; m->att_ids && i < m->attslots; ++i) m->att_ids[i] = nullptr;
  for (int i = 0; m->extrecs && i < m->nextrecs; ++i)
    m->extrecs[i].qnid = m->extrecs[i].apiid = nullptr;
  for (int i = 0; m->assoc_ids && i < m->assocslots; ++i) m->assoc_ids[i] = nullptr;
  for (int i = 0; m->crud_ids && i < m->crudslots; ++i) m->crud_ids[i] = nullptr;
  for (int i = 0; m->irun_ids && i < m->irunslots; ++i) m->irun_ids[i] = nullptr;
  if (m->pal) {
    m->pal->qnid = nullptr;
    for (int i = 0; m->pal->ids && i < m->pal->palNumEntries; ++i) m->pal->ids[i] = nullptr;
  }
  for (int i = 0; m->fonts && i < m->fontslots; ++i) m->fonts[i].qnid = nullptr;
}

// The caller unlinks the model first if it is in the list, as LoadModelFile does with UnlinkModel
// after a failed load.
sModel* free_model(sModel* m) {
  if (!m) return nullptr;
  set_decurse();
  // Read now, because m itself is freed before the return.
  sModel* next = m->next;
  // The remembered file states are keyed by the model's address, so a stale entry could be taken
  // for that of a later model allocated at the same place. The autosave step after it compares
  // m->filename, so it has to run before the strings are freed.
  pm::procdata::ForgetModelFileState(m);
  // Closed or the program ends as it should: no crash left the copy.
  pm::procdata::RemoveAutosaveCopyOf(m);
  del_all_qnids(m);
  for (int i = 0; m->acts && i < m->actslots; ++i)
    if (m->acts[i].inuse) FreeActivityContents(m, m->acts[i]);
  // Free does not clear the pointer: from here on m->acts dangles and nothing called later may
  // follow it. The same holds for the other arrays passed to Free below.
  Free(m->acts);
  for (int i = 0; m->icoms && i < m->icomslots; ++i) {
    sIcom& c = m->icoms[i];
    if (!c.inuse) continue;
    for (char* t : {c.name, c.defn, c.author}) Free(t);
    free_notes(c.notes);
    free_status(c.status);
    FreeIudfs(m, c.udis, c.nudis);
  }
  Free(m->icoms);
  Free(m->assocs);
  Free(m->cruds);
  Free(m->iruns);
  for (PtUCObjectId*** ids :
       {&m->act_ids, &m->icom_ids, &m->att_ids, &m->assoc_ids, &m->crud_ids, &m->irun_ids})
    FreeIds(*ids);
  for (int i = 0; m->ents && i < m->entslots; ++i) {
    sEnt& e = m->ents[i];
    if (!(e.eflags & kEntityInUse)) continue;
    // Made for delete, not farzfree: C++ objects and heap blocks are mixed in these structs and
    // each needs its own way of freeing.
    delete e.tvid;
    Free(e.name);
    Free(e.defn);
  }
  Free(m->ents);
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    sEA& a = m->atts[i];
    if (!(a.eflags & kEntityInUse)) continue;
    delete a.tvid;
    for (char* t : {a.parentname, a.name, a.defn, a.datatype}) Free(t);
  }
  Free(m->atts);
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    sUdf& u = m->udfs[i];
    // A zero type marks an unused definition slot.
    if (!u.type) continue;
    delete u.catbits;
    Free(u.name);
    FreeUdfList(u);
    Free(u.descr);
  }
  Free(m->udfs);
  for (int i = 0; m->costctrs && i < m->costctrslots; ++i) {
    if (!m->costctrs[i].inuse) continue;
    Free(m->costctrs[i].name);
    Free(m->costctrs[i].defn);
  }
  Free(m->costctrs);
  if (m->pal) {
    // A GDI handle is not heap memory; it has to be deleted while the struct that holds it still
    // exists.
    if (m->pal->hpal) DeleteObject(m->pal->hpal);
    Free(m->pal->ids);
    Free(m->pal->palPalEntry);
    Free(m->pal);
  }
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg)) continue;
    if (sPage* p = dg.page) {
      FreePageNotes(p);
      if (IsNodeTree(dg)) {
        // ForPageIds does not look into ntree, so the ids of its boxes and rows are deleted here,
        // before their arrays go.
        if (p->ntree) {
          for (int i = 0; p->ntree->boxes && i < p->ntree->boxslots; ++i)
            delete p->ntree->boxes[i].qnid;
          for (int i = 0; p->ntree->rows && i < p->ntree->rowslots; ++i)
            delete p->ntree->rows[i].qnid;
          Free(p->ntree->rows);
          Free(p->ntree->boxes);
          Free(p->ntree);
        }
      } else {
        Free(p->links);
        Free(p->hsegs);
        Free(p->vsegs);
        FreePageNets(m, p);
        Free(p->dabs);
        Free(p->hrow);
        Free(p->vcol);
        delete p->ruler;
      }
      Free(p->scenario);
      Free(p);
    }
    // These strings belong to the diagram slot, not the page, and are freed even when it has no
    // page.
    for (char* t : {dg.cnumber, dg.pageno, dg.usedat, dg.title, dg.dgrno, dg.text}) Free(t);
    free_status(dg.status);
    Free(dg.ww);
  }
  Free(m->dgrs);
  for (int i = 0; m->fonts && i < m->fontslots; ++i)
    if (m->fonts[i].inuse) DeleteFontObject(m->fonts[i].font);
  Free(m->fonts);
  FreeTextArray(m->strtab, m->nstrtab);
  Free(m->strtab);
  for (char* t : {m->name, m->defnote, m->filename, m->xvxpath, m->project, m->descr, m->scope,
                  m->source, m->viewpoint, m->purpose, m->author, m->note})
    Free(t);
  free_status(m->status);
  FreeTextArray(m->udpcat_names, m->udpcatslots);
  for (int i = 0; m->extrecs && i < m->nextrecs; ++i) {
    Free(m->extrecs[i].name);
    Free(m->extrecs[i].dispname);
  }
  Free(m->extrecs);
  // del_all_qnids does not visit this log, so its ids are deleted here.
  for (int i = 0; m->brlog && i < m->nbrlog; ++i) delete m->brlog[i].qnid;
  Free(m->brlog);
  Free(m->udpcat_names);
  FreeIds(m->udpcat_ids);
  for (RWBitVec*& set : m->catsets) {
    delete set;
    set = nullptr;
  }
  for (char* t : {m->actprefix, m->initials, m->timeunits, m->currency}) Free(t);
  // These calls need the struct still allocated, but must not follow its freed arrays and strings.
  links::DelModelFromDockExplorer(m);
  links::UtilmoddataQnblk1(m);
  links::DeleteRoleDictionary(m);
  Free(m);
  end_decurse();
  // Lets a caller free a whole list by repeating m = free_model(m) until it gets null.
  return next;
}
