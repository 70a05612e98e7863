/*
 * Opens the property sheets and wizards for activities, junctions, diagrams, models, text blocks,
 * node trees and organization charts. Each DoAction checks what it needs from the window, puts a
 * wrapper and a list of pages on its stack, and passes them to a sheet that borrows both. Sheets
 * run through g_host, which is the application's own host unless SetHitHandlerHost installs
 * another. The data box handlers reach the same host through RunHandlerSheet and
 * DisplayUowSetting.
 */
#include "modelstudio/propframework/hit_handlers.h"

#include <memory>
#include <utility>
#include <vector>

#include "modelstudio/diagramkinds/core/wrappers/node_tree_activity_wrapper.h"
#include "modelstudio/diagramkinds/new_model_general_page.h"
#include "modelstudio/diagramkinds/org_chart_pages.h"
#include "modelstudio/propframework/core/diagram_wrappers.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/propframework/core/node_tree_wrappers.h"
#include "modelstudio/propframework/core/org_chart_wrappers.h"
#include "modelstudio/propframework/core/text_block_wrappers.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/font_pages.h"
#include "modelstudio/proppages/model_pages_install.h"
#include "modelstudio/proppages/name_with_list_page.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/model_draw_style_page.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::propframework {
namespace {

using PageList = std::vector<std::unique_ptr<CXVBasePropertyPage>>;
using pm::proppages::MakePage;

// Dialog templates of the pages the sheets ask the page factory for.
constexpr UINT kDefinition = 503, kStatus = 505, kSource = 506, kUnitOfWork = 508, kFont = 512,
               kUdpValues = 514, kColor = 515, kDiagramName = 520, kKit = 521, kDiagramText = 523,
               kTextBlock = 524, kModelPurpose = 541, kModelGeneral = 542, kPresentation = 543,
               kDisplay = 544, kLayout = 545, kCostUnits = 546, kNodeName = 547, kNodeStyle = 548,
               kJunctionType = 554, kCost = 557, kRoles = 560, kPageSetup = 563,
               kHeaderFooter = 564, kDrawStyle = 567, kBoxStyle = 459, kBoxShapes = 565;

ApplicationSheets g_application;
// Never null: it starts at the default host, and SetHitHandlerHost turns null back into that host.
// The callers therefore use it unchecked.
HitHandlerHost* g_host = &g_application;

int RunSheet(CXVPropertySheet& sheet, UINT startPage) { return g_host->runSheet(sheet, startPage); }

// Asked anew for each sheet, so the answer is not kept between activations.
bool DisplayUow() { return g_host->displayUowProp(); }

// A cross cast, since the result depends on the window's actual class. A null window, or one that
// is not a CWnd, gives a sheet without an owner.
CWnd* OwnerOf(DiagramWindow* window) { return dynamic_cast<CWnd*>(window); }

// A null page is dropped, so the sheet becomes one page shorter and the loops that add pages can
// dereference every entry.
void Add(PageList& pages, std::unique_ptr<CXVBasePropertyPage> page) {
  if (page) pages.push_back(std::move(page));
}

// Builds the sheet (or wizard) over the pages and runs it on the start page.
void RunPages(XVBaseWrapper& wrapper, const PageList& pages, UINT caption, UINT help,
              DiagramWindow* window, int startPage, bool wizard = false) {
  // The sheet gets raw page pointers while the caller's list keeps ownership. It is destroyed when
  // this function returns, before the caller's pages and wrapper.
  std::unique_ptr<CXVPropertySheet> sheet =
      wizard ? std::make_unique<CXVWizardSheet>(&wrapper, caption, help, OwnerOf(window), 0)
             : std::make_unique<CXVPropertySheet>(&wrapper, caption, help, OwnerOf(window), 0);
  for (const auto& page : pages) sheet->AddObjectPage(page.get());
  RunSheet(*sheet, static_cast<UINT>(startPage));
}

std::unique_ptr<CXVBasePropertyPage> NameWithList(pm::uiresources::StringId listLabel) {
  auto page = std::make_unique<CXVNameWithListPropPage>();
  // The label is set here because callers receive only the base page type.
  page->SetListLabel(listLabel);
  return page;
}

// The pages of activity-like sheets. `uow`: the unit-of-work page stands
// before the source page.
PageList ActivityPages(pm::uiresources::StringId listLabel, bool font, bool cost, bool uow,
                       bool junctionType, bool boxStyle) {
  // Pages appear in the order they are added. An IDEF0 activity with the unit-of-work setting off
  // asks for ten: name, definition, status, font, colour, cost, user-defined values, source, roles
  // and box style. With the setting on, the unit-of-work page makes eleven.
  PageList pages;
  Add(pages, NameWithList(listLabel));
  Add(pages, MakePage(kDefinition, 0));
  Add(pages, MakePage(kStatus, 16109));
  if (font) Add(pages, MakePage(kFont, 16125));
  Add(pages, MakePage(kColor, 16126));
  if (cost) Add(pages, MakePage(kCost, 0));
  Add(pages, MakePage(kUdpValues, 0));
  if (uow) Add(pages, MakePage(kUnitOfWork, 0));
  if (junctionType) Add(pages, MakePage(kJunctionType, 0));
  Add(pages, MakePage(kSource, 0));
  Add(pages, MakePage(kRoles, 0));
  if (boxStyle) Add(pages, MakePage(kBoxStyle, 14406));
  return pages;
}

int DiagramIndex(sModel* model, sDiagr* diagram) {
  if (!model || !diagram || !model->dgrs) return -1;
  // The index is the distance from the start of the slot array, so a pointer to the fourth slot
  // gives 3. The diagram must therefore be an element of this model's own array, not a copy.
  const auto index = diagram - model->dgrs;
  return index >= 0 && index < model->dgrslots ? static_cast<int>(index) : -1;
}

// Swim lane diagrams are treated as IDEF3 when deciding on the unit-of-work page.
bool IsIdef3Like(int kind) { return kind == kMethIdef3 || kind == kMethSwimLane; }

// The shared activity sequence: the box's rectangle before and after.
template <class Wrapper>
void RunBoxSheet(XVBaseDiagramHitHandler* handler, int startPage, int box, DiagramWindow* window,
                 UINT caption, UINT help, const PageList& pages, Wrapper& wrapper) {
  // Callers must have passed HasBox, as the window is used unchecked. The rectangle is read again
  // after the sheet because the edit may have changed the box; both areas go to the handler's
  // repaint list.
  RECT rect{};
  window->GetDabRect(rect, box);
  handler->AddInvalidRect(rect);
  RunPages(wrapper, pages, caption, help, window, startPage);
  window->GetDabRect(rect, box);
  handler->AddInvalidRect(rect);
}

// The window is tested first because the later tests call into it. A box index for which the
// window has no box ends the activation without a sheet.
bool HasBox(DiagramWindow* window, int box) {
  return window && window->GetModel() && window->GetPage() && window->GetDab(box);
}

}  // namespace

