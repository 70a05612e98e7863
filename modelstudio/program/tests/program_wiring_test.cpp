// The program's start-up wiring as a whole: once every installer has run
// and the application has started, every call of every call table the
// program links is set and every host installed, except the calls and
// hosts listed below with the reason they stay empty or keep their default.
// The tables are found by the build in the headers (scan_call_tables.sh),
// not listed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/program/tests/found_call_tables.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// A call that stays empty after start-up, and why.
struct LeftEmpty {
  const char* table;   // or a host
  const char* member;  // "*": every call of a table nothing reads; "default": a host's default
  const char* why;
};

// Empty (or a host's default), these run the built routine; tests put doubles in.
constexpr const char* kBuiltRoutine = "empty runs the built routine; tests put a double in";

const LeftEmpty kLeftEmpty[] = {
    // Hosts whose default is the built routine (a default named Built...
    // is known as one without a line here).
    {"pm::coremeta::AddInHost", "default", kBuiltRoutine},
    {"pm::repobridge::BridgeClassHost", "default", kBuiltRoutine},
    {"pm::repobridge::SettingVisitorHost", "default", kBuiltRoutine},
};

// Where a listed call stands after start-up.
std::string Describe(const std::map<std::string, std::vector<std::string>>& report) {
  std::ostringstream out;
  for (const auto& [table, lines] : report)
    for (const std::string& line : lines) out << table << ": " << line << "\n";
  return out.str();
}

// Every call left empty and not listed, every listed call that is no
// longer empty or no longer there, every table the scan and the member
// walk count differently, every host not installed.
std::string UnlistedGaps(const std::vector<pm::test::CallTableEntry>& tables,
                         const std::vector<pm::test::HostEntry>& hosts) {
  std::map<std::string, std::vector<std::string>> report;
  std::map<std::string, std::set<std::string>> listed;
  for (const LeftEmpty& e : kLeftEmpty) listed[e.table].insert(e.member);
  std::set<std::string> found;
  for (const pm::test::CallTableEntry& t : tables) {
    found.insert(t.type);
    std::set<std::string> allowed = listed[t.type];
    if (t.read == nullptr) {
      if (!allowed.count("*")) report[t.type].push_back("nothing reads it");
      continue;
    }
    if (allowed.erase("*")) report[t.type].push_back("listed as unread but read");
    const pm::test::CallTableState state = t.read();
    if (state.calls >= 0 && state.calls != t.members)
      report[t.type].push_back("the scan names " + std::to_string(t.members) + " calls of " +
                               std::to_string(state.calls));
    for (const std::string& m : state.unset)
      if (!allowed.erase(m)) report[t.type].push_back(m + " unset");
    for (const std::string& m : allowed) report[t.type].push_back(m + " listed but set or gone");
  }
  for (const pm::test::HostEntry& h : hosts) {
    found.insert(h.type);
    const bool keepsDefault = listed[h.type].erase("default") != 0;
    if (h.installed() == keepsDefault)
      report[h.type].push_back(keepsDefault ? "listed as keeping its default but installed"
                                            : "no host installed");
  }
  for (const auto& [table, members] : listed)
    if (!found.count(table)) report[table].push_back("listed but not found");
  return Describe(report);
}

class ProgramWiringTest : public pm::test::ProgramTest {};

TEST_F(ProgramWiringTest, EveryCallTableIsFilledAfterStartUp) {
  ASSERT_TRUE(started_);
  EXPECT_EQ(UnlistedGaps(pm::test::FoundCallTables(), pm::test::FoundHosts()), "")
      << "calls left empty by the start-up";
}

// The scan finds the tables of the libraries the program links, inside
// the program's own folders and outside them, and the hosts.
TEST_F(ProgramWiringTest, TheScanFindsTablesInsideAndOutsideTheProgramsFolders) {
  std::set<std::string> types;
  for (const auto& t : pm::test::FoundCallTables()) types.insert(t.type);
  for (const auto& h : pm::test::FoundHosts()) types.insert(h.type);
  for (const char* expected :
       {"pm::shell::StartupHost", "pm::procdata::HeapHost", "pm::modelfiles::MergeStageHost",
        "pm::diagramwin::PageWindowHost", "pm::repocore::UpdateDisplayHost"})
    EXPECT_TRUE(types.count(expected)) << expected;
}

// A host a start-up leaves at its default is named: the frame's explorer,
// the page window host and the update scripts' display host (an exported one)
// put back to their defaults.
TEST_F(ProgramWiringTest, AnEmptiedCallOrHostIsNamed) {
  ASSERT_TRUE(started_);
  pm::shell::FrameExplorerHost& explorer = pm::shell::CurrentFrameExplorerHost();
  pm::shell::SetFrameExplorerHost(nullptr);
  pm::diagramwin::PageWindowHost& host = pm::diagramwin::CurrentPageWindowHost();
  pm::diagramwin::SetPageWindowHost(nullptr);
  pm::repocore::UpdateDisplayHost& display = pm::repocore::CurrentUpdateDisplayHost();
  pm::repocore::SetUpdateDisplayHost(nullptr);
  const std::string gaps = UnlistedGaps(pm::test::FoundCallTables(), pm::test::FoundHosts());
  pm::shell::SetFrameExplorerHost(&explorer);
  pm::diagramwin::SetPageWindowHost(&host);
  pm::repocore::SetUpdateDisplayHost(&display);
  for (const char* line : {"pm::shell::FrameExplorerHost: no host installed\n",
                           "pm::diagramwin::PageWindowHost: no host installed\n",
                           "pm::repocore::UpdateDisplayHost: no host installed\n"})
    EXPECT_NE(gaps.find(line), std::string::npos) << line << " in\n" << gaps;
}

