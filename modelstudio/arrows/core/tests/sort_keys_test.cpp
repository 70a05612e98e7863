/*
 * Builds up a list of comparison functions with push_sort_key and sorts through cmp_sort_keys,
 * which has the signature qsort wants and so must take its keys from shared state. That list
 * outlives a single sort, so reset_sort_keys has to run before a new set of keys is pushed.
 */
#include "modelstudio/arrows/core/sort_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/errlog.h"

namespace {

struct Row {
  int kind;
  const char* name;
  int number;
};

int ByKind(const void* a, const void* b) {
  return static_cast<const Row*>(a)->kind - static_cast<const Row*>(b)->kind;
}
int ByName(const void* a, const void* b) {
  return std::string(static_cast<const Row*>(a)->name).compare(static_cast<const Row*>(b)->name);
}
int ByNumber(const void* a, const void* b) {
  return static_cast<const Row*>(a)->number - static_cast<const Row*>(b)->number;
}

// Resets on both sides of a test, so neither keys left from before nor its own can affect another
// sort.
class SortKeyTest : public ::testing::Test {
 protected:
  SortKeyTest() { reset_sort_keys(); }
  ~SortKeyTest() override { reset_sort_keys(); }
};

TEST_F(SortKeyTest, WithoutKeysEveryElementComparesEqual) {
  const Row a{1, "a", 1}, b{2, "b", 2};
  EXPECT_EQ(cmp_sort_keys(&a, &b), 0);
  push_sort_key(ByKind);
  reset_sort_keys();
  EXPECT_EQ(cmp_sort_keys(&a, &b), 0) << "after a reset";
}

TEST_F(SortKeyTest, KeysAreAskedInTheOrderPushedUntilOneDecides) {
  std::vector<Row> rows{{2, "b", 1}, {1, "b", 2}, {2, "a", 3}, {1, "b", 0}, {2, "a", 1}};
  push_sort_key(ByKind);
  push_sort_key(ByName);
  push_sort_key(ByNumber);
  std::qsort(rows.data(), rows.size(), sizeof(Row), cmp_sort_keys);
  std::vector<int> numbers;
  // The name adds 0 to the number, so rows (2,a,1) and (2,b,1) both read 201. The two name checks
  // below tell them apart.
  for (const Row& r : rows) numbers.push_back(r.kind * 100 + r.name[0] * 0 + r.number);
  EXPECT_EQ(numbers, (std::vector<int>{100, 102, 201, 203, 201}));
  EXPECT_STREQ(rows[2].name, "a");
  EXPECT_STREQ(rows[4].name, "b");
}

// The rows agree in number and differ in kind, so a result of 0 proves that the refused key is not
// consulted.
TEST_F(SortKeyTest, TwelfthKeyIsRefusedAndLogged) {
  pm::platform::SetErrorLogFolder(::testing::TempDir() + "sortkeys_log");
  for (int i = 0; i < kMaxSortKeys; ++i) EXPECT_EQ(push_sort_key(ByNumber), 1) << i;
  EXPECT_EQ(push_sort_key(ByKind), 0);
  const Row a{1, "a", 5}, b{2, "a", 5};
  EXPECT_EQ(cmp_sort_keys(&a, &b), 0) << "the refused key by kind was not listed";
  std::ifstream log(pm::platform::ErrorLogPath());
  const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("push_sort_key"), std::string::npos);
  pm::platform::ResetErrorLog();
}

}  // namespace
