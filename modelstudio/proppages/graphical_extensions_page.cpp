/*
 * Edits a box's style on a dialog page and paints the shape and bitmap choices as pictures in two
 * combos. LoadObject fills the combos from the model's role dictionary and turns the wrapper's
 * style byte into button states; StoreObject reads the buttons back into such a byte. In between,
 * the click handlers keep the buttons consistent and report changes through OnDataChanged. The
 * buttons themselves hold the page's state, so there are no member copies to keep in step.
 */
#include "modelstudio/proppages/graphical_extensions_page.h"

#include "modelstudio/gridcells/xv_picture_cells.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "procdata/core/model.h"
#include "procdata/geometry/role_dict.h"

using Page = CGraphicalExtensionsPropPage;

namespace {

CButton* Button(CWnd& page, int id) { return static_cast<CButton*>(page.GetDlgItem(id)); }
void Check(CWnd& page, int id, bool on) {
  if (CButton* b = Button(page, id)) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}
bool Checked(CWnd& page, int id) {
  CButton* b = Button(page, id);
  return b && b->GetCheck() == BST_CHECKED;
}
void Enable(CWnd& page, int id, bool on) {
  if (CWnd* w = page.GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}
void Show(CWnd& page, int id, bool on) {
  if (CWnd* w = page.GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// The list's item is drawn as the open list's line unless it is the
// closed combo's field.
bool InOpenList(const DRAWITEMSTRUCT& item) { return (item.itemState & ODS_COMBOBOXEDIT) == 0; }

}  // namespace

// --- CDiagramShapeCombo ---

void CDiagramShapeCombo::Fill(const CRDShapeList* shapes) {
  if (!shapes) return;
  m_pShapes = shapes;
  CRDShapeListIter it(shapes);
  it.Reset();
  int position = 0;
  while (it.Advance()) {
    const CRDBaseShape* shape = it.GetCurrentItem();
    if (!shape) break;
    // InsertString keeps the given position even in a sorted combo, so the shapes stay in list
    // order. The text is empty because DrawItem paints from the item data.
    const int item = InsertString(position++, "");
    if (item >= 0) SetItemData(item, static_cast<DWORD_PTR>(shape->GetShapeType()));
  }
}

void CDiagramShapeCombo::DrawItem(DRAWITEMSTRUCT* item) {
  // Windows passes an item id of -1 for an empty combo; itemID is unsigned, so the cast is what
  // makes that value testable.
  if (!item || static_cast<int>(item->itemID) < 0 || static_cast<int>(item->itemID) >= GetCount())
    return;
  const bool highlighted = InOpenList(*item) && (item->itemState & ODS_SELECTED) != 0;
  pm::gridcells::DrawShapeLine(item->hDC, item->rcItem, static_cast<long>(item->itemData),
                               highlighted, true);
}

void CDiagramShapeCombo::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = pm::gridcells::kShapeLineHeight;
}

// --- CDiagramBitmapCombo ---

void CDiagramBitmapCombo::Fill(CRDBitmapList* bitmaps) {
  if (!bitmaps) return;
  ResetContent();
  // Only the pointer is kept and DrawItem reads through it at each paint, so the list has to
  // outlive its use by the combo.
  m_pBitmaps = bitmaps;
  CRDBitmapListIter it(bitmaps);
  it.Reset();
  while (it.Advance()) {
    const CRDBitmapImage* image = it.GetCurrentItem();
    if (!image) continue;
    const int item = AddString(image->GetBitmapName().c_str());
    // Sorting may put the item anywhere, so the bitmap's index travels as item data: a bitmap with
    // index 5 can be the first item and is still drawn, selected and stored as 5.
    if (item >= 0) SetItemData(item, static_cast<DWORD_PTR>(it.GetCurrentIndex()));
  }
}

void CDiagramBitmapCombo::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !m_pBitmaps) return;
  // An index no longer in the list draws nothing.
  const long index = static_cast<long>(item->itemData);
  if (static_cast<int>(item->itemID) < 0 || !m_pBitmaps->IsValidIndex(index)) return;
  pm::gridcells::DrawBitmapLine(item->hDC, item->rcItem, *m_pBitmaps->GetItemAt(index),
                                InOpenList(*item), (item->itemState & ODS_SELECTED) != 0);
}

void CDiagramBitmapCombo::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = pm::gridcells::kBitmapLineHeight;
}

// --- CGraphicalExtensionsPropPage ---

Page::CGraphicalExtensionsPropPage(UINT captionId) : CXVBasePropertyPage(0, IDD, captionId) {}

