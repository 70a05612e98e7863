#pragma once
// The wrappers through which the model property sheets edit a model (or the
// defaults for new models), on the common wrapper base.
#include <string>

#include "modelstudio/shell/core/draw_style.h"
#include "modelstudio/shell/core/xvmodel.h"

struct sDiagr;

// The common base of the object wrappers: the model of the wrapped object
// and the label that pages show in front of its name.
class XVBaseWrapper {
 public:
  XVBaseWrapper() = default;
  XVBaseWrapper(sModel* model, const char* nameLabel)
      : m_strNameLabel(nameLabel ? nameLabel : ""), m_pBaseModel(model) {}
  virtual ~XVBaseWrapper() = default;

  // Makes the display follow the values just stored.
  virtual void UpdateDisplay() = 0;
  virtual int GetWrapperKind() { return 0; }

  // A string id below 1 empties the label.
  void SetNameLabel(int stringId);
  const std::string& GetNameLabel() const { return m_strNameLabel; }
  // A null model keeps the old one; always 1.
  int SetModel(sModel* model);
  sModel* GetBaseModel() const { return m_pBaseModel; }
  // With b: equal character for character; without b: a is empty.
  static bool IsSameText(const char* a, const char* b);

 protected:
  std::string m_strNameLabel;
  sModel* m_pBaseModel = nullptr;
};

// The wrapper of an open model; the diagram entry is the diagram whose
// window the sheet was opened from (may be null).
class XVModelWrapper : public XVBaseWrapper, public XVModel, public XVDrawStyleProp {
 public:
  XVModelWrapper(sModel* model, sDiagr* diagram);

  // Marks the model changed, invalidates the model definition area, lays a
  // node tree out again, rebuilds the title and repaints the window.
  void UpdateDisplay() override;

  // The two style bytes are kept in the model as given; 0 without a model.
  BOOL SetOrgChartStyle(BYTE style) override;
  BYTE GetOrgChartStyle() override;
  BOOL SetDrawStyle(BYTE style) override;
  BYTE GetDrawStyle() override;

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
