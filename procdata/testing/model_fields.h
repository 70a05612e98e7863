#pragma once
// Every stored field of a model file, read by the model library's own
// reader and listed one line a field, for the round-trip tests: a model
// file written by one road and one written by another are compared field
// by field, so that whatever a road loses, moves or invents shows as a
// named field with both values.
//
// Records are keyed by their repository id where they have one and by
// their slot otherwise; a field that refers to another record names the
// referent's key, so that a road that renumbers the slots but keeps every
// record and reference compares equal. Texts compare with null and ""
// alike (the file stores both as no text).
#include <map>
#include <string>
#include <vector>

struct sModel;

namespace pm::testing {

// field path -> value, e.g. "act{5a01...:7}.author" -> "\"Ann\"".
using ModelFields = std::map<std::string, std::string>;

// How records are keyed: by repository id where they have one, by slot
// alone (for a road that carries no ids; the ids are then fields), or by
// name (for a road that packs or refills the tables: an activity, arrow,
// entity, UDP definition or cost centre by its name, a diagram by its kind
// and parent activity, a box, net, link or segment by what it shows; a
// record without a name by its slot; the ids are fields). Two records of
// one name are told apart by a suffix "#2", "#3" in slot order.
enum class RecordKeys { kById, kBySlot, kByName };

// The fields of a model as read (no repairs after loading).
ModelFields FieldsOf(const sModel& model, RecordKeys keys = RecordKeys::kById);
// The model file at path read with open_model and the body reader; empty
// with *error set when the file cannot be read.
ModelFields ReadModelFields(const std::string& path, std::string* error = nullptr,
                            RecordKeys keys = RecordKeys::kById);

// A field that a road may change, with the reason. `pattern` is an
// ECMAScript regular expression matched against the whole path; `change`,
// when given, one matched against the whole "before -> after" text, so
// that only that change is allowed.
struct FieldAllowance {
  std::string pattern;
  std::string reason;
  std::string change = {};
};

// Fields present in only one listing or with different values, one line
// each ("path: before -> after"), leaving out the allowed ones. When `used`
// is given, it receives the patterns that matched a difference, so that a
// test can tell an allowance that no longer serves.
std::vector<std::string> FieldDifferences(const ModelFields& before, const ModelFields& after,
                                          const std::vector<FieldAllowance>& allowed,
                                          std::vector<std::string>* used = nullptr);

}  // namespace pm::testing