// Gives the data box handlers the same host as the handlers here, so a replaced host takes effect
// for them too.
int RunHandlerSheet(CXVPropertySheet& sheet, UINT startPage) { return RunSheet(sheet, startPage); }
bool DisplayUowSetting() { return DisplayUow(); }

int ApplicationSheets::runSheet(CXVPropertySheet& sheet, UINT startPage) {
  return sheet.RunModal(startPage);
}

bool ApplicationSheets::displayUowProp() {
  // False when there is no application object or it does not offer these settings, which hides the
  // optional unit-of-work page.
  auto* app = dynamic_cast<pm::shell::CArdel2Settings*>(AfxGetApp());
  return app != nullptr && app->GetDisplayUOWProp() != FALSE;
}

void ApplicationSheets::refuse(pm::uiresources::StringId stringId) {
  AfxMessageBox(pm::uiresources::NumberOf(stringId), MB_OK | MB_ICONEXCLAMATION);
}

// The host is borrowed: it must stay alive until another one, or null for the default, is set.
void SetHitHandlerHost(HitHandlerHost* host) { g_host = host ? host : &g_application; }

bool HasDecompositionDiagram(const sModel* model) {
  if (!model || !model->dgrs) return false;
  for (int i = 0; i < model->dgrslots; ++i) {
    const sDiagr& d = model->dgrs[i];
    // The slot array may contain unused slots, so the use test comes before kind and sub are
    // looked at. The first match ends the search.
    if (DiagSlotInUse(d) && d.kind == kDiagDecomposition && d.sub == 0) return true;
  }
  return false;
}

}  // namespace pm::propframework

