/*
 * Builds the report tables for UDP definitions, entities and their attributes, roles, role groups,
 * role assignments, resources, diagrams and the model's own properties. In general a builder turns
 * the ticked leaves of the report tree into columns and a matching id list, then adds a row per
 * entry by walking that list, with an empty cell for an id it does not know. The vertical form of
 * the model properties differs: there each ticked leaf becomes a row. All of them read the current
 * model, and heap texts made on the way are freed once a cell has been built from them.
 */
#include "modelstudio/reports/core/results/dictionary_results.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/shell/core/choice_labels.h"
#include "platform/core/strcompare.h"
#include "platform/core/trim.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::reports {

namespace {

using Cell = std::unique_ptr<CReportResultCell>;

// Takes over the text and frees it once the cell is built. Pass only heap texts made for the
// caller, such as those of udp_list_text; a text that belongs to the model goes through OwnedCopy
// instead, or the model would be left with a freed pointer.
Cell Owned(char* text) {
  Cell c = CReportResultCell::OwnedText(text);
  farzfree(text);
  return c;
}
Cell OwnedString(const std::string& text) { return CReportResultCell::OwnedText(text.c_str()); }
Cell OwnedCopy(const char* text) { return CReportResultCell::OwnedText(text ? text : ""); }
Cell Borrowed(const char* text) { return CReportResultCell::ModelText(text); }
Cell Empty() { return std::make_unique<CReportResultCell>(); }

// Columns of the ticked leaves; `owned` says which ids hold new texts.
template <typename Owned>
ColumnIds LeafColumns(CReportResultSet* r, const CArdelTreeNode* node, Owned owned) {
  ColumnIds ids;
  for (std::size_t i = 0; node && i < node->GetChildCount(); ++i) {
    const CArdelTreeNode* child = node->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    // Nodes with children are groups, not leaves; a builder that supports them, such as
    // build_entity_results, adds their columns itself.
    if (!c.m_bSelected || child->GetChildCount() > 0) continue;
    AddResultColumn(
        r, c.m_nId,
        owned(c.m_nId) ? CReportResultColumn::kOwnedText : CReportResultColumn::kModelText);
    // Ids are appended in step with the columns, so position k in the list is column k of the
    // table.
    ids.push_back(c.m_nId);
  }
  return ids;
}

// Sorts its own copy of the texts and puts the separator only between them: "b" and "a" give "a
// \r\nb". The result is a heap text even for an empty list, and the caller frees it.
char* Joined(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
    return lstrcmp(a.c_str(), b.c_str()) < 0;
  });
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += " \r\n";
    out += texts[i];
  }
  return pm::procdata::DupText(out.c_str());
}

// Folds the checks for a missing model, a missing table and an index out of range into one null
// result.
const sUdf* Udf(const sModel* m, int u) {
  if (!m || !m->udfs || u < 0 || u >= m->udfslots) return nullptr;
  return &m->udfs[u];
}

// The name of the definition's value type; multiple-selection lists of
// types 8, 9, 11, 12, 13 are named by types 14 to 18.
std::string UdpTypeName(sModel* m, int u) {
  // The definition is used without a null check, so u must be a slot of the table. The row loop in
  // build_udp_definition_results passes only such slots.
  int type = Udf(m, u)->type;
  // Types 8 and 9 are mapped singly to 14 and 15, while 11, 12 and 13 move up by 5 to 16, 17 and
  // 18. Type 10 keeps its own name even for a multiple selection.
  if ((type == 8 || type == 9 || type == 11 || type == 12 || type == 13) && is_multisel_udf(m, u))
    type = type == 8 ? 14 : type == 9 ? 15 : type + 5;
  if (type < 1 || type > 18) return {};
  // The table is filled at start-up; before that the plain message.
  const char* name = g_dtypestxt[type];
  return name
             ? name
             : MsgText(pm::uiresources::NextString(kStrOnly15SubPalettes, static_cast<UINT>(type)));
}

