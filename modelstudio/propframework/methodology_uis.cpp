#include "modelstudio/propframework/methodology_uis.h"

#include "modelstudio/diagramkinds/swim_lane_hit_handlers.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/propframework/hit_handlers.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/startup_seams.h"

namespace {

// Each methodology has its own handler objects.
namespace idef0 {
XVModelHitHandler model;
XVIDEF0ActivityHitHandler activity;
XVDiagramBackgroundHitHandler background;
XVTextBlockHitHandler text;
XVNodeTreeHitHandler nodeTree;
XVNodeTreeActivityHitHandler nodeActivity;
}  // namespace idef0
namespace dfd {
XVModelHitHandler model;
XVDFDActivityHitHandler activity;
XVDiagramBackgroundHitHandler background;
XVTextBlockHitHandler text;
XVNodeTreeHitHandler nodeTree;
XVNodeTreeActivityHitHandler nodeActivity;
}  // namespace dfd
namespace idef3 {
XVModelHitHandler model;
XVIDEF3ActivityHitHandler activity;
XVDiagramBackgroundHitHandler background;
XVTextBlockHitHandler text;
XVNodeTreeHitHandler nodeTree;
XVIDEF3JunctionHitHandler junction;
XVNodeTreeActivityHitHandler nodeActivity;
}  // namespace idef3
namespace swim {
XVModelHitHandler model;
XVIDEF3ActivityHitHandler activity;
CSwimLaneDgmHitHandler background;
XVTextBlockHitHandler text;
XVIDEF3JunctionHitHandler junction;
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

}  // namespace

// The arrow handlers (12, 13, 14) and the data box handlers (2-10) are not
// registered: their classes do not exist yet, so those activations answer 0.
XVIDEF0MethodologyUI::XVIDEF0MethodologyUI() : XVBaseMethodologyUI(0) {
  RegisterHandler(19, &idef0::model);
  RegisterHandler(1, &idef0::activity);
  RegisterHandler(0, &idef0::background);
  RegisterHandler(17, &idef0::text);
  RegisterHandler(18, &idef0::nodeTree);
  RegisterHandler(20, &idef0::nodeActivity);
}
XVIDEF0MethodologyUI::~XVIDEF0MethodologyUI() = default;

XVDFDMethodologyUI::XVDFDMethodologyUI() : XVBaseMethodologyUI(1) {
  RegisterHandler(19, &dfd::model);
  RegisterHandler(1, &dfd::activity);
  RegisterHandler(0, &dfd::background);
  RegisterHandler(17, &dfd::text);
  RegisterHandler(18, &dfd::nodeTree);
  RegisterHandler(20, &dfd::nodeActivity);
}
XVDFDMethodologyUI::~XVDFDMethodologyUI() = default;

XVIDEF3MethodologyUI::XVIDEF3MethodologyUI() : XVBaseMethodologyUI(2) {
  RegisterHandler(19, &idef3::model);
  RegisterHandler(1, &idef3::activity);
  RegisterHandler(0, &idef3::background);
  RegisterHandler(17, &idef3::text);
  RegisterHandler(18, &idef3::nodeTree);
  RegisterHandler(11, &idef3::junction);
  RegisterHandler(20, &idef3::nodeActivity);
}
XVIDEF3MethodologyUI::~XVIDEF3MethodologyUI() = default;

XVSWIM3MethodologyUI::XVSWIM3MethodologyUI() : XVBaseMethodologyUI(3) {
  RegisterHandler(19, &swim::model);
  RegisterHandler(1, &swim::activity);
  RegisterHandler(0, &swim::background);
  RegisterHandler(17, &swim::text);
  RegisterHandler(11, &swim::junction);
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

  pm::shell::SetFrameCommandHandler(25378, [](UINT) { g_newModel.Handle(0, -1, 0, 0, nullptr); });
}

}  // namespace pm::propframework
