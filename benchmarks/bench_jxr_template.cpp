// Saving and reading a large report template in both tree encodings: the
// document and N sections of 2,000 columns each (20 tables of 100), written
// to and read from memory. Time should grow linearly with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/testing/fake_model.h"

namespace {

using pm::rptdesigner::testing::FakeId;
using pm::rptdesigner::testing::FakeModel;

// With its root, a section has 1 + 20 + 20 * 100 = 2,021 nodes.
constexpr int kTables = 20;
constexpr int kColumnsPerTable = 100;

// Ids count on across sections, so no two nodes share one: the first section uses 1 to 2,021 and
// the second starts at 2,022.
void Build(CJXRTemplate& t, int sections) {
  t.Clear();
  t.SetNameAndExtension("Bench", "jxr");
  t.AddDocumentElement();
  std::int32_t next = 1;
  for (int s = 0; s < sections; ++s) {
    auto tree = std::make_unique<CQueryTree>();
    const FakeId rootId(next++);
    CQueryNode* root = tree->AddNode(
        CQueryInfo("Section", &rootId, std::make_unique<CJXRTabFormat>("Section"), 1));
    for (int tb = 0; tb < kTables; ++tb) {
      const FakeId tableId(next++);
      CQueryNode* table = tree->AddNode(
          CQueryInfo("Table", &tableId, std::make_unique<CJXRTabFormat>("Table"), 1), root);
      for (int c = 0; c < kColumnsPerTable; ++c) {
        const FakeId columnId(next++);
        tree->AddNode(CQueryInfo("Column", &columnId, std::make_unique<CJXRColFormat>("Column"), 1),
                      table);
      }
    }
    // The element carries the same id as the root node of its tree. The tree is moved into it, so
    // nothing may be added through the local pointer afterwards.
    t.AppendElement(std::make_unique<CJXRElement>(&rootId, std::move(tree),
                                                  std::make_unique<CJXRRepFormat>("Section")));
  }
}

void BM_TemplateSaveLoad(benchmark::State& state) {
  // Static, because FakeModel::current keeps pointing at it after this function returns.
  static FakeModel model;
  FakeModel::current = &model;
  GetJXRReportRunner()->SetInterface(&FakeModel::GetMOInterface);
  const int sections = static_cast<int>(state.range(0));
  const int encoding = static_cast<int>(state.range(1));
  CJXRTemplate source;
  Build(source, sections);
  std::size_t bytes = 0;
  for (auto _ : state) {
    CArchive out;
    SetCurrentTreeEncoding(encoding);
    if (!source.SerializeElements(out, encoding)) state.SkipWithError("save failed");
    // Overwritten on each pass, not summed, so the counter shows the size of a single save.
    bytes = out.bytes().size();
    CArchive in(out.bytes().data(), out.bytes().size());
    // The schema version is set by hand before the elements are read.
    in.SetObjectSchema(JXR_TEMPLATE_VERSION);
    CJXRTemplate read;
    // The document element counts as well, so 25 sections must load as 26 elements.
    if (!read.SerializeElements(in, JXR_ENCODING_KEEP) || read.GetElementCount() != sections + 1) {
      state.SkipWithError("load failed");
    }
    benchmark::DoNotOptimize(read.GetElementCount());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  // Counts tables with their columns but not the section roots: 20 * 101 = 2,020 for each section,
  // or 50,500 for 25.
  state.counters["nodes"] = static_cast<double>(sections) * kTables * (kColumnsPerTable + 1);
}
#ifdef NDEBUG
// Each size runs once per encoding, so these four make eight runs.
const std::vector<std::int64_t> kSections = {25, 50, 100, 200};
#else
// Sanitized test builds only run it once as a smoke test.
const std::vector<std::int64_t> kSections = {2, 4};
#endif
BENCHMARK(BM_TemplateSaveLoad)
    ->ArgsProduct({kSections, {JXR_ENCODING_PREORDER, JXR_ENCODING_LEVEL}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
