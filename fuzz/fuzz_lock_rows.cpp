// Result tables of any columns, kinds, row counts and texts (named or not as
// a lock listing names them, nulls included) read back as locks, and their
// cells stored into outputs of any kinds as the master information reads
// its rows. No crash; one lock per row; only known codes give a lock type
// or level; nothing is written past a byte output.
#include <cstddef>
#include <cstdint>
#include <string>

#include <ctime>
#include <vector>

#include "repository/repocore/lock_manager.h"
#include "repository/repocore/master_info.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::string Text(std::size_t max) {
    std::size_t n = Byte() % (max + 1);
    std::string s;
    while (n-- && pos_ < size_) s += static_cast<char>(data_[pos_++]);
    return s;
  }
  bool More() const { return pos_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

const char* const kNames[] = {"Locked Object Id", "Session Id",      "Lock Group",
                              "Lock Type",        "Isolation Level", "Other"};
const int kKinds[] = {RTM_COL_SHORT, RTM_COL_LONG, RTM_COL_STRING, RTM_COL_TIME, RTM_COL_BYTES};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const int columns = in.Byte() % 8;
  HRTM table = rtm_create("Object Get All Locks", 4, columns);
  int kinds[8] = {};
  for (int c = 0; c < columns; ++c) {
    kinds[c] = kKinds[in.Byte() % 5];
    rtm_col_add(table, kinds[c], kNames[in.Byte() % 6]);
  }
  std::size_t rows = 0;
  while (in.More() && rows < 200) {
    const HRTMROW row = rtm_row_add(table);
    ++rows;
    for (int c = 0; c < columns; ++c) {
      const std::uint8_t pick = in.Byte();
      if (pick % 4 == 0) continue;  // null
      if (kinds[c] == RTM_COL_STRING) {
        const std::string text = in.Text(12);
        rtm_row_set(table, row, c, RtmValue::Text(text.c_str()));
      } else if (kinds[c] == RTM_COL_SHORT || kinds[c] == RTM_COL_LONG) {
        const LONG v = static_cast<LONG>(in.Byte() << 24 | in.Byte() << 8 | in.Byte());
        rtm_row_set(table, row, c, RtmValue::Number(v));
      }
    }
  }
  const auto locks = QNLockManager::ReadLockRows(columns > 0 ? table : 0);
  if (columns > 0 && locks.size() != rows) __builtin_trap();
  for (const QNLockInfo& lock : locks) {
    if (lock.lockType < kLockNone || lock.lockType > kLockX) __builtin_trap();
    if (lock.isolationLevel < kIsolationNone || lock.isolationLevel > kIsolationC) __builtin_trap();
  }
  // The same cells into outputs of kinds taken from the input.
  LONG numbers[8] = {};
  std::string texts[8];
  std::time_t times[8] = {};
  BYTE bytes[8][6] = {};
  std::vector<CQNMasterInfo::Output> outputs;
  const int count = in.Byte() % 9;
  for (int i = 0; i < count; ++i) {
    switch (in.Byte() % 4) {
      case 0:
        outputs.push_back({CQNMasterInfo::Output::kLong, &numbers[i]});
        break;
      case 1:
        outputs.push_back({CQNMasterInfo::Output::kText, &texts[i]});
        break;
      case 2:
        outputs.push_back({CQNMasterInfo::Output::kTime, &times[i]});
        break;
      default:
        outputs.push_back({CQNMasterInfo::Output::kBytes, bytes[i], 4});
        break;
    }
  }
  CQNMasterInfo::ProceedRTM(table, outputs);
  for (auto& b : bytes)
    if (b[4] != 0 || b[5] != 0) __builtin_trap();
  rtm_delete(table);
  return 0;
}
