#pragma once
// Models that the commit storage works on: the application's dictionary
// meta-data, the UDP iterators of activities and arrows, the costing calls
// and the status texts, all put back afterwards.
#include <gtest/gtest.h>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/status_strings.h"
#include "base/metaregistry/metadata.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/resources.h"
#include "procdata/geometry/role_dict.h"

namespace pm::test {

class CommitModelTest : public ShellModelTest {
 protected:
  CommitModelTest() {
    CXVMetaData::Initialize();
    pm::shell::RegisterDictionaryMetaData();
    pm::dictionaries::InstallUdpListCalls();
    pm::propframework::SetWrapperUdpHost(&iterators_);
    pm::exchange::InstallCosting();
    {
      pm::platform::ScopedResourceHandle resources(GetRC_Handle());
      statuses_.LoadStatusStrings();
    }
    set_global_status_strings(&statuses_);
    g_pStatusObject = &statuses_;
  }
  ~CommitModelTest() override {
    FreeRoleAssociationTable();
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    set_global_status_strings(nullptr);
    g_pStatusObject = nullptr;
    // The shared status texts live as long as the program; here the test's.
    for (int i = 0; i < XVStatusString::kStatusCount; ++i)
      DeallocateArdelMemory(statuses_.GetStatusFromId(i));
    pm::propframework::ResetWrapperHosts();
    pm::proppages::SetCostHost(nullptr);
    CXVMetaData::Terminate();
  }

  // The grid cells' iterators: an activity's moved on with SetObject, an
  // arrow's with ResetForObject.
  struct CellIterators : pm::propframework::NoWrapperUdps {
    XVBaseObjectUdpIter* makeActivityUdpIter(const XVModel& m, int id) override {
      return new XVActivityUdpIter(m, id);
    }
    void retargetActivityUdpIter(XVBaseObjectUdpIter* it, int id) override { it->SetObject(id); }
    XVBaseObjectUdpIter* makeArrowUdpIter(sModel* m, int id) override {
      return new XVArrowUdpIter(XVModel(m), id);
    }
    void retargetArrowUdpIter(XVBaseObjectUdpIter* it, int id) override { it->ResetForObject(id); }
    void freeUdpIter(XVBaseObjectUdpIter* it) override { delete it; }
  } iterators_;
  XVStatusString statuses_;
};

}  // namespace pm::test
