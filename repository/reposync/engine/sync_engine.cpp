/*
 * Brings a process model and a data model of the repository into step, in either direction.
 * RunSynchronization takes the locks, opens one transaction, loads both models into in-memory
 * wrappers, lets the pull or the push step change those wrappers, and then writes out what was
 * marked. Objects of the two sides find each other by origin text: a process object stores the
 * origin text of its data counterpart, and names serve as the fallback for objects without a link.
 * The changing steps touch memory alone and set isNew and changed on the records; the writers
 * decide from these flags which rows to send. The data model has to be loaded first, because
 * loading the process model looks for the link object that carries the data model's origin text.
 */
#include "repository/reposync/engine/sync_engine.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/resources.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/population.h"
#include "repository/repocore/qn_object.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/reposync/sync_reads.h"
#include "repository/reposync/sync_records.h"

namespace pm::reposync {
namespace {

// Process-model properties beyond name and definition.
constexpr long kEntityLink = 858, kAttributeLink = 856, kModelLinkText = 1312;
// Data-model properties of new objects.
constexpr long kSkipA = 686, kSkipB = 196, kMember = 467, kBlobRef = 476, kDrawnEntity = 751;
// Both are values of the property kDataType: a data model of type 2 is refused, and an entity of
// type 17 is loaded with skip set.
constexpr long kPhysicalModel = 2, kSkippedEntityType = 17;

// A missing text and the placeholder for "no origin" both count as no link. The loader then leaves
// the link string empty, so later code can test it with empty().
bool Linked(const std::optional<std::string>& text) {
  return text && !IsNoOriginText(text->c_str());
}

// Every loaded or created wrapper goes to the front of its list, and every
// walk starts at the front.
template <typename T>
using List = std::deque<std::unique_ptr<T>>;

// The wrapper lives behind a unique_ptr, so the returned reference, and raw pointers such as owner
// or DArea::members, stay valid while more wrappers are put in front.
template <typename T>
T& Front(List<T>& list) {
  list.push_front(std::make_unique<T>());
  return *list.front();
}

// ---- Process model ----
struct PEntity;
// The link to a data attribute is the origin text in linked, empty when there is none. owner must
// be set wherever one is made, because UpdateProcessAttribute marks the owning entity as changed
// too.
struct PAttribute {
  SyncerRecord r{SyncSide::kProcess};
  // An attribute with only set is left out of the push to the data model. generated is cleared
  // whenever the attribute gets a link.
  bool only = false, generated = false;
  std::string linked;
  PEntity* owner = nullptr;
};
// An entity belongs to a data model through linkedModel and to one entity in it through linked.
// Either may be empty without the other.
struct PEntity {
  SyncerRecord r{SyncSide::kProcess};
  bool only = false, generated = false;
  // linkedModel holds the origin text of the data model, not an id. It is read through the link
  // object that the entity's model reference names.
  std::string linked, linkedModel;
  List<PAttribute> attributes;
};
struct PActivity {
  SyncerRecord r{SyncSide::kProcess};
  // Empty after loading; PushProcessModel fills it from the associations.
  std::vector<PEntity*> entities;
};
// Ties an entity to the activities that use it. entity stays null when neither the entity
// reference nor the attribute reference leads to a loaded entity, and the push then passes over
// the association.
struct PAssociation {
  long entityId = 0, attributeId = 0;
  std::vector<long> activities;
  PEntity* entity = nullptr;
};
struct PModel {
  SyncerRecord r{SyncSide::kProcess};
  // The object in the process model that stands for the data model; its text is that model's
  // origin text. Entities refer to it to say which data model they belong to.
  SyncerRecord link{SyncSide::kProcess};
  std::string linkText;
  List<PEntity> entities;
  List<PActivity> activities;
  std::vector<PAssociation> associations;
};

// ---- Data model ----
struct DEntity;
struct DAttribute {
  SyncerRecord r{SyncSide::kData};
  // Set when loaded; a skipped object is neither pulled nor linked, but it stays in the list and
  // so still counts as present.
  bool skip = false;
};
struct DEntity {
  SyncerRecord r{SyncSide::kData};
  bool skip = false;
  List<DAttribute> attributes;
};
struct DArea {
  SyncerRecord r{SyncSide::kData};
  // members holds the entities known to be in the area, added just those this run has to write.
  std::vector<DEntity*> members, added;
};
struct DModel {
  SyncerRecord r{SyncSide::kData};
  std::string name;
  List<DEntity> entities;
  List<DArea> areas;
  // Object ids that new data objects are attached to; 0 when the model has no such object.
  long blob = 0, mainArea = 0, display = 0;
};

// Class ids differ between repositories, so they are looked up by name in each run. An id of 0
// means that the class name was not found.
struct ClassIds {
  long area = 0, display = 0, entity = 0, attribute = 0, processAttribute = 0, processEntity = 0,
       drawing = 0, link = 0;
};

// With several rows the last one counts: 12 and 15 give 15. No row gives 0.
long LastValue(const std::string& query) {
  const std::vector<long> values = QueryLongs(query);
  return values.empty() ? 0 : values.back();
}
// The group of a key; empty without one.
const std::vector<long>& GroupOf(const std::unordered_map<long, std::vector<long>>& groups,
                                 long key) {
  // Static, so that the reference returned for an unknown key outlives the call.
  static const std::vector<long> kNone;
  const auto found = groups.find(key);
  return found != groups.end() ? found->second : kNone;
}

// Unlike LastValue this takes the first usable row: 0, 8, 9 gives 8.
long FirstNonzero(const std::vector<long>& values) {
  for (long v : values)
    if (v != 0) return v;
  return 0;
}

ClassIds LookUpClasses() {
  ClassIds c;
  c.area = LastValue("SELECT ClassId FROM qnClass WHERE ClassName='038 Subject Area'");
  c.display = LastValue("SELECT ClassId FROM qnClass WHERE ClassName='039 Stored Display'");
  c.entity = LastValue("SELECT ClassId FROM qnClass WHERE ClassName='003 Entity'");
  c.attribute = LastValue("SELECT ClassId FROM qnClass WHERE ClassName='005 Attribute'");
  c.processAttribute = LastValue("SELECT ClassId FROM qnClass WHERE ClassName='XVTevroAttribute'");
  c.processEntity = LastValue("SELECT ClassId FROM qnClass WHERE ClassName='XVTevroEntity'");
  c.drawing = LastValue("SELECT ClassId FROM qnClass WHERE ClassName='100 Drawing Object Entity'");
  c.link = LastValue(" SELECT ClassId from qnClass WHERE\tClassName = 'XVTVModel'");
  return c;
}

// A fresh origin for a record made by this run.
bool NewRecord(SyncerRecord& r, SyncFailure& failure) {
  BYTE id[20] = {};
  // NewOriginId reports no code of its own, so -1 is set. It must not be 0, since the code later
  // ends the transaction as failed.
  if (!NewOriginId(id)) {
    failure.what = "a new origin id";
    failure.code = -1;
    return false;
  }
  r.SetOrigin(id);
  // isNew makes the writers create the object before its rows. Until then the record is known by
  // its origin text, so links to it must use that text and not its object id.
  r.isNew = true;
  r.changed = true;
  return true;
}

// ---- Loading ----
void LoadProcessNames(const ModelReads& reads, SyncerRecord& r) {
  // Loading passes true here; the steps that change a record pass false.
  r.SetName(reads.Text(SyncSide::kProcess, r.objectId, ZQProperty::kName), true);
  r.SetDefinition(reads.Text(SyncSide::kProcess, r.objectId, ZQProperty::kDefinitionString), true);
}

void LoadDataNames(const ModelReads& reads, SyncerRecord& r) {
  r.SetName(reads.Text(SyncSide::kData, r.objectId, kDataName), true);
  r.AddInteger(kDataType, reads.Integer(SyncSide::kData, r.objectId, kDataType));
  r.SetDefinition(reads.Text(SyncSide::kData, r.objectId, kDataDefinition), true);
}

// Reads the flags 798 and 799 of a process entity or attribute.
void LoadFlags(const ModelReads& reads, SyncerRecord& r, bool& only, bool& generated) {
  const long o = reads.Integer(SyncSide::kProcess, r.objectId, ZQProperty::kArdelOnlyFlag);
  // The two flags are read differently: a stored -1 gives only = false but generated = true.
  only = o > 0;
  r.AddInteger(ZQProperty::kArdelOnlyFlag, o);
  const long g = reads.Integer(SyncSide::kProcess, r.objectId, ZQProperty::kArdelGeneratedFlag);
  generated = g != 0;
  r.AddInteger(ZQProperty::kArdelGeneratedFlag, g);
}

// Needs the origin text of the loaded data model. With sourceIsData set, associations and
// activities are left out, because just the push turns them into subject areas.
bool LoadProcessModel(PModel& m, long modelId, const DModel& data, bool sourceIsData,
                      const ClassIds& classes, SyncFailure& failure) {
  const ModelReads reads(
      modelId, {ZQProperty::kName, ZQProperty::kDefinitionString, ZQProperty::kTVEntityType,
                ZQProperty::kArdelOnlyFlag, ZQProperty::kArdelGeneratedFlag,
                ZQProperty::kTVModelRef, kEntityLink, kAttributeLink, kModelLinkText,
                ZQProperty::kEntityRef, ZQProperty::kAttributeRef, ZQProperty::kActivityRef});
  m.r.objectId = modelId;
  reads.Origin(m.r);
  // The link object of this data model, else a new one.
  bool chosen = false;
  {
    std::vector<long> ids = QueryLongs(FormatQuery(
        " SELECT \t\tqno.ObjectId,qno.OriginId \t\tFROM \t\tqnObject qno \t\tWHERE "
        "\t\t(qno.EndVersion is null or qno.EndVersion = 0) \t\tand qno.ContainerId = %d "
        "\t\tand qno.ContextId = qno.ContainerId \t\tand qno.MasterId = qno.ObjectId \t\tand "
        "qno.ClassId = %d",
        modelId, classes.link));
    // Walks from the last row back. If the objects 5 and 9 both carry the data model's origin
    // text, 9 is taken and the loop ends.
    for (auto it = ids.rbegin(); it != ids.rend() && !chosen; ++it) {
      const std::optional<std::string> text = reads.Text(SyncSide::kProcess, *it, kModelLinkText);
      if (SyncTextsEqual(text.value_or(std::string()), data.r.originText)) {
        m.link.objectId = *it;
        reads.Origin(m.link);
        m.link.name = reads.Text(SyncSide::kProcess, *it, ZQProperty::kName);
        m.linkText = data.r.originText;
        chosen = true;
      }
    }
  }
  // No link object for this data model yet: a record is prepared here and WriteProcessModel
  // creates the object, so its object id must not be relied on before that.
  if (!chosen) {
    if (!NewRecord(m.link, failure)) return false;
    m.linkText = data.r.originText;
    m.r.changed = true;
  }
  LoadProcessNames(reads, m.r);

  std::unordered_set<long> seen;
  for (long id : QueryLongs(FormatQuery(
           "SELECT  \tmo.ObjectId, mo.OriginId FROM qnClass mc, qnObject mo  WHERE "
           "mc.ClassId=mo.ClassId and mo.MasterId=mo.ObjectId and \t ClassName='XVTevroEntity' "
           "and (mo.EndVersion is NULL or mo.EndVersion=0)\t and mc.ClientId=2 and "
           "mo.ContainerId=%d and mc.ClientId=2",
           modelId))) {
    // An id may come back in several rows; the first one makes the wrapper. As each goes to the
    // front, the rows 3, 7, 3 give the list 7, 3.
    if (id == 0 || !seen.insert(id).second) continue;
    PEntity& e = Front(m.entities);
    e.r.objectId = id;
    reads.Origin(e.r);
  }
  // The model's attributes in one query, by the entity they belong to.
  const std::unordered_map<long, std::vector<long>> attributes = QueryLongsBySecond(
      FormatQuery("SELECT mo.ObjectId,  mo.ContextId FROM qnClass mc,qnObject mo WHERE "
                  "mc.ClassId=mo.ClassId and mo.MasterId=mo.ObjectId and\t "
                  "mc.ClassName='XVTevroAttribute' and (mo.EndVersion is NULL or "
                  "mo.EndVersion=0)\tand mo.ContainerId=%d \tand mc.ClientId=2",
                  modelId));
  for (auto& ep : m.entities) {
    PEntity& e = *ep;
    e.r.SetName(reads.Text(SyncSide::kProcess, e.r.objectId, ZQProperty::kName), true);
    e.r.AddInteger(ZQProperty::kTVEntityType,
                   reads.Integer(SyncSide::kProcess, e.r.objectId, ZQProperty::kTVEntityType));
    e.r.SetDefinition(reads.Text(SyncSide::kProcess, e.r.objectId, ZQProperty::kDefinitionString),
                      true);
    LoadFlags(reads, e.r, e.only, e.generated);
    // The reference names a link object, whose text in turn is the origin text of a data model. A
    // placeholder text leaves the entity without a model.
    if (const long ref = reads.Reference(e.r.objectId, ZQProperty::kTVModelRef); ref != 0) {
      const std::optional<std::string> t = reads.Text(SyncSide::kProcess, ref, kModelLinkText);
      e.linkedModel = Linked(t) ? *t : std::string();
    }
    const std::optional<std::string> t = reads.Text(SyncSide::kProcess, e.r.objectId, kEntityLink);
    if (Linked(t)) {
      e.linked = *t;
      e.r.AddLoadedText(kEntityLink, t);
    }
    // Attributes are fetched through their entity, so those whose context is not one of the loaded
    // entities do not enter the model.
    for (long id : GroupOf(attributes, e.r.objectId)) {
      if (id == 0) continue;
      PAttribute& a = Front(e.attributes);
      a.r.objectId = id;
      a.owner = &e;
      reads.Origin(a.r);
      LoadProcessNames(reads, a.r);
      LoadFlags(reads, a.r, a.only, a.generated);
      const std::optional<std::string> at = reads.Text(SyncSide::kProcess, id, kAttributeLink);
      if (Linked(at)) {
        a.linked = *at;
        a.r.AddLoadedText(kAttributeLink, at);
        // A linked attribute counts as not generated, whatever the stored flag says.
        a.generated = false;
      }
    }
  }
  // The pull needs no associations or activities, which spares a query for every association.
  if (sourceIsData) return true;

  for (long id : QueryLongs(FormatQuery(
           "SELECT \t\tmo.ObjectId,mo.OriginId \tFROM \t\tqnObject mo,\t\tqnClass mc\tWHERE "
           "\t\t\tmo.ClassId=mc.ClassId \t\t\tand mc.ClassName='XVAssociation' \t\t\tand "
           "mo.ObjectId=mo.MasterId \t\t\tand (mo.EndVersion is NULL or mo.EndVersion =0)\t\t\tand "
           "mo.ContainerId=%d and mc.ClientId=2",
           modelId))) {
    PAssociation a;
    a.entityId = reads.Reference(id, ZQProperty::kEntityRef);
    a.attributeId = reads.Reference(id, ZQProperty::kAttributeRef);
    // The objects below an association, of either class, name the activities that use it. An
    // activity can appear twice here; the push takes each entity once per activity.
    for (long use : QueryLongs(FormatQuery(
             "SELECT mo.ObjectId , mo.OriginId\tFROM \t\tqnObject mo,\t\tqnClass mc\tWHERE "
             "\t\t(mo.EndVersion is NULL or mo.EndVersion = 0)   \t\tand mo.ObjectId = "
             "mo.MasterId \t\tand mo.ContextId = %d \t\tand mc.ClassId=mo.ClassId \t\tand "
             "(mc.ClassName='XVCRUD' or mc.ClassName='XVIRUN')",
             id)))
      if (const long activity = reads.Reference(use, ZQProperty::kActivityRef); activity != 0)
        a.activities.push_back(activity);
    for (auto& e : m.entities)
      if (e->r.objectId == a.entityId) {
        a.entity = e.get();
        break;
      }
    // The attribute reference is the second way to the entity. With an unresolved entity reference
    // and attribute 42 found on entity 7, the association gets entity 7. An entity that was
    // resolved directly is kept even if the attribute sits on another one.
    if (a.attributeId != 0) {
      bool onResolved = false;
      if (a.entity != nullptr)
        for (auto& at : a.entity->attributes) onResolved |= at->r.objectId == a.attributeId;
      if (!onResolved) {
        for (auto& e : m.entities) {
          bool found = false;
          for (auto& at : e->attributes)
            if (at->r.objectId == a.attributeId) found = true;
          if (found) {
            if (a.entity == nullptr) {
              a.entity = e.get();
              a.entityId = e->r.objectId;
            }
            break;
          }
        }
      }
      // The attribute has served its purpose; from here on the association stands for a whole
      // entity.
      a.attributeId = 0;
    }
    m.associations.push_back(std::move(a));
  }
  for (long id : QueryLongs(FormatQuery(
           "SELECT  \t mo.ObjectId,  mo.OriginId FROM qnClass mc, qnObject mo  WHERE "
           "mc.ClassId=mo.ClassId and mo.MasterId=mo.ObjectId and \t mc.ClassName='XVActivity' "
           "and (mo.EndVersion is NULL or mo.EndVersion=0)  \tand mo.ContainerId=%d and "
           "mc.ClientId=2",
           modelId))) {
    PActivity& a = Front(m.activities);
    a.r.objectId = id;
    reads.Origin(a.r);
    std::optional<std::string> name = reads.Text(SyncSide::kProcess, id, ZQProperty::kName);
    // The name will be compared with and used as a subject area name, so it is put on one line:
    // carriage returns are dropped and line feeds become blanks, which turns "Order\r\nEntry" into
    // "Order Entry".
    std::string clean;
    for (char ch : name.value_or(std::string()))
      if (ch != '\r') clean.push_back(ch == '\n' ? ' ' : ch);
    // A missing name becomes an empty one, which PushProcessModel passes over.
    a.r.name = clean;
    a.r.SetDefinition(reads.Text(SyncSide::kProcess, id, ZQProperty::kDefinitionString), true);
  }
  return true;
}

// The caller's name is kept in m.name beside the stored one in m.r; it is the one that the link
// object gets. withAreas is set for the push.
void LoadDataModel(DModel& m, long modelId, bool withAreas, const std::string& name) {
  const ModelReads reads(modelId, {kDataName, kDataType, kDataDefinition, kSkipA, kSkipB});
  m.name = name;
  m.r.objectId = modelId;
  reads.Origin(m.r);
  m.r.SetName(reads.Text(SyncSide::kData, modelId, kDataName), true);
  m.r.SetDefinition(reads.Text(SyncSide::kData, modelId, kDataDefinition), true);
  // New attributes refer to this object, so it is looked up once for the whole model.
  m.blob = FirstNonzero(QueryLongs(FormatQuery(
      "SELECT qno.ObjectId \t\tFROM \tqnObjectProperty mop,\t\t\tqnObject qno \t\tWHERE "
      "\t\t\tmop.StringValue ='Blob' \t\t\tand mop.PropertyId=130 \t\t\tand qno.ContextId=%d "
      "\t\t\tand qno.ObjectId=mop.ObjectId \t\t\tand qno.ObjectId=qno.MasterId \t\t\tand "
      "((qno.EndVersion is NULL )or (qno.EndVersion = 0))",
      modelId)));
  // New entities are added to this area, and the loop over the other areas in WriteDataModel
  // leaves it out.
  m.mainArea = FirstNonzero(QueryLongs(FormatQuery(
      "SELECT mo.ObjectId,mo.OriginId, mo.ClassId FROM qnObject mo,qnClass mc,qnObjectProperty "
      "mop WHERE mc.ClassId = mo.ClassId and mo.MasterId=mo.ObjectId and mc.ClassName='038 "
      "Subject Area' and (mo.EndVersion is NULL or mo.EndVersion=0) and mop.PropertyId=1 and "
      "mop.ObjectId=mo.ObjectId  and mo.ContainerId=%d and mop.StringValue='<Main Subject "
      "Area>'",
      modelId)));
  const std::vector<long> display = QueryLongs(FormatQuery(
      "SELECT MIN (mo.ObjectId) FROM qnObject mo,qnClass mc WHERE (mo.EndVersion is NULL or "
      "mo.EndVersion=0) and mc.ClassId = mo.ClassId and mo.MasterId=mo.ObjectId and "
      "mc.ClassName='039 Stored Display' and mo.ContainerId=%d ",
      modelId));
  // The lowest id among the model's stored displays; the drawing objects of new entities are
  // created under it.
  m.display = display.empty() ? 0 : display.front();

  std::unordered_set<long> seen;
  for (long id : QueryLongs(FormatQuery(
           "SELECT  mo.ObjectId, mo.OriginId FROM qnClass mc, qnObject mo ,qnObjectProperty mop  "
           "WHERE mc.ClassId=mo.ClassId and mo.MasterId=mo.ObjectId and \t mc.ClassName='003 "
           "Entity' and (mo.EndVersion is NULL or mo.EndVersion=0)  \tand mo.ContainerId=%d and "
           "mc.ClientId=1\tand mop.ObjectId = mo.ObjectId and mop.PropertyId = 1",
           modelId))) {
    // An entity with more than one name row is one entity.
    if (id == 0 || !seen.insert(id).second) continue;
    DEntity& e = Front(m.entities);
    e.r.objectId = id;
    reads.Origin(e.r);
    // Any one of the three conditions is enough. Attributes below use the two flags but have no
    // type test.
    e.skip = reads.Integer(SyncSide::kData, id, kSkipA) > 0 ||
             reads.Integer(SyncSide::kData, id, kSkipB) > 0 ||
             reads.Integer(SyncSide::kData, id, kDataType) == kSkippedEntityType;
  }
  // The model's attributes in one query, by the entity they belong to.
  const std::unordered_map<long, std::vector<long>> attributes = QueryLongsBySecond(FormatQuery(
      "SELECT mo.ObjectId, mo.ContextId FROM qnClass mc,qnObject mo WHERE "
      "mc.ClassId=mo.ClassId and mo.MasterId=mo.ObjectId and\t mc.ClassName='005 "
      "Attribute' and (mo.EndVersion is NULL  or mo.EndVersion=0)\tand mo.ContainerId=%d "
      "\tand mc.ClientId=1",
      modelId));
  for (auto& ep : m.entities) {
    DEntity& e = *ep;
    LoadDataNames(reads, e.r);
    for (long id : GroupOf(attributes, e.r.objectId)) {
      if (id == 0) continue;
      DAttribute& a = Front(e.attributes);
      a.r.objectId = id;
      reads.Origin(a.r);
      a.skip = reads.Integer(SyncSide::kData, id, kSkipA) > 0 ||
               reads.Integer(SyncSide::kData, id, kSkipB) > 0;
    }
    for (auto& a : e.attributes) LoadDataNames(reads, a->r);
  }
  // The pull does not look at subject areas.
  if (!withAreas) return;
  for (long id : QueryLongs(FormatQuery(
           "SELECT  mo.ObjectId,  mo.OriginId FROM qnClass mc,qnObject mo WHERE "
           "mc.ClassId=mo.ClassId and mo.MasterId=mo.ObjectId and\t mc.ClassName='038 Subject "
           "Area' and (mo.EndVersion is NULL or mo.EndVersion=0) \tand mo.ContainerId=%d \tand "
           "mc.ClientId=1",
           modelId))) {
    DArea& a = Front(m.areas);
    a.r.objectId = id;
    reads.Origin(a.r);
    a.r.SetName(reads.Text(SyncSide::kData, id, kDataName), true);
    a.r.SetDefinition(reads.Text(SyncSide::kData, id, kDataDefinition), true);
    for (long member : QueryLongs(FormatQuery(
             "select mop.ValueObjectId FROM qnObject qno,qnObjectProperty mop WHERE \t "
             "mop.PropertyId=%d  \t and qno.ObjectId=mop.ObjectId \t and qno.ObjectId=%d",
             kMember, id))) {
      if (member == 0) continue;
      // Members that are not among the loaded entities are dropped, so members holds no null
      // pointers.
      for (auto& e : m.entities)
        if (e->r.objectId == member) {
          a.members.push_back(e.get());
          break;
        }
    }
  }
}

// ---- Look-ups ----
template <typename T>
T* ByOrigin(List<T>& list, const std::string& text) {
  // Without this test an empty link could match a record that has no origin text.
  if (text.empty()) return nullptr;
  for (auto& w : list)
    if (w->r.originText == text) return w.get();
  return nullptr;
}
template <typename T>
T* ByName(List<T>& list, const std::optional<std::string>& name) {
  // The walk starts at the front, so of two equal names the one loaded or created last is
  // returned.
  for (auto& w : list)
    if (SyncTextsEqual(w->r.name, name)) return w.get();
  return nullptr;
}
// The first attribute of that name; the search ends at the first one
// without a name.
template <typename T>
T* AttributeByName(List<T>& list, const std::optional<std::string>& name) {
  for (auto& w : list) {
    // With the names A, none, B a search for B ends at the second attribute and returns null,
    // which the callers take as "not there".
    if (!w->r.name || w->r.name->empty()) return nullptr;
    if (SyncTextsEqual(w->r.name, name)) return w.get();
  }
  return nullptr;
}
// The text must not be empty: entities without a link hold an empty string and would match it.
PEntity* ByLink(PModel& m, const std::string& text) {
  for (auto& e : m.entities)
    if (e->linked == text) return e.get();
  return nullptr;
}

void CarryAll(const SyncerRecord& from, SyncerRecord& to) {
  for (const SyncerPropertyValue& v : from.properties) v.CarryTo(to);
}

// ---- Data model to process model ----
void CreateProcessAttribute(PEntity& e, const DAttribute& d, SyncFailure& failure) {
  // This walk covers the whole list, unlike AttributeByName. An attribute of the same name behind
  // an unnamed one is therefore still found, and no second one is made.
  for (auto& a : e.attributes)
    if (SyncTextsEqual(a->r.name, d.r.name)) return;
  PAttribute& a = Front(e.attributes);
  a.owner = &e;
  a.r.SetName(d.r.name, false);
  a.r.SetDefinition(d.r.definition, false);
  // The result is not tested here. A failure stays in the failure argument, and RunSynchronization
  // looks at it before anything is written.
  NewRecord(a.r, failure);
  e.r.changed = true;
  a.linked = d.r.originText;
  a.r.AddChangedText(kAttributeLink, a.linked);
  a.generated = false;
  CarryAll(d.r, a.r);
}

// Expects an attribute that is linked to d or has no link yet; UpdateFromDataEntity filters out
// those linked elsewhere. Changes mark both the attribute and its entity, and a run without
// differences marks neither.
bool UpdateProcessAttribute(PAttribute& a, const DAttribute& d) {
  PEntity& e = *a.owner;
  bool changed = false;
  if (!SyncTextsEqual(a.r.name, d.r.name)) {
    // The old value is dropped first, so that the name value in the record is the one from the
    // data side.
    a.r.ForgetValue(ZQProperty::kName);
    a.r.SetName(d.r.name, false);
    changed = true;
  }
  if (!SyncTextsEqual(a.r.definition, d.r.definition)) {
    a.r.ForgetValue(ZQProperty::kDefinitionString);
    a.r.SetDefinition(d.r.definition, false);
    changed = true;
  }
  if (a.linked.empty()) {
    a.linked = d.r.originText;
    a.r.AddChangedText(kAttributeLink, a.linked);
    a.generated = false;
    changed = true;
  }
  if (changed) a.r.changed = e.r.changed = true;
  if (a.linked != d.r.originText) return false;
  // A value present on both sides marks a change when AssignTo reports one. A value missing here
  // is carried over if the property has a counterpart, that is, a nonzero id.
  for (const SyncerPropertyValue& v : d.r.properties) {
    if (SyncerPropertyValue* mine = a.r.FindValue(CounterpartProperty(v.propertyId))) {
      if (v.AssignTo(*mine)) a.r.changed = e.r.changed = changed = true;
    } else if (CounterpartProperty(v.propertyId) != 0) {
      v.CarryTo(a.r);
      a.r.changed = e.r.changed = changed = true;
    }
  }
  return changed;
}

// Looks for the process entity by link first, so a renamed data entity still finds its partner and
// passes its new name on. The name is tried when no link matches.
void UpdateFromDataEntity(PModel& m, const DModel& data, DEntity& d, SyncFailure& failure) {
  PEntity* e = ByLink(m, d.r.originText);
  if (e == nullptr) {
    e = ByName(m.entities, d.r.name);
    // The entity of that name is linked to another data entity. It is left alone, and no second
    // entity of the same name is made.
    if (e != nullptr && !e->linked.empty()) return;
  }
  if (e == nullptr) {
    PEntity& n = Front(m.entities);
    n.r.SetName(d.r.name, false);
    n.r.SetDefinition(d.r.definition, false);
    NewRecord(n.r, failure);
    m.r.changed = true;
    n.linked = d.r.originText;
    n.r.AddChangedText(kEntityLink, n.linked);
    // WriteProcessModel writes the reference to the link object when this text equals the data
    // model's origin text, so no reference value is added here.
    n.linkedModel = data.r.originText;
    n.generated = false;
    for (auto& a : d.attributes)
      if (!a->skip) CreateProcessAttribute(n, *a, failure);
    CarryAll(d.r, n.r);
    return;
  }
  // An entity marked this way is not touched by the pull, even when its link matches.
  if (e->only) return;
  if (e->linked.empty()) {
    e->linked = d.r.originText;
    e->r.AddChangedText(kEntityLink, e->linked);
    e->linkedModel = data.r.originText;
    e->generated = false;
    e->r.changed = true;
  }
  if (!SyncTextsEqual(e->r.name, d.r.name)) {
    e->r.ForgetValue(ZQProperty::kName);
    e->r.SetName(d.r.name, false);
    e->r.changed = true;
  }
  if (!SyncTextsEqual(e->r.definition, d.r.definition)) {
    e->r.ForgetValue(ZQProperty::kDefinitionString);
    e->r.SetDefinition(d.r.definition, false);
    e->r.changed = true;
  }
  for (auto& da : d.attributes) {
    if (da->skip) continue;
    PAttribute* a = nullptr;
    // The link decides before the name here too, so a renamed attribute is updated and not created
    // again.
    for (auto& pa : e->attributes)
      if (pa->linked == da->r.originText) {
        a = pa.get();
        break;
      }
    bool byName = false;
    if (a == nullptr) {
      a = AttributeByName(e->attributes, da->r.name);
      byName = a != nullptr;
    }
    // Nothing found makes a new attribute. One found by link, or by name without a link, is
    // updated. One found by name that is linked elsewhere stays as it is.
    if (a == nullptr) {
      CreateProcessAttribute(*e, *da, failure);
    } else if (!(byName && !a->linked.empty())) {
      UpdateProcessAttribute(*a, *da);
    }
  }
  for (const SyncerPropertyValue& v : d.r.properties) {
    if (SyncerPropertyValue* mine = e->r.FindValue(CounterpartProperty(v.propertyId)))
      v.AssignTo(*mine);
    else
      v.CarryTo(e->r);
  }
}

// Searches all entities, so an attribute that was moved to another data entity does not count as
// gone.
bool DataHasAttribute(DModel& data, const std::string& text) {
  for (auto& e : data.entities)
    if (ByOrigin(e->attributes, text) != nullptr) return true;
  return false;
}

// Marks process objects whose data counterpart no longer exists, by setting only. Entities without
// a link or of another data model are passed over.
void MarkOrphans(PModel& m, DModel& data) {
  for (auto& e : m.entities) {
    if (e->linkedModel != data.r.originText || e->linked.empty()) continue;
    // Skipped data entities are still in the list, so their process partners are not taken for
    // orphans.
    const bool gone = ByOrigin(data.entities, e->linked) == nullptr;
    if (gone) {
      e->only = true;
      e->r.changed = true;
    }
    for (auto& a : e->attributes) {
      // The walk ends at the first attribute without a link. When the data entity still exists it
      // also ends after the first attribute marked; when it is gone the walk goes on.
      if (a->linked.empty()) break;
      if (!DataHasAttribute(data, a->linked)) {
        a->only = true;
        a->r.changed = true;
        e->r.changed = true;
        if (!gone) break;
      }
    }
  }
}

void PullDataModel(PModel& m, DModel& data, SyncFailure& failure) {
  for (auto& d : data.entities)
    if (!d->skip) UpdateFromDataEntity(m, data, *d, failure);
  // Runs after the updates, so that links made in this run are already in place.
  MarkOrphans(m, data);
}

// ---- Process model to data model ----
void CreateDataAttribute(DEntity& d, DModel& data, PAttribute& p, SyncFailure& failure) {
  if (p.only) return;
  DAttribute& a = Front(d.attributes);
  a.r.SetName(p.r.name, false);
  // Two blanks stand for "no definition" on the process side and must not reach the data model as
  // text.
  a.r.SetDefinition(p.r.definition == "  " ? std::nullopt : p.r.definition, false);
  // Has to come before the link is set below, since it gives the record the origin text that the
  // link stores.
  NewRecord(a.r, failure);
  // The flag on the data model is what makes RunSynchronization raise that model's version.
  d.r.changed = data.r.changed = true;
  p.linked = a.r.originText;
  p.r.AddChangedText(kAttributeLink, p.linked);
  p.generated = false;
  p.r.changed = true;
  CarryAll(p.r, a.r);
}

bool LinkAttribute(PAttribute& p, DAttribute& d) {
  if (p.only || d.skip) return false;
  bool changed = false;
  if (p.linked.empty()) {
    p.linked = d.r.originText;
    p.r.AddChangedText(kAttributeLink, p.linked);
    p.generated = false;
    changed = true;
  }
  // Fills gaps: a value the data attribute already has is not overwritten by the process side.
  for (const SyncerPropertyValue& v : p.r.properties) {
    const long id = CounterpartProperty(v.propertyId);
    if (id == 0 || d.r.FindValue(id) == nullptr) {
      v.CarryTo(d.r);
      changed = true;
    }
  }
  if (changed) p.r.changed = true;
  return changed;
}

// Ties an existing data entity to p, then matches the attributes and creates those the data entity
// lacks. Links already set on p are kept.
void LinkEntity(PModel& m, DModel& data, PEntity& p, DEntity& d, SyncFailure& failure) {
  if (d.skip) return;
  if (p.linked.empty()) {
    p.linked = d.r.originText;
    p.r.AddChangedText(kEntityLink, p.linked);
    p.generated = false;
    p.r.changed = true;
  }
  if (p.linkedModel.empty()) {
    p.linkedModel = data.r.originText;
    // The id is not final if the link object is new. WriteProcessModel creates that object first
    // and then writes the reference with the id it has by then.
    p.r.AddChangedReference(ZQProperty::kTVModelRef, m.link.objectId);
    p.r.changed = true;
  }
  for (const SyncerPropertyValue& v : p.r.properties) {
    const long id = CounterpartProperty(v.propertyId);
    if (id == 0 || d.r.FindValue(id) == nullptr) {
      v.CarryTo(d.r);
      p.r.changed = true;
    }
  }
  for (auto& pa : p.attributes) {
    if (pa->only) continue;
    // A linked attribute is looked up by its link alone. If that data attribute is gone, a new one
    // is created and the link moves to it, even if another has the same name.
    DAttribute* da = !pa->linked.empty() ? ByOrigin(d.attributes, pa->linked)
                                         : AttributeByName(d.attributes, pa->r.name);
    if (da != nullptr) {
      if (LinkAttribute(*pa, *da)) p.r.changed = true;
    } else {
      CreateDataAttribute(d, data, *pa, failure);
      p.r.changed = true;
    }
  }
}

// Makes a data entity from p with its attributes, leaving out those marked only, and points p's
// link at it.
void CreateDataEntity(PModel& m, DModel& data, PEntity& p, SyncFailure& failure) {
  DEntity& d = Front(data.entities);
  d.r.SetName(p.r.name, false);
  d.r.SetDefinition(p.r.definition == "  " ? std::nullopt : p.r.definition, false);
  NewRecord(d.r, failure);
  data.r.changed = true;
  p.only = false;
  // Comes before the new link is added to p, so that link is not among the values carried over.
  CarryAll(p.r, d.r);
  for (auto& pa : p.attributes)
    if (!pa->only) CreateDataAttribute(d, data, *pa, failure);
  p.linked = d.r.originText;
  p.r.AddChangedText(kEntityLink, p.linked);
  p.generated = false;
  p.linkedModel = data.r.originText;
  p.r.AddChangedReference(ZQProperty::kTVModelRef, m.link.objectId);
  p.r.changed = true;
}

// First matches or creates the data entities, then turns activities into subject areas. The order
// matters: the second half finds data entities through the links that the first half sets.
void PushProcessModel(PModel& m, DModel& data, SyncFailure& failure) {
  for (auto& ep : m.entities) {
    PEntity& p = *ep;
    // Entities that belong to a different data model stay out of this push; those without any
    // model take part.
    if (p.only || (!p.linkedModel.empty() && p.linkedModel != data.r.originText)) continue;
    // Without a link the name decides. If no data entity has it, one is created; if one has it and
    // is free, the two are linked. If another process entity already holds that data entity, p is
    // marked only, so two process entities do not share one data entity.
    if (IsNoOriginText(p.linked.c_str())) {
      DEntity* d = ByName(data.entities, p.r.name);
      if (d != nullptr && ByLink(m, d->r.originText) != nullptr) {
        p.only = true;
        p.r.changed = true;
      } else if (d != nullptr) {
        LinkEntity(m, data, p, *d, failure);
      } else {
        CreateDataEntity(m, data, p, failure);
      }
    } else if (DEntity* d = ByOrigin(data.entities, p.linked)) {
      LinkEntity(m, data, p, *d, failure);
    } else if (p.linkedModel == data.r.originText) {
      // The link points into this data model but its target is gone, so the entity is created anew
      // and gets a new link. A dangling link without a model is left as it is.
      CreateDataEntity(m, data, p, failure);
    }
  }
  m.r.changed = true;
  for (PAssociation& a : m.associations) {
    if (a.entity == nullptr) continue;
    for (long id : a.activities)
      for (auto& act : m.activities)
        if (act->r.objectId == id) {
          // Several associations may lead to the same entity; it is listed once per activity.
          bool there = false;
          for (PEntity* e : act->entities) there |= e->r.objectId == a.entity->r.objectId;
          if (!there) act->entities.push_back(a.entity);
          break;
        }
  }
  for (auto& act : m.activities) {
    // The name is the key between activity and subject area, so an activity without one makes no
    // area.
    if (!act->r.name || act->r.name->empty()) continue;
    DArea* area = ByName(data.areas, act->r.name);
    if (area != nullptr) area->added.clear();
    for (PEntity* e : act->entities) {
      if (e->linkedModel != data.r.originText) continue;
      DEntity* d = ByOrigin(data.entities, e->linked);
      if (d == nullptr) continue;
      if (area == nullptr) {
        // Made when the first entity qualifies, so an activity without pushed entities leaves no
        // empty area behind.
        area = &Front(data.areas);
        area->r.SetName(act->r.name, false);
        NewRecord(area->r, failure);
        data.r.changed = true;
      }
      // Two tests are needed. Stored entities can be compared by id, but entities made in this run
      // all have the id 0 and are told apart by address.
      bool member = false;
      for (DEntity* x : area->members)
        member |= x->r.objectId == d->r.objectId && d->r.objectId != 0;
      for (DEntity* x : area->members) member |= x == d;
      if (!member) {
        area->members.push_back(d);
        area->added.push_back(d);
      }
    }
  }
}

// ---- Writing ----
bool Write(const SyncerRecord& r, long id, const std::optional<std::string>& text, SyncFailure& f) {
  SyncerPropertyValue v;
  v.kind = SyncerPropertyValue::kText;
  v.propertyId = id;
  v.text = text;
  return WriteProperty(r, v, f);
}
bool WriteInt(const SyncerRecord& r, long id, long value, SyncFailure& f) {
  SyncerPropertyValue v;
  v.kind = SyncerPropertyValue::kInteger;
  v.propertyId = id;
  v.integer = value;
  return WriteProperty(r, v, f);
}
bool WriteRef(const SyncerRecord& r, long id, long object, SyncFailure& f) {
  SyncerPropertyValue v;
  v.kind = SyncerPropertyValue::kReference;
  v.propertyId = id;
  v.reference = object;
  return WriteProperty(r, v, f);
}
// Existing objects lose the old rows of a property before it is written
// again, so that repeated runs do not add rows.
bool Replace(const SyncerRecord& r, long id, SyncFailure& f) {
  return r.isNew || DeletePropertyRows(r.objectId, id, f);
}

// A process record without a definition holds two blanks in its definition
// but no definition value: it gets no definition row.
bool WriteNames(const SyncerRecord& r, SyncFailure& f) {
  const bool hasDefinition = r.FindValue(ZQProperty::kDefinitionString) != nullptr;
  // The old definition row is deleted even when no new one follows, so a definition that was
  // removed does not stay in the repository.
  return Replace(r, ZQProperty::kName, f) && Write(r, ZQProperty::kName, r.name, f) &&
         Replace(r, ZQProperty::kDefinitionString, f) &&
         (!hasDefinition || Write(r, ZQProperty::kDefinitionString, r.definition, f));
}

bool WriteFlags(const SyncerRecord& r, bool only, bool generated, SyncFailure& f) {
  return Replace(r, ZQProperty::kArdelOnlyFlag, f) &&
         Replace(r, ZQProperty::kArdelGeneratedFlag, f) &&
         WriteInt(r, ZQProperty::kArdelOnlyFlag, only ? 1 : 0, f) &&
         WriteInt(r, ZQProperty::kArdelGeneratedFlag, generated ? 1 : 0, f);
}

// The link object carries the data model's name, written in every run; it
// changes only when that name is not the one stored.
bool LinkNameChanges(const PModel& m, const DModel& data) {
  // A stored link object without a name compares as an empty name.
  return m.link.isNew || m.link.name.value_or(std::string()) != data.name;
}

// In a library that keeps versions, the version this run's increment made
// keeps each existing object the run is about to write as it stood, before
// any of its rows change: the run's changes then make a version of their
// own, and the version before the run still reads as it was saved. The
// first answer tells whether the library keeps versions at all.
bool KeepWrittenObjects(const PModel& m, const DModel& data, SyncFailure& f) {
  // The choice has to match what WriteProcessModel writes: existing entities and attributes with
  // changed set. If the writer comes to touch more objects, they must be added here as well.
  std::vector<long> ids;
  // The name row is rewritten in every run, but a rewrite with the same name is no reason to keep
  // an old state.
  if (LinkNameChanges(m, data) && !m.link.isNew) ids.push_back(m.link.objectId);
  for (const auto& ep : m.entities) {
    if (!ep->r.isNew && ep->r.changed) ids.push_back(ep->r.objectId);
    for (const auto& ap : ep->attributes)
      if (!ap->r.isNew && ap->r.changed) ids.push_back(ap->r.objectId);
  }
  for (long id : ids) {
    bool kept = false;
    if (!KeepObject(m.r.objectId, id, &kept, f)) return false;
    // Not kept and no failure means a library without versions, so the other ids need no call.
    if (!kept) break;
  }
  return true;
}

// Every row the two writers below write is on an object made in this run
// or follows the deletion of that property's rows (Replace), so the rows go
// to the server several per call.
bool WriteProcessModel(PModel& m, const DModel& data, const ClassIds& c, SyncFailure& f) {
  PropertyRowBatch batch;
  const long model = m.r.objectId;
  // The link object goes first, so that the entities' references name an
  // object that exists.
  if (m.link.isNew) {
    if (!CreateObject(m.link, model, model, c.link, f) ||
        !Write(m.link, kModelLinkText, m.linkText, f))
      return false;
  }
  if (!Replace(m.link, ZQProperty::kName, f) || !Write(m.link, ZQProperty::kName, data.name, f))
    return false;
  for (auto& ep : m.entities) {
    PEntity& e = *ep;
    // The entity must exist before its attributes, which are created with its object id as their
    // context.
    if (e.r.isNew && !CreateObject(e.r, model, model, c.processEntity, f)) return false;
    if (e.r.isNew || e.r.changed) {
      if (!WriteNames(e.r, f) || !WriteFlags(e.r, e.only, e.generated, f)) return false;
      if (!e.linked.empty() || !e.linkedModel.empty()) {
        if (!Replace(e.r, kEntityLink, f) || !Write(e.r, kEntityLink, e.linked, f)) return false;
        // The reference is written for entities of this data model. One that belongs to another
        // data model keeps its stored reference.
        if (e.linkedModel == data.r.originText &&
            (!Replace(e.r, ZQProperty::kTVModelRef, f) ||
             !WriteRef(e.r, ZQProperty::kTVModelRef, m.link.objectId, f)))
          return false;
      }
    }
    // Runs for unchanged entities as well, because each attribute has its own flags.
    for (auto& ap : e.attributes) {
      PAttribute& a = *ap;
      if (a.r.isNew && !CreateObject(a.r, model, e.r.objectId, c.processAttribute, f)) return false;
      if (!a.r.isNew && !a.r.changed) continue;
      if (!WriteNames(a.r, f) || !WriteFlags(a.r, a.only, a.generated, f)) return false;
      if (!a.linked.empty() &&
          (!Replace(a.r, kAttributeLink, f) || !Write(a.r, kAttributeLink, a.linked, f)))
        return false;
    }
  }
  // Sends the rows still gathered; the write has not succeeded until this has. On the early
  // returns above, the caller ends the transaction as failed.
  return batch.Flush(f);
}

// A missing name or definition gives no row. Nothing is deleted first, so this is for new objects.
bool WriteDataName(const SyncerRecord& r, SyncFailure& f) {
  return (!r.name || Write(r, kDataName, r.name, f)) &&
         (!r.definition || Write(r, kDataDefinition, r.definition, f));
}

// Writes rows for new entities and attributes and for new area members; existing entities and
// attributes are left as stored. Entities come before areas, because adding an entity to an area
// needs its object id.
bool WriteDataModel(DModel& m, const ClassIds& c, SyncFailure& f) {
  PropertyRowBatch batch;
  const long model = m.r.objectId;
  for (auto& ep : m.entities) {
    DEntity& e = *ep;
    if (e.r.isNew) {
      if (!CreateObject(e.r, model, model, c.entity, f)) return false;
      // A new entity also gets a drawing object under the stored display, with a reference back to
      // the entity.
      SyncerRecord drawing(SyncSide::kData);
      if (!NewRecord(drawing, f) || !CreateObject(drawing, model, m.display, c.drawing, f) ||
          !WriteRef(drawing, kDrawnEntity, e.r.objectId, f))
        return false;
      // A model without a main subject area has 0 here, and the entity is then just created and
      // drawn.
      if (m.mainArea != 0 &&
          !AddEntityToSubjectArea(model, m.mainArea, e.r.objectId, e.r.originId,
                                  static_cast<short>(c.drawing), static_cast<short>(c.area),
                                  static_cast<short>(c.display), f))
        return false;
      if (!WriteDataName(e.r, f) || !WriteInt(e.r, kDataType, 1, f)) return false;
    }
    for (auto& ap : e.attributes) {
      DAttribute& a = *ap;
      if (!a.r.isNew) continue;
      if (!CreateObject(a.r, model, e.r.objectId, c.attribute, f) || !WriteDataName(a.r, f) ||
          !WriteInt(a.r, kDataType, 100, f))
        return false;
      for (long id : {82L, 86L, 154L, 155L})
        if (!WriteInt(a.r, id, 1, f)) return false;
      if (!WriteRef(a.r, kBlobRef, m.blob, f) || !Write(a.r, 753, std::string("Arial"), f) ||
          !WriteInt(a.r, 754, 10, f))
        return false;
      for (long id = 755; id <= 759; ++id)
        if (!WriteInt(a.r, id, 0, f)) return false;
    }
  }
  for (auto& ap : m.areas) {
    DArea& a = *ap;
    // New entities were already put into the main area above. The test for 0 comes first because a
    // new area has no id yet, and with no main area both ids would be 0 and the area would be
    // lost.
    if (a.r.objectId != 0 && a.r.objectId == m.mainArea) continue;
    if (a.r.isNew) {
      SyncerRecord display(SyncSide::kData);
      long id = 0;
      if (!NewRecord(display, f) ||
          !NewSubjectArea(model, a.r.originId, display.originId, a.r.name.value_or(std::string()),
                          static_cast<short>(c.area), static_cast<short>(c.display), &id, f))
        return false;
      // The members below are attached by this id, so it has to be taken over first.
      a.r.objectId = id;
    }
    // Goes through added and not members, so that entities already stored in the area are not
    // attached twice.
    for (DEntity* e : a.added)
      if (!AddEntityToSubjectArea(model, a.r.objectId, e->r.objectId, e->r.originId,
                                  static_cast<short>(c.drawing), static_cast<short>(c.area),
                                  static_cast<short>(c.display), f))
        return false;
  }
  return batch.Flush(f);
}

LocksHeldHook& LocksHeld() {
  // Empty until SetLocksHeldHook stores something; RunSynchronization tests for that before the
  // call.
  static LocksHeldHook hook;
  return hook;
}

// Whether the model still has a current row: it may have been deleted from
// the repository after it was chosen in the dialog.
bool ModelStillStored(long modelId) {
  return !QueryLongs(FormatQuery("SELECT qno.ObjectId FROM qnObject qno WHERE qno.ObjectId = %d "
                                 "and (qno.EndVersion is null or qno.EndVersion = 0)",
                                 modelId))
              .empty();
}

std::string FailureText(const SyncFailure& f) {
  return "Synchronization stopped: " + f.what + " failed (code " + std::to_string(f.code) +
         "). Neither model was changed.";
}

}  // namespace

LocksHeldHook SetLocksHeldHook(LocksHeldHook hook) {
  // After the swap the argument holds the previous hook, which is returned so that the caller can
  // put it back.
  std::swap(LocksHeld(), hook);
  return hook;
}

// Direction 1 pushes the process model into the data model; any other value pulls the other way.
// The result is told by a message id, a text or both.
RunOutcome RunSynchronization(int direction, long dataModelId, long processModelId,
                              const std::string& dataModelName) {
  RunOutcome out;
  QNLock userLock;
  const DWORD user = CQNObject::GetCurrentUserId();
  // A user id of 0 is not locked at all.
  if (user != 0 && !userLock.Lock(user, kLockS, kIsolationC)) {
    CString text(
        pm::platform::LoadResourceString(nullptr, kMsgUserBusy).value_or(std::string()).c_str());
    QNLockFailAddMessage(user, &text, kLockU);
    out.message = kMsgUserBusy;
    out.text = text;
    return out;
  }
  const long type = ReadInteger(SyncSide::kData, dataModelId, kDataType);
  // Declared before the transaction and therefore destroyed after it, on every way out.
  QNLock dataLock, processLock;
  const bool dataHeld = dataLock.Lock(static_cast<DWORD>(dataModelId), kLockU, kIsolationC);
  const bool processHeld =
      processLock.Lock(static_cast<DWORD>(processModelId), kLockU, kIsolationC);
  // Both locks have been tried by now; if both failed, the data model is the one reported.
  if (!dataHeld) {
    out.message = kMsgDataModelLocked;
    return out;
  }
  if (!processHeld) {
    out.message = kMsgProcessModelLocked;
    return out;
  }
  // Checked under the locks, which keep a deletion out from here on.
  const bool dataGone = !ModelStillStored(dataModelId);
  if (dataGone || !ModelStillStored(processModelId)) {
    out.text = std::string("Synchronization stopped: the ") + (dataGone ? "data" : "process") +
               " model is no longer in the repository. Neither model was changed.";
    out.modelsChanged = true;
    return out;
  }
  // No transaction is open at this point, so the refusal has nothing to undo.
  if (type == kPhysicalModel) {
    out.message = kMsgPhysicalModel;
    return out;
  }

  // Called with both model locks held and before the transaction starts.
  if (LocksHeld()) LocksHeld()();

  SyncFailure failure;
  pm::repocore::PopulationTransaction transaction;
  // Comes before loading and writing, since KeepWrittenObjects relies on the version made here.
  bool ok = IncrementVersion(processModelId, failure);
  if (ok) {
    const ClassIds classes = LookUpClasses();
    DModel data;
    PModel process;
    LoadDataModel(data, dataModelId, direction == 1, dataModelName);
    ok = LoadProcessModel(process, processModelId, data, direction != 1, classes, failure);
    if (ok) {
      if (direction == 1)
        PushProcessModel(process, data, failure);
      else
        PullDataModel(process, data, failure);
      // The push and the pull return nothing; what went wrong in them shows up here, before the
      // first object row is written.
      ok = !failure.failed();
    }
    // Before the data model's increment, which starts the session's version
    // map afresh.
    if (ok) ok = KeepWrittenObjects(process, data, failure);
    // A push that changes nothing in the data model leaves its version alone, and a pull does not
    // write to it.
    if (ok && direction == 1 && data.r.changed) ok = IncrementVersion(dataModelId, failure);
    if (ok && direction == 1) ok = WriteDataModel(data, classes, failure);
    // Needed in both directions, because a push also sets links and flags on the process side.
    if (ok) ok = WriteProcessModel(process, data, classes, failure);
  }
  if (!ok) {
    // Ending with 0 would commit, so a failure that carries no code of its own is replaced by a
    // general one.
    transaction.End(failure.code != 0 ? failure.code : TVRRC{kTvrFailure});
    out.text = FailureText(failure);
    return out;
  }
  if (transaction.End(0) != 0) {
    out.text =
        "Synchronization stopped: the transaction could not be committed. Neither model "
        "was changed.";
    return out;
  }
  out.message = kMsgSyncComplete;
  return out;
}

}  // namespace pm::reposync
