#pragma once
// The two lists of the security manager: the repository users (each drawn
// with the picture of its state: no profile, Guest, or a profile) and the
// profile tree (each profile, and under it the users who hold it on the
// selected object). A user dragged from the list onto a profile line is
// assigned that profile; a user line dragged from the tree back onto the
// list loses that assignment. The lists decide only what may be dragged and
// dropped where; the dialog keeps the data and the rules.
#include <string>

#include "uikits/uikit/uibitmaps.h"

using CBitmap = pm::uikit::Bitmap;
#include "repodialogs_export.h"
#include "uikits/uicontrols/kw_dragdrop.h"
#include "uikits/uicontrols/kw_picturelist.h"
#include "uikits/uicontrols/kw_tree.h"

class QNUIPermissionsDlg;

inline constexpr DWORD kDragProfileLine = 20704;
inline constexpr DWORD kDragUser = 20705;
inline constexpr UINT kIdcDragCursor = 30072;

// The user of the user list, as what is dragged out of it and as the drop
// target the list offers.
class REPODIALOGS_API QNUIDragUser : public CKWDragDropObject {
 public:
  QNUIDragUser() { SetType(kDragUser); }
  BOOL Drag() override { return TRUE; }
  // Only a user line of the profile tree is taken; the tree line's own
  // completion clears the assignment.
  BOOL Drop(CKWDragDropObject& dragged, BOOL) override {
    return dragged.GetType() == kDragProfileLine;
  }
  int GetItemId() override { return static_cast<int>(m_nUserId); }

  DWORD m_nUserId = 0;
  std::string m_strUserName;
};

class REPODIALOGS_API QNUIUserList : public CKWBitmapList {
 public:
  explicit QNUIUserList(QNUIPermissionsDlg* owner);
  ~QNUIUserList() override;
  HBITMAP GetBitmap(int line) override;

  CBitmap* m_pNoProfileBitmap = nullptr;
  CBitmap* m_pGuestBitmap = nullptr;
  CBitmap* m_pProfileBitmap = nullptr;
  QNUIPermissionsDlg* m_pOwner;
};

class REPODIALOGS_API QNUIDragUserList : public QNUIUserList, public CKWDragDropContainer {
 public:
  explicit QNUIDragUserList(QNUIPermissionsDlg* owner);
  ~QNUIDragUserList() override;

  CKWDragDropObject* GetDragObject(POINT& point) override;
  CKWDragDropObject* GetDropObject(POINT& point, CKWDragDropObject* dragged) override;
  void OnLButtonDown(UINT flags, POINT pt) override;
  void OnLButtonUp(UINT flags, POINT pt) override;
  void OnMouseMove(UINT flags, POINT pt) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  // While a drag holds the mouse, its moves and its release reach the list
  // itself rather than the lines' viewport.
  LRESULT OnCapturedMouseMove(WPARAM keys, LPARAM point);
  LRESULT OnCapturedLButtonUp(WPARAM keys, LPARAM point);

  QNUIDragUser m_dragUser;
  HCURSOR m_hCursor = nullptr;
};

class REPODIALOGS_API QNUIProfileTreeNode : public CKWTreeNode {
 public:
  // Profile lines belong to the tree; user lines to the assignments that
  // show them, so that they can be taken out and put back.
  QNUIProfileTreeNode(DWORD id, int kind, const char* name)
      : CKWTreeNode(name, 0, kind == kProfile ? 1 : 0), m_nId(id), m_nKind(kind) {}
  static constexpr int kProfile = 1;
  static constexpr int kUser = 2;
  DWORD m_nId;
  int m_nKind;
};

class QNUIProfileTree;

class REPODIALOGS_API QNUIProfileTreeDragDropNode : public CKWDragDropNode {
 public:
  explicit QNUIProfileTreeDragDropNode(QNUIProfileTree& tree);
  BOOL Drag() override;
  void DragComplete(CKWDragDropObject& target, BOOL dropped) override;
  BOOL Drop(CKWDragDropObject& dragged, BOOL test) override;

  QNUIProfileTree* m_pProfileTree;
};

class REPODIALOGS_API QNUIProfileTree : public CKWDragDropTree {
 public:
  explicit QNUIProfileTree(QNUIPermissionsDlg* owner);
  ~QNUIProfileTree() override;
  CKWDragDropNode* GetDragNode() override { return &m_dragNode; }
  CKWDragDropNode* GetDropNode() override { return &m_dropNode; }
  void NodeSelected(int line, CKWTreeNode* node, BOOL selected) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  LRESULT OnCapturedMouseMove(WPARAM keys, LPARAM point);
  LRESULT OnCapturedLButtonUp(WPARAM keys, LPARAM point);
  // The profile-tree line of a tree node, null for none.
  static QNUIProfileTreeNode* Line(CKWTreeNode* node) {
    return dynamic_cast<QNUIProfileTreeNode*>(node);
  }

  QNUIPermissionsDlg* m_pOwner;
  QNUIProfileTreeDragDropNode m_dropNode;
  QNUIProfileTreeDragDropNode m_dragNode;
  HCURSOR m_hCursor = nullptr;
};
