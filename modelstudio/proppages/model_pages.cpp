/*
 * Presents a model's settings on several property pages: general data, purpose, numbering,
 * display, layout and ABC units. On each page LoadObject copies values from the XVModel into
 * members, DoDataExchange moves them between members and controls, and StoreObject hands them to
 * the model's setters, stopping at the first that fails. Handlers that depend on a fresh check
 * mark call UpdateData(TRUE) before they read the member. A wrapper that is not an XVModel loads
 * nothing and makes StoreObject return FALSE.
 */
#include "modelstudio/proppages/model_pages.h"

#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/page_controls.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::proppages::EnableItems;

namespace {

XVModel* ModelOf(XVBaseWrapper* wrapper) { return dynamic_cast<XVModel*>(wrapper); }

// Runs the setters in order while each succeeds.
template <typename... Steps>
BOOL AllOf(Steps... steps) {
  // The fold over && works from left to right and stops at the first FALSE, so later setters are
  // not called. Nothing here undoes the steps that already ran, which makes the order of the
  // arguments matter.
  return ((steps() != FALSE) && ...) ? TRUE : FALSE;
}

CButton* ButtonAt(CWnd& page, int id) { return static_cast<CButton*>(page.GetDlgItem(id)); }

}  // namespace

// --- General ---

CXVModelGeneralPropPage::CXVModelGeneralPropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_nameEdit);
  RegisterControl(&m_projectEdit);
  RegisterControl(&m_authorEdit);
  RegisterControl(&m_initialsEdit);
}

BOOL CXVModelGeneralPropPage::OnInitDialog() {
  // The edit members must be attached to their windows before the base call, which loads the page.
  m_nameEdit.SubclassDlgItem(IDC_NAME_EDIT, this);
  m_projectEdit.SubclassDlgItem(IDC_PROJECT, this);
  m_authorEdit.SubclassDlgItem(IDC_AUTHOR, this);
  m_initialsEdit.SubclassDlgItem(IDC_INITIALS, this);
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVModelGeneralPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_NAME_EDIT, m_strName);
  DDX_Text(dx, IDC_PROJECT, m_strProject);
  DDX_Text(dx, IDC_AUTHOR, m_strAuthor);
  DDX_Text(dx, IDC_INITIALS, m_strInitials);
  // The member is the zero-based position in the radio group that starts at IDC_ASIS: 0 for the
  // first button, 1 for the second, -1 for none.
  DDX_Radio(dx, IDC_ASIS, m_nTimeFrame);
  DDX_Check(dx, IDC_RULES, m_bRules);
}

void CXVModelGeneralPropPage::LoadObject(XVBaseWrapper* wrapper) {
  XVModel* model = ModelOf(wrapper);
  if (!model) return;
  model->GetName(m_strName);
  model->GetProject(m_strProject);
  model->GetAuthorName(m_strAuthor);
  model->GetAuthorInitials(m_strInitials);
  const int frame = model->GetTimeFrame();
  // A value other than 0 or 1 has no button, so it becomes -1 and the group shows no choice.
  m_nTimeFrame = frame == 0 || frame == 1 ? frame : -1;
  m_bRules = model->GetEnforceRules() ? 1 : 0;
}

BOOL CXVModelGeneralPropPage::ValidateObject(XVBaseWrapper*, CXVPropertySheet*) {
  if (!m_strName.empty()) return TRUE;
  AfxMessageBox(pm::uiresources::NumberOf(kStrPleaseEnterValidModel), MB_OK | MB_ICONINFORMATION);
  m_nameEdit.SetFocus();
  return FALSE;
}

BOOL CXVModelGeneralPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return FALSE;
  return AllOf([&] { return m->SetName(m_strName.c_str()); },
               [&] { return m->SetProject(m_strProject.c_str()); },
               [&] { return m->SetAuthorName(m_strAuthor.c_str()); },
               [&] { return m->SetAuthorInitials(m_strInitials.c_str()); },
               [&] { return m->SetTimeFrame(m_nTimeFrame); },
               [&] { return m->SetEnforceRules(m_bRules ? TRUE : FALSE); });
}

