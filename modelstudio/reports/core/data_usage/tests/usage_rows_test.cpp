// The data usage rows: their order and kinds, the entity usage that IRUN
// rows take over from the CRUD entries they cover, the coverage of
// associations, the dictionary list, the accessors and comparisons; and
// the block sort against the sequential merge of the sorted blocks.
#include "modelstudio/reports/core/data_usage/usage_rows.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "modelstudio/reports/core/data_usage/tests/usage_fixture.h"

namespace {

using pm::test::UsageModelTest;

std::vector<std::string> g_status;

// The status pane keeps every text it is shown.
class KeptStatus final : public pm::reports::UsageStatusHost {
 public:
  void statusText(const char* text) override { g_status.emplace_back(text); }
};

class UsageRowsTest : public UsageModelTest {
 protected:
  UsageRowsTest() {
    g_status.clear();
    pm::reports::SetUsageStatusHost(&status_);
  }
  ~UsageRowsTest() override { pm::reports::SetUsageStatusHost(nullptr); }
  // The rows as "kind:index".
  static std::vector<std::string> Rows(const usage_row* rows, LONG n) {
    std::vector<std::string> out;
    for (LONG i = 0; i < n; ++i)
      out.push_back(std::to_string(rows[i].kind) + ":" + std::to_string(rows[i].index));
    return out;
  }
  // The position of the CRUD or IRUN entry with this content after packing.
  template <typename Row>
  static int Find(const Row* rows, int slots, int icom, int act, int key) {
    for (int i = 0; i < slots; ++i)
      if (rows[i].icom == icom && rows[i].act == act && rows[i].key3 == key) return i;
    return -1;
  }

  KeptStatus status_;
};

TEST_F(UsageRowsTest, AModelWithoutDataUsageGivesTwoEmptyLists) {
  Act("A");
  EXPECT_EQ(build_usage_rows(), 0);
  EXPECT_EQ(g_usage_row_count, 0);
  EXPECT_EQ(g_dictionary_row_count, 0);
  EXPECT_EQ(g_usage_model, m_);
  g_cww = nullptr;
  EXPECT_EQ(build_usage_rows(), 0) << "no current window";
}

TEST_F(UsageRowsTest, IrunRowsComeFirstThenUncoveredCrudsThenUncoveredAssociations) {
  const int a = Act("A"), b = Act("B", 0, 300, 100), c = Act("C", 0, 500, 100);
  const int x = Arrow("X"), y = Arrow("Y"), z = Arrow("Z");
  const int order = Ent("Order"), customer = Ent("Customer"), lone = Ent("Lone");
  const int number = Att("Number", order), date = Att("Date", order), name = Att("Name", customer);
  InputInto(0, x, a);
  HSeg(0, Link(0, y), 130, 220, 300, -1, b);
  // Covered: the CRUD entry of Order on X by A, by two IRUN entries.
  Crud(x, a, order, 0x01 | 0x08, 'I');
  Irun(x, a, number, 0x02, 'I');
  Irun(x, a, date, 0x04 | 0x01, 'I');
  // Not covered: Customer on X by A (no IRUN of a Customer attribute).
  Crud(x, a, customer, 0x02, 'I');
  // An IRUN entry without its CRUD entry.
  Irun(y, b, name, 0x02, 'I');
  // Associations: Customer on Y, covered by the entry of another activity
  // on another side; one of no entry.
  HSeg(0, Link(0, y), 130, 420, 500, -1, c);
  Crud(y, c, customer, 0x04, 'I', false);
  Assoc(y, customer, -1);
  Assoc(z, lone, -1);
  const LONG n = build_usage_rows();
  const int crudCustomer = Find(m_->cruds, m_->crudslots, x, a, customer);
  const int crudOfC = Find(m_->cruds, m_->crudslots, y, c, customer);
  const int iNumber = Find(m_->iruns, m_->irunslots, x, a, number);
  const int iDate = Find(m_->iruns, m_->irunslots, x, a, date);
  const int iName = Find(m_->iruns, m_->irunslots, y, b, name);
  int lonely = -1;
  for (int i = 0; i < m_->assocslots; ++i)
    if (m_->assocs[i].icom == z) lonely = i;
  ASSERT_GE(lonely, 0);
  EXPECT_EQ(n, 6);
  const std::vector<std::string> rows = Rows(g_usage_rows, n);
  ASSERT_EQ(rows.size(), 6u);
  std::vector<std::string> irun = {"1:" + std::to_string(iNumber), "1:" + std::to_string(iDate),
                                   "1:" + std::to_string(iName)};
  std::sort(irun.begin(), irun.end());
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3), irun) << "table order";
  std::vector<std::string> crud = {"0:" + std::to_string(crudCustomer),
                                   "0:" + std::to_string(crudOfC)};
  std::sort(crud.begin(), crud.end());
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.begin() + 5), crud);
  EXPECT_EQ(rows[5], "2:" + std::to_string(lonely));
  // Both covering IRUN rows carry the entity usage in their high bits: the
  // CRUD flags joined with their own Retrieved and Updated bits.
  EXPECT_EQ(m_->iruns[iNumber].cflags, 0x02 | ((0x09 | 0x02) << 4));
  EXPECT_EQ(m_->iruns[iDate].cflags, 0x05 | ((0x09 | 0x04) << 4));
  EXPECT_EQ(m_->iruns[iName].cflags, 0x02) << "no CRUD entry: the high bits stay 0";
  for (LONG i = 0; i < n; ++i) EXPECT_EQ(g_usage_rows[i].mark_a | g_usage_rows[i].mark_b, 0);
  // Accessors of an IRUN row.
  usage_row r{iNumber, kUsageIrun, 0, 0};
  EXPECT_EQ(usage_row_crud_flags(&r), 0x0B);
  EXPECT_EQ(usage_row_irun_flags(&r), 0x02);
  EXPECT_STREQ(usage_row_attribute_name(&r), "Number");
  char* entity = usage_row_entity_name(&r);
  EXPECT_STREQ(entity, "Order");
  farzfree(entity);
  usage_row nameRow{iName, kUsageIrun, 0, 0};
  EXPECT_EQ(usage_row_crud_flags(&nameRow), 0);
  // The dictionary: attributes in table order, then entities without any.
  EXPECT_EQ(Rows(g_dictionary_rows, g_dictionary_row_count),
            (std::vector<std::string>{"4:" + std::to_string(number), "4:" + std::to_string(date),
                                      "4:" + std::to_string(name), "3:" + std::to_string(lone)}));
}

