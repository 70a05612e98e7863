// A model's activity dictionary written by the export grid and read by the
// import grid into a new model with the same UDP definition, both over the
// commit storage: the same activities with the same UDP values come back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/status_strings.h"
#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/exchange/core/commit_storage.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/exchange/core/tests/commit_fixture.h"
#include "modelstudio/exchange/dictionary_grids.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "procdata/geometry/role_dict.h"

namespace pm::test {
namespace {

class DictionaryRoundTripTest : public CommitModelTest {
 protected:
  // The grids need the properties' names: registered again with the
  // program's strings at hand.
  DictionaryRoundTripTest() {
    CXVMetaData::Terminate();
    CXVMetaData::Initialize();
    pm::shell::RegisterDictionaryMetaData();
  }
  // A current model with the text UDP "Cost".
  static sModel* Model() {
    new_base_model(1, kMethIdef0, 0);
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    CCommitStorage udps;
    udps.Prepare(3);
    CAllInOneData cost;
    cost.m_strName = "Cost";
    XVUDPTypeIter types;
    types.Reset();
    while (++types)
      if (types.GetTag() == 1) cost.m_strUdpDataType = types.GetCurrent();
    EXPECT_TRUE(udps.CommitRecord(cost));
    return gp_cm;
  }
  static std::vector<std::string> Activities() {
    CCommitStorage storage;
    storage.Prepare(1);
    storage.Reset();
    std::vector<std::string> out;
    CAllInOneData r;
    while (storage.GetNextRecord(r)) {
      std::string line = r.m_strName + "|" + r.m_strDefinition + "|" + r.m_strNote;
      for (const auto& [k, v] : r.m_UdpValues) line += "|" + k + "=" + v;
      out.push_back(line);
      r.Reset();
    }
    return out;
  }
  pm::platform::ScopedResourceHandle resources_{GetRC_Handle()};
};

TEST_F(DictionaryRoundTripTest, ExportedActivitiesImportIntoANewModelWithTheirUdpValues) {
  Model();
  CCommitStorage into;
  into.Prepare(1);
  for (auto [name, cost] : {std::pair{"Drill", "12"}, std::pair{"Paint, dry", "7"}}) {
    CAllInOneData r;
    r.m_strName = name;
    r.m_strDefinition = std::string("How to ") + name + "\r\nwith care";
    r.m_strNote = "say \"when\"";
    r.m_UdpValues["Cost"] = cost;
    ASSERT_TRUE(into.CommitRecord(r));
  }
  const std::vector<std::string> before = Activities();
  ASSERT_EQ(before.size(), 2u);

  CCommitStorage from;
  CExportInfoDataStrucure exporter(&from);
  exporter.SetWindowCreated(true);
  exporter.InitializeGrid();
  exporter.SetObjectType(1);
  const std::string path = WriteTempFile("activities.csv", exporter.FileText()).string();

  Model();  // the new current model, with the same UDP definition
  CCommitStorage target;
  CImportIntoDataStructure importer(&target, path);
  importer.SetObjectType(1);
  importer.InitializeGrid();
  importer.SetFirstRowNames(TRUE);
  EXPECT_EQ(importer.Run(), 0);
  EXPECT_EQ(importer.CountAddedRows(), 2);
  EXPECT_EQ(Activities(), before);
}

}  // namespace
}  // namespace pm::test
