// The round trip: a model's records become a framework model and are
// restored into new records; a canonical form of both, keyed by repository
// id, compares equal after the normalisations the conversion makes, each
// named where the form makes it. The restored model is then saved as a
// model file and read back. Three models go round: the sample model, a
// generated one that holds a record of every kind, and a model file made by
// hand that holds what the conversion once lost.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/procconvert/tests/procconvert_fixture.h"
#include "framework/procconvert/tests/procconvert_generated_model.h"
#include "framework/procconvert/tests/procconvert_restore_fixture.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_model.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/diagram.h"
#include "procdata/core/exchange_marks.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/geometry/startup.h"
#include "samples/sample_model.h"

namespace procconvert_test {
namespace {

using Canon = std::map<std::string, std::string>;

std::string Id(const PtUCObjectId* id) {
  return id != nullptr ? pm::procdata::FormatUCId(*id) : "(none)";
}

// Normalisation: "" and null are the same text.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Every record of the kinds compared gets a repository id of its own, so
// that the canonical form can be keyed by it.
void GiveIds(sModel* m) {
  DWORD next = 1;
  const BYTE guid[16] = {0x5A, 1, 2, 3};
  auto give = [&](PtUCObjectId*& id) {
    if (id == nullptr) id = new PtUCObjectId(guid, next++);
  };
  auto giveEntry = [&](auto* entry) {
    if (entry == nullptr || entry->GetQuillonId() != nullptr) return;
    const PtUCObjectId id(guid, next++);
    entry->SetQuillonId(&id);
  };
  // A model with an id of its own keeps its objects' ids in its file.
  give(m->qnid2);
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse) {
      give(m->act_ids[i]);
      for (int c = 0; c < m->acts[i].ncosts; ++c) give(m->acts[i].costs[c].qnid);
    }
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse) give(m->icom_ids[i]);
  for (int i = 0; i < m->udfslots; ++i) {
    sUdf& u = m->udfs[i];
    if (u.type == 0) continue;
    give(u.qnid);
    for (int v = 0; u.list != nullptr && u.list->ids != nullptr && v < u.list->n; ++v)
      give(u.list->ids[v]);
  }
  for (int i = 0; i < m->udpcatslots; ++i)
    if (m->udpcat_names[i] != nullptr) give(m->udpcat_ids[i]);
  for (int i = 0; i < m->costctrslots; ++i)
    if (m->costctrs[i].inuse) give(m->costctrs[i].qnid);
  for (int i = 0; i < m->fontslots; ++i)
    if (m->fonts[i].inuse) give(m->fonts[i].qnid);
  for (int i = 0; i < m->entslots; ++i)
    if (SlotInUse(m->ents[i])) give(m->ents[i].qnid);
  for (int i = 0; i < m->attslots; ++i)
    if (SlotInUse(m->atts[i])) give(m->att_ids[i]);
  for (int i = 0; i < m->assocslots; ++i)
    if (SlotInUse(m->assocs[i])) give(m->assoc_ids[i]);
  for (int i = 0; i < m->crudslots; ++i)
    if (SlotInUse(m->cruds[i])) give(m->crud_ids[i]);
  for (int i = 0; i < m->irunslots; ++i)
    if (SlotInUse(m->iruns[i])) give(m->irun_ids[i]);
  for (long at = -1; CRDRoleType* e = GetNextRoleType(m, &at);) giveEntry(e);
  for (long at = -1; CRDRole* e = GetNextRole(m, &at);) giveEntry(e);
  for (long at = -1; CRDResource* e = GetNextResource(m, &at);) giveEntry(e);
  for (long at = -1; CRDAssociation* e = GetNextRRGAssoc(m, &at);) giveEntry(e);
  for (long at = -1; CRDBitmapImage* e = GetNextBitmap(m, &at);) giveEntry(e);
  for (int d = 0; d < m->dgrslots; ++d) {
    sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || p == nullptr) continue;
    give(p->qnid);
    // The borders of a drawing page.
    if (p->ntree == nullptr)
      for (PtUCObjectId*& border : p->qnids) give(border);
    for (int b = 0; p->dabs != nullptr && b < p->dabslots; ++b)
      if (p->dabs[b].inuse) give(p->dabs[b].qnid);
    for (int i = 0; p->links != nullptr && i < p->linkslots; ++i)
      if (p->links[i].inuse)
        for (PtUCObjectId*& id : p->links[i].qnids) give(id);
    for (int i = 0; p->nets != nullptr && i < p->netslots; ++i)
      if (p->nets[i].inuse) give(p->nets[i].qnid);
    for (int i = 0; p->notes != nullptr && i < p->noteslots; ++i)
      if (SlotInUse(p->notes[i])) give(p->notes[i].qnid);
    if (p->ruler != nullptr && p->ruler->GetQuillonId() == nullptr) {
      PtUCObjectId id(guid, next++);
      p->ruler->SetQuillonId(&id);
    }
    if (sNtree* t = p->ntree) {
      for (int i = 0; i < t->rowslots; ++i) give(t->rows[i].qnid);
      for (int i = 0; i < t->boxslots; ++i) give(t->boxes[i].qnid);
    }
  }
}

// A record index as the id of the record, so that renumbering shows no
// difference (normalisation: free slots dropped and references renumbered).
template <class Record>
std::string IdOf(const Record* table, PtUCObjectId* const* ids, int slots, int index) {
  if (index < 0 || index >= slots || table == nullptr || ids == nullptr) return "(none)";
  return Id(ids[index]);
}

// Normalisation: a further box of a data store or external stands for the
// record it duplicates (the restore clones one record per further box).
int RealActivity(const sModel* m, int index) {
  for (int steps = 0; steps < m->actslots && index >= 0 && index < m->actslots; ++steps) {
    const sActiv& a = m->acts[index];
    if (a.kind < 1 || a.kind > 4 || a.orig == -1) break;
    index = a.orig;
  }
  return index;
}

