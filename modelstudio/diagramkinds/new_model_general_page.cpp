/*
 * Edits the author, initials and restriction defaults of an XVModel. LoadObject copies them into
 * the page's members, DoDataExchange moves them between members and controls, and StoreObject
 * writes the members back.
 */
#include "modelstudio/diagramkinds/new_model_general_page.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/heap.h"

CNewModelGeneralPropPage::CNewModelGeneralPropPage() : CXVBasePropertyPage(0, IDD, 0) {
  RegisterControl(&m_author);
  RegisterControl(&m_initials);
}

const pm::platform::ui::MessageMap* CNewModelGeneralPropPage::GetMessageMap() const {
  using pm::platform::ui::OnCommandEntry;
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_RESTRICTIONS, &CNewModelGeneralPropPage::OnRestrictionsClicked),
       OnControlEntry(IDC_AUTHOR, EN_KILLFOCUS, &CNewModelGeneralPropPage::SuggestInitials)}};
  return &map;
}

BOOL CNewModelGeneralPropPage::OnInitDialog() {
  m_author.SubclassDlgItem(IDC_AUTHOR, this);
  m_initials.SubclassDlgItem(IDC_INITIALS, this);
  return CXVBasePropertyPage::OnInitDialog();
}

void CNewModelGeneralPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_RESTRICTIONS, m_bApplyRestrictions);
  DDX_Text(dx, IDC_AUTHOR, m_strAuthor);
  DDX_Text(dx, IDC_INITIALS, m_strInitials);
}

void CNewModelGeneralPropPage::OnRestrictionsClicked() {
  // The member must be refreshed from the check box before the change is reported.
  UpdateData(TRUE);
  OnDataChanged();
}

// Initials already present are never replaced, and an empty author suggests nothing. The extracted
// text is a heap string freed here. Member and control are both set so that they agree.
void CNewModelGeneralPropPage::SuggestInitials() {
  if (!m_initials.GetText().empty()) return;
  const std::string author = m_author.GetText();
  if (author.empty()) return;
  char* initials = extract_first_chars(author.c_str());
  m_strInitials = initials ? initials : "";
  farzfree(initials);
  m_initials.SetText(m_strInitials);
}

void CNewModelGeneralPropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* model = dynamic_cast<XVModel*>(wrapper);
  // Any other wrapper type leaves the members untouched.
  if (!model) return;
  model->GetAuthorName(m_strAuthor);
  model->GetAuthorInitials(m_strInitials);
  m_bApplyRestrictions = model->GetEnforceRules() ? 1 : 0;
}

BOOL CNewModelGeneralPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* model = dynamic_cast<XVModel*>(wrapper);
  if (!model) return FALSE;
  // The chain stops at the first failure without undoing earlier steps: if the initials are
  // refused, the author is already stored and the restriction flag is not attempted.
  return model->SetAuthorName(m_strAuthor.c_str()) &&
                 model->SetAuthorInitials(m_strInitials.c_str()) &&
                 model->SetEnforceRules(m_bApplyRestrictions ? TRUE : FALSE)
             ? TRUE
             : FALSE;
}