// An object of the layer that keeps its contents per class, so that a
// model can be made inside a library.
class Held : public CQNBaseObject {
 public:
  Held(const char* name, CQNObject* context) : CQNBaseObject(10, name, context, 0) { Use(); }
  ~Held() override {
    if (GetContext() != nullptr) DropFromContextChain();
    SetObjectFlags(GetObjectFlags() | kQNFlagBeingDestroyed);
  }
  const char* GetClassName() override { return "Thing"; }
  CQNObject** GetContextChainAnchor(SHORT classId) override { return &heads_[classId]; }

 private:
  std::map<SHORT, CQNObject*> heads_;
};

// The program's start-up registers the common rules of update scripts: in
// a script that creates a library and a model in it, the model's create is
// linked under the library's, so the library is written first.
TEST_F(ProgramWiringTest, TheStartUpRegistersTheCommonScriptRules) {
  ASSERT_TRUE(started_);
  const unsigned short wasCreate = CQNRepository::m_nDoCreate;
  if (CQNRepository::m_nDoCreate == 0) CQNRepository::m_nDoCreate = 1;
  CQNClassFactory factory;
  CQNClassFactory* wasFactory = CQNObject::GetCurrentClassFactory();
  CQNObject::SetCurrentClassFactory(&factory);
  {
    Held library("New library", nullptr);
    Held model("New model", &library);
    auto script = std::make_unique<CQNUpdateScript>(nullptr);
    CQNUpdate* libraryCreate = factory.CreateDoCreate(&library, script.get());
    CQNUpdate* modelCreate = factory.CreateDoCreate(&model, script.get());
    ASSERT_NE(libraryCreate, nullptr);
    ASSERT_NE(modelCreate, nullptr);
    for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
      CQNUpdate* r = script->GetNext(pos);
      r->GetObjectA()->AddToObjectUpdateChain(r);
    }
    model.FindAndLinkRelatedUpdates(modelCreate, script.get());
    library.FindAndLinkRelatedUpdates(libraryCreate, script.get());
    EXPECT_EQ(modelCreate->GetParentCount(), 1);
    ASSERT_EQ(modelCreate->Parents().size(), 1u);
    EXPECT_EQ(modelCreate->Parents()[0], libraryCreate);
    EXPECT_EQ(libraryCreate->GetParentCount(), 0);
    library.ClearFirstUpdate();
    model.ClearFirstUpdate();
    script.reset();
  }
  CQNObject::SetCurrentClassFactory(wasFactory);
  CQNRepository::m_nDoCreate = wasCreate;
}

}  // namespace

namespace {

// Every page the hit handlers' sheets ask the page factory for by template
// is made once the program has started.
TEST_F(ProgramWiringTest, ThePageFactoryMakesEveryPageTheSheetsAskFor) {
  ASSERT_TRUE(started_);
  const pm::proppages::PageFactory factory = pm::proppages::CurrentPageFactory();
  ASSERT_TRUE(factory);
  const UINT templates[] = {503, 505, 506, 508, 512, 514, 515, 520, 521, 523, 524, 526, 541, 542,
                            543, 544, 545, 546, 547, 548, 554, 557, 560, 563, 564, 567, 459, 565};
  std::string missing;
  for (UINT id : templates)
    if (!factory(id, 0, 0)) missing += " " + std::to_string(id);
  EXPECT_EQ(missing, "") << "pages the factory does not make";
}

}  // namespace

namespace pm::test {
extern const char* const kTestDataDir;
}  // namespace pm::test

namespace {

// The build's scan reads the forms the headers write: calls over several
// lines, braced initialisers, an alias from a later header, comments and
// strings holding ';' and '{'; it skips private members, plain values and
// a state read as a mutable reference; it reads a table through a setter
// that answers the old one, names one that nothing reads, and finds a
// host with its default, and an exported one whose built routine is its
// default.
TEST(CallTableScan, ReadsTheFormsTheHeadersWrite) {
  const std::filesystem::path data(pm::test::kTestDataDir);
  const std::filesystem::path out = pm::test::TempDir() / "found_tables.cpp";
  DWORD code = 1;
  ASSERT_EQ(pm::platform::SpawnProgram(
                "bash",
                {(data.parent_path() / "scan_call_tables.sh").string(), (data / "scan").string(),
                 out.string(), "a_tables.h", "b_aliases.h"},
                true, &code),
            0u);
  ASSERT_EQ(code, 0u);
  const std::string text = pm::test::ReadFile(out);
  for (const char* expected :
       {"{\"demo::ShownCalls\", \"a_tables.h\", 4, [] {",
        "const demo::ShownCalls t = demo::CurrentShownCalls();",
        "if (!t.plain) unset.push_back(\"plain\"); if (!t.multiLine) "
        "unset.push_back(\"multiLine\"); "
        "if (!t.braced) unset.push_back(\"braced\"); if (!t.aliased) unset.push_back(\"aliased\");",
        "const demo::SwappedCalls t = demo::SetSwappedCalls(demo::SwappedCalls{}); "
        "demo::SetSwappedCalls(t);",
        "{\"demo::UnreadCalls\", \"a_tables.h\", -1, nullptr},",
        "typeid(demo::CurrentPanelHost()) != typeid(demo::NoPanels)",
        "{\"demo::LookupHost\", \"a_tables.h\", "
        "[] { (void)demo::CurrentLookupHost(); return true; }},"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  for (const char* absent :
       {"hidden", "notACall", "ReaderState", "\"demo::NoPanels\"", "demo::BuiltLookup"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;
}

}  // namespace
