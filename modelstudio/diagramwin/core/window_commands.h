#pragma once
// The decision tables of the diagram window's commands: the start pages of
// the object commands, the display and editing options the toggles flip,
// the object command a hit falls back on when no hit handler takes it, the
// label anchor fix of a trimmed border segment, the points where Insert
// Before and Insert After put a new box, and two model tests.
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "uiresources/command_ids.h"

namespace pm::diagramwin {

// The start page of a context-menu object command (the object under the
// context point opens there); -1 for other ids.
int ContextObjectStartPage(pm::uiresources::CommandId id);
// The start page of a box command of the explorer menus (the activity of
// the edited box opens there); -1 for other ids.
int BoxExplorerStartPage(pm::uiresources::CommandId id);
// The ids of the two tables, in table order.
std::vector<pm::uiresources::CommandId> ContextObjectCommands();
std::vector<pm::uiresources::CommandId> BoxExplorerCommands();

// A display toggle: the option byte of the model it flips and, for the
// numbers option, the bit (0 the whole byte). Null for other ids or
// without a model.
BYTE* DisplayToggleOption(sModel* model, pm::uiresources::CommandId id, BYTE* bit);
// What a display toggle repaints besides the frame.
enum class ToggleRepaint { Frame, Boxes, ActivityBoxes, Labels };
ToggleRepaint DisplayToggleRepaint(pm::uiresources::CommandId id);

// The editing options: 25450, 25451, 25453 flip their byte; 25452 and
// 25374 the text fitting (1 or 2 to 0, anything else to 1 or 2); 25455 to
// 25457 set the crossing breaks; 25373 flips block highlighting. FALSE
// for other ids or without a model.
BOOL ApplyEditingOption(sModel* model, pm::uiresources::CommandId id);
// Whether the option command shows checked now (25374, 25373, 25455..25457).
BOOL EditingOptionChecked(const sModel* model, pm::uiresources::CommandId id);

// The object command sent for a box that no hit handler took, by the
// reference kind of its activity record and the last object command.
pm::uiresources::CommandId BoxObjectCommand(int referenceKind, pm::uiresources::CommandId last);
// The command of the fallback for other hit kinds: 25405 (segments,
// labels, squiggles), 25410 (text blocks), 25271 (nothing, chart boxes),
// the id of number 0 (nothing runs).
pm::uiresources::CommandId HitFallbackCommand(int hitKind);

// A diagram entry in use waits as a cut decomposition (kind -5).
BOOL model_has_cut_root(const sModel* model);
// A horizontal (first) or vertical segment of a link of the label is a real
// connection rather than a stub.
BOOL net_has_real_segment(sDiagr* diagram, int label);
// Moves the label's squiggle anchor onto the trim coordinate of a segment
// that carries the label when the anchor lies beyond the trim on the
// border side; kind 1 horizontal, 2 vertical.
void fix_label_anchor(HWND window, sPage* page, int kind, int segment);

// The model points where Insert Before and Insert After put a new box
// beside activity box `box` of the page; FALSE when `box` is not an
// activity box of the page.
BOOL InsertBeforePoint(const sPage* page, int box, POINT* point);
BOOL InsertAfterPoint(const sPage* page, int box, POINT* point);

// What the window's commands open in the subsystems that answer them, one
// host per subsystem. Each subsystem's installer hands its host over; until
// then the default opens nothing. A host is not owned; null puts the default
// back.

// The Data Usage Editor (394) for the model, the activity and the rules
// option, owned by the frame (the property pages).
class DataUsageDialogHost {
 public:
  virtual ~DataUsageDialogHost() = default;
  virtual void dataUsage(HWND frame, sModel* model, int activity, BYTE rules) = 0;
};
class NoDataUsageDialog : public DataUsageDialogHost {
 public:
  void dataUsage(HWND, sModel*, int, BYTE) override {}
};
void SetDataUsageDialogHost(DataUsageDialogHost* host);
DataUsageDialogHost& CurrentDataUsageDialogHost();

// The Activity Box Count dialog (help kHelpActivityBoxCount) for the subordinates of the
// edited chart box (g_editidx), owned by the frame (the property pages).
class BoxCountDialogHost {
 public:
  virtual ~BoxCountDialogHost() = default;
  virtual void activityBoxCount(HWND frame) = 0;
};
class NoBoxCountDialog : public BoxCountDialogHost {
 public:
  void activityBoxCount(HWND) override {}
};
void SetBoxCountDialogHost(BoxCountDialogHost* host);
BoxCountDialogHost& CurrentBoxCountDialogHost();

// The Diagram Object Editor (419) and the UDP Definition Editor (447), owned
// by the frame (the dictionaries).
class DictionaryEditorHost {
 public:
  virtual ~DictionaryEditorHost() = default;
  virtual void objectDictionary(HWND frame) = 0;
  virtual void udpDefinitionEditor(HWND frame) = 0;
};
class NoDictionaryEditors : public DictionaryEditorHost {
 public:
  void objectDictionary(HWND) override {}
  void udpDefinitionEditor(HWND) override {}
};
void SetDictionaryEditorHost(DictionaryEditorHost* host);
DictionaryEditorHost& CurrentDictionaryEditorHost();

// The Cost Center Editor (440), owned by the frame (the costing exchange).
class CostCenterEditorHost {
 public:
  virtual ~CostCenterEditorHost() = default;
  virtual void costCenterEditor(HWND frame) = 0;
};
class NoCostCenterEditor : public CostCenterEditorHost {
 public:
  void costCenterEditor(HWND) override {}
};
void SetCostCenterEditorHost(CostCenterEditorHost* host);
CostCenterEditorHost& CurrentCostCenterEditorHost();

// The Arrow Data Editor (460) for the model with no arrow preselected (the
// arrows).
class ArrowDataEditorHost {
 public:
  virtual ~ArrowDataEditorHost() = default;
  virtual void arrowDataEditor(HWND frame, sModel* model) = 0;
};
class NoArrowDataEditor : public ArrowDataEditorHost {
 public:
  void arrowDataEditor(HWND, sModel*) override {}
};
void SetArrowDataEditorHost(ArrowDataEditorHost* host);
ArrowDataEditorHost& CurrentArrowDataEditorHost();

// The diagram wizards of 25340 (node tree), 25342 (swim lane) and 25343
// (organization chart), run with the frame as their window (the
// methodology objects).
class DiagramWizardHost {
 public:
  virtual ~DiagramWizardHost() = default;
  virtual void newDiagramWizard(pm::uiresources::CommandId id, HWND frame) = 0;
};
class NoDiagramWizards : public DiagramWizardHost {
 public:
  void newDiagramWizard(pm::uiresources::CommandId, HWND) override {}
};
void SetDiagramWizardHost(DiagramWizardHost* host);
DiagramWizardHost& CurrentDiagramWizardHost();

// The organization chart (the diagram kinds): a node deleted with its
// subtree and a sibling inserted left or right of a node, each true when it
// was done; the chart laid out again.
class ChartCommandHost {
 public:
  virtual ~ChartCommandHost() = default;
  virtual bool deleteSubtree(_sCww* ww, int box) = 0;
  virtual bool insertSibling(_sCww* ww, int box, bool left) = 0;
  virtual void layoutNodeTree(_sCww* ww) = 0;
};
class NoChartCommands : public ChartCommandHost {
 public:
  bool deleteSubtree(_sCww*, int) override { return false; }
  bool insertSibling(_sCww*, int, bool) override { return false; }
  void layoutNodeTree(_sCww*) override {}
};
void SetChartCommandHost(ChartCommandHost* host);
ChartCommandHost& CurrentChartCommandHost();

// Split Model (25520), Merge Model (25521), the merge option cleared
// (25522) and the diagnostic dumps (25732-25737) (the model files).
class ModelCommandHost {
 public:
  virtual ~ModelCommandHost() = default;
  virtual void modelCommand(pm::uiresources::CommandId id, HWND frame) = 0;
};
class NoModelCommands : public ModelCommandHost {
 public:
  void modelCommand(pm::uiresources::CommandId, HWND) override {}
};
void SetModelCommandHost(ModelCommandHost* host);
ModelCommandHost& CurrentModelCommandHost();

}  // namespace pm::diagramwin
