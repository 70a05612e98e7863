#include "modelstudio/reports/core/designer/designer_launch.h"

#include <cstdio>

#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/diagramwin/core/diagram_metafiles.h"
#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/reports/core/designer/report_catalogue.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/core/dynlib.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/strcompare.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/geometry/report_history.h"
#include "reports/rptbridge/bridge_callbacks.h"
#include "reports/rptdesigner/core/jxr_interface.h"  // no link: the designer is loaded by name
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

SReportObjectType g_report_object_types[kReportObjectTypeRows];
int g_report_object_type_count = 0;
const char* g_report_disp_strs[kReportDispStrCount];
char* g_report_texts[kReportTextCount];
int (*g_jxr_output_type)() = nullptr;
BYTE (*g_jxr_dups)() = nullptr;

namespace {

using StartJXRFn = int (*)(JXRInterfaceFunction, int, const CString&, const CString&);

struct ObjectTypeRow {
  pm::uiresources::StringId string;
  std::int32_t type;
  std::int32_t icon;
};
// The junction's icon is 23060: the resource library has no icon 23070.
constexpr ObjectTypeRow kObjectTypes[kReportObjectTypeRows] = {{kStrModel2, 62, 23061},
                                                               {kStrActivity2, 51, 23063},
                                                               {kStrCostCenter, 55, 23064},
                                                               {kStrArrow2, 52, 23065},
                                                               {kStrEntity3, 57, 23066},
                                                               {kStrDataStore3, 56, 23067},
                                                               {kStrExternalReference, 58, 23068},
                                                               {kStrReferent4, 61, 23069},
                                                               {kStrJunction2, 59, 23060},
                                                               {kStrUDPDefinition, 63, 23071},
                                                               {kStrDataUsage, 64, 23072},
                                                               {kStrRole, 65, 23073},
                                                               {kStrRoleGroup, 66, 23074},
                                                               {kStrDiagramRole, 67, 23075},
                                                               {kStrResource, 68, 23076},
                                                               {kStrDiagram2, 69, 23077}};

constexpr pm::uiresources::StringId kDispStrings[kReportDispStrCount] = {
    kStrType2, kStrCurrent, kStrSpecifyRunTime, kStrPicture, kStrArdel, kStrGraphical};

pm::reports::ReportResultsBuilder g_resultsBuilder = nullptr;

char* CopyMsg(pm::uiresources::StringId id) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  return CopyStr(LoadMsgStr(id));
}

void BuildTables() {
  for (int i = 0; i < kReportObjectTypeRows; ++i) {
    g_report_object_types[i].text = CopyMsg(kObjectTypes[i].string);
    g_report_object_types[i].type = kObjectTypes[i].type;
    g_report_object_types[i].icon = kObjectTypes[i].icon;
  }
  if (g_report_texts[0] == nullptr) {
    int k = 0;
    for (pm::uiresources::StringId id = kStrI; id <= kStrM; ++id) g_report_texts[k++] = CopyMsg(id);
    for (pm::uiresources::StringId id = kStrC2; id <= kStrN2; ++id)
      g_report_texts[k++] = CopyMsg(id);
    for (pm::uiresources::StringId id :
         {kStrActivity2, kStrDataStore3, kStrExternalReference, kStrReferent4})
      g_report_texts[k++] = CopyMsg(id);
    for (pm::uiresources::StringId id = kStrAsyncJunction; id <= kStrExclusiveJunction; ++id)
      g_report_texts[k++] = CopyMsg(id);
    g_report_texts[k++] = CopyMsg(kStrOffPageReference);
    g_report_texts[k++] = nullptr;  // position 20 stays empty
    for (pm::uiresources::StringId id = kStrInput; id <= kStrMechanism; ++id)
      g_report_texts[k++] = CopyMsg(id);
    for (int i = 0; i < kReportDispStrCount; ++i) g_report_disp_strs[i] = CopyMsg(kDispStrings[i]);
  }
  g_report_object_type_count = kReportObjectTypeRows;
}