TEST_F(UsageRowsTest, AnAttributeAssociationIsCoveredOnlyThroughItsOwnEntity) {
  const int a = Act("A");
  const int x = Arrow("X");
  const int e = Ent("E"), f = Ent("F");
  const int t = Att("T", e);
  InputInto(0, x, a);
  Irun(x, a, t, 0x02, 'I');  // adds the association (X, E, T)
  Assoc(x, f, t);            // names T, but under F: not covered
  build_usage_rows();
  ASSERT_EQ(g_usage_row_count, 2);
  EXPECT_EQ(g_usage_rows[0].kind, kUsageIrun);
  EXPECT_EQ(g_usage_rows[1].kind, kUsageAssociation);
  EXPECT_EQ(m_->assocs[g_usage_rows[1].index].ent, f);
}

TEST_F(UsageRowsTest, SideRanksAndTheAccessorsOfRowsWithoutActivity) {
  EXPECT_EQ(usage_side_rank('I'), 3);
  EXPECT_EQ(usage_side_rank('C'), 4);
  EXPECT_EQ(usage_side_rank('O'), 5);
  EXPECT_EQ(usage_side_rank('M'), 6);
  EXPECT_EQ(usage_side_rank('M' | 0x80), 6);
  EXPECT_EQ(usage_side_rank('X'), 0);
  EXPECT_EQ(usage_row_activity(nullptr), -1);
  EXPECT_EQ(usage_row_arrow_type(nullptr), 0);
  EXPECT_EQ(usage_row_attribute_name(nullptr), nullptr);
  const int e = Ent("E");
  build_usage_rows();
  usage_row r{e, kUsageEntity, 0, 0};
  EXPECT_EQ(usage_row_activity(&r), -1);
  EXPECT_EQ(usage_row_arrow(&r), -1);
  EXPECT_EQ(usage_row_attribute_name(&r), nullptr);
}