BOOL Page::OnInitDialog() {
  // Both combos are attached before the base call, which loads the page and so fills them.
  m_bitmaps.SubclassDlgItem(IDC_BITMAP_COMBO, this);
  m_shapes.SubclassDlgItem(IDC_SHAPE_COMBO, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

// The standard look only greys the Show boxes; their check marks stay, and StoreObject still reads
// them.
void Page::SetStandard(bool on) {
  Check(*this, IDC_STANDARD, on);
  for (int id : {IDC_SHOW_NAME, IDC_SHOW_NUMBER, IDC_SHOW_ABC}) Enable(*this, id, !on);
}

// Shares the custom button with SetShapePart, so when both run the later call decides its mark.
// Callers that use both pass the same value.
void Page::SetBitmapPart(bool on) {
  Check(*this, IDC_CUSTOM, on);
  Enable(*this, IDC_BITMAP, on);
  Check(*this, IDC_BITMAP, on);
  SetJustification(on);
  Enable(*this, IDC_BITMAP_COMBO, on);
}

void Page::SetShapePart(bool on) {
  Check(*this, IDC_CUSTOM, on);
  Enable(*this, IDC_SHAPE, on);
  Check(*this, IDC_SHAPE, on);
  Enable(*this, IDC_SHAPE_COMBO, on);
}

void Page::SetJustification(bool enabled) {
  for (int id : {IDC_LEFT, IDC_CENTRE, IDC_RIGHT}) Enable(*this, id, enabled);
}

void Page::FallBackToStandard() {
  for (int id : {IDC_SHAPE, IDC_BITMAP, IDC_SHOW_NAME, IDC_SHOW_NUMBER, IDC_SHOW_ABC})
    Enable(*this, id, false);
  Check(*this, IDC_STANDARD, true);
  Check(*this, IDC_CUSTOM, false);
}

void Page::LoadObject(XVBaseWrapper* wrapper) {
  sModel* model = wrapper ? wrapper->GetBaseModel() : nullptr;
  if (!model || !model->role_dict) return;
  m_bitmaps.Fill(model->role_dict->GetBitmapList());
  m_shapes.Fill(model->role_dict->GetShapeList());
  auto* prop = dynamic_cast<XVGraphicalExtensionsProp*>(wrapper);
  if (!prop) return;
  // Searches by item data, since a position says nothing about the stored code. Without a match,
  // as for -1, nothing is selected.
  auto select = [](CComboBox& combo, int data) {
    combo.SetCurSel(-1);
    for (int i = 0; i < combo.GetCount(); ++i) {
      if (static_cast<int>(combo.GetItemData(i)) == data) {
        combo.SetCurSel(i);
        break;
      }
    }
  };
  select(m_bitmaps, prop->GetBitmap());
  select(m_shapes, prop->GetShape());

  const int flags = prop->GetStyleFlags();
  // The low three bits hold the look. Flags of 43 (32 + 8 + 3) give 3 here, shape and bitmap, and
  // the tests further down tick name and ABC but not number.
  switch (flags & 7) {
    case kStandard:
      SetStandard(true);
      SetBitmapPart(false);
      SetShapePart(false);
      SetJustification(false);
      break;
    case kBitmapOnly:
      SetStandard(false);
      SetBitmapPart(true);
      SetJustification(true);
      // SetShapePart(false) would also clear the custom button, so the shape controls are enabled
      // directly, ready for a shape to be added.
      Enable(*this, IDC_SHAPE, true);
      Enable(*this, IDC_SHAPE_COMBO, true);
      break;
    case kShapeOnly:
      SetStandard(false);
      SetShapePart(true);
      Enable(*this, IDC_BITMAP, true);
      Enable(*this, IDC_BITMAP_COMBO, true);
      SetJustification(false);
      break;
    case kShapeAndBitmap:
      SetStandard(false);
      SetBitmapPart(true);
      SetShapePart(true);
      SetJustification(true);
      break;
    default:  // 4 to 7 change nothing
      break;
  }
  Check(*this, IDC_SHOW_NAME, (flags & kShowName) != 0);
  Check(*this, IDC_SHOW_NUMBER, (flags & kShowNumber) != 0);
  Check(*this, IDC_SHOW_ABC, (flags & kShowAbc) != 0);

  // Hiding a box leaves its check mark in place, so StoreObject still carries the hidden flag
  // through.
  if (auto* box = dynamic_cast<BaseActivityPSWrapper*>(wrapper)) {
    const int kind = box->GetBoxKind();
    if (kind == 6) Show(*this, IDC_SHOW_NUMBER, false);
    if (kind < 1 || kind > 3) Show(*this, IDC_SHOW_ABC, false);
  }
  const int justification = prop->GetBitmapAlignment();
  // Relies on consecutive ids: 0, 1 and 2 are left, centre and right, and another value ticks
  // none.
  for (int j = 0; j <= 2; ++j) Check(*this, IDC_LEFT + j, j == justification);
}

BOOL Page::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* prop = dynamic_cast<XVGraphicalExtensionsProp*>(wrapper);
  if (!prop) return FALSE;
  // CB_ERR (-1) when nothing is selected.
  auto chosen = [](CComboBox& combo) {
    const int item = combo.GetCurSel();
    return item < 0 ? CB_ERR : static_cast<int>(combo.GetItemData(item));
  };
  prop->SetBitmap(chosen(m_bitmaps));
  prop->SetShape(chosen(m_shapes));

  int code = kStandard;
  if (!Checked(*this, IDC_STANDARD)) {
    // The later tests override this one, so it holds only when custom is on and both parts are
    // off.
    if (Checked(*this, IDC_CUSTOM)) code = kCustomNeither;
    const bool bitmap = Checked(*this, IDC_BITMAP), shape = Checked(*this, IDC_SHAPE);
    if (bitmap && !shape) code = kBitmapOnly;
    if (shape && !bitmap) code = kShapeOnly;
    if (shape && bitmap) code = kShapeAndBitmap;
  }
  // The Show flags lie above the look code, so adding sets separate bits: both parts with name and
  // ABC give 3 + 8 + 32 = 43. The largest sum, 4 + 56 = 60, fits the byte.
  if (Checked(*this, IDC_SHOW_NAME)) code += kShowName;
  if (Checked(*this, IDC_SHOW_NUMBER)) code += kShowNumber;
  if (Checked(*this, IDC_SHOW_ABC)) code += kShowAbc;
  prop->SetStyleFlags(static_cast<BYTE>(code));
  // With none of the three ticked, the property keeps its alignment.
  for (int j = 0; j <= 2; ++j)
    if (Checked(*this, IDC_LEFT + j)) prop->SetBitmapAlignment(static_cast<BYTE>(j));
  return TRUE;
}

void Page::OnStandard() {
  SetStandard(true);
  SetBitmapPart(false);
  SetShapePart(false);
  SetJustification(false);
  OnDataChanged();
}

// Begins the custom look with the shape part ticked, so that it has a part from the start.
void Page::OnCustom() {
  SetStandard(false);
  Enable(*this, IDC_SHAPE, true);
  Enable(*this, IDC_BITMAP, true);
  SetShapePart(true);
  OnDataChanged();
}

void Page::OnShape() {
  if (Checked(*this, IDC_SHAPE)) {
    Enable(*this, IDC_SHAPE_COMBO, true);
  } else {
    // With no bitmap either, nothing custom is left. Setting a check from code sends no click, so
    // the other handlers do not run in turn.
    if (!Checked(*this, IDC_BITMAP)) FallBackToStandard();
    Enable(*this, IDC_SHAPE_COMBO, false);
  }
  OnDataChanged();
}

void Page::OnBitmap() {
  if (Checked(*this, IDC_BITMAP)) {
    SetJustification(true);
    Enable(*this, IDC_BITMAP_COMBO, true);
  } else {
    if (!Checked(*this, IDC_SHAPE)) FallBackToStandard();
    Enable(*this, IDC_BITMAP_COMBO, false);
    SetJustification(false);
  }
  OnDataChanged();
}

void Page::OnOther(UINT) { OnDataChanged(); }
void Page::OnComboChange() { OnDataChanged(); }

const pm::platform::ui::MessageMap* Page::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once, on first use. The two range entries need the ids from left to right, and from name
  // to ABC, to stay consecutive.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_STANDARD, &Page::OnStandard), OnCommandEntry(IDC_CUSTOM, &Page::OnCustom),
       OnCommandEntry(IDC_SHAPE, &Page::OnShape), OnCommandEntry(IDC_BITMAP, &Page::OnBitmap),
       OnControlEntry(IDC_SHAPE_COMBO, CBN_SELCHANGE, &Page::OnComboChange),
       OnControlEntry(IDC_BITMAP_COMBO, CBN_SELCHANGE, &Page::OnComboChange),
       OnCommandRangeEntry(IDC_LEFT, IDC_RIGHT, &Page::OnOther),
       OnCommandRangeEntry(IDC_SHOW_NAME, IDC_SHOW_ABC, &Page::OnOther)}};
  return &map;
}
