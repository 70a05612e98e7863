#pragma once
// A name list over a vector of (name, tag) pairs, for pages, dialogs and
// benchmarks that fill their controls from a name list.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "procdata/core/name_list_iter.h"

namespace pm::test {

class VectorNameList : public XVBaseNameListIter {
 public:
  VectorNameList() = default;
  explicit VectorNameList(std::vector<std::pair<std::string, DWORD>> names)
      : items(std::move(names)) {}
  std::vector<std::pair<std::string, DWORD>> items;

 protected:
  void Advance() override {
    if (next_ < items.size()) {
      SetCurrent(items[next_].first.c_str(), items[next_].second);
      ++next_;
    }
  }
  void ResetImplementation() override { next_ = 0; }

 private:
  std::size_t next_ = 0;
};

}  // namespace pm::test