TEST_F(UsageRowsTest, ActivityOrderPutsAnActivityNotInUseBeforeTheFirst) {
  const int top = Act("Top");
  const int shown = Act("Shown", NewDiagram(m_, top, 0));
  const int hidden = Act("Hidden", -1);  // no box anywhere
  const int x = Arrow("X");
  const int e = Ent("E");
  Crud(x, shown, e, 1, 'I', false);
  Crud(x, hidden, e, 1, 'I', false);
  g_usage_model = m_;
  build_activity_order(m_, 1);
  ASSERT_NE(g_activity_order, nullptr);
  EXPECT_EQ(g_activity_order[hidden], -1);
  EXPECT_GE(g_activity_order[shown], 0);
  usage_row a{0, kUsageCrud, 0, 0}, b{1, kUsageCrud, 0, 0}, none{0, kUsageAssociation, 0, 0};
  EXPECT_GT(cmp_usage_activity_order(&a, &b), 0) << "-1 sorts before a position";
  EXPECT_LT(cmp_usage_activity_order(&none, &a), 0) << "a row without activity comes first";
  build_activity_order(m_, 9);
  EXPECT_EQ(g_activity_order[shown], -1);
  free_activity_order();
  EXPECT_EQ(g_activity_order, nullptr);
}

TEST_F(UsageRowsTest, ComparisonsUseTheNamesTheReportShows) {
  const int named = Act("receive  ORDER"), nameless = Act(nullptr, 0, 300, 100);
  const int x = Arrow("order"), unnamed = Arrow(nullptr);
  const int e = Ent("Order"), f = Ent("order");
  const int t = Att("b", e);
  InputInto(0, x, named);
  HSeg(0, Link(0, unnamed), 130, 220, 300, -1, nameless);
  Crud(x, named, e, 1, 'I');
  Crud(unnamed, nameless, f, 1, 'I');
  Irun(x, named, t, 1, 'I');
  build_usage_rows();
  const int c0 = Find(m_->cruds, m_->crudslots, x, named, e);
  const int c1 = Find(m_->cruds, m_->crudslots, unnamed, nameless, f);
  usage_row a{c0, kUsageCrud, 0, 0}, b{c1, kUsageCrud, 0, 0}, none{0, kUsageAssociation, 0, 0};
  // "receive  ORDER" against "Untitled Object n": white space and case ignored.
  EXPECT_LT(cmp_usage_activity_name(&a, &b), 0);
  usage_row same{c0, kUsageCrud, 0, 0};
  EXPECT_EQ(cmp_usage_activity_name(&a, &same), 0);
  EXPECT_LT(cmp_usage_activity_name(&none, &a), 0) << "{ NO ACTIVITY } first";
  // "order" against "Untitled Arrow n", case ignored.
  EXPECT_LT(cmp_usage_arrow_name(&a, &b), 0);
  // Entity names compare with case: "Order" and "order" differ.
  EXPECT_NE(cmp_usage_entity_name(&a, &b), 0);
  EXPECT_EQ(cmp_usage_entity_name(&a, &same), 0);
  // Attribute names: a row without attribute first.
  const int i0 = Find(m_->iruns, m_->irunslots, x, named, t);
  usage_row withAttribute{i0, kUsageIrun, 0, 0};
  EXPECT_LT(cmp_usage_attribute_name(&a, &withAttribute), 0);
  EXPECT_EQ(cmp_usage_arrow_type(&a, &withAttribute), 0);
  EXPECT_GT(cmp_usage_arrow_type(&a, &none), 0) << "rows without side first";
}

// --- the block sort ---

// Elements carry their key in `kind` and where they started in `index`.
int g_compares = 0;
int ByKind(const void* a, const void* b) {
  ++g_compares;
  const LONG x = static_cast<const usage_row*>(a)->kind, y = static_cast<const usage_row*>(b)->kind;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The sequential merge: each sorted block in turn merged into the sorted
// prefix before it, the block's element first on equal keys.
std::vector<usage_row> SequentialBlockSort(std::vector<usage_row> a) {
  const size_t n = a.size();
  auto sortRange = [&](size_t at, size_t len) {
    std::vector<usage_row> buffer(a.begin() + static_cast<long>(at),
                                  a.begin() + static_cast<long>(at + len));
    std::qsort(buffer.data(), len, sizeof(usage_row), &ByKind);
    std::copy(buffer.begin(), buffer.end(), a.begin() + static_cast<long>(at));
  };
  if (n <= 256) {
    if (n) sortRange(0, n);
    return a;
  }
  for (size_t at = 0; at < n; at += 256)
    if (std::min<size_t>(256, n - at) > 1) sortRange(at, std::min<size_t>(256, n - at));
  std::vector<usage_row> copy = a;
  size_t prefix = 256;
  while (prefix < n) {
    const size_t len = std::min<size_t>(256, n - prefix);
    size_t i = 0, j = prefix, out = 0;
    while (i < prefix && j < prefix + len)
      a[out++] = ByKind(&copy[i], &copy[j]) < 0 ? copy[i++] : copy[j++];
    while (i < prefix) a[out++] = copy[i++];
    while (j < prefix + len) a[out++] = copy[j++];
    prefix += len;
    copy = a;
  }
  return a;
}

std::vector<usage_row> Elements(size_t n, int keys, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> key(0, keys - 1);
  std::vector<usage_row> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = usage_row{static_cast<LONG>(i), key(random), 0, 0};
  return out;
}

bool Same(const std::vector<usage_row>& a, const std::vector<usage_row>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].index != b[i].index || a[i].kind != b[i].kind) return false;
  return true;
}

