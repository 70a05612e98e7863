// Macro texts: KWMacroYacc::Parse on arbitrary text, then a run of what
// parsed over a butler that accepts every substitution and iterates twice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/macrolang/kwmacro.h"

namespace {

class Butler : public KWMDataButler {
 public:
  int passes = 0;
  KWTBoolean SubstituteValue(const KWTString& name, KWMStringList&, KWTString& result) override {
    result = name;
    return KWTTrue;
  }
  KWTBoolean SubstituteValue(const KWTString& name, KWTString& result) override {
    return ToKWTBoolean(name.Length() % 2 == 0 && (result = name, true));
  }
  KWTBoolean StartIteration(const KWTString&, KWMStringList&) override { return KWTTrue; }
  KWTBoolean StartIteration(const KWTString&) override { return KWTTrue; }
  KWTBoolean NextIteration(const KWTString&) override { return ToKWTBoolean(passes++ % 3 != 2); }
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
