/*
 * Declares six pages that share one pattern: a dialog template id, control ids built from it,
 * public value members and protected control wrappers. LoadObject takes the values from the
 * wrapper it is given, DoDataExchange moves them between members and controls, and StoreObject
 * hands them back. IsPage ties an instance to its template id, the same id the page factory
 * switches on. The General page is the only one here that overrides ValidateObject; the other five
 * keep the inherited check.
 */
#pragma once
// The pages of a model's settings: General, Purpose, Numbering, Display,
// Layout and ABC Units. Each edits the XVModel behind its sheet: a model, or
// with none the defaults for new models in the default settings section.
// A store runs the setters in a fixed order and stops at the first failure.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/gridcells/xv_zoom_button.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

class XVModel;

// "General" (542): name, project, author and initials, time frame and the
// CRUD/IRUN rules.
class CXVModelGeneralPropPage : public CXVBasePropertyPage {
 public:
  // The page factory uses this value as a case label, so it must differ from that of the other
  // pages: a duplicate there does not compile.
  enum { IDD = 542 };
  // Control ids are the template id times 100 plus an offset, here 542 * 100 = 54200 for the
  // first. The other five pages follow the same scheme, which keeps ids from colliding between
  // pages as long as an offset stays below 100.
  enum {
    IDC_NAME_EDIT = 54200,
    IDC_PROJECT = 54201,
    IDC_AUTHOR = 54202,
    IDC_INITIALS = 54203,
    IDC_ASIS = 54204,
    IDC_TOBE = 54205,
    IDC_RULES = 54206,
  };
  CXVModelGeneralPropPage();
  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strName, m_strProject, m_strAuthor, m_strInitials;
  // Starts at -1 and not 0, so a page that has not been loaded does not look like one with its
  // first choice selected.
  int m_nTimeFrame = -1;
  int m_bRules = 0;

 protected:
  // The direction travels in dx: UpdateData(FALSE) writes the members to the controls,
  // UpdateData(TRUE) reads the controls back. Until such a read, a member can lag behind what the
  // user typed.
  void DoDataExchange(CDataExchange* dx) override;
  void OnRules();
  void OnTimeFrame(UINT id);
  void OnAuthorKillFocus();

  CXVEdit m_nameEdit, m_projectEdit, m_authorEdit, m_initialsEdit;
};

// "Purpose" (541): the purpose and viewpoint texts with their zoom buttons.
class CXVModelPurposePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 541 };
  enum {
    IDC_NAME = 54100,
    IDC_NAME_LABEL = 54101,
    IDC_PURPOSE = 54102,
    IDC_PURPOSE_ZOOM = 54103,
    IDC_VIEWPOINT = 54104,
    IDC_VIEWPOINT_ZOOM = 54105,
  };
  CXVModelPurposePropPage();
  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strPurpose, m_strViewpoint;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPurposeZoom();
  void OnViewpointZoom();

  CXVEdit m_purposeEdit, m_viewpointEdit;
  // Declared after the edits, so the buttons are destroyed first and cannot outlive the edits they
  // may point to.
  CXVZoomButton m_purposeZoom, m_viewpointZoom;
};

// "Numbering" (543).
class CXVModelPresentationPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 543 };
  enum {
    IDC_NAME = 54300,
    IDC_NAME_LABEL = 54301,
    IDC_PREFIX = 54302,
    IDC_SHOW_ACT_PREFIX = 54304,
    IDC_PERSISTENT = 54305,
    // Only the first id of the group has a name. 54307 and 54308 are taken as well, so a new
    // control must not use them; the same goes for 54311 below.
    IDC_ACT_NUMBERING = 54306,  // 54306-54308
    IDC_SHOW_DGR_PREFIX = 54309,
    IDC_DGR_NUMBERING = 54310,  // 54310, 54311
    IDC_DS_PREFIX = 54312,
    IDC_NEXT_DS = 54313,
    IDC_EXT_PREFIX = 54314,
    IDC_NEXT_EXT = 54315,
    IDC_NEXT_UOW = 54316,
  };
  CXVModelPresentationPropPage();
  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strPrefix;
  // These initial values stand only until a load replaces them. The three counters start at 1, the
  // flags and choices at 0.
  int m_bShowActPrefix = 0, m_bPersistent = 0, m_nActNumbering = 0, m_bShowDgrPrefix = 0,
      m_nDgrNumbering = 0, m_bDsPrefix = 0, m_nNextDs = 1, m_bExtPrefix = 0, m_nNextExt = 1,
      m_nNextUow = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnClicked(UINT id);

  CXVEdit m_prefixEdit, m_uowEdit;
  // Braces are needed to pass constructor arguments here, as a default member initializer cannot
  // use parentheses.
  CXVNumEdit m_dsEdit{FALSE, 0}, m_extEdit{FALSE, 0};
};

