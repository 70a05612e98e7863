#pragma once
// The hit handlers of the object kinds: each wraps the object of one
// activation, builds the sheet (or wizard) with the pages of its kind in
// their fixed order, runs it on the start page and collects the box
// rectangles to repaint. Pages the property pages subsystem does not make
// yet are left out of the sheet.
#include <functional>

#include "modelstudio/propframework/core/hit_handler.h"
#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

class CXVPropertySheet;
struct sModel;

namespace pm::propframework {

// What the hit handlers ask of the application: running a sheet, a setting
// and the box of a refusal. ApplicationSheets is the program's; tests derive
// from it.
class HitHandlerHost {
 public:
  virtual ~HitHandlerHost() = default;
  // Runs the filled sheet modally on the start page.
  virtual int runSheet(CXVPropertySheet& sheet, UINT startPage) = 0;
  // The "DisplayUOWProp" setting.
  virtual bool displayUowProp() = 0;
  // The message box of a refusal (string id).
  virtual void refuse(pm::uiresources::StringId stringId) = 0;
};

// RunModal, the application's setting and an exclamation box.
class ApplicationSheets : public HitHandlerHost {
 public:
  int runSheet(CXVPropertySheet& sheet, UINT startPage) override;
  bool displayUowProp() override;
  void refuse(pm::uiresources::StringId stringId) override;
};

// The host is not owned; null puts ApplicationSheets back.
void SetHitHandlerHost(HitHandlerHost* host);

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
