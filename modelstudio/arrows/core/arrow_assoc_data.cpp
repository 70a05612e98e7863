// The arrow association data of the check-box tree: marks, record tables,
// the snapshot of the association table, and the tree's callbacks.
#include "modelstudio/arrows/core/arrow_assoc_data.h"

#include <algorithm>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/arrow_network.h"
#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/heap.h"

namespace {

bool InRange(int i, int n) { return i >= 0 && i < n; }

// These counts are zero when the model or its table is null, so loops bounded by them never touch
// a missing table.
int EntitySlots(const sModel* m) { return m && m->ents ? m->entslots : 0; }
int AttributeSlots(const sModel* m) { return m && m->atts ? m->attslots : 0; }
int AssocSlots(const sModel* m) { return m && m->assocs ? m->assocslots : 0; }

bool EntityListed(const sEnt& e) { return (e.eflags & kEntityInUse) != 0; }

}  // namespace

// One pass over the attributes settles the states. A marked entity starts at 3; a marked attribute
// turns that into 1, or into 2 if an unmarked one came earlier, and a later unmarked one turns 1
// into 2. Marked then unmarked gives 3, 1, 2; unmarked then marked gives 3, 3, 2.
XVEntityCheckStateVector::XVEntityCheckStateVector(const XVModel& model) {
  const sModel* m = model.GetModel();
  const int ents = EntitySlots(m);
  assign(static_cast<std::size_t>(ents), 0);
  std::vector<bool> unmarkedSeen(static_cast<std::size_t>(ents), false);
  for (int e = 0; e < ents; ++e)
    if (EntityListed(m->ents[e]) && model.IsEntityMarked(e, XVArrowAssocData::kMark))
      (*this)[e] = 3;
  for (int a = 0; a < AttributeSlots(m); ++a) {
    const sEA& att = m->atts[a];
    const int owner = att.ent;
    if (!(att.eflags & kEntityInUse) || !InRange(owner, ents)) continue;
    if (model.IsAttributeMarked(a, XVArrowAssocData::kMark)) {
      (*this)[owner] = unmarkedSeen[owner] ? 2 : 1;
    } else {
      unmarkedSeen[owner] = true;
      if ((*this)[owner] == 1) (*this)[owner] = 2;
    }
  }
}

XVArrowAssocData::XVArrowAssocData(const XVModel& model) : m_model(model) {
  SizeTables();
  ComputeHasAttributes();
}

XVArrowAssocData::~XVArrowAssocData() { FreeSnapshot(); }

// Both tables are indexed by entity or attribute slot and hold the slot of the arrow's association
// record, with -1 for none.
void XVArrowAssocData::SizeTables() {
  m_entityRecords.assign(static_cast<std::size_t>(EntitySlots(GetModel())), -1);
  m_attributeRecords.assign(static_cast<std::size_t>(AttributeSlots(GetModel())), -1);
}

// FillTree indexes this table by entity slot without a size check, so it has to be computed again,
// through ResetAfterEntityEdit, when the entity table grows.
void XVArrowAssocData::ComputeHasAttributes() {
  const sModel* m = GetModel();
  m_hasAttributes.assign(static_cast<std::size_t>(EntitySlots(m)), false);
  for (int a = 0; a < AttributeSlots(m); ++a)
    if (Listed(m->atts[a]) && InRange(m->atts[a].ent, EntitySlots(m)))
      m_hasAttributes[m->atts[a].ent] = true;
}

void XVArrowAssocData::TakeSnapshot() {
  FreeSnapshot();
  m_model.GetDataUsageCopy(&m_pSnapTable, &m_pSnapIds, &m_nSnapUsed, &m_nSnapSlots);
  // The flag, not the pointers, tells RevertData that there is a state to go back to, so an empty
  // table counts as a snapshot too.
  m_bSnapshot = GetModel() != nullptr;
}