// A date text of the model's short format; empty for an unset date.
std::string DateText(const uDate& date) {
  // Year 0 is the mark of an unset date; the fallbacks in the diagram and model values test the
  // same field.
  if (date.year == 0) return {};
  char* text = date_text_or_empty(date);
  std::string out = text ? text : "";
  farzfree(text);
  return out;
}

std::string Text(const char* text) { return text ? text : ""; }

// The value of a model property 1201 to 1212; dates empty when unset, the
// user revision date falling back to the system one.
std::string ModelValue(const sModel* m, int id) {
  switch (id) {
    case 1201:
      return Text(m->name);
    case 1202:
      return Text(m->defnote);
    case 1203:
      return Text(m->scope);
    case 1204:
      return Text(m->viewpoint);
    case 1205:
      return MsgText(m->timeframe == 0 ? kStrAS : kStrTOBE);
    case 1206:
      return Text(m->status);
    case 1207:
      return Text(m->purpose);
    case 1208:
      return Text(m->source);
    case 1209:
      return Text(m->author);
    case 1210:
      return DateText(m->created);
    case 1211:
      return DateText(m->revised);
    case 1212:
      return DateText(m->userrevised.year ? m->userrevised : m->revised);
    default:
      return {};
  }
}

// The labels must stay in id order, since the index is the id less 1201: id 1205 takes entry 4,
// the time frame. Any other id gives the default StringId, which callers take to mean that the id
// is no model property.
pm::uiresources::StringId ModelLabel(int id) {
  static const pm::uiresources::StringId labels[] = {kStrName3,
                                                     kStrDefinition2,
                                                     kStrScope,
                                                     kStrViewpoint,
                                                     kStrTimeFrame,
                                                     kStrStatus,
                                                     kStrPurpose,
                                                     kStrSource3,
                                                     kStrAuthor,
                                                     kStrCreationDate,
                                                     kStrSystemLastRevisionDate,
                                                     kStrUserLastRevisionDate};
  return id >= 1201 && id <= 1212 ? labels[id - 1201] : pm::uiresources::StringId{};
}

}  // namespace

// Returns the allowed values of a list definition as one sorted heap text, which the caller frees;
// a definition without a usable list gives an empty heap text, not null. The definition's type
// decides how the untyped vals array is read, so the type and the array's element type must agree.
char* udp_list_text(sModel* m, int u) {
  const sUdf* d = Udf(m, u);
  const sUdfList* list = d ? d->list : nullptr;
  if (!d || d->type < 8 || d->type > 13 || !list || list->n <= 0 || !list->vals)
    return pm::procdata::DupText("");
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(list->n));
  char buffer[64];
  for (int i = 0; i < list->n; ++i) {
    switch (d->type) {
      case 8:
      case 10: {
        const char* text = static_cast<char**>(list->vals)[i];
        texts.emplace_back(text ? text : "");
        // Texts are added directly and skip the shared append below, so they are not limited by
        // the size of the buffer.
        continue;
      }
      case 9:
        std::snprintf(buffer, sizeof buffer, "%ld",
                      static_cast<long>(static_cast<const LONG*>(list->vals)[i]));
        break;
      case 11: {
        const uDate& date = static_cast<const uDate*>(list->vals)[i];
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", date.day, date.month, date.year);
        break;
      }
      case 12:
        std::snprintf(buffer, sizeof buffer, "%lf", static_cast<const double*>(list->vals)[i]);
        break;
      // Only type 13 arrives here, because the check at the top lets through types 8 to 13 and the
      // others have their own cases.
      default:
        std::snprintf(buffer, sizeof buffer, "%c",
                      static_cast<char>(static_cast<const BYTE*>(list->vals)[i]));
        break;
    }
    texts.emplace_back(buffer);
  }
  // Values are sorted as texts, not as numbers, so 9 and 10 come out as 10, then 9.
  return Joined(std::move(texts));
}

