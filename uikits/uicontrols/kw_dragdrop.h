#pragma once
// Drag and drop of items between windows of one process, without the
// operating system's services. A window that takes part mixes in a
// container, which watches the window's mouse messages, turns a press into
// a drag after a few pixels of movement, captures the mouse, finds the
// container of the window under the cursor through a window property, asks
// it for a drop object there, lets that object test and take the drop, and
// shows the matching cursor. Containers create their objects and keep them.
//
// Everything the container asks of the window system goes through a
// DragDropEnvironment, so that the state machine runs without windows too.
#include <array>

#include "platform/core/wintypes.h"
#include "uicontrols_export.h"
#include "uikits/uicontrols/kw_tree.h"

class CWnd;
class CKWDragDropTree;

class UICONTROLS_API CKWDragDropObject {
 public:
  CKWDragDropObject() = default;
  CKWDragDropObject(const CKWDragDropObject&) = default;
  CKWDragDropObject& operator=(const CKWDragDropObject&) = default;
  virtual ~CKWDragDropObject();

  virtual DWORD GetType() { return m_dwType; }
  virtual HCURSOR GetCursor() { return m_hCursor; }
  // May this object be dragged?
  virtual BOOL Drag() { return FALSE; }
  // Called on the dragged object when the drag ends.
  virtual void DragComplete(CKWDragDropObject& target, BOOL dropped) {
    (void)target, (void)dropped;
  }
  // On the object under the cursor: with `test`, may `dragged` be dropped
  // here; without, perform the drop.
  virtual BOOL Drop(CKWDragDropObject& dragged, BOOL test) {
    (void)dragged, (void)test;
    return FALSE;
  }
  virtual void HighlightDrop() {}
  // A number that identifies the target item within its window.
  virtual int GetItemId() = 0;

  void SetType(DWORD type) { m_dwType = type; }
  void SetCursor(HCURSOR cursor) { m_hCursor = cursor; }

  DWORD m_dwType = 0;
  HCURSOR m_hCursor = nullptr;
};

class UICONTROLS_API CKWDragDropNode : public CKWDragDropObject {
 public:
  CKWDragDropNode(CKWDragDropTree& tree, int type);
  HCURSOR GetCursor() override;
  BOOL Drag() override { return FALSE; }
  BOOL Drop(CKWDragDropObject&, BOOL) override { return FALSE; }
  void HighlightDrop() override;
  int GetItemId() override;
  CKWTreeNode* GetNode() const { return m_pNode; }

  CKWDragDropTree* m_pTree;
  CKWTreeNode* m_pNode = nullptr;

 protected:
  friend class CKWDragDropTree;
  void SetNode(CKWTreeNode* node) { m_pNode = node; }
};

namespace pm::uicontrols {
// What the container asks of the window system.
class UICONTROLS_API DragDropEnvironment {
 public:
  virtual ~DragDropEnvironment();
  virtual POINT ClientToScreen(HWND wnd, POINT pt) = 0;
  virtual POINT ScreenToClient(HWND wnd, POINT pt) = 0;
  // The window under a screen point; null over the desktop.
  virtual HWND WindowFromPoint(POINT screen) = 0;
  virtual void SetCapture(HWND wnd) = 0;
  virtual void ReleaseCapture() = 0;
  virtual HCURSOR SetCursor(HCURSOR cursor) = 0;
  virtual LRESULT SendMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};
// Installs an environment (null: the window system's) and answers the old one.
UICONTROLS_API DragDropEnvironment* SetDragDropEnvironment(DragDropEnvironment* environment);
UICONTROLS_API DragDropEnvironment& CurrentDragDropEnvironment();
inline constexpr int kNoItem = -12345;
}  // namespace pm::uicontrols

class UICONTROLS_API CKWDragDropContainer {
 public:
  explicit CKWDragDropContainer(CWnd* wnd);
  virtual ~CKWDragDropContainer();
  CKWDragDropContainer(const CKWDragDropContainer&) = delete;
  CKWDragDropContainer& operator=(const CKWDragDropContainer&) = delete;