void XVArrowAssocData::FreeSnapshot() {
  // The loop runs over all slots, not just the used count, and must come before the pointer array
  // itself is freed; deleting a null entry does nothing.
  for (int i = 0; m_pSnapIds && i < m_nSnapSlots; ++i) delete m_pSnapIds[i];
  farzfree(m_pSnapIds);
  farzfree(m_pSnapTable);
  m_pSnapIds = nullptr;
  m_pSnapTable = nullptr;
  m_nSnapUsed = m_nSnapSlots = 0;
  m_bSnapshot = false;
}

std::string XVArrowAssocData::ShownText(const sEA& a) {
  if (a.parentname && *a.parentname) return a.parentname;
  return a.name ? a.name : "";
}

// Adds only the entities; attributes follow when an entity is expanded. The snapshot is taken
// before the user can edit, so that Cancel has the table as it stood, and the state becomes kIdle
// last, from when check changes reach the marks.
void XVArrowAssocData::FillTree(XVCkTree* tree) {
  SizeTables();
  TakeSnapshot();
  pm::arrows::ClearIcomMark(GetModel());
  sModel* m = GetModel();
  if (tree) {
    tree->DeleteAllItems();
    for (int e = 0; e < EntitySlots(m); ++e) {
      if (!EntityListed(m->ents[e]) || !m->ents[e].name) continue;
      char* full = mk_FullEntityDisplayName(m, e);
      const int item = tree->AddItem(-1, full ? full : "", e, kEntityPicture);
      farzfree(full);
      if (item < 0) {
        AfxMessageBox("The tree control is full.");
        continue;
      }
      // The placeholder gives the entity something to expand. Its data of -1 makes Refill pass
      // over it, as it stands for no attribute.
      if (m_hasAttributes[e]) tree->AddItem(item, "Dummy", -1, 0);
    }
  }
  m_nState = kIdle;
}

// Replaces everything below the entity, placeholder included, with its listed attributes, their
// checks read from the marks. Every path answers 1, also for items that have nothing to load.
BOOL XVArrowAssocData::OnExpanding(XVCkTree* tree, int item, BOOL) {
  sModel* m = GetModel();
  if (!tree || tree->GetItemLevel(item) != 0) return 1;
  const int e = static_cast<int>(tree->GetItemData(item));
  if (!InRange(e, static_cast<int>(m_hasAttributes.size())) || !m_hasAttributes[e]) return 1;
  const int before = m_nState;
  // While the state is kBusy, OnCheckStateChanged returns at once, so the SetCheckState calls
  // below are not taken for edits by the user.
  m_nState = kBusy;
  tree->DeleteChildren(item);
  std::vector<int> atts;
  for (int a = 0; a < AttributeSlots(m); ++a)
    if (Listed(m->atts[a]) && m->atts[a].ent == e) atts.push_back(a);
  // The sort is stable, so attributes with equal shown texts stay in slot order.
  std::stable_sort(atts.begin(), atts.end(), [m](int x, int y) {
    return bstrcmpi(ShownText(m->atts[x]).c_str(), ShownText(m->atts[y]).c_str()) < 0;
  });
  for (int a : atts) {
    const int child = tree->AddItem(item, ShownText(m->atts[a]), a, kAttributePicture);
    if (child >= 0) tree->SetCheckState(child, m_model.IsAttributeMarked(a, kMark) ? 1 : 0);
  }
  m_nState = before;
  return 1;
}

// Dropping the children loses no edits: the checks live as marks in the model, and the next
// OnExpanding reads them from there.
void XVArrowAssocData::OnCollapsed(XVCkTree* tree, int item, BOOL) {
  if (!tree || tree->GetItemLevel(item) != 0) return;
  const int e = static_cast<int>(tree->GetItemData(item));
  if (!InRange(e, static_cast<int>(m_hasAttributes.size())) || !m_hasAttributes[e]) return;
  tree->DeleteChildren(item);
  tree->AddItem(item, "Dummy", -1, 0);
}

