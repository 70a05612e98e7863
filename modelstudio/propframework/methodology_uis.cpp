#include "modelstudio/propframework/methodology_uis.h"

#include "modelstudio/diagramkinds/new_swim_lane_wizard.h"
#include "modelstudio/diagramkinds/swim_lane_hit_handlers.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/propframework/arrow_hit_handlers.h"
#include "modelstudio/propframework/databox_hit_handlers.h"
#include "modelstudio/propframework/hit_handlers.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/startup_seams.h"

namespace {

// Each methodology has its own handler objects.
namespace idef0 {
XVModelHitHandler model;
XVHorizontalSegArrowHitHandler hseg;
XVVerticalSegArrowHitHandler vseg;
XVLabelArrowHitHandler label;
XVIDEF0ActivityHitHandler activity;
XVDiagramBackgroundHitHandler background;
XVTextBlockHitHandler text;
XVNodeTreeHitHandler nodeTree;
XVNodeTreeActivityHitHandler nodeActivity;
}  // namespace idef0
namespace dfd {
XVModelHitHandler model;
XVHorizontalSegArrowHitHandler hseg;
XVVerticalSegArrowHitHandler vseg;
XVLabelArrowHitHandler label;
XVDFDActivityHitHandler activity;
XVDFDDataStoreHitHandler dataStore;
XVDFDExtrnRfrntHitHandler external;
XVDiagramBackgroundHitHandler background;
XVTextBlockHitHandler text;
XVNodeTreeHitHandler nodeTree;
XVNodeTreeActivityHitHandler nodeActivity;
}  // namespace dfd
namespace idef3 {
XVModelHitHandler model;
XVHorizontalSegArrowHitHandler hseg;
XVVerticalSegArrowHitHandler vseg;
XVLabelArrowHitHandler label;
XVIDEF3ActivityHitHandler activity;
XVDiagramBackgroundHitHandler background;
XVTextBlockHitHandler text;
XVNodeTreeHitHandler nodeTree;
XVIDEF3JunctionHitHandler junction;
XVIDEF3RfrntHitHandler referent;
XVNodeTreeActivityHitHandler nodeActivity;
}  // namespace idef3
namespace swim {
XVModelHitHandler model;
XVHorizontalSegArrowHitHandler hseg;
XVVerticalSegArrowHitHandler vseg;
XVLabelArrowHitHandler label;
XVIDEF3ActivityHitHandler activity;
CSwimLaneDgmHitHandler background;
XVTextBlockHitHandler text;
XVIDEF3JunctionHitHandler junction;
XVIDEF3RfrntHitHandler referent;
SwimLaneHitHandler lane;
}  // namespace swim
namespace chart {
XVModelHitHandler model;
CXVOrgChartDiagHitHandler background;
CXVOrgChartBoxHitHandler box;
XVTextBlockHitHandler text;
}  // namespace chart

XVIDEF0MethodologyUI g_idef0;
XVIDEF3MethodologyUI g_idef3;
XVDFDMethodologyUI g_dfd;
XVSWIM3MethodologyUI g_swim;
XVOrgChartMethodologyUI g_chart;

XVNewModelHitHandler g_newModel;
XVNewTextBlockHitHandler g_newTextBlock;
XVNewNodeTreeHitHandler g_newNodeTree;
CXVNewOrgChartHitHandler g_newOrgChart;
CNewSwimLaneDgmHitHandler g_newSwimLane;

}  // namespace

XVIDEF0MethodologyUI::XVIDEF0MethodologyUI() : XVBaseMethodologyUI(0) {
  RegisterHandler(19, &idef0::model);
  RegisterHandler(1, &idef0::activity);
  RegisterHandler(0, &idef0::background);
  RegisterHandler(17, &idef0::text);
  RegisterHandler(13, &idef0::vseg);
  RegisterHandler(12, &idef0::hseg);
  RegisterHandler(14, &idef0::label);
  RegisterHandler(18, &idef0::nodeTree);
  RegisterHandler(20, &idef0::nodeActivity);
}
XVIDEF0MethodologyUI::~XVIDEF0MethodologyUI() = default;

XVDFDMethodologyUI::XVDFDMethodologyUI() : XVBaseMethodologyUI(1) {
  RegisterHandler(19, &dfd::model);
  RegisterHandler(1, &dfd::activity);
  RegisterHandler(0, &dfd::background);
  RegisterHandler(17, &dfd::text);
  RegisterHandler(13, &dfd::vseg);
  RegisterHandler(12, &dfd::hseg);
  RegisterHandler(14, &dfd::label);
  RegisterHandler(18, &dfd::nodeTree);
  RegisterHandler(8, &dfd::dataStore);
  RegisterHandler(9, &dfd::dataStore);
  RegisterHandler(10, &dfd::dataStore);
  RegisterHandler(5, &dfd::external);
  RegisterHandler(6, &dfd::external);
  RegisterHandler(7, &dfd::external);
  RegisterHandler(20, &dfd::nodeActivity);
}
XVDFDMethodologyUI::~XVDFDMethodologyUI() = default;