  static const char* const DropPropName;
  static HCURSOR BlockedCursor;
  static UINT InitMsgId;

  virtual CKWDragDropObject* GetDragObject(POINT& point) {
    (void)point;
    return nullptr;
  }
  virtual void SetDragObject(CKWDragDropObject* object) { m_pDragObject = object; }
  virtual CKWDragDropObject* GetDropObject(POINT& point, CKWDragDropObject* dragged) {
    (void)point, (void)dragged;
    return nullptr;
  }
  // Over a window without a container: the drag cursor only over the desktop.
  virtual BOOL ShowNonTargetDragCursor(HWND wnd) { return wnd == nullptr; }
  virtual HCURSOR GetDragCursor() { return m_hDragCursor; }
  virtual BOOL IsDrgDrpTarget() { return FALSE; }
  virtual void DragToTarget(POINT point) { (void)point; }
  virtual void DropAtTarget(POINT point) { (void)point; }
  // Each answers nonzero when it consumed the message.
  virtual BOOL ProcessLButtonDown(UINT flags, POINT point);
  virtual BOOL ProcessLButtonUp(UINT flags, POINT point);
  virtual BOOL ProcessMouseMove(UINT flags, POINT point);
  virtual LRESULT ProcessDragDropInit();

  // Registers the container on its window (once).
  void Start();
  static CKWDragDropContainer* GetWindowDragDropContainer(CWnd* wnd);
  static CKWDragDropContainer* GetWindowDragDropContainer(HWND wnd);
  void SetMinDragDistance(int pixels);
  void DisableDragDrop(BOOL disable) { m_bDisabled = disable; }
  BOOL IsDragDropDisabled() const { return m_bDisabled; }
  BOOL IsDragging() const { return m_pDragObject != nullptr; }

  CKWDragDropObject* m_pDragObject = nullptr;
  CKWDragDropObject* m_pDropObject = nullptr;
  CWnd* m_pWnd;
  CWnd* m_pCaptureWnd = nullptr;
  BOOL m_bButtonDown = FALSE;
  POINT m_ptPress{0, 0};
  int m_nMinDragDistance = 5;
  int m_nMinDragDistance2 = 25;
  BOOL m_bStarted = FALSE;
  BOOL m_bLeftOwnWindow = FALSE;
  int m_nLastItemId = pm::uicontrols::kNoItem;
  HWND m_hLastWnd = nullptr;
  BOOL m_bDisabled = FALSE;
  HCURSOR m_hDefaultCursor = nullptr;
  HCURSOR m_hDragCursor = nullptr;
  HCURSOR m_hSavedCursor = nullptr;
  HCURSOR m_hCurrentCursor = nullptr;

 private:
  void ClearDragState();
  HWND OwnHandle() const;
};

class UICONTROLS_API CKWDragDropTree : public CKWTree, public CKWDragDropContainer {
 public:
  CKWDragDropTree();
  static const char* GetRuntimeClassName() { return "CKWDragDropTree"; }

  // The derived tree's objects for the two roles; none in the base.
  virtual CKWDragDropNode* GetDragNode() { return nullptr; }
  virtual CKWDragDropNode* GetDropNode() { return nullptr; }

  CKWDragDropObject* GetDragObject(POINT& point) override;
  CKWDragDropObject* GetDropObject(POINT& point, CKWDragDropObject* dragged) override;
  HCURSOR GetDragCursor() override { return nullptr; }
  BOOL IsDrgDrpTarget() override { return FALSE; }
  void DragToTarget(POINT) override {}
  void DropAtTarget(POINT) override {}

  void InstallCursor(int slot, HCURSOR cursor);
  void RemoveCursor(int slot);
  HCURSOR GetCursor(int slot) const;

  void OnLButtonDown(UINT flags, POINT pt) override;
  void OnLButtonUp(UINT flags, POINT pt) override;
  void OnMouseMove(UINT flags, POINT pt) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::array<HCURSOR, 32> m_hCursors{};
};
