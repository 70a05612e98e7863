/*
 * Binds the object kinds of five diagram methodologies to the handlers that act when such an
 * object is activated. Each methodology object registers the addresses of its own file-level
 * handlers while it is constructed, and RegisterMethodologyUIs then passes the five finished
 * objects to the registry, which has to happen before an activation can be dispatched through it.
 * Creating something new takes another path: the Start functions call separate handlers directly,
 * with object index -1 because the object does not exist yet. The handlers and methodology objects
 * have static lifetime, and both registrations pass plain addresses of them.
 */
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
#include "procdata/core/model.h"
#include "procdata/core/object_kinds.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace {

using namespace pm::procdata;

// Each methodology has its own handler objects.
namespace idef0 {
// Handlers can keep the outcome of their last activation in themselves, as the label handler does
// with its segment and moved flag. Separate objects per methodology keep an activation in one from
// overwriting what another left behind.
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
// Activities, junctions and referents use the same handler classes as IDEF3, but through objects
// of their own; the diagram background has a class of its own.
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

// These must stay below the handler objects. Statics of one source file are constructed in order
// of definition, so each handler exists before a constructor here registers it, and destruction in
// reverse order removes these objects first.
XVIDEF0MethodologyUI g_idef0;
XVIDEF3MethodologyUI g_idef3;
XVDFDMethodologyUI g_dfd;
XVSWIM3MethodologyUI g_swim;
XVOrgChartMethodologyUI g_chart;

// Not registered under any object kind, so a dispatched hit cannot reach them; only the Start
// functions below do.
XVNewModelHitHandler g_newModel;
XVNewTextBlockHitHandler g_newTextBlock;
XVNewNodeTreeHitHandler g_newNodeTree;
CXVNewOrgChartHitHandler g_newOrgChart;
CNewSwimLaneDgmHitHandler g_newSwimLane;

}  // namespace

XVIDEF0MethodologyUI::XVIDEF0MethodologyUI() : XVBaseMethodologyUI(kMethIdef0) {
  RegisterHandler(kObjModel, &idef0::model);
  RegisterHandler(kObjActivity, &idef0::activity);
  RegisterHandler(kObjDiagram, &idef0::background);
  RegisterHandler(kObjTextBlock, &idef0::text);
  RegisterHandler(kObjVerticalSegment, &idef0::vseg);
  RegisterHandler(kObjHorizontalSegment, &idef0::hseg);
  RegisterHandler(kObjArrowLabel, &idef0::label);
  RegisterHandler(kObjNodeTree, &idef0::nodeTree);
  RegisterHandler(kObjNodeTreeActivity, &idef0::nodeActivity);
}
XVIDEF0MethodologyUI::~XVIDEF0MethodologyUI() = default;

XVDFDMethodologyUI::XVDFDMethodologyUI() : XVBaseMethodologyUI(kMethDfd) {
  RegisterHandler(kObjModel, &dfd::model);
  RegisterHandler(kObjActivity, &dfd::activity);
  RegisterHandler(kObjDiagram, &dfd::background);
  RegisterHandler(kObjTextBlock, &dfd::text);
  RegisterHandler(kObjVerticalSegment, &dfd::vseg);
  RegisterHandler(kObjHorizontalSegment, &dfd::hseg);
  RegisterHandler(kObjArrowLabel, &dfd::label);
  RegisterHandler(kObjNodeTree, &dfd::nodeTree);
  // The three data store kinds share one handler. Its entry points receive an object index but no
  // object kind, so all three open the same sheet; a kind that needs different pages needs its own
  // handler. The external kinds below work the same way.
  RegisterHandler(kObjDfdDataStore1, &dfd::dataStore);
  RegisterHandler(kObjDfdDataStore2, &dfd::dataStore);
  RegisterHandler(kObjDfdDataStore3, &dfd::dataStore);
  RegisterHandler(kObjDfdExternal1, &dfd::external);
  RegisterHandler(kObjDfdExternal2, &dfd::external);
  RegisterHandler(kObjDfdExternal3, &dfd::external);
  RegisterHandler(kObjNodeTreeActivity, &dfd::nodeActivity);
}
XVDFDMethodologyUI::~XVDFDMethodologyUI() = default;

