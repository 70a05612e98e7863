/*
 * Shows and stores an arrow's line width and type, and how far each choice reaches. Loading reads
 * both from the wrapper's XVBaseArrowStyleProp and hides the controls that do not suit the object;
 * clicks on the radio buttons keep the type in m_nArrowType, while the width stays in the combo
 * box until StoreObject reads it. The table of type codes links each code with its radio button
 * and picture. OnSetActive works out the visible "all instances" boxes again each time the page
 * comes up.
 */
#include "modelstudio/proppages/arrow_style_page.h"

#include "modelstudio/diagramkinds/core/wrappers/swim_lane_wrappers.h"
#include "modelstudio/gridcells/paint_helpers.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/page_controls.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using Page = CXVArrowStylePropPage;
using pm::proppages::IsChecked;

namespace {

struct TypeRow {
  int type;
  int radio;
  int picture;
  UINT bitmap;
};
// The row order must match the bitmaps given to m_pictures in the constructor, because
// OnInitDialog pairs the two arrays by index.
constexpr TypeRow kTypes[] = {
    {0, Page::IDC_PRECEDENCE, Page::IDC_PRECEDENCE_PICTURE, 12997},
    {1, Page::IDC_RELATIONAL, Page::IDC_RELATIONAL_PICTURE, 12998},
    {2, Page::IDC_OBJECT_FLOW, Page::IDC_OBJECT_FLOW_PICTURE, 12999},
    {3, Page::IDC_BIDIRECTIONAL, Page::IDC_BIDIRECTIONAL_PICTURE, 13000},
    {4, Page::IDC_REFERENT, Page::IDC_REFERENT_PICTURE, 13001},
};

// Codes 15 and -1 both stand for no type; -1 is also what m_nArrowType holds before anything is
// loaded, so storing then leaves the type alone.
bool NoType(int type) { return type == 15 || type == -1; }

}  // namespace

// The bitmap is loaded for each drawing and deleted at the end. A button 40 wide with a bitmap 24
// wide draws it 8 in from the left; a bitmap larger than the button starts at a negative offset
// and overlaps evenly on both sides.
void CArrowPictureButton::DrawItem(DRAWITEMSTRUCT* item) {
  HBITMAP bitmap = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(m_nBitmap));
  if (bitmap == nullptr) return;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  const int width = item->rcItem.right - item->rcItem.left;
  const int height = item->rcItem.bottom - item->rcItem.top;
  pm::gridcells::BlitBitmap(item->hDC, bitmap, item->rcItem.left + (width - info.bmWidth) / 2,
                            item->rcItem.top + (height - info.bmHeight) / 2, SRCAND);
  DeleteObject(bitmap);
}

CXVArrowStylePropPage::CXVArrowStylePropPage()
    : CXVBasePropertyPage(0, IDD),
      m_pictures{CArrowPictureButton(12997), CArrowPictureButton(12998), CArrowPictureButton(12999),
                 CArrowPictureButton(13000), CArrowPictureButton(13001)} {}

CXVArrowStylePropPage::~CXVArrowStylePropPage() = default;

int CXVArrowStylePropPage::RadioOfType(int type) {
  for (const TypeRow& row : kTypes) {
    if (row.type == type) return row.radio;
  }
  return 0;
}

