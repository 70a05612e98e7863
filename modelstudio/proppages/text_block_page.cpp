/*
 * Edits the normal, viewpoint and purpose texts of a text block through a single edit field.
 * LoadObject copies the three texts and the kind into members; m_nKind says which text the field
 * shows, and m_strShown carries it to and from the control. Before the kind changes or the page is
 * stored, the field's text goes back to the member of the current kind, so switching back shows it
 * again.
 */
#include "modelstudio/proppages/text_block_page.h"

#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/page_controls.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

CXVTextBlockPropPage::CXVTextBlockPropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_textEdit);
  m_zoom.SetTarget(IDC_ZOOM, &m_textEdit, nullptr, nullptr);
}

void CXVTextBlockPropPage::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_TEXT, m_strShown); }

// Returns a reference so that callers can assign through it. A kind that is neither viewpoint nor
// purpose gets the normal text.
std::string& CXVTextBlockPropPage::TextOf(int kind) {
  if (kind == kViewpoint) return m_strViewpoint;
  if (kind == kPurpose) return m_strPurpose;
  return m_strNormal;
}

void CXVTextBlockPropPage::KeepShownText() {
  UpdateData(TRUE);
  TextOf(m_nKind) = m_strShown;
}

BOOL CXVTextBlockPropPage::OnInitDialog() {
  m_zoom.AutoLoad(IDC_ZOOM, this);
  m_textEdit.SubclassDlgItem(IDC_TEXT, this);
  CXVBasePropertyPage::OnInitDialog();
  int checked = IDC_NORMAL;
  if (m_nKind == kViewpoint) {
    checked = IDC_VIEWPOINT;
    SetDlgItemText(IDC_KIND_TEXT, LoadMsgStr(pm::uiresources::kStrViewpointLabel));
  } else if (m_nKind == kPurpose) {
    checked = IDC_PURPOSE;
    SetDlgItemText(IDC_KIND_TEXT, LoadMsgStr(pm::uiresources::kStrPurposeLabel));
  } else {
    // An unknown kind becomes normal here, since WriteText would refuse it later.
    m_nKind = kNormal;
  }
  m_strShown = TextOf(m_nKind);
  for (int id : {IDC_NORMAL, IDC_VIEWPOINT, IDC_PURPOSE}) {
    if (auto* button = static_cast<CButton*>(GetDlgItem(id))) {
      button->SetCheck(id == checked ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  UpdateData(FALSE);
  // The page is stored on OK even without a change, whatever kind it shows.
  OnDataChanged();
  return FALSE;
}

void CXVTextBlockPropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* block = dynamic_cast<XVTextBlockProp*>(wrapper);
  if (block == nullptr) return;
  block->GetPurpose(m_strPurpose);
  block->GetViewpoint(m_strViewpoint);
  block->GetText(m_strNormal);
  block->GetTextKind(m_nKind);
  // Kept apart from m_nKind, which follows the radio buttons, because StoreObject needs both.
  m_nLoadedKind = m_nKind;
  block->GetPageType(m_nKindChoiceOff);
  if (m_nKindChoiceOff != 0) {
    pm::proppages::ShowItems(*this, {IDC_NORMAL, IDC_VIEWPOINT, IDC_PURPOSE}, false);
  }
}

void CXVTextBlockPropPage::OnKind(int kind) {
  // Has to come before m_nKind changes. Going from normal to purpose, the field still holds the
  // normal text, which would otherwise land in m_strPurpose.
  KeepShownText();
  m_nKind = kind;
  m_strShown = TextOf(kind);
  UpdateData(FALSE);
  OnDataChanged();
}

void CXVTextBlockPropPage::OnZoom() {
  if (m_zoom.OpenTextEditor()) OnDataChanged();
}

BOOL CXVTextBlockPropPage::WriteText(XVTextBlockProp& block, int kind) {
  if (kind == kViewpoint) return block.SetViewpoint(m_strViewpoint);
  if (kind == kPurpose) return block.SetPurpose(m_strPurpose);
  if (kind == kNormal) return block.SetText(m_strNormal);
  return FALSE;
}

BOOL CXVTextBlockPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  // Picks up typing since the last switch of kind, which is so far only in the control.
  KeepShownText();
  auto* block = dynamic_cast<XVTextBlockProp*>(wrapper);
  if (block == nullptr) return FALSE;
  // Loaded as normal and switched to purpose, this writes the normal text and the next line the
  // purpose; without a switch both write the same text.
  WriteText(*block, m_nLoadedKind);
  WriteText(*block, m_nKind);
  return TRUE;
}

const pm::platform::ui::MessageMap* CXVTextBlockPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBasePropertyPage::GetMessageMap(),
                              {OnCommandEntry(IDC_NORMAL, &CXVTextBlockPropPage::OnNormal),
                               OnCommandEntry(IDC_PURPOSE, &CXVTextBlockPropPage::OnPurpose),
                               OnCommandEntry(IDC_VIEWPOINT, &CXVTextBlockPropPage::OnViewpoint),
                               OnCommandEntry(IDC_ZOOM, &CXVTextBlockPropPage::OnZoom)}};
  return &map;
}
