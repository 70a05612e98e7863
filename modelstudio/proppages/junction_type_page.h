#pragma once
// The "Type" page of an IDEF3 junction: asynchronous or synchronous AND,
// asynchronous or synchronous OR, or exclusive OR, each a radio button
// beside its picture.
#include "modelstudio/proppages/base/xv_base_property_page.h"

class CXVJunctionTypePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 554 };
  enum {
    IDC_ASYNC_AND = 55400,
    IDC_ASYNC_OR = 55401,
    IDC_XOR = 55402,
    IDC_SYNC_AND = 55403,
    IDC_SYNC_OR = 55404,
    IDC_NAME = 55405,
    IDC_NAME_LABEL = 55406,
  };
  // Junction types 5 to 9 (the box kind is the type + 2).
  enum { kAsyncAnd = 5, kSyncAnd = 6, kAsyncOr = 7, kSyncOr = 8, kXor = 9 };

  CXVJunctionTypePropPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The radio button of a type; 0 for a value outside 5 to 9.
  static int ButtonOfType(int type);

  int m_nType = 0;

 protected:
  void ChooseType(int type);
  void OnTypeButton(UINT id);
};
