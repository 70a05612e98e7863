#pragma once
// The page setup page: sheet size, margins, diagram area, header and footer
// in inches or millimetres, for the current diagram, the new diagrams of the
// current model or new models. The rules live in core/page_setup_rules.h.
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/proppages/core/page_setup_store.h"

class CXVBasePageSetup : public CXVBasePropertyPage {
 public:
  enum { IDD = 563 };
  enum {
    IDC_SCALE = 56306,
    IDC_INCHES = 56307,
    IDC_MM = 56308,
    IDC_HEADER = 56319,
    IDC_KIT = 56320,
    IDC_CUSTOM_HEADER = 56321,
    IDC_FOOTER = 56322,
    IDC_TITLE = 56323,
    IDC_CUSTOM_FOOTER = 56324,
    IDC_SIZE_HEADING = 56325,
    IDC_HELP = 9,
  };

  explicit CXVBasePageSetup(UINT captionId = 14417);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  pm::proppages::PageSetupValues m_values;
  int m_nLastEdit = 0;

 protected:
  // The subclass's part of load: title and values.
  virtual void LoadValues() = 0;
  // Reads the profile's units, checks the boxes, shows the page.
  void LoadCommon();
  // Takes the edit that had input, as its loss of focus would.
  void CommitPendingEdit();
  void WriteUnits() const;
  void SetUnits(int units);
  void Refill();
  void ShowHeaderFooterState();
  void OnSheetButton(int id);
  void OnHeaderFooter(int id);
  void OnEditUpdate(int id);
  void OnEditKillFocus(int id);

  bool m_bFilling = false;
};

class CCurrentPageSetup : public CXVBasePageSetup {
 public:
  using CXVBasePageSetup::CXVBasePageSetup;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  // Kept by the page after a store; unchecked when it is made.
  BOOL m_bScale = FALSE;

 protected:
  void LoadValues() override;
  pm::proppages::OldPageArea m_old;
};

class CNewDiagramPageSetup : public CXVBasePageSetup {
 public:
  using CXVBasePageSetup::CXVBasePageSetup;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;

 protected:
  void LoadValues() override;
};

class CNewModelPageSetup : public CXVBasePageSetup {
 public:
  using CXVBasePageSetup::CXVBasePageSetup;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;

 protected:
  void LoadValues() override;
};