// "Display" (544).
class CXVModelDisplayPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 544 };
  enum {
    IDC_NAME_LABEL = 54400,
    IDC_NAME = 54401,
    // The checks come in two runs, 54402-54409 (eight, ending with IDC_ABC_DATA) and 54413-54417
    // (five), which gives the 13 elements of m_checks. The three ids between the runs belong to
    // the unit choice, so a loop over the checks cannot simply count from 54402 to 54417.
    IDC_FIRST_CHECK = 54402,
    IDC_ABC_DATA = 54409,
    IDC_ABC_UNIT = 54410,  // 54410-54412
    IDC_SHADOWS = 54413,
    IDC_OPR_LABEL = 54418,  // 54418-54420
  };
  CXVModelDisplayPropPage();
  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // 54402-54409 and 54413-54417, in the order of the setters.
  int m_checks[13] = {};
  int m_nAbcUnit = 0;
  int m_nOprLabel = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The id parameter lets one handler serve many buttons.
  void OnClicked(UINT id);
  void EnableAbcUnits(bool enable);
};

// "Layout" (545).
class CXVModelLayoutPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 545 };
  enum {
    IDC_NAME_LABEL = 54500,
    IDC_NAME = 54501,
    IDC_MOVABLE = 54502,
    IDC_RESIZABLE = 54503,
    // A radio index follows the tab order and not the ids: index 0 is 54504, index 1 is 54506 and
    // index 2 is 54505. Changing the tab order in the template would change the meaning of the
    // index.
    IDC_FIT_NAME = 54504,  // 54504, 54506, 54505 in tab order
    IDC_AUTO_SPACE = 54507,
    IDC_SORT = 54508,
    IDC_BREAK = 54509,
    IDC_BREAK_H = 54510,
    IDC_BREAK_V = 54511,
  };
  CXVModelLayoutPropPage();
  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_bMovable = 0, m_bResizable = 0, m_nFitName = 0, m_bAutoSpace = 0, m_bSort = 0, m_bBreak = 0,
      m_nBreakDir = -1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnClicked(UINT id);
  void OnAutoSpace();
  void OnBreak();
};

// "ABC Units" (546): currency, placement, symbol, decimals, time unit.
class CXVModelABCUnitsPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 546 };
  enum {
    IDC_NAME_LABEL = 54600,
    IDC_NAME = 54601,
    IDC_CURRENCY = 54602,
    IDC_PLACEMENT = 54603,
    IDC_SYMBOL = 54604,
    IDC_DGR_DECIMALS = 54605,
    IDC_DGR_SPIN = 54606,
    IDC_RPT_DECIMALS = 54607,
    IDC_RPT_SPIN = 54608,
    IDC_TIME_UNIT = 54609,
    IDC_FREQ_DECIMALS = 54610,
    IDC_FREQ_SPIN = 54611,
    IDC_DUR_DECIMALS = 54612,
    IDC_DUR_SPIN = 54613,
  };
  CXVModelABCUnitsPropPage();
  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strCurrency, m_strSymbol, m_strTimeUnit;
  int m_nDgrDecimals = 0, m_nRptDecimals = 0, m_nFreqDecimals = 0, m_nDurDecimals = 0;
  int m_nPlacement = -1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Takes the symbol as an argument, so a caller can pass text that has not yet been exchanged
  // into m_strSymbol.
  void FillPlacements(const std::string& symbol);
  void OnChanged();
  void OnSymbolKillFocus();

  CXVEdit m_symbolEdit, m_dgrEdit, m_rptEdit, m_freqEdit, m_durEdit;
  // One for each of the four decimals fields. Their ids (54606, 54608, 54611, 54613) are not
  // evenly spaced, so they cannot be computed from the first one and the array index.
  CSpinButtonCtrl m_spins[4];
  int m_nStoredPlacement = 1;
};