void CXVModelGeneralPropPage::OnRules() {
  // Fetches the new check state into m_bRules, along with the page's other fields. The notice then
  // appears only when the rule option is switched on, not when it is switched off.
  UpdateData(TRUE);
  if (m_bRules)
    AfxMessageBox(pm::uiresources::NumberOf(kStrSettingOptionEnforcesRules),
                  MB_OK | MB_ICONINFORMATION);
  OnDataChanged();
}

void CXVModelGeneralPropPage::OnTimeFrame(UINT id) {
  const int clicked = id == IDC_ASIS ? 0 : 1;
  CButton* button = ButtonAt(*this, static_cast<int>(id));
  // Acts only on a switch from the other button. With m_nTimeFrame at 1, a click on IDC_ASIS gives
  // clicked = 0, and 1 - 0 matches; clicking the button that is already chosen matches nothing and
  // marks no change.
  if (m_nTimeFrame == 1 - clicked && button && button->GetCheck() == BST_CHECKED) {
    m_nTimeFrame = clicked;
    OnDataChanged();
  }
}

void CXVModelGeneralPropPage::OnAuthorKillFocus() {
  const std::string author = m_authorEdit.GetText();
  // Initials are proposed only for an empty field, so what the user typed is never replaced, and
  // an empty author proposes nothing.
  if (!m_initialsEdit.GetText().empty() || author.empty()) return;
  char* initials = extract_first_chars(author.c_str());
  m_strInitials = initials ? initials : "";
  // The returned string belongs to the caller. It may be freed here because its text already sits
  // in m_strInitials.
  farzfree(initials);
  m_initialsEdit.SetText(m_strInitials);
}

const pm::platform::ui::MessageMap* CXVModelGeneralPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_RULES, &CXVModelGeneralPropPage::OnRules),
       OnCommandRangeEntry(IDC_ASIS, IDC_TOBE, &CXVModelGeneralPropPage::OnTimeFrame),
       OnControlEntry(IDC_AUTHOR, EN_KILLFOCUS, &CXVModelGeneralPropPage::OnAuthorKillFocus)}};
  return &map;
}

// --- Purpose ---

CXVModelPurposePropPage::CXVModelPurposePropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_purposeEdit);
  RegisterControl(&m_viewpointEdit);
  // The purpose editor gets no prompt or title of its own, while the viewpoint's are built below
  // by putting the word for viewpoint into two message patterns.
  m_purposeZoom.SetTarget(IDC_PURPOSE_ZOOM, &m_purposeEdit, nullptr, nullptr);
  const std::string word = LoadMsgStr(kStrViewpoint);
  const std::string prompt = LoadMsgStr1(kStrSColon, word.c_str());
  const std::string title = LoadMsgStr1(kStrEditor, word.c_str());
  m_viewpointZoom.SetTarget(IDC_VIEWPOINT_ZOOM, &m_viewpointEdit, prompt.c_str(), title.c_str());
}

BOOL CXVModelPurposePropPage::OnInitDialog() {
  m_purposeZoom.AutoLoad(IDC_PURPOSE_ZOOM, this);
  m_viewpointZoom.AutoLoad(IDC_VIEWPOINT_ZOOM, this);
  m_purposeEdit.SubclassDlgItem(IDC_PURPOSE, this);
  m_viewpointEdit.SubclassDlgItem(IDC_VIEWPOINT, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVModelPurposePropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_PURPOSE, m_strPurpose);
  DDX_Text(dx, IDC_VIEWPOINT, m_strViewpoint);
}

void CXVModelPurposePropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (XVModel* model = ModelOf(wrapper)) {
    model->GetPurpose(m_strPurpose);
    model->GetViewpoint(m_strViewpoint);
  }
}

