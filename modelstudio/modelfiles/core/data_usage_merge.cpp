// The data-usage stage of the merge and the Data Association Change Report.
#include "modelstudio/modelfiles/core/data_usage_merge.h"

#include <cstring>
#include <set>
#include <tuple>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "procdata/core/data_usage_index.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"

namespace pm::modelfiles {
namespace {

// Lives in aflags and serves one merge: rows without it at the end count as dropped by the sub
// model. kRowMerge has the same value but belongs to arrtype.
constexpr BYTE kConfirmed = 0x80;      // association confirmed by this merge
constexpr BYTE kAssocMerge = 0x02;     // association merge mark
constexpr BYTE kArrowWithData = 0x20;  // arrow merge mark
constexpr BYTE kRowMerge = 0x80;       // CRUD / IRUN merge mark
// Strips kRowMerge from arrtype, so 0x81 and 0x01 compare as the same roles.
constexpr int kRolesMask = 0x7F;
constexpr int kUseMask = 0x0F;

DataUsageReportDefaults g_defaults;
DataUsageReportHost* g_reportHost = &g_defaults;

// The report's state between merges.
struct ReportState {
  // Not owned; the model must live until the report's header has been written, which reads its
  // name.
  sModel* subModel = nullptr;
  int arrow = -1;
  int entity = -1;
  int section = -1;
} g_report;

long At(const IndexMap& map, long i) {
  return i >= 0 && i < static_cast<long>(map.size()) ? map[static_cast<std::size_t>(i)] : -1;
}
// A value through a map: -1 stays -1; without a map (the entity stage kept
// the source's slots) the value stands.
int Tr(const IndexMap& map, int i) {
  // With the map {3, -1}, 0 becomes 3, 1 becomes -1 and 5, beyond the end, becomes -1 too. With an
  // empty map 5 stays 5.
  if (i == -1 || map.empty()) return i;
  return static_cast<int>(At(map, i));
}

const char* Text(const char* s) { return s ? s : ""; }

const PtUCObjectId* IdAt(PtUCObjectId** ids, int slots, int i) {
  return ids && i >= 0 && i < slots ? ids[i] : nullptr;
}

// A table of rows and its id table grown at once to hold `more` rows, the
// new room marked free.
template <typename Row>
void Reserve(Row*& rows, PtUCObjectId**& ids, int n, int& slots, int more) {
  // Room is reckoned from the rows in use, not from the slots: n = 10, more = 5 and 12 slots grow
  // the table to 15.
  const int want = n + more;
  if (want <= slots) return;
  auto* grown = static_cast<Row*>(
      farzrecalloc(rows, static_cast<DWORD>(slots), static_cast<DWORD>(want), sizeof(Row)));
  if (!grown) return;
  // The grown block is stored at once, since the old pointer may no longer be valid even if
  // growing the ids fails below.
  rows = grown;
  for (int i = slots; i < want; ++i) rows[i].icom = kFreeDataUsageSlot;
  auto* grownIds = static_cast<PtUCObjectId**>(farzrecalloc(
      ids, static_cast<DWORD>(slots), static_cast<DWORD>(want), sizeof(PtUCObjectId*)));
  if (!grownIds) return;
  ids = grownIds;
  // Raised last, when both tables have the room, so slots never promises an entry that one of them
  // lacks.
  slots = want;
}

template <typename Row>
int InUse(const Row* rows, int slots) {
  int n = 0;
  for (int i = 0; rows && i < slots; ++i) n += rows[i].icom != kFreeDataUsageSlot ? 1 : 0;
  return n;
}

// The copy: the target's table replaced by the source's in the target's
// numbering, each row in use with a new id by the rule.
template <typename Row, typename Fix>
void Replace(Row*& tRows, PtUCObjectId**& tIds, int& tn, int& tSlots, const Row* sRows,
             PtUCObjectId** sIds, int sSlots, const ZQIDHashMap& ids, Fix fix) {
  // The ids are released one by one before the array that holds their pointers goes.
  for (int i = 0; tIds && i < tSlots; ++i) release_qnid(&tIds[i]);
  farzfree(tRows);
  farzfree(tIds);
  tRows = nullptr;
  tIds = nullptr;
  tn = tSlots = 0;
  // A source without rows leaves the target's table empty, with null pointers and zero counts.
  if (!sRows || sSlots <= 0) return;
  tRows = static_cast<Row*>(farzcalloc(static_cast<DWORD>(sSlots), sizeof(Row)));
  tIds = static_cast<PtUCObjectId**>(farzcalloc(static_cast<DWORD>(sSlots), sizeof(PtUCObjectId*)));
  // If either allocation fails, both are given up, so rows never stand without their id table.
  if (!tRows || !tIds) {
    tRows = static_cast<Row*>(farzfree(tRows));
    tIds = static_cast<PtUCObjectId**>(farzfree(tIds));
    return;
  }
  // Rows keep their slot numbers, so index i also finds the matching source id below.
  std::memcpy(static_cast<void*>(tRows), sRows, sizeof(Row) * static_cast<std::size_t>(sSlots));
  tSlots = sSlots;
  for (int i = 0; i < sSlots; ++i) {
    Row& r = tRows[i];
    if (r.icom == kFreeDataUsageSlot) continue;
    fix(r);
    // Without an arrow in the target the row is freed in place; it gets no id and is not counted.
    if (r.icom < 0) {
      r.icom = kFreeDataUsageSlot;
      continue;
    }
    tIds[i] = new_repository_id(ids, IdAt(sIds, sSlots, i));
    ++tn;
  }
}

void CopyPath(sModel* T, sModel* S, const MergeMaps& m, const ZQIDHashMap& ids) {
  // An association is lost only with its arrow. An entity or attribute that has no counterpart
  // becomes -1 and the row stays.
  Replace(T->assocs, T->assoc_ids, T->nassocs, T->assocslots, S->assocs, S->assoc_ids,
          S->assocslots, ids, [&](sAssoc& r) {
            r.icom = Tr(m.arrows, r.icom);
            r.ent = Tr(m.entities, r.ent);
            r.att = Tr(m.attributes, r.att);
          });
  Replace(T->cruds, T->crud_ids, T->ncruds, T->crudslots, S->cruds, S->crud_ids, S->crudslots, ids,
          [&](sCrud& r) {
            r.icom = Tr(m.arrows, r.icom);
            r.act = Tr(m.activities, r.act);
            r.key3 = Tr(m.entities, r.key3);
            // A negative arrow is the sign by which Replace frees a row, so a row whose activity
            // has no counterpart goes the same way.
            if (r.act < 0) r.icom = -1;
          });
  Replace(T->iruns, T->irun_ids, T->nirun, T->irunslots, S->iruns, S->irun_ids, S->irunslots, ids,
          [&](sIrun& r) {
            r.icom = Tr(m.arrows, r.icom);
            r.act = Tr(m.activities, r.act);
            r.key3 = Tr(m.attributes, r.key3);
            if (r.act < 0) r.icom = -1;
          });
}

// CRUD and IRUN rows of the target by everything ck_crud / ck_irun compare:
// one ordered set answers whether a row is held and takes the rows added,
// where the usage index's insertion would move its whole order each time.
using UseKey = std::tuple<int, int, int, int, int>;
template <typename Row>
UseKey KeyOf(const Row& r) {
  return {r.act, r.icom, r.arrtype & kRolesMask, r.key3, r.cflags & kUseMask};
}
template <typename Row>
std::set<UseKey> KeysOf(const Row* rows, int slots) {
  std::set<UseKey> keys;
  for (int i = 0; rows && i < slots; ++i)
    if (rows[i].icom != kFreeDataUsageSlot) keys.insert(KeyOf(rows[i]));
  return keys;
}

// Merges row by row into a target that keeps its own rows. The models, maps and id map are held by
// pointer or reference and must outlive the object. Run sets the order: marks, associations, uses,
// deletions.
class MergePath {
 public:
  MergePath(sModel* t, sModel* s, const MergeMaps& m, const ZQIDHashMap& ids, bool report)
      : T(t), S(s), m_(m), ids_(ids), report_(report), target_(t, 1, 0, 0), source_(s, 2, 0, 0) {}
  void Run();

