#pragma once
// The attach dialog of standards models: the libraries of the connected
// repository with their models of one kind of the client application; the
// user picks one model and gets back its repository path.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/qn_dialog.h"
#include "uikits/uicontrols/kw_tree.h"

class QNUIStdAttachDlg;

class REPODIALOGS_API QNUILibraryModelTreeNode : public CKWTreeNode {
 public:
  QNUILibraryModelTreeNode(const char* name, int classId, DWORD containerId, DWORD objectId)
      : CKWTreeNode(name, 0, 1),
        m_nClassId(classId),
        m_nContainerId(containerId),
        m_nObjectId(objectId) {}
  // No picture for the placeholder, the library picture for libraries,
  // the default picture for the rest.
  HBITMAP GetBitmap() override;

  int m_nClassId = 0;
  DWORD m_nContainerId = 0;
  DWORD m_nObjectId = 0;
  WORD m_nTreeLevel = 0xFFFF;
};

class REPODIALOGS_API QNUILibraryModelTree : public CKWTree {
 public:
  explicit QNUILibraryModelTree(QNUIStdAttachDlg& owner) : m_owner(owner) {}
  // A library line opens or closes; a model line accepts the model.
  void OnLButtonDblClk(UINT flags, POINT pt) override;

 private:
  QNUIStdAttachDlg& m_owner;
};

class REPODIALOGS_API QNUIStdAttachDlg : public CQNDialog {
 public:
  QNUIStdAttachDlg(CWnd* parent, DWORD modelKind);
  ~QNUIStdAttachDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTreeDoubleClick() { OnOK(); }
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strPath;
  std::string m_strCaption;
  DWORD m_nModelKind = 0;
  std::vector<QNUILibraryModelTreeNode*> m_aNodes;
  QNUILibraryModelTree m_tree;

 private:
  void LoadTree();
};

namespace pm::repodialogs {
// The attach dialog for models of that kind (4 naming standards, others
// datatype standards); the chosen path into `path` on IDOK.
REPODIALOGS_API INT_PTR RunAttachStandards(CWnd* parent, DWORD modelKind, std::string& path);
}  // namespace pm::repodialogs
