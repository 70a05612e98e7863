// A stand-in for the main program's report commands: loads the designer
// library by name, resolves its three exports and starts it over the fake
// model-object interface (two categories, objects with property trees,
// record sets and the picture object). The document opener it installs
// records what a run would open, and the record sets log what the designer
// answers about the running template.
//
//   rptdesigner_host --appdata DIR --reports DIR --log FILE [--direct PATH]
//                    [--data DIR] [--null-factory | --null-interface]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/dynlib.h"
#include "platform/core/process.h"
#include "platform/qt/qt_app.h"
#include "reports/rptdesigner/core/designer_folders.h"
#include "reports/rptdesigner/testing/fake_model.h"
#include "reports/rptdesigner/ui/editor/entry_points.h"

namespace {

using pm::rptdesigner::testing::FakeId;
using pm::rptdesigner::testing::FakeModel;
using pm::rptdesigner::testing::FakeRecordSet;
using pm::rptdesigner::testing::FakeValue;
using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Table;

// Set once from the command line. Log and the opener script both append to this file.
std::string g_log;
// Resolved in main, after the library is loaded, and kept at file scope so that the record set
// callback can call them while a report runs.
JXROutputTypeFunction g_outputType = nullptr;
JXRDupsFunction g_dups = nullptr;

// Opens and closes the file for each line, so that lines the opener script appends from its own
// process fall in order between these. Text from earlier runs stays.
void Log(const std::string& line) { std::ofstream(g_log, std::ios::app) << line << "\n"; }

// A factory that can be called but yields no interface, as opposed to having no factory at all.
CJXRModelObjectInterface* NullInterface() { return nullptr; }

FakeValue Text(const std::string& s) {
  FakeValue v;
  v.type = JXR_COLUMN_TEXT;
  v.text = s;
  return v;
}

// Category ids key the object lists, and object ids key both the trees and the record sets. Column
// ids repeat the leaf ids, which ties a column to its property: 101 is Number in the tree and the
// first column of the Orders set.
void BuildModel(FakeModel& model) {
  model.modelName = "Order handling";
  model.categories = {{"Processes", 1}, {"Resources", 2}};
  model.objects[1] = {{"Orders", 100}, {"Diagrams", JXR_PICTURE_ID}};
  model.objects[2] = {{"Clients", 200}};
  model.propertyTrees[100] =
      Table("Orders", 100, false,
            {Leaf("Number", 101), Leaf("Date", 102), Leaf("Amount", 103),
             Table("Lines", 110, false, {Leaf("Quantity", 111), Leaf("Price", 112)})});
  model.propertyTrees[200] = Table("Clients", 200, false, {Leaf("Name", 201), Leaf("City", 202)});
  model.propertyTrees[JXR_PICTURE_ID] =
      Table("Diagrams", JXR_PICTURE_ID, false, {Leaf("Main process", 1001)});
  // Each call builds a new set. Only the three plain leaves of Orders have columns; the Lines
  // table has none.
  model.recordSets[100] = [] {
    auto* set = new FakeRecordSet({JXR_COLUMN_TEXT, JXR_COLUMN_TEXT, JXR_COLUMN_TEXT},
                                  {FakeId(101), FakeId(102), FakeId(103)});
    set->AddRow({Text("A-1"), Text("2026-12-01"), Text("120")});
    set->AddRow({Text("A-2"), Text("2026-12-02"), Text("75")});
    return set;
  };
  model.recordSets[200] = [] {
    auto* set = new FakeRecordSet({JXR_COLUMN_TEXT, JXR_COLUMN_TEXT}, {FakeId(201), FakeId(202)});
    set->AddRow({Text("Norr AB"), Text("Umea")});
    return set;
  };
  // The functions are looked up when a set is asked for, not when the model is built. A logged -1
  // marks one that was not resolved.
  model.onRecordSet = [](int outputType) {
    Log("record set: asked " + std::to_string(outputType) + ", JXROutputType " +
        std::to_string(g_outputType != nullptr ? g_outputType() : -1) + ", JXRDups " +
        std::to_string(g_dups != nullptr ? static_cast<int>(g_dups()) : -1));
  };
}

}  // namespace

int main(int argc, char** argv) {
  std::string appData, reports, direct, data;
  bool nullFactory = false, nullInterface = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument whatever it looks like: "--log --direct x" logs to a file named
    // "--direct" and skips x. At the end of the line it gives an empty string.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--appdata")
      appData = next();
    else if (a == "--reports")
      reports = next();
    else if (a == "--log")
      g_log = next();
    else if (a == "--direct")
      direct = next();
    else if (a == "--data")
      data = next();
    else if (a == "--null-factory")
      nullFactory = true;
    else if (a == "--null-interface")
      nullInterface = true;
  }
  // Has to precede the opener's path, which is derived from it; the default name has no parent, so
  // the script then lands in the working directory.
  if (g_log.empty()) g_log = "rptdesigner_host.log";
  // The application object: real message boxes, cursors and common
  // dialogs, as the main program has.
  CWinApp app("rptdesigner_host");
  app.InitApplication(argc, argv);
  pm::platform::ui::InstallQtFontCatalogue();

  // The opener records the file a run shows.
  const std::filesystem::path opener =
      std::filesystem::path(g_log).parent_path() / "record-opener.sh";
  {
    // The inner scope closes the stream, so the script is complete on disk before it is made
    // executable and registered.
    std::ofstream script(opener);
    script << "#!/bin/sh\necho \"opened: $1\" >> '" << g_log << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  pm::platform::SetDocumentOpener(std::filesystem::absolute(opener).string());

  HMODULE library = LoadLibrary("rptdesigner");
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", pm::platform::LastLoadError().c_str());
    return 2;
  }
  auto start = reinterpret_cast<StartJXRFunction>(GetProcAddress(library, "StartJXR"));
  g_outputType = reinterpret_cast<JXROutputTypeFunction>(GetProcAddress(library, "JXROutputType"));
  g_dups = reinterpret_cast<JXRDupsFunction>(GetProcAddress(library, "JXRDups"));
  // All three are required, because the closing log line calls the last two without a test. Exit
  // code 2 means the library or an export was not found.
  if (start == nullptr || g_outputType == nullptr || g_dups == nullptr) {
    std::fprintf(stderr, "%s\n", pm::platform::LastLoadError().c_str());
    return 2;
  }
  if (!data.empty()) pm::rptdesigner::SetInstalledDataFolder(data);

  FakeModel model;
  BuildModel(model);
  model.pictureNodes = true;
  if (!reports.empty()) model.folderHistory = reports + "/";
  // Points at a local object, so it is set before the start and cleared before main returns.
  FakeModel::current = &model;

  JXRInterfaceFunction factory = &FakeModel::GetMOInterface;
  if (nullFactory) factory = nullptr;
  // Tested last, so it wins when both switches are given.
  if (nullInterface) factory = &NullInterface;
  // The second argument is 1 when a direct path was given and 0 otherwise.
  const int result = start(factory, direct.empty() ? 0 : 1, direct, appData);
  // Asks both functions again after the run, to be compared with the answers logged during it.
  Log("StartJXR: " + std::to_string(result) + ", JXROutputType " + std::to_string(g_outputType()) +
      ", JXRDups " + std::to_string(g_dups()));
  for (const auto& path : model.reportHistory) Log("history: " + path);
  FakeModel::current = nullptr;
  return result == 1 ? 0 : 1;
}