void FreeTables() {
  for (int i = g_report_object_type_count - 1; i >= 0; --i) {
    farzfree(g_report_object_types[i].text);
    g_report_object_types[i] = SReportObjectType();
  }
  for (char*& text : g_report_texts) {
    farzfree(text);
    text = nullptr;
  }
  for (const char*& text : g_report_disp_strs) {
    farzfree(const_cast<char*>(text));
    text = nullptr;
  }
  g_report_object_type_count = 0;
}

void ShowText(const std::string& text) { MessageBox(nullptr, text.c_str(), nullptr, MB_OK); }

void ShowString(pm::uiresources::StringId id) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  ShowText(LoadMsgStr(id));
}

template <typename F>
F Bind(HMODULE module, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(module, name));
}

// Binds a setter and hands it the callback; FALSE (after its message) when
// the bridge lacks it.
template <typename Callback>
bool Hand(HMODULE bridge, int index, pm::uiresources::StringId message, Callback callback) {
  auto setter = Bind<pm::rptbridge::SetterFn<Callback>>(bridge, pm::rptbridge::kSetterNames[index]);
  if (setter == nullptr) {
    ShowString(message);
    return false;
  }
  setter(callback);
  return true;
}

bool HandCallbacks(HMODULE b) {
  // Messages 14505 to 14522 name the first 18 setters in order.
  return Hand(b, 0, kStrCannotGetAddressSetCreateArdelMOPFnPtr, &CreateArdelMOP) &&
         Hand(b, 1, kStrCannotGetAddressSetBuildReportResultsFnPtr,
              &pm::reports::BuildReportResults) &&
         Hand(b, 2, kStrCannotGetAddressSetModelObjectsPtr, &GetModelObjects) &&
         Hand(b, 3, kStrCannotGetAddressSetGetCurrentDiagAsMetaFile, &GetCurrentDiagAsMetaFile) &&
         Hand(b, 4, kStrCannotGetAddressSetGetCurrentDiagAsBitmap, &GetCurrentDiagAsBitmap) &&
         Hand(b, 5, kStrCannotGetAddressSetGetCurrentDiagActivityIter,
              &GetCurrentDiagActivityIter) &&
         Hand(b, 6, kStrCannotGetAddressSetGetCurrentDiagArrowIter, &GetCurrentDiagArrowIter) &&
         Hand(b, 7, kStrCannotGetAddressSetGetCurrentDiagDataStoreIter,
              &GetCurrentDiagDataStoreIter) &&
         Hand(b, 8, kStrCannotGetAddressSetGetCurrentDiagExternalIter,
              &GetCurrentDiagExternalIter) &&
         Hand(b, 9, kStrCannotGetAddressSetGetCurrentDiagReferentIter,
              &GetCurrentDiagReferentIter) &&
         Hand(b, 10, kStrCannotGetAddressSetGetCurrentDiagJunctionIter,
              &GetCurrentDiagJunctionIter) &&
         Hand(b, 11, kStrCannotGetAddressSetGetCurrentDiagRoleIter, &GetCurrentDiagRoleIter) &&
         Hand(b, 12, kStrCannotGetAddressSetGetDgrSelList, &GetDgrSelList) &&
         Hand(b, 13, kStrCannotGetAddressSetFreeDgrSelList, &FreeDgrSelList) &&
         Hand(b, 14, kStrCannotGetAddressSetGetBitmapForDiagram, &GetBitmapForDiagram) &&
         Hand(b, 15, kStrCannotGetAddressSetGetEnhMetaFileForDiagram, &GetEnhMetaFileForDiagram) &&
         Hand(b, 16, kStrCannotGetAddressSetSetDiagramToCurrent, &SetDiagramToCurrent) &&
         Hand(b, 17, kStrCannotGetAddressSetGetCurrentDiagramName, &GetCurrentDiagramName) &&
         Hand(b, 18, kStrCannotGetAddressSetGetJXRDispStrs, &GetJXRDispStrs) &&
         Hand(b, 19, kStrCannotGetAddressSetLocateUDP, &LocateUDP) &&
         Hand(b, 20, kStrCannotGetAddressSetFindAppropriateIcon, &FindAppropriateIcon);
}

}  // namespace