std::string ActivityId(const sModel* m, int index) {
  if (index < 0 || index >= m->actslots) return "(none)";
  return Id(m->act_ids[RealActivity(m, index)]);
}
std::string ArrowId(const sModel* m, int i) { return IdOf(m->icoms, m->icom_ids, m->icomslots, i); }
std::string EntityId(const sModel* m, int i) {
  return i >= 0 && i < m->entslots ? Id(m->ents[i].qnid) : "(none)";
}
std::string AttributeId(const sModel* m, int i) {
  return IdOf(m->atts, m->att_ids, m->attslots, i);
}
std::string UdpId(const sModel* m, int i) {
  return i >= 0 && i < m->udfslots ? Id(m->udfs[i].qnid) : "(none)";
}
std::string FontId(const sModel* m, int i) {
  return i >= 0 && i < m->fontslots ? Id(m->fonts[i].qnid) : "(none)";
}
std::string CostCentreId(const sModel* m, int i) {
  return i >= 0 && i < m->costctrslots ? Id(m->costctrs[i].qnid) : "(none)";
}
std::string CategoryId(const sModel* m, int i) {
  return i >= 0 && i < m->udpcatslots ? Id(m->udpcat_ids[i]) : "(none)";
}
template <class Entry>
std::string EntryId(Entry* (*next)(sModel*, long*), sModel* m, long index) {
  for (long at = -1; Entry* e = next(m, &at);)
    if (at == index) return Id(e->GetQuillonId());
  return "(none)";
}
std::string RoleTypeId(const sModel* m, long i) {
  return EntryId(&GetNextRoleType, const_cast<sModel*>(m), i);
}
std::string RoleId(const sModel* m, long i) {
  return EntryId(&GetNextRole, const_cast<sModel*>(m), i);
}
std::string RRGAssociationId(const sModel* m, long i) {
  return EntryId(&GetNextRRGAssoc, const_cast<sModel*>(m), i);
}
std::string BitmapId(const sModel* m, long i) {
  return EntryId(&GetNextBitmap, const_cast<sModel*>(m), i);
}

std::string Notes(const sNotes* n) {
  if (n == nullptr) return "-";
  return Text(n->note) + "/" + Text(n->objects) + "/" + Text(n->facts) + "/" + Text(n->descr) +
         "/" + Text(n->constraints);
}

std::string Date(const uDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// A UDP value by the type of its definition.
std::string Value(const sModel* m, const sIudf& u) {
  std::ostringstream s;
  s << UdpId(m, u.udf) << "=";
  const int type = u.udf >= 0 && u.udf < m->udfslots ? m->udfs[u.udf].type : 0;
  switch (type) {
    case XVUdpDataType::kText:
    case XVUdpDataType::kParagraph:
    case XVUdpDataType::kCommand:
      s << Text(u.val.text);
      break;
    case XVUdpDataType::kInteger:
      s << u.val.ival;
      break;
    case XVUdpDataType::kCharacter:
      s << int{u.val.cval};
      break;
    case XVUdpDataType::kDate:
      s << Date(u.val.date);
      break;
    case XVUdpDataType::kReal:
      s << u.val.dval;
      break;
    default:
      if (u.val.sel.count > 1 && u.val.sel.many != nullptr)
        for (int i = 0; i < u.val.sel.count; ++i) s << u.val.sel.many[i] << ",";
      else if (u.val.sel.count == 1)
        s << u.val.sel.one;
      break;
  }
  return s.str();
}

std::string Values(const sModel* m, const sIudf* udis, int n) {
  std::multiset<std::string> values;
  for (int i = 0; udis != nullptr && i < n; ++i) values.insert(Value(m, udis[i]));
  std::string out;
  for (const std::string& v : values) out += v + ";";
  return out;
}

// The values of a list definition by its type.
std::string ListValues(const sUdf& u) {
  if (u.list == nullptr) return "";
  std::ostringstream s;
  for (int v = 0; v < u.list->n; ++v) {
    switch (u.type) {
      case XVUdpDataType::kTextList:
      case XVUdpDataType::kCommandList:
        s << "|" << Text(static_cast<char**>(u.list->vals)[v]);
        break;
      case XVUdpDataType::kIntegerList:
        s << "|" << static_cast<LONG*>(u.list->vals)[v];
        break;
      case XVUdpDataType::kDateList:
        s << "|" << Date(static_cast<uDate*>(u.list->vals)[v]);
        break;
      case XVUdpDataType::kRealList:
        s << "|" << static_cast<double*>(u.list->vals)[v];
        break;
      case XVUdpDataType::kCharacterList:
        s << "|" << int{static_cast<BYTE*>(u.list->vals)[v]};
        break;
      default:
        break;
    }
  }
  return s.str();
}

std::string Rect(const int* r) {
  return std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," +
         std::to_string(r[3]);
}

void ActivitiesAndArrows(const sModel* m, Canon& c) {
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    // Normalisation: a duplicate record is counted on its original.
    if (RealActivity(m, i) != i) {
      c["duplicates of " + ActivityId(m, i)] += "+";
      continue;
    }
    std::ostringstream s;
    // Normalisation: a kind-1 data store restores as kind 4.
    const int kind = a.kind == 1 ? 4 : a.kind;
    s << Text(a.name) << "|" << kind << "|" << int{a.boxtype} << "|" << Text(a.defn) << "|"
      << Text(a.source) << "|" << Text(a.author) << "|" << Text(a.status) << "|" << Notes(a.notes)
      << "|" << int{a.clr[0]} << "," << int{a.clr[1]} << "," << int{a.clr[2]} << "|"
      << Values(m, a.udis, a.nudis) << "|";
    // Normalisation: role-group lists without repeats.
    std::set<std::string> groups;
    for (int g = 0; a.extra != nullptr && g < a.nextra; ++g)
      groups.insert(RRGAssociationId(m, static_cast<long>(a.extra[g])));
    for (const std::string& g : groups) s << g << ",";
    // Only an activity (kind 0) carries its frequency, duration and costs;
    // a non-activity's frequency is as the restore sets it. Normalisation:
    // an activity's parent is derived from the pages it is shown on (the
    // generated model's test checks it), so it is left out.
    if (kind == 0) {
      s << "|" << a.aval0 << "|" << a.aval1 << "|" << (a.inuse & kActInuseOverrideCosts) << "|";
      std::set<std::string> costs;
      for (int k = 0; a.costs != nullptr && k < a.ncosts; ++k)
        // Normalisation: the cost flag byte is 1 or 2.
        costs.insert(CostCentreId(m, a.costs[k].ccent) + "=" + std::to_string(a.costs[k].cost) +
                     "/" + std::to_string(a.costs[k].ovflags == 2 ? 2 : 1));
      for (const std::string& k : costs) s << k << ";";
    } else {
      s << "|" << a.num;
      if (kind == 2) s << "|" << ArrowId(m, a.xref);
      if (kind == 3) s << "|" << EntityId(m, a.xref);
    }
    c["activity " + Id(m->act_ids[i])] = s.str();
  }
  for (int i = 0; i < m->icomslots; ++i) {
    const sIcom& r = m->icoms[i];
    if (!r.inuse) continue;
    c["arrow " + Id(m->icom_ids[i])] =
        Text(r.name) + "|" + Text(r.defn) + "|" + Text(r.author) + "|" + Text(r.status) + "|" +
        Notes(r.notes) + "|" + std::to_string(r.clr[0]) + "," + std::to_string(r.clr[1]) + "|" +
        std::to_string(r.inuse & 0x20) + "|" + Values(m, r.udis, r.nudis);
  }
}

