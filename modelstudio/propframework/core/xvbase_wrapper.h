#pragma once
// The common base of every object wrapper: the model the wrapped object
// lives in, the hit handler that collects the areas to repaint (none for
// dictionary rows) and the label that pages show in front of the object's
// name. Clients reach the wrapper's property interfaces by a checked cross
// cast from this class, never through an operation of it.
#include <string>

#include "platform/core/wintypes.h"

struct sModel;
class XVBaseDiagramHitHandler;

class XVBaseWrapper {
 public:
  // Empty label, no model, no hit handler.
  XVBaseWrapper();
  XVBaseWrapper(sModel* model, XVBaseDiagramHitHandler* hitHandler, std::string nameLabel);
  // Copies label, model and hit handler.
  XVBaseWrapper(const XVBaseWrapper& other);
  XVBaseWrapper& operator=(const XVBaseWrapper& other);

  virtual ~XVBaseWrapper();
  // Makes the display follow the values just stored; the sheet calls it
  // after every store pass.
  virtual void UpdateDisplay() = 0;
  // 0 for the base; 1 for activity-like wrappers, 2 for arrows and lanes.
  virtual int GetWrapperKind();

  // A string id below 1 empties the label; otherwise it is loaded from the
  // string table.
  void SetNameLabel(int stringId);
  const std::string& GetNameLabel() const { return m_strNameLabel; }
  // A null model keeps the old one; always 1.
  int SetModel(sModel* model);
  sModel* GetBaseModel() const { return m_pBaseModel; }
  XVBaseDiagramHitHandler* GetHitHandler() const { return m_pHitHandler; }
  // With b: a and b are equal character for character; without b: a is
  // empty.
  static BOOL IsSameText(const std::string& a, const char* b);
  // Hands the rectangle to the hit handler's repaint list; nothing without
  // a hit handler.
  void AddRepaintRect(const RECT& rect);

 protected:
  std::string m_strNameLabel;
  sModel* m_pBaseModel = nullptr;
  XVBaseDiagramHitHandler* m_pHitHandler = nullptr;
};
