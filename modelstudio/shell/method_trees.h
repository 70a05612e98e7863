#pragma once
// The method trees of the model explorer's "Objects" tab: the dictionary
// objects the active diagram can still take, grouped by kind, which the user
// drags onto the diagram window to place a box (or drags a group header to
// make a new object there). CBaseDictionaryTree holds what all kinds share;
// CIDEF0Tree, CIDEF3Tree (also swim lanes) and CDFDTree fill it from the
// lists of core/method_lists.h; COrgChartTree shows the role dictionary of
// an organization chart and drops roles onto its boxes.
//
// What a drop does to the diagram goes through the MethodTreeHost, since
// the diagram window, its drawing and the dialogs it runs are built elsewhere.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/shell/core/method_lists.h"
#include "modelstudio/shell/dock_explorer.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_sfttree.h"
#include "uiresources/string_ids.h"

struct sModel;

namespace pm::shell {

// What the trees ask of the diagram window, its editor and the dialogs
// it runs.
class MethodTreeHost {
 public:
  virtual ~MethodTreeHost() = default;
  // The current diagram window (the window of g_cww's diagram).
  virtual HWND currentDiagramWindow() = 0;
  // The window under a screen point.
  virtual HWND windowAt(POINT screen) = 0;
  // The screen point in logical diagram coordinates through a drawing
  // target bound to the window; false when the window has no active view
  // or the binding fails.
  virtual bool toLogical(HWND window, POINT screen, POINT* logical) = 0;
  // place_box_at with the source code: the new box's index, -1 none.
  virtual int placeBoxAt(POINT logical, int source) = 0;
  // update_cutpaste_state: true when the model's large-diagram flag changed.
  virtual bool updateCutPasteState(sModel* model) = 0;
  // invalid_dab of every box of the window and invalid_frame_corners.
  virtual void invalidateAllBoxes(HWND window) = 0;
  // invalid_dab of one box.
  virtual void invalidateBox(HWND window, int box) = 0;
  // refresh_swimlane_page of the current page.
  virtual void refreshSwimlanePage() = 0;
  // The external reference dialog (466) for the window: true when it chose
  // or named an object (g_activid).
  virtual bool externalReferenceDialog(HWND window) = 0;
  // The "Select Junction Type" dialog (448): true after OK with the code.
  virtual bool junctionTypeDialog(HWND window, int* code) = 0;

  // Organization charts: the chart box at a logical point of the current
  // diagram, -1 none.
  virtual int orgHitTest(POINT logical) = 0;
  // layout_node_tree of the current diagram.
  virtual void layoutOrgChart() = 0;
  // COrgChart::SetChildBoxes (box, association indices in order).
  virtual void setChildBoxes(int box, const std::vector<long>& associations) = 0;
  // COrgChart::InsertBox (box, before, asChild, association): the new box.
  virtual int insertBox(int box, bool before, bool asChild, long association) = 0;
  // COrgChart::SetChildBoxCount (box, 1) with the new child's association.
  virtual void setOnlyChild(int box, long association) = 0;
  // hilite_rect erasing what a drag left in the tree window; set_app_cursor.
  virtual void eraseHighlight(HWND tree) = 0;
  virtual void setAppCursor() = 0;
};

// The host without a diagram editor: the current window is its diagram
// table entry's, the window under a point WindowFromPoint and the chart hit
// get_hit; no point converts, so nothing is placed, no dialog chooses
// anything (the external reference dialog leaves no object kind behind)
// and nothing is repainted.
class NoMethodTreeWindows : public MethodTreeHost {
 public:
  HWND currentDiagramWindow() override;
  HWND windowAt(POINT screen) override;
  bool toLogical(HWND, POINT, POINT*) override { return false; }
  int placeBoxAt(POINT, int) override { return -1; }
  bool updateCutPasteState(sModel*) override { return false; }
  void invalidateAllBoxes(HWND) override {}
  void invalidateBox(HWND, int) override {}
  void refreshSwimlanePage() override {}
  bool externalReferenceDialog(HWND) override;
  bool junctionTypeDialog(HWND, int*) override { return false; }
  int orgHitTest(POINT logical) override;
  void layoutOrgChart() override {}
  void setChildBoxes(int, const std::vector<long>&) override {}
  int insertBox(int, bool, bool, long) override { return -1; }
  void setOnlyChild(int, long) override {}
  void eraseHighlight(HWND) override {}
  void setAppCursor() override {}
};

// The caller keeps the host; null puts the host without an editor back.
void SetMethodTreeHost(MethodTreeHost* host);
MethodTreeHost& CurrentMethodTreeHost();

// Cursors of the drag feedback.
inline constexpr UINT kDropAllowedCursor = 301;
inline constexpr UINT kDropRefusedCursor = 302;
// The message of a second activity on a context diagram.
inline constexpr pm::uiresources::StringId kSingleContextActivityMsg =
    pm::uiresources::kStrContextDiagramMayOnly;

}  // namespace pm::shell

