/*
 * Collects the settings of a swim lane diagram and creates it when its lanes are stored. Creation
 * fills the global new-diagram request, opens a window and then points the inherited members at
 * the diagram entry that appeared. Until that moment m_pDiagram is null, and the name methods use
 * this to choose between the pending name and the diagram's own title. SetLaneList triggers the
 * creation, so the name, lane type, lane source and copy choice have to be set before it.
 */
#include "modelstudio/diagramkinds/core/wrappers/new_swim_lane_wrapper.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/propframework/core/node_tree_wrappers.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"

CNewSwimLaneDgmWrapper::CNewSwimLaneDgmWrapper(XVBaseDiagramHitHandler* owner, int labelId,
                                               sModel* model, _sCww* workspace)
    : CSwimLaneDgmWrapper(owner, labelId, model, nullptr, workspace),
      m_pSourceList(
          std::make_unique<XVIDEF3DiagramListIter>(model, workspace ? workspace->dgrid : -1)) {
  // The window's diagram is not this wrapper's: nothing to repaint until
  // the new diagram exists.
  m_nDiagram = -1;
}

CNewSwimLaneDgmWrapper::~CNewSwimLaneDgmWrapper() = default;

// The position is known once the iterator has passed over the whole list, hence the loop without a
// body. It moves the same iterator that GetNameList hands out, so a walk in progress there has to
// start again with Reset.
int CNewSwimLaneDgmWrapper::GetSourceListPosition() {
  if (!m_pSourceList) return -1;
  m_pSourceList->Reset();
  while (++*m_pSourceList) {
  }
  return m_pSourceList->GetRememberedPosition();
}

void CNewSwimLaneDgmWrapper::GetName(std::string& name) {
  if (m_pDiagram) {
    CSwimLaneDgmWrapper::GetName(name);
    return;
  }
  name = m_strName;
}

BOOL CNewSwimLaneDgmWrapper::SetName(std::string name) {
  if (m_pDiagram) return CSwimLaneDgmWrapper::SetName(name);
  if (name.empty()) return FALSE;
  m_strName = name;
  return TRUE;
}

// The value is later stored in a BYTE of the page; the range 0 to 3 makes that cast lossless.
BOOL CNewSwimLaneDgmWrapper::SetLaneType(int type) {
  if (type < 0 || type > 3) return FALSE;
  m_nLaneType = type;
  return TRUE;
}

BOOL CNewSwimLaneDgmWrapper::SetLaneSourceId(int id) {
  if (id < 0) return FALSE;
  m_nLaneSource = id;
  return TRUE;
}

BOOL CNewSwimLaneDgmWrapper::SetCopy(int copy) {
  m_nCopy = copy;
  return TRUE;
}

BOOL CNewSwimLaneDgmWrapper::SetSourceDiagram(int diagram) {
  if (diagram < 0) return FALSE;
  m_nSourceDiagram = diagram;
  return TRUE;
}

XVBaseNameListIter* CNewSwimLaneDgmWrapper::GetNameList() { return m_pSourceList.get(); }

int CNewSwimLaneDgmWrapper::SetLaneList(std::vector<sSwimDispOption>& lanes, int changed) {
  return CreateSwimLaneDiagram(lanes, changed);
}

int CNewSwimLaneDgmWrapper::CreateSwimLaneDiagram(std::vector<sSwimDispOption>& lanes,
                                                  int changed) {
  if (!m_bPending) return 0;
  // Cleared before the request is made, so an opening that fails also uses up the one attempt.
  m_bPending = FALSE;

  g_loadflg = 0;
  g_extype = kMethSwimLane;
  g_newdiagtype = kDiagDecomposition;
  g_newdiagfeoflg = 1;
  farzfree(gs_newdiagname);
  gs_newdiagname = CopyStr(m_strName.c_str());
  const int savedBoxes = g_newdiagboxes;
  // A copy needs both the flag and a source: m_nCopy 1 with source 4 requests a copy of diagram 4,
  // while m_nCopy 1 with source -1 takes the other branch and requests an empty diagram.
  if (m_nCopy && m_nSourceDiagram >= 0) {
    g_copyidx = m_nSourceDiagram;
  } else {
    g_newdiagboxes = 0;
    g_copyidx = -1;
  }

  // The used slots and the model pointer have to be recorded before the window opens, because the
  // new entry is found by comparing against them.
  const std::vector<bool> before = pm::propframework::DiagramsInUse(gp_cm);
  sModel* const modelBefore = gp_cm;
  pm::propframework::OpenNewDiagramWindow();

  g_newdiagboxes = savedBoxes;
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  g_newdiagfeoflg = 0;
  g_copyidx = -1;
  g_newdiagtype = -1;
  g_extype = 0;

  // Only a diagram entry that came into being is the new diagram: after a
  // failed opening the current workspace is still the caller's, whose lane
  // kind, source and lanes must stay as they are.
  _sCww* ww = pm::propframework::NewDiagramWorkspace(before, modelBefore);
  if (!ww || !gp_cm || ww->dgrid < 0 || !gp_cm->dgrs || ww->dgrid >= gp_cm->dgrslots) return 0;
  sDiagr* d = &gp_cm->dgrs[ww->dgrid];
  if (!d->page) return 0;

  // From here on the base class methods act on the new diagram, and GetName and SetName no longer
  // use m_strName.
  SetModel(gp_cm);
  m_model = XVModel(gp_cm);
  m_pDiagram = d;
  m_nDiagram = ww->dgrid;
  m_pPage = d->page;
  m_pWorkspace = ww;
  m_pRuler = m_pPage->ruler;
  check_system_resources();

  m_pPage->lane_udf = GetLaneSourceId();
  m_pPage->lanes_by_udf = static_cast<BYTE>(GetLaneType());
  return create_swimlanes(m_pDiagram, lanes, changed);
}