using namespace pm::propframework;

// The unit-of-work page follows the display setting here and for DFD activities, whereas IDEF3
// activities get it unconditionally.
void XVIDEF0ActivityHitHandler::DoAction(int startPage, int box, int, int, DiagramWindow* window) {
  if (!HasBox(window, box)) return;
  IDEF0ActivityPSWrapper wrapper(this, box, window->GetModel(), window->GetDiagram());
  const PageList pages =
      ActivityPages(kStrUnusedActivityNames, true, true, DisplayUow(), false, true);
  RunBoxSheet(this, startPage, box, window, 14134, 33000, pages, wrapper);
}

void XVDFDActivityHitHandler::DoAction(int startPage, int box, int, int, DiagramWindow* window) {
  if (!HasBox(window, box)) return;
  // Same pages, caption and help as for IDEF0; the wrapper class is what differs.
  DFDActivityPSWrapper wrapper(this, box, window->GetModel(), window->GetDiagram());
  const PageList pages =
      ActivityPages(kStrUnusedActivityNames, true, true, DisplayUow(), false, true);
  RunBoxSheet(this, startPage, box, window, 14134, 33000, pages, wrapper);
}

void XVIDEF3ActivityHitHandler::DoAction(int startPage, int box, int, int, DiagramWindow* window) {
  if (!HasBox(window, box)) return;
  sModel* model = window->GetModel();
  // Unlike the IDEF0 and DFD wrappers, this one also takes the index of the diagram's slot, or -1
  // if it has none.
  IDEF3ActivityPSWrapper wrapper(this, box, model, window->GetDiagram(),
                                 DiagramIndex(model, window->GetDiagram()));
  const PageList pages = ActivityPages(kStrUnusedActivityNames, true, true, true, false, true);
  // The third true requests the unit-of-work page whatever the setting says.
  RunBoxSheet(this, startPage, box, window, 14134, 33000, pages, wrapper);
}

// Works on an activity rather than a box, so there is no HasBox test and no box rectangle is
// recorded around the sheet. The font and box style pages are left out.
void XVNodeTreeActivityHitHandler::DoAction(int startPage, int activity, int, int,
                                            DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  // The wrapper is given diagram->ww, so a diagram without it gets no sheet.
  if (!model || !diagram || !diagram->ww) return;
  NodeTreeActivityPSWrapper wrapper(this, activity, model, diagram, diagram->ww);
  // IDEF3 and swim lane windows show the page in any case; for other kinds the setting decides.
  const bool uow = IsIdef3Like(window->GetDiagramKind()) || DisplayUow();
  const PageList pages = ActivityPages(kStrActivityName2, false, true, uow, false, false);
  RunPages(wrapper, pages, 14134, 33000, window, startPage);
}

void XVIDEF3JunctionHitHandler::DoAction(int startPage, int box, int, int, DiagramWindow* window) {
  if (!HasBox(window, box)) return;
  sModel* model = window->GetModel();
  JunctionPSWrapper wrapper(this, box, model, window->GetDiagram(),
                            DiagramIndex(model, window->GetDiagram()));
  const bool uow = IsIdef3Like(window->GetDiagramKind()) || DisplayUow();
  // Junctions have neither font nor cost page but do get the junction type page, placed after unit
  // of work and before source.
  const PageList pages = ActivityPages(kStrUnusedJunctionNames, false, false, uow, true, true);
  RunBoxSheet(this, startPage, box, window, 14270, 36000, pages, wrapper);
}

// The background is not an object with an index, so the index and the coordinates are ignored and
// the diagram itself is wrapped.
void XVDiagramBackgroundHitHandler::DoAction(int startPage, int, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  if (!model || !diagram) return;
  XVDiagramBackgroundWrapper wrapper(this, model, diagram, DiagramIndex(model, diagram), 13079);
  PageList pages;
  Add(pages, MakePage(kDiagramName, 0));
  Add(pages, MakePage(kKit, 16409));
  Add(pages, MakePage(kStatus, 16109));
  Add(pages, MakePage(kDiagramText, 11030));
  Add(pages, MakePage(kPageSetup, 14417));
  Add(pages, MakePage(kHeaderFooter, 0));
  Add(pages, MakePage(kDrawStyle, 14384));
  RunPages(wrapper, pages, 14125, 32000, window, startPage);
}