void Udps(const sModel* m, Canon& c) {
  for (int i = 0; i < m->udfslots; ++i) {
    const sUdf& u = m->udfs[i];
    if (u.type == 0) continue;
    std::ostringstream s;
    s << Text(u.name) << "|" << Text(u.descr) << "|" << int{u.type} << "|" << int{u.fmt} << "|";
    for (int b = 0; u.catbits != nullptr && b < static_cast<int>(u.catbits->length()); ++b)
      if (u.catbits->testBit(static_cast<std::size_t>(b))) s << CategoryId(m, b) << ",";
    s << ListValues(u);
    for (int v = 0; u.list != nullptr && u.list->ids != nullptr && v < u.list->n; ++v)
      s << "|" << Id(u.list->ids[v]);
    c["udp " + Id(u.qnid)] = s.str();
  }
  // Normalisation: at least 32 category slots; only named ones compared.
  for (int i = 0; i < m->udpcatslots; ++i) {
    if (m->udpcat_names[i] == nullptr) continue;
    std::string bits;
    for (RWBitVec* set : m->catsets)
      bits += set != nullptr && static_cast<int>(set->length()) > i &&
                      set->testBit(static_cast<std::size_t>(i))
                  ? "1"
                  : "0";
    c["category " + Id(m->udpcat_ids[i])] = Text(m->udpcat_names[i]) + "|" + bits;
  }
}

void DataModel(const sModel* m, Canon& c) {
  for (int i = 0; i < m->nextrecs && m->extrecs != nullptr; ++i)
    if (m->extrecs[i].name != nullptr) c["data model " + Text(m->extrecs[i].name)] = "";
  for (int i = 0; i < m->entslots; ++i) {
    const sEnt& e = m->ents[i];
    // Normalisation: entity and attribute flags are 0x10 (in use) after a
    // restore; only records in use are compared.
    if (!SlotInUse(e)) continue;
    std::ostringstream s;
    s << Text(e.name) << "|" << Text(e.defn) << "|" << Id(e.tvid) << "|" << int{e.xvonly != 0}
      << "|" << int{e.generated != 0} << "|"
      << (e.tvsrc >= 0 && e.tvsrc < m->nextrecs ? Text(m->extrecs[e.tvsrc].name) : "-");
    c["entity " + Id(e.qnid)] = s.str();
  }
  for (int i = 0; i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    if (!SlotInUse(a)) continue;
    // Normalisation: an attribute's marks are compared as they are stored,
    // so an attribute of an entity kept in this program only comes back kept
    // here with it, whatever its own mark said.
    const pm::procdata::StoredExchangeMarks marks =
        pm::procdata::StoredMarksOf(a, pm::procdata::EntityOf(m, a));
    std::ostringstream s;
    s << Text(a.name) << "|" << Text(a.parentname) << "|" << Text(a.defn) << "|" << Text(a.datatype)
      << "|" << Id(a.tvid) << "|" << int{marks.processOnly != 0} << "|" << int{marks.generated != 0}
      << "|" << EntityId(m, a.ent);
    c["attribute " + Id(m->att_ids[i])] = s.str();
  }
  for (int i = 0; i < m->assocslots; ++i) {
    const sAssoc& a = m->assocs[i];
    if (!SlotInUse(a)) continue;
    c["association " + Id(m->assoc_ids[i])] = ArrowId(m, a.icom) + "|" + EntityId(m, a.ent) + "|" +
                                              AttributeId(m, a.att) + "|" +
                                              std::to_string(a.aflags & 0x02);
  }
  for (int i = 0; i < m->crudslots; ++i) {
    const sCrud& r = m->cruds[i];
    if (!SlotInUse(r)) continue;
    c["crud " + Id(m->crud_ids[i])] = ArrowId(m, r.icom) + "|" + ActivityId(m, r.act) + "|" +
                                      EntityId(m, r.key3) + "|" + std::to_string(r.cflags) + "|" +
                                      std::to_string(r.arrtype);
  }
  for (int i = 0; i < m->irunslots; ++i) {
    const sIrun& r = m->iruns[i];
    if (!SlotInUse(r)) continue;
    c["irun " + Id(m->irun_ids[i])] = ArrowId(m, r.icom) + "|" + ActivityId(m, r.act) + "|" +
                                      AttributeId(m, r.key3) + "|" + std::to_string(r.cflags) +
                                      "|" + std::to_string(r.arrtype);
  }
}

