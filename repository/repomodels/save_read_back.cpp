// The read-back of a save before it commits: what the save's records (or a
// first save's bulk copy) wrote, read on the same connection inside the
// same transaction, against the values the objects of the model give when
// they are saved again into a recording writer.
#include "repository/repomodels/save_read_back.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

constexpr UINT kIdsSaveDoesNotReadBack = 33832;
// The ids one statement names at most.
constexpr std::size_t kIdsPerStatement = 400;
// The objects the message names at most (the rest are counted).
constexpr std::size_t kNamedObjects = 8;
const CString kSaveTimingKey = "Save Timing";

pm::repomodels::PropertyWriteFilter& WriteFilter() {
  static pm::repomodels::PropertyWriteFilter filter;
  return filter;
}

// One value as the next open takes it: a stored row, or the row a writer
// sends for a value. A missing or empty text, a missing reference and a
// row without a value are all "empty": the open gives none of them a
// value of its own.
struct Value {
  enum Kind { kEmpty, kNumber, kText, kReference };
  Kind kind = kEmpty;
  LONG number = 0;
  std::string text;
  DWORD reference = 0;
  bool operator==(const Value& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
      case kNumber:
        return number == other.number;
      case kText:
        return text == other.text;
      case kReference:
        return reference == other.reference;
      default:
        return true;
    }
  }
};

// The values of one property in sequence order.
using Values = std::vector<Value>;
// An object's properties by id.
using Properties = std::map<unsigned, Values>;

// The values every value save sends, by owner and property in index
// order. References are recorded by the id the writer would send: the
// referrer's reference id (the bulk copy's), else the object's own id.
class RecordingWriter : public CQNPropUpdate {
 public:
  explicit RecordingWriter(CQNObject* referrer) : m_pReferrer(referrer) {}
  TVRRC SaveLong(CQNObject* owner, unsigned id, unsigned long value, int index) override {
    Value v;
    v.kind = Value::kNumber;
    v.number = static_cast<LONG>(value);
    Put(owner, id, index, std::move(v));
    return 0;
  }
  TVRRC SaveString(CQNObject* owner, unsigned id, const char* text, int index) override {
    Value v;
    if (text != nullptr && *text != '\0') {
      v.kind = Value::kText;
      v.text = text;
    }
    Put(owner, id, index, std::move(v));
    return 0;
  }
  TVRRC SaveReference(CQNObject* owner, unsigned id, CQNObject* referenced, int index) override {
    Value v;
    const DWORD target = referenced == nullptr    ? 0
                         : m_pReferrer != nullptr ? m_pReferrer->GetReferenceId(referenced)
                                                  : referenced->GetId();
    if (target != 0) {
      v.kind = Value::kReference;
      v.reference = target;
    }
    Put(owner, id, index, std::move(v));
    return 0;
  }
  // What was recorded for the owner, each property's values in index order.
  Properties Of(DWORD owner) const {
    Properties out;
    const auto found = m_Values.find(owner);
    if (found == m_Values.end()) return out;
    for (const auto& [property, byIndex] : found->second) {
      Values& list = out[property];
      for (const auto& [index, value] : byIndex) list.push_back(value);
    }
    return out;
  }
  // Every property the owner's save recorded, also one that sent nothing.
  void Touch(DWORD owner, unsigned property) { m_Values[owner][property]; }

 private:
  void Put(CQNObject* owner, unsigned id, int index, Value v) {
    if (owner == nullptr) return;
    m_Values[owner->GetId()][id][index] = std::move(v);
  }
  CQNObject* m_pReferrer;
  std::map<DWORD, std::map<unsigned, std::map<int, Value>>> m_Values;
};

// What the rows of one object hold.
struct Stored {
  bool current = false;
  SHORT classId = 0;
  DWORD context = 0;
  Properties properties;
};

std::string IdList(const std::vector<DWORD>& ids, std::size_t from, std::size_t to) {
  std::string list;
  for (std::size_t i = from; i < to; ++i) {
    if (i != from) list += ",";
    list += std::to_string(ids[i]);
  }
  return list;
}

// Runs the text on the active connection; false when it fails.
bool Query(const std::string& sql, HRTM* table) {
  *table = 0;
  return CQNObject::ServerExecuteQueryText(sql.c_str(), "Save Read Back", table, 100, nullptr,
                                           nullptr, nullptr, 0) == 0;
}

LONG Number(HRTMROW row, int column) {
  return rtm_is_null(column, row) != 0 ? 0 : static_cast<LONG>(rtm_row_val(column, row).AsLong());
}

