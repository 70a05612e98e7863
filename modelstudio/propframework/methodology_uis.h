#pragma once
// The methodology objects of the five diagram kinds, each registering its
// own hit handler objects, and the start-up call that registers them and
// routes the diagram windows' activations to the registry.
#include "modelstudio/propframework/core/methodology_registry.h"

class XVIDEF0MethodologyUI : public XVBaseMethodologyUI {
 public:
  XVIDEF0MethodologyUI();
  ~XVIDEF0MethodologyUI() override;
};
class XVDFDMethodologyUI : public XVBaseMethodologyUI {
 public:
  XVDFDMethodologyUI();
  ~XVDFDMethodologyUI() override;
};
class XVIDEF3MethodologyUI : public XVBaseMethodologyUI {
 public:
  XVIDEF3MethodologyUI();
  ~XVIDEF3MethodologyUI() override;
};
class XVSWIM3MethodologyUI : public XVBaseMethodologyUI {
 public:
  XVSWIM3MethodologyUI();
  ~XVSWIM3MethodologyUI() override;
};
class XVOrgChartMethodologyUI : public XVBaseMethodologyUI {
 public:
  XVOrgChartMethodologyUI();
  ~XVOrgChartMethodologyUI() override;
};

namespace pm::propframework {

// Registers the program's five methodology objects: kinds 0, 2, 1, 3, 4.
void RegisterMethodologyUIs();
// Fills the diagram window's dispatch, and the frame's 25378 "New Model
// Properties".
void InstallMethodologies();

}  // namespace pm::propframework