// Bit k of the definition's catbits stands for the keyword in slot k of the model's table. Unnamed
// slots are passed over, and a missing definition or bit set skips the loop and gives an empty
// heap text.
char* udp_keyword_text(sModel* m, int u) {
  const sUdf* d = Udf(m, u);
  std::vector<std::string> names;
  for (int k = 0; d && d->catbits && m->udpcat_names && k < m->udpcatslots; ++k) {
    if (!m->udpcat_names[k]) continue;
    if (d->catbits->testBit(static_cast<std::size_t>(k))) names.emplace_back(m->udpcat_names[k]);
  }
  return Joined(std::move(names));
}

Results build_udp_definition_results(const CArdelTreeNode* root) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  const ColumnIds ids = LeafColumns(r.get(), root, [](int) { return true; });
  for (int u = 0; m->udfs && u < m->udfslots; ++u) {
    const sUdf& d = m->udfs[u];
    // Slots whose type lies outside 1 to g_dtypecnt get no row. Rows follow slot order and are not
    // sorted by name.
    if (d.type < 1 || d.type > g_dtypecnt) continue;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int id : ids) {
      switch (id) {
        case 1301:
          row->AddCell(OwnedCopy(d.name));
          break;
        case 1302:
          row->AddCell(OwnedCopy(d.descr));
          break;
        case 1303:
          row->AddCell(OwnedString(UdpTypeName(m, u)));
          break;
        case 1304:
          row->AddCell(Owned(udp_list_text(m, u)));
          break;
        case 1305:
          row->AddCell(Owned(udp_keyword_text(m, u)));
          break;
        default:
          row->AddCell(Empty());
          break;
      }
    }
    r->AddRow(std::move(row));
  }
  return r;
}

// Runs through the whole attribute table for one entity and keeps the entries in use that belong
// to it. build_entity_results calls it once per entity row, so the cost grows with entities times
// attributes.
Results build_entity_attribute_results(const CArdelTreeNode* g, int entity) {
  sModel* m = gp_cm;
  Results r = MakeResults(g);
  // Only the definition, 402, is passed on as model text. The name, 401, may be put together here,
  // so its column has to hold owned texts.
  const ColumnIds ids = LeafColumns(r.get(), g, [](int id) { return id != 402; });
  bool added = false;
  for (int i = 0; m && m->atts && i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    if (!(a.eflags & kEntityInUse) || a.ent != entity) continue;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int id : ids) {
      if (id == 401) {
        // The name text with its first text, or the first text alone.
        if (a.name && *a.name)
          row->AddCell(OwnedString(std::string(a.name) + "." + Text(a.parentname)));
        else
          row->AddCell(OwnedCopy(a.parentname));
      } else if (id == 402) {
        row->AddCell(Borrowed(a.defn));
      } else {
        row->AddCell(Empty());
      }
    }
    r->AddRow(std::move(row));
    added = true;
  }
  // No attribute: an empty cell, or for TEXT one row of empty cells.
  if (!added && !OutputIsText()) return nullptr;
  add_blank_row_for_text(added, r.get(), ids);
  return r;
}

