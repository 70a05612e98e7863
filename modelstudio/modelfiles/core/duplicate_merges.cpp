/*
 * Joins repeated arrows and repeated CRUD and IRUN rows of a model in place. Arrows are walked in
 * name order, each folded into its equal neighbour: missing properties move across, references are
 * redirected, and the emptied slot is freed. The names go into the shared print text, whose
 * presence decides at the end whether a report appears. Usage rows are instead sorted by their
 * keys, and each run collapses into its lowest slot, followed by one message per table.
 */
#include "modelstudio/modelfiles/core/duplicate_merges.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/modelfiles/core/load_reports.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

namespace {

template <typename Row>
void MoveIcom(Row* rows, int slots, int from, int to) {
  for (int i = 0; rows && i < slots; ++i)
    if (rows[i].icom == from) rows[i].icom = to;
}

// Every reference to arrow `from` goes to arrow `to`.
void MoveArrowReferences(sModel* m, int from, int to) {
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.kind == kDiagNodeTree || !dg.page) continue;
    sPage* p = dg.page;
    for (int n = 0; p->nets && n < p->netslots; ++n)
      if (p->nets[n].inuse && p->nets[n].icom == from) p->nets[n].icom = to;
  }
  for (int a = 0; m->acts && a < m->actslots; ++a) {
    sActiv& act = m->acts[a];
    // A referent borrows its arrow's name: it borrows the survivor's now.
    if (act.inuse && act.kind == 2 && act.xref == from) {
      act.xref = to;
      act.name = m->icoms[to].name;
    }
  }
  MoveIcom(m->assocs, m->assocslots, from, to);
  MoveIcom(m->cruds, m->crudslots, from, to);
  MoveIcom(m->iruns, m->irunslots, from, to);
}

// `prev` joins `cur`: what only prev has moves over, the rest goes with
// prev's slot.
void MergeArrowInto(sModel* m, int prev, int cur) {
  sIcom& p = m->icoms[prev];
  sIcom& c = m->icoms[cur];
  // The heading is written at the first merge only, so a model without duplicates leaves no print
  // text and shows no report.
  if (!pm::modelfiles::ReportStarted()) {
    pm::modelfiles::StartReport(LoadMsgStr(pm::uiresources::kStrArdelEliminatedFollowingDuplicate));
  }
  pr_append(p.name);
  pr_appendCR();
  // The id moves only if the survivor has none. Clearing the old place keeps it from being
  // released with the freed slot.
  if (m->icom_ids && m->icom_ids[prev] && !m->icom_ids[cur]) {
    m->icom_ids[cur] = m->icom_ids[prev];
    m->icom_ids[prev] = nullptr;
  }
  // The arrow with more values keeps them; the other list goes with prev.
  if (c.nudis < p.nudis) {
    std::swap(c.udis, p.udis);
    std::swap(c.nudis, p.nudis);
  }
  // Hands over a pointer only where the survivor has null, and clears the other side so that one
  // arrow owns it.
  auto take = [](auto& to, auto& from) {
    if (!to) {
      to = from;
      from = nullptr;
    }
  };
  take(c.defn, p.defn);
  take(c.author, p.author);
  take(c.notes, p.notes);
  take(c.status, p.status);
  // References must move before the slot is freed, or they would point to an arrow that no longer
  // exists.
  MoveArrowReferences(m, prev, cur);
  app_free_icom(m, prev);
}

// The rows of the table equal in activity, arrow, arrow role and entity
// become the first of them with the usage bits of all. Sorting the rows in
// use by those keys (ties by position) finds each run at once.
template <typename Row>
int JoinEqualRows(Row* rows, int slots, int& count, PtUCObjectId** ids) {
  std::vector<int> order;
  for (int i = 0; rows && i < slots; ++i)
    if (SlotInUse(rows[i])) order.push_back(i);
  // The position comes last in the key, so the lowest slot leads each run: of equal rows in slots
  // 2, 5 and 9, slot 2 stays, the others are freed and the count drops by two.
  auto key = [rows](int i) {
    const Row& r = rows[i];
    return std::make_tuple(r.act, r.icom, r.arrtype, r.key3, i);
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  int joined = 0;
  for (std::size_t at = 0; at < order.size();) {
    Row& first = rows[order[at]];
    std::size_t next = at + 1;
    for (; next < order.size(); ++next) {
      Row& r = rows[order[next]];
      if (r.act != first.act || r.icom != first.icom || r.arrtype != first.arrtype ||
          r.key3 != first.key3)
        break;
      first.cflags = static_cast<BYTE>(first.cflags | r.cflags);
      // Freeing a row overwrites one of its keys. The sort is already finished and later rows are
      // compared with `first`, so the run is still found whole.
      r.icom = kFreeDataUsageSlot;
      if (ids) release_qnid(&ids[order[next]]);
      --count;
      ++joined;
    }
    at = next;
  }
  return joined;
}

}  // namespace

void merge_duplicate_arrows(sModel* m) {
  // Print text left from earlier would pass for a started report, so it is dropped first.
  pr_free();
  if (!m || !m->icoms) return;
  CsIcomIndex index(m);
  LONG prev = -1;
  for (LONG at = 0; at < index.GetCount(); ++at) {
    const LONG cur = index.GetIdFromLoc(at);
    if (cur < 0 || cur >= m->icomslots || !m->icoms[cur].inuse) continue;
    // Comparing neighbours is enough in name order. For equal names at 4, 9 and 2, arrow 4 goes
    // into 9 and then 9 into 2, which ends with everything. Empty names never match.
    if (prev >= 0 && m->icoms[prev].inuse && m->icoms[prev].name && m->icoms[prev].name[0] &&
        m->icoms[cur].name && bstrcmpi(m->icoms[prev].name, m->icoms[cur].name) == 0)
      MergeArrowInto(m, static_cast<int>(prev), static_cast<int>(cur));
    prev = cur;
  }
  pm::modelfiles::ShowLoadReport({pm::uiresources::kStrDuplicateArrowReport,
                                  pm::uiresources::kStrDuplicateArrowReportPreview,
                                  pm::uiresources::kStrDuplicateArrowReportTXT,
                                  pm::uiresources::kStrGenerateDuplicateArrowReport});
}

void remove_duplicate_cruds(sModel* m) {
  // The count of joined rows decides on the message, so it appears once however many rows went.
  if (m && JoinEqualRows(m->cruds, m->crudslots, m->ncruds, m->crud_ids) > 0)
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrDuplicateCRUDValuesDetected),
                  MB_OK | MB_ICONEXCLAMATION);
}

void remove_duplicate_iruns(sModel* m) {
  if (m && JoinEqualRows(m->iruns, m->irunslots, m->nirun, m->irun_ids) > 0)
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrDuplicateIRUNValuesDetected),
                  MB_OK | MB_ICONEXCLAMATION);
}