BOOL CXVModelPurposePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return FALSE;
  const BOOL stored = AllOf([&] { return m->SetPurpose(m_strPurpose.c_str()); },
                            [&] { return m->SetViewpoint(m_strViewpoint.c_str()); });
  // The context text blocks are refreshed only once both texts are in the model, so they are not
  // rebuilt from a half-stored pair.
  if (stored) m->RefreshContextTextBlocks();
  return stored;
}

void CXVModelPurposePropPage::OnPurposeZoom() {
  // The page counts as changed only if the editor reports success; otherwise its state stays as it
  // was.
  if (m_purposeZoom.OpenTextEditor()) OnDataChanged();
}

void CXVModelPurposePropPage::OnViewpointZoom() {
  if (m_viewpointZoom.OpenTextEditor()) OnDataChanged();
}

const pm::platform::ui::MessageMap* CXVModelPurposePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_PURPOSE_ZOOM, &CXVModelPurposePropPage::OnPurposeZoom),
       OnCommandEntry(IDC_VIEWPOINT_ZOOM, &CXVModelPurposePropPage::OnViewpointZoom)}};
  return &map;
}

// --- Numbering ---

CXVModelPresentationPropPage::CXVModelPresentationPropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_prefixEdit);
  RegisterControl(&m_dsEdit);
  RegisterControl(&m_extEdit);
  RegisterControl(&m_uowEdit);
}

BOOL CXVModelPresentationPropPage::OnInitDialog() {
  m_prefixEdit.SubclassDlgItem(IDC_PREFIX, this);
  m_dsEdit.SubclassDlgItem(IDC_NEXT_DS, this);
  m_extEdit.SubclassDlgItem(IDC_NEXT_EXT, this);
  m_uowEdit.SubclassDlgItem(IDC_NEXT_UOW, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVModelPresentationPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_PREFIX, m_strPrefix);
  DDX_Check(dx, IDC_SHOW_ACT_PREFIX, m_bShowActPrefix);
  DDX_Check(dx, IDC_PERSISTENT, m_bPersistent);
  // The convention number doubles as the button's position in its group, here and for the diagrams
  // below. Reordering the radio buttons in the dialog would therefore change the meaning of the
  // value that is stored.
  DDX_Radio(dx, IDC_ACT_NUMBERING, m_nActNumbering);
  DDX_Check(dx, IDC_SHOW_DGR_PREFIX, m_bShowDgrPrefix);
  DDX_Radio(dx, IDC_DGR_NUMBERING, m_nDgrNumbering);
  DDX_Check(dx, IDC_DS_PREFIX, m_bDsPrefix);
  DDX_Text(dx, IDC_NEXT_DS, m_nNextDs);
  DDX_Check(dx, IDC_EXT_PREFIX, m_bExtPrefix);
  DDX_Text(dx, IDC_NEXT_EXT, m_nNextExt);
  DDX_Text(dx, IDC_NEXT_UOW, m_nNextUow);
}

void CXVModelPresentationPropPage::LoadObject(XVBaseWrapper* wrapper) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return;
  m->GetActivityPrefix(m_strPrefix);
  m_bShowActPrefix = m->GetShowActivityPrefix() ? 1 : 0;
  m_bPersistent = m->GetPersistentNumbers() ? 1 : 0;
  m_nActNumbering = m->GetActivityNumberingConvention();
  m_bShowDgrPrefix = m->GetShowDiagramPrefix() ? 1 : 0;
  m_nDgrNumbering = m->GetDiagramNumberingConvention();
  m_bDsPrefix = m->GetShowDataStorePrefix() ? 1 : 0;
  m_nNextDs = m->GetNextDataStoreNumber();
  m_bExtPrefix = m->GetShowExternalPrefix() ? 1 : 0;
  m_nNextExt = m->GetNextExternalNumber();
  m_nNextUow = m->GetNextUOWNumber();
}