// The value of one stored value's rows, as the open's loader decides it:
// one kind present is that kind; else a reference, a text that is not
// empty, a number that is not 0, in that order.
Value ValueOf(bool hasNumber, LONG number, bool hasText, const std::string& text, bool hasObject,
              DWORD object) {
  const bool reference = hasObject && object != 0;
  const int kinds = (hasNumber ? 1 : 0) + (hasText ? 1 : 0) + (reference ? 1 : 0);
  Value v;
  if (reference && (kinds == 1 || object != 0)) {
    v.kind = Value::kReference;
    v.reference = object;
  } else if (hasText && !text.empty()) {
    v.kind = Value::kText;
    v.text = text;
  } else if (hasNumber && (kinds == 1 || number != 0)) {
    v.kind = Value::kNumber;
    v.number = number;
  }
  return v;
}

// The stored rows of the objects (or, with `unit`, of the unit's current
// objects), read as the open reads them; false when a query fails.
bool ReadStored(const std::vector<DWORD>& ids, DWORD unit, std::unordered_map<DWORD, Stored>& out) {
  std::vector<std::string> scopes;
  if (unit != 0) {
    const std::string u = std::to_string(unit);
    scopes.push_back("SELECT ObjectId FROM qnObject WHERE (ObjectId = " + u +
                     " OR ContainerId = " + u + ") AND EndVersion IS NULL");
  } else {
    for (std::size_t at = 0; at < ids.size(); at += kIdsPerStatement)
      scopes.push_back(IdList(ids, at, std::min(ids.size(), at + kIdsPerStatement)));
  }
  for (const std::string& scope : scopes) {
    HRTM table = 0;
    if (!Query("SELECT ObjectId, ClassId, ContextId FROM qnObject WHERE EndVersion IS NULL AND "
               "ObjectId IN (" +
                   scope + ")",
               &table))
      return false;
    for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
      const HRTMROW row = rtm_nth_row(table, r);
      Stored& s = out[static_cast<DWORD>(Number(row, 0))];
      s.current = true;
      s.classId = static_cast<SHORT>(Number(row, 1));
      s.context = static_cast<DWORD>(Number(row, 2));
    }
    if (table != 0) rtm_delete(table);
    if (!Query("SELECT ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, IntValue, "
               "ValueObjectId, StringValue FROM qnObjectProperty WHERE ObjectId IN (" +
                   scope + ") ORDER BY ObjectId, PropertyId, SequenceNumber, ValueSequenceCount",
               &table))
      return false;
    // The pieces of one value (same object, property and sequence) are
    // joined in piece order, as the open's consolidation joins them.
    bool open = false;
    DWORD object = 0;
    unsigned property = 0;
    LONG sequence = 0;
    bool hasNumber = false, hasText = false, hasObject = false;
    LONG number = 0;
    DWORD target = 0;
    std::string text;
    auto close = [&] {
      if (!open) return;
      out[object].properties[property].push_back(
          ValueOf(hasNumber, number, hasText, text, hasObject, target));
      open = false;
    };
    for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
      const HRTMROW row = rtm_nth_row(table, r);
      const auto o = static_cast<DWORD>(Number(row, 0));
      const auto p = static_cast<unsigned>(Number(row, 1));
      const LONG q = Number(row, 2);
      if (!open || o != object || p != property || q != sequence) {
        close();
        open = true;
        object = o;
        property = p;
        sequence = q;
        hasNumber = rtm_is_null(4, row) == 0;
        number = Number(row, 4);
        hasObject = rtm_is_null(5, row) == 0;
        target = static_cast<DWORD>(Number(row, 5));
        hasText = false;
        text.clear();
      }
      if (rtm_is_null(6, row) == 0) {
        hasText = true;
        if (const char* piece = rtm_row_val(6, row).AsText()) text += piece;
      }
    }
    close();
    if (table != 0) rtm_delete(table);
  }
  return true;
}

std::string PropertyName(unsigned id) {
  const CString name = CQNObject::GetPropertyName(static_cast<unsigned short>(id));
  return name.empty() ? "property " + std::to_string(id) : std::string(name.c_str());
}

std::string Shown(const Value& v) {
  switch (v.kind) {
    case Value::kNumber:
      return std::to_string(v.number);
    case Value::kText:
      return "'" + (v.text.size() > 40 ? v.text.substr(0, 40) + "..." : v.text) + "'";
    case Value::kReference:
      return "object " + std::to_string(v.reference);
    default:
      return "none";
  }
}