namespace {
// The model pages shared by the model sheet and the new-model sheet, from
// presentation to header and footer.
void AddModelSettingPages(PageList& pages, UINT of) {
  Add(pages, MakePage(kPresentation, 0));
  Add(pages, MakePage(kDisplay, 0));
  Add(pages, MakePage(kLayout, 0));
  Add(pages, MakePage(kCostUnits, 0));
  // Only this page and the next receive `of`, which tells whether they work for new diagrams of an
  // existing model or for new models. The four pages above are requested alike for both callers.
  Add(pages, MakePage(kPageSetup, 14417, of));
  Add(pages, MakePage(kHeaderFooter, 0, of));
}
}  // namespace

void XVModelHitHandler::DoAction(int startPage, int, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  // A model is enough here; unlike the background sheet, this one does not insist on a diagram.
  if (!model) return;
  XVModelWrapper wrapper(this, model, window->GetDiagram(), window);
  PageList pages;
  Add(pages, MakePage(kModelGeneral, 0));
  Add(pages, MakePage(kModelPurpose, 0));
  Add(pages, MakePage(kDefinition, 0));
  Add(pages, MakePage(kSource, 0));
  Add(pages, MakePage(kStatus, 16109));
  AddModelSettingPages(pages, pm::proppages::kPagesOfNewDiagrams);
  Add(pages, MakePage(kBoxShapes, 0));
  // Pages constructed directly go into the list without Add, since make_unique never returns null.
  pages.push_back(std::make_unique<CModelDrawStylePropPage>(14384));
  RunPages(wrapper, pages, 14132, 31000, window, startPage);
}

void XVNewModelHitHandler::DoAction(int startPage, int, int, int, DiagramWindow* window) {
  // There is no model to wrap yet, so the wrapper starts empty. The window serves only as owner of
  // the sheet and may be null.
  XVNewModelWrapper wrapper;
  PageList pages;
  pages.push_back(std::make_unique<CNewModelGeneralPropPage>());
  AddModelSettingPages(pages, pm::proppages::kPagesOfNewModels);
  RunPages(wrapper, pages, 14133, 30000, window, startPage);
}

void XVNodeTreeHitHandler::DoAction(int startPage, int, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  if (!model || !diagram) return;
  XVNodeTreeWrapper wrapper(this, 14208, model, diagram, diagram->ww);
  PageList pages;
  // The sheet for an existing node tree passes 16410 and 16411 for its name and style pages, while
  // the wizard for a new one passes 0 for both.
  Add(pages, MakePage(kNodeName, 16410));
  Add(pages, MakePage(kKit, 16409));
  Add(pages, MakePage(kStatus, 16109));
  Add(pages, MakePage(kNodeStyle, 16411));
  Add(pages, MakePage(kFont, 16125, pm::proppages::kNodeTreeFontExtra));
  Add(pages, MakePage(kPageSetup, 14417));
  Add(pages, MakePage(kHeaderFooter, 0));
  RunPages(wrapper, pages, 14131, 39000, window, startPage);
}

void XVTextBlockHitHandler::DoAction(int startPage, int index, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  // The index must lead to a text record in this window; without one nothing opens. Record and
  // index both go to the wrapper, which keeps them for the whole sheet.
  sTxt* text = window ? window->GetText(index) : nullptr;
  if (!model || !text) return;
  XVTextBlockWrapper wrapper(this, text, window->GetDiagram(), model, index);
  PageList pages;
  // The same three pages, with the same arguments, as for a new text block below; a change to one
  // list usually belongs in the other.
  Add(pages, MakePage(kTextBlock, 0));
  Add(pages, MakePage(kFont, 16125, 14285));
  Add(pages, MakePage(kColor, 16126));
  RunPages(wrapper, pages, 14130, 40000, window, startPage);
}