void RoleDictionary(sModel* m, Canon& c) {
  if (m->role_dict == nullptr) return;
  auto named = [&](const char* kind, auto* e) {
    std::string name, description;
    e->GetName(name);
    e->GetDescription(description);
    c[std::string(kind) + " " + Id(e->GetQuillonId())] =
        name + "|" + description + "|" + std::to_string(e->GetImportance()) + "|" +
        std::to_string(e->GetShapeType()) + "|" + BitmapId(m, e->GetBitmapId());
  };
  for (long at = -1; CRDRoleType* e = GetNextRoleType(m, &at);) named("role-type", e);
  for (long at = -1; CRDRole* e = GetNextRole(m, &at);) named("role", e);
  for (long at = -1; CRDResource* e = GetNextResource(m, &at);) {
    std::string name, description;
    e->GetName(name);
    e->GetDescription(description);
    c["resource " + Id(e->GetQuillonId())] = name + "|" + description;
  }
  for (long at = -1; CRDAssociation* e = GetNextRRGAssoc(m, &at);) {
    std::string resource = "(none)";
    for (long r = -1; CRDResource* x = GetNextResource(m, &r);)
      if (r == e->GetResourceID()) resource = Id(x->GetQuillonId());
    c["role-association " + Id(e->GetQuillonId())] =
        RoleTypeId(m, e->GetRoleGroupID()) + "|" + RoleId(m, e->GetRoleID()) + "|" + resource;
  }
  for (long at = -1; CRDBitmapImage* e = GetNextBitmap(m, &at);)
    c["bitmap " + Id(e->GetQuillonId())] = e->GetBitmapName();
}

// What one end of a link is, from the segment that holds it.
std::string EndOf(const sModel* m, int conn, int actid, int labd, bool source,
                  const PtUCObjectId* id) {
  const int style = source ? (labd >> 1) & 3 : (labd >> 3) & 3;
  const int border = source ? labd & 0x20 : labd & 0x40;
  if (style == 3) return "tunnel " + Id(id);
  if (border != 0) return "border";
  if (actid >= 0) return "box " + ActivityId(m, actid);
  if (conn == -1) return "node";
  return "none";
}