BOOL XVArrowAssocData::HasChildItems(XVCkTree* tree, int item, int level) {
  if (level || !tree) return 0;
  const int e = static_cast<int>(tree->GetItemData(item));
  return InRange(e, static_cast<int>(m_hasAttributes.size())) && m_hasAttributes[e] ? 1 : 0;
}

// Only kIdle is raised here and only kBusy lowered in EndChildUpdate, so a tree still waiting in
// kToFill stays that way.
void XVArrowAssocData::BeginChildUpdate(XVCkTree*, int, int) {
  if (m_nState == kIdle) m_nState = kBusy;
}

void XVArrowAssocData::EndChildUpdate(XVCkTree*, int, int) {
  if (m_nState == kBusy) m_nState = kIdle;
}

// Turns a user's check into marks; the association table stays as it is until StoreChecks. Entity
// state 3 marks the entity and leaves its attribute marks alone. Checking an attribute also marks
// its entity, but unchecking does not unmark it: checking and then unchecking the sole marked
// attribute leaves the entity at 3.
void XVArrowAssocData::OnCheckStateChanged(XVCkTree* tree, int item, int level, int state) {
  if (m_nState != kIdle || !tree) return;
  m_nState = kBusy;
  sModel* m = GetModel();
  const int index = static_cast<int>(tree->GetItemData(item));
  if (level == 0) {
    if (state == 0) {
      m_model.ResetEntityMark(index, kMark);
      // Unmarking also covers attributes that are not listed, whereas marking below takes listed
      // ones only.
      for (int a = 0; a < AttributeSlots(m); ++a)
        if (m->atts[a].ent == index) m_model.ResetAttributeMark(a, kMark);
    } else if (state == 1) {
      m_model.SetEntityMark(index, kMark);
      for (int a = 0; a < AttributeSlots(m); ++a)
        if (Listed(m->atts[a]) && m->atts[a].ent == index) m_model.SetAttributeMark(a, kMark);
    } else if (state == 3) {
      m_model.SetEntityMark(index, kMark);
    }
  } else if (level == 1) {
    if (state == 0) {
      m_model.ResetAttributeMark(index, kMark);
    } else if (state == 1) {
      m_model.SetAttributeMark(index, kMark);
      const int parent = tree->GetParentItem(item);
      if (parent >= 0) m_model.SetEntityMark(static_cast<int>(tree->GetItemData(parent)), kMark);
    }
  }
  NotifyModified();
  m_nState = kIdle;
}

// Brings the shown checks into line with the marks without changing any mark. The earlier state is
// put back at the end, so a tree in kToFill does not become idle through it.
void XVArrowAssocData::Refill(XVCkTree* tree) {
  if (!tree) return;
  const int before = m_nState;
  m_nState = kBusy;
  const XVEntityCheckStateVector states(m_model);
  for (int i = 0; i < tree->GetCount(); ++i) {
    const int index = static_cast<int>(tree->GetItemData(i));
    if (tree->GetItemLevel(i) == 0) {
      if (InRange(index, static_cast<int>(states.size())))
        tree->SetCheckState(i, static_cast<int>(states[index]));
    } else if (index >= 0) {
      tree->SetCheckState(i, m_model.IsAttributeMarked(index, kMark) ? 1 : 0);
    }
  }
  m_nState = before;
}

void XVArrowAssocData::StoreData(XVCkTree*) { Commit(); }

// The snapshot that comes back is renewed as a copy of the restored table,
// so that a second Cancel does not swap the edited table back in; the marks
// and record tables follow the restored table.
void XVArrowAssocData::RevertData(XVCkTree*) {
  if (!GetModel()) return;
  if (m_bSnapshot) {
    // After the swap the snapshot members hold the edited table, which TakeSnapshot then frees
    // before copying the restored one.
    m_model.SwapDataUsage(&m_pSnapTable, &m_pSnapIds, &m_nSnapUsed, &m_nSnapSlots);
    TakeSnapshot();
  }
  pm::arrows::ClearIcomMark(GetModel());
  Load();
}

