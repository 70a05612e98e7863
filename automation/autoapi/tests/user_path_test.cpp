// A scripting client in a fresh process edits a copy of the sample and
// creates a new model, knowing the server only through the registry store;
// the files it leaves are then read with the library's reader and compared
// object by object with the original and with the library's own new model.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/autoapi/provider/quorba_proxy.h"
#include "automation/autoapi/provider/root_connection.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/activation.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/xvpp.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/testing/model_fields.h"
#include "samples/sample_model.h"

namespace Ulmec::test {
namespace {

// Each object of the tree as one text: its class and its properties' names
// and texts. Object identifiers are left out (objects read without a stored
// one get a new one at each read), and so are the revision dates, which
// every save renews, and the model's file name. The tree is the multiset of these texts.
using Canonical = std::multiset<std::string>;

std::string Describe(ZQBase* object, const std::string& skip = "") {
  std::string out = ZQBase::GetObjectClassName(object->GetObjectType());
  const LONG* list = object->GetValidPropertyTypes();
  for (LONG i = 0; list && i < object->GetValidPropertyCount(); ++i) {
    const std::string name = ZQBase::GetPropertyName(list[i]);
    if (name.find("RevisionDate") != std::string::npos || name == "ZQFilename" || name == skip)
      continue;
    if (ZQBase::GetPropertyDataType(list[i]) == DataType::DT_LPZQID) continue;
    std::string text;
    if (!object->GetPropertyAsText(list[i], text)) text = "<none>";
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    out += "|" + name + "=" + text;
  }
  return out;
}

void Collect(ZQBase* object, Canonical& out) {
  out.insert(Describe(object));
  if (auto* c = dynamic_cast<ZQChildren*>(object))
    for (ZQBase* child : c->GetChildArray()) Collect(child, out);
}

class UserPathTest : public ProviderTest {
 protected:
  void TearDown() override {
    ProviderTest::TearDown();
    pm::platform::ResetDynamicLibraries();
  }
  static HRESULT CallEntry(const char* entry) {
    HMODULE lib = LoadLibrary("autoapi");
    if (!lib) return CO_E_DLLNOTFOUND;
    auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, entry));
    HRESULT hr = fn ? fn() : CO_E_ERRORINDLL;
    FreeLibrary(lib);
    return hr;
  }
  static DWORD RunClient(const std::vector<std::string>& args) {
    char self[4096] = {};
    EXPECT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
    std::string client(self);
    client = client.substr(0, client.rfind('/') + 1) + "autoapi_model_client";
    DWORD exitCode = 99;
    EXPECT_EQ(pm::platform::SpawnProgram(client, args, true, &exitCode), ERROR_SUCCESS) << client;
    return exitCode;
  }
  // The file read with the library's reader into its object tree.
  // Also gives each model's option word.
  static std::vector<Canonical> Read(const std::vector<std::string>& paths,
                                     std::vector<unsigned>* options = nullptr) {
    auto connection = QuorbaProxy::MakeApiConnection();
    std::vector<Canonical> all;
    EXPECT_TRUE(connection->ZQMemoryInit());
    for (const std::string& path : paths) {
      Canonical out;
      ZQModel* model = connection->OpenZQModelNoApp(path);
      EXPECT_NE(model, nullptr) << path;
      if (model) {
        Collect(model, out);
        if (options) options->push_back(model->GetXVModel()->mflags);
        connection->CloseZQModelNoApp(model);
      }
      all.push_back(std::move(out));
    }
    connection->ZQMemoryExit();
    return all;
  }
};

