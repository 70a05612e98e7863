/*
 * Runs drag and drop between windows from plain mouse messages. A press is noted, the first move
 * far enough away fetches the drag object and captures the mouse, later moves test what lies under
 * the pointer, and the release drops or reports failure. Containers find each other through a
 * window property, which a target sets when it receives the init message. The mouse handlers reach
 * the window system through a replaceable environment. The tree at the end offers its rows as drag
 * and drop objects.
 */
#include "uikits/uicontrols/kw_dragdrop.h"

#include <QWidget>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_window.h"
#include "uikits/uicontrols/kw_baseapp.h"

CKWDragDropObject::~CKWDragDropObject() = default;

namespace pm::uicontrols {

DragDropEnvironment::~DragDropEnvironment() = default;

namespace {

// The window system: our windows, the mouse capture and the cursor service.
class WindowEnvironment : public DragDropEnvironment {
 public:
  POINT ClientToScreen(HWND wnd, POINT pt) override {
    CWnd* w = CWnd::FromHandle(wnd);
    QWidget* q = w ? w->GetWidget() : nullptr;
    if (q == nullptr) return pt;
    const QPoint g = q->mapToGlobal(QPoint(pt.x, pt.y));
    return POINT{g.x(), g.y()};
  }
  POINT ScreenToClient(HWND wnd, POINT pt) override {
    CWnd* w = CWnd::FromHandle(wnd);
    QWidget* q = w ? w->GetWidget() : nullptr;
    if (q == nullptr) return pt;
    const QPoint c = q->mapFromGlobal(QPoint(pt.x, pt.y));
    return POINT{c.x(), c.y()};
  }
  // The leading colons matter in these forwards: without them each method would call itself.
  HWND WindowFromPoint(POINT screen) override { return ::WindowFromPoint(screen); }
  void SetCapture(HWND wnd) override { ::SetCapture(wnd); }
  void ReleaseCapture() override { ::ReleaseCapture(); }
  HCURSOR SetCursor(HCURSOR cursor) override { return ::SetCursor(cursor); }
  LRESULT SendMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    return ::SendMessage(wnd, message, wParam, lParam);
  }
};

DragDropEnvironment*& Installed() {
  static DragDropEnvironment* installed = nullptr;
  return installed;
}

}  // namespace

// The environment is not owned: it must outlive its installation. The former one is returned so
// that the caller can put it back, and null brings back the real window system.
DragDropEnvironment* SetDragDropEnvironment(DragDropEnvironment* environment) {
  DragDropEnvironment* old = Installed();
  Installed() = environment;
  return old;
}

DragDropEnvironment& CurrentDragDropEnvironment() {
  static WindowEnvironment windows;
  return Installed() ? *Installed() : windows;
}

}  // namespace pm::uicontrols

using pm::uicontrols::CurrentDragDropEnvironment;

const char* const CKWDragDropContainer::DropPropName = "DragDropProp";
HCURSOR CKWDragDropContainer::BlockedCursor = nullptr;
UINT CKWDragDropContainer::InitMsgId = 0;

// The window pointer is only stored here, which lets a window pass itself while it is still being
// constructed.
CKWDragDropContainer::CKWDragDropContainer(CWnd* wnd) : m_pWnd(wnd) {
  m_hDefaultCursor = LoadCursor(AfxGetResourceHandle(), "DRAG_DEFAULT_CURSOR");
  // Without the host's drag cursor the arrow shows rather than no cursor.
  if (m_hDefaultCursor == nullptr) m_hDefaultCursor = LoadCursor(nullptr, IDC_ARROW);
  m_hDragCursor = m_hDefaultCursor;
  SetMinDragDistance(5);
  // The cursor and the message number are shared by the containers and obtained once; after a
  // failed attempt the next constructor tries again.
  if (BlockedCursor == nullptr) {
    // The platform has no standard no-drop cursor; the library brings one.
    BlockedCursor = LoadCursor(pm::uicontrols::Module(), "KW_NODROP_CURSOR");
  }
  if (InitMsgId == 0) InitMsgId = RegisterWindowMessage("DRAGDROP_INIT_MSG");
}

CKWDragDropContainer::~CKWDragDropContainer() {
  const HWND own = OwnHandle();
  // The property is removed only while it still names this container, so another container's entry
  // on the same window survives.
  if (m_bStarted && own != nullptr && GetProp(own, DropPropName) == this) {
    RemoveProp(own, DropPropName);
  }
}

HWND CKWDragDropContainer::OwnHandle() const { return m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr; }

// The square is kept so that a move needs no root: with 5 the limit is 25, so a move of 3 and 4
// starts a drag (9 + 16 = 25) and one of 3 and 3 does not (18).
void CKWDragDropContainer::SetMinDragDistance(int pixels) {
  m_nMinDragDistance = pixels;
  m_nMinDragDistance2 = pixels * pixels;
}

