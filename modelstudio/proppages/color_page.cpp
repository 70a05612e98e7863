/*
 * Lets the user give palette colours to up to three roles of an object and paints a sample with
 * them. LoadObject cuts the model's flat colour list into sub-palettes of 16 and selects each
 * role's colour. After that the palette control holds the working state, which SampleColors reads
 * for the preview. StoreObject writes the palettes back, then the role indexes, then acts on the
 * two check boxes. A flat index is always sub-palette times 16 plus cell.
 */
#include "modelstudio/proppages/color_page.h"

#include <algorithm>
#include <string>

#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/page_controls.h"
#include "platform/core/services.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using Page = CXVColorNamePropPage;

namespace {

// The position in this array is the role number, which the loops below and OnRole rely on.
constexpr int kRoleButtons[] = {Page::IDC_ROLE_A, Page::IDC_ROLE_B, Page::IDC_ROLE_C};
// Stored as a role's index when the palette has no colour selected for it.
constexpr BYTE kNoColor = 255;

template <int R>
XVBaseColorRoleProp<R>* RoleOf(XVBaseWrapper* wrapper) {
  // Gives null when the object does not offer this role, which is how RoleAccess learns what is
  // available.
  return dynamic_cast<XVBaseColorRoleProp<R>*>(wrapper);
}

// The same operations on whichever role interface role `r` is.
class RoleAccess {
 public:
  // At most one of the three pointers gets set, and a role the object lacks leaves all of them
  // null.
  RoleAccess(XVBaseWrapper* wrapper, int role) : role_(role) {
    if (role == 0) a_ = RoleOf<0>(wrapper);
    if (role == 1) b_ = RoleOf<1>(wrapper);
    if (role == 2) c_ = RoleOf<2>(wrapper);
  }
  // Must be true before any of the calls below: they fall through to c_ without testing it.
  bool Offered() const { return a_ != nullptr || b_ != nullptr || c_ != nullptr; }
  BOOL GetColorIndex(int& index) {
    return a_ ? a_->GetColorIndex(index) : b_ ? b_->GetColorIndex(index) : c_->GetColorIndex(index);
  }
  BOOL SetColorIndex(BYTE index) {
    return a_ ? a_->SetColorIndex(index) : b_ ? b_->SetColorIndex(index) : c_->SetColorIndex(index);
  }
  std::string Name() {
    std::string name;
    a_ ? a_->GetRoleName(name) : b_ ? b_->GetRoleName(name) : c_->GetRoleName(name);
    return name;
  }
  char Letter() {
    char letter = 0;
    a_ ? a_->GetRoleLetter(letter) : b_ ? b_->GetRoleLetter(letter) : c_->GetRoleLetter(letter);
    return letter;
  }
  COLORREF DefaultColor() {
    return a_ ? a_->GetDefaultColor() : b_ ? b_->GetDefaultColor() : c_->GetDefaultColor();
  }
  int role() const { return role_; }

 private:
  int role_;
  XVBaseColorAProp* a_ = nullptr;
  XVBaseColorBProp* b_ = nullptr;
  XVBaseColorCProp* c_ = nullptr;
};

}  // namespace

void CBasePreview::DrawItem(DRAWITEMSTRUCT* item) {
  // The button holds no colours itself; it asks its parent page for them. Under another parent, or
  // before a wrapper is set, nothing is drawn.
  auto* page = dynamic_cast<CXVColorNamePropPage*>(GetParent());
  if (page == nullptr || page->GetWrapper() == nullptr) return;
  auto* colors = dynamic_cast<XVBaseColorProp*>(page->GetWrapper());
  if (colors == nullptr) return;
  COLORREF a = 0, b = 0, c = 0;
  page->SampleColors(a, b, c);
  colors->DrawSample(item, a, b, c);
}

CXVColorNamePropPage::CXVColorNamePropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId),
      m_pPalette(std::make_unique<CXVPaletteContainer>(this)) {}

CXVColorNamePropPage::~CXVColorNamePropPage() = default;

