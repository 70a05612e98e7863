#pragma once
// The Arrow Data page of an arrow's property sheet: the entities and
// attributes of the sheet's arrow, with Clear, Migrate, Copy In and the
// entity and attribute editor.
#include "modelstudio/arrows/arrow_data_tree.h"
#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

class XVBaseWrapper;

class CXVArrowDataPropPage : public CXVBasePropertyPage {
 public:
  enum {
    IDD = 527,
    IDC_NAME_LABEL = 52700,
    IDC_NAME = 52701,
    IDC_TREE = 52702,
    IDC_CLEAR = 52703,
    IDC_MIGRATE = 52704,
    IDC_COPY_IN = 52705,
    IDC_ENT_ATT = 52707,
  };

  explicit CXVArrowDataPropPage(const XVModel& model);

  static BOOL IsPageId(UINT id) { return id == IDD; }
  BOOL IsPage(UINT templateId) override { return IsPageId(templateId); }
  // The wrapper's object id (XVBaseObjectIdProp) is the arrow.
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  // The sheet's cancel: the table goes back to the last commit.
  void OnSheetNotify(XVBaseWrapper* wrapper) override;

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  XVArrowAssocData& Data() { return m_data; }
  pm::arrows::ArrowDataTree& Tree() { return m_tree; }

 private:
  void OnClear();
  void OnMigrate();
  void OnCopyIn();
  void OnEntAttEditor();

  XVArrowAssocData m_data;
  pm::arrows::ArrowDataTree m_tree;
};
