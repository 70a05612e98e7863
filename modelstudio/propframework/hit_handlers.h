#pragma once
// The hit handlers of the object kinds: each wraps the object of one
// activation, builds the sheet (or wizard) with the pages of its kind in
// their fixed order, runs it on the start page and collects the box
// rectangles to repaint. Pages the property pages subsystem does not make
// yet are left out of the sheet.
#include <functional>

#include "modelstudio/propframework/core/hit_handler.h"
#include "platform/core/wintypes.h"

class CXVPropertySheet;
struct sModel;

namespace pm::propframework {

struct HitHandlerCalls {
  // Runs the filled sheet modally on the start page. Default: RunModal.
  std::function<int(CXVPropertySheet&, UINT startPage)> runSheet;
  // The "DisplayUOWProp" setting. Default: the application's.
  std::function<bool()> displayUowProp;
  // The message box of a refusal (string id). Default: an exclamation box.
  std::function<void(UINT stringId)> refuse;
};
void SetHitHandlerCalls(const HitHandlerCalls& calls);
void ResetHitHandlerCalls();

// A model has a diagram in use of type decomposition that is not FEO.
bool HasDecompositionDiagram(const sModel* model);

// What every handler's sheet goes through: the run (runSheet) and the
// "DisplayUOWProp" setting (displayUowProp).
int RunHandlerSheet(CXVPropertySheet& sheet, UINT startPage);
bool DisplayUowSetting();

}  // namespace pm::propframework

class XVIDEF0ActivityHitHandler : public XVBaseActivityHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class XVDFDActivityHitHandler : public XVBaseActivityHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class XVIDEF3ActivityHitHandler : public XVBaseActivityHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

// objectIndex is the activity's index.
class XVNodeTreeActivityHitHandler : public XVBaseActivityHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class XVIDEF3JunctionHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class XVDiagramBackgroundHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class XVModelHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

// Needs no window objects.
class XVNewModelHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class XVNodeTreeHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class XVTextBlockHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class CXVOrgChartDiagHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

class CXVOrgChartBoxHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

// A text block about to be made by the text tool: the block comes into
// being when the sheet stores its first text. The sheet has no Apply.
class XVNewTextBlockHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

// The organization chart wizard of the window's model.
class CXVNewOrgChartHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

// The node tree wizard; refuses (14210) a model without a decomposition
// diagram.
class XVNewNodeTreeHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};