void CXVOrgChartDiagHitHandler::DoAction(int startPage, int, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  if (!model || !diagram || !diagram->ww) return;
  CXVOrgChartDiagWrapper wrapper(this, 14381, model, diagram, diagram->ww);
  PageList pages;
  Add(pages, MakePage(kDiagramName, 0));
  // The same page class closes the wizard for new charts, where it is constructed with 0.
  pages.push_back(std::make_unique<CXVOrgChartBoxStylePropPage>(16411));
  Add(pages, MakePage(kKit, 16409));
  Add(pages, MakePage(kStatus, 16109));
  Add(pages, MakePage(kFont, 16125, pm::proppages::kNodeTreeFontExtra));
  Add(pages, MakePage(kPageSetup, 14417));
  Add(pages, MakePage(kHeaderFooter, 0));
  RunPages(wrapper, pages, 14382, 42000, window, startPage);
}

void CXVOrgChartBoxHitHandler::DoAction(int startPage, int box, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  if (!model || !diagram || !diagram->ww) return;
  // The box index goes straight to the wrapper without a lookup in the window, and no box
  // rectangle is recorded here for repainting.
  CXVOrgChartBoxWrapper wrapper(this, 14381, model, diagram, diagram->ww, box);
  PageList pages;
  pages.push_back(std::make_unique<COrgChartBoxNamePPage>(14404));
  Add(pages, MakePage(kColor, 16126));
  pages.push_back(std::make_unique<COrgChartNextLevelPropPage>(14403));
  RunPages(wrapper, pages, 14487, 42000, window, startPage);
}

void XVNewNodeTreeHitHandler::DoAction(int startPage, int, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  if (!model) return;
  // Tested before any wrapper or page exists, so a refusal leaves nothing to undo. The message
  // goes through the host, as the sheets do.
  if (!HasDecompositionDiagram(model)) {
    g_host->refuse(kStrModelContainsNoDecomposition);
    return;
  }
  sDiagr* diagram = window->GetDiagram();
  // A window without a diagram is accepted, so ww is read only when there is one.
  XVNewNodeTreeWrapper wrapper(this, 14208, model, diagram, diagram ? diagram->ww : nullptr);
  PageList pages;
  Add(pages, MakePage(kNodeName, 0));
  Add(pages, MakePage(kNodeStyle, 0));
  // The last argument turns the sheet into a wizard.
  RunPages(wrapper, pages, 14126, 46000, window, startPage, true);
}

void XVNewTextBlockHitHandler::DoAction(int startPage, int, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  if (!model || !diagram || !window->GetPage()) return;
  // The wrapper gets the slot array together with an index into that same array, so the two must
  // come from the same model.
  XVNewTextBlockWrapper wrapper(this, diagram, model, model->dgrs, window,
                                DiagramIndex(model, diagram));
  PageList pages;
  Add(pages, MakePage(kTextBlock, 0));
  Add(pages, MakePage(kFont, 16125, 14285));
  Add(pages, MakePage(kColor, 16126));
  // Built here instead of through RunPages because the Apply button has to be switched off between
  // construction and running. As the last local, the sheet is destroyed before the pages and the
  // wrapper it points to.
  CXVPropertySheet sheet(&wrapper, 14130, 40000, OwnerOf(window), 0);
  sheet.SetNoApplyButton(TRUE);
  for (const auto& page : pages) sheet.AddObjectPage(page.get());
  RunSheet(sheet, static_cast<UINT>(startPage));
}

// Needs only a model: there is no test for a decomposition diagram as in the node tree wizard, and
// a missing diagram is passed on as null.
void CXVNewOrgChartHitHandler::DoAction(int startPage, int, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  if (!model) return;
  sDiagr* diagram = window->GetDiagram();
  CXVNewOrgChartWrapper wrapper(this, 14381, model, diagram, diagram ? diagram->ww : nullptr);
  PageList pages;
  pages.push_back(std::make_unique<CNewOrgChartDgmWizPage>());
  pages.push_back(std::make_unique<COrgChartNextLevelWizPage>());
  pages.push_back(std::make_unique<CXVOrgChartBoxStylePropPage>(0));
  RunPages(wrapper, pages, 14129, 45000, window, startPage, true);
}
