// Arbitrary bytes as a result table file: rtm_read must fail cleanly (file
// position back where it was, no table left) or give a table that writes and
// reads back to the same bytes. The first byte picks the read's options.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/lfile.h"
#include "platform/core/services.h"
#include "reportdata/resulttable/resulttable.h"

namespace {

std::string TempPath(const char* what) {
  static const std::string base = [] {
    std::random_device rd;
    return (std::filesystem::temp_directory_path() /
            ("fuzz_rtm_read_" + std::to_string(rd()) + std::to_string(rd())))
        .string();
  }();
  return base + what;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int KeepEven(HRTMROW row, void*) { return rtm_get_nrow(row) % 2 == 0; }

std::string Write(HRTM t, const std::string& path) {
  HFILE out = _lcreat(path.c_str(), 0);
  if (out == HFILE_ERROR) std::abort();
  rtm_write(out, t, 1, -1, -1, nullptr, nullptr);
  _lclose(out);
  return Slurp(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const std::string input = TempPath(".in");
  {
    std::ofstream f(input, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  HFILE file = _lopen(input.c_str(), OF_READ);
  if (file == HFILE_ERROR) std::abort();
  const DWORD id = (options & 1) ? 1 : 0;
  RtmRowFilter filter = (options & 2) ? KeepEven : nullptr;
  HRTM table = 0;
  int ok = rtm_read(file, (options & 4) ? nullptr : &table, id, filter, nullptr);
  const LONG pos = _llseek(file, 0, 1);
  _lclose(file);
  if (!ok && (pos != 0 || table != 0)) std::abort();
  if (ok && table) {
    // What was read writes, and from then on reads and writes to the same
    // bytes. Each read starts from an empty table list, so the nested
    // tables get the same handles (their ids in the file) both times.
    Write(table, TempPath(".a"));
    std::string previous;
    for (int round = 0; round < 2; ++round) {
      pm::resulttable::ResetForTests();
      file = _lopen(TempPath(".a").c_str(), OF_READ);
      HRTM again = 0;
      const int read = rtm_read(file, &again, 0, nullptr, nullptr);
      _lclose(file);
      if (!read) std::abort();
      const std::string bytes = Write(again, TempPath(".a"));
      if (round == 1 && bytes != previous) std::abort();
      previous = bytes;
    }
  }
  pm::resulttable::ResetForTests();
  // Nothing is left behind.
  if (rtm_create("probe", 0, 0) != 1) std::abort();
  pm::resulttable::ResetForTests();
  return 0;
}
