// The export and the import of generated models of 1,000 and 10,000
// activities, against writing the same elements (names, attributes, texts)
// straight through the document wrapper and saving them, in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/application.h"
#include "automation/autoapi/apiobjects/persistence_units.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "automation/xmlexchange/exporter.h"
#include "automation/xmlexchange/importer.h"
#include "platform/com/activation.h"
#include "platform/core/services.h"
#include "platform/core/xml_dom.h"
#include "procdata/core/heap.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_tree.h"

namespace {

using pm::com::Variant;

// The static initialiser creates the directory on the first call; later calls return the same path
// without touching the disk.
std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / "pm-bench-xmlexchange";
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// The static makes the setup run once however many benchmarks call it. COM is initialised before
// the factories are registered, and the headless message box is in place before anything can fail
// and show a text. CXmlExporter creates its application through CoCreateInstance, which finds the
// factory registered here, so a benchmark must come through Start before it makes an exporter.
void Start() {
  static const bool started = [] {
    pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
        std::make_shared<pm::platform::HeadlessMessageBox>()));
    pm::procdata::InstallHeapHooks();
    CoInitialize(nullptr);
    static DWORD cookies[2] = {};
    pm::com::ComPtr<IClassFactory> app, bag;
    pm::com::CreateInstance<pm::com::ClassFactory<Ulmec::ULApplication>>(IID_IClassFactory,
                                                                         app.put_void());
    pm::com::CreateInstance<pm::com::ClassFactory<Ulmec::ULPropertyBag>>(IID_IClassFactory,
                                                                         bag.put_void());
    CoRegisterClassObject(Ulmec::CLSID_Application, app.get(), CLSCTX_ALL, REGCLS_MULTIPLEUSE,
                          &cookies[0]);
    CoRegisterClassObject(Ulmec::CLSID_PropertyBag, bag.get(), CLSCTX_ALL, REGCLS_MULTIPLEUSE,
                          &cookies[1]);
    return true;
  }();
  (void)started;
}

// A client's own model of n activities, open in the provider.
struct Generated {
  UlmecProxy::ProxyPtr<UlmecProxy::IPUCollectionProxy> provider;
  pm::com::ComPtr<Ulmec::IULPersistenceUnitCollection> units;
  pm::com::ComPtr<Ulmec::IULPersistenceUnit> unit;
  // The reset before Create makes the new model the first unit, which get_Item(0) below relies on.
  // When get_Item hands nothing back, unit stays null, and BM_Export tests for that.
  explicit Generated(long n) {
    Start();
    Ulmec::ResetAutomationApi();
    UlmecProxy::CreatePUCollectionProxy(provider);
    PtUCObjectId tag;
    provider->Create(&tag, {{"Name", Variant(std::string_view("Generated"))}});
    ZQModel* model = QuorbaProxy::CQuorbaProxy::Instance().FindModel(tag);
    for (long i = 0; i < n; ++i) CreateZQObject(model, ZQActivity::kClassId, PtUCObjectId());
    Ulmec::CProxyContext<UlmecProxy::IApplicationProxy> context(nullptr, nullptr);
    Ulmec::CreateObject<Ulmec::ULPersistenceUnitCollection>(Ulmec::IID_IULPersistenceUnitCollection,
                                                            units.put_void(), context);
    units->get_Item(Variant(LONG{0}), unit.put());
  }
  // Members are destroyed only after this body has run, so without the explicit releases they
  // would still hold their objects while the API is reset.
  ~Generated() {
    unit.Reset();
    units.Reset();
    provider.Reset();
    Ulmec::ResetAutomationApi();
  }
};

// Exports a generated model once and then reuses the file. A model-1000.xml already in the folder
// is returned as it stands, even from an earlier run, so delete it after changing the generator or
// the export format. The path is empty when the export fails. The exporter is declared after g and
// so destroyed first, which means it clears the application's units while g still exists.
std::string Exported(long n) {
  const std::string path = (Folder() / ("model-" + std::to_string(n) + ".xml")).string();
  if (!std::filesystem::exists(path)) {
    Generated g(n);
    xmlexchange::CXmlExporter exporter;
    exporter.UseUnit(g.unit);
    if (!exporter.ExportToFile(path, 0, 0)) return {};
  }
  return path;
}