// Repeated calls do nothing once started, which matters because the init message arrives on every
// move of a drag. A failed SetProp leaves the flag clear for another try.
void CKWDragDropContainer::Start() {
  const HWND own = OwnHandle();
  if (m_bStarted || own == nullptr) return;
  // The property holds the container itself; only containers set it.
  if (SetProp(own, DropPropName, static_cast<HANDLE>(this))) m_bStarted = TRUE;
}

CKWDragDropContainer* CKWDragDropContainer::GetWindowDragDropContainer(HWND wnd) {
  if (wnd == nullptr) return nullptr;
  // The cast back is valid only because Start stores the address of the container part; a derived
  // object's address could differ when it has several bases.
  return static_cast<CKWDragDropContainer*>(GetProp(wnd, DropPropName));
}

CKWDragDropContainer* CKWDragDropContainer::GetWindowDragDropContainer(CWnd* wnd) {
  return wnd ? GetWindowDragDropContainer(wnd->GetSafeHwnd()) : nullptr;
}

// Resets the bookkeeping only; capture and cursor are given back in ProcessLButtonUp.
void CKWDragDropContainer::ClearDragState() {
  m_pDragObject = nullptr;
  m_pDropObject = nullptr;
  m_bButtonDown = FALSE;
  m_nLastItemId = pm::uicontrols::kNoItem;
  m_hLastWnd = nullptr;
}

BOOL CKWDragDropContainer::ProcessLButtonDown(UINT, POINT point) {
  if (m_bDisabled) return FALSE;
  ClearDragState();
  m_bButtonDown = TRUE;
  m_ptPress = point;
  // FALSE lets the window handle the press as well, so an ordinary click still works.
  return FALSE;
}

BOOL CKWDragDropContainer::ProcessMouseMove(UINT, POINT point) {
  if (!m_bButtonDown || m_bDisabled) return FALSE;
  auto& env = CurrentDragDropEnvironment();
  const HWND own = OwnHandle();
  if (m_pDragObject == nullptr) {
    // The wider type keeps the squares of large coordinate differences from overflowing.
    const long long dx = point.x - m_ptPress.x, dy = point.y - m_ptPress.y;
    if (dx * dx + dy * dy < m_nMinDragDistance2) return FALSE;
    // The object is looked up where the button went down, not where the pointer has got to, as it
    // may already be over another row.
    POINT press = m_ptPress;
    CKWDragDropObject* object = GetDragObject(press);
    // After a refusal the button still counts as down, so the next move asks again.
    if (object == nullptr || !object->Drag()) return FALSE;
    m_pDragObject = object;
    // With the capture, moves outside the window still arrive here.
    env.SetCapture(own);
    m_pCaptureWnd = m_pWnd;
    m_bLeftOwnWindow = FALSE;
    HCURSOR cursor = object->GetCursor();
    m_hDragCursor = cursor ? cursor : m_hDefaultCursor;
    m_hSavedCursor = env.SetCursor(m_hDragCursor);
    m_hCurrentCursor = m_hDragCursor;
  }

  const POINT screen = env.ClientToScreen(own, point);
  const HWND under = env.WindowFromPoint(screen);
  if (under != m_hLastWnd) {
    // Item numbers have meaning only within one window, so a new window must not match the last
    // number by chance.
    m_nLastItemId = pm::uicontrols::kNoItem;
    m_hLastWnd = under;
  }
  // A target window starts its container on first contact.
  if (under != nullptr) env.SendMessage(under, InitMsgId, 0, 0);
  // Stays set for the rest of the drag. Until the pointer first leaves, the own window just shows
  // the drag cursor; after that it is tested like other targets.
  if (under != own) m_bLeftOwnWindow = TRUE;
  if (IsDrgDrpTarget()) m_hDragCursor = GetDragCursor();

  // Blocked is the starting assumption, and the branches below replace it only when the target
  // accepts.
  HCURSOR show = BlockedCursor;
  if (!m_bLeftOwnWindow) {
    show = m_hDragCursor;
  } else if (CKWDragDropContainer* target = GetWindowDragDropContainer(under)) {
    POINT client = env.ScreenToClient(under, screen);
    if (target->IsDrgDrpTarget()) {
      show = m_hDragCursor;
      target->DragToTarget(client);
    } else if (CKWDragDropObject* drop = target->GetDropObject(client, m_pDragObject)) {
      // Remembered even if the test below refuses, so that a release over a window without a
      // container can name it in the report.
      m_pDropObject = drop;
      if (drop->GetItemId() == m_nLastItemId) {
        show = m_hCurrentCursor;  // the same item: tested already
      } else {
        // TRUE asks only whether the drop would be accepted; the release passes FALSE to carry it
        // out.
        if (drop->Drop(*m_pDragObject, TRUE)) {
          drop->HighlightDrop();
          show = m_hDragCursor;
        }
        m_nLastItemId = drop->GetItemId();
      }
    }
  } else if (ShowNonTargetDragCursor(under)) {
    show = m_hDragCursor;
  }
  if (show != m_hCurrentCursor) {
    env.SetCursor(show);
    m_hCurrentCursor = show;
  }
  return TRUE;
}

