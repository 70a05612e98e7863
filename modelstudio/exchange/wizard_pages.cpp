/*
 * Fills the wizard's column pages from the metadata registry and passes the user's choices to the
 * sheet. Activating a page asks the sheet for the object kind and rebuilds the lists when the kind
 * has changed, with each line carrying its property id as item data. Checking or moving lines
 * turns into HideColumn calls with those ids, and Next or Finish runs the sheet's step, whose
 * result decides whether the page may be left. The sheet's operations are reached through
 * m_pSheet, which may be null and is tested before each use.
 */
#include "modelstudio/exchange/wizard_pages.h"

#include <vector>

#include "base/metaregistry/metadata.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

namespace {

constexpr int kNextButton = 12324;

// The name properties of the object kinds, which always take part.
bool IsNameColumn(int id) { return id == 20 || id == 21 || id == 22 || id == 54; }

// The exportable properties of the kind that are not always exported, in
// registration order.
template <class List>
void AddColumns(List& list, int kind) {
  std::vector<CXVMetaProperty> props;
  CXVMetaData::GetPropsForObject(static_cast<XVMetaTypes::MetaType>(kind), props);
  for (const CXVMetaProperty& p : props) {
    if (!p.IsExportable() || p.MustExport()) continue;
    // The id is attached at the index AddString returns, so it stays with its text wherever the
    // list puts the line.
    const int at = list.AddString(p.GetName());
    list.SetItemData(at, static_cast<DWORD_PTR>(p.GetMetaType()));
  }
}

// Moves the selected lines of `from` to `to` with their ids, last first,
// after telling the sheet about each column.
void MoveSelected(CListBox& from, CListBox& to, ImpExportSheetOps* sheet, BOOL hide) {
  // An empty list gives an empty buffer, and GetSelItems is then not called at all.
  std::vector<int> selected(static_cast<std::size_t>(from.GetCount() > 0 ? from.GetCount() : 0));
  const int n =
      selected.empty() ? 0 : from.GetSelItems(static_cast<int>(selected.size()), selected.data());
  if (n <= 0) return;
  // The sheet hears about all the columns before the first line is deleted, while the selected
  // indexes still fit the list.
  for (int i = n; i-- > 0;)
    if (sheet) sheet->HideColumn(static_cast<int>(from.GetItemData(selected[i])), hide);
  // Going from the last line to the first keeps the remaining indexes valid. With rows 0 and 2
  // selected, deleting row 0 first would move the other line to row 1.
  for (int i = n; i-- > 0;) {
    std::string text;
    from.GetText(selected[i], text);
    const DWORD_PTR id = from.GetItemData(selected[i]);
    from.DeleteString(static_cast<UINT>(selected[i]));
    const int at = to.AddString(text.c_str());
    to.SetItemData(at, id);
  }
}

}  // namespace

// --- BaseImportWizardPPage ---

BaseImportWizardPPage::BaseImportWizardPPage(UINT templateId) : CPropertyPage(templateId) {
  ++g_inadialog;
}

BaseImportWizardPPage::~BaseImportWizardPPage() {
  // Takes back the constructor's increment, and the test keeps the count from going below zero if
  // it was reset in between.
  if (g_inadialog > 0) --g_inadialog;
}

// --- CColCheckListBox ---

void CColCheckListBox::AfterUserInput(UINT, WPARAM) {
  // Runs after a key or mouse action on the list, so a changed check reaches the page even when
  // the selection stays on the same line.
  if (m_pPage) m_pPage->OnSelChangeList();
}

// --- CColumnNameImportPPAge ---

CColumnNameImportPPAge::CColumnNameImportPPAge() : BaseImportWizardPPage(IDD) {}

void CColumnNameImportPPAge::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_COLUMNS, m_list);
  DDX_Control(dx, IDC_FIRST_ROW, m_firstRow);
}

BOOL CColumnNameImportPPAge::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_pSheet && m_pSheet->IsExportWizard()) m_firstRow.ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CColumnNameImportPPAge::OnSetActive() {
  if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  if (m_pSheet) m_pSheet->SetItemText(kNextButton, LoadMsgStr(pm::uiresources::kStrStart));
  const int kind = m_pSheet ? m_pSheet->GetObjectKind() : -1;
  g_helpid = pm::platform::HelpIdOfNumber(IDD);
  // The list is rebuilt just for a new kind, so a user who goes back and forth keeps the checks
  // already made.
  if (kind >= 0 && kind != m_nObjectKind) {
    m_nObjectKind = kind;
    m_list.ResetContent();
    AddColumns(m_list, kind);
    for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, 1);
    m_list.SetCurSel(0);
    // The handler is called directly to report row 0 to the sheet. On an empty list it returns
    // without doing anything.
    OnSelChangeList();
  }
  // Sent on every activation, because going back clears the sheet's setting while the check box
  // keeps its state.
  if (m_pSheet) m_pSheet->SetFirstRowHeaders(m_firstRow.GetCheck() ? TRUE : FALSE);
  return CPropertyPage::OnSetActive();
}