XVIDEF3MethodologyUI::XVIDEF3MethodologyUI() : XVBaseMethodologyUI(2) {
  RegisterHandler(19, &idef3::model);
  RegisterHandler(1, &idef3::activity);
  RegisterHandler(0, &idef3::background);
  RegisterHandler(17, &idef3::text);
  RegisterHandler(13, &idef3::vseg);
  RegisterHandler(12, &idef3::hseg);
  RegisterHandler(14, &idef3::label);
  RegisterHandler(18, &idef3::nodeTree);
  RegisterHandler(11, &idef3::junction);
  RegisterHandler(2, &idef3::referent);
  RegisterHandler(3, &idef3::referent);
  RegisterHandler(4, &idef3::referent);
  RegisterHandler(20, &idef3::nodeActivity);
}
XVIDEF3MethodologyUI::~XVIDEF3MethodologyUI() = default;

XVSWIM3MethodologyUI::XVSWIM3MethodologyUI() : XVBaseMethodologyUI(3) {
  RegisterHandler(19, &swim::model);
  RegisterHandler(1, &swim::activity);
  RegisterHandler(0, &swim::background);
  RegisterHandler(17, &swim::text);
  RegisterHandler(13, &swim::vseg);
  RegisterHandler(12, &swim::hseg);
  RegisterHandler(14, &swim::label);
  RegisterHandler(11, &swim::junction);
  RegisterHandler(2, &swim::referent);
  RegisterHandler(3, &swim::referent);
  RegisterHandler(4, &swim::referent);
  RegisterHandler(16, &swim::lane);
}
XVSWIM3MethodologyUI::~XVSWIM3MethodologyUI() = default;

XVOrgChartMethodologyUI::XVOrgChartMethodologyUI() : XVBaseMethodologyUI(4) {
  RegisterHandler(19, &chart::model);
  RegisterHandler(0, &chart::background);
  RegisterHandler(21, &chart::box);
  RegisterHandler(17, &chart::text);
}
XVOrgChartMethodologyUI::~XVOrgChartMethodologyUI() = default;

namespace pm::propframework {

void RegisterMethodologyUIs() {
  RegisterMethodologyUI(&g_idef0, 0);
  RegisterMethodologyUI(&g_idef3, 2);
  RegisterMethodologyUI(&g_dfd, 1);
  RegisterMethodologyUI(&g_swim, 3);
  RegisterMethodologyUI(&g_chart, 4);
}

void InstallMethodologies() {
  pm::shell::StartupSeams seams = pm::shell::CurrentStartupSeams();
  seams.registerMethodologyUI = &RegisterMethodologyUIs;
  seams.destroyMethodologyRegistry = &DestroyMethodologyRegistry;
  pm::shell::SetStartupSeams(seams);

  pm::diagramwin::DiagramWindowCalls calls = pm::diagramwin::CurrentDiagramWindowCalls();
  calls.dispatchMethodologyHit = [](int diagramKind, int objectKind, int page, int index,
                                    POINT point, HWND window) {
    DiagramWindow* target = CChildFrame::FromDiagramHwnd(window);
    return DispatchMethodologyHit(diagramKind, objectKind, page, index, point.x, point.y, target);
  };
  pm::diagramwin::SetDiagramWindowCalls(calls);

  // The text tool's click on an empty place: the text block sheet makes the
  // block when it stores its first text.
  pm::diagramwin::ReleaseCalls release = pm::diagramwin::CurrentReleaseCalls();
  release.newTextBlock = [](HWND window) {
    if (CChildFrame* frame = CChildFrame::FromDiagramHwnd(window))
      g_newTextBlock.Handle(0, -1, 0, 0, frame);
  };
  pm::diagramwin::SetReleaseCalls(release);

  // The diagram window's Add Node Tree (25340), Add Swim Lane diagram
  // (25342) and Add Organization Chart (25343).
  pm::diagramwin::WindowCommandCalls commands = pm::diagramwin::CurrentWindowCommandCalls();
  commands.newDiagramWizard = [](UINT id, HWND frame) {
    CChildFrame* window = CChildFrame::FromDiagramHwnd(frame);
    if (!window) return;
    XVBaseDiagramHitHandler* handler =
        id == 25340   ? static_cast<XVBaseDiagramHitHandler*>(&g_newNodeTree)
        : id == 25343 ? static_cast<XVBaseDiagramHitHandler*>(&g_newOrgChart)
                      : &g_newSwimLane;
    handler->DoAction(0, -1, 0, 0, window);
  };
  pm::diagramwin::SetWindowCommandCalls(commands);

  pm::shell::SetFrameCommandHandler(25378, [](UINT) { g_newModel.Handle(0, -1, 0, 0, nullptr); });
}

}  // namespace pm::propframework