void Diagrams(sModel* m, Canon& c) {
  for (int d = 0; d < m->dgrslots; ++d) {
    const sDiagr& g = m->dgrs[d];
    const sPage* p = g.page;
    if (!DiagSlotInUse(g) || p == nullptr) continue;
    const std::string page = Id(p->qnid);
    std::string parent = "(none)";
    if (g.parent >= 0 && g.parent < m->dgrslots && m->dgrs[g.parent].page != nullptr)
      parent = Id(m->dgrs[g.parent].page->qnid);
    std::ostringstream s;
    // Normalisation: free slots dropped, so counts of records in use;
    // ordinary diagrams come before FEO ones, so the parent by its id.
    int links = 0, hsegs = 0, vsegs = 0, nets = 0, notes = 0;
    for (int i = 0; p->links != nullptr && i < p->linkslots; ++i)
      links += p->links[i].inuse ? 1 : 0;
    for (int i = 0; p->hsegs != nullptr && i < p->hsegslots; ++i) hsegs += p->hsegs[i].live ? 1 : 0;
    for (int i = 0; p->vsegs != nullptr && i < p->vsegslots; ++i) vsegs += p->vsegs[i].live ? 1 : 0;
    for (int i = 0; p->nets != nullptr && i < p->netslots; ++i) nets += p->nets[i].inuse ? 1 : 0;
    for (int i = 0; p->notes != nullptr && i < p->noteslots; ++i)
      notes += SlotInUse(p->notes[i]) ? 1 : 0;
    s << Text(g.title) << "|" << Text(g.dgrno) << "|" << int{g.meth} << "|" << g.kind << "|"
      << (g.sub != 0) << "|" << ActivityId(m, g.actid) << "|" << parent << "|" << Text(g.cnumber)
      << "|" << Text(g.pageno) << "|" << Text(g.usedat) << "|" << Text(g.status) << "|"
      << Text(g.text) << "|" << (g.inuse & kDiagStoredFlags) << "|" << links << "|" << hsegs << "|"
      << vsegs << "|" << nets << "|" << notes;
    c["diagram " + page] = s.str();
    std::ostringstream q;
    q << p->version << "|" << int{p->idefkit} << int{p->ideftitle} << "|" << p->zoom << "|"
      << int{p->pgflags} << "|" << int{p->pgshow} << "|" << p->rval << "|" << p->seq << "|";
    for (BYTE h : p->hdrfoot) q << int{h} << ",";
    q << "|" << FontId(m, p->box_fnt) << "," << FontId(m, p->lab_fnt) << ","
      << FontId(m, p->note_fnt) << "," << FontId(m, p->bds_fnt) << "," << FontId(m, p->bdu_fnt)
      << "," << FontId(m, p->dgrt_fnt) << "," << FontId(m, p->dgrn_fnt) << "|" << p->skoffx << ","
      << p->skoffy << "," << p->skwdt << "," << p->skhgt << "," << p->aawdt << "," << p->aahgt
      << "|" << p->dispoff[0] << "," << p->dispoff[1] << "|" << Text(p->scenario) << "|"
      << int{p->lanes_by_udf} << "|";
    // Normalisation: only a swim lane page has the source of its lanes.
    if (g.meth == kMethSwimLane)
      q << (p->lanes_by_udf == 2 ? RoleTypeId(m, p->lane_udf) : UdpId(m, p->lane_udf));
    for (const PtUCObjectId* border : p->qnids) q << "|" << Id(border);
    c["page " + page] = q.str();
    // Segments, in any order, with their link and the activities at their
    // ends by id. Normalisation: segments are grouped by net and link and
    // their end codes recomputed from what the ends are connected to (their
    // own tests check them), so the codes are left out here.
    std::multiset<std::string> segments;
    std::map<int, std::string> sources, sinks;
    auto add = [&](char kind, int fixed, int a, int b, int aux, int lnk, int src, int snk,
                   int srcAct, int snkAct, int labd) {
      std::ostringstream t;
      const sNlink* link = lnk >= 0 && lnk < p->linkslots ? &p->links[lnk] : nullptr;
      t << Id(link != nullptr ? link->qnids[0] : nullptr) << " " << kind << fixed << ":" << a << "-"
        << b << " aux " << aux << " ends " << ActivityId(m, srcAct) << "," << ActivityId(m, snkAct)
        << " labd " << (labd & 0x7F);
      segments.insert(t.str());
      if (link == nullptr) return;
      if (src != 0) sources[lnk] = EndOf(m, src, srcAct, labd, true, link->qnids[1]);
      if (snk != 0) sinks[lnk] = EndOf(m, snk, snkAct, labd, false, link->qnids[2]);
    };
    for (int i = 0; p->hsegs != nullptr && i < p->hsegslots; ++i)
      if (p->hsegs[i].live) {
        const sHseg& h = p->hsegs[i];
        add('h', h.y, h.x1, h.x2, h.aux, h.lnk, h.src_conn, h.snk_conn, h.src_actid, h.snk_actid,
            h.labd);
      }
    for (int i = 0; p->vsegs != nullptr && i < p->vsegslots; ++i)
      if (p->vsegs[i].live) {
        const sVseg& v = p->vsegs[i];
        add('v', v.x, v.y1, v.y2, v.aux, v.lnk, v.src_conn, v.snk_conn, v.src_actid, v.snk_actid,
            v.labd);
      }
    int at = 0;
    for (const std::string& segment : segments)
      c["segment " + page + " " + std::to_string(at++)] = segment;
    for (int i = 0; p->links != nullptr && i < p->linkslots; ++i) {
      const sNlink& l = p->links[i];
      if (!l.inuse) continue;
      const bool tunnel = (l.lkflags & 3) != 0;
      c["link " + Id(l.qnids[0])] =
          (l.net >= 0 && l.net < p->netslots ? Id(p->nets[l.net].qnid) : "(none)") + "|" +
          std::to_string(l.width) + "|" + std::to_string(l.lkflags) + "|" +
          (tunnel ? ActivityId(m, l.labref) : std::to_string(l.labref)) + "|" + sources[i] + "|" +
          sinks[i];
    }
    // Normalisation: the leader bits of a net come from its labelled
    // segment; a net without one has none after a restore.
    std::set<int> labelled;
    for (int i = 0; p->hsegs != nullptr && i < p->hsegslots; ++i)
      if (p->hsegs[i].live && (p->hsegs[i].labd & 1) != 0 && p->hsegs[i].lnk >= 0 &&
          p->hsegs[i].lnk < p->linkslots)
        labelled.insert(p->links[p->hsegs[i].lnk].net);
    for (int i = 0; p->vsegs != nullptr && i < p->vsegslots; ++i)
      if (p->vsegs[i].live && (p->vsegs[i].labd & 1) != 0 && p->vsegs[i].lnk >= 0 &&
          p->vsegs[i].lnk < p->linkslots)
        labelled.insert(p->links[p->vsegs[i].lnk].net);
    for (int i = 0; p->nets != nullptr && i < p->netslots; ++i) {
      const sNet& n = p->nets[i];
      if (!n.inuse) continue;
      std::ostringstream t;
      // Bit 3 marks a lane on a page that draws lanes, a label placed by
      // hand on any other.
      const bool lane =
          (p->lanes_by_udf == 1 || p->lanes_by_udf == 2) && (n.labflags & kNetLabelSwimLane) != 0;
      const int leader = labelled.count(i) != 0 ? 3 : 0;
      // Normalisation: bit 6 of the net flags is always set.
      t << Rect(n.lab_rect) << "|" << n.zag_tx << "," << n.zag_ty << "," << n.zag_ax << ","
        << n.zag_ay << "|" << int(n.netflags | 0x40) << "|" << (n.labflags & (0xFC | leader)) << "|"
        << (lane ? (p->lanes_by_udf == 2 ? RoleId(m, n.icom) : "lane") : ArrowId(m, n.icom)) << "|"
        << (n.lane_udi != nullptr ? Value(m, *n.lane_udi) : "-") << "|"
        << (n.pnet >= 0 && n.pnet < p->netslots ? Id(p->nets[n.pnet].qnid) : "(none)") << "|"
        << FontId(m, n.fnt) << "|" << int{n.clr[0]} << "," << int{n.clr[1]} << "," << int{n.clr[2]};
      c["net " + Id(n.qnid)] = t.str();
    }
    for (int b = 0; p->dabs != nullptr && b < p->dabslots; ++b) {
      const sDab& x = p->dabs[b];
      if (!x.inuse) continue;
      std::ostringstream box;
      // Normalisation: activity boxes come first (the key says nothing of
      // the slot); a box bitmap -1 is 0.
      box << Rect(x.rect) << "|" << ActivityId(m, x.actid) << "|" << x.boxnum << "|"
          << FontId(m, x.fnt) << "|" << (x.bmp < 0 ? 0 : x.bmp) << "|" << x.shape << "|"
          << int{x.drawstyle} << "|" << int{x.bmpjust} << "|" << int{x.txtclr} << ","
          << int{x.bkclr} << "," << int{x.titleclr};
      c["box " + page + " " + Id(x.qnid)] = box.str();
    }
    for (int i = 0; p->notes != nullptr && i < p->noteslots; ++i) {
      const sTxt& t = p->notes[i];
      if (!SlotInUse(t)) continue;
      const std::string text = t.text == kNoteViewpoint ? "(viewpoint)"
                               : t.text == kNotePurpose ? "(purpose)"
                                                        : Text(t.text);
      c["text block " + Id(t.qnid)] =
          text + "|" + FontId(m, t.fnt) + "|" + Rect(t.rect) + "|" + std::to_string(t.clr);
    }
    if (p->ruler != nullptr) {
      CPageRuler* r = p->ruler;
      uUdf left{}, right{}, major{}, minor{};
      r->GetLeftValue(left);
      r->GetRightValue(right);
      r->GetMajorInc(major);
      r->GetMinorInc(minor);
      std::ostringstream t;
      t << Text(r->GetLabelStr()) << "|" << r->GetStyle() << "|" << int{r->GetDisplayFlags()} << "|"
        << UdpId(m, r->GetUdpId()) << "|" << int{r->GetBKColor()} << "," << r->GetHashColor() << ","
        << int{r->GetMinorUnitColor()} << "," << r->GetUnitColor() << "," << r->GetLabelTextColor()
        << "|" << FontId(m, r->GetLabelFont()) << "," << FontId(m, r->GetUnitFont()) << "|"
        << left.ival << "," << right.ival << "," << major.ival << "," << minor.ival;
      c["ruler " + Id(r->GetQuillonId())] = t.str();
    }
    if (const sNtree* t = p->ntree) {
      std::ostringstream q2;
      q2 << t->numlevels << "|" << t->defboxwdt << "|" << t->bmphgt << "|" << int{t->dispflags}
         << "|" << int{t->drawbox} << int{t->boxwdtpref} << int{t->drawborder} << int{t->bulletlast}
         << int{t->orthogonal} << "|";
      for (int v : t->sheet) q2 << v << ",";
      c["tree " + page] = q2.str();
      for (int i = 0; i < t->rowslots && t->rows != nullptr; ++i)
        c["chart row " + Id(t->rows[i].qnid)] = std::to_string(t->rows[i].firstbox) + "|" +
                                                std::to_string(t->rows[i].nrowboxes) + "|" +
                                                std::to_string(t->rows[i].maxrowboxes);
      for (int i = 0; i < t->boxslots && t->boxes != nullptr; ++i) {
        const sNbox& b = t->boxes[i];
        c["chart box " + Id(b.qnid)] =
            Rect(b.rect) + "|" + std::to_string(b.hasparent) + "|" + std::to_string(b.parent) +
            "|" + RRGAssociationId(m, b.rrgref) + "|" + std::to_string(b.clr[0]) + "," +
            std::to_string(b.clr[1]) + "," + std::to_string(b.clr[2]);
      }
    }
  }
}

