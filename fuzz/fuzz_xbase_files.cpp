// Table, memo and index files come from other programs: arbitrary bytes
// open as a table with its memo file, or as an index, for each flavour;
// every row and column is read. A failure always comes with the kit's
// message and an error code below 0.
//
// Input: byte 0 selects the flavour (bits 0-1) and index mode (bit 2);
// bytes 1-2 (little-endian) split the rest into the table and memo files.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "repository/drivers/xbase/xbase_kit.h"

namespace {

using pm::xbase::Context;
using pm::xbase::Flavour;

int g_messages = 0;

class CountingBox : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall&) override {
    ++g_messages;
    return IDOK;
  }
  void Beep(UINT) override {}
};

void Check(bool failed, const Context& k, int before) {
  if (failed && (k.Error() >= 0 || g_messages == before)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed =
      (pm::platform::InstallService(
           std::shared_ptr<pm::platform::MessageBoxService>(std::make_shared<CountingBox>())),
       true);
  (void)installed;
  if (size < 3) return 0;
  const Flavour flavours[] = {Flavour::kFoxPro, Flavour::kDbase4, Flavour::kClipper,
                              Flavour::kDbase3};
  const Flavour flavour = flavours[data[0] & 3];
  Context k(flavour, "Fuzz");
  const std::string dir = pm::fuzz::ScratchDir().string() + "/";
  const int before = g_messages;
  if (data[0] & 4) {
    const std::string file = std::string("x") + k.IndexExtension();
    pm::fuzz::InputFile(file.c_str(), data + 3, size - 3);
    std::vector<pm::xbase::TagInfo> tags;
    Check(k.ListTags(dir + "x", tags) != 0, k, before);
    return 0;
  }
  const size_t split = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
  pm::fuzz::InputFile("t.DBF", data + 3, split);
  const std::string memo = std::string("t") + k.MemoExtension();
  pm::fuzz::InputFile(memo.c_str(), data + 3 + split, size - 3 - split);
  pm::xbase::Table* t = k.Open(dir + "t", true);
  if (!t) {
    Check(true, k, before);
    return 0;
  }
  for (int rc = t->Top(); rc == 0; rc = t->Skip()) {
    for (int f = 0; f < t->FieldCount(); ++f) {
      (void)t->FieldLong(f);
      (void)t->FieldText(f);
      (void)t->FieldChar(f);
      if (t->Field(f).type == 'M') {
        const int m = g_messages;
        const std::string text = t->MemoText(f);
        if (t->MemoLength(f) != text.size() && g_messages == m) std::abort();
      }
    }
  }
  k.Close(t);
  return 0;
}
