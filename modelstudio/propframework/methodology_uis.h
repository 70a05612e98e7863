#pragma once
// The methodology objects of the five diagram kinds, each registering its
// own hit handler objects, and the start-up call that registers them and
// routes the diagram windows' activations to the registry.
#include "modelstudio/propframework/core/methodology_registry.h"
#include "uiresources/command_ids.h"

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
// The text tool's click on an empty place of the diagram window: the text
// block sheet makes the block when it stores its first text.
void StartNewTextBlock(HWND window);
// The diagram window's Add Node Tree (25340), Add Swim Lane diagram (25342)
// and Add Organization Chart (25343): the wizard of the command id.
void StartNewDiagramWizard(pm::uiresources::CommandId id, HWND frame);
// The frame's 25378 "New Model Properties".
void StartNewModelProperties();
// Fills the diagram window's dispatch, and the frame's 25378 "New Model
// Properties" (propframework_install.cpp).
void InstallMethodologies();

}  // namespace pm::propframework
