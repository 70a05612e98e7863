#pragma once
// What the model commands, the model's settings and the property wrappers
// ask of the parts that show and edit the diagrams, one host per part:
// - the main frame: a diagram window repainted, the toolbars set to a
//   diagram kind, the main window repainted at once (MainWindowHost, the
//   shell's window part);
// - the box drawing: a box drawn again or fitted to its text, the selection
//   unhighlighted (BoxDisplayHost, drawing);
// - the arrow editing: the arrows of a box side spread, those of the
//   selected box selected, the cut and paste state checked again after a
//   numbering change (ArrowEditingHost, the arrows);
// - the node trees and organization charts of the special diagram kinds
//   laid out (NodeTreeLayoutHost).
// Each part hands its host over at start-up; until then the No... defaults
// do nothing. Box names are wrapped through the BoxTextWrapHost of
// box_records.h.
#include "platform/core/wintypes.h"

struct sModel;
struct _sCww;

namespace pm::shell {

class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  // The diagram window is invalidated (its background erased) and, when
  // asked, updated at once.
  virtual void invalidateWindow(HWND hwnd, bool updateNow) = 0;
  // The frame's toolbars to a diagram kind (-1 none).
  virtual void updateToolbars(int methodology) = 0;
  // An immediate repaint of the main window.
  virtual void repaintMainWindow() = 0;
};
class NoMainWindow : public MainWindowHost {
 public:
  void invalidateWindow(HWND, bool) override {}
  void updateToolbars(int) override {}
  void repaintMainWindow() override {}
};

class BoxDisplayHost {
 public:
  virtual ~BoxDisplayHost() = default;
  // invalid_dab(model, window, box).
  virtual void invalidDab(sModel* model, HWND window, int box) = 0;
  // fit_dab_to_text(window, box).
  virtual void fitDabToText(HWND window, int box) = 0;
  // unhilite_selection(window).
  virtual void unhiliteSelection(HWND window) = 0;
};
class NoBoxDisplay : public BoxDisplayHost {
 public:
  void invalidDab(sModel*, HWND, int) override {}
  void fitDabToText(HWND, int) override {}
  void unhiliteSelection(HWND) override {}
};

class ArrowEditingHost {
 public:
  virtual ~ArrowEditingHost() = default;
  // spread_dab_side(window, box, side, ...) for one side (3 to 6).
  virtual void spreadDabSide(HWND window, int box, int side) = 0;
  // select_edit_box(window): the arrows of the selected box are selected.
  virtual void selectEditBox(HWND window) = 0;
  // recheck_cutpaste_state.
  virtual void recheckCutPasteState() = 0;
};
class NoArrowEditing : public ArrowEditingHost {
 public:
  void spreadDabSide(HWND, int, int) override {}
  void selectEditBox(HWND) override {}
  void recheckCutPasteState() override {}
};

class NodeTreeLayoutHost {
 public:
  virtual ~NodeTreeLayoutHost() = default;
  // layout_node_tree: lays out the node tree or organization chart of a
  // window workspace and sets its scroll ranges.
  virtual void layoutNodeTree(_sCww* window) = 0;
};
class NoNodeTreeLayout : public NodeTreeLayoutHost {
 public:
  void layoutNodeTree(_sCww*) override {}
};

// The caller keeps each host; null puts the default back.
void SetMainWindowHost(MainWindowHost* host);
MainWindowHost& CurrentMainWindowHost();
void SetBoxDisplayHost(BoxDisplayHost* host);
BoxDisplayHost& CurrentBoxDisplayHost();
void SetArrowEditingHost(ArrowEditingHost* host);
ArrowEditingHost& CurrentArrowEditingHost();
void SetNodeTreeLayoutHost(NodeTreeLayoutHost* host);
NodeTreeLayoutHost& CurrentNodeTreeLayoutHost();
// Every one of these hosts back to its default.
void ResetModelWindowHosts();

}  // namespace pm::shell
