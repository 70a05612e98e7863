#pragma once
// The "Color" page: up to three colour roles of an object (for an activity
// text, background and title colours; for an arrow label, arrow and both)
// picked from the model's palette, with a live sample, a palette the user
// can grow by 16 colours and edit, and the default and all-occurrences
// boxes.
#include <memory>

#include "modelstudio/gridcells/xv_palette_ctrl.h"
#include "modelstudio/propframework/core/xvcolor.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

// The sample button: the wrapper draws the sample with the three colours
// the palette shows for the roles.
class CBasePreview : public CButton {
 public:
  void DrawItem(DRAWITEMSTRUCT* item) override;
};

class CXVColorNamePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 515 };
  enum {
    IDC_NAME_LABEL = 51500,
    IDC_NAME = 51501,
    IDC_PALETTE_AREA = 51502,
    IDC_ROLE_A = 51503,
    IDC_ROLE_B = 51504,
    IDC_ROLE_C = 51505,
    IDC_DEFAULT = 51509,
    IDC_ALL_OCCURRENCES = 51510,
    IDC_ADD = 51511,
    IDC_EDIT = 51512,
    IDC_RESET = 51513,
    IDC_PALETTE = 51515,
    IDC_SAMPLE = 51516,
  };

  explicit CXVColorNamePropPage(UINT captionId = 0);
  ~CXVColorNamePropPage() override;

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CXVPaletteContainer* GetPalette() const { return m_pPalette.get(); }
  XVColor& GetColors() { return m_colors; }
  // The colours the sample shows for roles A, B and C.
  void SampleColors(COLORREF& a, COLORREF& b, COLORREF& c);
  CBasePreview& Preview() { return m_preview; }
  // Whether role C stands for A and B together (the wrapper's answer).
  BOOL IsCombined() const { return m_bCombined; }

 protected:
  void OnRole(UINT id);
  void OnAddButton();
  void OnEditButton();
  void OnResetButton();
  void OnCheck(UINT id);
  LRESULT OnPaletteModified(WPARAM modified, LPARAM);

 private:
  std::unique_ptr<CXVPaletteContainer> m_pPalette;
  XVColor m_colors;
  BOOL m_bCombined = FALSE;
  // Set at the end of the initialisation: palette notifications before it
  // neither mark the page nor repaint the sample.
  BOOL m_bReady = FALSE;
  CBasePreview m_preview;
};