TEST_F(UserPathTest, AClientEditsACopyAndCreatesAModelThatTheReaderFinds) {
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK) << pm::platform::LastLoadError();
  const std::string original = Sample("original.xv1");
  const std::string copy = (pm::test::TempDir() / "copy.xv1").string();
  std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
  const std::string created = (pm::test::TempDir() / "new.xv1").string();

  EXPECT_EQ(RunClient({"edit", copy}), 0u) << "the edit run failed at that step";
  EXPECT_EQ(RunClient({"create", "tevro://" + created}), 0u) << "the create run failed there";
  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);

  ASSERT_TRUE(std::filesystem::exists(created)) << created;
  std::vector<unsigned> options;
  const std::vector<Canonical> read = Read({original, copy}, &options);
  ASSERT_EQ(options.size(), 2u);
  EXPECT_TRUE(options[1] & 0x400u) << "a commit through the API marks the model";
  EXPECT_EQ(options[0] & ~0x400u, options[1] & ~0x400u) << "the other option bits stay";
  const Canonical& before = read[0];
  const Canonical& after = read[1];
  ASSERT_FALSE(before.empty());
  // What changed: one activity's name, and one activity more.
  std::vector<std::string> onlyBefore, onlyAfter;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                      std::back_inserter(onlyBefore));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(onlyAfter));
  auto withoutName = [](std::string d) {
    const std::size_t at = d.find("|Name=");
    if (at == std::string::npos) return d;
    const std::size_t end = d.find('|', at + 1);
    return d.erase(at, end == std::string::npos ? std::string::npos : end - at);
  };
  // Each object that differs is the renamed activity or a diagram named
  // after it, with only the name changed.
  ASSERT_FALSE(onlyBefore.empty());
  EXPECT_EQ(onlyBefore.front().rfind("ZQActivity|", 0), 0u) << onlyBefore.front();
  for (const std::string& d : onlyBefore) {
    EXPECT_NE(d.find("|Name=Handle orders|"), std::string::npos) << d;
    auto partner = std::find_if(onlyAfter.begin(), onlyAfter.end(), [&](const std::string& e) {
      return e.find("|Name=Renamed by script|") != std::string::npos &&
             withoutName(e) == withoutName(d);
    });
    ASSERT_NE(partner, onlyAfter.end()) << "no renamed twin of " << d;
    onlyAfter.erase(partner);
  }
  // What is left is the added activity.
  ASSERT_EQ(onlyAfter.size(), 1u);
  EXPECT_EQ(onlyAfter[0].rfind("ZQActivity|Name=Added by script|", 0), 0u) << onlyAfter[0];

  // The created model was written to its locator as a model file, and the
  // reader finds in it what the library's own new DFD model named "New"
  // holds (made and saved here, in this process, without the server).
  std::ifstream file(created, std::ios::binary);
  char head[5] = {};
  file.read(head, 5);
  EXPECT_EQ(std::string(head, 5), "Ardel");
  const std::string reference = (pm::test::TempDir() / "reference.xv1").string();
  {
    auto connection = QuorbaProxy::MakeApiConnection();
    ASSERT_TRUE(connection->ZQMemoryInit());
    ZQModel* model = connection->OpenNewZQModelNoApp(1, "New");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(connection->SaveZQModelNoApp(model, reference), 0);
    connection->CloseZQModelNoApp(model);
    connection->ZQMemoryExit();
  }
  std::vector<unsigned> newOptions;
  const std::vector<Canonical> made = Read({reference, created}, &newOptions);
  ASSERT_EQ(newOptions.size(), 2u) << "the created model opens again";
  EXPECT_EQ(newOptions[0] & ~0x400u, newOptions[1] & ~0x400u);
  const Canonical& expected = made[0];
  const Canonical& found = made[1];
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(std::count_if(found.begin(), found.end(),
                          [](const std::string& d) {
                            return d.rfind("ZQModel|", 0) == 0 &&
                                   d.find("|Name=New|") != std::string::npos;
                          }),
            1)
      << "one model, named from the bag";
  for (const char* kind : {"ZQDiagram|", "ZQActivity|"})
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const std::string& d) { return d.rfind(kind, 0) == 0; }))
        << "the context diagram and its activity: " << kind;
  std::vector<std::string> onlyExpected, onlyFound;
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                      std::back_inserter(onlyExpected));
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(onlyFound));
  EXPECT_TRUE(onlyExpected.empty()) << "missing: " << (onlyExpected.empty() ? "" : onlyExpected[0]);
  EXPECT_TRUE(onlyFound.empty()) << "more: " << (onlyFound.empty() ? "" : onlyFound[0]);
}