void run_report_designer(_sCww* workspace, UINT command) {
  if (workspace == nullptr) return;
  HMODULE designer = LoadLibrary("rptdesigner.dll");
  if (designer == nullptr) {
    const DWORD code = GetLastError();
    pm::platform::ScopedResourceHandle resources(_rcInst);
    char text[512];
    std::snprintf(text, sizeof text, "%s  %u", LoadMsgStr(kStrCannotLoadYembraDLL),
                  static_cast<unsigned>(code));
    ShowText(text);
    return;
  }
  auto start = Bind<StartJXRFn>(designer, "StartJXR");
  if (start == nullptr) return ShowString(kStrCannotGetAddressStartJXR);
  g_jxr_output_type = Bind<int (*)()>(designer, "JXROutputType");
  if (g_jxr_output_type == nullptr) return ShowString(kStrCannotGetAddressJXROutputType);
  g_jxr_dups = Bind<BYTE (*)()>(designer, "JXRDups");
  if (g_jxr_dups == nullptr) return ShowText("Cannot get the address of JXRDups func.");

  HMODULE bridge = LoadLibrary("rptbridge.dll");
  if (bridge == nullptr) return ShowString(kStrCannotLoadRptbridgeDLL);
  auto moInterface = Bind<JXRInterfaceFunction>(bridge, "GetMOInterface");
  if (moInterface == nullptr) return ShowString(kStrCannotGetAddressGetMOInterface);
  if (!HandCallbacks(bridge)) return;

  g_inrptfn = 4;
  ++g_inadialog;
  if (g_report_object_type_count == 0) BuildTables();

  const CString folder = pm::reports::DesignerDataFolder();
  CString report;
  int mode = 0;
  if (command >= 25781 && command <= 25790) {
    mode = 1;
    GetJXRReportStr(static_cast<int>(command - 25781), report);
  }
  start(moInterface, mode, report, folder);

  if (g_inadialog != 0) --g_inadialog;
  g_inrptfn = 0;
  g_helpid = kHelpNone;
}

void exit_report_designer() {
  if (g_report_object_type_count == 0) return;
  SaveJXRHistory();
  FreeTables();
}

int FindAppropriateIcon(int type) {
  for (const SReportObjectType& row : g_report_object_types) {
    if (row.type == type) return row.icon;
  }
  switch (type) {
    case 1:
      return 23061;
    case 2:
      return 23078;
    case JXR_PICTURE_ID:
      return 23079;
    default:
      return 0;
  }
}

const char** GetJXRDispStrs() { return g_report_disp_strs; }

SReportObjectType* GetModelObjects(int* count) {
  if (count != nullptr) *count = kReportObjectTypeRows;
  return g_report_object_types;
}

int LocateUDP(const CString* name, int udpType, int oldId) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  const sModel* m = gp_cm;
  if (m == nullptr || m->udfs == nullptr || name == nullptr) return -1;
  const int d = oldId - 20001;
  const int band = d < 40000    ? 0
                   : d < 80000  ? 40000
                   : d < 120000 ? 80000
                   : d < 160000 ? 120000
                   : d < 200000 ? 160000
                                : 200000;
  for (int i = 0; i < m->udfslots; ++i) {
    const sUdf& u = m->udfs[i];
    if (u.type < 1 || u.type > 13 || u.type != udpType || u.name == nullptr) continue;
    if (_mbsicmp(u.name, name->c_str()) == 0) return 20001 + band + i;
  }
  return -1;
}

namespace pm::reports {

int DesignerOutputType() { return g_jxr_output_type != nullptr ? g_jxr_output_type() : 3; }

std::string DesignerDataFolder() {
  char path[MAX_PATH] = {};
  if (SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, 0, path) != S_OK) return {};
  return path;
}

ReportResultsBuilder SetReportResultsBuilder(ReportResultsBuilder builder) {
  ReportResultsBuilder previous = g_resultsBuilder;
  g_resultsBuilder = builder;
  return previous;
}

CReportResultSet* BuildReportResults(CArdelTreeNode* root) {
  return g_resultsBuilder != nullptr ? g_resultsBuilder(root) : nullptr;
}

void ResetReportDesigner() {
  FreeTables();
  g_jxr_output_type = nullptr;
  g_jxr_dups = nullptr;
  g_resultsBuilder = nullptr;
}

}  // namespace pm::reports