BOOL CKWDragDropContainer::ProcessLButtonUp(UINT, POINT point) {
  if (m_bDisabled) return FALSE;
  if (m_pDragObject != nullptr) {
    auto& env = CurrentDragDropEnvironment();
    const HWND own = OwnHandle();
    const POINT screen = env.ClientToScreen(own, point);
    const HWND under = env.WindowFromPoint(screen);
    // The mouse and the cursor are given back before the drop runs: a drop
    // that asks the user (a message box) gets its clicks.
    env.ReleaseCapture();
    m_pCaptureWnd = nullptr;
    if (m_hSavedCursor != nullptr) env.SetCursor(m_hSavedCursor);
    m_hCurrentCursor = m_hSavedCursor;
    if (CKWDragDropContainer* target = GetWindowDragDropContainer(under)) {
      POINT client = env.ScreenToClient(under, screen);
      if (target->IsDrgDrpTarget()) {
        target->DropAtTarget(client);
      } else if (CKWDragDropObject* drop = target->GetDropObject(client, m_pDragObject)) {
        // Success is reported only after the target has carried out the drop.
        if (drop->Drop(*m_pDragObject, FALSE)) m_pDragObject->DragComplete(*drop, TRUE);
      }
    } else {
      // Without a drop object seen during the drag the dragged object itself
      // stands as the target, so the report never refers to no object.
      m_pDragObject->DragComplete(m_pDropObject ? *m_pDropObject : *m_pDragObject, FALSE);
    }
  }
  // Clearing comes last because the drop and the reports still need both objects. The FALSE below
  // lets the window finish its own button handling.
  ClearDragState();
  return FALSE;
}

LRESULT CKWDragDropContainer::ProcessDragDropInit() {
  // A disabled container that has not started sets no property, so a drag does not find it as a
  // target.
  if (!m_bDisabled) Start();
  return 0;
}

// --- Tree nodes ---

CKWDragDropNode::CKWDragDropNode(CKWDragDropTree& tree, int type) : m_pTree(&tree) {
  SetType(static_cast<DWORD>(type));
}

// The node's level serves as the cursor slot. A null result makes ProcessMouseMove fall back to
// the default cursor.
HCURSOR CKWDragDropNode::GetCursor() {
  return m_pNode ? m_pTree->GetCursor(m_pNode->m_nLevel) : nullptr;
}

void CKWDragDropNode::HighlightDrop() {
  if (m_pNode) m_pTree->SelectNode(m_pNode);
}

int CKWDragDropNode::GetItemId() { return m_pNode ? m_pNode->m_nListIndex : -1; }

CKWDragDropTree::CKWDragDropTree() : CKWDragDropContainer(this) {}

CKWDragDropObject* CKWDragDropTree::GetDragObject(POINT& point) {
  // A point with no node under it gives null, and then no drag starts.
  CKWTreeNode* node = GetNode(LineFromY(point.y));
  if (node == nullptr) return nullptr;
  CKWDragDropNode* object = GetDragNode();
  if (object) object->SetNode(node);
  return object;
}

CKWDragDropObject* CKWDragDropTree::GetDropObject(POINT& point, CKWDragDropObject*) {
  CKWTreeNode* node = GetNode(LineFromY(point.y));
  if (node == nullptr) return nullptr;
  // This must be a different object from the one GetDragNode gives, or SetNode would replace the
  // dragged node in mid-drag.
  CKWDragDropNode* object = GetDropNode();
  if (object) object->SetNode(node);
  return object;
}

// Slots run from 0 to 31 and others are ignored. The slot merely holds the handle: replacing or
// removing it destroys no cursor.
void CKWDragDropTree::InstallCursor(int slot, HCURSOR cursor) {
  if (slot >= 0 && slot < 32) m_hCursors[static_cast<size_t>(slot)] = cursor;
}

void CKWDragDropTree::RemoveCursor(int slot) { InstallCursor(slot, nullptr); }

HCURSOR CKWDragDropTree::GetCursor(int slot) const {
  return slot >= 0 && slot < 32 ? m_hCursors[static_cast<size_t>(slot)] : nullptr;
}

void CKWDragDropTree::OnLButtonDown(UINT flags, POINT pt) {
  if (!ProcessLButtonDown(flags, pt)) CKWTree::OnLButtonDown(flags, pt);
}

void CKWDragDropTree::OnLButtonUp(UINT flags, POINT pt) {
  if (!ProcessLButtonUp(flags, pt)) CKWTree::OnLButtonUp(flags, pt);
}

// During a drag the move is consumed, so the tree does not act on it as well.
void CKWDragDropTree::OnMouseMove(UINT flags, POINT pt) {
  if (!ProcessMouseMove(flags, pt)) CKWTree::OnMouseMove(flags, pt);
}

LRESULT CKWDragDropTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // If registration failed, the number is 0, which is also an ordinary message (WM_NULL); the
  // second test keeps that from starting the container.
  if (message == InitMsgId && InitMsgId != 0) {
    ProcessDragDropInit();
    return 0;
  }
  return CKWTree::WindowProc(message, wParam, lParam);
}
