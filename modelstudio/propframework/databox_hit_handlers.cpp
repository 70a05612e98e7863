/*
 * Runs the property sheet of a data box. DoAction reads the box's activity, resolves it to its
 * master and passes both to the subclass's RunWith, which makes the matching wrapper on its stack
 * and calls back into RunSheet. RunSheet takes captions and labels from GetKind and chooses the
 * pages by whether an object was resolved. The pages held as members are built for one run of the
 * sheet and released after it.
 */
#include "modelstudio/propframework/databox_hit_handlers.h"

#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "modelstudio/propframework/core/databox_wrappers.h"
#include "modelstudio/propframework/hit_handlers.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/referent_name_page.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"

using pm::propframework::DiagramWindow;
using pm::proppages::MakePage;

namespace {

constexpr UINT kDefinition = 503, kStatus = 505, kSource = 506, kUnitOfWork = 508, kFont = 512,
               kColor = 515, kRoles = 560, kBoxStyle = 459;

// Null for an id outside the slot array or a slot not in use, so callers can pass unchecked ids,
// -1 included.
const sActiv* ActivityAt(const sModel* m, int id) {
  return m && m->acts && id >= 0 && id < m->actslots && m->acts[id].inuse ? &m->acts[id] : nullptr;
}

}  // namespace

XVRfrntHitHandler::XVRfrntHitHandler() = default;
XVRfrntHitHandler::~XVRfrntHitHandler() = default;

void XVRfrntHitHandler::ResolveReferent(sModel* model, _sCww* workspace, int sourceKind,
                                        int boxIndex, int& object, int segment) {
  if (sourceKind == 0) {
    if (boxIndex == -1) {
      object = -1;
      return;
    }
    const sActiv* a = ActivityAt(model, boxIndex);
    // Activity 12 with orig 5 resolves to 5 while slot 5 is in use, and otherwise stays 12.
    object = a && ActivityAt(model, a->orig) ? a->orig : boxIndex;
    return;
  }
  sPage* p = workspace ? workspace->page : nullptr;
  if (!p || (sourceKind != 1 && sourceKind != 2)) return;
  int link = -1, end = -1;
  if (sourceKind == 1 && p->hsegs && segment >= 0 && segment < p->nhsegs) {
    link = p->hsegs[segment].lnk;
    end = p->hsegs[segment].snk_actid;
  } else if (sourceKind == 2 && p->vsegs && segment >= 0 && segment < p->nvsegs) {
    link = p->vsegs[segment].lnk;
    end = p->vsegs[segment].snk_actid;
  }
  // A segment out of range leaves link at -1, so the call ends here with object unchanged.
  if (!p->links || link < 0 || link >= p->linkslots) return;
  // Only the two low bits count: flags of 6 give 2 and match, flags of 7 give 3 and do not.
  if ((p->links[link].lkflags & 0x03) == 2) object = end;
}

void XVRfrntHitHandler::DoAction(int startPage, int box, int, int, DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  if (!model || !window->GetPage() || !diagram || !diagram->ww) return;
  const sDab* dab = window->GetDab(box);
  if (!dab) return;
  const int activity = dab->actid;
  int object = -1;
  ResolveReferent(model, diagram->ww, 0, activity, object, box);
  // Stored before the sheet runs. An activation that returns earlier keeps the previous value.
  m_nResolved = object;
  RunWith(startPage, box, activity, object, window);
}

// The user-defined value page was given a raw pointer to the event handler, so the page is
// released before the handler.
void XVRfrntHitHandler::DeletePages() {
  m_pDefinition.reset();
  m_pSource.reset();
  m_pStatus.reset();
  m_pUow.reset();
  m_pFont.reset();
  m_pColor.reset();
  m_pUdpValues.reset();
  m_pUdpHandler.reset();
  m_pRoles.reset();
}

