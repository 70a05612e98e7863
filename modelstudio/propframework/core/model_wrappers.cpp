/*
 * Lets the model property sheets read and change an open model, mostly by forwarding to XVModel
 * and partly by writing the model's fields directly. Setters apart from SetStatus leave the
 * display alone; UpdateDisplay marks the model dirty and refreshes the window the sheet came from.
 * Members check for a missing model or diagram before they touch its fields.
 */
#include "modelstudio/propframework/core/model_wrappers.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/propframework/core/diagram_wrappers.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model_create.h"

namespace {
constexpr int kModelNameLabel = 13080;  // "Model Name:"
}

// m_pWindow stays null in this form, so SetStatus invalidates the definition area without updating
// a window object.
XVModelWrapper::XVModelWrapper(sModel* model, sDiagr* diagram)
    : XVBaseWrapper(model, nullptr, std::string()), XVModel(model), m_pDiagram(diagram) {
  SetNameLabel(kModelNameLabel);
}

XVModelWrapper::XVModelWrapper(XVBaseDiagramHitHandler* hitHandler, sModel* model, sDiagr* diagram,
                               pm::propframework::DiagramWindow* window)
    : XVBaseWrapper(model, hitHandler, std::string()),
      XVModel(model),
      m_pDiagram(diagram),
      m_pWindow(window) {
  SetNameLabel(kModelNameLabel);
}

void XVModelWrapper::UpdateDisplay() {
  if (!m_pModel || !m_pDiagram) return;
  dirty_mod(m_pModel);
  const HWND hwnd = m_pDiagram->hwnd;
  if (hwnd) pm::drawing::invalid_modeldef(hwnd);
  // Only a node tree with window data (ww) is laid out again, and that happens before the final
  // repaint so the new layout is what gets drawn.
  if (m_pDiagram->kind == kDiagNodeTree && m_pDiagram->ww)
    pm::shell::CurrentNodeTreeLayoutHost().layoutNodeTree(m_pDiagram->ww);
  // The index is the entry's position in the dgrs table, which is why m_pDiagram must point into
  // that table; the title is rebuilt only for an index within dgrslots.
  const int index = m_pModel->dgrs ? static_cast<int>(m_pDiagram - m_pModel->dgrs) : -1;
  if (index >= 0 && index < m_pModel->dgrslots) nonfeo_win_title(m_pModel, index);
  if (hwnd) pm::shell::CurrentMainWindowHost().invalidateWindow(hwnd, true);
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

// The XVModel:: qualifier is needed in these forwarders: an unqualified call would find this
// class's own override and recurse without end.
void XVModelWrapper::GetName(std::string& name) { XVModel::GetName(name); }
BOOL XVModelWrapper::SetName(std::string name) { return XVModel::SetName(name.c_str()); }
void XVModelWrapper::GetDefinition(std::string& text) { XVModel::GetDefinition(text); }
BOOL XVModelWrapper::SetDefinition(std::string text) {
  return XVModel::SetDefinition(text.c_str());
}
void XVModelWrapper::GetSource(std::string& text) { XVModel::GetSource(text); }
BOOL XVModelWrapper::SetSource(std::string text) { return XVModel::SetSource(text.c_str()); }

void XVModelWrapper::GetCreationDate(std::string& text) { XVModel::GetCreationDate(text); }
BOOL XVModelWrapper::SetCreationDate(std::string text) {
  return XVModel::SetCreationDate(text.c_str());
}
// The editable revision date is the user's; the system's own is only readable, through
// GetSystemDate.
void XVModelWrapper::GetRevisionDate(std::string& text) { GetUserRevisionDate(text); }
BOOL XVModelWrapper::SetRevisionDate(std::string text) { return SetUserRevisionDate(text.c_str()); }
void XVModelWrapper::GetSystemDate(std::string& text) { GetSystemRevisionDate(text); }

int XVModelWrapper::GetStatusKind() {
  return m_pModel ? pm::propframework::StatusKindOf(m_pModel->status) : 0;
}

// Answers -1 without a model, since 0 is a possible index.
int XVModelWrapper::GetStatusIndex() {
  return m_pModel ? pm::propframework::StatusIndexOf(m_pModel->status, 0) : -1;
}

void XVModelWrapper::GetStatusText(std::string& text) {
  pm::propframework::FillText(text, m_pModel ? m_pModel->status : nullptr);
}

// Mode 1 takes one of the shared status texts by index, mode 2 a private copy of the given text;
// another mode changes nothing and gives FALSE. The window is refreshed in every case.
BOOL XVModelWrapper::SetStatus(int mode, int index, std::string text) {
  BOOL result = FALSE;
  if (mode == 1) {
    // Mode 1 reports success even without a model.
    result = TRUE;
    if (m_pModel) {
      char* shared = pm::propframework::SharedStatus(index);
      pm::propframework::ReleaseStatus(m_pModel->status);
      m_pModel->status = shared;
    }
  } else if (mode == 2 && m_pModel) {
    pm::propframework::ReleaseStatus(m_pModel->status);
    m_pModel->status = pm::procdata::DupText(text.c_str());
    // The old status is already released here, so a failed copy leaves the model with a null
    // status and gives FALSE.
    result = m_pModel->status ? TRUE : FALSE;
  }
  const HWND hwnd = m_pDiagram ? m_pDiagram->hwnd : nullptr;
  if (hwnd) pm::drawing::invalid_modeldef(hwnd);
  if (m_pWindow) m_pWindow->UpdateWindow();
  return result;
}

void XVModelWrapper::GetShapes(std::vector<int>& shapes) {
  // Twelve values always, 0 without a model.
  for (int i = 0; i < 12; ++i) shapes.push_back(m_pModel ? m_pModel->dgrcnt_a[i] : 0);
}

void XVModelWrapper::SetShapes(std::vector<int> shapes) {
  // A shorter list changes only the leading entries: five values set 0 to 4 and keep the rest.
  if (!m_pModel) return;
  // The table has room for twelve; more values are not stored.
  for (std::size_t i = 0; i < shapes.size() && i < 12; ++i) m_pModel->dgrcnt_a[i] = shapes[i];
}

XVNewModelWrapper::XVNewModelWrapper() : XVBaseWrapper(), XVModel(nullptr) {
  SetNameLabel(kModelNameLabel);
}