void BM_Export(benchmark::State& state) {
  // The model is built ahead of the loop, so only ExportToFile is timed.
  Generated g(state.range(0));
  if (!g.unit) {
    state.SkipWithError("no generated model");
    return;
  }
  const std::string path = (Folder() / "export.xml").string();
  // One export object exports again and again (its release clears the
  // application's units, which would close the generated model).
  xmlexchange::CXmlExporter exporter;
  exporter.UseUnit(g.unit);
  for (auto _ : state)
    if (!exporter.ExportToFile(path, 0, 0)) state.SkipWithError("export failed");
  state.SetComplexityN(state.range(0));
}
// Both sizes feed one linear fit: under oN, 10,000 activities should take about ten times as long
// as 1,000, and the reported RMS shows how far the times stray from that.
BENCHMARK(BM_Export)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The same elements written through the wrapper: read once from the
// exported document, then rebuilt and saved each iteration.
struct Element {
  // Zero for the children of the document's root, which makes it the index of the element's parent
  // in the rebuilding stack.
  int depth;
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
};

// Appends in document order, a parent before its descendants, because the rebuilding loop finds
// parents by depth alone. Attributes other than the four names are skipped, and text counts only
// when it is the element's first child.
void Flatten(pm::xml::Node node, int depth, std::vector<Element>& out) {
  for (pm::xml::Node n = node.FirstChild(); n; n = n.Next()) {
    if (!n.IsElement()) continue;
    Element e{depth, n.Name(), {}, {}};
    for (const char* a : {"id", "Name", "index", "member_name"}) {
      std::string v;
      if (n.Attribute(a, v)) e.attributes.emplace_back(a, v);
    }
    pm::xml::Node first = n.FirstChild();
    if (first && first.IsText()) e.text = first.Text();
    out.push_back(std::move(e));
    Flatten(n, depth + 1, out);
  }
}

void BM_WrapperWritesTheSameElements(benchmark::State& state) {
  Start();
  pm::xml::Document source;
  if (!source.LoadFile(Exported(state.range(0)))) {
    state.SkipWithError("no document");
    return;
  }
  std::vector<Element> elements;
  Flatten(source.Root(), 0, elements);
  const std::string path = (Folder() / "direct.xml").string();
  for (auto _ : state) {
    pm::xml::Document doc;
    doc.LoadBytes("<Quorba xmlns:ZQ=\"urn:quorba:process-model:xml:4001\" FileVersion=\"4001\"/>");
    std::vector<pm::xml::Node> stack{doc.Root()};
    for (const Element& e : elements) {
      // stack[d] is the parent for depth d. After elements a, b, c at depths 0, 1, 2 the stack is
      // root, a, b, c; a next element at depth 1 cuts it to root, a and is appended to a. Depth
      // rises by at most one between neighbours, so the resize never adds null nodes.
      stack.resize(static_cast<std::size_t>(e.depth) + 1);
      pm::xml::Node n = stack.back().AppendElement(e.name);
      for (const auto& [k, v] : e.attributes) n.SetAttribute(k, v);
      if (!e.text.empty()) n.AppendText(e.text);
      stack.push_back(n);
    }
    // Saving stays inside the timed loop because ExportToFile saves too.
    doc.SaveFile(path);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WrapperWritesTheSameElements)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
  Start();
  const std::string xml = Exported(state.range(0));
  // A target that exists: the headless "File Exists" answer keeps it, so the
  // import runs to its commit and writes nothing.
  const std::string target = (Folder() / "there.xv1").string();
  // The temporary stream closes at the end of this statement, so the file is there before the
  // first CreateModel.
  std::ofstream(target) << "taken";
  for (auto _ : state) {
    // Each import starts from a reset API, without the model of the previous iteration; the reset
    // is part of the measured time.
    Ulmec::ResetAutomationApi();
    xmlexchange::CXmlImporter importer;
    if (!importer.CreateModel("Imported", 0, target) || !importer.ImportDocument(xml, 1))
      state.SkipWithError("import failed");
  }
  Ulmec::ResetAutomationApi();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Import)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