TEST_F(UsageRowsTest, BlockSortGivesTheSequentialMergesResultForEveryInput) {
  std::mt19937 random(190);
  std::vector<size_t> sizes = {0, 1, 2, 255, 256, 257, 511, 512, 513, 768, 1025, 2000};
  for (int k = 0; k < 40; ++k) sizes.push_back(random() % 2001);
  for (size_t n : sizes)
    for (int keys : {1, 3, 50, 100000}) {
      SCOPED_TRACE(std::to_string(n) + " elements, " + std::to_string(keys) + " keys");
      std::vector<usage_row> rows = Elements(n, keys, static_cast<unsigned>(n * 7 + keys));
      const std::vector<usage_row> want = SequentialBlockSort(rows);
      block_sort_rows(rows.data(), static_cast<LONG>(rows.size()), &ByKind);
      ASSERT_TRUE(Same(rows, want));
      std::vector<LONG> ids(n), wantIds(n);
      for (size_t i = 0; i < n; ++i) ids[i] = static_cast<LONG>(rows[n - 1 - i].index % 97);
      for (size_t i = 0; i < n; ++i) wantIds[i] = ids[i];
      block_sort_ids(ids.data(), static_cast<LONG>(n), [](const void* a, const void* b) {
        const LONG x = *static_cast<const LONG*>(a), y = *static_cast<const LONG*>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
      });
      std::sort(wantIds.begin(), wantIds.end());
      ASSERT_EQ(ids, wantIds);
    }
}

TEST_F(UsageRowsTest, TwoHundredFiftySevenElementsSortOneBlockAndMergeOnce) {
  std::vector<usage_row> rows = Elements(257, 1000, 7);
  block_sort_rows(rows.data(), 257, &ByKind);
  ASSERT_EQ(g_status.size(), 3u);
  char sorting[64];
  std::snprintf(sorting, sizeof sorting, "Sorting Block %ld at ", 1L);
  EXPECT_EQ(g_status[0].rfind(sorting, 0), 0u) << g_status[0];
  EXPECT_EQ(g_status[1], "Merging");
  EXPECT_EQ(g_status[2], "Merging Block 1");
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].kind, rows[i].kind);
}

TEST_F(UsageRowsTest, EqualKeysInDifferentBlocksLeaveTheMergeWithTheLaterBlocksFirst) {
  std::vector<usage_row> rows(600);
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = usage_row{static_cast<LONG>(i), i % 2 ? 5 : 1, 0, 0};
  rows[10].kind = rows[300].kind = rows[599].kind = 3;  // one 3 in each of the three blocks
  block_sort_rows(rows.data(), 600, &ByKind);
  std::vector<LONG> threes;
  for (const usage_row& r : rows)
    if (r.kind == 3) threes.push_back(r.index);
  EXPECT_EQ(threes, (std::vector<LONG>{599, 300, 10}));
  EXPECT_EQ(std::count(g_status.begin(), g_status.end(), std::string("Merging Block 2")), 1);
}

TEST_F(UsageRowsTest, BlockSortCostsNLogNComparisons) {
  std::vector<usage_row> rows = Elements(100000, 1000000, 3);
  g_compares = 0;
  block_sort_rows(rows.data(), static_cast<LONG>(rows.size()), &ByKind);
  // 100,000 log2 100,000 is about 1.7 million; the sequential merge would
  // need some 20 million.
  EXPECT_LT(g_compares, 2000000);
}

}  // namespace