void XVArrowAssocData::SetArrow(int arrow) {
  m_nArrow = arrow;
  Load();
}

// The record tables as the association table has them for this arrow;
// entity and attribute indexes outside the tables are left out.
void XVArrowAssocData::LoadRecordTables() {
  const sModel* m = GetModel();
  std::fill(m_entityRecords.begin(), m_entityRecords.end(), -1);
  std::fill(m_attributeRecords.begin(), m_attributeRecords.end(), -1);
  for (int s = 0; s < AssocSlots(m); ++s) {
    const sAssoc& a = m->assocs[s];
    if (a.ent < 0 || a.icom != m_nArrow) continue;
    // One record can serve in both tables. A flagged record in slot 7 for entity 2 and attribute 5
    // sets m_entityRecords[2] and m_attributeRecords[5] to 7.
    if ((a.aflags & kAssocEntityRecord) && InRange(a.ent, static_cast<int>(m_entityRecords.size())))
      m_entityRecords[a.ent] = s;
    if (InRange(a.att, static_cast<int>(m_attributeRecords.size()))) m_attributeRecords[a.att] = s;
  }
}

// Rebuilds the marks from the association table, so checks not yet stored are lost. Without an
// arrow or a model it returns early and leaves the marks as they were.
void XVArrowAssocData::Load() {
  if (m_nArrow == -1 || !GetModel()) return;
  const sModel* m = GetModel();
  if (static_cast<int>(m_entityRecords.size()) != EntitySlots(m) ||
      static_cast<int>(m_attributeRecords.size()) != AttributeSlots(m))
    SizeTables();
  m_model.ClearEntityMarks(kMark);
  m_model.ClearAttributeMarks(kMark);
  for (int s = 0; s < AssocSlots(m); ++s) {
    const sAssoc& a = m->assocs[s];
    if (a.ent < 0 || a.icom != m_nArrow) continue;
    m_model.SetEntityMark(a.ent, kMark);
    // A negative attribute index means that the record associates the entity alone.
    if (a.att >= 0) m_model.SetAttributeMark(a.att, kMark);
  }
  LoadRecordTables();
}

// Deletes the arrow's records from the table at once, not just its marks; until the next commit,
// RevertData can bring them back from the snapshot.
void XVArrowAssocData::Clear() {
  if (m_nArrow == -1) return;
  m_model.DeleteArrowDataUsage(m_nArrow);
  Load();
}