Canon CanonicalForm(sModel* m) {
  Canon c;
  c["model"] =
      Text(m->name) + "|" + Text(m->author) + "|" + Text(m->purpose) + "|" + Text(m->status);
  // The model's second and third ids, its further text and its branch log.
  std::string fields = Id(m->qnid2) + "|" + Id(m->qnid3) + "|" + Text(m->defnote) + "|";
  for (int i = 0; m->brlog != nullptr && i < m->nbrlog; ++i)
    fields += Id(m->brlog[i].qnid) + "," + std::to_string(m->brlog[i].word1) + "," +
              std::to_string(m->brlog[i].word2) + ";";
  c["model fields"] = fields;
  ActivitiesAndArrows(m, c);
  Udps(m, c);
  DataModel(m, c);
  RoleDictionary(m, c);
  for (int i = 0; i < m->costctrslots; ++i)
    if (m->costctrs[i].inuse)
      c["cost centre " + Id(m->costctrs[i].qnid)] =
          Text(m->costctrs[i].name) + "|" + Text(m->costctrs[i].defn);
  for (int i = 0; i < m->fontslots; ++i)
    if (m->fonts[i].inuse)
      c["font " + Id(m->fonts[i].qnid)] = std::to_string(m->fonts[i].ptsize) + "|" +
                                          m->fonts[i].logfont.lfFaceName + "|" +
                                          std::to_string(m->fonts[i].logfont.lfHeight) + "|" +
                                          std::to_string(m->fonts[i].logfont.lfWeight);
  if (m->pal != nullptr) {
    std::ostringstream s;
    s << m->pal->palVersion << "|";
    for (int i = 0; i < m->pal->palNumEntries; ++i) {
      const sPalEntry& e = m->pal->palPalEntry[i];
      s << int{e.peRed} << "." << int{e.peGreen} << "." << int{e.peBlue} << "." << int{e.peFlags}
        << " ";
    }
    c["palette"] = s.str();
  }
  Diagrams(m, c);
  return c;
}

void ExpectSame(const Canon& before, const Canon& after) {
  for (const auto& [key, value] : before) {
    auto it = after.find(key);
    if (it == after.end()) {
      ADD_FAILURE() << "lost: " << key << " = " << value;
      continue;
    }
    if (it->second == value) continue;
    // The fields that differ, so that a long line shows its fault.
    std::string fields;
    std::istringstream was(value), is(it->second);
    std::string a, b;
    for (int field = 0;; ++field) {
      const bool hasA = static_cast<bool>(std::getline(was, a, '|'));
      const bool hasB = static_cast<bool>(std::getline(is, b, '|'));
      if (!hasA && !hasB) break;
      if (!hasA) a = "(missing)";
      if (!hasB) b = "(missing)";
      if (a != b) fields += " field " + std::to_string(field) + ": " + a + " -> " + b + ";";
    }
    ADD_FAILURE() << key << ":" << fields;
  }
  for (const auto& [key, value] : after)
    if (before.find(key) == before.end()) ADD_FAILURE() << "new: " << key << " = " << value;
}

class RoundTripTest : public ModelLibraryTest {
 protected:
  // records -> framework -> records; null on a failure.
  static sModel* RoundTrip(sModel* m) {
    xvDataExtractor x(m, 1);
    if (x.BuildModel() != xvDataExtractor::Success) return nullptr;
    MBModel* model = x.AdoptModel();
    sModel* restored = nullptr;
    {
      xvModelRestore restore(model);
      if (restore.RestoreFromCore() == KWTTrue) restored = restore.AdoptModel();
    }
    model->Expunge(KWTFalse);
    return restored;
  }
};

