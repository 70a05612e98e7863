#pragma once
// The wrappers through which the model property sheets edit a model (or the
// defaults for new models).
#include <string>
#include <vector>

#include "modelstudio/propframework/core/diagram_window.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/shell/core/xvmodel.h"

struct sDiagr;

// The wrapper of an open model; the diagram entry is the diagram whose
// window the sheet was opened from (may be null).
class XVModelWrapper : public XVBaseWrapper,
                       public XVModel,
                       public XVBaseNameProp,
                       public XVBaseDefinitionProp,
                       public XVBaseSourceProp,
                       public XVBaseDateProp,
                       public XVBaseStatusProp,
                       public XVDrawStyleProp,
                       public XVActivityBoxShapeProp {
 public:
  XVModelWrapper(sModel* model, sDiagr* diagram);
  // The sheet's form: the window object is updated after a status change.
  XVModelWrapper(XVBaseDiagramHitHandler* hitHandler, sModel* model, sDiagr* diagram,
                 pm::propframework::DiagramWindow* window);

  // Marks the model changed, invalidates the model definition area, lays a
  // node tree out again, rebuilds the title and repaints the window.
  void UpdateDisplay() override;

  // The model's own draw style value (the organization chart style) and its
  // draw style byte for diagrams, kept as given; 0 without a model.
  BOOL SetModelDrawStyle(BYTE style) override;
  BYTE GetModelDrawStyle() override;
  BOOL SetDiagramDrawStyle(BYTE style) override;
  BYTE GetDiagramDrawStyle() override;

  // --- name: a rename retitles every window of the model ---
  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override;

  // --- texts ---
  void GetDefinition(std::string& text) override;
  BOOL SetDefinition(std::string text) override;
  void GetSource(std::string& text) override;
  BOOL SetSource(std::string text) override;

  // --- dates: "" clears; a text that is no calendar date is refused ---
  void GetCreationDate(std::string& text) override;
  BOOL SetCreationDate(std::string text) override;
  void GetRevisionDate(std::string& text) override;
  BOOL SetRevisionDate(std::string text) override;
  void GetSystemDate(std::string& text) override;

  // --- the model's default status ---
  int GetStatusKind() override;
  int GetStatusIndex() override;
  void GetStatusText(std::string& text) override;
  BOOL SetStatus(int mode, int index, std::string text) override;

  // --- the 12 activity box shapes; at most 12 values are stored ---
  void GetShapes(std::vector<int>& shapes) override;
  void SetShapes(std::vector<int> shapes) override;

 private:
  sDiagr* m_pDiagram = nullptr;
  pm::propframework::DiagramWindow* m_pWindow = nullptr;
};

// The defaults for new models: no model, so every setting goes to the
// profile.
class XVNewModelWrapper : public XVBaseWrapper, public XVModel {
 public:
  XVNewModelWrapper();
  void UpdateDisplay() override {}
};