// Brings the arrow's records into line with the marks in passes whose order matters: remove, add
// for attributes, then see that each entity concerned has one entity record. An attribute's record
// may fill that role. If entity 2 has newly marked attributes 5 and 6, and they get slots 10 and
// 11, slot 10 also becomes the entity record and the last pass adds nothing.
void XVArrowAssocData::StoreChecks() {
  sModel* m = GetModel();
  if (!m || m_nArrow == -1) return;
  const int ents = EntitySlots(m);
  if (static_cast<int>(m_entityRecords.size()) != ents ||
      static_cast<int>(m_attributeRecords.size()) != AttributeSlots(m)) {
    SizeTables();
    LoadRecordTables();
  }
  const BOOL carry = pm::arrows::CarryChanges(m) ? TRUE : FALSE;
  std::vector<int> latest(static_cast<std::size_t>(ents), -1);
  const auto setLatest = [&](int e, int slot) {
    if (InRange(e, ents)) latest[e] = slot;
  };
  const auto dropEntityRecord = [&](int e) {
    if (InRange(e, ents)) m_entityRecords[e] = -1;
  };
  // Existing records: kept while their entity or attribute is marked.
  for (int s = 0; s < AssocSlots(m); ++s) {
    // Taken as a copy because ClearDataUsageEntry changes the entry, while its entity and flags
    // are still needed afterwards.
    const sAssoc a = m->assocs[s];
    if (a.icom != m_nArrow) continue;
    if (a.att < 0) {
      if (!m_model.IsEntityMarked(a.ent, kMark)) {
        m_model.ClearDataUsageEntry(s);
        dropEntityRecord(a.ent);
      }
    } else if (m_model.IsAttributeMarked(a.att, kMark)) {
      setLatest(a.ent, s);
    } else {
      m_model.ClearDataUsageEntry(s);
      // Removing this record can leave the entity's other attributes without an entity record; a
      // later pass gives the role to the latest remaining slot.
      if (a.aflags & kAssocEntityRecord) dropEntityRecord(a.ent);
    }
  }
  // What remains sets each entity's latest slot.
  for (int s = 0; s < AssocSlots(m); ++s)
    if (m->assocs[s].icom == m_nArrow) setLatest(m->assocs[s].ent, s);
  // Newly marked attributes get a record each.
  int start = 0;
  for (int att = 0; att < AttributeSlots(m); ++att) {
    if (!m_model.IsAttributeMarked(att, kMark) || m_attributeRecords[att] != -1) continue;
    const int owner = m->atts[att].ent;
    const int slot = m_model.AddDataUsage(m_nArrow, owner, att, carry, start);
    // A negative slot means that no record was added; the attribute is passed over and the loop
    // goes on.
    if (slot < 0) continue;
    start = slot;
    m_attributeRecords[att] = slot;
    setLatest(owner, slot);
    if (InRange(owner, ents) && m_entityRecords[owner] == -1) {
      m_model.SetDataUsageMark(slot, 0);
      m_entityRecords[owner] = slot;
    }
  }
  // An entity without an entity record takes its latest slot.
  for (int e = 0; e < ents; ++e)
    if (m_entityRecords[e] == -1 && latest[e] != -1) {
      // For example, if the entity record in slot 4 was cleared and slot 9 still holds another
      // attribute of that entity, slot 9 takes over the role.
      m_model.SetDataUsageMark(latest[e], 0);
      m_entityRecords[e] = latest[e];
    }
  // A marked entity still without one gets a record of its own.
  for (int e = 0; e < ents; ++e) {
    // This must follow the passes above, or an entity with attribute records would get a needless
    // extra one with attribute -1.
    if (!m_model.IsEntityMarked(e, kMark) || m_entityRecords[e] != -1) continue;
    const int slot = m_model.AddDataUsage(m_nArrow, e, -1, carry, start);
    if (slot < 0) continue;
    start = slot;
    m_model.SetDataUsageMark(slot, 0);
    m_entityRecords[e] = slot;
  }
  // Packing moves records, so the record tables are read again after it;
  // a second StoreChecks without Load then adds nothing twice.
  m_model.PackCrudIrun();
  LoadRecordTables();
}

// The snapshot follows the store, so a later Cancel returns to this commit and not to the state at
// the fill.
void XVArrowAssocData::Commit() {
  StoreChecks();
  TakeSnapshot();
  pm::arrows::PromoteIcomMark(GetModel());
}

// A source outside the arrow table, such as the -1 of no choice, or the edited arrow itself leaves
// table and marks unchanged.
void XVArrowAssocData::CopyIn(int source) {
  const sModel* m = GetModel();
  if (!m || !m->icoms || !InRange(source, m->icomslots) || !InRange(m_nArrow, m->icomslots) ||
      source == m_nArrow)
    return;
  m_model.CopyArrowDataUsage(m_nArrow, source);
  Load();
}

void XVArrowAssocData::MarkArrowsWithData() { m_model.UpdateArrowDataFlags(); }

std::string XVArrowAssocData::GetArrowName() const {
  const sModel* m = GetModel();
  if (!m || !m->icoms || !InRange(m_nArrow, m->icomslots) || !m->icoms[m_nArrow].name) return {};
  return m->icoms[m_nArrow].name;
}

// The old snapshot may no longer fit the edited entities, so it is dropped and RevertData then
// only reloads the marks. In kToFill, check changes are ignored until FillTree has run again.
void XVArrowAssocData::ResetAfterEntityEdit() {
  FreeSnapshot();
  ComputeHasAttributes();
  m_nState = kToFill;
}