BOOL CColumnNameImportPPAge::OnKillActive() {
  if (m_pSheet) m_pSheet->HideColumn(-1, FALSE);
  return CPropertyPage::OnKillActive();
}

void CColumnNameImportPPAge::OnSelChangeList() {
  const int at = m_list.GetCurSel();
  if (at < 0) return;
  const int id = static_cast<int>(m_list.GetItemData(at));
  // The check is restored before it is read below, so a name column is always reported as shown.
  if (IsNameColumn(id)) m_list.SetCheck(at, 1);
  if (m_pSheet) m_pSheet->HideColumn(id, m_list.GetCheck(at) == 0 ? TRUE : FALSE);
}

void CColumnNameImportPPAge::OnFirstRowClicked() {
  if (m_pSheet) m_pSheet->SetFirstRowHeaders(m_firstRow.GetCheck() ? TRUE : FALSE);
}

// A result of -1 keeps the page. A negative step is a refusal; 0 ends the whole wizard with IDOK
// and still returns -1, so no page is turned in a closing sheet; a positive step goes on to the
// next page.
LRESULT CColumnNameImportPPAge::OnWizardNext() {
  const int step = m_pSheet ? m_pSheet->RunStep() : -1;
  if (step < 0) return -1;
  if (step == 0) {
    if (CPropertySheet* sheet = GetSheet()) sheet->EndDialog(IDOK);
    return -1;
  }
  return CPropertyPage::OnWizardNext();
}

const pm::platform::ui::MessageMap* CColumnNameImportPPAge::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once and shared by all instances. It names the base class's map as its parent, so
  // messages not listed here are looked up there.
  static const MessageMap map{
      CPropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_COLUMNS, LBN_SELCHANGE, &CColumnNameImportPPAge::OnSelChangeList),
       OnCommandEntry(IDC_FIRST_ROW, &CColumnNameImportPPAge::OnFirstRowClicked)}};
  return &map;
}

// --- CExportColumnNamePPage ---

CExportColumnNamePPage::CExportColumnNamePPage() : BaseImportWizardPPage(IDD) {}

void CExportColumnNamePPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_SHOWN, m_shown);
  DDX_Control(dx, IDC_HIDDEN, m_hidden);
}

BOOL CExportColumnNamePPage::OnSetActive() {
  if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  const int kind = m_pSheet ? m_pSheet->GetObjectKind() : -1;
  g_helpid = pm::platform::HelpIdOfNumber(IDD);
  if (kind >= 0 && kind != m_nObjectKind) {
    m_shown.ResetContent();
    m_hidden.ResetContent();
    m_nObjectKind = kind;
    AddColumns(m_shown, kind);
    if (CXVMetaData::HasUDP(static_cast<XVMetaTypes::MetaType>(kind))) {
      const int at = m_shown.AddString(LoadMsgStr(pm::uiresources::kStrUDP));
      // A single line with this id stands for all the UDP columns, so they are shown or hidden
      // together.
      m_shown.SetItemData(at, kAllUdpColumns);
    }
  }
  return CPropertyPage::OnSetActive();
}

void CExportColumnNamePPage::OnRemove() { MoveSelected(m_shown, m_hidden, m_pSheet, TRUE); }
void CExportColumnNamePPage::OnAdd() { MoveSelected(m_hidden, m_shown, m_pSheet, FALSE); }

BOOL CExportColumnNamePPage::OnWizardFinish() {
  // Just a negative step blocks Finish. Unlike Next on the import page, 0 is not a special case
  // here.
  if (m_pSheet && m_pSheet->RunStep() < 0) return FALSE;
  return CPropertyPage::OnWizardFinish();
}

const pm::platform::ui::MessageMap* CExportColumnNamePPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CPropertyPage::GetMessageMap(),
                              {OnCommandEntry(IDC_ADD, &CExportColumnNamePPage::OnAdd),
                               OnCommandEntry(IDC_REMOVE, &CExportColumnNamePPage::OnRemove)}};
  return &map;
}