Results build_entity_results(const CArdelTreeNode* root) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  // Tells whether any attribute in the whole model is in use. If none is, the nested column is
  // left out altogether, except for text output, where it stays and shows blank rows.
  bool attributes = false;
  for (int i = 0; m->atts && i < m->attslots && !attributes; ++i)
    attributes = (m->atts[i].eflags & kEntityInUse) != 0;
  Results r = MakeResults(root);
  ColumnIds ids;
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    const CArdelTreeNode* child = root->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    if (!c.m_bSelected) continue;
    if (child->GetChildCount() > 0) {
      if (c.m_nId != 54 || !(attributes || OutputIsText())) continue;
      AddResultColumn(r.get(), c.m_nId, CReportResultColumn::kNestedSet);
      // The negative id marks the nested attribute column, so the row loop can tell group 54 from
      // a plain leaf.
      ids.push_back(-c.m_nId);
      continue;
    }
    AddResultColumn(r.get(), c.m_nId, CReportResultColumn::kOwnedText);
    ids.push_back(c.m_nId);
  }
  CsEntityIndex index(m);
  for (LONG e = index.GetFirstId(); e != -1; e = index.GetNextId()) {
    // The index ends with -1; ids outside the table and entities no longer in use are passed over
    // without a row.
    if (e < 0 || e >= m->entslots || !(m->ents[e].eflags & kEntityInUse)) continue;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int id : ids) {
      if (id == 701) {
        row->AddCell(Owned(mk_FullEntityDisplayName(m, static_cast<int>(e))));
      } else if (id == 702) {
        row->AddCell(OwnedCopy(m->ents[e].defn));
      } else if (id == -54) {
        Results nested = build_entity_attribute_results(ChildWithId(root, 54), static_cast<int>(e));
        // A null table means that the entity has no attributes. An empty cell takes its place so
        // that later cells stay under their columns.
        row->AddCell(nested ? CReportResultCell::NestedSet(std::move(nested)) : Empty());
      } else {
        row->AddCell(Empty());
      }
    }
    r->AddRow(std::move(row));
  }
  return r;
}

namespace {

// Roles and role groups: name, description and importance of each entry
// in name order. The dictionary hands out copies, so every cell owns its
// text.
template <typename Iter, typename List>
Results NamedRoleRows(const CArdelTreeNode* root, int importanceId,
                      List* (*listOf)(CRDRoleDictionary*)) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  const ColumnIds ids =
      LeafColumns(r.get(), root, [importanceId](int id) { return id == importanceId; });
  CRDRoleDictionary* dict = m->role_dict;
  // Without a role dictionary the table keeps its columns but has no rows, unlike the null
  // returned when there is no model.
  if (!dict) return r;
  List* list = listOf(dict);
  Iter iter(list);
  iter.Reset();
  // After Reset the first increment moves to the first entry, so the test and the step are one
  // operation. The tag is the entry's index in the list, and it is checked before use.
  while (++iter) {
    const long id = static_cast<long>(iter.GetTag());
    if (!list->IsValidIndex(id)) continue;
    const auto* item = list->GetItemAt(id);
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int c : ids) {
      std::string text;
      // The last two digits name the property in both id ranges: 1503 and 1603 both give 3, the
      // importance. This lets one loop serve roles and role groups alike.
      const int rel = c % 100;
      if (rel == 1)
        item->GetName(text);
      else if (rel == 2)
        item->GetDescription(text);
      else if (rel == 3)
        text = ImportanceText(item->GetImportance());
      row->AddCell(rel >= 1 && rel <= 3 ? OwnedString(text) : Empty());
    }
    r->AddRow(std::move(row));
  }
  return r;
}

// These two adapters give NamedRoleRows its list as a plain function pointer, so the template need
// not know which list it walks.
CRDRoleList* RolesOf(CRDRoleDictionary* d) { return d->GetRoleList(); }
CRDRoleTypeList* GroupsOf(CRDRoleDictionary* d) { return d->GetRoleTypeList(); }

}  // namespace

Results build_role_results(const CArdelTreeNode* root) {
  return NamedRoleRows<CXVRoleDictionaryListIter, CRDRoleList>(root, 1503, &RolesOf);
}

Results build_role_group_results(const CArdelTreeNode* root) {
  return NamedRoleRows<RoleTypeDictionaryListIter, CRDRoleTypeList>(root, 1603, &GroupsOf);
}