BOOL CXVColorNamePropPage::OnInitDialog() {
  CXVPropertySheet* sheet = GetSheet();
  // Without the sample control or the palette the page cannot work, so the whole sheet is
  // cancelled.
  if (!m_preview.SubclassDlgItem(IDC_SAMPLE, this) || m_pPalette == nullptr) {
    if (sheet != nullptr) sheet->EndDialog(IDCANCEL);
    return FALSE;
  }
  RECT area{};
  // The placeholder control only marks where the palette goes. Its rectangle comes in screen
  // coordinates and is converted, because a child window is placed relative to its parent's client
  // area.
  if (CWnd* placeholder = GetDlgItem(IDC_PALETTE_AREA)) {
    placeholder->GetWindowRect(&area);
    ScreenToClient(&area);
  }
  m_pPalette->Create(0x10000000 | 0x00010000, area, this, IDC_PALETTE);
  if (HFONT font = GetFont()) m_pPalette->SetFont(font);
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  SetNameControl(GetDlgItem(IDC_NAME));
  const BOOL result = CXVBasePropertyPage::OnInitDialog();
  m_bReady = TRUE;
  PostSetFocus(IDC_PALETTE);
  m_pPalette->SetFocus();
  return result;
}

void CXVColorNamePropPage::LoadObject(XVBaseWrapper* wrapper) {
  using pm::proppages::ShowItems;
  if (auto* colors = dynamic_cast<XVBaseColorProp*>(wrapper)) {
    colors->AttachColors(m_colors);
    m_bCombined = colors->GetPaletteMode() != 0 ? TRUE : FALSE;
    m_pPalette->SetCombined(m_bCombined);
    // Only full groups of 16 become sub-palettes: 40 colours give two, and the last 8 are not
    // shown. A negative count is treated as none.
    const int groups = std::max(0, m_colors.GetColorCount()) / 16;
    for (int g = 0; g < groups; ++g) {
      COLORREF sixteen[16] = {};
      if (m_colors.GetColors(sixteen, g * 16, 16)) m_pPalette->AddSubPaletteWithLayout(sixteen);
    }
    std::string text;
    colors->GetDefaultCheckText(text);
    // An empty text means the object does not offer the choice, so the check box is hidden; the
    // all-occurrences box below follows the same rule.
    ShowItems(*this, {IDC_DEFAULT}, !text.empty());
    if (!text.empty()) GetDlgItem(IDC_DEFAULT)->SetWindowText(text.c_str());
    text.clear();
    colors->GetAllOccurrencesCheckText(text);
    ShowItems(*this, {IDC_ALL_OCCURRENCES}, !text.empty());
    if (!text.empty()) GetDlgItem(IDC_ALL_OCCURRENCES)->SetWindowText(text.c_str());
  }
  for (int r = 0; r < 3; ++r) {
    RoleAccess role(wrapper, r);
    if (!role.Offered()) {
      ShowItems(*this, {kRoleButtons[r]}, false);
      continue;
    }
    int index = 0;
    // Index 37 selects sub-palette 2, cell 5. A role without an index gets no selection here.
    if (role.GetColorIndex(index)) m_pPalette->SelectRole(r, index / 16, index % 16);
    const std::string name = role.Name();
    // A nameless third role loses its button but keeps the colour selected just above, so the
    // sample and StoreObject still use it.
    if (r == 2 && name.empty()) {
      ShowItems(*this, {kRoleButtons[r]}, false);
      continue;
    }
    GetDlgItem(kRoleButtons[r])->SetWindowText(name.c_str());
    m_pPalette->SetRoleLetter(r, role.Letter());
  }
  // The wrapper's kind decides which role starts as the current one; 0 is used without a wrapper,
  // and a kind outside 0 to 2 leaves the buttons and the palette as they are.
  const int start = wrapper != nullptr ? wrapper->GetWrapperKind() : 0;
  if (start >= 0 && start <= 2) {
    for (int r = 0; r < 3; ++r) {
      static_cast<CButton*>(GetDlgItem(kRoleButtons[r]))
          ->SetCheck(r == start ? BST_CHECKED : BST_UNCHECKED);
    }
    m_pPalette->SelectRole(start, -1, -1);
  }
}

void CXVColorNamePropPage::SampleColors(COLORREF& a, COLORREF& b, COLORREF& c) {
  COLORREF* out[] = {&a, &b, &c};
  // Each colour comes from the first source that has one: the palette's selection, then the role's
  // own default, then a fixed colour, black for the first role and a light one for the others.
  for (int r = 0; r < 3; ++r) {
    RoleAccess role(GetWrapper(), r);
    int p = -1, cell = -1;
    if (m_pPalette->GetRoleColor(r, p, cell)) {
      COLORREF sixteen[16] = {};
      m_pPalette->GetPaletteColors(sixteen, p, 16);
      *out[r] = sixteen[cell >= 0 && cell < 16 ? cell : 0];
    } else if (role.Offered()) {
      *out[r] = role.DefaultColor();
    } else {
      *out[r] = r == 0 ? RGB(0, 0, 0) : RGB(255, 251, 240);
    }
  }
}

