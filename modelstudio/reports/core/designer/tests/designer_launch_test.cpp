// The report designer launch over a virtual "rptdesigner" library that
// records StartJXR's arguments and drives the real bridge through the
// interface it is given; a virtual bridge shows each missing export's
// message. Then the callbacks the launch hands over.
#include "modelstudio/reports/core/designer/designer_launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/dynlib.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "procdata/geometry/report_history.h"
#include "reports/rptbridge/bridge_callbacks.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "uiresources/help_ids.h"

namespace {

// What the fake designer saw of one StartJXR call.
struct StartCall {
  int mode = -1;
  std::string report, folder;
  int inrptfn = -1;
  std::vector<std::string> categories;
  std::vector<std::pair<std::string, int>> objects;  // name, id
  std::vector<std::string> activityTop;              // first-level properties
  bool numberTicked = false;
  int columns = -1;
};
std::vector<StartCall> g_starts;

std::int32_t Value(const ID_OBJECT* id) {
  return static_cast<const ::ID_OBJECTLong*>(id)->GetValue();
}

int FakeStartJXR(JXRInterfaceFunction factory, int mode, const CString& report,
                 const CString& folder) {
  StartCall call;
  call.mode = mode;
  call.report = report;
  call.folder = folder;
  call.inrptfn = g_inrptfn;
  CJXRModelObjectInterface* mo = factory != nullptr ? factory() : nullptr;
  if (mo == nullptr) return 0;
  CString name;
  IdPtr id(mo->CreateId());
  CJXRModelCategories* categories = mo->CreateModelCategories();
  for (BOOL ok = categories->GetFirst(name, *id); ok; ok = categories->GetNext(name, *id)) {
    call.categories.push_back(name);
  }
  categories->Release();
  static_cast<::ID_OBJECTLong*>(id.get())->SetValue(1);
  CJXRModelObjects* objects = mo->CreateModelObjects(*id);
  IdPtr object(mo->CreateId());
  for (BOOL ok = objects->GetFirst(name, *object); ok; ok = objects->GetNext(name, *object)) {
    call.objects.emplace_back(name, Value(object.get()));
  }
  objects->Release();
  static_cast<::ID_OBJECTLong*>(object.get())->SetValue(51);
  PropertyPtr top(mo->CreateModelObjectProperty(*object));
  for (CJXRModelObjectProperty* p = top->GetFirstChild(); p != nullptr; p = top->GetNextChild()) {
    call.activityTop.push_back(p->GetName());
    if (Value(p->GetId()) == 102) {
      p->Select();
      call.numberTicked = p->IsSelected() != 0;
    }
  }
  std::unique_ptr<CJXRRecordSet> set(mo->CreateRecordSet(top.get(), 0));
  call.columns = set->GetColumnCount();
  g_starts.push_back(call);
  return 1;
}
int FakeOutputType() { return 1; }
BYTE FakeDups() { return 'Y'; }

int FakeSetter(void*) { return 0; }
CJXRModelObjectInterface* NoInterface() { return nullptr; }

pm::platform::VirtualSymbols DesignerSymbols() {
  return {{"StartJXR", pm::platform::AsFarProc(&FakeStartJXR)},
          {"JXROutputType", pm::platform::AsFarProc(&FakeOutputType)},
          {"JXRDups", pm::platform::AsFarProc(&FakeDups)}};
}

pm::platform::VirtualSymbols BridgeSymbols() {
  pm::platform::VirtualSymbols s{{"GetMOInterface", pm::platform::AsFarProc(&NoInterface)}};
  for (const char* name : pm::rptbridge::kSetterNames)
    s[name] = pm::platform::AsFarProc(&FakeSetter);
  return s;
}

class DesignerLaunchTest : public pm::test::ShellModelTest {
 protected:
  DesignerLaunchTest() : boxes_(std::make_shared<pm::platform::ScriptedMessageBox>()) {
    g_starts.clear();
    pm::platform::ResetDynamicLibraries();
    pm::reports::ResetReportDesigner();
    pm::procdata::ResetReportHistory();
    g_cww = reinterpret_cast<_sCww*>(&workspace_);
  }
  ~DesignerLaunchTest() override {
    pm::reports::ResetReportDesigner();
    pm::platform::ResetDynamicLibraries();
    pm::procdata::ResetReportHistory();
  }
  // The frame's handler runs the launch on the current workspace.
  void Launch(UINT command) {
    g_cww = reinterpret_cast<_sCww*>(&workspace_);
    run_report_designer(g_cww, command);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : boxes_->Calls()) out.push_back(c.text);
    return out;
  }

