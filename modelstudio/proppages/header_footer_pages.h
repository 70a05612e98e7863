#pragma once
// The Header/Footer page: the field printed in each of the six places of a
// custom header and footer, for the current diagram, the new diagrams of the
// current model or new models.
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/proppages/core/header_footer_fields.h"

class CBaseHdrFtrPPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 564 };
  enum { IDC_FIRST_FIELD = 56400, IDC_NAME = 56406, IDC_NAME_LABEL = 56407 };

  explicit CBaseHdrFtrPPage(UINT captionId = 0);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  pm::proppages::HeaderFooterCodes m_codes{};

 protected:
  // Where the subclass keeps the six codes.
  virtual void LoadCodes() = 0;
  virtual void StoreCodes() = 0;
  void OnSelChange();
};

// The six field bytes of the current window's page.
class CCurrentHdrFtrPPage : public CBaseHdrFtrPPage {
 public:
  using CBaseHdrFtrPPage::CBaseHdrFtrPPage;

 protected:
  void LoadCodes() override;
  void StoreCodes() override;
};

// The current model's fields for new diagrams.
class CNewDiagramHdrFtrPPage : public CBaseHdrFtrPPage {
 public:
  using CBaseHdrFtrPPage::CBaseHdrFtrPPage;

 protected:
  void LoadCodes() override;
  void StoreCodes() override;
};

// "HdrFootFields" of the default settings section.
class CNewModelHdrFtrPPage : public CBaseHdrFtrPPage {
 public:
  using CBaseHdrFtrPPage::CBaseHdrFtrPPage;

 protected:
  void LoadCodes() override;
  void StoreCodes() override;
};
