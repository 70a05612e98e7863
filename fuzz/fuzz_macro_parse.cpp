// Macro texts: KWMacroYacc::Parse on arbitrary text, then a run of what
// parsed over a butler that accepts every substitution and runs each
// iteration twice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/macrolang/kwmacro.h"

namespace {

// Every iteration keeps its own count, so that one nested in another ends
// and the outer one goes on; the passes of one run have a ceiling, so that a
// deep nest of iterations ends in time as well.
class Butler : public KWMDataButler {
 public:
  KWTBoolean SubstituteValue(const KWTString& name, KWMStringList&, KWTString& result) override {
    result = name;
    return KWTTrue;
  }
  KWTBoolean SubstituteValue(const KWTString& name, KWTString& result) override {
    return ToKWTBoolean(name.Length() % 2 == 0 && (result = name, true));
  }
  KWTBoolean StartIteration(const KWTString&, KWMStringList&) override { return Start(); }
  KWTBoolean StartIteration(const KWTString&) override { return Start(); }
  // The interpreter asks until the answer is no, then leaves the iteration.
  KWTBoolean NextIteration(const KWTString&) override {
    if (running_.empty()) return KWTFalse;
    if (++running_.back() > kPasses || ++passes_ > kCeiling) {
      running_.pop_back();
      return KWTFalse;
    }
    return KWTTrue;
  }

 private:
  static constexpr int kPasses = 2;
  static constexpr long kCeiling = 4096;
  KWTBoolean Start() {
    running_.push_back(0);
    return KWTTrue;
  }
  std::vector<int> running_;
  long passes_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (KWMacro::Initialize(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  KWMacroYacc parser;
  if (!parser.Parse(text.c_str())) return 0;
  std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
  Butler butler;
  butler.Execute(*macro);
  return 0;
}