BOOL CXVArrowStylePropPage::OnInitDialog() {
  // Without the width combo the page cannot work, so the sheet is cancelled.
  if (!m_thickness.SubclassDlgItem(IDC_THICKNESS, this)) {
    if (CXVPropertySheet* sheet = GetSheet()) sheet->EndDialog(IDCANCEL);
    return FALSE;
  }
  for (size_t i = 0; i < std::size(kTypes); ++i)
    m_pictures[i].SubclassDlgItem(kTypes[i].picture, this);
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  SetNameControl(GetDlgItem(IDC_NAME));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVArrowStylePropPage::ShowAllInstanceBoxes(XVBaseArrowStyleProp& style, bool widthToo) {
  using pm::proppages::ShowItems;
  if (style.IsArrowNamed()) {
    // Nor for an arrow without a type (15), whose type controls are hidden.
    ShowItems(*this, {IDC_TYPE_ALL}, m_nArrowType != 4 && !NoType(m_nArrowType));
    ShowItems(*this, {IDC_WIDTH_ALL}, widthToo);
  } else {
    ShowItems(*this, {IDC_TYPE_ALL, IDC_WIDTH_ALL}, false);
  }
}

void CXVArrowStylePropPage::LoadObject(XVBaseWrapper* wrapper) {
  using pm::proppages::ShowItems;
  auto* style = dynamic_cast<XVBaseArrowStyleProp*>(wrapper);
  if (style == nullptr) return;
  m_nArrowType = style->GetArrowType();
  // A code such as 7 takes neither branch: the radio buttons are not hidden here and none is
  // checked.
  if (const int radio = RadioOfType(m_nArrowType)) {
    static_cast<CButton*>(GetDlgItem(radio))->SetCheck(BST_CHECKED);
  } else if (NoType(m_nArrowType)) {
    ShowItems(*this,
              {IDC_TYPE_ALL, IDC_TYPE_DEFAULT, IDC_TYPE_SEGMENT, IDC_TYPE_GROUP,
               IDC_PRECEDENCE_PICTURE, IDC_PRECEDENCE, IDC_RELATIONAL_PICTURE, IDC_RELATIONAL,
               IDC_OBJECT_FLOW_PICTURE, IDC_OBJECT_FLOW, IDC_BIDIRECTIONAL_PICTURE,
               IDC_BIDIRECTIONAL, IDC_REFERENT_PICTURE, IDC_REFERENT},
              false);
  }
  // These values stand when the style leaves them unchanged; the range fills the list before the
  // width is selected in it.
  int smallest = 1, largest = 12, width = 1;
  style->GetWidthRange(smallest, largest);
  m_thickness.FillWidths(smallest, largest);
  style->GetWidth(width);
  m_thickness.SelectWidth(width);
  if (!style->IsDFD()) ShowItems(*this, {IDC_BIDIRECTIONAL_PICTURE, IDC_BIDIRECTIONAL}, false);
  if (!style->IsIDEF3() && !style->IsSwimLane()) {
    ShowItems(*this, {IDC_REFERENT_PICTURE, IDC_REFERENT}, false);
  }
  ShowAllInstanceBoxes(*style, true);
  if (dynamic_cast<SwimLaneWrapper*>(wrapper) != nullptr) {
    GetDlgItem(IDC_WIDTH_ALL)->SetWindowText(LoadMsgStr(kStrApplyThicknessAllSwim));
    GetDlgItem(IDC_WIDTH_DEFAULT)->SetWindowText(LoadMsgStr(kStrSetThicknessAsDefault));
    ShowItems(*this, {IDC_WIDTH_SEGMENT}, false);
  }
}

BOOL CXVArrowStylePropPage::OnSetActive() {
  if (auto* style = dynamic_cast<XVBaseArrowStyleProp*>(GetWrapper())) {
    // Before initialisation the controls may not exist. The arrow may have been named on another
    // page since loading, which changes the answer of IsArrowNamed.
    if (IsInitialised()) ShowAllInstanceBoxes(*style, style->IsStyleEditable() != FALSE);
  }
  return CXVBasePropertyPage::OnSetActive();
}

BOOL CXVArrowStylePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* style = dynamic_cast<XVBaseArrowStyleProp*>(wrapper);
  if (style == nullptr) return TRUE;
  if (!NoType(m_nArrowType)) {
    // The type is stored first, and a refusal ends the store before the width is touched.
    if (!style->SetArrowType(static_cast<BYTE>(m_nArrowType))) return FALSE;
    if (IsChecked(*this, IDC_TYPE_DEFAULT)) style->SetTypeAsDefault(m_nArrowType);
    // The box for all instances wins over the segment box, while the default box acts on its own.
    if (IsChecked(*this, IDC_TYPE_ALL)) {
      style->ApplyTypeToAllInstances(m_nArrowType);
    } else if (IsChecked(*this, IDC_TYPE_SEGMENT)) {
      style->ApplyTypeToSegment(m_nArrowType);
    }
  }
  int width = 0;
  if (m_thickness.GetSelectedWidth(width)) {
    width = static_cast<BYTE>(width);
    if (!style->SetWidth(width)) return FALSE;
    if (IsChecked(*this, IDC_WIDTH_DEFAULT)) style->SetWidthAsDefault(width);
    if (IsChecked(*this, IDC_WIDTH_ALL)) {
      style->ApplyWidthToAllInstances(width);
    } else if (IsChecked(*this, IDC_WIDTH_SEGMENT)) {
      style->ApplyWidthToSegment(width);
    }
  }
  return TRUE;
}

void CXVArrowStylePropPage::OnTypeRadio(UINT id) {
  for (const TypeRow& row : kTypes) {
    if (row.radio != static_cast<int>(id)) continue;
    m_nArrowType = row.type;
    OnDataChanged();
  }
}

// Ticking one box of a pair unticks and disables its partner; unticking it enables the partner
// again. The two default boxes have no partner and only mark the page changed.
void CXVArrowStylePropPage::OnScopeBox(UINT id) {
  int other = 0;
  switch (id) {
    case IDC_TYPE_ALL:
      other = IDC_TYPE_SEGMENT;
      break;
    case IDC_TYPE_SEGMENT:
      other = IDC_TYPE_ALL;
      break;
    case IDC_WIDTH_ALL:
      other = IDC_WIDTH_SEGMENT;
      break;
    case IDC_WIDTH_SEGMENT:
      other = IDC_WIDTH_ALL;
      break;
    default:
      break;
  }
  OnDataChanged();
  if (other == 0) return;
  const bool checked = IsChecked(*this, static_cast<int>(id));
  if (auto* box = static_cast<CButton*>(GetDlgItem(other))) {
    box->SetCheck(BST_UNCHECKED);
    box->EnableWindow(checked ? FALSE : TRUE);
  }
}

void CXVArrowStylePropPage::OnChanged() { OnDataChanged(); }

const pm::platform::ui::MessageMap* CXVArrowStylePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The first range, 52601 to 52607, also takes in picture ids such as 52602; OnTypeRadio ignores
  // them because no row has that radio id. The name controls 52611 and 52612 lie between the scope
  // boxes, hence the separate entries.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandRangeEntry(IDC_PRECEDENCE, IDC_BIDIRECTIONAL, &Page::OnTypeRadio),
       OnCommandRangeEntry(IDC_REFERENT, IDC_REFERENT, &Page::OnTypeRadio),
       OnCommandRangeEntry(IDC_TYPE_ALL, IDC_TYPE_ALL, &Page::OnScopeBox),
       OnCommandRangeEntry(IDC_TYPE_DEFAULT, IDC_TYPE_DEFAULT, &Page::OnScopeBox),
       OnCommandRangeEntry(IDC_TYPE_SEGMENT, IDC_WIDTH_DEFAULT, &Page::OnScopeBox),
       OnControlEntry(IDC_THICKNESS, CBN_SELCHANGE, &Page::OnChanged)}};
  return &map;
}