// The program's own save of a model file: read and written by the library.
bool ProgramSave(const std::string& from, const std::string& to) {
  if (NGInit1() != 1) return false;
  std::string path = from;
  sModel* m = pm::procdata::LoadModelFile(path.data(), 1);
  const bool saved =
      m && pm::procdata::SaveModelFile(m, to.c_str(), pm::procdata::kSaveOrdinary, 1);
  if (m) free_model(m);
  gp_cm = nullptr;
  NGUnInit1();
  return saved;
}

// A client in its own process: a second UDP value for a definition the
// activity has a value of is refused with an error, and the saved file
// holds every field as before; a save after a commit that changes nothing
// writes the bytes the program's own save writes.
TEST_F(UserPathTest,
       ASecondValueForOneDefinitionIsRefusedAndAnUnchangedSaveWritesTheProgramsBytes) {
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK) << pm::platform::LastLoadError();
  const std::string rich = (pm::test::TempDir() / "rich.xv1").string();
  ASSERT_EQ(NGInit1(), 1);
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(rich));
  NGUnInit1();
  gp_cm = nullptr;
  // Saved once through the classes, every object has its id in the file.
  const std::string ids = (pm::test::TempDir() / "ids.xv1").string();
  EXPECT_EQ(RunClient({"resave", rich, ids}), 0u);
  ASSERT_TRUE(std::filesystem::exists(ids));

  // Both saves write one file name (the file stores its own path).
  const std::string target = (pm::test::TempDir() / "saved.xv1").string();
  ASSERT_TRUE(ProgramSave(ids, target));
  const std::string own = pm::test::ReadFile(target);
  std::string error;
  const auto ownFields = pm::testing::ReadModelFields(target, &error);
  ASSERT_FALSE(ownFields.empty()) << error;
  EXPECT_EQ(RunClient({"resave", ids, target}), 0u);
  const auto apiFields = pm::testing::ReadModelFields(target, &error);
  ASSERT_FALSE(apiFields.empty()) << error;
  std::string lines;
  for (const std::string& line : pm::testing::FieldDifferences(ownFields, apiFields, {}))
    lines += "\n  " + line;
  EXPECT_TRUE(lines.empty()) << "fields the classes' save changed:" << lines;
  EXPECT_TRUE(own == pm::test::ReadFile(target)) << "the same bytes";

  const std::string copy = (pm::test::TempDir() / "second.xv1").string();
  std::filesystem::copy_file(ids, copy, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(RunClient({"second", copy}), 0u) << "90: the second value was taken";
  const auto before = pm::testing::ReadModelFields(ids, &error);
  const auto after = pm::testing::ReadModelFields(copy, &error);
  ASSERT_FALSE(after.empty()) << error;
  lines.clear();
  for (const std::string& line : pm::testing::FieldDifferences(
           before, after,
           {{R"(model\.(revised|filename))", "the save names and dates the file"},
            {R"(model\.mflags)", "a commit through the classes marks the model (0x400)"}}))
    lines += "\n  " + line;
  EXPECT_TRUE(lines.empty()) << "fields that changed:" << lines;
  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
}