BOOL CXVModelPresentationPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return FALSE;
  const BOOL stored = AllOf([&] { return m->SetActivityPrefix(m_strPrefix.c_str()); },
                            [&] { return m->SetShowActivityPrefix(m_bShowActPrefix); },
                            [&] { return m->SetPersistentNumbers(m_bPersistent); },
                            [&] { return m->SetActivityNumberingConvention(m_nActNumbering); },
                            [&] { return m->SetShowDiagramPrefix(m_bShowDgrPrefix); },
                            [&] { return m->SetDiagramNumberingConvention(m_nDgrNumbering); },
                            [&] { return m->SetShowDataStorePrefix(m_bDsPrefix); },
                            [&] { return m->SetNextDataStoreNumber(m_nNextDs); },
                            [&] { return m->SetShowExternalPrefix(m_bExtPrefix); },
                            [&] { return m->SetNextExternalNumber(m_nNextExt); },
                            [&] { return m->SetNextUOWNumber(m_nNextUow); });
  if (!stored) return FALSE;
  // The follow-up work waits until every setter has succeeded: first the numbering is checked,
  // then the window titles are renewed, and last the windows are redrawn, so that the redraw comes
  // after both. A failed setter returns before any of it.
  m->CheckNumberingAfterChange();
  if (m->GetModel()) nonfeo_win_titles(m->GetModel());
  m->RedrawWindows(FALSE);
  return TRUE;
}

void CXVModelPresentationPropPage::OnClicked(UINT) { OnDataChanged(); }

const pm::platform::ui::MessageMap* CXVModelPresentationPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBasePropertyPage::GetMessageMap(),
                              {OnCommandRangeEntry(IDC_SHOW_ACT_PREFIX, IDC_EXT_PREFIX,
                                                   &CXVModelPresentationPropPage::OnClicked)}};
  return &map;
}

// --- Display ---

namespace {
using Getter = BOOL (XVModel::*)() const;
using Setter = BOOL (XVModel::*)(BOOL);
// Ties a check box to the model's getter and setter through member pointers, so that exchange,
// load and store can run over one table. The row index is also the index in m_checks.
struct DisplayCheck {
  int id;
  Getter get;
  Setter set;
};
// The check boxes before the ABC unit, then those after it, in setter order.
constexpr DisplayCheck kDisplayChecks[13] = {
    {54402, &XVModel::GetShowActivityNumbers, &XVModel::SetShowActivityNumbers},
    {54403, &XVModel::GetShowDataStoreNumbers, &XVModel::SetShowDataStoreNumbers},
    {54404, &XVModel::GetShowExternalNumbers, &XVModel::SetShowExternalNumbers},
    {54405, &XVModel::GetShowArrowNames, &XVModel::SetShowArrowNames},
    {54406, &XVModel::GetShowICOMCodes, &XVModel::SetShowICOMCodes},
    {54407, &XVModel::GetShowColors, &XVModel::SetShowColors},
    {54408, &XVModel::GetShowTunnels, &XVModel::SetShowTunnels},
    {54409, &XVModel::GetShowABCData, &XVModel::SetShowABCData},
    {54413, &XVModel::GetShowShadows, &XVModel::SetShowShadows},
    {54414, &XVModel::GetShowLeafCorners, &XVModel::SetShowLeafCorners},
    {54415, &XVModel::GetShowSquiggles, &XVModel::SetShowSquiggles},
    {54416, &XVModel::GetBlockHighlighting, &XVModel::SetBlockHighlighting},
    {54417, &XVModel::GetLongDatesInKit, &XVModel::SetLongDatesInKit},
};
// Rows 0 to 7 come before the ABC unit. The code also takes row 7, this count less one, as the ABC
// data box that enables the unit buttons, so that row must stay last in the first part. Adding a
// row there means raising this count as well as the table size and the loops' 13.
constexpr int kChecksBeforeUnit = 8;
}  // namespace

CXVModelDisplayPropPage::CXVModelDisplayPropPage() : CXVBasePropertyPage(0, IDD) {}