class CBaseDictionaryTree : public pm::shell::MethodTreeWindow {
 public:
  CBaseDictionaryTree();
  ~CBaseDictionaryTree() override;

  // Stores the diagram index when it is 0 or more, removes all items, Fill.
  void Reload(int diagram) override;
  // Items for a new role association (the organization chart tree only).
  virtual void AddRoleAssociation(long role, long group, long resource, long association);
  virtual void Fill() = 0;
  virtual int GetGroupBoxKind(int number) = 0;

  // Files the object under its group: 1, or 0 when the tree has no such group.
  int AddObjectItem(int boxKind, const char* name, int id) override;
  // Removes the object's item from its group: 1, or 0 when there is none.
  int RemoveObjectItem(int boxKind, int id) override;
  void AppendObjectItem(const char* name, int id);
  void InsertObjectItem(int pos, const char* name, int id);
  void SetItemBold(int item);

  int CurrentDiagram() const { return m_nDiagram; }
  HFONT BoldFont() const { return m_hBoldFont; }
  // The picture of a box kind (1 to 15), of a default (0 to 2) or by number.
  HBITMAP BoxKindPicture(int boxKind) const;
  HBITMAP PictureOf(UINT bitmap) const;

  // The drop of a dragged item at a screen point (the control's drop).
  virtual void DropAt(int item, POINT screen);
  // The cursor the drag feedback shows over a screen point.
  virtual UINT DragCursorAt(POINT screen);

  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;

 protected:
  // Inserts a group header (caption, level 0, code, picture, bold); its position.
  int AppendGroupHeader(pm::uiresources::StringId caption, int code, UINT bitmap);
  // The common frame of the fills: without a current model nothing;
  // otherwise each group with its objects, sorted by text.
  void FillGroups(const std::vector<pm::shell::MethodGroup>& groups);
  // The header above a position (its nearest level-0 item), -1 none.
  int HeaderOf(int pos) const;
  // InsertObjectItem under a header already known (-1 none).
  void InsertObjectItemUnder(int header, int pos, const char* name, int id);
  void SetDragCursor(UINT cursor);

  int m_nDiagram = -1;
  HFONT m_hBoldFont = nullptr;
  HBITMAP m_ahDefault[3] = {nullptr, nullptr, nullptr};
  HBITMAP m_ahBoxKind[15] = {};
  int m_nDragItem = -1;
};

class CIDEF0Tree : public CBaseDictionaryTree {
 public:
  void Fill() override;
  int GetGroupBoxKind(int number) override;
  int m_nActivityHeader = -1;
};

class CIDEF3Tree : public CBaseDictionaryTree {
 public:
  void Fill() override;
  int GetGroupBoxKind(int number) override;
  int m_nActivityHeader = -1;
  int m_nJunctionHeader = -1;
  int m_nReferentHeader = -1;
};

class CDFDTree : public CBaseDictionaryTree {
 public:
  void Fill() override;
  int GetGroupBoxKind(int number) override;
  int m_nActivityHeader = -1;
  int m_nStoreHeader = -1;
  int m_nExternalHeader = -1;
};

class COrgChartTree : public CBaseDictionaryTree {
 public:
  void Fill() override;
  int GetGroupBoxKind(int number) override;
  void AddRoleAssociation(long role, long group, long resource, long association) override;
  void DropAt(int item, POINT screen) override;
  UINT DragCursorAt(POINT screen) override;
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;

  // Begin of a drag on an item: FALSE when the item may not be dragged.
  BOOL BeginDrag(int item);
  void EndDrag();

  int m_nDragLevel = -1;
  LONG m_nDragData = -1;
};

namespace pm::shell {
// The method tree object of a kind of the docking explorer: 0 IDEF0,
// 1 and 3 IDEF3, 2 DFD, 4 organization chart; null for 5 and any other
// kind (the explorer's empty tree).
std::unique_ptr<CBaseDictionaryTree> MakeMethodTree(int kind);
}  // namespace pm::shell