// The first difference of one property, or empty.
std::string Compare(unsigned property, const Values& model, const Values& stored) {
  if (model.size() != stored.size())
    return PropertyName(property) + ": " + std::to_string(stored.size()) + " values stored, " +
           std::to_string(model.size()) + " in the model";
  for (std::size_t i = 0; i < model.size(); ++i)
    if (!(model[i] == stored[i]))
      return PropertyName(property) + " value " + std::to_string(i + 1) + ": " + Shown(stored[i]) +
             " stored, " + Shown(model[i]) + " in the model";
  return {};
}

pm::repomodels::ReadBackFault FaultOf(CQNObject* o, std::string what) {
  pm::repomodels::ReadBackFault f;
  f.className = o->GetClassName() != nullptr ? o->GetClassName() : "";
  f.name = o->GetName() != nullptr ? o->GetName() : "";
  f.id = o->GetId();
  f.what = std::move(what);
  return f;
}

// What one object must read back as: its row (class and context) when
// `row` is set, and the properties given.
struct Expected {
  CQNObject* object = nullptr;
  bool row = false;
  std::set<unsigned> properties;
  bool allProperties = false;
  // Properties the save cleared: no value of them may be stored.
  std::set<unsigned> cleared;
};

// The saves of an object's properties into the writer: every property
// (`all`), or those of the ids; each id touched, so that a property that
// sends nothing must have no stored value either.
void Record(CQNObject* o, bool all, const std::set<unsigned>& ids, RecordingWriter& writer,
            std::set<unsigned>& recorded) {
  if (all) {
    if (CQNPhysPropIter* it = o->GetPropertyIterator()) {
      while (it->Advance()) {
        CQNProperty* property = it->GetValue();
        auto* physical = dynamic_cast<CQNPhysicalProperty*>(property);
        if (physical != nullptr) {
          recorded.insert(physical->GetPropId());
          writer.Touch(o->GetId(), physical->GetPropId());
          physical->Save(&writer);
        }
        delete property;
      }
      delete it;
    }
    return;
  }
  for (unsigned id : ids) {
    recorded.insert(id);
    writer.Touch(o->GetId(), id);
    std::unique_ptr<CQNPhysicalProperty> property(o->FindProperty(id));
    if (property != nullptr) property->Save(&writer);
  }
}

std::vector<pm::repomodels::ReadBackFault> Check(std::vector<Expected>& expected,
                                                 const std::unordered_set<DWORD>& deleted,
                                                 const std::unordered_set<DWORD>& goneWith,
                                                 CQNObject* referrer, DWORD unit) {
  std::vector<pm::repomodels::ReadBackFault> faults;
  std::vector<DWORD> ids;
  for (const Expected& e : expected) ids.push_back(e.object->GetId());
  for (DWORD id : deleted) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::unordered_map<DWORD, Stored> stored;
  if (!ReadStored(ids, unit, stored)) {
    pm::repomodels::ReadBackFault f;
    f.what = "the stored rows could not be read";
    faults.push_back(f);
    return faults;
  }
  for (const Expected& e : expected) {
    CQNObject* o = e.object;
    const DWORD id = o->GetId();
    if (deleted.count(id) != 0 || goneWith.count(id) != 0) continue;
    const auto found = stored.find(id);
    const Stored none;
    const Stored& s = found != stored.end() ? found->second : none;
    if (!s.current) {
      faults.push_back(FaultOf(o, "not stored"));
      continue;
    }
    if (e.row) {
      const DWORD context = o->GetContext() != nullptr ? o->GetContext()->GetId() : 0;
      if (s.classId != static_cast<SHORT>(o->GetClass()) || (id != unit && s.context != context)) {
        faults.push_back(FaultOf(o, "stored in another place or of another class"));
        continue;
      }
    }
    for (unsigned property : e.cleared) {
      const auto t = s.properties.find(property);
      if (t == s.properties.end()) continue;
      const std::string what = Compare(property, Values{}, t->second);
      if (!what.empty()) {
        faults.push_back(FaultOf(o, what));
        break;
      }
    }
    // What the object's save writes, recorded now (one object at a time).
    RecordingWriter writer(referrer);
    std::set<unsigned> recorded;
    if (e.allProperties || !e.properties.empty())
      Record(o, e.allProperties, e.properties, writer, recorded);
    const Properties model = writer.Of(id);
    for (unsigned property : recorded) {
      const auto m = model.find(property);
      const auto t = s.properties.find(property);
      const std::string what = Compare(property, m != model.end() ? m->second : Values{},
                                       t != s.properties.end() ? t->second : Values{});
      if (!what.empty()) {
        faults.push_back(FaultOf(o, what));
        break;
      }
    }
  }
  for (DWORD id : deleted) {
    const auto found = stored.find(id);
    if (found != stored.end() && found->second.current) {
      pm::repomodels::ReadBackFault f;
      f.id = id;
      f.what = "still stored after its deletion";
      faults.push_back(f);
    }
  }
  return faults;
}

}  // namespace

