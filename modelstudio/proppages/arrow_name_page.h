#pragma once
// The "Name" page of arrows: name and author, every arrow name of the model
// in a tree (choosing one joins the arrow to it), and whether a new name
// replaces the name everywhere in the model.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/qt/qt_sfttree.h"
#include "uiresources/string_ids.h"

// The tree of arrow names: tells its page when the user moves the selection.
class CXVArrowNameTree : public CSftTree {
 public:
  std::function<void()> selectionChanged;
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;
};

class CXVArrowNamePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 525 };
  enum {
    IDC_NAME = 52500,
    IDC_TREE = 52501,
    IDC_NAME_LABEL = 52506,
    IDC_REPLACE_ALL = 52507,
    IDC_AUTHOR = 52508,
  };

  CXVArrowNamePropPage();
  // The label in front of the name: 14188 "Arrow Name:" on the arrow sheet.
  void SetLabelText(pm::uiresources::StringId stringId);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strName;
  std::string m_strLabel;
  std::string m_strAuthor;
  int m_nLastSelection = -1;
  BOOL m_bReplaceAll = FALSE;
  BOOL m_bReloading = FALSE;

  CXVArrowNameTree& NameTree() { return m_tree; }
  void OnTreeSelection();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnReplaceAll();
  void FillTree();
  void SyncTree();

  CButton m_replaceAll;
  CXVArrowNameTree m_tree;
  CXVEdit m_nameEdit;
  CXVEdit m_authorEdit;
};
