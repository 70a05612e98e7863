/*
 * Checks how the name list iterator walks, resets and ends, using a small subclass over a vector.
 * Each increment that reaches Advance either finds a new current name and tag set, or finds
 * nothing set and takes that as the end.
 */
#include "procdata/core/name_list_iter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names of a vector, tagged by their index; counts the Advance calls.
class VectorIter : public XVBaseNameListIter {
 public:
  explicit VectorIter(std::vector<std::string> names) : names_(std::move(names)) {}
  int advances = 0;

 protected:
  // Past the last name nothing is set, which is how the end is signalled. Tags start at 100, so a
  // tag that was really set differs from the initial 0.
  void Advance() override {
    ++advances;
    if (pos_ < names_.size()) {
      SetCurrent(names_[pos_].c_str(), static_cast<DWORD>(pos_ + 100));
      ++pos_;
    }
  }
  void ResetImplementation() override { pos_ = 0; }

 private:
  std::vector<std::string> names_;
  std::size_t pos_ = 0;
};

TEST(XVBaseNameListIterTest, EmptyListEndsWithoutAskingAgain) {
  VectorIter it({});
  EXPECT_STREQ(it.GetCurrent(), "");
  EXPECT_EQ(it.GetTag(), 0u);
  EXPECT_EQ(++it, 0);
  EXPECT_EQ(++it, 0);
  // Two increments but one Advance: the end state is remembered.
  EXPECT_EQ(it.advances, 1);
  EXPECT_STREQ(it.GetCurrent(), "");
}

TEST(XVBaseNameListIterTest, WalksResetsAndKeepsTheLastTag) {
  VectorIter it({"Role", "Resource"});
  std::vector<std::string> seen;
  while (++it) seen.push_back(std::string(it.GetCurrent()) + "/" + std::to_string(it.GetTag()));
  EXPECT_EQ(seen, (std::vector<std::string>{"Role/100", "Resource/101"}));
  EXPECT_EQ(it.GetState(), XVBaseNameListIter::kEnd);
  EXPECT_STREQ(it.GetCurrent(), "");
  EXPECT_EQ(it.GetTag(), 101u);  // never cleared
  it.Reset();
  EXPECT_EQ(it.GetState(), XVBaseNameListIter::kReset);
  EXPECT_EQ(++it, 1);
  EXPECT_STREQ(it.GetCurrent(), "Role");
}

}  // namespace
