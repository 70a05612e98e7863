/*
 * Moves a diagram's draw-style byte between an XVDrawStyleProp and the page's buttons. Loading
 * splits the byte into a style code in the low three bits and three show flags above it; storing
 * adds them up again from the buttons, so nothing is kept in the page between the two calls. A
 * click only reports a data change.
 */
#include "modelstudio/proppages/draw_style_page.h"

#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"

namespace {
void Check(CWnd& page, int id, bool on) {
  if (auto* button = static_cast<CButton*>(page.GetDlgItem(id)))
    button->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}
bool Checked(CWnd& page, int id) {
  auto* button = static_cast<CButton*>(page.GetDlgItem(id));
  return button && button->GetCheck() == BST_CHECKED;
}
}  // namespace

CDiagramDrawStylePropPage::CDiagramDrawStylePropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {}

BOOL CDiagramDrawStylePropPage::OnInitDialog() {
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

// For a style byte of 26, the mask gives 26 & 7 = 2 and checks IDC_SHAPE; bits 8 and 16 check the
// name and number boxes, and bit 32 is clear, so ABC stays off.
void CDiagramDrawStylePropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* prop = dynamic_cast<XVDrawStyleProp*>(wrapper);
  if (!prop) return;
  const BYTE style = prop->GetDiagramDrawStyle();
  const int code = style & kCodeMask;
  // Codes 5 to 7 have no button: none is checked.
  for (int c = 0; c <= IDC_DEFER - IDC_STANDARD; ++c) Check(*this, IDC_STANDARD + c, c == code);
  Check(*this, IDC_SHOW_NAME, (style & kShowName) != 0);
  Check(*this, IDC_SHOW_NUMBER, (style & kShowNumber) != 0);
  Check(*this, IDC_SHOW_ABC, (style & kShowAbc) != 0);
}

BOOL CDiagramDrawStylePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* prop = dynamic_cast<XVDrawStyleProp*>(wrapper);
  if (!prop) return FALSE;
  // Each flag is added at most once and lies above the code's range of 0 to 4, so the sums cannot
  // carry into one another: 2 + 8 + 16 gives 26. Without a checked style button the code stays 0.
  int style = 0;
  for (int c = 0; c <= IDC_DEFER - IDC_STANDARD; ++c)
    if (Checked(*this, IDC_STANDARD + c)) style = c;
  if (Checked(*this, IDC_SHOW_NAME)) style += kShowName;
  if (Checked(*this, IDC_SHOW_NUMBER)) style += kShowNumber;
  if (Checked(*this, IDC_SHOW_ABC)) style += kShowAbc;
  prop->SetDiagramDrawStyle(static_cast<BYTE>(style));
  return TRUE;
}

void CDiagramDrawStylePropPage::OnChoice(UINT) { OnDataChanged(); }

const pm::platform::ui::MessageMap* CDiagramDrawStylePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The range entry relies on the ids from IDC_STANDARD to IDC_SHOW_ABC being consecutive.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandRangeEntry(IDC_STANDARD, IDC_SHOW_ABC, &CDiagramDrawStylePropPage::OnChoice)}};
  return &map;
}
