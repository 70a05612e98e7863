#pragma once
// What a save stored, read back after it by a plain query of the object and
// property rows, against the objects of the saving program's unit: every
// current stored object of the unit with its class and every value of every
// property in sequence order (a long text's pieces joined), object by
// object and property by property. Independent of the save's own read-back:
// nothing of the save path reads the rows here.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repomodels/persistence_unit.h"

namespace stored_rows {

// One value as the program's object writes it: 'n' number, 't' text, 'o'
// reference (by object id), '-' none (an empty text, a null reference).
struct ModelValue {
  char kind = '-';
  long number = 0;
  std::string text;
  DWORD object = 0;
};

// One stored value: its rows' columns (the text's pieces joined).
struct RowValue {
  bool hasNumber = false, hasObject = false, hasText = false;
  long number = 0;
  DWORD object = 0;
  std::string text;
};

inline std::string Shown(const ModelValue& v) {
  switch (v.kind) {
    case 'n':
      return std::to_string(v.number);
    case 't':
      return "'" + v.text + "'";
    case 'o':
      return "object " + std::to_string(v.object);
    default:
      return "none";
  }
}
inline std::string Shown(const RowValue& v) {
  if (v.hasObject && v.object != 0) return "object " + std::to_string(v.object);
  if (v.hasText && !v.text.empty()) return "'" + v.text + "'";
  if (v.hasNumber) return std::to_string(v.number);
  return "none";
}
inline bool Same(const ModelValue& m, const RowValue& s) {
  switch (m.kind) {
    case 'n':
      return (s.hasNumber ? s.number : 0) == m.number && !(s.hasObject && s.object != 0) &&
             !(s.hasText && !s.text.empty());
    case 't':
      return s.hasText && s.text == m.text && !(s.hasObject && s.object != 0);
    case 'o':
      return s.hasObject && s.object == m.object;
    default:
      return !(s.hasObject && s.object != 0) && !(s.hasText && !s.text.empty()) &&
             !(s.hasNumber && s.number != 0);
  }
}

// The values each property of one object writes, in index order.
class ModelWriter : public CQNPropUpdate {
 public:
  TVRRC SaveLong(CQNObject*, unsigned id, unsigned long value, int index) override {
    ModelValue v;
    v.kind = 'n';
    v.number = static_cast<LONG>(value);
    values[id][index] = v;
    return 0;
  }
  TVRRC SaveString(CQNObject*, unsigned id, const char* text, int index) override {
    ModelValue v;
    if (text != nullptr && *text != '\0') {
      v.kind = 't';
      v.text = text;
    }
    values[id][index] = v;
    return 0;
  }
  TVRRC SaveReference(CQNObject*, unsigned id, CQNObject* target, int index) override {
    ModelValue v;
    if (target != nullptr && target->GetId() != 0) {
      v.kind = 'o';
      v.object = target->GetId();
    }
    values[id][index] = v;
    return 0;
  }
  std::map<unsigned, std::map<int, ModelValue>> values;
};

inline std::string Named(CQNObject* o) {
  std::string text = o->GetClassName() != nullptr ? o->GetClassName() : "object";
  if (o->GetName() != nullptr && *o->GetName() != '\0')
    text += std::string(" '") + o->GetName() + "'";
  return text + " " + std::to_string(o->GetId());
}
inline std::string PropertyName(unsigned id) {
  const CString name = CQNObject::GetPropertyName(static_cast<unsigned short>(id));
  return name.empty() ? "property " + std::to_string(id) : std::string(name.c_str());
}

// The differences between the stored rows of the unit's current objects and
// the unit's objects in this program, one line each: "<class> '<name>' <id>
// <property>: stored <values>, in the model <values>" (a list that differs
// is named at its first differing value, with both lengths), an object
// stored and not in the model or the other way round. Empty when they agree.
inline std::vector<std::string> Differences(CQNPersistenceUnit* unit) {
  std::vector<std::string> out;
  CQNObject* root = unit != nullptr ? unit->GetObjectA() : nullptr;
  if (root == nullptr || root->GetId() == 0) return {"the model has no stored unit"};
  // The program's side: the unit's object and every object it holds.
  std::map<DWORD, CQNObject*> model;
  model[root->GetId()] = root;
  if (CQNIterator* it = root->GetIterator(32, -1)) {
    for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext())
      if (o->GetId() == 0)
        out.push_back(Named(o) + " is not stored (it has no id)");
      else
        model[o->GetId()] = o;
    pm::repocore::DestroyIterator(it);
  }
  // The stored side, read by plain queries.
  const std::string r = std::to_string(root->GetId());
  const std::string scope = "SELECT ObjectId FROM qnObject WHERE (ObjectId = " + r +
                            " OR ContainerId = " + r + ") AND EndVersion IS NULL";
  // The objects of the program's own classes ("XV..."), but the versions a
  // versioned library keeps of the model under it (objects of the unit's own
  // class): no object of the model, and the program's open makes none.
  std::map<DWORD, long> classes;
  for (const std::string& row : repocore_test::QueryRows(
           "SELECT o.ObjectId, o.ClassId FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId "
           "WHERE o.ObjectId IN (" +
           scope + ") AND (o.ObjectId = " + r + " OR (c.ClassName LIKE 'XV%' AND o.ClassId <> " +
           std::to_string(root->GetClass()) + "))")) {
    if (row == "failed") return {"the stored objects could not be read"};
    const std::size_t bar = row.find('|');
    classes[std::stoul(row.substr(0, bar))] = std::stol(row.substr(bar + 1));
  }
  std::map<DWORD, std::map<unsigned, std::map<long, RowValue>>> stored;
  {
    HRTM table = 0;
    const std::string sql =
        "SELECT ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, IntValue, "
        "ValueObjectId, StringValue FROM qnObjectProperty WHERE ObjectId IN (" +
        scope + ") ORDER BY ObjectId, PropertyId, SequenceNumber, ValueSequenceCount";
    if (CQNObject::ServerExecuteQueryText(sql.c_str(), "stored rows", &table, 100, nullptr, nullptr,
                                          nullptr, 0) != 0)
      return {"the stored property rows could not be read"};
    auto number = [](int c, HRTMROW row) {
      return rtm_is_null(c, row) ? 0L : static_cast<long>(rtm_row_val(c, row).AsLong());
    };
    for (DWORD i = 0; table != 0 && i < rtm_get_nrows(table); ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      RowValue& v = stored[static_cast<DWORD>(number(0, row))]
                          [static_cast<unsigned>(number(1, row))][number(2, row)];
      if (number(3, row) == 0) {
        v.hasNumber = !rtm_is_null(4, row);
        v.number = number(4, row);
        v.hasObject = !rtm_is_null(5, row);
        v.object = static_cast<DWORD>(number(5, row));
      }
      if (!rtm_is_null(6, row)) {
        v.hasText = true;
        if (const char* piece = rtm_row_val(6, row).AsText()) v.text += piece;
      }
    }
    if (table != 0) rtm_delete(table);
  }
  for (const auto& [id, cls] : classes)
    if (model.count(id) == 0)
      out.push_back("object " + std::to_string(id) + " of class " + std::to_string(cls) +
                    " is stored, not in the model");
  for (const auto& [id, o] : model) {
    const auto c = classes.find(id);
    if (c == classes.end()) {
      out.push_back(Named(o) + " is in the model, not stored");
      continue;
    }
    if (id != root->GetId() && c->second != static_cast<long>(o->GetClass()))
      out.push_back(Named(o) + " stored of class " + std::to_string(c->second));
    ModelWriter writer;
    if (CQNPhysPropIter* it = o->GetPropertyIterator()) {
      while (it->Advance()) {
        std::unique_ptr<CQNProperty> property(it->GetValue());
        if (auto* physical = dynamic_cast<CQNPhysicalProperty*>(property.get())) {
          writer.values[physical->GetPropId()];
          physical->Save(&writer);
        }
      }
      delete it;
    }
    const auto& rows = stored[id];
    std::vector<unsigned> properties;
    for (const auto& [p, values] : writer.values) properties.push_back(p);
    for (const auto& [p, values] : rows)
      if (writer.values.count(p) == 0) properties.push_back(p);
    std::sort(properties.begin(), properties.end());
    for (unsigned p : properties) {
      std::vector<ModelValue> m;
      if (const auto f = writer.values.find(p); f != writer.values.end())
        for (const auto& [index, v] : f->second) m.push_back(v);
      // A stored "Name" the object holds as no property of its own is its
      // name: the open gives it the object as its name.
      if (writer.values.count(p) == 0 && PropertyName(p) == "Name") {
        ModelValue v;
        if (o->GetName() != nullptr && *o->GetName() != '\0') {
          v.kind = 't';
          v.text = o->GetName();
        }
        m.push_back(v);
      }
      std::vector<RowValue> s;
      if (const auto f = rows.find(p); f != rows.end())
        for (const auto& [sequence, v] : f->second) s.push_back(v);
      // A property whose values are all none stores no row.
      const bool modelNone =
          std::all_of(m.begin(), m.end(), [](const ModelValue& v) { return v.kind == '-'; });
      if (s.empty() && modelNone) continue;
      std::size_t k = 0;
      while (k < m.size() && k < s.size() && Same(m[k], s[k])) ++k;
      if (k == m.size() && k == s.size()) continue;
      std::string line = Named(o) + " " + PropertyName(p);
      if (m.size() != s.size())
        line += ": " + std::to_string(s.size()) + " values stored, " + std::to_string(m.size()) +
                " in the model;";
      line += " value " + std::to_string(k + 1) + " stored " +
              (k < s.size() ? Shown(s[k]) : std::string("(none)")) + ", in the model " +
              (k < m.size() ? Shown(m[k]) : std::string("(none)"));
      out.push_back(line);
    }
  }
  return out;
}

}  // namespace stored_rows
