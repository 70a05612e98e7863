/*
 * Opens the property sheet for a swim lane diagram or a single lane. Each DoAction gathers the
 * records it needs from the window and returns without a sheet if one is missing, then puts a
 * wrapper and its pages into a sheet and runs it through the virtual RunSheet. Wrapper, pages and
 * sheet are locals of DoAction, so RunSheet must not return while the sheet is still in use.
 */
#include "modelstudio/diagramkinds/swim_lane_hit_handlers.h"

#include <memory>
#include <vector>

#include "modelstudio/diagramkinds/core/wrappers/swim_lane_wrappers.h"
#include "modelstudio/diagramkinds/swim_lane_pages.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"

namespace {

using pm::proppages::MakePage;
using PageList = std::vector<std::unique_ptr<CXVBasePropertyPage>>;

// Gives null for a null window and for one that is not also a CWnd; the sheet is then built
// without an owner.
CWnd* OwnerOf(pm::propframework::DiagramWindow* window) { return dynamic_cast<CWnd*>(window); }

// The sheet receives raw pointers while the list keeps ownership, so the list has to outlive the
// sheet. Null entries are skipped, and the pages after them move up.
void AddPages(CXVPropertySheet& sheet, const PageList& pages) {
  for (const auto& page : pages) {
    if (page) sheet.AddObjectPage(page.get());
  }
}

}  // namespace

int CSwimLaneDgmHitHandler::RunSheet(CXVPropertySheet& sheet, int startPage) {
  return sheet.RunModal(static_cast<UINT>(startPage));
}

void CSwimLaneDgmHitHandler::DoAction(int startPage, int, int, int,
                                      pm::propframework::DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  _sCww* workspace = diagram ? diagram->ww : nullptr;
  if (!model || !diagram || !workspace) return;
  // Declared before the pages and the sheet, so it is destroyed after both.
  CSwimLaneDgmWrapper wrapper(this, 14235, model, diagram, workspace);
  PageList pages;
  pages.push_back(MakePage(pm::proppages::kDiagramNamePage, 0));
  pages.push_back(std::make_unique<CSwimSelectionPropPage>(14320));
  pages.push_back(std::make_unique<CSwimRulerPropPage>(14340));
  pages.push_back(MakePage(pm::proppages::kFontPage, 16127));
  pages.push_back(MakePage(pm::proppages::kColorNamePage, 16128));
  pages.push_back(MakePage(pm::proppages::kDiagramKitPage, 16409));
  pages.push_back(MakePage(pm::proppages::kStatusPage, 16109));
  pages.push_back(MakePage(pm::proppages::kCurrentPageSetupPage, 14417));
  pages.push_back(MakePage(pm::proppages::kHeaderFooterPage, 0));
  pages.push_back(MakePage(pm::proppages::kDiagramDrawStylePage, 14384));
  CXVPropertySheet sheet(&wrapper, 14136, 41000, OwnerOf(window), 0);
  AddPages(sheet, pages);
  RunSheet(sheet, startPage);
}

int SwimLaneHitHandler::RunSheet(CXVPropertySheet& sheet, int startPage) {
  return sheet.RunModal(static_cast<UINT>(startPage));
}

void SwimLaneHitHandler::DoAction(int startPage, int objectIndex, int, int,
                                  pm::propframework::DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  sPage* page = window ? window->GetPage() : nullptr;
  _sCww* workspace = diagram ? diagram->ww : nullptr;
  // The index must lie within the page's segments: with nhsegs 3, indexes 0 to 2 pass and 3
  // returns.
  if (!model || !page || !workspace || !page->hsegs || objectIndex < 0 ||
      objectIndex >= page->nhsegs) {
    return;
  }
  sHseg* separator = &page->hsegs[objectIndex];
  // The lane's net is reached in two steps, from segment to link and from link to net, and each
  // index is checked against its table before use. A separator with lnk 5 whose link has net 1
  // leads to nets[1]; a negative index at either step ends the action.
  const int link = separator->lnk;
  if (link < 0 || !page->links || link >= page->linkslots) return;
  const int net = page->links[link].net;
  if (net < 0 || !page->nets || net >= page->netslots) return;
  // The wrapper is given addresses inside the page's segment and net arrays, so these must stay in
  // place while the sheet runs.
  SwimLaneWrapper wrapper(this, separator, &page->nets[net], model, workspace, objectIndex);
  PageList pages;
  pages.push_back(MakePage(pm::proppages::kArrowStylePage, 0));
  pages.push_back(MakePage(pm::proppages::kFontPage, 16125, 14316));
  pages.push_back(MakePage(pm::proppages::kColorNamePage, 16126));
  CXVPropertySheet sheet(&wrapper, 14135, 47000, OwnerOf(window), 0);
  AddPages(sheet, pages);
  RunSheet(sheet, startPage);
}