BOOL CXVModelDisplayPropPage::OnInitDialog() {
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVModelDisplayPropPage::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 13; ++i) DDX_Check(dx, kDisplayChecks[i].id, m_checks[i]);
  DDX_Radio(dx, IDC_ABC_UNIT, m_nAbcUnit);
  DDX_Radio(dx, IDC_OPR_LABEL, m_nOprLabel);
}

void CXVModelDisplayPropPage::EnableAbcUnits(bool enable) {
  // The three unit buttons are addressed by consecutive ids from IDC_ABC_UNIT.
  EnableItems(*this, {IDC_ABC_UNIT, IDC_ABC_UNIT + 1, IDC_ABC_UNIT + 2}, enable);
}

void CXVModelDisplayPropPage::LoadObject(XVBaseWrapper* wrapper) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return;
  for (int i = 0; i < 13; ++i) m_checks[i] = (m->*kDisplayChecks[i].get)() ? 1 : 0;
  m_nAbcUnit = m->GetABCCornerUnit();
  m_nOprLabel = m->GetOffPageReferenceLabel();
  // The unit matters only while ABC data is shown, so its buttons follow that check from the first
  // load on.
  EnableAbcUnits(m_checks[kChecksBeforeUnit - 1] != 0);
}

BOOL CXVModelDisplayPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return FALSE;
  for (int i = 0; i < 13; ++i) {
    // Puts the unit between the two parts of the table: after row 7 has set ABC data and before
    // row 8 sets the shadows. A failure at this point leaves rows 8 to 12 and the page reference
    // label unset.
    if (i == kChecksBeforeUnit && !m->SetABCCornerUnit(m_nAbcUnit)) return FALSE;
    if (!(m->*kDisplayChecks[i].set)(m_checks[i] ? TRUE : FALSE)) return FALSE;
  }
  if (!m->SetOffPageReferenceLabel(m_nOprLabel)) return FALSE;
  // One display update covers all the settings, and it is reached only if each setter succeeded.
  wrapper->UpdateDisplay();
  return TRUE;
}

void CXVModelDisplayPropPage::OnClicked(UINT id) {
  if (id == IDC_ABC_DATA) {
    // m_checks still holds the state from before the click, so it is refreshed before the unit
    // buttons are enabled or disabled by it.
    UpdateData(TRUE);
    EnableAbcUnits(m_checks[kChecksBeforeUnit - 1] != 0);
  }
  OnDataChanged();
}

const pm::platform::ui::MessageMap* CXVModelDisplayPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBasePropertyPage::GetMessageMap(),
                              {OnCommandRangeEntry(IDC_FIRST_CHECK, IDC_OPR_LABEL + 2,
                                                   &CXVModelDisplayPropPage::OnClicked)}};
  return &map;
}

// --- Layout ---

CXVModelLayoutPropPage::CXVModelLayoutPropPage() : CXVBasePropertyPage(0, IDD) {}

BOOL CXVModelLayoutPropPage::OnInitDialog() {
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVModelLayoutPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_MOVABLE, m_bMovable);
  DDX_Check(dx, IDC_RESIZABLE, m_bResizable);
  DDX_Radio(dx, IDC_FIT_NAME, m_nFitName);
  DDX_Check(dx, IDC_AUTO_SPACE, m_bAutoSpace);
  DDX_Check(dx, IDC_SORT, m_bSort);
  DDX_Check(dx, IDC_BREAK, m_bBreak);
  DDX_Radio(dx, IDC_BREAK_H, m_nBreakDir);
}

