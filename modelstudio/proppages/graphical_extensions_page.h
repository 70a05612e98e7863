#pragma once
// The "Box Style" page of a box's sheet: the standard look, or a custom
// look with a shape of the model's shape list, a bitmap of its bitmap
// dictionary (justified left, centred or right) or both, and whether the
// box shows its name, number and ABC data. Its two combo boxes draw each
// shape and each bitmap as a picture.
#include "modelstudio/proppages/base/xv_base_property_page.h"

class CRDShapeList;
class CRDBitmapList;

// The shapes of a shape list, one empty item per shape with the shape's
// type code as item data, each drawn as its shape.
class CDiagramShapeCombo : public CComboBox {
 public:
  // Nothing for a null list.
  void Fill(const CRDShapeList* shapes);
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  const CRDShapeList* GetShapeList() const { return m_pShapes; }

 private:
  const CRDShapeList* m_pShapes = nullptr;
};

// The bitmaps of a bitmap list in name order, each item named after its
// bitmap with the bitmap's index as item data; the open list shows each
// picture beside its name, the closed combo the name alone.
class CDiagramBitmapCombo : public CComboBox {
 public:
  // Nothing for a null list.
  void Fill(CRDBitmapList* bitmaps);
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  const CRDBitmapList* GetBitmapList() const { return m_pBitmaps; }

 private:
  CRDBitmapList* m_pBitmaps = nullptr;
};

class CGraphicalExtensionsPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 459 };
  enum {
    IDC_STANDARD = 45900,
    IDC_CUSTOM = 45901,
    IDC_BITMAP = 45902,
    IDC_SHAPE = 45903,
    IDC_SHAPE_COMBO = 45904,
    IDC_BITMAP_COMBO = 45905,
    IDC_LEFT = 45906,
    IDC_CENTRE = 45907,
    IDC_RIGHT = 45908,
    IDC_NAME = 45909,
    IDC_NAME_LABEL = 45910,
    IDC_SHOW_NAME = 45911,
    IDC_SHOW_NUMBER = 45912,
    IDC_SHOW_ABC = 45913,
  };
  // The box draw byte: the look code in bits 0-2, then the three Show bits.
  enum {
    kStandard = 0,
    kBitmapOnly = 1,
    kShapeOnly = 2,
    kShapeAndBitmap = 3,
    kCustomNeither = 4,
    kShowName = 8,
    kShowNumber = 16,
    kShowAbc = 32,
  };

  explicit CGraphicalExtensionsPropPage(UINT captionId = 0);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  // FALSE for a wrapper without the box style property.
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CDiagramShapeCombo& ShapeCombo() { return m_shapes; }
  CDiagramBitmapCombo& BitmapCombo() { return m_bitmaps; }

 private:
  void SetStandard(bool on);
  void SetBitmapPart(bool on);
  void SetShapePart(bool on);
  void SetJustification(bool enabled);
  void FallBackToStandard();
  void OnStandard();
  void OnCustom();
  void OnShape();
  void OnBitmap();
  void OnOther(UINT id);
  void OnComboChange();

  CDiagramShapeCombo m_shapes;
  CDiagramBitmapCombo m_bitmaps;
};
