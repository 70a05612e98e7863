#include "modelstudio/propframework/core/model_wrappers.h"

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/hooks.h"

namespace {
constexpr int kModelNameLabel = 13080;  // "Model Name:"
}

XVModelWrapper::XVModelWrapper(sModel* model, sDiagr* diagram)
    : XVBaseWrapper(model, nullptr, std::string()), XVModel(model), m_pDiagram(diagram) {
  SetNameLabel(kModelNameLabel);
}

void XVModelWrapper::UpdateDisplay() {
  if (!m_pModel || !m_pDiagram) return;
  dirty_mod(m_pModel);
  const HWND hwnd = m_pDiagram->hwnd;
  if (hwnd && invalid_modeldef) invalid_modeldef(hwnd);
  const auto calls = pm::shell::CurrentXVModelWindowCalls();
  if (m_pDiagram->kind == kDiagNodeTree && m_pDiagram->ww && calls.layoutNodeTree)
    calls.layoutNodeTree(m_pDiagram->ww);
  const int index = m_pModel->dgrs ? static_cast<int>(m_pDiagram - m_pModel->dgrs) : -1;
  if (index >= 0 && index < m_pModel->dgrslots) nonfeo_win_title(m_pModel, index);
  if (hwnd && calls.invalidateWindow) calls.invalidateWindow(hwnd, true);
}

BOOL XVModelWrapper::SetModelDrawStyle(BYTE style) {
  if (!m_pModel) return FALSE;
  m_pModel->pgflags4 = style;
  return TRUE;
}

BYTE XVModelWrapper::GetModelDrawStyle() { return m_pModel ? m_pModel->pgflags4 : 0; }

BOOL XVModelWrapper::SetDiagramDrawStyle(BYTE style) {
  if (!m_pModel) return FALSE;
  m_pModel->pgflags = style;
  return TRUE;
}

BYTE XVModelWrapper::GetDiagramDrawStyle() { return m_pModel ? m_pModel->pgflags : 0; }

XVNewModelWrapper::XVNewModelWrapper() : XVBaseWrapper(), XVModel(nullptr) {
  SetNameLabel(kModelNameLabel);
}
