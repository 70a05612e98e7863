#pragma once
// The add-in manager's dialogs: the editor of the add-in menu tree (25102),
// the dialog asking for a new item (25118) and the list of registered COM
// servers to pick a programmatic id from (25185). The editor works on a
// copy of the tree; Save writes the copy back as one change of the store.
#include <map>
#include <memory>
#include <string>

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_dialog_toolbar.h"
#include "platform/qt/qt_imagelist.h"
#include "platform/qt/qt_treectrl.h"

namespace pm::addinmanager {

// The data of a node of the editor's tree.
struct AddInTreeItem {
  BOOL isSubmenu = FALSE;
  BOOL isRoot = FALSE;
  BOOL isExecutable = FALSE;
  std::string name;
  std::string target;  // programmatic id, or the program's command line
  std::string method;  // method name, or the folder to start in
};

class CAddMenuItemDlg : public CDialog {
 public:
  enum { IDD = 25118 };
  explicit CAddMenuItemDlg(const std::string& parentName, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::string name, target, method;
  BOOL isSubmenu = FALSE;
  BOOL isExecutable = FALSE;

 private:
  std::string parentName_;
};

class CSelectComponentDlg : public CDialog {
 public:
  enum { IDD = 25185 };
  explicit CSelectComponentDlg(const std::string& progId, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::string progId;

 private:
  void Fill();
};

class CAddInManagerDlg : public CDialog {
 public:
  enum { IDD = 25102 };
  explicit CAddInManagerDlg(const std::string& application, CWnd* parent = nullptr);
  ~CAddInManagerDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CTreeCtrl* Tree() const { return tree_; }
  CDialogToolBar& ToolBar() { return toolbar_; }
  AddInTreeItem* ItemOf(HTREEITEM node) const;

 private:
  HTREEITEM AddNode(HTREEITEM parent, std::unique_ptr<AddInTreeItem> item,
                    HTREEITEM after = TVI_LAST);
  void ReadLevel(HKEY key, HTREEITEM parent, int depth);
  void ShowNode(HTREEITEM node);
  // Takes the edits into the node; false when a message refused them.
  bool CommitNode(HTREEITEM node);
  void SubmenuView(bool root);
  void CommandView(bool executable);
  void KindLabels(bool executable);
  void OnCommandType();
  void OnSubmenuType();
  void OnAdd();
  void OnDelete();
  void OnMove(bool up);
  void OnBrowse();
  HTREEITEM CopySubtree(HTREEITEM node, HTREEITEM parent, HTREEITEM after);
  void DeleteNode(HTREEITEM node);
  bool Save();
  void FreeAll();
  int ImageOf(const AddInTreeItem& item) const { return item.isSubmenu ? 1 : 0; }

  std::string application_;
  CTreeCtrl* tree_ = nullptr;
  CImageList images_;
  CDialogToolBar toolbar_;
  std::map<HTREEITEM, std::unique_ptr<AddInTreeItem>> items_;
  HTREEITEM root_ = nullptr;
  HTREEITEM shown_ = nullptr;
  bool freed_ = false;
};

// Runs the editor of the application's add-in menu tree modally.
void RunAddInManagerDialog(const std::string& application);

}  // namespace pm::addinmanager
