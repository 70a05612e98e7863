/*
 * Lists imported and existing records that can be paired as a rename, and folds a chosen new
 * record into an existing one. Rows and folds rest on the same eflags tests. A fold marks the
 * target as renamed and clears the source, so neither is offered again. Row texts point into the
 * records, so rows must be built anew after a fold.
 */
#include "modelstudio/dictionaries/core/rename_resolution.h"

#include "procdata/core/heap.h"
#include "procdata/core/ucid.h"

namespace pm::dictionaries {
namespace {

bool Named(const char* text) { return text && *text; }

bool LiveEntity(const sModel* m, int ent) {
  return m && m->ents && ent >= 0 && ent < m->entslots && (m->ents[ent].eflags & kImportInUse);
}

bool Wanted(BYTE eflags, int mode) {
  return mode ? IsNewImportRecord(eflags) : IsExistingImportRecord(eflags);
}

const char* AttributeText(const sEA& a) {
  if (Named(a.name)) return a.name;
  return Named(a.parentname) ? a.parentname : nullptr;
}

}  // namespace

std::vector<RenameRow> RenameEntityRows(const sModel* m, int mode) {
  std::vector<RenameRow> rows;
  for (int i = 0; m && m->ents && i < m->entslots; ++i) {
    const sEnt& e = m->ents[i];
    if (Wanted(e.eflags, mode) && Named(e.name)) rows.push_back({i, e.name});
  }
  return rows;
}

std::vector<RenameRow> RenameAttributeRows(const sModel* m, int ent, int mode) {
  std::vector<RenameRow> rows;
  if (!LiveEntity(m, ent)) return rows;
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    if (a.ent != ent || !Wanted(a.eflags, mode)) continue;
    if (const char* text = AttributeText(a)) rows.push_back({i, text});
  }
  return rows;
}

std::vector<RenameRow> RenamedAttributeEntityRows(const sModel* m) {
  std::vector<RenameRow> rows;
  if (!m || !m->ents || m->entslots <= 0) return rows;
  // Per entity: 1 owns a new attribute, 2 an existing one; the order of
  // first new attributes.
  std::vector<BYTE> owns(static_cast<size_t>(m->entslots), 0);
  std::vector<int> order;
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    if (!LiveEntity(m, a.ent)) continue;
    BYTE& o = owns[static_cast<size_t>(a.ent)];
    if (IsNewImportRecord(a.eflags)) {
      // The bit is tested before it is set, so an entity enters the order only once however many
      // new attributes it has.
      if (!(o & 1)) order.push_back(a.ent);
      o |= 1;
    } else if (IsExistingImportRecord(a.eflags)) {
      o |= 2;
    }
  }
  // Decided after the whole pass, because an entity's existing attribute may come later in the
  // table than its new one.
  for (int ent : order) {
    const sEnt& e = m->ents[ent];
    if ((owns[static_cast<size_t>(ent)] & 2) && Named(e.name)) rows.push_back({ent, e.name});
  }
  return rows;
}

bool FoldRenamedEntity(sModel* m, int from, int to) {
  // All checks come before the first free, so a refused fold leaves both records intact.
  if (from == to || !LiveEntity(m, from) || !LiveEntity(m, to)) return false;
  sEnt& target = m->ents[to];
  sEnt& source = m->ents[from];
  if (!IsNewImportRecord(source.eflags) || !IsExistingImportRecord(target.eflags)) return false;
  // The struct copy below only overwrites pointers, so the target's own texts must be released
  // first.
  farzfree(target.name);
  farzfree(target.defn);
  // The copy below replaces the identity objects too.
  delete target.tvid;
  delete target.qnid;
  // Both records hold the same pointers from here until source is reset, which leaves the target
  // as their only owner.
  target = source;
  // Set after the copy, which would otherwise overwrite it with the source's flags.
  target.eflags |= kImportRenamed;
  target.tvsrc = -1;
  source = sEnt{};
  --m->nents;
  // The cleared slot is free for reuse: what it owned moves along.
  for (int i = 0; m->atts && i < m->attslots; ++i)
    if ((m->atts[i].eflags & kImportInUse) && m->atts[i].ent == from) m->atts[i].ent = to;
  return true;
}

bool FoldRenamedAttribute(sModel* m, int from, int to) {
  if (!m || !m->atts || from == to || from < 0 || to < 0 || from >= m->attslots ||
      to >= m->attslots)
    return false;
  sEA& target = m->atts[to];
  sEA& source = m->atts[from];
  // These tests include the in-use bit, so free slots are refused here as well.
  if (!IsNewImportRecord(source.eflags) || !IsExistingImportRecord(target.eflags)) return false;
  for (char* text : {target.parentname, target.name, target.defn, target.datatype}) farzfree(text);
  delete target.tvid;
  target = source;
  // att_ids runs parallel to atts. The object of from moves to the target's index, and the old
  // entry is nulled so that two slots never own it.
  if (m->att_ids) {
    delete m->att_ids[to];
    m->att_ids[to] = m->att_ids[from];
    m->att_ids[from] = nullptr;
  }
  target.eflags |= kImportRenamed;
  source = sEA{};
  --m->natts;
  return true;
}

}  // namespace pm::dictionaries
