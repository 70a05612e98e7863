/*
 * Turns usage rows into report results, either for a whole model or nested under one activity. The
 * whole-model builder takes columns and order from the ticked tree, sorts the rows, merges their
 * letter flags group by group and emits them in sequence. The nested builder walks rows that must
 * already be grouped and merged. Both pass each row to emit_usage_row along with the values of the
 * row before it, so a result row appears where a ticked key changes. Rows, marks, sort keys and
 * g_report_dups are global, so builds must not overlap.
 */
#include "modelstudio/reports/core/results/usage_results.h"

#include <memory>
#include <string>

#include "modelstudio/arrows/core/sort_keys.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/data_usage/usage_rows.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// Both builders set this on entry and leave it set, so a direct call of emit_usage_row uses what
// the last build left.
BYTE g_report_dups = 0;

namespace pm::reports {

namespace {

using Cell = std::unique_ptr<CReportResultCell>;

// Takes over text: the buffer is freed once the cell is built, so the caller must not use it
// again.
Cell Owned(char* text) {
  Cell c = CReportResultCell::OwnedText(text);
  farzfree(text);
  return c;
}
Cell OwnedString(const std::string& text) { return CReportResultCell::OwnedText(text.c_str()); }
Cell Empty() { return std::make_unique<CReportResultCell>(); }

std::string ReportText(int i) {
  return i >= 0 && i < kReportTextCount && g_report_texts[i] ? g_report_texts[i] : "";
}

UsageValues Read(LONG position) {
  UsageValues v;
  get_usage_row_detail(position, &v.activity, &v.arrow, &v.side, &v.entity, &v.attribute, &v.crud,
                       &v.irun);
  return v;
}

// A clear bit adds one space, so flags of 0 give four spaces, not empty text. With the CRUD texts
// {4, 5, 6, 7}, flags 5 (bits 0 and 2) give text 4, a space, text 6, a space.
std::string Letters(BYTE flags, const int texts[4]) {
  std::string out;
  for (int bit = 0; bit < 4; ++bit) out += (flags & (1 << bit)) ? ReportText(texts[bit]) : " ";
  return out;
}

// A negative arrow, entity or attribute reads as the unnamed message, while an index past its
// table gives empty text. m is read without a check, so it must not be null.
Cell KeyCell(sModel* m, int id, const UsageValues& v, CActidToDgridIdx* index,
             DiagramLookup* lookup) {
  switch (id) {
    case 1401: {
      const char* name =
          v.activity >= 0 && v.activity < m->actslots ? m->acts[v.activity].name : nullptr;
      if (name && *name) return Owned(CopyStringStripCRs(name));
      return OwnedString(MsgText(kStrNOACTIVITY));
    }
    case 1408: {
      if (v.activity < 0 || !index) return OwnedString("");
      // Finds the activity's parent page, then its box there; a negative answer from either gives
      // an empty cell. own serves callers without a lookup.
      const LONG dg = index->GetParentDgridFromActid(v.activity);
      DiagramLookup own;
      const int box = dg >= 0 ? (lookup ? lookup : &own)->FirstBox(&m->dgrs[dg], v.activity) : -1;
      return box >= 0 ? Owned(mk_box_no(m, dg, box)) : OwnedString("");
    }
    case 1402:
      if (v.arrow < 0) return OwnedString(MsgText(kStrUnnamed));
      return OwnedString(v.arrow < m->icomslots && m->icoms[v.arrow].name ? m->icoms[v.arrow].name
                                                                          : "");
    case 1403:
      switch (v.side) {
        case 'I':
          return OwnedString(ReportText(0));
        case 'C':
          return OwnedString(ReportText(1));
        case 'O':
          return OwnedString(ReportText(2));
        case 'M':
          return OwnedString(ReportText(3));
        default:
          return OwnedString("");
      }
    case 1404:
      if (v.entity < 0) return OwnedString(MsgText(kStrUnnamed));
      if (v.entity < m->entslots && m->ents[v.entity].name)
        return Owned(mk_FullEntityDisplayName(m, v.entity));
      return OwnedString("");
    case 1405: {
      if (v.attribute < 0) return OwnedString(MsgText(kStrUnnamed));
      const sEA* a = v.attribute < m->attslots ? &m->atts[v.attribute] : nullptr;
      const char* text = a ? (a->name ? a->name : a->parentname) : nullptr;
      return OwnedString(text ? text : "");
    }
    default:
      return Empty();
  }
}

}  // namespace

// The level is the smallest rank among the ticked keys that changed: arrow at rank 2 and entity at
// rank 4 give 2. *prev is updated even when no row is added, so pass rows in order with one prev
// for the run.
int emit_usage_row(CReportResultSet* r, const ColumnIds& ids, LONG position, UsageValues* prev,
                   const UsageKeys& k, bool first, CActidToDgridIdx* index, DiagramLookup* lookup) {
  sModel* m = gp_cm;
  const UsageValues cur = Read(position);
  int level = 999;
  auto check = [&](bool ticked, bool changed, int rank) {
    if (ticked && changed && rank < level) level = rank;
  };
  check(k.object, cur.activity != prev->activity, k.rankObject);
  check(k.arrow, cur.arrow != prev->arrow, k.rankArrow);
  check(k.entity, cur.entity != prev->entity, k.rankEntity);
  check(k.attribute, cur.attribute != prev->attribute, k.rankAttribute);
  check(k.arrowType, cur.side != prev->side, k.rankArrowType);
  // Level 0 is below each rank, so the first row shows all its keys, even values equal to the
  // defaults in prev.
  if (first) level = 0;
  if (level != 999 && m) {
    auto row = std::make_unique<CReportResultRow>(r);
    static const int crudTexts[4] = {4, 5, 6, 7};
    static const int irunTexts[4] = {8, 5, 6, 9};
    for (int id : ids) {
      bool changed = false;
      int rank = 0;
      switch (id) {
        case 1401:
        case 1408:
          changed = cur.activity != prev->activity;
          rank = k.rankObject;
          break;
        case 1402:
          changed = cur.arrow != prev->arrow;
          rank = k.rankArrow;
          break;
        case 1403:
          changed = cur.side != prev->side;
          rank = k.rankArrowType;
          break;
        case 1404:
          changed = cur.entity != prev->entity;
          rank = k.rankEntity;
          break;
        case 1405:
          changed = cur.attribute != prev->attribute;
          rank = k.rankAttribute;
          break;
        case 1406:
          row->AddCell(OwnedString(Letters(usage_row_mark_a(position), crudTexts)));
          continue;
        case 1407:
          row->AddCell(OwnedString(Letters(usage_row_mark_b(position), irunTexts)));
          continue;
        default:
          row->AddCell(Empty());
          continue;
      }
      // A key cell stays blank while its value repeats, unless a key of smaller rank changed. With
      // the default ranks and arrow ticked, a new arrow under the same activity (level 2) leaves
      // the activity blank but shows the entity (rank 4) again, even an unchanged one.
      const bool show = g_report_dups == 1 || changed || level < rank;
      row->AddCell(show ? KeyCell(m, id, cur, index, lookup) : Empty());
    }
    r->AddRow(std::move(row));
  }
  *prev = cur;
  return level;
}

// Compares each row with the one before, so equal keys must already be adjacent. With entity and
// attribute ticked, three rows of one entity with attributes 1, 1, 2, crud 1, 2, 4 and irun 1, 2,
// 8 get mark A 7 and mark B 3 on row 0, and mark B 8 on row 2.
void merge_usage_flags(LONG count, bool object, bool arrow, bool arrowType, bool entity,
                       bool attribute) {
  if (count <= 0) return;
  LONG crudFirst = 0, irunFirst = 0;
  UsageValues before = Read(0);
  BYTE crud = before.crud, irun = before.irun;
  for (LONG i = 0; i < count; ++i) {
    set_usage_row_mark_a(i, 0);
    set_usage_row_mark_b(i, 0);
  }
  for (LONG i = 1; i < count; ++i) {
    const UsageValues v = Read(i);
    const bool sameCrud =
        (!object || v.activity == before.activity) && (!arrow || v.arrow == before.arrow) &&
        (!arrowType || v.side == before.side) && (!entity || v.entity == before.entity);
    // Building on sameCrud makes a new CRUD group start a new IRUN sub-group too. Unticked keys
    // count as equal.
    const bool sameIrun = sameCrud && (!attribute || v.attribute == before.attribute);
    if (!sameIrun) {
      set_usage_row_mark_b(irunFirst, irun);
      irunFirst = i;
      irun = 0;
    }
    if (!sameCrud) {
      set_usage_row_mark_a(crudFirst, crud);
      crudFirst = i;
      crud = 0;
    }
    crud |= v.crud;
    irun |= v.irun;
    before = v;
  }
  // The loop writes a group only when the next one starts, so the last group is written here.
  set_usage_row_mark_a(crudFirst, crud);
  set_usage_row_mark_b(irunFirst, irun);
}

// The order of steps matters: the activity order is made before the sort, merging needs sorted
// rows, and emitting reads the merged marks. Rows and activity order are freed only after the last
// emit.
Results build_data_usage_results(const CArdelTreeNode* root) {
  g_report_dups = OutputIsText() && g_jxr_dups ? g_jxr_dups() : 0;
  Results r = MakeResults(root);
  int order = 10005, mode = 1;
  ColumnIds ids;
  bool name = false, number = false, arrow = false, arrowType = false, entity = false,
       attribute = false;
  for (std::size_t i = 0; root && i < root->GetChildCount(); ++i) {
    const CArdelTreeNode* child = root->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    // These two groups hold choices, not columns. The last ticked child wins, and mode is its id
    // less 10100, so 10102 gives 2. Without a tick the defaults stay.
    if (c.m_nId == 10001 || c.m_nId == 10100) {
      for (std::size_t j = 0; j < child->GetChildCount(); ++j)
        if (child->GetChild(j)->GetData().m_bSelected) {
          const int id = child->GetChild(j)->GetData().m_nId;
          if (c.m_nId == 10001)
            order = id;
          else
            mode = id - 10100;
        }
      continue;
    }
    if (!c.m_bSelected || child->GetChildCount() > 0) continue;
    AddResultColumn(r.get(), c.m_nId, CReportResultColumn::kOwnedText);
    ids.push_back(c.m_nId);
    switch (c.m_nId) {
      case 1401:
        name = true;
        break;
      case 1408:
        number = true;
        break;
      case 1402:
        arrow = true;
        break;
      case 1403:
        arrowType = true;
        break;
      case 1404:
        entity = true;
        break;
      case 1405:
        attribute = true;
        break;
      default:
        break;
    }
  }
  const LONG count = build_usage_rows();
  reset_sort_keys();
  const bool objectSorts = name || number;
  if (objectSorts) build_activity_order(gp_cm, mode);
  // Key letters: o object, a arrow, t arrow type, e entity, b attribute.
  const char* keys = "oateb";
  switch (order) {
    case 10006:
      keys = "otaeb";
      break;
    case 10007:
      keys = "atoeb";
      break;
    case 10008:
      keys = "taoeb";
      break;
    case 10009:
      keys = "eboat";
      break;
    case 10010:
      keys = "ebota";
      break;
    case 10011:
      keys = "ebato";
      break;
    case 10012:
      keys = "ebtao";
      break;
    default:
      break;
  }
  UsageKeys k;
  k.object = name, k.arrow = arrow, k.arrowType = arrowType, k.entity = entity,
  k.attribute = attribute;
  // A key's place in the string is its rank, set even for unticked keys, but only ticked ones push
  // a sort key. For order 10009, "eboat" gives entity 1, attribute 2, object 3, arrow 4 and arrow
  // type 5.
  for (int rank = 1; rank <= 5; ++rank) {
    switch (keys[rank - 1]) {
      case 'o':
        k.rankObject = rank;
        if (objectSorts) push_sort_key(cmp_usage_activity_order);
        break;
      case 'a':
        k.rankArrow = rank;
        if (arrow) push_sort_key(cmp_usage_arrow_name);
        break;
      case 't':
        k.rankArrowType = rank;
        if (arrowType) push_sort_key(cmp_usage_arrow_type);
        break;
      case 'e':
        k.rankEntity = rank;
        if (entity) push_sort_key(cmp_usage_entity_name);
        break;
      default:
        k.rankAttribute = rank;
        if (attribute) push_sort_key(cmp_usage_attribute_name);
        break;
    }
  }
  sort_usage_rows();
  {
    CActidToDgridIdx index(gp_cm);
    DiagramLookup lookup;
    if (count > 0) {
      merge_usage_flags(count, name, arrow, arrowType, entity, attribute);
      UsageValues prev;
      for (LONG i = 0; i < count; ++i)
        emit_usage_row(r.get(), ids, i, &prev, k, i == 0, &index, &lookup);
    }
  }
  if (objectSorts) free_activity_order();
  free_usage_rows();
  return r;
}

// firstRow must be a valid position, as it is read before the loop. rowCount is the end position
// of the whole list, not a count from firstRow.
Results build_activity_usage_results(const CArdelTreeNode* g, LONG firstRow, LONG rowCount,
                                     bool entitySwitch, bool attributeSwitch,
                                     CActidToDgridIdx* index, DiagramLookup* lookup) {
  g_report_dups = OutputIsText() && g_jxr_dups ? g_jxr_dups() : 0;
  Results r = MakeResults(g);
  ColumnIds ids;
  for (std::size_t i = 0; g && i < g->GetChildCount(); ++i) {
    const STreeNodeInfo& c = g->GetChild(i)->GetData();
    if (!c.m_bSelected || g->GetChild(i)->GetChildCount() > 0) continue;
    if (c.m_nId < 1404 || c.m_nId > 1407) continue;
    AddResultColumn(
        r.get(), c.m_nId,
        c.m_nId >= 1406 ? CReportResultColumn::kOwnedText : CReportResultColumn::kModelText);
    ids.push_back(c.m_nId);
  }
  const UsageValues first = Read(firstRow);
  std::unique_ptr<CActidToDgridIdx> own;
  if (!index) {
    own = std::make_unique<CActidToDgridIdx>(gp_cm);
    index = own.get();
  }
  UsageKeys k;
  // The activity cannot change within the loop, so after the first row only a new entity (rank 4)
  // or attribute (rank 5) adds a row.
  k.object = true, k.entity = entitySwitch, k.attribute = attributeSwitch;
  UsageValues prev;
  bool added = false;
  for (LONG i = firstRow; i < rowCount; ++i) {
    if (Read(i).activity != first.activity) break;
    if (emit_usage_row(r.get(), ids, i, &prev, k, i == firstRow, index, lookup) != 999)
      added = true;
  }
  add_blank_row_for_text(added, r.get(), ids);
  return r;
}

}  // namespace pm::reports
