/*
 * Shows users in a list and profiles in a tree for a permissions dialog, and lets the user drag
 * between the two. The list packs its selected line into a single drag object that it reuses; a
 * tree node then decides whether a drop fits. The list and tree change no assignment themselves: a
 * user dropped on a level 1 line, or a level 2 line dragged away, ends in a call to the owning
 * dialog. The owner pointer may be null, and the calls through it are then skipped.
 */
#include "repository/repodialogs/security_lists.h"

#include "platform/core/services.h"
#include "platform/qt/qt_command.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/security_manager.h"

namespace {

constexpr UINT kBmpNoProfile = 30194;
constexpr UINT kBmpGuest = 30193;
constexpr UINT kBmpProfile = 30195;

// The caller owns the returned bitmap and must delete it, as the user list does in its destructor.
CBitmap* LoadOwn(UINT id) {
  auto* bitmap = new CBitmap;
  bitmap->LoadBitmap(id, pm::repodialogs::RepoDialogsModule());
  return bitmap;
}

// The casts to SHORT keep the sign, since a captured mouse can be left of or above the window: a
// low word of 0xFFFB becomes -5, not 65531.
POINT PointOf(LPARAM point) {
  return {static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))};
}

HCURSOR DragCursor() {
  HCURSOR cursor =
      LoadCursor(pm::repodialogs::RepoDialogsModule(), MAKEINTRESOURCE(kIdcDragCursor));
  return cursor != nullptr ? cursor : LoadCursor(nullptr, IDC_ARROW);
}

}  // namespace

QNUIUserList::QNUIUserList(QNUIPermissionsDlg* owner)
    : m_pNoProfileBitmap(LoadOwn(kBmpNoProfile)),
      m_pGuestBitmap(LoadOwn(kBmpGuest)),
      m_pProfileBitmap(LoadOwn(kBmpProfile)),
      m_pOwner(owner) {
  SetDefaultBitmap(kDragUser);
}

QNUIUserList::~QNUIUserList() {
  delete m_pNoProfileBitmap;
  delete m_pGuestBitmap;
  delete m_pProfileBitmap;
}

// State 1 picks the profile bitmap and 2 the guest bitmap; other states, and a list without an
// owner, get the no-profile one. The handle stays the list's, so callers must not delete it.
HBITMAP QNUIUserList::GetBitmap(int line) {
  const int state = m_pOwner != nullptr ? m_pOwner->GetUserState(line) : 0;
  CBitmap* bitmap = state == 1   ? m_pProfileBitmap
                    : state == 2 ? m_pGuestBitmap
                                 : m_pNoProfileBitmap;
  return bitmap != nullptr ? bitmap->GetSafeHandle() : nullptr;
}

QNUIDragUserList::QNUIDragUserList(QNUIPermissionsDlg* owner)
    : QNUIUserList(owner), CKWDragDropContainer(this), m_hCursor(DragCursor()) {
  m_dragUser.SetCursor(m_hCursor);
}

QNUIDragUserList::~QNUIDragUserList() = default;

// Takes the selected line, not the one under the point, and refuses the drag when nothing is
// selected. The returned object is a member that the next drag overwrites, so nobody else may
// delete it.
CKWDragDropObject* QNUIDragUserList::GetDragObject(POINT&) {
  const int line = GetCurSel();
  if (line < 0) return nullptr;
  m_dragUser.m_nUserId = static_cast<DWORD>(GetItemData(line));
  GetText(line, m_dragUser.m_strUserName);
  return &m_dragUser;
}

CKWDragDropObject* QNUIDragUserList::GetDropObject(POINT&, CKWDragDropObject*) {
  return &m_dragUser;
}

void QNUIDragUserList::OnLButtonDown(UINT flags, POINT pt) {
  if (!ProcessLButtonDown(flags, pt)) CKWToolTipList::OnLButtonDown(flags, pt);
}

void QNUIDragUserList::OnMouseMove(UINT flags, POINT pt) {
  if (!ProcessMouseMove(flags, pt)) CKWToolTipList::OnMouseMove(flags, pt);
}

// A release that the drag code does not claim goes to Default(), not to the tooltip list's handler
// as presses and moves do.
void QNUIDragUserList::OnLButtonUp(UINT flags, POINT pt) {
  if (!ProcessLButtonUp(flags, pt)) Default();
}

LRESULT QNUIDragUserList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The test against 0 matters because WM_NULL is 0 too and would otherwise be taken for the init
  // message.
  if (message == InitMsgId && InitMsgId != 0) {
    ProcessDragDropInit();
    return 0;
  }
  return QNUIUserList::WindowProc(message, wParam, lParam);
}