 private:
  int Add(int icom, int ent, int att, const PtUCObjectId* id);
  void Associations();
  void Uses();
  void Deletions();

  sModel* T;
  sModel* S;
  const MergeMaps& m_;
  const ZQIDHashMap& ids_;
  bool report_;
  // Answers which associations the target holds, so each row added must be entered here as well.
  CDataUsageIndex target_;
  CDataUsageIndex source_;
};

int MergePath::Add(int icom, int ent, int att, const PtUCObjectId* id) {
  // An id that the map already holds is not handed to add_arrow_assoc; copy_repository_id below
  // receives it in either case.
  const PtUCObjectId* given = ids_.CheckMapForID(id) ? nullptr : id;
  const int row =
      add_arrow_assoc(T, 0, icom, ent, att, given, kAssocAutomaticFlags, report_ ? 1 : 0, 0);
  if (row < 0) return row;
  T->assocs[row].aflags |= kConfirmed | kAssocMerge;
  copy_repository_id(ids_, id, &T->assoc_ids[row], g_ovwflg);
  // Without this entry a later source row that maps to the same arrow, entity and attribute would
  // be taken for missing and added twice.
  target_.AddAssocAccIdx(icom, row);
  return row;
}

// Without a report it adds the rows the target lacks and leaves the others alone. With one, each
// source row considered ends as added, restored or confirmed, and what stays unconfirmed is left
// for Deletions.
void MergePath::Associations() {
  int cursor = 1, rows = 0;
  // The walk's order shapes the report: report_assoc_change writes a new arrow heading whenever
  // the arrow differs from the row before.
  source_.CreateArrowNameIndexVectors();
  for (int r = source_.GetFirstAssoc(); r != -1; r = source_.GetNextAssoc()) {
    if (++rows % 100 == 0) cursor = toggle_cursor(cursor);
    if (r < 0 || r >= S->assocslots) continue;
    const sAssoc& row = S->assocs[r];
    if (row.icom == kFreeDataUsageSlot) continue;
    const int icom = Tr(m_.arrows, row.icom);
    if (icom < 0) continue;
    // Under merge control only arrows that carry the mark in the sub model take part; Run clears
    // these marks after this stage, not before.
    if (report_ && !(row.icom < S->icomslots && (S->icoms[row.icom].inuse & kArrowWithData)))
      continue;
    const int ent = Tr(m_.entities, row.ent);
    const int att = Tr(m_.attributes, row.att);
    const PtUCObjectId* id = IdAt(S->assoc_ids, S->assocslots, r);
    const bool held = target_.ck_assoc(icom, ent, att) != 0;
    // The merge mark on a source row tells an association changed in the sub model, listed as
    // added (0), from an unchanged one, listed as restored (2) when the target lacks it.
    if (!report_ || (row.aflags & kAssocMerge)) {
      if (!held) {
        const int added = Add(icom, ent, att, id);
        if (added >= 0 && report_) report_assoc_change(T, added, 0);
      } else if (report_) {
        const int found = target_.FindAssoc(icom, ent, att);
        if (found >= 0) {
          T->assocs[found].aflags |= kConfirmed | kAssocMerge;
          copy_repository_id(ids_, id, &T->assoc_ids[found], g_ovwflg);
        }
      }
      continue;
    }
    // A row the sub model kept without change: restored when the master
    // lost it, confirmed when it has it.
    if (!held) {
      const int added = Add(icom, ent, att, id);
      if (added >= 0) report_assoc_change(T, added, 2);
    } else {
      const int found = target_.FindAssoc(icom, ent, att);
      if (found >= 0) {
        // Only confirmed, without the merge mark, because the sub model did not change this row.
        T->assocs[found].aflags |= kConfirmed;
        copy_repository_id(ids_, id, &T->assoc_ids[found], g_ovwflg);
      }
    }
  }
}

template <typename Row, typename AddRow>
void MergeUses(const Row* sRows, PtUCObjectId** sIds, int sSlots, Row* const& tRows, int tSlots,
               const IndexMap& keys, bool attributes, const MergeMaps& m, const ZQIDHashMap& ids,
               AddRow add) {
  // The keys are collected once, before any row is added, and kept current by the insert below.
  std::set<UseKey> held = KeysOf(tRows, tSlots);
  for (int i = 0; sRows && i < sSlots; ++i) {
    const Row& r = sRows[i];
    if (r.icom == kFreeDataUsageSlot) continue;
    const int icom = Tr(m.arrows, r.icom);
    const int act = Tr(m.activities, r.act);
    if (icom < 0 || act < 0) continue;
    const int key = Tr(keys, r.key3);
    // An IRUN row needs its attribute in the target, whereas a CRUD row is kept with entity -1.
    if (attributes && key < 0) continue;
    Row t = r;
    t.icom = icom;
    t.act = act;
    t.key3 = key;
    // The insert tests and records in one step. If source arrows 4 and 9 both map to 2, two
    // otherwise equal rows get the same key and only the first is added.
    if (!held.insert(KeyOf(t)).second) continue;
    const PtUCObjectId* id = IdAt(sIds, sSlots, i);
    add(t, ids.CheckMapForID(id) ? nullptr : id);
  }
}

void MergePath::Uses() {
  int more = InUse(S->cruds, S->crudslots);
  // Every source row in use is counted, an upper bound that spares growing the table for single
  // rows.
  Reserve(T->cruds, T->crud_ids, T->ncruds, T->crudslots, more);
  MergeUses(S->cruds, S->crud_ids, S->crudslots, T->cruds, T->crudslots, m_.entities, false, m_,
            ids_, [&](const sCrud& r, const PtUCObjectId* id) {
              add_crud(T, r.act, r.icom, r.arrtype, r.key3, r.cflags, id,
                       (r.arrtype & kRowMerge) ? 1 : 0);
            });
  more = InUse(S->iruns, S->irunslots);
  Reserve(T->iruns, T->irun_ids, T->nirun, T->irunslots, more);
  MergeUses(S->iruns, S->irun_ids, S->irunslots, T->iruns, T->irunslots, m_.attributes, true, m_,
            ids_, [&](const sIrun& r, const PtUCObjectId* id) {
              add_irun(T, r.act, r.icom, r.arrtype, r.key3, r.cflags, id,
                       (r.arrtype & kRowMerge) ? 1 : 0);
            });
}

// Must follow Associations, which confirms the rows to keep; run earlier, it would delete every
// association of the marked arrows.
void MergePath::Deletions() {
  target_.SortAssocTTab();
  target_.CreateArrowNameIndexVectors();
  for (int r = target_.GetFirstAssoc(); r != -1; r = target_.GetNextAssoc()) {
    if (r < 0 || r >= T->assocslots) continue;
    sAssoc& row = T->assocs[r];
    // Rows of arrows that the sub model did not mark are never dropped, confirmed or not.
    if (row.icom >= 0 && row.icom < T->icomslots && (T->icoms[row.icom].inuse & kArrowWithData) &&
        !(row.aflags & kConfirmed)) {
      // Reported before the deletion, because report_assoc_change ignores a row that is already
      // freed.
      report_assoc_change(T, r, 1);
      g_reportHost->delArrowAssoc(T, r);
    }
    T->assocs[r].aflags &= static_cast<BYTE>(~kConfirmed);
  }
  show_assoc_change_report();
}

void MergePath::Run() {
  if (report_) {
    // Add sets the confirmed bit in merges without a report too, where Deletions does not run to
    // clear it, so old bits are removed before they could save a dropped row.
    for (int i = 0; T->assocs && i < T->assocslots; ++i)
      T->assocs[i].aflags &= static_cast<BYTE>(~kConfirmed);
    // Cleared first, so that afterwards only arrows marked in the sub model carry the mark here.
    for (int i = 0; T->icoms && i < T->icomslots; ++i)
      T->icoms[i].inuse &= static_cast<BYTE>(~kArrowWithData);
    for (int i = 0; S->icoms && i < S->icomslots; ++i) {
      const int t = Tr(m_.arrows, i);
      // The mark crosses over in the target's numbering: if source arrow 3 is marked and maps to
      // 8, target arrow 8 gets it for Deletions to test.
      if (S->icoms[i].inuse && (S->icoms[i].inuse & kArrowWithData) && t >= 0 && t < T->icomslots)
        T->icoms[t].inuse |= kArrowWithData;
    }
    // Names the sub model before the first row is reported, since that row writes the header.
    report_assoc_change(S, -3, 4);
  }
  Associations();
  Uses();
  if (report_) Deletions();
  // The mark is one bit of inuse, so it is masked out of both models and the remaining bits stay.
  for (sModel* model : {T, S})
    for (int i = 0; model->icoms && i < model->icomslots; ++i)
      model->icoms[i].inuse &= static_cast<BYTE>(~kArrowWithData);
}

}  // namespace

void DataUsageReportDefaults::delArrowAssoc(sModel* model, int row) {
  delete_association_row(model, row);
}
void DataUsageReportDefaults::showReportPreview(const char* text, const char* title,
                                                const char* extra, const char* extension,
                                                const char* filter, const char* prompt) {
  // ShowErrorReport takes the extra text ahead of the title, the reverse of this method's order.
  pm::procdata::ShowErrorReport(text, extra, title, extension, filter, prompt);
}
void DataUsageReportDefaults::appendAttributeDisplayName(sModel* model, int attribute) {
  // The attribute must not be negative; report_assoc_change tests that before it calls.
  if (model->atts && attribute < model->attslots && model->atts[attribute].name)
    pr_append(model->atts[attribute].name);
}
void SetDataUsageReportHost(DataUsageReportHost* host) { g_reportHost = host ? host : &g_defaults; }
DataUsageReportHost& CurrentDataUsageReportHost() { return *g_reportHost; }

void ResetAssocChangeReport() {
  g_report = {};
  pr_free();
}

void merge_data_usage(sModel* T, sModel* S, MergeMaps& maps, ZQIDHashMap& ids) {
  if (!T || !S) return;
  // Both bits are required on each side, hence the comparison with the full mask: merge control
  // alone, or a sub model merged into something other than a master, gives no report.
  const bool report = (S->mflags & (kModelMergeControl | kModelMergeSub)) ==
                          (kModelMergeControl | kModelMergeSub) &&
                      (T->mflags & (kModelMergeControl | kModelMergeMaster)) ==
                          (kModelMergeControl | kModelMergeMaster);
  // With no association in use in the target and no report to write, all three tables are replaced
  // slot by slot; otherwise rows are merged singly.
  if (!report && InUse(T->assocs, T->assocslots) == 0) {
    CopyPath(T, S, maps, ids);
    return;
  }
  MergePath(T, S, maps, ids, report).Run();
}

void report_assoc_change(sModel* model, int row, int section) {
  if (row == -3 && section == 4) {
    g_report.subModel = model;
    return;
  }
  if (!model || !model->assocs || row < 0 || row >= model->assocslots) return;
  const sAssoc& a = model->assocs[row];
  if (a.icom == kFreeDataUsageSlot) return;
  // No print text yet means this is the report's first row, so a merge without changes produces no
  // header. Setting the arrow to -1 then forces the part heading and the arrow line below.
  if (!gfp_printbase) {
    pr_init();
    pr_append("\r\nData Association Change Report for Model:\r\n  ");
    pr_append(Text(model->name));
    pr_appendCR();
    pr_append("after the merge of sub-model:\r\n  ");
    pr_append(g_report.subModel ? Text(g_report.subModel->name) : "");
    pr_appendCR();
    g_report.arrow = -1;
    g_report.entity = -1;
  }
  // Headings appear only on a change. After arrow 4 with entity 2, a row of arrow 4 with entity 3
  // in the same part writes just the entity and its attribute.
  if (a.icom != g_report.arrow || section != g_report.section || g_report.arrow == -1) {
    if (section != g_report.section || g_report.arrow == -1) {
      static const char* const kHeadings[] = {
          "\r\nAdded Associations:", "\r\nDeleted Associations:", "\r\nRestored Associations:"};
      if (section >= 0 && section <= 2) pr_append(kHeadings[section]);
      g_report.section = section;
    }
    // Forgotten with each new arrow or part, so the entity line is written again even if the
    // entity is the same.
    g_report.entity = -1;
    g_report.arrow = a.icom;
    pr_append("\r\n  Arrow: ");
    const char* name =
        a.icom >= 0 && a.icom < model->icomslots ? model->icoms[a.icom].name : nullptr;
    pr_append(name && *name ? name : "Unnamed");
  }
  if (a.ent >= 0) {
    if (a.ent != g_report.entity) {
      g_report.entity = a.ent;
      pr_append("\r\n    Entity: ");
      if (a.ent < model->entslots && model->ents[a.ent].name) pr_append(model->ents[a.ent].name);
    }
    if (a.att >= 0) {
      pr_append("\r\n      Attribute: ");
      g_reportHost->appendAttributeDisplayName(model, a.att);
    }
  }
}

void show_assoc_change_report() {
  // Nothing was reported, so no preview opens.
  if (!ghp_printbase || !gfp_printbase) return;
  const char* title = "Data Association Change Report";
  const char* filter = "Data Association Change Report (*.TXT)|*.TXT|";
  const char* prompt = "Generate Data Association Change Report";
  g_reportHost->showReportPreview(ghp_printbase, title, "", "TXT", filter, prompt);
  // Released after the host has shown it, as the host was given the buffer itself and not a copy.
  pr_free();
}

void delete_association_row(sModel* m, int row) {
  if (!m || !m->assocs || row < 0 || row >= m->assocslots) return;
  sAssoc& a = m->assocs[row];
  // Returning here keeps a second deletion of the same row from lowering the count again.
  if (a.icom == kFreeDataUsageSlot) return;
  if (a.aflags & kAssocPrimary) {
    int heir = -1;
    for (int i = 0; i < m->assocslots; ++i) {
      const sAssoc& o = m->assocs[i];
      if (i == row || o.icom != a.icom || o.ent != a.ent) continue;
      // The first match is taken, and a row without attribute replaces an heir that has one: with
      // attributes 5, -1 and 7 in slot order, the second row inherits.
      if (heir < 0 || (o.att == -1 && m->assocs[heir].att != -1)) heir = i;
    }
    if (heir >= 0) m->assocs[heir].aflags |= kAssocPrimary;
  }
  // Freed only after the search, which compares the other rows with this arrow and entity.
  a.icom = kFreeDataUsageSlot;
  a.ent = a.att = -1;
  a.aflags = 0;
  if (m->assoc_ids) release_qnid(&m->assoc_ids[row]);
  if (m->nassocs > 0) --m->nassocs;
}

}  // namespace pm::modelfiles
