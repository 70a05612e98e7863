#pragma once
// A property-update writer that records every save and link call it gets,
// and answers a failure code at one chosen index.
#include <ostream>
#include <string>
#include <vector>

#include "repository/repocore/phys_prop_handler.h"

namespace bridge_values_test {

struct SavedValue {
  char kind;  // 'L' number, 'S' text, 'R' reference
  CQNObject* object;
  unsigned id;
  unsigned long number;
  std::string text;
  CQNObject* reference;
  int index;
  bool operator==(const SavedValue&) const = default;
};

inline void PrintTo(const SavedValue& v, std::ostream* out) {
  *out << v.kind << "(id " << v.id << ", #" << v.index << ": " << v.number << " \"" << v.text
       << "\" " << static_cast<const void*>(v.reference) << " of "
       << static_cast<const void*>(v.object) << ")";
}

class RecordingPropUpdate : public CQNPropUpdate {
 public:
  TVRRC SaveLong(CQNObject* object, unsigned id, unsigned long value, int index) override {
    return Record({'L', object, id, value, {}, nullptr, index});
  }
  TVRRC SaveString(CQNObject* object, unsigned id, const char* text, int index) override {
    return Record({'S', object, id, 0, text != nullptr ? text : "<null>", nullptr, index});
  }
  TVRRC SaveReference(CQNObject* object, unsigned id, CQNObject* target, int index) override {
    return Record({'R', object, id, 0, {}, target, index});
  }
  void LinkRefUpdate(CQNObject* object, unsigned id, CQNObject* target, int index) override {
    links.push_back({'R', object, id, 0, {}, target, index});
  }
  void RemoveCancelledDeletes(CQNObject* object, CQNObject* target) override {
    cancelled.push_back({'R', object, 0, 0, {}, target, 0});
  }

  // The call at this index answers code instead of 0 (and is recorded).
  void FailAt(int index, TVRRC code) {
    failIndex = index;
    failCode = code;
  }

  std::vector<SavedValue> saved;
  std::vector<SavedValue> links;
  std::vector<SavedValue> cancelled;
  int failIndex = -1;
  TVRRC failCode = 0;

 private:
  TVRRC Record(SavedValue value) {
    saved.push_back(std::move(value));
    return saved.back().index == failIndex ? failCode : 0;
  }
};

}  // namespace bridge_values_test