QNUIProfileTreeDragDropNode::QNUIProfileTreeDragDropNode(QNUIProfileTree& tree)
    : CKWDragDropNode(tree, static_cast<int>(kDragProfileLine)), m_pProfileTree(&tree) {}

BOOL QNUIProfileTreeDragDropNode::Drag() { return m_pNode != nullptr && m_pNode->m_nLevel == 2; }

// With test set, only answers whether the drop fits and assigns nothing. TRUE means the line
// accepts the user; it does not report how AssignProfile went.
BOOL QNUIProfileTreeDragDropNode::Drop(CKWDragDropObject& dragged, BOOL test) {
  if (dragged.GetType() != kDragUser || m_pNode == nullptr || m_pNode->m_nLevel != 1) return FALSE;
  auto* user = dynamic_cast<QNUIDragUser*>(&dragged);
  QNUIProfileTreeNode* line = QNUIProfileTree::Line(m_pNode);
  if (user == nullptr || line == nullptr) return FALSE;
  if (!test && m_pProfileTree->m_pOwner != nullptr)
    m_pProfileTree->m_pOwner->AssignProfile(line->m_nId, user->m_nUserId,
                                            user->m_strUserName.c_str(), line);
  return TRUE;
}

// Acts on the dragged line once its drop was accepted; a failed drop leaves the assignment alone.
// The parent must be read from the tree here, as its id tells which assignment ends.
void QNUIProfileTreeDragDropNode::DragComplete(CKWDragDropObject&, BOOL dropped) {
  if (!dropped || m_pNode == nullptr || m_pProfileTree->m_pOwner == nullptr) return;
  QNUIProfileTreeNode* line = QNUIProfileTree::Line(m_pNode);
  QNUIProfileTreeNode* parent = QNUIProfileTree::Line(m_pNode->m_pParent);
  if (line == nullptr || parent == nullptr) return;
  m_pProfileTree->m_pOwner->RemoveAssignments(line->m_nId, parent->m_nId,
                                              QNUIPermissionsDlg::kByProfileOnObject);
}

QNUIProfileTree::QNUIProfileTree(QNUIPermissionsDlg* owner)
    : m_pOwner(owner), m_dropNode(*this), m_dragNode(*this), m_hCursor(DragCursor()) {
  InstallBitmap(1, kDragProfileLine);
  InstallBitmap(2, kDragUser);
  // Only 2 gets the drag cursor, in step with Drag(), which lets only level 2 lines go.
  InstallCursor(2, m_hCursor);
}

QNUIProfileTree::~QNUIProfileTree() = default;

// Deselection passes through here as well, so the owner's buttons follow both changes.
void QNUIProfileTree::NodeSelected(int line, CKWTreeNode* node, BOOL selected) {
  CKWDragDropTree::NodeSelected(line, node, selected);
  if (m_pOwner != nullptr) m_pOwner->UpdateButtons();
}

LRESULT QNUIDragUserList::OnCapturedMouseMove(WPARAM keys, LPARAM point) {
  if (IsDragging()) ProcessMouseMove(static_cast<UINT>(keys), PointOf(point));
  return 0;
}

LRESULT QNUIDragUserList::OnCapturedLButtonUp(WPARAM keys, LPARAM point) {
  if (IsDragging()) ProcessLButtonUp(static_cast<UINT>(keys), PointOf(point));
  return 0;
}

// The map is built once and shared by all instances; it chains to the base map, so inherited
// entries keep working.
const pm::platform::ui::MessageMap* QNUIDragUserList::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      QNUIUserList::GetMessageMap(),
      {OnMessageEntry(WM_MOUSEMOVE, &QNUIDragUserList::OnCapturedMouseMove),
       OnMessageEntry(WM_LBUTTONUP, &QNUIDragUserList::OnCapturedLButtonUp)}};
  return &map;
}

LRESULT QNUIProfileTree::OnCapturedMouseMove(WPARAM keys, LPARAM point) {
  if (IsDragging()) ProcessMouseMove(static_cast<UINT>(keys), PointOf(point));
  return 0;
}

// Does nothing unless a drag is running, so a plain release cannot end in a drop.
LRESULT QNUIProfileTree::OnCapturedLButtonUp(WPARAM keys, LPARAM point) {
  if (IsDragging()) ProcessLButtonUp(static_cast<UINT>(keys), PointOf(point));
  return 0;
}

const pm::platform::ui::MessageMap* QNUIProfileTree::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CKWDragDropTree::GetMessageMap(),
      {OnMessageEntry(WM_MOUSEMOVE, &QNUIProfileTree::OnCapturedMouseMove),
       OnMessageEntry(WM_LBUTTONUP, &QNUIProfileTree::OnCapturedLButtonUp)}};
  return &map;
}
