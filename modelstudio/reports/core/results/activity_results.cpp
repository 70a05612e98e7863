/*
 * Fills the activity table of a report: one row per activity in the chosen order, with plain cells
 * and nested tables. The tree is read once to make the columns and a parallel list of ids in which
 * groups are stored negated; the walk over the activities then makes its cells by following that
 * list. Plain ids go first to activity_text_property and then to a switch here, while groups go to
 * the nested builders, which share one diagram lookup and one activity-to-diagram index. Usage
 * rows are shared state outside this code: they are built, sorted, merged and mapped before the
 * walk, and freed after it.
 */
#include <string>

#include "modelstudio/arrows/core/sort_keys.h"
#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/data_usage/usage_rows.h"
#include "modelstudio/reports/core/results/activity_results.h"
#include "modelstudio/reports/core/results/usage_results.h"
#include "modelstudio/shell/core/choice_labels.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::reports {

namespace {

using Cell = std::unique_ptr<CReportResultCell>;

// Meant for text handed over by helpers such as get_act_display_name, mk_box_no and double_to_str;
// the string is gone once the cell is made.
Cell Owned(char* text) {
  Cell c = CReportResultCell::OwnedText(text);
  farzfree(text);
  return c;
}
Cell OwnedString(const std::string& text) { return CReportResultCell::OwnedText(text.c_str()); }
Cell Empty() { return std::make_unique<CReportResultCell>(); }

}  // namespace

std::string ImportanceText(long code) {
  std::string text;
  ImportanceToString(code, text);
  return text;
}

// Ids 1701 to 1703 describe the role and 1704 to 1706 its group, with the owner's band already
// taken off. False means an empty cell, so an association with a role but no valid group still
// gives a row with its role cells filled.
bool role_group_cell_text(int id, CRDRoleList* roles, long role, CRDRoleTypeList* groups,
                          long group, std::string& text) {
  // The index is checked before the lists are asked for anything; a negative id counts as "none".
  const bool hasRole = role >= 0 && roles->IsValidIndex(role);
  const bool hasGroup = group >= 0 && groups->IsValidIndex(group);
  switch (id) {
    case 1701:
      return hasRole && roles->GetNameFromId(role, text);
    case 1702:
      return hasRole && roles->GetDescriptionFromId(role, text);
    case 1703:
      if (hasRole) text = ImportanceText(roles->GetImportanceFromId(role));
      return hasRole;
    case 1704:
      return hasGroup && groups->GetNameFromId(group, text);
    case 1705:
      return hasGroup && groups->GetDescriptionFromId(group, text);
    case 1706:
      if (hasGroup) text = ImportanceText(groups->GetImportanceFromId(group));
      return hasGroup;
    default:
      return false;
  }
}

// The activity's extra array holds association ids, and each valid one gives a row that joins a
// role with a role group.
Results build_activity_role_results(const CArdelTreeNode* g, int activity, int band) {
  sModel* m = gp_cm;
  const sActiv* a =
      m && m->acts && activity >= 0 && activity < m->actslots ? &m->acts[activity] : nullptr;
  // Also protects the row loop below: when a is null this is true, and the function returns before
  // a is read again.
  const bool none = !a || a->nextra <= 0 || !a->extra;
  if (!OutputIsText() && none) return nullptr;
  Results r = MakeResults(g);
  ColumnIds ids;
  for (std::size_t i = 0; g && i < g->GetChildCount(); ++i) {
    const STreeNodeInfo& c = g->GetChild(i)->GetData();
    if (!c.m_bSelected || g->GetChild(i)->GetChildCount() > 0) continue;
    // The column keeps the full id while the list keeps it without the band: with band 5000, node
    // 6701 makes column "6701" and list entry 1701.
    const int id = c.m_nId - band;
    AddResultColumn(r.get(), c.m_nId,
                    id == 1703 || id == 1706 ? CReportResultColumn::kOwnedText
                                             : CReportResultColumn::kModelText);
    ids.push_back(id);
  }
  CRDRoleDictionary* dict = m ? m->role_dict : nullptr;
  // Reached without associations only in text output, which then gets the columns and no rows.
  if (!dict || none) return r;
  CRDAssociationList* associations = dict->GetAssociationList();
  CRDRoleList* roles = dict->GetRoleList();
  CRDRoleTypeList* groups = dict->GetRoleTypeList();
  for (int k = 0; k < a->nextra; ++k) {
    const long id = static_cast<long>(a->extra[k]);
    // Association ids that the dictionary no longer accepts are skipped, so fewer rows than nextra
    // may come out.
    if (!associations->IsValidIndex(id)) continue;
    const CRDAssociation* assoc = associations->GetItemAt(id);
    const long role = assoc->GetRoleID(), group = assoc->GetRoleGroupID();
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int p : ids) {
      std::string text;
      const bool set = role_group_cell_text(p, roles, role, groups, group, text);
      // The dictionary hands out copies: the cell keeps its own.
      row->AddCell(set ? OwnedString(text) : Empty());
    }
    r->AddRow(std::move(row));
  }
  return r;
}

