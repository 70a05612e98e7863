// Parsing and executing macro texts of growing length (up to 1 MB): the
// time per byte should stay flat.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/macrolang/kwmacro.h"

namespace {

// Answers every macro with a fixed short text, so the time goes to parsing and executing and not
// to looking up values.
class Butler : public KWMDataButler {
 public:
  int passes = 0;
  KWTBoolean SubstituteValue(const KWTString&, KWMStringList&, KWTString& result) override {
    result = "value";
    return KWTTrue;
  }
  KWTBoolean SubstituteValue(const KWTString&, KWTString& result) override {
    result = "v";
    return KWTTrue;
  }
  KWTBoolean StartIteration(const KWTString&, KWMStringList&) override { return KWTTrue; }
  KWTBoolean StartIteration(const KWTString&) override {
    passes = 2;
    return KWTTrue;
  }
  // After a start sets passes to 2, this returns true twice and then false, leaving -1; the next
  // start sets it again.
  KWTBoolean NextIteration(const KWTString&) override { return ToKWTBoolean(passes-- > 0); }
};

// Whole pieces are appended so that no macro is cut in half; the text may exceed the requested
// size by less than one piece.
std::string Template(std::size_t bytes) {
  const std::string piece =
      "Table {TableName} has {[}{Comment(\"long\", 1)}{]} and "
      "{Columns BEGIN}col {ColumnName}, {END}\n";
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

void BM_ParseAndExecute(benchmark::State& state) {
  KWMacro::Initialize();
  const std::string text = Template(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    KWMacroYacc parser;
    if (!parser.Parse(text.c_str())) state.SkipWithError("parse failed");
    // The parsed macro is owned here and freed at the end of each pass, before the parser that
    // made it.
    std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
    Butler butler;
    butler.Execute(*macro);
    benchmark::DoNotOptimize(butler.GetResult().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// Runs four sizes, each four times the last: 16 KB, 64 KB, 256 KB and 1 MB.
BENCHMARK(BM_ParseAndExecute)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