void CXVModelLayoutPropPage::LoadObject(XVBaseWrapper* wrapper) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return;
  m_bMovable = m->GetBoxMovable() ? 1 : 0;
  m_bResizable = m->GetBoxResizable() ? 1 : 0;
  m_nFitName = m->GetFitNameInBox();
  m_bAutoSpace = m->GetAutoSpaceArrows() ? 1 : 0;
  // Sorting depends on automatic spacing, so it shows as off without it, whatever the model says.
  // m_bAutoSpace has to be set first.
  m_bSort = m_bAutoSpace && m->GetSortArrows() ? 1 : 0;
  EnableItems(*this, {IDC_SORT}, m_bAutoSpace != 0);
  const int brk = m->GetArrowBreak();
  // The model keeps one number, where 1 and 2 are the break directions; the page splits it into a
  // check box and a radio position. For 2 the box is ticked and m_nBreakDir is 1, the second
  // button. Any other number, such as 0, clears the box and gives -1.
  m_bBreak = brk == 1 || brk == 2 ? 1 : 0;
  m_nBreakDir = m_bBreak ? brk - 1 : -1;
  EnableItems(*this, {IDC_BREAK_H, IDC_BREAK_V}, m_bBreak != 0);
}

BOOL CXVModelLayoutPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return FALSE;
  // Reverses the split made in LoadObject: position 1 is stored as 2, and a cleared box or a
  // missing direction is stored as 0.
  const int brk = !m_bBreak || m_nBreakDir < 0 ? 0 : m_nBreakDir + 1;
  // Repeats the rule of OnAutoSpace, so that sorting is never passed on as set without automatic
  // spacing.
  if (!m_bAutoSpace) m_bSort = 0;
  return AllOf([&] { return m->SetBoxMovable(m_bMovable); },
               [&] { return m->SetBoxResizable(m_bResizable); },
               [&] { return m->SetFitNameInBox(m_nFitName); },
               [&] { return m->SetAutoSpaceArrows(m_bAutoSpace); },
               [&] { return m->SetSortArrows(m_bSort); }, [&] { return m->SetArrowBreak(brk); });
}

void CXVModelLayoutPropPage::OnAutoSpace() {
  UpdateData(TRUE);
  if (!m_bAutoSpace) {
    m_bSort = 0;
    // The member and the control are changed separately because no UpdateData(FALSE) follows to
    // copy one to the other.
    if (CButton* sort = ButtonAt(*this, IDC_SORT)) sort->SetCheck(BST_UNCHECKED);
  }
  EnableItems(*this, {IDC_SORT}, m_bAutoSpace != 0);
  OnDataChanged();
}

void CXVModelLayoutPropPage::OnBreak() {
  UpdateData(TRUE);
  if (m_bBreak) {
    // Ticking the box always starts with the first direction, so a break is not left without one;
    // unticking drops the direction. The buttons below are set to match.
    m_nBreakDir = 0;
  } else {
    m_nBreakDir = -1;
  }
  if (CButton* h = ButtonAt(*this, IDC_BREAK_H))
    h->SetCheck(m_bBreak ? BST_CHECKED : BST_UNCHECKED);
  if (CButton* v = ButtonAt(*this, IDC_BREAK_V)) v->SetCheck(BST_UNCHECKED);
  EnableItems(*this, {IDC_BREAK_H, IDC_BREAK_V}, m_bBreak != 0);
  OnDataChanged();
}

void CXVModelLayoutPropPage::OnClicked(UINT) { OnDataChanged(); }

const pm::platform::ui::MessageMap* CXVModelLayoutPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_AUTO_SPACE, &CXVModelLayoutPropPage::OnAutoSpace),
       OnCommandEntry(IDC_BREAK, &CXVModelLayoutPropPage::OnBreak),
       OnCommandRangeEntry(IDC_MOVABLE, IDC_SORT, &CXVModelLayoutPropPage::OnClicked),
       OnCommandRangeEntry(IDC_BREAK_H, IDC_BREAK_V, &CXVModelLayoutPropPage::OnClicked)}};
  return &map;
}

// --- ABC Units ---

CXVModelABCUnitsPropPage::CXVModelABCUnitsPropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_symbolEdit);
  RegisterControl(&m_dgrEdit);
  RegisterControl(&m_rptEdit);
  RegisterControl(&m_freqEdit);
  RegisterControl(&m_durEdit);
}