// Null comes back only without a model or a root. A reportDiagram outside the diagram slots is
// treated like none.
Results build_activity_results(const CArdelTreeNode* root, int reportDiagram) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  const bool text = OutputIsText();
  // Settings and columns.
  int order = 10002;
  // The sort order is the ticked child of node 10001. If several are ticked the last one wins, and
  // if none is, 10002 stays and takes the default branch of next.
  if (const CArdelTreeNode* sort = ChildWithId(root, 10001))
    for (std::size_t i = 0; i < sort->GetChildCount(); ++i)
      if (sort->GetChild(i)->GetData().m_bSelected) order = sort->GetChild(i)->GetData().m_nId;
  Results r = MakeResults(root);
  // Holds plain ids as they are and group ids negated: 101 stays 101, group 112 becomes -112. A
  // column and its entry are added together, so the order of cells matches the order of columns.
  ColumnIds ids;
  bool costSwitch = false, parentSwitch = false;
  bool usageSwitch = false, entitySwitch = false, attributeSwitch = false;
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    const CArdelTreeNode* child = root->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    if (!c.m_bSelected || c.m_nId == 10001) continue;
    const int id = c.m_nId;
    if (child->GetChildCount() > 0) {
      bool take = false;
      switch (id) {
        // The groups for UDP values, costs and usage get a column only if the model has such data,
        // or if the output is text; arrow and role groups get one whenever ticked.
        case 20000:
          take = m->nudfs > 0 || text;
          break;
        case 131:
          take = m->ncostctrs > 0 || text;
          costSwitch = costSwitch || take;
          break;
        case 64:
          take = text || m->ncruds > 0 || m->nirun > 0;
          if (take) {
            usageSwitch = true;
            // Whether entities or attributes are shown has to be known before the usage rows are
            // sorted and merged, so these children are read here rather than in the nested
            // builder.
            for (std::size_t k = 0; k < child->GetChildCount(); ++k) {
              const STreeNodeInfo& u = child->GetChild(k)->GetData();
              if (u.m_bSelected && u.m_nId == 1404) entitySwitch = true;
              if (u.m_bSelected && u.m_nId == 1405) attributeSwitch = true;
            }
          }
          break;
        case 112:
        case 115:
        case 118:
        case 121:
        case 124:
        case 70:
          take = true;
          break;
        default:
          break;
      }
      // A group that is not taken gets neither a column nor an entry, which keeps the two in step.
      if (!take) continue;
      AddResultColumn(r.get(), id, CReportResultColumn::kNestedSet);
      ids.push_back(-id);
      continue;
    }
    // These values are put together for the report and need a copy in the cell; the others are
    // text held by the model.
    const bool owned =
        id == 101 || id == 102 || id == 129 || id == 132 || id == 133 || id == 127 || id == 128;
    if (id == 132 || id == 133) parentSwitch = true;
    AddResultColumn(r.get(), id,
                    owned ? CReportResultColumn::kOwnedText : CReportResultColumn::kModelText);
    ids.push_back(id);
  }

  // These helpers serve the whole walk: index gives the order of activities, dgrids finds the
  // diagram and box of an activity, and lookup caches boxes and segments per diagram.
  CsActivIndex index(m);
  CActidToDgridIdx dgrids(m);
  DiagramLookup lookup;
  std::unique_ptr<CActivityList> list;
  // Parents and children are needed for ids 132 and 133 alone, so the list is built only when one
  // of them is ticked.
  if (parentSwitch) list = std::make_unique<CActivityList>(m);
  const sDiagr* report = reportDiagram >= 0 && m->dgrs && reportDiagram < m->dgrslots
                             ? &m->dgrs[reportDiagram]
                             : nullptr;

  // The usage rows, sorted by activity (and entity, attribute), with the
  // flags of each activity's groups joined, and each activity's first row.
  LONG usageCount = 0;
  std::vector<LONG> firstUsage;
  if (usageSwitch) {
    // The order matters: the keys are cleared before new ones are pushed, sorting needs the rows,
    // and the map of first rows is taken last, because sorting afterwards would make it point at
    // the wrong rows.
    usageCount = build_usage_rows();
    reset_sort_keys();
    push_sort_key(cmp_usage_activity_name);
    if (entitySwitch) push_sort_key(cmp_usage_entity_name);
    if (attributeSwitch) push_sort_key(cmp_usage_attribute_name);
    sort_usage_rows();
    merge_usage_flags(usageCount, true, false, false, entitySwitch, attributeSwitch);
    // One entry per activity slot, with -1 for an activity without usage. The size is at least 1,
    // so the map function gets a real buffer even for a model without slots.
    firstUsage.assign(static_cast<std::size_t>(m->actslots > 0 ? m->actslots : 1), -1);
    map_activity_to_usage_row(firstUsage.data());
  }

  LONG id = -1;
  // Hides which pair of index calls drives the walk: first = true starts it and first = false
  // moves on, with -1 at the end. In the default order a report diagram switches to the pair
  // without "Used".
  auto next = [&](bool first) -> LONG {
    switch (order) {
      case 10003:
        return first ? index.GetFirstHierId() : index.GetNextHierId();
      case 10004:
        return first ? index.GetFirstBreadthId() : index.GetNextBreadthId();
      default:
        if (!report) return first ? index.GetFirstUsedActivityId() : index.GetNextUsedActivityId();
        return first ? index.GetFirstActivityId() : index.GetNextActivityId();
    }
  };
  // The chosen index has to be created before the first call of next.
  if (order == 10003)
    index.CreateHierIndex(-1, -1);
  else if (order == 10004)
    index.CreateBreadthIndex(-1, -1);
  else
    index.CreateUsageFlags();

  for (id = next(true); id != -1; id = next(false)) {
    // Only -1 ends the walk; other ids outside the slots are passed over.
    if (id < 0 || id >= m->actslots) continue;
    const sActiv& a = m->acts[id];
    // Box types 4 to 6 that refer to another activity get no row: type 5 with orig 12 is skipped,
    // type 5 with orig -1 is kept.
    if (a.boxtype >= 4 && a.boxtype <= 6 && a.orig >= 0) continue;
    double total = 0;
    bool haveTotal = false;
    // Works the total out at most once per activity, however many places ask for it.
    auto totalCost = [&]() {
      if (!haveTotal) {
        int override = 0;
        total = pm::exchange::calc_act_total_cost(m, id, &override, &dgrids);
        haveTotal = true;
      }
      return total;
    };
    if (costSwitch) totalCost();
    auto row = std::make_unique<CReportResultRow>(r.get());
    bool ended = false;
    for (int entry : ids) {
      if (entry > 0) {
        Cell cell = activity_text_property(m, entry, id);
        // Either the id is one of those computed below, or the property has no text for this
        // activity and ends as an empty cell in the default case.
        if (!cell) {
          const LONG parentDiagram = dgrids.GetParentDgridFromActid(id);
          switch (entry) {
            case 102: {
              const int box =
                  parentDiagram >= 0 ? lookup.FirstBox(&m->dgrs[parentDiagram], id) : -1;
              cell = box >= 0 ? Owned(mk_box_no(m, parentDiagram, box)) : Empty();
              break;
            }
            case 127:
              cell = Owned(double_to_str(m->freqdps, 0, a.aval1));
              break;
            // Without cost centres the duration has a function of its own. Otherwise it comes as
            // the second result of the cost of centre 0, and the cost itself is dropped.
            case 128: {
              double duration = 0;
              if (m->ncostctrs <= 0) {
                duration = pm::exchange::calc_act_duration(m, id, &dgrids);
              } else {
                pm::exchange::calc_act_cost(m, id, 0, &duration, &dgrids);
              }
              cell = Owned(double_to_str(m->durdps, 0, duration));
              break;
            }
            case 129:
              cell = Owned(double_to_str(static_cast<BYTE>(m->costdps & 0x0F), 0, totalCost()));
              break;
            case 130:
              cell = parentDiagram >= 0
                         ? CReportResultCell::ModelText(m->dgrs[parentDiagram].pageno)
                         : Empty();
              break;
            // The top of the tree has no parent, so the cell shows the "none" text instead of a
            // name.
            case 132: {
              const LONG parent = list ? list->GetParent(id) : -1;
              cell = parent == -1 ? OwnedString(MsgText(kStrNone2))
                                  : Owned(get_act_display_name(m, parent));
              break;
            }
            case 133: {
              LONG count = 0;
              const LONG* children = list ? list->GetChildren(id, count) : nullptr;
              if (!children || count <= 0) {
                cell = OwnedString(MsgText(kStrNone2));
                break;
              }
              // Child names are parted by line breaks with none at the end: A, B and C give
              // "A\r\nB\r\nC". Each name is freed once it has been appended.
              std::string joined;
              for (LONG k = 0; k < count; ++k) {
                if (k) joined += "\r\n";
                char* name = get_act_display_name(m, children[k]);
                joined += name ? name : "";
                farzfree(name);
              }
              cell = OwnedString(joined);
              break;
            }
            default:
              cell = Empty();
              break;
          }
        }
        row->AddCell(std::move(cell));
        continue;
      }
      // A group: the activity's diagram and box.
      const int groupId = -entry;
      const sDiagr* diagram = nullptr;
      int box = -1;
      // Without a report diagram, or with one of node tree kind or above, the groups look at the
      // activity's parent diagram. Otherwise they look at the report diagram itself, and an
      // activity without a box there gets no further cells.
      if (!report || report->kind >= kDiagNodeTree) {
        const LONG dg = dgrids.GetParentDgridFromActid(id);
        diagram = dg >= 0 ? &m->dgrs[dg] : nullptr;
        box = dgrids.GetDabidFromActid(id);
      } else {
        diagram = report;
        box = lookup.FirstBox(report, id);
        if (box < 0) {
          ended = true;
          break;
        }
      }
      const CArdelTreeNode* g = ChildWithId(root, groupId);
      Results nested;
      switch (groupId) {
        case 112:
        case 115:
        case 118:
        case 121:
        case 124:
          nested = build_activity_arrow_results(g, diagram, id, box, groupId, &lookup);
          break;
        case 20000:
          nested = build_udp_value_results(g, id, 0, 0);
          break;
        case 131:
          nested = build_activity_cost_center_results(g, id, &dgrids);
          break;
        case 70:
          nested = build_activity_role_results(g, id, 0);
          break;
        case 64:
          // Group 64 is in the list only if usageSwitch was set, and then firstUsage has been
          // sized, so the index is in range.
          if (firstUsage[static_cast<std::size_t>(id)] >= 0)
            nested = build_activity_usage_results(g, firstUsage[static_cast<std::size_t>(id)],
                                                  usageCount, entitySwitch, attributeSwitch,
                                                  &dgrids, &lookup);
          break;
        default:
          break;
      }
      // A builder that found nothing still gives a cell, otherwise later cells would slide under
      // the wrong column.
      row->AddCell(nested ? CReportResultCell::NestedSet(std::move(nested)) : Empty());
    }
    (void)ended;
    r->AddRow(std::move(row));
  }
  // Comes after the walk because the nested usage tables read these rows while it runs.
  if (usageSwitch) free_usage_rows();
  return r;
}

}  // namespace pm::reports