// Gives one row per association and looks up its role, role group and resource in their own lists
// by the ids it stores.
Results build_diagram_role_results(const CArdelTreeNode* root) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  const ColumnIds ids =
      LeafColumns(r.get(), root, [](int id) { return id == 1703 || id == 1706 || id == 1709; });
  CRDRoleDictionary* dict = m->role_dict;
  if (!dict) return r;
  CRDAssociationList* associations = dict->GetAssociationList();
  CRDRoleList* roles = dict->GetRoleList();
  CRDRoleTypeList* groups = dict->GetRoleTypeList();
  CRDResourceList* resources = dict->GetResourceList();
  CXVRoleAssocDictIter iter(associations, m);
  iter.Reset();
  while (++iter) {
    const long id = static_cast<long>(iter.GetTag());
    if (!associations->IsValidIndex(id)) continue;
    const CRDAssociation* assoc = associations->GetItemAt(id);
    const long role = assoc->GetRoleID(), group = assoc->GetRoleGroupID();
    const long resource = assoc->GetResourceID();
    // An association may lack a resource or name one that is no longer valid. Its row is still
    // shown, with an empty resource cell.
    const bool hasResource = resource >= 0 && resources->IsValidIndex(resource);
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int c : ids) {
      std::string text;
      bool set = false;
      switch (c) {
        case 1709:
          // This column shows the association's own index in the list, not the id of a role, group
          // or resource.
          text = std::to_string(id);
          set = true;
          break;
        case 1707:
          // The assignment in the condition is intended: set both guards the lookup and later
          // decides between a text cell and an empty one.
          if ((set = hasResource)) resources->GetItemAt(resource)->GetName(text);
          break;
        default:
          // The remaining columns are left to role_group_cell_text, which fills text and returns
          // whether there is something to show; false leads to an empty cell.
          set = role_group_cell_text(c, roles, role, groups, group, text);
          break;
      }
      row->AddCell(set ? OwnedString(text) : Empty());
    }
    r->AddRow(std::move(row));
  }
  return r;
}

Results build_resource_results(const CArdelTreeNode* root) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  const ColumnIds ids = LeafColumns(r.get(), root, [](int) { return true; });
  CRDRoleDictionary* dict = m->role_dict;
  if (!dict) return r;
  CRDResourceList* resources = dict->GetResourceList();
  CXVResourceDictionaryIter iter(resources);
  iter.Reset();
  while (++iter) {
    const long id = static_cast<long>(iter.GetTag());
    if (!resources->IsValidIndex(id)) continue;
    const CRDResource* item = resources->GetItemAt(id);
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int c : ids) {
      std::string text;
      if (c == 1801) item->GetName(text);
      if (c == 1802) item->GetDescription(text);
      // Name and description are the only columns filled. Other ids get an empty cell, and an
      // empty name still gives a text cell.
      row->AddCell(c == 1801 || c == 1802 ? OwnedString(text) : Empty());
    }
    r->AddRow(std::move(row));
  }
  return r;
}

// Lays the properties out vertically: each ticked leaf becomes a row with its label under column
// 1213 and its value under 1214. Rows follow the order of the tree, not that of the ids.
Results build_model_results(const CArdelTreeNode* root) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  AddResultColumn(r.get(), 1213, CReportResultColumn::kOwnedText);
  AddResultColumn(r.get(), 1214, CReportResultColumn::kOwnedText);
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    const CArdelTreeNode* child = root->GetChild(i);
    const STreeNodeInfo& c = child->GetData();
    if (!c.m_bSelected || child->GetChildCount() > 0) continue;
    // These two ids are the fixed columns added above, so their leaves must not appear as
    // properties too.
    if (c.m_nId == 1213 || c.m_nId == 1214) continue;
    const pm::uiresources::StringId label = ModelLabel(c.m_nId);
    // An id without a label is dropped here, as it would make a row with nothing in it; the flat
    // form below keeps its column and leaves the cell empty.
    if (label == pm::uiresources::StringId{}) continue;
    std::string name = MsgText(label), value = ModelValue(m, c.m_nId);
    name = pm::platform::TrimRight(name, pm::platform::kLineSpace);
    value = pm::platform::TrimRight(value, pm::platform::kLineSpace);
    auto row = std::make_unique<CReportResultRow>(r.get());
    row->AddCell(OwnedString(name));
    row->AddCell(OwnedString(value));
    r->AddRow(std::move(row));
  }
  return r;
}