BOOL CXVModelABCUnitsPropPage::OnInitDialog() {
  m_symbolEdit.SubclassDlgItem(IDC_SYMBOL, this);
  m_dgrEdit.SubclassDlgItem(IDC_DGR_DECIMALS, this);
  m_rptEdit.SubclassDlgItem(IDC_RPT_DECIMALS, this);
  m_freqEdit.SubclassDlgItem(IDC_FREQ_DECIMALS, this);
  m_durEdit.SubclassDlgItem(IDC_DUR_DECIMALS, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  auto* currency = static_cast<CComboBox*>(GetDlgItem(IDC_CURRENCY));
  auto* timeUnit = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_UNIT));
  // Walks a run of string ids, so the currency names must stay together between these two ends.
  // Ids with an empty text are skipped, and the null test in the condition drops the loop when the
  // combo is missing. The time units work the same way.
  for (pm::uiresources::StringId id = kStrUS; currency && id <= kStrKroner; ++id) {
    if (*LoadMsgStr(id)) currency->AddString(LoadMsgStr(id));
  }
  for (pm::uiresources::StringId id = kStrSeconds; timeUnit && id <= kStrYears; ++id) {
    if (*LoadMsgStr(id)) timeUnit->AddString(LoadMsgStr(id));
  }
  const int spinIds[4] = {IDC_DGR_SPIN, IDC_RPT_SPIN, IDC_FREQ_SPIN, IDC_DUR_SPIN};
  CEdit* buddies[4] = {&m_dgrEdit, &m_rptEdit, &m_freqEdit, &m_durEdit};
  for (int i = 0; i < 4; ++i) {
    // Each spin is attached first, then paired with the edit at the same index, so both arrays
    // must keep the same order. The range 0 to 9 and the limit of one character both hold the
    // decimals to a single digit.
    m_spins[i].SubclassDlgItem(spinIds[i], this);
    m_spins[i].SetBuddy(buddies[i]);
    m_spins[i].SetRange(0, 9);
    buddies[i]->SetLimitText(1);
  }
  m_symbolEdit.SetLimitText(4);
  // The lists and spins are ready before the base loads the page.
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVModelABCUnitsPropPage::DoDataExchange(CDataExchange* dx) {
  // The currency and the time unit travel as text and not as a list index, so a name that is not
  // among the listed strings can be stored too.
  DDX_CBString(dx, IDC_CURRENCY, m_strCurrency);
  DDX_Text(dx, IDC_SYMBOL, m_strSymbol);
  DDX_CBIndex(dx, IDC_PLACEMENT, m_nPlacement);
  DDX_Text(dx, IDC_DGR_DECIMALS, m_nDgrDecimals);
  DDX_Text(dx, IDC_RPT_DECIMALS, m_nRptDecimals);
  DDX_CBString(dx, IDC_TIME_UNIT, m_strTimeUnit);
  DDX_Text(dx, IDC_FREQ_DECIMALS, m_nFreqDecimals);
  DDX_Text(dx, IDC_DUR_DECIMALS, m_nDurDecimals);
}

void CXVModelABCUnitsPropPage::FillPlacements(const std::string& symbol) {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PLACEMENT));
  if (!list) return;
  list->ResetContent();
  std::vector<std::string> samples;
  // Takes the page's own wrapper because the method is also called when the symbol field loses
  // focus, where no wrapper is passed. Without a model the list stays empty.
  if (XVModel* model = ModelOf(GetWrapper())) {
    model->GetCurrencyPlacementFormats(symbol.c_str(), samples);
  }
  for (int i = 0; i < 4 && i < static_cast<int>(samples.size()); ++i) {
    if (!samples[i].empty()) list->AddString(samples[i].c_str());
  }
  // Selects the placement read from the model if the list has that position. With three samples a
  // stored 1 selects the second, while a stored 3 fails the test and selects nothing, as does an
  // empty list.
  list->SetCurSel(m_nStoredPlacement < list->GetCount() ? m_nStoredPlacement : -1);
  // Read back from the list, so that the member holds what is really selected, -1 included.
  m_nPlacement = list->GetCurSel();
}

