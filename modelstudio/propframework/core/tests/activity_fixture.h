#pragma once
// Models for the tests of the activity-like wrappers: the library's diagram
// trees with the box kinds of their methodology, the application's status
// texts, a sheet that records what it reports, and the call tables put back.
#include <string>
#include <utility>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/property_sheet.h"
#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/resources.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"

namespace pm::test {

// A sheet that keeps every message it was asked to report.
class RecordingSheet : public pm::propframework::PropertySheet {
 public:
  int ReportMessage(pm::uiresources::StringId stringId, pm::platform::HelpId helpId) override {
    reports.emplace_back(stringId, helpId);
    return 0;
  }
  std::vector<std::pair<pm::uiresources::StringId, pm::platform::HelpId>> reports;
};

class ActivityWrapperTest : public PropFrameworkTest {
 protected:
  ActivityWrapperTest() {
    {
      pm::platform::ScopedResourceHandle resources(GetRC_Handle());
      status_.LoadStatusStrings();
    }
    set_global_status_strings(&status_);
    g_pStatusObject = &status_;
    g_cutpaste = -1;
  }
  ~ActivityWrapperTest() override {
    // The models go first: freeing them releases their custom status texts.
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    set_global_status_strings(nullptr);
    g_pStatusObject = nullptr;
    status_.FreeStatusStrings();
    pm::propframework::ResetWrapperHosts();
    pm::shell::ResetBoxRecordHosts();
    pm::shell::SetPurgeHost(nullptr);
    pm::shell::ResetXVModelState();
    pm::diagramkinds::ResetDiagramKinds();
    g_cutpaste = -1;
  }

  // BuildTree, with every activity of the tree given the methodology's box
  // kind (1 IDEF0, 2 DFD, 3 IDEF3).
  void BuildKindTree(BYTE meth = kMethIdef0) {
    BuildTree(meth);
    for (int a = 0; a < m->actslots; ++a)
      if (m->acts[a].inuse) m->acts[a].boxtype = static_cast<BYTE>(meth + 1);
  }

  // A new activity record of a box kind and type byte.
  int Record(const char* name, BYTE boxKind, BYTE typeByte = 0) {
    const int a = Activity(m, name, typeByte);
    m->acts[a].boxtype = boxKind;
    return a;
  }

  // The box slot of diagram d that shows activity a; -1 none.
  int BoxOf(int d, int a) {
    const sPage* p = m->dgrs[d].page;
    for (int b = 0; b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == a) return b;
    return -1;
  }

  sDab& BoxAt(int d, int b) { return m->dgrs[d].page->dabs[b]; }

  XVStatusString status_;
};

}  // namespace pm::test
