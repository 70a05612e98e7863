#pragma once
// The wrappers through which the model property sheets edit a model (or the
// defaults for new models).
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/shell/core/xvmodel.h"

struct sDiagr;

// The wrapper of an open model; the diagram entry is the diagram whose
// window the sheet was opened from (may be null).
class XVModelWrapper : public XVBaseWrapper, public XVModel, public XVDrawStyleProp {
 public:
  XVModelWrapper(sModel* model, sDiagr* diagram);

  // Marks the model changed, invalidates the model definition area, lays a
  // node tree out again, rebuilds the title and repaints the window.
  void UpdateDisplay() override;

  // The model's own draw style value (the organization chart style) and its
  // draw style byte for diagrams, kept as given; 0 without a model.
  BOOL SetModelDrawStyle(BYTE style) override;
  BYTE GetModelDrawStyle() override;
  BOOL SetDiagramDrawStyle(BYTE style) override;
  BYTE GetDiagramDrawStyle() override;

 private:
  sDiagr* m_pDiagram = nullptr;
};

// The defaults for new models: no model, so every setting goes to the
// profile.
class XVNewModelWrapper : public XVBaseWrapper, public XVModel {
 public:
  XVNewModelWrapper();
  void UpdateDisplay() override {}
};