// What a page shows that names no live record: a box on a freed activity,
// an arrow end at an activity no box of the page shows, an activity of its
// own that no page shows (an orphan), a decomposition of a freed activity.
// One line each.
std::vector<std::string> DanglingParts(const sModel& m) {
  std::vector<std::string> out;
  auto live = [&](int a) { return a >= 0 && a < m.actslots && m.acts[a].inuse; };
  auto named = [&](int a) {
    return std::string(live(a) && m.acts[a].name ? m.acts[a].name : "#" + std::to_string(a));
  };
  std::vector<char> shown(static_cast<std::size_t>(std::max(m.actslots, 0)), 0);
  for (int i = 0; m.dgrs && i < m.dgrslots; ++i) {
    const sDiagr& d = m.dgrs[i];
    if (!d.inuse || d.kind == kDiagNodeTree || !d.page) continue;
    const std::string where = "diagram " + std::to_string(i) + ": ";
    if (d.kind == kDiagDecomposition && !live(d.actid))
      out.push_back(where + "decomposes a freed activity " + std::to_string(d.actid));
    if (d.kind == kDiagContext && live(d.actid)) shown[static_cast<std::size_t>(d.actid)] = 1;
    const sPage& p = *d.page;
    for (int b = 0; p.dabs && b < std::min(p.ndabs, p.dabslots); ++b)
      if (!p.dabs[b].inuse)
        out.push_back(where + "the activity boxes hold a free slot " + std::to_string(b));
    std::set<int> onPage;
    for (int b = 0; p.dabs && b < p.dabslots; ++b) {
      if (!p.dabs[b].inuse) continue;
      if (!live(p.dabs[b].actid)) {
        out.push_back(where + "box " + std::to_string(b) + " shows a freed activity");
        continue;
      }
      onPage.insert(p.dabs[b].actid);
      shown[static_cast<std::size_t>(p.dabs[b].actid)] = 1;
      const int master = m.acts[p.dabs[b].actid].orig;
      if (master >= 0 && live(master)) shown[static_cast<std::size_t>(master)] = 1;
    }
    auto end = [&](int link, int conn, int actid, bool border) {
      if (border || conn < 3 || conn > 6 || link < 0 || link >= p.linkslots || !p.links[link].inuse)
        return;
      if (!onPage.count(actid))
        out.push_back(where + "link " + std::to_string(link) + " ends at " + named(actid) +
                      ", which no box of the page shows");
    };
    // Branch and join points: links that start there and links that end
    // there, by point.
    std::map<std::pair<int, int>, std::pair<int, int>> nodes;
    auto node = [&](int link, int conn, bool border, int x, int y, bool starts) {
      if (border || conn != -1 || link < 0 || link >= p.linkslots || !p.links[link].inuse) return;
      auto& n = nodes[{x, y}];
      (starts ? n.first : n.second) += 1;
    };
    for (int s = 0; p.hsegs && s < p.nhsegs; ++s) {
      const sHseg& h = p.hsegs[s];
      end(h.lnk, h.src_conn, h.src_actid, h.labd & 0x20);
      end(h.lnk, h.snk_conn, h.snk_actid, h.labd & 0x40);
      node(h.lnk, h.src_conn, h.labd & 0x20, h.x1, h.y, true);
      node(h.lnk, h.snk_conn, h.labd & 0x40, h.x2, h.y, false);
    }
    for (int s = 0; p.vsegs && s < p.nvsegs; ++s) {
      const sVseg& v = p.vsegs[s];
      end(v.lnk, v.src_conn, v.src_actid, v.labd & 0x20);
      end(v.lnk, v.snk_conn, v.snk_actid, v.labd & 0x40);
      node(v.lnk, v.src_conn, v.labd & 0x20, v.x, v.y1, true);
      node(v.lnk, v.snk_conn, v.labd & 0x40, v.x, v.y2, false);
    }
    for (const auto& [at, n] : nodes)
      if ((n.first == 0) != (n.second == 0))
        out.push_back(where + "the point " + std::to_string(at.first) + "," +
                      std::to_string(at.second) + " has links on one side only");
  }
  for (int a = 0; a < m.actslots; ++a)
    if (live(a) && m.acts[a].kind == 0 && m.acts[a].boxtype < 4 &&
        !shown[static_cast<std::size_t>(a)])
      out.push_back("activity " + named(a) + " is on no page");
  return out;
}