XVIDEF3MethodologyUI::XVIDEF3MethodologyUI() : XVBaseMethodologyUI(kMethIdef3) {
  RegisterHandler(kObjModel, &idef3::model);
  RegisterHandler(kObjActivity, &idef3::activity);
  RegisterHandler(kObjDiagram, &idef3::background);
  RegisterHandler(kObjTextBlock, &idef3::text);
  RegisterHandler(kObjVerticalSegment, &idef3::vseg);
  RegisterHandler(kObjHorizontalSegment, &idef3::hseg);
  RegisterHandler(kObjArrowLabel, &idef3::label);
  RegisterHandler(kObjNodeTree, &idef3::nodeTree);
  RegisterHandler(kObjIdef3Junction, &idef3::junction);
  // One handler serves all three referent kinds, and the kind that was hit is not passed on to it.
  RegisterHandler(kObjIdef3Referent1, &idef3::referent);
  RegisterHandler(kObjIdef3Referent2, &idef3::referent);
  RegisterHandler(kObjIdef3Referent3, &idef3::referent);
  RegisterHandler(kObjNodeTreeActivity, &idef3::nodeActivity);
}
XVIDEF3MethodologyUI::~XVIDEF3MethodologyUI() = default;

// Unlike the IDEF3 set, this one has no node tree entries and adds the lane itself as a kind that
// can be activated.
XVSWIM3MethodologyUI::XVSWIM3MethodologyUI() : XVBaseMethodologyUI(kMethSwimLane) {
  RegisterHandler(kObjModel, &swim::model);
  RegisterHandler(kObjActivity, &swim::activity);
  RegisterHandler(kObjDiagram, &swim::background);
  RegisterHandler(kObjTextBlock, &swim::text);
  RegisterHandler(kObjVerticalSegment, &swim::vseg);
  RegisterHandler(kObjHorizontalSegment, &swim::hseg);
  RegisterHandler(kObjArrowLabel, &swim::label);
  RegisterHandler(kObjIdef3Junction, &swim::junction);
  RegisterHandler(kObjIdef3Referent1, &swim::referent);
  RegisterHandler(kObjIdef3Referent2, &swim::referent);
  RegisterHandler(kObjIdef3Referent3, &swim::referent);
  RegisterHandler(kObjSwimLane, &swim::lane);
}
XVSWIM3MethodologyUI::~XVSWIM3MethodologyUI() = default;

// A chart registers no activity and no arrow kinds; its boxes have an object kind of their own.
XVOrgChartMethodologyUI::XVOrgChartMethodologyUI() : XVBaseMethodologyUI(kMethOrgChart) {
  RegisterHandler(kObjModel, &chart::model);
  RegisterHandler(kObjDiagram, &chart::background);
  RegisterHandler(kObjOrgChartBox, &chart::box);
  RegisterHandler(kObjTextBlock, &chart::text);
}
XVOrgChartMethodologyUI::~XVOrgChartMethodologyUI() = default;

namespace pm::propframework {

// The kind given here repeats the one each constructor passes to its base class, so change both
// together.
void RegisterMethodologyUIs() {
  RegisterMethodologyUI(&g_idef0, kMethIdef0);
  RegisterMethodologyUI(&g_idef3, kMethIdef3);
  RegisterMethodologyUI(&g_dfd, kMethDfd);
  RegisterMethodologyUI(&g_swim, kMethSwimLane);
  RegisterMethodologyUI(&g_chart, kMethOrgChart);
}

// A window handle that yields no child frame is ignored without a message.
void StartNewTextBlock(HWND window) {
  if (CChildFrame* frame = CChildFrame::FromDiagramHwnd(window))
    g_newTextBlock.Handle(0, -1, 0, 0, frame);
}

void StartNewDiagramWizard(pm::uiresources::CommandId id, HWND frame) {
  CChildFrame* window = CChildFrame::FromDiagramHwnd(frame);
  if (!window) return;
  // The handler classes are siblings, so the conditional needs the cast to the base pointer to
  // find a common type. Every id other than the first two ends at the swim lane wizard, so a new
  // wizard command needs its own branch here.
  XVBaseDiagramHitHandler* handler = id == kCmdDiagramAddNodeTree
                                         ? static_cast<XVBaseDiagramHitHandler*>(&g_newNodeTree)
                                     : id == kCmdDiagramAddOrganizationChart
                                         ? static_cast<XVBaseDiagramHitHandler*>(&g_newOrgChart)
                                         : &g_newSwimLane;
  // Calls DoAction directly, whereas the other two Start functions enter through Handle; anything
  // Handle adds around DoAction does not take place for the wizards.
  handler->DoAction(0, -1, 0, 0, window);
}

// Null is acceptable as the window because this handler uses no window objects, so the command
// does not depend on an open diagram.
void StartNewModelProperties() { g_newModel.Handle(0, -1, 0, 0, nullptr); }

}  // namespace pm::propframework