TEST_F(RoundTripTest, TheSampleModelComesBackWholeAndSavesAsAModelFile) {
  const std::string path = (pm::test::TempDir() / "round-trip-sample.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  std::string name = path;
  sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(m, nullptr);
  GiveIds(m);
  const Canon before = CanonicalForm(m);
  // Every diagram and box of the sample is compared.
  auto kinds = [&before](const std::string& kind) {
    std::size_t n = 0;
    for (const auto& entry : before) n += entry.first.rfind(kind, 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(kinds("diagram "), static_cast<std::size_t>(pm::samples::kSampleDiagramCount));
  EXPECT_EQ(kinds("box "), 1u + 3 + 2 + 2);
  EXPECT_EQ(kinds("udp "), 3u);
  sModel* restored = RoundTrip(m);
  ASSERT_NE(restored, nullptr);
  {
    SCOPED_TRACE("restored");
    ExpectSame(before, CanonicalForm(restored));
  }
  const std::string saved = (pm::test::TempDir() / "round-trip-restored.xv1").string();
  ASSERT_EQ(pm::procdata::SaveModelFile(restored, saved.c_str(), pm::procdata::kSaveCopy, 0), 1);
  std::string savedName = saved;
  sModel* reread = pm::procdata::LoadModelFile(savedName.data(), 0);
  ASSERT_NE(reread, nullptr);
  {
    SCOPED_TRACE("read back from its file");
    ExpectSame(before, CanonicalForm(reread));
  }
  free_model(reread);
  free_model(restored);
  free_model(m);
}

// Takes a model made current by the library out of the model list and frees it.
void FreeListed(sModel* m) {
  for (sModel** link = &gp_modelhead; *link != nullptr; link = &(*link)->next)
    if (*link == m) {
      *link = m->next;
      break;
    }
  m->next = nullptr;
  if (gp_cm == m) gp_cm = gp_modelhead;
  free_model(m);
}

std::size_t Count(const Canon& c, const std::string& kind) {
  std::size_t n = 0;
  for (const auto& entry : c) n += entry.first.rfind(kind, 0) == 0 ? 1 : 0;
  return n;
}

TEST_F(RoundTripTest, AGeneratedModelOfEveryRecordKindComesBackWholeAndSavesAsAModelFile) {
  DraftStatus statuses;
  GeneratedModel g;
  sModel* m = g.m;
  GiveIds(m);
  const Canon before = CanonicalForm(m);
  // The form reaches every kind the model holds.
  for (const auto& [kind, n] : std::vector<std::pair<std::string, std::size_t>>{
           {"activity ", 12},   {"duplicates of ", 2},
           {"arrow ", 5},       {"udp ", 9},
           {"category ", 2},    {"entity ", 2},
           {"attribute ", 3},   {"association ", 2},
           {"crud ", 2},        {"irun ", 1},
           {"role-type ", 2},   {"role ", 2},
           {"resource ", 1},    {"role-association ", 2},
           {"cost centre ", 2}, {"diagram ", 8},
           {"link ", 10},       {"net ", 11},
           {"text block ", 3},  {"ruler ", 1},
           {"chart row ", 2},   {"chart box ", 2},
           {"tree ", 2},        {"data model ", 1}}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Count(before, kind), n);
  }
  sModel* restored = RoundTrip(m);
  ASSERT_NE(restored, nullptr);
  {
    SCOPED_TRACE("restored");
    ExpectSame(before, CanonicalForm(restored));
  }
  // Ordinary pages come first, then the FEO pages by decomposition number.
  {
    auto at = [&](int d) {
      for (int i = 0; i < restored->dgrslots; ++i)
        if (restored->dgrs[i].page != nullptr &&
            Id(restored->dgrs[i].page->qnid) == Id(m->dgrs[d].page->qnid))
          return i;
      return -1;
    };
    EXPECT_EQ(at(g.feoEarly), restored->ndgrs - 2);
    EXPECT_EQ(at(g.feoLate), restored->ndgrs - 1);
    EXPECT_LT(at(g.decomposition), at(g.feoEarly));
  }
  // The parents the restore derives from the pages: the activities of a
  // decomposition have the activity it decomposes, one on a page that
  // represents no activity has none.
  for (const auto& [child, parent] : std::vector<std::pair<int, int>>{{g.make, g.top},
                                                                      {g.check, g.top},
                                                                      {g.ship, g.top},
                                                                      {g.unit, g.make},
                                                                      {g.laneWork, -1}}) {
    const std::string id = Id(m->act_ids[child]);
    SCOPED_TRACE(id);
    for (int i = 0; i < restored->actslots; ++i)
      if (restored->acts[i].inuse && Id(restored->act_ids[i]) == id) {
        EXPECT_EQ(ActivityId(restored, restored->acts[i].orig), ActivityId(m, parent));
      }
  }
  // Normalisation: the node where the nets meet is one object, so every
  // link end at it carries the id of the first link that reached it.
  {
    const sPage* p = nullptr;
    for (int d = 0; d < restored->dgrslots; ++d)
      if (restored->dgrs[d].page != nullptr &&
          Id(restored->dgrs[d].page->qnid) == Id(m->dgrs[g.decomposition].page->qnid))
        p = restored->dgrs[d].page;
    ASSERT_NE(p, nullptr);
    std::set<std::string> nodeIds;
    auto atNode = [&](int x, int y) { return x == g.nodeX && y == g.nodeY; };
    for (int i = 0; p->hsegs != nullptr && i < p->hsegslots; ++i) {
      const sHseg& h = p->hsegs[i];
      if (h.src_conn != 0 && atNode(h.x1, h.y)) nodeIds.insert(Id(p->links[h.lnk].qnids[1]));
      if (h.snk_conn != 0 && atNode(h.x2, h.y)) nodeIds.insert(Id(p->links[h.lnk].qnids[2]));
    }
    for (int i = 0; p->vsegs != nullptr && i < p->vsegslots; ++i) {
      const sVseg& v = p->vsegs[i];
      if (v.src_conn != 0 && atNode(v.x, v.y1)) nodeIds.insert(Id(p->links[v.lnk].qnids[1]));
      if (v.snk_conn != 0 && atNode(v.x, v.y2)) nodeIds.insert(Id(p->links[v.lnk].qnids[2]));
    }
    EXPECT_EQ(nodeIds.size(), 1u);
    EXPECT_EQ(nodeIds.count("(none)"), 0u);
  }
  // The model file reader repairs what a model made in memory leaves out
  // (diagram numbers, label leaders, box types): the restored model read
  // back from its file is compared with the generated one read back from its.
  auto reread = [](sModel* model, const char* name) -> sModel* {
    const std::string path = (pm::test::TempDir() / name).string();
    if (pm::procdata::SaveModelFile(model, path.c_str(), pm::procdata::kSaveCopy, 0) != 1)
      return nullptr;
    std::string loaded = path;
    return pm::procdata::LoadModelFile(loaded.data(), 0);
  };
  sModel* original = reread(m, "round-trip-generated.xv1");
  ASSERT_NE(original, nullptr);
  sModel* read = reread(restored, "round-trip-restored.xv1");
  ASSERT_NE(read, nullptr);
  {
    SCOPED_TRACE("read back from its file");
    ExpectSame(CanonicalForm(original), CanonicalForm(read));
  }
  free_model(original);
  free_model(read);
  free_model(restored);
  FreeListed(m);
}

// A model file made with the project's own writer that holds what the
// conversion once lost: an activity cost whose flag byte is 0, a label
// placed by hand on an IDEF0 page, a swim-lane page, the further model text,
// a branch log and the model's three ids. Read, converted, restored, written
// and read again, it compares equal field for field but for the fields the
// conversion resets, checked below each with its reason, and the
// normalisations the canonical form names.
TEST_F(RoundTripTest, AHandMadeModelFileLosesNoCostLabelLaneOrModelField) {
  DraftStatus statuses;
  GeneratedModel g;
  sModel* made = g.m;
  GiveIds(made);
  sActiv& top = made->acts[g.top];
  ASSERT_GE(top.ncosts, 2);
  top.costs[0].ovflags = 0;  // an ordinary cost, as the import stores it
  const double flagZeroCost = top.costs[0].cost;
  ASSERT_EQ(made->dgrs[g.decomposition].meth, kMethIdef0);
  sPage* dp = made->dgrs[g.decomposition].page;
  int hand = -1;
  for (int i = 0; i < dp->netslots && hand < 0; ++i)
    if (dp->nets[i].inuse && dp->nets[i].icom == g.order) hand = i;
  ASSERT_GE(hand, 0);
  dp->nets[hand].labflags |= kNetLabelSwimLane | 0x10;  // placed by hand, hittable
  const std::string handNet = Id(dp->nets[hand].qnid);
  ASSERT_EQ(made->dgrs[g.lanes].meth, kMethSwimLane);
  ASSERT_EQ(made->dgrs[g.lanes].page->lanes_by_udf, 2);
  made->defnote = pm::procdata::DupText("The default note");
  const BYTE guid[16] = {0x6B, 9, 8, 7};
  made->qnid_word = 1;  // bound to the repository when saved
  made->qnid3 = new PtUCObjectId(guid, 900);
  const sBrlog branched{new PtUCObjectId(guid, 901), 3, -4};
  const sBrlog unnamed{nullptr, 0, 7};
  add_to_branch_log(made, &branched);
  add_to_branch_log(made, &unnamed);

  const std::string path = (pm::test::TempDir() / "round-trip-hand-made.xv1").string();
  ASSERT_EQ(pm::procdata::SaveModelFile(made, path.c_str(), pm::procdata::kSaveCopy, 0), 1);
  std::string name = path;
  sModel* file = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(file, nullptr);
  // The file holds what was made.
  ASSERT_GE(file->acts[g.top].ncosts, 2);
  EXPECT_EQ(file->acts[g.top].costs[0].ovflags, 0);
  EXPECT_NE(file->qnid_word, 0u);
  ASSERT_NE(file->qnid2, nullptr);
  ASSERT_NE(file->qnid3, nullptr);
  ASSERT_EQ(file->nbrlog, 2);
  EXPECT_STREQ(file->defnote, "The default note");
  const Canon before = CanonicalForm(file);
  EXPECT_EQ(before.at("model fields"), Id(made->qnid2) + "|" + Id(made->qnid3) +
                                           "|The default note|" + Id(branched.qnid) +
                                           ",3,-4;(none),0,7;");

  sModel* restored = RoundTrip(file);
  ASSERT_NE(restored, nullptr);
  {
    SCOPED_TRACE("restored");
    ExpectSame(before, CanonicalForm(restored));
  }
  auto reread = [](sModel* model, const char* file) -> sModel* {
    const std::string at = (pm::test::TempDir() / file).string();
    if (pm::procdata::SaveModelFile(model, at.c_str(), pm::procdata::kSaveCopy, 0) != 1)
      return nullptr;
    std::string loaded = at;
    return pm::procdata::LoadModelFile(loaded.data(), 0);
  };
  sModel* back = reread(restored, "round-trip-hand-made-restored.xv1");
  ASSERT_NE(back, nullptr);
  // The reader's label repairs run at every read (an unnamed net's label is
  // anchored again the second time), so the restored model read back is
  // compared with the hand-made file read a second time.
  sModel* twice = reread(file, "round-trip-hand-made-twice.xv1");
  ASSERT_NE(twice, nullptr);
  {
    SCOPED_TRACE("read back from its file");
    ExpectSame(CanonicalForm(twice), CanonicalForm(back));
  }
  free_model(twice);
  for (sModel* after : {restored, back}) {
    SCOPED_TRACE(after == restored ? "restored" : "read back");
    // The hand-placed label keeps its arrow and its flags.
    const sNet* net = nullptr;
    for (int d = 0; d < after->dgrslots && net == nullptr; ++d)
      for (int i = 0; after->dgrs[d].page != nullptr && i < after->dgrs[d].page->netslots; ++i)
        if (after->dgrs[d].page->nets[i].inuse && Id(after->dgrs[d].page->nets[i].qnid) == handNet)
          net = &after->dgrs[d].page->nets[i];
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(ArrowId(after, net->icom), ArrowId(file, g.order));
    EXPECT_EQ(net->labflags & 0x18, 0x18);
    // Reset: the model's repository word. The framework model is the
    // repository's own copy, and the repository flow that restores it binds
    // the new model itself.
    EXPECT_EQ(after->qnid_word, 0u);
    // Reset: a cost's flag byte. The framework keeps only whether the cost
    // overrides the leaves; the restore writes 2 for that and 1 for any other
    // cost, so the flag-0 cost comes back, as a cost, with 1.
    int found = 0;
    for (int i = 0; i < after->actslots; ++i) {
      if (!after->acts[i].inuse || Id(after->act_ids[i]) != Id(file->act_ids[g.top])) continue;
      for (int k = 0; k < after->acts[i].ncosts; ++k)
        if (after->acts[i].costs[k].cost == flagZeroCost) {
          ++found;
          EXPECT_EQ(after->acts[i].costs[k].ovflags, 1);
        }
    }
    EXPECT_EQ(found, 1);
  }
  free_model(back);
  free_model(restored);
  free_model(file);
  FreeListed(made);
}

}  // namespace
}  // namespace procconvert_test
