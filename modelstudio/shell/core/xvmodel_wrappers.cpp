/*
 * Carries property edits of a model through to its diagram window; the wrapper for new models
 * holds no model and has nothing to redraw. The style setters only store a byte in the model, so
 * the window follows when UpdateDisplay is called after them. Both wrappers load the same name
 * label from the message strings.
 */
#include "modelstudio/shell/core/xvmodel_wrappers.h"

#include "base/basicutil/string_functions.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/geometry/hooks.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"

namespace {
constexpr int kModelNameLabel = 13080;  // "Model Name:"
}

void XVBaseWrapper::SetNameLabel(int stringId) {
  m_strNameLabel =
      stringId < 1 ? std::string() : std::string(LoadMsgStr(static_cast<UINT>(stringId)));
}

// Replaces only the base's pointer; the settings, the style bytes and UpdateDisplay go on using
// m_pModel.
int XVBaseWrapper::SetModel(sModel* model) {
  if (model) m_pBaseModel = model;
  return 1;
}

bool XVBaseWrapper::IsSameText(const char* a, const char* b) {
  if (!b) return !a || !*a;
  return a && std::string(a) == b;
}

XVModelWrapper::XVModelWrapper(sModel* model, sDiagr* diagram)
    : XVBaseWrapper(model, nullptr), XVModel(model), m_pDiagram(diagram) {
  SetNameLabel(kModelNameLabel);
}

void XVModelWrapper::UpdateDisplay() {
  if (!m_pModel || !m_pDiagram) return;
  dirty_mod(m_pModel);
  const HWND hwnd = m_pDiagram->hwnd;
  if (hwnd && invalid_modeldef) invalid_modeldef(hwnd);
  const auto calls = pm::shell::CurrentXVModelWindowCalls();
  // A node tree is laid out before the window is invalidated below, so the repaint shows the new
  // layout.
  if (m_pDiagram->kind == kDiagNodeTree && m_pDiagram->ww && calls.layoutNodeTree)
    calls.layoutNodeTree(m_pDiagram->ww);
  // The subtraction gives the slot number, 3 for dgrs + 3, and needs m_pDiagram to point into this
  // model's table.
  const int index = m_pModel->dgrs ? static_cast<int>(m_pDiagram - m_pModel->dgrs) : -1;
  if (index >= 0 && index < m_pModel->dgrslots) nonfeo_win_title(m_pModel, index);
  if (hwnd && calls.invalidateWindow) calls.invalidateWindow(hwnd, true);
}

BOOL XVModelWrapper::SetOrgChartStyle(BYTE style) {
  if (!m_pModel) return FALSE;
  m_pModel->pgflags4 = style;
  return TRUE;
}

BYTE XVModelWrapper::GetOrgChartStyle() { return m_pModel ? m_pModel->pgflags4 : 0; }

BOOL XVModelWrapper::SetDrawStyle(BYTE style) {
  if (!m_pModel) return FALSE;
  m_pModel->pgflags = style;
  return TRUE;
}

BYTE XVModelWrapper::GetDrawStyle() { return m_pModel ? m_pModel->pgflags : 0; }

XVNewModelWrapper::XVNewModelWrapper() : XVBaseWrapper(nullptr, nullptr), XVModel(nullptr) {
  SetNameLabel(kModelNameLabel);
}
