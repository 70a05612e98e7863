// Arbitrary bytes as the report designer's preferences file: Load either
// fails with the reader's own message, or gives preferences that save and
// load back to the same bytes. String lengths are checked against what is
// left, so a lying length never allocates what it claims.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/archive.h"
#include "reports/rptdesigner/core/preferences.h"

namespace {

class RecordingBox : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall& call) override {
    texts.push_back(call.text);
    return IDOK;
  }
  void Beep(UINT) override {}
  std::vector<std::string> texts;
};

RecordingBox& Box() {
  static const std::shared_ptr<RecordingBox> box = [] {
    auto b = std::make_shared<RecordingBox>();
    pm::platform::InstallService(std::shared_ptr<pm::platform::MessageBoxService>(b));
    return b;
  }();
  return *box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RecordingBox& box = Box();
  box.texts.clear();
  const auto path = pm::fuzz::InputFile("JXRPreferences.pref", data, size);
  CJXRPreferences prefs;
  if (!prefs.Load(path.string())) {
    if (box.texts.size() != 1 || box.texts[0] != "Serialization Error! Preferences not loaded.") {
      std::abort();
    }
    return 0;
  }
  if (!box.texts.empty()) std::abort();
  CArchive first;
  prefs.Store(first);
  CJXRPreferences again;
  if (!again.ReadBytes(first.bytes().data(), first.bytes().size())) std::abort();
  CArchive second;
  again.Store(second);
  if (second.bytes() != first.bytes()) std::abort();
  return 0;
}