// Lays out the same properties horizontally, as a single row with one column per ticked leaf.
// Values are taken as they are, without the trimming done in the vertical form.
Results build_model_results_flat(const CArdelTreeNode* root) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  const ColumnIds ids = LeafColumns(r.get(), root, [](int) { return true; });
  auto row = std::make_unique<CReportResultRow>(r.get());
  for (int id : ids)
    row->AddCell(id == 1213 || id == 1214 || ModelLabel(id) == pm::uiresources::StringId{}
                     ? Empty()
                     : OwnedString(ModelValue(m, id)));
  r->AddRow(std::move(row));
  return r;
}

Results build_diagram_results(const CArdelTreeNode* root) {
  sModel* m = gp_cm;
  if (!m || !root) return nullptr;
  Results r = MakeResults(root);
  const ColumnIds ids = LeafColumns(r.get(), root, [](int) { return true; });
  XVAlphaDiagramListIter iter(m, -1);
  iter.Reset();
  while (++iter) {
    const int di = static_cast<int>(iter.GetTag());
    if (!m->dgrs || di < 0 || di >= m->dgrslots) continue;
    sDiagr& d = m->dgrs[di];
    // Stays null when the diagram's activity id falls outside the table, so the author case below
    // must test it before use.
    const sActiv* parent =
        d.actid >= 0 && m->acts && d.actid < m->actslots ? &m->acts[d.actid] : nullptr;
    auto row = std::make_unique<CReportResultRow>(r.get());
    for (int id : ids) {
      switch (id) {
        case 1901:
          row->AddCell(Owned(mk_dgr_name(&d)));
          // The diagram's name and number are made as new heap texts, hence Owned, which frees
          // them; the fields read from the diagram itself go through OwnedCopy.
          break;
        case 1902:
          row->AddCell(Owned(mk_dgr_no(m, di)));
          break;
        case 1903:
          row->AddCell(OwnedCopy(d.text));
          break;
        // From here on the ids repeat numbers of the model properties with another meaning: 1204
        // is the diagram's cnumber here but the model's viewpoint in ModelValue. The two sets must
        // not be mixed.
        case 1204:
          row->AddCell(OwnedCopy(d.cnumber));
          break;
        case 1206:
          row->AddCell(OwnedCopy(d.pageno));
          break;
        case 1208:
          row->AddCell(OwnedCopy(d.usedat));
          break;
        case 1205:
          row->AddCell(OwnedCopy(get_box_status(m, &d)));
          break;
        case 1207: {
          // The parent activity's author is used only if it has one and the diagram is a
          // decomposition or the model names no author. Any other diagram shows the model's
          // author, which may be empty.
          const bool parentAuthor =
              parent && parent->author && (d.kind == kDiagDecomposition || !m->author);
          row->AddCell(OwnedCopy(parentAuthor ? parent->author : m->author));
          break;
        }
        case 1209:
          // A diagram without a date of its own shows the model's date, and the cell is empty only
          // when both are unset.
          row->AddCell(OwnedString(DateText(d.created.year ? d.created : m->created)));
          break;
        case 1210:
          row->AddCell(OwnedString(DateText(d.revised.year ? d.revised : m->revised)));
          break;
        case 1211: {
          const uDate& revised = d.revised.year ? d.revised : m->revised;
          // The first date set wins: the diagram's user date, then the model's user date, then the
          // system revision date. If only the model's system date is set, revised already refers
          // to it and that date is shown.
          const uDate& user = d.userrevised.year    ? d.userrevised
                              : m->userrevised.year ? m->userrevised
                                                    : revised;
          row->AddCell(OwnedString(DateText(user)));
          break;
        }
        default:
          row->AddCell(Empty());
          break;
      }
    }
    r->AddRow(std::move(row));
  }
  return r;
}

}  // namespace pm::reports