void CXVModelABCUnitsPropPage::LoadObject(XVBaseWrapper* wrapper) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return;
  m_nDgrDecimals = m->GetCostDecimalsInDiagrams();
  m_nRptDecimals = m->GetCostDecimalsInReports();
  m_nFreqDecimals = m->GetFrequencyDecimals();
  m_nDurDecimals = m->GetDurationDecimals();
  m->GetCurrencySymbol(m_strSymbol);
  // Must be set before FillPlacements, which makes its selection from it.
  m_nStoredPlacement = m->GetCurrencyPlacement();
  // A model's list follows its own symbol (none: an empty list); the
  // defaults take the stored default symbol.
  FillPlacements(m_strSymbol);
  m->GetTimeUnit(m_strTimeUnit);
  m->GetCurrencyName(m_strCurrency);
  // Starts each spin at its loaded value, so that the first click steps on from there, for example
  // from 2 to 3. The values follow the order of the spins set up in OnInitDialog.
  for (int i = 0; i < 4; ++i) {
    const int values[4] = {m_nDgrDecimals, m_nRptDecimals, m_nFreqDecimals, m_nDurDecimals};
    m_spins[i].SetPos(values[i]);
  }
}

BOOL CXVModelABCUnitsPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  XVModel* m = ModelOf(wrapper);
  if (!m) return FALSE;
  // The placement goes last, after the symbol that its sample list is built from.
  return AllOf([&] { return m->SetCostDecimalsInDiagrams(m_nDgrDecimals); },
               [&] { return m->SetCostDecimalsInReports(m_nRptDecimals); },
               [&] { return m->SetFrequencyDecimals(m_nFreqDecimals); },
               [&] { return m->SetDurationDecimals(m_nDurDecimals); },
               [&] { return m->SetCurrencyName(m_strCurrency.c_str()); },
               [&] { return m->SetCurrencySymbol(m_strSymbol.c_str()); },
               [&] { return m->SetTimeUnit(m_strTimeUnit.c_str()); },
               [&] { return m->SetCurrencyPlacement(m_nPlacement); });
}

void CXVModelABCUnitsPropPage::OnChanged() { OnDataChanged(); }

void CXVModelABCUnitsPropPage::OnSymbolKillFocus() {
  // Windows sets this flag when the user edits the text, so merely passing through an untouched
  // field does not rebuild the list. After an edit, the samples are made again with the symbol as
  // typed, before it is stored in the model.
  if (!m_symbolEdit.SendMessage(EM_GETMODIFY)) return;
  FillPlacements(m_symbolEdit.GetText());
}

const pm::platform::ui::MessageMap* CXVModelABCUnitsPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The two combos with names report both a pick from the list and typing, while the placement
  // reports only a pick. The symbol is handled when focus leaves it, not at each key.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_CURRENCY, CBN_SELCHANGE, &CXVModelABCUnitsPropPage::OnChanged),
       OnControlEntry(IDC_CURRENCY, CBN_EDITCHANGE, &CXVModelABCUnitsPropPage::OnChanged),
       OnControlEntry(IDC_TIME_UNIT, CBN_SELCHANGE, &CXVModelABCUnitsPropPage::OnChanged),
       OnControlEntry(IDC_TIME_UNIT, CBN_EDITCHANGE, &CXVModelABCUnitsPropPage::OnChanged),
       OnControlEntry(IDC_PLACEMENT, CBN_SELCHANGE, &CXVModelABCUnitsPropPage::OnChanged),
       OnControlEntry(IDC_SYMBOL, EN_KILLFOCUS, &CXVModelABCUnitsPropPage::OnSymbolKillFocus)}};
  return &map;
}
