#pragma once
// The two pages of a node tree's sheet: the name page (name, top-level
// activity, number of levels) and the style page (how the tree is drawn).
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

// Template 547; the tab text comes from the creator (16410 "General").
class CXVNodeNamePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 547 };
  enum { IDC_ACTIVITY = 54700, IDC_LEVELS = 54701, IDC_LEVELS_SPIN = 54702, IDC_NAME = 54703 };
  // The spin control's range; the wrapper checks the number itself.
  static constexpr int kSpinLowest = 2, kSpinHighest = 99;

  explicit CXVNodeNamePropPage(UINT captionId);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CComboBox& Activities() { return m_activities; }
  bool GetEditedName(std::string& name) const override;

  std::string m_strName;
  int m_nLevels = 0;
  BOOL m_bNameWasEmpty = FALSE;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnActivityChosen();
  void OnLevelsChange();
  LRESULT OnSpinScroll(WPARAM, LPARAM);

  CXVEdit m_nameEdit;
  CComboBox m_activities;
  CEdit m_levelsEdit;
  CSpinButtonCtrl m_spin;
  BOOL m_bShown = FALSE;  // set once the controls hold the loaded values
};

// Template 548; the tab text comes from the creator (16411 "Style").
class CXVNodeStylePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 548 };
  enum {
    IDC_NAME = 54800,
    IDC_NAME_LABEL = 54801,
    IDC_BULLET_LAST = 54802,
    IDC_NODE_NUMBERS = 54803,
    IDC_BOXES = 54804,
    IDC_FIT_EACH = 54805,
    IDC_SIZE_PER_ROW = 54806,
    IDC_ONE_SIZE = 54807,
    IDC_INCLUDE_KIT = 54808,
    IDC_INCLUDE_TITLE = 54809,
    IDC_DIAGONAL = 54810,
    IDC_ORTHOGONAL = 54811,
  };

  explicit CXVNodeStylePropPage(UINT captionId);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_bBulletLastLevel = FALSE;
  int m_bShowNodeNumbers = FALSE;
  int m_bShowBoxes = FALSE;
  int m_bIncludeKit = FALSE;
  int m_bIncludeTitle = FALSE;
  int m_nBoxSize = -1;     // radio index; -1 none checked
  int m_nConnection = -1;  // radio index; -1 none checked

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnChoice(UINT) { OnDataChanged(); }
};