  int workspace_ = 0;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(DesignerLaunchTest, NoWorkspaceDoesNothing) {
  pm::platform::RegisterVirtualLibrary("rptdesigner", DesignerSymbols());
  run_report_designer(nullptr, 0);
  EXPECT_TRUE(g_starts.empty());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(0, g_report_object_type_count);
}

TEST_F(DesignerLaunchTest, NoDesignerLibrary) {
  pm::platform::SetLibraryFolderForTests(::testing::TempDir() + "/no-such-folder");
  NewModel();
  boxes_->Answer(IDOK);
  Launch(0);
  pm::platform::SetLibraryFolderForTests("");
  ASSERT_EQ(1u, boxes_->Calls().size());
  EXPECT_EQ("Cannot load Yembra DLL  " + std::to_string(ERROR_MOD_NOT_FOUND), Messages()[0]);
  EXPECT_EQ(0, g_report_object_type_count);
  exit_report_designer();  // nothing built: nothing saved or freed
  EXPECT_EQ(nullptr, g_report_texts[0]);
}

TEST_F(DesignerLaunchTest, EachMissingExportHasItsMessage) {
  struct Case {
    const char* library;
    const char* missing;
    const char* message;
  };
  std::vector<Case> cases = {
      {"rptdesigner", "StartJXR", "Cannot get the address of StartJXR func."},
      {"rptdesigner", "JXROutputType", "Cannot get the address of JXROutputType func."},
      {"rptdesigner", "JXRDups", "Cannot get the address of JXRDups func."},
      {"rptbridge", "GetMOInterface", "Cannot get the address of GetMOInterface func."},
  };
  for (const char* setter : pm::rptbridge::kSetterNames)
    cases.push_back({"rptbridge", setter, nullptr});
  NewModel();
  for (const Case& c : cases) {
    auto designer = DesignerSymbols();
    auto bridge = BridgeSymbols();
    (std::string(c.library) == "rptdesigner" ? designer : bridge).erase(c.missing);
    pm::platform::RegisterVirtualLibrary("rptdesigner", designer);
    pm::platform::RegisterVirtualLibrary("rptbridge", bridge);
    const std::size_t before = boxes_->Calls().size();
    boxes_->Answer(IDOK);
    Launch(0);
    ASSERT_EQ(before + 1, boxes_->Calls().size()) << c.missing;
    const std::string expected =
        c.message != nullptr ? c.message
                             : std::string("Cannot get the address of ") + c.missing + " func.";
    EXPECT_EQ(expected, Messages().back());
    EXPECT_TRUE(g_starts.empty());
    EXPECT_EQ(0, g_report_object_type_count);
    EXPECT_EQ(0, g_inrptfn);
  }
  exit_report_designer();
  EXPECT_EQ(nullptr, g_report_object_types[0].text);
  EXPECT_TRUE(boxes_->Errors().empty());
}

TEST_F(DesignerLaunchTest, RunsTheDesignerOverTheRealBridge) {
  pm::platform::RegisterVirtualLibrary("rptdesigner", DesignerSymbols());
  NewModel();
  const int dialogs = g_inadialog;
  Launch(0);
  ASSERT_TRUE(Messages().empty()) << Messages()[0];
  ASSERT_EQ(1u, g_starts.size());
  const StartCall& call = g_starts[0];
  EXPECT_EQ(0, call.mode);
  EXPECT_EQ("", call.report);
  EXPECT_EQ(pm::reports::DesignerDataFolder(), call.folder);
  EXPECT_EQ(4, call.inrptfn);
  EXPECT_EQ(0, g_inrptfn);
  EXPECT_EQ(dialogs, g_inadialog);
  EXPECT_EQ(pm::uiresources::kHelpNone, g_helpid);
  EXPECT_EQ(std::vector<std::string>({"Ardel", "Graphical"}), call.categories);
  ASSERT_EQ(16u, call.objects.size());
  EXPECT_EQ(std::make_pair(std::string("Model"), 62), call.objects.front());
  EXPECT_EQ(std::make_pair(std::string("Diagram"), 69), call.objects.back());
  ASSERT_GE(call.activityTop.size(), 3u);
  EXPECT_EQ("Sort Order", call.activityTop[0]);
  EXPECT_TRUE(call.numberTicked);
  EXPECT_EQ(0, call.columns);  // no result builders yet
  EXPECT_EQ(1, pm::reports::DesignerOutputType());
  ASSERT_NE(nullptr, g_jxr_dups);
  EXPECT_EQ('Y', g_jxr_dups());

  // A second launch reuses the tables.
  char* model = g_report_object_types[0].text;
  const char* picture = g_report_disp_strs[3];
  Launch(0);
  EXPECT_EQ(2u, g_starts.size());
  EXPECT_EQ(model, g_report_object_types[0].text);
  EXPECT_EQ(picture, g_report_disp_strs[3]);
  EXPECT_EQ(16, g_report_object_type_count);

  exit_report_designer();
  EXPECT_EQ(0, g_report_object_type_count);
  EXPECT_EQ(nullptr, g_report_object_types[0].text);
  EXPECT_EQ(nullptr, g_report_texts[0]);
  EXPECT_EQ(nullptr, g_report_disp_strs[0]);
}

TEST_F(DesignerLaunchTest, RecentCommandRunsThatTemplate) {
  pm::platform::RegisterVirtualLibrary("rptdesigner", DesignerSymbols());
  NewModel();
  for (const char* path : {"/r/a.jxr", "/r/b.jxr", "/r/c.jxr", "/r/d.jxr"}) {
    JXRHistory_AddReportToHistory(path);
  }
  Launch(25783);
  ASSERT_EQ(1u, g_starts.size());
  EXPECT_EQ(1, g_starts[0].mode);
  EXPECT_EQ(JXRHistory_GetNthReport(2), g_starts[0].report);
  EXPECT_EQ("/r/b.jxr", g_starts[0].report);
}

TEST_F(DesignerLaunchTest, TablesAndIcons) {
  pm::platform::RegisterVirtualLibrary("rptdesigner", DesignerSymbols());
  NewModel();
  Launch(0);
  int count = 0;
  SReportObjectType* rows = GetModelObjects(&count);
  ASSERT_EQ(16, count);
  const std::pair<const char*, int> expected[16] = {
      {"Model", 62},      {"Activity", 51},       {"Cost Center", 55},        {"Arrow", 52},
      {"Entity", 57},     {"Data Store", 56},     {"External Reference", 58}, {"Referent", 61},
      {"Junction", 59},   {"UDP Definition", 63}, {"Data Usage", 64},         {"Role", 65},
      {"Role Group", 66}, {"Diagram Role", 67},   {"Resource", 68},           {"Diagram", 69}};
  for (int i = 0; i < 16; ++i) {
    EXPECT_STREQ(expected[i].first, rows[i].text);
    EXPECT_EQ(expected[i].second, rows[i].type);
  }
  EXPECT_EQ(23061, rows[0].icon);
  EXPECT_EQ(23060, rows[8].icon);
  EXPECT_EQ(23077, rows[15].icon);
  const char** strs = GetJXRDispStrs();
  const std::vector<std::string> texts(strs, strs + 6);
  EXPECT_EQ(std::vector<std::string>(
                {"Type", "Current", "Specify at Run Time", "Picture", "Ardel", "Graphical"}),
            texts);
  EXPECT_STREQ("I", g_report_texts[0]);
  EXPECT_STREQ("N", g_report_texts[9]);
  EXPECT_STREQ("Activity", g_report_texts[10]);
  EXPECT_STREQ("Exclusive OR Junction", g_report_texts[18]);
  EXPECT_STREQ("Off Page Reference", g_report_texts[19]);
  EXPECT_EQ(nullptr, g_report_texts[20]);
  EXPECT_STREQ("Mechanism", g_report_texts[24]);

  for (auto [type, icon] :
       {std::pair{59, 23060}, std::pair{1, 23061}, std::pair{2, 23078}, std::pair{-1000, 23079},
        std::pair{62, 23061}, std::pair{70, 0}, std::pair{0, 0}}) {
    EXPECT_EQ(icon, FindAppropriateIcon(type)) << type;
  }
}

TEST_F(DesignerLaunchTest, LocateUdpKeepsTheBand) {
  sModel* m = NewModel();
  farzfree(m->udfs);
  m->udfslots = 5;
  m->nudfs = 4;
  m->udfs = static_cast<sUdf*>(farzmalloc(sizeof(sUdf) * 5));
  const std::pair<const char*, BYTE> slots[5] = {
      {"Owner", 0}, {"Owner", 14}, {"Cost", 3}, {"owner", 3}, {"Owner", 3}};
  for (int i = 0; i < 5; ++i) {
    m->udfs[i].name = pm::procdata::DupText(slots[i].first);
    m->udfs[i].type = slots[i].second;
  }
  const CString owner = "OWNER", none = "Nobody";
  struct Case {
    const CString* name;
    int type, oldId, expected;
  };
  const Case cases[] = {
      {&owner, 3, 60001, 60004},   {&owner, 3, 20001, 20004}, {&owner, 3, 220001, 220004},
      {&owner, 3, 100005, 100004}, {&none, 3, 20001, -1},     {&owner, 0, 20001, -1},
      {&owner, 14, 20001, -1},     {&owner, 2, 20001, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, LocateUDP(c.name, c.type, c.oldId)) << c.oldId << " " << c.type;
  }
  // The model frees the names of slots in use only.
  farzfree(m->udfs[0].name);
  m->udfs[0].name = nullptr;
}

}  // namespace
