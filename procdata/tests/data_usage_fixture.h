#pragma once
// A model with three ICOMs and three activities, and helpers that add
// entities, attributes, data models and association, CRUD and IRUN rows
// (each row with its own repository id, as a loaded model has them).
#include <string>

#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {

class DataUsageTest : public LifecycleTest {
 protected:
  DataUsageTest() : m(NewModel()) {
    for (int i = 0; i < 3; ++i) {
      const int a = new_activ(m);
      m->acts[a].name = pm::procdata::DupText(("act" + std::to_string(a)).c_str());
      const int c = new_icom(m);
      m->icoms[c].name = pm::procdata::DupText(("icom" + std::to_string(c)).c_str());
    }
  }

  template <typename T>
  static int Grow(T*& table, int& slots) {
    table = static_cast<T*>(farzrecalloc(table, slots, slots + 1, sizeof(T)));
    return slots++;
  }
  static void GrowIds(PtUCObjectId**& ids, int slots) {
    ids = static_cast<PtUCObjectId**>(farzrecalloc(ids, slots - 1, slots, sizeof(PtUCObjectId*)));
  }

  // Entities and attributes go into new slots after the existing ones (the
  // model starts with one free slot of each).
  int Ent(const char* name, int tvsrc = -1) {
    const int e = Grow(m->ents, m->entslots);
    m->ents[e].name = pm::procdata::DupText(name);
    m->ents[e].tvsrc = tvsrc;
    m->ents[e].eflags = kEntityInUse;
    m->ents[e].qnid = new PtUCObjectId();
    ++m->nents;
    return e;
  }
  int Att(int ent, const char* name) {
    const int a = Grow(m->atts, m->attslots);
    GrowIds(m->att_ids, m->attslots);
    m->atts[a].name = pm::procdata::DupText(name);
    m->atts[a].ent = ent;
    m->atts[a].eflags = kEntityInUse;
    m->att_ids[a] = new PtUCObjectId();
    ++m->natts;
    return a;
  }
  int DataModel(const char* name, const PtUCObjectId* id) {
    m->extrecs = static_cast<sTVSource*>(
        farzrecalloc(m->extrecs, m->nextrecs, m->nextrecs + 1, sizeof(sTVSource)));
    sTVSource& src = m->extrecs[m->nextrecs];
    src.name = pm::procdata::DupText(name);
    src.qnid = id ? new PtUCObjectId(*id) : nullptr;
    ++m->extrecs_on;
    return m->nextrecs++;
  }

  // Rows: slot 0 of each table is the model's initial free slot; a row goes
  // into slot 0 while that is free, else into a new slot at the end.
  template <typename Row>
  int RowSlot(Row*& rows, PtUCObjectId**& ids, int& slots, int& n) {
    int r = 0;
    if (slots != 1 || rows[0].icom != kFreeDataUsageSlot) {
      r = Grow(rows, slots);
      GrowIds(ids, slots);
    }
    ids[r] = new PtUCObjectId(PtUCId(nullptr, static_cast<DWORD>(1000 + r)));
    ++n;
    return r;
  }
  int Assoc(int icom, int ent, int att = -1) {
    const int r = RowSlot(m->assocs, m->assoc_ids, m->assocslots, m->nassocs);
    m->assocs[r] = {icom, ent, att, 0};
    return r;
  }
  int Crud(int icom, int act, int ent, BYTE flags, BYTE role = 'I') {
    const int r = RowSlot(m->cruds, m->crud_ids, m->crudslots, m->ncruds);
    m->cruds[r] = {icom, act, ent, flags, role};
    return r;
  }
  int Irun(int icom, int act, int att, BYTE flags, BYTE role = 'I') {
    const int r = RowSlot(m->iruns, m->irun_ids, m->irunslots, m->nirun);
    m->iruns[r] = {icom, act, att, flags, role};
    return r;
  }
  // A free row in the table (a hole left by a deletion).
  template <typename Row>
  void Free(Row* rows, PtUCObjectId** ids, int& n, int r) {
    rows[r].icom = kFreeDataUsageSlot;
    delete ids[r];
    ids[r] = nullptr;
    --n;
  }

  sModel* m;
};

}  // namespace pm::test
