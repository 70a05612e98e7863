#pragma once
// The first page of the Properties sheet, "Property Tree" (164): the
// property tree of the selected element's model object, a check box at
// every single value. Checking and unchecking leaves chooses what the
// section reports, through the layout manager.
#include <memory>

#include "platform/qt/qt_propsheet.h"
#include "platform/qt/qt_treectrl.h"
#include "reports/rptdesigner/core/layout_manager.h"

inline constexpr UINT IDD_JXR_PROPERTY_TREE = 164;
inline constexpr int IDC_PROPERTY_TREE = 1039;

class CJXRPropertiesSheet;

// The tree control of the page: a click anywhere on an item toggles it.
class CJXRPropertyTreeCtrl : public CTreeCtrl {
 public:
  std::function<void(HTREEITEM)> onClick;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CJXRTreePage : public CPropertyPage {
 public:
  // The data of one item.
  struct ItemData {
    WORD state = 0;
    CJXRModelObjectProperty* node = nullptr;  // owned by the property tree
  };

  CJXRTreePage();
  ~CJXRTreePage() override;

  void ShowElement(int index, const CIdPath* path);
  void DropNode(const CIdPath* path);
  // A click on the item (as the user's).
  void Toggle(HTREEITEM item, bool user);

  CJXRPropertyTreeCtrl& Tree() { return m_tree; }
  int GetItemState(HTREEITEM item) const;
  CJXRModelObjectProperty* GetRoot() const { return m_pRoot; }
  // The child of `parent` (null: the root) whose text is `name`.
  HTREEITEM FindChild(HTREEITEM parent, const CString& name) const;

  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CJXRPropertiesSheet* Sheet() const;
  void Rebuild(const ID_OBJECT* id, const CQueryTree* tree);
  HTREEITEM InsertNode(HTREEITEM parent, CJXRModelObjectProperty* node, WORD state);
  void ExpandItem(HTREEITEM item);
  void ExpandAlong(HTREEITEM item, const CQueryNode* query);
  void SetState(HTREEITEM item, WORD state);
  void ReleaseRoot();
  ItemData* DataOf(HTREEITEM item) const;
  void ShowCheck(HTREEITEM item, bool selected);
  // The toggle; `deselecting` is the deselection of the option another
  // exclusive option replaced.
  void Flip(HTREEITEM item, bool user, bool deselecting);
  void Collapse(HTREEITEM item);

  CJXRModelObjectProperty* m_pRoot = nullptr;
  CJXRPropertyTreeCtrl m_tree;
};