BOOL CXVColorNamePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  if (dynamic_cast<XVBaseColorProp*>(wrapper) == nullptr) return FALSE;
  // Every sub-palette goes back to its own place, so number 2 fills entries 32 to 47. This
  // includes those added on the page.
  for (int p = 0; p < m_pPalette->GetSubPaletteCount(); ++p) {
    COLORREF sixteen[16] = {};
    m_pPalette->GetPaletteColors(sixteen, p, 16);
    m_colors.SetColors(sixteen, p * 16, 16);
  }
  // The colours are committed before the role indexes are set, since an index may point into a
  // sub-palette added on this page.
  m_colors.CommitToModel();
  for (int r = 0; r < 3; ++r) {
    RoleAccess role(wrapper, r);
    if (!role.Offered()) continue;
    int p = -1, cell = -1;
    const BOOL set = m_pPalette->GetRoleColor(r, p, cell);
    // The reverse of the split in LoadObject: sub-palette 2, cell 5 is stored as 37.
    role.SetColorIndex(set ? static_cast<BYTE>(p * 16 + cell) : kNoColor);
  }
  // Neither this call nor the all-occurrences one is passed any colours, so both come after the
  // roles have been set on the object.
  if (auto* defaults = dynamic_cast<XVBaseDefaultColorProp*>(wrapper)) {
    if (pm::proppages::IsChecked(*this, IDC_DEFAULT)) {
      defaults->SetColorsAsDefault();
    }
  }
  if (auto* all = dynamic_cast<XVBaseAllOccurancesColorProp*>(wrapper)) {
    if (pm::proppages::IsChecked(*this, IDC_ALL_OCCURRENCES)) {
      all->ApplyColorsToAllOccurrences();
    }
  }
  return TRUE;
}

void CXVColorNamePropPage::OnRole(UINT id) {
  for (int r = 0; r < 3; ++r) {
    if (kRoleButtons[r] == static_cast<int>(id)) m_pPalette->SelectRole(r, -1, -1);
  }
}

void CXVColorNamePropPage::OnAddButton() {
  if (AfxMessageBox(pm::uiresources::NumberOf(kStrAddAnother16Colors),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  m_pPalette->AddSubPaletteWithLayout(nullptr);
  OnDataChanged();
  // At the limit the Add button is disabled, and the focus moves on because a disabled button
  // cannot take keyboard input.
  if (m_pPalette->GetSubPaletteCount() >= pm::gridcells::kMaxSubPalettes) {
    GetDlgItem(IDC_ADD)->EnableWindow(FALSE);
    PostSetFocus(IDC_EDIT);
  }
}

void CXVColorNamePropPage::OnEditButton() {
  m_pPalette->EditCurrentPalette();
  // The page is marked as modified even if the user changed nothing in the editor, as its outcome
  // is not looked at.
  OnDataChanged();
  m_preview.Invalidate();
}

void CXVColorNamePropPage::OnResetButton() {
  m_pPalette->ClearRoles();
  OnDataChanged();
}

void CXVColorNamePropPage::OnCheck(UINT) { OnDataChanged(); }

LRESULT CXVColorNamePropPage::OnPaletteModified(WPARAM modified, LPARAM) {
  // Only a notification carrying 1, after the page is set up, counts as a change.
  if (!m_bReady || modified != 1) return 0;
  OnDataChanged();
  m_preview.Invalidate();
  return 0;
}

const pm::platform::ui::MessageMap* CXVColorNamePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The two range entries cover every id between their ends, so the three role buttons and the two
  // check boxes must keep consecutive ids.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandRangeEntry(IDC_ROLE_A, IDC_ROLE_C, &Page::OnRole),
       OnCommandEntry(IDC_ADD, &Page::OnAddButton), OnCommandEntry(IDC_EDIT, &Page::OnEditButton),
       OnCommandEntry(IDC_RESET, &Page::OnResetButton),
       OnCommandRangeEntry(IDC_DEFAULT, IDC_ALL_OCCURRENCES, &Page::OnCheck),
       OnMessageEntry(WM_XV_PALETTE_MODIFIED, &Page::OnPaletteModified)}};
  return &map;
}
