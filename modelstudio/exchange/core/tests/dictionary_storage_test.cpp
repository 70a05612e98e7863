// The storage over a dictionary grid, on a stand-in grid iterator: rows
// are copied out in order, a position without a row ends the walk and
// leaves the record, commits and UDP titles go to the grid.
#include "modelstudio/exchange/core/dictionary_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pm::test {
namespace {

class GridRows : public CDictionaryNameListIter {
 public:
  CAllInOneData* GetCurrentRecord() override {
    return GetState() == kPositioned && at_ > 0 && rows[at_ - 1] ? &records[at_ - 1] : nullptr;
  }
  BOOL ApplyImportRecord(const CAllInOneData& record) override {
    applied.push_back(record.m_strName);
    return record.m_strName.empty() ? FALSE : TRUE;
  }
  void GetUdpColumnTitles(std::vector<std::string>& titles) override {
    titles.push_back("UDP: Cost");
  }
  std::vector<CAllInOneData> records;
  std::vector<bool> rows;  // false: the position holds no row (tag 0)
  std::vector<std::string> applied;

 protected:
  void Advance() override {
    if (at_ >= records.size()) return;
    ++at_;
    SetCurrent(records[at_ - 1].m_strName.c_str(), rows[at_ - 1] ? kRecordTag : 0);
  }
  void ResetImplementation() override { at_ = 0; }

 private:
  size_t at_ = 0;
};

CAllInOneData Named(const char* name) {
  CAllInOneData r;
  r.m_strName = name;
  r.m_strDefinition = std::string(name) + " def";
  return r;
}

TEST(DictionaryStorage, CopiesRowsInOrderAndStopsWhereTheIteratorHasNoRow) {
  GridRows grid;
  grid.records = {Named("A"), Named("B"), Named("C")};
  grid.rows = {true, true, false};
  CDictionaryStorage storage(&grid);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    storage.Reset();
    CAllInOneData r;
    std::vector<std::string> names;
    while (storage.GetNextRecord(r)) names.push_back(r.m_strName + "|" + r.m_strDefinition);
    EXPECT_EQ(names, (std::vector<std::string>{"A|A def", "B|B def"}));
    EXPECT_EQ(r.m_strName, "B") << "the rowless position leaves the record as it was";
  }
  CAllInOneData empty, named = Named("D");
  EXPECT_FALSE(storage.CommitRecord(empty));
  EXPECT_TRUE(storage.CommitRecord(named));
  EXPECT_EQ(grid.applied, (std::vector<std::string>{"", "D"}));
  std::vector<std::string> titles{"kept"};
  storage.GetUdpColumnNames(titles);
  EXPECT_EQ(titles, (std::vector<std::string>{"kept", "UDP: Cost"}));
}

TEST(DictionaryStorage, WithoutAGridNothingIsReadOrCommitted) {
  CDictionaryStorage storage(nullptr);
  CAllInOneData r = Named("A");
  storage.Reset();
  EXPECT_FALSE(storage.GetNextRecord(r));
  EXPECT_FALSE(storage.CommitRecord(r));
  EXPECT_EQ(r.m_strName, "A");
}

}  // namespace
}  // namespace pm::test