// A script removes an activity shown on a page, as a script does it (by
// program id, late-bound, in its own process): the saved file, read back by
// the model library, has no box or arrow end left on the freed record, and
// the activities of the removed decomposition are gone with it.
TEST_F(UserPathTest, RemovingAnActivityTakesItsBoxesArrowsAndDecompositionAlong) {
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK) << pm::platform::LastLoadError();
  const std::string original = Sample("original.xv1");
  struct Case {
    std::string name;
    std::vector<std::string> gone;  // with it: the activities of its decomposition
    int diagrams;                   // diagrams left of the sample's four
  };
  const Case cases[] = {
      {"Take order", {"Receive order", "Check credit"}, 3},
      {"Bill customer", {"Write invoice", "Post invoice"}, 3},
      {"Ship goods", {}, 4},
  };
  // A model of every class: the arrow that leaves Pick goods branches at
  // a point to the border and into Ship goods.
  const std::string every = (pm::test::TempDir() / "every.xv1").string();
  ASSERT_EQ(NGInit1(), 1);
  ASSERT_TRUE(pm::samples::WriteEveryClassModel(every));
  NGUnInit1();
  gp_cm = nullptr;
  struct Branch {
    std::string name;
    std::vector<std::string> gone;
    int diagrams;
  };
  const Branch branches[] = {
      {"Pick goods", {"Find stock", "Reserve stock"}, 3},
      {"Ship goods", {}, 4},
  };
  for (const Branch& b : branches) {
    SCOPED_TRACE("every class: " + b.name);
    const std::string copy = (pm::test::TempDir() / "removed-every.xv1").string();
    std::filesystem::copy_file(every, copy, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(RunClient({"remove", copy, b.name}), 0u) << "the run failed at that step";
    ASSERT_EQ(NGInit1(), 1);
    ASSERT_EQ(xvpp_read_model(copy.c_str()), 1);
    std::string lines;
    for (const std::string& line : DanglingParts(*gp_cm)) lines += "\n  " + line;
    EXPECT_TRUE(lines.empty()) << lines;
    int diagrams = 0;
    for (int i = 0; i < gp_cm->dgrslots; ++i)
      diagrams += gp_cm->dgrs[i].inuse && gp_cm->dgrs[i].kind != kDiagNodeTree;
    EXPECT_EQ(diagrams, b.diagrams);
    for (int a = 0; a < gp_cm->actslots; ++a)
      if (gp_cm->acts[a].inuse && gp_cm->acts[a].name) {
        for (const std::string& other : b.gone) EXPECT_NE(other, gp_cm->acts[a].name);
      }
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    NGUnInit1();
  }
  {
    // A data store shown twice on the data flow page: both its boxes go,
    // and so do the record of its second showing and the store itself.
    SCOPED_TRACE("every class: Stock file");
    const std::string copy = (pm::test::TempDir() / "removed-store.xv1").string();
    std::filesystem::copy_file(every, copy, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(RunClient({"remove", copy, "Stock file", "ZQDataStore"}), 0u);
    ASSERT_EQ(NGInit1(), 1);
    ASSERT_EQ(xvpp_read_model(copy.c_str()), 1);
    std::string lines;
    for (const std::string& line : DanglingParts(*gp_cm)) lines += "\n  " + line;
    EXPECT_TRUE(lines.empty()) << lines;
    int stores = 0;
    for (int a = 0; a < gp_cm->actslots; ++a)
      stores += gp_cm->acts[a].inuse && gp_cm->acts[a].boxtype == 4;
    EXPECT_EQ(stores, 0) << "no record of the store is left";
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    NGUnInit1();
  }
  {
    // The untouched model passes the same checks.
    ASSERT_EQ(NGInit1(), 1);
    ASSERT_EQ(xvpp_read_model(every.c_str()), 1);
    EXPECT_TRUE(DanglingParts(*gp_cm).empty());
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    NGUnInit1();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string copy = (pm::test::TempDir() / "removed.xv1").string();
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(RunClient({"remove", copy, c.name}), 0u) << "the run failed at that step";
    ASSERT_EQ(NGInit1(), 1);
    ASSERT_EQ(xvpp_read_model(copy.c_str()), 1);
    sModel* m = gp_cm;
    ASSERT_NE(m, nullptr);
    std::string lines;
    for (const std::string& line : DanglingParts(*m)) lines += "\n  " + line;
    EXPECT_TRUE(lines.empty()) << lines;
    std::set<std::string> names;
    for (int a = 0; a < m->actslots; ++a)
      if (m->acts[a].inuse && m->acts[a].name) names.insert(m->acts[a].name);
    EXPECT_EQ(names.count(c.name), 0u);
    for (const std::string& other : c.gone) EXPECT_EQ(names.count(other), 0u) << other;
    int diagrams = 0;
    for (int i = 0; i < m->dgrslots; ++i)
      diagrams += m->dgrs[i].inuse && m->dgrs[i].kind != kDiagNodeTree;
    EXPECT_EQ(diagrams, c.diagrams);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    NGUnInit1();
  }
  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
}

}  // namespace
}  // namespace Ulmec::test
