#pragma once
// The pages of organization charts: the first page of the chart wizard
// (name, top box and author), the subordinate boxes page (the level below a
// box, also the wizard's second page), the box name page (what one box
// stands for) and the style page (how the chart's boxes are drawn).
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/qt/qt_sfttree.h"
#include "uiresources/command_ids.h"

class CRDRoleDictionary;
struct sModel;

class CNewOrgChartDgmWizPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 562 };
  enum {
    IDC_NAME = 56200,
    IDC_AUTHOR = 56201,
    IDC_ROLE_GROUP = 56202,
    IDC_ROLE = 56203,
    IDC_RESOURCE = 56205,
    IDC_GROUP_DICTIONARY = NumberOf(pm::uiresources::kCmdDictionaryRoleGroup),
    IDC_ROLE_DICTIONARY = NumberOf(pm::uiresources::kCmdDictionaryRole),
    IDC_RESOURCE_DICTIONARY = NumberOf(pm::uiresources::kCmdDictionaryResource),
  };

  CNewOrgChartDgmWizPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  bool GetEditedName(std::string& name) const override;

  CComboBox& RoleGroups() { return m_roleGroups; }
  CComboBox& Roles() { return m_roles; }
  CComboBox& Resources() { return m_resources; }

  // The rows added; 0 without a model or role dictionary.
  int FillRoleGroups(XVBaseWrapper* wrapper);
  void FillRoles();
  void FillResources();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnRoleGroupChanged();
  void OnRoleChanged();
  void OnNameChanged();
  void OnGroupDictionary() { OpenDictionary(IDC_GROUP_DICTIONARY); }
  void OnRoleDictionary() { OpenDictionary(IDC_ROLE_DICTIONARY); }
  void OnResourceDictionary() { OpenDictionary(IDC_RESOURCE_DICTIONARY); }
  void OpenDictionary(UINT command);
  // Next and Finish of the wizard follow the name field.
  void EnableWizardButtons();
  CRDRoleDictionary* Dictionary() const;

  std::string m_strEmptyBox;
  CComboBox m_roleGroups, m_roles, m_resources;
};

class COrgChartNextLevelPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 539 };
  enum {
    IDC_ROLE_GROUP = 54000,
    IDC_ADD = 54001,
    IDC_REMOVE = 54002,
    IDC_AVAILABLE = 54003,
    IDC_SELECTED = 54004,
    IDC_UP = 54005,
    IDC_DOWN = 54006,
  };
  enum class Fill { kInitial, kRebuild };

  explicit COrgChartNextLevelPropPage(UINT captionId = 14403);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  // Asks before removed subordinates take boxes of their own with them.
  BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CComboBox& RoleGroups() { return m_roleGroups; }
  CListBox& Available() { return m_available; }
  CListBox& Selected() { return m_selected; }

  int FillRoleGroupList();
  void FillLists(Fill mode);
  void Add();
  void Remove();
  void MoveUp();
  void MoveDown();
  void UpdateButtons();

 protected:
  void DoDataExchange(CDataExchange*) override {}
  void OnRoleGroupChanged() { FillLists(Fill::kRebuild); }
  CRDRoleDictionary* Dictionary() const;
  // The subordinate associations of the wrapper's box, when it has the box
  // interface; empty otherwise.
  std::vector<int> CurrentSubordinates() const;
  // The associations the Selected list holds, in its order (-1 an empty box).
  std::vector<int> ListedSubordinates() const;
  // The role group chosen in the list at the top; -1 for none.
  long ChosenRoleGroup() const;
  // Moves the selected list's row to `to` with its item data, selected.
  void MoveRow(int from, int to);

  std::string m_strEmptyBox;
  CComboBox m_roleGroups;
  CListBox m_available, m_selected;
  CBitmapButton m_add, m_remove, m_up, m_down;
};

class COrgChartNextLevelWizPage : public COrgChartNextLevelPropPage {
 public:
  COrgChartNextLevelWizPage() : COrgChartNextLevelPropPage(0) {}
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL OnInitDialog() override;
};

// A tree of the box name page: its selection changes go to the page.
class COrgChartBoxTree : public CSftTree {
 public:
  std::function<void()> onSelChange;
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;
};

class COrgChartBoxNamePPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 540 };
  enum { IDC_ROLE_TREE = 53501, IDC_ROLE_GROUP = 53502, IDC_RESOURCE_TREE = 53505 };

  explicit COrgChartBoxNamePPage(UINT captionId = 14404);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CComboBox& RoleGroups() { return m_roleGroups; }
  COrgChartBoxTree& RoleTree() { return m_roleTree; }
  COrgChartBoxTree& ResourceTree() { return m_resourceTree; }
  int GetCurrentAssociation() const { return m_nCurrent; }

  int FillRoleGroups(long group);
  int FillRoleTree();
  int FillResourceTree();

 protected:
  void DoDataExchange(CDataExchange*) override {}
  void OnRoleGroupChanged();
  void OnRoleChanged();
  void OnResourceChanged();
  CRDRoleDictionary* Dictionary() const;

  int m_nCurrent = -1;
  int m_nLoaded = -1;
  long m_nRoleGroup = -1;
  std::vector<long> m_used;
  std::vector<long> m_candidates;
  CComboBox m_roleGroups;
  COrgChartBoxTree m_roleTree, m_resourceTree;
};

class CXVOrgChartBoxStylePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 495 };
  enum {
    IDC_SHOW_BOXES = 49500,
    IDC_INCLUDE_KIT = 49501,
    IDC_INCLUDE_TITLE = 49502,
    IDC_FIT_EACH = 49503,
    IDC_SIZE_PER_ROW = 49504,
    IDC_ALL_ONE_SIZE = 49505,
    IDC_NAME = 49506,
    IDC_NAME_LABEL = 49507,
    IDC_STANDARD = 49508,
    IDC_BITMAP = 49509,
    IDC_SHAPE = 49510,
    IDC_ROLE_NAME = 49511,
    IDC_RESOURCE_NAME = 49512,
    IDC_GROUP_NAME = 49513,
  };

  explicit CXVOrgChartBoxStylePropPage(UINT captionId = 16411);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_nBoxSize = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnButton() { OnDataChanged(); }
  bool Checked(int id) const;
  void Check(int id, bool on);
};