namespace pm::repomodels {

std::vector<ReadBackFault> ReadBackScript(CQNUpdateScript* script) {
  QNOStackTimer timer(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNUpdateScript::ServerExecute() - read back", false, false);
  if (script == nullptr) return {};
  std::map<CQNObject*, std::size_t> at;
  std::vector<Expected> expected;
  std::unordered_set<DWORD> deleted;
  auto entry = [&](CQNObject* o) -> Expected& {
    const auto [it, fresh] = at.emplace(o, expected.size());
    if (fresh) {
      expected.emplace_back();
      expected.back().object = o;
    }
    return expected[it->second];
  };
  for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = script->GetNext(pos);
    CQNObject* o = r->GetObjectA();
    if (r->IsCancelled() || o == nullptr) continue;
    const TVRUPDATE operation = r->GetOperation();
    if (operation == kTvrUpdateCreate) {
      if (o->GetId() == 0) continue;
      Expected& e = entry(o);
      e.row = true;
      e.allProperties = true;
    } else if (operation == kTvrUpdateDelete) {
      if (o->GetId() != 0) deleted.insert(o->GetId());
    } else if (dynamic_cast<CQNDoSetPhysicalProp*>(r) != nullptr) {
      // A set writes the to-object's values, a clear removes the object's
      // rows; either only when its object holds the property.
      CQNObject* to = r->GetTo();
      CQNObject* holder = to != nullptr ? to : o;
      const unsigned property = r->GetPropertyId();
      std::unique_ptr<CQNPhysicalProperty> held(holder->FindProperty(property));
      if (held == nullptr || holder->GetId() == 0) continue;
      Expected& e = entry(holder);
      if (to != nullptr)
        e.properties.insert(property);
      else
        e.cleared.insert(property);
    }
  }
  // What a deletion takes along (the contents of a deleted object) is not
  // expected to stay.
  std::unordered_set<DWORD> goneWith;
  for (const Expected& e : expected)
    for (CQNObject* c = e.object->GetContext(); c != nullptr; c = c->GetContext())
      if (deleted.count(c->GetId()) != 0) {
        goneWith.insert(e.object->GetId());
        break;
      }
  return Check(expected, deleted, goneWith, nullptr, 0);
}

std::vector<ReadBackFault> ReadBackUnit(CQNObject* unitObject) {
  QNOStackTimer timer(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNPersistenceUnit::InitialSave() - read back", false, false);
  if (unitObject == nullptr || unitObject->GetId() == 0) return {};
  std::vector<Expected> expected;
  Expected root;
  root.object = unitObject;
  root.allProperties = true;
  expected.push_back(root);
  if (CQNIterator* it = unitObject->GetIterator(32, -1)) {
    for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext()) {
      if (o == unitObject) continue;
      Expected e;
      e.object = o;
      e.row = true;
      e.allProperties = true;
      expected.push_back(e);
    }
    pm::repocore::DestroyIterator(it);
  }
  return Check(expected, {}, {}, unitObject, unitObject->GetId());
}

void ReportReadBackFaults(const std::vector<ReadBackFault>& faults) {
  if (faults.empty()) return;
  std::string objects;
  std::string what;
  for (std::size_t i = 0; i < faults.size() && i < kNamedObjects; ++i) {
    const ReadBackFault& f = faults[i];
    if (i != 0) objects += ", ";
    std::string label = f.className;
    // Class names carry a number before the name ("101 Arrow").
    if (label.size() > 4 && label[3] == ' ' && std::isdigit(static_cast<unsigned char>(label[0])))
      label = label.substr(4);
    objects += label.empty()
                   ? "object " + std::to_string(f.id)
                   : label + (f.name.empty() ? " " + std::to_string(f.id) : " '" + f.name + "'");
    if (i == 0) what = f.what;
  }
  if (faults.size() > kNamedObjects)
    objects += " and " + std::to_string(faults.size() - kNamedObjects) + " more";
  pm::repocore::ReportString(kIdsSaveDoesNotReadBack, kTvrReadBackDiffers, kSeverityError,
                             objects.c_str(), what.c_str());
}

void SetPropertyWriteFilter(PropertyWriteFilter filter) { WriteFilter() = std::move(filter); }

bool PropertyWriteDropped(CQNObject* owner, unsigned propertyId, int index) {
  return WriteFilter() && WriteFilter()(owner, propertyId, index);
}

}  // namespace pm::repomodels