void XVRfrntHitHandler::RunSheet(DataBoxPSWrapper& wrapper, int startPage, int box, int object,
                                 DiagramWindow* window) {
  const Kind kind = GetKind();
  {
    // This inner block ends the sheet before DeletePages runs, because the sheet refers to the
    // member pages by raw pointer. Within the block the sheet is declared after the name and style
    // pages, so it is also destroyed before them.
    CXVReferentNamePropPage name;
    name.SetListLabel(kind.listLabel);
    std::unique_ptr<CXVBasePropertyPage> style = MakePage(kBoxStyle, 14406);
    CXVPropertySheet sheet(&wrapper, kind.caption, kind.help, dynamic_cast<CWnd*>(window), 0);
    m_pSheet = &sheet;
    sheet.AddObjectPage(&name);
    sheet.AddObjectPage(style.get());
    // A box without an object (-1) keeps just the name and box style pages added above.
    if (object >= 0) {
      DeletePages();
      m_pDefinition = MakePage(kDefinition, 0);
      m_pStatus = MakePage(kStatus, 16109);
      // Takes the resolved object, so for an occurrence the values are those of its master.
      m_pUdpHandler = std::make_unique<XVActivityUdpEventHandler>(object);
      m_pUdpValues = std::make_unique<CXVUdpValuePropPage>(m_pUdpHandler.get());
      sheet.AddObjectPage(m_pDefinition.get());
      sheet.AddObjectPage(m_pStatus.get());
      sheet.AddObjectPage(m_pUdpValues.get());
      if (g_edittype == 0) {
        m_pFont = MakePage(kFont, 16125, kind.pluralName);
        m_pColor = MakePage(kColor, 16126);
        sheet.AddObjectPage(m_pFont.get());
        sheet.AddObjectPage(m_pColor.get());
      }
      // Referents set alwaysUow and get this page regardless of the setting; data stores and
      // external references follow the setting.
      if (kind.alwaysUow || pm::propframework::DisplayUowSetting()) {
        m_pUow = MakePage(kUnitOfWork, 0);
        sheet.AddObjectPage(m_pUow.get());
      }
      m_pSource = MakePage(kSource, 0);
      m_pRoles = MakePage(kRoles, 0);
      sheet.AddObjectPage(m_pSource.get());
      sheet.AddObjectPage(m_pRoles.get());
    }
    // The box's area is recorded before the sheet and again after it, so both the old and the new
    // extent are repainted if the edit changes the box.
    RECT rect{};
    window->GetDabRect(rect, box);
    AddInvalidRect(rect);
    pm::propframework::RunHandlerSheet(sheet, static_cast<UINT>(startPage));
    m_pSheet = nullptr;
  }
  DeletePages();
  RECT rect{};
  window->GetDabRect(rect, box);
  AddInvalidRect(rect);
}

XVRfrntHitHandler::Kind XVDFDDataStoreHitHandler::GetKind() const {
  // In the order of Kind: sheet caption, help id, label of the name list, the extra argument of
  // the font page, and whether the unit-of-work page is unconditional.
  return {14212, 35000, pm::uiresources::kStrDataStoreNames, 11069, false};
}

void XVDFDDataStoreHitHandler::RunWith(int startPage, int box, int activity, int object,
                                       DiagramWindow* window) {
  // The wrapper lives in this frame and RunSheet borrows it, so it outlasts the sheet. DoAction
  // has already checked the window, model and diagram used here.
  DataStorePSWrapper wrapper(this, box, window->GetModel(), window->GetDiagram(), window,
                             kDataBoxOnBox, activity, object, box);
  RunSheet(wrapper, startPage, box, object, window);
}

XVRfrntHitHandler::Kind XVDFDExtrnRfrntHitHandler::GetKind() const {
  return {14228, 37000, pm::uiresources::kStrExternalReferenceNames, 11070, false};
}

void XVDFDExtrnRfrntHitHandler::RunWith(int startPage, int box, int activity, int object,
                                        DiagramWindow* window) {
  ExtRfrntPSWrapper wrapper(this, box, window->GetModel(), window->GetDiagram(), window,
                            kDataBoxOnBox, activity, object, box);
  RunSheet(wrapper, startPage, box, object, window);
}

XVRfrntHitHandler::Kind XVIDEF3RfrntHitHandler::GetKind() const {
  // The final true adds the unit-of-work page for every referent that shows an object.
  return {14231, 38000, pm::uiresources::kStrReferentNames, 11071, true};
}

void XVIDEF3RfrntHitHandler::RunWith(int startPage, int box, int activity, int object,
                                     DiagramWindow* window) {
  RfrntPSWrapper wrapper(this, box, window->GetModel(), window->GetDiagram(), window, kDataBoxOnBox,
                         activity, object, box);
  RunSheet(wrapper, startPage, box, object, window);
}
