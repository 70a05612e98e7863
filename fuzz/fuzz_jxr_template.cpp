// Arbitrary bytes as a report template file, read over the fake model (its
// section ids in the bridge's record form, one user-defined property known
// to it). Load either fails with the reader's message as its last box, or
// gives a template that saves and reads back without a message. Counts and
// lengths are checked against what remains, so nothing allocates what a
// lying file claims.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/services.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/testing/fake_model.h"

namespace {

using pm::rptdesigner::testing::FakeModel;

const char kNotOpened[] = "Yembra :Serialization Error! Template Document not opened.";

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

FakeModel& Model() {
  static FakeModel model;
  FakeModel::current = &model;
  model.userProperties[{"Cost", 3}] = 500;
  return model;
}

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_jxr_template: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RecordingBox& box = Box();
  box.texts.clear();
  Model();
  GetJXRReportRunner()->SetInterface(&FakeModel::GetMOInterface);
  const std::filesystem::path path = pm::fuzz::InputFile("T.jxr", data, size);
  CJXRTemplate* t = GetJXRTemplate();
  t->Clear();
  t->SetReportsFolder(path.parent_path().string() + "/");
  t->SetNameAndExtension("T", "jxr");
  if (!t->Load()) {
    if (box.texts.empty() || box.texts.back() != kNotOpened)
      Fail("failed load without its message");
    return 0;
  }
  // At most the one note of dropped sections.
  if (box.texts.size() > 1) Fail("more than one message of a successful load");
  const int count = t->GetElementCount();
  box.texts.clear();
  if (!t->Save(0)) Fail("save failed");
  t->Clear();
  t->SetNameAndExtension("T", "jxr");
  if (!t->Load()) Fail("the saved template does not load");
  if (!box.texts.empty()) Fail(("the saved template loads with: " + box.texts[0]).c_str());
  if (t->GetElementCount() != count) Fail("the saved template has other elements");
  return 0;
}
