#pragma once
// What the population tests share: an iterator over a test container's
// objects in a given order, and the reservation of ids answered by the test.
#include <utility>
#include <vector>

#include "repository/repocore/iterator.h"
#include "repository/repocore/qn_object.h"

namespace repocore_test {

// Yields the objects given, in their order (select > 0: of that class).
class ListIterator : public CQNIterator {
 public:
  ListIterator(CQNObject* container, std::vector<CQNObject*> objects)
      : CQNIterator(container, 0, -1), objects_(std::move(objects)) {}
  void Initialize(int select) override {
    CQNIterator::Initialize(select);
    next_ = 0;
  }
  using CQNIterator::Get;
  CQNObject* Get() override { return next_ < objects_.size() ? objects_[next_++] : nullptr; }

 private:
  std::vector<CQNObject*> objects_;
  std::size_t next_ = 0;
};

// Answers "qn_Object_GetId" with consecutive ids from `next` (a zero from
// element `zeroAt` of the next block on when it is not -1) and records the
// block sizes; other procedures answer `otherAnswer`.
struct IdServer : pm::repocore::BuiltServerOperations {
  LONG next = 1000;
  long zeroAt = -1;
  std::vector<LONG> blocks;
  std::vector<std::string> calls;
  TVRRC otherAnswer = 0;

  TVRRC call(const char* name, int*, std::vector<pm::repocore::ServerCallParam>& p) override {
    calls.emplace_back(name);
    if (std::string(name) != "qn_Object_GetId") return otherAnswer;
    const LONG count = *static_cast<LONG*>(p[0].address);
    blocks.push_back(count);
    auto* ids = static_cast<LONG*>(p[1].address);
    for (LONG i = 0; i < count; ++i) ids[i] = (zeroAt >= 0 && i >= zeroAt) ? 0 : next + i;
    next += count;
    return TVRRC{0};
  }
};

}  // namespace repocore_test
