#pragma once
// The "Draw Style" page of a diagram's sheet: how the diagram's boxes are
// drawn (standard, bitmap, shape, shape and bitmap, or each as its own box
// style says) and whether they show names, numbers and ABC data. Every
// button only marks the page modified; the store writes the whole byte.
#include "modelstudio/proppages/base/xv_base_property_page.h"

class CDiagramDrawStylePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 567 };
  enum {
    IDC_NAME = 56700,
    IDC_NAME_LABEL = 56701,
    IDC_STANDARD = 56702,  // the style codes 0 to 4 in order
    IDC_BITMAP = 56703,
    IDC_SHAPE = 56704,
    IDC_SHAPE_AND_BITMAP = 56705,
    IDC_DEFER = 56706,
    IDC_SHOW_NAME = 56707,
    IDC_SHOW_NUMBER = 56708,
    IDC_SHOW_ABC = 56709,
  };
  // Bits of the draw-style byte above the style code.
  enum { kShowName = 8, kShowNumber = 16, kShowAbc = 32, kCodeMask = 7 };

  explicit CDiagramDrawStylePropPage(UINT captionId = 0);

  // The base's answer (FALSE) holds for this page.
  void LoadObject(XVBaseWrapper* wrapper) override;
  // FALSE for a wrapper without the draw style property.
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnChoice(UINT id);
};
