#pragma once
// The "Style" page of arrows and swim lanes: the line thickness and, where
// the diagram kind knows them, the arrow type, each with how far the choice
// reaches (all instances, the default for new arrows, this segment only).
#include <memory>

#include "modelstudio/gridcells/arrow_width_combo.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

class XVBaseArrowStyleProp;

// Draws a picture button: its bitmap centred and ANDed onto the button's
// surface, so that the picture's white leaves the surface as it is.
class CArrowPictureButton : public CButton {
 public:
  explicit CArrowPictureButton(UINT bitmapId) : m_nBitmap(bitmapId) {}
  void DrawItem(DRAWITEMSTRUCT* item) override;

 private:
  UINT m_nBitmap;
};

class CXVArrowStylePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 526 };
  enum {
    IDC_PRECEDENCE_PICTURE = 52600,
    IDC_PRECEDENCE = 52601,
    IDC_RELATIONAL_PICTURE = 52602,
    IDC_RELATIONAL = 52603,
    IDC_OBJECT_FLOW_PICTURE = 52604,
    IDC_OBJECT_FLOW = 52605,
    IDC_BIDIRECTIONAL_PICTURE = 52606,
    IDC_BIDIRECTIONAL = 52607,
    IDC_THICKNESS = 52608,
    IDC_TYPE_ALL = 52609,
    IDC_TYPE_DEFAULT = 52610,
    IDC_NAME_LABEL = 52611,
    IDC_NAME = 52612,
    IDC_TYPE_SEGMENT = 52613,
    IDC_WIDTH_SEGMENT = 52614,
    IDC_WIDTH_ALL = 52615,
    IDC_WIDTH_DEFAULT = 52616,
    IDC_TYPE_GROUP = 52617,
    IDC_REFERENT_PICTURE = 52618,
    IDC_REFERENT = 52619,
  };

  CXVArrowStylePropPage();
  ~CXVArrowStylePropPage() override;

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The radio button of a type code 0 to 4; 0 for another.
  static int RadioOfType(int type);
  int GetArrowType() const { return m_nArrowType; }
  CArrowWidthComboBox& Thickness() { return m_thickness; }

 protected:
  void OnTypeRadio(UINT id);
  // 52609/52613 and 52615/52614 exclude each other.
  void OnScopeBox(UINT id);
  void OnChanged();
  void ShowAllInstanceBoxes(XVBaseArrowStyleProp& style, bool widthToo);

 private:
  CArrowWidthComboBox m_thickness;
  CArrowPictureButton m_pictures[5];
  int m_nArrowType = -1;
};
